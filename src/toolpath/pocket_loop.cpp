// Inward offsets of a closed contour of lines and arcs, for the passes of
// a contour pocket.
#include "toolpath/pocket_loop.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/form.h"
#include "app/objectstore.h"

namespace pocketloop {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double TWOPI = 2 * PI;

struct V {
  double x, y;
};
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y}; }
V operator+(V a, V b) { return {a.x + b.x, a.y + b.y}; }
V operator*(double k, V a) { return {k * a.x, k * a.y}; }
double dot(V a, V b) { return a.x * b.x + a.y * b.y; }
double cross(V a, V b) { return a.x * b.y - a.y * b.x; }
double len(V a) { return std::hypot(a.x, a.y); }
double dist(V a, V b) { return len(a - b); }

double wrap(double a) {
  a = std::fmod(a, TWOPI);
  return a < 0 ? a + TWOPI : a;
}

V startOf(const Element& e) { return {e.x1, e.y1}; }
V endOf(const Element& e) { return {e.x2, e.y2}; }

// The element as a chain of points (arcs in steps of at most 5 degrees).
void sample(const Element& e, std::vector<V>& out, bool withstart) {
  if (withstart) out.push_back(startOf(e));
  if (e.arc) {
    const double a0 = std::atan2(e.y1 - e.cy, e.x1 - e.cx);
    const int n = std::max(1, static_cast<int>(std::ceil(e.sweep / (5 * PI / 180))));
    for (int k = 1; k < n; ++k) {
      const double a = a0 + e.turn * e.sweep * k / n;
      out.push_back({e.cx + e.r * std::cos(a), e.cy + e.r * std::sin(a)});
    }
  }
  out.push_back(endOf(e));
}

std::vector<V> polygon(const std::vector<Element>& loop) {
  std::vector<V> p;
  for (const Element& e : loop) sample(e, p, p.empty());
  if (p.size() > 1 && dist(p.front(), p.back()) < 1e-9) p.pop_back();
  return p;
}

double area(const std::vector<V>& p) {
  double a = 0;
  for (size_t i = 0; i < p.size(); ++i) a += cross(p[i], p[(i + 1) % p.size()]);
  return a * 0.5;
}

// Distance from q to the element.
double distanceTo(const Element& e, V q) {
  const V a = startOf(e), b = endOf(e);
  if (!e.arc) {
    const V ab = b - a;
    const double l2 = dot(ab, ab);
    const double t = l2 > 0 ? std::clamp(dot(q - a, ab) / l2, 0.0, 1.0) : 0.0;
    return dist(q, a + t * ab);
  }
  const double a0 = std::atan2(a.y - e.cy, a.x - e.cx);
  const double aq = std::atan2(q.y - e.cy, q.x - e.cx);
  const double along = wrap(e.turn * (aq - a0));
  if (along <= e.sweep) return std::fabs(dist(q, {e.cx, e.cy}) - e.r);
  return std::min(dist(q, a), dist(q, b));
}

bool segmentsCross(V a, V b, V c, V d) {
  const double d1 = cross(b - a, c - a), d2 = cross(b - a, d - a);
  const double d3 = cross(d - c, a - c), d4 = cross(d - c, b - c);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool selfCrossing(const std::vector<V>& p) {
  const size_t n = p.size();
  if (n < 4) return false;
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;
      if (segmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
    }
  return false;
}

// The carrier of an element's offset: a line through p along unit u, or a
// circle about c of radius r.
struct Carrier {
  bool arc;
  V p, u;
  V c;
  double r;
  V naturalend;  // where the offset element would end if nothing trimmed it
  V naturalstart;
};

V nearestTo(V ref, V a, V b) { return dist(ref, a) <= dist(ref, b) ? a : b; }

// Where two carriers meet, the meeting nearest `ref`; failing one, the
// nearest approach, or `ref` itself.
V meet(const Carrier& A, const Carrier& B, V ref) {
  if (!A.arc && !B.arc) {
    const double den = cross(A.u, B.u);
    if (std::fabs(den) < 1e-12) return ref;
    const double t = cross(B.p - A.p, B.u) / den;
    return A.p + t * A.u;
  }
  if (A.arc != B.arc) {
    const Carrier& L = A.arc ? B : A;
    const Carrier& C = A.arc ? A : B;
    const V f = L.p - C.c;
    const double b = dot(f, L.u), c = dot(f, f) - C.r * C.r;
    const double disc = b * b - c;
    if (disc < 0) return L.p + (-b) * L.u;
    const double s = std::sqrt(disc);
    return nearestTo(ref, L.p + (-b + s) * L.u, L.p + (-b - s) * L.u);
  }
  const V d = B.c - A.c;
  const double dd = len(d);
  if (dd < 1e-9) return ref;
  const double a = (A.r * A.r - B.r * B.r + dd * dd) / (2 * dd);
  const double h2 = A.r * A.r - a * a;
  const V e = (1 / dd) * d, perp{-e.y, e.x};
  const V m = A.c + a * e;
  if (h2 <= 0) return m;
  const double h = std::sqrt(h2);
  return nearestTo(ref, m + h * perp, m - h * perp);
}

}  // namespace

