#pragma once
// The inner passes of a contour pocket over a closed contour: each pass
// bounds what is left of the inside at the distance cut so far from the
// contour, so no pass comes nearer the contour than that distance, however
// short its elements or narrow its necks.
#include <cstdint>
#include <vector>

#include "app/cadobject.h"
#include "toolpath/plane_curves.h"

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

// Object i (a line or an arc) as an element, travelled from its first end
// when `forward`.
Element elementOf(int32_t i, bool forward);

// The members marked in `selectedobj` (lines and arcs) chained from
// `start` into one closed loop, travelled along `start` from its first end
// when `forward`. Empty when they do not close, or hold something else.
std::vector<Element> closedLoop(int32_t start, bool forward, int32_t tolerance);

// The element's length along its way.
double lengthOf(const Element& e);
// The element as a line or circular arc of the plane, travelled as it runs.
planecurves::Curve curveOf(const Element& e);

// The distance from (x, y) to the element.
double distanceTo(const Element& e, double x, double y);
// The point of the element nearest q (an arc's nearer end where q lies
// beyond its sweep).
planecurves::Pt nearestOn(const Element& e, planecurves::Pt q);
// The point a fraction u (0 to 1) of the way along the element from its
// first end: an arc's by its angle from its centre, not along its chord.
planecurves::Pt pointAlong(const Element& e, double u);

// The loop as a polygon, arcs in steps of at most 5 degrees (within a
// thousandth of their radius of it).
std::vector<planecurves::Pt> polygonOf(const std::vector<Element>& loop);
// Whether (x, y) lies inside the polygon, by the number of its sides a ray
// from the point crosses.
bool insidePolygon(const std::vector<planecurves::Pt>& p, double x, double y);

// Whether (x, y) lies inside the loop.
bool inside(const std::vector<Element>& loop, double x, double y);
// The area the loop encloses, above 0 when its inside lies on the side of
// its travel where the cross product of the travel and a point is positive
// (arcs taken as arcs).
double signedArea(const std::vector<Element>& loop);
// The smallest box round the loop.
struct Extent {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool holds(double x, double y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};
Extent extentOf(const std::vector<Element>& loop);

// The inside of the loop at `distance` or more from it, as the closed
// loops that bound it: one loop while the inside holds together, one for
// each part once a neck or a slot is narrower than twice the distance, none
// once nothing is left. Each loop runs round its part the way `loop` runs
// round the contour. Short elements and narrow necks are taken as they
// come: the loops are the offsets of the elements, trimmed wherever they
// come nearer the contour than the distance.
struct Pass {
  std::vector<std::vector<Element>> loops;
  // Offsets that would not close into loops were left out: the pass is
  // not whole.
  bool failed = false;
};
Pass offsetInward(const std::vector<Element>& loop, double distance);

// Whether the tool of `radius` fits in the loop: whether its centre can
// stand somewhere inside the loop a little more than the radius from it.
// A loop narrower than twice the radius everywhere, or exactly that wide,
// holds no such point. The pockets and the window offset ask this one
// question before they cut anything inside a contour.
bool toolFits(const std::vector<Element>& loop, double radius);
// The same, with the loop's polygon (polygonOf) made already.
bool toolFits(const std::vector<Element>& loop, const std::vector<planecurves::Pt>& outline, double radius);
// The same asked of a radius above 0, with `at` set to the point where
// the centre stands when it does.
bool standsWithin(const std::vector<Element>& loop, const std::vector<planecurves::Pt>& outline, double radius,
                  planecurves::Pt& at);

// The loop begun at its point nearest (x, y), the element there split in
// two when the point lies inside it.
std::vector<Element> startNearest(const std::vector<Element>& loop, double x, double y);

}  // namespace pocketloop
