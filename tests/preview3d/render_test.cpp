// The 3D window: the projection, the work-piece box, the contour walls, the
// plane drawing, the rendering driver and its picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/cadobject.h"
#include "app/form.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "costing/material_globals.h"
#include "platform/ui.h"
#include "preview3d/drawplane.h"
#include "preview3d/edge_list.h"
#include "preview3d/rendering3d_form.h"
#include "preview3d_fixture.h"
#include "support/fixtures.h"

namespace {

void addRout(const CadObject& o) {
  TForm_Quorvik& f = *Form_Quorvik;
  objects[f.objnum++] = o;
  routs[f.tracecnt++] = o;
}

// A small routed job at zoom 2: drilled holes, one through the 3 mm blank,
// and a wide shallow one.
void smallJob() {
  Form_Quorvik->zoomfactor = 2;
  addRout(hole(20000, 20000, 1.5, 0.2));
  addRout(hole(42000, 20000, 1.5, 0.5));
  addRout(hole(20000, 38000, 1.0, 0.1));
  addRout(hole(42000, 38000, 0.3175, 0.2));
  addRout(hole(62000, 28000, 2.5, 0.15));
}

std::vector<uint32_t> pixelsOf(const TForm_3DRendering& r) { return r.picture.pixels(); }

int countColour(const Raster3d& p, TColor c) {
  int n = 0;
  for (uint32_t v : p.pixels()) n += v == static_cast<uint32_t>(ColorToRGB(c));
  return n;
}

}  // namespace

TEST(Projection, MapsPointsToThePlaneFrame) {
  Preview3dScene s;
  s.obtain();
  struct Case {
    double x, y, z, i, j;
  } cases[] = {{0, 0, 0, 0, 0},
               {100, 0, 0, 81.649658, 0},
               {0, 100, 0, -40.824829, 70.710678},
               {0, 0, 100, 40.824829, 70.710678},
               {37.5, -12.25, 300, (2 * 37.5 + 12.25 + 300) / std::sqrt(6.0), (-12.25 + 300) / std::sqrt(2.0)}};
  s.pointcount3d = 0;
  for (const Case& c : cases) s.points3d[s.pointcount3d++] = Point3D{c.x, c.y, c.z};
  s.defineprojplane();
  s.project3dpointonplane();
  s.projectonplaneijvect();
  for (int k = 0; k < s.pointcount3d; ++k) {
    EXPECT_NEAR(s.points3d[k].x, cases[k].i, 1e-6) << k;
    EXPECT_NEAR(s.points3d[k].y, cases[k].j, 1e-6) << k;
    EXPECT_EQ(s.points3d[k].z, 0.0) << k;
  }
  EXPECT_NEAR(s.plane.planeorigin[0], 200.0 / 3, 1e-12);
  EXPECT_NEAR(s.plane.planeorigin[2], -200.0 / 3, 1e-12);
  EXPECT_NEAR(s.plane.planeaxisi[0], 2 / std::sqrt(6.0), 1e-12);
  EXPECT_NEAR(s.plane.planeaxisi[1], -1 / std::sqrt(6.0), 1e-12);
  EXPECT_NEAR(s.plane.planeaxisj[2], 1 / std::sqrt(2.0), 1e-12);
  // An empty list still gets its plane and moves no point.
  s.points3d[0] = Point3D{5, 6, 7};
  s.pointcount3d = 0;
  s.plane = ViewPlane{};
  s.defineprojplane();
  s.project3dpointonplane();
  s.projectonplaneijvect();
  EXPECT_EQ(s.points3d[0].x, 5.0);
  EXPECT_NEAR(s.plane.planeaxisj[1], 1 / std::sqrt(2.0), 1e-12);
}

