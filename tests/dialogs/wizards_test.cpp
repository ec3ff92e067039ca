// The drafting wizards: text with its glyph library, leaders, the symbol and
// hatch wizards, and the Wizard menu commands that arm or open them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/cadobject.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "dialogs/elecsymb_form.h"
#include "dialogs/glyphs.h"
#include "dialogs/hatch_form.h"
#include "dialogs/input_parameter.h"
#include "dialogs/leader_form.h"
#include "dialogs/text_form.h"
#include "geometry/convcl.h"
#include "platform/ui.h"
#include "preview3d/rendering3d_form.h"
#include "support/fixtures.h"
#include "toolpath/pocket_form.h"

namespace {

class Wizards : public ::testing::Test {
 protected:
  void SetUp() override {
    freshMainForm();
    f = Form_Quorvik;
    delete Form_Text;
    delete Form_Leader;
    delete Form_ElecSymb;
    Form_Text = new TForm_Text();
    Form_Leader = new TForm_Leader();
    Form_ElecSymb = new TForm_ElecSymb();
    if (!Form_Hatch) Form_Hatch = new TForm_Hatch();
    if (!Form_InputParameter) Form_InputParameter = new TForm_InputParameter();
    if (!Form_Pocket) Form_Pocket = new TForm_Pocket();
    if (!Form_3DRendering) Form_3DRendering = new TForm_3DRendering();
    setUnits(true);
  }
  void TearDown() override { setUnits(true); }
  static void setUnits(bool metric) {
    conv.metric = metric ? 1 : 0;
    conv.imperial = metric ? 0 : 1;
  }
  // The objects a glyph file appends at a scale, at the origin.
  std::vector<CadObject> glyphAlone(int32_t c, uint8_t code, double percent) {
    freshMainForm();
    Form_Quorvik->appendfunc(Form_Text->txtchrfilenmefunc(c, code), percent, 0, 1, -1, 0, 0, 1);
    std::vector<CadObject> out(objects, objects + Form_Quorvik->objnum);
    freshMainForm();
    f = Form_Quorvik;
    return out;
  }
  TForm_Quorvik* f = nullptr;
};

std::string installFolder() { return Form_Quorvik->installfolder; }

TEST_F(Wizards, GlyphPathsAndAdvanceWidths) {
  struct Row {
    int32_t character;
    int code;
    std::string folder;  // "" for a character without a file
    double width;
  } rows[] = {
      {65, 0, "/library/Outline/chr65.cad", 1.05516},
      {65, 64, "/library/chr65.cad", 1.05516},
      {65, 65, "/library/chr65.cad", 2.31422},
      {65, 66, "/library/Block/chr65.cad", 3.65 * 1.14387},
      {92, 0, "/library/Outline/chr92.cad", 1.1724},
      {32, 0, "/library/Outline/chr32.cad", 0.76235},
      {32, 1, "/library/Sans/chr32.cad", 1.27247},
      {93, 0, "/library/Outline/chr93.cad", 3.65},
      {93, 1, "/library/Sans/chr93.cad", 3.65},
      {97, 2, "/library/Block/chr97.cad", 4.1751255},
      {-61, 0, "/library/Outline", 3.65},
      {9, 2, "/library/Block", 4.1751255},
      {65, 3, "/library/chr65.cad", 3.65},
      {65, 132, "/library/chr65.cad", 3.65},
      {65, 5, "/chr65.cad", 3.65},  // a code without a folder
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.character) + " in font code " + std::to_string(r.code));
    const uint8_t code = static_cast<uint8_t>(r.code);
    EXPECT_EQ(glyphPath("/P", r.character, code), "/P" + r.folder);
    EXPECT_NEAR(glyphAdvanceCm(r.character, code), r.width, 1e-12);
  }
  EXPECT_EQ(glyphPath("", 65, 0), "./library/Outline/chr65.cad");
}

