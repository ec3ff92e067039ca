#pragma once
// Members of the main form that this subsystem owns. The form inherits this
// struct; other subsystems read the members directly.
#include <cstdint>
#include <string>

struct CommandState {
  // The finish-depth notice has been shown in this run (never cleared).
  uint8_t finishnoticeshown = 0;
};
