#pragma once
// Members of the main form that this subsystem owns. The form inherits this
// struct; other subsystems read the members directly.
#include <cstdint>
#include <string>

class TOpenDialog;
class TSaveDialog;

struct InterchangeState {
  // The value prompt is asked for the shift of a G-code import just read.
  uint8_t inputobjectshift = 0;
  TOpenDialog* OpenDialog3 = nullptr;  // File > Import .DXF
  TOpenDialog* OpenDialog4 = nullptr;  // File > Import G-Code
  TSaveDialog* SaveDialog4 = nullptr;  // File > Export .DXF
  TSaveDialog* SaveDialog5 = nullptr;  // the G-code import report
};
