#pragma once
// The milling G-code translator: rout script lines in, G-code text out, for a
// mill or router, a plasma torch or a laser cutter. It works line by line and
// never looks back at the rout list.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct MillDialect {
  bool linenumbers = true;      // "N%d " before every line
  int32_t group01style = 0;     // nonzero: G0 G1 ... M5 instead of G00 G01 ... M05
  int32_t issueg61g64 = 1;      // exactly 1: G61 in the header, G64/G61 around blended runs
  int32_t issuefeedrate = 0;    // exactly 1: feed words
  bool feedrateonsameline = false;
  int32_t invertxwithy = 0;     // exactly 1: X and Y words exchanged
  int32_t coordinatesystem = 1; // 0: right-handed, relative Y negated
  int32_t firstroutlocation = 3;  // 1: measured from the first rapid's target
  int32_t toolzorigin = 0;      // 0: Z origin at the clearance height; else at the surface
  double clearancetomaterial = 0.0;  // cm
  int32_t spindlerpm = 600;
  double rapidmoverate = -1, cuttingmoverate = -1, downcutrate = -1;  // cm/min, <= 0 left to the controller
  bool lasermode = false, torchmode = false;
  int32_t torchondwell = 0, torchoffdwell = 0;  // ms
  bool axis4enabled = false;
  int32_t axis4mode = 0;
  double axis4initialangle = 0, axis4initialinput = 0, axis4finalinput = 10, axis4initialoutput = 0,
         axis4finaloutput = 360;
  bool metric = true;
  double machtocm = 1.0 / 5669.29133858;
  // Internal MachineUnit point to user coordinates from the work origin.
  std::function<int32_t(int32_t)> userx = [](int32_t x) { return x; };
  std::function<int32_t(int32_t)> usery = [](int32_t y) { return y; };
};

// Translates the script lines into the whole G-code text: header, one
// translation per line, end of the program.
void translateMillScript(const std::vector<std::string>& lines, const MillDialect& d, std::string& out);

// A feed in the tail form: truncated toward zero to six decimals, no
// trailing zeros, no point when whole ("1000", "39.370078").
std::string feedTail(double rate);
// A dwell of `ms` milliseconds as seconds with three decimals ("0.500").
std::string dwellSeconds(int32_t ms);