TEST_F(Wizards, EveryLibraryDrawingOpensWithAValidChecksum) {
  namespace fs = std::filesystem;
  int glyphs = 0, symbols = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(installFolder() + "/library")) {
    if (!e.is_regular_file()) continue;
    const std::string path = e.path().string();
    EXPECT_TRUE(f->verifyCheckSum(path)) << path;
    (e.path().filename().string().rfind("chr", 0) == 0 ? glyphs : symbols) += 1;
  }
  EXPECT_EQ(glyphs, 4 * 95);
  EXPECT_GE(symbols, 20);
  for (const char* symbol : {"resistor1.cad", "battery.cad"})
    EXPECT_TRUE(fs::is_regular_file(installFolder() + "/library/electrical_symbol/" + symbol)) << symbol;
  // Every printable character but the blank has strokes, in every font.
  for (uint8_t code : {0, 1, 2, 64}) {
    for (int c = 33; c <= 126; ++c) {
      f->objnum = f->tracecnt = 0;
      ASSERT_EQ(f->appendfunc(glyphPath(installFolder(), c, code), 100, 0, 1, -1, 0, 0, 0), 1);
      EXPECT_GT(f->objnum, 0) << c << " in " << int{code};
      EXPECT_EQ(f->tracecnt, f->objnum) << c;
    }
  }
}

TEST_F(Wizards, TextCharactersLandAtTheSumOfTheAdvancesBeforeThem) {
  for (double percent : {100.0, 50.0}) {
    SCOPED_TRACE(percent);
    const int32_t bx = percent == 100 ? 5982 : 2991;
    for (bool before : {false, true}) {
      // Inserting in front needs a routed font, whose glyphs lie in the
      // library's own folder; the advances are the same.
      const uint8_t code = before ? FONTROUTEDUP : 0;
      const std::vector<CadObject> a = glyphAlone('A', code, percent), b = glyphAlone('B', code, percent);
      freshMainForm();
      f = Form_Quorvik;
      TForm_Text* t = Form_Text;
      t->Edit2->Tag = 1;
      t->Edit2->SetText(percent == 100 ? "100" : "50");
      t->Edit1->SetText("AB");
      if (before) t->RadioButton7->SetChecked(true);
      t->CheckBox1->SetChecked(before);
      ScopedScriptedUi ui;
      t->Button1->Click();
      EXPECT_TRUE(ui->events.empty());
      ASSERT_EQ(f->objnum, static_cast<int32_t>(a.size() + b.size()));
      // In front the last character is appended first and each further one
      // goes in front of it: the store holds the text in order either way,
      // at the same places.
      // The whole text may have been moved into the view, by one displacement.
      const int32_t dx = objects[0].x1 - a[0].x1, dy = objects[0].y1 - a[0].y1;
      for (size_t i = 0; i < b.size(); ++i) {
        EXPECT_EQ(objects[a.size() + i].x1, b[i].x1 + bx + dx) << i;
        EXPECT_EQ(objects[a.size() + i].y1, b[i].y1 + dy) << i;
      }
      for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(objects[i].x2, a[i].x2 + dx) << i;
      EXPECT_EQ(t->txtchrpending, 1);
      EXPECT_EQ(f->appendroutnext, before ? f->tracecnt : -1);
      EXPECT_TRUE(f->mergesel && f->copyseg);
      EXPECT_FALSE(t->Visible());
      t->RadioButton6->SetChecked(true);
    }
  }
}

TEST_F(Wizards, ACharacterWithoutAGlyphIsNotFoundAndKeepsItsAdvance) {
  // Each byte of a UTF-8 letter lies outside the glyph set: its path names the
  // font's folder, which must read as a missing file, not a corrupted one.
  const std::vector<CadObject> a = glyphAlone('A', 0, 100), b = glyphAlone('B', 0, 100);
  TForm_Text* t = Form_Text;
  t->Edit1->SetText("A\xC3\xA9" "B");
  ScopedScriptedUi ui;
  t->Button1->Click();
  const std::string notopen = "box|      Warning !|File not open.|OK";
  EXPECT_EQ(ui->boxes(), (std::vector<std::string>{notopen, notopen}));
  ASSERT_EQ(f->objnum, static_cast<int32_t>(a.size() + b.size()));
  const int32_t bx = 5982 + 2 * 20693;  // A, then two unknown bytes of 3.65 cm
  for (size_t i = 0; i < b.size(); ++i) EXPECT_EQ(objects[a.size() + i].x1, b[i].x1 + bx) << i;
}