std::vector<Element> closedLoop(int32_t start, bool forward, int32_t tolerance) {
  const TForm_Quorvik& f = *Form_Quorvik;
  const int32_t n = std::min(f.objnum, MAXOBJECTS);
  if (start < 0 || start >= n) return {};
  std::vector<int32_t> members;
  for (int32_t i = 0; i < n; ++i) {
    if (!selectedobj[i]) continue;
    if (objects[i].kind != KindLine && objects[i].kind != KindArc) return {};
    members.push_back(i);
  }
  const auto element = [](int32_t i, bool fwd) {
    const CadObject& o = objects[i];
    Element e;
    e.source = i;
    e.backward = !fwd;
    e.arc = o.kind == KindArc;
    e.x1 = fwd ? o.x1 : o.x2, e.y1 = fwd ? o.y1 : o.y2;
    e.x2 = fwd ? o.x2 : o.x1, e.y2 = fwd ? o.y2 : o.y1;
    if (e.arc) {
      e.cx = o.x3, e.cy = o.y3, e.r = std::fabs(static_cast<double>(o.radius));
      e.turn = fwd ? 1 : -1;
      e.sweep = (static_cast<double>(o.endangle) - o.beginangle) / 3600.0 * PI / 180.0;
    }
    return e;
  };
  if (!selectedobj[start]) return {};
  std::vector<Element> loop{element(start, forward)};
  if (loop[0].arc && loop[0].sweep <= 0) return {};
  std::vector<uint8_t> used(n, 0);
  used[start] = 1;
  const V first = startOf(loop[0]);
  const auto near = [tolerance](V a, V b) { return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance; };
  if (loop[0].arc && dist(first, endOf(loop[0])) < 1e-9) return loop;  // a whole circle
  for (size_t guard = 0; guard < members.size(); ++guard) {
    const V end = endOf(loop.back());
    if (loop.size() >= 2 && near(end, first)) return loop;
    int32_t best = -1;
    bool bestfwd = true;
    double bestd = 0;
    for (int32_t i : members) {
      if (used[i]) continue;
      const CadObject& o = objects[i];
      for (const bool fwd : {true, false}) {
        const V s{double(fwd ? o.x1 : o.x2), double(fwd ? o.y1 : o.y2)};
        if (!near(s, end)) continue;
        const double d = dist(s, end);
        if (best < 0 || d < bestd) best = i, bestfwd = fwd, bestd = d;
      }
    }
    if (best < 0) return {};
    used[best] = 1;
    loop.push_back(element(best, bestfwd));
    if (loop.back().arc && loop.back().sweep <= 0) return {};
  }
  if (loop.size() >= 2 && near(endOf(loop.back()), first)) return loop;
  return {};
}

namespace {
bool insidePolygon(const std::vector<V>& p, double x, double y) {
  bool in = false;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x) in = !in;
  }
  return in;
}
}  // namespace

bool inside(const std::vector<Element>& loop, double x, double y) { return insidePolygon(polygon(loop), x, y); }

