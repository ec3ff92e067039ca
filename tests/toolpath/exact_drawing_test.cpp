// The drawing made exact: ends within the drawing tolerance meet where the
// pieces cross, each along its own line or circle, corner pieces give way
// to their neighbours' crossing, and neither order nor direction matters;
// and what the window offset and the contour pocket make of such drawings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/numbers.h"
#include "toolpath/exact_drawing.h"
#include "toolpath/joints.h"
#include "toolpath/pocket_loop.h"
#include "toolpath_fixture.h"

namespace exacttest {

using planecurves::Pt;
using pocketloop::Element;

constexpr double PI = 3.14159265358979323846;
constexpr double MM = 14400.0 / 25.4;  // store units in a millimetre
constexpr double TOL = offsetting::JOINTGAP;

Element lineOf(Pt a, Pt b, int32_t source = -1) {
  Element e;
  e.source = source;
  e.x1 = a.x, e.y1 = a.y, e.x2 = b.x, e.y2 = b.y;
  return e;
}
// An arc about c from the angle a0 (degrees), turning by sweep degrees
// (`turn` +1 counter-clockwise).
Element arcOf(Pt c, double r, double a0, double sweep, int turn, int32_t source = -1) {
  Element e;
  e.source = source;
  e.arc = true;
  e.cx = c.x, e.cy = c.y, e.r = r, e.turn = turn, e.sweep = sweep * PI / 180;
  const double s = a0 * PI / 180, t = s + turn * e.sweep;
  e.x1 = c.x + r * std::cos(s), e.y1 = c.y + r * std::sin(s);
  e.x2 = c.x + r * std::cos(t), e.y2 = c.y + r * std::sin(t);
  return e;
}

double distanceToLineOf(const Element& source, Pt p) {
  const double dx = source.x2 - source.x1, dy = source.y2 - source.y1;
  return std::fabs(dx * (p.y - source.y1) - dy * (p.x - source.x1)) / std::hypot(dx, dy);
}
// Whether e lies on the line or circle of the piece it was made from, and
// runs the same way.
::testing::AssertionResult onItsOwn(const Element& e, const Element& source) {
  const Pt a{e.x1, e.y1}, b{e.x2, e.y2};
  if (e.arc != source.arc) return ::testing::AssertionFailure() << "changed kind";
  if (!e.arc) {
    double da = distanceToLineOf(source, a), db = distanceToLineOf(source, b);
    const double along = (b.x - a.x) * (source.x2 - source.x1) + (b.y - a.y) * (source.y2 - source.y1);
    // A line shorter than the tolerance has no way of its own worth
    // keeping: it may turn to its joints, each end within the tolerance of
    // where it was drawn.
    if (std::hypot(source.x2 - source.x1, source.y2 - source.y1) < TOL &&
        std::hypot(a.x - source.x1, a.y - source.y1) <= TOL && std::hypot(b.x - source.x2, b.y - source.y2) <= TOL)
      da = db = 0;
    if (da > 1e-6 || db > 1e-6 || !(along > 0))
      return ::testing::AssertionFailure() << "line tilted or turned: ends " << da << " and " << db << " off its line";
    return ::testing::AssertionSuccess();
  }
  const double ra = std::hypot(a.x - e.cx, a.y - e.cy), rb = std::hypot(b.x - e.cx, b.y - e.cy);
  if (e.cx != source.cx || e.cy != source.cy || e.r != source.r || e.turn != source.turn ||
      std::fabs(ra - e.r) > 1e-6 || std::fabs(rb - e.r) > 1e-6)
    return ::testing::AssertionFailure() << "arc moved off its circle: ends " << ra - e.r << " and " << rb - e.r;
  return ::testing::AssertionSuccess();
}

// A w x h rectangle from (x, y), counter-clockwise from its bottom left
// corner, in millimetres, sides by their number; `cut` cuts corner `at`
// by a line (100) `cut` mm along each side.
std::vector<Element> rectangle(double x, double y, double w, double h, int at = -1, double cut = 0) {
  const Pt c[4] = {{x * MM, y * MM}, {(x + w) * MM, y * MM}, {(x + w) * MM, (y + h) * MM}, {x * MM, (y + h) * MM}};
  const auto toward = [&](Pt a, Pt b) {
    const double l = std::hypot(b.x - a.x, b.y - a.y);
    return Pt{a.x + (b.x - a.x) * cut * MM / l, a.y + (b.y - a.y) * cut * MM / l};
  };
  std::vector<Element> out;
  for (int k = 0; k < 4; ++k) {
    Pt a = c[k], b = c[(k + 1) % 4];
    if (k == at) {
      a = toward(c[k], b);
      out.push_back(lineOf(toward(c[k], c[(k + 3) % 4]), a, 100));
    }
    if ((k + 1) % 4 == at) b = toward(c[(k + 1) % 4], c[k]);
    out.push_back(lineOf(a, b, k));
  }
  return out;
}

// A slot `length` mm between its arcs' centres and `width` mm wide, along x
// from (x, y), counter-clockwise; the right arc's centre `off` mm to the
// right, so the lines stop short of it, and `up` mm up.
std::vector<Element> slot(double x, double y, double length, double width, double off, double up = 0) {
  const double r = width / 2 * MM;
  const Pt left{x * MM, (y + width / 2) * MM}, right{(x + length + off) * MM, (y + width / 2 + up) * MM};
  return {lineOf({x * MM, y * MM}, {(x + length) * MM, y * MM}, 0), arcOf(right, r, -90, 180, 1, 1),
          lineOf({(x + length) * MM, (y + width) * MM}, {x * MM, (y + width) * MM}, 2), arcOf(left, r, 90, 180, 1, 3)};
}

// An arc from s to e about c as stored: its ends where they were written,
// which may lie off its circle.
Element arcThrough(Pt s, Pt e, Pt c, double r, int turn, int32_t source) {
  Element a = lineOf(s, e, source);
  a.arc = true, a.cx = c.x, a.cy = c.y, a.r = r, a.turn = turn;
  a.sweep = std::remainder(turn * (std::atan2(e.y - c.y, e.x - c.x) - std::atan2(s.y - c.y, s.x - c.x)), 2 * PI);
  if (a.sweep < 0) a.sweep += 2 * PI;
  return a;
}

// A slot of four arcs as a user's drawing stored it (store units), its
// ends moved within the tolerance: its outer wall, a half-circle end whose
// ends lie a unit and more off its circle, and the inner wall, each
// meeting the next nearly tangent and a few units apart.
std::vector<Element> curvedSlotOfArcs() {
  return {arcThrough({35066, 53037}, {47932, 51140}, {40546, 45643}, 9205, -1, 3),
          arcThrough({47936, 51135}, {45489, 49312}, {46711, 50225}, 1526, -1, 1),
          arcThrough({45484, 49318}, {36878, 50582}, {40546, 45647}, 6151, 1, 0),
          arcThrough({36877, 50581}, {35064, 53036}, {35971, 51807}, 1526, -1, 2)};
}

// A line and three arcs as a user's drawing stored them (store units),
// mirrored across x = 20000 where asked: the last arc turns near half a
// turn with its ends a unit and more off its circle, and meets the one
// before it at a joint turning away from the inside.
std::vector<Element> lineAndThreeArcs(bool mirrored) {
  const auto at = [mirrored](double x, double y) { return Pt{mirrored ? 40000 - x : x, y}; };
  const int turn = mirrored ? -1 : 1;
  const Pt a = at(24902, 20000), b = at(20000, 24611), d = at(14236, 20000), e = at(20000, 14053);
  return {lineOf(a, b, 0), arcThrough(b, d, at(13194, 27209), 7284, -turn, 1),
          arcThrough(d, e, at(15589, 15545), 4656, turn, 2), arcThrough(e, a, at(22216, 17219), 3865, turn, 3)};
}

// A slot of four arcs as the pocket chains it (store units), its ends moved
// within the tolerance: the first half-circle end meets the outer wall
// exactly, nearly tangent, at a point 3.5 units inside its own circle, and
// leaves the inner wall a few units apart.
std::vector<Element> curvedSlotMeetingExactlyOffItsEnd() {
  return {arcThrough({41420, 181758}, {47887, 174784}, {51672, 184785}, 10691, 1, 0),
          arcThrough({47887, 174784}, {49131, 178058}, {48504, 176419}, 1751, 1, 3),
          arcThrough({49128, 178059}, {44780, 182745}, {51671, 184783}, 7187, -1, 1),
          arcThrough({44778, 182752}, {41420, 181759}, {43099, 182252}, 1751, 1, 2)};
}

// A box about 12.5 x 12.9 mm, two of its sides arcs bowed in to a waist 4.3 mm
// wide, as the store holds it, its top arc drawn 0.02 mm aside: the line
// on its right runs past the arc by a little more than the tolerance along
// itself, the arc past the line, so a joining piece closes the joint and
// the contour crosses itself there.
// An 80 x 60 mm outline with a spike of material 30 mm long down from its
// top side, its second side starting `by` mm to the right of the tip where
// the first ends: at 0.02 mm the sides cross 0.06 mm above the tip, too far
// off for the joint, and a joining piece under the tip closes it.
std::vector<Element> spiked(double by) {
  return {lineOf({-40 * MM, -30 * MM}, {40 * MM, -30 * MM}, 0), lineOf({40 * MM, -30 * MM}, {40 * MM, 30 * MM}, 1),
          lineOf({40 * MM, 30 * MM}, {5 * MM, 30 * MM}, 2),     lineOf({5 * MM, 30 * MM}, {0, 0}, 3),
          lineOf({by * MM, 0}, {-5 * MM, 30 * MM}, 4),          lineOf({-5 * MM, 30 * MM}, {-40 * MM, 30 * MM}, 5),
          lineOf({-40 * MM, 30 * MM}, {-40 * MM, -30 * MM}, 6)};
}

std::vector<Element> waistWithAnArcAside() {
  return {arcThrough({78457, 159892}, {85442, 159984}, {81932, 161282}, 3743, 1, 0),
          lineOf({85431, 159983}, {85526, 152737}, 1),
          arcThrough({85526, 152737}, {78541, 152645}, {82051, 151346}, 3743, 1, 2),
          lineOf({78541, 152645}, {78446, 159892}, 3)};
}

}  // namespace exacttest

