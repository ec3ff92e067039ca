// Offsetting one segment by the tool radius, and joining successive offsets
// into a contour with sharp corners.
#include <algorithm>
#include <cmath>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "display/drawobject.h"
#include "geometry/compute.h"
#include "geometry/convcl.h"
#include "platform/ui.h"
#include "toolpath/offset_internal.h"
#include "toolpath/pocket_form.h"

namespace offsetting {

double directionAngle(double dx, double dy) {
  if (std::fabs(dx) < 1e-6) return dy > 0 ? 90.0 : -90.0;
  if (std::fabs(dy) < 1e-6) return dx > 0 ? 0.0 : 180.0;
  const double t = std::atan(dy / dx) * 180.0 / PI;
  if (dx > 0 && dy > 0) return t;
  if (dx > 0 && dy < 0) return -std::fabs(t);
  if (dx < 0 && dy > 0) return t + 180.0;
  return t - 180.0;
}

double travelAngle(const CadObject& c, const Touch& t) {
  double a = 0.0;
  if (c.kind == KindLine) {
    if (t.ff || t.ss) a = directionAngle(static_cast<double>(c.x1) - c.x2, static_cast<double>(c.y1) - c.y2);
    if (t.fs || t.sf) a = directionAngle(static_cast<double>(c.x2) - c.x1, static_cast<double>(c.y2) - c.y1);
    return a;
  }
  const double b = c.beginangle / 3600.0, e = c.endangle / 3600.0;
  if (t.ff) a = b - 90;
  if (t.ss) a = e - 90;
  if (t.fs) a = e + 90;
  if (t.sf) a = b + 90;
  if (a < -360) a += 360;
  else if (a > 360) a -= 360;
  return a;
}

int32_t closingTolerance() {
  const TForm_Quorvik& f = *Form_Quorvik;
  double t = 0.25 * f.drilldiameter * conv.cmtomach;
  if (0.1 * conv.cmtomach < t) t = 0.1 * conv.cmtomach;
  int32_t tol = roundhalffast(t);
  if (f.parabolaexportdeltax < tol) tol = f.parabolaexportdeltax;
  return tol;
}

namespace {
// Exact touches; failing those, the nearest pair of ends that `near` lets
// through.
template <class Near>
Touch touchingBy(const int32_t px[2], const int32_t py[2], const int32_t cx[2], const int32_t cy[2], bool firstend,
                 bool secondend, Near near) {
  Touch t;
  bool* flags[4] = {&t.ff, &t.fs, &t.sf, &t.ss};
  const int pi[4] = {0, 0, 1, 1}, ci[4] = {0, 1, 0, 1};
  const auto allowed = [&](int k) { return pi[k] == 0 ? firstend : secondend; };
  for (int k = 0; k < 4; ++k) *flags[k] = allowed(k) && px[pi[k]] == cx[ci[k]] && py[pi[k]] == cy[ci[k]];
  if (t.any()) return t;
  double best = 1000000.0;
  int chosen = -1;
  for (int k = 0; k < 4; ++k) {
    if (!allowed(k)) continue;
    const double dx = static_cast<double>(px[pi[k]]) - cx[ci[k]], dy = static_cast<double>(py[pi[k]]) - cy[ci[k]];
    if (!near(dx, dy)) continue;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d < best) best = d, chosen = k;
  }
  if (chosen >= 0) *flags[chosen] = true, t.near = true;
  return t;
}
}  // namespace

Touch touchingEnds(const int32_t px[2], const int32_t py[2], const int32_t cx[2], const int32_t cy[2],
                   int32_t tolerance, bool firstend, bool secondend) {
  return touchingBy(px, py, cx, cy, firstend, secondend, [tolerance](double dx, double dy) {
    return std::fabs(dx) < tolerance && std::fabs(dy) < tolerance;
  });
}

Touch jointEnds(const int32_t px[2], const int32_t py[2], const int32_t cx[2], const int32_t cy[2], bool firstend,
                bool secondend) {
  return touchingBy(px, py, cx, cy, firstend, secondend, withinJointGap);
}

namespace {
Touch touchingWithin(const CadObject& p, const CadObject& c, int32_t tolerance) {
  const int32_t px[2] = {p.x1, p.x2}, py[2] = {p.y1, p.y2}, cx[2] = {c.x1, c.x2}, cy[2] = {c.y1, c.y2};
  return touchingEnds(px, py, cx, cy, tolerance);
}
}  // namespace

