// The routing clicks: Machine > Rout Automatically (one click rebuilds the
// whole rout list), Machine > Rout Semi-Automatically (one element per
// click, or the objects of a window in chain order), Edit > Attributes
// (tool, depth and attribute of an object and of its element) and
// Erase > Rout(s) (an object loses its element, the others keep theirs).
// The orderings themselves are the toolpath generators'; these blocks ask
// the user, mark what a window holds and show the progress.
#include <algorithm>
#include <cmath>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "display/attribute.h"
#include "display/drawobject.h"
#include "engine/click.h"
#include "engine/click_helpers.h"
#include "engine/edit_helpers.h"
#include "engine/point_resolution.h"
#include "engine/selection.h"
#include "geometry/compute.h"
#include "geometry/convcl.h"
#include "platform/ui.h"
#include "toolpath/routing.h"

using namespace engine;

namespace {

int32_t drawingCount(const TForm_Quorvik& f) { return std::clamp(f.objnum, 0, MAXOBJECTS); }

// The click in MachineUnit, unrounded: the tool point the routings start from.
void toolPoint(const TForm_Quorvik& f, const ClickContext& c, double& tx, double& ty) {
  const ViewPoint v = clickView(f, c.x, c.y);
  tx = v.x * conv.pixtomach;
  ty = v.y * conv.pixtomach;
}

double distance(double tx, double ty, RoutPoint p) {
  const double dx = tx - p.x, dy = ty - p.y;
  return std::sqrt(dx * dx + dy * dy);
}

void refreshProperties(TForm_Quorvik& f, const ClickContext& c) {
  if (f.Edit1->Visible()) f.MseDwnClkEventObjPropfunc(c.x, c.y);
}

// The current tool, depth and attribute written into object i and, when it
// has one, into its rout element. With Keep Out of Routing on, an object
// without an element is kept out of routing instead of taking the depth.
void writeAttributes(TForm_Quorvik& f, int32_t i) {
  CadObject& o = objects[i];
  const bool routed = routedobj[i] == 1 && routindex[i] >= 0 && routindex[i] < std::min(f.tracecnt, MAXOBJECTS);
  const int32_t attr = o.kind == KindPoint ? f.tapnumber : 0;
  o.diameter = f.drilldiameter;
  o.depth = f.keepout && !routed ? KEEPOUTDEPTH : f.depthofcut;
  o.attrnum = attr;
  if (!routed) return;
  CadObject& e = routs[routindex[i]];
  e.diameter = f.drilldiameter;
  e.depth = f.depthofcut;
  e.attrnum = attr;
}

// Object k loses its rout element; the later elements move up one place and
// their objects' links follow. The object itself stays where it is.
void removeRout(TForm_Quorvik& f, int32_t k) {
  const int32_t r = routindex[k];
  if (routedobj[k] != 1 || r < 0 || r >= std::min(f.tracecnt, MAXOBJECTS)) return;
  compute.DeleteRoutObjectFromArray(r, k, 0);
  routedobj[k] = 0;
  const int32_t n = drawingCount(f);
  for (int32_t i = 0; i < n; ++i)
    if (routindex[i] > r) --routindex[i];
  routindex[k] = -1;
}

}  // namespace

BlockOutcome TForm_Quorvik::clickRoutProfil(ClickContext& c) {
  TRACE("TForm_Quorvik::clickRoutProfil");
  if (keepout) {
    ui().MessageBox(
        "To apply rout automatically, first uncheck the 'Keep Out of Routing'.\n"
        "Go to Menu [Option] -> [Keep Out of Routing]",
        "Warning !", MB_OK);
    refocus = 1;
    // The mode stays armed: once the option is off, the next click routes.
    return BlockOutcome::EndClickSilently;
  }
  waitsavedtip = StaticText4->Caption();
  StaticText4->SetCaption(WAITTEXT);
  routautonoticefunc();

  const int32_t n = drawingCount(*this);
  if (std::any_of(routedobj, routedobj + n, [](uint8_t r) { return r != 0; })) {
    const int answer = ui().MessageBox(MessageTable[493], MessageTable[404], MB_YESNO);
    refocus = 1;
    if (answer == IDNO) {
      StaticText4->SetCaption(waitsavedtip);
      return BlockOutcome::EndClick;
    }
  }
  ui().Beep();

  double tx, ty;
  toolPoint(*this, c, tx, ty);
  const RoutingResult result = routAutomaticallyFrom(tx, ty);
  routprof = 0;
  if (canvas) canvas->Pen.Width = 1;
  if (!result.complete) {
    ui().MessageBox(result.message, MessageTable[404], MB_OK);
    refocus = 1;
  }
  StaticText4->SetCaption("TIP : 'To save sequence of machining select -> Menu | Machine | Export'");
  pushUndo();
  return BlockOutcome::Done;
}

