// Finding the elements of a contour near a point by their boxes.
#include "toolpath/contour_index.h"

#include <cmath>

namespace contourindex {

using planecurves::Pt;
using pocketloop::Element;

Box arcBox(Pt c, double r, double from, double sweep) {
  static constexpr double ux[4] = {1, 0, -1, 0}, uy[4] = {0, 1, 0, -1};
  Box b{c.x + r * std::cos(from), c.y + r * std::sin(from), 0, 0};
  b.x1 = b.x0, b.y1 = b.y0;
  const auto hold = [&](double x, double y) {
    b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y), b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
  };
  hold(c.x + r * std::cos(from + sweep), c.y + r * std::sin(from + sweep));
  // A quarter point at the very end of the sweep is held by its end; one
  // within rounding of it is held too.
  for (int q = 0; q < 4; ++q)
    if (sweep >= planecurves::TWOPI - 1e-9 || planecurves::wrap(q * planecurves::PI / 2 - from) <= sweep + 1e-9)
      hold(c.x + r * ux[q], c.y + r * uy[q]);
  return b;
}

Box boxOf(const Element& e) {
  Box b{std::min(e.x1, e.x2), std::min(e.y1, e.y2), std::max(e.x1, e.x2), std::max(e.y1, e.y2)};
  if (e.arc) {
    // nearestOn() measures the sweep from the start's direction.
    const double a0 = std::atan2(e.y1 - e.cy, e.x1 - e.cx);
    const Box a = arcBox({e.cx, e.cy}, e.r, e.turn > 0 ? a0 : a0 - e.sweep, e.sweep);
    b = {std::min(b.x0, a.x0), std::min(b.y0, a.y0), std::max(b.x1, a.x1), std::max(b.y1, a.y1)};
  }
  return {b.x0 - 1, b.y0 - 1, b.x1 + 1, b.y1 + 1};
}

NearElements::NearElements(const std::vector<Element>& els) : els_(els) {
  for (size_t i = 0; i < els.size(); ++i) boxes_.push_back({boxOf(els[i]), i});
  std::sort(boxes_.begin(), boxes_.end(), [](const Placed& p, const Placed& q) { return p.box.x0 < q.box.x0; });
  for (size_t i = 0; i < boxes_.size(); ++i) {
    x0_.push_back(boxes_[i].box.x0);
    reach_.push_back(std::max(i ? reach_[i - 1] : boxes_[i].box.x1, boxes_[i].box.x1));
  }
  // The order that tells equally near elements apart.
  std::vector<Placed> circles;
  for (size_t i = 0; i < els.size(); ++i) {
    const Element& e = els[i];
    circles.push_back({e.arc ? Box{e.cx - e.r, e.cy - e.r, e.cx + e.r, e.cy + e.r}
                             : Box{std::min(e.x1, e.x2), std::min(e.y1, e.y2), std::max(e.x1, e.x2), std::max(e.y1, e.y2)},
                       i});
  }
  std::sort(circles.begin(), circles.end(), [](const Placed& p, const Placed& q) { return p.box.x0 < q.box.x0; });
  rank_.resize(els.size());
  for (size_t k = 0; k < circles.size(); ++k) rank_[circles[k].id] = k;
}

double NearElements::nearest(Pt q, double reach, Pt* at) const {
  double best = FAR;
  size_t first = 0;
  near(q, reach, [&](size_t i) {
    const Pt p = pocketloop::nearestOn(els_[i], q);
    const double d = planecurves::dist(p, q);
    if (d < best || (d == best && rank_[i] > first)) {
      best = d;
      first = rank_[i];
      if (at) *at = p;
    }
  });
  return best < reach ? best : FAR;
}

}  // namespace contourindex
