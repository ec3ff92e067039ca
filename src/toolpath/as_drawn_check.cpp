// The last look at a made ring or pass against the outline as drawn.
#include "toolpath/as_drawn_check.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "app/form.h"
#include "app/objectstore.h"
#include "geometry/convcl.h"
#include "toolpath/joints.h"
#include "toolpath/plane_curves.h"

namespace asdrawn {

namespace {

using planecurves::Pt;
using pocketloop::Element;

// What the rounding of a made piece to the store's units and the check's
// own points may take off its distance from the outline: three
// thousandths of a millimetre.
double roundingAllowance() { return 0.0003 * conv.cmtomach; }

// Ends this near each other (MachineUnit) are one joint of a made ring:
// each piece's ends are rounded to whole units on their own.
constexpr double RINGJOINT = offsetting::JOINTGAP / 2;

double startAngle(const Element& e) { return std::atan2(e.y1 - e.cy, e.x1 - e.cx); }

// Whether the arc passes the angle of q.
bool withinSweep(const Element& e, Pt q) {
  const double along = planecurves::wrap(e.turn * (std::atan2(q.y - e.cy, q.x - e.cx) - startAngle(e)));
  return along <= e.sweep;
}

double lengthOf(const Element& e) { return e.arc ? e.r * e.sweep : std::hypot(e.x2 - e.x1, e.y2 - e.y1); }

// The point the share u of the way along the element.
Pt pointAlong(const Element& e, double u) {
  if (u <= 0) return {e.x1, e.y1};
  if (u >= 1) return {e.x2, e.y2};
  if (!e.arc) return {e.x1 + u * (e.x2 - e.x1), e.y1 + u * (e.y2 - e.y1)};
  const double a = startAngle(e) + e.turn * u * e.sweep;
  return {e.cx + e.r * std::cos(a), e.cy + e.r * std::sin(a)};
}

planecurves::Curve curveOf(const Element& e) {
  planecurves::Curve k;
  k.arc = e.arc;
  k.a = {e.x1, e.y1}, k.b = {e.x2, e.y2};
  if (e.arc) k.c = {e.cx, e.cy}, k.r = e.r, k.a0 = startAngle(e), k.sw = e.turn * e.sweep;
  return k;
}

double segmentDistance(Pt q, Pt a, Pt b) {
  const Pt ab = b - a;
  const double l2 = planecurves::dot(ab, ab);
  const double t = l2 > 0 ? std::clamp(planecurves::dot(q - a, ab) / l2, 0.0, 1.0) : 0.0;
  return planecurves::dist(q, a + t * ab);
}

// Whether all of `m` lies `least` or more from the line or circle that
// `d` lies on: most pairs of pieces are told apart so without a point of
// either taken.
bool apartFromItsLineOrCircle(const Element& m, const Element& d, double least) {
  if (!d.arc) {
    const double dx = d.x2 - d.x1, dy = d.y2 - d.y1, l = std::hypot(dx, dy);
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
    const double cc = planecurves::dist(c, {m.cx, m.cy});
    nearest = std::fabs(cc - m.r), farthest = cc + m.r;
  } else {
    nearest = segmentDistance(c, {m.x1, m.y1}, {m.x2, m.y2});
    farthest = std::max(planecurves::dist(c, {m.x1, m.y1}), planecurves::dist(c, {m.x2, m.y2}));
  }
  return nearest >= d.r + least || farthest <= d.r - least;
}

}  // namespace

double endMiss(const std::vector<int32_t>& drawn) {
  struct End {
    double x, y;
    int32_t piece;
  };
  std::vector<End> ends;
  for (const int32_t i : drawn) {
    const CadObject& o = objects[i];
    // A piece shorter than the tolerance is part of the joint it lies in:
    // the ends of the pieces either side of it miss each other across it.
    if (lengthOf(pocketloop::elementOf(i, true)) < offsetting::JOINTGAP) continue;
    ends.push_back({double(o.x1), double(o.y1), i});
    ends.push_back({double(o.x2), double(o.y2), i});
    if (o.kind == KindArc)
      for (const int32_t a : {o.beginangle, o.endangle}) {
        const double w = a / 3600.0 * planecurves::PI / 180.0;
        ends.push_back({o.x3 + o.radius * std::cos(w), o.y3 + o.radius * std::sin(w), i});
      }
  }
  std::sort(ends.begin(), ends.end(), [](const End& a, const End& b) { return a.x < b.x; });
  const double within = offsetting::JOINTGAP + 1.0;
  double worst = 0;
  for (size_t k = 0; k < ends.size(); ++k) {
    double nearest = within + 1;
    for (size_t j = k; j-- > 0 && ends[k].x - ends[j].x <= within;)
      if (ends[j].piece != ends[k].piece) nearest = std::min(nearest, std::hypot(ends[k].x - ends[j].x, ends[k].y - ends[j].y));
    for (size_t j = k + 1; j < ends.size() && ends[j].x - ends[k].x <= within; ++j)
      if (ends[j].piece != ends[k].piece) nearest = std::min(nearest, std::hypot(ends[k].x - ends[j].x, ends[k].y - ends[j].y));
    if (nearest <= within) worst = std::max(worst, nearest);
  }
  return worst;
}

namespace {

Box boxOf(const Element& e);

}  // namespace

Check::Check(Outline outline, double radius) : outline_(std::move(outline)) {
  // The rules before may move a piece by as much as its ends miss, and by
  // the drawing tolerance where they take a joint, a short piece or a run
  // of chords as one: no nearer than that comes a ring they made right.
  least_ = radius - roundingAllowance() - std::max(endMiss(outline_.drawn), offsetting::JOINTGAP);
  // Points a quarter of the radius apart: between two of them the distance
  // from a piece dips by a thirty-second of the radius at most, well within
  // the drawing tolerance allowed.
  step_ = std::max(radius / 4.0, 1.0);
  for (const int32_t i : outline_.drawn) {
    drawn_.push_back(pocketloop::elementOf(i, true));
    drawnboxes_.push_back(boxOf(drawn_.back()));
  }
  for (const Element& e : outline_.loop) loopboxes_.push_back(boxOf(e));
  if (outline_.loop.empty()) return;
  polygon_ = pocketloop::polygonOf(outline_.loop);
  if (polygon_.size() < 3) return;
  double y0 = polygon_[0].y, y1 = y0;
  for (const Pt& p : polygon_) y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  const size_t count = std::max<size_t>(1, polygon_.size() / 8);
  band0_ = y0, bandh_ = std::max((y1 - y0) / static_cast<double>(count), 1.0);
  bands_.assign(count, {});
  const auto bandOf = [&](double y) {
    return std::min(count - 1, static_cast<size_t>(std::max(0.0, (y - band0_) / bandh_)));
  };
  for (size_t i = 0, j = polygon_.size() - 1; i < polygon_.size(); j = i++) {
    const auto [lo, hi] = std::minmax(polygon_[i].y, polygon_[j].y);
    for (size_t b = bandOf(lo); b <= bandOf(hi); ++b) bands_[b].push_back(static_cast<uint32_t>(j));
  }
}

namespace {

Box boxOf(const Element& e) {
  Box b{std::min(e.x1, e.x2), std::min(e.y1, e.y2), std::max(e.x1, e.x2), std::max(e.y1, e.y2)};
  if (!e.arc) return b;
  const Pt extremes[4] = {{e.cx + e.r, e.cy}, {e.cx, e.cy + e.r}, {e.cx - e.r, e.cy}, {e.cx, e.cy - e.r}};
  for (const Pt& q : extremes)
    if (withinSweep(e, q)) b = {std::min(b.x0, q.x), std::min(b.y0, q.y), std::max(b.x1, q.x), std::max(b.y1, q.y)};
  return b;
}

}  // namespace

// Ray casting to the right, over the sides in the point's band: a side
// from polygon_[j] to the point after it.
bool Check::onItsSide(double x, double y) const {
  if (bands_.empty()) return true;
  const size_t count = bands_.size();
  const size_t b = std::min(count - 1, static_cast<size_t>(std::max(0.0, (y - band0_) / bandh_)));
  bool in = false;
  for (const uint32_t j : bands_[b]) {
    const Pt& p = polygon_[j];
    const Pt& q = polygon_[(j + 1) % polygon_.size()];
    if ((q.y > y) != (p.y > y) && x < (p.x - q.x) * (y - q.y) / (p.y - q.y) + q.x) in = !in;
  }
  return in == outline_.inside;
}

Finding Check::nearer(const Element& m, const Box& mb, const Element& d, const Box& db, double least,
                      Fault fault) const {
  if (mb.x0 - db.x1 >= least || db.x0 - mb.x1 >= least || mb.y0 - db.y1 >= least || db.y0 - mb.y1 >= least) return {};
  if (apartFromItsLineOrCircle(m, d, least) || apartFromItsLineOrCircle(d, m, least)) return {};
  const int steps = std::max(1, static_cast<int>(std::ceil(lengthOf(m) / step_)));
  for (int k = 0; k <= steps; ++k) {
    const Pt p = pointAlong(m, static_cast<double>(k) / steps);
    if (pocketloop::distanceTo(d, p.x, p.y) < least) return {fault, p.x, p.y};
  }
  return {};
}

Finding Check::against(const Element& m, const std::vector<Element>& pieces, const std::vector<Box>& boxes,
                       double least, Fault fault) const {
  const Box mb = boxOf(m);
  for (size_t k = 0; k < pieces.size(); ++k)
    if (const Finding f = nearer(m, mb, pieces[k], boxes[k], least, fault)) return f;
  return {};
}

Finding Check::of(const std::vector<Element>& made) const {
  std::vector<planecurves::Crossing> crossings;
  for (const Element& m : made) {
    if (const Finding f = against(m, drawn_, drawnboxes_, least_, Fault::Near)) return f;
    if (outline_.loop.empty()) continue;
    const Pt mid = pointAlong(m, 0.5);
    if (!onItsSide(mid.x, mid.y)) return {Fault::OtherSide, mid.x, mid.y};
    const Box mb = boxOf(m);
    const planecurves::Curve mc = curveOf(m);
    for (size_t k = 0; k < outline_.loop.size(); ++k) {
      const Box& lb = loopboxes_[k];
      if (mb.x0 > lb.x1 || lb.x0 > mb.x1 || mb.y0 > lb.y1 || lb.y0 > mb.y1) continue;
      planecurves::crossings(mc, curveOf(outline_.loop[k]), crossings, 0.0);
      if (!crossings.empty()) return {Fault::Across, crossings[0].p.x, crossings[0].p.y};
    }
  }
  return {};
}

planecurves::Pt Check::placeOf(const Finding& f) const {
  Pt best{f.x, f.y};
  double bestd = -1;
  for (const Element& d : drawn_) {
    const Pt q = pocketloop::nearestOn(d, {f.x, f.y});
    if (const double dd = planecurves::dist(q, {f.x, f.y}); bestd < 0 || dd < bestd) best = q, bestd = dd;
  }
  return best;
}

std::vector<uint8_t> strayPieces(const std::vector<Element>& made) {
  const size_t n = made.size();
  std::vector<uint8_t> stray(n, 0);
  // The ends by the cells they lie in, cells twice the joint wide: an end
  // within a joint of another lies in the same or a neighbouring cell.
  constexpr double CELL = 2 * RINGJOINT;
  const auto cellOf = [](double v) { return static_cast<int64_t>(std::floor(v / CELL)); };
  const auto keyOf = [](int64_t i, int64_t j) { return (static_cast<uint64_t>(i) << 32) ^ (static_cast<uint64_t>(j) & 0xffffffffu); };
  const auto endOf = [&](size_t e) { return e % 2 ? Pt{made[e / 2].x2, made[e / 2].y2} : Pt{made[e / 2].x1, made[e / 2].y1}; };
  std::unordered_map<uint64_t, std::vector<uint32_t>> cells;
  cells.reserve(2 * n);
  for (size_t e = 0; e < 2 * n; ++e) {
    const Pt p = endOf(e);
    cells[keyOf(cellOf(p.x), cellOf(p.y))].push_back(static_cast<uint32_t>(e));
  }
  const auto met = [&](size_t e) {
    const Pt p = endOf(e);
    const size_t piece = e / 2;
    if (planecurves::dist(p, endOf(e ^ 1)) <= RINGJOINT && lengthOf(made[piece]) > RINGJOINT) return true;
    for (int64_t i = cellOf(p.x) - 1; i <= cellOf(p.x) + 1; ++i)
      for (int64_t j = cellOf(p.y) - 1; j <= cellOf(p.y) + 1; ++j)
        if (auto it = cells.find(keyOf(i, j)); it != cells.end())
          for (const uint32_t o : it->second)
            if (o / 2 != piece && !stray[o / 2] && planecurves::dist(p, endOf(o)) <= RINGJOINT) return true;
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
