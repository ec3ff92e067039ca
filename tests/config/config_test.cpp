// The configuration dialog: APPLY's checks and conversions, SAVE's file and
// its round trip through the start-up reader, presets, the unit switch and
// the change tracking.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/config_format.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "config/config_panel.h"
#include "geometry/convcl.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "support/fixtures.h"
#include "toolpath/pocket_form.h"

namespace fs = std::filesystem;

namespace {
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Line k (from 1) of a file's text, without its line end.
std::string lineOf(const std::string& text, int k) {
  size_t from = 0;
  for (int i = 1; i < k && from != std::string::npos; ++i) {
    from = text.find('\n', from);
    if (from != std::string::npos) ++from;
  }
  if (from == std::string::npos) return "";
  return text.substr(from, text.find('\n', from) - from);
}

class Config : public ::testing::Test {
 protected:
  void SetUp() override {
    setMetric(true);
    freshMainForm();
    f = Form_Quorvik;
    delete Form_ConfigPanel;
    Form_ConfigPanel = new TForm_ConfigPanel();
    d = Form_ConfigPanel;
    // SAVE writes the user's copy: the test's own configuration folder.
    static int n = 0;
    base = (fs::temp_directory_path() / ("quorvik-config-" + std::to_string(getpid()) + "-" + std::to_string(++n)))
               .string();
    dir = base + "/quorvik";
    fs::create_directories(dir);
    if (const char* c = std::getenv("XDG_CONFIG_HOME")) configHome = c;
    setenv("XDG_CONFIG_HOME", base.c_str(), 1);
  }
  void TearDown() override {
    d->Hide();
    setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    fs::remove_all(base);
    setMetric(true);
    cnclathe = cncmilling = 1;
  }
  static void setMetric(bool m) {
    conv.metric = m ? 1 : 0;
    conv.imperial = m ? 0 : 1;
  }
  void open() { f->Configuration1Click(); }
  void type(const char* edit, const std::string& text) { d->E(edit)->SetText(text); }
  void apply() { d->Find<TButton>("Button2")->Click(); }
  void save() { d->Find<TButton>("Button1")->Click(); }
  // Reads the shipped file, as a start with it would.
  void readShipped() {
    f->installfolder = defaultInstallFolder();
    ASSERT_TRUE(f->readconfigfunc());
  }
  // Saves into the test folder, then starts afresh reading it back.
  std::string saveAndRestart() {
    f->installfolder = dir;
    open();
    save();
    const std::string saved = slurp(dir + "/config.txt");
    freshMainForm();
    f = Form_Quorvik;
    f->installfolder = dir;
    EXPECT_TRUE(f->readconfigfunc());
    return saved;
  }
  std::vector<std::string> boxes() { return ui_->boxes(); }

