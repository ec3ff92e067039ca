// The drawing made exact once, for every step that offsets or pockets it.
#include "toolpath/exact_drawing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <set>
#include <span>

#include "toolpath/graph.h"
#include "toolpath/joints.h"
#include "toolpath/plane_curves.h"

namespace exactdrawing {

namespace {

using planecurves::PI;
using planecurves::TWOPI;
using V = planecurves::Pt;

constexpr double TOLERANCE = offsetting::JOINTGAP;
// How far a line or circle may pass beside a circle and still touch it:
// the rounding of a stored centre, radius and ends, a unit or two.
constexpr double TOUCHING = 2.0;
// How far a contour's ends may meet: the tolerance as drawn. A line drawn
// exactly the tolerance past or short of its corner has its ends rounded
// to whole units, and the corner worked out from them moves by a unit or
// so with them.
constexpr double LOOPREACH = TOLERANCE + 2.0;
// How far an outline closed as drawn may move where its rings come no
// nearer it than the radius less the store's rounding (0.003 mm, about 1.7
// units): that rounding less the rounding of the ring's own stored ends,
// about a unit.
constexpr double STOREDROUNDING = 1.0;
// A piece shorter than this may have both ends rounded to one stored
// point: it has no length to keep.
constexpr double NOLENGTH = 1.0;

V startOf(const Element& e) { return {e.x1, e.y1}; }
V endOf(const Element& e) { return {e.x2, e.y2}; }
V endAt(const Element& e, bool end) { return end ? endOf(e) : startOf(e); }
bool same(V a, V b) { return a.x == b.x && a.y == b.y; }
bool whole(const Element& e) { return e.arc && e.sweep >= TWOPI - 1e-9; }

// The angle from the end of arc e to q about its centre, within half a
// turn.
double angleTo(const Element& e, bool end, V q) {
  const V c{e.cx, e.cy}, old = endAt(e, end);
  return std::remainder(std::atan2(q.y - c.y, q.x - c.x) - std::atan2(old.y - c.y, old.x - c.x), TWOPI);
}

// The end of e put at q, along its own line or circle; false, and e as it
// was, where that would leave it no length or turn it round. `angle`, for
// an arc: angleTo(e, end, q), where it is known already.
bool moveEnd(Element& e, bool end, V q, const double* angle = nullptr) {
  if (!e.arc) {
    const V a = startOf(e), b = endOf(e);
    const V na = end ? a : q, nb = end ? q : b;
    if (!(dot(nb - na, b - a) > 0)) return false;
  } else {
    if (whole(e)) return false;
    const double d = angle ? *angle : angleTo(e, end, q);
    const double sweep = end ? e.sweep + e.turn * d : e.sweep - e.turn * d;
    if (!(sweep > 1e-12) || sweep >= TWOPI) return false;
    e.sweep = sweep;
  }
  if (end) e.x2 = q.x, e.y2 = q.y;
  else e.x1 = q.x, e.y1 = q.y;
  return true;
}

// Two points at most: where two lines or circles cross, or touch.
struct Points {
  V at[2];
  size_t n = 0;
  void push_back(V p) { at[n++] = p; }
  void clear() { n = 0; }
  V* begin() { return at; }
  V* end() { return at + n; }
};

// Points where the lines or circles of a and b cross (`out`), and where
// they touch or run on as one within a rounding (`near`), about the joint
// at m.
void crossingsOf(const Element& a, const Element& b, V m, Points& out, Points& near) {
  out.clear(), near.clear();
  if (!a.arc && !b.arc) {
    const V p = startOf(a), da = endOf(a) - p, q = startOf(b), db = endOf(b) - q;
    const double la = len(da), lb = len(db), c = cross(da, db);
    if (!(la > 0) || !(lb > 0)) return;
    if (std::fabs(c) > 1e-9 * la * lb) out.push_back(p + (cross(q - p, db) / c) * da);
    // Along one line: they meet between their ends.
    const V ua = (1 / la) * da, ub = (1 / lb) * db;
    if (std::fabs(cross(ua, m - p)) <= TOUCHING && std::fabs(cross(ub, m - q)) <= TOUCHING)
      near.push_back(p + dot(m - p, ua) * ua);
    return;
  }
  if (a.arc != b.arc) {
    const Element& l = a.arc ? b : a;
    const Element& k = a.arc ? a : b;
    const V p = startOf(l), d = endOf(l) - p, c{k.cx, k.cy};
    const double ll = len(d);
    if (!(ll > 0)) return;
    const V u = (1 / ll) * d, f = p + dot(c - p, u) * u;
    const double h = dist(c, f);
    if (h <= k.r) {
      const double s = std::sqrt(k.r * k.r - h * h);
      out.push_back(f + s * u), out.push_back(f - s * u);
    }
    // A line that touches the circle, or passes a rounding beside it,
    // meets it where it comes nearest.
    if (std::fabs(h - k.r) <= TOUCHING && h > 0) near.push_back(c + (k.r / h) * (f - c));
    return;
  }
  const V c1{a.cx, a.cy}, c2{b.cx, b.cy};
  const double r1 = a.r, r2 = b.r, D = dist(c1, c2);
  if (D <= TOLERANCE && std::fabs(r1 - r2) <= TOLERANCE) {
    // Arcs of one circle, drawn a little apart: they meet on the first
    // one's circle between their ends.
    const double l = dist(m, c1);
    if (l > 0) near.push_back(c1 + (r1 / l) * (m - c1));
    return;
  }
  if (!(D > 0)) return;
  const V u = (1 / D) * (c2 - c1);
  const double along = (r1 * r1 - r2 * r2 + D * D) / (2 * D), h2 = r1 * r1 - along * along;
  if (h2 >= 0) {
    const double h = std::sqrt(h2);
    const V f = c1 + along * u, n{-u.y, u.x};
    out.push_back(f + h * n), out.push_back(f - h * n);
  }
  // Circles that touch, or pass a rounding beside each other.
  if (std::fabs(D - (r1 + r2)) <= TOUCHING || std::fabs(D - std::fabs(r1 - r2)) <= TOUCHING) {
    near.push_back(c1 + r1 * u), near.push_back(c1 - r1 * u);
  }
}

// How far q lies off the line or circle of e.
double offItsOwn(const Element& e, V q) {
  if (e.arc) return std::fabs(dist(q, V{e.cx, e.cy}) - e.r);
  const V a = startOf(e), d = endOf(e) - a;
  return std::fabs(cross(d, q - a)) / len(d);
}

// How steeply two pieces must cross for their crossing to be where they
// meet: pieces nearly in line cross far off, or, where both are short,
// wherever the rounding of their ends puts the crossing.
const double CROSSINGSINE = std::sin(10.0 * PI / 180.0);

// The direction of e at its point q (on it or its line or circle).
V directionAt(const Element& e, V q) {
  if (!e.arc) {
    const V d = endOf(e) - startOf(e);
    return (1 / len(d)) * d;
  }
  const V u = q - V{e.cx, e.cy};
  const double l = len(u);
  return l > 0 ? V{-u.y / l, u.x / l} : V{0, 0};
}

// The way p runs from its end (`end`: its end as travelled, else its
// start) into itself.
V intoFrom(const Element& p, bool end) {
  V t = directionAt(p, endAt(p, end));
  if (p.arc) t = static_cast<double>(p.turn) * t;
  return end ? -1.0 * t : t;
}

// The point of e's own line or circle nearest q.
V footOn(const Element& e, V q) {
  if (e.arc) {
    const V c{e.cx, e.cy};
    const double l = dist(q, c);
    return l > 0 ? c + (e.r / l) * (q - c) : endOf(e);
  }
  const V a = startOf(e), u = (1 / len(endOf(e) - a)) * (endOf(e) - a);
  return a + dot(q - a, u) * u;
}

// A run of pieces shorter than the tolerance is a corner when all its ends
// lie within the tolerance of both its outer ends.
bool cornerRun(const std::vector<V>& ends) {
  const V first = ends.front(), last = ends.back();
  for (const V& p : ends)
    if (dist(p, first) > TOLERANCE || dist(p, last) > TOLERANCE) return false;
  return true;
}

using graph::Groups;

// meet(), and the angles the ends of arcs were turned through (`angles`:
// a's, then b's; 0 where an end stayed).
bool meetTurning(Element& a, bool aend, Element& b, bool bend, double tolerance, bool keepexact, bool crossonly,
                 double angles[2]) {
  angles[0] = angles[1] = 0;
  const V pa = endAt(a, aend), pb = endAt(b, bend);
  if (same(pa, pb) && (keepexact || (!a.arc && !b.arc))) return true;
  if (dist(pa, pb) > 2 * tolerance) return false;
  // The tolerance itself included, whatever the rounding of the distance.
  const double reach = tolerance * (1 + 1e-12);
  // Where they cross, and failing that where they touch or run on as one.
  Points crossing, touching;
  crossingsOf(a, b, 0.5 * (pa + pb), crossing, touching);
  if (crossonly) touching.clear();
  for (Points* points : {&crossing, &touching}) {
    // The point nearest both ends, within the tolerance of each, at which
    // neither piece turns round.
    std::sort(points->begin(), points->end(), [&](V p, V q) {
      return std::max(dist(p, pa), dist(p, pb)) < std::max(dist(q, pa), dist(q, pb));
    });
    for (const V& q : *points) {
      if (dist(q, pa) > reach || dist(q, pb) > reach) break;
      if (points == &crossing && std::fabs(cross(directionAt(a, q), directionAt(b, q))) < CROSSINGSINE) continue;
      Element na = a, nb = b;
      const double da = a.arc ? angleTo(a, aend, q) : 0;
      if (!moveEnd(na, aend, q, &da)) continue;
      const double db = b.arc ? angleTo(b, bend, q) : 0;
      if (!moveEnd(nb, bend, q, &db)) continue;
      a = na, b = nb;
      angles[0] = da, angles[1] = db;
      return true;
    }
  }
  return same(pa, pb);
}

// The point halfway between the ends of a and b, to be rounded to the
// store's whole units. Where it falls exactly between two of them (ends an
// odd number of units apart) it is put on the one nearer the end of the
// shorter piece, which turns less for it: a tie rounded by its sign would
// go the other way in the drawing mirrored (on the other handedness of
// axes) or moved, and the joint with it.
V halfwayBetween(const Element& a, V pa, const Element& b, V pb) {
  V m = 0.5 * (pa + pb);
  const V to = lengthOf(b) < lengthOf(a) ? pb : pa;
  for (const auto& [v, from] : {std::pair{&m.x, to.x}, std::pair{&m.y, to.y}})
    if (*v - std::floor(*v) == 0.5) *v += *v > from ? -0.5 : 0.5;
  return m;
}

// Where two lines that run on (turning by less than a right angle) miss
// each other and do not cross within the tolerance (nearly in line, one
// end moved off the line the other runs along), a joining piece would
// stand nearly square to both across the miss: a step the ring turns sharp
// round, and a stretch taken together with it is tilted by the whole miss
// over its length. Both ends go to the point halfway between them instead:
// neither line moves by more than half the miss, and the chain runs on
// through one point. Not for two lines shorter than twice the tolerance,
// nor for one shorter than the tolerance, which half the miss would turn
// far (the pieces of a joint where several ends lie together). A line
// between the two lengths is met halfway by a longer one only where the two
// run so nearly in line that their crossing is no guide, and its end lies
// off to the side of the longer one's end, not back along it: there the
// joining piece would stand square across the whole miss. Where the two
// turn by more, their lines cross, however far off, and the short line
// turned by half the miss would turn the corner its own way no longer;
// where the ends run past each other, the longer line is cut back to
// beside the short one's end and both keep their ways.
std::optional<V> halfwayJoint(const Element& a, bool aend, const Element& b, bool bend) {
  if (a.arc || b.arc) return std::nullopt;
  const double shorter = std::min(lengthOf(a), lengthOf(b)), longer = std::max(lengthOf(a), lengthOf(b));
  if (shorter < TOLERANCE || longer < 2 * TOLERANCE) return std::nullopt;
  const V pa = endAt(a, aend), pb = endAt(b, bend);
  if (dist(pa, pb) > TOLERANCE * (1 + 1e-12)) return std::nullopt;
  // The ways the two leave the joint, into themselves.
  const V ua = endAt(a, !aend) - pa, ub = endAt(b, !bend) - pb;
  if (!(dot(ua, ub) < 0)) return std::nullopt;
  if (shorter < 2 * TOLERANCE) {
    const bool along = lengthOf(a) >= lengthOf(b);
    const V u = along ? ua : ub, from = along ? pa : pb, to = along ? pb : pa;
    if (std::fabs(cross(ua, ub)) >= CROSSINGSINE * len(ua) * len(ub) || dot(to - from, u) > TOUCHING * len(u))
      return std::nullopt;
  }
  const V mid = halfwayBetween(a, pa, b, pb);
  Element na = a, nb = b;
  if (!moveEnd(na, aend, mid) || !moveEnd(nb, bend, mid)) return std::nullopt;
  return mid;
}

// Where two lines meet at a sharp tip (turning by more than a right
// angle, as at the end of a narrow V) with their ends run past their
// crossing, the crossing cuts them back, and the stubs cut off stand out
// of the outline towards the tool by as far as they ran past it: the
// narrower the tip, the farther back a little move of the ends puts the
// crossing. Where a stub is longer than the ends miss each other, the ring
// round the crossing would come nearer the stub's end than the drawing's
// own miss allows. Both ends go to the point halfway between them instead
// (`q`: the crossing): neither line moves by more than half the miss.
std::optional<V> tipJoint(const Element& a, bool aend, const Element& b, bool bend, V q) {
  if (a.arc || b.arc) return std::nullopt;
  const V pa = endAt(a, aend), pb = endAt(b, bend);
  if (!(dot(endAt(a, !aend) - pa, endAt(b, !bend) - pb) > 0)) return std::nullopt;
  // How far the line runs on past q to its end: none where q lies beyond it.
  const auto stub = [&](const Element& e, bool end, V p) {
    return dot(q - p, endAt(e, !end) - p) > 0 ? dist(q, p) : 0.0;
  };
  if (!(std::max(stub(a, aend, pa), stub(b, bend, pb)) > dist(pa, pb))) return std::nullopt;
  const V mid = halfwayBetween(a, pa, b, pb);
  Element na = a, nb = b;
  if (!moveEnd(na, aend, mid) || !moveEnd(nb, bend, mid)) return std::nullopt;
  return mid;
}

// Within a run of pieces about as short as the tolerance whose joints all
// miss (a curve drawn in fine chords, followed through a cluster of ends),
// no piece's way is a guide: an end moved by up to the tolerance turns a
// piece as long as that any way, and its line crosses its neighbour's
// wherever that puts it. Each joint of two such pieces is put halfway
// between its ends, so that the run keeps to the curve within half the
// miss; where one meets a piece leading away, at the point of that one's
// line or circle nearest its end. The piece leading away is never turned
// round; one of the run that would be, or that folds back on its
// neighbour, is dropped afterwards.
std::optional<V> runJoint(const Element& a, bool aend, bool ina, const Element& b, bool bend, bool inb) {
  const V pa = endAt(a, aend), pb = endAt(b, bend);
  const V q = ina && inb ? halfwayBetween(a, pa, b, pb) : ina ? footOn(b, pa) : footOn(a, pb);
  if (dist(q, pa) > TOLERANCE || dist(q, pb) > TOLERANCE) return std::nullopt;
  Element t = ina ? b : a;
  if ((!ina || !inb) && !moveEnd(t, ina ? bend : aend, q)) return std::nullopt;
  return q;
}

// Where a line shorter than the tolerance meets a longer piece, its way
// is no guide: its ends, each drawn within a rounding or a miss of where
// it was meant, may turn it any way, and its line crosses its
// neighbour's wherever that puts it, up to the tolerance off. It meets
// the longer piece at the point of that piece's line or circle nearest
// its end instead, and is turned to it; two such short lines meet halfway
// between their ends. Never where the short line would turn round.
std::optional<V> shortJoint(const Element& a, bool aend, const Element& b, bool bend) {
  const bool sa = !a.arc && lengthOf(a) < TOLERANCE, sb = !b.arc && lengthOf(b) < TOLERANCE;
  if (!sa && !sb) return std::nullopt;
  const V pa = endAt(a, aend), pb = endAt(b, bend);
  if (dist(pa, pb) > TOLERANCE * (1 + 1e-12)) return std::nullopt;
  const V q = sa && sb ? halfwayBetween(a, pa, b, pb) : sa ? footOn(b, pa) : footOn(a, pb);
  if (dist(q, pa) > TOLERANCE || dist(q, pb) > TOLERANCE) return std::nullopt;
  Element na = a, nb = b;
  if (!moveEnd(na, aend, q) || !moveEnd(nb, bend, q)) return std::nullopt;
  return q;
}

}  // namespace

bool meet(Element& a, bool aend, Element& b, bool bend, double tolerance, bool keepexact, bool crossonly) {
  double angles[2];
  return meetTurning(a, aend, b, bend, tolerance, keepexact, crossonly, angles);
}

std::vector<Element> exactLoop(const std::vector<Element>& loop) {
  std::vector<Element> els;
  for (const Element& e : loop) {
    if (e.arc ? (e.r <= 0 || e.sweep <= 1e-12) : dist(startOf(e), endOf(e)) <= 1e-9) continue;
    els.push_back(e);
  }
  // Runs of corner pieces dropped.
  const size_t n = els.size();
  std::vector<uint8_t> small(n, 0), drop(n, 0);
  size_t first = n;
  for (size_t i = 0; i < n; ++i) {
    small[i] = lengthOf(els[i]) < TOLERANCE;
    if (!small[i] && first == n) first = i;
  }
  if (first != n) {
    for (size_t k = 1; k <= n; ++k) {
      const size_t i = (first + k) % n;
      if (!small[i]) continue;
      size_t count = 1;
      std::vector<V> ends{startOf(els[i])};
      while (small[(i + count) % n]) ++count;
      for (size_t j = 0; j < count; ++j) ends.push_back(endOf(els[(i + j) % n]));
      // A corner where the pieces either side cross; between pieces
      // nearly in line the short ones are the joint's joining pieces.
      Element before = els[(i + n - 1) % n], after = els[(i + count) % n];
      if (cornerRun(ends) && meet(before, true, after, false, LOOPREACH, false, true))
        for (size_t j = 0; j < count; ++j) drop[(i + j) % n] = 1;
      k += count - 1;
    }
    std::vector<Element> kept;
    for (size_t i = 0; i < n; ++i)
      if (!drop[i]) kept.push_back(els[i]);
    els = std::move(kept);
  }
  if (els.size() < 2) return els;
  // Each joint one point; a joining piece where neighbours do not cross.
  std::vector<Element> out;
  // Two arcs whose ends meet exactly stay as they are: where their
  // circles cross or touch is worked out from a centre and a radius each
  // rounded, and between arcs that meet nearly tangent, as a curve drawn
  // in many arcs does, that point slides a long way along them for a unit
  // of rounding; the passes put each arc through its own ends instead. A
  // joint goes nowhere off either piece's own line or circle (arcs of
  // nearly one circle drawn apart): there a joining piece closes it.
  for (size_t i = 0; i < els.size(); ++i) {
    Element& next = els[(i + 1) % els.size()];
    if (els[i].arc && next.arc && same(endOf(els[i]), startOf(next))) continue;
    Element a = els[i], b = next;
    if (meet(a, true, b, false, LOOPREACH, false) && offItsOwn(a, endOf(a)) <= TOUCHING &&
        offItsOwn(b, startOf(b)) <= TOUCHING)
      els[i] = a, next = b;
  }
  // A joining piece meets an arc on its circle, at the angle of the arc's
  // end: an end left off its circle (by the rounding of its ends, or by an
  // end moved) would stand the joint beside the arc, and the offset of the
  // arc would not run on into that of the joining piece. Where the arc
  // cannot be put through its own ends, the passes could not close there.
  const auto ontoCircle = [](Element& e, bool end) {
    if (!e.arc || whole(e)) return;
    const V c{e.cx, e.cy}, p = endAt(e, end);
    const double l = dist(p, c);
    if (!(l > 0)) return;
    const V q = c + (e.r / l) * (p - c);
    if (end) e.x2 = q.x, e.y2 = q.y;
    else e.x1 = q.x, e.y1 = q.y;
  };
  for (size_t i = 0; i < els.size(); ++i) {
    Element& e = els[i];
    Element& next = els[(i + 1) % els.size()];
    if (dist(endOf(e), startOf(next)) > 1e-9) ontoCircle(e, true), ontoCircle(next, false);
  }
  for (size_t i = 0; i < els.size(); ++i) {
    const Element& e = els[i];
    const Element& next = els[(i + 1) % els.size()];
    out.push_back(e);
    if (dist(endOf(e), startOf(next)) > 1e-9) {
      Element gap;
      gap.source = e.source;
      gap.x1 = e.x2, gap.y1 = e.y2, gap.x2 = next.x1, gap.y2 = next.y1;
      out.push_back(gap);
    }
  }
  return out;
}

namespace {

// An end of a piece (twice the piece, and one more for its end as
// travelled) and where it lies.
struct EndAt {
  double x, y;
  int32_t e;
};

// Two ends that meet none exactly, d apart.
struct Pair {
  double d;
  int32_t e, g;
  bool operator<(const Pair& o) const { return d != o.d ? d < o.d : e != o.e ? e < o.e : g < o.g; }
};

// Where an end goes, and the angle an arc's end turns through to get there
// (the same from the piece as given as from the piece with its other end
// moved).
struct Move {
  int32_t e;
  V q;
  double angle;
};

// Nodes to join, by an outer end at each, and the run of corner pieces
// dropped there.
struct Merge {
  int32_t e, g;
  std::vector<int32_t> run;
};

// By end of a cluster: (the other end it may be paired with, the pair).
using Partners = std::vector<std::vector<std::pair<size_t, size_t>>>;

constexpr size_t NONE = static_cast<size_t>(-1);

// The pieces of a drawing made exact, one step after another: ends that
// meet exactly joined, ends that miss paired, corner pieces dropped, each
// joint put at one point or closed by a joining piece.
struct Exacting {
  const std::vector<Element>& given;
  const int32_t m;
  Drawing d;
  // Every end, by where it lies.
  std::vector<EndAt> byPoint;
  // The joints, as groups of ends.
  Groups nodes;
  // Ends that meet none exactly, by where they lie.
  std::vector<EndAt> alone;
  // By end: met exactly, but to be paired as ends that miss are.
  std::vector<uint8_t> loose;
  // Whether every end meets another exactly.
  bool closedAsDrawn = false;
  // By end: the one other end it meets exactly at a joint of two, or -1.
  std::vector<int32_t> exactmate;
  // By piece: shorter than the tolerance; part of a run looked at.
  std::vector<uint8_t> small, seen;
  // Pairs of ends near one another, and by pair whether the chain turns
  // back at it.
  std::vector<Pair> pairs;
  std::vector<uint8_t> back;
  // By end: taken into a pair.
  std::vector<uint8_t> paired;
  // The ends at each node, in order: node v's from atfirst[v] on to
  // atfirst[v + 1] in atends.
  std::vector<int32_t> root, atfirst, atends, atnext;
  // By piece: one of a run of fine chords.
  std::vector<uint8_t> inrun;
  // Where ends go, two by two, one joint each; joints a joining piece
  // closes.
  std::vector<Move> moves;
  std::vector<std::pair<int32_t, int32_t>> gaps;
  // By end: the end it meets, through the pieces dropped so far.
  std::vector<int32_t> mate;

