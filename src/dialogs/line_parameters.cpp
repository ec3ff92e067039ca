#include "dialogs/line_parameters.h"

#include "app/calltrace.h"

TForm_LineParameters* Form_LineParameters = nullptr;

TForm_LineParameters::TForm_LineParameters() : TForm("Form_LineParameters", false) {
  TRACE("TForm_LineParameters::TForm_LineParameters");
}
