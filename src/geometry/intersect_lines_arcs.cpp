// Intersections of lines and arcs.
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/numbers.h"
#include "geometry/compute.h"
#include "geometry/geometry_internal.h"
#include "geometry/walk.h"

using namespace geom;

namespace {
struct Segment {
  double x1, y1, x2, y2;
};

// The segment with its end points ordered by x.
Segment orderedByX(const CadObject& o) {
  if (o.x2 < o.x1) return {double(o.x2), double(o.y2), double(o.x1), double(o.y1)};
  return {double(o.x1), double(o.y1), double(o.x2), double(o.y2)};
}

bool between(double v, double a, double b) { return v >= std::min(a, b) && v <= std::max(a, b); }
// How many steps after the current one leave a branch of the arc-arc walk
// unchanged. The walked point P is (u, v) from circle A's centre and moves
// by at most `stepmove` a step; the branch's gap is |v + root| (v measured
// away from the branch's half of the circle, root = sqrt(D) its half chord
// at u). That gap is never below P's distance from the circle, nor below v;
// both move by at most `stepmove` a step. Above it, the gap grows by at
// most stepmove * (1 + |du/root|-slope) a step while the half chord keeps
// at least half its length. `margin` covers the rounding of every gap.
int64_t passableSteps(WalkBranch::Wait wait, double u, double v, double root, double D, double RA, double margin,
                      double stepmove) {
  switch (wait) {
    case WalkBranch::EveryStep:
      return 0;
    case WalkBranch::Nothing:
      return stepsToSkip(1e300, stepmove);
    case WalkBranch::GapBelow10: {
      const double dist = std::fabs(std::sqrt(u * u + v * v) - std::fabs(RA));
      return stepsToSkip(std::max(dist, v) - 10.0 - margin, stepmove);
    }
    case WalkBranch::GapAbove10: {
      if (!(D > 0) || !(root >= 1.0)) return 0;
      const double gap = std::fabs(v + root);
      const double reach = std::sqrt(RA * RA - 0.25 * D);  // |u| at which the half chord is halved
      const double slope = 1.0 + reach / (0.5 * root);
      const int64_t within = stepsToSkip(reach - std::fabs(u), stepmove);
      return std::min(within, stepsToSkip(10.0 - margin - gap, stepmove * slope));
    }
  }
  return 0;
}

// A closer look at a step of the arc-arc walk where the bounds above pass
// over only a few steps at a time: circles that nearly coincide keep a gap
// near 10, or falling slowly, for thousands of steps. The walked point
// P = B + RB (cos t, sin t) is (u, v) from circle A's centre; the high
// branch is looked at mirrored (v negated), so that each branch's signed gap
// is h = v + root(u), root = sqrt(RA^2 - u^2), and its gap |h|. The bounds
// hold for the exact h at each step's computed angle; the rounding bounds
// say how far a computed value lies from the exact one.
struct StepLook {
  double u, v, root;          // at the current step; root only where D > 0
  double Ud, Udd, Vd, Vdd;    // derivatives of u and v by the angle
  double RA, RB;              // |radii|
  double eu, eP, eD, last;    // rounding of u, of v, of D = RA^2 - u^2, of the last operations of a gap
  bool whole;                 // arc A is a whole circle: every step with D > 0 is valid
  double N, eN, pull;         // u^2 + v^2 - RA^2 and its rounding; 2 RB |B - A|
};

// Each step moves the angle by at least dmin and at most dmax, whatever
// the rounding of an angle of up to 2^31 units.
const double dmin = unitsToRadians(1) * (1 - 1e-4), dmax = unitsToRadians(1) * (1 + 1e-4);

// The gap over the next stretch as a Taylor polynomial in the angle: h' and
// h'' at the current step (to within e1, e2) and a bound H3 on |h'''| while
// |u| stays below `reach`, where the half chord keeps 0.89 of its length.
// `maxspan`: how far the angle may go before |u| can pass `reach`; `eps`: how
// far a computed gap in that stretch lies from the exact one.
struct Taylor {
  bool ok = false;
  double h = 0, g = 0, eps = 0, h1 = 0, h2 = 0, e1 = 0, e2 = 0, H3 = 0, maxspan = 0;
};

Taylor taylorAt(const StepLook& k) {
  Taylor m;
  const double RA = k.RA, RB = k.RB, root = k.root;
  if (!(root >= 1.0) || !(RB > 0)) return m;
  const double eroot = 1.01 * k.eD / root + 2e-16 * root;
  if (!(eroot < 0.01 * root)) return m;
  const double rmin = 0.89 * root, r3 = rmin * rmin * rmin;
  const double reach = std::sqrt(RA * RA - rmin * rmin) * (1 - 1e-12);
  m.eps = k.eP + 1.01 * k.eD / (0.99 * rmin) + 2e-16 * RA + k.last;
  // h' = v' - w u', h'' = v'' - (RA^2 / root^3) u'^2 - w u'', w = u / root;
  // h''' = v''' - 3 RA^2 u u'^3 / root^5 - 3 RA^2 u' u'' / root^3 - w u'''.
  const double w = k.u / root;
  const double ew = 1.01 * (k.eu + RA * eroot / (0.99 * root)) / root + 1e-15 * (1 + RA / root);
  const double T = (RA * RA / (root * root * root)) * k.Ud * k.Ud;
  m.h1 = k.Vd - w * k.Ud;
  m.h2 = k.Vdd - T - w * k.Udd;
  m.e1 = RB * (ew + 2e-15 * (1 + RA / root));
  m.e2 = RB * (ew + 2e-15 * (1 + RA / root)) + std::fabs(T) * (3.1 * eroot / (0.99 * root) + 1e-14) +
         1e-15 * RB * RB * RA * RA / (0.97 * root * root * root);
  m.H3 = RB * (1 + reach / rmin + 3 * RB * RA * RA / r3 + 3 * RB * RB * RA * RA * reach / (r3 * rmin * rmin));
  m.h = k.v + root;
  m.g = std::fabs(m.h);
  // |u| moves by at most |u'| x + RB x^2 / 2 over an angle x.
  const double du = reach - std::fabs(k.u) - k.eu, aUd = std::fabs(k.Ud) + 1e-15 * RB;
  m.maxspan = du > 0 ? 2 * du / (aUd + std::sqrt(aUd * aUd + 2 * RB * du)) * (1 - 1e-9) : 0.0;
  m.ok = m.maxspan > 0 && std::isfinite(m.H3) && std::isfinite(m.e2);
  return m;
}

// Steps over which the exact gap moves by less than `room`.
int64_t stepsWithin(const Taylor& m, double room) {
  if (!m.ok || !(room > 0)) return 0;
  // |h(x) - h(0)| <= A x + B x^2 + C x^3: the largest x keeping that within
  // room lies between lo, where each term is at most a third of it, and
  // three times lo.
  const double A = std::fabs(m.h1) + m.e1, B = std::fabs(m.h2) + m.e2, C = 0.5 * m.H3;
  const auto moves = [&](double x) { return ((C * x + B) * x + A) * x; };
  double lo = std::min({room / (3 * A), std::sqrt(room / (3 * B)), std::cbrt(room / (3 * C))});
  if (lo < m.maxspan) {
    double hi = std::min(3 * lo, m.maxspan);
    if (moves(hi) <= room) lo = hi;
    else
      for (int i = 0; i < 6; ++i) {
        const double mid = 0.5 * (lo + hi);
        (moves(mid) <= room ? lo : hi) = mid;
      }
  }
  const double x = std::min(lo, m.maxspan);
  return stepsToSkip(x * (1 - 1e-6), dmax);
}

// Steps of an open run that can be passed over: up to the step after them
// the exact gap keeps its sign and falls by more than twice the rounding a
// step, so each computed gap is below the one before.
int64_t runStepsTaylor(const Taylor& m) {
  if (!m.ok || !(m.g > m.eps)) return 0;
  const double sg = m.h > 0 ? 1.0 : -1.0;
  const double thr = 2.0 * m.eps / dmin * (1 + 1e-6);
  // -sg h' >= a + b x - H3 x^2 / 2 over an angle x; at least thr up to span.
  const double a = -sg * m.h1 - m.e1 - thr;
  if (!(a > 0)) return 0;
  const double b = -sg * m.h2 - m.e2;
  double span = std::min(m.maxspan, 2 * a / (std::sqrt(b * b + 2 * m.H3 * a) - b));
  const double hmax = std::fabs(m.h1) + m.e1 + (std::fabs(m.h2) + m.e2) * span + 0.5 * m.H3 * span * span;
  span = std::min(span, (m.g - m.eps) / hmax);
  if (!(span > 0)) return 0;
  const int64_t n = stepsToSkip(span * (1 - 1e-6), dmax);
  return n > 1 ? n - 1 : 0;
}

// Whether the steps within an angle X of the current one leave a branch
// that waits as `wait` as it is, from the ranges u, v and their slopes keep
// over it (from the values at the current step, every further derivative
// of u and v being at most RB): every step there is invalid (beyond circle
// A's x range), or the gap stays on the side of 10 the branch waits for;
// for an open run (on a whole circle A), every step is valid and each
// computed gap lies below the one before. The slopes keep this tight near
// the sides of circle A too, where root changes too fast for the Taylor
// bound.
bool spanKeeps(const StepLook& k, WalkBranch::Wait wait, double X) {
  if (wait == WalkBranch::Nothing) return true;
  const double RA = k.RA, RB = k.RB;
  const double q = RB * X * X * 0.5 * (1 + 1e-9) + 1e-15 * RB * (1 + X);
  const double ulo = std::min(k.u, k.u + k.Ud * X) - q - k.eu, uhi = std::max(k.u, k.u + k.Ud * X) + q + k.eu;
  const double amin = (ulo <= 0 && uhi >= 0) ? 0.0 : std::min(std::fabs(ulo), std::fabs(uhi));
  const double amax = std::max(std::fabs(ulo), std::fabs(uhi));
  if (amin > (RA + k.eu) * (1 + 1e-15)) return true;
  if (wait != WalkBranch::EveryStep) {
    const double vlo = std::min(k.v, k.v + k.Vd * X) - q - k.eP, vhi = std::max(k.v, k.v + k.Vd * X) + q + k.eP;
    const double sd = std::sqrt(k.eD) + 1e-15 * RA;
    const double rlo = (amax >= RA ? 0.0 : std::sqrt(RA * RA - amax * amax)) - sd;
    const double rhi = std::sqrt(std::max(0.0, RA * RA - amin * amin)) + sd;
    const double hlo = vlo + std::max(0.0, rlo), hhi = vhi + rhi;
    if (wait == WalkBranch::GapBelow10 ? hlo > 10.0 + k.last || hhi < -(10.0 + k.last)
                                       : hlo > -(10.0 - k.last) && hhi < 10.0 - k.last)
      return true;
  }
  // The gap's slope over the span: h' = v' + root'(u) u', where root'(u) =
  // -u / root(u) falls as u grows, so its range is its values at the ends
  // of u's range; that keeps the slope tight near the sides of circle A,
  // where root changes fast. Every step is then valid, with root above 1.
  if (!(k.root > 0) || !(RA * RA - amax * amax > 2 * k.eD)) return false;
  const double rlo = std::sqrt(RA * RA - amax * amax);
  if (!(rlo > 1.0)) return false;
  const auto slope = [&](double u) {
    const double r = std::sqrt(RA * RA - u * u), d = -u / r;
    return std::pair{d, std::fabs(d) * (1e-12 + 4e-16 * RA * RA / (r * r))};
  };
  const auto [s1, t1] = slope(uhi);
  const auto [s2, t2] = slope(ulo);
  const double rdlo = s1 - t1, rdhi = s2 + t2;
  const double udlo = std::min(k.Ud, k.Ud + k.Udd * X) - q, udhi = std::max(k.Ud, k.Ud + k.Udd * X) + q;
  const double p[4] = {rdlo * udlo, rdlo * udhi, rdhi * udlo, rdhi * udhi};
  const double pm = std::max({std::fabs(p[0]), std::fabs(p[1]), std::fabs(p[2]), std::fabs(p[3])}) * 1e-15;
  const double dlo = std::min(k.Vd, k.Vd + k.Vdd * X) - q + std::min({p[0], p[1], p[2], p[3]}) - pm;
  const double dhi = std::max(k.Vd, k.Vd + k.Vdd * X) + q + std::max({p[0], p[1], p[2], p[3]}) + pm;
  const double eps = k.eP + std::min(std::sqrt(k.eD), 1.01 * k.eD / rlo) + 2e-16 * RA + k.last;
  const double h = k.v + k.root;
  if (wait == WalkBranch::EveryStep) {
    // Each exact gap below the one before by more than twice the rounding,
    // and no sign change of h.
    if (!k.whole || !(std::fabs(h) > eps)) return false;
    const double thr = 2.0 * eps / dmin * (1 + 1e-6);
    if (!(h > 0 ? dhi < -thr : dlo > thr)) return false;
    return std::fabs(h) - eps - X * std::max(std::fabs(dlo), std::fabs(dhi)) > 0;
  }
  // h (v - root) = u^2 + v^2 - RA^2 = N, the power of the walked point about
  // circle A, which changes by at most 2 RB |B - A| a radian: where the
  // circles nearly coincide N changes slowly while v and root change fast.
  const double den = std::fabs(k.v - k.root), dN = k.pull * X + k.eN;
  const double dden = RB * (1 + amax / rlo) * X * (1 + 1e-12) + eps;
  if (den - dden > 0 && (wait == WalkBranch::GapBelow10 ? std::fabs(k.N) - dN > (10.0 + eps) * (den + dden)
                                                         : std::fabs(k.N) + dN < (10.0 - eps) * (den - dden)))
    return true;
  const double hlo = h - eps + X * std::min(0.0, dlo), hhi = h + eps + X * std::max(0.0, dhi);
  if (wait == WalkBranch::GapBelow10) return hlo > 10.0 + eps || hhi < -(10.0 + eps);
  return hlo > -(10.0 - eps) && hhi < 10.0 - eps;
}

// Steps after the current one that a branch waiting as `wait` lets the walk
// pass over, by the closer look; `left`: the steps to the arc's end;
// `known`: what the walk may pass over anyway. The spans looked over start
// from `hint`, the span that held at the branch's last look, as a stretch
// the walk passes over is mostly followed by one of about its length.
int64_t closerLook(const StepLook& k, WalkBranch::Wait wait, int64_t left, int64_t known, int64_t& hint) {
  if (wait == WalkBranch::Nothing) return stepsToSkip(1e300, dmax);
  const bool run = wait == WalkBranch::EveryStep;
  if (run && !k.whole) return 0;
  // An open run is passed over up to a step whose gap must still be worked
  // out, so the angle looked over reaches one step further.
  const int64_t least = run ? 2 : 16, most = int64_t(1) << 21;
  const auto keeps = [&](int64_t n) { return spanKeeps(k, wait, static_cast<double>(run ? n + 1 : n) * dmax); };
  int64_t best = 0, n = std::min(most, std::max({least, hint, 2 * known}));
  if (keeps(n)) {
    for (best = n; best < most && keeps(2 * best);) best *= 2;
  } else {
    for (n /= 2; n >= least && n > known; n /= 2)
      if (keeps(n)) {
        best = n;
        break;
      }
  }
  hint = std::max(best, least);
  if (run || best < 64) {
    const Taylor m = taylorAt(k);
    best = std::max(best, run ? runStepsTaylor(m)
                              : stepsWithin(m, wait == WalkBranch::GapBelow10 ? m.g - 10.0 - 2 * m.eps
                                                                                : 10.0 - m.g - 2 * m.eps));
  }
  return run ? std::min(best, std::max<int64_t>(left - 1, 0)) : best;
}

// Where the walked point P of circle B comes near one of the curves that
// part the plane by what a step of the walk against a whole circle A
// shows: circle A moved up and moved down by 10 (a gap of exactly 10 lies
// on one of them) and the vertical lines through A's sides (where a step
// turns valid or invalid). A stretch of B that keeps `near` from the
// circles and `side` from the lines shows at every step what its first
// step shows: an exact gap differs from 10 by at least P's distance from
// those circles, and a computed gap lies within `near` of the exact one
// where the half chord is long enough (see the walk). Each curve's
// condition is one of the angle alone: a function K + M cos(t - phi) of P
// (its squared distance from a centre, or its x) within a range, that is
// cos(t - phi) within (lo, hi), give or take `eta` for the rounding.
class Boundaries {
  static constexpr double kPi = 3.14159265358979323846;

