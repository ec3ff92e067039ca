// Whether the tool fits in a contour, held over families of slots and necks
// from 0.3 to 2 tool widths, turned and placed at random and clicked through
// the canvas on two axis settings: the contour pocket is either refused
// with the tool-wider box and makes nothing, or every pass, sampled along
// its whole length, stays inside and keeps the tool radius from the
// outline; a slot the tool does not fit in is refused, one it fits in by
// a margin is cut (or a box says which pass could not be closed). Slots
// exactly the tool's width are refused at any angle: the tool's centre could
// only run along a line. The window offset clicked inside the same slots leaves
// the ones the tool does not fit in without a ring and counts them. The
// distances and the inside come from the test's own geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/numbers.h"
#include "engine/engine_fixture.h"
#include "engine/point_resolution.h"
#include "geometry/convcl.h"
#include "interchange/dxf_import.h"
#include "platform/system.h"
#include "support/fixtures.h"
#include "toolpath/pocket_form.h"
#include "toolpath/pocket_passes.h"

#include "clipper_measure.h"
#include "drawn_piece.h"

namespace pocket_fit_properties {

constexpr double PI = 3.14159265358979323846;
constexpr double MM = 566.929133858;  // MachineUnit per millimetre
constexpr double TOOL = 3.175;        // mm, the shipped tool
constexpr double RADIUS = TOOL / 2 * MM;
constexpr double SLACK = 0.05 * MM;  // how much nearer than the radius a pass may come
constexpr double TOLERANCE = 0.05 * MM;  // ends this near one another meet

// ---- shapes in the user's frame (mm): a closed run of edges, each a line
// or an arc to the next vertex about a centre.

struct Edge {
  double x, y;             // the vertex the edge starts at
  bool arc = false;
  double cx = 0, cy = 0;   // arc: centre
  bool ccw = true;         // arc: turning counter-clockwise in the user's frame
  // How far this piece's own start and end, and an arc's centre, are
  // written off the outline (mm), each on its own, as programs that round
  // or convert write them.
  double sx = 0, sy = 0, ex = 0, ey = 0, mx = 0, my = 0;
};

struct Shape {
  std::string name;
  std::vector<Edge> edges;
  bool slot = false;  // all of it is as narrow as `width`; otherwise rooms wider than the tool
  double width = 0;   // mm
  int side = 0;       // the edge clicked beside
  // Lines drawn past the corners by this much (mm; below 0: short of them),
  // as drawings often have them.
  double overshoot = 0;
  double arcStep = 3.75;  // degrees: the arcs a curve is drawn as, when drawn as many
  // Closed runs drawn inside it, at the same place and angle: a plate's
  // holes. `side` counts on through their edges, in order.
  std::vector<std::vector<Edge>> holes = {};
  // Lines drawn inside it on their own, from (x1, y1) to (x2, y2): hatching.
  struct Stroke {
    double x1, y1, x2, y2;
  };
  std::vector<Stroke> strokes = {};
};

Edge line(double x, double y) { return {x, y}; }
Edge arc(double x, double y, double cx, double cy, bool ccw) { return {x, y, true, cx, cy, ccw}; }

Shape squareSlot(double w, double L) {
  return {"square-ended slot", {line(-L / 2, -w / 2), line(L / 2, -w / 2), line(L / 2, w / 2), line(-L / 2, w / 2)},
          true, w, 0};
}

Shape roundSlot(double w, double L) {
  return {"round-ended slot",
          {line(-L / 2, -w / 2), arc(L / 2, -w / 2, L / 2, 0, true), line(L / 2, w / 2),
           arc(-L / 2, w / 2, -L / 2, 0, true)},
          true, w, 2};
}

// A slot along an arc of radius R about (0, -R) turning by `span` degrees,
// its ends half circles tangent to both sides.
Shape curvedSlot(double w, double R, double span) {
  const double a0 = (90 - span / 2) * PI / 180, a1 = (90 + span / 2) * PI / 180;
  const double ri = R - w / 2, ro = R + w / 2, oy = -R;
  const auto at = [&](double r, double a) { return std::pair{r * std::cos(a), oy + r * std::sin(a)}; };
  const auto [i0x, i0y] = at(ri, a0);
  const auto [o0x, o0y] = at(ro, a0);
  const auto [o1x, o1y] = at(ro, a1);
  const auto [i1x, i1y] = at(ri, a1);
  const auto [c0x, c0y] = at(R, a0);
  const auto [c1x, c1y] = at(R, a1);
  return {"slot of tangent arcs",
          {arc(i0x, i0y, c0x, c0y, true), arc(o0x, o0y, 0, oy, true), arc(o1x, o1y, c1x, c1y, true),
           arc(i1x, i1y, 0, oy, false)},
          true, w, 1};
}

// Two square rooms of side S joined by a neck w wide and n long.
Shape neck(double w, double S, double n) {
  const double a = n / 2, b = S / 2, c = w / 2;
  return {"rooms joined by a neck",
          {line(-a - S, -b), line(-a, -b), line(-a, -c), line(a, -c), line(a, -b), line(a + S, -b), line(a + S, b),
           line(a, b), line(a, c), line(-a, c), line(-a, b), line(-a - S, b)},
          false, w, 2};
}

// An L x H box whose long sides are arcs bowed in to a waist w wide.
Shape waist(double w, double L, double H) {
  const double s = (H - w) / 2, rho = (L * L / 4 + s * s) / (2 * s);
  return {"box with a waist of arcs",
          {line(L / 2, -H / 2), arc(L / 2, H / 2, 0, w / 2 + rho, false), line(-L / 2, H / 2),
           arc(-L / 2, -H / 2, 0, -w / 2 - rho, false)},
          false, w, 1};
}

// ---- the outline in the store, as the test measures it

using drawnpiece::Piece;
using drawnpiece::distanceTo;
using drawnpiece::pieceOf;

struct Outline {
  std::vector<Piece> pieces;
  std::vector<std::pair<double, double>> polygon;
  // Its holes' polygons: inside a hole is outside the outline.
  std::vector<std::vector<std::pair<double, double>>> holes;
  double distance(double x, double y) const {
    double d = 1e300;
    for (const Piece& p : pieces) d = std::min(d, distanceTo(p, x, y));
    return d;
  }
  bool inside(double x, double y) const {
    bool in = false;
    const auto cross = [&](const std::vector<std::pair<double, double>>& polygon) {
      for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const auto [xi, yi] = polygon[i];
        const auto [xj, yj] = polygon[j];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
      }
    };
    cross(polygon);
    for (const auto& h : holes) cross(h);
    return in;
  }
};

using drawnpiece::along;

// ---- the drawing, the clicks and what they made

struct Setting {
  const char* name;
  uint8_t coordinatesystem;
  int32_t origin;
  bool inches = false;  // the program's unit
};
const Setting SETTINGS[] = {{"right-handed, origin bottom left (shipped)", 0, 1},
                            {"left-handed, origin top left", 1, 0}};

struct Drawing {
  Outline outline;
  double miss = 0;  // how far its ends miss one another, at most (units)
  int32_t count = 0;
  int32_t cx = 0, cy = 0;        // the store point the view is centred on
  double clickx = 0, clicky = 0;  // inside, beside the clicked edge (store)
};

class Bench {
 public:
  Bench(const Setting& s) {
    x_.f.installfolder = defaultInstallFolder();
    EXPECT_TRUE(x_.f.readconfigfunc());
    x_.f.metricfunc();
    if (s.inches) x_.f.imperialfunc();
    x_.f.coordinatesystem = s.coordinatesystem;
    x_.f.workspaceorigin = s.origin;
    x_.f.drilldiameter = TOOL / 10;
    x_.f.duplicate = 1;
    x_.f.snapon = 0;
    if (!Form_Pocket) Form_Pocket = new TForm_Pocket();
    for (uint8_t* a : {selectedobj, offsetdoneobj}) std::fill_n(a, MAXOBJECTS, 0);
  }
  ~Bench() { Form_Pocket->PocketOp = -1; }
  EngineFixture& x() { return x_; }

  // The shape turned by `turn` degrees about its origin and moved to (px, py)
  // in the user's frame (mm), drawn into the store through the settings'
  // axes; the click `inset` mm inside the middle part of edge `side`.
  // With `order`, the objects go into the store shuffled, some lines drawn
  // backward, as other programs write them.
  Drawing draw(const Shape& s, double turn, double px, double py, double t, double inset,
               std::mt19937* order = nullptr) {
    TForm_Quorvik& f = x_.f;
    const double c = std::cos(turn * PI / 180), sn = std::sin(turn * PI / 180);
    const auto store = [&](double ux, double uy, double& sx, double& sy) {
      const double X = px + ux * c - uy * sn, Y = py + ux * sn + uy * c;
      sx = f.usertoaxisxfunc(roundhalf(X * MM));
      sy = f.usertoaxisyfunc(roundhalf(Y * MM));
    };
    // Mirrored axes turn the other way round in the store.
    const bool mirrored = f.coordinatesystem == 0;
    Drawing d;
    std::vector<CadObject> drawn;
    // The outline's edges, then each hole's: each edge with the one after
    // it in its own run, and the polygon it goes round.
    struct Step {
      const Edge *e, *next;
      std::vector<std::pair<double, double>>* polygon;
    };
    std::vector<Step> steps;
    d.outline.holes.resize(s.holes.size());
    for (size_t run = 0; run <= s.holes.size(); ++run) {
      const std::vector<Edge>& edges = run == 0 ? s.edges : s.holes[run - 1];
      for (size_t i = 0; i < edges.size(); ++i)
        steps.push_back({&edges[i], &edges[(i + 1) % edges.size()],
                         run == 0 ? &d.outline.polygon : &d.outline.holes[run - 1]});
    }
    const size_t n = steps.size();
    for (size_t i = 0; i < n; ++i) {
      const Edge& e = *steps[i].e;
      const Edge& next = *steps[i].next;
      double ax, ay, bx, by;
      store(e.x + e.sx, e.y + e.sy, ax, ay);
      store(next.x + e.ex, next.y + e.ey, bx, by);
      CadObject o;
      const bool storeccw = e.ccw != mirrored;
      if (!e.arc) {
        const double l = std::hypot(bx - ax, by - ay), k = s.overshoot * MM / l;
        const double ux = (bx - ax) * k, uy = (by - ay) * k;
        o = makeLine(roundhalf(ax - ux), roundhalf(ay - uy), roundhalf(bx + ux), roundhalf(by + uy));
      } else {
        double ccx, ccy;
        store(e.cx + e.mx, e.cy + e.my, ccx, ccy);
        const int32_t cxi = int32_t(ccx), cyi = int32_t(ccy);
        const bool ccw = storeccw;
        // Stored counter-clockwise: from the start for a counter-clockwise
        // edge, from its end otherwise.
        const double fx = ccw ? ax : bx, fy = ccw ? ay : by, tx = ccw ? bx : ax, ty = ccw ? by : ay;
        double b = std::atan2(fy - cyi, fx - cxi) * 180 / PI, en = std::atan2(ty - cyi, tx - cxi) * 180 / PI;
        if (b < 0) b += 360;
        while (en <= b) en += 360;
        const int32_t r = roundhalf((std::hypot(fx - cxi, fy - cyi) + std::hypot(tx - cxi, ty - cyi)) / 2);
        o = makeArc(cxi, cyi, r, roundhalf(b * 3600), roundhalf(en * 3600));
        o.x1 = int32_t(fx), o.y1 = int32_t(fy), o.x2 = int32_t(tx), o.y2 = int32_t(ty);
      }
      o.depth = 0.2;
      drawn.push_back(o);
      const Piece p = pieceOf(o);
      d.outline.pieces.push_back(p);
      // The polygon runs round the outline in the order of the edges,
      // through the corners where lines miss them, arcs in chords within a
      // hundredth of a unit.
      std::vector<std::pair<double, double>> pts{{bx, by}};
      if (p.arc) pts.clear(), along(p, p.r * 2 * std::acos(1 - 0.01 / p.r), pts);
      if (p.arc && !storeccw) {
        pts.pop_back();
        pts.insert(pts.begin(), {p.x1, p.y1});
        std::reverse(pts.begin(), pts.end());
      }
      steps[i].polygon->insert(steps[i].polygon->end(), pts.begin(), pts.end());
    }
    d.miss = largestEndMiss(drawn.data(), drawn.size(), 1.3 * TOLERANCE);
    for (const Shape::Stroke& k : s.strokes) {
      double ax, ay, bx, by;
      store(k.x1, k.y1, ax, ay);
      store(k.x2, k.y2, bx, by);
      drawn.push_back(makeLine(roundhalf(ax), roundhalf(ay), roundhalf(bx), roundhalf(by)));
      drawn.back().depth = 0.2;
    }
    const CadObject o = drawn[s.side];
    if (order) {
      std::shuffle(drawn.begin(), drawn.end(), *order);
      for (CadObject& e : drawn)
        if (e.kind == KindLine && (*order)() % 2) std::swap(e.x1, e.x2), std::swap(e.y1, e.y2);
    }
    for (const CadObject& e : drawn) x_.add(e);
    d.count = f.objnum;
    // The click: a point of the clicked edge moved inward until it lies
    // `inset` from the outline.
    const Piece& p = d.outline.pieces[s.side];
    double mx, my;
    if (!p.arc) {
      mx = o.x1 + t * (o.x2 - o.x1), my = o.y1 + t * (o.y2 - o.y1);
    } else {
      const double a = p.a0 + t * p.sweep;
      mx = p.cx + p.r * std::cos(a), my = p.cy + p.r * std::sin(a);
    }
    double nx = p.arc ? std::cos(p.a0 + t * p.sweep) : -(o.y2 - o.y1);
    double ny = p.arc ? std::sin(p.a0 + t * p.sweep) : o.x2 - o.x1;
    const double nl = std::hypot(nx, ny);
    nx /= nl, ny /= nl;
    if (!d.outline.inside(mx + nx * 20, my + ny * 20)) nx = -nx, ny = -ny;
    d.clickx = mx + nx * inset * MM, d.clicky = my + ny * inset * MM;
    d.cx = roundhalf(mx), d.cy = roundhalf(my);
    // The view: a pixel a twentieth of a millimetre (an object is picked
    // within ten), the clicked edge at
    // (400, 300).
    f.zoomfactor = conv.pixtomach / (0.05 * MM);
    f.scrollx = f.scrolly = 0;
    const engine::ViewPoint v = engine::machineToView({d.cx, d.cy});
    f.originx = v.x - 400 / f.zoomfactor;
    f.originy = v.y - 300 / f.zoomfactor;
    return d;
  }

  void click(double sx, double sy) {
    const engine::ScreenPoint s = engine::machineToScreen(x_.f, {roundhalf(sx), roundhalf(sy)});
    x_.click(s.x, s.y);
  }

  // The contour pocket wizard armed as "Create" on the Contour sheet
  // leaves it, without a pocket size.
  void armPocket() {
    x_.f.winchk = 0;
    x_.f.AutoContOffsetClick();
    Form_Pocket->PocketOp = 1;
    Form_Pocket->contpockrngval = 0.0;
  }
  // The automatic offset with Select > Window.
  void armWindow() {
    x_.f.winchk = 1;
    x_.f.AutoContOffsetClick();
    Form_Pocket->PocketOp = -1;
  }

 private:
  EngineFixture x_;
};

