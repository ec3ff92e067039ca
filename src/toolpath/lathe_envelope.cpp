// The outline a turning tool may follow over a profile: the upper boundary
// of the profile grown by the allowance (each segment swept by a disc), or
// a level line where that stands higher. Following it, a pass never comes
// nearer the finished part than the allowance, whatever the profile's
// faces, slopes and curves do; a copy of the profile moved up by the
// allowance would run along a face at no distance at all.
#include "toolpath/lathe_envelope.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/form.h"
#include "app/numbers.h"
#include "app/objectstore.h"

namespace {

constexpr double PI = 3.14159265359;
constexpr double NONE = -std::numeric_limits<double>::infinity();

// One piece of the grown profile's upper boundary, over x in [a, b]: a
// straight line from (a, ya) to (b, yb), the upper half of a circle, or (a
// == b) a single height standing at one x (a face, when nothing is grown).
struct Piece {
  enum Kind { Line, Cap, Spot } kind;
  double a, b, ya, yb;  // Line: ends; Spot: a, ya
  double cx, cy, r;     // Cap
};

class Envelope {
 public:
  Envelope(const std::vector<LatheSeg>& profile, double allowance, double level) : level_(level) {
    grow_ = allowance > 0 ? allowance : 0.0;
    for (const LatheSeg& s : profile) add(s);
    // Pieces by stretch of x, so a height looks only at the pieces over it.
    if (pieces_.empty()) return;
    lo_ = pieces_[0].a;
    double hi = pieces_[0].b;
    for (const Piece& p : pieces_) lo_ = std::min(lo_, p.a), hi = std::max(hi, p.b);
    const size_t n = std::clamp<size_t>(pieces_.size(), 1, 4096);
    width_ = std::max((hi - lo_) / double(n), 1.0);
    buckets_.assign(n, {});
    for (size_t i = 0; i < pieces_.size(); ++i)
      for (size_t b = bucket(pieces_[i].a); b <= bucket(pieces_[i].b); ++b) buckets_[b].push_back(i);
  }

  // Height at x: side 0 at x itself, -1 the limit from smaller x, +1 the
  // limit from greater x (where a face or the end of a rounded corner
  // makes the outline jump).
  double at(double x, int side) const {
    double y = level_;
    if (buckets_.empty()) return y;
    for (const size_t i : buckets_[bucket(x)]) {
      const Piece& p = pieces_[i];
      if (p.kind == Piece::Spot) {
        if (side == 0 && x == p.a) y = std::max(y, p.ya);
        continue;
      }
      const bool inside = side == 0 ? (p.a <= x && x <= p.b) : side < 0 ? (p.a < x && x <= p.b) : (p.a <= x && x < p.b);
      if (!inside) continue;
      if (p.kind == Piece::Line) {
        const double t = p.b > p.a ? (x - p.a) / (p.b - p.a) : 0.0;
        y = std::max(y, p.ya + (p.yb - p.ya) * t);
      } else {
        const double dx = x - p.cx;
        y = std::max(y, p.cy + std::sqrt(std::max(0.0, p.r * p.r - dx * dx)));
      }
    }
    return y;
  }

  // Where the outline may jump or bend sharply: the ends of every piece.
  std::vector<double> breaks() const {
    std::vector<double> b;
    for (const Piece& p : pieces_) b.push_back(p.a), b.push_back(p.b);
    return b;
  }
  double grow() const { return grow_; }

 private:
  void add(const LatheSeg& s) {
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const double len = std::hypot(dx, dy);
    if (grow_ > 0) {
      for (const auto& [x, y] : {std::pair{s.x1, s.y1}, std::pair{s.x2, s.y2}})
        pieces_.push_back({Piece::Cap, x - grow_, x + grow_, 0, 0, x, y, grow_});
    }
    if (std::fabs(dx) < 1e-9 || len < 1e-9) {
      // A face (or a point): nothing grown, it stands at its x alone; grown,
      // its rounded top is the cap of its higher end.
      if (grow_ <= 0) pieces_.push_back({Piece::Spot, s.x1, s.x1, std::max(s.y1, s.y2), 0, 0, 0, 0});
      return;
    }
    // The side of the segment facing up, moved out by the growth.
    double nx = -dy / len, ny = dx / len;
    if (ny < 0) nx = -nx, ny = -ny;
    double ax = s.x1 + grow_ * nx, ay = s.y1 + grow_ * ny, bx = s.x2 + grow_ * nx, by = s.y2 + grow_ * ny;
    if (ax > bx) std::swap(ax, bx), std::swap(ay, by);
    pieces_.push_back({Piece::Line, ax, bx, ay, by, 0, 0, 0});
  }

