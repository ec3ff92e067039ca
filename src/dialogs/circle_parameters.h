#pragma once
#include "geometry/arc_result.h"
#include "platform/controls.h"

// A dialog window of the program; its controls are made by its constructor.
class TForm_CircleParameters : public TForm {
 public:
  TForm_CircleParameters();

  // Records of the geometry kernel's arc measurements; the dialog itself
  // never reads them: the last arc measured, the arc of the nearest object
  // found, and the scratch of the second-nearest pass.
  ArcResult arcprobe, arcbest, arcsecond;
};
extern TForm_CircleParameters* Form_CircleParameters;