using namespace exacttest;

TEST(ExactDrawing, JointsMeetWhereThePiecesCrossWithoutTurningOrTiltingThem) {
  // Each contour made exact: every joint one point, every piece on its own
  // line or circle, with the pieces and joining pieces expected.
  struct Row {
    std::string name;
    std::vector<Element> loop;
    size_t pieces;           // kept, joining pieces included
    std::vector<Pt> joints;  // points that must be joints
  };
  std::vector<Row> rows;
  for (int at = 0; at < 4; ++at)
    rows.push_back({"a 100 x 60 mm rectangle whose corner " + std::to_string(at) + " is cut by a 0.03 x 0.03 mm line",
                    rectangle(0, 0, 100, 60, at, 0.03), 4, {{0, 0}, {100 * MM, 0}, {100 * MM, 60 * MM}, {0, 60 * MM}}});
  {
    // Lines stopping short of a corner, or running past one, as far as the
    // tolerance: the distance from each end to the corner, inclusive.
    for (const double by : {-TOL, -0.03 * MM, 0.045 * MM}) {
      std::vector<Element> r = rectangle(0, 0, 100, 60);
      r[0].x2 += by, r[1].y1 -= by;
      rows.push_back({"lines " + std::to_string(by / MM) + " mm past their corner", r, 4, {{100 * MM, 0}}});
    }
    std::vector<Element> r = rectangle(0, 0, 100, 60);
    r[0].x2 -= 0.06 * MM;
    rows.push_back({"a line 0.06 mm short of its corner", r, 5, {}});
  }
  // The arc 0.02 mm off: each line drawn on along itself to the arc's ends.
  rows.push_back({"slot whose arc's centre is 0.02 mm off", slot(10, 10, 30, 8, 0.02), 4,
                  {{(40 + 0.02) * MM, 10 * MM}, {(40 + 0.02) * MM, 18 * MM}}});
  {
    // Nearly in line with a step between them: a joining piece.
    std::vector<Element> r = rectangle(0, 0, 100, 60);
    r[0].x2 = 50 * MM;
    r.insert(r.begin() + 1, lineOf({50 * MM, 0.02 * MM}, {100 * MM, 0}, 4));
    r[1].y2 = 0;
    rows.push_back({"two lines nearly in line with a 0.02 mm step", r, 6, {}});
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<Element> out = exactdrawing::exactLoop(row.loop);
    EXPECT_EQ(out.size(), row.pieces);
    for (size_t i = 0; i < out.size(); ++i) {
      const Element& e = out[i];
      const Element& n = out[(i + 1) % out.size()];
      EXPECT_TRUE(e.x2 == n.x1 && e.y2 == n.y1) << "joint " << i << " misses by " << std::hypot(e.x2 - n.x1, e.y2 - n.y1);
      // A joining piece follows the piece whose source it takes.
      if (i > 0 && out[i - 1].source == e.source) continue;
      const auto drawn = std::find_if(row.loop.begin(), row.loop.end(), [&](const Element& s) { return s.source == e.source; });
      ASSERT_NE(drawn, row.loop.end());
      EXPECT_TRUE(onItsOwn(e, *drawn)) << "piece " << i;
    }
    for (const Pt& p : row.joints) {
      const bool found = std::any_of(out.begin(), out.end(), [&](const Element& e) { return std::hypot(e.x2 - p.x, e.y2 - p.y) < 0.01; });
      EXPECT_TRUE(found) << "no joint at (" << p.x << ", " << p.y << ")";
    }
  }
}

