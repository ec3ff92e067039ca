// The value prompt: typed values of the Machine menu's custom items, the
// conversion error, the scale check and the close action.
#include <gtest/gtest.h>

#include <string>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "costing/material_globals.h"
#include "dialogs/input_parameter.h"
#include "geometry/convcl.h"
#include "platform/errors.h"
#include "platform/ui.h"
#include "support/fixtures.h"
#include "toolpath/pocket_form.h"

namespace {

// The tests reach Continue in two ways: through the menu handler that opens the prompt, or by
// setting the main form's mode flags by hand. Continue picks the value to store from those flags,
// so they must be set before the press. The prompt is created once and shared by the tests, while
// the main form is renewed for each one. Units and material are globals, so TearDown puts them
// back for whatever runs next.
class InputPrompt : public ::testing::Test {
 protected:
  void SetUp() override {
    freshMainForm();
    if (!Form_InputParameter) Form_InputParameter = new TForm_InputParameter();
    p = Form_InputParameter;
    f = Form_Quorvik;
    setMetric(true);
    matkind = 1;
    // A marker text: finding it again after the prompt has closed proves that the earlier tip was
    // restored.
    f->StaticText4->SetCaption("old tip");
  }
  void TearDown() override {
    setMetric(true);
    matkind = 0;
  }
  static void setMetric(bool m) {
    conv.metric = m ? 1 : 0;
    conv.imperial = m ? 0 : 1;
  }
  // Leaving out the second value empties Edit_X2, so text from an earlier test cannot linger in
  // the shared prompt. The edits X3 to X5 are not touched.
  void type(const std::string& x1, const std::string& x2 = "") {
    p->Edit_X1->SetText(x1);
    p->Edit_X2->SetText(x2);
  }
  TForm_InputParameter* p = nullptr;
  TForm_Quorvik* f = nullptr;
  ScopedScriptedUi ui_;
};

TEST_F(InputPrompt, WorkSizeLimitsAndCaptionPerUnit) {
  // The limits are inclusive and differ by unit: 1 to 10000 in cm, and 0.4 accepted but 0.39
  // refused in inches. The caption repeats the typed text, so 045 and 30.00 keep their zeros.
  struct Case {
    bool metric;
    const char *w, *h;
    bool ok;
    const char* caption;
  } cases[] = {
      {true, "1", "1", true, "Custom : 1cmx1cm"},
      {true, "10000", "10000", true, "Custom : 10000cmx10000cm"},
      {true, "045", "30.00", true, "Custom : 045cmx30.00cm"},
      {true, "0.99", "30", false, nullptr},
      {true, "30", "10000.01", false, nullptr},
      {true, "30", "", false, nullptr},
      {false, "0.4", "4000", true, "Custom : 0.4\"x4000\""},
      {false, "0.39", "10", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.w) + " x " + c.h);
    freshMainForm();
    f = Form_Quorvik;
    f->StaticText4->SetCaption("old tip");
    setMetric(c.metric);
    // boxes() and beeps() count from these events, so clearing them makes the counts below belong
    // to this case alone.
    ui_->events.clear();
    const double oldw = f->workareawidth;
    f->WorkCustom2Click();
    EXPECT_FALSE(f->ContentEnabled());
    EXPECT_EQ(p->Label1->Caption(), c.metric ? "X(cm):" : "X(in):");
    EXPECT_TRUE(p->Edit_X2->Enabled());
    type(c.w, c.h);
    p->Butn_ContinueClickEvent();
    // The checks down to Label2 hold for accepted and refused sizes alike: a refusal also closes
    // the prompt and hands control back to the main form.
    EXPECT_EQ(f->inputworkenter, 0);
    EXPECT_EQ(f->StaticText4->Caption(), "old tip");
    EXPECT_TRUE(f->ContentEnabled());
    EXPECT_FALSE(p->Visible());
    EXPECT_FALSE(p->Edit_X2->Enabled());
    EXPECT_EQ(p->Label2->Caption(), "");
    if (c.ok) {
      EXPECT_EQ(f->menuitem("WorkCustom2")->Caption(), c.caption);
      EXPECT_TRUE(f->menuitem("WorkCustom2")->Checked());
      // The work size stays in the unit it was typed in: 0.4 in is stored as 0.4. The tool
      // diameter below is converted to cm instead.
      EXPECT_DOUBLE_EQ(f->workareawidth, std::stod(c.w));
      EXPECT_TRUE(ui_->boxes().empty());
    } else {
      EXPECT_DOUBLE_EQ(f->workareawidth, oldw);
      EXPECT_EQ(ui_->beeps(), 1);
      ASSERT_EQ(ui_->boxes().size(), 1u);
      EXPECT_NE(ui_->boxes()[0].find(MessageTable[175]), std::string::npos);
    }
  }
}

