#pragma once
// The lathe G-code translator: rout script lines of the lathe dialect in,
// G-code for a two-axis lathe working in the XZ plane out. The drawing's
// horizontal axis becomes the lathe's Z axis and its vertical axis the X
// axis (radius terms), unless the axes are swapped. Rapids are absolute,
// cutting moves incremental.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct LatheDialect {
  bool linenumbers = true;         // "N%d " before every line
  int32_t group01style = 0;        // nonzero: G0 G1 ... M5 instead of G00 G01 ... M05
  int32_t issueg61g64 = 1;         // exactly 1: G61 in the header, G64/G61 around blended runs
  int32_t issuefeedrate = 0;       // exactly 1: feed words
  bool feedrateonsameline = false;
  int32_t invertxwithy = 0;        // exactly 1: X from the drawing's x, Z from its y
  int32_t coordinatesystem = 1;    // 0: right-handed, vertical displacements and angles negated
  int32_t firstroutlocation = 3;   // 1: rapids measured from the first rapid's target
  int32_t spindlerpm = 600;        // negative: counter-clockwise; 0: no spindle words
  double rapidmoverate = -1, cuttingmoverate = -1;  // cm/min; <= 0 left to the controller
  bool metric = true;
  double machtocm = 1.0 / 5669.29133858;
  // MachineUnit points to user coordinates from the work origin (rapid
  // targets), and the handedness of script angles.
  std::function<int32_t(int32_t)> userx = [](int32_t x) { return x; };
  std::function<int32_t(int32_t)> usery = [](int32_t y) { return y; };
  std::function<int32_t(int32_t)> usert = [](int32_t t) { return t; };
};

// Translates the script into the whole G-code text: header, one translation
// per line, end of program. Lines it cannot read are skipped.
void translateLatheScript(const std::vector<std::string>& lines, const LatheDialect& d, std::string& out);
