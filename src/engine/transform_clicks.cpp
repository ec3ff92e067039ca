// Mirror, rotate, scale and protrusion by clicks: one picked object or the
// objects of a window are reflected about a Line of the drawing, turned
// about a centre by a typed or a mouse angle, scaled about (0, 0), or scaled
// about a focus the user picked. The results are new objects without rout
// elements; with Duplicate off the sources go with their rout elements. A
// source whose image cannot be built stays in the drawing.
#include <algorithm>
#include <cmath>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "display/drawobject.h"
#include "engine/click.h"
#include "engine/click_helpers.h"
#include "engine/edit_helpers.h"
#include "engine/selection.h"
#include "geometry/compute.h"
#include "platform/ui.h"

using namespace engine;

namespace {

// Builds mirrored, turned and scaled versions of picked or windowed objects. Mirror, scale and
// protrusion append a finished image straight from each source. Rotation works in two stages: the
// pick appends plain copies, and the last click in clickMirrorSupport turns those copies in place.
// The mark arrays carry the selection between clicks: selectedobj holds the sources of a mirror or
// scale but the copies of a rotation, whose sources are in copyselobj. Arcs and parabolas are
// mostly rebuilt through three transformed points, which can fail, so sources are removed after
// the copying, when the outcome is known.
constexpr double PI_EDIT = 3.14159265359;
// Degrees to radians, in the written order of the operations.
double rad(double degrees) { return degrees * PI_EDIT / 180.0; }

// Picks can leave -1 in an index, and the count is checked against the array size as well, so a
// true result makes objects[i] readable.
bool validIndex(const TForm_Quorvik& f, int32_t i) { return i >= 0 && i < f.objnum && i < MAXOBJECTS; }
// Relies on the drawable kinds being numbered without a gap from KindSpline to KindPoint.
bool drawableKind(int32_t k) { return k >= KindSpline && k <= KindPoint; }

// A turn of 1/3600 degree steps brought once into half a turn either way.
double halfTurnSteps(double degrees) {
  // 270 degrees gives 972000 steps, which becomes -324000, or -90 degrees. One correction is
  // enough for angles up to 540 degrees either way.
  double t = degrees * 3600.0;
  if (t > 648000.0) t -= 1296000.0;
  else if (t < -648000.0) t += 1296000.0;
  return t;
}

// Draws the object just appended (or changed) at index i in the drawing pen.
void drawNew(TForm_Quorvik& f, int32_t i) {
  drawingPen(f);
  drawObjectRecord(objects[i]);
}

// Runs a three-point construction that appends at objnum with the source's
// tool; false (the failure flag cleared) when it found no curve.
template <class Construct>
bool appendConstruction(TForm_Quorvik& f, const CadObject& src, uint8_t& failed, Construct construct) {
  if (!roomForObjects(f, 1)) return false;
  // The slot just past the last object is filled in first, because the construction is given
  // coordinates but no tool, depth or attribute.
  CadObject& slot = objects[f.objnum];
  slot.diameter = src.diameter;
  slot.depth = src.depth;
  slot.attrnum = 0;
  // Failure shows in two ways, the flag or an unchanged count, so the count is kept for
  // comparison. The flag belongs to the form and is cleared before and after, so that one failed
  // curve doesn't spoil the next.
  const int32_t before = f.objnum;
  failed = 0;
  construct();
  if (failed || f.objnum <= before) {
    failed = 0;
    return false;
  }
  freshObject(f.objnum - 1);
  return true;
}

// The parabola through three local points; false when none passes through them.
bool appendParabola(TForm_Quorvik& f, const CadObject& src, double x1, double y1, double x3, double y3, double x2,
                    double y2) {
  // The points go in the order 1, 3, 2, here and in the callers' argument lists; swapping the last
  // two pairs would hand over the wrong points.
  return appendConstruction(f, src, splinefailed,
                            [&] { drawobject.SpineUsing3Points(x1, y1, x3, y3, x2, y2, 1, 0); });
}

// The arc through three points; false when none.
bool appendArc(TForm_Quorvik& f, const CadObject& src, double x1, double y1, double xm, double ym, double x2,
               double y2) {
  return appendConstruction(f, src, arcfailed, [&] { drawobject.ArcUsing3Points(x1, y1, xm, ym, x2, y2, 1); });
}

// For records whose geometry is already complete. Parabolas that become rotated can't come this
// way: their kind and origin are filled in after the construction and must be set before drawing.
bool appendRecord(TForm_Quorvik& f, const CadObject& o) {
  if (!appendObject(o)) return false;
  freshObject(f.objnum - 1);
  drawNew(f, f.objnum - 1);
  return true;
}

// ------------------------------------------------------------------ Mirror

struct MirrorLine {
  // Held in 64 bits so that differences of two 32-bit coordinates, and the doubling in image,
  // can't overflow.
  int64_t x1, y1, x2, y2;
  // Direction of the line in 1/3600 degree; the mirror image of a parabola takes its turn from it.
  double L3600 = 0.0;

