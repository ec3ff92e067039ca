#include "interchange/import_common.h"

#include "app/calltrace.h"
#include "app/globals.h"
#include "app/textfile.h"
#include "commands/zoom.h"
#include "display/drawobject.h"
#include "platform/ui.h"

bool importMayReplaceWorkspace(TForm_Quorvik* f) {
  TRACE("interchange::importMayReplaceWorkspace");
  f->EscKeyPressfunc(27);
  drawobject.NotInDrawingMode();
  engine::repaintFull(*f);
  // The shared prompt keeps the work when the user asked for a save that
  // did not happen (dialog cancelled, file not written): the import stops
  // then instead of discarding an unsaved drawing.
  return f->savepromptfunc(SavePromptVariant::Open);
}

bool importChooseFile(TFileDialog* dialog, const char* title, const char* filter, std::string& path) {
  TRACE("interchange::importChooseFile");
  dialog->Title = title;
  dialog->Filter = filter;
  dialog->DefaultExt = "txt";
  if (!dialog->Execute()) return false;
  refocus = 1;
  path = dialog->FileName;
  return true;
}

std::FILE* importOpenFile(TForm_Quorvik* f, TFileDialog* dialog, const char* title, const char* filter,
                          std::string& path) {
  if (!importChooseFile(dialog, title, filter, path)) return nullptr;
  // A folder, a pipe, a device or a link to nothing is never opened; the
  // message says which it is.
  std::FILE* file = openTextFileForReading(path);
  if (!file) importMessage(MessageTable[212] + f->notOpenedText(path), MessageTable[213], MB_OK);
  return file;
}

void importReplaceWorkspace(TForm_Quorvik* f, const std::string& path) {
  TRACE("interchange::importReplaceWorkspace");
  // The drawing read stays where it is: copying it aside and back would
  // cost a large drawing more than reading it. The import repaints once the
  // drawing is placed (a window uncovered in between, by a message box,
  // repaints what the store holds itself).
  f->varinitaroundreaddrawing();
  f->SetCaption("Quorvik : " + path);
  importTakeSavedState();
}

void importTakeSavedState() {
  TRACE("interchange::importTakeSavedState");
  takeSavedCopiesAndFillUndoRing();
}

std::string importCapacityNote(TForm_Quorvik* f, bool full) {
  const std::string warning = f->takeCapacityWarnings();
  return full || warning.empty() ? std::string() : "\n\n" + warning;
}

int importMessage(const std::string& text, const std::string& caption, int buttons) {
  const int answer = ui().MessageBox(text, caption, buttons);
  refocus = 1;
  return answer;
}
