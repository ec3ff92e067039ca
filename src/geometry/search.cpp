// The nearest-object searches.
//
// Every mouse move runs these over the whole drawing, so an object is only
// measured when it could matter: a cheap lower bound of its distance (its
// bounding box, widened by a generous allowance for rounding) is compared
// with the best distance so far, and an object whose bound is not below it
// cannot win (the comparisons are strict). The members that the measuring
// routines leave behind ("the last line examined" and so on) are kept
// exactly as a full scan leaves them: a skipped object that a full scan
// would have measured last of its family is measured before those members
// are read or the search returns.
#include <algorithm>
#include <cmath>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/objectstore.h"
#include "geometry/compute.h"
#include "geometry/convcl.h"
#include "geometry/geometry_internal.h"

using namespace geom;

namespace {

enum class Filter { Modes, Window, All };

// Families of measuring routines; each writes its own result members.
enum Family { FamLine = 0, FamSpline = 1, FamArc = 2, FamPoint = 3, FamNone = 4 };

Family familyOf(int32_t kind) {
  switch (kind) {
    case KindSpline:
    case KindRotatedSpline: return FamSpline;
    case KindLine: return FamLine;
    case KindArc: return FamArc;
    case KindPoint: return FamPoint;
    default: return FamNone;
  }
}

// The mode filter, read once per search.
struct Considered {
  bool all, window, routprof, semiwindow, previews;
  Considered(const TForm_Quorvik& f, Filter filter)
      : all(filter == Filter::All),
        window(filter == Filter::Window),
        routprof(f.routprof),
        semiwindow(f.routprofsemiauto && f.winchk),
        previews(f.mergepreview || f.copypreview || f.rotatepreview) {}
  bool operator()(int32_t i) const {
    if (all) return true;
    if (window && !selectedobj[i]) return false;
    if (routprof && routedobj[i]) return false;
    if (semiwindow && !selectedobj[i]) return false;
    if (previews && selectedobj[i]) return false;
    return true;
  }
};

// Squared distance from (px, py) to the box [x0, x1] x [y0, y1].
inline double boxDistance2(double px, double py, double x0, double x1, double y0, double y1) {
  double dx = px < x0 ? x0 - px : (px > x1 ? px - x1 : 0.0);
  double dy = py < y0 ? y0 - py : (py > y1 ? py - y1 : 0.0);
  return dx * dx + dy * dy;
}

// Allowance for rounding in the bounds below. Every coordinate is a 32-bit
// integer, so the values involved stay below about 1e10, where the rounding
// of a few double operations is far below 1e-5: 16 units is ample. A
// parabola's distance is also truncated to a whole unit, hence one more.
constexpr double MARGIN = 16.0;

// The first, cheapest test, in whole numbers and without branching on the
// kind (the kinds come in no order, so branches would mostly be
// mispredicted): the object's extent across and down (a parabola's only
// across, a rotated one's not at all) lies at least `need` from the query.
// Distances are never below either gap.
inline bool gapRejects(const CadObject& o, int64_t qx, int64_t qy, int64_t need) {
  constexpr int64_t FAR = int64_t{1} << 40;
  const int32_t k = o.kind;
  const bool arc = k == KindArc, point = k == KindPoint, rotated = k == KindRotatedSpline;
  const bool spline = k == KindSpline || rotated;
  const int64_t r = std::abs(int64_t{o.radius});
  const int64_t ax = o.x1, ay = o.y1, bx = o.x2, by = o.y2, cx = o.x3, cy = o.y3;
  int64_t x0 = std::min(ax, bx), x1 = std::max(ax, bx), y0 = std::min(ay, by), y1 = std::max(ay, by);
  x0 = arc ? cx - r : x0;
  x1 = arc ? cx + r : x1;
  y0 = arc ? cy - r : y0;
  y1 = arc ? cy + r : y1;
  x0 = point ? ax : x0;
  x1 = point ? ax : x1;
  y0 = point ? ay : y0;
  y1 = point ? ay : y1;
  x0 = rotated ? -FAR : x0;
  x1 = rotated ? FAR : x1;
  y0 = spline ? -FAR : y0;
  y1 = spline ? FAR : y1;
  const int64_t gx = std::max(x0 - qx, qx - x1), gy = std::max(y0 - qy, qy - y1);
  return std::max(gx, gy) >= need + spline;  // a parabola's distance is truncated
}

// One box for lines, arcs, points and the span of a parabola: true when the
// object's measured distance is certainly not below `need` - MARGIN. Not
// for a rotated parabola.
inline bool boxRejects(const CadObject& o, Family fam, double px, double py, double need) {
  const bool arc = fam == FamArc, point = fam == FamPoint, spline = fam == FamSpline;
  const double r = std::fabs(static_cast<double>(o.radius));
  const double cx = o.x3, cy = o.y3, ax = o.x1, ay = o.y1, bx = o.x2, by = o.y2;
  double x0 = std::min(ax, bx), x1 = std::max(ax, bx), y0 = std::min(ay, by), y1 = std::max(ay, by);
  if (arc) x0 = cx - r, x1 = cx + r, y0 = cy - r, y1 = cy + r;
  if (point) x0 = x1 = ax, y0 = y1 = ay;
  if (spline) y0 = -1e300, y1 = 1e300;
  const double dx = std::max(0.0, std::max(x0 - px, px - x1));
  const double dy = std::max(0.0, std::max(y0 - py, py - y1));
  const double needed = spline ? need + 1.0 : need;
  return dx * dx + dy * dy >= needed * needed;
}

// A parabola (either kind): every point measured lies within [lo, hi]
// across, and between the curve's lowest and highest values over the span
// (or at an end point). True when its measured distance is certainly not
// below `need` - MARGIN.
bool parabolaRejects(const CadObject& o, double px, double py, double need) {
  double qx = px, qy = py;
  if (o.kind == KindRotatedSpline) Frame::of(o).toLocal(px, py, qx, qy);
  const double lo = std::min(o.x1, o.x2), hi = std::max(o.x1, o.x2);
  const double needy = need + 1.0;
  const double xgap = std::max(0.0, std::max(lo - qx, qx - hi));
  if (xgap >= needy) return true;
  const Quadratic k = quadraticThrough(o);
  const double ylo0 = k.at(lo), yhi0 = k.at(hi);
  double ylo = std::min(std::min(ylo0, yhi0), static_cast<double>(std::min(o.y1, o.y2)));
  double yhi = std::max(std::max(ylo0, yhi0), static_cast<double>(std::max(o.y1, o.y2)));
  if (k.a != 0.0) {
    const double vx = -k.b / (2 * k.a);
    if (vx > lo && vx < hi) {
      const double vy = k.at(vx);
      ylo = std::min(ylo, vy);
      yhi = std::max(yhi, vy);
    }
  }
  // Coefficients from nearly coincident x values can be huge, and then the
  // curve's values lose their absolute precision.
  const double X = std::max(std::fabs(lo), std::fabs(hi));
  const double scale = std::fabs(k.a) * X * X + std::fabs(k.b) * X + std::fabs(k.c);
  if (!(scale < 1e11)) return false;
  return boxDistance2(qx, qy, lo, hi, ylo, yhi) >= needy * needy;
}

// One pass over the objects in index order.
class Pass {
 public:
  Pass(ComputeClass& c, int32_t px, int32_t py) : c_(c), px_(px), py_(py), pxd_(px), pyd_(py) {}

