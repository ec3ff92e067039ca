#pragma once
#include "platform/controls.h"

// A dialog window of the program; its controls are made by its constructor.
class TForm_InputParameter : public TForm {
 public:
  TForm_InputParameter();
};
extern TForm_InputParameter* Form_InputParameter;
