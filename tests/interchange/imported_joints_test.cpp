// Imported lines and arcs whose ends meet in the file meet in the drawing,
// and every chain that follows them (here the window offset) goes on
// through each joint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "geometry/convcl.h"
#include "interchange/dxf_import.h"
#include "interchange/gcode_import.h"
#include "support/fixtures.h"

namespace {

constexpr double PI = 3.14159265358979;

// Lines and arcs in millimetres, the way a drafting program writes them:
// an arc runs counter-clockwise from its start angle to its end angle.
struct Shape {
  const char* name;
  std::string entities;
  int count = 0;
  bool closed = true;
  void line(double x1, double y1, double x2, double y2) {
    std::ostringstream s;
    s.precision(17);
    s << "0\nLINE\n8\n0\n10\n" << x1 << "\n20\n" << y1 << "\n11\n" << x2 << "\n21\n" << y2 << "\n";
    entities += s.str();
    ++count;
  }
  void arc(double cx, double cy, double r, double a0, double a1) {
    std::ostringstream s;
    s.precision(17);
    s << "0\nARC\n8\n0\n10\n" << cx << "\n20\n" << cy << "\n40\n" << r << "\n50\n" << a0 << "\n51\n" << a1 << "\n";
    entities += s.str();
    ++count;
  }
  std::string dxf() const {
    return "0\nSECTION\n2\nHEADER\n9\n$MEASUREMENT\n70\n1\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities +
           "0\nENDSEC\n0\nEOF\n";
  }
};

// Each shape starts with its bottom line, drawn left to right.
Shape roundedRectangle(const char* name, double x, double y, double w, double h, double r) {
  Shape s{name};
  s.line(x + r, y, x + w - r, y);
  s.arc(x + w - r, y + r, r, 270, 360);
  s.line(x + w, y + r, x + w, y + h - r);
  s.arc(x + w - r, y + h - r, r, 0, 90);
  s.line(x + w - r, y + h, x + r, y + h);
  s.arc(x + r, y + h - r, r, 90, 180);
  s.line(x, y + h - r, x, y + r);
  s.arc(x + r, y + r, r, 180, 270);
  return s;
}
Shape slot(const char* name, double x, double y, double length, double r) {
  Shape s{name};
  s.line(x, y, x + length, y);
  s.arc(x + length, y + r, r, -90, 90);
  s.line(x + length, y + 2 * r, x, y + 2 * r);
  s.arc(x, y + r, r, 90, 270);
  return s;
}
// Along the bottom, round a corner and up: an open chain.
Shape corner(const char* name, double x, double y, double along, double r, double up) {
  Shape s{name};
  s.closed = false;
  s.line(x, y, x + along, y);
  s.arc(x + along, y + r, r, 270, 360);
  s.line(x + along + r, y + r, x + along + r, y + r + up);
  return s;
}

std::vector<Shape> shapes() {
  return {roundedRectangle("rounded rectangle", 10, 20, 60, 40, 8),
          roundedRectangle("rounded rectangle off the work area", -35.2, 12.6, 101.6, 50.8, 6.3),
          roundedRectangle("small rounded rectangle", 123.45, 67.89, 33.3, 22.2, 4.2),
          slot("slot", 15, 15, 40, 7.3),
          slot("slot at odd places", -20.2, 33.3, 55.5, 10.2),
          corner("corner", 5, 5, 30, 6, 25),
          corner("corner off the work area", 77.7, -12.3, 42, 9.3, 18)};
}

using Point = std::pair<int32_t, int32_t>;

// How many ends each point of the drawing holds.
std::map<Point, int> endPoints(int32_t from, int32_t to) {
  std::map<Point, int> m;
  for (int32_t i = from; i < to; ++i) {
    ++m[{objects[i].x1, objects[i].y1}];
    ++m[{objects[i].x2, objects[i].y2}];
  }
  return m;
}

// Joints: points where two ends meet; loose ends: points that hold one.
void expectJoined(const std::vector<CadObject>& drawing, bool closed) {
  std::map<Point, int> m;
  for (const CadObject& o : drawing) ++m[{o.x1, o.y1}], ++m[{o.x2, o.y2}];
  int joints = 0, loose = 0;
  for (const auto& [p, n] : m) {
    joints += n == 2;
    loose += n == 1;
  }
  const int n = static_cast<int>(drawing.size());
  EXPECT_EQ(joints, closed ? n : n - 1);
  EXPECT_EQ(loose, closed ? 0 : 2);
}

double angleOf(double x, double y, double cx, double cy) {
  double a = std::atan2(y - cy, x - cx) * 180 / PI;
  return a < 0 ? a + 360 : a;
}
bool onArc(const CadObject& o, double a) {
  const double b = o.beginangle / 3600.0, e = o.endangle / 3600.0;
  for (double k : {-360.0, 0.0, 360.0})
    if (a + k >= b && a + k <= e) return true;
  return false;
}

// Distance from (x, y) to a line or arc.
double distanceTo(const CadObject& o, double x, double y) {
  if (o.kind == KindArc && onArc(o, angleOf(x, y, o.x3, o.y3)))
    return std::fabs(std::hypot(x - o.x3, y - o.y3) - o.radius);
  if (o.kind == KindArc) return std::min(std::hypot(x - o.x1, y - o.y1), std::hypot(x - o.x2, y - o.y2));
  const double dx = double(o.x2) - o.x1, dy = double(o.y2) - o.y1;
  double t = ((x - o.x1) * dx + (y - o.y1) * dy) / (dx * dx + dy * dy);
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(x - (o.x1 + t * dx), y - (o.y1 + t * dy));
}

// A point half way along a line or arc.
std::pair<double, double> middleOf(const CadObject& o) {
  if (o.kind != KindArc) return {(double(o.x1) + o.x2) / 2, (double(o.y1) + o.y2) / 2};
  const double a = (o.beginangle + o.endangle) / 2.0 / 3600.0 * PI / 180;
  return {o.x3 + o.radius * std::cos(a), o.y3 + o.radius * std::sin(a)};
}

// Whether (x, y) lies in the area the drawing bounds (an open chain is
// closed by the straight line between its loose ends).
bool enclosed(const std::vector<CadObject>& drawing, double x, double y) {
  std::vector<std::pair<std::pair<double, double>, std::pair<double, double>>> edges;
  for (const CadObject& o : drawing) {
    if (o.kind != KindArc) {
      edges.push_back({{o.x1, o.y1}, {o.x2, o.y2}});
      continue;
    }
    const double b = o.beginangle / 3600.0 * PI / 180, e = o.endangle / 3600.0 * PI / 180;
    std::pair<double, double> p{o.x1, o.y1};
    for (int k = 1; k <= 64; ++k) {
      const double a = b + (e - b) * k / 64;
      const std::pair<double, double> q =
          k == 64 ? std::pair<double, double>(o.x2, o.y2)
                  : std::pair<double, double>(o.x3 + o.radius * std::cos(a), o.y3 + o.radius * std::sin(a));
      edges.push_back({p, q});
      p = q;
    }
  }
  std::map<Point, int> m;
  for (const CadObject& o : drawing) ++m[{o.x1, o.y1}], ++m[{o.x2, o.y2}];
  std::vector<Point> loose;
  for (const auto& [p, n] : m)
    if (n == 1) loose.push_back(p);
  if (loose.size() == 2) edges.push_back({loose[0], loose[1]});
  bool in = false;
  for (const auto& [p, q] : edges)
    if ((p.second > y) != (q.second > y) && x < (q.first - p.first) * (y - p.second) / (q.second - p.second) + p.first)
      in = !in;
  return in;
}

// The shipped frame by default: origin at the bottom left, y up.
void importDxf(const Shape& s, uint8_t coordinatesystem = 0, int32_t workspaceorigin = 1) {
  freshMainForm();
  Form_Quorvik->coordinatesystem = coordinatesystem;
  Form_Quorvik->workspaceorigin = workspaceorigin;
  readDxfText(s.dxf());
}

}  // namespace