  explicit Exacting(const std::vector<Element>& pieces)
      : given(pieces), m(static_cast<int32_t>(pieces.size())), nodes(2 * pieces.size()) {
    d.pieces = given;
    d.state.assign(m, 0);
    d.joint.assign(m, -1);
  }

  Drawing make();

  V pointOf(int32_t e) const { return endAt(d.pieces[e / 2], e % 2 == 1); }
  // The end of the run of ends from i on that lie at one point.
  size_t samePointAfter(size_t i) const {
    size_t j = i + 1;
    while (j < byPoint.size() && byPoint[j].x == byPoint[i].x && byPoint[j].y == byPoint[i].y) ++j;
    return j;
  }
  void sortEnds();
  std::vector<uint8_t> countMet() const;
  void looseBesideShortPiece(const std::vector<uint8_t>& met);
  int32_t freeStretchFrom(int32_t e, const std::vector<uint8_t>& met, std::vector<int32_t>& stretch) const;
  int32_t metAtTwo(int32_t e) const;
  void looseAtShortChord(const std::vector<uint8_t>& met);
  void looseAtJointOfThree(const std::vector<uint8_t>& met);
  bool spike(int32_t e, int32_t g) const;
  bool movedOntoJoint(size_t i, size_t j) const;
  void joinExactEnds();
  bool markSmall();
  void pairNearEnds();
  void keepJointsOfTwo();
  static int32_t awayAtPair(const Pair& p, const std::vector<int32_t>& leading, const std::vector<V>& at);
  std::vector<uint8_t> passedAgain(Groups& near, const std::vector<int32_t>& ends, const std::vector<uint8_t>& away,
                                   const std::vector<int32_t>& partner) const;
  bool backToItsJoint(int32_t e, Groups& through) const;
  bool sideOfATip(int32_t e, const std::vector<int32_t>& partner, Groups& through) const;
  void joinPair(size_t i) { paired[pairs[i].e] = paired[pairs[i].g] = 1, nodes.join(pairs[i].e, pairs[i].g); }
  void choosePairs();
  template <class Kept>
  void gather(Kept kept) {
    std::fill(atfirst.begin(), atfirst.end(), 0);
    for (int32_t e = 0; e < 2 * m; ++e)
      if (kept(e / 2)) ++atfirst[(root[e] = nodes.root(e)) + 1];
    std::partial_sum(atfirst.begin(), atfirst.end(), atfirst.begin());
    std::copy(atfirst.begin(), atfirst.end() - 1, atnext.begin());
    for (int32_t e = 0; e < 2 * m; ++e)
      if (kept(e / 2)) atends[atnext[root[e]]++] = e;
  }
  std::span<const int32_t> at(int32_t v) const {
    return std::span<const int32_t>(atends.data() + atfirst[v], atends.data() + atfirst[v + 1]);
  }
  // The one other end at e's node, or -1.
  int32_t other(int32_t e) {
    const std::span<const int32_t> here = at(nodes.root(e));
    if (here.size() != 2) return -1;
    return here[0] == e ? here[1] : here[0];
  }
  void gatherNodes();
  bool closesOnLines(int32_t ga, int32_t gb);
  double movedByDropping(const std::vector<int32_t>& run, const Element& a, bool aend, const Element& b,
                         bool bend) const;
  bool keptAsDrawn(const std::vector<int32_t>& run, const Element& a, bool aend, const Element& b, bool bend) const;
  void dropCornerRun(int32_t k, std::vector<Merge>& merges);
  void dropCornerRuns();
  void findFineRuns();
  std::optional<V> outsideTheBend(int32_t le, int32_t re);
  void joint(int32_t e, int32_t g);
  void meetJoints();
  void dropPiecesThatCannotStand();
  void dropPassingPieces();
  bool dropPassingPiecesOnce();
  bool closeOnEachOther(int32_t e, int32_t g);
  bool dropPiecesTurnedRound();
  void applyMoves();
  std::vector<uint8_t> movedWhole();
  void unlink(int32_t k);
  bool meets(int32_t e) const;
  void linkRuns();
  void unfold();
  void evenOut();
  void cutBackJoins();
  void makeJoins();
  void settleDroppedJoints();
  int32_t keptBeside(int32_t k) const;
};

// Every end, sorted by where it lies, so that ends at one point lie
// together.
void Exacting::sortEnds() {
  byPoint.resize(2 * m);
  for (int32_t e = 0; e < 2 * m; ++e) {
    const V p = pointOf(e);
    byPoint[e] = {p.x, p.y, e};
  }
  std::sort(byPoint.begin(), byPoint.end(), [](const EndAt& a, const EndAt& b) {
    return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.e < b.e;
  });
}

// By end: how many ends lie exactly where it does (itself included, up to
// three), or 0 where it lies alone.
std::vector<uint8_t> Exacting::countMet() const {
  std::vector<uint8_t> met(2 * m, 0);
  for (size_t i = 0, j = 0; i < byPoint.size(); i = j) {
    j = samePointAfter(i);
    for (size_t k = i; k < j && j > i + 1; ++k) met[byPoint[k].e] = static_cast<uint8_t>(std::min<size_t>(j - i, 3));
  }
  return met;
}

// Two ends that meet exactly within the tolerance of both ends of a piece
// up to a few times the tolerance long that meets nothing exactly: an end
// moved about as far as its neighbour is long landed on that one's far end
// (or two ends moved landed on one point), and the piece left beside the
// joint belongs in the chain there. A chord shorter than the tolerance so
// left out is no corner piece either: its ends, free, lie near the ends of
// the joints either side, and paired there they take a neighbour's place
// in the chain and leave its end open. Such ends too are paired with the
// others near them. So too where the end moved landed on a joint of two
// already (see movedOntoJoint). A stretch of such pieces met exactly end to
// end, together a few times the tolerance long, is left beside the joint
// as one piece is (two corner chords, the end of the piece past them moved
// onto the joint before them): its joints of its own are no part of it.
void Exacting::looseBesideShortPiece(const std::vector<uint8_t>& met) {
  const auto near = [&](V p, V q) { return offsetting::withinJointGap(q.x - p.x, q.y - p.y); };
  std::vector<int32_t> stretch;
  for (int32_t e = 0; e < 2 * m; ++e) {
    const int32_t f = freeStretchFrom(e, met, stretch);
    if (f < e) continue;  // none, or the same stretch looked at from its other end
    const V p = pointOf(e), q = pointOf(f);
    const auto from = std::lower_bound(byPoint.begin(), byPoint.end(), std::min(p.x, q.x) - TOLERANCE,
                                       [](const EndAt& b, double x) { return b.x < x; });
    for (auto it = from; it != byPoint.end() && it->x <= std::max(p.x, q.x) + TOLERANCE; ++it)
      if (met[it->e] >= 2 && near(p, {it->x, it->y}) && near(q, {it->x, it->y}) &&
          std::find(stretch.begin(), stretch.end(), it->e / 2) == stretch.end())
        loose[it->e] = 1;
  }
}

// The far end of the stretch from end e, which meets nothing exactly: its
// pieces met exactly end to end at joints of two, up to an end that meets
// nothing either, together less than a few times the tolerance long (its
// pieces in `stretch`); or -1.
int32_t Exacting::freeStretchFrom(int32_t e, const std::vector<uint8_t>& met, std::vector<int32_t>& stretch) const {
  stretch.clear();
  if (met[e]) return -1;
  double length = 0;
  for (int32_t f = e; static_cast<int32_t>(stretch.size()) < m;) {
    const Element& a = given[f / 2];
    length += lengthOf(a);
    if (whole(a) || !(lengthOf(a) > 0) || length >= 4 * TOLERANCE) return -1;
    stretch.push_back(f / 2);
    if (!met[f ^ 1]) return f ^ 1;
    f = metAtTwo(f ^ 1);
    if (f < 0 || std::find(stretch.begin(), stretch.end(), f / 2) != stretch.end()) return -1;
  }
  return -1;
}

// The one other end lying exactly where end e does, or -1 where none or
// more than one does.
int32_t Exacting::metAtTwo(int32_t e) const {
  const auto at = std::lower_bound(byPoint.begin(), byPoint.end(), pointOf(e), [](const EndAt& b, V x) {
    return b.x != x.x ? b.x < x.x : b.y < x.y;
  });
  const size_t i = static_cast<size_t>(at - byPoint.begin());
  if (samePointAfter(i) != i + 2) return -1;
  return byPoint[i].e == e ? byPoint[i + 1].e : byPoint[i].e;
}

// So too where one of the two is a piece shorter than the tolerance whose
// other end meets nothing exactly: a chord's end at one joint moved about
// its own length, back onto its other joint, where the neighbour's end
// lies, and its end there moved off. Taken as one, the two ends would turn
// the chord round against its neighbour and leave the joints either side
// open. The two are paired with the ends near them, as ends that miss
// are: the pairing that keeps each piece in its chain tells the joint.
// Where three ends meet there, the chord's free end lies alone within the
// tolerance of them (see looseAtJointOfThree).
void Exacting::looseAtShortChord(const std::vector<uint8_t>& met) {
  for (int32_t e = 0; e < 2 * m; ++e) {
    const int32_t k = e / 2;
    if (met[e] < 2 || met[e ^ 1] || whole(given[k]) || !(lengthOf(given[k]) < TOLERANCE)) continue;
    const auto at = std::lower_bound(byPoint.begin(), byPoint.end(), pointOf(e), [](const EndAt& b, V x) {
      return b.x != x.x ? b.x < x.x : b.y < x.y;
    });
    const size_t i = static_cast<size_t>(at - byPoint.begin()), j = samePointAfter(i);
    if (j - i != 2) continue;
    for (size_t n = i; n < j; ++n) loose[byPoint[n].e] = 1;
  }
}

// Three ends met exactly are no joint of two: an outline's joint holds two
// of them, and the third was moved onto it. Where an end that meets none
// exactly lies within the tolerance of the point, the joint the third came
// from is there, open: the three are paired with the ends near them, as
// ends that miss are, and the pairing that keeps each piece in its chain
// tells which of them belongs at the other. A chord shorter than the
// tolerance whose end was moved back past its short neighbour, onto the
// joint before, is such a one; the chord's far end meets that neighbour
// exactly, so no free end of its own tells it (see looseAtShortChord).
// Taken as one joint of three, the chords beside it were dropped as a
// corner and the joint the end left stood open. Three pieces leading away
// stay as drawn (movedOntoJoint). So too an end moved past two short
// chords onto the next joint: the end it was drawn to meet, left alone
// near it, was paired across a chord. And a chord's end moved about its
// own length back onto its other joint, where two ends meet, its free end
// left near them (see looseAtShortChord): the point does not tell which of
// the three came there, and taken as one joint of three the chord's free
// end was paired in a neighbour's place and a piece left hanging.
void Exacting::looseAtJointOfThree(const std::vector<uint8_t>& met) {
  const auto near = [](V p, const EndAt& b) { return offsetting::withinJointGap(b.x - p.x, b.y - p.y); };
  for (size_t i = 0, j = 0; i < byPoint.size(); i = j) {
    j = samePointAfter(i);
    if (j != i + 3) continue;
    const V p{byPoint[i].x, byPoint[i].y};
    const auto from = std::lower_bound(byPoint.begin(), byPoint.end(), p.x - TOLERANCE,
                                       [](const EndAt& b, double x) { return b.x < x; });
    bool open = false;
    for (auto it = from; it != byPoint.end() && it->x <= p.x + TOLERANCE && !open; ++it)
      open = met[it->e] == 0 && near(p, *it);
    if (open)
      for (size_t k = i; k < j; ++k) loose[byPoint[k].e] = 1;
  }
}

// Whether a piece shows the way the outline runs at its ends: one shorter
// than the tolerance may have had either end moved about as far as it is
// long, and its own way is noise.
bool showsItsWay(const Element& p) { return lengthOf(p) >= TOLERANCE; }

// Two ends that meet exactly where a piece shorter than the tolerance
// leaves the way its neighbour does: the short piece would run back along
// its neighbour, a spike, and an end moved within the tolerance onto
// another's place is as likely as one drawn there. Such ends are paired
// with the others near them, as ends that miss are. Only a neighbour that
// shows its way can be run back along: two short pieces meeting both lie
// within their joint, and a corner drawn with short pieces at it (a square
// one among them) may turn them against each other any way.
bool Exacting::spike(int32_t e, int32_t g) const {
  const Element& a = given[e / 2];
  const Element& b = given[g / 2];
  if (e / 2 == g / 2 || showsItsWay(a) == showsItsWay(b) || whole(a) || whole(b)) return false;
  return dot(intoFrom(a, e % 2 == 1), intoFrom(b, g % 2 == 1)) > 0;
}

// Whether the ends from byPoint[i] up to byPoint[j], three or more at one
// point, are a joint of two with a third end moved onto it: one of them
// loose (beside a short piece or stretch, at a short chord's end, or at a
// joint of three with an end alone near it), and no more than two of their
// pieces leading away (as long as the tolerance). Where the chords of a
// joint miss, an end moved about its neighbour's length lands as readily on the joint before
// as anywhere else. Joined as one, the three make no joint of two, nothing
// meets there and the outline is left open; paired as ends that miss, the
// end moved there finds its own. Three or more pieces that lead away are
// outlines touching, and stay as drawn.
bool Exacting::movedOntoJoint(size_t i, size_t j) const {
  bool anyloose = false;
  int away = 0;
  for (size_t k = i; k < j; ++k) {
    anyloose = anyloose || loose[byPoint[k].e];
    away += whole(given[byPoint[k].e / 2]) || lengthOf(given[byPoint[k].e / 2]) >= TOLERANCE;
  }
  return anyloose && away <= 2;
}

// Ends that meet exactly are one joint; the rest are left alone, to be
// paired.
void Exacting::joinExactEnds() {
  exactmate.assign(2 * m, -1);
  for (size_t i = 0, j = 0; i < byPoint.size(); i = j) {
    j = samePointAfter(i);
    if (j == i + 2 && (spike(byPoint[i].e, byPoint[i + 1].e) || loose[byPoint[i].e])) {
      alone.push_back(byPoint[i]), alone.push_back(byPoint[i + 1]);
      continue;
    }
    // A joint of two with an end moved onto it (looseAtShortChord, looseBesideShortPiece,
    // looseAtJointOfThree).
    if (j > i + 2 && movedOntoJoint(i, j)) {
      for (size_t k = i; k < j; ++k) alone.push_back(byPoint[k]);
      continue;
    }
    for (size_t k = i + 1; k < j; ++k) nodes.join(byPoint[i].e, byPoint[k].e);
    if (j == i + 1) alone.push_back(byPoint[i]);
    if (j == i + 2) exactmate[byPoint[i].e] = byPoint[i + 1].e, exactmate[byPoint[i + 1].e] = byPoint[i].e;
  }
}

// The pieces shorter than the tolerance (whole circles are none); whether
// there are any.
bool Exacting::markSmall() {
  small.assign(m, 0), seen.assign(m, 0);
  bool anysmall = false;
  for (int32_t k = 0; k < m; ++k) anysmall |= small[k] = !whole(given[k]) && lengthOf(given[k]) < TOLERANCE;
  return anysmall;
}

// Ends that meet none exactly, paired within the tolerance, nearest first:
// where corner pieces lie at a joint every end lies near several, and only
// a pairing keeps each piece in its chain.
void Exacting::pairNearEnds() {
  for (size_t i = 0; i < alone.size(); ++i)
    for (size_t j = i + 1; j < alone.size() && alone[j].x - alone[i].x <= TOLERANCE; ++j) {
      const int32_t e = std::min(alone[i].e, alone[j].e), g = std::max(alone[i].e, alone[j].e);
      // A piece's own ends close it only where it is no corner piece (an
      // arc round nearly the whole of its circle).
      if (e / 2 == g / 2 && lengthOf(given[e / 2]) < TOLERANCE) continue;
      const double dx = alone[j].x - alone[i].x, dy = alone[j].y - alone[i].y;
      if (offsetting::withinJointGap(dx, dy)) pairs.push_back({std::hypot(dx, dy), e, g});
    }
}

// Where more than two ends of pieces that lead away lie near one another,
// pieces meet there that bound more than one region (two outlines
// touching): that is no joint of two, and nothing moves, unless an outline
// comes back there (see passedAgain). A piece shorter than the tolerance,
// or a few times it with both ends there, leads nowhere: it is part of the
// joint.
void Exacting::keepJointsOfTwo() {
  Groups near(2 * m);
  for (const Pair& p : pairs) near.join(p.e, p.g);
  // Ends at the joint through one another: near, met exactly, or the two
  // ends of a piece shorter than the tolerance. A piece a few times the
  // tolerance may reach the joint at one end through a short piece it
  // meets exactly, and at the other directly.
  Groups through(2 * m);
  for (const Pair& p : pairs) through.join(p.e, p.g);
  for (int32_t e = 0; e < 2 * m; ++e) through.join(e, nodes.root(e));
  for (int32_t k = 0; k < m; ++k)
    if (small[k]) through.join(2 * k, 2 * k + 1);
  std::vector<int32_t> ends(2 * m, 0);
  const auto inside = [&](int32_t k) {
    return small[k] || (nodes.root(2 * k) != nodes.root(2 * k + 1) && through.root(2 * k) == through.root(2 * k + 1) &&
                        lengthOf(given[k]) < 4 * TOLERANCE);
  };
  // By end: the one end it is paired with where it lies near no other, or -1.
  std::vector<int32_t> partner(2 * m, -1), count(2 * m, 0);
  for (const Pair& p : pairs) ++count[p.e], ++count[p.g], partner[p.e] = p.g, partner[p.g] = p.e;
  for (int32_t e = 0; e < 2 * m; ++e)
    if (count[e] != 1 || count[partner[e]] != 1) partner[e] = -1;
  std::vector<uint8_t> away(2 * m, 0);
  for (const EndAt& a : alone)
    if (!inside(a.e / 2) && !backToItsJoint(a.e, through) && !sideOfATip(a.e, partner, through))
      away[a.e] = 1, ++ends[near.root(a.e)];
  const std::vector<uint8_t> again = passedAgain(near, ends, away, partner);
  // By group: its ends leading away, where it has more than two.
  std::vector<V> at(2 * m);
  std::vector<std::vector<int32_t>> leading(2 * m);
  for (const EndAt& a : alone) {
    at[a.e] = {a.x, a.y};
    if (away[a.e] && ends[near.root(a.e)] > 2) leading[near.root(a.e)].push_back(a.e);
  }
  std::erase_if(pairs, [&](const Pair& p) {
    const int32_t g = near.root(p.e);
    return ends[g] > 2 && !again[g] && awayAtPair(p, leading[g], at) > 2;
  });
}

// How many ends leading away of the pair's group (`leading`) lie within the
// reach of a joint of both its ends. A group chained pair by pair can
// stretch far beyond the tolerance, along fine chords where two stretches
// of outline pass within it of each other; its ends leading away then lie
// at different places, and counted together they would read every joint
// along it as outlines touching, each left open. Only the ends at the
// pair's own place tell what meets there.
int32_t Exacting::awayAtPair(const Pair& p, const std::vector<int32_t>& leading, const std::vector<V>& at) {
  constexpr double REACH = 2 * TOLERANCE;
  return static_cast<int32_t>(std::count_if(leading.begin(), leading.end(), [&](int32_t e) {
    return dist(at[e], at[p.e]) <= REACH && dist(at[e], at[p.g]) <= REACH;
  }));
}

// By group of ends near one another (`near`) with more than two ends
// leading away (`ends`, by group; `away`, by end): whether an outline leaves
// the group and comes back into it. Its chain, followed from one of the
// ends through the joints that read one way only (ends met exactly, or two
// ends near each other and nothing else: `partner`), coming back at another
// end of the group, is an outline passing the place twice, or closing there:
// a stroke's outline pinched against itself, its two joints within the
// tolerance of each other. That is no place where separate pieces meet, and
// its ends are paired as a few ends near one another are, each joint
// running on; taken as outlines touching, nothing was paired and the
// outline was left open at both joints.
std::vector<uint8_t> Exacting::passedAgain(Groups& near, const std::vector<int32_t>& ends,
                                           const std::vector<uint8_t>& away,
                                           const std::vector<int32_t>& partner) const {
  std::vector<uint8_t> again(2 * m, 0);
  if (std::none_of(alone.begin(), alone.end(), [&](const EndAt& a) { return away[a.e] && ends[near.root(a.e)] > 2; }))
    return again;
  const auto onlyWay = [&](int32_t f) { return exactmate[f] >= 0 ? exactmate[f] : partner[f]; };
  for (const EndAt& a : alone) {
    const int32_t g = near.root(a.e);
    if (!away[a.e] || ends[g] <= 2 || again[g]) continue;
    int32_t f = a.e ^ 1;
    for (int32_t steps = 0, next; steps < m && (next = onlyWay(f)) >= 0 && next / 2 != a.e / 2; ++steps) f = next ^ 1;
    again[g] = f != a.e && away[f] && near.root(f) == g;
  }
  return again;
}

// Whether the pieces met exactly end to end from the end e, together a few
// times the tolerance, come back to the joint e lies at (`through`): a
// stretch of a curve in fine chords, two of them a little longer than the
// tolerance whose joint was drawn exact while the ends round them miss.
// Like one such piece with both ends at the joint, it leads nowhere;
// counted as leading away it would make the joint one of two outlines
// touching, and every end of the curve's chords would be left unpaired.
bool Exacting::backToItsJoint(int32_t e, Groups& through) const {
  double length = 0;
  for (int32_t f = e;;) {
    length += lengthOf(given[f / 2]);
    if (length >= 4 * TOLERANCE) return false;
    const int32_t next = exactmate[f ^ 1];
    if (next < 0) return f != e && through.root(f ^ 1) == through.root(e);
    if (next / 2 == e / 2) return false;
    f = next;
  }
}

// Whether the line from the end e, at a joint, is one side of a narrow
// tip: its far end meets the far end of another line (exactly, or as the
// one end near it, `partner`) whose near end lies at the same joint
// (`through`). Two lines meeting at both ends lie within the joint's reach
// of each other all along: they bound no room, and are no outline touching
// the one through the joint. Counted as leading away, the ends of the
// tip's sides near its base, lying within the tolerance of each other and
// of the ends either side, would make that a joint of two outlines, and
// none of them would be paired: the outline left open, the tip a loop.
bool Exacting::sideOfATip(int32_t e, const std::vector<int32_t>& partner, Groups& through) const {
  const int32_t far = e ^ 1;
  const int32_t g = exactmate[far] >= 0 ? exactmate[far] : partner[far];
  if (g < 0 || g / 2 == e / 2 || given[e / 2].arc || given[g / 2].arc) return false;
  return through.root(g ^ 1) == through.root(e);
}

// A cluster of many ends is a run of pieces about as short as the
// tolerance (a curve drawn in fine chords, its joints missing): every end
// lies near several others, its own piece's far end and the ends of the
// joints either side among them, and paired nearest first, ends are taken
// across pieces and leave others open. The run is followed instead, from
// each piece that leads out of the cluster (where none does, from its first
// end round to it again): the end reached is paired with the nearest end of
// a piece not yet taken, and the chain goes on from that piece's other end.
// A piece the chain passes by lies within the tolerance of its joints: it
// is part of one, and is dropped.
struct ClusterWalk {
  Exacting& x;
  const std::vector<int32_t>& ends;
  const Partners& partners;
  std::vector<uint8_t> taken;
  // The chain sought through every piece: the end it closes at (NONE where
  // it leads out), the ends left to take, the steps tried, the pairs taken,
  // and whether it is still on the walk's own way.
  size_t home = NONE, left = 0, steps = 0;
  std::vector<size_t> chosen;
  bool walk = true;
  // The walk's own chain, where it got through passing by a piece that
  // stands off it (see walkStands), and the steps taken when it was set
  // aside.
  bool walked = false;
  std::vector<size_t> walkChosen;
  std::vector<uint8_t> walkTaken;
  size_t walkedAt = 0;
  // Whether the chain is sought nearest first alone (see nearestThrough).
  bool nearest = false;
  // By end: the end its joint was drawn exactly with, where two chords
  // shorter than the tolerance meet there (else NONE); whether the search
  // keeps those joints whole (see throughEvery).
  std::vector<size_t> drawnWith;
  bool keepDrawn = false;
  // The steps the search for a chain through every piece may take, and
  // those it goes on once the walk's own chain was set aside.
  static constexpr size_t BOUND = 20000, FURTHER = 2000;
  bool spentOut() const { return steps > BOUND || (walked && steps > walkedAt + FURTHER); }
  // The walk made again where its chain is unsound (see soundChain): a
  // way that folds the chain back along itself is never taken.
  bool noFolds = false;
  // Whether the search cuts every way on which the ends left cannot each
  // meet one of their own, and every state seen to lead nowhere (see
  // throughCuttingDeadEnds); those states, by the pieces taken and the
  // chain's head.
  bool cutDeadEnds = false;
  std::set<std::vector<uint64_t>> deadEnds;

