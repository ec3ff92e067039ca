#pragma once
#include "platform/controls.h"

// A dialog window of the program; its controls are made by its constructor.
class TForm_ConfigPanel : public TForm {
 public:
  TForm_ConfigPanel();
};
extern TForm_ConfigPanel* Form_ConfigPanel;
