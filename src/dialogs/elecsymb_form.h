#pragma once
#include "platform/controls.h"

// A dialog window of the program; its controls are made by its constructor.
class TForm_ElecSymb : public TForm {
 public:
  TForm_ElecSymb();
};
extern TForm_ElecSymb* Form_ElecSymb;
