// The clicks of the automatic contour offset and of the pockets: offset by
// click and by window, circular and contour pockets, zig-zag window.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "../toolpath/drawn_piece.h"
#include "../toolpath/toolpath_fixture.h"
#include "app/globals.h"
#include "engine/click.h"
#include "engine/point_resolution.h"
#include "engine_fixture.h"
#include "geometry/convcl.h"
#include "toolpath/pocket_form.h"

namespace {

struct OffsetClicks : EngineFixture {
  explicit OffsetClicks(int32_t op, bool window = false) {
    if (!Form_Pocket) Form_Pocket = new TForm_Pocket();
    for (uint8_t* a : {selectedobj, offsetdoneobj}) std::fill_n(a, MAXOBJECTS, 0);
    f.winchk = window ? 1 : 0;
    f.AutoContOffsetClick();
    Form_Pocket->PocketOp = op;
    Form_Pocket->circpockrngval = Form_Pocket->contpockrngval = -1.0;
    if (op == 2) f.drawline = 0, f.copyseg = 0, f.copysegsel = 1;
  }
  ~OffsetClicks() { Form_Pocket->PocketOp = -1; }
  std::vector<std::string> messages() {
    std::vector<std::string> out;
    for (const std::string& e : user->events)
      if (e.rfind("message|", 0) == 0) out.push_back(e.substr(8));
    return out;
  }
  // A click at a drawing point, moved by (dx, dy) pixels.
  void clickAt(int32_t x, int32_t y, int dx = 0, int dy = 0) {
    const engine::ScreenPoint s = engine::machineToScreen(f, {x, y});
    click(s.x + dx, s.y + dy);
  }
  // A click `px` pixels from a drawing point along the drawing direction
  // (ux, uy).
  void clickOff(int32_t x, int32_t y, int ux, int uy, int px) {
    const engine::ScreenPoint a = engine::machineToScreen(f, {x, y}),
                              b = engine::machineToScreen(f, {x + ux * 1000, y + uy * 1000});
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    click(a.x + sign(b.x - a.x) * px, a.y + sign(b.y - a.y) * px);
  }
  void rectangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    add(makeLine(x0, y0, x1, y0));
    add(makeLine(x1, y0, x1, y1));
    add(makeLine(x1, y1, x0, y1));
    add(makeLine(x0, y1, x0, y0));
  }
  // Clicks near the middle of each side of the rectangle, `px` pixels to
  // the outside (negative: inside).
  void clickSides(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int px) {
    const int32_t mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    clickOff(mx, y0, 0, -1, px);
    clickOff(x1, my, 1, 0, px);
    clickOff(mx, y1, 0, 1, px);
    clickOff(x0, my, -1, 0, px);
  }
};

// The corners of the lines from `first` on, as a sorted list of points.
std::vector<std::pair<int32_t, int32_t>> corners(int32_t first, int32_t last) {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (int32_t i = first; i <= last; ++i) out.push_back({objects[i].x1, objects[i].y1});
  std::sort(out.begin(), out.end());
  return out;
}
using Corners = std::vector<std::pair<int32_t, int32_t>>;
const Corners OUTSIDE{{-900, -900}, {-900, 6900}, {10900, -900}, {10900, 6900}};
const Corners INSIDE{{900, 900}, {900, 5100}, {9100, 900}, {9100, 5100}};

// Every rout element of [from, to) starts where the one before it ends
// (within the travel tolerance).
void expectTravelOrder(int32_t from, int32_t to) {
  for (int32_t k = from + 1; k < to; ++k) {
    EXPECT_LT(std::abs(routs[k].x1 - routs[k - 1].x2), 100) << k;
    EXPECT_LT(std::abs(routs[k].y1 - routs[k - 1].y2), 100) << k;
  }
}

// How near the cut passes come to the drawing's first `drawn` objects, at
// points 10 units apart.
double passesNearest(int32_t drawn) {
  std::vector<drawnpiece::Piece> pieces;
  for (int32_t i = 0; i < drawn; ++i) pieces.push_back(drawnpiece::pieceOf(objects[i]));
  double nearest = 1e300;
  for (int32_t k = 0; k < Form_Quorvik->tracecnt; ++k) {
    std::vector<std::pair<double, double>> pts{{double(routs[k].x1), double(routs[k].y1)}};
    drawnpiece::along(drawnpiece::pieceOf(routs[k]), 10.0, pts);
    for (const auto& [px, py] : pts)
      for (const drawnpiece::Piece& p : pieces) nearest = std::min(nearest, drawnpiece::distanceTo(p, px, py));
  }
  return nearest;
}

// The contour pocket with the 1/8" tool (900 units of radius) or `tool`
// (cm), the view at the origin a pixel of about a unit, clicked at (mx,
// my) (MachineUnit) with `nearest` picked.
void contourPocketAt(OffsetClicks& x, int32_t mx, int32_t my, int32_t nearest, double tool = 0.3175) {
  x.f.drilldiameter = tool;
  x.f.duplicate = 1;
  x.f.scrollx = x.f.scrolly = 0, x.f.originx = x.f.originy = 0;
  x.f.zoomfactor = conv.pixtomach;
  const engine::ScreenPoint at = engine::machineToScreen(x.f, {mx, my});
  ClickContext c;
  c.x = at.x, c.y = at.y;
  x.f.nearestobj = nearest;
  x.f.clickContourPocket(c);
}

// Either passes were made with no box (`made`), or nothing was made past
// the `before` objects drawn and one box says why: that box, else empty.
std::string madeOrOneBox(OffsetClicks& x, int32_t before, bool made) {
  const std::vector<std::string> boxes = x.user->boxes();
  if (made) {
    EXPECT_GT(x.f.tracecnt, 0);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    return {};
  }
  EXPECT_EQ(x.f.objnum, before);
  EXPECT_EQ(x.f.tracecnt, 0);
  EXPECT_EQ(boxes.size(), 1u);
  return boxes.empty() ? std::string{} : boxes[0];
}

}  // namespace

TEST(OffsetClickBlocks, RectangleOffsetBySideClicks) {
  const struct {
    int px;  // pixels outside the sides (negative: inside)
    uint8_t duplicate;
    int32_t objects;
    const Corners* expected;
  } rows[] = {{3, 1, 8, &OUTSIDE}, {-3, 1, 8, &INSIDE}, {3, 0, 4, &OUTSIDE}, {-3, 0, 4, &INSIDE}};
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.px) + (r.duplicate ? " duplicate" : ""));
    OffsetClicks x(-1);
    x.f.duplicate = r.duplicate;
    x.rectangle(0, 0, 10000, 6000);
    const int undo = x.f.undoslot;
    x.clickSides(0, 0, 10000, 6000, r.px);
    ASSERT_EQ(x.f.objnum, r.objects);
    EXPECT_EQ(corners(r.objects - 4, r.objects - 1), *r.expected);
    EXPECT_EQ(x.f.undoslot, undo + 4);  // one undo step per click
    EXPECT_EQ(x.tip(), MessageTable[507]);
    EXPECT_EQ(x.f.offsetauto, 1);  // the mode stays armed
  }
}

TEST(OffsetClickBlocks, ClickedParabolaLeavesOnlyItsOffsets) {
  for (uint8_t duplicate : {0, 1}) {
    OffsetClicks x(-1);
    x.f.duplicate = duplicate;
    x.f.parabolaexportdeltax = 1000;
    CadObject p = emptyobject;  // y = x^2 / 20000 from (0, 0) to (10000, 5000)
    p.kind = KindSpline, p.x1 = 0, p.y1 = 0, p.x2 = 10000, p.y2 = 5000, p.coefa = 1.0 / 20000;
    p.diameter = 0.3175, p.depth = 0.2;
    x.add(p);
    x.clickOff(5000, 1250, 0, 1, 4);
    // Ten steps: ten offsets, and the parabola only with Duplicate on.
    EXPECT_EQ(x.f.objnum, 10 + duplicate);
    EXPECT_EQ(objects[0].kind, duplicate ? KindSpline : KindLine);
    for (int32_t i = duplicate; i < x.f.objnum; ++i) EXPECT_EQ(selectedobj[i], 0);
    // The offsets lie on the clicked side (above the curve) and join.
    for (int32_t i = duplicate + 1; i < x.f.objnum; ++i) {
      EXPECT_EQ(objects[i].x1, objects[i - 1].x2) << i;
      EXPECT_EQ(objects[i].y1, objects[i - 1].y2) << i;
    }
    EXPECT_LT(objects[duplicate].x1, 0);
    EXPECT_GT(objects[duplicate].y1, 0);
  }
}