TEST(ImportedJoints, EveryJointOfTheFileMeetsAfterImport) {
  for (const Shape& s : shapes()) {
    SCOPED_TRACE(s.name);
    importDxf(s);
    ASSERT_EQ(Form_Quorvik->objnum, s.count);
    expectJoined({objects, objects + s.count}, s.closed);
  }
}

TEST(ImportedJoints, WindowOffsetOfAnImportedShapeLiesAToolRadiusAwayOnTheClickedSide) {
  // A click 300 units off the bottom line, outside then inside; every
  // offset piece is a tool radius (900 units) from the shape, on that side,
  // whichever corner holds the origin and whichever way y runs.
  for (const Shape& s : shapes())
    for (uint8_t axes : {0, 1})
      for (int32_t origin = 0; origin <= 4; ++origin)
        for (bool outside : {true, false}) {
          SCOPED_TRACE(std::string(s.name) + (outside ? ", outside" : ", inside") + ", axes " + std::to_string(axes) +
                       ", origin " + std::to_string(origin));
          importDxf(s, axes, origin);
          TForm_Quorvik& f = *Form_Quorvik;
          f.drilldiameter = 1800 / conv.cmtomach;
          f.duplicate = 1;
          const std::vector<CadObject> shape(objects, objects + s.count);
          const CadObject& bottom = objects[0];
          const double cx = (double(bottom.x1) + bottom.x2) / 2;
          // Which way the inside lies from the bottom line depends on the way y runs.
          const double in = enclosed(shape, cx, bottom.y1 - 300.0) ? -300.0 : 300.0;
          const double cy = bottom.y1 + (outside ? -in : in);
          ASSERT_EQ(enclosed(shape, cx, cy), !outside);
          for (int32_t i = 0; i < s.count; ++i) selectedobj[i] = 1;
          f.offsetobj = 0;
          f.offsetautowindowfunc(static_cast<int32_t>(cx), static_cast<int32_t>(cy), f.objnum, 1);
          ASSERT_EQ(f.objnum, 2 * s.count);
          for (int32_t k = s.count; k < f.objnum; ++k) {
            const auto [mx, my] = middleOf(objects[k]);
            double d = 1e18;
            for (const CadObject& o : shape) d = std::min(d, distanceTo(o, mx, my));
            EXPECT_NEAR(d, 900, 3) << "piece " << k - s.count;
            EXPECT_EQ(enclosed(shape, mx, my), !outside) << "piece " << k - s.count;
          }
          // The pieces join one another as the shape does.
          expectJoined({objects + s.count, objects + f.objnum}, s.closed);
        }
}

