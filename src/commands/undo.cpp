// The restore of the undo ring: the live drawing goes back to the snapshot
// before the newest, and the slot being left takes the one after it (in a
// full ring the oldest), so repeated undos walk back at most nine steps.
#include <algorithm>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/objectstore.h"
#include "display/attribute.h"

void TForm_Quorvik::UndoClkfunc() {
  TRACE("TForm_Quorvik::UndoClkfunc");
  // Merged objects following the mouse are not in any snapshot yet.
  if (mergesel) return;
  const int c = undoslot;
  if (c >= 1 && c <= UNDOSLOTS) {
    const int p = c == 1 ? UNDOSLOTS : c - 1;
    const int n = c == UNDOSLOTS ? 1 : c + 1;
    copyRecords(objects, undoobjects[p]);
    objnum = undoobjnum[p - 1];
    copyRecords(undoobjects[c], undoobjects[n]);
    undoobjnum[c - 1] = undoobjnum[n - 1];
    copyRecords(routs, undorouts[p]);
    tracecnt = undotracecnt[p - 1];
    copyEntries(routedobj, undorouted[p]);
    copyRecords(undorouts[c], undorouts[n]);
    undotracecnt[c - 1] = undotracecnt[n - 1];
    copyEntries(undorouted[c], undorouted[n]);
    copyEntries(routindex, undoroutindex[p]);
    copyEntries(undoroutindex[c], undoroutindex[n]);
    copyEntries(lastopobj, undolastop[p]);
    copyEntries(undolastop[c], undolastop[n]);
    undoslot = p;
  }
  fullredraw = 1;
  attribute.UpdateFillExtArea();
  fullredraw = 0;
}

void TForm_Quorvik::Undo2Click() {
  TRACE("TForm_Quorvik::Undo2Click");
  UndoClkfunc();
}
