// The selection window: which objects are inside, where its far corner is
// however the mouse got there, and Erase by object and by window with the
// rout links kept right.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "app/globals.h"
#include "engine/point_resolution.h"
#include "engine/selection.h"
#include "engine_fixture.h"
#include "toolpath/pocket_form.h"
#include "toolpath/routing.h"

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

// ------------------------------------------------------- The pressed corners

namespace {
// The canvas as the user drives it, through the form's own handlers.
void moveTo(EngineFixture& x, int px, int py) { x.f.PaintBox1->OnMouseMove(0, px, py); }
void press(EngineFixture& x, int px, int py) { x.f.PaintBox1->OnMouseDown(mbLeft, 0, px, py); }

engine::MachinePoint at(EngineFixture& x, int px, int py) { return viewToMachine(clickView(x.f, px, py)); }

// A square on pixels (300, 200) to (400, 300), its four lines in order.
void square(EngineFixture& x) {
  const engine::MachinePoint a = at(x, 300, 200), b = at(x, 400, 300);
  x.add(makeLine(a.x, a.y, b.x, a.y));
  x.add(makeLine(b.x, a.y, b.x, b.y));
  x.add(makeLine(b.x, b.y, a.x, b.y));
  x.add(makeLine(a.x, b.y, a.x, a.y));
}

// What a window command leaves: the drawing, the marks, the routs, the view,
// the tip and the boxes.
std::string outcome(EngineFixture& x) {
  std::string s = "objects " + std::to_string(x.f.objnum) + ":";
  for (int32_t i = 0; i < x.f.objnum; ++i) {
    const CadObject& o = objects[i];
    for (int64_t v : {int64_t{o.kind}, int64_t{o.x1}, int64_t{o.y1}, int64_t{o.x2}, int64_t{o.y2},
                      int64_t{o.radius}, int64_t{std::llround(o.depth * 1000)}, int64_t{selectedobj[i]}})
      s += " " + std::to_string(v);
    s += ";";
  }
  s += " routs " + std::to_string(x.f.tracecnt) + " zoom " + std::to_string(x.f.zoomfactor) + " origin " +
       std::to_string(x.f.originx) + "," + std::to_string(x.f.originy) + " window " +
       std::to_string(x.f.winoriset) + " tip " + x.tip();
  for (const std::string& b : x.user->boxes()) s += " " + b;
  return s;
}
}  // namespace