namespace exacttest {

// A canonical copy of the exact drawing: every kept piece and joining
// piece by its ends in order of place, so that order and direction do not
// count.
std::vector<std::vector<double>> canonical(const exactdrawing::Drawing& d) {
  std::vector<std::vector<double>> out;
  const auto add = [&](const Element& e) {
    std::vector<double> a{e.x1, e.y1}, b{e.x2, e.y2};
    if (b < a) std::swap(a, b);
    out.push_back({a[0], a[1], b[0], b[1], e.arc ? e.r : 0.0});
  };
  for (size_t k = 0; k < d.pieces.size(); ++k)
    if (d.state[k] != 2) add(d.pieces[k]);
  for (const Element& e : d.joins) add(e);
  std::sort(out.begin(), out.end());
  return out;
}

// Ends moved within the drawing tolerance: each line end by up to 0.02 mm
// on its own, each arc's centre by up to 0.008 mm and its ends by up to
// 0.01 mm along it.
std::vector<Element> movedEnds(const std::vector<Element>& in, std::mt19937& rng) {
  std::uniform_real_distribution<double> U(0, 1);
  const auto jitter = [&](double& x, double& y, double r) {
    const double a = 2 * PI * U(rng), d = r * MM * U(rng);
    x += d * std::cos(a), y += d * std::sin(a);
  };
  std::vector<Element> out;
  for (Element e : in) {
    if (e.arc) {
      const double a0 = std::atan2(e.y1 - e.cy, e.x1 - e.cx) * 180 / PI, sweep = e.sweep * 180 / PI;
      Pt c{e.cx, e.cy};
      jitter(c.x, c.y, 0.008);
      const double u = (2 * U(rng) - 1) * 0.01 * MM / e.r * 180 / PI, v = (2 * U(rng) - 1) * 0.01 * MM / e.r * 180 / PI;
      e = arcOf(c, e.r, a0 + e.turn * u, sweep - u + v, e.turn, e.source);
    } else {
      jitter(e.x1, e.y1, 0.02), jitter(e.x2, e.y2, 0.02);
    }
    out.push_back(e);
  }
  return out;
}

// Taken from the first end to the second, as the window offset takes the
// store's pieces: arcs counter-clockwise.
Element forward(Element e) {
  if (e.arc && e.turn < 0) std::swap(e.x1, e.x2), std::swap(e.y1, e.y2), e.turn = 1;
  return e;
}

}  // namespace exacttest

TEST(ExactDrawing, TheOrderAndDirectionOfThePiecesDoNotMatter) {
  // A plate with a hole and a slot, ends moved within the tolerance, then
  // shuffled and lines turned round: the same exact drawing, in which every
  // end meets exactly one other.
  for (int seed = 0; seed < 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(8300 + seed);
    std::vector<Element> drawing = rectangle(0, 0, 30, 20, seed % 4, seed % 3 == 0 ? 0.03 : 0);
    for (const Element& e : rectangle(10, 7, 10, 6)) drawing.push_back(e);
    for (const Element& e : slot(50, 5, 20, 6, 0)) drawing.push_back(e);
    std::vector<Element> moved = movedEnds(drawing, rng);
    for (Element& e : moved) e = forward(e);
    const exactdrawing::Drawing first = exactdrawing::exactPieces(moved);
    std::shuffle(moved.begin(), moved.end(), rng);
    for (Element& e : moved)
      if (!e.arc && rng() % 2) std::swap(e.x1, e.x2), std::swap(e.y1, e.y2);
    const exactdrawing::Drawing second = exactdrawing::exactPieces(moved);
    const auto a = canonical(first), b = canonical(second);
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); ++k)
      for (size_t j = 0; j < a[k].size(); ++j) EXPECT_NEAR(a[k][j], b[k][j], 1e-6) << "piece " << k;
    // Every end meets exactly one other.
    std::vector<Pt> ends;
    for (size_t k = 0; k < second.pieces.size(); ++k)
      if (second.state[k] != 2) ends.push_back({second.pieces[k].x1, second.pieces[k].y1}), ends.push_back({second.pieces[k].x2, second.pieces[k].y2});
    for (const Element& e : second.joins) ends.push_back({e.x1, e.y1}), ends.push_back({e.x2, e.y2});
    for (size_t i = 0; i < ends.size(); ++i) {
      const auto meeting = std::count_if(ends.begin(), ends.end(), [&](Pt p) { return p.x == ends[i].x && p.y == ends[i].y; });
      EXPECT_EQ(meeting, 2) << "end " << i << " at (" << ends[i].x << ", " << ends[i].y << ")";
    }
  }
}

TEST(ExactDrawing, ShortPiecesAtAJointAreKeptInTheirChain) {
  // A closed outline whose joint holds two short pieces, their ends moved
  // so that the first piece's end lies nearer the far end of the shorter
  // piece than its near end: every end still meets exactly one other, and
  // every piece kept lies on its own line, the short ones turned at most
  // within the tolerance. And a run of chords 0.045 mm long, one end of
  // each joint moved by up to that, where a chord's end moved back onto
  // its other joint and met its neighbour's end there exactly, while its
  // end at that joint moved off: still one closed chain.
  const Pt a{0, 0}, p1{10, 0}, q1{1, 8}, p2{1, 30}, q2{1, 60};
  const std::vector<Element> atAJoint = {lineOf({0, 2000}, a, 0), lineOf(p1, q1, 1), lineOf(p2, q2, 2),
                                         lineOf({1, 61}, {2000, 2000}, 3), lineOf({2000, 2000}, {0, 2000}, 4)};
  std::vector<Element> chords;
  const Pt run[][2] = {{{24, 48}, {37, 49}},   {{50, 44}, {95, 27}},   {{75, 42}, {101, 41}},  {{88, 58}, {126, 41}},
                       {{115, 45}, {152, 43}}, {{151, 20}, {152, 43}}, {{177, 45}, {216, 48}}, {{202, 48}, {237, 76}},
                       {{227, 53}, {255, 45}}, {{252, 58}, {289, 64}}, {{277, 65}, {301, 73}}};
  for (const auto& [p, q] : run) chords.push_back(lineOf(p, q, static_cast<int32_t>(chords.size())));
  for (const auto& [p, q] : {std::pair<Pt, Pt>{{301, 73}, {301, 2000}}, {{301, 2000}, {24, 2000}}, {{24, 2000}, {24, 48}}})
    chords.push_back(lineOf(p, q, static_cast<int32_t>(chords.size())));
  for (const std::vector<Element>* drawing : {&atAJoint, static_cast<const std::vector<Element>*>(&chords)}) {
    SCOPED_TRACE(drawing == &chords ? "run of chords" : "short pieces at a joint");
    const exactdrawing::Drawing d = exactdrawing::exactPieces(*drawing);
    std::vector<Pt> ends;
    for (size_t k = 0; k < d.pieces.size(); ++k) {
      if (d.state[k] == 2) continue;
      // A run's joints are met halfway, tilting its chords as much.
      if (drawing == &atAJoint) {
        EXPECT_TRUE(onItsOwn(d.pieces[k], (*drawing)[k])) << "piece " << k;
      }
      ends.push_back({d.pieces[k].x1, d.pieces[k].y1}), ends.push_back({d.pieces[k].x2, d.pieces[k].y2});
    }
    for (const Element& e : d.joins) ends.push_back({e.x1, e.y1}), ends.push_back({e.x2, e.y2});
    for (const Pt& p : ends)
      EXPECT_EQ(std::count_if(ends.begin(), ends.end(), [&](Pt q) { return q.x == p.x && q.y == p.y; }), 2)
          << "end at (" << p.x << ", " << p.y << ")";
  }
}

