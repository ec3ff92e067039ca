// Holding the ring of offsets round a closed contour to the region a round
// tool reaches.
#include "toolpath/ring_trim.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <utility>

#include "app/numbers.h"
#include "toolpath/contour_index.h"
#include "toolpath/joints.h"
#include "toolpath/box_index.h"
#include "toolpath/plane_curves.h"

namespace ringtrim {

namespace {

using planecurves::cross;
using planecurves::dist;
using planecurves::dot;
using planecurves::PI;
using planecurves::Pt;
using planecurves::TWOPI;
using planecurves::wrap;
using boxindex::BoxIndex;
using offsetting::JOINTGAP;
using pocketloop::Element;
using pocketloop::nearestOn;

// Angles are stored in 1/3600 degree.
constexpr double TOANGLE = 180.0 * 3600.0 / PI;
constexpr int32_t TURN = 1296000;
// Polygon units per store unit, and how near its arc a chord keeps.
constexpr double SCALE = 4.0;
constexpr double SAGITTA = 0.25;
// A point of the region's boundary this near an offset lies on it.
constexpr double ON = 3.0;
// The region's boundary is worked out to a quarter unit, its arcs in
// chords a quarter unit from them: a point of it this near an offset is
// one the offset makes, not one it merely passes near.
constexpr double HOLDS = 1.0;
// At most this many edges given to other offsets between two runs along
// one are taken back into it.
constexpr size_t RUNBETWEEN = 8;
// Stored ends are rounded to whole units.
constexpr double ROUNDING = 2.0;
// Where two offsets that run on into each other at a tangent a few units
// apart are joined at the point between them, an arc's end may lie this
// far off its circle.
constexpr double ARCOFF = JOINTGAP / 4;
// A ring stored across elements of the contour that the labels ran two
// stretches on over may come this much nearer their corners: what the
// allowance for the store's rounding, a little under two units, leaves
// once the ends are rounded to whole units.
constexpr double TILTED = 1.0;
constexpr double HUGE_DISTANCE = std::numeric_limits<double>::max();
// Beyond the rounding of a distance measured in store units.
constexpr double SLACK = 0.01;
// How much nearer its contour than the radius the rules that keep, join,
// lengthen and round a ring's pieces let it come: half a joint's slack at
// first, as a contour whose joints were moved to meet may need (see
// heldClear); the store's rounding of ends, centres and radii, no more,
// where that leaves the ring inside the area the tool must not sweep.
constexpr double LOOSE = JOINTGAP / 2;
constexpr double NEARER = 1.5;

Pt startOf(const Element& e) { return {e.x1, e.y1}; }
Pt endOf(const Element& e) { return {e.x2, e.y2}; }

struct Curve;

// The contour, to measure from.
class Contour {
 public:
  explicit Contour(const std::vector<Element>& els) : els_(els), index_(els) {}
  // The distance from q to the contour where it is below `reach`
  // (HUGE_DISTANCE otherwise), and the contour's point there.
  double nearest(Pt q, double reach, Pt* at = nullptr) const {
    const double d = index_.nearest(q, reach, at);
    return d == contourindex::FAR ? HUGE_DISTANCE : d;
  }
  // Whether the curve k from s0 to s1 keeps `limit` from the contour, at
  // points at most 4 units apart along it. `own`: the element whose exact
  // offset k is (-1 for none); every point of the offset, lengthened or
  // not, lies the radius from it, more than `limit`, and is not measured.
  bool clear(const Curve& k, double s0, double s1, double limit, int own) const;

