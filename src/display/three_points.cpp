// New curves through three points: the arc through two outer points and a
// point it passes through, and the parabola through two end points and one
// in between, appended as a drawing object or as a rout element.
#include <cmath>
#include <utility>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "display/drawobject.h"
#include "display/screen_view.h"
#include "geometry/compute.h"
#include "geometry/convcl.h"
#include "platform/ui.h"

using namespace display;

namespace {

// True while a merge, copy or rotate preview runs. The builders below ask this to hold back
// failure messages during a preview.
bool previewRunning() {
  const TForm_Quorvik* f = Form_Quorvik;
  return f->mergepreview == 1 || f->copypreview == 1 || f->rotatepreview == 1;
}

// Angle of P about the centre, in degrees, in (-180, 180].
double angleAbout(double px, double py, double cx, double cy) {
  // Points within 1e-6 of an axis through the centre are answered directly, which keeps a zero dx
  // out of the division further down.
  const double e = 1e-6;
  if (std::fabs(px - cx) < e && cy > py) return -90;
  if (std::fabs(px - cx) < e && py > cy) return 90;
  if (std::fabs(py - cy) < e && cx > px) return 180;
  if (std::fabs(py - cy) < e && px > cx) return 0;
  // t is the acute angle to the x axis; the signs of dx and dy then put it in its quadrant. P =
  // (-1, -1) about (0, 0) gives t = 45 and the result 45 - 180 = -135.
  const double t = std::atan(std::fabs(py - cy) / std::fabs(px - cx)) * 57.29577951307855;
  const double dx = px - cx, dy = py - cy;
  if (dx > 0 && dy > 0) return t;
  if (dx < 0 && dy > 0) return 180 - t;
  if (dx < 0 && dy < 0) return t - 180;
  return -t;
}

}  // namespace

