// Whole jobs rendered through the window's click handler: every cut of the
// job is in the picture, where the projection puts it, one face per
// separate cut; and the window's region, size and messages around it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/cadobject.h"
#include "app/form.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "costing/material_globals.h"
#include "geometry/convcl.h"
#include "platform/ui.h"
#include "preview3d/rendering3d_form.h"
#include "preview3d_fixture.h"
#include "support/events.h"
#include "support/fixtures.h"
#include "toolpath/pocket_passes.h"
#include "toolpath/routing.h"

namespace {

void draw(const CadObject& o) { objects[Form_Quorvik->objnum++] = o; }
void route(const CadObject& o) {
  draw(o);
  routs[Form_Quorvik->tracecnt++] = o;
}

// The window pixel where the main view's point (x, y) MachineUnit of the
// blank's top lands.
std::pair<int, int> pixelOf(int32_t x, int32_t y) {
  const TForm_Quorvik& f = *Form_Quorvik;
  const double X = (x * conv.machtopix - f.originx) * f.zoomfactor;
  const double Y = (y * conv.machtopix - f.originy) * f.zoomfactor;
  const double i = (2 * X - Y) / std::sqrt(6.0), j = Y / std::sqrt(2.0);
  return {roundhalf(i) + 150 - f.scrollx, roundhalf(j) + 100 - f.scrolly};
}

// The blank, the work area, in MachineUnit.
std::pair<int32_t, int32_t> blankExtent() {
  const TForm_Quorvik& f = *Form_Quorvik;
  return {cm(f.workareawidth), cm(f.workareaheight)};
}

std::vector<uint32_t> render(TForm_3DRendering& r, TMouseButton b) {
  r.Rendering3DOnMseDwnClkEvent(b, 0, 10, 10);
  return r.picture.pixels();
}

// The picture of the uncut blank in the same view.
std::vector<uint32_t> blankPicture(TForm_3DRendering& r) {
  TForm_Quorvik& f = *Form_Quorvik;
  const int32_t objnum = f.objnum, tracecnt = f.tracecnt;
  f.objnum = f.tracecnt = 0;
  const std::vector<uint32_t> blank = render(r, mbLeft);
  f.objnum = objnum, f.tracecnt = tracecnt;
  return blank;
}

// A point well inside a circular cut and inside the blank, away from the
// walls a cut over the blank's edge shows there.
std::pair<int32_t, int32_t> insidePoint(int32_t x, int32_t y, int32_t radius) {
  const auto [wide, high] = blankExtent();
  return {std::min(std::max(x, radius / 2), wide - radius / 2), std::min(std::max(y, radius / 2), high - radius / 2)};
}

// The picture against the stored reference, regenerated only on purpose
// (QUORVIK_REGENERATE=1 ctest -L preview3d).
void matchesReference(const TForm_3DRendering& r, const std::string& name) {
  TImageCanvas got(r.picture.width(), r.picture.height());
  for (int y = 0; y < got.Height(); ++y)
    for (int x = 0; x < got.Width(); ++x) got.SetPixel(x, y, r.picture.pixel(x, y));
  const std::string path = fixturePath("preview3d/" + name + ".png");
  if (const char* regen = std::getenv("QUORVIK_REGENERATE"); regen && std::string(regen) == "1") {
    ASSERT_TRUE(got.SavePng(path));
  }
  TBitmap want;
  want.LoadFromFile(path);
  ASSERT_EQ(want.Width(), got.Width()) << name;
  ASSERT_EQ(want.Height(), got.Height()) << name;
  EXPECT_EQ(differingPixels(got, want.Canvas()), 0) << name;
}

// A point of a cut: the middle of a hole, brought onto the blank, or a
// point on a groove's way (`groove`), taken as it is.
struct Spot {
  int32_t x, y, radius;
  bool groove = false;
};

// Each spot's point shows something else than the uncut blank there.
void everySpotShows(const TForm_3DRendering& r, const std::vector<uint32_t>& blank, const std::vector<Spot>& spots,
                    const std::string& what) {
  for (const Spot& s : spots) {
    auto [px, py] = insidePoint(s.x, s.y, s.radius);
    if (s.groove) px = s.x, py = s.y;
    const auto [wx, wy] = pixelOf(px, py);
    ASSERT_GE(wx, 0);
    ASSERT_GE(wy, 0);
    ASSERT_LT(wx, r.picture.width());
    ASSERT_LT(wy, r.picture.height());
    EXPECT_NE(r.picture.pixel(wx, wy), static_cast<TColor>(blank[size_t(wy) * r.picture.width() + wx]))
        << what << ": the cut at (" << s.x << ", " << s.y << ") r " << s.radius << " is not in the picture";
  }
}

}  // namespace

// One case per fault the picture had: the job, the click, the cuts it must
// show (one face each) and its reference picture.
TEST(RenderJobs, EveryCutOfTheFaultCasesIsDrawn) {
  struct Case {
    const char* name;
    std::function<void()> job;
    TMouseButton button;
    int faces;
    std::vector<Spot> spots;
  };
  TForm_3DRendering& r = freshWindow();
  const int32_t a = cm(4), b = cm(12);
  const auto square = [a, b] {
    draw(makeLine(a, a, b, a));
    draw(makeLine(b, a, b, b));
    draw(makeLine(b, b, a, b));
    draw(makeLine(a, b, a, a));
  };
  const std::vector<Case> cases = {
      // Two circles and a hole: each face after the first was lost.
      // (The routed circles are grooves of a 1 cm tool: the spots lie on them.)
      {"fault1_routed_left",
       [] {
         route(tooled(disc(cm(6), cm(7), cm(2)), 1.0, 0.2));
         route(tooled(disc(cm(16), cm(7), cm(2)), 1.0, 0.5));
         route(hole(cm(20), cm(4), 0.6, 0.2));
       },
       mbLeft, 3, {{cm(8.25), cm(7.25), cm(0.5), true}, {cm(18.25), cm(7.25), cm(0.5), true}, {cm(20), cm(4), cm(0.3)}}},
      {"fault1_drawing_right",
       [] {
         draw(disc(cm(6), cm(7), cm(2)));
         draw(disc(cm(16), cm(7), cm(2)));
         draw(hole(cm(20), cm(4), 0.6, 0.2));
       },
       mbRight, 3, {{cm(6), cm(7), cm(2)}, {cm(16), cm(7), cm(2)}, {cm(20), cm(4), cm(0.3)}}},
      // A hole as shallow as a fraction of a pixel still ends its face.
      {"fault1_shallow_right",
       [] {
         draw(hole(cm(6), cm(7), 2.0, 0.01));
         draw(disc(cm(16), cm(7), cm(2)));
       },
       mbRight, 2, {{cm(6), cm(7), cm(1)}, {cm(16), cm(7), cm(2)}}},
      // A region crossed by a circle, and by a drilled hole, on its right edge.
      {"fault2_circle_right",
       [&] {
         square();
         draw(disc(b, (a + b) / 2, cm(1.5)));
       },
       mbRight, 1, {{(a + b) / 2, (a + b) / 2, cm(2)}, {b + cm(1), (a + b) / 2, cm(0.9)}}},
      {"fault2_hole_right",
       [&] {
         square();
         draw(hole(b, (a + b) / 2, 3.0, 0.5));
       },
       mbRight, 1, {{(a + b) / 2, (a + b) / 2, cm(2)}, {b + cm(1), (a + b) / 2, cm(0.9)}}},
      // Cuts that leave the blank over its edges and its corner.
      {"fault4_edges_right",
       [] {
         draw(disc(cm(0.5), cm(7), cm(2)));
         draw(disc(cm(10), cm(0.3), cm(2)));
         draw(hole(cm(16), 0, 1.5, 0.2));
         draw(disc(0, 0, cm(1.5)));
       },
       mbRight, 4, {{cm(0.5), cm(7), cm(2)}, {cm(10), cm(0.3), cm(2)}, {cm(16), 0, cm(0.75)}, {0, 0, cm(1.5)}}},
      {"fault4_edges_left",
       [] {
         route(tooled(disc(cm(0.5), cm(7), cm(2)), 1.0, 0.2));
         route(hole(0, cm(12), 2.0, 0.5));
         route(hole(cm(16), 0, 1.5, 0.2));
       },
       mbLeft, 3, {{cm(2.75), cm(7.25), cm(0.5), true}, {0, cm(12), cm(1)}, {cm(16), 0, cm(0.75)}}},
  };
  for (const Case& c : cases) {
    TForm_Quorvik& f = *Form_Quorvik;
    f.objnum = f.tracecnt = 0;
    const std::vector<uint32_t> blank = blankPicture(r);
    c.job();
    render(r, c.button);
    EXPECT_EQ(r.facesdrawn, c.faces) << c.name;
    everySpotShows(r, blank, c.spots, c.name);
    matchesReference(r, c.name);
  }
}