TEST(OffsetClickBlocks, ContourGoesOnThroughAClickedParabola) {
  // Line, parabola, line: the parabola's temporary lines come and go between
  // the two line clicks, and the contour still joins at both ends.
  OffsetClicks x(-1);
  x.f.duplicate = 1;
  x.f.parabolaexportdeltax = 1000;
  CadObject p = emptyobject;  // y = (x - 10000)^2 / 20000, from (10000, 0) to (20000, 5000)
  p.kind = KindSpline, p.x1 = 10000, p.y1 = 0, p.x2 = 20000, p.y2 = 5000;
  p.coefa = 5e-5, p.coefb = -1.0, p.coefc = 5000;
  p.diameter = 0.3175, p.depth = 0.2;
  x.add(makeLine(0, 0, 10000, 0));
  x.add(p);
  x.add(makeLine(20000, 5000, 20000, 15000));
  x.clickOff(5000, 0, 0, -1, 3);
  x.clickOff(15000, 1250, 1, -1, 3);
  x.clickOff(20000, 10000, 1, 0, 3);
  ASSERT_EQ(x.f.objnum, 3 + 1 + 10 + 1);
  EXPECT_EQ(x.f.offsetfirstobj, 3);
  EXPECT_EQ(objects[3].y1, -900);
  for (int32_t i = 4; i < x.f.objnum; ++i) {
    EXPECT_EQ(objects[i].x1, objects[i - 1].x2) << i;
    EXPECT_EQ(objects[i].y1, objects[i - 1].y2) << i;
  }
  EXPECT_EQ(objects[14].x1, 20900);
}

TEST(OffsetClickBlocks, FocusClickThenWindow) {
  for (uint8_t duplicate : {0, 1}) {
    SCOPED_TRACE(duplicate ? "duplicate" : "replace");
    OffsetClicks x(-1, true);
    x.f.duplicate = duplicate;
    x.rectangle(0, 0, 10000, 6000);
    x.add(makePoint(5000, 3000));  // never offset
    x.clickOff(5000, 0, 0, -1, 3);  // outside the bottom side
    EXPECT_EQ(x.tip(), MessageTable[505]);
    EXPECT_EQ(x.f.copysegsel, 1);
    EXPECT_EQ(x.f.offsetobj, 0);
    EXPECT_GE(x.f.marking1x, 0);
    EXPECT_EQ(x.f.marking2x, -1);
    x.clickAt(-3000, -3000);
    EXPECT_EQ(x.f.winoriset, 1);
    x.clickAt(13000, 9000);
    ASSERT_EQ(x.f.objnum, duplicate ? 9 : 5);
    EXPECT_EQ(objects[duplicate ? 4 : 0].kind, KindPoint);
    EXPECT_EQ(corners(x.f.objnum - 4, x.f.objnum - 1), OUTSIDE);
    EXPECT_EQ(x.tip(), MessageTable[508]);
    // Ready for the next focus click.
    EXPECT_EQ(x.f.copyseg, 1);
    EXPECT_EQ(x.f.drawline, 1);
    EXPECT_EQ(x.f.winoriset, 0);
  }
}

TEST(OffsetClickBlocks, WindowLeavesContoursNarrowerThanTheToolWithoutARingAndSaysSo) {
  // A plate clicked outside, with a square hole the tool fits in and two
  // round holes it does not (a circle of two half arcs and a whole one):
  // the small holes get no ring, whose pieces would lie in the plate, and
  // one box counts them.
  OffsetClicks x(-1, true);
  x.f.duplicate = 1;
  x.rectangle(0, 0, 10000, 6000);
  x.rectangle(1000, 1000, 4000, 4000);
  x.add(makeArc(6000, 3000, 600, 3600 * 90, 3600 * 270));
  x.add(makeArc(6000, 3000, 600, -3600 * 90, 3600 * 90));
  x.add(makeArc(8000, 3000, 800, 0, 3600 * 360));
  const int32_t sources = x.f.objnum;
  x.clickOff(5000, 0, 0, -1, 3);
  x.clickAt(-3000, -3000);
  x.clickAt(13000, 9000);
  ASSERT_EQ(x.f.objnum, sources + 8);
  EXPECT_EQ(corners(sources, sources + 3), OUTSIDE);
  EXPECT_EQ(corners(sources + 4, sources + 7), (Corners{{1900, 1900}, {1900, 3100}, {3100, 1900}, {3100, 3100}}));
  const std::vector<std::string> boxes = x.user->boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "box|" + MessageTable[554] +
                          "|The tool is wider than 2 of the closed contours in the window: they were left without "
                          "an offset.\nChoose a smaller tool to cut them.|OK");
}

TEST(OffsetClickBlocks, WindowClosesAnOutlineOpenByLessThanTheToolsRadiusAndNamesEachGapInTheUsersFrame) {
  // A plate with a round hole, its right side stopping short of the top
  // corner by 34 units (0.06 mm), or of both its corners by 34 and 40,
  // clicked below: the hole's ring lies in the hole, the plate's outside
  // it, and the box names each gap where the status line would show it, in
  // the language chosen. Stopping 1000 units short of the top corner (more
  // than the tool's radius), the outline is left open there, and the box
  // says so too.
  const struct {
    const char* what;
    uint8_t axes;
    int32_t origin;
    int language;
    int32_t bottomgap, topgap;
    std::string text;
  } rows[] = {
      {"one gap, left-handed, origin top left", 1, 0, 0, 0, 34,
       "An outline in the window is open by 0.0060 cm at X 7.056 cm, Y 4.230 cm: by more than the drawing "
       "tolerance and less than the tool's radius, so it was offset as if it were closed there.\nClose the gap in "
       "the drawing, or check the offset before routing it."},
      {"one gap, shipped axes", 0, 1, 0, 0, 34,
       "An outline in the window is open by 0.0060 cm at X 7.056 cm, Y 25.770 cm: by more than the drawing "
       "tolerance and less than the tool's radius, so it was offset as if it were closed there.\nClose the gap in "
       "the drawing, or check the offset before routing it."},
      {"two gaps, in French", 1, 0, 1, 34, 40,
       "Des contours de la fenêtre sont ouverts en 2 endroits de plus que la tolérance du dessin et de moins que le "
       "rayon de l'outil :\n0.0060 cm en X 7.056 cm, Y 0.003 cm\n0.0071 cm en X 7.056 cm, Y 4.230 cm\nIls ont été "
       "décalés comme s'ils y étaient fermés.\nFermez les ouvertures dans le dessin, ou vérifiez les décalages avant "
       "de les router."},
      {"a gap closed, and one wider than the tool's radius left open", 0, 1, 0, 34, 1000,
       "An outline in the window is open by 0.0060 cm at X 7.056 cm, Y 29.997 cm: by more than the drawing "
       "tolerance and less than the tool's radius, so it was offset as if it were closed there.\nClose the gap in "
       "the drawing, or check the offset before routing it.\n\nAn outline in the window is open by 0.1764 cm at "
       "X 7.056 cm, Y 25.855 cm: by more than the tool's radius and less than its width, so it was offset as open "
       "there, and what lies inside it was taken as a part of its own.\nClose the gap in the drawing, or check the "
       "offset before routing it."},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    OffsetClicks x(-1, true);
    x.f.duplicate = 1;
    x.f.coordinatesystem = r.axes, x.f.workspaceorigin = r.origin, x.f.workareaheight = 30;
    x.f.languageselection = r.language;
    x.add(makeLine(0, 0, 40000, 0));
    x.add(makeLine(40000, r.bottomgap, 40000, 24000 - r.topgap));
    x.add(makeLine(40000, 24000, 0, 24000));
    x.add(makeLine(0, 24000, 0, 0));
    x.add(makeArc(20000, 12000, 5000, 3600 * 90, 3600 * 270));
    x.add(makeArc(20000, 12000, 5000, -3600 * 90, 3600 * 90));
    const int32_t sources = x.f.objnum;
    x.clickOff(20000, 0, 0, -1, 3);
    x.clickAt(-3000, -3000);
    x.clickAt(43000, 27000);
    ASSERT_GT(x.f.objnum, sources + 4);
    for (int32_t k = sources; k < x.f.objnum && r.topgap < 900; ++k) {
      const CadObject& o = objects[k];
      const double a = (o.beginangle + o.endangle) / 7200.0 * 3.14159265358979 / 180;
      const double mx = o.kind == KindArc ? o.x3 + o.radius * std::cos(a)
                                          : (o.x1 + o.x2) / 2.0;
      const double my = o.kind == KindArc ? o.y3 + o.radius * std::sin(a)
                                          : (o.y1 + o.y2) / 2.0;
      const bool inhole = std::fabs(std::hypot(mx - 20000, my - 12000) - 4100) < 2;
      const bool outside = mx < -899 || mx > 40899 || my < -899 || my > 24899;
      EXPECT_TRUE(inhole || outside) << "ring piece " << k - sources << " at (" << mx << ", " << my << ")";
    }
    const std::vector<std::string> boxes = x.user->boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "box|" + MessageTable[554] + "|" + r.text + "|OK");
  }
}

