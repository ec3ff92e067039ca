// Intersections: the pair routines, their slots and result codes, the search
// over all objects, and the walks' shortcuts.
#include <cmath>
#include <random>

#include "geometry/geometry_internal.h"
#include "geometry_fixture.h"

namespace {

constexpr int32_t E = EMPTYSLOT;

using IntersectionTest = GeometryTest;

TEST_F(IntersectionTest, LineLine) {
  const struct {
    CadObject a, b;
    bool found;
    int x, y;
  } cases[] = {
      {makeLine(0, 0, 10, 10), makeLine(0, 10, 10, 0), true, 5, 5},
      {makeLine(0, 0, 10, 0), makeLine(5, -5, 5, 5), true, 5, 0},
      {makeLine(10, 10, 0, 0), makeLine(10, 0, 0, 10), true, 5, 5},
      {makeLine(0, 0, 10, 10), makeLine(11, 11, 20, 0), false, 0, 0},  // crossing outside A's box
      {makeLine(0, 0, 10, 10), makeLine(10, 10, 20, 0), true, 10, 10},  // a shared end point
      {makeLine(0, 0, 10, 10), makeLine(0, 1, 10, 11), false, 0, 0},    // parallel
      {makeLine(0, 0, 1000000, 1000000), makeLine(0, 5, 1000000, 1000006), false, 0, 0},  // slopes 1e-6 apart
      {makeLine(0, 0, 10, 10), makeLine(0, 0, 10, 10), false, 0, 0},      // collinear overlap
      {makeLine(5, 5, 5, 5), makeLine(0, 0, 10, 10), false, 0, 0},        // zero length
      {makeLine(0, -5, 0, 5), makeLine(3, -5, 3, 5), false, 0, 0},        // both vertical
      {makeLine(0, 0, 30, 20), makeLine(10, -100, 10, 100), true, 10, 7},  // vertical B: 6.67 rounded
  };
  for (const auto& c : cases) {
    F().intersectionx1 = F().intersectiony1 = -7;
    const double r = compute.FindIntersectionLineLine(c.a, c.b);
    EXPECT_EQ(r, c.found ? 0.0 : 1000000000.0) << c.a.x1 << "," << c.b.x1;
    if (c.found) {
      EXPECT_EQ(F().intersectionx1, c.x);
      EXPECT_EQ(F().intersectiony1, c.y);
    } else {
      EXPECT_EQ(F().intersectionx1, -7);  // no reset of its own
    }
  }
}

TEST_F(IntersectionTest, VerticalLineAndCircleSlotOrder) {
  const CadObject circle = makeArc(0, 0, 100, 0, 1296000);
  const struct {
    CadObject line;
    double rx, ry;
    double result;
    int x1, y1, x2, y2;
  } cases[] = {
      {makeLine(0, -200, 0, 200), 0, 90, 0.0, 0, 100, 0, -100},
      {makeLine(0, -200, 0, 200), 0, -90, 0.0, 0, -100, 0, 100},
      {makeLine(0, -200, 0, 50), 0, 90, 0.0, 0, -100, E, E},  // only (0, -100), moved to slot 1
      {makeLine(0, -200, 0, 50), 0, 2000000, 0.0, E, E, 0, -100},  // too far to move
      {makeLine(0, -50, 0, 50), 0, 0, 1000000000.0, E, E, E, E},
      {makeLine(150, -200, 150, 200), 0, 0, 1000000000.0, E, E, E, E},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(compute.FindIntersectionLineArc(c.line, circle, c.rx, c.ry), c.result);
    EXPECT_EQ(F().intersectionx1, c.x1);
    EXPECT_EQ(F().intersectiony1, c.y1);
    EXPECT_EQ(F().intersectionx2, c.x2);
    EXPECT_EQ(F().intersectiony2, c.y2);
  }
  // The exact values travel with their slots.
  compute.FindIntersectionLineArc(makeLine(0, -200, 0, 200), circle, 0, -90);
  EXPECT_EQ(F().intersectionfy1, -100.0);
  EXPECT_EQ(F().intersectionfy2, 100.0);
}

TEST_F(IntersectionTest, LineArcRangeAndNearMiss) {
  // A quarter arc keeps only the crossing within its range.
  const CadObject quarter = makeArc(0, 0, 100, 0, 324000);
  EXPECT_EQ(compute.FindIntersectionLineArc(makeLine(-200, 50, 200, 50), quarter, 0, 0), 0.0);
  EXPECT_EQ(F().intersectionx1, 87);
  EXPECT_EQ(F().intersectiony1, 50);
  EXPECT_EQ(F().intersectionx2, E);
  // An oblique line just outside the circle (discriminant -656): two points
  // near its closest approach (-71, 71).
  const CadObject circle = makeArc(0, 0, 100, 0, 1296000);
  EXPECT_EQ(compute.FindIntersectionLineArc(makeLine(-1000, -858, 1000, 1142), circle, 0, 0), 0.0);
  EXPECT_NEAR(F().intersectionx1, -71, 8);
  EXPECT_NEAR(F().intersectiony1, 71, 8);
  EXPECT_NEAR(F().intersectionx2, -71, 8);
  // Farther away: nothing.
  EXPECT_EQ(compute.FindIntersectionLineArc(makeLine(-1000, -700, 1000, 1300), circle, 0, 0), 1000000000.0);
}

TEST_F(IntersectionTest, ArcArc) {
  const CadObject a = makeArc(0, 0, 100, 0, 1296000), b = makeArc(150, 0, 100, 0, 1296000);
  EXPECT_EQ(compute.FindIntersectionArcArc(a, b, 75, 60), 0.0);
  EXPECT_EQ(F().intersectionx1, 75);
  EXPECT_EQ(F().intersectiony1, 66);
  EXPECT_EQ(F().intersectionx2, E);
  EXPECT_EQ(compute.FindIntersectionArcArc(a, b, 75, -60), 0.0);
  EXPECT_EQ(F().intersectiony1, -66);
  // Concentric: radii 10 or more apart never meet; closer ones dip below 10
  // straight above or below the centre.
  EXPECT_EQ(compute.FindIntersectionArcArc(a, makeArc(0, 0, 110, 0, 1296000), 0, 0), 1000000000.0);
  EXPECT_EQ(F().intersectionx1, E);
  EXPECT_EQ(compute.FindIntersectionArcArc(a, makeArc(0, 0, 105, 0, 1296000), 0, 200), 0.0);
  EXPECT_NEAR(F().intersectionx1, 0, 1);
  EXPECT_EQ(F().intersectiony1, 105);
  // A reversed arc has no steps.
  EXPECT_EQ(compute.FindIntersectionArcArc(a, makeArc(150, 0, 100, 1000, 0), 75, 60), 1000000000.0);

  // A stored negative radius walks the circle of its magnitude; the steps
  // passed over far from that circle must not skip the crossing.
  const CadObject negative = makeArc(0, 0, -1000, 0, 1296000), other = makeArc(1500, 0, 1000, 0, 1296000);
  for (bool fast : {false, true}) {
    geom::fastpaths = fast;
    EXPECT_EQ(compute.FindIntersectionArcArc(negative, other, 750, 660), 0.0) << fast;
    EXPECT_EQ(F().intersectionx1, 750) << fast;
    EXPECT_EQ(F().intersectiony1, 661) << fast;
  }
}

const CadObject kPar = makeParabola(0.01, 0, -25, -100, 100);  // y = 0.01 x^2 - 25

TEST_F(IntersectionTest, LineParabola) {
  const struct {
    CadObject line, par;
    double rx, ry, result;
    int x1, y1, x2, y2;
  } cases[] = {
      {makeLine(-100, 0, 100, 0), kPar, 40, 5, 0.0, 50, 0, -50, 0},
      {makeLine(100, 0, -100, 0), kPar, -40, 5, 0.0, -50, 0, 50, 0},
      {makeLine(10, -100, 10, 100), kPar, 0, 0, 0.0, 10, -24, 10, -24},  // vertical: one point, both slots
      {makeLine(-100, 0, 100, 0), makeParabola(0.01, 0, -25, 0, 100), 40, 5, 0.0, 50, 0, E, E},
      {makeLine(-100, 0, 100, 0), makeParabola(0.01, 0, -25, -100, 45), 40, 5, 0.0, 50, 0, -50, 0},  // 5 beyond
      {makeLine(-100, 0, 100, 0), makeParabola(0.01, 0, -25, -100, 39), 40, 5, 0.0, -50, 0, E, E},  // 11 beyond
      {makeLine(-100, -30, 100, -30), kPar, 0, 0, 1000000000.0, E, E, E, E},
      {makeLine(-100, -100, 100, 100), kPar, 0, 0, 0.0, -21, -21, E, E},  // the other root is off the segment... 
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.line.x1 << "," << c.line.y1 << " span " << c.par.x1 << ".." << c.par.x2);
    EXPECT_EQ(compute.FindIntersectionLineSpline(c.line, c.par, c.rx, c.ry), c.result);
    EXPECT_EQ(F().intersectionx1, c.x1);
    EXPECT_EQ(F().intersectiony1, c.y1);
    EXPECT_EQ(F().intersectionx2, c.x2);
    EXPECT_EQ(F().intersectiony2, c.y2);
  }
}

