// The screen primitives: transform, clipping, passes, arcs, points, parabolas.
#include <cmath>

#include "display_fixture.h"

using Strokes = std::vector<std::string>;

TEST_F(DisplayTest, ColourSchemeMapsOnlyTheDrawingAndBackgroundColours) {
  struct Case {
    int drawing, background;
    TColor in;
    uint8_t bg;
    TColor out;
  } cases[] = {
      {0, 0, clRed, 0, clRed},          {0, 0, clBtnFace, 1, clBtnFace}, {1, 0, clRed, 0, clBlack},
      {4, 0, clRed, 0, clBlue},         {5, 1, clRed, 0, clWhite},       {5, 1, clBtnFace, 1, clWhite},
      {3, 3, clBtnFace, 1, clAppWorkSpace}, {3, 2, clRed, 1, clRed},     {3, 2, clBtnFace, 0, clBtnFace},
      {3, 0, clGreen, 0, clGreen},      {6, 4, clRed, 0, clRed},         {-1, -2, clBtnFace, 1, clBtnFace},
  };
  for (const Case& c : cases) {
    f()->canvasdrawingcolor = c.drawing;
    f()->canvasbackgroundcolor = c.background;
    EXPECT_EQ(f()->pencolorfunc(c.in, c.bg), c.out) << c.drawing << "/" << c.background << " " << c.in;
  }
}

TEST_F(DisplayTest, LineClippingTable) {
  struct Case {
    double x1, y1, x2, y2;
    Strokes expected;
  } cases[] = {
      {10, 10, 20, 20, {mv(10, 10), ln(20, 20), px(20, 20)}},
      // A zero-length segment is its one pixel.
      {50, 50, 50, 50, {mv(50, 50), ln(50, 50), px(50, 50)}},
      {-300, 100, W + 300, 100, {mv(-1, 100), ln(W - 2, 100), px(W - 2, 100)}},
      // Left of the window: x = -1 still goes to the canvas, x <= -2 not.
      {-1, 10, -10, 20, {mv(-1, 10), ln(-10, 20), px(-10, 20)}},
      {-2, 10, -10, 20, {}},
      {10, H - 1, 20, H + 5, {}},
      // Vertical from inside to far below keeps its x.
      {100, 100, 100, H + 500, {mv(100, 100), ln(100, H - 2), px(100, H - 2)}},
      // Above the canvas: no upper limit.
      {10, -50, 30, -40, {mv(10, -50), ln(30, -40), px(30, -40)}},
      // Left and below: clipped at x = -1, that crossing is still below, so
      // clipped again at y = H - 2 from the unclipped end points.
      {-100, H + 100, 100, H - 102, {mv(1, H - 2), ln(100, H - 102), px(100, H - 102)}},
      // The right edge.
      {W - 50, 10, W + 50, 10, {mv(W - 50, 10), ln(W - 2, 10), px(W - 2, 10)}},
  };
  for (const Case& c : cases) {
    rec->log.clear();
    drawobject.Line(makeLine(mu(c.x1), mu(c.y1), mu(c.x2), mu(c.y2)));
    EXPECT_EQ(strokes(), c.expected) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
  }
  // With the status line shown the bottom limit is the readout's top.
  f()->tipvisible = 1;
  const int top = readoutText()->Top();
  rec->log.clear();
  drawobject.Line(makeLine(mu(100), mu(100), mu(100), mu(top + 300)));
  EXPECT_EQ(strokes(), (Strokes{mv(100, 100), ln(100, top - 2), px(100, top - 2)}));
}

TEST_F(DisplayTest, TransformRoundsHalfAwayBeforeTheScroll) {
  f()->zoomfactor = f()->drawnzoomfactor = 1.5;
  f()->originx = f()->drawnoriginx = 3;  // (10 - 3) x 1.5 = 10.5 -> 11
  f()->scrollx = f()->drawnscrollx = 4;
  drawobject.Line(makeLine(mu(10), mu(10), mu(10), mu(10)));
  EXPECT_EQ(strokes(), (Strokes{mv(7, 15), ln(7, 15), px(7, 15)}));
}

