#pragma once
#include "platform/controls.h"

// A dialog window of the program; its controls are made by its constructor.
class TForm_DesignSelect : public TForm {
 public:
  TForm_DesignSelect();
};
extern TForm_DesignSelect* Form_DesignSelect;
