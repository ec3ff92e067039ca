/*
 * Converts between screen pixels, view coordinates and machine coordinates, and decides which
 * exact point a click stands for. A free click becomes either its own position or the current grid
 * node; a click near an object becomes one of that object's snap points. For the latter,
 * objectSnap builds an ordered candidate list and chooseSnap takes the closest enabled entry,
 * returning its one-based position as the code. Callers interpret that code, so the order of the
 * lists must not change. The nearest object and the nearest points on it are read from shared
 * state and must already match the click.
 */
#include "engine/point_resolution.h"

#include <cmath>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "engine/click.h"
#include "geometry/compute.h"
#include "geometry/convcl.h"
#include "geometry/geometry_internal.h"

namespace engine {

namespace {
constexpr double PI = 3.14159265359;
// Coordinate given to a rejected tangent point. It still fits an int32_t, and its distance lies
// far beyond the limit of 1000000 in chooseSnap.
constexpr double FAR = 1000000000.0;

double dist(double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); }

int32_t clampInt(double v) { return roundhalf(v); }
}  // namespace

// Pixel 100 with scroll 50, zoom 2 and origin 10 gives 85. The zoom must not be zero.
double pixelToView(double p, double scroll, double zoom, double origin) { return (p + scroll) / zoom + origin; }

// Limits the value before the cast, so a far-off point at high zoom stays on its own side instead
// of wrapping round.
int32_t canvasCoord(int64_t v) {
  constexpr int64_t LIMIT = 1000000000;
  return static_cast<int32_t>(v > LIMIT ? LIMIT : v < -LIMIT ? -LIMIT : v);
}

int32_t viewToPixel(double v, double origin, double zoom, double scroll) {
  // Reverses pixelToView: 85 with the same settings gives 100. The subtraction runs in 64 bits,
  // ahead of the limit.
  return canvasCoord(roundhalf64((v - origin) * zoom) - static_cast<int64_t>(scroll));
}

ViewPoint clickView(const TForm_Quorvik& f, int32_t x, int32_t y) {
  return {pixelToView(x, f.scrollx, f.zoomfactor, f.originx), pixelToView(y, f.scrolly, f.zoomfactor, f.originy)};
}

ViewPoint gridView(const TForm_Quorvik& f) {
  return {(f.scrollx + f.gridpointfx) / f.zoomfactor + f.originx,
          (f.scrolly + f.gridpointfy) / f.zoomfactor + f.originy};
}

bool gridSnapOn(const TForm_Quorvik& f) { return f.snapgrid && f.snapon; }

// With replacePixel and grid snapping on, the caller's click context is changed too, so later
// steps see the node's pixel. Without grid snapping it is left alone.
ViewPoint freePoint(const TForm_Quorvik& f, ClickContext& c, bool replacePixel) {
  if (!gridSnapOn(f)) return clickView(f, c.x, c.y);
  if (replacePixel) {
    c.x = f.gridpointx;
    c.y = f.gridpointy;
  }
  return gridView(f);
}

MachinePoint viewToMachine(ViewPoint v) {
  DoubleObject d;
  d.x1 = v.x;
  d.y1 = v.y;
  d.kind = KindLine;
  // The result arrives in the global machobj, so it is copied out at once; another conversion
  // would overwrite it.
  conv.PixelToMachineDouble(d);
  return {machobj.x1, machobj.y1};
}

ViewPoint machineToView(MachinePoint m) { return {m.x * conv.machtopix, m.y * conv.machtopix}; }

ScreenPoint machineToScreen(const TForm_Quorvik& f, MachinePoint m) {
  const ViewPoint v = machineToView(m);
  return {viewToPixel(v.x, f.originx, f.zoomfactor, f.scrollx), viewToPixel(v.y, f.originy, f.zoomfactor, f.scrolly)};
}

// For a rotated parabola, radius is the rotation in 1/3600 degree, and beginangle and endangle are
// the shift in x and y. With radius 324000, local (10, 0) lands at (beginangle, endangle + 10).
void rotatedToDrawing(const CadObject& o, double x, double y, double& wx, double& wy) {
  const double t = o.radius / 3600.0 * PI / 180.0;
  wx = std::cos(t) * x - std::sin(t) * y + o.beginangle;
  wy = std::sin(t) * x + std::cos(t) * y + o.endangle;
}

