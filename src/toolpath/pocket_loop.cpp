// Inward offsets of a closed contour of lines and arcs, for the passes of
// a contour pocket.
#include "toolpath/pocket_loop.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/form.h"
#include "app/objectstore.h"
#include "toolpath/exact_drawing.h"
#include "toolpath/joints.h"
#include "toolpath/plane_curves.h"

namespace pocketloop {

namespace {

using planecurves::PI;
using planecurves::TWOPI;
using planecurves::wrap;
using V = planecurves::Pt;

// How far, in the store's angle units, the turn an arc's angles give may
// lie from the turn between its ends rounded to units for the two to be one
// arc: the rounding of its two angles, and of its ends on a short arc.
constexpr double ANGLEUNITS = 4.0;
// Ends within this of the arc's circle (MachineUnit) were worked out on it,
// not rounded to whole units.
constexpr double ONCIRCLE = 1e-6;
// How far the turn between ends on the circle may lie from the turn the
// angles give for the two to be one arc (radians).
constexpr double ALONGCIRCLE = 0.1;

V startOf(const Element& e) { return {e.x1, e.y1}; }
V endOf(const Element& e) { return {e.x2, e.y2}; }

// How far arc e turns, from its ends and its angles together. The store
// keeps an arc's angles to a 3600th of a degree and its ends to a unit.
// Ends that lie on the arc's circle (worked out on it, as where the ends of
// joined pieces were moved along it) say how far it turns: the turn its
// angles give would run past them, and a pass would not close at the round
// join there. Ends off it by their rounding to units say it where the
// angles carry the end more than a unit past or short of them, by no more
// than the angles' rounding: on an arc of a radius of metres (a curve's
// nearly straight stretch, written as arcs) that is tens of units along it,
// past the neighbour's start; on a smaller arc the ends' own rounding is
// the larger, and the angles stand.
double turnFromEnds(const Element& e) {
  if (!e.arc || e.sweep >= TWOPI - 1e-9) return e.sweep;
  const V s = startOf(e), f = endOf(e), c{e.cx, e.cy};
  const bool oncircle = std::max(std::fabs(dist(s, c) - e.r), std::fabs(dist(f, c) - e.r)) <= ONCIRCLE;
  // Off its circle, on an arc whose angles' rounding carries an end less
  // than a unit the angles stand, whatever its ends say.
  constexpr double ANGLEROUNDING = ANGLEUNITS * PI / 180 / 3600;
  if (!oncircle && ANGLEROUNDING * e.r < 0.999) return e.sweep;
  const double through = wrap(e.turn * (std::atan2(f.y - c.y, f.x - c.x) - std::atan2(s.y - c.y, s.x - c.x)));
  const double miss = std::fabs(through - e.sweep);
  const bool ends = oncircle ? miss <= ALONGCIRCLE : miss * e.r > 1.0 && miss <= ANGLEROUNDING;
  return ends ? through : e.sweep;
}

// The element as a chain of points (arcs in steps of at most 5 degrees).
void sample(const Element& e, std::vector<V>& out, bool withstart) {
  if (withstart) out.push_back(startOf(e));
  if (e.arc) {
    const double a0 = std::atan2(e.y1 - e.cy, e.x1 - e.cx);
    const int n = std::max(1, static_cast<int>(std::ceil(e.sweep / (5 * PI / 180))));
    for (int k = 1; k < n; ++k) {
      const double a = a0 + e.turn * e.sweep * k / n;
      out.push_back({e.cx + e.r * std::cos(a), e.cy + e.r * std::sin(a)});
    }
  }
  out.push_back(endOf(e));
}


double area(const std::vector<V>& p) {
  double a = 0;
  for (size_t i = 0; i < p.size(); ++i) a += cross(p[i], p[(i + 1) % p.size()]);
  return a * 0.5;
}

}  // namespace

V nearestOn(const Element& e, V q) {
  const V a = startOf(e), b = endOf(e);
  if (!e.arc) {
    const V ab = b - a;
    const double l2 = dot(ab, ab);
    const double t = l2 > 0 ? std::clamp(dot(q - a, ab) / l2, 0.0, 1.0) : 0.0;
    return a + t * ab;
  }
  const V c{e.cx, e.cy};
  const double along = wrap(e.turn * (std::atan2(q.y - c.y, q.x - c.x) - std::atan2(a.y - c.y, a.x - c.x)));
  const double d = dist(q, c);
  if (along <= e.sweep && d > 1e-9) return c + (e.r / d) * (q - c);
  return dist(q, a) <= dist(q, b) ? a : b;
}

double lengthOf(const Element& e) { return e.arc ? e.r * e.sweep : std::hypot(e.x2 - e.x1, e.y2 - e.y1); }

planecurves::Pt pointAlong(const Element& e, double u) {
  if (!e.arc) return {e.x1 + u * (e.x2 - e.x1), e.y1 + u * (e.y2 - e.y1)};
  const double a = std::atan2(e.y1 - e.cy, e.x1 - e.cx) + e.turn * u * e.sweep;
  return {e.cx + e.r * std::cos(a), e.cy + e.r * std::sin(a)};
}

planecurves::Curve curveOf(const Element& e) {
  planecurves::Curve k;
  k.a = {e.x1, e.y1}, k.b = {e.x2, e.y2};
  if (e.arc) k.arc = true, k.c = {e.cx, e.cy}, k.r = e.r, k.a0 = std::atan2(e.y1 - e.cy, e.x1 - e.cx), k.sw = e.turn * e.sweep;
  return k;
}

double distanceTo(const Element& e, double x, double y) {
  const V q{x, y};
  if (!e.arc) return dist(q, nearestOn(e, q));
  // An arc's distance is taken from its radius directly: the same as to its
  // nearest point, without making that point.
  const V a = startOf(e), b = endOf(e);
  const double a0 = std::atan2(a.y - e.cy, a.x - e.cx);
  const double aq = std::atan2(q.y - e.cy, q.x - e.cx);
  const double along = wrap(e.turn * (aq - a0));
  if (along <= e.sweep) return std::fabs(dist(q, {e.cx, e.cy}) - e.r);
  return std::min(dist(q, a), dist(q, b));
}

Element elementOf(int32_t i, bool fwd) {
  const CadObject& o = objects[i];
  Element e;
  e.source = i;
  e.backward = !fwd;
  e.arc = o.kind == KindArc;
  e.x1 = fwd ? o.x1 : o.x2, e.y1 = fwd ? o.y1 : o.y2;
  e.x2 = fwd ? o.x2 : o.x1, e.y2 = fwd ? o.y2 : o.y1;
  if (e.arc) {
    e.cx = o.x3, e.cy = o.y3, e.r = std::fabs(static_cast<double>(o.radius));
    e.turn = fwd ? 1 : -1;
    e.sweep = (static_cast<double>(o.endangle) - o.beginangle) / 3600.0 * PI / 180.0;
    e.sweep = turnFromEnds(e);
  }
  return e;
}

std::vector<Element> closedLoop(int32_t start, bool forward, int32_t tolerance) {
  const TForm_Quorvik& f = *Form_Quorvik;
  const int32_t n = std::min(f.objnum, MAXOBJECTS);
  if (start < 0 || start >= n) return {};
  std::vector<int32_t> members;
  for (int32_t i = 0; i < n; ++i) {
    if (!selectedobj[i]) continue;
    if (objects[i].kind != KindLine && objects[i].kind != KindArc) return {};
    members.push_back(i);
  }
  if (!selectedobj[start]) return {};
  std::vector<Element> loop{elementOf(start, forward)};
  if (loop[0].arc && loop[0].sweep <= 0) return {};
  std::vector<uint8_t> used(n, 0);
  used[start] = 1;
  const V first = startOf(loop[0]);
  const auto near = [tolerance](V a, V b) { return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance; };
  if (loop[0].arc && dist(first, endOf(loop[0])) < 1e-9) return loop;  // a whole circle
  // Each element goes on from the one whose start lies nearest the end of
  // the last; the loop closes where it comes back to its first element
  // sooner than to any other (short elements lie well within the
  // tolerance of each other).
  for (size_t guard = 0; guard < members.size(); ++guard) {
    const V end = endOf(loop.back());
    int32_t best = -1;
    bool bestfwd = true;
    double bestd = 0;
    for (int32_t i : members) {
      if (used[i]) continue;
      const CadObject& o = objects[i];
      for (const bool fwd : {true, false}) {
        const V s{double(fwd ? o.x1 : o.x2), double(fwd ? o.y1 : o.y2)};
        if (!near(s, end)) continue;
        const double d = dist(s, end);
        if (best < 0 || d < bestd) best = i, bestfwd = fwd, bestd = d;
      }
    }
    if (loop.size() >= 2 && near(end, first) && (best < 0 || dist(end, first) <= bestd)) return loop;
    if (best < 0) return {};
    used[best] = 1;
    loop.push_back(elementOf(best, bestfwd));
    if (loop.back().arc && loop.back().sweep <= 0) return {};
  }
  if (loop.size() >= 2 && near(endOf(loop.back()), first)) return loop;
  return {};
}

std::vector<V> polygonOf(const std::vector<Element>& loop) {
  std::vector<V> p;
  for (const Element& e : loop) sample(e, p, p.empty());
  if (p.size() > 1 && dist(p.front(), p.back()) < 1e-9) p.pop_back();
  return p;
}

bool insidePolygon(const std::vector<V>& p, double x, double y) {
  bool in = false;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x) in = !in;
  }
  return in;
}

