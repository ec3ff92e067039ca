/*
 * Orders loose segments, given in any sequence and direction, into one ring of vertices by
 * matching their ends, then sums cross products round such a ring for its area and centroid.
 */
#include "toolpath/area.h"

#include <cstddef>

namespace area {

std::optional<std::vector<Vertex>> closedChain(const std::vector<Segment>& segments) {
  const std::size_t n = segments.size();
  if (n < 3) return std::nullopt;
  std::vector<bool> used(n, false);
  used[0] = true;
  const int startx = segments[0].x1, starty = segments[0].y1;
  int cx = segments[0].x2, cy = segments[0].y2;
  // The start point is left out here because the last segment walked adds it, so n segments give n
  // vertices with none repeated.
  std::vector<Vertex> v{{double(cx), double(cy)}};
  for (std::size_t walked = 1; walked < n; ++walked) {
    bool found = false;
    for (std::size_t i = 1; i < n && !found; ++i) {
      if (used[i]) continue;
      const Segment& s = segments[i];
      // Ends join only when their integers are equal; there is no tolerance.
      if (s.x1 == cx && s.y1 == cy) cx = s.x2, cy = s.y2, found = true;
      else if (s.x2 == cx && s.y2 == cy) cx = s.x1, cy = s.y1, found = true;
      if (found) used[i] = true;
    }
    if (!found) return std::nullopt;
    // Back at the start before every segment was used: not one contour.
    if (cx == startx && cy == starty && walked + 1 < n) return std::nullopt;
    v.push_back({double(cx), double(cy)});
  }
  if (cx != startx || cy != starty) return std::nullopt;
  if (v.size() < 3) return std::nullopt;
  return v;
}

double signedArea(const std::vector<Vertex>& v) {
  double s = 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const Vertex& a = v[i];
    const Vertex& b = v[(i + 1) % v.size()];
    // A square of side 10 sums to 200 counterclockwise, -200 clockwise.
    s += a.x * b.y - b.x * a.y;
  }
  return s / 2;
}

Vertex centroid(const std::vector<Vertex>& v) {
  double cx = 0, cy = 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const Vertex& a = v[i];
    const Vertex& b = v[(i + 1) % v.size()];
    const double k = a.x * b.y - b.x * a.y;
    cx += (a.x + b.x) * k;
    cy += (a.y + b.y) * k;
  }
  // For the square (0,0), (10,0), (10,10), (0,10), cx is 3000 and A6 600, giving 5.
  const double A6 = 6 * signedArea(v);
  return {cx / A6, cy / A6};
}

}  // namespace area