TEST(WorkPieceBox, TwentyTwoPointsAsTheDrawingExpectsThem) {
  Preview3dScene s;
  s.obtain();
  View3d v;
  v.matthick = 0.3;  // 6 pixels at 20 pixels per cm
  v.workwidth = 500, v.workheight = 300;
  s.workpiecebox(v);
  ASSERT_EQ(s.pointcount3d, 22);
  EXPECT_EQ(s.facecount, 1);
  EXPECT_EQ(s.facecolours[0], clBtnFace);
  const double X = 500, Y = 300, H = 6;
  const double want[22][3] = {{0, 0, 0}, {X, 0, 0}, {X, Y, 0}, {0, Y, 0}, {0, 0, 0}, {0, 0, H}, {X, 0, H}, {X, Y, H},
                              {0, Y, H}, {0, 0, H}, {0, 0, 0}, {0, 0, H}, {0, 0, 0}, {X, 0, 0}, {X, 0, H}, {X, 0, 0},
                              {X, Y, 0}, {X, Y, H}, {X, Y, 0}, {0, Y, 0}, {0, Y, H}, {0, Y, 0}};
  for (int k = 0; k < 22; ++k) {
    EXPECT_EQ(s.points3d[k].x, want[k][0]) << k;
    EXPECT_EQ(s.points3d[k].y, want[k][1]) << k;
    EXPECT_EQ(s.points3d[k].z, want[k][2]) << k;
  }
  // The corners are rounded half away from zero; the scroll moves the whole
  // picture when it is drawn, not the blank against the cuts.
  struct Case {
    double originx;
    int32_t scrollx;
    double x0, x1;
  } cases[] = {{249.5, 0, -250, 251}, {500.5, 0, -501, -1}, {249.5, 10, -250, 251}};
  for (const Case& c : cases) {
    v.originx = c.originx, v.scrollx = c.scrollx;
    s.workpiecebox(v);
    EXPECT_EQ(s.points3d[0].x, c.x0) << c.originx;
    EXPECT_EQ(s.points3d[1].x, c.x1) << c.originx;
  }
}

// The blank stands for the work area wherever the view puts it, in its
// proportions, and is cut back to what the picture can show.
TEST(WorkPieceBox, TheWorkAreaAtTheViewsZoomAndOrigin) {
  Preview3dScene s;
  s.obtain();
  View3d v;
  v.matthick = 0.3;
  v.workwidth = 58.7 * 20, v.workheight = 38.4 * 20;  // the shipped work area at 20 pixels per cm
  v.zoomfactor = 0.5;
  s.workpiecebox(v);
  EXPECT_EQ(s.points3d[2].x, 587);
  EXPECT_EQ(s.points3d[2].y, 384);
  EXPECT_EQ(s.points3d[5].z, 3);
  v.zoomfactor = 2, v.originx = 100, v.originy = 50;
  s.workpiecebox(v);
  EXPECT_EQ(s.points3d[0].x, -200);
  EXPECT_EQ(s.points3d[0].y, -100);
  EXPECT_EQ(s.points3d[2].x, 2148);
  EXPECT_EQ(s.points3d[2].y, 1436);
  // In a 942 x 638 picture: the parts that cannot show are left out; what
  // can show stays (its corners project one pixel or more outside).
  v.picturewidth = 942, v.pictureheight = 638;
  s.workpiecebox(v);
  const double X0 = s.points3d[0].x, Y0 = s.points3d[0].y, X1 = s.points3d[2].x, Y1 = s.points3d[2].y;
  EXPECT_EQ(X0, -200);
  EXPECT_EQ(Y0, -100);
  EXPECT_LT(X1, 2148);
  EXPECT_LT(Y1, 1436);
  auto pixel = [](double x, double y, int& px, int& py) {
    px = roundhalf((2 * x - y) / std::sqrt(6.0)) + 150;
    py = roundhalf(y / std::sqrt(2.0)) + 100;
  };
  int px, py;
  pixel(X1, Y0, px, py);
  EXPECT_GE(px, 942);
  pixel(X0, Y1, px, py);
  EXPECT_GE(py, 638);
  // Scrolled towards the far corner: the near part is left out instead.
  v.scrollx = 800, v.scrolly = 400;
  s.workpiecebox(v);
  EXPECT_GT(s.points3d[0].y, -100);
  pixel(s.points3d[1].x, s.points3d[1].y, px, py);
  EXPECT_LT(py - 400, 0);
}