  // Measures object i with the routine of its family (writing its members).
  double measure(int32_t i) {
    const CadObject& o = objects[i];
    switch (familyOf(o.kind)) {
      case FamSpline: return c_.MinimumDistanceToSpline(o, px_, py_, 1);
      case FamLine: return c_.MinimumDistanceToLine(o, px_, py_, 1);
      case FamArc: c_.MinimumDistanceToCircle(o, px_, py_, 1); return arcprobe().distance;
      case FamPoint: return c_.MinimumDistanceToPoint(o, px_, py_, 1);
      default: return 0.0;
    }
  }

  // Examines object i: returns true with its distance in d when it may be
  // below `limit` (for a Point: below `pointlimit`) and was measured, false
  // when it was passed over.
  bool examine(int32_t i, Family fam, double limit, double pointlimit, double& d) {
    const CadObject& o = objects[i];
    lastindex_ = i;
    const double need = (fam == FamPoint ? pointlimit : limit) + MARGIN;
    // The limits stay below a few million: the whole number just above.
    const int64_t needint = static_cast<int64_t>(need) + 1;
    if (fastpaths && gapRejects(o, px_, py_, needint)) {
      pending_[fam] = i;
      return false;
    }
    return examineFurther(i, fam, need, d);
  }

  // The objects that the box leaves in doubt.
  [[gnu::noinline]] bool examineFurther(int32_t i, Family fam, double need, double& d) {
    const CadObject& o = objects[i];
    const bool rejected = fam == FamSpline ? parabolaRejects(o, pxd_, pyd_, need) : boxRejects(o, fam, pxd_, pyd_, need);
    if (fastpaths && rejected) {
      pending_[fam] = i;
      return false;
    }
    pending_[fam] = -1;
    d = measure(i);
    lastdistance_ = d;
    return true;
  }