  TForm_Quorvik* f = nullptr;
  TForm_ConfigPanel* d = nullptr;
  std::string base, dir, configHome;
  ScopedScriptedUi ui_;
};

const char* const SUMMARY =
    "box|Warning !|User input(s) invalid entry or out of range value. The invalid input(s) are shown in red. The "
    "invalid input(s) will not be applied. Please correct the invalid input(s) and click [APPLY] again.|OK";

TEST_F(Config, DefaultSettingsAreWrittenAsTheShippedFileByteForByte) {
  readShipped();
  const std::string shipped = slurp(defaultInstallFolder() + "/config.txt");
  EXPECT_EQ(composeConfigText(*f), shipped);
  f->installfolder = dir;
  open();
  save();
  EXPECT_EQ(slurp(dir + "/config.txt"), shipped);
  EXPECT_EQ(d->L("Label35")->Caption(), "(Current settings were saved.)");
  EXPECT_FALSE(d->Visible());
  EXPECT_TRUE(f->ContentEnabled());
  // Nothing but the file is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(Config, TheShippedFileGivesControllersYUpWhileTheBuiltInDefaultsStay) {
  // Without the file: left-handed, origin top left, as the program always was.
  EXPECT_EQ(f->coordinatesystem, 1);
  EXPECT_EQ(f->workspaceorigin, 0);
  readShipped();
  // The shipped file: right-handed with the origin at the bottom left, so a
  // point higher on the screen (smaller stored y) has the greater Y in the
  // G-code, as on LinuxCNC, GRBL and Mach3 machines.
  EXPECT_EQ(f->coordinatesystem, 0);
  EXPECT_EQ(f->workspaceorigin, 1);
  EXPECT_GT(f->axistouseryfunc(1000), f->axistouseryfunc(2000));
}

TEST_F(Config, TheShippedFileZeroesZOnTheStockWithAClearanceWhileTheBuiltInDefaultsStay) {
  // Without the file: the Z origin at the clearance height, no clearance.
  EXPECT_EQ(f->toolzorigin, 0);
  EXPECT_EQ(f->clearancetomaterial, 0.0);
  readShipped();
  // The shipped file: Z zeroed on the top of the stock, as a LinuxCNC, GRBL
  // or Mach3 user sets it, with rapids 0.5 cm above it.
  EXPECT_EQ(f->toolzorigin, 1);
  EXPECT_DOUBLE_EQ(f->clearancetomaterial, 0.5);
}

TEST_F(Config, WriteReadWriteGivesTheSameBytesInEitherUnit) {
  for (bool metric : {true, false}) {
    SCOPED_TRACE(metric ? "cm" : "inches");
    readShipped();
    setMetric(metric);
    f->languageselection = 2;
    f->drilldiameter = 0.2;
    f->holdzmaxdistance = 1.0;
    f->depthofsinglecutlinked = 0;
    f->depthofsinglecut = 0.25;
    f->depthofcutlinked = 0;
    f->depthofcut = 1.5;
    f->depthofcutfinishlinked = 0;
    f->depthofcutfinish = 1.6;
    f->clearancetomaterial = 0.5;
    f->firstroutlocation = 1;
    f->rapidmoverate = 90.0;
    f->cuttingmoverate = 45.0;
    f->spindlerpm = -1200;
    f->scrollincrement = 100;
    f->parabolaexportdeltax = 57;
    f->defaultworkwidth = f->defaultworkheight = 0;
    f->workareawidth = metric ? 50.0 : 20.0;
    f->workareaheight = metric ? 30.0 : 12.5;
    f->lasermode = 1;
    f->torchondwell = 250;
    f->coordinatesystem = 0;
    f->workspaceorigin = 3;
    f->axis4finaloutput = 180.0;
    const std::string first = saveAndRestart();
    EXPECT_EQ(f->languageselection, 2);
    EXPECT_EQ(conv.metric, metric ? 1 : 0);
    EXPECT_EQ(f->defaultworkwidth, 0);
    EXPECT_EQ(f->depthofcutlinked, 0);
    EXPECT_EQ(f->firstroutlocation, 1);
    f->installfolder = dir;
    fs::remove(dir + "/config.txt");
    // The form read back writes the same file again.
    EXPECT_EQ(composeConfigText(*f), first);
    delete Form_ConfigPanel;
    Form_ConfigPanel = d = new TForm_ConfigPanel();
  }
}

TEST_F(Config, ApplyCaseTable) {
  struct Case {
    bool metric;
    const char* edit;
    const char* text;
    bool red;
    std::function<bool(const TForm_Quorvik&)> applied;
    const char* shown;  // what the edit shows afterwards; null: as typed
  } cases[] = {
      {true, "Edit13", "250", false, [](const TForm_Quorvik& g) { return g.scrollincrement == 100; }, "100"},
      {true, "Edit17", "0.01", false, [](const TForm_Quorvik& g) { return g.parabolaexportdeltax == 57; }, nullptr},
      {true, "Edit17", "0.005", true, [](const TForm_Quorvik& g) { return g.parabolaexportdeltax == 100; }, nullptr},
      {false, "Edit17", "0.004", false, [](const TForm_Quorvik& g) { return g.parabolaexportdeltax == 58; }, nullptr},
      {true, "Edit15", "3", false, [](const TForm_Quorvik& g) { return g.tracewidthprint == 1.0; }, "1.0"},
      {true, "Edit11", "-1200.7", false, [](const TForm_Quorvik& g) { return g.spindlerpm == -1200; }, nullptr},
      {true, "Edit12", "0.05", false, [](const TForm_Quorvik& g) { return g.ellipsedeltadegree == 0.1; }, "0.1"},
      // The lathe's finishing passes: a whole number, a fraction refused.
      {true, "Edit28", "2.5", true, [](const TForm_Quorvik& g) { return g.latheDepths().passes == 2.0; }, nullptr},
      {false, "Edit28", "7", false, [](const TForm_Quorvik& g) { return g.latheDepths().passes == 7.0; }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edit) + " " + c.text);
    SetUp();
    open();
    d->R(c.metric ? "RadioButton5" : "RadioButton4")->SetChecked(true);
    type(c.edit, c.text);
    apply();
    EXPECT_EQ(d->E(c.edit)->Color(), c.red ? clRed : clWhite);
    EXPECT_TRUE(c.applied(*f));
    EXPECT_EQ(d->E(c.edit)->Text(), c.shown ? c.shown : c.text);
    EXPECT_EQ(d->applied(), !c.red);
    EXPECT_EQ(boxes().empty(), !c.red);
    EXPECT_EQ(d->L("Label35")->Caption(),
              "(Current settings will be saved and applied when the program is started.)");
    TearDown();
    ui_->events.clear();
  }
}

TEST_F(Config, ZeroWidthIsRedWithTheSummaryAndLettersInARateEndApply) {
  open();
  d->C("CheckBox6")->SetChecked(false);
  d->C("CheckBox7")->SetChecked(false);
  type("EditWidth", "0");
  type("EditHeight", "30");
  apply();
  EXPECT_EQ(d->E("EditWidth")->Color(), clRed);
  EXPECT_EQ(f->workareawidth, 58.7);
  EXPECT_EQ(boxes(), std::vector<std::string>{SUMMARY});
  EXPECT_FALSE(d->applied());
  EXPECT_EQ(d->L("Label34")->Caption(), "(Settings will be applied and made current.)");
  EXPECT_EQ(d->L("Label34")->FontSize(), 8);
  EXPECT_FALSE(d->L("Label34")->FontBold());

  ui_->events.clear();
  d->C("CheckBox13")->SetChecked(false);
  type("Edit8", "fast");
  type("Edit9", "12");
  d->C("CheckBox14")->SetChecked(false);
  type("Edit9", "12");
  apply();
  ASSERT_EQ(ui_->events.size(), 1u);
  EXPECT_EQ(ui_->events[0].rfind("exception|", 0), 0u);
  EXPECT_EQ(f->rapidmoverate, -1.0);
  EXPECT_EQ(f->cuttingmoverate, -1.0);  // after the failing edit: not read
}

