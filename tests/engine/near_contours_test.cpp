// Contours drawn a tenth of a millimetre from one another: the window
// offset gives every contour a ring of its own, and the fillet rounds an
// exact corner whatever lies near it. Each rectangle is four lines in the
// order other programs often write them: bottom, top, right, left.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/numbers.h"
#include "engine/point_resolution.h"
#include "engine_fixture.h"
#include "geometry/convcl.h"
#include "toolpath/pocket_form.h"

namespace nearcontours {

constexpr int32_t GAP = 57;  // 0.1 mm in machine units

struct Box {
  int32_t x0, y0, x1, y1;
};
using Segment = std::array<int32_t, 4>;

std::vector<CadObject> fourLines(Box r) {
  return {makeLine(r.x0, r.y0, r.x1, r.y0), makeLine(r.x0, r.y1, r.x1, r.y1), makeLine(r.x1, r.y0, r.x1, r.y1),
          makeLine(r.x0, r.y0, r.x0, r.y1)};
}

// A segment with its smaller end first, so that direction does not count.
Segment unordered(Segment s) {
  if (std::make_pair(s[2], s[3]) < std::make_pair(s[0], s[1])) std::swap(s[0], s[2]), std::swap(s[1], s[3]);
  return s;
}
// The ring a tool radius R inside a rectangle (outside for R below 0),
// with sharp corners.
std::vector<Segment> ringInside(Box r, int32_t R) {
  const int32_t x0 = r.x0 + R, y0 = r.y0 + R, x1 = r.x1 - R, y1 = r.y1 - R;
  return {{x0, y0, x1, y0}, {x0, y1, x1, y1}, {x1, y0, x1, y1}, {x0, y0, x0, y1}};
}
bool within(Box inner, Box outer) {
  return inner.x0 > outer.x0 && inner.y0 > outer.y0 && inner.x1 < outer.x1 && inner.y1 < outer.y1;
}

constexpr Box boxA{0, 0, 20000, 12000};

struct NearDrawing {
  const char* name;
  std::vector<Box> rects;  // A first
  // A line drawn with the rectangles (after them for the window offset,
  // before them for the fillet, where it then comes first in the search).
  std::vector<Segment> line;
  // Its offset lies a tool radius from it toward smaller x: the side the
  // point left by A's ring gives (inside A, by its left side's top end).
  // The exact corner to fillet, and which way the inside of it lies.
  int32_t cx, cy, sx, sy;
};

const NearDrawing drawings[] = {
    {"B diagonally off A's corner", {boxA, {20000 + GAP, -8000 - GAP, 34000, -GAP}}, {}, 20000 + GAP, -GAP, 1, -1},
    {"B beside A", {boxA, {20000 + GAP, 0, 34000, 12000}}, {}, 20000 + GAP, 0, 1, 1},
    {"a line ending short of A's corner",
     {boxA},
     {{20000, 12000 + GAP, 20000, 18000}},
     20000,
     12000,
     -1,
     -1},
    {"a rectangle inside A, a corner off A's", {boxA, {8000, GAP, 20000 - GAP, 8000}}, {}, 20000 - GAP, GAP, -1, 1},
};

// The fillet command with a radius of 2 mm, snapping off; the corner goes
// where the view shows (300, 300).
engine::MachinePoint armFillet(EngineFixture& x) {
  if (!Form_Pocket) Form_Pocket = new TForm_Pocket();
  Form_Pocket->PocketOp = 4;
  x.f.offsetauto = 1;
  x.f.filletradius = 0.2;
  x.f.snapon = 0;
  return engine::viewToMachine(engine::clickView(x.f, 300, 300));
}

// One click; then no message and one arc of 2 mm after `before`, its
// centre a radius from the corner toward (sx, sy).
void clickFillet(EngineFixture& x, engine::MachinePoint click, engine::MachinePoint at, int sx, int sy) {
  const int32_t before = x.f.objnum;
  const engine::ScreenPoint p = engine::machineToScreen(x.f, click);
  x.click(p.x, p.y);
  Form_Pocket->PocketOp = -1;
  EXPECT_TRUE(x.user->boxes().empty()) << (x.user->boxes().empty() ? "" : x.user->boxes()[0]);
  EXPECT_EQ(x.f.objnum, before + 1);
  if (x.f.objnum != before + 1) return;
  const CadObject& arc = objects[before];
  const int32_t r = roundhalf(0.2 * conv.cmtomach);
  EXPECT_EQ(arc.kind, KindArc);
  EXPECT_NEAR(arc.radius, r, 1);
  EXPECT_NEAR(arc.x3, at.x + sx * r, 2);
  EXPECT_NEAR(arc.y3, at.y + sy * r, 2);
}

}  // namespace nearcontours

using namespace nearcontours;