Touch touching(const CadObject& p, const CadObject& c) { return touchingWithin(p, c, closingTolerance()); }

void drawOffset(const CadObject& o) {
  TForm_Quorvik& f = *Form_Quorvik;
  if (f.canvas) f.canvas->Pen.Color = f.pencolorfunc(255, 0);
  if (o.kind == KindArc) drawobject.Circle(o);
  else drawobject.Line(o);
}

void eraseObject(const CadObject& o) {
  TForm_Quorvik& f = *Form_Quorvik;
  if (f.canvas) f.canvas->Pen.Color = f.pencolorfunc(clBtnFace, 1);
  if (o.kind == KindArc) drawobject.Circle(o);
  else if (o.kind == KindLine) drawobject.Line(o);
}

namespace {

constexpr double DEG = 57.29577951307855;
constexpr int32_t TURN = 1296000;

// An arc taken as its whole circle, for the intersections.
CadObject wholeCircle(const CadObject& a) {
  CadObject c = a;
  c.beginangle = 0, c.endangle = TURN;
  c.x1 = c.x2 = a.x3 + a.radius;
  c.y1 = c.y2 = a.y3;
  return c;
}

// A line lengthened by `len` at the chosen ends, along its direction.
CadObject extendLine(CadObject l, bool first, bool second, double len) {
  const double phi = directionAngle(static_cast<double>(l.x2) - l.x1, static_cast<double>(l.y2) - l.y1) * PI / 180.0;
  const double ex = len * std::cos(phi), ey = len * std::sin(phi);
  if (first) l.x1 = roundhalffast(l.x1 - ex), l.y1 = roundhalffast(l.y1 - ey);
  if (second) l.x2 = roundhalffast(l.x2 + ex), l.y2 = roundhalffast(l.y2 + ey);
  return l;
}

// The angle of I seen from the arc's centre, in degrees, brought into the
// arc's range by a turn when that lands inside it.
double angleInRange(const CadObject& a, double b, double e, double ix, double iy) {
  double w = directionAngle(ix - a.x3, iy - a.y3);
  const auto inside = [&](double v) { return v >= b / 3600.0 && v <= e / 3600.0; };
  if (w > 0 && !inside(w) && inside(w - 360.0)) w -= 360.0;
  else if (w <= 0 && !inside(w) && inside(w + 360.0)) w += 360.0;
  return w;
}

// Keeps an arc's angles on its ends once its joined end (second or first)
// has moved. Lengthening an arc past its joint and trimming it back can
// carry the angle round past the arc's other end where the circle is small
// beside the tool, or leave it lengthened where the joint lies beyond the
// other end: the angle is then taken from the end itself, the arc running
// to it from its other end the way it turns. `fromend`: the angle was
// already taken from the joined end.
void keepAngleOnEnd(CadObject& a, bool second, bool fromend) {
  if (fromend && a.endangle > a.beginangle && a.endangle - a.beginangle <= TURN) return;
  const double at = (second ? a.endangle : a.beginangle) / 3600.0 * PI / 180.0;
  const double ex = second ? a.x2 : a.x1, ey = second ? a.y2 : a.y1;
  const bool runs = a.endangle > a.beginangle && a.endangle - a.beginangle <= TURN &&
                    std::hypot(a.x3 + a.radius * std::cos(at) - ex, a.y3 + a.radius * std::sin(at) - ey) <= 2.0;
  if (runs) return;
  const double w = directionAngle(ex - a.x3, ey - a.y3) * 3600.0;
  double sweep = std::fmod(second ? w - a.beginangle : a.endangle - w, static_cast<double>(TURN));
  if (sweep <= 0) sweep += TURN;
  if (second) a.endangle = roundhalffast(a.beginangle + sweep);
  else a.beginangle = roundhalffast(a.endangle - sweep);
}

// Offsets of arcs of nearly one circle (a curve drawn as arcs about
// centres a few units apart, on either side of a gap closed across) whose
// joined ends lie within the drawing tolerance: they meet where the
// previous one ends, as offsets on one circle do. Their circles cross
// anywhere round them, or nowhere, and seeking where would walk the whole
// circle.
bool nearlyOneCircle(const CadObject& prev, const CadObject& current, double qx, double qy, bool cursecond) {
  if (prev.x3 == current.x3 && prev.y3 == current.y3) return false;
  const double ex = cursecond ? current.x2 : current.x1, ey = cursecond ? current.y2 : current.y1;
  return withinJointGap(double(prev.x3) - current.x3, double(prev.y3) - current.y3) &&
         std::fabs(std::fabs(double(prev.radius)) - std::fabs(double(current.radius))) <= JOINTGAP &&
         withinJointGap(ex - qx, ey - qy);
}

}  // namespace

