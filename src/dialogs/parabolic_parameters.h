#pragma once
#include "platform/controls.h"

// A dialog window of the program; its controls are made by its constructor.
class TForm_ParabolicParameters : public TForm {
 public:
  TForm_ParabolicParameters();
};
extern TForm_ParabolicParameters* Form_ParabolicParameters;