  explicit MirrorLine(const CadObject& l) : x1(l.x1), y1(l.y1), x2(l.x2), y2(l.y2) {
    const int64_t dx = x2 - x1, dy = y2 - y1;
    double L;
    if (dx == 0) L = dy > 0 ? 90.0 : -90.0;
    else if (dy == 0) L = dx > 0 ? 0.0 : 180.0;
    else {
      // The acute angle is found first and the signs of dx and dy then place it: dx = -5, dy = 5
      // gives t = 45 and L = 135. Vertical and horizontal lines are settled above, which keeps dx
      // out of the divisor when it is zero.
      const double t = std::atan(std::fabs(static_cast<double>(dy)) / std::fabs(static_cast<double>(dx))) *
                       57.29577951307855;
      if (dx > 0 && dy > 0) L = t;
      else if (dx < 0 && dy > 0) L = 180.0 - t;
      else if (dx < 0) L = t - 180.0;
      else L = -t;
    }
    L3600 = L * 3600.0;
    if (L3600 > 648000.0) L3600 -= 1296000.0;
    else if (L3600 < -648000.0) L3600 += 1296000.0;
  }
  bool degenerate() const { return x1 == x2 && y1 == y2; }

  // The reflection of an integer point: twice the foot of its perpendicular
  // on the line, minus the point.
  void image(int64_t x, int64_t y, int32_t& ox, int32_t& oy) const {
    // For the line (0, 0)-(10, 10) and the point (4, 0), t = 40 / 200 = 0.2, the foot is (2, 2)
    // and the image (0, 4). Vertical and horizontal lines skip the projection, so their images are
    // exact. A line without length would leave x1 == x2 and reflect as if vertical, hence the
    // caller's degenerate check.
    int64_t fx, fy;
    if (x1 == x2) fx = x1, fy = y;
    else if (y1 == y2) fx = x, fy = y1;
    else {
      const double dx = static_cast<double>(x2 - x1), dy = static_cast<double>(y2 - y1);
      const double t = (static_cast<double>(x - x1) * dx + static_cast<double>(y - y1) * dy) / (dx * dx + dy * dy);
      fx = roundhalf64(static_cast<double>(x1) + t * dx);
      fy = roundhalf64(static_cast<double>(y1) + t * dy);
    }
    ox = roundhalf(static_cast<double>(2 * fx - x));
    oy = roundhalf(static_cast<double>(2 * fy - y));
  }
};

// Appends the mirror image of objects[k]; false when it could not be built.
bool appendMirrorImage(TForm_Quorvik& f, int32_t k, const MirrorLine& m) {
  const CadObject s = objects[k];
  // The image starts as a full copy, so kind, tool and depth carry over. A point also keeps its
  // attrnum, where the attribute commands store the tap number; the other kinds get 0.
  CadObject o = s;
  switch (s.kind) {
    case KindPoint:
      m.image(s.x1, s.y1, o.x1, o.y1);
      o.x2 = o.x1, o.y2 = o.y1;
      return appendRecord(f, o);
    case KindLine:
      m.image(s.x1, s.y1, o.x1, o.y1);
      m.image(s.x2, s.y2, o.x2, o.y2);
      o.attrnum = 0;
      return appendRecord(f, o);
    case KindArc: {
      int32_t m1x, m1y, m2x, m2y, mmx, mmy;
      m.image(s.x1, s.y1, m1x, m1y);
      m.image(s.x2, s.y2, m2x, m2y);
      // A reflection reverses the sense of an arc, so its angles can't be reused; the arc is
      // rebuilt from its two ends and a point halfway. Angles 0 and 324000 give 45 degrees. The
      // mean lies on the arc provided the end angle is counted upward from the begin angle.
      const double a = rad((s.beginangle / 3600.0 + s.endangle / 3600.0) / 2.0);
      m.image(roundhalf(s.x3 + s.radius * std::cos(a)), roundhalf(s.y3 + s.radius * std::sin(a)), mmx, mmy);
      // Coinciding ends mean a full circle, which three points with two of them equal can't
      // define. Its centre is reflected instead, and the start point is put back to the right of
      // the centre.
      if (m1x == m2x && m1y == m2y) {
        m.image(s.x3, s.y3, o.x3, o.y3);
        o.x1 = o.x2 = o.x3 + s.radius;
        o.y1 = o.y2 = o.y3;
        o.attrnum = 0;
        return appendRecord(f, o);
      }
      if (!appendArc(f, s, m1x, m1y, mmx, mmy, m2x, m2y)) return false;
      drawNew(f, f.objnum - 1);
      return true;
    }
    case KindSpline:
    case KindRotatedSpline: {
      const bool rotated = s.kind == KindRotatedSpline;
      // A rotated parabola reuses the arc fields: radius is its turn in 1/3600 degree, and
      // beginangle and endangle are the x and y of its origin in the drawing. A plain one counts
      // as turned by 0.
      const double theta = rotated ? s.radius : 0.0;
      auto drawingPoint = [&](int32_t x, int32_t y, int32_t& wx, int32_t& wy) {
        if (!rotated) {
          wx = x, wy = y;
          return;
        }
        double dx, dy;
        toDrawing(s, x, y, dx, dy);
        wx = roundhalf(dx), wy = roundhalf(dy);
      };
      int32_t w1x, w1y, w3x, w3y, w2x, w2y;
      drawingPoint(s.x1, s.y1, w1x, w1y);
      drawingPoint(s.x3, s.y3, w3x, w3y);
      drawingPoint(s.x2, s.y2, w2x, w2y);
      // The vertex of this parabola in drawing coordinates.
      compute.MinimumDistanceToSpline(s, w3x, w3y, 1);
      // The vertex comes back in the form's fields, and this value marks that there is none.
      // Leaving here is harmless to the drawing, since nothing has been appended yet.
      if (f.splinevertexx == 1000000000) return false;
      int32_t m1x, m1y, m3x, m3y, m2x, m2y, vx, vy;
      m.image(w1x, w1y, m1x, m1y);
      m.image(w3x, w3y, m3x, m3y);
      m.image(w2x, w2y, m2x, m2y);
      m.image(f.splinevertexx, f.splinevertexy, vx, vy);
      // A reflection takes a direction d to 2L - d. The parabola's axis stands 90 degrees from its
      // turn, on both sides of the equation, which leaves the extra half turn of 648000. An
      // unturned parabola mirrored about a vertical line (L = 90) gets 0 and still opens the same
      // way; about a horizontal one (L = 0) it gets -180 degrees and is upside down.
      const double thetanew = 2.0 * m.L3600 - theta - 648000.0;
      const double t = rad(thetanew / 3600.0), c = std::cos(t), sn = std::sin(t);
      // Takes a drawing point into the image's own frame: relative to the mirrored vertex and
      // turned back by the new angle.
      auto local = [&](int32_t px, int32_t py, double& lx, double& ly) {
        const double dx = static_cast<double>(px) - vx, dy = static_cast<double>(py) - vy;
        lx = dx * c + dy * sn;
        ly = -dx * sn + dy * c;
      };
      double l1x, l1y, l3x, l3y, l2x, l2y;
      local(m1x, m1y, l1x, l1y);
      local(m3x, m3y, l3x, l3y);
      local(m2x, m2y, l2x, l2y);
      if (!appendParabola(f, s, l1x, l1y, l3x, l3y, l2x, l2y)) return false;
      // The construction made a plain parabola in local coordinates. Turn and origin are added
      // here, before drawNew, or it would be drawn near (0, 0).
      CadObject& n = objects[f.objnum - 1];
      n.kind = KindRotatedSpline;
      n.radius = roundhalf(thetanew);
      n.beginangle = vx;
      n.endangle = vy;
      drawNew(f, f.objnum - 1);
      return true;
    }
    default:
      return false;
  }
}

// ------------------------------------------------------------------ Rotate

struct Turn {
  double cx, cy, c, s;
  Turn(double cx_, double cy_, double degrees) : cx(cx_), cy(cy_), c(std::cos(rad(degrees))), s(std::sin(rad(degrees))) {}
  // The offsets from the centre are whole machine units.
  void apply(double x, double y, double& ox, double& oy) const {
    // Example: about the centre (10, 10) by 90 degrees, the point (15, 10) has the offset (5, 0)
    // and goes to (10, 15).
    const double dx = truncint64(x - cx), dy = truncint64(y - cy);
    ox = c * dx - s * dy + cx;
    oy = s * dx + c * dy + cy;
  }
};

// The direction from P to Q in degrees; a zero vector counts as 90.
double direction(int64_t px, int64_t py, int64_t qx, int64_t qy) {
  const int64_t dx = qx - px, dy = qy - py;
  if (dx == 0 && dy == 0) return 90.0;
  if (dx == 0) return dy > 0 ? 90.0 : -90.0;
  if (dy == 0) return dx > 0 ? 0.0 : 180.0;
  // The arctangent can't tell opposite quadrants apart, so the left half plane is corrected by
  // half a turn: (-1, 1) gives -45 and then 135, (-1, -1) gives 45 and then -135.
  const double a = std::atan(static_cast<double>(dy) / static_cast<double>(dx)) * 180.0 / PI_EDIT;
  if (dx > 0 && dy > 0) return a;
  if (dx < 0 && dy > 0) return a + 180.0;
  if (dx < 0) return a - 180.0;
  return -std::fabs(a);
}

// Replaces objects[i] by the record a construction appended at the end.
void takeAppended(TForm_Quorvik& f, int32_t i) {
  // Constructions append at the end, while a turned copy must keep its index. Moving the result
  // down and deleting the last record leaves objnum as it was, so the caller's loop over the
  // copies isn't disturbed. This is why a rotation asks for one spare place.
  objects[i] = objects[f.objnum - 1];
  compute.DeleteObjectFromArray(f.objnum - 1);
}

// Turns objects[i] in place by A degrees about the turn's centre.
void turnObject(TForm_Quorvik& f, int32_t i, const Turn& t, double A) {
  CadObject& o = objects[i];
  double ax, ay, bx, by;
  switch (o.kind) {
    case KindPoint:
      t.apply(o.x1, o.y1, ax, ay);
      o.x1 = o.x2 = roundhalf(ax);
      o.y1 = o.y2 = roundhalf(ay);
      break;
    case KindLine:
      t.apply(o.x1, o.y1, ax, ay);
      t.apply(o.x2, o.y2, bx, by);
      o.x1 = roundhalf(ax), o.y1 = roundhalf(ay), o.x2 = roundhalf(bx), o.y2 = roundhalf(by);
      break;
    case KindArc: {
      t.apply(o.x1, o.y1, ax, ay);
      t.apply(o.x2, o.y2, bx, by);
      // As in the mirror, a point halfway along the arc fixes which of the two arcs between the
      // turned ends is meant.
      const double a = rad((o.beginangle / 3600.0 + o.endangle / 3600.0) / 2.0);
      double mx, my;
      t.apply(o.x3 + o.radius * std::cos(a), o.y3 + o.radius * std::sin(a), mx, my);
      // A full circle keeps its radius: its centre is turned, and the start point stays to the
      // right of it instead of turning along.
      if (roundhalf(ax) == roundhalf(bx) && roundhalf(ay) == roundhalf(by)) {
        double X, Y;
        t.apply(o.x3, o.y3, X, Y);
        o.x3 = roundhalf(X), o.y3 = roundhalf(Y);
        o.x1 = o.x2 = o.x3 + o.radius;
        o.y1 = o.y2 = o.y3;
      } else {
        // A copy is needed because o refers to the record that takeAppended overwrites. Without a
        // new arc the record keeps its old geometry.
        const CadObject src = o;
        if (appendArc(f, src, ax, ay, mx, my, bx, by)) takeAppended(f, i);
      }
      break;
    }
    case KindRotatedSpline:
      // The three stored points are local, so they stay as they are; adding to the turn and moving
      // the origin is enough, and no curve has to be rebuilt.
      o.radius = roundhalf(o.radius + halfTurnSteps(A));
      t.apply(o.beginangle, o.endangle, ax, ay);
      o.beginangle = truncint(ax);
      o.endangle = truncint(ay);
      break;
    case KindSpline: {
      const CadObject src = o;
      compute.MinimumDistanceToSpline(src, 0, 0, 1);
      const int32_t vx = f.splinevertexx, vy = f.splinevertexy;
      if (vx == 1000000000) break;
      t.apply(vx, vy, ax, ay);
      // The points are made relative to the unturned vertex and the turn goes into radius. With
      // the vertex at (100, 50), the point (110, 60) is stored as (10, 10) whatever the angle.
      const double sx1 = static_cast<double>(src.x1) - vx, sy1 = static_cast<double>(src.y1) - vy;
      const double sx3 = static_cast<double>(src.x3) - vx, sy3 = static_cast<double>(src.y3) - vy;
      const double sx2 = static_cast<double>(src.x2) - vx, sy2 = static_cast<double>(src.y2) - vy;
      if (appendParabola(f, src, sx1, sy1, sx3, sy3, sx2, sy2)) {
        CadObject& n = objects[f.objnum - 1];
        n.kind = KindRotatedSpline;
        n.radius = roundhalf(halfTurnSteps(A));
        n.beginangle = truncint(ax);
        n.endangle = truncint(ay);
        takeAppended(f, i);
      }
      break;
    }
    default:
      break;
  }
}

// ------------------------------------------------------- Scale, protrusion

// Appends the copy of objects[k] scaled by s about the focus F; false when
// a parabola's copy could not be built.
bool appendScaledCopy(TForm_Quorvik& f, int32_t k, double s, int32_t Fx, int32_t Fy) {
  const CadObject src = objects[k];
  CadObject o = src;
  // The rule is applied to o, so the parabola cases below pass o rather than src as the source of
  // tool and depth.
  applyKeepOutRule(f, o);
  const int32_t rFx = roundhalf(s * Fx), rFy = roundhalf(s * Fy);
  const double sFx = s * Fx, sFy = s * Fy;
  // The focus stays in place and distances from it grow by s: with F = 100 and s = 1.5, 120 goes
  // to 100 + 180 - 150 = 130. The parts are rounded separately; ux and uy give the same position
  // unrounded for the parabola construction.
  auto px = [&](int32_t v) { return roundhalf(static_cast<double>(Fx) + roundhalf(s * v) - rFx); };
  auto py = [&](int32_t v) { return roundhalf(static_cast<double>(Fy) + roundhalf(s * v) - rFy); };
  auto ux = [&](double v) { return Fx + s * v - sFx; };
  auto uy = [&](double v) { return Fy + s * v - sFy; };
  switch (src.kind) {
    case KindPoint:
      o.x1 = o.x2 = px(src.x1);
      o.y1 = o.y2 = py(src.y1);
      return appendRecord(f, o);
    case KindLine:
      o.x1 = px(src.x1), o.y1 = py(src.y1), o.x2 = px(src.x2), o.y2 = py(src.y2);
      o.attrnum = 0;
      return appendRecord(f, o);
    case KindArc:
      o.x1 = px(src.x1), o.y1 = py(src.y1), o.x2 = px(src.x2), o.y2 = py(src.y2);
      o.x3 = px(src.x3), o.y3 = py(src.y3);
      // The radius is a length, so the focus has no part in it. The angles stay, as scaling is
      // equal in x and y.
      o.radius = roundhalf(s * src.radius);
      o.attrnum = 0;
      return appendRecord(f, o);
    case KindSpline:
      if (!appendParabola(f, o, ux(src.x1), uy(src.y1), ux(src.x3), uy(src.y3), ux(src.x2), uy(src.y2)))
        return false;
      drawNew(f, f.objnum - 1);
      return true;
    case KindRotatedSpline: {
      // Through drawing space and back: the local points scale by s.
      const double th = rad(src.radius / 3600.0), c = std::cos(th), sn = std::sin(th);
      // The origin scales like any other drawing point. The turn isn't changed by equal scaling,
      // so the source's angle serves both to undo the rotation here and as the copy's radius
      // below.
      const double tx = ux(src.beginangle), ty = uy(src.endangle);
      double p[6];
      const int32_t pts[6] = {src.x1, src.y1, src.x3, src.y3, src.x2, src.y2};
      for (int j = 0; j < 3; ++j) {
        double wx, wy;
        toDrawing(src, pts[2 * j], pts[2 * j + 1], wx, wy);
        const double dx = ux(wx) - tx, dy = uy(wy) - ty;
        p[2 * j] = dx * c + dy * sn;
        p[2 * j + 1] = -dx * sn + dy * c;
      }
      if (!appendParabola(f, o, p[0], p[1], p[2], p[3], p[4], p[5])) return false;
      CadObject& n = objects[f.objnum - 1];
      n.kind = KindRotatedSpline;
      n.radius = src.radius;
      n.beginangle = roundhalf(tx);
      n.endangle = roundhalf(ty);
      drawNew(f, f.objnum - 1);
      return true;
    }
    default:
      return false;
  }
}

// Copies of a window's selection made by `copy`; a source whose copy
// failed stays in the drawing. With Duplicate off the other sources go.
template <class Copy>
void copyWindowSelection(TForm_Quorvik& f, Copy copy) {
  // The end is fixed before the first copy is appended; otherwise the loop would run on into its
  // own copies.
  const int32_t end = std::min(f.objnum, MAXOBJECTS);
  for (int32_t i = 0; i < end; ++i) {
    if (!selectedobj[i]) continue;
    // Dropping the mark keeps a source whose copy failed out of the removal below.
    if (!copy(i) && !f.duplicate) selectedobj[i] = 0;
  }
  // Removal waits until the loop is over, because taking records out while copying would shift the
  // indexes still to be visited.
  if (f.duplicate) eraseMarked(f, selectedobj);
  else eraseAndRemoveMarked(f, selectedobj);
  drawingPen(f);
}

}  // namespace

