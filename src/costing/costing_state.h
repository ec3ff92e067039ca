#pragma once
// Members of the main form that this subsystem owns. The form inherits this
// struct; other subsystems read the members directly.
#include <cstdint>
#include <string>

struct CostingState {
  double machiningtime = 0.0;  // seconds, from the last cost estimate
};
