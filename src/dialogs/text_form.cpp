#include "dialogs/text_form.h"

#include "app/calltrace.h"

TForm_Text* Form_Text = nullptr;

TForm_Text::TForm_Text() : TForm("Form_Text", false) {
  TRACE("TForm_Text::TForm_Text");
}
