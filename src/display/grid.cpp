// The grid of plus-shaped marks over the work area, and the five-pixel
// markings that give click and snap feedback.
#include "app/calltrace.h"
#include "app/form.h"
#include "app/numbers.h"
#include "display/drawobject.h"
#include "display/screen_view.h"
#include "geometry/convcl.h"

using namespace display;

namespace {

// One plus: the centre and one pixel in each direction.
void plus(TCanvas& c, int32_t x, int32_t y) {
  c.MoveTo(x, y);
  c.LineTo(x - 2, y);
  c.MoveTo(x, y);
  c.LineTo(x + 2, y);
  c.MoveTo(x, y);
  c.LineTo(x, y - 2);
  c.MoveTo(x, y);
  c.LineTo(x, y + 2);
}

void markLoop(TCanvas& c, const View& v, int32_t s, int64_t ex, int64_t ey) {
  TForm_Quorvik* f = Form_Quorvik;
  const int32_t clientw = f->ClientWidth(), clienth = f->ClientHeight();
  // First column and row: the first grid coordinate at or after the origin.
  auto first = [&](double o, int32_t* div) {
    const int32_t t = truncint(o);
    const int32_t q = t / s, r = t % s;
    div[0] = q;
    div[1] = r;
    return r == 0 ? 0.0 : ((static_cast<double>(q) + 1) * s - o) * v.z;
  };
  const double x0 = first(v.ox, f->griddiv);
  const double y0 = first(v.oy, f->griddiv);
  const double d = s * v.z;
  const int64_t limit = 1000000000;
  int64_t m = 0, Y;
  do {
    Y = roundhalf64(static_cast<double>(m) * d + y0);
    int64_t n = 0, X;
    do {
      X = roundhalf64(static_cast<double>(n) * d + x0);
      plus(c, clampCoord(X - v.sx), clampCoord(Y - v.sy));
      ++n;
    } while (X <= ex && X - v.sx <= clientw - 1 && n * s < limit);
    ++m;
  } while (Y <= ey && Y - v.sy <= clienth - 1 && m * s < limit);
}

}  // namespace

void DrawObjectClass::Grid(int32_t step, uint8_t show) {
  TRACE("DrawObjectClass::Grid");
  TForm_Quorvik* f = Form_Quorvik;
  TCanvas& c = *f->canvas;
  // A step below one grid pixel would never leave the mark loop.
  if (step < 1) return;
  const double unit = conv.imperial ? 2.54 : 1.0;
  const int64_t ex = roundhalf64((f->workareawidth * unit * f->pixelspercm - f->originx) * f->zoomfactor - 1);
  const int64_t ey = roundhalf64((f->workareaheight * unit * f->pixelspercm - f->originy) * f->zoomfactor - 1);
  c.Pen.Style = psSolid;
  c.Pen.Color = show ? drawingColour() : eraseColour();
  const bool moved = f->zoomfactor != f->drawnzoomfactor || f->scrollx != f->drawnscrollx ||
                     f->scrolly != f->drawnscrolly;
  if (erasepass && show && moved) {
    c.Pen.Color = eraseColour();
    markLoop(c, drawnView(), step, ex, ey);
    c.Pen.Color = drawingColour();
  }
  if (drawpass) markLoop(c, currentView(), step, ex, ey);
}

void DrawObjectClass::Marking(double x, double y) {
  TRACE("DrawObjectClass::Marking");
  TForm_Quorvik* f = Form_Quorvik;
  TCanvas& c = *f->canvas;
  const int32_t h = toCanvas((x - f->originx) * f->zoomfactor, f->scrollx);
  const int32_t v = toCanvas((y - f->originy) * f->zoomfactor, f->scrolly);
  const TColor col = c.Pen.Color;
  c.SetPixel(h, v + 1, col);
  c.SetPixel(h + 1, v, col);
  c.SetPixel(h, v, col);
  c.SetPixel(h, v - 1, col);
  c.SetPixel(h - 1, v, col);
}