Pass offsetInward(const std::vector<Element>& loop, double delta) {
  Pass out;
  if (loop.empty()) return out;
  const double orient = area(polygon(loop)) >= 0 ? 1.0 : -1.0;

  std::vector<Carrier> carriers;
  for (const Element& e : loop) {
    Carrier c{};
    c.arc = e.arc;
    if (!e.arc) {
      const V a = startOf(e), b = endOf(e);
      const double l = dist(a, b);
      c.u = l > 0 ? (1 / l) * (b - a) : V{1, 0};
      const V n = orient * V{-c.u.y, c.u.x};
      c.p = a + delta * n;
      c.naturalstart = c.p;
      c.naturalend = b + delta * n;
    } else {
      // The centre lies on the inside when the arc turns the way the loop does.
      const bool shrinks = (e.turn > 0) == (orient > 0);
      c.c = {e.cx, e.cy};
      c.r = shrinks ? e.r - delta : e.r + delta;
      const auto onCircle = [&](V q) {
        const V d = q - c.c;
        const double l = len(d);
        return l > 0 ? c.c + (c.r / l) * d : q;
      };
      c.naturalstart = onCircle(startOf(e));
      c.naturalend = onCircle(endOf(e));
    }
    carriers.push_back(c);
  }

  // A whole circle: a smaller circle, or nothing.
  if (loop.size() == 1) {
    if (!loop[0].arc || carriers[0].r < 1) return out;
    Element e = loop[0];
    e.r = carriers[0].r;
    e.x1 = e.x2 = carriers[0].naturalstart.x, e.y1 = e.y2 = carriers[0].naturalstart.y;
    out.elements.push_back(e);
    return out;
  }

  std::vector<size_t> active(loop.size());
  for (size_t i = 0; i < loop.size(); ++i) active[i] = i;
  std::vector<V> joins;
  std::vector<Element> result;
  for (;;) {
    const size_t m = active.size();
    if (m < 2) return out;
    joins.assign(m, {0, 0});
    for (size_t k = 0; k < m; ++k) {
      const Carrier& A = carriers[active[k]];
      const Carrier& B = carriers[active[(k + 1) % m]];
      joins[k] = meet(A, B, A.naturalend);
    }
    // The most collapsed element goes; then the joins again.
    double worst = 0;
    long worstk = -1;
    result.clear();
    for (size_t k = 0; k < m; ++k) {
      const Element& src = loop[active[k]];
      const Carrier& c = carriers[active[k]];
      const V s = joins[(k + m - 1) % m], e = joins[k];
      Element r = src;
      r.x1 = s.x, r.y1 = s.y, r.x2 = e.x, r.y2 = e.y;
      double score = 1;
      if (!src.arc) {
        score = dot(e - s, c.u) - 0.5;
      } else if (c.r < 1) {
        score = -std::numeric_limits<double>::max();
      } else {
        r.cx = c.c.x, r.cy = c.c.y, r.r = c.r;
        const double a0 = std::atan2(s.y - c.c.y, s.x - c.c.x), a1 = std::atan2(e.y - c.c.y, e.x - c.c.x);
        double sw = wrap(src.turn * (a1 - a0));
        if (dist(s, e) < 0.5 && src.sweep < PI) sw = 0;
        r.sweep = sw;
        if (sw <= 1e-9) score = -0.5;
        else if (sw > src.sweep + (TWOPI - src.sweep) * 0.5) score = -(TWOPI - sw) * c.r;
      }
      if (score < worst) worst = score, worstk = static_cast<long>(k);
      result.push_back(r);
    }
    if (worstk < 0) break;
    active.erase(active.begin() + worstk);
  }
  if (result.size() == 2 && !result[0].arc && !result[1].arc) return out;
  const std::vector<V> p = polygon(result);
  const double a = area(p);
  if (!(orient * a > 1.0)) return out;
  // What is left must be one clean loop inside the contour, everywhere at
  // the distance from it: otherwise the inside has split into parts that
  // one loop cannot follow without cutting into the contour.
  bool clean = !selfCrossing(p);
  // Drawn contours meet to the nearest unit, so an offset may come a unit
  // or two nearer than the distance where a fillet meets a line; a pass
  // across a split comes nearer by far more.
  const double slack = std::max(2.0, 0.01 * delta);
  const std::vector<V> contour = polygon(loop);
  const double spacing = std::max(50.0, delta * 0.25);
  for (size_t i = 0; i < p.size() && clean; ++i) {
    const V a = p[i], b = p[(i + 1) % p.size()];
    const int n = std::max(1, static_cast<int>(std::ceil(dist(a, b) / spacing)));
    for (int k = 0; k < n && clean; ++k) {
      const V q = a + (double(k) / n) * (b - a);
      if (!insidePolygon(contour, q.x, q.y)) clean = false;
      for (const Element& e : loop)
        if (distanceTo(e, q) < delta - slack) clean = false;
    }
  }
  if (!clean) {
    out.split = true;
    return out;
  }
  out.elements = std::move(result);
  return out;
}

}  // namespace pocketloop
