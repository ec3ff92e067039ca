// Merge placement: the merged or appended objects wait, marked, for the
// user to move them with two clicks or a typed translation. The moving
// itself is the click engine's; this arms it.
#include <algorithm>

#include "app/calltrace.h"
#include "app/cadobject.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "commands/zoom.h"
#include "dialogs/input_parameter.h"
#include "display/drawobject.h"
#include "engine/edit_helpers.h"
#include "platform/graphics.h"
#include "project/neighbours.h"

namespace {
// The block to be placed is on the canvas before it is placed: a merged
// file keeps the places of its file and the view goes to it, as on every
// way a drawing comes in; a text or symbol placed with the mouse comes to
// the middle of the view, one whose translation is typed stays where it was
// put, for the translation moves it from there. Either way the view zooms
// out when the block is larger than the canvas.
void bringIntoView(TForm_Quorvik& f, MergedBlock from) {
  if (from == MergedBlock::FromFile) {
    f.showdrawingfunc(selectedobj);
    return;
  }
  MachineBox box;
  if (f.inputtranslation || !engine::mergedSetBox(f, box) || boxInView(&f, box)) return;
  double cx, cy;
  freeCanvasCentre(&f, cx, cy);
  const auto shift = [](double d) {
    return std::clamp(roundhalf64(d), int64_t{-MAXDRAWINGUNITS}, int64_t{MAXDRAWINGUNITS});
  };
  const int64_t dx = shift(cx - (box.xmin + box.xmax) / 2), dy = shift(cy - (box.ymin + box.ymax) / 2);
  engine::moveMergedSet(f, static_cast<int32_t>(dx), static_cast<int32_t>(dy));
  box = MachineBox{box.xmin + dx, box.ymin + dy, box.xmax + dx, box.ymax + dy};
  showBox(&f, box);
}
}  // namespace

void TForm_Quorvik::mergefunc(MergedBlock from) {
  TRACE("TForm_Quorvik::mergefunc");
  drawobject.NotInDrawingMode();
  mergesel = 1;
  copyseg = copysegsel = pasteseg = eraseseg = breakseg = breaksegsel = mirrorseg = mirrorsegsel = 0;
  drawpoint = drawline = drawcircle = drawarc = drawspline = rotateseg = routprof = routprofsemiauto = 0;
  scalesel = zoomwin = winoriset = modify = eraserout = protrusion = offsetauto = 0;
  bringIntoView(*this, from);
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