bool inside(const std::vector<Element>& loop, double x, double y) { return insidePolygon(polygonOf(loop), x, y); }

double signedArea(const std::vector<Element>& loop) {
  // The polygon of the ends, and for each arc the part between its chord
  // and itself. The polygon is closed from the last end back to the first
  // start: where the loop's ends miss there by a unit or two (arcs put
  // through their own stored ends), the chords alone would measure a
  // sliver reaching to the store's origin, the miss times the distance,
  // which far out on the work area outweighs a small hole and turns its
  // side round.
  double a = 0;
  for (const Element& e : loop) {
    a += cross(startOf(e), endOf(e));
    if (e.arc) a += e.turn * e.r * e.r * (e.sweep - std::sin(e.sweep));
  }
  if (!loop.empty()) a += cross(endOf(loop.back()), startOf(loop.front()));
  return a * 0.5;
}

namespace {

// A piece of the raw offset: the offset of one element (a line, or an arc
// about the element's centre), or the round join about a corner that turns
// away from the inside. Points are taken by the share t of the way along,
// 0 at `a` and 1 at `b`.
struct Piece : planecurves::Curve {
  int32_t source = -1;
};

struct Box {
  double x0, y0, x1, y1;
};

// The box of an arc from a turning by sweep (signed) about c.
Box arcBox(V c, double r, V a, V b, double a0, double sw) {
  Box bx{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  for (int q = 0; q < 4; ++q) {
    const double ang = q * PI * 0.5;
    const double along = wrap((ang - a0) * (sw < 0 ? -1 : 1));
    if (along <= std::fabs(sw)) {
      const V p{c.x + r * std::cos(ang), c.y + r * std::sin(ang)};
      bx.x0 = std::min(bx.x0, p.x), bx.y0 = std::min(bx.y0, p.y);
      bx.x1 = std::max(bx.x1, p.x), bx.y1 = std::max(bx.y1, p.y);
    }
  }
  return bx;
}

Box boxOf(const Piece& p) { return p.arc ? arcBox(p.c, p.r, p.a, p.b, p.a0, p.sw) : arcBox(p.a, 0, p.a, p.b, 0, 0); }

Box boxOf(const Element& e) {
  if (!e.arc) return Box{std::min(e.x1, e.x2), std::min(e.y1, e.y2), std::max(e.x1, e.x2), std::max(e.y1, e.y2)};
  const V c{e.cx, e.cy};
  return arcBox(c, e.r, startOf(e), endOf(e), std::atan2(e.y1 - e.cy, e.x1 - e.cx), e.turn * e.sweep);
}

}  // namespace

Extent extentOf(const std::vector<Element>& loop) {
  Extent x;
  for (size_t i = 0; i < loop.size(); ++i) {
    const Box b = boxOf(loop[i]);
    if (i == 0) x = {b.x0, b.y0, b.x1, b.y1};
    x.x0 = std::min(x.x0, b.x0), x.y0 = std::min(x.y0, b.y0);
    x.x1 = std::max(x.x1, b.x1), x.y1 = std::max(x.y1, b.y1);
  }
  return x;
}

namespace {

// Unit tangent of an element at its start or end, as travelled.
V tangent(const Element& e, bool atend) {
  if (!e.arc) {
    const V d = endOf(e) - startOf(e);
    return (1 / len(d)) * d;
  }
  const V q = atend ? endOf(e) : startOf(e);
  const V rad = q - V{e.cx, e.cy};
  const double l = len(rad);
  const V u = (1 / l) * rad;
  return e.turn > 0 ? V{-u.y, u.x} : V{u.y, -u.x};
}

using planecurves::Crossing;

// The contour's elements in buckets, to find those near a point quickly.
class Near {
 public:
  Near(const std::vector<Element>& els, double reach) : els_(els) {
    Box all{1e300, 1e300, -1e300, -1e300};
    boxes_.reserve(els.size());
    for (const Element& e : els) boxes_.push_back(boxOf(e));
    for (const Box& b : boxes_)
      all.x0 = std::min(all.x0, b.x0), all.y0 = std::min(all.y0, b.y0), all.x1 = std::max(all.x1, b.x1),
      all.y1 = std::max(all.y1, b.y1);
    x0_ = all.x0, y0_ = all.y0;
    cell_ = std::max({reach, (all.x1 - all.x0) / 256, (all.y1 - all.y0) / 256, 1.0});
    nx_ = static_cast<int>((all.x1 - all.x0) / cell_) + 1, ny_ = static_cast<int>((all.y1 - all.y0) / cell_) + 1;
    // The cells' elements in one array, each cell's after the one before:
    // counted, then put in place.
    const size_t cells = static_cast<size_t>(nx_) * ny_;
    const auto each = [&](auto&& visit) {
      for (size_t i = 0; i < els.size(); ++i) {
        const Box& b = boxes_[i];
        for (int gy = cy(b.y0); gy <= cy(b.y1); ++gy)
          for (int gx = cx(b.x0); gx <= cx(b.x1); ++gx) visit(static_cast<size_t>(gy) * nx_ + gx, i);
      }
    };
    first_.assign(cells + 1, 0);
    each([&](size_t c, size_t) { ++first_[c + 1]; });
    for (size_t c = 0; c < cells; ++c) first_[c + 1] += first_[c];
    items_.resize(first_[cells]);
    std::vector<size_t> at(first_.begin(), first_.end() - 1);
    each([&](size_t c, size_t i) { items_[at[c]++] = i; });
  }
  // Whether an element lies nearer q than `limit` (at most the reach).
  bool within(V q, double limit) {
    ++stamp_;
    seen_.resize(els_.size(), 0);
    const double l2 = limit * limit;
    // How far q lies outside [lo, hi].
    const auto gap = [](double v, double lo, double hi) { return v < lo ? lo - v : v > hi ? v - hi : 0.0; };
    for (int gy = cy(q.y - limit); gy <= cy(q.y + limit); ++gy) {
      const double cdy = gap(q.y, y0_ + gy * cell_, y0_ + (gy + 1) * cell_);
      for (int gx = cx(q.x - limit); gx <= cx(q.x + limit); ++gx) {
        const double cdx = gap(q.x, x0_ + gx * cell_, x0_ + (gx + 1) * cell_);
        if (cdx * cdx + cdy * cdy >= l2) continue;
        const size_t c = static_cast<size_t>(gy) * nx_ + gx;
        for (size_t k = first_[c]; k < first_[c + 1]; ++k) {
          const size_t i = items_[k];
          if (seen_[i] == stamp_) continue;
          seen_[i] = stamp_;
          const Box& b = boxes_[i];
          const double dx = gap(q.x, b.x0, b.x1), dy = gap(q.y, b.y0, b.y1);
          if (dx * dx + dy * dy >= l2) continue;
          if (distanceTo(els_[i], q.x, q.y) < limit) return true;
        }
      }
    }
    return false;
  }

