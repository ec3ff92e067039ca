/*
 * Checks how the start-up settings are read from config.txt into the main form. A typical test
 * makes a StartFolder, writes the shipped config.txt with some lines replaced, calls
 * readconfigfunc and looks at the form's fields, menu ticks and captions. Reading also changes
 * state outside the form: the units in conv, the texts in MessageTable, the refocus flag and the
 * bmpaxis picture. Tests that leave refocus or the language changed put them back themselves,
 * while the StartFolder destructor restores the units.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <utility>

#include "app/form.h"
#include "app/globals.h"
#include "geometry/convcl.h"
#include "platform/controls.h"
#include "platform/graphics.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "startup_support.h"
#include "support/fixtures.h"

namespace {
TForm_Quorvik& readWith(StartFolder& dir, const std::map<int, std::string>& values, int lines = 52) {
  dir.useIt();
  dir.writeConfig(values, lines);
  EXPECT_TRUE(Form_Quorvik->readconfigfunc());
  return *Form_Quorvik;
}
}  // namespace

TEST(Settings, ShippedFileStartsSilentlyWithTheDefaults) {
  StartFolder dir;
  // Records beeps and message boxes as events, so an empty list means the read said nothing.
  ScopedScriptedUi ui;
  TForm_Quorvik& f = readWith(dir, {});
  EXPECT_TRUE(ui->events.empty());
  EXPECT_EQ(f.workareawidth, 58.7);
  EXPECT_EQ(f.workareaheight, 38.4);
  EXPECT_EQ(f.defaultworkwidth, 1);
  EXPECT_EQ(f.drilldiameter, 0.3175);
  EXPECT_EQ(f.drillpixels, 5);
  EXPECT_EQ(f.depthofcut, 0.4);
  EXPECT_EQ(f.depthofcutlinked, 1);
  EXPECT_EQ(f.spindlerpm, 600);
  EXPECT_EQ(f.firstroutlocation, 3);
  EXPECT_EQ(f.rapidmoverate, -1.0);
  EXPECT_EQ(f.axis4finaloutput, 360.0);
  EXPECT_EQ(f.issueg61g64, 1);
  EXPECT_EQ(conv.metric, 1);
  // Decimal values come in single precision.
  EXPECT_EQ(f.holdzmaxdistance, static_cast<double>(0.15875f));
}

TEST(Settings, ShippedFileHasTheWritersLayout) {
  // Per line: the blanks between the value and "//", and how the value is
  // written: 'd' an integer, 'f' six decimals, 'b' either (a linked depth is -1).
  // Lines 53 to 56 are the lathe's own depths.
  const int blanks[56] = {9, 9, 7, 6, 6, 7, 7, 6, 9, 6, 6, 6, 9, 9, 9, 9, 9, 9, 6, 9, 9, 9, 7, 8, 9, 7, 7, 7,
                          9, 8, 8, 9, 9, 9, 7, 7, 7, 7, 7, 7, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 7, 6, 7, 9};
  const char* kinds = "ddfffbbfdfffddddddddddfdddffdffdddbbdddddddddffffffdbfbd";
  // Binary mode keeps any carriage return in the text, which the check for one below relies on.
  std::ifstream in(defaultInstallFolder() + "/config.txt", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(text.find('\r'), std::string::npos);
  const std::regex integer("-?[0-9]+"), decimal("-?[0-9]+\\.[0-9]{6}");
  size_t from = 0;
  for (int k = 1; k <= 56; ++k) {
    const size_t end = text.find('\n', from);
    ASSERT_NE(end, std::string::npos) << "line " << k;
    const std::string line = text.substr(from, end - from);
    from = end + 1;
    const size_t blank = line.find(' ');
    const std::string value = line.substr(0, blank);
    // The count must be exact: with one blank too many the second slash falls outside the compared
    // piece, and with one too few the slashes start early in it.
    EXPECT_EQ(line.substr(blank, blanks[k - 1] + 2), std::string(blanks[k - 1], ' ') + "//") << "line " << k;
    EXPECT_GT(line.size(), blank + blanks[k - 1] + 2) << "line " << k << " has no comment";
    EXPECT_LT(line.size(), 254u) << "line " << k;
    const char kind = kinds[k - 1];
    // 'b' is shut out of neither half, so an integer such as -1 or a decimal such as 0.400000
    // passes; 'd' takes integers alone and 'f' decimals alone.
    const bool ok = (kind != 'f' && std::regex_match(value, integer)) || (kind != 'd' && std::regex_match(value, decimal));
    EXPECT_TRUE(ok) << "line " << k << " value " << value;
  }
  EXPECT_EQ(from, text.size());
}

TEST(Settings, MissingFileBeepsWarnsAndKeepsTheDefaults) {
  StartFolder dir;
  dir.useIt();
  dir.remove("config.txt");
  ScopedScriptedUi ui;
  EXPECT_FALSE(Form_Quorvik->readconfigfunc());
  // Must be an ASSERT, as the next lines index both events.
  ASSERT_EQ(ui->events.size(), 2u);
  EXPECT_EQ(ui->events[0], "beep");
  EXPECT_EQ(ui->events[1], "box|      Warning !|File config.txt not found.|OK");
  EXPECT_EQ(refocus, 1);
  EXPECT_EQ(Form_Quorvik->spindlerpm, 600);
  // refocus is global and would stay at 1 for the tests that follow.
  refocus = 0;
}

TEST(Settings, EachLineIsReadTestedAndFallsBack) {
  using G = std::function<double(const TForm_Quorvik&)>;
  struct Case {
    int line;
    const char* value;
    G get;
    double want;
  };
  const Case cases[] = {
      {3, "0.3", [](auto& f) { return f.continuousroutingtolerance; }, 0.30000001192092896},
      {3, "12", [](auto& f) { return f.continuousroutingtolerance; }, 0.5},
      {3, "-1", [](auto& f) { return f.continuousroutingtolerance; }, -1.0},
      {6, "-1", [](auto& f) { return f.depthofsinglecutlinked * 10 + f.plasticsinglecut; }, 10.4},
      {6, "0.25", [](auto& f) { return f.othersinglecut; }, static_cast<double>(0.25f)},
      {7, "0.6", [](auto& f) { return f.depthofcut + f.depthofcutlinked; }, static_cast<double>(0.6f)},
      {8, "-2", [](auto& f) { return f.clearancetomaterial; }, 0.0},
      {9, "2", [](auto& f) { return f.firstroutlocation; }, 3},
      {9, "7", [](auto& f) { return f.firstroutlocation; }, 3},
      {9, "1", [](auto& f) { return f.firstroutlocation; }, 1},
      {10, "-5", [](auto& f) { return f.rapidmoverate; }, -1.0},
      {13, "3", [](auto& f) { return f.invertxwithy; }, 0},
      {18, "5", [](auto& f) { return f.issuelinenumber; }, 1},
      {19, "-1200", [](auto& f) { return f.spindlerpm; }, -1200},
      {23, "0.05", [](auto& f) { return f.ellipsedeltadegree; }, static_cast<double>(0.1f)},
      {23, "-3", [](auto& f) { return f.ellipsedeltadegree; }, 5.0},
      {24, "0", [](auto& f) { return f.scrollincrement; }, 10},
      {24, "250", [](auto& f) { return f.scrollincrement; }, 100},
      {25, "5", [](auto& f) { return f.printcolor; }, 0},
      {26, "5", [](auto& f) { return f.parabolaexportdeltax; }, 10},
      {26, "0", [](auto& f) { return f.parabolaexportdeltax; }, 100},
      {27, "1.6", [](auto& f) { return f.tracewidthcanvas; }, 1.0},
      {28, "0.5", [](auto& f) { return f.tracewidthprint; }, 0.5},
      {29, "21", [](auto& f) { return f.arrowlength; }, 8},
      {30, "-1", [](auto& f) { return f.workareawidth + f.defaultworkwidth; }, 59.7},
      {30, "58.700000", [](auto& f) { return f.workareawidth; }, 58.7},  // in double precision
      {31, "0", [](auto& f) { return f.defaultworkheight; }, 1},
      {32, "9", [](auto& f) { return f.printfilename; }, 1},
      {34, "4", [](auto& f) { return f.canvasbackgroundcolor; }, 0},
      {38, "1000001", [](auto& f) { return f.torchoffdwell; }, 0},
      {39, "250", [](auto& f) { return f.torchondwell; }, 250},
      {40, "5", [](auto& f) { return f.coordinatesystem; }, 1},
      {41, "7", [](auto& f) { return f.workspaceorigin; }, 0},
      {43, "2", [](auto& f) { return f.printpointascross; }, 0},
      {44, "6", [](auto& f) { return f.gcodefileextension; }, 0},
      {45, "3", [](auto& f) { return f.axis4mode; }, 0},
      {50, "-1", [](auto& f) { return f.axis4finaloutput; }, 0.0},
      {51, "2.5", [](auto& f) { return f.axis4referencediameter; }, 2.5},
      {52, "3", [](auto& f) { return f.axis4angular; }, 1},
      {5, "no number", [](auto& f) { return f.drilldiameter; }, 0.3175},
      // Beyond what a machine can be set to: read as a line without a number.
      {19, "-2147483648", [](auto& f) { return f.spindlerpm; }, 0},
      {19, "-1000000", [](auto& f) { return f.spindlerpm; }, -1000000},
      {3, "-1e30", [](auto& f) { return f.continuousroutingtolerance; }, 0.0},
      {10, "1e30", [](auto& f) { return f.rapidmoverate; }, 0.0},
      {23, "1e30", [](auto& f) { return f.ellipsedeltadegree; }, static_cast<double>(0.1f)},
      {26, "2147483647", [](auto& f) { return f.parabolaexportdeltax; }, 100},
      {30, "1e30", [](auto& f) { return f.workareawidth + f.defaultworkwidth; }, 59.7},
      {51, "1e30", [](auto& f) { return f.axis4referencediameter; }, 0.0},
  };
  StartFolder dir;
  for (const Case& c : cases) {
    // writeConfig starts again from the shipped file, so a row's value does not leak into the next
    // row.
    TForm_Quorvik& f = readWith(dir, {{c.line, c.value}});
    EXPECT_EQ(c.get(f), c.want) << "line " << c.line << " holding " << c.value;
  }
}

TEST(Settings, AFolderIsToldAsSuchAndEndlessLinesWarnAsAMissingFileDoes) {
  namespace fs = std::filesystem;
  StartFolder dir;
  const fs::path config = fs::path(dir.path()) / "config.txt";
  // Both the result and the full list of events are compared. The scripted interface is made anew
  // per call, so events of an earlier read are not counted.
  auto reads = [&](bool ok, const std::string& said = "File config.txt not found.") {
    Form_Quorvik->installfolder = dir.path();
    ScopedScriptedUi ui;
    EXPECT_EQ(Form_Quorvik->readconfigfunc(), ok);
    EXPECT_EQ(ui->events, (std::vector<std::string>{"beep", "box|      Warning !|" + said + "|OK"}));
    refocus = 0;
  };
  dir.useIt();
  dir.remove("config.txt");
  fs::create_directory(config);
  reads(false, "File config.txt was not read.\n\n" + config.string() +
                   "\n\nThat name is a folder, not a file: nothing was read.");
  fs::remove(config);
  // 2 GB without a line break (sparse: no disk used) stops at the bound.
  std::ofstream(config).close();
  // The empty file is stretched with zero bytes, which hold no line break. The ull suffix matters:
  // 2 << 30 does not fit in an int.
  fs::resize_file(config, 2ull << 30);
  dir.useIt();
  reads(false);
  // A line beyond the bound ends the reading: the lines before it apply.
  std::string text;
  for (int k = 1; k <= 52; ++k) text += (k == 10 ? std::string(5000, '1') : k == 3 ? "0.25" : "0") + " //\n";
  std::ofstream(config, std::ios::trunc) << text;
  dir.useIt();
  reads(false);
  EXPECT_EQ(Form_Quorvik->continuousroutingtolerance, static_cast<double>(0.25f));
  EXPECT_EQ(Form_Quorvik->spindlerpm, 600);
}

TEST(Settings, MachineModeLine) {
  StartFolder dir;
  const struct {
    const char* value;
    int torch, laser;
  } cases[] = {{"0", 0, 0}, {"1", 1, 0}, {"2", 0, 1}, {"3", 0, 0}};
  for (const auto& c : cases) {
    TForm_Quorvik& f = readWith(dir, {{37, c.value}});
    EXPECT_EQ(f.torchmode, c.torch) << c.value;
    EXPECT_EQ(f.lasermode, c.laser) << c.value;
  }
}

TEST(Settings, ToolDiameterPresetsCustomAndLimits) {
  StartFolder dir;
  struct Case {
    const char* units;
    const char* value;
    double diameter;
    int pixels;
    const char* ticked;  // nullptr: the line was ignored
  };
  const Case cases[] = {
      {"1", "0.125", 0.3175, 5, "BiteDremel181"},
      {"1", "0.1875", 0.47625, 9, "DrillDiameter04763cm1"},
      {"0", "0.5", static_cast<double>(0.5f), 9, "DrillCustom1"},
      {"0", "25.4", static_cast<double>(25.4f), 0, "DrillCustom1"},
      {"1", "10", static_cast<double>(25.4f), 0, "DrillCustom1"},
      {"0", "0.002", 0.3175, 7, nullptr},
      {"0", "30", 0.3175, 7, nullptr},
  };
  for (const Case& c : cases) {
    TForm_Quorvik& f = readWith(dir, {{2, c.units}, {5, c.value}});
    EXPECT_EQ(f.drilldiameter, c.diameter) << c.value;
    if (c.ticked) {
      EXPECT_TRUE(f.menuitem(c.ticked)->Checked()) << c.value;
      if (c.pixels) {
        EXPECT_EQ(f.drillpixels, c.pixels) << c.value;
      }
    } else {
      EXPECT_EQ(f.drillpixels, 7) << c.value;  // untouched
    }
  }
  TForm_Quorvik& f = readWith(dir, {{5, "0.5"}});
  EXPECT_EQ(f.menuitem("DrillCustom1")->Caption(), "Drill : Custom 0.50cm");
  TForm_Quorvik& g = readWith(dir, {{5, "0.3175"}});
  // With a preset diameter the custom entry shows no size.
  EXPECT_EQ(g.menuitem("DrillCustom1")->Caption(), "Drill Diameter : Custom");
}

TEST(Settings, InchFileIsConvertedToCentimetres) {
  StartFolder dir;
  TForm_Quorvik& f = readWith(dir, {{2, "1"}, {4, "1.0"}, {6, "0.6"}, {7, "0.25"}, {10, "-0.393701"},
                                     {11, "10"}, {30, "23.1"}, {31, "15.1"}, {51, "2"}});
  EXPECT_EQ(conv.imperial, 1);
  EXPECT_EQ(f.holdzmaxdistance, 2.5399999618530273);
  for (double d : {f.depthofsinglecut, f.plasticsinglecut, f.aluminumsinglecut, f.woodsinglecut, f.othersinglecut})
    EXPECT_EQ(d, 1.524000060558319);
  EXPECT_EQ(f.depthofcut, 0.635);
  EXPECT_EQ(f.menuitem("DepthofCut1")->Caption(), "Depth of Cut : Custom 0.250\"");
  // -0.393701 inches is about -1.0000005 cm, yet the result is exactly -1.0, the value that -5 on
  // this line also gives.
  EXPECT_EQ(f.rapidmoverate, -1.0);
  EXPECT_EQ(f.cuttingmoverate, 25.4);
  EXPECT_EQ(f.workareawidth, 23.1);  // the work size stays in inches, every digit
  EXPECT_EQ(f.axis4referencediameter, 2.0);
  // 1.01 inches is beyond the hold distance: the line is ignored.
  TForm_Quorvik& g = readWith(dir, {{2, "1"}, {4, "1.01"}});
  // The plain double 0.15875 is the form's own starting value; the shipped line would have given
  // the single-precision one.
  EXPECT_EQ(g.holdzmaxdistance, 0.15875);
}

TEST(Settings, LanguageLineAndShortFile) {
  StartFolder dir;
  TForm_Quorvik& f = readWith(dir, {{1, "1"}, {24, "50"}}, 30);
  EXPECT_EQ(f.languageselection, 1);
  EXPECT_NE(MessageTable[501], "File config.txt not found.");
  EXPECT_EQ(f.scrollincrement, 50);
  EXPECT_EQ(f.workareawidth, 58.7);  // lines 31 on keep their values
  EXPECT_EQ(f.workareaheight, 38.4);
  TForm_Quorvik& g = readWith(dir, {{1, "4"}});
  EXPECT_EQ(g.languageselection, 0);
  // MessageTable is shared, and other tests compare against its English texts.
  g.englishfunc();
}

// The same axis picture read again shows its file as the file is now: after
// drawing on the loaded bitmap or on the panel's picture, and after the file
// was rewritten in place with other bytes of the same size.
TEST(Settings, AxisPictureReadAgainShowsItsFileAsItIsNow) {
  StartFolder dir;
  dir.useIt();
  dir.writeConfig({{40, "0"}, {41, "0"}});
  TForm_Quorvik& f = *Form_Quorvik;
  const std::string file = dir.path() + "/axis_righthand_topleft.bmp";
  // Loads the source file afresh and compares it with both the bitmap and the panel, so a stale
  // copy in either is noticed.
  auto shows = [&](const std::string& source) {
    TBitmap want;
    want.LoadFromFile(source);
    const TImageCanvas* loaded = &std::as_const(*bmpaxis).Canvas();
    const TImageCanvas* panel = &f.ImageAxis->Canvas();
    for (const TImageCanvas* c : {loaded, panel}) {
      if (c->Width() != want.Width() || c->Height() != want.Height()) return false;
      if (differingPixels(*c, want.Canvas()) != 0) return false;
    }
    return true;
  };
  ASSERT_TRUE(f.readconfigfunc());
  EXPECT_TRUE(shows(file));
  for (const bool onPanel : {true, false}) {
    TImageCanvas& c = onPanel ? f.ImageAxis->Canvas() : bmpaxis->Canvas();
    c.Brush.Color = clRed;
    // A quarter of the picture turns red, so a read that reused the drawn-on copy would fail the
    // comparison.
    c.FillRect(Rect(0, 0, c.Width() / 2, c.Height() / 2));
    if (onPanel) f.ImageAxis->Refresh();
    ASSERT_TRUE(f.readconfigfunc());
    EXPECT_TRUE(shows(file)) << (onPanel ? "after drawing on the panel's picture" : "after drawing on the bitmap");
  }
  // Another axis picture's bytes (all of them have the same size) written
  // over the file, which keeps its name.
  const std::string other = dir.path() + "/axis_lefthand_bottomright.bmp";
  {
    std::ifstream in(other, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_EQ(bytes.size(), std::filesystem::file_size(file));
    // Opening for both reading and writing keeps the file instead of emptying it, so name and size
    // stay the same. The inner block ends before the next read so that the stream is closed and
    // its bytes are written out.
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  ASSERT_TRUE(f.readconfigfunc());
  EXPECT_TRUE(shows(other)) << "after the file was rewritten";
}

TEST(Settings, AxisPictureFollowsHandednessAndOrigin) {
  StartFolder dir;
  const char* places[5] = {"topleft", "bottomleft", "middle", "topright", "bottomright"};
  for (int hand = 0; hand <= 1; ++hand) {
    for (int origin = 0; origin <= 5; ++origin) {
      TForm_Quorvik& f = readWith(dir, {{40, std::to_string(hand)}, {41, std::to_string(origin)}});
      TBitmap want;
      // Origin 5 wraps to 0 and so uses the topleft picture like origin 0.
      want.LoadFromFile(dir.path() + "/axis_" + (hand ? "lefthand_" : "righthand_") + places[origin % 5] + ".bmp");
      ASSERT_EQ(bmpaxis->Width(), want.Width());
      // same becomes false at the first difference and ends both loops; with different heights no
      // pixel is read.
      bool same = bmpaxis->Height() == want.Height();
      for (int y = 0; same && y < want.Height(); ++y)
        for (int x = 0; same && x < want.Width(); ++x) same = bmpaxis->Canvas().Pixels(x, y) == want.Canvas().Pixels(x, y);
      EXPECT_TRUE(same) << "hand " << hand << " origin " << origin;
      EXPECT_EQ(f.ImageAxis->Canvas().Width(), want.Width());
    }
  }
}
