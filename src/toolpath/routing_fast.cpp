// The indexed automatic routing: the same passes as the plain scans, with
// the objects touching a point found through a hash of their end points and
// the nearest object through a grid of cells.
//
// Both scans pick the first object in index order among those that qualify,
// so the index keeps each point's objects sorted by index and the searches
// keep the lowest index among equal distances.
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "app/form.h"
#include "app/objectstore.h"
#include "geometry/compute.h"
#include "geometry/geometry_internal.h"
#include "toolpath/routing_internal.h"

namespace routing {
namespace {

// Casting through uint32_t keeps a negative y from sign-extending into the x half: (1, -1) packs
// to 0x00000001FFFFFFFF. Distinct points therefore get distinct keys, and the hash lookup needs no
// second comparison of coordinates.
inline uint64_t keyOf(RoutPoint p) {
  return (uint64_t{static_cast<uint32_t>(p.x)} << 32) | static_cast<uint32_t>(p.y);
}

// Allowance between an object's box and its measured distance (the
// measuring routines round and truncate).
constexpr double MARGIN = 17.0;

// End points and boxes are copied out of the store at construction, while routedobj is read live
// at every search. Geometry changed afterwards needs a new router. The cell lists also drop routed
// objects for good, so clearing routedobj entries needs a new one too.
class FastRouter : public Router {
 public:
  explicit FastRouter(int32_t n) : n_(n), p1_(n), p2_(n), stamp_(n, 0) {
    std::vector<std::pair<uint64_t, int32_t>> ends;
    ends.reserve(2 * static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
      const CadObject& o = objects[i];
      if (o.kind < KindSpline || o.kind > KindPoint) continue;
      ++total_;
      p1_[i] = drawingPoint(o, false);
      p2_[i] = drawingPoint(o, true);
      ends.emplace_back(keyOf(p1_[i]), i);
      // An object whose two ends coincide is entered once, so its index appears once in that
      // point's run.
      if (!(p2_[i] == p1_[i])) ends.emplace_back(keyOf(p2_[i]), i);
    }
    // Sorting by key and then index makes each point's objects one contiguous ascending run.
    // Sorted ends (A,0), (A,3), (B,0) give at_ = 0, 3, 0 with the half-open ranges A = [0,2) and B
    // = [2,3).
    std::sort(ends.begin(), ends.end());
    at_.resize(ends.size());
    ranges_.reserve(ends.size());
    for (size_t k = 0; k < ends.size(); ++k) {
      at_[k] = ends[k].second;
      auto [it, fresh] = ranges_.try_emplace(ends[k].first, static_cast<int32_t>(k), static_cast<int32_t>(k + 1));
      if (!fresh) it->second.second = static_cast<int32_t>(k + 1);
    }
    buildGrid();
  }

  bool anyLeft() override { return Form_Quorvik->tracecnt < total_; }

  // The state is the current object plus its direction, and the free end follows from both: p2_
  // when forward differs from rev, otherwise p1_. Nothing is marked routed here, so a sweep's
  // outcome depends on its starting state alone, which is what lets repeated sweeps be skipped.
  Walk walk(int32_t n0, bool forward) override {
    Walk w{n0, false, false};
    std::unordered_map<uint64_t, int32_t> seen;
    bool detect = true;
    for (int32_t sweep = 0; sweep < n_; ++sweep) {
      if (detect && sweep >= 2) {
        // The walk moves on forever without closing: its sweeps repeat, so
        // whole periods are passed over.
        const uint64_t key = (uint64_t{static_cast<uint32_t>(w.obj)} << 1) | (w.rev ? 1 : 0);
        auto [it, fresh] = seen.try_emplace(key, sweep);
        if (!fresh) {
          const int32_t period = sweep - it->second;
          // The jump lands on the same state it left. If sweep 5 repeats sweep 2, the period is 3;
          // with n_ = 21 it adds 16 / 3 * 3 = 15 and resumes at sweep 20, so the final partial
          // period is still walked and the end object matches a full run.
          sweep += (n_ - sweep) / period * period;
          detect = false;
          if (sweep >= n_) break;
        }
      }
      bool movedthis = false;
      int32_t j = 0;
      for (;;) {
        const RoutPoint s = (forward != w.rev) ? p2_[w.obj] : p1_[w.obj];
        const int32_t c = nextTouching(s, j, w.obj);
        if (c < 0) break;
        // The end that touched s is used up, so rev is set to make the other end the free one on
        // the next step. Going forward and touching at p1_ gives rev = false, which selects p2_.
        w.rev = (p1_[c] == s) ? !forward : forward;
        w.obj = c;
        w.moved = movedthis = true;
        if (c == n0) return w;
        // Within a sweep the index only rises, as in a plain scan; lower indexes wait for the next
        // sweep.
        j = c + 1;
      }
      if (!movedthis) break;
    }
    return w;
  }

