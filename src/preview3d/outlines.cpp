// The closed outlines of a drawing: its lines and arcs joined end to end
// into rings, the region the drawing rendering takes out.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "app/calltrace.h"
#include "preview3d/cube_grid.h"

namespace {

constexpr double DEGREE = 3.14159265358979323846 / 180;
// Arcs are followed by chords that stray at most this far from the curve
// (MachineUnit), and turn at most 5 degrees each.
constexpr double ARCSAG = 20.0;
constexpr double ARCSTEP = 5 * DEGREE;

// One line or arc of an outline, between two joints.
struct OutlineEdge {
  int32_t object;
  int32_t end[2];  // joints of its first and second end
  bool dead = false, used = false, tried = false;
};

// The ends of the elements, joined where they lie within OUTLINEGAP of
// each other: each end gets the joint of the first end it lies near.
class Joints {
 public:
  int32_t of(int32_t x, int32_t y) {
    const int64_t kx = cell(x), ky = cell(y);
    for (int64_t dx = -1; dx <= 1; ++dx)
      for (int64_t dy = -1; dy <= 1; ++dy) {
        const auto it = cells_.find(key(kx + dx, ky + dy));
        if (it == cells_.end()) continue;
        for (int32_t j : it->second)
          if (std::llabs(int64_t(xs_[size_t(j)]) - x) < OUTLINEGAP && std::llabs(int64_t(ys_[size_t(j)]) - y) < OUTLINEGAP)
            return j;
      }
    const int32_t j = static_cast<int32_t>(xs_.size());
    xs_.push_back(x), ys_.push_back(y);
    cells_[key(kx, ky)].push_back(j);
    return j;
  }
  int32_t count() const { return static_cast<int32_t>(xs_.size()); }

 private:
  static int64_t cell(int32_t v) { return static_cast<int64_t>(std::floor(static_cast<double>(v) / OUTLINEGAP)); }
  static int64_t key(int64_t kx, int64_t ky) { return kx * 4000000007LL + ky; }
  std::vector<int32_t> xs_, ys_;
  std::unordered_map<int64_t, std::vector<int32_t>> cells_;
};

// The counter-clockwise turn of an arc from its first end to its second,
// radians; 0 for a whole circle (a disc of its own, no outline part).
double arcSweep(const CadObject& o) {
  double units = static_cast<double>(o.endangle) - o.beginangle;
  if (std::fabs(units) >= 1296000.0) return 0.0;
  if (units <= 0) units += 1296000.0;
  return units / 3600.0 * DEGREE;
}

bool outlinePart(const CadObject& o) {
  if (o.kind == KindLine) return o.x1 != o.x2 || o.y1 != o.y2;
  return o.kind == KindArc && o.radius > 0 && arcSweep(o) > 0.0;
}

}  // namespace

