// Intersections with parabolas: a line in closed form, every other pair by
// the crossing walk.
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

bool between(double v, double a, double b) { return v >= std::min(a, b) && v <= std::max(a, b); }
double dist(double ax, double ay, double bx, double by) {
  return std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by));
}

// The two candidate crossings of a line (ordered by x) with y = a x^2 + b x + c.
struct LineRoots {
  bool none = false;
  double x[2] = {0, 0}, y[2] = {0, 0};
  bool out[2] = {false, false};
};

// (X1, Y1)-(X2, Y2): the ordered line with its exact values; `vertical` and
// `horizontal` are decided by the caller.
LineRoots lineParabolaRoots(double X1, double Y1, double X2, double Y2, bool vertical, bool horizontal, double a,
                            double b, double c, double tolerance, double slack) {
  LineRoots r;
  if (vertical) {
    r.x[0] = r.x[1] = X1;
    r.y[0] = r.y[1] = a * X1 * X1 + b * X1 + c;
    return r;
  }
  if (horizontal) {
    if (a == 0.0) {
      // Three points on one line: y = b x + c meets the line once, or never.
      if (b == 0.0) r.none = true;
      else r.x[0] = r.x[1] = (Y1 - c) / b;
    } else {
      const double D = b * b - 4 * a * (c - Y1);
      if (D < 0) r.none = true;
      else {
        r.x[0] = (-b + std::sqrt(D)) / (2 * a);
        r.x[1] = (-b - std::sqrt(D)) / (2 * a);
      }
    }
    r.y[0] = r.y[1] = Y1;
    return r;
  }
  const double m = (Y2 - Y1) / (X2 - X1);
  const double q = Y1 - m * X1;
  const double e = b - m;
  if (a == 0.0) {
    if (e == 0.0) {
      r.none = true;
      return r;
    }
    r.x[0] = r.x[1] = (q - c) / e;
  } else {
    const double D = e * e - 4 * a * (c - q);
    if (D + tolerance < 0) {
      r.none = true;
      return r;
    }
    const double s = std::sqrt(std::fabs(D));
    r.x[0] = (-e + s) / (2 * a);
    r.x[1] = (-e - s) / (2 * a);
  }
  for (int k = 0; k < 2; ++k) {
    if (r.x[k] + slack < X1 || r.x[k] - slack > X2) r.out[k] = true;
    else r.y[k] = m * r.x[k] + q;
  }
  return r;
}

}  // namespace

double ComputeClass::FindIntersectionLineSpline(CadObject line, CadObject par, double rx, double ry) {
  TRACE("ComputeClass::FindIntersectionLineSpline");
  TForm_Quorvik& f = *Form_Quorvik;
  f.intersectionx1 = f.intersectiony1 = f.intersectionx2 = f.intersectiony2 = EMPTYSLOT;
  double d[2] = {1000000, 1000000};
  double X1 = line.x1, Y1 = line.y1, X2 = line.x2, Y2 = line.y2;
  if (line.x2 < line.x1) std::swap(X1, X2), std::swap(Y1, Y2);
  LineRoots r = lineParabolaRoots(X1, Y1, X2, Y2, X1 == X2, Y1 == Y2, par.coefa, par.coefb, par.coefc,
                                  f.splinediscriminanttolerance, f.intersectionslack);
  if (r.none) return INTERSECTION_NONE;
  const double S1 = par.x1, S2 = par.x2;
  int32_t* sx[2] = {&f.intersectionx1, &f.intersectionx2};
  int32_t* sy[2] = {&f.intersectiony1, &f.intersectiony2};
  for (int k = 0; k < 2; ++k) {
    if (!r.out[k] && (r.x[k] + f.intersectionslack < S1 || r.x[k] - f.intersectionslack > S2)) r.out[k] = true;
    if (!r.out[k]) {
      const int32_t ix = roundhalf(r.x[k]), iy = roundhalf(r.y[k]);
      if (ix < X1 || ix > X2 || (Y1 != Y2 && !between(iy, Y1, Y2))) r.out[k] = true;
      else *sx[k] = ix, *sy[k] = iy, d[k] = dist(rx, ry, r.x[k], r.y[k]);
    }
    if (r.out[k]) *sx[k] = *sy[k] = EMPTYSLOT;
  }
  if (d[1] < d[0] && !r.out[1]) {
    std::swap(f.intersectionx1, f.intersectionx2);
    std::swap(f.intersectiony1, f.intersectiony2);
  }
  if ((r.out[0] && r.out[1]) || (f.intersectionx1 > 1000000 && f.intersectionx2 > 1000000))
    return INTERSECTION_NONE;
  return INTERSECTION_FOUND;
}

