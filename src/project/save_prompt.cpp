// The save prompt before the workspace is replaced or the program ends, and
// the two ways of leaving the program.
#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "platform/ui.h"
#include "project/neighbours.h"
#include "project/project_commands.h"

namespace {
struct PromptTexts {
  int prompt, caption;      // the question
  int notsaved, notsavedcaption;
  bool namesproject;        // a save here also names the project
  // The overwrite question offers "No to Exit without save": when leaving
  // the program that answer leaves; before Open or New it keeps the work.
  bool refusedoverwritegoeson;
};

PromptTexts textsOf(SavePromptVariant v) {
  switch (v) {
    case SavePromptVariant::Open: return {208, 209, 210, 211, true, false};
    case SavePromptVariant::New: return {220, 221, 222, 223, true, false};
    case SavePromptVariant::Exit: return {214, 215, 210, 211, false, true};
    case SavePromptVariant::WindowClose: return {224, 225, 210, 211, false, true};
  }
  return {208, 209, 210, 211, true, false};
}
}  // namespace

bool TForm_Quorvik::workspacemodifiedfunc() {
  TRACE("TForm_Quorvik::workspacemodifiedfunc");
  return workspaceModified();
}

bool TForm_Quorvik::savepromptfunc(SavePromptVariant variant) {
  TRACE("TForm_Quorvik::savepromptfunc");
  if (!workspacemodifiedfunc()) return true;
  if (projectIntegrityDamaged()) {
    projectMessage(535, 536, MB_OK, false);
    return false;
  }
  const PromptTexts t = textsOf(variant);
  const int answer = projectMessage(t.prompt, t.caption, MB_YESNOCANCEL);
  if (answer == IDNO) return true;
  if (answer != IDYES) return false;

  // From here on the user asked for the work to be kept: a cancelled dialog
  // or a failed save stops the caller, so nothing is discarded unsaved.
  std::string path;
  if (!chooseProjectFileName(path)) return false;
  if (!confirmOverwrite(path)) return t.refusedoverwritegoeson;
  int error = 0;
  auto outcome = writeProjectTo(
      path,
      [&] {
        if (!t.namesproject) return;
        SetCaption("Quorvik : " + path);
        projectpath = path;
      },
      false, &error);
  return reportProjectWrite(outcome, error, path, t.notsaved, t.notsavedcaption);
}

void TForm_Quorvik::Exit1Click(TComponent*) {
  TRACE("TForm_Quorvik::Exit1Click");
  projectCancelRunningCommand();
  if (!savepromptfunc(SavePromptVariant::Exit)) return;
  cleardynamemallocexitappfunc();
}

void TForm_Quorvik::CloseWindowClicked(TComponent*, TCloseAction& Action) {
  TRACE("TForm_Quorvik::CloseWindowClicked");
  projectCancelRunningCommand();
  if (!savepromptfunc(SavePromptVariant::WindowClose)) {
    Action = caNone;
    return;
  }
  cleardynamemallocexitappfunc();
}