 private:
  const std::vector<Element>& els_;
  contourindex::NearElements index_;
};

// A line or a circle's arc along which the ring runs, taken by a parameter
// s: a line from a along the unit direction d, s its length so far; an arc
// about c of radius R from the angle a0, turning the way `turn` says, s the
// angle turned. `length` is where the stretch of the curve ends.
struct Curve {
  bool exists = false, arc = false;
  Pt a{0, 0}, d{0, 0};
  Pt c{0, 0};
  double R = 0, a0 = 0;
  int turn = 1;
  double length = 0;
  Pt at(double s) const {
    if (!arc) return a + s * d;
    const double w = a0 + turn * s;
    return {c.x + R * std::cos(w), c.y + R * std::sin(w)};
  }
  // Store units in a step of the parameter.
  double unit() const { return arc ? R : 1.0; }
  // The parameter of the point of the curve, lengthened, nearest q; for an
  // arc the turn nearest `hint`.
  double param(Pt q, double hint) const {
    if (!arc) return dot(q - a, d);
    const double u = turn * (std::atan2(q.y - c.y, q.x - c.x) - a0);
    return hint + std::remainder(u - hint, TWOPI);
  }
  // The stretch [0, length] lengthened by `ext` (store units) at both
  // ends: an arc's by the angle e, to the ends `from` and `to`.
  struct Lengthened {
    double ext = 0, e = 0;
    Pt from{0, 0}, to{0, 0};
  };
  Lengthened lengthened(double ext) const {
    Lengthened l;
    l.ext = ext;
    if (!arc) return l;
    l.e = std::min(ext / R, (TWOPI - length) / 2);
    l.from = at(-l.e), l.to = at(length + l.e);
    return l;
  }
  // The distance from q to the stretch lengthened so. Whether an arc's
  // sweep holds q's direction is told by the sides of its ends' radii.
  double distance(Pt q, const Lengthened& l) const {
    if (!arc) return dist(q, at(std::clamp(dot(q - a, d), -l.ext, length + l.ext)));
    const double sweep = length + 2 * l.e;
    const Pt w = q - c;
    const double fromside = turn * cross(l.from - c, w), toside = turn * cross(w, l.to - c);
    const bool within = sweep >= TWOPI - 1e-12 ||
                        (sweep <= PI ? fromside >= 0 && toside >= 0 : fromside >= 0 || toside >= 0);
    if (within) return std::fabs(dist(q, c) - R);
    return std::min(dist(q, l.from), dist(q, l.to));
  }
  // The distance from q to the curve lengthened without end.
  double apart(Pt q) const { return arc ? std::fabs(dist(q, c) - R) : std::fabs(cross(d, q - a)); }
  // Whether both run along one line or one circle.
  bool same(const Curve& o) const {
    if (arc != o.arc) return false;
    if (arc) return dist(c, o.c) <= 0.5 && std::fabs(R - o.R) <= 0.5;
    return std::fabs(cross(d, o.d)) < 1e-9 && std::fabs(cross(d, o.a - a)) <= ON;
  }
};

// The straight curve from `from` to `to`, which lie apart.
Curve lineFrom(Pt from, Pt to) {
  Curve k;
  k.exists = true;
  k.length = dist(from, to);
  k.a = from, k.d = (1 / k.length) * (to - from);
  return k;
}

Curve circleAbout(Pt c, double r, double a0, int turn) {
  Curve k;
  k.exists = k.arc = true;
  k.c = c, k.R = r, k.a0 = a0, k.turn = turn, k.length = TWOPI;
  return k;
}

// The exact offset of a contour element at `r` on the left of its travel,
// or on its right: none where an arc would shrink to nothing.
Curve offsetOf(const Element& e, double r, bool left) {
  Curve k;
  const Pt a = startOf(e), b = endOf(e);
  if (!e.arc) {
    const double l = dist(a, b);
    if (!(l > 1e-9)) return k;
    k.d = (1 / l) * (b - a);
    const Pt n = left ? Pt{-k.d.y, k.d.x} : Pt{k.d.y, -k.d.x};
    k.a = a + r * n;
    k.length = l;
    k.exists = true;
    return k;
  }
  if (!(e.sweep > 0)) return k;
  const bool tocentre = (e.turn > 0) == left;
  k.R = tocentre ? e.r - r : e.r + r;
  if (k.R < 1) return k;
  k.exists = k.arc = true;
  k.c = {e.cx, e.cy};
  k.turn = e.turn;
  k.a0 = std::atan2(a.y - e.cy, a.x - e.cx);
  k.length = e.sweep;
  return k;
}

// Where two curves, lengthened (lines without end, arcs to their whole
// circles), meet; where they pass within ON of touching, the point of
// nearest approach.
std::vector<Pt> meetings(const Curve& A, const Curve& B, double slack = ON) {
  std::vector<Pt> out;
  if (!A.arc && !B.arc) {
    const double den = cross(A.d, B.d);
    if (std::fabs(den) < 1e-12) return out;
    out.push_back(A.a + (cross(B.a - A.a, B.d) / den) * A.d);
    return out;
  }
  if (A.arc != B.arc) {
    const Curve& L = A.arc ? B : A;
    const Curve& C = A.arc ? A : B;
    const Pt f = L.a + dot(C.c - L.a, L.d) * L.d;
    const double h = dist(f, C.c);
    if (h > C.R + slack) return out;
    if (h >= C.R) {
      out.push_back(f);
      return out;
    }
    const double s = std::sqrt(C.R * C.R - h * h);
    out.push_back(f + s * L.d);
    out.push_back(f - s * L.d);
    return out;
  }
  const Pt d = B.c - A.c;
  const double dd = planecurves::len(d);
  if (dd < 1e-9 || dd > A.R + B.R + slack || dd < std::fabs(A.R - B.R) - slack) return out;
  const double m = (A.R * A.R - B.R * B.R + dd * dd) / (2 * dd);
  const double h = std::sqrt(std::max(0.0, A.R * A.R - m * m));
  const Pt e = (1 / dd) * d, across{-e.y, e.x};
  out.push_back(A.c + m * e + h * across);
  if (h > 0) out.push_back(A.c + m * e - h * across);
  return out;
}

Pt nearestTo(const std::vector<Pt>& ps, Pt q) {
  Pt best = ps.front();
  for (const Pt p : ps)
    if (dist(p, q) < dist(best, q)) best = p;
  return best;
}

// Element by element: the distance to an element changes no faster than
// the point moves along k, so from a point well clear of it the points
// that cannot come within `limit` are passed over.
bool Contour::clear(const Curve& k, double s0, double s1, double limit, int own) const {
  const double length = std::fabs(s1 - s0) * k.unit();
  const int steps = std::max(1, static_cast<int>(std::ceil(length / 4.0)));
  const double step = length / steps;
  bool kept = true;
  index_.near(k.at(s0 + (s1 - s0) / 2), length / 2 + limit + SLACK, [&](size_t e) {
    if (!kept || static_cast<int>(e) == own) return;
    for (int i = 0; i <= steps;) {
      const Pt q = k.at(s0 + (s1 - s0) * i / steps);
      const double d = dist(nearestOn(els_[e], q), q);
      if (d < limit) {
        kept = false;
        return;
      }
      const double room = (d - limit - SLACK) / step;
      i += room >= steps ? steps + 1 : 1 + (room > 0 ? static_cast<int>(room) : 0);
    }
  });
  return kept;
}

// ---- The ring as made ----

double gapOf(Pt a, Pt b) { return std::sqrt(dot(a - b, a - b)); }

// A stored piece as a plane curve, with its box.
struct Stored : planecurves::Curve {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // A line's length; how far an arc's stored ends lie off its circle; the
  // most of its box's sides and its radius.
  double chord = 0, off = 0, size = 0;
};

// A stored piece's measures, told once for every piece it is held to.
void measure(Stored& k) {
  if (k.arc)
    k.off = std::max(std::fabs(gapOf(k.a, k.c) - k.r), std::fabs(gapOf(k.b, k.c) - k.r));
  else
    k.chord = gapOf(k.a, k.b);
  k.size = std::max({k.x1 - k.x0, k.y1 - k.y0, k.r});
}

// An arc's box reaches from its ends out to every quarter point it passes.
void boxArc(Stored& k) {
  static constexpr double ux[4] = {1, 0, -1, 0}, uy[4] = {0, 1, 0, -1};
  const double from = k.sw >= 0 ? k.a0 : k.a0 + k.sw, sweep = std::fabs(k.sw), quarter = PI / 2;
  const int q0 = static_cast<int>(std::floor(from / quarter)) + 1;
  for (int q = q0; q < q0 + 5 && q * quarter < from + sweep; ++q) {
    const int m = (q % 4 + 4) % 4;
    const double x = k.c.x + k.r * ux[m], y = k.c.y + k.r * uy[m];
    k.x0 = std::min(k.x0, x), k.y0 = std::min(k.y0, y), k.x1 = std::max(k.x1, x), k.y1 = std::max(k.y1, y);
  }
}

Stored storedOf(const CadObject& o) {
  Stored k;
  k.a = {static_cast<double>(o.x1), static_cast<double>(o.y1)};
  k.b = {static_cast<double>(o.x2), static_cast<double>(o.y2)};
  k.x0 = std::min(k.a.x, k.b.x), k.y0 = std::min(k.a.y, k.b.y);
  k.x1 = std::max(k.a.x, k.b.x), k.y1 = std::max(k.a.y, k.b.y);
  if (o.kind == KindArc) {
    k.arc = true;
    k.c = {static_cast<double>(o.x3), static_cast<double>(o.y3)};
    k.r = std::fabs(static_cast<double>(o.radius));
    k.a0 = o.beginangle / TOANGLE;
    k.sw = (static_cast<double>(o.endangle) - o.beginangle) / TOANGLE;
    boxArc(k);
  }
  measure(k);
  return k;
}

Stored storedOf(const Element& e) {
  Stored k;
  static_cast<planecurves::Curve&>(k) = curveOf(e);
  k.x0 = std::min(k.a.x, k.b.x), k.y0 = std::min(k.a.y, k.b.y);
  k.x1 = std::max(k.a.x, k.b.x), k.y1 = std::max(k.a.y, k.b.y);
  if (e.arc) boxArc(k);
  measure(k);
  return k;
}

// The travel ends of a stored piece offsetting the element.
Pt travelStart(const CadObject& o, const Element& e) {
  return e.backward ? Pt{double(o.x2), double(o.y2)} : Pt{double(o.x1), double(o.y1)};
}
Pt travelEnd(const CadObject& o, const Element& e) {
  return e.backward ? Pt{double(o.x1), double(o.y1)} : Pt{double(o.x2), double(o.y2)};
}

// Whether a and b lie farther apart than d, as dist tells it: most points
// asked about lie well within or well beyond it on one axis, which tells
// it without the distance worked out.
bool fartherThan(Pt a, Pt b, double d) {
  const double dx = std::fabs(a.x - b.x), dy = std::fabs(a.y - b.y);
  if (dx <= d / 2 && dy <= d / 2) return false;
  if (dx > d || dy > d) return true;
  return dist(a, b) > d;
}

// Whether the piece lies on the exact offset of its element, its arc
// angles leading to its ends.
bool onOffset(const CadObject& o, const Curve& k) {
  if (!k.exists || (o.kind == KindArc) != k.arc) return false;
  if (!k.arc) {
    for (const Pt p : {Pt{double(o.x1), double(o.y1)}, Pt{double(o.x2), double(o.y2)}})
      if (std::fabs(cross(k.d, p - k.a)) > ROUNDING) return false;
    return true;
  }
  if (fartherThan({double(o.x3), double(o.y3)}, k.c, 0.5) || std::fabs(o.radius - k.R) > 1.0) return false;
  if (!(o.endangle > o.beginangle) || o.endangle - o.beginangle > TURN) return false;
  for (const bool second : {false, true}) {
    const double w = (second ? o.endangle : o.beginangle) / TOANGLE;
    const Pt p{o.x3 + o.radius * std::cos(w), o.y3 + o.radius * std::sin(w)};
    const Pt end = second ? Pt{double(o.x2), double(o.y2)} : Pt{double(o.x1), double(o.y1)};
    if (fartherThan(p, end, JOINTGAP / 2)) return false;
  }
  return true;
}

// Whether the direction of q from an arc's centre lies within its sweep.
bool withinArc(const Stored& K, Pt q) {
  const Pt u = K.a - K.c, v = K.b - K.c, w = q - K.c;
  const double way = K.sw >= 0 ? 1.0 : -1.0;
  const double from = way * cross(u, w), to = way * cross(w, v);
  if (std::fabs(K.sw) <= PI) return from >= 0 && to >= 0;
  return from >= 0 || to >= 0;
}

// The point of a stored curve nearest q.
Pt nearestOn(const Stored& K, Pt q) {
  if (!K.arc) {
    const Pt ab = K.b - K.a;
    const double l2 = dot(ab, ab);
    return K.a + (l2 > 0 ? std::clamp(dot(q - K.a, ab) / l2, 0.0, 1.0) : 0.0) * ab;
  }
  const double d = gapOf(q, K.c);
  if (d > 1e-9 && withinArc(K, q)) return K.c + (K.r / d) * (q - K.c);
  return dot(q - K.a, q - K.a) <= dot(q - K.b, q - K.b) ? K.a : K.b;
}

// How near two stored curves that do not cross come to each other: at an
// end of one, or where the line through a centre is square to both.
double apartOf(const Stored& P, const Stored& F) {
  double best = std::min({gapOf(P.a, nearestOn(F, P.a)), gapOf(P.b, nearestOn(F, P.b)), gapOf(F.a, nearestOn(P, F.a)),
                          gapOf(F.b, nearestOn(P, F.b))});
  const auto onArc = [&](const Stored& K, Pt dir, const Stored& other) {
    const double l = std::sqrt(dot(dir, dir));
    if (!(l > 1e-9)) return;
    for (const double sgn : {1.0, -1.0}) {
      const Pt q = K.c + (sgn * K.r / l) * dir;
      if (withinArc(K, q)) best = std::min(best, gapOf(q, nearestOn(other, q)));
    }
  };
  if (P.arc && F.arc) {
    onArc(P, F.c - P.c, F);
    onArc(F, P.c - F.c, P);
  } else if (P.arc != F.arc) {
    const Stored& A = P.arc ? P : F;
    const Stored& L = P.arc ? F : P;
    onArc(A, nearestOn(L, A.c) - A.c, L);
  }
  return best;
}

// Whether every point of P lies farther than `least` from the line or the
// whole circle that F lies on, and so from F: P's ends and, for an arc,
// its whole circle, or (`sweep`) the part of it within its sweep as
// nearestOn takes it. An arc's stored ends may lie off its circle, and
// F's by as much come nearer.
bool beyondCarrier(const Stored& P, const Stored& F, double least, bool sweep) {
  if (!F.arc) {
    if (!(F.chord > 0)) return false;
    const Pt d = F.b - F.a;
    const auto side = [&](Pt q) { return cross(d, q - F.a) / F.chord; };
    double lo = std::min(side(P.a), side(P.b)), hi = std::max(side(P.a), side(P.b));
    if (P.arc) {
      // Within its sweep an arc lies farthest to either side at the ends of
      // the sweep, which lie within `off` of its stored ends, or square to
      // the line. Stored ends in line with the centre bound no sweep that
      // withinArc knows: the whole circle is taken.
      const double s = side(P.c);
      const Pt n{-d.y / F.chord, d.x / F.chord};
      const bool whole = !sweep || cross(P.a - P.c, P.b - P.c) == 0;
      if (!whole) lo -= P.off, hi += P.off;
      if (whole || withinArc(P, P.c - P.r * n)) lo = std::min(lo, s - P.r);
      if (whole || withinArc(P, P.c + P.r * n)) hi = std::max(hi, s + P.r);
    }
    return lo > least || hi < -least;
  }
  // Squared distances from F's centre: beyond the circle by more than
  // `least`, or within it by more.
  const double out = F.r + F.off + least, in = F.r - F.off - least;
  const auto from2 = [&](Pt q) { return dot(q - F.c, q - F.c); };
  const double a2 = from2(P.a), b2 = from2(P.b);
  double nearest2 = std::min(a2, b2), farthest2 = std::max(a2, b2);
  if (P.arc) {
    const double cc = std::sqrt(from2(P.c));
    const double lo = std::fabs(cc - P.r), hi = cc + P.r;
    nearest2 = std::min(nearest2, lo * lo), farthest2 = std::max(farthest2, hi * hi);
  } else {
    const Pt q = nearestOn(P, F.c);
    nearest2 = from2(q);
  }
  return nearest2 > out * out || (in > 0 && farthest2 < in * in);
}

// Whether P and F surely lie farther apart than `least`, told without
// their nearest points, and beyond what the sums may round away: most
// pairs of a ring and its contour lie so, the whole of one beside the line
// or circle of the other. `sweep`: an arc is taken as nearestOn takes it,
// else as its whole circle, where any crossing of it lies.
bool surelyApart(const Stored& P, const Stored& F, double least, bool sweep) {
  const double beyond = least + SLACK + 1e-6 * std::max(P.size, F.size);
  // A line's sides are told without a root: a line is tried first.
  if (F.arc && !P.arc) return beyondCarrier(F, P, beyond, sweep) || beyondCarrier(P, F, beyond, sweep);
  return beyondCarrier(P, F, beyond, sweep) || beyondCarrier(F, P, beyond, sweep);
}

// Whether K, crossing its neighbour L at the share t along K, only grazes
// it: the two are joined at a tangent, and between the joint and the
// crossing they lie within the rounding of each other.
bool graze(const Stored& K, const Stored& L, double t) {
  const double da = std::min(dist(K.a, L.a), dist(K.a, L.b)), db = std::min(dist(K.b, L.a), dist(K.b, L.b));
  const Pt mid = pointAt(K, 0.5 * (t + (da <= db ? 0.0 : 1.0)));
  const double apart = L.arc ? std::fabs(dist(mid, L.c) - L.r)
                             : std::fabs(cross(L.b - L.a, mid - L.a)) / std::max(1e-9, dist(L.a, L.b));
  return apart <= ROUNDING;
}

// The way an element runs at its start (`end`: at its end), of any length.
Pt runningAt(const Element& e, bool end) {
  if (!e.arc) return endOf(e) - startOf(e);
  const Pt u = (end ? endOf(e) : startOf(e)) - Pt{e.cx, e.cy};
  return static_cast<double>(e.turn) * Pt{-u.y, u.x};
}

// The same as a unit.
Pt headingAt(const Element& e, bool end) {
  const Pt d = runningAt(e, end);
  const double l = planecurves::len(d);
  return l > 0 ? (1 / l) * d : Pt{0, 0};
}

// How long an element runs.

// How far the way contour[k] runs at its joint with the next element
// (`atend`; else with the one before) may stand off the way of a curve it
// is drawn for: no more than a piece of its length bends when the curve
// lies the tolerance off it (a chord's ends meet its arc at up to
// 2 atan(2 tolerance / length)), nor more than the outline turns at its
// other end (chords of one curve turn by their own sweep, twice as much).
double bendAt(const std::vector<Element>& contour, size_t k, bool atend) {
  const size_t n = contour.size();
  const Element& e = contour[k];
  const double l = lengthOf(e);
  const double tolerance = l > 0 ? 2 * std::atan(2 * JOINTGAP / l) : PI;
  const Pt u = atend ? headingAt(contour[(k + n - 1) % n], true) : headingAt(e, true);
  const Pt v = atend ? headingAt(e, false) : headingAt(contour[(k + 1) % n], false);
  return std::min(tolerance, std::atan2(std::fabs(cross(u, v)), dot(u, v)));
}

// Whether contour[k + 1] turns back along contour[k] so nearly that the
// two may be curves meeting at a cusp, drawn in pieces within the
// tolerance. The offsets of two such pieces, lengthened, meet far beyond
// the corner, where the curves' offsets turn away and never meet: the tool
// goes round the corner, however the curves were written.
bool cusp(const std::vector<Element>& contour, size_t k) {
  const size_t j = (k + 1) % contour.size();
  // Neither bend is more than 2 atan(2 tolerance / length), at most
  // 4 tolerance / length: most corners are told by that alone, and most of
  // those turn by less than a right angle, which tells it without the angle
  // turned back worked out (a line is no shorter than it runs along x or y).
  const auto atLeast = [](const Element& e) {
    return e.arc ? lengthOf(e) : std::max(std::fabs(e.x2 - e.x1), std::fabs(e.y2 - e.y1));
  };
  const double sk = atLeast(contour[k]), sj = atLeast(contour[j]);
  if (sk > 0 && sj > 0 && 4 * JOINTGAP * (1 / sk + 1 / sj) < 1.5 &&
      dot(runningAt(contour[k], true), runningAt(contour[j], false)) > 0)
    return false;
  const Pt u = headingAt(contour[k], true), v = headingAt(contour[j], false);
  const double back = std::atan2(std::fabs(cross(u, v)), -dot(u, v));
  const double lk = lengthOf(contour[k]), lj = lengthOf(contour[j]);
  if (lk > 0 && lj > 0 && back > 4 * JOINTGAP * (1 / lk + 1 / lj)) return false;
  return back <= bendAt(contour, k, true) + bendAt(contour, j, false);
}

// The turn at the joint of contour[k] and the next element, signed:
// positive towards the offsets' side (`left`: the offsets lie on the left).
double turnTowards(const std::vector<Element>& contour, size_t k, bool left) {
  const Pt u = headingAt(contour[k], true), v = headingAt(contour[(k + 1) % contour.size()], false);
  const double t = std::atan2(cross(u, v), dot(u, v));
  return left ? t : -t;
}

// Whether the joint of contour[k] and the next element is a kink of fine
// chords that the offsets, lengthened to a sharp corner, would stand well
// out of: a line shorter than two tolerances that turns one way at one end
// and the other way at its other end (a chord of a curve turned against the
// bend by its ends' miss), the turn at this joint being one the offsets
// part at (`left`: the offsets lie on the left) and sharp enough for the
// corner to stand out of the tool's sweep by more than half a tolerance.
// The tool goes round such a corner; chords of a curve as drawn all turn
// one way, and no such corner is found between them.
bool kink(const std::vector<Element>& contour, size_t k, double radius, bool left) {
  const size_t n = contour.size();
  if (n < 3) return false;
  const size_t j = (k + 1) % n;
  // Only a joint with a short line on one side can be one: most joints are
  // told by that alone, before any turn is worked out (a line as wide or as
  // tall as two tolerances is no shorter, so most lines by that alone).
  const auto shortLine = [&](size_t a) {
    const Element& e = contour[a];
    return !e.arc && std::fabs(e.x2 - e.x1) < 2 * JOINTGAP && std::fabs(e.y2 - e.y1) < 2 * JOINTGAP &&
           lengthOf(e) < 2 * JOINTGAP;
  };
  if (!shortLine(k) && !shortLine(j)) return false;
  const auto turnAt = [&](size_t a) { return turnTowards(contour, a, left); };
  const double here = turnAt(k);
  // Parting at the corner: turning away from the offsets' side.
  if (!(here < 0) || !(radius * (1 / std::cos(here / 2) - 1) > JOINTGAP / 2)) return false;
  // The turn the other way more than its ends' rounding makes.
  const auto fine = [&](size_t a, size_t at) {
    return shortLine(a) && turnAt(at) > ROUNDING / lengthOf(contour[a]);
  };
  return fine(k, (k + n - 1) % n) || fine(j, j);
}

// Whether the elements between contour[a] and contour[b], which the region
// swallowed, are fine chords that zigzag: lines shorter than two
// tolerances, one of which turns at an end towards the offsets' side
// (`left`: they lie on the left) by more than its ends' rounding turns it.
// A chord of a curve turned against the bend by its ends' miss leaves the
// curve's turn to the joints beside it, and the offsets either side,
// lengthened to a sharp corner past it, stand out of the tool's sweep.
// Chords of a curve as drawn all turn one way. A spike out from the
// contour and back (where the ring is kept clear of a piece as drawn, or
// of a line run past its corner) is no chord: the corner stays sharp.
bool zigzag(const std::vector<Element>& contour, size_t a, size_t b, bool left) {
  const size_t n = contour.size();
  const size_t steps = (b + n - a) % n;
  if (n < 3 || steps < 2 || steps > 8) return false;
  const auto turnAt = [&](size_t x) { return turnTowards(contour, x, left); };
  const auto back = [&](size_t x, size_t y) {  // y runs back along x
    const Element &e = contour[x], &f = contour[y];
    return !f.arc && f.x1 == e.x2 && f.y1 == e.y2 && f.x2 == e.x1 && f.y2 == e.y1;
  };
  for (size_t x = (a + 1) % n; x != b; x = (x + 1) % n)
    if (contour[x].arc || !(lengthOf(contour[x]) < 2 * JOINTGAP) || back(x, (x + 1) % n) || back(x, (x + n - 1) % n))
      return false;
  for (size_t x = (a + 1) % n; x != b; x = (x + 1) % n) {
    const double rounding = ROUNDING / lengthOf(contour[x]);
    if (turnAt((x + n - 1) % n) > rounding || turnAt(x) > rounding) return true;
  }
  return false;
}

// Whether the pieces at the joint of contour[k] and the next element, one
// turning towards the offsets' side, were joined beyond the corner: the
// piece before it running on past its element's end, or the piece after it
// starting before its element's start, by more than a joint's slack. There
// the offsets cross before the corner, each short of its element's end. Two
// arcs nearly tangent inside each other cross twice, close together, and
// their offsets too: the crossing on the far side of the line through the
// centres lies beyond the corner, where the lengthened piece comes nearer
// the other element than the radius.
bool crossedBeyond(const std::vector<CadObject>& ring, const std::vector<Element>& contour, size_t k) {
  const size_t j = (k + 1) % contour.size();
  const double past = dot(travelEnd(ring[k], contour[k]) - endOf(contour[k]), headingAt(contour[k], true));
  const double before = dot(startOf(contour[j]) - travelStart(ring[j], contour[j]), headingAt(contour[j], false));
  return past > JOINTGAP || before > JOINTGAP;
}

// Whether the ring as made keeps the radius from the contour all round:
// one exact offset for every element, each joined to the next, crossing
// neither one another nor the contour, and no piece nearer than the radius
// (less half the drawing tolerance) to any element but its own. Two pieces
// joined at a tangent may graze each other within the rounding; that is no
// crossing. Nor is it sound where the offsets are lengthened to a corner
// at a cusp, nor where they cross before a corner and were joined beyond
// it.
// `grazes`, where given, is set when a piece comes nearer an element than
// the radius less the store's rounding (NEARER), though no nearer than
// `nearer` lets it.
bool sound(const std::vector<CadObject>& ring, const std::vector<int>& element, const std::vector<Element>& contour,
           const std::vector<Curve>& offsets, double radius, bool left, double nearer, bool* grazes = nullptr) {
  const size_t n = ring.size();
  if (n == 0 || n != contour.size() || element.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (element[i] != static_cast<int>(i) || !onOffset(ring[i], offsets[i])) return false;
    const size_t j = (i + 1) % n;
    if (fartherThan(travelEnd(ring[i], contour[i]), travelStart(ring[j], contour[j]), JOINTGAP)) return false;
    // Turning away from the offsets' side, they part at the corner.
    const double turn = cross(runningAt(contour[i], true), runningAt(contour[j], false));
    if ((left ? -turn : turn) >= 0 && cusp(contour, i)) return false;
    if (kink(contour, i, radius, left)) return false;
    if ((left ? turn : -turn) > 0 && crossedBeyond(ring, contour, i)) return false;
  }
  std::vector<Stored> all;
  all.reserve(2 * n);
  for (const CadObject& o : ring) all.push_back(storedOf(o));
  for (const Element& e : contour) all.push_back(storedOf(e));
  std::vector<size_t> order(all.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t p, size_t q) { return all[p].x0 < all[q].x0; });
  std::vector<planecurves::Crossing> xs;
  for (size_t oi = 0; oi < order.size(); ++oi) {
    const size_t p = order[oi];
    const Stored& A = all[p];
    for (size_t oj = oi + 1; oj < order.size(); ++oj) {
      const size_t q = order[oj];
      const Stored& B = all[q];
      if (B.x0 > A.x1 + 1.0) break;
      if (B.y0 > A.y1 + 1.0 || B.y1 < A.y0 - 1.0) continue;
      if (p >= n && q >= n) continue;  // two elements of the contour
      // Pieces surely apart cross nowhere: their crossings are not sought.
      // Pieces next to one another in the ring meet at their joint.
      const size_t apart = std::max(p, q) - std::min(p, q);
      const bool joined = p < n && q < n && (apart == 1 || apart == n - 1);
      if (!joined && surelyApart(A, B, 1.0, false)) continue;
      planecurves::crossings(A, B, xs, 1.0);
      for (const planecurves::Crossing& x : xs) {
        if (joined && graze(A, B, x.ta)) continue;
        return false;
      }
    }
  }
  // Each piece keeps the radius from every element but its own (from which
  // an exact offset keeps it, lengthened or not).
  std::vector<BoxIndex::Box> boxes;
  boxes.reserve(n);
  for (const size_t q : order)
    if (q >= n) boxes.push_back({all[q].x0, all[q].y0, all[q].x1, all[q].y1, q - n});
  const BoxIndex elements(std::move(boxes), true);
  const double keep = radius - nearer, strict = grazes ? std::max(keep, radius - NEARER) : keep;
  bool grazed = false;
  for (size_t i = 0; i < n; ++i) {
    const Stored& P = all[i];
    bool near = false;
    elements.meeting(P.x0 - strict, P.y0 - strict, P.x1 + strict, P.y1 + strict, [&](size_t k) {
      if (k == i || near || surelyApart(P, all[n + k], strict, true)) return;
      const double apart = apartOf(P, all[n + k]);
      near = apart < keep;
      grazed = grazed || apart < strict;
    });
    if (near) return false;
  }
  if (grazes) *grazes = grazed;
  return true;
}

// ---- The ring made again from the region ----

// One piece of the new ring: a stretch [s0, s1] of a curve; `element` the
// contour element it offsets, -1 for a rounded corner.
struct Piece {
  const Curve* curve;
  int element;
  double s0, s1;
  // The points of the region's loop the piece was taken between, by index.
  size_t v0 = 0, v1 = 0;
};

// A stretch of a loop of the region's boundary along one offset, with the
// points of the gap after it.
struct Stretch {
  Piece piece;
  std::vector<Pt> gap;  // from the stretch's last point to the next one's first
};

class Remake {
 public:
  Remake(const Contour& near, const std::vector<Element>& contour, const std::vector<Curve>& offsets, double r,
         bool left, double nearer)
      : contour_(contour),
        offsets_(offsets),
        near_(near),
        r_(r),
        nearer_(nearer),
        turn_(left ? -1 : 1),
        index_(boxes(offsets, r)) {
    // Where an offset runs on at a tangent into the next, one edge of the
    // boundary may hold the end of one and the start of the other.
    lengthened_.reserve(offsets.size());
    for (const Curve& k : offsets) lengthened_.push_back(k.lengthened(r_ / 4));
  }
  // The pieces of one loop of the region's boundary; false when they
  // would not close.
  bool loop(const std::vector<Pt>& v, std::vector<Piece>& out);

