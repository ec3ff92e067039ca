// Where the tool's centre can stand inside a closed loop: the question the
// contour pocket asks before it cuts anything, and again when its passes
// run out, of whether the inside reaches deeper than they cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "toolpath/pocket_loop.h"

namespace toolstands {

using planecurves::Pt;
using pocketloop::Element;

constexpr double PI = 3.14159265358979323846;

// The polygon through `corners`, counter-clockwise.
std::vector<Element> polygon(const std::vector<Pt>& corners) {
  std::vector<Element> loop;
  for (size_t k = 0; k < corners.size(); ++k) {
    const Pt a = corners[k], b = corners[(k + 1) % corners.size()];
    Element e;
    e.x1 = a.x, e.y1 = a.y, e.x2 = b.x, e.y2 = b.y;
    loop.push_back(e);
  }
  return loop;
}

// A circle about (cx, cy) as `arcs` arcs counter-clockwise.
std::vector<Element> circle(double cx, double cy, double r, int arcs) {
  std::vector<Element> loop;
  for (int k = 0; k < arcs; ++k) {
    const double a0 = 2 * PI * k / arcs, a1 = 2 * PI * (k + 1) / arcs;
    Element e;
    e.arc = true, e.cx = cx, e.cy = cy, e.r = r, e.turn = 1, e.sweep = a1 - a0;
    e.x1 = cx + r * std::cos(a0), e.y1 = cy + r * std::sin(a0);
    e.x2 = cx + r * std::cos(a1), e.y2 = cy + r * std::sin(a1);
    loop.push_back(e);
  }
  return loop;
}

// The distance from p to the segment from a to b.
double toSegment(Pt p, Pt a, Pt b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

TEST(ToolStands, FoundWhereTheInsideIsDeeperThanTheRadiusAndNowhereElse) {
  // Each loop with its depth (the radius of the largest circle inside it)
  // and, for a polygon, its corners: the depth is known from the shape, and
  // the point found is measured here against its sides. A room joined to
  // a smaller one by a neck narrower than either is deepest in the larger
  // room, wherever the search starts.
  struct Row {
    std::string name;
    std::vector<Element> loop;
    double depth;
    std::vector<Pt> corners;  // empty for the circles
    double cx = 0, cy = 0;    // the circles' centre
  };
  const std::vector<Pt> rect{{0, 0}, {10000, 0}, {10000, 6000}, {0, 6000}};
  const std::vector<Pt> rooms{{0, 0},       {4000, 0},     {4000, 1500},  {6000, 1500},  {6000, -3000},
                              {16000, -3000}, {16000, 7000}, {6000, 7000},  {6000, 2500},  {4000, 2500},
                              {4000, 4000},  {0, 4000}};
  const std::vector<Row> rows{
      {"rectangle 10000 x 6000", polygon(rect), 3000, rect},
      {"two rooms 4000 and 10000 wide joined by a neck 1000 wide", polygon(rooms), 5000, rooms},
      {"circle of radius 5000 in one arc", circle(20000, 20000, 5000, 1), 5000, {}, 20000, 20000},
      {"circle of radius 5000 in eight arcs", circle(20000, 20000, 5000, 8), 5000, {}, 20000, 20000},
  };
  for (const Row& row : rows) {
    const std::vector<Pt> outline = pocketloop::polygonOf(row.loop);
    for (const double by : {-1000.0, -50.0, 50.0, 1000.0}) {
      const double radius = row.depth + by;
      SCOPED_TRACE(row.name + ", radius " + std::to_string(radius));
      Pt at{-1, -1};
      const bool stands = pocketloop::standsWithin(row.loop, outline, radius, at);
      EXPECT_EQ(stands, by < 0);
      EXPECT_EQ(pocketloop::toolFits(row.loop, radius), stands);
      if (!stands) continue;
      // Inside, and farther than the radius from every side.
      double nearest;
      if (row.corners.empty()) {
        nearest = row.depth - std::hypot(at.x - row.cx, at.y - row.cy);
      } else {
        nearest = 1e300;
        for (size_t k = 0; k < row.corners.size(); ++k)
          nearest = std::min(nearest, toSegment(at, row.corners[k], row.corners[(k + 1) % row.corners.size()]));
        EXPECT_TRUE(pocketloop::insidePolygon(outline, at.x, at.y));
      }
      EXPECT_GT(nearest, radius) << "at (" << at.x << ", " << at.y << ")";
    }
  }
}

}  // namespace toolstands
