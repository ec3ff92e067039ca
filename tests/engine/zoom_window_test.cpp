// Zoom > Window: the fit, its limits, and the command it suspends.
#include <gtest/gtest.h>

#include "app/globals.h"
#include "commands/zoom.h"
#include "engine/zoom_fit.h"
#include "engine_fixture.h"

using namespace engine;

TEST(ZoomWindow, FitsTheSmallerScaleWholeAndCapped) {
  const struct {
    const char* name;
    double x1, y1, x2, y2, cw, ch;
    bool valid;
    double zoom;
  } cases[] = {
      {"four times smaller", 10, 20, 110, 95, 400, 300, true, 4},
      {"corners in the other order", 110, 95, 10, 20, 400, 300, true, 4},
      {"wider than the canvas in proportion: fits the width", 0, 0, 200, 10, 400, 300, true, 2},
      {"fit below 1.5 gives 1", 0, 0, 350, 250, 400, 300, true, 1},
      {"a fit below 1 is kept", 0, 0, 4000, 3000, 400, 300, true, 0.1},
      {"a fit of 2.5 gives 2: the whole window shows", 0, 0, 160, 120, 400, 300, true, 2},
      {"a fit of 2.99 gives 2", 0, 0, 133.8, 100, 400, 300, true, 2},
      {"capped at 16384", 0, 0, 0.001, 0.001, 400, 300, true, 16384},
      {"zero width is refused", 5, 0, 5, 100, 400, 300, false, 1},
      {"zero height is refused", 0, 7, 100, 7, 400, 300, false, 1},
  };
  for (const auto& k : cases) {
    const ZoomFit z = fitZoomWindow(k.x1, k.y1, k.x2, k.y2, k.cw, k.ch);
    EXPECT_EQ(z.valid, k.valid) << k.name;
    if (!k.valid) continue;
    EXPECT_EQ(z.zoom, k.zoom) << k.name;
    EXPECT_EQ(z.left, std::min(k.x1, k.x2)) << k.name;
    EXPECT_EQ(z.top, std::min(k.y1, k.y2)) << k.name;
  }
}

TEST(ZoomWindow, ALineInProgressResumesInTheNewView) {
  EngineFixture x;
  x.f.OnShow = nullptr;
  x.f.Show();  // a canvas of the window's size
  x.f.layoutEdges();
  x.f.drawline = 1;
  x.click(100, 100);  // first point of a line
  x.f.Window2Click();
  EXPECT_EQ(x.f.drawline, 0);
  x.click(50, 50);
  EXPECT_EQ(x.f.winoriset, 1);
  EXPECT_EQ(x.tip(), MessageTable[79]);
  x.click(54, 53);  // a small window: it is zoomed in, whatever the size of the client area
  const FreeCanvas free = freeCanvas(&x.f);
  EXPECT_EQ(x.f.zoomfactor, fitZoomWindow(50, 50, 54, 53, free.w - 1, free.h - 1).zoom);
  EXPECT_GT(x.f.zoomfactor, 1.0);
  EXPECT_EQ(x.f.originx, 50.0);
  EXPECT_EQ(x.f.zoomhistorycount, 1);
  EXPECT_EQ(x.f.zoomwin, 0);
  EXPECT_EQ(x.f.drawline, 1);
  EXPECT_EQ(x.f.oriset, 1);
  EXPECT_EQ(x.tip(), MessageTable[2] + tippadding);
  // The band starts at the line's first point, where the new view shows it.
  EXPECT_NEAR(x.f.bandstartx, (100 - 50) * x.f.zoomfactor, 1.0);
  // The next click ends the line where it was clicked in the new view.
  x.click(x.f.bandstartx + 40, x.f.bandstarty);
  EXPECT_EQ(x.f.objnum, 1);
  EXPECT_EQ(objects[0].y2, objects[0].y1);
}

TEST(ZoomWindow, AZeroWidthWindowChangesNothing) {
  EngineFixture x;
  x.f.Window2Click();
  x.click(60, 40);
  const double zoom = x.f.zoomfactor, ox = x.f.originx;
  x.click(60, 90);
  EXPECT_EQ(x.f.zoomfactor, zoom);
  EXPECT_EQ(x.f.originx, ox);
  EXPECT_EQ(x.f.zoomhistorycount, 0);
  EXPECT_EQ(x.f.winoriset, 1);  // still waiting for a usable second corner
  EXPECT_EQ(x.user->beeps(), 3);
}

TEST(ZoomWindow, EscapeDuringTheWindowKeepsTheLineInProgress) {
  // Escape with the first corner placed takes the corner back; a line
  // suspended by the zoom keeps its first point. A copy's point pick does not.
  const struct {
    bool copy;
    byte orisetAfter;
  } cases[] = {{false, 1}, {true, 0}};
  for (const auto& k : cases) {
    EngineFixture x;
    x.set({&ModeFlags::drawline, &ModeFlags::oriset});
    if (k.copy) x.set({&ModeFlags::copyseg, &ModeFlags::copysegsel});
    x.f.linepointcount = 1;
    x.f.Window2Click();
    EXPECT_EQ(x.f.zoomwinsavedmodes[zoomSavedIndex(&ModeFlags::drawline)], 1);
    x.click(50, 50);
    ASSERT_EQ(x.f.winoriset, 1);
    x.f.EscKeyPressfunc(27);
    EXPECT_EQ(x.f.winoriset, 0) << k.copy;
    EXPECT_EQ(x.f.oriset, k.orisetAfter) << k.copy;
    EXPECT_EQ(x.f.zoomwin, 1);
  }
}
