#pragma once
// Lines and arcs in the plane, and where two of them cross: shared by the
// inward passes of a contour pocket and the trimming of offset rings, so
// both cut their pieces at the same points.
#include <cmath>
#include <vector>

namespace planecurves {

constexpr double PI = 3.14159265358979323846;
constexpr double TWOPI = 2 * PI;

struct Pt {
  double x, y;
};
inline Pt operator-(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
inline Pt operator+(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
inline Pt operator*(double k, Pt a) { return {k * a.x, k * a.y}; }
inline double dot(Pt a, Pt b) { return a.x * b.x + a.y * b.y; }
inline double cross(Pt a, Pt b) { return a.x * b.y - a.y * b.x; }
inline double len(Pt a) { return std::hypot(a.x, a.y); }
// The angle between the ways a and b, from 0 to π.
inline double turnBetween(Pt a, Pt b) { return std::fabs(std::atan2(cross(a, b), dot(a, b))); }
inline double dist(Pt a, Pt b) { return len(a - b); }

// An angle brought into [0, 2π).
inline double wrap(double a) {
  a = std::fmod(a, TWOPI);
  return a < 0 ? a + TWOPI : a;
}

// A line from a to b, or an arc about c of radius r from the angle a0
// turning by the signed sweep sw. Points are taken by the share t of the
// way along, 0 at a and 1 at b.
struct Curve {
  bool arc = false;
  Pt a{0, 0}, b{0, 0};
  Pt c{0, 0};
  double r = 0, a0 = 0, sw = 0;
};

inline Pt pointAt(const Curve& k, double t) {
  if (t <= 0) return k.a;
  if (t >= 1) return k.b;
  if (!k.arc) return k.a + t * (k.b - k.a);
  const double ang = k.a0 + k.sw * t;
  return {k.c.x + k.r * std::cos(ang), k.c.y + k.r * std::sin(ang)};
}

// Whether q lies within `reach` (on each axis) of an end of the curve.
inline bool atEnd(const Curve& k, Pt q, double reach) {
  return (std::fabs(q.x - k.a.x) < reach && std::fabs(q.y - k.a.y) < reach) ||
         (std::fabs(q.x - k.b.x) < reach && std::fabs(q.y - k.b.y) < reach);
}

// The share of the way along an arc at which it passes the angle of q;
// above 1 when the arc does not reach it. A point within `reach` of an end
// is that end.
inline double arcShare(const Curve& k, Pt q, double reach) {
  const double sweep = std::fabs(k.sw);
  if (!(sweep > 0)) return 2.0;
  if (std::fabs(q.x - k.a.x) < reach && std::fabs(q.y - k.a.y) < reach) return 0.0;
  if (std::fabs(q.x - k.b.x) < reach && std::fabs(q.y - k.b.y) < reach) return 1.0;
  const double along = wrap((std::atan2(q.y - k.c.y, q.x - k.c.x) - k.a0) * (k.sw < 0 ? -1 : 1));
  return along > TWOPI - 1e-12 ? 0.0 : along / sweep;
}

// Where A and B cross: the shares along each and the point.
struct Crossing {
  double ta, tb;
  Pt p;
};

// The points where A and B cross. A point within `reach` of an end of
// both is where one is joined on to the other, not a crossing; with a
// reach of 0 every meeting counts. Arcs on one circle never cross.
inline void crossings(const Curve& A, const Curve& B, std::vector<Crossing>& out, double reach) {
  out.clear();
  const auto within = [](double t) { return t >= -1e-9 && t <= 1 + 1e-9; };
  if (!A.arc && !B.arc) {
    const Pt r = A.b - A.a, s = B.b - B.a;
    const double den = cross(r, s);
    if (std::fabs(den) <= 1e-12 * len(r) * len(s)) return;
    const Pt w = B.a - A.a;
    const double t = cross(w, s) / den, u = cross(w, r) / den;
    if (within(t) && within(u)) out.push_back({t, u, A.a + t * r});
    return;
  }
  if (A.arc != B.arc) {
    const Curve& L = A.arc ? B : A;
    const Curve& C = A.arc ? A : B;
    const Pt d = L.b - L.a, f = L.a - C.c;
    const double a2 = dot(d, d), b2 = dot(f, d), c2 = dot(f, f) - C.r * C.r;
    if (a2 <= 0) return;
    const double disc = b2 * b2 - a2 * c2;
    if (disc < 0) return;
    const double sq = std::sqrt(disc);
    for (const double t : {(-b2 - sq) / a2, (-b2 + sq) / a2}) {
      if (!within(t)) continue;
      const Pt p = L.a + t * d;
      if (atEnd(L, p, reach) && atEnd(C, p, reach)) continue;
      const double u = arcShare(C, p, reach);
      if (u > 1 + 1e-9) continue;
      out.push_back(A.arc ? Crossing{u, t, p} : Crossing{t, u, p});
      if (sq == 0) break;
    }
    return;
  }
  const Pt d = B.c - A.c;
  const double dd = len(d);
  if (dd < 1e-9) return;
  const double a = (A.r * A.r - B.r * B.r + dd * dd) / (2 * dd);
  const double h2 = A.r * A.r - a * a;
  if (h2 < 0) return;
  const Pt e = (1 / dd) * d, across{-e.y, e.x};
  const Pt m = A.c + a * e;
  const double h = std::sqrt(h2);
  for (const double sgn : {1.0, -1.0}) {
    const Pt p = m + (sgn * h) * across;
    if (atEnd(A, p, reach) && atEnd(B, p, reach)) continue;
    const double ta = arcShare(A, p, reach), tb = arcShare(B, p, reach);
    if (ta <= 1 + 1e-9 && tb <= 1 + 1e-9) out.push_back({ta, tb, p});
    if (h == 0) break;
  }
}

}  // namespace planecurves