// How far inside the outline, at least, the path of a rout element runs
// (negative: outside), sampled every two units. A path that keeps away
// from the outline all along lies on the side of its first point.
double nearest(const CadObject& e, const Outline& o, double step = 2.0) {
  std::vector<std::pair<double, double>> pts{{double(e.x1), double(e.y1)}};
  along(pieceOf(e), step, pts);
  // Only pieces whose boxes come within two tool radii of the element's
  // are measured: a farther one keeps its distance whatever it is.
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (const auto& [px, py] : pts)
    x0 = std::min(x0, px), y0 = std::min(y0, py), x1 = std::max(x1, px), y1 = std::max(y1, py);
  x0 -= 2 * RADIUS, y0 -= 2 * RADIUS, x1 += 2 * RADIUS, y1 += 2 * RADIUS;
  std::vector<const Piece*> near;
  for (const Piece& p : o.pieces) {
    double a = std::min(p.x1, p.x2), b = std::min(p.y1, p.y2), c = std::max(p.x1, p.x2), d = std::max(p.y1, p.y2);
    if (p.arc) {
      // The arc's ends and the points of its sweep furthest each way.
      std::vector<std::pair<double, double>> ends{{p.cx + p.r * std::cos(p.a0), p.cy + p.r * std::sin(p.a0)}};
      along(p, p.r * p.sweep, ends);
      for (int q = 1; q <= 4; ++q) {
        const double w = std::ceil(p.a0 / (PI / 2)) * (PI / 2) + (q - 1) * PI / 2;
        if (w - p.a0 <= p.sweep) ends.push_back({p.cx + p.r * std::cos(w), p.cy + p.r * std::sin(w)});
      }
      for (const auto& [ex, ey] : ends)
        a = std::min(a, ex), b = std::min(b, ey), c = std::max(c, ex), d = std::max(d, ey);
    }
    if (a <= x1 && c >= x0 && b <= y1 && d >= y0) near.push_back(&p);
  }
  double m = 1e300;
  for (const auto& [px, py] : pts)
    for (const Piece* p : near) m = std::min(m, distanceTo(*p, px, py));
  return o.inside(e.x1, e.y1) ? m : -m;
}

struct Case {
  Shape shape;
  double turn, px, py, t, inset;
};

std::string describe(const Case& c, const Setting& s) {
  char text[300];
  std::snprintf(text, sizeof text,
                "%s %.4f mm wide, turned %.1f deg, at (%.2f, %.2f) mm, clicked at %.2f of edge %d, %.3f mm in; %s",
                c.shape.name.c_str(), c.shape.width, c.turn, c.px, c.py, c.t, c.shape.side, c.inset, s.name);
  return text;
}

// The widths: listed ones about the tool's, and drawn ones from 0.3 to 2
// tools.
std::vector<double> widths(std::mt19937& rng, int drawn) {
  std::vector<double> w{0.3 * TOOL, 2.5, 3.0, 3.1, 3.17, TOOL, 3.18, 3.3, 4.0, 2 * TOOL};
  std::uniform_real_distribution<double> k(0.3, 2.0);
  for (int i = 0; i < drawn; ++i) w.push_back(k(rng) * TOOL);
  return w;
}

Shape drawnPast(Shape s, double by) {
  s.name += by > 0 ? ", lines past the corners" : ", lines short of the corners";
  s.overshoot = by;
  return s;
}

std::vector<Case> cases(unsigned seed, int drawn) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> U(0, 1);
  // Slots exactly the tool's width at angles where the ends' rounding
  // leaves them a hair wider, and slots whose lines miss their corners.
  std::vector<Case> out{{squareSlot(TOOL, 30), 135, 100, 100, 0.5, 0.2},
                        {squareSlot(TOOL, 30), 200, 100, 100, 0.5, 0.2},
                        {roundSlot(TOOL, 30), 77, 100, 100, 0.5, 0.2},
                        {drawnPast(squareSlot(3.0, 30), 0.1), 0, 100, 100, 0.5, 0.2},
                        {drawnPast(squareSlot(3.0, 30), -0.1), 30, 100, 100, 0.5, 0.2},
                        {drawnPast(squareSlot(2.5, 20), 0.1), 60, 100, 100, 0.4, 0.2},
                        {drawnPast(squareSlot(6.0, 20), -0.1), 60, 100, 100, 0.4, 0.2}};
  for (const double w : widths(rng, drawn)) {
    const auto place = [&](Shape s) {
      // A quarter of the shapes square to the axes, the others at any angle.
      const double turn = U(rng) < 0.25 ? 90.0 * std::floor(U(rng) * 4) : 360 * U(rng);
      out.push_back({s, turn, 60 + 150 * U(rng), 60 + 100 * U(rng), 0.25 + 0.5 * U(rng),
                     std::min(w / 4, 0.05 + 0.3 * U(rng))});
    };
    place(squareSlot(w, 6 + 24 * U(rng)));
    place(roundSlot(w, 4 + 24 * U(rng)));
    place(curvedSlot(w, 8 + 12 * U(rng), 40 + 120 * U(rng)));
    place(neck(w, 10 + 4 * U(rng), 2 + 6 * U(rng)));
    place(waist(w, 12 + 12 * U(rng), 10 + 4 * U(rng)));
  }
  return out;
}

bool toolWiderBox(const std::string& box, const char* start) {
  return box.find(std::string("|") + start) != std::string::npos;
}

// Whether the boxes are one naming the gaps an outline was taken as
// closed across: ends more than the drawing tolerance apart, as lines
// that miss their corners by it leave them at a corner.
bool onlyGapsNamed(const std::vector<std::string>& boxes) {
  return boxes.size() == 1 && boxes[0].find("|The outline is open ") != std::string::npos;
}

// Whether the one box says the pocket round the outline (no size asked:
// two rings) made one ring and no second, the first having a piece
// shorter than the size rule allows: round a stroke shorter than 1.25
// tool radii, a chord, or a side the ring's arcs round the ends of lines
// run past its corners leave as short, the pocket stops by that rule.
bool secondRingTooSmall(const std::vector<std::string>& boxes) {
  return boxes.size() == 1 &&
         boxes[0].find("|The contour pocket ended after 1 passes, before its width round the contour was cut: the "
                       "next pass was not made, as the pass before it has a piece shorter than") != std::string::npos;
}

TEST(PocketFitProperties, ContourPocketIsRefusedOrKeepsTheToolRadiusAlongEveryPass) {
  int refused = 0, cut = 0, unclosed = 0;
  for (const Setting& s : SETTINGS) {
    for (const Case& c : cases(75, 8)) {
      const std::string what = describe(c, s);
      SCOPED_TRACE(what);
      Bench b(s);
      const Drawing d = b.draw(c.shape, c.turn, c.px, c.py, c.t, c.inset);
      b.armPocket();
      b.click(d.clickx, d.clicky);
      EngineFixture& x = b.x();
      const std::vector<std::string> boxes = x.user->boxes();
      const bool toolwider = boxes.size() == 1 && toolWiderBox(boxes[0], "The tool is wider than the pocket");
      const bool narrow = c.shape.slot && c.shape.width <= TOOL;
      const bool wide = !c.shape.slot || c.shape.width >= TOOL + 0.05;
      if (toolwider) {
        ++refused;
        EXPECT_FALSE(wide) << "refused, though the tool fits";
        EXPECT_EQ(x.f.objnum, d.count) << "refused, yet something was made";
        EXPECT_EQ(x.f.tracecnt, 0) << "refused, yet something was routed";
        continue;
      }
      EXPECT_FALSE(narrow) << "the tool does not fit, yet no box said so"
                           << (boxes.empty() ? "" : ": the box said " + boxes.front());
      // A pass the pocket cannot close is not cut, and a box says how much
      // was cleared: the passes made must still keep their distance.
      const bool uncut = boxes.size() == 1 && boxes[0].find("|The contour pocket ") != std::string::npos;
      if (uncut) {
        ++unclosed;
      } else {
        EXPECT_TRUE(boxes.empty() || (c.shape.overshoot != 0 && onlyGapsNamed(boxes))) << boxes.front();
        if (wide) {
          EXPECT_GT(x.f.tracecnt, 0) << "nothing was cut, and no box said so";
        }
      }
      if (x.f.tracecnt > 0) ++cut;
      for (int32_t k = 0; k < x.f.tracecnt; ++k) {
        const double m = nearest(routs[k], d.outline);
        EXPECT_GE(m, RADIUS - SLACK) << "element " << k << " comes " << (RADIUS - m) / MM
                                     << " mm nearer the outline than the tool radius";
      }
    }
  }
  std::printf("[ fit      ] contour pocket: %d refused, %d cut, %d with passes left unclosed\n", refused, cut,
              unclosed);
}

// Rounds of the random families; more with QUORVIK_PROPERTY_ROUNDS set.
int propertyRounds(int usual) {
  const char* v = std::getenv("QUORVIK_PROPERTY_ROUNDS");
  return v ? std::max(1, std::atoi(v)) : usual;
}

// How far the points of one set of rout elements lie, at most, from the
// other set's paths, sampled every two units.
double farthestFrom(const std::vector<CadObject>& a, const std::vector<CadObject>& b) {
  double worst = 0;
  for (const CadObject& e : a) {
    std::vector<std::pair<double, double>> pts{{double(e.x1), double(e.y1)}};
    along(pieceOf(e), 2.0, pts);
    for (const auto& [px, py] : pts) {
      double d = 1e300;
      for (const CadObject& o : b) d = std::min(d, distanceTo(pieceOf(o), px, py));
      worst = std::max(worst, d);
    }
  }
  return worst;
}

// ---- which side a click takes

// A circle w across about the shape's origin, drawn as one whole turn.
Shape circleOf(double w) { return {"circle", {arc(w / 2, 0, 0, 0, true)}, true, w, 0}; }

enum class Sheet { Contour, Circular };
const char* sheetName(Sheet s) { return s == Sheet::Contour ? "Contour sheet" : "Circular sheet"; }

// What one click of the pocket wizard made.
struct Outcome {
  Drawing d;
  double landed = 0;  // how far from the outline the click landed (mm)
  bool toolwider = false;
  std::vector<std::string> boxes;
  std::vector<CadObject> passes;
};

// The shape drawn (after `beside`, a contour drawn at the same place, when
// given), the wizard armed on `sheet` with size W (cm, 0: none) and the
// shape clicked `c.inset` mm inside its side (below 0: outside). A pixel is
// 0.06 mm: an object half a millimetre away is still picked, and a click
// on the side lands within 0.045 mm of it.
Outcome pocketClick(const Setting& s, Sheet sheet, double W, const Case& c, const Shape* beside = nullptr) {
  Bench b(s);
  TForm_Quorvik& f = b.x().f;
  if (beside) b.draw(*beside, c.turn, c.px, c.py, 0.5, 0);
  Outcome o;
  o.d = b.draw(c.shape, c.turn, c.px, c.py, c.t, c.inset);
  f.zoomfactor = conv.pixtomach / (0.06 * MM);
  const engine::ViewPoint v = engine::machineToView({o.d.cx, o.d.cy});
  f.originx = v.x - 400 / f.zoomfactor;
  f.originy = v.y - 300 / f.zoomfactor;
  b.armPocket();
  if (sheet == Sheet::Circular) Form_Pocket->PocketOp = 0, Form_Pocket->circpockrngval = W;
  else Form_Pocket->contpockrngval = W;
  const engine::ScreenPoint p = engine::machineToScreen(f, {roundhalf(o.d.clickx), roundhalf(o.d.clicky)});
  const engine::MachinePoint m = engine::viewToMachine(engine::clickView(f, p.x, p.y));
  o.landed = o.d.outline.distance(m.x, m.y) / MM;
  b.click(o.d.clickx, o.d.clicky);
  o.boxes = b.x().user->boxes();
  o.toolwider = o.boxes.size() == 1 && toolWiderBox(o.boxes[0], "The tool is wider than the pocket");
  o.passes.assign(routs, routs + f.tracecnt);
  return o;
}

// How far inside the outline, at least, the passes run (negative: outside);
// with `side` -1, how far outside it (negative: inside).
double closest(const std::vector<CadObject>& passes, const Outline& o, int side = 1) {
  double m = 1e300;
  for (const CadObject& e : passes) m = std::min(m, side * nearest(e, o));
  return m;
}

// The outline of lines through their corners, without the ends of lines
// drawn past them: those ends are part of the corner.
Outline throughCorners(const Outline& o) {
  Outline out = o;
  out.pieces.clear();
  const auto& p = o.polygon;
  for (size_t i = 0; i < p.size(); ++i) {
    Piece l;
    l.x1 = p[i].first, l.y1 = p[i].second;
    l.x2 = p[(i + 1) % p.size()].first, l.y2 = p[(i + 1) % p.size()].second;
    out.pieces.push_back(l);
  }
  return out;
}

TEST(PocketFitProperties, ClickOnTheSideGetsThePocketOfAClickInside) {
  // Slots on the Contour sheet and circles on the Circular sheet, from half
  // the tool to three tools across, clicked on their side anywhere along
  // it (a circle on its top, its side or anywhere between) and well
  // inside: the same refusal, or the same passes (every point of each
  // within the tolerance of the other's), each keeping the tool radius
  // inside the outline.
  std::mt19937 rng(84);
  std::uniform_real_distribution<double> U(0, 1);
  int refused = 0, cut = 0;
  for (int round = 0; round < propertyRounds(1); ++round) {
    for (const double k : {0.5, 0.8, 0.945, 1.0, 1.05, 1.2, 1.5, 3.0}) {
      const double w = k * TOOL;
      const std::pair<Shape, Sheet> shapes[] = {{squareSlot(w, 10 + 30 * U(rng)), Sheet::Contour},
                                                {roundSlot(w, 8 + 30 * U(rng)), Sheet::Contour},
                                                {curvedSlot(w, 10 + 10 * U(rng), 40 + 100 * U(rng)), Sheet::Contour},
                                                {circleOf(w), Sheet::Circular},
                                                {circleOf(w), Sheet::Circular}};
      for (const Setting& s : SETTINGS) {
        for (const auto& [shape, sheet] : shapes) {
          const double turn = U(rng) < 0.3 ? 90.0 * std::floor(U(rng) * 4) : 360 * U(rng);
          const double px = 60 + 150 * U(rng), py = 60 + 100 * U(rng);
          // A circle's top and right side in one of the settings' frames
          // among the points clicked.
          const double t = sheet == Sheet::Circular && U(rng) < 0.5 ? 0.25 * std::floor(U(rng) * 4) : U(rng);
          const Case in{shape, turn, px, py, t, std::min(w / 4, 0.3)}, on{shape, turn, px, py, t, 0.0};
          SCOPED_TRACE(std::string(sheetName(sheet)) + ": " + describe(on, s));
          const Outcome a = pocketClick(s, sheet, 0, in), b = pocketClick(s, sheet, 0, on);
          ASSERT_LT(b.landed, 0.05) << "the click did not land on the side";
          if (w <= TOOL) {
            EXPECT_TRUE(b.toolwider) << "the tool does not fit, yet it was not refused";
          }
          EXPECT_EQ(b.toolwider, a.toolwider) << "refused on the side and not inside, or the other way";
          EXPECT_EQ(b.boxes, a.boxes);
          EXPECT_EQ(b.passes.empty(), a.passes.empty());
          b.toolwider ? ++refused : ++cut;
          const double m = closest(b.passes, b.d.outline);
          EXPECT_GE(m, RADIUS - SLACK) << "a pass comes " << (RADIUS - m) / MM
                                       << " mm nearer the outline than the tool radius, or outside it";
          // Passes outside need no more measuring (a circle's may fill the
          // work area).
          if (b.passes.empty() || a.passes.empty() || m < RADIUS - SLACK) continue;
          EXPECT_LE(std::max(farthestFrom(a.passes, b.passes), farthestFrom(b.passes, a.passes)), SLACK)
              << "the passes differ from those of the click inside";
        }
      }
    }
  }
  std::printf("[ fit      ] clicked on their side: %d refused, %d cut\n", refused, cut);
}

// How far from the outline the passes run, at most, sampled every two
// units.
double farthest(const std::vector<CadObject>& passes, const Outline& o) {
  double m = 0;
  for (const CadObject& e : passes) {
    std::vector<std::pair<double, double>> pts{{double(e.x1), double(e.y1)}};
    along(pieceOf(e), 2.0, pts);
    for (const auto& [px, py] : pts) m = std::max(m, o.distance(px, py));
  }
  return m;
}

Shape clickedOn(Shape s, int side) {
  s.side = side;
  return s;
}

