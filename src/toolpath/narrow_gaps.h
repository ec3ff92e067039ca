#pragma once
// Outlines left open by a little more than the drawing tolerance.
//
// A corner left open by a tenth of a millimetre looks closed on the screen,
// and the user means it closed: cut as an open chain, its inside would be
// no inside, and the holes in it would be taken for parts. Where the gap is
// narrower than the tool's radius the outline is taken as closed across
// it; a wider gap is an opening the user can see, and stays open.
#include <cstdint>
#include <vector>

namespace narrowgaps {

struct End {
  double x = 0, y = 0;
};

// Two loose ends (2k and 2k + 1 name the first and second end of piece k)
// and how far apart they lie.
struct Gap {
  int32_t a = -1, b = -1;
  double width = 0;
};

// The gaps to close, given the ends of every piece of a drawing (`ends`,
// two per piece) and whether each piece is curved (an arc may nearly close
// on itself; a line never closes anything alone). An end is loose where no
// other end lies within the drawing tolerance of it. Loose ends less than
// `reach` apart are paired, the nearest pairs first, each end once; a pair
// is kept only where it closes a loop with the pieces and the other pairs
// kept, so that two chains joined end to end into a longer open one stay
// apart. Nothing is worked out beyond the loose-end test where every end
// meets another.
std::vector<Gap> closingGaps(const std::vector<End>& ends, const std::vector<uint8_t>& curved, double reach);

}  // namespace narrowgaps
