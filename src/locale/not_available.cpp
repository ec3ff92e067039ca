// The answer of a menu command this build does not carry yet: rather than
// doing nothing, it says so.
#include <string>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/startmessages.h"
#include "platform/ui.h"

void TForm_Quorvik::commandNotAvailable(const std::string& caption) {
  TRACE("TForm_Quorvik::commandNotAvailable");
  std::string name;
  for (char ch : caption)
    if (ch != '&') name += ch;
  static const char* const notice[3] = {"not available in this version.", "non disponible dans cette version.",
                                        "no disponible en esta versión."};
  const int lang = languageselection >= 0 && languageselection <= 2 ? languageselection : 0;
  ui().MessageBox(name + " : " + notice[lang], MessageTable[MsgWarningCaption], MB_OK);
  refocus = 1;
}