TEST(NearContours, WindowOffsetGivesEveryContourARingOfItsOwn) {
  // A click inside A near its bottom side, a window round everything: every
  // rectangle beside A gets the ring a tool radius inside it, one inside A
  // the ring outside it, the line an offset of its own; no piece runs from
  // one contour into another. Neither the tool
  // nor the parabola step (which the closing tolerance follows) changes it.
  const struct {
    int32_t tool, parabolastep;
  } settings[] = {{1800, 100}, {2834, 2000}};
  for (const auto& set : settings)
    for (const NearDrawing& d : drawings) {
      SCOPED_TRACE(std::string(d.name) + ", tool " + std::to_string(set.tool));
      freshMainForm();
      TForm_Quorvik& f = *Form_Quorvik;
      for (const Box& r : d.rects)
        for (const CadObject& o : fourLines(r)) {
          ASSERT_TRUE(appendObject(o, true));
        }
      for (const Segment& s : d.line) {
        ASSERT_TRUE(appendObject(makeLine(s[0], s[1], s[2], s[3]), true));
      }
      const int32_t sources = f.objnum;
      for (int32_t i = 0; i < sources; ++i) selectedobj[i] = 1;
      f.drilldiameter = set.tool / conv.cmtomach;
      f.parabolaexportdeltax = set.parabolastep;
      f.duplicate = 1;
      f.offsetobj = 0;
      f.offsetautowindowfunc(10000, 300, sources, 1);

      const int32_t R = set.tool / 2;
      std::vector<Segment> want;
      for (const Box& r : d.rects)
        for (const Segment& s : ringInside(r, within(r, boxA) ? -R : R)) want.push_back(unordered(s));
      for (const Segment& s : d.line) want.push_back(unordered({s[0] - R, s[1], s[2] - R, s[3]}));
      std::vector<Segment> got;
      for (int32_t i = sources; i < f.objnum; ++i) {
        EXPECT_EQ(objects[i].kind, KindLine) << i;
        got.push_back(unordered({objects[i].x1, objects[i].y1, objects[i].x2, objects[i].y2}));
      }
      std::sort(want.begin(), want.end());
      std::sort(got.begin(), got.end());
      EXPECT_EQ(got, want);
    }
}

TEST(NearContours, WindowOffsetGoesOnOverEndsARoundingApart) {
  // A's top misses the right side's end by (1, -2) units, its left side
  // the bottom's start by (-3, 2): the chain still goes round, and the ring
  // closes a tool radius inside.
  freshMainForm();
  TForm_Quorvik& f = *Form_Quorvik;
  for (const CadObject& o : {makeLine(0, 0, 20000, 0), makeLine(0, 12000, 20001, 11998), makeLine(20000, 0, 20000, 12000),
                             makeLine(-3, 2, 0, 12000)})
    ASSERT_TRUE(appendObject(o, true));
  for (int32_t i = 0; i < 4; ++i) selectedobj[i] = 1;
  f.drilldiameter = 1800 / conv.cmtomach;
  f.duplicate = 1;
  f.offsetobj = 0;
  f.offsetautowindowfunc(10000, 300, 4, 1);
  ASSERT_EQ(f.objnum, 8);
  // Each side of the ring is matched by one piece, within the rounding.
  const auto miss = [](const CadObject& o, const Segment& s) {
    const auto d = [](int32_t a, int32_t b, int32_t c, int32_t e) { return std::max(std::abs(a - c), std::abs(b - e)); };
    return std::min(std::max(d(o.x1, o.y1, s[0], s[1]), d(o.x2, o.y2, s[2], s[3])),
                    std::max(d(o.x1, o.y1, s[2], s[3]), d(o.x2, o.y2, s[0], s[1])));
  };
  for (const Segment& side : ringInside(boxA, 900)) {
    int best = 1 << 30;
    for (int32_t i = 4; i < 8; ++i) best = std::min(best, miss(objects[i], side));
    EXPECT_LE(best, 3) << side[0] << " " << side[1] << " " << side[2] << " " << side[3];
  }
  EXPECT_EQ(f.offsetchainopen, 0);
}

TEST(NearContours, AFilletAtAnExactCornerIsMadeWhateverLiesNear) {
  // Radius 2 mm, a click just inside the corner beside the side it is
  // nearest to.
  for (const NearDrawing& d : drawings) {
    SCOPED_TRACE(d.name);
    EngineFixture x;
    const engine::MachinePoint at = armFillet(x);
    const int32_t ox = at.x - d.cx, oy = at.y - d.cy;
    for (const Segment& s : d.line) x.add(makeLine(ox + s[0], oy + s[1], ox + s[2], oy + s[3]));
    for (const Box& r : d.rects)
      for (const CadObject& o : fourLines({ox + r.x0, oy + r.y0, ox + r.x1, oy + r.y1})) x.add(o);
    clickFillet(x, {at.x + d.sx * roundhalf(0.08 * conv.cmtomach), at.y + d.sy * roundhalf(0.03 * conv.cmtomach)}, at,
                d.sx, d.sy);
  }
}

TEST(NearContours, AFilletWhereTwoSquaresTouchRoundsTheClickedSquaresCorner) {
  // Squares A (down and left of the shared corner) and B (up and right),
  // drawn one after the other either way round and crosswise; a click just
  // inside either square's corner, nearer the one side or the other.
  const int32_t S = 12000;
  const std::vector<CadObject> a = fourLines({-S, -S, 0, 0}), b = fourLines({0, 0, S, S});
  const std::vector<std::vector<CadObject>> orders = {
      {a[0], a[1], a[2], a[3], b[0], b[1], b[2], b[3]},
      {b[0], b[1], b[2], b[3], a[0], a[1], a[2], a[3]},
      {b[3], a[2], b[0], a[1], a[3], b[2], a[0], b[1]},
  };
  for (size_t order = 0; order < orders.size(); ++order)
    for (const int side : {-1, 1})
      for (const bool nearerx : {true, false}) {
        SCOPED_TRACE("order " + std::to_string(order) + (side < 0 ? ", in A" : ", in B") +
                     (nearerx ? ", nearer the side along x" : ", nearer the side along y"));
        EngineFixture x;
        const engine::MachinePoint at = armFillet(x);
        for (CadObject o : orders[order]) {
          o.x1 += at.x, o.x2 += at.x, o.y1 += at.y, o.y2 += at.y;
          x.add(o);
        }
        const double along = 0.08 * conv.cmtomach, off = 0.03 * conv.cmtomach;
        clickFillet(x,
                    {at.x + side * roundhalf(nearerx ? along : off), at.y + side * roundhalf(nearerx ? off : along)},
                    at, side, side);
      }
}
