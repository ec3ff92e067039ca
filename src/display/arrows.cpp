// The routing arrows: an arrowhead at the end of every routed element in
// the direction the tool leaves it, and a dashed connector with a head for
// each move between cuts. The first element is green; a first rout placed
// relative to the axis origin gets a green lead-in from that origin.
#include <cmath>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "display/attribute.h"
#include "display/drawobject.h"
#include "display/screen_view.h"
#include "geometry/convcl.h"
#include "platform/printer.h"

using namespace display;

namespace {

struct PointD {
  double x, y;
};

// Direction from P to Q in degrees, from +x toward +y.
double segmentDirection(double px, double py, double qx, double qy) {
  const double dx = qx - px, dy = qy - py;
  if (std::fabs(dx) < 1e-6) return qy <= py ? -90.0 : 90.0;
  if (std::fabs(dy) < 1e-6) return qx <= px ? 180.0 : 0.0;
  const double t = std::atan(dy / dx) * 180.0 / PI;
  if (qx > px && qy > py) return t;
  if (qx > px) return -std::fabs(t);
  if (qy > py) return t + 180.0;
  return t - 180.0;
}

double wrap360(double a) {
  if (a > 360) return a - 360;
  if (a < -360) return a + 360;
  return a;
}

// World point of a local point of a rotated parabola.
PointD rotatedWorld(const CadObject& r, double u, double v) {
  const double th = r.radius / 3600.0 * PI / 180.0;
  return PointD{r.beginangle + u * std::cos(th) - v * std::sin(th), r.endangle + u * std::sin(th) + v * std::cos(th)};
}

// Start and end points of a rout element in the world frame, rounded.
void startOf(const CadObject& r, int32_t& x, int32_t& y) {
  if (r.kind == KindRotatedSpline) {
    PointD p = rotatedWorld(r, r.x1, r.y1);
    x = roundhalf(p.x), y = roundhalf(p.y);
  } else {
    x = r.x1, y = r.y1;
  }
}
void endOf(const CadObject& r, int32_t& x, int32_t& y) {
  if (r.kind == KindRotatedSpline) {
    PointD p = rotatedWorld(r, r.x2, r.y2);
    x = roundhalf(p.x), y = roundhalf(p.y);
  } else {
    x = r.x2, y = r.y2;
  }
}

// The slope direction at a parabola's end, oriented by its last chord.
double parabolaDirection(const CadObject& r) {
  const double t = std::atan(2 * r.coefa * r.x2 + r.coefb) * 180.0 / PI;
  const double dx = static_cast<double>(r.x2) - r.x3, dy = static_cast<double>(r.y2) - r.y3;
  if (std::fabs(dx) < 1e-6) return dy <= 0 ? -90.0 : 90.0;
  if (std::fabs(dy) < 1e-6) return dx <= 0 ? 180.0 : 0.0;
  if (dx > 0 && dy > 0) return t;
  if (dx > 0) return -std::fabs(t);
  if (dy > 0) return t + 180.0;
  return t - 180.0;
}

// Direction and tip of the arrowhead at the end of a rout element.
void endArrow(int32_t kind, const CadObject& r, double& angle, double& tipx, double& tipy) {
  tipx = r.x2, tipy = r.y2;
  switch (kind) {
    case KindLine: angle = segmentDirection(r.x1, r.y1, r.x2, r.y2); break;
    case KindArc:
      angle = r.endangle >= r.beginangle ? r.endangle / 3600.0 + 90 : r.endangle / 3600.0 - 90;
      angle = wrap360(angle);
      break;
    case KindSpline: angle = parabolaDirection(r); break;
    default: {
      angle = wrap360(parabolaDirection(r) + r.radius / 3600.0);
      PointD t = rotatedWorld(r, r.x2, r.y2);
      tipx = t.x, tipy = t.y;
    }
  }
}

bool arrowKind(int32_t kind) { return kind >= KindSpline && kind <= KindPoint; }

// The sweep over all routed objects, shared by the screen and the printer.
// `colour` gives the pen colour for green (first) or black, or false when
// the caller's colour stays.
template <class Colour, class DashFn, class ArrowFn>
void routingSweep(TCanvas& c, Colour colour, DashFn dash, ArrowFn arrow) {
  TForm_Quorvik* f = Form_Quorvik;
  for (int32_t i = 0; i < f->objnum; ++i) {
    const int32_t kind = objects[i].kind;
    if (!routedobj[i] || !arrowKind(kind)) continue;
    const int32_t k = routindex[i];
    if (k < 0 || k >= f->tracecnt) continue;  // a broken link has nothing to show
    const CadObject& r = routs[k];
    int32_t sx, sy;
    startOf(r, sx, sy);
    if (k == 0 && f->firstroutlocation == 3) {
      c.Pen.Style = psDashDotDot;
      colour(c, true);
      dash(f->usertoaxisxfunc(0), f->usertoaxisyfunc(0), sx, sy);
      c.Pen.Style = psSolid;
    }
    if (k > 0) {
      int32_t ex, ey;
      endOf(routs[k - 1], ex, ey);
      if (ex != sx || ey != sy) {
        c.Pen.Style = psDashDotDot;
        colour(c, false);
        dash(ex, ey, sx, sy);
        c.Pen.Style = psSolid;
        CadObject head = emptyobject;
        head.kind = KindRotatedSpline;
        arrow(head, segmentDirection(ex, ey, sx, sy), sx, sy);
      }
    }
    if (kind != KindPoint) {
      double angle, tipx, tipy;
      endArrow(kind, r, angle, tipx, tipy);
      colour(c, k == 0);
      arrow(r, angle, tipx, tipy);
    }
  }
}

// The tip of an arrowhead in zoom-1 pixels.
PointD arrowTip(const CadObject& rec, double tipx, double tipy) {
  conv.MachineToPixelDouble(rec);
  if (rec.kind == KindRotatedSpline) return PointD{tipx * conv.machtopix, tipy * conv.machtopix};
  return PointD{pixobj.x2, pixobj.y2};
}

void headInView(TCanvas& c, const View& v, PointD t, double angle, double n) {
  const double fx = (t.x - v.ox) * v.z, fy = (t.y - v.oy) * v.z;
  const double a = (angle - 157.5) * PI / 180.0, b = (angle + 157.5) * PI / 180.0;
  const int32_t tx = toCanvas(fx, v.sx), ty = toCanvas(fy, v.sy);
  const int32_t ax = toCanvas(fx + n * std::cos(a), v.sx), ay = toCanvas(fy + n * std::sin(a), v.sy);
  const int32_t bx = toCanvas(fx + n * std::cos(b), v.sx), by = toCanvas(fy + n * std::sin(b), v.sy);
  c.MoveTo(tx, ty);
  c.LineTo(ax, ay);
  c.SetPixel(ax, ay, c.Pen.Color);
  c.MoveTo(tx, ty);
  c.LineTo(bx, by);
  c.SetPixel(bx, by, c.Pen.Color);
}

void dashInView(TCanvas& c, const View& v, PointD p, PointD q) {
  const int32_t x2 = toCanvas((q.x - v.ox) * v.z, v.sx), y2 = toCanvas((q.y - v.oy) * v.z, v.sy);
  c.MoveTo(toCanvas((p.x - v.ox) * v.z, v.sx), toCanvas((p.y - v.oy) * v.z, v.sy));
  c.LineTo(x2, y2);
  c.SetPixel(x2, y2, c.Pen.Color);
}

// Both screen passes of a routing element, with the pen colour given back
// after each.
template <class Draw>
void screenPasses(TCanvas& c, Draw draw) {
  const TColor recorded = c.Pen.Color;
  if (erasePassDue()) {
    c.Pen.Color = eraseColour();
    draw(drawnView());
    c.Pen.Color = recorded;
  }
  if (drawpass == 1) {
    draw(currentView());
    c.Pen.Color = recorded;
  }
}

}  // namespace