TEST_F(IntersectionTest, StraightParabolaIsSolvedAsALine) {
  // Three collinear points make a = 0: one crossing, in both slots.
  const CadObject straight = makeParabola(0, 1, 0, -100, 100);
  EXPECT_EQ(compute.FindIntersectionLineSpline(makeLine(-100, 20, 100, 20), straight, 0, 0), 0.0);
  EXPECT_EQ(F().intersectionx1, 20);
  EXPECT_EQ(F().intersectiony1, 20);
  EXPECT_EQ(F().intersectionx2, 20);
  EXPECT_EQ(compute.FindIntersectionLineSpline(makeLine(-100, 100, 100, -100), straight, 0, 0), 0.0);
  EXPECT_EQ(F().intersectionx1, 0);
  EXPECT_EQ(F().intersectiony1, 0);
  // Parallel to it, or a flat one along a horizontal line: none.
  EXPECT_EQ(compute.FindIntersectionLineSpline(makeLine(-100, -90, 100, 110), straight, 0, 0), 1000000000.0);
  EXPECT_EQ(compute.FindIntersectionLineSpline(makeLine(-100, 5, 100, 5), makeParabola(0, 0, 5, -100, 100), 0, 0),
            1000000000.0);
  const CadObject rotated = makeRotatedParabola(0, 1, 0, -100, 100, 0, 0, 0);
  EXPECT_EQ(compute.FindIntersectionLineRotatedSpline(makeLine(-100, 20, 100, 20), rotated, 0, 0), 0.0);
  EXPECT_EQ(F().intersectionx1, 20);
  EXPECT_EQ(F().intersectionx3, 20);
}