TEST(ExactDrawing, ChordsShorterThanTheToleranceAtAJointLeaveNoEndOpen) {
  // Chords a few units long where a stroke's round end meets its side,
  // their joints missing by up to 0.045 mm, so that each chord's way is
  // set by its ends' miss. Paired so as to seem to turn back least, the
  // chain zigzagged from the side back through the chords and left two of
  // them, and the outline, open (the first). Where the pairing takes two
  // such chords the other way round between their neighbours, one met
  // exactly at one end was to have its other end moved past the first: the
  // move was refused, as it turned the chord round, and the joint left
  // open (the second). At a stroke's round end in chords, one chord met
  // exactly at one end by a neighbour whose other end lies among the
  // chords too leads out of them and straight back in: followed as two
  // ways out, the chain left the chord's free end unpaired, the chord was
  // dropped as a corner and its neighbour's end left open (the third).
  // At a stroke's tip, two such chords each had an end moved about as far
  // as they are long: the first dropped as passing, its neighbours' new
  // joint turned the second round, and that move was refused (the fourth).
  // And the other way about: a line's end moved past two such chords met
  // exactly end to end, the first, its joint to turn it round, dropped,
  // and the new joint of the line and the second turned that one round in
  // turn: the move refused, the joint left open (the fifth).
  // Every end still meets exactly one other.
  const std::vector<std::vector<Element>> drawings = {
      {lineOf({0, 0}, {24, 29}, 0), lineOf({24, 29}, {26, 32}, 1), lineOf({22, 43}, {30, 35}, 2),
       lineOf({48, 35}, {37, 44}, 3), lineOf({37, 44}, {55, 61}, 4), lineOf({55, 61}, {1055, 61}, 5),
       lineOf({1055, 61}, {1055, -1000}, 6), lineOf({1055, -1000}, {0, -1000}, 7), lineOf({0, -1000}, {0, 0}, 8)},
      {lineOf({895, 2122}, {25, 49}, 0), lineOf({7, 29}, {20, 30}, 1), lineOf({8, 35}, {7, 29}, 2),
       lineOf({3, 22}, {0, 0}, 3), lineOf({0, 0}, {-34, -130}, 4), lineOf({-34, -130}, {1500, -130}, 5),
       lineOf({1500, -130}, {1500, 2122}, 6), lineOf({1500, 2122}, {895, 2122}, 7)},
      {lineOf({-216, 96}, {-221, 96}, 0), lineOf({-135, 78}, {-160, 86}, 1), lineOf({96, -123}, {99, -138}, 2),
       lineOf({-47, 35}, {-56, 42}, 3), lineOf({-120, 73}, {-135, 78}, 4), lineOf({-10, 10}, {0, -6}, 5),
       lineOf({-123, 59}, {-132, 64}, 6), lineOf({-160, 86}, {-171, 88}, 7), lineOf({120, -189}, {117, -175}, 8),
       lineOf({-221, 96}, {-230, 98}, 9), lineOf({67, -74}, {61, -66}, 10), lineOf({-13, 12}, {-21, 18}, 11),
       lineOf({22, -19}, {0, 0}, 12), lineOf({-60, 44}, {-79, 38}, 13), lineOf({-257, 98}, {-272, 98}, 14),
       lineOf({-189, 91}, {-216, 96}, 15), lineOf({58, -38}, {45, -46}, 16), lineOf({-21, 18}, {-42, 22}, 17),
       lineOf({0, 0}, {-10, 10}, 18), lineOf({-222, 116}, {-257, 98}, 19), lineOf({-174, 89}, {-189, 91}, 20),
       lineOf({24, -44}, {32, -29}, 21), lineOf({130, -226}, {128, -216}, 22), lineOf({-189, 98}, {-174, 89}, 23),
       lineOf({131, -230}, {130, -226}, 24), lineOf({121, -154}, {130, -186}, 25), lineOf({89, -110}, {80, -95}, 26),
       lineOf({28, -26}, {22, -19}, 27), lineOf({-69, 49}, {-94, 61}, 28), lineOf({115, -170}, {122, -181}, 29),
       lineOf({32, -29}, {9, -28}, 30), lineOf({80, -95}, {67, -74}, 31), lineOf({-56, 42}, {-60, 44}, 32),
       lineOf({92, -116}, {89, -110}, 33), lineOf({128, -216}, {120, -189}, 34), lineOf({103, -142}, {96, -123}, 35),
       lineOf({59, -78}, {58, -62}, 36), lineOf({112, -162}, {103, -142}, 37), lineOf({-118, 59}, {-114, 71}, 38),
       lineOf({-93, 42}, {-107, 68}, 39), lineOf({-272, 98}, {-2040, -2484}, 40), lineOf({-2040, -2484}, {131, -230}, 41)},
      {lineOf({11, 121}, {49, 79}, 0), lineOf({58, 90}, {66, 67}, 1), lineOf({85, 67}, {94, 59}, 2),
       lineOf({97, 67}, {96, 57}, 3), lineOf({95, 69}, {101, 53}, 4), lineOf({104, 56}, {115, 36}, 5),
       lineOf({111, 33}, {136, 14}, 6), lineOf({132, 17}, {135, 13}, 7), lineOf({134, 3}, {137, 10}, 8),
       lineOf({155, 15}, {5169, -6752}, 9), lineOf({5169, -6752}, {-3000, -6752}, 10),
       lineOf({-3000, -6752}, {11, 121}, 11)},
      {lineOf({70, -17}, {50, -14}, 0), lineOf({45, -5}, {16, 21}, 1), lineOf({29, 2}, {22, 6}, 2),
       lineOf({22, 6}, {19, 8}, 3), lineOf({18, -3}, {2, 11}, 4), lineOf({5, 16}, {-20, 30}, 5),
       lineOf({-20, 30}, {-2000, 2000}, 6), lineOf({-2000, 2000}, {2000, 2000}, 7),
       lineOf({2000, 2000}, {2000, -2000}, 8), lineOf({2000, -2000}, {70, -17}, 9)},
  };
  for (size_t n = 0; n < drawings.size(); ++n) {
    SCOPED_TRACE("drawing " + std::to_string(n));
    const exactdrawing::Drawing d = exactdrawing::exactPieces(drawings[n]);
    std::vector<Pt> ends;
    for (size_t k = 0; k < d.pieces.size(); ++k)
      if (d.state[k] != 2) ends.push_back({d.pieces[k].x1, d.pieces[k].y1}), ends.push_back({d.pieces[k].x2, d.pieces[k].y2});
    for (const Element& e : d.joins) ends.push_back({e.x1, e.y1}), ends.push_back({e.x2, e.y2});
    for (const Pt& p : ends)
      EXPECT_EQ(std::count_if(ends.begin(), ends.end(), [&](Pt q) { return q.x == p.x && q.y == p.y; }), 2)
          << "end at (" << p.x << ", " << p.y << ")";
  }
}