  // By end of the cluster: the other end of its piece in the cluster, or
  // NONE where the piece leads out (`plain`); where the stretch it leads
  // into comes back into the cluster (`stretch`, see farEnd); the one the
  // walk goes by (`far`).
  std::vector<size_t> plain, stretch, far;

  ClusterWalk(Exacting& ex, const std::vector<int32_t>& e, const Partners& p)
      : x(ex), ends(e), partners(p), taken(e.size(), 0), plain(e.size()), stretch(e.size()) {
    for (size_t a = 0; a < ends.size(); ++a) plain[a] = slot(ends[a] ^ 1), stretch[a] = farEnd(a);
    far = plain;
    markDrawnJoints();
  }

  // Where end e lies among the cluster's, or NONE.
  size_t slot(int32_t e) const {
    const auto it = std::lower_bound(ends.begin(), ends.end(), e);
    return it != ends.end() && *it == e ? static_cast<size_t>(it - ends.begin()) : NONE;
  }
  void take(size_t a) {
    taken[a] = 1;
    if (const size_t o = far[a]; o != NONE) taken[o] = 1;
  }
  size_t farEnd(size_t a) const;
  void markDrawnJoints();
  bool splitsDrawnJoint(size_t from, size_t b) const;
  bool folds(size_t i) const;
  bool foldsBack() const;
  bool goesOn(size_t b, size_t first, int depth);
  void waysOn(size_t from, size_t first, bool all, std::vector<std::pair<size_t, size_t>>& ways);
  void follow(size_t from, size_t first);
  bool stranded(size_t from, size_t b, size_t o) const;
  bool cutOff(size_t head) const;
  bool forcedPairsClash(size_t head) const;
  std::vector<uint64_t> stateOf(size_t from) const;
  bool through(size_t from);
  double offTheChain(V q) const;
  bool walkStands();
  bool throughEvery(const std::vector<size_t>& leadout);
  bool throughFrom(const std::vector<size_t>& leadout);
  double span(const std::vector<size_t>& chain) const;
  void nearestThrough(const std::vector<size_t>& leadout);
  void throughCuttingDeadEnds(const std::vector<size_t>& leadout);
  bool fromTheOtherWayOut(const std::vector<size_t>& leadout);
  void chain(const std::vector<size_t>& ways);
  bool leavesOpen() const;
  void chainOfRun();
  void soundChain();
  void run();
};

// The end of the cluster that the stretch from end a comes back in at:
// the other end of a's piece, or past it through pieces whose joints meet
// exactly, the end at which that stretch comes back among the cluster's
// ends; NONE where it leads away. A chord met exactly at one end on a
// neighbour whose other end lies in the cluster too (the round end of a
// stroke, one joint of its fine chords left as drawn) leads out of the
// cluster and straight back in: taken as two ways out, the cluster seemed
// to have four, the walk paired nearest first, and the chord's free end was
// left unpaired, the stretch dropped as a corner and the outline left open.
size_t ClusterWalk::farEnd(size_t a) const {
  int32_t e = ends[a] ^ 1;
  for (int32_t steps = 0; steps < x.m; ++steps) {
    if (const size_t o = slot(e); o != NONE) return o == a ? NONE : o;
    const int32_t g = x.exactmate[e];
    if (g < 0) return NONE;
    e = g ^ 1;
  }
  return NONE;
}

// The joints drawn exactly between two chords shorter than the tolerance:
// paired like the ends that miss, as either chord's end may have been
// moved onto the other's place.
void ClusterWalk::markDrawnJoints() {
  drawnWith.assign(ends.size(), NONE);
  for (size_t a = 0; a < ends.size(); ++a)
    for (const auto& [b, i] : partners[a])
      if (x.pairs[i].d == 0 && x.small[ends[a] / 2] && x.small[ends[b] / 2]) drawnWith[a] = b;
}

// Whether pairing end `from` with end b leaves a joint drawn exactly at
// either of them split, its other end still free.
bool ClusterWalk::splitsDrawnJoint(size_t from, size_t b) const {
  const auto free = [&](size_t z) { return z != NONE && (z == home || !taken[z]); };
  return (drawnWith[from] != b && free(drawnWith[from])) || (drawnWith[b] != from && free(drawnWith[b]));
}

// Whether pair i folds the chain back along itself: two lines, each at
// least the tolerance long so that their ways are no noise, leave the
// joint and the far end of one lies beside the other, within the tolerance
// of it and farther than the tolerance along it from the joint. An outline
// never runs back over itself past a joint's reach; a chord whose ends
// were moved about as far as it is long, taken the wrong way round, makes
// such a spike, which the ring cannot follow.
bool ClusterWalk::folds(size_t i) const {
  if (!x.back[i]) return false;
  const int32_t e = x.pairs[i].e, g = x.pairs[i].g;
  const Element& a = x.given[e / 2];
  const Element& b = x.given[g / 2];
  if (a.arc || b.arc || lengthOf(a) < TOLERANCE || lengthOf(b) < TOLERANCE) return false;
  // Whether the far end of the line from end f lies beside the line from end h.
  const auto beside = [](const Element& l, int32_t f, const Element& k, int32_t h) {
    const V from = endAt(k, h % 2 == 1), to = endAt(k, h % 2 == 0), q = endAt(l, f % 2 == 0) - from;
    const V u = (1 / dist(from, to)) * (to - from);
    const double along = dot(q, u);
    return along > TOLERANCE && along <= dist(from, to) && std::fabs(cross(q, u)) <= TOLERANCE;
  };
  return beside(a, e, b, g) || beside(b, g, a, e);
}

// Whether a pair of the chain folds it back along itself.
bool ClusterWalk::foldsBack() const {
  return std::any_of(chosen.begin(), chosen.end(), [&](size_t i) { return folds(i); });
}

// Whether the chain, gone on to end b, can go on from the other end of b's
// piece `depth` more steps (or leaves the cluster, or closes).
bool ClusterWalk::goesOn(size_t b, size_t first, int depth) {
  const size_t o = far[b];
  if (o == NONE || depth == 0) return true;
  const uint8_t was[2] = {taken[b], taken[o]};
  taken[b] = taken[o] = 1;
  bool on = false;
  for (const auto& [c, i] : partners[o])
    if ((c == first || !taken[c]) && !(noFolds && folds(i)) && (c == first || goesOn(c, first, depth - 1))) {
      on = true;
      break;
    }
  taken[b] = was[0], taken[o] = was[1];
  return on;
}

// The ends the chain may go on to from end `from`, in the walk's order
// (all of them, or the first alone): the nearest end from which the chain
// goes on a few pieces, or failing that the nearest end; of those, one
// where the chain runs on before one where it turns back. A chord whose
// ends were moved about as far as it is long may lie with its far end
// nearest the joint: taken so, the chain folds back along it and on again,
// a zigzag the ring cannot follow, where the chord as drawn runs on.
void ClusterWalk::waysOn(size_t from, size_t first, bool all, std::vector<std::pair<size_t, size_t>>& ways) {
  if (nearest) {  // partners are nearest first
    for (const auto& [b, i] : partners[from])
      if ((b == first || !taken[b]) && !(keepDrawn && splitsDrawnJoint(from, b))) ways.push_back({b, i});
    return;
  }
  for (const int depth : {3, 0})
    for (const bool turning : {false, true})
      for (const auto& [b, i] : partners[from])
        if (bool(x.back[i]) == turning && !(noFolds && folds(i)) &&
            (b == first || (!taken[b] && goesOn(b, first, depth))) && !(keepDrawn && splitsDrawnJoint(from, b)) &&
            std::find(ways.begin(), ways.end(), std::pair{b, i}) == ways.end()) {
          ways.push_back({b, i});
          if (!all) return;
        }
}

// The chain followed from end `from`, nearest first, until it leaves the
// cluster, closes at `first` or finds no end to go on to.
void ClusterWalk::follow(size_t from, size_t first) {
  std::vector<std::pair<size_t, size_t>> ways;
  for (;;) {
    ways.clear();
    waysOn(from, first, false, ways);
    if (ways.empty()) return;
    const auto [to, via] = ways[0];
    chosen.push_back(via);
    if (to == first) return;
    take(to);
    from = far[to];
    if (from == NONE) return;  // out of the cluster along a piece that leads away
  }
}

// Whether an end not yet taken is left with no end to meet: no chain
// through every piece goes on from here.
bool ClusterWalk::stranded(size_t from, size_t b, size_t o) const {
  for (const size_t f : {from, b})
    for (const auto& [y, i] : partners[f]) {
      if (taken[y]) continue;
      const size_t own = far[y];
      bool any = false;
      for (const auto& [z, j] : partners[y])
        if (z != own && (z == o || z == home || !taken[z])) {
          any = true;
          break;
        }
      if (!any) return true;
    }
  return false;
}

// Whether no chain through every piece is left, the chain's head at end
// `head`: an end not yet taken has no end left to meet, or two have none
// but the head; or the ends not yet taken are no longer all reached from
// the head, pair by pair and piece by piece. Only ways that cannot get
// through are cut, so the chain found first is the one it was; but a
// piece passed by early is seen stranded at once, where the search saw it
// only after trying every way through the pieces past it: along a
// stroke's long run of fine chords it gave up at its bound, and the chain
// followed nearest first instead left the outline open.
bool ClusterWalk::cutOff(size_t head) const {
  const auto free = [&](size_t z) { return z == head || z == home || !taken[z]; };
  size_t onlyhead = 0;
  for (size_t y = 0; y < ends.size(); ++y) {
    if (taken[y]) continue;
    size_t ways = 0;
    bool headonly = true;
    for (const auto& [z, i] : partners[y])
      if (z != far[y] && free(z)) ++ways, headonly = headonly && z == head;
    if (ways == 0 || (headonly && ++onlyhead > 1)) return true;
  }
  std::vector<uint8_t> reached(ends.size(), 0);
  std::vector<size_t> todo{head};
  reached[head] = 1;
  while (!todo.empty()) {
    const size_t y = todo.back();
    todo.pop_back();
    const auto reach = [&](size_t z) {
      if (z != NONE && !taken[z] && !reached[z]) reached[z] = 1, todo.push_back(z);
    };
    for (const auto& [z, i] : partners[y]) reach(z);
    reach(far[y]);
  }
  for (size_t y = 0; y < ends.size(); ++y)
    if (!taken[y] && !reached[y]) return true;
  return false;
}

// A chain through every piece from end `from`, the ways the walk would
// take tried first, within a bound on the steps. The first way down is the
// walk's own: where it gets through, its chain stands (a piece it passes
// by is part of a joint), unless a piece it passes by stands off it (see
// walkStands).
bool ClusterWalk::through(size_t from) {
  if (++steps, spentOut()) return false;
  // Off the walk's own way, whether a chain goes on from here depends on
  // the pieces taken and the head alone.
  const bool settled = cutDeadEnds && !walk;
  std::vector<uint64_t> state;
  if (settled) {
    state = stateOf(from);
    if (deadEnds.count(state) || forcedPairsClash(from)) return false;
  }
  std::vector<std::pair<size_t, size_t>> ways;
  waysOn(from, home, true, ways);
  for (const auto& [b, i] : ways) {
    if (b == home) {
      if (left > 0 && !walk) continue;
      chosen.push_back(i);
      if (left == 0 || walkStands()) return true;
      chosen.pop_back();
      continue;
    }
    const size_t o = far[b];
    taken[b] = 1;
    if (o != NONE) taken[o] = 1;
    left -= o == NONE ? 1 : 2;
    chosen.push_back(i);
    if (o == NONE ? left == 0 || (walk && walkStands())
                  : (walk || (!stranded(from, b, o) && !cutOff(o))) && through(o))
      return true;
    walk = false;
    chosen.pop_back();
    left += o == NONE ? 1 : 2;
    taken[b] = 0;
    if (o != NONE) taken[o] = 0;
    if (spentOut()) return false;
  }
  if (settled) deadEnds.insert(std::move(state));
  return false;
}

// How far q lies from the chain as it stands: from the pieces of the
// cluster it takes, and from the gaps it closes at its joints.
double ClusterWalk::offTheChain(V q) const {
  const auto offSegment = [&](V a, V b) {
    const V d = b - a;
    const double l2 = dot(d, d);
    return dist(q, a + (l2 > 0 ? std::clamp(dot(q - a, d) / l2, 0.0, 1.0) : 0.0) * d);
  };
  const auto offPiece = [&](const Element& e) {
    if (!e.arc) return offSegment(startOf(e), endOf(e));
    const double from = std::atan2(e.y1 - e.cy, e.x1 - e.cx);
    const double turned = planecurves::wrap(e.turn * (std::atan2(q.y - e.cy, q.x - e.cx) - from));
    if (turned <= e.sweep) return std::fabs(dist(q, V{e.cx, e.cy}) - e.r);
    return std::min(dist(q, startOf(e)), dist(q, endOf(e)));
  };
  double off = std::numeric_limits<double>::infinity();
  for (size_t a = 0; a < ends.size(); ++a)
    if (taken[a]) off = std::min(off, offPiece(x.given[ends[a] / 2]));
  for (const size_t i : chosen) off = std::min(off, offSegment(x.pointOf(x.pairs[i].e), x.pointOf(x.pairs[i].g)));
  return off;
}

// Whether the walk's own chain, got through passing pieces by, stands:
// where each piece it passes by lies within the tolerance of it, as a
// piece within a joint does. Where an end was moved off the outline about
// as far as the chords are long, the walk's way, seeming to run on, may
// pass a chord by that stands off the chain farther than any end of the
// drawing was moved: the outline as drawn runs there, and the ring made
// round the chain without it comes nearer it than the radius allows. The
// search goes on for a chain through every piece, which keeps the chord in
// the outline; the walk's chain is set aside, to stand where none is found
// within a few steps more.
bool ClusterWalk::walkStands() {
  for (size_t a = 0; a < ends.size(); ++a)
    if (!taken[a] && offTheChain(x.pointOf(ends[a])) > TOLERANCE) {
      if (!walked) walked = true, walkedAt = steps, walkChosen = chosen, walkTaken = taken;
      return false;
    }
  return true;
}

// Whether the ends not yet taken cannot each meet one of their own, the
// chain's head at end `head`: each must meet one end of another piece
// (the head, the end the chain closes at, or one not yet taken), and no
// end meets two. An end left one end to meet meets that one, and both are
// spent: an end near either may be left one end in turn, or none.
bool ClusterWalk::forcedPairsClash(size_t head) const {
  const auto open = [&](size_t z) { return z == head || z == home || !taken[z]; };
  std::vector<uint8_t> spent(ends.size(), 0);
  std::vector<size_t> left(ends.size(), 0), forced;
  for (size_t y = 0; y < ends.size(); ++y) {
    if (taken[y]) continue;
    for (const auto& [z, i] : partners[y]) left[y] += z != far[y] && open(z);
    if (left[y] == 0) return true;
    if (left[y] == 1) forced.push_back(y);
  }
  const auto spend = [&](size_t y) {
    spent[y] = 1;
    for (const auto& [w, i] : partners[y]) {
      if (taken[w] || spent[w] || w == far[y]) continue;
      if (--left[w] == 0) return false;
      if (left[w] == 1) forced.push_back(w);
    }
    return true;
  };
  while (!forced.empty()) {
    const size_t y = forced.back();
    forced.pop_back();
    if (spent[y]) continue;
    size_t z = NONE;
    for (const auto& [w, i] : partners[y])
      if (w != far[y] && open(w) && !spent[w]) z = w;
    if (z == NONE || !spend(y) || !spend(z)) return true;
  }
  return false;
}

// The pieces taken and the chain's head at end `from`, packed.
std::vector<uint64_t> ClusterWalk::stateOf(size_t from) const {
  std::vector<uint64_t> state(ends.size() / 64 + 2, 0);
  for (size_t a = 0; a < ends.size(); ++a)
    if (taken[a]) state[a / 64] |= uint64_t{1} << (a % 64);
  state.back() = from;
  return state;
}

// Followed nearest first, the chain may pass a piece by that it was drawn
// through (an end moved about as far as the chords are long lies nearer
// the joint after next), fold back at the next joint and stop with the
// pieces it passed left over: the outline stays open there, or a piece lies
// beside its ring. Where the cluster is one run (from one piece leading
// away to the other, or round to its start), a chain through every piece
// of it, each joint within the tolerance, is the run as drawn: it is
// sought first. Whether it was found (its pairs in `chosen`).
// Where two chords shorter than the tolerance meet exactly, the walk's
// order may pair each end of that joint with another chord's: a zigzag
// across the drawn point that passes it twice, its pairs far apart. So the
// chain that keeps such joints whole is sought too, and taken where its
// ends lie nearer together, all told, than the other's; where an end was
// moved onto another's place, the chain that splits the joint is the
// nearer.
bool ClusterWalk::throughEvery(const std::vector<size_t>& leadout) {
  if (std::none_of(drawnWith.begin(), drawnWith.end(), [](size_t z) { return z != NONE; }))
    return throughFrom(leadout);
  keepDrawn = true;
  const bool kept = throughFrom(leadout);
  keepDrawn = false;
  const std::vector<uint8_t> keptTaken = taken;
  const std::vector<size_t> keptChosen = chosen;
  std::fill(taken.begin(), taken.end(), 0);
  const bool split = throughFrom(leadout);
  if (kept && (!split || span(keptChosen) < span(chosen))) taken = keptTaken, chosen = keptChosen;
  return kept || split;
}

// How far apart the ends of the pairs `chain` lie, all told.
double ClusterWalk::span(const std::vector<size_t>& chain) const {
  double sum = 0;
  for (const size_t i : chain) sum += x.pairs[i].d;
  return sum;
}

// The search for a chain through every piece, from the first way out (or
// round from the first end).
bool ClusterWalk::throughFrom(const std::vector<size_t>& leadout) {
  const size_t start = leadout.empty() ? 0 : leadout[0];
  home = leadout.empty() ? start : NONE;
  // Sought nearest first, no chain that passes a piece by stands.
  chosen.clear(), walk = !nearest;
  left = ends.size(), steps = 0;
  deadEnds.clear();
  walked = false;
  take(start);
  left -= leadout.empty() ? 2 : 1;
  const size_t from = leadout.empty() ? far[start] : start;
  if (from != NONE && through(from)) return true;
  if (walked) {
    taken = walkTaken, chosen = walkChosen;
    return true;
  }
  std::fill(taken.begin(), taken.end(), 0);
  chosen.clear();
  return false;
}

// The chain through the cluster, its ends' far ends read as `ways`: through
// every piece where the cluster is one run, else followed from each way
// out, nearest first (its pairs in `chosen`, the pieces it takes in
// `taken`).
void ClusterWalk::chain(const std::vector<size_t>& ways) {
  far = ways;
  std::fill(taken.begin(), taken.end(), 0);
  chosen.clear();
  std::vector<size_t> leadout;
  for (size_t a = 0; a < ends.size(); ++a)
    if (far[a] == NONE) leadout.push_back(a);
  steps = 0;
  if ((leadout.size() == 2 || leadout.empty()) && throughEvery(leadout)) return;
  const bool gaveup = steps > BOUND;
  for (const size_t a : leadout)
    if (!taken[a]) take(a), follow(a, NONE);
  if (leadout.empty()) take(0), follow(far[0], 0);
  if (gaveup && leavesOpen() && !fromTheOtherWayOut(leadout)) nearestThrough(leadout);
  if (gaveup && leavesOpen()) throughCuttingDeadEnds(leadout);
}

// Where the search for a chain through every piece gave up at its bound
// and the chain followed instead leaves the outline open, a run with two
// ways out is sought through again from the other one, and the chain taken
// where it is found. A wrong way taken early, a piece passed by near the
// first way out, is seen stranded only far on, and the search spends its
// bound on the ways past it; from the other way out that place comes last,
// with few pieces left to try there. The chain is the same read either way.
bool ClusterWalk::fromTheOtherWayOut(const std::vector<size_t>& leadout) {
  if (leadout.size() != 2) return false;
  const std::vector<uint8_t> wastaken = taken;
  const std::vector<size_t> waschosen = chosen;
  std::fill(taken.begin(), taken.end(), 0);
  if (throughEvery({leadout[1], leadout[0]})) return true;
  taken = wastaken, chosen = waschosen;
  return false;
}

// Where the search for a chain through every piece gave up at its bound
// and the chain followed instead leaves the outline open, a chain through
// every piece is sought again with each end tried with its nearest ends
// first, and taken where it is found. The walk's order tries first the
// ways on which the chords seem to run on, which on chords shorter than
// the tolerance is noise: along a stroke's long run of them it took a
// wrong way early and spent its bound on the ways past it. Nearest first
// keeps to the points as the file gives them.
void ClusterWalk::nearestThrough(const std::vector<size_t>& leadout) {
  const std::vector<uint8_t> wastaken = taken;
  const std::vector<size_t> waschosen = chosen;
  std::fill(taken.begin(), taken.end(), 0);
  nearest = true;
  if (!throughEvery(leadout)) taken = wastaken, chosen = waschosen;
  nearest = false;
}

// Where every search for a chain through every piece gave up at its bound
// and the chain followed leaves the outline open, which no outline drawn
// is, the chain is sought once more in the walk's order, cutting every
// way the pieces taken already doom: the ends left cannot each meet one
// of their own, or the same pieces were taken before in another order
// with the head at the same end and led nowhere. Along a stroke's long
// run of fine chords, every joint missing, the search spent its bound
// taking the same few pieces in every order far past a piece passed by.
// The cuts drop only ways that cannot get through, so the chain found is
// the one the search would have found unbounded; it is taken where found.
void ClusterWalk::throughCuttingDeadEnds(const std::vector<size_t>& leadout) {
  const std::vector<uint8_t> wastaken = taken;
  const std::vector<size_t> waschosen = chosen;
  std::fill(taken.begin(), taken.end(), 0);
  cutDeadEnds = true;
  deadEnds.clear();
  if (!throughEvery(leadout)) taken = wastaken, chosen = waschosen;
  cutDeadEnds = false;
  deadEnds.clear();
}

// Whether the chain leaves an end of a piece it takes unpaired: the
// outline open there.
bool ClusterWalk::leavesOpen() const {
  std::vector<uint8_t> met(ends.size(), 0);
  for (const size_t i : chosen)
    for (const int32_t e : {x.pairs[i].e, x.pairs[i].g}) met[slot(e)] = 1;
  for (size_t a = 0; a < ends.size(); ++a)
    if (taken[a] && !met[a]) return true;
  return false;
}

// The chain of the pieces as they lie; where that leaves the outline open,
// the chain of the stretches (see farEnd), where that closes it.
void ClusterWalk::chainOfRun() {
  chain(plain);
  if (leavesOpen() && stretch != plain) {
    const std::vector<uint8_t> wastaken = taken;
    const std::vector<size_t> waschosen = chosen;
    chain(stretch);
    if (leavesOpen()) taken = wastaken, chosen = waschosen;
  }
}

// The walk's order is a reading of the ways chords leave their joints,
// and on chords about as short as the tolerance that reading may be wrong:
// the chain it makes may fold back along itself where a chord whose ends
// were moved about as far as it is long was taken the wrong way round, or
// leave an end of a piece it takes unpaired. Such a chain is judged by
// what it does to the drawing, and where it is unsound the walk is made
// again, never taking a way that folds; the chain so made is taken where
// it is sound, else the walk's own stands.
void ClusterWalk::soundChain() {
  const auto sound = [&] { return !leavesOpen() && !foldsBack(); };
  if (sound()) return;
  const std::vector<uint8_t> wastaken = taken;
  const std::vector<size_t> waschosen = chosen;
  noFolds = true;
  chainOfRun();
  noFolds = false;
  if (!sound()) taken = wastaken, chosen = waschosen;
}

// The sound chain through the cluster joined, and the pieces it passes by
// dropped as part of a joint.
void ClusterWalk::run() {
  chainOfRun();
  soundChain();
  for (const size_t i : chosen) x.joinPair(i);
  for (size_t a = 0; a < ends.size(); ++a) {
    const int32_t k = ends[a] / 2;
    if (taken[a] || x.d.state[k] == 2) continue;
    x.d.state[k] = 2, x.seen[k] = 1;
    for (const auto& [b, i] : partners[a])
      if (x.paired[ends[b]]) {
        x.d.joint[k] = ends[b] / 2;
        break;
      }
  }
}

// Where a few ends lie near one another, as many of them as can be are
// paired, and of those pairings the one whose pairs lie nearest together
// is taken. Where two pairings pair as many, the one in which fewer joints
// turn back is taken before the nearer: a piece as short as the tolerance
// may have each end nearer the other's neighbour than its own, and paired
// so, it would run backwards between its neighbours, folding the chain
// into a spike at each of its ends where it was drawn running on.
struct FewPairing {
  Exacting& x;
  const std::vector<int32_t>& ends;
  const Partners& partners;
  std::vector<uint8_t> used;
  std::vector<size_t> chosen, best;
  double bestsum = 0, sum = 0;
  int bestbacks = 0, backs = 0, bestloops = 0;
  std::vector<size_t> mate;

