#include "project/neighbours.h"

#include <algorithm>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/objectstore.h"
#include "display/attribute.h"
#include "display/drawobject.h"
#include "geometry/convcl.h"
#include "platform/ui.h"

void projectCancelRunningCommand() {
  TRACE("projectfile::projectCancelRunningCommand");
  // Until the command handlers exist: drop the pending clicks of the running
  // command, which is all a project command relies on.
  Form_Quorvik->pt2set = 0;
  drawobject.NotInDrawingMode();
}

void projectRepaintFull() {
  TRACE("projectfile::projectRepaintFull");
  TForm_Quorvik* f = Form_Quorvik;
  f->fullredraw = 1;
  attribute.UpdateFillExtArea();
  f->fullredraw = 0;
}

bool projectIntegrityDamaged() {
  TRACE("projectfile::projectIntegrityDamaged");
  TForm_Quorvik* f = Form_Quorvik;
  const int32_t n = std::clamp(f->objnum, 0, MAXOBJECTS);
  bool broken = f->objnum < f->tracecnt || f->tracecnt < 0 || f->tracecnt > MAXOBJECTS;
  int32_t highest = -1;
  for (int32_t i = 0; i < n && !broken; ++i) {
    if (!routedobj[i]) continue;
    const int32_t r = routindex[i];
    if (r < 0 || r >= MAXOBJECTS) {
      broken = true;
      break;
    }
    highest = std::max(highest, r);
    if (objects[i].kind != routs[r].kind || objects[i].depth < -100000.0 || routs[r].depth < -100000.0)
      broken = true;
  }
  if (!broken && f->tracecnt != highest + 1) broken = true;
  if (!broken) return false;
  for (int k = 0; k < 3; ++k) ui().Beep();
  f->tracecnt = 0;
  resetRecords(routs);
  copyRecords(routssaved, routs);
  std::fill_n(routedobj, MAXOBJECTS, 0);
  std::fill_n(routindex, MAXOBJECTS, -1);
  for (int s = 1; s <= UNDOSLOTS; ++s) {
    resetRecords(undorouts[s]);
    std::fill_n(undorouted[s], MAXOBJECTS, 0);
    std::fill_n(undoroutindex[s], MAXOBJECTS, -1);
    std::fill_n(undolastop[s], MAXOBJECTS, 0);
  }
  projectRepaintFull();
  return true;
}

bool projectUnitIsInch() {
  TRACE("projectfile::projectUnitIsInch");
  return conv.imperial != 0;
}

void projectDrawGrid() { TRACE("projectfile::projectDrawGrid"); }