TEST(ExactDrawing, AChordWhoseNeighboursCrossOnItIsDroppedIntoTheirJoint) {
  // A chord a little longer than the tolerance whose neighbours' lines
  // cross each other on it, each neighbour's end missing the chord's by
  // about a fifth of a millimetre: the joints, put where the pieces cross,
  // fall within a fraction of a unit of each other, and the chord, moved
  // to meet both, was kept as a point, an outline of its own left open.
  // Upright and turned: it is dropped, its neighbours meet at the
  // crossing, and no kept piece is shorter than a unit.
  for (const double turn : {0.0, 17.0, 45.0}) {
    SCOPED_TRACE("turned " + std::to_string(turn));
    const double c = std::cos(turn * PI / 180), s = std::sin(turn * PI / 180);
    const auto at = [&](double x, double y) { return Pt{std::round(5000 + c * x - s * y), std::round(3000 + s * x + c * y)}; };
    const std::vector<Element> drawing = {
        lineOf(at(-984, 1000), at(8, 8), 0), lineOf(at(0, 0), at(31, 0), 1), lineOf(at(24, 8), at(1016, 1016), 2),
        lineOf(at(1016, 1016), at(-984, 1000), 3)};
    const exactdrawing::Drawing d = exactdrawing::exactPieces(drawing);
    EXPECT_EQ(d.state[1], 2) << "the chord kept";
    for (size_t k = 0; k < d.pieces.size(); ++k) {
      if (d.state[k] == 2) continue;
      EXPECT_GE(std::hypot(d.pieces[k].x2 - d.pieces[k].x1, d.pieces[k].y2 - d.pieces[k].y1), 1.0) << "piece " << k;
    }
    EXPECT_TRUE(d.pieces[0].x2 == d.pieces[2].x1 && d.pieces[0].y2 == d.pieces[2].y1) << "neighbours apart";
  }
}

TEST(ExactDrawing, ASmallOutlineOfOneLineAndShortChordsKeepsItsChords) {
  // A counter a few units across where lettering's strokes meet: one line
  // a little longer than the tolerance and three chords shorter than it,
  // their joints missing by up to 0.045 mm. The chords lie within the
  // tolerance of both their outer ends, as a corner's do, but the line
  // lies either side of them: dropped as a corner, they left the line
  // alone with both its ends open, offset on its own as a chain across the
  // letter. Pieces are kept with it, and each one kept meets another.
  const std::vector<Element> counter = {lineOf({0, 26}, {26, 14}, 0), lineOf({26, 14}, {27, 6}, 1),
                                        lineOf({19, 5}, {18, 13}, 2), lineOf({21, 0}, {2, 8}, 3)};
  const exactdrawing::Drawing d = exactdrawing::exactPieces(counter);
  std::vector<Element> kept;
  for (size_t k = 0; k < d.pieces.size(); ++k)
    if (d.state[k] != 2) kept.push_back(d.pieces[k]);
  kept.insert(kept.end(), d.joins.begin(), d.joins.end());
  ASSERT_GE(kept.size(), 3u) << "the outline left as one piece";
  const auto meetsAnother = [&](size_t k) {
    for (size_t j = 0; j < kept.size(); ++j)
      for (const Pt p : {Pt{kept[k].x1, kept[k].y1}, Pt{kept[k].x2, kept[k].y2}})
        for (const Pt q : {Pt{kept[j].x1, kept[j].y1}, Pt{kept[j].x2, kept[j].y2}})
          if (j != k && p.x == q.x && p.y == q.y) return true;
    return false;
  };
  for (size_t k = 0; k < kept.size(); ++k) EXPECT_TRUE(meetsAnother(k)) << "piece " << k << " kept alone";
}

namespace exacttest {

// A plate whose bottom corner, a shallow turn, is drawn with two chords
// shorter than the tolerance (as lettering's outliners leave them): the
// second chord turns past the way the side after it runs, so that the
// sides' crossing lies 4 units inside the joint between the chords. Every
// end meets another exactly; `miss`, the top corner's ends apart by that.
std::vector<Element> plateWithAnOvershootingCorner(double miss = 0) {
  const Pt a{3555, 748}, pa{995, 188}, q{990, 186}, pb{978, 193}, b{-1962, 813}, top{800, 6000};
  return {lineOf(a, pa, 0), lineOf(pa, q, 1),  lineOf(q, pb, 2),
          lineOf(pb, b, 3), lineOf(b, top, 4), lineOf({top.x + miss, top.y}, a, 5)};
}

}  // namespace exacttest

