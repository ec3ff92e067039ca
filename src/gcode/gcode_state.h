#pragma once
// Members of the main form that this subsystem owns. The form inherits this
// struct; other subsystems read the members directly.
#include <cstdint>
#include <string>

#include "gcode/lathe_translator.h"
#include "gcode/milltranslator.h"
#include "platform/controls.h"

struct GcodeState {
  // The through-cut warning of the milling export has been shown this run.
  uint8_t depthwarningshown = 0;
  // The export's save dialogs: the rout script, then the G-code.
  TSaveDialog* SaveDialog2 = nullptr;
  TSaveDialog* SaveDialog3 = nullptr;
};