 private:
  int cx(double x) const { return std::clamp(static_cast<int>(std::floor((x - x0_) / cell_)), 0, nx_ - 1); }
  int cy(double y) const { return std::clamp(static_cast<int>(std::floor((y - y0_) / cell_)), 0, ny_ - 1); }
  const std::vector<Element>& els_;
  std::vector<Box> boxes_;
  // Cell c holds items_[first_[c]] up to items_[first_[c + 1]].
  std::vector<size_t> first_, items_;
  std::vector<uint32_t> seen_;
  uint32_t stamp_ = 0;
  double x0_ = 0, y0_ = 0, cell_ = 1;
  int nx_ = 1, ny_ = 1;
};

// A part of a piece between two crossings, kept for a pass.
struct Part {
  int32_t piece;
  double t0, t1;
  V s, e;
};

Element elementOf(const Piece& p, double t0, double t1, V s, V e) {
  Element out;
  out.source = p.source;
  out.x1 = s.x, out.y1 = s.y, out.x2 = e.x, out.y2 = e.y;
  if (p.arc) {
    const double sweep = std::fabs(p.sw) * (t1 - t0);
    // An arc that lies within a quarter unit of its chord is cut as the
    // chord (a controller would take an arc whose ends meet for a whole
    // circle, and each arc adds its rounding to the moves after it).
    if (sweep >= TWOPI - 1e-9 || (dist(s, e) >= 3.0 && p.r * (1 - std::cos(sweep * 0.5)) > 0.25)) {
      out.arc = true;
      out.cx = p.c.x, out.cy = p.c.y, out.r = p.r;
      out.turn = p.sw < 0 ? -1 : 1;
      out.sweep = sweep;
    }
  }
  return out;
}

}  // namespace

namespace {

// Where the line or circle of `a` and the circle of `b` (an arc) cross,
// the crossing nearest q, within `reach` of it; false where none is.
bool crossingNear(const Element& a, const Element& b, V q, double reach, V& at) {
  const V cb{b.cx, b.cy};
  std::vector<V> xs;
  if (!a.arc) {
    const V s = startOf(a), d = endOf(a) - s;
    const double dd = dot(d, d);
    if (!(dd > 0)) return false;
    // s + t d on the circle: dd t^2 + 2 (d.(s - c)) t + |s - c|^2 - r^2 = 0.
    const double h = dot(d, s - cb) / dd, k = (dot(s - cb, s - cb) - b.r * b.r) / dd;
    const double disc = h * h - k;
    if (disc < 0) return false;
    for (const double t : {-h - std::sqrt(disc), -h + std::sqrt(disc)}) xs.push_back(s + t * d);
  } else {
    const V ca{a.cx, a.cy}, d = cb - ca;
    const double l = len(d);
    if (!(l > 0) || l > a.r + b.r || l < std::fabs(a.r - b.r)) return false;
    const double along = (a.r * a.r - b.r * b.r + l * l) / (2 * l);
    const double off = std::sqrt(std::max(0.0, a.r * a.r - along * along));
    const V u = (1 / l) * d, m = ca + along * u, n{-u.y, u.x};
    xs.push_back(m + off * n), xs.push_back(m - off * n);
  }
  bool found = false;
  for (const V& x : xs)
    if (dist(x, q) <= reach && (!found || dist(x, q) < dist(at, q))) at = x, found = true;
  return found;
}

// Moves an end of arc or line e to p, an arc along its circle (p lies on
// it), so it turns through the angle to its new end.
void endAt(Element& e, bool atend, V p) {
  if (e.arc) {
    const V c{e.cx, e.cy}, old = atend ? endOf(e) : startOf(e);
    const double moved = wrap(std::atan2(p.y - c.y, p.x - c.x) - std::atan2(old.y - c.y, old.x - c.x) + PI) - PI;
    e.sweep += (atend ? 1 : -1) * e.turn * moved;
  }
  if (atend) e.x2 = p.x, e.y2 = p.y;
  else e.x1 = p.x, e.y1 = p.y;
}

// A joint of an arc left on its circle as drawn (`drawn`) whose end, put on
// that circle, lies back along its neighbour: the joining piece from the
// arc's end to the neighbour's start would turn back, so the contour
// runs a whole turn more through the joint than the two pieces turn into
// each other and loops on itself there. At a joint turning away from the
// inside (where the offsets part and a round join about the joint closes
// the pass), the raw offset then has no join, its pieces end apart and no
// pass would close, though the tool fits well inside. The two pieces meet
// instead where the arc's circle crosses the neighbour (its line or
// circle): each stays on its own line or circle and turns to the new joint,
// which lies within the arc's own miss of the joint drawn.
void meetWhereJoiningTurnsBack(std::vector<Element>& els, const std::vector<uint8_t>& drawn) {
  const auto heading = [](V t) { return std::atan2(t.y, t.x); };
  const size_t n = els.size();
  for (size_t i = 0; n > 1 && i < n; ++i) {
    Element& a = els[i];
    Element& b = els[(i + 1) % n];
    if (!(drawn[i] || drawn[(i + 1) % n]) || (!a.arc && !b.arc)) continue;
    const V from = endOf(a), to = startOf(b);
    const double gap = dist(from, to);
    if (!(gap > 1e-9)) continue;
    const V ta = tangent(a, true), tj = (1 / gap) * (to - from), tb = tangent(b, false);
    const double via = wrap(heading(tj) - heading(ta) + PI) - PI + wrap(heading(tb) - heading(tj) + PI) - PI;
    const double direct = wrap(heading(tb) - heading(ta) + PI) - PI;
    if (std::fabs(via - direct) < PI) continue;
    // The circle kept as drawn holds the joint; the other piece runs on to it.
    const Element& kept = drawn[i] && a.arc ? a : b;
    const Element& other = &kept == &a ? b : a;
    V at;
    if (!crossingNear(other, kept, 0.5 * (from + to), 2 * gap + 1.0, at)) continue;
    endAt(a, true, at);
    endAt(b, false, at);
  }
}

// Each arc of the contour on a circle through its own ends. The ends of an
// arc are rounded to whole units apart from its centre and radius, so they
// lie up to a unit or so off its circle; at a joint of two arcs the joint
// then stands off both circles, and the disc the tool keeps clear round it
// bites into the neighbouring offsets. The bite reaches along the offset
// the farther the nearer the offset comes to the arcs' centres, and where
// the arcs are short it swallows them whole: no pass would close. With
// each arc through its ends the contour runs through its joints, and every
// offset keeps the distance from the contour as it runs. The arc keeps its
// radius and turn and moves its centre, so it moves no more than its ends
// are off, and arcs of one circle shrink to their centres together. An arc
// whose ends could not lie on such a circle near the one drawn (a half
// circle, whose centre would swing far) keeps the circle drawn, and its ends
// are put on it: an end left beside its circle stands the joint off it, the
// offset of the arc starts or ends beside that of its neighbour, and where
// the two meet nearly in line they pass each other by more than the ends of
// parts are joined across, so no pass would close. A joining piece closes
// each joint that opens, so that no piece is tilted.
void throughEnds(std::vector<Element>& els) {
  std::vector<uint8_t> drawn(els.size(), 0);  // arcs left on the circle drawn
  for (size_t i = 0; i < els.size(); ++i) {
    Element& e = els[i];
    if (!e.arc || e.sweep >= TWOPI - 1e-9) continue;
    const V s = startOf(e), f = endOf(e), c{e.cx, e.cy};
    const double off = std::max(std::fabs(dist(s, c) - e.r), std::fabs(dist(f, c) - e.r));
    if (off <= ONCIRCLE) {
      // Its ends on its circle, the arc turns from the one to the other.
      e.sweep = turnFromEnds(e);
      continue;
    }
    // Within a unit, the store's rounding, the offsets still meet where
    // parts are joined.
    drawn[i] = off > 1.0;
    const V chord = f - s;
    const double half = len(chord) * 0.5;
    if (!(half > 0) || half >= e.r) continue;
    const V m = s + 0.5 * chord, n = (1 / (2 * half)) * V{-chord.y, chord.x};
    const double h = std::sqrt(e.r * e.r - half * half);
    const V c1 = m + h * n, c2 = m - h * n;
    const V to = dist(c1, c) <= dist(c2, c) ? c1 : c2;
    const double sweep = wrap(e.turn * (std::atan2(f.y - to.y, f.x - to.x) - std::atan2(s.y - to.y, s.x - to.x)));
    // The arc's middle moves by about as much as its centre along its
    // middle radius. A pass follows the moved arc, so it may come nearer
    // the arc as drawn by that much: no more than the arc's own ends miss
    // its circle (and a unit of rounding). An arc near half a turn, whose
    // centre would swing far for a small miss, or another sweep, stays as
    // drawn.
    const V mid0 = c + e.r * V{std::cos(std::atan2(s.y - c.y, s.x - c.x) + e.turn * e.sweep * 0.5),
                               std::sin(std::atan2(s.y - c.y, s.x - c.x) + e.turn * e.sweep * 0.5)};
    const V mid1 = to + e.r * V{std::cos(std::atan2(s.y - to.y, s.x - to.x) + e.turn * sweep * 0.5),
                                std::sin(std::atan2(s.y - to.y, s.x - to.x) + e.turn * sweep * 0.5)};
    if (std::fabs(sweep - e.sweep) > 0.1 || dist(mid0, mid1) > off + 1.0) continue;
    e.cx = to.x, e.cy = to.y, e.sweep = sweep;
    drawn[i] = 0;
  }
  if (std::find(drawn.begin(), drawn.end(), 1) == drawn.end()) return;
  // Along its own radius, so the arc turns through the same angle.
  const auto ontoCircle = [](Element& e, bool atend) {
    const V c{e.cx, e.cy}, p = atend ? endOf(e) : startOf(e);
    const double l = dist(p, c);
    if (!(l > 0)) return;
    const V q = c + (e.r / l) * (p - c);
    if (atend) e.x2 = q.x, e.y2 = q.y;
    else e.x1 = q.x, e.y1 = q.y;
  };
  const size_t n = els.size();
  for (size_t i = 0; i < n; ++i)
    if (drawn[i]) ontoCircle(els[i], false), ontoCircle(els[i], true);
  meetWhereJoiningTurnsBack(els, drawn);
  std::vector<Element> out;
  for (size_t i = 0; i < n; ++i) {
    const Element& e = els[i];
    const Element& next = els[(i + 1) % n];
    out.push_back(e);
    if ((drawn[i] || drawn[(i + 1) % n]) && dist(endOf(e), startOf(next)) > 1e-9) {
      Element gap;
      gap.source = e.source;
      gap.x1 = e.x2, gap.y1 = e.y2, gap.x2 = next.x1, gap.y2 = next.y1;
      out.push_back(gap);
    }
  }
  els = std::move(out);
}

// A joining piece that closes a joint between two lines turned back on
// one another (the sides of a sharp spike whose ends miss across it, so
// that they cross farther from their ends than the tolerance): the contour
// runs down one side, across the joining piece and back up the other, and
// turns a whole turn more through the joint than the two sides turn into
// each other. It loops on itself there, and the offset finds no way round
// the spike's tip. The two sides meet instead at the joining piece's
// middle, each end moved by half the miss, as the drawing's own miss
// allows; nothing else changes.
void untwist(std::vector<Element>& els) {
  const auto heading = [](V t) { return std::atan2(t.y, t.x); };
  for (size_t i = 0; els.size() > 3 && i < els.size(); ++i) {
    const size_t n = els.size();
    Element& a = els[i];
    const Element& j = els[(i + 1) % n];
    Element& b = els[(i + 2) % n];
    if (j.arc || a.arc || b.arc || j.source != a.source) continue;
    if (dist(startOf(j), endOf(j)) > 2 * offsetting::JOINTGAP) continue;
    if (dist(startOf(j), endOf(j)) < 1e-9) continue;
    const V ta = tangent(a, true), tj = tangent(j, false), tb = tangent(b, false);
    if (dot(ta, tb) >= 0) continue;  // no spike: the sides do not turn back
    const double via = wrap(heading(tj) - heading(ta) + PI) - PI + wrap(heading(tb) - heading(tj) + PI) - PI;
    const double direct = wrap(heading(tb) - heading(ta) + PI) - PI;
    if (std::fabs(via - direct) < PI) continue;
    const V m = 0.5 * (startOf(j) + endOf(j));
    a.x2 = m.x, a.y2 = m.y;
    b.x1 = m.x, b.y1 = m.y;
    els.erase(els.begin() + static_cast<std::ptrdiff_t>((i + 1) % n));
    if ((i + 1) % n < i) --i;
  }
}

// The raw offset of the elements by the distance toward the inside (`orient`
// the sign of the contour's area): every element moved, and a round join at
// every corner that turns away from the inside. An arc that the distance
// carries past its centre has as its offset on the inside the arc about
// the centre on the far side, from the offset of its start to that of its
// end: it keeps the raw offset whole round the contour, though none of it
// lies the distance from the arc (the discs round the arc's ends are what
// bound the inside there, and they are the round joins about its ends).
std::vector<Piece> rawOffset(const std::vector<Element>& els, double delta, double orient) {
  const size_t m = els.size();
  const auto inward = [orient](V t) { return orient * V{-t.y, t.x}; };
  std::vector<Piece> pieces;
  for (size_t i = 0; i < m; ++i) {
    const Element& e = els[i];
    const V s = startOf(e), f = endOf(e);
    Piece p;
    p.source = e.source;
    p.a = s + delta * inward(tangent(e, false));
    p.b = f + delta * inward(tangent(e, true));
    if (!e.arc) {
      pieces.push_back(p);
    } else {
      const bool shrinks = (e.turn > 0) == (orient > 0);
      const double r = shrinks ? e.r - delta : e.r + delta;
      if (std::fabs(r) > 1e-6) {
        p.arc = true, p.c = {e.cx, e.cy}, p.r = std::fabs(r);
        p.a0 = std::atan2(s.y - e.cy, s.x - e.cx) + (r < 0 ? PI : 0.0);
        p.sw = e.turn * e.sweep;
        pieces.push_back(p);
      }
    }
    const Element& n = els[(i + 1) % m];
    const V tin = tangent(e, true), tout = tangent(n, false);
    const double turn = cross(tin, tout);
    // A line that runs out and straight back (a thin wall standing into
    // the inside, kept clear of on both sides) turns back on itself: the
    // join is the half turn round its tip.
    const bool tip = turn == 0 && dot(tin, tout) < 0;
    if ((orient * turn < 0 || tip) && !(m == 1)) {
      Piece j;
      j.arc = true, j.source = e.source;
      j.c = f, j.r = delta;
      const V nin = inward(tin), nout = inward(tout);
      j.a = f + delta * nin, j.b = f + delta * nout;
      j.a0 = std::atan2(nin.y, nin.x);
      j.sw = std::atan2(cross(nin, nout), dot(nin, nout));
      if (tip) j.sw = cross(nin, tin) > 0 ? PI : -PI;
      if (std::fabs(j.sw) > 1e-12) pieces.push_back(j);
    }
  }
  return pieces;
}

// Where each piece is crossed by another, as shares of the way along it
// with the points, sorted, its two ends included.
std::vector<std::vector<std::pair<double, V>>> cutsOf(const std::vector<Piece>& pieces) {
  const size_t np = pieces.size();
  std::vector<Box> boxes(np);
  std::vector<size_t> order(np);
  for (size_t i = 0; i < np; ++i) boxes[i] = boxOf(pieces[i]), order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return boxes[a].x0 < boxes[b].x0; });
  std::vector<std::vector<std::pair<double, V>>> cuts(np);
  std::vector<Crossing> xs;
  const double pad = 1e-6;
  for (size_t oi = 0; oi < np; ++oi) {
    const size_t i = order[oi];
    for (size_t oj = oi + 1; oj < np; ++oj) {
      const size_t j = order[oj];
      if (boxes[j].x0 > boxes[i].x1 + pad) break;
      if (boxes[j].y0 > boxes[i].y1 + pad || boxes[j].y1 < boxes[i].y0 - pad) continue;
      crossings(pieces[i], pieces[j], xs, 0.0);
      for (const Crossing& c : xs) {
        if (c.ta > 1e-9 && c.ta < 1 - 1e-9) cuts[i].push_back({c.ta, c.p});
        if (c.tb > 1e-9 && c.tb < 1 - 1e-9) cuts[j].push_back({c.tb, c.p});
      }
    }
  }
  for (size_t i = 0; i < np; ++i) {
    std::vector<std::pair<double, V>>& c = cuts[i];
    std::sort(c.begin(), c.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    c.insert(c.begin(), {0.0, pieces[i].a});
    c.push_back({1.0, pieces[i].b});
  }
  return cuts;
}

// How much farther than its radius from the contour the tool's centre must
// be able to stand for the tool to fit: a store unit, more than the
// rounding of a drawn slot's ends adds to its width, so a slot drawn
// exactly the tool's width is found too narrow at any angle.
constexpr double FITMARGIN = 1.0;

// How much nearer than its distance a point of a loop may come to the
// contour: the joining of its parts' ends and the rounding of arcs to
// chords move it by a unit at most.
constexpr double LOOPSLACK = 2.0;
// The points of a loop tried are at most this far apart along it (a unit
// apart at the least, an eighth of the distance where that is less): a
// point between two that keep their distance comes at most half of it
// nearer, well within the twentieth of a millimetre a pass is allowed.
constexpr double LOOPSTEP = 50.0;

// How long a move must be for its ends, each rounded to whole units, to
// stay apart.
constexpr double SHORTEST = 1.5;
// Offsets of two pieces meeting at a joint that turns by less than about
// five degrees lie this share of the offset distance apart at most.
constexpr double NEARLYINLINE = 0.1;

// Whether every point of the loop, tried at most `step` apart along each
// element, lies `limit` or more from the contour.
bool keepsAway(const std::vector<Element>& loop, Near& near, double limit, double step) {
  for (const Element& e : loop) {
    const double length = e.arc ? e.sweep * e.r : dist(startOf(e), endOf(e));
    const int n = static_cast<int>(std::min(1000000.0, std::ceil(length / step)));
    const double a0 = e.arc ? std::atan2(e.y1 - e.cy, e.x1 - e.cx) : 0.0;
    for (int k = 0; k < n; ++k) {
      const double t = static_cast<double>(k) / n, a = a0 + e.turn * e.sweep * t;
      const V q = e.arc ? V{e.cx + e.r * std::cos(a), e.cy + e.r * std::sin(a)}
                        : startOf(e) + t * (endOf(e) - startOf(e));
      if (near.within(q, limit)) return false;
    }
  }
  return true;
}

}  // namespace