TEST(PocketFitProperties, ClickJustOutsideCutsRoundTheContour) {
  // A tenth, three tenths and half a millimetre outside: ribs narrower than
  // the tool and outlines wider, a boss inside an outline clicked between
  // the two (on its first side and another, the outline drawn first), and
  // circles on the Circular sheet (with a donut size): passes are cut round
  // the contour, none inside it, each the tool radius from it. So are
  // outlines whose lines stop short of their corners by more than the
  // drawing tolerance, but by less than the tool's radius: the window
  // offset rings them as closed across their gaps. So are outlines whose
  // lines run past their corners by more than the tolerance: the lines
  // cross at the corners, which closes the outline, and the passes keep
  // the tool radius from the ends beyond as well; nothing is named.
  std::mt19937 rng(841);
  std::uniform_real_distribution<double> U(0, 1);
  const double donut = 2 * TOOL / 10;
  const Shape outline = squareSlot(40, 60);
  int cut = 0;
  for (int round = 0; round < propertyRounds(1); ++round) {
    const struct {
      Shape shape;
      Sheet sheet;
      bool boss;  // drawn inside `outline`
    } rows[] = {
        {squareSlot(3.0, 40), Sheet::Contour, false},
        {squareSlot((0.5 + U(rng)) * TOOL, 10 + 30 * U(rng)), Sheet::Contour, false},
        {roundSlot((0.5 + 2 * U(rng)) * TOOL, 8 + 30 * U(rng)), Sheet::Contour, false},
        {curvedSlot((0.5 + 2 * U(rng)) * TOOL, 10 + 10 * U(rng), 40 + 100 * U(rng)), Sheet::Contour, false},
        {clickedOn(drawnPast(squareSlot(3.0, 20), 0.05 + 0.05 * U(rng)), static_cast<int>(U(rng) * 4)), Sheet::Contour,
         false},
        {clickedOn(drawnPast(squareSlot(8.0, 20), -0.05 - 0.05 * U(rng)), static_cast<int>(U(rng) * 4)), Sheet::Contour,
         false},
        {squareSlot(10, 20), Sheet::Contour, true},
        {clickedOn(squareSlot(10, 20), 1 + static_cast<int>(U(rng) * 3)), Sheet::Contour, true},
        {circleOf(3.0), Sheet::Circular, false},
        {circleOf((0.5 + 20 * U(rng)) * TOOL), Sheet::Circular, false},
    };
    for (const Setting& s : SETTINGS) {
      for (const auto& row : rows) {
        const double turn = U(rng) < 0.3 ? 90.0 * std::floor(U(rng) * 4) : 360 * U(rng);
        const double px = 100 + 60 * U(rng), py = 80 + 40 * U(rng), t = 0.25 + 0.5 * U(rng);
        for (const double outside : {0.1, 0.3, 0.5}) {
          const Case c{row.shape, turn, px, py, t, -outside};
          SCOPED_TRACE(std::string(sheetName(row.sheet)) + (row.boss ? ", inside an outline: " : ": ") + describe(c, s));
          const Outcome o = pocketClick(s, row.sheet, row.sheet == Sheet::Circular ? donut : 0, c,
                                        row.boss ? &outline : nullptr);
          // The square-ended slot 3 mm wide with its lines run past its
          // corners: where they run far enough past, the ring rounds each
          // line's end beyond the corner, which leaves its side beside
          // each end of the slot shorter than the size rule allows.
          const bool pastends = row.shape.overshoot > 0 && row.sheet == Sheet::Contour;
          EXPECT_TRUE(o.boxes.empty() || (row.shape.overshoot < 0 && onlyGapsNamed(o.boxes)) ||
                      (pastends && secondRingTooSmall(o.boxes)))
              << o.boxes.front();
          EXPECT_FALSE(o.passes.empty()) << "nothing was cut round the contour";
          if (!o.passes.empty()) ++cut;
          const Outline& from = o.d.outline;
          const double m = closest(o.passes, from, -1);
          EXPECT_GE(m, RADIUS - SLACK) << "a pass comes " << (RADIUS - m) / MM
                                       << " mm nearer the contour than the tool radius, or inside it";
          // Round the contour: two passes a radius apart (their corners
          // round a square corner 2.83 radii out), or rings to the donut
          // size.
          const double reach = row.sheet == Sheet::Circular ? donut * 10 * MM - RADIUS : 3 * RADIUS;
          const double far = farthest(o.passes, from);
          EXPECT_LE(far, reach + SLACK) << "a pass runs " << far / MM << " mm from the contour";
        }
      }
    }
  }
  std::printf("[ fit      ] clicked just outside: %d cut round\n", cut);
}

TEST(PocketFitProperties, LinesMissingTheirCornersByTheToleranceMeetThere) {
  // Lines that run past their corners, or stop short of them, by exactly
  // the drawing tolerance: the outline is pocketed as if drawn clean.
  std::mt19937 rng(842);
  std::uniform_real_distribution<double> U(0, 1);
  int cut = 0;
  for (const Setting& s : SETTINGS) {
    for (const double by : {0.05, -0.05}) {
      for (const double turn : {0.0, 30.0, 45.0, 90.0, 360 * U(rng)}) {
        const Shape shapes[] = {drawnPast(squareSlot((1.5 + 2 * U(rng)) * TOOL, 10 + 20 * U(rng)), by),
                                drawnPast(neck((1.2 + U(rng)) * TOOL, 10 + 4 * U(rng), 2 + 6 * U(rng)), by)};
        for (const Shape& shape : shapes) {
          const Case c{shape, turn, 60 + 150 * U(rng), 60 + 100 * U(rng), 0.25 + 0.5 * U(rng), 0.3};
          SCOPED_TRACE(describe(c, s));
          const Outcome o = pocketClick(s, Sheet::Contour, 0, c);
          EXPECT_TRUE(o.boxes.empty() || onlyGapsNamed(o.boxes)) << o.boxes.front();
          EXPECT_FALSE(o.passes.empty()) << "no pass";
          if (!o.passes.empty()) ++cut;
          const double m = closest(o.passes, by > 0 ? throughCorners(o.d.outline) : o.d.outline);
          EXPECT_GE(m, RADIUS - SLACK) << "a pass comes " << (RADIUS - m) / MM
                                       << " mm nearer the outline than the tool radius, or outside it";
        }
      }
    }
  }
  std::printf("[ fit      ] lines a tolerance off their corners: %d cut\n", cut);
}

TEST(PocketFitProperties, WindowOffsetInsideASlotTheToolDoesNotFitInMakesNothingAndCountsIt) {
  int counted = 0, ringed = 0;
  for (const Setting& s : SETTINGS) {
    for (const Case& c : cases(76, 6)) {
      // Whether lines that miss their corners close a contour is the
      // contour finding's to say, not the fit's.
      if (!c.shape.slot || c.shape.overshoot != 0) continue;
      const std::string what = describe(c, s);
      SCOPED_TRACE(what);
      Bench b(s);
      const Drawing d = b.draw(c.shape, c.turn, c.px, c.py, c.t, c.inset);
      b.armWindow();
      b.click(d.clickx, d.clicky);  // the side: inside the slot
      b.click(d.cx - 80 * MM, d.cy - 80 * MM);
      b.click(d.cx + 80 * MM, d.cy + 80 * MM);
      EngineFixture& x = b.x();
      const std::vector<std::string> boxes = x.user->boxes();
      if (c.shape.width <= TOOL) {
        ++counted;
        EXPECT_EQ(x.f.objnum, d.count) << "a ring inside a slot narrower than the tool";
        EXPECT_EQ(boxes.size(), 1u);
        if (!boxes.empty()) {
          EXPECT_TRUE(toolWiderBox(boxes[0], "The tool is wider than 1 of the closed contours")) << boxes[0];
        }
      } else if (c.shape.width >= TOOL + 0.05) {
        ++ringed;
        EXPECT_GT(x.f.objnum, d.count) << "no ring, though the tool fits";
        EXPECT_TRUE(boxes.empty()) << boxes.front();
      }
    }
  }
  std::printf("[ fit      ] window offset: %d counted, %d ringed\n", counted, ringed);
}

}  // namespace pocket_fit_properties