  // The contour is spiked to hold the ring off pieces as drawn: the region
  // lets the ring come half a joint's slack nearer each spike's tip by
  // design, and a loop made that does not keep the radius there is not
  // made again with strict labels, which would round the ring about each
  // tip. A loop the loose labels cannot make at all still is: far from the
  // spikes the region is the one held before, where a notch of fine chords
  // may have needed strict labels, and with no loop the spiked region gives
  // no ring, so the ring held too near the drawn piece would stand.
  void spiked() { strictagain_ = false; }

  // Labels held strictly, and past a line's stretch only within the
  // polygon's own rounding (see heldClear).
  void tight() { tight_ = true; }

 private:
  static std::vector<BoxIndex::Box> boxes(const std::vector<Curve>& offsets, double r) {
    std::vector<BoxIndex::Box> out;
    for (size_t i = 0; i < offsets.size(); ++i) {
      const Curve& k = offsets[i];
      if (!k.exists) continue;
      if (k.arc) {
        // The stretch lengthened as it is labelled, and half a joint's
        // slack besides: every point an edge is labelled by lies so near.
        // By its whole circle, every flat arc of a curve written as many
        // arcs would lie near every edge.
        const double e = k.lengthened(r / 4).e, spare = JOINTGAP / 2 + 1;
        const contourindex::Box b =
            contourindex::arcBox(k.c, k.R, k.turn > 0 ? k.a0 - e : k.a0 - k.length - e, k.length + 2 * e);
        out.push_back({b.x0 - spare, b.y0 - spare, b.x1 + spare, b.y1 + spare, i});
      } else {
        const Pt b = k.at(k.length);
        out.push_back({std::min(k.a.x, b.x), std::min(k.a.y, b.y), std::max(k.a.x, b.x), std::max(k.a.y, b.y), i});
      }
    }
    return out;
  }
  std::vector<int> labels(const std::vector<Pt>& v) const;
  void roundingsTakenOutOfTurn(const std::vector<Pt>& v, std::vector<int>& label) const;
  bool remade(std::vector<Pt> v, std::vector<Piece>& out);
  bool joinedClear(const std::vector<Pt>& v, std::vector<Piece>& out);
  bool clearFrom(const std::vector<Piece>& out, size_t from) const;
  bool clearPastStretches(const std::vector<Piece>& out, size_t from) const;
  bool runsBackward(const std::vector<Pt>& v, const std::vector<int>& label) const;
  void runsTakenBack(const std::vector<Pt>& v, std::vector<int>& label) const;
  bool wholeCircle(const std::vector<int>& label, std::vector<Piece>& out) const;
  std::vector<Stretch> stretchesOf(const std::vector<Pt>& v, const std::vector<int>& label, size_t start) const;
  bool joinedAcross(Stretch& s, Piece& next, bool midway, std::optional<std::pair<Piece, Piece>>& passed) const;
  void joinedAtPoint(Stretch& s, Piece& next, std::vector<Piece>& corners);
  bool joinedToNext(Stretch& s, Piece& next, std::vector<Piece>& corners);
  bool stretchesJoined(std::vector<Stretch>& stretches, std::vector<std::vector<Piece>>& between);
  bool clearIf(bool measured, const Curve& k, double s0, double s1, int element) const;
  bool joinedWhereCrossing(Piece& a, Piece& b, Pt at, bool measured) const;
  bool roundedAcrossTurned(std::vector<Piece>& seq, size_t k, Piece& a, Piece& b, bool measured,
                           const std::vector<Pt>& v);
  bool joinedPastTurned(std::vector<Piece>& seq, size_t k, bool measured, const std::vector<Pt>& v);
  bool turnedJoined(std::vector<Piece>& seq, bool measured, const std::vector<Pt>& v);
  bool sharp(Piece& A, Piece& B, bool zigzags = true) const;
  bool rounded(Piece& A, Piece& B, const std::vector<Pt>& gap, std::vector<Piece>& corners);
  bool cutsCorner(const Piece& A, const Piece& B) const;
  std::vector<Pt> passedOver(const Piece& A, const Piece& B) const;
  bool cutsPassedOver(const Piece& A, const Piece& B) const;
  bool roundedAt(Piece& A, Piece& B, Pt v, std::vector<Piece>& corners);
  void direct(Piece& A, Piece& B, Pt v) const;

