#include "display/manual_page_setup.h"

#include "app/calltrace.h"

TForm_ManualPageSetup* Form_ManualPageSetup = nullptr;

TForm_ManualPageSetup::TForm_ManualPageSetup() : TForm("Form_ManualPageSetup", false) {
  TRACE("TForm_ManualPageSetup::TForm_ManualPageSetup");
}