 public:
  Boundaries(double xA, double yA, double RA, double xB, double yB, double RB, double near, double side)
      : xA_(xA), yA_(yA), RA_(RA), xB_(xB), yB_(yB), RB_(RB), side_(side), gaperr_(0.5 * near) {
    const double R = std::fabs(RA), rho = std::fabs(RB);
    dlen_ = std::hypot(xB - xA, yB - yA), psi_ = std::atan2(yB - yA, xB - xA);
    // P = B + RB (cos t, sin t): a negative radius turns the angle by half a turn.
    const double flip = RB < 0 ? kPi : 0.0;
    for (int k = 0; k < 2; ++k) {
      const double dx = xB - xA, dy = yB - (yA + (k == 0 ? 10.0 : -10.0)), dc = std::hypot(dx, dy);
      const double K = dc * dc + rho * rho, M = 2 * rho * dc;
      const double glo = R > near ? (R - near) * (R - near) : -1e300, ghi = (R + near) * (R + near);
      curve(K, M, std::atan2(dy, dx) - flip, glo, ghi, 1e-14 * (ghi + K));
    }
    for (int k = 0; k < 2; ++k) {
      const double X = xA + (k == 0 ? R : -R);
      curve(xB, rho, -flip, X - side, X + side, 1e-14 * (std::fabs(X) + std::fabs(xB) + rho + side));
    }
  }

