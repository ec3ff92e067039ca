#include "dialogs/elecsymb_form.h"

#include "app/calltrace.h"

TForm_ElecSymb* Form_ElecSymb = nullptr;

TForm_ElecSymb::TForm_ElecSymb() : TForm("Form_ElecSymb", false) {
  TRACE("TForm_ElecSymb::TForm_ElecSymb");
}
