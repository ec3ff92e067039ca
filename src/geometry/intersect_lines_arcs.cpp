// Intersections of lines and arcs.
#include <algorithm>
#include <cmath>
#include <utility>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/numbers.h"
#include "geometry/compute.h"
#include "geometry/geometry_internal.h"
#include "geometry/walk.h"

using namespace geom;

namespace {
struct Segment {
  double x1, y1, x2, y2;
};

// The segment with its end points ordered by x.
Segment orderedByX(const CadObject& o) {
  if (o.x2 < o.x1) return {double(o.x2), double(o.y2), double(o.x1), double(o.y1)};
  return {double(o.x1), double(o.y1), double(o.x2), double(o.y2)};
}

bool between(double v, double a, double b) { return v >= std::min(a, b) && v <= std::max(a, b); }
// How many steps after the current one leave a branch of the arc-arc walk
// unchanged. The walked point P is (u, v) from circle A's centre and moves
// by at most `stepmove` a step; the branch's gap is |v + root| (v measured
// away from the branch's half of the circle, root = sqrt(D) its half chord
// at u). That gap is never below P's distance from the circle, nor below v;
// both move by at most `stepmove` a step. Above it, the gap grows by at
// most stepmove * (1 + |du/root|-slope) a step while the half chord keeps
// at least half its length. `margin` covers the rounding of every gap.
int64_t passableSteps(WalkBranch::Wait wait, double u, double v, double root, double D, double RA, double margin,
                      double stepmove) {
  switch (wait) {
    case WalkBranch::EveryStep:
      return 0;
    case WalkBranch::Nothing:
      return stepsToSkip(1e300, stepmove);
    case WalkBranch::GapBelow10: {
      const double dist = std::fabs(std::sqrt(u * u + v * v) - std::fabs(RA));
      return stepsToSkip(std::max(dist, v) - 10.0 - margin, stepmove);
    }
    case WalkBranch::GapAbove10: {
      if (!(D > 0) || !(root >= 1.0)) return 0;
      const double gap = std::fabs(v + root);
      const double reach = std::sqrt(RA * RA - 0.25 * D);  // |u| at which the half chord is halved
      const double slope = 1.0 + reach / (0.5 * root);
      const int64_t within = stepsToSkip(reach - std::fabs(u), stepmove);
      return std::min(within, stepsToSkip(10.0 - margin - gap, stepmove * slope));
    }
  }
  return 0;
}
}  // namespace

double ComputeClass::FindIntersectionLineLine(CadObject a, CadObject b) {
  TRACE("ComputeClass::FindIntersectionLineLine");
  TForm_Quorvik& f = *Form_Quorvik;
  // A segment of zero length meets nothing.
  if ((a.x1 == a.x2 && a.y1 == a.y2) || (b.x1 == b.x2 && b.y1 == b.y2)) return INTERSECTION_NONE;
  const Segment A = orderedByX(a), B = orderedByX(b);
  const double X1 = A.x1, Y1 = A.y1, X2 = A.x2, Y2 = A.y2;
  const double U1 = B.x1, V1 = B.y1, U2 = B.x2, V2 = B.y2;
  double w = 0, c1 = 0, r = 0, c2 = 0;
  if (X1 != X2) w = (Y2 - Y1) / (X2 - X1), c1 = Y1 - X1 * w;
  if (U1 != U2) r = (V2 - V1) / (U2 - U1), c2 = V1 - U1 * r;
  double x, y;
  if (X1 == X2 && U1 == U2) return INTERSECTION_NONE;
  else if (Y1 == Y2 && V1 == V2) return INTERSECTION_NONE;
  else if (X1 == X2 && V1 == V2) x = X1, y = V1;
  else if (Y1 == Y2 && U1 == U2) x = U1, y = Y1;
  else if (X1 == X2) x = X1, y = r * X1 + c2;
  else if (U1 == U2) x = U1, y = w * U1 + c1;
  else if (Y1 == Y2) x = (Y1 - c2) / r, y = Y1;
  else if (V1 == V2) x = (V1 - c1) / w, y = V1;
  else if (std::fabs(w - r) > 0.000001) {
    x = (c2 - c1) / (w - r);
    y = w * x + c1;
  } else return INTERSECTION_NONE;
  const int32_t ix = roundhalf(x), iy = roundhalf(y);
  if (ix < X1 || ix > X2 || ix < U1 || ix > U2 || !between(iy, Y1, Y2) || !between(iy, V1, V2))
    return INTERSECTION_NONE;
  f.intersectionx1 = ix;
  f.intersectiony1 = iy;
  return INTERSECTION_FOUND;
}