TEST_F(Config, FrenchCustomSizeCaption) {
  open();
  d->R("RadioButton2")->SetChecked(true);
  d->C("CheckBox6")->SetChecked(false);
  d->C("CheckBox7")->SetChecked(false);
  type("EditWidth", "50");
  type("EditHeight", "30");
  apply();
  EXPECT_EQ(f->languageselection, 1);
  EXPECT_EQ(f->menuitem("WorkCustom2")->Caption(), "Utilisateur : 50cmx30cm");
  EXPECT_TRUE(f->menuitem("WorkCustom2")->Checked());
  EXPECT_EQ(f->workareawidth, 50.0);
  EXPECT_TRUE(d->applied());
  // Every caption of the dialog stays English.
  EXPECT_EQ(d->PageControl1->Page(0)->Caption(), "Language, Unit");
  EXPECT_EQ(d->Caption(), "Configuration");
  EXPECT_EQ(d->L("Label54")->Caption(), "0.01cm to 1cm:");
}

// Faults that are mended: what is rejected is never applied, and what APPLY
// takes is what the settings file gives back.
TEST_F(Config, RejectedInputsAreNeverApplied) {
  struct Case {
    const char* edit;
    const char* text;
    std::function<bool(const TForm_Quorvik&)> unchanged;
  } cases[] = {
      // A tool the reader would not take back (0.00254 to 25.4 cm).
      {"Edit3", "25.5", [](const TForm_Quorvik& g) { return g.drilldiameter == 0.3175; }},
      {"Edit3", "0.0025", [](const TForm_Quorvik& g) { return g.drilldiameter == 0.3175; }},
      // A hold distance of 2.54 cm or more.
      {"Edit29", "2.54", [](const TForm_Quorvik& g) { return g.holdzmaxdistance == 0.15875; }},
      // A scroll count that truncates to 0.
      {"Edit13", "0.5", [](const TForm_Quorvik& g) { return g.scrollincrement == 10; }},
      // A rate too large for its line of the file.
      {"Edit9", "1e12", [](const TForm_Quorvik& g) { return g.cuttingmoverate == -1.0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edit) + " " + c.text);
    SetUp();
    open();
    if (std::string(c.edit) == "Edit3") d->R("RadioButton8")->SetChecked(true);
    if (std::string(c.edit) == "Edit9") d->C("CheckBox14")->SetChecked(false);
    type(c.edit, c.text);
    apply();
    EXPECT_EQ(d->E(c.edit)->Color(), clRed);
    EXPECT_TRUE(c.unchanged(*f));
    EXPECT_EQ(boxes(), std::vector<std::string>{SUMMARY});
    TearDown();
    ui_->events.clear();
  }
}

TEST_F(Config, ApplyKeepsTheExactValueOfAnUntouchedEdit) {
  f->holdzmaxdistance = 0.15875;  // shown as 0.1587
  f->parabolaexportdeltax = 100;  // shown as 0.0180 cm
  f->drilldiameter = 0.123456789;
  open();
  d->R("RadioButton4")->SetChecked(true);  // and in inches
  apply();
  EXPECT_TRUE(d->applied());
  EXPECT_EQ(f->holdzmaxdistance, 0.15875);
  EXPECT_EQ(f->parabolaexportdeltax, 100);
  EXPECT_EQ(f->drilldiameter, 0.123456789);
  EXPECT_EQ(conv.metric, 0);
  // A typed value is taken as typed.
  type("Edit29", "0.1");
  apply();
  EXPECT_DOUBLE_EQ(f->holdzmaxdistance, 0.254);
}

TEST_F(Config, FinishDepthBelowRoughingIsRejectedAndNotStored) {
  cnclathe = 0;  // milling alone: the finish depth is a length
  open();
  d->C("CheckBox3")->SetChecked(false);
  type("Edit5", "0.4");
  d->C("CheckBox1")->SetChecked(false);
  type("Edit2", "0.3");
  apply();
  EXPECT_EQ(d->E("Edit2")->Color(), clRed);
  EXPECT_EQ(f->depthofcutfinish, 0.4);
  EXPECT_EQ(f->depthofsinglecut, 0.4);
  ASSERT_EQ(boxes().size(), 2u);
  EXPECT_EQ(boxes()[0],
            "box|Warning !|The {Finish Depth of Cut} must be greater \nthan the {Depth of Cut Per Pass : "
            "Roughing}.|OK");
  EXPECT_EQ(boxes()[1], SUMMARY);
}

TEST_F(Config, DefaultSizeBoxesDecideAndATypedSizeIsApplied) {
  ASSERT_EQ(f->defaultworkwidth, 1);
  ASSERT_EQ(f->defaultworkheight, 1);
  open();
  EXPECT_EQ(d->E("EditWidth")->Text(), "58.7");
  EXPECT_FALSE(d->E("EditWidth")->Enabled());
  d->C("CheckBox6")->SetChecked(false);
  d->C("CheckBox7")->SetChecked(false);
  type("EditWidth", "40");
  type("EditHeight", "20");
  apply();
  EXPECT_EQ(f->workareawidth, 40.0);
  EXPECT_EQ(f->workareaheight, 20.0);
  EXPECT_EQ(f->defaultworkwidth, 0);
  EXPECT_TRUE(d->applied());
  // Both boxes ticked again: the larger preset, the default flags back on.
  d->C("CheckBox6")->SetChecked(true);
  d->C("CheckBox7")->SetChecked(true);
  apply();
  EXPECT_EQ(f->workareawidth, 58.7);
  EXPECT_EQ(f->defaultworkwidth, 1);
  EXPECT_TRUE(f->menuitem("Work24x32")->Checked());
}

