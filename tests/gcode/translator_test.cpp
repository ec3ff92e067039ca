// The milling translator: exact output for the worked examples, the word
// forms of the dialect settings, arcs, parabolas, the fourth axis, and the
// cases where the output must stay safe to run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "gcode/line_text.h"
#include "gcode/milltranslator.h"
#include "gcode_support.h"

namespace {
std::string run(const std::string& script, const MillDialect& d) {
  std::string out;
  translateMillScript(splitLines(script), d, out);
  return out;
}

// Without line numbers and framing, so a test sees only its own words.
MillDialect bare() {
  MillDialect d;
  d.linenumbers = false;
  d.issueg61g64 = 0;
  d.spindlerpm = 0;
  return d;
}

long lineCount(const std::string& s) { return std::count(s.begin(), s.end(), '\n'); }

// The lines between the approach's "G91" and the closing "G90".
std::string body(const std::string& gcode) {
  size_t a = gcode.find("G91\n");
  size_t b = gcode.rfind("G90\n");
  if (a == std::string::npos || b == std::string::npos || b < a) return "?";
  return gcode.substr(a + 4, b - a - 4);
}
}  // namespace

TEST(MillTranslator, EmptyScriptIsFiveLines) {
  EXPECT_EQ(run("", MillDialect{}), "N0 G21\nN10 G61\nN20 G90\nN30 G00 Z0.0\nN40 M02\n");
  MillDialect inch;
  inch.metric = false;
  inch.linenumbers = false;
  inch.group01style = 1;
  EXPECT_EQ(run("", inch), "G20\nG61\nG90\nG0 Z0.0\nM2\n");
}

TEST(MillTranslator, OneLineCutInMillKind) {
  // The Z origin at the clearance height: the rapid stays there and the
  // plunge feeds through the clearance into the material.
  MillDialect d;
  d.clearancetomaterial = 0.5;
  EXPECT_EQ(run("0 0 m\n5669 0 r 0 2268 0\n", d),
            "N0 G21\nN10 G61\nN20 G90\nN30 G00 Z0.0\nN40 M03 S600\nN50 G04 P2.0\nN60 G00 X0.000000 Y0.000000\n"
            "N70 G00 Z0.000000\nN80 G91\nN90 G01 Z-9.000500\nN100 G01 X9.999486 Y0.000000\n"
            "N110 G90\nN120 G00 Z0.0\nN130 M05\nN140 M02\n");
}

TEST(MillTranslator, RapidsStayTheClearanceAboveWhatIsCutWithZZeroedOnTheStock) {
  // The Z origin on the top of the stock, 0.5 cm clearance: every rapid at
  // Z5 (0.19685 in); down to 5 mm over the floor of a pass already cut,
  // then a feed through the clearance to the new depth.
  MillDialect d = bare();
  d.toolzorigin = 1;
  d.clearancetomaterial = 0.5;
  const std::string script = "0 0 m\n5669 0 r 0 2268 0\n0 0 m\n5669 0 r 0 4536 2268\n";
  EXPECT_EQ(run(script, d),
            "G21\nG90\nG00 Z5.000000\nG00 X0.000000 Y0.000000\nG00 Z5.000000\nG91\nG01 Z-9.000500\n"
            "G01 X9.999486 Y0.000000\nG90\nG00 Z5.000000\nG00 X0.000000 Y0.000000\nG00 Z0.999500\nG91\n"
            "G01 Z-9.000500\nG01 X9.999486 Y0.000000\nG90\nG00 Z5.000000\nM02\n");
  d.metric = false;
  EXPECT_EQ(run(script, d),
            "G20\nG90\nG00 Z0.196850\nG00 X0.000000 Y0.000000\nG00 Z0.196850\nG91\nG01 Z-0.354350\n"
            "G01 X0.393681 Y0.000000\nG90\nG00 Z0.196850\nG00 X0.000000 Y0.000000\nG00 Z0.039350\nG91\n"
            "G01 Z-0.354350\nG01 X0.393681 Y0.000000\nG90\nG00 Z0.196850\nM02\n");
}

