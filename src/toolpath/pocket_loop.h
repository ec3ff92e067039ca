#pragma once
// The inner passes of a contour pocket over a closed contour: each pass is
// the contour offset inward by the distance cut so far, with sharp corners.
// An element whose offset has no length left (a fillet or a chamfer that
// the growing distance has swallowed) is dropped and its neighbours meet
// directly, so the pocket goes on for as long as a pass exists.
#include <cstdint>
#include <vector>

#include "app/cadobject.h"

namespace pocketloop {

// One element of the contour, in travel order round the loop.
struct Element {
  int32_t source = -1;  // the object it was taken from
  bool arc = false;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // start and end as travelled
  double cx = 0, cy = 0, r = 0;           // arc: centre and radius
  int turn = 1;                           // arc: +1 counter-clockwise as travelled, -1 clockwise
  double sweep = 0;                       // arc: radians turned, above 0
  bool backward = false;                  // travelled from the source's second end to its first
};

// The members marked in `selectedobj` (lines and arcs) chained from
// `start` into one closed loop, travelled along `start` from its first end
// when `forward`. Empty when they do not close, or hold something else.
std::vector<Element> closedLoop(int32_t start, bool forward, int32_t tolerance);

// Whether (x, y) lies inside the loop.
bool inside(const std::vector<Element>& loop, double x, double y);

// The loop offset inward by `distance`, elements that collapse dropped.
// Empty when no pass exists at that distance: nothing of the inside is
// left, or what is left would cross itself or come nearer the contour than
// the distance (the pocket has split into parts).
struct Pass {
  std::vector<Element> elements;
  bool split = false;  // a pass would exist, but not as one clean loop
};
Pass offsetInward(const std::vector<Element>& loop, double distance);

}  // namespace pocketloop
