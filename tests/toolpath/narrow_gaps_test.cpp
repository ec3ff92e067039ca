// Which loose ends of a drawing are taken as an outline's gap: those less
// than the tool's width apart whose pieces, run on, meet across the gap and
// that close a loop, and no others; those narrower than the reach closed,
// the others left open.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "toolpath/narrow_gaps.h"

using narrowgaps::End;
using pocketloop::Element;

namespace {

Element line(End a, End b) {
  Element e;
  e.x1 = a.x, e.y1 = a.y, e.x2 = b.x, e.y2 = b.y;
  return e;
}

// Counter-clockwise about (cx, cy) from a0 to a1 degrees.
Element arc(double cx, double cy, double r, double a0, double a1) {
  const double pi = 3.14159265358979;
  Element e;
  e.arc = true;
  e.cx = cx, e.cy = cy, e.r = r, e.turn = 1, e.sweep = (a1 - a0) * pi / 180;
  e.x1 = cx + r * std::cos(a0 * pi / 180), e.y1 = cy + r * std::sin(a0 * pi / 180);
  e.x2 = cx + r * std::cos(a1 * pi / 180), e.y2 = cy + r * std::sin(a1 * pi / 180);
  return e;
}

// A 4000 x 3000 square, counter-clockwise from (0, 0); corner k (the end
// of side k) left open by `gap[k]`, side k stopping that short of it.
std::vector<Element> square(const double (&gap)[4]) {
  const End c[4] = {{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}};
  std::vector<Element> out;
  for (int k = 0; k < 4; ++k) {
    const End a = c[k], b = c[(k + 1) % 4];
    const double l = k % 2 ? 3000 : 4000;
    out.push_back(line(a, {b.x - (b.x - a.x) / l * gap[k], b.y - (b.y - a.y) / l * gap[k]}));
  }
  return out;
}

// The square with its first side replaced by `bottom`.
std::vector<Element> squareWith(std::vector<Element> bottom) {
  std::vector<Element> out = square({0, 0, 0, 0});
  out.erase(out.begin());
  out.insert(out.end(), bottom.begin(), bottom.end());
  return out;
}

// `n` lines 4000 long, `apart` units apart, each drawn the other way round
// from the one before when `alternating`.
std::vector<Element> hatching(int n, double apart, bool alternating) {
  std::vector<Element> out;
  for (int k = 0; k < n; ++k) {
    const End a{0, 5000 + k * apart}, b{4000, 5000 + k * apart};
    out.push_back(alternating && k % 2 ? line(b, a) : line(a, b));
  }
  return out;
}

}  // namespace