// The common end of a mirror or rotation.
static void mirrorSupportEnd(TForm_Quorvik& f) {
  // Resets the states of the finished operation before the undo step is stored. rotateseg isn't
  // touched, so the command itself stays chosen for the next pick.
  f.inputrotenter = f.drawline = f.oriset = f.copyseg = f.pasteseg = 0;
  clearBelowObjnum(f, selectedobj);
  clearBelowObjnum(f, copyselobj);
  f.mirrorobj = -1;
  pushUndo();
  repaintFull(f);
}

// Rotate: the angle entry that a pick arms.
static void armRotation(TForm_Quorvik& f, int tipentry, const char* label) {
  f.StaticText4->SetCaption(MessageTable[f.inputrotation ? tipentry : 164]);
  f.copyseg = f.drawline = f.oriset = 1;
  if (f.inputrotation) {
    openAnglePrompt(f, label);
  } else {
    f.pasteseg = 0;
    // A rotation by mouse starts with its centre, whatever an earlier typed
    // rotation left.
    f.pt2set = 0;
  }
}

BlockOutcome TForm_Quorvik::clickMirrorSegment(ClickContext&) {
  TRACE("TForm_Quorvik::clickMirrorSegment");
  if (!validIndex(*this, nearestobj)) return BlockOutcome::NotHandled;
  // For a mirror the pick is merely remembered; the image is built in clickMirrorSupport once the
  // line is known. A rotation makes its copy now, so that there is something to turn before the
  // last click.
  if (!rotateseg) {
    StaticText4->SetCaption(MessageTable[54]);
    mirrorobj = nearestobj;
    mirrorsegsel = 1;
    return BlockOutcome::Done;
  }
  // The copy turns; room for it and for the rebuilding of an arc.
  if (!roomForObjects(*this, 2)) return BlockOutcome::Done;
  armRotation(*this, 52, languageselection == 2 ? "Angle(deg)" : "Angle(deg):");
  clearAll(selectedobj);
  clearAll(copyselobj);
  appendCopyOf(*this, nearestobj);
  // From here selectedobj marks the copy that will turn and copyselobj the source it came from;
  // clickMirrorSupport depends on this split.
  selectedobj[objnum - 1] = 1;
  rotateangle = 0;
  rotateobj = nearestobj;
  copyselobj[rotateobj] = 1;
  mirrorsegsel = 1;
  return BlockOutcome::Done;
}

