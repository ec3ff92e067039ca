#pragma once
// The set-up the benchmarks share: the headless application with the main
// form, the metric pixel factors, the on-screen canvas a repaint draws on,
// the mixed drawing the store and export benchmarks fill, and the run itself.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "app/cadobject.h"
#include "app/form.h"
#include "app/globals.h"
#include "geometry/convcl.h"
#include "platform/controls.h"
#include "platform/system.h"

namespace bench {

// The application, numbers in the C locale, the globals and the main form.
inline void startForm(int& argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  Application.Initialize(argc, argv);
  useCNumericLocale();
  varinitglobals();
  Form_Quorvik = new TForm_Quorvik();
}

// The metric pixel factors the unit switch sets.
inline void useMetricPixels() {
  conv.metric = 1, conv.imperial = 0;
  conv.pixtomach = conv.cmtomach * 0.05;
  conv.machtopix = conv.machtocm * 20.0;
}

// Shows the main form without its start-up handler.
inline void showForm() {
  Form_Quorvik->OnShow = nullptr;
  Form_Quorvik->Show();
}

// A 1280x800 image canvas as the form's drawing surface, no tip line, the
// scroll bars where a maximised window has them.
inline std::unique_ptr<TImageCanvas> attachScreen() {
  auto screen = std::make_unique<TImageCanvas>(1280, 800);
  Form_Quorvik->canvas = screen.get();
  Form_Quorvik->tipvisible = 0;
  Form_Quorvik->ScrollBar1->SetTop(770);
  Form_Quorvik->ScrollBar2->SetLeft(1250);
  return screen;
}

// Object i of a drawing in a grid of 400 columns, 1440 units apart: a
// line, an arc, a point and a parabola in turn.
inline CadObject mixedObject(int32_t i) {
  CadObject o = emptyobject;
  const int32_t x = (i % 400) * 1440, y = (i / 400) * 1440;
  switch (i % 4) {
    case 0: o.kind = KindLine, o.x1 = x, o.y1 = y, o.x2 = x + 1400, o.y2 = y + 700; break;
    case 1: o.kind = KindArc, o.x3 = x, o.y3 = y, o.radius = 600, o.endangle = 648000, o.x1 = x + 600, o.y1 = y,
            o.x2 = x - 600, o.y2 = y; break;
    case 2: o.kind = KindPoint, o.x1 = o.x2 = x, o.y1 = o.y2 = y; break;
    default: o.kind = KindSpline, o.x1 = x, o.y1 = y, o.x3 = x + 700, o.y3 = y + 300, o.x2 = x + 1400, o.y2 = y;
             o.coefa = -0.000612244897959, o.coefb = 0.857142857142857, o.coefc = -12.5; break;
  }
  return o;
}

// The process's resident memory in megabytes (VmRSS of /proc/self/status).
inline double residentMegabytes() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  return 0.0;
}

inline int run(int& argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// Starts the form with a settings file of the run's own, so the user's stay
// untouched, runs the benchmarks and removes that file again.
inline int runWithOwnSettings(int& argc, char** argv) {
  const std::string settings = "/tmp/quorvik-bench-settings-" + std::to_string(getpid()) + ".ini";
  setenv("QUORVIK_SETTINGS", settings.c_str(), 1);
  startForm(argc, argv);
  run(argc, argv);
  std::remove(settings.c_str());
  return 0;
}

}  // namespace bench