  // Steps t + 1 .. t + n (n at most `left`) that keep as far from the
  // curves as step t: the first step of the danger nearest ahead, less
  // one, checked over the whole stretch, or halved until it checks.
  int64_t clearSteps(int64_t t, int64_t left) const {
    if (left <= 0 || always_) return 0;
    const double th = unitsToRadians(static_cast<double>(t));
    double ahead = 1e300;
    for (int i = 0; i < n_; ++i) ahead = std::min(ahead, nextDanger(c_[i], th));
    int64_t n = left;
    if (ahead < 4.0e12 * dmin) n = std::min(n, static_cast<int64_t>(std::floor(ahead / dmax)) - 1);
    // A few steps are not worth the check: the walk takes them as they come.
    if (n < 8) return 0;
    for (int tries = 0; tries < 4 && n > 0; ++tries, n /= 2)
      if (keepsClear(t, t + n)) return n;
    return 0;
  }

  // Steps t + 1 .. t + n of an open run of one branch that the walk may
  // pass over: up to step t + n + 1 each computed gap lies below the one
  // before, and the other branch sees nothing (the stretch keeps clear of
  // the curves). The branch's signed gap is h = sigma v + root(u) (sigma
  // 1 for the low branch, -1 for the high one), h0 at step t as computed,
  // `root` the half chord there. The stretch looked at reaches to where h
  // would fall to 0 at its present slope, and is halved until it checks.
  int64_t runSteps(int64_t t, int64_t left, int sigma, double h0, double root) const {
    if (!(std::fabs(h0) > 2 * gaperr_) || !(root > 0) || left < 16) return 0;
    const double th = unitsToRadians(static_cast<double>(t));
    const double co = std::cos(th), si = std::sin(th);
    const double slope = RB_ * ((xB_ - xA_) * si - (yB_ - yA_) * co + sigma * h0 * co) / root;
    if (!(slope * h0 < 0)) return 0;
    const double reach = std::fabs(h0 / slope) / dmax;
    int64_t n = left - 1;
    if (reach < 4.0e12) n = std::min(n, static_cast<int64_t>(0.98 * reach) - 1);
    for (int tries = 0; tries < 6 && n >= 8; ++tries, n /= 2)
      if (runKeeps(t, n, sigma, h0) && keepsClear(t, t + n)) return n;
    return 0;
  }

