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

bool considered(const TForm_Quorvik& f, int32_t i, Filter filter) {
  if (filter == Filter::All) return true;
  if (filter == Filter::Window && !selectedobj[i]) return false;
  if (f.routprof && routedobj[i]) return false;
  if (f.routprofsemiauto && f.winchk && !selectedobj[i]) return false;
  if (selectedobj[i] && (f.mergepreview || f.copypreview || f.rotatepreview)) return false;
  return true;
}

// Squared distance from (px, py) to the box [x0, x1] x [y0, y1].
inline double boxDistance2(double px, double py, double x0, double x1, double y0, double y1) {
  double dx = px < x0 ? x0 - px : (px > x1 ? px - x1 : 0.0);
  double dy = py < y0 ? y0 - py : (py > y1 ? py - y1 : 0.0);
  return dx * dx + dy * dy;
}

// True when the object's measured distance is certainly not below `limit`.
// Points are cheap and always measured.
bool cannotBeBelow(const CadObject& o, Family fam, double px, double py, double limit) {
  if (!fastpaths) return false;
  switch (fam) {
    case FamLine: {
      const double x0 = std::min(o.x1, o.x2), x1 = std::max(o.x1, o.x2);
      const double y0 = std::min(o.y1, o.y2), y1 = std::max(o.y1, o.y2);
      const double margin = 1e-3 + 1e-9 * (std::fabs(px) + std::fabs(py) + std::fabs(x0) + std::fabs(x1) +
                                            std::fabs(y0) + std::fabs(y1));
      const double need = limit + margin;
      return boxDistance2(px, py, x0, x1, y0, y1) >= need * need;
    }
    case FamArc: {
      const double r = std::fabs(static_cast<double>(o.radius));
      const double cx = o.x3, cy = o.y3;
      const double margin = 1e-3 + 1e-9 * (std::fabs(px) + std::fabs(py) + std::fabs(cx) + std::fabs(cy) + r);
      const double need = limit + margin;
      return boxDistance2(px, py, cx - r, cx + r, cy - r, cy + r) >= need * need;
    }
    case FamSpline: {
      double qx = px, qy = py;
      if (o.kind == KindRotatedSpline) Frame::of(o).toLocal(px, py, qx, qy);
      const Quadratic k = quadraticThrough(o);
      const double lo = std::min(o.x1, o.x2), hi = std::max(o.x1, o.x2);
      double ylo = std::min({k.at(lo), k.at(hi), static_cast<double>(o.y1), static_cast<double>(o.y2)});
      double yhi = std::max({k.at(lo), k.at(hi), static_cast<double>(o.y1), static_cast<double>(o.y2)});
      if (k.a != 0.0) {
        const double vx = -k.b / (2 * k.a);
        if (vx > lo && vx < hi) {
          const double vy = k.at(vx);
          ylo = std::min(ylo, vy);
          yhi = std::max(yhi, vy);
        }
      }
      const double X = std::max(std::fabs(lo), std::fabs(hi));
      const double scale = std::fabs(k.a) * X * X + std::fabs(k.b) * X + std::fabs(k.c) + X + std::fabs(ylo) +
                           std::fabs(yhi) + std::fabs(qx) + std::fabs(qy);
      if (!std::isfinite(scale)) return false;
      // The parabola's distance is returned truncated to a whole unit.
      const double margin = 1.0 + 1e-3 + 1e-9 * scale;
      const double need = limit + margin;
      return boxDistance2(qx, qy, lo, hi, ylo, yhi) >= need * need;
    }
    default: return false;
  }
}

// One pass over the objects in index order.
class Pass {
 public:
  Pass(ComputeClass& c, int32_t px, int32_t py) : c_(c), px_(px), py_(py) {}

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

  // Examines object i against `limit`: returns true with its distance in d
  // when it may be below the limit (it was measured), false when skipped.
  bool examine(int32_t i, double limit, double& d) {
    const Family fam = familyOf(objects[i].kind);
    lastindex_ = i;
    if (fam != FamPoint && cannotBeBelow(objects[i], fam, px_, py_, limit)) {
      pending_[fam] = i;
      return false;
    }
    if (fam != FamPoint) pending_[fam] = -1;
    d = measure(i);
    lastdistance_ = d;
    return true;
  }

  // Brings the result members to where a full scan would have left them.
  void settle() {
    for (int fam = FamLine; fam <= FamArc; ++fam) {
      if (pending_[fam] >= 0) {
        const int32_t i = pending_[fam];
        pending_[fam] = -1;
        double d = measure(i);
        if (i == lastindex_) lastdistance_ = d;
      }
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
  int32_t pending_[3] = {-1, -1, -1};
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
      if (familyOf(objects[i].kind) == FamNone || !considered(f, i, filter)) continue;
      double d;
      if (!pass.examine(i, c.bestdistance, d)) continue;
      c.probedistance = d;
      if (d < c.bestdistance) {
        pass.settle();
        copyNearestPoints(f);
        arcbest() = arcprobe();
        c.bestdistance = d;
        f.nearestobj = f.nearestobjcopy = i;
      }
      if (objects[i].kind == KindPoint && d < pointdistance) pointdistance = d, pointindex = i;
    }
    pass.settle();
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
      if (i == first || familyOf(objects[i].kind) == FamNone || !considered(f, i, filter)) continue;
      double d;
      if (!pass.examine(i, seconddistance, d)) continue;
      c.probedistance = d;
      if (d < seconddistance) {
        pass.settle();
        tmp[0] = f.linepointx, tmp[1] = f.linepointy;
        tmp[2] = f.splinepointx, tmp[3] = f.splinepointy;
        tmp[4] = f.splinevertexx, tmp[5] = f.splinevertexy;
        arcsecond() = arcprobe();
        seconddistance = d;
        secondindex = i;
      }
      if (objects[i].kind == KindPoint && d < secondpointdistance) secondpointdistance = d, secondpointindex = i;
    }
    pass.settle();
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
