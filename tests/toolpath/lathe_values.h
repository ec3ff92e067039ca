#pragma once
// The Contour of Revolution sheet's values, as the lathe tests set them.
#include "toolpath/pocket_form.h"

struct LatheValues {
  double rough, finish, passes, clearance;  // cm, as the wizard holds them
};

// The wizard on its Contour of Revolution sheet with these values.
inline void useLatheValues(const LatheValues& v) {
  if (!Form_Pocket) Form_Pocket = new TForm_Pocket();
  Form_Pocket->PocketOp = 3;
  Form_Pocket->depthroughcontrev = v.rough;
  Form_Pocket->depthfinishcontrev = v.finish;
  Form_Pocket->numfinishpass = v.passes;
  Form_Pocket->outmatclearcontrev = v.clearance;
}
