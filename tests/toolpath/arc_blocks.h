#pragma once
// The arc blocks of a G-code program as a controller reads them: where
// each starts and ends and its centre, in absolute millimetres.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace arcblocks {

struct Block {
  std::string line;
  double start[2], end[2], centre[2];  // mm
  bool still;  // the end is the start, to the decimals written
};

// Every G02/G03 of the program. `words` names the end's two words and the
// centre's, as "XYIJ" (milling) or "XZIK" (lathe). The program's own modes
// are followed: G20 and G21, G90 and G91, the motion word staying in force.
inline std::vector<Block> arcsOf(const std::string& gcode, const char* words) {
  std::vector<Block> arcs;
  double at[2] = {0, 0}, scale = 1;
  bool incremental = false;
  int motion = 0;
  std::istringstream in(gcode);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream tokens(line);
    std::string w;
    bool has[2] = {false, false}, dwell = false;
    double end[2] = {0, 0}, centre[2] = {0, 0};
    while (tokens >> w) {
      const double v = std::atof(w.c_str() + 1);
      if (w[0] == 'G') {
        const long g = std::lround(v);
        if (g <= 3) motion = static_cast<int>(g);
        else if (g == 4) dwell = true;
        else if (g == 20) scale = 25.4;
        else if (g == 21) scale = 1;
        else if (g == 90) incremental = false;
        else if (g == 91) incremental = true;
      }
      for (int k = 0; k < 2; ++k) {
        if (w[0] == words[k]) has[k] = true, end[k] = v;
        if (w[0] == words[2 + k]) centre[k] = v;
      }
    }
    if (dwell || !(has[0] || has[1])) continue;
    Block b{line, {at[0], at[1]}, {}, {at[0] + centre[0] * scale, at[1] + centre[1] * scale}, true};
    for (int k = 0; k < 2; ++k) {
      if (!has[k]) continue;
      const double to = incremental ? at[k] + end[k] * scale : end[k] * scale;
      b.still = b.still && (incremental ? end[k] == 0 : std::fabs(to - at[k]) < 0.5e-6 * scale);
      at[k] = to;
    }
    b.end[0] = at[0], b.end[1] = at[1];
    if (motion >= 2) arcs.push_back(b);
  }
  return arcs;
}

// The radius (mm) of every arc block whose end is where it starts: a
// controller cuts it as the whole circle.
inline std::vector<double> endingAtTheirStart(const std::string& gcode, const char* words) {
  std::vector<double> radii;
  for (const Block& b : arcsOf(gcode, words))
    if (b.still) radii.push_back(std::hypot(b.start[0] - b.centre[0], b.start[1] - b.centre[1]));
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
  for (const Block& b : arcsOf(gcode, words)) {
    ++worst.arcs;
    const double off = std::fabs(std::hypot(b.end[0] - b.centre[0], b.end[1] - b.centre[1]) -
                                 std::hypot(b.start[0] - b.centre[0], b.start[1] - b.centre[1]));
    if (off > worst.mm) worst.mm = off, worst.line = b.line;
  }
  return worst;
}

}  // namespace arcblocks
