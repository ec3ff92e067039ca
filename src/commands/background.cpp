// The background picture: a bitmap shown under the drawing as a tracing aid.
// Loading it arms the wizard click mode; the click engine places it.
#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "commands/modes.h"
#include "display/attribute.h"
#include "display/drawobject.h"
#include "platform/controls.h"
#include "platform/errors.h"
#include "platform/graphics.h"
#include "platform/safe_file.h"
#include "platform/ui.h"
#include "preview3d/rendering3d_form.h"
#include "toolpath/pocket_form.h"

namespace {

void fullRepaint(TForm_Quorvik& f) {
  f.fullredraw = 1;
  attribute.UpdateFillExtArea();
  f.fullredraw = 0;
}
}  // namespace

void TForm_Quorvik::ImportBMP1Click() {
  TRACE("TForm_Quorvik::ImportBMP1Click");
  if (!Form_3DRendering || !Form_Pocket) return;  // the dialogs are made at start
  TForm_3DRendering& r = *Form_3DRendering;
  if (r.bgbitmapshown == 1) {
    menuitem("ImportBMP1")->SetCaption("Load Background .&BMP");
    r.bgbitmaploaded = 0;
    r.bgbitmapshown = 0;
    fullRepaint(*this);
    return;
  }
  r.bgbitmaploaded = 0;
  TOpenDialog* dlg = Find<TOpenDialog>("OpenDialog5");
  if (!dlg) return;
  if (!dlg->Execute()) return;
  refocus = 1;
  // Asked without opening it: a pipe of that name would hold the program.
  if (pathKind(dlg->FileName) != PathKind::File) {
    ui().MessageBox(MessageTable[212] + notOpenedText(dlg->FileName), MessageTable[213], MB_OK);
    refocus = 1;
    return;
  }
  try {
    bmpbackground->LoadFromFile(dlg->FileName);
  } catch (const Exception&) {
    ui().ShowMessage("Could not load bitmap picture !");
    return;
  }
  r.bgbitmaploaded = 1;
  r.bgbitmapshown = 0;
  drawobject.NotInDrawingMode();
  offsetauto = 1;
  Form_Pocket->PocketOp = POCKETOP_BACKGROUND;
  clearModeSet(*this, &ModeFlags::offsetauto);
  EscKeyPressfunc(27);
  fullRepaint(*this);
  StaticText4->SetCaption(BACKGROUNDORIGINTIP);
}
