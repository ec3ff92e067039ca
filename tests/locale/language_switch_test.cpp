// The language routines on the main form: the switch from the menu, the
// state it must leave alone, the table it fills, and the unit phase.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/calltrace.h"
#include "app/form.h"
#include "platform/ui.h"
#include "app/globals.h"
#include "dialogs/input_parameter.h"
#include "dialogs/line_parameters.h"
#include "dialogs/point_parameters.h"
#include "display/manual_page_setup.h"
#include "geometry/convcl.h"
#include "locale/mainmenu.h"
#include "support/fixtures.h"
#include "locale/golden.h"

namespace {

const std::string IN = "\"";

// The defaulted comparison covers all five fields, so two whole snapshots can be compared with one
// ==.
struct ItemState {
  std::string caption, shortcut;
  bool checked, enabled, visible;
  bool operator==(const ItemState&) const = default;
};

// Items are taken in the order of mainMenuItems, so the same index in two snapshots is the same
// item and also gives its name.
std::vector<ItemState> menuSnapshot(TForm_Quorvik& f) {
  std::vector<ItemState> out;
  for (int i = 0; i < qvlocale::mainMenuItemCount; ++i) {
    TMenuItem* m = f.menuitem(qvlocale::mainMenuItems[i].name);
    out.push_back({m->Caption(), m->ShortCut(), m->Checked(), m->Enabled(), m->Visible()});
  }
  return out;
}

// Copies the strings, so a routine that later rewrites MessageTable leaves the snapshot as it was.
std::vector<std::string> tableSnapshot() { return std::vector<std::string>(MessageTable, MessageTable + MESSAGECOUNT); }

// Adds the three marks as 0 or 1; a result of 1 means that exactly one language is marked.
int checkedLanguages(TForm_Quorvik& f) {
  return f.menuitem("English1")->Checked() + f.menuitem("French1")->Checked() + f.menuitem("Spanish1")->Checked();
}

class LanguageSwitch : public ::testing::Test {
 protected:
  // The table is emptied before the form is built, so an entry found filled afterwards was written
  // while building it, and one still empty was not. The input dialog is made if absent and stays
  // for later tests.
  void SetUp() override {
    for (std::string& entry : MessageTable) entry.clear();  // as at program start
    freshMainForm();
    f = Form_Quorvik;
    // The machine-kind words are program globals: start from the defaults.
    drilllabel = "Drill Diameter";
    depthlabel = "Depth of Cut and ";
    if (!Form_InputParameter) Form_InputParameter = new TForm_InputParameter();
  }
  // The words and the unit flags are globals that outlive a test. Put back here, they keep a laser
  // or inch test from changing the captions of the next one.
  void TearDown() override {
    drilllabel = "Drill Diameter";
    depthlabel = "Depth of Cut and ";
    setUnits(true);
  }
  // The unit the routines read is that of the conversions; the Units menu's
  // check mark is left as the layout has it, so a routine that read the
  // mark instead would show centimetre texts.
  static void setUnits(bool metric) {
    // Both flags are written together, so one is always the opposite of the other.
    conv.metric = metric ? 1 : 0;
    conv.imperial = metric ? 0 : 1;
  }
  // The codes are the values languageselection holds after each routine: 1 French, 2 Spanish, 0
  // English. A code other than 1 or 2 runs English.
  void runRoutine(int code) {
    if (code == 1) f->frenchfunc();
    else if (code == 2) f->spanishfunc();
    else f->englishfunc();
  }
  TForm_Quorvik* f = nullptr;
};

TEST_F(LanguageSwitch, MenuRoundTripChangesNothingButCaptionsAndLanguageMarks) {
  // A state with every variant in play: inches, laser, custom values recorded.
  setUnits(false);
  f->lasermode = 1;
  drilllabel = "Laser Width";
  // Recorded custom sizes bring in the captions that carry numbers, which are built from the unit
  // and the values rather than copied from a fixed text.
  f->customworkwidth = f->customworkheight = 5.0;
  f->customdrilldiameter = 0.2;
  f->customdepthofcut = 0.3;
  f->menuitem("Window1")->SetChecked(true);  // some state a switch must leave alone
  f->menuitem("Grid1")->SetChecked(true);
  f->menuitem("Save2")->SetEnabled(false);
  // The starting point has to come from the English routine, not from the constructor: the two
  // leave different texts, such as table entries 502 and 503, and the comparison after the round
  // trip would fail on them.
  f->englishfunc();
  // A text from the table stands on the tip line, so the switches have to translate it and finally
  // bring back the same English words.
  f->StaticText4->SetCaption(MessageTable[41]);
  const auto menuBefore = menuSnapshot(*f);
  const auto tableBefore = tableSnapshot();
  const std::string tipBefore = f->StaticText4->Caption();

  // English comes last, so that the end state can be compared whole with the snapshots taken
  // before the loop.
  const char* order[] = {"French1", "Spanish1", "English1"};
  for (const char* item : order) {
    f->menuitem(item)->Click();
    EXPECT_EQ(checkedLanguages(*f), 1) << item;
    EXPECT_TRUE(f->menuitem(item)->Checked()) << item;
    const auto now = menuSnapshot(*f);
    for (int i = 0; i < qvlocale::mainMenuItemCount; ++i) {
      const std::string name = qvlocale::mainMenuItems[i].name;
      EXPECT_EQ(now[i].enabled, menuBefore[i].enabled) << name;
      EXPECT_EQ(now[i].visible, menuBefore[i].visible) << name;
      EXPECT_EQ(now[i].shortcut, menuBefore[i].shortcut) << name;
      // The language marks move with each click and are checked above; the mark of any other item
      // must stay.
      if (name != "English1" && name != "French1" && name != "Spanish1") {
        EXPECT_EQ(now[i].checked, menuBefore[i].checked) << name;
      }
    }
  }
  // This also compares captions and language marks, which the loop leaves out because they differ
  // while French or Spanish is in force.
  EXPECT_TRUE(menuSnapshot(*f) == menuBefore);
  EXPECT_TRUE(tableSnapshot() == tableBefore);
  EXPECT_EQ(f->StaticText4->Caption(), tipBefore);
  EXPECT_EQ(f->languageselection, 0);
}

TEST_F(LanguageSwitch, FillsTheGoldenTableOfEachLanguage) {
  const struct {
    int code;
    const char* file;
  } cases[] = {{1, "golden/messages_fr.txt"}, {2, "golden/messages_es.txt"}, {0, "golden/messages_en.txt"}};
  // Each routine runs over the table the one before it left, so the comparison also covers texts
  // carried over from another language.
  for (const auto& c : cases) {
    runRoutine(c.code);
    EXPECT_EQ(f->languageselection, c.code);
    const std::string golden = readGolden(c.file);
    // The path is relative to the current folder. If the file is not found there, readGolden
    // returns an empty string and the test stops here with the file's name.
    ASSERT_FALSE(golden.empty()) << c.file;
    EXPECT_EQ(serializeGolden(tableSnapshot()), golden) << c.file;
  }
}

TEST_F(LanguageSwitch, ShowsTheTipOnShowInTheNewLanguage) {
  f->englishfunc();
  f->StaticText4->SetCaption("TIP : 'click to locate FIRST point of LINE'");
  f->spanishfunc();
  EXPECT_EQ(f->StaticText4->Caption(), "CONSEJO : 'haga clic para ubicar PRIMER punto de la LÍNEA'");
  // Entry 2 is Spanish at this point, because spanishfunc has just run. The 89 blanks after it
  // must not keep the tip from being recognised, and the French text is expected without them.
  f->StaticText4->SetCaption(MessageTable[2] + std::string(89, ' '));
  f->frenchfunc();
  EXPECT_EQ(f->StaticText4->Caption(), "CONSEIL : 'sélectionner une commande du MENU'");
}

TEST_F(LanguageSwitch, UnitPhaseNumberTexts) {
  struct Case {
    bool metric;
    double drill, depth, width, height;
    const char* item;
    std::string expected;
  };
  // Drill and depth are given in centimetres in both unit systems, the work area in the unit in
  // force. In inches 0.47625 / 2.54 = 0.1875 shows as 0.188 and 0.5 / 2.54 = 0.19685 as 0.197,
  // while a width of 23.125 shows unchanged.
  const Case cases[] = {
      {false, 0.47625, 0.4, 15.75, 9.5, "DrillCustom1", "Drill Diameter : Custom 0.188" + IN},
      {true, 0.47625, 0.4, 58.7, 38.4, "DrillCustom1", "Drill Diameter : Custom 0.47625cm"},
      {false, 0.3175, 0.5, 23.125, 15.75, "DepthofCut1", "Depth of Cut : Custom 0.197" + IN},
      {true, 0.3175, 0.5, 121.92, 58.7, "WorkCustom2", "Custom : 122.0cmx58.7cm"},
      {false, 0.3175, 0.5, 23.125, 15.75, "WorkCustom2", "Custom : 23.125" + IN + "x15.750" + IN},
  };
  for (const auto& c : cases) {
    setUnits(c.metric);
    f->drilldiameter = c.drill;
    f->depthofcut = c.depth;
    f->workareawidth = c.width;
    f->workareaheight = c.height;
    // The 1.0 just marks the sizes as recorded. The numbers in the captions come from the four
    // current values set above, so 1.0 appears in none of them.
    f->customworkwidth = f->customworkheight = f->customdrilldiameter = f->customdepthofcut = 1.0;
    f->englishfunc();
    EXPECT_EQ(f->menuitem(c.item)->Caption(), c.expected) << c.item << " " << c.metric;
  }
  // This reads what the last row left, so that row has to stay in inches with a drill of 0.3175.
  EXPECT_EQ(Form_InputParameter->customdrilltext, "0.125");  // 0.3175 cm, in inches
  // A recorded value must lie strictly above the threshold.
  f->customworkwidth = 0.000001;
  f->customdrilldiameter = 0.000001;
  f->frenchfunc();
  EXPECT_EQ(f->menuitem("WorkCustom2")->Caption(), "Aire de machinage sur mesure");
  EXPECT_EQ(f->menuitem("DrillCustom1")->Caption(), "Mèche sur mesure");
}

TEST_F(LanguageSwitch, LaserModeCaptionsInEveryLanguage) {
  // The mode and the word are separate globals or fields, and setting one does not set the other
  // here, so the test sets both.
  f->lasermode = 1;
  drilllabel = "Laser Width";
  for (int code : {0, 1, 2}) {
    runRoutine(code);
    EXPECT_EQ(f->menuitem("ThreadHole1")->Caption(), "Laser Power");
    EXPECT_EQ(f->menuitem("none1")->Caption(), "100 %");
    EXPECT_EQ(f->menuitem("Tap181")->Caption(), "0 %");
    EXPECT_EQ(f->menuitem("DepthofCut500cm1")->Caption(), "Laser Pass : 1");
  }
  // Spanish ran last in the loop, so its caption is the one standing here.
  EXPECT_EQ(f->menuitem("DepthofCut1")->Caption(), "&Profundidad de Corte : A Medida");
  f->englishfunc();
  EXPECT_EQ(f->menuitem("DrillCustom1")->Caption(), "Laser Width : Custom");
  // The entry is put together from drilllabel and " : ", so it follows the machine kind as well as
  // the language.
  EXPECT_EQ(MessageTable[504], "Laser Width : ");
}

// SetUp calls no language routine, so these are the texts of the newly built form. They differ
// from what a routine writes, even in punctuation: "&Circle, Arc" has a blank after the comma,
// "&Cercle,Arc" has none.
TEST_F(LanguageSwitch, BeforeAnySwitchTheConstructorsEnglishTextsStand) {
  EXPECT_EQ(f->languageselection, 0);
  EXPECT_TRUE(f->menuitem("English1")->Checked());
  EXPECT_EQ(checkedLanguages(*f), 1);
  EXPECT_EQ(f->StaticText4->Caption(), "TIP : 'select a MENU Command'");
  EXPECT_EQ(MessageTable[152], "TIP : 'Input Drill Diameter size'");
  EXPECT_EQ(MessageTable[502], "");  // written by the first routine only
  EXPECT_EQ(MessageTable[503], "");
  EXPECT_EQ(f->menuitem("French1")->Caption(), "&French");  // layout captions
  EXPECT_EQ(f->menuitem("Arc1")->Caption(), "&Circle, Arc");
  f->frenchfunc();
  EXPECT_EQ(f->menuitem("French1")->Caption(), "&Français");
  EXPECT_EQ(f->menuitem("Arc1")->Caption(), "&Cercle,Arc");
  EXPECT_EQ(f->menuitem("Line1")->ShortCut(), "Ctrl+Alt+L");
}

TEST_F(LanguageSwitch, SnapReadoutAndParabolaLabel) {
  // The status line and option-panel label, as the form's layout names them.
  auto* snap = f->Find<TStaticText>("StaticText3");
  if (!snap) snap = new TStaticText(f, "StaticText3", "Snap (F3) : OFF");
  auto* label5 = f->Find<TLabel>("Label5");
  if (!label5) label5 = new TLabel(f->Panel1, "Label5", "PARABOLA");
  // A width other than the expected 216 is set first, so that the change made by the English
  // routine can be seen.
  snap->SetWidth(100);

  f->snapon = 1;
  f->tangent2pts = 1;
  f->englishfunc();
  // The 34 blanks after ON are part of the caption and must be kept in the comparison.
  EXPECT_EQ(snap->Caption(), "Snap (F3) : ON" + std::string(34, ' '));
  EXPECT_EQ(snap->Width(), 216);
  EXPECT_EQ(label5->Caption(), "2PTS+TANGENT");

  // English has just set 216; without going back to 100 the check below could not tell an
  // untouched width from one set again.
  snap->SetWidth(100);
  f->snapon = 0;
  f->tangent2pts = 0;
  f->spanishfunc();
  EXPECT_EQ(snap->Caption(), "Snap (F3) : APAGADO");
  EXPECT_EQ(snap->Width(), 100);  // French and Spanish leave the width alone
  EXPECT_EQ(label5->Caption(), "3 PUNTOS");
}

TEST_F(LanguageSwitch, CommandsNotYetBuiltSayTheyAreNotAvailable) {
  ScopedScriptedUi ui;
  // Cleared first, so that the 1 found below was set by this command.
  refocus = 0;
  const int before = tracepos;
  f->menuitem("ImportGerber1")->Click();
  // The click must add two trace entries, the handler and then the routine it calls. The test
  // stops if the count is wrong, because the names are read at fixed places after it.
  ASSERT_EQ(tracepos, before + 2);
  EXPECT_STREQ(tracenames[before], "TForm_Quorvik::ImportGerber1Click");
  EXPECT_STREQ(tracenames[before + 1], "TForm_Quorvik::commandNotAvailable");
  ASSERT_EQ(ui->boxes().size(), 1u);
  EXPECT_EQ(ui->boxes()[0], "box|      Warning !|Import .GRB : not available in this version.|OK");
  EXPECT_EQ(refocus, 1);
  // The caption of the language in force, without its accelerator marks.
  f->menuitem("Spanish1")->Click();
  EXPECT_STREQ(tracenames[before + 2], "TForm_Quorvik::Spanish1Click");
  EXPECT_STREQ(tracenames[before + 3], "Form_Quorvik::spanishfunc");
  // The caption is set by hand with its mark before DXF, so the expected message does not depend
  // on the translated menu text.
  f->menuitem("ExportDXF1")->SetCaption("Exportar .&DXF");
  f->commandNotAvailable(f->menuitem("ExportDXF1")->Caption());
  EXPECT_EQ(ui->boxes().back(), "box|Precaución!|Exportar .DXF : no disponible en esta versión.|OK");
  // The depth is back at its value with no traced routine running, so each one entered has also
  // been left.
  EXPECT_EQ(tracedepth, -1);
}

// A control of a dialog as the dialog's layout names it, made here when the
// dialog has not made it yet.
template <class T>
T* control(TForm* form, const std::string& name) {
  if (T* c = form->Find<T>(name)) return c;
  return new T(form, name);
}

TEST_F(LanguageSwitch, DialogAndStatusTextsFollowTheLanguage) {
  if (!Form_LineParameters) Form_LineParameters = new TForm_LineParameters();
  if (!Form_PointParameters) Form_PointParameters = new TForm_PointParameters();
  if (!Form_ManualPageSetup) Form_ManualPageSetup = new TForm_ManualPageSetup();
  auto* length = control<TLabel>(Form_LineParameters, "Label4");
  auto* useMouse = control<TCheckBox>(Form_PointParameters, "ChkBox_UseMouse");
  auto* style = control<TComboBox>(Form_ManualPageSetup, "Style");
  // The list is filled only when empty, so it holds two items whether or not the dialog had filled
  // it, and the counts below stay valid.
  if (style->Count() == 0) {
    style->AddItem("Real Dimensions");
    style->AddItem("Fit To Page");
  }
  auto* keys = control<TStaticText>(f, "StaticText5");

  // The unit is set before the routine runs, because the routine puts it into the label: "(pulg.)"
  // for inches here, "(cm)" in the French round.
  setUnits(false);
  f->spanishfunc();
  EXPECT_EQ(length->Caption(), "Largo(pulg.)");
  EXPECT_EQ(Form_LineParameters->Caption(), "Parámetros de Línea");

  setUnits(true);
  f->frenchfunc();
  EXPECT_EQ(length->Caption(), "Longueur (cm)");
  EXPECT_EQ(useMouse->Caption(), "Utiliser la souris ");
  EXPECT_EQ(keys->Caption(), "F1:INFO F3:REJOINDRE F5:CONSEIL F7:OPTIONS F9:RÉPÉTER ESC:ANNULER");
  EXPECT_EQ(Form_ManualPageSetup->Caption(), "Configuration de la page");
  // The count is asserted before the items are read by index.
  ASSERT_EQ(style->Count(), 2);
  EXPECT_EQ(style->Item(0), "Dimensions réelles");
  EXPECT_EQ(style->Item(1), "Ajuster aux dimensions de la page");

  // Running the same routine twice shows that the items are replaced: one that added its two texts
  // each time would leave more than two.
  f->englishfunc();
  f->englishfunc();
  EXPECT_EQ(style->Count(), 2);
  // The small "to" tells the routine's text from the "Fit To Page" added by hand above.
  EXPECT_EQ(style->Item(1), "Fit to Page");
  EXPECT_EQ(keys->Caption(), "F1:INFO  F3:SNAP  F5:TIP  F7:OPTIONS  F9:REDO  ESC:CANCEL");
}

}  // namespace
