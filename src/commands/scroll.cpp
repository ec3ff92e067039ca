// The scroll bars and the wheel move the view. Their events only note that
// a move is pending; the timer applies it at most every third tick, so a
// burst of events costs one repaint.
#include <algorithm>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "commands/zoom.h"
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

void TForm_Quorvik::originviewfunc() {
  TRACE("TForm_Quorvik::originviewfunc");
  // Where the origin lies along one direction of the work area: at its near
  // edge (left or top), in its middle, or at its far edge.
  enum Place { Near, Middle, Far };
  static const Place across[5] = {Near, Near, Middle, Far, Far};  // by workspaceorigin
  static const Place down[5] = {Near, Far, Middle, Near, Far};
  const int origin = workspaceorigin >= 0 && workspaceorigin <= 4 ? workspaceorigin : 0;
  // The far edge comes into view with a strip of the outside beside it, so
  // that the corner reads as a corner.
  constexpr int32_t EDGE = 16;
  const auto shift = [](Place p, int32_t work, int32_t shown) {
    const int32_t s = p == Near ? 0 : p == Middle ? work / 2 - shown / 2 : work + EDGE - shown;
    return std::max(0, s);
  };
  zoomfactor = 1.0;
  recomputeWorkPixels(this);
  // The option panel stands over the right of the canvas: the view is
  // placed in what it leaves free.
  const FreeCanvas free = freeCanvas(this);
  const int32_t sx = shift(across[origin], workwidthpixels, free.w);
  const int32_t sy = shift(down[origin], workheightpixels, free.h);
  // The scroll bars move the view as far as they reach; the view origin
  // takes the rest, so a work area larger than their reach shows it too.
  const int32_t barx = std::min(sx, std::max(0, ScrollBar1->Max()));
  const int32_t bary = std::min(sy, std::max(0, ScrollBar2->Max()));
  originx = drawnoriginx = sx - barx;
  originy = drawnoriginy = sy - bary;
  zoomhistx[9] = originx;  // the home view that the last Zoom Out returns to
  zoomhisty[9] = originy;
  zoomhist[9] = 1.0;
  // The view takes the positions first, so that the bars' change events
  // find nothing left to scroll.
  scrollx = drawnscrollx = bandscrollx = barx;
  scrolly = drawnscrolly = bandscrolly = bary;
  scrollpending = 0;
  ScrollBar1->SetPosition(barx);
  ScrollBar2->SetPosition(bary);
}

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
