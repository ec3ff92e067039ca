#pragma once
// Steps the two imports share: the running command is cancelled and the
// workspace offered for saving before it is replaced; the file is read into
// an emptied drawing, and only a file that made something replaces the
// workspace (one that made nothing leaves the drawing as it was); the
// imported drawing becomes the saved state and every undo slot, and is
// brought into view.
#include <cstdio>
#include <string>

#include "app/form.h"
#include "app/objectstore.h"
#include "engine/edit_helpers.h"

class TFileDialog;

// Cancels the running command, repaints, and offers to save a modified
// workspace. False when the import must not go on.
bool importMayReplaceWorkspace(TForm_Quorvik* f);
// Asks for the file to import; false when the user cancelled.
bool importChooseFile(TFileDialog* dialog, const char* title, const char* filter, std::string& path);
// Asks for the file to import and opens it for reading. nullptr when the
// user cancelled, or when the file cannot be opened (after the message that
// says why). Nothing of the workspace has changed yet.
std::FILE* importOpenFile(TForm_Quorvik* f, TFileDialog* dialog, const char* title, const char* filter,
                          std::string& path);
// The workspace becomes the drawing just read into the store (the objects,
// rout elements and links it holds): everything else is reset as for a new
// drawing, the caption names the file at `path`, and the drawing is the
// saved state and every undo slot.
void importReplaceWorkspace(TForm_Quorvik* f, const std::string& path);
// Reads the opened `file` (closed either way) with `read` into an emptied
// drawing and gives the reader's outcome in `out`. True when it made objects:
// they then replace the workspace (importReplaceWorkspace). False when it
// made none: the drawing before, with its title and saved state, is back as
// it was. A reader that throws leaves the drawing before too.
template <class Read, class Outcome>
bool importReadFile(TForm_Quorvik* f, std::FILE* file, const std::string& path, Read read, Outcome& out) {
  const KeptDrawing before = keepDrawing();
  emptyDrawing();
  try {
    out = read(file);
    std::fclose(file);
  } catch (...) {
    std::fclose(file);
    putDrawingBack(before);
    engine::repaintFull(*f);
    throw;
  }
  if (f->objnum <= 0) {
    putDrawingBack(before);
    return false;
  }
  importReplaceWorkspace(f, path);
  return true;
}
// The imported drawing counts as saved, and Undo cannot go back past it.
void importTakeSavedState();
// What the import's one box adds about the store's capacity, which the
// drawing just imported may be near: the highest capacity warning it has
// passed, unless the summary already says that the drawing is full. The
// timer gives those warnings no more, one box each, after the import's.
std::string importCapacityNote(TForm_Quorvik* f, bool full);
// A message box with a fixed or table text; refocus is set after it.
int importMessage(const std::string& text, const std::string& caption, int buttons);