  const std::vector<Element>& contour_;
  const std::vector<Curve>& offsets_;
  const Contour& near_;
  double r_;
  double nearer_;  // how much nearer than r_ the pieces may come to the contour
  int turn_;  // the way the region's rounded corners turn
  BoxIndex index_;
  std::vector<Curve::Lengthened> lengthened_;  // by offset, for labelling
  std::deque<Curve> corners_;
  // Two stretches whose curves cross far off the point between them were
  // joined where they cross, nearer the contour than the radius
  // (`unclear_`); joined at that point instead (`atpoint_`).
  bool unclear_ = false, atpoint_ = false;
  // The labels hold the boundary to an offset only within ON (see loop).
  bool strict_ = false;
  // Whether a loop made that does not keep the radius is made again with
  // strict labels (see loop).
  bool strictagain_ = true;
  // The labels hold the boundary to an offset only within ON, and past
  // a line's stretch only within HOLDS.
  bool tight_ = false;
  // Whether an edge of the loop got the label of an offset that holds it
  // only within the slack.
  mutable bool heldloosely_ = false;
};

// Each edge of the loop (v[i] to v[i + 1]) labelled with the offset it lies
// on, -1 where it lies on none (a rounded corner).
std::vector<int> Remake::labels(const std::vector<Pt>& v) const {
  const size_t n = v.size();
  std::vector<int> out(n, -1);
  int previous = -1;
  // The distances from the edge's second end, which the next edge starts
  // at, by offset.
  std::vector<std::pair<size_t, double>> before, after;
  // The offsets that hold the edge only within the slack.
  std::vector<size_t> loosely;
  const double reach = ON + r_ / 4;
  const double slack = strict_ ? ON : JOINTGAP / 2;
  // Held tightly, a line's offset holds a point past its stretch only
  // within the polygon's own rounding: there the boundary is a rounding
  // about the contour's corners, which the line run on may pass inside.
  // An arc's offset run on keeps to its circle, along which a curve drawn
  // as many arcs is cut whole, and holds as loosely as ever.
  const auto slackAt = [&](const Curve& c, Pt x) {
    if (!tight_ || c.arc) return slack;
    const double s = c.param(x, c.length / 2), past = SLACK / c.unit();
    return s < -past || s > c.length + past ? HOLDS : slack;
  };
  // An edge may keep the label of the one before it, so the labels hang on
  // where the loop starts: past the end they are taken round again, from
  // the label the last edge got, until an edge is reached from the label
  // it was reached from before. Where the loop starts then makes no
  // difference, and a drawing and its mirror, whose loops start at other
  // points, are labelled alike.
  std::vector<int> first;
  for (size_t t = 0; t < 2 * n; ++t) {
    const size_t i = t % n;
    if (t == n) first = out;
    if (t >= n && previous == (i == 0 ? -1 : first[i - 1])) break;
    const Pt p = v[i], q = v[(i + 1) % n], m = 0.5 * (p + q);
    std::swap(before, after);
    after.clear();
    loosely.clear();
    // How far the edge lies from offset k where it lies along it; none
    // where it does not.
    const auto along = [&](size_t k) {
      const Curve& c = offsets_[k];
      // The ends may lie off by a joint of the drawing that misses by a
      // few units.
      // The curve lengthened without end is never farther than its
      // stretch: only where it comes near enough is the stretch measured.
      const Curve::Lengthened& l = lengthened_[k];
      const auto measured = [&](Pt x) {
        return c.apart(x) > slackAt(c, x) + SLACK ? HUGE_DISTANCE : c.distance(x, l);
      };
      const auto known = std::find_if(before.begin(), before.end(), [&](const auto& b) { return b.first == k; });
      const double dp = known != before.end() ? known->second : measured(p);
      if (dp > slackAt(c, p)) return HUGE_DISTANCE;
      const double dq = measured(q);
      after.emplace_back(k, dq);
      if (dq > slackAt(c, q)) return HUGE_DISTANCE;
      const double d = c.distance(m, l);
      if (d > ON + (dp + dq) / 2) return HUGE_DISTANCE;
      if (std::max(dp, dq) > ON) loosely.push_back(k);
      return d;
    };
    // Whether offset k holds the edge only within the slack, not within
    // the polygon's own rounding: labelled strictly, the edge would not be
    // its.
    const auto heldLoosely = [&](size_t k) { return std::find(loosely.begin(), loosely.end(), k) != loosely.end(); };
    // An edge whose far end the previous one's offset holds keeps its
    // label, whichever other offsets it lies along: most edges, measured
    // against one. One it holds only within the slack allowed for a joint
    // that misses goes to the offset that holds it best: past a shallow
    // corner (chords, or chords merged into lines, meeting a few degrees
    // apart) the previous offset, lengthened, still passes within that
    // slack of the next one's short stretch, and past a tangent joint that
    // misses, a line's offset still passes within it of the arc's turning
    // away: taken there, the ring would come nearer the contour, or go
    // farther, by as much.
    if (previous >= 0 && index_.reaches(static_cast<size_t>(previous), m, reach)) {
      const double d = along(static_cast<size_t>(previous));
      if (d <= ON && !after.empty() && after.back().second <= HOLDS) {
        out[i] = previous;
        heldloosely_ = heldloosely_ || heldLoosely(static_cast<size_t>(previous));
        continue;
      }
    }
    after.clear();
    int best = -1;
    double bestd = HUGE_DISTANCE;
    index_.near(m, reach, [&](size_t k) {
      const double d = along(k);
      if (d == HUGE_DISTANCE) return;
      if (d < bestd || (d == bestd && static_cast<int>(k) < best)) bestd = d, best = static_cast<int>(k);
    });
    heldloosely_ = heldloosely_ || (best >= 0 && heldLoosely(static_cast<size_t>(best)));
    // An edge along a line drawn in pieces runs along the offsets of all of
    // them, past the lengthened stretch of each: it goes to one of them
    // whose line holds it and whose stretch it passes along. Left without
    // one, it would part the stretches on either side by a gap they are
    // joined across, off the offsets in between. Held tightly, not an edge
    // past the stretch lying beyond the line, away from the contour, by
    // more than the polygon's rounding: the rounding about the stretch's
    // own end keeps to the contour's side of the line run on, but one about
    // another corner standing out of the line bulges past it, and the line
    // run on over it would cut that corner.
    const auto bulges = [&](size_t k, Pt x) {
      const Curve& c = offsets_[k];
      const double s = c.param(x, c.length / 2), past = SLACK / c.unit();
      if (!tight_ || (s >= -past && s <= c.length + past)) return false;
      const double side = cross(c.d, startOf(contour_[k]) - c.a);
      return (side < 0 ? 1 : -1) * cross(c.d, x - c.a) > HOLDS;
    };
    if (best < 0)
      index_.near(m, reach, [&](size_t k) {
        const Curve& c = offsets_[k];
        if (c.arc || bulges(k, p) || bulges(k, q) || bulges(k, m)) return;
        const double d = std::max({c.apart(p), c.apart(q), c.apart(m)});
        const double sp = dot(p - c.a, c.d), sq = dot(q - c.a, c.d);
        if (d > ON || std::max(sp, sq) < 0 || std::min(sp, sq) > c.length) return;
        if (d < bestd || (d == bestd && static_cast<int>(k) < best)) bestd = d, best = static_cast<int>(k);
      });
    out[i] = best;
    previous = best;
  }
  return out;
}

// Edges of a corner's rounding that an offset holds only within the slack
// allowed for a joint that misses, where the labels run against the
// contour: past a short line tilted by its ends, the next line's offset,
// run on past its start, cuts into the rounding about the short line's far
// corner, and the edges there are given to it before the short line's own
// stretch (and so after it, the other way round). Joined across the short
// line's offset, the ring would come nearer that corner than the radius:
// the edges go back to the rounding.
void Remake::roundingsTakenOutOfTurn(const std::vector<Pt>& v, std::vector<int>& label) const {
  const size_t n = v.size(), elements = contour_.size();
  const auto at = [&](size_t i, size_t k, bool ahead) { return ahead ? (i + k) % n : (i + n - k % n) % n; };
  for (const bool ahead : {true, false})
    for (size_t i = 0; i < n; ++i) {
      // A run of edges given to a with the rounding on one side of it
      // (behind, looking ahead), then a run given to the element that comes
      // before a on the contour (after it, looking back), then a again.
      const int a = label[i];
      if (a < 0 || label[at(i, 1, !ahead)] >= 0) continue;
      size_t run = 0;
      while (run < n && label[at(i, run, ahead)] == a) ++run;
      const int b = label[at(i, run, ahead)];
      const size_t outofturn = (static_cast<size_t>(a) + (ahead ? elements - 1 : 1)) % elements;
      if (b < 0 || static_cast<size_t>(b) != outofturn) continue;
      size_t other = run;
      while (other < n && label[at(i, other, ahead)] == b) ++other;
      if (label[at(i, other, ahead)] != a) continue;
      // Only edges the offset holds loosely: one lying along it is its own.
      bool loose = false;
      for (size_t k = 0; k < run && !loose; ++k) {
        const size_t e = at(i, k, ahead);
        loose = offsets_[a].apart(v[e]) > ON || offsets_[a].apart(v[(e + 1) % n]) > ON;
      }
      if (!loose) continue;
      for (size_t k = 0; k < run; ++k) label[at(i, k, ahead)] = -1;
    }
}

// Two stretches that meet at v: joined where their curves cross there.
void Remake::direct(Piece& A, Piece& B, Pt v) const {
  Pt j = v;
  if (A.curve->same(*B.curve)) {
    j = A.curve->at(A.curve->param(v, A.s1));
  } else {
    const std::vector<Pt> m = meetings(*A.curve, *B.curve);
    if (!m.empty() && dist(nearestTo(m, v), v) <= r_ / 4) j = nearestTo(m, v);
  }
  A.s1 = A.curve->param(j, A.s1);
  B.s0 = B.curve->param(j, B.s0);
}

// Two stretches parted by a rounded corner of the region: lengthened to a
// sharp corner where they meet, when the lengthened parts keep the radius
// from the contour; never at a cusp, nor (`zigzags`) past fine chords that
// zigzag where the corner stands out of the tool's sweep.
bool Remake::sharp(Piece& A, Piece& B, bool zigzags) const {
  const int n = static_cast<int>(contour_.size());
  if (A.element >= 0 && B.element == (A.element + 1) % n &&
      (cusp(contour_, static_cast<size_t>(A.element)) || kink(contour_, static_cast<size_t>(A.element), r_, turn_ < 0)))
    return false;
  const Curve &a = *A.curve, &b = *B.curve;
  const double limit = 20 * r_;
  std::vector<Pt> candidates;
  if (a.same(b)) candidates.push_back(b.at(B.s0));
  else candidates = meetings(a, b);
  double best = HUGE_DISTANCE, sa = 0, sb = 0;
  for (const Pt x : candidates) {
    const double pa = a.param(x, A.s1), pb = b.param(x, B.s0);
    const double ea = (pa - A.s1) * a.unit(), eb = (B.s0 - pb) * b.unit();
    if (ea < -ON || eb < -ON || ea > limit || eb > limit) continue;
    if ((a.arc && pa - A.s1 > PI / 2) || (b.arc && B.s0 - pb > PI / 2)) continue;
    if (pa < A.s0 || pb > B.s1) continue;
    if (ea + eb < best) best = ea + eb, sa = pa, sb = pb;
  }
  if (best == HUGE_DISTANCE) return false;
  const double keep = r_ - nearer_;
  if (!near_.clear(a, A.s1, sa, keep, A.element) || !near_.clear(b, sb, B.s0, keep, B.element)) return false;
  if (zigzags && A.element >= 0 && B.element >= 0 &&
      zigzag(contour_, static_cast<size_t>(A.element), static_cast<size_t>(B.element), turn_ < 0) &&
      near_.nearest(a.at(sa), r_ + JOINTGAP / 2) == HUGE_DISTANCE)
    return false;
  A.s1 = sa, B.s0 = sb;
  return true;
}

// Of the points `m` where the curve of the stretch P meets a corner's
// circle, the one nearest the gap's end `g`; but where the curve, run on
// to that point, would pass inside the circle by more than ON, the point
// where it goes in (`entering`: P comes before the corner; else where it
// comes out). The labels let a stretch run on
// over a rounding that strays from its curve by less than a joint's slack:
// a corner of the contour a few units beside the stretch's own (a side
// meeting a short line across a gap at a slight turn) puts the circle
// round it that far out past the stretch's line, and the region's
// boundary along it is taken for the stretch. Joined at the far point,
// the ring would cut that corner nearer than the radius. Only where the
// stretch keeps some of its length so: a stretch inside the circle all
// along is left to the rules that drop it.
Pt intoCorner(const Piece& P, const Curve& corner, const std::vector<Pt>& m, Pt g, bool entering) {
  const Curve& k = *P.curve;
  const double hint = entering ? P.s1 : P.s0;
  const Pt chosen = nearestTo(m, g);
  for (const Pt other : m) {
    const double sc = k.param(chosen, hint), so = k.param(other, hint);
    if (entering ? so >= sc || so < P.s0 : so <= sc || so > P.s1) continue;
    if (dist(k.at(0.5 * (sc + so)), corner.c) < corner.R - ON) return other;
  }
  return chosen;
}

// Two stretches parted by a rounded corner of the region, joined by it:
// arcs of the radius about the contour's corners the gap goes round.
bool Remake::rounded(Piece& A, Piece& B, const std::vector<Pt>& gap, std::vector<Piece>& corners) {
  // The corners, in order: where the gap's points lie the radius from one
  // point of the contour.
  struct Group {
    Pt centre;
    size_t first, last;
  };
  std::vector<Group> groups;
  for (size_t i = 0; i < gap.size(); ++i) {
    Pt at{0, 0};
    if (near_.nearest(gap[i], r_ + 4 * ON, &at) == HUGE_DISTANCE) return false;
    if (!groups.empty() && dist(groups.back().centre, at) <= 2 * ON) {
      groups.back().last = i;
      continue;
    }
    groups.push_back({at, i, i});
  }
  // The first and last points of the gap lie on the stretches: a group
  // holding only one of them has no corner of its own.
  if (groups.size() > 1 && groups.front().first == groups.front().last) groups.erase(groups.begin());
  if (groups.size() > 1 && groups.back().first == groups.back().last) groups.pop_back();
  if (groups.empty()) return false;
  std::vector<Curve*> arcs;
  for (const Group& g : groups) {
    corners_.push_back(circleAbout(g.centre, r_, 0, turn_));
    arcs.push_back(&corners_.back());
  }
  // Where each meets the next.
  std::vector<Pt> joints;
  {
    const std::vector<Pt> m = meetings(*A.curve, *arcs.front(), JOINTGAP);
    if (m.empty()) return false;
    joints.push_back(intoCorner(A, *arcs.front(), m, gap.front(), true));
  }
  for (size_t k = 0; k + 1 < arcs.size(); ++k) {
    const std::vector<Pt> m = meetings(*arcs[k], *arcs[k + 1], JOINTGAP);
    if (m.empty()) return false;
    joints.push_back(nearestTo(m, gap[groups[k].last]));
  }
  {
    const std::vector<Pt> m = meetings(*arcs.back(), *B.curve, JOINTGAP);
    if (m.empty()) return false;
    joints.push_back(intoCorner(B, *arcs.back(), m, gap.back(), false));
  }
  A.s1 = A.curve->param(joints.front(), A.s1);
  B.s0 = B.curve->param(joints.back(), B.s0);
  for (size_t k = 0; k < arcs.size(); ++k) {
    Curve& c = *arcs[k];
    const Pt p = joints[k], q = joints[k + 1];
    c.a0 = std::atan2(p.y - c.c.y, p.x - c.c.x);
    // The way round that passes the middle of the region's own rounding.
    const Pt middle = gap[(groups[k].first + groups[k].last + 1) / 2];
    const double ccw = wrap(std::atan2(q.y - c.c.y, q.x - c.c.x) - c.a0);
    c.turn = 1;
    const Pt viaccw = c.at(ccw / 2);
    c.turn = -1;
    const Pt viacw = c.at((TWOPI - ccw) / 2);
    // The way round that keeps clear of the contour (the polygon library
    // may cut straight through a cusp whose sides turn back on each
    // other); where both do, the one the region's own rounding takes.
    const double clearccw = std::min(near_.nearest(viaccw, r_), r_), clearcw = std::min(near_.nearest(viacw, r_), r_);
    if (std::fabs(clearccw - clearcw) > ON) c.turn = clearccw > clearcw ? 1 : -1;
    else c.turn = dist(viaccw, middle) <= dist(viacw, middle) ? 1 : -1;
    double sweep = c.turn > 0 ? ccw : TWOPI - ccw;
    if (sweep > TWOPI - 1e-6 || sweep < 1e-9) sweep = 0;
    c.length = sweep;
    corners.push_back({&c, -1, 0.0, sweep});
  }
  return true;
}

// Whether two stretches joined where their curves do not meet (their ends
// apart by more than the rounding) leave the ring, as it is stored, nearer
// the contour than the radius less what such a joint may stray (two arcs
// meeting midway: an arc's allowance off its circle; a line taking the
// end of the piece it meets: ON, a line keeping to its offset within the
// rounding): the labels let each run on over a rounded corner beside it,
// which strays from its curve by less than a joint's slack (a short line
// across a gap at a slight turn between a side and an arc), and their ends
// lie inside that corner's circle. Stored across it, the ring would cut
// the corner.
bool Remake::cutsCorner(const Piece& A, const Piece& B) const {
  const Pt a = A.curve->at(A.s1), b = B.curve->at(B.s0);
  if (dist(a, b) <= ROUNDING) return false;
  const bool arcs = A.curve->arc && B.curve->arc;
  const double keep = r_ - (arcs ? ARCOFF : ON);
  const auto clearLine = [&](Pt p, Pt q) {
    const double l = dist(p, q);
    if (!(l > 1e-9)) return near_.nearest(p, keep) == HUGE_DISTANCE;
    return near_.clear(lineFrom(p, q), 0, l, keep, -1);
  };
  if (!B.curve->arc) return !clearLine(a, B.curve->at(B.s1));
  if (!A.curve->arc) return !clearLine(A.curve->at(A.s0), b);
  return near_.nearest(0.5 * (a + b), keep) != HUGE_DISTANCE;
}

// The corners of the contour between the elements of two stretches that
// meet in the loop where those are no neighbours: the labels ran them on
// over the elements between (a short line across a gap), a few at most.
std::vector<Pt> Remake::passedOver(const Piece& A, const Piece& B) const {
  const size_t n = contour_.size();
  if (A.element < 0 || B.element < 0 || A.element == B.element) return {};
  const size_t from = (static_cast<size_t>(A.element) + 1) % n, to = static_cast<size_t>(B.element);
  if ((to + n - from) % n > RUNBETWEEN) return {};
  std::vector<Pt> out;
  for (size_t k = from; k != to; k = (k + 1) % n) out.push_back(startOf(contour_[k]));
  if (!out.empty()) out.push_back(startOf(contour_[to]));
  return out;
}

// The distance from q to the stretch [s0, s1] of the curve k.
double fromStretch(const Curve& k, double s0, double s1, Pt q) {
  return dist(q, k.at(std::clamp(k.param(q, 0.5 * (s0 + s1)), std::min(s0, s1), std::max(s0, s1))));
}

// Whether two stretches joined across elements of the contour that the
// labels ran them on over come nearer those elements' corners than the
// radius less TILTED: the stretches themselves, run on past their own
// elements, and the joint as it may be stored (a line taking the other's
// end, a step between the ends, two arcs meeting midway). The corners are
// no miss of the drawing's own, which the last look allows for: the ring
// goes round them. Not between two arcs, pieces of one curve whose offsets
// run on into each other: there the corners lie off the arcs' circles by
// as much as the drawing misses.
bool Remake::cutsPassedOver(const Piece& A, const Piece& B) const {
  if (A.curve->arc && B.curve->arc) return false;
  const std::vector<Pt> corners = passedOver(A, B);
  if (corners.empty()) return false;
  const Pt a = A.curve->at(A.s1), b = B.curve->at(B.s0);
  const double keep = r_ - TILTED;
  const auto near = [&](Pt p, Pt q) {
    if (!(dist(p, q) > 1e-9)) return false;
    const Curve k = lineFrom(p, q);
    return std::any_of(corners.begin(), corners.end(), [&](Pt c) { return fromStretch(k, 0, k.length, c) < keep; });
  };
  for (const Pt c : corners)
    if (fromStretch(*A.curve, A.s0, A.s1, c) < keep || fromStretch(*B.curve, B.s0, B.s1, c) < keep) return true;
  return near(a, b) || (!B.curve->arc && near(a, B.curve->at(B.s1))) || (!A.curve->arc && near(A.curve->at(A.s0), b));
}

// Two stretches joined round the corner of the contour nearest the point v
// of the region's boundary between them, when both keep some of their
// length and the radius from the contour up to the corner, and the
// rounding keeps it too.
bool Remake::roundedAt(Piece& A, Piece& B, Pt v, std::vector<Piece>& corners) {
  Piece a = A, b = B;
  std::vector<Piece> round;
  if (!rounded(a, b, {v}, round)) return false;
  if (a.s1 < a.s0 || b.s0 > b.s1) return false;
  const double keep = r_ - nearer_ - SAGITTA;
  if (!near_.clear(*a.curve, a.s0, a.s1, keep, a.element) || !near_.clear(*b.curve, b.s0, b.s1, keep, b.element))
    return false;
  for (const Piece& c : round)
    if (!near_.clear(*c.curve, c.s0, c.s1, keep, -1)) return false;
  A = a, B = b;
  corners = std::move(round);
  return true;
}

// Whether the points of a gap, and the middles of the edges between them,
// keep to two curves lengthened: they run on into each other at a tangent,
// or at a corner too slight to round.
bool grazes(const Curve& a, const Curve& b, const std::vector<Pt>& gap) {
  const auto near = [&](Pt g) { return std::min(a.apart(g), b.apart(g)) <= JOINTGAP / 2; };
  for (size_t i = 0; i < gap.size(); ++i)
    if (!near(gap[i]) || (i + 1 < gap.size() && !near(0.5 * (gap[i] + gap[i + 1])))) return false;
  return true;
}

// Two offsets that do not meet but pass this near each other (store
// units): the offsets of neighbouring arcs fitted to a tight curve lie on
// nearly tangent circles, one just inside the other.
constexpr double NEARLY = 1.0;

// The points of nearest approach of two curves, lengthened, that do not
// meet: circles apart or one inside the other, a line passing a circle by.
std::optional<std::pair<Pt, Pt>> nearestApproach(const Curve& A, const Curve& B) {
  if (A.arc && B.arc) {
    const double dd = dist(A.c, B.c);
    if (dd < 1e-9) return std::nullopt;
    const Pt u = (1 / dd) * (B.c - A.c);
    if (dd > A.R + B.R) return std::pair{A.c + A.R * u, B.c - B.R * u};
    if (dd < A.R - B.R) return std::pair{A.c + A.R * u, B.c + B.R * u};
    if (dd < B.R - A.R) return std::pair{A.c - A.R * u, B.c - B.R * u};
    return std::nullopt;
  }
  if (A.arc == B.arc) return std::nullopt;
  const Curve& L = A.arc ? B : A;
  const Curve& C = A.arc ? A : B;
  const Pt f = L.a + dot(C.c - L.a, L.d) * L.d;
  const double h = dist(f, C.c);
  if (h <= C.R) return std::nullopt;
  const Pt onC = C.c + (C.R / h) * (f - C.c);
  return A.arc ? std::pair{onC, f} : std::pair{f, onC};
}

// Two stretches in the loop's order whose curves do not meet but come
// within NEARLY of each other: the first ends, and the second starts,
// where they are nearest within both stretches, a step under a unit
// apart. Joined instead by a straight line from the one's end to the
// other's start, where the two run on side by side (the offsets of
// neighbouring arcs at a tight curve's end, on nearly tangent circles) the
// line goes back across the first's circle as a chord and cuts inside it
// by the chord's sagitta.
bool nearlyMeet(Piece& a, Piece& b) {
  const auto near = nearestApproach(*a.curve, *b.curve);
  if (!near) return false;
  const double sa = std::clamp(a.curve->param(near->first, a.s1), a.s0, a.s1);
  const Pt pa = a.curve->at(sa);
  const double sb = std::clamp(b.curve->param(pa, b.s0), b.s0, b.s1);
  if (dist(pa, b.curve->at(sb)) > NEARLY) return false;
  a.s1 = sa, b.s0 = sb;
  return true;
}

// Whether the pieces of `out` from `from` on keep the radius from the
// contour, less what the rules may let them come nearer.
bool Remake::clearFrom(const std::vector<Piece>& out, size_t from) const {
  return std::all_of(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(), [&](const Piece& p) {
    return near_.clear(*p.curve, p.s0, p.s1, r_ - nearer_ - SAGITTA, p.element);
  });
}

// Whether the pieces of `out` from `from` on that run on past the stretch
// of their offset keep the radius from the contour, as clearFrom. Only
// there can a label that holds the boundary loosely have taken a corner's
// rounding along an offset; a piece within its own stretch is the radius
// from its own element, as every ring made before the labels were told
// apart.
bool Remake::clearPastStretches(const std::vector<Piece>& out, size_t from) const {
  return std::all_of(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(), [&](const Piece& p) {
    const double past = SLACK / p.curve->unit();
    if (p.s0 >= -past && p.s1 <= p.curve->length + past) return true;
    return near_.clear(*p.curve, p.s0, p.s1, r_ - nearer_ - SAGITTA, p.element);
  });
}

// Where two stretches joined where their curves cross leave the ring
// nearer the contour than the radius, the loop is made again with them
// joined at the point between them.
bool Remake::joinedClear(const std::vector<Pt>& v, std::vector<Piece>& out) {
  const size_t from = out.size();
  unclear_ = atpoint_ = false;
  const bool made = remade(v, out);
  if (!unclear_) return made;
  if (made && clearFrom(out, from)) return true;
  out.resize(from);
  atpoint_ = true;
  const bool again = remade(v, out);
  atpoint_ = false;
  return again;
}

// The labels let an offset hold the boundary within half a joint's slack,
// as a joint that misses needs. Past a convex corner of fine chords,
// beside a short chord turned by the curve's wobble, a neighbour's offset
// nearly in line with the corner's other side holds the corner's rounding
// that loosely too (the corner stands out of that neighbour's line by less
// than the slack): joined along it, the ring cuts the corner nearer than
// the radius. Where the loop so made does not keep the radius, it is made
// again with only the edges its offsets hold within the polygon's own
// rounding labelled, the rest taken as the region's roundings; kept where
// that keeps the radius.
bool Remake::loop(const std::vector<Pt>& v, std::vector<Piece>& out) {
  const size_t from = out.size();
  heldloosely_ = false;
  const bool made = joinedClear(v, out);
  // Where no edge was held only within the slack, strict labels are the
  // same labels and make the same loop.
  if (!heldloosely_ || (made && (!strictagain_ || clearPastStretches(out, from)))) return made;
  const std::vector<Piece> loose(out.begin() + static_cast<std::ptrdiff_t>(from), out.end());
  out.resize(from);
  strict_ = true;
  const bool strict = joinedClear(v, out) && clearFrom(out, from);
  strict_ = false;
  if (strict) return true;
  out.resize(from);
  out.insert(out.end(), loose.begin(), loose.end());
  return made;
}

// Whether the loop runs against the way the offsets it lies on run.
bool Remake::runsBackward(const std::vector<Pt>& v, const std::vector<int>& label) const {
  const size_t n = v.size();
  double along = 0;
  for (size_t i = 0; i < n; ++i) {
    if (label[i] < 0) continue;
    const Curve& k = offsets_[label[i]];
    const Pt p = v[i], q = v[(i + 1) % n];
    // An arc's way at the edge's middle is square to its radius there.
    Pt t = k.d;
    if (k.arc) {
      const Pt u = 0.5 * (p + q) - k.c;
      const double l = planecurves::len(u);
      t = l > 0 ? (k.turn / l) * Pt{-u.y, u.x} : Pt{0, 0};
    }
    along += dot(q - p, t);
  }
  return along < 0;
}

// A few edges given to other offsets between two runs given to one,
// all of them lying along that one: the offsets of short arcs on circles
// a little apart stay within the slack of each other along the next
// arc's stretch. Parted there, the run's two stretches would each be
// joined to the others where the circles cross, far off, and the second,
// turned round, leave a spur back along the first.
void Remake::runsTakenBack(const std::vector<Pt>& v, std::vector<int>& label) const {
  const size_t n = v.size();
  for (size_t i = 0; i < n; ++i) {
    const int a = label[i];
    if (a < 0 || label[(i + 1) % n] == a) continue;
    size_t e = (i + 1) % n, run = 0;
    while (label[e] >= 0 && label[e] != a && run < RUNBETWEEN) e = (e + 1) % n, ++run;
    if (label[e] != a || run >= n / 2) continue;
    const Curve& c = offsets_[a];
    bool on = true;
    for (size_t k = (i + 1) % n; k != e && on; k = (k + 1) % n) {
      const Pt p = v[k], q = v[(k + 1) % n];
      on = c.apart(p) <= ON && c.apart(q) <= ON && c.apart(0.5 * (p + q)) <= ON;
    }
    if (!on) continue;
    for (size_t k = (i + 1) % n; k != e; k = (k + 1) % n) label[k] = a;
  }
}

// The first edge of a run along one offset; the loop's length where the
// whole loop is one run.
size_t firstStretchStart(const std::vector<int>& label) {
  const size_t n = label.size();
  for (size_t i = 0; i < n; ++i)
    if (label[i] >= 0 && label[(i + n - 1) % n] != label[i]) return i;
  return n;
}

// The whole loop on one offset: a whole circle's.
bool Remake::wholeCircle(const std::vector<int>& label, std::vector<Piece>& out) const {
  if (label[0] < 0) return false;
  const Curve& k = offsets_[label[0]];
  // A sliver along one line or arc, where two offsets run over each
  // other (a slot just the tool's width): nothing to cut round.
  if (!k.arc || k.length < TWOPI - 1e-6) return true;
  out.push_back({&k, label[0], 0.0, TWOPI});
  return true;
}

// Stretches in the loop's order, with the points of the gaps between.
std::vector<Stretch> Remake::stretchesOf(const std::vector<Pt>& v, const std::vector<int>& label,
                                                 size_t start) const {
  const size_t n = v.size();
  std::vector<Stretch> stretches;
  for (size_t k = 0; k < n;) {
    const size_t i = (start + k) % n;
    const int l = label[i];
    size_t m = k;
    while (m + 1 < n && label[(start + m + 1) % n] == l) ++m;
    if (l >= 0) {
      const Curve& c = offsets_[l];
      const double s0 = c.param(v[i], c.length / 2), s1 = c.param(v[(start + m + 1) % n], c.length / 2);
      stretches.push_back({{&c, l, s0, s1, i, (start + m + 1) % n}, {v[(start + m + 1) % n]}});
    } else if (!stretches.empty()) {
      for (size_t g = k + 1; g <= m + 1; ++g) stretches.back().gap.push_back(v[(start + g) % n]);
    }
    k = m + 1;
  }
  return stretches;
}

// The two stretches joined across the gap without going round it, when
// their changed ends keep the radius from the contour. The labels let
// an offset run on past a corner whose rounding strays from it by less
// than a joint's slack (a short piece between two long ones, tilted
// by its ends): joined across there, the ring would cut that corner
// nearer than the radius, so it goes round it. `midway`: joined at the
// point between their ends; else where their curves cross.
// A join across corners the labels ran the stretches on over is kept in
// `passed`, for where no rounding round those corners can be taken.
bool Remake::joinedAcross(Stretch& s, Piece& next, bool midway, std::optional<std::pair<Piece, Piece>>& passed) const {
  Piece A = s.piece, B = next;
  if (midway) {
    const Pt a = s.piece.curve->at(s.piece.s1), b = next.curve->at(next.s0);
    const Pt j = 0.5 * (a + b);
    A.s1 = A.curve->param(j, A.s1);
    B.s0 = B.curve->param(j, B.s0);
  } else {
    direct(A, B, s.gap[s.gap.size() / 2]);
  }
  const double keep = r_ - nearer_;
  if (!near_.clear(*A.curve, std::min(A.s1, s.piece.s1), std::max(A.s1, s.piece.s1), keep, A.element) ||
      !near_.clear(*B.curve, std::min(B.s0, next.s0), std::max(B.s0, next.s0), keep, B.element))
    return false;
  // Joined across corners the labels ran them on over, they go round
  // those corners instead, where the region's rounding can be taken.
  if (cutsPassedOver(A, B)) {
    if (!passed) passed = std::pair{A, B};
    return false;
  }
  s.piece = A, next = B;
  return true;
}

// Two stretches parted by one point of the loop, joined where their
// curves cross; but the offsets of pieces nearly in line (a short piece
// turned by its ends' miss between longer ones) may cross far off the
// point between them, and an end lengthened so far may run into the
// rounding of a corner beside it.
void Remake::joinedAtPoint(Stretch& s, Piece& next, std::vector<Piece>& corners) {
  Piece A = s.piece, B = next;
  direct(A, B, s.gap.front());
  const double keep = r_ - nearer_ - SAGITTA;
  if (((A.s1 - s.piece.s1) * A.curve->unit() > ON && !near_.clear(*A.curve, s.piece.s1, A.s1, keep, A.element)) ||
      ((next.s0 - B.s0) * B.curve->unit() > ON && !near_.clear(*B.curve, B.s0, next.s0, keep, B.element))) {
    unclear_ = true;
    if (atpoint_) {
      s.piece.s1 = s.piece.curve->param(s.gap.front(), s.piece.s1);
      next.s0 = next.curve->param(s.gap.front(), next.s0);
      return;
    }
  }
  if (cutsCorner(A, B) || cutsPassedOver(A, B)) roundedAt(A, B, s.gap.front(), corners);
  s.piece = A, next = B;
}

// Stretch `s` joined to the next one, with the rounded corners between
// them in `corners`; false where no join can be taken.
bool Remake::joinedToNext(Stretch& s, Piece& next, std::vector<Piece>& corners) {
  if (s.gap.size() <= 1) {
    joinedAtPoint(s, next, corners);
    return true;
  }
  std::optional<std::pair<Piece, Piece>> passed;
  const Pt a = s.piece.curve->at(s.piece.s1), b = next.curve->at(next.s0);
  // Parted only by a joint of the drawing that misses by a few units, or
  // running on into each other.
  if (dist(a, b) <= JOINTGAP && joinedAcross(s, next, true, passed)) return true;
  if (grazes(*s.piece.curve, *next.curve, s.gap) && joinedAcross(s, next, false, passed)) return true;
  if (sharp(s.piece, next)) return true;
  // Round past a zigzag of fine chords only where the rounding keeps both
  // stretches: where it swallows one, the corner is sharp after all.
  Piece A = s.piece, B = next;
  const bool round = rounded(A, B, s.gap, corners);
  if ((!round || A.s1 < A.s0 - ON / A.curve->unit() || B.s0 > B.s1 + ON / B.curve->unit()) &&
      sharp(s.piece, next, false)) {
    corners.clear();
    return true;
  }
  // No rounding round the corners the join across passed over: that join
  // stands, and the last look names the place where it comes too near.
  if (!round && passed) {
    corners.clear();
    s.piece = passed->first, next = passed->second;
    return true;
  }
  if (!round) return false;
  s.piece = A, next = B;
  return true;
}

// Each stretch joined to the next, the corners between them rounded
// where they must be (`between`, by stretch); false where a join cannot
// be taken, or the loop is one stretch.
bool Remake::stretchesJoined(std::vector<Stretch>& stretches, std::vector<std::vector<Piece>>& between) {
  const size_t count = stretches.size();
  for (size_t k = 0; k < count; ++k) {
    if (count == 1) return false;
    if (!joinedToNext(stretches[k], stretches[(k + 1) % count].piece, between[k])) return false;
  }
  return true;
}

// The stretches and the corners between them, in the loop's order.
std::vector<Piece> sequenceOf(const std::vector<Stretch>& stretches, const std::vector<std::vector<Piece>>& between) {
  const size_t count = stretches.size();
  std::vector<Piece> seq;
  for (size_t k = 0; k < count; ++k) {
    seq.push_back(stretches[k].piece);
    for (Piece c : between[k]) {
      c.v0 = stretches[k].piece.v1, c.v1 = stretches[(k + 1) % count].piece.v0;
      seq.push_back(c);
    }
  }
  return seq;
}

// Stretches their joints have turned round (the walls of a notch whose
// rounded corners meet before them) are no part of the ring: the pieces
// on either side meet where their curves cross.
bool turnedRound(const Piece& p) { return p.s1 < p.s0 - ON / p.curve->unit(); }

// Whether the stretch from s0 to s1 of k keeps the radius from the
// contour, asked only where `measured` (see turnedJoined).
bool Remake::clearIf(bool measured, const Curve& k, double s0, double s1, int element) const {
  return !measured || near_.clear(k, s0, s1, r_ - nearer_, element);
}

// Pieces a and b joined where their curves cross: of the points where
// they cross, the nearest to `at` at which both keep the radius from the
// contour.
bool Remake::joinedWhereCrossing(Piece& a, Piece& b, Pt at, bool measured) const {
  std::vector<Pt> m = a.curve->same(*b.curve) ? std::vector<Pt>{at} : meetings(*a.curve, *b.curve, JOINTGAP);
  std::sort(m.begin(), m.end(), [&](Pt p, Pt q) { return dist(p, at) < dist(q, at); });
  for (const Pt j : m) {
    const double sa = a.curve->param(j, a.s1), sb = b.curve->param(j, b.s0);
    if (sa < a.s0 || sb > b.s1 || !clearIf(measured, *a.curve, a.s0, sa, a.element) ||
        !clearIf(measured, *b.curve, sb, b.s1, b.element))
      continue;
    a.s1 = sa, b.s0 = sb;
    return true;
  }
  return false;
}

// Failing that, the region's own rounding across the points its
// boundary passes between them: a run of short pieces whose ends
// miss by about their length leaves corners standing out between its
// longer neighbours, and the tool goes round those. Only across the
// nearer part of the loop: the run turned round lies between them.
// The rounding goes into `seq` at k, between a and b.
bool Remake::roundedAcrossTurned(std::vector<Piece>& seq, size_t k, Piece& a, Piece& b, bool measured,
                                 const std::vector<Pt>& v) {
  const size_t n = v.size();
  std::vector<Pt> gap;
  for (size_t i = a.v1;; i = (i + 1) % n) {
    gap.push_back(v[i]);
    if (i == b.v0 || 2 * gap.size() > n) break;
  }
  std::vector<Piece> round;
  Piece ra = a, rb = b;
  if (gap.size() < 2 || 2 * gap.size() > n || !rounded(ra, rb, gap, round) || ra.s1 < ra.s0 || rb.s0 > rb.s1 ||
      !clearIf(measured, *ra.curve, ra.s0, ra.s1, ra.element) || !clearIf(measured, *rb.curve, rb.s0, rb.s1, rb.element))
    return false;
  for (Piece& c : round) c.v0 = a.v1, c.v1 = b.v0;
  a = ra, b = rb;
  seq.insert(seq.begin() + static_cast<std::ptrdiff_t>(k), round.begin(), round.end());
  return true;
}

// The run of turned stretches from k on left out, and the pieces either
// side of it joined; false where they cannot be.
bool Remake::joinedPastTurned(std::vector<Piece>& seq, size_t k, bool measured, const std::vector<Pt>& v) {
  size_t e = k;
  while (e < seq.size() && turnedRound(seq[e])) ++e;
  const Pt at = seq[k].curve->at(seq[k].s0);
  seq.erase(seq.begin() + static_cast<std::ptrdiff_t>(k), seq.begin() + static_cast<std::ptrdiff_t>(e));
  Piece& a = seq[k - 1];
  Piece& b = seq[k % seq.size()];
  if (joinedWhereCrossing(a, b, at, measured)) return true;
  // Where they pass within a unit of each other, joined there.
  if (Piece na = a, nb = b; nearlyMeet(na, nb) && clearIf(measured, *na.curve, na.s0, na.s1, na.element) &&
                             clearIf(measured, *nb.curve, nb.s0, nb.s1, nb.element)) {
    a = na, b = nb;
    return true;
  }
  // Where they do not meet so, a straight line across, when it keeps
  // the radius from the contour.
  const Pt from = a.curve->at(a.s1), to = b.curve->at(b.s0);
  const double l = dist(from, to);
  if (!(l > 1e-9)) return true;
  const Curve line = lineFrom(from, to);
  if (clearIf(measured, line, 0, l, -1)) {
    corners_.push_back(line);
    seq.insert(seq.begin() + static_cast<std::ptrdiff_t>(k), Piece{&corners_.back(), -1, 0.0, l, a.v1, b.v0});
    return true;
  }
  return roundedAcrossTurned(seq, k, a, b, measured, v);
}

// Every run of turned stretches left out of `seq`, the pieces either side
// joined. `measured`: each join is taken only where the pieces keep the
// radius from the contour up to their other ends. A join not yet made may
// still move those ends: two rounded corners that meet between short
// stretches turned round (as round the ends of lines drawn past a corner)
// each reach into the other until both joins are made. Where no join can
// be taken so, every join is made first and the pieces measured after.
bool Remake::turnedJoined(std::vector<Piece>& seq, bool measured, const std::vector<Pt>& v) {
  for (size_t k = 1; k < seq.size();) {
    if (!turnedRound(seq[k])) {
      ++k;
      continue;
    }
    if (!joinedPastTurned(seq, k, measured, v)) return false;
  }
  if (!measured)
    for (const Piece& p : seq)
      if (!near_.clear(*p.curve, std::min(p.s0, p.s1), std::max(p.s0, p.s1), r_ - nearer_, p.element)) return false;
  return true;
}

bool Remake::remade(std::vector<Pt> v, std::vector<Piece>& out) {
  const size_t n = v.size();
  if (n < 3) return true;
  std::vector<int> label = labels(v);
  // The loop runs the way the offsets it lies on run.
  if (runsBackward(v, label)) {
    std::reverse(v.begin(), v.end());
    label = labels(v);
  }
  runsTakenBack(v, label);
  roundingsTakenOutOfTurn(v, label);
  const size_t start = firstStretchStart(label);
  if (start == n) return wholeCircle(label, out);
  std::vector<Stretch> stretches = stretchesOf(v, label, start);
  std::vector<std::vector<Piece>> between(stretches.size());
  if (!stretchesJoined(stretches, between)) return false;
  std::vector<Piece> seq = sequenceOf(stretches, between);
  const auto firstkept = std::find_if(seq.begin(), seq.end(), [](const Piece& p) { return !turnedRound(p); });
  if (firstkept == seq.end()) return false;
  std::rotate(seq.begin(), firstkept, seq.end());
  if (const std::vector<Piece> before = seq; !turnedJoined(seq, true, v)) {
    seq = before;
    if (!turnedJoined(seq, false, v)) return false;
  }
  for (Piece& p : seq) {
    if (turnedRound(p)) return false;
    p.s1 = std::max(p.s1, p.s0);
    out.push_back(p);
  }
  return true;
}

// Whether an arc of `sweep` (radians) from the angle w0 keeps a sweep once
// its angles are stored to whole units: trimmed to a unit or so of a
// circle a metre across, its angles round to one, and the store reads an
// arc whose angles are one as its whole circle. Its chord lies within a
// millionth of a unit of it: stored as that line, it is cut where it lies.
bool sweepStored(double w0, double sweep) {
  return roundhalf((w0 + sweep) * TOANGLE) != roundhalf(w0 * TOANGLE);
}

// The stored record of a piece from a to b (the rounded ends it shares with
// the pieces before and after), made fresh: a line made where an arc was
// must not carry the arc's centre, radius or angles, nor anything else a
// reader of the record might take for its own. Of `like`, the record of
// the offset it stands for, it takes only the tool and depth it is cut
// with and, an arc along a contour element, the centre stored for that
// element and its attribute.
CadObject recordOf(const Piece& p, Pt a, Pt b, const Element* e, const CadObject& like) {
  CadObject o = emptyobject;
  o.diameter = like.diameter, o.depth = like.depth;
  const Curve& k = *p.curve;
  const int32_t ax = roundhalf(a.x), ay = roundhalf(a.y), bx = roundhalf(b.x), by = roundhalf(b.y);
  const bool backward = e && e->backward;
  // Counter-clockwise from the begin angle to the end angle.
  const bool ccw = k.turn > 0;
  const double sweep = std::fabs(p.s1 - p.s0);
  const double w0 = wrap(k.a0 + k.turn * (ccw ? p.s0 : p.s1));
  if (!k.arc || !sweepStored(w0, sweep)) {
    o.kind = KindLine;
    o.x1 = backward ? bx : ax, o.y1 = backward ? by : ay;
    o.x2 = backward ? ax : bx, o.y2 = backward ? ay : by;
    return o;
  }
  o.kind = KindArc;
  if (e) o.x3 = like.x3, o.y3 = like.y3, o.attrnum = like.attrnum;
  else o.x3 = roundhalf(k.c.x), o.y3 = roundhalf(k.c.y);
  o.radius = roundhalf(k.R);
  o.beginangle = roundhalf(w0 * TOANGLE);
  o.endangle = roundhalf((w0 + sweep) * TOANGLE);
  o.x1 = ccw ? ax : bx, o.y1 = ccw ? ay : by;
  o.x2 = ccw ? bx : ax, o.y2 = ccw ? by : ay;
  return o;
}

// The polygon offset by delta with rounded corners, as the polygon
// library's own offsetting makes it, except at the marked points. Where a
// corner turns away from the offset's side the library goes back through
// the corner and out again, and the union then cuts those spikes away: on
// the inner side of an arc in fine chords, a spike at every chord point,
// each crossing its neighbours. At a marked point whose chords' offsets
// cross near it, the path turns where they cross instead, which is where
// the union's boundary turns anyway; the union has far fewer crossings to
// find.
void offsetRound(ClipperLib::Path polygon, std::vector<char> within, double delta, double tolerance,
                 ClipperLib::Paths& out) {
  out.clear();
  using ClipperLib::cInt;
  using ClipperLib::IntPoint;
  while (polygon.size() > 1 && polygon.front() == polygon.back()) {
    polygon.pop_back();
    within.pop_back();
  }
  const size_t len = polygon.size();
  if (len < 3 || delta == 0) return;
  if (!ClipperLib::Orientation(polygon)) {
    std::reverse(polygon.begin(), polygon.end());
    std::reverse(within.begin(), within.end());
  }
  const double limit = std::fabs(delta) * 0.25;
  const double y = tolerance <= 0 ? 0.25 : std::min(tolerance, limit);
  double steps = PI / std::acos(1 - y / std::fabs(delta));
  steps = std::min(steps, std::fabs(delta) * PI);
  double sn = std::sin(TWOPI / steps);
  const double cs = std::cos(TWOPI / steps);
  const double perRad = steps / TWOPI;
  if (delta < 0) sn = -sn;
  const auto round = [](double v) { return static_cast<cInt>(v < 0 ? v - 0.5 : v + 0.5); };
  std::vector<Pt> normals(len);
  std::vector<double> lengths(len);
  for (size_t j = 0; j < len; ++j) {
    const IntPoint& a = polygon[j];
    const IntPoint& b = polygon[(j + 1) % len];
    const double dx = double(b.X - a.X), dy = double(b.Y - a.Y);
    lengths[j] = std::sqrt(dx * dx + dy * dy);
    normals[j] = {dy / lengths[j], -dx / lengths[j]};
  }
  ClipperLib::Path raw;
  raw.reserve(2 * len);
  const auto at = [&](const IntPoint& p, Pt n) { return IntPoint(round(p.X + n.x * delta), round(p.Y + n.y * delta)); };
  size_t k = len - 1;
  for (size_t j = 0; j < len; ++j) {
    const IntPoint& p = polygon[j];
    const Pt nk = normals[k], nj = normals[j];
    double sinA = nk.x * nj.y - nj.x * nk.y;
    const double cosA = nk.x * nj.x + nk.y * nj.y;
    if (std::fabs(sinA * delta) < 1.0) {
      if (cosA > 0) {
        raw.push_back(at(p, nk));
        continue;
      }
    } else {
      sinA = std::clamp(sinA, -1.0, 1.0);
    }
    if (sinA * delta < 0) {
      // The crossing lies this far back along each chord from the corner;
      // within the nearer half of both, no other corner's reaches it.
      if (within[j] && std::fabs(delta * sinA) <= (1 + cosA) * std::min(lengths[k], lengths[j]) / 2) {
        raw.push_back(at(p, (1 / (1 + cosA)) * (nk + nj)));
      } else {
        raw.push_back(at(p, nk));
        raw.push_back(p);
        raw.push_back(at(p, nj));
      }
    } else {
      const double a = std::atan2(sinA, cosA);
      const int count = std::max(static_cast<int>(std::lround(perRad * std::fabs(a))), 1);
      double X = nk.x, Y = nk.y;
      for (int i = 0; i < count; ++i) {
        raw.push_back(at(p, {X, Y}));
        const double X2 = X;
        X = X * cs - sn * Y;
        Y = X2 * sn + Y * cs;
      }
      raw.push_back(at(p, nj));
    }
    k = j;
  }
  ClipperLib::Clipper clipper;
  clipper.AddPath(raw, ClipperLib::ptSubject, true);
  if (delta > 0) {
    clipper.Execute(ClipperLib::ctUnion, out, ClipperLib::pftPositive, ClipperLib::pftPositive);
    return;
  }
  const ClipperLib::IntRect r = clipper.GetBounds();
  clipper.AddPath({IntPoint(r.left - 10, r.bottom + 10), IntPoint(r.right + 10, r.bottom + 10),
                   IntPoint(r.right + 10, r.top - 10), IntPoint(r.left - 10, r.top - 10)},
                  ClipperLib::ptSubject, true);
  clipper.ReverseSolution(true);
  clipper.Execute(ClipperLib::ctUnion, out, ClipperLib::pftNegative, ClipperLib::pftNegative);
  if (!out.empty()) out.erase(out.begin());
}

// Where the exact offsets a and b, lengthened, meet nearest the point
// between the end pe of one's piece and the start ps of the next one's,
// when that lies within a joint's slack of each piece's end or of where
// its offset ends unlengthened (the engine may have lengthened a piece
// past a short one's offset to meet the piece beyond); on one line or
// circle, the point of it between them. Offsets that run on into each
// other at a tangent a few units apart (a line drawn that far off its
// arc's circle) meet anywhere or nowhere: they are joined at the point
// between them, on the line where one is a line, an arc's end lying off
// its circle by no more than a quarter of a joint's slack, as the engine
// leaves an arc at a tangent joint drawn a few units off.
std::optional<Pt> joinOf(const Curve& a, const Curve& b, Pt pe, Pt ps) {
  const Pt mid = 0.5 * (pe + ps);
  const auto nearEnds = [&](Pt at) {
    return std::min(dist(at, pe), dist(at, a.at(a.length))) <= JOINTGAP &&
           std::min(dist(at, ps), dist(at, b.at(0))) <= JOINTGAP;
  };
  std::vector<Pt> m;
  if (a.same(b)) m.push_back(a.at(a.param(mid, a.length)));
  else m = meetings(a, b);
  if (!m.empty() && nearEnds(nearestTo(m, mid))) return nearestTo(m, mid);
  const Pt pa = a.at(a.param(mid, a.length)), pb = b.at(b.param(mid, 0));
  const Pt on = a.arc == b.arc ? 0.5 * (pa + pb) : a.arc ? pb : pa;
  const auto offBy = [](const Curve& k) { return k.arc ? ARCOFF : ROUNDING / 2; };
  if (a.apart(on) <= offBy(a) && b.apart(on) <= offBy(b) && nearEnds(on)) return on;
  return std::nullopt;
}

// Two arcs of the ring made again whose ends, `end` of A's and `start` of
// B's, lie apart by more than the rounding, as they are or as stored
// (arcsApart): offsets of arcs that run on into each other at a tangent,
// their circles a few units apart (an arc's end moved within the
// tolerance off its neighbour's circle), which meet far off or nowhere.
// Each keeping its own end, the ring would stay open there. They meet at
// the point between the ends where that lies within an arc's allowance of
// both circles, as the engine leaves such a joint; each arc's angle there
// turned to lead to it.
bool meetMidway(Piece& A, Piece& B, Pt& end, Pt& start) {
  const Pt mid = 0.5 * (end + start);
  if (A.curve->apart(mid) > ARCOFF || B.curve->apart(mid) > ARCOFF) return false;
  A.s1 = A.curve->param(mid, A.s1);
  B.s0 = B.curve->param(mid, B.s0);
  end = start = mid;
  return true;
}

// How far apart two ends lie as the store holds them, each rounded to
// whole units on its own.
double apartAsStored(Pt a, Pt b) {
  return std::hypot(double(roundhalf(a.x)) - roundhalf(b.x), double(roundhalf(a.y)) - roundhalf(b.y));
}

// Two arcs, `end` of a's offset and `start` of b's, that do not meet as
// stored: their ends lie apart by more than the rounding, or, each
// rounded to whole units on its own, come to (a gap of a little under the
// rounding between the exact ends grows by up to one and a half units).
// So the offsets of two pieces of one arc as drawn (their circles a few
// units apart, an end moved within the tolerance), of the arcs of a curve
// drawn as many (whose circles part by as much at each joint), and an
// offset running at a tangent into the region's rounding: each keeping its
// own end, the ring is stored open there.
bool arcsApart(const Curve& a, const Curve& b, Pt end, Pt start) {
  return a.arc && b.arc && (dist(end, start) > ROUNDING || apartAsStored(end, start) > ROUNDING);
}

// A stored piece's end (`second`: its second) moved to (x, y); an arc's
// angle there turned with it, so that its angles still lead to its ends.
void moveEnd(CadObject& o, bool second, int32_t x, int32_t y) {
  (second ? o.x2 : o.x1) = x, (second ? o.y2 : o.y1) = y;
  if (o.kind != KindArc) return;
  int32_t& angle = second ? o.endangle : o.beginangle;
  const double w = std::atan2(double(y) - o.y3, double(x) - o.x3) * TOANGLE;
  angle = roundhalf(angle + std::remainder(w - angle, double(TURN)));
}

// Of each piece as drawn that some ring piece comes nearer than its
// `keep`, its point nearest that ring piece, with the piece's place in
// `drawn`.
std::vector<std::pair<Pt, size_t>> drawnTooNear(const std::vector<CadObject>& ring, const std::vector<Element>& drawn,
                                                const std::vector<double>& keeps) {
  const double keep = keeps.empty() ? 0.0 : *std::max_element(keeps.begin(), keeps.end());
  std::vector<Stored> pieces;
  std::vector<BoxIndex::Box> boxes;
  for (size_t k = 0; k < drawn.size(); ++k) {
    pieces.push_back(storedOf(drawn[k]));
    boxes.push_back({pieces[k].x0, pieces[k].y0, pieces[k].x1, pieces[k].y1, k});
  }
  const BoxIndex index(std::move(boxes));
  std::vector<char> taken(drawn.size(), 0);
  std::vector<std::pair<Pt, size_t>> out;
  for (const CadObject& o : ring) {
    if (o.kind != KindLine && o.kind != KindArc) continue;
    const Stored P = storedOf(o);
    index.meeting(P.x0 - keep, P.y0 - keep, P.x1 + keep, P.y1 + keep, [&](size_t k) {
      const Stored& F = pieces[k];
      if (taken[k] || apartOf(P, F) >= keeps[k]) return;
      taken[k] = 1;
      Pt best = F.a;
      double nearest = HUGE_DISTANCE;
      for (const Pt q : {F.a, F.b, nearestOn(F, P.a), nearestOn(F, P.b)})
        if (const double d = gapOf(q, nearestOn(P, q)); d < nearest) nearest = d, best = q;
      out.push_back({best, k});
    });
  }
  return out;
}

}  // namespace

