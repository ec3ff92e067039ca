// File > Save and File > Save As, and the saving steps they share with the
// save prompt.
#include <cstdio>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "app/textfile.h"
#include "gcode/cnclink_flag.h"
#include "platform/ui.h"
#include "project/neighbours.h"
#include "project/project_commands.h"
#include "project/projectfile.h"

namespace {
// Tells the user how a write ended; only a complete file makes the
// workspace count as saved.
void finishProjectWrite(ProjectWriteOutcome outcome, int failtext, int failcaption) {
  switch (outcome) {
    case ProjectWriteOutcome::NotOpened:
    case ProjectWriteOutcome::WriteFailed:
      projectMessage(failtext, failcaption, MB_OK);
      break;
    case ProjectWriteOutcome::TrailerFailed:
      reportTrailerFailure();
      break;
    case ProjectWriteOutcome::Saved:
      takeSavedCopies();
      break;
  }
}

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

ProjectWriteOutcome writeProjectTo(const std::string& path, const std::function<void()>& opened,
                                   bool clearcnclink) {
  TRACE("projectfile::writeProjectTo");
  TextWriter out;
  if (!out.open(path)) return ProjectWriteOutcome::NotOpened;
  if (opened) opened();
  Form_Quorvik->writeProjectFile(out);
  if (!out.close()) return ProjectWriteOutcome::WriteFailed;
  if (clearcnclink) cnclinkpathsent = 0;
  if (!Form_Quorvik->writeCheckSumDouble(path)) return ProjectWriteOutcome::TrailerFailed;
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
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return true;
  std::fclose(f);
  return projectMessage(403, 404, MB_YESNO) == IDYES;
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
  auto outcome = writeProjectTo(
      path,
      [&] {
        SetCaption("Quorvik : " + path);
        projectpath = path;
      },
      true);
  finishProjectWrite(outcome, 206, 207);
}

void TForm_Quorvik::FileSaveClickEvent(TComponent*) {
  TRACE("TForm_Quorvik::FileSaveClickEvent");
  projectCancelRunningCommand();
  if (projectIntegrityDamaged()) {
    projectMessage(535, 536, MB_OK, false);
    return;
  }
  if (projectpath.empty()) {
    std::string path;
    if (!chooseProjectFileName(path)) {
      projectMessage(218, 219, MB_OK);
      return;
    }
    if (!confirmOverwrite(path)) return;
    // Kept even when the file then can't be written: the next Save retries it.
    projectpath = path;
  }
  const std::string path = projectpath;
  auto outcome = writeProjectTo(path, [&] { SetCaption("Quorvik : " + path); }, true);
  finishProjectWrite(outcome, 218, 219);
}
