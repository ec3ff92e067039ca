// Speed of the toolpath generators over whole drawings: automatic routing
// of closed rectangles and loose lines in a grid (1000, 10000 and 100000
// objects), the window offset of closed contours of lines and arcs, and of
// lettering whose rings are made again from the region the tool reaches,
// and the contour pocket of roundings and circles drawn whole and as many
// arcs, inside them and round them.
// Build with -DCMAKE_BUILD_TYPE=Release -DQUORVIK_BENCH=ON.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

#include "bench_support.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "dialogs/circle_parameters.h"
#include "geometry/convcl.h"
#include "platform/controls.h"
#include "platform/system.h"
#include "toolpath/pocket_passes.h"
#include "toolpath/routing.h"

namespace {

CadObject line(int x1, int y1, int x2, int y2) {
  CadObject o = emptyobject;
  o.kind = KindLine;
  o.x1 = x1, o.y1 = y1, o.x2 = x2, o.y2 = y2;
  return o;
}

// Cells of 3000 x 3000 in a square grid; every other cell holds a closed
// rectangle of four lines, the others a loose line: n objects in all.
void gridDrawing(int n) {
  resetRecords(objects);
  Form_Quorvik->objnum = 0;
  const int side = static_cast<int>(std::sqrt(n / 2.5)) + 1;
  for (int cell = 0; Form_Quorvik->objnum < n; ++cell) {
    const int x = (cell % side) * 3000, y = (cell / side) * 3000;
    if (cell % 2 == 0 && Form_Quorvik->objnum + 4 <= n) {
      appendObject(line(x, y, x + 2000, y), true);
      appendObject(line(x + 2000, y, x + 2000, y + 2000), true);
      appendObject(line(x, y + 2000, x + 2000, y + 2000), true);  // drawn against the travel
      appendObject(line(x, y + 2000, x, y), true);
    } else {
      appendObject(line(x + 500, y + 1000, x + 1500, y + 1000), true);
    }
  }
}

void BM_routing(benchmark::State& state) {
  gridDrawing(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const RoutingResult r = routAutomatically(0, false);
    benchmark::DoNotOptimize(r.elements);
  }
  state.counters["elements"] = Form_Quorvik->tracecnt;
}
BENCHMARK(BM_routing)->Name("routing")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// n closed contours of 4 to 40 segments in a grid: polygons on a circle,
// every third side an arc of that circle sharing the polygon's corners.
void contourDrawing(int n) {
  resetRecords(objects);
  TForm_Quorvik& f = *Form_Quorvik;
  f.objnum = 0;
  const int side = static_cast<int>(std::ceil(std::sqrt(n)));
  const double pi = 3.14159265359;
  for (int c = 0; c < n; ++c) {
    const int k = 4 + (c * 7) % 37;
    const int cx = (c % side) * 30000, cy = (c / side) * 30000, r = 10000;
    auto corner = [&](int i, int& x, int& y) {
      const double a = (1296000LL * i / k) / 3600.0 * pi / 180.0;
      x = cx + static_cast<int>(std::lround(r * std::cos(a)));
      y = cy + static_cast<int>(std::lround(r * std::sin(a)));
    };
    for (int i = 0; i < k; ++i) {
      CadObject o = emptyobject;
      corner(i, o.x1, o.y1);
      corner(i + 1, o.x2, o.y2);
      o.kind = KindLine;
      if (i % 3 == 1) {
        o.kind = KindArc;
        o.x3 = cx, o.y3 = cy, o.radius = r;
        o.beginangle = static_cast<int32_t>(1296000LL * i / k);
        o.endangle = static_cast<int32_t>(1296000LL * (i + 1) / k);
      }
      appendObject(o, true);
    }
  }
}

// The window offset of the whole drawing, clicked at (clickx, clicky) with
// the first object as the one clicked, made afresh each round.
void windowOffsetRounds(benchmark::State& state, int32_t clickx, int32_t clicky) {
  TForm_Quorvik& f = *Form_Quorvik;
  const int32_t n = f.objnum;
  f.duplicate = 1;
  for (auto _ : state) {
    state.PauseTiming();
    f.objnum = n;
    std::fill_n(selectedobj, n, 1);
    std::fill_n(offsetdoneobj, MAXOBJECTS, 0);
    f.offsetchainopen = 0;
    f.offsetobj = 0;
    state.ResumeTiming();
    f.offsetautowindowfunc(clickx, clicky, n, 1);
  }
  state.counters["offsets"] = f.objnum - n;
}

void BM_offset(benchmark::State& state) {
  contourDrawing(static_cast<int>(state.range(0)));
  windowOffsetRounds(state, 0, -20000);
}
BENCHMARK(BM_offset)->Name("offset")->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// A 40 x 30 mm plate whose 12 mm hole is drawn as 44 arcs, first; `moved`:
// each arc's centre moved by up to 0.01 mm and each of its ends by up to
// 0.15 degrees, as a program writing a few decimals leaves them (a fixed
// seed), so its ends meet only within the drawing tolerance; `gaps`: the
// joints after arcs 5, 20 and 35 open by 0.052, 0.056 and 0.060 mm, a
// little more than the tolerance.
void plateWithAHoleOfArcs(bool moved, bool gaps = false) {
  resetRecords(objects);
  TForm_Quorvik& f = *Form_Quorvik;
  f.objnum = 0;
  constexpr double MM = 566.929133858, PI = 3.14159265358979323846;
  std::mt19937 rng(44);
  std::uniform_real_distribution<double> U(-1, 1);
  const int32_t cx = static_cast<int32_t>(std::lround(20 * MM)), cy = static_cast<int32_t>(std::lround(15 * MM));
  const int32_t r = static_cast<int32_t>(std::lround(6 * MM));
  for (int k = 0; k < 44; ++k) {
    double dx = 0, dy = 0, da = 0, db = 0;
    if (moved) {
      do {
        dx = U(rng), dy = U(rng);
      } while (dx * dx + dy * dy > 1);
      dx *= 0.01 * MM, dy *= 0.01 * MM, da = 0.15 * U(rng), db = 0.15 * U(rng);
    }
    CadObject o = emptyobject;
    o.kind = KindArc;
    o.x3 = cx + static_cast<int32_t>(std::lround(dx)), o.y3 = cy + static_cast<int32_t>(std::lround(dy)), o.radius = r;
    o.beginangle = static_cast<int32_t>(std::lround((360.0 * k / 44 + da) * 3600));
    const double gap = gaps && k % 15 == 5 ? 0.052 + 0.004 * (k / 15) : 0;
    o.endangle = static_cast<int32_t>(std::lround((360.0 * (k + 1) / 44 + db - gap / 6 * 180 / PI) * 3600));
    const double b = o.beginangle / 3600.0 * PI / 180, e = o.endangle / 3600.0 * PI / 180;
    o.x1 = o.x3 + static_cast<int32_t>(std::lround(r * std::cos(b)));
    o.y1 = o.y3 + static_cast<int32_t>(std::lround(r * std::sin(b)));
    o.x2 = o.x3 + static_cast<int32_t>(std::lround(r * std::cos(e)));
    o.y2 = o.y3 + static_cast<int32_t>(std::lround(r * std::sin(e)));
    appendObject(o, true);
  }
  const int32_t w = static_cast<int32_t>(std::lround(40 * MM)), h = static_cast<int32_t>(std::lround(30 * MM));
  appendObject(line(0, 0, w, 0), true);
  appendObject(line(w, 0, w, h), true);
  appendObject(line(w, h, 0, h), true);
  appendObject(line(0, h, 0, 0), true);
}

// Clicked inside the hole, 2 mm in from its first arc.
void BM_offsetArcs44(benchmark::State& state, bool moved, bool gaps) {
  plateWithAHoleOfArcs(moved, gaps);
  const CadObject& first = objects[0];
  const double a = (first.beginangle + first.endangle) / 2.0 / 3600.0 * 3.14159265358979323846 / 180;
  const double in = first.radius - 2 * 566.929133858;
  windowOffsetRounds(state, first.x3 + static_cast<int32_t>(std::lround(in * std::cos(a))),
                     first.y3 + static_cast<int32_t>(std::lround(in * std::sin(a))));
}
BENCHMARK_CAPTURE(BM_offsetArcs44, exact, false, false)
    ->Name("offset_arcs44/exact")
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_offsetArcs44, moved, true, false)
    ->Name("offset_arcs44/moved")
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_offsetArcs44, gaps3, false, true)
    ->Name("offset_arcs44/gaps3")
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_offsetArcs44, moved_gaps3, true, true)
    ->Name("offset_arcs44/moved_gaps3")
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

