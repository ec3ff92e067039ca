// The selection window: which objects are inside, and Erase by object and
// by window with the rout links kept right.
#include <gtest/gtest.h>

#include <cmath>

#include "app/globals.h"
#include "engine/selection.h"
#include "engine_fixture.h"

using namespace engine;

TEST(SelectionWindow, AnEndPointOnTheBorderIsInsideACrossingObjectIsNot) {
  const SelectionWindow w{0, 1000, 0, 1000};
  CadObject rotated = emptyobject;  // local end points far away; turned 90 degrees and moved into the window
  rotated.kind = KindRotatedSpline;
  rotated.x1 = 100000, rotated.y1 = -500;
  rotated.x2 = 200000, rotated.y2 = 0;
  rotated.radius = 90 * 3600;
  rotated.beginangle = 500, rotated.endangle = -99500;  // translation: the first end lands on (1000, 500)
  const struct {
    const char* name;
    CadObject o;
    bool inside;
  } cases[] = {
      {"line ending on the border", makeLine(1000, 500, 2000, 500), true},
      {"line ending on a corner", makeLine(-5, -5, 0, 0), true},
      {"line crossing with both ends outside", makeLine(-100, 500, 1100, 500), false},
      {"point inside", makePoint(500, 500), true},
      {"point just outside", makePoint(1001, 500), false},
      {"circle counts by its start point only", makeArc(500, 500, 600, 0, 1296000), false},
      {"rotated parabola by its drawn end point", rotated, true},
      {"empty slot", emptyobject, false},
  };
  for (const auto& k : cases) EXPECT_EQ(objectInWindow(k.o, w), k.inside) << k.name;
}

TEST(SelectionWindow, CornersInEitherOrderAndAfterScrolling) {
  EngineFixture x;
  const SelectionWindow a = windowFromCorners(x.f, 100, 0, 100, 0, 300, 0, 200, 0);
  const SelectionWindow b = windowFromCorners(x.f, 300, 0, 200, 0, 100, 0, 100, 0);
  EXPECT_EQ(a.xmin, b.xmin);
  EXPECT_EQ(a.ymax, b.ymax);
  EXPECT_LT(a.xmin, a.xmax);
  // The first corner keeps the scroll it was placed with.
  const SelectionWindow s = windowFromCorners(x.f, 100, 0, 100, 0, 250, 50, 200, 0);
  EXPECT_EQ(s.xmax, a.xmax);
}

TEST(SelectionWindow, TheFirstCornerShowsTheCommandsSecondTip) {
  EngineFixture x;
  x.set({&ModeFlags::eraseseg, &ModeFlags::winchk});
  x.click(50, 60);
  EXPECT_EQ(x.f.winoriset, 1);
  EXPECT_EQ(x.f.windowcornerx, 50);
  EXPECT_EQ(x.f.windowcornery, 60);
  EXPECT_EQ(x.tip(), MessageTable[67]);
  EXPECT_EQ(x.user->beeps(), 0);
}

namespace {
// n lines, every one routed in order: line i is rout element i.
void routedLines(EngineFixture& x, int n) {
  for (int i = 0; i < n; ++i) {
    x.add(makeLine(i * 10000, 0, i * 10000 + 5000, 0));
    routs[i] = objects[i];
    routedobj[i] = 1;
    routindex[i] = i;
  }
  x.f.tracecnt = n;
}
}  // namespace

TEST(Erase, ARoutedMiddleObjectTakesItsElementAndLaterLinksMoveDown) {
  EngineFixture x;
  routedLines(x, 4);
  const CadObject third = routs[2], fourth = routs[3];
  x.f.eraseseg = 1;
  x.f.nearestobj = x.f.nearestobjcopy = 1;
  x.f.nearestdistance = 3;
  x.f.MseDwnClkEventfunc(10, 10);
  ASSERT_EQ(x.f.objnum, 3);
  ASSERT_EQ(x.f.tracecnt, 3);
  EXPECT_EQ(routindex[0], 0);
  EXPECT_EQ(routindex[1], 1);  // the old third object, its element moved down
  EXPECT_EQ(routindex[2], 2);
  EXPECT_TRUE(sameRecord(routs[1], third));
  EXPECT_TRUE(sameRecord(routs[2], fourth));
  EXPECT_TRUE(sameRecord(objects[1], third));
  EXPECT_EQ(x.f.eraseseg, 1);  // the mode stays for the next object
}

TEST(Erase, AnUnroutedObjectBelowRoutedOnesShiftsTheirLinksOnly) {
  EngineFixture x;
  x.add(makePoint(7, 7));
  routedobj[0] = 0;
  routindex[0] = -1;
  for (int i = 1; i <= 2; ++i) {
    x.add(makeLine(i * 1000, 0, i * 1000 + 500, 0));
    routs[i - 1] = objects[i];
    routedobj[i] = 1;
    routindex[i] = i - 1;
  }
  x.f.tracecnt = 2;
  x.f.eraseseg = 1;
  x.f.nearestobj = x.f.nearestobjcopy = 0;
  x.f.nearestdistance = 0;
  x.f.MseDwnClkEventfunc(10, 10);
  ASSERT_EQ(x.f.objnum, 2);
  EXPECT_EQ(x.f.tracecnt, 2);
  EXPECT_EQ(routedobj[0], 1);
  EXPECT_EQ(routindex[0], 0);
  EXPECT_EQ(routindex[1], 1);
}

TEST(Erase, AWindowTakesEveryObjectWithAnEndInsideAndTheirElements) {
  EngineFixture x;
  routedLines(x, 3);  // lines at x = 0, 10000 and 20000 MachineUnit
  x.set({&ModeFlags::eraseseg, &ModeFlags::winchk, &ModeFlags::winoriset});
  // From pixel 20 to 50 in x: 5669 .. 14173 MachineUnit, the middle line's start only.
  x.f.windowcornerx = 20, x.f.windowcornery = -10;
  x.f.bandendx = 50, x.f.bandendy = 10;
  x.f.MseDwnClkEventfunc(50, 10);
  EXPECT_EQ(x.f.winoriset, 0);
  ASSERT_EQ(x.f.objnum, 2);
  EXPECT_EQ(x.f.tracecnt, 2);
  EXPECT_EQ(objects[1].x1, 20000);
  EXPECT_EQ(routindex[1], 1);
  EXPECT_EQ(x.tip(), MessageTable[72]);
  // A window over everything empties the drawing and the rout list.
  x.f.winoriset = 1;
  x.f.windowcornerx = -10, x.f.windowcornery = -10;
  x.f.bandendx = 500, x.f.bandendy = 10;
  x.f.MseDwnClkEventfunc(500, 10);
  EXPECT_EQ(x.f.objnum, 0);
  EXPECT_EQ(x.f.tracecnt, 0);
}