// Diameters are stored in cm whatever the unit: 10.1 in becomes 10.1 * 2.54 = 25.654, which is
// within the 26 cm limit. 0.0009 in is about 0.0023 cm and is refused, while 0.0025 cm passes. A
// pixel value of -2 means that the width is only checked for being odd.
TEST_F(InputPrompt, ToolDiameterPerUnit) {
  struct Case {
    bool metric;
    const char* typed;
    bool ok;
    double diameter;
    const char* caption;
    int pixels;
  } cases[] = {
      {true, "0.3175", true, 0.3175, "0.3175cm", 5},
      {true, "26", true, 26.0, "26.0000cm", -2},
      {true, "26.0001", false, 0.3175, "0.3175cm", 0},
      {true, "0.0025", true, 0.0025, "0.0025cm", 1},  // rounds to no pixel: drawn one wide
      {false, "10.1", true, 25.654, "10.1000\"", -2},
      {false, "0.0009", false, 0.3175, "0.1250\"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    freshMainForm();
    f = Form_Quorvik;
    setMetric(c.metric);
    ui_->events.clear();
    f->drilldiameter = 0.3175;
    // Neither this width nor the diameter above may change on a refusal. Both are set so that a
    // partial update would show.
    f->drillpixels = 7;
    f->DrillCustom1Click();
    EXPECT_FALSE(p->Edit_X2->Enabled());
    type(c.typed);
    p->Butn_ContinueClickEvent();
    EXPECT_NEAR(f->drilldiameter, c.diameter, 1e-9);
    // The caption is rebuilt on a refusal too, from the diameter that was kept: 0.3175 cm reads
    // 0.1250" in inches.
    EXPECT_EQ(f->menuitem("DrillCustom1")->Caption(), MessageTable[432] + c.caption);
    if (c.ok) {
      if (c.pixels > 0) {
        EXPECT_EQ(f->drillpixels, c.pixels);
      }
      EXPECT_EQ(f->drillpixels % 2 != 0, true);
      EXPECT_TRUE(f->menuitem("DrillCustom1")->Checked());
    } else {
      EXPECT_EQ(f->drillpixels, 7);
      EXPECT_EQ(ui_->beeps(), 1);
      EXPECT_EQ(ui_->boxes().size(), 1u);
    }
    EXPECT_EQ(f->inputdrillenter, 0);
  }
}

// A depth that is too large is cut to the limit and still reported, so ok is false although a
// value is stored: 0.6 in is 1.524 cm, cut to 1.4 cm and shown as 1.4 / 2.54 = 0.551". A negative
// depth leaves the old 0.4 in place. A zero second value is reported, yet the valid depth of 1 cm
// is stored.
TEST_F(InputPrompt, DepthClampsToMaterialAndShowsNoticeOnce) {
  struct Case {
    int kind;
    double tool;
    bool metric;
    const char *depth, *single;
    double expectDepth;
    const char* caption;
    bool ok;
  } cases[] = {
      {3, 0.3175, true, "2.54", "0.5", 2.54, "2.54cm", true},
      {3, 0.3175, true, "2.55", "0.5", 2.54, "2.54cm", false},
      {3, 0.635, true, "6", "0.5", 6.0, "6.00cm", true},
      {1, 0.3175, false, "0.6", "0.1", 1.4, "0.551\"", false},
      {1, 0.3175, true, "0", "0.1", 0.0, "0.00cm", true},
      {1, 0.3175, true, "1", "0", 1.0, "1.00cm", false},
      {1, 0.3175, true, "-1", "0.1", 0.4, "0.40cm", false},
  };
  int notices = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.depth) + " / " + c.single);
    // Read from the old form before it is renewed and copied to the new one. Without this
    // carry-over each case could show the notice again and the total of one would prove nothing.
    const byte shown = f->finishnoticeshown;
    freshMainForm();
    f = Form_Quorvik;
    f->finishnoticeshown = shown;
    setMetric(c.metric);
    matkind = c.kind;
    f->drilldiameter = c.tool;
    f->depthofcut = 0.4;
    ui_->events.clear();
    f->DepthofCut1Click();
    EXPECT_TRUE(p->Edit_X2->Enabled());
    type(c.depth, c.single);
    p->Butn_ContinueClickEvent();
    EXPECT_NEAR(f->depthofcut, c.expectDepth, 1e-9);
    EXPECT_EQ(f->menuitem("DepthofCut1")->Caption(), MessageTable[433] + c.caption);
    for (const std::string& b : ui_->boxes()) notices += b.find("Take Notice !") != std::string::npos;
    // The last box is checked because the one-time notice may stand before the warning.
    if (c.ok) EXPECT_GE(f->depthofcutfinish, f->depthofcut);
    else EXPECT_NE(ui_->boxes().back().find(MessageTable[240]), std::string::npos);
  }
  EXPECT_EQ(notices, 1);
}

