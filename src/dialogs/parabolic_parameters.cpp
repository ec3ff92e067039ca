#include "dialogs/parabolic_parameters.h"

#include "app/calltrace.h"

TForm_ParabolicParameters* Form_ParabolicParameters = nullptr;

TForm_ParabolicParameters::TForm_ParabolicParameters() : TForm("Form_ParabolicParameters", false) {
  TRACE("TForm_ParabolicParameters::TForm_ParabolicParameters");
}
