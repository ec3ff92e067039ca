// Trimming a ring of offsets where it comes nearer its contour than the
// tool radius.
#include "toolpath/ring_trim.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <utility>

#include "app/numbers.h"
#include "toolpath/plane_curves.h"

namespace ringtrim {

namespace {

using planecurves::PI;
using planecurves::TWOPI;
// Angles are stored in 1/3600 degree.
constexpr double TOANGLE = 180.0 * 3600.0 / PI;

using Pt = planecurves::Pt;
using planecurves::Crossing;
double gap(Pt a, Pt b) { return planecurves::dist(a, b); }

// A stored ring piece as a curve: a point at share t of the way from its
// first end (t = 0) to its second (t = 1).
struct Curve : planecurves::Curve {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // box
};

Curve curveOf(const CadObject& o) {
  Curve k;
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
    // The box reaches out to every quarter point the arc passes.
    static constexpr double ux[4] = {1, 0, -1, 0}, uy[4] = {0, 1, 0, -1};
    const double quarter = PI / 2;
    const int q0 = static_cast<int>(std::floor(k.a0 / quarter)) + 1;
    for (int q = q0; q < q0 + 5 && q * quarter < k.a0 + k.sw; ++q) {
      const int m = (q % 4 + 4) % 4;
      const double x = k.c.x + k.r * ux[m], y = k.c.y + k.r * uy[m];
      k.x0 = std::min(k.x0, x), k.y0 = std::min(k.y0, y), k.x1 = std::max(k.x1, x), k.y1 = std::max(k.y1, y);
    }
  }
  return k;
}

bool sameEnd(Pt p, Pt q) { return p.x == q.x && p.y == q.y; }

// Whether q lies at an end of the piece, within the rounding of the
// stored ends: where the next piece is joined on, not a crossing.
bool atEnd(const Curve& k, Pt q) { return planecurves::atEnd(k, q, 1.0); }

// The contour's elements by the left edge of their boxes, with the farthest
// right edge of those before, to find the ones near a point quickly.
class Contour {
 public:
  explicit Contour(const std::vector<pocketloop::Element>& els) : els_(els) {
    for (size_t i = 0; i < els.size(); ++i) {
      const pocketloop::Element& e = els[i];
      Box b{std::min(e.x1, e.x2), std::min(e.y1, e.y2), std::max(e.x1, e.x2), std::max(e.y1, e.y2), i};
      if (e.arc) b = {std::min(b.x0, e.cx - e.r), std::min(b.y0, e.cy - e.r), std::max(b.x1, e.cx + e.r),
                      std::max(b.y1, e.cy + e.r), i};
      boxes_.push_back(b);
    }
    std::sort(boxes_.begin(), boxes_.end(), [](const Box& p, const Box& q) { return p.x0 < q.x0; });
    reach_.resize(boxes_.size());
    for (size_t i = 0; i < boxes_.size(); ++i) reach_[i] = std::max(i ? reach_[i - 1] : boxes_[i].x1, boxes_[i].x1);
  }
  // Whether an element lies nearer q than `limit`.
  bool nearer(Pt q, double limit) const {
    size_t i = std::upper_bound(boxes_.begin(), boxes_.end(), q.x + limit,
                                [](double x, const Box& b) { return x < b.x0; }) -
               boxes_.begin();
    while (i-- > 0 && reach_[i] > q.x - limit) {
      const Box& b = boxes_[i];
      if (b.x1 <= q.x - limit || b.y0 >= q.y + limit || b.y1 <= q.y - limit) continue;
      if (pocketloop::distanceTo(els_[b.element], q.x, q.y) < limit) return true;
    }
    return false;
  }

 private:
  struct Box {
    double x0, y0, x1, y1;
    size_t element;
  };
  const std::vector<pocketloop::Element>& els_;
  std::vector<Box> boxes_;
  std::vector<double> reach_;
};

// A stretch of one ring piece between two cuts.
struct Stretch {
  size_t piece;
  double t0, t1;
  Pt s, e;
};

std::pair<int64_t, int64_t> grid(Pt p) { return {std::llround(p.x), std::llround(p.y)}; }

}  // namespace

