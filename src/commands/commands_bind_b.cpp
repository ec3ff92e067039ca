// Connects the canvas mouse: button presses and moves (at construction).
#include "app/calltrace.h"
#include "app/form.h"
#include "platform/errors.h"
#include "platform/ui.h"

void TForm_Quorvik::bindMouseEvents() {
  TRACE("TForm_Quorvik::bindMouseEvents");
  // Exceptions never cross the event loop: each handler shows its own.
  PaintBox1->OnMouseMove = [this](TShiftState shift, int x, int y) {
    try {
      MseMoved(shift, x, y);
    } catch (const Exception& e) {
      ui().ShowException(e.Message());
    }
  };
  PaintBox1->OnMouseDown = [this](TMouseButton button, TShiftState shift, int x, int y) {
    try {
      MseDwnClkEvent(button, shift, x, y);
    } catch (const Exception& e) {
      ui().ShowException(e.Message());
    }
  };
}