double ComputeClass::FindIntersectionLineArc(CadObject line, CadObject arc, double rx, double ry) {
  TRACE("ComputeClass::FindIntersectionLineArc");
  TForm_Quorvik& f = *Form_Quorvik;
  f.intersectionx1 = f.intersectiony1 = f.intersectionx2 = f.intersectiony2 = EMPTYSLOT;
  f.intersectionfx1 = f.intersectionfy1 = f.intersectionfx2 = f.intersectionfy2 = EMPTYSLOT;
  double d[2] = {1000000, 1000000};
  const Segment L = orderedByX(line);
  const double X1 = L.x1, Y1 = L.y1, X2 = L.x2, Y2 = L.y2;
  const double cx = arc.x3, cy = arc.y3, R = arc.radius;
  double px[2], py[2];
  bool out[2] = {false, false};
  if (X1 == X2) {
    const double D = R * R - (X1 - cx) * (X1 - cx);
    if (D < 0) return INTERSECTION_NONE;
    px[0] = px[1] = X1;
    py[0] = cy + std::sqrt(D);
    py[1] = cy - std::sqrt(D);
  } else if (Y1 == Y2) {
    const double D = R * R - (Y1 - cy) * (Y1 - cy);
    if (D < 0) return INTERSECTION_NONE;
    px[0] = cx + std::sqrt(D);
    px[1] = cx - std::sqrt(D);
    py[0] = py[1] = Y1;
  } else {
    const double m = (Y2 - Y1) / (X2 - X1);
    const double q = Y1 - m * X1;
    const double a = m * m + 1;
    const double b = 2 * m * (q - cy) - 2 * cx;
    const double c = cx * cx + (q - cy) * (q - cy) - R * R;
    const double D = b * b - 4 * a * c;
    if (D + f.arcdiscriminanttolerance < 0) return INTERSECTION_NONE;
    const double s = std::sqrt(std::fabs(D));
    px[0] = (-b + s) / (2 * a);
    px[1] = (-b - s) / (2 * a);
    for (int k = 0; k < 2; ++k) {
      if (px[k] + f.intersectionslack < X1 || px[k] - f.intersectionslack > X2) out[k] = true;
      else py[k] = m * px[k] + q;
    }
  }
  int32_t* sx[2] = {&f.intersectionx1, &f.intersectionx2};
  int32_t* sy[2] = {&f.intersectiony1, &f.intersectiony2};
  double* fx[2] = {&f.intersectionfx1, &f.intersectionfx2};
  double* fy[2] = {&f.intersectionfy1, &f.intersectionfy2};
  for (int k = 0; k < 2; ++k) {
    if (!out[k]) {
      if (!PointWithinArcAngularRange(arc, px[k], py[k])) out[k] = true;
    }
    if (!out[k]) {
      const int32_t ix = roundhalf(px[k]), iy = roundhalf(py[k]);
      if (ix < X1 || ix > X2 || (Y1 != Y2 && !between(iy, Y1, Y2))) out[k] = true;
      else {
        *sx[k] = ix, *sy[k] = iy;
        *fx[k] = px[k], *fy[k] = py[k];
        d[k] = std::sqrt((rx - px[k]) * (rx - px[k]) + (ry - py[k]) * (ry - py[k]));
      }
    }
    if (out[k]) {
      *sx[k] = *sy[k] = EMPTYSLOT;
      *fx[k] = *fy[k] = EMPTYSLOT;
    }
  }
  if (d[1] < d[0] && !out[1]) {
    std::swap(f.intersectionx1, f.intersectionx2);
    std::swap(f.intersectiony1, f.intersectiony2);
    std::swap(f.intersectionfx1, f.intersectionfx2);
    std::swap(f.intersectionfy1, f.intersectionfy2);
  }
  if ((out[0] && out[1]) || (f.intersectionx1 > 1000000 && f.intersectionx2 > 1000000)) return INTERSECTION_NONE;
  return INTERSECTION_FOUND;
}

