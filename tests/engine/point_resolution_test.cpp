// Where a click lands: pixel to MachineUnit through scroll, zoom and origin,
// and the choice among snap candidates.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/click.h"
#include "engine/point_resolution.h"
#include "engine_fixture.h"
#include "geometry/convcl.h"

using namespace engine;

TEST(PointResolution, PixelToMachineUnitThroughTheView) {
  // Metric: one zoom-1 pixel is 0.05 cm = 283.4645669 MachineUnit.
  const struct {
    int32_t px, scroll;
    double zoom, origin;
    int32_t machine;
  } cases[] = {
      {100, 0, 1.0, 0.0, 28346},          // 28346.46 rounds down
      {90, 10, 2.0, 5.0, 15591},          // (90 + 10) / 2 + 5 = 55 pixels
      {1, 0, 2.0, 0.0, 142},              // half a pixel: 141.73
      {-3, 0, 1.0, 0.0, -850},            // -850.39, rounded away from zero only at .5
      {1000, 2000000000, 16384.0, 0.0, 34602626},  // no int overflow in pixel + scroll
  };
  EngineFixture x;
  for (const auto& k : cases) {
    x.f.scrollx = k.scroll;
    x.f.zoomfactor = k.zoom;
    x.f.originx = k.origin;
    EXPECT_EQ(viewToMachine(clickView(x.f, k.px, 0)).x, k.machine) << k.px << " " << k.scroll << " " << k.zoom;
  }
  // The way back saturates instead of wrapping.
  x.f.scrollx = 0;
  x.f.zoomfactor = 16384.0;
  x.f.originx = 0;
  EXPECT_EQ(machineToScreen(x.f, {2000000000, 0}).x, 1000000000);
  EXPECT_EQ(machineToScreen(x.f, {-2000000000, 0}).x, -1000000000);
}

TEST(PointResolution, FirstCandidateWinsWithoutADistanceLaterOnesMustBeStrictlyNearer) {
  SnapCandidate c[3];
  c[0] = {true, true, 5000000.0, {1, 1}};  // farther than the start value, taken all the same
  c[1] = {true, true, 5000000.0, {2, 2}};  // a tie keeps the earlier
  c[2] = {false, true, 1.0, {3, 3}};       // nearest, but its option is off
  SnapResult r = chooseSnap(c, 3);
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.point, (MachinePoint{1, 1}));
  c[0].flag = false;  // later candidates must beat 1000000
  r = chooseSnap(c, 3);
  EXPECT_EQ(r.code, 0);
  c[2] = {true, false, 0.0, {4, 4}};  // a tangent that cannot exist is never offered
  EXPECT_EQ(chooseSnap(c, 3).code, 0);
}

TEST(PointResolution, LineSnapMidpointRoundsHalfAwayFromZero) {
  const struct {
    CadObject line;
    MachinePoint mid;
  } cases[] = {{makeLine(1, 0, 2, 0), {2, 0}}, {makeLine(-1, 0, -2, 0), {-2, 0}}, {makeLine(0, 3, 0, 6), {0, 5}}};
  for (const auto& k : cases) {
    EngineFixture x;
    x.f.snapon = 1;
    x.f.snapendpoint = 0;
    x.f.snapmidpoint = 1;
    x.add(k.line);
    x.f.nearestobj = 0;
    ClickContext c;
    c.x = 700;  // far away: the midpoint is taken while it is nearer than 1000000
    c.y = 0;
    const SnapResult r = objectSnap(x.f, c);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.point, k.mid);
  }
}

TEST(PointResolution, EndPointsOfAFarLineTheNearerWins) {
  EngineFixture x;
  x.f.snapon = 1;
  x.f.snapmidpoint = 0;
  x.f.snapcenter = 0;
  x.f.snapendpoint = 1;
  x.add(makeLine(0, 0, 200000, 0));
  x.f.nearestobj = 0;
  ClickContext c;
  c.x = 600;  // 170079 MachineUnit: nearer to the second end
  c.y = 300;
  SnapResult r = objectSnap(x.f, c);
  EXPECT_EQ(r.code, 3);
  EXPECT_EQ(r.point, (MachinePoint{200000, 0}));
  // Only the intersection enabled, with nothing to intersect: code 0.
  x.f.snapendpoint = 0;
  x.f.snapintersection = 1;
  EXPECT_EQ(objectSnap(x.f, c).code, 0);
}

TEST(PointResolution, ArcTangentIsNotOfferedFromInsideOrLevelWithTheCentre) {
  const CadObject arc = makeArc(0, 0, 1000, 0, 1296000);
  EXPECT_FALSE(arcTangentPoint(arc, 100, 100, 0, 0).offered);    // inside the circle
  EXPECT_FALSE(arcTangentPoint(arc, 5000, 0, 0, 0).offered);     // level with the centre
  const TangentPoint t = arcTangentPoint(arc, 3000, 2000, 3000, 2000);
  ASSERT_TRUE(t.offered);
  // The tangent point lies on the circle and its radius is square to the line from S.
  EXPECT_NEAR(std::hypot(t.x, t.y), 1000.0, 0.01);
  EXPECT_NEAR(t.x * (3000 - t.x) + t.y * (2000 - t.y), 0.0, 1.0);
}
