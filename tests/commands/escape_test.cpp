// The key dispatcher: escape steps the running command back one stage,
// menu commands clear the whole mode set, the function keys toggle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "commands/modes.h"
#include "commands/undo_push.h"
#include "platform/graphics.h"
#include "support/fixtures.h"
#include "toolpath/pocket_form.h"

namespace {

// Pairs a pointer to a mode member with a value. The same pair arms a flag through f.*m before the
// key press and states its expected value afterwards.
struct Flag {
  ModeFlag m;
  byte v;
};

// One row of the escape table. Flags left out of before keep whatever the fresh form holds, and
// flags left out of after are simply not checked.
struct EscCase {
  const char* name;
  std::vector<Flag> before;
  std::vector<Flag> after;  // flags checked after the escape
  // The test writes "before" into the caption ahead of the key press, so an empty tip is compared
  // with that word.
  std::string tip;          // expected tip line; empty: "unchanged"
  // Changes two expectations at once: the object count becomes 1 instead of 2, and selectedobj[0]
  // becomes 0.
  bool reverted;            // the live store went back to the newest snapshot
  // For an escape that keeps both objects but drops the selection mark. Only the merge row sets
  // it.
  bool selectionCleared = false;
};

using M = ModeFlags;

// The rotate and mirror rows both arm mirrorsegsel, yet only the rotate row expects the store to
// go back, so that flag alone does not decide a revert.
const std::vector<EscCase> escCases = {
    {"line after first point", {{&M::drawline, 1}, {&M::oriset, 1}}, {{&M::drawline, 1}, {&M::oriset, 0}},
     "TIP : 'click to locate FIRST point of LINE'", false},
    {"copy: object picked, point stage", {{&M::copyseg, 1}, {&M::copysegsel, 1}, {&M::oriset, 1}, {&M::drawline, 1}},
     {{&M::copyseg, 1}, {&M::copysegsel, 0}, {&M::drawline, 0}}, "TIP : 'click on OBJECT to COPY'", true},
    {"copy: paste stage", {{&M::copyseg, 1}, {&M::copysegsel, 1}, {&M::pasteseg, 1}, {&M::drawline, 1}},
     {{&M::copyseg, 1}, {&M::copysegsel, 0}, {&M::pasteseg, 0}, {&M::drawline, 0}},
     "TIP : 'click on OBJECT to COPY'", true},
    {"rotate: object picked", {{&M::rotateseg, 1}, {&M::mirrorsegsel, 1}, {&M::oriset, 1}},
     {{&M::rotateseg, 1}, {&M::mirrorsegsel, 0}, {&M::oriset, 0}}, "TIP : 'click on OBJECT to ROTATE'", true},
    {"mirror: object picked", {{&M::mirrorseg, 1}, {&M::mirrorsegsel, 1}},
     {{&M::mirrorseg, 1}, {&M::mirrorsegsel, 0}}, "TIP : 'click on OBJECT to MIRROR'", false},
    {"break: object picked", {{&M::breakseg, 1}, {&M::breaksegsel, 1}}, {{&M::breakseg, 1}, {&M::breaksegsel, 0}},
     "TIP : 'click on OBJECT to BREAK'", false},
    {"merge placement ends", {{&M::mergesel, 1}, {&M::copyseg, 1}, {&M::drawline, 1}},
     {{&M::mergesel, 0}, {&M::copyseg, 0}, {&M::drawline, 0}}, "TIP : 'select a MENU Command'", false, true},
    {"automatic routing ends", {{&M::routprof, 1}}, {{&M::routprof, 0}}, "TIP : 'select a MENU Command'", false},
    {"erase window corner", {{&M::eraseseg, 1}, {&M::winoriset, 1}, {&M::winchk, 1}},
     {{&M::eraseseg, 1}, {&M::winoriset, 0}}, "TIP : 'click to place FIRST point of  ERASE WINDOW'", false},
    {"zoom window", {{&M::zoomwin, 1}}, {{&M::zoomwin, 1}}, "TIP : 'click to place FIRST point of  ZOOM WINDOW'",
     false},
    {"protrusion re-arms", {{&M::protrusion, 1}}, {{&M::drawline, 1}, {&M::oriset, 1}, {&M::copyseg, 1}},
     "TIP : 'click to locate FOCUS of PROTRUSION'", false},
    {"protrusion window corner",
     {{&M::protrusion, 1}, {&M::copysegsel, 1}, {&M::winoriset, 1}, {&M::winchk, 1}},
     {{&M::winoriset, 0}, {&M::oriset, 1}}, "TIP : 'click to place FIRST point of PROTRUDE WINDOW'", false},
    {"no command: figure dropped", {{&M::oriset, 1}, {&M::winoriset, 1}}, {{&M::oriset, 0}, {&M::winoriset, 0}},
     "", false},
};

// Two snapshots: one line, then the same line with a copy in progress.
void workspaceWithPendingCopy() {
  // Has to come first: the counts of 1 and 2 asserted later are counted from an empty store.
  freshMainForm();
  appendObject(makeLine(0, 0, 1000, 0));
  // Taken between the two appends, so the newest snapshot holds one object. A revert therefore
  // shows as objnum 1, and a store left alone as 2.
  pushUndoSnapshot();
  appendObject(makeLine(0, 500, 1000, 500));  // the copy following the mouse
  // Marks entry 0 as picked, so that a cleared selection can be told from an untouched one.
  selectedobj[0] = copyselobj[0] = 1;
}

}  // namespace

