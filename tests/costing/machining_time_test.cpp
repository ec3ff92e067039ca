// The machine-time model: move times, the passes of a chain, links and
// rapids between chains, and the inputs that have no defined length.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/cadobject.h"
#include "costing/machining_time.h"
#include "support/fixtures.h"

namespace {

// The expected time of one move, from the machine's speeds in cm (or Z
// units) per second: a move too short to reach the top speed accelerates to
// its peak; a longer one takes 1.2 L / v.
enum Axis { Z, Feed, Rapid };
struct Move {
  Axis axis;
  double length;
};
struct Speeds {
  double zv, za, fv, fa, rv, ra;
};
const Speeds plastic{0.5, 1.0, 1.0, 2.0, 8.0, 16.0};

double seconds(const Move& m, const Speeds& k) {
  const double unit = m.axis == Z ? 1574.8 : 5669.2915;
  const double kv = m.axis == Z ? k.zv : m.axis == Feed ? k.fv : k.rv;
  const double ka = m.axis == Z ? k.za : m.axis == Feed ? k.fa : k.ra;
  const double v = kv * unit, a = ka * unit, l = std::max(m.length, 0.001);
  return v * v / l * 5 > a ? 1.2 * std::sqrt(5 * l / a) : 1.2 * l / v;
}

double total(const std::vector<Move>& moves, const Speeds& k = plastic) {
  double s = 0;
  for (const Move& m : moves) s += seconds(m, k);
  return s;
}

CadObject cut(CadObject o, double depth) {
  o.depth = depth;
  return o;
}

MachiningTimeInput plasticInput() {
  MachiningTimeInput in;
  in.materialkind = 1;
  in.singlecut = 0.4;  // step 2268 machine units
  in.holdmaxdistance = 0.15875;
  return in;
}

struct JobCase {
  const char* what;
  std::vector<CadObject> routs;
  std::vector<Move> moves;  // what the machine does, in order
};

// Depths: 0.4 cm is 2268 units (one pass), 0.8 cm is 4535, 0.2 cm is 1134;
// the clearance above the work is 787.
TEST(MachiningTime, JobsTimedMoveByMove) {
  const CadObject keptout = cut(makeLine(50000, 50000, 60000, 50000), KEEPOUTDEPTH);
  const JobCase cases[] = {
      {"a point twice as deep as one pass",
       {cut(makePoint(10000, 5000), 0.8)},
       {{Rapid, 10000}, {Z, 787 + 2268}, {Feed, 0}, {Z, 2267}, {Feed, 0}, {Z, 787 + 4535}, {Rapid, 10000}}},
      {"a kept-out element takes no time",
       {keptout, cut(makePoint(10000, 5000), 0.8), keptout},
       {{Rapid, 10000}, {Z, 787 + 2268}, {Feed, 0}, {Z, 2267}, {Feed, 0}, {Z, 787 + 4535}, {Rapid, 10000}}},
      {"two lines end to start: one chain, no link",
       {cut(makeLine(0, 0, 10000, 0), 0.4), cut(makeLine(10000, 0, 10000, 10000), 0.4)},
       {{Rapid, 0}, {Z, 3055}, {Feed, 10000}, {Feed, 10000}, {Z, 3055}, {Rapid, 10000}}},
      {"a gap of 0.1 cm is crossed at depth",
       {cut(makeLine(0, 0, 10000, 0), 0.4), cut(makeLine(10567, 0, 20567, 0), 0.4)},
       {{Rapid, 0}, {Z, 3055}, {Feed, 10000}, {Feed, 567}, {Feed, 10000}, {Z, 3055}, {Rapid, 20567}}},
      {"a gap of 0.2 cm starts a new chain",
       {cut(makeLine(0, 0, 10000, 0), 0.4), cut(makeLine(11134, 0, 21134, 0), 0.4)},
       {{Rapid, 0}, {Z, 3055}, {Feed, 10000}, {Z, 3055}, {Rapid, 1134}, {Z, 3055}, {Feed, 10000}, {Z, 3055},
        {Rapid, 21134}}},
      {"a closed chain repeats its pass without a rapid",
       {cut(makeLine(0, 0, 10000, 0), 0.8), cut(makeLine(10000, 0, 10000, 10000), 0.8),
        cut(makeLine(10000, 10000, 0, 10000), 0.8), cut(makeLine(0, 10000, 0, 0), 0.8)},
       {{Rapid, 0}, {Z, 3055}, {Feed, 10000}, {Feed, 10000}, {Feed, 10000}, {Feed, 10000},
        {Z, 2267}, {Feed, 10000}, {Feed, 10000}, {Feed, 10000}, {Feed, 10000}, {Z, 787 + 4535}, {Rapid, 0}}},
      {"an open chain goes back to its start before the next pass",
       {cut(makeLine(0, 0, 10000, 0), 0.8), cut(makeLine(10000, 0, 10000, 10000), 0.8),
        cut(makeLine(10000, 10000, 0, 10000), 0.8)},
       {{Rapid, 0}, {Z, 3055}, {Feed, 10000}, {Feed, 10000}, {Feed, 10000}, {Z, 3055}, {Rapid, 10000},
        {Z, 787 + 4535}, {Feed, 10000}, {Feed, 10000}, {Feed, 10000}, {Z, 787 + 4535}, {Rapid, 10000}}},
      {"a shallow element is cut again at its own depth",
       {cut(makeLine(0, 0, 10000, 0), 0.8), cut(makeLine(10000, 0, 20000, 0), 0.2)},
       {{Rapid, 0}, {Z, 3055}, {Feed, 10000}, {Z, 1134}, {Feed, 10000}, {Z, 787 + 1134}, {Rapid, 20000},
        {Z, 787 + 4535}, {Feed, 10000}, {Z, 4535 - 1134}, {Feed, 10000}, {Z, 787 + 1134}, {Rapid, 20000}}},
      {"a quarter circle: its arc length, then its end point",
       {cut(makeArc(0, 0, 5000, 0, 324000), 0.4)},
       {{Rapid, 5000}, {Z, 3055}, {Feed, 324000.0 * 5000 * 2 * 3.14159 / 1296000}, {Z, 3055}, {Rapid, 5000}}},
      {"a parabola through three points on a line takes their path",
       {[] {
         CadObject p = cut(makeLine(0, 0, 10000, 0), 0.4);
         p.kind = KindSpline;
         p.x3 = 5000;
         return p;
       }()},
       {{Rapid, 0}, {Z, 3055}, {Feed, 10000}, {Z, 3055}, {Rapid, 10000}}},
  };
  for (const JobCase& c : cases) {
    SCOPED_TRACE(c.what);
    const double expected = total(c.moves);
    const float got = machiningSeconds(c.routs.data(), static_cast<int32_t>(c.routs.size()), plasticInput());
    EXPECT_NEAR(got, expected, expected * 2e-4);
  }
}

TEST(MachiningTime, SpeedsFollowTheMaterial) {
  const std::vector<CadObject> job = {cut(makeLine(0, 0, 200000, 0), 0.4)};
  const struct {
    int32_t kind;
    Speeds k;
    int clearance;
  } kinds[] = {
      {2, {0.1, 0.5, 0.1, 0.2, 8.0, 16.0}, 787}, {3, {0.5, 2.0, 0.5, 1.0, 8.0, 16.0}, 787},
      {5, {0.1, 0.2, 0.2, 0.1, 8.0, 16.0}, 787}, {4, {1.0, 4.0, 1.5, 6.0, 3.0, 12.0}, 1572},
      {9, {1.0, 4.0, 1.5, 6.0, 3.0, 12.0}, 1572},
  };
  for (const auto& m : kinds) {
    SCOPED_TRACE(m.kind);
    MachiningTimeInput in = plasticInput();
    in.materialkind = m.kind;
    const double depth = m.clearance + 2268;
    const double expected =
        total({{Rapid, 0}, {Z, depth}, {Feed, 200000}, {Z, depth}, {Rapid, 200000}}, m.k);
    EXPECT_NEAR(machiningSeconds(job.data(), 1, in), expected, expected * 2e-4);
  }
}

TEST(MachiningTime, ParabolaLengthMatchesTheCurve) {
  // y = x² / 1000 from x = -1000 to 2000, against a fine polyline.
  auto y = [](double x) { return x * x / 1000; };
  double polyline = 0;
  for (int i = 0; i < 30000; ++i) {
    const double x0 = -1000 + i * 0.1, x1 = x0 + 0.1;
    polyline += std::hypot(x1 - x0, y(x1) - y(x0));
  }
  EXPECT_NEAR(parabolaLength(-1000, y(-1000), 0, 0, 2000, y(2000)), polyline, polyline * 1e-4);
  // Two points of the same x fix no parabola: the path through the three.
  EXPECT_FLOAT_EQ(parabolaLength(0, 0, 0, 3000, 4000, 3000), 7000.0f);
}

TEST(MachiningTime, PassesEndWhateverTheDepthPerPass) {
  // A depth per pass of nothing, or below nothing, still moves down one unit
  // per pass, and a chain is never cut in more than a thousand further passes.
  const std::vector<CadObject> job = {cut(makePoint(0, 0), 100000.0)};
  for (double singlecut : {0.0, -5.0}) {
    MachiningTimeInput in = plasticInput();
    in.singlecut = singlecut;
    const float t = machiningSeconds(job.data(), 1, in);
    EXPECT_TRUE(std::isfinite(t));
    EXPECT_GT(t, 0.0f);
  }
}

TEST(MachiningTime, MoveTimeOfANullMoveIsTheShortestMove) {
  EXPECT_EQ(moveTime(0.0f, 1.0f, 1.0f), moveTime(0.001f, 1.0f, 1.0f));
  EXPECT_TRUE(std::isfinite(moveTime(0.0f, 1.0f, 1.0f)));
}

}  // namespace
