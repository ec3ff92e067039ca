// Point-to-object distances and the nearest-object searches.
#include <cmath>
#include <random>

#include "geometry/geometry_internal.h"
#include "geometry_fixture.h"

namespace {

using DistanceTest = GeometryTest;

// The last argument chooses the unit of the query: 0 means pixels, which are scaled first (10 x
// 283.465 = 2834.65, rounded to 2835), and 1 means MachineUnits.
TEST_F(DistanceTest, PixelQueryIsConvertedFirst) {
  // (10, 10) zoom-1 pixels are (2835, 2835) MachineUnits metric.
  EXPECT_EQ(compute.MinimumDistanceToPoint(makePoint(2835, 2835), 10, 10, 0), 0.0);
  // With flag 1 the numbers are used as given, so an offset of 300 in y gives exactly 300; scaled
  // as pixels, the query would lie hundreds of thousands of units away.
  EXPECT_EQ(compute.MinimumDistanceToPoint(makePoint(2835, 2835), 2835, 2835 + 300, 1), 300.0);
}

TEST_F(DistanceTest, LineCases) {
  const struct {
    CadObject line;
    int qx, qy;
    double dist;
    // lpx, lpy is the nearest point of the segment itself; footx, footy is the perpendicular foot
    // on the endless line through it. They differ once the foot leaves the segment: for the query
    // (-300, -100) the foot is ((-300 - 100) / 2) = -200 in both coordinates, while the nearest
    // point is the end (0, 0).
    int lpx, lpy, footx, footy;
  } cases[] = {
      // The foot at the second end counts as on the segment.
      {makeLine(0, 0, 1000, 1000), 2000, 0, 1414.2136, 1000, 1000, 1000, 1000},
      // The foot beyond the end: the end is nearest, the foot stays.
      {makeLine(0, 0, 1000, 1000), 3000, 1000, 2000.0, 1000, 1000, 2000, 2000},
      {makeLine(1000, 1000, 0, 0), -300, -100, std::hypot(300, 100), 0, 0, -200, -200},
      {makeLine(0, 0, 0, 100), 5, 50, 5.0, 0, 50, 0, 50},
      {makeLine(0, 0, 0, 100), 5, 150, std::hypot(5, 50), 0, 100, 0, 150},
      {makeLine(0, 100, 0, 0), 5, 150, std::hypot(5, 50), 0, 100, 0, 150},
      {makeLine(0, 0, 100, 0), -20, 7, std::hypot(20, 7), 0, 0, -20, 0},
      {makeLine(100, 0, 0, 0), 50, -7, 7.0, 50, 0, 50, 0},
      // A line of zero length is measured as a point.
      {makeLine(40, 40, 40, 40), 40, 1040, 1000.0, 40, 40, 40, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.qx << "," << c.qy);
    // The call leaves both points in form members that the next measurement overwrites, so they
    // are read before the loop goes on.
    EXPECT_NEAR(compute.MinimumDistanceToLine(c.line, c.qx, c.qy, 1), c.dist, 1e-3);
    EXPECT_EQ(F().linepointx, c.lpx);
    EXPECT_EQ(F().linepointy, c.lpy);
    EXPECT_EQ(F().perpendicularfootx, c.footx);
    EXPECT_EQ(F().perpendicularfooty, c.footy);
  }
}

// Angles count 3600 to the degree, so 324000 is 90 degrees. The distance is the smallest of rim,
// end points and centre, but px, py stays on the arc even when the centre wins: in the first case
// the centre is 500 away and the begin point about 1118, yet (1000, 0) is reported.
TEST_F(DistanceTest, ArcCases) {
  const struct {
    CadObject arc;
    int qx, qy;
    double dist;
    int px, py;
  } cases[] = {
      // Outside the range: the begin point is nearer, the centre nearer still.
      {makeArc(0, 0, 1000, 0, 324000), 0, -500, 500.0, 1000, 0},
      // 300 to 330 degrees, query straight above: outside the range.
      {makeArc(0, 0, 1000, 1080000, 1188000), 0, -1000, std::hypot(500, 1000 - 866.0254), 500, -866},
      {makeArc(0, 0, 1000, 0, 1296000), 0, 1500, 500.0, 0, 1000},
      {makeArc(0, 0, 1000, 0, 1296000), 0, 300, 300.0, 0, 1000},  // the centre is nearer than the rim
      {makeArc(0, 0, 1000, -108000, 108000), 2000, 0, 1000.0, 1000, 0},
  };
  for (const auto& c : cases) {
    compute.MinimumDistanceToCircle(c.arc, c.qx, c.qy, 1);
    // The result is taken from the probe record, not from a return value; the record holds the
    // latest measurement.
    EXPECT_NEAR(probe().distance, c.dist, 1e-3);
    EXPECT_EQ(probe().pointx, c.px);
    EXPECT_EQ(probe().pointy, c.py);
  }
  // The quarter arc also yields its end points: 0 degrees gives (1000, 0) and 90 degrees gives (0,
  // 1000), since y is the sine times the radius without a change of sign.
  compute.MinimumDistanceToCircle(makeArc(0, 0, 1000, 0, 324000), 0, -500, 1);
  EXPECT_EQ(probe().beginx, 1000);
  EXPECT_EQ(probe().beginy, 0);
  EXPECT_EQ(probe().endx, 0);
  EXPECT_EQ(probe().endy, 1000);
}

TEST_F(DistanceTest, ParabolaCases) {
  CadObject p = makeParabola(0.01, 0, 0, -100, 100);
  // Left of the first point: the first point, without a search.
  EXPECT_EQ(compute.MinimumDistanceToSpline(p, -200, 100, 1), 100);
  // The first point lies at x = -100, where y = 0.01 x 100 x 100 = 100.
  EXPECT_EQ(F().splinepointx, -100);
  EXPECT_EQ(F().splinepointy, 100);
  EXPECT_EQ(F().splinevertexx, 0);
  EXPECT_EQ(F().splinevertexy, 0);
  // The record stores three points, and the coefficient is worked out again from them, hence a
  // tolerance instead of equality.
  EXPECT_NEAR(F().splinecoefa, 0.01, 1e-12);
  // Below the vertex.
  EXPECT_NEAR(compute.MinimumDistanceToSpline(p, 0, -50, 1), 50, 1);
  EXPECT_EQ(F().splinepointx, 0);
  EXPECT_EQ(F().splinepointy, 0);
  // Three collinear points: the straight line through them, no vertex.
  CadObject straight = makeParabola(0, 1, 0, 0, 100);
  // The line is y = x and the query (0, 100), so the true distance is 100 / sqrt(2) = 70.7, which
  // the tolerance of 1 around 70 admits.
  EXPECT_NEAR(compute.MinimumDistanceToSpline(straight, 0, 100, 1), 70, 1);
  // 1000000000 in both vertex members marks a curve that has no vertex.
  EXPECT_EQ(F().splinevertexx, 1000000000);
  EXPECT_EQ(F().splinevertexy, 1000000000);
  EXPECT_EQ(F().splinecoefa, 0.0);
  // Points sharing an x: measured against y = 0 between x1 and x2.
  CadObject shared = emptyobject;
  shared.kind = KindSpline;
  shared.x1 = 0, shared.y1 = 0, shared.x3 = 0, shared.y3 = 50, shared.x2 = 100, shared.y2 = 100;
  // x1 and x3 are both 0, so no parabola passes through the points. The distance is then the
  // query's own height, 30, because x = 50 lies between 0 and 100.
  EXPECT_NEAR(compute.MinimumDistanceToSpline(shared, 50, 30, 1), 30, 1);
  // Rotated by -90 degrees about (1000, 2000): the local query (0, -50).
  CadObject rot = makeRotatedParabola(0.01, 0, 0, -100, 100, -324000, 1000, 2000);
  // The query is (-50, 0) from the pivot, and turning it back by 90 degrees gives the local (0,
  // -50), which is 50 from the local vertex. Vertex and nearest point are then reported in drawing
  // coordinates, here the pivot itself.
  EXPECT_NEAR(compute.MinimumDistanceToSpline(rot, 950, 2000, 1), 50, 1);
  EXPECT_EQ(F().splinevertexx, 1000);
  EXPECT_EQ(F().splinevertexy, 2000);
  EXPECT_EQ(F().splinepointx, 1000);
  EXPECT_EQ(F().splinepointy, 2000);
}

using SearchTest = GeometryTest;

// A search that finds nothing returns its starting limit of 1000000 and leaves nearestobj alone,
// so a caller must look at the distance before using the index. The nearest-point members, in
// contrast, are reset to 1000000 at the start.
TEST_F(SearchTest, EmptyDrawing) {
  F().nearestobj = 7;
  F().nearestlinepointx = 3;
  EXPECT_EQ(compute.MinimumDistanceConsideringAllObjects(0, 0, 1), 1000000.0);
  EXPECT_EQ(F().nearestobj, 7);
  EXPECT_EQ(F().nearestlinepointx, 1000000);
  EXPECT_EQ(F().nearestsplinevertexy, 1000000);
}

// Object 0 is 5000000 away, beyond the limit of 1000000, so it cannot win. Objects 1 and 2 tie at
// 100, and an equal distance does not replace the earlier find.
TEST_F(SearchTest, TiesGoToTheLowerIndexAndFarObjectsAreNeverFound) {
  store({makeLine(0, 5000000, 10, 5000000), makeLine(0, 100, 1000, 100), makeLine(0, 100, 1000, 100)});
  EXPECT_EQ(compute.MinimumDistanceConsideringAllObjects(500, 0, 1), 100.0);
  EXPECT_EQ(F().nearestobj, 1);
  EXPECT_EQ(F().nearestobjcopy, 1);
  EXPECT_EQ(F().nearestlinepointx, 500);
  F().nearestobj = 9;
  // From here the nearest line is 2000100 away, so the limit comes back and the 9 set above
  // survives.
  EXPECT_EQ(compute.MinimumDistanceConsideringAllObjects(0, -2000000, 1), 1000000.0);
  EXPECT_EQ(F().nearestobj, 9);
}

TEST_F(SearchTest, PointPreferenceDependsOnZoom) {
  // The line is 1000 away, the point 1500: within 600 at zoom 1, not within 300 at zoom 2.
  store({makeLine(0, 0, 10000, 0), makePoint(5000, 2500)});
  // The point is 500 farther than the line, inside the allowance of 600 / zoom, so the point wins
  // and its own distance of 1500 is returned rather than the smaller 1000.
  EXPECT_EQ(compute.MinimumDistanceConsideringAllObjects(5000, 1000, 1), 1500.0);
  EXPECT_EQ(F().nearestobj, 1);
  EXPECT_EQ(F().nearestlinepointx, 5000);  // the point members describe the line that won first
  F().zoomfactor = 2.0;
  // At zoom 2 the allowance shrinks to 300, the excess of 500 is too much, and the line keeps its
  // place.
  EXPECT_EQ(compute.MinimumDistanceConsideringAllObjects(5000, 1000, 1), 1000.0);
  EXPECT_EQ(F().nearestobj, 0);
}

TEST_F(SearchTest, ShiftReturnsTheNextNearest) {
  store({makeLine(0, 0, 1000, 0)});
  F().shiftpressed = 1;
  EXPECT_EQ(compute.MinimumDistanceConsideringAllObjects(500, 10, 1), 10.0);
  EXPECT_EQ(F().nearestobj, 0);  // a single object: the first result stands
  store({makeArc(500, 0, 100, 0, 1296000), makeLine(0, 0, 1000, 0)});
  EXPECT_EQ(compute.MinimumDistanceConsideringAllObjects(200, 10, 1), 10.0);
  EXPECT_EQ(F().nearestobj, 2);  // the overlapping twin
  EXPECT_EQ(compute.MinimumDistanceConsideringAllObjects(500, 120, 1), 120.0);
  EXPECT_EQ(F().nearestobj, 0);  // the arc was nearest; the line is next, the lower index of two
  F().shiftpressed = 0;
  // Without shift the arc itself is the answer: the query is 120 from its centre and 120 - 100 =
  // 20 from the rim, at (500, 100).
  EXPECT_EQ(compute.MinimumDistanceConsideringAllObjects(500, 120, 1), 20.0);
  EXPECT_EQ(F().nearestobj, 1);
  EXPECT_EQ(Form_CircleParameters->arcbest.pointx, 500);
  EXPECT_EQ(Form_CircleParameters->arcbest.pointy, 100);
}

TEST_F(SearchTest, ModeFilters) {
  store({makeLine(0, 0, 1000, 0), makeLine(0, 100, 1000, 100)});
  routedobj[0] = 1;
  F().routprof = 1;
  compute.MinimumDistanceConsideringAllObjects(500, 10, 1);
  EXPECT_EQ(F().nearestobj, 1);
  compute.MinimumDistanceConsideringAllObjectsInclRout(500, 10, 1);
  EXPECT_EQ(F().nearestobj, 0);
  F().routprof = 0;
  selectedobj[0] = 1;
  F().copypreview = 1;
  // While a copy is previewed, selected objects are left out, the reverse of the window search
  // further down.
  compute.MinimumDistanceConsideringAllObjects(500, 10, 1);
  EXPECT_EQ(F().nearestobj, 1);
  F().copypreview = 0;
  compute.MinimumDistanceConsideringAllObjectsInWindow(500, 90, 1);
  EXPECT_EQ(F().nearestobj, 0);  // only selected objects count
  F().routprofsemiauto = 1, F().winchk = 1;
  compute.MinimumDistanceConsideringAllObjects(500, 90, 1);
  EXPECT_EQ(F().nearestobj, 0);
}

// The searches skip objects whose bounding box cannot beat the best so far;
// every member they leave must be exactly what a full scan leaves.
struct SearchSnapshot {
  double best, probe;
  int32_t v[16];
  ArcResult arcs[3];
};

// The search result comes in as an argument, so the search has finished before the members are
// read here.
SearchSnapshot snapshot(double best) {
  TForm_Quorvik& f = *Form_Quorvik;
  SearchSnapshot s{};
  s.best = best;
  s.probe = compute.probedistance;
  // The position in this list is the number that expectSame prints on a mismatch; keep v's size
  // and both loops in step when adding a member.
  const int32_t v[16] = {f.nearestobj,          f.nearestobjcopy,      f.nearestlinepointx,   f.nearestlinepointy,
                         f.nearestsplinepointx, f.nearestsplinepointy, f.nearestsplinevertexx, f.nearestsplinevertexy,
                         f.linepointx,          f.linepointy,          f.perpendicularfootx,  f.perpendicularfooty,
                         f.splinepointx,        f.splinepointy,        f.splinevertexx,       f.splinevertexy};
  std::copy(v, v + 16, s.v);
  s.arcs[0] = Form_CircleParameters->arcprobe;
  s.arcs[1] = Form_CircleParameters->arcbest;
  s.arcs[2] = Form_CircleParameters->arcsecond;
  return s;
}

void expectSame(const SearchSnapshot& a, const SearchSnapshot& b) {
  // Equality is exact, even for doubles: a skipped object must not change the last bit of a
  // result.
  EXPECT_EQ(a.best, b.best);
  EXPECT_EQ(a.probe, b.probe);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(a.v[i], b.v[i]) << "member " << i;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(a.arcs[i].distance, b.arcs[i].distance) << "arc record " << i;
    EXPECT_EQ(a.arcs[i].pointx, b.arcs[i].pointx);
    EXPECT_EQ(a.arcs[i].pointy, b.arcs[i].pointy);
  }
}

