// One left click of line drawing into a drawing of mixed objects (lines,
// arcs and circles, parabolas, points): the mouse move to the click pixel,
// then the click itself with its closing full repaint.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>

#include "bench_support.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "geometry/convcl.h"
#include "platform/controls.h"
#include "platform/system.h"

namespace {

std::unique_ptr<TImageCanvas> screen;

void fill(int32_t count) {
  std::mt19937 rng(4242);
  const double mu = conv.cmtomach;
  std::uniform_real_distribution<double> X(1 * mu, 57 * mu), Y(1 * mu, 37 * mu), size(0.2 * mu, 3 * mu);
  for (int32_t i = 0; i < count; ++i) {
    CadObject o = emptyobject;
    const int32_t x = static_cast<int32_t>(X(rng)), y = static_cast<int32_t>(Y(rng));
    const int32_t s = static_cast<int32_t>(size(rng));
    switch (i % 4) {
      case 0:
        o.kind = KindLine;
        o.x1 = x, o.y1 = y, o.x2 = x + s, o.y2 = y + s / 2;
        break;
      case 1:
        o.kind = KindArc;
        o.x3 = x, o.y3 = y, o.radius = s / 2, o.beginangle = 0, o.endangle = 1296000;
        o.x1 = o.x2 = x + s / 2, o.y1 = o.y2 = y;
        break;
      case 2:
        o.kind = KindSpline;
        o.x1 = x - s, o.y1 = y, o.x3 = x, o.y3 = y - s / 2, o.x2 = x + s, o.y2 = y;
        o.coefa = 0.5 / s, o.coefb = -static_cast<double>(x) / s, o.coefc = y - s / 2 + 0.5 * x * x / s;
        break;
      default:
        o.kind = KindPoint;
        o.x1 = o.x2 = x, o.y1 = o.y2 = y;
        break;
    }
    objects[i] = o;
    routedobj[i] = 0;
    routindex[i] = -1;
  }
  Form_Quorvik->objnum = count;
  Form_Quorvik->tracecnt = 0;
}

void BM_Click(benchmark::State& state) {
  TForm_Quorvik* f = Form_Quorvik;
  // A full store refuses the click: the largest drawing keeps room for the
  // line being drawn.
  const int32_t count = std::min<int32_t>(static_cast<int32_t>(state.range(0)), MAXOBJECTS - 2);
  fill(count);
  f->drawline = 1;
  f->MseMovedfunc(300, 300);
  f->MseDwnClkEventfunc(300, 300);  // the line's first point
  int k = 0;
  for (auto _ : state) {
    const int32_t x = 400 + (k++ % 2) * 50, y = 350;
    f->MseMovedfunc(x, y);
    f->MseDwnClkEventfunc(x, y);
    state.PauseTiming();
    f->objnum = count;  // the same drawing for every click
    state.ResumeTiming();
  }
  state.counters["objects"] = count;
}

}  // namespace

BENCHMARK(BM_Click)->Name("click")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  bench::startForm(argc, argv);
  bench::showForm();
  Form_Quorvik->metricfunc();
  screen = bench::attachScreen();
  return bench::run(argc, argv);
}