// A contour pocket of a rounded rectangle, drawing rendering: the columns
// where the region's outline turns at a vertex, and a column where two
// chords meet without crossing, give no outline to the view's origin.
TEST(RenderJobs, ContourPocketOutlinesStayOnTheCut) {
  TForm_3DRendering& r = freshWindow();
  const auto p = [](double x, double y) { return std::pair<int32_t, int32_t>{cm(x), cm(y)}; };
  const auto line = [](std::pair<int32_t, int32_t> s, std::pair<int32_t, int32_t> e) {
    draw(makeLine(s.first, s.second, e.first, e.second));
  };
  const auto corner = [](double x, double y, int begin) {
    draw(makeArc(cm(x), cm(y), cm(0.5), begin * 3600, (begin + 90) * 3600));
  };
  line(p(2.5, 2), p(7.5, 2));
  corner(7.5, 2.5, 270);
  line(p(8, 2.5), p(8, 5.5));
  corner(7.5, 5.5, 0);
  line(p(7.5, 6), p(2.5, 6));
  corner(2.5, 5.5, 90);
  line(p(2, 5.5), p(2, 2.5));
  corner(2.5, 2.5, 180);
  const PocketResult pocket = contourPocket(selectPocketContour(0), cm(5), cm(2.1), 0.0);
  ASSERT_GT(pocket.passes, 5);
  render(r, mbRight);
  int toorigin = 0;
  for (int32_t k = 0; k < r.outlinetopcount; ++k) {
    const CadObject& o = r.outlinetop[k];
    toorigin += (o.x1 == 0 && o.y1 == 0) || (o.x2 == 0 && o.y2 == 0);
  }
  for (int32_t k = 0; k < r.outlinefloorcount; ++k) {
    const CadObject& o = r.outlinefloor[k];
    toorigin += (o.x1 == 0 && o.y1 == 0) || (o.x2 == 0 && o.y2 == 0);
  }
  EXPECT_EQ(toorigin, 0);
  EXPECT_GE(r.facesdrawn, 1);
  // Nothing of the picture near the blank's back corner, far from the cut.
  const std::vector<uint32_t> cut = r.picture.pixels();
  const std::vector<uint32_t> blank = blankPicture(r);
  for (int y = 95; y < 120; ++y)
    for (int x = 140; x < 170; ++x)
      EXPECT_EQ(cut[size_t(y) * r.picture.width() + x], blank[size_t(y) * r.picture.width() + x]) << x << "," << y;
  render(r, mbRight);
  matchesReference(r, "fault3_contour_pocket_right");
}

// Random jobs of holes, circles, circular pockets, grooves round a circle
// and profiles round a rectangle, apart from one another, anywhere in the
// work area and over its edges, at zoom 1 over part of it and at zoom 0.5
// over all of it: every cut shows where it is, one face each.
TEST(RenderJobs, RandomJobsShowEveryCut) {
  TForm_3DRendering& r = freshWindow();
  TForm_Quorvik& f = *Form_Quorvik;
  uint32_t seed = 20261213;
  const auto next = [&seed](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  const double depths[] = {0.01, 0.05, 0.1, 0.2, 0.3, 0.5, 1.0};
  struct Footprint {
    int32_t x, y, reach;
  };
  for (int job = 0; job < 80; ++job) {
    f.objnum = f.tracecnt = 0;
    f.zoomfactor = job < 40 ? 1.0 : 0.5;
    const bool routed = job % 2 == 0;
    const std::vector<uint32_t> blank = blankPicture(r);
    const auto [wide, high] = job < 40 ? std::pair<int32_t, int32_t>{cm(25), cm(15)} : blankExtent();
    std::vector<Spot> spots;
    std::vector<Footprint> taken;
    const int cuts = 1 + static_cast<int>(next(7));
    for (int attempt = 0; attempt < 200 && static_cast<int>(spots.size()) < cuts; ++attempt) {
      const int kind = static_cast<int>(next(routed ? 5 : 2));
      const int32_t radius = cm(0.8) + static_cast<int32_t>(next(cm(2.5)));
      const double tool = 0.8 + 0.1 * next(5), depth = depths[next(7)];
      // Centres from a sixth of the radius off the blank to as far past its
      // far edges; one in four on an edge.
      int32_t x = static_cast<int32_t>(next(wide + radius / 3)) - radius / 6;
      int32_t y = static_cast<int32_t>(next(high + radius / 3)) - radius / 6;
      if (next(4) == 0) {
        if (next(2)) x = next(2) ? 0 : wide;
        else y = next(2) ? 0 : high;
      }
      const int32_t reach = radius + cm(tool);
      // A groove's spot: a point of its way on the blank, away from its edges.
      const int32_t m = cm(1.2), w = radius, h = radius * 2 / 3;
      const auto onBlank = [&](double px, double py) { return px >= m && py >= m && px <= wide - m && py <= high - m; };
      Spot groove{0, 0, cm(tool / 2), true};
      // A drawn arc's turn: it cuts the groove its tool sweeps.
      const int turn = !routed && kind == 1 ? 1 + static_cast<int>(next(359)) : 0;
      bool found = kind == 0;
      for (int k = 0; k < 12 && !found; ++k) {
        double px = 0, py = 0;
        if (turn > 0) {
          const double a = turn * (k + 0.5) / 12 * M_PI / 180;
          px = x + radius * std::cos(a), py = y + radius * std::sin(a);
        } else if (kind >= 3) {
          // Along the rectangle's sides, at their quarters.
          const int side = k / 3, q = k % 3 + 1;
          const double t = q / 4.0;
          const double xs[4][2] = {{x - w + 2.0 * w * t, double(y - h)}, {double(x + w), y - h + 2.0 * h * t},
                                   {x + w - 2.0 * w * t, double(y + h)}, {double(x - w), y + h - 2.0 * h * t}};
          px = xs[side][0], py = xs[side][1];
        } else {
          // Round the circle (a pocket's outer ring lies half a tool inside).
          const double R = kind == 2 ? radius - cm(tool / 2) : radius, a = k * M_PI / 6;
          px = x + R * std::cos(a), py = y + R * std::sin(a);
        }
        // A quarter of the tool toward the side the floor is seen at, where
        // a through cut shows the background and a blind one its floor.
        px += cm(tool / 4), py += cm(tool / 4);
        if (onBlank(px, py)) groove.x = roundhalf(px), groove.y = roundhalf(py), found = true;
      }
      if (!found) continue;
      bool apart = true;
      for (const Footprint& t : taken) apart = apart && std::hypot(double(t.x) - x, double(t.y) - y) > t.reach + reach + 8000;
      if (!apart) continue;
      taken.push_back({x, y, reach});
      if (kind == 0) {
        const CadObject h = hole(x, y, 2.0 * radius / conv.cmtomach, depth);
        routed ? route(h) : draw(h);
        spots.push_back({x, y, radius});
      } else if (!routed) {
        draw(tooled(makeArc(x, y, radius, 0, 3600 * turn), tool, depth));
        spots.push_back(groove);
      } else if (kind == 1) {
        // A groove round a circle.
        route(tooled(disc(x, y, radius), tool, depth));
        spots.push_back(groove);
      } else if (kind == 2) {
        // A circular pocket.
        draw(tooled(disc(x, y, radius), tool, depth));
        f.drilldiameter = tool;
        f.depthofcut = depth;
        circularPocket(f.objnum - 1, x + radius / 2.0, y, false, 0.0);
        spots.push_back(groove);
      } else {
        // A profile round a rectangle.
        const int32_t x0 = x - w, y0 = y - h, x1 = x + w, y1 = y + h;
        route(tooled(makeLine(x0, y0, x1, y0), tool, depth));
        route(tooled(makeLine(x1, y0, x1, y1), tool, depth));
        route(tooled(makeLine(x1, y1, x0, y1), tool, depth));
        route(tooled(makeLine(x0, y1, x0, y0), tool, depth));
        spots.push_back(groove);
      }
    }
    render(r, routed ? mbLeft : mbRight);
    const std::string what = "job " + std::to_string(job);
    EXPECT_EQ(r.facesdrawn, static_cast<int>(spots.size())) << what;
    everySpotShows(r, blank, spots, what);
  }
}

// Enlarging the window enlarges the surface that takes the clicks.
TEST(RenderJobs, EnlargedWindowTakesClicksEverywhere) {
  TForm_3DRendering& r = freshWindow();
  r.Show();
  r.SetBounds(9, 44, 1200, 800);
  ASSERT_TRUE(processEventsUntil([&r] { return r.ClientWidth() >= 1100 && r.ClientHeight() >= 700; }));
  ASSERT_TRUE(processEventsUntil([&r] { return r.Surface->Width() == r.ClientWidth(); }));
  EXPECT_EQ(r.Surface->Height(), r.ClientHeight());
  EXPECT_GT(r.Surface->Width(), 942);
  // A click far outside the window's first size renders, over the whole area.
  r.Rendering3DOnMseDwnClkEvent(mbLeft, 0, 1100, 700);
  EXPECT_EQ(r.picture.width(), r.ClientWidth());
  EXPECT_EQ(r.picture.pixel(r.picture.width() - 1, r.picture.height() - 1), ColorToRGB(clRed));
  r.Hide();
}

// The region that continuous drawing keeps to stays what the drawing
// rendering made of it, whatever a rout rendering of overlapping holes
// carves afterwards.
TEST(RenderJobs, RoutRenderingKeepsTheRegion) {
  TForm_3DRendering& r = freshWindow();
  TForm_Quorvik& f = *Form_Quorvik;
  const int32_t a = cm(4), b = cm(12);
  draw(makeLine(a, a, b, a));
  draw(makeLine(b, a, b, b));
  draw(makeLine(b, b, a, b));
  draw(makeLine(a, b, a, a));
  render(r, mbRight);
  ASSERT_EQ(r.regiontest, 1);
  const RegionPolygons region = r.regionpolygons;
  // Holes whose rims cross merge in the columns they share.
  route(hole(120000, 20000, 2.0, 0.8));
  route(hole(123500, 20000, 2.0, 0.8));
  render(r, mbLeft);
  EXPECT_EQ(r.regiontest, 1);
  EXPECT_EQ(r.regioncount, region.regioncount);
  EXPECT_EQ(r.regionend[0], 4);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(r.regionx[k], region.regionx[k]) << k;
    EXPECT_EQ(r.regiony[k], region.regiony[k]) << k;
  }
  // The cursor inside the square is in the region, and outside it is not.
  EXPECT_EQ(r.pointwithinpolygone(r.regionend[0], r.regionstart[0], r.regionx, r.regiony, cm(8), cm(8)), 1);
  EXPECT_EQ(r.pointwithinpolygone(r.regionend[0], r.regionstart[0], r.regionx, r.regiony, cm(20), cm(5)), 0);
  (void)f;
}

