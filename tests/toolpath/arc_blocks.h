#pragma once
// The arc blocks of a G-code program as a controller reads them: where
// each starts and ends and its centre, in absolute millimetres.
#include <cmath>
#include <string>
#include <vector>

#include "support/gcode_moves.h"

namespace arcblocks {

// Every G02/G03 of the program. `words` names the end's two words and the
// centre's, as "XYIJ" (milling) or "XZIK" (lathe).
inline std::vector<gcodemoves::Move> arcsOf(const std::string& gcode, const char* words) {
  std::vector<gcodemoves::Move> arcs;
  for (const gcodemoves::Move& m : gcodemoves::movesOf(gcode, words))
    if (m.motion >= 2) arcs.push_back(m);
  return arcs;
}

// The radius (mm) of every arc block whose end is where it starts: a
// controller cuts it as the whole circle.
inline std::vector<double> endingAtTheirStart(const std::string& gcode, const char* words) {
  std::vector<double> radii;
  for (const gcodemoves::Move& b : arcsOf(gcode, words))
    if (b.still) radii.push_back(std::hypot(b.from[0] - b.centre[0], b.from[1] - b.centre[1]));
  return radii;
}

// The arc block whose end lies farthest off the circle about its centre
// through its start, and by how much (mm). A controller refuses an arc
// whose ends are not on one circle, or cuts a spiral.
struct OffCircle {
  double mm = 0;
  std::string line;
  int arcs = 0;
};
inline OffCircle worstOffCircle(const std::string& gcode, const char* words) {
  OffCircle worst;
  for (const gcodemoves::Move& b : arcsOf(gcode, words)) {
    ++worst.arcs;
    const double off = std::fabs(std::hypot(b.to[0] - b.centre[0], b.to[1] - b.centre[1]) -
                                 std::hypot(b.from[0] - b.centre[0], b.from[1] - b.centre[1]));
    if (off > worst.mm) worst.mm = off, worst.line = b.line;
  }
  return worst;
}

}  // namespace arcblocks
