// The last look at a made ring or pass against the outline as drawn.
#include "toolpath/as_drawn_check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <utility>

#include "app/objectstore.h"
#include "geometry/convcl.h"
#include "toolpath/drawn_sides.h"
#include "toolpath/joints.h"
#include "toolpath/plane_curves.h"

namespace asdrawn {

namespace {

using planecurves::Pt;
using pocketloop::Element;

// What the rounding of a made piece to the store's units may take off its
// distance from the outline: three thousandths of a millimetre.
double roundingAllowance() { return 0.0003 * conv.cmtomach; }

// Ends this near each other (MachineUnit) are one joint of a made ring:
// the rings are joined within the drawing tolerance, and a ring round many
// joints goes round each on a sweep of its own.
constexpr double RINGJOINT = offsetting::JOINTGAP;

// Lengths by the square root: the library's hypot guards against overflow
// the store's units never come near, at many times the cost.
double norm(Pt v) { return std::sqrt(v.x * v.x + v.y * v.y); }
double distance(Pt a, Pt b) { return norm(a - b); }

Pt startOf(const Element& e) { return {e.x1, e.y1}; }
Pt endOf(const Element& e) { return {e.x2, e.y2}; }

// Whether the arc passes the direction v from its centre: between its
// start and its end in the way it turns, told by the sides v lies on.
// Whether the arc turns through less than half a turn, told by its sweep
// where that is plain and by the sides its ends lie on where it is near.
bool underHalf(const Element& e, Pt a, Pt b) {
  return e.sweep < planecurves::PI / 2 || (e.sweep <= 1.5 * planecurves::PI && e.turn * planecurves::cross(a, b) >= 0);
}
bool withinSweep(const Element& e, Pt v) {
  if (e.sweep >= planecurves::TWOPI - 1e-9) return true;
  const Pt a{e.x1 - e.cx, e.y1 - e.cy}, b{e.x2 - e.cx, e.y2 - e.cy};
  const double fromstart = e.turn * planecurves::cross(a, v), toend = e.turn * planecurves::cross(v, b);
  return underHalf(e, a, b) ? fromstart >= 0 && toend >= 0 : fromstart >= 0 || toend >= 0;
}

// What withinSweep tells of an arc alone, told once for the several
// directions asked about.
struct Sweep {
  explicit Sweep(const Element& arc)
      : e(arc),
        whole(arc.sweep >= planecurves::TWOPI - 1e-9),
        a{arc.x1 - arc.cx, arc.y1 - arc.cy},
        b{arc.x2 - arc.cx, arc.y2 - arc.cy},
        under(!whole && underHalf(arc, a, b)) {}
  bool within(Pt v) const {
    if (whole) return true;
    const double fromstart = e.turn * planecurves::cross(a, v), toend = e.turn * planecurves::cross(v, b);
    return under ? fromstart >= 0 && toend >= 0 : fromstart >= 0 || toend >= 0;
  }
  // Whether the directions `within` takes run from the arc's start to its
  // end, and no others: its ends lie neither in line with its centre nor
  // on it, and its sweep and its ends agree on whether it turns less than
  // half a turn.
  bool endToEnd() const {
    if (whole) return true;
    const double turned = e.turn * planecurves::cross(a, b);
    return turned != 0 && under == (turned > 0);
  }
  const Element& e;
  bool whole;
  Pt a, b;
  bool under;
};

// The point half way along the element: half its sweep on from its start,
// the way it turns. (The ends' directions added point there or away too,
// but for an arc of about half a turn which way is left to how its ends
// were rounded.)
Pt middleOf(const Element& e) {
  if (!e.arc) return {(e.x1 + e.x2) / 2, (e.y1 + e.y2) / 2};
  const Pt a{e.x1 - e.cx, e.y1 - e.cy};
  const double la = norm(a);
  if (la <= 0) return startOf(e);
  const double w = std::min(e.sweep, planecurves::TWOPI) / 2 * e.turn, c = std::cos(w), s = std::sin(w);
  const Pt m = (1 / la) * Pt{c * a.x - s * a.y, s * a.x + c * a.y};
  return {e.cx + e.r * m.x, e.cy + e.r * m.y};
}

// The point of the element nearest q (an arc's nearer end where q lies
// beyond its sweep), as pocketloop::nearestOn finds it.
Pt pointNearest(const Element& e, Pt q) {
  const Pt a = startOf(e), b = endOf(e);
  if (!e.arc) {
    const Pt ab = b - a;
    const double l2 = planecurves::dot(ab, ab);
    const double t = l2 > 0 ? std::clamp(planecurves::dot(q - a, ab) / l2, 0.0, 1.0) : 0.0;
    return a + t * ab;
  }
  const Pt c{e.cx, e.cy};
  const double d = distance(q, c);
  if (d > 1e-9 && withinSweep(e, q - c)) return c + (e.r / d) * (q - c);
  return distance(q, a) <= distance(q, b) ? a : b;
}

double distanceFrom(const Element& e, Pt q) {
  if (e.arc && withinSweep(e, q - Pt{e.cx, e.cy})) return std::fabs(distance(q, {e.cx, e.cy}) - e.r);
  return distance(q, pointNearest(e, q));
}

Box boxOf(const Element& e) {
  Box b{std::min(e.x1, e.x2), std::min(e.y1, e.y2), std::max(e.x1, e.x2), std::max(e.y1, e.y2)};
  if (!e.arc) return b;
  constexpr Pt dirs[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  const Sweep sweep(e);
  for (const Pt& v : dirs)
    if (sweep.within(v)) {
      const Pt q{e.cx + e.r * v.x, e.cy + e.r * v.y};
      b = {std::min(b.x0, q.x), std::min(b.y0, q.y), std::max(b.x1, q.x), std::max(b.y1, q.y)};
    }
  return b;
}

Box grown(const Box& b, double by) { return {b.x0 - by, b.y0 - by, b.x1 + by, b.y1 + by}; }

double segmentDistance(Pt q, Pt a, Pt b) {
  const Pt ab = b - a;
  const double l2 = planecurves::dot(ab, ab);
  const double t = l2 > 0 ? std::clamp(planecurves::dot(q - a, ab) / l2, 0.0, 1.0) : 0.0;
  return distance(q, a + t * ab);
}

// The length of the piece from end to end.
double chordOf(const Element& d) { return norm(Pt{d.x2 - d.x1, d.y2 - d.y1}); }

// How far an arc's stored ends lie off its circle: the rules put an arc
// through its own ends, which moves it by as much.
double endsOffCircle(const Element& e) {
  if (!e.arc) return 0;
  return std::max(std::fabs(norm(Pt{e.x1 - e.cx, e.y1 - e.cy}) - e.r),
                  std::fabs(norm(Pt{e.x2 - e.cx, e.y2 - e.cy}) - e.r));
}

// A line's length serves only a line, an arc's ends only an arc.
Measures measuresOf(const Element& e) { return e.arc ? Measures{0, endsOffCircle(e)} : Measures{chordOf(e), 0}; }

// Whether all of `m` lies `least` or more from the line or circle that
// `d` lies on: most pairs of pieces are told apart so, without a root or
// an angle taken. `chord`: d's chordOf, told once for each piece.
bool apartFromItsLineOrCircle(const Element& m, const Element& d, double chord, double least) {
  if (!d.arc) {
    const double dx = d.x2 - d.x1, dy = d.y2 - d.y1, l = chord;
    if (!(l > 0)) return false;
    const auto side = [&](double x, double y) { return (dx * (y - d.y1) - dy * (x - d.x1)) / l; };
    if (m.arc) {
      const double s = side(m.cx, m.cy);
      return s - m.r >= least || s + m.r <= -least;
    }
    const double s1 = side(m.x1, m.y1), s2 = side(m.x2, m.y2);
    return std::min(s1, s2) >= least || std::max(s1, s2) <= -least;
  }
  const Pt c{d.cx, d.cy};
  double nearest, farthest;  // from the circle's centre, over m's line or circle
  if (m.arc) {
    const double cc = distance(c, {m.cx, m.cy});
    nearest = std::fabs(cc - m.r), farthest = cc + m.r;
  } else {
    nearest = segmentDistance(c, startOf(m), endOf(m));
    farthest = std::max(distance(c, startOf(m)), distance(c, endOf(m)));
  }
  return nearest >= d.r + least || farthest <= d.r - least;
}

// The least distance between two pieces, and the point of `a` where it is
// taken. Two lines, a line and an arc, or two arcs come nearest where one
// crosses the other, at an end of one of them, or where the line joining
// them is square to both: for a line and an arc, on the arc's radius
// square to the line; for two arcs, on the line through their centres.
struct Gap {
  double d = 0;
  Pt at{0, 0};
};

void consider(Gap& g, double d, Pt at) {
  if (d < g.d) g = {d, at};
}

void crossingsOfLines(const Element& a, const Element& b, Gap& g) {
  const Pt p = startOf(a), q = endOf(a), r = startOf(b), s = endOf(b);
  const double d1 = planecurves::cross(q - p, r - p), d2 = planecurves::cross(q - p, s - p);
  const double d3 = planecurves::cross(s - r, p - r), d4 = planecurves::cross(s - r, q - r);
  if ((d1 > 0 && d2 > 0) || (d1 < 0 && d2 < 0) || (d3 > 0 && d4 > 0) || (d3 < 0 && d4 < 0) || d3 == d4) return;
  consider(g, 0, p + (d3 / (d3 - d4)) * (q - p));
}

// A line `l` and an arc `c`; the point kept is on `l` when `onLine`.
void lineAndArc(const Element& l, const Element& c, bool onLine, Gap& g) {
  const Pt p = startOf(l), dir = endOf(l) - p, centre{c.cx, c.cy};
  const double aa = planecurves::dot(dir, dir);
  if (!(aa > 0)) return;
  const Pt f = p - centre;
  const double b = planecurves::dot(f, dir), cc = planecurves::dot(f, f) - c.r * c.r;
  if (const double disc = b * b - aa * cc; disc >= 0) {
    const double root = std::sqrt(disc);
    for (const double t : {(-b - root) / aa, (-b + root) / aa})
      if (t >= 0 && t <= 1) {
        const Pt x = p + t * dir;
        if (withinSweep(c, x - centre)) consider(g, 0, x);
      }
  }
  // Square to the line: the centre's foot on it, the arc's points on the
  // radius through that foot.
  const double t = -b / aa;
  if (t < 0 || t > 1) return;
  const Pt foot = p + t * dir;
  const double length = std::sqrt(aa);
  const Pt n{-dir.y / length, dir.x / length};
  for (const double sgn : {1.0, -1.0}) {
    const Pt v = sgn * n;
    if (!withinSweep(c, v)) continue;
    const Pt onArc = centre + c.r * v;
    consider(g, distance(onArc, foot), onLine ? foot : onArc);
  }
}

void twoArcs(const Element& a, const Element& b, Gap& g) {
  const Pt ca{a.cx, a.cy}, cb{b.cx, b.cy}, w = cb - ca;
  const double d = norm(w);
  if (d < 1e-9) {
    // One centre: as near as the radii differ, where the sweeps share a
    // direction (else at an end, taken already).
    if (withinSweep(b, startOf(a) - ca)) consider(g, std::fabs(a.r - b.r), startOf(a));
    if (const Pt v = startOf(b) - cb; withinSweep(a, v)) {
      const double lv = norm(v);
      if (lv > 0) consider(g, std::fabs(a.r - b.r), ca + (a.r / lv) * v);
    }
    return;
  }
  const Pt u = (1 / d) * w;
  if (d <= a.r + b.r && d >= std::fabs(a.r - b.r)) {
    const double along = (a.r * a.r - b.r * b.r + d * d) / (2 * d);
    const double h = std::sqrt(std::max(0.0, a.r * a.r - along * along));
    for (const double sgn : {1.0, -1.0}) {
      const Pt x = ca + along * u + (sgn * h) * Pt{-u.y, u.x};
      if (withinSweep(a, x - ca) && withinSweep(b, x - cb)) consider(g, 0, x);
    }
  }
  for (const double sa : {1.0, -1.0}) {
    if (!withinSweep(a, sa * u)) continue;
    const Pt pa = ca + (sa * a.r) * u;
    for (const double sb : {1.0, -1.0})
      if (withinSweep(b, sb * u)) consider(g, distance(pa, cb + (sb * b.r) * u), pa);
  }
}

Gap gapBetween(const Element& a, const Element& b) {
  Gap g{norm(Pt{a.x1 - b.x1, a.y1 - b.y1}), startOf(a)};
  for (const Pt& q : {startOf(a), endOf(a)}) consider(g, distanceFrom(b, q), q);
  for (const Pt& q : {startOf(b), endOf(b)}) {
    const Pt on = pointNearest(a, q);
    consider(g, distance(on, q), on);
  }
  if (g.d == 0) return g;
  if (!a.arc && !b.arc) crossingsOfLines(a, b, g);
  else if (!a.arc) lineAndArc(a, b, true, g);
  else if (!b.arc) lineAndArc(b, a, false, g);
  else twoArcs(a, b, g);
  return g;
}

// A piece with its box and its measures, told once for all the pieces it
// is held to.
struct Held {
  const Element& e;
  const Box& box;
  const Measures& of;
};

// Whether all of the arc `a` lies `least` or more to one side of the line
// that `l` lies on, and a little more for the rounding of the sums: an arc
// that turns away from a line it starts near, as at the end of the side a
// ring's line is offset from, is told apart so without its nearest points
// worked out. The arc is its circle within its sweep, which lies farthest
// to either side at an end of the sweep or square to the line, and its
// stored ends; the circle's points at the ends of the sweep lie within
// what the stored ends miss the circle of them. An arc whose sweep and
// ends disagree is left to the nearest points.
bool arcApartFromLine(const Held& a, const Held& l, double least) {
  constexpr double SUMS = 1e-3;
  const Element &c = a.e, &d = l.e;
  if (!c.arc || d.arc || !(l.of.chord > 0)) return false;
  const Sweep sweep(c);
  if (!sweep.endToEnd()) return false;
  const Pt n{-(d.y2 - d.y1) / l.of.chord, (d.x2 - d.x1) / l.of.chord};  // square to the line, to its left
  const auto side = [&](double x, double y) { return n.x * (x - d.x1) + n.y * (y - d.y1); };
  const double s1 = side(c.x1, c.y1), s2 = side(c.x2, c.y2), s = side(c.cx, c.cy);
  double lo = std::min(s1, s2) - a.of.off, hi = std::max(s1, s2) + a.of.off;
  if (sweep.within(Pt{-n.x, -n.y})) lo = std::min(lo, s - c.r);
  if (sweep.within(n)) hi = std::max(hi, s + c.r);
  return lo >= least + SUMS || hi <= -(least + SUMS);
}

// The ways two pieces are told apart without their nearest points: all
// of one lies `least` or more to one side of the line or circle of the
// other, either way round; or an arc lies so beside a line.
constexpr int APARTWAYS = 4;
inline bool apartBy(int way, const Held& m, const Held& d, double least) {
  switch (way) {
    case 0: return apartFromItsLineOrCircle(m.e, d.e, d.of.chord, least);
    case 1: return apartFromItsLineOrCircle(d.e, m.e, m.of.chord, least);
    case 2: return arcApartFromLine(m, d, least);
    default: return arcApartFromLine(d, m, least);
  }
}

// Whether a point of `m` lies nearer `d` than `least`, and where, when
// the way tried first did not tell them apart.
bool nearerThanFirstTells(const Held& m, const Held& d, double least, Pt& at, uint8_t& tried) {
  for (int way = 0; way < APARTWAYS; ++way)
    if (way != tried && apartBy(way, m, d, least)) {
      tried = static_cast<uint8_t>(way);
      return false;
    }
  const Gap g = gapBetween(m.e, d.e);
  at = g.at;
  return g.d < least;
}

// Whether a point of `m` lies nearer `d` than `least`, and where. The
// boxes tell most pairs apart at once. Which way tells the others apart
// is much the same from pair to pair of the same kinds (lines or arcs)
// along a ring: one way for a ring offset outward, another for one
// offset inward. `first` holds, for each kind of pair, the way that told
// the last one apart, and it is tried first; the answer is the same in
// whatever order the ways are tried.
inline bool nearer(const Held& m, const Held& d, double least, Pt& at, ApartOrder& first) {
  const Box &mb = m.box, &db = d.box;
  if (mb.x0 - db.x1 >= least || db.x0 - mb.x1 >= least || mb.y0 - db.y1 >= least || db.y0 - mb.y1 >= least) return false;
  uint8_t& tried = first[2 * m.e.arc + d.e.arc];
  return !apartBy(tried, m, d, least) && nearerThanFirstTells(m, d, least, at, tried);
}

// A piece by where it lies, whichever way it is travelled.
using Key = std::tuple<bool, double, double, double, double, double, double, double>;
Key keyOf(const Element& e) {
  const bool forward = std::make_pair(e.x1, e.y1) <= std::make_pair(e.x2, e.y2);
  const Pt a = forward ? startOf(e) : endOf(e), b = forward ? endOf(e) : startOf(e);
  return e.arc ? Key{true, a.x, a.y, b.x, b.y, e.cx, e.cy, e.r} : Key{false, a.x, a.y, b.x, b.y, 0, 0, 0};
}

// Whether two pieces lie in one place travelled the same way: then their
// keys are the same, told without them.
bool samePlace(const Element& a, const Element& b) {
  return a.arc == b.arc && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 &&
         (!a.arc || (a.cx == b.cx && a.cy == b.cy && a.r == b.r));
}

// Which of `pieces` are pieces of `in`: the same object, where it lies.
std::vector<uint8_t> foundIn(const std::vector<Element>& pieces, const std::vector<Element>& in) {
  std::vector<std::pair<int32_t, uint32_t>> bysource(in.size());
  for (size_t k = 0; k < in.size(); ++k) bysource[k] = {in[k].source, static_cast<uint32_t>(k)};
  std::sort(bysource.begin(), bysource.end());
  std::vector<uint8_t> found(pieces.size(), 0);
  for (size_t k = 0; k < pieces.size(); ++k) {
    auto it = std::lower_bound(bysource.begin(), bysource.end(), std::make_pair(pieces[k].source, uint32_t{0}));
    for (; it != bysource.end() && it->first == pieces[k].source && !found[k]; ++it)
      found[k] = keyOf(in[it->second]) == keyOf(pieces[k]);
  }
  return found;
}

}  // namespace

Element pieceOf(int32_t i) {
  const CadObject& o = objects[i];
  // Each member written once.
  if (o.kind != KindArc)
    return Element{.source = i, .x1 = double(o.x1), .y1 = double(o.y1), .x2 = double(o.x2), .y2 = double(o.y2)};
  double sweep = (static_cast<double>(o.endangle) - o.beginangle) / 3600.0 * planecurves::PI / 180.0;
  if (sweep <= 0) sweep += planecurves::TWOPI;
  return Element{.source = i,
                 .arc = true,
                 .x1 = double(o.x1),
                 .y1 = double(o.y1),
                 .x2 = double(o.x2),
                 .y2 = double(o.y2),
                 .cx = double(o.x3),
                 .cy = double(o.y3),
                 .r = std::fabs(static_cast<double>(o.radius)),
                 .sweep = sweep};
}

Element asCut(int32_t i) {
  Element e = pieceOf(i);
  if (!e.arc) return e;
  const CadObject& o = objects[i];
  const auto at = [&](int32_t a) {
    const double w = a / 3600.0 * planecurves::PI / 180.0;
    return Pt{e.cx + e.r * std::cos(w), e.cy + e.r * std::sin(w)};
  };
  Pt b = at(o.beginangle), f = at(o.endangle);
  // Each angle's end stands for the stored end nearer it.
  if (distance(b, startOf(e)) + distance(f, endOf(e)) > distance(b, endOf(e)) + distance(f, startOf(e)))
    std::swap(b, f);
  e.x1 = b.x, e.y1 = b.y, e.x2 = f.x, e.y2 = f.y;
  return e;
}

namespace {

std::vector<Box> boxesOf(const std::vector<Element>& pieces) {
  std::vector<Box> boxes;
  boxes.reserve(pieces.size());
  for (const Element& e : pieces) boxes.push_back(boxOf(e));
  return boxes;
}

std::vector<Measures> measuresOf(const std::vector<Element>& pieces) {
  std::vector<Measures> measures;
  measures.reserve(pieces.size());
  for (const Element& e : pieces) measures.push_back(measuresOf(e));
  return measures;
}

// How many sides of the polygon below stand for an arc (r > 0), each
// within `within` of it: the fewer, the farther they may lie from it. The
// turn of one side is told once for arcs of one radius in a row, as the
// arcs of a loop most often are.
class SidesFor {
 public:
  explicit SidesFor(double within) : within_(std::max(within, 1.0)) {}
  int operator()(const Element& e) {
    if (e.r != r_) r_ = e.r, step_ = 2 * std::acos(std::clamp(1 - within_ / e.r, -1.0, 1.0));
    return std::clamp(static_cast<int>(std::ceil(e.sweep / std::max(step_, 1e-3))), 1, 4096);
  }