BlockOutcome TForm_Quorvik::clickRoutProfilSemiAuto(ClickContext& c) {
  TRACE("TForm_Quorvik::clickRoutProfilSemiAuto");
  const int32_t k = nearestobj;
  // A keep-out object is never routed; the click does nothing.
  if (!validObject(*this, k) || routedobj[k] || objects[k].depth <= -1.0) return BlockOutcome::NotHandled;
  if (!roomForRouts(*this)) return BlockOutcome::Done;

  double tx, ty;
  toolPoint(*this, c, tx, ty);
  const CadObject& o = objects[k];
  const RoutPoint p1 = drawingPoint(o, false);
  const RoutPoint p2 = o.kind == KindPoint ? NOPOINT : drawingPoint(o, true);
  bool reversed = distance(tx, ty, p2) < distance(tx, ty, p1);
  // Both ends of a full circle are one point: the side of the click decides.
  if (o.kind == KindArc && o.x1 == o.x2 && o.y1 == o.y2) reversed = ty < o.y1;

  setRoutPen(true);
  const bool added = appendRoutElement(k, reversed);
  setRoutPen(false);
  if (!added) return BlockOutcome::Done;
  StaticText4->SetCaption(MessageTable[82]);
  ui().Beep();
  clearEntries(routs, tracecnt);
  newroutmark = 1;
  refreshProperties(*this, c);
  pushUndo();
  return BlockOutcome::Done;
}

BlockOutcome TForm_Quorvik::clickRoutSemiAutoWindow(ClickContext&) {
  TRACE("TForm_Quorvik::clickRoutSemiAutoWindow");
  StaticText4->SetCaption(WAITTEXT);
  routwindownoticefunc();
  ui().Beep();
  const int32_t n = drawingCount(*this);
  std::fill_n(selectedobj, n, 0);
  const SelectionWindow w = closeSelectionWindow(*this);

  // The window's routable objects; the routing goes on from the end of the
  // latest element among them, or from the origin when none is routed.
  int32_t latest = -1, from = -1;
  for (int32_t i = 0; i < n; ++i) {
    if (objects[i].depth <= -1.0 || !objectInWindow(objects[i], w)) continue;
    selectedobj[i] = 1;
    if (routedobj[i] && routindex[i] > latest && routindex[i] < std::min(tracecnt, MAXOBJECTS))
      latest = routindex[i], from = i;
  }
  RoutPoint start{0, 0};
  if (from >= 0) start = drawingPoint(routs[latest], true);
  routsemiautoinwindowfunc(start.x, start.y);
  return BlockOutcome::Done;
}

BlockOutcome TForm_Quorvik::clickModifyObject(ClickContext& c) {
  TRACE("TForm_Quorvik::clickModifyObject");
  const int32_t i = nearestobj;
  if (!validObject(*this, i)) return BlockOutcome::NotHandled;
  writeAttributes(*this, i);
  ui().Beep();
  refreshProperties(*this, c);
  StaticText4->SetCaption(MessageTable[188]);
  pushUndo();
  return BlockOutcome::Done;
}

BlockOutcome TForm_Quorvik::clickModifyWindow(ClickContext& c) {
  TRACE("TForm_Quorvik::clickModifyWindow");
  StaticText4->SetCaption(MessageTable[171]);
  const SelectionWindow w = closeSelectionWindow(*this);
  int32_t modified = 0;
  for (int32_t i = 0; i < drawingCount(*this); ++i) {
    if (!objectInWindow(objects[i], w)) continue;
    writeAttributes(*this, i);
    refreshProperties(*this, c);
    // A large window would otherwise ring for every object.
    if (++modified <= 3) ui().Beep();
  }
  MseDwnClkEventObjPropfunc(c.x, c.y);
  pushUndo();
  return BlockOutcome::Done;
}

BlockOutcome TForm_Quorvik::clickEraseRoutObject(ClickContext& c) {
  TRACE("TForm_Quorvik::clickEraseRoutObject");
  const int32_t k = nearestobj;
  if (!validObject(*this, k) || routedobj[k] != 1) return BlockOutcome::NotHandled;
  removeRout(*this, k);
  repaintFull(*this);
  StaticText4->SetCaption(MessageTable[189]);
  refreshProperties(*this, c);
  pushUndo();
  return BlockOutcome::Done;
}

BlockOutcome TForm_Quorvik::clickEraseRoutWindow(ClickContext&) {
  TRACE("TForm_Quorvik::clickEraseRoutWindow");
  StaticText4->SetCaption(MessageTable[173]);
  const SelectionWindow w = closeSelectionWindow(*this);
  for (int32_t i = 0; i < drawingCount(*this); ++i)
    if (routedobj[i] && objectInWindow(objects[i], w)) removeRout(*this, i);
  repaintFull(*this);
  pushUndo();
  return BlockOutcome::Done;
}
