// The fillet: a click near the corner where two objects meet end to end
// rounds that corner. Both objects are offset by the radius toward the
// click; where the offsets meet is the centre of the fillet. Normals through
// the centre give the tangent points, both objects are cut back to them and
// an arc through the tangent points joins them.
//
// Every record the click appends before the arc is temporary. A click that
// fails for any reason leaves the drawing and its rout elements exactly as
// they were: the two records are put back, the temporary records go, and the
// rout elements of the two objects are only taken away once the fillet
// exists.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "display/drawobject.h"
#include "engine/click.h"
#include "engine/click_helpers.h"
#include "engine/point_resolution.h"
#include "engine/trim_helpers.h"
#include "geometry/compute.h"
#include "geometry/convcl.h"
#include "platform/ui.h"
#include "toolpath/joints.h"
#include "toolpath/pocket_form.h"
#include "toolpath/routing.h"

namespace {

constexpr double FILLETPI = 3.14159265359;
// The most records one fillet click appends before it removes them again.
constexpr int32_t FILLETRECORDS = 12;

struct Pt {
  int32_t x = 0, y = 0;
  bool operator==(const Pt&) const = default;
};

// End points in drawing coordinates (a rotated parabola's are in its frame).
Pt endOf(const CadObject& o, bool second) {
  if (o.kind == KindRotatedSpline) {
    const RoutPoint p = drawingPoint(o, second);
    return {p.x, p.y};
  }
  return second ? Pt{o.x2, o.y2} : Pt{o.x1, o.y1};
}

// Direction of the segment from A to B, degrees.
double direction(double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  if (std::fabs(dx) < 1e-6) return dy > 0 ? 90.0 : -90.0;
  if (std::fabs(dy) < 1e-6) return dx > 0 ? 0.0 : 180.0;
  return std::atan2(dy, dx) * 180.0 / FILLETPI;
}
double direction(const CadObject& o) { return direction(o.x1, o.y1, o.x2, o.y2); }

double length(const CadObject& o) { return std::hypot(double(o.x2) - o.x1, double(o.y2) - o.y1); }

// The direction, in radians, in which an object leaves the point k at one
// of its ends (`second` names which): a line and a parabola toward their
// other end, an arc along its tangent there.
double awayFrom(const CadObject& o, bool second, Pt k) {
  if (o.kind == KindArc) {
    const double a = (second ? o.endangle : o.beginangle) / 3600.0 * FILLETPI / 180.0;
    return second ? std::atan2(-std::cos(a), std::sin(a)) : std::atan2(std::cos(a), -std::sin(a));
  }
  const Pt other = endOf(o, !second);
  return std::atan2(double(other.y) - k.y, double(other.x) - k.x);
}

bool within9(Pt a, Pt b) { return std::llabs(int64_t{a.x} - b.x) < 10 && std::llabs(int64_t{a.y} - b.y) < 10; }

bool curve(int32_t k) { return k == KindArc || k == KindSpline || k == KindRotatedSpline; }
bool filletKind(int32_t k) { return k == KindLine || curve(k); }

// The four end-point matches of two objects: equal ends, or failing those
// the nearest pair within the drawing tolerance (`near`). Only the ends of s that
// `sfirst` and `ssecond` allow count.
struct Matches {
  bool M = false, N = false, O = false, P = false;
  bool near = false;
  bool any() const { return M || N || O || P; }
};
Matches matches(const CadObject& s, const CadObject& c, bool sfirst = true, bool ssecond = true) {
  const Pt s1 = endOf(s, false), s2 = endOf(s, true), c1 = endOf(c, false), c2 = endOf(c, true);
  const int32_t sx[2] = {s1.x, s2.x}, sy[2] = {s1.y, s2.y}, cx[2] = {c1.x, c2.x}, cy[2] = {c1.y, c2.y};
  const offsetting::Touch t = offsetting::jointEnds(sx, sy, cx, cy, sfirst, ssecond);
  return {t.ff, t.fs, t.sf, t.ss, t.near};
}

enum class Pair { None, TwoLines, LineArc, TwoArcs, LineParabola };

const char* const INSIDELINES =
    "The fillet could not be created!\nMove the mouse on the inside of the line intersection and click again.";
const char* const INSIDELINEARC =
    "The fillet could not be created!\nMove the mouse on the inside of the line and arc intersection and click "
    "again.";
const char* const INSIDEARCS =
    "The fillet could not be created!\nMove the mouse on the inside of the arcs intersection and click again.";

// One fillet click, from the search to the clean-up.
class Fillet {
 public:
  Fillet(TForm_Quorvik& f, double qx, double qy) : f_(f), qx_(qx), qy_(qy), F_(f.objnum) {}