TEST_F(IntersectionTest, RotatedParabolaAtZeroMatchesTheSpline) {
  const CadObject rot = makeRotatedParabola(0.01, 0, -25, -100, 100, 0, 0, 0);
  for (const CadObject& line : {makeLine(-100, 0, 100, 0), makeLine(10, -100, 10, 100), makeLine(-90, -30, 80, 60)}) {
    compute.FindIntersectionLineSpline(line, kPar, 40, 5);
    const int32_t s[4] = {F().intersectionx1, F().intersectiony1, F().intersectionx2, F().intersectiony2};
    compute.FindIntersectionLineRotatedSpline(line, rot, 40, 5);
    EXPECT_EQ(F().intersectionx1, s[0]);
    EXPECT_EQ(F().intersectiony1, s[1]);
    EXPECT_EQ(F().intersectionx2, s[2]);
    EXPECT_EQ(F().intersectiony2, s[3]);
    EXPECT_EQ(F().intersectionx3, s[0]);
    EXPECT_EQ(F().intersectiony4, s[3]);
  }
  // Turned by -90 degrees about (1000, 1000): the local slot keeps the local point.
  const CadObject turned = makeRotatedParabola(0.01, 0, -25, -100, 100, -324000, 1000, 1000);
  EXPECT_EQ(compute.FindIntersectionLineRotatedSpline(makeLine(1000, 800, 1000, 1200), turned, 1000, 1100), 0.0);
  EXPECT_EQ(F().intersectionx1, 1000);
  EXPECT_EQ(F().intersectiony1, 1050);
  EXPECT_EQ(F().intersectionx3, -50);
  EXPECT_EQ(F().intersectiony3, 0);
}

TEST_F(IntersectionTest, ParabolaWalks) {
  const CadObject up = makeParabola(0.01, 0, 0, -100, 100), down = makeParabola(-0.01, 0, 50, -100, 100);
  EXPECT_EQ(compute.FindIntersectionSplineSpline(up, down, 40, 20), 0.0);
  EXPECT_EQ(F().intersectionx1, 50);
  EXPECT_EQ(F().intersectiony1, 25);
  EXPECT_EQ(F().intersectionx2, E);
  EXPECT_EQ(compute.FindIntersectionSplineSpline(up, down, -40, 20), 0.0);
  EXPECT_EQ(F().intersectionx1, -50);
  EXPECT_EQ(compute.FindIntersectionSplineSpline(up, makeParabola(0.01, 0, 50, -100, 100), 0, 0), 1000000000.0);

  // The same pair with one or both in a frame turned by 0 gives the same point.
  const CadObject upr = makeRotatedParabola(0.01, 0, 0, -100, 100, 0, 0, 0);
  const CadObject downr = makeRotatedParabola(-0.01, 0, 50, -100, 100, 0, 0, 0);
  EXPECT_EQ(compute.FindIntersectionRotatedSplineSpline(upr, down, 40, 20), 0.0);
  EXPECT_EQ(F().intersectionx1, 50);
  EXPECT_EQ(F().intersectionx3, 50);
  EXPECT_EQ(compute.FindIntersectionRotatedSplineRotatedSpline(upr, downr, 40, 20), 0.0);
  EXPECT_EQ(F().intersectionx1, 50);
  EXPECT_EQ(F().intersectiony1, 25);

  // An arc meeting a parabola at four points: each found; slot 1 the nearest.
  const CadObject circle = makeArc(0, 0, 10000, 0, 1296000);
  const CadObject cup = makeParabola(0.0005, 0, -13000, -10000, 10000);
  const struct {
    double rx, ry, x, y;
  } refs[] = {{2600, -9700, 2584, -9660}, {-2600, -9700, -2584, -9660}, {6400, 7700, 6428, 7660},
              {-6400, 7700, -6428, 7660}};
  for (const auto& r : refs) {
    EXPECT_EQ(compute.FindIntersectionArcSpline(circle, cup, r.rx, r.ry), 0.0);
    EXPECT_NEAR(F().intersectionx1, r.x, 12);
    EXPECT_NEAR(F().intersectiony1, r.y, 12);
    EXPECT_EQ(F().intersectionx2, E);
  }
  const CadObject cupr = makeRotatedParabola(0.0005, 0, -13000, -10000, 10000, 0, 0, 0);
  EXPECT_EQ(compute.FindIntersectionArcRotatedSpline(circle, cupr, 6400, 7700), 0.0);
  EXPECT_NEAR(F().intersectionx1, 6428, 12);
  EXPECT_EQ(F().intersectionx3, F().intersectionx1);
  // Nothing found: the rotated walk's placeholder is the local (1000000, 1000000).
  EXPECT_EQ(compute.FindIntersectionArcRotatedSpline(makeArc(0, 0, 100, 0, 1296000), cupr, 0, 0), 1000000000.0);
  EXPECT_EQ(F().intersectionx3, 1000000);
}

