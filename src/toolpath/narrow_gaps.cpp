// Gaps a little wider than the drawing tolerance that close an outline.
#include "toolpath/narrow_gaps.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "toolpath/graph.h"
#include "toolpath/joints.h"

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

double distance(const End& a, const End& b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

std::vector<Gap> closingGaps(const std::vector<End>& ends, const std::vector<uint8_t>& curved, double reach) {
  const int32_t m = static_cast<int32_t>(ends.size());
  if (m < 2 || !(reach > offsetting::JOINTGAP)) return {};
  Grid near{2 * std::ceil(offsetting::JOINTGAP), {}};
  near.at.reserve(static_cast<size_t>(m));
  for (int32_t e = 0; e < m; ++e) near.add(ends[e], e);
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
  if (loose.size() < 2) return {};

  // Loose ends less than the reach apart, nearest first.
  Grid far{std::ceil(reach), {}};
  for (const int32_t e : loose) far.add(ends[e], e);
  struct Pair {
    double d;
    int32_t e, f;
    bool operator<(const Pair& o) const { return d != o.d ? d < o.d : e != o.e ? e < o.e : f < o.f; }
  };
  std::vector<Pair> pairs;
  for (const int32_t e : loose)
    far.around(ends[e], [&](int32_t f) {
      if (f <= e || (f / 2 == e / 2 && !curved[e / 2])) return;
      const double d = distance(ends[e], ends[f]);
      if (d < reach) pairs.push_back({d, e, f});
    });
  if (pairs.empty()) return {};
  std::sort(pairs.begin(), pairs.end());
  std::vector<uint8_t> paired(m, 0);
  std::vector<Gap> gaps;
  for (const Pair& p : pairs)
    if (!paired[p.e] && !paired[p.f]) paired[p.e] = paired[p.f] = 1, gaps.push_back({p.e, p.f, p.d});

  // The pieces joined through their ends: each piece's two ends, and ends
  // within the tolerance of each other.
  Groups parts(static_cast<size_t>(m));
  for (int32_t e = 0; e < m; e += 2) parts.join(e, e + 1);
  for (int32_t e = 0; e < m; ++e)
    near.around(ends[e], [&](int32_t f) {
      if (f > e && offsetting::withinJointGap(ends[f].x - ends[e].x, ends[f].y - ends[e].y)) parts.join(e, f);
    });
  // A gap closes a loop unless it is the only link between what it joins:
  // a bridge of the graph whose nodes are the joined pieces and whose
  // edges are the gaps (found by the earliest node each branch of a
  // depth-first walk reaches back to). A gap between two ends of one part
  // closes a loop through it.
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

}  // namespace narrowgaps