TEST_F(Config, APresetInInchesReachesBothSheets) {
  open();
  d->R("RadioButton4")->SetChecked(true);  // the dialog in inches
  d->PageControl1->SetActivePageIndex(6);
  d->R("RadioButton15")->SetChecked(true);  // Soft Plastic
  EXPECT_EQ(d->E("Edit9")->Text(), "29.528");
  EXPECT_EQ(d->E("Edit10")->Text(), "11.811");
  EXPECT_EQ(d->E("Edit11")->Text(), "24000");
  // With the lathe sheets present the preset is not undone by them.
  EXPECT_EQ(d->E("Edit25")->Text(), "29.528");
  EXPECT_EQ(d->E("Edit20")->Text(), "24000");
  EXPECT_FALSE(d->C("CheckBox19")->Checked());
  EXPECT_TRUE(d->R("RadioButton15")->Checked());
  EXPECT_FALSE(d->I("Image1")->Empty());
  EXPECT_FALSE(d->applied());
  apply();
  EXPECT_NEAR(f->cuttingmoverate, 75.0, 0.002);
  EXPECT_NEAR(f->downcutrate, 30.0, 0.002);
  EXPECT_EQ(f->spindlerpm, 24000);

  // A change by hand on another sheet clears the preset marks and pictures.
  d->R("RadioButton11")->SetChecked(true);  // Mach 3
  d->PageControl1->SetActivePageIndex(1);
  type("Edit5", "0.2");
  EXPECT_FALSE(d->R("RadioButton15")->Checked());
  EXPECT_FALSE(d->R("RadioButton11")->Checked());
  EXPECT_TRUE(d->I("Image1")->Empty());
  EXPECT_TRUE(d->I("Image3")->Empty());
  EXPECT_FALSE(d->applied());
}

TEST_F(Config, SwitchingTheUnitTwiceShowsTheAppliedValues) {
  open();
  d->C("CheckBox6")->SetChecked(false);
  type("EditWidth", "45");  // typed, not applied
  d->R("RadioButton4")->SetChecked(true);
  EXPECT_EQ(d->E("EditWidth")->Text(), "23.1");
  EXPECT_EQ(d->Find<TLabel>("Label2")->Caption(), "Width   (in):");
  d->R("RadioButton5")->SetChecked(true);
  EXPECT_EQ(d->E("EditWidth")->Text(), "58.7");
  EXPECT_EQ(d->E("Edit1")->Text(), "58.7");
  EXPECT_EQ(d->Find<TRadioButton>("RadioButton57")->Caption(), "0.125\"");
  EXPECT_EQ(ui_->events,
            (std::vector<std::string>{
                "message|The settings that were previously made current\nhave been converted to Imperial Unit (in).",
                "message|The settings that were previously made current\nhave been converted to Metric SI Unit "
                "(cm)."}));
  EXPECT_EQ(conv.metric, 1);  // the program's unit changes only with APPLY
  EXPECT_FALSE(d->applied());
}

TEST_F(Config, AFailedSaveLeavesTheOldFileWhole) {
  const std::string old = slurp(defaultInstallFolder() + "/config.txt");
  {
    std::ofstream(dir + "/config.txt", std::ios::binary) << old;
  }
  f->installfolder = dir;
  f->languageselection = 1;
  open();
  d->savesettingtext(0);
  // A file-size limit below the file's size: the writes fail as on a full disk.
  signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 100;
  setrlimit(RLIMIT_FSIZE, &small);
  save();
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(slurp(dir + "/config.txt"), old);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  // The reason, and what became of the file, as a project save says them.
  EXPECT_EQ(ui_->events, (std::vector<std::string>{"beep", "box|      Warning !|File not saved.\n\nFile too large.\n\n"
                                                           "Le fichier sur le disque n'a pas changé.|OK"}));
  EXPECT_EQ(d->L("Label35")->Caption(),
            "(Current settings will be saved and applied when the program is started.)");

  // A configuration folder that cannot be made (a file is in its way):
  // the file cannot be written.
  ui_->events.clear();
  setenv("XDG_CONFIG_HOME", (dir + "/config.txt").c_str(), 1);
  open();
  save();
  EXPECT_EQ(ui_->events, (std::vector<std::string>{"beep", "box|      Warning !|File config.txt not found.|OK"}));
  EXPECT_FALSE(d->Visible());
}

TEST_F(Config, EveryLineStaysWithinTheReadersLine) {
  f->ellipsedeltadegree = 1e300;
  f->axis4referencediameter = -1e300;
  f->spindlerpm = INT32_MIN;
  const std::string text = composeConfigText(*f);
  size_t from = 0;
  for (int k = 1; k <= kConfigLines; ++k) {
    const size_t end = text.find('\n', from);
    ASSERT_NE(end, std::string::npos);
    EXPECT_LE(end - from, kConfigLineLimit) << "line " << k;
    from = end + 1;
  }
  EXPECT_EQ(from, text.size());
}

TEST_F(Config, StraightToolAndTheLatheCopyOfTheCustomTool) {
  open();
  d->PageControl1->SetActivePageIndex(7);
  d->R("RadioButton64")->SetChecked(true);  // Straight Tool
  EXPECT_TRUE(d->R("RadioButton8")->Checked());
  EXPECT_EQ(d->E("Edit3")->Text(), "0.05");
  EXPECT_FALSE(d->E("Edit23")->Enabled());
  // The page copy tells a straight tool from a custom one by its diameter.
  for (const auto& [text, straight] : {std::pair{"0.05", true}, std::pair{"0.0501", false}}) {
    type("Edit3", text);
    d->setcncmilltolathemillfunc();
    EXPECT_EQ(d->R("RadioButton64")->Checked(), straight) << text;
    EXPECT_EQ(d->E("Edit23")->Text(), straight ? "" : text);
  }
  apply();
  EXPECT_DOUBLE_EQ(f->drilldiameter, 0.0501);
}

