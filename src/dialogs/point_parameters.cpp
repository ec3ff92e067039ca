#include "dialogs/point_parameters.h"

#include "app/calltrace.h"

TForm_PointParameters* Form_PointParameters = nullptr;

TForm_PointParameters::TForm_PointParameters() : TForm("Form_PointParameters", false) {
  TRACE("TForm_PointParameters::TForm_PointParameters");
}
