// Segment offsets, corner joins and contour closing, the window offset of
// whole contours, and a comparison with an independent polygon offsetter.
#include <polyclipping/clipper.hpp>

#include <cmath>
#include <random>
#include <vector>

#include "app/globals.h"
#include "platform/ui.h"
#include "toolpath/offset_click.h"
#include "toolpath/routing.h"
#include "toolpath_fixture.h"

namespace {

class OffsetTest : public ToolpathTest {
 protected:
  void SetUp() override {
    ToolpathTest::SetUp();
    F().offsetchainopen = 0;
  }
  OffsetOutcome offset(int32_t obj, double sx, double sy) { return F().offsetautosegmentfunc(sx, sy, obj, 1, 0); }
  const CadObject& last() { return objects[F().objnum - 1]; }
};

std::vector<int> ends(const CadObject& o) { return {o.x1, o.y1, o.x2, o.y2}; }

TEST_F(OffsetTest, OneSegmentBySide) {
  const CadObject line = makeLine(0, 0, 10000, 0);
  const CadObject arc = makeArc(0, 0, 5000, 0, 324000);
  const CadObject small = makeArc(0, 0, 600, 0, 324000);
  const struct {
    const CadObject* src;
    double sx, sy;
    int kind, side;
    std::vector<int> ends;
    int radius;
  } cases[] = {
      {&line, 5000, -3000, KindLine, 1, {0, -900, 10000, -900}, 0},
      {&line, 5000, 3000, KindLine, 0, {0, 900, 10000, 900}, 0},
      {&line, 5000, 0, KindLine, 1, {0, -900, 10000, -900}, 0},  // on the line
      {&arc, 3000, 3000, KindArc, 0, {4100, 0, 0, 4100}, 4100},
      {&arc, 5000, 0, KindArc, 1, {5900, 0, 0, 5900}, 5900},  // on the circle
      {&arc, 0, 6000, KindArc, 1, {5900, 0, 0, 5900}, 5900},
      {&small, 100, 100, KindLine, 0, {-36, -636, -636, -36}, 0},  // collapses to its chord
      {&small, 1000, 1000, KindArc, 1, {1500, 0, 0, 1500}, 1500},
  };
  for (const auto& c : cases) {
    freshMainForm();
    store({*c.src});
    EXPECT_EQ(offset(0, c.sx, c.sy), OffsetOutcome::Made);
    ASSERT_EQ(F().objnum, 2);
    EXPECT_EQ(last().kind, c.kind) << c.sx << "," << c.sy;
    EXPECT_EQ(F().offsetside, c.side) << c.sx << "," << c.sy;
    EXPECT_EQ(ends(last()), c.ends) << c.sx << "," << c.sy;
    if (c.kind == KindArc) {
      EXPECT_EQ(last().radius, c.radius);
    }
    EXPECT_EQ(F().offsetprevside, c.side);
  }
}

TEST_F(OffsetTest, KeptOutSourcesAttributesAndRefusals) {
  CadObject arc = makeArc(0, 0, 5000, 0, 324000);
  arc.attrnum = 4;
  CadObject line = keptOut(makeLine(0, 0, 10000, 0));
  line.attrnum = 4;
  store({line, arc, makePoint(1, 1), makePoint(5, 5), makeLine(7, 7, 7, 7)});
  F().depthofcut = 0.25;
  offset(0, 0, -5000);
  EXPECT_EQ(last().depth, 0.25);
  EXPECT_EQ(last().attrnum, 0);
  F().keepout = 1;
  offset(0, 0, -5000);
  EXPECT_EQ(last().depth, KEEPOUTDEPTH);
  offset(1, 0, 0);
  EXPECT_EQ(last().attrnum, 4);

  // Two points in one command: one message. A line of zero length: nothing.
  ScopedScriptedUi ui;
  const int32_t before = F().objnum;
  EXPECT_EQ(offset(2, 0, 0), OffsetOutcome::Refused);
  EXPECT_EQ(offset(3, 0, 0), OffsetOutcome::Refused);
  EXPECT_EQ(offset(4, 0, 0), OffsetOutcome::Nothing);
  EXPECT_EQ(F().objnum, before);
  ASSERT_EQ(ui->boxes().size(), 1u);
  EXPECT_NE(ui->boxes()[0].find(MessageTable[517]), std::string::npos);
  EXPECT_EQ(ui->beeps(), 1);
}

TEST_F(OffsetTest, CornersJoinAndEndsWithinToleranceTouch) {
  const struct {
    int l2x1;       // first end of the second source: 10000 touches
    double sy, sx;  // side points of the two offsets
    bool joined;
    std::vector<int> first, second;
  } cases[] = {
      {10000, -3000, 13000, true, {0, -900, 10900, -900}, {10900, -900, 10900, 10000}},  // outside
      {10000, 3000, 7000, true, {0, 900, 9100, 900}, {9100, 900, 9100, 10000}},        // inside
      {10050, -3000, 13000, true, {0, -900, 10950, -900}, {10950, -900, 10950, 10000}},
      {10150, -3000, 13000, false, {0, -900, 10000, -900}, {11050, 0, 11050, 10000}},
  };
  for (const auto& c : cases) {
    freshMainForm();
    store({makeLine(0, 0, 10000, 0), makeLine(c.l2x1, 0, c.l2x1, 10000)});
    offset(0, 5000, c.sy);
    offset(1, c.sx, 5000);
    EXPECT_EQ(ends(objects[2]), c.first) << c.l2x1;
    EXPECT_EQ(ends(objects[3]), c.second) << c.l2x1;
    EXPECT_EQ(F().offsetsegcount, c.joined ? 1 : 0);
  }
  // A straight continuation: parallel offsets, nothing found, both stay.
  freshMainForm();
  store({makeLine(0, 0, 10000, 0), makeLine(10000, 0, 20000, 0)});
  offset(0, 5000, -3000);
  offset(1, 15000, -3000);
  EXPECT_EQ(ends(objects[2]), (std::vector<int>{0, -900, 10000, -900}));
  EXPECT_EQ(ends(objects[3]), (std::vector<int>{10000, -900, 20000, -900}));
}

TEST_F(OffsetTest, TriangleClosesOnItsThirdSegment) {
  store({makeLine(0, 0, 10000, 0), makeLine(10000, 0, 0, 10000), makeLine(0, 10000, 0, 0)});
  offset(0, 5000, -3000);
  offset(1, 10000, 10000);
  EXPECT_EQ(F().offsetchainopen, 1);
  offset(2, -3000, 5000);
  EXPECT_EQ(F().offsetchainopen, 0);
  // Every corner shared by two offsets.
  for (int k = 0; k < 3; ++k) {
    const CadObject &a = objects[3 + k], &b = objects[3 + (k + 1) % 3];
    EXPECT_EQ(a.x2, b.x1) << k;
    EXPECT_EQ(a.y2, b.y1) << k;
  }
  EXPECT_EQ(objects[3].x1, -900);
  EXPECT_EQ(objects[3].y1, -900);
}

// Rectangle (0,0)-(10000,6000) of four lines drawn around.
void rectangle(int x0 = 0, int y0 = 0, int w = 10000, int h = 6000) {
  for (const CadObject& o : {makeLine(x0, y0, x0 + w, y0), makeLine(x0 + w, y0, x0 + w, y0 + h),
                             makeLine(x0 + w, y0 + h, x0, y0 + h), makeLine(x0, y0 + h, x0, y0)})
    ASSERT_TRUE(appendObject(o, true));
}

TEST_F(OffsetTest, WindowOffsetsTheRectangleOutAndIn) {
  const struct {
    double sy;
    uint8_t duplicate;
    int objnum, x0, y0, x1, y1;
  } cases[] = {
      {-3000, 1, 8, -900, -900, 10900, 6900},
      {-3000, 0, 4, -900, -900, 10900, 6900},
      {300, 1, 8, 900, 900, 9100, 5100},
      {300, 0, 4, 900, 900, 9100, 5100},
  };
  for (const auto& c : cases) {
    freshMainForm();
    rectangle();
    ASSERT_TRUE(appendRoutElement(2, false, false));
    markAll();
    F().duplicate = c.duplicate;
    F().offsetobj = 0;
    F().offsetautowindowfunc(5000, static_cast<int32_t>(c.sy), F().objnum, 1);
    ASSERT_EQ(F().objnum, c.objnum) << c.sy;
    const int32_t b = c.objnum - 4;
    const std::vector<std::vector<int>> want = {{c.x0, c.y0, c.x1, c.y0},
                                                {c.x1, c.y0, c.x1, c.y1},
                                                {c.x1, c.y1, c.x0, c.y1},
                                                {c.x0, c.y1, c.x0, c.y0}};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(ends(objects[b + k]), want[k]) << c.sy << " " << k;
    // The replaced sources took their rout element with them.
    EXPECT_EQ(F().tracecnt, c.duplicate ? 1 : 0);
    EXPECT_TRUE(linksConsistent());
    EXPECT_EQ(F().offsetchainopen, 0);
    EXPECT_EQ(std::count(selectedobj, selectedobj + 8, 1), 0);
  }
}

TEST_F(OffsetTest, WindowOffsetTwoContoursAndAParabola) {
  // Two rectangles side by side, the click outside the first: the second
  // is offset outside too, whatever side point the first left.
  rectangle();
  rectangle(20000, 0);
  markAll();
  F().offsetobj = 0;
  F().offsetautowindowfunc(5000, -3000, F().objnum, 1);
  ASSERT_EQ(F().objnum, 16);
  EXPECT_EQ(ends(objects[12]), (std::vector<int>{19100, -900, 30900, -900}));

  // A parabola closing a contour with a line: its run is offset and joined
  // like lines, then removed; with Duplicate off the parabola goes too.
  freshMainForm();
  CadObject par = emptyobject;
  par.kind = KindSpline;
  par.x1 = 0, par.y1 = 0, par.x2 = 1000, par.y2 = 1000, par.x3 = 500, par.y3 = 250;
  par.coefa = 0.001;
  store({makeLine(1000, 1000, 0, 0), par});
  markAll();
  F().duplicate = 0;
  F().offsetobj = 0;
  F().offsetautowindowfunc(0, 1000, F().objnum, 1);
  EXPECT_EQ(F().objnum, 11);  // the line's offset and ten for the parabola
  for (int32_t i = 0; i < F().objnum; ++i) EXPECT_EQ(objects[i].kind, KindLine) << i;
  EXPECT_GE(F().offsetlastobj, 0);
  EXPECT_LT(F().offsetlastobj, F().objnum);
  EXPECT_GE(F().offsetfirstobj, 0);
}

TEST_F(OffsetTest, ARefusedFocusParabolaIsKept) {
  // The focus parabola lies outside the window: refused, no offset, so it
  // stays even with Duplicate off; the line in the window is replaced.
  CadObject par = emptyobject;
  par.kind = KindSpline;
  par.x1 = 50000, par.y1 = 0, par.x2 = 51000, par.y2 = 1000;
  par.coefa = 0.001, par.coefb = -100, par.coefc = 2500000;
  store({par, makeLine(0, 0, 10000, 0)});
  selectedobj[1] = 1;
  F().duplicate = 0;
  F().offsetobj = 0;
  ScopedScriptedUi ui;
  F().offsetautowindowfunc(5000, -3000, F().objnum, 1);
  ASSERT_EQ(F().objnum, 2);
  EXPECT_EQ(objects[0].kind, KindSpline);
  EXPECT_EQ(ends(objects[1]), (std::vector<int>{0, -900, 10000, -900}));
  EXPECT_EQ(ui->boxes().size(), 1u);
}

TEST_F(OffsetTest, FullStoreRefusesWithTheMessage) {
  for (int32_t i = 0; i < MAXOBJECTS - 1; ++i) objects[i] = makeLine(i, 0, i, 5);
  F().objnum = MAXOBJECTS - 1;
  ScopedScriptedUi ui;
  EXPECT_EQ(offset(0, -100, 0), OffsetOutcome::Full);
  EXPECT_EQ(F().objnum, MAXOBJECTS - 1);
  ASSERT_EQ(ui->boxes().size(), 1u);
  EXPECT_NE(ui->boxes()[0].find(capacityMessage("objects")), std::string::npos);
}

// Line-only contours offset outward with mitre joins: the corners agree
// with an independent polygon offsetter within two MachineUnits in x and y.
// Our corners are crossings of lines through rounded end points, and the
// closing corner crosses the first side after its other end was already
// moved to a rounded corner: one unit of rounding each. The corners turn by
// 30 degrees or more; where two sides are nearly in line, the rounding
// moves their crossing further.
TEST_F(OffsetTest, MitreCornersAgreeWithClipper) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> radius(12000, 14000), jitter(-8, 8);
  for (int round = 0; round < 20; ++round) {
    freshMainForm();
    const int k = 4 + round % 6;
    ClipperLib::Path path;
    std::vector<std::pair<int, int>> pts;
    for (int i = 0; i < k; ++i) {
      const double a = 2 * 3.14159265359 * (i + jitter(rng) / 40.0) / k;
      const int rr = radius(rng);
      pts.emplace_back(static_cast<int>(rr * std::cos(a)), static_cast<int>(rr * std::sin(a)));
    }
    for (int i = 0; i < k; ++i) {
      const auto [x1, y1] = pts[i];
      const auto [x2, y2] = pts[(i + 1) % k];
      ASSERT_TRUE(appendObject(makeLine(x1, y1, x2, y2), true));
      path.push_back({x1, y1});
    }
    markAll();
    F().offsetobj = 0;
    // A side point beyond the first side, away from the centre.
    const double mx = (pts[0].first + pts[1].first) / 2.0, my = (pts[0].second + pts[1].second) / 2.0;
    F().offsetautowindowfunc(static_cast<int32_t>(mx * 1.5), static_cast<int32_t>(my * 1.5), k, 1);
    ASSERT_EQ(F().objnum, 2 * k);

    ClipperLib::ClipperOffset co(100.0);
    co.AddPath(path, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    ClipperLib::Paths out;
    co.Execute(out, 900.0);
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(out[0].size(), static_cast<size_t>(k)) << round;
    for (int i = 0; i < k; ++i) {
      const CadObject& o = objects[k + i];
      double best = 1e9;
      for (const auto& p : out[0])
        best = std::min(best, std::max(std::fabs(double(p.X - o.x1)), std::fabs(double(p.Y - o.y1))));
      EXPECT_LE(best, 2.0) << round << " corner " << i;
      EXPECT_EQ(o.x1, objects[k + (i + k - 1) % k].x2) << round;
    }
  }
}

}  // namespace

