// The pocket wizard: opening, validation and storage of each sheet, the
// selection mode and the arming of the main form.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QWidget>

#include "../../tools/pictures/picture_list.h"
#include "app/globals.h"
#include "config/config_panel.h"
#include "costing/material_globals.h"
#include "dialogs/input_parameter.h"
#include "geometry/convcl.h"
#include "platform/errors.h"
#include "platform/ui.h"
#include "toolpath/pocket_form.h"
#include "support/files.h"
#include "toolpath_fixture.h"

namespace {

class PocketWizardTest : public ToolpathTest {
 protected:
  void SetUp() override {
    ToolpathTest::SetUp();
    delete Form_Pocket;
    Form_Pocket = new TForm_Pocket();
    cnclathe = 1;
    conv.metric = 1;
    bySegment(true);
  }
  void TearDown() override { conv.metric = 1; }
  TForm_Pocket& P() { return *Form_Pocket; }
  void bySegment(bool v) { F().menuitem("Segment1")->SetChecked(v); }
  void page(int i) { P().PocketPageControl->SetActivePageIndex(i); }
};

TEST_F(PocketWizardTest, ValidationTable) {
  const struct {
    int page;
    const char* edit;
    const char* text;
    bool metric;
    double TForm_Pocket::*member;
    double stored;   // expected value of the member afterwards
    const char* message;  // start of the message, "" when accepted
  } cases[] = {
      {5, "Edit9", "0", true, &TForm_Pocket::drilldwell, 0.0, ""},
      {5, "Edit9", "-5", true, &TForm_Pocket::drilldwell, 0.0, ""},
      {5, "Edit9", "0.0000009", true, &TForm_Pocket::drilldwell, 0.0, ""},
      {5, "Edit9", "0.005", true, &TForm_Pocket::drilldwell, 0.0, "The value entered for the \"Dwell Time"},
      {5, "Edit9", "999.999999", true, &TForm_Pocket::drilldwell, 999.999999, ""},
      {5, "Edit9", "1000", true, &TForm_Pocket::drilldwell, 0.0, "The value entered for the \"Dwell Time"},
      {6, "Edit14", "0", true, &TForm_Pocket::tappitch, 2.54, "The value entered for the \"Pitch\""},
      {6, "Edit14", "0.0000005", true, &TForm_Pocket::tappitch, 2.54, "The value entered for the \"Pitch\""},
      {6, "Edit14", "-1.5", true, &TForm_Pocket::tappitch, 2.54, "The value entered for the \"Pitch\""},
      {6, "Edit14", "-20", false, &TForm_Pocket::tappitch, 2.54, "The value entered for the \"TPI\""},
      {6, "Edit12", "0.000001", true, &TForm_Pocket::tapdepth, 0.000001, "The thread could not be made:\nthe length is too short"},
      {5, "Edit8", "0.00001", true, &TForm_Pocket::drillpeckn, 0.00001, "The value entered for the \"Depth of nth Peck\""},
      {7, "Edit18", "0", false, &TForm_Pocket::threadpitch, 5.08, "The value entered for the \"TPI\""},
      {3, "EditNumFinishPass", "2.5", true, &TForm_Pocket::numfinishpass, 2.0, "The value entered for the \"Number"},
      {3, "EditNumFinishPass", "3", true, &TForm_Pocket::numfinishpass, 3.0, ""},
      {3, "EditNumFinishPass", "101", true, &TForm_Pocket::numfinishpass, 2.0, "The value entered for the \"Number"},
      {3, "EditDepthRoughContRev", "0", true, &TForm_Pocket::depthroughcontrev, 0.4, "The value entered for the \"In Material Depth Per Pass Roughing"},
      {5, "Edit11", "-3", false, &TForm_Pocket::drillretract, -7.62, ""},
      {5, "Edit1", "", true, &TForm_Pocket::drilldepth, 2.54, "The value entered for the \"Depth of Drill"},
      {1, "EditContPockRngVal", "1", false, &TForm_Pocket::contpockrngval, 2.54, ""},
      {1, "EditContPockRngVal", "0.3175", true, &TForm_Pocket::contpockrngval, 0.3175, ""},  // the tool size
      {1, "EditContPockRngVal", "0.3174", true, &TForm_Pocket::contpockrngval, 0.3174, "The \"Pocket Size\" is Invalid because"},
      {1, "EditContPockRngVal", "1000001", true, &TForm_Pocket::contpockrngval, 1.0, "The value entered for the \"Pocket Size\""},
  };
  for (const auto& c : cases) {
    SetUp();
    conv.metric = c.metric;
    F().Pocket1Click();
    page(c.page);
    P().edit(c.edit)->SetCaption(c.text);
    ScopedScriptedUi ui;
    P().CreatePocketClicked();
    const std::string where = std::string(c.edit) + " '" + c.text + "'";
    EXPECT_NEAR(P().*(c.member), c.stored, 1e-12) << where;
    std::vector<std::string> shown;
    for (const std::string& e : ui->events)
      if (e.rfind("message|", 0) == 0) shown.push_back(e.substr(8));
    if (*c.message) {
      ASSERT_EQ(shown.size(), 1u) << where;
      EXPECT_EQ(shown[0].rfind(c.message, 0), 0u) << where << ": " << shown[0];
      EXPECT_EQ(ui->beeps(), 1) << where;
      EXPECT_TRUE(P().Visible()) << where;
    } else {
      EXPECT_TRUE(shown.empty()) << where << ": " << (shown.empty() ? "" : shown[0]);
      EXPECT_FALSE(P().Visible()) << where;
    }
  }
}

TEST_F(PocketWizardTest, TabSheetSharesOneMessageAndKeepsAValidWidth) {
  F().Pocket1Click();
  page(4);
  P().edit("Edit3")->SetCaption("0.5");
  P().edit("Edit4")->SetCaption("");
  ScopedScriptedUi ui;
  P().CreatePocketClicked();
  EXPECT_DOUBLE_EQ(P().tabwidth, 0.5);
  EXPECT_DOUBLE_EQ(P().tabdepth, 0.2);
  ASSERT_EQ(ui->events.size(), 2u);
  EXPECT_EQ(ui->events[1].rfind("message|The value entered for the \"Tab Size\"", 0), 0u);
  // A text that is not a number is the conversion error.
  P().edit("Edit3")->SetCaption("abc");
  EXPECT_THROW(P().CreatePocketClicked(), EConvertError);
}

TEST_F(PocketWizardTest, CreateArmsTheOperationOrRefusesTheSelectionMode) {
  F().Pocket1Click();
  EXPECT_FALSE(F().ContentEnabled());
  page(2);
  {
    ScopedScriptedUi ui;
    P().CreatePocketClicked();  // Select > Segment: no zone
    ASSERT_EQ(ui->events.size(), 2u);
    EXPECT_EQ(ui->events[1], "message|Before creating a pocket zone, you must have:\n|Select| -> |Window| checked in the main menu.");
    EXPECT_EQ(P().PocketOp, -1);
    EXPECT_FALSE(P().Visible());
    EXPECT_TRUE(F().ContentEnabled());
  }
  bySegment(false);
  F().Pocket1Click();
  page(2);
  P().RadioButton[5]->SetChecked(true);
  P().CreatePocketClicked();
  EXPECT_EQ(P().PocketOp, 2);
  EXPECT_EQ(P().zigzagVariant(), 5);
  EXPECT_EQ(F().offsetauto, 1);
  EXPECT_EQ(F().copysegsel, 1);
  EXPECT_EQ(F().StaticText4->Caption(), "TIP : 'click to place FIRST point of ZIG-ZAG POCKET WINDOW'");

  const struct {
    int page, op;
  } ops[] = {{0, 0}, {1, 1}, {3, 3}, {4, 9}, {5, 11}, {6, 12}, {7, 13}};
  bySegment(true);
  const uint8_t millinglink = F().depthofsinglecutlinked;
  const double millingfinish = F().depthofcutfinish;
  for (const auto& o : ops) {
    F().Pocket1Click();
    page(o.page);
    P().CreatePocketClicked();
    EXPECT_EQ(P().PocketOp, o.op) << o.page;
  }
  // The revolution sheet hands its values to the lathe's settings, and
  // milling's stay as they were.
  EXPECT_EQ(F().lathedepthskept, 1);
  EXPECT_EQ(F().latheDepths().passes, P().numfinishpass);
  EXPECT_EQ(F().depthofsinglecutlinked, millinglink);
  EXPECT_EQ(F().depthofcutfinish, millingfinish);

  // The tab sheet with Select > Window: the circular-or-contour message.
  bySegment(false);
  F().Pocket1Click();
  page(4);
  ScopedScriptedUi ui;
  P().CreatePocketClicked();
  EXPECT_EQ(ui->events.back().rfind("message|Before creating a circular or contour pocket", 0), 0u);
}

TEST_F(PocketWizardTest, OpeningShowsStoredLengthsInTheUnit) {
  conv.metric = 0;
  P().CheckBoxCircPockRng->SetChecked(true);
  EXPECT_DOUBLE_EQ(P().circpockrngval, -1.0);  // checking it forgets the ring
  P().circpockrngval = 2.54;
  F().Pocket1Click();
  EXPECT_EQ(P().edit("EditCircPockRngVal")->Caption(), "1.000");
  EXPECT_EQ(P().Find<TLabel>("Label15")->Caption(), "C - Thread per Inch (TPI) :");
  // Automatic drilling with a 0.47625 cm tool: three times it, as shown.
  F().drilldiameter = 0.47625;
  conv.metric = 1;
  P().CheckBox2->SetChecked(true);
  EXPECT_EQ(P().edit("Edit5")->Caption(), "1.429");
  page(5);
  P().CreatePocketClicked();
  EXPECT_DOUBLE_EQ(P().drillpeck1, 1.429);
}

TEST_F(PocketWizardTest, LatheFinishingOpensWithPassesThatCutTheWholeAllowance) {
  // Linked to the material, the finishing slots hold milling depths (0.4
  // cm): as lathe values they left a 0.16 cm allowance and no pass.
  struct Case {
    bool linked;
    double depth, passes;
  };
  for (const Case& c : {Case{true, 0.05, 2.0}, Case{false, 0.03, 3.0}}) {
    F().depthofsinglecutfinishlinked = F().depthofcutfinishlinked = c.linked ? 1 : 0;
    F().depthofsinglecutfinish = c.linked ? 0.4 : 0.03;
    F().depthofcutfinish = c.linked ? 0.4 : 3.0;
    F().Pocket1Click();
    EXPECT_DOUBLE_EQ(P().depthfinishcontrev, c.depth);
    EXPECT_DOUBLE_EQ(P().numfinishpass, c.passes);
    // The allowance is a whole number of passes deep.
    EXPECT_GE(P().numfinishpass, 1.0);
  }
}

TEST_F(PocketWizardTest, LatheValuesChangeOnlyWhenTheUserChangesThemForTheLathe) {
  // The lathe's roughing, clearance and finishing share their settings with
  // milling's depths. Commands that are not lathe commands (a milling
  // export with the material "Other", whose depth per pass is 6 cm, the
  // cost estimate, the depth and tool menus) leave the Contour of
  // Revolution sheet as it was: with the shipped, linked settings and with
  // values the user typed on the sheet.
  struct Command {
    const char* name;
    std::function<void()> run;
    double depthofcut = 0.4;  // milling's depth of cut beforehand
  };
  const std::string dir = makeScratchDir("lathe-values");
  const Command commands[] = {
      {"milling export",
       [&] {
         ScopedScriptedUi u;
         u->files = {dir + "/job.rs", dir + "/job.nc"};
         F().Export1Click();
         EXPECT_EQ(u->fileRequests.size(), 2u);
         // Milling's own depth follows the material while linked to it.
         EXPECT_DOUBLE_EQ(F().depthofsinglecut, F().depthofsinglecutlinked ? 6.0 : 0.25);
       }},
      {"cost estimate", [&] { F().ComputeCostfunc(routs, F().tracecnt, 0); }},
      {"depth of cut 0.4 cm",
       [&] {
         ScopedScriptedUi u;
         F().DepthofCut500cm1Click();
       },
       1.0},
      {"custom depth of cut",
       [&] {
         ScopedScriptedUi u;
         if (!Form_InputParameter) Form_InputParameter = new TForm_InputParameter();
         F().DepthofCut1Click();
         Form_InputParameter->Edit_X1->SetText("1.2");
         Form_InputParameter->Edit_X2->SetText("0.3");
         Form_InputParameter->Butn_ContinueClickEvent();
       }},
      {"depth of cut 0.4 cm, then the Configuration panel applied as it shows",
       [&] {
         ScopedScriptedUi u;
         F().DepthofCut500cm1Click();
         if (!Form_ConfigPanel.get()) Form_ConfigPanel = new TForm_ConfigPanel();
         F().Configuration1Click();
         TForm_ConfigPanel* d = Form_ConfigPanel;
         d->Find<TButton>("Button2")->Click();
         d->Hide();
         EXPECT_DOUBLE_EQ(F().depthofcut, 0.4);
       },
       1.0},
      {"tool size limiting the depth of cut",
       [&] {
         ScopedScriptedUi u;
         F().menuitem("DepthofCut1")->SetChecked(true);
         const bool deeper = F().depthofcut > 6.0;
         F().BiteDremel181Click();
         if (deeper) {
           EXPECT_DOUBLE_EQ(F().depthofcut, 6.0);  // the material's deepest
         }
       },
       7.0},
  };
  struct Sheet {
    const char *rough, *finish, *passes, *clearance;  // typed, or nullptr: the shipped settings
  };
  const Sheet sheets[] = {{nullptr, nullptr, nullptr, nullptr}, {"0.25", "0.03", "3", "0.3"}};
  for (const Sheet& sh : sheets)
    for (const Command& c : commands) {
      SCOPED_TRACE(std::string(c.name) + (sh.rough ? ", values typed on the sheet" : ", shipped settings"));
      SetUp();
      matkind = 4;
      F().depthofcut = c.depthofcut;
      F().giveLatheDepths();  // as reading a config.txt without the lathe's lines does at start
      store({makeLine(0, 0, 5669, 0)});
      routs[0] = objects[0];
      routedobj[0] = 1, routindex[0] = 0, F().tracecnt = 1;
      F().Pocket1Click();
      if (sh.rough) {
        page(3);
        P().edit("EditDepthRoughContRev")->SetText(sh.rough);
        P().edit("EditDepthFinishContRev")->SetText(sh.finish);
        P().edit("EditNumFinishPass")->SetText(sh.passes);
        P().edit("EditOutMatClearContRev")->SetText(sh.clearance);
        P().CreatePocketClicked();
      } else {
        P().ExitPocketClicked();
      }
      const struct {
        double rough, clearance, finish, passes;
      } before{P().depthroughcontrev, P().outmatclearcontrev, P().depthfinishcontrev,
                               P().numfinishpass};
      c.run();
      const double millsinglecut = F().depthofsinglecut, millcut = F().depthofcut;
      // Opened, closed by its window (which hands the sheet's values on)
      // and opened again.
      for (int round = 0; round < 2; ++round) {
        F().Pocket1Click();
        EXPECT_DOUBLE_EQ(P().depthroughcontrev, before.rough);
        EXPECT_DOUBLE_EQ(P().outmatclearcontrev, before.clearance);
        EXPECT_DOUBLE_EQ(P().depthfinishcontrev, before.finish);
        EXPECT_DOUBLE_EQ(P().numfinishpass, before.passes);
        EXPECT_EQ(P().edit("EditDepthRoughContRev")->Caption(), sh.rough ? "0.2500" : "0.4000");
        P().PocketOnCloseEvent();
        // Nor does the lathe sheet take milling's depths back.
        EXPECT_DOUBLE_EQ(F().depthofsinglecut, millsinglecut);
        EXPECT_DOUBLE_EQ(F().depthofcut, millcut);
      }
    }
  matkind = 0;
}

TEST_F(PocketWizardTest, HeaderTextsFitTheirControlsInEveryLanguage) {
  for (int lang = 0; lang < 3; ++lang) {
    if (lang == 0) F().englishfunc();
    if (lang == 1) F().frenchfunc();
    if (lang == 2) F().spanishfunc();
    F().Pocket1Click();
    TLabel* note = P().Find<TLabel>("Label5");
    EXPECT_GE(note->Width(), note->CaptionWidth()) << lang;
    EXPECT_LE(note->Left() + note->Width(), P().Width()) << lang;
    EXPECT_GE(note->Left(), P().Button2->Left() + P().Button2->Width()) << lang;
    EXPECT_GE(P().Button2->Left(), P().Button1->Left() + P().Button1->Width()) << lang;
    // The Create button's caption changes with the sheet: every one fits.
    for (int sheet = 0; sheet < 8; ++sheet) {
      page(sheet);
      P().PocketPageChangeClickEvent();
      EXPECT_GE(P().Button1->Width(), P().Button1->CaptionWidth() + 12) << P().Button1->Caption() << " " << lang;
    }
  }
  F().englishfunc();
}

// The zig-zag sheet shows the picture of the first option, and its radio
// button loads it again from the install folder.
TEST_F(PocketWizardTest, ZigZagOptionPictureFromTheInstallFolder) {
  ASSERT_FALSE(F().installfolder.empty());
  EXPECT_FALSE(P().Image12->Empty());
  EXPECT_EQ(P().Image12->Canvas().Width(), 120);
  EXPECT_EQ(P().Image12->Canvas().Height(), 90);

  ScopedScriptedUi ui;
  const std::string installed = F().installfolder;
  P().Image12->Clear();
  P().RadioButton[2]->SetChecked(true);
  EXPECT_TRUE(P().Image12->Empty());  // only the first option has a picture to load
  P().RadioButton[1]->SetChecked(true);
  EXPECT_FALSE(P().Image12->Empty());
  EXPECT_TRUE(ui->events.empty());

  // A folder without the picture: the load error is shown, the picture stays.
  F().installfolder = makeScratchDir("pocket-picture");
  P().RadioButton[2]->SetChecked(true);
  P().RadioButton[1]->SetChecked(true);
  F().installfolder = installed;
  ASSERT_EQ(ui->events.size(), 1u);
  EXPECT_EQ(ui->events[0].rfind("exception|", 0), 0u) << ui->events[0];
  EXPECT_FALSE(P().Image12->Empty());
}

// Every sheet shows its explanatory pictures, drawn into the install folder,
// inside the sheet and clear of the sheet's other controls.
TEST_F(PocketWizardTest, EverySheetShowsItsPictures) {
  const struct {
    int sheet;
    std::vector<std::pair<const char*, const char*>> pictures;  // object, file
  } sheets[] = {
      {0, {{"ImageCirc1", "pocket_circ_pic1.bmp"}, {"ImageCirc2", "pocket_circ_pic2.bmp"},
           {"ImageCirc3", "pocket_circ_pic3.bmp"}, {"ImageCirc4", "pocket_circ_pic4.bmp"}}},
      {1, {{"ImageCont1", "pocket_cont_pic1.bmp"}, {"ImageCont2", "pocket_cont_pic2.bmp"},
           {"ImageCont3", "pocket_cont_pic3.bmp"}, {"ImageCont4", "pocket_cont_pic4.bmp"}}},
      {2, {{"ImageZone1", "pocket_zigzag_pic1.bmp"}, {"ImageZone2", "pocket_zigzag_pic2.bmp"},
           {"ImageZone3", "pocket_zigzag_pic3.bmp"}, {"Image12", "pocket_zigzag_pic5.bmp"}}},
      {3, {{"ImageRev1", "pocket_rev_pic1.bmp"}, {"ImageRev2", "pocket_rev_pic2.bmp"},
           {"ImageRev3", "pocket_rev_pic3.bmp"}}},
      {4, {{"ImageTab1", "pocket_tab_pic1.bmp"}}},
      {5, {{"ImageDrill1", "pocket_drill_pic1.bmp"}}},
      {6, {{"ImageTap1", "pocket_tap_pic1.bmp"}}},
      {7, {{"ImageThread1", "pocket_thread_pic1.bmp"}}},
  };
  F().Pocket1Click();
  P().Show();
  for (const auto& s : sheets) {
    page(s.sheet);
    TTabSheet* sheet = P().PocketPageControl->Page(s.sheet);
    int images = 0;
    for (QObject* o : sheet->widget()->children())
      if (o->objectName().startsWith("Image")) ++images;
    EXPECT_EQ(images, static_cast<int>(s.pictures.size())) << s.sheet;
    for (const auto& [name, file] : s.pictures) {
      TImage* image = P().Find<TImage>(name);
      ASSERT_NE(image, nullptr) << name;
      EXPECT_EQ(image->Parent(), sheet) << name;
      ASSERT_FALSE(image->Empty()) << name;
      // The picture of the file, whole and at its own size.
      const qvpictures::PictureEntry* listed = nullptr;
      for (const auto& p : qvpictures::kPictures)
        if (std::string(p.name) == file) listed = &p;
      ASSERT_NE(listed, nullptr) << file;
      TBitmap bmp;
      bmp.LoadFromFile(F().installfolder + "/" + file);
      EXPECT_EQ(image->Canvas().Width(), listed->width) << name;
      EXPECT_EQ(image->Canvas().Height(), listed->height) << name;
      EXPECT_EQ(image->Width(), listed->width) << name;
      EXPECT_EQ(image->Height(), listed->height) << name;
      for (int y = 0; y < listed->height; y += 7) {
        for (int x = 0; x < listed->width; x += 7) {
          ASSERT_EQ(image->Canvas().Pixels(x, y), bmp.Canvas().Pixels(x, y)) << name << " " << x << "," << y;
        }
      }
      // Inside the sheet and over no other control.
      const QRect at = image->widget()->geometry();
      EXPECT_TRUE(sheet->widget()->rect().contains(at)) << name << " " << sheet->widget()->width() << "x"
                                                          << sheet->widget()->height();
      for (QObject* o : sheet->widget()->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && w != image->widget() && !w->isHidden()) {
          EXPECT_FALSE(w->geometry().intersects(at)) << name << " over " << w->objectName().toStdString();
        }
      }
    }
  }
  P().Hide();
}

}  // namespace