namespace {

// The exact offsets of the contour's elements, a radius off on the ring's
// side.
std::vector<Curve> offsetsOf(const std::vector<Element>& contour, double radius, bool left) {
  std::vector<Curve> offsets;
  offsets.reserve(contour.size());
  for (const Element& e : contour) offsets.push_back(offsetOf(e, radius, left));
  return offsets;
}

// The offset engine joins two offsets where they, stored to whole units,
// cross; where they meet at a slight angle (short lines nearly in line, a
// line or an arc running into an arc whose end was moved within the
// tolerance) that crossing is thrown far off by the rounding, or missed,
// out of reach of both, and the engine leaves their ends apart by up to a
// joint's slack. Such a joint is closed where the exact offsets meet, when
// that lies within a joint's slack of both ends. The ring with every such
// joint closed; nothing where it has none.
std::optional<std::vector<CadObject>> slightJointsClosed(const std::vector<CadObject>& ring,
                                                         const std::vector<Element>& contour,
                                                         const std::vector<Curve>& offsets) {
  std::vector<CadObject> closed;
  bool moved = false;
  const size_t n = ring.size();
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    const Pt pe = travelEnd(ring[i], contour[i]), ps = travelStart(ring[j], contour[j]);
    if (dist(pe, ps) <= ROUNDING) continue;
    const std::optional<Pt> at = joinOf(offsets[i], offsets[j], pe, ps);
    if (!at) continue;
    const int32_t x = roundhalf(at->x), y = roundhalf(at->y);
    if (!moved) closed = ring;
    moveEnd(closed[i], !contour[i].backward, x, y);
    moveEnd(closed[j], contour[j].backward, x, y);
    moved = true;
  }
  if (!moved) return std::nullopt;
  return closed;
}