BlockOutcome TForm_Quorvik::clickMirrorWindow(ClickContext&) {
  TRACE("TForm_Quorvik::clickMirrorWindow");
  mirrorsegsel = 1;
  clearBelowObjnum(*this, selectedobj);
  if (!rotateseg) StaticText4->SetCaption(MessageTable[57]);
  selectWindow(*this);
  if (!rotateseg) return BlockOutcome::Done;
  const int32_t n = countMarked(*this, selectedobj);
  // One place for each copy and one more, used again and again by takeAppended while arcs and
  // parabolas are rebuilt.
  if (!roomForObjects(*this, n + 1)) {
    // Taking back the state set at the top lets the user choose a window again.
    mirrorsegsel = 0;
    clearBelowObjnum(*this, selectedobj);
    return BlockOutcome::Done;
  }
  armRotation(*this, 55, "Angle(deg)");
  copySelectionSelectingCopies(*this);
  return BlockOutcome::Done;
}

// The last click of both commands. A mirror needs a line under the cursor and works on the marked
// sources; a rotation needs a point and works on the copies made at the pick.
BlockOutcome TForm_Quorvik::clickMirrorSupport(ClickContext&) {
  TRACE("TForm_Quorvik::clickMirrorSupport");
  if (!rotateseg) {
    if (!validIndex(*this, nearestobj) || objects[nearestobj].kind != KindLine) return BlockOutcome::NotHandled;
    const MirrorLine m(objects[nearestobj]);
    if (m.degenerate()) {
      ui().MessageBox("The mirror line has no length: pick another line.", "      Warning !", MB_OK);
      return BlockOutcome::Done;
    }
    // A single pick was kept in mirrorobj and becomes a selection of one here, so both ways share
    // copyWindowSelection. After a window the marks are already set.
    if (!winchk) {
      clearBelowObjnum(*this, selectedobj);
      if (validIndex(*this, mirrorobj)) selectedobj[mirrorobj] = 1;
    }
    mirrorsegsel = 0;
    StaticText4->SetCaption(MessageTable[winchk ? 59 : 61]);
    clearLastOperation();
    if (roomForObjects(*this, countMarked(*this, selectedobj)))
      copyWindowSelection(*this, [&](int32_t i) { return appendMirrorImage(*this, i, m); });
    mirrorSupportEnd(*this);
    return BlockOutcome::Done;
  }

  // Rotate. By mouse the final direction needs a point; the click waits.
  if (!inputrotenter && clickpointx < 0) return BlockOutcome::NotHandled;
  const int32_t centrex = rotatecenterx, centrey = rotatecentery;
  // Read before the loop, which writes the centre back into clickpointx and clickpointy; later
  // objects would otherwise get the centre as their direction point.
  const int32_t pickx = clickpointx, picky = clickpointy;
  eraseMarked(*this, selectedobj);
  canvas->Pen.Style = psSolid;
  drawingPen(*this);
  // The copies start again from their sources, whatever the preview did.
  const int32_t count = std::min(objnum, MAXOBJECTS);
  // The copies stand in one run from the first marked index, in the order of their sources. With
  // sources 2 and 5 and copies at 6 and 7, first is 6, and records 2 and 5 are written over 6 and
  // 7.
  int32_t first = 0;
  while (first < count && !selectedobj[first]) ++first;
  for (int32_t i = 0, k = 0; i < count; ++i) {
    if (!copyselobj[i]) continue;
    if (first + k < count && first + k != i) {
      objects[first + k] = objects[i];
      applyKeepOutRule(*this, objects[first + k]);
    }
    ++k;
  }
  mirrorsegsel = 0;
  StaticText4->SetCaption(MessageTable[winchk ? 58 : 60]);
  clearLastOperation();

  // Reached with a typed angle; a rotation by mouse without a point has already returned above.
  if (pickx < 0) {
    // A typed angle needs a centre: without one the copies go again.
    eraseAndRemoveMarked(*this, selectedobj);
    drawingPen(*this);
    ui().MessageBox("No point was taken for the centre of the rotation: nothing was rotated.", "      Warning !",
                    MB_OK);
    mirrorSupportEnd(*this);
    return BlockOutcome::Done;
  }
  for (int32_t i = 0; i < objnum && i < MAXOBJECTS; ++i) {
    if (!selectedobj[i]) continue;
    lastrotate = 1;
    double A;
    int32_t cx, cy;
    if (inputrotenter) {
      A = enteredscale;
      cx = pickx, cy = picky;
    } else {
      // The turn is measured from the reference direction: a click at 120 degrees with a reference
      // of 30 turns the copies by 90. It is also kept in enteredscale.
      A = direction(centrex, centrey, pickx, picky) - rotatereferenceangle;
      enteredscale = A;
      cx = centrex, cy = centrey;
      clickpointx = cx;
      clickpointy = cy;
    }
    turnObject(*this, i, Turn(cx, cy, A), A);
    drawNew(*this, i);
    lastopobj[i] = 1;
  }
  // The sources go after all copies are turned, since removing them shifts the indexes that
  // selectedobj and the loop rely on.
  if (!duplicate) {
    if (winchk) eraseAndRemoveMarked(*this, copyselobj);
    else if (validIndex(*this, rotateobj)) eraseAndRemove(*this, rotateobj);
    canvas->Pen.Style = psSolid;
    drawingPen(*this);
  }
  mirrorSupportEnd(*this);
  return BlockOutcome::Done;
}

