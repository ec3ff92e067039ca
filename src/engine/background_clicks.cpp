// The click that places a loaded background picture: its top-left corner
// goes to the clicked pixel, held in scroll-free canvas pixels so that the
// picture moves with the drawing when the view scrolls.
#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "engine/click.h"
#include "platform/controls.h"
#include "platform/graphics.h"
#include "preview3d/rendering3d_form.h"

BlockOutcome TForm_Quorvik::clickBackgroundPicture(ClickContext& c) {
  TRACE("TForm_Quorvik::clickBackgroundPicture");
  if (!Form_3DRendering) return BlockOutcome::NotHandled;
  TForm_3DRendering& r = *Form_3DRendering;
  if (TMenuItem* item = menuitem("ImportBMP1")) item->SetCaption("Clear Background .&BMP");
  r.bgbitmaploaded = 0;
  r.bgbitmaporiginx = c.x + scrollx;
  r.bgbitmaporiginy = c.y + scrolly;
  r.bgbitmapshown = 1;
  if (bmpbackground) canvas->Draw(r.bgbitmaporiginx - scrollx, r.bgbitmaporiginy - scrolly, *bmpbackground);
  return BlockOutcome::Done;
}
