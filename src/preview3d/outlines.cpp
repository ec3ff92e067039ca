// The closed outlines of a drawing: its lines and arcs joined end to end
// into rings, the region the drawing rendering takes out.
#include <algorithm>
#include <cmath>
#include <queue>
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

bool wholeCircle(const CadObject& o) {
  return o.kind == KindArc && o.radius > 0 && std::fabs(static_cast<double>(o.endangle) - o.beginangle) >= 1296000.0;
}

// The chords that follow `sweep` radians of a circle of radius r.
int arcChords(double r, double sweep) {
  const double sag = r > ARCSAG ? 2 * std::acos(1 - ARCSAG / r) : ARCSTEP;
  return std::max(1, static_cast<int>(std::ceil(sweep / std::min(ARCSTEP, sag))));
}

// The middle of an element's way between its ends.
void middleOf(const CadObject& o, double& x, double& y) {
  if (o.kind == KindArc) {
    const double a = std::atan2(double(o.y1) - o.y3, double(o.x1) - o.x3) + arcSweep(o) / 2;
    x = o.x3 + o.radius * std::cos(a), y = o.y3 + o.radius * std::sin(a);
    return;
  }
  x = (double(o.x1) + o.x2) / 2, y = (double(o.y1) + o.y2) / 2;
}

// Elements that lie on one another (the same two joints, the same way
// between them: a side drawn twice, an outline drawn twice) count once.
// Where such copies are the side two outlines share, each drawn whole, an
// odd number of elements meets at their joints once they count once: the
// copies then count for neither, and the two outlines make one region.
void dropCopies(const CadObject* list, std::vector<OutlineEdge>& edges, int32_t J) {
  const auto key = [&edges](size_t k) {
    const OutlineEdge& e = edges[k];
    return std::pair{std::min(e.end[0], e.end[1]), std::max(e.end[0], e.end[1])};
  };
  std::vector<size_t> order(edges.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::sort(order.begin(), order.end(), [&key](size_t a, size_t b) { return key(a) < key(b); });
  std::vector<uint8_t> gone(edges.size(), 0), copied(edges.size(), 0);
  bool any = false;
  for (size_t a = 0, b = 0; a < order.size(); a = b) {
    while (b < order.size() && key(order[b]) == key(order[a])) ++b;
    for (size_t p = a; p < b; ++p) {
      if (gone[order[p]]) continue;
      double px, py;
      middleOf(list[edges[order[p]].object], px, py);
      for (size_t q = p + 1; q < b; ++q) {
        double qx, qy;
        middleOf(list[edges[order[q]].object], qx, qy);
        if (!gone[order[q]] && std::fabs(px - qx) < OUTLINEGAP && std::fabs(py - qy) < OUTLINEGAP)
          gone[order[q]] = 1, copied[order[p]] = 1, any = true;
      }
    }
  }
  if (!any) return;
  std::vector<int32_t> degree(size_t(J), 0);
  for (size_t k = 0; k < edges.size(); ++k)
    if (!gone[k]) ++degree[size_t(edges[k].end[0])], ++degree[size_t(edges[k].end[1])];
  // The copied elements as a forest over their joints; from its leaves in,
  // the copy that leads to a joint where an odd number meets counts for
  // neither outline.
  std::vector<std::vector<size_t>> at(static_cast<size_t>(J));
  for (size_t k = 0; k < edges.size(); ++k)
    if (copied[k]) at[size_t(edges[k].end[0])].push_back(k), at[size_t(edges[k].end[1])].push_back(k);
  std::vector<int64_t> via(size_t(J), -2);  // -2 not reached, -1 a root, else the copy it was reached by
  std::vector<int32_t> reached;
  for (int32_t root = 0; root < J; ++root) {
    if (at[size_t(root)].empty() || via[size_t(root)] != -2) continue;
    via[size_t(root)] = -1;
    const size_t from = reached.size();
    reached.push_back(root);
    for (size_t n = from; n < reached.size(); ++n) {
      const int32_t u = reached[n];
      for (size_t k : at[size_t(u)]) {
        const int32_t v = edges[k].end[0] == u ? edges[k].end[1] : edges[k].end[0];
        if (via[size_t(v)] == -2) via[size_t(v)] = static_cast<int64_t>(k), reached.push_back(v);
      }
    }
  }
  for (size_t n = reached.size(); n-- > 0;) {
    const int32_t v = reached[n];
    if (via[size_t(v)] < 0 || degree[size_t(v)] % 2 == 0) continue;
    const size_t k = static_cast<size_t>(via[size_t(v)]);
    gone[k] = 1;
    --degree[size_t(edges[k].end[0])], --degree[size_t(edges[k].end[1])];
  }
  size_t kept = 0;
  for (size_t k = 0; k < edges.size(); ++k)
    if (!gone[k]) edges[kept++] = edges[k];
  edges.resize(kept);
}

// The distance from (px, py) to the way round ring [b, e) of xs, ys.
double ringDistance(const double* xs, const double* ys, size_t b, size_t e, double px, double py) {
  double best = 1e300;
  for (size_t v = b; v < e; ++v) {
    const size_t w = v + 1 < e ? v + 1 : b;
    const double dx = xs[w] - xs[v], dy = ys[w] - ys[v], l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((px - xs[v]) * dx + (py - ys[v]) * dy) / l2, 0.0, 1.0) : 0.0;
    best = std::min(best, std::hypot(px - xs[v] - t * dx, py - ys[v] - t * dy));
  }
  return best;
}

}  // namespace