 private:
  // The range of cos(angle - phi) over the angles from th0 to th1: within
  // its values at the ends, or reaching 1 or -1 where the span holds a
  // whole or a half turn. Rounding of the angles widens the span.
  static std::pair<double, double> cosRange(double th0, double th1, double phi) {
    const double w = 1e-14 * (std::fabs(th0) + std::fabs(th1) + std::fabs(phi)) + 1e-12;
    const double a = th0 - phi - w, b = th1 - phi + w;
    if (!(b - a < 2 * kPi - 1e-6)) return {-1.0, 1.0};
    const double ca = std::cos(a), cb = std::cos(b);
    double cmin = std::min(ca, cb), cmax = std::max(ca, cb);
    const double slack = 1e-9;
    if (2 * kPi * std::ceil((a - slack) / (2 * kPi)) <= b + slack) cmax = 1;
    if (kPi + 2 * kPi * std::ceil((a - kPi - slack) / (2 * kPi)) <= b + slack) cmin = -1;
    return {cmin - 1e-15, cmax + 1e-15};
  }

  // Over the angles of steps t .. t + n + 1, with u = P - A and S = (B - A) x
  // (cos, sin) = |B - A| sin(angle - psi): h' = RB (S + sigma h cos) / root,
  // as root = h - sigma v. Where |u| stays `side` within |RA|, every step is
  // valid and root at most |RA|. With h1 the gap at step t + n + 1 on the
  // side of h0, wherever h lies between h1 and h0 (each grown by the
  // rounding) the bounds on S + sigma h cos give h' the sign that takes h
  // toward 0: h cannot leave that range toward 0 and come back to h1, nor
  // leave it at h0's end, so it stays there and |h| falls all the way, each
  // step by more than twice the rounding of a computed gap.
  bool runKeeps(int64_t t, int64_t n, int sigma, double h0) const {
    const double th0 = unitsToRadians(static_cast<double>(t)), th1 = unitsToRadians(static_cast<double>(t + n + 1));
    const double R = std::fabs(RA_), rho = std::fabs(RB_);
    // Step t + n + 1 as the walk works it out.
    const double co = std::cos(th1), si = std::sin(th1);
    const double Px = xB_ + RB_ * co, Py = yB_ + RB_ * si;
    const double D = RA_ * RA_ - (Px - xA_) * (Px - xA_);
    if (!(D > 0)) return false;
    const double root = std::sqrt(D);
    const double h1 = sigma > 0 ? Py - (yA_ - root) : (yA_ + root) - Py;
    if ((h1 > 0) != (h0 > 0) || !(std::fabs(h1) > 2 * gaperr_)) return false;
    const auto [c0, c1] = cosRange(th0, th1, 0.0);
    const double dx = xB_ - xA_, eu = 1e-14 * (std::fabs(xA_) + std::fabs(xB_) + rho);
    const double ulo = dx + std::min(RB_ * c0, RB_ * c1) - eu, uhi = dx + std::max(RB_ * c0, RB_ * c1) + eu;
    if (!(std::max(std::fabs(ulo), std::fabs(uhi)) <= R - side_)) return false;
    const auto [s0, s1] = cosRange(th0, th1, psi_ + 0.5 * kPi);
    const double eS = 1e-14 * (dlen_ + 1);
    // sigma h cos for h from h1 to h0 (each grown by the rounding) and cos in its range.
    const double sg = h0 > 0 ? 1.0 : -1.0;
    const double ha = sigma * sg * (std::fabs(h1) - gaperr_) * (1 - 1e-15);
    const double hb = sigma * sg * (std::fabs(h0) + gaperr_) * (1 + 1e-15);
    const double p0 = std::min({ha * c0, ha * c1, hb * c0, hb * c1}) - 1e-15 * std::fabs(hb);
    const double p1 = std::max({ha * c0, ha * c1, hb * c0, hb * c1}) + 1e-15 * std::fabs(hb);
    const double Flo = dlen_ * s0 - eS + p0, Fhi = dlen_ * s1 + eS + p1;
    // h' takes h toward 0 where RB F has the sign opposite to h0's.
    const double fmin = (RB_ > 0) == (h0 > 0) ? -Fhi : Flo;
    return fmin > 0 && dmin * rho * fmin / R * (1 - 1e-12) > 2 * gaperr_;
  }

