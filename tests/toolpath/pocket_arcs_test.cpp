// Contour pockets of outlines drawn as many short arcs, as imported
// drawings have roundings, circles and smooth curves: each is cleared as the
// shape it stands for. Rounded rectangles whose corners are 2 to 50 arcs,
// circles of 20 to 400 arcs, ellipses, cams, splines and wavy outlines of
// arcs about different centres, arcs whose centres lie a little off,
// turned, on the shipped and a left-handed setting. The region the tool sweeps is measured
// with an independent polygon library against the shape opened by the tool
// (all a tool of that radius can reach inside it); every pass keeps the
// tool radius from every arc as drawn; no box says the pocket stopped.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/numbers.h"
#include "clipper_measure.h"
#include "drawn_piece.h"
#include "engine/engine_fixture.h"
#include "geometry/convcl.h"
#include "interchange/dxf_import.h"
#include "platform/system.h"
#include "toolpath/pocket_passes.h"

namespace pocket_arcs {

using namespace clippermeasure;

constexpr double PI = 3.14159265358979323846;
constexpr double MM = 566.929133858;  // MachineUnit per millimetre
constexpr double TOOL = 3.175;        // mm
constexpr double RADIUS = TOOL / 2 * MM;
constexpr double ROUNDING = 0.003 * MM;  // how much nearer than the radius a pass may come

// ---- an outline in the user's frame (mm): the arcs from one vertex to the
// next, each about its own centre (a line where it has none).

struct Vertex {
  double x, y;
};
struct Arc {
  Vertex from, to, c;
  bool ccw;
};
struct Outline {
  std::string name;
  std::vector<Arc> arcs;
  // The shape drawn whole, as points round it every so far (mm), for the
  // reference: the arcs of one circle, or the curve they follow.
  std::vector<Vertex> shape;
  // How far the ends of an arc may lie off its circle beyond their
  // rounding (mm): a pass may come that much nearer the arc as drawn.
  double error = 0;
};

Vertex polar(Vertex c, double r, double a) { return {c.x + r * std::cos(a), c.y + r * std::sin(a)}; }

// Arcs of one circle about c from angle a0 turning by `sweep` (radians,
// signed), in n arcs.
void circleArcs(std::vector<Arc>& out, Vertex c, double r, double a0, double sweep, int n) {
  for (int k = 0; k < n; ++k)
    out.push_back({polar(c, r, a0 + sweep * k / n), polar(c, r, a0 + sweep * (k + 1) / n), c, sweep > 0});
}

// The arc from a to b that passes through m: its centre where the middle
// perpendiculars of a-m and m-b cross.
Arc throughThree(Vertex a, Vertex m, Vertex b) {
  const double ax = m.x - a.x, ay = m.y - a.y, bx = b.x - m.x, by = b.y - m.y;
  const double d = 2 * (ax * by - ay * bx);
  const double a2 = a.x * a.x + a.y * a.y, m2 = m.x * m.x + m.y * m.y, b2 = b.x * b.x + b.y * b.y;
  const double cx = (a2 * (m.y - b.y) + m2 * (b.y - a.y) + b2 * (a.y - m.y)) / d;
  const double cy = (a2 * (b.x - m.x) + m2 * (a.x - b.x) + b2 * (m.x - a.x)) / d;
  return {a, b, {cx, cy}, d > 0};
}

// A w x h rectangle about the origin whose corners of radius rc are n arcs
// of one circle each, its sides lines.
Outline roundedRectangle(double w, double h, double rc, int n) {
  Outline o;
  o.name = std::to_string(int(w)) + " x " + std::to_string(int(h)) + " mm rectangle, corners of radius " +
           std::to_string(rc).substr(0, 4) + " mm in " + std::to_string(n) + " arcs";
  const double x = w / 2 - rc, y = h / 2 - rc;
  const Vertex centres[] = {{x, -y}, {x, y}, {-x, y}, {-x, -y}};
  for (int q = 0; q < 4; ++q) {
    const double a0 = (q - 1) * PI / 2;
    circleArcs(o.arcs, centres[q], rc, a0, PI / 2, n);
    const Vertex end = polar(centres[q], rc, a0 + PI / 2), next = polar(centres[(q + 1) % 4], rc, a0 + PI / 2);
    o.arcs.push_back({end, next, {std::nan(""), 0}, true});  // a side
    for (int k = 0; k <= 90; ++k) o.shape.push_back(polar(centres[q], rc, a0 + PI / 2 * k / 90));
  }
  return o;
}

Outline circle(double r, int n) {
  Outline o;
  o.name = "circle of radius " + std::to_string(int(r)) + " mm in " + std::to_string(n) + " arcs";
  circleArcs(o.arcs, {0, 0}, r, 0.3, 2 * PI, n);
  for (int k = 0; k < 1440; ++k) o.shape.push_back(polar({0, 0}, r, 2 * PI * k / 1440));
  return o;
}

// A closed curve drawn as n arcs, each through three of its points: the
// arcs have centres of their own and meet at a slight angle, as a spline
// exported as arcs does.
template <class Curve>
Outline curveAsArcs(const std::string& name, Curve at, int n) {
  Outline o;
  o.name = name + " in " + std::to_string(n) + " arcs";
  for (int k = 0; k < n; ++k)
    o.arcs.push_back(throughThree(at(2 * PI * k / n), at(2 * PI * (k + 0.5) / n), at(2 * PI * (k + 1) / n)));
  for (int k = 0; k < 4000; ++k) o.shape.push_back(at(2 * PI * k / 4000));
  return o;
}

Outline ellipse(double a, double b, int n) {
  return curveAsArcs(
      "ellipse " + std::to_string(int(2 * a)) + " x " + std::to_string(int(2 * b)) + " mm",
      [a, b](double t) { return Vertex{a * std::cos(t), b * std::sin(t)}; }, n);
}

// A round outline whose radius waves k times round it.
Outline wavy(double r, double amp, int k, int n) {
  return curveAsArcs(
      "outline of radius " + std::to_string(int(r)) + " mm waving " + std::to_string(k) + " times",
      [=](double t) {
        const double q = r + amp * std::sin(k * t);
        return Vertex{q * std::cos(t), q * std::sin(t)};
      },
      n);
}

// The arcs with each centre moved by up to `by` mm, their ends kept.
Outline centresOff(Outline o, double by, std::mt19937& rng) {
  std::uniform_real_distribution<double> U(-1, 1);
  o.name += ", centres off by up to " + std::to_string(by).substr(0, 5) + " mm";
  o.error = by * std::sqrt(2.0);
  for (Arc& a : o.arcs)
    if (!std::isnan(a.c.x)) a.c.x += by * U(rng), a.c.y += by * U(rng);
  return o;
}

// ---- the outline in the store, and what the test measures it with

using drawnpiece::Piece;
using drawnpiece::distanceTo;
using drawnpiece::pieceOf;

// Points along a piece at most `step` apart, its start included.
std::vector<std::pair<double, double>> pointsOf(const Piece& p, double step) {
  std::vector<std::pair<double, double>> out;
  if (!p.arc) {
    out.push_back({p.x1, p.y1});
  } else {
    out.push_back({p.cx + p.r * std::cos(p.a0), p.cy + p.r * std::sin(p.a0)});
  }
  drawnpiece::along(p, step, out);
  return out;
}

struct Setting {
  const char* name;
  uint8_t coordinatesystem;
  int32_t origin;
};
const Setting SETTINGS[] = {{"shipped axes", 0, 1}, {"left-handed axes, origin top left", 1, 0}};

struct Job {
  Outline outline;
  double turn = 0;  // degrees
  const Setting* setting = &SETTINGS[0];
  // How far in from the middle of the first arc the click lies (mm); a
  // click outside the outline is a negative distance.
  double click = 0.5;
  // The grid the file that brought the outline wrote its ends and centres
  // to (mm): 0.001 for three decimals in mm, 0.0254 in inches; 0 for none.
  double grid = 0;
  // Brought by a DXF file in inches that gives each arc as its centre,
  // radius and angles on that grid, as CAD programs write arcs: the ends
  // are worked out from them, and neighbours' ends miss each other by
  // the rounding.
  bool byCentre = false;
  // Where the outline's origin is placed in the user's frame (mm).
  double px = 120, py = 90;
  // Brought by a DXF file in inches as one closed polyline: each arc by its
  // two ends on the job's grid and the bulge of the arc between the curve's
  // exact points, as a curve exported as arcs is often written.
  bool byBulge = false;
};

struct Made {
  PocketResult result;
  std::vector<std::string> boxes;
  std::vector<Piece> drawn;
  std::vector<CadObject> passes;
  Path shape;  // the shape drawn whole, in the store
  double miss = 0;  // how far the drawn pieces' ends miss each other, at most (mm)
  // A store point in the drawing's own frame: from the middle of its first
  // piece (an arc's centre), its y the user's way, whatever the setting or
  // where a file put the drawing.
  double ox = 0, oy = 0;
  bool flipped = false;
  std::pair<double, double> user(double x, double y) const { return {x - ox, flipped ? oy - y : y - oy}; }
};

// The outline turned and placed at the job's place in the user's frame, as a
// DXF file in inches gives it: each arc by its centre, radius and angles,
// the centre and radius on the job's grid.
std::string dxfByCentre(const Job& job) {
  const double c = std::cos(job.turn * PI / 180), s = std::sin(job.turn * PI / 180);
  const auto inches = [&](Vertex v) {
    const double X = job.px + v.x * c - v.y * s, Y = job.py + v.x * s + v.y * c;
    return Vertex{std::round(X / job.grid) * job.grid / 25.4, std::round(Y / job.grid) * job.grid / 25.4};
  };
  const int decimals = static_cast<int>(std::lround(-std::log10(job.grid / 25.4)));
  std::string text = "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n1\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  for (const Arc& a : job.outline.arcs) {
    const Vertex from = a.ccw ? a.from : a.to, to = a.ccw ? a.to : a.from;
    const double r = std::round(std::hypot(from.x - a.c.x, from.y - a.c.y) / job.grid) * job.grid / 25.4;
    const Vertex ct = inches(a.c);
    char arc[300];
    std::snprintf(arc, sizeof arc, "0\nARC\n8\n0\n10\n%.*f\n20\n%.*f\n40\n%.*f\n50\n%.4f\n51\n%.4f\n", decimals, ct.x,
                  decimals, ct.y, decimals, r, std::atan2(from.y - a.c.y, from.x - a.c.x) * 180 / PI + job.turn,
                  std::atan2(to.y - a.c.y, to.x - a.c.x) * 180 / PI + job.turn);
    text += arc;
  }
  return text + "0\nENDSEC\n0\nEOF\n";
}

