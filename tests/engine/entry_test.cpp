// Drawing entry by clicks: lines, arcs, circles, parabolas and points.
#include <gtest/gtest.h>

#include <cmath>

#include "app/globals.h"
#include "display/drawobject.h"
#include "engine_fixture.h"
#include "geometry/convcl.h"

namespace entry_tests {
// Each test arms a mode of the click engine by setting its flags, sends clicks to it, and then
// reads back the global objects store, the pending-point flags, the tip and the message boxes.
// Expected coordinates go through mu, which turns pixels into whole machine units with lround, so
// a stored end can be compared exactly; computed centres and radii get a tolerance of one unit.
// Some tests skip the earlier clicks: they write the pending points or nearestobj by hand and call
// MseDwnClkEventfunc directly. Such state must be complete before the call, because the handler
// continues from it.
int32_t mu(int px) { return static_cast<int32_t>(std::lround(px * conv.pixtomach)); }

TEST(LineEntry, ThreeClicksMakeTwoLinesJoinedAtTheMiddleClick) {
  EngineFixture x;
  x.f.drawline = 1;
  x.click(100, 100);
  EXPECT_EQ(x.f.objnum, 0);
  EXPECT_EQ(x.f.oriset, 1);
  EXPECT_EQ(x.tip(), MessageTable[2] + tippadding);
  x.click(200, 100);
  x.click(200, 100);  // the same pixel again: no zero-length line
  x.click(200, 250);
  ASSERT_EQ(x.f.objnum, 2);
  const CadObject& a = objects[0];
  const CadObject& b = objects[1];
  EXPECT_EQ(a.kind, KindLine);
  EXPECT_EQ(a.x1, mu(100));
  EXPECT_EQ(a.y1, mu(100));
  EXPECT_EQ(a.x2, mu(200));
  // The joint is compared with the first line's stored end, not with mu again, so the two records
  // must share exactly the same point.
  EXPECT_EQ(b.x1, a.x2);
  EXPECT_EQ(b.y1, a.y2);
  EXPECT_EQ(b.x2, mu(200));
  EXPECT_EQ(b.y2, mu(250));
  EXPECT_DOUBLE_EQ(b.depth, x.f.depthofcut);
  EXPECT_EQ(x.user->beeps(), 0);
}

TEST(LineEntry, APointPickForCopyRecordsThePointAndMakesNoLine) {
  EngineFixture x;
  // The copy flags are set together with drawline and oriset, so the click takes the line-entry
  // path but must stop at recording the point.
  x.set({&ModeFlags::copyseg, &ModeFlags::copysegsel, &ModeFlags::drawline, &ModeFlags::oriset});
  x.f.linepointcount = 1;
  x.click(150, 60);
  EXPECT_EQ(x.f.objnum, 0);
  EXPECT_EQ(x.f.clickpointx, mu(150));
  EXPECT_EQ(x.f.clickpointy, mu(60));
  // A negative marking1x means that no mark is shown, as the arc test expects once its arc is
  // finished; here the picked point must stay marked.
  EXPECT_GE(x.f.marking1x, 0.0);
}

TEST(ArcEntry, ThreeClicksBuildTheArcThroughThem) {
  EngineFixture x;
  x.f.drawarc = 1;
  x.click(100, 200);
  x.click(200, 100);
  EXPECT_EQ(x.tip(), MessageTable[4]);
  x.click(300, 200);
  ASSERT_EQ(x.f.objnum, 1);
  const CadObject& a = objects[0];
  EXPECT_EQ(a.kind, KindArc);
  // The three clicks all lie 100 pixels from pixel (200, 200), which gives both the centre and the
  // radius. The unit of tolerance covers the rounding of the clicked points.
  EXPECT_NEAR(a.x3, mu(200), 1);
  EXPECT_NEAR(a.y3, mu(200), 1);
  EXPECT_NEAR(a.radius, 100 * conv.pixtomach, 1);
  EXPECT_EQ(x.f.oriset, 0);
  EXPECT_EQ(x.f.pt2set, 0);
  EXPECT_LT(x.f.marking1x, 0.0);
  EXPECT_EQ(x.tip(), MessageTable[5]);
}

TEST(ArcEntry, CollinearPointsAreRefusedAndNothingIsStored) {
  EngineFixture x;
  x.f.drawarc = 1;
  x.click(100, 100);
  x.click(150, 100);
  // Read after the first two clicks, so the comparison below covers the refused third click alone.
  const int32_t slot = x.f.undoslot;
  x.click(200, 100);
  EXPECT_EQ(x.f.objnum, 0);
  EXPECT_EQ(x.f.undoslot, slot);  // no undo push
  // Both message texts must arrive in one box, not in two.
  ASSERT_EQ(x.user->boxes().size(), 1u);
  EXPECT_NE(x.user->boxes()[0].find(MessageTable[202]), std::string::npos);
  EXPECT_NE(x.user->boxes()[0].find(MessageTable[203]), std::string::npos);
  // arcfailed is a global, so it must be back at 0 after the refusal or it would outlive this arc.
  EXPECT_EQ(arcfailed, 0);
  EXPECT_EQ(x.f.oriset, 0);  // the next click starts a new arc
}

TEST(CircleEntry, CentreThenTheRadiusOfTheRubberBand) {
  EngineFixture x;
  x.f.drawcircle = 1;
  x.click(100, 100);
  EXPECT_EQ(x.tip(), MessageTable[39]);
  x.click(130, 140);  // 50 pixels from the centre
  ASSERT_EQ(x.f.objnum, 1);
  const CadObject& c = objects[0];
  EXPECT_EQ(c.kind, KindArc);
  EXPECT_EQ(c.x3, mu(100));
  EXPECT_EQ(c.y3, mu(100));
  EXPECT_NEAR(c.radius, 50 * conv.pixtomach, 1);
  // A circle is stored as an arc whose start lies at angle 0, to the right of the centre. Angles
  // are in seconds of arc: 360 * 3600 = 1296000.
  EXPECT_EQ(c.x1, c.x3 + c.radius);
  EXPECT_EQ(c.y1, c.y3);
  EXPECT_EQ(c.beginangle, 0);
  EXPECT_EQ(c.endangle, 1296000);
  EXPECT_EQ(x.tip(), MessageTable[40]);
}

TEST(ParabolaEntry, TangentFromALineOfSlopeOne) {
  EngineFixture x;
  x.add(makeLine(-1000, -1000, 1000, 1000));
  x.set({&ModeFlags::drawspline, &ModeFlags::oriset, &ModeFlags::pt2set});
  x.f.tangent2pts = 1;
  x.f.firstpointx = 0, x.f.firstpointy = 0;
  x.f.secondpointx = 14400, x.f.secondpointy = 0;
  x.f.nearestobj = 0;
  x.f.nearestdistance = 300;  // far: the tangent still comes from the nearest line
  x.f.MseDwnClkEventfunc(600, 400);
  ASSERT_EQ(x.f.objnum, 2);
  const CadObject& p = objects[1];
  EXPECT_EQ(p.kind, KindSpline);
  EXPECT_EQ(p.x1, 0);
  EXPECT_EQ(p.y1, 0);
  // The curve leaves (0, 0) with slope 1 and returns to y = 0 at x = 14400, so y = x - x * x /
  // 14400. Halfway, at x = 7200, that is 7200 - 3600 = 3600.
  EXPECT_EQ(p.x3, 7200);
  EXPECT_EQ(p.y3, 3600);
  EXPECT_EQ(p.x2, 14400);
  EXPECT_EQ(p.y2, 0);
  EXPECT_EQ(x.tip(), MessageTable[246]);

  // A horizontal line gives no tangent: the message, nothing built.
  objects[0] = makeLine(-1000, 0, 1000, 0);
  // Both points are marked as given again, so this single call is once more the finishing click.
  x.set({&ModeFlags::oriset, &ModeFlags::pt2set});
  x.f.nearestobj = 0;
  x.f.MseDwnClkEventfunc(600, 400);
  EXPECT_EQ(x.f.objnum, 2);
  ASSERT_EQ(x.user->boxes().size(), 1u);
  EXPECT_NE(x.user->boxes()[0].find(MessageTable[192]), std::string::npos);
  EXPECT_EQ(x.f.oriset, 0);
}

TEST(ParabolaEntry, ThreeFreeClicks) {
  EngineFixture x;
  x.f.drawspline = 1;
  x.click(100, 200);
  x.click(200, 100);
  x.click(300, 200);
  ASSERT_EQ(x.f.objnum, 1);
  const CadObject& p = objects[0];
  EXPECT_EQ(p.kind, KindSpline);
  // Storage order differs from click order: the middle click goes to x3, y3 and the last one to
  // x2, y2.
  EXPECT_EQ(p.x1, mu(100));
  EXPECT_EQ(p.x3, mu(200));
  EXPECT_EQ(p.y3, mu(100));
  EXPECT_EQ(p.x2, mu(300));
  EXPECT_EQ(x.tip(), MessageTable[65]);
}

TEST(PointEntry, EachClickAddsAPointWithTheTapAndKeepOut) {
  EngineFixture x;
  x.f.drawpoint = 1;
  x.f.tapnumber = 5;
  x.f.keepout = 1;
  x.click(40, 50);
  x.click(40, 50);  // two coinciding points
  ASSERT_EQ(x.f.objnum, 2);
  const CadObject& p = objects[1];
  EXPECT_EQ(p.kind, KindPoint);
  EXPECT_EQ(p.x1, mu(40));
  EXPECT_EQ(p.x2, p.x1);
  EXPECT_EQ(p.y2, p.y1);
  EXPECT_EQ(p.attrnum, 5);
  // This depth marks an object as kept out of routing; it replaces the cutting depth while keepout
  // is on.
  EXPECT_DOUBLE_EQ(p.depth, -1000000.0);
  // Snapped to a line far away, only end points: the nearer end.
  x.f.snapon = 1;
  x.f.snapmidpoint = 0;
  x.add(makeLine(0, 0, 100000, 0));
  x.f.nearestobj = 2;
  // Pixel 300 is about 85039 units, so the end at 100000 is some 14961 away and the one at 0 much
  // farther.
  x.f.MseDwnClkEventfunc(300, 10);
  ASSERT_EQ(x.f.objnum, 4);
  EXPECT_EQ(objects[3].x1, 100000);
  EXPECT_EQ(objects[3].y1, 0);
}

TEST(Capacity, AFullStoreRefusesTheClickAndChangesNothing) {
  const struct {
    const char* name;
    ModeFlag mode;
  } cases[] = {{"point", &ModeFlags::drawpoint}, {"line first point", &ModeFlags::drawline},
               {"circle", &ModeFlags::drawcircle}};
  for (const auto& k : cases) {
    EngineFixture x;
    x.f.*k.mode = 1;
    if (k.mode == &ModeFlags::drawcircle) {
      x.click(100, 100);  // the centre needs no room
      x.f.MseMovedfunc(150, 100);
    }
    // Only the count is raised, the records are not filled in. It goes back to 0 at the end of the
    // pass, before the fixture is destroyed.
    x.f.objnum = MAXOBJECTS;
    // Compared with its earlier value because the cases stand at different stages: the circle
    // already has its centre, the other two have no click yet.
    const byte oriset = x.f.oriset;
    x.f.MseDwnClkEventfunc(150, 100);
    EXPECT_EQ(x.f.objnum, MAXOBJECTS) << k.name;
    EXPECT_EQ(x.f.oriset, oriset) << k.name;
    ASSERT_EQ(x.user->boxes().size(), 1u) << k.name;
    EXPECT_NE(x.user->boxes()[0].find(capacityMessage("objects")), std::string::npos) << k.name;
    x.f.objnum = 0;
  }
}

TEST(LineEntry, GridSnapPutsBothEndsOnGridNodes) {
  EngineFixture x;
  x.f.drawline = 1;
  x.f.snapon = 1;
  x.f.snapgrid = 1;
  // The clicks miss their nodes by 2 or 3 pixels, to either side, so unsnapped ends would fail the
  // exact comparisons.
  x.click(103, 98);   // the nearest node is 100, 100 (grid step 0.5 cm = 10 pixels)
  x.click(147, 152);  // and 150, 150
  ASSERT_EQ(x.f.objnum, 1);
  EXPECT_EQ(objects[0].x1, mu(100));
  EXPECT_EQ(objects[0].y1, mu(100));
  EXPECT_EQ(objects[0].x2, mu(150));
  EXPECT_EQ(objects[0].y2, mu(150));
}

TEST(LineEntry, ASnappedNextPointThatChoosesNothingIsIgnored) {
  // Only the tangent is wanted, from a start point inside the circle: no
  // tangent exists, the click stores nothing and does not beep.
  EngineFixture x;
  x.add(makeArc(28346, 28346, 20000, 0, 1296000));
  x.set({&ModeFlags::drawline, &ModeFlags::oriset});
  x.f.linepointcount = 1;
  // The pending line is built in the slot at objnum, here 1, before it is counted. The second
  // click below completes this same record and raises objnum to 2.
  objects[1].x1 = 28346, objects[1].y1 = 28346;  // the pending line starts at the centre
  x.f.snapon = 1;
  x.f.snapcenter = x.f.snapmidpoint = x.f.snapendpoint = 0;
  x.f.snaptangent = 1;
  x.f.nearestobj = 0;
  x.f.MseDwnClkEventfunc(300, 300);
  EXPECT_EQ(x.f.objnum, 1);
  EXPECT_EQ(x.user->beeps(), 0);
  // With the end points enabled the far click snaps to the arc's start.
  x.f.snapendpoint = 1;
  // Set again so that the second call works on the same arc, whatever the first call left there.
  x.f.nearestobj = 0;
  x.f.MseDwnClkEventfunc(300, 300);
  ASSERT_EQ(x.f.objnum, 2);
  EXPECT_EQ(objects[1].x2, objects[0].x1);
  EXPECT_EQ(objects[1].y2, objects[0].y1);
}

}  // namespace entry_tests
