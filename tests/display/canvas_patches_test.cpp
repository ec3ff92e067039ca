// Fills and lines along rows or columns on a blank image canvas are kept as
// rectangles until anything else is drawn: the window shows them without
// the pixels. Every reading and the window must see what the pixels would.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/graphics.h"
#include "platform/graphics_p.h"

namespace canvaspatches {

struct Op {
  enum Kind { Fill, Line } kind;
  int a, b, c, d;  // a rectangle, or a line from (a, b) to (c, d)
  TColor colour;
};

// The empty drawing's frame and fills, then lines along rows and columns in
// both directions, on the edges, partly and wholly outside, of one pixel,
// and rectangles of one pixel, reaching out of the image or wholly outside.
const std::vector<Op> ops = {
    {Op::Fill, 0, 0, 90, 60, clWhite},    {Op::Fill, 94, 0, 119, 89, clSilver},
    {Op::Line, 0, 0, 0, 89, clGray},      {Op::Line, 0, 89, 119, 89, clGray},
    {Op::Line, 119, 0, 0, 0, clGray},     {Op::Line, 119, 89, 119, 0, clGray},
    {Op::Line, 5, 70, 6, 70, clRed},      {Op::Line, 40, 80, 40, 79, clBlue},
    {Op::Line, -50, 30, 300, 30, clLime}, {Op::Line, 60, -5, 60, -80, clRed},
    {Op::Line, 70, 200, 70, 50, clNavy},  {Op::Fill, -10, 85, 30, 200, clMaroon},
    {Op::Fill, 50, 50, 51, 51, clGreen},  {Op::Fill, 130, 40, 158, 45, clGreen},
};

void draw(TImageCanvas& c, const Op& op) {
  if (op.kind == Op::Fill) {
    c.Brush.Style = bsSolid;
    c.Brush.Color = op.colour;
    c.FillRect(TRect{op.a, op.b, op.c, op.d});
  } else {
    c.Pen.Color = op.colour;
    c.MoveTo(op.a, op.b);
    c.LineTo(op.c, op.d);
  }
}

std::vector<TColor> pixels(const TImageCanvas& c) {
  std::vector<TColor> out;
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) out.push_back(c.Pixels(x, y));
  return out;
}

TEST(ImageCanvasPatches, KeptRectanglesGiveThePixelsTheDrawingWouldHaveSet) {
  for (size_t n = 1; n <= ops.size(); ++n) {
    // One canvas takes its pixels before the first call (a one-pixel fill
    // of the blank colour, then a reading), the other keeps rectangles.
    TImageCanvas drawn(120, 90, clBtnFace), kept(120, 90, clBtnFace);
    drawn.Brush.Color = clBtnFace;
    drawn.FillRect(TRect{7, 7, 8, 8});
    drawn.Pixels(7, 7);
    ASSERT_FALSE(drawn.impl()->blank);
    for (size_t i = 0; i < n; ++i) {
      draw(drawn, ops[i]);
      draw(kept, ops[i]);
    }
    EXPECT_TRUE(kept.impl()->blank) << n;
    // A copy keeps the rectangles too.
    TImageCanvas copy(1, 1);
    copy.CopyPixels(kept);
    EXPECT_EQ(pixels(kept), pixels(drawn)) << "after " << n << " calls";
    EXPECT_EQ(pixels(copy), pixels(drawn)) << "copy after " << n << " calls";
  }
  // Anything else takes the pixels, with the rectangles drawn so far.
  TImageCanvas drawn(120, 90, clBtnFace), kept(120, 90, clBtnFace);
  drawn.SetPixel(1, 1, clBtnFace);
  for (const Op& op : ops) {
    draw(drawn, op);
    draw(kept, op);
  }
  drawn.MoveTo(0, 0);
  drawn.LineTo(100, 77);
  kept.MoveTo(0, 0);
  kept.LineTo(100, 77);
  EXPECT_FALSE(kept.impl()->blank);
  EXPECT_EQ(pixels(kept), pixels(drawn));
}

TEST(ImageCanvasPatches, TheWindowShowsTheRectanglesAsItWouldThePixels) {
  TForm form("PatchesForm", false);
  auto* box = new TPaintBox(&form, "PatchBox");
  box->SetBounds(0, 0, 120, 90);
  form.Show();
  TImageCanvas& c = box->Canvas();
  c.Resize(120, 90, clBtnFace);
  for (const Op& op : ops) draw(c, op);
  ASSERT_TRUE(c.impl()->blank);
  const QImage shown = box->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_TRUE(c.impl()->blank);  // showing them took no pixels
  const QImage& image = c.impl()->image();
  ASSERT_EQ(shown.size(), image.size());
  int differ = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((shown.pixel(x, y) & 0xFFFFFF) != (image.pixel(x, y) & 0xFFFFFF)) ++differ;
  EXPECT_EQ(differ, 0);
  form.Hide();
}

}  // namespace canvaspatches
