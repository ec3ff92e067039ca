// The colour scheme: two user settings re-colour the whole display through
// one mapping of the logical drawing colour (clRed) and the logical
// background colour (clBtnFace).
#include "app/calltrace.h"
#include "app/form.h"

TColor TForm_Quorvik::pencolorfunc(TColor colour, uint8_t background) {
  TRACE("TForm_Quorvik::pencolorfunc");
  static const TColor drawingcolours[] = {clRed, clBlack, clRed, clGreen, clBlue, clWhite};
  static const TColor backgroundcolours[] = {clBtnFace, clWhite, clBlack, clAppWorkSpace};
  if (background == 0 && colour == clRed && canvasdrawingcolor > 0 && canvasdrawingcolor <= 5)
    return drawingcolours[canvasdrawingcolor];
  if (background != 0 && colour == clBtnFace && canvasbackgroundcolor > 0 && canvasbackgroundcolor <= 3)
    return backgroundcolours[canvasbackgroundcolor];
  return colour;
}
