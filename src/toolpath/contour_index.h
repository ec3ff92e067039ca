#pragma once
// The elements of a contour found by where they lie, for the searches that
// measure from a contour near a point. Each element's box holds every point
// of it that nearestOn() finds, so a search that passes over the elements
// whose boxes lie beyond its reach finds what a search over every element
// finds. An arc's box reaches only the quarter points its sweep passes: by
// its whole circle's box, every flat arc of a curve written as many arcs
// would lie near every point.
#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

#include "toolpath/plane_curves.h"
#include "toolpath/pocket_loop.h"

namespace contourindex {

struct Box {
  double x0, y0, x1, y1;
};

// The box of the arc about c of radius r from the angle `from`
// counter-clockwise through `sweep`: its ends and every quarter point it
// passes.
Box arcBox(planecurves::Pt c, double r, double from, double sweep);

// The box of the element, with a unit to spare for rounding: it holds both
// its ends, an arc's ends as stored whether or not they lie on its circle.
Box boxOf(const pocketloop::Element& e);

constexpr double FAR = std::numeric_limits<double>::max();

class NearElements {
 public:
  explicit NearElements(const std::vector<pocketloop::Element>& els);

  // Calls f(i) for every element i whose box lies within `reach` of q
  // across and up: every element with a point that near.
  template <class F>
  void near(planecurves::Pt q, double reach, F f) const {
    size_t i = std::upper_bound(x0_.begin(), x0_.end(), q.x + reach) - x0_.begin();
    while (i-- > 0 && reach_[i] >= q.x - reach) {
      const Placed& b = boxes_[i];
      if (b.box.x1 < q.x - reach || b.box.y0 > q.y + reach || b.box.y1 < q.y - reach) continue;
      f(b.id);
    }
  }

  // The distance from q to the contour where it is below `reach` (FAR
  // otherwise), and the contour's point there. Of elements equally near,
  // the point is taken on the one whose whole circle's box (a line's own)
  // begins farthest right, whichever the index finds first.
  double nearest(planecurves::Pt q, double reach, planecurves::Pt* at = nullptr) const;

 private:
  struct Placed {
    Box box;
    size_t id;
  };
  const std::vector<pocketloop::Element>& els_;
  std::vector<Placed> boxes_;  // by their left edges
  std::vector<double> x0_;     // their left edges
  std::vector<double> reach_;  // the farthest right edge so far
  std::vector<size_t> rank_;   // by element, its place by its whole circle's left edge
};

}  // namespace contourindex