TEST_F(DisplayTest, ErasePassOnlyWhenTheViewWasScrolled) {
  rec->Pen.Color = clNavy;
  // Zoom and origin changed, scroll the same: the draw pass alone.
  f()->zoomfactor = 2;
  f()->originx = 5;
  drawobject.Line(makeLine(mu(10), mu(10), mu(20), mu(10)));
  EXPECT_EQ(lineColours(), (std::vector<TColor>{clNavy}));
  // Scrolled: first the old view in the background colour, then the new.
  rec->log.clear();
  f()->drawnzoomfactor = 2, f()->drawnoriginx = 5;
  f()->scrollx = 6;
  drawobject.Line(makeLine(mu(10), mu(10), mu(20), mu(10)));
  EXPECT_EQ(strokes(), (Strokes{mv(10, 20), ln(30, 20), px(30, 20), mv(4, 20), ln(24, 20), px(24, 20)}));
  EXPECT_EQ(lineColours(), (std::vector<TColor>{clBtnFace, clNavy}));
  EXPECT_EQ(rec->Pen.Color, clNavy);
  EXPECT_EQ(f()->savedpencolor, clNavy);
  // The old segment wholly outside: the draw pass still uses the caller's pen.
  rec->log.clear();
  f()->drawnscrollx = 5000;
  drawobject.Line(makeLine(mu(10), mu(10), mu(20), mu(10)));
  EXPECT_EQ(lineColours(), (std::vector<TColor>{clNavy}));
  // The erase colour follows the background scheme.
  rec->log.clear();
  f()->drawnscrollx = 0;
  f()->canvasbackgroundcolor = 2;
  drawobject.Line(makeLine(mu(10), mu(10), mu(20), mu(10)));
  EXPECT_EQ(lineColours(), (std::vector<TColor>{clBlack, clNavy}));
}

TEST_F(DisplayTest, FullCircleIs360ChordsEndingOnItsStart) {
  drawobject.Circle(makeArc(mu(300), mu(300), mu(100), 0, 1296000));
  const auto lines = rec->ops("LineTo");
  ASSERT_EQ(lines.size(), 360u);
  EXPECT_EQ(rec->log.front(), mv(400, 300));
  EXPECT_EQ(strokes().back(), px(400, 300));
  EXPECT_EQ(strokes()[1], ln(400, 302));  // the 1-degree vertex, clockwise on screen
}

TEST_F(DisplayTest, ArcVerticesKeepTheFractionalDegree) {
  // 10.5 to 12 degrees: one intermediate vertex, at 11.5.
  drawobject.Circle(makeArc(mu(300), mu(300), mu(200), 37800, 43200));
  const double pi = 3.14159265359;
  const int vx = static_cast<int>(std::lround(300 + 200 * std::cos(11.5 * pi / 180)));
  const int vy = static_cast<int>(std::lround(300 + 200 * std::sin(11.5 * pi / 180)));
  const auto s = strokes();
  ASSERT_EQ(rec->ops("LineTo").size(), 2u);
  EXPECT_EQ(s[1], ln(vx, vy));
  // A sweep of at most one degree is the single chord.
  rec->log.clear();
  drawobject.Circle(makeArc(mu(300), mu(300), mu(100), 3600, 5400));
  EXPECT_EQ(rec->ops("LineTo").size(), 1u);
}

TEST_F(DisplayTest, CircleChordsOutsideTheWindowAreSkipped) {
  // Centre near the right edge: the chords ending at x >= W - 1 are left out,
  // the chord coming back in starts from its outside vertex.
  drawobject.Circle(makeArc(mu(W - 50), mu(300), mu(100), 0, 1296000));
  const auto s = strokes();
  size_t drawn = rec->ops("LineTo").size();
  EXPECT_LT(drawn, 360u);
  EXPECT_GT(drawn, 200u);
  for (const auto& l : rec->ops("LineTo")) EXPECT_LE(std::stoi(l.substr(7)), W - 2) << l;
  bool reentry = false;
  for (size_t k = 1; k < s.size(); ++k)
    if (s[k].rfind("LineTo", 0) == 0 && s[k - 1].rfind("MoveTo", 0) == 0 && std::stoi(s[k - 1].substr(7)) > W - 2)
      reentry = true;
  EXPECT_TRUE(reentry);
}