TEST(OffsetClickBlocks, WindowTakesAChordTooShortToOffsetWhereItsEndsMiss) {
  // A plate whose bottom side is drawn in pieces too short to be offset on
  // their own where it meets its neighbours (up to a tenth of the smaller of
  // a quarter of the tool and the parabola step: 10 units at the shipped
  // step of 100, 45 at a step of 567): the side closes, and the ring lies a
  // tool radius inside with no box. A chord 9 units long whose ends miss
  // its neighbours' by 8 and 15 units is part of the joints: left out, it
  // would leave a gap of 31 units, wider than the drawing tolerance (about
  // 28). So are runs of two and three chords meeting end to end and their
  // neighbours exactly, and a line 40 units long: left out together, or
  // that one alone, they would leave a gap of 29 to 40 units.
  const struct {
    const char* what;
    int32_t step;                                // the parabola step
    std::vector<std::array<int32_t, 4>> bottom;  // the bottom side's lines, from (0, 0) to (10000, 0)
  } rows[] = {
      {"a chord whose ends miss", 100, {{0, 0, 4985, 0}, {4993, 3, 5001, -2}, {5016, 0, 10000, 0}}},
      {"two chords in a row", 567, {{0, 0, 4970, 0}, {4970, 0, 4985, 3}, {4985, 3, 5000, 0}, {5000, 0, 10000, 0}}},
      {"three chords in a row",
       100,
       {{0, 0, 4971, 0}, {4971, 0, 4981, 0}, {4981, 0, 4990, 0}, {4990, 0, 5000, 0}, {5000, 0, 10000, 0}}},
      {"a line longer than the tolerance", 567, {{0, 0, 4980, 0}, {4980, 0, 5020, 0}, {5020, 0, 10000, 0}}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    OffsetClicks x(-1, true);
    x.f.duplicate = 1;
    x.f.parabolaexportdeltax = r.step;
    for (const auto& [ax, ay, bx, by] : r.bottom) x.add(makeLine(ax, ay, bx, by));
    x.add(makeLine(10000, 0, 10000, 6000));
    x.add(makeLine(10000, 6000, 0, 6000));
    x.add(makeLine(0, 6000, 0, 0));
    const int32_t sources = x.f.objnum;
    x.clickOff(5000, 6000, 0, 1, -3);
    x.clickAt(-3000, -3000);
    x.clickAt(13000, 9000);
    EXPECT_TRUE(x.user->boxes().empty()) << (x.user->boxes().empty() ? "" : x.user->boxes()[0]);
    ASSERT_GT(x.f.objnum, sources);
    for (int32_t k = sources; k < x.f.objnum; ++k) {
      const CadObject& o = objects[k];
      const auto onRing = [](int32_t px, int32_t py) {
        const bool alongx = px >= 898 && px <= 9102, alongy = py >= 898 && py <= 5102;
        return (alongx && (std::abs(py - 900) <= 2 || std::abs(py - 5100) <= 2)) ||
               (alongy && (std::abs(px - 900) <= 2 || std::abs(px - 9100) <= 2));
      };
      EXPECT_EQ(o.kind, KindLine) << k - sources;
      EXPECT_TRUE(onRing(o.x1, o.y1) && onRing(o.x2, o.y2))
          << "ring piece " << k - sources << " (" << o.x1 << ", " << o.y1 << ")-(" << o.x2 << ", " << o.y2 << ")";
    }
  }
}

TEST(OffsetClickBlocks, CircularPocketRings) {
  const double d = 0.3175;
  const struct {
    double W;
    int px;  // pixels from the circle: inside (negative) or outside
    uint8_t duplicate;
    int32_t rings;
  } rows[] = {
      {d, -3, 1, 1},  {2 * d, -3, 1, 3}, {2 * d, 3, 1, 3},
      {1.25 * d, -3, 1, 2},  // the last ring with half the tool: 450 beyond the first
      {0.5 * d, -3, 1, 1},   // smaller than the tool: one ring, offset by half the size
      {2 * d, -3, 0, 3},  // the clicked circle stays and every ring is routed
      {-1, -3, 0, 5},     // 5000, 4100 ... down to the first ring below the tool radius
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.W) + " " + std::to_string(r.px));
    OffsetClicks x(0);
    x.f.drilldiameter = d;
    x.f.duplicate = r.duplicate;
    x.f.depthofcut = 0.3;
    Form_Pocket->circpockrngval = r.W;
    x.add(makeArc(20000, 20000, 5000, 0, 1296000));
    x.clickOff(25000, 20000, 1, 0, r.px);
    ASSERT_EQ(x.f.objnum, 1 + r.rings);
    EXPECT_EQ(x.f.tracecnt, r.rings);
    EXPECT_EQ(objects[0].kind, KindArc);
    EXPECT_EQ(objects[0].radius, 5000);
    const int32_t step = r.px < 0 ? -900 : 900;
    for (int32_t k = 1; k <= r.rings; ++k) {
      EXPECT_EQ(objects[k].depth, 0.3);
      EXPECT_EQ(routedobj[k], 1);
      int32_t expected = 5000 + k * step;
      if (r.W == 1.25 * d && k == 2) expected = 5000 + step + step / 2;
      if (r.W == 0.5 * d) expected = 5000 + step / 2;
      EXPECT_EQ(objects[k].radius, expected) << k;
    }
    EXPECT_DOUBLE_EQ(x.f.drilldiameter, d);
    EXPECT_TRUE(linksConsistent());
  }
}

TEST(OffsetClickBlocks, CircularPocketDirectionFollowsTheClick) {
  // Below the start of a full circle: every element runs against it.
  for (bool below : {true, false}) {
    OffsetClicks x(0);
    Form_Pocket->circpockrngval = 2 * x.f.drilldiameter;
    x.add(makeArc(20000, 20000, 5000, 0, 1296000));
    x.clickOff(25000, below ? 18500 : 21500, -1, 0, 3);
    ASSERT_EQ(x.f.tracecnt, 3);
    for (int32_t k = 0; k < 3; ++k) {
      EXPECT_EQ(routs[k].beginangle, below ? 1296000 : 0);
      EXPECT_EQ(routs[k].endangle, below ? 0 : 1296000);
    }
  }
}