TEST(MillTranslator, LaserPointAndTorchLine) {
  MillDialect laser;
  laser.lasermode = true;
  laser.spindlerpm = 1000;
  laser.torchondwell = 500;
  laser.torchoffdwell = 200;
  laser.clearancetomaterial = 0.5;
  EXPECT_EQ(run("0 0 m\n0 t\n0 0 r 0 2268 0\n", laser),
            "N0 G21\nN10 G61\nN20 G90\nN30 G00 Z0.0\nN40 G00 X0.000000 Y0.000000\nN50 G00 Z-5.000000\nN60 G91\n"
            "N70 G01 Z-4.000500\nN80 M03 S1000\nN90 G04 P0.500\nN100 G04 P0.200\nN110 M05\nN120 G90\n"
            "N130 G00 Z0.0\nN140 M02\n");
  MillDialect torch = laser;
  torch.lasermode = false;
  torch.torchmode = true;
  // The torch dwells are milliseconds too: written as seconds.
  EXPECT_EQ(run("0 0 m\n5669 0 r 0 2268 0\n", torch),
            "N0 G21\nN10 G61\nN20 G90\nN30 G00 X0.000000 Y0.000000\nN40 G91\nN50 M03\nN60 G04 P0.500\n"
            "N70 G01 X9.999486 Y0.000000\nN80 M05\nN90 G04 P0.200\nN100 M02\n");
}

TEST(MillTranslator, DwellIsWrittenInSecondsFromMilliseconds) {
  struct Row {
    int ms;
    const char* text;
  } rows[] = {{50, "0.050"}, {500, "0.500"}, {999, "0.999"}, {1500, "1.500"}, {0, "0.000"}, {-3, "0.000"},
              {1000000, "1000.000"}};
  for (const Row& r : rows) EXPECT_EQ(dwellSeconds(r.ms), r.text) << r.ms;
}

TEST(MillTranslator, SpindleDirectionIsTheWordAndTheSpeedStaysPositive) {
  MillDialect d = bare();
  d.spindlerpm = -600;
  const std::string g = run("0 0 m\n", d);
  EXPECT_NE(g.find("M04 S600\nG04 P2.0\n"), std::string::npos) << g;
  EXPECT_EQ(g.find("S-"), std::string::npos);
  EXPECT_NE(g.find("M05\nM02\n"), std::string::npos);
  d.spindlerpm = 0;
  EXPECT_EQ(run("0 0 m\n", d), "G21\nG90\nG00 Z0.0\nG00 X0.000000 Y0.000000\nG90\nG00 Z0.0\nM02\n");
  // A laser on a reversed setting: M04 with the positive power.
  MillDialect laser = bare();
  laser.lasermode = true;
  laser.spindlerpm = -1000;
  EXPECT_NE(run("0 0 m\n9 t\n0 0 r 0 10 0\n", laser).find("M04 S500\n"), std::string::npos);
  // Levels beyond the 0..18 steps never ask for more than full power.
  laser.spindlerpm = 1000;
  EXPECT_NE(run("0 0 m\n-5 t\n0 0 r 0 10 0\n", laser).find("M03 S1000\n"), std::string::npos);
  EXPECT_NE(run("0 0 m\n40 t\n0 0 r 0 10 0\n", laser).find("M03 S0\n"), std::string::npos);
}

TEST(MillTranslator, FeedWords) {
  struct Row {
    bool metric, sameline;
    double rate;
    const char* want;
  } rows[] = {
      {true, true, 100, " F1000"},        {false, true, 100, " F39.370078"},
      {false, false, 100, "F39.370079\n"}, {true, true, 300, " F3000"},
      {true, false, 100, "F1000.000000\n"},
  };
  for (const Row& r : rows) {
    MillDialect d = bare();
    d.metric = r.metric;
    d.issuefeedrate = 1;
    d.feedrateonsameline = r.sameline;
    d.cuttingmoverate = r.rate;
    const std::string g = run("0 0 m\n5669 0 r 0 2268 0\n", d);
    EXPECT_NE(g.find(r.want), std::string::npos) << r.want << "\n" << g;
  }
  EXPECT_EQ(feedTail(1000), "1000");
  EXPECT_EQ(feedTail(39.37007874015748), "39.370078");
}

TEST(MillTranslator, CutAtTheCurrentDepthAfterARapidGetsTheCuttingFeed) {
  MillDialect d = bare();
  d.issuefeedrate = 1;
  d.rapidmoverate = 500;
  d.cuttingmoverate = 100;
  d.downcutrate = 50;
  // Z equal to Z0 right after a rapid: no plunge, yet the cut must not run at the rapid feed.
  EXPECT_EQ(body(run("0 0 m\n5669 0 r 0 2268 2268\n5669 0 r 0 2268 2268\n", d)),
            "F1000.000000\nG01 X9.999486 Y0.000000\nG01 X9.999486 Y0.000000\n");
  // With a plunge: down-cut feed, plunge, cutting feed.
  EXPECT_EQ(body(run("0 0 m\n5669 0 r 0 2268 0\n", d)),
            "F500.000000\nG01 Z-4.000500\nF1000.000000\nG01 X9.999486 Y0.000000\n");
}

