// The contour of revolution run by one click on a lathe profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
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

// The texts of the plain messages shown.
std::vector<std::string> messages(const ScriptedUi& user) {
  std::vector<std::string> out;
  for (const std::string& e : user.events)
    if (e.rfind("message|", 0) == 0) out.push_back(e.substr(8));
  return out;
}

TEST(LatheClicks, TheWholeChainIsGatheredFromItsMiddleAcrossAGapAndALink) {
  // The step profile stored out of order, clicked on its middle line: to
  // the right a gap of 50 units (within the tolerance of 100) closed by a
  // gap line, to the left a short line drawn across a gap of 60, which
  // joins as it is; a line kept out of routing touches the left end.
  Revolution r(0.0, 0.0);
  r.x.f.objnum = 0;
  r.x.add(makeLine(15000, 11000, 10000, 11000));  // 0: left end
  r.x.add(makeLine(20000, 10000, 20000, 11000));  // 1: the shoulder, clicked
  r.x.add(makeLine(30000, 10000, 20050, 10000));  // 2: right, ends 50 short
  r.x.add(makeLine(20000, 11000, 15060, 11000));  // 3: ends 60 short of line 0
  r.x.add(makeLine(15060, 11000, 15000, 11000));  // 4: the short line across
  CadObject axis = makeLine(10000, 11000, 10000, 14000);
  axis.depth = -1000000;
  r.x.add(axis);  // 5
  r.x.click(static_cast<int>(20000 / conv.pixtomach), static_cast<int>(10500 / conv.pixtomach));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(revolutionobj[i], 1) << i;
  EXPECT_EQ(revolutionobj[5], 0);
  // One gap line, from the shoulder's foot to the right line's end.
  EXPECT_EQ(revolutionobj[6], 1);
  EXPECT_TRUE(sameRecord(objects[6], [&] {
    CadObject g = makeLine(20000, 10000, 20050, 10000);
    g.diameter = r.x.f.drilldiameter, g.depth = r.x.f.depthofcut;
    return g;
  }()));
  EXPECT_EQ(r.x.user->beeps(), 1);
  ASSERT_EQ(messages(r.x.user.get()).size(), 1u);
  EXPECT_NE(messages(r.x.user.get())[0].find("includes\n'Keep Out of Routing' object(s)"), std::string::npos);
  // The passes span the whole profile, and the clearance beyond the end
  // they start from.
  int lo = 1 << 30, hi = -1;
  for (int i = 0; i < r.x.f.tracecnt; ++i) {
    if (routs[i].kind != KindLine) continue;
    lo = std::min({lo, routs[i].x1, routs[i].x2}), hi = std::max({hi, routs[i].x1, routs[i].x2});
  }
  EXPECT_EQ(hi - lo, 20000 + roundhalf(0.1 * conv.cmtomach));
  EXPECT_TRUE(lo == 10000 || hi == 30000) << lo << ".." << hi;
}

TEST(LatheClicks, ABranchOrAClosedLoopIsRefusedWithWhereAndNothingIsMade) {
  struct Case {
    const char* name;
    std::vector<CadObject> extra;  // added to the step profile
    const char* text;
  };
  const CadObject circle = makeArc(25000, 15000, 1000, 0, 1296000);
  const std::vector<Case> cases{
      {"a line off the foot of the shoulder", {makeLine(20000, 10000, 20000, 5000)},
       "The contour of revolution branches at X 3.528 cm, Y 1.764 cm: more than two objects meet there.\nThe "
       "profile of a turned part is one open chain of objects from one end to the other:\nerase or break off the "
       "other objects, then click the profile again."},
      {"a line off the shoulder, 40 units short of its foot", {makeLine(20000, 10040, 20000, 5000)},
       "The contour of revolution branches at X 3.528 cm, Y 1.764 cm"},
      {"the line along the axis closing the outline",
       {makeLine(10000, 11000, 10000, 9000), makeLine(10000, 9000, 30000, 9000), makeLine(30000, 9000, 30000, 10000)},
       "The contour of revolution closes on itself at X 3.528 cm, Y 1.764 cm.\nThe profile of a turned part is one "
       "open chain of objects from one end to the other:\nbreak the loop (leave out any line along the turning "
       "axis), then click the profile again."},
      {"the same, 30 units short of closing",
       {makeLine(10000, 11000, 10000, 9000), makeLine(10000, 9000, 30000, 9000), makeLine(30000, 9000, 30000, 9970)},
       "The contour of revolution closes on itself at"},
      {"a circle clicked", {circle}, "The contour of revolution closes on itself at X 4.586 cm, Y 2.646 cm."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Revolution r(0.05, 2.0);
    for (const CadObject& o : c.extra) r.x.add(o);
    const std::vector<CadObject> before(objects, objects + r.x.f.objnum);
    const bool oncircle = c.extra.size() == 1 && c.extra[0].kind == KindArc;
    if (oncircle) r.x.click(static_cast<int>(25000 / conv.pixtomach), static_cast<int>(16000 / conv.pixtomach));
    else r.x.click(static_cast<int>(25000 / conv.pixtomach), static_cast<int>(10000 / conv.pixtomach));
    EXPECT_EQ(r.x.user->beeps(), 3);
    const std::vector<std::string> shown = messages(r.x.user.get());
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.empty() ? "" : shown[0].substr(0, std::string(c.text).size()), c.text);
    EXPECT_EQ(r.x.f.objnum, static_cast<int>(before.size()));
    EXPECT_EQ(r.x.f.tracecnt, 0);
    for (size_t i = 0; i < before.size(); ++i) {
      EXPECT_TRUE(sameRecord(objects[i], before[i])) << i;
      EXPECT_EQ(revolutionobj[i], 0) << i;
    }
  }
}

}  // namespace
