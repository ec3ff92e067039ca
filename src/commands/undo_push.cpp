/*
 * Copies the live drawing into the next slot of the undo ring, from which UndoClkfunc later
 * restores it.
 */
#include "commands/undo_push.h"

#include <algorithm>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/objectstore.h"

void pushUndoSnapshot() {
  TRACE("DrawObjectClass::Undo");
  TForm_Quorvik& f = *Form_Quorvik;
  f.undoslot = f.undoslot >= UNDOSLOTS || f.undoslot < 0 ? 1 : f.undoslot + 1;
  const int s = f.undoslot;
  copyRecords(undoobjects[s], objects);
  copyRecords(undorouts[s], routs);
  // Slots count from 1, but the two count arrays start at 0.
  f.undoobjnum[s - 1] = f.objnum;
  f.undotracecnt[s - 1] = f.tracecnt;
  copyEntries(undorouted[s], routedobj);
  copyEntries(undoroutindex[s], routindex);
  copyEntries(undolastop[s], lastopobj);
}