TEST_F(Config, HiddenDialogHandlersChangeNothing) {
  open();
  d->CloseWindowClicked();
  const std::string width = d->E("EditWidth")->Text();
  d->C("CheckBox6")->SetChecked(false);
  d->C("CheckBox13")->SetChecked(false);
  d->R("RadioButton4")->SetChecked(true);
  type("Edit16", "12");
  EXPECT_EQ(d->E("EditWidth")->Text(), width);
  EXPECT_EQ(d->E("Edit8")->Text(), "");
  EXPECT_TRUE(d->applied());
  EXPECT_TRUE(ui_->events.empty());
}

TEST_F(Config, ClosingUnappliedShowsTheFirstSheetNextTime) {
  open();
  d->PageControl1->SetActivePageIndex(4);
  type("Edit16", "12");
  d->CloseWindowClicked();
  EXPECT_FALSE(d->Visible());
  EXPECT_EQ(d->PageControl1->ActivePageIndex(), 0);
  EXPECT_EQ(f->arrowlength, 8);
  // Applied, the sheet stays.
  open();
  EXPECT_TRUE(d->applied());
  EXPECT_EQ(d->E("Edit16")->Text(), "8");
  d->PageControl1->SetActivePageIndex(4);
  d->CloseWindowClicked();
  EXPECT_EQ(d->PageControl1->ActivePageIndex(), 4);
}

// The lathe's finishing, linked to the material or typed, shows the same
// values on the lathe sheet as in the Contour of Revolution wizard, and
// the number of passes as a whole number.
TEST_F(Config, LatheFinishingShowsWhatTheContourOfRevolutionUses) {
  if (!Form_Pocket) Form_Pocket = new TForm_Pocket();
  struct Case {
    bool linked;
    double depth, passes;
    const char *depthtext, *passestext;
  };
  for (const Case& c : {Case{true, 0.4, 0.4, "0.0500", "2"}, Case{false, 0.03, 3, "0.0300", "3"}}) {
    SCOPED_TRACE(c.linked);
    f->depthofsinglecutfinishlinked = f->depthofcutfinishlinked = c.linked ? 1 : 0;
    f->depthofsinglecutfinish = c.depth;
    f->depthofcutfinish = c.passes;
    open();
    d->setcncmilltolathemillfunc();
    EXPECT_EQ(d->E("Edit22")->Text(), c.depthtext);
    EXPECT_EQ(d->E("Edit28")->Text(), c.passestext);
    EXPECT_EQ(d->C("CheckBox21")->Checked(), c.linked);
    d->CloseWindowClicked();
    f->Pocket1Click();
    EXPECT_DOUBLE_EQ(StrToFloat(Form_Pocket->edit("EditDepthFinishContRev")->Caption()), StrToFloat(c.depthtext));
    EXPECT_EQ(Form_Pocket->edit("EditNumFinishPass")->Caption(), c.passestext);
    Form_Pocket->ExitPocketClicked();
  }
  // Linking again on the lathe sheet shows the lathe's values at once.
  open();
  d->PageControl1->SetActivePageIndex(7);
  d->C("CheckBox21")->SetChecked(true);
  EXPECT_EQ(d->E("Edit22")->Text(), "0.0500");
  // Milling's finishing depth is milling's own: linking it leaves the
  // lathe's passes alone, and passes typed on the lathe sheet leave it alone.
  d->C("CheckBox1")->SetChecked(true);
  EXPECT_TRUE(d->C("CheckBox1")->Checked());
  EXPECT_EQ(d->E("Edit28")->Text(), "3");
  d->E("Edit28")->SetText("4");
  EXPECT_TRUE(d->C("CheckBox1")->Checked());
  EXPECT_EQ(d->E("Edit2")->Text(), "0.4");
}

