// The lathe cycles: the element runs of drilling, tapping and threading,
// their refusals, and the click that lays one routed cycle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/numbers.h"
#include "engine/point_resolution.h"
#include "engine_fixture.h"
#include "geometry/convcl.h"
#include "toolpath/cycles.h"
#include "toolpath/pocket_form.h"

namespace {

// One expected element: a point at x (x2 unused) or a line from x to x2,
// with its diameter (0 for the approach diameter) and attribute.
struct El {
  char kind;  // 'P' or 'L'
  int32_t x, x2;
  bool drill;
  int32_t attr;
};

void expectRun(const cycles::CycleRun& run, const std::vector<El>& want, int32_t y, double drill) {
  ASSERT_TRUE(run.error.empty()) << run.error;
  ASSERT_EQ(run.elements.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    const CadObject& o = run.elements[i];
    const El& w = want[i];
    EXPECT_EQ(o.kind, w.kind == 'P' ? KindPoint : KindLine) << i;
    EXPECT_EQ(o.x1, w.x) << i;
    EXPECT_EQ(o.x2, w.kind == 'P' ? w.x : w.x2) << i;
    EXPECT_EQ(o.y1, y) << i;
    EXPECT_EQ(o.y2, y) << i;
    EXPECT_DOUBLE_EQ(o.diameter, w.drill ? drill : cycles::APPROACHDIAMETER) << i;
    EXPECT_DOUBLE_EQ(o.depth, 0.4) << i;
    EXPECT_EQ(o.attrnum, w.attr) << i;
  }
}

cycles::CycleFrame frameAt(int32_t s) {
  cycles::CycleFrame f;
  f.px = 10000, f.py = 5000, f.s = s, f.drilldiameter = 0.25, f.depthofcut = 0.4;
  return f;
}

}  // namespace

TEST(Cycles, DrillingPecksRetractsAndTakesTheFullDepthForAnExactPeck) {
  cycles::DrillParams p;
  p.A = 3000, p.B = 2000, p.C = p.D = p.E = p.F = 1000, p.G = 500, p.H = 200;
  const int32_t X = 10000;  // depths from the contact point, left to right
  expectRun(cycles::drilling(frameAt(+1), p),
            {{'P', X - 2000, 0, false, 0},    {'P', X - 500, 0, false, 0},      {'L', X - 500, X, false, 0},
             {'L', X, X + 1000, true, 0},     {'P', X + 200, 0, false, 0},      {'P', X + 500, 0, false, 0},
             {'L', X + 500, X + 1000, false, 0}, {'L', X + 1000, X + 2000, true, 0}, {'P', X + 200, 0, false, 0},
             {'P', X + 1500, 0, false, 0},    {'L', X + 1500, X + 2000, false, 0}, {'L', X + 2000, X + 3000, true, 0},
             {'P', X + 200, 0, false, 0},     {'P', X - 2000, 0, false, 0}},
            5000, 0.25);
  // Right to left mirrors every depth; a dwell stands before each approach.
  p.W = 10000;
  p.A = 900;  // one peck straight to the full depth
  expectRun(cycles::drilling(frameAt(-1), p),
            {{'P', X + 2000, 0, false, 0}, {'P', X + 500, 0, false, 0}, {'P', X + 500, 0, false, 10000},
             {'L', X + 500, X, false, 0},  {'L', X, X - 900, true, 0},   {'P', X - 200, 0, false, 0},
             {'P', X + 2000, 0, false, 0}},
            5000, 0.25);
}

TEST(Cycles, DepthsThatNeverReachTheBottomAreRefused) {
  cycles::DrillParams p;
  p.A = 3000, p.C = 100, p.D = 100, p.E = 100, p.F = 0;
  const cycles::CycleRun drill = cycles::drilling(frameAt(1), p);
  EXPECT_TRUE(drill.elements.empty());
  EXPECT_NE(drill.error.find("nth peck"), std::string::npos);
  p.C = 3000;  // the first peck reaches the bottom: F plays no part
  EXPECT_TRUE(cycles::drilling(frameAt(1), p).error.empty());

  const cycles::CycleRun thread = cycles::threading(frameAt(1), 4000, 300, 2500, 0, 5000);
  EXPECT_TRUE(thread.elements.empty());
  EXPECT_NE(thread.error.find("depth per pass"), std::string::npos);
  EXPECT_EQ(cycles::threading(frameAt(1), 4000, 300, 0, 0, 5000).elements.size(), 2u);  // K = 0: start points

  // Thread codes: a positive turn count that fits, or a refusal.
  const struct {
    double length, pitch;
    bool ok;
  } codes[] = {{2.54, 2.54, true}, {2.54, -2.54, false}, {0.000001, 1000, false}, {1000000, 0.000001, false}};
  for (const auto& c : codes)
    EXPECT_EQ(cycles::threadCodeProblem(c.length, c.pitch).empty(), c.ok) << c.length << " " << c.pitch;
  EXPECT_EQ(cycles::turnCount(2.54, 2.54), 216000);  // 10 turns
}

