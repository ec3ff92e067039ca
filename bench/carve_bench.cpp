// Speed of one 3D preview rendering's model: the refill of the cube grid
// and the carving of a job of 10, 100 and 1000 elements (drilled holes,
// discs and a region of lines around them) on the program's 500 x 500 x 10
// grid. Build with -DCMAKE_BUILD_TYPE=Release -DQUORVIK_BENCH=ON.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "bench_support.h"
#include "app/numbers.h"
#include "preview3d/cube_grid.h"

namespace {

// Holes and discs spread over a 60 x 40 cm work piece, and a polygon of
// lines (a tenth of the job, at least four) around most of them.
std::vector<CadObject> job(int n) {
  std::mt19937 rng(27);
  std::uniform_int_distribution<int> x(5000, 335000), y(5000, 222000), radius(2000, 15000);
  std::uniform_real_distribution<double> diameter(0.3, 1.2), depth(0.2, 2.0);
  std::vector<CadObject> objs;
  const int lines = std::max(4, n / 10);
  for (int i = 0; objs.size() + lines < static_cast<size_t>(std::max(n, lines + 1)); ++i) {
    CadObject o = emptyobject;
    if (i % 2 == 0) {
      o.kind = KindPoint, o.x1 = o.x2 = x(rng), o.y1 = o.y2 = y(rng);
      o.diameter = diameter(rng), o.depth = depth(rng);
    } else {
      o.kind = KindArc, o.x3 = x(rng), o.y3 = y(rng), o.radius = radius(rng), o.endangle = 3600 * 360;
    }
    objs.push_back(o);
  }
  const double cx = 170000, cy = 113000, r = 100000, pi = 3.14159265358979;
  for (int k = 0; k < lines; ++k) {
    const double a0 = 2 * pi * k / lines, a1 = 2 * pi * (k + 1) / lines;
    CadObject l = emptyobject;
    l.kind = KindLine;
    l.x1 = roundhalf(cx + r * std::cos(a0)), l.y1 = roundhalf(cy + r * std::sin(a0));
    l.x2 = roundhalf(cx + r * std::cos(a1)), l.y2 = roundhalf(cy + r * std::sin(a1));
    objs.push_back(l);
  }
  return objs;
}

void carveJob(benchmark::State& state) {
  const std::vector<CadObject> objs = job(static_cast<int>(state.range(0)));
  static Preview3dModel model;  // the grid lives as long as the program
  model.initializeobj3dcube();
  model.initializeclsobj();
  for (auto _ : state) {
    model.initializeobj3dcube();
    model.initializeclsobj();
    model.carveDrawing(objs.data(), static_cast<int32_t>(objs.size()));
    benchmark::DoNotOptimize(model.cubegrid.storedColumns());
  }
  state.counters["columns"] = static_cast<double>(model.cubegrid.storedColumns());
}
BENCHMARK(carveJob)->Name("carve")->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::startForm(argc, argv);
  bench::useMetricPixels();
  return bench::run(argc, argv);
}
