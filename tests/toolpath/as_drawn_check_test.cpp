// The last look at a made ring or pass against its outline as drawn: what
// a faulty rule before it could make, and the check's answer to each.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/convcl.h"
#include "toolpath/as_drawn_check.h"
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
  const struct {
    const char* what;
    bool inside;
    bool open;
    std::vector<Element> made;
    Fault fault;
  } rows[] = {
      {"ring outside", false, false, ringAt(10000, 6000, R), Fault::None},
      {"ring outside, a hair short of the radius", false, false, ringAt(10000, 6000, R - rounding + 0.1), Fault::None},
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

TEST_F(AsDrawnCheck, AllowsTheDrawingsOwnMissAndNoMore) {
  // A joint of the rectangle missing by 20 units, less than the drawing
  // tolerance (28.3 units): a ring that comes up to the tolerance nearer a
  // piece is the rules' joints met, one farther in is not.
  store({makeLine(0, 0, 10000, 0), makeLine(10000, 20, 10000, 6000), makeLine(10000, 6000, 0, 6000),
         makeLine(0, 6000, 0, 0)});
  asdrawn::Outline o;
  for (int32_t i = 0; i < 4; ++i) o.drawn.push_back(i), o.loop.push_back(pocketloop::elementOf(i, true));
  o.loop.insert(o.loop.begin() + 1, line(10000, 0, 10000, 20));
  EXPECT_DOUBLE_EQ(asdrawn::endMiss(o.drawn), 20);
  const asdrawn::Check check(o, R);
  EXPECT_FALSE(check.of(ringAt(10000, 6000, R - 28)));
  EXPECT_EQ(check.of(ringAt(10000, 6000, R - 34)).fault, Fault::Near);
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
      {"a ring and two pieces leading off it", {ring[0], ring[1], ring[2], line(10900, 6000, 10880, 6010),
                                                line(10880, 6010, 10860, 6030), ring[3], ring[4], ring[5], ring[6], ring[7]},
       {0, 0, 0, 1, 1, 0, 0, 0, 0, 0}},
      {"a ring left open", {ring[0], ring[1], ring[2], ring[3], ring[4], ring[5], ring[6]}, std::vector<uint8_t>(7, 1)},
      {"a whole circle", {arc(0, 0, 5000, 30, 360)}, {0}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(asdrawn::strayPieces(row.made), row.stray);
  }
}

}  // namespace asdrawntest
