// The rout rendering (left click) shows what the job cuts: every rout
// element carves what its tool sweeps, to its depth, on a blank that stands
// for the work area at any zoom and scroll.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/cadobject.h"
#include "app/form.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "costing/material_globals.h"
#include "geometry/convcl.h"
#include "preview3d/rendering3d_form.h"
#include "preview3d_fixture.h"
#include "support/fixtures.h"

namespace {

constexpr double PI = 3.14159265358979323846;

void rout(const CadObject& o) {
  TForm_Quorvik& f = *Form_Quorvik;
  objects[f.objnum++] = o;
  routs[f.tracecnt++] = o;
}

void leftClick(TForm_3DRendering& r) { r.Rendering3DOnMseDwnClkEvent(mbLeft, 0, 0, 0); }

// Points along the tool's path of a rout element, about every `step` units.
std::vector<std::pair<double, double>> pathOf(const CadObject& e, double step) {
  std::vector<std::pair<double, double>> pts;
  if (e.kind == KindPoint) {
    pts.emplace_back(e.x1, e.y1);
  } else if (e.kind == KindLine) {
    const double len = std::hypot(double(e.x2) - e.x1, double(e.y2) - e.y1);
    const int n = std::max(1, int(len / step));
    for (int k = 0; k <= n; ++k) pts.emplace_back(e.x1 + (double(e.x2) - e.x1) * k / n, e.y1 + (double(e.y2) - e.y1) * k / n);
  } else if (e.kind == KindArc) {
    const double a0 = e.beginangle / 3600.0 * PI / 180, a1 = e.endangle / 3600.0 * PI / 180;
    const int n = std::max(1, int(e.radius * std::fabs(a1 - a0) / step));
    for (int k = 0; k <= n; ++k) {
      const double a = a0 + (a1 - a0) * k / n;
      pts.emplace_back(e.x3 + e.radius * std::cos(a), e.y3 + e.radius * std::sin(a));
    }
  }
  return pts;
}

// Jobs a machinist routes: drilled holes, routed circles, pockets cleared
// by rings and zig-zag passes, profiles of lines, anywhere in the work area
// (its edges included).
// `place` gives a point of the work area.
template <class Place>
std::vector<CadObject> randomJob(std::mt19937& rng, int pieces, Place place) {
  std::uniform_int_distribution<int> kind(0, 3);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const double tools[] = {0.1, 0.3, 0.3175, 0.6, 1.0};
  const double depths[] = {0.3, 0.5, 0.3, 0.3, 0.5};
  std::vector<CadObject> job;
  for (int p = 0; p < pieces; ++p) {
    const double tool = tools[rng() % 5], depth = depths[rng() % 5];
    const auto [x, y] = place();
    switch (kind(rng)) {
      case 0:
        job.push_back(tooled(makePoint(x, y), tool, depth));
        break;
      case 1:
        job.push_back(tooled(makeArc(x, y, cm(0.2 + 2.5 * u(rng)), 0, 1296000), tool, depth));
        break;
      case 2: {  // a pocket: rings about its centre, then zig-zag passes
        const int32_t r = cm(1.0 + 2.0 * u(rng)), stepover = cm(tool * 0.8);
        for (int32_t rr = r; rr > 0; rr -= stepover) job.push_back(tooled(makeArc(x, y, rr, 0, 1296000), tool, depth));
        const int32_t w = cm(2 + 3 * u(rng)), h = cm(1 + 2 * u(rng));
        bool right = true;
        for (int32_t yy = y; yy <= y + h; yy += stepover, right = !right) {
          job.push_back(tooled(right ? makeLine(x, yy, x + w, yy) : makeLine(x + w, yy, x, yy), tool, depth));
          job.push_back(tooled(makeLine(right ? x + w : x, yy, right ? x + w : x, yy + stepover), tool, depth));
        }
        break;
      }
      default: {  // a profile: a closed outline of lines, around or through
        const int n = 3 + int(rng() % 4);
        const double R = 1.0 + 4.0 * u(rng);
        for (int k = 0; k < n; ++k) {
          const double a0 = 2 * PI * k / n, a1 = 2 * PI * (k + 1) / n;
          job.push_back(tooled(makeLine(x + cm(R * std::cos(a0)), y + cm(R * std::sin(a0)), x + cm(R * std::cos(a1)),
                                        y + cm(R * std::sin(a1))),
                               tool, depth));
        }
      }
    }
  }
  return job;
}

// Anywhere in the work area, on its edges one time in three.
std::pair<int32_t, int32_t> anywhere(std::mt19937& rng) {
  const int32_t W = cm(58.7), H = cm(38.4);
  std::uniform_int_distribution<int> edge(0, 5);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  auto coord = [&](int32_t span) {
    const int e = edge(rng);
    return e == 0 ? 0 : e == 1 ? span : int32_t(u(rng) * span);
  };
  const int32_t x = coord(W), y = coord(H);
  return {x, y};
}

int32_t stateAt(const TForm_3DRendering& r, double x, double y, int k = 0) {
  Obj3dCube c{};
  if (!r.cubegrid.get(int32_t(std::floor(x / 2000)), int32_t(std::floor(y / 2000)), k, c)) return -1;
  return c.state;
}

}  // namespace

