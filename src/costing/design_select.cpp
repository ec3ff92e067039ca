#include "costing/design_select.h"

#include "app/calltrace.h"

TForm_DesignSelect* Form_DesignSelect = nullptr;

TForm_DesignSelect::TForm_DesignSelect() : TForm("Form_DesignSelect", false) {
  TRACE("TForm_DesignSelect::TForm_DesignSelect");
}