 private:
  double within_, r_ = -1, step_ = 0;
};

// The loop as a polygon whose sides lie within `within` of its arcs: a
// point that far from the loop lies on the same side of both. Where
// `lowest` is less, none unless it is the same polygon for every `within`
// from `lowest` on (`same`): each arc has as many sides at both ends, and
// so at every one between.
std::vector<Pt> polygonOf(const std::vector<Element>& loop, double within, double lowest, bool& same) {
  same = true;
  SidesFor sidesFor(within), sidesForLowest(lowest);
  std::vector<Pt> p;
  p.reserve(2 * loop.size() + 1);
  for (const Element& e : loop) {
    if (p.empty()) p.push_back(startOf(e));
    if (e.arc && e.r > 0) {
      const int n = sidesFor(e);
      if (lowest < within && sidesForLowest(e) != n) {
        same = false;
        return {};
      }
      // One side runs from end to end: no turn to work out.
      if (n > 1) {
        const double c = std::cos(e.turn * e.sweep / n), sn = std::sin(e.turn * e.sweep / n);
        Pt v{e.x1 - e.cx, e.y1 - e.cy};
        const double lv = norm(v);
        if (lv > 0) v = (e.r / lv) * v;
        for (int k = 1; k < n; ++k) {
          v = {c * v.x - sn * v.y, sn * v.x + c * v.y};
          p.push_back({e.cx + v.x, e.cy + v.y});
        }
      }
    }
    p.push_back(endOf(e));
  }
  if (p.size() > 1 && distance(p.front(), p.back()) < 1e-9) p.pop_back();
  return p;
}

}  // namespace

void BoxGrid::build(const std::vector<Box>& boxes, double reach) {
  count_ = static_cast<uint32_t>(boxes.size());
  boxes_.clear(), first_.clear(), items_.clear();
  cellsmade_ = false;
  if (count_ == 0) return;
  boxes_.reserve(count_);
  for (const Box& b : boxes) boxes_.push_back(grown(b, reach));
  x0_ = boxes_[0].x0, y0_ = boxes_[0].y0, x1_ = boxes_[0].x1, y1_ = boxes_[0].y1;
  for (const Box& b : boxes_) x0_ = std::min(x0_, b.x0), y0_ = std::min(y0_, b.y0), x1_ = std::max(x1_, b.x1), y1_ = std::max(y1_, b.y1);
  const double w = x1_ - x0_, h = y1_ - y0_;
  // About one cell a piece; a few pieces are held in one.
  constexpr uint32_t FEW = 16;
  constexpr int MOST = 1024;
  cell_ = count_ <= FEW ? std::max({w, h, 1.0}) : std::max({std::sqrt(w * h / count_), w / MOST, h / MOST, 1.0});
  nx_ = std::clamp(static_cast<int>(w / cell_) + 1, 1, MOST);
  ny_ = std::clamp(static_cast<int>(h / cell_) + 1, 1, MOST);
  // So many boxes are read through faster than their cells are made.
  constexpr uint32_t READ = 48;
  if (count_ > READ) makeCells();
}

void BoxGrid::makeCells() const {
  cellsmade_ = true;
  const size_t cells = static_cast<size_t>(nx_) * ny_;
  // One cell holds every box, in order: they are read as they are.
  if (cells == 1) return;
  const auto cellOf = [](double v, double v0, double cell, int n) {
    const double k = (v - v0) / cell;
    return k <= 0 ? 0 : k >= n - 1 ? n - 1 : static_cast<int>(k);
  };
  // The cells each box covers, told once for both passes below.
  struct Span {
    int i0, i1, j0, j1;
  };
  std::vector<Span> spans(count_);
  for (uint32_t p = 0; p < count_; ++p) {
    const Box& b = boxes_[p];
    spans[p] = {cellOf(b.x0, x0_, cell_, nx_), cellOf(b.x1, x0_, cell_, nx_), cellOf(b.y0, y0_, cell_, ny_),
                cellOf(b.y1, y0_, cell_, ny_)};
  }
  const auto each = [&](auto&& visit) {
    for (uint32_t p = 0; p < count_; ++p) {
      const Span& s = spans[p];
      for (int j = s.j0; j <= s.j1; ++j)
        for (int i = s.i0; i <= s.i1; ++i) visit(static_cast<size_t>(j) * nx_ + i, p);
    }
  };
  first_.assign(cells + 1, 0);
  each([&](size_t c, uint32_t) { ++first_[c + 1]; });
  for (size_t c = 0; c < cells; ++c) first_[c + 1] += first_[c];
  items_.resize(first_[cells]);
  // Each cell's items are put at its first free place, which moves its
  // start on to the next cell's; moved back one cell after.
  each([&](size_t c, uint32_t p) { items_[first_[c]++] = p; });
  for (size_t c = cells; c > 0; --c) first_[c] = first_[c - 1];
  first_[0] = 0;
  seen_.assign(count_, 0);
  stamp_ = 0;
}

namespace {

// How far the piece as drawn `d` lies from the piece `t` that was taken
// for it, or from the pieces of `loop` nearest it where `t` is not known
// (found in `grid`). A line lies farthest from a line, and an arc from an
// arc of its own circle, at an end; otherwise its ends, middle and
// quarters are taken.
double pieceMiss(const Element& d, const Element* t, const std::vector<Element>& loop, const BoxGrid& grid) {
  constexpr double CAP = offsetting::JOINTGAP;
  const auto fromLoop = [&](Pt q) {
    double nearest = CAP;
    grid.near(Box{q.x, q.y, q.x, q.y}, [&](uint32_t i) { nearest = std::min(nearest, distanceFrom(loop[i], q)); });
    return nearest;
  };
  const auto from = [&](Pt q) { return t ? std::min(distanceFrom(*t, q), CAP) : fromLoop(q); };
  double miss = std::max(from(startOf(d)), from(endOf(d)));
  const bool alike = t && t->arc == d.arc && (!d.arc || (t->cx == d.cx && t->cy == d.cy && t->r == d.r));
  if (alike) return miss;
  const Pt mid = middleOf(d);
  Element half = d;
  half.sweep = d.sweep / 2, half.x2 = mid.x, half.y2 = mid.y;
  const Pt first = middleOf(half);
  half.x1 = mid.x, half.y1 = mid.y, half.x2 = d.x2, half.y2 = d.y2;
  for (const Pt& q : {mid, first, middleOf(half)}) miss = std::max(miss, from(q));
  return miss;
}

}  // namespace

namespace {

// Whether each stored end of the drawn objects lies exactly on an end of
// the object before or after it in `drawn` (the first and the last taken
// as neighbours): an outline drawn in order shows so without a sort.
bool endsMeetNeighbours(const std::vector<int32_t>& drawn) {
  const size_t n = drawn.size();
  if (n < 2) return false;
  // Whether (x, y) is an end of drawn[j], another object than drawn[k].
  const auto meets = [&](int32_t x, int32_t y, size_t j, size_t k) {
    const CadObject& o = objects[drawn[j]];
    return drawn[j] != drawn[k] && ((o.x1 == x && o.y1 == y) || (o.x2 == x && o.y2 == y));
  };
  for (size_t k = 0; k < n; ++k) {
    const CadObject& o = objects[drawn[k]];
    const size_t before = (k + n - 1) % n, after = (k + 1) % n;
    if (!meets(o.x1, o.y1, before, k) && !meets(o.x1, o.y1, after, k)) return false;
    if (!meets(o.x2, o.y2, before, k) && !meets(o.x2, o.y2, after, k)) return false;
  }
  return true;
}

// Whether every stored end of the drawn objects lies exactly on another's:
// then no joint needs mending.
bool endsMeetExactly(const std::vector<int32_t>& drawn) {
  if (endsMeetNeighbours(drawn)) return true;
  std::vector<std::pair<std::pair<int32_t, int32_t>, int32_t>> ends;
  ends.reserve(2 * drawn.size());
  for (const int32_t i : drawn) {
    const CadObject& o = objects[i];
    ends.push_back({{o.x1, o.y1}, i}), ends.push_back({{o.x2, o.y2}, i});
  }
  std::sort(ends.begin(), ends.end());
  for (size_t k = 0; k < ends.size();) {
    size_t j = k + 1;
    bool other = false;
    for (; j < ends.size() && ends[j].first == ends[k].first; ++j) other = other || ends[j].second != ends[k].second;
    if (!other) return false;
    k = j;
  }
  return true;
}

}  // namespace

namespace {

// How far the end `at` of line `piece` runs past where it crosses another
// of the drawn lines, squared, where that is no more than `within`: the
// rules end lines drawn past one another where they cross. Zero where it
// crosses none so near.
double overrun(const std::vector<int32_t>& drawn, int32_t piece, Pt at, double within) {
  const Element p = pieceOf(piece);
  if (p.arc) return 0;
  double most = 0;
  for (const int32_t i : drawn) {
    const Element q = pieceOf(i);
    if (i == piece || q.arc || distanceFrom(q, at) > within) continue;
    Gap g{1, at};
    crossingsOfLines(p, q, g);
    if (g.d > 0) continue;
    const Pt v = g.at - at;
    if (const double d2 = planecurves::dot(v, v); d2 <= within * within) most = std::max(most, d2);
  }
  return most;
}

}  // namespace

namespace {

// An end of a drawn piece at a joint: where it lies, whose it is, and
// whether it is the end as stored, not where an arc's angle puts it.
struct JointEnd {
  double x, y;
  int32_t piece;
  uint32_t k;  // the piece's place in `drawn`
  bool stored = true;
};
bool byX(const JointEnd& a, const JointEnd& b) { return a.x < b.x; }

// Ends farther apart than a little more than the tolerance are loose, or
// cross another piece: they make no joint.
constexpr double JOINTREACH = offsetting::JOINTGAP + 1.0;

// The joints of the pieces shorter than the tolerance, told from their own
// ends. Such a piece is taken into the joint it lies in, and the ends of
// the longer pieces either side tell the miss across it; but where two or
// more follow one another (the chords of a stroke's fine tip with a joint
// moved among them), those ends lie too far apart to be seen as a joint,
// and the joints the short pieces make, among themselves and with the
// longer pieces at the run's ends, would be told as meeting exactly. Each
// end of a short piece is given the miss to the nearest end of another
// piece, long or short (squared, in `worst`); that piece is given it too
// where the short piece's end is the nearest to its own end, as the two
// ends of a joint are: a longer piece whose end meets another nearer is
// not moved to meet the short one, and is allowed no more. `ends`: the
// longer pieces' ends, sorted along x.
void shortJoints(const std::vector<int32_t>& drawn, const std::vector<uint32_t>& shortpieces,
                 const std::vector<JointEnd>& ends, std::vector<double>& worst) {
  std::vector<JointEnd> own;
  own.reserve(2 * shortpieces.size());
  for (const uint32_t k : shortpieces) {
    const CadObject& o = objects[drawn[k]];
    own.push_back({double(o.x1), double(o.y1), drawn[k], k}), own.push_back({double(o.x2), double(o.y2), drawn[k], k});
  }
  std::sort(own.begin(), own.end(), byX);
  const std::vector<JointEnd>& mine = own;
  // The end nearest `e` of another piece within reach, and how far it
  // lies, squared; none beyond reach.
  const auto nearestTo = [&](const JointEnd& e) {
    std::pair<double, const JointEnd*> best{JOINTREACH * JOINTREACH + 1, nullptr};
    for (const std::vector<JointEnd>* among : {&ends, &mine}) {
      auto it = std::lower_bound(among->begin(), among->end(), e.x - JOINTREACH,
                                 [](const JointEnd& n, double v) { return n.x < v; });
      for (; it != among->end() && it->x <= e.x + JOINTREACH; ++it) {
        if (it->piece == e.piece) continue;
        const double dx = it->x - e.x, dy = it->y - e.y;
        if (const double d2 = dx * dx + dy * dy; d2 < best.first) best = {d2, &*it};
      }
    }
    return best;
  };
  for (const JointEnd& e : own) {
    const auto [d2, n] = nearestTo(e);
    if (!n) continue;
    worst[e.k] = std::max(worst[e.k], d2);
    if (!(nearestTo(*n).first < d2)) worst[n->k] = std::max(worst[n->k], d2);
  }
}

// The miss of each drawn object's own joints: how far apart the ends lie
// at the joints it ends in, as jointMiss tells them for the whole outline.
// The rules that make a joint meet move the pieces that end in it, and no
// others: a piece whose joints meet exactly is not moved, however far
// another joint of the outline misses. Both pieces of a joint are given
// its miss; a piece shorter than the tolerance, taken into its joint, the
// miss of the ends about it, and no less than its own joints' (shortJoints).
// Where every stored end meets another exactly, every piece is given the
// most any arc's stored ends lie off its circle, the rounding of an arc's
// ends to units; with `eachJoint`, each joint is told its own miss, as
// far as an arc's angles put its end off the stored one.
std::vector<double> jointMissesOf(const std::vector<int32_t>& drawn, const std::vector<Element>& pieces,
                                  const std::vector<Measures>& measures, bool eachJoint,
                                  const std::vector<Element>* cut = nullptr) {
  const bool exact = endsMeetExactly(drawn);
  if (exact && !eachJoint) {
    double rounding = 0;
    for (const Measures& m : measures) rounding = std::max(rounding, m.off);
    return std::vector<double>(drawn.size(), rounding);
  }
  std::vector<JointEnd> ends;
  ends.reserve(4 * drawn.size());
  std::vector<uint32_t> shortpieces;
  for (size_t k = 0; k < drawn.size(); ++k) {
    const int32_t i = drawn[k];
    const CadObject& o = objects[i];
    const uint32_t at = static_cast<uint32_t>(k);
    // A piece shorter than the tolerance is taken into the joint it lies
    // in: the ends of the pieces either side of it miss each other across it.
    // Where the ends meet exactly, no joint is mended and no piece is taken
    // into one: each joint misses only as far as an arc's angles put its
    // end off the stored one.
    if (!exact && lengthOf(pieces[k]) < offsetting::JOINTGAP) {
      shortpieces.push_back(at);
      continue;
    }
    ends.push_back({double(o.x1), double(o.y1), i, at});
    ends.push_back({double(o.x2), double(o.y2), i, at});
    if (o.kind != KindArc) continue;
    // Where its angles put its ends: told already where the arc as cut is.
    if (cut) {
      const Element& c = (*cut)[k];
      ends.push_back({c.x1, c.y1, i, at, false}), ends.push_back({c.x2, c.y2, i, at, false});
      continue;
    }
    for (const int32_t a : {o.beginangle, o.endangle}) {
      const double w = a / 3600.0 * planecurves::PI / 180.0;
      ends.push_back({o.x3 + o.radius * std::cos(w), o.y3 + o.radius * std::sin(w), i, at, false});
    }
  }
  std::sort(ends.begin(), ends.end(), byX);
  // Ends farther apart than a little more than the tolerance are loose,
  // or cross another piece: they move nothing.
  const double within = JOINTREACH;
  std::vector<double> worst(drawn.size(), 0.0);  // squared
  // The ends within reach of (x, y) along x, of pieces other than `piece`.
  const auto eachNear = [&](double x, int32_t piece, auto&& visit) {
    auto it = std::lower_bound(ends.begin(), ends.end(), x - within, [](const JointEnd& e, double v) { return e.x < v; });
    for (; it != ends.end() && it->x <= x + within; ++it)
      if (it->piece != piece) visit(*it);
  };
  for (const JointEnd& e : ends) {
    // Where every stored end lies on another's, a stored end misses nothing.
    if (exact && e.stored) continue;
    double nearest = within * within + 1;
    uint32_t other = e.k;
    eachNear(e.x, e.piece, [&](const JointEnd& n) {
      const double dx = n.x - e.x, dy = n.y - e.y;
      if (const double d2 = dx * dx + dy * dy; d2 < nearest) nearest = d2, other = n.k;
    });
    if (nearest <= within * within) {
      worst[e.k] = std::max(worst[e.k], nearest);
      worst[other] = std::max(worst[other], nearest);
    } else {
      worst[e.k] = std::max(worst[e.k], overrun(drawn, e.piece, {e.x, e.y}, within));
    }
  }
  if (!shortpieces.empty()) shortJoints(drawn, shortpieces, ends, worst);
  std::vector<double> miss(drawn.size());
  for (size_t k = 0; k < drawn.size(); ++k) miss[k] = std::sqrt(worst[k]);
  for (const uint32_t k : shortpieces) {
    const Element& p = pieces[k];
    double most = miss[k];
    for (const Pt q : {startOf(p), endOf(p)})
      eachNear(q.x, p.source, [&](const JointEnd& n) {
        if (distance(q, {n.x, n.y}) <= within) most = std::max(most, miss[n.k]);
      });
    miss[k] = most;
  }
  return miss;
}

// jointMiss, with the drawn objects' pieces (pieceOf) and their measures
// told already: the most of any joint.
double jointMissOf(const std::vector<int32_t>& drawn, const std::vector<Element>& pieces,
                   const std::vector<Measures>& measures) {
  const std::vector<double> misses = jointMissesOf(drawn, pieces, measures, false);
  return misses.empty() ? 0.0 : *std::max_element(misses.begin(), misses.end());
}

}  // namespace

double jointMiss(const std::vector<int32_t>& drawn) {
  std::vector<Element> pieces;
  pieces.reserve(drawn.size());
  for (const int32_t i : drawn) pieces.push_back(pieceOf(i));
  return jointMissOf(drawn, pieces, measuresOf(pieces));
}

std::vector<double> jointMisses(const std::vector<int32_t>& drawn) {
  std::vector<Element> pieces;
  pieces.reserve(drawn.size());
  for (const int32_t i : drawn) pieces.push_back(pieceOf(i));
  std::vector<double> misses = jointMissesOf(drawn, pieces, measuresOf(pieces), false);
  for (double& m : misses) m = std::min(m, offsetting::JOINTGAP);
  return misses;
}

double endsApart(const std::vector<int32_t>& drawn) {
  std::vector<JointEnd> ends;
  ends.reserve(4 * drawn.size());
  for (uint32_t k = 0; k < drawn.size(); ++k) {
    const int32_t i = drawn[k];
    const CadObject& o = objects[i];
    ends.push_back({double(o.x1), double(o.y1), i, k}), ends.push_back({double(o.x2), double(o.y2), i, k});
    if (o.kind != KindArc) continue;
    for (const int32_t a : {o.beginangle, o.endangle}) {
      const double w = a / 3600.0 * planecurves::PI / 180.0;
      ends.push_back({o.x3 + o.radius * std::cos(w), o.y3 + o.radius * std::sin(w), i, k, false});
    }
  }
  std::sort(ends.begin(), ends.end(), byX);
  const double within = offsetting::JOINTGAP;
  double widest = 0;
  for (size_t k = 0; k < ends.size(); ++k) {
    double nearest = within + 1;
    const auto look = [&](size_t j) {
      if (ends[j].piece != ends[k].piece)
        nearest = std::min(nearest, std::hypot(ends[j].x - ends[k].x, ends[j].y - ends[k].y));
    };
    for (size_t j = k; j-- > 0 && ends[k].x - ends[j].x <= within;) look(j);
    for (size_t j = k + 1; j < ends.size() && ends[j].x - ends[k].x <= within; ++j) look(j);
    if (nearest <= within) widest = std::max(widest, nearest);
  }
  return widest;
}

namespace {

// Whether the drawn line `d` was taken cut back along itself (`t` lies on
// it) by more than the drawing tolerance at an end: the rules end a line
// where it crosses the one it meets, or close a gap along it, and what is
// left past that is a stub of the line as drawn, which the ring keeps
// clear of as drawn. No rule that mends a joint moves an end so far: the
// stub is no miss of the drawing.
bool cutBackAlong(const Element& d, const Element& t) {
  constexpr double ON = 2.0;  // the store's rounding of t's ends
  if (d.arc || t.arc || distanceFrom(d, startOf(t)) > ON || distanceFrom(d, endOf(t)) > ON) return false;
  return std::max(distanceFrom(t, startOf(d)), distanceFrom(t, endOf(d))) > offsetting::JOINTGAP;
}

// The miss of the loop's own arcs: how far their stored ends lie off
// their circles, at most the drawing tolerance.
double loopMiss(const std::vector<Element>& loop) {
  double miss = 0;
  for (const Element& e : loop) miss = std::max(miss, endsOffCircle(e));
  return std::min(miss, offsetting::JOINTGAP);
}

}  // namespace

double drawingMiss(const std::vector<Element>& drawn, const std::vector<int32_t>& taken, const std::vector<Element>& loop,
                   const std::vector<uint8_t>& held, std::vector<uint8_t>* cut) {
  constexpr double CAP = offsetting::JOINTGAP;
  double miss = 0;
  for (const Element& e : loop) miss = std::max(miss, endsOffCircle(e));
  const auto takenFor = [&](size_t k) -> const Element* {
    return k < taken.size() && taken[k] >= 0 && taken[k] < static_cast<int32_t>(loop.size()) ? &loop[taken[k]] : nullptr;
  };
  if (cut) cut->assign(drawn.size(), 0);
  BoxGrid grid;
  for (size_t k = 0; k < drawn.size() && (miss < CAP || cut); ++k) {
    const Element* t = takenFor(k);
    if ((t && (samePlace(*t, drawn[k]) || keyOf(*t) == keyOf(drawn[k]))) || (k < held.size() && held[k])) continue;
    if (t && cutBackAlong(drawn[k], *t)) {
      if (cut) (*cut)[k] = 1;
      continue;
    }
    if (miss >= CAP) continue;
    if (!t && grid.empty()) grid.build(boxesOf(loop), CAP);
    miss = std::max(miss, pieceMiss(drawn[k], t, loop, grid));
  }
  return std::min(miss, CAP);
}

Check::Check(Outline outline, double radius) : outline_(std::move(outline)) {
  // Each drawn piece with its measures and its box, told in one pass.
  const size_t count = outline_.drawn.size();
  drawn_.reserve(count), drawnmeasures_.reserve(count), drawnboxes_.reserve(count);
  drawnheld_.reserve(count);
  for (const int32_t i : outline_.drawn) {
    drawn_.push_back(pieceOf(i));
    const Element& e = drawnheld_.emplace_back(outline_.ownMiss ? asCut(i) : drawn_.back());
    drawnmeasures_.push_back(measuresOf(e)), drawnboxes_.push_back(boxOf(e));
  }
  // The drawing's own miss, piece by piece: as far as the ends of the
  // piece's own joints lie apart (a piece whose joints meet was moved by
  // no rule that mends joints, however far another joint misses), or as
  // far as what the rules took lies from the drawing, never more than the
  // drawing tolerance; without the outline as taken, the tolerance. What
  // the rules took is told for the outline as a whole: a curve fitted to
  // many pieces stands for them all, and none of them alone. The joints
  // are told from the store now; what the rules took only where a made
  // piece comes near enough for it to matter (settle).
  most_ = radius - roundingAllowance();
  if (outline_.loop.empty()) joints_.assign(count, offsetting::JOINTGAP);
  else
    joints_ = jointMissesOf(outline_.drawn, drawn_, drawnmeasures_, outline_.ownMiss,
                            outline_.ownMiss ? &drawnheld_ : nullptr);
  settled_ = true;
  for (double& j : joints_) j = std::min(offsetting::JOINTGAP, j), settled_ = settled_ && j >= offsetting::JOINTGAP;
  leastsFor(joints_);
  // Where each piece of the loop is a piece as drawn, the miss is told at
  // little cost.
  const bool asdrawn = !outline_.loop.empty() && eachTakenAsDrawn();
  if (asdrawn) settle(false);
  drawngrid_.build(drawnboxes_, reach_);
  if (outline_.loop.empty()) return;
  if (!asdrawn) {
    const std::vector<uint8_t> drawnpiece = foundIn(outline_.loop, drawn_);
    for (size_t k = 0; k < outline_.loop.size(); ++k)
      if (!drawnpiece[k]) taken_.push_back(outline_.loop[k]);
  }
  if (!taken_.empty()) {
    takenboxes_ = boxesOf(taken_);
    takenmeasures_ = measuresOf(taken_);
    takengrid_.build(takenboxes_, 0);
  }
  // The side of a point is told from a polygon drawn to a fraction of the
  // least: while the least is not settled, one that serves every least it
  // may be, or else the least is settled first.
  bool same = true;
  polygon_ = polygonOf(outline_.loop, least_ / 4, settled_ ? least_ / 4 : (most_ - offsetting::JOINTGAP) / 4, same);
  if (same) return;
  settle(true);
  polygon_ = polygonOf(outline_.loop, least_ / 4, least_ / 4, same);
}

// The least for each drawn piece from its miss, the least of them all,
// and how far the drawn pieces' grid must reach for the most of them.
// False when none changed.
bool Check::leastsFor(const std::vector<double>& misses) const {
  std::vector<double> leasts(misses.size());
  double least = most_, reach = 0;
  for (size_t k = 0; k < misses.size(); ++k) {
    leasts[k] = most_ - misses[k];
    least = std::min(least, leasts[k]), reach = std::max(reach, leasts[k]);
  }
  if (misses.empty()) least = most_;
  if (leasts == leasts_ && least == least_) return false;
  leasts_ = std::move(leasts), least_ = least, reach_ = reach;
  return true;
}

// Until settled, each least is the most it may be (the miss of the
// piece's joints alone): a made piece no nearer than that is no nearer than the least.
// Settled, it is the least, and the drawn pieces' grid is made for it as
// it would have been from the first.
void Check::settle(bool regrid) const {
  if (settled_) return;
  settled_ = true;
  std::vector<uint8_t> cut;
  const double taken =
      eachHeld_ ? loopMiss(outline_.loop) : drawingMiss(drawn_, outline_.taken, outline_.loop, outline_.held, &cut);
  // However far what the rules took lies from the drawing, a made piece
  // comes no nearer a piece as drawn than the outline's own miss allows,
  // the largest of its joints': where a rule moved the outline farther (a
  // curve fitted a little inside its arcs, a ring joined across the
  // offsets of two stand-ins), the ring would cut into the part by the
  // difference, and is refused.
  const double own = !outline_.ownMiss || joints_.empty() ? offsetting::JOINTGAP
                                                          : *std::max_element(joints_.begin(), joints_.end());
  // A piece standing off the outline, or a line cut back to a stub of
  // it, is allowed the miss of its own joints only.
  const std::vector<uint8_t>& standsoff = outline_.standsoff;
  std::vector<double> misses(drawn_.size());
  for (size_t k = 0; k < misses.size(); ++k)
    misses[k] = (k < standsoff.size() && standsoff[k]) || (k < cut.size() && cut[k])
                    ? joints_[k]
                    : std::min(own, std::max(joints_[k], taken));
  const double reach = reach_;
  if (leastsFor(misses) && regrid && reach_ != reach) drawngrid_.build(drawnboxes_, reach_);
}

double Check::least() const {
  settle(true);
  return least_;
}

// Whether a point of the made piece lies nearer a piece as drawn than the
// least, and where (the first found, cell by cell).
bool Check::nearDrawn(const Element& e, const Box& box, const Measures& of, Pt& at) const {
  const Held m{e, box, of};
  const auto near = [&] {
    return drawngrid_.first(box, [&](uint32_t k) {
             return nearer(m, {drawnheld_[k], drawnboxes_[k], drawnmeasures_[k]}, leasts_[k], at, drawnorder_);
           }) >= 0;
  };
  if (!near()) return false;
  if (settled_) return true;
  settle(true);
  return near();
}

// How many made pieces are held to the drawn pieces at once.
constexpr size_t NEARFEW = 4;

// Whether some made piece comes nearer a piece as drawn than the least.
// The made pieces are taken a few at a time in their order: a ring's
// pieces follow one another, so that the box round a few is little more
// than theirs, and the drawn pieces it meets are few. Each of the few is
// held to those only; every drawn piece near one of them is among them.
bool Check::anyNearDrawn(const std::vector<Element>& made, const std::vector<Box>& boxes,
                         const std::vector<Measures>& measures) const {
  constexpr size_t FEW = NEARFEW;
  std::vector<uint32_t> met;
  for (size_t first = 0; first < made.size(); first += FEW) {
    const size_t end = std::min(made.size(), first + FEW);
    Box few = boxes[first];
    for (size_t i = first + 1; i < end; ++i) {
      const Box& b = boxes[i];
      few = {std::min(few.x0, b.x0), std::min(few.y0, b.y0), std::max(few.x1, b.x1), std::max(few.y1, b.y1)};
    }
    met.clear();
    drawngrid_.near(few, [&](uint32_t k) { met.push_back(k); });
    for (size_t i = first; i < end; ++i) {
      const Held m{made[i], boxes[i], measures[i]};
      for (const uint32_t k : met)
        if (Pt at; nearer(m, {drawnheld_[k], drawnboxes_[k], drawnmeasures_[k]}, leasts_[k], at, drawnorder_))
          return true;
    }
  }
  return false;
}

// The polygon's sides by the bands of y they span.
void Check::sidesByBand() const {
  double y0 = polygon_[0].y, y1 = y0;
  for (const Pt& p : polygon_) y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  const size_t count = std::max<size_t>(1, polygon_.size() / 8);
  band0_ = y0, bandh_ = std::max((y1 - y0) / static_cast<double>(count), 1.0);
  const auto bandOf = [&](double y) {
    return std::min(count - 1, static_cast<size_t>(std::max(0.0, (y - band0_) / bandh_)));
  };
  bandfirst_.assign(count + 1, 0);
  const auto each = [&](auto&& visit) {
    for (size_t i = 0, j = polygon_.size() - 1; i < polygon_.size(); j = i++) {
      const auto [lo, hi] = std::minmax(polygon_[i].y, polygon_[j].y);
      for (size_t b = bandOf(lo); b <= bandOf(hi); ++b) visit(b, static_cast<uint32_t>(j));
    }
  };
  each([&](size_t b, uint32_t) { ++bandfirst_[b + 1]; });
  for (size_t b = 0; b < count; ++b) bandfirst_[b + 1] += bandfirst_[b];
  bandsides_.resize(bandfirst_[count]);
  std::vector<uint32_t> at(bandfirst_.begin(), bandfirst_.end() - 1);
  each([&](size_t b, uint32_t j) { bandsides_[at[b]++] = j; });
}

// Ray casting to the right: a side from polygon_[j] to the point after
// it. A side crosses the ray only where it spans the point's y, so the sides
// of other bands change nothing. The first few points are told from all
// the sides: most checks ask for one side only, and the bands would cost
// more than they save.
bool Check::onItsSide(double x, double y) const {
  if (polygon_.size() < 3) return true;
  constexpr uint32_t FEW = 8;
  if (bandfirst_.empty() && ++asked_ > FEW) sidesByBand();
  bool in = false;
  const auto cross = [&](uint32_t j) {
    const Pt& p = polygon_[j];
    const Pt& q = polygon_[(j + 1) % polygon_.size()];
    if ((q.y > y) != (p.y > y) && x < (p.x - q.x) * (y - q.y) / (p.y - q.y) + q.x) in = !in;
  };
  if (bandfirst_.empty()) {
    for (uint32_t j = 0; j < polygon_.size(); ++j) cross(j);
    return in == outline_.inside;
  }
  const size_t count = bandfirst_.size() - 1;
  const size_t b = std::min(count - 1, static_cast<size_t>(std::max(0.0, (y - band0_) / bandh_)));
  for (uint32_t k = bandfirst_[b]; k < bandfirst_[b + 1]; ++k) cross(bandsides_[k]);
  return in == outline_.inside;
}

// Whether the outlines as drawn round about do not tell the other side
// for the point: the rules that took the loop and its side may have gone
// wrong (an outline lost, nested wrongly), the drawing cannot.
bool Check::onItsSideAsDrawn(double x, double y) const {
  if (!outline_.sides || outline_.parity < 0) return true;
  const int parity = outline_.sides->parity(x, y);
  return parity < 0 || parity == outline_.parity;
}

// Whether each piece of the loop is the one taken for a drawn piece, the
// same object lying where it was drawn: then the rules put none in.
// Told on the way: whether each drawn piece lies where the piece taken
// for it lies, or is held (`eachHeld_`): then what the rules took leaves
// no miss beyond its arcs' ends (loopMiss).
bool Check::eachTakenAsDrawn() {
  const std::vector<Element>& loop = outline_.loop;
  const std::vector<int32_t>& taken = outline_.taken;
  const std::vector<uint8_t>& held = outline_.held;
  std::vector<uint8_t> found(loop.size(), 0);
  size_t count = 0;
  bool each = true;
  for (size_t k = 0; k < drawn_.size(); ++k) {
    const int32_t t = k < taken.size() ? taken[k] : -1;
    const bool known = t >= 0 && t < static_cast<int32_t>(loop.size());
    const Element& b = drawn_[k];
    const bool heldhere = k < held.size() && held[k];
    const bool same = known && loop[t].source == b.source && !found[t];
    // Where it lies is told only where one of the two asks for it.
    const bool here = known && ((each && !heldhere) || same) && (samePlace(loop[t], b) || keyOf(loop[t]) == keyOf(b));
    each = each && (here || heldhere);
    if (here && same) found[t] = 1, ++count;
  }
  eachHeld_ = each;
  return count == loop.size();
}

Finding Check::of(const std::vector<Element>& made) const {
  // Made pieces come no nearer one another's outline than this: a piece
  // touching it is across it.
  constexpr double TOUCH = 1e-6;
  // Most rings come near no piece as drawn, which is told for all their
  // pieces at once where they are many; only where one comes near are they
  // held one by one, from the first, so that the same place is reported.
  std::vector<Box> boxes;
  std::vector<Measures> measures;
  bool nonenear = false;
  if (made.size() >= 2 * NEARFEW) {
    boxes.reserve(made.size()), measures.reserve(made.size());
    for (const Element& e : made) boxes.push_back(boxOf(e)), measures.push_back(measuresOf(e));
    nonenear = !anyNearDrawn(made, boxes, measures);
  }
  Pt last{0, 0};
  bool chain = false;
  for (size_t i = 0; i < made.size(); ++i) {
    const Element& m = made[i];
    const Box mb = boxes.empty() ? boxOf(m) : boxes[i];
    const Measures mm = measures.empty() ? measuresOf(m) : measures[i];
    const Held held{m, mb, mm};
    Pt at{0, 0};
    if (!nonenear && nearDrawn(m, mb, mm, at)) return {Fault::Near, at.x, at.y};
    if (outline_.loop.empty()) continue;
    // A piece that goes on from the one before, neither of them near the
    // outline nor across it, lies on the same side: the side is told once
    // for each run of pieces.
    const bool goeson = chain && distance(startOf(m), last) <= RINGJOINT;
    last = endOf(m), chain = true;
    if (!goeson)
      if (const Pt mid = middleOf(m); !onItsSide(mid.x, mid.y) || !onItsSideAsDrawn(mid.x, mid.y))
        return {Fault::OtherSide, mid.x, mid.y};
    if (takengrid_.first(mb, [&](uint32_t k) {
          return nearer(held, {taken_[k], takenboxes_[k], takenmeasures_[k]}, TOUCH, at, takenorder_);
        }) >= 0)
      return {Fault::Across, at.x, at.y};
  }
  return {};
}

planecurves::Pt Check::placeOf(const Finding& f) const {
  Pt best{f.x, f.y};
  double bestd = -1;
  for (const Element& d : drawn_) {
    const Pt q = pointNearest(d, {f.x, f.y});
    if (const double dd = distance(q, {f.x, f.y}); bestd < 0 || dd < bestd) best = q, bestd = dd;
  }
  return best;
}

namespace {

// Whether the piece is longer than `l`: a line is surely so where it runs
// farther than that along x or y, told without its length.
bool longerThan(const Element& e, double l) {
  if (!e.arc && (std::fabs(e.x2 - e.x1) > l || std::fabs(e.y2 - e.y1) > l)) return true;
  return lengthOf(e) > l;
}

// Whether the pieces, in the order made, run as closed rings: each piece
// starts where the one before it ends, and each run ends where it began.
bool ringsInOrder(const std::vector<Element>& made) {
  const auto meets = [](Pt a, Pt b) {
    const Pt v = a - b;
    return planecurves::dot(v, v) <= RINGJOINT * RINGJOINT;
  };
  size_t first = 0;
  for (size_t k = 0; k < made.size(); ++k) {
    if (!longerThan(made[k], RINGJOINT) && !(made[k].arc && made[k].sweep >= planecurves::TWOPI - 1e-9)) return false;
    if (meets(endOf(made[k]), startOf(made[first]))) {
      first = k + 1;
      continue;
    }
    if (k + 1 == made.size() || !meets(endOf(made[k]), startOf(made[k + 1]))) return false;
  }
  return first == made.size();
}

}  // namespace

std::vector<uint8_t> strayPieces(const std::vector<Element>& made) {
  const size_t n = made.size();
  std::vector<uint8_t> stray(n, 0);
  if (ringsInOrder(made)) return stray;
  const auto endOfPiece = [&](size_t e) { return e % 2 ? endOf(made[e / 2]) : startOf(made[e / 2]); };
  // The ends sorted along x: an end within a joint of another lies within
  // the joint's width of it along x.
  std::vector<std::pair<double, uint32_t>> ends(2 * n);
  for (size_t e = 0; e < 2 * n; ++e) ends[e] = {endOfPiece(e).x, static_cast<uint32_t>(e)};
  std::sort(ends.begin(), ends.end());
  const auto met = [&](size_t e) {
    const Pt p = endOfPiece(e);
    const size_t piece = e / 2;
    if (distance(p, endOfPiece(e ^ 1)) <= RINGJOINT && lengthOf(made[piece]) > RINGJOINT) return true;
    auto it = std::lower_bound(ends.begin(), ends.end(), std::make_pair(p.x - RINGJOINT, uint32_t{0}));
    for (; it != ends.end() && it->first <= p.x + RINGJOINT; ++it) {
      const uint32_t o = it->second;
      if (o / 2 == piece || stray[o / 2]) continue;
      const Pt v = endOfPiece(o) - p;
      if (planecurves::dot(v, v) <= RINGJOINT * RINGJOINT) return true;
    }
    return false;
  };
  for (bool again = true; again;) {
    again = false;
    for (size_t k = 0; k < n; ++k)
      if (!stray[k] && (!met(2 * k) || !met(2 * k + 1))) stray[k] = 1, again = true;
  }
  return stray;
}

}  // namespace asdrawn
