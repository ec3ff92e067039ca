#pragma once
// Steps the two imports share: the running command is cancelled and the
// workspace offered for saving before it is replaced, and the imported
// drawing becomes the saved state and every undo slot.
#include <cstdio>
#include <string>

#include "engine/edit_helpers.h"

class TForm_Quorvik;
class TFileDialog;

// Cancels the running command, repaints, and offers to save a modified
// workspace. False when the import must not go on.
bool importMayReplaceWorkspace(TForm_Quorvik* f);
// Asks for the file to import; false when the user cancelled.
bool importChooseFile(TFileDialog* dialog, const char* title, const char* filter, std::string& path);
// Asks for the file to import and opens it for reading; once it is open the
// workspace is emptied and the caption names the file (kept in `path`). nullptr when the user
// cancelled or the file cannot be opened (after the message). The emptied
// workspace is not repainted: the caller reads the file and repaints (also
// when the reader throws).
std::FILE* importOpenFile(TForm_Quorvik* f, TFileDialog* dialog, const char* title, const char* filter,
                          std::string& path);
// The reader's outcome for the opened `file`, which is closed either way; a
// reader that throws leaves the emptied workspace repainted.
template <class Read>
auto importReadFile(TForm_Quorvik* f, std::FILE* file, Read read) {
  try {
    auto out = read(file);
    std::fclose(file);
    return out;
  } catch (...) {
    std::fclose(file);
    engine::repaintFull(*f);  // the emptied workspace
    throw;
  }
}
// The imported drawing counts as saved, and Undo cannot go back past it.
void importTakeSavedState();
// A message box with a fixed or table text; refocus is set after it.
int importMessage(const std::string& text, const std::string& caption, int buttons);
