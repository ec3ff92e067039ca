// The rout script: the reader's grammar, the continuity codes, and the
// generator's chains, links, depth passes and finishing phase.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gcode/continuity.h"
#include "gcode/lathe_script.h"
#include "gcode/millscript.h"
#include "gcode/routscript.h"
#include "gcode_support.h"
#include "support/fixtures.h"

namespace {
std::string script(const std::vector<CadObject>& routs, MillScriptSettings s = {}, double tolerance = 0.5) {
  static int32_t codes[MAXOBJECTS];
  computeContinuityCodes(routs.data(), static_cast<int32_t>(routs.size()), tolerance, codes);
  std::string out, error;
  EXPECT_TRUE(writeMillScript(routs.data(), static_cast<int32_t>(routs.size()), codes, s, out, error)) << error;
  return out;
}

std::vector<int32_t> codesOf(const std::vector<CadObject>& routs, double tolerance = 0.5) {
  static int32_t codes[MAXOBJECTS];
  computeContinuityCodes(routs.data(), static_cast<int32_t>(routs.size()), tolerance, codes);
  return std::vector<int32_t>(codes, codes + routs.size());
}

// A closed square of side 5669 at the given depth, counter-clockwise.
std::vector<CadObject> square(double depth) {
  return {routLine(0, 0, 5669, 0, depth), routLine(5669, 0, 5669, 5669, depth),
          routLine(5669, 5669, 0, 5669, depth), routLine(0, 5669, 0, 0, depth)};
}
}  // namespace

TEST(RoutScriptReader, Grammar) {
  struct Row {
    const char* line;
    bool parsed;
    int32_t a, b;
    char letter;
  } rows[] = {
      {"-12 7 r 0 2269 0", true, -12, 7, 'r'},
      {"5 t 2268 0", true, 5, 7, 't'},  // B is kept from the line before
      {"0 0 m", true, 0, 0, 'm'},
      {" 1 2 m", false, 0, 0, 0},
      {"+1 2 m", false, 0, 0, 0},
      {"m 1 2", false, 0, 0, 0},
      {"", false, 0, 0, 0},
      {"12", false, 0, 0, 0},
      {"12 34", false, 0, 0, 0},
      {"99999999999 -99999999999 z", true, INT32_MAX, INT32_MIN, 'z'},
  };
  RoutScriptReader r;
  for (const Row& row : rows) {
    const std::string line = row.line;
    ASSERT_EQ(r.parse(line), row.parsed) << row.line;
    if (!row.parsed) continue;
    EXPECT_EQ(r.a(), row.a) << row.line;
    EXPECT_EQ(r.b(), row.b) << row.line;
    EXPECT_EQ(r.letter(), row.letter) << row.line;
  }
  const std::string shortline = "4009 4009 c 5669 162000 486000 0 2268", arc = shortline + " 0";
  ASSERT_TRUE(r.parse(shortline));
  int32_t f[6];
  EXPECT_FALSE(r.fields(f, 6));  // one field short: never read past the line
  ASSERT_TRUE(r.parse(arc));
  ASSERT_TRUE(r.fields(f, 6));
  EXPECT_EQ(f[2], 486000);
  EXPECT_EQ(f[5], 0);
}

TEST(ContinuityCodes, Cases) {
  const double t = 0.5;
  CadObject arcout = makeArc(5669, 5669, 5669, -324000, 0);  // starts at (5669, 0) heading +x
  arcout.depth = 0.4;
  struct Row {
    const char* what;
    std::vector<CadObject> routs;
    double tolerance;
    std::vector<int32_t> codes;
  } rows[] = {
      {"single", {routLine(0, 0, 100, 0, 0.4)}, t, {0}},
      {"two collinear", {routLine(0, 0, 100, 0, 0.4), routLine(100, 0, 200, 0, 0.4)}, t, {1, 3}},
      {"three", {routLine(0, 0, 100, 0, 0.4), routLine(100, 0, 200, 0, 0.4), routLine(200, 0, 300, 0, 0.4)}, t,
       {1, 2, 3}},
      {"depths differ", {routLine(0, 0, 100, 0, 0.4), routLine(100, 0, 200, 0, 0.5)}, t, {0, 0}},
      {"tangent arc", {routLine(0, 0, 5669, 0, 0.4), arcout}, t, {1, 3}},
      {"corner", {routLine(0, 0, 100, 0, 0.4), routLine(100, 0, 100, 100, 0.4)}, t, {0, 0}},
      {"one unit apart", {routLine(0, 0, 100, 0, 0.4), routLine(101, 0, 200, 0, 0.4)}, t, {0, 0}},
      {"179.9 to -179.9", {routLine(0, 0, -100000, 175, 0.4), routLine(-100000, 175, -200000, 0, 0.4)}, t, {1, 3}},
      {"blending off", {routLine(0, 0, 100, 0, 0.4), routLine(100, 0, 200, 0, 0.4)}, -1, {0, 0}},
      {"point between",
       {routLine(0, 0, 100, 0, 0.4), routPoint(100, 0, 0.4), routLine(100, 0, 200, 0, 0.4)}, t, {0, 0, 0}},
  };
  for (const Row& r : rows) EXPECT_EQ(codesOf(r.routs, r.tolerance), r.codes) << r.what;
}

