// Connects the canvas mouse: button presses and moves (at construction).
#include "app/calltrace.h"
#include "app/form.h"
#include "platform/guarded.h"

void TForm_Quorvik::bindMouseEvents() {
  TRACE("TForm_Quorvik::bindMouseEvents");
  // Exceptions never cross the event loop: each handler shows its own.
  PaintBox1->OnMouseMove = guarded([this](TShiftState shift, int x, int y) { MseMoved(shift, x, y); });
  PaintBox1->OnMouseDown =
      guarded([this](TMouseButton button, TShiftState shift, int x, int y) { MseDwnClkEvent(button, shift, x, y); });
}