namespace pocket_fit_properties {

// ---- the same outline as other programs write it

// A point along an edge from vertex a to vertex b (mm), `u` of the way.
std::pair<double, double> pointOn(const Edge& a, const Edge& b, double u) {
  if (!a.arc) return {a.x + u * (b.x - a.x), a.y + u * (b.y - a.y)};
  const double r = std::hypot(a.x - a.cx, a.y - a.cy);
  const double a0 = std::atan2(a.y - a.cy, a.x - a.cx);
  double sw = std::atan2(b.y - a.cy, b.x - a.cx) - a0;
  if (a.ccw) while (sw <= 0) sw += 2 * PI;
  else while (sw >= 0) sw -= 2 * PI;
  return {a.cx + r * std::cos(a0 + u * sw), a.cy + r * std::sin(a0 + u * sw)};
}

enum class Rewrite {
  SplitLines,
  SplitArcs,
  ArcsAsChords,
  ArcsAsTangentPieces,
  CornerPieces,
  PastCorners,
  ShortOfCorners,
  Reordered,
  MovedEnds,
  CornerCut,
  ManyArcs,
  ArcOffItsLines
};
const char* const REWRITES[] = {"lines split, short pieces along them",
                                "arcs split into arcs",
                                "arcs drawn as chords",
                                "arcs drawn as short arcs and lines joined tangent",
                                "pieces shorter than the tolerance at corners",
                                "lines past their corners",
                                "lines short of their corners",
                                "pieces shuffled and lines reversed",
                                "every end moved within the tolerance on its own",
                                "a corner cut by a 0.03 x 0.03 mm piece",
                                "arcs drawn as many arcs",
                                "the first arc drawn 0.02 mm aside"};
constexpr int REWRITECOUNT = 12;

// The length of an edge from vertex a to vertex b (mm).
double lengthOf(const Edge& a, const Edge& b) {
  if (!a.arc) return std::hypot(b.x - a.x, b.y - a.y);
  const double r = std::hypot(a.x - a.cx, a.y - a.cy);
  double sw = std::atan2(b.y - a.cy, b.x - a.cx) - std::atan2(a.y - a.cy, a.x - a.cx);
  if (a.ccw)
    while (sw <= 0) sw += 2 * PI;
  else
    while (sw >= 0) sw -= 2 * PI;
  return r * std::fabs(sw);
}
// The way an edge runs at a vertex of it (the edge's start or end).
std::pair<double, double> headingAt(const Edge& a, const Edge& b, double x, double y) {
  double dx = b.x - a.x, dy = b.y - a.y;
  if (a.arc) dx = -(y - a.cy) * (a.ccw ? 1 : -1), dy = (x - a.cx) * (a.ccw ? 1 : -1);
  const double l = std::hypot(dx, dy);
  return {dx / l, dy / l};
}
// The vertices where two edges longer than 0.2 mm meet at more than 20
// degrees.
std::vector<size_t> cornersOf(const Shape& s) {
  std::vector<size_t> out;
  const size_t n = s.edges.size();
  for (size_t i = 0; i < n; ++i) {
    const Edge& before = s.edges[(i + n - 1) % n];
    const Edge& a = s.edges[i];
    const Edge& b = s.edges[(i + 1) % n];
    const auto [ux, uy] = headingAt(before, a, a.x, a.y);
    const auto [vx, vy] = headingAt(a, b, a.x, a.y);
    if (lengthOf(before, a) > 0.2 && lengthOf(a, b) > 0.2 && ux * vx + uy * vy < std::cos(20 * PI / 180))
      out.push_back(i);
  }
  return out;
}

// The outline drawn again with more pieces, or its lines missing their
// corners, every point within the drawing tolerance of the clean one.
// Ends moved on their own: a line's by up to 0.02 mm, an arc's centre by up
// to 0.008 mm and its ends by up to 0.01 mm along it, so that every joint
// still meets within 0.04 mm. The corner cut is corner `corner` of
// `cornersOf` (below 0: one at random). Arcs drawn as many are in pieces
// of at most the shape's `arcStep`.
Shape rewritten(const Shape& s, Rewrite how, std::mt19937& rng, int corner = -1) {
  std::uniform_real_distribution<double> U(0, 1);
  Shape out = s;
  out.name += std::string(", ") + REWRITES[static_cast<int>(how)];
  if (how == Rewrite::PastCorners || how == Rewrite::ShortOfCorners) {
    out.overshoot = (how == Rewrite::PastCorners ? 1 : -1) * (0.005 + 0.04 * U(rng));
    return out;
  }
  if (how == Rewrite::Reordered) return out;
  if (how == Rewrite::MovedEnds) {
    const auto shift = [&](double r) {
      for (;;) {
        const double x = (2 * U(rng) - 1) * r, y = (2 * U(rng) - 1) * r;
        if (x * x + y * y <= r * r) return std::pair{x, y};
      }
    };
    const size_t n = out.edges.size();
    for (size_t i = 0; i < n; ++i) {
      Edge& e = out.edges[i];
      const Edge& b = s.edges[(i + 1) % n];
      if (!e.arc) {
        std::tie(e.sx, e.sy) = shift(0.02);
        std::tie(e.ex, e.ey) = shift(0.02);
        continue;
      }
      std::tie(e.mx, e.my) = shift(0.008);
      const auto [ux, uy] = headingAt(e, b, e.x, e.y);
      const auto [vx, vy] = headingAt(e, b, b.x, b.y);
      const double u = (2 * U(rng) - 1) * 0.01, v = (2 * U(rng) - 1) * 0.01;
      e.sx = u * ux, e.sy = u * uy, e.ex = v * vx, e.ey = v * vy;
    }
    return out;
  }
  if (how == Rewrite::ArcOffItsLines) {
    // Square to the way from the shape's middle to its centre: one line
    // beside it stops short of it, the other runs into it.
    for (Edge& e : out.edges)
      if (e.arc) {
        const double l = std::hypot(e.cx, e.cy), ux = l > 0 ? -e.cy / l : 0, uy = l > 0 ? e.cx / l : 1;
        e.mx = e.sx = e.ex = 0.02 * ux, e.my = e.sy = e.ey = 0.02 * uy;
        break;
      }
    return out;
  }
  if (how == Rewrite::CornerCut) {
    const std::vector<size_t> corners = cornersOf(s);
    if (corners.empty()) return out;
    const size_t i = corners[corner >= 0 ? static_cast<size_t>(corner) % corners.size() : rng() % corners.size()];
    const size_t n = s.edges.size();
    const Edge& before = s.edges[(i + n - 1) % n];
    const Edge& a = s.edges[i];
    const Edge& b = s.edges[(i + 1) % n];
    Edge cut = line(0, 0), start = a;
    std::tie(cut.x, cut.y) = pointOn(before, a, 1 - 0.03 / lengthOf(before, a));
    std::tie(start.x, start.y) = pointOn(a, b, 0.03 / lengthOf(a, b));
    out.edges[i] = start;
    out.edges.insert(out.edges.begin() + static_cast<long>(i), cut);
    if (static_cast<size_t>(s.side) >= i) ++out.side;
    return out;
  }
  out.edges.clear();
  const size_t n = s.edges.size();
  for (size_t i = 0; i < n; ++i) {
    const Edge& a = s.edges[i];
    const Edge& b = s.edges[(i + 1) % n];
    const Edge& before = s.edges[(i + n - 1) % n];
    if (i == static_cast<size_t>(s.side)) out.side = static_cast<int>(out.edges.size());
    Edge start = a;
    // A corner between two lines cut by a piece of a few hundredths.
    if (how == Rewrite::CornerPieces && !a.arc && !before.arc) {
      const auto [bx, by] = pointOn(before, a, 1 - (0.005 + 0.025 * U(rng)) / std::hypot(a.x - before.x, a.y - before.y));
      out.edges.push_back(line(bx, by));
      const auto [ax, ay] = pointOn(a, b, (0.005 + 0.025 * U(rng)) / std::hypot(b.x - a.x, b.y - a.y));
      start.x = ax, start.y = ay;
    }
    std::vector<double> cuts;
    if (how == Rewrite::SplitLines && !a.arc) {
      const int k = 2 + static_cast<int>(U(rng) * 7);
      for (int j = 1; j < k; ++j) cuts.push_back(static_cast<double>(j) / k);
      const double l = std::hypot(b.x - a.x, b.y - a.y), at = 0.2 + 0.6 * U(rng);
      cuts.push_back(at), cuts.push_back(at + (0.005 + 0.044 * U(rng)) / l);
      std::sort(cuts.begin(), cuts.end());
    }
    if (how == Rewrite::ManyArcs && a.arc) {
      const int k = static_cast<int>(
          std::ceil(lengthOf(a, b) / std::hypot(a.x - a.cx, a.y - a.cy) * 180 / PI / s.arcStep - 1e-9));
      for (int j = 1; j < k; ++j) cuts.push_back(static_cast<double>(j) / k);
    }
    if ((how == Rewrite::SplitArcs || how == Rewrite::ArcsAsChords) && a.arc) {
      const double r = std::hypot(a.x - a.cx, a.y - a.cy);
      double sw = std::fabs(std::atan2(b.y - a.cy, b.x - a.cx) - std::atan2(a.y - a.cy, a.x - a.cx));
      if (sw < 1e-9) sw = 2 * PI;
      // Chords within a fortieth of a millimetre of the arc.
      const int k = how == Rewrite::SplitArcs ? 2 + static_cast<int>(U(rng) * 5)
                                              : static_cast<int>(std::ceil(sw / (2 * std::acos(1 - 0.025 / r)))) + 1;
      for (int j = 1; j < k; ++j) cuts.push_back(static_cast<double>(j) / k);
    }
    if (how == Rewrite::ArcsAsTangentPieces && a.arc) {
      // Chords within three hundredths of a millimetre of the arc, their
      // corners rounded by arcs of 0.2 mm (shorter than the tolerance) or
      // 1 mm, tangent to the chords.
      const double R = std::hypot(a.x - a.cx, a.y - a.cy), rho = U(rng) < 0.5 ? 0.2 : 1.0;
      const double t0 = std::atan2(a.y - a.cy, a.x - a.cx);
      double sw = std::atan2(b.y - a.cy, b.x - a.cx) - t0;
      if (a.ccw) while (sw <= 0) sw += 2 * PI;
      else while (sw >= 0) sw -= 2 * PI;
      const int k = static_cast<int>(std::ceil(std::fabs(sw) / (2 * std::acos(1 - 0.03 / R))));
      const double step = sw / k, half = std::fabs(step) / 2, dc = R - rho / std::cos(half), turn = step < 0 ? -1 : 1;
      Edge first = a;
      first.arc = false;
      out.edges.push_back(first);
      for (int j = 1; j < k; ++j) {
        const double th = t0 + j * step, fx = a.cx + dc * std::cos(th), fy = a.cy + dc * std::sin(th);
        out.edges.push_back(arc(fx + rho * std::cos(th - turn * half), fy + rho * std::sin(th - turn * half), fx, fy, a.ccw));
        out.edges.push_back(line(fx + rho * std::cos(th + turn * half), fy + rho * std::sin(th + turn * half)));
      }
      continue;
    }
    const bool chords = how == Rewrite::ArcsAsChords && a.arc;
    if (chords) start.arc = false;
    out.edges.push_back(start);
    for (const double u : cuts) {
      Edge e = a;
      std::tie(e.x, e.y) = pointOn(a, b, u);
      if (chords) e.arc = false;
      out.edges.push_back(e);
    }
  }
  return out;
}

// The region the tool clears along the passes, by an independent polygon
// library.
clippermeasure::Paths clearedBy(const std::vector<CadObject>& passes) {
  clippermeasure::Paths paths;
  for (const CadObject& e : passes) {
    const Piece piece = pieceOf(e);
    std::vector<std::pair<double, double>> pts{{double(e.x1), double(e.y1)}};
    if (piece.arc) pts = {{piece.cx + piece.r * std::cos(piece.a0), piece.cy + piece.r * std::sin(piece.a0)}};
    // Lines by their ends, arcs by chords within half a unit of them.
    along(piece, piece.arc ? std::max(20.0, 2 * std::sqrt(piece.r)) : 1e300, pts);
    clippermeasure::Path p;
    for (const auto& [px, py] : pts) p.push_back(clippermeasure::ip(px, py));
    // An element that goes on from where the last one ends, either way
    // round, goes on its path.
    if (!paths.empty() && !p.empty()) {
      clippermeasure::Path& last = paths.back();
      const auto meets = [](const clippermeasure::IntPoint& a, const clippermeasure::IntPoint& b) {
        return std::abs(a.X - b.X) <= clippermeasure::S && std::abs(a.Y - b.Y) <= clippermeasure::S;
      };
      if (meets(last.back(), p.back())) std::reverse(p.begin(), p.end());
      if (meets(last.back(), p.front())) {
        last.insert(last.end(), p.begin() + 1, p.end());
        continue;
      }
    }
    paths.push_back(p);
  }
  // Round within a unit: the regions are compared within the tolerance.
  return clippermeasure::clip(clippermeasure::grownOpen(paths, RADIUS, 1.0), {}, ClipperLib::ctUnion);
}

// How much of each cleared region (MachineUnit²) lies farther than
// `tolerance` from the other.
double beyond(const clippermeasure::Paths& a, const clippermeasure::Paths& b, double tolerance) {
  using namespace clippermeasure;
  return areaOf(clip(a, grownClosed(b, tolerance, 1.0), ClipperLib::ctDifference)) +
         areaOf(clip(b, grownClosed(a, tolerance, 1.0), ClipperLib::ctDifference));
}

// The pocket clicked at the click of `as` (or its own), the shape turned
// by `turn` and placed at (px, py): the drawing, the boxes and the passes.
// One main form at a time: each is gone before the next.
struct Pocketed {
  Drawing d;
  std::vector<std::string> boxes;
  std::vector<CadObject> passes;
};
Pocketed pocketed(const Shape& shape, const Setting& s, double turn, double px, double py, double t,
                  std::mt19937* order = nullptr, const Drawing* as = nullptr) {
  Bench b(s);
  Pocketed out;
  out.d = b.draw(shape, turn, px, py, t, 0.2, order);
  b.armPocket();
  b.click(as ? as->clickx : out.d.clickx, as ? as->clicky : out.d.clicky);
  out.boxes = b.x().user->boxes();
  out.passes.assign(routs, routs + b.x().f.tracecnt);
  return out;
}

// Every pass, along its whole length, a tool radius from every piece as
// drawn, less rounding, the drawing's own miss and, where it draws a curve
// as chords, the 0.01 mm a pass may be off them.
void expectPassesClear(const Pocketed& p, bool chords) {
  const double least = RADIUS - 0.003 * MM - p.d.miss - (chords ? 0.01 * MM : 0);
  for (const CadObject& e : p.passes) {
    // Points 10 units apart: a tool radius off, the distance between
    // them dips by a twentieth of a unit at most.
    const double m = nearest(e, p.d.outline, 10.0);
    EXPECT_GE(m, least) << "a pass comes " << (RADIUS - m) / MM
                        << " mm nearer the outline as drawn than the tool radius";
  }
}

// The shape drawn clean and then as each rewrite writes it, shuffled and
// with lines drawn backward, at the same place and angle and clicked at the
// same point: the same box, the region the tool clears within the drawing
// tolerance (and a store unit of rounding) of the clean drawing's.
int expectPocketsAsClean(const Shape& shape, const Setting& s, double turn, double px, double py, double t,
                         const std::vector<std::pair<Rewrite, int>>& rewrites, std::mt19937& rng, bool chords = false) {
  const double tolerance = TOLERANCE + 2;
  const Pocketed clean = pocketed(shape, s, turn, px, py, t);
  {
    SCOPED_TRACE(describe({shape, turn, px, py, t, 0.2}, s));
    EXPECT_TRUE(clean.boxes.empty()) << clean.boxes.front();
    EXPECT_FALSE(clean.passes.empty()) << "no pass";
    expectPassesClear(clean, chords);
  }
  const clippermeasure::Paths cleared = clearedBy(clean.passes);
  int compared = 0;
  for (const auto& [how, corner] : rewrites) {
    const Shape drawn = rewritten(shape, how, rng, corner);
    SCOPED_TRACE(describe({drawn, turn, px, py, t, 0.2}, s) +
                 (corner >= 0 ? ", corner " + std::to_string(corner) : ""));
    const Pocketed p = pocketed(drawn, s, turn, px, py, t, &rng, &clean.d);
    const bool missing = how == Rewrite::PastCorners || how == Rewrite::ShortOfCorners;
    if (!(missing && clean.boxes.empty() && onlyGapsNamed(p.boxes))) {
      EXPECT_EQ(p.boxes, clean.boxes);
    }
    expectPassesClear(p, chords || how == Rewrite::ArcsAsChords || how == Rewrite::ArcsAsTangentPieces);
    EXPECT_FALSE(p.passes.empty()) << "no pass";
    if (p.passes.empty()) continue;
    EXPECT_LE(beyond(clearedBy(p.passes), cleared, tolerance), 1.0)
        << "the pocket does not clear the clean drawing's region";
    ++compared;
  }
  return compared;
}

TEST(PocketFitProperties, OutlineDrawnWithManyPiecesGetsThePocketOfTheCleanDrawing) {
  // Every rewrite of each of the families, on the two settings in turn.
  std::mt19937 rng(796);
  std::uniform_real_distribution<double> U(0, 1);
  std::vector<std::pair<Rewrite, int>> rewrites;
  for (int how = 0; how < REWRITECOUNT; ++how) rewrites.push_back({static_cast<Rewrite>(how), -1});
  int compared = 0;
  for (int round = 0; round < propertyRounds(1); ++round) {
    SCOPED_TRACE("seed 796, round " + std::to_string(round));
    const Shape shapes[] = {squareSlot((2 + U(rng)) * TOOL, 10 + 10 * U(rng)),
                            roundSlot((1.5 + U(rng)) * TOOL, 8 + 10 * U(rng)),
                            curvedSlot((1.5 + U(rng)) * TOOL, 12 + 6 * U(rng), 40 + 60 * U(rng)),
                            neck((1.2 + U(rng)) * TOOL, 10 + 3 * U(rng), 2 + 4 * U(rng)),
                            waist((1.3 + U(rng)) * TOOL, 12 + 8 * U(rng), 10 + 4 * U(rng))};
    for (const Shape& shape : shapes) {
      const double turn = 360 * U(rng), px = 60 + 150 * U(rng), py = 60 + 100 * U(rng), t = 0.3 + 0.4 * U(rng);
      compared += expectPocketsAsClean(shape, SETTINGS[round % 2], turn, px, py, t, rewrites, rng);
    }
  }
  std::printf("[ fit      ] outlines drawn with many pieces: %d compared with their clean drawing\n", compared);
}

// Outlines users met: a rectangle with rounded corners, a circle, a plate's
// hole, a spiral slot of many lines and a comb (mm, about the origin).
Shape roundedRectangle(double w, double h, double r) {
  const double a = w / 2, b = h / 2;
  return {"40 x 30 mm rectangle with corners of 5 mm",
          {line(-a + r, -b), arc(a - r, -b, a - r, -b + r, true), line(a, -b + r), arc(a, b - r, a - r, b - r, true),
           line(a - r, b), arc(-a + r, b, -a + r, b - r, true), line(-a, b - r), arc(-a, -b + r, -a + r, -b + r, true)},
          false,
          h,
          0};
}
Shape circle(double r) {
  Shape s{"circle of 30 mm", {arc(r, 0, 0, 0, true), arc(-r, 0, 0, 0, true)}, false, 2 * r, 0};
  s.arcStep = 1.8;
  return s;
}
// An archimedean slot `width` wide turning `turns` times from `r0`, its
// walls drawn as `lines` lines in all, its ends straight.
Shape spiralSlot(double r0, double pitch, double turns, double width, int lines) {
  const int each = (lines - 2) / 2;
  const auto at = [&](int k, double off) {
    const double a = 2 * PI * turns * k / each, r = r0 + pitch * a / (2 * PI) + off;
    return line(r * std::cos(a), r * std::sin(a));
  };
  Shape s{"spiral slot 4 mm wide of 1148 lines", {}, true, width, each / 2};
  for (int k = 0; k <= each; ++k) s.edges.push_back(at(k, width / 2));
  for (int k = each; k >= 0; --k) s.edges.push_back(at(k, -width / 2));
  return s;
}
Shape comb() {
  Shape s{"60 x 30 mm comb", {line(-30, -15), line(30, -15)}, false, 4, 0};
  double x = 30;
  for (int k = 0; k < 9; ++k) {
    s.edges.push_back(line(x, 15)), s.edges.push_back(line(x - 4, 15)), s.edges.push_back(line(x - 4, 3));
    s.edges.push_back(line(x - 6, 3));
    x -= 6;
  }
  s.edges.push_back(line(x, 15)), s.edges.push_back(line(-30, 15));
  return s;
}

TEST(PocketFitProperties, OutlineWithLooseEndsCornerPiecesOrManyArcsGetsThePocketOfTheCleanDrawing) {
  // The outlines users met and the families, each with its ends moved
  // within the tolerance, a corner cut by a piece below it (each corner
  // in turn, up to four), its curves drawn as many arcs, and its pieces
  // shuffled and reversed; on the shipped and a left-handed setting.
  std::mt19937 rng(83);
  std::uniform_real_distribution<double> U(0, 1);
  int compared = 0;
  for (int round = 0; round < propertyRounds(1); ++round) {
    SCOPED_TRACE("seed 83, round " + std::to_string(round));
    const Shape shapes[] = {roundedRectangle(40, 30, 5),
                            circle(30),
                            squareSlot(6, 10),
                            spiralSlot(8, 8, 3, 4, 1148),
                            comb(),
                            roundSlot((1.5 + U(rng)) * TOOL, 8 + 10 * U(rng)),
                            neck((1.2 + U(rng)) * TOOL, 10 + 3 * U(rng), 2 + 4 * U(rng)),
                            waist((1.3 + U(rng)) * TOOL, 12 + 8 * U(rng), 10 + 4 * U(rng))};
    for (size_t k = 0; k < std::size(shapes); ++k) {
      const Shape& shape = shapes[k];
      std::vector<std::pair<Rewrite, int>> rewrites{{Rewrite::Reordered, -1}, {Rewrite::MovedEnds, -1}};
      const size_t corners = cornersOf(shape).size();
      for (size_t c = 0; c < std::min<size_t>(corners, 4); ++c)
        rewrites.push_back({Rewrite::CornerCut, static_cast<int>(corners <= 4 ? c : c * corners / 4 + round)});
      if (std::any_of(shape.edges.begin(), shape.edges.end(), [](const Edge& e) { return e.arc; }))
        rewrites.insert(rewrites.end(), {{Rewrite::ManyArcs, -1}, {Rewrite::ArcOffItsLines, -1}});
      const double turn = 360 * U(rng), px = 100 + 50 * U(rng), py = 100 + 50 * U(rng), t = 0.3 + 0.4 * U(rng);
      compared += expectPocketsAsClean(shape, SETTINGS[(round + k) % 2], turn, px, py, t, rewrites, rng,
                                       shape.name.rfind("spiral", 0) == 0);
    }
  }
  std::printf("[ fit      ] outlines with loose ends, corner pieces or many arcs: %d compared\n", compared);
}


// ---- outlines drawn in other programs, pocketed from every side

// Every arc's centre moved by up to `by` mm on its own, its ends kept.
Shape centresMoved(Shape s, double by, std::mt19937& rng) {
  std::uniform_real_distribution<double> U(0, 1);
  for (Edge& e : s.edges)
    if (e.arc) {
      const double a = 2 * PI * U(rng), d = by * std::sqrt(U(rng));
      e.mx = d * std::cos(a), e.my = d * std::sin(a);
    }
  s.name += ", arcs' centres moved";
  return s;
}
// Every end moved by up to `by` mm on its own.
Shape endsMoved(Shape s, double by, std::mt19937& rng) {
  std::uniform_real_distribution<double> U(0, 1);
  const auto shift = [&](double& x, double& y) {
    const double a = 2 * PI * U(rng), d = by * std::sqrt(U(rng));
    x = d * std::cos(a), y = d * std::sin(a);
  };
  for (Edge& e : s.edges) shift(e.sx, e.sy), shift(e.ex, e.ey);
  s.name += ", ends moved";
  return s;
}
// Each edge of a shape of lines cut into `pieces[i]` pieces of equal
// length.
Shape linesSplit(Shape s, const std::vector<int>& pieces) {
  std::vector<Edge> out;
  const size_t n = s.edges.size();
  int side = 0;
  for (size_t i = 0; i < n; ++i) {
    const Edge& a = s.edges[i];
    const Edge& b = s.edges[(i + 1) % n];
    if (static_cast<int>(i) == s.side) side = static_cast<int>(out.size()) + pieces[i] / 2;
    for (int k = 0; k < pieces[i]; ++k) {
      const double u = static_cast<double>(k) / pieces[i];
      out.push_back(line(a.x + u * (b.x - a.x), a.y + u * (b.y - a.y)));
    }
  }
  s.edges = out;
  s.side = side;
  return s;
}
// A rectangle of lines, counter-clockwise from its bottom left corner, its
// lower side clicked.
Shape rectangleOf(double w, double h) {
  return {"rectangle",
          {line(-w / 2, -h / 2), line(w / 2, -h / 2), line(w / 2, h / 2), line(-w / 2, h / 2)},
          false,
          h,
          0};
}
// An edge `len` mm long in line with each side at each corner.
Shape cornerPieces(Shape s, double len) {
  std::vector<Edge> out;
  const size_t n = s.edges.size();
  for (size_t i = 0; i < n; ++i) {
    const Edge& a = s.edges[i];
    const Edge& b = s.edges[(i + 1) % n];
    const double l = std::hypot(b.x - a.x, b.y - a.y);
    out.push_back(a);
    out.push_back(line(b.x - (b.x - a.x) * len / l, b.y - (b.y - a.y) * len / l));
  }
  s.edges = out;
  s.side *= 2;
  s.name += ", a 0.02 mm piece in line at each corner";
  return s;
}
// An 80 x 60 mm outline with a spike of material 30 mm long from its top
// side, 10 mm wide at its root; the spike's second side starts `sx`, `sy`
// mm off its tip, where the first ends.
Shape spiked(double sx = 0, double sy = 0) {
  Shape s{"80 x 60 mm outline with a 30 mm spike",
          {line(-40, -30), line(40, -30), line(40, 30), line(5, 30), line(0, 0), line(-5, 30)},
          false,
          10,
          0};
  s.edges[4].sx = sx, s.edges[4].sy = sy;
  return s;
}
// A star of `points` sharp points between radii `outer` and `inner` mm.
Shape star(int points, double outer, double inner) {
  Shape s{"star", {}, false, inner, 0};
  for (int k = 0; k < 2 * points; ++k) {
    const double a = -PI / 2 + PI * k / points, r = k % 2 ? outer : inner;
    s.edges.push_back(line(r * std::cos(a), r * std::sin(a)));
  }
  return s;
}
// A circle `d` mm across of arcs starting at the angles given (degrees),
// each about its own centre (mm off the circle's).
Shape circleOfArcs(double d, const std::vector<std::tuple<double, double, double>>& arcs) {
  Shape s{"circle", {}, false, d, 0};
  for (const auto& [a, mx, my] : arcs) {
    Edge e = arc(d / 2 * std::cos(a * PI / 180), d / 2 * std::sin(a * PI / 180), 0, 0, true);
    e.mx = mx, e.my = my;
    s.edges.push_back(e);
  }
  return s;
}

// The pocket of the shape clicked `inset` mm inside its side (below 0:
// outside), at the click of `as` when given; a pixel small enough for the
// click to land within a few thousandths of a millimetre of it on the side,
// large enough for the object to be picked from outside.
Pocketed pocketedAt(const Shape& shape, const Setting& s, double turn, double px, double py, double t, double inset,
                    const Drawing* as = nullptr) {
  Bench b(s);
  TForm_Quorvik& f = b.x().f;
  Pocketed out;
  out.d = b.draw(shape, turn, px, py, t, inset);
  const double pixel = std::max(0.002, std::fabs(inset) / 4);
  f.zoomfactor = conv.pixtomach / (pixel * MM);
  const engine::ViewPoint v = engine::machineToView({out.d.cx, out.d.cy});
  f.originx = v.x - 400 / f.zoomfactor;
  f.originy = v.y - 300 / f.zoomfactor;
  b.armPocket();
  b.click(as ? as->clickx : out.d.clickx, as ? as->clicky : out.d.clicky);
  out.boxes = b.x().user->boxes();
  out.passes.assign(routs, routs + f.tracecnt);
  return out;
}

double pathLength(const std::vector<CadObject>& passes) {
  double l = 0;
  for (const CadObject& e : passes) {
    const Piece p = pieceOf(e);
    l += p.arc ? p.r * p.sweep : std::hypot(p.x2 - p.x1, p.y2 - p.y1);
  }
  return l;
}

TEST(PocketFitProperties, ImportedOutlinesArePocketedAsTheirCleanTwinsFromEverySide) {
  // The outlines as other programs write them (corners of many arcs whose
  // centres are moved, pieces of a few hundredths at the corners, sides of
  // many lines, a spike whose sides miss at its tip, a star whose ends
  // miss, circles of arcs about centres a little apart), each beside its
  // clean twin, clicked 1 and 0.1 mm outside, on the side (0.03 mm outside
  // and on the line) and inside, on the shipped and a left-handed setting:
  // the same box as the twin, the region the twin clears within the
  // tolerance, cut once round, and every pass a tool radius from every
  // piece as drawn, less the drawing's own miss, on the side clicked.
  std::mt19937 rng(90);
  struct Row {
    Shape clean, drawn;
    // How far the arcs' centres were moved (mm): arcs of one circle are cut
    // as one, about one of their centres, and may come that much nearer
    // another; it is the drawing's own miss.
    double centres = 0;
    // Sharp corners of a ring, lengthened past pieces whose ends are moved,
    // move with those pieces' direction (mm², beyond the tolerance).
    double corners = 0;
  };
  const Shape rounded = roundedRectangle(40, 30, 5);
  Shape tinyArcs = rounded;
  tinyArcs.arcStep = 0.03 / 5 * 180 / PI;
  Shape ring30 = circle(15);
  const std::vector<Row> rows{
      {rounded, centresMoved(rewritten(rounded, Rewrite::ManyArcs, rng), 0.006, rng), 0.006},
      {rounded, centresMoved(rewritten(tinyArcs, Rewrite::ManyArcs, rng), 0.006, rng), 0.006},
      {rectangleOf(40, 30), cornerPieces(rectangleOf(40, 30), 0.02)},
      {rectangleOf(50, 30), linesSplit(rectangleOf(50, 30), {313, 187, 313, 187})},
      {spiked(), spiked(0.02, 0)},
      {spiked(), spiked(-0.02, 0)},
      {star(7, 20, 8),
       endsMoved(linesSplit(star(7, 20, 8), {4, 5, 4, 5, 4, 5, 4, 5, 4, 5, 4, 5, 4, 5}), 0.0082, rng), 0, 0.15},
      {ring30, centresMoved(rewritten(ring30, Rewrite::ManyArcs, rng), 0.008, rng), 0.008},
      {circleOfArcs(2.7, {{0, 0, 0}, {120, 0, 0}, {240, 0, 0}}),
       circleOfArcs(2.7, {{0, 0, 0}, {120, 0.016, 0}, {240, 0.008, 0.0139}}), 0.016},
  };
  int compared = 0;
  for (size_t k = 0; k < rows.size(); ++k) {
    const Row& row = rows[k];
    for (const Setting& s : SETTINGS)
      for (const double inset : {-1.0, -0.1, -0.03, 0.0, 0.3}) {
        const double turn = k * 17.0, px = 100, py = 90, t = 0.4;
        SCOPED_TRACE(describe({row.drawn, turn, px, py, t, inset}, s));
        const Pocketed clean = pocketedAt(row.clean, s, turn, px, py, t, inset);
        const Pocketed p = pocketedAt(row.drawn, s, turn, px, py, t, inset, &clean.d);
        EXPECT_EQ(p.boxes, clean.boxes);
        EXPECT_EQ(p.passes.empty(), clean.passes.empty());
        // Outside: nothing inside the outline; on the side or inside,
        // nothing outside it.
        const int side = inset < -0.05 ? -1 : 1;
        double m = 1e300;
        for (const CadObject& e : clean.passes) m = std::min(m, side * nearest(e, clean.d.outline, 10.0));
        EXPECT_GE(m, RADIUS - 0.003 * MM) << "a pass of the clean drawing comes " << (RADIUS - m) / MM
                                          << " mm nearer it than the tool radius, or lies on the other side";
        m = 1e300;
        for (const CadObject& e : p.passes) m = std::min(m, side * nearest(e, p.d.outline, 10.0));
        EXPECT_GE(m, RADIUS - 0.003 * MM - std::max(p.d.miss, row.centres * MM))
            << "a pass comes " << (RADIUS - m) / MM
            << " mm nearer the outline as drawn than the tool radius, or lies on the other side";
        if (p.passes.empty() || clean.passes.empty()) continue;
        EXPECT_LE(beyond(clearedBy(p.passes), clearedBy(clean.passes), TOLERANCE + 2), 1.0 + row.corners * MM * MM)
            << "the pocket does not clear the clean drawing's region";
        EXPECT_NEAR(pathLength(p.passes), pathLength(clean.passes), 0.01 * pathLength(clean.passes) + 0.2 * MM)
            << "the passes are not as long as the clean drawing's";
        ++compared;
      }
  }
  std::printf("[ fit      ] imported outlines from every side: %d compared with their clean twins\n", compared);
}

}  // namespace pocket_fit_properties