// Runs a walking routine with every step taken, then with the shortcuts, and
// expects the same result code, slot 1 and (for a rotated parabola) slot 3.
template <class Run>
void expectShortcutsExact(Run run, bool localslot) {
  TForm_Quorvik& f = *Form_Quorvik;
  geom::fastpaths = false;
  const double full = run();
  const int32_t s[4] = {f.intersectionx1, f.intersectiony1, f.intersectionx3, f.intersectiony3};
  geom::fastpaths = true;
  f.intersectionx3 = f.intersectiony3 = 0;
  EXPECT_EQ(run(), full);
  EXPECT_EQ(f.intersectionx1, s[0]);
  EXPECT_EQ(f.intersectiony1, s[1]);
  if (localslot) {
    EXPECT_EQ(f.intersectionx3, s[2]);
    EXPECT_EQ(f.intersectiony3, s[3]);
  }
}

// Where the search and the walks pass over steps or objects, the results
// must be exactly those of the full scans.
TEST_F(IntersectionTest, WalkShortcutsChangeNothing) {
  std::mt19937 rng(777);
  std::uniform_int_distribution<int> pos(-3000, 3000), rad(200, 4000), ang(0, 1296000), sweep(1000, 300000),
      span(500, 6000), sel(0, 4);
  std::uniform_real_distribution<double> coef(-0.002, 0.002);
  auto randomCurve = [&](int which) {
    const int x = pos(rng), y = pos(rng);
    if (which == 0) {
      const int b = ang(rng) - 648000;
      return makeArc(x, y, rad(rng), b, b + sweep(rng));
    }
    CadObject p = makeParabola(coef(rng), coef(rng), pos(rng), x - span(rng), x + span(rng),
                               which == 1 ? KindSpline : KindRotatedSpline);
    if (which == 2) p.radius = ang(rng) - 648000, p.beginangle = pos(rng), p.endangle = pos(rng);
    return p;
  };
  for (int n = 0; n < 60; ++n) {
    const int pair = n % 5;
    CadObject a = randomCurve(pair == 0 || pair == 1 || pair == 2 ? 0 : (pair == 3 ? 1 : 2));
    CadObject b = randomCurve(pair == 0 ? 0 : (pair == 1 ? 1 : (pair == 2 ? 2 : (pair == 3 ? 1 : 2))));
    if (sel(rng) == 0) b = a;  // a curve paired with itself
    const double rx = pos(rng), ry = pos(rng);
    auto run = [&] {
      switch (pair) {
        case 0: return compute.FindIntersectionArcArc(a, b, rx, ry);
        case 1: return compute.FindIntersectionArcSpline(a, b, rx, ry);
        case 2: return compute.FindIntersectionArcRotatedSpline(a, b, rx, ry);
        case 3: return compute.FindIntersectionSplineSpline(a, b, rx, ry);
        default: return compute.FindIntersectionRotatedSplineRotatedSpline(a, b, rx, ry);
      }
    };
    SCOPED_TRACE(testing::Message() << "case " << n << " pair " << pair);
    expectShortcutsExact(run, pair == 2 || pair == 4);
  }
}

// The same for the walk of a Spline against a rotated parabola, and for arcs
// stored with a negative radius against either parabola kind.
TEST_F(IntersectionTest, WalkShortcutsChangeNothingForTheOtherWalks) {
  std::mt19937 rng(4711);
  std::uniform_int_distribution<int> pos(-3000, 3000), rad(-4000, 4000), ang(-1296000, 1296000), span(0, 6000);
  std::uniform_real_distribution<double> coef(-0.0003, 0.0003);
  auto parabola = [&](int32_t kind) {
    const int x = pos(rng);
    CadObject p = makeParabola(coef(rng), coef(rng), pos(rng), x - span(rng), x + span(rng), kind);
    if (kind == KindRotatedSpline) p.radius = ang(rng), p.beginangle = pos(rng), p.endangle = pos(rng);
    return p;
  };
  for (int n = 0; n < 45; ++n) {
    const int pair = n % 3;
    const int b = ang(rng);
    const CadObject arc = makeArc(pos(rng), pos(rng), rad(rng), b, b + 900000);
    const CadObject a = pair == 0 ? parabola(KindRotatedSpline) : arc;
    const CadObject p = parabola(pair == 2 ? KindRotatedSpline : KindSpline);
    const double rx = pos(rng), ry = pos(rng);
    auto run = [&] {
      if (pair == 0) return compute.FindIntersectionRotatedSplineSpline(a, p, rx, ry);
      if (pair == 1) return compute.FindIntersectionArcSpline(a, p, rx, ry);
      return compute.FindIntersectionArcRotatedSpline(a, p, rx, ry);
    };
    SCOPED_TRACE(testing::Message() << "case " << n << " pair " << pair);
    expectShortcutsExact(run, pair != 1);
  }
}

