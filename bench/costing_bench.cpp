// The machine-time estimate of rout lists of mixed kinds: one long chain of
// touching lines, arcs and parabolas three passes deep, with drilled points.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/cadobject.h"
#include "costing/machining_time.h"

namespace {

// Each element starts at the end point of the one before, carried in x and y, so the chain stays
// unbroken. Four elements move it on by 1600 and 700: from (0, 0) the line ends at (1400, 700),
// the half circle at (200, 700), the point stays there and the parabola ends at (1600, 700).
std::vector<CadObject> chainRouts(int n) {
  std::vector<CadObject> r;
  r.reserve(static_cast<size_t>(n));
  int32_t x = 0, y = 0;
  for (int i = 0; i < n; ++i) {
    CadObject o = emptyobject;
    o.depth = 1.1;
    o.x1 = x, o.y1 = y;
    switch (i % 4) {
      case 0: o.kind = KindLine, o.x2 = x + 1400, o.y2 = y + 700; break;
      case 1: o.kind = KindArc, o.x3 = x - 600, o.y3 = y, o.radius = 600, o.endangle = 648000, o.x2 = x - 1200,
              o.y2 = y; break;
      case 2: o.kind = KindPoint, o.x2 = x, o.y2 = y; break;
      default: o.kind = KindSpline, o.x3 = x + 700, o.y3 = y + 300, o.x2 = x + 1400, o.y2 = y; break;
    }
    x = o.x2, y = o.y2;
    r.push_back(o);
  }
  return r;
}

void machiningTime(benchmark::State& state) {
  const std::vector<CadObject> routs = chainRouts(static_cast<int>(state.range(0)));
  MachiningTimeInput in;
  in.materialkind = 1;
  // Against the depth of 1.1 from chainRouts this gives 1.1 / 0.4 = 2.75, hence the third pass.
  in.singlecut = 0.4;
  for (auto _ : state)
    benchmark::DoNotOptimize(machiningSeconds(routs.data(), static_cast<int32_t>(routs.size()), in));
}
BENCHMARK(machiningTime)->Name("costing/machining_time")->Arg(1000)->Arg(10000)->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