  // Brings the result members to where a full scan would have left them.
  // A Point writes no member: it is measured again only when it was the
  // last object examined (its distance is the last probe distance).
  void settle(bool atend) {
    for (int fam = FamLine; fam <= FamPoint; ++fam) {
      if (pending_[fam] < 0 || (fam == FamPoint && !atend)) continue;
      const int32_t i = pending_[fam];
      pending_[fam] = -1;
      if (fam == FamPoint && i != lastindex_) continue;
      const double d = measure(i);
      if (i == lastindex_) lastdistance_ = d;
    }
  }

  // The distance of the last object examined (after settle()); false when
  // no object was examined.
  bool lastDistance(double& d) const {
    if (lastindex_ < 0) return false;
    d = lastdistance_;
    return true;
  }

 private:
  ComputeClass& c_;
  int32_t px_, py_;
  double pxd_, pyd_;
  int32_t pending_[4] = {-1, -1, -1, -1};
  int32_t lastindex_ = -1;
  double lastdistance_ = 0.0;
};

void copyNearestPoints(TForm_Quorvik& f) {
  f.nearestlinepointx = f.linepointx;
  f.nearestlinepointy = f.linepointy;
  f.nearestsplinepointx = f.splinepointx;
  f.nearestsplinepointy = f.splinepointy;
  f.nearestsplinevertexx = f.splinevertexx;
  f.nearestsplinevertexy = f.splinevertexy;
}

double search(ComputeClass& c, int32_t x, int32_t y, uint8_t machineunit, Filter filter) {
  TForm_Quorvik& f = *Form_Quorvik;
  if (!machineunit) {
    x = conv.PixToMach(x);
    y = conv.PixToMach(y);
  }
  const int32_t count = std::clamp(f.objnum, 0, MAXOBJECTS);
  const Considered considered(f, filter);
  const double pointlimit = f.pointpickdistance / f.zoomfactor;

  // Main pass.
  c.bestdistance = 1000000.0;
  c.probedistance = 1000001.0;
  f.nearestlinepointx = f.nearestlinepointy = 1000000;
  f.nearestsplinepointx = f.nearestsplinepointy = 1000000;
  f.nearestsplinevertexx = f.nearestsplinevertexy = 1000000;
  double pointdistance = 1000000.0;
  int32_t pointindex = -1;
  {
    Pass pass(c, x, y);
    for (int32_t i = 0; i < count; ++i) {
      const Family fam = familyOf(objects[i].kind);
      if (fam == FamNone || !considered(i)) continue;
      double d;
      if (!pass.examine(i, fam, c.bestdistance, pointdistance, d)) continue;
      c.probedistance = d;
      if (d < c.bestdistance) {
        pass.settle(false);
        copyNearestPoints(f);
        arcbest() = arcprobe();
        c.bestdistance = d;
        f.nearestobj = f.nearestobjcopy = i;
      }
      if (objects[i].kind == KindPoint && d < pointdistance) pointdistance = d, pointindex = i;
    }
    pass.settle(true);
    double last;
    if (pass.lastDistance(last)) c.probedistance = last;
  }
  if (pointindex >= 0 && std::fabs(c.bestdistance - pointdistance) < pointlimit) {
    c.bestdistance = pointdistance;
    f.nearestobj = f.nearestobjcopy = pointindex;
  }
  if (!f.shiftpressed) return c.bestdistance;

  // Shift pass: the nearest object other than the one just found.
  c.probedistance = 1000001.0;
  double seconddistance = 1000000.0;
  int32_t secondindex = -1;
  int32_t tmp[6] = {1000000, 1000000, 1000000, 1000000, 1000000, 1000000};
  double secondpointdistance = 1000000.0;
  int32_t secondpointindex = -1;
  const int32_t first = f.nearestobj;
  {
    Pass pass(c, x, y);
    for (int32_t i = 0; i < count; ++i) {
      const Family fam = familyOf(objects[i].kind);
      if (i == first || fam == FamNone || !considered(i)) continue;
      double d;
      if (!pass.examine(i, fam, seconddistance, secondpointdistance, d)) continue;
      c.probedistance = d;
      if (d < seconddistance) {
        pass.settle(false);
        tmp[0] = f.linepointx, tmp[1] = f.linepointy;
        tmp[2] = f.splinepointx, tmp[3] = f.splinepointy;
        tmp[4] = f.splinevertexx, tmp[5] = f.splinevertexy;
        arcsecond() = arcprobe();
        seconddistance = d;
        secondindex = i;
      }
      if (objects[i].kind == KindPoint && d < secondpointdistance) secondpointdistance = d, secondpointindex = i;
    }
    pass.settle(true);
    double last;
    if (pass.lastDistance(last)) c.probedistance = last;
  }
  if (secondindex >= 0) {
    f.nearestlinepointx = tmp[0], f.nearestlinepointy = tmp[1];
    f.nearestsplinepointx = tmp[2], f.nearestsplinepointy = tmp[3];
    f.nearestsplinevertexx = tmp[4], f.nearestsplinevertexy = tmp[5];
    arcbest() = arcsecond();
    c.bestdistance = seconddistance;
    f.nearestobj = f.nearestobjcopy = secondindex;
  }
  if (secondpointindex >= 0 && std::fabs(c.bestdistance - secondpointdistance) < pointlimit) {
    c.bestdistance = secondpointdistance;
    f.nearestobj = f.nearestobjcopy = secondpointindex;
  }
  return c.bestdistance;
}

}  // namespace

double ComputeClass::MinimumDistanceConsideringAllObjects(int32_t x, int32_t y, uint8_t machineunit) {
  TRACE("ComputeClass::MinimumDistanceConsideringAllObjects");
  return search(*this, x, y, machineunit, Filter::Modes);
}

double ComputeClass::MinimumDistanceConsideringAllObjectsInWindow(int32_t x, int32_t y, uint8_t machineunit) {
  TRACE("ComputeClass::MinimumDistanceConsideringAllObjectsInWindow");
  return search(*this, x, y, machineunit, Filter::Window);
}

double ComputeClass::MinimumDistanceConsideringAllObjectsInclRout(int32_t x, int32_t y, uint8_t machineunit) {
  TRACE("ComputeClass::MinimumDistanceConsideringAllObjectsInclRout");
  return search(*this, x, y, machineunit, Filter::All);
}
