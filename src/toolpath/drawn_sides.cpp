// The side of the outlines as drawn, by rays counted across the pieces.
#include "toolpath/drawn_sides.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "toolpath/as_drawn_check.h"
#include "toolpath/graph.h"

namespace asdrawn {

namespace {

using planecurves::Pt;
using pocketloop::Element;

// How far an arc's chords may lie off it, as a share of the reach: a point
// the check asks about lies about the tool's radius off the drawing, and
// one nearer than that is refused by the nearness test whatever its side,
// so chords a sixteenth of the radius off their arcs tell every side that
// matters, with far fewer segments to cross than chords of a few units.
constexpr double SAGSHARE = 1.0 / 16;
constexpr double LEASTSAG = 2.0;
// Pieces drawn over one another lie within this sine of each other's line.
constexpr double INLINE = 0.17;
// So many trusted rays, at least, tell a side.
constexpr int TRUSTED = 3;

// A piece by where it lies, whichever way it is travelled: a piece drawn
// twice is one outline, not two.
using Place = std::tuple<bool, double, double, double, double, double, double, double>;
Place placeOf(const Element& e) {
  const bool forward = std::make_pair(e.x1, e.y1) <= std::make_pair(e.x2, e.y2);
  const double ax = forward ? e.x1 : e.x2, ay = forward ? e.y1 : e.y2, bx = forward ? e.x2 : e.x1,
               by = forward ? e.y2 : e.y1;
  return e.arc ? Place{true, ax, ay, bx, by, e.cx, e.cy, e.r} : Place{false, ax, ay, bx, by, 0, 0, 0};
}

}  // namespace

Sides::Sides(const std::vector<int32_t>& pieces, double joint, double reach) : joint_(joint), reach_(reach) {
  std::vector<std::pair<Place, int32_t>> seen;
  for (const int32_t i : pieces) seen.push_back({placeOf(pieceOf(i)), i});
  std::sort(seen.begin(), seen.end());
  std::vector<int32_t> kept;
  for (size_t k = 0; k < seen.size(); ++k)
    if (k == 0 || seen[k].first != seen[k - 1].first) kept.push_back(seen[k].second);
  // The ends, those within the tolerance of each other taken as one point.
  const size_t n = kept.size();
  std::vector<Pt> ends(2 * n);
  for (size_t k = 0; k < n; ++k) {
    const Element e = pieceOf(kept[k]);
    ends[2 * k] = {e.x1, e.y1}, ends[2 * k + 1] = {e.x2, e.y2};
  }
  std::vector<uint32_t> byx(2 * n);
  for (size_t e = 0; e < 2 * n; ++e) byx[e] = static_cast<uint32_t>(e);
  std::sort(byx.begin(), byx.end(), [&](uint32_t a, uint32_t b) { return ends[a].x < ends[b].x; });
  graph::Groups joints(2 * n);
  for (size_t k = 0; k < byx.size(); ++k)
    for (size_t j = k + 1; j < byx.size() && ends[byx[j]].x - ends[byx[k]].x <= joint; ++j) {
      const Pt v = ends[byx[j]] - ends[byx[k]];
      if (planecurves::dot(v, v) <= joint * joint) joints.join(static_cast<int32_t>(byx[j]), static_cast<int32_t>(byx[k]));
    }
  std::vector<int32_t> degree(2 * n, 0);
  for (size_t e = 0; e < 2 * n; ++e) ++degree[joints.root(static_cast<int32_t>(e))];
  for (size_t e = 0; e < 2 * n; ++e)
    if (joints.root(static_cast<int32_t>(e)) == static_cast<int32_t>(e) && degree[e] % 2 == 1) odd_.push_back(ends[e]);
  for (size_t k = 0; k < n; ++k)
    addPiece(kept[k], ends[joints.root(static_cast<int32_t>(2 * k))], ends[joints.root(static_cast<int32_t>(2 * k + 1))]);
  const double h = std::sqrt(0.5);
  const Pt dirs[4] = {{1, 0}, {0, 1}, {h, h}, {h, -h}};
  for (size_t k = 0; k < bands_.size(); ++k) {
    bands_[k].along = dirs[k], bands_[k].across = {-dirs[k].y, dirs[k].x};
    makeBands(bands_[k]);
  }
}

// The piece as segments from `start` to `end`, its ends as taken: an arc
// by chords through its circle.
void Sides::addPiece(int32_t i, Pt start, Pt end) {
  const Element e = pocketloop::elementOf(i, true);
  const double sag = std::max(LEASTSAG, reach_ * SAGSHARE);
  if (!e.arc || !(e.r > sag)) {
    segments_.push_back({start, end});
    return;
  }
  const double step = 2 * std::acos(1 - sag / e.r);
  const int count = std::clamp(static_cast<int>(std::ceil(e.sweep / std::max(step, 1e-3))), 1, 4096);
  const double a0 = std::atan2(e.y1 - e.cy, e.x1 - e.cx);
  Pt from = start;
  for (int k = 1; k < count; ++k) {
    const double a = a0 + e.turn * e.sweep * k / count;
    const Pt to{e.cx + e.r * std::cos(a), e.cy + e.r * std::sin(a)};
    segments_.push_back({from, to});
    from = to;
  }
  segments_.push_back({from, end});
}

void Sides::makeBands(Bands& b) const {
  const auto at = [&](Pt p) { return planecurves::dot(p, b.across); };
  for (const Pt& q : odd_) b.odd.push_back({at(q), q});
  std::sort(b.odd.begin(), b.odd.end(), [](const auto& u, const auto& v) { return u.first < v.first; });
  if (segments_.empty()) return;
  double lo = at(segments_[0].a), hi = lo;
  for (const Segment& s : segments_) lo = std::min({lo, at(s.a), at(s.b)}), hi = std::max({hi, at(s.a), at(s.b)});
  const size_t count = std::max<size_t>(1, segments_.size() / 8);
  b.lo = lo, b.height = std::max((hi - lo) / static_cast<double>(count), 1.0);
  const auto bandOf = [&](double v) { return std::min(count - 1, static_cast<size_t>(std::max(0.0, (v - b.lo) / b.height))); };
  b.first.assign(count + 1, 0);
  const auto each = [&](auto&& visit) {
    for (size_t k = 0; k < segments_.size(); ++k) {
      const double va = at(segments_[k].a), vb = at(segments_[k].b);
      for (size_t band = bandOf(std::min(va, vb)); band <= bandOf(std::max(va, vb)); ++band) visit(band, static_cast<uint32_t>(k));
    }
  };
  each([&](size_t band, uint32_t) { ++b.first[band + 1]; });
  for (size_t band = 0; band < count; ++band) b.first[band + 1] += b.first[band];
  b.items.resize(b.first[count]);
  std::vector<uint32_t> next(b.first.begin(), b.first.end() - 1);
  each([&](size_t band, uint32_t k) { b.items[next[band]++] = k; });
}

std::array<int, 2> Sides::crossings(const Bands& b, Pt p) const {
  std::array<int, 2> count{0, 0};
  // A ray passing an odd joint within the reach is not trusted.
  const double v0 = planecurves::dot(p, b.across);
  const auto from = std::lower_bound(b.odd.begin(), b.odd.end(), v0 - reach_,
                                     [](const std::pair<double, Pt>& a, double v) { return a.first < v; });
  for (auto it = from; it != b.odd.end() && it->first <= v0 + reach_; ++it) {
    const Pt v = it->second - p;
    const double along = planecurves::dot(v, b.along), across = std::fabs(planecurves::dot(v, b.across));
    for (const int way : {0, 1}) {
      const double ahead = way == 0 ? along : -along;
      if (ahead > 0 ? across < reach_ : planecurves::dot(v, v) < reach_ * reach_) count[way] = -1;
    }
  }
  if (b.first.empty()) return count;
  const size_t bands = b.first.size() - 1;
  const size_t band = std::min(bands - 1, static_cast<size_t>(std::max(0.0, (v0 - b.lo) / b.height)));
  std::vector<std::pair<double, uint32_t>> met;  // where along the ray, the segment
  for (uint32_t k = b.first[band]; k < b.first[band + 1]; ++k) {
    const Segment& s = segments_[b.items[k]];
    // Half open: an end on the ray's line counts with the side above it,
    // the same for both pieces that meet there.
    const double sa = planecurves::dot(s.a - p, b.across), sb = planecurves::dot(s.b - p, b.across);
    if ((sa > 0) == (sb > 0)) continue;
    const double ta = planecurves::dot(s.a - p, b.along), tb = planecurves::dot(s.b - p, b.along);
    met.push_back({ta + (tb - ta) * (sa / (sa - sb)), b.items[k]});
  }
  std::sort(met.begin(), met.end());
  // Pieces drawn over one another, or again a few units off (an edge two
  // outlines share in part, a plate drawn twice), are one outline where
  // they lie: crossed within the drawing tolerance of each other, nearly
  // in line, they count once.
  const auto over = [&](size_t k) {
    const Segment &u = segments_[met[k].second], &v = segments_[met[k - 1].second];
    const Pt du = u.b - u.a, dv = v.b - v.a;
    const double lu = std::sqrt(planecurves::dot(du, du)), lv = std::sqrt(planecurves::dot(dv, dv));
    if (!(lu > 0 && lv > 0) || std::fabs(planecurves::cross(du, dv)) > INLINE * lu * lv) return false;
    const Pt q = p + met[k].first * b.along;
    const double t = std::clamp(planecurves::dot(q - v.a, dv) / (lv * lv), 0.0, 1.0);
    const Pt off = q - (v.a + t * dv);
    return planecurves::dot(off, off) <= joint_ * joint_;
  };
  for (size_t k = 0; k < met.size(); ++k) {
    if (k > 0 && over(k)) continue;
    int& c = count[met[k].first > 0 ? 0 : 1];
    if (c >= 0) ++c;
  }
  return count;
}

int Sides::parity(double x, double y) const {
  int told = -1, trusted = 0;
  for (const Bands& b : bands_)
    for (const int c : crossings(b, {x, y})) {
      if (c < 0) continue;
      if (told >= 0 && c % 2 != told) return -1;
      told = c % 2, ++trusted;
    }
  return trusted >= TRUSTED ? told : -1;
}

}  // namespace asdrawn