void Preview3dModel::closedoutlines(const CadObject* list, int32_t count) {
  TRACE("TForm_3DRendering::closedoutlines");
  ringx.clear(), ringy.clear(), ringbox.clear(), bandfirst.clear(), bandrings.clear();
  ringstart.assign(1, 0);
  Joints joints;
  std::vector<OutlineEdge> edges;
  for (int32_t i = 0; i < count; ++i) {
    const CadObject& o = list[i];
    if (!outlinePart(o)) continue;
    OutlineEdge e{i, {joints.of(o.x1, o.y1), joints.of(o.x2, o.y2)}};
    // An element whose ends meet closes on itself: an arc alone is an
    // outline, a line shorter than the gap encloses nothing.
    if (e.end[0] == e.end[1] && o.kind == KindLine) continue;
    edges.push_back(e);
  }
  // The elements at each joint.
  const int32_t J = joints.count();
  std::vector<int32_t> first(size_t(J) + 1, 0), at;
  for (const OutlineEdge& e : edges) ++first[size_t(e.end[0]) + 1], ++first[size_t(e.end[1]) + 1];
  for (int32_t j = 0; j < J; ++j) first[size_t(j) + 1] += first[size_t(j)];
  at.resize(size_t(first[size_t(J)]));
  {
    std::vector<int32_t> fill(first.begin(), first.end() - 1);
    for (int32_t k = 0; k < static_cast<int32_t>(edges.size()); ++k)
      for (int32_t end : edges[size_t(k)].end) at[size_t(fill[size_t(end)]++)] = k;
  }
  // Elements with a loose end lie on no outline: take them away, and so on
  // along the chains they end.
  std::vector<int32_t> degree(size_t(J), 0);
  for (const OutlineEdge& e : edges) ++degree[size_t(e.end[0])], ++degree[size_t(e.end[1])];
  std::vector<int32_t> loose;
  for (int32_t j = 0; j < J; ++j)
    if (degree[size_t(j)] == 1) loose.push_back(j);
  while (!loose.empty()) {
    const int32_t j = loose.back();
    loose.pop_back();
    for (int32_t p = first[size_t(j)]; p < first[size_t(j) + 1]; ++p) {
      OutlineEdge& e = edges[size_t(at[size_t(p)])];
      if (e.dead) continue;
      e.dead = true;
      for (int32_t end : e.end)
        if (--degree[size_t(end)] == 1) loose.push_back(end);
    }
  }
  // Rings: each walk goes on from joint to joint by an element not yet
  // taken, one that closes a loop on the walk first; where the walk comes
  // back to a joint it passed, the loop since then is a ring. A walk that
  // ends at a joint with nothing left gives its open rest back.
  struct Step {
    int32_t edge, from;  // the element, walked from joint `from`
  };
  std::vector<Step> walk;
  std::vector<int32_t> onwalk(size_t(J), -1);  // joint -> its place on the walk
  const auto otherEnd = [&edges](int32_t k, int32_t j) {
    const OutlineEdge& e = edges[size_t(k)];
    return e.end[0] == j ? e.end[1] : e.end[0];
  };
  const auto emitRing = [&](size_t from) {
    for (size_t s = from; s < walk.size(); ++s) {
      const OutlineEdge& e = edges[size_t(walk[s].edge)];
      const CadObject& o = list[e.object];
      const bool forward = e.end[0] == walk[s].from;
      const double ex = forward ? o.x2 : o.x1, ey = forward ? o.y2 : o.y1;
      if (o.kind == KindArc) {
        const double sweep = arcSweep(o), r = o.radius;
        const double sag = r > ARCSAG ? 2 * std::acos(1 - ARCSAG / r) : ARCSTEP;
        const int n = std::max(1, static_cast<int>(std::ceil(sweep / std::min(ARCSTEP, sag))));
        const double a0 = std::atan2(double(o.y1) - o.y3, double(o.x1) - o.x3);
        for (int k = 1; k < n; ++k) {
          const double a = a0 + sweep * (forward ? k : n - k) / n;
          ringx.push_back(o.x3 + r * std::cos(a)), ringy.push_back(o.y3 + r * std::sin(a));
        }
      }
      ringx.push_back(ex), ringy.push_back(ey);
    }
    // A ring that encloses no more than a sliver along its own way (a line
    // drawn twice, there and back) bounds no region.
    const size_t b = static_cast<size_t>(ringstart.back());
    double area2 = 0, perimeter = 0;
    for (size_t v = b, n = ringx.size(); v < n; ++v) {
      const size_t w = v + 1 < n ? v + 1 : b;
      area2 += ringx[v] * ringy[w] - ringx[w] * ringy[v];
      perimeter += std::hypot(ringx[w] - ringx[v], ringy[w] - ringy[v]);
    }
    if (std::fabs(area2) < OUTLINEGAP * perimeter) ringx.resize(b), ringy.resize(b);
    else ringstart.push_back(static_cast<int32_t>(ringx.size()));
  };
  for (int32_t start = 0; start < static_cast<int32_t>(edges.size()); ++start) {
    OutlineEdge& s0 = edges[size_t(start)];
    if (s0.dead || s0.used || s0.tried) continue;
    s0.tried = true;
    walk.clear();
    int32_t j = s0.end[0], next = start;
    while (next >= 0) {
      onwalk[size_t(j)] = static_cast<int32_t>(walk.size());
      walk.push_back(Step{next, j});
      edges[size_t(next)].used = true;
      j = otherEnd(next, j);
      if (onwalk[size_t(j)] >= 0) {
        // Back at a joint of the walk: the loop since then is a ring, and
        // the walk goes on from that joint.
        const size_t from = static_cast<size_t>(onwalk[size_t(j)]);
        emitRing(from);
        for (size_t k = from; k < walk.size(); ++k) onwalk[size_t(walk[k].from)] = -1;
        walk.resize(from);
      }
      next = -1;
      for (int32_t p = first[size_t(j)]; p < first[size_t(j) + 1]; ++p) {
        const int32_t k = at[size_t(p)];
        const OutlineEdge& e = edges[size_t(k)];
        if (e.dead || e.used) continue;
        if (next < 0 || (onwalk[size_t(otherEnd(k, j))] >= 0 && onwalk[size_t(otherEnd(next, j))] < 0)) next = k;
      }
    }
    // What is left of the walk closes nothing.
    for (const Step& k : walk) {
      onwalk[size_t(k.from)] = -1;
      edges[size_t(k.edge)].used = false;
    }
  }
  for (int32_t k = 0; k < ringcount(); ++k) {
    const auto b = size_t(ringstart[size_t(k)]), e = size_t(ringstart[size_t(k) + 1]);
    double x0 = ringx[b], x1 = ringx[b], y0 = ringy[b], y1 = ringy[b];
    for (size_t v = b; v < e; ++v)
      x0 = std::min(x0, ringx[v]), x1 = std::max(x1, ringx[v]), y0 = std::min(y0, ringy[v]), y1 = std::max(y1, ringy[v]);
    ringbox.insert(ringbox.end(), {x0, y0, x1, y1});
  }
  // The band index: rows -1 .. cubecounty as bands 0 .. cubecounty + 1.
  const int32_t bands = cubecounty + 2;
  bandfirst.assign(size_t(bands) + 1, 0);
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<int32_t> fill(bandfirst.begin(), bandfirst.end() - 1);
    for (int32_t k = 0; k < ringcount(); ++k) {
      const double* b = &ringbox[size_t(k) * 4];
      for (int32_t band = bandof(b[1]), last = bandof(b[3]); band <= last; ++band) {
        if (pass == 0) ++bandfirst[size_t(band) + 1];
        else bandrings[size_t(fill[size_t(band)]++)] = k;
      }
    }
    if (pass == 0) {
      for (int32_t band = 0; band < bands; ++band) bandfirst[size_t(band) + 1] += bandfirst[size_t(band)];
      bandrings.assign(size_t(bandfirst[size_t(bands)]), 0);
    }
  }
}

int32_t Preview3dModel::bandof(double y) const {
  const double row = std::floor(y / 2000.0);
  return static_cast<int32_t>(std::clamp(row, -1.0, static_cast<double>(cubecounty))) + 1;
}

bool Preview3dModel::inregion(double px, double py) const {
  bool in = false;
  if (bandfirst.empty()) return false;
  const int32_t band = bandof(py);
  for (int32_t at = bandfirst[size_t(band)]; at < bandfirst[size_t(band) + 1]; ++at) {
    const int32_t k = bandrings[size_t(at)];
    const double* b = &ringbox[size_t(k) * 4];
    if (px < b[0] || px > b[2] || py < b[1] || py > b[3]) continue;
    const int32_t s = ringstart[size_t(k)];
    in ^= pointInPolygon(ringstart[size_t(k) + 1] - s, s, ringx.data(), ringy.data(), px, py) != 0;
  }
  return in;
}
