// Erase > Object(s): one picked object per click, or every object inside a
// window; each loses its rout element with it, and the links of the others
// into the rout list stay right.
#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "engine/click.h"
#include "engine/click_helpers.h"
#include "engine/edit_helpers.h"
#include "engine/selection.h"

using namespace engine;

BlockOutcome TForm_Quorvik::clickEraseSegment(ClickContext&) {
  TRACE("TForm_Quorvik::clickEraseSegment");
  const int32_t k = nearestobjcopy;
  if (k < 0 || k >= objnum || k >= MAXOBJECTS) return BlockOutcome::NotHandled;
  backgroundPen(*this);
  drawObjectRecord(objects[k]);
  removeObjectWithRout(*this, k);
  repaintFull(*this);
  pushUndo();
  return BlockOutcome::Done;
}

BlockOutcome TForm_Quorvik::clickEraseWindow(ClickContext&) {
  TRACE("TForm_Quorvik::clickEraseWindow");
  StaticText4->SetCaption(MessageTable[72]);
  const SelectionWindow w = closeSelectionWindow(*this);
  backgroundPen(*this);
  // Objects below a removed one were outside: the scan goes on at the
  // record that moved into the freed index, which finds what a restart
  // from the first object would find.
  for (int32_t i = 0; i < objnum && i < MAXOBJECTS;) {
    if (objectInWindow(objects[i], w)) {
      drawObjectRecord(objects[i]);
      removeObjectWithRout(*this, i);
    } else {
      ++i;
    }
  }
  drawingPen(*this);
  repaintFull(*this);
  pushUndo();
  return BlockOutcome::Done;
}