TakenJoints& takenJoints() {
  static TakenJoints taken;
  return taken;
}

// Joins the current offset (objects[objnum]) to the previous one (offsetseg2,
// objects[offsetlastobj]) at the intersection of both, lengthened past the
// touching ends of their sources.
void join(int32_t obj, bool currentarc, double radius) {
  TForm_Quorvik& f = *Form_Quorvik;
  const double D = f.drilldiameter * conv.cmtomach;
  const CadObject cursource = obj >= 0 ? objects[obj] : f.offsetfirstorig;
  const TakenJoints& taken = takenJoints();
  const Touch given = obj >= 0 ? taken.previous : taken.closing;
  Touch t = given;
  if (!taken.given || !given.any()) {
    t = touching(f.offsetseg1, cursource);
    if (compute.equalobject(cursource, f.offsetseg1)) t = Touch{};
    if (t.ff && t.ss) {
      (f.offsetjointoggle == 0 ? t.ss : t.ff) = false;
      f.offsetjointoggle ^= 1;
    }
    if (t.fs && t.sf) {
      (f.offsetjointoggle == 0 ? t.sf : t.fs) = false;
      f.offsetjointoggle ^= 1;
    }
  }
  if (!t.any()) {
    f.offsetchainopen = 0;
    return;
  }
  const bool prevfirst = t.ff || t.fs, prevsecond = t.sf || t.ss;
  const bool curfirst = t.ff || t.sf, cursecond = t.fs || t.ss;
  CadObject prev = f.offsetseg2;
  const bool prevarc = prev.kind == KindArc;

  // Lengthen the previous offset past its joined end.
  const double qx = prevsecond ? prev.x2 : prev.x1, qy = prevsecond ? prev.y2 : prev.y1;
  CadObject prevwork = prev;
  double pb = prev.beginangle, pe = prev.endangle;
  if (prevarc) {
    const double alpha = std::min(D / prev.radius * DEG * 3600.0, TURN - (pe - pb));
    if (prevfirst) {
      pb -= alpha;
      if (pb < -TURN) {
        pb += TURN;
        if (pb > pe) pe += TURN;
      }
    }
    if (prevsecond) {
      pe += alpha;
      if (pe > TURN) {
        pe -= TURN;
        if (pe < pb) pb -= TURN;
      }
    }
    prevwork = wholeCircle(prev);
  } else {
    prevwork = extendLine(prev, prevfirst, prevsecond, 10.0 * D);
  }

  // The current offset: a lengthened working copy, or its whole circle.
  CadObject current = objects[f.objnum];
  const CadObject curwork = currentarc ? wholeCircle(current) : extendLine(current, curfirst, cursecond, 10.0 * D);

  double found = INTERSECTION_NONE;
  bool onecircle = false;
  if (!currentarc && !prevarc) {
    found = compute.FindIntersectionLineLine(prevwork, curwork);
  } else if (!currentarc) {
    found = compute.FindIntersectionLineArc(curwork, prevwork, qx, qy);
  } else if (!prevarc) {
    found = compute.FindIntersectionLineArc(prevwork, curwork, qx, qy);
  } else if (nearlyOneCircle(prev, current, qx, qy, cursecond)) {
    onecircle = true;
    found = 0.0;
  } else if (prev.x3 != current.x3 || prev.y3 != current.y3) {
    found = compute.FindIntersectionArcArc(prevwork, curwork, qx, qy);
  } else if (prev.radius == current.radius) {
    onecircle = true;
    found = 0.0;
  }
  if (!(found < 1.0)) return;
  double ix = onecircle ? qx : f.intersectionx1, iy = onecircle ? qy : f.intersectiony1;
  if (!onecircle && currentarc != prevarc) {
    // A line passing a little beside the circle (a tangent joint drawn a
    // few units off) is taken as crossing it, two points spread along the
    // line by the root of the miss: a joint there lies off the circle,
    // nearer the contour than the radius. They meet where the line comes
    // nearest the circle. Within a unit, the rounding of a joint drawn
    // exactly, the crossing stands.
    const CadObject& l = currentarc ? prevwork : curwork;
    const CadObject& c = currentarc ? curwork : prevwork;
    const double dx = double(l.x2) - l.x1, dy = double(l.y2) - l.y1, l2 = dx * dx + dy * dy;
    if (l2 > 0) {
      const double t = ((double(c.x3) - l.x1) * dx + (double(c.y3) - l.y1) * dy) / l2;
      const double fx = l.x1 + t * dx, fy = l.y1 + t * dy;
      if (std::hypot(c.x3 - fx, c.y3 - fy) > std::fabs(double(c.radius)) + 1.0) ix = fx, iy = fy;
    }
  }

  if (!onecircle) {
    if (prevarc) {
      if (prevsecond) prev.x2 = roundhalffast(ix), prev.y2 = roundhalffast(iy);
      else prev.x1 = roundhalffast(ix), prev.y1 = roundhalffast(iy);
      const double w = angleInRange(prev, pb, pe, ix, iy) * 3600.0;
      const bool fromend = prevsecond ? w > pb : w < pe;
      if (prevsecond) {
        if (w > pb) pe = w;
      } else if (w < pe) {
        pb = w;
      }
      prev.beginangle = roundhalffast(pb), prev.endangle = roundhalffast(pe);
      keepAngleOnEnd(prev, prevsecond, fromend);
    } else {
      prev = prevwork;
      if (prevsecond) prev.x2 = roundhalffast(ix), prev.y2 = roundhalffast(iy);
      else prev.x1 = roundhalffast(ix), prev.y1 = roundhalffast(iy);
    }
    f.offsetseg2 = prev;
  }

  if (onecircle) {
    // Two offsets on one circle already meet where their sources met:
    // only the rounding of the ends may differ, and the arc keeps the
    // angles it runs through (lengthening it round a small circle would
    // wrap past its other end).
    if (cursecond) current.x2 = roundhalffast(ix), current.y2 = roundhalffast(iy);
    else current.x1 = roundhalffast(ix), current.y1 = roundhalffast(iy);
  } else if (currentarc) {
    double b = current.beginangle, e = current.endangle;
    const double alpha = std::min(D / radius * DEG * 3600.0, TURN - (e - b));
    if (cursecond) {
      current.x2 = roundhalffast(ix), current.y2 = roundhalffast(iy);
      e += alpha;
      if (e > TURN) {
        e -= TURN;
        if (e < b) b -= TURN;
      }
    } else {
      current.x1 = roundhalffast(ix), current.y1 = roundhalffast(iy);
      b -= alpha;
      if (b < -TURN) {
        b += TURN;
        if (e < b) e += TURN;
      }
    }
    const double w = angleInRange(current, b, e, ix, iy) * 3600.0;
    const bool fromend = cursecond ? w > b : w < e;
    if (cursecond) {
      if (w > b) e = w;
    } else if (w < e) {
      b = w;
    }
    current.beginangle = roundhalffast(b), current.endangle = roundhalffast(e);
    keepAngleOnEnd(current, cursecond, fromend);
  } else {
    current = curwork;
    if (cursecond) current.x2 = roundhalffast(ix), current.y2 = roundhalffast(iy);
    else current.x1 = roundhalffast(ix), current.y1 = roundhalffast(iy);
  }
  objects[f.objnum] = current;
  if (!onecircle) objects[f.offsetlastobj] = f.offsetseg2;
  if (f.offsetlastobj == f.offsetfirstobj) f.offsetfirstseg = objects[f.offsetlastobj];
}

}  // namespace offsetting

