#pragma once
#include <cstdint>

#include "platform/controls.h"

// A dialog window of the program; its controls are made by its constructor.
class TForm_Leader : public TForm {
 public:
  TForm_Leader();
  uint8_t leaderfirstpt = 0;  // the first click of a leader is done
};
extern TForm_Leader* Form_Leader;
