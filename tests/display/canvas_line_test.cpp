// Thin lines on the image canvas that reach far outside it: only the part on
// the image is walked, and it sets the very pixels the whole walk would.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace {

// Every pixel of `small` equals the pixel of `big` shifted by (off, off).
void expectSameWindow(const TImageCanvas& small, const TImageCanvas& big, int off, const std::string& what) {
  int differ = 0;
  for (int y = 0; y < small.Height(); ++y)
    for (int x = 0; x < small.Width(); ++x)
      if (small.Pixels(x, y) != big.Pixels(x + off, y + off)) ++differ;
  EXPECT_EQ(differ, 0) << what;
}

}  // namespace

// A line partly outside a small image, against the same line drawn whole on
// a large one: same pixels, same dash phase, last pixel still left out.
TEST(ImageCanvasLine, ClippedWalkSetsTheSamePixelsAsTheWholeWalk) {
  constexpr int OFF = 300;
  std::mt19937 rnd(6);
  std::uniform_int_distribution<int> coord(-200, 320);
  const TPenStyle styles[] = {psSolid, psDash, psDot, psDashDot, psDashDotDot};
  for (int n = 0; n < 160; ++n) {
    const int x0 = coord(rnd), y0 = coord(rnd);
    // Besides random ends: horizontal, vertical and diagonal lines, and
    // lines ending exactly on the image's edges.
    int x1 = coord(rnd), y1 = coord(rnd);
    switch (n % 8) {
      case 1: y1 = y0; break;
      case 2: x1 = x0; break;
      case 3: x1 = x0 + (y1 - y0); break;
      case 4: x1 = 0, y1 = 89; break;
      case 5: x1 = 119, y1 = 0; break;
      default: break;
    }
    const TPenStyle style = styles[n % 5];
    TImageCanvas small(120, 90, clWhite), big(800, 800, clWhite);
    small.Pen.Style = big.Pen.Style = style;
    small.Pen.Color = big.Pen.Color = clBlack;
    small.MoveTo(x0, y0);
    small.LineTo(x1, y1);
    big.MoveTo(x0 + OFF, y0 + OFF);
    big.LineTo(x1 + OFF, y1 + OFF);
    expectSameWindow(small, big, OFF,
                     std::to_string(x0) + "," + std::to_string(y0) + " - " + std::to_string(x1) + "," +
                         std::to_string(y1) + " style " + std::to_string(style));
  }
}

// End points at the ends of the 32-bit range give at once the pixels of a
// short line of the same slope through the image.
TEST(ImageCanvasLine, EndPointsFarOutsideAreDrawnAtOnce) {
  struct Case {
    int fx0, fy0, fx1, fy1;  // far
    int nx0, ny0, nx1, ny1;  // near, the same pixels on the image
  } cases[] = {
      {INT_MIN, 5, INT_MAX, 5, -10, 5, 300, 5},
      {7, INT_MIN, 7, INT_MAX, 7, -10, 7, 300},
      {INT_MAX, 9, INT_MIN, 9, 300, 9, -10, 9},
      {-1000000000, -1000000000, 1000000000, 1000000000, -100, -100, 1000, 1000},
      {-2000000000, -1000000000, 2000000000, 1000000000, -200, -100, 2000, 1000},
      {1000000000, -2000000000, -1000000000, 2000000000, 100, -200, -1000, 2000},
      // Ending on the image: the last pixel stays out.
      {INT_MIN, 20, 50, 20, -10, 20, 50, 20},
  };
  for (const Case& c : cases) {
    TImageCanvas far(200, 150, clWhite), near(200, 150, clWhite);
    far.Pen.Color = near.Pen.Color = clBlack;
    far.MoveTo(c.fx0, c.fy0);
    far.LineTo(c.fx1, c.fy1);
    near.MoveTo(c.nx0, c.ny0);
    near.LineTo(c.nx1, c.ny1);
    expectSameWindow(far, near, 0, std::to_string(c.fx0) + "," + std::to_string(c.fy0));
  }
  TImageCanvas one(20, 20, clWhite);
  one.Pen.Color = clBlack;
  one.MoveTo(INT_MIN, 5);
  one.LineTo(10, 5);
  EXPECT_EQ(one.Pixels(9, 5), clBlack);
  EXPECT_EQ(one.Pixels(10, 5), clWhite);
}

// A walk handed over at once sets the pixels and leaves the pen where its
// LineTo calls, made one by one with the repeated points passed over, do:
// random walks of neighbouring steps, repeats (at the start, in the middle
// and at the end) and long jumps, wholly on the image or reaching off it,
// with thin and wide pens.
TEST(ImageCanvasLine, WalkAtOnceSetsThePixelsOfItsLineTos) {
  std::mt19937 rnd(11);
  std::uniform_int_distribution<int> step(-1, 1), jump(-40, 40), pick(0, 9);
  for (int n = 0; n < 300; ++n) {
    const bool offimage = n % 3 == 2;
    const int width = n % 5 == 4 ? 3 : 1;
    const int count = 1 + n % 37;
    std::vector<int32_t> xs, ys;
    int x = 60, y = 45;
    for (int k = 0; k < count; ++k) {
      const int p = pick(rnd);
      if (p < 3) {
        // The same point again.
      } else if (p < 9) {
        x += step(rnd), y += step(rnd);
      } else {
        x += jump(rnd), y += jump(rnd);
      }
      if (!offimage) x = std::clamp(x, 0, 119), y = std::clamp(y, 0, 89);
      xs.push_back(x), ys.push_back(y);
    }
    // A walk that rests at its end.
    if (n % 4 == 1) xs.push_back(x), ys.push_back(y), xs.push_back(x), ys.push_back(y);
    TImageCanvas once(120, 90, clWhite), one(120, 90, clWhite);
    for (TImageCanvas* c : {&once, &one}) {
      c->Pen.Color = clBlack;
      c->Pen.Width = width;
      // Starting on the first point or next to it.
      if (n % 2) c->MoveTo(xs[0], ys[0]);
      else c->MoveTo(60, 45);
    }
    once.PolyLineThrough(xs.data(), ys.data(), static_cast<int>(xs.size()));
    for (size_t k = 0; k < xs.size(); ++k)
      if (k == 0 || xs[k] != xs[k - 1] || ys[k] != ys[k - 1]) one.LineTo(xs[k], ys[k]);
    expectSameWindow(once, one, 0, "walk " + std::to_string(n));
    EXPECT_EQ(once.PenPos.x, one.PenPos.x);
    EXPECT_EQ(once.PenPos.y, one.PenPos.y);
  }
}