double ComputeClass::FindIntersectionLineRotatedSpline(CadObject line, CadObject par, double rx, double ry) {
  TRACE("ComputeClass::FindIntersectionLineRotatedSpline");
  TForm_Quorvik& f = *Form_Quorvik;
  f.intersectionx1 = f.intersectiony1 = f.intersectionx2 = f.intersectiony2 = EMPTYSLOT;
  double d[2] = {1000000, 1000000};
  const Frame fr = Frame::of(par);
  double X1, Y1, X2, Y2;
  fr.toLocal(line.x1, line.y1, X1, Y1);
  fr.toLocal(line.x2, line.y2, X2, Y2);
  if (X2 < X1) std::swap(X1, X2), std::swap(Y1, Y2);
  const int32_t X1r = roundhalf(X1), Y1r = roundhalf(Y1), X2r = roundhalf(X2), Y2r = roundhalf(Y2);
  LineRoots r = lineParabolaRoots(X1, Y1, X2, Y2, X1r == X2r, Y1r == Y2r, par.coefa, par.coefb, par.coefc,
                                  f.splinediscriminanttolerance, f.intersectionslack);
  if (r.none) return INTERSECTION_NONE;
  const double S1 = par.x1, S2 = par.x2;
  int32_t* sx[2] = {&f.intersectionx1, &f.intersectionx2};
  int32_t* sy[2] = {&f.intersectiony1, &f.intersectiony2};
  int32_t* lx[2] = {&f.intersectionx3, &f.intersectionx4};
  int32_t* ly[2] = {&f.intersectiony3, &f.intersectiony4};
  for (int k = 0; k < 2; ++k) {
    if (!r.out[k] && (r.x[k] + f.intersectionslack < S1 || r.x[k] - f.intersectionslack > S2)) r.out[k] = true;
    if (!r.out[k]) {
      const int32_t ix = roundhalf(r.x[k]), iy = roundhalf(r.y[k]);
      if (ix < X1r || ix > X2r || (Y1r != Y2r && !between(iy, Y1r, Y2r))) r.out[k] = true;
      else {
        *lx[k] = ix, *ly[k] = iy;
        double wx, wy;
        fr.toWorld(r.x[k], r.y[k], wx, wy);
        *sx[k] = roundhalf(wx), *sy[k] = roundhalf(wy);
        d[k] = dist(rx, ry, wx, wy);
      }
    }
    if (r.out[k]) *sx[k] = *sy[k] = *lx[k] = *ly[k] = EMPTYSLOT;
  }
  if (d[1] < d[0] && !r.out[1]) {
    std::swap(f.intersectionx1, f.intersectionx2);
    std::swap(f.intersectiony1, f.intersectiony2);
    std::swap(f.intersectionx3, f.intersectionx4);
    std::swap(f.intersectiony3, f.intersectiony4);
  }
  if ((r.out[0] && r.out[1]) || (f.intersectionx1 > 1000000 && f.intersectionx2 > 1000000))
    return INTERSECTION_NONE;
  return INTERSECTION_FOUND;
}