TEST_F(Wizards, TextHeightScalingAndTheirLimits) {
  TForm_Text* t = Form_Text;
  t->HeightOnClickEvent();
  t->Edit3->SetText("14");
  EXPECT_DOUBLE_EQ(t->txtscale, 1000);
  EXPECT_NEAR(t->txtwidth, 10.5516, 1e-9);
  EXPECT_EQ(t->Edit2->Text(), "1000.000");
  t->Edit3->SetText("141");  // above 10000 %: stored, nothing follows
  EXPECT_DOUBLE_EQ(t->txtheight, 141);
  EXPECT_DOUBLE_EQ(t->txtscale, 1000);
  t->Edit1->SetText("A");
  {
    ScopedScriptedUi ui;
    t->Button1->Click();
    EXPECT_EQ(ui->events, std::vector<std::string>{"message|You've entered an invalid : Scale Factor, Text Width, "
                                                   "or Text Height.\n Please enter a scale factor between 1% and "
                                                   "10000%."});
    EXPECT_EQ(f->objnum, 0);
  }
  struct Row {
    const char* scale;
    bool accepted;
  } rows[] = {{"0.5", false}, {"1", true}, {"10000", true}, {"10000.5", false}};
  for (const Row& r : rows) {
    freshMainForm();
    f = Form_Quorvik;
    t->ScaleFactOnClickEvent();
    t->Edit2->SetText(r.scale);
    ScopedScriptedUi ui;
    t->Button1->Click();
    EXPECT_EQ(f->objnum > 0, r.accepted) << r.scale;
  }
  // In inches the command fills the edits with 0.551 (and 0.415).
  t->ScaleFactOnClickEvent();
  t->Edit2->SetText("100");
  setUnits(false);
  f->TextOnClickEvent();
  EXPECT_EQ(t->Edit3->Text(), "0.551");
  EXPECT_EQ(t->Edit4->Text(), "0.415");
  EXPECT_EQ(t->Label3->Caption(), "Height (in) :");
  EXPECT_FALSE(f->ContentEnabled());
  t->Button2->Click();
  EXPECT_TRUE(f->ContentEnabled());
}

TEST_F(Wizards, TheTextFitsItsBufferAndAnEmptyTextPlacesNothing) {
  TForm_Text* t = Form_Text;
  t->Edit1->SetText(std::string(300, 'x'));
  EXPECT_EQ(t->Edit1->Text().size(), 259u);
  t->Edit1->SetText("");
  f->TextOnClickEvent();
  ScopedScriptedUi ui;
  t->Button1->Click();
  EXPECT_EQ(ui->events, std::vector<std::string>{"message|There is no text to insert: type the text first."});
  EXPECT_FALSE(f->mergesel);
  EXPECT_TRUE(t->Visible());
}

