#include "toolpath/pocket_form.h"

#include "app/calltrace.h"

TForm_Pocket* Form_Pocket = nullptr;

TForm_Pocket::TForm_Pocket() : TForm("Form_Pocket", false) {
  TRACE("TForm_Pocket::TForm_Pocket");
}
