// The full repaint of a drawing of mixed objects: lines, arcs and circles,
// parabolas and points, plain or all routed at a few depths, at zoom 1 and
// zoom 8, on an image canvas the size of a maximised window.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>

#include "bench_support.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "display/attribute.h"
#include "display/drawobject.h"
#include "geometry/convcl.h"
#include "platform/controls.h"
#include "platform/system.h"

namespace {

std::unique_ptr<TImageCanvas> screen;

void fill(int32_t count, bool routed) {
  TForm_Quorvik* f = Form_Quorvik;
  std::mt19937 rng(12345);
  // Positions inside the default 58.7 x 38.4 cm work area, in MachineUnit.
  const double mu = conv.cmtomach;
  std::uniform_real_distribution<double> X(1 * mu, 57 * mu), Y(1 * mu, 37 * mu), size(0.2 * mu, 3 * mu);
  const double depths[] = {0.1, 0.2, 0.3, 0.4, 0.25};
  for (int32_t i = 0; i < count; ++i) {
    CadObject o = emptyobject;
    const double x = X(rng), y = Y(rng), s = size(rng);
    switch (i % 5) {
      case 0:
      case 1:
        o.kind = KindLine;
        o.x1 = static_cast<int32_t>(x), o.y1 = static_cast<int32_t>(y);
        o.x2 = static_cast<int32_t>(x + s), o.y2 = static_cast<int32_t>(y + s / 2);
        break;
      case 2:
        o.kind = KindArc;
        o.x3 = static_cast<int32_t>(x), o.y3 = static_cast<int32_t>(y), o.radius = static_cast<int32_t>(s / 2);
        o.beginangle = (i % 2) ? 0 : 90 * 3600;
        o.endangle = (i % 2) ? 1296000 : 300 * 3600;
        o.x1 = o.x3 + o.radius, o.y1 = o.y3, o.x2 = o.x3 + o.radius, o.y2 = o.y3;
        break;
      case 3:
        o.kind = KindSpline;
        o.x1 = static_cast<int32_t>(x - s), o.y1 = static_cast<int32_t>(y);
        o.x3 = static_cast<int32_t>(x), o.y3 = static_cast<int32_t>(y - s / 2);
        o.x2 = static_cast<int32_t>(x + s), o.y2 = static_cast<int32_t>(y);
        break;
      default:
        o.kind = KindPoint;
        o.x1 = o.x2 = static_cast<int32_t>(x), o.y1 = o.y2 = static_cast<int32_t>(y);
        break;
    }
    o.depth = depths[i % 5];
    objects[i] = o;
    routedobj[i] = routed ? 1 : 0;
    routindex[i] = routed ? i : -1;
    if (routed) routs[i] = o;
  }
  f->objnum = count;
  f->tracecnt = routed ? count : 0;
}

// The view on the work area at a zoom, with the grid and the rout shown.
void setView(double zoom) {
  TForm_Quorvik* f = Form_Quorvik;
  f->zoomfactor = f->drawnzoomfactor = zoom;
  // The view centred on the work area.
  f->originx = f->drawnoriginx = zoom > 1 ? 400 : 0;
  f->originy = f->drawnoriginy = zoom > 1 ? 250 : 0;
  f->workwidthpixels = static_cast<int32_t>(f->workareawidth * f->pixelspercm * zoom);
  f->workheightpixels = static_cast<int32_t>(f->workareaheight * f->pixelspercm * zoom);
  f->gridon = 1;
  f->showrout = 1;
}

void repaint() {
  TForm_Quorvik* f = Form_Quorvik;
  f->fullredraw = 1;
  attribute.UpdateFillExtArea();
  f->fullredraw = 0;
}

// The first full repaint a fresh program makes of a plain drawing: nothing
// drawn before it in the process (it is registered first). One iteration.
void BM_FirstPaint(benchmark::State& state) {
  fill(static_cast<int32_t>(state.range(0)), false);
  setView(1);
  for (auto _ : state) repaint();
  state.counters["objects"] = static_cast<double>(state.range(0));
}

// The steady figure of the same repaint, after a warm-up.
void BM_FullRepaint(benchmark::State& state) {
  const int32_t count = static_cast<int32_t>(state.range(0));
  const double zoom = static_cast<double>(state.range(1));
  const bool routed = state.range(2) != 0;
  fill(count, routed);
  setView(zoom);
  for (auto _ : state) repaint();
  state.SetLabel(std::string(routed ? "routed" : "plain") + " zoom " + std::to_string(static_cast<int>(zoom)));
  state.counters["objects"] = count;
}

// A thin line whose end points lie at the ends of the 32-bit range, as the
// unclipped routing connectors and parabola chords can hand to the canvas.
void BM_FarThinLine(benchmark::State& state) {
  for (auto _ : state) {
    screen->MoveTo(-2147483647, -1000000000);
    screen->LineTo(2147483647, 1000000000);
  }
}

}  // namespace

BENCHMARK(BM_FirstPaint)->Name("firstpaint")->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FarThinLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRepaint)
    ->ArgsProduct({{1000, 10000, 100000}, {1, 8}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinWarmUpTime(0.5)
    ->MinTime(0.5);

int main(int argc, char** argv) {
  bench::startForm(argc, argv);
  bench::showForm();
  bench::useMetricPixels();
  screen = bench::attachScreen();
  return bench::run(argc, argv);
}
