#pragma once
#include "platform/controls.h"

// A dialog window of the program; its controls are made by its constructor.
class TForm_ColourSelect : public TForm {
 public:
  TForm_ColourSelect();
};
extern TForm_ColourSelect* Form_ColourSelect;