void DrawObjectClass::DrawRoutingArrow(uint8_t usecolours) {
  TRACE("DrawObjectClass::DrawRoutingArrow");
  TForm_Quorvik* f = Form_Quorvik;
  TCanvas& c = *f->canvas;
  routingSweep(
      c,
      [&](TCanvas& cv, bool first) {
        if (usecolours == 1) cv.Pen.Color = f->pencolorfunc(first ? clGreen : clBlack, 0);
      },
      [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) { Dash(x1, y1, x2, y2); },
      [&](const CadObject& rec, double angle, double tipx, double tipy) { Arrow(rec, angle, tipx, tipy); });
}

void DrawObjectClass::DrawRoutingArrow() {
  TRACE("DrawObjectClass::DrawRoutingArrow");
  TForm_Quorvik* f = Form_Quorvik;
  TCanvas& c = Printer()->Canvas();
  routingSweep(
      c,
      [&](TCanvas& cv, bool first) {
        static const TColor printcolours[5] = {0, clBlack, clRed, clGreen, clBlue};
        cv.Pen.Color = first ? clGreen : clBlack;
        if (f->printcolor >= 1 && f->printcolor <= 4) cv.Pen.Color = printcolours[f->printcolor];
      },
      [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) { Dash(x1, y1, x2, y2, c); },
      [&](const CadObject& rec, double angle, double tipx, double tipy) { Arrow(rec, angle, tipx, tipy, c); });
}

void DrawObjectClass::Arrow(CadObject rec, double angle, double tipx, double tipy) {
  TRACE("DrawObjectClass::Arrow");
  TCanvas& c = *Form_Quorvik->canvas;
  const PointD t = arrowTip(rec, tipx, tipy);
  const double n = Form_Quorvik->arrowlength;
  screenPasses(c, [&](const View& v) { headInView(c, v, t, angle, n); });
}

void DrawObjectClass::Arrow(CadObject rec, double angle, double tipx, double tipy, TCanvas& printer) {
  TRACE("DrawObjectClass::Arrow");
  const PointD t = arrowTip(rec, tipx, tipy);
  headInView(printer, currentView(), t, angle, Form_Quorvik->arrowlength * 5.0);
}

void DrawObjectClass::Dash(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  TRACE("DrawObjectClass::Dash");
  TCanvas& c = *Form_Quorvik->canvas;
  const PointD p{x1 * conv.machtopix, y1 * conv.machtopix}, q{x2 * conv.machtopix, y2 * conv.machtopix};
  screenPasses(c, [&](const View& v) { dashInView(c, v, p, q); });
}

void DrawObjectClass::Dash(int32_t x1, int32_t y1, int32_t x2, int32_t y2, TCanvas& printer) {
  TRACE("DrawObjectClass::Dash");
  const PointD p{x1 * conv.machtopix, y1 * conv.machtopix}, q{x2 * conv.machtopix, y2 * conv.machtopix};
  dashInView(printer, currentView(), p, q);
}

void TForm_Quorvik::DisplayRoutArrowClicked() {
  TRACE("TForm_Quorvik::DisplayRoutArrowClicked");
  showroutarrow = showroutarrow ? 0 : 1;
  menuitem("ShowRoutArrow1")->SetChecked(showroutarrow != 0);
  menuitem("RoutElements1")->SetChecked(false);
  showrout = 0;
  fullredraw = 1;
  attribute.UpdateFillExtArea();
  fullredraw = 0;
}