// Two arcs and the point the walk is asked about.
struct ArcPair {
  CadObject a, b;
  double rx, ry;
};

// Two arcs whose circles nearly coincide (the joint of neighbouring offsets
// of a curve written as many arcs) keep a gap near 10 over long stretches:
// passing over steps there must still give the full walk's result.
TEST_F(IntersectionTest, WalkShortcutsChangeNothingForNearlyCoincidentCircles) {
  const int32_t T = 1296000;
  const ArcPair cases[] = {
      // Neighbouring offsets of a 200-arc ellipse: circles crossing at a
      // small angle, whole and in part.
      {makeArc(71798, 56693, 2805, 0, T), makeArc(71755, 56693, 2850, 0, T), 69000, 56693},
      {makeArc(71669, 56678, 2935, 0, T), makeArc(71539, 56635, 3070, 0, T), 68600, 56650},
      {makeArc(0, 0, 3000, 0, T), makeArc(30, 3, 3030, 0, T), -3000, 0},
      // Internally tangent, a few units apart, and one gap of exactly 10.
      {makeArc(0, 0, 2000, 0, T), makeArc(5, 0, 2005, 0, T), -2000, 0},
      {makeArc(0, 0, 2000, 0, T), makeArc(0, 8, 2000, 0, T), 2000, 4},
      {makeArc(0, 0, 2000, 0, T), makeArc(0, 0, 2010, 0, T), 0, 2005},
      // Tiny and huge radii, a stored negative radius, arcs across 0 degrees.
      {makeArc(0, 0, 3, 0, T), makeArc(2, 1, 4, 0, T), 0, 0},
      {makeArc(0, 0, 900000, -200000, 200000), makeArc(40, -7, 900041, -150000, 250000), 900000, 0},
      {makeArc(0, 0, -2500, 0, T), makeArc(12, -9, 2515, -60000, 60000), 2500, 0},
      {makeArc(100, 0, 2500, -90000, 90000), makeArc(120, 5, 2520, 1200000, 1380000), 2600, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.b.x3 << "," << c.b.y3 << " r " << c.b.radius);
    expectShortcutsExact([&] { return compute.FindIntersectionArcArc(c.a, c.b, c.rx, c.ry); }, false);
  }
  // Random pairs: circle B is circle A moved and grown by a few to a few
  // hundred units, so that the circles cross, touch or miss by about 10.
  std::mt19937 rng(96);
  std::uniform_int_distribution<int> pos(-50000, 50000), rad(-6000, 6000), ang(-T, T), sweep(20000, 700000),
      small(-30, 30), wide(-400, 400);
  for (int n = 0; n < 40; ++n) {
    const int32_t r = rad(rng), x = pos(rng), y = pos(rng), b = ang(rng), b2 = b + ang(rng) / 8;
    const bool nearby = n % 2 == 0;
    const int32_t dx = nearby ? small(rng) : wide(rng), dy = nearby ? small(rng) : wide(rng);
    const int32_t dr = (nearby ? small(rng) : wide(rng)) + (std::abs(dx) + std::abs(dy)) / 2;
    const CadObject a = makeArc(x, y, r == 0 ? 1 : r, b, b + sweep(rng));
    const CadObject other = makeArc(x + dx, y + dy, std::abs(r) + dr + 1, b2, b2 + sweep(rng));
    const double rx = x + r, ry = y;
    SCOPED_TRACE(testing::Message() << "case " << n);
    expectShortcutsExact([&] { return compute.FindIntersectionArcArc(a, other, rx, ry); }, false);
  }
}