TEST(MillTranslator, ArcsAndParabolasAfterARapidAtDepthSwitchTheBeamOn) {
  for (bool laser : {true, false}) {
    MillDialect d = bare();
    d.lasermode = laser;
    d.torchmode = !laser;
    d.spindlerpm = 1000;
    d.torchondwell = 100;
    for (const char* line : {"4009 4009 c 5669 162000 486000 0 0 0\n", "0 0 p 100 50 250 0 0 0 0\n"}) {
      const std::string g = run(std::string("0 0 m\n") + line, d);
      const size_t on = g.find(laser ? "M03 S1000\n" : "M03\n");
      const size_t move = g.find(line[5] == 'c' || line[10] == 'c' ? "G03" : "G01 X");
      ASSERT_NE(on, std::string::npos) << g;
      EXPECT_LT(on, move) << g;
    }
  }
}

TEST(MillTranslator, RapidCoordinatesInvertAndFirstRoutLocation) {
  MillDialect d = bare();
  d.invertxwithy = 1;
  EXPECT_NE(run("14400 28800 m\n", d).find("G00 X50.800000 Y25.400000\n"), std::string::npos);
  d = bare();
  d.firstroutlocation = 1;
  const std::string g = run("1000 2000 m\n0 0 m\n", d);
  EXPECT_NE(g.find("G00 X0.000000 Y0.000000\nG00 Z0.0\nG00 X-1.763889 Y-3.527778\n"), std::string::npos) << g;
  // Two rapids in a row: one G90, the retract again.
  d = bare();
  d.coordinatesystem = 0;
  EXPECT_EQ(body(run("0 0 m\n0 14400 r 0 0 0\n", d)), "G01 X0.000000 Y-25.400000\n");
}

TEST(MillTranslator, BlendingWordsFollowTheContinuityCodes) {
  MillDialect d = bare();
  d.issueg61g64 = 1;
  EXPECT_EQ(body(run("0 0 m\n100 0 r 1 0 0\n100 0 r 2 0 0\n100 0 r 3 0 0\n", d)),
            "G64\nG01 X0.176389 Y0.000000\nG01 X0.176389 Y0.000000\nG01 X0.176389 Y0.000000\nG61\n");
}

TEST(MillTranslator, QuarterArcAndItsInvertedForm) {
  const std::string arc = "0 0 m\n0 0 r 0 0 0\n4009 4009 c 5669 162000 486000 0 0 0\n";
  // The arc ends on the whole unit the position is kept in (8018 units
  // left of its start), so the moves after it do not drift.
  EXPECT_EQ(body(run(arc, bare())), "G03 X-14.142861 Y0.000000 I-7.071431 J-7.071431\n");
  MillDialect inv = bare();
  inv.invertxwithy = 1;
  EXPECT_EQ(body(run(arc, inv)), "G02 X0.000000 Y-14.142861 I-7.071431 J-7.071431\n");
  // Right-handed axes negate the angles and Y: the word turns to G02.
  MillDialect right = bare();
  right.coordinatesystem = 0;
  EXPECT_EQ(body(run(arc, right)).substr(0, 4), "G02 ");
  // The arc ends 8018 units left of its start: a following cut starts there.
  MillDialect d = bare();
  d.firstroutlocation = 1;
  const std::string g = run("0 0 m\n4009 4009 c 5669 162000 486000 0 0 0\n0 0 m\n", d);
  EXPECT_NE(g.find("G00 X0.000000 Y0.000000\nG90\n"), std::string::npos);
}

