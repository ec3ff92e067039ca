#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <tuple>
#include <utility>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "app/textfile.h"
#include "config/config_panel.h"
#include "costing/material_globals.h"
#include "display/attribute.h"
#include "display/drawobject.h"
#include "display/screen_view.h"
#include "geometry/convcl.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "startup_support.h"
#include "support/fixtures.h"
#include "toolpath/pocket_form.h"

TEST(CostTable, FullEmptyShortAndMissing) {
  const double defaults[12] = {0.00222, 0.00908, 0.00305, 0.03, 1.5, 2.0, 2.5, 1.2, 2.0, 2.5, 10.0, 2.5};
  StartFolder dir;
  struct Case {
    const char* text;
    int index;
    double costs[12];
  };
  const Case cases[] = {
      {"7 1 2 3 4 5 6 7 8 9 10 11 12\nsecond line 99 99\n", 7, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {"", -1, {0.00222, 0.00908, 0.00305, 0.03, 1.5, 2.0, 2.5, 1.2, 2.0, 2.5, 10.0, 2.5}},
      // Fewer fields than thirteen: the figures not written keep their defaults.
      {"5 1.5e-3 2.5", 5, {0.0015, 2.5, 0.00305, 0.03, 1.5, 2.0, 2.5, 1.2, 2.0, 2.5, 10.0, 2.5}},
      // Blanks are separators one by one: two make the same number count twice.
      {"3 1  2", 3, {1, 2, 2, 0.03, 1.5, 2.0, 2.5, 1.2, 2.0, 2.5, 10.0, 2.5}},
      {"4 x 2\r\n", 4, {0, 2, 0.00305, 0.03, 1.5, 2.0, 2.5, 1.2, 2.0, 2.5, 10.0, 2.5}},
      // Prices no table has read as fields without a number.
      {"1 -1 1e308 1000000 1000000.5", 1, {0, 0, 1000000, 0, 1.5, 2.0, 2.5, 1.2, 2.0, 2.5, 10.0, 2.5}},
  };
  for (const Case& c : cases) {
    dir.useIt();
    dir.writeCost(c.text);
    ScopedScriptedUi ui;
    EXPECT_TRUE(Form_Quorvik->readcostfunc());
    EXPECT_TRUE(ui->events.empty());
    EXPECT_EQ(Form_Quorvik->costindex, c.index) << c.text;
    for (int k = 0; k < 12; ++k) EXPECT_EQ(Form_Quorvik->materialcosts[k], c.costs[k]) << c.text << " field " << k;
  }
  dir.useIt();
  dir.remove("cost.txt");
  ScopedScriptedUi ui;
  EXPECT_FALSE(Form_Quorvik->readcostfunc());
  EXPECT_EQ(ui->events, (std::vector<std::string>{"beep", "box|      Warning !|File cost.txt not found.|OK"}));
  for (int k = 0; k < 12; ++k) EXPECT_EQ(Form_Quorvik->materialcosts[k], defaults[k]);
  // A folder of that name, or 2 GB without a line break (sparse: no disk
  // used), is no cost table either.
  const std::filesystem::path cost = std::filesystem::path(dir.path()) / "cost.txt";
  std::filesystem::create_directory(cost);
  EXPECT_FALSE(Form_Quorvik->readcostfunc());
  std::filesystem::remove(cost);
  std::ofstream(cost).close();
  std::filesystem::resize_file(cost, 2ull << 30);
  EXPECT_FALSE(Form_Quorvik->readcostfunc());
  EXPECT_EQ(ui->beeps(), 3);
  for (int k = 0; k < 12; ++k) EXPECT_EQ(Form_Quorvik->materialcosts[k], defaults[k]);
  refocus = 0;
}

namespace {
// The configuration dialog's pages that the machine kind shows and hides,
// when the dialog's layout does not have them yet.
TTabSheet* configSheet(const char* name) {
  if (!Form_ConfigPanel) Form_ConfigPanel = new TForm_ConfigPanel();
  if (auto* s = Form_ConfigPanel->Find<TTabSheet>(name)) return s;
  auto* pages = Form_ConfigPanel->Find<TPageControl>("PageControl1");
  if (!pages) pages = new TPageControl(Form_ConfigPanel, "PageControl1");
  return pages->AddPage(name, name);
}
}  // namespace

TEST(MachineKind, MillingKeepsTheToolWordsAndBothFamilies) {
  freshMainForm();
  TForm_Quorvik& f = *Form_Quorvik;
  TTabSheet* lathe = configSheet("TabSheet8");
  f.programversionsetfunc();
  EXPECT_EQ(drilllabel, "Drill Diameter");
  EXPECT_EQ(f.menuitem("ThreadHole1")->Caption(), "Thread &Hole");
  EXPECT_EQ(f.menuitem("Tap11")->Caption(), "Tap #1");
  EXPECT_TRUE(lathe->TabVisible());
  EXPECT_TRUE(f.BitBtn1->Visible() || !f.Visible());
  EXPECT_FALSE(f.menuitem("ImportGerber1")->Visible());
  EXPECT_EQ(cncmilling + cnclathe, 2);
}

TEST(MachineKind, LaserWordsThePowerLevelsAndWidths) {
  freshMainForm();
  TForm_Quorvik& f = *Form_Quorvik;
  f.lasermode = 1;
  f.torchmode = 1;  // laser wins
  f.programversionsetfunc();
  const char* items[19] = {"none1", "Tap11",  "Tap21",  "Tap31",  "Tap41",  "Tap51",  "Tap61",
                           "Tap71", "Tap81",  "Tap91",  "Tap101", "Tap111", "Tap121", "Tap131",
                           "Tap141", "Tap151", "Tap161", "Tap171", "Tap181"};
  const char* want[19] = {"100 %",  "94.4 %", "88.8 %", "83.3 %", "77.7 %", "72.2 %", "66.7 %",
                          "61.1 %", "55.5 %", "50.0 %", "44.4 %", "38.9 %", "33.3 %", "27.7 %",
                          "22.2 %", "16.7 %", "11.1 %", "5.5 %",  "0 %"};
  for (int i = 0; i < 19; ++i) EXPECT_EQ(f.menuitem(items[i])->Caption(), want[i]) << items[i];
  EXPECT_EQ(f.menuitem("ThreadHole1")->Caption(), "Laser Power");
  EXPECT_EQ(f.menuitem("DrillCustom1")->Caption(), "Laser Width : Custom");
  EXPECT_EQ(f.menuitem("DepthofCut1")->Caption(), "Laser Pass : Custom");
  EXPECT_EQ(drilllabel, "Laser Width");
  f.TimerEvent();
  EXPECT_EQ(f.menuitem("DepthofSingleCutcm")->Caption(), "Laser Width : 0.40cm");
  f.lasermode = f.torchmode = 0;
  f.programversionsetfunc();
  f.englishfunc();
}

TEST(MachineKind, TorchHidesTheWorkAreaAndMaterialPagesAndTheDepthItems) {
  freshMainForm();
  TForm_Quorvik& f = *Form_Quorvik;
  TTabSheet* work = configSheet("TabSheet2");
  TTabSheet* materials = configSheet("TabSheet7");
  f.torchmode = 1;
  f.programversionsetfunc();
  EXPECT_FALSE(work->TabVisible());
  EXPECT_FALSE(materials->TabVisible());
  for (const char* n : {"DepthofCut500cm1", "DepthofCut1", "DepthofSingleCutcm"}) EXPECT_FALSE(f.menuitem(n)->Visible());
  EXPECT_EQ(drilllabel, "Kerf Width");
  EXPECT_EQ(depthlabel, "");
  // Calling it again in the same mode changes nothing more.
  f.programversionsetfunc();
  EXPECT_FALSE(work->TabVisible());
  f.torchmode = 0;
  f.programversionsetfunc();
  EXPECT_TRUE(work->TabVisible());
  f.englishfunc();
}

namespace {
// A project file with a 50 x 30 cm work area and two objects.
std::string writeProject(const std::string& path, double wcm, double hcm) {
  freshMainForm();
  TForm_Quorvik& f = *Form_Quorvik;
  f.workareawidth = wcm;
  f.workareaheight = hcm;
  matkind = 1;
  matcolour = 3;
  appendObject(makeLine(0, 0, 14400, 0));
  appendObject(makePoint(7200, 7200));
  appendRout(objects[0]);
  routedobj[0] = 1;
  routindex[0] = 0;
  TextWriter out;
  out.open(path);
  f.writeProjectFile(out);
  EXPECT_TRUE(out.close());
  EXPECT_TRUE(f.writeCheckSumDouble(path));
  return path;
}
}  // namespace

TEST(CommandLineOpen, QuotedPathWithBlanksOpensTheProject) {
  StartFolder dir;
  const std::string path = writeProject(dir.path() + "/my drawing.cad", 50, 30);
  dir.useIt();
  TForm_Quorvik& f = *Form_Quorvik;
  ScopedScriptedUi ui;
  f.drawline = 1;
  commandline = "\"" + path + "\"";
  f.opencommandlineprojectfunc();
  EXPECT_TRUE(ui->events.empty());
  EXPECT_EQ(f.Caption(), "Quorvik : " + path);
  EXPECT_EQ(f.projectpath, path);
  EXPECT_EQ(f.objnum, 2);
  EXPECT_EQ(f.tracecnt, 1);
  EXPECT_EQ(routindex[0], 0);
  EXPECT_EQ(f.drawline, 0);
  EXPECT_EQ(matname, "Plastic");
  EXPECT_EQ(matcolourname, "Red");
  EXPECT_TRUE(f.menuitem("WorkCustom2")->Checked());
  EXPECT_FALSE(workspaceModified());
  EXPECT_EQ(f.undoobjnum[9], 2);
  EXPECT_EQ(undoobjects[10][1].kind, KindPoint);

  // Unquoted, the blanks are part of the path as well.
  dir.useIt();
  commandline = path;
  Form_Quorvik->opencommandlineprojectfunc();
  EXPECT_EQ(Form_Quorvik->objnum, 2);
  commandline.clear();
}

TEST(CommandLineOpen, InchStartWithA50By30Project) {
  StartFolder dir;
  const std::string path = writeProject(dir.path() + "/inch.cad", 50, 30);
  dir.useIt();
  TForm_Quorvik& f = *Form_Quorvik;
  f.imperialfunc();
  ScopedScriptedUi ui;
  commandline = path;
  f.opencommandlineprojectfunc();
  EXPECT_EQ(f.workwidthpixels, 984);   // from 50 cm
  EXPECT_EQ(f.workheightpixels, 590);  // from 30 cm
  EXPECT_EQ(f.workareawidth, 19.68503937007874);
  EXPECT_EQ(f.workareaheight, 11.811023622047244);
  EXPECT_TRUE(f.menuitem("WorkCustom2")->Checked());
  EXPECT_NE(f.menuitem("WorkCustom2")->Caption().find("19.685"), std::string::npos)
      << f.menuitem("WorkCustom2")->Caption();
  commandline.clear();
}

TEST(CommandLineOpen, RefusesWhatItCannotOpenOrTrust) {
  StartFolder dir;
  const std::string path = writeProject(dir.path() + "/broken.cad", 58.7, 38.4);
  {
    // One number changed: the checksum no longer matches.
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    text.replace(text.find("14400"), 5, "14401");
    std::ofstream(path, std::ios::trunc) << text;
  }
  // A folder named like a project, a 2 GB file (sparse: no disk used) and a
  // tool no machine has.
  const std::string folder = dir.path() + "/folder.cad", huge = dir.path() + "/huge.cad";
  std::filesystem::create_directories(folder);
  std::ofstream(huge).close();
  std::filesystem::resize_file(huge, 2ull << 30);
  const std::string tool = fixturePath("../../fuzz/regressions/project/negative-tool-diameter.cad");
  struct Case {
    std::string arg;
    std::string message;
  };
  const Case cases[] = {
      {path, "box|      Warning !|File Corrupted !  " + path + "|OK"},
      {folder, "box|      Warning !|File not open.\n\nThat name is a folder, not a file: nothing was read.|OK"},
      {huge, "box|      Warning !|File too large to open: " + huge +
                 "\n\nThe file holds 2048.0 MB (2147483648 bytes); project files are read up to 256.0 MB "
                 "(268435456 bytes).|OK"},
      {tool, "box|      Warning !|File Corrupted !  " + tool + "|OK"},
      {"\"" + path + "\" --other", "box|      Warning !|File not open.|OK"},
      {dir.path() + "/missing.cad", "box|      Warning !|File not open.|OK"},
  };
  for (const Case& c : cases) {
    dir.useIt();
    ScopedScriptedUi ui;
    commandline = c.arg;
    Form_Quorvik->opencommandlineprojectfunc();
    // The window is not on the screen yet: the box waits for the timer,
    // until the start-up redraw has been done.
    EXPECT_TRUE(ui->events.empty());
    Form_Quorvik->TimerEvent();
    EXPECT_TRUE(ui->events.empty());
    Form_Quorvik->TimerEvent();
    EXPECT_EQ(ui->events, std::vector<std::string>{c.message}) << c.arg;
    EXPECT_EQ(Form_Quorvik->objnum, 0);
    EXPECT_EQ(Form_Quorvik->Caption(), "Quorvik");
  }
  commandline.clear();
  refocus = 0;
}

TEST(FirstShow, BareInstallationStartsWithTwoMessagesAndTheDefaults) {
  StartFolder dir;
  dir.remove("config.txt");
  dir.remove("cost.txt");
  dir.useIt();
  if (!Form_Pocket) Form_Pocket = new TForm_Pocket();
  ScopedScriptedUi ui;
  TForm_Quorvik& f = *Form_Quorvik;
  tracedepth = -1;
  f.Show();
  EXPECT_EQ(tracedepth, -1);
  EXPECT_EQ(ui->beeps(), 2);
  EXPECT_EQ(ui->boxes(), (std::vector<std::string>{"box|      Warning !|File config.txt not found.|OK",
                                                   "box|      Warning !|File cost.txt not found.|OK"}));
  EXPECT_TRUE(f.menuitem("Work24x32")->Checked());
  EXPECT_TRUE(f.menuitem("Metric1")->Checked());
  EXPECT_EQ(f.workwidthpixels, 1174);
  EXPECT_EQ(f.workheightpixels, 768);
  EXPECT_EQ(Form_Pocket->outmatclearcontrev, 0.4);
  EXPECT_FALSE(f.Center->Enabled());
  EXPECT_EQ(cnclinkactive, 1);
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(productLinkKey(), false));
  EXPECT_EQ(reg.ReadString("cnxpar3"), "12");
  EXPECT_EQ(reg.ReadString("cnxpar4"), "none");
  reg.DeleteKey(productLinkKey());
  cnclinkactive = 0;
  refocus = 0;
}

