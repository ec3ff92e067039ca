// Contour pockets followed through the G-code the export writes with the
// shipped settings, move by move as a controller runs it (Z zeroed on the
// top of the stock): no rapid comes nearer the stock than the clearance,
// and the tool disc of every feed below the top stays inside the pocket,
// wherever the pocket is clicked. Shapes as imported drawings have them:
// corners and circles of many 0.05 mm lines, keyholes, dumbbells, notches.
// The areas come from an independent polygon library.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/numbers.h"
#include "arc_blocks.h"
#include "clipper_measure.h"
#include "costing/material_globals.h"
#include "engine/engine_fixture.h"
#include "geometry/convcl.h"
#include "platform/system.h"
#include "support/files.h"
#include "toolpath/pocket_passes.h"

namespace pocket_gcode_properties {

using namespace ClipperLib;
using namespace clippermeasure;

constexpr double PI = 3.14159265358979323846;
constexpr double MM = 566.929133858;  // MachineUnit per millimetre

// ---- the G-code as a controller runs it (absolute mm, incremental arc
// centres, G20/G21, G90/G91)

struct Move {
  bool rapid = false, arc = false, ccw = false;
  double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0, cx = 0, cy = 0;
};

std::vector<Move> run(const std::string& text) {
  std::vector<Move> moves;
  double x = 0, y = 0, z = 0, scale = 1;
  int motion = 0;
  bool incremental = false;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string w;
    bool has[3] = {false, false, false}, dwell = false;
    double v[3] = {0, 0, 0}, I = 0, J = 0;
    while (words >> w) {
      const char c = w[0];
      const double n = std::atof(w.c_str() + 1);
      if (c == 'G') {
        const int g = static_cast<int>(std::lround(n));
        if (g <= 3) motion = g;
        else if (g == 4) dwell = true;
        else if (g == 20) scale = 25.4;
        else if (g == 21) scale = 1;
        else if (g == 90) incremental = false;
        else if (g == 91) incremental = true;
      } else if (c == 'X' || c == 'Y' || c == 'Z') {
        has[c - 'X'] = true, v[c - 'X'] = n;
      } else if (c == 'I') {
        I = n;
      } else if (c == 'J') {
        J = n;
      }
    }
    if (dwell || !(has[0] || has[1] || has[2])) continue;
    Move m;
    m.x0 = x, m.y0 = y, m.z0 = z;
    double* cur[3] = {&x, &y, &z};
    for (int k = 0; k < 3; ++k)
      if (has[k]) *cur[k] = incremental ? *cur[k] + v[k] * scale : v[k] * scale;
    m.x1 = x, m.y1 = y, m.z1 = z;
    m.rapid = motion == 0;
    m.arc = motion >= 2;
    m.ccw = motion == 3;
    m.cx = m.x0 + I * scale, m.cy = m.y0 + J * scale;
    moves.push_back(m);
  }
  return moves;
}

// The tool centre of a feed across the table, in MachineUnit.
Path centrePath(const Move& m) {
  Path p;
  if (!m.arc) {
    p.push_back(ip(m.x0 * MM, m.y0 * MM));
    p.push_back(ip(m.x1 * MM, m.y1 * MM));
    return p;
  }
  const double r = std::hypot(m.x0 - m.cx, m.y0 - m.cy) * MM;
  const double a0 = std::atan2(m.y0 - m.cy, m.x0 - m.cx), a1 = std::atan2(m.y1 - m.cy, m.x1 - m.cx);
  double sweep = m.ccw ? a1 - a0 : a0 - a1;
  while (sweep <= 1e-12) sweep += 2 * PI;
  const double step = r > 1 ? 2 * std::acos(std::max(0.0, 1 - 0.05 / r)) : PI / 8;
  const int n = std::max(1, static_cast<int>(std::ceil(sweep / std::max(step, 1e-4))));
  for (int k = 0; k <= n; ++k) {
    const double a = a0 + (m.ccw ? 1 : -1) * sweep * k / n;
    p.push_back(ip(m.cx * MM + r * std::cos(a), m.cy * MM + r * std::sin(a)));
  }
  return p;
}