// A drawing of more lines than the region tables hold: the objects' cuts
// are drawn, and a message says why the region is not.
TEST(RenderJobs, RegionOfTooManyLinesIsNamed) {
  TForm_3DRendering& r = freshWindow();
  for (int k = 0; k < 1001; ++k) draw(makeLine(cm(1) + k * 40, cm(14), cm(1) + k * 40 + 30, cm(14)));
  draw(hole(cm(6), cm(6), 2.0, 0.2));
  ScopedScriptedUi ui;
  render(r, mbRight);
  ASSERT_EQ(ui->boxes().size(), 1u);
  EXPECT_NE(ui->boxes()[0].find("more than 1000 lines"), std::string::npos) << ui->boxes()[0];
  // The hole, and the one groove the lines cut end to end.
  EXPECT_EQ(r.facesdrawn, 2);
  // As many lines as the tables hold: the region is taken from them, and
  // as they close no outline, the window says so instead.
  Form_Quorvik->objnum = 1000;
  render(r, mbRight);
  ASSERT_EQ(ui->boxes().size(), 2u);
  EXPECT_NE(ui->boxes()[1].find("No closed outline"), std::string::npos) << ui->boxes()[1];
}

namespace {

// The depth a cut of this depth (cm) takes, MachineUnit, to the blank's
// floor.
int32_t cutDepth(double depth) { return std::min(int32_t(std::trunc(depth * conv.cmtomach)) + 1, 20000); }

// A drawing for the drawing rendering, and the cuts it must show: drilled
// holes, the grooves of lines and arcs, circles' discs and the region inside
// its closed outlines (even-odd), each outline a polygon of its lines and
// arcs, one level down; the inside of a pocket's rings at its passes' depth.
struct DrawingCuts {
  struct Round {
    double x, y, r;
    int32_t depth = TOPLEVELDEPTH;  // MachineUnit
  };
  struct Groove {
    double ax, ay, bx, by, r;
    int32_t depth;
  };
  // An arc's groove: its tool's path from angle lo over span (radians).
  struct Bend {
    double cx, cy, R, lo, span, r;
    int32_t depth;
  };
  std::vector<Round> holes, discs;
  std::vector<Groove> grooves;
  std::vector<Bend> bends;
  std::vector<std::vector<std::pair<double, double>>> outlines;
  // A pocket: what its outermost ring holds lies at its passes' depth; a
  // band's inner edge holds no part of it.
  struct Pocket {
    std::vector<std::pair<double, double>> outline;
    int32_t depth;
    std::vector<std::pair<double, double>> inner = {};
    bool holds(double x, double y) const { return inside(outline, x, y) && (inner.empty() || !inside(inner, x, y)); }
  };
  std::vector<Pocket> pockets;
  // Points where the picture shows the depth cut there, however near a
  // change of depth they lie (a pin narrower than a column).
  std::vector<std::pair<double, double>> spots;

  // The cut of a drawing object: its tool's, and a whole circle's disc.
  void cutOf(const CadObject& o) {
    const double r = o.diameter * conv.cmtomach / 2;
    const int32_t depth = cutDepth(o.depth);
    if (o.kind == KindPoint) {
      holes.push_back({double(o.x1), double(o.y1), r, depth});
    } else if (o.kind == KindLine) {
      grooves.push_back({double(o.x1), double(o.y1), double(o.x2), double(o.y2), r, depth});
    } else if (o.kind == KindArc) {
      const double units = std::fabs(double(o.endangle) - o.beginangle);
      const bool whole = units >= 1296000;
      const double lo = std::min(o.beginangle, o.endangle) / 3600.0 * M_PI / 180;
      bends.push_back({double(o.x3), double(o.y3), double(o.radius), lo, whole ? 2 * M_PI : units / 3600.0 * M_PI / 180, r, depth});
      if (whole) discs.push_back({double(o.x3), double(o.y3), double(o.radius)});
    }
  }
  void draw(const CadObject& o) {
    ::draw(o);
    cutOf(o);
  }
  // The cuts of the rout elements: each what its tool sweeps (a routed
  // circle the groove round what it holds), no disc and no region.
  void routed() {
    for (int32_t k = 0; k < Form_Quorvik->tracecnt; ++k) cutOf(routs[k]);
    discs.clear();
  }
  // The objects a command added to the store from `first` on.
  void added(int32_t first) {
    for (int32_t i = first; i < Form_Quorvik->objnum; ++i) cutOf(objects[i]);
  }
  void hole(double xcm, double ycm, double diameter, double depth) { draw(::hole(cm(xcm), cm(ycm), diameter, depth)); }
  // A line, MachineUnit, cut to `depth` cm, else to the store's own depth,
  // with a tool of `diameter` cm, else the store's own.
  void line(int32_t ax, int32_t ay, int32_t bx, int32_t by, double depth = 0, double diameter = 0) {
    CadObject l = makeLine(ax, ay, bx, by);
    if (depth > 0) l.depth = depth;
    if (diameter > 0) l.diameter = diameter;
    draw(l);
  }
  // The passes of a pocket the store holds from object `first` on, inside
  // `outline` (MachineUnit): what it holds lies at their depth, and the
  // whole circles among its rings have no disc of their own.
  void pocketAdded(int32_t first, const std::vector<std::pair<double, double>>& outline) {
    added(first);
    pockets.push_back({outline, cutDepth(objects[first].depth)});
    discs.erase(std::remove_if(discs.begin(), discs.end(), [&](const Round& c) { return inside(outline, c.x, c.y); }),
                discs.end());
  }
  // The band the passes a pocket command added from object `first` on cut
  // between `outline` and `inner` (MachineUnit), at their depth: the whole
  // circles among the passes have no disc of their own, and the band's two
  // edges bound the region as outlines do.
  void bandAdded(int32_t first, const std::vector<std::pair<double, double>>& outline,
                 const std::vector<std::pair<double, double>>& inner) {
    const size_t before = discs.size();
    added(first);
    discs.resize(before);
    pockets.push_back({outline, cutDepth(objects[first].depth), inner});
  }
  // The ring of `count` lines of the store from object `first` on.
  static std::vector<std::pair<double, double>> ring(int32_t first, int32_t count) {
    std::vector<std::pair<double, double>> o;
    for (int32_t i = first; i < first + count; ++i) o.emplace_back(objects[i].x1, objects[i].y1);
    return o;
  }
  // A circle, MachineUnit, as a polygon.
  static std::vector<std::pair<double, double>> round(double cx, double cy, double rad) {
    std::vector<std::pair<double, double>> o;
    for (int k = 0; k < 720; ++k) o.emplace_back(cx + rad * std::cos(k * M_PI / 360), cy + rad * std::sin(k * M_PI / 360));
    return o;
  }
  static bool inside(const std::vector<std::pair<double, double>>& o, double x, double y) {
    bool in = false;
    for (size_t i = 0, j = o.size() - 1; i < o.size(); j = i++)
      if ((o[i].second > y) != (o[j].second > y) &&
          x < o[i].first + (y - o[i].second) * (o[j].first - o[i].first) / (o[j].second - o[i].second))
        in = !in;
    return in;
  }
  static double segmentDistance(const Groove& g, double x, double y) {
    const double dx = g.bx - g.ax, dy = g.by - g.ay, l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((x - g.ax) * dx + (y - g.ay) * dy) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(x - g.ax - t * dx, y - g.ay - t * dy);
  }
  static double bendDistance(const Bend& b, double x, double y) {
    double off = std::fmod(std::atan2(y - b.cy, x - b.cx) - b.lo, 2 * M_PI);
    if (off < 0) off += 2 * M_PI;
    if (off <= b.span) return std::fabs(std::hypot(x - b.cx, y - b.cy) - b.R);
    const double e = b.lo + b.span;
    return std::min(std::hypot(x - b.cx - b.R * std::cos(b.lo), y - b.cy - b.R * std::sin(b.lo)),
                    std::hypot(x - b.cx - b.R * std::cos(e), y - b.cy - b.R * std::sin(e)));
  }
  void circle(double xcm, double ycm, double rcm) { draw(disc(cm(xcm), cm(ycm), cm(rcm))); }
  // A closed outline of lines through the points (cm), drawn from `first`
  // on, every other line the other way round, cut to `depth` cm (else the
  // store's depth).
  void polygon(const std::vector<std::pair<double, double>>& p, size_t first = 0, bool alternate = false, double depth = 0,
               double diameter = 0) {
    std::vector<std::pair<double, double>> o;
    for (const auto& v : p) o.emplace_back(cm(v.first), cm(v.second));
    for (size_t k = 0; k < p.size(); ++k) {
      const size_t a = (first + k) % p.size(), b = (a + 1) % p.size();
      const auto [ax, ay] = o[a];
      const auto [bx, by] = o[b];
      if (alternate && k % 2) line(int32_t(bx), int32_t(by), int32_t(ax), int32_t(ay), depth, diameter);
      else line(int32_t(ax), int32_t(ay), int32_t(bx), int32_t(by), depth, diameter);
    }
    outlines.push_back(o);
  }
  // A rectangle with rounded corners of four lines and four quarter arcs.
  void rounded(double x0, double y0, double x1, double y1, double rcm) {
    const double r = rcm;
    line(cm(x0 + r), cm(y0), cm(x1 - r), cm(y0));
    draw(makeArc(cm(x1 - r), cm(y0 + r), cm(r), 270 * 3600, 360 * 3600));
    line(cm(x1), cm(y0 + r), cm(x1), cm(y1 - r));
    draw(makeArc(cm(x1 - r), cm(y1 - r), cm(r), 0, 90 * 3600));
    line(cm(x1 - r), cm(y1), cm(x0 + r), cm(y1));
    draw(makeArc(cm(x0 + r), cm(y1 - r), cm(r), 90 * 3600, 180 * 3600));
    line(cm(x0), cm(y1 - r), cm(x0), cm(y0 + r));
    draw(makeArc(cm(x0 + r), cm(y0 + r), cm(r), 180 * 3600, 270 * 3600));
    std::vector<std::pair<double, double>> o;
    const double cx[4] = {x1 - r, x1 - r, x0 + r, x0 + r}, cy[4] = {y0 + r, y1 - r, y1 - r, y0 + r};
    for (int q = 0; q < 4; ++q)
      for (int k = 0; k <= 90; k += 3) {
        const double a = (q * 90 - 90 + k) * M_PI / 180;
        o.emplace_back(cm(cx[q]) + cm(r) * std::cos(a), cm(cy[q]) + cm(r) * std::sin(a));
      }
    outlines.push_back(o);
  }

