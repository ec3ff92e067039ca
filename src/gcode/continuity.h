#pragma once
// Continuity codes: whether the tool may pass from one rout element into the
// next without stopping. Consecutive elements that touch, have the same depth
// and meet at nearly the same direction form a blended run.
//   0 not in a run (every Point), 1 first element of a run,
//   2 inside a run, 3 last element of a run.
#include <cstdint>

#include "app/cadobject.h"
#include "app/objectstore.h"

extern int32_t ContinuityCode[MAXOBJECTS];

// Fills codes[0 .. MAXOBJECTS-1]: the codes of routs[0 .. count-1], 0 beyond.
// `tolerance` is the greatest direction change in degrees; 0 or less (the
// setting -1) blends nothing.
void computeContinuityCodes(const CadObject* routs, int32_t count, double tolerance, int32_t* codes);

// The start and end of a rout element in the drawing: a RotatedSpline's own
// frame is mapped by its rotation and translation, rounded half away from
// zero; a Point's end is its position.
void routElementEnds(const CadObject& e, int64_t& sx, int64_t& sy, int64_t& ex, int64_t& ey);