namespace {

TEST_F(OffsetTest, ClickedParabolaIsOffsetAsARunOfLines) {
  // A flat parabola over ten steps, clicked below near its first end: ten
  // offsets at y = -900 from the first end on; the temporary lines go, and
  // with Duplicate off the parabola too.
  CadObject par = emptyobject;
  par.kind = KindSpline;
  par.x1 = 0, par.y1 = 0, par.x2 = 1000, par.y2 = 0, par.x3 = 500, par.y3 = 0;
  for (uint8_t duplicate : {1, 0}) {
    freshMainForm();
    store({makeLine(5000, 5000, 6000, 5000), par});
    F().duplicate = duplicate;
    F().offsetchainopen = 0;
    EXPECT_EQ(offsetParabolaByClick(1, 50, -2000), OffsetOutcome::Made);
    ASSERT_EQ(F().objnum, duplicate ? 12 : 11);
    const int32_t b = F().objnum - 10;
    EXPECT_EQ(ends(objects[b]), (std::vector<int>{0, -900, 100, -900}));
    EXPECT_EQ(ends(objects[b + 9]), (std::vector<int>{900, -900, 1000, -900}));
    EXPECT_EQ(objects[1].kind, duplicate ? KindSpline : KindLine);
    EXPECT_EQ(F().offsetlastobj, F().objnum - 1);
    EXPECT_EQ(std::count(selectedobj, selectedobj + 20, 1), 0);
  }
  // Clicked near its far end: the run is offset from the last line back.
  freshMainForm();
  store({par});
  F().offsetchainopen = 0;
  offsetParabolaByClick(0, 950, -2000);
  EXPECT_EQ(ends(objects[1]), (std::vector<int>{900, -900, 1000, -900}));
  // A curve that spans no step gives no line and changes nothing.
  freshMainForm();
  par.x2 = 100;
  store({par});
  EXPECT_EQ(offsetParabolaByClick(0, 50, -2000), OffsetOutcome::Nothing);
  EXPECT_EQ(F().objnum, 1);
}

}  // namespace

