/*
 * Labels each rout element by whether it blends into its neighbours. computeContinuityCodes walks
 * the list once and asks jointContinuous about each adjacent pair, which compares depths, end
 * points from routElementEnds and travel directions in degrees. Element order and orientation
 * matter, because one element's end is tested against the next one's start.
 */
#include "gcode/continuity.h"

#include <cmath>
#include <cstring>

#include "app/numbers.h"

int32_t ContinuityCode[MAXOBJECTS];

namespace {
constexpr double PI11 = 3.14159265359;

// Direction of (dx, dy) in degrees with the axis cases taken exactly.
double directionOf(double dx, double dy, double slope) {
  // The axis cases come first because a vertical line passes a slope divided by zero; a
  // zero-length step yields -90.
  if (std::fabs(dx) < 1e-6) return dy > 0 ? 90.0 : -90.0;
  if (std::fabs(dy) < 1e-6) return dx > 0 ? 0.0 : 180.0;
  // atan spans only -90 to 90, so the signs of dx and dy pick the quadrant: dx = -1, dy = 1 gives
  // -45, then 135.
  const double a = std::atan(slope) * 180.0 / M_PI;
  if (dx > 0 && dy > 0) return a;
  if (dx > 0 && dy < 0) return -std::fabs(a);
  if (dx < 0 && dy > 0) return a + 180.0;
  return a - 180.0;
}

double wrap360(double a) {
  if (a > 360.0) return a - 360.0;
  if (a < -360.0) return a + 360.0;
  return a;
}

// Entry (at the start) and exit (at the end) directions; false for a Point
// or an unknown kind.
bool directions(const CadObject& e, double& entry, double& exit) {
  switch (e.kind) {
    case KindLine: {
      const double dx = static_cast<double>(e.x2) - e.x1, dy = static_cast<double>(e.y2) - e.y1;
      entry = exit = directionOf(dx, dy, dy / dx);
      return true;
    }
    case KindArc: {
      // The tangent is the radius angle turned 90 degrees with the travel: an arc from 0 to 90
      // degrees enters at 90 and exits at 180.
      const double a0 = e.beginangle / 3600.0, a1 = e.endangle / 3600.0;
      const bool ccw = e.endangle >= e.beginangle;
      exit = wrap360(ccw ? a1 + 90.0 : a1 - 90.0);
      entry = wrap360(ccw ? a0 + 90.0 : a0 - 90.0);
      return true;
    }
    case KindSpline:
    case KindRotatedSpline: {
      // The slope is the parabola's derivative at the end point; the chord from the third point
      // settles the quadrant.
      exit = directionOf(static_cast<double>(e.x2) - e.x3, static_cast<double>(e.y2) - e.y3,
                         2 * e.coefa * e.x2 + e.coefb);
      entry = directionOf(static_cast<double>(e.x3) - e.x1, static_cast<double>(e.y3) - e.y1,
                          2 * e.coefa * e.x1 + e.coefb);
      if (e.kind == KindRotatedSpline) {
        exit = wrap360(exit + e.radius / 3600.0);
        entry = wrap360(entry + e.radius / 3600.0);
      }
      return true;
    }
    default:
      return false;
  }
}

double into180(double a) {
  if (a > 180.0) return a - 360.0;
  if (a < -180.0) return a + 360.0;
  return a;
}

bool jointContinuous(const CadObject& p, const CadObject& n, double tolerance) {
  if (tolerance <= 0) return false;
  if (!(std::fabs(p.depth - n.depth) < 1e-6)) return false;
  if (p.kind == KindPoint || n.kind == KindPoint) return false;
  int64_t psx, psy, pex, pey, nsx, nsy, nex, ney;
  routElementEnds(p, psx, psy, pex, pey);
  routElementEnds(n, nsx, nsy, nex, ney);
  if (pex != nsx || pey != nsy) return false;
  double pentry, pexit, nentry, nexit;
  if (!directions(p, pentry, pexit) || !directions(n, nentry, nexit)) return false;
  const double a = into180(pexit), b = into180(nentry);
  // The shorter way round counts: directions 179 and -179 differ by 358, which becomes 2.
  double change = std::fabs(b - a);
  if (360.0 - change < change) change = 360.0 - change;
  return change < tolerance;
}
}  // namespace

void routElementEnds(const CadObject& e, int64_t& sx, int64_t& sy, int64_t& ex, int64_t& ey) {
  if (e.kind == KindRotatedSpline) {
    const double t = e.radius / 3600.0 * PI11 / 180.0;
    const double c = std::cos(t), s = std::sin(t);
    // Rotates, then shifts by beginangle and endangle, which hold an offset for this kind: with
    // radius 324000 (90 degrees) and offset (100, 50), point (10, 0) lands on (100, 60).
    auto map = [&](int32_t x, int32_t y, int64_t& ox, int64_t& oy) {
      ox = roundhalf64(e.beginangle + x * c - y * s);
      oy = roundhalf64(e.endangle + x * s + y * c);
    };
    map(e.x1, e.y1, sx, sy);
    map(e.x2, e.y2, ex, ey);
    return;
  }
  sx = e.x1;
  sy = e.y1;
  if (e.kind == KindPoint) {
    ex = e.x1;
    ey = e.y1;
  } else {
    ex = e.x2;
    ey = e.y2;
  }
}

void computeContinuityCodes(const CadObject* routs, int32_t count, double tolerance, int32_t* codes) {
  // Clears the full array, so codes needs room for MAXOBJECTS entries even when the list is short.
  std::memset(codes, 0, sizeof(int32_t) * MAXOBJECTS);
  if (count > MAXOBJECTS) count = MAXOBJECTS;
  bool before = false;  // the joint into element i is continuous
  for (int32_t i = 0; i < count; ++i) {
    const bool after = i + 1 < count && jointContinuous(routs[i], routs[i + 1], tolerance);
    // Four elements of which only the first two joints blend get 1, 2, 3, 0.
    if (routs[i].kind == KindPoint) codes[i] = 0;
    else if (after && !before) codes[i] = 1;
    else if (after && before) codes[i] = 2;
    else if (before) codes[i] = 3;
    else codes[i] = 0;
    before = after;
  }
}
