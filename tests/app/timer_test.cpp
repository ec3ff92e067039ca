/*
 * Checks what the main form does on its timer ticks by calling TimerEvent directly, one call per
 * tick, so that no test waits for real time. Full redraws are counted from the entries a tick adds
 * to the call trace, and message boxes from the events of a scripted user interface. Most tests
 * begin with settledForm, which uses up the start-up redraw that would otherwise be counted. The
 * trace position, refocus, the link variables and the registry key outlive a form, so the tests
 * set or clear them themselves.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "geometry/convcl.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "support/events.h"
#include "support/fixtures.h"

namespace {
// Full repaints during one tick, counted in the call trace.
int repaintsDuringTick(TForm_Quorvik& f) {
  // Needs a trace position well below TRACECAPACITY: a tick that wraps the trace goes on from 0,
  // below `from`, and the loop would count nothing.
  const int32_t from = tracepos;
  f.TimerEvent();
  int n = 0;
  for (int32_t i = from; i < tracepos; ++i)
    if (std::string(tracenames[i]) == "QuorvikAttributeClass::UpdateFillExtArea") ++n;
  return n;
}
// A main form whose start-up redraw is done, as after the first ticks.
TForm_Quorvik& settledForm() {
  freshMainForm();
  tracepos = 0;
  TForm_Quorvik& f = *Form_Quorvik;
  f.TimerEvent();
  // Leaves no key countdown running, so that later redraws come from what the test sets up.
  f.Tag = 0;
  return f;
}
int messages(const ScriptedUi& ui) {
  int n = 0;
  // rfind with position 0 can match only at the start, which makes it a test for the prefix.
  for (const auto& e : ui.events) n += e.rfind("message|", 0) == 0;
  return n;
}
}  // namespace

TEST(Timer, StartUpRedrawRunsOnTheFirstTick) {
  freshMainForm();
  tracepos = 0;
  EXPECT_EQ(repaintsDuringTick(*Form_Quorvik), 1);
  EXPECT_EQ(Form_Quorvik->startredraw, 0);
  EXPECT_EQ(repaintsDuringTick(*Form_Quorvik), 0);
}

TEST(Timer, KeyCountdownRedrawsOnTheSecondTick) {
  TForm_Quorvik& f = settledForm();
  // The countdown goes 2, 1, then -1 with the redraw, and one more tick takes it to 0 without
  // redrawing.
  f.Tag = 2;  // left by the key handler
  EXPECT_EQ(repaintsDuringTick(f), 0);
  EXPECT_EQ(f.Tag, 1);
  EXPECT_EQ(repaintsDuringTick(f), 1);
  EXPECT_EQ(f.Tag, -1);
  EXPECT_EQ(repaintsDuringTick(f), 0);
  EXPECT_EQ(f.Tag, 0);
}

TEST(Timer, FocusBackAfterAMessageBoxRedrawsInTheSameTick) {
  TForm_Quorvik& f = settledForm();
  refocus = 1;
  EXPECT_EQ(repaintsDuringTick(f), 1);
  EXPECT_EQ(refocus, 0);
  EXPECT_TRUE(f.Panel1->Enabled());
  // While a dialog has the main form disabled, the hand-back waits.
  f.SetContentEnabled(false);
  refocus = 1;
  f.TimerEvent();
  EXPECT_EQ(refocus, 1);
  f.SetContentEnabled(true);
  f.TimerEvent();
  EXPECT_EQ(refocus, 0);
}

TEST(Timer, CapacityWarningsShowOnceUntilFileNew) {
  TForm_Quorvik& f = settledForm();
  ScopedScriptedUi ui;
  f.objnum = 90000;
  f.TimerEvent();
  EXPECT_EQ(messages(ui.get()), 0);  // the thresholds are strict
  f.objnum = 90001;
  f.TimerEvent();
  f.objnum = 91000;
  f.TimerEvent();
  ASSERT_EQ(messages(ui.get()), 1);
  EXPECT_EQ(ui->events.back(), "message|" + MessageTable[413]);
  // Going from 91000 to 99001 passes two thresholds at once, so the count rises from 1 to 3 and
  // the 99% text comes last.
  f.objnum = 99001;
  f.TimerEvent();
  EXPECT_EQ(messages(ui.get()), 3);  // 95% and 99% in the same tick
  EXPECT_EQ(ui->events.back(), "message|Project exceeded 99% memory capacity. Please save your work Immediately !");
  // Starting a new drawing makes the warnings ready again: the next 90001 adds the fourth message.
  f.varinitnewcadobjects();
  f.objnum = 90001;
  f.TimerEvent();
  EXPECT_EQ(messages(ui.get()), 4);
  f.objnum = 0;
}

TEST(Timer, ScrollRequestsAreAppliedAtMostEveryThirdTick) {
  TForm_Quorvik& f = settledForm();
  f.ScrollBar2->SetRange(0, 1000);
  // Position 40 is drawn at once. The next two ticks hold back 60 and then 80, and the one after
  // draws 80; 60 is never drawn.
  f.ScrollBar2->SetPosition(40);
  f.scrollpending = 1;
  f.TimerEvent();
  EXPECT_EQ(f.drawnscrolly, 40);
  // Requests right after an application wait and merge into one.
  f.ScrollBar2->SetPosition(60);
  f.scrollpending = 1;
  f.TimerEvent();
  f.ScrollBar2->SetPosition(80);
  f.scrollpending = 1;
  f.TimerEvent();
  EXPECT_EQ(f.drawnscrolly, 40);
  EXPECT_EQ(repaintsDuringTick(f), 1);  // third tick after the application
  EXPECT_EQ(f.drawnscrolly, 80);
  EXPECT_EQ(f.scrollpending, 0);
}

TEST(Timer, DepthCaptionFollowsUnitsAndMachineWording) {
  TForm_Quorvik& f = settledForm();
  f.TimerEvent();
  EXPECT_EQ(f.menuitem("DepthofSingleCutcm")->Caption(), "Depth of Single Cut : 0.40cm");
  // 0.40 cm / 2.54 = 0.1575 inch, shown with three decimals as 0.157.
  f.imperialfunc();
  f.TimerEvent();
  EXPECT_EQ(f.menuitem("DepthofSingleCutcm")->Caption(), "Depth of Single Cut : 0.157\"");
  f.metricfunc();
}

class LinkPoll : public ::testing::Test {
 protected:
  // All values are stored as strings, which lets a test write text where a number is expected.
  void write(const std::string& left, const std::string& top, const std::string& flags) {
    TRegistry reg;
    reg.OpenKey(productLinkKey(), true);
    reg.WriteString("cnxpar1", left);
    reg.WriteString("cnxpar2", top);
    reg.WriteString("cnxpar3", flags);
    reg.WriteString("cnxpar4", "none");
  }
  void TearDown() override {
    // The registry key and the link variables would otherwise carry over into later tests.
    TRegistry().DeleteKey(productLinkKey());
    cnclinkactive = 0;
    cnclinkticks = 0;
  }
};

TEST_F(LinkPoll, RestoresTheMinimizedWindowWhenTheCompanionAsks) {
  TForm_Quorvik& f = settledForm();
  ScopedScriptedUi ui;
  f.Show();  // the first show announces the link
  EXPECT_EQ(cnclinkactive, 1);
  // Restarts the tick count after Show, so the first tick below does not poll and the second does.
  cnclinkticks = 0;
  cnclinkactive = 1;
  write("100", "50", "9");
  f.SetWindowState(wsMinimized);
  f.TimerEvent();
  EXPECT_EQ(f.WindowState(), wsMinimized);  // polled every second tick
  f.TimerEvent();
  EXPECT_EQ(f.WindowState(), wsNormal);
  EXPECT_EQ(cnclinkflags, 9);
  EXPECT_EQ(f.Left(), 100);
  EXPECT_EQ(f.Top(), 50);
  // The size is not among the values written above; the form sets it itself when it is restored.
  EXPECT_EQ(f.Width(), 895);
  EXPECT_EQ(f.Height(), 660);
}

TEST_F(LinkPoll, ValuesThatAreNotIntegersReadAsZeroAndPositionsStayOnScreen) {
  TForm_Quorvik& f = settledForm();
  ScopedScriptedUi ui;
  f.Show();
  ui->events.clear();
  cnclinkactive = 1;
  write("left", "-", "eight");
  f.SetWindowState(wsMinimized);
  // Four ticks hold two polls, so the unreadable values are met more than once. Flags that read as
  // 0 leave the window minimized, without any message.
  for (int i = 0; i < 4; ++i) f.TimerEvent();
  EXPECT_EQ(cnclinkflags, 0);
  EXPECT_EQ(f.WindowState(), wsMinimized);
  EXPECT_TRUE(ui->events.empty());

  write("-30000", "99999", "8");
  f.TimerEvent();
  f.TimerEvent();
  EXPECT_EQ(f.WindowState(), wsNormal);
  // Bounds, not exact places, because the corrected position may depend on the screen.
  EXPECT_GE(f.Left() + f.Width(), 100);
  EXPECT_GE(f.Top(), 0);
  EXPECT_LT(f.Top(), 5000);
}

TEST(Timer, ShowingItsOwnDrawingStartsNoEndlessRepaints) {
  TForm_Quorvik& f = settledForm();
  ScopedScriptedUi ui;
  PaintCounter paints(f.PaintBox1);
  f.Show();
  ASSERT_TRUE(paints.waitForNext());
  const int32_t from = tracepos;
  for (int i = 0; i < 8; ++i) {
    f.TimerEvent();
    // Waiting for the paint after each tick gives it the chance to ask for another redraw. If
    // every paint did, eight ticks would bring about eight redraws, well over the 3 allowed below.
    ASSERT_TRUE(paints.waitForNext());  // the tick shows its edge lines
  }
  int repaints = 0;
  for (int32_t i = from; i < tracepos; ++i)
    repaints += std::string(tracenames[i]) == "QuorvikAttributeClass::UpdateFillExtArea";
  EXPECT_LE(repaints, 3);
  // Show announced the link, and this test has no LinkPoll fixture to clear it away.
  TRegistry().DeleteKey(productLinkKey());
  cnclinkactive = 0;
  f.Hide();
}