bool trim(std::vector<CadObject>& ring, const std::vector<pocketloop::Element>& contour, double radius) {
  const size_t n = ring.size();
  if (n == 0 || contour.empty() || !(radius > 2)) return false;
  std::vector<Curve> curves;
  curves.reserve(n);
  for (const CadObject& o : ring) curves.push_back(curveOf(o));

  // Cut every piece where another crosses it. A ring that crosses itself
  // nowhere runs a tool radius from its contour all round: each piece is
  // the offset of its source, and a corner between two comes no nearer.
  std::vector<size_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t p, size_t q) { return curves[p].x0 < curves[q].x0; });
  struct Cut {
    size_t piece;
    double t;
    Pt p;
  };
  std::vector<Cut> cuts;
  std::vector<Crossing> xs;
  const double pad = 1.0;
  for (size_t oi = 0; oi < n; ++oi) {
    const Curve& A = curves[order[oi]];
    for (size_t oj = oi + 1; oj < n; ++oj) {
      const Curve& B = curves[order[oj]];
      if (B.x0 > A.x1 + pad) break;
      if (B.y0 > A.y1 + pad || B.y1 < A.y0 - pad) continue;
      // Two lines joined end to end cross nowhere else.
      if (!A.arc && !B.arc && (sameEnd(A.a, B.a) || sameEnd(A.a, B.b) || sameEnd(A.b, B.a) || sameEnd(A.b, B.b)))
        continue;
      crossings(A, B, xs, 1.0);
      for (const Crossing& c : xs) {
        if (c.ta > 1e-9 && c.ta < 1 - 1e-9 && !atEnd(A, c.p)) cuts.push_back({order[oi], c.ta, c.p});
        if (c.tb > 1e-9 && c.tb < 1 - 1e-9 && !atEnd(B, c.p)) cuts.push_back({order[oj], c.tb, c.p});
      }
    }
  }
  if (cuts.empty()) return false;
  for (size_t i = 0; i < n; ++i) {
    cuts.push_back({i, 0.0, curves[i].a});
    cuts.push_back({i, 1.0, curves[i].b});
  }
  std::sort(cuts.begin(), cuts.end(),
            [](const Cut& p, const Cut& q) { return p.piece != q.piece ? p.piece < q.piece : p.t < q.t; });

  // Keep the stretches that lie a tool radius from the contour, give or
  // take the rounding of the stored ends.
  const Contour near(contour);
  const double limit = radius - 2.0;
  std::vector<Stretch> kept;
  bool dropped = false;
  for (size_t k = 0; k + 1 < cuts.size(); ++k) {
    const Cut &from = cuts[k], &to = cuts[k + 1];
    if (from.piece != to.piece || to.t - from.t <= 1e-12) continue;
    if (near.nearer(pointAt(curves[from.piece], (from.t + to.t) * 0.5), limit)) {
      dropped = true;
      continue;
    }
    kept.push_back({from.piece, from.t, to.t, from.p, to.p});
  }
  if (!dropped) return false;

  // Where two pieces run over each other (the offsets of a notch's sides
  // that meet the offsets beside the notch), the ring takes the stretch
  // once.
  using Key = std::tuple<std::pair<int64_t, int64_t>, std::pair<int64_t, int64_t>, bool, int32_t, int32_t, int32_t>;
  std::vector<std::pair<Key, size_t>> keys;
  for (size_t j = 0; j < kept.size(); ++j) {
    const Stretch& st = kept[j];
    const CadObject& o = ring[st.piece];
    const std::pair<int64_t, int64_t> from = grid(st.s), to = grid(st.e);
    const bool arc = curves[st.piece].arc;
    keys.push_back({Key{std::min(from, to), std::max(from, to), arc, arc ? o.x3 : 0, arc ? o.y3 : 0,
                        arc ? o.radius : 0},
                    j});
  }
  std::sort(keys.begin(), keys.end());
  std::vector<uint8_t> twice(kept.size(), 0);
  for (size_t j = 1; j < keys.size(); ++j)
    if (keys[j].first == keys[j - 1].first) twice[keys[j].second] = 1;

  // Stretches of one piece that follow each other become one again.
  std::vector<Stretch> runs;
  for (size_t j = 0; j < kept.size(); ++j) {
    if (twice[j]) continue;
    const Stretch& st = kept[j];
    if (!runs.empty() && runs.back().piece == st.piece && runs.back().t1 == st.t0) {
      runs.back().t1 = st.t1, runs.back().e = st.e;
      continue;
    }
    runs.push_back(st);
  }
  std::vector<CadObject> out;
  for (const Stretch& st : runs) {
    CadObject o = ring[st.piece];
    if (st.t0 > 0) o.x1 = roundhalf(st.s.x), o.y1 = roundhalf(st.s.y);
    if (st.t1 < 1) o.x2 = roundhalf(st.e.x), o.y2 = roundhalf(st.e.y);
    if (curves[st.piece].arc) {
      const double b = ring[st.piece].beginangle, e = ring[st.piece].endangle;
      if (st.t0 > 0) o.beginangle = roundhalf(b + (e - b) * st.t0);
      if (st.t1 < 1) o.endangle = roundhalf(b + (e - b) * st.t1);
    }
    out.push_back(o);
  }

  // What is left closes: each end meets one other end.
  const double meet = 2.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const Pt ends[2] = {{static_cast<double>(out[i].x1), static_cast<double>(out[i].y1)},
                        {static_cast<double>(out[i].x2), static_cast<double>(out[i].y2)}};
    const bool whole = out[i].kind == KindArc && gap(ends[0], ends[1]) <= meet &&
                       static_cast<double>(out[i].endangle) - out[i].beginangle > PI * TOANGLE;
    for (const Pt p : ends) {
      int meeting = whole ? 1 : 0;
      for (size_t j = 0; j < out.size(); ++j)
        if (j != i)
          meeting += (gap(p, {static_cast<double>(out[j].x1), static_cast<double>(out[j].y1)}) <= meet) +
                     (gap(p, {static_cast<double>(out[j].x2), static_cast<double>(out[j].y2)}) <= meet);
      if (meeting != 1) return false;
    }
  }
  ring = std::move(out);
  return true;
}

}  // namespace ringtrim
