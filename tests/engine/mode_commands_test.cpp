// Menu commands that arm the click engine's modes.
#include <gtest/gtest.h>

#include "app/globals.h"
#include "dialogs/input_parameter.h"
#include "engine_fixture.h"

namespace {
using M = ModeFlags;
// The tests call the menu handlers directly and check which mode flags, option flags and tips they
// leave behind. A row of armCases pairs a handler with the one flag it must arm and with two tip
// numbers, the first for picking by segment (winchk 0) and the second for picking by window
// (winchk 1). Flags are reached through member pointers, so one loop can serve every row.
struct ArmCase {
  const char* name;
  void (TForm_Quorvik::*handler)();
  ModeFlag flag;
  int tipSegment, tipWindow;
};
const ArmCase armCases[] = {
    {"Erase", &TForm_Quorvik::EraseSegmentClickEvent, &M::eraseseg, 125, 124},
    {"Copy", &TForm_Quorvik::Copy1Click, &M::copyseg, 142, 141},
    {"Mirror", &TForm_Quorvik::Mirror1Click, &M::mirrorseg, 144, 143},
    {"Break", &TForm_Quorvik::Break1Click, &M::breakseg, 145, 145},
    {"Rotate", &TForm_Quorvik::Rotate1Click, &M::rotateseg, 147, 146},
    {"Attributes", &TForm_Quorvik::Attributes1Click, &M::modify, 183, 171},
    {"Erase Rout", &TForm_Quorvik::Routs1Click, &M::eraserout, 170, 173},
    {"Rout Automatically", &TForm_Quorvik::Rout1Click, &M::routprof, 148, 148},
    {"Rout Semi-Automatically", &TForm_Quorvik::RoutSemiAutoClick, &M::routprofsemiauto, 154, 153},
};
}  // namespace

TEST(ModeCommands, EachArmsItsOwnFlagAloneWithItsFirstTip) {
  for (const ArmCase& k : armCases) {
    for (byte window : {0, 1}) {
      EngineFixture x;
      x.f.winchk = window;
      // Leftovers from other commands: the handler has to clear them, since the loop below accepts
      // no flag of modeSet but its own.
      x.set({&M::drawcircle, &M::zoomwin, &M::offsetauto});
      (x.f.*k.handler)();
      for (ModeFlag m : modeSet) EXPECT_EQ(x.f.*m, m == k.flag ? 1 : 0) << k.name;
      EXPECT_EQ(x.tip(), MessageTable[window ? k.tipWindow : k.tipSegment]) << k.name << " " << int(window);
    }
  }
}

TEST(ModeCommands, SelectWindowAndSegmentSwitchTheTipOfTheArmedCommand) {
  EngineFixture x;
  x.f.Copy1Click();
  x.f.Window1Click();
  EXPECT_EQ(x.f.winchk, 1);
  // Switching shows other tips than arming does: Copy started in window mode gives 141, in segment
  // mode 142.
  EXPECT_EQ(x.tip(), MessageTable[135]);
  EXPECT_TRUE(x.f.menuitem("Window1")->Checked());
  EXPECT_FALSE(x.f.menuitem("Segment1")->Checked());
  x.f.Segment1Click();
  EXPECT_EQ(x.tip(), MessageTable[127]);
  // A marker text: if the repeated command wrote any tip, it would be overwritten.
  x.f.StaticText4->SetCaption("same");
  x.f.Segment1Click();  // already in force: nothing at all
  EXPECT_EQ(x.tip(), "same");
  EXPECT_EQ(x.f.copyseg, 1);
}

TEST(ModeCommands, ScaleAndProtrusionAskTheirFactor) {
  EngineFixture x;
  x.f.ScaleClick();
  EXPECT_EQ(x.f.scalesel, 1);
  EXPECT_EQ(x.tip(), MessageTable[155]);
  EXPECT_EQ(Form_InputParameter->Label1->Caption(), "Factor(%):");
  EXPECT_FALSE(Form_InputParameter->Edit_X2->Enabled());
  x.f.Protrusion1Click();
  // Scale is still armed when Protrusion starts, so its flag must drop. Protrusion then works
  // through the copy and line-entry flags, with the first point already marked as given and
  // copyobj at -1, which is no valid index.
  EXPECT_EQ(x.f.scalesel, 0);
  EXPECT_EQ(x.f.protrusion, 1);
  EXPECT_EQ(x.f.copyseg, 1);
  EXPECT_EQ(x.f.drawline, 1);
  EXPECT_EQ(x.f.oriset, 1);
  EXPECT_EQ(x.f.copyobj, -1);
  ASSERT_EQ(x.user->boxes().size(), 1u);  // the protrusion hint
  EXPECT_NE(x.user->boxes()[0].find(MessageTable[540]), std::string::npos);
}

TEST(ModeCommands, OptionTogglesAndRefresh) {
  EngineFixture x;
  const struct {
    void (TForm_Quorvik::*handler)();
    byte CommandOptions::*flag;
  } toggles[] = {{&TForm_Quorvik::Duplicate1Click, &CommandOptions::duplicate},
                 {&TForm_Quorvik::InputRotation1Click, &CommandOptions::inputrotation},
                 {&TForm_Quorvik::KeepOut1Click, &CommandOptions::keepout},
                 {&TForm_Quorvik::Tangent2pts1Click, &CommandOptions::tangent2pts},
                 {&TForm_Quorvik::InputTranslation1Click, &CommandOptions::inputtranslation}};
  for (const auto& t : toggles) {
    // The starting value is read, not assumed, so an option may begin on or off. Two calls must
    // bring it back, which also requires it to hold exactly 0 or 1.
    const byte before = x.f.*t.flag;
    (x.f.*t.handler)();
    EXPECT_EQ(x.f.*t.flag, before ? 0 : 1);
    (x.f.*t.handler)();
    EXPECT_EQ(x.f.*t.flag, before);
  }
  x.set({&M::eraseseg, &M::winoriset});
  // Any value from 0 up counts as a visible mark, so Refresh has to make it negative again.
  x.f.marking1x = 5;
  x.f.Refresh2Click();
  for (ModeFlag m : modeSet) EXPECT_EQ(x.f.*m, 0);
  EXPECT_LT(x.f.marking1x, 0);
  EXPECT_EQ(x.tip(), MessageTable[156]);
}
