// File > Save and File > Save As, and the saving steps they share with the
// save prompt.
#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "gcode/cnclink_flag.h"
#include "platform/safe_file.h"
#include "platform/ui.h"
#include "project/neighbours.h"
#include "project/project_commands.h"
#include "project/projectfile.h"

namespace {
const char* const CADFILTER = "\"cad Files\"|*.cad";
}

int projectMessage(int textentry, int captionentry, int buttons, bool refocusafter) {
  TRACE("projectfile::projectMessage");
  int answer = ui().MessageBox(MessageTable[textentry], MessageTable[captionentry], buttons);
  if (refocusafter) refocus = 1;
  return answer;
}

void reportTrailerFailure() {
  TRACE("projectfile::reportTrailerFailure");
  ui().Beep();
  ui().ShowMessage(MessageTable[92]);
  refocus = 1;
}

bool reportProjectWrite(ProjectWriteOutcome outcome, int error, const std::string& path, int failtext,
                        int failcaption) {
  TRACE("projectfile::reportProjectWrite");
  switch (outcome) {
    case ProjectWriteOutcome::NotOpened:
    case ProjectWriteOutcome::WriteFailed:
      ui().MessageBox(MessageTable[failtext] + Form_Quorvik->writeFailureText(error, path), MessageTable[failcaption],
                      MB_OK);
      refocus = 1;
      return false;
    case ProjectWriteOutcome::TrailerFailed:
      reportTrailerFailure();
      return false;
    case ProjectWriteOutcome::Saved:
      break;
  }
  return true;
}

ProjectWriteOutcome writeProjectTo(const std::string& path, const std::function<void()>& saved, bool clearcnclink,
                                   int* error) {
  TRACE("projectfile::writeProjectTo");
  if (error) *error = 0;
  // The whole file, trailer included, is made before the target is touched
  // and reaches it in one piece: a failure anywhere leaves the old file.
  std::string text = projectFileText(*Form_Quorvik);
  int32_t sum = 0;
  if (!projectChecksumOfText(text.c_str(), sum)) return ProjectWriteOutcome::TrailerFailed;
  text += std::to_string(sum);
  SafeFileWriter out(path);
  if (!out.open()) {
    if (error) *error = out.error();
    return ProjectWriteOutcome::NotOpened;
  }
  out.write(text);
  text = std::string();
  if (!out.commit()) {
    if (error) *error = out.error();
    return ProjectWriteOutcome::WriteFailed;
  }
  if (clearcnclink) cnclinkpathsent = 0;
  if (saved) saved();
  return ProjectWriteOutcome::Saved;
}

bool TForm_Quorvik::chooseProjectFileName(std::string& path) {
  TRACE("TForm_Quorvik::chooseProjectFileName");
  SaveDialog1->Title = "Save File to cad Format";
  SaveDialog1->Filter = CADFILTER;
  SaveDialog1->DefaultExt = "txt";
  SaveDialog1->OverwritePrompt = false;  // the program asks itself
  if (!SaveDialog1->Execute()) return false;
  refocus = 1;
  path = SaveDialog1->FileName;
  return true;
}

bool TForm_Quorvik::confirmOverwrite(const std::string& path) {
  TRACE("TForm_Quorvik::confirmOverwrite");
  // Only a file is offered for overwriting; a folder, a pipe or a device of
  // that name goes on to the write, which refuses it and says why.
  if (pathKind(path) != PathKind::File) return true;
  return projectMessage(403, 404, MB_YESNO) == IDYES;
}

void TForm_Quorvik::saveProjectAndName(const std::string& path, int failtext, int failcaption) {
  TRACE("TForm_Quorvik::saveProjectAndName");
  // The title and the project's path name the file only once it is there
  // whole; a failed save leaves them as they were.
  int error = 0;
  auto outcome = writeProjectTo(
      path,
      [&] {
        SetCaption("Quorvik : " + path);
        projectpath = path;
      },
      true, &error);
  if (reportProjectWrite(outcome, error, path, failtext, failcaption)) takeSavedCopies();
}

void TForm_Quorvik::FileSaveAsClickEvent(TComponent*) {
  TRACE("TForm_Quorvik::FileSaveAsClickEvent");
  projectCancelRunningCommand();
  if (projectIntegrityDamaged()) {
    projectMessage(535, 536, MB_OK, false);
    return;
  }
  std::string path;
  if (!chooseProjectFileName(path)) {
    projectMessage(218, 219, MB_OK);
    return;
  }
  if (!confirmOverwrite(path)) return;
  saveProjectAndName(path, 206, 207);
}

void TForm_Quorvik::FileSaveClickEvent(TComponent*) {
  TRACE("TForm_Quorvik::FileSaveClickEvent");
  projectCancelRunningCommand();
  if (projectIntegrityDamaged()) {
    projectMessage(535, 536, MB_OK, false);
    return;
  }
  // A name chosen here becomes the project's only once the file is there
  // whole: after a failure the next Save asks again, the dialog offering it.
  std::string path = projectpath;
  if (path.empty()) {
    if (!chooseProjectFileName(path)) {
      projectMessage(218, 219, MB_OK);
      return;
    }
    if (!confirmOverwrite(path)) return;
  }
  saveProjectAndName(path, 218, 219);
}
