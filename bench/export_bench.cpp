// The milling export without its dialogs: continuity codes, the rout script
// written to disk, read back, translated, and the G-code written to disk,
// for rout lists of mixed kinds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "app/cadobject.h"
#include "app/textfile.h"
#include "gcode/continuity.h"
#include "gcode/millscript.h"
#include "gcode/milltranslator.h"
#include "gcode/routscript.h"

namespace {
std::string benchPath(const char* ext) {
  return "/tmp/quorvik-export-bench-" + std::to_string(getpid()) + ext;
}

// Chains of a line, an arc, a parabola and a point, some of them two passes deep.
std::vector<CadObject> mixedRouts(int n) {
  std::vector<CadObject> r;
  r.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    CadObject o = bench::mixedObject(i);
    o.depth = i % 10 == 0 ? 0.7 : 0.4;
    r.push_back(o);
  }
  return r;
}

void BM_Export(benchmark::State& state) {
  const std::vector<CadObject> routs = mixedRouts(static_cast<int>(state.range(0)));
  const std::string rs = benchPath(".rs"), nc = benchPath(".nc");
  MillScriptSettings settings;
  MillDialect dialect;
  dialect.issuefeedrate = 1;
  dialect.rapidmoverate = 500;
  dialect.cuttingmoverate = 100;
  dialect.downcutrate = 50;
  dialect.clearancetomaterial = 0.5;
  size_t bytes = 0;
  for (auto _ : state) {
    computeContinuityCodes(routs.data(), static_cast<int32_t>(routs.size()), 0.5, ContinuityCode);
    std::string script, error, gcode;
    if (!writeMillScript(routs.data(), static_cast<int32_t>(routs.size()), ContinuityCode, settings, script, error) ||
        !saveTextFile(rs, script)) {
      state.SkipWithError("script not written");
      break;
    }
    std::vector<std::string> lines;
    if (!readRoutScript(rs, lines)) {
      state.SkipWithError("script not read back");
      break;
    }
    translateMillScript(lines, dialect, gcode);
    if (!saveTextFile(nc, gcode)) {
      state.SkipWithError("G-code not written");
      break;
    }
    bytes = gcode.size();
  }
  state.counters["gcode_bytes"] = static_cast<double>(bytes);
  std::remove(rs.c_str());
  std::remove(nc.c_str());
}
}  // namespace

BENCHMARK(BM_Export)->Name("export")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
