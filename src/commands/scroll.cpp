// The scroll bars and the wheel move the view. Their events only note that
// a move is pending; the timer applies it at most every third tick, so a
// burst of events costs one repaint.
#include "app/calltrace.h"
#include "app/form.h"
#include "display/attribute.h"
#include "display/drawobject.h"

namespace {
// The click markers are erased at the place they were drawn with the old
// offset; the repaint then draws the view at the new one.
void eraseMarkers(TForm_Quorvik* f) {
  TCanvas& c = *f->canvas;
  const TColor saved = c.Pen.Color;
  c.Pen.Color = f->pencolorfunc(clBtnFace, 1);
  if (f->marking1x >= 0) drawobject.Marking(f->marking1x, f->marking1y);
  if (f->marking2x >= 0) drawobject.Marking(f->marking2x, f->marking2y);
  c.Pen.Color = saved;
}

void repaint(TForm_Quorvik* f) {
  f->fullredraw = 1;
  attribute.UpdateFillExtArea();
  f->fullredraw = 0;
}

void wheel(TForm_Quorvik* f, int step) {
  TScrollBar* bar = f->ScrollBar2;
  const int max = bar->Height() - 48;
  bar->SetRange(0, max > 0 ? max : 0);
  int pos = bar->Position() + step;
  if (pos <= 0) pos = 0;
  if (pos >= bar->Max()) pos = bar->Max();
  bar->SetPosition(pos);
  f->scrollpending = bar->Position() != f->drawnscrolly ? 1 : f->scrollpending;
}
}  // namespace

void TForm_Quorvik::VertScrollfunc() {
  TRACE("TForm_Quorvik::VertScrollfunc");
  const int pos = ScrollBar2->Position();
  if (pos == drawnscrolly) {
    scrolly = pos;
    return;
  }
  scrolly = drawnscrolly;
  eraseMarkers(this);
  scrolly = pos;
  repaint(this);
  drawnscrolly = scrolly;
}

void TForm_Quorvik::HoriScrollfunc() {
  TRACE("TForm_Quorvik::HoriScrollfunc");
  const int pos = ScrollBar1->Position();
  if (pos == drawnscrollx) {
    scrollx = pos;
    return;
  }
  scrollx = drawnscrollx;
  eraseMarkers(this);
  scrollx = pos;
  repaint(this);
  drawnscrollx = scrollx;
}

// The bars' change events also fire when code moves a bar, so they leave
// the range alone (it is set at start and by the wheel).
void TForm_Quorvik::HoriScroll() {
  TRACE("TForm_Quorvik::HoriScroll");
  if (ScrollBar1->Position() != drawnscrollx) scrollpending = 1;
}

void TForm_Quorvik::VertScroll() {
  TRACE("TForm_Quorvik::VertScroll");
  if (ScrollBar2->Position() != drawnscrolly) scrollpending = 1;
}

void TForm_Quorvik::MseWheelDown() {
  TRACE("TForm_Quorvik::MseWheelDown");
  wheel(this, scrollincrement);
}

void TForm_Quorvik::MseWheelUp() {
  TRACE("TForm_Quorvik::MseWheelUp");
  wheel(this, -scrollincrement);
}

void TForm_Quorvik::OnResizeEvent() {
  TRACE("TForm_Quorvik::OnResizeEvent");
  Tag = 2;
}

void TForm_Quorvik::MainMenu1OnChangeEvent() {
  TRACE("TForm_Quorvik::MainMenu1OnChangeEvent");
  Tag = 2;
}