CadObject randomObject(std::mt19937& rng) {
  std::uniform_int_distribution<int> pos(0, 300000), len(-20000, 20000), kind(0, 5);
  const int x = pos(rng), y = pos(rng);
  switch (kind(rng)) {
    case 0: return makeLine(x, y, x + len(rng), y + len(rng));
    // The begin angle is 0 to 50 degrees and the end 60 to 110, so the end always follows the
    // begin. The + 1 keeps the radius above zero.
    case 1: return makeArc(x, y, std::abs(len(rng)) + 1, 36000 * (kind(rng)), 36000 * (kind(rng) + 6));
    case 2: return makeArc(x, y, std::abs(len(rng)) + 1, 0, 1296000);
    case 3: return makePoint(x, y);
    case 4: {
      // Subtracting 2.5 from a whole number never gives zero, so the curve opens either way but is
      // never straight.
      CadObject p = makeParabola(0.0001 * (kind(rng) - 2.5), 0, 0, -std::abs(len(rng)) - 1, std::abs(len(rng)) + 1);
      p.y1 += y, p.y2 += y, p.y3 += y, p.x1 += x, p.x2 += x, p.x3 += x;
      return p;
    }
    default:
      return makeRotatedParabola(0.0002, 0, 0, -std::abs(len(rng)) - 1, std::abs(len(rng)) + 1,
                                 kind(rng) < 3 ? -324000 : 54321, x, y);
  }
}

