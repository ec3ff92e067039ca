// The Zoom menu: x 2.0, Window, Extent, Zoom Out and Reset, and the ten-entry
// zoom history they share with the zoom window of the click engine.
#include "commands/zoom.h"

#include <algorithm>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "commands/modes.h"
#include "display/attribute.h"
#include "display/drawobject.h"
#include "display/screen_view.h"
#include "geometry/convcl.h"

namespace {

// The zoom window's tip asks for the first corner in two spellings.
void resetZoomWindowTip(TForm_Quorvik* f) {
  f->zoomwin = 0;
  const std::string shown = f->StaticText4->Caption();
  if (shown == MessageTable[80] || shown == MessageTable[140]) f->StaticText4->SetCaption(MessageTable[81]);
}

// The line in progress: its band drawn where it was last drawn.
bool lineInProgress(const TForm_Quorvik* f) { return f->oriset && f->drawline && !f->copyseg; }

void eraseBand(TForm_Quorvik* f) {
  TCanvas& c = *f->canvas;
  c.Pen.Color = f->pencolorfunc(clBtnFace, 1);
  c.MoveTo(f->bandstartx + f->bandscrollx - f->scrollx, f->bandstarty + f->bandscrolly - f->scrolly);
  c.LineTo(f->bandendx, f->bandendy);
  c.Pen.Color = f->pencolorfunc(clRed, 0);
}

enum class Closing { Plain, Fill, Push };

// What every zoom command does once the new view is set.
void closeZoom(TForm_Quorvik* f, Closing how) {
  recomputeWorkPixels(f);
  if (how == Closing::Fill) {
    TCanvas& c = *f->canvas;
    c.Brush.Color = f->pencolorfunc(clBtnFace, 1);
    c.FillRect(TRect{0, 0, f->ScrollBar2->Left(), f->ScrollBar1->Top()});
  }
  f->fullredraw = 1;
  attribute.UpdateFillExtArea();
  f->fullredraw = 0;
  TCanvas& c = *f->canvas;
  for (int m = 0; m < 2; ++m) {
    const double x = m == 0 ? f->marking1x : f->marking2x, y = m == 0 ? f->marking1y : f->marking2y;
    if (x < 0) continue;
    c.Pen.Color = RGB(0, 128, 0);
    drawobject.Marking(x, y);
    c.Pen.Color = f->pencolorfunc(clRed, 0);
  }
  if (how == Closing::Push) pushZoomHistory(f);
  if (lineInProgress(f)) {
    eraseBand(f);
    double x, y;
    if (f->linepointcount == 1) {
      x = objects[f->objnum].x1;
      y = objects[f->objnum].y1;
    } else if (f->linepointcount >= 2 && f->objnum > 0) {
      x = objects[f->objnum - 1].x2;
      y = objects[f->objnum - 1].y2;
    } else {
      return;
    }
    f->bandstartx = display::toCanvas((x * conv.machtopix - f->originx) * f->zoomfactor, f->scrollx);
    f->bandstarty = display::toCanvas((y * conv.machtopix - f->originy) * f->zoomfactor, f->scrolly);
    f->bandscrollx = f->scrollx;
    f->bandscrolly = f->scrolly;
  }
  f->MseMovedfunc(f->mousex, f->mousey);  // bands, previews and readout in the new view
}
}  // namespace

FreeCanvas freeCanvas(const TForm_Quorvik* f) {
  const display::Area a = display::drawingArea();
  int32_t w = a.W - 1;
  if (f->Panel1->Visible() && f->Panel1->Left() > 0) w = std::min(w, f->Panel1->Left());
  // A window too small to show anything still gives a view to fit into.
  return FreeCanvas{std::max(w, 2), std::max(a.H - 1, 2)};
}

namespace {
int32_t canvasX(const TForm_Quorvik* f, double x) {
  return display::toCanvas((x * conv.machtopix - f->originx) * f->zoomfactor, f->scrollx);
}
int32_t canvasY(const TForm_Quorvik* f, double y) {
  return display::toCanvas((y * conv.machtopix - f->originy) * f->zoomfactor, f->scrolly);
}
}  // namespace

bool boxInView(const TForm_Quorvik* f, const MachineBox& b) {
  const FreeCanvas free = freeCanvas(f);
  return canvasX(f, b.xmin) >= 0 && canvasX(f, b.xmax) <= free.w - 1 && canvasY(f, b.ymin) >= 0 &&
         canvasY(f, b.ymax) <= free.h - 1;
}

void freeCanvasCentre(const TForm_Quorvik* f, double& x, double& y) {
  const FreeCanvas free = freeCanvas(f);
  x = ((free.w - 1) / 2.0 + f->scrollx) / f->zoomfactor + f->originx;
  y = ((free.h - 1) / 2.0 + f->scrolly) / f->zoomfactor + f->originy;
  x /= conv.machtopix;
  y /= conv.machtopix;
}

