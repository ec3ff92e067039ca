// The contour of revolution run by one click on a lathe profile.
#include <gtest/gtest.h>

#include <vector>

#include "app/numbers.h"
#include "engine/engine_fixture.h"
#include "geometry/convcl.h"
#include "toolpath/pocket_form.h"

namespace {

struct Revolution {
  EngineFixture x;
  Revolution(double finishdepth, double finishpasses) {
    if (!Form_Pocket) Form_Pocket = new TForm_Pocket();
    Form_Pocket->PocketOp = 3;
    Form_Pocket->depthroughcontrev = 300 / conv.cmtomach;  // 300 units a level
    Form_Pocket->outmatclearcontrev = 0.1;
    Form_Pocket->depthfinishcontrev = finishdepth;
    Form_Pocket->numfinishpass = finishpasses;
    x.set({&ModeFlags::offsetauto});
    // A step down from the right: 1000 units between the lowest and the
    // highest y.
    x.add(makeLine(30000, 10000, 20000, 10000));
    x.add(makeLine(20000, 10000, 20000, 11000));
    x.add(makeLine(20000, 11000, 10000, 11000));
  }
  // The y where each pass begins at the right end of the profile.
  std::vector<int> levels() const {
    std::vector<int> out;
    for (int i = 0; i < x.f.tracecnt; ++i)
      if (routs[i].kind == KindLine && routs[i].x1 == 30000) out.push_back(routs[i].y1);
    return out;
  }
};

TEST(LatheClicks, RoughingLevelsThenFinishingPassesAndTheProfileBackInPlace) {
  struct Case {
    double finishdepth, finishpasses;
    std::vector<int> levels;
    bool leftuncut = false;
  };
  const std::vector<Case> cases{
      {0.0, 0.0, {11000, 10700, 10400, 10100, 10000}},
      // 0.05 cm x 2: lifted by 567, finished at 283, 566 and 567.
      {0.05, 2.0, {11567, 11267, 10967, 10667, 10567, 10284, 10001, 10000}},
      // Fewer than one finishing pass: lifted, then put back without a pass,
      // and the user is told that the allowance stays on the part.
      {0.05, 0.5, {11142, 10842, 10542, 10242, 10142}, true},
  };
  for (const Case& c : cases) {
    Revolution r(c.finishdepth, c.finishpasses);
    const std::vector<CadObject> profile(objects, objects + 3);
    // Click on the lowest line, nearer the right end.
    const int px = static_cast<int>(25000 / conv.pixtomach), py = static_cast<int>(10000 / conv.pixtomach);
    r.x.click(px, py);
    EXPECT_EQ(r.levels(), c.levels) << c.finishdepth << " x " << c.finishpasses;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(sameRecord(objects[i], profile[i])) << i;
    for (int i = 0; i < r.x.f.objnum; ++i) EXPECT_EQ(selectedobj[i], 0) << i;
    if (c.leftuncut) {
      ASSERT_EQ(r.x.user->boxes().size(), 1u);
      EXPECT_NE(r.x.user->boxes()[0].find("The finishing allowance of 0.025 cm is left on the part"),
                std::string::npos)
          << r.x.user->boxes()[0];
    } else {
      EXPECT_TRUE(r.x.user->boxes().empty());
    }
    // Every level and every finishing pass: a point above the stock, one
    // the clearance beyond its end, a feed in to the pass, the pass, and a
    // point above the stock again.
    int points = 0;
    for (int i = 0; i < r.x.f.tracecnt; ++i) {
      points += routs[i].kind == KindPoint;
      if (routs[i].kind == KindLine && routs[i - 1].kind == KindPoint) {
        EXPECT_EQ(routs[i].x1, 30000 + roundhalf(0.1 * conv.cmtomach)) << i;
        EXPECT_EQ(routs[i].x2, 30000) << i;
        EXPECT_EQ(routs[i].y1, routs[i].y2) << i;
      }
    }
    EXPECT_EQ(points, 3 * static_cast<int>(c.levels.size()));
  }
}

TEST(LatheClicks, KeepOutRefusesWithThreeBeepsAndChangesNothing) {
  for (bool mode : {true, false}) {
    Revolution r(0.05, 2.0);
    if (mode) r.x.f.keepout = 1;
    else objects[0].depth = -1000000;
    const std::vector<CadObject> profile(objects, objects + 3);
    r.x.click(static_cast<int>(25000 / conv.pixtomach), static_cast<int>(10000 / conv.pixtomach));
    EXPECT_EQ(r.x.user->beeps(), 3);
    ASSERT_EQ(r.x.user->events.size(), 4u);
    EXPECT_NE(r.x.user->events[3].find(mode ? "you must un-select 'Keep Out of Routing'"
                                            : "You have selected a 'Keep Out of Routing' object."),
              std::string::npos);
    EXPECT_EQ(r.x.f.objnum, 3);
    EXPECT_EQ(r.x.f.tracecnt, 0);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(sameRecord(objects[i], profile[i]));
  }
}

TEST(LatheClicks, AProfileAcrossTheTurningAxisIsRefusedAndChangesNothing) {
  // The middle origin puts the axis across the work area; each profile
  // starts above it and reaches below it, by a step or by an arc whose
  // ends both lie above it.
  for (const bool arc : {false, true}) {
    SCOPED_TRACE(arc ? "arc" : "step");
    Revolution r(0.05, 2.0);
    r.x.f.workspaceorigin = 2;
    r.x.f.objnum = 0;
    const int axis = r.x.f.usertoaxisyfunc(0);
    r.x.add(makeLine(30000, axis + 500, 21000, axis + 500));
    if (arc) {
      r.x.add(makeArc(20000, axis + 500, 1000, 180 * 3600, 360 * 3600));
      r.x.add(makeLine(19000, axis + 500, 10000, axis + 500));
    } else {
      r.x.add(makeLine(21000, axis + 500, 21000, axis - 500));
      r.x.add(makeLine(21000, axis - 500, 10000, axis - 500));
    }
    const std::vector<CadObject> profile(objects, objects + 3);
    r.x.click(static_cast<int>(25000 / conv.pixtomach), static_cast<int>((axis + 500) / conv.pixtomach));
    EXPECT_EQ(r.x.user->beeps(), 3);
    ASSERT_EQ(r.x.user->events.size(), 4u);
    EXPECT_NE(r.x.user->events[3].find("The contour of revolution crosses the turning axis"), std::string::npos)
        << r.x.user->events[3];
    EXPECT_EQ(r.x.f.objnum, 3);
    EXPECT_EQ(r.x.f.tracecnt, 0);
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(sameRecord(objects[i], profile[i]));
      EXPECT_EQ(revolutionobj[i], 0);
    }
  }
}

}  // namespace