BlockOutcome TForm_Quorvik::clickScaleSegment(ClickContext&) {
  TRACE("TForm_Quorvik::clickScaleSegment");
  if (!validIndex(*this, nearestobj) || !drawableKind(objects[nearestobj].kind)) return BlockOutcome::NotHandled;
  if (!roomForObjects(*this, 1)) return BlockOutcome::Done;
  const int32_t k = nearestobj;
  // The entry is a percentage: 150 gives 1.5. Scaling about (0, 0) moves the object too, so a
  // point at x = 200 goes to 300. The source is removed just when its copy exists.
  if (appendScaledCopy(*this, k, enteredscale * 0.01, 0, 0) && !duplicate) {
    eraseAndRemove(*this, k);
    drawingPen(*this);
  }
  pushUndo();
  return BlockOutcome::Done;
}

BlockOutcome TForm_Quorvik::clickScaleWindow(ClickContext&) {
  TRACE("TForm_Quorvik::clickScaleWindow");
  clearBelowObjnum(*this, selectedobj);
  StaticText4->SetCaption(MessageTable[74]);
  selectWindow(*this);
  // One new record for each marked source; without that room no object of the window is scaled.
  if (!roomForObjects(*this, countMarked(*this, selectedobj))) {
    clearBelowObjnum(*this, selectedobj);
    return BlockOutcome::Done;
  }
  const double s = enteredscale * 0.01;
  copyWindowSelection(*this, [&](int32_t i) { return appendScaledCopy(*this, i, s, 0, 0); });
  pushUndo();
  return BlockOutcome::Done;
}

