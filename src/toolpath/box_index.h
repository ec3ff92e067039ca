#pragma once
// Boxes of pieces in the plane, to find those near a point or a box
// without reading through them all.
#include <algorithm>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

#include "toolpath/plane_curves.h"

namespace boxindex {

// Boxes sorted by their left edges, with the farthest right edge so far,
// to find the ones near a point quickly.
class BoxIndex {
 public:
  struct Box {
    double x0, y0, x1, y1;
    size_t id;
  };
  // `sorted`: the boxes come by their left edges already.
  explicit BoxIndex(std::vector<Box> boxes, bool sorted = false) : boxes_(std::move(boxes)) {
    if (!sorted) std::sort(boxes_.begin(), boxes_.end(), [](const Box& p, const Box& q) { return p.x0 < q.x0; });
    reach_.resize(boxes_.size());
    for (size_t i = 0; i < boxes_.size(); ++i) reach_[i] = std::max(i ? reach_[i - 1] : boxes_[i].x1, boxes_[i].x1);
    for (size_t i = 0; i < boxes_.size(); ++i) {
      if (boxes_[i].id >= where_.size()) where_.resize(boxes_[i].id + 1, NONE);
      where_[boxes_[i].id] = i;
    }
  }
  // Calls f(id) for every box that meets the box [x0, x1] x [y0, y1].
  template <class F>
  void meeting(double x0, double y0, double x1, double y1, F f) const {
    size_t i = std::upper_bound(boxes_.begin(), boxes_.end(), x1, [](double x, const Box& b) { return x < b.x0; }) -
               boxes_.begin();
    while (i-- > 0 && reach_[i] >= x0) {
      const Box& b = boxes_[i];
      if (b.x1 < x0 || b.y0 > y1 || b.y1 < y0) continue;
      f(b.id);
    }
  }
  // Whether the box `id` lies within `reach` of q, as near() finds it.
  bool reaches(size_t id, planecurves::Pt q, double reach) const {
    if (id >= where_.size() || where_[id] == NONE) return false;
    const Box& b = boxes_[where_[id]];
    return b.x0 <= q.x + reach && b.x1 >= q.x - reach && b.y0 <= q.y + reach && b.y1 >= q.y - reach;
  }
  // Calls f(id) for every box within `reach` of q.
  template <class F>
  void near(planecurves::Pt q, double reach, F f) const {
    size_t i = std::upper_bound(boxes_.begin(), boxes_.end(), q.x + reach,
                                [](double x, const Box& b) { return x < b.x0; }) -
               boxes_.begin();
    while (i-- > 0 && reach_[i] >= q.x - reach) {
      const Box& b = boxes_[i];
      if (b.x1 < q.x - reach || b.y0 > q.y + reach || b.y1 < q.y - reach) continue;
      f(b.id);
    }
  }

 private:
  static constexpr size_t NONE = std::numeric_limits<size_t>::max();
  std::vector<Box> boxes_;
  std::vector<double> reach_;
  std::vector<size_t> where_;  // by id, the box's place in boxes_
};

}  // namespace boxindex