  // Needs at least one element in routs, since each step reads the end of element tracecnt - 1.
  // That end is fetched again after each append because the chain has moved on.
  void follow(bool& full) override {
    TForm_Quorvik& f = *Form_Quorvik;
    for (int32_t sweep = 0; sweep < n_; ++sweep) {
      bool movedthis = false;
      int32_t j = 0;
      for (;;) {
        const RoutPoint e = drawingPoint(routs[f.tracecnt - 1], true);
        // Passing -1 excludes no object by index; routedobj alone keeps used objects out.
        const int32_t c = nextTouching(e, j, -1);
        if (c < 0) break;
        if (!appendRoutElement(c, !(p1_[c] == e), false)) {
          full = true;
          return;
        }
        movedthis = true;
        j = c + 1;
      }
      if (!movedthis) break;
    }
  }

  bool nearest(int32_t x, int32_t y, int32_t& obj, double& d) override {
    TForm_Quorvik& f = *Form_Quorvik;
    const double pointlimit = std::max(0.0, f.pointpickdistance / f.zoomfactor);
    // A new query number makes all stamps stale at once, without clearing them. It is raised
    // before use, so the initial stamps of 0 do not read as already visited.
    ++query_;
    Best best;
    for (size_t k = 0; k < global_.size();) {
      const int32_t i = global_[k];
      if (routedobj[i]) {
        // The last entry replaces the routed one and k stays put so that it gets examined too.
        // This shuffles the list, which is why ties are settled by index in consider and not by
        // visiting order.
        global_[k] = global_.back();
        global_.pop_back();
        continue;
      }
      consider(i, x, y, best);
      ++k;
    }
    const double qx = x, qy = y;
    const int64_t qcx = static_cast<int64_t>(std::floor((qx - ox_) / cs_));
    const int64_t qcy = static_cast<int64_t>(std::floor((qy - oy_) / cs_));
    // Starts at the first ring that reaches the grid. A query in column -3 starts at k = 3, and
    // one in column 12 of a 10-column grid also starts at 12 - 9 = 3.
    int64_t k = std::max<int64_t>({0, -qcx, qcx - (gw_ - 1), -qcy, qcy - (gh_ - 1)});
    for (;; ++k) {
      const int64_t x0 = qcx - k, x1 = qcx + k, y0 = qcy - k, y1 = qcy + k;
      for (int64_t cy = std::max<int64_t>(y0, 0); cy <= std::min<int64_t>(y1, gh_ - 1); ++cy) {
        const bool edge = cy == y0 || cy == y1;
        for (int64_t cx = std::max<int64_t>(x0, 0); cx <= std::min<int64_t>(x1, gw_ - 1);) {
          scanCell(static_cast<int32_t>(cy * gw_ + cx), x, y, best);
          if (edge || cx == x1) ++cx;
          else cx = x1;  // between the edge rows only the two side columns
        }
      }
      if (x0 <= 0 && y0 <= 0 && x1 >= gw_ - 1 && y1 >= gh_ - 1) break;
      // The bound is the distance from the query to the nearest side of the scanned square;
      // gridded objects not yet seen lie wholly beyond it. The point limit is added because a
      // point slightly farther than the best object can still win below. With best.d = 100 and a
      // limit of 600, the search stops once the bound exceeds 717.
      const double bound = std::min({qx - (ox_ + x0 * cs_), ox_ + (x1 + 1) * cs_ - qx, qy - (oy_ + y0 * cs_),
                                     oy_ + (y1 + 1) * cs_ - qy});
      if (best.obj >= 0 && bound - MARGIN > best.d + pointlimit) break;
    }
    // A point is preferred over a nearer object when the difference is under the limit: with a
    // limit of 600, a line at 40 loses to a point at 300, and d becomes 300.
    if (best.point >= 0 && std::fabs(best.d - best.pointd) < pointlimit) best.obj = best.point, best.d = best.pointd;
    obj = best.obj;
    d = best.d;
    if (obj >= 0) f.nearestobj = obj;
    return obj >= 0 && d < 999999.0;
  }

