#include "config/config_panel.h"

#include "app/calltrace.h"

TForm_ConfigPanel* Form_ConfigPanel = nullptr;

TForm_ConfigPanel::TForm_ConfigPanel() : TForm("Form_ConfigPanel", false) {
  TRACE("TForm_ConfigPanel::TForm_ConfigPanel");
}
