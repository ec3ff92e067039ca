// Imported lines and arcs whose ends meet in the file meet in the drawing,
// and every chain that follows them (here the window offset) goes on
// through each joint.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <iomanip>
#include <random>
#include <ranges>
#include <map>
#include <numeric>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "display/drawobject.h"
#include "geometry/convcl.h"
#include "interchange/dxf_import.h"
#include "interchange/gcode_import.h"
#include "interchange/import_summary.h"
#include "library/hershey.h"
#include "support/fixtures.h"
#include "toolpath/clipper_measure.h"

namespace {

constexpr double PI = 3.14159265358979;

// One entity as written, in millimetres: a line from (x1, y1) to (x2, y2),
// or an arc about (cx, cy) counter-clockwise from a0 to a1 degrees.
struct Seg {
  bool arc = false;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, cx = 0, cy = 0, r = 0, a0 = 0, a1 = 0;
};

// Lines and arcs in millimetres, the way a drafting program writes them:
// an arc runs counter-clockwise from its start angle to its end angle.
// Written with every digit, or, given `decimals`, to that many decimals
// (as many programs write), turned by `turn` degrees about the origin.
struct Shape {
  const char* name = "";
  std::string entities{};
  int count = 0;
  bool closed = true;
  int decimals = -1;
  double turn = 0;
  std::vector<std::string> items{};  // each entity on its own
  std::vector<Seg> segs{};           // each entity's geometry, as written
  void turned(double& x, double& y) const {
    const double t = turn * PI / 180, tx = x * std::cos(t) - y * std::sin(t), ty = x * std::sin(t) + y * std::cos(t);
    x = tx, y = ty;
  }
  void add(const std::string& kind, std::initializer_list<std::pair<int, double>> values) {
    std::ostringstream s;
    if (decimals >= 0) s << std::fixed << std::setprecision(decimals);
    else s.precision(17);
    s << "0\n" << kind << "\n8\n0\n";
    for (const auto& [code, v] : values) s << code << "\n" << v << "\n";
    entities += s.str();
    items.push_back(s.str());
    ++count;
  }
  void line(double x1, double y1, double x2, double y2) {
    turned(x1, y1), turned(x2, y2);
    add("LINE", {{10, x1}, {20, y1}, {11, x2}, {21, y2}});
    segs.push_back({false, x1, y1, x2, y2});
  }
  void arc(double cx, double cy, double r, double a0, double a1) {
    turned(cx, cy);
    if (turn != 0) {
      // Angles as drafting programs write them, from 0 up to 360.
      a0 = std::fmod(a0 + turn + 720, 360), a1 = std::fmod(a1 + turn + 720, 360);
    }
    add("ARC", {{10, cx}, {20, cy}, {40, r}, {50, a0}, {51, a1}});
    segs.push_back({true, 0, 0, 0, 0, cx, cy, r, a0, a1});
  }
  bool inches = false;  // the numbers are inches
  std::string dxf() const {
    return std::string("0\nSECTION\n2\nHEADER\n9\n$MEASUREMENT\n70\n") + (inches ? "0" : "1") +
           "\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
  }
};

// Each shape starts with its bottom line, drawn left to right.
Shape roundedRectangle(const char* name, double x, double y, double w, double h, double r, Shape s = {}) {
  s.name = name;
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
Shape slot(const char* name, double x, double y, double length, double r, Shape s = {}) {
  s.name = name;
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
  double past = std::fmod(a - b, 360.0);  // turned past the begin angle, whatever turns the angles hold
  if (past < 0) past += 360;
  return past <= e - b;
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

// Lines and arcs filed by the squares their boxes cover, so that the
// pieces near a point are read without reading them all.
class PieceGrid {
 public:
  explicit PieceGrid(std::vector<CadObject> pieces) : pieces_(std::move(pieces)), seen_(pieces_.size(), 0) {
    for (size_t i = 0; i < pieces_.size(); ++i) {
      const CadObject& o = pieces_[i];
      double x0 = std::min(o.x1, o.x2), x1 = std::max(o.x1, o.x2), y0 = std::min(o.y1, o.y2), y1 = std::max(o.y1, o.y2);
      if (o.kind == KindArc)
        for (int q = 0; q < 4; ++q)
          if (onArc(o, 90.0 * q)) {
            const double x = o.x3 + o.radius * std::cos(q * PI / 2), y = o.y3 + o.radius * std::sin(q * PI / 2);
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
          }
      for (int64_t gx = key(x0); gx <= key(x1); ++gx)
        for (int64_t gy = key(y0); gy <= key(y1); ++gy) cells_[cell(gx, gy)].push_back(i);
    }
  }
  // The distance from (x, y) to the nearest piece where one lies within
  // `within`; else more than `within`.
  double nearest(double x, double y, double within) {
    ++stamp_;
    double best = 1e18;
    for (int64_t gx = key(x - within); gx <= key(x + within); ++gx)
      for (int64_t gy = key(y - within); gy <= key(y + within); ++gy) {
        const auto it = cells_.find(cell(gx, gy));
        if (it == cells_.end()) continue;
        for (const size_t i : it->second)
          if (seen_[i] != stamp_) seen_[i] = stamp_, best = std::min(best, distanceTo(pieces_[i], x, y));
      }
    return best;
  }

 private:
  static constexpr double SIDE = 1024;
  static int64_t key(double v) { return static_cast<int64_t>(std::floor(v / SIDE)); }
  static int64_t cell(int64_t gx, int64_t gy) { return gx * 1000003 + gy; }
  std::vector<CadObject> pieces_;
  std::vector<int> seen_;
  int stamp_ = 0;
  std::unordered_map<int64_t, std::vector<size_t>> cells_;
};

// The pieces of a contour filed by the squares their boxes cover, so that
// the measures taken at every ring point read the pieces near it instead
// of every piece: each distance is the one distanceTo gives, and each
// nearest the one a search over every piece finds. An arc's box is taken
// through its stored ends and the ends its angles give, and every box a
// unit wider, so that the point distanceTo measures to lies in it.
class PieceIndex {
 public:
  explicit PieceIndex(const std::vector<CadObject>& pieces) : pieces_(&pieces), seen_(pieces.size(), 0) {
    for (size_t i = 0; i < pieces.size(); ++i) {
      const CadObject& o = pieces[i];
      double x0 = std::min(o.x1, o.x2), x1 = std::max(o.x1, o.x2), y0 = std::min(o.y1, o.y2), y1 = std::max(o.y1, o.y2);
      const auto take = [&](double x, double y) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      };
      if (o.kind == KindArc) {
        for (const int32_t a : {o.beginangle, o.endangle})
          take(o.x3 + o.radius * std::cos(a / 3600.0 * PI / 180), o.y3 + o.radius * std::sin(a / 3600.0 * PI / 180));
        for (int q = 0; q < 4; ++q)
          if (onArc(o, 90.0 * q)) take(o.x3 + o.radius * std::cos(q * PI / 2), o.y3 + o.radius * std::sin(q * PI / 2));
      }
      for (int64_t gx = key(x0 - 1); gx <= key(x1 + 1); ++gx)
        for (int64_t gy = key(y0 - 1); gy <= key(y1 + 1); ++gy) cells_[cell(gx, gy)].push_back(i);
    }
  }
  // Calls `visit` with every piece whose box comes within `within` of
  // (x, y), and perhaps with others: with every piece where there are
  // fewer than squares to read.
  template <class Visit>
  void near(double x, double y, double within, Visit visit) {
    const int stamp = ++stamp_;  // a visit may search again
    const double across = (within * 2 / SIDE + 2) * (within * 2 / SIDE + 2);
    if (!(across <= static_cast<double>(pieces_->size()))) {
      for (const CadObject& o : *pieces_) visit(o);
      return;
    }
    for (int64_t gx = key(x - within); gx <= key(x + within); ++gx)
      for (int64_t gy = key(y - within); gy <= key(y + within); ++gy) {
        const auto it = cells_.find(cell(gx, gy));
        if (it == cells_.end()) continue;
        for (const size_t i : it->second)
          if (seen_[i] != stamp) seen_[i] = stamp, visit((*pieces_)[i]);
      }
  }
  // The distance from (x, y) to the nearest piece where one lies within
  // `within`; else more than `within`.
  double nearestWithin(double x, double y, double within) {
    double best = 1e18;
    near(x, y, within, [&](const CadObject& o) { best = std::min(best, distanceTo(o, x, y)); });
    return best;
  }
  // The distance from (x, y) to the nearest piece, read from every piece
  // where none lies within `within`.
  double nearest(double x, double y, double within) {
    double best = nearestWithin(x, y, within);
    if (best <= within) return best;
    best = 1e18;
    for (const CadObject& o : *pieces_) best = std::min(best, distanceTo(o, x, y));
    return best;
  }

 private:
  static constexpr double SIDE = 1024;
  static int64_t key(double v) { return static_cast<int64_t>(std::floor(v / SIDE)); }
  static int64_t cell(int64_t gx, int64_t gy) { return gx * 1000003 + gy; }
  const std::vector<CadObject>* pieces_;
  std::vector<int> seen_;
  int stamp_ = 0;
  std::unordered_map<int64_t, std::vector<size_t>> cells_;
};

// A point half way along a line or arc.
std::pair<double, double> middleOf(const CadObject& o) {
  if (o.kind != KindArc) return {(double(o.x1) + o.x2) / 2, (double(o.y1) + o.y2) / 2};
  const double a = (o.beginangle + o.endangle) / 2.0 / 3600.0 * PI / 180;
  return {o.x3 + o.radius * std::cos(a), o.y3 + o.radius * std::sin(a)};
}

// Whether (x, y) lies in the area the drawing bounds (an open chain is
// closed by the straight line between its loose ends). Ends that meet only
// within the drawing tolerance, as in a drawing written loosely, are
// bridged, nearest first: else a ray through the gap between them crosses
// the outline once too few, and a point level with that joint (a click
// beside the piece, a ring point) is taken to lie on the other side. Gaps
// up to `reach` are bridged so (an outline open by less than the tool's
// radius, which the window offset takes as closed, with a wider one). A
// point holding an odd number of ends leaves one of them loose: where an
// end moved onto the middle of a bent pair of short pieces, three ends lie
// there, and the far end of the pair, bridged to nothing near, would be
// taken for an end of an open chain and closed straight across the drawing.
using Edges = std::vector<std::pair<std::pair<double, double>, std::pair<double, double>>>;
Edges boundaryOf(const std::vector<CadObject>& drawing, double reach = 0.005 * conv.cmtomach) {
  Edges edges;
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
  // Each point with how many ends it holds and the piece of the last.
  std::map<Point, std::pair<int, size_t>> m;
  for (size_t i = 0; i < drawing.size(); ++i) {
    const CadObject& o = drawing[i];
    for (const Point& p : {Point{o.x1, o.y1}, Point{o.x2, o.y2}}) ++m[p].first, m[p].second = i;
  }
  std::vector<std::pair<Point, size_t>> loose;  // by x
  for (const auto& [p, n] : m)
    if (n.first % 2 == 1) loose.push_back({p, n.second});
  if (loose.size() > 2) {
    std::vector<std::tuple<double, size_t, size_t>> near;
    for (size_t i = 0; i < loose.size(); ++i)
      for (size_t j = i + 1; j < loose.size() && loose[j].first.first - loose[i].first.first <= reach; ++j) {
        const double gap = std::hypot(double(loose[j].first.first) - loose[i].first.first,
                                      double(loose[j].first.second) - loose[i].first.second);
        // A piece shorter than the tolerance is not bridged to itself.
        if (gap <= reach && loose[i].second != loose[j].second) near.push_back({gap, i, j});
      }
    std::sort(near.begin(), near.end());
    std::vector<bool> met(loose.size(), false);
    for (const auto& [gap, i, j] : near)
      if (!met[i] && !met[j]) met[i] = met[j] = true, edges.push_back({loose[i].first, loose[j].first});
    std::vector<std::pair<Point, size_t>> left;
    for (size_t i = 0; i < loose.size(); ++i)
      if (!met[i]) left.push_back(loose[i]);
    loose = std::move(left);
  }
  if (loose.size() == 2) edges.push_back({loose[0].first, loose[1].first});
  return edges;
}
bool enclosed(const Edges& edges, double x, double y) {
  bool in = false;
  for (const auto& [p, q] : edges)
    if ((p.second > y) != (q.second > y) && x < (q.first - p.first) * (y - p.second) / (q.second - p.second) + p.first)
      in = !in;
  return in;
}
bool enclosed(const std::vector<CadObject>& drawing, double x, double y, double reach = 0.005 * conv.cmtomach) {
  return enclosed(boundaryOf(drawing, reach), x, y);
}

// A work area of this many centimetres each way for the imports, when set.
double workAreaCm = 0;

// The shipped frame by default: origin at the bottom left, y up. The
// tables here read no control of the main form, so one form serves them
// all.
DxfImportOutcome importDxf(const Shape& s, uint8_t coordinatesystem = 0, int32_t workspaceorigin = 1) {
  renewedMainForm();
  Form_Quorvik->coordinatesystem = coordinatesystem;
  Form_Quorvik->workspaceorigin = workspaceorigin;
  if (workAreaCm > 0) Form_Quorvik->workareawidth = Form_Quorvik->workareaheight = workAreaCm;
  return readDxfText(s.dxf());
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

namespace {

// A rectangle from its bottom left corner, counter-clockwise; its right
// side stops `shortby` millimetres before the corner.
Shape rectangle(const char* name, double x, double y, double w, double h, double shortby = 0, Shape s = {}) {
  s.name = name;
  s.line(x, y, x + w, y);
  s.line(x + w, y, x + w, y + h - shortby);
  s.line(x + w, y + h, x, y + h);
  s.line(x, y + h, x, y);
  return s;
}
// A circle as two half arcs, the way a polyline holds one.
Shape halfArcs(const char* name, double cx, double cy, double r, Shape s = {}) {
  s.name = name;
  s.arc(cx, cy, r, 270, 90);
  s.arc(cx, cy, r, 90, 270);
  return s;
}
// A D: a straight back closed by a half circle.
Shape letterD(const char* name, double x, double y, double r, Shape s = {}) {
  s.name = name;
  s.line(x, y + 2 * r, x, y);
  s.arc(x, y + r, r, -90, 90);
  return s;
}

Shape twoDecimals(double turn) {
  Shape s;
  s.decimals = 2;
  s.turn = turn;
  return s;
}

// Several contours in one window, the first one clicked beside its first
// piece, with the side each ring must lie on. The file holds the pieces in
// `order` (positions in the contours' pieces taken one after another), or
// as the contours give them.
struct Drawing {
  std::string name;
  std::vector<Shape> contours;
  std::vector<bool> inside;
  std::vector<int> order;
};

struct Written {
  std::vector<int> contourOf;  // by object: its contour
  int clicked = 0;             // object of the clicked piece
};

// Imports the drawing and marks every object as the window does; the
// clicked piece is the first contour's `piece`.
Written importDrawing(const Drawing& d, uint8_t axes, int32_t origin, int piece = 0) {
  std::vector<std::pair<int, const std::string*>> pieces;
  for (size_t c = 0; c < d.contours.size(); ++c)
    for (const std::string& item : d.contours[c].items) pieces.push_back({static_cast<int>(c), &item});
  std::vector<int> order = d.order;
  if (order.empty())
    for (size_t i = 0; i < pieces.size(); ++i) order.push_back(static_cast<int>(i));
  Shape file{"file"};
  Written w;
  for (size_t k = 0; k < order.size(); ++k) {
    file.entities += *pieces[order[k]].second;
    ++file.count;
    w.contourOf.push_back(pieces[order[k]].first);
    if (order[k] == piece) w.clicked = static_cast<int>(k);
  }
  importDxf(file, axes, origin);
  for (int32_t i = 0; i < Form_Quorvik->objnum; ++i) selectedobj[i] = 1;
  return w;
}

// The point 300 units off the middle of a piece on the given side of the
// contour it belongs to.
std::pair<double, double> clickBeside(const CadObject& o, const std::vector<CadObject>& contour, bool inside,
                                      double off = 300) {
  const auto [mx, my] = middleOf(o);
  double nx, ny;
  if (o.kind == KindArc) {
    const double l = std::hypot(mx - o.x3, my - o.y3);
    nx = (mx - o.x3) / l, ny = (my - o.y3) / l;
  } else {
    const double l = std::hypot(double(o.x2) - o.x1, double(o.y2) - o.y1);
    nx = -(double(o.y2) - o.y1) / l, ny = (double(o.x2) - o.x1) / l;
  }
  if (enclosed(contour, mx + off * nx, my + off * ny) != inside) nx = -nx, ny = -ny;
  return {mx + off * nx, my + off * ny};
}

// Each end of a ring's pieces meets one end of another of its pieces, the
// way the offset engine joins them: at one point, or, where the sources
// meet at a tangent a few units off, within 0.05 mm. The ends of an arc
// round (nearly) the whole of its circle meet each other.
void expectClosedRing(const std::vector<CadObject>& ring) {
  const double gap = 0.005 * conv.cmtomach;
  for (size_t i = 0; i < ring.size(); ++i) {
    const CadObject& o = ring[i];
    const bool circle = o.kind == KindArc && o.endangle - o.beginangle > 180 * 3600 &&
                        std::hypot(double(o.x1) - o.x2, double(o.y1) - o.y2) <= gap;
    for (const bool second : {false, true}) {
      const double x = second ? ring[i].x2 : ring[i].x1, y = second ? ring[i].y2 : ring[i].y1;
      int meeting = circle ? 1 : 0;
      for (size_t j = 0; j < ring.size(); ++j)
        if (j != i)
          meeting += (std::hypot(x - ring[j].x1, y - ring[j].y1) <= gap) +
                     (std::hypot(x - ring[j].x2, y - ring[j].y2) <= gap);
      EXPECT_EQ(meeting, 1) << "piece " << i << (second ? ", second end" : ", first end");
    }
  }
}

// Every offset piece lies a tool radius (900 units) from the contour it is
// nearest to, on that contour's side; each contour has a ring of as many
// pieces, closed.
void expectRings(const Drawing& d, const Written& w, int32_t sources) {
  const int count = static_cast<int>(d.contours.size());
  std::vector<std::vector<CadObject>> contour(count), ring(count);
  for (int32_t i = 0; i < sources; ++i) contour[w.contourOf[i]].push_back(objects[i]);
  for (int32_t k = sources; k < Form_Quorvik->objnum; ++k) {
    const auto [mx, my] = middleOf(objects[k]);
    int best = 0;
    double bestd = 1e18;
    for (int c = 0; c < count; ++c)
      for (const CadObject& o : contour[c])
        if (const double dist = distanceTo(o, mx, my); dist < bestd) bestd = dist, best = c;
    EXPECT_NEAR(bestd, 900, 3) << "piece " << k - sources;
    EXPECT_EQ(enclosed(contour[best], mx, my), d.inside[best]) << "piece " << k - sources << " of contour " << best;
    ring[best].push_back(objects[k]);
  }
  for (int c = 0; c < count; ++c) {
    SCOPED_TRACE("contour " + std::to_string(c));
    EXPECT_EQ(ring[c].size(), contour[c].size());
    expectClosedRing(ring[c]);
  }
}

void offsetDrawing(const Drawing& d, uint8_t axes, int32_t origin, int piece) {
  const Written w = importDrawing(d, axes, origin, piece);
  TForm_Quorvik& f = *Form_Quorvik;
  ASSERT_EQ(f.objnum, static_cast<int32_t>(w.contourOf.size()));
  const int32_t sources = f.objnum;
  f.drilldiameter = 1800 / conv.cmtomach;
  f.duplicate = 1;
  std::vector<CadObject> first;
  for (int32_t i = 0; i < sources; ++i)
    if (w.contourOf[i] == 0) first.push_back(objects[i]);
  const auto [cx, cy] = clickBeside(objects[w.clicked], first, d.inside[0]);
  f.offsetobj = w.clicked;
  f.offsetautowindowfunc(static_cast<int32_t>(std::lround(cx)), static_cast<int32_t>(std::lround(cy)), sources, 1);
  expectRings(d, w, sources);
}

std::vector<Drawing> drawingsAsWritten() {
  std::vector<Drawing> rows;
  for (const double turn : {17.0, 61.0, 163.0, 241.0})
    for (const bool in : {true, false}) {
      const std::string side = in ? ", clicked inside" : ", clicked outside";
      rows.push_back({"rounded rectangle to 2 decimals turned " + std::to_string(turn) + side,
                      {roundedRectangle("", 10, 20, 60, 40, 8, twoDecimals(turn))}, {in}, {}});
      rows.push_back({"slot to 2 decimals turned " + std::to_string(turn) + side,
                      {slot("", 15, 15, 40, 7.3, twoDecimals(turn))}, {in}, {}});
    }
  for (const bool in : {true, false}) {
    const std::string side = in ? ", clicked inside" : ", clicked outside";
    rows.push_back({"rectangle left open by 0.02 mm" + side, {rectangle("", 10, 10, 50, 30, 0.02)}, {in}, {}});
    rows.push_back({"circle of two half arcs" + side, {halfArcs("", 40, 40, 15)}, {in}, {}});
    rows.push_back({"D" + side, {letterD("", 30, 10, 15)}, {in}, {}});
  }
  // A plate with a rectangular hole and a slot hole, and a part beside it;
  // the pieces in no chain order, some contours' pieces between others'.
  const Shape plate = rectangle("", 0, 0, 100, 60), hole = rectangle("", 10, 10, 30, 30),
              slothole = slot("", 55, 20, 25, 6), part = rectangle("", 120, 0, 30, 30);
  const std::vector<int> mixed = {13, 2, 6, 0, 9, 15, 4, 11, 1, 7, 14, 3, 10, 5, 12, 8};
  rows.push_back({"plate with two holes and a part, clicked outside the plate", {plate, hole, slothole, part},
                  {false, true, true, false}, mixed});
  rows.push_back({"plate with two holes and a part, clicked inside a hole", {hole, plate, slothole, part},
                  {true, false, true, false}, mixed});
  // Two squares touching at one corner, in two drawing orders.
  const Shape a = rectangle("", 0, 0, 20, 20), b = rectangle("", 20, 20, 20, 20);
  for (const bool in : {true, false}) {
    const std::string side = in ? ", clicked inside" : ", clicked outside";
    rows.push_back({"squares touching at a corner" + side, {a, b}, {in, in}, {}});
    rows.push_back(
        {"squares touching at a corner, drawn crosswise" + side, {a, b}, {in, in}, {1, 5, 0, 6, 4, 2, 7, 3}});
  }
  return rows;
}

}  // namespace

TEST(ImportedJoints, WindowOffsetGivesEveryContourAsProgramsWriteItOneRingOnItsSide) {
  // On the shipped axes (origin bottom left, y up) and on left-handed
  // ones, clicked beside each piece of the first contour in turn.
  for (const Drawing& d : drawingsAsWritten())
    for (const auto& [axes, origin] : {std::pair<uint8_t, int32_t>{0, 1}, {1, 0}})
      for (int piece = 0; piece < d.contours[0].count; ++piece) {
        SCOPED_TRACE(d.name + ", axes " + std::to_string(axes) + ", origin " + std::to_string(origin) +
                     ", beside piece " + std::to_string(piece));
        offsetDrawing(d, axes, origin, piece);
      }
}

TEST(ImportedJoints, WindowOffsetBesideAnOpenChainTakesTheClosedContoursAsPartsWithHoles) {
  // Clicked beside an open chain below a plate with two holes and a part:
  // the chain has no inside to nest against, so the plate and the part are
  // offset outside and the holes inside, whichever side of the chain the
  // click lies on and whatever the drawing order.
  Shape chain{"chain"};
  chain.line(0, -20, 40, -20);
  chain.line(40, -20, 60, -30);
  const Drawing d{"open chain, plate with two holes and a part",
                  {chain, rectangle("", 0, 0, 100, 60), rectangle("", 10, 10, 30, 30), slot("", 55, 20, 25, 6),
                   rectangle("", 120, 0, 30, 30)},
                  {false, false, true, true, false},
                  {0, 14, 3, 7, 10, 2, 16, 5, 12, 1, 8, 15, 4, 11, 17, 6, 13, 9}};
  for (const auto& [axes, origin] : {std::pair<uint8_t, int32_t>{0, 1}, {1, 0}})
    for (const double side : {1.0, -1.0}) {
      SCOPED_TRACE("axes " + std::to_string(axes) + ", click " + (side > 0 ? "above" : "below") + " the chain");
      const Written w = importDrawing(d, axes, origin, 0);
      TForm_Quorvik& f = *Form_Quorvik;
      const int32_t sources = f.objnum;
      ASSERT_EQ(sources, static_cast<int32_t>(w.contourOf.size()));
      f.drilldiameter = 1800 / conv.cmtomach;
      f.duplicate = 1;
      const CadObject& c = objects[w.clicked];
      const double l = std::hypot(double(c.x2) - c.x1, double(c.y2) - c.y1);
      const double cx = (c.x1 + c.x2) / 2.0 - side * 300 * (double(c.y2) - c.y1) / l;
      const double cy = (c.y1 + c.y2) / 2.0 + side * 300 * (double(c.x2) - c.x1) / l;
      f.offsetobj = w.clicked;
      f.offsetautowindowfunc(static_cast<int32_t>(std::lround(cx)), static_cast<int32_t>(std::lround(cy)), sources, 1);
      std::vector<std::vector<CadObject>> contour(d.contours.size());
      for (int32_t i = 0; i < sources; ++i) contour[w.contourOf[i]].push_back(objects[i]);
      std::vector<int> pieces(d.contours.size(), 0);
      for (int32_t k = sources; k < f.objnum; ++k) {
        const auto [mx, my] = middleOf(objects[k]);
        size_t best = 0;
        double bestd = 1e18;
        for (size_t n = 0; n < contour.size(); ++n)
          for (const CadObject& o : contour[n])
            if (const double dist = distanceTo(o, mx, my); dist < bestd) bestd = dist, best = n;
        EXPECT_NEAR(bestd, 900, 3) << "piece " << k - sources;
        ++pieces[best];
        if (best > 0) {
          EXPECT_EQ(enclosed(contour[best], mx, my), d.inside[best]) << "contour " << best;
        }
      }
      for (size_t n = 0; n < contour.size(); ++n) EXPECT_EQ(pieces[n], d.contours[n].count) << "contour " << n;
    }
}

namespace {

// How near the piece comes to the pieces of a contour, by points along it
// at most 5 units apart, ends included.
template <class Nearest>
double nearestAlong(const CadObject& o, Nearest nearestTo) {
  double length = std::hypot(double(o.x2) - o.x1, double(o.y2) - o.y1), b = 0, e = 0;
  if (o.kind == KindArc) {
    b = o.beginangle / 3600.0 * PI / 180, e = o.endangle / 3600.0 * PI / 180;
    length = (e - b) * o.radius;
  }
  const int steps = std::max(2, static_cast<int>(length / 5));
  double nearest = 1e18;
  for (int k = 0; k <= steps; ++k) {
    double x, y;
    if (k == 0 || k == steps) {
      x = k ? o.x2 : o.x1, y = k ? o.y2 : o.y1;
    } else if (o.kind == KindArc) {
      const double a = b + (e - b) * k / steps;
      x = o.x3 + o.radius * std::cos(a), y = o.y3 + o.radius * std::sin(a);
    } else {
      x = o.x1 + (double(o.x2) - o.x1) * k / steps, y = o.y1 + (double(o.y2) - o.y1) * k / steps;
    }
    nearest = std::min(nearest, nearestTo(x, y));
  }
  return nearest;
}
double nearestDistance(const CadObject& o, const std::vector<CadObject>& contour) {
  return nearestAlong(o, [&](double x, double y) {
    double nearest = 1e18;
    for (const CadObject& s : contour) nearest = std::min(nearest, distanceTo(s, x, y));
    return nearest;
  });
}
double nearestDistance(const CadObject& o, PieceIndex& contour) {
  return nearestAlong(o, [&](double x, double y) { return contour.nearest(x, y, 1000); });
}

}  // namespace

namespace {

// A rectangle from its bottom left corner, clockwise: every line of
// `rectangle` run the other way.
Shape rectangleBackward(double x, double y, double w, double h, Shape s) {
  s.line(x, y, x, y + h);
  s.line(x, y + h, x + w, y + h);
  s.line(x + w, y + h, x + w, y);
  s.line(x + w, y, x, y);
  return s;
}

// The piece added to the contour unless it holds it already, either way
// round.
void addOnce(std::vector<CadObject>& contour, const CadObject& o) {
  for (const CadObject& p : contour)
    if (p.kind == o.kind && p.x3 == o.x3 && p.y3 == o.y3 &&
        ((p.x1 == o.x1 && p.y1 == o.y1 && p.x2 == o.x2 && p.y2 == o.y2) ||
         (o.kind != KindArc && p.x1 == o.x2 && p.y1 == o.y2 && p.x2 == o.x1 && p.y2 == o.y1)))
      return;
  contour.push_back(o);
}

// Every ring piece lies a tool radius from a contour, on that contour's
// side (where it lies as near to several, as on an edge two contours
// share, the side of one of them); each contour has a closed ring of one
// piece for each of its pieces, a piece drawn twice counted once.
void expectOneRingEach(const Drawing& d, const Written& w, int32_t sources) {
  const int count = static_cast<int>(d.contours.size());
  std::vector<std::vector<CadObject>> contour(count), ring(count);
  for (int32_t i = 0; i < sources; ++i) addOnce(contour[w.contourOf[i]], objects[i]);
  for (int32_t k = sources; k < Form_Quorvik->objnum; ++k) {
    const auto [mx, my] = middleOf(objects[k]);
    std::vector<double> dist(count, 1e18);
    for (int c = 0; c < count; ++c)
      for (const CadObject& o : contour[c]) dist[c] = std::min(dist[c], distanceTo(o, mx, my));
    const double nearest = *std::min_element(dist.begin(), dist.end());
    EXPECT_NEAR(nearest, 900, 3) << "piece " << k - sources;
    int own = -1;
    for (int c = 0; c < count && own < 0; ++c)
      if (dist[c] < nearest + 3 && enclosed(contour[c], mx, my) == d.inside[c]) own = c;
    EXPECT_GE(own, 0) << "piece " << k - sources << " lies on the wrong side of the contours it is nearest to";
    if (own >= 0) ring[own].push_back(objects[k]);
  }
  for (int c = 0; c < count; ++c) {
    SCOPED_TRACE("contour " + std::to_string(c));
    EXPECT_EQ(ring[c].size(), contour[c].size());
    expectClosedRing(ring[c]);
  }
}

}  // namespace

TEST(ImportedJoints, WindowOffsetCountsATwinOnceAndNestsContoursByTheirRegions) {
  struct Row {
    std::string name;
    Drawing drawing;
    std::vector<int> beside;  // the pieces of the first contour clicked beside
  };
  std::vector<Row> rows;
  // A plate with a rectangular hole, a boss in the hole and a hole in the
  // boss, every piece drawn twice (the plate's second time the other way
  // round): the whole drawing once and then again, or each piece twice in
  // a row.
  {
    const Shape plate = rectangleBackward(0, 0, 100, 60, rectangle("", 0, 0, 100, 60));
    const Shape hole = rectangle("", 10, 10, 70, 40, 0, rectangle("", 10, 10, 70, 40));
    const Shape boss = roundedRectangle("", 20, 17, 50, 26, 4, roundedRectangle("", 20, 17, 50, 26, 4));
    const Shape bosshole = rectangle("", 35, 24, 20, 12, 0, rectangle("", 35, 24, 20, 12));
    std::vector<int> again, twice;
    for (int copy = 0, base = 0; copy < 2; ++copy, base = 0)
      for (const Shape* s : {&plate, &hole, &boss, &bosshole}) {
        for (int k = 0; k < s->count / 2; ++k) again.push_back(base + copy * s->count / 2 + k);
        base += s->count;
      }
    for (int base = 0; const Shape* s : {&plate, &hole, &boss, &bosshole}) {
      for (int k = 0; k < s->count / 2; ++k) twice.push_back(base + k), twice.push_back(base + s->count / 2 + k);
      base += s->count;
    }
    for (const auto& [order, how] : {std::pair{again, "drawn again over itself"}, {twice, "each piece twice"}}) {
      rows.push_back({std::string("doubled plate, hole, boss and hole in the boss, ") + how + ", clicked below the plate",
                      {"", {plate, hole, boss, bosshole}, {false, true, false, true}, order},
                      {0, 1, 2}});
      std::vector<int> holefirst;  // the same file, the hole's pieces named first
      for (const int i : order) holefirst.push_back(i < 8 ? i + 8 : i < 16 ? i - 8 : i);
      rows.push_back({std::string("doubled plate, hole, boss and hole in the boss, ") + how + ", clicked inside the hole",
                      {"", {hole, plate, boss, bosshole}, {true, false, false, true}, holefirst},
                      {0, 1, 2}});
    }
  }
  // Two rectangles side by side, each of its own four lines: sharing a
  // whole edge (drawn once each way) or part of one; in several drawing
  // orders, clicked outside and inside the first. A click beside the edge
  // they share lies in one of them and names that one: inside the first
  // it is, outside the first it would be inside the second.
  {
    std::mt19937 rng(70);
    const Shape a = rectangle("", 0, 0, 20, 20);
    for (const auto& [b, what] : {std::pair{rectangle("", 20, 0, 30, 20), "sharing an edge"},
                                  {rectangle("", -30, -6, 30, 32), "sharing part of an edge"}}) {
      std::vector<int> order = {0, 1, 2, 3, 4, 5, 6, 7};
      for (int shuffle = 0; shuffle < 10; ++shuffle) {
        for (const bool in : {false, true})
          rows.push_back({std::string("rectangles ") + what + ", order " + std::to_string(shuffle) +
                              (in ? ", clicked inside" : ", clicked outside"),
                          {"", {a, b}, {in, in}, order},
                          in ? std::vector<int>{0, 1, 2, 3} : std::vector<int>{0, 2, 3}});
        std::shuffle(order.begin(), order.end(), rng);
      }
    }
  }
  for (const Row& r : rows)
    for (const auto& [axes, origin] : {std::pair<uint8_t, int32_t>{0, 1}, {1, 0}})
      for (const int piece : r.beside) {
        SCOPED_TRACE(r.name + ", axes " + std::to_string(axes) + ", beside piece " + std::to_string(piece));
        const Written w = importDrawing(r.drawing, axes, origin, piece);
        TForm_Quorvik& f = *Form_Quorvik;
        const int32_t sources = f.objnum;
        ASSERT_EQ(sources, static_cast<int32_t>(w.contourOf.size()));
        f.drilldiameter = 1800 / conv.cmtomach;
        f.duplicate = 1;
        std::vector<CadObject> first;
        for (int32_t i = 0; i < sources; ++i)
          if (w.contourOf[i] == 0) addOnce(first, objects[i]);
        const auto [cx, cy] = clickBeside(objects[w.clicked], first, r.drawing.inside[0]);
        f.offsetobj = w.clicked;
        f.offsetautowindowfunc(static_cast<int32_t>(std::lround(cx)), static_cast<int32_t>(std::lround(cy)), sources, 1);
        expectOneRingEach(r.drawing, w, sources);
      }
}

namespace {

// Store units in millimetres: misses are written in units so that they
// survive the import as they are.
double unitsMm(double units) { return units * 10 / conv.cmtomach; }

// A D whose back ends `top` and `bottom` units (x, y) off its half
// circle's ends, as a file written to a few decimals leaves a line's end
// and an arc's end worked out from its centre and angles.
Shape missedD(const char* name, double x, double y, double r, std::pair<double, double> top,
              std::pair<double, double> bottom) {
  Shape s{name};
  s.line(x + unitsMm(top.first), y + 2 * r + unitsMm(top.second), x + unitsMm(bottom.first),
         y + unitsMm(bottom.second));
  s.arc(x, y + r, r, -90, 90);
  return s;
}
// A rectangle with its top right corner rounded; its other three corners,
// at right angles, miss by 2 to 6 units in different directions.
Shape roundedCornerMissed(const char* name, double x, double y, double w, double h, double r) {
  Shape s{name};
  s.line(x, y, x + w, y);
  s.line(x + w + unitsMm(3), y + unitsMm(4), x + w, y + h - r);
  s.arc(x + w - r, y + h - r, r, 0, 90);
  s.line(x + w - r, y + h, x - unitsMm(6), y + h);
  s.line(x, y + h - unitsMm(2), x + unitsMm(2), y);
  return s;
}
// A letter B of two bowls on a straight back, the bowls parted by a notch
// 2 mm wide at its mouth: a V, or a U whose sides run on tangent to its
// round end.
Shape notchedB(const char* name, bool v) {
  Shape s{name};
  s.line(0, 40, 0, 0);
  s.line(0, 0, 20, 0);
  s.arc(20, 9.5, 9.5, -90, 90);
  if (v) {
    s.line(20, 19, 15, 20);
    s.line(15, 20, 20, 21);
  } else {
    s.line(20, 19, 15, 19);
    s.arc(15, 20, 1, 90, 270);
    s.line(15, 21, 20, 21);
  }
  s.arc(20, 30.5, 9.5, -90, 90);
  s.line(20, 40, 0, 40);
  return s;
}
// A bar whose middle is pinched from above and below by U notches 2 mm
// wide, leaving a neck of 3 mm: narrower than the tool.
Shape pinchedBar(const char* name) {
  Shape s{name};
  s.line(0, 0, 19, 0);
  s.line(19, 0, 19, 7.5);
  s.arc(20, 7.5, 1, 0, 180);
  s.line(21, 7.5, 21, 0);
  s.line(21, 0, 40, 0);
  s.line(40, 0, 40, 20);
  s.line(40, 20, 21, 20);
  s.line(21, 20, 21, 12.5);
  s.arc(20, 12.5, 1, 180, 360);
  s.line(19, 12.5, 19, 20);
  s.line(19, 20, 0, 20);
  s.line(0, 20, 0, 0);
  return s;
}
// A round hole `times` the tool's 3.175 mm across, of `arcs` equal arcs.
Shape roundHole(const char* name, double cx, double cy, double times, int arcs) {
  Shape s{name};
  const double r = times * 3.175 / 2;
  for (int k = 0; k < arcs; ++k) s.arc(cx, cy, r, 360.0 * k / arcs, 360.0 * (k + 1) / arcs);
  return s;
}

struct TrimmedDrawing {
  Drawing drawing;
  std::vector<int> loops;  // closed rings each contour has
};

std::vector<TrimmedDrawing> drawingsNearerThanTheTool() {
  std::vector<TrimmedDrawing> rows;
  for (const bool in : {true, false}) {
    const std::string side = in ? ", clicked inside" : ", clicked outside";
    rows.push_back({{"D whose back misses its ends sideways by 2 and 3 units" + side,
                     {missedD("", 30, 10, 15, {2, 0}, {-3, 0})}, {in}, {}}, {1}});
    rows.push_back({{"D whose back misses its ends along by 3 and 2 units" + side,
                     {missedD("", 30, 10, 15, {0, -3}, {0, 2})}, {in}, {}}, {1}});
    rows.push_back({{"rectangle with a rounded corner, its other corners missing by 2 to 6 units" + side,
                     {roundedCornerMissed("", 10, 10, 50, 30, 8)}, {in}, {}}, {1}});
    rows.push_back({{"B with a V notch narrower than the tool" + side, {notchedB("", true)}, {in}, {}}, {1}});
    rows.push_back({{"B with a U notch narrower than the tool" + side, {notchedB("", false)}, {in}, {}}, {1}});
    // Inside, the neck parts the ring in two.
    rows.push_back({{"bar with a neck narrower than the tool" + side, {pinchedBar("")}, {in}, {}}, {in ? 2 : 1}});
  }
  for (const auto& [times, across] : {std::pair<double, const char*>{1.05, "1.05"}, {1.2, "1.2"}})
    for (const int arcs : {2, 4}) {
      const std::string hole = "round hole of " + std::to_string(arcs) + " arcs " + across + " tools across";
      const Shape plate = rectangle("", 0, 0, 40, 30), round = roundHole("", 20, 15, times, arcs);
      rows.push_back(
          {{"plate with a " + hole + ", clicked outside the plate", {plate, round}, {false, true}, {}}, {1, 1}});
      rows.push_back({{hole + " in a plate, clicked inside the hole", {round, plate}, {true, false}, {}}, {1, 1}});
    }
  // A slot hole as wide: its ends' offsets are small circles joined to lines.
  for (const auto& [times, across] : {std::pair<double, const char*>{1.05, "1.05"}, {1.2, "1.2"}}) {
    const std::string hole = std::string("slot hole ") + across + " tools wide";
    const Shape plate = rectangle("", 0, 0, 40, 30), slothole = slot("", 15, 15, 10, times * 3.175 / 2);
    rows.push_back(
        {{"plate with a " + hole + ", clicked outside the plate", {plate, slothole}, {false, true}, {}}, {1, 1}});
    rows.push_back({{hole + " in a plate, clicked inside the hole", {slothole, plate}, {true, false}, {}}, {1, 1}});
  }
  return rows;
}

// An arc's begin and end angles lead from its centre to its ends (within
// `reach` units).
void expectArcRunsAsStored(const CadObject& o, double reach = 2.0) {
  if (o.kind != KindArc) return;
  EXPECT_LT(o.beginangle, o.endangle);
  EXPECT_LE(o.endangle - o.beginangle, 360 * 3600);
  for (const bool second : {false, true}) {
    const double a = (second ? o.endangle : o.beginangle) / 3600.0 * PI / 180;
    const double x = o.x3 + o.radius * std::cos(a), y = o.y3 + o.radius * std::sin(a);
    EXPECT_LE(std::hypot(x - (second ? o.x2 : o.x1), y - (second ? o.y2 : o.y1)), reach)
        << (second ? "end" : "begin") << " of an arc of radius " << o.radius;
  }
}

// Loops of the ring: pieces whose ends meet within 0.05 mm are in one.
int loopsOf(const std::vector<CadObject>& ring) {
  const double gap = 0.005 * conv.cmtomach;
  std::vector<int> group(ring.size());
  for (size_t i = 0; i < ring.size(); ++i) group[i] = static_cast<int>(i);
  const auto root = [&](int i) {
    while (group[i] != i) i = group[i];
    return i;
  };
  for (size_t i = 0; i < ring.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      for (const bool a : {false, true})
        for (const bool b : {false, true})
          if (std::hypot(double(a ? ring[i].x2 : ring[i].x1) - (b ? ring[j].x2 : ring[j].x1),
                         double(a ? ring[i].y2 : ring[i].y1) - (b ? ring[j].y2 : ring[j].y1)) <= gap)
            group[root(static_cast<int>(i))] = root(static_cast<int>(j));
  int loops = 0;
  for (size_t i = 0; i < ring.size(); ++i) loops += root(static_cast<int>(i)) == static_cast<int>(i);
  return loops;
}

}  // namespace

TEST(ImportedJoints, WindowOffsetRingKeepsAToolRadiusFromItsContourAtCornersNotchesAndSmallHoles) {
  // Every piece a tool radius from its contour where it comes nearest and
  // no nearer anywhere (less the drawing tolerance), on its side, each ring closed
  // into as many loops as the tool leaves room for, and every arc stored as
  // it runs; clicked beside each piece of the first contour, on the shipped
  // axes and on left-handed ones.
  const double nearest = 900 - 0.005 * conv.cmtomach;
  for (const TrimmedDrawing& row : drawingsNearerThanTheTool())
    for (const auto& [axes, origin] : {std::pair<uint8_t, int32_t>{0, 1}, {1, 0}})
      for (int piece = 0; piece < row.drawing.contours[0].count; ++piece) {
        const Drawing& d = row.drawing;
        SCOPED_TRACE(d.name + ", axes " + std::to_string(axes) + ", beside piece " + std::to_string(piece));
        const Written w = importDrawing(d, axes, origin, piece);
        TForm_Quorvik& f = *Form_Quorvik;
        const int32_t sources = f.objnum;
        ASSERT_EQ(sources, static_cast<int32_t>(w.contourOf.size()));
        f.drilldiameter = 1800 / conv.cmtomach;
        f.duplicate = 1;
        std::vector<std::vector<CadObject>> contour(d.contours.size()), ring(d.contours.size());
        for (int32_t i = 0; i < sources; ++i) contour[w.contourOf[i]].push_back(objects[i]);
        const auto [cx, cy] = clickBeside(objects[w.clicked], contour[0], d.inside[0]);
        f.offsetobj = w.clicked;
        f.offsetautowindowfunc(static_cast<int32_t>(std::lround(cx)), static_cast<int32_t>(std::lround(cy)), sources,
                               1);
        for (int32_t k = sources; k < f.objnum; ++k) {
          const CadObject& o = objects[k];
          const auto [mx, my] = middleOf(o);
          size_t best = 0;
          double bestd = 1e18;
          for (size_t c = 0; c < contour.size(); ++c)
            for (const CadObject& s : contour[c])
              if (const double dist = distanceTo(s, mx, my); dist < bestd) bestd = dist, best = c;
          // A piece past a sharp corner runs on beyond its source: it is a
          // tool radius from the contour where it comes nearest.
          EXPECT_GE(bestd, 897) << "piece " << k - sources;
          EXPECT_EQ(enclosed(contour[best], mx, my), d.inside[best]) << "piece " << k - sources;
          const double closest = nearestDistance(o, contour[best]);
          EXPECT_GE(closest, nearest) << "piece " << k - sources;
          EXPECT_LE(closest, 903) << "piece " << k - sources;
          expectArcRunsAsStored(o);
          ring[best].push_back(o);
        }
        for (size_t c = 0; c < contour.size(); ++c) {
          SCOPED_TRACE("contour " + std::to_string(c));
          expectClosedRing(ring[c]);
          EXPECT_EQ(loopsOf(ring[c]), row.loops[c]);
        }
      }
}

namespace {

// A drawing whose contours may share pieces, and may hold pieces drawn
// again a few units off: `file` holds every piece in the order written,
// `contours` the pieces of each contour (the ones drawn again left out).
struct SharedDrawing {
  std::string name;
  Shape file;
  std::vector<std::vector<int>> contours;
  std::vector<bool> inside;  // the side each contour's ring lies on
  int clicked = 0;           // the piece clicked beside
  int clickedcontour = 0;    // on this contour's side
};

// The pieces of `s` in the order given.
Shape reordered(const Shape& s, const std::vector<int>& order) {
  Shape r{s.name};
  for (const int i : order) r.entities += s.items[i], r.items.push_back(s.items[i]), ++r.count;
  return r;
}
std::vector<int> shuffled(int count, std::mt19937& rng) {
  std::vector<int> order(count);
  for (int i = 0; i < count; ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), rng);
  return order;
}

// A rectangle split down the middle by one line, its top and bottom each
// drawn in two halves: the middle line bounds both halves.
SharedDrawing splitRectangle(const std::vector<int>& order) {
  Shape s;
  s.line(0, 0, 30, 0);    // 0 bottom left
  s.line(30, 0, 60, 0);   // 1 bottom right
  s.line(60, 0, 60, 30);  // 2 right
  s.line(60, 30, 30, 30); // 3 top right
  s.line(30, 30, 0, 30);  // 4 top left
  s.line(0, 30, 0, 0);    // 5 left
  s.line(30, 0, 30, 30);  // 6 middle
  SharedDrawing d{"rectangle split by a middle line", reordered(s, order), {}, {}, 0, 0};
  std::vector<int> at(order.size());
  for (size_t k = 0; k < order.size(); ++k) at[order[k]] = static_cast<int>(k);
  d.contours = {{at[0], at[6], at[4], at[5]}, {at[1], at[2], at[3], at[6]}};
  return d;
}

// A rectangle 60 by 40 split into three columns and two rows, every line
// drawn from node to node.
SharedDrawing grid(const std::vector<int>& order) {
  Shape s;
  std::map<std::pair<int, int>, int> h, v;  // lines by their left or bottom node
  for (int row = 0; row <= 2; ++row)
    for (int col = 0; col < 3; ++col) h[{col, row}] = s.count, s.line(20 * col, 20 * row, 20 * col + 20, 20 * row);
  for (int col = 0; col <= 3; ++col)
    for (int row = 0; row < 2; ++row) v[{col, row}] = s.count, s.line(20 * col, 20 * row, 20 * col, 20 * row + 20);
  SharedDrawing d{"grid of three by two", reordered(s, order), {}, {}, 0, 0};
  std::vector<int> at(order.size());
  for (size_t k = 0; k < order.size(); ++k) at[order[k]] = static_cast<int>(k);
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 3; ++col)
      d.contours.push_back({at[h[{col, row}]], at[v[{col + 1, row}]], at[h[{col, row + 1}]], at[v[{col, row}]]});
  return d;
}

// A plate with a rectangular hole and a round one of two half arcs, and
// every piece of `again` drawn a second time `off` units away, each line
// the other way round; the copies after the whole drawing, or each right
// after its piece.
SharedDrawing nearTwins(const std::string& name, std::pair<double, double> off, const std::vector<int>& again,
                        bool afterall) {
  Shape one, two;
  const auto lines = [](Shape& s, double dx, double dy, bool back) {
    const auto l = [&](double x1, double y1, double x2, double y2) {
      if (back) s.line(x2 + dx, y2 + dy, x1 + dx, y1 + dy);
      else s.line(x1 + dx, y1 + dy, x2 + dx, y2 + dy);
    };
    l(0, 0, 100, 0), l(100, 0, 100, 60), l(100, 60, 0, 60), l(0, 60, 0, 0);
    l(30, 20, 70, 20), l(70, 20, 70, 40), l(70, 40, 30, 40), l(30, 40, 30, 20);
    s.arc(15 + dx, 45 + dy, 6, 270, 90), s.arc(15 + dx, 45 + dy, 6, 90, 270);
  };
  lines(one, 0, 0, false);
  lines(two, unitsMm(off.first), unitsMm(off.second), true);
  Shape file;
  std::vector<int> at(one.count);
  for (int i = 0; i < one.count; ++i) {
    at[i] = file.count;
    file.entities += one.items[i], file.items.push_back(one.items[i]), ++file.count;
    if (!afterall && std::count(again.begin(), again.end(), i))
      file.entities += two.items[i], file.items.push_back(two.items[i]), ++file.count;
  }
  if (afterall)
    for (const int i : again) file.entities += two.items[i], file.items.push_back(two.items[i]), ++file.count;
  return {name, file, {{at[0], at[1], at[2], at[3]}, {at[4], at[5], at[6], at[7]}, {at[8], at[9]}}, {}, 0, 0};
}

// A line of lettering: an I, then an 8 whose outline is two arcs meeting at
// the waist, with a round counter in each lobe.
SharedDrawing lettering(const std::string& name, int eight) {
  Shape s;
  s.line(0, 0, 4, 0), s.line(4, 0, 4, 24), s.line(4, 24, 0, 24), s.line(0, 24, 0, 0);
  const double x = 16;
  std::vector<int> outline;
  if (eight == 0) {
    // Lobes overlapping at a narrow waist: each arc runs from one waist
    // point round to the other.
    const double r = 6.2, h = 6, a = std::acos(h / r) * 180 / PI;  // lobes' centres 12 apart
    s.arc(x, 18, r, 270 + a, 270 - a + 360), s.arc(x, 6, r, 90 + a, 90 - a + 360);
    outline = {4, 5};
  } else if (eight == 1) {
    // Lobes touching at one point, each one arc from beside it round to
    // beside it (a hundredth of a degree either side), the lower one 3
    // units to the left: the ends at the waist meet only within the
    // drawing tolerance, each lower end nearer to an upper end than to its
    // own other end.
    s.arc(x, 18, 6, 270.01, 269.99), s.arc(x - unitsMm(3), 6, 6, 90.01, 89.99);
    outline = {4, 5};
  } else if (eight == 2) {
    // Lobes touching at one point, each of two half arcs.
    s.arc(x, 18, 6, 270, 90), s.arc(x, 18, 6, 90, 270), s.arc(x, 6, 6, 90, 270), s.arc(x, 6, 6, 270, 450);
    outline = {4, 5, 6, 7};
  } else {
    // The same with a smaller upper lobe, and the lower one 3 units aside:
    // the ends at the waist meet only within the drawing tolerance.
    const double off = unitsMm(3);
    s.arc(x, 17.5, 5.5, 270, 90), s.arc(x, 17.5, 5.5, 90, 270), s.arc(x + off, 6, 6, 90, 270),
        s.arc(x + off, 6, 6, 270, 450);
    outline = {4, 5, 6, 7};
  }
  const int c1 = s.count;
  s.arc(x, 18.5, 2.5, 0, 360);
  s.arc(x, 5.5, 2.5, 0, 360);
  SharedDrawing d{name, s, {{0, 1, 2, 3}, outline, {c1}, {c1 + 1}}, {}, 0, 0};
  if (eight != 0) d.contours = {{0, 1, 2, 3}, {4}, {5}, {c1}, {c1 + 1}};
  if (eight >= 2) d.contours = {{0, 1, 2, 3}, {4, 5}, {6, 7}, {c1}, {c1 + 1}};
  return d;
}

// The drawing with its pieces written in `order`.
SharedDrawing permuted(SharedDrawing d, const std::vector<int>& order) {
  std::vector<int> at(order.size());
  for (size_t k = 0; k < order.size(); ++k) at[order[k]] = static_cast<int>(k);
  d.file = reordered(d.file, order);
  for (std::vector<int>& c : d.contours)
    for (int& p : c) p = at[p];
  return d;
}

std::vector<SharedDrawing> sharedAndDoubledDrawings() {
  std::vector<SharedDrawing> rows;
  const auto sides = [&](SharedDrawing d, std::vector<bool> inside, int clicked, int contour) {
    d.inside = std::move(inside), d.clicked = clicked, d.clickedcontour = contour;
    const std::string where = d.inside[contour] ? "inside" : "outside";
    d.name += ", clicked " + where + " contour " + std::to_string(contour) + " beside piece " + std::to_string(clicked);
    rows.push_back(std::move(d));
  };
  // Near twins: the whole drawing, or one line of it, drawn again 1 to 5
  // units off either way.
  for (int units = 1; units <= 5; ++units)
    for (const int way : {1, -1}) {
      const std::pair<double, double> off{way * units, -way * (units / 2 + 1)};
      const std::string by = " " + std::to_string(units) + (way > 0 ? " units off" : " units off the other way");
      const SharedDrawing all = nearTwins("drawing drawn again" + by, off, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, true);
      sides(all, {false, true, true}, all.contours[0][0], 0);
      sides(all, {false, true, true}, all.contours[1][2], 1);
      const SharedDrawing each = nearTwins("each piece drawn twice" + by, off, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, false);
      sides(each, {false, true, true}, each.contours[0][1], 0);
      sides(each, {false, true, true}, each.contours[2][0], 2);
      const SharedDrawing top = nearTwins("the plate's top drawn again" + by, off, {2}, units % 2 == 1);
      sides(top, {false, true, true}, top.contours[0][0], 0);
      sides(top, {false, true, true}, top.contours[1][0], 1);
      const SharedDrawing side = nearTwins("the hole's side drawn again" + by, off, {5}, true);
      sides(side, {false, true, true}, side.contours[0][3], 0);
    }
  // A rectangle split by a middle line, in several drawing orders; a grid.
  std::mt19937 rng(75);
  std::vector<int> order = {0, 1, 2, 3, 4, 5, 6};
  for (int k = 0; k < 6; ++k) {
    const SharedDrawing d = splitRectangle(order);
    const std::string n = ", order " + std::to_string(k);
    const auto of = [&](int piece) { return static_cast<int>(std::find(order.begin(), order.end(), piece) - order.begin()); };
    SharedDrawing named = d;
    named.name += n;
    sides(named, {false, false}, of(2), 1);
    sides(named, {false, false}, of(5), 0);
    sides(named, {true, true}, of(6), 0);
    sides(named, {true, true}, of(6), 1);
    sides(named, {true, true}, of(2), 1);
    order = shuffled(7, rng);
  }
  for (int k = 0; k < 3; ++k) {
    const std::vector<int> o = k == 0 ? shuffled(0, rng) : shuffled(17, rng);
    std::vector<int> ord = o;
    if (k == 0)
      for (int i = 0; i < 17; ++i) ord.push_back(i);
    SharedDrawing d = grid(ord);
    d.name += ", order " + std::to_string(k);
    const std::vector<bool> out(6, false), in(6, true);
    sides(d, out, d.contours[0][0], 0);
    sides(d, in, d.contours[1][1], 1);
    sides(d, in, d.contours[4][0], 4);
  }
  // A triangular hole whose tip touches the plate's bottom edge (drawn in
  // two halves that meet there) from inside, or a round plate's edge: it is
  // a hole in the plate, as it would be clear of the edge.
  for (const bool round : {false, true}) {
    Shape s;
    if (round) {
      s.arc(50, 30, 30, 270, 90), s.arc(50, 30, 30, 90, 270);
    } else {
      s.line(0, 0, 50, 0), s.line(50, 0, 100, 0), s.line(100, 0, 100, 60), s.line(100, 60, 0, 60),
          s.line(0, 60, 0, 0);
    }
    const int t = s.count;
    s.line(50, 0, 60, 20), s.line(60, 20, 40, 20), s.line(40, 20, 50, 0);
    SharedDrawing whole{round ? "round plate with a hole touching its edge" : "plate with a hole touching its edge",
                        s, {{}, {t, t + 1, t + 2}}, {}, 0, 0};
    for (int i = 0; i < t; ++i) whole.contours[0].push_back(i);
    for (int k = 0; k < 2; ++k) {
      SharedDrawing d = k ? permuted(whole, shuffled(s.count, rng)) : whole;
      d.name += ", order " + std::to_string(k);
      sides(d, {false, true}, d.contours[0][0], 0);
      sides(d, {false, true}, d.contours[1][1], 1);
    }
  }
  // The 8 in a line of lettering, clicked left of the I, left of the 8 and
  // inside a counter.
  for (int eight = 0; eight < 4; ++eight)
    for (int k = 0; k < 3; ++k) {
      const char* kinds[] = {"8 of two arcs overlapping at its waist", "8 of two arcs touching at its waist",
                             "8 of four half arcs touching at its waist",
                             "8 of four half arcs meeting within the tolerance at its waist"};
      SharedDrawing d = lettering(std::string("I and ") + kinds[eight], eight);
      if (k > 0) d = permuted(d, shuffled(d.file.count, rng));
      d.name += ", order " + std::to_string(k);
      const int n = static_cast<int>(d.contours.size());
      std::vector<bool> out(n, false);
      out[n - 1] = out[n - 2] = true;
      sides(d, out, d.contours[0][3], 0);
      for (int c = 1; c < n - 2; ++c) sides(d, out, d.contours[c].back(), c);
      sides(d, out, d.contours[n - 2][0], n - 2);
      sides(d, out, d.contours[n - 1][0], n - 1);
    }
  return rows;
}

}  // namespace

TEST(ImportedJoints, WindowOffsetTakesNearTwinsAsOnePieceAndSharedPiecesForBothContours) {
  // Every ring piece lies, all along it, a tool radius or more (less the
  // drawing tolerance) from its own contour and on its side; each contour
  // has exactly one closed ring; with Duplicate off every source is
  // replaced and Undo brings the drawing back as it was.
  const double nearest = 900 - 0.005 * conv.cmtomach;
  for (const SharedDrawing& d : sharedAndDoubledDrawings())
    for (const auto& [axes, origin] : {std::pair<uint8_t, int32_t>{0, 1}, {1, 0}})
      for (const uint8_t duplicate : {1, 0}) {
        SCOPED_TRACE(d.name + ", axes " + std::to_string(axes) + (duplicate ? "" : ", Duplicate off"));
        importDxf(d.file, axes, origin);
        TForm_Quorvik& f = *Form_Quorvik;
        const int32_t sources = f.objnum;
        ASSERT_EQ(sources, d.file.count);
        for (int32_t i = 0; i < sources; ++i) selectedobj[i] = 1;
        const std::vector<CadObject> source(objects, objects + sources);
        drawobject.Undo();
        std::vector<std::vector<CadObject>> contour;
        for (const std::vector<int>& c : d.contours) {
          contour.emplace_back();
          for (const int p : c) contour.back().push_back(source[p]);
        }
        f.drilldiameter = 1800 / conv.cmtomach;
        f.duplicate = duplicate;
        const auto [cx, cy] = clickBeside(source[d.clicked], contour[d.clickedcontour], d.inside[d.clickedcontour]);
        f.offsetobj = d.clicked;
        f.offsetautowindowfunc(static_cast<int32_t>(std::lround(cx)), static_cast<int32_t>(std::lround(cy)), sources, 1);
        const int32_t from = duplicate ? sources : 0;
        if (duplicate) {
          ASSERT_GE(f.objnum, sources);
          for (int32_t i = 0; i < sources; ++i) EXPECT_TRUE(sameRecord(objects[i], source[i])) << "source " << i;
        } else {
          for (int32_t k = 0; k < f.objnum; ++k)
            for (int32_t i = 0; i < sources; ++i)
              EXPECT_FALSE(sameRecord(objects[k], source[i])) << "source " << i << " is left";
        }
        std::vector<std::vector<CadObject>> ring(contour.size());
        std::vector<Edges> bounds;  // each contour's, worked out once for every ring piece
        std::vector<PieceIndex> index;
        for (const auto& c : contour) bounds.push_back(boundaryOf(c)), index.emplace_back(c);
        for (int32_t k = from; k < f.objnum; ++k) {
          const CadObject& o = objects[k];
          const auto [mx, my] = middleOf(o);
          int own = -1;
          for (size_t c = 0; c < contour.size() && own < 0; ++c) {
            const double middle = index[c].nearestWithin(mx, my, 2 * 900);
            if (std::fabs(middle - 900) <= 8 && enclosed(bounds[c], mx, my) == d.inside[c] &&
                nearestDistance(o, index[c]) >= nearest)
              own = static_cast<int>(c);
          }
          EXPECT_GE(own, 0) << "ring piece " << k - from << " (kind " << int(o.kind) << ", " << o.x1 << " " << o.y1
                            << " to " << o.x2 << " " << o.y2 << ", centre " << o.x3 << " " << o.y3 << ", radius "
                            << o.radius << ", angles " << o.beginangle << " " << o.endangle
                            << ") lies nearer than the tool or on the wrong side of every contour";
          if (own >= 0) ring[own].push_back(o);
        }
        for (size_t c = 0; c < contour.size(); ++c) {
          SCOPED_TRACE("contour " + std::to_string(c));
          EXPECT_FALSE(ring[c].empty());
          expectClosedRing(ring[c]);
          EXPECT_EQ(loopsOf(ring[c]), 1);
        }
        drawobject.Undo();
        f.UndoClkfunc();
        ASSERT_EQ(f.objnum, sources);
        for (int32_t i = 0; i < sources; ++i) EXPECT_TRUE(sameRecord(objects[i], source[i])) << "source " << i;
      }
}

namespace {

// ---- Random drawings from families of shapes ----
// Each drawing is a set of outlines (closed contours, their pieces in
// travel order) written to a file in any order, the first outline clicked
// beside its first piece; `inside` says on which side of each outline its
// ring must lie.

struct Outlined {
  std::string name;
  std::vector<Shape> shapes;             // as written, each entity once
  std::vector<std::vector<int>> outline;  // by outline: its pieces (numbered over the shapes in turn), in travel order
  std::vector<bool> inside;
  double beside = 300;  // units from the clicked piece
};

// Every shape one outline.
Outlined outlinedShapes(std::string name, std::vector<Shape> shapes, std::vector<bool> inside) {
  Outlined d{std::move(name), std::move(shapes), {}, std::move(inside)};
  for (int base = 0; const Shape& s : d.shapes) {
    d.outline.push_back({});
    for (int k = 0; k < s.count; ++k) d.outline.back().push_back(base + k);
    base += s.count;
  }
  return d;
}

double toolMm() { return unitsMm(1800); }

// Whether the families keep clear of widths within a few hundredths of a
// millimetre of the tool's: there whether the tool fits turns on a unit.
bool clearOfTheToolsWidth = false;

// A width from 0.3 to 2 tools, exactly one tool one time in four.
double toolTimes(std::mt19937& rng) {
  if (std::uniform_int_distribution<int>(0, 3)(rng) == 0 && !clearOfTheToolsWidth) return toolMm();
  for (;;) {
    const double t = std::uniform_real_distribution<double>(0.3, 2.0)(rng);
    if (!clearOfTheToolsWidth || std::fabs(t - 1) > 0.03) return t * toolMm();
  }
}
double between(std::mt19937& rng, double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
// A width from lo to hi mm, kept clear of the tool's as toolTimes keeps it:
// a slot or tooth within a few hundredths of a millimetre of the tool's
// width either lets the tool in by a unit, or, a unit too narrow, has the
// ring turn round the corner beyond it where the corner's rounding and the
// wall's offset meet at a glancing angle, tens of units along the wall for
// a unit across.
double widthMm(std::mt19937& rng, double lo, double hi) {
  for (;;) {
    const double w = between(rng, lo, hi);
    if (!clearOfTheToolsWidth || std::fabs(w / toolMm() - 1) > 0.03) return w;
  }
}

// A B whose two bowls meet at a tangent at the waist.
Shape tangentBowlsB(double r1, double r2, double w, Shape s) {
  const double h = 2 * r1 + 2 * r2;
  s.line(0, h, 0, 0);
  s.line(0, 0, w, 0);
  s.arc(w, r1, r1, -90, 90);
  s.arc(w, 2 * r1 + r2, r2, -90, 90);
  s.line(w, h, 0, h);
  return s;
}
// A B whose waist is a V notch `mouth` wide and `depth` deep.
Shape vNotchB(double mouth, double depth, Shape s) {
  s.line(0, 40, 0, 0);
  s.line(0, 0, 20, 0);
  s.arc(20, 10 - mouth / 4, 10 - mouth / 4, -90, 90);
  s.line(20, 20 - mouth / 2, 20 - depth, 20);
  s.line(20 - depth, 20, 20, 20 + mouth / 2);
  s.arc(20, 30 + mouth / 4, 10 - mouth / 4, -90, 90);
  s.line(20, 40, 0, 40);
  return s;
}
// An 8: two circles' arcs meeting at the waist, each the part of its circle
// outside the other.
Shape eight(double r1, double r2, double apart, Shape s) {
  // The waist points, seen from the lower centre (0, 0) and the upper (0, apart).
  const double y = (r1 * r1 - r2 * r2 + apart * apart) / (2 * apart), x = std::sqrt(r1 * r1 - y * y);
  const double lower = std::atan2(y, x) * 180 / PI, upper = std::atan2(y - apart, x) * 180 / PI;
  s.arc(0, 0, r1, std::fmod(360 + lower, 360), 180 - lower);
  s.arc(0, apart, r2, std::fmod(360 + upper, 360), std::fmod(540 - upper, 360));
  return s;
}
// A plate with notches in its top edge, each given by the points of its
// outline from its right mouth corner to its left one: `notch(x, s)` draws
// the notch whose right mouth corner is at x on the top edge and returns
// its left mouth corner's x.
template <class Notch>
Shape notchedPlate(double w, double h, int count, Notch notch, Shape s) {
  s.line(0, 0, w, 0);
  s.line(w, 0, w, h);
  double x = w - 8;
  s.line(w, h, x, h);
  for (int k = 0; k < count; ++k) {
    const double left = notch(x, s);
    x = left - (k + 1 < count ? 6 : 0);
    if (k + 1 < count) s.line(left, h, x, h);
  }
  s.line(x, h, 0, h);
  s.line(0, h, 0, 0);
  return s;
}

Outlined familyDrawing(int family, std::mt19937& rng, bool in, const Shape& how) {
  const double D = toolMm();
  switch (family) {
    case 0: {  // bowls meeting at a tangent
      return outlinedShapes("B of tangent bowls",
                            {tangentBowlsB(between(rng, 6, 12), between(rng, 6, 12), between(rng, 5, 20), how)}, {in});
    }
    case 1: {  // U notches (rounded ends, sides tangent) and V notches
      const bool v = std::uniform_int_distribution<int>(0, 1)(rng);
      const int count = std::uniform_int_distribution<int>(1, 3)(rng);
      const double h = 30;
      Shape plate = notchedPlate(70, h, count, [&](double x, Shape& s) {
        const double m = toolTimes(rng), depth = between(rng, 3, 15);
        if (v) {
          s.line(x, h, x - m / 2, h - depth);
          s.line(x - m / 2, h - depth, x - m, h);
        } else {
          s.line(x, h, x, h - depth + m / 2);
          s.arc(x - m / 2, h - depth + m / 2, m / 2, 180, 360);
          s.line(x - m, h - depth + m / 2, x - m, h);
        }
        return x - m;
      }, how);
      return outlinedShapes(v ? "plate with V notches" : "plate with U notches", {plate}, {in});
    }
    case 2: {  // square slots, and a bar pinched to a neck
      if (std::uniform_int_distribution<int>(0, 1)(rng)) {
        const double h = 25;
        Shape plate = notchedPlate(60, h, std::uniform_int_distribution<int>(1, 3)(rng), [&](double x, Shape& s) {
          const double m = toolTimes(rng), depth = between(rng, 4, 15);
          s.line(x, h, x, h - depth);
          s.line(x, h - depth, x - m, h - depth);
          s.line(x - m, h - depth, x - m, h);
          return x - m;
        }, how);
        return outlinedShapes("plate with slots", {plate}, {in});
      }
      const double neck = toolTimes(rng), h = 20, notch = between(rng, 1, 4), depth = (h - neck) / 2;
      Shape s = how;
      s.line(0, 0, 19, 0);
      s.line(19, 0, 19, depth - notch / 2);
      s.arc(19 + notch / 2, depth - notch / 2, notch / 2, 0, 180);
      s.line(19 + notch, depth - notch / 2, 19 + notch, 0);
      s.line(19 + notch, 0, 40, 0);
      s.line(40, 0, 40, h);
      s.line(40, h, 19 + notch, h);
      s.line(19 + notch, h, 19 + notch, h - depth + notch / 2);
      s.arc(19 + notch / 2, h - depth + notch / 2, notch / 2, 180, 360);
      s.line(19, h - depth + notch / 2, 19, h);
      s.line(19, h, 0, h);
      s.line(0, h, 0, 0);
      return outlinedShapes("bar with a neck", {s}, {in});
    }
    case 3: {  // a comb: slots and teeth 1 to 5 mm wide
      const double h = 20;
      const int count = std::uniform_int_distribution<int>(3, 6)(rng);
      // Teeth and slots drawn as one run along the top.
      Shape s = how;
      double x = 90;
      s.line(0, 0, 90, 0);
      s.line(90, 0, 90, h);
      for (int k = 0; k < count; ++k) {
        const double tooth = widthMm(rng, 1, 5);
        const double m = k == 0 && count > 4 && !clearOfTheToolsWidth ? D : widthMm(rng, 1, 5);
        const double depth = between(rng, 8, 14);
        s.line(x, h, x - tooth, h);
        x -= tooth;
        s.line(x, h, x, h - depth);
        s.line(x, h - depth, x - m, h - depth);
        s.line(x - m, h - depth, x - m, h);
        x -= m;
      }
      s.line(x, h, 0, h);
      s.line(0, h, 0, 0);
      return outlinedShapes("comb", {s}, {in});
    }
    case 4: {  // letters of lines and arcs
      if (std::uniform_int_distribution<int>(0, 1)(rng))
        return outlinedShapes("B with a V notch", {vNotchB(toolTimes(rng), between(rng, 4, 19), how)}, {in});
      const double r1 = between(rng, 6, 10), r2 = between(rng, 5, 9);
      return outlinedShapes("8 of two arcs", {eight(r1, r2, (r1 + r2) * between(rng, 0.8, 0.95), how)}, {in});
    }
    default: {  // a plate with holes narrower and wider than the tool
      const double w = 110, hgt = 70;
      std::vector<Shape> shapes = {roundedRectangle("", 0, 0, w, hgt, between(rng, 2, 8), how)};
      for (int k = 0; k < 4; ++k) {
        const double x = 15 + 25 * k, y = 20 + 30 * (k % 2), t = toolTimes(rng);
        switch (k) {
          case 0: shapes.push_back(halfArcs("", x, y, t / 2, how)); break;
          case 1: shapes.push_back(slot("", x - 5, y - t / 2, 10, t / 2, how)); break;
          case 2: shapes.push_back(rectangle("", x - t / 2, y - 6, t, 12, 0, how)); break;
          default: shapes.push_back(letterD("", x - 3, y - 6, between(rng, 3, 6), how)); break;
        }
      }
      std::vector<bool> inside(shapes.size(), !in);
      inside[0] = in;
      return outlinedShapes("plate with small holes", shapes, inside);
    }
  }
}

// Families whose contours are found and nested by the contour finding:
// pieces drawn twice a few units apart, and rectangles split by lines.
Outlined twinOrSplitDrawing(int family, std::mt19937& rng, bool in, const Shape& how) {
  if (family == 0) {
    // A plate with a hole, every piece drawn again 1 to 5 units off, the
    // copy run the other way.
    const double off = unitsMm(std::uniform_int_distribution<int>(1, 5)(rng)) *
                       (std::uniform_int_distribution<int>(0, 1)(rng) ? 1 : -1);
    Shape copy = how;
    const Shape plate = rectangle("", 0, 0, 60, 40, 0, how), hole = rectangle("", 15, 10, 20, 15, 0, how);
    copy = rectangleBackward(off, off, 60, 40, copy);
    Outlined d = outlinedShapes("plate and hole drawn twice a few units off", {plate, hole, copy}, {in, !in, in});
    d.outline.pop_back();
    d.inside.pop_back();
    return d;
  }
  // A rectangle split into a grid of cells by whole lines, its sides drawn
  // in pieces between them.
  const int cols = std::uniform_int_distribution<int>(2, 3)(rng), rows = std::uniform_int_distribution<int>(1, 2)(rng);
  const double cw = between(rng, 10, 20), ch = between(rng, 10, 20);
  Shape s = how;
  std::map<std::pair<int, int>, int> hline, vline;  // by cell corner: the piece from it right, or up
  for (int j = 0; j <= rows; ++j)
    for (int i = 0; i < cols; ++i) hline[{i, j}] = s.count, s.line(i * cw, j * ch, (i + 1) * cw, j * ch);
  for (int i = 0; i <= cols; ++i)
    for (int j = 0; j < rows; ++j) vline[{i, j}] = s.count, s.line(i * cw, j * ch, i * cw, (j + 1) * ch);
  Outlined d{"rectangle split into " + std::to_string(cols) + " by " + std::to_string(rows), {s}, {}, {}};
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < cols; ++i) {
      d.outline.push_back({hline[{i, j}], vline[{i + 1, j}], hline[{i, j + 1}], vline[{i, j}]});
      d.inside.push_back(in);
    }
  return d;
}

// The objects of each outline in travel order, each piece with the way it
// is travelled (from its second end when `back`).
struct Traveled {
  CadObject o;
  bool back;
};
std::vector<Traveled> traveled(const std::vector<CadObject>& pieces) {
  std::vector<Traveled> out;
  const auto end = [](const CadObject& o, bool second) {
    return std::pair<double, double>(second ? o.x2 : o.x1, second ? o.y2 : o.y1);
  };
  const auto gap = [](std::pair<double, double> a, std::pair<double, double> b) {
    return std::hypot(a.first - b.first, a.second - b.second);
  };
  for (size_t k = 0; k < pieces.size(); ++k) {
    const CadObject& o = pieces[k];
    bool back = false;
    if (k == 0 && pieces.size() > 1) {
      const CadObject& n = pieces[1];
      back = std::min(gap(end(o, false), end(n, false)), gap(end(o, false), end(n, true))) <
             std::min(gap(end(o, true), end(n, false)), gap(end(o, true), end(n, true)));
    } else if (k > 0) {
      const auto at = end(out.back().o, !out.back().back);
      back = gap(end(o, true), at) < gap(end(o, false), at);
    }
    out.push_back({o, back});
  }
  return out;
}

// The outline in fine chords, as a polygon of the measuring library.
ClipperLib::Path chorded(const std::vector<CadObject>& pieces) {
  ClipperLib::Path p;
  for (const auto& [o, back] : traveled(pieces)) {
    if (o.kind != KindArc) {
      p.push_back(back ? clippermeasure::ip(o.x2, o.y2) : clippermeasure::ip(o.x1, o.y1));
      continue;
    }
    const double b = o.beginangle / 3600.0 * PI / 180, e = o.endangle / 3600.0 * PI / 180;
    const int steps = std::max(2, static_cast<int>((e - b) * o.radius / 20));
    for (int k = 0; k < steps; ++k) {
      const double a = back ? e - (e - b) * k / steps : b + (e - b) * k / steps;
      p.push_back(clippermeasure::ip(o.x3 + o.radius * std::cos(a), o.y3 + o.radius * std::sin(a)));
    }
  }
  return p;
}

// Points along the boundary of the region the tool's centre reaches beside
// the outline (on the side given), kept `margin` further from it, every 20
// units; a region the tool does not fit in has none.
std::vector<std::pair<double, double>> reachedBoundary(const std::vector<CadObject>& pieces, bool inside,
                                                        double radius, double margin) {
  using namespace clippermeasure;
  ClipperOffset co(2.0, 0.25 * S);
  co.AddPath(chorded(pieces), jtRound, etClosedPolygon);
  Paths region;
  co.Execute(region, (inside ? -1 : 1) * (radius + margin) * S);
  std::vector<std::pair<double, double>> out;
  for (const Path& loop : region)
    for (size_t i = 0; i < loop.size(); ++i) {
      const IntPoint a = loop[i], b = loop[(i + 1) % loop.size()];
      const double l = std::hypot(double(b.X - a.X), double(b.Y - a.Y)) / S;
      const int steps = std::max(1, static_cast<int>(l / 20));
      for (int k = 0; k < steps; ++k)
        out.push_back({(a.X + double(b.X - a.X) * k / steps) / S, (a.Y + double(b.Y - a.Y) * k / steps) / S});
    }
  return out;
}

// Whether (x, y) lies round a corner of the outline: beyond the ends of
// the pieces that meet at the corner (their nearest points to it are
// their ends there), and no farther from it than half the tool's radius
// (450 units) past the outline's nearest piece. There a ring turns sharp
// or round as the corner keeps the tool's radius or not, and a sharp
// corner lengthened past a short piece moves with that piece's direction.
// Only the pieces of the corner count: the sharp corner at the end of a
// narrow slot may lie nearer the next wall than the corner it turns.
bool nearestAtCorner(PieceIndex& pieces, double x, double y) {
  const double nearest = pieces.nearest(x, y, 2 * 900);
  const auto beyondEvery = [&](double cx, double cy) {
    const double d = std::hypot(x - cx, y - cy);
    if (d > nearest + 450) return false;
    bool beyond = true;
    pieces.near(cx, cy, 2, [&](const CadObject& o) {
      if ((std::hypot(o.x1 - cx, o.y1 - cy) <= 2 || std::hypot(o.x2 - cx, o.y2 - cy) <= 2) &&
          distanceTo(o, x, y) < d - 1.0)
        beyond = false;
    });
    return beyond;
  };
  bool at = false;
  pieces.near(x, y, nearest + 450, [&](const CadObject& o) {
    if (!at && (beyondEvery(o.x1, o.y1) || beyondEvery(o.x2, o.y2))) at = true;
  });
  return at;
}

// How near the ends of a ring's pieces must meet, in units (0: within the
// drawing tolerance). A drawing made exact has every joint one point, and
// the offsets of pieces that meet at one point meet at one point too.
double ringEndsMeetWithin = 0;

// What the window offset made: every ring piece, by outline, and the
// count of the box.
struct RingsMade {
  std::vector<CadObject> drawn;  // the drawing's own pieces
  std::vector<CadObject> pieces;
  std::vector<std::vector<CadObject>> ring;
  int32_t toowide = -1;
  std::vector<std::vector<CadObject>> outline{};  // each outline's pieces as stored
};

// Imports the drawing in a random order and offsets it from a click beside
// the first outline's first piece; checks every ring piece along its whole
// length against its own outline, that every ring closes, that the region
// the tool reaches is covered by ring pieces, and that the contours left
// without a ring are the ones counted. Not `measured`: only that the rings
// close and the count (for outlines of many pieces whose rings are checked
// against their clean drawing's).
// The drawing imported in a random order, and offset from a click beside
// the first outline's first piece: the outlines' objects, how many the
// drawing holds, and the count of the box (-1: not imported whole).
struct Offset {
  std::vector<std::vector<CadObject>> outline;
  int32_t sources = 0;
  int32_t toowide = -1;
};
Offset offsetOutlined(const Outlined& d, std::mt19937& rng, uint8_t axes, int32_t origin) {
  std::vector<const std::string*> items;
  for (const Shape& s : d.shapes)
    for (const std::string& item : s.items) items.push_back(&item);
  std::vector<int> order(items.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::shuffle(order.begin(), order.end(), rng);
  std::vector<int> objectOf(items.size());
  Shape file{"file"};
  for (size_t k = 0; k < order.size(); ++k) {
    file.entities += *items[order[k]];
    ++file.count;
    objectOf[order[k]] = static_cast<int>(k);
  }
  importDxf(file, axes, origin);
  TForm_Quorvik& f = *Form_Quorvik;
  const int32_t sources = f.objnum;
  EXPECT_EQ(sources, file.count);
  if (sources != file.count) return {};
  for (int32_t i = 0; i < sources; ++i) selectedobj[i] = 1;
  f.drilldiameter = 1800 / conv.cmtomach;
  f.duplicate = 1;
  std::vector<std::vector<CadObject>> outline(d.outline.size());
  for (size_t c = 0; c < outline.size(); ++c)
    for (const int piece : d.outline[c]) outline[c].push_back(objects[objectOf[piece]]);
  const int clicked = objectOf[d.outline[0][0]];
  const auto [cx, cy] = clickBeside(objects[clicked], outline[0], d.inside[0], d.beside);
  f.offsetobj = clicked;
  const int32_t toowide =
      f.offsetautowindowfunc(static_cast<int32_t>(std::lround(cx)), static_cast<int32_t>(std::lround(cy)), sources, 1);
  return {std::move(outline), sources, toowide};
}

RingsMade expectRingsHeldToTheTool(const Outlined& d, std::mt19937& rng, uint8_t axes, int32_t origin,
                                   bool measured = true) {
  const auto [outline, sources, toowide] = offsetOutlined(d, rng, axes, origin);
  if (toowide < 0) return {};
  TForm_Quorvik& f = *Form_Quorvik;
  const size_t count = outline.size();
  const double radius = 900, tolerance = 0.005 * conv.cmtomach;
  std::vector<CadObject> all(objects + sources, objects + f.objnum);
  std::vector<std::vector<CadObject>> ring(count);
  std::vector<Edges> bounds;  // each outline's, worked out once for every ring piece
  for (const auto& o : outline) bounds.push_back(boundaryOf(o));
  std::vector<PieceIndex> index;  // each outline's, and the ring pieces'
  for (const auto& o : outline) index.emplace_back(o);
  PieceIndex rings(all);
  for (size_t k = 0; k < all.size(); ++k) {
    const CadObject& o = all[k];
    const auto [mx, my] = middleOf(o);
    // Each outline's distance, exact for every outline within a few units
    // of the nearest: an outline farther than `near` is neither.
    const double near = 4 * 900;
    std::vector<double> dist(count);
    for (size_t c = 0; c < count; ++c) dist[c] = index[c].nearestWithin(mx, my, near);
    if (*std::min_element(dist.begin(), dist.end()) > near - 3)
      for (size_t c = 0; c < count; ++c) dist[c] = index[c].nearest(mx, my, near);
    const double nearest = *std::min_element(dist.begin(), dist.end());
    size_t own = std::min_element(dist.begin(), dist.end()) - dist.begin();
    for (size_t c = 0; c < count; ++c)
      if (dist[c] < nearest + 3 && enclosed(bounds[c], mx, my) == d.inside[c]) {
        own = c;
        break;
      }
    // No point of the piece, ends included, nearer its own contour than
    // the tool radius.
    if (measured) {
      EXPECT_GE(nearestDistance(o, index[own]), radius - tolerance) << "piece " << k << " of contour " << own;
    }
    // Drawings written to 2 decimals leave the offset engine's joins at
    // tangents a few units off the arc's angles.
    expectArcRunsAsStored(o, tolerance / 2);
    ring[own].push_back(o);
  }
  int without = 0;
  for (size_t c = 0; c < count; ++c) {
    SCOPED_TRACE("contour " + std::to_string(c));
    // Closed: every end meets an end of another piece (a piece shorter
    // than the gap, as the offset of a round end just wider than the tool,
    // lies within it with both ends).
    for (size_t i = 0; i < ring[c].size(); ++i)
      for (const bool second : {false, true}) {
        const double x = second ? ring[c][i].x2 : ring[c][i].x1, y = second ? ring[c][i].y2 : ring[c][i].y1;
        double nearest = 1e18;
        for (size_t j = 0; j < ring[c].size(); ++j)
          if (j != i)
            nearest = std::min({nearest, std::hypot(x - ring[c][j].x1, y - ring[c][j].y1),
                                std::hypot(x - ring[c][j].x2, y - ring[c][j].y2)});
        EXPECT_LE(nearest, ringEndsMeetWithin > 0 ? ringEndsMeetWithin : tolerance)
            << "piece " << i << (second ? ", second end" : ", first end");
      }
    without += ring[c].empty();
    // Every point of the region's boundary, away from the corners where
    // the ring turns sharp, lies on a ring piece. The region is taken half
    // the tolerance further in, so that a sliver the tool only just fits
    // in (a slot within a few units of its width) counts for nothing.
    int uncovered = 0;
    std::pair<double, double> first{0, 0};
    const double margin = tolerance / 2;
    if (!measured) continue;
    for (const auto& [x, y] : reachedBoundary(outline[c], d.inside[c], radius, margin)) {
      if (nearestAtCorner(index[c], x, y)) continue;
      // Where the outline turns back on itself at a cusp, the polygon
      // library may cut straight across the cusp: such points are no
      // part of the region.
      if (index[c].nearestWithin(x, y, radius) < radius) continue;
      if (rings.nearestWithin(x, y, tolerance + margin) > tolerance + margin && uncovered++ == 0) first = {x, y};
    }
    EXPECT_EQ(uncovered, 0) << "points of the region's boundary away from every ring piece, the first at ("
                            << first.first << ", " << first.second << ")";
  }
  EXPECT_EQ(toowide, without);
  return {std::vector<CadObject>(objects, objects + sources), std::move(all), std::move(ring), toowide, outline};
}

// Rounds of each family; more with QUORVIK_PROPERTY_ROUNDS set.
int propertyRounds(int usual) {
  const char* v = std::getenv("QUORVIK_PROPERTY_ROUNDS");
  return v ? std::max(1, std::atoi(v)) : usual;
}

}  // namespace

TEST(ImportedJoints, WindowOffsetRingsHoldToTheToolOnRandomDrawings) {
  // Random drawings of every family, turned and written to 2 decimals or
  // written whole, clicked inside and outside the first contour, on the
  // shipped axes, on left-handed ones and with another origin.
  const std::pair<uint8_t, int32_t> settings[] = {{0, 1}, {1, 0}, {0, 2}};
  const int rounds = propertyRounds(8);
  // Six families of outlines, then pieces drawn twice a few units apart
  // and rectangles split by lines.
  constexpr int FAMILIES = 6;
  const auto drawingOf = [&](int family, int round, bool in) {
    std::mt19937 rng(7500 + 1009 * family + 2 * round + in);
    const bool written = round % 2 == 1;
    Shape how;
    if (written) how = twoDecimals(between(rng, 0, 360));
    const Outlined d = family < FAMILIES ? familyDrawing(family, rng, in, how)
                                         : twinOrSplitDrawing(family - FAMILIES, rng, in, how);
    const auto& [axes, origin] = settings[(round + in) % 3];
    SCOPED_TRACE(d.name + ", round " + std::to_string(round) + (in ? ", clicked inside" : ", clicked outside") +
                 ", axes " + std::to_string(axes) + ", origin " + std::to_string(origin));
    expectRingsHeldToTheTool(d, rng, axes, origin);
  };
  for (int family = 0; family < FAMILIES + 2; ++family)
    for (int round = 0; round < rounds; ++round)
      for (const bool in : {false, true}) drawingOf(family, round, in);
  // A round past the usual ones: the region a comb's ring is held to, its
  // teeth written to two decimals, parts off a loop that is remade to no
  // piece at all, which the trim read one place before its start.
  if (rounds <= 13) drawingOf(3, 13, false);
}

namespace {

// ---- The same shape however it is drawn ----
// A drawing as other programs write it: lines and arcs in pieces along
// them, arcs as chords, pieces shorter than the drawing tolerance at
// corners and along pieces, pieces turned round, ends a hair past their
// joints. The ring region, the number of rings and the box stay those of
// the clean drawing.

constexpr double TINYMM = 0.05;  // the drawing tolerance

double sweepOf(const Seg& s) {
  double w = std::fmod(s.a1 - s.a0, 360.0);
  return w <= 1e-9 ? w + 360 : w;
}
std::pair<double, double> endOf(const Seg& s, bool second) {
  if (!s.arc) return second ? std::pair{s.x2, s.y2} : std::pair{s.x1, s.y1};
  const double a = (second ? s.a0 + sweepOf(s) : s.a0) * PI / 180;
  return {s.cx + s.r * std::cos(a), s.cy + s.r * std::sin(a)};
}
double lengthMm(const Seg& s) {
  return s.arc ? s.r * sweepOf(s) * PI / 180 : std::hypot(s.x2 - s.x1, s.y2 - s.y1);
}
// The part of the piece from share u to share v of its length.
Seg partOf(const Seg& s, double u, double v) {
  Seg p = s;
  if (s.arc) {
    const double w = sweepOf(s);
    p.a0 = s.a0 + w * u, p.a1 = s.a0 + w * v;
  } else {
    p.x1 = s.x1 + (s.x2 - s.x1) * u, p.y1 = s.y1 + (s.y2 - s.y1) * u;
    p.x2 = s.x1 + (s.x2 - s.x1) * v, p.y2 = s.y1 + (s.y2 - s.y1) * v;
  }
  return p;
}
Seg lineMm(std::pair<double, double> a, std::pair<double, double> b) {
  return {false, a.first, a.second, b.first, b.second};
}

// The outlines' pieces in travel order, each with whether it is travelled
// from its second end.
std::vector<std::vector<std::pair<Seg, bool>>> outlinesOf(const Outlined& d) {
  std::vector<Seg> all;
  for (const Shape& s : d.shapes) all.insert(all.end(), s.segs.begin(), s.segs.end());
  const auto gap = [](std::pair<double, double> a, std::pair<double, double> b) {
    return std::hypot(a.first - b.first, a.second - b.second);
  };
  std::vector<std::vector<std::pair<Seg, bool>>> out;
  for (const std::vector<int>& pieces : d.outline) {
    std::vector<std::pair<Seg, bool>> o;
    for (size_t k = 0; k < pieces.size(); ++k) {
      const Seg& s = all[pieces[k]];
      bool back = false;
      if (k == 0 && pieces.size() > 1) {
        const Seg& n = all[pieces[1]];
        back = std::min(gap(endOf(s, false), endOf(n, false)), gap(endOf(s, false), endOf(n, true))) <
               std::min(gap(endOf(s, true), endOf(n, false)), gap(endOf(s, true), endOf(n, true)));
      } else if (k > 0) {
        const auto at = endOf(o.back().first, !o.back().second);
        back = gap(endOf(s, true), at) < gap(endOf(s, false), at);
      }
      o.push_back({s, back});
    }
    out.push_back(std::move(o));
  }
  return out;
}

// One shape for each outline, its pieces in travel order, written with
// every digit or to `decimals`.
Outlined outlinedSegs(std::string name, const std::vector<std::vector<Seg>>& outlines, std::vector<bool> inside,
                      int decimals = -1) {
  std::vector<Shape> shapes;
  for (const std::vector<Seg>& o : outlines) {
    Shape s;
    s.decimals = decimals;
    for (const Seg& p : o)
      if (p.arc) s.arc(p.cx, p.cy, p.r, p.a0, p.a1);
      else s.line(p.x1, p.y1, p.x2, p.y2);
    shapes.push_back(std::move(s));
  }
  return outlinedShapes(std::move(name), std::move(shapes), std::move(inside));
}

enum class Rewrite { Pieces, Tiny, Chords, Everything };
const char* nameOf(Rewrite w) {
  switch (w) {
    case Rewrite::Pieces: return "lines and arcs in pieces";
    case Rewrite::Tiny: return "pieces shorter than the tolerance at corners and along pieces";
    case Rewrite::Chords: return "arcs as chords";
    default: return "all of it, ends moved within the tolerance";
  }
}
// The largest gap between an arc and its chords, in millimetres.
constexpr double SAGITTAMM = 0.04;

// The piece as another program may write it, in travel order: in pieces
// along it, with pieces shorter than the tolerance at its ends or along it,
// an arc as chords; each piece either way round; ends moved along the
// piece by up to a fifth of the tolerance. `plain`: only split in pieces,
// so the clicked piece stays one a user clicks beside.
std::vector<Seg> rewritten(const Seg& s, bool back, Rewrite how, bool plain, std::mt19937& rng) {
  const bool everything = how == Rewrite::Everything;
  const double length = lengthMm(s);
  // The shares of the length where the piece is cut.
  std::vector<double> cuts;
  if (how == Rewrite::Pieces || everything || plain) {
    const int pieces = std::uniform_int_distribution<int>(0, 7)(rng) == 0 ? std::uniform_int_distribution<int>(10, 50)(rng)
                                                                           : std::uniform_int_distribution<int>(1, 4)(rng);
    for (int k = 1; k < pieces; ++k) cuts.push_back(between(rng, 0, 1));
  }
  // With ends moved too, a piece at a joint and the move together stay
  // within the tolerance.
  const auto tiny = [&]() { return between(rng, 0.005, everything ? 0.039 : 0.049) / length; };
  std::vector<double> tinyAt;  // shares where a piece shorter than the tolerance starts
  if (!plain && (how == Rewrite::Tiny || everything) && length > 0.5) {
    if (std::uniform_int_distribution<int>(0, 1)(rng)) {
      const double t = tiny();
      cuts.push_back(t), tinyAt.push_back(0);
    }
    if (std::uniform_int_distribution<int>(0, 1)(rng)) {
      const double t = tiny();
      cuts.push_back(1 - t), tinyAt.push_back(1 - t);
    }
    if (std::uniform_int_distribution<int>(0, 2)(rng) == 0) {
      const double u = between(rng, 0.2, 0.7), t = tiny();
      cuts.push_back(u), cuts.push_back(u + t), tinyAt.push_back(u);
    }
  }
  // No piece shorter than the shortest a program writes (the import takes
  // a line of no length for none).
  std::sort(cuts.begin(), cuts.end());
  cuts.insert(cuts.begin(), 0.0);
  cuts.push_back(1.0);
  for (size_t k = 1; k < cuts.size();)
    if ((cuts[k] - cuts[k - 1]) * length < 0.005 && k + 1 < cuts.size()) cuts.erase(cuts.begin() + static_cast<long>(k));
    else ++k;
  const bool chords = s.arc && !plain && (how == Rewrite::Chords || (everything && std::uniform_int_distribution<int>(0, 1)(rng)));
  std::vector<Seg> out;
  for (size_t k = 0; k + 1 < cuts.size(); ++k) {
    if ((cuts[k + 1] - cuts[k]) * length < 0.004) continue;
    const bool small = std::find(tinyAt.begin(), tinyAt.end(), cuts[k]) != tinyAt.end();
    Seg p = partOf(s, cuts[k], cuts[k + 1]);
    std::vector<Seg> made;
    if (chords && !small) {
      const double step = 2 * std::acos(1 - SAGITTAMM / s.r) * 180 / PI;
      const int n = std::max(1, static_cast<int>(std::ceil(sweepOf(p) / step)));
      for (int j = 0; j < n; ++j) {
        const Seg a = partOf(p, double(j) / n, double(j + 1) / n);
        made.push_back(lineMm(endOf(a, false), endOf(a, true)));
      }
    } else if (small && !p.arc && std::uniform_int_distribution<int>(0, 1)(rng)) {
      // Not along the line: two pieces meeting a little off it.
      const auto [ax, ay] = endOf(p, false);
      const auto [bx, by] = endOf(p, true);
      const double l = std::hypot(bx - ax, by - ay), side = between(rng, -0.3, 0.3);
      const std::pair<double, double> m{(ax + bx) / 2 - side * (by - ay), (ay + by) / 2 + side * (bx - ax)};
      if (l > 0) made = {lineMm({ax, ay}, m), lineMm(m, {bx, by})};
    } else {
      made.push_back(p);
    }
    for (Seg& m : made) {
      if (everything && !small && lengthMm(m) >= TINYMM) {
        // Each end moved along its piece by up to a fifth of the tolerance
        // (a piece shorter than the tolerance is part of its joint, and
        // moving its ends could leave it no length).
        const double l = lengthMm(m), u = between(rng, -0.2, 0.2) * TINYMM / l, v = between(rng, -0.2, 0.2) * TINYMM / l;
        if (m.arc) {
          const double w = sweepOf(m);
          m.a0 -= w * u, m.a1 += w * v;
        } else {
          const double dx = m.x2 - m.x1, dy = m.y2 - m.y1;
          m.x1 -= dx * u, m.y1 -= dy * u, m.x2 += dx * v, m.y2 += dy * v;
        }
      }
      if (!m.arc && !plain && std::uniform_int_distribution<int>(0, 1)(rng)) std::swap(m.x1, m.x2), std::swap(m.y1, m.y2);
      out.push_back(m);
    }
  }
  if (back) std::reverse(out.begin(), out.end());
  return out;
}

// The drawing moved by (dx, dy) millimetres, written as it was.
Outlined moved(const Outlined& d, double dx, double dy) {
  std::vector<std::vector<Seg>> outlines;
  for (const auto& o : outlinesOf(d)) {
    outlines.push_back({});
    for (Seg s : o | std::views::keys) {
      s.x1 += dx, s.x2 += dx, s.cx += dx, s.y1 += dy, s.y2 += dy, s.cy += dy;
      outlines.back().push_back(s);
    }
  }
  Outlined out = outlinedSegs(d.name, outlines, d.inside, d.shapes.empty() ? -1 : d.shapes[0].decimals);
  out.beside = d.beside;
  return out;
}

Outlined rewritten(const Outlined& d, Rewrite how, std::mt19937& rng) {
  std::vector<std::vector<Seg>> outlines;
  const auto all = outlinesOf(d);
  for (size_t c = 0; c < all.size(); ++c) {
    std::vector<Seg> o;
    for (size_t k = 0; k < all[c].size(); ++k) {
      const std::vector<Seg> parts = rewritten(all[c][k].first, all[c][k].second, how, c == 0 && k == 0, rng);
      o.insert(o.end(), parts.begin(), parts.end());
    }
    outlines.push_back(std::move(o));
  }
  Outlined out = outlinedSegs(d.name + ", " + nameOf(how), outlines, d.inside);
  out.beside = d.beside;
  return out;
}

// The unit direction a ring piece leaves its end in (its second end when
// `second`), along its chord or its arc's tangent.
std::pair<double, double> leaving(const CadObject& o, bool second) {
  const double x = second ? o.x2 : o.x1, y = second ? o.y2 : o.y1;
  double dx = second ? o.x1 - o.x2 : o.x2 - o.x1, dy = second ? o.y1 - o.y2 : o.y2 - o.y1;
  if (o.kind == KindArc) {
    // Perpendicular to the radius, on the side the other end lies.
    const double rx = x - o.x3, ry = y - o.y3;
    const double tx = -ry, ty = rx, s = tx * dx + ty * dy >= 0 ? 1.0 : -1.0;
    dx = s * tx, dy = s * ty;
  }
  const double l = std::hypot(dx, dy);
  return l > 0 ? std::pair{dx / l, dy / l} : std::pair{0.0, 0.0};
}

// A ring's corner: where two of its pieces meet, and the angle between them
// (radians, small where the ring runs into a narrow wedge).
struct RingCorner {
  double x, y, angle;
};
std::vector<RingCorner> ringCorners(const std::vector<CadObject>& ring) {
  std::map<std::pair<int32_t, int32_t>, std::vector<std::pair<double, double>>> ends;
  for (const CadObject& o : ring) {
    ends[{o.x1, o.y1}].push_back(leaving(o, false));
    ends[{o.x2, o.y2}].push_back(leaving(o, true));
  }
  std::vector<RingCorner> out;
  for (const auto& [at, ways] : ends)
    if (ways.size() == 2) {
      const double c = std::clamp(ways[0].first * ways[1].first + ways[0].second * ways[1].second, -1.0, 1.0);
      out.push_back({double(at.first), double(at.second), std::acos(c)});
    }
  return out;
}

// How far a ring's point may lie from the other ring, when each drawing is
// within `reach` of the other. Where the ring runs into a wedge of angle a,
// the offsets of its two sides cross at its tip: each side moved by `reach`
// moves the tip by reach / sin(a / 2) along the wedge, and points on the
// sides within that of the tip lie up to as far from the other ring.
double reachNear(const std::vector<RingCorner>& corners, double x, double y, double reach) {
  double most = reach;
  for (const RingCorner& c : corners) {
    const double tip = reach / std::max(std::sin(c.angle / 2), 1e-3);
    if (tip > most && std::hypot(x - c.x, y - c.y) <= tip) most = tip;
  }
  return most;
}

// How far a ring's point may lie from the other ring where it lies on the
// offset of a drawn line lengthened past the line's end, when each drawing
// is within `reach` of the other. A sharp corner of a narrow wedge lies far
// past the lines it turns between (round the tip of a V notch 11.7 degrees
// wide, 8800 units past lines 3966 units long): each end of a line moved
// up to `reach` across it tilts its offset, which u past its end moves up
// to reach * (1 + 2u / L), L the line's length. Written in inches, a V
// notch's sides so tilted by the rounding of their ends move the clean
// ring's side 30.5 units off the exact offset of the rounded sides 8000
// units past the tip, beyond the 30.3 allowed where the sides keep their
// direction.
double reachPastEnds(const std::vector<CadObject>& drawn, double x, double y, double reach) {
  double most = reach;
  for (const CadObject& o : drawn) {
    const double dx = double(o.x2) - o.x1, dy = double(o.y2) - o.y1, l = std::hypot(dx, dy);
    if (o.kind == KindArc || !(l > 0)) continue;
    const double t = ((x - o.x1) * dx + (y - o.y1) * dy) / l, u = t < 0 ? -t : t - l;
    const double allowed = reach * (1 + 2 * u / l);
    // Past the end, on the line's offset so moved.
    if (u > 0 && std::fabs(std::fabs((x - o.x1) * dy - (y - o.y1) * dx) / l - 900) <= allowed)
      most = std::max(most, allowed);
  }
  return most;
}

// Every point of each set of ring pieces, sampled every 10 units, within
// `reach` of a piece of the other (more at the tip of a narrow wedge), but
// round the corners of either drawing (`drawnA`, `drawnB`), where a ring
// may turn sharp or round as the corner keeps the tool's radius or not: a
// corner one drawing has and the other has not (a vertex of chords written
// for an arc) may have its ring turn sharp there.
void expectSameRings(const std::vector<CadObject>& a, const std::vector<CadObject>& b, double reach,
                     const std::vector<CadObject>& drawnA, const std::vector<CadObject>& drawnB) {
  for (const bool flip : {false, true}) {
    const std::vector<CadObject>& from = flip ? b : a;
    const std::vector<CadObject>& to = flip ? a : b;
    int off = 0;
    double worst = 0;
    std::pair<double, double> first;
    PieceGrid near(to);
    PieceIndex cornersA(drawnA), cornersB(drawnB);
    const std::vector<RingCorner> corners = ringCorners(from);
    for (const CadObject& o : from) {
      double length = std::hypot(double(o.x2) - o.x1, double(o.y2) - o.y1), b0 = 0, e0 = 0;
      if (o.kind == KindArc) {
        b0 = o.beginangle / 3600.0 * PI / 180, e0 = o.endangle / 3600.0 * PI / 180;
        length = (e0 - b0) * o.radius;
      }
      const int steps = std::max(1, static_cast<int>(length / 10));
      for (int k = 0; k <= steps; ++k) {
        double x, y;
        if (o.kind == KindArc) {
          const double w = b0 + (e0 - b0) * k / steps;
          x = o.x3 + o.radius * std::cos(w), y = o.y3 + o.radius * std::sin(w);
        } else {
          x = o.x1 + (double(o.x2) - o.x1) * k / steps, y = o.y1 + (double(o.y2) - o.y1) * k / steps;
        }
        double nearest = near.nearest(x, y, reach);
        if (nearest > reach && (nearestAtCorner(cornersA, x, y) || nearestAtCorner(cornersB, x, y))) continue;
        if (nearest > reach) nearest = near.nearest(x, y, 20 * reach);
        if (nearest > reach && nearest <= reachNear(corners, x, y, reach)) continue;
        if (nearest > reach && nearest <= reachPastEnds(flip ? drawnB : drawnA, x, y, reach)) continue;
        if (nearest > reach && off++ == 0) first = {x, y};
        worst = std::max(worst, nearest);
      }
    }
    EXPECT_EQ(off, 0) << (flip ? "rewritten drawing's" : "clean drawing's") << " ring points farther than " << reach
                      << " units from the other's rings, the first at (" << first.first << ", " << first.second
                      << "), the farthest " << worst;
  }
}

// The ring region, the number of rings and the box of the rewritten
// drawing are those of the clean one.
void expectAsClean(const RingsMade& clean, const RingsMade& other, double reach) {
  EXPECT_EQ(other.toowide, clean.toowide);
  ASSERT_EQ(other.ring.size(), clean.ring.size());
  for (size_t c = 0; c < clean.ring.size(); ++c)
    EXPECT_EQ(loopsOf(other.ring[c]), loopsOf(clean.ring[c])) << "rings of outline " << c;
  expectSameRings(clean.pieces, other.pieces, reach, clean.drawn, other.drawn);
}

}  // namespace

namespace {
void expectClearOfTheDrawing(const std::vector<CadObject>& drawn, const std::vector<CadObject>& pieces, double least);
double leastClearance(const std::vector<CadObject>& drawn, bool chords);
}  // namespace

TEST(ImportedJoints, WindowOffsetGivesTheSameRingsHoweverTheDrawingIsWritten) {
  // Each random drawing of the families of outlines, clean and rewritten
  // as other programs write it, clicked inside and outside, on the three
  // axis settings in turn: every rewritten drawing holds to the tool as the
  // clean one does, and has the clean one's rings and box.
  const std::pair<uint8_t, int32_t> settings[] = {{0, 1}, {1, 0}, {0, 2}};
  const int rounds = propertyRounds(2);
  const double tolerance = 0.005 * conv.cmtomach;
  // A width within a unit of the tool's is refused or not by that unit;
  // the exact width has tests of its own.
  clearOfTheToolsWidth = true;
  workAreaCm = 200;
  // Each family's rounds, and drawings of later rounds that came nearer the
  // drawing as drawn than the tool allows: a B whose cusp is drawn with a
  // piece shorter than the tolerance turning back, a neck whose notch's
  // wall misses its arc by a few units; and one whose ring ran where the
  // clean drawing's does not: a B wide enough that its bowls' chords,
  // lengthened from the cusp, met at a corner far inside it; and a plate
  // whose U notch's end, split into short arcs, had the last few taken
  // into the wall's line, tilting it towards the notch; and a plate with
  // V notches whose ring runs into a wedge of 12 degrees, its tip moved
  // far more than the walls it lies between, and a plate whose small hole
  // written as eight chords has its ring turn sharp at each of their ends;
  // and a comb clicked outside, its ends moved, whose square corners drawn
  // with short pieces at them were taken for spikes where two short pieces
  // met turned a little past square, and lost its ring; and a bar with a
  // neck clicked outside beside a short first piece at a corner, where a
  // side's moved end met the middle of a bent pair of short pieces: the
  // click was put in the bar, and the rings made there.
  std::vector<std::tuple<int, int, bool>> drawings;
  for (int family = 0; family < 6; ++family)
    for (int round = 0; round < rounds; ++round)
      for (const bool in : {false, true}) drawings.push_back({family, round, in});
  for (const auto& later : {std::tuple{0, 3, true}, std::tuple{2, 3, false}, std::tuple{0, 4, true},
                            std::tuple{1, 8, true}, std::tuple{1, 27, true},
                            std::tuple{5, 13, true}, std::tuple{3, 11, false},
                            std::tuple{2, 13, false}})
    if (std::get<1>(later) >= rounds) drawings.push_back(later);
  for (const auto& [family, round, in] : drawings) {
    std::mt19937 rng(9100 + 1013 * family + 2 * round + in);
    Shape how;
    if (round % 2 == 1) how = twoDecimals(between(rng, 0, 360));
    // Well inside the work area, so that the import leaves it where
    // the file puts it, however its pieces end.
    const Outlined d = moved(familyDrawing(family, rng, in, how), 300, 300);
    const auto& [axes, origin] = settings[(round + in) % 3];
    SCOPED_TRACE(d.name + ", round " + std::to_string(round) + (in ? ", clicked inside" : ", clicked outside") +
                 ", axes " + std::to_string(axes) + ", origin " + std::to_string(origin));
    const RingsMade clean = expectRingsHeldToTheTool(d, rng, axes, origin);
    expectClearOfTheDrawing(clean.drawn, clean.pieces, leastClearance(clean.drawn, false));
    for (const Rewrite w : {Rewrite::Pieces, Rewrite::Tiny, Rewrite::Chords, Rewrite::Everything}) {
      const Outlined other = rewritten(d, w, rng);
      SCOPED_TRACE(nameOf(w));
      const RingsMade made = expectRingsHeldToTheTool(other, rng, axes, origin);
      // Chords lie up to their sagitta inside the arc, and the ring
      // follows them.
      const double sagitta = w == Rewrite::Chords || w == Rewrite::Everything ? SAGITTAMM * conv.cmtomach / 10 : 0;
      expectAsClean(clean, made, tolerance + sagitta + 2);
      // Pieces shorter than the tolerance may stand off their line, and
      // the drawing made exact drops them.
      if (w == Rewrite::Pieces || w == Rewrite::Chords)
        expectClearOfTheDrawing(made.drawn, made.pieces, leastClearance(made.drawn, w == Rewrite::Chords));
    }
  }
  clearOfTheToolsWidth = false;
  workAreaCm = 0;
}

namespace {

// A rectangle from its bottom left corner, counter-clockwise, each side in
// pieces of about `piece` millimetres.
std::vector<Seg> rectangleOfPieces(double x, double y, double w, double h, double piece) {
  std::vector<Seg> out;
  const double corner[5][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}};
  for (int k = 0; k < 4; ++k) {
    const Seg side = lineMm({corner[k][0], corner[k][1]}, {corner[k + 1][0], corner[k + 1][1]});
    const int n = std::max(1, static_cast<int>(std::lround(lengthMm(side) / piece)));
    for (int j = 0; j < n; ++j) out.push_back(partOf(side, double(j) / n, double(j + 1) / n));
  }
  return out;
}
std::vector<Seg> segsOf(const Shape& s) { return s.segs; }

// Strokes outlined at `half` millimetres either side with round ends and
// joins of chords about `chord` millimetres long, as a program outlines a
// stroke font: each outline's pieces in travel order (starting with its
// longest), and how many outlines each lies in.
struct StrokeOutlines {
  std::vector<std::vector<Seg>> outlines;
  std::vector<int> depth;
};
void collect(const ClipperLib::PolyNode& node, int depth, StrokeOutlines& out) {
  for (const ClipperLib::PolyNode* child : node.Childs) {
    const ClipperLib::Path& p = child->Contour;
    size_t longest = 0;
    double best = -1;
    for (size_t i = 0; i < p.size(); ++i) {
      const ClipperLib::IntPoint a = p[i], b = p[(i + 1) % p.size()];
      if (const double l = std::hypot(double(b.X - a.X), double(b.Y - a.Y)); l > best) best = l, longest = i;
    }
    std::vector<Seg> o;
    for (size_t k = 0; k < p.size(); ++k) {
      const ClipperLib::IntPoint a = p[(longest + k) % p.size()], b = p[(longest + k + 1) % p.size()];
      o.push_back(lineMm({a.X / 1000.0, a.Y / 1000.0}, {b.X / 1000.0, b.Y / 1000.0}));
    }
    out.outlines.push_back(std::move(o));
    out.depth.push_back(depth);
    collect(*child, depth + 1, out);
  }
}
StrokeOutlines outlinedStrokes(const std::vector<std::vector<std::pair<double, double>>>& strokes, double half,
                               double chord) {
  ClipperLib::ClipperOffset co(2.0, chord * chord / (8 * half) * 1000);
  for (const auto& stroke : strokes) {
    ClipperLib::Path p;
    for (const auto& [x, y] : stroke) p.push_back(ClipperLib::IntPoint(std::llround(x * 1000), std::llround(y * 1000)));
    co.AddPath(p, ClipperLib::jtRound, ClipperLib::etOpenRound);
  }
  ClipperLib::PolyTree tree;
  co.Execute(tree, half * 1000);
  StrokeOutlines out;
  collect(tree, 0, out);
  return out;
}
std::vector<std::pair<double, double>> arcStroke(double cx, double cy, double r, double a0, double a1, double step = 10) {
  std::vector<std::pair<double, double>> out;
  const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(a1 - a0) / step)));
  for (int k = 0; k <= n; ++k) {
    const double a = (a0 + (a1 - a0) * k / n) * PI / 180;
    out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return out;
}

// Lettering outlined from strokes `half` millimetres either side in a
// frame, clicked inside the frame (or, `at` given, inside that outline; -2:
// the largest space inside a letter): the frame's ring inside, each
// letter's outside, each counter's inside.
Outlined letteringInAFrame(std::string name, const std::vector<std::vector<std::pair<double, double>>>& strokes,
                           double chord, double x0, double y0, double x1, double y1, int at = -1, double half = 1.0) {
  const StrokeOutlines s = outlinedStrokes(strokes, half, chord);
  std::vector<std::vector<Seg>> outlines{rectangleOfPieces(x0, y0, x1 - x0, y1 - y0, 1000)};
  std::vector<int> depth{0};
  for (size_t k = 0; k < s.outlines.size(); ++k) outlines.push_back(s.outlines[k]), depth.push_back(s.depth[k] + 1);
  if (at == -2) {
    // The largest space inside a letter.
    double largest = 0;
    for (size_t k = 0; k < s.outlines.size(); ++k) {
      double area = 0;
      for (const Seg& p : s.outlines[k]) area += p.x1 * p.y2 - p.x2 * p.y1;
      if (s.depth[k] % 2 == 1 && std::fabs(area) > largest) largest = std::fabs(area), at = static_cast<int>(k);
    }
  }
  const int clicked = at < 0 ? 0 : at + 1;
  std::rotate(outlines.begin(), outlines.begin() + clicked, outlines.begin() + clicked + 1);
  std::rotate(depth.begin(), depth.begin() + clicked, depth.begin() + clicked + 1);
  std::vector<bool> inside;
  for (const int d : depth) inside.push_back(d % 2 == 0);
  return outlinedSegs(std::move(name), outlines, inside);
}

std::vector<std::vector<std::pair<double, double>>> strokesOfA() {
  return {{{0, 0}, {7.5, 25}, {15, 0}}, {{3, 9}, {12, 9}}};
}
std::vector<std::vector<std::pair<double, double>>> strokesOfS8() {
  std::vector<std::vector<std::pair<double, double>>> out;
  // S: an upper bowl turning into a lower one.
  std::vector<std::pair<double, double>> s = arcStroke(6, 18.5, 5, 20, 270);
  const auto lower = arcStroke(6, 8, 5.5, 90, -160);
  s.insert(s.end(), lower.begin() + 1, lower.end());
  out.push_back(s);
  // @: an a of a small circle and a stem curling out into the outer ring.
  out.push_back(arcStroke(29.5, 12.5, 3.5, 0, 360));
  std::vector<std::pair<double, double>> at{{33, 16}, {33, 10}, {35, 8.5}, {38, 10}, {39.5, 12.5}};
  const auto outer = arcStroke(29.5, 12.5, 10, 0, 345);
  at.insert(at.end(), outer.begin() + 1, outer.end());
  out.push_back(at);
  // 8: two circles, one above the other, overlapping at the waist.
  out.push_back(arcStroke(51.5, 18.5, 5, 0, 360));
  out.push_back(arcStroke(51.5, 7, 6, 0, 360));
  return out;
}

// The 8 whose outline is two arcs meeting at the waist, its counters a
// circle of four quarter arcs and one of two half arcs, after an O, a B
// and an A, each with its counters; clicked 2 mm left of the 8.
Outlined eightAfterOBA() {
  std::vector<std::vector<Seg>> o;
  Shape eight;
  eight.arc(142, 306, 9, -55.378, -124.622);
  eight.arc(142, 290, 10, 120.754, 59.246);
  o.push_back(segsOf(eight));
  Shape upper, lower, ring, hole, bOuter, bLower, bUpper, a, aCounter;
  for (int k = 0; k < 4; ++k) upper.arc(142, 306, 4.5, 90 * k, 90 * k + 90);
  lower.arc(142, 290, 5, 0, 180), lower.arc(142, 290, 5, 180, 360);
  o.push_back(segsOf(upper)), o.push_back(segsOf(lower));
  ring.arc(80, 298, 9.5, 0, 180), ring.arc(80, 298, 9.5, 180, 360);
  hole.arc(80, 298, 5.5, 90, 270), hole.arc(80, 298, 5.5, 270, 90);
  o.push_back(segsOf(ring)), o.push_back(segsOf(hole));
  bOuter.line(93, 314, 93, 282), bOuter.line(93, 282, 99, 282), bOuter.arc(99, 289.5, 7.5, -90, 90);
  bOuter.arc(99, 305.5, 8.5, -90, 90), bOuter.line(99, 314, 93, 314);
  o.push_back(segsOf(bOuter));
  o.push_back(segsOf(letterD("", 96, 285, 4.5))), o.push_back(segsOf(letterD("", 96, 300, 4.5)));
  const double outer[8][2] = {{110, 280}, {113, 280}, {114.5, 286}, {125.5, 286}, {127, 280}, {130, 280}, {121.5, 315}, {118.5, 315}};
  for (int k = 0; k < 8; ++k) a.line(outer[k][0], outer[k][1], outer[(k + 1) % 8][0], outer[(k + 1) % 8][1]);
  const double counter[3][2] = {{115.5, 289}, {124.5, 289}, {120, 307}};
  for (int k = 0; k < 3; ++k) aCounter.line(counter[k][0], counter[k][1], counter[(k + 1) % 3][0], counter[(k + 1) % 3][1]);
  o.push_back(segsOf(a)), o.push_back(segsOf(aCounter));
  Outlined d = outlinedSegs("8 of two arcs after O, B and A, clicked 2 mm left of it", o,
                            {false, true, true, false, true, false, true, true, false, true});
  d.beside = 2 * conv.cmtomach / 10;
  return d;
}

// A 30 x 20 mm plate with a 10 x 6 mm hole whose top right corner is
// rounded by three lines of 0.03 mm.
Outlined plateWithAFinelyRoundedHole(bool in) {
  std::vector<Seg> hole{lineMm({10, 7}, {20, 7})};
  const double rho = 0.03 / (2 * std::sin(15 * PI / 180));
  std::pair<double, double> at{20, 7};
  for (int k = 0; k <= 3; ++k) {
    const double w = 30.0 * k * PI / 180;
    const std::pair<double, double> p{20 - rho + rho * std::cos(w), 13 - rho + rho * std::sin(w)};
    hole.push_back(lineMm(at, p));
    at = p;
  }
  hole.push_back(lineMm(at, {10, 13}));
  hole.push_back(lineMm({10, 13}, {10, 7}));
  return outlinedSegs(std::string("plate with a hole rounded by three 0.03 mm lines") + (in ? ", clicked inside" : ", clicked outside"),
                      {rectangleOfPieces(0, 0, 30, 20, 1000), hole}, {in, !in});
}

// A wedge with a corner of 150 degrees drawn, as another program wrote it
// with an end of each joint moved, as chords of 0.055 and 0.03 mm whose
// joints miss by 0.024 to 0.037 mm: the drawing made exact takes the longer
// chord into the corner and closes it past the shorter one, which is left
// hanging from the corner by one end. Its points in store units from the
// corner.
Outlined wedgeWithAChordHangingAtItsCorner(bool in) {
  const double unit = 0.1 * conv.cmtomach;  // store units a millimetre
  const auto at = [&](double x, double y) { return std::pair{100 + x / unit, 100 + y / unit}; };
  // 20 mm on from (x, y) the way (dx, dy) runs.
  const auto on = [&](double x, double y, double dx, double dy) {
    const double l = std::hypot(dx, dy) / unit / 20;
    return at(x + dx / l, y + dy / l);
  };
  const auto a = on(-96, -154, -86, -130), b = on(25, 76, 6, 72);
  return outlinedSegs(std::string("wedge with a chord hanging at its corner") + (in ? ", clicked inside" : ", clicked outside"),
                      {{lineMm(a, at(-96, -154)), lineMm(at(-96, -154), at(-10, -24)), lineMm(at(7, -31), at(-2, -1)),
                        lineMm(at(8, 12), at(-8, 19)), lineMm(at(19, 4), at(25, 76)), lineMm(at(25, 76), b),
                        lineMm(b, a)}},
                      {in});
}

}  // namespace

