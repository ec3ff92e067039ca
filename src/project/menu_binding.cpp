#include "app/form.h"
#include "platform/guarded.h"

// The File menu's project commands.
void TForm_Quorvik::bindProjectMenu() {
  menuitem("Open1")->OnClick = [this] { Open1Click(); };
  menuitem("New1")->OnClick = [this] { FileNewClickEvent(); };
  menuitem("Save2")->OnClick = [this] { FileSaveClickEvent(); };
  menuitem("Save1")->OnClick = [this] { FileSaveAsClickEvent(); };
  menuitem("Merge1")->OnClick = [this] { Merge1Click(); };
  menuitem("Exit1")->OnClick = [this] { Exit1Click(); };
  // The dialogs run inside the toolkit's event loop: no exception may leave them.
  OpenDialog1->OnSelectionChange = guarded([this](TComponent* s) { OpenDialog1OnSelectionChange(s); });
  OpenDialog2->OnSelectionChange = guarded([this](TComponent* s) { OpenDialog2OnSelectionChange(s); });
}