double ComputeClass::FindIntersectionArcArc(CadObject a, CadObject b, double rx, double ry) {
  TRACE("ComputeClass::FindIntersectionArcArc");
  TForm_Quorvik& f = *Form_Quorvik;
  f.intersectionx1 = f.intersectiony1 = f.intersectionx2 = f.intersectiony2 = EMPTYSLOT;
  const double xA = a.x3, yA = a.y3, RA = a.radius;
  const double xB = b.x3, yB = b.y3, RB = b.radius;
  WalkBranch low(2), high(2);
  // Passing over steps: the gap is a vertical distance to a point of circle
  // A (radius |RA|: a stored radius may be negative), so it is never below
  // the walked point's distance from that circle.
  const double margin = 1e-3 + 1e-6 * (std::fabs(xA) + std::fabs(yA) + std::fabs(RA) + std::fabs(xB) +
                                       std::fabs(yB) + std::fabs(RB));
  const double stepmove = std::fabs(RB) * unitsToRadians(1) * (1 + 1e-9);
  // A whole circle stored from angle 0 holds every point but its centre
  // (the common case of joints between offset arcs): no angle to compute.
  const bool whole = fastpaths && a.beginangle == 0 && a.endangle == 1296000;
  auto onA = [&](double px, double py) { return whole ? !(px == xA && py == yA) : withinArcRange(a, px, py); };
  for (int64_t t = b.beginangle; t <= b.endangle; ++t) {
    const double th = unitsToRadians(static_cast<double>(t));
    const double Px = xB + RB * std::cos(th), Py = yB + RB * std::sin(th);
    const double D = RA * RA - (Px - xA) * (Px - xA);
    double root = 0;
    if (D >= 0) {
      root = std::sqrt(D);
      const double q1 = yA - root, q2 = yA + root;
      if (onA(Px, q1)) low.step(std::fabs(Py - q1), Px, Py);
      if (onA(Px, q2)) high.step(std::fabs(Py - q2), Px, Py);
    }
    // Steps whose point lies beyond circle A's x range are invalid for both
    // branches whatever their state; far from circle A, a step can only
    // count while a slot waits for its release.
    int64_t skip = 0;
    if (D < 0) skip = stepsToSkip(std::fabs(Px - xA) - std::fabs(RA) - margin, stepmove);
    if (skip == 0 && low.quiet() && high.quiet()) {
      const double dc = std::sqrt((Px - xA) * (Px - xA) + (Py - yA) * (Py - yA));
      skip = stepsToSkip(std::fabs(dc - std::fabs(RA)) - 10.0 - margin, stepmove);
    }
    if (skip == 0 && fastpaths) {
      const int64_t sl = passableSteps(low.waits(), Px - xA, Py - yA, root, D, RA, margin, stepmove);
      if (sl > 0) skip = std::min(sl, passableSteps(high.waits(), Px - xA, yA - Py, root, D, RA, margin, stepmove));
    }
    if (skip > 0) t = skip >= static_cast<int64_t>(b.endangle) - t ? static_cast<int64_t>(b.endangle) : t + skip;
  }
  // Final choice over slots 1, 2 of the first branch, then 3, 4.
  const WalkBranch* br[2] = {&low, &high};
  double cx = EMPTYSLOT, cy = EMPTYSLOT, cd = 1000000;
  bool any = false, firstslot = true;
  for (const WalkBranch* w : br) {
    for (int i = 0; i < w->slots(); ++i) {
      if (!w->found(i)) {
        firstslot = false;
        continue;
      }
      any = true;
      const double d = std::sqrt((rx - w->x(i)) * (rx - w->x(i)) + (ry - w->y(i)) * (ry - w->y(i)));
      if (firstslot || d < cd) cx = w->x(i), cy = w->y(i), cd = d;
      firstslot = false;
    }
  }
  f.intersectionx1 = roundhalf(cx);
  f.intersectiony1 = roundhalf(cy);
  return any ? INTERSECTION_FOUND : INTERSECTION_NONE;
}