// The outline turned and placed at the job's place in the user's frame, as a
// closed polyline in inches: its vertices on the job's grid, each arc's
// bulge that of the arc through the curve's exact points.
std::string dxfByBulge(const Job& job) {
  const double c = std::cos(job.turn * PI / 180), s = std::sin(job.turn * PI / 180);
  const int decimals = static_cast<int>(std::lround(-std::log10(job.grid / 25.4)));
  std::string text = "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n1\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  text += "0\nLWPOLYLINE\n8\n0\n90\n" + std::to_string(job.outline.arcs.size()) + "\n70\n1\n";
  for (const Arc& a : job.outline.arcs) {
    const double X = job.px + a.from.x * c - a.from.y * s, Y = job.py + a.from.x * s + a.from.y * c;
    const double r = std::hypot(a.from.x - a.c.x, a.from.y - a.c.y);
    const double chord = std::hypot(a.to.x - a.from.x, a.to.y - a.from.y);
    const double sweep = 2 * std::asin(std::min(1.0, chord / (2 * r)));
    char vertex[200];
    std::snprintf(vertex, sizeof vertex, "10\n%.*f\n20\n%.*f\n42\n%.10f\n", decimals,
                  std::round(X / job.grid) * job.grid / 25.4, decimals, std::round(Y / job.grid) * job.grid / 25.4,
                  std::tan(sweep / 4) * (a.ccw ? 1 : -1));
    text += vertex;
  }
  return text + "0\nENDSEC\n0\nEOF\n";
}

// The shape the pieces draw, in the order they were drawn: points along
// each, run from the end nearer where the one before ended.
Path shapeThrough(const std::vector<Piece>& drawn) {
  std::vector<std::pair<double, double>> all;
  const auto apart = [](std::pair<double, double> a, std::pair<double, double> b) {
    return std::hypot(a.first - b.first, a.second - b.second);
  };
  for (size_t k = 0; k < drawn.size(); ++k) {
    std::vector<std::pair<double, double>> pts = pointsOf(drawn[k], 20.0);
    if (k == 1 && std::min(apart(all.front(), pts.front()), apart(all.front(), pts.back())) <
                      std::min(apart(all.back(), pts.front()), apart(all.back(), pts.back())))
      std::reverse(all.begin(), all.end());
    if (k > 0 && apart(pts.back(), all.back()) < apart(pts.front(), all.back())) std::reverse(pts.begin(), pts.end());
    all.insert(all.end(), pts.begin(), pts.end());
  }
  Path shape;
  for (const auto& [x, y] : all) shape.push_back(ip(x, y));
  return shape;
}

Made clicked(const Job& job, EngineFixture& x, Made& m);

// The outline turned and placed at the job's place in the user's frame, drawn
// into the store through the setting's axes, and its pocket clicked 0.5 mm
// inside the middle of its first arc, headless.
Made pocket(const Job& job) {
  EngineFixture x;
  x.f.installfolder = defaultInstallFolder();
  EXPECT_TRUE(x.f.readconfigfunc());
  x.f.metricfunc();
  x.f.coordinatesystem = job.setting->coordinatesystem;
  x.f.workspaceorigin = job.setting->origin;
  x.f.drilldiameter = TOOL / 10;
  x.f.duplicate = 1;
  const double c = std::cos(job.turn * PI / 180), s = std::sin(job.turn * PI / 180);
  const auto store = [&](Vertex v) {
    double X = job.px + v.x * c - v.y * s, Y = job.py + v.x * s + v.y * c;
    if (job.grid > 0) X = std::round(X / job.grid) * job.grid, Y = std::round(Y / job.grid) * job.grid;
    return std::pair<double, double>{double(x.f.usertoaxisxfunc(roundhalf(X * MM))),
                                     double(x.f.usertoaxisyfunc(roundhalf(Y * MM)))};
  };
  // The store's y runs the other way on the shipped axes: a turn
  // counter-clockwise for the user is clockwise there.
  const bool mirrored = x.f.coordinatesystem == 0;
  Made m;
  if (job.byCentre || job.byBulge) {
    readDxfText(job.byBulge ? dxfByBulge(job) : dxfByCentre(job));
    for (int32_t i = 0; i < x.f.objnum; ++i) {
      objects[i].depth = 0.2;
      m.drawn.push_back(pieceOf(objects[i]));
    }
    m.shape = shapeThrough(m.drawn);
    return clicked(job, x, m);
  }
  for (const Vertex& v : job.outline.shape) {
    const double X = job.px + v.x * c - v.y * s, Y = job.py + v.x * s + v.y * c;
    m.shape.push_back(ip(x.f.usertoaxisxfunc(roundhalf(X * MM)), x.f.usertoaxisyfunc(roundhalf(Y * MM))));
  }
  for (const Arc& a : job.outline.arcs) {
    const auto [ax, ay] = store(a.from);
    const auto [bx, by] = store(a.to);
    CadObject o;
    if (std::isnan(a.c.x)) {
      o = makeLine(int32_t(ax), int32_t(ay), int32_t(bx), int32_t(by));
    } else {
      const auto [cx, cy] = store(a.c);
      o = drawnpiece::storedArc(cx, cy, ax, ay, bx, by, a.ccw != mirrored);
    }
    o.depth = 0.2;
    x.add(o);
    m.drawn.push_back(pieceOf(o));
  }
  return clicked(job, x, m);
}

// The pocket clicked beside the middle of the first arc (or line) as
// drawn in the store, moved in or out, headless.
Made clicked(const Job& job, EngineFixture& x, Made& m) {
  const Piece& p = m.drawn[0];
  m.ox = p.arc ? p.cx : (p.x1 + p.x2) / 2, m.oy = p.arc ? p.cy : (p.y1 + p.y2) / 2;
  m.flipped = x.f.coordinatesystem == 0;
  const double by = std::fabs(job.click) * MM;
  double rx, ry, ox, oy;  // the click on one side and on the other
  if (p.arc) {
    const double a = p.a0 + p.sweep / 2;
    rx = p.cx + (p.r - by) * std::cos(a), ry = p.cy + (p.r - by) * std::sin(a);
    ox = p.cx + (p.r + by) * std::cos(a), oy = p.cy + (p.r + by) * std::sin(a);
  } else {
    const double l = std::hypot(p.x2 - p.x1, p.y2 - p.y1), nx = (p.y2 - p.y1) / l, ny = (p.x1 - p.x2) / l;
    rx = (p.x1 + p.x2) / 2 + by * nx, ry = (p.y1 + p.y2) / 2 + by * ny;
    ox = (p.x1 + p.x2) / 2 - by * nx, oy = (p.y1 + p.y2) / 2 - by * ny;
  }
  if ((PointInPolygon(ip(rx, ry), m.shape) == 0) == (job.click > 0)) std::swap(rx, ox), std::swap(ry, oy);
  EXPECT_EQ(PointInPolygon(ip(rx, ry), m.shape) != 0, job.click > 0) << "the click is on the wrong side";
  m.miss = largestEndMiss(objects, static_cast<size_t>(x.f.objnum), 0.1 * MM) / MM;
  m.result = contourPocket(selectPocketContour(0), std::round(rx), std::round(ry), 0.0);
  if (m.result.uncut) x.user->MessageBox(uncutPocketMessage(m.result, true), "Warning !", 0);
  m.boxes = x.user->boxes();
  m.passes.assign(routs, routs + x.f.tracecnt);
  return m;
}

