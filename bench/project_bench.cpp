// Saving and opening a project of 100000 objects, each with its rout element.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "bench_support.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "platform/controls.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "project/project_commands.h"

namespace {
// The process id keeps two runs at the same time from writing over each other's project.
const std::string& benchPath() {
  static const std::string p = "/tmp/quorvik-project-bench-" + std::to_string(getpid()) + ".cad";
  return p;
}

// Both counts go back to zero first, so that index i means the same element in the object list and
// the rout list, which routindex[i] = i relies on.
void fullDrawing(int32_t n = MAXOBJECTS) {
  TForm_Quorvik* f = Form_Quorvik;
  f->objnum = 0;
  f->tracecnt = 0;
  for (int32_t i = 0; i < n; ++i) {
    CadObject o = bench::mixedObject(i);
    appendObject(o);
    routedobj[i] = 1;
    routindex[i] = i;
    appendRout(o);
  }
}

void BM_SaveProject(benchmark::State& state) {
  fullDrawing();
  for (auto _ : state) {
    auto outcome = writeProjectTo(benchPath(), nullptr, false);
    if (outcome != ProjectWriteOutcome::Saved) state.SkipWithError("not saved");
  }
  state.SetLabel("100000 objects + 100000 rout elements");
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);

// The project is written once, outside the timing. If that fails, SkipWithError before the loop
// keeps the loop from running at all.
void BM_OpenProject(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  fullDrawing(n);
  if (writeProjectTo(benchPath(), nullptr, false) != ProjectWriteOutcome::Saved) state.SkipWithError("not saved");
  for (auto _ : state) {
    ScopedScriptedUi ui;
    // The count is compared as well, so a load that reports success but brings in a different
    // number of objects fails too.
    if (!Form_Quorvik->openProjectPath(benchPath()) || Form_Quorvik->objnum != n) state.SkipWithError("not opened");
  }
  state.SetLabel("checksum, reset, read, header, saved copies, ten undo slots");
}
BENCHMARK(BM_OpenProject)->Name("open")->Arg(100000)->Unit(benchmark::kMillisecond);

// The whole command, with the two full repaints around it (the drawing
// before the prompt, the opened drawing at the end).
void BM_OpenCommand(benchmark::State& state) {
  fullDrawing();
  if (writeProjectTo(benchPath(), nullptr, false) != ProjectWriteOutcome::Saved) state.SkipWithError("not saved");
  takeSavedCopies();
  for (auto _ : state) {
    ScopedScriptedUi ui;
    // The scripted answer to the file prompt; ui is new in each iteration, so the path is queued
    // again.
    ui->files.push_back(benchPath());
    Form_Quorvik->Open1Click();
    // The drawing held MAXOBJECTS objects before the command too, so the count alone does not show
    // a refused open; a message box therefore also counts as failure.
    if (Form_Quorvik->objnum != MAXOBJECTS || !ui->boxes().empty()) state.SkipWithError("not opened");
  }
  state.SetLabel("Open1Click, repaints included");
}
BENCHMARK(BM_OpenCommand)->Unit(benchmark::kMillisecond)->Iterations(1);

// Building and writing the project stay outside the loop, so only the check of the finished file
// is timed.
void BM_VerifyChecksum(benchmark::State& state) {
  fullDrawing();
  writeProjectTo(benchPath(), nullptr, false);
  for (auto _ : state) benchmark::DoNotOptimize(Form_Quorvik->verifyCheckSum(benchPath()));
}
BENCHMARK(BM_VerifyChecksum)->Unit(benchmark::kMillisecond);
}  // namespace

// The benchmarks share one project file, so it is removed only after the last has run.
int main(int argc, char** argv) {
  const int rc = bench::runWithOwnSettings(argc, argv);
  std::remove(benchPath().c_str());
  return rc;
}