  size_t bucket(double x) const {
    const double k = std::floor((x - lo_) / width_);
    return static_cast<size_t>(std::clamp(k, 0.0, double(buckets_.size() - 1)));
  }

  double level_;
  double grow_ = 0;
  std::vector<Piece> pieces_;
  double lo_ = 0, width_ = 1;
  std::vector<std::vector<size_t>> buckets_;
};

struct DPt {
  double x, y;
};

// Samples the smooth stretch between two breaks: evenly first (close
// enough that no rounded corner hides between two samples), then halving
// at whole units wherever the straight piece is more than a quarter unit
// off the outline.
void refine(const Envelope& e, DPt a, DPt b, std::vector<DPt>& out, int depth) {
  const double mx = std::floor((a.x + b.x) * 0.5);
  if (mx <= std::min(a.x, b.x) || mx >= std::max(a.x, b.x) || depth > 40) {
    out.push_back(b);
    return;
  }
  const double my = e.at(mx, 0);
  if (std::fabs(my - (a.y + b.y) * 0.5) > 0.25) {
    refine(e, a, {mx, my}, out, depth + 1);
    refine(e, {mx, my}, b, out, depth + 1);
  } else {
    out.push_back(b);
  }
}

// Whether dropping b (between a and c) keeps the path where it may be:
// the straight piece from a to c lies at most `above` below b and at most
// a unit above it (material left there).
bool droppable(LathePt a, LathePt c, LathePt b, double above) {
  if (a.x == c.x) return b.x == a.x && b.y >= std::min(a.y, c.y) && b.y <= std::max(a.y, c.y);
  if (b.x < std::min(a.x, c.x) || b.x > std::max(a.x, c.x)) return false;
  const double yc = a.y + (double(c.y) - a.y) * (double(b.x) - a.x) / (double(c.x) - a.x);
  const double d = yc - b.y;
  return d >= -above && d <= 1.0;
}

}  // namespace

std::vector<LathePt> latheEnvelopePath(const std::vector<LatheSeg>& profile, double allowance, double level,
                                       int32_t from, int32_t to) {
  const Envelope e(profile, allowance, level);
  const int dir = to < from ? -1 : 1;
  const int behind = -dir, ahead = dir;
  const double lo = std::min(from, to), hi = std::max(from, to);
  std::vector<double> xs{double(from), double(to)};
  for (double b : e.breaks())
    if (b > lo && b < hi) xs.push_back(b);
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  if (dir < 0) std::reverse(xs.begin(), xs.end());

  std::vector<DPt> pts;
  auto emit = [&](double x, double y) {
    if (!std::isfinite(y)) return;
    if (pts.empty() || pts.back().x != x || pts.back().y != y) pts.push_back({x, y});
  };
  // A quarter unit at most between a rounded corner and its samples.
  const double spacing = e.grow() > 0 ? std::max(2.0, std::sqrt(2.0 * e.grow())) : 0.0;
  for (size_t i = 0; i < xs.size(); ++i) {
    const double x = xs[i];
    if (i > 0) emit(x, e.at(x, behind));
    emit(x, e.at(x, 0));
    if (i + 1 == xs.size()) break;
    DPt a{x, e.at(x, ahead)};
    emit(a.x, a.y);
    const double xe = xs[i + 1];
    const int n = spacing > 0 ? std::max(1, static_cast<int>(std::ceil(std::fabs(xe - x) / spacing))) : 1;
    for (int k = 1; k <= n; ++k) {
      const double xk = k == n ? xe : std::round(x + (xe - x) * k / n);
      const DPt b{xk, k == n ? e.at(xe, behind) : e.at(xk, 0)};
      std::vector<DPt> seg;
      refine(e, a, b, seg, 0);
      for (const DPt& p : seg) emit(p.x, p.y);
      a = b;
    }
  }

  // Whole units: x to the nearest, y upward, so rounding only moves away.
  std::vector<LathePt> q;
  for (const DPt& p : pts) {
    const LathePt r{roundhalf(p.x), static_cast<int32_t>(std::clamp(std::ceil(p.y - 1e-7), -2e9, 2e9))};
    if (q.empty() || !(q.back() == r)) q.push_back(r);
  }
  // Straight runs as one element.
  const double above = e.grow() > 0 ? 0.25 : 0.0;
  std::vector<LathePt> out;
  size_t i = 0;
  if (!q.empty()) out.push_back(q[0]);
  while (i + 1 < q.size()) {
    size_t best = i + 1;
    for (size_t c = i + 2; c < q.size() && c < i + 200; ++c) {
      bool ok = true;
      for (size_t k = i + 1; k < c && ok; ++k) ok = droppable(q[i], q[c], q[k], above);
      if (!ok) break;
      best = c;
    }
    out.push_back(q[best]);
    i = best;
  }
  return out;
}