TEST(ImportedJoints, GcodeArcsEndWhereTheProgramSaysAndTheNextMoveStarts) {
  // Rounded rectangles cut by a program: each arc ends where the program
  // says, and the last one comes back to where the first line started.
  const struct {
    const char* name;
    const char* program;
    int count;
  } rows[] = {
      {"rounded rectangle", "G21 G90\nG0 X15 Y20\nG1 X65\nG3 X70 Y25 I0 J5\nG1 Y55\nG3 X65 Y60 I-5 J0\nG1 X15\n"
                            "G3 X10 Y55 I0 J-5\nG1 Y25\nG3 X15 Y20 I5 J0\n", 8},
      {"rounded rectangle of whole millimetres", "G21 G90\nG0 X18 Y10\nG1 X62\nG3 X70 Y18 I0 J8\nG1 Y42\n"
                                                 "G3 X62 Y50 I-8 J0\nG1 X18\nG3 X10 Y42 I0 J-8\nG1 Y18\nG3 X18 Y10 I8 J0\n", 8},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    freshMainForm();
    Form_Quorvik->coordinatesystem = 0;
    Form_Quorvik->workspaceorigin = 1;
    GcodeImportOutcome out;
    std::istringstream in(r.program);
    for (std::string l; std::getline(in, l);) out.lines.push_back(l + "\n");
    interpretGcodeLines(out);
    ASSERT_EQ(Form_Quorvik->objnum, r.count);
    expectJoined({objects, objects + r.count}, true);
  }
}

TEST(ImportedJoints, EndsMergeWithinARoundingWhereverTheyLieAndNoFurther) {
  // Lines whose starts lie near one another, given in machine units (the
  // file is in millimetres); every line runs straight up from its start, so
  // its far end stays clear of the others. Each start shares its point
  // after import with exactly those of the lines of its group. The starts
  // lie about multiples of 16 units, across unit and larger borders alike.
  const struct {
    const char* name;
    std::vector<std::pair<double, double>> starts;
    std::vector<int> group;  // the first line of each start's group
  } rows[] = {
      {"0.9 apart across a border", {{15999.4, 11200.2}, {16000.3, 11200.2}}, {0, 0}},
      {"0.9 apart across a border below zero", {{-16000.6, -11200.2}, {-15999.7, -11200.2}}, {0, 0}},
      {"0.9 apart across a border in y", {{16000.2, 11199.4}, {16000.2, 11200.3}}, {0, 0}},
      {"0.92 apart diagonally across a corner", {{15999.45, 11199.45}, {16000.1, 11200.1}}, {0, 0}},
      {"1.05 apart across a border", {{15999.4, 11200.2}, {16000.45, 11200.2}}, {0, 1}},
      {"1.13 apart diagonally across a corner", {{15999.4, 11199.4}, {16000.2, 11200.2}}, {0, 1}},
      {"1.05 apart below zero", {{-16000.6, -11200.2}, {-15999.55, -11200.2}}, {0, 1}},
      // The third start lies within a unit of both others: it takes the one
      // further left, then further down, then the one made first.
      {"between two, the one further left", {{16000.9, 11200.2}, {15999.3, 11200.2}, {16000.1, 11200.2}}, {0, 1, 1}},
      {"between two about zero, the one further left", {{0.9, 11200.2}, {-0.7, 11200.2}, {0.1, 11200.2}}, {0, 1, 1}},
      {"between two, the one further down", {{16000.2, 11200.9}, {16000.2, 11199.3}, {16000.2, 11200.1}}, {0, 1, 1}},
      {"between two in one unit, the one made first", {{16000.05, 11200.05}, {16000.95, 11200.95}, {16000.5, 11200.5}}, {0, 1, 0}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    Shape s{r.name, "", 0, true};
    for (size_t i = 0; i < r.starts.size(); ++i) {
      const auto [x, y] = r.starts[i];
      const double mm = 10 / conv.cmtomach;
      s.line(x * mm, y * mm, x * mm, (y + 3000.0 * (static_cast<double>(i) + 1)) * mm);
    }
    importDxf(s);
    ASSERT_EQ(Form_Quorvik->objnum, s.count);
    for (int i = 0; i < s.count; ++i)
      for (int j = 0; j < i; ++j) {
        const bool same = objects[i].x1 == objects[j].x1 && objects[i].y1 == objects[j].y1;
        EXPECT_EQ(same, r.group[i] == r.group[j]) << "starts " << j << " and " << i;
      }
  }
}
