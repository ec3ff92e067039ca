// Communicate > Compute Cost: the price of the blank by kind, thickness and
// colour, taps, smoothing and machine time, and the two boxes it shows.
#include <gtest/gtest.h>

#include <string>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "costing/material_globals.h"
#include "geometry/convcl.h"
#include "platform/ui.h"
#include "support/fixtures.h"

namespace {

// Each test starts in metric with a 10 by 10 area, so the 100 in the expected prices is that area
// in square centimetres.
class CostEstimate : public ::testing::Test {
 protected:
  void SetUp() override {
    freshMainForm();
    conv.metric = 1;
    conv.imperial = 0;
    f().workareawidth = 10;
    f().workareaheight = 10;
    matkind = 1;
    matthick = 0.3;
    matcolour = 12;
    f().smoothedges = 0;
  }
  // The units and traceoff are globals that outlive the form, so they are put back here, even when
  // an ASSERT leaves a test early.
  void TearDown() override {
    conv.metric = 1;
    conv.imperial = 0;
    traceoff = 0;
  }
  TForm_Quorvik& f() { return *Form_Quorvik; }
  void addRout(CadObject o) { routs[f().tracecnt++] = o; }
  // The price of the current state, as the command computes it.
  double price() {
    // The snapshot is refilled on each call, so a test can change the area or the material between
    // two prices.
    f().costsnapshot = {f().workareawidth, f().workareaheight, matthick, matkind, matcolour};
    return static_cast<double>(f().ComputeCostfunc(routs, f().tracecnt, f().smoothedges));
  }
};

TEST_F(CostEstimate, BlankAloneShowsPriceAndNoMachineTime) {
  ScopedScriptedUi ui;
  f().menuitem("ComputeCost1")->Click();
  ASSERT_EQ(ui->events.size(), 2u);
  EXPECT_EQ(ui->events[0], "box|Total Cost :|0.22$|OK");
  EXPECT_EQ(ui->events[1], "message|Machining Time : 0.00sec");
  EXPECT_EQ(f().machiningtime, 0.0);
  EXPECT_EQ(refocus, 1);
  EXPECT_NEAR(price(), 0.222, 1e-12);

  // The same area in inches costs the same.
  conv.metric = 0;
  conv.imperial = 1;
  // 3.937 in is 9.99998 cm, which puts the price about 9e-7 below 0.222; hence a wider tolerance
  // than in metric.
  f().workareawidth = f().workareaheight = 3.937;
  EXPECT_NEAR(price(), 0.222, 1e-5);
}

TEST_F(CostEstimate, MaterialPriceByKindThicknessAndColour) {
  // The expected values use the form's own rates, so the table checks the formula and not the
  // amounts. Plastic of 0.6 counts double the 0.3 sheet, and kind 2 at 0.30 costs 0.30 / 0.16 =
  // 1.875 times its base rate.
  const double* d = f().materialcosts;
  const struct {
    int32_t kind;
    double thick;
    int32_t colour;
    double expected;
  } cases[] = {
      {1, 0.3, 12, 100 * d[0]},
      {1, 0.6, 4, 100 * d[0] * 2 * d[8]},
      {1, 0.3, 3, 100 * d[0] * d[7]},
      {2, 0.30, -1, 100 * d[1] * 0.30 / 0.16},
      {5, 0.30, -1, 4 * 100 * d[1] * 0.30 / 0.16},
      {3, 1.11, -1, 100 * d[2]},
      {4, 7.0, -1, 0.0},
      {0, 1.0, -1, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    matkind = c.kind;
    matthick = c.thick;
    matcolour = c.colour;
    EXPECT_NEAR(price(), c.expected, 1e-9);
  }
}

TEST_F(CostEstimate, TapsAreChargedByTheGroupOfTheirNumber) {
  matkind = 4;               // no blank
  f().materialcosts[3] = 0;  // no time charge
  // Number 3 comes twice to show that a repeat is charged again; of the other four numbers, two
  // add a charge and two add nothing.
  for (int32_t tap : {3, 3, 15, 0, 19, 9}) {
    CadObject p = makePoint(1000, 1000);
    p.attrnum = tap;
    addRout(p);
  }
  CadObject line = makeLine(0, 0, 1000, 0);
  line.attrnum = 3;  // only points are taps
  addRout(line);
  const double* d = f().materialcosts;
  EXPECT_NEAR(price(), 2 * d[4] + d[5] + d[6], 1e-9);
  EXPECT_GT(f().machiningtime, 0.0);
}

TEST_F(CostEstimate, SmoothingAndMachineTimeCharges) {
  matkind = 4;
  addRout(makeLine(0, 0, 100000, 0));
  f().materialcosts[3] = 0.5;
  const double plain = price();
  const double s = f().machiningtime;
  EXPECT_NEAR(plain, static_cast<float>(s) * 0.5f, 1e-6);
  f().smoothedges = 1;
  f().materialcosts[9] = 2.5;
  EXPECT_NEAR(price() - plain, 2.5 + 0.0025 * s, 1e-9);
  // Smoothing is a flat charge plus 0.0025 per second of machine time. A flat charge of zero drops
  // the timed part too, which brings back the plain price.
  f().materialcosts[9] = 0;
  EXPECT_NEAR(price(), plain, 1e-12);
}

TEST_F(CostEstimate, TheMaterialSetsTheDepthPerPassAndARepeatGivesTheSameTime) {
  matkind = 3;
  // A depth of 2.0 takes three passes at 0.7 but five at 0.4. If the first run still cut at 0.4
  // and took over 0.7 afterwards, the two times would differ.
  f().woodsinglecut = 0.7;
  f().depthofsinglecut = 0.4;
  CadObject deep = makeLine(0, 0, 20000, 0);
  deep.depth = 2.0;
  addRout(deep);
  price();
  const double first = f().machiningtime;
  EXPECT_EQ(f().depthofsinglecut, 0.7);
  price();
  EXPECT_EQ(f().machiningtime, first);
}

TEST_F(CostEstimate, NoTimeMessageWhileTheTraceIsOff) {
  traceoff = 1;
  ScopedScriptedUi ui;
  f().menuitem("ComputeCost1")->Click();
  ASSERT_EQ(ui->events.size(), 1u);
  EXPECT_EQ(ui->events[0], "box|Total Cost :|0.22$|OK");
}

}  // namespace