// A 200 x 150 mm plate whose sides are lines of 10 mm, with 35 holes of
// 12 mm, each a circle of three arcs; `moved`: one end of each joint of the
// sides 0.02 mm off, and each arc's centre moved by up to 0.008 mm (a fixed
// seed), so the arcs of a hole lie on circles up to 0.016 mm apart.
void plateWithHolesOfThreeArcs(bool moved) {
  resetRecords(objects);
  TForm_Quorvik& f = *Form_Quorvik;
  f.objnum = 0;
  constexpr double MM = 566.929133858, PI = 3.14159265358979323846;
  std::mt19937 rng(6);
  std::uniform_real_distribution<double> U(-1, 1);
  const auto at = [](double v) { return static_cast<int32_t>(std::lround(v * MM)); };
  const double corner[5][2] = {{0, 0}, {200, 0}, {200, 150}, {0, 150}, {0, 0}};
  for (int k = 0; k < 4; ++k) {
    const double x0 = corner[k][0], y0 = corner[k][1], x1 = corner[k + 1][0], y1 = corner[k + 1][1];
    const int n = static_cast<int>(std::lround(std::hypot(x1 - x0, y1 - y0) / 10));
    for (int j = 0; j < n; ++j) {
      double ax = x0 + (x1 - x0) * j / n, ay = y0 + (y1 - y0) * j / n;
      const double bx = x0 + (x1 - x0) * (j + 1) / n, by = y0 + (y1 - y0) * (j + 1) / n;
      if (moved) {
        const double w = PI * (U(rng) + 1);
        ax += 0.02 * std::cos(w), ay += 0.02 * std::sin(w);
      }
      appendObject(line(at(ax), at(ay), at(bx), at(by)), true);
    }
  }
  for (int h = 0; h < 35; ++h) {
    const double cx = 20 + 26.5 * (h % 7), cy = 20 + 27.5 * (h / 7);
    for (int j = 0; j < 3; ++j) {
      double dx = 0, dy = 0;
      if (moved) {
        do {
          dx = U(rng), dy = U(rng);
        } while (dx * dx + dy * dy > 1);
        dx *= 0.008, dy *= 0.008;
      }
      CadObject o = emptyobject;
      o.kind = KindArc;
      o.x3 = at(cx + dx), o.y3 = at(cy + dy), o.radius = at(6);
      o.beginangle = 120 * 3600 * j + 10 * 3600 * (h % 12), o.endangle = o.beginangle + 120 * 3600;
      const double b = o.beginangle / 3600.0 * PI / 180, e = o.endangle / 3600.0 * PI / 180;
      o.x1 = o.x3 + static_cast<int32_t>(std::lround(o.radius * std::cos(b)));
      o.y1 = o.y3 + static_cast<int32_t>(std::lround(o.radius * std::sin(b)));
      o.x2 = o.x3 + static_cast<int32_t>(std::lround(o.radius * std::cos(e)));
      o.y2 = o.y3 + static_cast<int32_t>(std::lround(o.radius * std::sin(e)));
      appendObject(o, true);
    }
  }
}