namespace {

TEST_F(OffsetTest, WindowOffsetOfASlotOfLinesAndArcs) {
  // Two sides and two half circles, offset outside: the sides move out by
  // the tool radius, the half circles grow by it, every corner is shared.
  store({makeLine(0, 0, 10000, 0), makeArc(10000, 3000, 3000, -324000, 324000), makeLine(10000, 6000, 0, 6000),
         makeArc(0, 3000, 3000, 324000, 972000)});
  markAll();
  F().offsetobj = 0;
  F().offsetautowindowfunc(5000, -3000, 4, 1);
  ASSERT_EQ(F().objnum, 8);
  EXPECT_EQ(ends(objects[4]), (std::vector<int>{0, -900, 10000, -900}));
  EXPECT_EQ(objects[5].radius, 3900);
  EXPECT_EQ(ends(objects[6]), (std::vector<int>{10000, 6900, 0, 6900}));
  EXPECT_EQ(objects[7].radius, 3900);
  for (int k = 0; k < 4; ++k) {
    const CadObject &a = objects[4 + k], &b = objects[4 + (k + 1) % 4];
    EXPECT_NEAR(a.x2, b.x1, 1) << k;
    EXPECT_NEAR(a.y2, b.y1, 1) << k;
  }
}

TEST_F(OffsetTest, WindowOffsetRefusesAChainsOffsetThatRunsIntoTheChainBesideIt) {
  // An open chain turning round on itself, its last line 600 units inside
  // its first: offset inside, the first line's offset passes 300 units
  // from the last line, in the part. The box names the chain; no piece
  // kept comes nearer the chain than the tool allows.
  store({makeLine(0, 0, 8000, 0), makeLine(8000, 0, 8000, 6000), makeLine(8000, 6000, 0, 6000),
         makeLine(0, 6000, 0, 600), makeLine(0, 600, 6000, 600)});
  markAll();
  F().offsetobj = 0;
  F().offsetautowindowfunc(4000, 3000, 5, 1);
  EXPECT_FALSE(F().offsetwindowrefused.empty());
  for (int32_t k = 5; k < F().objnum; ++k) {
    const CadObject& o = objects[k];
    if (o.kind != KindLine) continue;
    for (int t = 0; t <= 20; ++t) {
      const double x = o.x1 + (o.x2 - o.x1) * t / 20.0, y = o.y1 + (o.y2 - o.y1) * t / 20.0;
      EXPECT_FALSE(x > 0 && x < 6000 && std::fabs(y - 600) < 870) << "piece " << k - 5 << " at (" << x << ", " << y << ")";
    }
  }
}

TEST_F(OffsetTest, WindowOffsetLosesNoOutlineThatCrossesItselfAtAJunction) {
  // A bow tie, its sides crossing between their joints, with a line
  // hanging from one corner (a junction of three ends): its two loops run
  // round opposite ways and bound no region of their own. Its pieces get
  // an offset, or the box names the place; none is passed over unsaid.
  store({makeLine(0, 0, 8000, 8000), makeLine(8000, 8000, 8000, 0), makeLine(8000, 0, 0, 8000),
         makeLine(0, 8000, 0, 0), makeLine(0, 0, -4000, 0)});
  markAll();
  F().offsetobj = 4;
  F().offsetautowindowfunc(-2000, -3000, 5, 1);
  std::vector<int> offsetOf(5, 0);
  for (int32_t k = 5; k < F().objnum; ++k)
    for (int32_t s = 0; s < 4; ++s) {
      const CadObject& o = objects[s];
      const double dx = o.x2 - o.x1, dy = o.y2 - o.y1, l = std::hypot(dx, dy);
      const double mx = (objects[k].x1 + objects[k].x2) / 2.0, my = (objects[k].y1 + objects[k].y2) / 2.0;
      offsetOf[s] += std::fabs(((mx - o.x1) * dy - (my - o.y1) * dx) / l - 900) < 2 ||
                     std::fabs(((mx - o.x1) * dy - (my - o.y1) * dx) / l + 900) < 2;
    }
  if (!F().offsetwindowrefused.empty()) return;
  for (int32_t s = 0; s < 4; ++s) EXPECT_GT(offsetOf[s], 0) << "side " << s << " has no offset and no box";
}

TEST_F(OffsetTest, WindowOffsetCutsNotIntoARectangleWhoseDiagonalsCrossWithoutAJoint) {
  // A 30 by 20 mm rectangle with both diagonals, crossing with no joint,
  // clicked outside: no region found round one diagonal is the part, and
  // no offset of the other may be kept alone. Nothing made comes into the
  // rectangle; what has no ring is named in the box. Either diagonal drawn
  // first.
  const int w = 17008, h = 11339;  // 30 by 20 mm
  for (const bool risingfirst : {true, false}) {
    SCOPED_TRACE(risingfirst ? "rising diagonal first" : "falling diagonal first");
    freshMainForm();
    const CadObject rising = makeLine(0, 0, w, h), falling = makeLine(w, 0, 0, h);
    rectangle(0, 0, w, h);
    store({risingfirst ? rising : falling, risingfirst ? falling : rising});
    markAll();
    F().offsetobj = 0;
    F().offsetautowindowfunc(w / 2, -3000, 6, 1);
    for (int32_t k = 6; k < F().objnum; ++k) {
      const CadObject& o = objects[k];
      for (int t = 0; t <= 20; ++t) {
        const double x = o.x1 + (o.x2 - o.x1) * t / 20.0, y = o.y1 + (o.y2 - o.y1) * t / 20.0;
        const bool in = x > 1 && x < w - 1 && y > 1 && y < h - 1;
        EXPECT_FALSE(in) << "piece " << k - 6 << " at (" << x << ", " << y << ")";
        if (in) break;
      }
    }
    const bool ringround = F().objnum >= 6 + 4;
    EXPECT_TRUE(ringround || !F().offsetwindowrefused.empty()) << "no ring and no box";
  }
}

}  // namespace

