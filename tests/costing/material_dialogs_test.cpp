// The material and colour dialogs: what a show keeps, what each kind loads,
// the plastic colour lock, cancel and Done, the depth-of-cut clamp and the
// colour buttons.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "costing/colour_select.h"
#include "costing/design_select.h"
#include "costing/material_globals.h"
#include "geometry/convcl.h"
#include "platform/graphics.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "support/fixtures.h"

namespace {

// The three forms are globals shared by the tests, so SetUp replaces them to keep a choice made in
// one test out of the next. The first test reads the material globals without setting them, so it
// relies on SetUp leaving them at their starting values.
class MaterialDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    conv.metric = 1;
    conv.imperial = 0;
    freshMainForm();
    delete Form_DesignSelect;
    delete Form_ColourSelect;
    Form_DesignSelect = new TForm_DesignSelect();
    Form_ColourSelect = new TForm_ColourSelect();
  }
  void TearDown() override {
    conv.metric = 1;
    conv.imperial = 0;
  }
  TForm_DesignSelect& d() { return *Form_DesignSelect; }
  TForm_Quorvik& f() { return *Form_Quorvik; }
  void open() { f().menuitem("MaterialSelection1")->Click(); }
  // The preview shows the swatch of `file`.
  bool previewShows(const char* file) {
    // One pixel is compared with a fresh load of the file, so two swatches are told apart only if
    // they differ at (36, 12). The Empty check comes first, so a blank preview fails without being
    // read.
    TBitmap bmp;
    bmp.LoadFromFile(joinPath(f().installfolder, file));
    return !d().Image1->Empty() && d().Image1->Canvas().Pixels(36, 12) == bmp.Canvas().Pixels(36, 12);
  }
  // This sets three of the seven material values. The names and the two thickness texts keep what
  // they had, so a test that checks them must set them itself or make the dialog load them.
  void setMaterial(int32_t kind, double thick, int32_t colour) {
    matkind = kind;
    matthick = thick;
    matcolour = colour;
  }
};

TEST_F(MaterialDialogs, StartsAsOtherAndOpensOverADisabledMainForm) {
  EXPECT_EQ(matkind, 4);
  EXPECT_EQ(matname, "Other");
  EXPECT_EQ(matthick, 0.635);
  EXPECT_EQ(matthickcmtext, "0.635cm");
  EXPECT_EQ(matthickintext, "0.25\"");
  EXPECT_EQ(matcolour, -1);
  EXPECT_EQ(matcolourname, "N/A");
  open();
  EXPECT_TRUE(d().Visible());
  EXPECT_FALSE(f().ContentEnabled());
  EXPECT_TRUE(d().Other->Checked());
  EXPECT_TRUE(d().ThickMatEdit->Visible());
  EXPECT_FALSE(d().Thickness->Visible());
  // Kind 4 takes its thickness from a text box with five decimals instead of the list of sheets.
  EXPECT_EQ(d().ThickMatEdit->Text(), "0.63500");
  EXPECT_EQ(d().Label1->Caption(), "Thickness (cm)");
}

TEST_F(MaterialDialogs, AnUnknownKindOffersTheKindsOnly) {
  setMaterial(0, 0.3, 0);
  open();
  for (TRadioButton* r : {d().Plastic, d().Aluminium, d().Wood, d().Other}) EXPECT_FALSE(r->Checked());
  EXPECT_FALSE(d().Options->Visible());
  EXPECT_FALSE(d().Label5->Visible());
  d().Other->SetChecked(true);
  EXPECT_TRUE(d().Options->Visible());
  EXPECT_TRUE(d().ThickMatEdit->Visible());
  EXPECT_EQ(matkind, 4);
}

TEST_F(MaterialDialogs, OnlyALatheHidesTheThickness) {
  ASSERT_TRUE(cnclathe && cncmilling);
  setMaterial(1, 0.3, 12);
  open();
  EXPECT_TRUE(d().Thickness->Visible());
  // With this flag cleared only the lathe is left. The dialog is already open, so the next kind
  // picked is what applies the change. The flag is a global, so it is set back at the end.
  cncmilling = 0;
  d().Wood->SetChecked(true);
  EXPECT_FALSE(d().Thickness->Visible());
  d().Other->SetChecked(true);
  EXPECT_FALSE(d().ThickMatEdit->Visible());
  cncmilling = 1;
}