namespace pocket_fit_properties {

// ---- outlines left open by more than the drawing tolerance

// The shape with the line edges listed starting `by` mm after the corner
// they run from (below 0: before it, running past the edge before). With
// `Alike`, the edge before stops short of that corner too, each as far,
// their ends `by` apart. With `Past`, they start `by` mm before it instead
// and the line before each ends `by` mm beyond it: the two run past each
// other and cross there. With `Tee`, the line before ends `by` mm beyond
// the corner, past the edge, which starts `by` mm short of it. With `hole`,
// the edges of that hole (from 1), the outline left closed.
enum class Opening { Start, Alike, Past, Tee };
Shape openedAt(Shape s, const std::vector<size_t>& at, double by, Opening how = Opening::Start, size_t hole = 0) {
  std::vector<Edge>& edges = hole ? s.holes[hole - 1] : s.edges;
  const size_t n = edges.size();
  for (const size_t i : at) {
    Edge& e = edges[i];
    const Edge& b = edges[(i + 1) % n];
    const double l = std::hypot(b.x - e.x, b.y - e.y), ux = (b.x - e.x) / l, uy = (b.y - e.y) / l;
    if (how == Opening::Alike) {
      Edge& p = edges[(i + n - 1) % n];
      const double m = std::hypot(e.x - p.x, e.y - p.y), vx = (e.x - p.x) / m, vy = (e.y - p.y) / m;
      const double h = by / std::hypot(ux + vx, uy + vy);
      e.sx = ux * h, e.sy = uy * h, p.ex = -vx * h, p.ey = -vy * h;
      continue;
    }
    if (e.arc) {
      // Along its own circle.
      const double r = std::hypot(e.x - e.cx, e.y - e.cy), a = std::atan2(e.y - e.cy, e.x - e.cx);
      const double to = a + (e.ccw ? 1 : -1) * by / r;
      e.sx = e.cx + r * std::cos(to) - e.x, e.sy = e.cy + r * std::sin(to) - e.y;
      continue;
    }
    const bool past = how == Opening::Past || how == Opening::Tee;
    const double start = how == Opening::Past ? -by : by;
    e.sx = ux * start, e.sy = uy * start;
    if (Edge& a = edges[(i + n - 1) % n]; past && !a.arc) {
      const double la = std::hypot(e.x - a.x, e.y - a.y);
      a.ex = (e.x - a.x) / la * by, a.ey = (e.y - a.y) / la * by;
    }
  }
  char text[80];
  std::snprintf(text, sizeof text, ", %s %s at %zu corners by %.2f mm%s", hole ? "its hole" : "its lines",
                how == Opening::Past  ? "run past each other"
                : how == Opening::Tee ? "one past, one short"
                                      : "open",
                at.size(), by,
                how == Opening::Alike ? ", both sides short" : "");
  s.name += text;
  return s;
}
// A 60 x 40 mm plate with a 16 x 10 mm hole of lines left of its middle
// and, with `two`, a 12 mm hole of eight arcs right of it, its lower side
// clicked; with `hole`, that hole's lower side.
Shape plate(bool two, size_t hole = 0) {
  Shape s = rectangleOf(60, 40);
  s.name = two ? "60 x 40 mm plate with a 16 x 10 mm hole and a 12 mm round one"
               : "60 x 40 mm plate with a 16 x 10 mm hole";
  Shape square = rectangleOf(16, 10), round = circleOfArcs(12, {{0, 0, 0}, {45, 0, 0}, {90, 0, 0}, {135, 0, 0},
                                                                {180, 0, 0}, {225, 0, 0}, {270, 0, 0}, {315, 0, 0}});
  for (Edge& e : square.edges) e.x -= 13;
  for (Edge& e : round.edges) e.x += 14, e.cx += 14;
  s.holes.push_back(square.edges);
  if (two) s.holes.push_back(round.edges);
  if (hole) s.side = static_cast<int>(s.edges.size() + (hole == 2 ? square.edges.size() + 6 : 0));
  return s;
}
// The line edges that an arc runs into.
std::vector<size_t> linesAfterArcs(const Shape& s) {
  std::vector<size_t> out;
  const size_t n = s.edges.size();
  for (size_t i = 0; i < n; ++i)
    if (!s.edges[i].arc && s.edges[(i + n - 1) % n].arc) out.push_back(i);
  return out;
}
// The arc edges that another arc runs into, longer than `longer` mm.
std::vector<size_t> arcsAfterArcs(const Shape& s, double longer) {
  std::vector<size_t> out;
  const size_t n = s.edges.size();
  for (size_t i = 0; i < n; ++i)
    if (s.edges[i].arc && s.edges[(i + n - 1) % n].arc && lengthOf(s.edges[i], s.edges[(i + 1) % n]) > longer)
      out.push_back(i);
  return out;
}
// Every corner of a shape of lines.
std::vector<size_t> everyCorner(const Shape& s) {
  std::vector<size_t> out(s.edges.size());
  for (size_t i = 0; i < out.size(); ++i) out[i] = i;
  return out;
}
// A 40 x 30 mm L, its 20 x 15 mm notch at the top right: its inner corner
// is corner 3.
Shape lShape() {
  return {"40 x 30 mm L", {line(-20, -15), line(20, -15), line(20, 0), line(0, 0), line(0, 15), line(-20, 15)}, false,
          15, 0};
}
// The inner corners of a star.
std::vector<size_t> innerCorners(const Shape& s) {
  std::vector<size_t> out;
  for (size_t i = 0; i < s.edges.size(); i += 2) out.push_back(i);
  return out;
}
// A regular polygon of `n` lines `r` mm from its centre to its corners.
Shape polygonOf(int n, double r) {
  Shape s{"polygon", {}, false, r, 0};
  for (int k = 0; k < n; ++k) s.edges.push_back(line(r * std::cos(-PI / 2 + 2 * PI * k / n), r * std::sin(-PI / 2 + 2 * PI * k / n)));
  return s;
}

// Whether every pass lies on the work area.
bool onWorkArea(const std::vector<CadObject>& passes, const Setting& s) {
  Bench b(s);
  const TForm_Quorvik& f = b.x().f;
  const double scale = conv.imperial ? 2.54 : 1.0;
  const double W = f.workareawidth * scale * conv.cmtomach, H = f.workareaheight * scale * conv.cmtomach;
  for (const CadObject& e : passes) {
    std::vector<std::pair<double, double>> pts{{double(e.x1), double(e.y1)}};
    along(pieceOf(e), 20.0, pts);
    for (const auto& [x, y] : pts)
      if (x < -1 || x > W + 1 || y < -1 || y > H + 1) return false;
  }
  return true;
}

TEST(PocketFitProperties, OutlineOpenByLessThanTheToolRadiusIsPocketedAsItsClosedTwin) {
  // Rectangles open at one and at every corner and mid-side, rounded
  // rectangles of split arcs with a side stopping short of its corner arc
  // or an arc short of the next one in its corner (every end moved as files
  // move them), a star and a polygon, open by 0.06 to 1.5 mm, clicked
  // outside (1 mm and 0.1 mm), on the side and inside, on the shipped and a left-handed
  // setting: pocketed as the closed twin within the gap's width, one box
  // naming the gaps, no pass nearer the pieces as drawn than the tool
  // radius allows, none on the other side. Lines run past each other at a
  // star's or an L's inner corners leave their ends standing into the
  // pocket: the passes keep the radius from them too. Lines run past each
  // other at one corner cross there however far they run past it, 5 mm
  // and more than the tool is wide included; so do they at every corner of
  // a rectangle or a star, every line a chain of its own. A line run past
  // another that stops short of it is closed where the short one, run on,
  // meets it, the gap named.
  std::mt19937 rng(96);
  std::uniform_real_distribution<double> U(0, 1);
  const Shape rect = rectangleOf(40, 30);
  const Shape split = linesSplit(rectangleOf(40, 30), {1, 2, 1, 1});
  const Shape rounded = centresMoved(rewritten(roundedRectangle(40, 30, 5), Rewrite::SplitArcs, rng), 0.006, rng);
  const Shape star7 = star(7, 20, 8);
  const Shape five = polygonOf(5, 20);
  // Corners of two to six arcs, every end moved by up to 0.02 mm on its
  // own: the arcs either side of a gap in a corner lie on one circle as
  // drawn, however short they are. The end before the gap is moved 0.02 mm
  // off its circle, square to the gap, so that the gap is no narrower than
  // opened.
  std::mt19937 moved(1);
  Shape wide = endsMoved(rewritten(roundedRectangle(80, 50, 8), Rewrite::SplitArcs, moved), 0.02, moved);
  wide.name.replace(0, wide.name.find(','), "80 x 50 mm rectangle with corners of 8 mm");
  const Shape narrow = endsMoved(rewritten(roundedRectangle(40, 30, 5), Rewrite::SplitArcs, moved), 0.02, moved);
  const auto offCircleBefore = [](Shape s, size_t i) {
    Edge& before = s.edges[(i + s.edges.size() - 1) % s.edges.size()];
    const Edge& at = s.edges[i];
    const double r = std::hypot(at.x - before.cx, at.y - before.cy);
    before.ex = 0.02 * (at.x - before.cx) / r, before.ey = 0.02 * (at.y - before.cy) / r;
    return s;
  };
  const size_t w0 = arcsAfterArcs(wide, 1.6).front(), w1 = arcsAfterArcs(wide, 1.6).back();
  const size_t n0 = arcsAfterArcs(narrow, 1.6).front();
  struct Row {
    Shape clean;
    std::vector<size_t> open;
    // A sharp point blunted by its gap is rung round the blunt point
    // (mm², beyond the gap's width).
    double corners = 0;
    // Clicked outside too: a ring round gaps beside every arc has a short
    // piece at each, which the outer pocket's stop test is not yet held
    // to, so it is clicked inside and on the side only.
    bool outside = true;
    // Above 0: the lines at those corners run past each other instead.
    // They cross there, which closes the outline: no gap is named. Clicked
    // outside, the rings go round the ends beyond the crossing where the
    // twin's turn sharp at the corner: each such corner may differ from
    // the twin's by this much (mm², beyond the gap's width).
    double past = 0;
    // Both sides at each open corner stop short of it.
    bool alike = false;
    // The plate's hole left open (from 1), the plate clicked beside it.
    size_t hole = 0;
    // Above 0: at those corners one line runs past the other, which stops
    // short of it: run on to the crossing, one gap named at each. Clicked
    // outside, each such corner may differ from the twin's by this much
    // (mm², beyond the gap's width), as for lines run past each other.
    double tee = 0;
    // Above 0: opened by this much (mm) instead of by one of the gaps:
    // lines run past each other farther than the tool is wide.
    double by = 0;
    // Opened by each of the gaps in turn, not by one drawn at random.
    bool everygap = false;
  };
  // Circles of a few arcs, one joint open: the arcs either side of the gap
  // and the line closing it meet nearly in line.
  const auto circleOf = [](int arcs, double d) {
    std::vector<std::tuple<double, double, double>> at;
    for (int k = 0; k < arcs; ++k) at.push_back({360.0 * k / arcs + 10, 0, 0});
    Shape c = circleOfArcs(d, at);
    c.name = std::to_string(static_cast<int>(d)) + " mm circle of " + std::to_string(arcs) + " arcs";
    return c;
  };
  const std::vector<Row> rows{{rect, {1}},
                              {rect, everyCorner(rect)},
                              {split, {1}},
                              {rounded, {linesAfterArcs(rounded).front()}},
                              {rounded, linesAfterArcs(rounded), 0, false},
                              {star7, {5}, 2.0},
                              {five, everyCorner(five)},
                              {rect, {1}, 0, true, 3.0},
                              {rect, everyCorner(rect), 0, true, 3.0},
                              {star7, {5}, 0, true, 30.0},
                              {five, everyCorner(five), 0, true, 3.0},
                              {rect, {1}, 0, true, 0, true},
                              {rect, everyCorner(rect), 0, true, 0, true},
                              {star7, {5}, 0, true, 0, true},
                              {five, everyCorner(five), 0, true, 0, true},
                              {plate(false), {1}},
                              {plate(true), everyCorner(rect)},
                              {plate(false, 1), {1}, 0, true, 0, false, 1},
                              {plate(true, 1), everyCorner(rect), 0, true, 0, false, 1},
                              {star7, {4}, 0, true, 3.0},
                              {star7, innerCorners(star7), 0, true, 3.0},
                              {lShape(), {3}, 0, true, 3.0},
                              {lShape(), everyCorner(lShape()), 0, true, 3.0},
                              {rect, {1}, 0, true, 0, false, 0, 3.0},
                              {rect, everyCorner(rect), 0, true, 0, false, 0, 3.0},
                              {star7, {5}, 0, true, 0, false, 0, 40.0},
                              {star7, {4}, 0, true, 0, false, 0, 3.0},
                              {lShape(), {3}, 0, true, 0, false, 0, 3.0},
                              {five, {1}, 0, true, 0, false, 0, 3.0},
                              {five, everyCorner(five), 0, true, 0, false, 0, 3.0},
                              {.clean = rect, .open = {1}, .past = 3.0, .by = 3.0},
                              {.clean = rect, .open = {1}, .past = 3.0, .by = 5.0},
                              {.clean = star7, .open = {5}, .corners = 2.0, .past = 3.0, .by = 5.0},
                              {.clean = star7, .open = {4}, .past = 3.0, .by = 3.0},
                              {.clean = lShape(), .open = {3}, .past = 3.0, .by = 5.0},
                              {.clean = five, .open = {1}, .past = 3.0, .by = 4.0},
                              {.clean = circleOf(2, 16), .open = {1}, .everygap = true},
                              {.clean = circleOf(3, 30), .open = {1}, .everygap = true},
                              {.clean = circleOf(4, 24), .open = {1}, .everygap = true},
                              {.clean = circleOf(4, 50), .open = {1}, .everygap = true},
                              {.clean = circleOf(6, 20), .open = {1}, .everygap = true},
                              {.clean = circleOf(8, 40), .open = {1}, .everygap = true},
                              {.clean = offCircleBefore(wide, w0), .open = {w0}, .everygap = true},
                              {.clean = offCircleBefore(wide, w1), .open = {w1}, .everygap = true},
                              {.clean = offCircleBefore(narrow, n0), .open = {n0}, .everygap = true},
                              // Every line run past both its corners: each a chain
                              // of its own, the outline closed where they cross.
                              // Outside a star, the rings round the two ends
                              // beyond each sharp point bulge out where the twin's
                              // turn sharp.
                              {.clean = rect, .open = everyCorner(rect), .past = 3.0, .by = 2.0},
                              {.clean = rect, .open = everyCorner(rect), .past = 3.0, .by = 3.0},
                              {.clean = rect, .open = everyCorner(rect), .past = 3.0, .by = 5.0},
                              {.clean = star7, .open = everyCorner(star7), .past = 10.0, .by = 2.0},
                              {.clean = star7, .open = everyCorner(star7), .past = 10.0, .by = 3.5},
                              {.clean = star7, .open = everyCorner(star7), .past = 10.0, .by = 5.0}};
  const double gaps[] = {0.06, 0.2, 0.88, 1.34, 1.5};
  int compared = 0;
  for (size_t k = 0; k < rows.size(); ++k)
    for (const Setting& s : SETTINGS)
      for (const double inset : {-1.0, -0.1, 0.0, 1.0}) {
        if (inset < 0 && !rows[k].outside) continue;
        const Row& row = rows[k];
        const double pick = k == 0 || row.everygap ? gaps[compared % 5] : gaps[static_cast<size_t>(U(rng) * 5)];
        const double by = row.by > 0 ? row.by : pick;
        const Shape drawn = openedAt(row.clean, row.open, by,
                                     row.past > 0  ? Opening::Past
                                     : row.tee > 0 ? Opening::Tee
                                     : row.alike   ? Opening::Alike
                                                   : Opening::Start,
                                     row.hole);
        const double turn = 360 * U(rng), px = 100, py = 90, t = 0.4;
        SCOPED_TRACE(describe({drawn, turn, px, py, t, inset}, s));
        const Pocketed clean = pocketedAt(row.clean, s, turn, px, py, t, inset);
        const Pocketed p = pocketedAt(drawn, s, turn, px, py, t, inset, &clean.d);
        ASSERT_TRUE(clean.boxes.empty()) << clean.boxes.front();
        if (row.past > 0) {
          EXPECT_TRUE(p.boxes.empty()) << p.boxes.front();
        } else {
          ASSERT_EQ(p.boxes.size(), 1u) << "no box names the gaps";
          const std::string named = row.open.size() == 1 ? "|The outline is open by "
                                                         : "|The outline is open at " + std::to_string(row.open.size());
          EXPECT_NE(p.boxes[0].find(named), std::string::npos) << p.boxes[0];
          EXPECT_EQ(p.boxes[0].find("|The contour pocket"), std::string::npos) << "a box contradicts itself";
        }
        ASSERT_FALSE(p.passes.empty()) << "no pass";
        // On the side of a hole, its inside is pocketed: outside the plate.
        const int side = inset < -0.05 || (inset < 0.05 && row.hole) ? -1 : 1;
        // Inside a plate, the pocket clears it across its holes, as it
        // clears its closed twin: contours inside the one clicked are cut
        // through. Its passes keep clear of the plate's outline.
        Outline from = p.d.outline;
        if (side > 0 && !row.hole) from.pieces.resize(drawn.edges.size()), from.holes.clear();
        // Lines run past each other bound the twin's region, their ends
        // beyond it standing out of it.
        if (row.past > 0) from.polygon = clean.d.outline.polygon;
        double m = 1e300;
        for (const CadObject& e : p.passes) m = std::min(m, side * nearest(e, from, 10.0));
        // Ends that miss each other within the drawing tolerance (moved as
        // files move them, or run past each other at a sharp point) meet, as
        // drawn: the passes keep the radius less that miss, and less the
        // few thousandths a piece standing for arcs so drawn may lie off them.
        EXPECT_GE(m, RADIUS - 0.003 * MM - 0.006 * MM - p.d.miss)
            << "a pass comes " << (RADIUS - m) / MM << " mm nearer the outline as drawn than the tool radius, or lies on the other side";
        const double differ = row.corners + (row.past > 0 && side < 0 ? row.past * row.open.size() : 0) +
                              (row.tee > 0 && side < 0 ? row.tee * row.open.size() : 0);
        EXPECT_LE(beyond(clearedBy(p.passes), clearedBy(clean.passes), TOLERANCE + by * MM + 2), 1.0 + differ * MM * MM)
            << "the pocket does not clear the closed twin's region within the gap's width";
        EXPECT_TRUE(onWorkArea(p.passes, s));
        ++compared;
      }
  std::printf("[ fit      ] outlines open by less than the tool radius: %d compared with their closed twins\n",
              compared);
}

// The gaps a shape is drawn open at, in the user's frame (cm): where each
// edge's end and the next one's start lie apart, turned by `turn` and
// placed at (px, py) mm.
struct DrawnGap {
  double x, y, width;
};
std::vector<DrawnGap> gapsOf(const Shape& s, double turn, double px, double py) {
  std::vector<DrawnGap> out;
  const double c = std::cos(turn * PI / 180), sn = std::sin(turn * PI / 180);
  for (size_t run = 0; run <= s.holes.size(); ++run) {
    const std::vector<Edge>& edges = run == 0 ? s.edges : s.holes[run - 1];
    for (size_t i = 0; i < edges.size(); ++i) {
      const Edge &before = edges[(i + edges.size() - 1) % edges.size()], &e = edges[i];
      const double width = std::hypot(e.sx - before.ex, e.sy - before.ey);
      if (width < 0.05) continue;
      const double mx = e.x + (e.sx + before.ex) / 2, my = e.y + (e.sy + before.ey) / 2;
      out.push_back({(px + mx * c - my * sn) / 10, (py + mx * sn + my * c) / 10, width / 10});
    }
  }
  return out;
}
// The gaps a box names (cm), each "W cm at X x cm, Y y cm", or in inches
// where the box says "in".
std::vector<DrawnGap> gapsNamed(const std::string& box, bool inches = false) {
  const char* unit = inches ? " in at X " : " cm at X ";
  const char* form = inches ? "%lf in at X %lf in, Y %lf in" : "%lf cm at X %lf cm, Y %lf cm";
  const double cm = inches ? 2.54 : 1.0;
  std::vector<DrawnGap> out;
  for (size_t at = box.find(unit); at != std::string::npos; at = box.find(unit, at + 1)) {
    size_t from = at;
    while (from > 0 && (std::isdigit(static_cast<unsigned char>(box[from - 1])) || box[from - 1] == '.')) --from;
    DrawnGap g{};
    if (std::sscanf(box.c_str() + from, form, &g.width, &g.x, &g.y) == 3) out.push_back({g.x * cm, g.y * cm, g.width * cm});
  }
  return out;
}

TEST(PocketFitProperties, OutlineOpenWiderThanTheToolRadiusIsAnOpenChain) {
  // Open wider than the window offset closes: clicked inside or on the
  // side, a box says where it is open and nothing is cut; clicked outside,
  // no pass comes nearer the pieces than the tool radius allows, none lies
  // across the outline or off the work area, and where the passes stop
  // short a box says so. Four lines whose corners are all open wider than
  // the tool go round as one outline too, and so do three or five, however
  // wide open: no gap but the corners named, no line's own length.
  std::mt19937 rng(961);
  std::uniform_real_distribution<double> U(0, 1);
  const Shape rect = rectangleOf(40, 30);
  const Shape rounded = rewritten(roundedRectangle(40, 30, 5), Rewrite::SplitArcs, rng);
  const Shape triangle = polygonOf(3, 25), pentagon = polygonOf(5, 25);
  // Open at every corner, each side is a chain of its own; together they
  // go round the rectangle's inside, which a click there means.
  const struct {
    Shape drawn;
    bool encloses;
    bool hole = false;  // a plate's hole is open, and clicked
  } rows[] = {{openedAt(rect, {1}, 1.7), true},
              {openedAt(rect, {1}, 4.0), true},
              {openedAt(rect, everyCorner(rect), 2.0), true},
              {openedAt(rect, {1, 3}, 1.6), true},
              {openedAt(rect, {0, 1}, 2.5), true},
              {openedAt(rounded, {linesAfterArcs(rounded).front()}, 2.5), true},
              {openedAt(star(7, 20, 8), {4}, 3.0), true},
              {openedAt(plate(true), {1}, 2.0), true},
              {openedAt(plate(false, 1), {1}, 2.5, Opening::Start, 1), true, true},
              {openedAt(plate(true, 1), everyCorner(rect), 2.0, Opening::Start, 1), true, true},
              // Four lines apart, each corner open wider than the tool.
              {openedAt(rect, everyCorner(rect), 3.0), true},
              {openedAt(rect, everyCorner(rect), 4.0), true},
              {openedAt(rect, everyCorner(rect), 5.0), true},
              {openedAt(rect, everyCorner(rect), 6.0), true},
              // Wider than twice the tool, and wider than the short sides
              // are long: still the rectangle drawn.
              {openedAt(rect, everyCorner(rect), 8.0), true},
              {openedAt(rect, everyCorner(rect), 12.0), true},
              {openedAt(rect, everyCorner(rect), 20.0), true},
              {openedAt(triangle, everyCorner(triangle), 4.0), true},
              {openedAt(triangle, everyCorner(triangle), 15.0), true},
              {openedAt(pentagon, everyCorner(pentagon), 2.5), true},
              {openedAt(pentagon, everyCorner(pentagon), 10.0), true}};
  int cut = 0;
  for (const auto& [drawn, encloses, hole] : rows)
    for (const Setting& s : SETTINGS)
      for (const double inset : {-1.0, -0.1, 0.0, 1.0}) {
        const double turn = 360 * U(rng), px = 100, py = 90, t = 0.4;
        SCOPED_TRACE(describe({drawn, turn, px, py, t, inset}, s));
        const Pocketed p = pocketedAt(drawn, s, turn, px, py, t, inset);
        // A box names the gaps the outline is drawn open at, each once, as
        // wide as its ends lie apart, where it lies.
        const std::vector<DrawnGap> real = gapsOf(drawn, turn, px, py);
        for (const std::string& box : p.boxes) {
          const std::vector<DrawnGap> named = gapsNamed(box);
          EXPECT_EQ(named.size(), real.size()) << box;
          for (const DrawnGap& g : named)
            EXPECT_TRUE(std::any_of(real.begin(), real.end(), [&](const DrawnGap& r) {
              return std::fabs(g.width - r.width) <= 0.0005 && std::hypot(g.x - r.x, g.y - r.y) <= 0.002;
            })) << "no gap of " << g.width << " cm at (" << g.x << ", " << g.y << ") cm: " << box;
        }
        // Inside a hole is outside the plate.
        if (inset == 0 || ((inset > 0) != hole && encloses)) {
          ASSERT_EQ(p.boxes.size(), 1u) << "no box says the outline is open";
          EXPECT_NE(p.boxes[0].find("|The outline is open by "), std::string::npos) << p.boxes[0];
          EXPECT_NE(p.boxes[0].find("it has no inside"), std::string::npos) << p.boxes[0];
          EXPECT_TRUE(p.passes.empty()) << "the inside of an open outline was cut";
          continue;
        }
        for (const std::string& box : p.boxes) EXPECT_EQ(box.find("it has no inside"), std::string::npos) << box;
        for (const std::string& box : p.boxes) EXPECT_NE(box.find("|The outline is open by "), std::string::npos) << box;
        EXPECT_TRUE(!p.passes.empty() || !p.boxes.empty()) << "nothing cut, and no box";
        double m = 1e300;
        for (const CadObject& e : p.passes) m = std::min(m, (inset > 0 ? 1 : -1) * nearest(e, p.d.outline, 10.0));
        EXPECT_GE(m, RADIUS - 0.003 * MM) << "a pass comes " << (RADIUS - m) / MM
                                          << " mm nearer the outline than the tool radius, or lies across it";
        EXPECT_TRUE(onWorkArea(p.passes, s));
        cut += !p.passes.empty();
      }
  std::printf("[ fit      ] outlines open wider than the tool radius: %d cut round outside\n", cut);
}

// The shape of lines hatched across at `angle` degrees every `apart` mm,
// each stroke stopping `gap` mm short of the sides it runs to (square to
// them), as hatching drawn by hand stops.
Shape hatched(Shape s, double angle, double apart, double gap) {
  const double ux = std::cos(angle * PI / 180), uy = std::sin(angle * PI / 180), nx = -uy, ny = ux;
  const size_t n = s.edges.size();
  double lo = 1e300, hi = -1e300;
  for (const Edge& e : s.edges) lo = std::min(lo, e.x * nx + e.y * ny), hi = std::max(hi, e.x * nx + e.y * ny);
  for (double c = lo + apart / 2; c < hi; c += apart) {
    // Where the hatching line crosses the sides, along it, and how far
    // back from each a stroke ends.
    std::vector<std::pair<double, double>> at;
    for (size_t i = 0; i < n; ++i) {
      const Edge &a = s.edges[i], &b = s.edges[(i + 1) % n];
      const double da = a.x * nx + a.y * ny - c, db = b.x * nx + b.y * ny - c;
      if ((da < 0) == (db < 0)) continue;
      const double t = da / (da - db), l = std::hypot(b.x - a.x, b.y - a.y);
      const double sine = std::fabs(ux * (b.y - a.y) - uy * (b.x - a.x)) / l;
      at.push_back({(a.x + t * (b.x - a.x)) * ux + (a.y + t * (b.y - a.y)) * uy, gap / sine});
    }
    std::sort(at.begin(), at.end());
    for (size_t k = 0; k + 1 < at.size(); k += 2) {
      const double from = at[k].first + at[k].second, to = at[k + 1].first - at[k + 1].second;
      if (to - from > 1.0)
        s.strokes.push_back({c * nx + from * ux, c * ny + from * uy, c * nx + to * ux, c * ny + to * uy});
    }
  }
  char text[80];
  std::snprintf(text, sizeof text, ", hatched at %.0f deg every %.1f mm, %.2f mm short of it", angle, apart, gap);
  s.name += text;
  return s;
}

// The shape of lines with a stroke `length` mm long into each corner along
// its middle, ending `gap` mm from the outline.
Shape strokedCorners(Shape s, double gap, double length) {
  const size_t n = s.edges.size();
  double area = 0;
  for (size_t i = 0; i < n; ++i) area += s.edges[i].x * s.edges[(i + 1) % n].y - s.edges[(i + 1) % n].x * s.edges[i].y;
  for (size_t i = 0; i < n; ++i) {
    const Edge &a = s.edges[(i + n - 1) % n], &v = s.edges[i], &b = s.edges[(i + 1) % n];
    const double la = std::hypot(a.x - v.x, a.y - v.y), lb = std::hypot(b.x - v.x, b.y - v.y);
    double ux = (a.x - v.x) / la + (b.x - v.x) / lb, uy = (a.y - v.y) / la + (b.y - v.y) / lb;
    const double l = std::hypot(ux, uy);
    ux /= l, uy /= l;
    // A corner turning against the outline's way round opens inward the
    // other way.
    const double turn = (v.x - a.x) * (b.y - v.y) - (v.y - a.y) * (b.x - v.x);
    if ((turn > 0) != (area > 0)) ux = -ux, uy = -uy;
    // How far from the corner along its middle a point lies `gap` from
    // both sides, or from the corner itself.
    const double half = std::acos(std::clamp(((a.x - v.x) * (b.x - v.x) + (a.y - v.y) * (b.y - v.y)) / (la * lb), -1.0, 1.0)) / 2;
    const double from = (turn > 0) == (area > 0) ? gap / std::sin(half) : gap;
    s.strokes.push_back({v.x + ux * from, v.y + uy * from, v.x + ux * (from + length), v.y + uy * (from + length)});
  }
  char text[80];
  std::snprintf(text, sizeof text, ", a line into each corner ending %.2f mm from it", gap);
  s.name += text;
  return s;
}

TEST(PocketFitProperties, LinesInsideAnOutlineEndingNearItLeaveTheOuterPocketAsWithout) {
  // Outlines hatched inside, with a line into each corner too, every line
  // ending 0.05 to 0.2 mm short of the outline, clicked 1 and 0.1 mm
  // outside, on the shipped and a left-handed setting: the lines lie
  // inside the part, where the passes round it never come, and the outline
  // is cut round as the same outline drawn without them, with no box.
  std::mt19937 rng(106);
  std::uniform_real_distribution<double> U(0, 1);
  const Shape shapes[] = {rectangleOf(40, 30), star(7, 20, 8), star(18, 25, 20), polygonOf(5, 20), lShape()};
  const double gaps[] = {0.05, 0.07, 0.09, 0.1, 0.11, 0.15, 0.2};
  int compared = 0;
  for (const Shape& clean : shapes)
    for (const double gap : gaps) {
      const Setting& s = SETTINGS[compared % 2];
      const Shape drawn = strokedCorners(hatched(clean, 180 * U(rng), 2 + 6 * U(rng), gap), gap, 5);
      const double turn = 360 * U(rng), px = 100, py = 90, t = 0.4;
      for (const double inset : {-1.0, -0.1}) {
        SCOPED_TRACE(describe({drawn, turn, px, py, t, inset}, s));
        const Pocketed twin = pocketedAt(clean, s, turn, px, py, t, inset);
        const Pocketed p = pocketedAt(drawn, s, turn, px, py, t, inset, &twin.d);
        ASSERT_FALSE(twin.passes.empty());
        EXPECT_TRUE(p.boxes.empty()) << p.boxes.front();
        EXPECT_LE(beyond(clearedBy(p.passes), clearedBy(twin.passes), TOLERANCE), 1.0)
            << "the outer pocket does not clear what it clears without the lines inside";
        EXPECT_NEAR(pathLength(p.passes), pathLength(twin.passes), 0.001 * pathLength(twin.passes));
      }
      ++compared;
    }
  std::printf("[ fit      ] outlines with lines inside ending near them: %d cut round as without\n", compared);
}

}  // namespace pocket_fit_properties