namespace {

// The parabola that the walked point is tested against, in its own frame.
struct Tested {
  double a, b, c, S1, S2;
  double lipschitz;  // largest slope over the span
  double evalscale;
  explicit Tested(const CadObject& o)
      : a(o.coefa), b(o.coefb), c(o.coefc), S1(o.x1), S2(o.x2) {
    lipschitz = std::max(std::fabs(2 * a * S1 + b), std::fabs(2 * a * S2 + b));
    const double X = std::max(std::fabs(S1), std::fabs(S2));
    evalscale = std::fabs(a) * X * X + std::fabs(b) * X + std::fabs(c) + X;
  }
};

// The largest distance between the points of two successive steps of a walk
// along a parabola (step 1 in x).
double parabolaStepMove(const CadObject& o) {
  const double slope =
      std::max(std::fabs(2 * o.coefa * o.x1 + o.coefb), std::fabs(2 * o.coefa * o.x2 + o.coefb));
  return std::sqrt(1 + slope * slope) * (1 + 1e-9) + 1e-9;
}

// How many steps can be passed over from a valid step at x whose gap
// exceeds 10 by `room`: over k steps the walk stays within k * stepmove of
// x, where the parabola's slope is at most its largest over that stretch,
// so the gap changes by less than room while (1 + slope) k stepmove < room.
// Starts from the whole span's slope and doubles while the local one allows.
int64_t gapSkip(const Tested& T, double x, double room, double stepmove, int64_t left) {
  if (!fastpaths || !(room > 0)) return 0;
  int64_t k = stepsToSkip(room / (1 + T.lipschitz), stepmove);
  auto fits = [&](int64_t n) {
    const double reach = static_cast<double>(n) * stepmove;
    const double lo = std::max(T.S1, x - reach), hi = std::min(T.S2, x + reach);
    const double slope = std::max(std::fabs(2 * T.a * lo + T.b), std::fabs(2 * T.a * hi + T.b));
    return (1 + slope) * reach < room;
  };
  if (k <= 0) k = fits(1) ? 1 : 0;
  if (k <= 0) return 0;
  while (k < left && fits(2 * k)) k *= 2;
  return k;
}

// Walks steps `from` to `to`; pointAt(t, x, y, cx, cy) gives the walked point
// in the tested parabola's frame and the candidate to keep. A step is valid
// when x lies in the span; the gap is |y - yT(x)|.
//
// Steps are passed over only when they provably change nothing: outside the
// span by more than the walk can move (invalid, whatever the state), or,
// while no run is open and no slot waits for its release, farther from the
// parabola than the gap could fall below 10 (the gap changes by at most
// (1 + slope) times the distance moved).
template <class PointAt>
void walkAgainst(int64_t from, int64_t to, const Tested& T, double stepmove, double framescale, WalkBranch& br,
                 PointAt pointAt) {
  if (T.S1 > T.S2) return;  // no step can be valid
  for (int64_t t = from; t <= to; ++t) {
    double x, y, cx, cy;
    pointAt(t, x, y, cx, cy);
    const double margin = 1e-3 + 1e-6 * (T.evalscale + std::fabs(x) + std::fabs(y) + framescale);
    int64_t skip = 0;
    if (x >= T.S1 && x <= T.S2) {
      const double g = std::fabs(y - (T.a * x * x + T.b * x + T.c));
      br.step(g, cx, cy);
      if (br.quiet()) skip = gapSkip(T, x, g - 10.0 - margin, stepmove, to - t);
    } else {
      // Outside the span: invalid, whatever the state, until the walk can
      // have moved back into it.
      skip = stepsToSkip((x < T.S1 ? T.S1 - x : x - T.S2) - margin, stepmove);
    }
    if (skip > 0) t = skip >= to - t ? to : t + skip;
  }
}

// The final choice of a walk: slot 1 (or the placeholder at 1000000), then
// each later found slot that is strictly nearer. toWorld maps a candidate.
template <class ToWorld>
bool chooseNearest(const WalkBranch& br, double phx, double phy, double rx, double ry, ToWorld toWorld,
                   double& chosenx, double& choseny) {
  chosenx = phx, choseny = phy;
  double cd = 1000000;
  bool any = false;
  for (int i = 0; i < br.slots(); ++i) {
    if (!br.found(i)) continue;
    any = true;
    double wx, wy;
    toWorld(br.x(i), br.y(i), wx, wy);
    const double d = dist(rx, ry, wx, wy);
    if (i == 0 || d < cd) chosenx = br.x(i), choseny = br.y(i), cd = d;
  }
  return any;
}

void identity(double x, double y, double& wx, double& wy) { wx = x, wy = y; }

double arcStepMove(const CadObject& arc) {
  return std::fabs(static_cast<double>(arc.radius)) * unitsToRadians(1) * (1 + 1e-9) + 1e-12;
}

double magnitude(const CadObject& o) {
  return std::fabs(double(o.x3)) + std::fabs(double(o.y3)) + std::fabs(double(o.radius)) +
         std::fabs(double(o.beginangle)) + std::fabs(double(o.endangle)) + std::fabs(double(o.x1)) +
         std::fabs(double(o.x2)) + std::fabs(double(o.y1)) + std::fabs(double(o.y2));
}

}  // namespace

