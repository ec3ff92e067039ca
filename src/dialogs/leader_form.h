#pragma once
#include "platform/controls.h"

// A dialog window of the program; its controls are made by its constructor.
class TForm_Leader : public TForm {
 public:
  TForm_Leader();
};
extern TForm_Leader* Form_Leader;
