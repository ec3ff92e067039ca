#pragma once
#include "platform/controls.h"

// A dialog window of the program; its controls are made by its constructor.
class TForm_LineParameters : public TForm {
 public:
  TForm_LineParameters();
};
extern TForm_LineParameters* Form_LineParameters;
