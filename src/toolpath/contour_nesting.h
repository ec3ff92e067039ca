#pragma once
// Which pieces of a window are drawn twice over, and which of its closed
// contours lie inside which. Both decide the side each contour is offset
// to, so neither may hang on the order of the drawing or on a point that
// happens to lie on another contour's line.
#include <cstdint>
#include <vector>

#include "toolpath/pocket_loop.h"

namespace offsetting {

// For each of the objects listed (lines and arcs): the lowest-indexed of
// them that lies exactly on it (the same ends and the same shape, run
// either way), itself when none does. Indexed by object, -1 for objects
// not listed; `n` bounds the indices.
std::vector<int32_t> twinsOf(const std::vector<int32_t>& pieces, int32_t n);

// A closed contour as the nesting sees it.
struct Region {
  const std::vector<pocketloop::Element>* loop = nullptr;
  double area = 0;  // signed, as pocketloop::signedArea gives it
  pocketloop::Extent extent;
};

// Whether the whole region `inner` bounds lies in the one `outer` bounds.
// Stretches of `inner`'s bound that lie on `outer`'s, within `tolerance`,
// decide nothing: a contour that touches another or shares an edge with it
// from outside is beside it, one that touches it from inside is in it.
bool holds(const Region& outer, const Region& inner, double tolerance);

// For each region, how many of the others hold it.
std::vector<int> nestingDepths(const std::vector<Region>& regions, double tolerance);

}  // namespace offsetting