// The region the tool sweeps along the passes, each run of elements that
// follow on from each other one path; with `in`, in the user's frame of
// that pocket's setting.
Paths swept(const std::vector<CadObject>& passes, const Made* in = nullptr) {
  Paths paths;
  for (const CadObject& e : passes) {
    // Lines by their ends, arcs in chords within a quarter unit of them.
    const Piece piece = pieceOf(e);
    std::vector<std::pair<double, double>> pts =
        pointsOf(piece, piece.arc ? std::max(2.0, 2 * std::sqrt(2 * 0.25 * piece.r)) : 1e300);
    // An arc's points run counter-clockwise; the tool runs from (x1, y1).
    if (std::hypot(pts.front().first - e.x1, pts.front().second - e.y1) >
        std::hypot(pts.back().first - e.x1, pts.back().second - e.y1))
      std::reverse(pts.begin(), pts.end());
    const auto [fx, fy] = in ? in->user(pts.front().first, pts.front().second) : pts.front();
    const bool follows = !paths.empty() && std::hypot(fx - paths.back().back().X / S, fy - paths.back().back().Y / S) < 2.0;
    if (!follows) paths.emplace_back();
    for (size_t k = follows ? 1 : 0; k < pts.size(); ++k) {
      const auto [x, y] = in ? in->user(pts[k].first, pts[k].second) : pts[k];
      paths.back().push_back(ip(x, y));
    }
  }
  // Grown by a hair more than the radius: the inner edge of one pass and
  // the outer edge of the pass after next lie on one line, and would cross
  // each other at every chord.
  return clip(grownOpen(paths, RADIUS + 2), {}, ClipperLib::ctUnion);
}

// How much of each region (MachineUnit²) lies farther than `tolerance` from
// the other.
double beyond(const Paths& a, const Paths& b, double tolerance) {
  return areaOf(clip(a, grownClosed(b, tolerance), ClipperLib::ctDifference)) +
         areaOf(clip(b, grownClosed(a, tolerance), ClipperLib::ctDifference));
}

// The least distance from a pass to the pieces as drawn (MachineUnit),
// sampled two units apart; pieces far from an element are passed over.
double nearestToDrawn(const std::vector<CadObject>& passes, const std::vector<Piece>& drawn) {
  double least = 1e300;
  for (const CadObject& e : passes) {
    const Piece q = pieceOf(e);
    const double reach = RADIUS * 1.5;
    std::vector<const Piece*> near;
    for (const Piece& p : drawn)
      if (p.bx0 < q.bx1 + reach && p.bx1 > q.bx0 - reach && p.by0 < q.by1 + reach && p.by1 > q.by0 - reach)
        near.push_back(&p);
    if (near.empty()) continue;
    for (const auto& [px, py] : pointsOf(q, 2.0))
      for (const Piece* p : near) least = std::min(least, distanceTo(*p, px, py));
  }
  return least;
}

struct Verdict {
  int passes = 0;
  double off = 0;      // area of the region swept and the shape's opening beyond 0.05 mm of each other
  double nearest = 0;  // mm, the least distance from a pass to the drawing
  int still = 0, zigzags = 0;  // moves of no length, and moves back and forth
};

Verdict check(const Job& job) {
  const Made m = pocket(job);
  Verdict v;
  v.passes = m.result.passes;
  EXPECT_FALSE(m.result.uncut) << "the pocket stopped after " << m.result.passes << " passes";
  EXPECT_TRUE(m.boxes.empty()) << m.boxes.front();
  EXPECT_GT(m.result.passes, 0);
  if (m.passes.empty()) return v;
  // Moves that follow on from each other: none of no length, and no zig-zag
  // (a move that turns back on the one before it and is turned back on by
  // the one after it).
  const auto follows = [&](size_t k) {
    const CadObject &a = m.passes[k - 1], &b = m.passes[k];
    return std::hypot(double(a.x2) - b.x1, double(a.y2) - b.y1) <= 3;
  };
  const auto turnsBack = [&](size_t k) {
    const CadObject &a = m.passes[k - 1], &b = m.passes[k];
    const double ax = a.x2 - a.x1, ay = a.y2 - a.y1, bx = b.x2 - b.x1, by = b.y2 - b.y1;
    return follows(k) && ax * bx + ay * by < -0.5 * std::hypot(ax, ay) * std::hypot(bx, by);
  };
  for (size_t k = 1; k < m.passes.size(); ++k) {
    const CadObject& b = m.passes[k];
    if (follows(k) && b.kind == KindLine && b.x1 == b.x2 && b.y1 == b.y2) ++v.still;
    if (k + 1 < m.passes.size() && turnsBack(k) && turnsBack(k + 1)) ++v.zigzags;
  }
  EXPECT_EQ(v.still, 0) << "moves of no length";
  EXPECT_EQ(v.zigzags, 0) << "zig-zag moves";
  v.nearest = nearestToDrawn(m.passes, m.drawn);
  // The store keeps an arc by its centre and radius in whole units, so its
  // ends may lie off its own circle even where the file wrote them exactly:
  // neighbours then miss each other, and a pass that turns where they meet
  // may come as much nearer one of them. The drawing is off itself by the
  // larger of what it was written with and what the store made of it.
  const double drawingOff = std::max(job.outline.error + job.grid * std::sqrt(2.0), m.miss);
  EXPECT_GE(v.nearest, RADIUS - ROUNDING - drawingOff * MM)
      << "a pass comes " << (RADIUS - v.nearest) / MM << " mm nearer the drawing than the tool radius";
  // All that the tool can reach inside the shape: the shape opened by the
  // tool radius.
  const Paths opened = grownClosed(grownClosed({m.shape}, -RADIUS), RADIUS);
  v.off = beyond(swept(m.passes), opened, 0.05 * MM);
  EXPECT_LE(v.off, 1.0) << "the swept region differs from the shape's by " << v.off / (MM * MM) << " mm^2";
  v.nearest /= MM;
  return v;
}

std::string describe(const Job& j) {
  char text[300];
  std::snprintf(text, sizeof text, "%s, turned %.1f deg, %s", j.outline.name.c_str(), j.turn, j.setting->name);
  return text;
}

void report(const Job& j, const Verdict& v) {
  std::printf("[ arcs     ] %-96s %3d passes, off %.3f mm^2, nearest %.4f mm\n", describe(j).c_str(), v.passes,
              v.off / (MM * MM), v.nearest);
}

TEST(PocketArcs, TheIssuesOutlinesOfManyArcsAreClearedAsTheirShapes) {
  // 40 x 30 mm with corners of 5 mm in 24 arcs each, and a circle of radius
  // 30 mm in 200 arcs; drawn with one arc a corner, or one circle, they are
  // cleared in as many passes.
  for (const Setting& s : SETTINGS) {
    for (const auto& [many, one] :
         {std::pair{roundedRectangle(40, 30, 5, 24), roundedRectangle(40, 30, 5, 1)},
          std::pair{circle(30, 200), circle(30, 1)}}) {
      const Job j{many, 0, &s}, clean{one, 0, &s};
      SCOPED_TRACE(describe(j));
      const Verdict v = check(j);
      const Verdict w = check(clean);
      report(j, v);
      EXPECT_EQ(v.passes, w.passes) << "not the passes of the shape drawn whole";
    }
  }
}

// A w x h mm rectangle of lines about the origin, open by `gap` mm at the
// corner where its last side meets its first: the last side stops short,
// both stop short alike, or the first stops short.
Outline rectangle(double w, double h, double gap, int how = 0) {
  Outline o;
  char name[80];
  const char* where[] = {"its last side short", "both sides short", "its first side short"};
  std::snprintf(name, sizeof name, "%.0f x %.0f mm rectangle open by %.2f mm, %s", w, h, gap, where[how]);
  o.name = name;
  const Vertex v[] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
  for (int q = 0; q < 4; ++q) o.arcs.push_back({v[q], v[(q + 1) % 4], {std::nan(""), 0}, true});
  const double g = how == 1 ? gap / std::sqrt(2.0) : gap;
  if (how <= 1) o.arcs.back().to.y += g;
  if (how >= 1) o.arcs.front().from.x += g;
  for (const Vertex& c : v) o.shape.push_back(c);
  return o;
}

// A round cam of two lobes, its radius 20 mm waving by `wave` mm, its waist
// drawn in; its arcs are numbered from `first` of the n.
Outline cam(int n, double wave = 7, int first = 0) {
  const double from = 2 * PI * first / n;
  return curveAsArcs(
      "cam of two lobes waving by " + std::to_string(wave).substr(0, 3) + " mm",
      [wave, from](double t) {
        const double q = 20 + wave * std::cos(2 * (t + from));
        return Vertex{q * std::cos(t + from), q * std::sin(t + from)};
      },
      n);
}

// A closed uniform cubic B-spline through the control points (mm) drawn
// as n arcs, as a program that exports splines as arcs writes it: its
// curvature changes all along, unlike an ellipse's or a cam's.
Outline spline(int n) {
  static const Vertex P[] = {{26, 2}, {17, 15}, {3, 13}, {-10, 21}, {-25, 9}, {-21, -10}, {-6, -14}, {10, -21}};
  constexpr int m = std::size(P);
  return curveAsArcs(
      "spline of 8 points",
      [](double t) {
        const double u = t / (2 * PI) * m, f = u - std::floor(u);
        const int i = static_cast<int>(std::floor(u));
        const double b0 = (1 - f) * (1 - f) * (1 - f) / 6, b1 = (3 * f * f * f - 6 * f * f + 4) / 6,
                     b2 = (-3 * f * f * f + 3 * f * f + 3 * f + 1) / 6, b3 = f * f * f / 6;
        const Vertex &p0 = P[(i + m - 1) % m], &p1 = P[i % m], &p2 = P[(i + 1) % m], &p3 = P[(i + 2) % m];
        return Vertex{b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x, b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y};
      },
      n);
}