 private:
  // The nearest point is tracked apart from the nearest object of any kind. The starting distances
  // exceed the 999999 cutoff in nearest, so an empty search reports failure.
  struct Best {
    int32_t obj = -1, point = -1;
    double d = 1000000.0, pointd = 1000000.0;
  };

  // The first object at or after index `from`, other than `skip`, not yet
  // routed, with an end point at p.
  int32_t nextTouching(RoutPoint p, int32_t from, int32_t skip) const {
    auto it = ranges_.find(keyOf(p));
    if (it == ranges_.end()) return -1;
    const int32_t* b = at_.data() + it->second.first;
    const int32_t* e = at_.data() + it->second.second;
    // Ascending order allows a binary search for `from`; routed objects are then stepped over. For
    // indexes 2, 5, 9 with from = 3 and skip = 5, the answer is 9 if it is unrouted.
    for (const int32_t* q = std::lower_bound(b, e, from); q != e; ++q)
      if (*q != skip && !routedobj[*q]) return *q;
    return -1;
  }

  double measure(int32_t i, int32_t x, int32_t y) const {
    const CadObject& o = objects[i];
    switch (o.kind) {
      case KindLine: return compute.MinimumDistanceToLine(o, x, y, 1);
      // The arc routine leaves its distance in the shared probe, so it must be read before another
      // arc is measured.
      case KindArc: compute.MinimumDistanceToCircle(o, x, y, 1); return geom::arcprobe().distance;
      case KindPoint: return compute.MinimumDistanceToPoint(o, x, y, 1);
      default: return compute.MinimumDistanceToSpline(o, x, y, 1);
    }
  }

  void consider(int32_t i, int32_t x, int32_t y, Best& best) {
    const double d = measure(i, x, y);
    if (d < best.d || (d == best.d && i < best.obj)) best.d = d, best.obj = i;
    if (objects[i].kind == KindPoint && (d < best.pointd || (d == best.pointd && i < best.point)))
      best.pointd = d, best.point = i;
  }

  void scanCell(int32_t cell, int32_t x, int32_t y, Best& best) {
    std::vector<int32_t>& v = cells_[cell];
    // The limit is taken once per cell. As best.d can only shrink during the scan, a stale limit
    // merely admits extra measurements and never drops a candidate.
    const double limit = best.d + std::max(0.0, Form_Quorvik->pointpickdistance / Form_Quorvik->zoomfactor) + MARGIN;
    for (size_t k = 0; k < v.size();) {
      const int32_t i = v[k];
      if (routedobj[i]) {
        v[k] = v.back();
        v.pop_back();
        continue;
      }
      ++k;
      // An object sits in every cell its box covers, so the stamp limits it to one examination per
      // query.
      if (stamp_[i] == query_) continue;
      stamp_[i] = query_;
      const Box& b = boxes_[i];
      const double dx = std::max(0.0, std::max(b.x0 - x, x - b.x1));
      const double dy = std::max(0.0, std::max(b.y0 - y, y - b.y1));
      if (best.obj >= 0 && dx * dx + dy * dy > limit * limit) continue;
      consider(i, x, y, best);
    }
  }

  struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };

  void buildGrid() {
    boxes_.resize(n_);
    double minx = 1e300, miny = 1e300, maxx = -1e300, maxy = -1e300;
    int32_t count = 0;
    for (int32_t i = 0; i < n_; ++i) {
      const CadObject& o = objects[i];
      Box b;
      if (o.kind == KindLine) {
        b = {double(std::min(o.x1, o.x2)), double(std::min(o.y1, o.y2)), double(std::max(o.x1, o.x2)),
             double(std::max(o.y1, o.y2))};
      } else if (o.kind == KindArc) {
        const double r = std::fabs(double(o.radius));
        // The box encloses the full circle, so it cannot be farther from the query than the arc
        // itself.
        b = {o.x3 - r, o.y3 - r, o.x3 + r, o.y3 + r};
      } else if (o.kind == KindPoint) {
        b = {double(o.x1), double(o.y1), double(o.x1), double(o.y1)};
      } else {
        continue;  // parabolas: measured at every search
      }
      boxes_[i] = b;
      minx = std::min(minx, b.x0), miny = std::min(miny, b.y0);
      maxx = std::max(maxx, b.x1), maxy = std::max(maxy, b.y1);
      ++count;
    }
    if (count == 0) minx = miny = 0, maxx = maxy = 1;
    ox_ = minx, oy_ = miny;
    const double w = maxx - minx + 1, h = maxy - miny + 1;
    // Aims at about one object per cell: an extent of 6400 by 6400 with 100 objects gives cells of
    // 640.
    cs_ = std::max(64.0, std::sqrt(w * h / std::max(1, count)));
    gw_ = std::min<int64_t>(static_cast<int64_t>(w / cs_) + 1, 4096);
    gh_ = std::min<int64_t>(static_cast<int64_t>(h / cs_) + 1, 4096);
    // When the 4096 cap cuts the cell count, cells are widened until the grid spans the drawing
    // again. A width of 1000000 with 64-unit cells would need 15626 columns; capped, each becomes
    // about 244 wide.
    cs_ = std::max({cs_, w / gw_, h / gh_});
    cells_.assign(static_cast<size_t>(gw_ * gh_), {});
    for (int32_t i = 0; i < n_; ++i) {
      const int32_t kind = objects[i].kind;
      if (kind < KindSpline || kind > KindPoint) continue;
      if (kind == KindSpline || kind == KindRotatedSpline) {
        global_.push_back(i);
        continue;
      }
      const Box& b = boxes_[i];
      const int64_t cx0 = cellOf(b.x0, ox_, gw_), cx1 = cellOf(b.x1, ox_, gw_);
      const int64_t cy0 = cellOf(b.y0, oy_, gh_), cy1 = cellOf(b.y1, oy_, gh_);
      // Large objects are measured at each search instead of filling many cells: a box over 9 by 8
      // cells goes to global_, one over 8 by 8 stays gridded.
      if ((cx1 - cx0 + 1) * (cy1 - cy0 + 1) > 64) {
        global_.push_back(i);
        continue;
      }
      for (int64_t cy = cy0; cy <= cy1; ++cy)
        for (int64_t cx = cx0; cx <= cx1; ++cx) cells_[static_cast<size_t>(cy * gw_ + cx)].push_back(i);
    }
  }

  int64_t cellOf(double v, double o, int64_t count) const {
    return std::clamp<int64_t>(static_cast<int64_t>(std::floor((v - o) / cs_)), 0, count - 1);
  }

  int32_t n_, total_ = 0;
  std::vector<RoutPoint> p1_, p2_;
  std::vector<int32_t> at_;
  std::unordered_map<uint64_t, std::pair<int32_t, int32_t>> ranges_;
  std::vector<Box> boxes_;
  std::vector<std::vector<int32_t>> cells_;
  std::vector<int32_t> global_;
  std::vector<uint32_t> stamp_;
  uint32_t query_ = 0;
  double ox_ = 0, oy_ = 0, cs_ = 1;
  int64_t gw_ = 1, gh_ = 1;
};

}  // namespace

std::unique_ptr<Router> makeFastRouter(int32_t n) { return std::make_unique<FastRouter>(n); }

}  // namespace routing