bool toolFits(const std::vector<Element>& loop, double radius) {
  if (loop.empty() || !(radius > 0)) return !loop.empty();
  return toolFits(loop, polygonOf(loop), radius);
}

bool toolFits(const std::vector<Element>& loop, const std::vector<V>& outline, double radius) {
  if (loop.empty() || !(radius > 0)) return !loop.empty();
  V at;
  return standsWithin(loop, outline, radius, at);
}

bool standsWithin(const std::vector<Element>& loop, const std::vector<V>& outline, double radius, V& at) {
  if (loop.empty() || !(radius > 0)) return false;
  const double orient = area(outline) >= 0 ? 1.0 : -1.0;
  std::vector<Element> els = exactdrawing::exactLoop(loop);
  if (els.empty()) return false;
  untwist(els);
  // Where the tool's centre may stand, if anywhere, is bounded by the raw
  // offset at that distance: a point of it that no element comes nearer,
  // inside the contour, says the tool fits. The points tried: each stretch
  // between crossings of the pieces at its middle, so a region however
  // small is met, and points along every piece a few to a radius, so one
  // is met where crossings were missed.
  const double reach = radius + FITMARGIN;
  const double keep = reach * (1 - 1e-9) - 1e-6;
  const std::vector<Piece> pieces = rawOffset(els, reach, orient);
  const std::vector<std::vector<std::pair<double, V>>> cuts = cutsOf(pieces);
  Near near(els, reach);
  const auto stands = [&](V q) {
    if (near.within(q, keep) || !insidePolygon(outline, q.x, q.y)) return false;
    at = q;
    return true;
  };
  for (size_t i = 0; i < pieces.size(); ++i) {
    const Piece& p = pieces[i];
    const std::vector<std::pair<double, V>>& c = cuts[i];
    for (size_t k = 0; k + 1 < c.size(); ++k) {
      const double t0 = c[k].first, t1 = c[k + 1].first;
      if (t1 - t0 > 1e-12 && stands(pointAt(p, (t0 + t1) * 0.5))) return true;
    }
    const double length = p.arc ? std::fabs(p.sw) * p.r : dist(p.a, p.b);
    const int n = static_cast<int>(std::min(100000.0, std::ceil(length / (reach * 0.25))));
    for (int k = 1; k < n; ++k)
      if (stands(pointAt(p, static_cast<double>(k) / n))) return true;
  }
  return false;
}