// Clicked outside, the two rings round the shape sweep the band a tool
// wide round it: all of the shape grown by three tool radii, none of the
// shape itself, within 0.05 mm.
void checkBandRound(const Job& job) {
  const Made m = pocket(job);
  EXPECT_EQ(m.result.passes, 2);
  if (m.passes.empty()) return;
  const Paths band = clip(grownClosed({m.shape}, 3 * RADIUS), {m.shape}, ClipperLib::ctDifference);
  const double off = beyond(swept(m.passes), band, 0.05 * MM);
  EXPECT_LE(off, 1.0) << "the swept region differs from the band round the shape by " << off / (MM * MM) << " mm^2";
}

// The pocket against the same pocket of its twin (the curve drawn with few
// arcs, or the outline closed): as many passes, no box, the tool radius
// kept from the drawing, and the region swept within `within` mm of the
// twin's.
void checkAgainst(const Job& job, const Job& twin, double within) {
  const Made m = pocket(job), t = pocket(twin);
  EXPECT_FALSE(m.result.uncut) << "the pocket stopped after " << m.result.passes << " passes";
  EXPECT_TRUE(m.boxes.empty()) << m.boxes.front();
  EXPECT_EQ(m.result.passes, t.result.passes) << "not the passes of its twin";
  if (m.passes.empty() || t.passes.empty()) return;
  const double error = job.outline.error + job.grid * std::sqrt(2.0);
  const double nearest = nearestToDrawn(m.passes, m.drawn);
  EXPECT_GE(nearest, RADIUS - ROUNDING - error * MM)
      << "a pass comes " << (RADIUS - nearest) / MM << " mm nearer the drawing than the tool radius";
  const double off = beyond(swept(m.passes), swept(t.passes), within * MM);
  EXPECT_LE(off, 1.0) << "the swept region differs from the twin's by " << off / (MM * MM) << " mm^2";
  std::printf("[ twin     ] %-96s %3d passes (twin %d), off %.3f mm^2, nearest %.4f mm\n", describe(job).c_str(),
              m.result.passes, t.result.passes, off / (MM * MM), nearest / MM);
}

namespace {
// A curve written as many arcs to three decimals on `grid` (mm), its twin
// drawn with few, and where it is clicked (mm outside its line; below 0,
// inside).
constexpr double MMGRID = 0.001, INCHGRID = 0.0254, INCH4GRID = 0.00254;
struct CurveCase {
  Outline many, few;
  double click, grid;
  const Setting* setting;
  double turn = 17;  // degrees
  bool byCentre = false;  // see Job
};
}  // namespace

TEST(PocketArcs, CurvesWrittenToThreeDecimalsArePocketedAsTheCurveDrawnWithFewArcs) {
  // Clicked outside, a curve gets the rings of its twin, however many
  // arcs it is written as, and they sweep the band round its shape;
  // clicked inside, its inside is cleared as its shape. Written to three decimals of an inch, its arcs meet at angles
  // and its ends lie off their circles by as much as 0.018 mm.
  const CurveCase cases[] = {
      {ellipse(30, 10, 200), ellipse(30, 10, 48), -0.07, MMGRID, &SETTINGS[0]},
      {ellipse(25, 15, 300), ellipse(25, 15, 60), -0.5, INCHGRID, &SETTINGS[0]},
      {ellipse(25, 15, 300), ellipse(25, 15, 60), -0.5, INCHGRID, &SETTINGS[1]},
      {wavy(24, 1.5, 5, 240), wavy(24, 1.5, 5, 80), -0.3, INCHGRID, &SETTINGS[0]},
      {cam(90), cam(30), -1, MMGRID, &SETTINGS[1]},
      {cam(90), cam(30), 3.5, INCHGRID, &SETTINGS[0]},
      {ellipse(30, 10, 200), ellipse(30, 10, 48), 1, MMGRID, &SETTINGS[1]},
      {spline(300), spline(60), 2, INCHGRID, &SETTINGS[0]},
      {spline(48), spline(96), 1, MMGRID, &SETTINGS[1]},
      {cam(48), cam(30), -0.5, INCHGRID, &SETTINGS[0]},
      // The first ring goes out of one of its points round a thin lobe and
      // back to it: the second is made round the ring without it.
      {ellipse(30, 10, 400), ellipse(30, 10, 48), -0.5, INCHGRID, &SETTINGS[0], 0},
  };
  for (const CurveCase& c : cases) {
    const Job j{c.many, c.turn, c.setting, c.click, c.grid}, twin{c.few, c.turn, c.setting, c.click, 0};
    SCOPED_TRACE(describe(j) + (c.grid > MMGRID ? ", to 3 decimals in inches" : ", to 3 decimals in mm") +
                 ", clicked " + std::to_string(c.click) + " mm in");
    if (c.click > 0) report(j, check(j));
    else checkBandRound(j);
    checkAgainst(j, twin, 0.05);
  }
}

TEST(PocketArcs, CurveWrittenAsManyArcsIsPocketedInAboutAsFewMovesAsDrawnWithFew) {
  // Clicked outside or inside, the passes of a curve written as hundreds
  // of arcs are made from a few arcs fitted to it: not one move for each
  // arc drawn, which is what made such a pocket several times slower than
  // the curve drawn with few arcs. The passes are still those of the few
  // arcs.
  const CurveCase cases[] = {
      {ellipse(30, 10, 200), ellipse(30, 10, 48), -1, INCHGRID, &SETTINGS[0]},
      {ellipse(30, 10, 200), ellipse(30, 10, 48), -0.07, MMGRID, &SETTINGS[1]},
      {ellipse(25, 15, 300), ellipse(25, 15, 60), -0.5, MMGRID, &SETTINGS[1]},
      {wavy(24, 1.5, 5, 240), wavy(24, 1.5, 5, 80), -0.3, INCHGRID, &SETTINGS[0]},
      {cam(90), cam(30), -1, MMGRID, &SETTINGS[1]},
      {cam(90), cam(30), -1, INCHGRID, &SETTINGS[0]},
      {cam(90), cam(30), 3.5, MMGRID, &SETTINGS[0]},
      {cam(90), cam(30), 1, INCHGRID, &SETTINGS[1]},
      {ellipse(30, 10, 200), ellipse(30, 10, 48), 1, MMGRID, &SETTINGS[1]},
      {spline(300), spline(60), 2, MMGRID, &SETTINGS[0]},
      // Arcs of about a tenth of a millimetre, too short to show their
      // curvature alone where the curve is flattest.
      {ellipse(30, 10, 1000), ellipse(30, 10, 48), -1, MMGRID, &SETTINGS[0]},
      {ellipse(30, 10, 1000), ellipse(30, 10, 48), -0.5, MMGRID, &SETTINGS[1]},
      {ellipse(30, 10, 1000), ellipse(30, 10, 48), 1, MMGRID, &SETTINGS[1]},
      {ellipse(30, 10, 1000), ellipse(30, 10, 48), 1, MMGRID, &SETTINGS[0]},
      // Written to three decimals of an inch, such arcs show the grid's
      // steps more than their bend.
      {ellipse(30, 10, 1000), ellipse(30, 10, 48), -0.5, INCHGRID, &SETTINGS[1]},
      {ellipse(30, 10, 1000), ellipse(30, 10, 48), -0.5, INCHGRID, &SETTINGS[0]},
      {ellipse(30, 10, 1000), ellipse(30, 10, 48), 1, INCHGRID, &SETTINGS[0]},
      // Turned 45 degrees, the offsets' trim leaves a spur out and back
      // along the first ring, which is no move of its own.
      {ellipse(30, 10, 1000), ellipse(30, 10, 48), -0.5, INCHGRID, &SETTINGS[0], 45},
      // To four decimals of an inch, their ends within 0.005 mm of the
      // curve, at any turn.
      {ellipse(30, 10, 400), ellipse(30, 10, 48), -0.5, INCH4GRID, &SETTINGS[0], 0},
      {ellipse(30, 10, 1000), ellipse(30, 10, 48), -0.5, INCH4GRID, &SETTINGS[1], 17},
      {ellipse(30, 10, 1000), ellipse(30, 10, 48), 1, INCH4GRID, &SETTINGS[0], 45},
      // Arcs of one curve that meet exactly, about centres a few hundredths
      // apart, are two arcs, not one circle: taken as one, the ring came
      // 0.008 mm nearer one of them than the drawing's rounding allows
      // (written as arcs on the grid, or by centre, radius and angles).
      {ellipse(30, 10, 48), ellipse(30, 10, 48), -0.5, INCH4GRID, &SETTINGS[0], 63},
      {ellipse(30, 10, 48), ellipse(30, 10, 48), -0.5, INCH4GRID, &SETTINGS[1], 45, true},
  };
  for (const CurveCase& c : cases) {
    const Job j{c.many, c.turn, c.setting, c.click, c.grid, c.byCentre}, twin{c.few, c.turn, c.setting, c.click, 0};
    SCOPED_TRACE(describe(j) + ", clicked " + std::to_string(c.click) + " mm in");
    const Made m = pocket(j), t = pocket(twin);
    EXPECT_EQ(m.result.passes, t.result.passes);
    EXPECT_LE(m.passes.size(), 2 * t.passes.size()) << "moves, against " << t.passes.size() << " drawn with few arcs";
    if (c.click > 0) report(j, check(j));
    else checkBandRound(j);
    checkAgainst(j, twin, 0.05);
  }
}

