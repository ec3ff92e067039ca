// The configuration dialog: APPLY's checks and conversions, SAVE's file and
// its round trip through the start-up reader, presets, the unit switch and
// the change tracking.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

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
  EXPECT_EQ(ui_->events, (std::vector<std::string>{"beep", "box|      Warning !|File not saved.|OK"}));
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
  d->C("CheckBox1")->SetChecked(true);
  EXPECT_TRUE(d->C("CheckBox1")->Checked());
  EXPECT_EQ(d->E("Edit28")->Text(), "2");
  // Typed on the lathe sheet, the number unlinks the setting.
  d->E("Edit28")->SetText("4");
  EXPECT_FALSE(d->C("CheckBox1")->Checked());
  EXPECT_EQ(d->E("Edit2")->Text(), "4");
}

}  // namespace