TEST(MillScript, TwoBlendedLinesAreThreeLines) {
  EXPECT_EQ(script({routLine(0, 0, 5669, 0, 0.4), routLine(5669, 0, 11338, 0, 0.4)}),
            "0 0 m\n5669 0 r 1 2268 0\n5669 0 r 3 2268 0\n");
}

TEST(MillScript, ChainsLinksAndRapids) {
  MillScriptSettings s;
  // Gap of 200 units: within the default hold distance (900 units) a link at depth.
  EXPECT_EQ(script({routLine(0, 0, 1000, 0, 0.4), routLine(1200, 0, 2000, 500, 0.4)}, s),
            "0 0 m\n1000 0 r 0 2268 0\n200 0 r 0 2268 0\n800 500 r 0 2268 0\n");
  // Beyond it, or with the hold distance off: a new chain.
  const std::string apart = "0 0 m\n1000 0 r 0 2268 0\n1200 0 m\n800 500 r 0 2268 0\n";
  EXPECT_EQ(script({routLine(0, 0, 1000, 0, 0.4), routLine(2200, 0, 3000, 500, 0.4)}, s),
            "0 0 m\n1000 0 r 0 2268 0\n2200 0 m\n800 500 r 0 2268 0\n");
  s.holdzmaxdistance = -1;
  EXPECT_EQ(script({routLine(0, 0, 1000, 0, 0.4), routLine(1200, 0, 2000, 500, 0.4)}, s), apart);
}

TEST(MillScript, ClosedAndOpenChainPasses) {
  MillScriptSettings s;
  s.depthofcutfinish = 2.0;
  // Closed: passes follow each other without a rapid; the last one is clamped to the depth.
  EXPECT_EQ(script(square(1.0), s, -1),
            "0 0 m\n5669 0 r 0 2268 0\n0 5669 r 0 2268 0\n-5669 0 r 0 2268 0\n0 -5669 r 0 2268 0\n"
            "5669 0 r 0 4536 2268\n0 5669 r 0 4536 2268\n-5669 0 r 0 4536 2268\n0 -5669 r 0 4536 2268\n"
            "5669 0 r 0 5669 4536\n0 5669 r 0 5669 4536\n-5669 0 r 0 5669 4536\n0 -5669 r 0 5669 4536\n");
  // With peck drilling every pass starts with a rapid.
  s.peckdrilling = true;
  const std::string peck = script(square(1.0), s, -1);
  EXPECT_EQ(std::count(peck.begin(), peck.end(), 'm'), 3);
  s.peckdrilling = false;
  // Open: back to the start before each pass.
  std::vector<CadObject> open = square(1.0);
  open.pop_back();
  EXPECT_EQ(script(open, s, -1),
            "0 0 m\n5669 0 r 0 2268 0\n0 5669 r 0 2268 0\n-5669 0 r 0 2268 0\n"
            "0 0 m\n5669 0 r 0 4536 2268\n0 5669 r 0 4536 2268\n-5669 0 r 0 4536 2268\n"
            "0 0 m\n5669 0 r 0 5669 4536\n0 5669 r 0 5669 4536\n-5669 0 r 0 5669 4536\n");
}

// An arc whose drawn end lies a unit off where its radius and angle end
// it (the translators end it there, in whole units): what follows is written
// from where the tool is, so that it ends where the drawing says.
TEST(Scripts, AfterAnArcTheNextLineIsMeasuredFromWhereTheToolIs) {
  CadObject arc = makeArc(0, 0, 5669, 162000, 486000);  // from (4009, 4009) to (-4009, 4009)
  arc.y2 = 4010, arc.depth = 0.4;
  const CadObject up = routLine(-4009, 4010, -4009, 6000, 0.4), dot = routPoint(-4009, 4010, 0.4);
  CadObject back = routLine(-4009, 4010, 4009, 4009, 0.8);
  // A straight cut starts from the tool; a point is first brought to its
  // place; a chain drawn closed is closed before its next pass.
  EXPECT_EQ(script({arc, up}), "4009 4009 m\n4009 4009 c 5669 162000 486000 0 2268 0\n0 1991 r 0 2268 0\n");
  EXPECT_EQ(script({arc, dot}),
            "4009 4009 m\n4009 4009 c 5669 162000 486000 0 2268 0\n0 1 r 0 2268 0\n0 0 r 0 2268 0\n");
  MillScriptSettings deep;
  deep.depthofcutfinish = 2.0;
  CadObject last = arc;
  last.depth = 0.8;
  EXPECT_EQ(script({back, last}, deep, -1),
            "-4009 4010 m\n8018 -1 r 0 2268 0\n4009 4009 c 5669 162000 486000 0 2268 0\n0 1 r 0 2268 2268\n"
            "8018 -1 r 0 4535 2268\n4009 4009 c 5669 162000 486000 0 4535 2268\n0 1 r 0 4535 2268\n");
  // The lathe's script alike.
  int32_t codes[2] = {0, 0};
  const CadObject both[2] = {arc, up};
  EXPECT_EQ(writeLatheScript(both, 2, codes, -1), "4009 4009 m 0\n4009 4009 c 5669 162000 486000 0 0\n0 1991 r 0 0 0\n");
}

