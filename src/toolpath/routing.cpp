// The rout element rule and automatic routing as a whole-drawing pass.
#include "toolpath/routing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "commands/draw_record.h"
#include "display/drawobject.h"
#include "geometry/compute.h"
#include "geometry/geometry_internal.h"
#include "toolpath/routing_internal.h"

RoutPoint drawingPoint(const CadObject& o, bool second) {
  const int32_t x = second ? o.x2 : o.x1, y = second ? o.y2 : o.y1;
  if (o.kind != KindRotatedSpline) return {x, y};
  double wx, wy;
  geom::Frame::of(o).toWorld(x, y, wx, wy);
  return {roundhalf(wx), roundhalf(wy)};
}

void setRoutPen(bool wide) {
  TForm_Quorvik& f = *Form_Quorvik;
  if (!f.canvas) return;
  f.canvas->Pen.Color = f.pencolorfunc(255, 0);
  f.canvas->Pen.Width = wide ? f.drillpixels : 1;
}

CadObject arcThroughItsEnds(const CadObject& a) {
  // Within this of its ends, an arc is as its whole units can put it.
  constexpr double SLACK = 2.0;
  constexpr double DEG = 3.14159265358979323846 / 180.0;
  if (a.kind != KindArc) return a;
  const double sweep = (static_cast<double>(a.endangle) - a.beginangle) / 3600.0;
  const double px = a.x1, py = a.y1, qx = a.x2, qy = a.y2, l = std::hypot(qx - px, qy - py);
  // A whole circle has one point for both ends.
  if (!(sweep > 0 && sweep < 360) || !(l > 0)) return a;
  const double b0 = a.beginangle / 3600.0 * DEG, b1 = a.endangle / 3600.0 * DEG;
  const double off = std::max(std::hypot(a.x3 + a.radius * std::cos(b0) - px, a.y3 + a.radius * std::sin(b0) - py),
                              std::hypot(a.x3 + a.radius * std::cos(b1) - qx, a.y3 + a.radius * std::sin(b1) - qy));
  if (!(off > SLACK)) return a;
  // The arc of its own radius through both ends, or of half the chord
  // where they lie farther apart than its diameter; its size, which the
  // pockets read, stays. Its centre lies on the perpendicular through the
  // chord's middle, on the left of a counter-clockwise arc of at most half
  // a turn and on the right of a longer one.
  const double ux = -(qy - py) / l, uy = (qx - px) / l, mx = (px + qx) / 2, my = (py + qy) / 2;
  const double r = a.radius, side = sweep <= 180 ? 1.0 : -1.0;
  const double along = r > l / 2 ? side * std::sqrt(r * r - l * l / 4) : 0.0;
  CadObject o = a;
  o.x3 = roundhalf(mx + along * ux), o.y3 = roundhalf(my + along * uy);
  if (along == 0.0) o.radius = roundhalf((std::hypot(px - o.x3, py - o.y3) + std::hypot(qx - o.x3, qy - o.y3)) / 2);
  double b = std::atan2(py - o.y3, px - o.x3) / DEG, e = std::atan2(qy - o.y3, qx - o.x3) / DEG;
  b += 360 * std::round((a.beginangle / 3600.0 - b) / 360);
  e += 360 * std::round((b + sweep - e) / 360);
  if (!(e > b) || o.radius <= 0) return a;
  o.beginangle = roundhalf(b * 3600), o.endangle = roundhalf(e * 3600);
  return o;
}

CadObject routElementOf(const CadObject& obj, bool reversed) {
  CadObject e = arcThroughItsEnds(obj);
  if (e.kind == KindPoint) {
    e.x2 = e.x1, e.y2 = e.y1;
  } else if (reversed) {
    std::swap(e.x1, e.x2);
    std::swap(e.y1, e.y2);
    if (e.kind == KindArc) std::swap(e.beginangle, e.endangle);
  }
  return e;
}

bool movesNowhere(const CadObject& o) {
  if ((o.kind != KindLine && o.kind != KindArc) || o.x1 != o.x2 || o.y1 != o.y2) return false;
  constexpr int64_t HALFTURN = 648000;
  return o.kind == KindLine || std::llabs(int64_t{o.endangle} - o.beginangle) <= HALFTURN;
}

bool appendRoutElement(int32_t i, bool reversed, bool draw, bool quiet) {
  TForm_Quorvik& f = *Form_Quorvik;
  if (i < 0 || i >= f.objnum) return false;
  const CadObject e = routElementOf(objects[i], reversed);
  const int32_t r = f.tracecnt;
  if (!appendRout(e, quiet)) return false;
  routindex[i] = r;
  routedobj[i] = 1;
  // The next free slot stays empty, as the rout links require.
  if (f.tracecnt < MAXOBJECTS) routs[f.tracecnt] = emptyobject;
  if (draw) drawObjectRecord(objects[i]);
  return true;
}