// Clicked 2 mm below the plate's first side.
void BM_offsetHolesOfThreeArcs(benchmark::State& state, bool moved) {
  plateWithHolesOfThreeArcs(moved);
  windowOffsetRounds(state, static_cast<int32_t>(std::lround(5 * 566.929133858)),
                     static_cast<int32_t>(std::lround(-2 * 566.929133858)));
}
BENCHMARK_CAPTURE(BM_offsetHolesOfThreeArcs, exact, false)
    ->Name("offset_holes3/exact")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_offsetHolesOfThreeArcs, moved, true)
    ->Name("offset_holes3/moved")
    ->Unit(benchmark::kMillisecond);

// n letters B in rows: a spine, two bowls (half circles) meeting at a
// tangent at the waist, joined to the spine by lines they run on from at a
// tangent, and in each bowl a counter shaped as a D. The outlines' rings
// are made again from the region the tool reaches, on either side; the
// counters' are kept. Sizes vary a little from letter to letter.
void letterDrawing(int n) {
  resetRecords(objects);
  TForm_Quorvik& f = *Form_Quorvik;
  f.objnum = 0;
  constexpr int32_t QUARTER = 324000;  // 90 degrees in 1/3600 degree
  const auto arc = [](int32_t cx, int32_t cy, int32_t r) {
    CadObject o = emptyobject;
    o.kind = KindArc;
    o.x3 = cx, o.y3 = cy, o.radius = r;
    o.beginangle = -QUARTER, o.endangle = QUARTER;
    o.x1 = cx, o.y1 = cy - r, o.x2 = cx, o.y2 = cy + r;
    return o;
  };
  const auto counter = [&](int32_t left, int32_t cx, int32_t cy, int32_t r) {
    appendObject(line(left, cy - r, cx, cy - r), true);
    appendObject(arc(cx, cy, r), true);
    appendObject(line(cx, cy + r, left, cy + r), true);
    appendObject(line(left, cy + r, left, cy - r), true);
  };
  for (int c = 0; c < n; ++c) {
    const int32_t x = (c % 40) * 20000, y = (c / 40) * 24000;
    const int32_t r1 = 4500 + (c * 37) % 700, r2 = 4000 + (c * 53) % 600, w = 5000 + (c * 71) % 2000;
    const int32_t h = 2 * r1 + 2 * r2;
    appendObject(line(x, y + h, x, y), true);
    appendObject(line(x, y, x + w, y), true);
    appendObject(arc(x + w, y + r1, r1), true);
    appendObject(arc(x + w, y + 2 * r1 + r2, r2), true);
    appendObject(line(x + w, y + h, x, y + h), true);
    counter(x + 2500, x + w, y + r1, r1 - 2500);
    counter(x + 2500, x + w, y + 2 * r1 + r2, r2 - 2200);
  }
}