// Works in doubles up to the slot, then checks the rounded record before accepting it. objnum
// rises only on success, so a refused arc stays outside the counted objects; the caller learns of
// it through arcfailed.
void DrawObjectClass::ArcUsing3Points(double x1, double y1, double x2, double y2, double x3, double y3,
                                      uint8_t machineunits) {
  TRACE("DrawObjectClass::ArcUsing3Points");
  TForm_Quorvik* f = Form_Quorvik;
  const bool preview = previewRunning();
  // The new arc goes into the slot behind the last object: there must be one.
  if (!roomFor(f->objnum, 1, "objects", preview)) {
    refocus = 1;
    arcfailed = 1;
    return;
  }
  const double e = 1e-6;
  auto near = [&](double a, double b) { return std::fabs(a - b) < e; };
  // Refuses three points on one vertical or horizontal line and any two that coincide. Points on a
  // slanted line pass here and are caught below by their parallel bisectors.
  bool failed = (near(x1, x2) && near(x2, x3)) || (near(y1, y2) && near(y2, y3)) ||
                (near(x1, x2) && near(y1, y2)) || (near(x2, x3) && near(y2, y3)) || (near(x1, x3) && near(y1, y3));

  // The centre, where the perpendicular bisectors cross.
  double cx = 0, cy = 0;
  if (!failed) {
    // With P1 and P2 level, their bisector is vertical and its slope would divide by zero, so cx
    // is simply the midpoint. (0,0), (2,0), (1,1) give cx = 1, cy = 2 / -2 + 1 = 0. The next
    // branch does the same for P2 and P3.
    if (near(y1, y2) && std::fabs(y2 - y3) > e) {
      cx = (x1 + x2) / 2;
      cy = (x2 * x2 + y2 * y2 - x3 * x3 - y3 * y3) / (2 * (y2 - y3)) + cx * (x3 - x2) / (y2 - y3);
    } else if (near(y2, y3) && std::fabs(y2 - y1) > e) {
      cx = (x2 + x3) / 2;
      cy = (x2 * x2 + y2 * y2 - x1 * x1 - y1 * y1) / (2 * (y2 - y1)) + cx * (x1 - x2) / (y2 - y1);
    } else {
      // Each bisector is written as y = k + m * x, with m1, k1 for P1P2 and m2, k2 for P2P3. For
      // (0,0), (1,1), (2,2) both slopes are -1, so the bisectors never meet.
      const double m1 = (x1 - x2) / (y2 - y1), m2 = (x3 - x2) / (y2 - y3);
      const double k1 = (x2 * x2 + y2 * y2 - x1 * x1 - y1 * y1) / (2 * (y2 - y1));
      const double k2 = (x2 * x2 + y2 * y2 - x3 * x3 - y3 * y3) / (2 * (y2 - y3));
      if (std::fabs(m1 - m2) <= e) {
        failed = true;  // collinear
      } else {
        cx = (k2 - k1) / (m1 - m2);
        cy = k2 + cx * m2;
      }
    }
  }
  // A failure found so far does not return yet: the remaining steps still run, and the slot is
  // marked empty at the end.
  const double s = (x1 - cx) * (x1 - cx) + (y1 - cy) * (y1 - cy);
  double r = 0;
  if (s <= 1e-9) failed = true;
  else r = std::sqrt(s);

  // Which of the two arcs between the outer points passes through P2.
  const double a1 = angleAbout(x1, y1, cx, cy), a2 = angleAbout(x2, y2, cx, cy), a3 = angleAbout(x3, y3, cx, cy);
  double sxp = x1, syp = y1, ox3 = x3, oy3 = y3, sa = a1, fa = a3;
  // Sorts the outer points by angle, so that sa <= fa, with (sxp, syp) belonging to sa and (ox3,
  // oy3) to fa.
  if (a3 < a1) {
    sxp = x3, syp = y3, ox3 = x1, oy3 = y1, sa = a3, fa = a1;
  }
  double d = a2 - sa;
  if (sa >= 0 && a2 < 0) d += 360;
  double startx, starty, endx, endy, begin, end;
  // P2 lies outside the span from sa to fa, so the arc runs the other way, from fa round to sa.
  // One angle is shifted by 360 to keep begin below end: sa = 30, fa = 120, a2 = -90 gives -240 to
  // 30, while sa = -90, fa = 45, a2 = 180 gives 45 to 270.
  if (d < 0 || d > fa - sa) {
    startx = ox3, starty = oy3, endx = sxp, endy = syp;
    if (sa >= 0) {
      begin = fa <= 0 ? fa : fa - 360;
      end = sa;
    } else {
      begin = fa;
      end = sa + 360;
    }
  } else {
    startx = sxp, starty = syp, endx = ox3, endy = oy3, begin = sa, end = fa;
  }

  TCanvas& c = *f->canvas;
  c.Pen.Style = psSolid;
  c.Pen.Color = drawingColour();

  // This slot lies behind the last counted object, so writing to it changes no existing object.
  CadObject& slot = objects[f->objnum];
  if (machineunits == 1) {
    slot.x3 = roundhalf(cx), slot.y3 = roundhalf(cy);
    slot.radius = roundhalf(r);
    // Angles are stored in 1/3600 of a degree, so 90 degrees becomes 324000.
    slot.beginangle = roundhalf(begin * 3600), slot.endangle = roundhalf(end * 3600);
    slot.x1 = roundhalf(startx), slot.y1 = roundhalf(starty);
    slot.x2 = roundhalf(endx), slot.y2 = roundhalf(endy);
  } else {
    DoubleObject u;
    u.x1 = startx, u.y1 = starty, u.x2 = endx, u.y2 = endy, u.x3 = cx, u.y3 = cy;
    u.radius = r, u.beginangle = begin, u.endangle = end, u.kind = KindArc;
    // The converted record is left in the global machobj and has to be read before another
    // conversion replaces it.
    conv.UserToMachine(u);
    slot.x1 = machobj.x1, slot.y1 = machobj.y1, slot.x2 = machobj.x2, slot.y2 = machobj.y2;
    slot.x3 = machobj.x3, slot.y3 = machobj.y3, slot.radius = machobj.radius;
    slot.beginangle = machobj.beginangle, slot.endangle = machobj.endangle;
  }
  slot.kind = KindArc;

  // The stored integers must still describe the arc.
  if (!failed) {
    // Both ends are recomputed from the rounded centre, radius and angles, and each axis must
    // agree with the stored end within the tolerance. Flat arcs with a huge radius fail here: half
    // an angle step is about 2.4e-6 rad, which at radius 10000000 moves an end by about 24 units.
    const int32_t tol = f->arcendpointtolerance;
    auto endOff = [&](int32_t angle, int32_t px, int32_t py) {
      const double b = angle / 3600.0 * PI / 180.0;
      const int32_t qx = roundhalf(slot.x3 + slot.radius * std::cos(b));
      const int32_t qy = roundhalf(slot.y3 + slot.radius * std::sin(b));
      // The subtraction is done in 64 bits because the difference of two int32 coordinates can
      // overflow.
      return std::abs(static_cast<int64_t>(px) - qx) > tol || std::abs(static_cast<int64_t>(py) - qy) > tol;
    };
    if (endOff(slot.beginangle, slot.x1, slot.y1) || endOff(slot.endangle, slot.x2, slot.y2)) failed = true;
  }

  if (failed) {
    slot.kind = KindEmpty;
    if (!preview) ui().MessageBox(MessageTable[202], MessageTable[203], MB_OK);
    refocus = 1;
    arcfailed = 1;
    return;
  }
  Circle(slot);
  f->objnum += 1;
  arcfailed = 0;
}

