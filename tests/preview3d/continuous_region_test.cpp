// Continuous drawing limited to the region polygon that a right-click
// rendering of the 3D window loaded.
#include <gtest/gtest.h>

#include "app/form.h"
#include "app/objectstore.h"
#include "geometry/convcl.h"
#include "preview3d/rendering3d_form.h"
#include "support/fixtures.h"

TEST(ContinuousInRegion, PenIsDownOnlyInsideAndReentryStartsANewPath) {
  freshMainForm();
  TForm_Quorvik& f = *Form_Quorvik;
  f.metricfunc();
  TRecordingCanvas rec{400, 300, clWhite};
  f.canvas = &rec;
  delete Form_3DRendering;
  Form_3DRendering = new TForm_3DRendering();
  TForm_3DRendering& r = *Form_3DRendering;
  // The square of the first 100 pixels at zoom 1.
  const double side = 100 * conv.pixtomach;
  const double xs[4] = {0, side, side, 0}, ys[4] = {0, 0, side, side};
  for (int k = 0; k < 4; ++k) r.regionx[k] = xs[k], r.regiony[k] = ys[k];
  r.regionstart[0] = 0, r.regionend[0] = 4, r.regioncount = 1, r.regiontest = 1;

  f.menuitem("Continuous1")->Tag = 1;
  f.drawline = f.oriset = 1;
  f.bandstartx = f.bandstarty = 150;
  f.linepointcount = 1;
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
  f.canvas = &f.PaintBox1->Canvas();
  f.menuitem("Continuous1")->Tag = 0;
  r.regiontest = 0;
}
