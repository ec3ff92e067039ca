// Distances from a query point to one object, with the object's nearest point.
#include <cmath>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/numbers.h"
#include "dialogs/circle_parameters.h"
#include "geometry/compute.h"
#include "geometry/convcl.h"
#include "geometry/geometry_internal.h"

namespace geom {

bool fastpaths = true;

namespace {
ArcResult standinprobe, standinbest, standinsecond;
}

ArcResult& arcprobe() { return Form_CircleParameters ? Form_CircleParameters->arcprobe : standinprobe; }
ArcResult& arcbest() { return Form_CircleParameters ? Form_CircleParameters->arcbest : standinbest; }
ArcResult& arcsecond() { return Form_CircleParameters ? Form_CircleParameters->arcsecond : standinsecond; }

Frame Frame::of(const CadObject& o) {
  // Most rotated parabolas share one rotation: keep the last one's sine and
  // cosine (the same input always gives the same values).
  static int32_t lastangle = 0;
  static double lastc = 1.0, lasts = 0.0;
  if (o.radius != lastangle) {
    double phi = unitsToRadians(o.radius);
    lastc = std::cos(phi);
    lasts = std::sin(phi);
    lastangle = o.radius;
  }
  Frame f;
  f.c = lastc;
  f.s = lasts;
  f.tx = o.beginangle;
  f.ty = o.endangle;
  return f;
}

Quadratic quadraticThrough(const CadObject& o) {
  const double p = o.x1, q3 = o.x3, r = o.x2;
  const double P = o.y1, Q = o.y3, R = o.y2;
  const double D = q3 * q3 * r + (q3 - r) * p * p - (q3 * q3 - r * r) * p - r * r * q3;
  Quadratic k;
  if (std::fabs(D) > 1e-6) {
    k.a = ((p - q3) * R + (q3 - r) * P - (p - r) * Q) / D;
    k.b = ((p * p - r * r) * Q - (q3 * q3 - r * r) * P - (p * p - q3 * q3) * R) / D;
    k.c = ((p * p * q3 - q3 * q3 * p) * R + (q3 * q3 * r - r * r * q3) * P - (p * p * r - r * r * p) * Q) / D;
  }
  return k;
}

}  // namespace geom

using namespace geom;

namespace {
void toMachine(int32_t& x, int32_t& y, uint8_t machineunit) {
  if (machineunit) return;
  x = conv.PixToMach(x);
  y = conv.PixToMach(y);
}

double hypotOf(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }
}  // namespace

double ComputeClass::MinimumDistanceToPoint(CadObject obj, int32_t x, int32_t y, uint8_t machineunit) {
  TRACE("ComputeClass::MinimumDistanceToPoint");
  toMachine(x, y, machineunit);
  return hypotOf(static_cast<double>(x) - obj.x1, static_cast<double>(y) - obj.y1);
}

double ComputeClass::MinimumDistanceToLine(CadObject obj, int32_t x, int32_t y, uint8_t machineunit) {
  TRACE("ComputeClass::MinimumDistanceToLine");
  toMachine(x, y, machineunit);
  if (obj.x1 == obj.x2 || obj.y1 == obj.y2) return DistanceToPerpendicularLine(obj, x, y);
  TForm_Quorvik& f = *Form_Quorvik;
  const double px = x, py = y;
  const double dx = static_cast<double>(obj.x2) - obj.x1;
  const double dy = static_cast<double>(obj.y2) - obj.y1;
  const double fx = (dy * obj.x1 / dx + dx * px / dy + py - obj.y1) / (dx / dy + dy / dx);
  const double fy = (fx - obj.x1) * dy / dx + obj.y1;
  f.perpendicularfootx = f.linepointx = roundhalf(fx);
  f.perpendicularfooty = f.linepointy = roundhalf(fy);
  int end = 0;  // 0 on the segment, 1 first end, 2 second end
  if (dx > 0 && fx < obj.x1) end = 1;
  else if (dx > 0 && fx > obj.x2) end = 2;
  else if (dx < 0 && fx > obj.x1) end = 1;
  else if (dx < 0 && fx < obj.x2) end = 2;
  if (end == 0) return hypotOf(px - fx, py - fy);
  const int32_t ex = end == 1 ? obj.x1 : obj.x2;
  const int32_t ey = end == 1 ? obj.y1 : obj.y2;
  f.linepointx = ex;
  f.linepointy = ey;
  return hypotOf(px - ex, py - ey);
}