// The ring as the engine made it, where it is sound, or with its slight
// joints closed (slightJointsClosed) where the ring so closed is still
// sound; nothing where the ring is to be made again from the region.
// `grazes` as in heldToRegion.
std::optional<Outcome> keptAsSound(std::vector<CadObject>& ring, const std::vector<int>& element,
                                   const std::vector<Element>& contour, const std::vector<Curve>& offsets,
                                   double radius, bool left, double nearer, std::optional<bool>* grazes) {
  bool grazed = false;
  if (!sound(ring, element, contour, offsets, radius, left, nearer, &grazed)) return std::nullopt;
  std::optional<std::vector<CadObject>> closed = slightJointsClosed(ring, contour, offsets);
  if (!closed) {
    if (grazes) *grazes = grazed;
    return Outcome::Kept;
  }
  if (sound(*closed, element, contour, offsets, radius, left, nearer, &grazed)) {
    ring = std::move(*closed);
    if (grazes) *grazes = grazed;
    return Outcome::Replaced;
  }
  return std::nullopt;
}

// A point of the contour in fine chords, in polygon units, `inner` where
// it is marked (see chordPolygon); a point the last one rounds to is
// taken once, marked only where both are.
void addChordPoint(ClipperLib::Path& polygon, std::vector<char>& within, Pt p, bool inner) {
  const ClipperLib::IntPoint q(std::llround(p.x * SCALE), std::llround(p.y * SCALE));
  if (polygon.empty() || polygon.back().X != q.X || polygon.back().Y != q.Y) {
    polygon.push_back(q);
    within.push_back(inner);
  } else if (!inner) {
    within.back() = false;
  }
}

