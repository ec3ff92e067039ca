#pragma once
// A line or an arc of the store as the tests measure it: in store units,
// with the box round it, and the distance of a point from it.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "app/cadobject.h"
#include "app/numbers.h"
#include "support/fixtures.h"

namespace drawnpiece {

constexpr double PI = 3.14159265358979323846;

struct Piece {
  bool arc = false;
  double x1, y1, x2, y2;        // line
  double cx, cy, r, a0, sweep;  // arc: from a0 turning by sweep (radians, above 0)
  double bx0, by0, bx1, by1;    // a box round it
};

// The box round the piece: its ends, and for an arc each point where it
// runs farthest along an axis within its sweep.
inline void boxUp(Piece& p) {
  p.bx0 = std::min(p.x1, p.x2), p.by0 = std::min(p.y1, p.y2);
  p.bx1 = std::max(p.x1, p.x2), p.by1 = std::max(p.y1, p.y2);
  if (!p.arc) return;
  for (int q = 0; q < 4; ++q) {
    double along = q * PI / 2 - p.a0;
    along -= 2 * PI * std::floor(along / (2 * PI));
    if (along > p.sweep) continue;
    const double x = p.cx + p.r * std::cos(q * PI / 2), y = p.cy + p.r * std::sin(q * PI / 2);
    p.bx0 = std::min(p.bx0, x), p.by0 = std::min(p.by0, y), p.bx1 = std::max(p.bx1, x), p.by1 = std::max(p.by1, y);
  }
}

inline Piece pieceOf(const CadObject& o) {
  Piece p;
  p.arc = o.kind == KindArc;
  p.x1 = o.x1, p.y1 = o.y1, p.x2 = o.x2, p.y2 = o.y2;
  if (p.arc) {
    // A rout element cut backward has its angles swapped.
    const double b = std::min(o.beginangle, o.endangle), e = std::max(o.beginangle, o.endangle);
    p.cx = o.x3, p.cy = o.y3, p.r = o.radius;
    p.a0 = b / 3600.0 * PI / 180;
    p.sweep = (e - b) / 3600.0 * PI / 180;
  }
  boxUp(p);
  return p;
}

inline double distanceTo(const Piece& p, double x, double y) {
  if (!p.arc) {
    const double dx = p.x2 - p.x1, dy = p.y2 - p.y1, l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((x - p.x1) * dx + (y - p.y1) * dy) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(x - (p.x1 + t * dx), y - (p.y1 + t * dy));
  }
  double along = std::atan2(y - p.cy, x - p.cx) - p.a0;
  along -= 2 * PI * std::floor(along / (2 * PI));
  if (along <= p.sweep) return std::fabs(std::hypot(x - p.cx, y - p.cy) - p.r);
  const double e = p.a0 + p.sweep;
  return std::min(std::hypot(x - p.cx - p.r * std::cos(p.a0), y - p.cy - p.r * std::sin(p.a0)),
                  std::hypot(x - p.cx - p.r * std::cos(e), y - p.cy - p.r * std::sin(e)));
}

// Points along a line or an arc, at most `step` apart, the first left out.
inline void along(const Piece& p, double step, std::vector<std::pair<double, double>>& out) {
  const double length = p.arc ? p.r * p.sweep : std::hypot(p.x2 - p.x1, p.y2 - p.y1);
  const int n = std::max(1, static_cast<int>(std::ceil(length / step)));
  for (int k = 1; k <= n; ++k) {
    const double t = static_cast<double>(k) / n;
    if (!p.arc) {
      out.push_back({p.x1 + t * (p.x2 - p.x1), p.y1 + t * (p.y2 - p.y1)});
    } else {
      const double a = p.a0 + t * p.sweep;
      out.push_back({p.cx + p.r * std::cos(a), p.cy + p.r * std::sin(a)});
    }
  }
}

// An arc from (ax, ay) to (bx, by) about (cx, cy), in store units, as the
// store keeps it: counter-clockwise, from the start where it turns that way
// in the store and from its end otherwise, its ends where they were given.
// A nearly straight arc whose sweep rounds to nothing in the store's angle
// unit is its chord, as the DXF importer keeps it: with its two angles
// equal the store would read it as a whole circle.
inline CadObject storedArc(double cx, double cy, double ax, double ay, double bx, double by, bool ccw) {
  const double fx = ccw ? ax : bx, fy = ccw ? ay : by, tx = ccw ? bx : ax, ty = ccw ? by : ay;
  double b = std::atan2(fy - cy, fx - cx) * 180 / PI, e = std::atan2(ty - cy, tx - cx) * 180 / PI;
  if (b < 0) b += 360;
  while (e <= b) e += 360;
  const int32_t begin = roundhalf(b * 3600), end = roundhalf(e * 3600);
  if (end <= begin) return makeLine(int32_t(ax), int32_t(ay), int32_t(bx), int32_t(by));
  const int32_t r = roundhalf((std::hypot(fx - cx, fy - cy) + std::hypot(tx - cx, ty - cy)) / 2);
  CadObject o = makeArc(int32_t(cx), int32_t(cy), r, begin, end);
  o.x1 = int32_t(fx), o.y1 = int32_t(fy), o.x2 = int32_t(tx), o.y2 = int32_t(ty);
  return o;
}

}  // namespace drawnpiece
