#pragma once
// When the ends of two objects make one joint.
//
// Two rules. The offset engine, the contour pocket and the lathe's profile
// close a contour over a gap of up to the closing tolerance, a fraction of
// the tool. The chains that pick their next object out of the whole drawing
// (the window offset, the fillet) take an end that meets exactly wherever
// it is, and a near end only where none meets exactly, and then only within
// the drawing tolerance: a file written to a few decimals leaves a line's
// end and an arc's end worked out from its centre and angles some units
// apart, and outlines are often left open by a hair, while a contour drawn
// a tenth of a millimetre beside another is a contour of its own.
#include <cstdint>

#include "app/cadobject.h"

namespace offsetting {

// Which ends touch: first-first, first-second, second-first, second-second
// (the first named end is the first object's). `near` when the ends only
// lie close, none being equal.
struct Touch {
  bool ff = false, fs = false, sf = false, ss = false;
  bool near = false;
  bool any() const { return ff || fs || sf || ss; }
};

// Ends nearer than this in x and in y count as touching when none touch
// exactly (MachineUnit): a quarter of the tool's diameter, at most a
// millimetre, at most the step of a parabola's run of lines.
int32_t closingTolerance();
// The drawing tolerance: the farthest apart two ends may lie and still be
// one joint where none meets exactly, 0.05 mm in MachineUnit (1/14400
// inch). Nothing in the settings changes it.
constexpr double JOINTGAP = 0.05 / 25.4 * 14400.0;

// Exact touches; failing those, the nearest pair whose ends differ by less
// than `tolerance` in x and in y. Only the ends of the first object that
// `firstend` and `secondend` allow are compared.
Touch touchingEnds(const int32_t ax[2], const int32_t ay[2], const int32_t bx[2], const int32_t by[2],
                   int32_t tolerance, bool firstend = true, bool secondend = true);
// Within the closing tolerance: the offset engine's joins.
Touch touching(const CadObject& first, const CadObject& second);
// Exact touches; failing those, the nearest pair of ends within the
// drawing tolerance.
Touch jointEnds(const int32_t ax[2], const int32_t ay[2], const int32_t bx[2], const int32_t by[2],
                bool firstend = true, bool secondend = true);
// Whether two ends lie within the drawing tolerance of each other.
inline bool withinJointGap(double dx, double dy) { return dx * dx + dy * dy <= JOINTGAP * JOINTGAP; }

}  // namespace offsetting
