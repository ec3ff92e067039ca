// A whole left-click rendering of the 3D window (refill, carving, tracing,
// projection, drawing) over routed jobs of 10 to 100000 elements, and a
// right click over the same as a drawing of 1000 objects: drilled
// holes of several sizes and depths, routed rings and the zig-zag passes of
// pockets, every element carving what its tool sweeps. The counter `peakMB`
// is the process's peak resident memory (VmHWM) after the renderings.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/objectstore.h"
#include "bench_support.h"
#include "costing/material_globals.h"
#include "preview3d/rendering3d_form.h"

namespace {

double peakMegabytes() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  return 0.0;
}

CadObject element(int32_t i) {
  CadObject o = emptyobject;
  // 25 columns x 40 rows of 5 mm cells over the blank's picture.
  const int32_t x = 3000 + (i % 25) * 5600, y = 3000 + (i / 25) % 40 * 5600;
  switch (i % 3) {
    case 0:  // a hole, through the blank for one in four
      o.kind = KindPoint, o.x1 = o.x2 = x, o.y1 = o.y2 = y;
      o.diameter = 0.3175 + 0.1 * (i % 7);
      o.depth = i % 4 == 0 ? 0.5 : 0.1 + 0.02 * (i % 5);
      break;
    case 1:  // a routed disc
      o.kind = KindArc, o.x3 = x, o.y3 = y, o.radius = 1500, o.endangle = 1296000;
      o.x1 = o.x2 = x + 1500, o.y1 = o.y2 = y;
      o.diameter = 0.3175, o.depth = 0.1;
      break;
    default:  // one pass of a pocket
      o.kind = KindLine, o.x1 = x - 2000, o.y1 = y, o.x2 = x + 2000, o.y2 = y;
      o.diameter = 0.3175, o.depth = 0.1;
      break;
  }
  return o;
}

void BM_render3d(benchmark::State& state) {
  TForm_Quorvik& f = *Form_Quorvik;
  const int32_t n = static_cast<int32_t>(state.range(0));
  f.objnum = f.tracecnt = 0;
  for (int32_t i = 0; i < n; ++i) objects[f.objnum++] = routs[f.tracecnt++] = element(i);
  TForm_3DRendering& r = *Form_3DRendering;
  for (auto _ : state) {
    r.Rendering3DOnMseDwnClkEvent(mbLeft, 0, 0, 0);
    benchmark::DoNotOptimize(r.picture.pixels().data());
  }
  state.counters["faces"] = r.scene.facecount;
  state.counters["peakMB"] = peakMegabytes();
}
BENCHMARK(BM_render3d)->Name("render3d")->Arg(10)->Arg(100)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same holes and circles as a drawing, right click, its lines closing
// squares round them: the squares' regions, the holes, the circles' discs
// and the grooves of lines and circles, each at its own depth, drawn as
// terraces where they lie one inside another.
void BM_render3d_drawing(benchmark::State& state) {
  TForm_Quorvik& f = *Form_Quorvik;
  const int32_t n = static_cast<int32_t>(state.range(0));
  f.objnum = f.tracecnt = 0;
  for (int32_t i = 0; i < n; ++i) {
    CadObject o = element(i);
    if (o.kind == KindLine) {
      // Side k % 4 of square k / 4, 8 mm across, about every fourth cell.
      const int32_t k = i / 3, q = k / 4, side = k % 4, h = 2268;
      const int32_t x = 3000 + (q * 4 % 25) * 5600, y = 3000 + (q * 4 / 25) % 40 * 5600;
      const int32_t cx[5] = {x - h, x + h, x + h, x - h, x - h}, cy[5] = {y - h, y - h, y + h, y + h, y - h};
      o.x1 = cx[side], o.y1 = cy[side], o.x2 = cx[side + 1], o.y2 = cy[side + 1];
      o.depth = 0.4;
    }
    objects[f.objnum++] = o;
  }
  matthick = 0.635;
  TForm_3DRendering& r = *Form_3DRendering;
  for (auto _ : state) {
    r.Rendering3DOnMseDwnClkEvent(mbRight, 0, 0, 0);
    benchmark::DoNotOptimize(r.picture.pixels().data());
  }
  matthick = 0.3;
  state.counters["faces"] = r.scene.facecount;
}
BENCHMARK(BM_render3d_drawing)->Name("render3d_drawing")->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::startForm(argc, argv);
  bench::useMetricPixels();
  matthick = 0.3;
  Form_3DRendering = new TForm_3DRendering();
  Form_3DRendering->Surface->SetBounds(0, 0, 942, 638);
  if (!Form_3DRendering->obtainbuffers()) return 1;
  return bench::run(argc, argv);
}