TEST(Cycles, TappingAndThreadingCarryTheirThreadCodes) {
  const int32_t X = 10000, T = 216000, code = cycles::THREADBIAS + T;
  expectRun(cycles::tapping(frameAt(+1), 3000, 1000, T),
            {{'P', X - 1000, 0, false, 0}, {'P', X, 0, false, 0}, {'L', X, X + 3000, true, code},
             {'L', X + 3000, X, true, -code}, {'P', X - 1000, 0, false, 0}},
            5000, 0.25);

  const cycles::CycleRun run = cycles::threading(frameAt(-1), 4000, 300, 2500, 1000, T);
  ASSERT_EQ(run.elements.size(), 17u);
  const int32_t levels[3] = {4000, 3000, 2500};
  for (int pass = 0; pass < 3; ++pass) {
    const CadObject* e = &run.elements[1 + 5 * pass];
    const int32_t L = levels[pass];
    // Every pass feeds in from the start position, outside the stock.
    EXPECT_EQ(e[0].kind, KindPoint);
    EXPECT_EQ(e[0].y1, 5300);
    EXPECT_EQ(e[1].y1, 5300);  // infeed
    EXPECT_EQ(e[1].y2, L);
    EXPECT_EQ(e[1].attrnum, 0);
    EXPECT_EQ(e[2].x1, X);  // the thread pass, right to left
    EXPECT_EQ(e[2].x2, X - 4000);
    EXPECT_EQ(e[2].y2, L);
    EXPECT_EQ(e[2].attrnum, code);
    EXPECT_EQ(e[3].y1, L + 300);  // lift
    EXPECT_EQ(e[4].attrnum, -code);  // return
    EXPECT_DOUBLE_EQ(e[4].diameter, cycles::APPROACHDIAMETER);
    EXPECT_EQ(e[4].x2, X);
  }
  EXPECT_EQ(run.elements.front().y1, 5300);
  EXPECT_EQ(run.elements.back().y1, 5300);
}

TEST(CycleClicks, AClickLaysOneRoutedCycleOrRefusesKeepOut) {
  EngineFixture x;
  if (!Form_Pocket) Form_Pocket = new TForm_Pocket();
  TForm_Pocket& w = *Form_Pocket;
  w.PocketOp = 12;
  w.tapdepth = 2.54, w.tapabove = 1.0, w.tappitch = 2.54;
  x.f.offsetauto = 1;
  x.user->answers = {IDNO};
  const int undobefore = x.f.undoslot;
  x.click(300, 200);
  ASSERT_EQ(x.f.objnum, 5);
  ASSERT_EQ(x.f.tracecnt, 5);
  EXPECT_NE(x.f.undoslot, undobefore);
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(routedobj[i], 1);
    EXPECT_EQ(routindex[i], i);
    EXPECT_TRUE(sameRecord(routs[i], objects[i])) << i;
  }
  EXPECT_LT(objects[0].x1, objects[1].x1);  // No: left to right
  EXPECT_EQ(objects[2].attrnum, cycles::THREADBIAS + 216000);
  EXPECT_EQ(objects[2].x2 - objects[2].x1, roundhalf(2.54 * conv.cmtomach));

  // A negative pitch that reached the wizard's member is stopped here.
  w.tappitch = -2.54;
  x.click(300, 200);
  EXPECT_EQ(x.f.objnum, 5);

  x.f.keepout = 1;
  w.PocketOp = 11;
  const int beeps = x.user->beeps();
  x.click(300, 200);
  EXPECT_EQ(x.f.objnum, 5);
  EXPECT_EQ(x.user->beeps() - beeps, 3);
  EXPECT_EQ(x.user->events.back(),
            "message|Before making a drilling cycle,\nyou must un-select 'Keep Out of Routing'.\nGo to the menu "
            "|Option|->|Keep out of Routing|\nthen click to un-select.");
  x.f.keepout = 0;
  w.PocketOp = -1;
}
