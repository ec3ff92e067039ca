// The last look at a made ring or pass against its outline as drawn: what
// a faulty rule before it could make, and the check's answer to each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "geometry/convcl.h"
#include "toolpath/as_drawn_check.h"
#include "toolpath/drawn_sides.h"
#include "toolpath/joints.h"
#include "toolpath_fixture.h"

namespace asdrawntest {

using asdrawn::Fault;
using pocketloop::Element;

constexpr double PI = 3.14159265358979323846;
constexpr double R = 900;  // the tool's radius of the shipped settings (MachineUnit)

Element line(double x1, double y1, double x2, double y2) {
  Element e;
  e.x1 = x1, e.y1 = y1, e.x2 = x2, e.y2 = y2;
  return e;
}
// An arc about (cx, cy) from angle a0 turning by `sweep` degrees (negative:
// clockwise).
Element arc(double cx, double cy, double r, double a0, double sweep) {
  Element e;
  e.arc = true, e.cx = cx, e.cy = cy, e.r = r;
  e.turn = sweep < 0 ? -1 : 1, e.sweep = std::fabs(sweep) * PI / 180;
  const double a1 = (a0 + sweep) * PI / 180;
  e.x1 = cx + r * std::cos(a0 * PI / 180), e.y1 = cy + r * std::sin(a0 * PI / 180);
  e.x2 = cx + r * std::cos(a1), e.y2 = cy + r * std::sin(a1);
  return e;
}
// The ring round the rectangle (0, 0)-(w, h) at `d`, outside it (d > 0)
// with round corners, or inside it (d < 0) with sharp ones.
std::vector<Element> ringAt(double w, double h, double d) {
  if (d < 0) {
    const double a = -d;
    return {line(a, a, w - a, a), line(w - a, a, w - a, h - a), line(w - a, h - a, a, h - a), line(a, h - a, a, a)};
  }
  return {line(0, -d, w, -d), arc(w, 0, d, -90, 90),  line(w + d, 0, w + d, h), arc(w, h, d, 0, 90),
          line(w, h + d, 0, h + d), arc(0, h, d, 90, 90), line(-d, h, -d, 0),     arc(0, 0, d, 180, 90)};
}

class AsDrawnCheck : public ToolpathTest {
 protected:
  // A 10000 x 6000 rectangle drawn as four lines, or (`open`) without its
  // right side, which closes it only as the generator took it.
  asdrawn::Outline rectangle(bool inside, bool open = false) {
    store({makeLine(0, 0, 10000, 0), makeLine(10000, 0, 10000, 6000), makeLine(10000, 6000, 0, 6000),
           makeLine(0, 6000, 0, 0)});
    asdrawn::Outline o;
    for (int32_t i = 0; i < 4; ++i) {
      if (!open || i != 1) o.drawn.push_back(i);
      o.loop.push_back(pocketloop::elementOf(i, true));
    }
    o.inside = inside;
    return o;
  }
};

TEST_F(AsDrawnCheck, RefusesWhatAFaultyRuleCouldMakeAndKeepsARightRing) {
  // Each made ring or pass of a rectangle, clicked outside or inside: the
  // right ones pass; one a tool radius into the part, one that comes nearer
  // than the radius less the drawing tolerance, one across the outline where a gap
  // was closed over, and a pass outside a pocket clicked inside are
  // refused, each by what is wrong with it.
  const double rounding = 0.0003 * conv.cmtomach;
  std::vector<Element> across = ringAt(10000, 6000, -R);
  across.push_back(line(8000, 3000, 10500, 3000));  // out where the right side was closed
  // Round the right side by half a circle, first, its start a unit in
  // from where its angle puts it, as a stored arc's rounded end lies.
  std::vector<Element> halfround = ringAt(10000, 6000, R);
  halfround.erase(halfround.begin(), halfround.begin() + 4);
  halfround.insert(halfround.begin(), arc(10000, 3000, 3000 + R, -90, 180));
  halfround.push_back(line(0, -R, 10000, -R));
  halfround[0].x1 -= 1;
  const struct {
    const char* what;
    bool inside;
    bool open;
    std::vector<Element> made;
    Fault fault;
  } rows[] = {
      {"ring outside", false, false, ringAt(10000, 6000, R), Fault::None},
      {"ring outside, a hair short of the radius", false, false, ringAt(10000, 6000, R - rounding + 0.1), Fault::None},
      {"ring outside, half a circle round the right side", false, false, halfround, Fault::None},
      {"ring inside the part, a radius off", false, false, ringAt(10000, 6000, -R), Fault::OtherSide},
      {"ring outside, 0.06 mm too near", false, false, ringAt(10000, 6000, R - 0.006 * conv.cmtomach), Fault::Near},
      {"pass inside", true, false, ringAt(10000, 6000, -R), Fault::None},
      {"pass inside, 0.06 mm too near", true, false, ringAt(10000, 6000, -(R - 0.006 * conv.cmtomach)), Fault::Near},
      {"pass outside a pocket clicked inside", true, false, ringAt(10000, 6000, R), Fault::OtherSide},
      {"pass across the outline where it was closed", true, true, across, Fault::Across},
      {"pass inside an outline closed where it is open", true, true, ringAt(10000, 6000, -R), Fault::None},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    SetUp();
    const asdrawn::Check check(rectangle(row.inside, row.open), R);
    EXPECT_EQ(check.of(row.made).fault, row.fault);
  }
}

TEST_F(AsDrawnCheck, RefusesARingOfManyPiecesWhereTheFirstPieceTooNearLiesWhicheverItIs) {
  // The ring round the rectangle with each side made of five pieces, and
  // one piece, or two, pulled 5 units nearer the outline than the radius:
  // at the ring's start, in its middle, at its end, a corner's arc or a
  // side's piece, it is refused where that piece comes nearest, the first
  // of two in the ring's order; the ring left whole is kept.
  std::vector<Element> ring;
  for (const Element& e : ringAt(10000, 6000, R)) {
    if (e.arc) {
      ring.push_back(e);
      continue;
    }
    for (int k = 0; k < 5; ++k)
      ring.push_back(line(e.x1 + (e.x2 - e.x1) * k / 5, e.y1 + (e.y2 - e.y1) * k / 5,
                          e.x1 + (e.x2 - e.x1) * (k + 1) / 5, e.y1 + (e.y2 - e.y1) * (k + 1) / 5));
  }
  const auto pulled = [](Element e) {  // towards the outline, on the ring's left
    if (e.arc) {
      const double s = (e.r - 5) / e.r;
      e.x1 = e.cx + (e.x1 - e.cx) * s, e.y1 = e.cy + (e.y1 - e.cy) * s;
      e.x2 = e.cx + (e.x2 - e.cx) * s, e.y2 = e.cy + (e.y2 - e.cy) * s, e.r -= 5;
      return e;
    }
    const double dx = e.x2 - e.x1, dy = e.y2 - e.y1, l = std::hypot(dx, dy);
    e.x1 -= 5 * dy / l, e.x2 -= 5 * dy / l, e.y1 += 5 * dx / l, e.y2 += 5 * dx / l;
    return e;
  };
  const asdrawn::Outline outline = rectangle(false);
  EXPECT_EQ(asdrawn::Check(outline, R).of(ring).fault, Fault::None);
  std::vector<std::vector<size_t>> rows;
  for (size_t k = 0; k < ring.size(); ++k) rows.push_back({k});
  for (const std::vector<size_t>& two : {std::vector<size_t>{3, 17}, {0, 23}, {12, 13}, {7, 4}}) rows.push_back(two);
  for (const std::vector<size_t>& row : rows) {
    SCOPED_TRACE("pulled " + std::to_string(row[0]) + (row.size() > 1 ? " and " + std::to_string(row[1]) : ""));
    std::vector<Element> made = ring;
    for (const size_t k : row) made[k] = pulled(made[k]);
    const asdrawn::Finding f = asdrawn::Check(outline, R).of(made);
    EXPECT_EQ(f.fault, Fault::Near);
    const size_t first = *std::min_element(row.begin(), row.end());
    EXPECT_LT(pocketloop::distanceTo(made[first], f.x, f.y), 1e-6);
  }
}

TEST_F(AsDrawnCheck, AllowsAsMuchAsTheRulesMovedTheDrawingAndNoMore) {
  // The rectangle's right side drawn `off` units right of where its
  // neighbours end, and taken where they end: a ring made right from what
  // was taken comes `off` nearer that side, which is allowed up to the
  // drawing tolerance. A ring farther in still, or one a rule made from a
  // side it moved farther than the tolerance, is refused.
  const struct {
    const char* what;
    double off, nearer;  // how far the side was moved, and the ring made nearer than it should be
    double miss;
    Fault fault;
  } rows[] = {
      {"moved 20 units, ring right", 20, 0, 20, Fault::None},
      {"moved 20 units, ring 5 units too near", 20, 5, 20, Fault::Near},
      {"moved 60 units, ring right", 60, 0, offsetting::JOINTGAP, Fault::Near},
      {"as drawn, ring a unit nearer", 0, 1, 0, Fault::None},
      {"as drawn, ring 3 units nearer", 0, 3, 0, Fault::Near},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    SetUp();
    const int32_t x = static_cast<int32_t>(10000 + row.off);
    store({makeLine(0, 0, 10000, 0), makeLine(x, 0, x, 6000), makeLine(10000, 6000, 0, 6000), makeLine(0, 6000, 0, 0)});
    asdrawn::Outline o;
    for (int32_t i = 0; i < 4; ++i) o.drawn.push_back(i), o.taken.push_back(i);
    o.loop = {line(0, 0, 10000, 0), line(10000, 0, 10000, 6000), line(10000, 6000, 0, 6000), line(0, 6000, 0, 0)};
    for (int32_t i = 0; i < 4; ++i) o.loop[i].source = i;
    std::vector<Element> drawn;
    for (const int32_t i : o.drawn) drawn.push_back(asdrawn::pieceOf(i));
    EXPECT_NEAR(asdrawn::drawingMiss(drawn, o.taken, o.loop), row.miss, 1e-9);
    const asdrawn::Check check(o, R);
    EXPECT_EQ(check.of(ringAt(10000, 6000, R - row.nearer)).fault, row.fault);
  }
}

TEST_F(AsDrawnCheck, AllowsEachPieceTheMissOfItsOwnJointsOnly) {
  // The rectangle's right side drawn on 20 units past the top's end, taken
  // as drawn: a ring round the corner comes 20 units nearer the right
  // side's end than the radius, which that joint's miss allows; the left
  // side, whose joints meet exactly, is allowed no miss.
  store({makeLine(0, 0, 10000, 0), makeLine(10000, 0, 10000, 6020), makeLine(10000, 6000, 0, 6000),
         makeLine(0, 6000, 0, 0)});
  asdrawn::Outline o;
  for (int32_t i = 0; i < 4; ++i) o.drawn.push_back(i), o.taken.push_back(i), o.loop.push_back(pocketloop::elementOf(i, true));
  const asdrawn::Check check(o, R);
  const struct {
    const char* what;
    double leftnearer;  // the ring's left side made nearer than the radius
    Fault fault;
  } rows[] = {
      {"ring right", 0, Fault::None},
      {"left side a unit nearer", 1, Fault::None},
      {"left side 10 units nearer", 10, Fault::Near},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<Element> ring = ringAt(10000, 6000, R);
    const double left = R - row.leftnearer;
    ring[6] = line(-left, 6000, -left, 0);
    EXPECT_EQ(check.of(ring).fault, row.fault);
  }
}

TEST_F(AsDrawnCheck, TellsTheJointsOfARunOfShortChordsFromTheirOwnEnds) {
  // The rectangle's top right corner turned by two chords shorter than the
  // tolerance, each joint of the run missing by 10 or 11.2 units: the ends
  // of the sides either side lie 30 units apart, too far to be one joint,
  // and the run was told as meeting exactly, so that a ring the rules made
  // a few units nearer the chords was refused. Each piece of the run is
  // allowed its own joints' miss. At the bottom left corner the sides miss
  // by 4 units and a stray chord ends 15 units off the bottom's end: the
  // chord is allowed 15, the bottom only the 4 of the joint it makes.
  store({makeLine(0, 0, 10000, 0), makeLine(10000, 0, 10000, 5970), makeLine(10000, 5980, 10005, 5990),
         makeLine(10015, 5995, 10000, 6000), makeLine(10000, 6000, 0, 6000), makeLine(0, 6000, 0, 4),
         makeLine(-15, 0, -40, -10)});
  const std::vector<double> misses = asdrawn::jointMisses({0, 1, 2, 3, 4, 5, 6});
  const double across = std::hypot(10, 5);
  const double want[] = {4, 10, across, across, 0, 4, 15};
  ASSERT_EQ(misses.size(), std::size(want));
  for (size_t k = 0; k < misses.size(); ++k) EXPECT_NEAR(misses[k], want[k], 1e-9) << "piece " << k;
}

TEST_F(AsDrawnCheck, HoldsALineAndAnArcApartByTheirNearestPoints) {
  // A made arc held to a drawn line, and a made line to a drawn arc, each
  // a unit either side of the least distance allowed: arcs turned towards
  // the line or away from it, whose circle crosses the line or touches it
  // past its end, whose sweep reaches just past square to it, whose stored
  // ends lie off its circle, and arcs across it. The gap is where the two
  // come nearest, worked out for each by hand.
  store({makeLine(0, 0, 10000, 0)});
  asdrawn::Outline o;
  o.drawn = {0};
  const double least = asdrawn::Check(o, R).least();
  const auto lowered = [](Element e, double by) {  // its stored ends moved down off its circle
    e.y1 -= by, e.y2 -= by;
    return e;
  };
  // A circle of radius 2000 whose centre lies `d` from the line's end,
  // 2000 above its extension, comes `d` - 2000 from the end.
  const auto past = [](double gap) { return 10000 + std::sqrt(std::pow(2000 + gap, 2) - 2000.0 * 2000.0); };
  const double sin1 = 2000 * std::sin(PI / 180);
  const struct {
    const char* what;
    Element made;
    double gap;
  } rows[] = {
      {"turned towards the line, clear", arc(5000, least + 1 + 2000, 2000, 200, 140), least + 1},
      {"turned towards the line, too near", arc(5000, least - 1 + 2000, 2000, 200, 140), least - 1},
      {"turned away, its circle across the line, ends clear", arc(5000, least + 1, 2000, 0, 180), least + 1},
      {"turned away, its circle across the line, ends too near", arc(5000, least - 1, 2000, 0, 180), least - 1},
      {"turned away clockwise, ends clear", arc(5000, least + 1, 2000, 180, -180), least + 1},
      {"turned away, its sweep a degree past square", arc(5000, least + 1, 2000, -1, 182), least + 1 - sin1},
      {"turned away, its sweep a degree short of square, clear",
       arc(5000, least + 1 - sin1, 2000, 1, 178), least + 1},
      {"turned away, ends off its circle by 3 units", lowered(arc(5000, least + 1, 2000, 0, 180), 3), least - 2},
      {"turned away, ends off its circle by half a unit", lowered(arc(5000, least + 1.5, 2000, 0, 180), 0.5),
       least + 1},
      {"its circle touching the line past its end, clear", arc(past(least + 1), 2000, 2000, 180, 180), least + 1},
      {"its circle touching the line past its end, too near", arc(past(least - 1), 2000, 2000, 180, 180), least - 1},
      {"across the line", arc(5000, 500, 2000, 180, 180), 0},
      {"across the line, turned away", arc(5000, -500, 2000, 0, 180), 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(asdrawn::Check(o, R).of({row.made}).fault, row.gap < least ? Fault::Near : Fault::None);
  }
  // A drawn arc over (5000, 5000), its upper half (ends at y = 5000), and
  // its lower half (lowest at y = 2000), each with a line under it.
  const struct {
    const char* what;
    int begin, end;
    double y;  // the line's
    double gap;
  } under[] = {
      {"the upper half over a line inside its circle, clear", 0, 180, 5000 - least - 1, least + 1},
      {"the upper half over a line inside its circle, too near", 0, 180, 5000 - least + 1, least - 1},
      {"the lower half over a line, clear", 180, 360, 2000 - least - 1, least + 1},
      {"the lower half over a line, too near", 180, 360, 2000 - least + 1, least - 1},
      {"the upper half across a line", 0, 180, 6000, 0},
  };
  for (const auto& row : under) {
    SCOPED_TRACE(row.what);
    SetUp();
    store({makeArc(5000, 5000, 3000, row.begin * 3600, row.end * 3600)});
    EXPECT_EQ(asdrawn::Check(o, R).of({line(1000, row.y, 9000, row.y)}).fault,
              row.gap < least ? Fault::Near : Fault::None);
  }
}

TEST_F(AsDrawnCheck, HoldsARingMadeClearOfChordsToTheChordsAsDrawn) {
  // The rectangle's right side drawn as two chords meeting exactly 5 units
  // out, and taken as one straight side: a ring the radius from the side
  // as taken comes 5 units nearer the chords' joint, which the drawing's
  // own miss allows only while the rule that made the ring was not to keep
  // clear of the chords as drawn (`held`). A ring held to them and made
  // clear of them passes.
  const struct {
    const char* what;
    bool held;
    double out;  // how much farther out than the radius the ring is made
    Fault fault;
  } rows[] = {
      {"taken as one side, ring from it", false, 0, Fault::None},
      {"held to the chords, ring from the side as taken", true, 0, Fault::Near},
      {"held to the chords, ring clear of them", true, 5, Fault::None},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    SetUp();
    store({makeLine(0, 0, 10000, 0), makeLine(10000, 0, 10005, 3000), makeLine(10005, 3000, 10000, 6000),
           makeLine(10000, 6000, 0, 6000), makeLine(0, 6000, 0, 0)});
    asdrawn::Outline o;
    o.drawn = {0, 1, 2, 3, 4};
    o.taken = {0, 1, 1, 2, 3};
    o.loop = {line(0, 0, 10000, 0), line(10000, 0, 10000, 6000), line(10000, 6000, 0, 6000), line(0, 6000, 0, 0)};
    if (row.held) o.held = {0, 1, 1, 0, 0};
    const asdrawn::Check check(o, R);
    EXPECT_EQ(check.of(ringAt(10000, 6000, R + row.out)).fault, row.fault);
  }
}

TEST_F(AsDrawnCheck, TakesAwayPiecesOfNoClosedRing) {
  // A ring with a piece 23 units long apart from it, or two leading off one
  // of its joints; a ring left open; a whole circle, closed on itself.
  const std::vector<Element> ring = ringAt(10000, 6000, R);
  const struct {
    const char* what;
    std::vector<Element> made;
    std::vector<uint8_t> stray;
  } rows[] = {
      {"a ring", ring, std::vector<uint8_t>(8, 0)},
      {"a ring and a piece apart", {ring[0], ring[1], ring[2], ring[3], ring[4], ring[5], ring[6], ring[7],
                                    line(5000, 100, 5023, 100)}, {0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {"a ring and two pieces leading off it", {ring[0], ring[1], ring[2], line(10900, 6000, 10860, 6020),
                                                line(10860, 6020, 10820, 6060), ring[3], ring[4], ring[5], ring[6], ring[7]},
       {0, 0, 0, 1, 1, 0, 0, 0, 0, 0}},
      {"a ring left open", {ring[0], ring[1], ring[2], ring[3], ring[4], ring[5], ring[6]}, std::vector<uint8_t>(7, 1)},
      {"a whole circle", {arc(0, 0, 5000, 30, 360)}, {0}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(asdrawn::strayPieces(row.made), row.stray);
  }
}

TEST_F(AsDrawnCheck, RefusesTheRingOfABrokenRuleAndKeepsTheGeneratorsOwn) {
  // A rounded plate of lines and quarter arcs, its ring made by the window
  // offset clicked outside it. Held to the plate as drawn, the ring made
  // for the tool passes; the same ring as a rule that took the wrong
  // radius, or moved the outline, or put it on the other side would have
  // made it is refused, each for what is wrong with it.
  store({makeLine(1000, 0, 9000, 0), makeArc(9000, 1000, 1000, -3600 * 90, 0), makeLine(10000, 1000, 10000, 5000),
         makeArc(9000, 5000, 1000, 0, 3600 * 90), makeLine(9000, 6000, 1000, 6000),
         makeArc(1000, 5000, 1000, 3600 * 90, 3600 * 180), makeLine(0, 5000, 0, 1000),
         makeArc(1000, 1000, 1000, 3600 * 180, 3600 * 270)});
  const int32_t drawn = F().objnum;
  markAll();
  F().duplicate = 1;
  F().offsetobj = 0;
  F().offsetautowindowfunc(5000, -3000, drawn, 1);
  ASSERT_TRUE(F().offsetwindowrefused.empty());
  std::vector<Element> ring;
  for (int32_t k = drawn; k < F().objnum; ++k) ring.push_back(asdrawn::pieceOf(k));
  ASSERT_EQ(ring.size(), 8u);
  const auto outline = [&](bool inside) {
    asdrawn::Outline o;
    for (int32_t i = 0; i < drawn; ++i) o.drawn.push_back(i), o.loop.push_back(pocketloop::elementOf(i, true));
    o.inside = inside;
    return o;
  };
  const double radius = F().drilldiameter * conv.cmtomach / 2;
  std::vector<Element> moved = ring;
  for (Element& e : moved) e.x1 -= 20, e.x2 -= 20, e.cx -= 20;
  const struct {
    const char* what;
    double radius;
    bool inside;
    const std::vector<Element>& made;
    Fault fault;
  } rows[] = {
      {"the ring made", radius, false, ring, Fault::None},
      {"for a tool 0.02 mm wider", radius + 0.002 * conv.cmtomach / 2, false, ring, Fault::Near},
      {"moved 20 units towards the plate", radius, false, moved, Fault::Near},
      {"on the other side", radius, true, ring, Fault::OtherSide},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(asdrawn::Check(outline(row.inside), row.radius).of(row.made).fault, row.fault);
  }
}

TEST_F(AsDrawnCheck, HoldsEachRingToTheClicksSideOfTheOutlinesAsDrawnWhateverTheRulesTookItsSideToBe) {
  // A frame round a letter with a counter, the letter's lower left corner
  // left open by 300 units, clicked in the frame: the letter's ring lies
  // outside it, the counter's inside the counter. Where a rule lost the
  // letter or nested the counter wrongly and took the other side for a
  // ring, the outlines as drawn still refuse it.
  const auto square = [](int x0, int y0, int x1, int y1, int open) {
    return std::vector<CadObject>{makeLine(x0 + open, y0, x1, y0), makeLine(x1, y0, x1, y1), makeLine(x1, y1, x0, y1),
                                  makeLine(x0, y1, x0, y0)};
  };
  std::vector<CadObject> all = square(-20000, -20000, 30000, 26000, 0);
  for (const CadObject& o : square(0, 0, 10000, 6000, 300)) all.push_back(o);
  for (const CadObject& o : square(3000, 2000, 7000, 4000, 0)) all.push_back(o);
  for (const CadObject& o : all) ASSERT_TRUE(appendObject(o, true));
  std::vector<int32_t> pieces;
  for (int32_t i = 0; i < 12; ++i) pieces.push_back(i);
  const asdrawn::Sides sides(pieces, offsetting::JOINTGAP, R);
  ASSERT_EQ(sides.parity(-10000, 3000), 1);
  const auto shifted = [](std::vector<Element> ring, double dx, double dy) {
    for (Element& e : ring) e.x1 += dx, e.x2 += dx, e.y1 += dy, e.y2 += dy, e.cx += dx, e.cy += dy;
    return ring;
  };
  const struct {
    const char* what;
    int32_t first;  // the outline's first piece
    bool inside;    // the side the rules took
    std::vector<Element> made;
    Fault fault;
  } rows[] = {
      {"the letter's ring outside it", 4, false, ringAt(10000, 6000, R), Fault::None},
      {"the counter's ring inside it", 8, true, shifted(ringAt(4000, 2000, -R), 3000, 2000), Fault::None},
      {"the counter's ring outside it, in the letter", 8, false, shifted(ringAt(4000, 2000, R), 3000, 2000),
       Fault::OtherSide},
      {"the letter's ring inside it", 4, true, ringAt(10000, 6000, -R), Fault::OtherSide},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    asdrawn::Outline o;
    for (int32_t i = row.first; i < row.first + 4; ++i) o.drawn.push_back(i), o.loop.push_back(pocketloop::elementOf(i, true));
    o.inside = row.inside;
    o.sides = &sides, o.parity = 1;
    EXPECT_EQ(asdrawn::Check(o, R).of(row.made).fault, row.fault);
  }
}

}  // namespace asdrawntest
