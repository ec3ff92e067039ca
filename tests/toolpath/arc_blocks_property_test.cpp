// No arc in the milling G-code that a controller cuts as the whole circle
// where the drawing has none. A G02/G03 whose end is its start, to the six
// decimals written, is a whole circle to every controller: the routed arc
// it stands for must be one (all of its circle but a unit or two). Held
// over the routed output of every generator (the contour pocket clicked
// inside and outside, the circular and zig-zag pockets, the window offset,
// automatic routing) on both handednesses and every work origin, exported
// in millimetres and in inches, for curves written as hundreds of short
// arcs to three and four decimals of an inch, as other programs write
// them, and outlines of few arcs and whole circles. The pocket and the
// offset make no arc whose two ends are one stored point.
// Every arc block of those programs ends on the circle about its centre
// through its start, within two units of the store, as controllers ask;
// and every routed arc of at most half a turn, drawn or made, goes through
// its own ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/numbers.h"
#include "arc_blocks.h"
#include "drawn_piece.h"
#include "engine/engine_fixture.h"
#include "geometry/convcl.h"
#include "platform/system.h"
#include "support/files.h"
#include "toolpath/pocket_passes.h"
#include "toolpath/routing.h"
#include "toolpath/zigzag.h"

namespace arc_blocks_properties {

constexpr double PI = 3.14159265358979323846;
constexpr double MM = 566.929133858;  // MachineUnit per millimetre
constexpr double TOOL = 3.175;        // mm
// The grids a file writes its points and centres to (mm): three and four
// decimals of an inch.
constexpr double INCH3 = 0.0254, INCH4 = 0.00254;
// How far an arc block's end may lie off the circle about its centre
// through its start (mm): two units of the store. Controllers refuse an
// arc beyond a few thousandths of a millimetre, or cut a spiral.
constexpr double OFFCIRCLE = 0.004;

// ---- drawings in the user's frame (mm), about their middle

struct Vertex {
  double x, y;
};
// A line from `from` to `to`, or an arc about `c` (a whole circle when
// `whole`, of radius |from - c|).
struct Piece {
  Vertex from, to, c;
  bool arc = false, ccw = true, whole = false;
};
struct Drawing {
  std::string name;
  std::vector<Piece> pieces;
};

Vertex polar(Vertex c, double r, double a) { return {c.x + r * std::cos(a), c.y + r * std::sin(a)}; }

// The arc from a to b through m.
Piece throughThree(Vertex a, Vertex m, Vertex b) {
  const double ax = m.x - a.x, ay = m.y - a.y, bx = b.x - m.x, by = b.y - m.y;
  const double d = 2 * (ax * by - ay * bx);
  const double a2 = a.x * a.x + a.y * a.y, m2 = m.x * m.x + m.y * m.y, b2 = b.x * b.x + b.y * b.y;
  const double cx = (a2 * (m.y - b.y) + m2 * (b.y - a.y) + b2 * (a.y - m.y)) / d;
  const double cy = (a2 * (b.x - m.x) + m2 * (a.x - b.x) + b2 * (m.x - a.x)) / d;
  return {a, b, {cx, cy}, true, d > 0};
}

// A closed curve, at(t) for t from 0 to 2 pi, as n arcs, each through
// three of its points, as a spline exported as arcs is written.
Drawing ofArcs(const std::string& name, const std::function<Vertex(double)>& at, int n) {
  Drawing d{name + " of " + std::to_string(n) + " arcs", {}};
  for (int k = 0; k < n; ++k)
    d.pieces.push_back(throughThree(at(2 * PI * k / n), at(2 * PI * (k + 0.5) / n), at(2 * PI * (k + 1) / n)));
  return d;
}

// An ellipse of half-axes a and b.
Drawing ellipse(double a, double b, int n) {
  return ofArcs(std::to_string(int(2 * a)) + " x " + std::to_string(int(2 * b)) + " mm ellipse",
                [=](double t) { return Vertex{a * std::cos(t), b * std::sin(t)}; }, n);
}

// A wavy outline, its radius 20 + 1.5 sin 8t mm.
Drawing wavy(int n) {
  return ofArcs("wavy outline", [](double t) { return polar({0, 0}, 20 + 1.5 * std::sin(8 * t), t); }, n);
}

// A w x h rectangle whose corners of radius rc are n arcs each.
Drawing roundedRectangle(double w, double h, double rc, int n) {
  Drawing d{std::to_string(int(w)) + " x " + std::to_string(int(h)) + " mm rectangle, corners of " +
            std::to_string(n) + " arcs", {}};
  const double x = w / 2 - rc, y = h / 2 - rc;
  const Vertex centres[] = {{x, -y}, {x, y}, {-x, y}, {-x, -y}};
  for (int q = 0; q < 4; ++q) {
    const double a0 = (q - 1) * PI / 2;
    for (int k = 0; k < n; ++k)
      d.pieces.push_back({polar(centres[q], rc, a0 + PI / 2 * k / n), polar(centres[q], rc, a0 + PI / 2 * (k + 1) / n),
                          centres[q], true, true});
    d.pieces.push_back({polar(centres[q], rc, a0 + PI / 2), polar(centres[(q + 1) % 4], rc, a0 + PI / 2), {0, 0}});
  }
  return d;
}

// A whole circle of radius r about the middle, and one of radius r / 3
// inside it.
Drawing circles(double r) {
  return {"circles of radius " + std::to_string(int(r)) + " mm",
          {{{r, 0}, {r, 0}, {0, 0}, true, true, true}, {{r / 3, 0}, {r / 3, 0}, {0, 0}, true, true, true}}};
}

// ---- the generators and the settings

enum class Generator { PocketInside, PocketOutside, WindowOutside, WindowInside, Routing, Circular, ZigZag };
const char* nameOf(Generator g) {
  const char* names[] = {"contour pocket inside", "contour pocket outside", "window offset outside, routed",
                         "window offset inside, routed", "automatic routing", "circular pocket", "zig-zag pocket"};
  return names[static_cast<int>(g)];
}

struct Setting {
  uint8_t coordinatesystem;
  int32_t origin;
};
const Setting SETTINGS[] = {{0, 1}, {1, 0}, {0, 0}, {1, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}, {0, 4}, {1, 4}};

struct Job {
  Drawing drawing;
  double grid = 0;  // mm; 0: as computed
  double turn = 0;  // degrees
  Generator generator = Generator::PocketInside;
  Setting setting{0, 1};
  Vertex at{0, 0};  // mm from the middle of the work area
};

std::string describe(const Job& j) {
  char text[200];
  std::snprintf(text, sizeof text, "%s to %s, turned %g degrees, %s, %s-handed, origin %d", j.drawing.name.c_str(),
                j.grid == INCH3 ? "0.001 in" : j.grid == INCH4 ? "0.0001 in" : "no grid", j.turn, nameOf(j.generator),
                j.setting.coordinatesystem ? "left" : "right", j.setting.origin);
  return text;
}

// ---- one job

// What a job routed and the G-code the export wrote for it.
struct Exported {
  std::vector<CadObject> routs;
  std::string mm, inches;
  std::vector<std::string> boxes;
};

std::string exportMill(EngineFixture& x, bool inches) {
  static const std::string dir = makeScratchDir("arc-blocks");
  if (inches) x.f.imperialfunc();
  x.user->files = {dir + "/job.rs", dir + "/job.nc"};
  x.user->answers = {IDOK, IDYES, IDYES};
  x.f.Export1Click();
  if (inches) x.f.metricfunc();
  return readFileText(dir + "/job.nc");
}

// The drawing turned, moved to the middle of the work area and written to
// the grid in the user's frame, drawn into the store through the setting's
// axes; the generator run from a click 0.5 mm beside the middle of its
// first piece (1 mm inside for a pocket inside); the routs exported.
Exported run(const Job& job) {
  EngineFixture x;
  x.f.installfolder = defaultInstallFolder();
  EXPECT_TRUE(x.f.readconfigfunc());
  x.f.metricfunc();
  x.f.coordinatesystem = job.setting.coordinatesystem;
  x.f.workspaceorigin = job.setting.origin;
  x.f.drilldiameter = TOOL / 10;
  x.f.duplicate = 1;
  x.f.depthwarningshown = 1;
  const double mx = x.f.axistouserxmdfunc(x.f.workareawidth * 10 * MM / 2) / MM;
  const double my = x.f.axistouserymdfunc(x.f.workareaheight * 10 * MM / 2) / MM;
  const double c = std::cos(job.turn * PI / 180), s = std::sin(job.turn * PI / 180);
  const auto user = [&](Vertex v) { return Vertex{mx + job.at.x + v.x * c - v.y * s, my + job.at.y + v.x * s + v.y * c}; };
  const auto store = [&](Vertex v) {
    double X = user(v).x, Y = user(v).y;
    if (job.grid > 0) X = std::round(X / job.grid) * job.grid, Y = std::round(Y / job.grid) * job.grid;
    return std::pair<double, double>{double(x.f.usertoaxisxfunc(roundhalf(X * MM))),
                                     double(x.f.usertoaxisyfunc(roundhalf(Y * MM)))};
  };
  // The store's y runs the other way on right-handed axes.
  const bool mirrored = x.f.coordinatesystem == 0;
  for (const Piece& p : job.drawing.pieces) {
    const auto [ax, ay] = store(p.from);
    const auto [bx, by] = store(p.to);
    CadObject o;
    if (!p.arc) {
      o = makeLine(int32_t(ax), int32_t(ay), int32_t(bx), int32_t(by));
    } else if (p.whole) {
      const auto [cx, cy] = store(p.c);
      o = makeArc(int32_t(cx), int32_t(cy), roundhalf(std::hypot(ax - cx, ay - cy)), 0, 1296000);
    } else {
      const auto [cx, cy] = store(p.c);
      o = drawnpiece::storedArc(cx, cy, ax, ay, bx, by, p.ccw != mirrored);
    }
    o.depth = 0.2;
    x.add(o);
  }
  // The click: inside, beside the middle of the first piece, on the side
  // nearer the drawing's middle; outside, 0.5 mm below the drawing's lowest
  // point, the piece nearest it clicked.
  int32_t clicked = 0;
  const bool in = job.generator == Generator::PocketInside || job.generator == Generator::WindowInside ||
                  job.generator == Generator::Circular;
  double rx = 0, ry = 0;
  if (!in) {
    Vertex low = user(job.drawing.pieces[0].from);
    for (const Piece& p : job.drawing.pieces)
      if (user(p.from).y < low.y) low = user(p.from);
    rx = x.f.usertoaxisxfunc(roundhalf(low.x * MM)), ry = x.f.usertoaxisyfunc(roundhalf((low.y - 0.5) * MM));
    for (int32_t i = 1; i < x.f.objnum; ++i) {
      const auto apart = [&](const CadObject& o) { return std::hypot((o.x1 + o.x2) / 2.0 - rx, (o.y1 + o.y2) / 2.0 - ry); };
      if (apart(objects[i]) < apart(objects[clicked])) clicked = i;
    }
  }
  const CadObject& o = objects[0];
  double px = (o.x1 + o.x2) / 2.0, py = (o.y1 + o.y2) / 2.0, nx = o.y2 - o.y1, ny = o.x1 - o.x2;
  if (o.kind == KindArc) {
    const double a = (o.beginangle + o.endangle) / 2.0 / 3600 * PI / 180;
    px = o.x3 + o.radius * std::cos(a), py = o.y3 + o.radius * std::sin(a), nx = std::cos(a), ny = std::sin(a);
  }
  const auto [mxs, mys] = store({0, 0});
  const double l = std::hypot(nx, ny);
  if (nx * (mxs - px) + ny * (mys - py) < 0) nx = -nx, ny = -ny;  // toward the middle
  if (in) {
    const double by = (job.generator == Generator::PocketInside ? 1.0 : 0.5) * MM / l;
    rx = std::round(px + nx * by), ry = std::round(py + ny * by);
  }
  switch (job.generator) {
    case Generator::PocketInside:
    case Generator::PocketOutside: {
      const PocketResult r = contourPocket(selectPocketContour(clicked), rx, ry, 0.0);
      if (r.uncut) x.user->MessageBox(uncutPocketMessage(r, true), "Warning !", 0);
      break;
    }
    case Generator::WindowOutside:
    case Generator::WindowInside:
      std::fill_n(selectedobj, x.f.objnum, 1);
      x.f.offsetobj = clicked;
      x.f.offsetautowindowfunc(roundhalf(rx), roundhalf(ry), x.f.objnum, 1);
      routAutomatically(0, false);
      break;
    case Generator::Routing: routAutomatically(0, false); break;
    case Generator::Circular: circularPocket(0, rx, ry, false, 0.0); break;
    case Generator::ZigZag: {
      // Over the box of the drawing's ends.
      int32_t x0 = o.x1, y0 = o.y1, x1 = o.x1, y1 = o.y1;
      for (int32_t i = 0; i < x.f.objnum; ++i)
        for (const auto& [ex, ey] : {std::pair{objects[i].x1, objects[i].y1}, std::pair{objects[i].x2, objects[i].y2}})
          x0 = std::min(x0, ex), y0 = std::min(y0, ey), x1 = std::max(x1, ex), y1 = std::max(y1, ey);
      zigzagPocket(1, x0, y0, x1, y1, roundhalf(TOOL / 2 * MM));
      break;
    }
  }
  Exported e;
  e.boxes = x.user->boxes();
  e.routs.assign(routs, routs + x.f.tracecnt);
  e.mm = exportMill(x, false);
  e.inches = exportMill(x, true);
  return e;
}

// The whole circle to the store's units: an arc that goes round all of
// its circle but two units.
bool wholeCircle(const CadObject& e) {
  const double sweep = std::min(2 * PI, std::fabs(double(e.endangle) - e.beginangle) / 3600 * PI / 180);
  return e.kind == KindArc && e.radius * (2 * PI - sweep) <= 2.0;
}

// How many arc blocks end at their start, all of them whole circles of the
// routs; the routs' arcs with one stored point for both ends, all whole.
int check(const Job& job) {
  const Exported e = run(job);
  SCOPED_TRACE(describe(job));
  int whole = 0;
  for (const CadObject& r : e.routs) {
    if (r.kind != KindArc || r.x1 != r.x2 || r.y1 != r.y2) continue;
    EXPECT_TRUE(wholeCircle(r)) << "a routed arc of radius " << r.radius << " turning "
                                << (r.endangle - r.beginangle) / 3600.0 << " degrees from (" << r.x1 << ", "
                                << r.y1 << ") back to it";
  }
  // Every routed arc but a whole circle goes through its ends: they lie
  // where its centre, radius and angles put them, to the units' rounding.
  for (const CadObject& r : e.routs) {
    const double b = std::min(r.beginangle, r.endangle) / 3600.0 * PI / 180;
    const double t = std::max(r.beginangle, r.endangle) / 3600.0 * PI / 180;
    if (r.kind != KindArc || (r.x1 == r.x2 && r.y1 == r.y2)) continue;
    const bool back = r.beginangle > r.endangle;
    const double bx = back ? r.x2 : r.x1, by = back ? r.y2 : r.y1, tx = back ? r.x1 : r.x2, ty = back ? r.y1 : r.y2;
    const double miss = std::max(std::hypot(r.x3 + r.radius * std::cos(b) - bx, r.y3 + r.radius * std::sin(b) - by),
                                 std::hypot(r.x3 + r.radius * std::cos(t) - tx, r.y3 + r.radius * std::sin(t) - ty));
    EXPECT_LE(miss, 2.0) << "a routed arc of radius " << r.radius << " about (" << r.x3 << ", " << r.y3
                         << ") whose ends lie " << miss << " units off where its angles put them";
  }
  double off = 0;
  for (const auto& [unit, text] : {std::pair{"mm", &e.mm}, std::pair{"inches", &e.inches}}) {
    const arcblocks::OffCircle worst = arcblocks::worstOffCircle(*text, "XYIJ");
    EXPECT_LE(worst.mm, OFFCIRCLE) << "in " << unit << ": an arc whose end is " << worst.mm
                                   << " mm off the circle through its start: " << worst.line;
    off = std::max(off, worst.mm);
    for (const double radius : arcblocks::endingAtTheirStart(*text, "XYIJ")) {
      ++whole;
      const bool routed = std::any_of(e.routs.begin(), e.routs.end(), [&](const CadObject& r) {
        return wholeCircle(r) && std::fabs(r.radius / MM - radius) < 0.005;
      });
      EXPECT_TRUE(routed) << "in " << unit << ": a whole circle of radius " << radius
                          << " mm, where no routed arc is one";
    }
  }
  std::printf("[ arcs nc  ] %-110s %4zu routs, %2d whole circles written, ends off their circle <= %.5f mm\n",
              describe(job).c_str(), e.routs.size(), whole, off);
  return whole;
}

TEST(ArcBlockProperties, CurvesOfManyShortArcsInInchesWriteNoWholeCircle) {
  const Drawing curves[] = {ellipse(30, 10, 400), ellipse(30, 10, 1000), ellipse(12, 6, 1000)};
  // The 60 x 20 mm ellipse written as 400 arcs to 0.001 inch, turned 45
  // degrees, pocketed from a click 0.5 mm below it: its ring kept a piece a
  // unit long whose ends are one stored point, written as a whole circle of
  // 18.8 mm radius across the ellipse. The same ring offset, and the same
  // click on every setting.
  Job fault{curves[0], INCH3, 45, Generator::PocketOutside, SETTINGS[1], {0.865, 0.191}};
  for (const Setting& s : SETTINGS) {
    fault.setting = s;
    check(fault);
  }
  fault.generator = Generator::WindowOutside, fault.setting = SETTINGS[1];
  check(fault);
  // Each generator on each setting in turn, the curves written to three
  // and four decimals of an inch at 0, 17 and 45 degrees.
  const Generator generators[] = {Generator::PocketOutside, Generator::PocketInside, Generator::WindowOutside,
                                  Generator::Routing};
  struct Curve {
    int drawing;
    double grid, turn;
  };
  const Curve written[] = {{0, INCH3, 45}, {0, INCH4, 17}, {1, INCH3, 45}, {1, INCH4, 0},
                           {0, INCH3, 0},  {2, INCH3, 45}, {1, INCH3, 17}, {2, INCH4, 17}};
  int k = 0;
  for (const Curve& c : written)
    for (const Generator g : generators)
      check({curves[c.drawing], c.grid, c.turn, g, SETTINGS[k++ % std::size(SETTINGS)]});
}

TEST(ArcBlockProperties, EveryArcOfAPocketOfCurvesOfManyArcsInInchesEndsOnItsCircle) {
  // Curves of 48 to 1000 arcs to three and four decimals of an inch,
  // pocketed inside and outside at several turns, each on a setting of its
  // own: every arc block, in millimetres and in inches, ends on the circle
  // it starts on (checked for every job).
  const Drawing curves[] = {ellipse(30, 10, 48), ellipse(30, 10, 1000), wavy(48), wavy(1000), ellipse(12, 6, 200)};
  const double turns[] = {0, 17, 45, 63};
  int k = 0;
  for (const Drawing& d : curves)
    for (const double grid : {INCH3, INCH4})
      for (const double turn : turns)
        for (const Generator g : {Generator::PocketOutside, Generator::PocketInside})
          check({d, grid, turn, g, SETTINGS[k++ % std::size(SETTINGS)]});
}

TEST(ArcBlockProperties, WholeCirclesStayWholeAndOutlinesOfFewArcsWriteNoOther) {
  // Circles pocketed and routed are written as whole circles still; arcs of
  // rounded corners, offset and pocketed, are not.
  const Drawing circle = circles(12), rounded = roundedRectangle(40, 30, 5, 3);
  int k = 3;
  for (const Generator g : {Generator::Circular, Generator::Routing, Generator::WindowOutside}) {
    for (int n = 0; n < 2; ++n) {
      const Setting s = SETTINGS[k++ % std::size(SETTINGS)];
      EXPECT_GT(check({circle, INCH4, 30, g, s}), 0) << nameOf(g) << ": no whole circle written";
    }
  }
  for (const Generator g : {Generator::PocketInside, Generator::PocketOutside, Generator::WindowInside,
                            Generator::Routing, Generator::ZigZag})
    for (int n = 0; n < 2; ++n) EXPECT_EQ(check({rounded, INCH3, 17, g, SETTINGS[k++ % std::size(SETTINGS)]}), 0);
}

}  // namespace arc_blocks_properties
