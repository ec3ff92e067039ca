// Which loose ends of a drawing are taken as an outline's gap: those less
// than the reach apart that close a loop, and no others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolpath/narrow_gaps.h"

using narrowgaps::End;

namespace {

struct Piece {
  End a, b;
  bool curved = false;
};

std::vector<narrowgaps::Gap> gapsOf(const std::vector<Piece>& pieces, double reach) {
  std::vector<End> ends;
  std::vector<uint8_t> curved;
  for (const Piece& p : pieces) ends.push_back(p.a), ends.push_back(p.b), curved.push_back(p.curved);
  return narrowgaps::closingGaps(ends, curved, reach);
}

// A 4000 x 3000 square, counter-clockwise from (0, 0); corner k (the end
// of side k) left open by `gap[k]`, side k stopping that short of it.
std::vector<Piece> square(const double (&gap)[4]) {
  const End c[4] = {{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}};
  std::vector<Piece> out;
  for (int k = 0; k < 4; ++k) {
    const End a = c[k], b = c[(k + 1) % 4];
    const double l = k % 2 ? 3000 : 4000;
    out.push_back({a, {b.x - (b.x - a.x) / l * gap[k], b.y - (b.y - a.y) / l * gap[k]}});
  }
  return out;
}

}  // namespace

TEST(NarrowGaps, OnlyGapsNarrowerThanTheReachThatCloseALoopAreTaken) {
  // The drawing tolerance is about 28 units; the reach here 900.
  const double reach = 900;
  std::vector<Piece> strayNearTheGap = square({0, 40, 0, 0});
  strayNearTheGap.push_back({{4300, 2990}, {9000, 2990}});
  const struct {
    const char* what;
    std::vector<Piece> pieces;
    std::vector<double> widths;  // the gaps taken, nearest first
  } rows[] = {
      {"a square closed exactly", square({0, 0, 0, 0}), {}},
      {"a corner within the tolerance", square({0, 20, 0, 0}), {}},
      {"a corner open by 40", square({0, 40, 0, 0}), {40}},
      {"every corner open", square({100, 200, 300, 400}), {100, 200, 300, 400}},
      {"a corner open by the reach", square({0, 900, 0, 0}), {}},
      {"a corner open wider than the reach", square({0, 950, 0, 0}), {}},
      {"two corners open, one wider than the reach", square({100, 0, 950, 0}), {}},
      {"a stray line's end near the gap, its other end far", strayNearTheGap, {40}},
      {"two lines end to end: a longer chain, no loop", {{{0, 0}, {4000, 0}}, {{4100, 0}, {8000, 0}}}, {}},
      {"a V whose tips lie 600 apart", {{{0, 0}, {1000, 300}}, {{0, 0}, {1000, -300}}}, {600}},
      {"an arc nearly round, its ends 50 apart", {{{0, 0}, {50, 0}, true}}, {50}},
      {"a line shorter than the reach", {{{0, 0}, {500, 0}}}, {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const std::vector<narrowgaps::Gap> gaps = gapsOf(r.pieces, reach);
    ASSERT_EQ(gaps.size(), r.widths.size());
    for (size_t k = 0; k < gaps.size(); ++k) {
      EXPECT_NEAR(gaps[k].width, r.widths[k], 1e-6) << "gap " << k;
      EXPECT_NE(gaps[k].a / 2 == gaps[k].b / 2, r.pieces.size() > 1) << "gap " << k;
    }
  }
}
