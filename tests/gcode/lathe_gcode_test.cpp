// The lathe rout script and its translation into lathe G-code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/objectstore.h"
#include "gcode/lathe_script.h"
#include "gcode/lathe_translator.h"
#include "support/fixtures.h"

namespace {

std::string translate(const std::vector<std::string>& lines, const LatheDialect& d) {
  std::string out;
  translateLatheScript(lines, d, out);
  return out;
}

// The body lines between the spindle start and the trailer.
std::string latheBody(const std::string& all) {
  const size_t from = all.find("G04 P2.0\n");
  const size_t to = all.rfind("G90\n");
  return all.substr(from + 9, to - from - 9);
}

TEST(LatheTranslator, OneRapidAndOneCutInBothAxisAssignments) {
  const std::vector<std::string> script{"0 0 m 0", "5669 0 r 0 0 0"};
  LatheDialect d;
  EXPECT_EQ(translate(script, d),
            "N0 G21\nN10 G18\nN20 G61\nN30 G90\nN40 M03 S600\nN50 G04 P2.0\nN60 G00 X0.000000 Z0.000000\n"
            "N70 G91\nN80 G01 X0.000000 Z9.999486\nN90 G90\nN100 M05\nN110 M02\n");
  d.invertxwithy = 1;
  EXPECT_EQ(translate(script, d),
            "N0 G21\nN10 G18\nN20 G61\nN30 G90\nN40 M03 S600\nN50 G04 P2.0\nN60 G00 X0.000000 Z0.000000\n"
            "N70 G91\nN80 G01 X9.999486 Z0.000000\nN90 G90\nN100 M05\nN110 M02\n");
  // Short words, no numbers, no spindle; an empty script.
  d.linenumbers = false, d.group01style = 1, d.spindlerpm = 0, d.issueg61g64 = 0;
  EXPECT_EQ(translate({}, d), "G21\nG18\nG90\nM2\n");
  // Counter-clockwise: M04 with a positive speed, which LinuxCNC accepts.
  d.spindlerpm = -600;
  EXPECT_EQ(translate({"0 0 m"}, d), "G21\nG18\nG90\nM4 S600\nG4 P2.0\nG0 X0.000000 Z0.000000\nG90\nM5\nM2\n");
}

TEST(LatheTranslator, AttributeCodesGiveDwellsOnRapidsAndSpindleAnglesOnCuts) {
  LatheDialect d;
  d.linenumbers = false;
  struct Case {
    std::string line, expected;
  };
  const std::vector<Case> cases{
      {"0 0 m 2000000", "G00 X0.000000 Z0.000000\nG4 P2.000000\n"},
      {"0 0 m 9999", "G00 X0.000000 Z0.000000\n"},
      {"0 0 m 1000000000", "G00 X0.000000 Z0.000000\n"},
      {"0 0 m 1000020000", "G00 X0.000000 Z0.000000\nG4 P0.020000\n"},
      {"0 5669 r 0 0 1000021600", "G01 X9.999486 Z0.000000 A360.000000\n"},
      {"0 5669 r 0 0 -1000021600", "G01 X9.999486 Z0.000000 A-360.000000\n"},
      {"0 5669 r 0 0 21600", "G01 X9.999486 Z0.000000\n"},
  };
  for (const Case& c : cases) {
    const std::string out = translate({"0 0 m", c.line}, d);
    std::string b = latheBody(out);
    b = b.substr(b.find('\n') + 1);  // after the first rapid
    if (b.rfind("G91\n", 0) == 0) b = b.substr(4);
    EXPECT_EQ(b, c.expected) << c.line;
  }
}

// A parabola across the whole coordinate range: ten thousand cuts at most,
// as on the mill, each a finite move.
TEST(LatheTranslator, ParabolaAcrossTheCoordinateRangeHasBoundedCuts) {
  const std::string g = translate({"0 0 m 0", "-2147483648 0 p 0 5 2147483647 0 0 0"}, LatheDialect());
  const long lines = std::count(g.begin(), g.end(), '\n');
  EXPECT_LE(lines, 10030);
  EXPECT_GE(lines, 9990);
  EXPECT_EQ(g.find("nan"), std::string::npos);
  EXPECT_EQ(g.find("inf"), std::string::npos);
}

TEST(LatheTranslator, ArcsParabolasAndFeeds) {
  LatheDialect d;
  d.linenumbers = false;
  // A half circle of radius 5669 over the top from angle 0 to 180:
  // counter-clockwise in the drawing. With the drawing's x on Z and y on X
  // that is a turn from +Z toward +X, a G03; with the axes swapped a G02.
  EXPECT_EQ(latheBody(translate({"0 0 m", "5669 0 c 5669 0 648000 0 0"}, d)),
            "G00 X0.000000 Z0.000000\nG91\nG03 X0.000000 Z-19.998972 I0.000000 K-9.999486\n");
  d.invertxwithy = 1;
  EXPECT_EQ(latheBody(translate({"0 0 m", "5669 0 c 5669 0 648000 0 0"}, d)),
            "G00 X0.000000 Z0.000000\nG91\nG02 X-19.998972 Z0.000000 I-9.999486 K0.000000\n");
  d.invertxwithy = 0;
  // A parabola from x 0 to 250: samples at 0, 100, 200 and the end.
  const std::string p = latheBody(translate({"0 0 m", "0 0 p 100 100 250 625 0 0"}, d));
  EXPECT_EQ(p.rfind("G00 X0.000000 Z0.000000\nG91\nG64\nG01 X0.000000 Z0.000000\n", 0), 0u) << p;
  size_t g01 = 0;
  for (size_t at = p.find("G01"); at != std::string::npos; at = p.find("G01", at + 1)) ++g01;
  EXPECT_EQ(g01, 4u);
  EXPECT_NE(p.find("G61\n"), std::string::npos);
  // Points with equal x have no parabola through them: finite numbers only.
  const std::string bad = translate({"0 0 m", "0 0 p 0 100 0 625 0 0", "0 0 q 5 5 5 5 5 5 0 0"}, d);
  EXPECT_EQ(bad.find("nan"), std::string::npos);
  EXPECT_EQ(bad.find("inf"), std::string::npos);

  d.issuefeedrate = 1, d.cuttingmoverate = 25.4, d.feedrateonsameline = true;
  EXPECT_NE(translate({"0 0 m", "5669 0 r 0 0 0"}, d).find("G01 X0.000000 Z9.999486 F254\n"), std::string::npos);
  d.metric = false, d.cuttingmoverate = 100;
  EXPECT_NE(translate({"0 0 m", "5669 0 r 0 0 0"}, d).find(" F39.370078\n"), std::string::npos);
  d.feedrateonsameline = false;
  EXPECT_NE(translate({"0 0 m", "5669 0 r 0 0 0"}, d).find("F39.370079\nG01 X0.000000 Z0.393681\n"),
            std::string::npos);
}

TEST(LatheTranslator, AnArcIsWrittenAsTheWholeCircleOnlyWhereItIsOne) {
  // As on the mill: a whole circle keeps its end at its start; an arc
  // whose end rounds onto its start is no move, one too short to bulge at
  // six decimals is its chord.
  LatheDialect d;
  d.linenumbers = false;
  struct Row {
    const char* arc;
    const char* want;
  } rows[] = {
      {"1000 0 c 1000 0 1296000 0 0", "G03 X0.000000 Z0.000000 I0.000000 K-1.763889\n"},
      {"6365 0 c 6365 0 10 0 0", ""},
      {"6365 0 c 6365 0 29 0 0", "G01 X0.001764 Z0.000000\n"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(latheBody(translate({"0 0 m", r.arc}, d)), std::string("G00 X0.000000 Z0.000000\nG91\n") + r.want)
        << r.arc;
}

TEST(LatheTranslator, AnArcWhoseStartIsOffItsCircleGoesRoundACentreHoldingBothEnds) {
  // As on the mill: the arc starts 14 units outside its radius; its centre
  // moves so that both ends lie on one circle about it, in both axis
  // assignments, and it turns the way it did.
  for (const int inverted : {0, 1}) {
    LatheDialect d;
    d.linenumbers = false;
    d.invertxwithy = inverted;
    const std::string b = latheBody(translate({"0 0 m", "5683 0 c 5669 0 162000 0 0"}, d));
    double x, z, i, k;
    char word[4] = {};
    ASSERT_EQ(std::sscanf(b.c_str(), "G00 X%*f Z%*f G91 %3s X%lf Z%lf I%lf K%lf", word, &x, &z, &i, &k), 5) << b;
    EXPECT_STREQ(word, inverted ? "G02" : "G03") << b;
    EXPECT_NEAR(std::hypot(x - i, z - k), std::hypot(i, k), 0.0001) << b;
    EXPECT_NEAR(std::hypot(i, k), 10.0, 0.05) << b;
  }
}

TEST(LatheScript, ElementsPositioningAndAttributeCodes) {
  std::vector<CadObject> r;
  auto cut = [](CadObject o, int attr = 0) {
    o.depth = 0.4, o.attrnum = attr;
    return o;
  };
  r.push_back(cut(makeLine(0, 0, 5669, 0)));
  r.push_back(cut(makeLine(5669, 0, 6000, 0)));        // touches: no positioning
  r.push_back(cut(makeLine(6500, 0, 7000, 0)));        // 500 away: a link
  // Far: a rapid carrying the dwell of the point standing at the start;
  // then the point itself, reached by a rapid of its own.
  r.push_back(cut(makeLine(20000, 0, 21000, 0)));
  r.push_back(cut(makePoint(20000, 0), 2000000));
  CadObject kept = makeLine(0, 0, 1, 1);
  kept.depth = KEEPOUTDEPTH;
  r.push_back(kept);                                   // positioning only
  CadObject notcut = makeLine(21000, 0, 22000, 500);
  notcut.depth = 0;
  r.push_back(notcut);
  r.push_back(cut(makeArc(0, 0, 1000, 0, 1296000)));
  std::vector<int32_t> codes(r.size(), 0);
  codes[0] = 1, codes[1] = 3;
  EXPECT_EQ(writeLatheScript(r.data(), 1, codes.data(), latheHoldDistance(0.15875)), "0 0 m 0\n5669 0 r 1 0 0\n");
  EXPECT_EQ(writeLatheScript(r.data(), static_cast<int32_t>(r.size()), codes.data(), latheHoldDistance(0.15875)),
            "0 0 m 0\n5669 0 r 1 0 0\n331 0 r 3 0 0\n500 0 r 0 0\n500 0 r 0 0 0\n20000 0 m 2000000\n1000 0 r 0 0 0\n"
            "20000 0 m 2000000\n0 0 m 0\n21000 0 m 0\n22000 500 m\n1000 0 m 0\n1000 0 c 1000 0 1296000 0 0\n");
}

}  // namespace

#include "app/form.h"
#include "gcode_support.h"
#include "geometry/convcl.h"
#include "platform/ui.h"

namespace {

TEST(LatheExport, WritesTheScriptAndTheGcodeFromTheRoutList) {
  freshMainForm();
  conv.metric = 1, conv.imperial = 0;
  ScopedScriptedUi ui;
  ASSERT_TRUE(appendObject(routLine(0, 0, 5669, 0, 0.4), true));
  ASSERT_TRUE(appendRout(objects[0], true));
  routedobj[0] = 1, routindex[0] = 0;
  const std::string rs = gcodeScratch("lathe.rs"), nc = gcodeScratch("lathe.nc");
  std::remove(rs.c_str());
  std::remove(nc.c_str());
  ui->files = {rs, nc};
  Form_Quorvik->Export2Click();
  EXPECT_EQ(slurp(rs), "0 0 m 0\n5669 0 r 0 0 0\n");
  EXPECT_EQ(slurp(nc),
            "N0 G21\nN10 G18\nN20 G61\nN30 G90\nN40 M03 S600\nN50 G04 P2.0\nN60 G00 X0.000000 Z0.000000\n"
            "N70 G91\nN80 G01 X0.000000 Z9.999486\nN90 G90\nN100 M05\nN110 M02\n");
  ASSERT_EQ(ui->boxes().size(), 1u);
  EXPECT_NE(ui->boxes()[0].find("Rout your objects before exporting !"), std::string::npos);

  // The G-code dialog cancelled: the script stays, no G-code is written.
  std::remove(nc.c_str());
  ui->files = {rs};
  ui->answers = {IDOK, IDYES};
  Form_Quorvik->Export2Click();
  EXPECT_EQ(slurp(rs), "0 0 m 0\n5669 0 r 0 0 0\n");
  std::FILE* f = std::fopen(nc.c_str(), "rb");
  EXPECT_EQ(f, nullptr);
  if (f) std::fclose(f);
  EXPECT_NE(ui->boxes().back().find("File not saved."), std::string::npos);
}

}  // namespace

#include <sys/stat.h>

#include "display/drawobject.h"
#include "engine/engine_fixture.h"
#include "toolpath/pocket_form.h"

namespace {

// A turned part from the right: a flat, a shoulder, a dome, a taper and a
// flat, roughed and finished by the contour of revolution, then exported.
// scripts/check-gcode runs the golden file through LinuxCNC's interpreter.
TEST(LatheExport, GoldenProfileJob) {
  EngineFixture x;
  if (!Form_Pocket) Form_Pocket = new TForm_Pocket();
  Form_Pocket->PocketOp = 3;
  Form_Pocket->depthroughcontrev = 0.4;
  Form_Pocket->outmatclearcontrev = 0.2;
  Form_Pocket->depthfinishcontrev = 0.05;
  Form_Pocket->numfinishpass = 2;
  x.set({&ModeFlags::offsetauto});
  x.add(makeLine(22677, 2835, 17008, 2835));
  x.add(makeLine(17008, 2835, 17008, 5669));
  x.add(makeArc(14173, 5669, 2835, 0, 648000));
  drawobject.SpineUsing3Points(5669, 4252, 8504, 5102, 11338, 5669, 1, 0);
  x.add(makeLine(5669, 4252, 0, 4252));
  x.click(static_cast<int>(21000 / conv.pixtomach), static_cast<int>(2835 / conv.pixtomach));
  ASSERT_TRUE(x.user->boxes().empty());
  x.f.issuefeedrate = 1, x.f.cuttingmoverate = 50, x.f.rapidmoverate = 200;
  const std::string rs = gcodeScratch("lathe_profile.rs"), nc = gcodeScratch("lathe_profile.nc");
  x.user->files = {rs, nc};
  x.user->answers = {IDOK, IDYES, IDYES};
  x.f.Export2Click();
  const std::string got = slurp(nc), want = slurp("golden/lathe_profile.nc");
  EXPECT_TRUE(got == want) << "differs from golden/lathe_profile.nc; the output is " << nc;
}

}  // namespace