TEST(SelectionWindow, TheFarCornerIsWhereThePressIsHoweverTheMouseGotThere) {
  // First corner above left of the square, far corner below right of it.
  // The mouse moves there without a button and stops on its way: at the
  // centre of the square, or nowhere at all, when no move reached the far
  // corner before the press (the pointer moved while a box held the input,
  // or a touch landed there). The window is the pressed corners' all the
  // same, for every window command: each takes the square as it does when
  // the mouse moved all the way.
  using M = ModeFlags;
  const struct {
    const char* command;
    std::function<void(EngineFixture&)> arm;
  } commands[] = {
      {"erase", [](EngineFixture& x) { x.set({&M::eraseseg, &M::winchk}); }},
      {"copy", [](EngineFixture& x) { x.set({&M::copyseg, &M::winchk}); }},
      {"mirror", [](EngineFixture& x) { x.set({&M::mirrorseg, &M::winchk}); }},
      {"rotate", [](EngineFixture& x) { x.set({&M::rotateseg, &M::winchk}); }},
      {"scale",
       [](EngineFixture& x) {
         x.f.enteredscale = 50;
         x.set({&M::scalesel, &M::winchk});
       }},
      {"protrude",
       [](EngineFixture& x) {
         x.f.enteredscale = 50;
         x.set({&M::protrusion, &M::oriset, &M::copysegsel, &M::winchk});
       }},
      {"modify",
       [](EngineFixture& x) {
         x.f.depthofcut = 0.9;
         x.set({&M::modify, &M::winchk});
       }},
      {"rout", [](EngineFixture& x) { x.set({&M::routprofsemiauto, &M::winchk}); }},
      {"erase rout",
       [](EngineFixture& x) {
         for (int32_t i = 0; i < 4; ++i) ASSERT_TRUE(appendRoutElement(i, false, false));
         x.set({&M::eraserout, &M::winchk});
       }},
      {"zoom", [](EngineFixture& x) { x.set({&M::zoomwin}); }},
      {"automatic offset",
       [](EngineFixture& x) {
         if (!Form_Pocket) Form_Pocket = new TForm_Pocket();
         Form_Pocket->PocketOp = -1;
         x.f.winchk = 1;
         x.f.AutoContOffsetClick();
         moveTo(x, 350, 303);  // the focus click, below the bottom line
         press(x, 350, 303);
       }},
      {"zig-zag pocket",
       [](EngineFixture& x) {
         if (!Form_Pocket) Form_Pocket = new TForm_Pocket();
         for (int i = 1; i <= 8; ++i) Form_Pocket->RadioButton[i]->SetChecked(i == 5);
         Form_Pocket->PocketOp = 2;
         x.f.winchk = x.f.offsetauto = x.f.copysegsel = 1;
       }},
  };
  enum Way { AllTheWay, StopsAtTheCentre, NoMove };
  for (const auto& c : commands) {
    std::string expected;
    for (Way way : {AllTheWay, StopsAtTheCentre, NoMove}) {
      SCOPED_TRACE(std::string(c.command) + (way == AllTheWay ? "" : way == NoMove ? ", no move" : ", stops"));
      EngineFixture x;
      for (uint8_t* a : {selectedobj, offsetdoneobj}) std::fill_n(a, MAXOBJECTS, 0);
      square(x);
      c.arm(x);
      moveTo(x, 250, 150);
      press(x, 250, 150);
      ASSERT_EQ(x.f.winoriset, 1);
      const int steps = way == AllTheWay ? 8 : way == StopsAtTheCentre ? 4 : 0;
      for (int k = 1; k <= steps; ++k) moveTo(x, 250 + 25 * k, 150 + 25 * k);
      press(x, 450, 350);
      if (Form_Pocket) Form_Pocket->PocketOp = -1;
      const std::string got = outcome(x);
      if (way == AllTheWay) expected = got;
      else EXPECT_EQ(got, expected);
    }
  }
}

TEST(SelectionWindow, AWindowOffsetPressedWithNoMoveToItsFarCornerRingsTheWholeSquare) {
  // Focus click below the bottom line, first corner above left, and the
  // far corner pressed below right with the mouse last seen at the first.
  EngineFixture x;
  if (!Form_Pocket) Form_Pocket = new TForm_Pocket();
  Form_Pocket->PocketOp = -1;
  for (uint8_t* a : {selectedobj, offsetdoneobj}) std::fill_n(a, MAXOBJECTS, 0);
  square(x);
  x.f.duplicate = 1;
  x.f.winchk = 1;
  x.f.AutoContOffsetClick();
  moveTo(x, 350, 303);
  press(x, 350, 303);
  moveTo(x, 250, 150);
  press(x, 250, 150);
  press(x, 450, 350);
  ASSERT_EQ(x.f.objnum, 8);
  const engine::MachinePoint a = at(x, 300, 200), b = at(x, 400, 300);
  const int32_t r = 900;  // half the default tool
  for (int32_t i = 4; i < 8; ++i) {
    const CadObject& o = objects[i];
    const bool outside = std::min(o.y1, o.y2) >= std::max(a.y, b.y) + r - 1 ||
                         std::max(o.y1, o.y2) <= std::min(a.y, b.y) - r + 1 ||
                         std::min(o.x1, o.x2) >= std::max(a.x, b.x) + r - 1 ||
                         std::max(o.x1, o.x2) <= std::min(a.x, b.x) - r + 1;
    EXPECT_TRUE(outside) << i;
  }
}

TEST(Erase, AnObjectPressedWithNoMoveToItIsTheOneErased) {
  // The mouse was last seen far from the square (a box held the input while
  // it moved on): the press on the bottom line still erases that line, and
  // no hint says that nothing was picked.
  EngineFixture x;
  square(x);
  x.set({&ModeFlags::eraseseg});
  moveTo(x, 600, 500);
  press(x, 350, 300);
  ASSERT_EQ(x.f.objnum, 3);
  const int32_t bottom = at(x, 350, 300).y;
  for (int32_t i = 0; i < 3; ++i) EXPECT_FALSE(objects[i].y1 == bottom && objects[i].y2 == bottom) << i;
  EXPECT_TRUE(x.user->boxes().empty());
  EXPECT_EQ(x.user->beeps(), 0);
}