// Against a whole circle (the joints of offset arcs) the walk passes over
// open runs, gaps near 10 and the sides of circle A by bounds on the gap's
// slope. Radii of hundreds of thousands of units move the walked point by
// units a step, so a step taken differently shows in the rounded crossing.
TEST_F(IntersectionTest, WalkShortcutsChangeNothingAgainstWholeCircles) {
  const int32_t T = 1296000;
  const ArcPair cases[] = {
      // Joints of a 200-arc ellipse's offsets: nearly tangent inside, and
      // crossing at a small angle near a side of circle A.
      {makeArc(56693, 11491, 52675, 0, T), makeArc(56693, 11362, 52805, 0, T), 56129, 64163},
      {makeArc(71669, 56678, 3835, 0, T), makeArc(71755, 56693, 3750, 0, T), 75445, 57343},
      {makeArc(41717, 56722, 3839, 0, T), makeArc(41630, 56693, 3750, 0, T), 37939, 56038},
      // Moved up (one branch keeps a gap of 29 all round) and sideways.
      {makeArc(41688, 56678, 2903, 0, T), makeArc(41688, 56707, 2903, 0, T), 38786, 56700},
      {makeArc(0, 0, 5000, 0, T), makeArc(7, 0, 5000, 0, T), 0, 5000},
      // One centre, radii 10 apart: the gap is 10 at the top and the bottom.
      {makeArc(0, 0, 4000, 0, T), makeArc(0, 0, 4010, 0, T), 0, 4005},
      // Tangent at a side of circle A, inside and outside.
      {makeArc(0, 0, 3000, 0, T), makeArc(-40, 0, 3040, 0, T), 3000, 0},
      {makeArc(0, 0, 3000, 0, T), makeArc(5000, 3, 2000, 0, T), 3000, 0},
      // Huge radii, a stored negative one, and an arc B ending inside a run.
      {makeArc(0, 0, 900000, 0, T), makeArc(13, -21, 900030, 0, T), 900000, 0},
      {makeArc(5000, -3000, -1500000, 0, T), makeArc(5020, -3006, 1500012, 0, T), -1495000, -3000},
      {makeArc(0, 0, 600000, 0, T), makeArc(9, 14, 600011, 300000, 340000), 0, 600000},
      {makeArc(0, 0, 600000, 0, T), makeArc(0, -20, 600020, 108000, 180000), 0, 600000},
      {makeArc(0, 0, -250000, 0, T), makeArc(3, 20, 250020, 777600, 900000), 0, -250000},
      {makeArc(0, 0, 3, 0, T), makeArc(1, 0, 4, -T / 3, T / 3), 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.b.x3 << "," << c.b.y3 << " r " << c.b.radius);
    expectShortcutsExact([&] { return compute.FindIntersectionArcArc(c.a, c.b, c.rx, c.ry); }, false);
  }
  // Random pairs of radii from 3 to 3000000 units: nearly coincident, tangent
  // inside and outside, moved straight up or sideways, or a little further;
  // circle B whole or an arc across angle 0, the reference point anywhere
  // round circle A so that either branch's crossing is chosen.
  std::mt19937 rng(9696);
  std::uniform_real_distribution<double> expo(0.5, 6.5), turn(0, 2 * M_PI);
  std::uniform_int_distribution<int> pos(-60000, 60000), small(-30, 30), kind(0, 5), ang(-T, T), sweep(2000, T);
  for (int n = 0; n < 48; ++n) {
    const int k = kind(rng);
    const int R = static_cast<int>(std::lround(std::pow(10.0, expo(rng))));
    const int x = pos(rng), y = pos(rng);
    const double ph = turn(rng);
    int bx = x + small(rng), by = y + small(rng), br = R + small(rng);
    if (k == 1 || k == 2) {  // tangent inside or outside, within a few units
      const double d = k == 1 ? std::abs(small(rng)) + 1 : 2.0 * R + small(rng);
      bx = static_cast<int>(std::lround(x + d * std::cos(ph))), by = static_cast<int>(std::lround(y + d * std::sin(ph)));
      br = k == 1 ? static_cast<int>(std::lround(R + std::hypot(bx - x, by - y))) + small(rng) / 10 : R + small(rng) / 3;
    } else if (k == 3) {
      bx = x;
    } else if (k == 4) {
      by = y;
    } else if (k == 5) {
      bx = x + 10 * small(rng), by = y + 10 * small(rng), br = R + 10 * small(rng);
    }
    const int b0 = n % 3 == 0 ? ang(rng) : 0, b1 = n % 3 == 0 ? b0 + sweep(rng) : T;
    const CadObject a = makeArc(x, y, n % 5 == 0 ? -R : R, 0, T);
    const CadObject other = makeArc(bx, by, std::max(1, std::abs(br)), b0, b1);
    const double rx = x + R * std::cos(ph + 1), ry = y + R * std::sin(ph + 1);
    SCOPED_TRACE(testing::Message() << "case " << n << " kind " << k << " r " << R);
    expectShortcutsExact([&] { return compute.FindIntersectionArcArc(a, other, rx, ry); }, false);
  }
}