SnapResult chooseSnap(const SnapCandidate* cand, int count) {
  SnapResult r;
  double best = 1000000.0;
  for (int i = 0; i < count; ++i) {
    const SnapCandidate& k = cand[i];
    // Skipped entries still count in i, so a code means the same point whichever snaps are
    // switched on.
    if (!k.offered || !k.flag) continue;
    // The first entry is taken at any distance; later ones must be strictly closer, so a tie keeps
    // the earlier. Distances 5, 3, 3 give code 2.
    if (i == 0 || k.distance < best) {
      r.code = i + 1;
      r.point = k.point;
      best = k.distance;
    }
  }
  return r;
}

TangentPoint arcTangentPoint(const CadObject& arc, double sx, double sy, double cx, double cy) {
  TangentPoint t;
  const double Cx = arc.x3, Cy = arc.y3, R = arc.radius;
  // Without a tangent from inside the circle there is nothing to offer; a start level with the
  // centre would divide by zero below.
  if (std::fabs(sy - Cy) <= 0.000001 || dist(sx, sy, Cx, Cy) <= R) return t;
  // Both touching points lie on the line y = m x + b. Putting it into the circle's equation gives
  // the quadratic in x. For centre (10, 0), radius 3 and start (10, 5): m = 0, b = 1.8, roots 12.4
  // and 7.6.
  const double m = -(Cx - sx) / (Cy - sy);
  const double b = (Cx * Cx + Cy * Cy - R * R - Cx * sx - Cy * sy) / (Cy - sy);
  const double A = m * m + 1;
  const double B = 2 * m * (b - Cy) - 2 * Cx;
  const double D = (b - Cy) * (b - Cy) + Cx * Cx - R * R;
  const double disc = B * B - 4 * A * D;
  if (disc <= 0.000001 || std::fabs(A) <= 0.000001) return t;
  const double roots[2] = {(std::sqrt(disc) - B) / (2 * A), (-B - std::sqrt(disc)) / (2 * A)};
  if (roots[0] < 0 && roots[1] < 0) return t;
  double px[2] = {FAR, FAR}, py[2] = {FAR, FAR};
  int dropped = 0, tried = 0;
  for (int i = 0; i < 2; ++i) {
    const double x = roots[i];
    if (x < 0) continue;
    ++tried;
    const double h = R * R - (x - Cx) * (x - Cx);
    if (h <= 0.000001) {
      ++dropped;
      continue;
    }
    // Each x belongs to two circle points. The upper is tried first and kept if its tangent slope
    // equals the slope to the start; otherwise the lower is taken.
    double y = Cy + std::sqrt(h);
    if (std::fabs(y - Cy) > 0.000001 && std::fabs(sx - x) > 0.000001) {
      const double normal = -(x - Cx) / (y - Cy);
      const double toS = (sy - y) / (sx - x);
      if (std::fabs(normal - toS) > 0.000001) y = Cy - std::sqrt(h);
    } else {
      ++dropped;
      continue;
    }
    // Accepted only when its angle about the centre lies on the arc.
    const double dx = x - Cx, dy = y - Cy;
    double a;
    if (std::fabs(dx) < 0.000001) a = dy > 0 ? 90.0 : -90.0;
    else if (std::fabs(dy) < 0.000001) a = dx > 0 ? 0.0 : 180.0;
    else {
      const double E = std::atan(std::fabs(dy) / std::fabs(dx)) * 57.29577951307855;
      if (dx > 0 && dy > 0) a = E;
      else if (dx < 0 && dy > 0) a = 180 - E;
      else if (dx < 0 && dy < 0) a = E - 180;
      else a = -E;
    }
    // Arc angles count in 1/3600 degree. Both angles are folded into plus or minus 648000, half a
    // turn, before they are compared.
    double pa = a * 3600, ba = arc.beginangle;
    while (pa > 648000) pa -= 1296000;
    while (pa < -648000) pa += 1296000;
    while (ba > 648000) ba -= 1296000;
    while (ba < -648000) ba += 1296000;
    double r = pa - ba;
    // Carries an arc across the half turn: begin 600000 and point -600000 differ by -1200000,
    // which becomes 96000.
    if (pa < 0 && ba >= 0) r += 1296000;
    const double span = static_cast<double>(arc.endangle) - arc.beginangle;
    if (r >= 0 && r <= span) {
      px[i] = x;
      py[i] = y;
    }
  }
  // A point that was found but lies off the arc is still offered, with FAR coordinates, and loses
  // by distance.
  if (tried > 0 && dropped == tried && dropped == 2) return t;
  t.offered = true;
  // The nearer to the click; on equal distance the second.
  const double d0 = dist(px[0], py[0], cx, cy), d1 = dist(px[1], py[1], cx, cy);
  const int k = d0 < d1 ? 0 : 1;
  t.x = px[k];
  t.y = py[k];
  return t;
}