  bool inRegion(double x, double y) const {
    bool in = false;
    for (const auto& o : outlines) in ^= inside(o, x, y);
    return in;
  }
  // The depth of cut at (x, y), 0 where nothing cuts.
  int32_t depthAt(double x, double y) const {
    int32_t d = 0;
    bool pocket = false;
    for (const Pocket& p : pockets)
      if (p.holds(x, y)) d = std::max(d, p.depth), pocket = true;
    if (!pocket && inRegion(x, y)) d = TOPLEVELDEPTH;
    for (const auto* list : {&holes, &discs})
      for (const auto& c : *list)
        if (c.depth > d && std::fabs(x - c.x) < c.r && std::fabs(y - c.y) < c.r && std::hypot(x - c.x, y - c.y) < c.r)
          d = c.depth;
    for (const auto& g : grooves)
      if (g.depth > d && x > std::min(g.ax, g.bx) - g.r && x < std::max(g.ax, g.bx) + g.r && y > std::min(g.ay, g.by) - g.r &&
          y < std::max(g.ay, g.by) + g.r && segmentDistance(g, x, y) < g.r)
        d = g.depth;
    for (const auto& b : bends)
      if (b.depth > d && std::fabs(x - b.cx) < b.R + b.r && std::fabs(y - b.cy) < b.R + b.r &&
          std::fabs(std::hypot(x - b.cx, y - b.cy) - b.R) < b.r && bendDistance(b, x, y) < b.r)
        d = b.depth;
    return d;
  }
  // The distance from (x, y) to the nearest edge of a cut.
  double edgeDistance(double x, double y) const {
    double d = 1e18;
    for (const auto* list : {&holes, &discs})
      for (const auto& c : *list) d = std::min(d, std::fabs(std::hypot(x - c.x, y - c.y) - c.r));
    for (const auto& g : grooves) d = std::min(d, std::fabs(segmentDistance(g, x, y) - g.r));
    for (const auto& b : bends) d = std::min(d, std::fabs(bendDistance(b, x, y) - b.r));
    for (const auto& o : outlines)
      for (size_t i = 0, j = o.size() - 1; i < o.size(); j = i++) {
        const double ax = o[j].first, ay = o[j].second, bx = o[i].first, by = o[i].second;
        const double l2 = (bx - ax) * (bx - ax) + (by - ay) * (by - ay);
        const double t = l2 > 0 ? std::clamp(((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / l2, 0.0, 1.0) : 0.0;
        d = std::min(d, std::hypot(x - ax - t * (bx - ax), y - ay - t * (by - ay)));
      }
    return d;
  }
};

// The depths a drawing cuts, every 500 units over the 34 x 24 cm the
// drawings lie in, taken as they are asked for.
class DepthField {
 public:
  explicit DepthField(const DrawingCuts& d) : d_(d), depth_(size_t(NX) * NY, UNKNOWN) {}
  // The one depth cut everywhere within `reach` of (x, y), -1 when the
  // depth changes there.
  int32_t uniform(double x, double y, double reach) {
    const int ci = int(std::lround(x / STEP)), cj = int(std::lround(y / STEP)), n = int(std::ceil(reach / STEP));
    const int32_t v = at(ci, cj);
    for (int i = ci - n; i <= ci + n; ++i)
      for (int j = cj - n; j <= cj + n; ++j)
        if (at(i, j) != v) return -1;
    return v;
  }

 private:
  static constexpr double STEP = 500;
  static constexpr int NX = 385, NY = 273;
  static constexpr int32_t UNKNOWN = -2;
  const DrawingCuts& d_;
  std::vector<int32_t> depth_;
  int32_t at(int i, int j) {
    if (i < 0 || j < 0 || i >= NX || j >= NY) return -1;
    int32_t& v = depth_[size_t(i) * NY + j];
    if (v == UNKNOWN) v = d_.depthAt(i * STEP, j * STEP);
    return v;
  }
};

// The depth a cut shows in the picture: every depth from the blank's
// thickness down is through.
int32_t shownDepth(int32_t depth) { return std::min(depth, int32_t(std::ceil(matthick * conv.cmtomach))); }

// Every column of the blank whose corners all lie in the cuts, clear of
// their edges, is cut through the top level and down to the deepest of
// them, and where they all lie at one depth its floor is at that depth (a
// region's inside one level down, a cut's at its floor); every column
// whose corners all lie a column or more from every cut is whole.
// Returns the number of columns whose floor it found at one depth.
int carvesExactly(const TForm_3DRendering& r, const DrawingCuts& d, const std::string& what) {
  DepthField field(d);
  const auto [wide, high] = blankExtent();
  // The drawings lie within 34 x 24 cm.
  const int nx = std::min(wide, cm(34)) / 2000, ny = std::min(high, cm(24)) / 2000;
  std::vector<int32_t> depth(size_t(nx + 1) * (ny + 1));
  std::vector<double> edge(depth.size());
  for (int i = 0; i <= nx; ++i)
    for (int j = 0; j <= ny; ++j) {
      depth[size_t(i) * (ny + 1) + j] = d.depthAt(i * 2000.0, j * 2000.0);
      edge[size_t(i) * (ny + 1) + j] = d.edgeDistance(i * 2000.0, j * 2000.0);
    }
  int whole = 0, exact = 0;
  for (int ix = 1; ix < nx; ++ix)
    for (int iy = 1; iy < ny; ++iy) {
      int32_t least = INT32_MAX, most = 0;
      bool in = true, out = true;
      for (int k = 0; k < 4; ++k) {
        const size_t at = size_t(ix + k % 2) * (ny + 1) + (iy + k / 2);
        in = in && depth[at] > 0 && edge[at] > 60;
        out = out && depth[at] == 0 && edge[at] > 2100;
        least = std::min(least, depth[at]);
        most = std::max(most, depth[at]);
      }
      // A cut narrower than a column marks the corners beside it.
      bool clear = in && least == most;
      for (int k = 0; k < 4 && clear; ++k) clear = field.uniform((ix + k % 2) * 2000.0, (iy + k / 2) * 2000.0, 800) == least;
      if (in) {
        // Every level whose top lies above the cut's floor.
        for (int k = 0; k < 10 && k * 2000 < least; ++k) {
          const int32_t s = top(r, ix, iy, k).state;
          EXPECT_TRUE(s == CELL_EMPTY || s == CELL_FLOOREMPTY) << what << ": column " << ix << "," << iy << " level " << k;
        }
        if (clear) {
          ++exact;
          const int L = std::min(least / 2000, 9);
          const Obj3dCube floor = top(r, ix, iy, L);
          EXPECT_EQ(floor.state, CELL_FLOOREMPTY) << what << ": column " << ix << "," << iy << " level " << L;
          EXPECT_EQ(floor.farpt[0].z, least) << what << ": column " << ix << "," << iy;
        }
      } else if (out) {
        ++whole;
        EXPECT_EQ(top(r, ix, iy).state, CELL_FULL) << what << ": column " << ix << "," << iy;
      }
    }
  EXPECT_GT(whole, 0) << what;
  // Every column a line crosses is cut through every level above its
  // groove's floor.
  for (const auto& g : d.grooves) {
    const double len = std::hypot(g.bx - g.ax, g.by - g.ay);
    for (double t = 0; t <= len; t += 500) {
      const double x = g.ax + (len > 0 ? t / len : 0) * (g.bx - g.ax), y = g.ay + (len > 0 ? t / len : 0) * (g.by - g.ay);
      const int ix = int(std::floor(x / 2000)), iy = int(std::floor(y / 2000));
      if (ix < 1 || iy < 1 || ix >= nx || iy >= ny) continue;
      for (int k = 0; k < 10 && k * 2000 < g.depth; ++k)
        EXPECT_NE(top(r, ix, iy, k).state, CELL_FULL) << what << ": groove column " << ix << "," << iy << " level " << k;
    }
  }
  return exact;
}

// The traced contours of the last rendering, from the outline lists: each
// contour's top outline and its floor (a cut of several depths is traced
// as terraces: each terrace's contours with the floor they show, the
// floor above it as their top).
struct Contour {
  std::vector<std::pair<double, double>> top;
  int32_t floor, above;
};
std::vector<Contour> contoursOf(const TForm_3DRendering& r) {
  std::vector<Contour> out;
  for (int32_t k = 0; k < r.outlinefloorcount && k < r.outlinetopcount; ++k) {
    if (r.outlinefloor[k].kind == KindArc) out.push_back({{}, r.outlinefloor[k].x3, r.outlinefloor[k].y3});
    if (!out.empty()) out.back().top.emplace_back(r.outlinetop[k].x1, r.outlinetop[k].y1);
  }
  return out;
}

// The depth the picture shows at (x, y): on each terrace, whose contours'
// floors are the depths it shows, the point is in a cut where an odd
// number of contours of one floor hold it; the deepest such floor.
int32_t pictureDepth(const std::vector<Contour>& contours, double x, double y) {
  std::vector<std::pair<int32_t, int>> held;  // floor, contours holding the point
  for (const Contour& c : contours) {
    const auto& o = c.top;
    bool in = false;
    for (size_t i = 0, j = o.size() - 1; i < o.size(); j = i++)
      if ((o[i].second > y) != (o[j].second > y) &&
          x < o[i].first + (y - o[i].second) * (o[j].first - o[i].first) / (o[j].second - o[i].second))
        in = !in;
    if (!in) continue;
    auto at = std::find_if(held.begin(), held.end(), [&](const auto& h) { return h.first == c.floor; });
    if (at == held.end()) held.emplace_back(c.floor, 1);
    else ++at->second;
  }
  int32_t depth = 0;
  for (const auto& [floor, n] : held)
    if (n % 2) depth = std::max(depth, floor);
  return depth;
}

// The picture shows every cut at its own depth: every point of the drawing
// a column or so clear of the cuts' edges shows the depth cut there (the
// region one level down, each cut at its floor, islands standing); the
// surface's contours run on the cuts' edges; the background shows only
// where a cut goes through the blank, and through every hole that does.
void showsEveryDepth(const TForm_3DRendering& r, const DrawingCuts& d, const std::vector<uint32_t>& blank,
                     const std::string& what, double slack) {
  const std::vector<Contour> contours = contoursOf(r);
  for (const Contour& c : contours)
    for (const auto& [x, y] : c.top) {
      // A terrace's contour beside a cut narrower than a column keeps
      // within that column of the cut's edge.
      const double off = d.edgeDistance(x, y);
      if (c.above == 0) EXPECT_LT(off, slack) << what << ": outline point " << x << "," << y;
      else EXPECT_LT(off, 1000) << what << ": terrace outline point " << x << "," << y;
    }
  DepthField field(d);
  int points = 0;
  for (double x = 1000; x < cm(34); x += 2000)
    for (double y = 1000; y < cm(24); y += 2000) {
      // Clear of every change of depth by more than a column's half diagonal.
      const int32_t depth = field.uniform(x, y, 1500);
      if (depth < 0) continue;
      ++points;
      EXPECT_EQ(shownDepth(pictureDepth(contours, x, y)), shownDepth(depth)) << what << ": at " << x << "," << y;
    }
  EXPECT_GT(points, 0) << what;
  // Each pixel showing the background: the point of the blank's underside
  // seen there (the view goes one unit back along x and y for each unit
  // down).
  const TForm_Quorvik& f = *Form_Quorvik;
  const double T = matthick * f.pixelspercm * f.zoomfactor;
  const int32_t through = shownDepth(INT32_MAX);
  const uint32_t red = static_cast<uint32_t>(ColorToRGB(clRed));
  const int w = r.picture.width();
  std::vector<int> seen(d.holes.size(), 0);
  for (int py = 0; py < r.picture.height(); ++py)
    for (int px = 0; px < w; ++px) {
      if (r.picture.pixels()[size_t(py) * w + px] != red || blank[size_t(py) * w + px] == red) continue;
      const double i = px - 150 + f.scrollx, j = py - 100 + f.scrolly;
      const double Y = j * std::sqrt(2.0) - T, X = (i * std::sqrt(6.0) + Y - T) / 2;
      const double x = (X / f.zoomfactor + f.originx) / conv.machtopix, y = (Y / f.zoomfactor + f.originy) / conv.machtopix;
      for (size_t k = 0; k < d.holes.size(); ++k) seen[k] += std::hypot(x - d.holes[k].x, y - d.holes[k].y) < d.holes[k].r;
      if (d.edgeDistance(x, y) < 3 / conv.machtopix / f.zoomfactor) continue;
      EXPECT_GE(shownDepth(d.depthAt(x, y)), through) << what << ": background seen at pixel " << px << "," << py;
    }
  // Through every hole through the blank wide enough to be seen through
  // from the floor around it.
  for (size_t k = 0; k < d.holes.size(); ++k) {
    const auto& h = d.holes[k];
    // The view goes down toward lower x and y: it comes in over the rim on
    // the other side.
    const int32_t rim = d.depthAt(h.x + h.r * 0.85, h.y + h.r * 0.85);
    if (shownDepth(h.depth) < through || (through - rim) * std::sqrt(2.0) > 2 * h.r - 1000) continue;
    EXPECT_GT(seen[k], 0) << what << ": through hole at " << h.x << "," << h.y;
  }
}

}  // namespace

// Drawings whose region and cuts the drawing rendering lost: each object's
// cut shows wherever it lies, at its own depth; the region is the inside of
// the closed outlines the lines and arcs form end to end, whatever their
// order, one level down; a cut of several depths shows each of them.
TEST(RenderJobs, DrawingRenderingShowsEveryCutAndTheClosedOutlinesRegion) {
  TForm_3DRendering& r = freshWindow();
  struct Case {
    std::string name;
    double thickness;
    std::function<void(DrawingCuts&)> drawing;
    int faces;
    // How far the surface's outline may stray from the cuts' edges.
    double slack = 100;
  };
  const auto pentagon = [](double cx, double cy, double rad) {
    std::vector<std::pair<double, double>> p;
    for (int k = 0; k < 5; ++k) p.emplace_back(cx + rad * std::cos(M_PI / 2 + k * 2 * M_PI / 5), cy + rad * std::sin(M_PI / 2 + k * 2 * M_PI / 5));
    return p;
  };
  // A plate cut out of the blank: its outline cut 8 mm deep, a pentagon
  // inside (an island), four holes through.
  const auto plate = [&](DrawingCuts& d) {
    d.polygon({{3, 3}, {21, 3}, {21, 15}, {3, 15}}, 2, true, 0.8);
    d.polygon(pentagon(12, 9, 4), 3);
    d.hole(5, 5, 0.8, 1.2), d.hole(19, 5, 0.8, 1.2), d.hole(5, 13, 0.8, 1.2), d.hole(19, 13, 0.8, 1.2);
  };
  // A contour pocket of the drawn outline that starts at object `contour`,
  // its passes as deep as the outline.
  const auto pocket = [](DrawingCuts& d, double refx, double refy, const std::vector<std::pair<double, double>>& outline,
                         int32_t contour = 0) {
    const int32_t first = Form_Quorvik->objnum;
    const PocketResult p = contourPocket(selectPocketContour(contour), cm(refx), cm(refy), 0.0);
    EXPECT_GT(p.passes, 3);
    d.pocketAdded(first, outline);
    return p.passes;
  };
  // The plate's wall drawn with a 6 mm tool and a contour pocket `width`
  // cm wide along it as the wizard makes it: the band the passes cut, and
  // their innermost ring, the band's inner edge, an outline of the region.
  const auto wallBand = [](DrawingCuts& d, double width, int32_t passes) {
    TForm_Quorvik& f = *Form_Quorvik;
    f.drilldiameter = 0.6;
    const int32_t wall = f.objnum;
    d.polygon({{3, 3}, {21, 3}, {21, 15}, {3, 15}}, 0, false, 0, 0.6);
    const int32_t first = f.objnum;
    EXPECT_EQ(contourPocket(selectPocketContour(wall), cm(4), cm(9), width).passes, passes);
    const auto edge = DrawingCuts::ring(f.objnum - 4, 4);
    d.bandAdded(first, d.outlines.back(), edge);
    d.outlines.push_back(edge);
  };
  const auto circleOutline = [](double cx, double cy, double rad) {
    std::vector<std::pair<double, double>> o;
    for (int k = 0; k < 360; ++k) o.emplace_back(cm(cx) + cm(rad) * std::cos(k * M_PI / 180), cm(cy) + cm(rad) * std::sin(k * M_PI / 180));
    return o;
  };
  std::vector<Case> cases = {
      {"touching points", 0.3, [](DrawingCuts& d) { d.hole(10, 8, 2.0, 0.2), d.hole(12, 8, 2.0, 0.2); }, 1},
      {"touching circles", 0.3, [](DrawingCuts& d) { d.circle(10, 8, 2), d.circle(14, 8, 2); }, 1},
      // The outline's grooves, 4 mm deep, and the two shallower holes lie
      // deeper than the region, the others through the blank.
      {"rectangle with holes", 1.0,
       [](DrawingCuts& d) {
         d.polygon({{4, 4}, {16, 4}, {16, 12}, {4, 12}});
         d.hole(6, 6, 1.0, 1.5), d.hole(14, 6, 1.0, 1.5), d.hole(6, 10, 1.0, 0.5), d.hole(14, 10, 1.0, 0.5);
       },
       6},
      {"plate", 1.0,
       [&](DrawingCuts& d) {
         d.polygon({{3, 3}, {21, 3}, {21, 15}, {3, 15}}, 2, true);
         d.polygon(pentagon(12, 9, 4), 3);
         d.hole(5, 5, 0.8, 1.2), d.hole(19, 5, 0.8, 1.2), d.hole(5, 13, 0.8, 1.2), d.hole(19, 13, 0.8, 1.2);
       },
       7},
      {"rounded rectangle", 0.3, [](DrawingCuts& d) { d.rounded(4, 4, 16, 12, 1.5); }, 1},
      // A groove in the region, deeper than it, askew and along the grid.
      {"grooves in the region", 1.0,
       [](DrawingCuts& d) {
         d.polygon({{4, 4}, {16, 4}, {16, 12}, {4, 12}});
         d.line(cm(6), cm(6), cm(13), cm(10.3), 0.8);
         d.line(cm(6), cm(11), cm(14), cm(11), 0.8);
       },
       4},
      // In a region through the blank a deeper hole or groove draws nothing
      // of its own.
      {"cuts in a region through the blank", 0.3,
       [](DrawingCuts& d) {
         d.polygon({{4, 4}, {16, 4}, {16, 12}, {4, 12}});
         d.hole(8, 8, 1.0, 1.0);
         d.line(cm(6), cm(6), cm(13), cm(10.3), 0.8);
       },
       1},
      // An L bracket cut 4 mm deep, three holes of 12 mm through the blank
      // centred on its edges.
      {"bracket", 1.0,
       [](DrawingCuts& d) {
         d.polygon({{3, 3}, {21, 3}, {21, 7}, {7, 7}, {7, 15}, {3, 15}}, 0, false, 0.4);
         d.hole(12, 3, 1.2, 1.2), d.hole(3, 10, 1.2, 1.2), d.hole(14, 7, 1.2, 1.2);
       },
       5},
      // An outline cut exactly as deep as the region is one cut with it; a
      // hole through the blank on its edge is a cut of its own in it.
      {"outline cut to the level", 1.0,
       [](DrawingCuts& d) {
         d.polygon({{4, 4}, {16, 4}, {16, 12}, {4, 12}}, 0, false, (TOPLEVELDEPTH - 0.5) / conv.cmtomach);
         d.hole(4, 8, 1.0, 1.2);
       },
       2},
      // Contour pockets whose passes are all 4 mm deep: the pocket lies at
      // that depth wherever the passes reach.
      {"star pocket", 0.635,
       [&](DrawingCuts& d) {
         const double star[10][2] = {{5.0, 8.0}, {4.29466, 5.97082}, {2.14683, 5.92705}, {3.85873, 4.62918}, {3.23664, 2.57295},
                                     {5.0, 3.8},  {6.76336, 2.57295}, {6.14127, 4.62918}, {7.85317, 5.92705}, {5.70534, 5.97082}};
         std::vector<std::pair<double, double>> p;
         for (const auto& v : star) p.emplace_back(2 * v[0] + 2, 2 * v[1]);
         d.polygon(p);
         pocket(d, 12, 10, d.outlines.back());
       },
       // In the star's tips, narrower than a column, the outline's groove
       // marks a column's corner beside it.
       1, 1000},
      {"circle pocket", 0.635,
       [&](DrawingCuts& d) {
         d.circle(12, 9, 4);
         pocket(d, 12, 9, circleOutline(12, 9, 4));
       },
       1},
      // A square contour pocket of 16 passes 2 mm deep with a 6 mm tool,
      // shallower than the region's level: one floor at its depth.
      {"shallow square pocket", 0.635,
       [&](DrawingCuts& d) {
         d.polygon({{4, 4}, {9.2, 4}, {9.2, 9.2}, {4, 9.2}}, 0, false, 0.2, 0.6);
         EXPECT_EQ(pocket(d, 6.6, 6.6, d.outlines.back()), 16);
       },
       1},
      // The same pocket with its inner eight passes 5 mm deep: the inside
      // of the first of them is a terrace at that depth.
      {"pocket of two depths", 0.635,
       [](DrawingCuts& d) {
         d.polygon({{4, 4}, {9.2, 4}, {9.2, 9.2}, {4, 9.2}}, 0, false, 0.2, 0.6);
         const int32_t first = Form_Quorvik->objnum;
         EXPECT_EQ(contourPocket(selectPocketContour(0), cm(6.6), cm(6.6), 0.0).passes, 16);
         // Each pass a square of four lines.
         std::vector<std::pair<double, double>> inner;
         for (int32_t i = first + 32; i < Form_Quorvik->objnum; ++i) {
           objects[i].depth = 0.5;
           if (i < first + 36) inner.emplace_back(objects[i].x1, objects[i].y1);
         }
         d.pocketAdded(first, d.outlines.back());
         d.pockets.push_back({inner, cutDepth(0.5)});
       },
       2},
      // The plate with a pentagon contour pocket 3 mm deep instead of the
      // island: the plate's region around a floor at the pocket's depth.
      {"plate with a pentagon pocket", 0.635,
       [&](DrawingCuts& d) {
         d.polygon({{3, 3}, {21, 3}, {21, 15}, {3, 15}}, 2, true, 0.8);
         d.polygon(pentagon(12, 9, 4), 3, false, 0.3);
         pocket(d, 12, 9, d.outlines.back(), 4);
         d.hole(5, 5, 0.8, 1.2), d.hole(19, 5, 0.8, 1.2), d.hole(5, 13, 0.8, 1.2), d.hole(19, 13, 0.8, 1.2);
       },
       7},
      // Ten holes one inside another, each deeper than the one around it,
      // the innermost through the blank: more levels than the terraces keep
      // apart, and the innermost shows through.
      {"ten nested holes", 1.0,
       [](DrawingCuts& d) {
         for (int k = 0; k < 10; ++k) d.hole(14, 10, 10.5 - k, k < 9 ? 0.1 * (k + 1) : 1.2);
       },
       10},
      // Lines that lie on one another count once for the region: a side
      // drawn twice, an outline drawn twice (the other way round, from
      // another corner); two outlines that share a side drawn by each are
      // one region.
      {"side drawn twice", 0.635,
       [](DrawingCuts& d) {
         d.polygon({{4, 4}, {16, 4}, {16, 12}, {4, 12}});
         d.line(cm(16), cm(12), cm(16), cm(4));
       },
       2},
      {"outline drawn twice", 0.635,
       [](DrawingCuts& d) {
         d.polygon({{4, 4}, {16, 4}, {16, 12}, {4, 12}});
         d.polygon({{4, 12}, {16, 12}, {16, 4}, {4, 4}}, 1);
         d.outlines.pop_back();
       },
       2},
      {"outlines sharing a side", 0.635,
       [](DrawingCuts& d) {
         d.polygon({{4, 4}, {10, 4}, {10, 12}, {4, 12}});
         d.polygon({{10, 4}, {16, 4}, {16, 12}, {10, 12}}, 1);
         d.outlines.pop_back(), d.outlines.pop_back();
         d.outlines.push_back({{cm(4), cm(4)}, {cm(16), cm(4)}, {cm(16), cm(12)}, {cm(4), cm(12)}});
       },
       2},
      // The plate with a boss as the pocket wizard writes it, with a 6 mm
      // tool: a contour pocket 1 cm wide along the wall, a circular pocket
      // 8 mm wide round the boss. The bands are cut; the middle between
      // them stands as inside a frame (the wall and the band's inner edge
      // bound it), the boss at its circle's disc.
      {"plate with a boss", 0.635,
       [&](DrawingCuts& d) {
         wallBand(d, 1.0, 3);
         TForm_Quorvik& f = *Form_Quorvik;
         d.draw(tooled(disc(cm(12), cm(9), cm(2)), 0.6, f.depthofcut));
         const int32_t boss = f.objnum - 1, rings = f.objnum;
         EXPECT_EQ(circularPocket(boss, cm(14.5), cm(9), false, 0.8).passes, 2);
         d.bandAdded(rings, DrawingCuts::round(cm(12), cm(9), objects[f.objnum - 1].radius),
                     DrawingCuts::round(cm(12), cm(9), cm(2)));
         f.drilldiameter = 0.3175;
       },
       3},
      // Rings round the wall going in and rings round an island going out:
      // the island, which no tool touches, stands, and so does the middle.
      {"island in a pocket", 0.635,
       [&](DrawingCuts& d) {
         wallBand(d, 1.5, 4);
         TForm_Quorvik& f = *Form_Quorvik;
         const int32_t island = f.objnum;
         d.polygon({{10, 7}, {14, 7}, {14, 11}, {10, 11}}, 0, false, 0, 0.6);
         const int32_t first = f.objnum;
         EXPECT_EQ(contourPocket(selectPocketContour(island), cm(12), cm(6.8), 1.5).passes, 4);
         const auto rim = DrawingCuts::ring(f.objnum - 4, 4);
         d.bandAdded(first, rim, d.outlines.back());
         d.outlines.push_back(rim);
         f.drilldiameter = 0.3175;
       },
       2},
      // Thin frames routed on the line with a 6 mm tool, 3 mm apart: only
      // the band the tool sweeps is cut, and the middle stands as it does
      // when the frame is wider (the surface inside two outlines, a
      // circle's disc inside two circles).
      {"thin frame of rectangles", 0.635,
       [](DrawingCuts& d) {
         d.polygon({{4, 4}, {16, 4}, {16, 12}, {4, 12}}, 0, false, 0, 0.6);
         d.polygon({{4.3, 4.3}, {15.7, 4.3}, {15.7, 11.7}, {4.3, 11.7}}, 0, false, 0, 0.6);
         d.pockets.push_back({d.outlines[0], cutDepth(0.4), d.outlines[1]});
       },
       1},
      {"thin frame of circles", 0.635,
       [](DrawingCuts& d) {
         d.draw(tooled(disc(cm(10), cm(8), cm(4)), 0.6, 0.4));
         d.draw(tooled(disc(cm(10), cm(8), cm(3.7)), 0.6, 0.4));
         d.discs.erase(d.discs.begin());
         d.pockets.push_back({DrawingCuts::round(cm(10), cm(8), cm(4)), cutDepth(0.4), DrawingCuts::round(cm(10), cm(8), cm(3.7))});
       },
       2},
  };
  // Circular pockets 3 mm deep with a 6 mm tool inside a circle of 2 cm
  // centred on a corner of the grid, with a donut size just short of the
  // radius: the innermost pass's groove ends short of the centre, and the
  // pin it leaves stands at the surface (1.8 cm: a pin of 2 mm, 1.9 cm: 1
  // mm, narrower than a column but holding its corner); at the full radius
  // the groove covers the centre and the pocket is one floor.
  for (const auto& [size, passes] : {std::pair{1.8, 5}, {1.9, 6}, {2.0, 6}})
    cases.push_back({"donut pocket of " + std::to_string(size), 0.635,
                     [size, passes](DrawingCuts& d) {
                       TForm_Quorvik& f = *Form_Quorvik;
                       const double drill = f.drilldiameter, depth = f.depthofcut;
                       const int32_t cx = 68000, cy = 52000;
                       f.drilldiameter = 0.6, f.depthofcut = 0.3;
                       d.draw(tooled(disc(cx, cy, cm(2)), 0.6, 0.3));
                       d.discs.pop_back();
                       const int32_t circle = f.objnum - 1, first = f.objnum;
                       EXPECT_EQ(circularPocket(circle, cx + cm(0.5), cy, false, size).passes, passes);
                       const CadObject& last = objects[f.objnum - 1];
                       const double pin = last.radius - last.diameter * conv.cmtomach / 2;
                       EXPECT_NEAR(pin, cm(2 - size), 1) << size;
                       d.bandAdded(first, DrawingCuts::round(cx, cy, cm(2)),
                                   pin > 0 ? DrawingCuts::round(cx, cy, pin) : std::vector<std::pair<double, double>>{});
                       d.spots.emplace_back(cx, cy);
                       f.drilldiameter = drill, f.depthofcut = depth;
                     },
                     1});
  // The plate in blanks from 6.35 mm to 1 cm: its outline through the
  // blank, and in the thickest one deeper than the region.
  for (const double t : {0.635, 0.70, 0.75, 0.80, 1.00}) cases.push_back({"plate in " + std::to_string(t), t, plate, 7});
  for (const Case& c : cases) {
    TForm_Quorvik& f = *Form_Quorvik;
    f.objnum = f.tracecnt = 0;
    std::fill_n(routedobj, MAXOBJECTS, 0);
    std::fill_n(routindex, MAXOBJECTS, -1);
    matthick = c.thickness;
    const std::vector<uint32_t> blank = blankPicture(r);
    DrawingCuts d;
    c.drawing(d);
    ScopedScriptedUi ui;
    render(r, mbRight);
    EXPECT_TRUE(ui->boxes().empty()) << c.name;
    EXPECT_GT(carvesExactly(r, d, c.name), 0) << c.name;
    showsEveryDepth(r, d, blank, c.name, c.slack);
    for (const auto& [x, y] : d.spots)
      EXPECT_EQ(shownDepth(pictureDepth(contoursOf(r), x, y)), shownDepth(d.depthAt(x, y))) << c.name << ": at " << x << "," << y;
    EXPECT_EQ(r.facesdrawn, c.faces) << c.name;
  }
  matthick = 0.3;
}

// The rout rendering cuts every element to its own depth as far as its
// tool sweeps, wherever it lies: a deeper cut inside a pocket's floor or
// inside another bore shows below that floor, a shallower one inside a
// deeper one leaves it, and where cuts overlap the deepest shows. Pockets
// and routed circles as the program makes them, with a 6 mm tool.
TEST(RenderJobs, RoutRenderingShowsEveryCutAtItsDepth) {
  TForm_3DRendering& r = freshWindow();
  TForm_Quorvik& f = *Form_Quorvik;
  // A circle of radius `rad` cm routed on its line `depth` cm deep.
  const auto routedCircle = [&f](int32_t x, int32_t y, double rad, double depth) {
    draw(tooled(disc(x, y, cm(rad)), 0.6, depth));
    EXPECT_TRUE(appendRoutElement(f.objnum - 1, false));
  };
  // A circular pocket 3 mm deep inside a circle of radius `rad` cm, its
  // rings `donut` cm in (0: to the centre).
  const auto pocket = [&f](int32_t x, int32_t y, double rad, double donut) {
    f.drilldiameter = 0.6, f.depthofcut = 0.3;
    draw(tooled(disc(x, y, cm(rad)), 0.6, 0.3));
    EXPECT_GT(circularPocket(f.objnum - 1, x + cm(rad / 2), y, false, donut).passes, 1);
  };
  struct Spot {
    int32_t x, y;
    double depth;  // cm, 0: the surface
  };
  struct Case {
    std::string name;
    std::function<void()> job;
    std::vector<Spot> spots;
    int faces;
  };
  const int32_t x = 69000, y = 53000;  // the middle of a column
  const std::vector<Case> cases = {
      // A bore 3 mm deep with a centre pass 8 mm deep: a hole of 6 mm
      // radius 5 mm below the floor (its tool just reaches the centre).
      {"stepped bore",
       [&] {
         pocket(x, y, 2, 0);
         routedCircle(x, y, 0.3, 0.8);
       },
       {{x + cm(0.05), y, 0.8}, {x, y - cm(0.4), 0.8}, {x + cm(1.3), y, 0.3}, {x, y - cm(1.6), 0.3}},
       2},
      // A band 3 mm deep and a pass 6 mm deep inside it round a pin that
      // stands at the surface: a step 3 mm below the floor.
      {"bore with a step",
       [&] {
         pocket(x, y, 2, 1.1);
         routedCircle(x, y, 0.7, 0.6);
       },
       {{x, y, 0}, {x + cm(0.7), y, 0.6}, {x, y - cm(0.7), 0.6}, {x - cm(1.5), y, 0.3}},
       2},
      // A circle engraved 4 mm deep on the floor of a pocket 3 mm deep, and
      // the same circle on the open surface.
      {"circle engraved on a pocket's floor",
       [&] {
         pocket(x, y, 2.5, 0);
         routedCircle(x, y, 1, 0.4);
         routedCircle(x + cm(7), y, 1, 0.4);
       },
       {{x, y, 0.3}, {x + cm(1), y, 0.4}, {x, y + cm(1), 0.4}, {x - cm(2), y, 0.3}, {x + cm(7), y, 0}, {x + cm(8), y, 0.4}},
       3},
      // A slot 5 mm deep from a pocket's middle out over its rim, and a
      // shallower one 2 mm deep across the pocket: the deepest shows.
      {"slots over a pocket",
       [&] {
         pocket(x, y, 2, 0);
         draw(tooled(makeLine(x, y, x + cm(4), y), 0.6, 0.5));
         EXPECT_TRUE(appendRoutElement(f.objnum - 1, false));
         draw(tooled(makeLine(x, y - cm(3), x, y + cm(3)), 0.6, 0.2));
         EXPECT_TRUE(appendRoutElement(f.objnum - 1, false));
       },
       {{x + cm(1), y, 0.5}, {x + cm(3), y, 0.5}, {x, y + cm(1), 0.3}, {x, y + cm(2.7), 0.2}, {x - cm(1), y, 0.3}},
       3},
      // Ten holes one inside another, each deeper than the one around it,
      // the innermost through the blank: as many depths as the picture
      // keeps apart.
      {"ten nested holes",
       [] {
         for (int k = 0; k < 10; ++k) route(hole(cm(14), cm(10), 10.5 - k, k < 9 ? 0.1 * (k + 1) : 1.2));
       },
       {{cm(14), cm(10), 1.2}, {cm(19), cm(10), 0.1}, {cm(14), cm(7), 0.5}, {cm(15), cm(10), 0.9}},
       10},
  };
  matthick = 1.0;
  for (const Case& c : cases) {
    f.objnum = f.tracecnt = 0;
    std::fill_n(routedobj, MAXOBJECTS, 0);
    std::fill_n(routindex, MAXOBJECTS, -1);
    const std::vector<uint32_t> blank = blankPicture(r);
    c.job();
    DrawingCuts d;
    d.routed();
    render(r, mbLeft);
    EXPECT_GT(carvesExactly(r, d, c.name), 0) << c.name;
    showsEveryDepth(r, d, blank, c.name, 100);
    for (const Spot& s : c.spots) {
      const int32_t want = s.depth > 0 ? shownDepth(cutDepth(s.depth)) : 0;
      EXPECT_EQ(shownDepth(d.depthAt(s.x, s.y)), want) << c.name << ": the job at " << s.x << "," << s.y;
      EXPECT_EQ(shownDepth(pictureDepth(contoursOf(r), s.x, s.y)), want) << c.name << ": at " << s.x << "," << s.y;
    }
    EXPECT_EQ(r.facesdrawn, c.faces) << c.name;
  }
  matthick = 0.3;
}

// Lines that close no outline: each cuts its own groove and nothing else,
// no region and no phantom, and the window says so.
TEST(RenderJobs, LooseLinesTakeNoRegion) {
  TForm_3DRendering& r = freshWindow();
  const int32_t a = cm(4), b = cm(12), g = cm(1);
  DrawingCuts d;
  d.line(a + g, a, b - g, a);
  d.line(b, a + g, b, b - g);
  d.line(b - g, b, a + g, b);
  // Off the grid's corners and askew.
  d.line(a - cm(0.13), b - g, a + cm(0.07), a + g);
  // A line not cut and one kept out cut nothing.
  const double notcut[2] = {0.000001, -1000000.0};
  for (int k = 0; k < 2; ++k) {
    CadObject l = makeLine(cm(20), cm(6 + 4 * k), cm(28), cm(9 + 4 * k));
    l.depth = notcut[k];
    draw(l);
  }
  ScopedScriptedUi ui;
  render(r, mbRight);
  carvesExactly(r, d, "loose lines");
  EXPECT_EQ(r.facesdrawn, 4);
  ASSERT_EQ(ui->boxes().size(), 1u);
  EXPECT_NE(ui->boxes()[0].find("No closed outline was found"), std::string::npos) << ui->boxes()[0];
  // The same in French and Spanish.
  for (int lang : {1, 2}) {
    Form_Quorvik->languageselection = lang;
    render(r, mbRight);
    EXPECT_NE(ui->boxes().back(), ui->boxes()[0]) << lang;
  }
  Form_Quorvik->languageselection = 0;
}

// Seeded random drawings of closed outlines, some with an outline inside,
// drawn in any order and either way round, with holes and circles in and
// around them.
TEST(RenderJobs, RandomClosedOutlinesWithHolesAndCircles) {
  TForm_3DRendering& r = freshWindow();
  std::mt19937 rng(44);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (int job = 0; job < 30; ++job) {
    TForm_Quorvik& f = *Form_Quorvik;
    f.objnum = f.tracecnt = 0;
    matthick = job % 2 ? 1.0 : 0.3;
    DrawingCuts d;
    std::vector<std::array<double, 3>> placed;  // centre and reach, cm
    const int shapes = 1 + static_cast<int>(u(rng) * 3);
    for (int s = 0, tries = 0; s < shapes && tries < 50; ++tries) {
      const double rad = 2 + 3 * u(rng), cx = 2 + rad + u(rng) * (28 - 2 * rad), cy = 2 + rad + u(rng) * (20 - 2 * rad);
      bool apart = true;
      for (const auto& p : placed) apart = apart && std::hypot(p[0] - cx, p[1] - cy) > p[2] + rad + 1;
      if (!apart) continue;
      placed.push_back({cx, cy, rad});
      ++s;
      if (u(rng) < 0.3) {
        d.rounded(cx - rad, cy - rad * 0.7, cx + rad, cy + rad * 0.7, 0.3 + u(rng) * rad * 0.5);
      } else {
        const int n = 3 + static_cast<int>(u(rng) * 6);
        const double turn = u(rng) * 2 * M_PI;
        std::vector<std::pair<double, double>> p;
        for (int k = 0; k < n; ++k) p.emplace_back(cx + rad * std::cos(turn + k * 2 * M_PI / n), cy + rad * std::sin(turn + k * 2 * M_PI / n));
        d.polygon(p, static_cast<size_t>(u(rng) * n), u(rng) < 0.5);
      }
      if (u(rng) < 0.5) {
        // An outline inside: a hole in the region.
        const double inner = rad * 0.35;
        d.polygon({{cx - inner, cy - inner}, {cx + inner, cy - inner}, {cx + inner, cy + inner}, {cx - inner, cy + inner}},
                  static_cast<size_t>(u(rng) * 4), u(rng) < 0.5);
      }
    }
    for (int k = 0, n = static_cast<int>(u(rng) * 6); k < n; ++k) {
      const double x = 1 + u(rng) * 30, y = 1 + u(rng) * 20;
      if (u(rng) < 0.5) d.hole(x, y, 1.0 + u(rng), 0.1 + u(rng) * 1.4);
      else d.circle(x, y, 0.6 + u(rng) * 1.5);
    }
    // The objects in a shuffled order.
    std::shuffle(objects, objects + f.objnum, rng);
    render(r, mbRight);
    carvesExactly(r, d, "job " + std::to_string(job));
  }
  matthick = 0.3;
}