// The contour in fine chords. The chord points inside an arc whose offset
// keeps a radius of a quarter of the tool's or more are marked: there the
// offsets of its two chords meet at one point (on a smaller one the
// offset's chords are too short to hold the crossings to their whole
// units).
void chordPolygon(const std::vector<Element>& contour, double radius, ClipperLib::Path& polygon,
                  std::vector<char>& within) {
  for (const Element& e : contour) {
    addChordPoint(polygon, within, startOf(e), false);
    if (e.arc && e.r > SAGITTA) {
      const double step = 2 * std::acos(1 - SAGITTA / e.r);
      const int m = std::clamp(static_cast<int>(std::ceil(e.sweep / step)), 1, 100000);
      const double a0 = std::atan2(e.y1 - e.cy, e.x1 - e.cx);
      const bool wide = e.r * std::cos(e.sweep / m / 2) - radius > radius / 4;
      for (int k = 1; k < m; ++k) {
        const double w = a0 + e.turn * e.sweep * k / m;
        addChordPoint(polygon, within, {e.cx + e.r * std::cos(w), e.cy + e.r * std::sin(w)}, wide);
      }
    }
  }
}

// The region the tool's centre reaches: the contour in fine chords,
// offset with rounded corners. False where the polygon library fails.
bool regionReached(const std::vector<Element>& contour, double radius, bool left, ClipperLib::Paths& region) {
  ClipperLib::Path polygon;
  std::vector<char> within;
  chordPolygon(contour, radius, polygon, within);
  try {
    const double area = ClipperLib::Area(polygon);
    // Growing the polygon when the ring lies outside it, shrinking it when
    // inside; the polygon's area is positive when it runs counter-clockwise.
    const bool inward = (area > 0) == left;
    offsetRound(polygon, within, (inward ? -radius : radius) * SCALE, SAGITTA * SCALE, region);
  } catch (...) {
    return false;
  }
  return true;
}

// Made again from the boundary of the region, loop by loop: the pieces of
// every loop, and where each loop's pieces end. False where a loop's
// pieces would not close.
bool remadeLoops(const ClipperLib::Paths& region, Remake& remake, std::vector<Piece>& pieces,
                 std::vector<size_t>& loopends) {
  for (const ClipperLib::Path& p : region) {
    if (std::fabs(ClipperLib::Area(p)) / (SCALE * SCALE) < 4.0) continue;
    std::vector<Pt> v;
    for (const ClipperLib::IntPoint& q : p) v.push_back({q.X / SCALE, q.Y / SCALE});
    if (!remake.loop(std::move(v), pieces)) return false;
    loopends.push_back(pieces.size());
  }
  return true;
}

// The pieces made again stored as the ring's records, loop by loop, with
// the ends each shares with the next rounded once.
class RingRecords {
 public:
  RingRecords(const std::vector<CadObject>& ring, const std::vector<int>& element, const std::vector<Element>& contour,
              const Contour& near, double radius, double nearer);
  // Stores the loop of pieces [from, to); false where a piece comes
  // nearer the contour than it may.
  bool loop(std::vector<Piece>& pieces, size_t from, size_t to);
  std::vector<CadObject> out;

 private:
  Piece& piece(size_t k) { return (*pieces_)[from_ + k]; }
  bool clearLine(Pt a, Pt b) const;
  void stepsBetween();
  void stepAfter(size_t k);
  bool leftOut(const Piece& p, size_t k) const;
  void leaveOut(size_t k);
  void store(const Piece& p, size_t k);

  const std::vector<Element>& contour_;
  const Contour& near_;
  const double radius_, nearer_;
  const CadObject like_;
  std::vector<const CadObject*> made_;
  // The loop being stored: `m_` pieces from `from_` on, each one's start
  // and end, and whether a step follows it.
  std::vector<Piece>* pieces_ = nullptr;
  size_t from_ = 0, m_ = 0;
  std::vector<Pt> starts_, ends_;
  std::vector<uint8_t> step_;
  // Where the ring last got to: a piece after one left out starts there.
  Pt last_;
  size_t first_ = 0;
  bool firstSecond_ = false;  // the loop's first record starts at its second end
};

RingRecords::RingRecords(const std::vector<CadObject>& ring, const std::vector<int>& element,
                         const std::vector<Element>& contour, const Contour& near, double radius, double nearer)
    : contour_(contour),
      near_(near),
      radius_(radius),
      nearer_(nearer),
      like_(ring.empty() ? emptyobject : ring.front()),
      made_(contour.size(), nullptr) {
  for (size_t i = 0; i < ring.size() && i < element.size(); ++i)
    if (element[i] >= 0 && element[i] < static_cast<int>(contour.size())) made_[element[i]] = &ring[i];
}

// Where a piece ends farther from the next one's start than the
// rounding (two offsets joined across a gap they do not cross in), a
// line sharing the other's end is tilted off its offset: where the line
// so stored would come nearer the contour than its offset was held to,
// each keeps its own ends and a step joins them instead.
bool RingRecords::clearLine(Pt a, Pt b) const {
  const double l = dist(a, b);
  if (!(l > 1e-9)) return true;
  return near_.clear(lineFrom(a, b), 0, l, radius_ - nearer_ - SAGITTA, -1);
}

void RingRecords::stepsBetween() {
  step_.assign(m_, 0);
  for (size_t i = 0; i < m_; ++i) {
    const size_t j = (i + 1) % m_;
    if (m_ > 1 && arcsApart(*piece(i).curve, *piece(j).curve, ends_[i], starts_[j])) {
      step_[i] = !meetMidway(piece(i), piece(j), ends_[i], starts_[j]);
      continue;
    }
    if (m_ > 1 && dist(ends_[i], starts_[j]) > ROUNDING &&
        (!piece(j).curve->arc ? !clearLine(ends_[i], ends_[j])
                              : !piece(i).curve->arc && !clearLine(starts_[i], starts_[j]))) {
      step_[i] = 1;
      continue;
    }
    if (!piece(j).curve->arc) starts_[j] = ends_[i];
    else if (!piece(i).curve->arc) ends_[i] = starts_[j];
  }
}

// The step after piece k, where there is one.
void RingRecords::stepAfter(size_t k) {
  if (!step_[k]) return;
  const Pt a = ends_[k], b = starts_[(k + 1) % m_];
  const Curve across = lineFrom(a, b);
  out.push_back(recordOf(Piece{&across, -1, 0.0, across.length}, a, b, nullptr, like_));
}

// A stretch shorter than the rounding: its neighbours meet. Not one
// whose ends lie farther apart than its stretch: a line that shares
// its ends with neighbours whose own ends do not meet (a line's and
// an arc's), or an arc whose ends were moved off its circle to meet
// its neighbours' (circles a few units apart at each joint): stored
// from the one's end to the other's, it is all that joins them.
bool RingRecords::leftOut(const Piece& p, size_t k) const {
  return (p.s1 - p.s0) * p.curve->unit() < 0.5 && m_ > 1 && dist(starts_[k], ends_[k]) < 0.5;
}

// Left out, the piece after it starts where the one before ends:
// each joint either side may miss by up to the rounding, the two
// together by more.
void RingRecords::leaveOut(size_t k) {
  const size_t j = (k + 1) % m_;
  if (step_[k]) {
    ends_[k] = last_;
    stepAfter(k);
    last_ = starts_[j];
  } else if (j != 0) {
    starts_[j] = last_;
  } else if (out.size() > first_) {
    moveEnd(out[first_], firstSecond_, roundhalf(last_.x), roundhalf(last_.y));
  }
}

void RingRecords::store(const Piece& p, size_t k) {
  const Element* e = p.element >= 0 ? &contour_[p.element] : nullptr;
  const CadObject* engine = e ? made_[p.element] : nullptr;
  CadObject model = engine ? *engine : like_;
  if (e && e->arc && !(engine && engine->kind == KindArc)) {
    model.x3 = roundhalf(e->cx), model.y3 = roundhalf(e->cy);
    model.attrnum = 0;
  }
  out.push_back(recordOf(p, starts_[k], ends_[k], e, model));
  if (out.size() == first_ + 1) firstSecond_ = out.back().kind == KindArc ? p.curve->turn < 0 : e && e->backward;
  last_ = step_[k] ? starts_[(k + 1) % m_] : ends_[k];
  stepAfter(k);
}

bool RingRecords::loop(std::vector<Piece>& pieces, size_t from, size_t to) {
  pieces_ = &pieces, from_ = from, m_ = to - from;
  // Each piece from its own start to its own end, except that a line
  // shares its ends with the pieces it meets, so that an arc's angles
  // always lead to its ends.
  starts_.clear(), ends_.clear();
  for (size_t i = from; i < to; ++i) {
    starts_.push_back(pieces[i].curve->at(pieces[i].s0));
    ends_.push_back(pieces[i].curve->at(pieces[i].s1));
  }
  // A loop of the region remade to no piece at all adds nothing.
  if (m_ == 0) return true;
  stepsBetween();
  last_ = step_[m_ - 1] ? starts_[0] : ends_[m_ - 1];
  first_ = out.size();
  firstSecond_ = false;
  // Every piece lies on an offset within a joint's slack of the region's
  // boundary, which itself keeps the radius only to the chords its
  // rounded corners are drawn in.
  for (size_t k = 0; k < m_; ++k) {
    const Piece& p = piece(k);
    if (!near_.clear(*p.curve, p.s0, p.s1, radius_ - nearer_ - SAGITTA, p.element)) return false;
    if (leftOut(p, k)) {
      leaveOut(k);
      continue;
    }
    store(p, k);
  }
  return true;
}

}  // namespace

// `grazes`, where given, is set to whether the ring kept or closed as
// sound comes nearer the contour than the store's rounding lets (see
// sound); a ring made again from the region leaves it unset.
static Outcome heldToRegion(std::vector<CadObject>& ring, const std::vector<int>& element,
                            const std::vector<Element>& contour, double radius, bool left, double nearer,
                            std::optional<bool>* grazes = nullptr, bool spiked = false, bool tight = false) {
  if (contour.empty() || !(radius > 2)) return Outcome::Kept;
  const std::vector<Curve> offsets = offsetsOf(contour, radius, left);
  if (const std::optional<Outcome> kept = keptAsSound(ring, element, contour, offsets, radius, left, nearer, grazes))
    return *kept;
  ClipperLib::Paths region;
  if (!regionReached(contour, radius, left, region)) return Outcome::Nothing;
  const Contour near(contour);
  Remake remake(near, contour, offsets, radius, left, nearer);
  if (spiked) remake.spiked();
  if (tight) remake.tight();
  std::vector<Piece> pieces;
  std::vector<size_t> loopends;
  if (!remadeLoops(region, remake, pieces, loopends)) return Outcome::Nothing;
  if (pieces.empty()) return Outcome::Nothing;
  RingRecords records(ring, element, contour, near, radius, nearer);
  for (size_t l = 0, from = 0; l < loopends.size(); from = loopends[l++])
    if (!records.loop(pieces, from, loopends[l])) return Outcome::Nothing;
  ring = std::move(records.out);
  return Outcome::Replaced;
}

// Where pieces as drawn stand off the contour made exact (a short chord
// folding back dropped, the joints of a run of short chords met halfway
// between ends that miss), the ring keeps the radius from the contour and
// may still come nearer a drawn piece than the tool allows: the two slacks
// add up. The ring keeps the radius less the tolerance from the pieces as
// drawn. Of each piece it comes nearer, the point nearest it becomes part
// of the contour, a spike out from the contour's corner nearest it (or,
// far from every corner, from the contour's point nearest it) and back,
// reaching to half the tolerance short of it: the region then holds
// the ring the radius less half the tolerance from that point, and the
// joins of the ring made again from the region come no more than half the
// tolerance nearer. The ring is held to the region again, up to three
// times, until no drawn piece is too near; where the region so narrowed
// leaves no ring, the ring last held stands.
// Whether every piece of the ring keeps the radius, less the store's
// rounding, from every element of the contour, its own included.
static bool keepsRadius(const std::vector<CadObject>& ring, const std::vector<Element>& contour, double radius,
                        double miss = 0) {
  std::vector<Stored> els;
  std::vector<BoxIndex::Box> boxes;
  els.reserve(contour.size()), boxes.reserve(contour.size());
  for (size_t k = 0; k < contour.size(); ++k) {
    els.push_back(storedOf(contour[k]));
    boxes.push_back({els.back().x0, els.back().y0, els.back().x1, els.back().y1, k});
  }
  const BoxIndex elements(std::move(boxes));
  const double keep = radius - NEARER - miss;
  for (const CadObject& o : ring) {
    const Stored P = storedOf(o);
    bool near = false;
    elements.meeting(P.x0 - keep, P.y0 - keep, P.x1 + keep, P.y1 + keep, [&](size_t k) {
      if (!near && !surelyApart(P, els[k], keep, true) && apartOf(P, els[k]) < keep) near = true;
    });
    if (near) return false;
  }
  return true;
}

