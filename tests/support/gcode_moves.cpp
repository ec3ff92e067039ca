/*
 * Reads all of a line's words before building its move, so a mode word counts wherever it stands
 * in the line; position, units, distance mode and motion carry over from line to line.
 */
#include "support/gcode_moves.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace gcodemoves {

std::vector<Move> movesOf(const std::string& gcode, const char* words) {
  std::vector<Move> moves;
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
    // The centre words are offsets from the start, under G90 too, so this must come before `at`
    // moves on.
    Move m{motion, {at[0], at[1]}, {}, {at[0] + centre[0] * scale, at[1] + centre[1] * scale}, true, line};
    for (int k = 0; k < 2; ++k) {
      if (!has[k]) continue;
      // From 10 mm, X1 under G20 ends at 35.4 with G91 and at 25.4 with G90.
      const double to = incremental ? at[k] + end[k] * scale : end[k] * scale;
      // The tolerance is half a step of the sixth decimal in the program's own unit.
      m.still = m.still && (incremental ? end[k] == 0 : std::fabs(to - at[k]) < 0.5e-6 * scale);
      at[k] = to;
    }
    m.to[0] = at[0], m.to[1] = at[1];
    moves.push_back(m);
  }
  return moves;
}

}  // namespace gcodemoves