// The joints of offsets of a curve written as many arcs: long stretches
// where the gap stays a little above or below 10, or a run falls slowly
// toward a crossing near a side of circle A, are passed over whole where
// no step of them can change anything. Circle B moved straight up or
// down by about 10 keeps a gap near 10 all round.
TEST_F(IntersectionTest, WalkShortcutsChangeNothingAlongJointsOfManyArcs) {
  const int32_t T = 1296000;
  const ArcPair cases[] = {
      // A gap just above 10 for thousands of steps, then a run toward A's side.
      {makeArc(41630, 56693, 2850, 0, T), makeArc(41717, 56722, 2939, 0, T), 38830, 56167},
      // Tangent inside at a side of circle A: nothing found.
      {makeArc(41587, 56693, 2805, 0, T), makeArc(41630, 56693, 2850, 0, T), 38790, 56438},
      {makeArc(56765, 13334, 49930, 0, T), makeArc(56736, 12686, 50579, 0, T), 59405, 63193},
      {makeArc(56174, 95098, 45846, 0, T), makeArc(56030, 93816, 44559, 0, T), 50721, 49577},
      {makeArc(63878, 67781, 16747, 0, T), makeArc(64426, 66514, 15365, 0, T), 70483, 52395},
      // Moved up by 10 and by 11: gaps of 10 at the sides, near 10 all round.
      {makeArc(0, 0, 30000, 0, T), makeArc(0, 10, 30000, 0, T), 0, 30000},
      {makeArc(0, 0, 30000, 0, T), makeArc(3, -11, 30001, 0, T), 0, -30000},
      // A negative radius each, and an arc B ending inside a run.
      {makeArc(41630, 56693, -2850, 0, T), makeArc(41717, 56722, 2939, 0, T), 38830, 56167},
      {makeArc(41630, 56693, 2850, 0, T), makeArc(41717, 56722, -2939, 0, T), 38830, 56167},
      {makeArc(41630, 56693, 2850, 0, T), makeArc(41717, 56722, 2939, 600000, 730000), 38830, 56167},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.b.x3 << "," << c.b.y3 << " r " << c.b.radius);
    expectShortcutsExact([&] { return compute.FindIntersectionArcArc(c.a, c.b, c.rx, c.ry); }, false);
  }
  // Random pairs: circle B is circle A moved by up to 400 units and grown
  // to touch it inside within a few units, or moved up or down by 7 to 13.
  std::mt19937 rng(1996);
  std::uniform_real_distribution<double> expo(2.0, 6.2), turn(0, 2 * M_PI), unit(0, 1);
  std::uniform_int_distribution<int> pos(-60000, 60000), few(-6, 6), ang(-T, T), sweep(2000, T);
  for (int n = 0; n < 40; ++n) {
    const int R = static_cast<int>(std::lround(std::pow(10.0, expo(rng))));
    const int x = pos(rng), y = pos(rng);
    const double ph = turn(rng);
    int bx = x, by = y + (n % 2 == 0 ? 1 : -1) * (7 + std::abs(few(rng))), br = R + few(rng) / 2;
    if (n % 4 < 2) {
      const double d = 1 + 400 * unit(rng);
      bx = static_cast<int>(std::lround(x + d * std::cos(ph))), by = static_cast<int>(std::lround(y + d * std::sin(ph)));
      br = static_cast<int>(std::lround(R + std::hypot(bx - x, by - y))) + few(rng);
    }
    const int b0 = n % 5 == 0 ? ang(rng) : 0, b1 = n % 5 == 0 ? b0 + sweep(rng) : T;
    const CadObject a = makeArc(x, y, n % 7 == 3 ? -R : R, 0, T);
    const CadObject other = makeArc(bx, by, (n % 9 == 4 ? -1 : 1) * std::max(1, br), b0, b1);
    const double rx = x + R * std::cos(ph + 0.5), ry = y + R * std::sin(ph + 0.5);
    SCOPED_TRACE(testing::Message() << "case " << n << " r " << R);
    expectShortcutsExact([&] { return compute.FindIntersectionArcArc(a, other, rx, ry); }, false);
  }
}

TEST_F(IntersectionTest, SearchOverAllObjects) {
  // One object: nothing, and the slots keep their values.
  store({makeLine(0, 0, 200, 200)});
  F().intersectionx1 = 3, F().intersectionx2 = 4;
  EXPECT_EQ(compute.FindIntersectionConsideringAllObjects(103, 104), 1000000000.0);
  EXPECT_EQ(F().intersectionx1, 3);
  EXPECT_EQ(F().intersectionx2, 4);

  store({makeLine(0, 200, 200, 0), makePoint(110, 104), makeArc(100, 100, 50, 0, 1296000)});
  compute.MinimumDistanceConsideringAllObjects(103, 104, 1);
  const int32_t nearest = F().nearestobj;
  EXPECT_EQ(compute.FindIntersectionConsideringAllObjects(103, 104), 1000000000.0);  // a point is nearest
  EXPECT_EQ(F().nearestobj, nearest);
  EXPECT_EQ(objects[nearest].kind, KindPoint);

  F().nearestobj = 0;
  objects[2].kind = KindEmpty;  // out of the way
  objects[3].kind = KindEmpty;
  EXPECT_EQ(compute.FindIntersectionConsideringAllObjects(103, 104), 5.0);
  EXPECT_EQ(F().intersectionx1, 100);
  EXPECT_EQ(F().intersectiony1, 100);
  EXPECT_EQ(F().intersectionx2, 1000000);
  EXPECT_EQ(F().intersectionobj1, 0);
  EXPECT_EQ(F().intersectionobj2, 1);
  EXPECT_EQ(F().nearestobj, 0);
  EXPECT_EQ(objects[0].kind, KindLine);
}

