// Continuous drawing: with a first point placed in line mode, every mouse
// move that changes the cursor adds a stroke from the last point to the
// cursor, stored at once as a line and as a rout element with the current
// tool, so a freehand path becomes a tool path as it is drawn.
#include "app/calltrace.h"
#include "app/form.h"
#include "app/objectstore.h"
#include "commands/undo_push.h"
#include "display/attribute.h"
#include "geometry/convcl.h"

void TForm_Quorvik::continuousDrawStep(int32_t x, int32_t y) {
  TRACE("TForm_Quorvik::continuousDrawStep");
  TCanvas& c = *canvas;
  c.Pen.Width = drillpixels;
  if (x == bandstartx && y == bandstarty) return;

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

  DoubleObject v;
  v.x2 = (x + scrollx) / zoomfactor + originx;
  v.y2 = (y + scrolly) / zoomfactor + originy;
  v.kind = KindLine;
  conv.PixelToMachineDouble(v);
  const int32_t mx = machobj.x2, my = machobj.y2;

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
