#pragma once
// Members of the main form that this subsystem owns. The form inherits this
// struct; other subsystems read the members directly.
#include <cstdint>
#include <string>

struct DisplayState {
  // Depth levels of the routed objects, level 1 (the shallowest) at index 0
  // to level 5 (the deepest cut that stays inside the material) at index 4.
  // Recomputed at the start of every full object redraw and every printout.
  double depthlevel[5] = {0.4, 0.4, 0.4, 0.4, 0.4};
  uint8_t depthlevelset[5] = {0, 0, 0, 0, 0};
  // Set by the print command for the duration of a printout: the scale of a
  // fitted page (1.0 at real size) and the printer's thin pen width.
  double printscale = 1.0;
  int32_t printerpenwidth = 1;
};
