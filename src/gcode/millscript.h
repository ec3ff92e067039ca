#pragma once
// The milling rout script generator: the rout list in machining order,
// grouped into chains the tool follows without lifting, each chain cut in
// depth passes (a roughing phase, then a finishing phase when some element
// goes deeper than the finish start).
#include <cstdint>
#include <string>

#include "app/cadobject.h"

struct MillScriptSettings {
  double depthofsinglecut = 0.4;        // roughing depth per pass, cm
  double depthofsinglecutfinish = 0.4;  // finishing depth per pass, cm
  double depthofcutfinish = 0.4;        // depth at which finishing starts, cm
  double holdzmaxdistance = 0.15875;    // greatest gap crossed at depth, cm; < 0 never
  bool lasermode = false;
  bool peckdrilling = false;
};

// The most lines a script may have: a depth per pass of a few machine units
// on a deep design would otherwise fill the disk.
constexpr int64_t MAXSCRIPTLINES = 20000000;

// Writes the script of routs[0 .. count-1] with their continuity codes into
// `out`. False, with the reason in `error` and `out` incomplete, when the
// script cannot be made: a chain beyond the chain table's 100000 rows, a
// depth or displacement that has no 32-bit script value, or more than
// MAXSCRIPTLINES lines.
bool writeMillScript(const CadObject* routs, int32_t count, const int32_t* codes, const MillScriptSettings& s,
                     std::string& out, std::string& error);

// The roughing depth per pass linked to a material kind: 1 plastic, 2 and 5
// aluminium, 3 wood, 4 other; any other kind keeps `current`.
double materialSingleCut(int32_t matkind, double current, double plastic, double aluminium, double wood,
                         double other);

// A depth in cm as script units (MachineUnit below the surface).
double scriptDepthUnits(double cm);
