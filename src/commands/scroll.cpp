// The scroll bars move the view; the timer applies a pending move.
#include "app/calltrace.h"
#include "app/form.h"
#include "display/attribute.h"
#include "display/drawobject.h"

void TForm_Quorvik::VertScrollfunc() {
  TRACE("TForm_Quorvik::VertScrollfunc");
  scrolly = ScrollBar2->Position();
  if (scrolly != drawnscrolly) {
    fullredraw = 1;
    attribute.UpdateFillExtArea();
    fullredraw = 0;
    drawnscrolly = scrolly;
  }
}

void TForm_Quorvik::HoriScrollfunc() {
  TRACE("TForm_Quorvik::HoriScrollfunc");
  scrollx = ScrollBar1->Position();
  if (scrollx != drawnscrollx) {
    fullredraw = 1;
    attribute.UpdateFillExtArea();
    fullredraw = 0;
    drawnscrollx = scrollx;
  }
}
