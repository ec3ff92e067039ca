// The canvas's live feedback: cursor shapes, the position readout in the
// user's unit and axes, and the border of the work area.
#include <algorithm>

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
  // The status line's first field, under the canvas and the tip line.
  TStaticText* t = new TStaticText(f, "StaticText2");
  t->SetBounds(4, f->StaticText4->Top() + f->StaticText4->Height() + 2, 216, 17);
  return t;
}

int TForm_Quorvik::statusColumnWidth() {
  TStaticText* t = readoutText();
  // Coordinates up to three digits before the point, in either unit.
  int w = 216;
  for (int entry : {267, 268}) w = std::max(w, t->TextWidth(MessageTable[entry] + "X: -888.88  Y: -888.88") + 6);
  for (int entry : {264, 265}) w = std::max(w, t->TextWidth(MessageTable[entry]) + 6);
  return w;
}

void TForm_Quorvik::layoutStatusLine() {
  const int cw = ClientWidth(), ch = ClientHeight();
  const int right = cw - ScrollBar2->Width();  // the status line ends at the vertical scroll bar
  const int bottom = ch - ScrollBar1->Height();
  const int column = statusColumnWidth();
  const int button = BitBtn1->Width();
  // The widest tip the commands show, and the key help of the language.
  const int tipwidth = std::max(StaticText4->TextWidth(StaticText4->Caption()),
                                StaticText4->TextWidth(MessageTable[134] + "  "));
  const int roomright = right - column - 1 - button;
  const bool rows3 = std::max(tipwidth, StaticText5->CaptionWidth()) > roomright;
  constexpr int ROW = 17;
  if (!rows3) {
    const int top = bottom - 35;
    StaticText2->SetBounds(0, top, column, ROW);
    StaticText3->SetBounds(0, top + ROW, column, ROW);
    StaticText4->SetBounds(column + 1, top, roomright, ROW);
    StaticText5->SetBounds(column + 1, top + ROW, roomright, ROW);
    Shape1->SetBounds(0, top, column + 1, 35);
    Shape2->SetBounds(column, top, right - column, 35);
  } else {
    // Readouts side by side, then the tip and the key help on full rows.
    const int top = bottom - 52;
    const int snapwidth = std::max(StaticText3->CaptionWidth(), right - button - column - 1);
    StaticText2->SetBounds(0, top, column, ROW);
    StaticText3->SetBounds(column + 1, top, snapwidth, ROW);
    StaticText4->SetBounds(0, top + ROW, right - button, ROW);
    StaticText5->SetBounds(0, top + 2 * ROW, right - button, ROW);
    Shape1->SetBounds(0, top, right, ROW + 1);
    Shape2->SetBounds(0, top + ROW, right, 35);
  }
  BitBtn1->SetBounds(right - button, bottom - 35, button, 34);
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
  t->SetWidth(f->statusColumnWidth());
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
  showCanvas();
}