TEST(MillTranslator, AnArcIsWrittenAsTheWholeCircleOnlyWhereItIsOne) {
  // A controller cuts a G02/G03 whose end is its start as the whole
  // circle. An arc too short to bulge at six decimals is its chord; one
  // whose end rounds onto its start is no move; one whose end rounds past
  // its start the other way (the words would turn nearly a whole turn) is
  // its chord too.
  struct Row {
    const char* arc;
    bool metric, inverted;
    const char* want;
  } rows[] = {
      {"5669 0 c 5669 0 1296000 0 0 0", true, false, "G03 X0.000000 Y0.000000 I-9.999486 J0.000000\n"},
      {"5669 0 c 5669 0 1296000 0 0 0", false, true, "G02 X0.000000 Y0.000000 I0.000000 J-0.393681\n"},
      {"6365 0 c 6365 0 10 0 0 0", true, false, ""},
      {"6365 0 c 6365 0 29 0 0 0", true, false, "G01 X0.000000 Y0.001764\n"},
      {"6365 0 c 6365 0 29 0 0 0", false, true, "G01 X0.000069 Y0.000000\n"},
      {"100 2 c 100 0 1800 0 0 0", true, false, "G01 X0.000000 Y-0.001764\n"},
  };
  for (const Row& r : rows) {
    MillDialect d = bare();
    d.metric = r.metric;
    d.invertxwithy = r.inverted ? 1 : 0;
    EXPECT_EQ(body(run(std::string("0 0 m\n0 0 r 0 0 0\n") + r.arc + "\n", d)), r.want) << r.arc;
  }
}

TEST(MillTranslator, AnArcWhoseStartIsOffItsCircleGoesRoundACentreHoldingBothEnds) {
  // A controller refuses an arc whose end lies off the circle through its
  // start, or cuts a spiral. The script's arc starts where the tool stands,
  // 14 units (0.025 mm) outside its radius of 5669 here: its centre moves
  // onto the chord's perpendicular, both ends as far from it, and it turns
  // the way it did; one within a unit of its circle keeps its words.
  struct Row {
    const char* arc;
    bool metric, inverted, right;
    const char* word;
  } rows[] = {
      {"5683 0 c 5669 0 162000 0 0 0", true, false, false, "G03"},
      {"5683 0 c 5669 0 162000 0 0 0", false, false, false, "G03"},
      {"5683 0 c 5669 0 162000 0 0 0", true, true, false, "G02"},
      {"5683 0 c 5669 0 162000 0 0 0", true, false, true, "G02"},
      {"0 5655 c 5669 324000 0 0 0 0", true, false, false, "G02"},
      {"-5683 10 c 5669 648000 1296000 0 0 0", false, false, false, "G03"},
  };
  for (const Row& r : rows) {
    MillDialect d = bare();
    d.metric = r.metric;
    d.invertxwithy = r.inverted ? 1 : 0;
    d.coordinatesystem = r.right ? 0 : 1;
    const std::string b = body(run(std::string("0 0 m\n0 0 r 0 0 0\n") + r.arc + "\n", d));
    double x, y, i, j;
    char word[4] = {};
    ASSERT_EQ(std::sscanf(b.c_str(), "%3s X%lf Y%lf I%lf J%lf", word, &x, &y, &i, &j), 5) << r.arc << ": " << b;
    EXPECT_STREQ(word, r.word) << r.arc;
    const double mm = r.metric ? 1 : 25.4;
    EXPECT_NEAR(std::hypot(x - i, y - j) * mm, std::hypot(i, j) * mm, 0.0001) << r.arc << ": " << b;
    // The centre stays near the one the script gives.
    EXPECT_NEAR(std::hypot(i, j) * mm, 10.0, 0.05) << r.arc << ": " << b;
  }
  EXPECT_EQ(body(run("0 0 m\n0 0 r 0 0 0\n5670 0 c 5669 0 162000 0 0 0\n", bare())),
            "G03 X-2.929819 Y7.071431 I-10.001250 J0.000000\n");
  // Round most of a turn to an end close by, the centre as far from both
  // would lie far off, and the arc with it: the arc goes round in two
  // halves, each about a centre holding both its ends.
  EXPECT_EQ(body(run("0 0 m\n0 0 r 0 0 0\n5683 0 c 5669 0 1295000 0 0 0\n", bare())),
            "G03 X-20.036043 Y0.023842 I-10.018036 J-0.000007\nG03 X20.011349 Y-0.071467 I10.005717 J-0.023820\n");
}