TEST(ContourWalls, ThinningFloorDepthAndColour) {
  Preview3dModel m(4, 4, 2);
  m.initializeclsobj();
  Preview3dScene s;
  s.obtain();
  View3d v;
  v.matthick = 0.3;
  v.machtopix = 20 / 5669.29133858;
  // A top chain whose ends are 3.0 and then 3.01 pixels apart, and its floor.
  const double unit = 1 / v.machtopix;  // MachineUnit per pixel
  auto rec = [](double x1, double y1, double x2, double y2) {
    CadObject o = emptyobject;
    o.x1 = roundhalf(x1), o.y1 = roundhalf(y1), o.x2 = roundhalf(x2), o.y2 = roundhalf(y2);
    return o;
  };
  struct Case {
    int32_t floorz;
    double wall;
    TColor colour;
  } cases[] = {{567, 567 * v.machtopix, cl3DLight}, {1701, 6.0, clRed}, {0, 0.0, cl3DLight}};
  for (const Case& c : cases) {
    s.workpiecebox(v);
    m.outlinetopcount = m.outlinefloorcount = m.outlinecornercount = 0;
    m.outlinetop[0] = rec(0, 0, 30 * unit, 0);
    m.outlinetop[1] = rec(30 * unit, 0, 33 * unit, 0);        // 3 pixels on: left out
    m.outlinetop[2] = rec(33 * unit, 0, 63.5 * unit, 0);      // far enough
    m.outlinetop[3] = rec(63.5 * unit, 0, 0, 0);
    m.outlinetopcount = 4;
    m.outlinefloor[0] = m.outlinetop[0];
    m.outlinefloor[0].kind = KindArc;
    m.outlinefloor[0].x3 = m.outlinefloor[0].y3 = c.floorz;
    m.outlinefloorcount = 1;
    s.contourtable[0] = ContourIndex{0, 3, 0, 0, 0, 0};
    ASSERT_TRUE(s.Circle3D_case6(clRed, v, m, 0));
    // Top loop S, 30 px, 63.5 px, S; floor loop B, B; four edges of three.
    ASSERT_EQ(s.pointcount3d, 22 + 4 + 2 + 12) << c.floorz;
    EXPECT_NEAR(s.points3d[23].x, 30, 0.01);
    EXPECT_NEAR(s.points3d[24].x, 63.5, 0.01);
    EXPECT_EQ(s.facecount, 2);
    EXPECT_EQ(s.facecolours[1], c.colour) << c.floorz;
    EXPECT_NEAR(s.points3d[26].z, c.wall, 1e-9) << c.floorz;
    EXPECT_NEAR(s.points3d[29].z, c.wall, 1e-9) << c.floorz;  // the bottom of the first wall edge
  }
  // At 100 units a pixel: an end exactly 3.0 pixels on is left out, 3.01 is kept.
  v.machtopix = 0.01;
  s.workpiecebox(v);
  m.outlinetop[0] = rec(0, 0, 1000, 0);
  m.outlinetop[1] = rec(1000, 0, 1300, 0);
  m.outlinetop[2] = rec(1300, 0, 1301, 0);
  s.contourtable[0] = ContourIndex{0, 3, 0, 0, 0, 0};
  ASSERT_TRUE(s.Circle3D_case6(clRed, v, m, 0));
  EXPECT_EQ(s.points3d[23].x, 10.0);
  EXPECT_NEAR(s.points3d[24].x, 13.01, 1e-9);
  EXPECT_EQ(s.points3d[25].x, 0.0);
}

TEST(Raster, PenLeavesOutTheEndPixelAndTheFillStopsAtLines) {
  Raster3d r;
  r.resize(20, 20, clRed);
  r.penColor = clBtnShadow;
  r.moveTo(2, 2);
  r.lineTo(12, 2);
  r.lineTo(12, 12);
  r.lineTo(2, 12);
  r.lineTo(2, 2);
  const TColor shadow = ColorToRGB(clBtnShadow);
  EXPECT_EQ(r.pixel(11, 2), shadow);
  EXPECT_EQ(r.pixel(2, 12), shadow);   // drawn as the start of the last side
  r.moveTo(0, 19);
  r.lineTo(5, 19);
  EXPECT_EQ(r.pixel(4, 19), shadow);
  EXPECT_EQ(r.pixel(5, 19), ColorToRGB(clRed));
  EXPECT_EQ(r.pixel(-1, 0), -1);
  r.brushColor = clBtnFace;
  r.floodFill(6, 6, clRed);
  EXPECT_EQ(countColour(r, clBtnFace), 9 * 9);
  EXPECT_EQ(r.pixel(0, 0), ColorToRGB(clRed));
  // A seed of another colour fills nothing.
  r.brushColor = clBlue;
  r.floodFill(2, 2, clRed);
  EXPECT_EQ(countColour(r, clBlue), 0);
}