// Every element of a routed job leaves the columns under its tool's path
// cut, however narrow the tool, wherever in the work area it lies.
TEST(RoutPass, EveryColumnUnderEveryToolPathIsCut) {
  TForm_3DRendering& r = freshWindow();
  std::mt19937 rng(33);
  for (int round = 0; round < 8; ++round) {
    Form_Quorvik->objnum = Form_Quorvik->tracecnt = 0;
    const std::vector<CadObject> job = randomJob(rng, 12, [&rng] { return anywhere(rng); });
    for (const CadObject& e : job) rout(e);
    leftClick(r);
    for (size_t i = 0; i < job.size(); ++i)
      for (const auto& [x, y] : pathOf(job[i], 700)) {
        const int32_t s = stateAt(r, x, y);
        if (s < 0) continue;  // beyond the grid
        EXPECT_NE(s, CELL_FULL) << "round " << round << " element " << i << " kind " << job[i].kind << " at " << x
                                << ", " << y;
      }
  }
}

namespace {

// The window pixel where the store point (x, y) at the surface is drawn.
void pixelOf(double x, double y, int& px, int& py) {
  const TForm_Quorvik& f = *Form_Quorvik;
  const double vx = (x * conv.machtopix - f.originx) * f.zoomfactor;
  const double vy = (y * conv.machtopix - f.originy) * f.zoomfactor;
  px = roundhalf((2 * vx - vy) / std::sqrt(6.0)) + 150 - f.scrollx;
  py = roundhalf(vy / std::sqrt(2.0)) + 100 - f.scrolly;
}

int countFaces(const TForm_3DRendering& r, TColor colour, bool island) {
  int n = 0;
  for (int32_t k = 1; k < r.scene.facecount; ++k) n += r.scene.facecolours[k] == colour && r.scene.faceisland[k] == island;
  return n;
}

// A point of the work area that the 942 x 638 picture shows in the view.
std::pair<int32_t, int32_t> inView(std::mt19937& rng) {
  const TForm_Quorvik& f = *Form_Quorvik;
  std::uniform_int_distribution<int> px(20, 920), py(20, 620);
  for (;;) {
    const double i = px(rng) - 150 + f.scrollx, j = py(rng) - 100 + f.scrolly;
    const double vy = j * std::sqrt(2.0), vx = (i * std::sqrt(6.0) + vy) / 2;
    const double x = (vx / f.zoomfactor + f.originx) / conv.machtopix, y = (vy / f.zoomfactor + f.originy) / conv.machtopix;
    if (x >= 0 && y >= 0 && x <= cm(58.7) && y <= cm(38.4)) return {int32_t(x), int32_t(y)};
  }
}

}  // namespace

// The blank is the work area: at zoom 2 the four holes of a plate all lie
// on it, and at zoom 1 a circle well inside the work area lies wholly on it.
TEST(RoutPass, TheBlankIsTheWorkArea) {
  TForm_3DRendering& r = freshWindow();
  TForm_Quorvik& f = *Form_Quorvik;
  const uint32_t face = ColorToRGB(clBtnFace);
  struct Case {
    double zoom;
    std::vector<std::pair<double, double>> cm;  // points of the cuts, cm
  } cases[] = {{2, {{2, 2}, {13, 2}, {2, 9}, {13, 9}}}, {1, {{21, 14}, {27, 14}, {24, 11}, {24, 17}}}};
  for (const Case& c : cases) {
    f.zoomfactor = c.zoom;
    f.objnum = f.tracecnt = 0;
    leftClick(r);
    const Raster3d blank = r.picture;
    if (c.zoom == 1) rout(tooled(makeArc(cm(24), cm(14), cm(3), 0, 1296000), 0.6, 0.2));
    else
      for (const auto& [x, y] : c.cm) rout(tooled(makePoint(cm(x), cm(y)), 0.6, 0.5));
    leftClick(r);
    for (const auto& [x, y] : c.cm) {
      int px, py;
      pixelOf(cm(x), cm(y), px, py);
      EXPECT_EQ(blank.pixel(px, py), face) << c.zoom << ": " << x << ", " << y << " cm lies off the blank";
      bool differs = false;
      for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) differs |= r.picture.pixel(px + dx, py + dy) != blank.pixel(px + dx, py + dy);
      EXPECT_TRUE(differs) << c.zoom << ": " << x << ", " << y << " cm";
    }
  }
}

