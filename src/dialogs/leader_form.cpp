#include "dialogs/leader_form.h"

#include "app/calltrace.h"

TForm_Leader* Form_Leader = nullptr;

TForm_Leader::TForm_Leader() : TForm("Form_Leader", false) {
  TRACE("TForm_Leader::TForm_Leader");
}