double ComputeClass::FindIntersectionArcSpline(CadObject arc, CadObject par, double rx, double ry) {
  TRACE("ComputeClass::FindIntersectionArcSpline");
  TForm_Quorvik& f = *Form_Quorvik;
  f.intersectionx1 = f.intersectiony1 = f.intersectionx2 = f.intersectiony2 = EMPTYSLOT;
  const double cx = arc.x3, cy = arc.y3, R = arc.radius;
  WalkBranch br(4);
  walkAgainst(arc.beginangle, arc.endangle, Tested(par), arcStepMove(arc), magnitude(arc), br,
              [&](int64_t t, double& x, double& y, double& kx, double& ky) {
                const double th = unitsToRadians(static_cast<double>(t));
                x = kx = cx + R * std::cos(th);
                y = ky = cy + R * std::sin(th);
              });
  double x, y;
  const bool any = chooseNearest(br, EMPTYSLOT, EMPTYSLOT, rx, ry, identity, x, y);
  f.intersectionx1 = roundhalf(x), f.intersectiony1 = roundhalf(y);
  return any ? INTERSECTION_FOUND : INTERSECTION_NONE;
}

double ComputeClass::FindIntersectionArcRotatedSpline(CadObject arc, CadObject par, double rx, double ry) {
  TRACE("ComputeClass::FindIntersectionArcRotatedSpline");
  TForm_Quorvik& f = *Form_Quorvik;
  f.intersectionx1 = f.intersectiony1 = f.intersectionx2 = f.intersectiony2 = EMPTYSLOT;
  const double cx = arc.x3, cy = arc.y3, R = arc.radius;
  const Frame fr = Frame::of(par);
  WalkBranch br(4);
  walkAgainst(arc.beginangle, arc.endangle, Tested(par), arcStepMove(arc), magnitude(arc) + magnitude(par), br,
              [&](int64_t t, double& x, double& y, double& kx, double& ky) {
                const double th = unitsToRadians(static_cast<double>(t));
                fr.toLocal(cx + R * std::cos(th), cy + R * std::sin(th), x, y);
                kx = x, ky = y;
              });
  double x, y;
  auto toWorld = [&](double lx, double ly, double& wx, double& wy) { fr.toWorld(lx, ly, wx, wy); };
  const bool any = chooseNearest(br, 1000000, 1000000, rx, ry, toWorld, x, y);
  double wx, wy;
  fr.toWorld(x, y, wx, wy);
  f.intersectionx1 = roundhalf(wx), f.intersectiony1 = roundhalf(wy);
  f.intersectionx3 = roundhalf(x), f.intersectiony3 = roundhalf(y);
  return any ? INTERSECTION_FOUND : INTERSECTION_NONE;
}