namespace {

// The stretch of a part about its middle (which keeps the distance) that
// keeps it all along: where an offset runs beside another piece's without
// crossing it (a line closing a small gap between two arcs of a circle,
// offset nearly to the circle's centre, lies a unit outside the arcs'
// offsets and meets none of them), its ends come nearer the contour than
// the distance, and are cut back to where they reach it.
void trimmedToKeep(const Piece& p, Part& part, Near& near, double keep) {
  const auto near_ = [&](double t) { return near.within(pointAt(p, t), keep); };
  const double mid = (part.t0 + part.t1) * 0.5;
  const double length = p.arc ? std::fabs(p.sw) * p.r : dist(p.a, p.b);
  const int steps = static_cast<int>(std::clamp(std::ceil(length * (part.t1 - part.t0) / LOOPSTEP), 8.0, 4096.0));
  // From the middle out to each end, the first point tried that comes
  // nearer; between it and the last that keeps away, the place it
  // reaches the distance, to a hundredth of a unit.
  const auto reach = [&](double to) {
    double good = mid;
    for (int k = 1; k <= steps; ++k) {
      const double t = mid + (to - mid) * k / steps;
      if (!near_(t)) {
        good = t;
        continue;
      }
      double bad = t;
      while (std::fabs(bad - good) * length > 0.01) {
        const double m = (good + bad) * 0.5;
        (near_(m) ? bad : good) = m;
      }
      return good;
    }
    return to;
  };
  const double t0 = reach(part.t0), t1 = reach(part.t1);
  if (t0 != part.t0) part.t0 = t0, part.s = pointAt(p, t0);
  if (t1 != part.t1) part.t1 = t1, part.e = pointAt(p, t1);
}

// The loops of one pass from the raw offset's pieces (see offsetInward);
// with `trim`, each part kept is cut back to where it keeps the distance.
Pass loopsOf(const std::vector<Element>& els, const std::vector<Piece>& pieces,
             const std::vector<std::vector<std::pair<double, V>>>& cuts, const std::vector<V>& outline, double delta,
             double orient, bool trim);

}  // namespace

