/*
 * Gives the click blocks their shared drawing, marking, capacity and removal steps. The form holds
 * the state between clicks: band corners, marking positions, step flags and object counts. The
 * marking functions switch the canvas pen and put the drawing pen back, so a block can go on
 * drawing after calling them. Capacity checks come before any append, and removal keeps the
 * routing arrays in step with the object array.
 */
#include "engine/click_helpers.h"

#include "app/calltrace.h"
#include "app/form.h"
#include "app/objectstore.h"
#include "display/drawobject.h"
#include "engine/click.h"
#include "geometry/compute.h"

namespace engine {

const char* const WAITTEXT =
    "Please Wait ... Please Wait ... Please Wait ... Please Wait ... Please Wait ... Please Wait ... "
    "Please Wait ... Please Wait ... Please Wait ... Please Wait ... Please Wait ...  Please Wait ... "
    "Please Wait ... Please Wait ... Please Wait ... Please Wait ... Please Wait ... Please Wait ...";

void drawingPen(TForm_Quorvik& f) { f.canvas->Pen.Color = f.pencolorfunc(clRed, 0); }
void backgroundPen(TForm_Quorvik& f) { f.canvas->Pen.Color = f.pencolorfunc(clBtnFace, 1); }

void setMarking(TForm_Quorvik& f, int which, ViewPoint v) {
  (which == 1 ? f.marking1x : f.marking2x) = v.x;
  (which == 1 ? f.marking1y : f.marking2y) = v.y;
  f.canvas->Pen.Color = clGreen;
  drawobject.Marking(v.x, v.y);
  drawingPen(f);
}

void eraseMarking(TForm_Quorvik& f, int which) {
  double& x = which == 1 ? f.marking1x : f.marking2x;
  const double y = which == 1 ? f.marking1y : f.marking2y;
  // A negative x means no marking is shown. x is a reference into the form, so resetting it below
  // clears the flag, while y keeps its old value.
  if (x >= 0) {
    backgroundPen(f);
    drawobject.Marking(x, y);
    drawingPen(f);
  }
  x = -1.0;
}

void setNewObjectTool(const TForm_Quorvik& f, CadObject& o, int32_t attrnum) {
  o.diameter = f.drilldiameter;
  o.depth = f.keepout ? KEEPOUTDEPTH : f.depthofcut;
  o.attrnum = attrnum;
}

CadObject newObject(const TForm_Quorvik& f, int32_t kind, int32_t attrnum) {
  // Fields not set here keep the values of the blank record; the caller adds the geometry.
  CadObject o = emptyobject;
  o.kind = kind;
  setNewObjectTool(f, o, attrnum);
  return o;
}

bool roomForObjects(const TForm_Quorvik& f, int32_t n) { return roomFor(f.objnum, n, "objects"); }
bool roomForRouts(const TForm_Quorvik& f, int32_t n) { return roomFor(f.tracecnt, n, "rout elements"); }

// objnum is not advanced, so the slot stays uncounted until an append.
CadObject* pendingSlot(TForm_Quorvik& f) { return roomForObjects(f) ? &objects[f.objnum] : nullptr; }

bool appendNewObject(const CadObject& o) { return appendObject(o); }

void pushUndo() { drawobject.Undo(); }

void removeObjectWithRout(TForm_Quorvik& f, int32_t k) {
  TRACE("TForm_Quorvik::removeObjectWithRout");
  const int32_t count = std::min(f.objnum, MAXOBJECTS);
  if (k < 0 || k >= count) return;
  if (routedobj[k] == 1) {
    compute.DeleteRoutObjectFromArray(routindex[k], k, 1);
  } else {
    // An unrouted object has no rout element to delete, so only its entries close up. With count 4
    // and k 1, slots 1 and 2 take over 2 and 3, and slot 3 becomes 0 and -1.
    for (int32_t i = k; i < count; ++i) {
      const bool next = i + 1 < count;
      routedobj[i] = next ? routedobj[i + 1] : 0;
      routindex[i] = next ? routindex[i + 1] : -1;
    }
  }
  compute.DeleteObjectFromArray(k);
}

void endThreePointEntry(TForm_Quorvik& f, const ClickContext& c) {
  f.oriset = 0;
  f.pt2set = 0;
  f.bandstartx = c.x;
  f.bandstarty = c.y;
  f.secondpointpixelx = 0;
  f.secondpointpixely = 0;
}

void startWindow(TForm_Quorvik& f, const ClickContext& c) {
  f.windowcornerx = c.x;
  f.windowcornery = c.y;
  f.bandendx = c.x;
  f.bandendy = c.y;
  f.bandscrollx = f.scrollx;
  f.bandscrolly = f.scrolly;
  f.winoriset = 1;
}

void startFreeFirstPoint(TForm_Quorvik& f, const ClickContext& c, ViewPoint v) {
  f.bandstartx = f.bandendx = c.x;
  f.bandstarty = f.bandendy = c.y;
  setMarking(f, 1, v);
  const MachinePoint p = viewToMachine(v);
  f.firstpointx = p.x;
  f.firstpointy = p.y;
  f.oriset = 1;
}

// With the axis at 100, a span of 100 to 250 gives -1, 20 to 100 gives 1, and 50 to 150 gives 0.
int32_t towardTurningAxis(TForm_Quorvik& f, int32_t lo, int32_t hi) {
  const int32_t axisy = f.usertoaxisyfunc(0);
  if (lo >= axisy && hi > axisy) return -1;
  if (hi <= axisy && lo < axisy) return 1;
  if (lo == axisy && hi == axisy) return f.coordinatesystem == 1 ? -1 : 1;
  return 0;
}

bool validObject(const TForm_Quorvik& f, int32_t k) { return k >= 0 && k < f.objnum && k < MAXOBJECTS; }

}  // namespace engine
