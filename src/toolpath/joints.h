#pragma once
// When the ends of two objects make one joint: ends that are equal, or,
// where none are, the nearest pair within the closing tolerance. Ends
// rounded each on its own (a line's end typed or read from a file against
// an arc's end worked out from its centre and angles) can lie a unit or two
// apart; every chain that follows ends (the contour offsets, the window
// offset, the contour pocket, the fillet, the lathe's profile) joins them
// by this one rule.
#include <cstdint>

#include "app/cadobject.h"

namespace offsetting {

// Which ends touch: first-first, first-second, second-first, second-second
// (the first named end is the first object's).
struct Touch {
  bool ff = false, fs = false, sf = false, ss = false;
  bool any() const { return ff || fs || sf || ss; }
};

// Ends nearer than this in x and in y count as touching when none touch
// exactly (MachineUnit): a quarter of the tool's diameter, at most a
// millimetre, at most the step of a parabola's run of lines.
int32_t closingTolerance();
// Exact touches; failing those, the nearest pair within the tolerance. Only
// the ends of the first object that `firstend` and `secondend` allow are
// compared.
Touch touchingEnds(const int32_t ax[2], const int32_t ay[2], const int32_t bx[2], const int32_t by[2],
                   bool firstend = true, bool secondend = true);
Touch touching(const CadObject& first, const CadObject& second);

}  // namespace offsetting