TEST_F(SearchTest, SkippingFarObjectsChangesNothing) {
  std::mt19937 rng(12345);
  for (int i = 0; i < 3000; ++i) store({randomObject(rng)});
  // Some overlapping twins, so that ties occur.
  for (int i = 0; i < 200; ++i) store({objects[i * 7]});
  std::uniform_int_distribution<int> pos(-10000, 310000), sel(0, 9);
  for (int i = 0; i < F().objnum; ++i) selectedobj[i] = sel(rng) == 0;
  for (int q = 0; q < 60; ++q) {
    const int x = pos(rng), y = pos(rng);
    F().shiftpressed = q % 3 == 0;
    F().zoomfactor = q % 2 ? 1.0 : 4.0;
    const uint8_t flag = q % 5 == 0 ? 0 : 1;
    // A pixel is about 283 MachineUnits, so the division keeps pixel queries over the same area as
    // the others.
    const int qx = flag ? x : x / 283, qy = flag ? y : y / 283;
    for (int which = 0; which < 3; ++which) {
      auto run = [&] {
        if (which == 0) return compute.MinimumDistanceConsideringAllObjects(qx, qy, flag);
        if (which == 1) return compute.MinimumDistanceConsideringAllObjectsInWindow(qx, qy, flag);
        return compute.MinimumDistanceConsideringAllObjectsInclRout(qx, qy, flag);
      };
      // Both runs start from the same leftovers of earlier measurements.
      auto startState = [&] {
        TForm_Quorvik& f = F();
        f.nearestobj = 0;
        f.linepointx = f.linepointy = f.perpendicularfootx = f.perpendicularfooty = -1;
        f.splinepointx = f.splinepointy = f.splinevertexx = f.splinevertexy = -1;
        Form_CircleParameters->arcprobe = Form_CircleParameters->arcsecond = ArcResult{};
      };
      // The full scan runs first as the reference, and the same query is then repeated with
      // skipping on.
      geom::fastpaths = false;
      startState();
      const SearchSnapshot full = snapshot(run());
      geom::fastpaths = true;
      startState();
      const SearchSnapshot fast = snapshot(run());
      SCOPED_TRACE(testing::Message() << "query " << q << " search " << which);
      expectSame(full, fast);
    }
  }
  F().shiftpressed = 0;
}