bool appendRoutedObject(const CadObject& rec, bool draw, bool quiet) {
  TForm_Quorvik& f = *Form_Quorvik;
  if (!roomFor(f.objnum, 1, "objects", quiet) || !roomFor(f.tracecnt, 1, "rout elements", quiet)) return false;
  const int32_t i = f.objnum;
  appendObject(rec, true);
  if (draw) drawObjectRecord(objects[i]);
  const int32_t r = f.tracecnt;
  appendRout(arcThroughItsEnds(objects[i]), true);
  routindex[i] = r;
  routedobj[i] = 1;
  if (f.tracecnt < MAXOBJECTS) routs[f.tracecnt] = emptyobject;
  return true;
}

namespace routing {

// A routable object: kinds 2 to 6 (keep-out objects are emptied for the run).
inline bool routable(const CadObject& o) { return o.kind >= KindSpline && o.kind <= KindPoint; }

// A point of a walk's result, NOPOINT when it counts as missing.
inline RoutPoint present(const CadObject& o, bool second) {
  if (second && o.kind == KindPoint) return NOPOINT;
  const RoutPoint p = drawingPoint(o, second);
  if (p.x >= 999999 || p.y >= 999999) return NOPOINT;
  return p;
}

Choice chooseStart(const Walk& back, const Walk& fwd, int32_t n0, double tx, double ty) {
  const CadObject& o = objects[n0];
  const RoutPoint p1 = drawingPoint(o, false);
  const RoutPoint p2 = o.kind == KindPoint ? NOPOINT : drawingPoint(o, true);
  const double d1 = dist(tx, ty, p1), d2 = dist(tx, ty, p2);
  Choice c{n0, d2 < d1};
  const RoutPoint cs = back.moved ? present(objects[back.obj], back.rev) : NOPOINT;
  const RoutPoint ce = fwd.moved ? present(objects[fwd.obj], !fwd.rev) : NOPOINT;
  const bool hascs = !(cs == NOPOINT), hasce = !(ce == NOPOINT);
  if (hascs && hasce) {
    if (dist(tx, ty, ce) >= dist(tx, ty, cs)) c = {back.obj, back.rev};
    else c = {fwd.obj, !fwd.rev};
  } else if (hascs) {
    const double ds = dist(tx, ty, cs);
    if (ds < d1 && ds < d2) c = {back.obj, back.rev};
  } else if (hasce) {
    const double de = dist(tx, ty, ce);
    if (de < d1 && de < d2) c = {fwd.obj, !fwd.rev};
  }
  return c;
}

namespace {

// The plain walks of the rule, over the whole list in index order. A sweep
// that moves nowhere leaves the state as it was, so the sweeps after it are
// skipped.
Walk plainWalk(int32_t n0, bool forward, int32_t n) {
  Walk w{n0, false, false};
  for (int32_t sweep = 0; sweep < n; ++sweep) {
    bool movedthis = false;
    for (int32_t j = 0; j < n; ++j) {
      if (j == w.obj) continue;
      const CadObject& o = objects[j];
      if (routedobj[j] || !routable(o)) continue;
      const CadObject& cur = objects[w.obj];
      const RoutPoint s = drawingPoint(cur, forward ? !w.rev : w.rev);
      if (s == drawingPoint(o, false)) w.obj = j, w.rev = !forward;
      else if (s == drawingPoint(o, true)) w.obj = j, w.rev = forward;
      else continue;
      w.moved = movedthis = true;
      if (w.obj == n0) return w;
    }
    if (!movedthis) break;
  }
  return w;
}

void plainFollow(int32_t n, bool& full) {
  TForm_Quorvik& f = *Form_Quorvik;
  for (int32_t sweep = 0; sweep < n && !full; ++sweep) {
    bool movedthis = false;
    for (int32_t j = 0; j < n; ++j) {
      const CadObject& o = objects[j];
      if (routedobj[j] || !routable(o)) continue;
      const RoutPoint e = drawingPoint(routs[f.tracecnt - 1], true);
      bool rev;
      if (drawingPoint(o, false) == e) rev = false;
      else if (drawingPoint(o, true) == e) rev = true;
      else continue;
      if (!appendRoutElement(j, rev, false)) {
        full = true;
        return;
      }
      movedthis = true;
    }
    if (!movedthis) break;
  }
}

class PlainRouter : public Router {
 public:
  explicit PlainRouter(int32_t n) : n_(n) {}
  bool nearest(int32_t x, int32_t y, int32_t& obj, double& d) override {
    d = compute.MinimumDistanceConsideringAllObjects(x, y, 1);
    obj = Form_Quorvik->nearestobj;
    return d < 999999.0 && obj >= 0 && obj < n_ && objects[obj].kind >= 1;
  }
  Walk walk(int32_t n0, bool forward) override { return plainWalk(n0, forward, n_); }
  void follow(bool& full) override { plainFollow(n_, full); }
  bool anyLeft() override { return true; }