namespace pocket_fit_properties {

// ---- a click beside a circle of arcs moved as a file writes them

// A 60 mm circle about (150, 150) mm in the user's frame as a file gives it:
// 200 arcs written to three decimals, each moved as a whole by up to `by` mm
// (its centre moved, its radius and angles kept), so that neighbours' ends
// miss each other by up to twice that.
std::string circleOfMovedArcs(double by, std::mt19937& rng) {
  std::uniform_real_distribution<double> U(0, 1);
  std::string text = "0\nSECTION\n2\nHEADER\n9\n$MEASUREMENT\n70\n1\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  for (int k = 0; k < 200; ++k) {
    const double a = 2 * PI * U(rng), d = by * std::sqrt(U(rng));
    char arc[200];
    std::snprintf(arc, sizeof arc, "0\nARC\n8\n0\n10\n%.3f\n20\n%.3f\n40\n30.000\n50\n%.3f\n51\n%.3f\n",
                  150 + d * std::cos(a), 150 + d * std::sin(a), 1.8 * k, 1.8 * (k + 1));
    text += arc;
  }
  return text + "0\nENDSEC\n0\nEOF\n";
}

// The file imported on the shipped setting, the view at zoom 64 (a pixel
// under a hundredth of a millimetre) and the contour pocket clicked at
// (150, 120 - below) mm, under the circle's bottom.
struct BesideCircle {
  double drawn = 0;  // how far the click landed from the nearest arc as drawn (mm)
  std::vector<std::string> boxes;
  std::vector<CadObject> passes;
  double cx = 0, cy = 0;  // the circle's centre in the store
};
BesideCircle clickBelowCircle(const std::string& file, double below) {
  Bench b(SETTINGS[0]);
  TForm_Quorvik& f = b.x().f;
  readDxfText(file);
  BesideCircle out;
  out.cx = f.usertoaxisxfunc(roundhalf(150 * MM)), out.cy = f.usertoaxisyfunc(roundhalf(150 * MM));
  const double sx = out.cx, sy = f.usertoaxisyfunc(roundhalf((120 - below) * MM));
  f.zoomfactor = 64;
  const engine::ViewPoint v = engine::machineToView({roundhalf(sx), roundhalf(sy)});
  f.originx = v.x - 400 / f.zoomfactor;
  f.originy = v.y - 300 / f.zoomfactor;
  b.armPocket();
  const engine::ScreenPoint p = engine::machineToScreen(f, {roundhalf(sx), roundhalf(sy)});
  const engine::MachinePoint m = engine::viewToMachine(engine::clickView(f, p.x, p.y));
  out.drawn = 1e300;
  for (int32_t i = 0; i < f.objnum; ++i) out.drawn = std::min(out.drawn, distanceTo(pieceOf(objects[i]), m.x, m.y) / MM);
  b.click(sx, sy);
  out.boxes = b.x().user->boxes();
  out.passes.assign(routs, routs + f.tracecnt);
  return out;
}