bool showBox(TForm_Quorvik* f, const MachineBox& b) {
  TRACE("TForm_Quorvik::showBox");
  if (boxInView(f, b)) return false;
  // A few pixels of room around the box, so that its edges read as edges.
  constexpr double MARGIN = 10;
  const FreeCanvas free = freeCanvas(f);
  const double roomw = std::max(1.0, free.w - 1 - 2 * MARGIN), roomh = std::max(1.0, free.h - 1 - 2 * MARGIN);
  const double bw = (b.xmax - b.xmin) * conv.machtopix, bh = (b.ymax - b.ymin) * conv.machtopix;
  double zoom = f->zoomfactor;
  if (bw * zoom > roomw) zoom = roomw / bw;
  if (bh * zoom > roomh) zoom = roomh / bh;
  f->zoomfactor = zoom;
  f->originx = (b.xmin + b.xmax) / 2 * conv.machtopix - (f->scrollx + (free.w - 1) / 2.0) / zoom;
  f->originy = (b.ymin + b.ymax) / 2 * conv.machtopix - (f->scrolly + (free.h - 1) / 2.0) / zoom;
  closeZoom(f, Closing::Push);
  return true;
}

void recomputeWorkPixels(TForm_Quorvik* f) {
  TRACE("TForm_Quorvik::recomputeWorkPixels");
  const double unit = conv.metric ? 1.0 : 2.54;
  f->workwidthpixels = truncint(f->zoomfactor * (f->workareawidth * unit) * f->pixelspercm);
  f->workheightpixels = truncint(f->zoomfactor * (f->workareaheight * unit) * f->pixelspercm);
}

void pushZoomHistory(TForm_Quorvik* f) {
  TRACE("TForm_Quorvik::pushZoomHistory");
  // Entry 9 is never written: it keeps the home view for the last pop.
  if (f->zoomhistorycount >= 0 && f->zoomhistorycount <= 8) {
    zoomhist[f->zoomhistorycount] = f->zoomfactor;
    zoomhistx[f->zoomhistorycount] = f->originx;
    zoomhisty[f->zoomhistorycount] = f->originy;
    ++f->zoomhistorycount;
  } else if (f->zoomhistorycount == 9) {
    f->zoomhistorycount = 10;
  }
}

void popZoomHistory(TForm_Quorvik* f) {
  TRACE("TForm_Quorvik::popZoomHistory");
  const int k = f->zoomhistorycount;
  if (k < 1 || k > 10) return;
  const int entry = k == 1 ? 9 : k - 2;
  f->zoomfactor = zoomhist[entry];
  f->originx = zoomhistx[entry];
  f->originy = zoomhisty[entry];
  f->zoomhistorycount = k - 1;
}

void TForm_Quorvik::Factor1Click() {
  TRACE("TForm_Quorvik::Factor1Click");
  resetZoomWindowTip(this);
  zoomfactor *= 2.0;
  if (zoomfactor > ZOOMMAX) zoomfactor = ZOOMMAX;
  closeZoom(this, Closing::Push);
}

void TForm_Quorvik::Window2Click() {
  TRACE("TForm_Quorvik::Window2Click");
  Tag = 2;
  zoomwinsavedtip = StaticText4->Caption();
  if (lineInProgress(this)) eraseBand(this);
  else if (!oriset && drawline && !copyseg) drawline = 0;
  zoomwin = 1;
  StaticText4->SetCaption(MessageTable[140]);
  for (int i = 0; i < 24; ++i) {
    byte& flag = this->*zoomSavedModes[i];
    zoomwinsavedmodes[i] = flag;
    if (zoomSavedModes[i] != &ModeFlags::oriset) flag = 0;
  }
}

void TForm_Quorvik::ZoomExtentClick() {
  TRACE("TForm_Quorvik::ZoomExtentClick");
  zoomextentfunc();
}

void TForm_Quorvik::zoomextentfunc() {
  TRACE("TForm_Quorvik::zoomextentfunc");
  resetZoomWindowTip(this);
  const double unit = conv.metric ? 1.0 : 2.54;
  // The far corner of the work area on the last column and row that the
  // option panel and the tip lines leave free.
  const FreeCanvas free = freeCanvas(this);
  const double rx = (free.w - 1) / (workareawidth * unit * pixelspercm);
  const double ry = (free.h - 1) / (workareaheight * unit * pixelspercm);
  zoomfactor = rx < ry ? rx : ry;
  // The work area's top-left corner at the canvas's top-left, wherever the
  // scroll bars stand (as a zoom window places its corner).
  originx = -scrollx / zoomfactor;
  originy = -scrolly / zoomfactor;
  closeZoom(this, Closing::Push);
}

void TForm_Quorvik::Unzoom1Click() {
  TRACE("TForm_Quorvik::Unzoom1Click");
  if (zoomfactor > 1.0) {
    popZoomHistory(this);
  } else {
    resetZoomWindowTip(this);
    zoomfactor *= 0.75;
    if (zoomfactor < ZOOMMIN) zoomfactor = ZOOMMIN;
  }
  closeZoom(this, Closing::Fill);
}

void TForm_Quorvik::Reset1Click() {
  TRACE("TForm_Quorvik::Reset1Click");
  zoomfactor = 1.0;
  originx = originy = 0;
  drawnzoomfactor = 1.0;
  drawnoriginx = drawnoriginy = 0;
  for (int i = 0; i < 10; ++i) {
    zoomhist[i] = 1.0;
    zoomhistx[i] = 0;
    zoomhisty[i] = 0;
  }
  zoomhistorycount = 0;
  closeZoom(this, Closing::Fill);
}
