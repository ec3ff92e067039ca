#include "dialogs/circle_parameters.h"

#include "app/calltrace.h"

TForm_CircleParameters* Form_CircleParameters = nullptr;

TForm_CircleParameters::TForm_CircleParameters() : TForm("Form_CircleParameters", false) {
  TRACE("TForm_CircleParameters::TForm_CircleParameters");
}