// How far inside the circle of radius `r` the passes run, at least
// (negative: outside), and how far from its centre, at most (MachineUnit).
std::pair<double, double> withinCircle(const BesideCircle& c, double r) {
  double in = 1e300, reach = 0;
  for (const CadObject& e : c.passes) {
    std::vector<std::pair<double, double>> pts{{double(e.x1), double(e.y1)}};
    along(pieceOf(e), 10.0, pts);
    for (const auto& [x, y] : pts) {
      const double d = std::hypot(x - c.cx, y - c.cy);
      in = std::min(in, r - d), reach = std::max(reach, d);
    }
  }
  return {in, reach};
}

TEST(PocketFitProperties, ClickJustOutsideACircleOfMovedArcsTakesTheSideOfItsLinesAndClearsItAsItsTwin) {
  // Clicked 0.031 to 0.06 mm under its bottom: where the arcs as drawn lie
  // nearer the click than 0.05 mm, the click is on the circle's side, and
  // its inside is cleared as its exact twin's, with no box; where they lie
  // farther, it is cut round. The arcs' ends, joined where they miss, lie
  // off the turns written for them, and the inside must still be cleared
  // to the middle.
  constexpr double R = 30 * MM;
  std::mt19937 rng(967);
  int inside = 0, outside = 0;
  const auto expectSide = [&](const BesideCircle& c) {
    EXPECT_TRUE(c.boxes.empty()) << c.boxes.front();
    EXPECT_FALSE(c.passes.empty()) << "nothing was cut";
    const auto [in, reach] = withinCircle(c, R);
    // A tool radius off the circle, less rounding and the arcs' own move.
    if (c.drawn < 0.05) {
      ++inside;
      EXPECT_GE(in, RADIUS - 0.003 * MM - 0.008 * MM) << "a pass comes " << (RADIUS - in) / MM
                                                        << " mm nearer the circle than the tool radius";
    } else {
      ++outside;
      EXPECT_LE(in, -(RADIUS - 0.003 * MM - 0.008 * MM)) << "a pass runs inside the circle";
      EXPECT_LE(reach, R + 3 * RADIUS + 0.05 * MM) << "not two rings round the circle";
    }
  };
  for (const double below : {0.031, 0.039, 0.047, 0.06}) {
    SCOPED_TRACE("clicked " + std::to_string(below) + " mm under the circle");
    const BesideCircle twin = clickBelowCircle(circleOfMovedArcs(0, rng), below);
    expectSide(twin);
    const clippermeasure::Paths cleared = clearedBy(twin.passes);
    for (int k = 0; k < 6; ++k) {
      const BesideCircle c = clickBelowCircle(circleOfMovedArcs(0.008, rng), below);
      SCOPED_TRACE("arcs moved, drawing " + std::to_string(k) + ", landed " + std::to_string(c.drawn) +
                   " mm from the arcs");
      expectSide(c);
      if (c.drawn < 0.05 && twin.drawn < 0.05 && !c.passes.empty()) {
        EXPECT_LE(beyond(clearedBy(c.passes), cleared, TOLERANCE + 2), 1.0)
            << "the inside is not cleared as the exact circle's";
      }
    }
  }
  std::printf("[ fit      ] clicked beside a circle of moved arcs: %d pocketed inside, %d cut round\n", inside,
              outside);
}

}  // namespace pocket_fit_properties

