#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "app/textfile.h"
#include "config/config_panel.h"
#include "costing/material_globals.h"
#include "display/attribute.h"
#include "display/drawobject.h"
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
      {folder, "box|      Warning !|File not open.|OK"},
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
  // 38.1 and 22.2 in single precision miss the preset's window.
  EXPECT_TRUE(f.menuitem("WorkCustom2")->Checked());
  EXPECT_FALSE(f.menuitem("Work12x16")->Checked());
  TRegistry().DeleteKey(productLinkKey());
  cnclinkactive = 0;
  f.lasermode = 0;
  f.programversionsetfunc();
  f.englishfunc();
}
