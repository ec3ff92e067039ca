// The machining-safety jobs, made with the shipped configuration (Y up) the
// way a user makes them and exported byte for byte against golden files:
// a 1/4" hole pocketed with a 1/8" tool, a rounded rectangle pocketed, a
// rectangle with corners of many short lines pocketed from a corner, and
// a collar turned by the contour of revolution. scripts/check-gcode runs
// them through LinuxCNC's interpreter and checks where the tool centre
// goes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/numbers.h"
#include "costing/material_globals.h"
#include "engine/engine_fixture.h"
#include "gcode_support.h"
#include "geometry/convcl.h"
#include "platform/system.h"
#include "toolpath/pocket_form.h"
#include "toolpath/pocket_passes.h"

namespace {

// A main form that has read the shipped config.txt.
struct ShippedJob {
  EngineFixture x;
  ShippedJob() {
    x.f.installfolder = defaultInstallFolder();
    EXPECT_TRUE(x.f.readconfigfunc());
    x.f.metricfunc();
    x.f.depthwarningshown = 1;
    x.f.issuefeedrate = 1, x.f.rapidmoverate = 500, x.f.cuttingmoverate = 100, x.f.downcutrate = 50;
    matkind = 0;  // keep the configured depth per pass
  }
  // A point drawn at user coordinates (x, y) cm, y up.
  std::pair<int, int> at(double xcm, double ycm) {
    return {roundhalf(xcm * conv.cmtomach), x.f.usertoaxisyfunc(roundhalf(ycm * conv.cmtomach))};
  }
  void check(const std::string& name, bool lathe) {
    const std::string rs = gcodeScratch(name + ".rs"), nc = gcodeScratch(name + ".nc");
    x.user->files = {rs, nc};
    x.user->answers = {IDOK, IDYES, IDYES};
    if (lathe) x.f.Export2Click();
    else x.f.Export1Click();
    const std::string got = slurp(nc), want = slurp("golden/" + name + ".nc");
    if (got != want) {
      ::mkdir("/tmp/quorvik-golden", 0755);
      writeAllText("/tmp/quorvik-golden/" + name + ".nc", got);
    }
    EXPECT_TRUE(got == want) << "differs from golden/" << name << ".nc; the output is in /tmp/quorvik-golden";
  }
};

TEST(SafetyGoldenJobs, QuarterInchHolePocket) {
  ShippedJob j;
  const auto [cx, cy] = j.at(5, 5);
  j.x.add(makeArc(cx, cy, 1800, 0, 1296000));
  ASSERT_EQ(circularPocket(0, cx + 1500, cy, false, 0.0).passes, 1);
  j.check("hole_pocket", false);
}

TEST(SafetyGoldenJobs, RoundedRectanglePocket) {
  ShippedJob j;
  // 6 x 4 cm from (2, 2) cm, corners of 0.5 cm, drawn counter-clockwise
  // with y up.
  const auto p = [&](double a, double b) { return j.at(a, b); };
  const auto line = [&](std::pair<int, int> a, std::pair<int, int> b) {
    j.x.add(makeLine(a.first, a.second, b.first, b.second));
  };
  // A quarter circle of 0.5 cm about (a, b) cm, from `begin` degrees as
  // stored (y down, so the user's angles turn the other way).
  const auto corner = [&](double a, double b, int begin) {
    const auto [ccx, ccy] = p(a, b);
    j.x.add(makeArc(ccx, ccy, roundhalf(0.5 * conv.cmtomach), begin * 3600, (begin + 90) * 3600));
  };
  line(p(2.5, 2), p(7.5, 2));
  corner(7.5, 2.5, 0);
  line(p(8, 2.5), p(8, 5.5));
  corner(7.5, 5.5, 270);
  line(p(7.5, 6), p(2.5, 6));
  corner(2.5, 5.5, 180);
  line(p(2, 5.5), p(2, 2.5));
  corner(2.5, 2.5, 90);
  const PocketContour c = selectPocketContour(0);
  const auto [mx, my] = p(5, 2.1);
  const PocketResult r = contourPocket(c, mx, my, 0.0);
  EXPECT_FALSE(r.uncut);
  EXPECT_GT(r.passes, 10);
  j.check("rounded_pocket", false);
}

TEST(SafetyGoldenJobs, FineCornerPocketClickedByACorner) {
  ShippedJob j;
  // 40 x 30 mm from (20, 20) mm, each corner 40 lines of about 0.05 mm on a
  // 1.27 mm radius (less than the 1/8" tool's), drawn counter-clockwise
  // with y up, as an imported drawing has it.
  std::vector<std::pair<int, int>> pts;
  const double PI = 3.14159265358979323846;
  const double corners[4][3] = {{5.873, 2.127, -90}, {5.873, 4.873, 0}, {2.127, 4.873, 90}, {2.127, 2.127, 180}};
  for (const auto& c : corners)
    for (int k = 0; k < 40; ++k) {
      const double a = (c[2] + 90.0 * k / 40) * PI / 180;
      pts.push_back(j.at(c[0] + 0.127 * std::cos(a), c[1] + 0.127 * std::sin(a)));
    }
  for (size_t i = 0; i < pts.size(); ++i) {
    const auto [ax, ay] = pts[i];
    const auto [bx, by] = pts[(i + 1) % pts.size()];
    j.x.add(makeLine(ax, ay, bx, by));
  }
  // Clicked just inside the middle line of the first corner.
  const PocketContour c = selectPocketContour(20);
  const auto [mx, my] = j.at(5.873 + 0.1 * std::cos(-PI / 4), 2.127 + 0.1 * std::sin(-PI / 4));
  const PocketResult r = contourPocket(c, mx, my, 0.0);
  EXPECT_FALSE(r.uncut);
  EXPECT_EQ(r.passes, 9);
  EXPECT_TRUE(j.x.user->boxes().empty());
  j.check("fine_corner_pocket", false);
}

TEST(SafetyGoldenJobs, CollarContourOfRevolution) {
  ShippedJob j;
  if (!Form_Pocket) Form_Pocket = new TForm_Pocket();
  Form_Pocket->loadLatheValues();  // as the wizard opens
  Form_Pocket->PocketOp = 3;
  j.x.set({&ModeFlags::offsetauto});
  const double u = 1 / conv.cmtomach;  // cm per unit
  const std::vector<std::pair<int, int>> pts{j.at(50000 * u, 32000 * u), j.at(40000 * u, 32000 * u),
                                             j.at(40000 * u, 34000 * u), j.at(30000 * u, 34000 * u),
                                             j.at(30000 * u, 30000 * u), j.at(20000 * u, 30000 * u)};
  for (size_t i = 1; i < pts.size(); ++i)
    j.x.add(makeLine(pts[i - 1].first, pts[i - 1].second, pts[i].first, pts[i].second));
  const auto [kx, ky] = j.at(48000 * u, 32000 * u);
  j.x.click(static_cast<int>(kx / conv.pixtomach), static_cast<int>(ky / conv.pixtomach));
  EXPECT_TRUE(j.x.user->boxes().empty());
  j.check("collar_lathe", true);
}

}  // namespace
