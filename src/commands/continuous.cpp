// Continuous drawing: with a first point placed in line mode, every mouse
// move that changes the cursor adds a stroke from the last point to the
// cursor, stored at once as a line and as a rout element with the current
// tool, so a freehand path becomes a tool path as it is drawn.
#include <algorithm>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/objectstore.h"
#include "commands/undo_push.h"
#include "display/attribute.h"
#include "geometry/convcl.h"
#include "preview3d/rendering3d_form.h"

namespace {

// Whether a point in MachineUnit lies in the region of the polygons that a
// right-click rendering of the 3D window loaded: inside an odd number of
// them, so that a polygon inside another is a hole in its region.
bool inRegion(const TForm_3DRendering& r, int32_t mx, int32_t my) {
  const int32_t count = std::min(r.regioncount, REGIONPOLYGONS);
  bool in = false;
  for (int32_t p = 0; p < count; ++p) {
    const int32_t start = r.regionstart[p], end = std::min(r.regionend[p], REGIONVERTICES);
    if (start < 0 || end - start < 3) continue;
    in ^= r.pointwithinpolygone(end - start, start, r.regionx, r.regiony, mx, my) != 0;
  }
  return in;
}

}  // namespace

void TForm_Quorvik::continuousDrawStep(int32_t x, int32_t y) {
  TRACE("TForm_Quorvik::continuousDrawStep");
  TCanvas& c = *canvas;
  c.Pen.Width = drillpixels;

  DoubleObject v;
  v.x2 = (x + scrollx) / zoomfactor + originx;
  v.y2 = (y + scrolly) / zoomfactor + originy;
  v.kind = KindLine;
  conv.PixelToMachineDouble(v);
  const int32_t mx = machobj.x2, my = machobj.y2;

  // With region polygons loaded the pen is down only inside them: entering
  // one starts a new path there, leaving it lifts the pen.
  if (Form_3DRendering && Form_3DRendering->regiontest) {
    TForm_3DRendering& r = *Form_3DRendering;
    const bool inside = inRegion(r, mx, my);
    const bool was = r.regioninside != 0;
    r.regioninside = inside ? 1 : 0;
    if (inside && !was) {
      if (!roomFor(objnum, 1, "objects")) {
        oriset = 0;
        return;
      }
      c.Pen.Color = pencolorfunc(clRed, 0);
      c.MoveTo(x, y);
      objects[objnum].x1 = mx;
      objects[objnum].y1 = my;
      linepointcount = 1;
      pushUndoSnapshot();
      bandstartx = x, bandstarty = y, bandscrollx = scrollx, bandscrolly = scrolly;
      attribute.UpdateDisplayOfCursorPosition(x, y);
      return;
    }
    if (!inside) {
      if (was) pushUndoSnapshot();
      bandstartx = x, bandstarty = y, bandscrollx = scrollx, bandscrolly = scrolly;
      attribute.UpdateDisplayOfCursorPosition(x, y);
      return;
    }
  }
  if (x == bandstartx && y == bandstarty) return;
  continuousStroke(x, y, mx, my);
}

void TForm_Quorvik::continuousStroke(int32_t x, int32_t y, int32_t mx, int32_t my) {
  TRACE("TForm_Quorvik::continuousStroke");
  TCanvas& c = *canvas;
  // A segment needs its own record and a rout element: at capacity the path
  // stops (the first point is dropped) instead of writing past the stores.
  if (!roomFor(objnum, 1, "objects") || !roomFor(tracecnt, 1, "rout elements")) {
    oriset = 0;
    return;
  }

  c.Pen.Color = pencolorfunc(clRed, 0);
  c.Pen.Style = psSolid;
  c.MoveTo(bandstartx + bandscrollx - scrollx, bandstarty + bandscrolly - scrolly);
  c.LineTo(x, y);

  ++linepointcount;
  CadObject& seg = objects[objnum];
  if (linepointcount != 2 && objnum > 0) {
    // The previous end is copied, not recomputed, so the path has no gaps.
    seg.x1 = objects[objnum - 1].x2;
    seg.y1 = objects[objnum - 1].y2;
  }
  seg.x2 = mx;
  seg.y2 = my;
  seg.kind = KindLine;
  seg.diameter = drilldiameter;
  seg.depth = keepout ? -1000000.0 : depthofcut;
  seg.attrnum = 0;
  routs[tracecnt] = seg;
  routindex[objnum] = tracecnt;
  routedobj[objnum] = 1;
  ++objnum;
  ++tracecnt;
  pushUndoSnapshot();

  bandstartx = x;
  bandstarty = y;
  bandscrollx = scrollx;
  bandscrolly = scrolly;
  attribute.UpdateDisplayOfCursorPosition(x, y);
}