TEST_F(IntersectionTest, SearchPassesTheLineFirstAndTakesTheNearerCrossing) {
  // A horizontal line through a circle: crossings at x = 60 and x = 140.
  store({makeArc(100, 0, 40, 0, 1296000), makeLine(0, 0, 200, 0)});
  for (int first : {0, 1}) {
    F().nearestobj = first;
    EXPECT_EQ(compute.FindIntersectionConsideringAllObjects(137, 0), 3.0);
    EXPECT_EQ(F().intersectionx1, 140);
    EXPECT_EQ(F().intersectiony1, 0);
    EXPECT_EQ(F().intersectionobj1, first);
    EXPECT_EQ(F().intersectionobj2, 1 - first);
  }
  EXPECT_EQ(compute.FindIntersectionConsideringAllObjects(67, 0), 7.0);
  EXPECT_EQ(F().intersectionx1, 60);
}

// Property: every crossing reported lies on both objects, within the
// rounding of the slots and the walks' capture limit of 10 units.
double distanceToCurve(const CadObject& o, double px, double py) {
  double best = 1e18;
  auto consider = [&](double x, double y) { best = std::min(best, std::hypot(px - x, py - y)); };
  if (o.kind == KindLine) {
    const double dx = o.x2 - o.x1, dy = o.y2 - o.y1;
    const double t = std::clamp(((px - o.x1) * dx + (py - o.y1) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    consider(o.x1 + t * dx, o.y1 + t * dy);
  } else if (o.kind == KindArc) {
    // The range test allows 0.1 degree beyond each end.
    const double b = (o.beginangle - 360.0) / 3600 * M_PI / 180, e = (o.endangle + 360.0) / 3600 * M_PI / 180;
    for (int i = 0; i <= 20000; ++i) {
      const double t = b + (e - b) * i / 20000;
      consider(o.x3 + o.radius * std::cos(t), o.y3 + o.radius * std::sin(t));
    }
  } else {
    const geom::Frame fr = geom::Frame::of(o);
    // Line crossings may lie up to the slack beyond the span.
    for (int i = 0; i <= 20000; ++i) {
      const double x = o.x1 - 10 + (o.x2 - o.x1 + 20.0) * i / 20000;
      double wx, wy;
      fr.toWorld(x, o.coefa * x * x + o.coefb * x + o.coefc, wx, wy);
      if (o.kind == KindSpline) wx = x, wy = o.coefa * x * x + o.coefb * x + o.coefc;
      consider(wx, wy);
    }
  }
  return best;
}

TEST_F(IntersectionTest, CrossingsLieOnBothObjects) {
  std::mt19937 rng(4242);
  std::uniform_int_distribution<int> pos(-2000, 2000), rad(300, 3000), ang(0, 1296000), span(500, 3000), kind(0, 4);
  std::uniform_real_distribution<double> coef(-0.001, 0.001);
  auto randomObject = [&](int k) {
    const int x = pos(rng), y = pos(rng);
    switch (k) {
      case 0: return makeLine(x, y, pos(rng) * 2, pos(rng) * 2);
      case 1: {
        const int b = ang(rng) - 648000;
        return makeArc(x, y, rad(rng), b, b + ang(rng) / 4 + 3600);
      }
      case 2: return makeArc(x, y, rad(rng), 0, 1296000);
      case 3: return makeParabola(coef(rng), coef(rng), pos(rng), x - span(rng), x + span(rng));
      default: {
        CadObject p = makeRotatedParabola(coef(rng), coef(rng), pos(rng), -span(rng), span(rng), ang(rng), pos(rng),
                                          pos(rng));
        return p;
      }
    }
  };
  int found = 0;
  for (int n = 0; n < 120; ++n) {
    const CadObject a = randomObject(kind(rng)), b = randomObject(kind(rng));
    F().objnum = 0;
    store({a, b});
    F().nearestobj = 0;
    const double rx = pos(rng), ry = pos(rng);
    const double r = compute.FindIntersectionConsideringAllObjects(rx, ry);
    if (r >= 1000000000.0) continue;
    ++found;
    const double x = F().intersectionx1, y = F().intersectiony1;
    SCOPED_TRACE(testing::Message() << "case " << n << " kinds " << a.kind << "/" << b.kind << " at " << x << ","
                                    << y);
    EXPECT_NEAR(r, std::hypot(rx - x, ry - y), 1e-9);
    // A line close to tangent counts its closest approach to a circle (the
    // discriminant allowance); leave such near misses aside.
    for (const CadObject* o : {&a, &b}) {
      const CadObject* other = o == &a ? &b : &a;
      if (o->kind == KindLine && other->kind == KindArc) {
        const double dx = o->x2 - o->x1, dy = o->y2 - o->y1;
        const double h = std::fabs((other->x3 - o->x1) * dy - (other->y3 - o->y1) * dx) / std::hypot(dx, dy);
        if (h > other->radius - 50) goto next;
      }
    }
    EXPECT_LT(distanceToCurve(a, x, y), 11.0);
    EXPECT_LT(distanceToCurve(b, x, y), 11.0);
  next:;
  }
  EXPECT_GT(found, 20);
}

}  // namespace