void Preview3dModel::closedoutlines(const CadObject* list, int32_t count, const uint8_t* routed) {
  TRACE("TForm_3DRendering::closedoutlines");
  ringx.clear(), ringy.clear(), ringbox.clear(), bandfirst.clear(), bandrings.clear(), ringrole.clear();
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
  const int32_t J = joints.count();
  dropCopies(list, edges, J);
  // The elements at each joint.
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
        const int n = arcChords(r, sweep);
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
    if (std::fabs(area2) < OUTLINEGAP * perimeter) {
      ringx.resize(b), ringy.resize(b);
      return;
    }
    ringstart.push_back(static_cast<int32_t>(ringx.size()));
    // What its tools cut: the narrowest and the shallowest of them.
    RingRole role;
    role.reach = 1e300;
    role.depth = INT32_MAX;
    for (size_t s = from; s < walk.size(); ++s) {
      double reach = 0;
      int32_t depth = 0;
      if (!toolcut(list[edges[size_t(walk[s].edge)].object], reach, depth)) reach = 0, depth = 0;
      role.reach = std::min(role.reach, reach), role.depth = std::min(role.depth, depth);
    }
    ringrole.push_back(role);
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
  // The whole circles, each a ring of its own.
  outlinerings = ringcount();
  pocketcircle.assign(size_t(std::max(count, 0)), 0);
  std::vector<int32_t> circleof;  // per ring from outlinerings on: its circle's object
  for (int32_t i = 0; i < count; ++i) {
    const CadObject& o = list[i];
    if (!wholeCircle(o)) continue;
    const int n = arcChords(o.radius, 2 * 3.14159265358979323846);
    for (int k = 0; k < n; ++k) {
      const double a = 2 * 3.14159265358979323846 * k / n;
      ringx.push_back(o.x3 + o.radius * std::cos(a)), ringy.push_back(o.y3 + o.radius * std::sin(a));
    }
    ringstart.push_back(static_cast<int32_t>(ringx.size()));
    RingRole role;
    role.disc = true;
    role.toolway = routed && routed[i];
    if (!toolcut(o, role.reach, role.depth)) role.reach = 0, role.depth = 0;
    ringrole.push_back(role);
    circleof.push_back(i);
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
  pockets();
  for (size_t k = 0; k < circleof.size(); ++k)
    pocketcircle[size_t(circleof[k])] = !ringrole[size_t(outlinerings) + k].outline;
}

void Preview3dModel::pockets() {
  const int32_t R = ringcount();
  std::vector<double> area(size_t(R), 0.0);
  for (int32_t k = 0; k < R; ++k) {
    const auto b = size_t(ringstart[size_t(k)]), e = size_t(ringstart[size_t(k) + 1]);
    for (size_t v = b; v < e; ++v) {
      const size_t w = v + 1 < e ? v + 1 : b;
      area[size_t(k)] += ringx[v] * ringy[w] - ringx[w] * ringy[v];
    }
    area[size_t(k)] = std::fabs(area[size_t(k)]) / 2;
  }
  // Each ring's parent: the smallest ring around it, among the rings
  // whose box reaches its first vertex's row.
  for (int32_t k = 0; k < R; ++k) {
    const double* bk = &ringbox[size_t(k) * 4];
    const int32_t s = ringstart[size_t(k)];
    const int32_t band = bandof(ringy[size_t(s)]);
    int32_t best = -1;
    for (int32_t at = bandfirst[size_t(band)]; at < bandfirst[size_t(band) + 1]; ++at) {
      const int32_t a = bandrings[size_t(at)];
      const double* ba = &ringbox[size_t(a) * 4];
      if (a == k || area[size_t(a)] <= area[size_t(k)] || (best >= 0 && area[size_t(a)] >= area[size_t(best)])) continue;
      if (ba[0] > bk[0] || ba[1] > bk[1] || ba[2] < bk[2] || ba[3] < bk[3]) continue;
      const int32_t sa = ringstart[size_t(a)];
      if (pointInPolygon(ringstart[size_t(a) + 1] - sa, sa, ringx.data(), ringy.data(), ringx[size_t(s)], ringy[size_t(s)]))
        best = a;
    }
    ringrole[size_t(k)].parent = best;
  }
  // Outermost first: the levels, and the passes.
  std::vector<int32_t> order(static_cast<size_t>(R));
  for (int32_t k = 0; k < R; ++k) order[size_t(k)] = k;
  std::stable_sort(order.begin(), order.end(), [&area](int32_t a, int32_t b) { return area[size_t(a)] > area[size_t(b)]; });
  for (int32_t k : order) {
    RingRole& r = ringrole[size_t(k)];
    if (r.parent < 0) continue;
    const RingRole& p = ringrole[size_t(r.parent)];
    r.level = p.level + 1;
    if (r.depth <= 0 || p.depth <= 0) continue;
    // Every vertex of the ring and the middle of every side at one
    // distance from the ring around it, within the reach of both tools.
    const auto b = size_t(ringstart[size_t(k)]), e = size_t(ringstart[size_t(k) + 1]);
    const auto pb = size_t(ringstart[size_t(r.parent)]), pe = size_t(ringstart[size_t(r.parent) + 1]);
    const double most = p.reach + r.reach + OUTLINEGAP;
    double lo = 1e300, hi = 0;
    for (size_t v = b; v < e && hi <= most && hi - lo <= OUTLINEGAP; ++v) {
      const size_t w = v + 1 < e ? v + 1 : b;
      for (const double t : {0.0, 0.5}) {
        const double d = ringDistance(ringx.data(), ringy.data(), pb, pe, ringx[v] + t * (ringx[w] - ringx[v]),
                                      ringy[v] + t * (ringy[w] - ringy[v]));
        lo = std::min(lo, d), hi = std::max(hi, d);
      }
    }
    r.pass = hi <= most && hi - lo <= OUTLINEGAP;
  }
  // The bands: a ring with passes inside it and none around it is the
  // outermost ring of a pocket, a pass with none inside it its innermost.
  std::vector<uint8_t> haspass(size_t(R), 0);
  for (int32_t k = 0; k < R; ++k)
    if (ringrole[size_t(k)].pass) haspass[size_t(ringrole[size_t(k)].parent)] = 1;
  for (int32_t k = 0; k < R; ++k) {
    RingRole& r = ringrole[size_t(k)];
    if (!r.pass && !haspass[size_t(k)]) continue;
    r.band = BandFloor;
    if (!r.pass) {
      // The outermost ring bounds the region as an outline does; a circle's
      // disc is the pocket's.
      r.outline = !r.disc;
    } else if (!haspass[size_t(k)] && !withinReach(k)) {
      // The inner edge of a band: what it holds stands at the level the
      // drawing gives it. Where the band's last pass is a circle the tool
      // runs along, the band ends where that groove ends, a tool's radius
      // inside it: the circle has no disc of its own, and the pin its
      // groove leaves stands at that level too. A drawn circle there (a
      // boss the passes go round) keeps its disc.
      r.band = BandEnd;
      r.outline = !(r.disc && r.toolway);
    } else {
      r.outline = false;
    }
  }
  // The floor a ring holds outside its passes: at its own depth, or at a
  // pass's where that lies higher.
  for (int32_t k = 0; k < R; ++k) {
    RingRole& r = ringrole[size_t(k)];
    if (r.band == BandFloor) r.fill = r.fill > 0 ? std::min(r.fill, r.depth) : r.depth;
    if (!r.pass) continue;
    RingRole& p = ringrole[size_t(r.parent)];
    p.fill = std::min(p.fill > 0 ? p.fill : p.depth, r.depth);
  }
}

bool Preview3dModel::withinReach(int32_t k) const {
  // The point farthest inside the ring, sought by quartering squares of its
  // box: a square is given up once nothing in it can lie farther than the
  // reach (its centre's distance and half its diagonal), or once it is too
  // small to tell.
  const RingRole& role = ringrole[size_t(k)];
  const double limit = role.reach + OUTLINEGAP;
  const auto b = size_t(ringstart[size_t(k)]), e = size_t(ringstart[size_t(k) + 1]);
  const double* box = &ringbox[size_t(k) * 4];
  struct Square {
    double x, y, h, d;
    double most() const { return d + h * 1.4142135623730951; }
    bool operator<(const Square& o) const { return most() < o.most(); }
  };
  const auto square = [&](double x, double y, double h) {
    double d = ringDistance(ringx.data(), ringy.data(), b, e, x, y);
    if (pointInPolygon(static_cast<int32_t>(e - b), static_cast<int32_t>(b), ringx.data(), ringy.data(), x, y) == 0) d = -d;
    return Square{x, y, h, d};
  };
  // Squares as wide as the box is narrow, at most 256 along it.
  const double bw = box[2] - box[0], bh = box[3] - box[1], size = std::max(std::min(bw, bh), std::max(bw, bh) / 256);
  if (!(size > 0)) return true;
  std::priority_queue<Square> todo;
  for (double x = box[0]; x < box[2]; x += size)
    for (double y = box[1]; y < box[3]; y += size) todo.push(square(x + size / 2, y + size / 2, size / 2));
  while (!todo.empty()) {
    const Square s = todo.top();
    todo.pop();
    if (s.d > limit) return false;
    if (s.most() <= limit) return true;
    if (s.h < OUTLINEGAP / 4.0) continue;
    const double h = s.h / 2;
    for (const double dx : {-h, h})
      for (const double dy : {-h, h}) todo.push(square(s.x + dx, s.y + dy, h));
  }
  return true;
}

int32_t Preview3dModel::bandof(double y) const {
  const double row = std::floor(y / 2000.0);
  return static_cast<int32_t>(std::clamp(row, -1.0, static_cast<double>(cubecounty))) + 1;
}

int32_t Preview3dModel::areadepth(double px, double py) const {
  bool region = false;
  int32_t pocket = -1;
  if (bandfirst.empty()) return 0;
  const int32_t band = bandof(py);
  for (int32_t at = bandfirst[size_t(band)]; at < bandfirst[size_t(band) + 1]; ++at) {
    const int32_t k = bandrings[size_t(at)];
    const RingRole& r = ringrole[size_t(k)];
    const double* b = &ringbox[size_t(k) * 4];
    const bool inregion = regionring(k), inpocket = pocketring(k);
    if ((!inregion && !inpocket) || px < b[0] || px > b[2] || py < b[1] || py > b[3]) continue;
    const int32_t s = ringstart[size_t(k)];
    if (pointInPolygon(ringstart[size_t(k) + 1] - s, s, ringx.data(), ringy.data(), px, py) == 0) continue;
    if (inregion) region = !region;
    if (inpocket && (pocket < 0 || r.level > ringrole[size_t(pocket)].level)) pocket = k;
  }
  return ringsdepth(region, pocket);
}
