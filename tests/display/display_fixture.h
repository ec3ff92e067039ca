#pragma once
// A main form drawing on a recording canvas, with a simple unit scale
// (100 MachineUnit per zoom-1 pixel) so that expected pixels are exact.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "display/attribute.h"
#include "display/drawobject.h"
#include "geometry/convcl.h"
#include "platform/ui.h"
#include "support/fixtures.h"

class DisplayTest : public ::testing::Test {
 protected:
  // The drawing area: W = left of ScrollBar2, H = top of ScrollBar1.
  static constexpr int W = 980, H = 620;

  std::unique_ptr<TRecordingCanvas> rec;
  ScopedScriptedUi ui;

  void SetUp() override {
    freshMainForm();
    // Shown (off screen) so that the client area has its real size; the
    // start-up work of the first show is not wanted here.
    f()->OnShow = nullptr;
    f()->Show();
    rec = std::make_unique<TRecordingCanvas>(1000, 700, clWhite);
    f()->canvas = rec.get();
    f()->tipvisible = 0;
    f()->ScrollBar2->SetLeft(W);
    f()->ScrollBar1->SetTop(H);
    std::fill_n(selectedobj, MAXOBJECTS, 0);
    erasepass = drawpass = 1;
    arcfailed = splinefailed = routsplinefailed = 0;
    conv.metric = 1, conv.imperial = 0;
    conv.machtopix = 0.01;
    conv.pixtomach = 100.0;
  }
  void TearDown() override {
    f()->canvas = &f()->PaintBox1->Canvas();
  }

  static TForm_Quorvik* f() { return Form_Quorvik; }
  static int32_t mu(double px) { return static_cast<int32_t>(px * 100); }

  // The drawing calls of the log without their pens.
  std::vector<std::string> strokes() const {
    std::vector<std::string> out;
    for (const auto& l : rec->log) {
      if (l.rfind("MoveTo", 0) == 0) out.push_back(l);
      else if (l.rfind("LineTo", 0) == 0 || l.rfind("Pixel", 0) == 0) out.push_back(l.substr(0, l.rfind(' ')));
    }
    return out;
  }
  // Pen colours of the LineTo calls, in order.
  std::vector<TColor> lineColours() const {
    std::vector<TColor> out;
    for (const auto& l : rec->ops("LineTo")) {
      unsigned c = 0;
      std::sscanf(l.c_str() + l.find("pen=") + 4, "%x", &c);
      out.push_back(static_cast<TColor>(c));
    }
    return out;
  }
  // Pen widths of the LineTo calls, in order.
  std::vector<int> lineWidths() const {
    std::vector<int> out;
    for (const auto& l : rec->ops("LineTo")) out.push_back(std::stoi(l.substr(l.find(',') + 1)));
    return out;
  }
  int32_t add(const CadObject& o) {
    objects[f()->objnum] = o;
    return f()->objnum++;
  }
  // Routs object i as element k.
  void rout(int32_t i, int32_t k) {
    routs[k] = objects[i];
    routedobj[i] = 1;
    routindex[i] = k;
    if (f()->tracecnt <= k) f()->tracecnt = k + 1;
  }
};

inline std::string mv(int x, int y) { return "MoveTo " + std::to_string(x) + " " + std::to_string(y); }
inline std::string ln(int x, int y) { return "LineTo " + std::to_string(x) + " " + std::to_string(y); }
inline std::string px(int x, int y) { return "Pixel " + std::to_string(x) + " " + std::to_string(y); }