  struct Curve {
    double phi, lo, hi, eta;
  };

  void curve(double K, double M, double phi, double glo, double ghi, double err) {
    if (!(M > 1e-6)) {
      // No turn of B moves P across it: near it everywhere, or nowhere.
      if (K + err > glo && K - err < ghi) always_ = true;
      return;
    }
    const Curve c{phi, (glo - K) / M, (ghi - K) / M, err / M + 1e-13};
    if (c.lo - c.eta >= 1 || c.hi + c.eta <= -1) return;
    if (c.lo - c.eta <= -1 && c.hi + c.eta >= 1) always_ = true;
    c_[n_++] = c;
  }

  // How far the angle goes on from th before cos(th - phi) enters the
  // curve's range (grown a little: the check decides); 0 within it.
  static double nextDanger(const Curve& c, double th) {
    const double g = 4 * c.eta + 1e-9;
    const double L = std::max(c.lo - g, -1.0), H = std::min(c.hi + g, 1.0);
    double a = std::fmod(th - c.phi, 2 * kPi);
    if (a < 0) a += 2 * kPi;
    const double now = std::cos(a);
    if (now > L && now < H) return 0.0;  // within it already
    double best = 1e300;
    const auto entry = [&](double e) {
      double d = e - a;
      if (d < 0) d += 2 * kPi;
      best = std::min(best, d);
    };
    if (H < 1) entry(std::acos(H));
    if (L > -1) entry(2 * kPi - std::acos(L));
    return best;
  }