BlockOutcome TForm_Quorvik::clickProtrudeFocusPoint(ClickContext&) {
  TRACE("TForm_Quorvik::clickProtrudeFocusPoint");
  if (clickpointx < 0) return BlockOutcome::NotHandled;
  drawline = copyseg = 0;
  copysegsel = 1;
  // The focus is kept in the rotation centre fields, where the object or window click that follows
  // reads it.
  rotatecenterx = clickpointx;
  rotatecentery = clickpointy;
  StaticText4->SetCaption(MessageTable[winchk ? 408 : 405]);
  return BlockOutcome::Done;
}

BlockOutcome TForm_Quorvik::clickProtrudeSegment(ClickContext&) {
  TRACE("TForm_Quorvik::clickProtrudeSegment");
  if (!validIndex(*this, nearestobj)) return BlockOutcome::NotHandled;
  if (!roomForObjects(*this, 1)) return BlockOutcome::Done;
  // Factor and step are stored for a later repetition. The step is 0.7 of the tool diameter, so a
  // diameter of 10 gives 7.
  lastprotrudefactor = enteredscale;
  protrudestep = 0.7 * drilldiameter;
  const int32_t k = nearestobj;
  if (drawableKind(objects[k].kind) &&
      appendScaledCopy(*this, k, enteredscale * 0.01, rotatecenterx, rotatecentery)) {
    // F9 goes on from the copy, so it is marked only when there is one.
    lastprotrudeseg = 1;
    if (!duplicate) {
      eraseAndRemove(*this, k);
      drawingPen(*this);
    }
  }
  StaticText4->SetCaption(MessageTable[406]);
  pushUndo();
  return BlockOutcome::Done;
}