double ComputeClass::DistanceToPerpendicularLine(CadObject obj, int32_t px, int32_t py) {
  TRACE("ComputeClass::DistanceToPerpendicularLine");
  TForm_Quorvik& f = *Form_Quorvik;
  if (obj.x1 == obj.x2 && obj.y1 == obj.y2) {
    // A line of zero length is a point: measuring only the horizontal
    // offset would pick it from anywhere straight above or below it.
    f.perpendicularfootx = f.linepointx = obj.x1;
    f.perpendicularfooty = f.linepointy = obj.y1;
    return hypotOf(static_cast<double>(px) - obj.x1, static_cast<double>(py) - obj.y1);
  }
  int end = 0;
  if (obj.x1 == obj.x2) {
    f.perpendicularfootx = f.linepointx = obj.x1;
    f.perpendicularfooty = f.linepointy = py;
    if (obj.y2 > obj.y1) {
      if (py < obj.y1) end = 1;
      else if (py > obj.y2) end = 2;
    } else {
      if (py > obj.y1) end = 1;
      else if (py < obj.y2) end = 2;
    }
    if (end == 0) return std::fabs(static_cast<double>(obj.x1) - px);
  } else {
    f.perpendicularfootx = f.linepointx = px;
    f.perpendicularfooty = f.linepointy = obj.y1;
    if (obj.x2 > obj.x1) {
      if (px < obj.x1) end = 1;
      else if (px > obj.x2) end = 2;
    } else {
      if (px > obj.x1) end = 1;
      else if (px < obj.x2) end = 2;
    }
    if (end == 0) return std::fabs(static_cast<double>(obj.y1) - py);
  }
  const int32_t ex = end == 1 ? obj.x1 : obj.x2;
  const int32_t ey = end == 1 ? obj.y1 : obj.y2;
  f.linepointx = ex;
  f.linepointy = ey;
  return hypotOf(static_cast<double>(px) - ex, static_cast<double>(py) - ey);
}

void ComputeClass::MinimumDistanceToCircle(CadObject obj, int32_t x, int32_t y, uint8_t machineunit) {
  TRACE("ComputeClass::MinimumDistanceToCircle");
  toMachine(x, y, machineunit);
  const double px = x, py = y;
  const double cx = obj.x3, cy = obj.y3, r = obj.radius;
  const double b = obj.beginangle / 3600.0, e = obj.endangle / 3600.0;
  const double torad = PI / 180;
  const double dx = px - cx, dy = py - cy;
  double t;
  if (dx == 0 && dy == 0) t = b;
  else if (dx == 0) t = dy > 0 ? 90 : 270;
  else if (dy == 0) t = dx > 0 ? 0 : 180;
  else {
    const double a = std::atan(std::fabs(dy / dx)) * DEG_PER_RAD;
    if (dx > 0 && dy > 0) t = a;
    else if (dx < 0 && dy > 0) t = 180 - a;
    else if (dx < 0 && dy < 0) t = 180 + a;
    else t = 360 - a;
  }
  const double bx = cx + r * std::cos(b * torad), by = cy + r * std::sin(b * torad);
  const double ex = cx + r * std::cos(e * torad), ey = cy + r * std::sin(e * torad);
  double b2 = b, e2 = e;
  if (b2 < 0) b2 += 360;
  if (e2 < 0) e2 += 360;
  double E = t - b2;
  if (E < 0) E += 360;
  double A = e2 - b2;
  if (A < 0) A += 360;
  const double dc = hypotOf(dx, dy);
  double dist, nx, ny;
  if (E <= A) {
    dist = std::fabs(dc - r);
    nx = cx + r * std::cos(t * torad);
    ny = cy + r * std::sin(t * torad);
  } else {
    const double db = hypotOf(px - bx, py - by), de = hypotOf(px - ex, py - ey);
    if (db < de) {
      dist = db;
      nx = bx, ny = by;
    } else {
      dist = de;
      nx = ex, ny = ey;
    }
  }
  if (dc < dist) dist = dc;
  ArcResult& res = arcprobe();
  res.distance = dist;
  res.pointx = roundhalf(nx), res.pointy = roundhalf(ny);
  res.beginx = roundhalf(bx), res.beginy = roundhalf(by);
  res.endx = roundhalf(ex), res.endy = roundhalf(ey);
}