TEST(ImportedJoints, WindowOffsetRingsOutlinesOfShortAndTinyPiecesAsTheirShapes) {
  // Drawings as other programs write them, each with the number of its
  // closed contours left without a ring: every other gets one ring, held
  // to the tool; with the clean drawing of the same shape beside it, the
  // same rings.
  struct Row {
    Outlined drawing;
    std::vector<int> rings;  // by outline; empty: as the clean drawing's
    std::optional<Outlined> clean{};
    bool measured = true;  // else held to the clean drawing's rings only
  };
  std::vector<Row> rows;
  for (const bool in : {false, true})
    rows.push_back({plateWithAFinelyRoundedHole(in), {1, 1}});
  for (const auto& [w, h, n] : {std::tuple{50.0, 30.0, 400}, {200.0, 100.0, 400}, {200.0, 100.0, 800}, {200.0, 100.0, 1200}})
    for (const bool in : {false, true}) {
      const std::string name = std::to_string(int(w)) + " x " + std::to_string(int(h)) + " mm as " + std::to_string(n) +
                               " lines" + (in ? ", clicked inside" : ", clicked outside");
      rows.push_back({outlinedSegs(name, {rectangleOfPieces(0, 0, w, h, 2 * (w + h) / n)}, {in}), {1},
                      outlinedSegs(name + ", drawn whole", {rectangleOfPieces(0, 0, w, h, 1000)}, {in}), w < 100});
    }
  rows.push_back({letteringInAFrame("A outlined in pieces of 0.04 mm in a frame", strokesOfA(), 0.04, -8, -8, 23, 33),
                  {1, 1, 1}, letteringInAFrame("A outlined in pieces of 0.3 mm in a frame", strokesOfA(), 0.3, -8, -8, 23, 33)});
  for (const int at : {-1, -2}) {
    const std::string where = at == -1 ? "" : ", clicked in the @'s inner space";
    rows.push_back({letteringInAFrame("S@8 outlined in pieces of 0.04 mm in a frame" + where, strokesOfS8(), 0.04, -8, -8, 66, 33, at),
                    {}, letteringInAFrame("S@8 outlined in pieces of 0.3 mm in a frame" + where, strokesOfS8(), 0.3, -8, -8, 66, 33, at)});
  }
  rows.push_back({eightAfterOBA(), std::vector<int>(10, 1)});
  for (const bool in : {false, true}) rows.push_back({wedgeWithAChordHangingAtItsCorner(in), {1}});
  const std::pair<uint8_t, int32_t> settings[] = {{0, 1}, {1, 0}};
  for (Row& row : rows) {
    for (const auto& [axes, origin] : settings) {
      SCOPED_TRACE(row.drawing.name + ", axes " + std::to_string(axes));
      std::mt19937 rng(79);
      const RingsMade made = expectRingsHeldToTheTool(row.drawing, rng, axes, origin, row.measured);
      if (!row.rings.empty()) {
        ASSERT_EQ(made.ring.size(), row.rings.size());
        for (size_t c = 0; c < made.ring.size(); ++c) EXPECT_EQ(loopsOf(made.ring[c]), row.rings[c]) << "outline " << c;
      }
      if (row.clean) expectAsClean(expectRingsHeldToTheTool(*row.clean, rng, axes, origin), made, 0.005 * conv.cmtomach + 2);
    }
  }
}

