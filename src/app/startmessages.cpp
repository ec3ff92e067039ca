/*
 * Composes the English text of every entry that entryWrittenByRoutine accepts, except 502 and 503,
 * from the current labels, version and product name, so those must be set first.
 */
#include "app/startmessages.h"

#include "app/calltrace.h"
#include "app/globals.h"
#include "locale/messagetexts.h"

void fillStartMessageTable() {
  qvlocale::ComposeContext ctx;
  ctx.drilllabel = drilllabel;
  ctx.depthlabel = depthlabel;
  ctx.lasermode = false;  // the machine kind is applied later, at first show
  ctx.version = version;
  ctx.productname = productname;
  for (int i = 0; i < MESSAGECOUNT; ++i) {
    if (!qvlocale::entryWrittenByRoutine(i) || i == 502 || i == 503) continue;
    MessageTable[i] = qvlocale::messageText(qvlocale::English, i, ctx);
  }
}