TEST(OffsetClickBlocks, KeepOutRefusalsChangeNothing) {
  const struct {
    int32_t op;
    bool flag;  // Keep Out on (else the clicked object is kept out)
    const char* starts;
  } rows[] = {
      {0, true, "Before executing the circular pocket,"},
      {0, false, "You have selected a 'Keep Out of Routing' object.\nTo create the circular pocket"},
      {1, true, "Before executing the contour pocket,"},
      {1, false, "You have selected a 'Keep Out of Routing' object.\nTo create the contour pocket"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.starts);
    OffsetClicks x(r.op);
    CadObject circle = makeArc(20000, 20000, 5000, 0, 1296000);
    if (!r.flag) circle.depth = KEEPOUTDEPTH;
    x.add(circle);
    x.f.keepout = r.flag;
    const int undo = x.f.undoslot;
    x.clickAt(25000, 20000, 2, 0);
    EXPECT_EQ(x.f.objnum, 1);
    EXPECT_EQ(x.f.tracecnt, 0);
    EXPECT_EQ(x.f.undoslot, undo);
    EXPECT_EQ(x.user->beeps(), 3);
    ASSERT_EQ(x.messages().size(), 1u);
    EXPECT_EQ(x.messages()[0].rfind(r.starts, 0), 0u);
  }
}

TEST(OffsetClickBlocks, ContourPocketPasses) {
  const double d = 0.3175;
  const struct {
    int px;
    double W;
    int32_t passes;
    int32_t clickx, firstx;  // the click on the bottom side, and where the first element starts
  } rows[] = {
      {-3, -1, 3, 3000, 900},  // 8200 x 4200, 6400 x 2400, 4600 x 600: then narrower than 1.25 r
      {-3, d, 1, 3000, 900},   // a pocket size of one tool
      {-3, 1.5 * d, 2, 3000, 900},
      {3, -1, 2, 3000, -900},  // outside: the third pass would be larger than the second
      {-3, d, 1, 8000, 9100},  // nearer the second end: the passes start there
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.px) + " " + std::to_string(r.W));
    OffsetClicks x(1);
    x.f.drilldiameter = d;
    Form_Pocket->contpockrngval = r.W;
    x.rectangle(0, 0, 10000, 6000);
    x.clickOff(r.clickx, 0, 0, -1, r.px);
    EXPECT_EQ(routs[0].x1, r.firstx);
    ASSERT_EQ(x.f.objnum, 4 + 4 * r.passes);
    for (int32_t k = 0; k < r.passes; ++k) {
      const int32_t in = (k + 1) * 900 * (r.px < 0 ? 1 : -1);
      const Corners expected{{in, in}, {in, 6000 - in}, {10000 - in, in}, {10000 - in, 6000 - in}};
      EXPECT_EQ(corners(4 + 4 * k, 7 + 4 * k), expected) << k;
      expectTravelOrder(4 * k, 4 * k + 4);
    }
    EXPECT_TRUE(linksConsistent());
    EXPECT_EQ(x.f.keepout, 0);
    EXPECT_EQ(x.f.routprof, 0);
    EXPECT_EQ(x.f.offsetchainopen, 0);
  }
}

// The place named in a box ("at X 1.234 cm, Y 5.678 cm" after `after`),
// back in the store's frame through the test's own reading of the
// settings: the origin at the bottom left with y up (`lefthanded` false)
// or at the top left with y down, on a work area `height` cm high.
bool namedPlace(const std::string& box, const std::string& after, bool lefthanded, double height, double& x,
                double& y) {
  const size_t at = box.find(after);
  if (at == std::string::npos) return false;
  double X, Y;
  if (std::sscanf(box.c_str() + at + after.size(), "X %lf cm, Y %lf cm", &X, &Y) != 2) return false;
  x = X * conv.cmtomach, y = (lefthanded ? Y : height - Y) * conv.cmtomach;
  return true;
}

