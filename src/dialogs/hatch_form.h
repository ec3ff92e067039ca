#pragma once
#include "platform/controls.h"

// A dialog window of the program; its controls are made by its constructor.
class TForm_Hatch : public TForm {
 public:
  TForm_Hatch();
};
extern TForm_Hatch* Form_Hatch;
