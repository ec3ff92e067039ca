#pragma once
#include "platform/controls.h"

// A dialog window of the program; its controls are made by its constructor.
class TForm_PointParameters : public TForm {
 public:
  TForm_PointParameters();
};
extern TForm_PointParameters* Form_PointParameters;