 private:
  int32_t n_;
};

}  // namespace

std::unique_ptr<Router> makePlainRouter(int32_t n) { return std::make_unique<PlainRouter>(n); }

RoutingResult run(Router& router, int32_t picked, bool pickedreversed) {
  TForm_Quorvik& f = *Form_Quorvik;
  const int32_t n = std::clamp(f.objnum, 0, MAXOBJECTS);
  RoutingResult result;
  bool full = false;
  const auto append = [&](int32_t i, bool rev) {
    if (!appendRoutElement(i, rev, false)) full = true;
    return !full;
  };
  if (picked >= 0 && picked < n && routable(objects[picked]) && append(picked, pickedreversed)) {
    router.follow(full);
    for (int32_t pass = 1; pass < n && !full; ++pass) {
      if (f.tracecnt >= n || !router.anyLeft()) break;
      const RoutPoint t = drawingPoint(routs[f.tracecnt - 1], true);
      int32_t n0;
      double d;
      // Nothing found now means nothing will be: the set searched only shrinks.
      if (!router.nearest(t.x, t.y, n0, d)) break;
      const Walk back = router.walk(n0, false);
      const Walk fwd = router.walk(n0, true);
      const Choice c = chooseStart(back, fwd, n0, t.x, t.y);
      f.nearestobj = c.obj;
      if (!append(c.obj, c.reversed)) break;
      router.follow(full);
    }
  }
  result.elements = f.tracecnt;
  if (full) {
    result.complete = false;
    result.message = capacityMessage("rout elements");
  }
  return result;
}

}  // namespace routing

namespace {

// The rebuild around the passes: every earlier element goes, objects kept
// out of routing are set aside for the run, and the count is taken from the
// links at the end. The first object is the picked one, or the one nearest
// to the tool point when `picked` is negative.
RoutingResult rebuild(bool fast, int32_t picked, bool pickedreversed, double tx, double ty) {
  TForm_Quorvik& f = *Form_Quorvik;
  const int32_t n = std::clamp(f.objnum, 0, MAXOBJECTS);
  for (int32_t i = 0; i < n; ++i) routedobj[i] = 0, routindex[i] = -1;
  clearEntries(routs);
  f.tracecnt = 0;
  // An empty slot never joins a chain and is never found by the search.
  std::copy_n(objects, n, objectstemp);
  const bool pickedkeptout = picked >= 0 && picked < n && objects[picked].depth <= -1.0;
  for (int32_t i = 0; i < n; ++i)
    if (objects[i].depth <= -1.0) objects[i] = emptyobject;
  const uint8_t routprof = f.routprof, shift = f.shiftpressed;
  f.routprof = 1;
  f.shiftpressed = 0;

  RoutingResult result;
  std::unique_ptr<routing::Router> router;
  if (fast) router = routing::makeFastRouter(n);
  else router = routing::makePlainRouter(n);
  if (picked < 0) {
    int32_t n0;
    double d;
    if (router->nearest(roundhalf(tx), roundhalf(ty), n0, d)) {
      const CadObject& o = objects[n0];
      const double d1 = routing::dist(tx, ty, drawingPoint(o, false));
      const double d2 = routing::dist(tx, ty, o.kind == KindPoint ? NOPOINT : drawingPoint(o, true));
      picked = n0, pickedreversed = d2 < d1;
    }
  }
  if (!pickedkeptout) result = routing::run(*router, picked, pickedreversed);

  f.routprof = routprof;
  f.shiftpressed = shift;
  std::copy_n(objectstemp, n, objects);
  int32_t routed = 0;
  for (int32_t i = 0; i < n; ++i) routed += routedobj[i] ? 1 : 0;
  f.tracecnt = routed;
  clearEntries(routs, routed);
  result.elements = routed;
  return result;
}

}  // namespace

RoutingResult routAutomatically(int32_t picked, bool pickedreversed, bool fast) {
  TRACE("TForm_Quorvik::routAutomatically");
  if (picked < 0) return {};
  return rebuild(fast, picked, pickedreversed, 0.0, 0.0);
}

RoutingResult routAutomaticallyFrom(double tx, double ty, bool fast) {
  TRACE("TForm_Quorvik::routAutomaticallyFrom");
  return rebuild(fast, -1, false, tx, ty);
}