// Clicked beside the first letter's spine: left of it, or inside the
// letter.
void BM_offsetLetters(benchmark::State& state, bool inside) {
  letterDrawing(static_cast<int>(state.range(0)));
  windowOffsetRounds(state, inside ? 1000 : -2000, 8000);
}
BENCHMARK_CAPTURE(BM_offsetLetters, outside, false)
    ->Name("offset_letters/outside")
    ->Arg(200)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_offsetLetters, inside, true)
    ->Name("offset_letters/inside")
    ->Arg(200)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

// Arcs of one circle about (cx, cy) from `from` degrees turning by `turn`
// (above 0) in n arcs, each stored on its own: the ends rounded apart from
// the centre and the radius, as imported drawings have them.
void arcRun(double cx, double cy, double r, double from, double turn, int n) {
  const double pi = 3.14159265358979323846;
  for (int k = 0; k < n; ++k) {
    const double a0 = from + turn * k / n, a1 = from + turn * (k + 1) / n;
    CadObject o = emptyobject;
    o.kind = KindArc;
    o.x3 = static_cast<int32_t>(std::lround(cx)), o.y3 = static_cast<int32_t>(std::lround(cy));
    o.radius = static_cast<int32_t>(std::lround(r));
    o.beginangle = static_cast<int32_t>(std::lround(a0 * 3600)), o.endangle = static_cast<int32_t>(std::lround(a1 * 3600));
    o.x1 = static_cast<int32_t>(std::lround(cx + r * std::cos(a0 * pi / 180)));
    o.y1 = static_cast<int32_t>(std::lround(cy + r * std::sin(a0 * pi / 180)));
    o.x2 = static_cast<int32_t>(std::lround(cx + r * std::cos(a1 * pi / 180)));
    o.y2 = static_cast<int32_t>(std::lround(cy + r * std::sin(a1 * pi / 180)));
    o.depth = 0.2;
    appendObject(o, true);
  }
}