TEST(ExactDrawing, ACornerRunIsDroppedOnlyWhereTheOutlineMovesNoFurtherThanTheRounding) {
  // Dropped, the two chords leave the joint between them 4 units outside
  // the corner the sides make, and a ring rounding that corner comes as
  // much nearer them than a drawing closed as drawn allows: kept as drawn.
  // Where some joint of the drawing misses, its rings may come that much
  // nearer, and the run is a corner as before; so is a chord cutting a
  // corner, which lies within it, farther from any ring than the corner.
  // Between sides meeting at 10 degrees, two chords standing a unit out of
  // the corner lie just within the rounding of the crossing as worked out,
  // but the crossing stored on whole units turns the far side by half a
  // unit more: that side as stored cuts them by a unit and a half, and so
  // they are kept.
  const struct {
    const char* name;
    std::vector<Element> drawing;
    std::vector<size_t> run;
    bool kept;
  } rows[] = {
      {"every end met exactly", plateWithAnOvershootingCorner(), {1, 2}, true},
      {"the top corner's ends 5 units apart", plateWithAnOvershootingCorner(5), {1, 2}, false},
      {"a square corner cut by a chord 17 units each way",
       {lineOf({0, 2000}, {0, 17}, 0), lineOf({0, 17}, {17, 0}, 1), lineOf({17, 0}, {2000, 0}, 2),
        lineOf({2000, 0}, {2000, 2000}, 3), lineOf({2000, 2000}, {0, 2000}, 4)},
       {1},
       false},
      {"a corner of 10 degrees whose crossing is stored half a unit off",
       {lineOf({16, -169}, {0, 0}, 0), lineOf({0, 0}, {2, 8}, 1), lineOf({2, 8}, {2, 12}, 2),
        lineOf({2, 12}, {553, 6640}, 3), lineOf({553, 6640}, {-3000, 3000}, 4), lineOf({-3000, 3000}, {16, -169}, 5)},
       {1, 2},
       true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const exactdrawing::Drawing d = exactdrawing::exactPieces(row.drawing);
    for (const size_t k : row.run) EXPECT_EQ(d.state[k], row.kept ? 0 : 2) << "chord " << k;
    if (row.kept) {
      for (size_t k = 0; k < d.pieces.size(); ++k) {
        const Element &e = d.pieces[k], &g = row.drawing[k];
        EXPECT_TRUE(e.x1 == g.x1 && e.y1 == g.y1 && e.x2 == g.x2 && e.y2 == g.y2) << "piece " << k << " moved";
      }
      EXPECT_TRUE(d.joins.empty());
    }
  }
}

TEST(ExactDrawing, AJointOnAHalfUnitRoundsTheSameWayWhereverTheDrawingLies) {
  // Lines nearly in line whose ends miss by an odd number of units each
  // way meet halfway between them, on a half unit. Rounded to the store,
  // the drawing mirrored (the other handedness of axes), moved across the
  // origin or given in the other order has the mirror, the move or the
  // same of the drawing's own joints.
  struct Row {
    const char* name;
    double sx, sy, dx, dy;  // (x, y) to (sx x + dx, sy y + dy)
    bool reordered = false;
  };
  const Row rows[] = {{"mirrored about y = 1001", 1, -1, 0, 1001},
                      {"mirrored about y = 1000", 1, -1, 0, 1000},
                      {"mirrored about x = 3001", -1, 1, 3001, 0},
                      {"moved by (-5000, -5000)", 1, 1, -5000, -5000},
                      {"in the other order, lines turned round", 1, 1, 0, 0, true}};
  const std::vector<std::vector<Element>> drawings{
      {lineOf({0, 0}, {1000, 0}), lineOf({1007, 5}, {1800, 5})},
      {lineOf({0, 0}, {1000, 1}), lineOf({1005, -8}, {2000, -9}), lineOf({2000, -9}, {0, 0})}};
  // Every kept and joining piece by its rounded ends, in order of place.
  const auto rounded = [](const exactdrawing::Drawing& d, const Row& r) {
    std::vector<std::vector<int64_t>> out;
    const auto add = [&](const Element& e) {
      std::vector<int64_t> a{roundhalf(r.sx * roundhalf(e.x1) + r.dx), roundhalf(r.sy * roundhalf(e.y1) + r.dy)};
      std::vector<int64_t> b{roundhalf(r.sx * roundhalf(e.x2) + r.dx), roundhalf(r.sy * roundhalf(e.y2) + r.dy)};
      if (b < a) std::swap(a, b);
      out.push_back({a[0], a[1], b[0], b[1]});
    };
    for (size_t k = 0; k < d.pieces.size(); ++k)
      if (d.state[k] != 2) add(d.pieces[k]);
    for (const Element& e : d.joins) add(e);
    std::sort(out.begin(), out.end());
    return out;
  };
  const Row same{"", 1, 1, 0, 0};
  for (size_t k = 0; k < drawings.size(); ++k)
    for (const Row& r : rows) {
      SCOPED_TRACE("drawing " + std::to_string(k) + ", " + r.name);
      std::vector<Element> other;
      for (const Element& e : drawings[k])
        other.push_back(r.reordered ? lineOf({e.x2, e.y2}, {e.x1, e.y1})
                                    : lineOf({r.sx * e.x1 + r.dx, r.sy * e.y1 + r.dy},
                                             {r.sx * e.x2 + r.dx, r.sy * e.y2 + r.dy}));
      if (r.reordered) std::reverse(other.begin(), other.end());
      const exactdrawing::Drawing d = exactdrawing::exactPieces(drawings[k]);
      ASSERT_EQ(d.state[0], 1) << "the joint moved";
      EXPECT_EQ(rounded(exactdrawing::exactPieces(other), same), rounded(d, r));
    }
}

TEST(ExactDrawing, ALoopWhoseEndsMissByAUnitOrTwoHasItsAreaWhereverItLies) {
  // A hole 1.36 mm across of two half arcs, the last one ending 2 units
  // from where the first begins (as arcs put through their own stored ends
  // may), both ways round, near the origin and 1.3 m out on the work area:
  // the area is the circle's, its sign the way round, however far out.
  const double r = 386;
  for (const Pt c : {Pt{5000, 4000}, Pt{730686, 409532}})
    for (const int turn : {1, -1}) {
      SCOPED_TRACE("about (" + std::to_string(std::lround(c.x)) + ", " + std::to_string(std::lround(c.y)) +
                   "), turning " + std::to_string(turn));
      Element second = arcOf(c, r, 260, 180, turn);
      second.x2 += 2;
      const std::vector<Element> hole{arcOf(c, r, 80, 180, turn), second};
      EXPECT_NEAR(pocketloop::signedArea(hole), turn * PI * r * r, 0.01 * PI * r * r);
    }
}

TEST(ExactDrawing, OutlinesTouchingAtAPointAreNoJointOfTwo) {
  // An 8 of two arcs each round nearly the whole of its circle, touching
  // at the waist with their ends a unit or two apart: four ends of pieces
  // leading away, so nothing is moved or joined there.
  const std::vector<Element> eight{forward(arcOf({0, 6 * MM}, 6 * MM, 270.01, 359.98, 1, 0)),
                                   forward(arcOf({-3, -6 * MM}, 6 * MM, 90.01, 359.98, 1, 1))};
  const exactdrawing::Drawing d = exactdrawing::exactPieces(eight);
  EXPECT_EQ(d.state, (std::vector<uint8_t>{0, 0}));
  EXPECT_TRUE(d.joins.empty());
}

namespace exacttest {

// The nearest any sampled point of the loops comes to any of the pieces.
double nearestApproach(const std::vector<std::vector<Element>>& loops, const std::vector<Element>& pieces) {
  double nearest = 1e300;
  for (const std::vector<Element>& loop : loops)
    for (const Element& e : loop) {
      const int n = 200;
      const double a0 = std::atan2(e.y1 - e.cy, e.x1 - e.cx);
      for (int k = 0; k <= n; ++k) {
        const double t = double(k) / n, a = a0 + e.turn * e.sweep * t;
        const Pt q = e.arc ? Pt{e.cx + e.r * std::cos(a), e.cy + e.r * std::sin(a)}
                           : Pt{e.x1 + t * (e.x2 - e.x1), e.y1 + t * (e.y2 - e.y1)};
        for (const Element& p : pieces) nearest = std::min(nearest, pocketloop::distanceTo(p, q.x, q.y));
      }
    }
  return nearest;
}

// How far the loop's ends miss the ends of their neighbours, at most: an
// arc's end taken both as written and where its circle is at that angle.
double endMiss(const std::vector<Element>& loop) {
  const auto endsAt = [](const Element& e, bool end) {
    const Pt p = end ? Pt{e.x2, e.y2} : Pt{e.x1, e.y1};
    std::vector<Pt> out{p};
    if (e.arc) {
      const double l = std::hypot(p.x - e.cx, p.y - e.cy);
      out.push_back({e.cx + e.r / l * (p.x - e.cx), e.cy + e.r / l * (p.y - e.cy)});
    }
    return out;
  };
  double worst = 0;
  for (size_t i = 0; i < loop.size(); ++i) {
    const std::vector<Pt> a = endsAt(loop[i], true), b = endsAt(loop[(i + 1) % loop.size()], false);
    for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}})
      for (const Pt& p : from) {
        double nearest = 1e300;
        for (const Pt& q : to) nearest = std::min(nearest, std::hypot(p.x - q.x, p.y - q.y));
        worst = std::max(worst, nearest);
      }
  }
  return worst;
}

}  // namespace exacttest