TEST(MillScript, FinishingPhase) {
  MillScriptSettings s;  // roughing to 0.4 cm, then 0.4 cm finishing steps
  const std::string got = script({routLine(0, 0, 1000, 0, 1.0), routLine(5000, 0, 6000, 0, 0.2)}, s, -1);
  EXPECT_EQ(got,
            "0 0 m\n1000 0 r 0 2268 0\n5000 0 m\n1000 0 r 0 1134 0\n"  // roughing
            "0 0 m\n1000 0 r 0 4536 2268\n0 0 m\n1000 0 r 0 5669 4536\n"  // finishing from F + Sf
            "5000 0 m\n1000 0 r 0 1134 1134\n");  // a shallow element is traced again at its depth
}

TEST(MillScript, LaserLevels) {
  MillScriptSettings s;
  s.lasermode = true;
  s.holdzmaxdistance = -1;
  EXPECT_EQ(script({routPoint(0, 0, 0.4, 5), routPoint(100, 0, 0.4, 5), routPoint(200, 0, 0.4, 7)}, s),
            "0 0 m\n5 t\n0 0 r 0 2268 0\n100 0 m\n0 0 r 0 2268 0\n200 0 m\n7 t\n0 0 r 0 2268 0\n");
  EXPECT_EQ(script({routPoint(0, 0, 0.4, 18)}, s), "0 0 m\n0 0 r 0 2268 0\n");
}

TEST(MillScript, RowsOfDifferentDepthsResumeWhereTheNextRowStarts) {
  // A closed chain whose first side is shallow: after the first pass that
  // side is done, and the deeper passes must start at the second side's
  // start, not where the tool happens to be.
  MillScriptSettings s;
  s.depthofcutfinish = 2.0;
  std::vector<CadObject> sq = square(1.0);
  sq[0].depth = 0.4;
  EXPECT_EQ(script(sq, s, -1),
            "0 0 m\n5669 0 r 0 2268 0\n0 5669 r 0 2268 0\n-5669 0 r 0 2268 0\n0 -5669 r 0 2268 0\n"
            "5669 0 m\n0 5669 r 0 4536 2268\n-5669 0 r 0 4536 2268\n0 -5669 r 0 4536 2268\n"
            "5669 0 m\n0 5669 r 0 5669 4536\n-5669 0 r 0 5669 4536\n0 -5669 r 0 5669 4536\n");
  // A shallow row between two deep ones: a rapid past it.
  std::vector<CadObject> mid = square(1.0);
  mid[1].depth = 0.4;
  const std::string got = script(mid, s, -1);
  EXPECT_NE(got.find("5669 0 r 0 4536 2268\n5669 5669 m\n-5669 0 r 0 4536 2268\n"), std::string::npos) << got;
}

TEST(MillScript, DeepChainNeedsMoreThanAThousandPasses) {
  MillScriptSettings s;
  s.depthofsinglecut = 0.0001;  // one pass every 1 unit
  s.depthofcutfinish = 5.0;
  const std::string got = script({routLine(0, 0, 100, 0, 1.0)}, s);
  // Every pass down to the full depth of 5669 units.
  EXPECT_NE(got.find("100 0 r 0 5669 5668\n"), std::string::npos);
  EXPECT_EQ(got.find("5669 5669"), std::string::npos);
}

TEST(MillScript, DepthsWithoutAScriptValueAreRefused) {
  std::vector<CadObject> routs = {routLine(0, 0, 100, 0, 500000.0)};
  int32_t codes[1] = {0};
  std::string out, error;
  EXPECT_FALSE(writeMillScript(routs.data(), 1, codes, MillScriptSettings{}, out, error));
  EXPECT_FALSE(error.empty());
}

TEST(RoutScriptReader, ReadsFilesWholeWithEitherLineEnd) {
  const std::string p = gcodeScratch("crlf.rs");
  writeAllText(p, "0 0 m\r\n5669 0 r 0 2268 0\n12 t");
  std::vector<std::string> lines;
  ASSERT_TRUE(readRoutScript(p, lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"0 0 m", "5669 0 r 0 2268 0", "12 t"}));
  EXPECT_FALSE(readRoutScript(gcodeScratch("missing.rs"), lines));
  EXPECT_FALSE(readRoutScript(gcodeScratch(""), lines));  // a folder
  EXPECT_TRUE(lines.empty());
  // A lone CR ends a line too; a line longer than any script line refuses
  // the file, as a failed read does.
  writeAllText(p, "0 0 m\r12 t\r");
  ASSERT_TRUE(readRoutScript(p, lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"0 0 m", "12 t"}));
  writeAllText(p, "0 0 m\n" + std::string(5000, '1') + " 0 r 0 2268 0\n12 t\n");
  EXPECT_FALSE(readRoutScript(p, lines));
  EXPECT_TRUE(lines.empty());
}