BlockOutcome TForm_Quorvik::clickProtrudeWindow(ClickContext&) {
  TRACE("TForm_Quorvik::clickProtrudeWindow");
  lastprotrudefactor = enteredscale;
  protrudestep = 0.7 * drilldiameter;
  clearBelowObjnum(*this, selectedobj);
  StaticText4->SetCaption(MessageTable[408]);
  selectWindow(*this);
  if (!roomForObjects(*this, countMarked(*this, selectedobj))) {
    clearBelowObjnum(*this, selectedobj);
    return BlockOutcome::Done;
  }
  const double s = enteredscale * 0.01;
  copyWindowSelection(*this, [&](int32_t i) {
    // Set as soon as one marked source is reached, before it is known whether its copy can be
    // built.
    lastprotrudewin = 1;
    if (!appendScaledCopy(*this, i, s, rotatecenterx, rotatecentery)) return false;
    // The copy just made is the last record. Lines, arcs and points are marked as results of this
    // operation; parabola copies are not.
    const int32_t k = objects[objnum - 1].kind;
    if (k == KindLine || k == KindArc || k == KindPoint) lastopobj[objnum - 1] = 1;
    return true;
  });
  clearBelowObjnum(*this, selectedobj);
  pushUndo();
  return BlockOutcome::Done;
}
