// The main window's paint event: a full repaint, then one more from the
// timer (the redraw countdown).
#include "app/calltrace.h"
#include "app/form.h"
#include "display/attribute.h"

void TForm_Quorvik::Border() {
  TRACE("TForm_Quorvik::Border");
  fullredraw = 1;
  attribute.UpdateFillExtArea();
  fullredraw = 0;
  Tag = 2;
}