TEST_F(Wizards, LeaderInsertStoresTheSizesAndArmsTheClicks) {
  TForm_Leader* l = Form_Leader;
  f->menuitem("Segment1")->SetChecked(true);
  f->LeaderOnClickEvent();
  l->Edit2->SetText("200");
  EXPECT_EQ(l->Edit4->Text(), "2.000");
  EXPECT_EQ(l->Edit3->Text(), "2.000");
  l->HeightOnClickEvent();
  l->Edit3->SetText("3");
  EXPECT_DOUBLE_EQ(l->arrowheightbase, 3.0);

  // Measurement page: E empty is refused after A to D were stored.
  l->PageControl1->SetActivePageIndex(1);
  l->Edit1->SetText("4");
  l->Edit6->SetText("");
  {
    ScopedScriptedUi ui;
    l->Button1->Click();
    EXPECT_EQ(ui->beeps(), 1);
    EXPECT_EQ(f->offsetauto, 0);
    EXPECT_DOUBLE_EQ(l->cdim, 4.0);
    EXPECT_TRUE(l->Visible());
  }
  struct Row {
    int page;
    bool circular;
    int32_t op;
    const char* tip;
  } rows[] = {{1, false, 7, "TIP : 'click to locate FIRST point of LEADER MEASUREMENT'"},
              {0, true, 8, "TIP : 'click to locate the point of LEADER REFERENCE'"},
              {0, false, 8, "TIP : 'click to locate the point of LEADER REFERENCE'"}};
  for (const Row& r : rows) {
    f->LeaderOnClickEvent();
    l->PageControl1->SetActivePageIndex(r.page);
    (r.circular ? l->RadioButton2 : l->RadioButton1)->SetChecked(true);
    l->Edit6->SetText(r.page == 1 ? "10000" : "");  // E only read for a measurement
    l->Edit5->SetText(r.circular ? "" : "0");      // D not read with a circle
    ScopedScriptedUi ui;
    l->Button1->Click();
    EXPECT_TRUE(ui->events.empty()) << r.op;
    EXPECT_EQ(Form_Pocket->PocketOp, r.op);
    EXPECT_EQ(f->offsetauto, 1);
    EXPECT_EQ(f->StaticText4->Caption(), r.tip);
    EXPECT_FALSE(l->Visible());
    EXPECT_TRUE(f->ContentEnabled());
  }
  EXPECT_EQ(l->Label1->Caption(), "C:Reference Lenght (cm) ");

  // Without Select > Segment: the message, and the wizard closes.
  f->menuitem("Segment1")->SetChecked(false);
  f->offsetauto = 0;
  f->LeaderOnClickEvent();
  ScopedScriptedUi ui;
  l->Button1->Click();
  EXPECT_EQ(ui->beeps(), 1);
  EXPECT_EQ(f->offsetauto, 0);
  EXPECT_FALSE(l->Visible());
}

TEST_F(Wizards, WizardClickCommandsArmTheirOperationOrRefuseWindowSelection) {
  struct Row {
    void (TForm_Quorvik::*command)();
    int32_t op;
    const char* tip;
  } rows[] = {
      {&TForm_Quorvik::EllipseOnClickEvent, 5, "TIP : 'click to locate FIRST point of ELLIPSE box'"},
      {&TForm_Quorvik::SquareRectOnClickEvent, 6, "TIP : 'click to locate FIRST point of SQUARE/RECTANGLE'"},
      {&TForm_Quorvik::FilletOnClickEvent, 4, "TIP : 'Enter the FILLET RADIUS'"},
      {&TForm_Quorvik::CalculateAreaOnClickEvent, 10, "TIP : 'click on the first segment of a closed POLYGONE'"},
  };
  for (const Row& r : rows) {
    for (bool window : {true, false}) {
      freshMainForm();
      f = Form_Quorvik;
      f->winchk = window ? 1 : 0;
      f->copyseg = 1;
      f->breakseg = 1;
      Form_Pocket->PocketOp = 0;
      Form_3DRendering->areamarkerobj = 5;
      ScopedScriptedUi ui;
      // Called through a local: with the object named through a fixture
      // member, GCC 12's vptr check of a call through a pointer to member
      // reads a temporary that only the branch for virtual functions sets,
      // and these commands are not virtual.
      TForm_Quorvik* form = f;
      (form->*r.command)();
      SCOPED_TRACE(r.tip);
      if (window) {
        EXPECT_EQ(ui->beeps(), 1);
        EXPECT_EQ(Form_Pocket->PocketOp, 0);
        EXPECT_EQ(f->breakseg, 1);
        continue;
      }
      EXPECT_EQ(Form_Pocket->PocketOp, r.op);
      EXPECT_EQ(f->offsetauto, 1);
      EXPECT_EQ(f->breakseg, 0);
      EXPECT_EQ(f->copyseg, 1);
      EXPECT_EQ(f->StaticText4->Caption(), r.tip);
      if (r.op == 10) {
        EXPECT_EQ(Form_3DRendering->areamarkerobj, -1);
      }
      if (r.op == 4) {
        EXPECT_EQ(Form_InputParameter->Label1->Caption(), "Radius (cm):");
        EXPECT_FALSE(Form_InputParameter->Edit_X2->Enabled());
        EXPECT_FALSE(f->ContentEnabled());
        Form_InputParameter->Hide();
      }
    }
  }
  // The ellipse's step notice comes once per run: 100 units are 0.0180 cm.
  freshMainForm();
  f = Form_Quorvik;
  ScopedScriptedUi ui;
  f->EllipseOnClickEvent();
  f->EllipseOnClickEvent();
  ASSERT_EQ(ui->events.size(), 1u);
  EXPECT_EQ(ui->events[0].rfind("message|The ellipse step size was set to : 0.0180cm\nto use", 0), 0u);

  // Automatic contour offset under window selection places a window corner.
  f->winchk = 1;
  f->AutoContOffsetClick();
  EXPECT_EQ(Form_Pocket->PocketOp, -1);
  EXPECT_TRUE(f->offsetauto && f->copyseg && f->drawline && f->oriset);
  EXPECT_EQ(f->copyobj, -1);
}