TEST_F(MaterialDialogs, AShowKeepsThePlasticAndAnotherKindLoadsItsDefaults) {
  setMaterial(1, 0.6, 3);
  matcolourname = "Red";
  open();
  EXPECT_TRUE(d().Plastic->Checked());
  EXPECT_EQ(d().Thickness->ItemIndex(), 1);
  EXPECT_EQ(matthick, 0.6);
  EXPECT_EQ(matcolour, 3);
  EXPECT_EQ(d().colour->Text(), "Red");
  EXPECT_TRUE(previewShows("Red.JPG"));
  EXPECT_TRUE(d().PickColour->Enabled());
  EXPECT_EQ(d().Label5->Caption(), "Plastic material: Rigid PVC foam board");

  d().Wood->SetChecked(true);
  EXPECT_EQ(matkind, 3);
  EXPECT_EQ(matname, "Plywood");
  EXPECT_EQ(matthick, 1.11);
  EXPECT_EQ(matcolour, -1);
  EXPECT_FALSE(d().Label5->Visible());
  // Coming back to plastic loads its defaults, 0.3 and White, and not the 0.6 and Red it had when
  // the dialog opened.
  d().Plastic->SetChecked(true);
  EXPECT_EQ(matthick, 0.3);
  EXPECT_EQ(matthickcmtext, "0.3cm");
  EXPECT_EQ(matthickintext, "0.12\"");
  EXPECT_EQ(matcolour, 12);
  EXPECT_EQ(matcolourname, "White");
  EXPECT_TRUE(previewShows("White.JPG"));
}

TEST_F(MaterialDialogs, ThickestPlasticIsWhiteOnly) {
  setMaterial(1, 0.3, 3);
  open();
  d().Thickness->SetItemIndex(2);
  EXPECT_EQ(matthick, 1.2);
  EXPECT_EQ(matthickcmtext, "1.2cm");
  EXPECT_FALSE(d().PickColour->Enabled());
  EXPECT_EQ(matcolour, 12);
  EXPECT_EQ(d().colour->Text(), "White");
  // A thinner sheet unlocks the colour button, but colour 3, which the lock replaced, is not
  // brought back.
  d().Thickness->SetItemIndex(0);
  EXPECT_EQ(matthick, 0.3);
  EXPECT_TRUE(d().PickColour->Enabled());
  EXPECT_EQ(matcolour, 12);
}

TEST_F(MaterialDialogs, ThicknessListsInInchesAndTheirEntries) {
  conv.metric = 0;
  conv.imperial = 1;
  setMaterial(3, 1.5, -1);
  open();
  ASSERT_EQ(d().Thickness->Count(), 2);
  // The labels are nominal sizes and not plain conversions: 1.5 / 2.54 would give 0.591. The
  // stored matthick stays in centimetres whatever the unit shown.
  EXPECT_EQ(d().Thickness->Item(1), "0.594\"");
  EXPECT_EQ(d().Thickness->ItemIndex(), 1);
  EXPECT_EQ(matthick, 1.5);
  d().Thickness->SetItemIndex(0);
  EXPECT_EQ(matthick, 1.11);
  EXPECT_EQ(matthickintext, "0.438\"");
  d().Thickness->SetItemIndex(1);
  EXPECT_EQ(matthickcmtext, "1.5cm");
}

TEST_F(MaterialDialogs, GradeOfAluminiumFromTheTypeList) {
  setMaterial(2, 0.30, -1);
  open();
  EXPECT_EQ(d().Thickness->ItemIndex(), 1);
  d().Type->SetItemIndex(1);
  EXPECT_EQ(matkind, 5);
  EXPECT_EQ(matname, "Aluminum 2024-T3");
  EXPECT_EQ(d().Label5->Caption(), "Aluminum 2024-T3 : Aerospace Grade Aluminum");
  EXPECT_EQ(matthick, 0.30);
  // A later click keeps the grade but, outside a show, loads the default sheet.
  d().Aluminium->SetChecked(false);
  // The button was already on, so it is cleared first to make this call a change of state.
  d().Aluminium->SetChecked(true);
  EXPECT_EQ(matkind, 5);
  EXPECT_EQ(d().Type->ItemIndex(), 1);
  EXPECT_EQ(matthick, 0.16);
  EXPECT_EQ(matthickcmtext, "0.16cm");
}

