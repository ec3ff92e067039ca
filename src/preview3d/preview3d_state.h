#pragma once
// Members of the main form that this subsystem owns. The form inherits this
// struct; other subsystems read the members directly.
#include <cstdint>
#include <string>

struct Preview3dState {
};
