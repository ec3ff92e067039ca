#pragma once
#include "platform/controls.h"

// A dialog window of the program; its controls are made by its constructor.
class TForm_ManualPageSetup : public TForm {
 public:
  TForm_ManualPageSetup();
};
extern TForm_ManualPageSetup* Form_ManualPageSetup;