  // Whether every step from t0 to t1 keeps cos(angle - phi) outside each
  // curve's range.
  bool keepsClear(int64_t t0, int64_t t1) const {
    const double th0 = unitsToRadians(static_cast<double>(t0)), th1 = unitsToRadians(static_cast<double>(t1));
    for (int i = 0; i < n_; ++i) {
      const Curve& c = c_[i];
      const auto [cmin, cmax] = cosRange(th0, th1, c.phi);
      if (!(cmax + c.eta <= c.lo || cmin - c.eta >= c.hi)) return false;
    }
    return true;
  }

  double xA_, yA_, RA_, xB_, yB_, RB_, side_, gaperr_, dlen_ = 0, psi_ = 0;
  Curve c_[4];
  int n_ = 0;
  bool always_ = false;
};
}  // namespace

double ComputeClass::FindIntersectionLineLine(CadObject a, CadObject b) {
  TRACE("ComputeClass::FindIntersectionLineLine");
  TForm_Quorvik& f = *Form_Quorvik;
  // A segment of zero length meets nothing.
  if ((a.x1 == a.x2 && a.y1 == a.y2) || (b.x1 == b.x2 && b.y1 == b.y2)) return INTERSECTION_NONE;
  const Segment A = orderedByX(a), B = orderedByX(b);
  const double X1 = A.x1, Y1 = A.y1, X2 = A.x2, Y2 = A.y2;
  const double U1 = B.x1, V1 = B.y1, U2 = B.x2, V2 = B.y2;
  double w = 0, c1 = 0, r = 0, c2 = 0;
  if (X1 != X2) w = (Y2 - Y1) / (X2 - X1), c1 = Y1 - X1 * w;
  if (U1 != U2) r = (V2 - V1) / (U2 - U1), c2 = V1 - U1 * r;
  double x, y;
  if (X1 == X2 && U1 == U2) return INTERSECTION_NONE;
  else if (Y1 == Y2 && V1 == V2) return INTERSECTION_NONE;
  else if (X1 == X2 && V1 == V2) x = X1, y = V1;
  else if (Y1 == Y2 && U1 == U2) x = U1, y = Y1;
  else if (X1 == X2) x = X1, y = r * X1 + c2;
  else if (U1 == U2) x = U1, y = w * U1 + c1;
  else if (Y1 == Y2) x = (Y1 - c2) / r, y = Y1;
  else if (V1 == V2) x = (V1 - c1) / w, y = V1;
  else if (std::fabs(w - r) > 0.000001) {
    x = (c2 - c1) / (w - r);
    y = w * x + c1;
  } else return INTERSECTION_NONE;
  const int32_t ix = roundhalf(x), iy = roundhalf(y);
  if (ix < X1 || ix > X2 || ix < U1 || ix > U2 || !between(iy, Y1, Y2) || !between(iy, V1, V2))
    return INTERSECTION_NONE;
  f.intersectionx1 = ix;
  f.intersectiony1 = iy;
  return INTERSECTION_FOUND;
}