// What each kind of routing leaves: a circular pocket's rings clear its
// disc, a profile is a groove around a part that stays, a cut through the
// blank shows the background, and holes narrower than a column all show.
TEST(RoutPass, PocketsAreClearedProfilesAreGroovesAndSmallHolesShow) {
  TForm_3DRendering& r = freshWindow();
  TForm_Quorvik& f = *Form_Quorvik;
  // A circular pocket 3 cm across, 2 mm deep, cleared by rings 2.5 mm apart.
  for (double rr = 1.35; rr > 0; rr -= 0.25) rout(tooled(makeArc(cm(10), cm(10), cm(rr), 0, 1296000), 0.3175, 0.2));
  // A square part 4 cm a side, profiled through the 3 mm blank.
  const double sq[5][2] = {{20, 5}, {24, 5}, {24, 9}, {20, 9}, {20, 5}};
  for (int k = 0; k < 4; ++k) rout(tooled(makeLine(cm(sq[k][0]), cm(sq[k][1]), cm(sq[k + 1][0]), cm(sq[k + 1][1])), 0.3175, 0.35));
  leftClick(r);
  const int32_t cx = cm(10), cy = cm(10), inner = cm(1.4);
  int cleared = 0;
  for (int ix = 0; ix < 100; ++ix)
    for (int iy = 0; iy < 100; ++iy) {
      bool within = true;
      for (int c = 0; c < 4; ++c) {
        const double x = (ix + (c & 1)) * 2000.0 - cx, y = (iy + (c >> 1)) * 2000.0 - cy;
        within &= x * x + y * y < double(inner) * inner;
      }
      if (!within) continue;
      ++cleared;
      const int32_t s = stateAt(r, ix * 2000 + 1000, iy * 2000 + 1000);
      EXPECT_TRUE(s == CELL_EMPTY || s == CELL_FLOOREMPTY) << ix << ", " << iy;
      EXPECT_EQ(stateAt(r, ix * 2000 + 1000, iy * 2000 + 1000, 2), CELL_FULL) << "2 mm: one level";
    }
  EXPECT_GT(cleared, 30);
  EXPECT_EQ(stateAt(r, cm(22), cm(7)), CELL_FULL);  // the part stays
  for (double t = 0; t <= 4; t += 0.25) {
    EXPECT_NE(stateAt(r, cm(20 + t), cm(5)), CELL_FULL) << t;
    EXPECT_NE(stateAt(r, cm(24), cm(5 + t)), CELL_FULL) << t;
  }
  // Pocket, groove around the part (through: red), the part itself.
  EXPECT_EQ(countFaces(r, cl3DLight, false), 1);
  EXPECT_EQ(countFaces(r, clRed, false), 1);
  EXPECT_EQ(countFaces(r, clBtnFace, true), 1);

  // 400 holes of a 3 mm drill, 1 mm deep, a face each.
  f.objnum = f.tracecnt = 0;
  for (int k = 0; k < 400; ++k) rout(tooled(makePoint(cm(1 + (k % 25) * 2.2), cm(1 + (k / 25) * 2.2)), 0.3, 0.1));
  leftClick(r);
  EXPECT_EQ(r.scene.facecount, 401);
  for (int k = 0; k < 400; ++k) EXPECT_NE(stateAt(r, cm(1 + (k % 25) * 2.2), cm(1 + (k / 25) * 2.2)), CELL_FULL) << k;
}