TEST_F(MaterialDialogs, CloseBoxPutsBackAllSevenValues) {
  // All seven values are set before the dialog opens. The steps below then change the thickness,
  // the colour and the kind by separate routes, so a value left out of the restore would show.
  setMaterial(1, 0.6, 3);
  matname = "Plastic";
  matcolourname = "Red";
  matthickcmtext = "0.6cm";
  matthickintext = "0.24\"";
  open();
  d().Thickness->SetItemIndex(0);
  d().PickColour->Click();
  EXPECT_FALSE(d().ContentEnabled());
  // The pick also closes the colour dialog. That has to happen before the close box is clicked
  // below, which does nothing while the colour dialog is up.
  Form_ColourSelect->button(11)->Click();
  EXPECT_EQ(matcolour, 11);
  d().Aluminium->SetChecked(true);
  d().CloseWindowClicked();
  EXPECT_FALSE(d().Visible());
  EXPECT_TRUE(f().ContentEnabled());
  EXPECT_EQ(matkind, 1);
  EXPECT_EQ(matname, "Plastic");
  EXPECT_EQ(matthick, 0.6);
  EXPECT_EQ(matthickcmtext, "0.6cm");
  EXPECT_EQ(matthickintext, "0.24\"");
  EXPECT_EQ(matcolour, 3);
  EXPECT_EQ(matcolourname, "Red");
}

TEST_F(MaterialDialogs, DoneReadsOtherThicknessInTheUserUnit) {
  conv.metric = 0;
  conv.imperial = 1;
  open();
  EXPECT_EQ(d().Label1->Caption(), "Thickness (in)");
  // The number is read in inches and stored in centimetres, 2 * 2.54 = 5.08. Both texts are
  // rebuilt from it, with three decimals for centimetres and four for inches.
  d().ThickMatEdit->SetText("2");
  d().Button1->Click();
  EXPECT_FALSE(d().Visible());
  EXPECT_TRUE(f().ContentEnabled());
  EXPECT_NEAR(matthick, 5.08, 1e-12);
  EXPECT_EQ(matthickcmtext, "5.080cm");
  EXPECT_EQ(matthickintext, "2.0000\"");

  // An empty box keeps the thickness; a text that is no number keeps the
  // dialog open and the state as it was.
  open();
  d().ThickMatEdit->SetText("");
  d().Button1->Click();
  EXPECT_NEAR(matthick, 5.08, 1e-12);
  open();
  ScopedScriptedUi ui;
  // A comma is not taken as a decimal point. The failed conversion stops Done before it stores a
  // thickness or hides the dialog.
  d().ThickMatEdit->SetText("2,5");
  d().Button1->Click();
  EXPECT_TRUE(d().Visible());
  EXPECT_NEAR(matthick, 5.08, 1e-12);
  ASSERT_EQ(ui->events.size(), 1u);
  EXPECT_EQ(ui->events[0], "exception|'2,5' is not a valid floating point value");
}

TEST_F(MaterialDialogs, DoneHoldsACustomDepthOfCutToTheMaterial) {
  const struct {
    const char* what;
    int32_t kind;
    double thick, drill, depth;
    bool custom;
    double kept;
  } cases[] = {
      {"plastic", 1, 0.3, 0.3175, 2.0, true, 1.4},
      {"wood with the 3/16 tool", 3, 1.11, 0.47625, 3.0, true, 2.54},
      {"wood with another tool", 3, 1.11, 0.5, 3.0, true, 3.0},
      {"aluminium 6061", 2, 0.16, 0.3175, 1.5, true, 1.0},
      {"aluminium 2024 follows Other's rule", 5, 0.16, 0.3175, 1.5, true, 1.5},
      {"thick Other allows its thickness and one cm", 4, 7.0, 0.3175, 8.0, true, 8.0},
      {"a depth at the limit is left alone", 1, 0.3, 0.3175, 1.4, true, 1.4},
      {"a preset depth is never clamped", 1, 0.3, 0.3175, 2.0, false, 2.0},
  };
  // A kept value below the depth marks a row that must be clamped. Plastic cuts 2.0 down to 1.4; a
  // depth of 1.5 becomes 1.0 in kind 2 but stays in kind 5; Other at 7 cm allows 7 + 1 = 8, so 8.0
  // just passes.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one test body, so the forms are rebuilt by hand; otherwise a row would start
    // from the forms the row before it left behind.
    SetUp();
    setMaterial(c.kind, c.thick, c.kind == 1 ? 12 : -1);
    f().drilldiameter = c.drill;
    f().depthofcut = c.depth;
    f().menuitem("DepthofCut1")->SetChecked(c.custom);
    open();
    if (c.kind == 4) d().ThickMatEdit->SetText("7");
    // Recording starts after the dialog has opened, so the events counted are those of Done.
    ScopedScriptedUi ui;
    d().Button1->Click();
    EXPECT_NEAR(f().depthofcut, c.kept, 1e-12);
    if (c.kept < c.depth) {
      ASSERT_EQ(ui->events.size(), 1u);
      EXPECT_EQ(ui->events[0], "message|" + MessageTable[480]);
      EXPECT_EQ(f().menuitem("DepthofCut1")->Caption(), "Depth of Cut : Custom " + FloatToStrF(c.kept, 4, 2) + "cm");
    } else {
      EXPECT_TRUE(ui->events.empty());
    }
  }
}

