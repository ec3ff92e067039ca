// The preview of the Open and Merge dialogs: each project file the user
// selects is checked and drawn on the canvas behind the dialog. The caller
// keeps the workspace, rout links included, aside while the dialog is open
// and puts it back after.
#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "platform/ui.h"
#include "project/neighbours.h"
#include "project/projectfile.h"

namespace {
void previewProjectFile(TForm_Quorvik& f, const std::string& path) {
  TRACE("projectfile::previewProjectFile");
  // The same check as Open: a file that is no project, is damaged or holds
  // values no drawing has is never loaded.
  ProjectHeader header;
  long long bytes = 0;
  const ProjectFileCheck check = checkProjectFile(path, header, &bytes);
  if (check == ProjectFileCheck::CannotOpen) return;  // a folder, no file: nothing to show
  if (check != ProjectFileCheck::Usable) {
    ui().MessageBox(f.projectRefusedText(check, path, bytes), MessageTable[213], MB_OK);
    refocus = 1;
    return;
  }
  projectRepaintFull();
  f.tracecnt = 0;
  f.objnum = 0;
  // The records only: the header is not applied and the links are not read.
  // Records beyond the store's capacity are left out, as Open does. A slot
  // that takes a previewed object loses the workspace's rout link, which
  // would draw it as routed; the caller keeps the links aside with the rest.
  ProjectSections sections;
  int64_t lineno = 0;
  int32_t objectindex = 0, routnext = 0;
  readProjectLines(path, [&](const std::string& line) {
    if (lineno++ < 2) return true;
    const char* text = line.c_str();
    const int32_t value = leadingInt(text);
    switch (sections.classify(value)) {
      case ProjectSections::Line::ObjectRecord:
        if (objectindex < MAXOBJECTS) {
          parseProjectRecordLine(text, value, objects[objectindex]);
          routedobj[objectindex] = 0;
          routindex[objectindex] = -1;
          f.objnum = ++objectindex;
        }
        return true;
      case ProjectSections::Line::RoutRecord:
        if (routnext < MAXOBJECTS) {
          parseProjectRecordLine(text, value, routs[routnext]);
          f.tracecnt = ++routnext;
        }
        return true;
      case ProjectSections::Line::Link:
      case ProjectSections::Line::End: return false;
      case ProjectSections::Line::Other: return true;
    }
    return true;
  });
  projectRepaintFull();
}
}  // namespace

void TForm_Quorvik::OpenDialog1OnSelectionChange(TComponent*) {
  TRACE("TForm_Quorvik::OpenDialog1OnSelectionChange");
  previewProjectFile(*this, OpenDialog1->FileName);
}

void TForm_Quorvik::OpenDialog2OnSelectionChange(TComponent*) {
  TRACE("TForm_Quorvik::OpenDialog2OnSelectionChange");
  previewProjectFile(*this, OpenDialog2->FileName);
}