namespace {

struct Pt {
  double x, y;
};

// The shared construction of a parabola through three points into `slot`.
// Returns false when it failed (the message has been shown as the rules of
// each routine ask).
bool parabolaThrough(Pt p1, Pt p2, Pt p3, uint8_t machineunits, uint8_t horizontal, bool rout, int32_t count,
                     uint8_t& failflag) {
  TForm_Quorvik* f = Form_Quorvik;
  const bool preview = previewRunning();
  // Returns false so that a caller can leave with "return fail(...)". failflag is the caller's own
  // flag, one for objects and another for rout elements.
  auto fail = [&](bool show) {
    if (show) ui().MessageBox(MessageTable[204], MessageTable[205], MB_OK);
    refocus = 1;
    failflag = 1;
    return false;
  };
  // A horizontal parabola is handled as y = f(x) with the axes exchanged; the points stay
  // transposed until the slot is rewritten below.
  if (horizontal == 1) {
    std::swap(p1.x, p1.y);
    std::swap(p2.x, p2.y);
    std::swap(p3.x, p3.y);
  }
  bool exchanged = false;
  if (p3.x < p1.x) {
    std::swap(p1, p3);
    exchanged = true;
  }
  if (!rout) {
    // D is zero when two points share an x, since no function y = f(x) passes through both. Rout
    // elements skip this early test and rely on the one made on the stored integers.
    const double D = (p1.x - p2.x) * (p1.x - p3.x) * (p2.x - p3.x);
    if (std::fabs(D) <= 1e-6) return fail(true);
  }
  // The slot behind the last record must exist.
  if (!roomFor(count, 1, rout ? "rout elements" : "objects", preview && !rout)) {
    refocus = 1;
    failflag = 1;
    return false;
  }
  CadObject& slot = rout ? routs[count] : objects[count];
  int32_t X1, Y1, X2, Y2, X3, Y3;  // P1, P3 (second end), P2 (in between)
  if (machineunits == 1) {
    X1 = roundhalf(p1.x), Y1 = roundhalf(p1.y);
    X2 = roundhalf(p3.x), Y2 = roundhalf(p3.y);
    X3 = roundhalf(p2.x), Y3 = roundhalf(p2.y);
  } else {
    DoubleObject u;
    u.x1 = p1.x, u.y1 = p1.y, u.x2 = p3.x, u.y2 = p3.y, u.x3 = p2.x, u.y3 = p2.y;
    u.kind = horizontal == 1 ? KindTransient : KindSpline;
    conv.UserToMachine(u);
    X1 = machobj.x1, Y1 = machobj.y1, X2 = machobj.x2, Y2 = machobj.y2, X3 = machobj.x3, Y3 = machobj.y3;
  }
  slot.x1 = X1, slot.y1 = Y1, slot.x2 = X2, slot.y2 = Y2, slot.x3 = X3, slot.y3 = Y3;
  if (horizontal != 1) {
    slot.kind = KindSpline;
  } else {
    slot.kind = KindTransient;
    compute.MinimumDistanceToSpline(slot, 0, 0, 1);
    // Back to the drawing's axes; the vertex becomes the local origin and the
    // curve is turned by +90 degrees into a vertical parabola.
    const int64_t vx = f->splinevertexy, vy = f->splinevertexx;
    // Turns a point by +90 degrees about the vertex. With the vertex at (100, 50), the drawing
    // point (130, 70) becomes u = -20, v = 30; turning back by -90 degrees, stored below as
    // -324000, gives (130, 70) again.
    auto local = [&](int32_t tx, int32_t ty, int32_t& u, int32_t& v) {
      const int64_t px = ty, py = tx;  // transposed back
      u = clampCoord(-(py - vy));
      v = clampCoord(px - vx);
    };
    int32_t u1, v1, u2, v2, u3, v3;
    local(X1, Y1, u1, v1);
    local(X2, Y2, u2, v2);
    local(X3, Y3, u3, v3);
    // Negating the y offset reverses the order of the ends, so they are exchanged to keep x1 <= x2
    // in the local frame.
    if (u1 > u2) {
      std::swap(u1, u2);
      std::swap(v1, v2);
    }
    slot.x1 = u1, slot.y1 = v1, slot.x2 = u2, slot.y2 = v2, slot.x3 = u3, slot.y3 = v3;
    slot.radius = -324000;
    slot.beginangle = clampCoord(vx);
    slot.endangle = clampCoord(vy);
    slot.kind = KindRotatedSpline;
  }
  // Coefficients through the stored integers, in the record's own frame.
  const double p = slot.x1, P = slot.y1, q = slot.x3, Q = slot.y3, r = slot.x2, R = slot.y2;
  // Tested again because rounding can merge values that differed before, such as x = 0.3 and 0.4,
  // both stored as 0. Three level points are refused for an object but accepted for a rout
  // element.
  const double D = (p - q) * (p - r) * (q - r);
  if (std::fabs(D) <= 1e-6 || (!rout && P == Q && Q == R)) {
    slot.kind = KindEmpty;
    return fail(rout || !preview);
  }
  // Solves y = a*x*x + b*x + c for the three points. (0,0), (1,1), (2,4) give D = -2, a = (-4 + 2)
  // / -2 = 1, b = 0 and c = 0.
  slot.coefa = ((p - q) * R + (q - r) * P - (p - r) * Q) / D;
  slot.coefb = ((p * p - r * r) * Q - (q * q - r * r) * P - (p * p - q * q) * R) / D;
  slot.coefc = ((p * p * q - q * q * p) * R + (q * q * r - r * r * q) * P - (p * p * r - r * r * p) * Q) / D;
  // An upright rout element gets its ends back in the order given: x = 10, 5, 0 was sorted to run
  // from 0 to 10 and is stored from 10 to 0. The coefficients do not depend on that order.
  if (rout && exchanged) {
    std::swap(slot.x1, slot.x2);
    std::swap(slot.y1, slot.y2);
  }
  failflag = 0;
  return true;
}

}  // namespace

// Counts the new object only when the construction succeeded. Unlike the arc builder, it does not
// draw the curve.
void DrawObjectClass::SpineUsing3Points(double x1, double y1, double x2, double y2, double x3, double y3,
                                        uint8_t machineunits, uint8_t horizontal) {
  TRACE("DrawObjectClass::SpineUsing3Points");
  TForm_Quorvik* f = Form_Quorvik;
  if (parabolaThrough({x1, y1}, {x2, y2}, {x3, y3}, machineunits, horizontal, false, f->objnum, splinefailed))
    f->objnum += 1;
}

// The same construction on the routs array and tracecnt, reporting through routsplinefailed. Its
// failure message appears even during a preview.
void DrawObjectClass::RoutSpineUsing3Points(double x1, double y1, double x2, double y2, double x3, double y3,
                                            uint8_t machineunits, uint8_t horizontal) {
  TRACE("DrawObjectClass::RoutSpineUsing3Points");
  TForm_Quorvik* f = Form_Quorvik;
  if (parabolaThrough({x1, y1}, {x2, y2}, {x3, y3}, machineunits, horizontal, true, f->tracecnt,
                      routsplinefailed))
    f->tracecnt += 1;
}