namespace pocket_fit_properties {

// ---- curves drawn as chords, as other programs write them

// The first corners of `n` lines from corner to corner of the a x b
// ellipse (half axes, mm) about (cx, cy), from angle a0 to a1 (degrees):
// the corner at a1 is the next edge's.
void chords(Shape& s, double cx, double cy, double a, double b, double a0, double a1, int n) {
  for (int k = 0; k < n; ++k) {
    const double w = (a0 + (a1 - a0) * k / n) * PI / 180;
    s.edges.push_back(line(cx + a * std::cos(w), cy + b * std::sin(w)));
  }
}

Shape chordedEllipse(double a, double b, int n) {
  Shape s{"ellipse " + std::to_string(2 * a) + " x " + std::to_string(2 * b) + " mm of " + std::to_string(n) + " lines",
          {}, false, 2 * b, 0};
  chords(s, 0, 0, a, b, -90, 270, n);
  return s;
}

// A half disc of radius r, its arc `n` lines, closed by its diameter.
Shape chordedHalfDisc(double r, int n) {
  Shape s{"half disc of " + std::to_string(n) + " lines", {}, false, r, 0};
  chords(s, 0, 0, r, r, 0, 180, n);
  s.edges.push_back(line(-r, 0));
  return s;
}

// A slot w wide and L long between its ends' centres, each round end
// `n` lines.
Shape chordedSlot(double w, double L, int n) {
  Shape s{"slot with ends of " + std::to_string(n) + " lines", {}, false, w, 0};
  chords(s, L / 2, 0, w / 2, w / 2, -90, 90, n);
  chords(s, -L / 2, 0, w / 2, w / 2, 90, 270, n);
  return s;
}

// A w x h plate whose right end is bitten in by an arc of radius r,
// `n` lines, from its bottom right corner to its top right one.
Shape chordedBite(double w, double h, double r, int n) {
  Shape s{"plate bitten in by " + std::to_string(n) + " lines", {line(-w / 2, -h / 2)}, false, h, 0};
  const double half = std::asin(h / 2 / r) * 180 / PI, cx = w / 2 + r * std::cos(half * PI / 180);
  chords(s, cx, 0, r, r, 180 + half, 180 - half, n);
  s.edges.push_back(line(w / 2, h / 2));
  s.edges.push_back(line(-w / 2, h / 2));
  return s;
}

// What the window offset clicked `inset` mm beside the shape's first edge
// (below 0: outside) made, the window round the whole drawing.
std::vector<CadObject> windowRings(const Shape& shape, const Setting& s, double turn, double inset, Drawing& d,
                                   std::vector<std::string>& boxes) {
  Bench b(s);
  d = b.draw(shape, turn, 100, 90, 0.4, inset);
  b.armWindow();
  b.click(d.clickx, d.clicky);
  b.click(d.cx - 80 * MM, d.cy - 80 * MM);
  b.click(d.cx + 80 * MM, d.cy + 80 * MM);
  boxes = b.x().user->boxes();
  return {objects + d.count, objects + b.x().f.objnum};
}

TEST(PocketFitProperties, CurvesDrawnAsChordsAreRingedAToolRadiusFromEveryChord) {
  // Circles, ellipses and arcs (bowed out and bitten in) written as 8 to
  // 500 lines whose ends meet exactly, clicked outside and inside, on the shipped and a left-handed
  // setting: every point of the window offset's ring (and, outside, of the
  // outer pocket's passes) keeps the tool radius, less rounding, from every
  // chord as drawn, measured here point by point. A run of chords nearly in
  // line is offset as one line; the chords bulging off it towards the ring
  // must not bring the ring nearer them, and nothing is refused.
  const Shape rows[] = {chordedEllipse(15, 15, 8),    chordedEllipse(15, 15, 64),  chordedEllipse(15, 15, 500),
                        chordedEllipse(30, 10, 200),  chordedEllipse(30, 10, 500), chordedHalfDisc(12, 150),
                        chordedSlot(8, 20, 100),      chordedBite(40, 20, 15, 300)};
  int measured = 0;
  for (const Shape& shape : rows)
    for (const Setting& s : SETTINGS)
      for (const double inset : {-0.5, 0.5}) {
        const double turn = 17.0 + 46.0 * measured / 2;
        SCOPED_TRACE(shape.name + ", turned " + std::to_string(turn) + " deg, clicked " +
                     (inset < 0 ? "outside, " : "inside, ") + s.name);
        const int side = inset < 0 ? -1 : 1;
        Drawing d;
        std::vector<std::string> boxes;
        const std::vector<CadObject> rings = windowRings(shape, s, turn, inset, d, boxes);
        const double least = RADIUS - 0.003 * MM - d.miss;
        EXPECT_TRUE(boxes.empty()) << boxes.front();
        EXPECT_FALSE(rings.empty()) << "no ring";
        const double ring = closest(rings, d.outline, side);
        EXPECT_GE(ring, least) << "the ring comes " << (RADIUS - ring) / MM << " mm nearer a chord than the tool radius";
        if (inset < 0 && &s == &SETTINGS[measured % 2]) {
          const Pocketed p = pocketedAt(shape, s, turn, 100, 90, 0.4, inset);
          // Chords shorter than 1.25 tool radii end the rings after the
          // first by the size rule, and the box says so.
          EXPECT_TRUE(p.boxes.empty() || secondRingTooSmall(p.boxes)) << p.boxes.front();
          EXPECT_FALSE(p.passes.empty()) << "no pass";
          const double pass = closest(p.passes, p.d.outline, side);
          EXPECT_GE(pass, least) << "a pass comes " << (RADIUS - pass) / MM
                                 << " mm nearer a chord than the tool radius";
        }
        ++measured;
      }
  std::printf("[ fit      ] curves drawn as chords: %d ringed\n", measured);
}

}  // namespace pocket_fit_properties

namespace pocket_fit_properties {

TEST(PocketFitProperties, ACircleOfAFewArcsOpenAtOneOrTwoJointsIsPocketedAsItsClosedTwin) {
  // Circles of 2 to 12 arcs of radius 8 to 25 mm, one or two joints open
  // by 0.05 to 1.5 mm, clicked 1 mm inside and outside: the region its
  // closed twin clears, within the gaps' width, and no box but the gaps'.
  // Offset nearly to the circle's centre, the line closing a gap lies a
  // unit outside the arcs' offsets and crossed none of them: kept whole by
  // its middle, its ends came nearer the arcs than the pass's distance,
  // and the last pass round the centre was not closed ("ended after 6
  // passes", the middle left uncut). Fixed cases that did so, then a
  // seeded sample of the family.
  struct Row {
    int arcs;
    double r, from;  // mm, and where the first arc starts (degrees)
    std::vector<size_t> open;
    double by, inset;
  };
  std::vector<Row> rows = {{8, 12, 17, {0}, 0.2, 1},  {4, 12, 17, {0}, 0.2, 1},  {12, 12, 17, {0}, 0.2, 1},
                           {2, 20, 17, {0}, 0.3, 1},  {8, 10, 0, {1}, 0.2, 1},   {8, 12, 17, {0, 4}, 0.2, 1}};
  const unsigned seed = 1180;
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> U(0, 1);
  for (int round = 0; round < propertyRounds(6); ++round) {
    const int arcs = 2 + static_cast<int>(U(rng) * 11);
    std::vector<size_t> open{static_cast<size_t>(U(rng) * arcs)};
    if (arcs > 2 && U(rng) < 0.4) open.push_back((open[0] + 1 + static_cast<size_t>(U(rng) * (arcs - 1))) % arcs);
    rows.push_back({arcs, 8 + 17 * U(rng), 360 * U(rng), open, 0.05 + 1.45 * U(rng), U(rng) < 0.5 ? 1.0 : -1.0});
  }
  for (const Row& row : rows) {
    std::vector<std::tuple<double, double, double>> at;
    for (int k = 0; k < row.arcs; ++k) at.push_back({row.from + 360.0 * k / row.arcs, 0, 0});
    Shape clean = circleOfArcs(2 * row.r, at);
    clean.name = "circle of radius " + std::to_string(row.r).substr(0, 5) + " mm in " + std::to_string(row.arcs) +
                 " arcs from " + std::to_string(row.from).substr(0, 5) + " deg";
    const Shape drawn = openedAt(clean, row.open, row.by);
    const Setting& s = SETTINGS[rng() % 2];
    const double turn = 360 * U(rng);
    SCOPED_TRACE(describe({drawn, turn, 100, 90, 0.4, row.inset}, s) + ", seed " + std::to_string(seed));
    const Pocketed twin = pocketedAt(clean, s, turn, 100, 90, 0.4, row.inset);
    const Pocketed p = pocketedAt(drawn, s, turn, 100, 90, 0.4, row.inset, &twin.d);
    ASSERT_TRUE(twin.boxes.empty()) << twin.boxes.front();
    for (const std::string& box : p.boxes)
      EXPECT_EQ(box.find("|The contour pocket"), std::string::npos) << box;
    EXPECT_LE(p.boxes.size(), 1u);
    const double off = beyond(clearedBy(p.passes), clearedBy(twin.passes), TOLERANCE + row.by * MM + 2);
    EXPECT_LE(off, 1.0) << "the pocket differs from its closed twin's by " << off / (MM * MM) << " mm^2";
  }
}

}  // namespace pocket_fit_properties

namespace pocket_fit_properties {

TEST(PocketFitProperties, LinesOpenAtEveryCornerHaveNoInsideOnEverySettingInEitherUnit) {
  // Rectangles, triangles and pentagons of lines, every corner open by 2
  // to 20 mm, clicked 1 mm inside, on all ten axis settings with the
  // program in millimetres and in inches: one box says the outline has no
  // inside, names each corner as wide as its ends lie apart and where it
  // lies, and nothing is cut. Open wider than twice the tool, the box named
  // the clicked line's own length as the gap and a pass was cut along it.
  // The window offset of the same drawings, clicked inside and outside,
  // names a gap only as wide and where the drawing is open.
  const Setting ten[] = {{"right-handed, origin top left", 0, 0},     {"shipped axes", 0, 1},
                         {"right-handed, origin in the middle", 0, 2}, {"right-handed, origin top right", 0, 3},
                         {"right-handed, origin bottom right", 0, 4},  {"left-handed, origin top left", 1, 0},
                         {"left-handed, origin bottom left", 1, 1},    {"left-handed, origin in the middle", 1, 2},
                         {"left-handed, origin top right", 1, 3},      {"left-handed, origin bottom right", 1, 4}};
  const Shape rect = rectangleOf(40, 30), triangle = polygonOf(3, 25), pentagon = polygonOf(5, 25);
  const struct {
    const Shape& shape;
    double by;  // mm
  } rows[] = {{rect, 2.0}, {rect, 7.0}, {rect, 20.0}, {triangle, 9.0}, {pentagon, 14.0}};
  std::mt19937 rng(118);
  std::uniform_real_distribution<double> U(0, 1);
  for (const auto& [shape, by] : rows)
    for (Setting s : ten)
      for (const bool inches : {false, true}) {
        s.inches = inches;
        const Shape drawn = openedAt(shape, everyCorner(shape), by);
        const double turn = 360 * U(rng), px = 100, py = 90, t = 0.4;
        SCOPED_TRACE(describe({drawn, turn, px, py, t, 1.0}, s) + (inches ? ", in inches" : ", in millimetres"));
        const Pocketed p = pocketedAt(drawn, s, turn, px, py, t, 1.0);
        EXPECT_TRUE(p.passes.empty()) << "the inside of an open outline was cut";
        ASSERT_EQ(p.boxes.size(), 1u) << "no box says the outline is open";
        EXPECT_NE(p.boxes[0].find("it has no inside"), std::string::npos) << p.boxes[0];
        const std::vector<DrawnGap> real = gapsOf(drawn, turn, px, py);
        const auto expectDrawn = [&](const std::string& box) {
          const std::vector<DrawnGap> named = gapsNamed(box, inches);
          for (const DrawnGap& g : named)
            EXPECT_TRUE(std::any_of(real.begin(), real.end(), [&](const DrawnGap& r) {
              return std::fabs(g.width - r.width) <= 0.0005 && std::hypot(g.x - r.x, g.y - r.y) <= 0.005;
            })) << "no gap of " << g.width << " cm at (" << g.x << ", " << g.y << ") cm: " << box;
          return named.size();
        };
        EXPECT_EQ(expectDrawn(p.boxes[0]), real.size()) << p.boxes[0];
        if (inches) continue;
        for (const double inset : {1.0, -1.0}) {
          SCOPED_TRACE("window offset clicked " + std::to_string(inset) + " mm in");
          Drawing d;
          std::vector<std::string> boxes;
          windowRings(drawn, s, turn, inset, d, boxes);
          for (const std::string& box : boxes) expectDrawn(box);
        }
      }
}

TEST(PocketFitProperties, AStraightChainHasNoGapToName) {
  // A lone line, or lines in line, is open nowhere: clicked on, one box
  // says it encloses nothing and nothing is cut; clicked beside, passes run
  // along it, and where they stop at the work area's edge the box names no
  // gap. The box named the line's own length as the gap it was open by.
  const struct {
    const char* what;
    std::vector<std::pair<double, double>> points;  // user frame, mm
    double below;                                   // mm, the click below the first line (0: on it)
    bool cut;
  } rows[] = {{"a lone line, clicked on it", {{80, 90}, {120, 90}}, 0, false},
              {"three lines in line, clicked on one", {{80, 90}, {95, 90}, {105, 90}, {120, 90}}, 0, false},
              {"a lone line, clicked 1 mm beside it", {{80, 90}, {120, 90}}, 1, true},
              {"a lone line 1 mm from the work area's edge, clicked between", {{80, 1}, {120, 1}}, 0.5, false}};
  for (const auto& row : rows)
    for (const Setting& s : SETTINGS) {
      SCOPED_TRACE(std::string(row.what) + "; " + s.name);
      Bench b(s);
      TForm_Quorvik& f = b.x().f;
      std::vector<std::pair<double, double>> at;
      for (const auto& [x, y] : row.points)
        at.push_back({double(f.usertoaxisxfunc(roundhalf(x * MM))), double(f.usertoaxisyfunc(roundhalf(y * MM)))});
      for (size_t k = 0; k + 1 < at.size(); ++k) {
        CadObject o = makeLine(roundhalf(at[k].first), roundhalf(at[k].second), roundhalf(at[k + 1].first),
                               roundhalf(at[k + 1].second));
        o.depth = 0.2;
        b.x().add(o);
      }
      const double mx = (row.points[0].first + row.points[1].first) / 2, my = row.points[0].second;
      f.zoomfactor = conv.pixtomach / (std::max(0.002, row.below / 4) * MM);
      f.scrollx = f.scrolly = 0;
      const engine::ViewPoint v =
          engine::machineToView({f.usertoaxisxfunc(roundhalf(mx * MM)), f.usertoaxisyfunc(roundhalf(my * MM))});
      f.originx = v.x - 400 / f.zoomfactor;
      f.originy = v.y - 300 / f.zoomfactor;
      b.armPocket();
      b.click(f.usertoaxisxfunc(roundhalf(mx * MM)), f.usertoaxisyfunc(roundhalf((my - row.below) * MM)));
      const std::vector<std::string> boxes = b.x().user->boxes();
      for (const std::string& box : boxes) EXPECT_EQ(box.find("open by"), std::string::npos) << box;
      if (row.cut) {
        EXPECT_GT(f.tracecnt, 0) << "nothing cut beside the line";
        EXPECT_TRUE(boxes.empty()) << boxes.front();
        continue;
      }
      EXPECT_EQ(f.tracecnt, 0) << "a pass was cut";
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_NE(boxes[0].find("encloses nothing"), std::string::npos) << boxes[0];
      EXPECT_NE(boxes[0].find(row.below > 0 ? "ended after 0 passes" : "it has no inside"), std::string::npos) << boxes[0];
    }
}

}  // namespace pocket_fit_properties
