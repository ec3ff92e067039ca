// Connects the File menu's interchange commands and makes their dialogs.
#include "app/calltrace.h"
#include "app/form.h"
#include "platform/guarded.h"

void TForm_Quorvik::bindInterchangeMenu() {
  TRACE("TForm_Quorvik::bindInterchangeMenu");
  // Run this once per form: a second call would make new dialogs and overwrite all four pointers.
  OpenDialog3 = new TOpenDialog("OpenDialog3");
  Register(OpenDialog3);
  OpenDialog4 = new TOpenDialog("OpenDialog4");
  Register(OpenDialog4);
  SaveDialog4 = new TSaveDialog("SaveDialog4");
  Register(SaveDialog4);
  SaveDialog5 = new TSaveDialog("SaveDialog5");
  Register(SaveDialog5);
  // The handlers capture a raw this, so the form must still exist when one runs. The menu items
  // must already exist here, as each result is dereferenced at once.
  menuitem("Import1")->OnClick = guarded([this] { ImportDXFClickEvent(); });
  menuitem("ImportGCode1")->OnClick = guarded([this] { ImportGCode1Click(); });
  menuitem("ExportDXF1")->OnClick = guarded([this] { FileExportDXFClickEvent(); });
}