TEST_F(DisplayTest, PointIsDotMarkerOrPixel) {
  f()->showrout = 1;
  f()->routpenwidth = 7;
  rec->Pen.Width = 7;
  rec->Pen.Color = clOlive;
  drawobject.Point(makePoint(mu(100), mu(50)));
  ASSERT_EQ(rec->ops("Ellipse").size(), 1u);
  EXPECT_EQ(rec->ops("Ellipse")[0].substr(0, 23), "Ellipse 96 46 104 54 pe");
  EXPECT_EQ(rec->Pen.Width, 7);
  EXPECT_EQ(rec->Brush.Color, clOlive);

  // Pen narrower than the tool: the 13-pixel marker.
  rec->log.clear();
  rec->Pen.Width = 6;
  drawobject.Point(makePoint(mu(100), mu(50)));
  auto pixels = rec->ops("Pixel");
  ASSERT_EQ(pixels.size(), 13u);
  for (const auto& p : pixels) {
    int x = 0, y = 0;
    std::sscanf(p.c_str(), "Pixel %d %d", &x, &y);
    EXPECT_LE(std::abs(x - 100) + std::abs(y - 50), 2) << p;
  }
  // Marker off: one pixel; x = -1 is in the window, x = -2 is not.
  f()->displaypointascross = 0;
  rec->log.clear();
  drawobject.Point(makePoint(mu(-1), mu(50)));
  drawobject.Point(makePoint(mu(-2), mu(50)));
  EXPECT_EQ(strokes(), (Strokes{px(-1, 50)}));
}

TEST_F(DisplayTest, ParabolaIsClampedToTheCanvas) {
  // y = x^2 / 1000 + 100 from x = -500 to 300: the walk starts at canvas x 0.
  CadObject p = emptyobject;
  p.kind = KindSpline;
  p.x1 = mu(-500), p.y1 = mu(350), p.x3 = mu(0), p.y3 = mu(100), p.x2 = mu(300), p.y2 = mu(190);
  drawobject.Spline(p);
  auto s = strokes();
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(s.front(), mv(0, 100));
  EXPECT_EQ(s.back(), px(300, 190));
  EXPECT_EQ(rec->ops("LineTo").size(), 300u);

  // Wholly left of the canvas: it collapses to its right end point.
  rec->log.clear();
  p.x1 = mu(-900), p.y1 = mu(300), p.x3 = mu(-500), p.y3 = mu(100), p.x2 = mu(-300), p.y2 = mu(200);
  drawobject.Spline(p);
  EXPECT_TRUE(rec->ops("LineTo").empty());
}

TEST_F(DisplayTest, RotatedParabolaFollowsItsOwnAxis) {
  // Local y = x^2 / 200, turned by -90 degrees about (400, 300): world
  // points (400 + v, 300 - u), a parabola opening to the right.
  CadObject p = emptyobject;
  p.kind = KindRotatedSpline;
  p.x1 = mu(-200), p.y1 = mu(200), p.x3 = mu(0), p.y3 = mu(0), p.x2 = mu(100), p.y2 = mu(50);
  p.radius = -324000;
  p.beginangle = mu(400), p.endangle = mu(300);
  drawobject.Spline(p);
  const auto lines = rec->ops("LineTo");
  EXPECT_EQ(lines.size(), 300u);
  for (const auto& l : lines) {
    int x = 0, y = 0;
    std::sscanf(l.c_str(), "LineTo %d %d", &x, &y);
    const double u = 300 - y;
    EXPECT_NEAR(x - 400, u * u / 200, 1.01) << l;
  }
  EXPECT_EQ(rec->log.front(), mv(600, 500));
}
