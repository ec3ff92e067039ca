// The canvas's live feedback: cursor shapes, the position readout in the
// user's unit and axes, and the border of the work area.
#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "display/attribute.h"
#include "display/screen_view.h"
#include "geometry/convcl.h"
#include "platform/cursors.h"

using namespace display;

TStaticText* readoutText() {
  TForm_Quorvik* f = Form_Quorvik;
  if (TStaticText* t = f->Find<TStaticText>("StaticText2")) return t;
  // The status line's first field, under the canvas at the left.
  TStaticText* t = new TStaticText(f, "StaticText2");
  t->SetBounds(0, f->ScrollBar1->Top() + f->ScrollBar1->Height() + 5, 216, 17);
  return t;
}

void QuorvikAttributeClass::CursorTurnToCross() {
  TRACE("QuorvikAttributeClass::CursorTurnToCross");
  SetCursor(Form_Quorvik, crCross);
}

void QuorvikAttributeClass::CursorTurnToDrag() {
  TRACE("QuorvikAttributeClass::CursorTurnToDrag");
  SetCursor(Form_Quorvik, crDrag);
}

void QuorvikAttributeClass::UpdateDisplayOfCursorPosition(int32_t x, int32_t y) {
  TRACE("QuorvikAttributeClass::UpdateDisplayOfCursorPosition");
  TForm_Quorvik* f = Form_Quorvik;
  const double x0 = (x + f->scrollx) / f->zoomfactor + f->originx;
  const double y0 = (y + f->scrolly) / f->zoomfactor + f->originy;
  double u;
  if (conv.metric) {
    u = conv.machtocm;
    readouttext = MessageTable[267];
  } else {
    u = conv.machtoinch;
    readouttext = MessageTable[268];
  }
  double X = conv.pixtomach * u * x0;
  double Y = conv.pixtomach * u * y0;
  X = f->axistouserxdfunc(X);
  Y = f->axistouserydfunc(Y);
  readouttext += "X: " + FloatToStrF(X, 5, 4) + "  Y: " + FloatToStrF(Y, 5, 4) + "           ";
  TStaticText* t = readoutText();
  t->SetCaption(readouttext);
  t->SetWidth(216);
}

void QuorvikAttributeClass::UpdateBorder() {
  TRACE("QuorvikAttributeClass::UpdateBorder");
  TForm_Quorvik* f = Form_Quorvik;
  TCanvas& c = *f->canvas;
  auto rectangle = [&](int64_t cx, int64_t cy, int32_t sx, int32_t sy) {
    const int32_t right = clampCoord(cx - sx), bottom = clampCoord(cy - sy);
    c.MoveTo(0, 0);
    c.LineTo(0, bottom);
    c.LineTo(right, bottom);
    c.LineTo(right, 0);
    c.LineTo(0, 0);
  };
  if (f->scrollx < f->drawnscrollx || f->scrolly < f->drawnscrolly) {
    // Scrolled back toward the origin: the old border now lies inside the
    // work area, where nothing else would paint over it.
    const double unit = conv.imperial ? 2.54 : 1.0;
    const int64_t w = static_cast<int64_t>(truncint(f->workareawidth * unit * f->pixelspercm * f->drawnzoomfactor)) - 1;
    const int64_t h = static_cast<int64_t>(truncint(f->workareaheight * unit * f->pixelspercm * f->drawnzoomfactor)) - 1;
    const int64_t cx = roundhalf64(static_cast<double>(w) - f->drawnoriginx * f->drawnzoomfactor);
    const int64_t cy = roundhalf64(static_cast<double>(h) - f->drawnoriginy * f->drawnzoomfactor);
    c.Pen.Color = f->pencolorfunc(clBtnFace, 0);
    rectangle(cx, cy, f->drawnscrollx, f->drawnscrolly);
  }
  const int64_t cx = roundhalf64((f->workwidthpixels - 1) - f->originx * f->zoomfactor);
  const int64_t cy = roundhalf64((f->workheightpixels - 1) - f->originy * f->zoomfactor);
  c.Pen.Color = clBtnShadow;
  rectangle(cx, cy, f->scrollx, f->scrolly);
}
