// Zoom > Window: two clicks span a rectangle, the view is zoomed so that it
// fills the window, the view goes on the zoom history, and the command that
// Zoom Window suspended resumes where it was.
#include <cmath>
#include <utility>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "commands/modes.h"
#include "commands/zoom.h"
#include "display/attribute.h"
#include "display/drawobject.h"
#include "engine/click.h"
#include "engine/click_helpers.h"
#include "engine/point_resolution.h"
#include "engine/selection.h"
#include "engine/zoom_fit.h"
#include "platform/ui.h"

using namespace engine;

namespace engine {

ZoomFit fitZoomWindow(double x1, double y1, double x2, double y2, double clientw, double clienth) {
  ZoomFit z;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const double w = x2 - x1, h = y2 - y1;
  if (!(w > 0) || !(h > 0)) return z;  // a window without width or height cannot be fitted
  const double sx = clientw / w, sy = clienth / h;
  const double fit = sy < sx ? sy : sx;
  // The whole window shows: a whole zoom factor not above the fit; a window
  // larger than the canvas at zoom 1 takes the fit itself.
  double n = fit > ZOOMMAX ? ZOOMMAX : fit >= 1 ? std::floor(fit) : fit;
  if (n < ZOOMMIN) n = ZOOMMIN;
  z.valid = true;
  z.zoom = n;
  z.left = x1;
  z.top = y1;
  return z;
}

}  // namespace engine

BlockOutcome TForm_Quorvik::clickZoomOrigin(ClickContext& c) {
  TRACE("TForm_Quorvik::clickZoomOrigin");
  StaticText4->SetCaption(MessageTable[79]);
  startWindow(*this, c);
  return BlockOutcome::Done;
}

BlockOutcome TForm_Quorvik::clickZoomWindow(ClickContext&) {
  TRACE("TForm_Quorvik::clickZoomWindow");
  // The window is fitted into what the option panel and the tip lines leave free.
  const FreeCanvas free = freeCanvas(this);
  const ZoomFit z = fitZoomWindow(pixelToView(windowcornerx, bandscrollx, zoomfactor, originx),
                                  pixelToView(windowcornery, bandscrolly, zoomfactor, originy),
                                  pixelToView(bandendx, scrollx, zoomfactor, originx),
                                  pixelToView(bandendy, scrolly, zoomfactor, originy), free.w - 1, free.h - 1);
  if (!z.valid) {
    // Both corners on one pixel row or column: refused; the first corner
    // stays placed for another second corner.
    for (int i = 0; i < 3; ++i) ui().Beep();
    return BlockOutcome::Done;
  }
  StaticText4->SetCaption(MessageTable[80]);
  winoriset = 0;
  eraseWindowBand(*this);
  zoomfactor = z.zoom;
  originx = z.left - scrollx / zoomfactor;
  originy = z.top - scrolly / zoomfactor;
  pushZoomHistory(this);
  recomputeWorkPixels(this);
  fullredraw = 1;
  attribute.UpdateFillExtArea();
  fullredraw = 0;
  for (int m = 1; m <= 2; ++m) {
    const double x = m == 1 ? marking1x : marking2x, y = m == 1 ? marking1y : marking2y;
    if (x < 0) continue;
    canvas->Pen.Color = clGreen;
    drawobject.Marking(x, y);
  }
  drawingPen(*this);

  // The suspended command comes back.
  bool suspended = false;
  for (int i = 0; i < 24; ++i) {
    this->*zoomSavedModes[i] = zoomwinsavedmodes[i];
    if (zoomwinsavedmodes[i] && zoomSavedModes[i] != &ModeFlags::oriset) suspended = true;
    zoomwinsavedmodes[i] = 0;
  }
  if (suspended) {
    zoomwin = 0;
    StaticText4->SetCaption(zoomwinsavedtip);
  }
  if (oriset && drawline && !copyseg) {
    // The line's band starts again at its last point, in the new view.
    backgroundPen(*this);
    canvas->MoveTo(scrolledPixel(bandstartx, bandscrollx, scrollx), scrolledPixel(bandstarty, bandscrolly, scrolly));
    canvas->LineTo(bandendx, bandendy);
    drawingPen(*this);
    MachinePoint p;
    if (linepointcount == 1 && objnum < MAXOBJECTS) {
      p = {objects[objnum].x1, objects[objnum].y1};
    } else if (linepointcount >= 2 && objnum > 0) {
      p = {objects[objnum - 1].x2, objects[objnum - 1].y2};
    } else {
      return BlockOutcome::EndClick;
    }
    const ScreenPoint s = machineToScreen(*this, p);
    bandstartx = s.x;
    bandstarty = s.y;
    bandscrollx = scrollx;
    bandscrolly = scrolly;
  }
  MseMovedfunc(mousex, mousey);
  return BlockOutcome::Done;
}