// Records a damaged file or a half-finished edit may leave: negative radii,
// zero-length lines, parabolas stored right to left or with a shared x,
// empty and transient slots; searched under every mode filter and at a
// small zoom (a wide point preference).
CadObject oddObject(std::mt19937& rng) {
  std::uniform_int_distribution<int> pos(0, 60000), small(-50, 50), kind(0, 6), ang(-2000000, 2000000);
  const int x = pos(rng), y = pos(rng);
  switch (kind(rng)) {
    case 0: return makeLine(x, y, x, y);
    case 1: {
      // The radius runs from -2000 to 2000, zero included. The sweep added below can reach 2000000
      // units, more than the full turn of 1296000.
      CadObject a = makeArc(x, y, small(rng) * 40, ang(rng), 0);
      a.endangle = a.beginangle + std::abs(ang(rng));
      return a;
    }
    case 2: {
      CadObject p = makeParabola(0.001, 0, 0, -small(rng) * 20 - 1000, 1000);
      p.x1 += x, p.x2 += x, p.x3 += x, p.y1 += y, p.y2 += y, p.y3 += y;
      // Just the x values change places, so the end points are stored right to left and, unless
      // both ends have the same height, no longer lie on the original curve.
      std::swap(p.x1, p.x2);
      return p;
    }
    case 3: {
      CadObject p = makeParabola(0, 0, 0, x, x + 500);
      p.x3 = p.x1, p.y1 = y, p.y3 = y + small(rng), p.y2 = y;
      return p;
    }
    case 4: return makeRotatedParabola(0.002, 0, 0, -2000, 2000, ang(rng), x, y);
    case 5: {
      CadObject o = makeLine(x, y, x + 900, y + small(rng));
      // The coordinates remain those of a usable line, so the kind alone tells the searches how to
      // treat the slot.
      o.kind = small(rng) > 0 ? KindEmpty : KindTransient;
      return o;
    }
    default: return makePoint(x, y);
  }
}

