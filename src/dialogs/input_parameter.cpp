#include "dialogs/input_parameter.h"

#include "app/calltrace.h"

TForm_InputParameter* Form_InputParameter = nullptr;

TForm_InputParameter::TForm_InputParameter() : TForm("Form_InputParameter", false) {
  TRACE("TForm_InputParameter::TForm_InputParameter");
}
