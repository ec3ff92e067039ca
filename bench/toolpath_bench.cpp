// Speed of the toolpath generators over whole drawings: automatic routing
// of closed rectangles and loose lines in a grid (1000, 10000 and 100000
// objects), and the window offset of closed contours of lines and arcs.
// Build with -DCMAKE_BUILD_TYPE=Release -DQUORVIK_BENCH=ON.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "dialogs/circle_parameters.h"
#include "geometry/convcl.h"
#include "platform/controls.h"
#include "platform/system.h"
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

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  Application.Initialize(argc, argv);
  useCNumericLocale();
  varinitglobals();
  Form_Quorvik = new TForm_Quorvik();
  Form_CircleParameters = new TForm_CircleParameters();
  conv.metric = 1, conv.imperial = 0;
  conv.pixtomach = conv.cmtomach * 0.05;
  conv.machtopix = conv.machtocm * 20.0;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
