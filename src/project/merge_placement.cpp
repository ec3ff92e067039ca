// Merge placement: the merged or appended objects wait, marked, for the
// user to move them with two clicks or a typed translation. The moving
// itself is the click engine's; this arms it.
#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "dialogs/input_parameter.h"
#include "display/drawobject.h"
#include "platform/graphics.h"
#include "project/neighbours.h"

void TForm_Quorvik::mergefunc() {
  TRACE("TForm_Quorvik::mergefunc");
  drawobject.NotInDrawingMode();
  mergesel = 1;
  copyseg = copysegsel = pasteseg = eraseseg = breakseg = breaksegsel = mirrorseg = mirrorsegsel = 0;
  drawpoint = drawline = drawcircle = drawarc = drawspline = rotateseg = routprof = routprofsemiauto = 0;
  scalesel = zoomwin = winoriset = modify = eraserout = protrusion = offsetauto = 0;
  projectRepaintFull();
  if (inputtranslation) {
    StaticText4->SetCaption(MessageTable[150]);
    pasteseg = 1;
    TForm_InputParameter* p = Form_InputParameter;
    p->Edit_X2->SetEnabled(true);
    p->Edit_X2->SetColor(clWindow);
    p->Edit_X1->SetText("");
    p->Edit_X2->SetText("");
    const bool inch = projectUnitIsInch();
    p->Label1->SetCaption(inch ? "X(in):" : "X(cm):");
    p->Label2->SetCaption(inch ? "Y(in):" : "Y(cm):");
    p->showPrompt();
  } else {
    StaticText4->SetCaption(MessageTable[151]);
    oriset = 1;
    drawline = 1;
  }
  copyseg = 1;
}