TEST_F(MaterialDialogs, ColourButtonsStoreTheirIndexAndSwatch) {
  setMaterial(1, 0.3, 12);
  open();
  const struct {
    int index;
    const char* name;
    const char* swatch;
  } cases[] = {{4, "Burgundy", "Purple.JPG"}, {10, "Grey", "LightGrey.JPG"}, {2, "Blue", "LightBlue.JPG"}};
  // In these rows the colour name and the swatch file differ, so the two are checked separately:
  // button 4 is Burgundy but shows Purple.JPG.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    d().PickColour->Click();
    EXPECT_TRUE(Form_ColourSelect->Visible());
    Form_ColourSelect->button(c.index)->Click();
    EXPECT_EQ(matcolour, c.index);
    EXPECT_EQ(matcolourname, c.name);
    EXPECT_EQ(d().colour->Text(), c.name);
    EXPECT_TRUE(previewShows(c.swatch));
    EXPECT_FALSE(Form_ColourSelect->Visible());
    EXPECT_TRUE(d().ContentEnabled());
  }
  // The close box changes nothing but gives the material dialog back; the
  // material dialog cannot be closed under it.
  d().PickColour->Click();
  d().CloseWindowClicked();
  EXPECT_TRUE(d().Visible());
  Form_ColourSelect->CloseWindowClicked();
  EXPECT_EQ(matcolour, 2);
  EXPECT_TRUE(previewShows("LightBlue.JPG"));
  EXPECT_TRUE(d().ContentEnabled());
  // Dark blue, orange and dark grey are in the hidden row.
  for (int i : {1, 6, 9}) {
    EXPECT_FALSE(Form_ColourSelect->button(i)->Visible());
    EXPECT_FALSE(Form_ColourSelect->button(i)->Enabled());
  }
}

TEST_F(MaterialDialogs, WithoutAnInstallFolderSwatchesComeFromTheWorkingFolder) {
  setMaterial(1, 0.3, 12);
  open();
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  const std::string folder = f().installfolder;
  ASSERT_EQ(chdir(folder.c_str()), 0);
  f().installfolder.clear();
  ScopedScriptedUi ui;
  d().PickColour->Click();
  Form_ColourSelect->button(8)->Click();
  EXPECT_EQ(swatchPath("Beige.JPG"), "./Beige.JPG");
  // The folder is put back before previewShows, which builds its path from it. The working folder
  // belongs to the whole process, so later tests need that back too.
  f().installfolder = folder;
  ASSERT_EQ(chdir(here), 0);
  EXPECT_TRUE(ui->events.empty());
  EXPECT_TRUE(previewShows("Beige.JPG"));
}

TEST_F(MaterialDialogs, CaptionsFollowTheLanguage) {
  f().Spanish1Click();
  EXPECT_EQ(Form_ColourSelect->button(12)->Caption(), "Blanco");
  EXPECT_EQ(d().PickColour->Caption(), "Escoja un Color");
  setMaterial(1, 0.3, 12);
  open();
  // The colour name is stored in the language in use at the click: button 2 gives Azul here and
  // Blue in English.
  Form_ColourSelect->button(2)->Click();
  EXPECT_EQ(matcolourname, "Azul");
  f().English1Click();
  EXPECT_EQ(Form_ColourSelect->button(12)->Caption(), "White");
}

TEST_F(MaterialDialogs, MissingSwatchKeepsTheColourDialogOpen) {
  setMaterial(1, 0.3, 12);
  open();
  d().PickColour->Click();
  const std::string folder = f().installfolder;
  f().installfolder = "/nonexistent-quorvik-folder";
  ScopedScriptedUi ui;
  // The colour is stored before its swatch is loaded, so the failed load leaves colour 3 chosen
  // but stops the click before it hides the dialog.
  Form_ColourSelect->button(3)->Click();
  f().installfolder = folder;
  EXPECT_EQ(matcolour, 3);
  EXPECT_TRUE(Form_ColourSelect->Visible());
  ASSERT_EQ(ui->events.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this checks the prefix and
  // leaves the wording of the error open.
  EXPECT_EQ(ui->events[0].rfind("exception|", 0), 0u);
}

}  // namespace