TEST_F(SearchTest, SkippingIsExactForOddRecordsUnderEveryFilter) {
  std::mt19937 rng(2718);
  for (int i = 0; i < 1500; ++i) store({oddObject(rng)});
  for (int i = 0; i < 100; ++i) store({objects[i * 5]});
  std::uniform_int_distribution<int> pos(-2000, 62000), sel(0, 3);
  for (int q = 0; q < 80; ++q) {
    for (int i = 0; i < F().objnum; ++i) selectedobj[i] = sel(rng) == 0, routedobj[i] = sel(rng) == 0;
    F().routprof = q % 4 == 1;
    // winchk is set in every second semi-automatic query, so that mode is searched both with and
    // without the restriction to selected objects.
    F().routprofsemiauto = q % 4 == 2, F().winchk = q % 8 == 2;
    F().rotatepreview = q % 5 == 3;
    F().shiftpressed = q % 3 == 0;
    // At zoom 0.01 the point preference grows to 600 / 0.01 = 60000, the full width of the field,
    // so a skip test that ignored the allowance would lose points here.
    F().zoomfactor = q % 7 == 0 ? 0.01 : 1.0;
    const int x = pos(rng), y = pos(rng);
    for (int which = 0; which < 3; ++which) {
      auto run = [&] {
        // Both runs start from the same leftovers of earlier measurements.
        TForm_Quorvik& f = F();
        f.nearestobj = 0;
        f.linepointx = f.linepointy = f.perpendicularfootx = f.perpendicularfooty = -1;
        f.splinepointx = f.splinepointy = f.splinevertexx = f.splinevertexy = -1;
        f.splinecoefa = -1.0;
        Form_CircleParameters->arcprobe = Form_CircleParameters->arcsecond = ArcResult{};
        if (which == 0) return compute.MinimumDistanceConsideringAllObjects(x, y, 1);
        if (which == 1) return compute.MinimumDistanceConsideringAllObjectsInWindow(x, y, 1);
        return compute.MinimumDistanceConsideringAllObjectsInclRout(x, y, 1);
      };
      geom::fastpaths = false;
      const SearchSnapshot full = snapshot(run());
      // The coefficient is not part of the snapshot and has to be saved before the second run
      // overwrites it.
      const double fullcoefa = F().splinecoefa;
      geom::fastpaths = true;
      const SearchSnapshot fast = snapshot(run());
      SCOPED_TRACE(testing::Message() << "query " << q << " search " << which);
      expectSame(full, fast);
      EXPECT_EQ(F().splinecoefa, fullcoefa);
    }
  }
  F().shiftpressed = 0, F().routprof = 0, F().routprofsemiauto = 0, F().winchk = 0, F().rotatepreview = 0;
  std::fill_n(routedobj, MAXOBJECTS, 0);
}

}  // namespace
