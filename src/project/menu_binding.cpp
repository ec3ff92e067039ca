#include "app/form.h"

// The File menu's project commands.
void TForm_Quorvik::bindProjectMenu() {
  menuitem("Open1")->OnClick = [this] { Open1Click(); };
  menuitem("New1")->OnClick = [this] { FileNewClickEvent(); };
  menuitem("Save2")->OnClick = [this] { FileSaveClickEvent(); };
  menuitem("Save1")->OnClick = [this] { FileSaveAsClickEvent(); };
  menuitem("Merge1")->OnClick = [this] { Merge1Click(); };
  menuitem("Exit1")->OnClick = [this] { Exit1Click(); };
}