TEST(DrawPlane, EmptyPointListLeavesEverythingRed) {
  freshEnglishForm(true);
  Preview3dScene s;
  s.obtain();
  Raster3d r;
  r.resize(100, 80, clWhite);
  drawplane(r, s, 0, 0);
  EXPECT_EQ(countColour(r, clRed), 100 * 80);
}

// A point list whose polylines close at random places: faces out of step
// with the colour list and the face store.
TEST(DrawPlane, ArbitraryPointListsStayWithinTheTables) {
  freshEnglishForm(true);
  Preview3dScene s;
  s.obtain();
  s.facecolours[0] = clBtnFace;
  s.facecount = 1;
  uint32_t seed = 12345;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  s.pointcount3d = 60000;
  for (int k = 0; k < s.pointcount3d; ++k) s.points3d[k] = Point3D{double(next() % 12), double(next() % 12), 0};
  Raster3d r;
  r.resize(200, 150, clWhite);
  drawplane(r, s, 0, 0);
  EXPECT_EQ(r.width(), 200);
}

TEST(Rendering, EmptyRoutListShowsTheUncutBlank) {
  TForm_3DRendering& r = freshWindow();
  r.Rendering3DOnMseDwnClkEvent(mbLeft, 0, 10, 10);
  EXPECT_EQ(r.scene.pointcount3d, 22);
  EXPECT_EQ(r.scene.facecount, 1);
  const Raster3d& p = r.picture;
  ASSERT_EQ(p.width(), 942);
  const TColor face = ColorToRGB(clBtnFace), red = ColorToRGB(clRed), shadow = ColorToRGB(clBtnShadow);
  // Nothing but red, the faces and their edges.
  EXPECT_EQ(countColour(p, clRed) + countColour(p, clBtnFace) + countColour(p, clBtnShadow), 942 * 638);
  EXPECT_EQ(p.pixel(0, 0), red);
  EXPECT_EQ(p.pixel(941, 637), red);
  // The point (250, 150, 0) of the top, (500, 150, 3) on the right side and
  // (250, 300, 3) on the front, seen from above.
  auto at = [&](double x, double y, double z) {
    const double i = (2 * x - y + z) / std::sqrt(6.0), j = (y + z) / std::sqrt(2.0);
    return p.pixel(roundhalf(i) + 150, roundhalf(j) + 100);
  };
  EXPECT_EQ(at(250, 150, 0), face);
  EXPECT_EQ(at(500, 150, 3), face);
  EXPECT_EQ(at(250, 300, 3), face);
  EXPECT_EQ(at(0, 0, 0), shadow);
  // The hidden corner edge leaves the top's inside untouched.
  EXPECT_EQ(at(1, 1, 0), face);
}

TEST(Rendering, MiddleClickChangesNothingAndTwoLeftClicksDrawTheSame) {
  TForm_3DRendering& r = freshWindow();
  smallJob();
  r.Rendering3DOnMseDwnClkEvent(mbLeft, 0, 0, 0);
  const std::vector<uint32_t> first = pixelsOf(r);
  const int32_t points = r.scene.pointcount3d;
  EXPECT_GT(r.scene.facecount, 1);
  r.Rendering3DOnMseDwnClkEvent(mbMiddle, 0, 0, 0);
  EXPECT_EQ(pixelsOf(r), first);
  EXPECT_EQ(r.regiontest, 0);
  EXPECT_EQ(r.regioncount, 0);
  r.Rendering3DOnMseDwnClkEvent(mbLeft, 0, 0, 0);
  EXPECT_EQ(r.scene.pointcount3d, points);
  EXPECT_EQ(pixelsOf(r), first);
}