// Where the contour pocket ends, its box: none where it made the passes its
// outline drawn closed gets (to the size asked; round the outline without
// one, two rings; inside, until the inside is cleared); where it made
// fewer, one box saying which pass it stopped at, where (in the settings'
// axes and origin, on both handednesses) and why, in the language chosen.
TEST(OffsetClickBlocks, ContourPocketThatEndsEarlySaysWhichPassWhereAndWhy) {
  enum Drawing { Rectangle, Chamfered, Stroked, OpenBesideEdge, Square, ArcsAndLine, CrossedArcs };
  // A point of the pass not made, on each drawing that names one
  // (MachineUnit): within a few units of the place named.
  using Place = std::function<bool(double, double)>;
  // The places are named to a thousandth of a centimetre: 3 units.
  const auto near = [](double px, double py) {
    return [=](double x, double y) { return std::hypot(x - px, y - py) <= 5; };
  };
  // Either end of the piece from (ax, ay) to (bx, by).
  const auto eitherEnd = [&](double ax, double ay, double bx, double by) {
    return Place([=](double x, double y) { return near(ax, ay)(x, y) || near(bx, by)(x, y); });
  };
  // At least `lo` and at most `hi` tool radii (900 units) from the first
  // `pieces` objects, the drawing.
  const auto apart = [](int32_t pieces, double lo, double hi) {
    return Place([=](double x, double y) {
      double nearest = 1e300;
      for (int32_t i = 0; i < pieces; ++i)
        nearest = std::min(nearest, drawnpiece::distanceTo(drawnpiece::pieceOf(objects[i]), x, y));
      return nearest >= lo * 900 - 5 && nearest <= hi * 900 + 5;
    });
  };
  const double d = 0.3175;  // 900 units of radius
  const struct {
    const char* what;
    Drawing drawing;
    int32_t clickx, clicky;
    double W, tool;
    int language;
    int32_t passes;
    const char* says;  // the box's first line, "" for no box
    Place at;          // where the pass not made lies
  } rows[] = {
      {"inside, no size: until cleared", Rectangle, 3000, 300, -1, d, 0, 3, "", {}},
      {"inside, a size of 1.5 tools", Rectangle, 3000, 300, 1.5 * d, d, 0, 2, "", {}},
      {"outside, no size: two rings", Rectangle, 3000, -300, -1, d, 0, 2, "", {}},
      {"outside, a size of 2 tools: three rings", Rectangle, 3000, -300, 2 * d, d, 0, 3, "", {}},
      // The chamfer's ring piece, 1028 units from (10900, 6173) to (10173,
      // 6900), is shorter than 1.25 tool radii.
      {"outside a short chamfer, no size", Chamfered, 3000, -300, -1, d, 0, 1,
       "The contour pocket ended after 1 passes, before its width round the contour was cut: the next pass was not "
       "made, as the pass before it has a piece shorter than 1.25 times the tool's radius, or is narrower than that.",
       eitherEnd(10900, 6173, 10173, 6900)},
      {"outside a short chamfer, a size of 2 tools, in French", Chamfered, 3000, -300, 2 * d, d, 1, 1,
       "La poche de contour s'est arrêtée après 1 passes, avant que sa largeur autour du contour soit usinée : la "
       "passe suivante n'a pas été faite, car la passe précédente a un élément plus court que 1,25 fois le rayon de "
       "l'outil, ou est plus étroite que cela.",
       eitherEnd(10900, 6173, 10173, 6900)},
      // The first ring would cross the stroke: named at the click.
      {"outside a stroke run out from the top side", Stroked, 3000, -300, -1, d, 0, 0,
       "The contour pocket made no pass: its first pass could not be closed without cutting into the contour.",
       near(3000, -300)},
      // Passes 900 units apart below the open outline's bottom side at
      // 3000: the fourth would lie at -600, off the work area.
      {"beside an outline open wider than the tool, a size of 6 tools", OpenBesideEdge, 13000, 2700, 6 * d, d, 0, 3,
       "The outline is open by 1.0583 cm at X 1.411 cm, ",
       [](double, double y) { return std::fabs(y + 600) <= 5; }},
      // A tool of 0.02 mm (5.67 units of radius) asked for a band 12 mm
      // wide: the 1000th pass lies 5670 units in from the square's sides.
      {"inside, more passes than a pocket makes", Square, 300, 20000, 1.2, 0.002, 0, 1000,
       "The contour pocket ended after 1000 passes, before its inside was cleared: the next pass was not made, as a "
       "pocket makes at most 1000 passes.",
       [](double x, double y) {
         const double in = std::min(std::min(x, 40000 - x), std::min(y, 40000 - y));
         return std::fabs(in - 1000 * 0.001 * conv.cmtomach) <= 5;
       }},
      // Two arcs and a line: the first ring is made, the second's offsets
      // do not join. Named beside the first ring, outside it.
      {"outside two arcs and a line, a size of 6 tools", ArcsAndLine, 26711, 19893, 6 * d, d, 0, 1,
       "The contour pocket ended after 1 passes, before its width round the contour was cut: the next pass would not "
       "close into a loop.",
       apart(3, 1, 2)},
      // Three arcs crossing one another: the first pass comes out empty
      // where the tool still stands a radius from every arc. Named there.
      {"inside three arcs that cross, a size of 6 tools", CrossedArcs, 20099, 20214, 6 * d, d, 0, 0,
       "The contour pocket made no pass: its first pass came out empty, though the inside is not cleared there.",
       apart(3, 1, 1.1)},
  };
  for (const bool lefthanded : {false, true}) {
    for (const auto& r : rows) {
      SCOPED_TRACE(std::string(r.what) + (lefthanded ? ", left-handed, origin top left" : ", shipped axes"));
      OffsetClicks x(1);
      x.f.coordinatesystem = lefthanded ? 1 : 0, x.f.workspaceorigin = lefthanded ? 0 : 1;
      x.f.workareaheight = 30;
      x.f.languageselection = r.language;
      Form_Pocket->contpockrngval = r.W;
      switch (r.drawing) {
        case Rectangle: x.rectangle(0, 0, 10000, 6000); break;
        case Chamfered:
          x.add(makeLine(0, 0, 10000, 0));
          x.add(makeLine(10000, 0, 10000, 5800));
          x.add(makeLine(10000, 5800, 9800, 6000));
          x.add(makeLine(9800, 6000, 0, 6000));
          x.add(makeLine(0, 6000, 0, 0));
          break;
        case Stroked:
          x.rectangle(0, 0, 10000, 6000);
          x.add(makeLine(5000, 6000, 5000, 7000));
          break;
        case OpenBesideEdge:
          x.add(makeLine(8000, 3000, 18000, 3000));
          x.add(makeLine(18000, 3000, 18000, 9000));
          x.add(makeLine(18000, 9000, 8000, 9000));
          break;
        case Square: x.rectangle(0, 0, 40000, 40000); break;
        case ArcsAndLine:
          x.add(drawnpiece::storedArc(18621, 18632, 22486, 20000, 18425, 22727, false));
          x.add(makeLine(18425, 22727, 18674, 17704));
          x.add(drawnpiece::storedArc(19226, 21099, 18674, 17704, 22486, 20000, true));
          break;
        case CrossedArcs:
          x.add(drawnpiece::storedArc(19186, 18658, 26212, 20000, 16868, 25424, false));
          x.add(drawnpiece::storedArc(8720, 20014, 16868, 25424, 17334, 15382, false));
          x.add(drawnpiece::storedArc(19874, 21341, 17334, 15382, 26212, 20000, false));
          break;
      }
      const int32_t before = x.f.objnum;
      contourPocketAt(x, r.clickx, r.clicky, 0, r.tool);
      const std::vector<std::string> boxes = x.user->boxes();
      if (!*r.says) {
        EXPECT_EQ(x.f.objnum, before + 4 * r.passes);  // each pass a rectangle
        EXPECT_TRUE(boxes.empty()) << boxes.front();
        continue;
      }
      ASSERT_EQ(boxes.size(), 1u);
      const std::string& box = boxes[0];
      EXPECT_NE(box.find(std::string("|") + r.says), std::string::npos) << box;
      if (r.passes > 0) {
        const std::string after = r.language == 1 ? "après " : "after ";
        EXPECT_NE(box.find(after + std::to_string(r.passes) + " passes"), std::string::npos) << box;
      }
      const std::string pass = std::to_string(r.passes + 1);
      const std::string notmade = r.language == 1 ? "La passe " + pass + " n'a pas été faite, en "
                                                  : "Pass " + pass + " was not made, at ";
      double px = 0, py = 0;
      ASSERT_TRUE(namedPlace(box, notmade, lefthanded, 30, px, py)) << box;
      EXPECT_TRUE(r.at(px, py)) << "named at (" << px << ", " << py << ")";
      EXPECT_TRUE(linksConsistent());
    }
  }
}

// Whether (x, y) lies inside the outline of the first `drawn` objects, by
// the number of their chords, 20 units long at most, a ray from it crosses.
bool insideDrawn(int32_t drawn, double x, double y) {
  bool in = false;
  for (int32_t i = 0; i < drawn; ++i) {
    const drawnpiece::Piece p = drawnpiece::pieceOf(objects[i]);
    std::vector<std::pair<double, double>> pts{
        p.arc ? std::pair{p.cx + p.r * std::cos(p.a0), p.cy + p.r * std::sin(p.a0)} : std::pair{p.x1, p.y1}};
    drawnpiece::along(p, 20.0, pts);
    for (size_t k = 1; k < pts.size(); ++k) {
      const auto [ax, ay] = pts[k - 1];
      const auto [bx, by] = pts[k];
      if ((ay > y) != (by > y) && x < ax + (y - ay) * (bx - ax) / (by - ay)) in = !in;
    }
  }
  return in;
}

// A line and three arcs drawn exactly, a joint of two arcs turning away
// from the inside, one of them a near half turn whose ends lie a unit or so
// off its circle: the tool (900 units of radius) fits well inside, so the
// pocket clears it with no box, turned, mirrored and on either handedness.
TEST(OffsetClickBlocks, ContourPocketInsideALineAndThreeArcsClearsIt) {
  struct Arc {
    int32_t cx, cy, x1, y1, x2, y2;
    bool ccw;
  };
  const Arc arcs[] = {{13194, 27209, 20000, 24611, 14236, 20000, false},
                      {15589, 15545, 14236, 20000, 20000, 14053, true},
                      {22216, 17219, 20000, 14053, 24902, 20000, true}};
  // The drawing moved by whole units about (20000, 20000): as drawn, a
  // quarter turn, mirrored across x = 20000, and a half turn.
  const struct {
    const char* what;
    int xx, xy, yx, yy;
  } moves[] = {{"as drawn", 1, 0, 0, 1}, {"a quarter turn", 0, -1, 1, 0}, {"mirrored", -1, 0, 0, 1},
               {"a half turn", -1, 0, 0, -1}};
  for (const auto& m : moves)
    for (const bool lefthanded : {false, true}) {
      SCOPED_TRACE(std::string(m.what) + (lefthanded ? ", left-handed, origin top left" : ", shipped axes"));
      const auto X = [&](int32_t x, int32_t y) { return 20000 + m.xx * (x - 20000) + m.xy * (y - 20000); };
      const auto Y = [&](int32_t x, int32_t y) { return 20000 + m.yx * (x - 20000) + m.yy * (y - 20000); };
      const bool flips = m.xx * m.yy - m.xy * m.yx < 0;
      OffsetClicks x(1);
      x.f.coordinatesystem = lefthanded ? 1 : 0, x.f.workspaceorigin = lefthanded ? 0 : 1;
      x.f.workareaheight = 30;
      x.add(makeLine(X(24902, 20000), Y(24902, 20000), X(20000, 24611), Y(20000, 24611)));
      for (const Arc& a : arcs)
        x.add(drawnpiece::storedArc(X(a.cx, a.cy), Y(a.cx, a.cy), X(a.x1, a.y1), Y(a.x1, a.y1), X(a.x2, a.y2),
                                    Y(a.x2, a.y2), a.ccw != flips));
      const int32_t before = x.f.objnum;
      contourPocketAt(x, X(20177, 20214), Y(20177, 20214), 0);
      ASSERT_EQ(madeOrOneBox(x, before, true), "");
      EXPECT_TRUE(linksConsistent());
      // Every pass a tool's radius from the outline (less the rounding of
      // its ends), and inside it.
      EXPECT_GE(passesNearest(before), 900 - 2);
      std::vector<drawnpiece::Piece> cut, drawn;
      for (int32_t k = 0; k < x.f.tracecnt; ++k) {
        cut.push_back(drawnpiece::pieceOf(routs[k]));
        EXPECT_TRUE(insideDrawn(before, routs[k].x1, routs[k].y1)) << k;
      }
      for (int32_t i = 0; i < before; ++i) drawn.push_back(drawnpiece::pieceOf(objects[i]));
      // The inside cleared: every place inside where the tool's centre may
      // stand lies within the tool's radius of a pass.
      int32_t stands = 0, uncut = 0;
      std::string first;
      // Off the whole units, so no ray runs through a joint.
      for (double gx = 13000.5; gx <= 27000; gx += 150)
        for (double gy = 13000.25; gy <= 27000; gy += 150) {
          double fromdrawn = 1e300, fromcut = 1e300;
          for (const drawnpiece::Piece& p : drawn) fromdrawn = std::min(fromdrawn, drawnpiece::distanceTo(p, gx, gy));
          if (fromdrawn < 900 + 2 || !insideDrawn(before, gx, gy)) continue;
          ++stands;
          for (const drawnpiece::Piece& p : cut) fromcut = std::min(fromcut, drawnpiece::distanceTo(p, gx, gy));
          if (fromcut > 900 + 2 && !uncut++) first = std::to_string(gx) + ", " + std::to_string(gy);
        }
      EXPECT_GT(stands, 1500);
      EXPECT_EQ(uncut, 0) << "of " << stands << ", the first at (" << first << ")";
    }
}