  // Every piece of the cluster shorter than the tolerance and wholly in it.
  bool speck = false;

  FewPairing(Exacting& ex, const std::vector<int32_t>& e, const Partners& p)
      : x(ex), ends(e), partners(p), used(e.size(), 0), mate(e.size()), speck(isSpeck()) {}

  size_t slot(int32_t e) const {
    return static_cast<size_t>(std::lower_bound(ends.begin(), ends.end(), e) - ends.begin());
  }
  int smallLoops();
  bool isSpeck() const;
  bool turnsBack(size_t i) const;
  void search(size_t from);
  void run() {
    search(0);
    for (const size_t i : best) x.joinPair(i);
  }
};

// Two pieces shorter than the tolerance, their ends moved about as far as
// they are long, may each lie nearer the other's ends than their
// neighbours': paired so, they close on each other, a loop that is no
// outline (offset on its own, a ring of two stray pieces) and leave their
// neighbours to meet past them. Of pairings that pair as many, the one
// closing fewer such loops is taken first. A piece a little longer than
// the tolerance with both ends in the cluster leads nowhere either: a loop
// through it is no outline. How many loops the pairs chosen close.
int FewPairing::smallLoops() {
  std::fill(mate.begin(), mate.end(), NONE);
  for (const size_t i : chosen) {
    const size_t a = slot(x.pairs[i].e), b = slot(x.pairs[i].g);
    mate[a] = b, mate[b] = a;
  }
  const auto own = [&](size_t a) {  // the other end of a's piece, in the cluster
    const auto it = std::lower_bound(ends.begin(), ends.end(), ends[a] ^ 1);
    return it != ends.end() && *it == (ends[a] ^ 1) ? static_cast<size_t>(it - ends.begin()) : NONE;
  };
  int loops = 0;
  for (size_t a = 0; a < ends.size(); ++a) {
    bool allsmall = true;
    for (size_t y = a, steps = 0; steps < ends.size(); ++steps) {
      allsmall = allsmall && (x.small[ends[y] / 2] || lengthOf(x.given[ends[y] / 2]) < 4 * TOLERANCE);
      const size_t o = own(y);
      if (o == NONE || mate[o] == NONE || mate[o] < a) break;
      y = mate[o];
      if (y == a) {
        loops += allsmall;
        break;
      }
    }
  }
  return loops;
}

// Whether pair i counts as turning the chain back. Two pieces together
// shorter than the tolerance meeting there tell nothing of the way: either
// may have had an end moved about as far as it is long, so each lies
// within the joint any way round. Counted, the pairing as drawn through a
// few such chords turns back at most of their joints, and one zigzagging
// through them, which leaves the outline open, would be taken first. Two
// short pieces together at least the tolerance long do show it: an end
// moved within the tolerance turns round at most the shorter, and paired
// folded back on each other they leave the ends the chain runs on by open.
// In a speck no chain runs on, and no way is shown (isSpeck).
bool FewPairing::turnsBack(size_t i) const {
  if (speck) return false;
  const Pair& p = x.pairs[i];
  return x.back[i] && lengthOf(x.given[p.e / 2]) + lengthOf(x.given[p.g / 2]) >= TOLERANCE;
}

// Whether the cluster is a speck: every piece of it shorter than the
// tolerance, with both its ends in it (the hole an outliner leaves in a
// dot, a few units across). Each end of such a piece may have been moved
// about as far as the piece is long, so neither of two pieces shows the
// way at their joint, however long they are together, and no end leads
// the chain out of the cluster for a fold to leave open. Counted as
// turning back, the joints of the nearest pairing, as drawn, would pass
// it over for one that folds the speck flat, read as an open chain and
// offset on one side.
bool FewPairing::isSpeck() const {
  for (const int32_t e : ends)
    if (!x.small[e / 2] || !std::binary_search(ends.begin(), ends.end(), e ^ 1)) return false;
  return true;
}

// Every pairing of the ends from `from` on, each end paired or left alone,
// the best kept.
void FewPairing::search(size_t from) {
  while (from < ends.size() && used[from]) ++from;
  if (from == ends.size()) {
    if (chosen.size() < best.size()) return;
    const int loops = smallLoops();
    if (chosen.size() > best.size() ||
        (loops < bestloops || (loops == bestloops && (backs < bestbacks || (backs == bestbacks && sum < bestsum)))))
      best = chosen, bestsum = sum, bestbacks = backs, bestloops = loops;
    return;
  }
  used[from] = 1;
  for (const auto& [to, i] : partners[from]) {
    if (used[to]) continue;
    used[to] = 1, chosen.push_back(i), sum += x.pairs[i].d, backs += turnsBack(i);
    search(from + 1);
    used[to] = 0, chosen.pop_back(), sum -= x.pairs[i].d, backs -= turnsBack(i);
  }
  search(from + 1);  // this end left alone
  used[from] = 0;
}

// Where a piece shorter than the tolerance lies at a joint, its ends lie
// near its neighbours' ends and near each other's neighbours: the nearest
// pair first may take an end across the short piece and leave the short
// piece's other end, and the chain, open. So the pairs are taken cluster by
// cluster of ends near one another: a lone pair as it is, a few ends by the
// best pairing of them, many (a run of fine chords) by following the run.
void Exacting::choosePairs() {
  // The way a piece leaves the end e, into itself.
  const auto away = [&](int32_t e) { return intoFrom(given[e / 2], e % 2 == 1); };
  // Two pieces leaving a joint the same way, within a right angle of each
  // other: the chain turns back there.
  back.resize(pairs.size());
  for (size_t i = 0; i < pairs.size(); ++i) back[i] = dot(away(pairs[i].e), away(pairs[i].g)) > 0;
  Groups cluster(2 * m);
  for (const Pair& p : pairs) cluster.join(p.e, p.g);
  // The pairs by cluster, the clusters in order and each one's pairs
  // nearest first.
  std::vector<std::pair<int32_t, size_t>> of(pairs.size());
  for (size_t i = 0; i < pairs.size(); ++i) of[i] = {cluster.root(pairs[i].e), i};
  std::sort(of.begin(), of.end());
  constexpr size_t FEW = 10;
  std::vector<size_t> here;
  std::vector<int32_t> ends;
  for (size_t from = 0, to = 0; from < of.size(); from = to) {
    here.clear(), ends.clear();
    for (to = from; to < of.size() && of[to].first == of[from].first; ++to) here.push_back(of[to].second);
    if (here.size() == 1) {
      joinPair(here[0]);
      continue;
    }
    for (const size_t i : here) ends.push_back(pairs[i].e), ends.push_back(pairs[i].g);
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    const auto slot = [&](int32_t e) {
      return static_cast<size_t>(std::lower_bound(ends.begin(), ends.end(), e) - ends.begin());
    };
    Partners partners(ends.size());
    for (const size_t i : here) {
      const size_t a = slot(pairs[i].e), b = slot(pairs[i].g);
      partners[a].push_back({b, i}), partners[b].push_back({a, i});
    }
    if (ends.size() > FEW) ClusterWalk(*this, ends, partners).run();
    else FewPairing(*this, ends, partners).run();
  }
}

// The ends at each node, of every piece.
void Exacting::gatherNodes() {
  root.assign(2 * m, 0), atfirst.assign(2 * m + 1, 0), atends.assign(2 * m, 0), atnext.assign(2 * m, 0);
  gather([](int32_t) { return true; });
}

// The run of pieces shorter than the tolerance through k, one after another
// through joints of two, dropped where it only makes a corner.
void Exacting::dropCornerRun(int32_t k, std::vector<Merge>& merges) {
  // Out from each end of k while the next piece is small too.
  int32_t outer[2] = {2 * k, 2 * k + 1};
  std::vector<int32_t> run{k};
  bool closed = false;
  for (int side = 0; side < 2 && !closed; ++side)
    for (;;) {
      const int32_t g = other(outer[side]);
      if (g < 0 || !small[g / 2]) break;
      if (seen[g / 2]) {
        closed = g / 2 == k || std::find(run.begin(), run.end(), g / 2) != run.end();
        break;
      }
      seen[g / 2] = 1;
      run.push_back(g / 2);
      outer[side] = g ^ 1;
    }
  std::vector<V> ends{pointOf(outer[0])};
  for (const int32_t r : run) ends.push_back(pointOf(2 * r)), ends.push_back(pointOf(2 * r + 1));
  ends.push_back(pointOf(outer[1]));
  if (!cornerRun(ends)) return;
  const int32_t ga = other(outer[0]), gb = other(outer[1]);
  if (!closed && closesOnLines(ga, gb)) return;
  // A corner where the pieces either side cross; between pieces nearly in
  // line the short ones are the joint's joining pieces.
  if (!closed && ga >= 0 && gb >= 0 && ga / 2 != gb / 2) {
    Element a = d.pieces[ga / 2], b = d.pieces[gb / 2];
    if (small[ga / 2] || small[gb / 2] || !meet(a, ga % 2 == 1, b, gb % 2 == 1, TOLERANCE, true, true)) return;
    if (keptAsDrawn(run, a, ga % 2 == 1, b, gb % 2 == 1)) return;
  }
  for (const int32_t r : run) d.state[r] = 2;
  if (!closed) merges.push_back({outer[0], outer[1], std::move(run)});
}

// Line e with its end moved to a corner (`end`) put where the store keeps
// that end, on whole units. Between sides that meet at a shallow angle the
// crossing rounded so turns a side by up to half a unit about its far end,
// and the outline near the corner moves as much, on top of what dropping
// the run moved it; measured at the crossing unrounded, a run whose points
// the stored sides cut by more than a rounding was dropped all the same.
// An arc's offset keeps to its circle, whatever its ends' rounding.
Element asStored(const Element& e, bool end) {
  if (e.arc) return e;
  Element stored = e;
  const V q = endAt(e, end);
  if (!moveEnd(stored, end, {std::round(q.x), std::round(q.y)})) return e;
  return stored;
}

// How far the outline moves towards a ring where a corner run is dropped:
// the farthest any point of its pieces outside the corner so made (its
// neighbours met at their crossing, `metA` and `metB`, at their ends `aend`
// and `bend`) lies from the nearer of them. A ring rounding that corner on
// the outside comes as much nearer such a point. A point within the corner,
// where the run cuts it, lies inside both sides, and a ring there runs where
// the sides' offsets meet, a radius from both: farther from it than from the
// corner, and the run is dropped as before. A neighbour cut back to the
// crossing leaves its end as drawn on a piece of the run, so that end is
// counted too. Each piece is looked at along its length, not at its ends
// alone. The sides are measured as stored (see asStored): the ring is made
// from them.
double Exacting::movedByDropping(const std::vector<int32_t>& run, const Element& metA, bool aend,
                                 const Element& metB, bool bend) const {
  constexpr int STEPS = 16;
  const Element a = asStored(metA, aend), b = asStored(metB, bend);
  const V x = endAt(a, aend), ta = -1.0 * intoFrom(a, aend), tb = intoFrom(b, bend);
  const double turn = cross(ta, tb);
  const auto within = [&](V p) { return turn * cross(ta, p - x) > 0 && turn * cross(tb, p - x) > 0; };
  double moved = 0;
  for (const int32_t r : run) {
    const planecurves::Curve k = curveOf(given[r]);
    for (int t = 0; t <= STEPS; ++t) {
      const V p = planecurves::pointAt(k, static_cast<double>(t) / STEPS);
      if (!within(p)) moved = std::max(moved, std::min(distanceTo(a, p.x, p.y), distanceTo(b, p.x, p.y)));
    }
  }
  return moved;
}

// Whether a corner run of a drawing whose ends all meet exactly stays as
// drawn: where dropping it would move the outline towards a ring by more
// than a stored end's rounding, the ring comes that much nearer the run as
// drawn, and a drawing closed as drawn keeps its rings no nearer than the
// radius less that rounding. Where some joint of the drawing misses, its
// rings may come as much nearer as it misses, and the run is dropped as
// before.
bool Exacting::keptAsDrawn(const std::vector<int32_t>& run, const Element& a, bool aend, const Element& b,
                           bool bend) const {
  if (!closedAsDrawn) return false;
  return movedByDropping(run, a, aend, b, bend) > STOREDROUNDING;
}

// Whether the ends met at a corner run's two outer ends (`ga`, `gb`) are
// the two ends of one line, or of two lines that meet each other at their
// other ends (past pieces dropped there): the run is no corner but the
// rest of a small closed outline (a counter where strokes meet, the hole an
// outliner leaves in a dot with one joint moved along a side). A line
// cannot meet itself: the run dropped would leave it alone, both ends
// open, offset as a chain across the place. Two lines met at both ends
// lie on each other, or, their ends drawn apart, both joints go to where
// they cross and leave a chain open at both ends. Kept, the outline stays
// closed and is ringed or counted too narrow as a whole. An arc is left
// out: one arc round nearly its whole circle and a corner of short pieces
// is a small round hole, closed either way, and an arc and a line met at
// both ends bound room.
bool Exacting::closesOnLines(int32_t ga, int32_t gb) {
  if (ga < 0 || gb < 0 || given[ga / 2].arc || given[gb / 2].arc) return false;
  return ga / 2 == gb / 2 ? ga != gb : closeOnEachOther(ga, gb);
}

// Runs of corner pieces dropped, the nodes at their outer ends joined.
void Exacting::dropCornerRuns() {
  std::vector<Merge> merges;
  for (int32_t k = 0; k < m; ++k) {
    if (!small[k] || seen[k]) continue;
    seen[k] = 1;
    dropCornerRun(k, merges);
  }
  if (merges.empty()) return;
  for (const Merge& g : merges) nodes.join(g.e, g.g);
  gather([&](int32_t k) { return d.state[k] != 2; });
  // A dropped piece is part of the joint its run's ends were joined at.
  for (const Merge& g : merges) {
    const std::span<const int32_t> here = at(nodes.root(g.e));
    if (!here.empty())
      for (const int32_t r : g.run) d.joint[r] = here[0] / 2;
  }
}

// The pieces of runs of short lines whose joints all miss (a curve drawn in
// fine chords): lines shorter than twice the tolerance, both ends paired,
// three or more one after another. Two such lines at a joint are the
// joint's own pieces, each kept on its line where it is as long as the
// tolerance.
void Exacting::findFineRuns() {
  inrun.assign(m, 0);
  const auto fine = [&](int32_t k) {
    return !given[k].arc && d.state[k] != 2 && lengthOf(given[k]) < 2 * TOLERANCE && paired[2 * k] &&
           paired[2 * k + 1];
  };
  Groups runs(m);
  std::vector<int32_t> count(m, 0);
  for (int32_t k = 0; k < m; ++k)
    if (fine(k))
      for (const int32_t e : {2 * k, 2 * k + 1})
        if (const int32_t g = other(e); g >= 0 && fine(g / 2)) runs.join(k, g / 2);
  for (int32_t k = 0; k < m; ++k)
    if (fine(k)) ++count[runs.root(k)];
  for (int32_t k = 0; k < m; ++k) inrun[k] = fine(k) && count[runs.root(k)] >= 3;
}

// Where a long line meets a run of fine chords (a round end) whose end lies
// off the line's own line by well over a rounding, on the outside of the
// way the run bends, that end put on the line would turn the run's first
// chord against the bend: its offset, meeting the next one's round the
// sharper turn, stands out of the curve's by a good part of the radius.
// There the two meet halfway between their ends, which turns the line by a
// few degrees at most. An end on the inside of the bend is put on the line:
// the chord then turns further the way the run bends.
std::optional<V> Exacting::outsideTheBend(int32_t le, int32_t re) {
  const Element& l = given[le / 2];
  const Element& r = given[re / 2];
  if (l.arc || lengthOf(l) < 10 * TOLERANCE) return std::nullopt;
  const V pl = endAt(l, le % 2 == 1), pr = endAt(r, re % 2 == 1);
  const V t = -1.0 * intoFrom(l, le % 2 == 1);  // the way the line runs into the joint
  const double side = cross(t, pr - footOn(l, pr));
  // A chord shorter than the tolerance that is no part of a run is turned
  // by its end's miss alone: put on the line, by any miss over a rounding.
  // One shorter than the miss has no way of its own to keep.
  const bool run = inrun[re / 2];
  if (!(std::fabs(side) > (run ? 0.7 * TOLERANCE : TOUCHING))) return std::nullopt;
  if (!run && !(std::fabs(side) < lengthOf(r))) return std::nullopt;
  // Where the run has got to some way on from the joint.
  V ahead = pr;
  double along = 0;
  const auto chord = [&](int32_t k) {
    return run ? inrun[k] != 0 : !given[k].arc && lengthOf(given[k]) < 10 * TOLERANCE;
  };
  for (int32_t x = re, steps = 0; x >= 0 && chord(x / 2) && along < 8 * TOLERANCE && steps < m; ++steps) {
    ahead = endAt(given[x / 2], x % 2 == 0);
    along += lengthOf(given[x / 2]);
    x = other(x ^ 1);
  }
  const double bend = cross(t, ahead - pl);
  if (!(std::fabs(bend) > TOLERANCE) || (bend > 0) == (side > 0)) return std::nullopt;
  const V q = halfwayBetween(l, pl, r, pr);
  Element nl = l, nr = r;
  if (!moveEnd(nl, le % 2 == 1, q) || !moveEnd(nr, re % 2 == 1, q)) return std::nullopt;
  return q;
}

// The joint of ends e and g: both moved to one point (two moves, one after
// the other), or a gap a joining piece closes.
void Exacting::joint(int32_t e, int32_t g) {
  const Element& ga = given[e / 2];
  const Element& gb = given[g / 2];
  const bool ae = e % 2 == 1, be = g % 2 == 1;
  const bool ina = inrun[e / 2], inb = inrun[g / 2];
  std::optional<V> q;
  const bool sa = !ga.arc && lengthOf(ga) < TOLERANCE, sb = !gb.arc && lengthOf(gb) < TOLERANCE;
  if (ina != inb) q = ina ? outsideTheBend(g, e) : outsideTheBend(e, g);
  else if (!ina && sa != sb) q = sa ? outsideTheBend(g, e) : outsideTheBend(e, g);
  if (!q) q = ina || inb ? runJoint(ga, ae, ina, gb, be, inb) : shortJoint(ga, ae, gb, be);
  if (q) {
    moves.push_back({e, *q, ga.arc ? angleTo(ga, ae, *q) : 0});
    moves.push_back({g, *q, gb.arc ? angleTo(gb, be, *q) : 0});
    return;
  }
  // A joint goes nowhere off either piece's own line or circle (arcs of
  // nearly one circle drawn apart meet on the first one's): the offset of a
  // piece runs from its own line or circle, and would stand as far off its
  // neighbour's. There a joining piece closes it.
  Element a = ga, b = gb;
  double angles[2];
  if (meetTurning(a, ae, b, be, TOLERANCE, true, false, angles) && offItsOwn(ga, endAt(a, ae)) <= TOUCHING &&
      offItsOwn(gb, endAt(b, be)) <= TOUCHING) {
    const std::optional<V> tip = tipJoint(ga, ae, gb, be, endAt(a, ae));
    moves.push_back({e, tip ? *tip : endAt(a, ae), tip ? 0 : angles[0]});
    moves.push_back({g, tip ? *tip : endAt(b, be), tip ? 0 : angles[1]});
  } else if (const auto mid = halfwayJoint(ga, ae, gb, be)) {
    moves.push_back({e, *mid, 0});
    moves.push_back({g, *mid, 0});
  } else {
    gaps.push_back({e, g});
  }
}

// Each joint of two ends one point, or closed by a joining piece. Every
// joint is worked out from the pieces as given, so that neither the order
// of the pieces nor of their joints counts.
void Exacting::meetJoints() {
  for (int32_t v = 0; v < 2 * m; ++v) {
    const std::span<const int32_t> here = at(v);
    if (here.size() != 2 || here[0] / 2 == here[1] / 2) continue;
    const int32_t e = std::min(here[0], here[1]), g = std::max(here[0], here[1]);
    if (same(endAt(given[e / 2], e % 2 == 1), endAt(given[g / 2], g % 2 == 1))) continue;
    joint(e, g);
  }
}

// A piece whose two ends, each moved to meet its neighbour, would pass each
// other (a piece about as short as the tolerance, its ends drawn further
// off than it is long) is no piece: it is dropped, and its neighbours meet
// each other instead. Moved apart, it would be left turned round between
// them, or with one end open. So is one whose ends would come to lie
// within a rounding of each other (its neighbours cross each other on it):
// stored, it is a point, an outline of its own left open, and the
// outline it stood in no longer bounds the drawing it was drawn in. The
// joint its neighbours make moves their ends anew, and a neighbour as
// short may pass in turn (two chords at a stroke's tip, each end moved
// about as far as they are long): so until none passes.
void Exacting::dropPassingPieces() {
  while (dropPassingPiecesOnce()) {
  }
}

// Whether the pieces of ends e and g meet each other at their other ends
// too, past any piece dropped between: a small outline down to three
// pieces, which dropping one of them would fold into two lying there and
// back, no outline.
bool Exacting::closeOnEachOther(int32_t e, int32_t g) {
  int32_t f = other(e ^ 1);
  for (int32_t steps = 0; f >= 0 && d.state[f / 2] == 2 && steps < m; ++steps) f = other(f ^ 1);
  return f >= 0 && f / 2 == g / 2;
}

// One look at every piece moved at both ends; whether any was dropped.
bool Exacting::dropPassingPiecesOnce() {
  std::vector<int32_t> movedAt(2 * m, -1);
  for (size_t i = 0; i < moves.size(); ++i) movedAt[moves[i].e] = static_cast<int32_t>(i);
  const auto partner = [](size_t i) { return i ^ 1; };  // moves come in pairs, one joint each
  std::vector<uint8_t> gone(moves.size(), 0);
  bool dropped = false;
  for (int32_t k = 0; k < m; ++k) {
    const int32_t i0 = movedAt[2 * k], i1 = movedAt[2 * k + 1];
    if (i0 < 0 || i1 < 0 || gone[i0] || gone[i1]) continue;
    Element t = given[k];
    if (moveEnd(t, false, moves[i0].q, &moves[i0].angle) && moveEnd(t, true, moves[i1].q, &moves[i1].angle) &&
        !(lengthOf(t) < NOLENGTH))
      continue;
    const int32_t e = moves[partner(i0)].e, g = moves[partner(i1)].e;
    if (e / 2 == g / 2 || d.state[e / 2] == 2 || d.state[g / 2] == 2 || closeOnEachOther(e, g)) continue;
    gone[i0] = gone[i1] = gone[partner(i0)] = gone[partner(i1)] = 1;
    d.state[k] = 2;
    d.joint[k] = e / 2;
    joint(std::min(e, g), std::max(e, g));
    gone.resize(moves.size(), 0);
    dropped = true;
  }
  size_t kept = 0;
  for (size_t i = 0; i < moves.size(); ++i)
    if (!gone[i]) moves[kept++] = moves[i];
  moves.resize(kept);
  return dropped;
}

// The pieces whose ends' moves cannot all stand dropped, and the ends
// either side of each made to meet instead, until none is left. Each such
// joint moves the ends of its pieces anew, and where a neighbour is as
// short as the piece dropped (two chords at a stroke's joint, the end
// before them moved past both), the new joint's move would turn that one
// round or pass its other end in turn: refused when the moves are made,
// it would leave the outline open there, where the drawing's ends lie
// within the tolerance of each other. So the pieces moved by every new
// joint are looked at again.
void Exacting::dropPiecesThatCannotStand() {
  do {
    dropPassingPieces();
  } while (dropPiecesTurnedRound());
}

// A piece shorter than the tolerance, one end met exactly and the other
// to be moved to meet its neighbour past where the first lies (its way as
// drawn set by its ends' miss alone), would be turned round by the move:
// the move is refused, and the joint left open. It is no piece either: it
// is dropped, and the ends either side of it meet instead. Whether any was
// dropped.
bool Exacting::dropPiecesTurnedRound() {
  std::vector<int32_t> movedAt(2 * m, -1);
  for (size_t i = 0; i < moves.size(); ++i) movedAt[moves[i].e] = static_cast<int32_t>(i);
  std::vector<uint8_t> gone(moves.size(), 0);
  bool dropped = false;
  for (int32_t k = 0; k < m; ++k) {
    if (!small[k] || d.state[k] == 2 || given[k].arc) continue;
    for (const int32_t end : {2 * k, 2 * k + 1}) {
      const int32_t i = movedAt[end], still = end ^ 1;
      if (i < 0 || gone[i] || movedAt[still] >= 0) continue;
      Element t = given[k];
      if (moveEnd(t, end % 2 == 1, moves[i].q, &moves[i].angle)) continue;
      const int32_t e = moves[i ^ 1].e, f = other(still);
      if (f < 0 || e / 2 == f / 2 || d.state[e / 2] == 2 || d.state[f / 2] == 2 ||
          !same(endAt(given[still / 2], still % 2 == 1), endAt(given[f / 2], f % 2 == 1)))
        continue;
      gone[i] = gone[i ^ 1] = 1;
      d.state[k] = 2;
      d.joint[k] = e / 2;
      joint(std::min(e, f), std::max(e, f));
      gone.resize(moves.size(), 0);
      dropped = true;
      break;
    }
  }
  size_t kept = 0;
  for (size_t i = 0; i < moves.size(); ++i)
    if (!gone[i]) moves[kept++] = moves[i];
  moves.resize(kept);
  return dropped;
}

// Every piece's start first, then its end, as the pieces whose ends would
// pass each other were found: the other way round, the end of a piece
// about as short as its ends' miss, moved past where its start was drawn,
// would turn it round, the move be refused, and the joint there be left
// open. A line moved at both ends is moved at both at once where it keeps
// its way so (see movedWhole).
void Exacting::applyMoves() {
  const std::vector<uint8_t> both = movedWhole();
  for (const bool end : {false, true})
    for (const Move& mv : moves)
      if ((mv.e % 2 == 1) == end && !both[mv.e / 2] && moveEnd(d.pieces[mv.e / 2], end, mv.q, &mv.angle))
        d.state[mv.e / 2] = 1;
}

// By piece: a line moved at both ends, one move each, put at both at once
// where it keeps its way as drawn and a length. Its ends are judged
// together, as the moves were made for the line both ends moved: a short
// line met at one end only after its neighbour was dropped (see
// dropPiecesTurnedRound) may seem turned round with one end moved and the
// other as drawn, and keep its way once both are; moved one end after the
// other, the first move was refused and the joint it closes left open.
std::vector<uint8_t> Exacting::movedWhole() {
  std::vector<int32_t> movedAt(2 * m, -1), count(2 * m, 0);
  for (size_t i = 0; i < moves.size(); ++i) movedAt[moves[i].e] = static_cast<int32_t>(i), ++count[moves[i].e];
  std::vector<uint8_t> both(m, 0);
  for (int32_t k = 0; k < m; ++k) {
    if (given[k].arc || count[2 * k] != 1 || count[2 * k + 1] != 1) continue;
    const V a = moves[movedAt[2 * k]].q, b = moves[movedAt[2 * k + 1]].q;
    if (!(dot(b - a, endOf(given[k]) - startOf(given[k])) > 0) || dist(a, b) < NOLENGTH) continue;
    d.pieces[k].x1 = a.x, d.pieces[k].y1 = a.y, d.pieces[k].x2 = b.x, d.pieces[k].y2 = b.y;
    d.state[k] = 1;
    both[k] = 1;
  }
  return both;
}

// Piece k taken out of the chain: the ends it met meet each other.
void Exacting::unlink(int32_t k) {
  const int32_t a = mate[2 * k], b = mate[2 * k + 1];
  if (a >= 0) mate[a] = b;
  if (b >= 0) mate[b] = a;
  mate[2 * k] = mate[2 * k + 1] = -1;
}

// Whether end e lies where the end it meets does.
bool Exacting::meets(int32_t e) const {
  return mate[e] >= 0 && same(endAt(d.pieces[e / 2], e % 2 == 1), endAt(d.pieces[mate[e] / 2], mate[e] % 2 == 1));
}

// By end: the end it meets at its joint of two, past the pieces dropped.
void Exacting::linkRuns() {
  mate.assign(2 * m, -1);
  for (int32_t v = 0; v < 2 * m; ++v)
    if (const std::span<const int32_t> here = at(v); here.size() == 2 && here[0] / 2 != here[1] / 2)
      mate[here[0]] = here[1], mate[here[1]] = here[0];
  for (int32_t k = 0; k < m; ++k)
    if (d.state[k] == 2) unlink(k);
}

// A piece of a run of short pieces whose joints, put halfway, fold it back
// on a neighbour (its way as drawn no guide to which way it runs) is no
// piece either: the offset of a fold stands out as a spike. The shorter of
// the two is dropped, and the pieces either side of it meet, until no
// joint of the run folds.
void Exacting::unfold() {
  for (bool folded = true; folded;) {
    folded = false;
    for (int32_t k = 0; k < m; ++k) {
      if (!inrun[k] || d.state[k] == 2) continue;
      for (const int32_t e : {2 * k, 2 * k + 1}) {
        if (!meets(e)) continue;
        const int32_t g = mate[e];
        if (!(dot(intoFrom(d.pieces[k], e % 2 == 1), intoFrom(d.pieces[g / 2], g % 2 == 1)) > 0)) continue;
        const int32_t v = inrun[g / 2] && lengthOf(d.pieces[g / 2]) < lengthOf(d.pieces[k]) ? g / 2 : k;
        if (!meets(2 * v) || !meets(2 * v + 1)) continue;
        const int32_t a = mate[2 * v], b = mate[2 * v + 1];
        if (a / 2 == b / 2) continue;
        Element pa = d.pieces[a / 2], pb = d.pieces[b / 2];
        const auto q = runJoint(pa, a % 2 == 1, inrun[a / 2], pb, b % 2 == 1, inrun[b / 2]);
        if (!q || !moveEnd(pa, a % 2 == 1, *q) || !moveEnd(pb, b % 2 == 1, *q)) continue;
        d.pieces[a / 2] = pa, d.pieces[b / 2] = pb;
        d.state[a / 2] = d.state[b / 2] = 1;
        d.state[v] = 2, d.joint[v] = a / 2;
        unlink(v);
        folded = true;
        break;
      }
    }
  }
}

// Halfway between its ends, each joint still stands off the curve by up to
// half the miss, one this way and the next that: a run turning a few
// degrees a chord zigzags by tens of degrees, and the offsets of such
// chords, lengthened to meet, cut in past the corners standing out. Each
// joint between two pieces of the run is drawn towards the middle of its
// neighbours, a quarter each way (twice over), which evens out the zigzag
// and moves a curve by a small part of its chords' sagitta; never further
// than the tolerance from its ends as drawn.
void Exacting::evenOut() {
  for (int round = 0; round < 2; ++round) {
    std::vector<std::pair<int32_t, V>> moved;
    for (int32_t e = 0; e < 2 * m; ++e) {
      const int32_t g = mate[e];
      if (g < e || !inrun[e / 2] || !inrun[g / 2] || d.state[e / 2] == 2 || d.state[g / 2] == 2 || !meets(e)) continue;
      const V p = endAt(d.pieces[e / 2], e % 2 == 1);
      const V q = 0.25 * (endAt(d.pieces[e / 2], e % 2 == 0) + endAt(d.pieces[g / 2], g % 2 == 0)) + 0.5 * p;
      if (dist(q, endAt(given[e / 2], e % 2 == 1)) <= TOLERANCE &&
          dist(q, endAt(given[g / 2], g % 2 == 1)) <= TOLERANCE)
        moved.push_back({e, q});
    }
    // A piece whose joints met exactly as drawn had no end moved before:
    // unmarked, it would be taken as drawn, apart from the neighbours
    // evened out with it, and the outline left open at both its ends.
    for (const auto& [e, q] : moved)
      for (const int32_t x : {e, mate[e]}) {
        Element& t = d.pieces[x / 2];
        if (x % 2) t.x2 = q.x, t.y2 = q.y;
        else t.x1 = q.x, t.y1 = q.y;
        d.state[x / 2] = 1;
      }
  }
}

// A joining piece that would run back along the line it leaves (ends that
// overlap, lines nearly in line drawn past each other, an end moved back
// along its line) would fold the chain into a spike there: that line is
// cut back along itself to the point nearest the other end, and the
// joining piece steps across from there. Each cut is worked out from the
// pieces as they meet their other joints, so that the order of the joints
// does not count.
void Exacting::cutBackJoins() {
  std::vector<Move> cuts;
  for (const auto& [e, g] : gaps)
    for (const auto& [x, y] : {std::pair{e, g}, std::pair{g, e}}) {
      const Element& px = d.pieces[x / 2];
      const V p = endAt(px, x % 2 == 1), q = endAt(d.pieces[y / 2], y % 2 == 1);
      if (!px.arc && dot(q - p, intoFrom(px, x % 2 == 1)) > 0) cuts.push_back({x, footOn(px, q), 0});
    }
  for (const Move& c : cuts)
    if (moveEnd(d.pieces[c.e / 2], c.e % 2 == 1, c.q)) d.state[c.e / 2] = 1;
}

// A joining piece across each gap, after the piece of its first end.
void Exacting::makeJoins() {
  for (const auto& [e, g] : gaps) {
    Element join;
    join.source = given[e / 2].source;
    const V p = endAt(d.pieces[e / 2], e % 2 == 1), q = endAt(d.pieces[g / 2], g % 2 == 1);
    join.x1 = p.x, join.y1 = p.y, join.x2 = q.x, join.y2 = q.y;
    d.joins.push_back(join);
    d.after.push_back(e / 2);
  }
}

// A piece dropped at a joint of a piece dropped after it belongs to the
// joint that one belongs to: the kept piece, which the window offset
// records it with and keeps the ring clear of.
void Exacting::settleDroppedJoints() {
  for (int32_t k = 0; k < m; ++k)
    for (int32_t n = 0; d.state[k] == 2 && d.joint[k] >= 0 && d.state[d.joint[k]] == 2 && n < m; ++n)
      d.joint[k] = d.joint[d.joint[k]];
  for (int32_t k = 0; k < m; ++k)
    if (d.state[k] == 2 && d.joint[k] < 0) d.joint[k] = keptBeside(k);
}

// The kept piece a dropped piece that no rule gave a joint belongs to (a
// chord a cluster's chain passed by, none of whose near ends was paired):
// it still stands where it was drawn, up to the tolerance off the outline,
// and the ring must keep clear of it as of every dropped piece. That is
// the kept piece with an end nearest one of its own as drawn, or the one a
// dropped piece with such an end belongs to; none beyond the tolerance, as
// for a speck dropped whole, which stands apart from every outline.
int32_t Exacting::keptBeside(int32_t k) const {
  // Looked for among the ends as drawn within the tolerance across, by
  // where they lie, so that many specks cost no look at every piece each.
  // Of ends equally near, the last piece's is taken.
  int32_t best = -1, bestPiece = -1;
  double nearest = TOLERANCE;
  for (const bool a : {false, true}) {
    const V p = endAt(given[k], a);
    auto at = std::lower_bound(byPoint.begin(), byPoint.end(), p.x - TOLERANCE,
                               [](const EndAt& b, double x) { return b.x < x; });
    for (; at != byPoint.end() && at->x <= p.x + TOLERANCE; ++at) {
      const int32_t j = at->e / 2;
      const int32_t kept = d.state[j] != 2 ? j : d.joint[j] >= 0 && d.state[d.joint[j]] != 2 ? d.joint[j] : -1;
      if (j == k || kept < 0) continue;
      if (const double apart = dist(p, V{at->x, at->y}); apart < nearest || (apart == nearest && j > bestPiece))
        nearest = apart, best = kept, bestPiece = j;
    }
  }
  return best;
}

Drawing Exacting::make() {
  if (m == 0) return std::move(d);
  sortEnds();
  loose.assign(2 * m, 0);
  {
    const std::vector<uint8_t> met = countMet();
    closedAsDrawn = std::find(met.begin(), met.end(), 0) == met.end();
    looseBesideShortPiece(met);
    looseAtShortChord(met);
    looseAtJointOfThree(met);
  }
  joinExactEnds();
  // A drawing whose ends all meet exactly, with no corner pieces, is exact
  // as it is (most drawings: nothing more is worked out for them).
  if (!markSmall() && alone.empty()) return std::move(d);
  pairNearEnds();
  keepJointsOfTwo();
  std::sort(pairs.begin(), pairs.end());
  paired.assign(2 * m, 0);
  choosePairs();
  gatherNodes();
  dropCornerRuns();
  findFineRuns();
  meetJoints();
  dropPiecesThatCannotStand();
  applyMoves();
  if (std::find(inrun.begin(), inrun.end(), 1) != inrun.end()) {
    linkRuns();
    unfold();
    evenOut();
    unfold();
  }
  cutBackJoins();
  makeJoins();
  settleDroppedJoints();
  return std::move(d);
}

}  // namespace

Drawing exactPieces(const std::vector<Element>& given) { return Exacting(given).make(); }

}  // namespace exactdrawing
