#pragma once
// Members of the main form that the canvas mouse owns.
#include <cstdint>

#include "app/cadobject.h"

struct MouseState {
  // Cleared at every mouse-down; the click engine sets it after it appends a
  // rout element.
  uint8_t newroutmark = 0;
  // 1 from construction until the first timer tick: until then a mouse move
  // without motion still runs the whole mouse-move routine.
  uint8_t justcreated = 1;
  // Machine point where the copy and merge previews last placed the
  // objects; the click engine sets it to the base point of the paste.
  int32_t previewlastx = 0, previewlasty = 0;
};

// The circle band as last drawn, in machine units (a full-circle arc).
extern CadObject bandcircle;
