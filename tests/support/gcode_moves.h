#pragma once
// The moves of a G-code program as a controller reads them: where each
// starts and ends and, for an arc, its centre, in absolute millimetres.
#include <string>
#include <vector>

namespace gcodemoves {

// One block that moves in the plane: the motion word in force (0 to 3),
// its start, end and centre (mm; the centre is read whatever the motion).
struct Move {
  int motion;
  double from[2], to[2], centre[2];
  bool still;  // the end is the start, to the decimals written
  std::string line;
};

// Every block that carries a word of the plane, dwells left out. `words`
// names the plane's two words and their centre words, as "XYIJ" (milling)
// or "XZIK" / "ZXKI" (lathe). The program's own modes are followed: G20 and
// G21, G90 and G91, the motion word staying in force.
std::vector<Move> movesOf(const std::string& gcode, const char* words);

}  // namespace gcodemoves
