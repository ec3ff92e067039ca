#pragma once
#include "platform/controls.h"

// A dialog window of the program; its controls are made by its constructor.
class TForm_Pocket : public TForm {
 public:
  TForm_Pocket();
};
extern TForm_Pocket* Form_Pocket;