Pass offsetInward(const std::vector<Element>& loop, double delta) {
  Pass out;
  if (loop.empty() || !(delta > 0)) return out;
  const std::vector<V> outline = polygonOf(loop);
  const double orient = area(outline) >= 0 ? 1.0 : -1.0;
  std::vector<Element> els = exactdrawing::exactLoop(loop);
  if (els.empty()) return out;
  untwist(els);
  throughEnds(els);
  const std::vector<Piece> pieces = rawOffset(els, delta, orient);
  const std::vector<std::vector<std::pair<double, V>>> cuts = cutsOf(pieces);
  out = loopsOf(els, pieces, cuts, outline, delta, orient, false);
  // A part kept by its middle whose ends come nearer: cut back, the pass
  // may close after all. Only then, so a pass that closed as it was is
  // made exactly as before.
  if (out.failed) {
    Pass again = loopsOf(els, pieces, cuts, outline, delta, orient, true);
    if (!again.failed) out = std::move(again);
  }
  return out;
}

namespace {

Pass loopsOf(const std::vector<Element>& els, const std::vector<Piece>& pieces,
             const std::vector<std::vector<std::pair<double, V>>>& cuts, const std::vector<V>& outline, double delta,
             double orient, bool trim) {
  Pass out;
  const size_t np = pieces.size();
  // Keep the parts that lie at the distance from the contour and no nearer.
  Near near(els, delta);
  const double keep = delta * (1 - 1e-9) - 1e-6;
  const double tol = 1.0;  // ends of parts nearer than this meet
  std::vector<Part> parts;
  for (size_t i = 0; i < np; ++i) {
    const std::vector<std::pair<double, V>>& c = cuts[i];
    for (size_t k = 0; k + 1 < c.size(); ++k) {
      const double t0 = c[k].first, t1 = c[k + 1].first;
      if (t1 - t0 <= 1e-12) continue;
      const bool whole = pieces[i].arc && std::fabs(pieces[i].sw) >= TWOPI - 1e-9 && c.size() == 2;
      if (!whole && dist(c[k].second, c[k + 1].second) < tol * 0.25) continue;
      if (near.within(pointAt(pieces[i], (t0 + t1) * 0.5), keep)) continue;
      Part part{static_cast<int32_t>(i), t0, t1, c[k].second, c[k + 1].second};
      if (trim && !whole) trimmedToKeep(pieces[i], part, near, keep);
      if (!whole && dist(part.s, part.e) < tol * 0.25) continue;
      parts.push_back(part);
    }
  }

  // Join the parts into loops, each part going on from where the last one
  // ended.
  const auto key = [tol](V p) {
    return (static_cast<int64_t>(std::floor(p.x / tol)) << 32) ^ (static_cast<int64_t>(std::floor(p.y / tol)) & 0xffffffff);
  };
  std::vector<std::pair<int64_t, size_t>> starts;
  for (size_t i = 0; i < parts.size(); ++i) starts.push_back({key(parts[i].s), i});
  std::sort(starts.begin(), starts.end());
  std::vector<uint8_t> used(parts.size(), 0);
  const auto next = [&](V p) {
    long best = -1;
    double bestd = tol;
    const int64_t gx = static_cast<int64_t>(std::floor(p.x / tol)), gy = static_cast<int64_t>(std::floor(p.y / tol));
    for (int64_t dx = -1; dx <= 1; ++dx)
      for (int64_t dy = -1; dy <= 1; ++dy) {
        const int64_t k = ((gx + dx) << 32) ^ ((gy + dy) & 0xffffffff);
        auto it = std::lower_bound(starts.begin(), starts.end(), std::pair<int64_t, size_t>{k, 0});
        for (; it != starts.end() && it->first == k; ++it) {
          if (used[it->second]) continue;
          const double d = dist(parts[it->second].s, p);
          if (d <= bestd) bestd = d, best = static_cast<long>(it->second);
        }
      }
    return best;
  };
  // Two pieces that meet nearly in line (an arc and the short line closing
  // a gap beside it, whose ends their rounding put a unit off the arc's
  // circle) may have offsets that neither cross nor meet: the last part
  // kept of the one ends and the first of the other starts the offset
  // distance times the small angle between them apart. The loop goes on
  // from the one to the other there, as a round join would take it, past
  // a piece whose offset came too near the contour all along; its last
  // check still holds it to the distance.
  std::vector<double> firstkept(np, 2.0), lastkept(np, -1.0);
  for (const Part& p : parts) {
    const size_t i = static_cast<size_t>(p.piece);
    firstkept[i] = std::min(firstkept[i], p.t0), lastkept[i] = std::max(lastkept[i], p.t1);
  }
  const auto acrossJoint = [&](size_t c, size_t i) {
    const Part &p = parts[c], &q = parts[i];
    size_t after = (static_cast<size_t>(p.piece) + 1) % np;
    while (lastkept[after] < 0) after = (after + 1) % np;
    return p.t1 >= lastkept[static_cast<size_t>(p.piece)] && q.piece == static_cast<int32_t>(after) &&
           q.t0 <= firstkept[after] && dist(q.s, p.e) <= NEARLYINLINE * delta + 2 * tol;
  };
  double loose = 0;
  bool failed = false;
  const auto partLength = [&](const Part& p) {
    const Piece& pc = pieces[static_cast<size_t>(p.piece)];
    return pc.arc ? std::fabs(pc.sw) * (p.t1 - p.t0) * pc.r : dist(p.s, p.e);
  };
  for (size_t first = 0; first < parts.size(); ++first) {
    if (used[first]) continue;
    used[first] = 1;
    std::vector<size_t> chain{first};
    bool closed = false;
    for (;;) {
      const V end = parts[chain.back()].e;
      const bool full = chain.size() == 1 && dist(parts[first].s, parts[first].e) < tol &&
                        pieces[static_cast<size_t>(parts[first].piece)].arc && partLength(parts[first]) > 4 * tol;
      if ((chain.size() > 1 || full) && dist(end, parts[first].s) < tol) {
        closed = true;
        break;
      }
      long n = next(end);
      if (n < 0 && chain.size() > 1 && acrossJoint(chain.back(), first)) {
        closed = true;
        break;
      }
      for (size_t i = 0; i < parts.size() && n < 0; ++i)
        if (!used[i] && acrossJoint(chain.back(), i)) n = static_cast<long>(i);
      if (n < 0) break;
      used[static_cast<size_t>(n)] = 1;
      chain.push_back(static_cast<size_t>(n));
    }
    if (!closed) {
      // Only what lies inside the contour was to be a pass. Where the
      // contour crosses itself at a joint (a line drawn past an arc, its
      // joining piece closing the joint beside the crossing), the offset of
      // the small loop that crossing leaves runs outside and is never
      // closed: it is no pass left open.
      for (size_t c : chain) {
        const Part& p = parts[c];
        const V mid = pointAt(pieces[static_cast<size_t>(p.piece)], (p.t0 + p.t1) * 0.5);
        if (insidePolygon(outline, mid.x, mid.y)) loose += partLength(p);
      }
      continue;
    }
    // Parts of one piece that follow each other become one element again.
    std::vector<Element> result;
    for (size_t k = 0; k < chain.size();) {
      const Part& p = parts[chain[k]];
      double t1 = p.t1;
      V e = p.e;
      size_t k2 = k + 1;
      while (k2 < chain.size() && parts[chain[k2]].piece == p.piece && parts[chain[k2]].t0 == t1)
        t1 = parts[chain[k2]].t1, e = parts[chain[k2]].e, ++k2;
      const Element el = elementOf(pieces[static_cast<size_t>(p.piece)], p.t0, t1, p.s, e);
      k = k2;
      // An element that ends this near where the one before it ends (a
      // round join about a joint of two arcs that meet nearly in line, the
      // offset of a piece a unit long) would be cut as a move of no length
      // once its ends are rounded: the next element starts there instead.
      if (!result.empty() && dist(endOf(result.back()), endOf(el)) < SHORTEST) continue;
      result.push_back(el);
    }
    if (result.size() > 2 && dist(startOf(result.front()), endOf(result.front())) < SHORTEST)
      result.erase(result.begin());
    // Each element starts where the one before it ends.
    for (size_t k = 0; k < result.size(); ++k) {
      Element& a = result[k];
      const Element& b = result[(k + 1) % result.size()];
      a.x2 = b.x1, a.y2 = b.y1;
    }
    const std::vector<V> p = polygonOf(result);
    if (!(orient * area(p) > 1.0)) continue;
    const V probe = p[p.size() / 2];
    if (!insidePolygon(outline, probe.x, probe.y)) continue;
    // Each part was kept by its middle: the loop is cut only if no point of
    // it, all along, comes nearer the contour than the distance (less the
    // rounding of its ends). One that does is not whole.
    if (!keepsAway(result, near, delta - LOOPSLACK, std::clamp(delta * 0.125, 1.0, LOOPSTEP))) {
      failed = true;
      continue;
    }
    out.loops.push_back(std::move(result));
  }
  out.failed = failed || loose > 20 + 0.02 * delta;
  return out;
}

}  // namespace