TEST(Escape, StepsEachCommandBackOneStage) {
  for (const EscCase& c : escCases) {
    SCOPED_TRACE(c.name);
    workspaceWithPendingCopy();
    // Bound after the workspace is rebuilt, so the reference holds even if the rebuild replaces
    // the form.
    TForm_Quorvik& f = *Form_Quorvik;
    f.StaticText4->SetCaption("before");
    // Any value other than -1 would do; it makes the reset to -1 visible.
    f.propertiesobj = 3;
    for (const Flag& fl : c.before) f.*fl.m = fl.v;
    f.EscKeyPressfunc(27);
    for (const Flag& fl : c.after) EXPECT_EQ(f.*fl.m, fl.v);
    EXPECT_EQ(f.StaticText4->Caption(), c.tip.empty() ? "before" : c.tip);
    EXPECT_EQ(f.propertiesobj, -1);
    EXPECT_EQ(f.Tag, 2);
    EXPECT_EQ(f.objnum, c.reverted ? 1 : 2);
    // The || binds tighter than the ?:, so either flag gives 0. The merge row has reverted false
    // and selectionCleared true: two objects remain, but the mark is 0.
    EXPECT_EQ(selectedobj[0], c.reverted || c.selectionCleared ? 0 : 1);
  }
}

// The pocket operation selects only the tip. In all four rows offsetauto survives the escape while
// copyseg and oriset drop, and operation 3 leaves the caption as it was.
TEST(Escape, OffsetWizardTipFollowsThePocketOperation) {
  const struct {
    int op;
    const char* tip;
  } cases[] = {{6, "TIP : 'click to locate FIRST point of SQUARE/RECTANGLE'"},
               {3, "before"},
               // A background picture waiting for its origin asks for the origin again.
               {15, "TIP : 'click to define the origin (0,0) top-left corner of the background bitmap.'"},
               {-1, "TIP : 'click on one of the sides of the FIRST OBJECT to be AUTOMATICALLY OFFSET'"}};
  // The form is created once and stays in the global for later tests.
  if (!Form_Pocket) Form_Pocket = new TForm_Pocket();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op);
    freshMainForm();
    TForm_Quorvik& f = *Form_Quorvik;
    Form_Pocket->PocketOp = c.op;
    f.offsetauto = 1;
    f.copyseg = f.oriset = 1;
    f.StaticText4->SetCaption("before");
    f.EscKeyPressfunc(27);
    EXPECT_EQ(f.StaticText4->Caption(), c.tip);
    EXPECT_EQ(f.offsetauto, 1);
    EXPECT_EQ(f.copyseg, 0);
    EXPECT_EQ(f.oriset, 0);
  }
  // The last row leaves -1 in the shared form, which later tests would otherwise inherit.
  Form_Pocket->PocketOp = 0;
}

