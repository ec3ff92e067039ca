// The first corner of a selection window, and the window rules.
#include "engine/selection.h"

#include <cmath>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "engine/click.h"
#include "engine/click_helpers.h"
#include "engine/point_resolution.h"
#include "geometry/convcl.h"

namespace engine {

// Turns the two clicks of a window command into an ordered rectangle in machine units and tests
// objects against it. clickWindowOrigin picks the tip and starts the window; the second click goes
// through closeSelectionWindow, which erases the band and hands both corners to windowFromCorners.
// The first corner is a pixel under the bandscroll values, the band's end a pixel under the
// current scroll, so each is converted with its own scroll. Callers then put their objects through
// objectInWindow.
SelectionWindow windowFromCorners(const TForm_Quorvik& f, int32_t x1, int32_t scroll1x, int32_t y1,
                                  int32_t scroll1y, int32_t x2, int32_t scroll2x, int32_t y2, int32_t scroll2y) {
  auto conv1 = [&](int32_t p, int32_t s, double origin) {
    return roundhalf(pixelToView(p, s, f.zoomfactor, origin) * conv.pixtomach);
  };
  SelectionWindow w;
  w.xmin = conv1(x1, scroll1x, f.originx);
  w.ymin = conv1(y1, scroll1y, f.originy);
  w.xmax = conv1(x2, scroll2x, f.originx);
  w.ymax = conv1(y2, scroll2y, f.originy);
  // A drag to the left or upward gives reversed corners; pointInWindow would find nothing in an
  // unordered window.
  if (w.xmin > w.xmax) std::swap(w.xmin, w.xmax);
  if (w.ymin > w.ymax) std::swap(w.ymin, w.ymax);
  return w;
}

void eraseWindowBand(TForm_Quorvik& f) {
  TCanvas& c = *f.canvas;
  backgroundPen(f);
  // The stored corner pixel is moved by the scrolling since: corner 100 with scroll 50 then and 80
  // now is erased at 70.
  const int32_t cx = scrolledPixel(f.windowcornerx, f.bandscrollx, f.scrollx);
  const int32_t cy = scrolledPixel(f.windowcornery, f.bandscrolly, f.scrolly);
  c.MoveTo(cx, cy);
  c.LineTo(f.bandendx, cy);
  c.MoveTo(cx, cy);
  c.LineTo(cx, f.bandendy);
  c.MoveTo(cx, f.bandendy);
  c.LineTo(f.bandendx, f.bandendy);
  c.MoveTo(f.bandendx, cy);
  c.LineTo(f.bandendx, f.bandendy);
  drawingPen(f);
}

SelectionWindow closeSelectionWindow(TForm_Quorvik& f) {
  TRACE("TForm_Quorvik::closeSelectionWindow");
  f.winoriset = 0;
  eraseWindowBand(f);
  return windowFromCorners(f, f.windowcornerx, f.bandscrollx, f.windowcornery, f.bandscrolly, f.bandendx, f.scrollx,
                           f.bandendy, f.scrolly);
}

bool pointInWindow(const SelectionWindow& w, int64_t x, int64_t y) {
  return w.xmin <= x && x <= w.xmax && w.ymin <= y && y <= w.ymax;
}

bool objectInWindow(const CadObject& o, const SelectionWindow& w) {
  switch (o.kind) {
    case KindPoint: return pointInWindow(w, o.x1, o.y1);
    case KindLine:
    case KindArc:
    // A full circle has both ends at one point, so that single point decides for it.
    case KindSpline: return pointInWindow(w, o.x1, o.y1) || pointInWindow(w, o.x2, o.y2);
    case KindRotatedSpline: {
      double ax, ay, bx, by;
      // The stored ends are in the parabola's own turned frame and can't be compared with the
      // window directly.
      rotatedToDrawing(o, o.x1, o.y1, ax, ay);
      rotatedToDrawing(o, o.x2, o.y2, bx, by);
      return pointInWindow(w, roundhalf(ax), roundhalf(ay)) || pointInWindow(w, roundhalf(bx), roundhalf(by));
    }
    default: return false;
  }
}

}  // namespace engine

BlockOutcome TForm_Quorvik::clickWindowOrigin(ClickContext& c) {
  TRACE("TForm_Quorvik::clickWindowOrigin");
  int entry = -1;
  if (copyseg) entry = 66;
  else if (eraseseg) entry = 67;
  else if (mirrorseg) entry = 68;
  else if (rotateseg) entry = 69;
  else if (routprofsemiauto) entry = 70;
  else if (scalesel) entry = 71;
  else if (modify) entry = 172;
  else if (eraserout) entry = 174;
  else if (protrusion) entry = 409;
  else if (offsetauto && c.env.pocketop < 0) entry = 506;
  else if (offsetauto && c.env.pocketop == 2)
    StaticText4->SetCaption("TIP : 'click to place SECOND point of ZIG-ZAG POCKET WINDOW'");
  if (entry >= 0) StaticText4->SetCaption(MessageTable[entry]);
  engine::startWindow(*this, c);
  return BlockOutcome::Done;
}