  void run(int32_t clicked);

 private:
  void fail(const char* message = nullptr) {
    if (failed_) return;
    failed_ = true;
    if (message) {
      ui().Beep();
      ui().MessageBox(message, "Warning !", MB_OK);
    }
  }
  int32_t add(const CadObject& o) {
    const int32_t i = f_.objnum;
    appendObject(o, true);
    routedobj[i] = 0, routindex[i] = -1;
    return i;
  }
  CadObject line(Pt a, Pt b) const {
    CadObject o = emptyobject;
    o.kind = KindLine;
    o.x1 = a.x, o.y1 = a.y, o.x2 = b.x, o.y2 = b.y;
    return o;
  }
  bool offset(int32_t obj) {
    return f_.offsetautosegmentfunc(qx_, qy_, obj, 1, 0) == OffsetOutcome::Made;
  }
  void erase(const CadObject& o) {
    engine::backgroundPen(f_);
    engine::drawObjectRecord(o);
  }
  int32_t chooseChord();
  bool tangent(const CadObject& normal, int32_t obj, bool isS, Pt& t);
  bool trim(int32_t obj, Pt t, Pt shared, bool sharedFirst);
  void cleanUp();

  TForm_Quorvik& f_;
  double qx_, qy_;
  int32_t F_;
  int32_t S_ = -1, C_ = -1;
  CadObject savedS_{}, savedC_{};
  bool nearP1_ = true, sharedIsC1_ = false, failed_ = false;
  Pair pair_ = Pair::None;
};

int32_t Fillet::chooseChord() {
  const CadObject& c = objects[C_];
  const double d = f_.parabolaexportdeltax;
  const auto y = [&](double x) { return c.coefa * x * x + c.coefb * x + c.coefc; };
  CadObject A = line({c.x1, c.y1}, {roundhalf(c.x1 + d), roundhalf(y(c.x1 + d))});
  CadObject B = line({roundhalf(c.x2 - d), roundhalf(y(c.x2 - d))}, {c.x2, c.y2});
  if (c.kind == KindRotatedSpline) {
    // Built in the parabola's frame, then taken to the drawing.
    const double t = c.radius / 3600.0 * FILLETPI / 180.0;
    const auto world = [&](double px, double py) {
      return Pt{roundhalf(c.beginangle + px * std::cos(t) - py * std::sin(t)),
                roundhalf(c.endangle + px * std::sin(t) + py * std::cos(t))};
    };
    A = line(world(c.x1, c.y1), world(c.x1 + d, y(c.x1 + d)));
    B = line(world(c.x2 - d, y(c.x2 - d)), world(c.x2, c.y2));
  }
  const int32_t a = add(A), b = add(B);
  for (int32_t k : {a, b}) {
    CadObject& h = objects[k];
    Matches m = matches(objects[S_], h);
    if (!m.any()) continue;
    if (m.M) std::swap(h.x1, h.x2), std::swap(h.y1, h.y2), m.M = false, m.N = true;
    else if (m.P) std::swap(h.x1, h.x2), std::swap(h.y1, h.y2), m.P = false, m.O = true;
    // Prolonged far past the parabola, away from the line.
    if (m.N) {
      h.x1 = static_cast<int32_t>(std::clamp(int64_t{h.x1} * 1001 - int64_t{h.x2} * 1000, int64_t{INT32_MIN}, int64_t{INT32_MAX}));
      h.y1 = static_cast<int32_t>(std::clamp(int64_t{h.y1} * 1001 - int64_t{h.y2} * 1000, int64_t{INT32_MIN}, int64_t{INT32_MAX}));
    } else if (m.O) {
      h.x2 = static_cast<int32_t>(std::clamp(int64_t{h.x2} * 1001 - int64_t{h.x1} * 1000, int64_t{INT32_MIN}, int64_t{INT32_MAX}));
      h.y2 = static_cast<int32_t>(std::clamp(int64_t{h.y2} * 1001 - int64_t{h.y1} * 1000, int64_t{INT32_MIN}, int64_t{INT32_MAX}));
    }
    return k;
  }
  return -1;
}

// The tangent point on obj: where the normal meets it.
bool Fillet::tangent(const CadObject& normal, int32_t obj, bool isS, Pt& t) {
  const CadObject& o = objects[obj];
  double found = INTERSECTION_NONE;
  switch (o.kind) {
    case KindLine: found = compute.FindIntersectionLineLine(normal, o); break;
    case KindArc: found = compute.FindIntersectionLineArc(normal, o, qx_, qy_); break;
    case KindSpline: found = compute.FindIntersectionLineSpline(normal, o, qx_, qy_); break;
    case KindRotatedSpline: found = compute.FindIntersectionLineRotatedSpline(normal, o, qx_, qy_); break;
    default: break;
  }
  if (!(found < 1)) {
    fail(isS ? "The fillet could not be created!\nThe fillet radius may be too large. Try reducing the fillet "
               "radius.\nNo intersection to snap object found."
             : "The fillet could not be created!\nThe fillet radius may be too large. Try reducing the fillet "
               "radius.\nNo intersection to connected object found.");
    return false;
  }
  t = {f_.intersectionx1, f_.intersectiony1};
  if (o.kind != KindLine && f_.intersectionx1 > 1000000) {
    t = {f_.intersectionx2, f_.intersectiony2};
    f_.intersectionx3 = f_.intersectionx4, f_.intersectiony3 = f_.intersectiony4;
  }
  return true;
}

// Cuts obj back to t: a line moves its shared end, a curve keeps the piece
// away from the corner.
bool Fillet::trim(int32_t obj, Pt t, Pt shared, bool sharedFirst) {
  CadObject& x = objects[obj];
  if (x.kind == KindLine) {
    if (Pt{x.x1, x.y1} == shared) x.x1 = t.x, x.y1 = t.y;
    else x.x2 = t.x, x.y2 = t.y;
    add(line(t, shared));
    return true;
  }
  f_.breakobj = obj;
  int32_t first, second;
  if (x.kind == KindRotatedSpline) {
    // The break routine takes the source away: it works on a copy, so the
    // object keeps its index.
    const int32_t copy = add(x);
    f_.breakobj = copy;
    if (!drawobject.RotatedSplinesFromIntersection(f_.intersectionx3, f_.intersectiony3)) return false;
    // The copy went; its two pieces took its place and the next slot.
    first = f_.objnum - 2, second = f_.objnum - 1;
    for (int32_t k : {first, second}) routedobj[k] = 0, routindex[k] = -1;
  } else {
    const bool ok = x.kind == KindArc ? drawobject.ArcsFromIntersection(t.x, t.y, 0)
                                      : drawobject.SplinesFromIntersection(t.x, t.y, 0);
    if (!ok) return false;
    first = f_.objnum - 2, second = f_.objnum - 1;
    for (int32_t k : {first, second}) routedobj[k] = 0, routindex[k] = -1;
  }
  for (int32_t k : {first, second}) erase(objects[k]);
  const auto touches = [&](int32_t k) {
    return endOf(objects[k], false) == shared || endOf(objects[k], true) == shared;
  };
  if (sharedFirst && touches(first)) x = objects[second];
  else if (!sharedFirst && touches(second)) x = objects[first];
  else return false;
  return true;
}

void Fillet::run(int32_t clicked) {
  S_ = clicked;
  savedS_ = objects[S_];
  const auto ends = [&](int32_t k, Pt& a, Pt& b) { a = endOf(objects[k], false), b = endOf(objects[k], true); };
  Pt s1, s2;
  ends(S_, s1, s2);
  const auto nearFirst = [&](Pt a, Pt b) {
    return !(std::hypot(qx_ - a.x, qy_ - a.y) > std::hypot(qx_ - b.x, qy_ - b.y));
  };
  nearP1_ = nearFirst(s1, s2);

  // The connected object: one sharing the near end, wherever it lies; only
  // where none does, the first whose end lies within the drawing tolerance
  // of it. A neighbour drawn a little beside the corner is never taken.
  // Where more objects share the end, the one that bounds the clicked
  // corner with the snap object: the first met turning from the snap
  // object toward the click, either way round the shared point.
  Matches m;
  std::vector<std::pair<int32_t, Matches>> sharing;
  for (int32_t i = 0; i < f_.objnum && i < MAXOBJECTS; ++i) {
    if (i == S_ || !filletKind(objects[i].kind)) continue;
    const Matches mi = matches(objects[S_], objects[i], nearP1_, !nearP1_);
    if (!mi.any() || (C_ >= 0 && mi.near)) continue;
    if (!mi.near) sharing.push_back({i, mi});
    if (C_ < 0 || (!mi.near && m.near)) C_ = i, m = mi;
  }
  if (C_ < 0) return;
  if (sharing.size() > 1) {
    const Pt k = nearP1_ ? s1 : s2;
    const double aS = awayFrom(objects[S_], !nearP1_, k);
    const auto turn = [&](double a) { return std::fmod(a - aS + 4 * FILLETPI, 2 * FILLETPI); };
    const double tq = turn(std::atan2(qy_ - k.y, qx_ - k.x));
    size_t lo = 0, hi = 0;
    std::vector<double> t(sharing.size());
    for (size_t j = 0; j < sharing.size(); ++j) {
      const Matches& mj = sharing[j].second;
      t[j] = turn(awayFrom(objects[sharing[j].first], mj.N || mj.P, k));
      if (t[j] < t[lo]) lo = j;
      if (t[j] > t[hi]) hi = j;
    }
    const size_t pick = tq < t[lo] ? lo : tq > t[hi] ? hi : 0;
    C_ = sharing[pick].first, m = sharing[pick].second;
  }
  savedC_ = objects[C_];  // before a connected line is turned round
  if (objects[C_].kind == KindLine) {
    CadObject& c = objects[C_];
    if (m.M) std::swap(c.x1, c.x2), std::swap(c.y1, c.y2), m.M = false, m.N = true;
    else if (m.P) std::swap(c.x1, c.x2), std::swap(c.y1, c.y2), m.P = false, m.O = true;
  }
  sharedIsC1_ = m.M || m.O;
  // The line of a line-and-curve corner is always the snap object.
  if (curve(objects[S_].kind) && objects[C_].kind == KindLine) {
    std::swap(S_, C_);
    std::swap(savedS_, savedC_);
    objects[S_] = savedS_;  // the line keeps the way it was drawn
    f_.nearestobj = S_;
    ends(S_, s1, s2);
    nearP1_ = nearFirst(s1, s2);
    m = matches(objects[S_], objects[C_], nearP1_, !nearP1_);
    sharedIsC1_ = m.M || m.O;
  }

  const int32_t ks = objects[S_].kind, kc = objects[C_].kind;
  if (ks == KindArc && kc == KindArc) pair_ = Pair::TwoArcs;
  else if (ks == KindLine && kc == KindLine) pair_ = Pair::TwoLines;
  else if (ks == KindLine && kc == KindArc) pair_ = Pair::LineArc;
  else if (ks == KindLine && (kc == KindSpline || kc == KindRotatedSpline)) pair_ = Pair::LineParabola;
  if (pair_ == Pair::None || !engine::roomForObjects(f_, FILLETRECORDS)) {
    fail();
    cleanUp();
    return;
  }

  // Offsets by the radius toward the click, joined at the centre.
  const double drill = f_.drilldiameter;
  f_.drilldiameter = 2 * f_.filletradius;
  f_.offsetchainopen = 0;
  const double L = std::hypot(double(s2.x) - s1.x, double(s2.y) - s1.y);
  int32_t o1 = -1, o2 = -1, side1 = 0;
  if (offset(S_)) {
    o1 = f_.objnum - 1;
    erase(objects[o1]);
    side1 = f_.offsetside;
    const int32_t second = pair_ == Pair::LineParabola ? chooseChord() : C_;
    if (second >= 0 && offset(second)) {
      o2 = f_.objnum - 1;
      erase(objects[o2]);
    }
  }
  f_.drilldiameter = drill;
  if (o1 < 0 || o2 < 0) fail();

  // Inside the corner?
  if (!failed_) {
    const CadObject &O1 = objects[o1], &O2 = objects[o2];
    switch (pair_) {
      case Pair::TwoLines:
        if (length(O1) > L || f_.offsetside != side1) fail(INSIDELINES);
        break;
      case Pair::LineArc:
        if (length(O1) > L) fail(INSIDELINEARC);
        break;
      case Pair::TwoArcs:
        if (O1.radius > objects[S_].radius) fail(INSIDEARCS);
        break;
      case Pair::LineParabola:
        if (length(O1) > L || f_.offsetside != side1) fail(INSIDELINEARC);
        break;
      case Pair::None: break;
    }
    (void)O2;
  }

  // The centre, the guide circle and the normals.
  Pt K;
  double a1 = 0, a2 = 0;
  const double r = roundhalf(f_.filletradius * conv.cmtomach);
  if (!failed_) {
    const CadObject O1 = objects[o1], O2 = objects[o2];
    const Pt o11{O1.x1, O1.y1}, o12{O1.x2, O1.y2}, o21{O2.x1, O2.y1}, o22{O2.x2, O2.y2};
    if (o21 == o11 || o21 == o12) K = o21;
    else if (o22 == o11 || o22 == o12) K = o22;
    else fail();
    // The radial direction of the end of an arc offset that the join moved
    // to the centre.
    const auto arcAngle = [&](const CadObject& o, double& a) {
      if (Pt{o.x1, o.y1} == K) a = o.beginangle / 3600.0;
      else if (Pt{o.x2, o.y2} == K) a = o.endangle / 3600.0;
      else fail();
    };
    const auto arcAngle1 = [&](double& a) { arcAngle(O1, a); };
    const auto arcAngle2 = [&](double& a) { arcAngle(O2, a); };
    switch (pair_) {
      case Pair::TwoLines: a1 = direction(objects[S_]) + 90, a2 = direction(objects[C_]) + 90; break;
      case Pair::LineArc: a1 = direction(objects[S_]) + 90, arcAngle2(a2); break;
      case Pair::TwoArcs: arcAngle1(a1), arcAngle2(a2); break;
      case Pair::LineParabola: a1 = direction(O1) + 90, a2 = direction(O2) + 90; break;
      case Pair::None: break;
    }
  }
  CadObject N1{}, N2{};
  int32_t guide = -1;
  if (!failed_) {
    CadObject g = emptyobject;
    g.kind = KindArc;
    g.x1 = g.x2 = roundhalf(K.x + r), g.y1 = g.y2 = K.y;
    g.x3 = K.x, g.y3 = K.y, g.radius = static_cast<int32_t>(r);
    g.beginangle = 0, g.endangle = 1296000;
    guide = add(g);
    const auto normal = [&](double a) {
      const double len = 2 * f_.filletradius * conv.cmtomach, rad = a * FILLETPI / 180.0;
      const Pt X{roundhalf(K.x + len * std::cos(rad)), roundhalf(K.y + len * std::sin(rad))};
      return line({static_cast<int32_t>(2 * int64_t{K.x} - X.x), static_cast<int32_t>(2 * int64_t{K.y} - X.y)}, X);
    };
    N1 = objects[add(normal(a1))];
    N2 = objects[add(normal(a2))];
  }

  // The tangent points, each object cut back to its own.
  Pt T1, T2;
  if (!failed_ && tangent(N1, S_, true, T1)) {
    erase(objects[S_]);
    const Pt E = nearP1_ ? s1 : s2;
    if (within9(E, T1))
      fail("The fillet could not be created!\nThe snap object end point is too close to the fillet end point.");
    else if (!trim(S_, T1, E, nearP1_))
      fail();
  }
  if (!failed_ && tangent(N2, C_, false, T2)) {
    erase(objects[C_]);
    const Pt shared = endOf(objects[C_], !sharedIsC1_);
    if (within9(shared, T2))
      fail("The fillet could not be created!\nThe connected object end point is too close to the fillet end point.");
    else if (!trim(C_, T2, shared, sharedIsC1_))
      fail();
  }

  // The arc through both tangent points and the middle of the corner.
  if (!failed_) {
    const CadObject& g = objects[guide];
    const double wx = (double(T1.x) + T2.x) / 2, wy = (double(T1.y) + T2.y) / 2;
    const double a = direction(g.x3, g.y3, wx, wy) * FILLETPI / 180.0;
    const double px = g.x3 + g.radius * std::cos(a), py = g.y3 + g.radius * std::sin(a);
    CadObject& slot = objects[f_.objnum];
    engine::setNewObjectTool(f_, slot);
    arcfailed = 0;
    const int32_t before = f_.objnum;
    drawobject.ArcUsing3Points(T1.x, T1.y, px, py, T2.x, T2.y, 1);
    if (arcfailed || f_.objnum != before + 1) fail();
    else routedobj[before] = 0, routindex[before] = -1;
    arcfailed = 0;
  }
  cleanUp();
}

void Fillet::cleanUp() {
  const auto dropFrom = [&](int32_t from) {
    for (int32_t i = from; i < f_.objnum && i < MAXOBJECTS; ++i) {
      objects[i] = emptyobject;
      routedobj[i] = 0, routindex[i] = -1;
    }
    f_.objnum = from;
  };
  if (failed_) {
    if (S_ >= 0 && savedS_.kind != KindEmpty) objects[S_] = savedS_;
    if (C_ >= 0 && savedC_.kind != KindEmpty) objects[C_] = savedC_;
    dropFrom(F_);
    return;
  }
  // Only now the two changed objects lose their rout elements.
  engine::unrouteKeepingObject(f_, S_);
  engine::unrouteKeepingObject(f_, C_);
  engine::drawingPen(f_);
  engine::drawObjectRecord(objects[S_]);
  engine::drawObjectRecord(objects[C_]);
  const CadObject arc = objects[f_.objnum - 1];
  dropFrom(F_);
  add(arc);
  // A trimmed object reduced to a point goes.
  const auto degenerate = [&](int32_t k) {
    return endOf(objects[k], false) == endOf(objects[k], true);
  };
  int32_t c = C_;
  if (degenerate(S_)) {
    erase(objects[S_]);
    engine::removeObjectWithRout(f_, S_);
    if (c > S_) --c;
  }
  if (degenerate(c)) {
    erase(objects[c]);
    engine::removeObjectWithRout(f_, c);
  }
}

}  // namespace

BlockOutcome TForm_Quorvik::clickFillet(ClickContext& c) {
  TRACE("TForm_Quorvik::clickFillet");
  if (nearestobj < 0 || nearestobj >= objnum || nearestobj >= MAXOBJECTS ||
      !filletKind(objects[nearestobj].kind))
    return BlockOutcome::NotHandled;
  const engine::MachinePoint q = engine::viewToMachine(engine::clickView(*this, c.x, c.y));
  offsetseg1 = offsetseg2 = emptyobject;
  offsetchainopen = 0;
  Fillet(*this, q.x, q.y).run(nearestobj);
  offsetseg1 = offsetseg2 = emptyobject;
  offsetauto = 1;
  offsetchainopen = 0;
  offsetpointwarned = offsetsplinewarned = offsetrotsplinewarned = 0;
  engine::pushUndo();
  return BlockOutcome::Done;
}