using namespace offsetting;

void TForm_Quorvik::offsetextendsegment3func(int32_t obj) {
  TRACE("TForm_Quorvik::offsetextendsegment3func");
  join(obj, false, 0.0);
}

void TForm_Quorvik::offsetextendsegment4func(int32_t obj, double radius) {
  TRACE("TForm_Quorvik::offsetextendsegment4func");
  join(obj, true, radius);
}

OffsetOutcome TForm_Quorvik::offsetautosegmentfunc(double clickx, double clicky, int32_t obj, uint8_t keeporiginal,
                                                   uint8_t restartonflip) {
  TRACE("TForm_Quorvik::offsetautosegmentfunc");
  if (obj < 0 || obj >= objnum) return OffsetOutcome::Nothing;
  const CadObject src = objects[obj];
  const double r = drilldiameter * 0.5 * conv.cmtomach;
  const double D = drilldiameter * conv.cmtomach;
  const int32_t pocketop = Form_Pocket ? Form_Pocket->PocketOp : -1;
  const auto finish = [&] {
    offsetprevside = offsetside;
    if (keeporiginal == 0 && pocketop < 0) StaticText4->SetCaption(MessageTable[507]);
  };

  // Refusals: only lines and arcs have an offset of their own kind.
  if (src.kind != KindLine && src.kind != KindArc) {
    uint8_t* warned = src.kind == KindSpline          ? &offsetsplinewarned
                      : src.kind == KindRotatedSpline ? &offsetrotsplinewarned
                      : src.kind == KindPoint         ? &offsetpointwarned
                                                      : nullptr;
    if (warned && *warned == 0) {
      const int text = src.kind == KindSpline ? 515 : src.kind == KindRotatedSpline ? 516 : 517;
      ui().Beep();
      ui().MessageBox(MessageTable[text], MessageTable[518], MB_OK);
      refocus = 1;
      *warned = 1;
    }
    finish();
    return OffsetOutcome::Refused;
  }
  // The new segment and the scratch slot of a closing.
  if (!roomFor(objnum, 2, "objects")) return OffsetOutcome::Full;

  const double cx = clickx, cy = clicky;
  // A fresh record: the slot may still hold a piece dropped earlier, and a
  // line made on it would carry that piece's centre, radius and angles.
  CadObject seg = emptyobject;
  double newradius = 0.0;
  bool arcresult = false;
  const auto storeLine = [&](double sx, double sy, double ex, double ey) {
    seg.x1 = roundhalffast(sx), seg.y1 = roundhalffast(sy), seg.x2 = roundhalffast(ex), seg.y2 = roundhalffast(ey);
    seg.kind = KindLine;
    seg.diameter = src.diameter, seg.depth = src.depth;
    seg.attrnum = 0;
  };
  if (src.kind == KindLine) {
    if (std::fabs(static_cast<double>(src.x2) - src.x1) < 1 && std::fabs(static_cast<double>(src.y2) - src.y1) < 1)
      return OffsetOutcome::Nothing;
    const double th = directionAngle(static_cast<double>(src.x2) - src.x1, static_cast<double>(src.y2) - src.y1) * PI / 180.0;
    const double nx = r * std::sin(th), ny = -r * std::cos(th);
    const double dp = std::hypot(src.x1 + nx - cx, src.y1 + ny - cy), dm = std::hypot(src.x1 - nx - cx, src.y1 - ny - cy);
    offsetside = dm < dp ? 0 : 1;
    const double s = offsetside ? 1.0 : -1.0;
    storeLine(src.x1 + s * nx, src.y1 + s * ny, src.x2 + s * nx, src.y2 + s * ny);
  } else {
    const double R = src.radius;
    if (R < 1) return OffsetOutcome::Nothing;
    const double a0 = src.beginangle / 3600.0, a1 = src.endangle / 3600.0;
    const double l = R <= D ? R * 0.5 : r;
    double a90 = a0 + 90.0;
    if (a90 > 360.0) a90 -= 360.0;
    const double ux = std::sin(a90 * PI / 180.0), uy = -std::cos(a90 * PI / 180.0);
    const double dplus = std::hypot(src.x1 + l * ux - src.x3, src.y1 + l * uy - src.y3);
    const double dminus = std::hypot(src.x1 - l * ux - src.x3, src.y1 - l * uy - src.y3);
    const double dc = std::hypot(static_cast<double>(src.x3) - cx, static_cast<double>(src.y3) - cy);
    offsetside = std::fabs(dc - dminus) < std::fabs(dplus - dc) ? 0 : 1;
    const bool outward = R <= D ? offsetside == 1 : !(dc < R);
    const double s = outward ? 1.0 : -1.0;
    newradius = R + s * r;
    if (outward || !(newradius < 1e-6)) {
      seg = src;
      seg.x1 = roundhalffast(src.x1 + s * r * std::cos(a0 * PI / 180.0));
      seg.y1 = roundhalffast(src.y1 + s * r * std::sin(a0 * PI / 180.0));
      seg.x2 = roundhalffast(src.x2 + s * r * std::cos(a1 * PI / 180.0));
      seg.y2 = roundhalffast(src.y2 + s * r * std::sin(a1 * PI / 180.0));
      seg.radius = roundhalffast(newradius);
      arcresult = true;
    } else {
      // Nothing is left of the arc inward: its chord takes its place.
      const double th = directionAngle(static_cast<double>(src.x2) - src.x1, static_cast<double>(src.y2) - src.y1) * PI / 180.0;
      const double nx = r * std::sin(th), ny = -r * std::cos(th);
      const double k = offsetside ? 1.0 : -1.0;
      storeLine(src.x1 + k * nx, src.y1 + k * ny, src.x2 + k * nx, src.y2 + k * ny);
    }
  }
  if (seg.depth <= -1.0 && keepout == 0) seg.depth = depthofcut;
  objects[objnum] = seg;

  // Join it to the open contour.
  if (restartonflip == 1 && offsetside != offsetprevside) offsetchainopen = 0;
  if (offsetchainopen == 1) {
    if (arcresult) offsetextendsegment4func(obj, newradius);
    else offsetextendsegment3func(obj);
  }
  if (offsetchainopen == 0) {
    offsetjointoggle = 0;
    if (src.kind == KindArc) offsetfirstradius = newradius;
    offsetfirstorig = objects[obj];
    offsetfirstobj = objnum;
    offsetfirstseg = objects[objnum];
    offsetsegcount = 0;
  } else {
    offsetsegcount += 1;
  }
  offsetseg1 = objects[obj];
  offsetseg2 = objects[objnum];
  offsetlastobj = objnum;
  drawOffset(objects[objnum]);
  objnum += 1;
  offsetchainopen = 1;

  // Close the contour when this source reaches the first one again.
  if (offsetsegcount > 0) {
    const CadObject& s0 = objects[obj];
    const Touch t = touching(offsetfirstorig, s0);
    // A closing joint given is taken as it is, however many pieces the
    // contour has: it names the one pair of ends that meet.
    const bool takenclosing = takenJoints().given && takenJoints().closing.any();
    // touching() gives first-of-first, second-of-first... as seen from the
    // first source: S=S1 is ff, E=S1 is fs, S=E1 is sf, E=E1 is ss.
    if (takenclosing || (t.any() && offsetsegcount >= 2)) {
      objects[objnum] = offsetfirstseg;
      if (offsetfirstseg.kind == KindLine) offsetextendsegment3func(-1);
      else offsetextendsegment4func(-1, offsetfirstradius);
      offsetfirstseg = objects[objnum];
      objects[offsetfirstobj] = objects[objnum];
      drawOffset(objects[offsetfirstobj]);
      objects[objnum] = emptyobject;
      offsetchainopen = 0;
    } else if ((t.sf && t.fs) || (t.ff && t.ss)) {
      objects[objnum] = objects[objnum - 1];
      offsetseg1 = offsetfirstorig;
      offsetseg2 = offsetfirstseg;
      offsetlastobj = offsetfirstobj;
      if (objects[objnum].kind == KindLine) offsetextendsegment3func(obj);
      else offsetextendsegment4func(obj, newradius);
      objects[objnum - 1] = objects[objnum];
      offsetfirstseg = offsetseg2;
      objects[offsetfirstobj] = offsetseg2;
      drawOffset(objects[objnum - 1]);
      drawOffset(objects[offsetfirstobj]);
      offsetseg1 = objects[obj];
      offsetseg2 = objects[objnum - 1];
      objects[objnum] = emptyobject;
      offsetchainopen = 0;
    }
  }

  // Replace the source, unless it is kept.
  if (keeporiginal == 0 && duplicate == 0) {
    eraseObject(objects[obj]);
    if (routedobj[obj]) {
      compute.DeleteRoutObjectFromArray(routindex[obj], obj, 1);
    } else {
      for (int32_t k = obj; k < objnum; ++k) {
        routedobj[k] = k + 1 < MAXOBJECTS ? routedobj[k + 1] : 0;
        routindex[k] = k + 1 < MAXOBJECTS ? routindex[k + 1] : -1;
      }
    }
    compute.DeleteObjectFromArray(obj);
    offsetlastobj = objnum - 1;
    if (offsetfirstobj > obj) offsetfirstobj -= 1;
    if (canvas) canvas->Pen.Color = pencolorfunc(255, 0);
  }
  finish();
  return OffsetOutcome::Made;
}