// Milling's depths and the lathe's are each the user's own: the panel shows
// and applies each machine's on its own sheet, SAVE writes both, and a fresh
// start reads each back as set, in either unit; what the panel shows then
// reads as typed.
TEST_F(Config, MillingsAndTheLathesValuesSurviveASaveEachAsSet) {
  if (!Form_Pocket) Form_Pocket = new TForm_Pocket();
  struct Case {
    bool metric;
    const char *millfinish, *rough, *clearance, *finish, *step;  // typed, in the unit
    double millfinishcm, roughcm, clearancecm, finishcm;
    const char *line36, *line53, *line54, *line55;
    const char* sheetrough;  // the Contour of Revolution sheet
  };
  const Case cases[] = {
      {true, "1.2", "0.25", "0.3", "0.03175", "0.03175", 1.2, 0.25, 0.3, 0.03175, "1.200000", "0.250000", "0.300000",
       "0.031750", "0.2500"},
      // In inches milling's finishing depth is a length like any other.
      {false, "0.25", "0.1", "0.125", "0.0125", "0.0125", 0.635, 0.254, 0.3175, 0.03175, "0.250000", "0.100000",
       "0.125000", "0.012500", "0.10000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.metric ? "cm" : "inches");
    readShipped();
    setMetric(c.metric);
    open();
    d->C("CheckBox1")->SetChecked(false);
    type("Edit2", c.millfinish);
    d->C("CheckBox20")->SetChecked(false);
    type("Edit21", c.rough);
    type("Edit27", c.clearance);
    d->C("CheckBox21")->SetChecked(false);
    type("Edit22", c.finish);
    type("Edit28", "3");
    type("Edit17", c.step);
    apply();
    ASSERT_TRUE(d->applied()) << (boxes().empty() ? "" : boxes()[0]);
    // Each machine's values where the user typed them, and nothing else moved.
    EXPECT_NEAR(f->depthofcutfinish, c.millfinishcm, 1e-12);
    EXPECT_EQ(f->depthofsinglecutlinked, 1);
    EXPECT_EQ(f->depthofcut, 0.4);
    EXPECT_EQ(f->depthofsinglecutfinishlinked, 1);
    LatheDepths lathe = f->latheDepths();
    EXPECT_NEAR(lathe.rough, c.roughcm, 1e-12);
    EXPECT_NEAR(lathe.clearance, c.clearancecm, 1e-12);
    EXPECT_NEAR(lathe.finish, c.finishcm, 1e-12);
    EXPECT_EQ(lathe.passes, 3.0);
    EXPECT_EQ(lathe.roughlinked + lathe.finishlinked, 0);
    EXPECT_EQ(f->parabolaexportdeltax, 180);

    const std::string saved = saveAndRestart();
    EXPECT_EQ(lineOf(saved, 36).substr(0, 9), std::string(c.line36) + " ");
    EXPECT_EQ(lineOf(saved, 53).substr(0, 9), std::string(c.line53) + " ");
    EXPECT_EQ(lineOf(saved, 54).substr(0, 9), std::string(c.line54) + " ");
    EXPECT_EQ(lineOf(saved, 55).substr(0, 9), std::string(c.line55) + " ");
    EXPECT_EQ(lineOf(saved, 56), "3         //lathe number of finish cut passes (0 to 100)");
    lathe = f->latheDepths();
    EXPECT_NEAR(f->depthofcutfinish, c.millfinishcm, 1e-6);
    EXPECT_EQ(f->depthofsinglecutlinked, 1);
    EXPECT_NEAR(lathe.rough, c.roughcm, 1e-6);
    EXPECT_NEAR(lathe.clearance, c.clearancecm, 1e-6);
    EXPECT_NEAR(lathe.finish, c.finishcm, 1e-6);
    EXPECT_EQ(lathe.passes, 3.0);
    EXPECT_EQ(f->parabolaexportdeltax, 180);

    // The panel shows each value as typed, without noise or lost digits.
    open();
    const auto typed = [](const char* text, int decimals) {
      std::string t = text;
      const size_t point = t.find('.');
      while (static_cast<int>(t.size() - point - 1) < decimals) t += '0';
      return t;
    };
    const int least = c.metric ? 4 : 5;
    EXPECT_EQ(d->E("Edit2")->Text(), typed(c.millfinish, least));
    EXPECT_EQ(d->E("Edit21")->Text(), typed(c.rough, least));
    EXPECT_EQ(d->E("Edit27")->Text(), typed(c.clearance, least));
    EXPECT_EQ(d->E("Edit22")->Text(), typed(c.finish, least));
    EXPECT_EQ(d->E("Edit28")->Text(), "3");
    EXPECT_EQ(d->E("Edit17")->Text(), c.step);
    EXPECT_EQ(d->E("Edit5")->Text(), c.metric ? "0.4" : "0.157");  // milling's, still linked
    // Applied untouched, nothing changes, and the file is written again alike.
    apply();
    d->CloseWindowClicked();
    EXPECT_EQ(composeConfigText(*f), saved);
    // The Contour of Revolution sheet opens with the lathe's values.
    f->Pocket1Click();
    EXPECT_EQ(Form_Pocket->edit("EditDepthRoughContRev")->Caption(), c.sheetrough);
    EXPECT_EQ(Form_Pocket->edit("EditNumFinishPass")->Caption(), "3");
    Form_Pocket->ExitPocketClicked();
    fs::remove(dir + "/config.txt");  // the next case starts from the shipped file
    delete Form_ConfigPanel;
    Form_ConfigPanel = d = new TForm_ConfigPanel();
  }
}

// The parabola step is kept in machine units: it shows again as typed, not
// rounded to two digits nor with the noise of its conversion.
TEST_F(Config, TheParabolaStepShowsAsTyped) {
  struct Case {
    bool metric;
    const char *typed, *shown;
    int32_t units;
  } cases[] = {{true, "0.03175", "0.03175", 180}, {false, "0.0125", "0.0125", 180}, {true, "0.1", "0.1000", 567},
               {true, "0.05", "0.0500", 283},      {false, "0.004", "0.0040", 58}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    setMetric(c.metric);
    open();
    type("Edit17", c.typed);
    apply();
    EXPECT_EQ(f->parabolaexportdeltax, c.units);
    d->CloseWindowClicked();
    open();
    EXPECT_EQ(d->E("Edit17")->Text(), c.shown);
    d->CloseWindowClicked();
  }
}

// Rates with more digits than single precision holds: the panel shows them
// and config.txt keeps them as typed, through SAVE and a restart, in either
// unit; the other unit shows the applied rate converted to its last digit.
TEST_F(Config, TheRatesComeBackAsTyped) {
  struct Case {
    bool metric;
    const char* typed[3];   // rapid, cutting, down
    const char* other[3];   // shown after switching the dialog's unit
  } cases[] = {{true, {"1234.567", "250.125", "33.3333"}, {"486.050", "98.474409", "13.123346"}},
               {false, {"100.25", "1234.567", "0.123457"}, {"254.635", "3135.80018", "0.313581"}}};
  const char* const edits[3] = {"Edit8", "Edit9", "Edit10"};
  const char* const twins[3] = {"Edit24", "Edit25", "Edit26"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.metric ? "cm/min" : "in/min");
    readShipped();
    setMetric(c.metric);
    open();
    for (int k = 0; k < 3; ++k) {
      d->C(k == 0 ? "CheckBox13" : k == 1 ? "CheckBox14" : "CheckBox15")->SetChecked(false);
      type(edits[k], c.typed[k]);
    }
    apply();
    ASSERT_TRUE(d->applied()) << (boxes().empty() ? "" : boxes()[0]);
    const std::string saved = saveAndRestart();
    open();
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(edits[k]);
      const std::string written = configDecimal(StrToFloat(c.typed[k]));
      EXPECT_EQ(lineOf(saved, 10 + k).substr(0, written.size() + 1), written + " ");
      // Every digit typed, and at least three decimals.
      std::string shown = c.typed[k];
      while (shown.size() - shown.find('.') < 4) shown += '0';
      EXPECT_EQ(d->E(edits[k])->Text(), shown);
      EXPECT_EQ(d->E(twins[k])->Text(), shown);
    }
    d->R(c.metric ? "RadioButton4" : "RadioButton5")->SetChecked(true);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(d->E(edits[k])->Text(), c.other[k]) << edits[k];
    d->CloseWindowClicked();
    fs::remove(dir + "/config.txt");
    delete Form_ConfigPanel;
    Form_ConfigPanel = d = new TForm_ConfigPanel();
  }
}