TEST(PocketArcs, ASplineWithOneArcStoredAsItsChordGetsItsTwinsRingsFromOutside) {
  // Drawn as arcs each through three of its points, the spline has one arc
  // at its bend's turning point so nearly straight that its sweep rounds
  // to nothing in the store's angle unit and its centre lies beyond the
  // store's range: it is stored as its chord, as the DXF importer stores
  // it (0.35 mm long in 300 arcs, 1.9 mm in 60). Its ring piece is as short
  // as the chord, far shorter than 1.25 tool radii, yet the tool goes round
  // it as round the arcs either side: clicked outside, the curve still gets
  // both rings of its twin, on either axes, drawn exactly or to three
  // decimals of a millimetre or an inch, at any turn.
  const CurveCase cases[] = {
      {spline(300), spline(60), -0.3, INCHGRID, &SETTINGS[1]},
      {spline(300), spline(60), -0.3, MMGRID, &SETTINGS[0]},
      {spline(60), spline(96), -0.5, 0, &SETTINGS[0], 45},
  };
  for (const CurveCase& c : cases) {
    const Job j{c.many, c.turn, c.setting, c.click, c.grid}, twin{c.few, c.turn, c.setting, c.click, 0};
    SCOPED_TRACE(describe(j) + ", clicked " + std::to_string(c.click) + " mm in");
    checkBandRound(j);
    checkBandRound(twin);
    checkAgainst(j, twin, 0.05);
  }
}

// A circle of radius r (mm) in two arcs, with a flat of `flat` mm cut
// across its bottom: the flat meets the arcs at a corner.
Outline flattenedCircle(double r, double flat) {
  Outline o;
  o.name = "circle of radius " + std::to_string(int(r)) + " mm flattened by a " + std::to_string(flat).substr(0, 4) +
           " mm line";
  const double h = std::asin(flat / (2 * r)), a0 = -PI / 2 + h, sweep = 2 * PI - 2 * h;
  circleArcs(o.arcs, {0, 0}, r, a0, sweep, 2);
  o.arcs.push_back({polar({0, 0}, r, a0 + sweep), polar({0, 0}, r, a0), {std::nan(""), 0}, true});
  for (int k = 0; k <= 720; ++k) o.shape.push_back(polar({0, 0}, r, a0 + sweep * k / 720));
  return o;
}

TEST(PocketArcs, AShortLineEndsTheRingsOutsideOnlyWhereItMeetsItsArcsAtACorner) {
  // A line shorter than 1.25 tool radii between two arcs: where it runs on
  // from them in line (the sides of a rectangle with round corners) the
  // tool goes round it as round the arcs, and gets both rings; where it
  // meets them at a corner (a flat 1.5 mm long across a circle of radius
  // 3 mm, 14.5 degrees off the arcs) the size rule ends the rings after
  // the first, as at a chamfer between two sides, and the box says so.
  const struct {
    Outline outline;
    int passes;
    bool boxed;
  } rows[] = {
      {roundedRectangle(11, 11, 5, 2), 2, false},
      {roundedRectangle(11.5, 30, 5, 3), 2, false},
      {flattenedCircle(3, 1.5), 1, true},
  };
  for (const auto& row : rows)
    for (const Setting& s : SETTINGS) {
      const Job j{row.outline, 17, &s, -0.5};
      SCOPED_TRACE(describe(j));
      const Made m = pocket(j);
      EXPECT_EQ(m.result.passes, row.passes);
      if (row.boxed) {
        ASSERT_EQ(m.boxes.size(), 1u);
        EXPECT_NE(m.boxes[0].find("has a piece shorter than 1.25 times the tool's radius"), std::string::npos)
            << m.boxes[0];
      } else {
        EXPECT_TRUE(m.boxes.empty()) << m.boxes.front();
      }
    }
}

TEST(PocketArcs, ASmallCurveWrittenAsManyArcsInInchesIsPocketedOutsideAsItsTwin) {
  // At the tight ends of a small ellipse, its arcs written to three
  // decimals of an inch are shorter than the tolerance and lie on circles
  // a little apart, whose offsets stay within the slack of each other:
  // the passes still go round it as round the curve drawn with few arcs.
  // (The fit leaves those arcs as drawn: more moves than the twin's.)
  // To four decimals, each arc there is shorter than the tolerance and
  // they bend away from the circle of the last longer arc before them:
  // the ring goes round them, not across the tip on that circle.
  struct Case {
    double grid, turn;
    const Setting* setting;
  };
  const Case cases[] = {{INCHGRID, 17, &SETTINGS[0]}, {INCHGRID, 17, &SETTINGS[1]}, {INCHGRID, 63, &SETTINGS[0]},
                        {INCHGRID, 63, &SETTINGS[1]}, {INCH4GRID, 0, &SETTINGS[0]}, {INCH4GRID, 17, &SETTINGS[1]},
                        {INCH4GRID, 45, &SETTINGS[0]}};
  for (const Case& c : cases) {
    const Job j{ellipse(12, 6, 1000), c.turn, c.setting, -0.5, c.grid},
        twin{ellipse(12, 6, 48), c.turn, c.setting, -0.5, 0};
    SCOPED_TRACE(describe(j) + (c.grid > INCH4GRID ? ", to 3 decimals in inches" : ", to 4 decimals in inches"));
    checkBandRound(j);
    checkAgainst(j, twin, 0.05);
  }
}

TEST(PocketArcs, ACurveOfManyArcsInInchesClickedOutsideGetsTheRingsOfItsTwinOrABoxNamingThoseMade) {
  // The 60 x 20 mm ellipse as 48 to 1000 arcs to three or four decimals of
  // an inch, clicked 0.5 mm outside. Where its arcs meet at a slight bend
  // on circles nearly tangent inside each other, the offsets of two such
  // arcs cross twice, close together: joined at the crossing beyond the
  // corner, the ring came nearer one of them than the tool allows and was
  // refused (the first ring of 48 arcs, the second of 400 to four
  // decimals). Such rings are made as the twin's; so is the second ring
  // round 200 to 1000 arcs to three decimals, which was refused at some
  // turns. Where a ring is still
  // not made, the job is left unfinished and a box names the rings that
  // were: turned 60 degrees, the second ring came back not whole and the
  // pocket stopped after one ring, saying nothing.
  struct Case {
    int arcs;
    double grid, turn;
    const Setting* setting;
    bool twins;  // gets the twin's rings
  };
  const Case cases[] = {{400, INCH4GRID, 17, &SETTINGS[1], true}, {400, INCH4GRID, 6, &SETTINGS[0], true},
                        {200, INCH4GRID, 4, &SETTINGS[1], true},  {48, INCHGRID, 60, &SETTINGS[1], true},
                        {1000, INCHGRID, 62, &SETTINGS[1], true}, {200, INCHGRID, 18, &SETTINGS[1], true},
                        {400, INCHGRID, 38, &SETTINGS[0], true},  {1000, INCHGRID, 20, &SETTINGS[1], true},
                        {1000, INCHGRID, 84, &SETTINGS[0], true}, {400, INCHGRID, 60, &SETTINGS[0], false}};
  for (const Case& c : cases) {
    const Job j{ellipse(30, 10, c.arcs), c.turn, c.setting, -0.5, c.grid},
        twin{ellipse(30, 10, 48), c.turn, c.setting, -0.5, 0};
    SCOPED_TRACE(describe(j) + (c.grid > INCH4GRID ? ", to 3 decimals in inches" : ", to 4 decimals in inches"));
    if (c.twins) {
      checkAgainst(j, twin, 0.05);
      continue;
    }
    const Made m = pocket(j), t = pocket(twin);
    ASSERT_EQ(t.result.passes, 2);
    ASSERT_GT(m.result.passes, 0);
    const double nearest = nearestToDrawn(m.passes, m.drawn);
    EXPECT_GE(nearest, RADIUS - ROUNDING - c.grid * std::sqrt(2.0) * MM)
        << "a pass comes " << (RADIUS - nearest) / MM << " mm nearer the drawing than the tool radius";
    if (m.result.passes == t.result.passes) {
      EXPECT_TRUE(m.boxes.empty()) << m.boxes.front();
      continue;
    }
    EXPECT_TRUE(m.result.uncut);
    ASSERT_EQ(m.boxes.size(), 1u) << m.result.passes << " of its twin's " << t.result.passes << " rings, and no box";
    EXPECT_NE(m.boxes.front().find("after " + std::to_string(m.result.passes) + " passes, before its width round"),
              std::string::npos)
        << m.boxes.front();
  }
}

