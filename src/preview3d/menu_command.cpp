/*
 * Opens the 3D rendering window from a menu item: binding installs a guarded click handler, which
 * makes sure the buffers exist before it shows the window and fits the surface.
 */
#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/startmessages.h"
#include "platform/guarded.h"
#include "platform/ui.h"
#include "preview3d/rendering3d_form.h"

void TForm_Quorvik::N3DRendering1Click() {
  TRACE("TForm_Quorvik::N3DRendering1Click");
  if (!Form_3DRendering) return;
  TForm_3DRendering& r = *Form_3DRendering;
  // The buffers are requested only while render3dready is unset; a failed request leaves before
  // Show.
  if (!r.render3dready && !r.obtainbuffers()) {
    // Nothing is kept of a partial allocation: the main window goes on as before.
    ui().MessageBox("Not enough memory for the 3D Rendering: close other programs and try again.",
                    MessageTable[MsgWarningCaption], MB_OK);
    refocus = 1;
    return;
  }
  r.Show();
  r.fitsurface();
  r.BringToFront();
}

void TForm_Quorvik::bindPreview3dMenu() {
  TRACE("TForm_Quorvik::bindPreview3dMenu");
  menuitem("N3DRendering1")->OnClick = guarded([this] { N3DRendering1Click(); });
}
