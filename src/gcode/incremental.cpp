#include "gcode/incremental.h"

#include <algorithm>

#include "app/numbers.h"

namespace {
constexpr double TWOPI = 2 * 3.14159265358979323846;

// The script's angles (1/3600 degree) in radians, with the value of pi the
// translators use.
double scriptRadians(int64_t a) { return static_cast<double>(a) / 3600.0 * 3.14159265359 / 180.0; }

// The turn the words of an arc block give, the way `turn` goes, in
// (0, 2 pi]: from the start (-i, -j) off the centre to the end (x - i,
// y - j) off it; an end at its start is a whole turn.
double wordsTurn(double i, double j, double x, double y, double turn) {
  const double sx = -i, sy = -j, ex = x - i, ey = y - j;
  double words = std::atan2(sx * ey - sy * ex, sx * ex + sy * ey);
  if (turn <= 0) words = -words;
  if (words <= 0) words += TWOPI;
  return words;
}

// Whether the words of an arc block would have the controller turn half a
// turn more or less than the arc does.
bool wordsMissTheTurn(double i, double j, double x, double y, double turn) {
  return std::fabs(wordsTurn(i, j, x, y, turn) - std::min(std::fabs(turn), TWOPI)) > TWOPI / 2;
}

// The point on the perpendicular through the middle of the chord to (x, y)
// nearest the centre (i, j): as far from both ends. The ends lie apart.
void centreAsFarFromBoth(double i, double j, double x, double y, double& ci, double& cj) {
  const double l = std::hypot(x, y), ux = -y / l, uy = x / l;
  const double mx = x / 2, my = y / 2, along = (i - mx) * ux + (j - my) * uy;
  ci = mx + along * ux, cj = my + along * uy;
}

double onGrid(double v, double decimal) { return std::round(v / decimal) * decimal; }

// How far an arc turns about the centre (i, j) from its start to its end
// (x, y), the way `turn` goes: of the ways round that end there, the one
// nearest the arc's own sweep. Where the arc turns little and its end lies
// just behind its start, the way is back (a sign other than turn's).
double travelAbout(double i, double j, double x, double y, double turn) {
  double t = wordsTurn(i, j, x, y, turn);
  if (t == TWOPI && !(x == 0 && y == 0)) t = 0;
  const double sweep = std::fabs(turn);
  if (sweep - t > TWOPI / 2) t += TWOPI;
  else if (t - sweep > TWOPI / 2) t -= TWOPI;
  return turn < 0 ? -t : t;
}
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
  const double sweep = std::min(std::fabs(turn), TWOPI);
  const double s = std::sin(sweep / 4);
  if (std::fabs(radius) * 2 * s * s < decimal / 2) return true;
  return wordsMissTheTurn(i, j, x, y, turn);
}

void centreHoldingBothEnds(double& i, double& j, double x, double y, double turn, double tolerance) {
  const double r = std::hypot(i, j), off = std::fabs(std::hypot(x - i, y - j) - r);
  if (!(off > tolerance)) return;
  // Off by more than the tolerance, the ends are farther apart than it.
  double ci, cj;
  centreAsFarFromBoth(i, j, x, y, ci, cj);
  const double cr = std::hypot(ci, cj);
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
  // Nor may it go round the old centre another number of times than the
  // arc does (both go from the start to the end): a centre between ends
  // straight in from each other gives a small circle by them, within the
  // old circle's band and round nothing.
  double px = -i, py = -j, round = 0;
  for (int k = 1; k <= SAMPLES; ++k) {
    const double a = a0 + way * k / SAMPLES;
    const double qx = ci + cr * std::cos(a) - i, qy = cj + cr * std::sin(a) - j;
    if (k < SAMPLES && std::fabs(std::hypot(qx, qy) - r) > off + tolerance) return;
    round += std::atan2(px * qy - py * qx, px * qx + py * qy);
    px = qx, py = qy;
  }
  if (std::fabs(round - travelAbout(i, j, x, y, turn)) > TWOPI / 2) return;
  i = ci, j = cj;
}

double endOffItsCircle(double i, double j, double x, double y) {
  return std::fabs(std::hypot(x - i, y - j) - std::hypot(i, j));
}

namespace {
// Halving a piece five times over gives the most blocks one arc is written as.
constexpr int MAXHALVINGS = 5;
static_assert(1 << MAXHALVINGS == MAXARCBLOCKS);

// A piece of an arc as one block where that holds both its ends on the
// circle about its centre, turning the arc's way; as its chord where it is
// shorter than the tolerance; else as its two halves.
void halves(double i, double j, double x, double y, double travel, double tolerance, double decimal, int halvings,
            ArcBlock* blocks, int& n) {
  ArcBlock b{x, y, i, j, false};
  centreHoldingBothEnds(b.i, b.j, x, y, travel, tolerance);
  b.i = onGrid(b.i, decimal), b.j = onGrid(b.j, decimal);
  const bool turnsRight = !wordsMissTheTurn(b.i, b.j, x, y, travel);
  const auto push = [&](bool straight) {
    b.straight = straight || arcWrittenAsChord(b.i, b.j, x, y, std::hypot(b.i, b.j), travel, decimal);
    blocks[n++] = b;
  };
  if (turnsRight && !(endOffItsCircle(b.i, b.j, x, y) > tolerance)) return push(false);
  const double r = (std::hypot(i, j) + std::hypot(x - i, y - j)) / 2;
  if (r * std::fabs(travel) < tolerance) return push(true);
  if (halvings == MAXHALVINGS) {
    // The arc through both ends, however far its centre went.
    centreAsFarFromBoth(i, j, x, y, b.i, b.j);
    b.i = onGrid(b.i, decimal), b.j = onGrid(b.j, decimal);
    return push(wordsMissTheTurn(b.i, b.j, x, y, travel));
  }
  // Halfway round, and halfway from the start's distance to the end's.
  const double a = std::atan2(-j, -i) + travel / 2;
  const double mx = onGrid(i + r * std::cos(a), decimal), my = onGrid(j + r * std::sin(a), decimal);
  halves(i, j, mx, my, travel / 2, tolerance, decimal, halvings + 1, blocks, n);
  halves(i - mx, j - my, x - mx, y - my, travel / 2, tolerance, decimal, halvings + 1, blocks, n);
}
}  // namespace

int arcBlocks(double i, double j, double x, double y, double radius, double turn, double tolerance, double decimal,
              ArcBlock blocks[MAXARCBLOCKS]) {
  ArcBlock one{x, y, i, j, false};
  centreHoldingBothEnds(one.i, one.j, x, y, turn, tolerance);
  one.straight = arcWrittenAsChord(one.i, one.j, x, y, radius, turn, decimal);
  // Round more than half a turn, words that turn a sliver leave the arc
  // uncut; round less, its chord is the arc.
  const bool uncut = std::fabs(turn) > TWOPI / 2 && wordsMissTheTurn(one.i, one.j, x, y, turn);
  if (!uncut && (one.straight || !(endOffItsCircle(one.i, one.j, x, y) > tolerance))) {
    blocks[0] = one;
    return 1;
  }
  const double travel = travelAbout(i, j, x, y, turn);
  if ((travel < 0) != (turn < 0) || travel == 0) {
    blocks[0] = {x, y, i, j, true};
    return 1;
  }
  int n = 0;
  halves(i, j, x, y, travel, tolerance, decimal, 0, blocks, n);
  return n;
}