// The sequence a lathe user follows: values set on the Contour of
// Revolution sheet, a milling depth preset, the panel saved: the lathe's
// values come back after a restart, and its passes stay a whole number.
TEST_F(Config, TheLathesSheetValuesComeBackAfterAMillingPresetAndASave) {
  if (!Form_Pocket) Form_Pocket = new TForm_Pocket();
  readShipped();
  f->Pocket1Click();
  Form_Pocket->PocketPageControl->SetActivePageIndex(3);
  Form_Pocket->edit("EditDepthRoughContRev")->SetCaption("0.250");
  Form_Pocket->edit("EditNumFinishPass")->SetCaption("3");
  Form_Pocket->CreatePocketClicked();
  f->EscKeyPressfunc(27);
  f->DepthofCut500cm1Click();  // Machine > Depth of Cut : 0.40cm
  open();
  EXPECT_TRUE(d->applied());
  EXPECT_EQ(d->E("Edit21")->Text(), "0.2500");
  EXPECT_EQ(d->E("Edit22")->Text(), "0.0500");
  EXPECT_EQ(d->E("Edit28")->Text(), "3");
  EXPECT_EQ(d->E("Edit27")->Text(), "0.4000");
  EXPECT_EQ(d->E("Edit2")->Text(), "0.4000");  // milling's own
  saveAndRestart();
  f->Pocket1Click();
  EXPECT_EQ(Form_Pocket->edit("EditDepthRoughContRev")->Caption(), "0.2500");
  EXPECT_EQ(Form_Pocket->edit("EditNumFinishPass")->Caption(), "3");
  Form_Pocket->ExitPocketClicked();
}

// A config.txt written before the lathe had lines of its own reads as it
// did: the lathe takes milling's depth settings, its passes a whole number,
// and the next SAVE writes them as the lathe's.
TEST_F(Config, AFileWithoutTheLathesLinesGivesTheLatheMillingsValues) {
  std::string text = slurp(defaultInstallFolder() + "/config.txt");
  std::string old;
  for (int k = 1; k <= 52; ++k) {
    std::string line = lineOf(text, k);
    if (k == 6) line = "0.300000" + line.substr(line.find(' '));
    if (k == 36) line = "1.500000" + line.substr(line.find(' '));
    old += line + "\n";
  }
  std::ofstream(dir + "/config.txt", std::ios::binary) << old;
  f->installfolder = dir;
  ASSERT_TRUE(f->readconfigfunc());
  EXPECT_EQ(f->depthofsinglecut, static_cast<double>(0.3f));
  EXPECT_EQ(f->depthofcutfinish, 1.5);
  const LatheDepths lathe = f->latheDepths();
  EXPECT_EQ(lathe.rough, static_cast<double>(0.3f));
  EXPECT_EQ(lathe.clearance, 0.4);
  EXPECT_EQ(lathe.finish, kLatheLinkedFinishDepthCm);
  EXPECT_EQ(lathe.passes, 2.0);  // 1.5 read as a number of passes
  const std::string saved = composeConfigText(*f);
  EXPECT_EQ(saved.substr(0, old.size()), old);
  EXPECT_EQ(lineOf(saved, 53).substr(0, 9), "0.300000 ");
  EXPECT_EQ(lineOf(saved, 56).substr(0, 2), "2 ");
  // Milling's depths changed afterwards leave the lathe's as they were read.
  f->DepthofCut500cm1Click();
  f->depthofcutfinish = 4.0;
  EXPECT_EQ(f->latheDepths().rough, static_cast<double>(0.3f));
  EXPECT_EQ(f->latheDepths().passes, 2.0);
}

// The shipped config.txt with some lines' values replaced, as a user's copy.
std::string writeUsersCopy(const std::string& dir, const std::vector<std::pair<int, std::string>>& values) {
  const std::string text = slurp(defaultInstallFolder() + "/config.txt");
  std::string out;
  for (int k = 1; k <= kConfigLines; ++k) {
    std::string line = lineOf(text, k);
    for (const auto& [n, v] : values)
      if (n == k) line = v + line.substr(line.find(' '));
    out += line + "\n";
  }
  std::ofstream(dir + "/config.txt", std::ios::binary) << out;
  return out;
}