// A closed curve about (x0, y0) mm as n arcs, each through three of its
// points, written to three decimals of an inch as an exported spline is:
// ends and centres on that grid, the radius the mean of the ends'.
template <class Curve>
void curveArcs(double x0, double y0, Curve at, int n) {
  const double pi = 3.14159265358979323846, mm = conv.cmtomach / 10, grid = 0.0254;
  const auto q = [&](double v) { return static_cast<int32_t>(std::lround(std::round(v / grid) * grid * mm)); };
  for (int k = 0; k < n; ++k) {
    const auto [ax, ay] = at(2 * pi * k / n);
    const auto [mx, my] = at(2 * pi * (k + 0.5) / n);
    const auto [bx, by] = at(2 * pi * (k + 1) / n);
    const double ux = mx - ax, uy = my - ay, vx = bx - mx, vy = by - my, d = 2 * (ux * vy - uy * vx);
    const double a2 = ax * ax + ay * ay, m2 = mx * mx + my * my, b2 = bx * bx + by * by;
    const double cx = (a2 * (my - by) + m2 * (by - ay) + b2 * (ay - my)) / d;
    const double cy = (a2 * (bx - mx) + m2 * (ax - bx) + b2 * (mx - ax)) / d;
    // Stored counter-clockwise: from its end when it turns the other way.
    const bool ccw = d > 0;
    CadObject o = emptyobject;
    o.kind = KindArc;
    o.x3 = q(x0 + cx), o.y3 = q(y0 + cy);
    o.x1 = q(x0 + (ccw ? ax : bx)), o.y1 = q(y0 + (ccw ? ay : by));
    o.x2 = q(x0 + (ccw ? bx : ax)), o.y2 = q(y0 + (ccw ? by : ay));
    double b = std::atan2(o.y1 - o.y3, o.x1 - o.x3) * 180 / pi, e = std::atan2(o.y2 - o.y3, o.x2 - o.x3) * 180 / pi;
    if (b < 0) b += 360;
    while (e <= b) e += 360;
    o.radius = static_cast<int32_t>(std::lround((std::hypot(o.x1 - o.x3, o.y1 - o.y3) + std::hypot(o.x2 - o.x3, o.y2 - o.y3)) / 2));
    o.beginangle = static_cast<int32_t>(std::lround(b * 3600)), o.endangle = static_cast<int32_t>(std::lround(e * 3600));
    o.depth = 0.2;
    appendObject(o, true);
  }
}