// How many of the passes' moves start farther from where the one before
// ends than the store's rounding (2 units), other than where the next ring
// starts, half a millimetre or more away. An arc runs either way between
// its ends.
int jointsMissed(const std::vector<CadObject>& passes) {
  int missed = 0;
  for (size_t k = 1; k < passes.size(); ++k) {
    const CadObject &a = passes[k - 1], &b = passes[k];
    double gap = 1e300;
    for (const bool as : {false, true})
      for (const bool bs : {false, true})
        gap = std::min(gap, std::hypot(double(as ? a.x2 : a.x1) - (bs ? b.x2 : b.x1),
                                       double(as ? a.y2 : a.y1) - (bs ? b.y2 : b.y1)));
    missed += gap > 2 && gap < 0.5 * MM;
  }
  return missed;
}

TEST(PocketArcs, TheRingsRoundArcsWrittenToDecimalsOfAnInchKeepTheRadiusFromEachArcLessTheirMiss) {
  // Arcs of the ellipse about centres a few hundredths apart, each within
  // the drawing's rounding of the one before's circle, are offset as one
  // arc only where the circle through their ends keeps to each of them as
  // closely: the circle through the ends of two such arcs at its tight
  // end, turned off the first's, passed 0.02 mm outside the second's
  // middle, and the ring round it came that much nearer it.
  // A thousand arcs to four decimals: at the tight end the offsets of two
  // neighbours lie on nearly tangent circles, one a unit inside the other,
  // and run on side by side; joined by a line from the one's end back to
  // the other's start, the ring cut 0.01 mm inside the outer one.
  // Each ring closes within the store's rounding: the offsets of two arcs
  // whose circles part by a few units kept each its own end, less than
  // two units from the other's, and rounded on their own these lay up to
  // 2.8 units apart; and where a piece too short to store lay between two
  // such joints, its neighbours were left apart by both misses, 3 units.
  // Where the offsets of such arcs are joined within the rules' slack
  // (two stand-ins for pairs of arcs meeting at a slight angle, a ring
  // carried on along one arc's circle past its neighbours, an arc joined
  // to the next a few units off its circle), the ring came up to 0.006 mm
  // nearer than that, however far what the rules took lay from the
  // drawing: it is held to the drawing's own miss, each arc as its
  // centre, radius and angles draw it, and made a hair farther out where
  // it came nearer.
  struct Case {
    int arcs;
    double turn;
    const Setting* setting;
    double grid = INCHGRID;
    double a = 30, b = 10;  // the ellipse's half axes (mm)
    bool byCentre = false;  // see Job
  };
  const Case cases[] = {
      {48, 50, &SETTINGS[1]}, {48, 22, &SETTINGS[1]}, {400, 70, &SETTINGS[1]}, {1000, 54, &SETTINGS[1], INCH4GRID},
      {1000, 70, &SETTINGS[0]},
      {1000, 39, &SETTINGS[0]}, {400, 0, &SETTINGS[1]}, {48, 73, &SETTINGS[0]}, {1000, 71, &SETTINGS[1]},
      {1000, 80, &SETTINGS[1], INCHGRID, 12, 6}, {1000, 90, &SETTINGS[0], MMGRID, 12, 6},
      {1000, 17, &SETTINGS[0], MMGRID, 15, 5}, {48, 88, &SETTINGS[1], INCH4GRID, 30, 10, true}};
  for (const Case& c : cases) {
    Job j{ellipse(c.a, c.b, c.arcs), c.turn, c.setting, -0.5, c.grid};
    j.byCentre = c.byCentre;
    SCOPED_TRACE(describe(j));
    const Made m = pocket(j);
    EXPECT_EQ(m.result.passes, 2);
    EXPECT_EQ(jointsMissed(m.passes), 0) << "joints of the rings left open by more than the store's rounding";
    const double nearest = nearestToDrawn(m.passes, m.drawn);
    EXPECT_GE(nearest, RADIUS - ROUNDING - m.miss * MM)
        << "a pass comes " << (RADIUS - nearest) / MM << " mm nearer the drawing than the tool radius, its ends missing by "
        << m.miss << " mm";
  }
}

TEST(PocketArcs, ACurveOfArcsGivenByCentreRadiusAndAnglesInInchesIsCutRoundAsItsShape) {
  // The 60 x 20 mm ellipse as a thousand arcs, each by its centre and
  // radius to three decimals of an inch: their ends miss each other by up
  // to 0.05 mm, and at the tight ends the ring goes round many joints, each
  // the tool's sweep about a point of the outline. Those sweeps are no
  // pieces of the ring that would say it had become too small: clicked
  // outside at the end of its long axis or beside its long side, it gets
  // both rings round it. At some turns the trim of the offsets leaves a
  // piece of a few units beside a joint of the ring, or a sliver of a loop
  // beside it as wide as the ends miss: the ring passes them by.
  struct Case {
    const Setting* setting;
    int first;  // the arc clicked beside
    double turn, click;
  };
  const Case cases[] = {{&SETTINGS[0], 0, 17, -0.4}, {&SETTINGS[0], 250, 17, -0.4}, {&SETTINGS[0], 0, 0, -0.5},
                        {&SETTINGS[0], 0, 45, -0.5}, {&SETTINGS[1], 0, 45, -0.5},   {&SETTINGS[0], 0, 63, -0.5}};
  for (const Case& c : cases) {
    Outline o = ellipse(30, 10, 1000);
    std::rotate(o.arcs.begin(), o.arcs.begin() + c.first, o.arcs.end());
    Job j{o, c.turn, c.setting, c.click, INCHGRID};
    j.byCentre = true;
    SCOPED_TRACE(describe(j) + (c.first ? ", clicked beside its long side" : ", clicked at its long axis"));
    const Made m = pocket(j);
    EXPECT_FALSE(m.result.uncut || m.result.open) << "the pocket stopped after " << m.result.passes << " passes";
    EXPECT_TRUE(m.boxes.empty()) << m.boxes.front();
    EXPECT_EQ(m.result.passes, 2);
    if (m.passes.empty()) continue;
    // The band a tool wide round the shape, within the ends' miss.
    const Paths band = clip(grownClosed({m.shape}, 3 * RADIUS), {m.shape}, ClipperLib::ctDifference);
    const double off = beyond(swept(m.passes), band, (0.05 + m.miss) * MM);
    EXPECT_LE(off, 1.0) << "the swept region differs from the band round the shape by " << off / (MM * MM) << " mm^2";
    const double nearest = nearestToDrawn(m.passes, m.drawn);
    EXPECT_GE(nearest, RADIUS - ROUNDING - m.miss * MM)
        << "a pass comes " << (RADIUS - nearest) / MM << " mm nearer the drawing than the tool radius";
  }
}

TEST(PocketArcs, ACamWhoseArcsNearItsInflectionsAreNearlyStraightIsCleared) {
  // Waving by 6 mm, the cam's 90 arcs each side of its four inflections
  // have radii of about 18.6 m: their sweep is some twenty of the store's
  // angle units. Clicked inside at its waist, between two such pairs, and
  // at a lobe.
  struct Case {
    int first, twinfirst;  // the arc clicked beside: the 90 arcs' and the twin's 30
    double click;
  };
  for (const Case& c : {Case{67, 22, 0.5}, Case{67, 22, 3.5}, Case{0, 0, 3.5}}) {
    for (const Setting& s : SETTINGS) {
      const Job j{cam(90, 6, c.first), 0, &s, c.click}, twin{cam(30, 6, c.twinfirst), 0, &s, c.click};
      SCOPED_TRACE(describe(j) + ", clicked " + std::to_string(c.click) + " mm in beside arc " +
                   std::to_string(c.first));
      report(j, check(j));
      checkAgainst(j, twin, 0.05);
    }
  }
}

TEST(PocketArcs, AnOutlineOpenByLessThanTheToolRadiusGetsTheRingsOfItsClosedTwinOutside) {
  // The ring's short piece across the gap is no element of the outline:
  // the pocket does not end on it. Where both sides stop short, the ring
  // cuts across the gap's corner where its twin's turns sharp: the passes
  // there lie inside the twin's by up to the tool radius.
  for (const double gap : {0.06, 0.1}) {
    for (const double click : {-0.3, -1.0}) {
      for (const Setting& s : SETTINGS) for (int how = 0; how < 3; ++how) {
        const Job j{rectangle(40, 30, gap, how), 0, &s, click}, twin{rectangle(40, 30, 0), 0, &s, click};
        SCOPED_TRACE(describe(j) + ", clicked " + std::to_string(-click) + " mm outside");
        checkAgainst(j, twin, gap + 1.6);
      }
    }
  }
}