std::vector<LathePt> latheRecordPoints(const CadObject& o, int32_t step) {
  std::vector<LathePt> pts;
  if (o.kind == KindLine) return {{o.x1, o.y1}, {o.x2, o.y2}};
  if (o.kind == KindArc) {
    std::vector<double> angles{o.beginangle / 3600.0};
    const double end = o.endangle / 3600.0;
    for (double a = o.beginangle / 3600.0 + 15; a < end; a += 15) angles.push_back(a);
    angles.push_back(end);
    pts.push_back({o.x1, o.y1});
    const double R = std::fabs(static_cast<double>(o.radius));
    for (size_t k = 1; k < angles.size(); ++k) {
      const double a0 = angles[k - 1], a1 = angles[k];
      const double mid = (a0 + a1) * 0.5 * PI / 180.0, half = (a1 - a0) * 0.5 * PI / 180.0;
      // Bulging away from the axis, the arc has the material inside it: the
      // piece goes out along the tangents to where they meet.
      if (std::sin(mid) > 1e-9 && half > 1e-9 && half < PI / 4) {
        const double rt = R / std::cos(half) + 1.0;
        pts.push_back({roundhalf(o.x3 + rt * std::cos(mid)), roundhalf(o.y3 + rt * std::sin(mid))});
      }
      if (k + 1 == angles.size()) {
        pts.push_back({o.x2, o.y2});
      } else {
        // Half a unit to the air side, so rounding never takes the point in.
        const double r = a1 * PI / 180.0, rr = std::sin(r) > 0 ? R + 0.5 : R - 0.5;
        pts.push_back({roundhalf(o.x3 + rr * std::cos(r)), roundhalf(o.y3 + rr * std::sin(r))});
      }
    }
    return pts;
  }
  // A parabola, in its own frame for a rotated one; without a usable step
  // one chord.
  const bool rotated = o.kind == KindRotatedSpline;
  const double t = o.radius * PI / 180.0 / 3600.0;
  const double c = std::cos(t), s = std::sin(t);
  auto world = [&](double x, double y) {
    if (!rotated) return LathePt{roundhalf(x), roundhalf(y)};
    return LathePt{roundhalf(o.beginangle + c * x - s * y), roundhalf(o.endangle + s * x + c * y)};
  };
  pts.push_back(world(o.x1, o.y1));
  if (step >= 1)
    for (int64_t x = int64_t{o.x1} + step; x < o.x2; x += step)
      pts.push_back(world(double(x), o.coefa * double(x) * double(x) + o.coefb * double(x) + o.coefc));
  pts.push_back(world(o.x2, o.y2));
  return pts;
}

std::vector<LatheSeg> latheContourSegments(int32_t objcount, int32_t dy) {
  std::vector<LatheSeg> segs;
  const int32_t n = std::min(objcount, MAXOBJECTS);
  const int32_t step = Form_Quorvik ? Form_Quorvik->parabolaexportdeltax : 100;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t k = objects[i].kind;
    if (!revolutionobj[i] || (k != KindLine && k != KindArc && k != KindSpline && k != KindRotatedSpline)) continue;
    const std::vector<LathePt> p = latheRecordPoints(objects[i], step);
    for (size_t j = 1; j < p.size(); ++j)
      segs.push_back({double(p[j - 1].x), double(p[j - 1].y) + dy, double(p[j].x), double(p[j].y) + dy});
  }
  return segs;
}
