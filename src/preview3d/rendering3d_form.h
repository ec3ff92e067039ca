#pragma once
#include "platform/controls.h"

// A dialog window of the program; its controls are made by its constructor.
class TForm_3DRendering : public TForm {
 public:
  TForm_3DRendering();
};
extern TForm_3DRendering* Form_3DRendering;