TEST(MillTranslator, ParabolaPolyline) {
  const std::string three = "G01 X0.176389 Y0.088194\nG01 X0.176389 Y-0.029398\nG01 X0.088194 Y-0.058796\n";
  EXPECT_EQ(body(run("0 0 m\n0 0 r 0 0 0\n0 0 p 100 50 250 0 0 0 0\n", bare())), three);
  EXPECT_EQ(body(run("0 0 m\n0 0 r 0 0 0\n0 0 q 100 50 250 0 0 0 0 0\n", bare())), three);
  MillDialect inv = bare();
  inv.invertxwithy = 1;
  EXPECT_EQ(body(run("0 0 m\n0 0 r 0 0 0\n0 0 p 100 50 250 0 0 0 0\n", inv)).substr(0, 24),
            "G01 X0.088194 Y0.176389\n");
  MillDialect framed = bare();
  framed.issueg61g64 = 1;
  struct Row {
    int k;
    bool g61;
  } rows[] = {{0, true}, {1, false}, {2, false}, {3, true}};
  for (const Row& r : rows) {
    const std::string b = body(run("0 0 m\n0 0 r 0 0 0\n0 0 p 100 50 250 0 " + std::to_string(r.k) + " 0 0\n",
                                   framed));
    EXPECT_EQ(b, "G64\n" + three + (r.g61 ? "G61\n" : "")) << r.k;
  }
  // Extents of 100 and 101: one and two moves.
  EXPECT_EQ(body(run("0 0 m\n0 0 r 0 0 0\n0 0 p 50 10 100 0 0 0 0\n", bare())), "G01 X0.176389 Y0.000000\n");
  EXPECT_EQ(lineCount(body(run("0 0 m\n0 0 r 0 0 0\n0 0 p 50 10 101 0 0 0 0\n", bare()))), 2);
}

TEST(MillTranslator, ParabolaWithoutThreeDifferentXIsAStraightMove) {
  // Two equal x: no curve fits; the cut goes straight to the end point, never nan.
  const std::string g = run("0 0 m\n0 0 r 0 0 0\n0 0 p 0 50 250 100 0 0 0\n", bare());
  EXPECT_EQ(body(g), "G01 X0.440972 Y0.176389\n");
  EXPECT_EQ(g.find("nan"), std::string::npos);
  EXPECT_EQ(g.find("inf"), std::string::npos);
}

TEST(MillTranslator, FourthAxisWords) {
  MillDialect d = bare();
  d.axis4enabled = true;
  d.axis4mode = 1;
  EXPECT_EQ(body(run("0 0 m\n14400 0 r 0 0 0\n", d)), "G01 Y0.000000 A91.440000\n");
  d.invertxwithy = 1;
  EXPECT_EQ(body(run("0 0 m\n14400 0 r 0 0 0\n", d)), "G01 Y25.400000 A0.000000\n");
  // Mode 0: the fixed angle before every rapid, no A on the cuts.
  MillDialect fixed = bare();
  fixed.axis4enabled = true;
  fixed.axis4initialangle = 30;
  const std::string g = run("0 0 m\n14400 0 r 0 0 0\n", fixed);
  EXPECT_NE(g.find("G00 A30.000000\nG00 X0.000000 Y0.000000\n"), std::string::npos) << g;
  EXPECT_EQ(body(g), "G01 X25.400000 Y0.000000\n");
  // Mode 2: the rapid replaces Y; the offset of the mapping is the initial angle.
  MillDialect y = bare();
  y.axis4enabled = true;
  y.axis4mode = 2;
  y.axis4initialangle = 15;
  EXPECT_NE(run("0 0 m\n", y).find("G00 X0.000000 A15.000000\n"), std::string::npos);
  // A parabola's increments of A add up to the mapping's change over it.
  MillDialect p = bare();
  p.axis4enabled = true;
  p.axis4mode = 1;
  const std::string pg = body(run("0 0 m\n0 0 r 0 0 0\n0 0 p 100 50 250 0 0 0 0\n", p));
  double sum = 0;
  for (size_t at = pg.find(" A"); at != std::string::npos; at = pg.find(" A", at + 1)) sum += std::stod(pg.substr(at + 2));
  EXPECT_NEAR(sum, 250 / 5669.29133858 * 36, 1e-5) << pg;
  // An arc becomes one move per degree.
  EXPECT_EQ(lineCount(body(run("0 0 m\n0 0 r 0 0 0\n4009 4009 c 5669 162000 486000 0 0 0\n", p))), 90);
}