// Blanks count as text that is no number and throw, while an empty edit is refused with a warning
// box in the other tests. The exception leaves the handler before its closing steps, so the mode
// flag stays set and the main form stays disabled until the prompt is closed.
TEST_F(InputPrompt, NonNumberStopsTheActionWithThePromptOpen) {
  for (const char* bad : {"1,5", "  ", "abc"}) {
    SCOPED_TRACE(bad);
    f->DrillCustom1Click();
    type(bad);
    try {
      p->Butn_ContinueClickEvent();
      ADD_FAILURE() << "no conversion error";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "'" + std::string(bad) + "' is not a valid floating point value");
    }
    EXPECT_EQ(f->inputdrillenter, 1);
    EXPECT_FALSE(f->ContentEnabled());
    p->CloseWindowClickedfunc();
    EXPECT_EQ(f->inputdrillenter, 0);
    EXPECT_TRUE(f->ContentEnabled());
  }
  // A sign, an exponent and surrounding blanks are all accepted. 1.5e1 is 15 cm, still inside the
  // diameter limit.
  for (const char* good : {"1.5", "+1.5", "1.5e1", " 2 "}) {
    f->DrillCustom1Click();
    type(good);
    EXPECT_NO_THROW(p->Butn_ContinueClickEvent()) << good;
  }
}

TEST_F(InputPrompt, ScaleFactorLimits) {
  struct Case {
    const char* typed;
    bool ok;
  } cases[] = {{"1000", true}, {"1000.001", false}, {"0", false}, {"-50", false}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The flag is set by hand because a refusal clears it; an accepted factor leaves it set.
    f->scalesel = 1;
    f->protrusion = 0;
    ui_->events.clear();
    type(c.typed);
    p->Butn_ContinueClickEvent();
    EXPECT_EQ(f->scalesel, c.ok ? 1 : 0);
    EXPECT_EQ(f->StaticText4->Caption(), MessageTable[c.ok ? 161 : 91]);
    EXPECT_EQ(ui_->boxes().size(), c.ok ? 0u : 1u);
  }
}

TEST_F(InputPrompt, EscapeClosesLikeTheCloseBoxAndRebuildsTheDepthCaption) {
  f->depthofcut = 1.4;
  f->DepthofCut1Click();
  // Key code 27 is Escape and 13, further down, is Enter.
  p->EnterKeyPress(27);
  EXPECT_EQ(f->inputdepthenter, 0);
  EXPECT_EQ(f->menuitem("DepthofCut1")->Caption(), MessageTable[433] + "1.40cm");
  EXPECT_EQ(f->StaticText4->Caption(), "old tip");
  EXPECT_FALSE(p->Edit_X2->Enabled());
  EXPECT_TRUE(f->ContentEnabled());
  // Continue with no mode only closes.
  p->EnterKeyPress(13);
  EXPECT_TRUE(f->ContentEnabled());
  EXPECT_FALSE(p->Visible());
}

