// Semi-automatic routing of the objects marked in a rout window.
#include <algorithm>
#include <cmath>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "display/drawobject.h"
#include "geometry/compute.h"
#include "platform/ui.h"
#include "toolpath/routing.h"
#include "toolpath/routing_internal.h"

namespace {

// A walk from N's first or second end point: it keeps the object it stands
// on and that object's free end, and moves only onto objects not yet routed
// (an object already routed would otherwise be routed a second time).
struct SemiWalk {
  int32_t obj = -1;
  bool freesecond = false;  // the free end is the object's second end point
  bool moved = false;
};

SemiWalk semiWalk(int32_t n0, bool fromsecond, int32_t n) {
  SemiWalk w{n0, fromsecond, false};
  for (int32_t sweep = 0; sweep < n; ++sweep) {
    bool movedthis = false;
    for (int32_t j = 0; j < n; ++j) {
      if (j == w.obj || routedobj[j]) continue;
      const CadObject& o = objects[j];
      if (o.kind < KindSpline || o.kind > KindPoint) continue;
      const RoutPoint free = drawingPoint(objects[w.obj], w.freesecond);
      if (drawingPoint(o, false) == free) w.obj = j, w.freesecond = true;
      else if (drawingPoint(o, true) == free) w.obj = j, w.freesecond = false;
      else continue;
      w.moved = movedthis = true;
      if (w.obj == n0) return w;
    }
    if (!movedthis) break;
  }
  return w;
}

// The walk's end, NOPOINT when it has none.
RoutPoint walkEnd(const SemiWalk& w) {
  if (!w.moved) return NOPOINT;
  const CadObject& o = objects[w.obj];
  if (w.freesecond && o.kind == KindPoint) return NOPOINT;
  const RoutPoint p = drawingPoint(o, w.freesecond);
  return p.x >= 999999 ? NOPOINT : p;
}

bool eligibleStart(int32_t i) { return i >= 0 && !routedobj[i] && objects[i].depth > -1.0; }

}  // namespace

void TForm_Quorvik::routsemiautoinwindowfunc(int32_t x, int32_t y) {
  TRACE("TForm_Quorvik::routsemiautoinwindowfunc");
  setRoutPen(true);
  routprof = 1;
  // The nearest-object search looks only at the window's marked objects.
  const uint8_t semiauto = routprofsemiauto, window = winchk;
  routprofsemiauto = 1, winchk = 1;
  const int32_t n = std::clamp(objnum, 0, MAXOBJECTS);
  double px = x, py = y;
  bool full = false;
  for (int32_t cycle = 0; cycle < n && !full; ++cycle) {
    const double d = compute.MinimumDistanceConsideringAllObjects(static_cast<int32_t>(px), static_cast<int32_t>(py), 1);
    const int32_t nn = nearestobj;
    if (d >= 999999.0 || nn < 0 || nn >= n || objects[nn].kind < 1 || routedobj[nn]) break;

    // The chain's two ends, and where to enter it.
    const SemiWalk back = semiWalk(nn, false, n), fwd = semiWalk(nn, true, n);
    const RoutPoint be = walkEnd(back), fe = walkEnd(fwd);
    const CadObject& o = objects[nn];
    const double df = routing::dist(px, py, drawingPoint(o, false));
    const double ds = routing::dist(px, py, o.kind == KindPoint ? NOPOINT : drawingPoint(o, true));
    int32_t start = nn;
    bool reversed = ds < df;
    const bool hasb = !(be == NOPOINT), hasf = !(fe == NOPOINT);
    const auto take = [&](const SemiWalk& w) {
      if (eligibleStart(w.obj)) start = w.obj, reversed = w.freesecond;
    };
    if (hasb && hasf) {
      take(routing::dist(px, py, be) <= routing::dist(px, py, fe) ? back : fwd);
    } else if (hasb || hasf) {
      const double de = routing::dist(px, py, hasb ? be : fe);
      if (de < df && de < ds) take(hasb ? back : fwd);
    }
    if (!appendRoutElement(start, reversed)) break;

    // Follow the chain through the window's objects.
    for (int32_t sweep = 0; sweep < n && !full; ++sweep) {
      bool movedthis = false;
      for (int32_t j = 0; j < n; ++j) {
        if (!selectedobj[j] || routedobj[j] || !eligibleStart(j)) continue;
        const CadObject& c = objects[j];
        if (c.kind < KindSpline || c.kind > KindPoint) continue;
        const RoutPoint e = drawingPoint(routs[tracecnt - 1], true);
        bool rev;
        if (drawingPoint(c, false) == e) rev = false;
        else if (drawingPoint(c, true) == e) rev = true;
        else continue;
        if (!appendRoutElement(j, rev)) {
          full = true;
          break;
        }
        movedthis = true;
      }
      if (!movedthis) break;
    }
    const RoutPoint e = drawingPoint(routs[tracecnt - 1], true);
    px = e.x, py = e.y;
  }
  routprofsemiauto = semiauto, winchk = window;

  setRoutPen(false);
  std::fill_n(selectedobj, n, 0);
  StaticText4->SetCaption(MessageTable[73]);
  drawobject.Undo();
}

void TForm_Quorvik::routwindownoticefunc() {
  TRACE("TForm_Quorvik::routwindownoticefunc");
  if (objnum <= 10 || routwindowwarned) return;
  for (int b = 0; b < 3; ++b) ui().Beep();
  ui().MessageBox(MessageTable[553], MessageTable[554], MB_OK);
  refocus = 1;
  routwindowwarned = 1;
}

void TForm_Quorvik::routautonoticefunc() {
  TRACE("TForm_Quorvik::routautonoticefunc");
  if (objnum <= 10 || routautowarned) return;
  ui().MessageBox(MessageTable[560], MessageTable[554], MB_OK);
  refocus = 1;
  routautowarned = 1;
}