double ComputeClass::FindIntersectionLineArc(CadObject line, CadObject arc, double rx, double ry) {
  TRACE("ComputeClass::FindIntersectionLineArc");
  TForm_Quorvik& f = *Form_Quorvik;
  f.intersectionx1 = f.intersectiony1 = f.intersectionx2 = f.intersectiony2 = EMPTYSLOT;
  f.intersectionfx1 = f.intersectionfy1 = f.intersectionfx2 = f.intersectionfy2 = EMPTYSLOT;
  double d[2] = {1000000, 1000000};
  const Segment L = orderedByX(line);
  const double X1 = L.x1, Y1 = L.y1, X2 = L.x2, Y2 = L.y2;
  const double cx = arc.x3, cy = arc.y3, R = arc.radius;
  double px[2], py[2];
  bool out[2] = {false, false};
  if (X1 == X2) {
    const double D = R * R - (X1 - cx) * (X1 - cx);
    if (D < 0) return INTERSECTION_NONE;
    px[0] = px[1] = X1;
    py[0] = cy + std::sqrt(D);
    py[1] = cy - std::sqrt(D);
  } else if (Y1 == Y2) {
    const double D = R * R - (Y1 - cy) * (Y1 - cy);
    if (D < 0) return INTERSECTION_NONE;
    px[0] = cx + std::sqrt(D);
    px[1] = cx - std::sqrt(D);
    py[0] = py[1] = Y1;
  } else {
    const double m = (Y2 - Y1) / (X2 - X1);
    const double q = Y1 - m * X1;
    const double a = m * m + 1;
    const double b = 2 * m * (q - cy) - 2 * cx;
    const double c = cx * cx + (q - cy) * (q - cy) - R * R;
    const double D = b * b - 4 * a * c;
    if (D + f.arcdiscriminanttolerance < 0) return INTERSECTION_NONE;
    const double s = std::sqrt(std::fabs(D));
    px[0] = (-b + s) / (2 * a);
    px[1] = (-b - s) / (2 * a);
    for (int k = 0; k < 2; ++k) {
      if (px[k] + f.intersectionslack < X1 || px[k] - f.intersectionslack > X2) out[k] = true;
      else py[k] = m * px[k] + q;
    }
  }
  int32_t* sx[2] = {&f.intersectionx1, &f.intersectionx2};
  int32_t* sy[2] = {&f.intersectiony1, &f.intersectiony2};
  double* fx[2] = {&f.intersectionfx1, &f.intersectionfx2};
  double* fy[2] = {&f.intersectionfy1, &f.intersectionfy2};
  for (int k = 0; k < 2; ++k) {
    if (!out[k]) {
      if (!PointWithinArcAngularRange(arc, px[k], py[k])) out[k] = true;
    }
    if (!out[k]) {
      const int32_t ix = roundhalf(px[k]), iy = roundhalf(py[k]);
      if (ix < X1 || ix > X2 || (Y1 != Y2 && !between(iy, Y1, Y2))) out[k] = true;
      else {
        *sx[k] = ix, *sy[k] = iy;
        *fx[k] = px[k], *fy[k] = py[k];
        d[k] = std::sqrt((rx - px[k]) * (rx - px[k]) + (ry - py[k]) * (ry - py[k]));
      }
    }
    if (out[k]) {
      *sx[k] = *sy[k] = EMPTYSLOT;
      *fx[k] = *fy[k] = EMPTYSLOT;
    }
  }
  if (d[1] < d[0] && !out[1]) {
    std::swap(f.intersectionx1, f.intersectionx2);
    std::swap(f.intersectiony1, f.intersectiony2);
    std::swap(f.intersectionfx1, f.intersectionfx2);
    std::swap(f.intersectionfy1, f.intersectionfy2);
  }
  if ((out[0] && out[1]) || (f.intersectionx1 > 1000000 && f.intersectionx2 > 1000000)) return INTERSECTION_NONE;
  return INTERSECTION_FOUND;
}