namespace {

TEST_F(OffsetTest, WindowOffsetGivesARectangleDrawnTwiceOneRingForBothCopies) {
  // The second copy runs the other way and has a rout element. One ring
  // (outside, as clicked); with Duplicate off both copies are replaced by
  // it, the rout element with them.
  for (const uint8_t duplicate : {1, 0}) {
    SCOPED_TRACE(duplicate ? "Duplicate ticked" : "Duplicate unticked");
    freshMainForm();
    rectangle();
    store({makeLine(0, 0, 0, 6000), makeLine(0, 6000, 10000, 6000), makeLine(10000, 6000, 10000, 0),
           makeLine(10000, 0, 0, 0)});
    ASSERT_TRUE(appendRoutElement(5, false, false));
    markAll();
    F().duplicate = duplicate;
    F().offsetobj = 0;
    F().offsetautowindowfunc(5000, -3000, F().objnum, 1);
    ASSERT_EQ(F().objnum, duplicate ? 12 : 4);
    const std::vector<std::vector<int>> ring = {
        {-900, -900, 10900, -900}, {10900, -900, 10900, 6900}, {10900, 6900, -900, 6900}, {-900, 6900, -900, -900}};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(ends(objects[F().objnum - 4 + k]), ring[k]) << k;
    EXPECT_EQ(F().tracecnt, duplicate ? 1 : 0);
    EXPECT_TRUE(linksConsistent());
  }
}

}  // namespace
