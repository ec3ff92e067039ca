// The grid node nearest to the cursor, and the arc angular range test.
#include <algorithm>
#include <climits>
#include <cmath>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/numbers.h"
#include "geometry/compute.h"
#include "geometry/geometry_internal.h"

void ComputeClass::ClosestGridPoint(int32_t x, int32_t y, int32_t step) {
  TRACE("ComputeClass::ClosestGridPoint");
  TForm_Quorvik& f = *Form_Quorvik;
  if (step < 1) step = 1;  // a zero step would divide by zero
  auto offset = [&](double origin) {
    const int32_t o = truncint(origin);
    f.griddiv[0] = o / step;
    f.griddiv[1] = o % step;
    if (f.griddiv[1] == 0) return 0.0;
    return (static_cast<double>(step) * (f.griddiv[0] + 1.0) - origin) * f.zoomfactor;
  };
  const double fx = offset(f.originx);
  const double fy = offset(f.originy);
  const double g = f.zoomfactor * step;
  const double X = static_cast<double>(x) + f.scrollx, Y = static_cast<double>(y) + f.scrolly;
  const double u = std::trunc(X / g), v = std::trunc(Y / g);
  const double x0 = g * u + fx, x1 = fx + g * (u + 1);
  const double y0 = g * v + fy, y1 = fy + g * (v + 1);
  const double cx[4] = {x0, x0, x1, x1};
  const double cy[4] = {y0, y1, y1, y0};
  int win = 0;
  double bestd = 0.0;
  for (int k = 0; k < 4; ++k) {
    const double d = std::sqrt((X - cx[k]) * (X - cx[k]) + (Y - cy[k]) * (Y - cy[k]));
    if (k == 0 || d < bestd) bestd = d, win = k;
  }
  // In whole numbers wide enough that no scroll offset can overflow them.
  auto onCanvas = [](double v, int32_t scroll) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{roundhalf(v)} - scroll, INT32_MIN, INT32_MAX));
  };
  f.gridpointx = onCanvas(cx[win], f.scrollx);
  f.gridpointy = onCanvas(cy[win], f.scrolly);
  f.gridpointfx = cx[win] - f.scrollx;
  f.gridpointfy = cy[win] - f.scrolly;
}

namespace geom {

namespace {
constexpr double TURN = 1296000.0;

// The point's angle in degrees, in (-180, 180], by the quadrant rules;
// `a` is the angle atan(|dy| / |dx|) in degrees for the general case.
double quadrantAngle(double dx, double dy, double a) {
  if (dx > 0 && dy > 0) return a;
  if (dx < 0 && dy >= 0) return 180 - a;
  if (dx < 0 && dy < 0) return a - 180;
  return -a;
}

// The offset from the begin angle, brought into [-360, TURN - 360).
double offsetFromBegin(double u, int32_t beginangle) {
  double r = u - beginangle;
  if (r < -360 || r >= TURN - 360) {
    if (r < -360) r += TURN;
    else r -= TURN;
    if (r < -360 || r >= TURN - 360) r -= std::floor((r + 360) / TURN) * TURN;  // far-out begin angles
  }
  return r;
}
}  // namespace

bool withinArcRange(const CadObject& arc, double px, double py) {
  const double cx = arc.x3, cy = arc.y3;
  const double dx = px - cx, dy = py - cy;
  if (dx == 0 && dy == 0) return false;  // the centre has no direction
  const double upper = (static_cast<double>(arc.endangle) - arc.beginangle) + 360;
  double t;
  if (std::fabs(dx) < 1e-6 && py < cy) t = -90;
  else if (std::fabs(dx) < 1e-6 && py > cy) t = 90;
  else if (std::fabs(dy) < 1e-6 && px < cx) t = 180;
  else if (std::fabs(dy) < 1e-6 && px > cx) t = 0;
  else {
    const double z = std::fabs(dy) / std::fabs(dx);
    if (fastpaths) {
      // The library's double arctangent is slow for some arguments. The
      // single-precision one is within a few 1e-7 radians, under a tenth of
      // an angle unit: when the offset it gives lies more than two units
      // from every edge of the decision, the exact offset lies on the same
      // side of each.
      const double a = static_cast<double>(std::atan(static_cast<float>(z))) * DEG_PER_RAD;
      double r = (quadrantAngle(dx, dy, a) * 3600) - arc.beginangle;
      if (std::fabs(r + 360) > 2 && std::fabs(r - (TURN - 360)) > 2) {
        if (r < -360) r += TURN;
        else if (r >= TURN - 360) r -= TURN;
        if (r >= -360 + 2 && r < TURN - 360 - 2 && std::fabs(r - upper) > 2) return r <= upper;
      }
    }
    t = quadrantAngle(dx, dy, std::atan(z) * DEG_PER_RAD);
  }
  const double r = offsetFromBegin(t * 3600, arc.beginangle);
  return r >= -360 && r <= upper;
}

}  // namespace geom

bool ComputeClass::PointWithinArcAngularRange(CadObject arc, double px, double py) {
  TRACE("ComputeClass::PointWithinArcAngularRange");
  return geom::withinArcRange(arc, px, py);
}
