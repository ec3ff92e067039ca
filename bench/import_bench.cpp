// The two imports without their dialogs: a DXF drawing of lines, arcs,
// circles and bulged polylines, and a G-code program of rapid, linear and
// circular moves, each read from disk into the emptied store, placed, and
// taken as the saved state and every undo slot.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "bench_support.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "interchange/dxf_import.h"
#include "interchange/gcode_import.h"
#include "interchange/import_common.h"

namespace {
std::string benchPath(const char* name, int64_t n) {
  return "/tmp/quorvik-import-bench-" + std::to_string(getpid()) + "-" + std::to_string(n) + name;
}

void writeFile(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

std::string num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.6f", v);
  return b;
}

// A drawing as a drafting program writes it: handles, layers, subclass
// markers and line weights around the coordinates.
std::string dxfDrawing(int64_t n) {
  std::string s = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1021\n  9\n$INSUNITS\n 70\n4\n"
                  "  9\n$EXTMIN\n 10\n0.0\n 20\n0.0\n 30\n0.0\n  9\n$EXTMAX\n 10\n0.0\n 20\n0.0\n 30\n0.0\n"
                  "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n";
  s.reserve(static_cast<size_t>(n) * 220);
  for (int64_t i = 0; i < n; ++i) {
    const double x = static_cast<double>(i % 300) * 12.5 + 0.123456, y = static_cast<double>(i / 300) * 12.5 + 0.654321;
    char h[24];
    std::snprintf(h, sizeof h, "%llX", static_cast<unsigned long long>(i + 0x30));
    const std::string head = std::string("  5\n") + h + "\n330\n1F\n100\nAcDbEntity\n  8\n0\n  6\nByLayer\n 62\n256\n370\n-1\n";
    switch (i % 4) {
      case 0:
        s += "  0\nLINE\n" + head + "100\nAcDbLine\n 10\n" + num(x) + "\n 20\n" + num(y) + "\n 30\n0.0\n 11\n" +
             num(x + 10) + "\n 21\n" + num(y + 5) + "\n 31\n0.0\n";
        break;
      case 1:
        s += "  0\nARC\n" + head + "100\nAcDbCircle\n 10\n" + num(x) + "\n 20\n" + num(y) + "\n 30\n0.0\n 40\n" +
             num(4.5) + "\n100\nAcDbArc\n 50\n" + num(15.0) + "\n 51\n" + num(195.0) + "\n";
        break;
      case 2:
        s += "  0\nCIRCLE\n" + head + "100\nAcDbCircle\n 10\n" + num(x) + "\n 20\n" + num(y) + "\n 30\n0.0\n 40\n" +
             num(3.25) + "\n";
        break;
      default:
        // A closed outline of three straight edges and a rounded one.
        s += "  0\nLWPOLYLINE\n" + head + "100\nAcDbPolyline\n 90\n4\n 70\n1\n 43\n0.0\n 10\n" + num(x) + "\n 20\n" +
             num(y) + "\n 10\n" + num(x + 10) + "\n 20\n" + num(y) + "\n 42\n0.414214\n 10\n" + num(x + 10) +
             "\n 20\n" + num(y + 10) + "\n 10\n" + num(x) + "\n 20\n" + num(y + 10) + "\n";
        break;
    }
  }
  s += "  0\nENDSEC\n  0\nEOF\n";
  return s;
}

// A program in absolute millimetres, in groups of four lines: a rapid to
// the start, a cut, and two half circles back and forth.
std::string gcodeProgram(int64_t n) {
  std::string s;
  s.reserve(static_cast<size_t>(n) * 40);
  s += "(generated program)\nG21 G90 G17 F300\n";
  for (int64_t k = 0; k + 2 < n; ++k) {
    const int64_t g = k / 4;
    const double x = static_cast<double>(g % 500) * 2.5, y = static_cast<double>(g / 500) * 2.5;
    char l[128];
    const long long number = static_cast<long long>(k + 2) * 10;
    switch (k % 4) {
      case 0: std::snprintf(l, sizeof l, "N%lld G00 X%.6f Y%.6f Z1.000\n", number, x, y); break;
      case 1: std::snprintf(l, sizeof l, "N%lld G01 X%.6f Y%.6f Z-0.500 F300\n", number, x + 1, y); break;
      case 2: std::snprintf(l, sizeof l, "N%lld G02 X%.6f Y%.6f I0.500 J0.000\n", number, x + 2, y); break;
      default: std::snprintf(l, sizeof l, "N%lld G03 X%.6f Y%.6f I-0.500 J0.000\n", number, x + 1, y); break;
    }
    s += l;
  }
  return s;
}

void emptyStore() {
  Form_Quorvik->objnum = 0;
  Form_Quorvik->tracecnt = 0;
}

// One timed import: the file written once, then read into the emptied store
// and taken as the saved state and every undo slot at each iteration.
template <typename Read>
void timeImport(benchmark::State& state, const char* ending, const std::string& text, Read read) {
  const std::string path = benchPath(ending, state.range(0));
  writeFile(path, text);
  int64_t objectsmade = 0;
  for (auto _ : state) {
    state.PauseTiming();
    emptyStore();
    state.ResumeTiming();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
      state.SkipWithError("no file");
      break;
    }
    read(f);
    std::fclose(f);
    importTakeSavedState();
    objectsmade = Form_Quorvik->objnum;
  }
  state.counters["objects"] = static_cast<double>(objectsmade);
  std::remove(path.c_str());
}

void BM_DxfImport(benchmark::State& state) {
  timeImport(state, ".dxf", dxfDrawing(state.range(0)), [](std::FILE* f) {
    const DxfImportOutcome out = readDxfFile(f);
    benchmark::DoNotOptimize(out.width);
  });
}

void BM_GcodeImport(benchmark::State& state) {
  timeImport(state, ".nc", gcodeProgram(state.range(0)), [](std::FILE* f) {
    const GcodeImportOutcome out = readGcodeFile(f);
    benchmark::DoNotOptimize(out.marks.data());
  });
}
}  // namespace

BENCHMARK(BM_DxfImport)->Name("dxfimport")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GcodeImport)->Name("gcodeimport")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  bench::startForm(argc, argv);
  bench::useMetricPixels();
  return bench::run(argc, argv);
}