TEST(Rendering, RightClickOnAFourLineSquare) {
  TForm_3DRendering& r = freshWindow();
  TForm_Quorvik& f = *Form_Quorvik;
  const int corners[5][2] = {{14400, 14400}, {28800, 14400}, {28800, 28800}, {14400, 28800}, {14400, 14400}};
  for (int k = 0; k < 4; ++k)
    objects[f.objnum++] = makeLine(corners[k][0], corners[k][1], corners[k + 1][0], corners[k + 1][1]);
  for (int click = 0; click < 12; ++click) r.Rendering3DOnMseDwnClkEvent(mbRight, 0, 0, 0);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(r.regionx[k], corners[k + 1][0]) << k;
    EXPECT_EQ(r.regiony[k], corners[k + 1][1]) << k;
  }
  EXPECT_EQ(r.rectxmin, 14400);
  EXPECT_EQ(r.rectymin, 14400);
  EXPECT_EQ(r.rectxmax, 28800);
  EXPECT_EQ(r.rectymax, 28800);
  EXPECT_EQ(r.cellxmin, 6);
  EXPECT_EQ(r.cellymin, 6);
  EXPECT_EQ(r.cellxend, 15);
  EXPECT_EQ(r.cellyend, 15);
  EXPECT_EQ(r.regionstart[0], 0);
  EXPECT_EQ(r.regionend[0], 4);
  EXPECT_EQ(r.regiontest, 1);
  // One polygon, however many right clicks.
  EXPECT_EQ(r.regioncount, 1);
  EXPECT_EQ(roundhalf(r.cxofpolygone(4, r.regionx, r.regiony)), 21600);
  EXPECT_EQ(roundhalf(r.cyofpolygone(4, r.regionx, r.regiony)), 21600);
  // The region is cut: a face besides the blank's.
  EXPECT_GE(r.scene.facecount, 2);
}

TEST(Rendering, RoutedArcsCarveTheGrooveTheirToolSweeps) {
  TForm_3DRendering& r = freshWindow();
  // A ring of a 3.175 mm tool, a quarter arc and a kept-out ring.
  addRout(disc(40000, 40000, 6000));
  addRout(makeArc(80000, 40000, 6000, 0, 324000));
  CadObject keptout = disc(40000, 80000, 6000);
  keptout.depth = -1000000;
  addRout(keptout);
  r.Rendering3DOnMseDwnClkEvent(mbLeft, 0, 0, 0);
  const auto state = [&r](int32_t ix, int32_t iy, int32_t k) {
    Obj3dCube c{};
    EXPECT_TRUE(r.cubegrid.get(ix, iy, k, c));
    return c.state;
  };
  EXPECT_EQ(state(20, 20, 0), CELL_FULL);   // the ring's middle stays
  EXPECT_NE(state(23, 20, 0), CELL_FULL);   // under the tool, 4 mm deep: two levels
  EXPECT_NE(state(23, 20, 1), CELL_FULL);
  EXPECT_EQ(state(23, 20, 2), CELL_FULL);
  EXPECT_NE(state(17, 20, 0), CELL_FULL);
  EXPECT_NE(state(20, 23, 0), CELL_FULL);
  EXPECT_NE(state(43, 20, 0), CELL_FULL);   // the quarter arc: from 0 to 90 degrees
  EXPECT_NE(state(40, 23, 0), CELL_FULL);
  EXPECT_EQ(state(37, 20, 0), CELL_FULL);
  EXPECT_EQ(state(40, 17, 0), CELL_FULL);
  EXPECT_EQ(state(23, 40, 0), CELL_FULL);   // kept out
}

TEST(Rendering, SeedRounding) {
  const struct {
    double v;
    int32_t want;
  } cases[] = {{21600.5, 21601}, {21600.49, 21600}, {-7.5, -8}, {-7.49, -7}};
  for (const auto& c : cases) EXPECT_EQ(roundhalf(c.v), c.want) << c.v;
}

TEST(Rendering, PictureSurvivesBeingCoveredAndResized) {
  TForm_3DRendering& r = freshWindow();
  smallJob();
  r.Rendering3DOnMseDwnClkEvent(mbLeft, 0, 0, 0);
  // What the surface does when it is uncovered after a resize: a blank
  // buffer, then the paint event.
  TImageCanvas& c = r.Surface->Canvas();
  c.Resize(942, 638, clBtnFace);
  r.Surface->OnResize();
  r.Surface->OnPaint();
  int differ = 0;
  for (int y = 0; y < 638; y += 3)
    for (int x = 0; x < 942; x += 3) differ += c.Pixels(x, y) != r.picture.pixel(x, y);
  EXPECT_EQ(differ, 0);
}

