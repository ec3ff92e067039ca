// Twins and nesting of the contours of an offset window.
#include "toolpath/contour_nesting.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "toolpath/offset_internal.h"

namespace offsetting {

namespace {

using V = planecurves::Pt;

// A point of an arc a share t of the way along it, by its stored angles.
V arcPoint(const CadObject& o, double t) {
  const double a = (o.beginangle + t * (static_cast<double>(o.endangle) - o.beginangle)) / 3600.0 * PI / 180.0;
  const double r = std::fabs(static_cast<double>(o.radius));
  return {o.x3 + r * std::cos(a), o.y3 + r * std::sin(a)};
}

V middleOf(const pocketloop::Element& e) {
  if (!e.arc) return {(e.x1 + e.x2) / 2, (e.y1 + e.y2) / 2};
  const double a = std::atan2(e.y1 - e.cy, e.x1 - e.cx) + e.turn * e.sweep / 2;
  return {e.cx + e.r * std::cos(a), e.cy + e.r * std::sin(a)};
}

bool within(const pocketloop::Extent& inner, const pocketloop::Extent& outer, double slack) {
  return inner.x0 >= outer.x0 - slack && inner.x1 <= outer.x1 + slack && inner.y0 >= outer.y0 - slack &&
         inner.y1 <= outer.y1 + slack;
}

// Whether the whole region `inner` bounds lies in `outer`'s, the outer
// bound's polygon made once. The inner bound is sampled at the start and
// the middle of each of its elements: one sample clear of the outer bound
// and outside it means the inner region is not wholly in; at least one
// clear and inside is needed to say it is (a bound that lies wholly on the
// other is the other's).
bool holdsWith(const Region& outer, const std::vector<V>& polygon, const Region& inner, double tolerance) {
  if (!outer.loop || !inner.loop || outer.loop->empty() || inner.loop->empty() || polygon.size() < 3) return false;
  if (!(std::fabs(inner.area) < std::fabs(outer.area))) return false;
  if (!within(inner.extent, outer.extent, tolerance)) return false;
  const auto clear = [&](V q) {
    for (const pocketloop::Element& e : *outer.loop)
      if (pocketloop::distanceTo(e, q.x, q.y) <= tolerance) return false;
    return true;
  };
  bool in = false;
  for (const pocketloop::Element& e : *inner.loop)
    for (const V q : {V{e.x1, e.y1}, middleOf(e)}) {
      if (pocketloop::insidePolygon(polygon, q.x, q.y)) {
        if (!in && clear(q)) in = true;
      } else if (clear(q)) {
        return false;
      }
    }
  return in;
}

}  // namespace

bool sameShape(const CadObject& a, const CadObject& b, double tolerance) {
  if (a.kind != b.kind) return false;
  const auto near = [&](double x1, double y1, double x2, double y2) {
    return (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2) <= tolerance * tolerance;
  };
  const bool same = near(a.x1, a.y1, b.x1, b.y1) && near(a.x2, a.y2, b.x2, b.y2);
  if (a.kind != KindArc) return same || (near(a.x1, a.y1, b.x2, b.y2) && near(a.x2, a.y2, b.x1, b.y1));
  // Arcs run one way only; beside the ends, points along them tell an arc
  // from the rest of its circle and from a bulge the other way.
  if (!same || !near(a.x3, a.y3, b.x3, b.y3)) return false;
  for (const double t : {0.25, 0.5, 0.75}) {
    const V p = arcPoint(a, t), q = arcPoint(b, t);
    if (!near(p.x, p.y, q.x, q.y)) return false;
  }
  return true;
}

std::vector<int> nestingDepths(const std::vector<Region>& regions, double tolerance) {
  const size_t count = regions.size();
  std::vector<int> depth(count, 0);
  // By the left edge of their box, with the farthest right edge of those
  // before: the ones whose box can hold a box lie just before the first
  // that starts to its right.
  std::vector<size_t> byx(count);
  for (size_t i = 0; i < count; ++i) byx[i] = i;
  std::sort(byx.begin(), byx.end(), [&](size_t a, size_t b) { return regions[a].extent.x0 < regions[b].extent.x0; });
  std::vector<double> reach(count);
  for (size_t i = 0; i < count; ++i)
    reach[i] = std::max(i ? reach[i - 1] : regions[byx[i]].extent.x1, regions[byx[i]].extent.x1);
  std::vector<std::vector<V>> polygons(count);
  std::vector<uint8_t> made(count, 0);
  for (size_t c = 0; c < count; ++c) {
    const pocketloop::Extent& box = regions[c].extent;
    size_t i = std::upper_bound(byx.begin(), byx.end(), box.x0 + tolerance,
                                [&](double x, size_t e) { return x < regions[e].extent.x0; }) -
               byx.begin();
    while (i-- > 0 && reach[i] >= box.x1 - tolerance) {
      const size_t e = byx[i];
      if (e == c || !within(box, regions[e].extent, tolerance)) continue;
      if (!(std::fabs(regions[c].area) < std::fabs(regions[e].area))) continue;
      if (!made[e]) polygons[e] = pocketloop::polygonOf(*regions[e].loop), made[e] = 1;
      if (holdsWith(regions[e], polygons[e], regions[c], tolerance)) ++depth[c];
    }
  }
  return depth;
}

}  // namespace offsetting
