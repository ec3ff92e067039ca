#pragma once
#include <cstdint>

#include "platform/controls.h"

// A dialog window of the program; its controls are made by its constructor.
class TForm_Pocket : public TForm {
 public:
  TForm_Pocket();
  // Contour of revolution, cm: in-material depth of a roughing and of a
  // finishing pass, out-of-material clearance, finishing passes. The
  // start-up copies the depth settings into them.
  double depthroughcontrev = 0.0;
  double depthfinishcontrev = 0.0;
  double outmatclearcontrev = 0.0;
  double numfinishpass = 0.0;
  // Which operation the wizard clicks of the main form serve (5 ellipse,
  // 6 square or rectangle, 7 and 8 leader, 2 zig-zag window, ...).
  int32_t PocketOp = 0;
};
extern TForm_Pocket* Form_Pocket;