double ComputeClass::FindIntersectionArcArc(CadObject a, CadObject b, double rx, double ry) {
  TRACE("ComputeClass::FindIntersectionArcArc");
  TForm_Quorvik& f = *Form_Quorvik;
  f.intersectionx1 = f.intersectiony1 = f.intersectionx2 = f.intersectiony2 = EMPTYSLOT;
  const double xA = a.x3, yA = a.y3, RA = a.radius;
  const double xB = b.x3, yB = b.y3, RB = b.radius;
  WalkBranch low(2), high(2);
  // Passing over steps: the gap is a vertical distance to a point of circle
  // A (radius |RA|: a stored radius may be negative), so it is never below
  // the walked point's distance from that circle.
  const double margin = 1e-3 + 1e-6 * (std::fabs(xA) + std::fabs(yA) + std::fabs(RA) + std::fabs(xB) +
                                       std::fabs(yB) + std::fabs(RB));
  const double stepmove = std::fabs(RB) * unitsToRadians(1) * (1 + 1e-9);
  // A whole circle stored from angle 0 holds every point but its centre
  // (the common case of joints between offset arcs): no angle to compute.
  const bool whole = fastpaths && a.beginangle == 0 && a.endangle == 1296000;
  auto onA = [&](double px, double py) { return whole ? !(px == xA && py == yA) : withinArcRange(a, px, py); };
  // Rounding bounds for the closer look: P within eP of the point at the
  // computed angle (cos and sin within an ulp), u within eu, D within eD.
  const double M = std::fabs(xA) + std::fabs(yA) + std::fabs(RA) + std::fabs(xB) + std::fabs(yB) + std::fabs(RB) + 1;
  const double eu = 2e-14 * M, eP = 1.02e-14 * M;
  const double eD = 3 * eu * (std::fabs(RA) + eu) + 4e-16 * RA * RA;
  const double pull = 2 * std::fabs(RB) * std::hypot(xB - xA, yB - yA) * (1 + 1e-12);
  int64_t hintlow = 0, hinthigh = 0;
  // Against a whole circle, a stretch where no step can change anything
  // (every step of it far from where a gap passes 10 or a step turns
  // valid), and an open run whose gaps provably fall step after step, are
  // passed over whole.
  std::optional<Boundaries> bounds;
  if (whole && std::fabs(RA) > 4 * margin && std::fabs(RB) >= 1) {
    // At least `margin` inside a side, D >= |RA| margin: the computed root
    // lies within eD / sqrt(|RA| margin) of the exact one, the gap within
    // that and the rounding of the point and of two subtractions. Twice
    // that keeps a computed gap on its exact side of 10.
    const double gaperr = eP + eD / std::sqrt(std::fabs(RA) * margin) + 1e-15 * M;
    bounds.emplace(xA, yA, RA, xB, yB, RB, 2 * gaperr + 1e-9, margin);
  }
  for (int64_t t = b.beginangle; t <= b.endangle; ++t) {
    const double th = unitsToRadians(static_cast<double>(t));
    const double co = std::cos(th), si = std::sin(th);
    const double Px = xB + RB * co, Py = yB + RB * si;
    const double D = RA * RA - (Px - xA) * (Px - xA);
    double root = 0;
    if (D >= 0) {
      root = std::sqrt(D);
      const double q1 = yA - root, q2 = yA + root;
      if (onA(Px, q1)) low.step(std::fabs(Py - q1), Px, Py);
      if (onA(Px, q2)) high.step(std::fabs(Py - q2), Px, Py);
    }
    // Steps whose point lies beyond circle A's x range are invalid for both
    // branches whatever their state; far from circle A, a step can only
    // count while a slot waits for its release.
    int64_t skip = 0;
    if (bounds && low.waits() != WalkBranch::EveryStep && high.waits() != WalkBranch::EveryStep)
      skip = bounds->clearSteps(t, static_cast<int64_t>(b.endangle) - t);
    else if (bounds && D > 0 && (low.waits() == WalkBranch::EveryStep) != (high.waits() == WalkBranch::EveryStep)) {
      const bool lowrun = low.waits() == WalkBranch::EveryStep;
      skip = bounds->runSteps(t, static_cast<int64_t>(b.endangle) - t, lowrun ? 1 : -1,
                              lowrun ? Py - (yA - root) : (yA + root) - Py, root);
    }
    if (skip > 0) {
      t += skip;
      continue;
    }
    if (D < 0) skip = stepsToSkip(std::fabs(Px - xA) - std::fabs(RA) - margin, stepmove);
    if (skip == 0 && low.quiet() && high.quiet()) {
      const double dc = std::sqrt((Px - xA) * (Px - xA) + (Py - yA) * (Py - yA));
      skip = stepsToSkip(std::fabs(dc - std::fabs(RA)) - 10.0 - margin, stepmove);
    }
    if (skip == 0 && fastpaths) {
      const int64_t sl = passableSteps(low.waits(), Px - xA, Py - yA, root, D, RA, margin, stepmove);
      if (sl > 0) skip = std::min(sl, passableSteps(high.waits(), Px - xA, yA - Py, root, D, RA, margin, stepmove));
    }
    if (fastpaths && skip < (int64_t(1) << 20) && std::isfinite(Px) && std::isfinite(Py)) {
      const double u = Px - xA, v = Py - yA;
      StepLook k{u, v, D > 0 ? root : 0.0, -RB * si, -RB * co, RB * co, -RB * si, std::fabs(RA), std::fabs(RB), eu, eP,
                 eD, 1e-14 * M, whole, u * u + v * v - RA * RA,
                 eu * (2 * std::fabs(u) + eu) + eP * (2 * std::fabs(v) + eP) + 1e-15 * (u * u + v * v + RA * RA), pull};
      const int64_t left = static_cast<int64_t>(b.endangle) - t;
      const int64_t sl = closerLook(k, low.waits(), left, skip, hintlow);
      if (sl > skip) {
        k.v = yA - Py, k.Vd = -k.Vd, k.Vdd = -k.Vdd;
        skip = std::max(skip, std::min(sl, closerLook(k, high.waits(), left, skip, hinthigh)));
      }
    }
    if (skip > 0) t = skip >= static_cast<int64_t>(b.endangle) - t ? static_cast<int64_t>(b.endangle) : t + skip;
  }
  // Final choice over slots 1, 2 of the first branch, then 3, 4.
  const WalkBranch* br[2] = {&low, &high};
  double cx = EMPTYSLOT, cy = EMPTYSLOT, cd = 1000000;
  bool any = false, firstslot = true;
  for (const WalkBranch* w : br) {
    for (int i = 0; i < w->slots(); ++i) {
      if (!w->found(i)) {
        firstslot = false;
        continue;
      }
      any = true;
      const double d = std::sqrt((rx - w->x(i)) * (rx - w->x(i)) + (ry - w->y(i)) * (ry - w->y(i)));
      if (firstslot || d < cd) cx = w->x(i), cy = w->y(i), cd = d;
      firstslot = false;
    }
  }
  f.intersectionx1 = roundhalf(cx);
  f.intersectiony1 = roundhalf(cy);
  return any ? INTERSECTION_FOUND : INTERSECTION_NONE;
}