// How far the contour itself misses: the widest step between one element's
// end and the next one's start, and the farthest an arc's end lies off its
// circle. A ring may come that much nearer than the radius, as the check
// of the outline as drawn allows.
static double ownMiss(const std::vector<Element>& contour) {
  double miss = 0;
  for (size_t k = 0; k < contour.size(); ++k) {
    const Element& e = contour[k];
    const Element& next = contour[(k + 1) % contour.size()];
    miss = std::max(miss, std::hypot(next.x1 - e.x2, next.y1 - e.y2));
    if (e.arc)
      miss = std::max({miss, std::fabs(std::hypot(e.x1 - e.cx, e.y1 - e.cy) - e.r),
                       std::fabs(std::hypot(e.x2 - e.cx, e.y2 - e.cy) - e.r)});
  }
  return miss;
}

// The ring held to the region, its joins, lengthenings and roundings let
// come half a joint's slack nearer the contour than the radius. Where that
// leaves it nearer than the store's rounding allows (offsets joined past a
// short element, a lengthened offset grazing the next element across a
// narrow notch), the tool would cut into the contour there: the ring is
// held again with no more than the rounding let, and taken so when that
// makes a ring that keeps the radius.
// Even so, the labels let an offset run on past its stretch hold edges of
// the boundary up to ON off it. Past a convex corner of fine chords, the
// chords beyond it may stand out of the corner's long side by a unit or
// two: the long side's offset, run on, passes that much inside the
// rounding about them and the ring cuts them by as much, more than the
// store's rounding lets. The boundary is the radius from the contour all
// round: where no ring held as above keeps it, however little the ring
// held loosely comes too near (a unit past the rounding cuts the drawing
// as surely as ten), the ring is held once more with each edge past a
// line's stretch given to its offset only where it holds the edge within
// the polygon's own rounding, the rest taken as the region's roundings.
// The ring held loosely stands only where neither keeps the radius.
static Outcome heldClear(std::vector<CadObject>& ring, const std::vector<int>& element, const std::vector<Element>& contour,
                  double radius, bool left, bool spiked = false) {
  const std::vector<CadObject> asmade = ring;
  std::optional<bool> grazes;
  const Outcome outcome = heldToRegion(ring, element, contour, radius, left, LOOSE, &grazes, spiked);
  if (outcome == Outcome::Nothing || contour.empty() || !(radius > 2) ||
      (grazes ? !*grazes : keepsRadius(ring, contour, radius)))
    return outcome;
  // A contour that itself misses by more than the rounding lets its ring
  // come as much nearer: held again, it would be judged the same way.
  if (const double miss = ownMiss(contour); miss > NEARER && keepsRadius(ring, contour, radius, miss)) return outcome;
  for (const bool tight : {false, true}) {
    std::vector<CadObject> again = asmade;
    if (heldToRegion(again, element, contour, radius, left, NEARER, nullptr, spiked, tight) != Outcome::Nothing &&
        keepsRadius(again, contour, radius)) {
      ring = std::move(again);
      return Outcome::Replaced;
    }
  }
  return outcome;
}

// How near the ring may come to each piece as drawn, and how far short of
// the piece's point the spike that holds the ring off it stops. A piece is
// allowed the miss of its own joints, no more: the rules that mend a joint
// move only the pieces ending in it, so a ring may come as much nearer
// those, and a drawing whose joints miss by 0.01 mm is cut no more than
// that nearer there, however far another joint misses. The ring made again
// from the spiked region may come half a joint's slack nearer the spike's
// tip (see heldClear): the tip stops short of the point by what the piece
// allows beyond that, at most half the tolerance.
struct DrawnKeep {
  std::vector<double> keep, shortfall;
};
DrawnKeep drawnKeeps(size_t count, const std::vector<double>& misses, double radius) {
  DrawnKeep out{std::vector<double>(count, radius - JOINTGAP), std::vector<double>(count, JOINTGAP / 2)};
  if (misses.size() != count) return out;
  for (size_t k = 0; k < count; ++k) {
    const double miss = std::clamp(misses[k], 0.0, JOINTGAP);
    out.keep[k] = radius - NEARER - miss;
    out.shortfall[k] = std::clamp(miss + NEARER - LOOSE - SAGITTA, 0.0, JOINTGAP / 2);
  }
  return out;
}

// By piece as drawn, how much nearer than its keep the ring comes to it;
// 0 where it keeps clear.
std::vector<double> drawnDeficits(const std::vector<CadObject>& ring, const std::vector<Element>& drawn,
                                  const std::vector<double>& keeps) {
  std::vector<double> deficit(drawn.size(), 0.0);
  for (const auto& [q, k] : drawnTooNear(ring, drawn, keeps)) {
    const Stored F = storedOf(drawn[k]);
    for (const CadObject& o : ring)
      if (o.kind == KindLine || o.kind == KindArc) deficit[k] = std::max(deficit[k], keeps[k] - apartOf(storedOf(o), F));
  }
  return deficit;
}

// What a ring held by each piece's own miss is measured by: the pieces it
// is held off, then the others as drawn it may come near; how near each
// may be come (`keep`: a piece held off allowed its own joints' miss, the
// others told by the floor alone), and how near none may be come
// (`floor`: the drawing's own miss allowed).
struct Nearness {
  std::vector<Element> pieces;
  std::vector<double> keep, floor;
  size_t own = 0;  // the pieces before this are the outline's own
};

Nearness nearnessOf(const std::vector<Element>& drawn, const std::vector<double>& misses, const Around& around,
                    double radius) {
  const double miss = std::clamp(around.pieces.empty() ? JOINTGAP : around.miss, 0.0, JOINTGAP);
  Nearness out{drawn, drawnKeeps(drawn.size(), misses, radius).keep, {}, drawn.size()};
  out.pieces.insert(out.pieces.end(), around.pieces.begin(), around.pieces.end());
  out.keep.resize(out.pieces.size(), 0.0);
  out.floor.assign(out.pieces.size(), radius - NEARER - miss);
  return out;
}

// Whether a ring `undernow` short of the floor by piece mends one
// `underwas` short: it comes under it nowhere the other did not, and
// less under it, all told. The floor is what the drawing's own miss
// allows, a keep only what each piece's own joints' miss asks: a spike
// that lifts the ring off a chord standing out towards it by most of the
// drawing's miss, up to the floor, may let the region made again come a
// few units nearer another piece than its keep, still above the floor.
// Judged by the keeps alone, that ring was taken for no mend and the one
// under the floor stood, cut nearer the chord than the drawing allows.
bool liftsToTheFloor(const std::vector<double>& undernow, const std::vector<double>& underwas) {
  double now = 0, was = 0;
  for (size_t k = 0; k < undernow.size(); ++k) {
    if (undernow[k] > underwas[k] + SLACK) return false;
    now += undernow[k], was += underwas[k];
  }
  return now < was - SLACK;
}

// Whether the floor holds a ring made again to a piece besides the
// outline's own that the ring before comes nearer than the floor by
// `under`. Where that is by more than the tolerance and the slack the
// rules let a ring come nearer its contour, neither the drawing's miss nor
// the rules account for it: the piece is of another outline lying within
// the tool's reach of this one, which no ring of this outline keeps clear
// of, and how much nearer it a ring made again passes tells nothing of the
// ring.
bool heldByTheFloor(double under) { return !(under > JOINTGAP + LOOSE); }

// Whether the ring `again` mends the ring `before`: it brings no piece
// nearer than the floor by more than `before` does (see heldByTheFloor),
// and it comes less nearer than their keeps to the pieces it is held off,
// in all or at the piece it comes nearest by that measure. A spike that
// holds the ring off one piece by its own miss may stand where the region
// made again brings the ring a little nearer another: that is taken while
// the other keeps the miss the drawing allows, never past it, for a
// drawing that misses by so much is cut no more than that nearer anywhere.
// A ring that brings the ring before up to that floor where it came under
// it mends it too, whatever the keeps (see liftsToTheFloor). Else the ring
// before stands.
bool mendsNearness(const std::vector<CadObject>& again, const std::vector<CadObject>& before, const Nearness& by) {
  const std::vector<double> undernow = drawnDeficits(again, by.pieces, by.floor),
                            underwas = drawnDeficits(before, by.pieces, by.floor);
  if (liftsToTheFloor(undernow, underwas)) return true;
  for (size_t k = 0; k < by.pieces.size(); ++k)
    if ((k < by.own || heldByTheFloor(underwas[k])) && undernow[k] > underwas[k] + SLACK) return false;
  const std::vector<double> now = drawnDeficits(again, by.pieces, by.keep),
                            was = drawnDeficits(before, by.pieces, by.keep);
  double all = 0, allwas = 0, most = 0, mostwas = 0;
  for (size_t k = 0; k < by.pieces.size(); ++k)
    all += now[k], allwas += was[k], most = std::max(most, now[k]), mostwas = std::max(mostwas, was[k]);
  return all < allwas - SLACK || most < mostwas - SLACK;
}

// The spikes that hold a ring off pieces as drawn, by element of the
// contour: the points spiked at its start, and those spiked from a point
// along it (the point and the spike's tip). They gather over the rounds
// of the trim, each round holding the ring off what the last left near.
struct Spikes {
  explicit Spikes(const std::vector<Element>& c) : contour(c), atStart(c.size()), along(c.size()) {}
  bool add(Pt q, double shortfall);
  std::vector<Element> spiked(std::vector<int>& place);

  const std::vector<Element>& contour;
  std::vector<std::vector<Pt>> atStart;
  std::vector<std::vector<std::pair<Pt, Pt>>> along;

 private:
  bool addAlong(Pt q, double shortfall, double least);
  void partedAlong(size_t k, std::vector<Element>& out);
};

// The spike that holds the ring off the point q of a drawn piece, stopping
// `shortfall` short of it. Only a point near a corner of the contour: a
// drawn piece standing off it by about the tolerance, not one that lies
// elsewhere; the spike rises from that corner. False where q is no such
// point.
bool Spikes::add(Pt q, double shortfall) {
  const double least = std::max(shortfall, ROUNDING);
  size_t at = 0;
  for (size_t k = 1; k < contour.size(); ++k)
    if (dist(startOf(contour[k]), q) < dist(startOf(contour[at]), q)) at = k;
  const double apart = dist(startOf(contour[at]), q);
  if (apart > 4 * JOINTGAP) return addAlong(q, shortfall, least);
  if (!(apart > least)) return false;
  const Pt v = startOf(contour[at]);
  atStart[at].push_back(v + ((apart - shortfall) / apart) * (q - v));
  return true;
}

// Far from every corner, a drawn piece may still stand off the middle of an
// element by about the tolerance (a line run on past the short chords it
// meets, cutting the corner they turn): the spike rises from the element's
// point nearest it, where the element is parted.
bool Spikes::addAlong(Pt q, double shortfall, double least) {
  size_t on = 0;
  Pt foot = q;
  double off = HUGE_DISTANCE;
  for (size_t k = 0; k < contour.size(); ++k)
    if (const Pt f = nearestOn(storedOf(contour[k]), q); dist(f, q) < off) off = dist(f, q), on = k, foot = f;
  if (!(off > least) || off > 4 * JOINTGAP || dist(foot, startOf(contour[on])) <= ROUNDING ||
      dist(foot, endOf(contour[on])) <= ROUNDING)
    return false;
  along[on].push_back({foot, foot + ((off - shortfall) / off) * (q - foot)});
  return true;
}

// A spike: a line out from a point of the contour to its tip and back.
static void spikeInto(std::vector<Element>& out, Pt from, Pt tip) {
  Element there;
  there.x1 = from.x, there.y1 = from.y, there.x2 = tip.x, there.y2 = tip.y;
  Element back = there;
  std::swap(back.x1, back.x2), std::swap(back.y1, back.y2);
  out.push_back(there), out.push_back(back);
}

// Element k parted at each point spiked along it, in its travel order (for
// an arc by the angle turned from its start, for a line by the way run),
// with the spike at each parting.
void Spikes::partedAlong(size_t k, std::vector<Element>& out) {
  const Element& e = contour[k];
  const Pt v = startOf(e);
  const auto runTo = [&](Pt f) {
    if (!e.arc) return dot(f - v, endOf(e) - v);
    const double turned = e.turn * (std::atan2(f.y - e.cy, f.x - e.cx) - std::atan2(v.y - e.cy, v.x - e.cx));
    return turned - TWOPI * std::floor(turned / TWOPI);
  };
  std::vector<std::pair<Pt, Pt>>& at = along[k];
  std::sort(at.begin(), at.end(), [&](const auto& a, const auto& b) { return runTo(a.first) < runTo(b.first); });
  Element part = e;
  double from = 0;
  for (const auto& [foot, tip] : at) {
    part.x2 = foot.x, part.y2 = foot.y;
    if (e.arc) part.sweep = runTo(foot) - from, from = runTo(foot);
    out.push_back(part);
    spikeInto(out, foot, tip);
    part.x1 = foot.x, part.y1 = foot.y;
  }
  part.x2 = e.x2, part.y2 = e.y2;
  if (e.arc) part.sweep = e.sweep - from;
  out.push_back(part);
}

// The contour with every spike in it; `place` gives, by element, where it
// starts in what is made.
std::vector<Element> Spikes::spiked(std::vector<int>& place) {
  std::vector<Element> out;
  place.assign(contour.size(), 0);
  for (size_t k = 0; k < contour.size(); ++k) {
    const Pt v = startOf(contour[k]);
    for (const Pt q : atStart[k]) spikeInto(out, v, q);
    place[k] = static_cast<int>(out.size());
    if (along[k].empty())
      out.push_back(contour[k]);
    else
      partedAlong(k, out);
  }
  return out;
}

// The ring as made held again to the region of the contour with its
// spikes, its pieces' elements moved to where they stand among them.
static Outcome heldToSpiked(std::vector<CadObject>& ring, const std::vector<int>& element, Spikes& spikes,
                            double radius, bool left) {
  std::vector<int> place;
  const std::vector<Element> spiked = spikes.spiked(place);
  std::vector<int> moved = element;
  for (int& i : moved)
    if (i >= 0 && i < static_cast<int>(place.size())) i = place[i];
  return heldClear(ring, moved, spiked, radius, left, true);
}

Outcome trim(std::vector<CadObject>& ring, const std::vector<int>& element, const std::vector<Element>& contour,
             double radius, bool left, const std::vector<Element>& drawn, const std::vector<double>& misses,
             const std::function<Around()>& around) {
  // The ring as made, to be held to the region again: only where drawn
  // pieces may stand off the contour.
  std::vector<CadObject> made;
  if (!drawn.empty()) made = ring;
  Outcome outcome = heldClear(ring, element, contour, radius, left);
  if (drawn.empty() || outcome == Outcome::Nothing || contour.empty() || !(radius > 2)) return outcome;
  // First held off every drawn piece by the tolerance, as a drawing whose
  // joints are not told apart is; then, where each piece's own miss is
  // known, by that, a ring taken only where it mends the ring before
  // (mendsNearness).
  const DrawnKeep tolerance = drawnKeeps(drawn.size(), {}, radius);
  const DrawnKeep own = drawnKeeps(drawn.size(), misses, radius);
  std::optional<Nearness> nearness;
  Spikes spikes(contour);
  const bool owned = misses.size() == drawn.size();
  for (int round = 0; round < (owned ? 6 : 3); ++round) {
    const bool guarded = owned && round >= 3;
    const DrawnKeep& keeps = guarded ? own : tolerance;
    bool added = false;
    for (const auto& [q, piece] : drawnTooNear(ring, drawn, keeps.keep)) added |= spikes.add(q, keeps.shortfall[piece]);
    std::vector<CadObject> again = made;
    const Outcome held = added ? heldToSpiked(again, element, spikes, radius, left) : Outcome::Nothing;
    if (held == Outcome::Nothing) {
      // On to the rounds held by each piece's own miss, or done.
      if (guarded || !owned) break;
      round = 2;
      continue;
    }
    if (guarded && !nearness) nearness = nearnessOf(drawn, misses, around ? around() : Around{}, radius);
    if (guarded && !mendsNearness(again, ring, *nearness)) break;
    ring = std::move(again);
    outcome = held;
  }
  return outcome;
}

bool keepsRadiusOf(const std::vector<CadObject>& ring, const std::vector<Element>& contour, double radius) {
  return keepsRadius(ring, contour, radius);
}

}  // namespace ringtrim