TangentPoint parabolaTangentPoint(const CadObject& par, double sx, double sy, double cx, double cy) {
  TangentPoint t;
  const bool rotated = par.kind == KindRotatedSpline;
  const double th = par.radius / 3600.0 * PI / 180.0;
  // Inverse of rotatedToDrawing. It changes the by-value copies of start and click, so everything
  // up to the last step works in the parabola's own axes.
  auto toLocal = [&](double& x, double& y) {
    if (!rotated) return;
    const double dx = x - par.beginangle, dy = y - par.endangle;
    x = std::cos(th) * dx + std::sin(th) * dy;
    y = -std::sin(th) * dx + std::cos(th) * dy;
  };
  toLocal(sx, sy);
  toLocal(cx, cy);
  const double a = par.coefa, b = par.coefb, c = par.coefc;
  // a x0^2 - 2 a Sx x0 - (b Sx + c - Sy) = 0
  const double qa = a, qb = -2 * a * sx, qc = -(b * sx + c - sy);
  const double disc = qb * qb - 4 * qa * qc;
  if (disc <= 0.000001 || a == 0.0) return t;
  t.offered = true;
  const double roots[2] = {(std::sqrt(disc) + 2 * a * sx) / (2 * a), (2 * a * sx - std::sqrt(disc)) / (2 * a)};
  double px[2], py[2];
  auto between = [](int32_t v, int32_t p, int32_t q) { return (v >= p && v <= q) || (v >= q && v <= p); };
  for (int i = 0; i < 2; ++i) {
    const int32_t rx = roundhalf(roots[i]);
    px[i] = roots[i];
    // The rounded root must lie between an end point and the middle point x3, in either direction.
    // Outside, only y becomes FAR.
    py[i] = between(rx, par.x1, par.x3) || between(rx, par.x3, par.x2) ? a * roots[i] * roots[i] + b * roots[i] + c
                                                                         : FAR;
  }
  const double d0 = dist(px[0], py[0], cx, cy), d1 = dist(px[1], py[1], cx, cy);
  const int k = d0 < d1 ? 0 : 1;
  t.x = px[k];
  t.y = py[k];
  // The exact comparison works because FAR is assigned unchanged; a rejected point must not be
  // rotated.
  if (rotated && py[k] != FAR) rotatedToDrawing(par, px[k], py[k], t.x, t.y);
  return t;
}

