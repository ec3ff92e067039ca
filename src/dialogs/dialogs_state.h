#pragma once
// Members of the main form that this subsystem owns. The form inherits this
// struct; other subsystems read the members directly.
#include <cstdint>
#include <string>

struct DialogState {
  uint8_t ellipsenoticeshown = 0;  // the ellipse step-size notice was shown this run
  // The shape and leader wizards: the first point of the figure is stored.
  uint8_t wizardstepset = 0;
};