TEST(FirstShow, LaserSettingsWordTheMachineAfterReading) {
  StartFolder dir;
  dir.writeConfig({{37, "2"}, {30, "38.100000"}, {31, "22.200000"}});
  dir.useIt();
  ScopedScriptedUi ui;
  TForm_Quorvik& f = *Form_Quorvik;
  f.Show();
  EXPECT_TRUE(ui->events.empty());
  EXPECT_EQ(f.menuitem("ThreadHole1")->Caption(), "Laser Power");
  // 38.1 and 22.2, read to the digit, are the smaller preset's size.
  EXPECT_FALSE(f.menuitem("WorkCustom2")->Checked());
  EXPECT_TRUE(f.menuitem("Work12x16")->Checked());
  TRegistry().DeleteKey(productLinkKey());
  cnclinkactive = 0;
  f.lasermode = 0;
  f.programversionsetfunc();
  f.englishfunc();
}

// The first view, and the view after File > New, show the corner of the work
// area that holds the origin (its middle for a middle origin), on every axis
// setting: the origin and the points 2 cm from it inside the work area are
// on the canvas. Zoom > Extent still shows the whole work area from there.
TEST(FirstShow, TheViewShowsTheOriginOnEveryAxisSetting) {
  const auto canvasPoint = [](const TForm_Quorvik& f, double x, double y) {
    return std::pair{display::toCanvas((x * conv.machtopix - f.originx) * f.zoomfactor, f.scrollx),
                     display::toCanvas((y * conv.machtopix - f.originy) * f.zoomfactor, f.scrolly)};
  };
  // On the canvas, and left of the option panel that stands over its right.
  const auto onCanvas = [&](const TForm_Quorvik& f, double x, double y) {
    const display::Area a = display::drawingArea();
    const int32_t right = f.Panel1->Visible() ? std::min(a.W - 2, f.Panel1->Left() - 1) : a.W - 2;
    const auto [cx, cy] = canvasPoint(f, x, y);
    return cx >= 0 && cx <= right && cy >= 0 && cy <= a.H - 2;
  };
  const auto originShown = [&](TForm_Quorvik& f) {
    const double ox = f.usertoaxisxfunc(0), oy = f.usertoaxisyfunc(0);
    const double W = f.workareawidth * conv.cmtomach, H = f.workareaheight * conv.cmtomach, d = 2 * conv.cmtomach;
    EXPECT_TRUE(onCanvas(f, ox, oy));
    for (double dx : {-d, d})
      for (double dy : {-d, d}) {
        const bool inside = ox + dx >= 0 && ox + dx <= W && oy + dy >= 0 && oy + dy <= H;
        EXPECT_TRUE(!inside || onCanvas(f, ox + dx, oy + dy)) << dx << " " << dy;
      }
  };
  for (int handed : {0, 1})
    for (int origin = 0; origin <= 4; ++origin) {
      SCOPED_TRACE("coordinate system " + std::to_string(handed) + ", origin " + std::to_string(origin));
      StartFolder dir;
      dir.writeConfig({{40, std::to_string(handed)}, {41, std::to_string(origin)}});
      dir.useIt();
      ScopedScriptedUi ui;
      TForm_Quorvik& f = *Form_Quorvik;
      f.Show();
      // The canvas is smaller than the work area, so where the view stands matters.
      ASSERT_LT(display::drawingArea().H, f.workheightpixels);
      ASSERT_LT(display::drawingArea().W, f.workwidthpixels);
      ASSERT_TRUE(f.Panel1->Visible());
      originShown(f);
      // The scroll bars say where the view is.
      EXPECT_EQ(f.ScrollBar1->Position(), f.scrollx);
      EXPECT_EQ(f.ScrollBar2->Position(), f.scrolly);
      if (origin == 0) {
        // A top-left origin keeps the view it always had.
        EXPECT_EQ(f.scrollx + f.scrolly, 0);
        EXPECT_EQ(f.originx + f.originy, 0.0);
      }
      const auto start = std::tuple{f.scrollx, f.scrolly, f.originx, f.originy};
      // Zoom > Extent from there: the whole work area fitted from the
      // canvas's top-left corner, as from an unscrolled view, clear of the
      // option panel.
      f.zoomextentfunc();
      EXPECT_EQ(canvasPoint(f, 0, 0), (std::pair{0, 0}));
      EXPECT_TRUE(onCanvas(f, f.workareawidth * conv.cmtomach, f.workareaheight * conv.cmtomach));
      // File > New comes back to the first view, wherever the view was.
      f.ScrollBar1->SetPosition(0);
      f.ScrollBar2->SetPosition(0);
      f.HoriScrollfunc();
      f.VertScrollfunc();
      f.FileNewClickEvent();
      EXPECT_EQ((std::tuple{f.scrollx, f.scrolly, f.originx, f.originy}), start);
      EXPECT_EQ(f.zoomfactor, 1.0);
      originShown(f);
      // The reset before File > Open reads a file puts the view back at the
      // top-left: the scroll bars go with it, so that moving one later does
      // not jump the view.
      f.varinitnewcadproject();
      EXPECT_EQ(f.ScrollBar1->Position(), f.scrollx);
      EXPECT_EQ(f.ScrollBar2->Position(), f.scrolly);
      TRegistry().DeleteKey(productLinkKey());
      cnclinkactive = 0;
      refocus = 0;
    }
}