// A -1 that stands for "no continuous routing", "not holding the z axis",
// "linked to the material", "the rate the machine controller defines" or
// "the default work area" is no length: SAVE with nothing changed writes
// back every line of the file as it was, in cm and in inches, and a marker
// read in one unit is still -1 when the user switches to the other.
TEST_F(Config, SaveWithNothingChangedGivesEveryLineBackInEitherUnit) {
  const std::vector<std::pair<int, std::string>> markers = {
      {3, "-1.000000"},  {4, "-1.000000"},  {6, "-1"},  {7, "-1"},   {10, "-1.000000"}, {11, "-1.000000"},
      {12, "-1.000000"}, {30, "-1.000000"}, {31, "-1.000000"}, {35, "-1"}, {36, "-1"}, {53, "-1"}, {55, "-1"}};
  struct Case {
    const char* what;
    bool inches;       // line 2 of the file
    bool markers;      // every marker line at -1
    bool switchUnits;  // the panel switches to the other unit before SAVE
  } cases[] = {
      {"the shipped file", false, false, false},
      {"the shipped file in inches", true, false, false},
      {"every marker, cm", false, true, false},
      {"every marker, inches", true, true, false},
      {"every marker read in cm, saved in inches", false, true, true},
      {"every marker read in inches, saved in cm", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::pair<int, std::string>> values = {{2, c.inches ? "1" : "0"}};
    if (c.markers) values.insert(values.end(), markers.begin(), markers.end());
    const std::string written = writeUsersCopy(dir, values);
    freshMainForm();
    f = Form_Quorvik;
    setMetric(true);
    f->installfolder = dir;
    ASSERT_TRUE(f->readconfigfunc());
    open();
    if (c.switchUnits) {
      d->R(c.inches ? "RadioButton5" : "RadioButton4")->SetChecked(true);
      apply();
      ASSERT_TRUE(d->applied()) << (boxes().empty() ? "" : boxes()[0]);
    }
    save();
    const std::string saved = slurp(dir + "/config.txt");
    if (!c.switchUnits) {
      EXPECT_EQ(saved, written);
    }
    for (int k = 3; k <= kConfigLines; ++k) {
      const bool marker = c.markers && std::any_of(markers.begin(), markers.end(), [k](auto& m) { return m.first == k; });
      if (marker || !c.switchUnits) {
        EXPECT_EQ(lineOf(saved, k), lineOf(written, k)) << "line " << k;
      }
    }
    delete Form_ConfigPanel;
    Form_ConfigPanel = d = new TForm_ConfigPanel();
  }
}

// The lathe's values as config.txt holds them survive the Contour of
// Revolution sheet's Create and a SAVE to the digit, in either unit: the
// sheet shows every digit, and a value left as shown (a depth linked to the
// material too) is the value held.
TEST_F(Config, TheLathesValuesSurviveCreateAndSaveToTheDigit) {
  if (!Form_Pocket) Form_Pocket = new TForm_Pocket();
  struct Case {
    const char* what;
    bool metric;
    const char *rough, *clearance, *finish;                 // lines 53 to 55
    const char *sheetrough, *sheetclearance, *sheetfinish;  // as the sheet shows them
  } cases[] = {
      {"cm", true, "0.212500", "0.637500", "0.045500", "0.2125", "0.6375", "0.0455"},
      {"inches", false, "0.083650", "0.250980", "0.017910", "0.08365", "0.25098", "0.01791"},
      {"inches, depths linked to the material", false, "-1", "0.157480", "-1", "0.15748", "0.15748", "0.019685"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string written =
        writeUsersCopy(dir, {{2, c.metric ? "0" : "1"}, {53, c.rough}, {54, c.clearance}, {55, c.finish}});
    freshMainForm();
    f = Form_Quorvik;
    f->installfolder = dir;
    ASSERT_TRUE(f->readconfigfunc());
    f->Pocket1Click();
    TForm_Pocket& p = *Form_Pocket;
    p.PocketPageControl->SetActivePageIndex(3);
    EXPECT_EQ(p.edit("EditDepthRoughContRev")->Caption(), c.sheetrough);
    EXPECT_EQ(p.edit("EditOutMatClearContRev")->Caption(), c.sheetclearance);
    EXPECT_EQ(p.edit("EditDepthFinishContRev")->Caption(), c.sheetfinish);
    p.CreatePocketClicked();
    f->EscKeyPressfunc(27);
    open();
    save();
    const std::string saved = slurp(dir + "/config.txt");
    for (int k = 53; k <= 56; ++k) EXPECT_EQ(lineOf(saved, k), lineOf(written, k)) << "line " << k;
    delete Form_ConfigPanel;
    Form_ConfigPanel = d = new TForm_ConfigPanel();
  }
}

// The work area's width and height as typed in the panel come back from
// config.txt to the digit, on the panel and in the program, in either unit.
TEST_F(Config, TheWorkAreaComesBackAsTyped) {
  struct Case {
    bool metric;
    const char *width, *height;
  } cases[] = {{true, "61.2513", "40.0007"}, {false, "24.11468", "15.123457"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.metric ? "cm" : "inches");
    readShipped();
    setMetric(c.metric);
    open();
    d->C("CheckBox6")->SetChecked(false);
    d->C("CheckBox7")->SetChecked(false);
    type("EditWidth", c.width);
    type("EditHeight", c.height);
    apply();
    ASSERT_TRUE(d->applied()) << (boxes().empty() ? "" : boxes()[0]);
    const std::string saved = saveAndRestart();
    EXPECT_EQ(lineOf(saved, 30).substr(0, 10), configDecimal(StrToFloat(c.width)) + " ");
    EXPECT_EQ(lineOf(saved, 31).substr(0, 10), configDecimal(StrToFloat(c.height)) + " ");
    EXPECT_EQ(f->workareawidth, StrToFloat(c.width));
    EXPECT_EQ(f->workareaheight, StrToFloat(c.height));
    open();
    EXPECT_EQ(d->E("EditWidth")->Text(), c.width);
    EXPECT_EQ(d->E("EditHeight")->Text(), c.height);
    d->CloseWindowClicked();
    fs::remove(dir + "/config.txt");
    delete Form_ConfigPanel;
    Form_ConfigPanel = d = new TForm_ConfigPanel();
  }
}

}  // namespace