TEST(PocketArcs, AWaistedOutlineIsClearedAcrossItsWaistWhereverItsNarrowestFallsBetweenPasses) {
  // Where the inside narrows to a waist, the passes come apart into one
  // loop for each lobe; the last pass that still goes round the waist runs
  // down both its sides, and the tool's two strokes there must meet in the
  // middle. The waist's half-width is a pass's distance from the wall (the
  // passes lie 1.5875 mm apart) and a hair more or less, so the lobes part
  // just after or just before that pass. Measured with no allowance: away
  // from the film on the wall (the passes may lie up to 0.02 mm farther off
  // it), no line of material, however thin, is left where the tool reaches.
  struct Case {
    Outline outline;
    const char* waist;
  };
  const Case cases[] = {
      {cam(90, 6), "14 mm: the pass 12.7 mm in runs 1.3 mm either side of its middle"},
      {cam(90, 7.299), "12.701 mm: the pass 12.7 mm in passes through it by 0.001 mm"},
      {cam(90, 7.305), "12.695 mm: the lobes part before the pass 12.7 mm in"},
      {cam(30, 7.299), "12.701 mm, drawn with few arcs"},
      {cam(90, 8.8885), "11.1115 mm: the pass 11.1125 mm in just misses it"},
      {ellipse(30, 10, 200), "an ellipse 20 mm across its middle: its last pass is a thin lens"},
  };
  for (const Case& c : cases) {
    const Job j{c.outline, 0, &SETTINGS[0], 3.5};
    SCOPED_TRACE(describe(j) + ", waist " + c.waist);
    const Made m = pocket(j);
    EXPECT_FALSE(m.result.uncut);
    EXPECT_TRUE(m.boxes.empty()) << m.boxes.front();
    if (m.passes.empty()) continue;
    const Paths reach = grownClosed(grownClosed({m.shape}, -RADIUS), RADIUS);
    const Paths uncut = clip(grownClosed(reach, -0.03 * MM), swept(m.passes), ClipperLib::ctDifference);
    double biggest = 0, x = 0, y = 0;
    for (const Path& p : uncut)
      if (std::fabs(Area(p)) > biggest) biggest = std::fabs(Area(p)), x = p.front().X / S / MM, y = p.front().Y / S / MM;
    EXPECT_LE(areaOf(uncut), 0.001 * MM * MM) << areaOf(uncut) / (MM * MM) << " mm^2 left uncut, the most round ("
                                              << x << ", " << y << ") mm in the store";
  }
}

// How far the passes lie from the outline as drawn beyond the tool radius
// (mm): the most any point of the drawing lies from its nearest pass (the
// film the wall pass leaves on the wall), and the least.
struct WallGap {
  double film = -1e300, nearest = 1e300;
};
WallGap wallGap(const Made& m) {
  WallGap g;
  std::vector<Piece> passes;
  for (const CadObject& e : m.passes) passes.push_back(pieceOf(e));
  const double reach = 2 * RADIUS;
  for (const Piece& d : m.drawn) {
    std::vector<const Piece*> near;
    for (const Piece& q : passes)
      if (q.bx0 < d.bx1 + reach && q.bx1 > d.bx0 - reach && q.by0 < d.by1 + reach && q.by1 > d.by0 - reach)
        near.push_back(&q);
    for (const auto& [x, y] : pointsOf(d, 0.05 * MM)) {
      double least = 1e300;
      for (const Piece* q : near) least = std::min(least, distanceTo(*q, x, y));
      g.film = std::max(g.film, least), g.nearest = std::min(g.nearest, least);
    }
  }
  g.film = (g.film - RADIUS) / MM, g.nearest = (g.nearest - RADIUS) / MM;
  return g;
}

TEST(PocketArcs, TheWallPassInsideACurveWrittenAsManyArcsLiesTheToolRadiusFromItAsItsTwinsDoes) {
  // The 60 x 20 mm ellipse as 200 to 1000 arcs, and a cam as 90, written
  // to three decimals of a millimetre or four of an inch, turned, clicked
  // inside: its passes are offset from a few arcs fitted to it, and the
  // wall pass lies the tool radius from the wall as its twin's drawn with
  // few arcs does, within 0.005 mm and the steps of the drawing's own
  // rounding (its grid's and the store's): fitted up to 0.02 or 0.04 mm
  // inside the arcs, it left that film on the ellipse's long sides. No
  // nearer than the radius by more than the rounding, in as many passes and
  // about as many moves as the twin.
  constexpr double UNIT = 1 / MM;  // the store's rounding (mm)
  const std::pair<Outline, Outline> curves[] = {{ellipse(30, 10, 200), ellipse(30, 10, 48)},
                                                {ellipse(30, 10, 400), ellipse(30, 10, 48)},
                                                {ellipse(30, 10, 1000), ellipse(30, 10, 48)},
                                                {cam(90), cam(30)}};
  for (const auto& [many, few] : curves)
    for (const double grid : {MMGRID, INCH4GRID})
      for (const double turn : {0.0, 17.0, 45.0, 63.0})
        for (const Setting& s : SETTINGS) {
          const Job j{many, turn, &s, 1, grid}, twin{few, turn, &s, 1, 0};
          SCOPED_TRACE(describe(j) + (grid > MMGRID ? ", to 4 decimals in inches" : ", to 3 decimals in mm"));
          const Made m = pocket(j), t = pocket(twin);
          EXPECT_FALSE(m.result.uncut);
          EXPECT_EQ(m.result.passes, t.result.passes);
          EXPECT_LE(m.passes.size(), 2 * t.passes.size()) << "moves, against " << t.passes.size() << " of the twin";
          if (m.passes.empty()) continue;
          const WallGap g = wallGap(m);
          EXPECT_LE(g.film, 0.005 + (grid + UNIT) * std::sqrt(2.0)) << "the wall pass leaves a film of " << g.film << " mm";
          EXPECT_GE(g.nearest, -(ROUNDING / MM + grid * std::sqrt(2.0)))
              << "a pass comes " << -g.nearest << " mm nearer the drawing than the tool radius";
        }
}

TEST(PocketArcs, TheFirstRingRoundACurveWrittenAsManyArcsLiesTheToolRadiusFromItAsItsTwinsDoes) {
  // The 30 x 10 and 60 x 20 mm ellipses as 200 to 1000 arcs, written to
  // three decimals of a millimetre or four of an inch, turned, clicked
  // 0.5 mm outside: the first ring lies the tool radius from the curve as
  // its twin's drawn with few arcs does, within the same bound as the wall
  // pass inside it, and one unit of the store more: where the rules' ring
  // came nearer an arc as cut than the tool radius less the drawing's own
  // miss, it is made again less than a unit farther out, and leaves that
  // much more film. Offset from arcs fitted up to 0.04 mm outside the drawn
  // ones, it left that much stock on the part. Both rings, as the twin's.
  constexpr double UNIT = 1 / MM;  // the store's rounding (mm)
  for (const double a : {15.0, 30.0})
    for (const int n : {200, 400, 1000})
      for (const double grid : {MMGRID, INCH4GRID})
        for (const double turn : {0.0, 17.0, 45.0, 63.0})
          for (const Setting& s : SETTINGS) {
            const Job j{ellipse(a, a / 3, n), turn, &s, -0.5, grid}, twin{ellipse(a, a / 3, 48), turn, &s, -0.5, 0};
            SCOPED_TRACE(describe(j) + (grid > MMGRID ? ", to 4 decimals in inches" : ", to 3 decimals in mm"));
            const Made m = pocket(j), t = pocket(twin);
            EXPECT_FALSE(m.result.uncut);
            EXPECT_TRUE(m.boxes.empty()) << m.boxes.front();
            EXPECT_EQ(m.result.passes, t.result.passes);
            if (m.passes.empty()) continue;
            const double bound = 0.005 + (grid + UNIT) * std::sqrt(2.0);
            const WallGap g = wallGap(m), tg = wallGap(t);
            EXPECT_LE(tg.film, bound) << "the twin's first ring lies " << tg.film << " mm beyond the radius";
            EXPECT_LE(g.film, bound + UNIT) << "the first ring lies " << g.film << " mm beyond the radius, the twin's "
                                     << tg.film << " mm";
          }
}

// Rounds of the random families; more with QUORVIK_PROPERTY_ROUNDS set.
int propertyRounds(int usual) {
  const char* v = std::getenv("QUORVIK_PROPERTY_ROUNDS");
  return v ? std::max(1, std::atoi(v)) : usual;
}

TEST(PocketArcs, OutlinesOfManyArcsAreClearedAsTheShapeTheyDraw) {
  const unsigned seed = 834;
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> U(0, 1);
  const auto pick = [&](int lo, int hi) { return lo + static_cast<int>(U(rng) * (hi - lo + 1)); };
  for (int round = 0; round < propertyRounds(1); ++round) {
    SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round));
    const std::vector<Outline> outlines{
        roundedRectangle(30 + 20 * U(rng), 20 + 15 * U(rng), 2 + 6 * U(rng), pick(2, 50)),
        roundedRectangle(25 + 20 * U(rng), 25 + 10 * U(rng), 4 + 4 * U(rng), pick(2, 50)),
        circle(8 + 25 * U(rng), pick(20, 400)),
        circle(10 + 20 * U(rng), pick(20, 400)),
        ellipse(18 + 12 * U(rng), 11 + 5 * U(rng), pick(24, 200)),
        wavy(20 + 8 * U(rng), 1.5, pick(3, 6), pick(60, 240)),
        centresOff(circle(10 + 20 * U(rng), pick(20, 400)), 0.008, rng),
        centresOff(roundedRectangle(30 + 20 * U(rng), 20 + 15 * U(rng), 3 + 5 * U(rng), pick(2, 50)), 0.008, rng),
    };
    for (const Outline& o : outlines) {
      const Job j{o, 360 * U(rng), &SETTINGS[pick(0, 1)]};
      SCOPED_TRACE(describe(j));
      report(j, check(j));
    }
  }
  // A drawing of a later round, whatever the count: a wavy outline whose
  // arcs, stored by whole units, end off their own circles, so that
  // neighbours miss each other at a joint the pass turns at.
  const Job later{wavy(20.396065448153724, 1.5, 3, 103), 71.482641277898153, &SETTINGS[1]};
  SCOPED_TRACE("a later round: " + describe(later));
  report(later, check(later));
}

}  // namespace pocket_arcs