TEST(OffsetClickBlocks, ContourPocketThroughAParabolaLeavesNoTemporaryLine) {
  OffsetClicks x(1);
  x.f.parabolaexportdeltax = 2500;
  CadObject p = emptyobject;  // y = 4000 + 2000 (x / 10000)^2, from (0, 4000) to (10000, 6000)
  p.kind = KindSpline, p.x1 = 0, p.y1 = 4000, p.x2 = 10000, p.y2 = 6000, p.coefa = 2e-5, p.coefc = 4000;
  p.diameter = 0.3175, p.depth = 0.2;
  x.add(makeLine(0, 0, 10000, 0));
  x.add(makeLine(10000, 0, 10000, 6000));
  x.add(p);
  x.add(keptOut(makeLine(10000, 6000, 15000, 6000)));  // touches the contour: left out
  x.add(makeLine(0, 4000, 0, 0));
  x.clickOff(5000, 0, 0, 1, 3);
  EXPECT_EQ(x.user->beeps(), 1);
  ASSERT_EQ(x.messages().size(), 1u);
  EXPECT_EQ(x.messages()[0].rfind("The contour selected includes", 0), 0u);
  EXPECT_EQ(objects[2].kind, KindSpline);
  // Every object made is a routed offset: the temporary lines are gone.
  EXPECT_GT(x.f.tracecnt, 7);  // the first pass alone has 7 members
  EXPECT_EQ(x.f.objnum, 5 + x.f.tracecnt);
  for (int32_t i = 0; i < x.f.objnum; ++i) EXPECT_EQ(selectedobj[i], 0);
  EXPECT_TRUE(linksConsistent());
  // The first pass lies inside, a tool radius from the contour, and starts
  // at the corner by an end of the clicked line (drawn the way it is cut).
  EXPECT_EQ(objects[5].y1, 900);
  EXPECT_TRUE(objects[5].x1 == 900 || objects[5].x1 == 9100) << objects[5].x1;
}

TEST(OffsetClickBlocks, PocketsStopAtCapacityWithEveryPassRouted) {
  // Circular: two rings fit (each offset needs a spare slot), the third is refused.
  {
    OffsetClicks x(0);
    x.add(makeArc(20000, 20000, 5000, 0, 1296000));
    x.f.objnum = MAXOBJECTS - 3;
    x.clickOff(25000, 20000, 1, 0, -3);
    EXPECT_EQ(x.f.objnum, MAXOBJECTS - 1);
    EXPECT_EQ(x.f.tracecnt, 2);
    EXPECT_EQ(x.user->boxes().size(), 1u);
    EXPECT_TRUE(linksConsistent());
  }
  // Contour: the first pass fits, the second does not and is not begun;
  // what was made is routed.
  {
    OffsetClicks x(1);
    x.rectangle(0, 0, 10000, 6000);
    x.f.objnum = MAXOBJECTS - 6;
    x.clickOff(5000, 0, 0, 1, 3);
    EXPECT_EQ(x.f.objnum, MAXOBJECTS - 2);
    EXPECT_EQ(x.f.tracecnt, 4);
    EXPECT_EQ(x.user->boxes().size(), 1u);
    EXPECT_TRUE(linksConsistent());
  }
}

TEST(OffsetClickBlocks, ZigZagWindowFillsTheWindow) {
  for (bool checked : {true, false}) {
    OffsetClicks x(2, true);
    for (int i = 1; i <= 8; ++i) Form_Pocket->RadioButton[i]->SetChecked(checked && i == 5);
    x.clickAt(0, 6000);
    EXPECT_EQ(x.tip(), "TIP : 'click to place SECOND point of ZIG-ZAG POCKET WINDOW'");
    const int undo = x.f.undoslot;
    x.clickAt(10000, 0);
    EXPECT_EQ(x.tip(), "TIP : 'click to place FIRST point of ZIG-ZAG POCKET WINDOW'");
    EXPECT_EQ(x.f.winoriset, 0);
    EXPECT_EQ(x.f.undoslot, undo + 1);
    if (!checked) {
      EXPECT_EQ(x.f.objnum, 0);
      continue;
    }
    EXPECT_GT(x.f.objnum, 0);
    EXPECT_EQ(x.f.tracecnt, x.f.objnum);
    for (int32_t i = 0; i < x.f.objnum; ++i) {
      EXPECT_EQ(objects[i].kind, KindLine);
      for (int32_t v : {objects[i].x1, objects[i].x2}) EXPECT_TRUE(v >= 0 && v <= 10100) << v;
      for (int32_t v : {objects[i].y1, objects[i].y2}) EXPECT_TRUE(v >= 0 && v <= 6100) << v;
    }
    // A second window makes a second pocket.
    const int32_t first = x.f.objnum;
    x.clickAt(20000, 6000);
    x.clickAt(30000, 0);
    EXPECT_EQ(x.f.objnum, 2 * first);
  }
}