namespace {
// One sampling of the interval [lo, hi]: five evenly spaced samples, the
// first smallest distance and the smallest of the others.
struct Sampling {
  double sx[5], sy[5], d[5];
  int best = 0, second = 1;
};

Sampling sample(const Quadratic& k, double lo, double hi, double qx, double qy) {
  Sampling s;
  const double m = (lo + hi) / 2;
  s.sx[0] = lo, s.sx[1] = (lo + m) / 2, s.sx[2] = m, s.sx[3] = (m + hi) / 2, s.sx[4] = hi;
  double bestd = 1000000000.0;
  s.best = -1;
  for (int i = 0; i < 5; ++i) {
    s.sy[i] = k.at(s.sx[i]);
    s.d[i] = hypotOf(qx - s.sx[i], qy - s.sy[i]);
    if (s.d[i] < bestd) bestd = s.d[i], s.best = i;
  }
  if (s.best < 0) s.best = 0;  // every distance non-finite
  double secondd = 1000000000.0;
  s.second = -1;
  for (int i = 0; i < 5; ++i) {
    if (i == s.best) continue;
    if (s.d[i] < secondd) secondd = s.d[i], s.second = i;
  }
  if (s.second < 0) s.second = s.best == 0 ? 1 : 0;
  return s;
}
}  // namespace

int32_t ComputeClass::MinimumDistanceToSpline(CadObject obj, int32_t x, int32_t y, uint8_t machineunit) {
  TRACE("ComputeClass::MinimumDistanceToSpline");
  toMachine(x, y, machineunit);
  TForm_Quorvik& f = *Form_Quorvik;
  const bool rotated = obj.kind == KindRotatedSpline;
  Frame fr;
  double qx = x, qy = y;
  int32_t qxi = x;
  if (rotated) {
    fr = Frame::of(obj);
    fr.toLocal(x, y, qx, qy);
    qxi = roundhalf(qx);
  }
  const Quadratic k = quadraticThrough(obj);
  if (std::fabs(k.a) <= 1e-12) {
    f.splinevertexx = f.splinevertexy = 1000000000;
  } else {
    double vx = -k.b / (2 * k.a);
    double vy = k.a * vx * vx + k.b * vx + k.c;
    if (rotated) {
      double wx, wy;
      fr.toWorld(vx, vy, wx, wy);
      vx = wx, vy = wy;
    }
    f.splinevertexx = roundhalf(vx);
    f.splinevertexy = roundhalf(vy);
  }
  f.splinecoefa = k.a;

  double nx, ny, dist;
  if (qxi < obj.x1 || qxi > obj.x2) {
    nx = qxi < obj.x1 ? obj.x1 : obj.x2;
    ny = qxi < obj.x1 ? obj.y1 : obj.y2;
    dist = hypotOf(qx - nx, qy - ny);
  } else {
    double lo = obj.x1, hi = obj.x2;
    Sampling s = sample(k, lo, hi, qx, qy);
    for (int round = 0; round < 51; ++round) {
      const int p = s.best < s.second ? s.best : s.second;
      const int q = s.best < s.second ? s.second : s.best;
      if (q == p + 1) {
        const double nlo = s.sx[p], nhi = s.sx[q];
        lo = nlo, hi = nhi;
      }
      s = sample(k, lo, hi, qx, qy);
      if (std::fabs(s.d[s.best] - s.d[s.second]) < 0.1) break;
    }
    nx = s.sx[s.best], ny = s.sy[s.best], dist = s.d[s.best];
  }
  if (rotated) {
    double wx, wy;
    fr.toWorld(nx, ny, wx, wy);
    nx = wx, ny = wy;
  }
  f.splinepointx = roundhalf(nx);
  f.splinepointy = roundhalf(ny);
  return truncint(dist);
}