// Both ends of the range, -360 and 360, are accepted. The angle lands in enteredscale exactly as
// typed, also with coordinatesystem 0, so no sign is turned at this stage.
TEST_F(InputPrompt, RotationAngleBoundsAndHandedness) {
  struct Case {
    int system;
    const char* typed;
    bool ok;
    double stored;
  } cases[] = {{1, "360", true, 360}, {1, "-360", true, -360}, {1, "360.5", false, 0}, {0, "30", true, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    f->coordinatesystem = c.system;
    f->inputrotation = 1;
    f->rotateseg = 1;
    f->inputrotenter = 0;
    // Any value but -1 will do here, so that the reset on a refusal can be seen.
    f->mirrorobj = 3;
    ui_->events.clear();
    type(c.typed);
    p->Butn_ContinueClickEvent();
    EXPECT_EQ(f->inputrotenter, c.ok ? 1 : 0);
    EXPECT_EQ(f->rotateseg, 1);
    if (c.ok) {
      EXPECT_DOUBLE_EQ(f->enteredscale, c.stored);
      EXPECT_EQ(f->StaticText4->Caption(), MessageTable[164]);
    } else {
      EXPECT_EQ(f->mirrorobj, -1);
      EXPECT_EQ(ui_->boxes().size(), 1u);
      EXPECT_EQ(f->StaticText4->Caption(), MessageTable[166]);
    }
  }
}

TEST_F(InputPrompt, FilletRadiusPerUnit) {
  if (!Form_Pocket) Form_Pocket = new TForm_Pocket();
  Form_Pocket->PocketOp = 4;
  struct Case {
    bool metric;
    const char* typed;
    double radius;
    bool warned;
  } cases[] = {{true, "0.5", 0.5, false}, {false, "1", 2.54, false}, {true, "2600.1", 1.0, true}, {true, "", 1.0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    setMetric(c.metric);
    ui_->events.clear();
    f->offsetauto = 1;
    // Neither the default nor a typed value: a refusal must fall back to 1.0, not keep the old
    // radius.
    f->filletradius = 3.0;
    type(c.typed);
    p->Butn_ContinueClickEvent();
    EXPECT_DOUBLE_EQ(f->filletradius, c.radius);
    EXPECT_EQ(f->offsetauto, 1);
    EXPECT_EQ(ui_->beeps(), c.warned ? 1 : 0);
    EXPECT_EQ(f->StaticText4->Caption(), "TIP : 'click on the end point of two connected lines to CREATE a FILLET'");
  }
  // Closing keeps the command armed with the default radius.
  f->filletradius = 3.0;
  p->CloseWindowClickedfunc();
  EXPECT_DOUBLE_EQ(f->filletradius, 1.0);
  EXPECT_EQ(f->offsetauto, 1);
  // The pocket form outlives this test, so its operation is put back for the tests that follow.
  Form_Pocket->PocketOp = 0;
}

// The stored angle keeps its full precision; only the caption is rounded, from 12.345 to 12.35.
TEST_F(InputPrompt, FourthAxisEntries) {
  f->axis4enabled = 1;
  f->axis4mode = 0;
  type("12.345");
  p->Butn_ContinueClickEvent();
  EXPECT_DOUBLE_EQ(f->axis4initialangle, 12.345);
  EXPECT_EQ(f->menuitem("FixedAngle1")->Caption(),
            "Fixed Angle (4th Axis will rotate to an initial angle=12.35 deg. and remain fixed)");

  f->axis4mode = 1;
  f->axis4angular = 1;
  const char* v[5] = {"0", "10", "0", "360", "5"};
  TEdit* e[5] = {p->Edit_X1, p->Edit_X2, p->Edit_X3, p->Edit_X4, p->Edit_X5};
  for (int i = 0; i < 5; ++i) e[i]->SetText(v[i]);
  p->Butn_ContinueClickEvent();
  EXPECT_EQ(f->menuitem("AngleTrackXAxis1")->Caption(),
            "4th Axis Angle Track X-Axis (Xini=0cm, Xfin=10cm, Aini=0deg, Afin=360deg, Diam=5cm)");
  EXPECT_DOUBLE_EQ(f->axis4finalinput, 10.0);
  EXPECT_DOUBLE_EQ(f->axis4referencediameter, 5.0);

  // An empty field or a diameter below 0.01 changes nothing, silently; an
  // empty input range is widened.
  e[4]->SetText("0.001");
  p->Butn_ContinueClickEvent();
  EXPECT_DOUBLE_EQ(f->axis4referencediameter, 5.0);
  e[4]->SetText("5");
  // Start and end are now both 0, and the end is moved to 0.02.
  e[1]->SetText("0");
  p->Butn_ContinueClickEvent();
  EXPECT_DOUBLE_EQ(f->axis4finalinput, 0.02);
  EXPECT_TRUE(ui_->boxes().empty());
}

// An empty second value counts as zero: 1 cm gives 5669 in x and 0 in y. With both edits empty the
// move is refused and copyseg stays set, so the user can try again.
TEST_F(InputPrompt, TranslationNeedsOneValueUnlessAMergeWaits) {
  // A valid translation is placed at once by a click of the click engine at
  // the last mouse position; the engine takes the flag at the click's start.
  auto clicks = [] {
    int n = 0;
    for (int32_t i = 0; i < tracepos; ++i) n += std::string(tracenames[i]) == "TForm_Quorvik::MseDwnClkEventfunc";
    return n;
  };
  f->inputtranslation = 1;
  f->copyseg = 1;
  f->copysegsel = f->pasteseg = 1;  // a copied object waits for its translation
  type("1", "");
  // The trace is rewound before each Continue, so clicks() counts only the calls made by that
  // press.
  tracepos = 0;
  p->Butn_ContinueClickEvent();
  EXPECT_EQ(clicks(), 1);
  EXPECT_EQ(f->inputtransenter, 0);
  EXPECT_EQ(f->previewcursorx, 5669);
  EXPECT_EQ(f->previewcursory, 0);
  type("", "");
  tracepos = 0;
  p->Butn_ContinueClickEvent();
  EXPECT_EQ(clicks(), 0);
  EXPECT_EQ(f->copyseg, 1);
  EXPECT_EQ(f->StaticText4->Caption(), MessageTable[169]);
  ASSERT_EQ(ui_->boxes().size(), 1u);
  // The edits are still empty; the waiting merge alone makes Continue place the object.
  f->mergesel = 1;
  tracepos = 0;
  p->Butn_ContinueClickEvent();
  EXPECT_EQ(clicks(), 1);
}

}  // namespace
