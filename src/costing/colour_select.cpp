#include "costing/colour_select.h"

#include "app/calltrace.h"

TForm_ColourSelect* Form_ColourSelect = nullptr;

TForm_ColourSelect::TForm_ColourSelect() : TForm("Form_ColourSelect", false) {
  TRACE("TForm_ColourSelect::TForm_ColourSelect");
}
