#include "geometry/arc_extent.h"

#include <algorithm>
#include <cstdlib>

namespace geom {

ArcBox arcExtent(const CadObject& arc) {
  constexpr int64_t TURN = 1296000, QUARTER = TURN / 4;  // angle units
  ArcBox b{std::min<int64_t>(arc.x1, arc.x2), std::min<int64_t>(arc.y1, arc.y2), std::max<int64_t>(arc.x1, arc.x2),
           std::max<int64_t>(arc.y1, arc.y2)};
  const int64_t cx = arc.x3, cy = arc.y3, r = std::abs(int64_t{arc.radius});
  const int64_t begin = arc.beginangle, sweep = int64_t{arc.endangle} - arc.beginangle;
  // Counter-clockwise from angle 0: right of the centre, then below it in
  // the store's frame (y down), left, above.
  const int64_t px[4] = {cx + r, cx, cx - r, cx}, py[4] = {cy, cy + r, cy, cy - r};
  for (int64_t k = 0; k < 4; ++k) {
    const int64_t from = ((k * QUARTER - begin) % TURN + TURN) % TURN;
    if (sweep < TURN && from > sweep) continue;
    b.xmin = std::min(b.xmin, px[k]), b.xmax = std::max(b.xmax, px[k]);
    b.ymin = std::min(b.ymin, py[k]), b.ymax = std::max(b.ymax, py[k]);
  }
  return b;
}

}  // namespace geom
