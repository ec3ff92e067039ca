#pragma once
// Members of the main form that this subsystem owns. The form inherits this
// struct; other subsystems read the members directly.
#include <cstdint>
#include <string>

#include "commands/mouse_state.h"

class TCheckBox;
class TImage;

struct CommandState : MouseState {
  // The finish-depth notice has been shown in this run (never cleared).
  uint8_t finishnoticeshown = 0;
  // Where the trace dump (key C) goes; chosen once with the save dialog.
  std::string tracefilename;
  // The last repeatable operation, recorded by the click engine and repeated
  // by F9: paste of one object or of a window, rotation, protrusion of one
  // object or of a window.
  uint8_t lastpasteseg = 0, lastpastewin = 0, lastrotate = 0, lastprotrudeseg = 0, lastprotrudewin = 0;
  double lastprotrudefactor = 0.0;  // percent, of the last protrusion step
  double protrudestep = 0.0;        // cm: 0.7 tool diameters at the time of the protrusion
  int32_t clickpointx = 0, clickpointy = 0;  // centre of the last rotation, machine units
  // The option panel's input boxes and pictures (made at construction).
  TCheckBox *Rotation = nullptr, *Translation = nullptr;
  TImage *Image1 = nullptr, *Image3 = nullptr, *Image4 = nullptr, *Image5 = nullptr;
};