// The rout rendering at several zooms, origins and scrolls: every cut the
// picture can show lands on the blank, and the picture differs there from
// the uncut blank's.
TEST(RoutPass, EveryCutShowsOnTheBlankAtAnyZoomAndScroll) {
  TForm_3DRendering& r = freshWindow();
  TForm_Quorvik& f = *Form_Quorvik;
  std::mt19937 rng(34);
  struct View {
    double zoom, originx, originy;
    int32_t scrollx, scrolly;
  } views[] = {{1, 0, 0, 0, 0}, {2, 0, 0, 0, 0}, {2, 0, 0, 700, 300}, {4, 300, 200, 0, 0}, {0.5, 0, 0, 0, 0}};
  const uint32_t face = ColorToRGB(clBtnFace), shadow = ColorToRGB(clBtnShadow);
  for (int round = 0; round < 15; ++round) {
    const View& v = views[round % 5];
    f.zoomfactor = v.zoom, f.originx = v.originx, f.originy = v.originy, f.scrollx = v.scrollx, f.scrolly = v.scrolly;
    const std::vector<CadObject> job = randomJob(rng, 10, [&rng] { return inView(rng); });
    f.objnum = f.tracecnt = 0;
    leftClick(r);
    const Raster3d blank = r.picture;
    for (const CadObject& e : job) rout(e);
    leftClick(r);
    const Raster3d& cut = r.picture;
    int shown = 0;
    for (size_t i = 0; i < job.size(); ++i) {
      // A point of the tool's path within the work area.
      const auto path = pathOf(job[i], 2000);
      double x = -1, y = -1;
      for (size_t k = 0; k < path.size(); ++k) {
        const auto& p = path[(path.size() / 2 + k) % path.size()];
        if (p.first >= 0 && p.second >= 0 && p.first <= cm(58.7) && p.second <= cm(38.4)) {
          x = p.first, y = p.second;
          break;
        }
      }
      if (x < 0) continue;
      int px, py;
      pixelOf(x, y, px, py);
      if (px < 3 || py < 3 || px >= blank.width() - 3 || py >= blank.height() - 3) continue;
      ++shown;
      const uint32_t under = blank.pixel(px, py);
      EXPECT_TRUE(under == face || under == shadow)
          << "zoom " << v.zoom << " element " << i << " at " << x << ", " << y << " lies off the blank";
      // Within the tool's width of that point.
      const int reach = std::max(2, int(job[i].diameter * 0.5 * f.pixelspercm * v.zoom) + 1);
      bool differs = false;
      for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) differs |= cut.pixel(px + dx, py + dy) != blank.pixel(px + dx, py + dy);
      EXPECT_TRUE(differs) << "zoom " << v.zoom << " element " << i << " kind " << job[i].kind << " at " << x << ", "
                           << y << " does not show";
    }
    EXPECT_GT(shown, 0) << v.zoom;
  }
}

// However the elements of a job follow one another, every column the cut's
// boundary crosses ends with the crossings of the whole cut on its sides,
// as worked out afresh from the finished cut (the crossings a walk finds
// are kept only while the cut stays as it is).
TEST(RoutPass, BoundaryCrossingsAreThoseOfTheFinishedCut) {
  TForm_3DRendering& r = freshWindow();
  TForm_Quorvik& f = *Form_Quorvik;
  std::mt19937 rng(35);
  for (int round = 0; round < 6; ++round) {
    f.objnum = f.tracecnt = 0;
    const std::vector<CadObject> job = randomJob(rng, 14, [&rng] {
      std::uniform_real_distribution<double> u(0.0, 1.0);
      return std::pair<int32_t, int32_t>{cm(2 + 14 * u(rng)), cm(2 + 10 * u(rng))};
    });
    for (const CadObject& e : job) rout(e);
    r.Rendering3DOnMseDwnClkEvent(round % 2 ? mbRight : mbLeft, 0, 0, 0);
    int checked = 0;
    for (int32_t ix = 0; ix < 120; ++ix)
      for (int32_t iy = 0; iy < 90; ++iy) {
        const Obj3dCube* c = r.cubegrid.column(ix, iy);
        if (!c || (c->state != CELL_CUT && c->state != CELL_FLOOR) || c->cutcode < 1 || c->cutcode > 12) continue;
        const int32_t x = ix * 2000, y = iy * 2000;
        for (const int slot : {int(kCutCases[c->cutcode].entry), int(kCutCases[c->cutcode].exit)}) {
          const Cube3dPoint& p = c->nearpt[slot];
          int32_t fresh = 0, got = 0;
          switch (slot) {
            case 0: fresh = r.sweptCrossing(ix, iy, x, y, x + 2000, y), got = p.x; break;
            case 1: fresh = r.sweptCrossing(ix, iy, x + 2000, y, x + 2000, y + 2000), got = p.y; break;
            case 2: fresh = r.sweptCrossing(ix, iy, x, y + 2000, x + 2000, y + 2000), got = p.x; break;
            default: fresh = r.sweptCrossing(ix, iy, x, y, x, y + 2000), got = p.y; break;
          }
          EXPECT_EQ(got, fresh) << "round " << round << " column " << ix << "," << iy << " side " << slot;
          ++checked;
        }
      }
    EXPECT_GT(checked, 100) << round;
  }
}
