#pragma once
// Zig-zag pocket passes over a rectangular zone.
#include <cstdint>

// The passes of variant 1 to 8 over the zone (xmin, ymin)-(xmax, ymax),
// one tool radius R apart and inset by R, appended as routed Line objects
// in machining order. Returns the number of records appended; a zone too
// narrow for one pass appends nothing, and a zone whose passes would not
// fit in the store is refused whole with the capacity message (-1).
int32_t zigzagPocket(int variant, int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax, int32_t R);
