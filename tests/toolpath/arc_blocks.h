#pragma once
// The arc blocks of a G-code program that a controller cuts as the whole
// circle: their end is their start, to the decimals the program writes.
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace arcblocks {

// The radius (mm) of every G02/G03 of the program whose end is where it
// starts. `words` names the end's two words and the centre's, as "XYIJ"
// (milling) or "XZIK" (lathe). The program's own modes are followed: G20
// and G21, G90 and G91, the motion word staying in force.
inline std::vector<double> endingAtTheirStart(const std::string& gcode, const char* words) {
  std::vector<double> radii;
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
    bool still = true;
    for (int k = 0; k < 2; ++k) {
      if (!has[k]) continue;
      const double to = incremental ? at[k] + end[k] * scale : end[k] * scale;
      still = still && (incremental ? end[k] == 0 : std::fabs(to - at[k]) < 0.5e-6 * scale);
      at[k] = to;
    }
    if (motion >= 2 && still) radii.push_back(std::hypot(centre[0], centre[1]) * scale);
  }
  return radii;
}

}  // namespace arcblocks
