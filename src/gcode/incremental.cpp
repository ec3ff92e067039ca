#include "gcode/incremental.h"

#include <algorithm>

#include "app/numbers.h"

namespace {
// The script's angles (1/3600 degree) in radians, with the value of pi the
// translators use.
double scriptRadians(int64_t a) { return static_cast<double>(a) / 3600.0 * 3.14159265359 / 180.0; }
}  // namespace

ScriptStep arcStep(int64_t dx, int64_t dy, int64_t r, int64_t a1) {
  const double t = scriptRadians(a1), rad = static_cast<double>(r);
  return {roundhalf64(rad * std::cos(t) - static_cast<double>(dx)),
          roundhalf64(rad * std::sin(t) - static_cast<double>(dy))};
}

ScriptStep rotatedParabolaStep(double x1, double y1, double x2, double y2, int64_t rot) {
  const double t = scriptRadians(rot), c = std::cos(t), s = std::sin(t);
  return {roundhalf64((c * x2 - s * y2) - (c * x1 - s * y1)), roundhalf64((s * x2 + c * y2) - (s * x1 + c * y1))};
}

bool arcWrittenAsChord(double i, double j, double x, double y, double radius, double turn, double decimal) {
  constexpr double TWOPI = 2 * 3.14159265358979323846;
  const double sweep = std::min(std::fabs(turn), TWOPI);
  const double s = std::sin(sweep / 4);
  if (std::fabs(radius) * 2 * s * s < decimal / 2) return true;
  // The turn the words give: from the start (-i, -j) off the centre to the
  // end (x - i, y - j) off it, the way the arc turns; none is a whole turn.
  const double sx = -i, sy = -j, ex = x - i, ey = y - j;
  double words = std::atan2(sx * ey - sy * ex, sx * ex + sy * ey);
  if (turn <= 0) words = -words;
  if (words <= 0) words += TWOPI;
  return std::fabs(words - sweep) > TWOPI / 2;
}

void centreHoldingBothEnds(double& i, double& j, double x, double y, double turn, double tolerance) {
  constexpr double TWOPI = 2 * 3.14159265358979323846;
  const double r = std::hypot(i, j), off = std::fabs(std::hypot(x - i, y - j) - r);
  if (!(off > tolerance)) return;
  // Off by more than the tolerance, the ends are farther apart than it.
  const double l = std::hypot(x, y), ux = -y / l, uy = x / l;
  const double mx = x / 2, my = y / 2, along = (i - mx) * ux + (j - my) * uy;
  const double ci = mx + along * ux, cj = my + along * uy, cr = std::hypot(ci, cj);
  // The arc about the new centre, the way round whose sweep is nearer the
  // arc's own, may not leave the old circle by more than the end does:
  // where the ends come together round most of a turn, the centre as far
  // from both lies far off and its arc with it. Such an arc keeps its
  // centre.
  const double a0 = std::atan2(-cj, -ci);
  double ccw = std::fmod(std::atan2(y - cj, x - ci) - a0 + 2 * TWOPI, TWOPI);
  const double sweep = std::min(std::fabs(turn), TWOPI);
  const double way = std::fabs(ccw - sweep) <= std::fabs(TWOPI - ccw - sweep) ? ccw : ccw - TWOPI;
  constexpr int SAMPLES = 16;
  for (int k = 1; k < SAMPLES; ++k) {
    const double a = a0 + way * k / SAMPLES;
    if (std::fabs(std::hypot(ci + cr * std::cos(a) - i, cj + cr * std::sin(a) - j) - r) > off + tolerance) return;
  }
  i = ci, j = cj;
}