TEST(Rendering, MatchesTheReferencePicture) {
  TForm_3DRendering& r = freshWindow();
  smallJob();
  r.Rendering3DOnMseDwnClkEvent(mbLeft, 0, 0, 0);
  TImageCanvas got(r.picture.width(), r.picture.height());
  for (int y = 0; y < got.Height(); ++y)
    for (int x = 0; x < got.Width(); ++x) got.SetPixel(x, y, r.picture.pixel(x, y));
  const std::string path = fixturePath("preview3d/small_job_left.png");
  // Regenerated only on purpose: QUORVIK_REGENERATE=1 ctest -L preview3d.
  if (const char* regen = std::getenv("QUORVIK_REGENERATE"); regen && std::string(regen) == "1") {
    ASSERT_TRUE(got.SavePng(path));
  }
  TBitmap want;
  want.LoadFromFile(path);
  ASSERT_EQ(want.Width(), got.Width());
  ASSERT_EQ(want.Height(), got.Height());
  EXPECT_EQ(differingPixels(got, want.Canvas()), 0);
}

TEST(Rendering, MenuItemObtainsTheBuffersAndShowsTheWindow) {
  freshEnglishForm(true);
  delete Form_3DRendering;
  Form_3DRendering = new TForm_3DRendering();
  TForm_3DRendering& r = *Form_3DRendering;
  EXPECT_EQ(r.render3dready, 0);
  // The idle program holds nothing of the preview.
  EXPECT_FALSE(r.scene.ready());
  EXPECT_TRUE(r.outlinetop.empty());
  EXPECT_FALSE(r.cubegrid.allocated());
  EXPECT_TRUE(r.picture.empty());
  ScopedScriptedUi ui;
  Form_Quorvik->menuitem("N3DRendering1")->Click();
  EXPECT_TRUE(ui->boxes().empty());
  EXPECT_EQ(r.render3dready, 1);
  EXPECT_TRUE(r.Visible());
  r.Rendering3DCloseEvent();
  EXPECT_FALSE(r.Visible());
  EXPECT_EQ(r.render3dready, 1);
  Form_Quorvik->release3dPreview();
  EXPECT_EQ(r.render3dready, 0);
  EXPECT_FALSE(r.scene.ready());
}

// Large and degenerate inputs stay within every table.
TEST(Rendering, LargeAndDegenerateJobs) {
  TForm_3DRendering& r = freshWindow();
  TForm_Quorvik& f = *Form_Quorvik;
  // 1200 Lines: the objects carve, the region is refused.
  for (int k = 0; k < 1200; ++k) objects[f.objnum++] = makeLine(2000 + k * 700, 5000, 2000 + k * 700 + 600, 9000);
  r.Rendering3DOnMseDwnClkEvent(mbRight, 0, 0, 0);
  EXPECT_LE(r.regioncount, 1);
  // 1100 separate holes over the work area: the colour list fills at a
  // thousand faces and the tracing stops there.
  f.objnum = 0;
  for (int k = 0; k < 1100; ++k) addRout(hole(8000 + (k % 41) * 8000, 8000 + (k / 41) * 8000, 0.8, 0.2));
  r.Rendering3DOnMseDwnClkEvent(mbLeft, 0, 0, 0);
  EXPECT_EQ(r.scene.facecount, MAXFACES);
  // An empty drawing, and a region of no area: only the lines' groove.
  f.objnum = f.tracecnt = 0;
  r.Rendering3DOnMseDwnClkEvent(mbRight, 0, 0, 0);
  EXPECT_EQ(r.scene.facecount, 1);
  objects[f.objnum++] = makeLine(10000, 10000, 30000, 10000);
  objects[f.objnum++] = makeLine(30000, 10000, 10000, 10000);
  objects[f.objnum++] = makeLine(10000, 10000, 30000, 10000);
  r.Rendering3DOnMseDwnClkEvent(mbRight, 0, 0, 0);
  EXPECT_EQ(r.scene.facecount, 2);
  EXPECT_EQ(r.facesdrawn, 1);
}