double ComputeClass::FindIntersectionSplineSpline(CadObject a, CadObject b, double rx, double ry) {
  TRACE("ComputeClass::FindIntersectionSplineSpline");
  TForm_Quorvik& f = *Form_Quorvik;
  f.intersectionx1 = f.intersectiony1 = f.intersectionx2 = f.intersectiony2 = EMPTYSLOT;
  WalkBranch br(2);
  walkAgainst(b.x1, b.x2, Tested(a), parabolaStepMove(b), magnitude(a) + magnitude(b), br,
              [&](int64_t t, double& x, double& y, double& kx, double& ky) {
                x = kx = static_cast<double>(t);
                y = ky = b.coefa * x * x + b.coefb * x + b.coefc;
              });
  // Slot 2 wins only when found and strictly nearer than slot 1's point.
  double x = br.found(0) ? br.x(0) : EMPTYSLOT, y = br.found(0) ? br.y(0) : EMPTYSLOT;
  if (br.found(1) && dist(rx, ry, br.x(1), br.y(1)) < dist(rx, ry, x, y)) x = br.x(1), y = br.y(1);
  f.intersectionx1 = roundhalf(x), f.intersectiony1 = roundhalf(y);
  return br.found(0) || br.found(1) ? INTERSECTION_FOUND : INTERSECTION_NONE;
}

double ComputeClass::FindIntersectionRotatedSplineSpline(CadObject a, CadObject b, double rx, double ry) {
  TRACE("ComputeClass::FindIntersectionRotatedSplineSpline");
  TForm_Quorvik& f = *Form_Quorvik;
  f.intersectionx1 = f.intersectiony1 = f.intersectionx2 = f.intersectiony2 = EMPTYSLOT;
  const Frame fa = Frame::of(a);
  WalkBranch br(4);
  walkAgainst(b.x1, b.x2, Tested(a), parabolaStepMove(b), magnitude(a) + magnitude(b), br,
              [&](int64_t t, double& x, double& y, double& kx, double& ky) {
                const double wx = static_cast<double>(t);
                const double wy = b.coefa * wx * wx + b.coefb * wx + b.coefc;
                fa.toLocal(wx, wy, x, y);
                kx = x, ky = y;
              });
  double x, y;
  auto toWorld = [&](double lx, double ly, double& wx, double& wy) { fa.toWorld(lx, ly, wx, wy); };
  const bool any = chooseNearest(br, EMPTYSLOT, EMPTYSLOT, rx, ry, toWorld, x, y);
  double wx, wy;
  fa.toWorld(x, y, wx, wy);
  f.intersectionx1 = roundhalf(wx), f.intersectiony1 = roundhalf(wy);
  f.intersectionx3 = roundhalf(x), f.intersectiony3 = roundhalf(y);
  return any ? INTERSECTION_FOUND : INTERSECTION_NONE;
}

double ComputeClass::FindIntersectionRotatedSplineRotatedSpline(CadObject a, CadObject b, double rx, double ry) {
  TRACE("ComputeClass::FindIntersectionRotatedSplineRotatedSpline");
  TForm_Quorvik& f = *Form_Quorvik;
  f.intersectionx1 = f.intersectiony1 = f.intersectionx2 = f.intersectiony2 = EMPTYSLOT;
  const Frame fa = Frame::of(a);
  const Frame fb = Frame::of(b);
  WalkBranch br(4);
  walkAgainst(b.x1, b.x2, Tested(a), parabolaStepMove(b), magnitude(a) + magnitude(b), br,
              [&](int64_t t, double& x, double& y, double& kx, double& ky) {
                kx = static_cast<double>(t);
                ky = b.coefa * kx * kx + b.coefb * kx + b.coefc;
                double wx, wy;
                fb.toWorld(kx, ky, wx, wy);
                fa.toLocal(wx, wy, x, y);
              });
  double x, y;
  auto toWorld = [&](double lx, double ly, double& wx, double& wy) { fb.toWorld(lx, ly, wx, wy); };
  const bool any = chooseNearest(br, EMPTYSLOT, EMPTYSLOT, rx, ry, toWorld, x, y);
  double wx, wy;
  fb.toWorld(x, y, wx, wy);
  f.intersectionx1 = roundhalf(wx), f.intersectiony1 = roundhalf(wy);
  f.intersectionx3 = roundhalf(x), f.intersectiony3 = roundhalf(y);
  return any ? INTERSECTION_FOUND : INTERSECTION_NONE;
}
