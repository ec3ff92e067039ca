// The option panel: its refresh from the flags, the input boxes, the
// selection, duplicate and parabola pictures, and its layout to its texts.
#include <gtest/gtest.h>

#include <string>

#include "app/form.h"
#include "app/globals.h"
#include "dialogs/input_parameter.h"
#include "display/attribute.h"
#include "geometry/convcl.h"
#include "platform/ui.h"
#include "support/fixtures.h"

namespace option_panel_tests {
TForm_Quorvik& fresh() { return freshEnglishForm(); }

// The picture an image shows: which of the panel's bitmaps has its pixels.
std::string shown(TImage* image) {
  struct Named {
    TBitmap* bmp;
    const char* name;
  };
  // The search returns the first match, so two bitmaps with equal pixels would both be reported
  // under the earlier name.
  const Named all[] = {{bmpinpnum, "inp_num"},          {bmpinprotline, "inp_rot_line"},
                       {bmpinptrans, "inp_trans"},      {bmpselwin, "sel_win"},
                       {bmpselseg, "sel_seg"},          {bmpduplion, "dupli_on"},
                       {bmpduplioff, "dupli_off"},      {bmpparahori3pts, "para_hori_3pts"},
                       {bmpparaverti3pts, "para_verti_3pts"}, {bmpparahori2ptstang, "para_hori_2pts_tang"},
                       {bmpparaverti2ptstang, "para_verti_2pts_tang"}};
  TImageCanvas& c = image->Canvas();
  for (const Named& n : all) {
    // Comparing the sizes first keeps the pixel loops inside both pictures.
    if (c.Width() != n.bmp->Width() || c.Height() != n.bmp->Height()) continue;
    bool same = true;
    for (int y = 0; y < c.Height() && same; ++y)
      for (int x = 0; x < c.Width() && same; ++x) same = c.Pixels(x, y) == n.bmp->Canvas().Pixels(x, y);
    if (same) return n.name;
  }
  // Reached when no bitmap matches: a canvas at most one pixel wide counts as no picture, and a
  // larger one gives "?", which fails every expectation in these tests.
  return c.Width() <= 1 ? "empty" : "?";
}

// Image1 follows inputrotation while rotateseg is set and inputtranslation otherwise, with
// "inp_num" when that input is on. Image5 is empty until drawspline is set; then tangent2pts and
// horizontal pick one of four pictures.
TEST(OptionPanel, RefreshShowsTheFlags) {
  struct Case {
    byte rotateseg, inputrotation, inputtranslation, winchk, duplicate, drawspline, tangent2pts, horizontal;
    const char *image1, *image3, *image4, *image5;
  };
  const Case cases[] = {
      {0, 1, 0, 0, 1, 0, 0, 0, "inp_trans", "sel_seg", "dupli_on", "empty"},
      {0, 0, 1, 1, 0, 1, 0, 0, "inp_num", "sel_win", "dupli_off", "para_verti_3pts"},
      {1, 0, 1, 0, 1, 1, 0, 1, "inp_rot_line", "sel_seg", "dupli_on", "para_hori_3pts"},
      {1, 1, 0, 0, 1, 1, 1, 0, "inp_num", "sel_seg", "dupli_on", "para_verti_2pts_tang"},
      {0, 0, 0, 0, 1, 1, 1, 1, "inp_trans", "sel_seg", "dupli_on", "para_hori_2pts_tang"},
  };
  // All rows share one form, so each refresh has to replace what the row before it left in the
  // images and boxes.
  TForm_Quorvik& f = fresh();
  for (const Case& c : cases) {
    f.rotateseg = c.rotateseg, f.inputrotation = c.inputrotation, f.inputtranslation = c.inputtranslation;
    f.winchk = c.winchk, f.duplicate = c.duplicate, f.drawspline = c.drawspline;
    f.tangent2pts = c.tangent2pts, f.horizontalparabola = c.horizontal;
    attribute.UpdateProperties();
    const std::string what = std::string(c.image1) + "/" + c.image5;
    EXPECT_EQ(f.Rotation->Checked(), c.inputrotation != 0) << what;
    EXPECT_EQ(f.Translation->Checked(), c.inputtranslation != 0) << what;
    EXPECT_EQ(shown(f.Image1), c.image1) << what;
    EXPECT_EQ(shown(f.Image3), c.image3) << what;
    EXPECT_EQ(shown(f.Image4), c.image4) << what;
    EXPECT_EQ(shown(f.Image5), c.image5) << what;
  }
  // Only the timer brings the boxes in line: the options did not toggle again.
  EXPECT_EQ(f.inputrotation, 0);
  EXPECT_EQ(f.inputtranslation, 0);
}

TEST(OptionPanel, InputBoxesToggleTheMenuOptions) {
  TForm_Quorvik& f = fresh();
  ScopedScriptedUi ui;
  // The prompt is created once and kept in its global, so it may be left over from another test.
  // Hiding it makes the later visibility check meaningful.
  if (!Form_InputParameter) Form_InputParameter = new TForm_InputParameter();
  Form_InputParameter->Hide();
  // The tick first brings the box in line with the option, so clearing it afterwards is a real
  // change of state.
  f.TimerEvent();
  EXPECT_EQ(f.inputrotation, 1);
  EXPECT_TRUE(f.Rotation->Checked());
  f.Rotation->SetChecked(false);  // as a user click
  EXPECT_EQ(f.inputrotation, 0);
  EXPECT_FALSE(f.menuitem("InputRotation1")->Checked());
  // Nothing waits for a translation: the box only changes the option.
  f.Translation->SetChecked(true);
  EXPECT_EQ(f.inputtranslation, 1);
  EXPECT_TRUE(f.menuitem("InputTranslation1")->Checked());
  EXPECT_FALSE(Form_InputParameter->Visible());
  // The tick writes both boxes from the flags. If that write counted as a click, the two options
  // would flip and the last two checks would fail.
  f.TimerEvent();
  EXPECT_FALSE(f.Rotation->Checked());
  EXPECT_TRUE(f.Translation->Checked());
  EXPECT_EQ(f.inputrotation, 0);
  EXPECT_EQ(f.inputtranslation, 1);
}

// A copy waiting for its displacement takes it from the value prompt once
// typed translation is switched on.
TEST(OptionPanel, TranslationWhileACopyWaitsOpensThePrompt) {
  // The second pass repeats the whole sequence in inches, where the prompt's labels have to name
  // the other unit.
  for (bool inches : {false, true}) {
    TForm_Quorvik& f = fresh();
    if (inches) f.imperialfunc();
    ScopedScriptedUi ui;
    if (!Form_InputParameter) Form_InputParameter = new TForm_InputParameter();
    TForm_InputParameter& p = *Form_InputParameter;
    // Old values and a disabled second field are planted here so that the opening prompt has
    // something to clear and to enable.
    p.Edit_X1->SetText("12");
    p.Edit_X2->SetText("34");
    p.Edit_X2->SetEnabled(false);
    // A merge selection with its first point placed is what waits for a displacement. Switching to
    // typed input must turn it into a pending paste, with copysegsel and pasteseg at 1, and drop
    // the line and its start point.
    f.oriset = 1, f.drawline = 1, f.mergesel = 1, f.copysegsel = 0;
    f.OptionTranslationMouseDwnEvent();
    EXPECT_EQ(f.inputtranslation, 1);
    EXPECT_EQ(f.StaticText4->Caption(), MessageTable[157]);
    EXPECT_EQ(f.copysegsel, 1);
    EXPECT_EQ(f.pasteseg, 1);
    EXPECT_EQ(f.oriset, 0);
    EXPECT_EQ(f.drawline, 0);
    EXPECT_TRUE(p.Visible());
    EXPECT_EQ(p.Edit_X1->Text(), "");
    EXPECT_EQ(p.Edit_X2->Text(), "");
    EXPECT_TRUE(p.Edit_X2->Enabled());
    EXPECT_EQ(p.Label1->Caption(), inches ? "X(in):" : "X(cm):");
    EXPECT_EQ(p.Label2->Caption(), inches ? "Y(in):" : "Y(cm):");
    // The main form is locked while the prompt is open. Nothing closes the prompt here in the
    // usual way, so the test hides it and unlocks the form itself before the next pass.
    EXPECT_FALSE(f.ContentEnabled());
    p.Hide();
    f.SetContentEnabled(true);
  }
}

// A click on the picture flips the kind, while each menu item sets one particular kind. The erase
// command stays active throughout, and the tip changes to its wording for the new kind.
TEST(OptionPanel, SelectionPictureAlwaysSwitchesTheSelectionKind) {
  TForm_Quorvik& f = fresh();
  f.eraseseg = 1;
  refocus = 0;
  f.OptionSELECTMouseDwnEvent();
  EXPECT_EQ(f.winchk, 1);
  EXPECT_EQ(f.eraseseg, 1);
  EXPECT_EQ(f.StaticText4->Caption(), MessageTable[134]);
  EXPECT_TRUE(f.menuitem("Window1")->Checked());
  EXPECT_FALSE(f.menuitem("Segment1")->Checked());
  EXPECT_EQ(refocus, 1);
  // The menu item already in force does nothing at all.
  f.StaticText4->SetCaption("unchanged");
  // Window selection is already on, so the marker text in the status line must survive the click;
  // a repeated tip would overwrite it.
  f.menuitem("Window1")->Click();
  EXPECT_EQ(f.StaticText4->Caption(), "unchanged");
  f.OptionSELECTMouseDwnEvent();
  EXPECT_EQ(f.winchk, 0);
  EXPECT_EQ(f.StaticText4->Caption(), MessageTable[126]);
  EXPECT_TRUE(f.menuitem("Segment1")->Checked());
  // Break has no window form: its tip stays as it was.
  f.eraseseg = 0, f.breakseg = 1;
  f.StaticText4->SetCaption("unchanged");
  // The click before this one went back to segment selection, so this is a real change to window
  // selection, and still the tip must not move.
  f.menuitem("Window1")->Click();
  EXPECT_EQ(f.winchk, 1);
  EXPECT_EQ(f.StaticText4->Caption(), "unchanged");
}

TEST(OptionPanel, DuplicateAndParabolaPictures) {
  TForm_Quorvik& f = fresh();
  refocus = 0;
  f.OptionDUPLICATEMouseDwnEvent();
  EXPECT_EQ(f.duplicate, 0);
  EXPECT_FALSE(f.menuitem("Duplicate1")->Checked());
  EXPECT_EQ(refocus, 1);
  TLabel* label5 = f.Find<TLabel>("Label5");
  // Stops the test here when the label is missing, before the pointer is used below.
  ASSERT_NE(label5, nullptr);
  // While no parabola is drawn: the option and the label only.
  f.StaticText4->SetCaption("unchanged");
  f.Option2PTSTANGENTMouseDwnEvent();
  EXPECT_EQ(f.tangent2pts, 1);
  EXPECT_EQ(label5->Caption(), "2PTS+TANGENT");
  EXPECT_EQ(f.StaticText4->Caption(), "unchanged");
  struct Case {
    byte tangent, oriset, pt2set, snapon;
    int tip;  // -1: unchanged
  };
  // The tip follows how far the parabola has come. With the tangent form and both points set it
  // depends on snapping: message 26 when snapon is 1, no change when it is 0. The three point form
  // has a tip at each stage, whatever snapping says.
  const Case cases[] = {{1, 0, 0, 0, 246}, {1, 1, 0, 0, 247}, {1, 1, 1, 1, 26}, {1, 1, 1, 0, -1},
                        {0, 1, 1, 0, 159}, {0, 1, 0, 0, 28},  {0, 0, 0, 0, 29}};
  f.drawspline = 1;
  for (const Case& c : cases) {
    // The click inverts the option: start from the other one.
    f.tangent2pts = c.tangent ? 0 : 1;
    // The check mark is inverted along with the flag, so the two agree before the click just as
    // they would in use.
    f.menuitem("Tangent2pts1")->SetChecked(!c.tangent);
    f.oriset = c.oriset, f.pt2set = c.pt2set, f.snapon = c.snapon, f.snapgrid = 0;
    f.StaticText4->SetCaption("unchanged");
    f.menuitem("Tangent2pts1")->Click();
    EXPECT_EQ(f.tangent2pts, c.tangent);
    EXPECT_EQ(label5->Caption(), c.tangent ? "2PTS+TANGENT" : "3 POINTS");
    // A tip of -1 stands for the marker text; it is tested first because it must not be used as an
    // index into MessageTable.
    EXPECT_EQ(f.StaticText4->Caption(), c.tip < 0 ? std::string("unchanged") : MessageTable[c.tip]) << c.tip;
  }
}

// Every text of the panel fits its control in each language, and the panel
// stays clear of the status line.
TEST(OptionPanel, ControlsAreAsWideAsTheirTexts) {
  // One form goes through all three languages, so the layout has to fit new texts even after it
  // was sized for the previous ones.
  TForm_Quorvik& f = fresh();
  for (int lang = 0; lang < 3; ++lang) {
    if (lang == 0) f.englishfunc();
    if (lang == 1) f.frenchfunc();
    if (lang == 2) f.spanishfunc();
    f.layoutOptionPanel();
    for (const char* name : {"Label2", "Rotation", "Translation", "Label3", "Nearest", "MidPoint", "EndPoint",
                             "Intersection", "Label4", "DUPLICATE", "Label5"}) {
      TControl* c = f.Find<TControl>(name);
      ASSERT_NE(c, nullptr) << name;
      // A control must be at least as wide as its text, and its right edge may touch the panel's
      // edge but not pass it.
      EXPECT_GE(c->Width(), c->CaptionWidth()) << name << " in language " << lang;
      EXPECT_LE(c->Left() + c->Width(), f.Panel1->Width()) << name << " in language " << lang;
    }
    // The comparison is strict: at least one pixel stays free between the panel and the status
    // text.
    EXPECT_LT(f.Panel1->Top() + f.Panel1->Height(), f.StaticText2->Top()) << lang;
  }
}

}  // namespace option_panel_tests