TEST(Escape, StartingACommandClearsEveryModeAndArmsItsOwn) {
  freshMainForm();
  TForm_Quorvik& f = *Form_Quorvik;
  // With every flag on, one that startCommand failed to clear would still read 1 in the loop
  // below.
  for (ModeFlag m : modeSet) f.*m = 1;
  f.mergesel = 0;  // not placing a merge, so escape leaves the rest armed
  startCommand(f, true, {&ModeFlags::eraseseg}, "TIP : erase");
  // The 24 must match the length of modeSet: a longer set would go partly unchecked, a shorter one
  // would be read past its end.
  for (int i = 0; i < 24; ++i) EXPECT_EQ(f.*modeSet[i], modeSet[i] == &ModeFlags::eraseseg ? 1 : 0) << i;
  EXPECT_EQ(f.oriset, 0);
  EXPECT_EQ(f.StaticText4->Caption(), "TIP : erase");
}

// The arguments are virtual key codes: 114, 116 and 118 are F3, F5 and F7, and 16 is Shift. F3 is
// checked in both directions, F5 and F7 from shown to hidden.
TEST(Keys, F3F5F7ToggleAndTwicePutsThemBack) {
  freshMainForm();
  TForm_Quorvik& f = *Form_Quorvik;
  // Kept to show that switching snap on and off only enables or disables the check boxes and does
  // not alter the chosen snap kind.
  const byte center = f.snapcenter;
  f.EscKeyPressfunc(114);
  EXPECT_EQ(f.snapon, 1);
  // The comparison is exact, so the 34 trailing spaces are part of the expected caption.
  EXPECT_EQ(f.StaticText3->Caption(), MessageTable[264] + std::string(34, ' '));
  EXPECT_TRUE(f.menuitem("SnapMenu")->Checked());
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(f.snapCheckBox(i)->Enabled());
  f.EscKeyPressfunc(114);
  EXPECT_EQ(f.snapon, 0);
  EXPECT_EQ(f.StaticText3->Caption(), "Snap (F3) : OFF" + std::string(34, ' '));
  EXPECT_FALSE(f.menuitem("SnapMenu")->Checked());
  for (int i = 0; i < 9; ++i) EXPECT_FALSE(f.snapCheckBox(i)->Enabled());
  EXPECT_EQ(f.snapcenter, center);

  f.EscKeyPressfunc(116);
  EXPECT_EQ(f.tipvisible, 0);
  EXPECT_FALSE(f.StaticText4->Visible());
  EXPECT_FALSE(f.Shape2->Visible());
  f.EscKeyPressfunc(118);
  EXPECT_EQ(f.propertiesvisible, 0);
  EXPECT_FALSE(f.Panel1->Visible());
  f.EscKeyPressfunc(16);
  EXPECT_EQ(f.shiftpressed, 1);
}

TEST(Keys, KeyDownAndCancelMenuReachTheDispatcher) {
  freshMainForm();
  TForm_Quorvik& f = *Form_Quorvik;
  f.drawline = f.oriset = 1;
  f.OnKeyDown(27, TShiftState{});
  EXPECT_EQ(f.oriset, 0);
  // Armed again, with Tag cleared next, so the menu route has to produce both results itself and
  // cannot pass on what the key route left.
  f.oriset = 1;
  f.Tag = 0;
  f.menuitem("CANCELMenu")->Click();
  EXPECT_EQ(f.oriset, 0);
  EXPECT_EQ(f.Tag, 2);
}

TEST(Keys, AnyKeyRedrawsTheMarkersInGreenAndSchedulesARepaint) {
  freshMainForm();
  TForm_Quorvik& f = *Form_Quorvik;
  // A local object that the form points to until the last line of the test puts the paint box
  // canvas back. Returning before that would leave the form with a dangling pointer.
  TRecordingCanvas rec(200, 200, clWhite);
  f.canvas = &rec;
  f.marking1x = 20, f.marking1y = 30;
  f.marking2x = -1;
  f.Tag = 0;
  f.EscKeyPressfunc(65);  // a key with no function of its own
  EXPECT_EQ(f.Tag, 2);
  int green = 0;
  // rfind with position 0 is a starts-with test. Each matching log line adds 1, so the sum counts
  // pixels rather than markers.
  for (const std::string& line : rec.log) green += line.rfind("Pixel ", 0) == 0 && line.find("8000") != std::string::npos;
  EXPECT_EQ(green, 5);  // one marker of five pixels; the absent one is not drawn
  // The green must not stay in the pen, or whatever is drawn next would inherit it.
  EXPECT_EQ(rec.Pen.Color, f.pencolorfunc(static_cast<TColor>(255), 0));
  f.canvas = &f.PaintBox1->Canvas();
}