// 0: a circle of radius 30 mm drawn whole; 1: 40 x 30 mm with corners of
// 5 mm, one arc each; 2: the same with 24 arcs a corner; 3: the circle as
// 200 arcs; 4 and 5: a 60 x 20 mm ellipse as 200 and as 48 arcs; 6 and 7:
// a cam of two lobes as 90 and as 30 arcs.
void pocketDrawing(int which) {
  resetRecords(objects);
  Form_Quorvik->objnum = 0;
  const double mm = conv.cmtomach / 10, x0 = 100 * mm, y0 = 100 * mm;
  if (which == 4 || which == 5) {
    curveArcs(100, 100, [](double t) { return std::pair{30 * std::cos(t), 10 * std::sin(t)}; }, which == 4 ? 200 : 48);
    return;
  }
  if (which == 6 || which == 7) {
    const auto cam = [](double t) {
      const double q = 20 + 7 * std::cos(2 * t);
      return std::pair{q * std::cos(t), q * std::sin(t)};
    };
    curveArcs(100, 100, cam, which == 6 ? 90 : 30);
    return;
  }
  if (which == 0 || which == 3) {
    arcRun(x0, y0, 30 * mm, 0, 360, which == 0 ? 1 : 200);
    return;
  }
  const int n = which == 1 ? 1 : 24;
  const double w = 20 * mm, h = 15 * mm, rc = 5 * mm;
  const auto side = [](double x1, double y1, double x2, double y2) {
    CadObject o = line(static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1)),
                       static_cast<int>(std::lround(x2)), static_cast<int>(std::lround(y2)));
    o.depth = 0.2;
    appendObject(o, true);
  };
  arcRun(x0 + w - rc, y0 - h + rc, rc, 270, 90, n);
  side(x0 + w, y0 - h + rc, x0 + w, y0 + h - rc);
  arcRun(x0 + w - rc, y0 + h - rc, rc, 0, 90, n);
  side(x0 + w - rc, y0 + h, x0 - w + rc, y0 + h);
  arcRun(x0 - w + rc, y0 + h - rc, rc, 90, 90, n);
  side(x0 - w, y0 + h - rc, x0 - w, y0 - h + rc);
  arcRun(x0 - w + rc, y0 - h + rc, rc, 180, 90, n);
  side(x0 - w + rc, y0 - h, x0 + w - rc, y0 - h);
}

// The contour pocket of drawing `drawing`, clicked `beside` units outside
// the middle of its first object (an arc; inside where negative), made
// afresh each round.
void pocketRounds(benchmark::State& state, int drawing, double beside) {
  pocketDrawing(drawing);
  TForm_Quorvik& f = *Form_Quorvik;
  const int32_t n = f.objnum;
  f.drilldiameter = 0.3175;
  f.duplicate = 1;
  const CadObject& first = objects[0];
  const double a = (first.beginangle + first.endangle) / 2.0 / 3600 * 3.14159265358979323846 / 180;
  const double rx = first.x3 + (first.radius + beside) * std::cos(a), ry = first.y3 + (first.radius + beside) * std::sin(a);
  int32_t passes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    f.objnum = n;
    f.tracecnt = 0;
    resetRecords(routs);
    std::fill_n(routedobj, MAXOBJECTS, 0);
    std::fill_n(offsetdoneobj, MAXOBJECTS, 0);
    f.offsetchainopen = 0;
    state.ResumeTiming();
    passes = contourPocket(selectPocketContour(0), std::round(rx), std::round(ry), 0.0).passes;
  }
  state.counters["passes"] = passes;
  state.counters["elements"] = f.tracecnt;
}

// The inner contour pocket clicked just inside the first object.
void BM_pocket(benchmark::State& state) { pocketRounds(state, static_cast<int>(state.range(0)), -300); }
BENCHMARK(BM_pocket)->Name("pocket")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The outer contour pocket of the 40 x 30 mm rectangle whose corners are
// 24 arcs each, clicked just outside its first arc: the ring of the window
// offset round it, and the pass round that.
void BM_pocket_outer(benchmark::State& state) { pocketRounds(state, 2, 300); }
BENCHMARK(BM_pocket_outer)->Name("pocket_outer/arcs24")->Unit(benchmark::kMillisecond);

// Curves written as many arcs against the same curve in few: the outer
// pocket of the ellipse clicked a millimetre outside, the inner pocket of
// the cam clicked 3.5 mm inside its first arc.
void BM_pocket_curve(benchmark::State& state, int drawing, double besidemm) {
  pocketRounds(state, drawing, besidemm * conv.cmtomach / 10);
}
BENCHMARK_CAPTURE(BM_pocket_curve, ellipse200, 4, 1.0)->Name("pocket_outer/ellipse200")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_pocket_curve, ellipse48, 5, 1.0)->Name("pocket_outer/ellipse48")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_pocket_curve, cam90, 6, -3.5)->Name("pocket/cam90")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_pocket_curve, cam30, 7, -3.5)->Name("pocket/cam30")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::startForm(argc, argv);
  Form_CircleParameters = new TForm_CircleParameters();
  bench::useMetricPixels();
  return bench::run(argc, argv);
}
