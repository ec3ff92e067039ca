#pragma once
// Area and centroid of a closed contour: the chain of its segments walked
// end to end, and the polygon formulas over the vertices.
#include <optional>
#include <vector>

namespace area {

struct Vertex {
  double x = 0, y = 0;
};
struct Segment {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The vertices of the closed chain that uses every segment once, starting
// at the first segment's end point, or nothing when the segments do not
// form one closed chain of at least three vertices.
std::optional<std::vector<Vertex>> closedChain(const std::vector<Segment>& segments);

// Signed area by the shoelace formula, the last vertex joined to the first.
double signedArea(const std::vector<Vertex>& v);
// The centroid; the signed area makes it independent of the walking
// direction. Needs a non-zero area.
Vertex centroid(const std::vector<Vertex>& v);

}  // namespace area
