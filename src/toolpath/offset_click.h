#pragma once
// The offset of a clicked parabola: the curve is replaced by a run of
// lines, the run is offset line by line into the open contour, and the
// lines go again.
#include <cstdint>

#include "app/form.h"

// Offsets parabola or rotated parabola p toward the side of the reference
// point (refx, refy) (MachineUnit, the unsnapped click). The run starts at
// the curve's end nearer to the click. With Duplicate off the parabola is
// removed too, when a line was offset. Returns Made when a line was offset,
// Nothing when the curve spans no step, Full when the store ran out (the
// capacity message was shown; the temporary lines are gone again). Clears
// `selectedobj` first; no undo push, no repaint.
OffsetOutcome offsetParabolaByClick(int32_t p, double refx, double refy);
