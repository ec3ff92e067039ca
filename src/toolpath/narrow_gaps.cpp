// Gaps a little wider than the drawing tolerance that close an outline.
#include "toolpath/narrow_gaps.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <span>
#include <unordered_map>

#include "toolpath/graph.h"
#include "toolpath/joints.h"
#include "toolpath/plane_curves.h"

namespace narrowgaps {

namespace {

struct Grid {
  double cell;
  std::unordered_map<uint64_t, std::vector<int32_t>> at;
  int64_t cellOf(double v) const { return static_cast<int64_t>(std::floor(v / cell)); }
  static uint64_t key(int64_t i, int64_t j) {
    return (static_cast<uint64_t>(i) << 32) ^ (static_cast<uint64_t>(j) & 0xffffffffu);
  }
  void add(const End& p, int32_t e) { at[key(cellOf(p.x), cellOf(p.y))].push_back(e); }
  // Every end listed in the cells round p (the cell is at least the reach
  // looked for).
  template <class Visit>
  void around(const End& p, Visit&& visit) const {
    const int64_t ci = cellOf(p.x), cj = cellOf(p.y);
    for (int64_t i = ci - 1; i <= ci + 1; ++i)
      for (int64_t j = cj - 1; j <= cj + 1; ++j)
        if (auto it = at.find(key(i, j)); it != at.end())
          for (const int32_t e : it->second) visit(e);
  }
};

using graph::Groups;
using pocketloop::Element;

// Pieces filed by the cells along them: whether a line laid across a gap
// would cross one of them.
class PiecesByCell {
 public:
  // `cell`: at least as long as the longest line asked about.
  PiecesByCell(const std::vector<Element>& pieces, double cell);
  // Whether the line from a to b meets a piece, other than those `skip`
  // passes over, anywhere farther than the drawing tolerance from both its
  // ends (at either end it meets the pieces it joins).
  bool crossedBy(End a, End b, const std::function<bool(int32_t)>& skip) const;
  // Whether a piece other than `own` passes within the drawing tolerance
  // of p and runs on farther than that from p either way, its ends both
  // so far off. Filed by cells of at least the tolerance and a third.
  bool runsThrough(End p, int32_t own) const;
  // The points where piece `k` is crossed by another piece farther than
  // the drawing tolerance from its ends, each as how far along it from its
  // first end, with the piece crossing it there, nearest its first end
  // first.
  std::vector<std::pair<double, int32_t>> crossingsAlong(int32_t k) const;

