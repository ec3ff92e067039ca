// One push onto the undo ring with a drawing of N objects, each routed, so
// that the objects, the routs and the rout links all hold N entries. The
// ring is warm: every slot has been written before the timing starts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "bench_support.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "commands/undo_push.h"

namespace {

void drawing(int32_t n) {
  Form_Quorvik->varinitnewcadobjects();
  for (int32_t i = 0; i < n; ++i) {
    const CadObject o = bench::mixedObject(i);
    routedobj[i] = 1;
    routindex[i] = Form_Quorvik->tracecnt;
    appendObject(o, true);
    appendRout(o, true);
  }
}

void BM_UndoPush(benchmark::State& state) {
  drawing(static_cast<int32_t>(state.range(0)));
  for (int s = 0; s < UNDOSLOTS; ++s) pushUndoSnapshot();
  for (auto _ : state) pushUndoSnapshot();
  state.counters["objects"] = Form_Quorvik->objnum;
  state.counters["VmRSS_MB"] = bench::residentMegabytes();
}
BENCHMARK(BM_UndoPush)->Name("undo")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::runWithOwnSettings(argc, argv); }
