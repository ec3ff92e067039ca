#pragma once
#include <string>

#include "platform/controls.h"

// A dialog window of the program; its controls are made by its constructor.
class TForm_InputParameter : public TForm {
 public:
  TForm_InputParameter();
  // The numbers of the custom-size captions of the Machine menu, as shown.
  std::string customwidthtext, customheighttext, customdrilltext, customdepthtext;
};
extern TForm_InputParameter* Form_InputParameter;