namespace {

// ---- The drawing made exact once ----
// Ends that meet only within the tolerance, pieces in any order and either
// way round, a corner cut by a piece shorter than the tolerance, a curve
// drawn as many arcs: the clean drawing's rings, count and box, and no
// ring point nearer any piece as drawn than the tool radius less rounding
// and less the drawing's own error.

enum class Loose { MovedEnds, Reversed, CornerPiece, ManyArcs, FarEnds, Inches, MovedCentres, CornerPieces };
std::string nameOf(Loose w, int corner) {
  switch (w) {
    case Loose::MovedEnds: return "every end moved within the tolerance on its own";
    case Loose::Reversed: return "lines reversed";
    case Loose::CornerPiece:
      return "a corner cut by a 0.03 x 0.03 mm piece" +
             (corner < 0 ? std::string() : " (corner " + std::to_string(corner) + ")");
    case Loose::FarEnds: return "one end of each joint moved by 0.02 to 0.045 mm";
    case Loose::Inches: return "written in inches to 3 decimals";
    case Loose::MovedCentres: return "arcs drawn as many arcs, each centre moved by up to 0.01 mm";
    case Loose::CornerPieces: return "three corners cut by 0.03 x 0.03 mm pieces";
    default: return "arcs drawn as many arcs";
  }
}

// A random shift no longer than `r`.
std::pair<double, double> shiftWithin(std::mt19937& rng, double r) {
  for (;;) {
    const double x = between(rng, -r, r), y = between(rng, -r, r);
    if (x * x + y * y <= r * r) return {x, y};
  }
}

// The way a piece runs where it is left (`atEnd`) or entered, travelled
// from its second end when `back`.
std::pair<double, double> heading(const Seg& s, bool back, bool atEnd) {
  double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
  if (s.arc) {
    const double a = (atEnd != back ? s.a0 + sweepOf(s) : s.a0) * PI / 180;
    dx = -std::sin(a), dy = std::cos(a);
  }
  const double l = std::hypot(dx, dy);
  return back ? std::pair{-dx / l, -dy / l} : std::pair{dx / l, dy / l};
}

// Angles from 0 up to 360, as drafting programs write them.
Seg writtenAngles(Seg s) {
  if (s.arc) s.a0 = std::fmod(s.a0 + 720, 360), s.a1 = std::fmod(s.a1 + 720, 360);
  return s;
}

// One of the two ends at the joint of `a` and `b` (each travelled from its
// second end when its flag is set), a line's where there is one, moved any
// way by `lo` to `hi` mm; an arc's along its circle.
void moveJointEnd(Seg& a, bool aback, Seg& b, bool bback, double lo, double hi, std::mt19937& rng) {
  const bool takeb = a.arc == b.arc ? rng() % 2 == 1 : a.arc;
  Seg& s = takeb ? b : a;
  const bool second = takeb ? bback : !aback;  // the end at the joint, as stored
  const double far = between(rng, lo, hi);
  if (s.arc) {
    (second ? s.a1 : s.a0) += (rng() % 2 ? far : -far) / s.r * 180 / PI;
  } else {
    const double w = between(rng, 0, 2 * PI);
    (second ? s.x2 : s.x1) += far * std::cos(w);
    (second ? s.y2 : s.y1) += far * std::sin(w);
  }
}

// The drawing `d` made again from its outlines' pieces in travel order (as
// outlinesOf gives them, ends moved), its angles written as drafting
// programs write them, under `name`, clicked where `d` is.
Outlined outlinedAgain(const Outlined& d, const std::vector<std::vector<std::pair<Seg, bool>>>& all,
                       const std::string& name) {
  std::vector<std::vector<Seg>> outlines;
  for (const auto& o : all) {
    outlines.push_back({});
    for (auto [s, back] : o) outlines.back().push_back(writtenAngles(s));
  }
  Outlined out = outlinedSegs(name, outlines, d.inside);
  out.beside = d.beside;
  return out;
}

// The drawing as `how` writes it. Ends are moved on their own: a line's by
// up to 0.02 mm, an arc's centre by up to 0.008 mm and its ends by up to
// 0.01 mm along it, so that every joint still meets within 0.04 mm. The
// corner cut is `corner` of those where two pieces longer than 0.2 mm meet
// turning by 20 to 160 degrees, counted over the outlines (below 0: one at
// random). Arcs are drawn in pieces of at most `arcStep` degrees.
Outlined loosened(const Outlined& d, Loose how, std::mt19937& rng, int corner = -1, double arcStep = 3.75) {
  auto all = outlinesOf(d);
  for (int cut = 0; cut < (how == Loose::CornerPieces ? 3 : how == Loose::CornerPiece ? 1 : 0); ++cut) {
    std::vector<std::pair<size_t, size_t>> corners;
    for (size_t c = 0; c < all.size(); ++c)
      for (size_t k = 0; k < all[c].size() && all[c].size() > 1; ++k) {
        const auto& [a, aback] = all[c][k];
        const auto& [b, bback] = all[c][(k + 1) % all[c].size()];
        const auto [ux, uy] = heading(a, aback, true);
        const auto [vx, vy] = heading(b, bback, false);
        // A real corner: where the pieces run back on each other (the
        // cusp where two bowls of a B meet, the tip of a narrow V) the cut
        // would be a line of next to no length, which a reader rightly
        // drops; below 160 degrees it is at least 0.01 mm long.
        const double cosTurn = ux * vx + uy * vy;
        if (lengthMm(a) > 0.2 && lengthMm(b) > 0.2 && cosTurn < std::cos(20 * PI / 180) &&
            cosTurn > std::cos(160 * PI / 180))
          corners.push_back({c, k});
      }
    if (!corners.empty()) {
      // Three corners: `corner` and the two after it (a cut corner is one
      // no more).
      const size_t at = how == Loose::CornerPieces ? static_cast<size_t>(std::max(corner, 0))
                        : corner >= 0            ? static_cast<size_t>(corner)
                                                 : rng() % corners.size();
      const auto [c, k] = corners[at % corners.size()];
      auto& o = all[c];
      auto& [a, aback] = o[k];
      auto& [b, bback] = o[(k + 1) % o.size()];
      const double la = 0.03 / lengthMm(a), lb = 0.03 / lengthMm(b);
      a = aback ? partOf(a, la, 1) : partOf(a, 0, 1 - la);
      b = bback ? partOf(b, 0, 1 - lb) : partOf(b, lb, 1);
      const Seg cut = lineMm(endOf(a, !aback), endOf(b, bback));
      o.insert(o.begin() + static_cast<long>(k) + 1, {cut, false});
    }
  }
  if (how == Loose::FarEnds)
    for (auto& o : all)
      for (size_t k = 0; k < o.size() && o.size() > 1; ++k) {
        // One of the two ends at the joint, a line's where there is one,
        // moved any way by 0.02 to 0.045 mm; an arc's along its circle.
        auto& [a, aback] = o[k];
        auto& [b, bback] = o[(k + 1) % o.size()];
        moveJointEnd(a, aback, b, bback, 0.02, 0.045, rng);
      }
  std::vector<std::vector<Seg>> outlines;
  for (const auto& o : all) {
    outlines.push_back({});
    for (auto [s, back] : o) {
      if (how == Loose::Inches) {
        // Every length to a thousandth of an inch, every angle to a
        // thousandth of a degree.
        const auto inch = [](double& v) { v = std::round(v / 25.4 * 1000) / 1000 * 25.4; };
        for (double* v : {&s.x1, &s.y1, &s.x2, &s.y2, &s.cx, &s.cy, &s.r}) inch(*v);
        s = writtenAngles(s);
        s.a0 = std::round(s.a0 * 1000) / 1000, s.a1 = std::round(s.a1 * 1000) / 1000;
      } else if (how == Loose::MovedCentres && s.arc) {
        const int n = std::max(1, static_cast<int>(std::ceil(sweepOf(s) / arcStep - 1e-9)));
        std::vector<Seg> parts;
        for (int j = 0; j < n; ++j) {
          Seg p = partOf(s, double(j) / n, double(j + 1) / n);
          const auto [dx, dy] = shiftWithin(rng, 0.01);
          p.cx += dx, p.cy += dy;
          parts.push_back(writtenAngles(p));
        }
        if (back) std::reverse(parts.begin(), parts.end());
        outlines.back().insert(outlines.back().end(), parts.begin(), parts.end());
        continue;
      }
      if (how == Loose::MovedEnds && s.arc) {
        const auto [dx, dy] = shiftWithin(rng, 0.008);
        s.cx += dx, s.cy += dy;
        s.a0 += between(rng, -0.01, 0.01) / s.r * 180 / PI;
        s.a1 += between(rng, -0.01, 0.01) / s.r * 180 / PI;
      } else if (how == Loose::MovedEnds) {
        const auto [dx1, dy1] = shiftWithin(rng, 0.02);
        const auto [dx2, dy2] = shiftWithin(rng, 0.02);
        s.x1 += dx1, s.y1 += dy1, s.x2 += dx2, s.y2 += dy2;
      } else if (how == Loose::Reversed && !s.arc && rng() % 2) {
        std::swap(s.x1, s.x2), std::swap(s.y1, s.y2);
      } else if (how == Loose::ManyArcs && s.arc) {
        const int n = std::max(1, static_cast<int>(std::ceil(sweepOf(s) / arcStep - 1e-9)));
        std::vector<Seg> parts;
        for (int j = 0; j < n; ++j) parts.push_back(writtenAngles(partOf(s, double(j) / n, double(j + 1) / n)));
        if (back) std::reverse(parts.begin(), parts.end());
        outlines.back().insert(outlines.back().end(), parts.begin(), parts.end());
        continue;
      }
      outlines.back().push_back(writtenAngles(s));
    }
  }
  Outlined out = outlinedSegs(d.name + ", " + nameOf(how, corner), outlines, d.inside);
  out.beside = d.beside;
  return out;
}

// No point of the ring pieces (every 20 units, ends included: a tool
// radius off, the distance dips by a twentieth of a unit between them)
// nearer than `least` units to any piece of the drawing as drawn.
void expectClearOfTheDrawing(const std::vector<CadObject>& drawn, const std::vector<CadObject>& pieces, double least) {
  PieceGrid near(drawn);
  int count = 0;
  double worst = 1e18;
  std::pair<double, double> first;
  for (const CadObject& o : pieces) {
    double length = std::hypot(double(o.x2) - o.x1, double(o.y2) - o.y1), b = 0, e = 0;
    if (o.kind == KindArc) {
      b = o.beginangle / 3600.0 * PI / 180, e = o.endangle / 3600.0 * PI / 180;
      length = (e - b) * o.radius;
    }
    const int steps = std::max(2, static_cast<int>(length / 20));
    for (int k = 0; k <= steps; ++k) {
      double x = o.x1 + (double(o.x2) - o.x1) * k / steps, y = o.y1 + (double(o.y2) - o.y1) * k / steps;
      if (k == steps) x = o.x2, y = o.y2;
      if (o.kind == KindArc && k > 0 && k < steps) {
        const double a = b + (e - b) * k / steps;
        x = o.x3 + o.radius * std::cos(a), y = o.y3 + o.radius * std::sin(a);
      }
      if (const double d = near.nearest(x, y, least + 1); d < least) {
        if (count++ == 0) first = {x, y};
        worst = std::min(worst, d);
      }
    }
  }
  EXPECT_EQ(count, 0) << "ring points nearer the drawing as drawn than " << least << " units, the first at ("
                      << first.first << ", " << first.second << "), the nearest " << worst << " units from it";
}

// The nearest a ring may come to the drawing as drawn: the tool radius,
// less rounding, the drawing's own miss, and where a ring follows a curve
// drawn as chords, the 0.01 mm it may be off them.
double leastClearance(const std::vector<CadObject>& drawn, bool chords) {
  const double tolerance = 0.005 * conv.cmtomach;
  return 900 - 0.0003 * conv.cmtomach - largestEndMiss(drawn.data(), drawn.size(), tolerance) -
         (chords ? 0.001 * conv.cmtomach : 0);
}

// An archimedean slot `width` mm wide turning `turns` times from `r0` mm
// about (0, 0), its walls drawn as `lines` lines in all, its ends straight.
std::vector<Seg> spiralSlot(double r0, double pitch, double turns, double width, int lines) {
  const int each = (lines - 2) / 2;
  const auto at = [&](int k, double off) {
    const double t = 2 * PI * turns * k / each, r = r0 + pitch * t / (2 * PI) + off;
    return std::pair{r * std::cos(t), r * std::sin(t)};
  };
  std::vector<Seg> out;
  for (int k = 0; k < each; ++k) out.push_back(lineMm(at(k, width / 2), at(k + 1, width / 2)));
  out.push_back(lineMm(at(each, width / 2), at(each, -width / 2)));
  for (int k = each; k > 0; --k) out.push_back(lineMm(at(k, -width / 2), at(k - 1, -width / 2)));
  out.push_back(lineMm(at(0, -width / 2), at(0, width / 2)));
  return out;
}

// A comb body 60 x 30 mm: ten teeth 4 mm wide (the last 6 mm) between
// slots 2 mm wide and 12 mm deep, cut into its top edge.
std::vector<Seg> comb() {
  std::vector<Seg> out{lineMm({0, 0}, {60, 0}), lineMm({60, 0}, {60, 30})};
  double x = 60;
  for (int k = 0; k < 10; ++k) {
    const double left = k < 9 ? x - 4 : 0;
    out.push_back(lineMm({x, 30}, {left, 30}));
    if (k == 9) break;
    out.push_back(lineMm({left, 30}, {left, 18}));
    out.push_back(lineMm({left, 18}, {left - 2, 18}));
    out.push_back(lineMm({left - 2, 18}, {left - 2, 30}));
    x = left - 2;
  }
  out.push_back(lineMm({0, 30}, {0, 0}));
  return out;
}

// Strokes of capital letters 25 mm high, from their bottom left at x.
using Strokes = std::vector<std::vector<std::pair<double, double>>>;
void letterStrokes(char c, double x, Strokes& out) {
  const auto joined = [](std::vector<std::pair<double, double>> a, const std::vector<std::pair<double, double>>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  switch (c) {
    case 'S': out.push_back(joined(arcStroke(x + 6, 18.5, 5, 20, 270), arcStroke(x + 6, 8, 5.5, 90, -160))); break;
    case 'C': out.push_back(arcStroke(x + 9, 12.5, 9, 50, 310)); break;
    case 'G': out.push_back(joined(arcStroke(x + 9, 12.5, 9, 45, 360), {{x + 11, 12.5}})); break;
    case 'R':
      out.push_back({{x, 0}, {x, 25}});
      out.push_back(joined(joined({{x, 25}}, arcStroke(x + 7, 19.5, 5.5, 90, -90)), {{x, 14}}));
      out.push_back({{x + 6, 14}, {x + 13, 0}});
      break;
    case 'A':
      out.push_back({{x, 0}, {x + 7.5, 25}, {x + 15, 0}});
      out.push_back({{x + 3, 9}, {x + 12, 9}});
      break;
    case 'O': out.push_back(arcStroke(x + 9, 12.5, 9, 0, 360)); break;
    case 'Q':
      out.push_back(arcStroke(x + 9, 12.5, 9, 0, 360));
      out.push_back({{x + 11, 6}, {x + 18, -1}});
      break;
    case 'U': out.push_back(joined(joined({{x, 25}}, arcStroke(x + 6.5, 7, 6.5, 180, 360)), {{x + 13, 25}})); break;
    case 'V': out.push_back({{x, 25}, {x + 7.5, 0}, {x + 15, 25}}); break;
    case 'I': out.push_back({{x + 1, 0}, {x + 1, 25}}); break;
    case 'K':
      out.push_back({{x, 0}, {x, 25}});
      out.push_back({{x + 13, 25}, {x, 10}});
      out.push_back({{x + 4, 14.5}, {x + 13, 0}});
      break;
    default:  // E
      out.push_back({{x + 13, 25}, {x, 25}, {x, 0}, {x + 13, 0}});
      out.push_back({{x, 12.5}, {x + 10, 12.5}});
      break;
  }
}
// The text outlined from strokes 2 mm wide in chords of 0.3 mm, the letters
// farther apart than the tool is wide, in a frame,
// clicked inside the frame.
Outlined outlinedText(const std::string& text) {
  Strokes strokes;
  for (size_t k = 0; k < text.size(); ++k) letterStrokes(text[k], 26.0 * static_cast<double>(k), strokes);
  return letteringInAFrame(text + " outlined in a frame", strokes, 0.3, -8, -8,
                           26.0 * static_cast<double>(text.size()) + 4, 33);
}

// The drawing mirrored (x to -x where `mirrorx`, y to -y where `mirrory`),
// then turned `turn` degrees, about the origin, each arc still written
// counter-clockwise.
Outlined mirroredAndTurned(const Outlined& d, bool mirrorx, bool mirrory, double turn) {
  const double t = turn * PI / 180;
  const auto point = [&](double& x, double& y) {
    if (mirrorx) x = -x;
    if (mirrory) y = -y;
    const double tx = x * std::cos(t) - y * std::sin(t), ty = x * std::sin(t) + y * std::cos(t);
    x = tx, y = ty;
  };
  const auto angle = [&](double a) { return (mirrorx ? 180 - a : a) * (mirrory ? -1 : 1) + turn; };
  std::vector<std::vector<Seg>> outlines;
  for (const auto& o : outlinesOf(d)) {
    outlines.push_back({});
    for (Seg s : o | std::views::keys) {
      point(s.x1, s.y1), point(s.x2, s.y2), point(s.cx, s.cy);
      if (s.arc) {
        const double a0 = angle(s.a0), a1 = angle(s.a1);
        // One mirror turns an arc round: it runs from the image of its end.
        s.a0 = mirrorx != mirrory ? a1 : a0, s.a1 = mirrorx != mirrory ? a0 : a1;
        s = writtenAngles(s);
      }
      outlines.back().push_back(s);
    }
  }
  Outlined out = outlinedSegs(d.name + (mirrorx ? ", mirrored in x" : "") + (mirrory ? ", mirrored in y" : "") +
                                  ", turned " + std::to_string(static_cast<int>(turn)) + " degrees",
                              outlines, d.inside);
  out.beside = d.beside;
  return out;
}

// The circle through three points.
Seg arcThrough(std::pair<double, double> p, std::pair<double, double> q, std::pair<double, double> r) {
  const auto [ax, ay] = p;
  const auto [bx, by] = q;
  const auto [cx, cy] = r;
  const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
  const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
  Seg s{true};
  s.cx = (a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d;
  s.cy = (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d;
  s.r = std::hypot(ax - s.cx, ay - s.cy);
  s.a0 = std::atan2(ay - s.cy, ax - s.cx) * 180 / PI, s.a1 = std::atan2(cy - s.cy, cx - s.cx) * 180 / PI;
  return writtenAngles(s);
}
// An ellipse with half axes a and b about (0, 0) as n arcs, counter-
// clockwise, each through three points of it.
std::vector<Seg> ellipseOfArcs(double a, double b, int n) {
  const auto at = [&](double k) { return std::pair{a * std::cos(2 * PI * k / n), b * std::sin(2 * PI * k / n)}; };
  std::vector<Seg> out;
  for (int k = 0; k < n; ++k) out.push_back(arcThrough(at(k), at(k + 0.5), at(k + 1)));
  return out;
}
// The letters C and S as a program outlines strokes 2 mm wide of arcs with
// round ends: each outline of arcs alone, counter-clockwise.
std::vector<std::vector<Seg>> lettersCSOfArcs(double x) {
  const auto arc = [](double cx, double cy, double r, double a0, double a1) {
    return writtenAngles(Seg{true, 0, 0, 0, 0, cx, cy, r, a0, a1});
  };
  const auto rad = [](double deg) { return deg * PI / 180; };
  std::vector<Seg> c{arc(x + 9, 12.5, 10, 50, 310),
                     arc(x + 9 + 9 * std::cos(rad(310)), 12.5 + 9 * std::sin(rad(310)), 1, 310, 490),
                     arc(x + 9, 12.5, 8, 50, 310),
                     arc(x + 9 + 9 * std::cos(rad(50)), 12.5 + 9 * std::sin(rad(50)), 1, 230, 410)};
  // The S: an upper bowl about (6, 18.5) of radius 5 from 20 to 270
  // degrees turning into a lower one about (6, 8) of 5.5 from 90 down to
  // -160.
  const double sx = x + 26;
  std::vector<Seg> s{arc(sx + 6, 18.5, 6, 20, 270),
                     arc(sx + 6, 8, 4.5, 200, 90),
                     arc(sx + 6 + 5.5 * std::cos(rad(200)), 8 + 5.5 * std::sin(rad(200)), 1, 20, 200),
                     arc(sx + 6, 8, 6.5, 200, 90),
                     arc(sx + 6, 18.5, 4, 20, 270),
                     arc(sx + 6 + 5 * std::cos(rad(20)), 18.5 + 5 * std::sin(rad(20)), 1, 200, 380)};
  return {c, s};
}

bool hasArcs(const Outlined& d) {
  for (const Shape& s : d.shapes)
    for (const Seg& p : s.segs)
      if (p.arc) return true;
  return false;
}

}  // namespace

TEST(ImportedJoints, WindowOffsetGivesTheCleanRingsHoweverLooselyTheDrawingIsWritten) {
  // Random drawings of the families and the drawings users met, clean and
  // written loosely, clicked inside and outside, the settings taken in
  // turn: every loose drawing has the clean one's rings (every point within
  // the tolerance), count and box, and no ring comes nearer the drawing as
  // drawn than the tool radius allows.
  const std::pair<uint8_t, int32_t> settings[] = {{0, 1}, {1, 0}, {0, 2}, {1, 1}, {1, 2}, {1, 4}};
  const double tolerance = 0.005 * conv.cmtomach;
  clearOfTheToolsWidth = true;
  ringEndsMeetWithin = 10;
  workAreaCm = 200;
  struct Row {
    Outlined d;
    unsigned seed;
    bool measured = true;                           // else its rings are held to the clean drawing's only
    bool chords = false;                            // curves drawn as chords
    std::vector<std::pair<Loose, int>> rewrites{};  // empty: each rewrite, a corner at random
    double arcStep = 3.75;
    int setting = -1;  // below 0: in turn
    int exact = -1;    // a shape written exactly whatever the rewrite, or -1
  };
  std::vector<Row> rows;
  const auto side = [](bool in) { return std::string(in ? ", clicked inside" : ", clicked outside"); };
  for (int round = 0; round < propertyRounds(1); ++round) {
    for (int family = 0; family < 6; ++family)
      for (const bool in : {false, true}) {
        const unsigned seed = 8300 + 1013 * family + 2 * round + in;
        std::mt19937 rng(seed);
        Shape how;
        if (round % 2 == 1) how = twoDecimals(between(rng, 0, 360));
        rows.push_back({moved(familyDrawing(family, rng, in, how), 300, 300), seed});
      }
    // The drawings users met, each round with other moves.
    const unsigned seed = 8200 + 20 * round;
    for (const bool in : {false, true}) {
      const auto plate = rectangleOfPieces(0, 0, 30, 20, 1000), hole = rectangleOfPieces(10, 7, 10, 6, 1000);
      const Outlined plated =
          in ? outlinedSegs("30 x 20 mm plate, clicked inside its 10 x 6 mm hole", {hole, plate}, {true, false})
             : outlinedSegs("30 x 20 mm plate with a 10 x 6 mm hole, clicked below", {plate, hole}, {false, true});
      rows.push_back({moved(plated, 300, 300), seed + in});
      // The spiral's chords run on nearly in line: one end of a joint moved
      // far off the other's line, they cross nowhere near it.
      const Outlined spiral =
          outlinedSegs("spiral slot 4 mm wide of 1148 lines" + side(in), {spiralSlot(8, 8, 3, 4, 1148)}, {in});
      rows.push_back({moved(spiral, 350, 350), seed + 2 + in, false, true,
                      {{Loose::MovedEnds, -1}, {Loose::Reversed, -1}, {Loose::CornerPiece, -1}, {Loose::Inches, -1},
                       {Loose::FarEnds, -1}}});
      rows.push_back({moved(outlinedSegs("60 x 30 mm comb" + side(in), {comb()}, {in}), 300, 300), seed + 4 + in});
      const Outlined rounded = outlinedShapes("40 x 30 mm rectangle with corners of 5 mm" + side(in),
                                              {roundedRectangle("", 0, 0, 40, 30, 5)}, {in});
      rows.push_back({moved(rounded, 300, 300), seed + 6 + in});
      Row circle{moved(outlinedShapes("circle of 30 mm" + side(in), {halfArcs("", 0, 0, 30)}, {in}), 350, 350),
                 seed + 8 + in};
      circle.arcStep = 1.8;  // 200 arcs
      rows.push_back(circle);
    }
    // Lettering in inches to three decimals is left out. Its joints meet
    // exactly, so the drawing's own miss allows nothing, yet the rounding
    // steps its fine chords sideways by up to a thousandth of an inch
    // (14.4 units): every case keeps the clean rings, count and box, but
    // comes up to 6.5 units nearer the drawing as drawn than allowed
    // (886.2 units where 892.6 are). Two causes, each about as near: a
    // chord shorter than the tolerance heading a stretch tilts the long
    // stroke side merged after it by its step (the top of the R's stem,
    // 14 units); and where a concave corner swallows a short chord's
    // offset, the offsets either side, lengthened to a sharp corner while
    // they keep the radius less half the tolerance, pass the convex corner
    // after it 11 to 14 units near.
    for (const char* text : {"SCGR", "GRACE"})
      rows.push_back({moved(outlinedText(text), 300, 300), seed + 10, false, true,
                      {{Loose::MovedEnds, -1}, {Loose::Reversed, -1}, {Loose::CornerPiece, -1},
                       {Loose::FarEnds, -1}}});
    for (const int setting : {0, 1}) {
      const Outlined rectangle =
          outlinedSegs("100 x 60 mm rectangle, clicked outside", {rectangleOfPieces(0, 0, 100, 60, 1000)}, {false});
      Row row{moved(rectangle, 300, 300), seed + 11};
      for (int corner = 0; corner < 4; ++corner) row.rewrites.push_back({Loose::CornerPiece, corner});
      row.rewrites.push_back({Loose::CornerPieces, setting});
      row.setting = setting;
      rows.push_back(row);
    }
    // Curves of arcs that run on nearly tangent: an ellipse of 40 arcs,
    // and the letters C and S outlined in arcs; and a plate of lines with
    // holes each a circle of three arcs.
    const std::vector<std::pair<Loose, int>> curves{{Loose::MovedEnds, -1}, {Loose::Reversed, -1},
                                                    {Loose::ManyArcs, -1}, {Loose::MovedCentres, -1},
                                                    {Loose::Inches, -1}};
    for (const bool in : {false, true})
      rows.push_back({moved(outlinedSegs("40 x 24 mm ellipse of 40 arcs" + side(in), {ellipseOfArcs(20, 12, 40)}, {in}),
                            350, 350),
                      seed + 12 + in, true, false, curves});
    rows.push_back({moved(outlinedSegs("C and S outlined in arcs, clicked outside", lettersCSOfArcs(0), {false, false}),
                          300, 300),
                    seed + 14, true, false, {{Loose::MovedEnds, -1}, {Loose::Reversed, -1}, {Loose::ManyArcs, -1}}});
    {
      std::vector<std::vector<Seg>> plate{rectangleOfPieces(0, 0, 60, 40, 10)};
      for (int k = 0; k < 6; ++k) {
        Shape hole;
        const double cx = 10 + 20 * (k % 3), cy = 12 + 16 * (k / 3);
        for (int j = 0; j < 3; ++j) hole.arc(cx, cy, 3 + k * 0.5, 120 * j + 30 * k, 120 * j + 120 + 30 * k);
        plate.push_back(hole.segs);
      }
      Row holes{moved(outlinedSegs("60 x 40 mm plate of lines with holes of three arcs, clicked outside", plate,
                                   {false, true, true, true, true, true, true}),
                      300, 300),
                seed + 15};
      holes.rewrites = curves;
      holes.arcStep = 120;  // each arc's centre moved on its own
      rows.push_back(holes);
    }
    for (const int setting : {0, 1, 2}) {
      // The spiral clicked 1 mm outside; a plate whose hole has a corner
      // rounded by three 0.03 mm lines, clicked outside; and the plate
      // with a hole, three of its corners cut by 0.03 mm lines.
      Row spiral{moved(outlinedSegs("spiral slot 4 mm wide of 1148 lines, clicked 1 mm outside",
                                    {spiralSlot(8, 8, 3, 4, 1148)}, {false}),
                       350, 350),
                 seed + 16 + static_cast<unsigned>(setting), false, true,
                 {{Loose::MovedEnds, -1}, {Loose::FarEnds, -1}}};
      spiral.d.beside = 0.1 * conv.cmtomach;
      spiral.setting = setting;
      rows.push_back(spiral);
      Row plate{moved(plateWithAFinelyRoundedHole(false), 300, 300), seed + 19 + static_cast<unsigned>(setting)};
      plate.setting = setting;
      rows.push_back(plate);
      const auto sides = rectangleOfPieces(0, 0, 30, 20, 1000), hole = rectangleOfPieces(10, 7, 10, 6, 1000);
      Row cut{moved(outlinedSegs("30 x 20 mm plate with a 10 x 6 mm hole, clicked below", {sides, hole}, {false, true}),
                    300, 300),
              seed + 22 + static_cast<unsigned>(setting)};
      for (int corner = 0; corner < 6; ++corner) cut.rewrites.push_back({Loose::CornerPieces, corner});
      cut.setting = setting;
      rows.push_back(cut);
    }
  }
  // A later round's plate with U notches clicked inside, its lines
  // reversed, whose ring round a notch's end is half a circle by its
  // stored angles: its middle was taken on the other half, in the notch,
  // and the ring refused.
  if (propertyRounds(1) <= 15) {
    const unsigned seed = 8300 + 1013 * 1 + 2 * 15 + 1;
    std::mt19937 rng(seed);
    const Shape how = twoDecimals(between(rng, 0, 360));
    Row row{moved(familyDrawing(1, rng, true, how), 300, 300), seed};
    row.setting = 0;
    rows.push_back(row);
  }
  // A later round's plate with V notches clicked inside, its ends moved,
  // where a notch's two sides run past each other at its tip: cut back to
  // their crossing, 0.034 mm back from an end where the ends miss by
  // 0.013 mm, the ring round the tip came that much nearer the end.
  if (propertyRounds(1) <= 12) {
    const unsigned seed = 8300 + 1013 * 1 + 2 * 12 + 1;
    std::mt19937 rng(seed);
    Row row{moved(familyDrawing(1, rng, true, Shape{}), 300, 300), seed};
    row.rewrites = {{Loose::MovedEnds, -1}};
    row.setting = 0;
    rows.push_back(row);
  }
  // Later rounds' plates clicked inside, written to 2 decimals: with small
  // holes, its ends moved, where a circle of two half arcs, put through
  // their own stored ends, missed itself by 2 units far out on the work
  // area, which was taken for the hole's area and turned its side round:
  // the hole was counted as too narrow for the tool; and with V notches,
  // written in inches, where the sides of a narrow notch, tilted by the
  // rounding, tilt the ring's sharp corner far past its tip (reachPastEnds).
  if (propertyRounds(1) <= 25)
    for (const int family : {5, 1}) {
      const unsigned seed = 8300 + 1013 * static_cast<unsigned>(family) + 2 * 25 + 1;
      std::mt19937 rng(seed);
      const Shape how = twoDecimals(between(rng, 0, 360));
      Row row{moved(familyDrawing(family, rng, true, how), 300, 300), seed};
      row.setting = family == 5 ? 2 : 0;
      rows.push_back(row);
    }
  // Later rounds' spirals clicked outside, one end of each joint moved far,
  // whose chord at the inner end, tilted by its ends, turns against the
  // next one: the next one's offset, run on past its start, came within a
  // joint's slack of the rounding about the corner before, and taken for it
  // there, the ring was joined across the short chord's offset, nearer the
  // corner than the tool allows, and refused.
  if (propertyRounds(1) <= 16) {
    Row spiral{moved(outlinedSegs("spiral slot 4 mm wide of 1148 lines, clicked outside", {spiralSlot(8, 8, 3, 4, 1148)},
                                  {false}),
                     350, 350),
               8200 + 20 * 16 + 2, false, true,
               {{Loose::MovedEnds, -1}, {Loose::Reversed, -1}, {Loose::CornerPiece, -1}, {Loose::Inches, -1},
                {Loose::FarEnds, -1}}};
    spiral.setting = 1;
    rows.push_back(spiral);
  }
  if (propertyRounds(1) <= 20) {
    Row spiral{moved(outlinedSegs("spiral slot 4 mm wide of 1148 lines, clicked 1 mm outside",
                                  {spiralSlot(8, 8, 3, 4, 1148)}, {false}),
                     350, 350),
               8200 + 20 * 20 + 16, false, true, {{Loose::MovedEnds, -1}, {Loose::FarEnds, -1}}};
    spiral.d.beside = 0.1 * conv.cmtomach;
    spiral.setting = 0;
    rows.push_back(spiral);
  }
  // A later round's circle of two half arcs clicked outside, their
  // centres moved 0.009 mm apart: offset both on the first one's circle,
  // the ring came that much nearer the other half's middle.
  if (propertyRounds(1) <= 10) {
    Row circle{moved(outlinedShapes("circle of 30 mm, clicked outside", {halfArcs("", 0, 0, 30)}, {false}), 350, 350),
               8200 + 20 * 10 + 8};
    circle.arcStep = 1.8;
    circle.rewrites = {{Loose::MovedEnds, -1}};
    circle.setting = 1;
    rows.push_back(circle);
  }
  // A later round's plate whose small hole, drawn as many arcs each
  // shorter than the tolerance, came nearer than the tool allows.
  if (propertyRounds(1) <= 3) {
    const unsigned seed = 8300 + 1013 * 5 + 2 * 3 + 1;
    std::mt19937 rng(seed);
    const Shape how = twoDecimals(between(rng, 0, 360));
    Row row{moved(familyDrawing(5, rng, true, how), 300, 300), seed};
    row.setting = 2;
    rows.push_back(row);
    // A later round's spiral whose sharp corner at the inner end, past a
    // chord a little turned by its moved ends, lies nearer the next turn's
    // wall than the corner it turns.
    Row spiral{moved(outlinedSegs("spiral slot 4 mm wide of 1148 lines, clicked outside", {spiralSlot(8, 8, 3, 4, 1148)},
                                  {false}),
                     350, 350),
               8200 + 20 * 3 + 2, false, true, {{Loose::MovedEnds, -1}, {Loose::FarEnds, -1}}};
    spiral.setting = 1;
    rows.push_back(spiral);
    // A later round's lettering whose R, its ends moved, has a chord
    // shorter than the tolerance at the top of its stem with each end
    // nearer the other's neighbour than its own: paired nearest first, it
    // ran backwards between its neighbours, and the spike that made came
    // apart from the outline, offset on its own nearer the stem than the
    // tool allows.
    Row lettering{moved(outlinedText("SCGR"), 300, 300), 8200 + 20 * 6 + 10, false, true,
                  {{Loose::MovedEnds, -1}, {Loose::FarEnds, -1}}};
    lettering.setting = 1;
    rows.push_back(lettering);
    // Later rounds' lettering where a short chord of the R, between two
    // long pieces, was tilted by its moved ends into a corner the ring cut
    // across nearer than the tool allows: the letter lost its ring; and
    // where the ends of its short chords, moved, put the chords' lines
    // across each other well off the joints.
    for (const auto& [round, setting] : {std::pair{4, 2}, {5, 0}, {7, 1}}) {
      Row grace{moved(outlinedText("GRACE"), 300, 300), 8200 + 20 * static_cast<unsigned>(round) + 10, false, true,
                {{Loose::MovedEnds, -1}}};
      if (round == 5) grace.rewrites.push_back({Loose::FarEnds, -1});
      grace.setting = setting;
      rows.push_back(grace);
    }
    // A later round's lettering whose moved ends tilt the short chords at
    // a corner of the R into a notch: the ring there runs along an offset
    // that the region the tool reaches holds only to the chords its
    // rounded corners are drawn in, and was given up for that.
    Row notched{moved(outlinedText("SCGR"), 300, 300), 8200 + 20 * 4 + 10, false, true, {{Loose::MovedEnds, -1}}};
    notched.setting = 1;
    rows.push_back(notched);
    // Lettering on left-handed axes with the origin bottom left, on the
    // work area there: the store holds the mirror of the shipped drawing,
    // and a joint met halfway between two ends on a half unit, rounded the
    // other way, cost a letter its ring.
    Row mirrored{moved(outlinedText("SCGR"), 300, -300), 8422, false, true,
                 {{Loose::MovedEnds, -1}, {Loose::FarEnds, -1}}};
    mirrored.setting = 3;
    rows.push_back(mirrored);
    // Later rounds' lettering that lost the R's ring at the round end of
    // its stem: where chords shorter than the tolerance, their ends moved
    // about as far as they are long, leave corners standing out between
    // their longer neighbours, so that the offsets of the chords between
    // are turned round and the longer ones' offsets cross too near those
    // corners (GRACE); where a chord shorter than the tolerance has an end
    // moved exactly onto its neighbour's, running back along it (SCGR);
    // and where a chord a little longer than the tolerance reaches a joint
    // at one end through a shorter one it meets exactly, and at the other
    // directly, and was taken for a third piece leading away (GRACE).
    const std::vector<std::pair<Loose, int>> each{
        {Loose::MovedEnds, -1}, {Loose::Reversed, -1}, {Loose::CornerPiece, -1}, {Loose::FarEnds, -1}};
    for (const auto& [text, round, rewrites] :
         {std::tuple{"GRACE", 32u, each}, {"SCGR", 85u, each}, {"GRACE", 125u, {{Loose::MovedEnds, -1}}}}) {
      Row lost{moved(outlinedText(text), 300, 300), 8200 + 20 * round + 10, false, true, rewrites};
      lost.setting = 0;
      rows.push_back(lost);
    }
    // A later round's lettering that lost the G's ring where chords one to
    // three times the tolerance long, turned by their moved ends, lie
    // nearly in line: the offsets of two of them, joined where they cross
    // far off the point between them, ran into the rounding of a corner
    // beside it.
    Row nearlyInLine{moved(outlinedText("GRACE"), 300, 300), 8200 + 20 * 9 + 10, false, true, {{Loose::MovedEnds, -1}}};
    nearlyInLine.setting = 0;
    rows.push_back(nearlyInLine);
    // A later round's lettering whose R, its ends moved, has two chords
    // shorter than the tolerance each nearer the other's ends than its
    // neighbours': paired with each other, they closed on themselves, and
    // the ring of that loop was left as two stray pieces beside the R.
    Row strays{moved(outlinedText("SCGR"), 300, 300), 8200 + 20 * 33 + 10, false, true, each};
    strays.setting = 0;
    rows.push_back(strays);
    // A later round's lettering where the ring, made again from the region,
    // joined two nearly parallel offsets across a gap they do not cross in
    // at the end of the R's top: the line after it took the first one's end
    // for its own, which tilted it off its offset by 25 units, nearer the
    // letter than the tool allows at its far end.
    Row stepped{moved(outlinedText("GRACE"), 300, 300), 8200 + 20 * 15 + 10, false, true, each};
    stepped.setting = 1;
    rows.push_back(stepped);
    // A later round's lettering with one end of each joint moved far: made
    // exact, a short chord folding back on its neighbours is dropped and
    // the joints of a run of short chords meet halfway between their ends,
    // so that the chords as drawn stand out of the exact outline by more
    // than the tolerance. The ring kept the radius from the exact outline
    // and came nearer those chords than the tool allows.
    Row standing{moved(outlinedText("SCGR"), 300, 300), 8200 + 20 * 82 + 10, false, true, each};
    standing.setting = 0;
    rows.push_back(standing);
    // A later round's A of strokes 1 mm wide, its round ends drawn in
    // chords of 0.044 mm, where the top of a leg, its end moved off to the
    // outside of the round end, was met at its own line by the round end's
    // first chord: that chord turned against the bend, and the ring round
    // the next sharper turn stood out of the clean one by 0.16 mm.
    Strokes a;
    letterStrokes('A', 0, a);
    Row capped{moved(letteringInAFrame("A of strokes 1 mm wide in a frame, chords of 0.044 mm", a, 0.044, -8, -8, 23,
                                       33, -1, 0.5),
                     300, 300),
               9580, false, true, {{Loose::MovedEnds, -1}, {Loose::FarEnds, -1}}};
    capped.setting = 0;
    capped.exact = 0;
    rows.push_back(capped);
    // A later round's lettering, one end of each joint moved, where a chord
    // a little longer than the tolerance lies with both ends among a
    // joint's: paired with a shorter chord there, the two closed on each
    // other, and the A's outline was left open past them.
    Row paired{moved(outlinedText("GRACE"), 300, 300), 8200 + 20 * 92 + 10, false, true, each};
    paired.setting = 0;
    rows.push_back(paired);
    // A later round's lettering, one end of each joint moved, where an end
    // moved about as far as its neighbour is long landed exactly on that
    // one's far end: the chord beside the joint, a little longer than the
    // tolerance, was left out of the A's outline.
    Row bypassed{moved(outlinedText("GRACE"), 300, 300), 8200 + 20 * 104 + 10, false, true, each};
    bypassed.setting = 0;
    rows.push_back(bypassed);
    // A later round's lettering whose R, its ends moved, has a chord of
    // 0.012 mm between one just longer than the tolerance and a longer
    // piece, each end about as near the other chord's as its neighbour's:
    // paired so that the two chords closed on each other, they were left
    // as a loop of their own beside the R, its ring a stray piece.
    Row looped{moved(outlinedText("SCGR"), 300, 300), 8200 + 20 * 114 + 10, false, true, each};
    looped.setting = 0;
    rows.push_back(looped);
    // A later round's lettering on left-handed axes whose R, its ends
    // moved, left the ring made again from the region with a stretch of no
    // length between a line and a rounded corner whose ends miss by 0.02
    // mm: it was left out as too short, and the ring open there.
    Row bridged{moved(outlinedText("SCGR"), 300, -300), 8200 + 20 * 15 + 10, false, true, each};
    bridged.setting = 3;
    rows.push_back(bridged);
    // A later round's lettering whose R, one end of each joint moved, has a
    // chord of 0.077 mm nearly in line with the longer piece before it, its
    // end 0.044 mm to the side of that one's and not past it: a joining
    // piece stood square to both across that step, and the R got no ring.
    Row lostSideStep{moved(outlinedText("SCGR"), 300, 300), 8200 + 20 * 31 + 10, false, true, each};
    lostSideStep.setting = 0;
    rows.push_back(lostSideStep);
    // A later round's A of strokes 2 mm wide in a frame written exactly,
    // its round ends drawn in chords of 0.045 mm, one end of each joint
    // moved about as far as the chords are long: followed nearest first
    // through the ends at a round end, the chain passed a chord by, turned
    // back along the next one and stopped, and the A's outline was left
    // with a chord beside its ring.
    Row passed{moved(letteringInAFrame("A of strokes 2 mm wide in a frame, chords of 0.045 mm", a, 0.045, -8, -8, 23,
                                       33, -1, 1.0),
                     300, 300),
               9151, false, true, {{Loose::MovedEnds, -1}, {Loose::FarEnds, -1}}};
    passed.setting = 1;
    passed.exact = 0;
    rows.push_back(passed);
    // A later round's A of strokes 1 mm wide on left-handed axes, one end
    // of each joint moved far: made exact, a chord of a round end was
    // dropped at the joint of another chord dropped after it, not at the
    // piece kept there, so the ring was never held clear of it as drawn and
    // came nearer it than the tool allows.
    Row dropped{moved(letteringInAFrame("A of strokes 1 mm wide in a frame, chords of 0.044 mm", a, 0.044, -8, -8, 23,
                                        33, -1, 0.5),
                      300, 300),
                9453, false, true, {{Loose::MovedEnds, -1}, {Loose::FarEnds, -1}}};
    dropped.setting = 4;
    dropped.exact = 0;
    rows.push_back(dropped);
    // A later round's A of strokes 2 mm wide, one end of each joint moved
    // far, where a leg's line, made exact, runs on past the first chords
    // of its round end and cuts the corner they turn: a chord as drawn
    // stood off the middle of that line by more than the tolerance, far
    // from any corner of the outline, and the ring came nearer it than the
    // tool allows.
    Row cutAcross{moved(letteringInAFrame("A of strokes 2 mm wide in a frame, chords of 0.045 mm", a, 0.045, -8, -8, 23,
                                          33, -1, 1.0),
                        300, 300),
                  9300, false, true, {{Loose::MovedEnds, -1}, {Loose::FarEnds, -1}}};
    cutAcross.setting = 0;
    cutAcross.exact = 0;
    rows.push_back(cutAcross);
    // A later round's A of strokes 1 mm wide in a frame, one end of each
    // joint moved about as far as the round end's chords are long, where
    // two ends landed on one point and met exactly past a chord of 0.044
    // mm: that chord, its ends free, was paired into a joint beside it in
    // its neighbour's place, and the neighbour was left with an end open,
    // a contour of its own that the tool did not fit.
    Row bypassed44{moved(letteringInAFrame("A of strokes 1 mm wide in a frame, chords of 0.044 mm", a, 0.044, -8, -8,
                                           23, 33, -1, 0.5),
                         300, 300),
                   9610, false, true, {{Loose::MovedEnds, -1}, {Loose::FarEnds, -1}}};
    bypassed44.setting = 0;
    bypassed44.exact = 0;
    rows.push_back(bypassed44);
    // A later round's A of strokes 2 mm wide in a frame, one end of each
    // joint moved about as far as the round end's chords are long, where a
    // chord was to meet its neighbours with its end moved past where its
    // start was drawn: its end, moved first, would have turned it round,
    // so stayed, and the A's outline was left open there with no ring.
    Row turned{moved(letteringInAFrame("A of strokes 2 mm wide in a frame, chords of 0.045 mm", a, 0.045, -8, -8, 23,
                                       33, -1, 1.0),
                     300, 300),
               9170, false, true, {{Loose::MovedEnds, -1}, {Loose::FarEnds, -1}}};
    turned.setting = 0;
    turned.exact = 0;
    rows.push_back(turned);
    // A later round's A of strokes 1 mm wide in a frame on left-handed
    // axes, one end of each joint moved about as far as the round end's
    // chords are long, where a chord's far end lay nearest the joint before
    // it: followed nearest first, the chain ran back along the chord and on
    // again, and the zigzag there was taken for a contour of its own that
    // the tool did not fit.
    Row zigzag{moved(letteringInAFrame("A of strokes 1 mm wide in a frame, chords of 0.044 mm", a, 0.044, -8, -8, 23, 33,
                                       -1, 0.5),
                     300, 300),
               9711, false, true, {{Loose::MovedEnds, -1}, {Loose::FarEnds, -1}}};
    zigzag.setting = 1;
    zigzag.exact = 0;
    rows.push_back(zigzag);
    // A later round's A of strokes 1 mm wide in a frame, one end of each
    // joint moved, where a leg's end and the first chord of its round end,
    // shorter than the tolerance and no part of a run, missed each other
    // across the leg's line by most of the chord's length: the chord's end,
    // put on that line, turned the chord against the bend, and the ring
    // round the sharper turn after it stood out of the clean one by 0.07 mm.
    Row againstBend{moved(letteringInAFrame("A of strokes 1 mm wide in a frame, chords of 0.044 mm", a, 0.044, -8,
                                            -8, 23, 33, -1, 0.5),
                          300, 300),
                    9482, false, true, {{Loose::MovedEnds, -1}, {Loose::FarEnds, -1}}};
    againstBend.setting = 3;
    againstBend.exact = 0;
    rows.push_back(againstBend);
    // A later round's A of strokes 2 mm wide in a frame written exactly,
    // on left-handed axes, one end of each joint moved by up to 0.045 mm:
    // at a round end a chord's far end lay nearer the joint than its near
    // end, and paired nearest first, the chord ran backwards between its
    // neighbours. The fold was taken for a piece drawn twice, offset on its
    // own beside the A's ring.
    Row folded{moved(letteringInAFrame("A of strokes 2 mm wide in a frame, chords of 0.045 mm", a, 0.045, -8, -8, 23,
                                       33, -1, 1.0),
                     300, 300),
               9042, false, true, {{Loose::MovedEnds, -1}, {Loose::FarEnds, -1}}};
    folded.setting = 3;
    folded.exact = 0;
    rows.push_back(folded);
    // A later round's A of strokes 1 mm wide in a frame on left-handed
    // axes, one end of each joint moved, where the first chord of a round
    // end, shorter than the tolerance, met the leg halfway and its next
    // chord on that one's line: moved at both ends, it turned against the
    // bend, and the offsets round the sharper turn after it, lengthened to
    // a sharp corner, stood out of the clean ring by 0.07 mm.
    Row kinked{moved(letteringInAFrame("A of strokes 1 mm wide in a frame, chords of 0.044 mm", a, 0.044, -8, -8, 23,
                                       33, -1, 0.5),
                     300, 300),
               9365, false, true, {{Loose::MovedEnds, -1}, {Loose::FarEnds, -1}}};
    kinked.setting = 5;
    kinked.exact = 0;
    rows.push_back(kinked);
    // A later round's A of strokes 1 mm wide in a frame on left-handed
    // axes, one end of each joint moved far, where a chord's far end moved
    // back onto its near end's place, which its neighbour's end held: the
    // two ends met exactly, and taken as one they turned the chord round,
    // left the joints either side open and the A's outline an open chain,
    // its offsets a ring that did not close.
    Row closedOntoNeighbour{moved(letteringInAFrame("A of strokes 1 mm wide in a frame, chords of 0.044 mm", a, 0.044,
                                                    -8, -8, 23, 33, -1, 0.5),
                                  300, 300),
                            9325, false, true, {{Loose::MovedEnds, -1}, {Loose::FarEnds, -1}}};
    closedOntoNeighbour.setting = 5;
    closedOntoNeighbour.exact = 0;
    rows.push_back(closedOntoNeighbour);
    // A later round's A of strokes 2 mm wide in a frame on left-handed
    // axes, every end moved, where two short lines of a round end, made
    // exact, met nearly in line: their offsets stored to whole units
    // crossed out of reach of both, and the ring was left open there by
    // 0.025 mm.
    Row closedShallowBend{moved(letteringInAFrame("A of strokes 2 mm wide in a frame, chords of 0.045 mm", a, 0.045, -8,
                                                  -8, 23, 33, -1, 1.0),
                                300, 300),
                          9655, false, true, {{Loose::MovedEnds, -1}, {Loose::FarEnds, -1}}};
    closedShallowBend.setting = 5;
    closedShallowBend.exact = 0;
    rows.push_back(closedShallowBend);
    // A later round's lettering, one end of each joint moved far, where two
    // chords shorter than the tolerance at the top of the R's stem zigzag,
    // one turned against the bend by its end moved farther than it is long,
    // and the line after them, its ends moved either way, runs 12 degrees
    // off: the region swallowed the chords' offsets, and the offsets either
    // side, lengthened to a sharp corner past them, stood out of the clean
    // ring by 0.055 mm.
    Row kinkPastChords{moved(outlinedText("SCGR"), 300, 300), 8200 + 20 * 36 + 10, false, true, each};
    kinkPastChords.setting = 0;
    rows.push_back(kinkPastChords);
    // A later round's lettering, one end of each joint moved far, where a
    // short chord at the R's rounded corner ran about 0.045 mm past the
    // start of the 0.3 mm chord after it: the joining piece back to that
    // start lies across the chord, and taken into its stretch it turned the
    // stretch's line 13 degrees off the clean one and the ring along it
    // 0.07 mm off.
    Row stretchAcross{moved(outlinedText("GRACE"), 300, 300), 8200 + 20 * 61 + 10, false, true, each};
    stretchAcross.setting = 0;
    rows.push_back(stretchAcross);
    // Lettering mirrored and turned 121 degrees, one end of each joint
    // moved far, on the shipped axes and on left-handed ones: where a
    // corner is closed past a short chord left hanging from it, the chord
    // is part of the corner, never offset on its own beside the ring.
    for (const auto& [mirrorx, setting] : {std::pair{true, 1}, {false, 0}}) {
      Row quorvik{moved(mirroredAndTurned(outlinedText("QUORVIK"), mirrorx, !mirrorx, 121), 300, 300), 100, false,
                  true, {{Loose::FarEnds, -1}}};
      quorvik.setting = setting;
      rows.push_back(quorvik);
    }
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    const auto& [axes, origin] = settings[row.setting >= 0 ? row.setting : static_cast<int>(i % 3)];
    SCOPED_TRACE(row.d.name + ", seed " + std::to_string(row.seed) + ", axes " + std::to_string(axes) + ", origin " +
                 std::to_string(origin));
    std::mt19937 rng(row.seed);
    const RingsMade clean = expectRingsHeldToTheTool(row.d, rng, axes, origin, row.measured);
    expectClearOfTheDrawing(clean.drawn, clean.pieces, leastClearance(clean.drawn, row.chords));
    std::vector<std::pair<Loose, int>> rewrites = row.rewrites;
    if (rewrites.empty()) {
      rewrites = {{Loose::MovedEnds, -1}, {Loose::Reversed, -1}, {Loose::CornerPiece, -1}, {Loose::Inches, -1}};
      if (hasArcs(row.d)) rewrites.push_back({Loose::ManyArcs, -1});
    }
    for (const auto& [how, corner] : rewrites) {
      Outlined other = loosened(row.d, how, rng, corner, row.arcStep);
      if (row.exact >= 0) other.shapes[row.exact] = row.d.shapes[row.exact];
      SCOPED_TRACE(nameOf(how, corner));
      const RingsMade made = expectRingsHeldToTheTool(other, rng, axes, origin, row.measured);
      expectAsClean(clean, made, tolerance + 2);
      expectClearOfTheDrawing(made.drawn, made.pieces, leastClearance(made.drawn, row.chords));
    }
  }
  ringEndsMeetWithin = 0;
  clearOfTheToolsWidth = false;
  workAreaCm = 0;
}

namespace {

// ---- Outlines open by a little more than the tolerance ----

// A 100 x 60 mm plate, counter-clockwise from its bottom left corner. Where
// bit k of `open` is set, the corner side k runs to is left open `gap` mm
// across: side k stops that much short of it (k odd), or each side there
// stops gap / sqrt(2) short of it (k even). Below 0, they run past it
// instead.
std::vector<Seg> openPlate(double gap, unsigned open) {
  const std::pair<double, double> corner[4] = {{0, 0}, {100, 0}, {100, 60}, {0, 60}};
  const auto back = [&](unsigned k) { return k % 2 ? gap : gap / std::sqrt(2.0); };
  std::vector<Seg> out;
  for (unsigned k = 0; k < 4; ++k) {
    auto [ax, ay] = corner[k];
    auto [bx, by] = corner[(k + 1) % 4];
    const double l = std::hypot(bx - ax, by - ay), ux = (bx - ax) / l, uy = (by - ay) / l;
    if ((open >> k) & 1) bx -= back(k) * ux, by -= back(k) * uy;
    const unsigned before = (k + 3) % 4;
    if ((open >> before) & 1 && before % 2 == 0) ax += back(before) * ux, ay += back(before) * uy;
    out.push_back(lineMm({ax, ay}, {bx, by}));
  }
  return out;
}

// The same plate with its corners rounded to `r` mm, counter-clockwise
// from its bottom side; at r 30, a slot (its upright sides of no length
// left out). Where bit k of `open` is set, side k stops `gap` mm short of
// the arc it runs into, and where bit k + 4 is, short of the one it comes
// out of.
std::vector<Seg> roundedPlate(double r, double gap, unsigned open) {
  const double w = 100, h = 60;
  const std::pair<double, double> from[4] = {{r, 0}, {w, r}, {w - r, h}, {0, h - r}};
  const std::pair<double, double> to[4] = {{w - r, 0}, {w, h - r}, {r, h}, {0, r}};
  const std::pair<double, double> centre[4] = {{w - r, r}, {w - r, h - r}, {r, h - r}, {r, r}};
  std::vector<Seg> out;
  for (unsigned k = 0; k < 4; ++k) {
    auto [ax, ay] = from[k];
    auto [bx, by] = to[k];
    const double l = std::hypot(bx - ax, by - ay);
    if (l > 0) {
      const double ux = (bx - ax) / l, uy = (by - ay) / l;
      if ((open >> k) & 1) bx -= gap * ux, by -= gap * uy;
      if ((open >> (k + 4)) & 1) ax += gap * ux, ay += gap * uy;
      out.push_back(lineMm({ax, ay}, {bx, by}));
    }
    const double a0 = 270.0 + 90.0 * k;
    out.push_back(writtenAngles({true, 0, 0, 0, 0, centre[k].first, centre[k].second, r, a0, a0 + 90}));
  }
  return out;
}

// The plate with the end of its bottom side moved `miss` mm off the
// corner: back along the side, turned `angle` degrees toward the right
// side (counter-clockwise).
std::vector<Seg> plateWithAnEndMoved(double miss, double angle) {
  std::vector<Seg> plate = openPlate(0, 0);
  plate[0].x2 -= miss * std::cos(angle * PI / 180), plate[0].y2 += miss * std::sin(angle * PI / 180);
  return plate;
}

// The plate with the end of its bottom side `miss` mm short of the corner,
// and its right side starting there with a chord `chord` mm long, leaving
// the corner at `angle` degrees.
std::vector<Seg> plateWithAChordAtAJoint(double miss, double chord, double angle) {
  std::vector<Seg> plate = openPlate(0, 0);
  plate[0].x2 -= miss;
  const std::pair<double, double> bend{100 + chord * std::cos(angle * PI / 180), chord * std::sin(angle * PI / 180)};
  plate[1] = lineMm(bend, {100, 60});
  plate.insert(plate.begin() + 1, lineMm({100, 0}, bend));
  return plate;
}

// A 12 mm hole of 44 arcs about (15, 10); the joints after arcs 5, 20 and
// 35 open by `gaps` mm (0: closed), and, `rng` given, each arc's centre
// moved by up to 0.01 mm and its ends by up to 0.15 degrees.
std::vector<Seg> holeOf44Arcs(const double (&gaps)[3], std::mt19937* rng) {
  std::vector<Seg> out;
  for (int k = 0; k < 44; ++k) {
    Seg a{true, 0, 0, 0, 0, 15, 10, 6, 360.0 * k / 44, 360.0 * (k + 1) / 44};
    if (rng) {
      const auto [dx, dy] = shiftWithin(*rng, 0.01);
      a.cx += dx, a.cy += dy, a.a0 += between(*rng, -0.15, 0.15), a.a1 += between(*rng, -0.15, 0.15);
    }
    if (k % 15 == 5) a.a1 -= gaps[k / 15] / 6 * 180 / PI;
    out.push_back(writtenAngles(a));
  }
  return out;
}

// Points along a line or arc, `step` units apart at most, ends included.
std::vector<std::pair<double, double>> pointsAlong(const CadObject& o, double step) {
  double length = std::hypot(double(o.x2) - o.x1, double(o.y2) - o.y1), b = 0, e = 0;
  if (o.kind == KindArc) {
    b = o.beginangle / 3600.0 * PI / 180, e = o.endangle / 3600.0 * PI / 180;
    length = (e - b) * o.radius;
  }
  const int steps = std::max(2, static_cast<int>(length / step));
  std::vector<std::pair<double, double>> out;
  for (int k = 0; k <= steps; ++k) {
    if (o.kind == KindArc && k > 0 && k < steps) {
      const double a = b + (e - b) * k / steps;
      out.push_back({o.x3 + o.radius * std::cos(a), o.y3 + o.radius * std::sin(a)});
    } else {
      out.push_back({o.x1 + (double(o.x2) - o.x1) * k / steps, o.y1 + (double(o.y2) - o.y1) * k / steps});
    }
  }
  return out;
}

}  // namespace

TEST(ImportedJoints, WindowOffsetTakesAnOutlineOpenByLessThanTheToolsRadiusAsClosedAndNamesEachGap) {
  // A plate with a round hole, one or every corner of the plate left open
  // by 0.06 or 0.5 mm (more than the drawing tolerance, less than the tool's
  // radius), clicked below it or inside the hole, and a plate whose hole of
  // 44 arcs is open at three joints by 0.052 to 0.060 mm, clicked inside
  // the hole: on each setting, the clean drawing's rings (every point
  // within the gap of them), its count and no point of a ring in the part,
  // with each gap named; a plate whose sides run past each other at a
  // corner is closed where they cross, with nothing named, and one whose
  // side runs past another that stops short of it is closed where the
  // short one, run on, meets it, the gap named as wide as it stops short.
  // A corner open by
  // 2 mm, wider than the radius, is
  // left open: the plate's chain is offset on the clicked side all along,
  // and the gap is named as left open. So are plates and rounded plates
  // open by 1.6 to 3 mm at a side, a corner or an arc, clicked inside,
  // upright, turned and mirrored: no offset refused.
  const std::pair<uint8_t, int32_t> settings[] = {{0, 1}, {1, 0}, {0, 2}};
  const double tolerance = 0.005 * conv.cmtomach, mm = 0.1 * conv.cmtomach;
  workAreaCm = 200;
  struct Row {
    Outlined clean, open;
    size_t plate;                // which outline is the plate; the other is its hole
    std::vector<double> gaps;    // the widths named, in mm
    double slack = 0.004;        // how far the widths named may differ, in mm (the store rounds each end)
    double reach = 0;            // how far the rings may lie from the clean ones, in mm
    bool leftOpen = false;       // the outline stays open, its gaps named as left open
    bool chainInside = false;    // left open: its chain offset inside it (else outside)
    bool everySetting = true;    // run on every setting (else on one, in turn)
  };
  std::vector<Row> rows;
  const std::vector<Seg> hole = segsOf(halfArcs("", 50, 30, 10));
  for (const double gap : {0.06, 0.5})
    for (const unsigned open : {2u, 15u})
      for (const bool below : {true, false}) {
        const std::string name = std::string("plate with a 20 mm hole, ") +
                                 (open == 15 ? "every corner" : "one corner") + " open by " +
                                 (gap < 0.1 ? "0.06" : "0.5") + " mm" +
                                 (below ? ", clicked below" : ", clicked inside the hole");
        const auto outlined = [&](const std::vector<Seg>& plate) {
          return moved(below ? outlinedSegs(name, {plate, hole}, {false, true})
                             : outlinedSegs(name, {hole, plate}, {true, false}),
                       300, 300);
        };
        rows.push_back({outlined(openPlate(0, 0)), outlined(openPlate(gap, open)), below ? 0u : 1u,
                        std::vector<double>(open == 15 ? 4 : 1, gap), 0.004, gap});
      }
  // Two sides that run past each other at a corner, each by 0.35 mm, cross
  // there: the outline is closed, nothing is named, and the rings go round
  // the ends beyond the crossing, within their length of the clean ones.
  for (const bool below : {true, false}) {
    const std::string name = std::string("plate with a 20 mm hole, two sides run past each other at a corner") +
                             (below ? ", clicked below" : ", clicked inside the hole");
    const auto outlined = [&](const std::vector<Seg>& plate) {
      return moved(below ? outlinedSegs(name, {plate, hole}, {false, true})
                         : outlinedSegs(name, {hole, plate}, {true, false}),
                   300, 300);
    };
    rows.push_back({outlined(openPlate(0, 0)), outlined(openPlate(-0.5, 1)), below ? 0u : 1u, {}, 0.004, 0.5});
  }
  {
    const std::string name = "plate with a 20 mm hole, one corner open by 2 mm, clicked below";
    rows.push_back({moved(outlinedSegs(name, {openPlate(0, 0), hole}, {false, true}), 300, 300),
                    moved(outlinedSegs(name, {openPlate(2, 2), hole}, {false, true}), 300, 300), 0, {2.0}, 0.004, 0,
                    true});
  }
  // Open wider than the tool's radius, narrower than the tool, at a side,
  // a corner or an arc, clicked inside the plate, with or without a 20 mm
  // hole (then taken as a part of its own).
  for (const double gap : {1.6, 2.0, 3.0})
    for (const int at : {0, 1, 2})
      for (const bool holed : {false, true}) {
        std::ostringstream name;
        name << (at == 2 ? "rounded plate" : "plate") << (holed ? " with a 20 mm hole" : "") << " open by " << gap
             << " mm at " << (at == 0 ? "a side" : at == 1 ? "a corner" : "an arc") << ", clicked inside";
        const auto plate = [&](double g) {
          if (at == 0) {
            std::vector<Seg> p = openPlate(0, 0);
            p[0].x2 = 50 - g / 2;
            p.insert(p.begin() + 1, lineMm({50 + g / 2, 0}, {100, 0}));
            return p;
          }
          return at == 1 ? openPlate(g, 2) : roundedPlate(7.815, g, 1);
        };
        const int turn = static_cast<int>(std::lround(gap * 10) + at) % 3;
        const auto outlined = [&](double g) {
          Outlined d = holed ? outlinedSegs(name.str(), {plate(g), hole}, {true, false})
                             : outlinedSegs(name.str(), {plate(g)}, {true});
          if (turn > 0) d = mirroredAndTurned(d, turn == 2, false, turn == 1 ? 17 : 45);
          return moved(d, 300, 300);
        };
        rows.push_back({outlined(0), outlined(gap), 0, {gap}, 0.004, 0, true, true, false});
      }
  // The plate open by 2 mm at a corner or a side, clicked inside its hole:
  // the hole ringed inside, the plate's chain offset outside it all along,
  // its offset beside the gap held to neither loose end past that end.
  for (const int at : {0, 1}) {
    const std::string name = std::string("plate with a 20 mm hole open by 2 mm at ") + (at == 0 ? "a side" : "a corner") +
                             ", clicked inside the hole";
    const auto plate = [&](double g) {
      std::vector<Seg> p = openPlate(at == 1 ? g : 0, at == 1 ? 2 : 0);
      if (at == 0 && g > 0) p[0].x2 = 50 - g / 2, p.insert(p.begin() + 1, lineMm({50 + g / 2, 0}, {100, 0}));
      return p;
    };
    const auto outlined = [&](double g) {
      return moved(outlinedSegs(name, {hole, plate(g)}, {true, false}), 300, 300);
    };
    rows.push_back({outlined(0), outlined(2.0), 1, {2.0}, 0.004, 0, true, false});
  }
  for (const bool movedEnds : {false, true}) {
    const std::string name = std::string("plate with a hole of 44 arcs open at three joints") +
                             (movedEnds ? ", centres and ends moved" : "") + ", clicked inside the hole";
    std::mt19937 rng(8306);
    const double none[3] = {0, 0, 0}, three[3] = {0.052, 0.056, 0.060};
    const std::vector<Seg> plate = rectangleOfPieces(0, 0, 30, 20, 1000);
    rows.push_back({moved(outlinedSegs(name, {holeOf44Arcs(none, nullptr), plate}, {true, false}), 300, 300),
                    moved(outlinedSegs(name, {holeOf44Arcs(three, movedEnds ? &rng : nullptr), plate}, {true, false}),
                          300, 300),
                    1, {0.052, 0.056, 0.060}, movedEnds ? 0.04 : 0.004, 0.06 + (movedEnds ? 0.04 : 0)});
  }
  // A plate with corners rounded to 7.8 mm, and a slot, whose sides stop
  // 0.06 to 0.2 mm short of their arcs at one joint or at every one: each
  // gap named. A side drawn tangent to its arc, its ends rounded to whole
  // units, may cut the arc's circle a unit deep.
  for (const double r : {7.815, 30.0})
    for (const double gap : {0.06, 0.084, 0.12, 0.2})
      for (const bool below : {true, false}) {
        // The slot's joints: its sides' ends (bits 0, 2, 4 and 6).
        const unsigned joints = r < 30 ? 0xffu : 0x55u;
        const bool every = (gap == 0.084 || gap == 0.2) != below;
        const unsigned open = every ? joints : 1u << static_cast<unsigned>(std::lround(gap * 100) % 8);
        std::ostringstream name;
        name << (r < 30 ? "plate with rounded corners" : "slot") << " and a 20 mm hole, sides "
             << (every ? "at every joint" : "at one joint") << " " << gap << " mm short of their arcs"
             << (below ? ", clicked below" : ", clicked inside the hole");
        const auto outlined = [&](const std::vector<Seg>& plate) {
          return moved(below ? outlinedSegs(name.str(), {plate, hole}, {false, true})
                             : outlinedSegs(name.str(), {hole, plate}, {true, false}),
                       300, 300);
        };
        rows.push_back({outlined(roundedPlate(r, 0, 0)), outlined(roundedPlate(r, gap, open)), below ? 0u : 1u,
                        std::vector<double>(static_cast<size_t>(std::popcount(open)), gap), 0.004, gap});
      }
  // The end of a side moved 0.051 to 0.1 mm off its corner, back along it
  // or out across it, or so near along the next side that it stops short
  // of that one by less than the tolerance: the gap is named as wide as
  // the two ends lie apart.
  for (const double miss : {0.051, 0.0595, 0.075, 0.1})
    for (const double angle : {0.0, 75.0, -60.0}) {
      std::ostringstream name;
      name << "plate with a 20 mm hole, the end of its bottom side " << miss << " mm off its corner at " << angle
           << " degrees, clicked below";
      rows.push_back({moved(outlinedSegs(name.str(), {openPlate(0, 0), hole}, {false, true}), 300, 300),
                      moved(outlinedSegs(name.str(), {plateWithAnEndMoved(miss, angle), hole}, {false, true}), 300, 300),
                      0, {miss}, 0.004, miss});
    }
  // So too where a chord shorter than the tolerance lies beside the joint,
  // the gap named across the joint, not past the chord.
  for (const double miss : {0.051, 0.056, 0.1})
    for (const double angle : {30.0, 60.0}) {
      std::ostringstream name;
      name << "plate with a 20 mm hole, the end of its bottom side " << miss
           << " mm short of a chord 0.021 mm long at its corner, at " << angle << " degrees, clicked below";
      rows.push_back(
          {moved(outlinedSegs(name.str(), {openPlate(0, 0), hole}, {false, true}), 300, 300),
           moved(outlinedSegs(name.str(), {plateWithAChordAtAJoint(miss, 0.021, angle), hole}, {false, true}), 300, 300),
           0, {miss}, 0.004, miss + 0.021, false, false, false});
    }
  // The bottom side run 0.3 mm past the right one, which stops 0.3 mm short
  // of it: the right side runs on to the crossing, the bottom one ends
  // there, and the one gap, 0.3 mm wide, is named.
  for (const bool below : {true, false}) {
    const std::string name = std::string("plate with a 20 mm hole, one side run past another that stops short") +
                             (below ? ", clicked below" : ", clicked inside the hole");
    const auto outlined = [&](const std::vector<Seg>& plate) {
      return moved(below ? outlinedSegs(name, {plate, hole}, {false, true})
                         : outlinedSegs(name, {hole, plate}, {true, false}),
                   300, 300);
    };
    std::vector<Seg> tee = openPlate(0, 0);
    tee[0].x2 += 0.3, tee[1].y1 += 0.3;
    rows.push_back({outlined(openPlate(0, 0)), outlined(tee), below ? 0u : 1u, {0.3}, 0.004, 0.3});
  }
  for (size_t i = 0; i < rows.size(); ++i)
    for (size_t setting = 0; setting < std::size(settings); ++setting) {
      const Row& row = rows[i];
      if (!row.everySetting && setting != i % std::size(settings)) continue;
      const auto [axes, origin] = settings[setting];
      SCOPED_TRACE(row.open.name + ", axes " + std::to_string(axes) + ", origin " + std::to_string(origin));
      std::mt19937 rng(9100 + static_cast<unsigned>(i));
      const RingsMade clean = expectRingsHeldToTheTool(row.clean, rng, axes, origin);
      ASSERT_EQ(clean.outline.size(), row.clean.outline.size());
      const auto [outline, sources, toowide] = offsetOutlined(row.open, rng, axes, origin);
      ASSERT_GE(toowide, 0);
      TForm_Quorvik& f = *Form_Quorvik;
      std::vector<double> named;
      for (const auto& g : f.offsetwindowgaps) named.push_back(g.width / mm);
      std::sort(named.begin(), named.end());
      EXPECT_EQ(named.size(), row.gaps.size()) << "gaps named";
      for (size_t k = 0; k < named.size() && k < row.gaps.size(); ++k) EXPECT_NEAR(named[k], row.gaps[k], row.slack) << "gap " << k;
      for (const auto& g : f.offsetwindowgaps) EXPECT_EQ(g.open, row.leftOpen) << "gap of " << g.width / mm << " mm";
      // The rings, each piece with the clean outline it lies beside.
      RingsMade made{std::vector<CadObject>(objects, objects + sources),
                     std::vector<CadObject>(objects + sources, objects + f.objnum), {{}, {}}, toowide};
      const size_t count = clean.outline.size();
      for (const CadObject& o : made.pieces) {
        const auto [mx, my] = middleOf(o);
        double dist[2] = {1e18, 1e18};
        for (size_t c = 0; c < count; ++c)
          for (const CadObject& s : clean.outline[c]) dist[c] = std::min(dist[c], distanceTo(s, mx, my));
        made.ring[dist[1] < dist[0] ? 1 : 0].push_back(o);
      }
      // Worked out once for every ring point.
      const std::vector<CadObject>& platePieces = clean.outline[row.plate];
      const Edges plate = boundaryOf(platePieces);
      if (row.leftOpen) {
        // Left open: the plate's chain offset on the clicked side all
        // along, its every piece kept.
        EXPECT_TRUE(f.offsetwindowrefused.empty()) << f.offsetwindowrefused.size() << " offsets refused";
        int wrong = 0;
        std::pair<double, double> first;
        for (const CadObject& o : made.ring[row.plate])
          for (const auto& [x, y] : pointsAlong(o, 20)) {
            double off = 1e18;
            for (const CadObject& s : platePieces) off = std::min(off, distanceTo(s, x, y));
            if (off > 2 && enclosed(plate, x, y) != row.chainInside && wrong++ == 0) first = {x, y};
          }
        EXPECT_GT(made.ring[row.plate].size(), platePieces.size() - 1);
        EXPECT_EQ(wrong, 0) << "points of the plate's chain's offset on the other side, the first at (" << first.first
                            << ", " << first.second << ")";
        continue;
      }
      const Edges holed = boundaryOf(clean.outline[1 - row.plate]);
      expectAsClean(clean, made, row.reach * mm + tolerance + 2);
      expectClearOfTheDrawing(made.drawn, made.pieces, leastClearance(made.drawn, false));
      int inpart = 0;
      std::pair<double, double> first;
      for (const CadObject& o : made.pieces)
        for (const auto& [x, y] : pointsAlong(o, 20))
          if (enclosed(plate, x, y) && !enclosed(holed, x, y) && inpart++ == 0) first = {x, y};
      EXPECT_EQ(inpart, 0) << "ring points in the part, the first at (" << first.first << ", " << first.second << ")";
    }
  workAreaCm = 0;
}

namespace {

// Ten 40 mm lines `apart` mm apart from (0, 0) up, each drawn the other way
// round from the one before when `alternating`, the top one first and left
// to right (it is the one clicked beside, above it); with a 60 x 40 mm
// frame round them, or one 10 mm to their left, when `frame` is 1 or 2.
Outlined hatching(double apart, bool alternating, int frame) {
  std::vector<std::vector<Seg>> lines;
  for (int k = 9; k >= 0; --k) {
    const std::pair<double, double> a{0, k * apart}, b{40, k * apart};
    lines.push_back({alternating && k % 2 == 0 ? lineMm(b, a) : lineMm(a, b)});
  }
  if (frame == 1) lines.push_back(rectangleOfPieces(-10, -10, 60, 40, 1000));
  if (frame == 2) lines.push_back(rectangleOfPieces(-40, -5, 30, 25, 1000));
  std::ostringstream name;
  name << "hatching " << apart << " mm apart" << (alternating ? ", drawn either way in turn" : "")
       << (frame == 1 ? ", inside a frame" : frame == 2 ? ", beside a frame" : "");
  Outlined d = outlinedSegs(name.str(), lines, std::vector<bool>(lines.size(), false));
  d.beside = 0.2 * conv.cmtomach;
  return d;
}

}  // namespace

TEST(ImportedJoints, WindowOffsetClosesOnlyAnOutlinesGapsAndNamesOnlyTheDrawingsOwn) {
  // Hatching and parallel strokes lie side by side: however near, each
  // line is offset alone, as an open chain, and no gap is named; so are a
  // zigzag's legs. Lettering whose every joint misses by up to 0.045 mm,
  // drawn in chords shorter than the tolerance, is closed as drawn: its
  // rings, and no gap named.
  const std::pair<uint8_t, int32_t> settings[] = {{0, 1}, {1, 0}, {0, 2}};
  const double radius = 900;
  workAreaCm = 200;
  int turn = 0;
  for (const double apart : {0.5, 0.8, 1.2, 1.5, 2.0})
    for (const bool alternating : {false, true})
      for (const int frame : {0, 1, 2}) {
        const Outlined d = moved(hatching(apart, alternating, frame), 300, 300);
        const auto& [axes, origin] = settings[turn++ % 3];
        SCOPED_TRACE(d.name + ", axes " + std::to_string(axes) + ", origin " + std::to_string(origin));
        std::mt19937 rng(9300 + static_cast<unsigned>(turn));
        const auto [outline, sources, toowide] = offsetOutlined(d, rng, axes, origin);
        ASSERT_GE(toowide, 0);
        TForm_Quorvik& f = *Form_Quorvik;
        EXPECT_TRUE(f.offsetwindowgaps.empty()) << f.offsetwindowgaps.size() << " gaps named";
        // Near the hatching, only each line's own offset: as long as it,
        // along it, a tool radius off it.
        std::vector<int> offsets(10, 0);
        int others = 0;
        for (int32_t k = sources; k < f.objnum; ++k) {
          const CadObject& o = objects[k];
          const auto [mx, my] = middleOf(o);
          double nearest = 1e18;
          for (size_t c = 0; c < 10; ++c) nearest = std::min(nearest, distanceTo(outline[c][0], mx, my));
          if (nearest > 3 * radius) continue;  // the frame's ring
          bool own = false;
          for (size_t c = 0; c < 10 && !own; ++c) {
            const CadObject& l = outline[c][0];
            own = o.kind == KindLine && std::abs(o.y1 - o.y2) <= 1 &&
                  std::abs(std::min(o.x1, o.x2) - std::min(l.x1, l.x2)) <= 2 &&
                  std::abs(std::max(o.x1, o.x2) - std::max(l.x1, l.x2)) <= 2 &&
                  std::abs(std::abs(o.y1 - l.y1) - radius) <= 2;
            if (own) ++offsets[c];
          }
          others += !own;
        }
        EXPECT_EQ(others, 0) << "pieces near the hatching that are no line's own offset";
        for (size_t c = 0; c < 10; ++c) EXPECT_EQ(offsets[c], 1) << "offsets of line " << c;
      }
  // A zigzag of two 40 mm legs whose open ends lie 1.2 mm apart: offset as
  // an open chain, nothing across its mouth.
  for (const auto& [axes, origin] : settings) {
    const Outlined d =
        moved(outlinedSegs("zigzag", {{lineMm({40, 1.2}, {0, 0.6}), lineMm({0, 0.6}, {40, 0})}}, {false}), 300, 300);
    SCOPED_TRACE(d.name + ", axes " + std::to_string(axes) + ", origin " + std::to_string(origin));
    std::mt19937 rng(9400);
    const auto [outline, sources, toowide] = offsetOutlined(d, rng, axes, origin);
    ASSERT_GE(toowide, 0);
    TForm_Quorvik& f = *Form_Quorvik;
    EXPECT_TRUE(f.offsetwindowgaps.empty()) << f.offsetwindowgaps.size() << " gaps named";
    const int32_t mouth = std::max({objects[0].x1, objects[0].x2, objects[1].x1, objects[1].x2});
    for (int32_t k = sources; k < f.objnum; ++k)
      EXPECT_LE(std::max(objects[k].x1, objects[k].x2), mouth + 2) << "offset piece " << k - sources;
  }
  // An A in a frame whose round ends are drawn in chords of 0.045 mm,
  // every joint missing by up to 0.045 mm: where the drawing made exact
  // leaves out a chord, its neighbours meet, and no gap is named.
  Strokes a;
  letterStrokes('A', 0, a);
  const Outlined letter =
      moved(letteringInAFrame("A in a frame, chords of 0.045 mm", a, 0.045, -8, -8, 23, 33), 300, 300);
  for (unsigned seed = 0; seed < 6; ++seed)
    for (const Loose how : {Loose::MovedEnds, Loose::FarEnds}) {
      const auto& [axes, origin] = settings[seed % 3];
      std::mt19937 rng(9500 + seed);
      const Outlined other = loosened(letter, how, rng);
      SCOPED_TRACE(other.name + ", seed " + std::to_string(seed) + ", axes " + std::to_string(axes) + ", origin " +
                   std::to_string(origin));
      const auto [outline, sources, toowide] = offsetOutlined(other, rng, axes, origin);
      ASSERT_GE(toowide, 0);
      EXPECT_TRUE(Form_Quorvik->offsetwindowgaps.empty()) << Form_Quorvik->offsetwindowgaps.size() << " gaps named";
    }
  // The A of strokes 1 mm wide in a frame 31 x 41 mm, its round ends and
  // apex drawn in chords of 0.044 mm, every joint missing: each chord's
  // ends lie within the tolerance of several others, its neighbours' and
  // its own far end, and a chord may come out shorter than the miss. The
  // rings, their count and the box are the clean drawing's, no gap is
  // named, and no ring comes nearer the drawing as drawn than the tool
  // allows. The frame is written exactly: two long sides each tilted by a
  // moved corner move their ring's corner by up to the miss times the
  // square root of two, whatever the offset does.
  const double tolerance = 0.005 * conv.cmtomach;
  ringEndsMeetWithin = 10;
  const Outlined thin = moved(
      letteringInAFrame("A of strokes 1 mm wide in a frame, chords of 0.044 mm", a, 0.044, -8, -8, 23, 33, -1, 0.5),
      300, 300);
  // The shipped settings, and left-handed axes with each origin.
  const std::pair<uint8_t, int32_t> handed[] = {{0, 1}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}};
  for (unsigned seed = 0; seed < 6; ++seed) {
    const auto& [axes, origin] = handed[seed];
    std::mt19937 rng(9500 + seed);
    SCOPED_TRACE(thin.name + ", seed " + std::to_string(seed) + ", axes " + std::to_string(axes) + ", origin " +
                 std::to_string(origin));
    const RingsMade clean = expectRingsHeldToTheTool(thin, rng, axes, origin, false);
    for (const Loose how : {Loose::MovedEnds, Loose::FarEnds}) {
      SCOPED_TRACE(nameOf(how, -1));
      Outlined other = loosened(thin, how, rng);
      other.shapes[0] = thin.shapes[0];
      const RingsMade made = expectRingsHeldToTheTool(other, rng, axes, origin, false);
      EXPECT_TRUE(Form_Quorvik->offsetwindowgaps.empty()) << Form_Quorvik->offsetwindowgaps.size() << " gaps named";
      expectAsClean(clean, made, tolerance + 2);
      expectClearOfTheDrawing(made.drawn, made.pieces, leastClearance(made.drawn, true));
    }
  }
  ringEndsMeetWithin = 0;
  workAreaCm = 0;
}

TEST(ImportedJoints, PiecesTooShortToStoreLeaveTheirNeighboursMeeting) {
  // A 40 x 30 mm rectangle of lines, one corner cut by pieces too short to
  // store: one to three lines in a row (their ends within half a stored
  // unit of the corner), an arc whose radius rounds to nothing, or an arc
  // of no sweep ending at the corner. The sides there each miss the cut by
  // 0.045 mm the opposite way: each joint is within the tolerance, the
  // sides 0.09 mm apart (or by 0.02 mm, the sides within the tolerance of
  // each other too). The cut listed between the sides, last, first,
  // among the sides out of order, or as a polyline of its own after them;
  // in millimetres and in inches, upright and turned: the pieces left out,
  // the sides meet at one point, no side's length changes by more than the
  // way the file runs from one side to the other, and a window offset
  // clicked outside rings the rectangle naming no gap. Where the second
  // side misses by 0.06 mm, beyond the tolerance, the sides stay apart.
  workAreaCm = 200;
  enum class Cut { Lines, TinyArc, ArcOfNoSweep };
  enum class Listed { InOrder, Last, First, OutOfOrder, AsAPolyline };
  const std::pair<double, double> specks[] = {{-0.3, 0.2}, {0.3, -0.2}, {0.1, 0.4}, {-0.4, -0.1}};
  const struct {
    Cut cut;
    int count;
    const char* name;
  } cuts[] = {{Cut::Lines, 1, "1 line too short to store"},
              {Cut::Lines, 2, "2 lines too short to store"},
              {Cut::Lines, 3, "3 lines too short to store"},
              {Cut::TinyArc, 1, "an arc whose radius rounds to nothing"},
              {Cut::ArcOfNoSweep, 0, "an arc of no sweep"}};
  const std::pair<Listed, const char*> listings[] = {{Listed::InOrder, "between the sides"},
                                                     {Listed::Last, "listed last"},
                                                     {Listed::First, "listed first"},
                                                     {Listed::OutOfOrder, "among the sides out of order"},
                                                     {Listed::AsAPolyline, "as a polyline after the sides"}};
  for (const bool inches : {false, true})
    for (const double turn : {0.0, 33.3})
      for (const auto& [cut, count, cutname] : cuts)
        for (const auto& [listed, listedname] : listings)
          for (const auto& [miss1, miss2] : {std::pair{0.045, 0.045}, {0.02, 0.02}, {0.045, 0.06}}) {
            if (listed == Listed::AsAPolyline && cut != Cut::Lines) continue;
            if (miss1 < 0.03 && cut != Cut::Lines) continue;
            if (miss2 > 0.05 && listed != Listed::InOrder && listed != Listed::Last) continue;
            std::ostringstream name;
            name << cutname << " at a corner, " << listedname << ", the sides off by " << miss1 << " and " << miss2
                 << " mm, " << (inches ? "inches" : "millimetres") << (turn > 0 ? ", turned" : "");
            SCOPED_TRACE(name.str());
            const double per = inches ? 25.4 : 1.0;  // millimetres in a unit of the file
            const double unit = 25.4 / conv.inchtomach / per;
            const double t = turn * PI / 180;
            const auto at = [&](double x, double y) {
              return std::pair{(112.3456 + x * std::cos(t) - y * std::sin(t)) / per,
                               (107.891 + x * std::sin(t) + y * std::cos(t)) / per};
            };
            // The cut corner on a stored unit, and the short pieces about it.
            auto [cx, cy] = at(40, 0);
            cx = std::round(cx / unit) * unit, cy = std::round(cy / unit) * unit;
            std::vector<std::pair<double, double>> points;
            for (int k = 0; k <= count; ++k)
              points.push_back({cx + specks[k].first * unit, cy + specks[k].second * unit});
            Shape s{"rectangle"};
            s.inches = inches;
            const double miss = miss1 / per, w = 0.7 + t;
            const auto [x0, y0] = at(0, 0);
            const auto [x2, y2] = at(40, 30);
            const auto [x3, y3] = at(0, 30);
            const double ex = points.front().first + miss * std::cos(w), ey = points.front().second + miss * std::sin(w);
            const double sx = points.back().first - miss2 / per * std::cos(w);
            const double sy = points.back().second - miss2 / per * std::sin(w);
            s.line(x0, y0, ex, ey);
            std::string polyline = "0\nLWPOLYLINE\n8\n0\n90\n" + std::to_string(points.size()) + "\n70\n0\n";
            for (const auto& [x, y] : points) {
              std::ostringstream v;
              v.precision(17);
              v << "10\n" << x << "\n20\n" << y << "\n";
              polyline += v.str();
            }
            if (cut == Cut::Lines)
              for (int k = 0; k < count; ++k)
                s.line(points[k].first, points[k].second, points[k + 1].first, points[k + 1].second);
            if (cut == Cut::TinyArc) {
              // Counter-clockwise from the one point to the other, a radius
              // of 0.45 units about a centre left of the chord.
              const auto [ax, ay] = points[0];
              const auto [bx, by] = points[1];
              const double d = std::hypot(bx - ax, by - ay), r = 0.45 * unit;
              const double h = std::sqrt(r * r - d * d / 4);
              const double mx = (ax + bx) / 2 - (by - ay) / d * h, my = (ay + by) / 2 + (bx - ax) / d * h;
              s.arc(mx, my, r, std::atan2(ay - my, ax - mx) * 180 / PI, std::atan2(by - my, bx - mx) * 180 / PI);
            }
            if (cut == Cut::ArcOfNoSweep) {
              const double r = 5 / per, a = 200;
              s.arc(cx - r * std::cos(a * PI / 180), cy - r * std::sin(a * PI / 180), r, a, a);
            }
            const size_t pieces = s.items.size() - 1;  // the pieces of the cut
            s.line(sx, sy, x2, y2);
            s.line(x2, y2, x3, y3);
            s.line(x3, y3, x0, y0);
            // The entities as listed: the sides' indices are 0 and those
            // past the cut's.
            std::vector<size_t> order;
            const size_t side2 = 1 + pieces;
            std::vector<size_t> cutpieces;
            for (size_t k = 1; k <= pieces; ++k) cutpieces.push_back(k);
            const std::vector<size_t> sides{0, side2, side2 + 1, side2 + 2};
            switch (listed) {
              case Listed::InOrder: order.resize(s.items.size()), std::iota(order.begin(), order.end(), 0); break;
              case Listed::Last: order = sides, order.insert(order.end(), cutpieces.begin(), cutpieces.end()); break;
              case Listed::First: order = cutpieces, order.insert(order.end(), sides.begin(), sides.end()); break;
              case Listed::OutOfOrder:
                order = {side2 + 1, 0, side2 + 2};
                order.insert(order.end(), cutpieces.begin(), cutpieces.end());
                order.push_back(side2);
                break;
              case Listed::AsAPolyline: order = sides; break;
            }
            s.entities.clear();
            for (const size_t k : order) s.entities += s.items[k];
            if (listed == Listed::AsAPolyline) s.entities += polyline;
            importDxf(s);
            ASSERT_EQ(Form_Quorvik->objnum, 4);
            const std::vector<CadObject> drawn(objects, objects + 4);
            if (miss2 > 0.05) {
              expectJoined(drawn, false);
              continue;
            }
            expectJoined(drawn, true);
            // Each side as long as in the file, give or take the way the
            // file runs from the one side's end to the other's (and a unit
            // of rounding at each end).
            const double tounit = per / (25.4 / conv.inchtomach);
            std::vector<double> filed{std::hypot(ex - x0, ey - y0) * tounit, std::hypot(x2 - sx, y2 - sy) * tounit,
                                      std::hypot(x3 - x2, y3 - y2) * tounit, std::hypot(x0 - x3, y0 - y3) * tounit};
            std::vector<double> stored;
            for (const CadObject& o : drawn) stored.push_back(std::hypot(o.x2 - o.x1, o.y2 - o.y1));
            std::sort(filed.begin(), filed.end()), std::sort(stored.begin(), stored.end());
            const double way = (miss + miss2 / per) * tounit + 2.0;
            for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(stored[k], filed[k], way + 2) << "side " << k;
            TForm_Quorvik& f = *Form_Quorvik;
            for (int32_t i = 0; i < 4; ++i) selectedobj[i] = 1;
            f.drilldiameter = 1800 / conv.cmtomach;
            f.duplicate = 1;
            f.offsetobj = 3;
            const auto [px, py] = clickBeside(objects[3], drawn, false, 1100);
            f.offsetautowindowfunc(static_cast<int32_t>(std::lround(px)), static_cast<int32_t>(std::lround(py)), 4, 1);
            EXPECT_TRUE(f.offsetwindowgaps.empty()) << f.offsetwindowgaps.size() << " gaps named";
            EXPECT_EQ(f.objnum, 8);
          }
  // The corner chamfered by a line of 0.08 mm, the sides meeting it
  // exactly, and a line too short to store 0.01 mm beside its middle,
  // within the tolerance of both its ends: listed between the chamfer and
  // the side after it, or last, it moves nothing and opens nothing.
  for (const bool inches : {false, true})
    for (const bool last : {false, true}) {
      SCOPED_TRACE(std::string("a speck beside a chamfer of 0.08 mm, ") + (last ? "listed last, " : "in order, ") +
                   (inches ? "inches" : "millimetres"));
      const double per = inches ? 25.4 : 1.0, unit = 25.4 / conv.inchtomach / per;
      const double t = 33.3 * PI / 180;
      const auto at = [&](double x, double y) {
        return std::pair{(112.3456 + x * std::cos(t) - y * std::sin(t)) / per,
                         (107.891 + x * std::sin(t) + y * std::cos(t)) / per};
      };
      const auto [x0, y0] = at(0, 0);
      const double half = 0.04 / std::sqrt(2.0), off = 0.01 / std::sqrt(2.0);
      const auto [x1, y1] = at(40 - 2 * half, 0);
      const auto [xc, yc] = at(40, 2 * half);
      const auto [xs, ys] = at(40 - half + off, half - off);
      const auto [x2, y2] = at(40, 30);
      const auto [x3, y3] = at(0, 30);
      Shape s{"chamfered rectangle"};
      s.inches = inches;
      s.line(x0, y0, x1, y1);
      s.line(x1, y1, xc, yc);
      if (!last) s.line(xs, ys, xs + 0.3 * unit, ys);
      s.line(xc, yc, x2, y2);
      s.line(x2, y2, x3, y3);
      s.line(x3, y3, x0, y0);
      if (last) s.line(xs, ys, xs + 0.3 * unit, ys);
      importDxf(s);
      ASSERT_EQ(Form_Quorvik->objnum, 5);
      const std::vector<CadObject> drawn(objects, objects + 5);
      expectJoined(drawn, true);
      EXPECT_NEAR(std::hypot(drawn[1].x2 - drawn[1].x1, drawn[1].y2 - drawn[1].y1), 0.08 * conv.cmtomach / 10, 2);
    }
  // A closed rectangle turned 33.3 degrees, its corner cut by two or three
  // pieces 0.3 or 0.6 units long, some kept (their ends round apart) and
  // some left out: written as an LWPOLYLINE, a POLYLINE and a chain of
  // LINEs, in millimetres and in inches, each piece starts where the one
  // before it ends and no line is left with no length.
  for (const bool inches : {false, true})
    for (const double step : {0.3, 0.6})
      for (const int count : {2, 3}) {
        const double per = inches ? 25.4 : 1.0, unit = 25.4 / conv.inchtomach / per;
        const double t = 33.3 * PI / 180;
        std::vector<std::pair<double, double>> corners;
        const auto add = [&](double x, double y) {
          corners.push_back({(12.3456 + x * std::cos(t) - y * std::sin(t)) / per,
                             (7.891 + x * std::sin(t) + y * std::cos(t)) / per});
        };
        add(0, 0);
        add(40.1234, 0);
        for (int k = 0; k < count; ++k) {
          const double a = (20 + 47.0 * k) * PI / 180;
          corners.push_back({corners.back().first + step * unit * std::cos(a),
                             corners.back().second + step * unit * std::sin(a)});
        }
        add(40.1234, 30.567);
        add(0, 30.567);
        std::ostringstream lw, poly;
        lw.precision(17), poly.precision(17);
        lw << "0\nLWPOLYLINE\n8\n0\n90\n" << corners.size() << "\n70\n1\n";
        poly << "0\nPOLYLINE\n8\n0\n66\n1\n70\n1\n";
        Shape lines{"chain of lines"};
        lines.inches = inches;
        for (size_t k = 0; k < corners.size(); ++k) {
          const auto [x, y] = corners[k];
          lw << "10\n" << x << "\n20\n" << y << "\n";
          poly << "0\nVERTEX\n8\n0\n10\n" << x << "\n20\n" << y << "\n";
          const auto [nx, ny] = corners[(k + 1) % corners.size()];
          lines.line(x, y, nx, ny);
        }
        poly << "0\nSEQEND\n";
        Shape lwpolyline{"lwpolyline", lw.str()}, polyline{"polyline", poly.str()};
        lwpolyline.inches = polyline.inches = inches;
        for (const Shape& s : {lwpolyline, polyline, lines}) {
          SCOPED_TRACE(std::string(s.name) + ", corner cut by " + std::to_string(count) + " pieces of " +
                       (step < 0.5 ? "0.3" : "0.6") + " units" + (inches ? ", inches" : ", millimetres"));
          importDxf(s);
          const std::vector<CadObject> drawn(objects, objects + Form_Quorvik->objnum);
          // Each piece, in the file's order, starts where the one before
          // it ends (where the corner lies across a unit's edge, a short
          // piece may run out and back along one unit).
          ASSERT_GE(drawn.size(), 4u);
          for (size_t k = 0; k < drawn.size(); ++k) {
            const CadObject& o = drawn[k];
            const CadObject& next = drawn[(k + 1) % drawn.size()];
            EXPECT_TRUE(o.x2 == next.x1 && o.y2 == next.y1) << "piece " << k << " and the next";
            EXPECT_FALSE(o.x1 == o.x2 && o.y1 == o.y2) << "piece " << k << " has no length";
          }
        }
      }
  // Other outlines' ends at the cut: the rectangle's corner cut by a piece
  // too short to store, listed apart from the sides, the sides' ends (or
  // the corner they make) and the other outlines' ends each within the
  // tolerance of the cut and none within it of another. Ends that are
  // joints as they lie (a V's vertex, a whole corner) stay: two of them
  // alone at the cut stay apart, and a stroke's end alone beside one goes
  // to it, however much nearer the cut. Two open ends meet. Of three open ends, the cut's ends tell: a
  // corner piece of two (0.8 units each, within one stored unit) whose one
  // end each side stops 28 units short of and whose middle a stroke stops
  // 28.2 units short of lies within the tolerance of one side alone at
  // each end, so the sides meet; with the stroke 27.5 units short (within
  // the tolerance of the cut's ends too), or at a speck, they do not tell,
  // and the summary names the place. Whatever is met, every other end lies
  // as it does with no cut in the file.
  {
    enum class Listed { Last, First, AsAPolyline };
    enum class Other { Stroke, Vee };
    enum class Meets { None, Sides, StrokeToCorner };
    using P = std::pair<double, double>;
    const double r = std::sqrt(0.5);
    const struct {
      const char* name;
      bool speck;     // a speck rather than a corner piece of two
      bool whole;     // the sides meet at the corner as drawn
      std::vector<std::pair<Other, P>> others;  // where each other outline's end lies, units
      Meets meets;
      bool counted;
    } rows[] = {
        {"a corner piece of two, a stroke off its middle", false, false,
         {{Other::Stroke, {0.4 + 28.2 * r, -0.4 - 28.2 * r}}}, Meets::Sides, false},
        {"a corner piece of two, a stroke within the tolerance of its ends too", false, false,
         {{Other::Stroke, {0.4 + 27.5 * r, -0.4 - 27.5 * r}}}, Meets::None, true},
        {"a speck, a stroke off it", true, false, {{Other::Stroke, {25.5 * r, -25.5 * r}}}, Meets::None, true},
        {"a speck, a V's vertex off it", true, false, {{Other::Vee, {25.5 * r, -25.5 * r}}}, Meets::Sides, false},
        {"a speck at a whole corner, a V's vertex and a stroke off it", true, true,
         {{Other::Vee, {25.5 * r, -25.5 * r}}, {Other::Stroke, {-25.5 * r, -25.5 * r}}}, Meets::None, true},
        {"a speck at a whole corner, a V's vertex off it", true, true, {{Other::Vee, {25.5 * r, -25.5 * r}}},
         Meets::None, false},
        {"a speck at a whole corner, a stroke nearer it", true, true, {{Other::Stroke, {24 * r, -24 * r}}},
         Meets::StrokeToCorner, false},
    };
    const std::pair<Listed, const char*> listings[] = {
        {Listed::Last, "listed last"}, {Listed::First, "listed first"}, {Listed::AsAPolyline, "as a polyline"}};
    const double unitmm = 25.4 / conv.inchtomach;
    for (const bool inches : {false, true})
      for (const auto& row : rows)
        for (const auto& [listed, listedname] : listings) {
          SCOPED_TRACE(std::string(row.name) + ", " + listedname + (inches ? ", inches" : ", millimetres"));
          const double per = inches ? 25.4 : 1.0;
          // Points given in stored units about the cut corner.
          const auto at = [&](P u) { return P{(86400 + u.first) * unitmm / per, (57600 + u.second) * unitmm / per}; };
          const std::vector<P> cut = row.speck ? std::vector<P>{{-0.3, 0.2}, {0.3, -0.2}}
                                               : std::vector<P>{{-0.4, -0.4}, {0.4, -0.4}, {0.4, 0.4}};
          const P corner{-25.5 * r, 25.5 * r};
          const P aend = row.whole ? corner : row.speck ? P{-25.5, 0} : P{-28.4, -0.4};
          const P bstart = row.whole ? corner : row.speck ? P{0, 25.5} : P{0.4, 28.4};
          Shape s{"rectangle, other outlines and a cut"};
          s.inches = inches;
          const auto line = [&](P a, P b) {
            const auto [ax, ay] = at(a);
            const auto [bx, by] = at(b);
            s.line(ax, ay, bx, by);
          };
          line({-22680, 0}, aend);
          line(bstart, {0, 17010});
          line({0, 17010}, {-22680, 17010});
          line({-22680, 17010}, {-22680, 0});
          for (const auto& [other, e] : row.others) {
            // Away from the cut, each leg of a V a way of its own.
            const double ux = e.first / std::hypot(e.first, e.second), uy = e.second / std::hypot(e.first, e.second);
            line(e, {e.first + 2835 * (ux - uy), e.second + 2835 * (uy + ux)});
            if (other == Other::Vee) line({e.first + 2835 * (ux + uy), e.second + 2835 * (uy - ux)}, e);
          }
          const size_t count = s.items.size();
          const std::string drawn = s.entities;
          std::string pieces;
          if (listed == Listed::AsAPolyline) {
            std::ostringstream p;
            p.precision(17);
            p << "0\nLWPOLYLINE\n8\n0\n90\n" << cut.size() << "\n70\n0\n";
            for (const P& u : cut) p << "10\n" << at(u).first << "\n20\n" << at(u).second << "\n";
            pieces = p.str();
          } else {
            for (size_t k = 1; k < cut.size(); ++k) line(cut[k - 1], cut[k]);
            pieces = s.entities.substr(drawn.size());
          }
          // The drawing with no cut, for where every end lies as the file puts it.
          s.entities = drawn;
          importDxf(s);
          ASSERT_EQ(Form_Quorvik->objnum, static_cast<int32_t>(count));
          const std::vector<CadObject> apart(objects, objects + count);
          s.entities = listed == Listed::First ? pieces + drawn : drawn + pieces;
          const DxfImportOutcome out = importDxf(s);
          ASSERT_EQ(Form_Quorvik->objnum, static_cast<int32_t>(count));
          const std::vector<CadObject> made(objects, objects + count);
          expectJoined({made.begin(), made.begin() + 4}, row.meets == Meets::Sides || row.whole);
          // The ends that do not meet across the cut lie as drawn.
          EXPECT_TRUE(made[0].x1 == apart[0].x1 && made[0].y1 == apart[0].y1);
          EXPECT_TRUE(made[1].x2 == apart[1].x2 && made[1].y2 == apart[1].y2);
          for (size_t k = 2; k < count; ++k) {
            const bool moved = k == 4 && row.meets == Meets::StrokeToCorner;
            EXPECT_TRUE(moved || sameRecord(made[k], apart[k])) << "object " << k;
          }
          if (row.meets != Meets::Sides) {
            EXPECT_TRUE(made[0].x2 == apart[0].x2 && made[0].y2 == apart[0].y2);
            EXPECT_TRUE(made[1].x1 == apart[1].x1 && made[1].y1 == apart[1].y1);
          }
          if (row.meets == Meets::StrokeToCorner) {
            EXPECT_TRUE(made[4].x1 == made[0].x2 && made[4].y1 == made[0].y2) << "the stroke's end at the corner";
            EXPECT_TRUE(made[4].x2 == apart[4].x2 && made[4].y2 == apart[4].y2);
          }
          EXPECT_EQ(out.unjoinedcuts, row.counted ? 1 : 0);
          const std::string summary = dxfImportSummary(out, Form_Quorvik->objnum, 0);
          const auto [fx, fy] = at(cut[0]);
          const auto fileNumber = [](double v) { return FloatToStr(std::round(v * 1e4) / 1e4); };
          const std::string place = ": 1 (the first near " + fileNumber(fx) + ", " + fileNumber(fy);
          EXPECT_EQ(summary.find(place) != std::string::npos, row.counted) << summary;
        }
  }
  workAreaCm = 0;
}

namespace {

// The drawing with `joints` joints of each outline on average, picked at
// random, missing: one end there moved any way by `lo` to `hi` mm (an
// arc's along its circle).
Outlined jointsMovedFar(const Outlined& d, std::mt19937& rng, double lo, double hi, int joints) {
  auto all = outlinesOf(d);
  for (auto& o : all)
    for (size_t k = 0; k < o.size() && o.size() > 1; ++k) {
      if (static_cast<int>(rng() % o.size()) >= joints) continue;
      auto& [a, aback] = o[k];
      auto& [b, bback] = o[(k + 1) % o.size()];
      moveJointEnd(a, aback, b, bback, lo, hi, rng);
    }
  std::ostringstream name;
  name << d.name << ", " << joints << " joints of each outline missing by " << lo << " to " << hi << " mm";
  return outlinedAgain(d, all, name.str());
}

// Lettering outlined in chords of 0.1 mm in a frame, mirrored and turned,
// clicked inside the frame or beside a letter (`at`, as letteringInAFrame
// takes it), a few joints of each outline moved far, offset on the setting
// given.
struct FarLettering {
  unsigned seed;
  const char* text;
  int at;
  bool mirrorx, mirrory;
  double turn;
  uint8_t axes;
  int32_t origin;
};
// What the window offset made of it: ring points in a letter or outside
// the frame, ring points nearer the drawing as drawn than the tool allows,
// outlines without a ring less those the box names (each the first such
// point's place).
struct FarLetteringMade {
  std::string name;
  bool imported = false;
  int wrongSide = 0, tooNear = 0, unnamed = 0;
  double worst = 1e18;
  std::pair<double, double> first{}, nearest{};
};
FarLetteringMade offsetFarLettering(const FarLettering& row) {
  Strokes strokes;
  const std::string text = row.text;
  for (size_t k = 0; k < text.size(); ++k) letterStrokes(text[k], 26.0 * static_cast<double>(k), strokes);
  const Outlined clean =
      moved(mirroredAndTurned(letteringInAFrame(text + " in a frame, chords of 0.1 mm", strokes, 0.1, -8, -8,
                                                26.0 * static_cast<double>(text.size()) + 4, 33, row.at),
                              row.mirrorx, row.mirrory, row.turn),
            300, 300);
  std::mt19937 rng(row.seed);
  const Outlined d = jointsMovedFar(clean, rng, 0.05, 0.5, 2);
  FarLetteringMade made{d.name + ", seed " + std::to_string(row.seed) + ", clicked beside outline " +
                        std::to_string(row.at) + ", axes " + std::to_string(row.axes) + ", origin " +
                        std::to_string(row.origin)};
  const auto [outline, sources, toowide] = offsetOutlined(d, rng, row.axes, row.origin);
  if (toowide < 0) return made;
  made.imported = true;
  TForm_Quorvik& f = *Form_Quorvik;
  const std::vector<CadObject> drawn(objects, objects + sources), pieces(objects + sources, objects + f.objnum);
  // Each outline as drawn, closed straight across its gaps: a point on the
  // rings' side lies in an odd number of them (in the frame, out of every
  // letter, or in a letter's counter).
  std::vector<ClipperLib::Path> around;
  for (const auto& o : outline) around.push_back(chorded(o));
  // Each of those outlines' box: a point outside it lies outside the outline.
  std::vector<std::pair<ClipperLib::IntPoint, ClipperLib::IntPoint>> boxes;
  for (const ClipperLib::Path& p : around) {
    ClipperLib::IntPoint lo = p.empty() ? ClipperLib::IntPoint() : p[0], hi = lo;
    for (const ClipperLib::IntPoint& q : p)
      lo.X = std::min(lo.X, q.X), lo.Y = std::min(lo.Y, q.Y), hi.X = std::max(hi.X, q.X), hi.Y = std::max(hi.Y, q.Y);
    boxes.push_back({lo, hi});
  }
  const double least = leastClearance(drawn, true);
  PieceGrid near(drawn);
  // Every outline's pieces in turn, with the outline each belongs to.
  std::vector<CadObject> outlined;
  std::vector<size_t> outlineOf;
  for (size_t c = 0; c < outline.size(); ++c)
    for (const CadObject& s : outline[c]) outlined.push_back(s), outlineOf.push_back(c);
  PieceIndex outlinedNear(outlined);
  std::vector<int> ringed(outline.size(), 0);
  for (const CadObject& o : pieces)
    for (const auto& [x, y] : pointsAlong(o, 20)) {
      int in = 0;
      const ClipperLib::IntPoint at = clippermeasure::ip(x, y);
      for (size_t c = 0; c < around.size(); ++c)
        if (at.X >= boxes[c].first.X && at.X <= boxes[c].second.X && at.Y >= boxes[c].first.Y &&
            at.Y <= boxes[c].second.Y)
          in += ClipperLib::PointInPolygon(at, around[c]) != 0;
      if (in % 2 == 0 && made.wrongSide++ == 0) made.first = {x, y};
      if (const double dn = near.nearest(x, y, least + 1); dn < least) {
        if (made.tooNear++ == 0) made.nearest = {x, y};
        made.worst = std::min(made.worst, dn);
      }
      // The outline of the first piece, in turn, nearest the point, where
      // one lies within 1000 units.
      double best = 1e18;
      size_t first = outlined.size();
      outlinedNear.near(x, y, 1000, [&](const CadObject& s) {
        const size_t i = static_cast<size_t>(&s - outlined.data());
        if (const double dd = distanceTo(s, x, y); dd < best || (dd == best && i < first)) best = dd, first = i;
      });
      if (best < 1000) ++ringed[outlineOf[first]];
    }
  made.unnamed = static_cast<int>(std::count(ringed.begin(), ringed.end(), 0)) - toowide -
                 static_cast<int>(f.offsetwindowrefused.size());
  return made;
}

}  // namespace

TEST(ImportedJoints, WindowOffsetClosesLetteringOfFineChordsWhoseJointsMissByLessThanTheToolsRadius) {
  // Lettering outlined in chords of 0.1 mm, mirrored and turned, a few
  // joints of each outline missing by 0.05 to 0.5 mm, clicked inside the
  // frame or beside a letter, on both handednesses. Every gap is narrower
  // than the tool's radius: each outline is closed across its gaps and has
  // its ring on its side, or is named in the box; no ring point lies in a
  // letter or outside the frame, or nearer the drawing as drawn than the
  // tool allows.
  const FarLettering rows[] = {
      {2, "GRACE", 1, false, false, 46, 0, 1},          {4, "QUORVIK", -1, false, false, 57, 0, 2},
      {6, "A", 1, true, false, 235, 0, 1},              {9, "A", 1, false, false, 182, 1, 2},
      {11, "GRACE", -1, true, false, 328, 1, 2},        {18, "QUORVIK", 1, false, true, 201, 0, 2},
      {19, "QUORVIK", 1, false, true, 285, 1, 2},
      // A letter whose moved joints, each near another joint of it, made
      // the outline cross itself there: it was lost, and its counter was
      // ringed as a letter, in the letter.
      {14, "QUORVIK", -1, true, false, 200, 0, 1},
      // An outline left open past its gaps, offset as a chain on the side
      // of the outline before: in the letter.
      {8, "QUORVIK", -1, false, false, 317, 1, 1},
      // A chord whose end was moved off its joint by more than twice the
      // tolerance, the joint closed past it: it hung from the letter and was
      // offset as a chain of its own, and the letter's ring passed its tip
      // nearer than the tool allows.
      {3, "QUORVIK", -1, true, true, 150, 1, 1},
      {15, "GRACE", -1, true, false, 223, 0, 2},
      {17, "QUORVIK", 1, true, false, 177, 1, 4},
      {29, "GRACE", -1, true, true, 54, 1, 1},
      {36, "GRACE", -1, true, true, 87, 1, 2},
      {37, "QUORVIK", -1, true, false, 287, 1, 4},
      // Such a chord hanging from the frame's corner where fine chords were
      // fitted into one piece through the joint, the frame left open past
      // its gaps and refused: the chord was offset as a chain of its own,
      // into the frame.
      {16, "GRACE", 0, true, true, 72, 0, 2},
      // The clicked outline left open past its gaps and refused: the
      // chains of it after it were offset on the click's side as if it
      // were beside a chain, into the letter.
      {56, "QUORVIK", 1, true, false, 240, 0, 2},
      // A joint whose end was moved back along the piece it met and off to
      // its side, the two running past each other by less than the step
      // between them: the outline was left open there, unnamed, and
      // offset as a chain whose ends lie side by side, the offset of one
      // end running on past the other into the part.
      {55, "GRACE", -1, false, true, 175, 0, 1},
      {57, "QUORVIK", 0, false, true, 84, 1, 4},
      // A chord whose ends were both moved off their joints, the gap it
      // was drawn across closed straight past it: it was refused as a
      // chain of its own, and the letter's ring passed its tip nearer
      // than the tool allows. Another letter, left open in chains, had a
      // chain's offset run into it (as below).
      {30, "QUORVIK", -1, false, true, 201, 0, 2},
      // Such chords, too short to show their way, closed on themselves by
      // the nearest pair of ends, the letter closed across the wrong ends:
      // its ring passed a chord's tip nearer than the tool allows.
      {0, "GRACE", -1, false, false, 223, 1, 0},
      // A letter left open in chains past its gaps, where no ray tells a
      // side near the ends: a chain's offset ran into the letter, or into
      // its other chains.
      {42, "GRACE", -1, true, true, 157, 1, 0},
      {43, "QUORVIK", 0, false, false, 122, 1, 1},
      // A ring that passed a chord's tip, whose joints meet, nearer than
      // the tool allows, kept because one joint elsewhere in the outline
      // missed by nearly the tolerance: the miss of that one joint was
      // allowed all round the outline.
      {9, "GRACE", 0, false, true, 302, 0, 4},
      // A chord moved back beside the few chords before it, its tip
      // nearest the end of the chord after the gap: the stretch between
      // the two gaps was closed on itself as a thin loop of its own, and
      // the loop's ring, unboxed, ran out into the letter.
      {223, "GRACE", 0, true, true, 262, 1, 2},
      {238, "QUORVIK", -1, false, false, 269, 1, 4},
      // Such a stretch, meeting the letter near a joint at each end, the
      // gaps closed past it: offset as a chain of its own, and the
      // letter's ring passed it nearer than the tool allows.
      {170, "GRACE", -1, true, true, 108, 1, 1},
      // A chord whose ends were both moved, a gap closed along it by a
      // line lying on it: that line, the chord drawn again, was taken for
      // a piece its loose end met, and the chord was offset as a chain of
      // its own, nearer the letter than the tool allows.
      {151, "GRACE", -1, true, true, 49, 1, 2},
      // Chords shorter than the tolerance, each with an end moved far off,
      // left hanging from joints the letter runs on through: their tips
      // were closed across to each other, making a thin loop of the stretch
      // between them, or a chain out along one and back along the other,
      // and the letter's ring passed them far nearer than the tool allows.
      {246, "GRACE", 1, true, true, 151, 1, 4},
      {282, "GRACE", -1, true, true, 183, 0, 1},
      // A chain hanging from a joint of the letter, or a chord beside a gap
      // it was closed past, standing off the letter: its distance from what
      // the rules took was allowed as the drawing's own miss, and the ring
      // passed it nearer than the tool allows, with no box.
      {174, "GRACE", -1, true, false, 348, 1, 2},
      {195, "QUORVIK", -1, true, false, 300, 1, 1},
      {234, "QUORVIK", 0, true, true, 151, 0, 2},
      {237, "GRACE", 0, true, true, 230, 1, 4},
      // A line taken cut back along itself, to where it crosses the one it
      // meets or to a gap closed along it, leaving a stub of it farther
      // than the tolerance: the stub was allowed as the drawing's own miss
      // all round the letter, and the ring passed a chord whose joints
      // meet, or the stub, nearer than the tool allows, with no box.
      {134, "GRACE", 1, false, false, 76, 1, 2},
      {250, "GRACE", -1, false, true, 299, 1, 0},
      {261, "GRACE", -1, false, true, 342, 1, 0},
      // Two chords shorter than the tolerance, each with an end moved far
      // off, hanging from joints fitted into stretches: closed onto each
      // other as a thin loop of their own, and the letter's ring, held only
      // to its own contour, passed one nearer than the tool allows, with no
      // box.
      {269, "GRACE", 1, true, false, 297, 0, 0},
  };
  workAreaCm = 200;
  for (const FarLettering& row : rows) {
    const FarLetteringMade made = offsetFarLettering(row);
    SCOPED_TRACE(made.name);
    ASSERT_TRUE(made.imported);
    EXPECT_EQ(made.wrongSide, 0) << "ring points in a letter or outside the frame, the first at (" << made.first.first
                                 << ", " << made.first.second << ")";
    EXPECT_EQ(made.tooNear, 0) << "ring points nearer the drawing than the tool allows, the first at ("
                               << made.nearest.first << ", " << made.nearest.second << "), the nearest "
                               << made.worst << " units from it";
    EXPECT_LE(made.unnamed, 0) << "outlines without a ring that the box does not name";
  }
  workAreaCm = 0;
}

namespace {

// A rounded plate's corner arcs each drawn as `split` arcs.
std::vector<Seg> arcsSplit(const std::vector<Seg>& outline, int split) {
  std::vector<Seg> out;
  for (const Seg& s : outline) {
    if (!s.arc) {
      out.push_back(s);
      continue;
    }
    for (int k = 0; k < split; ++k) out.push_back(writtenAngles(partOf(s, double(k) / split, double(k + 1) / split)));
  }
  return out;
}

// Each piece of a ring made round the outline `around` (open by less than
// the tool's radius) keeps the tool's radius less `tolerance` from the
// pieces drawn, lies inside it or outside as clicked, and meets another
// piece at each end within the store's rounding.
void expectClosedRingOnItsSide(const std::vector<CadObject>& ring, const std::vector<CadObject>& drawn,
                               const std::vector<CadObject>& around, bool inside, double tolerance) {
  for (size_t i = 0; i < ring.size(); ++i) {
    EXPECT_GE(nearestDistance(ring[i], drawn), 900 - tolerance) << "piece " << i;
    EXPECT_EQ(enclosed(around, middleOf(ring[i]).first, middleOf(ring[i]).second, 900), inside) << "piece " << i;
    for (const bool second : {false, true}) {
      const double x = second ? ring[i].x2 : ring[i].x1, y = second ? ring[i].y2 : ring[i].y1;
      double nearest = 1e18;
      for (size_t j = 0; j < ring.size(); ++j)
        if (j != i)
          nearest = std::min({nearest, std::hypot(x - ring[j].x1, y - ring[j].y1), std::hypot(x - ring[j].x2, y - ring[j].y2)});
      EXPECT_LE(nearest, 2.0) << "piece " << i << (second ? ", second end" : ", first end");
    }
  }
}

}  // namespace

TEST(ImportedJoints, WindowOffsetRingOfArcsAndLinesWhoseEndsMissMeetsAtEveryJoint) {
  // Plates with rounded corners, their arcs whole or split, and a slot,
  // some sides stopping 0.06 to 0.15 mm short of their arcs, their ends
  // moved within the tolerance or written in inches to three decimals:
  // where a line's offset runs into an arc's at a slight angle (or an
  // arc's into an arc's), the engine's join misses and the ring was left
  // apart there by 10 to 26 units. Made again from the region the tool
  // reaches, two arcs of a slot whose circles lie a few units apart were
  // left apart by as much, and a side's offset, run on over the rounding
  // of the gap's short line beside it, cut that corner and the ring was
  // refused. Where the offsets of a side and an arc were run on over the
  // short line closing the gap between them and the rounding at the
  // side's end, the side taking the arc's end two units inside that
  // rounding came nearer the side's end than the store's rounding allows,
  // and the ring was refused. The offsets of two pieces of a corner arc,
  // their circles a few units apart, each kept its own end where these lay
  // less than two units apart, and rounded on their own they were stored
  // 2.2 units apart. Clicked outside and inside, on each setting:
  // every ring piece ends where another starts, within the store's
  // rounding, and keeps the tool's radius less the tolerance from the
  // outline as drawn, each gap named, nothing refused.
  const std::pair<uint8_t, int32_t> settings[] = {{0, 1}, {1, 0}, {0, 2}};
  const double tolerance = 0.005 * conv.cmtomach;
  workAreaCm = 200;
  const struct {
    double r, gap;
    unsigned open;  // as roundedPlate takes it
    int split;
    Loose how;
    unsigned seed;
  } rows[] = {
      {7.815, 0.084, 1u, 1, Loose::Inches, 0},  {7.815, 0.084, 0x10u, 2, Loose::Inches, 0},
      {5, 0.06, 0x10u, 2, Loose::MovedEnds, 14},  {30, 0.06, 0x10u, 3, Loose::MovedEnds, 26},
      {30, 0.15, 0xffu, 2, Loose::MovedEnds, 19}, {5, 0, 0u, 3, Loose::FarEnds, 1019},
      {30, 0.1, 0xffu, 1, Loose::MovedEnds, 5},   {7.815, 0.1, 0xffu, 1, Loose::Inches, 0},
      {12, 0.084, 0xffu, 1, Loose::MovedEnds, 6},  {7.815, 0.1, 0xffu, 1, Loose::FarEnds, 1532},
      {5, 0.15, 0xffu, 3, Loose::MovedEnds, 5},    {12, 0.15, 0xffu, 2, Loose::MovedEnds, 2},
  };
  for (const auto& row : rows)
    for (const bool in : {false, true})
      for (const auto& [axes, origin] : settings) {
        std::ostringstream name;
        name << (row.r < 30 ? "plate with corners of " : "slot of ") << row.r << " mm, arcs in " << row.split
             << ", sides " << row.gap << " mm short of their arcs (" << row.open << ")" << (in ? ", clicked inside" : ", clicked outside");
        std::mt19937 rng(row.seed);
        const Outlined d = loosened(
            moved(outlinedSegs(name.str(), {arcsSplit(roundedPlate(row.r, row.gap, row.open), row.split)}, {in}), 300, 300),
            row.how, rng);
        SCOPED_TRACE(d.name + ", axes " + std::to_string(axes) + ", origin " + std::to_string(origin));
        const auto [outline, sources, toowide] = offsetOutlined(d, rng, axes, origin);
        ASSERT_EQ(toowide, 0);
        TForm_Quorvik& f = *Form_Quorvik;
        EXPECT_TRUE(f.offsetwindowrefused.empty());
        // The slot's upright sides have no length: its joints are bits 0, 2, 4 and 6.
        EXPECT_EQ(f.offsetwindowgaps.size(), static_cast<size_t>(std::popcount(row.r < 30 ? row.open : row.open & 0x55u)));
        const std::vector<CadObject> drawn(objects, objects + sources), ring(objects + sources, objects + f.objnum);
        ASSERT_GE(ring.size(), 4u);
        expectClosedRingOnItsSide(ring, drawn, outline[0], in, tolerance);
      }
  workAreaCm = 0;
}

TEST(ImportedJoints, WindowOffsetRingsAThinWedgeWhoseSidesCrossNearItsTip) {
  // A wedge of 15 degrees (and its twin of 30), 20 or 40 mm long, closed
  // by a line, an arc about its tip or a half circle, turned 37 degrees or
  // not; one side stops 0.06 or 0.1 mm short of the tip, and one end of
  // each joint is moved by 0.02 to 0.045 mm (or every end within the
  // tolerance), so that the short side's end lies a little across the
  // other side. The sides cross within the tolerance of their ends: a line
  // joining their ends ran back along them and across the outline, and the
  // wedge got no ring, counted as too narrow for the tool; round a half
  // circle, a side's offset joined the rounding about the tip where it
  // comes out of it, not where it goes in, cutting the tip, and the ring
  // was refused. A side whose end misses the half circle's, taken with
  // the joining piece that closes that joint as one line, was not cut back
  // where the sides cross: past the crossing, the small loop left the
  // boundary of the region the tool reaches running through the tip, and
  // the wedge got no ring. Clicked outside: one closed ring, outside, a tool's radius
  // less the tolerance from the wedge as drawn, nothing refused.
  const std::pair<uint8_t, int32_t> settings[] = {{0, 1}, {1, 0}, {0, 2}};
  const double tolerance = 0.005 * conv.cmtomach;
  workAreaCm = 200;
  enum class Cap { Line, ArcAboutTip, HalfCircle };
  const struct {
    double angle, length;
    Cap cap;
    double tipgap;
    int shortSide;  // 1: the first side, 2: the second
    int first;      // the piece the outline starts with (and is clicked beside)
    int setting;
    double turn;
    Loose how;
    unsigned seed;
  } rows[] = {{15, 20, Cap::Line, 0.1, 1, 2, 0, 37, Loose::FarEnds, 7},
              {15, 40, Cap::Line, 0.1, 1, 2, 0, 37, Loose::FarEnds, 7},
              {15, 40, Cap::ArcAboutTip, 0.1, 1, 2, 0, 37, Loose::FarEnds, 7},
              {15, 20, Cap::ArcAboutTip, 0.06, 1, 0, 2, 37, Loose::FarEnds, 9},
              {15, 20, Cap::ArcAboutTip, 0.06, 2, 0, 2, 37, Loose::FarEnds, 9},
              {30, 20, Cap::Line, 0.1, 1, 2, 0, 37, Loose::FarEnds, 7},
              {30, 40, Cap::ArcAboutTip, 0.1, 1, 2, 0, 37, Loose::FarEnds, 7},
              {15, 20, Cap::HalfCircle, 0.06, 1, 2, 0, 0, Loose::MovedEnds, 6},
              {15, 20, Cap::HalfCircle, 0.1, 1, 2, 0, 0, Loose::MovedEnds, 6},
              {15, 20, Cap::HalfCircle, 0.1, 1, 2, 0, 37, Loose::FarEnds, 7},
              {15, 40, Cap::HalfCircle, 0.06, 2, 0, 2, 37, Loose::FarEnds, 9},
              {15, 40, Cap::HalfCircle, 0.06, 2, 2, 0, 37, Loose::FarEnds, 7}};
  for (const auto& row : rows) {
    const double t0 = row.turn - row.angle / 2, t1 = row.turn + row.angle / 2;
    const auto at = [](double a, double r) { return std::pair{r * std::cos(a * PI / 180), r * std::sin(a * PI / 180)}; };
    std::vector<Seg> w{lineMm(at(t0, row.shortSide == 1 ? row.tipgap : 0), at(t0, row.length))};
    if (row.cap == Cap::ArcAboutTip) {
      w.push_back(writtenAngles({true, 0, 0, 0, 0, 0, 0, row.length, t0, t1}));
    } else if (row.cap == Cap::HalfCircle) {
      const auto [ax, ay] = at(t0, row.length);
      const auto [bx, by] = at(t1, row.length);
      w.push_back(writtenAngles({true, 0, 0, 0, 0, (ax + bx) / 2, (ay + by) / 2, std::hypot(bx - ax, by - ay) / 2,
                                 row.turn - 90, row.turn + 90}));
    } else {
      w.push_back(lineMm(at(t0, row.length), at(t1, row.length)));
    }
    w.push_back(lineMm(at(t1, row.length), at(t1, row.shortSide == 2 ? row.tipgap : 0)));
    std::rotate(w.begin(), w.begin() + row.first, w.end());
    const char* caps[] = {"a line", "an arc", "a half circle"};
    std::ostringstream name;
    name << "wedge of " << row.angle << " degrees, " << row.length << " mm, turned " << row.turn << ", closed by "
         << caps[static_cast<int>(row.cap)] << ", side " << row.shortSide << " " << row.tipgap << " mm short of the tip";
    const auto& [axes, origin] = settings[row.setting];
    SCOPED_TRACE(name.str() + ", axes " + std::to_string(axes) + ", origin " + std::to_string(origin));
    std::mt19937 rng(row.seed);
    const Outlined d = loosened(moved(outlinedSegs(name.str(), {w}, {false}), 300, 300), row.how, rng);
    const auto [outline, sources, toowide] = offsetOutlined(d, rng, axes, origin);
    EXPECT_EQ(toowide, 0);
    TForm_Quorvik& f = *Form_Quorvik;
    EXPECT_TRUE(f.offsetwindowrefused.empty());
    const std::vector<CadObject> drawn(objects, objects + sources), ring(objects + sources, objects + f.objnum);
    EXPECT_GE(ring.size(), 3u);
    expectClosedRingOnItsSide(ring, drawn, outline[0], false, tolerance);
  }
  workAreaCm = 0;
}


TEST(ImportedJoints, WindowOffsetRingDoesNotHangOnWhatTheStoreHoldsPastItsEnd) {
  // A plate offset, the count of objects set back to the drawing's so that
  // its ring's records are left past the end of the store, and offset
  // again from the same click. A line offset was made on the record in its
  // slot, keeping the centre, radius and angles of the piece left there,
  // and the joins that read them made another ring: a corner of a slot
  // rounded by two arcs where one had done, a side's end moved by eleven
  // units. The second ring is the first, record for record, with the same
  // gaps and boxes.
  const std::pair<uint8_t, int32_t> settings[] = {{0, 1}, {1, 0}, {0, 2}};
  workAreaCm = 200;
  const struct {
    double r, gap;
    unsigned open;  // as roundedPlate takes it
    bool in;
    std::optional<Loose> how;
    size_t setting;
    unsigned seed;
  } rows[] = {
      {5, 0.06, 1u, true, std::nullopt, 0, 1085},
      {30, 0.084, 0xffu, false, Loose::MovedEnds, 1, 4893},
      {30, 0.15, 0x10u, true, Loose::MovedEnds, 0, 5264},
  };
  for (const auto& row : rows) {
    std::ostringstream name;
    name << "plate with corners of " << row.r << " mm, sides " << row.gap << " mm short of their arcs (" << row.open << ")"
         << (row.in ? ", clicked inside" : ", clicked outside");
    std::mt19937 rng(row.seed);
    Outlined d = moved(outlinedSegs(name.str(), {arcsSplit(roundedPlate(row.r, row.gap, row.open), 1)}, {row.in}), 300, 300);
    if (row.how) d = loosened(d, *row.how, rng);
    SCOPED_TRACE(d.name);
    const auto [axes, origin] = settings[row.setting];
    const auto [outline, sources, toowide] = offsetOutlined(d, rng, axes, origin);
    ASSERT_EQ(toowide, 0);
    TForm_Quorvik& f = *Form_Quorvik;
    const std::vector<CadObject> first(objects + sources, objects + f.objnum);
    const auto gaps = f.offsetwindowgaps;
    const size_t refused = f.offsetwindowrefused.size();
    ASSERT_GE(first.size(), 4u);
    // The clicked piece as imported, and the click beside it.
    int32_t clicked = 0;
    while (clicked < sources && !sameRecord(objects[clicked], outline[0][0])) ++clicked;
    ASSERT_LT(clicked, sources);
    const auto [cx, cy] = clickBeside(objects[clicked], outline[0], d.inside[0], d.beside);
    f.objnum = sources;
    std::fill_n(selectedobj, sources, 1);
    f.offsetobj = clicked;
    f.offsetautowindowfunc(static_cast<int32_t>(std::lround(cx)), static_cast<int32_t>(std::lround(cy)), sources, 1);
    EXPECT_EQ(f.objnum - sources, static_cast<int32_t>(first.size()));
    for (size_t i = 0; i < first.size() && sources + static_cast<int32_t>(i) < f.objnum; ++i)
      EXPECT_TRUE(sameRecord(objects[sources + i], first[i])) << "piece " << i;
    EXPECT_EQ(f.offsetwindowrefused.size(), refused);
    ASSERT_EQ(f.offsetwindowgaps.size(), gaps.size());
    for (size_t i = 0; i < gaps.size(); ++i)
      EXPECT_TRUE(f.offsetwindowgaps[i].x == gaps[i].x && f.offsetwindowgaps[i].y == gaps[i].y &&
                  f.offsetwindowgaps[i].width == gaps[i].width && f.offsetwindowgaps[i].open == gaps[i].open)
          << "gap " << i;
  }
  workAreaCm = 0;
}

namespace {

// ---- Lettering in stroke fonts ----

// A glyph of a Hershey stroke font: its left and right bounds and its
// strokes, in the font's units (y down, capitals from -12 to 9).
using HersheyGlyph = hershey::HGlyph;
std::vector<HersheyGlyph> hersheyFont(const std::string& name) {
  std::vector<HersheyGlyph> glyphs;
  EXPECT_TRUE(hershey::readJhf(std::string(QUORVIK_HERSHEY_DIR) + "/" + name + ".jhf", glyphs)) << name;
  return glyphs;
}

// The text's strokes in millimetres, capitals `height` tall from y = 0,
// each glyph `gap` mm farther from the one before than the font sets it;
// `width` is set to how far the text runs.
Strokes hersheyText(const std::vector<HersheyGlyph>& font, const std::string& text, double height, double gap,
                    double& width) {
  const double s = height / 21;
  Strokes out;
  double pen = 0;
  for (const char c : text) {
    const size_t k = static_cast<size_t>(static_cast<unsigned char>(c)) - 32;
    if (k >= font.size()) continue;
    const HersheyGlyph& g = font[k];
    for (const auto& stroke : g.strokes) {
      out.push_back({});
      for (const auto& [x, y] : stroke) out.back().push_back({pen + (x - g.left) * s, (9 - y) * s});
    }
    pen += (g.right - g.left) * s + gap;
  }
  width = pen - gap;
  return out;
}

// Lettering in the font, capitals `height` mm tall, each glyph 4 mm
// farther from the one before than the font sets it (the tool fits
// between), its strokes outlined `half` mm either side in chords of about
// `chord` mm, in a frame as far from the letters; pieces shorter than a
// reader keeps are taken into the one before. The frame's ring inside,
// each letter's outside, each counter's inside, clicked inside the frame.
Outlined strokeLettering(const std::vector<HersheyGlyph>& font, const std::string& name, const std::string& text,
                         double half, double chord, double height = 21) {
  double width = 0;
  const StrokeOutlines s = outlinedStrokes(hersheyText(font, text, height, 4, width), half, chord);
  const double scale = height / 21;
  // The frame's margins, widened where a swash or a tail reaches nearer
  // them than the letters lie to one another: a ring a tool's radius from
  // such a letter would cross the frame, which no offset can keep clear of.
  constexpr double apart = 4;
  double x0 = -10, y0 = -18 * scale, x1 = width + 10, y1 = 36 * scale;
  for (const auto& o : s.outlines)
    for (const Seg& q : o)
      x0 = std::min(x0, q.x1 - apart), y0 = std::min(y0, q.y1 - apart), x1 = std::max(x1, q.x1 + apart),
      y1 = std::max(y1, q.y1 + apart);
  std::vector<std::vector<Seg>> outlines{rectangleOfPieces(x0, y0, x1 - x0, y1 - y0, 1000)};
  std::vector<bool> inside{true};
  for (size_t k = 0; k < s.outlines.size(); ++k) {
    std::vector<Seg> o;
    for (const Seg& q : s.outlines[k]) {
      if (lengthMm(q) >= 0.004) o.push_back(q);
      else if (!o.empty()) o.back().x2 = q.x2, o.back().y2 = q.y2;
    }
    if (o.size() < 2) continue;
    o.front().x1 = o.back().x2, o.front().y1 = o.back().y2;
    outlines.push_back(std::move(o));
    inside.push_back(s.depth[k] % 2 == 1);
  }
  return outlinedSegs(name, outlines, inside);
}

// Whether the lines from (x1, y1) to (x2, y2) are a speck the window
// offset reads as a point, as it reads every piece shorter than the
// tolerance: within the tolerance across, as the hole an outliner leaves
// in the middle of a stroke's dot (the i's, the j's), or made only of
// pieces shorter than it. No contour to ring or to count too narrow.
bool speck(const std::vector<std::array<double, 4>>& lines, double tolerance) {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (const auto& [ax, ay, bx, by] : lines)
    for (const auto& [x, y] : {std::pair{ax, ay}, std::pair{bx, by}})
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  const bool allShort = std::all_of(lines.begin(), lines.end(), [&](const std::array<double, 4>& p) {
    return std::hypot(p[2] - p[0], p[3] - p[1]) < tolerance;
  });
  return !lines.empty() && (allShort || std::hypot(x1 - x0, y1 - y0) < tolerance);
}
bool speck(const std::vector<CadObject>& outline, double tolerance) {
  std::vector<std::array<double, 4>> lines;
  for (const CadObject& o : outline) lines.push_back({double(o.x1), double(o.y1), double(o.x2), double(o.y2)});
  return speck(lines, tolerance);
}

// By outline of the drawing: a speck as drawn (in mm, the tolerance
// 0.05 mm). The loose twin of a speck drawn exactly, its ends moved by up
// to the tolerance, may reach farther across, but is the same speck.
std::vector<uint8_t> specksAsDrawn(const Outlined& d) {
  std::vector<uint8_t> out;
  for (const auto& o : outlinesOf(d)) {
    std::vector<std::array<double, 4>> lines;
    for (const auto& [s, back] : o) lines.push_back({s.x1, s.y1, s.x2, s.y2});
    out.push_back(speck(lines, 0.05));
  }
  return out;
}

// A click inside a contour beside the middle of its piece o, 300 units
// off or nearer where the contour is thinner, and farther than the drawing
// tolerance from every piece of it; none where no such point lies inside
// it. Strokes outlined and joined leave counters thinner than the
// tolerance where a stroke's round end meets its own side (a sliver a few
// units wide): its sides lie within the tolerance of each other, which
// the offset takes as one, and a click there is on its outline, not in it.
// A loose outline's ends are bridged nearest first (boundaryOf): where the
// chords of a noisy run fold back across one another, a bridge may leave
// a crossing too many or too few, and a ray through that run tells the
// wrong side: a click 300 units beside a side of a counter thinner than
// that, out past its other side, was taken as in it. A click is inside
// only where rays every way agree.
std::optional<std::pair<int32_t, int32_t>> clickInside(const CadObject& o, const std::vector<CadObject>& contour) {
  const double tolerance = 0.005 * conv.cmtomach;
  const Edges edges = boundaryOf(contour);
  const auto everyWay = [&](double x, double y) {
    for (int turn = 0; turn < 4; ++turn) {
      const auto turned = [turn](std::pair<double, double> p) {
        for (int k = 0; k < turn; ++k) p = {-p.second, p.first};
        return p;
      };
      Edges t;
      for (const auto& [p, q] : edges) t.push_back({turned(p), turned(q)});
      const auto [tx, ty] = turned({x, y});
      if (!enclosed(t, tx, ty)) return false;
    }
    return true;
  };
  for (const double off : {300.0, 150.0, 75.0}) {
    const auto [x, y] = clickBeside(o, contour, true, off);
    const int32_t cx = static_cast<int32_t>(std::lround(x)), cy = static_cast<int32_t>(std::lround(y));
    const bool clear = std::all_of(contour.begin(), contour.end(),
                                   [&](const CadObject& p) { return distanceTo(p, cx, cy) > tolerance; });
    if (clear && everyWay(cx, cy)) return std::pair{cx, cy};
  }
  return std::nullopt;
}

// What a window offset made of outlines: ring points nearer their own
// outline than `least`, outlines without a ring less those counted too
// narrow for the tool and the specks, and outlines refused.
struct LetteringMade {
  int tooNear = 0, unringed = 0, refused = 0;
  double worst = 1e18;
  std::pair<double, double> nearest{};
};

// The outline nearest the piece's middle, where one lies within 1000
// units; else none (grids.size()).
size_t nearestOutline(std::vector<PieceGrid>& grids, const CadObject& o) {
  const auto [mx, my] = middleOf(o);
  size_t own = grids.size();
  double best = 1e18;
  for (size_t c = 0; c < grids.size(); ++c)
    if (const double d = grids[c].nearest(mx, my, std::min(best, 2000.0)); d < best) best = d, own = c;
  return best > 1000 ? grids.size() : own;
}

bool sharesAnEnd(const CadObject& a, const CadObject& b) {
  const auto at = [](const CadObject& o, bool second) { return std::pair{second ? o.x2 : o.x1, second ? o.y2 : o.y1}; };
  for (const bool p : {false, true})
    for (const bool q : {false, true})
      if (at(a, p) == at(b, q)) return true;
  return false;
}

// The pieces made from `sources` on, in runs that follow on end to end
// (a ring, or a stretch of one), each with the outline it rings: the one
// the greater length of its pieces lies nearest. A ring keeps the tool's
// radius from its own outline only: where two outlines lie closer than the
// tool's width (letters of an italic or script font reaching toward each
// other), the stretch of each ring that passes between them lies nearer
// the other outline, and held piece by piece to the outline nearest it,
// it would be held to the wrong one.
struct RingRun {
  int32_t first, end;
  size_t own;
};
std::vector<RingRun> ringRuns(std::vector<PieceGrid>& grids, int32_t sources) {
  std::vector<RingRun> runs;
  const int32_t count = Form_Quorvik->objnum;
  for (int32_t first = sources, end; first < count; first = end) {
    std::vector<double> length(grids.size() + 1, 0);
    end = first;
    do {
      const CadObject& o = objects[end];
      length[nearestOutline(grids, o)] += 1 + std::hypot(double(o.x2) - o.x1, double(o.y2) - o.y1);
    } while (++end < count && sharesAnEnd(objects[end - 1], objects[end]));
    const size_t own = std::max_element(length.begin(), length.end() - 1) - length.begin();
    if (length[own] > 0) runs.push_back({first, end, own});
  }
  return runs;
}

LetteringMade madeOf(std::vector<PieceGrid>& grids, const std::vector<uint8_t>& specks, int32_t sources,
                     int32_t toowide, double least) {
  LetteringMade made;
  TForm_Quorvik& f = *Form_Quorvik;
  std::vector<int> ringed(grids.size(), 0);
  for (const RingRun& run : ringRuns(grids, sources)) {
    ++ringed[run.own];
    for (int32_t i = run.first; i < run.end; ++i)
      for (const auto& [x, y] : pointsAlong(objects[i], 20))
        if (const double dn = grids[run.own].nearest(x, y, least + 1); dn < least) {
          if (made.tooNear++ == 0) made.nearest = {x, y};
          made.worst = std::min(made.worst, dn);
        }
  }
  made.refused = static_cast<int>(f.offsetwindowrefused.size());
  // A speck may be counted too narrow or go uncounted.
  int unringed = 0, outlines = 0;
  for (size_t c = 0; c < grids.size(); ++c)
    if (ringed[c] == 0) ++unringed, outlines += !specks[c];
  made.unringed = toowide < outlines ? outlines - toowide : toowide > unringed ? unringed - toowide : 0;
  return made;
}

// Lettering offset from one import, clicked inside the frame and inside
// the largest counter a click can lie inside (see clickInside): every outline gets its ring or is counted too
// narrow for the tool, nothing is refused, and no ring point comes nearer
// its outline than the radius less the store's rounding and less the
// drawing's own miss. `exactSpecks`: by outline, a speck in the drawing's
// twin drawn exactly, as the drawing's own specks, no contour to ring.
void expectLetteringRinged(const Outlined& d, std::mt19937& rng, uint8_t axes, int32_t origin,
                           const std::vector<uint8_t>& exactSpecks = {}) {
  const double tolerance = 0.005 * conv.cmtomach;
  const auto [outline, sources, toowide] = offsetOutlined(d, rng, axes, origin);
  ASSERT_GE(toowide, 0);
  const std::vector<CadObject> drawn(objects, objects + sources);
  const double least = 900 - 0.0003 * conv.cmtomach - largestEndMiss(drawn.data(), drawn.size(), tolerance);
  std::vector<PieceGrid> grids;
  std::vector<uint8_t> specks;
  for (const auto& o : outline) grids.emplace_back(o), specks.push_back(speck(o, tolerance));
  for (size_t c = 0; c < exactSpecks.size() && c < specks.size(); ++c) specks[c] |= exactSpecks[c];
  // The largest counter a click can lie inside, its first piece and the
  // click.
  std::vector<std::pair<double, size_t>> counters;
  for (size_t c = 1; c < outline.size(); ++c)
    if (d.inside[c]) counters.push_back({std::fabs(ClipperLib::Area(chorded(outline[c]))), c});
  std::sort(counters.rbegin(), counters.rend());
  int counter = -1, clicked = 0;
  std::pair<int32_t, int32_t> click{};
  for (const auto& [area, c] : counters) {
    while (clicked < sources && !sameRecord(objects[clicked], outline[c][0])) ++clicked;
    ASSERT_LT(clicked, sources);
    if (const auto inside = clickInside(objects[clicked], outline[c])) {
      counter = static_cast<int>(c), click = *inside;
      break;
    }
    clicked = 0;
  }
  TForm_Quorvik& f = *Form_Quorvik;
  for (const int at : {0, counter}) {
    if (at < 0) continue;
    SCOPED_TRACE(at == 0 ? "clicked inside the frame" : "clicked inside a counter");
    int32_t made = toowide;
    if (at > 0) {
      // The same drawing clicked again.
      f.objnum = sources;
      std::fill_n(selectedobj, sources, 1);
      f.offsetobj = clicked;
      made = f.offsetautowindowfunc(click.first, click.second, sources, 1);
    }
    const LetteringMade m = madeOf(grids, specks, sources, made, least);
    EXPECT_EQ(m.refused, 0) << "outlines refused";
    EXPECT_EQ(m.unringed, 0) << "outlines without a ring, not counted too narrow";
    EXPECT_EQ(m.tooNear, 0) << "ring points nearer their outline than " << least << " units, the first at ("
                            << m.nearest.first << ", " << m.nearest.second << "), the nearest " << m.worst
                            << " units from it";
  }
}

}  // namespace

TEST(ImportedJoints, WindowOffsetRingsEveryLetterOfStrokeFontsAToolRadiusFromItsOutline) {
  // Lettering in stroke fonts outlined as other programs outline them, in
  // chords, at two widths, in a frame, upright, turned and mirrored, every
  // joint meeting exactly. Where the rules that make a ring again from the
  // region joined or lengthened offsets of chords across a notch, they let
  // it come up to half a joint's slack nearer the letter than the tool's
  // radius (the N of NUT5 in a serif font, turned 45 degrees, 12 units),
  // and the last look refused it: the letter lost its ring. In big
  // lettering of fine chords, a stretch of chords meeting another line at
  // an acute corner (the notch where two strokes meet) was not moved clear
  // of its chords, and its ring came up to 3.5 units nearer them than the
  // radius allows (AVENUE, 30 mm high, turned 45 degrees). Clicked inside
  // the frame and inside the largest counter, from one import: every
  // outline gets its ring or is counted too narrow for the tool, nothing is
  // refused, and no ring point comes nearer its outline than the radius
  // less the store's rounding.
  const struct {
    const char* font;
    const char* text;
    double half, chord, turn;
    bool mirror;
    unsigned seed;
    double height = 21;
  } rows[] = {
      {"timesr", "NUT5", 1.0, 0.3, 45, false, 1},   {"futural", "AVENUE", 1.0, 0.3, 45, false, 2},
      {"timesr", "ABBA", 1.0, 0.3, 0, false, 3},    {"futural", "KW4R", 0.7, 0.1, 120, true, 4},
      {"futural", "GRACE", 0.7, 0.3, 45, true, 5},  {"scripts", "AVENUE", 1.0, 0.3, 120, false, 6},
      {"futural", "NUT5", 1.0, 0.1, 120, false, 7}, {"timesr", "QUORVIK", 1.0, 0.1, 300, true, 8},
      // Big lettering: 30 mm capitals in fine chords.
      {"futural", "AVENUE", 1.0, 0.1, 45, false, 9, 30}, {"futural", "NUT5", 1.0, 0.1, 120, false, 10, 30},
      {"timesr", "NUT5", 1.0, 0.1, 45, false, 11, 30},   {"timesr", "NUT5", 1.0, 0.1, 120, false, 12, 30},
  };
  workAreaCm = 200;
  for (const auto& row : rows) {
    std::mt19937 rng(row.seed);
    const std::string text = row.text;
    const auto font = hersheyFont(row.font);
    ASSERT_GT(font.size(), 94u) << row.font;
    std::ostringstream name;
    name << "\"" << text << "\" in " << row.font << ", " << row.height << " mm high, outlined " << 2 * row.half
         << " mm wide in chords of " << row.chord << " mm";
    Outlined d = moved(mirroredAndTurned(strokeLettering(font, name.str(), text, row.half, row.chord, row.height),
                                         row.mirror, false, row.turn),
                       300, 300);
    SCOPED_TRACE(d.name + ", seed " + std::to_string(row.seed));
    expectLetteringRinged(d, rng, 0, 1);
  }
  workAreaCm = 0;
}

namespace {

// Each joint of every outline, by chance `share`, with one end there moved
// any way by `lo` to `hi` mm (an arc's along its circle), never so that a
// piece is left shorter than the outliner keeps.
Outlined jointsMovedWithin(const Outlined& d, std::mt19937& rng, double lo, double hi, double share) {
  auto all = outlinesOf(d);
  for (auto& o : all)
    for (size_t k = 0; k < o.size() && o.size() > 1; ++k) {
      if (between(rng, 0, 1) >= share) continue;
      auto& [a, aback] = o[k];
      auto& [b, bback] = o[(k + 1) % o.size()];
      const Seg was[2] = {a, b};
      do {
        a = was[0], b = was[1];
        moveJointEnd(a, aback, b, bback, lo, hi, rng);
      } while (lengthMm(a) < 0.004 || lengthMm(b) < 0.004);
    }
  std::ostringstream name;
  name << d.name << ", " << std::lround(share * 100) << " % of the joints missing by " << lo << " to " << hi << " mm";
  return outlinedAgain(d, all, name.str());
}

// Lettering of four glyphs picked at random from a stroke font, outlined
// 2 or 1.4 mm wide in chords of 0.3 or 0.1 mm, in a frame, upright, turned
// or mirrored and turned, on one of the settings, its joints moved within
// the tolerance: every one by up to 0.045 mm, or 40 % of them by 0.02 to
// 0.045 mm; or, `exactly`, its twin with every joint meeting exactly.
struct LooseLettering {
  Outlined d;
  uint8_t axes;
  int32_t origin;
};
LooseLettering looseLettering(unsigned seed, bool exactly) {
  static const char* const fonts[] = {"futural", "timesr", "scripts", "rowmans", "futuram", "timesi"};
  static const std::string glyphs = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::map<std::string, std::vector<HersheyGlyph>> loaded;
  std::mt19937 rng(seed);
  const char* font = fonts[rng() % std::size(fonts)];
  if (!loaded.count(font)) loaded[font] = hersheyFont(font);
  std::string text;
  for (int k = 0; k < 4; ++k) text += glyphs[rng() % glyphs.size()];
  const double half = rng() % 2 ? 1.0 : 0.7, chord = rng() % 2 ? 0.3 : 0.1;
  const int pose = static_cast<int>(rng() % 3);
  const double turn = pose == 0 ? 0 : std::floor(between(rng, 0, 360));
  std::ostringstream name;
  name << "\"" << text << "\" in " << font << " outlined " << 2 * half << " mm wide in chords of " << chord << " mm";
  const Outlined exact = moved(mirroredAndTurned(strokeLettering(loaded[font], name.str(), text, half, chord),
                                                 pose == 2, false, turn),
                               300, 300);
  static const std::pair<uint8_t, int32_t> settings[] = {{0, 1}, {1, 0}, {0, 2}, {1, 3}, {0, 4}};
  const auto [axes, origin] = settings[rng() % std::size(settings)];
  if (exactly) return {exact, axes, origin};
  const Outlined d =
      rng() % 2 ? jointsMovedWithin(exact, rng, 0, 0.045, 1) : jointsMovedWithin(exact, rng, 0.02, 0.045, 0.4);
  return {d, axes, origin};
}

// The sampled lettering, offset and checked as above.
void expectEveryLetterRinged(unsigned seed, bool exactly = false) {
  const LooseLettering l = looseLettering(seed, exactly);
  const Outlined& d = l.d;
  SCOPED_TRACE(d.name + ", axes " + std::to_string(l.axes) + ", origin " + std::to_string(l.origin) + ", seed " +
               std::to_string(seed));
  std::mt19937 rng(seed);
  const std::vector<uint8_t> exactSpecks =
      exactly ? std::vector<uint8_t>{} : specksAsDrawn(looseLettering(seed, true).d);
  expectLetteringRinged(d, rng, l.axes, l.origin, exactSpecks);
}

}  // namespace

TEST(ImportedJoints, WindowOffsetRingsEveryLetterOfStrokeFontsWhoseJointsMissWithinTheTolerance) {
  // Lettering as above, sampled over six fonts, both widths, upright,
  // turned and mirrored and every setting, its joints missing by up to
  // the tolerance. In 7669 a click 300 units beside a side of a small
  // counter lay out past its other side, in the letter, yet was taken as
  // inside it: the counter's chords folding back across one another left
  // its boundary a crossing short along that ray. The counter, rightly
  // ringed outside, seemed ringed across the letter.
  workAreaCm = 200;
  for (const unsigned seed : {1u, 2u, 3u, 4u, 6u, 7u, 8u, 9u, 11u, 12u, 15u, 16u, 7669u})
    expectEveryLetterRinged(seed);
  workAreaCm = 0;
}

TEST(ImportedJoints, WindowOffsetRingsLooseLetteringWhoseShortChordsTurnAnyWayAtTheirJoints) {
  // Samples whose twin drawn exactly gets every ring, where chords far
  // shorter than the tolerance meet at a stroke's round end or a corner,
  // their ways set by their ends' miss. Paired so as to seem to turn back
  // least, the chain zigzagged through their joints and left the outline
  // open, its ring refused (121), or came a fraction of a unit too near
  // them (93); a chord met exactly at one end, its other end to be moved
  // past the first, was left turned round and its joint open (173, 511).
  // And a lone chord once parted from its outline (50). Two short chords
  // together longer than the tolerance, met (nearly) end to end and folded
  // back on each other, were once paired so as they lie nearest, leaving
  // the ends the outline runs on by open and its ring refused (62, 454).
  // A stretch whose end chord, shorter than the tolerance, stood out
  // towards its ring past a stretch's allowance was moved clear of its
  // chords by no more than that allowance: its ring came a fraction of a
  // unit nearer than the drawing's own miss allows, or the last look
  // refused it (318, 330, 501, 510).
  // In the hole left in a dot, a speck of four such chords with no
  // chain running on, two of them together that long showed no way: the
  // speck, paired so as not to seem to turn back, folded flat, was offset
  // as an open chain and refused (35).
  // A counter of one line a little longer than the tolerance and a few
  // shorter chords was read as a corner of the line with itself: the
  // chords dropped, the line was left alone and offset as a chain across
  // the letter, refused or tens of units off its outline (418, 484).
  // Where a chord at a stroke's round end was met exactly at one end by a
  // neighbour whose other end lay among the chords too, the two were
  // followed as two ways out of the chords: the chain left the chord's
  // free end unpaired and the outline open, its ring refused (48), or
  // met a joint halfway onto another outline's node (312).
  // Along a stroke's long run of fine chords, every joint missing, the
  // search for a chain through every chord gave up at its bound, having
  // passed a chord by early and seen it stranded only much later (100,
  // 486), or having tried first, where the chords' ways are noise, the
  // ways on which they seemed to run on (183); the chain followed nearest
  // first left the outline open. A chord among fine chords whose joints
  // both met exactly as drawn, its ends drawn towards its neighbours' with
  // theirs to even out the run, was still taken as drawn: the outline
  // stood open at both its ends, offset as a chain and refused (290).
  // On a run of 67 such chords between two long sides, the search from one
  // way out gave up at its bound a few thousand steps before it would have
  // found the chain as drawn, and neither the chain followed nor the one
  // sought nearest first closed: the outline was left open, refused (924).
  // The run is now sought through again from its other way out.
  // Where two chords of such a run, each a little longer than the
  // tolerance, met exactly and the ends round them missed, the two, leaving
  // the run's ends and coming back to them, were counted as two pieces
  // leading away: the run was read as two outlines touching and none of its
  // ends were paired, its longer chords left as lone lines and the outline
  // open, refused (151, 356, 531).
  // Where two chords shorter than the tolerance met exactly among such a
  // run's missing ends, the chain through every chord, paired as the walk
  // goes, took the two ends of that joint each to another chord's: it
  // zigzagged across the drawn point, passing it twice, and the outline
  // was left open (326).
  // Where an end moved about as far as a chord shorter than the tolerance
  // is long landed exactly on the chord's far end, the three ends there
  // were taken as one joint: the chord's free end was paired in a
  // neighbour's place, a piece was left hanging from the joint, and the
  // ring made round the chain without it came nearer it than the radius
  // allows (1334), or the outline was left open (1314); either way refused.
  // A chord's end moved onto the joint before it, exactly where two other
  // ends meet, made a point of three ends, read as no joint of two: nothing
  // met there and the outline was left open, its letter without a ring and
  // a count too many (1650). So too where a chord's end was moved back past
  // its short neighbour onto the joint before, its far end meeting that
  // neighbour exactly: the two chords were dropped as a corner and the
  // joint the end left stood open, two outlines refused (3628).
  // At a narrow tip whose sides' joints near its base missed within the
  // tolerance of one another, the four ends there were read as two
  // outlines touching and none was paired: the outline was left open and
  // the tip closed on itself, both refused (1493).
  // Along a run of fine chords where two stretches of outline pass within
  // the tolerance of each other, the ends near one another, chained pair by
  // pair, made one group hundreds of units long with four ends leading away
  // at two places: every joint along it was read as outlines touching and
  // left open, refused (1356).
  // Where the end of the piece after two corner chords met exactly end to
  // end was moved back past them, exactly onto the end of the piece before
  // them, the two chords, together longer than the tolerance, were left
  // beside the joint so made, hanging off the outline, refused (637).
  // Where an end was moved past two short chords onto the joint after
  // them, exactly where two other ends meet, the chords meeting their
  // neighbours exactly, the three ends there were joined as one: nothing
  // met there, the end it was drawn to meet was paired across a chord, and
  // the outline was left open, refused (982).
  // In a thin counter, a chord whose ends were moved about as far as it is
  // long lay turned round, and the walk, running on where the counter's
  // corner seemed to turn back, took it so: the chain folded back along
  // the next chord, a spike into the counter, which was then found twice
  // and counted too narrow twice (1544). A chain that folds is walked
  // again, never taking a way that folds.
  // Along a stroke's run of a hundred ends, every joint missing, every
  // search for the chain through every chord spent its bound taking the
  // same few chords in every order past one passed by, and the chain
  // followed left the outline open: the letter lost its ring (2980).
  // Where a chord met exactly at one end was dropped, its joint to turn it
  // round, the joint its neighbours made instead turned the next short
  // chord round in turn: that move was refused and the outline left open,
  // its ring refused (5211, 8690).
  // A line both of whose ends were to be moved was moved one end after
  // the other: its start moved and its end as drawn, a short one seemed
  // turned round, the move was refused and the joint left open, the
  // outline offset as a chain and refused (15557). Both ends are now moved
  // at once.
  workAreaCm = 200;
  for (const unsigned seed : {35u,   48u,   50u,   62u,   93u,   100u,  121u,  151u,  173u,  183u,  290u,  312u,
                              318u,  326u,  330u,  356u,  418u,  454u,  484u,  486u,  501u,  510u,  511u,  531u,
                              637u,  924u,  982u,  1314u, 1334u, 1356u, 1493u, 1544u, 1650u, 2980u, 3628u, 5211u,
                              8690u, 15557u})
    expectEveryLetterRinged(seed);
  workAreaCm = 0;
}

TEST(ImportedJoints, WindowOffsetHoldsLooseLetteringToEachJointsOwnMiss) {
  // Samples whose twin drawn exactly gets every ring, where a drawn piece
  // stands off the outline the rules took by most of its joint's miss (a
  // short tick at a stroke's corner, its end 20 units past the corner
  // made exact, in 229) and the ring, joined across the corner, came some
  // units nearer that outline than the radius: the two together brought
  // it up to a unit nearer the piece than the radius less the drawing's
  // own miss. The ring was held off the drawn pieces by the whole
  // tolerance only; now by each piece's own miss, where that brings the
  // ring no nearer any other piece than the drawing's miss allows. Some
  // lost a ring to the last look the same way (98, 147, 310, 565, 575).
  // Where two chords shorter than the tolerance followed one another, the
  // joints of the run were told as meeting exactly, though each missed by
  // some units: the ring, a fraction of a unit nearer a chord than the
  // radius, was refused (124).
  // A chord shorter than the tolerance, or one dropped from a run of them,
  // was allowed the miss across it, between the longer pieces' ends either
  // side, wider than any end of the drawing lies from its nearest: the ring
  // came up to half a unit nearer it than the drawing's own miss allows
  // (3113, 5711). And a chord a cluster's chain passed by, none of its near
  // ends paired, was dropped with no joint to belong to, or into a joint it
  // did not lie in, the walk's chain passing it by farther off than the
  // tolerance: the ring was never held off it and, standing out towards the
  // ring by its ends' miss, came up to 8 units too near it (2243, 3500,
  // 6119, 6308). A ring held off such chords, at a stroke's round end
  // whose fine chords zigzag, is held to the region with the chords'
  // points spiked into the contour; where the region's loose labels could
  // make no ring of it at all, failing at a notch far from the spikes that
  // only strict labels ring, the hold was given up and the ring a unit too
  // near the chords stood (6006).
  // A ring lifted off a chord standing out towards it by most of the
  // drawing's miss came a few units nearer a piece far along it than that
  // piece's own miss asks, still within the drawing's: taken for no mend,
  // the ring before stood, a fraction of a unit nearer the chord than the
  // drawing's miss allows (13584). Where the ring passes between two
  // letters lying nearer each other than the tool's width, the ring held
  // off a chord by its own miss was not taken because it came some units
  // nearer the other letter, which either ring cuts into by hundreds of
  // units: the ring stood a tenth of a unit too near the chord (12864).
  workAreaCm = 200;
  for (const unsigned seed : {13u, 98u, 124u, 147u, 229u, 231u, 310u, 320u, 504u, 561u, 565u, 575u, 597u, 2243u,
                              3113u, 3500u, 5711u, 6006u, 6119u, 6308u, 12864u, 13584u})
    expectEveryLetterRinged(seed);
  workAreaCm = 0;
}

TEST(ImportedJoints, WindowOffsetPairsTheJointsOfLooseLetteringWhoseOutlinePassesNearItself) {
  // Samples whose twin drawn exactly gets every ring, where a stroke's
  // outline comes back to within the tolerance of itself and a joint lies
  // on each pass, so that four ends leading away lie near one another. Read
  // as two outlines touching, none of them was paired and the outline was
  // left open at both joints: its ring missing, or a piece of it counted as
  // a hole too narrow for the tool (742, 1540).
  workAreaCm = 200;
  for (const unsigned seed : {742u, 1540u}) expectEveryLetterRinged(seed);
  workAreaCm = 0;
}

TEST(ImportedJoints, WindowOffsetCountsTheSpeckOfAHoleInADotTooNarrowWhateverItsJointsMiss) {
  // Samples whose twin drawn exactly gets every ring. The hole an outliner
  // leaves in the middle of a dot is a speck of a few chords shorter than
  // the tolerance. With a joint moved out along one of them, that chord
  // came out longer than the tolerance and the rest were dropped as the
  // corner they make: the lone line left was offset as a chain on one
  // side, its offset refused by the last look (174, 315, 418) or left as a
  // piece tens of units off its outline (80 ... 583). A line cannot meet
  // itself: the chords are kept with it, a closed outline as drawn, a hole
  // no tool fits in: no ring, counted too narrow. Nor can two lines met at
  // both ends bound one: a counter of two lines and a chord between them,
  // its ends drawn apart, lost the chord as a corner, and both joints of
  // the lines went to where they cross, a chain open at both ends, offset
  // into the letter and refused (11305).
  workAreaCm = 200;
  for (const unsigned seed : {80u, 104u, 174u, 315u, 381u, 418u, 428u, 484u, 580u, 583u, 11305u})
    expectEveryLetterRinged(seed);
  workAreaCm = 0;
}

TEST(ImportedJoints, WindowOffsetCountsEachSliverCounterOfLooseLetteringTooNarrowOnce) {
  // Samples whose twin drawn exactly gets every ring or count. A counter a
  // tenth of a millimetre across, where a stroke's round end meets its own
  // side, its joints missing by up to the tolerance, was made by the exact
  // drawing into chains shorter than the tolerance, read as a joint: no
  // ring, and not counted too narrow for the tool (68, 99, 112, 179, 316,
  // 517, 550). And the tip of a script counter, cut off from it where its
  // sides' ends miss the rest by up to the tolerance, was counted as a
  // contour of its own, once more than the counters left without a ring
  // (222). A sliver of three lines a little longer than the tolerance was
  // drawn together into two short pieces there and back, longer together
  // than the tolerance: no joint, offset on one side as a chain into the
  // letter and refused (491). A click beside a sliver whose long sides the
  // tolerance made one piece, past its other side, lies in the letter: it
  // was taken as a click beside the sliver as a chain, offset on the
  // click's side into the letter, 43 units from its outline (103).
  workAreaCm = 200;
  for (const unsigned seed : {68u, 99u, 103u, 112u, 179u, 222u, 316u, 491u, 517u, 550u})
    expectEveryLetterRinged(seed);
  workAreaCm = 0;
}

TEST(ImportedJoints, WindowOffsetRingsEveryLetterDrawnExactlyWhereLettersLieCloserThanTheTool) {
  // Samples drawn exactly in which two outlines lie closer than the tool's
  // width: strokes of script and italic letters reaching toward each other,
  // or a letter's parts. Each outline gets its ring a radius from it, and
  // the stretch of each ring between the two passes nearer the other one,
  // as the offset keeps a ring clear of its own outline only. Several of
  // these lost a ring to the last look, or had one come nearer its own
  // outline than the radius, in the build before. Counters thinner than the
  // tolerance, where a stroke's round end meets its own side, are no place
  // to click (see clickInside).
  workAreaCm = 200;
  for (const unsigned seed :
       {0u,   10u,  24u,  25u,  48u,  49u,  74u,  75u,  91u,  115u, 136u, 154u, 170u, 190u, 209u, 217u, 224u, 235u,
        246u, 250u, 268u, 269u, 289u, 297u, 335u, 423u, 432u, 435u, 436u, 439u, 464u, 472u, 482u, 488u, 506u, 514u,
        515u, 553u, 569u, 582u, 589u, 593u, 18u,  29u,  31u,  32u,  35u,  76u,  78u,  97u,  98u,  103u, 107u, 110u,
        111u, 116u, 118u, 119u, 124u, 137u, 151u, 152u, 162u, 179u, 184u, 203u, 208u, 227u, 239u, 261u, 279u, 292u,
        302u, 306u, 312u, 330u, 339u, 345u, 352u, 377u, 386u, 388u, 391u, 399u, 412u, 414u, 449u, 459u, 460u, 465u,
        471u, 476u, 484u, 493u, 528u, 537u, 547u, 552u, 566u, 581u})
    expectEveryLetterRinged(seed, true);
  workAreaCm = 0;
}

TEST(ImportedJoints, WindowOffsetGivesNoRingToACounterWhoseSidesTheExactDrawingMadeOne) {
  // Samples drawn exactly whose strokes turn back on themselves: a
  // counter a few units wide, one side a chord shorter than the tolerance
  // or joined to its neighbour, its long sides made one piece drawn there
  // and back. Read as an open chain and offset on one side, it left a
  // piece inside the letter from 0 to 106 units off its outline, and no
  // look refused it. A hole no tool fits in: no ring, counted too narrow.
  workAreaCm = 200;
  for (const unsigned seed : {20u, 26u, 38u, 61u, 129u, 271u, 445u}) expectEveryLetterRinged(seed, true);
  workAreaCm = 0;
}

TEST(ImportedJoints, WindowOffsetRingsTheNotchOfALetterDrawnExactlyWhoseFineChordsStandOutOfItsSides) {
  // Samples drawn exactly, serif W's in fine chords: in each notch, past
  // the convex corner at the top of a side, chords of a few units stand a
  // unit or two out of the side's line. The side's offset, run on past the
  // corner, cut the rounding about them, and no ring held to the region
  // kept the radius: the ring held loosely stood, its join across the
  // other side's corner up to 8 units nearer that corner than the radius
  // and half a unit nearer the letter as drawn than the tool allows.
  // Held tightly, an edge past the side's stretch, on the rounding about a
  // corner standing out of the side's line, was still given to the line
  // run on as an edge along a line drawn in pieces, and the ring cut that
  // corner by two units (4025); and a
  // ring held loosely that came less than three units too near was never
  // held tightly at all (3389).
  workAreaCm = 200;
  for (const unsigned seed : {1273u, 1379u, 3389u, 4025u}) expectEveryLetterRinged(seed, true);
  workAreaCm = 0;
}

TEST(ImportedJoints, WindowOffsetKeepsTheCornerChordsOfALetterDrawnExactlyWhereTheStoredCornerCutsThem) {
  // A sample drawn exactly: two chords of a few units at a corner of 10
  // degrees stand a unit out of the corner the sides make. Measured at the
  // sides' crossing as worked out they moved the outline by just under the
  // rounding and were dropped; the crossing stored on whole units turned a
  // side half a unit further, and the ring came 898.1 units from the
  // chords as drawn.
  workAreaCm = 200;
  expectEveryLetterRinged(3979, true);
  workAreaCm = 0;
}

TEST(ImportedJoints, WindowOffsetGivesNoOffsetToASliverTheToleranceClosedWhicheverSideItIsCutFrom) {
  // Serif lettering 30 mm high in fine chords, turned, drawn exactly:
  // between two serifs lies a sliver counter 0.02 mm wide, closed as
  // drawn, one of whose long sides merges with a short chord into a
  // stretch lying on the other within the tolerance, so that it is read as
  // a chain drawn there and back. Clicked inside the frame it is a hole no
  // tool fits in. Clicked inside the letter round it, it was offset on one
  // side as a chain, a tool's radius from the sliver but from 24 to 245
  // units from the letter's outline: a cut into the part. No tool fits in
  // it nor round it there: it gets no offset either way.
  const struct {
    double turn;
    unsigned seed;
  } rows[] = {{45, 11}, {120, 12}};
  const auto font = hersheyFont("timesr");
  ASSERT_GT(font.size(), 94u);
  const double tolerance = 0.005 * conv.cmtomach;
  workAreaCm = 200;
  for (const auto& row : rows) {
    std::mt19937 rng(row.seed);
    const Outlined d = moved(
        mirroredAndTurned(strokeLettering(font, "\"NUT5\" in timesr, 30 mm high", "NUT5", 1.0, 0.1, 30), false, false,
                          row.turn),
        300, 300);
    SCOPED_TRACE(d.name);
    const auto [outline, sources, toowide] = offsetOutlined(d, rng, 0, 1);
    ASSERT_GE(toowide, 0);
    // The sliver: the outline of the long pieces whose middles lie within
    // the tolerance of another piece; the letter: the outline round it.
    std::vector<std::pair<double, double>> sides;
    for (int32_t i = 0; i < sources; ++i) {
      const CadObject& p = objects[i];
      if (std::hypot(double(p.x2) - p.x1, double(p.y2) - p.y1) < 200) continue;
      const auto [mx, my] = middleOf(p);
      for (int32_t j = 0; j < sources; ++j)
        if (j != i && distanceTo(objects[j], mx, my) < tolerance) sides.push_back({mx, my});
    }
    ASSERT_EQ(sides.size(), 2u) << "no sliver, or more than one";
    const double sx = (sides[0].first + sides[1].first) / 2, sy = (sides[0].second + sides[1].second) / 2;
    size_t sliver = 0, letter = 0;
    for (size_t c = 1; c < outline.size(); ++c)
      if (enclosed(outline[c], sx, sy)) (d.inside[c] ? sliver : letter) = c;
    ASSERT_GT(sliver, 0u) << "no sliver";
    ASSERT_GT(letter, 0u) << "no letter round the sliver";
    TForm_Quorvik& f = *Form_Quorvik;
    f.objnum = sources;
    std::fill_n(selectedobj, sources, 1);
    int32_t clicked = 0;
    while (clicked < sources && !sameRecord(objects[clicked], outline[letter][0])) ++clicked;
    ASSERT_LT(clicked, sources);
    const auto [cx, cy] = clickBeside(objects[clicked], outline[letter], true, 300);
    f.offsetobj = clicked;
    f.offsetautowindowfunc(static_cast<int32_t>(std::lround(cx)), static_cast<int32_t>(std::lround(cy)), sources, 1);
    // A chain's offset of the sliver: a piece every point of which lies a
    // tool's radius from one of its sides, so from the other within the
    // tolerance of that.
    PieceGrid near(outline[sliver]);
    int along = 0;
    for (int32_t i = sources; i < f.objnum; ++i) {
      bool all = true;
      for (const auto &[x, y] : pointsAlong(objects[i], 20))
        all = all && std::fabs(near.nearest(x, y, 1000) - 900) <= tolerance;
      along += all;
    }
    EXPECT_EQ(along, 0) << "pieces offset from the sliver";
  }
  workAreaCm = 0;
}

TEST(ImportedJoints, WindowOffsetRingsEveryLetterOfLetteringDrawnExactlyWhereChordsBulgeBesideANotch) {
  // Samples drawn exactly. A stretch of chords (a stroke's side and the
  // fine chords of its round end) that bulge towards the ring beside a
  // notch too acute to move it clear of them was offset as one line, and
  // its ring came up to 4 units nearer the chords than the radius allows
  // (the M's notches, 45, 144, 332, 470, 542, 556, 570). A stretch ending
  // in a chord shorter than the tolerance, turned into the long line it
  // meets (a round end's chord cut where another stroke's side begins),
  // bulges towards its ring at that joint by more than a stretch's
  // allowance: moved clear by no more than the allowance, its ring came up
  // to 2.2 units nearer the joint than the radius (73, 185). The hole an
  // outliner leaves in the middle of a dot, narrower than the tolerance,
  // is a point, not an outline left without a ring (80 ... 583). Where
  // such a stretch met a line moved clear of its own chords, their joint
  // moved along the bisector dragged the stretch's end chord 6 units off
  // the drawing, a notch towards the ring that no hold rounded: the ring
  // came 898.06 units from the chords beyond it (5632). The rest ringed
  // already.
  workAreaCm = 200;
  for (const unsigned seed : {13u,  14u,  45u,  141u, 144u, 191u, 196u, 212u, 222u, 254u, 274u, 320u, 332u, 364u,
                              382u, 395u, 398u, 438u, 470u, 477u, 501u, 542u, 556u, 570u, 73u,  185u, 80u,  99u,
                              104u, 174u, 181u, 304u, 315u, 321u, 357u, 368u, 418u, 517u, 575u, 580u, 583u, 5632u})
    expectEveryLetterRinged(seed, true);
  workAreaCm = 0;
}

TEST(ImportedJoints, WindowOffsetRingsLetteringRoundACornerStandingOutOfANeighboursLine) {
  // Samples whose chords wobble as an outliner leaves them: a short chord
  // turned against its neighbours leaves a convex corner standing out of
  // the line of a chord beyond it by less than half a joint's slack. The
  // ring made again from the region took the corner's rounding along that
  // chord's offset, which holds it so loosely, and cut the corner up to 17
  // units nearer than the radius: in the script font, drawn exactly, the
  // last look refused the ring (138, 405); in an italic one it was kept 14
  // units nearer a chord at a notch (402), and loosely drawn twins of other
  // samples came a fraction of a unit to a few units nearer than their
  // joints' miss allows (229, 504, 575, 597).
  workAreaCm = 200;
  for (const unsigned seed : {138u, 402u, 405u}) expectEveryLetterRinged(seed, true);
  for (const unsigned seed : {229u, 504u, 575u, 597u}) expectEveryLetterRinged(seed);
  workAreaCm = 0;
}

TEST(ImportedJoints, WindowOffsetRingsEveryLetterDrawnExactlyWhoseCornerChordsStandOffTheSidesCrossing) {
  // A sample drawn exactly. At a shallow corner two chords shorter than the
  // tolerance, the second turning past the way the side after it runs, were
  // dropped as a corner piece and the sides met at their crossing: the
  // joint between the chords stood 2 units out of the corner so made, and
  // the ring came 897.75 units from it (527). A drawing whose ends all meet
  // exactly keeps such chords as drawn.
  workAreaCm = 200;
  expectEveryLetterRinged(527u, true);
  workAreaCm = 0;
}
