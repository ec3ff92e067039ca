// Lathe jobs made with the shipped configuration (right-handed axes,
// origin at the bottom left) the way a user makes them, and exported byte
// for byte against golden files: a dovetail groove turned by the contour of
// revolution with finishing passes, a thread, and a shaft drawn below the
// turning axis with the origin at the top left after a milling export.
// scripts/check-gcode runs them through LinuxCNC's interpreter and checks
// where the tool goes.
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

namespace {

struct ShippedLatheJob {
  EngineFixture x;
  ShippedLatheJob() {
    x.f.installfolder = defaultInstallFolder();
    EXPECT_TRUE(x.f.readconfigfunc());
    x.f.metricfunc();
    x.f.depthwarningshown = 1;
    x.f.issuefeedrate = 1, x.f.rapidmoverate = 500, x.f.cuttingmoverate = 100;
    matkind = 0;
    if (!Form_Pocket) Form_Pocket = new TForm_Pocket();
    Form_Pocket->loadLatheValues();  // as the wizard opens
    x.set({&ModeFlags::offsetauto});
  }
  // A point drawn at user coordinates (x, y) mm, y up.
  std::pair<int, int> at(double xmm, double ymm) {
    return {roundhalf(xmm / 10 * conv.cmtomach), x.f.usertoaxisyfunc(roundhalf(ymm / 10 * conv.cmtomach))};
  }
  void click(std::pair<int, int> p) {
    x.click(static_cast<int>(p.first / conv.pixtomach), static_cast<int>(p.second / conv.pixtomach));
  }
  void check(const std::string& name) {
    const std::string rs = gcodeScratch(name + ".rs"), nc = gcodeScratch(name + ".nc");
    x.user->files = {rs, nc};
    x.user->answers = {IDOK, IDYES, IDYES};
    x.f.Export2Click();
    const std::string got = slurp(nc), want = slurp("golden/" + name + ".nc");
    if (got != want) {
      ::mkdir("/tmp/quorvik-golden", 0755);
      writeAllText("/tmp/quorvik-golden/" + name + ".nc", got);
    }
    EXPECT_TRUE(got == want) << "differs from golden/" << name << ".nc; the output is in /tmp/quorvik-golden";
  }
};

TEST(LatheSafetyGoldenJobs, DovetailGrooveContourOfRevolution) {
  ShippedLatheJob j;
  TForm_Pocket& w = *Form_Pocket;
  w.PocketOp = 3;
  w.depthroughcontrev = 0.4, w.depthfinishcontrev = 0.05, w.numfinishpass = 2, w.outmatclearcontrev = 0.5;
  const std::vector<std::pair<int, int>> pts{j.at(60, 10), j.at(40, 10), j.at(37, 6),
                                             j.at(31, 6),  j.at(34, 10), j.at(10, 10)};
  for (size_t i = 1; i < pts.size(); ++i)
    j.x.add(makeLine(pts[i - 1].first, pts[i - 1].second, pts[i].first, pts[i].second));
  j.click(j.at(58, 10));
  EXPECT_TRUE(j.x.user->boxes().empty());
  j.check("dovetail_lathe");
}

TEST(LatheSafetyGoldenJobs, ThreadWithTheShippedAxes) {
  // Z = 2, I = 0.5, K = 0.1 cm, P = 1.5 mm, clicked on the profile at
  // (15, 24.35) cm, cut from right to left.
  ShippedLatheJob j;
  TForm_Pocket& w = *Form_Pocket;
  w.threadlength = 2.0, w.threadxabove = 0.5, w.threaddepth = 0.1, w.threadpitch = 1.5;
  w.PocketOp = 13;
  const auto a = j.at(100, 243.5), b = j.at(200, 243.5);
  j.x.add(makeLine(a.first, a.second, b.first, b.second));
  j.x.f.snapon = 1;
  j.x.user->answers = {IDYES};
  j.click(j.at(150, 243.5));
  w.PocketOp = -1;
  ASSERT_EQ(j.x.user->boxes().size(), 1u);
  j.check("thread_lathe");
}

TEST(LatheSafetyGoldenJobs, ShaftBelowTheAxisAfterAMillingExport) {
  // Right-handed axes with the origin at the top left: the work area lies
  // below the turning axis, and so does the shaft (60, -6) - (40, -6) -
  // (40, -10) - (10, -10) mm. A milling export with the material "Other"
  // (6 cm a pass) comes first; the wizard then opens with the lathe's own
  // 0.4 cm a roughing pass, 0.4 cm clearance and two 0.05 cm finishing
  // passes. The r 6 mm line is clicked 3.5 mm from its right end.
  ShippedLatheJob j;
  j.x.f.workspaceorigin = 0;
  const std::vector<std::pair<int, int>> pts{j.at(60, -6), j.at(40, -6), j.at(40, -10), j.at(10, -10)};
  for (size_t i = 1; i < pts.size(); ++i)
    j.x.add(makeLine(pts[i - 1].first, pts[i - 1].second, pts[i].first, pts[i].second));
  matkind = 4;
  j.x.user->files = {gcodeScratch("shaft_mill.rs"), gcodeScratch("shaft_mill.nc")};
  j.x.f.Export1Click();
  EXPECT_DOUBLE_EQ(j.x.f.depthofsinglecut, 6.0);
  matkind = 0;
  TForm_Pocket& w = *Form_Pocket;
  w.loadLatheValues();  // as the wizard opens
  EXPECT_DOUBLE_EQ(w.depthroughcontrev, 0.4);
  w.PocketOp = 3;
  j.x.user->events.clear();
  j.click(j.at(56.5, -6));
  EXPECT_TRUE(j.x.user->boxes().empty());
  j.check("shaft_below_lathe");
}

TEST(LatheSafetyGoldenJobs, WaveOfShortLinesClickedInsideItsEnd) {
  // Right-handed axes with the origin at the top left: the wave r = 8 +
  // 1.5 sin(2 pi (60 - x) / 12.5) mm from x = 60 to 10 mm drawn below the
  // turning axis as 250 lines of 0.2 mm, as a DXF import leaves a curve,
  // with the sheet's shipped values. Clicked one pixel (0.5 mm) inside its
  // x = 60 end, where the pick is its third line.
  ShippedLatheJob j;
  j.x.f.workspaceorigin = 0;
  const auto r = [](double x) { return 8 + 1.5 * std::sin(2 * 3.14159265358979323846 * (60 - x) / 12.5); };
  for (int k = 0; k < 250; ++k) {
    const double x0 = 60 - 0.2 * k, x1 = x0 - 0.2;
    const auto a = j.at(x0, -r(x0)), b = j.at(x1, -r(x1));
    j.x.add(makeLine(a.first, a.second, b.first, b.second));
  }
  TForm_Pocket& w = *Form_Pocket;
  w.depthroughcontrev = 0.4, w.depthfinishcontrev = 0.05, w.numfinishpass = 2, w.outmatclearcontrev = 0.4;
  w.PocketOp = 3;
  const auto end = j.at(60, -r(59.5));
  j.x.click(static_cast<int>(std::lround(end.first / conv.pixtomach)) - 1,
            static_cast<int>(std::lround(end.second / conv.pixtomach)));
  EXPECT_EQ(j.x.f.revolutionpickobj, 2);
  EXPECT_TRUE(j.x.user->events.empty()) << j.x.user->events.front();
  j.check("wave_lathe");
}

}  // namespace