TEST_F(Wizards, LibraryNoticesNameTheFolder) {
  ScopedScriptedUi ui;
  f->installfolder = "/opt/q";
  f->MechSymbOnClickEvent();
  f->installfolder = "";
  f->DrawingTemplateOnClickEvent();
  ASSERT_EQ(ui->events.size(), 2u);
  EXPECT_EQ(ui->events[0],
            "message|To insert a mechanical symbol go to [File]->[Merge] then browse the parts library.\n\nThe path "
            "is :\n/opt/q/library/mechanical_symbol");
  EXPECT_EQ(ui->events[1],
            "message|To insert a drawing template go to [File]->[Merge] then browse the parts library.\n\nThe path "
            "is :\n/library/drawing_template");
}

TEST_F(Wizards, SymbolWizardInsertsTheChosenSymbolAndTheHatchWizardOnlyCloses) {
  TForm_ElecSymb* e = Form_ElecSymb;
  e->RadioButton7->SetChecked(true);
  e->CheckBox1->SetChecked(true);
  e->RadioButton6->SetChecked(true);
  EXPECT_FALSE(e->CheckBox1->Checked());
  EXPECT_FALSE(e->CheckBox1->Enabled());
  struct Row {
    const char* scale;
    bool accepted;
  } rows[] = {{"0.5", false}, {"10001", false}, {"1", true}, {"10000", true}};
  for (const Row& r : rows) {
    freshMainForm();
    f = Form_Quorvik;
    e->Image1OnClickEvent();
    e->Edit2->SetText(r.scale);
    ScopedScriptedUi ui;
    e->Button1->Click();
    EXPECT_EQ(f->objnum > 0, r.accepted) << r.scale;
    EXPECT_EQ(f->mergesel == 1, r.accepted) << r.scale;
  }
  // With a typed translation the main form waits for the prompt's Continue.
  freshMainForm();
  f = Form_Quorvik;
  f->inputtranslation = 1;
  e->Image2OnClickEvent();
  e->Show();
  {
    ScopedScriptedUi ui;
    e->Button1->Click();
    EXPECT_TRUE(Form_InputParameter->Visible());
    EXPECT_FALSE(e->Visible());
    EXPECT_FALSE(f->ContentEnabled());
    Form_InputParameter->Hide();
  }
  // No symbol chosen: the append's own message, and the wizard closes.
  delete Form_ElecSymb;
  Form_ElecSymb = e = new TForm_ElecSymb();
  freshMainForm();
  f = Form_Quorvik;
  {
    e->Show();
    ScopedScriptedUi ui;
    e->Button1->Click();
    EXPECT_EQ(ui->boxes(), std::vector<std::string>{"box|      Warning !|File not open.|OK"});
    EXPECT_FALSE(e->Visible());
    EXPECT_FALSE(f->mergesel);
  }
  f->HatchOnClickEvent();
  EXPECT_FALSE(f->ContentEnabled());
  Form_Hatch->Button1->Click();
  EXPECT_TRUE(Form_Hatch->Visible());
  Form_Hatch->Button2->Click();
  EXPECT_FALSE(Form_Hatch->Visible());
  EXPECT_TRUE(f->ContentEnabled());
}

}  // namespace