namespace pocket_arcs {

// The ten axis settings: right- and left-handed, each with its origin top
// left, bottom left, in the middle, top right and bottom right.
const Setting TEN[] = {{"right-handed, origin top left", 0, 0},     {"shipped axes", 0, 1},
                       {"right-handed, origin in the middle", 0, 2}, {"right-handed, origin top right", 0, 3},
                       {"right-handed, origin bottom right", 0, 4},  {"left-handed, origin top left", 1, 0},
                       {"left-handed, origin bottom left", 1, 1},    {"left-handed, origin in the middle", 1, 2},
                       {"left-handed, origin top right", 1, 3},      {"left-handed, origin bottom right", 1, 4}};

TEST(PocketArcs, ACurveOfManyArcsClickedOutsideGetsItsTwinsRingsInTheSamePlacesOnEverySetting) {
  // Curves written as 48 to 1000 arcs in millimetres and inches to three
  // and four decimals, turned, clicked 0.5 to 2 mm outside: on the
  // shipped axes the rings of the twin drawn with few arcs, no box; on the
  // other nine settings as many rings, sweeping the same band in the
  // user's frame within 0.05 mm. A ring round many arcs had pieces that
  // are no offset of any drawn piece (a kink a few units across where the
  // fitted offsets were joined, an arc fitted about a centre of its own),
  // and their radii ended the pocket after one ring, saying nothing, on
  // right-handed axes only; the second ring, held to the first as the
  // rules took it, was refused for coming 0.005 mm nearer it than the
  // tool's radius where two nearly tangent arcs' offsets ran a hair past
  // their crossing. Round a wavy outline of 1000 arcs to three decimals of
  // an inch the first ring, on right-handed axes, stepped back and ran on
  // alongside itself: the second ring, made round it, found the sliver a
  // contour of its own and the pocket stopped after one ring. The fixed
  // cases of 48 arcs, that one, and a spline-like curve and a cam of 1000
  // arcs to three decimals of an inch turned 45 degrees (the spline's
  // nearly straight arcs stored as their chords where their sweep rounds
  // to nothing) are looked at on all ten settings, the rest and a seeded
  // sample of the family on one more.
  struct Case {
    Outline many, few;
    double grid, turn, click;
    bool byCentre = false;
    int settings = 1;  // looked at on the shipped axes and this many more
  };
  std::vector<Case> cases = {
      {wavy(20, 1.5, 8, 48), wavy(20, 1.5, 8, 24), INCH4GRID, 17, -0.5, true, 9},
      {wavy(20, 1.5, 8, 48), wavy(20, 1.5, 8, 24), INCH4GRID, 63, -0.5, false, 9},
      {wavy(20, 1.5, 8, 1000), wavy(20, 1.5, 8, 48), INCH4GRID, 17, -0.5},
      {wavy(20, 1.5, 8, 1000), wavy(20, 1.5, 8, 48), INCHGRID, 17, -2},
      {wavy(20, 1.5, 8, 1000), wavy(20, 1.5, 8, 48), INCHGRID, 63, -0.5, false, 9},
      {spline(1000), spline(48), INCHGRID, 45, -0.5, false, 9},
      {cam(1000), cam(30), INCHGRID, 45, -0.5, false, 9},
  };
  const unsigned seed = 118;
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> U(0, 1);
  const auto pick = [&](int lo, int hi) { return lo + static_cast<int>(U(rng) * (hi - lo + 1)); };
  for (int round = 0; round < propertyRounds(1); ++round) {
    const int n = std::array{48, 200, 400, 1000}[pick(0, 3)];
    const std::pair<Outline, Outline> curves[] = {{ellipse(30, 10, n), ellipse(30, 10, 48)},
                                                  {wavy(20, 1.5, 8, n), wavy(20, 1.5, 8, std::min(n, 48))},
                                                  {cam(n), cam(30)}};
    const auto& [many, few] = curves[pick(0, 2)];
    const double grid = std::array{MMGRID, INCHGRID, INCH4GRID}[pick(0, 2)];
    cases.push_back({many, few, grid, 7.0 * pick(0, 12), -0.5 - 1.5 * U(rng), grid > MMGRID && U(rng) < 0.5});
  }
  const Setting& shipped = TEN[1];
  for (const Case& c : cases) {
    Job j{c.many, c.turn, &shipped, c.click, c.grid, c.byCentre};
    SCOPED_TRACE(describe(j) + ", to " + (c.grid == INCH4GRID ? "4 decimals in inches" : c.grid == INCHGRID ? "3 decimals in inches" : "3 decimals in mm") +
                 (c.byCentre ? " by centre, radius and angles" : "") + ", clicked " + std::to_string(-c.click) +
                 " mm outside, seed " + std::to_string(seed));
    const Made m = pocket(j), twin = pocket(Job{c.few, c.turn, &shipped, c.click, 0});
    ASSERT_EQ(twin.result.passes, 2);
    EXPECT_EQ(m.result.passes, twin.result.passes) << "rings, against its twin's";
    EXPECT_FALSE(m.result.uncut);
    EXPECT_TRUE(m.boxes.empty()) << m.boxes.front();
    const Paths band = swept(m.passes, &m);
    std::vector<const Setting*> others;
    for (const Setting& s : TEN)
      if (&s != &shipped) others.push_back(&s);
    std::shuffle(others.begin(), others.end(), rng);
    others.resize(static_cast<size_t>(c.settings));
    for (const Setting* s : others) {
      SCOPED_TRACE(s->name);
      j.setting = s;
      const Made o = pocket(j);
      EXPECT_EQ(o.result.passes, m.result.passes) << "rings, against the shipped axes'";
      EXPECT_EQ(o.result.uncut, m.result.uncut);
      const double off = beyond(swept(o.passes, &o), band, 0.05 * MM);
      EXPECT_LE(off, 1.0) << "the band swept differs from the shipped axes' by " << off / (MM * MM) << " mm^2";
    }
  }
}

TEST(PocketArcs, ACurveWrittenByEndsAndBulgesClickedOutsideGetsItsTwinsRingsOnEverySetting) {
  // An ellipse of 1000 arcs written as one closed polyline in inches, its
  // vertices to three decimals and each bulge that of the exact arc, so
  // that the file's rounding turns each short arc with its chord and
  // neighbours meet up to thirty degrees apart. Offset arc by arc, the
  // offsets of arcs about two families of centres passed within a few
  // units of each other several arcs on, the ring held to them came 6
  // units nearer the flat arcs than the radius, and the pocket made no
  // pass on any setting. Clicked 0.5 mm outside, upright and turned: the
  // twin's two rings on all ten settings, in the same band as on the
  // shipped axes, each keeping the tool's radius from the arcs as drawn.
  for (const double turn : {0.0, 45.0}) {
    const Outline many = ellipse(30, 10, 1000);
    const Setting& shipped = TEN[1];
    std::vector<const Setting*> settings{&shipped};  // the shipped axes first, to hold the others to
    for (const Setting& s : TEN)
      if (&s != &shipped) settings.push_back(&s);
    Paths band;
    for (const Setting* setting : settings) {
      const Setting& s = *setting;
      Job j{many, turn, &s, -0.5, INCHGRID};
      j.byBulge = true;
      SCOPED_TRACE(describe(j) + ", to 3 decimals in inches by ends and bulges, clicked 0.5 mm outside");
      const Made m = pocket(j), twin = pocket(Job{ellipse(30, 10, 48), turn, &s, -0.5, 0});
      ASSERT_EQ(twin.result.passes, 2);
      EXPECT_EQ(m.result.passes, twin.result.passes) << "rings, against its twin's";
      EXPECT_FALSE(m.result.uncut);
      EXPECT_TRUE(m.boxes.empty()) << m.boxes.front();
      const double drawingOff = std::max(INCHGRID * std::sqrt(2.0), m.miss);
      EXPECT_GE(nearestToDrawn(m.passes, m.drawn), RADIUS - ROUNDING - drawingOff * MM);
      if (&s == &shipped) {
        band = swept(m.passes, &m);
        continue;
      }
      const double off = beyond(swept(m.passes, &m), band, 0.05 * MM);
      EXPECT_LE(off, 1.0) << "the band swept differs from the shipped axes' by " << off / (MM * MM) << " mm^2";
    }
  }
}

}  // namespace pocket_arcs
