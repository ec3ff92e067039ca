// The program's start, headless: the globals with the object store, the
// forms in their order, and the first show of the main window with its
// start-up handler (settings, units, first paint, cost table). The resident
// memory after it is reported as a counter. One iteration: only the first
// start of a process is a start.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "bench_support.h"
#include "app/entry.h"
#include "app/form.h"
#include "app/globals.h"
#include "platform/controls.h"
#include "platform/system.h"

namespace {

void BM_Startup(benchmark::State& state) {
  for (auto _ : state) {
    varinitglobals();
    createForms();
    Form_Quorvik->Show();
    Application.ProcessMessages();
  }
  state.counters["VmRSS_MB"] = bench::residentMegabytes();
  state.counters["objects"] = Form_Quorvik->objnum;
}
BENCHMARK(BM_Startup)->Name("startup")->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  std::string settings = "/tmp/quorvik-bench-settings-" + std::to_string(getpid()) + ".ini";
  setenv("QUORVIK_SETTINGS", settings.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  Application.Initialize(argc, argv);
  useCNumericLocale();
  bench::run(argc, argv);
  std::remove(settings.c_str());
  return 0;
}