// ---- shapes, drawn in the store's frame from points in millimetres

struct Shape {
  std::string name;
  std::vector<CadObject> objects;
  std::vector<std::pair<double, double>> outline;  // MachineUnit, the store's frame
  std::vector<int> clicks;                          // objects clicked
};

int u(double mm) { return roundhalf(mm * MM); }

// A closed chain of lines through the points (mm).
Shape lines(const std::string& name, const std::vector<std::pair<double, double>>& pts) {
  Shape s;
  s.name = name;
  for (size_t i = 0; i < pts.size(); ++i) {
    const auto [ax, ay] = pts[i];
    const auto [bx, by] = pts[(i + 1) % pts.size()];
    s.objects.push_back(makeLine(u(ax), u(ay), u(bx), u(by)));
    s.outline.push_back({double(u(ax)), double(u(ay))});
  }
  return s;
}

// Points of a circle arc about (cx, cy) from angle a0 to a1 (degrees) in
// pieces of about `edge` mm, the last point left out.
void arcChain(std::vector<std::pair<double, double>>& pts, double cx, double cy, double r, double a0, double a1,
              double edge) {
  const int n = std::max(1, static_cast<int>(std::lround(std::fabs(a1 - a0) * PI / 180 * r / edge)));
  for (int k = 0; k < n; ++k) {
    const double a = (a0 + (a1 - a0) * k / n) * PI / 180;
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
}

// A w x h rectangle from (x, y) whose corners are each `n` lines on a
// radius rc.
Shape fineCorners(double x, double y, double w, double h, double rc, int n) {
  std::vector<std::pair<double, double>> pts;
  const double e = rc * PI / 2 / n;
  arcChain(pts, x + w - rc, y + rc, rc, -90, 0, e);
  arcChain(pts, x + w - rc, y + h - rc, rc, 0, 90, e);
  arcChain(pts, x + rc, y + h - rc, rc, 90, 180, e);
  arcChain(pts, x + rc, y + rc, rc, 180, 270, e);
  Shape s = lines("fine-corner rectangle", pts);
  // A long edge, the first and the middle line of a corner, the last line
  // of a corner before a long edge.
  s.clicks = {n - 1, 0, n / 2, 2 * n - 2};
  return s;
}

Shape polygonCircle(double cx, double cy, double r, double edge) {
  std::vector<std::pair<double, double>> pts;
  arcChain(pts, cx, cy, r, 0, 360, edge);
  Shape s = lines("circle of " + std::to_string(pts.size()) + " lines, r " + std::to_string(int(r)) + " mm", pts);
  s.clicks = {0, int(pts.size() / 3)};
  return s;
}

// A round head of radius rh about (cx, cy) and a slot of width sw and
// length sl below it (greater y), the head one arc or lines of `edge` mm.
Shape keyhole(double cx, double cy, double rh, double sw, double sl, double edge) {
  const double hy = std::sqrt(rh * rh - sw * sw / 4);
  const double a = std::atan2(hy, sw / 2) * 180 / PI;
  if (edge > 0) {
    std::vector<std::pair<double, double>> pts;
    arcChain(pts, cx, cy, rh, 180 - a, 360 + a, edge);
    pts.push_back({cx + sw / 2, cy + hy});
    pts.push_back({cx + sw / 2, cy + hy + sl});
    pts.push_back({cx - sw / 2, cy + hy + sl});
    pts.push_back({cx - sw / 2, cy + hy});
    Shape s = lines("keyhole of lines", pts);
    const int n = static_cast<int>(pts.size());
    s.clicks = {0, n / 2, n - 3, n - 2};
    return s;
  }
  Shape s;
  s.name = "keyhole";
  CadObject head = makeArc(u(cx), u(cy), u(rh), roundhalf((180 - a) * 3600), roundhalf((360 + a) * 3600));
  head.x1 = u(cx - sw / 2), head.y1 = u(cy + hy), head.x2 = u(cx + sw / 2), head.y2 = head.y1;
  s.objects.push_back(head);
  s.objects.push_back(makeLine(u(cx + sw / 2), u(cy + hy), u(cx + sw / 2), u(cy + hy + sl)));
  s.objects.push_back(makeLine(u(cx + sw / 2), u(cy + hy + sl), u(cx - sw / 2), u(cy + hy + sl)));
  s.objects.push_back(makeLine(u(cx - sw / 2), u(cy + hy + sl), u(cx - sw / 2), u(cy + hy)));
  const int n = 720;
  for (int k = 0; k <= n; ++k) {
    const double t = ((180 - a) + (180 + 2 * a) * k / n) * PI / 180;
    s.outline.push_back({u(cx) + u(rh) * std::cos(t), u(cy) + u(rh) * std::sin(t)});
  }
  s.outline.push_back({double(u(cx + sw / 2)), double(u(cy + hy + sl))});
  s.outline.push_back({double(u(cx - sw / 2)), double(u(cy + hy + sl))});
  s.clicks = {0, 1, 2, 3};
  return s;
}

// A square of side a from (x, y) with a notch w wide and deep in its first
// edge (a step of w when `step`).
Shape notched(double x, double y, double a, double w, bool step) {
  std::vector<std::pair<double, double>> pts{{x, y}};
  const double m = x + a / 2;
  if (step) {
    pts.push_back({m, y});
    pts.push_back({m, y - w});
    pts.push_back({x + a, y - w});
  } else {
    pts.push_back({m - w / 2, y});
    pts.push_back({m - w / 2, y - w});
    pts.push_back({m + w / 2, y - w});
    pts.push_back({m + w / 2, y});
    pts.push_back({x + a, y});
  }
  pts.push_back({x + a, y + a});
  pts.push_back({x, y + a});
  Shape s = lines(std::string(step ? "square with a step of " : "square with a notch of ") + std::to_string(w).substr(0, 4) + " mm", pts);
  const int n = static_cast<int>(pts.size());
  s.clicks = {0, 2, n - 2, n - 1};
  return s;
}

Shape dumbbell() {
  Shape s = lines("dumbbell", {{20, 20}, {50, 20}, {50, 33}, {54, 33}, {54, 20}, {84, 20},
                               {84, 50}, {54, 50}, {54, 40}, {50, 40}, {50, 50}, {20, 50}});
  s.clicks = {0, 2, 3, 6};
  return s;
}

// ---- one job

struct Outcome {
  int passes = 0;
  double outside = 0;      // area of the tool discs beyond the pocket grown by the slack
  double cleared = 0;      // share of the pocket the tool discs cover at full depth
  double lowestrapid = 1e9;  // the least height of a rapid across the table over the top (mm)
  double nearestrapid = 1e9; // the least height of a rapid above the stock under it, less the clearance (mm)
  int rapids = 0, feeds = 0;
  std::vector<std::string> messages;
};

// The pocket clicked on object `clicked` just inside it, exported with the
// shipped settings (in inches when `inches`).
Outcome job(const Shape& s, int clicked, bool inches) {
  EngineFixture x;
  x.f.installfolder = defaultInstallFolder();
  EXPECT_TRUE(x.f.readconfigfunc());
  x.f.metricfunc();
  x.f.depthwarningshown = 1;
  x.f.issuefeedrate = 1, x.f.rapidmoverate = 500, x.f.cuttingmoverate = 100, x.f.downcutrate = 50;
  x.f.drilldiameter = 0.3175;  // 1/8"
  matkind = 0;
  x.f.depthofsinglecut = 0.1;
  const double depth = 0.2;
  for (CadObject o : s.objects) {
    o.depth = depth;
    x.add(o);
  }
  // Just inside the clicked object, by its middle.
  Path outline;
  for (const auto& [px, py] : s.outline) outline.push_back(ip(px, py));
  const CadObject& o = objects[clicked];
  double mx = (o.x1 + o.x2) * 0.5, my = (o.y1 + o.y2) * 0.5, nx = o.y2 - o.y1, ny = o.x1 - o.x2;
  if (o.kind == KindArc) {
    const double a = (o.beginangle + o.endangle) * 0.5 / 3600 * PI / 180;
    mx = o.x3 + o.radius * std::cos(a), my = o.y3 + o.radius * std::sin(a), nx = std::cos(a), ny = std::sin(a);
  }
  const double nl = std::hypot(nx, ny);
  double rx = std::round(mx + nx / nl * 150), ry = std::round(my + ny / nl * 150);
  if (PointInPolygon(ip(rx, ry), outline) == 0) rx = std::round(mx - nx / nl * 150), ry = std::round(my - ny / nl * 150);
  EXPECT_NE(PointInPolygon(ip(rx, ry), outline), 0) << s.name << ": the click is not inside";
  const PocketResult r = contourPocket(selectPocketContour(clicked), rx, ry, 0.0);
  if (r.uncut) x.user->MessageBox(uncutPocketMessage(r, true), "Warning !", 0);
  Outcome out;
  out.passes = r.passes;
  out.messages = x.user->boxes();
  EXPECT_NEAR(x.f.clearancetomaterial, 0.5, 1e-9) << "the shipped clearance";
  const double clearance = x.f.clearancetomaterial * 10;

  if (inches) x.f.imperialfunc();
  static const std::string dir = makeScratchDir("pocket-gcode");
  x.user->files = {dir + "/job.rs", dir + "/job.nc"};
  x.user->answers = {IDOK, IDYES, IDYES};
  x.f.Export1Click();
  const std::string text = readFileText(dir + "/job.nc");
  if (inches) x.f.metricfunc();
  // Every arc ends on the circle about its centre through its start.
  const arcblocks::OffCircle off = arcblocks::worstOffCircle(text, "XYIJ");
  EXPECT_LE(off.mm, 0.004) << s.name << ": an arc whose end is " << off.mm << " mm off its circle: " << off.line;

  // The pocket in the frame of the G-code (MachineUnit from the work origin).
  Path pocket;
  for (const auto& [px, py] : s.outline)
    pocket.push_back(ip(x.f.axistouserxmdfunc(px), x.f.axistouserymdfunc(py)));
  const double radius = 0.3175 * 0.5 * conv.cmtomach;
  Paths inmaterial, fulldepth;
  std::vector<std::pair<double, double>> cutat;  // (x, y) mm where feeds reached a depth, and the depth
  std::vector<double> cutdepth;
  bool inopen = false, fullopen = false;
  // A run that goes over the same path as one before it (the next depth)
  // sweeps nothing new.
  const auto repeated = [](const Paths& runs) {
    for (size_t k = 0; k + 1 < runs.size(); ++k)
      if (runs[k] == runs.back()) return true;
    return false;
  };
  for (const Move& m : run(text)) {
    const bool across = std::hypot(m.x1 - m.x0, m.y1 - m.y0) > 1e-6;
    if (m.rapid) {
      if (inopen && repeated(inmaterial)) inmaterial.pop_back();
      inopen = fullopen = false;
      ++out.rapids;
      if (across) {
        out.lowestrapid = std::min({out.lowestrapid, m.z0, m.z1});
        out.nearestrapid = std::min({out.nearestrapid, m.z0 - clearance, m.z1 - clearance});
      } else if (m.z1 < m.z0) {
        // Down over a cut already made there: the clearance counts from
        // its floor.
        double floor = 0;
        for (size_t k = 0; k < cutat.size(); ++k)
          if (std::hypot(cutat[k].first - m.x1, cutat[k].second - m.y1) < 0.01) floor = std::min(floor, cutdepth[k]);
        out.nearestrapid = std::min(out.nearestrapid, m.z1 - floor - clearance);
      }
      continue;
    }
    ++out.feeds;
    cutat.push_back({m.x0, m.y0}), cutdepth.push_back(std::max(m.z0, m.z1));
    cutat.push_back({m.x1, m.y1}), cutdepth.push_back(std::max(m.z0, m.z1));
    // Feeds that follow each other make one path, so the discs are swept
    // along whole runs.
    const auto extend = [&](Paths& runs, bool& open) {
      const Path p = centrePath(m);
      if (!open) runs.push_back(p);
      else runs.back().insert(runs.back().end(), p.begin() + 1, p.end());
      open = true;
    };
    if (std::min(m.z0, m.z1) < -1e-6) extend(inmaterial, inopen);
    else inopen = false;
    if (across && std::max(m.z0, m.z1) <= -depth * 10 + 0.01) extend(fulldepth, fullopen);
    else fullopen = false;
  }
  if (inopen && repeated(inmaterial)) inmaterial.pop_back();
  // Relative moves in inches carry six decimals (0.0144 unit): over the
  // thousands of moves of a pass they may add up to a unit or so.
  const double slack = inches ? 2.0 : 1.0;
  const Paths swept = clip(grownOpen(inmaterial, radius), {}, ctUnion);
  out.outside = areaOf(clip(swept, grownClosed({pocket}, slack), ctDifference));
  const Paths cut = clip(grownOpen(fulldepth, radius), {}, ctUnion);
  out.cleared = 1.0 - areaOf(clip({pocket}, cut, ctDifference)) / areaOf({pocket});
  return out;
}

void expectSafeAndCleared(const Shape& s, bool inches, double floor) {
  for (const int c : s.clicks) {
    const Outcome r = job(s, c, inches);
    const std::string what = s.name + ", clicked on object " + std::to_string(c) + (inches ? ", inches" : "");
    SCOPED_TRACE(what);
    EXPECT_GT(r.feeds, 0);
    EXPECT_LE(r.outside, 1.0);
    EXPECT_GE(r.cleared, floor);
    EXPECT_GE(r.lowestrapid, 5.0 - 1e-4);
    EXPECT_GE(r.nearestrapid, -1e-4);
    EXPECT_TRUE(r.messages.empty()) << r.messages.front();
    std::printf("[ pocket   ] %-56s %3d passes, cleared %.4f, outside %.2f units^2, rapids >= %.3f mm\n",
                what.c_str(), r.passes, r.cleared, r.outside, r.lowestrapid);
  }
}

TEST(PocketGcodeProperties, FineCornersAndCirclesOfShortLines) {
  // 40 x 30 mm, each corner 40 lines of 0.05 mm on a 1.27 mm radius (less
  // than the tool's 1.5875 mm).
  expectSafeAndCleared(fineCorners(20, 20, 40, 30, 1.27, 40), false, 0.99);
  expectSafeAndCleared(polygonCircle(50, 50, 8, 0.05), false, 0.99);
  // The large circle (2513 lines) once: it is the slowest job.
  Shape large = polygonCircle(50, 50, 20, 0.05);
  large.clicks.resize(1);
  expectSafeAndCleared(large, true, 0.99);
}

TEST(PocketGcodeProperties, KeyholesDumbbellsAndNotches) {
  expectSafeAndCleared(keyhole(40, 30, 8, 6, 15, 0), false, 0.98);
  expectSafeAndCleared(keyhole(40, 30, 8, 6, 15, 0.05), true, 0.98);
  expectSafeAndCleared(dumbbell(), false, 0.98);
  expectSafeAndCleared(notched(20, 20, 30, 0.05, false), false, 0.99);
  expectSafeAndCleared(notched(20, 20, 30, 0.5, false), true, 0.99);
  expectSafeAndCleared(notched(20, 20, 30, 0.05, true), false, 0.99);
}

}  // namespace pocket_gcode_properties