// A pocket the tool does not fit in makes nothing and says so at the click,
// in the language of the menus; a wider one makes its passes without a word.
TEST(OffsetClickBlocks, PocketNarrowerThanTheToolSaysNothingWasMade) {
  // The 1/8" tool (900 units of radius); slots 30 mm long (17008 units).
  const double d = 0.3175;
  const int32_t length = 17008, x0 = 10000, y0 = 10000;
  enum Shape { Stadium, SquareEnded, Circle, ZigZagWindow };
  const struct {
    Shape shape;
    int32_t width;  // the slot's width, the circle's diameter, the window's height
    int lang;
    bool nothing;
  } rows[] = {
      {Stadium, 1710, 0, true},  // 0.95 tool diameters
      {SquareEnded, 1710, 0, true},
      {Circle, 1710, 0, true},
      {ZigZagWindow, 1710, 0, true},
      {Stadium, 1710, 1, true},
      {SquareEnded, 1710, 2, true},
      {Stadium, 4500, 0, false},  // 2.5 tool diameters: passes, no message
      {SquareEnded, 4500, 0, false},
      {Circle, 4500, 0, false},
      {ZigZagWindow, 4500, 0, false},
  };
  const char* expected[] = {
      "The tool is wider than the pocket: nothing was made.\nChoose a smaller tool or a wider pocket.",
      "L'outil est plus large que la poche : rien n'a été fait.\nChoisissez un outil plus petit ou une poche plus "
      "large.",
      "La herramienta es más ancha que la cajera: no se hizo nada.\nElija una herramienta más pequeña o una cajera "
      "más ancha."};
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.shape) + " " + std::to_string(r.width) + " " + std::to_string(r.lang));
    OffsetClicks x(r.shape == Circle ? 0 : r.shape == ZigZagWindow ? 2 : 1, r.shape == ZigZagWindow);
    if (r.lang == 1) x.f.frenchfunc();
    if (r.lang == 2) x.f.spanishfunc();
    x.f.drilldiameter = d;
    x.f.duplicate = 1;
    const int32_t w = r.width, half = w / 2, ym = y0 + half;
    switch (r.shape) {
      case Stadium:
        x.add(makeLine(x0 + half, y0, x0 + length - half, y0));
        x.add(makeArc(x0 + length - half, ym, half, -324000, 324000));
        x.add(makeLine(x0 + length - half, y0 + w, x0 + half, y0 + w));
        x.add(makeArc(x0 + half, ym, half, 324000, 972000));
        break;
      case SquareEnded: x.rectangle(x0, y0, x0 + length, y0 + w); break;
      case Circle: x.add(makeArc(x0, y0, half, 0, 1296000)); break;
      case ZigZagWindow: break;
    }
    const int32_t before = x.f.objnum;
    if (r.shape == ZigZagWindow) {
      for (int i = 1; i <= 8; ++i) Form_Pocket->RadioButton[i]->SetChecked(i == 1);
      x.clickAt(x0, y0 + w);
      x.clickAt(x0 + length, y0);
    } else if (r.shape == Circle) {
      x.clickOff(x0 + half, y0, -1, 0, 2);  // inside, by the circle's right side
    } else {
      x.clickOff(x0 + length / 2, y0, 0, 1, 2);  // inside, by the bottom side
    }
    const std::string box = madeOrOneBox(x, before, !r.nothing);
    if (!r.nothing) continue;
    EXPECT_EQ(box, "box|" + MessageTable[554] + "|" + expected[r.lang] + "|OK");
    EXPECT_EQ(x.user->beeps(), 1);
    EXPECT_TRUE(linksConsistent());
  }
}

TEST(OffsetClickBlocks, PocketClickOnTheLineIsInsideAndAPixelOffTakesItsSide) {
  // The window's own scale, half a millimetre a pixel, and the drawing on
  // pixels, as drawn with the mouse: a click on a line lands within a unit
  // of it, one a pixel off lies half a millimetre beside it.
  const double d = 0.3175;  // 900 units of radius
  const auto at = [](OffsetClicks& x, int px, int py) {
    return engine::viewToMachine(engine::clickView(x.f, px, py));
  };

  // Circular sheet: a circle 40 pixels (20 mm) in radius clicked on its
  // top, on its right side and a pixel inside its top gets one pocket, its
  // inside; a circle of 3 pixels (3.0 mm across) clicked on its top is
  // refused.
  const auto circle = [&](int radius, int px, int py) {
    OffsetClicks x(0);
    x.f.drilldiameter = d;
    const engine::MachinePoint c = at(x, 400, 300), e = at(x, 400 + radius, 300);
    x.add(makeArc(c.x, c.y, e.x - c.x, 0, 1296000));
    x.click(px, py);
    std::vector<int32_t> radii;
    for (int32_t i = 1; i < x.f.objnum; ++i) radii.push_back(objects[i].radius);
    EXPECT_EQ(x.f.tracecnt, static_cast<int32_t>(radii.size()));
    return std::pair{radii, x.user->boxes()};
  };
  const auto [top, topboxes] = circle(40, 400, 260);
  ASSERT_FALSE(top.empty());
  EXPECT_TRUE(topboxes.empty());
  EXPECT_LT(top.size(), 20u);
  const int32_t R = [&] {
    OffsetClicks x(0);
    return at(x, 440, 300).x - at(x, 400, 300).x;
  }();
  EXPECT_EQ(top.front(), R - 900);
  EXPECT_EQ(circle(40, 440, 300).first, top) << "on its right side";
  EXPECT_EQ(circle(40, 400, 261).first, top) << "a pixel inside its top";
  const auto [small, smallboxes] = circle(3, 400, 297);
  EXPECT_TRUE(small.empty());
  ASSERT_EQ(smallboxes.size(), 1u);
  EXPECT_NE(smallboxes[0].find("|The tool is wider than the pocket"), std::string::npos) << smallboxes[0];

  // Contour sheet: a 40 x 10 mm boss inside a 100 mm square outline and an
  // 80 x 3 mm rib, in pixels.
  enum Expect { Round, Refused };
  const struct {
    const char* what;
    bool outline;
    int x0, y0, x1, y1;  // the clicked rectangle
    int px, py;          // the click
    Expect expect;
  } rows[] = {
      {"boss, a pixel below it", true, 360, 280, 440, 300, 400, 301, Round},
      {"boss, a pixel left of it", true, 360, 280, 440, 300, 359, 290, Round},
      {"rib, a pixel below it", false, 320, 400, 480, 406, 400, 407, Round},
      {"rib, a pixel above it", false, 320, 400, 480, 406, 400, 399, Round},
      {"rib, on its lower side", false, 320, 400, 480, 406, 400, 406, Refused},
      {"rib, on its left end", false, 320, 400, 480, 406, 320, 403, Refused},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    OffsetClicks x(1);
    x.f.drilldiameter = d;
    if (r.outline) {
      const engine::MachinePoint a = at(x, 300, 200), b = at(x, 500, 400);
      x.rectangle(a.x, a.y, b.x, b.y);
    }
    const engine::MachinePoint a = at(x, r.x0, r.y0), b = at(x, r.x1, r.y1);
    x.rectangle(a.x, a.y, b.x, b.y);
    const int32_t before = x.f.objnum;
    x.click(r.px, r.py);
    const std::vector<std::string> boxes = x.user->boxes();
    if (r.expect == Refused) {
      EXPECT_EQ(x.f.objnum, before);
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_NE(boxes[0].find("|The tool is wider than the pocket"), std::string::npos) << boxes[0];
      continue;
    }
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    ASSERT_GE(x.f.objnum, before + 4);
    const Corners round{{a.x - 900, a.y - 900}, {a.x - 900, b.y + 900}, {b.x + 900, a.y - 900}, {b.x + 900, b.y + 900}};
    EXPECT_EQ(corners(before, before + 3), round);
    EXPECT_TRUE(linksConsistent());
  }
}

TEST(OffsetClickBlocks, WindowRingsAPlateWhoseLinesStopShortOfItsArcsOutsideItOnEverySetting) {
  // A rounded plate whose four lines stop 0.084 mm short of their corner
  // arcs, clicked 2 mm outside, on three settings: its ring of eight pieces
  // lies outside it a tool's radius off, held so by the last check, which
  // refuses none of it; the one box names the four gaps.
  constexpr double MM = 566.929133858;
  const auto u = [](double mm) { return static_cast<int32_t>(std::lround(mm * MM)); };
  const double x0 = 37.26, x1 = 78.66, y0 = 16.78, h = 20, r = 7.815, gap = 0.084;
  const double xl = x0 - r, xr = x1 + r, yt = y0 + 2 * r + h;
  const struct {
    const char* what;
    uint8_t axes;
    int32_t origin;
  } rows[] = {{"shipped axes", 0, 1}, {"left-handed, origin top left", 1, 0}, {"origin centre", 0, 4}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    OffsetClicks x(-1, true);
    x.f.duplicate = 1;
    x.f.coordinatesystem = row.axes, x.f.workspaceorigin = row.origin, x.f.workareaheight = 30;
    x.add(makeLine(u(x0), u(y0), u(x1 - gap), u(y0)));
    x.add(makeArc(u(x1), u(y0 + r), u(r), -3600 * 90, 0));
    x.add(makeLine(u(xr), u(y0 + r), u(xr), u(y0 + r + h - gap)));
    x.add(makeArc(u(x1), u(y0 + r + h), u(r), 0, 3600 * 90));
    x.add(makeLine(u(x1), u(yt), u(x0 + gap), u(yt)));
    x.add(makeArc(u(x0), u(y0 + r + h), u(r), 3600 * 90, 3600 * 180));
    x.add(makeLine(u(xl), u(y0 + r + h), u(xl), u(y0 + r + gap)));
    x.add(makeArc(u(x0), u(y0 + r), u(r), 3600 * 180, 3600 * 270));
    const int32_t sources = x.f.objnum;
    x.clickOff(u((x0 + x1) / 2), u(y0), 0, -1, 4);
    x.clickAt(u(xl - 5), u(y0 - 5));
    x.clickAt(u(xr + 5), u(yt + 5));
    ASSERT_EQ(x.f.objnum, sources + 8);
    EXPECT_TRUE(x.f.offsetwindowrefused.empty());
    for (int32_t k = sources; k < x.f.objnum; ++k) {
      const CadObject& o = objects[k];
      const bool outside = o.kind == KindArc ? o.radius == u(r) + 900
                                             : std::min({o.x1, o.x2}) >= u(xr) + 899 || std::max({o.x1, o.x2}) <= u(xl) - 899 ||
                                                   std::min({o.y1, o.y2}) >= u(yt) + 899 || std::max({o.y1, o.y2}) <= u(y0) - 899;
      EXPECT_TRUE(outside) << "ring piece " << k - sources;
    }
    const std::vector<std::string> boxes = x.user->boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("open at 4 places"), std::string::npos) << boxes[0];
    EXPECT_EQ(boxes[0].find("was not made"), std::string::npos) << boxes[0];
  }
}

