#pragma once
#include "platform/controls.h"

// A dialog window of the program; its controls are made by its constructor.
class TForm_CircleParameters : public TForm {
 public:
  TForm_CircleParameters();
};
extern TForm_CircleParameters* Form_CircleParameters;