SnapResult objectSnap(TForm_Quorvik& f, const ClickContext& c, bool tangent) {
  TRACE("TForm_Quorvik::objectSnap");
  SnapResult none;
  if (f.nearestobj < 0 || f.nearestobj >= f.objnum || f.nearestobj >= MAXOBJECTS) return none;
  const CadObject o = objects[f.nearestobj];
  const ViewPoint v = clickView(f, c.x, c.y);
  // Distances are compared in machine units, the units of the stored objects.
  const double cx = v.x * conv.pixtomach, cy = v.y * conv.pixtomach;
  auto at = [&](double x, double y, bool flag) {
    SnapCandidate k;
    k.flag = flag;
    k.distance = dist(x, y, cx, cy);
    k.point = {clampInt(x), clampInt(y)};
    return k;
  };
  auto intersection = [&] {
    SnapCandidate k;
    k.flag = f.snapintersection;
    if (k.flag) {
      // Runs only when the snap is on, and before the intersection fields are read as its result.
      k.distance = compute.FindIntersectionConsideringAllObjects(cx, cy);
      k.point = {f.intersectionx1, f.intersectiony1};
    }
    return k;
  };
  // A tangent candidate; an offered one is also kept in (keepx, keepy).
  auto tangentAt = [&](const TangentPoint& t, auto& keepx, auto& keepy) {
    SnapCandidate k = at(t.x, t.y, f.snaptangent);
    k.offered = t.offered;
    if (t.offered) {
      keepx = k.point.x;
      keepy = k.point.y;
    }
    return k;
  };
  // The start point of the pending line, for the tangent candidates.
  const double sx = f.objnum < MAXOBJECTS ? objects[f.objnum].x1 : 0.0;
  const double sy = f.objnum < MAXOBJECTS ? objects[f.objnum].y1 : 0.0;

  // Seven is the longest list, a parabola with the tangent entry. That entry moves later codes up
  // by one: an arc's intersection is 5 without it and 6 with it.
  SnapCandidate cand[7];
  int n = 0;
  switch (o.kind) {
    case KindLine: {
      cand[n++] = at(o.x1, o.y1, f.snapendpoint);
      // Widened to double first, so the sum of two large coordinates cannot overflow.
      const double mx = (static_cast<double>(o.x1) + o.x2) / 2, my = (static_cast<double>(o.y1) + o.y2) / 2;
      cand[n++] = at(mx, my, f.snapmidpoint);
      cand[n++] = at(o.x2, o.y2, f.snapendpoint);
      cand[n++] = at(f.nearestlinepointx, f.nearestlinepointy, f.snapnearest);
      cand[n++] = intersection();
      break;
    }
    case KindArc: {
      cand[n++] = at(o.x1, o.y1, f.snapendpoint);
      cand[n++] = at(o.x3, o.y3, f.snapcenter);
      cand[n++] = at(o.x2, o.y2, f.snapendpoint);
      const ArcResult& best = geom::arcbest();
      cand[n++] = at(best.pointx, best.pointy, f.snapnearest);
      if (tangent) cand[n++] = tangentAt(arcTangentPoint(o, sx, sy, cx, cy), f.arctangentx, f.arctangenty);
      cand[n++] = intersection();
      break;
    }
    case KindSpline:
    case KindRotatedSpline: {
      double p1x = o.x1, p1y = o.y1, p2x = o.x2, p2y = o.y2, p3x = o.x3, p3y = o.y3;
      if (o.kind == KindRotatedSpline) {
        rotatedToDrawing(o, o.x1, o.y1, p1x, p1y);
        rotatedToDrawing(o, o.x2, o.y2, p2x, p2y);
        rotatedToDrawing(o, o.x3, o.y3, p3x, p3y);
      }
      cand[n++] = at(p1x, p1y, f.snapendpoint);
      cand[n++] = at(p2x, p2y, f.snapendpoint);
      // Nearest point and vertex are used as they stand, while the three stored points of a
      // rotated parabola are converted above.
      cand[n++] = at(f.nearestsplinepointx, f.nearestsplinepointy, f.snapnearest);
      cand[n++] = at(f.nearestsplinevertexx, f.nearestsplinevertexy, f.snapvertex);
      if (tangent) cand[n++] = tangentAt(parabolaTangentPoint(o, sx, sy, cx, cy), f.splinetangentx, f.splinetangenty);
      cand[n++] = at(p3x, p3y, f.snapmidpoint);
      cand[n++] = intersection();
      break;
    }
    case KindPoint: {
      SnapResult r;
      // A point object has one position, so either switch is enough and no distance is compared.
      if (f.snappoint || f.snapnearest) {
        r.code = 1;
        r.point = {o.x1, o.y1};
      }
      return r;
    }
    default:
      return none;
  }
  return chooseSnap(cand, n);
}

MachinePoint wizardPoint(TForm_Quorvik& f, const ClickContext& c) {
  // Grid snapping takes precedence over objects; if no object snap applies, the plain click
  // position is used.
  if (gridSnapOn(f)) return viewToMachine(gridView(f));
  if (f.snapon && f.nearestobj >= 0 && f.nearestobj < f.objnum && f.nearestobj < MAXOBJECTS &&
      objects[f.nearestobj].kind >= 1) {
    const SnapResult r = objectSnap(f, c);
    if (r.code != 0) return r.point;
  }
  return viewToMachine(clickView(f, c.x, c.y));
}

}  // namespace engine