TEST(OffsetClickBlocks, ContourPocketOutsideALetterKeepsClearOfTheStrokeBranchingOffItsStemOrSaysWhy) {
  // A letter as lettering draws it, 1.5 mm wide: a bowl closed through its
  // stem, and a tail stroke that starts in the middle of the stem and runs
  // out past the bowl's top joint, within 4 units of it. Clicked outside
  // beside the stem, the tail is no part of the contour followed round,
  // but the ring must keep clear of it: the bowl's ring was kept 0.33 mm
  // nearer the tail than the tool allows, with no box. It is refused, the
  // box naming the place. Without the tail the ring is made, and the box
  // says why the second is not: the bowl's sides are shorter than the size
  // rule allows.
  const std::vector<std::pair<int32_t, int32_t>> bowl{
      {10000, 10728}, {10146, 10182}, {10218, 10069}, {10301, 10018}, {10406, 10000}, {10825, 10000}, {10628, 10734},
      {10585, 10825}, {10484, 10917}, {10367, 10945}, {10163, 10945}, {10059, 10920}, {10018, 10886}, {10000, 10728}};
  const std::vector<std::pair<int32_t, int32_t>> tail{
      {10647, 10664}, {10631, 10738}, {10637, 10869}, {10675, 10924}, {10729, 10945}};
  for (const bool withtail : {true, false}) {
    SCOPED_TRACE(withtail ? "with the tail" : "without the tail");
    OffsetClicks x(1);
    for (size_t k = 1; k < bowl.size(); ++k)
      x.add(makeLine(bowl[k - 1].first, bowl[k - 1].second, bowl[k].first, bowl[k].second));
    for (size_t k = 1; withtail && k < tail.size(); ++k)
      x.add(makeLine(tail[k - 1].first, tail[k - 1].second, tail[k].first, tail[k].second));
    const int32_t before = x.f.objnum;
    // 283 units outside the middle of the stem, the stem picked.
    contourPocketAt(x, 10888, 10410, 5);
    const double nearest = passesNearest(before);
    EXPECT_GE(nearest, 900 - 2) << "a pass comes " << 900 - nearest << " units nearer the drawing than the tool";
    if (!withtail) {
      EXPECT_GT(x.f.tracecnt, 0);
      const std::vector<std::string> boxes = x.user->boxes();
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_NE(boxes[0].find("|The contour pocket ended after 1 passes, before its width round the contour was "
                              "cut: the next pass was not made, as the pass before it has a piece shorter than"),
                std::string::npos)
          << boxes[0];
      continue;
    }
    const std::string box = madeOrOneBox(x, before, false);
    EXPECT_NE(box.find("|The contour pocket made no pass"), std::string::npos) << box;
    EXPECT_NE(box.find("The offset of the outline at X "), std::string::npos) << box;
    EXPECT_TRUE(linksConsistent());
  }
}

TEST(OffsetClickBlocks, ContourPocketOutsideAFinelyHatchedOutlineIsMadeWhateverTheRingsOffsetRefusesWithin) {
  // A 6 x 3 mm outline whose top left corner is hatched, as a symbol fills
  // a triangle, by 62 lines 27 units apart, each from the left side to the
  // top. Clicked outside beside the left side: the window offset that makes
  // the ring also offsets the contours it finds among the hatching, and
  // refuses one of them, deep inside the outline. That is no fault of the
  // ring, a tool's radius outside everything drawn: it is made, with no
  // box. A ring refused for it left the outline unpocketed.
  OffsetClicks x(1);
  x.rectangle(0, 0, 3402, 1701);
  for (int32_t k = 0; k < 62; ++k) x.add(makeLine(0, 1682 - 27 * k, 19 + 27 * k, 1701));
  const int32_t before = x.f.objnum;
  contourPocketAt(x, -283, 850, 3);
  madeOrOneBox(x, before, true);
  ASSERT_GT(x.f.tracecnt, 0);
  EXPECT_EQ(x.f.objnum, before + x.f.tracecnt);
  EXPECT_GE(passesNearest(before), 900 - 2);
  EXPECT_TRUE(linksConsistent());
}

TEST(OffsetClickBlocks, ContourPocketOutsideAnOutlineKeepsClearOfALineRunPastItsCornerOrSaysWhere) {
  // A 6 x 2 cm outline of two lines and two arcs of 2 cm radius, bowed
  // into it, as a flow chart draws a tape; its top line goes on 32 units
  // (0.056 mm) past the corner, as a separate line: more than the drawing
  // tolerance, so that line's end is part of the drawing the tool keeps
  // clear of. Clicked outside above the top: the ring went round the
  // corner as if the line stopped there, 27 units nearer its end than the
  // tool allows, with no box. Every pass keeps the radius, or the pocket
  // makes none and the box names the place. Without that bit of line the
  // ring is made.
  const int32_t left = 539838, middle = 648000, right = 756244;  // the arcs' angles
  for (const bool past : {true, false}) {
    SCOPED_TRACE(past ? "the top line run past its corner" : "the top line to its corner");
    OffsetClicks x(1);
    CadObject a = makeArc(26816, 5681, 11339, left, middle);
    a.x1 = 17001, a.y1 = 11358, a.x2 = 15477, a.y2 = 5681;
    x.add(a);
    a = makeArc(26816, 5681, 11339, middle, right);
    a.x1 = 15477, a.y1 = 5681, a.x2 = 17003, a.y2 = 0;
    x.add(a);
    x.add(makeLine(1526, 0, 17003, 0));
    const int32_t top = x.f.objnum;
    x.add(makeLine(1524, 11358, 17001, 11358));
    if (past) x.add(makeLine(1492, 11358, 1524, 11358));
    a = makeArc(11339, 5681, 11339, left, middle);
    a.x1 = 1524, a.y1 = 11358, a.x2 = 0, a.y2 = 5681;
    x.add(a);
    a = makeArc(11339, 5681, 11339, middle, right);
    a.x1 = 0, a.y1 = 5681, a.x2 = 1526, a.y2 = 0;
    x.add(a);
    const int32_t before = x.f.objnum;
    contourPocketAt(x, 9000, 11358 + 283, top);
    EXPECT_GE(passesNearest(before), 900 - 2);
    const bool made = !past || x.f.tracecnt > 0;
    const std::string box = madeOrOneBox(x, before, made);
    if (made) continue;
    EXPECT_NE(box.find("|The contour pocket made no pass"), std::string::npos) << box;
    EXPECT_NE(box.find("The offset of the outline at X 0.263 cm, Y 2.003 cm"), std::string::npos) << box;
    EXPECT_TRUE(linksConsistent());
  }
}