TEST(MillTranslator, ZeroFourthAxisRangeFallsBackToPlainMoves) {
  MillDialect d = bare();
  d.axis4enabled = true;
  d.axis4mode = 1;
  d.axis4initialinput = d.axis4finalinput = 5;
  const std::string g = run("0 0 m\n14400 0 r 0 0 0\n4009 4009 c 5669 162000 486000 0 0 0\n0 0 p 100 50 250 0 0 0 0\n", d);
  EXPECT_EQ(g.find("nan"), std::string::npos) << g;
  EXPECT_EQ(g.find("inf"), std::string::npos);
  EXPECT_EQ(g.find(" A"), std::string::npos);
  EXPECT_NE(g.find("G01 X25.400000 Y0.000000\n"), std::string::npos);
}

TEST(MillTranslator, ShiftAndLevelLettersWriteNothing) {
  // After a rapid, the cut that follows level or shift lines is still the
  // first cut: it comes down and switches to incremental moves, in every kind.
  for (bool laser : {false, true}) {
    MillDialect d = bare();
    d.lasermode = laser;
    const std::string plain = run("0 0 m\n100 0 r 0 10 0\n", d);
    EXPECT_NE(plain.find("G91\n"), std::string::npos);
    EXPECT_EQ(run("0 0 m\n0 t\n100 x\n14400 y\n100 0 r 0 10 0\n", d), plain) << laser;
  }
  // Lines the grammar skips change nothing.
  EXPECT_EQ(run("0 0 m\n x\nfoo\n1 2 w 3\n0 0 r 0 10 0\n", bare()), run("0 0 m\n0 0 r 0 10 0\n", bare()));
}

TEST(MillTranslator, HostileLinesNeverGiveNanOrInfinity) {
  const char* lines[] = {
      "2147483647 -2147483648 m",
      "-2147483648 2147483647 r 1 2147483647 -2147483648",
      "99999999999999999999 5 c 2147483647 -2147483648 2147483647 3 0 0",
      "0 0 c 0 0 0 0 0 0",
      "5 5 c 10",
      "1 1 p 1 1 1 1 0 0 0",
      "0 0 p 0 0 0",
      "7 r",
      "-",
      "- - - r",
      "1 2 r 3 4 5 6 7 8 9",
  };
  MillDialect d;
  d.issuefeedrate = 1;
  d.cuttingmoverate = 1e300;
  for (int mode : {0, 1, 2}) {
    d.axis4enabled = mode != 0;
    d.axis4mode = mode;
    std::string script;
    for (const char* l : lines) script += std::string(l) + "\n";
    const std::string g = run(script, d);
    EXPECT_EQ(g.find("nan"), std::string::npos) << mode;
    EXPECT_EQ(g.find("inf"), std::string::npos) << mode;
  }
  // A curve across the whole coordinate range: ten thousand moves at most, not forty.
  const std::string huge = run("0 0 m\n-2147483648 0 q 2147483647 5 0 0 2147483647 0 0 0\n", bare());
  EXPECT_LE(lineCount(huge), 10020);
  EXPECT_GE(lineCount(huge), 9990);
  EXPECT_EQ(huge.find("nan"), std::string::npos);
}

namespace {
// Both translators put their lines together themselves: every number must
// read as printf writes it, and a line longer than the lathe's buffer is cut
// where snprintf cuts it.
std::string formatted(std::size_t cap, const char* fmt, ...) {
  std::vector<char> buf(cap);
  va_list ap;
  va_start(ap, fmt);
  const std::size_t n = gcodetext::formatLine(buf.data(), cap, 0, fmt, ap);
  va_end(ap);
  return std::string(buf.data(), n);
}
}  // namespace

TEST(GcodeLineText, NumbersReadAsPrintfWritesThem) {
  const double values[] = {0.0, -0.0, 0.0000005, -0.0000005, 0.0000015, 1.0 / 3, -2.5, 123456789.1234565,
                           1e22, -1e300, std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
                           std::nan("")};
  std::vector<char> want(4096);
  for (double v : values) {
    std::snprintf(want.data(), want.size(), "G01 X%f Y%f F%lld N%d%s", v, -v, -9000000000LL, -7, " end");
    EXPECT_EQ(formatted(4096, "%s X%f Y%f F%lld N%d%s", "G01", v, -v, -9000000000LL, -7, " end"), want.data()) << v;
  }
  const double big = 1e300;
  want.resize(512);
  std::snprintf(want.data(), want.size(), "%s X%f Z%f%s", "G01", big, -big, " F5");
  EXPECT_EQ(formatted(512, "%s X%f Z%f%s", "G01", big, -big, " F5"), want.data());
  EXPECT_EQ(formatted(512, "%s X%f Z%f%s", "G01", big, -big, " F5").size(), 511u);
}
