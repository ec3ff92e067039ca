#include "app/form.h"
#include "preview3d/rendering3d_form.h"

// The preview's buffers are given back at exit; before the first use there
// are none.
void TForm_Quorvik::release3dPreview() {
  if (Form_3DRendering) Form_3DRendering->releasebuffers();
}
