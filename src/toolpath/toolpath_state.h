#pragma once
// Members of the main form that this subsystem owns. The form inherits this
// struct; other subsystems read the members directly.
#include <cstdint>
#include <string>

#include "app/cadobject.h"

struct ToolpathState {
  // Progress of the automatic contour offset: a chain is open, and the
  // one-time warnings about points, parabolas and rotated parabolas given.
  uint8_t offsetchainopen = 0, offsetpointwarned = 0, offsetsplinewarned = 0, offsetrotsplinewarned = 0;
  // The two segments the offset remembers between clicks.
  CadObject offsetseg1 = emptyobject, offsetseg2 = emptyobject;
  // The running-time notices of the rout window and of automatic routing
  // have been shown in this program run.
  uint8_t routwindowwarned = 0, routautowarned = 0;
};
