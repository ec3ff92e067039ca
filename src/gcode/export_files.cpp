#include "gcode/export_files.h"

#include <memory>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/textfile.h"
#include "gcode/routscript.h"
#include "platform/controls.h"
#include "platform/ui.h"

namespace {
const char* const GCODEFILTERS[6] = {"\"nc Files\"|*.nc",   "\"ngc Files\"|*.ngc", "\"tap Files\"|*.tap",
                                     "\"cnc Files\"|*.cnc", "\"txt Files\"|*.txt", "\"gcd Files\"|*.gcd"};

// An existing file is overwritten only when the user says so; a folder, a
// pipe or a device of that name is refused when the file is opened.
bool mayWrite(const std::string& path) {
  if (pathKind(path) != PathKind::File) return true;
  const int answer = ui().MessageBox(MessageTable[403], MessageTable[404], MB_YESNO);
  refocus = 1;
  return answer != IDNO;
}

// The dialog, the overwrite question and an open temporary file; false when
// any of them stops the export.
std::unique_ptr<SafeFileWriter> askAndOpen(TSaveDialog* dialog, std::string& path) {
  if (!dialog->Execute()) {
    exportNotSaved();
    return nullptr;
  }
  refocus = 1;
  path = dialog->FileName;
  if (!mayWrite(path)) return nullptr;
  auto file = std::make_unique<SafeFileWriter>(path);
  if (!file->open()) {
    exportNotSaved(file->error(), path);
    return nullptr;
  }
  return file;
}
}  // namespace

void exportNotSaved(int error, const std::string& path) {
  // As a project save says it: the reason, and what became of the file.
  const std::string why = path.empty() ? std::string() : Form_Quorvik->writeFailureText(error, path);
  ui().MessageBox(MessageTable[206] + why, MessageTable[207], MB_OK);
  refocus = 1;
}

bool exportScriptFile(TSaveDialog* dialog, const std::function<bool(std::string&, std::string&)>& make,
                      std::string& path) {
  TRACE("exportScriptFile");
  auto file = askAndOpen(dialog, path);
  if (!file) return false;
  std::string text, error;
  if (!make(text, error)) {
    file->discard();
    ui().MessageBox(error, MessageTable[207], MB_OK);
    refocus = 1;
    return false;
  }
  file->write(text);
  text = std::string();
  if (!file->commit()) {
    exportNotSaved(file->error(), path);
    return false;
  }
  return true;
}

bool exportReadScriptBack(const std::string& path, std::vector<std::string>& lines) {
  TRACE("exportReadScriptBack");
  if (readRoutScript(path, lines)) return true;
  ui().MessageBox("The rout script could not be read back: no G-code file was written.", MessageTable[207], MB_OK);
  refocus = 1;
  return false;
}

bool exportGcodeFile(TSaveDialog* dialog, int32_t extension, const std::function<void(std::string&)>& translate) {
  TRACE("exportGcodeFile");
  dialog->Filter = extension >= 0 && extension <= 5 ? GCODEFILTERS[extension] : GCODEFILTERS[0];
  std::string path;
  auto file = askAndOpen(dialog, path);
  if (!file) return false;
  std::string text;
  translate(text);
  file->write(text);
  if (!file->commit()) {
    exportNotSaved(file->error(), path);
    return false;
  }
  return true;
}
