// Continuous drawing limited to the region polygons that a right-click
// rendering of the 3D window loaded.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/form.h"
#include "app/objectstore.h"
#include "geometry/convcl.h"
#include "preview3d/rendering3d_form.h"
#include "support/fixtures.h"

namespace {

// A fresh main form drawing continuously at zoom 1 on a recording canvas,
// with the region of the given squares (pixels: low corner and side) loaded.
TForm_3DRendering& regionOfSquares(TRecordingCanvas& rec, const std::vector<std::pair<int, int>>& squares) {
  freshMainForm();
  TForm_Quorvik& f = *Form_Quorvik;
  f.metricfunc();
  f.canvas = &rec;
  delete Form_3DRendering;
  Form_3DRendering = new TForm_3DRendering();
  TForm_3DRendering& r = *Form_3DRendering;
  int v = 0;
  for (size_t p = 0; p < squares.size(); ++p) {
    const double lo = squares[p].first * conv.pixtomach, hi = (squares[p].first + squares[p].second) * conv.pixtomach;
    const double xs[4] = {lo, hi, hi, lo}, ys[4] = {lo, lo, hi, hi};
    r.regionstart[p] = v;
    for (int k = 0; k < 4; ++k, ++v) r.regionx[v] = xs[k], r.regiony[v] = ys[k];
    r.regionend[p] = v;
  }
  r.regioncount = static_cast<int32_t>(squares.size()), r.regiontest = 1;
  f.menuitem("Continuous1")->Tag = 1;
  f.drawline = f.oriset = 1;
  f.bandstartx = f.bandstarty = 150;
  f.linepointcount = 1;
  return r;
}

void stopDrawing(TForm_3DRendering& r) {
  TForm_Quorvik& f = *Form_Quorvik;
  f.canvas = &f.PaintBox1->Canvas();
  f.menuitem("Continuous1")->Tag = 0;
  r.regiontest = 0;
}

}  // namespace

TEST(ContinuousInRegion, PenIsDownOnlyInsideAndReentryStartsANewPath) {
  TRecordingCanvas rec{400, 300, clWhite};
  TForm_3DRendering& r = regionOfSquares(rec, {{0, 100}});  // the square of the first 100 pixels
  TForm_Quorvik& f = *Form_Quorvik;
  const int moves[][2] = {{150, 160}, {50, 50}, {60, 60}, {150, 60}, {160, 70}, {70, 70}, {80, 80}};
  for (const auto& m : moves) f.MseMovedfunc(m[0], m[1]);
  ASSERT_EQ(f.objnum, 2);
  ASSERT_EQ(f.tracecnt, 2);
  EXPECT_EQ(objects[0].x1, conv.PixToMach(50));
  EXPECT_EQ(objects[0].x2, conv.PixToMach(60));
  // No segment joins the exit to the re-entry point.
  EXPECT_EQ(objects[1].x1, conv.PixToMach(70));
  EXPECT_EQ(objects[1].y1, conv.PixToMach(70));
  EXPECT_EQ(objects[1].x2, conv.PixToMach(80));
  EXPECT_EQ(r.regioninside, 1);
  stopDrawing(r);
}

// A polygon inside another is a hole in the region, as the drawing
// rendering takes an outline inside another.
TEST(ContinuousInRegion, APolygonInsideAnotherIsAHole) {
  TRecordingCanvas rec{400, 300, clWhite};
  TForm_3DRendering& r = regionOfSquares(rec, {{0, 100}, {40, 50}});
  TForm_Quorvik& f = *Form_Quorvik;
  const int moves[][2] = {{150, 160}, {10, 10}, {20, 20}, {60, 60}, {65, 65}, {95, 95}, {97, 97}};
  for (const auto& m : moves) f.MseMovedfunc(m[0], m[1]);
  ASSERT_EQ(f.objnum, 2);
  EXPECT_EQ(objects[0].x2, conv.PixToMach(20));
  EXPECT_EQ(objects[1].x1, conv.PixToMach(95));
  EXPECT_EQ(objects[1].x2, conv.PixToMach(97));
  stopDrawing(r);
}
