#include "dialogs/hatch_form.h"

#include "app/calltrace.h"

TForm_Hatch* Form_Hatch = nullptr;

TForm_Hatch::TForm_Hatch() : TForm("Form_Hatch", false) {
  TRACE("TForm_Hatch::TForm_Hatch");
}
