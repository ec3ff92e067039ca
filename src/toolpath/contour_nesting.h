#pragma once
// Which pieces of a window are drawn twice over, and which of its closed
// contours lie inside which. Both decide the side each contour is offset
// to, so neither may hang on the order of the drawing or on a point that
// happens to lie on another contour's line.
#include <cstdint>
#include <vector>

#include "app/cadobject.h"
#include "toolpath/pocket_loop.h"

namespace offsetting {

// Whether two lines or arcs lie within `tolerance` of each other along
// their whole length (twins): their ends, and an arc's centre and points
// along it, that near, a line run either way.
bool sameShape(const CadObject& a, const CadObject& b, double tolerance);

// A closed contour as the nesting sees it.
struct Region {
  const std::vector<pocketloop::Element>* loop = nullptr;
  double area = 0;  // signed, as pocketloop::signedArea gives it
  pocketloop::Extent extent;
};

// For each region, how many of the others hold it: hold the whole region
// it bounds. Stretches of its bound that lie on another's, within
// `tolerance`, decide nothing: a contour that touches another or shares an
// edge with it from outside is beside it, one that touches it from inside
// is in it.
std::vector<int> nestingDepths(const std::vector<Region>& regions, double tolerance);

}  // namespace offsetting
