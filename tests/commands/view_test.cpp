// Zoom history and limits, the zoom window's saved modes, scroll and wheel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "display/screen_view.h"
#include "geometry/convcl.h"
#include "support/fixtures.h"

namespace view_tests {
// Runs one timer tick before the test and clears Tag after it, so a 2 seen later was set by the
// step under test. The trace is emptied before that tick and still holds its entries when the test
// starts.
TForm_Quorvik& fresh() {
  freshMainForm();
  tracepos = 0;
  TForm_Quorvik& f = *Form_Quorvik;
  f.TimerEvent();
  f.Tag = 0;
  return f;
}

// Counts repaints through the call trace: a tick draws once for each UpdateFillExtArea entry it
// records. It needs tracing switched on and the trace not emptied during the tick, since it reads
// from the position noted before it.
int repaintsDuringTick(TForm_Quorvik& f) {
  const int32_t from = tracepos;
  f.TimerEvent();
  int n = 0;
  for (int32_t i = from; i < tracepos; ++i)
    if (std::string(tracenames[i]) == "QuorvikAttributeClass::UpdateFillExtArea") ++n;
  return n;
}

// Each click doubles the zoom, so 2^14 = 16384 is reached at the fourteenth and the last two
// change nothing. The count stops at ten, although the tenth click stores no entry of its own.
TEST(Zoom, InCapsAt16384AndTheHistoryStopsAtTen) {
  TForm_Quorvik& f = fresh();
  for (int i = 1; i <= 16; ++i) {
    f.Factor1Click();
    EXPECT_DOUBLE_EQ(f.zoomfactor, std::min(std::pow(2.0, i), 16384.0)) << i;
    EXPECT_EQ(f.zoomhistorycount, std::min(i, 10)) << i;
  }
  // Entry 9 was never written: it still holds the home view.
  EXPECT_DOUBLE_EQ(zoomhist[9], 1.0);
  // Entry k holds the zoom after click k + 1, so entry 8 is 2^9 = 512.
  EXPECT_DOUBLE_EQ(zoomhist[8], 512.0);
  EXPECT_EQ(f.workwidthpixels, static_cast<int32_t>(16384.0 * f.workareawidth * f.pixelspercm));
}

// While there is history, a click out returns to the entry before; once it is empty, each click
// multiplies by 0.75. After eleven clicks in the zoom is 2048, but the first click out lands on
// 512, because 1024 and 2048 were never recorded.
TEST(Zoom, OutWalksBackThroughTheHistoryThenShrinks) {
  struct Case {
    int ins;
    std::vector<double> outs;  // zoom after each Zoom Out
    int countAfter;
  };
  const Case cases[] = {
      {3, {4.0, 2.0, 1.0, 0.75}, 0},
      {11, {512.0}, 9},
      {0, {0.75, 0.5625}, 0},
  };
  for (const Case& c : cases) {
    TForm_Quorvik& f = fresh();
    for (int i = 0; i < c.ins; ++i) f.Factor1Click();
    for (size_t i = 0; i < c.outs.size(); ++i) {
      f.Unzoom1Click();
      EXPECT_DOUBLE_EQ(f.zoomfactor, c.outs[i]) << c.ins << " in, out " << i;
    }
    EXPECT_EQ(f.zoomhistorycount, c.countAfter) << c.ins;
  }
}

// 0.75^10 is 0.05631351470947, a little above the floor. The eleventh click therefore lands on the
// floor value and not on 0.75^11, and the next one stays there.
TEST(Zoom, OutStopsAtItsFloor) {
  TForm_Quorvik& f = fresh();
  for (int i = 0; i < 10; ++i) f.Unzoom1Click();
  EXPECT_DOUBLE_EQ(f.zoomfactor, std::pow(0.75, 10));
  f.Unzoom1Click();
  EXPECT_DOUBLE_EQ(f.zoomfactor, 0.056313514709);
  f.Unzoom1Click();
  EXPECT_DOUBLE_EQ(f.zoomfactor, 0.056313514709);
  EXPECT_EQ(f.zoomhistorycount, 0);
}

// All ten entries go back to 1.0, not only the count, since the cells above the count can be read
// as the home view.
TEST(Zoom, ResetClearsTheHistoryButKeepsTheScroll) {
  TForm_Quorvik& f = fresh();
  f.Factor1Click();
  f.Factor1Click();
  f.scrollx = 30;
  f.scrolly = 20;
  f.Reset1Click();
  EXPECT_DOUBLE_EQ(f.zoomfactor, 1.0);
  EXPECT_EQ(f.zoomhistorycount, 0);
  for (int i = 0; i < 10; ++i) EXPECT_DOUBLE_EQ(zoomhist[i], 1.0);
  EXPECT_EQ(f.scrollx, 30);
  EXPECT_EQ(f.scrolly, 20);
}

TEST(Zoom, ExtentFitsTheWorkAreaAndIsRecorded) {
  TForm_Quorvik& f = fresh();
  // Without its handler, Show() gives the form its size and runs no start-up code of the form.
  f.OnShow = nullptr;
  f.Show();  // a canvas of the window's size
  f.layoutEdges();
  // A value other than zero, so the check below proves that fitting moves the origin back.
  f.originx = 50;
  f.zoomextentfunc();
  // Its far corner on the last column left of the option panel, or the
  // last row above the tip lines.
  const display::Area a = display::drawingArea();
  // When the option panel is visible the usable width ends at its left edge, or at the last column
  // if that comes first.
  const int32_t w = f.Panel1->Visible() ? std::min(a.W - 1, f.Panel1->Left()) : a.W - 1;
  const double rx = (w - 1) / (f.workareawidth * f.pixelspercm);
  const double ry = (a.H - 2) / (f.workareaheight * f.pixelspercm);
  // The smaller ratio wins, so the whole work area fits in both directions.
  EXPECT_DOUBLE_EQ(f.zoomfactor, std::min(rx, ry));
  EXPECT_DOUBLE_EQ(f.originx, 0.0);
  EXPECT_EQ(f.zoomhistorycount, 1);
}

// A zoom in while the window's corners are awaited must cancel the wait and bring back the normal
// tip, or the next click would still be taken as a corner.
TEST(Zoom, InClearsAPendingZoomWindowAndItsTip) {
  TForm_Quorvik& f = fresh();
  f.Window2Click();
  EXPECT_EQ(f.zoomwin, 1);
  EXPECT_EQ(f.StaticText4->Caption(), MessageTable[140]);
  f.Factor1Click();
  EXPECT_EQ(f.zoomwin, 0);
  EXPECT_EQ(f.StaticText4->Caption(), MessageTable[81]);
}

// Opening the zoom window stores the tip and the mode flags, then switches drawline off so that
// clicks place corners and not line points. oriset is stored too but stays on.
TEST(ZoomWindow, SavesTheModesOfALineInProgress) {
  TForm_Quorvik& f = fresh();
  f.drawline = 1;
  f.oriset = 1;
  f.StaticText4->SetCaption("TIP : line");
  f.Window2Click();
  EXPECT_EQ(f.zoomwinsavedtip, "TIP : line");
  EXPECT_EQ(f.zoomwinsavedmodes[9], 1);   // drawline
  EXPECT_EQ(f.zoomwinsavedmodes[14], 1);  // oriset
  EXPECT_EQ(f.drawline, 0);
  EXPECT_EQ(f.oriset, 1);
  EXPECT_EQ(f.Tag, 2);
}

// oriset is still 0, so no line has been started: drawline is switched off and stored as 0,
// leaving nothing to resume.
TEST(ZoomWindow, DropsALineModeWithNoPointPlaced) {
  TForm_Quorvik& f = fresh();
  f.drawline = 1;
  f.Window2Click();
  EXPECT_EQ(f.zoomwinsavedmodes[9], 0);
  EXPECT_EQ(f.drawline, 0);
}

// The band starts at the second end of the last line, (3000, 4000). After the zoom its pixel
// position has to be worked out again with the factor 2, or the band would hang at the old place.
TEST(Zoom, TheBandOfALineFollowsTheNewView) {
  TForm_Quorvik& f = fresh();
  appendObject(makeLine(1000, 2000, 3000, 4000));
  f.drawline = 1;
  f.oriset = 1;
  f.linepointcount = 2;
  f.Factor1Click();
  EXPECT_EQ(f.bandstartx, static_cast<int32_t>(std::lround(3000 * conv.machtopix * 2.0)));
  EXPECT_EQ(f.bandstarty, static_cast<int32_t>(std::lround(4000 * conv.machtopix * 2.0)));
}

// Three wheel steps of 10 give one repaint at 30 on the next tick. Two steps back straight after
// it wait for the third tick and then also draw once, at 10. The bar runs from 0 to its height
// less 48, here 352, so five steps of 100 stop there.
TEST(Scroll, WheelStepsCoalesceAndStopAtTheEnds) {
  TForm_Quorvik& f = fresh();
  f.ScrollBar2->SetHeight(400);
  const int max = 400 - 48;
  f.scrollincrement = 10;
  for (int i = 0; i < 3; ++i) f.MseWheelDown();
  EXPECT_EQ(f.scrollpending, 1);
  EXPECT_EQ(repaintsDuringTick(f), 1);
  EXPECT_EQ(f.drawnscrolly, 30);
  EXPECT_EQ(f.scrolly, 30);
  // Steps right after an application wait for the third tick. (The bar's
  // length is set again: the headless layout gives it almost none.)
  f.ScrollBar2->SetHeight(400);
  f.MseWheelUp();
  f.MseWheelUp();
  EXPECT_EQ(repaintsDuringTick(f), 0);
  EXPECT_EQ(repaintsDuringTick(f), 0);
  EXPECT_EQ(repaintsDuringTick(f), 1);
  EXPECT_EQ(f.drawnscrolly, 10);
  f.scrollincrement = 100;
  f.ScrollBar2->SetHeight(400);
  for (int i = 0; i < 3; ++i) f.MseWheelUp();
  EXPECT_EQ(f.ScrollBar2->Position(), 0);
  f.ScrollBar2->SetHeight(400);
  for (int i = 0; i < 5; ++i) f.MseWheelDown();
  EXPECT_EQ(f.ScrollBar2->Position(), max);
}

// The bar goes to 40 and back before anything is drawn. The handler compares the new position with
// the drawn one and finds no difference, so it must not repaint.
TEST(Scroll, AMoveBackToTheDrawnPlaceDrawsNothing) {
  TForm_Quorvik& f = fresh();
  f.ScrollBar1->SetRange(0, 500);
  f.ScrollBar1->SetPosition(40);
  f.ScrollBar1->SetPosition(0);
  // Drops the entries recorded so far, so the loop below counts only what HoriScrollfunc() does.
  tracepos = 0;
  f.HoriScrollfunc();
  int n = 0;
  for (int32_t i = 0; i < tracepos; ++i) n += std::string(tracenames[i]) == "QuorvikAttributeClass::UpdateFillExtArea";
  EXPECT_EQ(n, 0);
  EXPECT_EQ(f.scrollx, 0);
}

// Neither handler is expected to draw by itself; Tag at 2 leaves the work to a later tick, so
// several events in a row cost one repaint.
TEST(Repaint, ResizeAndMenuChangesOnlyScheduleARepaint) {
  TForm_Quorvik& f = fresh();
  f.OnResizeEvent();
  EXPECT_EQ(f.Tag, 2);
  f.Tag = 0;
  f.MainMenu1OnChangeEvent();
  EXPECT_EQ(f.Tag, 2);
}

TEST(Scroll, TheWheelAndTheBarsOnlyNoteAPendingMove) {
  TForm_Quorvik& f = fresh();
  f.ScrollBar2->SetHeight(400);
  // -120 is one notch of the wheel, so the bar moves by exactly one scrollincrement while the
  // drawn position stays at 0.
  f.PaintBox1->OnMouseWheel(0, -120, 5, 5);  // towards the user: down
  EXPECT_EQ(f.ScrollBar2->Position(), f.scrollincrement);
  EXPECT_EQ(f.scrollpending, 1);
  EXPECT_EQ(f.drawnscrolly, 0);
  // Cleared by hand, so that the next check proves the horizontal bar sets it without help from
  // the wheel.
  f.scrollpending = 0;
  f.ScrollBar1->SetRange(0, 500);
  f.ScrollBar1->SetPosition(25);
  EXPECT_EQ(f.scrollpending, 1);
  f.scrollpending = 0;
  f.ScrollBar1->SetPosition(0);  // back where it was drawn
  EXPECT_EQ(f.scrollpending, 0);
}

}  // namespace view_tests
