#pragma once
#include "platform/controls.h"

// A dialog window of the program; its controls are made by its constructor.
class TForm_Text : public TForm {
 public:
  TForm_Text();
};
extern TForm_Text* Form_Text;