std::vector<Element> startNearest(const std::vector<Element>& loop, double x, double y) {
  if (loop.empty()) return loop;
  const V q{x, y};
  size_t best = 0;
  double bestd = 1e300, bestt = 0;
  V bestp{0, 0};
  for (size_t i = 0; i < loop.size(); ++i) {
    const Element& e = loop[i];
    V p;
    double t;
    if (!e.arc) {
      const V a = startOf(e), ab = endOf(e) - a;
      const double l2 = dot(ab, ab);
      t = l2 > 0 ? std::clamp(dot(q - a, ab) / l2, 0.0, 1.0) : 0.0;
      p = a + t * ab;
    } else {
      const double a0 = std::atan2(e.y1 - e.cy, e.x1 - e.cx);
      const double along = wrap(e.turn * (std::atan2(q.y - e.cy, q.x - e.cx) - a0));
      t = along <= e.sweep ? along / e.sweep : (dist(q, startOf(e)) <= dist(q, endOf(e)) ? 0.0 : 1.0);
      const double ang = a0 + e.turn * e.sweep * t;
      p = {e.cx + e.r * std::cos(ang), e.cy + e.r * std::sin(ang)};
    }
    const double d = dist(p, q);
    if (d < bestd) bestd = d, best = i, bestt = t, bestp = p;
  }
  const Element& e = loop[best];
  std::vector<Element> out;
  const bool whole = e.arc && e.sweep >= TWOPI - 1e-9 && loop.size() == 1;
  // Split only where both halves are worth cutting.
  const double elen = e.arc ? e.sweep * e.r : dist(startOf(e), endOf(e));
  if (!whole && (bestt * elen < 3 || (1 - bestt) * elen < 3)) {
    const size_t from = bestt * elen < 3 ? best : (best + 1) % loop.size();
    for (size_t k = 0; k < loop.size(); ++k) out.push_back(loop[(from + k) % loop.size()]);
    return out;
  }
  Element head = e, tail = e;
  tail.x1 = bestp.x, tail.y1 = bestp.y;
  head.x2 = bestp.x, head.y2 = bestp.y;
  if (e.arc) tail.sweep = e.sweep * (1 - bestt), head.sweep = e.sweep * bestt;
  if (whole) {
    tail.sweep = TWOPI;
    tail.x2 = bestp.x, tail.y2 = bestp.y;
    return {tail};
  }
  out.push_back(tail);
  for (size_t k = 1; k < loop.size(); ++k) out.push_back(loop[(best + k) % loop.size()]);
  out.push_back(head);
  return out;
}


}  // namespace pocketloop
