// Speed of the searches a mouse move and a snap click run over the whole
// drawing: the nearest-object search and the intersection search, over
// 1000, 10000 and 100000 mixed objects spread over the 58.7 cm x 38.4 cm
// work area. Build with -DCMAKE_BUILD_TYPE=Release -DQUORVIK_BENCH=ON.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "bench_support.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "dialogs/circle_parameters.h"
#include "geometry/compute.h"
#include "geometry/convcl.h"
#include "geometry/geometry_internal.h"
#include "platform/controls.h"
#include "platform/system.h"

namespace {

constexpr int kWidth = 332787, kHeight = 217700;

CadObject parabola(std::mt19937& rng, int x, int y, int half, int32_t kind) {
  std::uniform_real_distribution<double> a(-0.0004, 0.0004);
  CadObject o = emptyobject;
  o.kind = kind;
  o.coefa = a(rng), o.coefb = 0, o.coefc = 0;
  auto yy = [&](int lx) { return roundhalf(o.coefa * lx * lx); };
  if (kind == KindSpline) {
    // A parabola at (x, y): its coefficients are those of the shifted curve.
    o.x1 = x - half, o.x3 = x, o.x2 = x + half;
    o.y1 = y + yy(-half), o.y3 = y, o.y2 = y + yy(half);
    o.coefb = -2 * o.coefa * x;
    o.coefc = o.coefa * x * x + y;
  } else {
    o.x1 = -half, o.x3 = 0, o.x2 = half;
    o.y1 = yy(-half), o.y3 = 0, o.y2 = yy(half);
    o.radius = -324000, o.beginangle = x, o.endangle = y;
  }
  return o;
}

// A drawing of n objects: lines, arcs, circles, parabolas (both kinds) and points.
void buildDrawing(int n) {
  std::mt19937 rng(2024);
  std::uniform_int_distribution<int> px(0, kWidth), py(0, kHeight), len(-12000, 12000), size(300, 8000),
      kind(0, 5), ang(0, 1296000);
  TForm_Quorvik& f = *Form_Quorvik;
  f.objnum = 0;
  for (int i = 0; i < n; ++i) {
    const int x = px(rng), y = py(rng);
    CadObject o = emptyobject;
    switch (kind(rng)) {
      case 0:
        o.kind = KindLine, o.x1 = x, o.y1 = y, o.x2 = x + len(rng), o.y2 = y + len(rng);
        break;
      case 1: {
        const int b = ang(rng);
        o.kind = KindArc, o.x3 = x, o.y3 = y, o.radius = size(rng), o.beginangle = b, o.endangle = b + ang(rng) / 3;
        break;
      }
      case 2: o.kind = KindArc, o.x3 = x, o.y3 = y, o.radius = size(rng), o.beginangle = 0, o.endangle = 1296000; break;
      case 3: o = parabola(rng, x, y, size(rng), KindSpline); break;
      case 4: o = parabola(rng, x, y, size(rng), KindRotatedSpline); break;
      default: o.kind = KindPoint, o.x1 = o.x2 = x, o.y1 = o.y2 = y; break;
    }
    appendObject(o, true);
  }
}

std::vector<std::pair<int, int>> queries() {
  std::mt19937 rng(99);
  std::uniform_int_distribution<int> px(0, kWidth), py(0, kHeight);
  std::vector<std::pair<int, int>> q(256);
  for (auto& p : q) p = {px(rng), py(rng)};
  return q;
}

void BM_MinimumDistanceConsideringAllObjects(benchmark::State& state) {
  buildDrawing(static_cast<int>(state.range(0)));
  const auto q = queries();
  size_t i = 0;
  for (auto _ : state) {
    const auto& p = q[i++ % q.size()];
    benchmark::DoNotOptimize(compute.MinimumDistanceConsideringAllObjects(p.first, p.second, 1));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MinimumDistanceConsideringAllObjects)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// For comparison: the same search measuring every object.
void BM_MinimumDistanceFullScan(benchmark::State& state) {
  buildDrawing(static_cast<int>(state.range(0)));
  const auto q = queries();
  size_t i = 0;
  geom::fastpaths = false;
  for (auto _ : state) {
    const auto& p = q[i++ % q.size()];
    benchmark::DoNotOptimize(compute.MinimumDistanceConsideringAllObjects(p.first, p.second, 1));
  }
  geom::fastpaths = true;
}
BENCHMARK(BM_MinimumDistanceFullScan)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The two searches of one mouse move (routs included, then filtered).
void BM_MouseMoveSearches(benchmark::State& state) {
  buildDrawing(static_cast<int>(state.range(0)));
  const auto q = queries();
  size_t i = 0;
  for (auto _ : state) {
    const auto& p = q[i++ % q.size()];
    compute.MinimumDistanceConsideringAllObjectsInclRout(p.first, p.second, 1);
    benchmark::DoNotOptimize(compute.MinimumDistanceConsideringAllObjects(p.first, p.second, 1));
  }
}
BENCHMARK(BM_MouseMoveSearches)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The snap's intersection search, with the nearest object left by the
// mouse move's search for the same point.
void BM_FindIntersectionConsideringAllObjects(benchmark::State& state) {
  buildDrawing(static_cast<int>(state.range(0)));
  const auto q = queries();
  std::vector<int32_t> nearest(q.size());
  for (size_t k = 0; k < q.size(); ++k) {
    compute.MinimumDistanceConsideringAllObjects(q[k].first, q[k].second, 1);
    nearest[k] = Form_Quorvik->nearestobj;
  }
  size_t i = 0;
  for (auto _ : state) {
    const size_t k = i++ % q.size();
    Form_Quorvik->nearestobj = nearest[k];
    benchmark::DoNotOptimize(compute.FindIntersectionConsideringAllObjects(q[k].first, q[k].second));
  }
}
BENCHMARK(BM_FindIntersectionConsideringAllObjects)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  bench::startForm(argc, argv);
  Form_CircleParameters = new TForm_CircleParameters();
  bench::useMetricPixels();
  return bench::run(argc, argv);
}