TEST(ExactDrawing, ContourPocketPassesKeepTheirDistanceFromEveryPieceAsDrawn) {
  // A corner piece below the tolerance, or an arc whose centre lies off,
  // never turns a line into the wall: every pass keeps its distance from
  // every piece as drawn, less the rounding and, where it is given, the
  // drawing's own miss.
  struct Row {
    std::string name;
    std::vector<Element> loop;
    double miss = 0;  // units
  };
  std::vector<Row> rows{{"slot whose right arc's centre is 0.02 mm off", slot(10, 10, 30, 8, 0.02)},
                        {"slot whose right arc's centre is 0.02 mm in", slot(10, 10, 30, 8, -0.02)},
                        {"slot whose right arc's centre is 0.02 mm up", slot(10, 10, 30, 8, 0, 0.02)},
                        {"slot whose right arc's centre is 0.02 mm down", slot(10, 10, 30, 8, 0, -0.02)},
                        {"curved slot whose half-circle ends lie off their circles", curvedSlotOfArcs()},
                        {"box with a waist of arcs whose top arc is drawn 0.02 mm aside", waistWithAnArcAside()},
                        {"curved slot whose half-circle end meets a wall exactly off its circle",
                         curvedSlotMeetingExactlyOffItsEnd(), endMiss(curvedSlotMeetingExactlyOffItsEnd())},
                        {"spike whose sides miss across its tip by 0.02 mm, crossing above it", spiked(0.02),
                         0.02 * MM},
                        {"spike whose sides miss across its tip by 0.02 mm the other way", spiked(-0.02), 0.02 * MM},
                        {"line and three arcs, a near half-turn arc's end off its circle at an inner corner",
                         lineAndThreeArcs(false)},
                        {"the same mirrored", lineAndThreeArcs(true)}};
  for (int at = 0; at < 4; ++at)
    rows.push_back({"rectangle with corner " + std::to_string(at) + " cut by a 0.03 mm line", rectangle(0, 0, 40, 30, at, 0.03)});
  for (const Row& row : rows)
    for (const double distance : {900.0, 1500.0}) {
      SCOPED_TRACE(row.name + ", at " + std::to_string(distance));
      const pocketloop::Pass pass = pocketloop::offsetInward(row.loop, distance);
      ASSERT_FALSE(pass.loops.empty());
      EXPECT_FALSE(pass.failed);
      EXPECT_GE(nearestApproach(pass.loops, row.loop), distance - 0.003 * MM - row.miss);
    }
}

namespace exacttest {

class ExactWindowTest : public ToolpathTest {
 protected:
  // The drawing stored as lines and arcs, marked, offset from a click at
  // (x, y) beside piece `clicked`; returns the count of the box.
  int32_t offset(const std::vector<Element>& drawing, int32_t clicked, double x, double y) {
    for (const Element& e : drawing) {
      if (e.arc) {
        const Element f = forward(e);
        const double a0 = std::atan2(f.y1 - f.cy, f.x1 - f.cx) * 180 / PI * 3600;
        CadObject o = makeArc(std::lround(f.cx), std::lround(f.cy), std::lround(f.r), std::lround(a0),
                              std::lround(a0 + f.sweep * 180 / PI * 3600));
        o.x1 = std::lround(f.x1), o.y1 = std::lround(f.y1), o.x2 = std::lround(f.x2), o.y2 = std::lround(f.y2);
        store({o});
      } else {
        store({makeLine(std::lround(e.x1), std::lround(e.y1), std::lround(e.x2), std::lround(e.y2))});
      }
    }
    sources_ = F().objnum;
    markAll();
    F().duplicate = 1;
    F().offsetobj = clicked;
    return F().offsetautowindowfunc(std::lround(x), std::lround(y), sources_, 1);
  }
  // The ring pieces as elements, and the drawn pieces as stored.
  std::vector<std::vector<Element>> rings() const {
    std::vector<Element> out;
    for (int32_t k = sources_; k < Form_Quorvik->objnum; ++k) out.push_back(pocketloop::elementOf(k, true));
    return {out};
  }
  std::vector<Element> drawn() const {
    std::vector<Element> out;
    for (int32_t k = 0; k < sources_; ++k) out.push_back(pocketloop::elementOf(k, true));
    return out;
  }
  int32_t sources_ = 0;
};

}  // namespace exacttest

TEST_F(ExactWindowTest, ACornerPieceNeverTiltsASideIntoThePart) {
  // A 100 x 60 mm rectangle with one corner cut by a 0.03 x 0.03 mm line,
  // clicked outside and inside: the ring keeps the tool radius from every
  // piece as drawn, less the rounding, and closes round the rectangle.
  const double radius = 900;
  for (int at = 0; at < 4; ++at)
    for (const bool inside : {false, true}) {
      SCOPED_TRACE("corner " + std::to_string(at) + (inside ? ", clicked inside" : ", clicked outside"));
      freshMainForm();
      const std::vector<Element> r = rectangle(0, 0, 100, 60, at, 0.03);
      const int32_t bottom = at == 0 ? 1 : 0;
      EXPECT_EQ(offset(r, bottom, 50 * MM, inside ? 300 : -300), 0);
      ASSERT_GE(F().objnum - sources_, 4);
      EXPECT_GE(nearestApproach(rings(), drawn()), radius - 0.003 * MM);
    }
}

TEST_F(ExactWindowTest, AnOvershootingCornerRunDrawnExactlyKeepsItsRingARadiusFromIt) {
  // The plate above, every end met exactly, clicked below its bottom
  // corner and inside: the ring keeps the radius, less the rounding, from
  // the chords as drawn. With them dropped the ring came 896 units from the
  // joint between them.
  const double radius = 900;
  for (const bool inside : {false, true}) {
    SCOPED_TRACE(inside ? "clicked inside" : "clicked below");
    freshMainForm();
    EXPECT_EQ(offset(plateWithAnOvershootingCorner(), 3, 0, inside ? 1000 : 100), 0);
    ASSERT_GE(F().objnum - sources_, 4);
    EXPECT_GE(nearestApproach(rings(), drawn()), radius - 0.003 * MM);
  }
}