 private:
  const std::vector<Element>& pieces_;
  double cell_;
  std::unordered_map<uint64_t, std::vector<int32_t>> at_;
  int64_t cellOf(double v) const;
  // The pieces filed in the cells of the box from (x0, y0) to (x1, y1) and
  // those round it, each once, in the order of the drawing.
  std::vector<int32_t> near(double x0, double y0, double x1, double y1) const;
};

double distance(const End& a, const End& b) { return std::hypot(a.x - b.x, a.y - b.y); }

struct P {
  double x = 0, y = 0;
};
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P operator*(double k, P a) { return {k * a.x, k * a.y}; }
double dot(P a, P b) { return a.x * b.x + a.y * b.y; }
double cross(P a, P b) { return a.x * b.y - a.y * b.x; }
double norm(P a) { return std::hypot(a.x, a.y); }

// One loose end: where it lies, the way its piece runs on out of it, and
// its piece.
struct Loose {
  const Element* e;
  P at, out;
  double length;
};
// With `runOn`, the end lies where its piece has it and runs on along the
// piece drawn there.
// The end of `piece` (its second where `second`), running on along `e`.
Loose looseOf(const Element& piece, const Element& e, bool second) {
  Loose l{&e, second ? P{piece.x2, piece.y2} : P{piece.x1, piece.y1}, {}, 0};
  if (e.arc) {
    const P u = l.at - P{e.cx, e.cy};
    const double r = norm(u);
    const P along = r > 0 ? (e.turn / r) * P{-u.y, u.x} : P{};
    l.out = second ? along : -1.0 * along;
    l.length = e.sweep * e.r;
  } else {
    const P d = P{e.x2, e.y2} - P{e.x1, e.y1};
    const double n = norm(d);
    l.out = n > 0 ? (1 / n) * (second ? d : -1.0 * d) : P{};
    l.length = n;
  }
  return l;
}
Loose looseEnd(const std::vector<Element>& pieces, int32_t end, const std::vector<Element>& runOn = {}) {
  const Element& piece = pieces[end / 2];
  return looseOf(piece, runOn.empty() ? piece : runOn[end], end % 2 == 1);
}

// How far the piece runs on out of its loose end to reach x, a point of its
// own line or circle: below 0 where x lies back along the piece.
double runOnTo(const Loose& l, P x) {
  if (!l.e->arc) return dot(x - l.at, l.out);
  const P c{l.e->cx, l.e->cy}, u0 = l.at - c, u1 = x - c;
  const double way = cross(u0, l.out) >= 0 ? 1.0 : -1.0;
  return way * std::remainder(std::atan2(u1.y, u1.x) - std::atan2(u0.y, u0.x), 2 * M_PI) * l.e->r;
}

// Whether a piece that runs on by `s` to the meeting point reaches it: run
// on by no more than `runon`, or cut back by no more than the gap and
// short of its other end, as a line drawn past its corner is.
bool reaches(const Loose& l, double s, double gap, double runon) {
  if (s >= 0) return s <= runon;
  return -s <= gap && -s < l.length - offsetting::JOINTGAP;
}

// The points where the lines or circles of two pieces cross, or touch
// within the drawing tolerance. Pieces that touch meet at the point of
// touching, whether they miss each other there or cut a little into each
// other: a line drawn tangent to an arc, its ends rounded to whole units,
// may cut its circle a unit deep, and then crosses it a half chord either
// side of the tangent point, a sixth of a millimetre on an 8 mm radius, far
// beyond the ends that meet there.
std::vector<P> crossings(const Loose& a, const Loose& b) {
  const double tol = offsetting::JOINTGAP;
  std::vector<P> out;
  if (!a.e->arc && !b.e->arc) {
    const double c = cross(a.out, b.out);
    if (std::fabs(c) > 1e-9) out.push_back(a.at + (cross(b.at - a.at, b.out) / c) * a.out);
    return out;
  }
  if (a.e->arc != b.e->arc) {
    const Loose& l = a.e->arc ? b : a;
    const Element& k = a.e->arc ? *a.e : *b.e;
    const P c{k.cx, k.cy}, q = l.at - c;
    const double h = dot(q, l.out), disc = h * h - (dot(q, q) - k.r * k.r);
    if (std::fabs(norm(q - h * l.out) - k.r) <= tol) out.push_back(l.at + (-h) * l.out);
    if (disc >= 0) {
      const double root = std::sqrt(disc);
      out.push_back(l.at + (-h - root) * l.out), out.push_back(l.at + (-h + root) * l.out);
    }
    return out;
  }
  const P c1{a.e->cx, a.e->cy}, c2{b.e->cx, b.e->cy};
  const double r1 = a.e->r, r2 = b.e->r, d = norm(c2 - c1);
  if (d <= tol && std::fabs(r1 - r2) <= tol) {
    // One circle: each end reaches the other along it.
    out.push_back(b.at), out.push_back(a.at);
    return out;
  }
  if (!(d > 0)) return out;
  const P u = (1 / d) * (c2 - c1), v{-u.y, u.x};
  const double m = (r1 * r1 - r2 * r2 + d * d) / (2 * d), hh = r1 * r1 - m * m;
  if (std::fabs(d - (r1 + r2)) <= tol || std::fabs(d - std::fabs(r1 - r2)) <= tol)
    out.push_back(c1 + (m >= 0 ? r1 : -r1) * u);
  if (hh >= 0) {
    const double h = std::sqrt(hh);
    out.push_back(c1 + m * u + h * v), out.push_back(c1 + m * u + (-h) * v);
  }
  return out;
}

// Whether the lines of loose ends `a` and `b` cross where each is cut back
// from that end by more than the drawing tolerance and keeps more than it
// of itself: lines that run past each other, however far.
bool crossBehind(const Loose& a, const Loose& b) {
  if (a.e->arc || b.e->arc) return false;
  const double c = cross(a.out, b.out);
  if (!(std::fabs(c) > 1e-9)) return false;
  const double sa = -cross(b.at - a.at, b.out) / c, sb = -cross(b.at - a.at, a.out) / c;
  const double tol = offsetting::JOINTGAP;
  return sa > tol && sa < a.length - tol && sb > tol && sb < b.length - tol;
}

// Two loose ends taken as a gap, `d` apart; `asDrawn` as in Gap.
struct Pair {
  double d;
  int32_t e, f;
  bool asDrawn;
  bool operator<(const Pair& o) const { return d != o.d ? d < o.d : e != o.e ? e < o.e : f < o.f; }
};

// The loose ends not yet paired of one chain (its pieces joined through
// their ends, `chains`) whose lines run past each other: they cross, and
// the chain is closed there however far apart the ends lie. Lines of
// different chains that cross, as hatching across hatching does, are left
// as they are.
std::vector<Pair> crossingsOfOneChain(const std::vector<Element>& pieces, const std::vector<End>& ends,
                                      const std::vector<int32_t>& loose, const std::vector<uint8_t>& paired,
                                      Groups& chains) {
  std::unordered_map<int32_t, std::vector<int32_t>> byChain;
  for (const int32_t e : loose)
    if (!paired[e] && !pieces[e / 2].arc) byChain[chains.root(e)].push_back(e);
  std::vector<Pair> out;
  for (const auto& [chain, at] : byChain)
    for (size_t i = 0; i < at.size(); ++i)
      for (size_t j = i + 1; j < at.size(); ++j) {
        const int32_t e = std::min(at[i], at[j]), f = std::max(at[i], at[j]);
        if (e / 2 != f / 2 && crossBehind(looseEnd(pieces, e), looseEnd(pieces, f)))
          out.push_back({distance(ends[e], ends[f]), e, f, false});
      }
  return out;
}

// Whether two loose ends run on toward each other nearly in line, each the
// way the other comes from: a side broken, perhaps with a step, or a curve
// whose pieces go on one out of the other, lines or arcs alike. Where they
// do, `meets` says whether they meet across the gap: it runs along them
// rather than across, and they reach it running on by no more than
// `runon`, or, run past each other, cut back by less than each is long.
// Nearly tangent circles need not cross near such a joint, nor anywhere,
// so for arcs this is the only way to tell.
bool runOnInLine(const Loose& la, const Loose& lb, double runon, bool& meets) {
  if (!(dot(la.out, lb.out) < -std::cos(M_PI / 6))) return false;
  const P g = lb.at - la.at;
  const double along = dot(g, la.out), across = std::fabs(cross(g, la.out));
  // Abreast, within the tolerance along, the ends make a step sideways:
  // their pieces lie on either side of it, one going on where the other
  // left off (pieces side by side, as hatching, leave theirs the same way).
  if (std::fabs(along) <= offsetting::JOINTGAP) meets = across <= runon;
  else if (along >= 0) meets = along <= runon && across <= runon;
  else if (-along < across) meets = false;
  else meets = -along < la.length - offsetting::JOINTGAP && -along < lb.length - offsetting::JOINTGAP;
  return true;
}

// A line closing a gap that crosses a piece of another outline (pieces
// joined neither through their ends nor through the gaps closed) would cut
// into what that outline bounds: the outline is left open there, and the
// gap named, rather than closed across. The outline's own pieces may fold
// back across it, as a chord does whose end was moved back along its
// outline: closed across, it is the outline as drawn.
void leaveOpenAcrossOthers(const std::vector<Element>& pieces, const std::vector<End>& ends, Groups parts,
                           double wide, std::span<Gap> closing) {
  for (const Gap& g : closing) parts.join(g.a, g.b);
  std::optional<PiecesByCell> filed;
  for (Gap& g : closing) {
    if (g.open || g.asDrawn) continue;
    if (!filed) filed.emplace(pieces, wide);
    const int32_t own = parts.root(g.a);
    g.open = filed->crossedBy(ends[g.a], ends[g.b], [&](int32_t k) { return parts.root(2 * k) == own; });
  }
}

}  // namespace

namespace {

// `cutback`: how far back along itself either may be cut to the meeting
// point; below 0, no further than the gap is wide.
bool meetAcross(const Loose& la, const Loose& lb, double runon, double cutback = -1) {
  const double gap = cutback >= 0 ? cutback : norm(lb.at - la.at);
  bool inLine = false;
  if (runOnInLine(la, lb, runon, inLine) && (inLine || (!la.e->arc && !lb.e->arc))) return inLine;
  for (const P x : crossings(la, lb)) {
    const double sa = runOnTo(la, x), sb = runOnTo(lb, x);
    if (reaches(la, sa, gap, runon) && reaches(lb, sb, gap, runon)) return true;
    // Lines that run past each other cross: at a sharp point their ends
    // lie nearer each other than the crossing, each cut back further than
    // the gap is wide.
    if (!la.e->arc && !lb.e->arc && sa < 0 && sb < 0 && reaches(la, sa, runon, runon) && reaches(lb, sb, runon, runon))
      return true;
  }
  return false;
}

// A piece shorter than a few times the gap at its loose end may have been
// turned well off its way by the end's move: its way says little. Its
// heading is taken as many gap widths back along its chain instead (see
// chainHeading).
constexpr double SHORT_BESIDE_GAP = 4.0;
constexpr double HEADING_BASE = SHORT_BESIDE_GAP;

// A loose end whose piece is short beside the gap (a chord of a curve drawn
// in fine chords, its end moved off the joint) runs any way the move turned
// it: its own piece says nothing of the way the outline goes on there. The
// chain it ends says it: the line from the point `base` back along the
// chain (through joints of two ends within the tolerance) to the end, or as
// far back as the chain goes short of the piece of the end across the gap,
// `across`. Empty where the chain is no longer than the piece itself, or
// the end's piece is long enough to tell.
template <class Near>
std::optional<Element> chainHeading(const std::vector<Element>& pieces, const std::vector<End>& ends, const Near& near,
                                    const Loose& l, int32_t end, int32_t across, double base) {
  if (!(l.length < base)) return std::nullopt;
  int32_t at = end;
  double run = 0;
  bool further = false;
  for (size_t steps = 0; steps < pieces.size(); ++steps) {
    run += lengthOf(pieces[at / 2]);
    const int32_t other = at ^ 1;
    if (run >= base) break;
    int32_t next = -1, count = 0;
    near.around(ends[other], [&](int32_t f) {
      if (f != other && offsetting::withinJointGap(ends[f].x - ends[other].x, ends[f].y - ends[other].y)) next = f, ++count;
    });
    if (count != 1 || next / 2 == end / 2 || next / 2 == across / 2) break;
    at = next, further = true;
  }
  if (!further) return std::nullopt;
  const End& from = ends[at ^ 1];
  Element e;
  const bool second = end % 2 == 1;
  const End& to = ends[end];
  e.x1 = second ? from.x : to.x, e.y1 = second ? from.y : to.y;
  e.x2 = second ? to.x : from.x, e.y2 = second ? to.y : from.y;
  if (!(std::hypot(e.x2 - e.x1, e.y2 - e.y1) > l.length)) return std::nullopt;
  return e;
}

// Whether loose ends `e` and `f` are the two ends of one chain (pieces
// joined end to end through joints of two ends within the tolerance) no
// longer than `most`.
template <class Near>
bool endsOfOneShortChain(const std::vector<Element>& pieces, const std::vector<End>& ends, const Near& near,
                         int32_t e, int32_t f, double most) {
  int32_t at = e;
  double run = 0;
  for (size_t steps = 0; steps < pieces.size(); ++steps) {
    run += lengthOf(pieces[at / 2]);
    if (run > most) return false;
    const int32_t other = at ^ 1;
    if (other == f) return true;
    int32_t next = -1, count = 0;
    near.around(ends[other], [&](int32_t g) {
      if (g != other && offsetting::withinJointGap(ends[g].x - ends[other].x, ends[g].y - ends[other].y))
        next = g, ++count;
    });
    if (count != 1 || next / 2 == e / 2) return false;
    at = next;
  }
  return false;
}

}  // namespace

namespace {

uint64_t cellKey(int64_t i, int64_t j) {
  return (static_cast<uint64_t>(i) << 32) ^ (static_cast<uint64_t>(j) & 0xffffffffu);
}

}  // namespace

namespace {

int64_t PiecesByCell::cellOf(double v) const { return static_cast<int64_t>(std::floor(v / cell_)); }

// Each piece is filed by points along it at most half a cell apart: a piece
// through a cell has one of them in that cell or the next.
PiecesByCell::PiecesByCell(const std::vector<Element>& pieces, double cell)
    : pieces_(pieces), cell_(std::max(cell, 1.0)) {
  for (size_t k = 0; k < pieces.size(); ++k) {
    const planecurves::Curve c = curveOf(pieces[k]);
    const int steps = 1 + static_cast<int>(std::ceil(lengthOf(pieces[k]) / (cell_ / 2)));
    uint64_t last = 0;
    for (int i = 0; i <= steps; ++i) {
      const planecurves::Pt p = planecurves::pointAt(c, static_cast<double>(i) / steps);
      const uint64_t key = cellKey(cellOf(p.x), cellOf(p.y));
      if (i > 0 && key == last) continue;
      auto& here = at_[key];
      if (here.empty() || here.back() != static_cast<int32_t>(k)) here.push_back(static_cast<int32_t>(k));
      last = key;
    }
  }
}

std::vector<int32_t> PiecesByCell::near(double x0, double y0, double x1, double y1) const {
  std::vector<int32_t> out;
  for (int64_t i = cellOf(std::min(x0, x1)) - 1; i <= cellOf(std::max(x0, x1)) + 1; ++i)
    for (int64_t j = cellOf(std::min(y0, y1)) - 1; j <= cellOf(std::max(y0, y1)) + 1; ++j)
      if (auto it = at_.find(cellKey(i, j)); it != at_.end()) out.insert(out.end(), it->second.begin(), it->second.end());
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

bool PiecesByCell::crossedBy(End a, End b, const std::function<bool(int32_t)>& skip) const {
  planecurves::Curve line;
  line.a = {a.x, a.y}, line.b = {b.x, b.y};
  std::vector<planecurves::Crossing> met;
  for (const int32_t k : near(a.x, a.y, b.x, b.y)) {
    if (skip(k)) continue;
    planecurves::crossings(line, curveOf(pieces_[k]), met, 0);
    for (const planecurves::Crossing& x : met)
      if (!offsetting::withinJointGap(x.p.x - a.x, x.p.y - a.y) && !offsetting::withinJointGap(x.p.x - b.x, x.p.y - b.y))
        return true;
  }
  return false;
}

bool PiecesByCell::runsThrough(End p, int32_t own) const {
  // A piece within the tolerance of p has a point filed within a quarter
  // cell more of it: in p's cell or the next.
  const double tol = offsetting::JOINTGAP;
  for (int64_t i = cellOf(p.x) - 1; i <= cellOf(p.x) + 1; ++i)
    for (int64_t j = cellOf(p.y) - 1; j <= cellOf(p.y) + 1; ++j) {
      const auto it = at_.find(cellKey(i, j));
      if (it == at_.end()) continue;
      for (const int32_t k : it->second) {
        const Element& q = pieces_[k];
        if (k != own && distance(p, {q.x1, q.y1}) > tol && distance(p, {q.x2, q.y2}) > tol &&
            pocketloop::distanceTo(q, p.x, p.y) <= tol)
          return true;
      }
    }
  return false;
}

std::vector<std::pair<double, int32_t>> PiecesByCell::crossingsAlong(int32_t k) const {
  const Element& e = pieces_[k];
  const planecurves::Curve own = curveOf(e);
  const double length = lengthOf(e);
  std::vector<std::pair<double, int32_t>> out;
  std::vector<planecurves::Crossing> met;
  for (const int32_t q : near(e.x1, e.y1, e.x2, e.y2)) {
    if (q == k) continue;
    planecurves::crossings(own, curveOf(pieces_[q]), met, 0);
    for (const planecurves::Crossing& x : met)
      if (x.ta * length > offsetting::JOINTGAP && (1 - x.ta) * length > offsetting::JOINTGAP)
        out.push_back({x.ta * length, q});
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Where each loose end not yet paired of a line is cut back to: the piece
// its line crosses where its side ends, or -1. A line's side is the
// longest stretch of it that nothing crosses, between its corners (the
// crossings either side of that stretch), or from an end that meets its
// chain or a gap to the first crossing; the run past a corner to a loose
// end is what is left beyond. A line run on past its corner farther than
// its side is long is a stroke across, not a side drawn long: its end has
// no corner. So has none a line crossed once with both ends loose (an X).
std::vector<int32_t> cornersOfLines(const std::vector<Element>& pieces, const std::vector<int32_t>& loose,
                                    const std::vector<uint8_t>& paired, double cell) {
  const int32_t m = static_cast<int32_t>(2 * pieces.size());
  std::vector<uint8_t> free(m, 0);
  for (const int32_t e : loose)
    if (!paired[e] && !pieces[e / 2].arc) free[e] = 1;
  std::vector<int32_t> cornerWith(m, -1);
  std::optional<PiecesByCell> filed;
  for (int32_t k = 0; 2 * k < m; ++k) {
    if (!free[2 * k] && !free[2 * k + 1]) continue;
    if (!filed) filed.emplace(pieces, cell);
    const std::vector<std::pair<double, int32_t>> at = filed->crossingsAlong(k);
    const double length = lengthOf(pieces[k]);
    // The side: from crossing `lo` (or the first end, -1) to crossing `hi`
    // (or the second end, at.size()).
    int32_t lo = -1, hi = static_cast<int32_t>(at.size());
    if (free[2 * k] && free[2 * k + 1]) {
      double longest = -1;
      for (size_t i = 0; i + 1 < at.size(); ++i)
        if (at[i + 1].first - at[i].first > longest)
          longest = at[i + 1].first - at[i].first, lo = static_cast<int32_t>(i), hi = lo + 1;
      if (longest < 0) continue;
    } else if (at.empty()) {
      continue;
    } else if (free[2 * k]) {
      lo = hi - 1;
    } else {
      hi = 0;
    }
    const double from = lo < 0 ? 0 : at[lo].first, to = hi < static_cast<int32_t>(at.size()) ? at[hi].first : length;
    if (free[2 * k] && from <= to - from) cornerWith[2 * k] = at[lo].second;
    if (free[2 * k + 1] && length - to <= to - from) cornerWith[2 * k + 1] = at[hi].second;
  }
  return cornerWith;
}

// The loose ends of lines of different chains that cross at the corner of
// each (cornersOfLines): an outline sketched with its lines run on past
// its corners, every line a chain of its own. Lines crossing elsewhere (an
// X, hatching across hatching, lines run on so far that they cross other
// run-on ends first) are no corner of an outline.
std::vector<Pair> crossingsAtCorners(const std::vector<End>& ends, const std::vector<int32_t>& cornerWith,
                                     Groups& chains) {
  std::vector<Pair> out;
  for (int32_t e = 0; e < static_cast<int32_t>(ends.size()); ++e) {
    const int32_t q = cornerWith[e];
    if (q < 0) continue;
    for (const int32_t f : {2 * q, 2 * q + 1})
      if (f > e && cornerWith[f] == e / 2 && chains.root(e) != chains.root(f))
        out.push_back({distance(ends[e], ends[f]), e, f, false});
  }
  return out;
}

}  // namespace

bool meetAcross(const std::vector<Element>& pieces, int32_t a, int32_t b, double runon,
                const std::vector<Element>& runOn) {
  return meetAcross(looseEnd(pieces, a, runOn), looseEnd(pieces, b, runOn), runon);
}

bool cornerOf(const std::vector<Element>& pieces, int32_t a, int32_t b, double runon, End& at) {
  const Loose la = looseEnd(pieces, a), lb = looseEnd(pieces, b);
  if (la.e->arc || lb.e->arc || dot(la.out, lb.out) < -std::cos(M_PI / 6)) return false;
  for (const P x : crossings(la, lb)) {
    const double sa = runOnTo(la, x), sb = runOnTo(lb, x);
    if (sa >= 0 && sb >= 0 && sa <= runon && sb <= runon) {
      at = {x.x, x.y};
      return true;
    }
  }
  return false;
}

namespace {

// The drawn ends near the gap between the ends `a` and `b` of the drawing
// made exact, each with the other end of its piece when that piece is
// shorter than the tolerance, and those the drawing as drawn joins to `a`
// (`from` 1) and, unless `fromAOnly`, to `b` (`from` 2): lying within the
// tolerance of it, or of an end joined to it, or at the other end of a
// short piece from one.
struct EndsAsDrawn {
  std::vector<End> at;
  std::vector<uint8_t> from;
};
EndsAsDrawn endsAsDrawn(const std::vector<Element>& drawn, End a, End b, bool fromAOnly) {
  const double tol = offsetting::JOINTGAP;
  const End mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
  const double near = distance(a, b) / 2 + 2 * tol;
  EndsAsDrawn out;
  std::vector<End>& at = out.at;
  std::vector<int32_t> across;
  for (const Element& p : drawn) {
    const End e[2] = {{p.x1, p.y1}, {p.x2, p.y2}};
    const bool small = !(p.arc ? p.sweep * p.r >= tol : distance(e[0], e[1]) >= tol);
    const bool in[2] = {distance(e[0], mid) <= near, distance(e[1], mid) <= near};
    if (!in[0] && !in[1]) continue;
    const int32_t first = static_cast<int32_t>(at.size());
    for (int k = 0; k < 2; ++k)
      if (in[k]) at.push_back(e[k]), across.push_back(-1);
    if (in[0] && in[1] && small) across[first] = first + 1, across[first + 1] = first;
  }
  const auto meets = [&](End p, End q) { return offsetting::withinJointGap(p.x - q.x, p.y - q.y); };
  out.from.assign(at.size(), 0);
  for (const uint8_t side : {uint8_t{1}, uint8_t{2}}) {
    if (side == 2 && fromAOnly) break;
    const End start = side == 1 ? a : b;
    std::vector<uint8_t> reached(at.size(), 0);
    std::vector<size_t> todo;
    for (size_t i = 0; i < at.size(); ++i)
      if (meets(at[i], start)) reached[i] = 1, todo.push_back(i);
    while (!todo.empty()) {
      const size_t i = todo.back();
      todo.pop_back();
      out.from[i] |= side;
      for (size_t j = 0; j < at.size(); ++j)
        if (!reached[j] && (meets(at[i], at[j]) || across[i] == static_cast<int32_t>(j)))
          reached[j] = 1, todo.push_back(j);
    }
  }
  return out;
}

}  // namespace

bool joinedAsDrawn(const std::vector<Element>& drawn, End a, End b) {
  // From the drawn ends at a, through joints and short pieces, to one at b.
  const EndsAsDrawn near = endsAsDrawn(drawn, a, b, true);
  for (size_t i = 0; i < near.at.size(); ++i)
    if ((near.from[i] & 1) && offsetting::withinJointGap(near.at[i].x - b.x, near.at[i].y - b.y)) return true;
  return false;
}

double widthAsDrawn(const std::vector<Element>& drawn, End a, End b) {
  const EndsAsDrawn near = endsAsDrawn(drawn, a, b, false);
  double width = -1;
  for (size_t i = 0; i < near.at.size(); ++i)
    for (size_t j = 0; j < near.at.size(); ++j)
      if (near.from[i] == 1 && near.from[j] == 2) {
        const double d = distance(near.at[i], near.at[j]);
        if (width < 0 || d < width) width = d;
      }
  return width < 0 ? distance(a, b) : width;
}

namespace {

// Whether a piece as drawn (`drawn`), other than those `own` stands for
// (lying within the tolerance of it end to end), has an end within the
// tolerance of p.
bool metAsDrawn(const std::vector<Element>& drawn, const Element& own, End p) {
  const double tol = offsetting::JOINTGAP;
  for (const Element& q : drawn) {
    if (!offsetting::withinJointGap(q.x1 - p.x, q.y1 - p.y) && !offsetting::withinJointGap(q.x2 - p.x, q.y2 - p.y))
      continue;
    if (!(pocketloop::distanceTo(own, q.x1, q.y1) <= tol && pocketloop::distanceTo(own, q.x2, q.y2) <= tol)) return true;
  }
  return false;
}

// Whether the piece of the end `e` hangs by its other end from a joint
// that two other pieces, each as long as the tolerance or longer, meet
// in: a branch of the drawing there. So does a spur of an outline that
// runs on through that joint (a chord shorter than the tolerance whose
// end was moved far off, its joint still met through its other end), and
// so may a piece of the outline beside such a spur.
bool hangsFromJoint(const std::vector<Element>& pieces, const std::vector<End>& ends, const Grid& near, int32_t e) {
  const int32_t base = e ^ 1, own = e / 2;
  int32_t first = -1;
  bool branch = false;
  near.around(ends[base], [&](int32_t f) {
    const int32_t piece = f / 2;
    if (branch || piece == own || piece == first ||
        !offsetting::withinJointGap(ends[f].x - ends[base].x, ends[f].y - ends[base].y) ||
        !(pocketloop::lengthOf(pieces[piece]) >= offsetting::JOINTGAP))
      return;
    if (first < 0) first = piece;
    else branch = true;
  });
  return branch;
}

}  // namespace

namespace {

// The ends of the pieces: 2k and 2k + 1 the first and second end of piece k.
std::vector<End> endsOf(const std::vector<Element>& pieces) {
  std::vector<End> ends;
  ends.reserve(2 * pieces.size());
  for (const Element& p : pieces) ends.push_back({p.x1, p.y1}), ends.push_back({p.x2, p.y2});
  return ends;
}

// The ends filed by cells of at least the tolerance.
Grid endsByCell(const std::vector<End>& ends) {
  const int32_t m = static_cast<int32_t>(ends.size());
  Grid near{2 * std::ceil(offsetting::JOINTGAP), {}};
  near.at.reserve(static_cast<size_t>(m));
  for (int32_t e = 0; e < m; ++e) near.add(ends[e], e);
  return near;
}

// The loose ends: those no other end lies within the tolerance of.
std::vector<int32_t> looseEnds(const std::vector<End>& ends, const Grid& near) {
  const int32_t m = static_cast<int32_t>(ends.size());
  // The ends that meet another, its own piece's other end included (a
  // whole circle, a piece shorter than the tolerance).
  std::vector<int32_t> loose;
  for (int32_t e = 0; e < m; ++e) {
    bool meets = false;
    near.around(ends[e], [&](int32_t f) {
      meets = meets || (f != e && offsetting::withinJointGap(ends[f].x - ends[e].x, ends[f].y - ends[e].y));
    });
    if (!meets) loose.push_back(e);
  }
  return loose;
}

// The pieces joined through their ends: each piece's two ends, and ends
// within the tolerance of each other.
Groups partsJoined(const std::vector<End>& ends, const Grid& near) {
  const int32_t m = static_cast<int32_t>(ends.size());
  Groups parts(static_cast<size_t>(m));
  for (int32_t e = 0; e < m; e += 2) parts.join(e, e + 1);
  for (int32_t e = 0; e < m; ++e)
    near.around(ends[e], [&](int32_t f) {
      if (f > e && offsetting::withinJointGap(ends[f].x - ends[e].x, ends[f].y - ends[e].y)) parts.join(e, f);
    });
  return parts;
}

// The gaps that close a loop. A gap closes a loop unless it is the only
// link between what it joins: a bridge of the graph whose nodes are the
// joined pieces and whose edges are the gaps (found by the earliest node
// each branch of a depth-first walk reaches back to). A gap between two
// ends of one part closes a loop through it.
std::vector<Gap> closingLoops(const std::vector<Gap>& gaps, Groups& parts) {
  const int32_t g = static_cast<int32_t>(gaps.size());
  std::unordered_map<int32_t, int32_t> nodeOf;
  std::vector<std::vector<std::pair<int32_t, int32_t>>> links;  // by node: (node, gap)
  const auto node = [&](int32_t e) {
    const auto [it, made] = nodeOf.try_emplace(parts.root(e), static_cast<int32_t>(links.size()));
    if (made) links.push_back({});
    return it->second;
  };
  for (int32_t k = 0; k < g; ++k) {
    const int32_t u = node(gaps[k].a), v = node(gaps[k].b);
    links[u].push_back({v, k});
    if (u != v) links[v].push_back({u, k});
  }
  const std::vector<uint8_t> bridge = graph::bridges(
      static_cast<int32_t>(links.size()), g, [&](int32_t v) { return links[v].size(); },
      [&](int32_t v, size_t i) { return links[v][i]; });
  std::vector<Gap> out;
  for (int32_t k = 0; k < g; ++k)
    if (!bridge[k]) out.push_back(gaps[k]);
  return out;
}

// The rules that pair the loose ends of a drawing made exact across its
// gaps, with what they share: the ends filed by cells of the tolerance
// (`near_`) and, the loose ones, of the widest gap (`far_`), what is found
// once of each end, and the ends paired so far with their gaps.
class GapRules {
 public:
  GapRules(const std::vector<Element>& pieces, double reach, double wide, const std::vector<Element>& drawn,
           const std::vector<Element>& runOn, std::vector<End> ends, Grid near, std::vector<int32_t> loose);
  // The gaps kept, as closingGaps gives them.
  std::vector<Gap> gaps(std::vector<int32_t>* unresolved);

 private:
  bool sideBySide(int32_t e, int32_t f, double d) const;
  bool blind(int32_t e, int32_t f, double d) const;
  void unsettled(const std::vector<Gap>& kept, std::vector<int32_t>* unresolved) const;
  bool chordsOnThemselves(int32_t e, int32_t f) const;
  bool cutOffLoop(int32_t e, int32_t f) const;
  bool spurTips(int32_t e, int32_t f) const;
  bool joinedWithin(int32_t e);
  bool spurLoop(int32_t e, int32_t f);
  bool meetAlongChains(int32_t e, int32_t f, double d) const;
  bool cornerElsewhere(int32_t e, int32_t f) const;
  std::vector<Pair> pairsAcross();
  void pairCrossings(Groups& parts);
  std::vector<Pair> loneEnds(const std::vector<uint8_t>& taken);
  void pairUp(std::vector<Pair>& among);

  const std::vector<Element>& pieces_;
  const double reach_, wide_;
  const std::vector<Element>& drawn_;
  const std::vector<Element>& runOn_;
  const std::vector<End> ends_;
  const int32_t m_;
  const Grid near_;
  const std::vector<int32_t> loose_;
  Grid far_;
  std::vector<uint8_t> isloose_, hangs_;
  std::optional<PiecesByCell> filed_;
  std::vector<int8_t> within_;
  std::vector<int32_t> cornerAt_;
  std::vector<uint8_t> paired_;
  std::vector<Gap> gaps_;
};

GapRules::GapRules(const std::vector<Element>& pieces, double reach, double wide, const std::vector<Element>& drawn,
                   const std::vector<Element>& runOn, std::vector<End> ends, Grid near, std::vector<int32_t> loose)
    : pieces_(pieces),
      reach_(reach),
      wide_(wide),
      drawn_(drawn),
      runOn_(runOn),
      ends_(std::move(ends)),
      m_(static_cast<int32_t>(ends_.size())),
      near_(std::move(near)),
      loose_(std::move(loose)),
      far_{std::ceil(wide), {}},
      isloose_(m_, 0),
      hangs_(m_, 0),
      within_(m_, -1),
      paired_(m_, 0) {
  for (const int32_t e : loose_) far_.add(ends_[e], e);
  for (const int32_t e : loose_) isloose_[e] = 1, hangs_[e] = hangsFromJoint(pieces_, ends_, near_, e);
  cornerAt_ = cornersOfLines(pieces_, loose_, std::vector<uint8_t>(m_, 0), wide_);
}

// Whether loose ends `e` and `f`, `d` apart, leave their pieces the same
// way, side by side, as hatching and a zigzag's legs do, or spread from
// where their lines cross behind both, at least as far back as each is
// long, as the legs of a V do from its point; an end whose piece is short
// beside the gap by the way its chain goes.
bool GapRules::sideBySide(int32_t e, int32_t f, double d) const {
  Loose le = looseEnd(pieces_, e, runOn_), lf = looseEnd(pieces_, f, runOn_);
  const double base = HEADING_BASE * d;
  const std::optional<Element> he = chainHeading(pieces_, ends_, near_, le, e, f, base);
  const std::optional<Element> hf = chainHeading(pieces_, ends_, near_, lf, f, e, base);
  if (he) le = looseOf(*he, *he, e % 2 == 1);
  if (hf) lf = looseOf(*hf, *hf, f % 2 == 1);
  if (dot(le.out, lf.out) > std::cos(M_PI / 6)) return true;
  if (le.e->arc || lf.e->arc) return false;
  for (const P x : crossings(le, lf))
    if (runOnTo(le, x) <= offsetting::JOINTGAP - le.length && runOnTo(lf, x) <= offsetting::JOINTGAP - lf.length)
      return true;
  return false;
}

// Whether the piece of either end, `d` apart, is too short to show its
// way there.
bool GapRules::blind(int32_t e, int32_t f, double d) const {
  const double shortOf = SHORT_BESIDE_GAP * d;
  return looseEnd(pieces_, e, runOn_).length < shortOf || looseEnd(pieces_, f, runOn_).length < shortOf;
}

// The loose ends no gap kept closes that lie less than the reach from
// another loose end, the piece of either too short to show its way and
// the two not side by side: the outline is open there by less than the
// tool's radius, and no rule above tells how it closes.
void GapRules::unsettled(const std::vector<Gap>& kept, std::vector<int32_t>* unresolved) const {
  if (!unresolved) return;
  std::vector<uint8_t> closed(m_, 0);
  for (const Gap& g : kept) closed[g.a] = closed[g.b] = 1;
  for (const int32_t e : loose_) {
    if (closed[e]) continue;
    bool open = false;
    far_.around(ends_[e], [&](int32_t f) {
      if (open || f == e || (f / 2 == e / 2 && !pieces_[e / 2].arc)) return;
      const double d = distance(ends_[e], ends_[f]);
      open = d < reach_ && blind(e, f, d) && !sideBySide(e, f, d);
    });
    if (open) unresolved->push_back(e);
  }
}

// Ends paired only by nearness, their pieces too short to show their
// way, that are the two ends of one chain shorter than the reach: closed
// on itself, the chain would be a loop the tool cannot go round, made by
// a guess. Such a chain is a chord or two whose ends were all moved off
// their joints, and the outline it was drawn in is closed past it; the
// nearest pair first would close it on itself and close that outline
// across the wrong ends. Left open, it stands beside the outline's gap.
bool GapRules::chordsOnThemselves(int32_t e, int32_t f) const {
  return endsOfOneShortChain(pieces_, ends_, near_, e, f, reach_);
}

// Two ends of one short chain closed on each other where another loose
// end lies within the reach of either: the chain is a stretch of an
// outline between two of its gaps (a chord moved back beside the pieces
// before it), and that outline closes through the ends round about.
// Closed on itself it would be a loop of its own, as thin as the move,
// ringed clear of itself and into what the outline bounds; and the
// outline it was part of would be closed across the wrong ends. However
// their pieces meet: beside a gap they run any way the move turned them.
bool GapRules::cutOffLoop(int32_t e, int32_t f) const {
  if (!chordsOnThemselves(e, f)) return false;
  bool other = false;
  for (const int32_t at : {e, f})
    far_.around(ends_[at], [&](int32_t g) {
      other = other || (g != e && g != f && distance(ends_[at], ends_[g]) < reach_);
    });
  return other;
}

// Two loose ends whose pieces both hang from branches (hangsFromJoint):
// the tips of two spurs, each standing out of an outline closed through
// its joint. Of the pieces that meet at a branch, one at most leads on
// to a gap of its outline; closed across to each other, the two spurs
// would make a loop of their own through the joints, as thin as the
// moves, with the stretch of the outline between them, or lead the
// outline out along one spur and back along the other. Left loose, each
// spur stands with the outline it hangs from, which is ringed clear of it.
bool GapRules::spurTips(int32_t e, int32_t f) const { return hangs_[e] && hangs_[f]; }

// A loose end of a piece whose other end is loose too, lying on a piece
// that runs on through it, where the end of another piece met it as
// drawn: a joint of fine chords fitted into one piece, from which the
// piece hangs (a chord whose other end was moved off the chord after
// it). It is loose only as the rules took the outline, which runs on
// through the joint. Asked only of ends paired otherwise.
bool GapRules::joinedWithin(int32_t e) {
  if (!isloose_[e] || !isloose_[e ^ 1]) return false;
  if (within_[e] < 0) {
    if (!filed_) filed_.emplace(pieces_, std::max(wide_, 2 * offsetting::JOINTGAP));
    within_[e] = filed_->runsThrough(ends_[e], e / 2) && metAsDrawn(drawn_, pieces_[e / 2], ends_[e]);
  }
  return within_[e] == 1;
}

// Two such hanging pieces whose ends pair up across, these two and the
// other two both less than the reach apart: closed onto each other they
// make a loop of their own through the joints, as thin as the moves,
// ringed as an outline of its own, and the outline they hang from is
// ringed as though they were not drawn, nearer them than the tool
// allows. Left loose, each is a spur of that outline, which is ringed
// clear of it.
bool GapRules::spurLoop(int32_t e, int32_t f) {
  return e / 2 != f / 2 && distance(ends_[e ^ 1], ends_[f ^ 1]) < reach_ && (joinedWithin(e) || joinedWithin(e ^ 1)) &&
         (joinedWithin(f) || joinedWithin(f ^ 1));
}

bool GapRules::meetAlongChains(int32_t e, int32_t f, double d) const {
  if (!(d < reach_)) return false;
  Loose le = looseEnd(pieces_, e, runOn_), lf = looseEnd(pieces_, f, runOn_);
  // One end moved off its corner sideways moves the crossing along the
  // other piece, and may leave its own piece past the corner by more
  // than the gap: cut back by up to the reach, they still meet there.
  if (meetAcross(le, lf, wide_, reach_)) return true;
  return blind(e, f, d) && !sideBySide(e, f, d) && !chordsOnThemselves(e, f);
}

// Two loose ends either of whose lines runs on past its corner with
// another line (cornersOfLines): a line's end beyond its corner is a
// stroke standing out of the outline, however near another such end it
// lies, and the outline closes at the corner.
bool GapRules::cornerElsewhere(int32_t e, int32_t f) const {
  return (cornerAt_[e] >= 0 && cornerAt_[e] != f / 2) || (cornerAt_[f] >= 0 && cornerAt_[f] != e / 2);
}

// Loose ends less than `wide` apart whose pieces meet across the gap,
// nearest first, or that met as drawn.
std::vector<Pair> GapRules::pairsAcross() {
  // Ends the drawing made exact parted by leaving out a piece between them
  // lie no more apart than two joints and that piece.
  const double madeGap = 3 * offsetting::JOINTGAP;
  std::vector<Pair> pairs;
  for (const int32_t e : loose_)
    far_.around(ends_[e], [&](int32_t f) {
      if (f <= e || (f / 2 == e / 2 && !pieces_[e / 2].arc)) return;
      const double d = distance(ends_[e], ends_[f]);
      if (!(d < wide_)) return;
      const bool asDrawn = d <= madeGap && d < reach_ && joinedAsDrawn(drawn_, ends_[e], ends_[f]);
      if (asDrawn ||
          ((narrowgaps::meetAcross(pieces_, e, f, wide_, runOn_) || meetAlongChains(e, f, d)) && !cutOffLoop(e, f) &&
           !spurTips(e, f) && !spurLoop(e, f) && !cornerElsewhere(e, f)))
        pairs.push_back({d, e, f, asDrawn});
    });
  return pairs;
}

// The loose ends still unpaired whose lines run past each other in one
// chain, then those of lines of different chains crossing at their
// corners.
void GapRules::pairCrossings(Groups& parts) {
  std::vector<Pair> crossing = crossingsOfOneChain(pieces_, ends_, loose_, paired_, parts);
  std::erase_if(crossing,
                [&](const Pair& p) { return spurTips(p.e, p.f) || spurLoop(p.e, p.f) || cornerElsewhere(p.e, p.f); });
  pairUp(crossing);
  std::vector<Pair> corners = crossingsAtCorners(ends_, cornersOfLines(pieces_, loose_, paired_, wide_), parts);
  std::erase_if(corners, [&](const Pair& p) { return spurTips(p.e, p.f) || spurLoop(p.e, p.f); });
  pairUp(corners);
}

// Two loose ends still unpaired, less than the reach apart, each the
// only one such of the other, not side by side: the outline is open
// there by less than the tool's radius, and nothing else could close it.
// Their pieces may say they do not meet (a chord's end moved back along
// the one it met and off to the side of it, the two running past each
// other by less than the step between them), but no other reading of
// the drawing is left; left open, the outline would be cut as a chain
// whose ends lie side by side, its offset running from one end into the
// part at the other. Kept only where it closes a loop, as every gap is,
// and never the two ends of one short chain (chordsOnThemselves).
std::vector<Pair> GapRules::loneEnds(const std::vector<uint8_t>& taken) {
  std::vector<int32_t> only(m_, -1), count(m_, 0);
  for (const int32_t e : loose_)
    if (!taken[e])
      far_.around(ends_[e], [&](int32_t f) {
        if (f == e || taken[f] || (f / 2 == e / 2 && !pieces_[e / 2].arc) || !(distance(ends_[e], ends_[f]) < reach_))
          return;
        only[e] = f, ++count[e];
      });
  std::vector<Pair> out;
  for (const int32_t e : loose_) {
    const int32_t f = only[e];
    if (f <= e || count[e] != 1 || count[f] != 1 || only[f] != e) continue;
    const double d = distance(ends_[e], ends_[f]);
    if (!sideBySide(e, f, d) && !chordsOnThemselves(e, f) && !spurTips(e, f) && !spurLoop(e, f) &&
        !cornerElsewhere(e, f))
      out.push_back({d, e, f, false});
  }
  return out;
}

// Each end paired once, nearest pairs first.
void GapRules::pairUp(std::vector<Pair>& among) {
  std::sort(among.begin(), among.end());
  for (const Pair& p : among)
    if (!paired_[p.e] && !paired_[p.f])
      paired_[p.e] = paired_[p.f] = 1, gaps_.push_back({p.e, p.f, p.d, !(p.d < reach_), p.asDrawn});
}

std::vector<Gap> GapRules::gaps(std::vector<int32_t>* unresolved) {
  std::vector<Pair> pairs = pairsAcross();
  pairUp(pairs);
  const size_t across = gaps_.size();  // the gaps closed by a line across them
  Groups parts = partsJoined(ends_, near_);
  pairCrossings(parts);
  const size_t crossed = gaps_.size();
  std::vector<Pair> lone = loneEnds(paired_);
  pairUp(lone);
  if (gaps_.empty()) {
    unsettled(gaps_, unresolved);
    return {};
  }
  // The lone ends' gaps are closed straight across, as the first ones are:
  // they are held apart from other outlines in the same way.
  std::rotate(gaps_.begin() + static_cast<std::ptrdiff_t>(across), gaps_.begin() + static_cast<std::ptrdiff_t>(crossed),
              gaps_.end());
  leaveOpenAcrossOthers(pieces_, ends_, parts, wide_, std::span(gaps_).first(across + gaps_.size() - crossed));
  std::vector<Gap> out = closingLoops(gaps_, parts);
  // Each gap as wide as the drawing is open there, whatever the exact
  // drawing moved or left out beside it.
  for (Gap& gap : out)
    if (!gap.asDrawn && !drawn_.empty()) gap.width = widthAsDrawn(drawn_, ends_[gap.a], ends_[gap.b]);
  unsettled(out, unresolved);
  return out;
}

}  // namespace

std::vector<Gap> closingGaps(const std::vector<Element>& pieces, double reach, double wide,
                             const std::vector<Element>& drawn, const std::vector<Element>& runOn,
                             std::vector<int32_t>* unresolved) {
  std::vector<End> ends = endsOf(pieces);
  const int32_t m = static_cast<int32_t>(ends.size());
  wide = std::max(wide, reach);
  if (m < 2 || !(wide > offsetting::JOINTGAP)) return {};
  Grid near = endsByCell(ends);
  std::vector<int32_t> loose = looseEnds(ends, near);
  if (loose.size() < 2) return {};
  GapRules rules(pieces, reach, wide, drawn, runOn, std::move(ends), std::move(near), std::move(loose));
  return rules.gaps(unresolved);
}

}  // namespace narrowgaps
