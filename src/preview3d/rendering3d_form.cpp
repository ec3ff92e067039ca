#include "preview3d/rendering3d_form.h"

#include "app/calltrace.h"

TForm_3DRendering* Form_3DRendering = nullptr;

TForm_3DRendering::TForm_3DRendering() : TForm("Form_3DRendering", false) {
  TRACE("TForm_3DRendering::TForm_3DRendering");
}