TEST_F(ExactWindowTest, APlateWithAHoleWhoseEndsMissGetsBothRings) {
  // The 30 x 20 mm plate with a 10 x 6 mm hole, each line end moved by up
  // to 0.02 mm, clicked below it or inside the hole: a ring round the plate
  // and one in the hole, each a tool radius from every piece as drawn, less
  // the rounding and the 0.04 mm the ends may miss each other by.
  const double radius = 900;
  for (int seed = 0; seed < 40; ++seed)
    for (const bool inside : {false, true}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + (inside ? ", clicked inside the hole" : ", clicked below"));
      std::mt19937 rng(830 + seed);
      freshMainForm();
      std::vector<Element> drawing = rectangle(0, 0, 30, 20);
      for (const Element& e : rectangle(10, 7, 10, 6)) drawing.push_back(e);
      drawing = movedEnds(drawing, rng);
      const int32_t clicked = inside ? 4 : 0;
      EXPECT_EQ(offset(drawing, clicked, 15 * MM, inside ? 7 * MM + 300 : -300), 0);
      EXPECT_EQ(F().objnum - sources_, 8);
      EXPECT_GE(nearestApproach(rings(), drawn()), radius - 0.043 * MM);
    }
}

TEST_F(ExactWindowTest, AHoleDrawnAsManyArcsGetsTheRingOfTheHoleDrawnWhole) {
  // A 40 mm plate with a 12 mm hole of 44 arcs, clicked inside the hole:
  // with each arc's centre moved by up to 0.01 mm and its ends by up to
  // 0.15 degrees, the hole is offset as it is drawn exactly, as two arcs of
  // one circle (and as quickly). Left open by three gaps of 0.052 to 0.060
  // mm, less than the tool's radius, it is offset as if closed across them:
  // inside the hole, an arc for each stretch between the gaps, and nothing
  // is counted in the box.
  const double radius = 900;
  for (const int gaps : {0, 3})
    for (const bool moved : {false, true}) {
      SCOPED_TRACE(std::to_string(gaps) + " gaps" + (moved ? ", centres and ends moved" : ""));
      freshMainForm();
      std::mt19937 rng(44);
      std::uniform_real_distribution<double> U(-1, 1);
      std::vector<Element> d = rectangle(0, 0, 40, 40);
      const Pt c{20 * MM, 20 * MM};
      for (int k = 0; k < 44; ++k) {
        double a0 = 360.0 * k / 44, a1 = 360.0 * (k + 1) / 44;
        Pt at = c;
        if (moved) {
          const double w = PI * U(rng), l = 0.01 * MM * std::fabs(U(rng));
          at.x += l * std::cos(w), at.y += l * std::sin(w);
          a0 += 0.15 * U(rng), a1 += 0.15 * U(rng);
        }
        if (k % 15 == 0 && k / 15 < gaps) a1 -= (0.052 + 0.004 * (k / 15)) / 6 * 180 / PI;
        d.push_back(arcOf(at, 6 * MM, a0, a1 - a0, 1));
      }
      EXPECT_EQ(offset(d, 4, 20 * MM, 20 * MM), 0);
      // Four sides round the plate; in the hole two arcs, or one for each
      // stretch between the gaps, all on the hole's side. Where the moved
      // arcs' offsets do not meet across a gap, a short line joins them, and
      // the hole's ring still closes.
      int32_t arcs = 0, lines = 0;
      std::vector<Pt> ends;
      for (int32_t k = sources_; k < F().objnum; ++k) {
        if (objects[k].kind == KindArc) {
          ++arcs;
          EXPECT_NEAR(objects[k].radius, 6 * MM - radius, 2) << "ring piece " << k;
        } else if (std::hypot(objects[k].x2 - objects[k].x1, objects[k].y2 - objects[k].y1) < 0.2 * MM) {
          ++lines;
        } else {
          continue;
        }
        ends.push_back({double(objects[k].x1), double(objects[k].y1)});
        ends.push_back({double(objects[k].x2), double(objects[k].y2)});
      }
      EXPECT_EQ(F().objnum - sources_ - arcs - lines, 4);
      EXPECT_EQ(arcs, gaps ? gaps : 2);
      EXPECT_LE(lines, moved ? gaps : 0);
      for (size_t i = 0; i < ends.size(); ++i) {
        double nearest = 1e9;
        for (size_t j = 0; j < ends.size(); ++j)
          if (j / 2 != i / 2) nearest = std::min(nearest, std::hypot(ends[i].x - ends[j].x, ends[i].y - ends[j].y));
        EXPECT_LE(nearest, 10) << "the hole's ring is open at its end " << i;
      }
      EXPECT_GE(nearestApproach(rings(), drawn()), radius - 0.043 * MM);
    }
}

TEST_F(ExactWindowTest, ASliverCounterFoldedFlatByItsJointsMissIsCountedTooNarrow) {
  // A 30 x 20 mm plate with a sliver counter in it: three lines 0.06 to
  // 0.09 mm long, their joints missing by 0.02 to 0.03 mm, which the exact
  // drawing folds into two short pieces there and back. Clicked below the
  // plate: the plate's ring alone, and the sliver counted too narrow for
  // the tool, not offset on one side as a chain into the part.
  freshMainForm();
  std::vector<Element> drawing = rectangle(0, 0, 30, 20);
  const Pt at{8500, 5700};
  const auto line = [&](double x1, double y1, double x2, double y2) {
    return lineOf({at.x + x1, at.y + y1}, {at.x + x2, at.y + y2});
  };
  drawing.push_back(line(64, 51, 35, 8));
  drawing.push_back(line(27, 33, 52, 65));
  drawing.push_back(line(42, 19, 9, 33));
  EXPECT_EQ(offset(drawing, 0, 15 * MM, -300), 1);
  EXPECT_EQ(F().objnum - sources_, 4);
}

TEST_F(ExactWindowTest, AClickBesideASliverWhoseSidesAreTwinsNamesThePlateItLiesIn) {
  // The plate with a sliver counter 3 mm long and 0.014 mm wide, its long
  // sides lying on one another within the tolerance, clicked 4 mm off
  // either long side, on either side of it: the click lies in the plate,
  // not in the sliver, which bounds no room. The plate's ring inside, the
  // sliver counted too narrow; not offset on the click's side as a chain
  // of its own, into the part.
  const Pt at{8500, 5700};
  const auto line = [&](double x1, double y1, double x2, double y2) {
    return lineOf({at.x + x1, at.y + y1}, {at.x + x2, at.y + y2});
  };
  const double off = 4 * MM / std::hypot(1600.0, 500.0);
  for (const int32_t side : {4, 6})
    for (const double away : {off, -off}) {
      SCOPED_TRACE("beside piece " + std::to_string(side) + (away > 0 ? ", left of it" : ", right of it"));
      freshMainForm();
      std::vector<Element> drawing = rectangle(0, 0, 30, 20);
      drawing.push_back(line(0, 0, 1600, 500));
      drawing.push_back(line(1600, 500, 1600, 508));
      drawing.push_back(line(1600, 508, 0, 8));
      drawing.push_back(line(0, 8, 0, 0));
      EXPECT_EQ(offset(drawing, side, at.x + 800 - 500 * away, at.y + 254 + 1600 * away), 1);
      EXPECT_EQ(F().objnum - sources_, 4);
    }
}