TEST(NarrowGaps, OnlyAnOutlinesGapsNarrowerThanTheToolAreTakenAndThoseNarrowerThanTheReachClosed) {
  // The drawing tolerance is about 28 units; the reach here 900, the
  // tool's width 1800.
  const double reach = 900, wide = 1800;
  std::vector<Element> strayNearTheGap = square({0, 40, 0, 0});
  strayNearTheGap.push_back(line({4300, 2990}, {9000, 2990}));
  std::vector<Element> hatchedInside = square({0, 0, 0, 0});
  for (Element e : hatching(8, 300, true)) {
    e.y1 -= 4500, e.y2 -= 4500, e.x1 = e.x1 / 2 + 1000, e.x2 = e.x2 / 2 + 1000;
    hatchedInside.push_back(e);
  }
  std::vector<Element> hatchedBeside = square({0, 40, 0, 0});
  for (const Element& e : hatching(10, 680, false)) hatchedBeside.push_back(e);
  std::vector<Element> crossHatching;
  for (int k = 0; k < 5; ++k) {
    crossHatching.push_back(line({-1500, 300.0 * k}, {2700, 300.0 * k}));
    crossHatching.push_back(line({300.0 * k, -1500}, {300.0 * k, 2700}));
  }
  std::vector<Element> zigzag;
  for (int k = 0; k < 4; ++k)
    zigzag.push_back(line({k % 2 ? 4000.0 : 0.0, 340.0 * k}, {k % 2 ? 0.0 : 4000.0, 340.0 * (k + 1)}));
  const struct {
    const char* what;
    std::vector<Element> pieces;
    std::vector<std::pair<double, bool>> gaps;  // width and whether left open, nearest first
  } rows[] = {
      {"a square closed exactly", square({0, 0, 0, 0}), {}},
      {"a corner within the tolerance", square({0, 20, 0, 0}), {}},
      {"a corner open by 40", square({0, 40, 0, 0}), {{40, false}}},
      {"every corner open", square({100, 200, 300, 400}), {{100, false}, {200, false}, {300, false}, {400, false}}},
      {"a corner open by the reach", square({0, 900, 0, 0}), {{900, true}}},
      {"a corner open wider than the reach", square({0, 1200, 0, 0}), {{1200, true}}},
      {"a corner open by the tool's width", square({0, 1800, 0, 0}), {}},
      {"two corners open, one wider than the reach", square({100, 0, 950, 0}), {{100, false}, {950, true}}},
      // A line across the gap would cut into the other outline.
      {"a corner open by 200, another outline poking in through the gap",
       [] {
         std::vector<Element> s = square({0, 200, 0, 0});
         const End r[4] = {{4300, 2850}, {3900, 2850}, {3900, 2950}, {4300, 2950}};
         for (int k = 0; k < 4; ++k) s.push_back(line(r[k], r[(k + 1) % 4]));
         return s;
       }(),
       {{200, true}}},
      {"a side broken", squareWith({line({0, 0}, {1800, 0}), line({2100, 0}, {4000, 0})}), {{300, false}}},
      {"a side broken with a step", squareWith({line({0, 0}, {1800, 0}), line({2000, 60}, {4000, 0})}),
       {{std::hypot(200.0, 60.0), false}}},
      // The second piece starts back along the first and off to its side,
      // the two running past each other by less than the step between
      // them: the ends are each other's only ones near, and close the loop.
      {"a side broken, its pieces running past each other by less than the step between them",
       squareWith({line({0, 0}, {2000, 0}), line({1920, 130}, {4000, 0})}), {{std::hypot(80.0, 130.0), false}}},
      {"two lines so, each a chain of its own: no loop", {line({0, 0}, {2000, 0}), line({1920, 130}, {4000, 130})}, {}},
      {"a side run past the corner where the next starts", squareWith({line({0, 0}, {4100, 0})}), {{100, false}}},
      {"sides run past each other at a corner",
       [] {
         std::vector<Element> s = square({0, 0, 0, 0});
         s[0] = line({0, 0}, {4100, 0}), s[1] = line({4000, -100}, {4000, 3000});
         return s;
       }(),
       {{std::hypot(100.0, 100.0), false}}},
      {"sides run past each other at a sharp point, their ends nearer each other than the crossing",
       [] {
         const double l = std::hypot(4000.0, 200.0), k = 600 / l;
         return std::vector<Element>{line({0, 0}, {4000 + 4000 * k, 200 + 200 * k}),
                                     line({4000 + 4000 * k, 200 - 200 * k}, {0, 400}), line({0, 400}, {0, 0})};
       }(),
       {{600 * 400 / std::hypot(4000.0, 200.0), false}}},
      {"sides run past each other at a corner by more than the tool's width",
       [] {
         std::vector<Element> s = square({0, 0, 0, 0});
         s[0] = line({0, 0}, {7000, 0}), s[1] = line({4000, -3000}, {4000, 3000});
         return s;
       }(),
       {{std::hypot(3000.0, 3000.0), true}}},
      {"sides run past each other at a sharp point, each farther than the tool's width",
       [] {
         const double l = std::hypot(4000.0, 200.0), k = 2500 / l;
         return std::vector<Element>{line({0, 0}, {4000 + 4000 * k, 200 + 200 * k}),
                                     line({4000 + 4000 * k, 200 - 200 * k}, {0, 400}), line({0, 400}, {0, 0})};
       }(),
       {{2500 * 400 / std::hypot(4000.0, 200.0), false}}},
      {"an X", {line({0, 0}, {5000, 5000}), line({0, 5000}, {5000, 0})}, {}},
      // Each line a chain of its own, crossing the next where its side
      // ends: the corners, however far apart the ends beyond lie.
      {"four lines crossing as a #, each a chain of its own",
       {line({-3000, 0}, {7000, 0}), line({4000, -3000}, {4000, 6000}), line({7000, 3000}, {-3000, 3000}),
        line({0, 6000}, {0, -3000})},
       {{std::hypot(3000.0, 3000.0), true},
        {std::hypot(3000.0, 3000.0), true},
        {std::hypot(3000.0, 3000.0), true},
        {std::hypot(3000.0, 3000.0), true}}},
      {"four lines crossing as a #, run on farther than their sides are long",
       {line({-5000, 0}, {9000, 0}), line({4000, -5000}, {4000, 8000}), line({9000, 3000}, {-5000, 3000}),
        line({0, 8000}, {0, -5000})},
       {}},
      {"hatching across hatching, every line run on past the others", crossHatching, {}},
      {"a stray line's end near the gap, its other end far", strayNearTheGap, {{40, false}}},
      {"two lines end to end: a longer chain, no loop", {line({0, 0}, {4000, 0}), line({4100, 0}, {8000, 0})}, {}},
      {"a V whose tips lie 600 apart", {line({0, 0}, {1000, 300}), line({0, 0}, {1000, -300})}, {}},
      {"a zigzag", zigzag, {}},
      {"hatching 680 apart", hatching(10, 680, false), {}},
      {"hatching 300 apart, drawn either way in turn", hatching(10, 300, true), {}},
      {"hatching inside a square", hatchedInside, {}},
      {"hatching beside a square open by 40", hatchedBeside, {{40, false}}},
      {"an arc nearly round, its ends 49 apart",
       {arc(0, 0, 2000, 1, 359.6)},
       {{2000 * 1.4 * 3.14159265358979 / 180, false}}},
      {"a line shorter than the reach", {line({0, 0}, {500, 0})}, {}},
      // Chords whose ends were all moved off their joints, too short to
      // show their way: nearer each other than either to the side's ends,
      // yet closed on themselves they would be a loop no tool goes round.
      {"a chain of short chords beside a broken side, its ends 262 apart",
       [] {
         std::vector<Element> s = squareWith({line({0, 0}, {1900, 0}), line({2100, 0}, {4000, 0})});
         const End c[5] = {{1960, -560}, {1900, -400}, {2000, -360}, {2100, -400}, {2150, -380}};
         for (int k = 0; k < 4; ++k) s.push_back(line(c[k], c[k + 1]));
         return s;
       }(),
       {{200, false}}},
      // Arcs of one curve go on one out of the other, their circles a
      // little apart where the file rounded their centres: at each joint
      // the ends step sideways, abreast, and the circles never cross.
      {"a round of two arcs on circles 30 apart in radius, stepping at both joints",
       {arc(0, 0, 4000, 0, 180), arc(0, 0, 4030, 180, 360)},
       {{30, false}, {30, false}}},
      // Drawn tangent to the arc but a unit inside its circle, the side
      // crosses it 89 units either side of the point where they touch.
      {"a side 40 short of a round end whose circle it cuts a unit deep",
       {line({0, 1}, {2960, 1}), arc(3000, 4000, 4000, 270, 450), line({3000, 8000}, {0, 8000}),
        line({0, 8000}, {0, 1})},
       {{std::hypot(40.0, 1.0), false}}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const std::vector<narrowgaps::Gap> gaps = narrowgaps::closingGaps(r.pieces, reach, wide, r.pieces);
    ASSERT_EQ(gaps.size(), r.gaps.size());
    for (size_t k = 0; k < gaps.size(); ++k) {
      EXPECT_NEAR(gaps[k].width, r.gaps[k].first, 1.0) << "gap " << k;
      EXPECT_EQ(gaps[k].open, r.gaps[k].second) << "gap " << k;
      EXPECT_NE(gaps[k].a / 2 == gaps[k].b / 2, r.pieces.size() > 1) << "gap " << k;
      EXPECT_FALSE(gaps[k].asDrawn) << "gap " << k;
    }
  }
}

TEST(NarrowGaps, AGapTheExactDrawingMadeIsClosedAndMarkedAsMetAsDrawn) {
  // A thin loop whose turn at (2000, 0..40) was a piece shorter than the
  // tolerance (about 28 units), which the drawing made exact left out: its
  // neighbours' ends, 40 apart and side by side, met it within the
  // tolerance as drawn, so the gap is closed and marked as met as drawn.
  // Without that piece, or with one too long to be left out, the drawing
  // has the gap: lines side by side are not joined.
  const std::vector<Element> exact{line({0, 0}, {2000, 0}), line({2000, 40}, {0, 40}), line({0, 40}, {0, 0})};
  const auto with = [&](Element e) {
    std::vector<Element> d = exact;
    d.push_back(e);
    return d;
  };
  const struct {
    const char* what;
    std::vector<Element> drawn;
    size_t gaps;
  } rows[] = {
      {"a piece shorter than the tolerance between them", with(line({2010, 8}, {2010, 32})), 1},
      {"nothing between them", exact, 0},
      {"a piece too long to be left out", with(line({2010, 8}, {2010, 40})), 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const std::vector<narrowgaps::Gap> gaps = narrowgaps::closingGaps(exact, 900, 1800, r.drawn);
    ASSERT_EQ(gaps.size(), r.gaps);
    for (const narrowgaps::Gap& g : gaps) {
      EXPECT_TRUE(g.asDrawn);
      EXPECT_FALSE(g.open);
      EXPECT_NEAR(g.width, 40, 1e-9);
    }
  }
}

TEST(NarrowGaps, LinesRunPastEveryCornerOfAStarArePairedAtTheirOwnCorners) {
  // A star of seven points, 20 and 8 mm from its centre (a millimetre is
  // about 567 units), every line a chain of its own run on past both its
  // corners. Run on far enough, the ends beyond two inner corners lie
  // nearer each other than either to its own corner's other end, and cross
  // or all but cross: each end is still paired with the line it crosses at
  // its own corner, the gap between its neighbour's end and its own.
  const double mm = 566.929, pi = 3.14159265358979;
  for (const double past : {2.0, 3.5, 5.0}) {
    SCOPED_TRACE(std::to_string(past) + " mm past");
    std::vector<Element> star;
    std::vector<End> corner;
    for (int k = 0; k < 14; ++k) {
      const double a = -pi / 2 + pi * k / 7, r = (k % 2 ? 20 : 8) * mm;
      corner.push_back({r * std::cos(a), r * std::sin(a)});
    }
    for (int k = 0; k < 14; ++k) {
      const End a = corner[k], b = corner[(k + 1) % 14];
      const double l = std::hypot(b.x - a.x, b.y - a.y), ux = (b.x - a.x) / l * past * mm, uy = (b.y - a.y) / l * past * mm;
      star.push_back(line({a.x - ux, a.y - uy}, {b.x + ux, b.y + uy}));
    }
    const std::vector<narrowgaps::Gap> gaps = narrowgaps::closingGaps(star, 900, 1800, star);
    ASSERT_EQ(gaps.size(), 14u);
    for (const narrowgaps::Gap& g : gaps) {
      // The second end of line k and the first of line k + 1.
      const int32_t a = std::min(g.a, g.b), b = std::max(g.a, g.b);
      const bool neighbours = (a % 2 == 1 && b == a + 1) || (a == 0 && b == 27);
      EXPECT_TRUE(neighbours) << "ends " << a << " and " << b;
    }
  }
}

TEST(NarrowGaps, AGapIsNamedAsWideAsTheDrawingIsOpenWhateverShortPiecesLieBesideIt) {
  // The square's bottom side stops `miss` short of the corner, where the
  // right side starts with a chord of 12 units (shorter than the
  // tolerance, about 28), leaving the corner at `angle` degrees. Made
  // exact, the chord is left out and the right side starts at its far
  // end: the gap is named across the joint as drawn, not past the chord.
  const double pi = 3.14159265358979;
  for (const double miss : {29.0, 32.0, 56.0})
    for (const double angle : {0.0, 30.0, 60.0}) {
      SCOPED_TRACE("a miss of " + std::to_string(miss) + " at " + std::to_string(angle) + " degrees");
      const End bend{4000 + 12 * std::cos(angle * pi / 180), 12 * std::sin(angle * pi / 180)};
      std::vector<Element> exact = square({miss, 0, 0, 0});
      exact[1] = line(bend, {4000, 3000});
      std::vector<Element> drawn = exact;
      drawn.push_back(line({4000, 0}, bend));
      const std::vector<narrowgaps::Gap> gaps = narrowgaps::closingGaps(exact, 900, 1800, drawn);
      ASSERT_EQ(gaps.size(), 1u);
      EXPECT_NEAR(gaps[0].width, miss, 1e-9);
      EXPECT_FALSE(gaps[0].asDrawn);
    }
}
