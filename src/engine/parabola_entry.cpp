// Parabolas through three points, or by two end points and the direction of
// an object at the first end point (the option 2 Points + Tangent). Vertical
// (y = a x^2 + b x + c) or, with the dialog's horizontal option, horizontal.
#include <cmath>
#include <utility>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "display/drawobject.h"
#include "engine/click.h"
#include "engine/click_helpers.h"
#include "engine/point_resolution.h"
#include "platform/ui.h"

using namespace engine;

namespace {
// Converts the degree value in tangentSlope to radians for std::tan.
constexpr double PI = 3.14159265359;
// One threshold serves coordinate differences, slopes and the determinant alike.
constexpr double EPS = 0.000001;

// Coordinates are widened to double here, so squares such as p1.x * p1.x cannot overflow an
// integer.
struct P2d {
  double x, y;
};
void swapXY(P2d& p) { std::swap(p.x, p.y); }

// Builds the parabola through first, middle and end point in the pending
// slot, draws it and pushes the undo ring; a refusal was told by the builder.
void buildParabola(TForm_Quorvik& f, P2d a, P2d m, P2d b) {
  // Writes into the slot at objnum, so callers must have passed roomForObjects first.
  setNewObjectTool(f, objects[f.objnum]);
  drawobject.SpineUsing3Points(a.x, a.y, m.x, m.y, b.x, b.y, 1, f.horizontalparabola);
  // The flag is global and is cleared as it is consumed, so that an old refusal does not end a
  // later build.
  if (splinefailed) {
    splinefailed = 0;
    return;
  }
  drawingPen(f);
  drawobject.Spline(objects[f.objnum - 1]);
  pushUndo();
}

// Indices into MessageTable for the prompt shown after each click; the last one replaces
// afterSecond when tangent2pts is on.
struct SplineTips {
  int afterFirst, afterSecond, afterThird;
  int afterSecondTangent;
};

// The kind decides how the slope is found. PointObject has no direction, so it completes by three
// points even with tangent2pts.
enum class Picked { Line, Arc, Parabola, PointObject };

void firstPoint(TForm_Quorvik& f, MachinePoint p, int tip) {
  f.StaticText4->SetCaption(MessageTable[f.tangent2pts ? 247 : tip]);
  f.firstpointx = p.x;
  f.firstpointy = p.y;
  // oriset and pt2set together tell which click comes next: neither set means first, only oriset
  // means second, both mean third.
  f.oriset = 1;
  setMarking(f, 1, machineToView(p));
}

void secondPoint(TForm_Quorvik& f, MachinePoint p, const SplineTips& t) {
  f.StaticText4->SetCaption(MessageTable[f.tangent2pts ? t.afterSecondTangent : t.afterSecond]);
  f.pt2set = 1;
  f.secondpointx = p.x;
  f.secondpointy = p.y;
  setMarking(f, 2, machineToView(p));
}

// The slope at the first end point that the picked object gives; false
// when the object gives no usable direction.
bool tangentSlope(const TForm_Quorvik& f, Picked kind, int code, P2d& p1, P2d& p2, double& m) {
  // The index is in range because the caller comes here only after objectSnap returned a nonzero
  // code.
  const CadObject o = objects[f.nearestobj];
  const bool hz = f.horizontalparabola;
  switch (kind) {
    case Picked::Line: {
      P2d a{double(o.x1), double(o.y1)}, b{double(o.x2), double(o.y2)};
      // A horizontal parabola is a vertical one with x and y exchanged. p1 and p2 are references,
      // so tangentConstruction goes on in the exchanged axes and must swap back.
      if (hz) {
        swapXY(a), swapXY(b), swapXY(p1), swapXY(p2);
      }
      // Refuses both vertical and horizontal lines, with or without the swap.
      if (std::fabs(b.x - a.x) < EPS || std::fabs(b.y - a.y) < EPS) return false;
      m = (b.y - a.y) / (b.x - a.x);
      return true;
    }
    case Picked::Arc: {
      P2d c{double(o.x3), double(o.y3)};
      if (hz) {
        swapXY(c), swapXY(p1), swapXY(p2);
      }
      if (std::fabs(c.x - p1.x) < EPS || std::fabs(p1.y - c.y) < EPS) return false;
      // The tangent is perpendicular to the radius. With centre (0, 0) and p1 (3, 4) the slope is
      // -3 / 4.
      m = (c.x - p1.x) / (p1.y - c.y);
      return true;
    }
    case Picked::Parabola: {
      if (o.kind == KindSpline) {
        // Derivative of a x^2 + b x + c at the first point, still in unswapped axes.
        m = 2 * o.coefa * p1.x + o.coefb;
      } else {
        // Codes 1 and 2 are the two end points in objectSnap's parabola list. Any other snap
        // leaves slope 0, which the last test of this case refuses.
        if (code != 1 && code != 2) {
          m = 0;
        } else {
          const double x = code == 1 ? o.x1 : o.x2, y = code == 1 ? o.y1 : o.y2;
          const double qx = o.x3, qy = o.y3;
          const double s = 2 * o.coefa * x + o.coefb;
          double phi;
          if (std::fabs(x - qx) < EPS) phi = y > qy ? 90 : -90;
          else if (std::fabs(y - qy) < EPS) phi = x > qx ? 0 : 180;
          else {
            phi = std::atan(s) * 180 * 0.3183098861837697;
            if (x > qx && y < qy) phi = -std::fabs(phi);
            else if (x < qx && y > qy) phi = phi + 180;
            else if (x < qx && y < qy) phi = phi - 180;
          }
          // A rotated parabola keeps its rotation in radius, in 1/3600 degree: 324000 is 90
          // degrees.
          const double theta = o.radius / 3600.0;
          // Slopes cannot be added, so the rotation is added as an angle and turned back into a
          // slope.
          m = std::tan((phi + theta) * PI / 180);
        }
      }
      // Here the slope was found before the swap, so it must be inverted as well: dy/dx = 2
      // becomes dx/dy = 0.5.
      if (hz) {
        swapXY(p1), swapXY(p2);
        if (std::fabs(m) > EPS) m = 1 / m;
      }
      return std::fabs(m) >= EPS;
    }
    case Picked::PointObject: break;
  }
  return false;
}

void tangentConstruction(TForm_Quorvik& f, Picked kind, int code) {
  f.StaticText4->SetCaption(MessageTable[246]);
  P2d p1{double(f.firstpointx), double(f.firstpointy)}, p2{double(f.secondpointx), double(f.secondpointy)};
  double m = 0;
  bool ok = tangentSlope(f, kind, code, p1, p2, m);
  P2d mid{0, 0};
  double det = 0;
  if (ok) {
    // Equals -(p1.x - p2.x)^2, so it vanishes when both end points share the same x in the working
    // axes.
    const double den = p1.x * p1.x - p2.x * p2.x - 2 * p1.x * (p1.x - p2.x);
    if (std::fabs(den) < EPS) {
      ok = false;
    } else {
      // Solves for the parabola through p1 and p2 with slope m at p1. For p1 (0, 0), p2 (4, 8) and
      // m = 1, den is -16, a = 0.25, b = 1 and c = 0, which gives the middle point (2, 3).
      const double a = ((p1.y - p2.y) - (p1.x - p2.x) * m) / den;
      const double b = m - 2 * a * p1.x;
      const double c = p1.y - a * p1.x * p1.x - b * p1.x;
      mid.x = (p1.x + p2.x) / 2;
      mid.y = a * mid.x * mid.x + b * mid.x + c;
      // Determinant of the three-point system; it is zero when two of the x values coincide. The
      // example above gives -16.
      det = p1.x * p1.x * (mid.x - p2.x) - p1.x * (mid.x * mid.x - p2.x * p2.x) + p2.x * mid.x * mid.x -
            mid.x * p2.x * p2.x;
    }
    if (f.horizontalparabola) {
      // Back to drawing axes, because buildParabola passes the horizontal option on to the builder
      // itself.
      swapXY(p1), swapXY(p2), swapXY(mid);
    }
  }
  // The entry ends whatever the outcome, so after a refusal the next click is a first point again.
  f.oriset = 0;
  f.pt2set = 0;
  eraseMarking(f, 1);
  eraseMarking(f, 2);
  if (ok && std::fabs(det) > EPS) {
    if (roomForObjects(f)) buildParabola(f, p1, mid, p2);
    return;
  }
  // Each kind has two consecutive table entries, for instance 192 and 193 for a line; both go to
  // the message box.
  const int entry = kind == Picked::Line ? 192 : kind == Picked::Arc ? 194 : 196;
  ui().MessageBox(MessageTable[entry], MessageTable[entry + 1], MB_OK);
  refocus = 1;
}

// Handles all three clicks on a snapped object. On the third click with tangent2pts only the
// object and the snap code count, not the snapped position.
BlockOutcome snappedSplinePoint(TForm_Quorvik& f, ClickContext& c, Picked kind, const SplineTips& t) {
  const SnapResult r = objectSnap(f, c);
  if (r.code == 0) return BlockOutcome::NotHandled;
  if (!f.oriset) {
    firstPoint(f, r.point, t.afterFirst);
  } else if (!f.pt2set) {
    secondPoint(f, r.point, t);
  } else if (!f.tangent2pts || kind == Picked::PointObject) {
    // Tested before any state changes, so with a full store the two points and their markings
    // stay.
    if (!roomForObjects(f)) return BlockOutcome::Done;
    f.StaticText4->SetCaption(MessageTable[f.tangent2pts ? 246 : t.afterThird]);
    f.thirdpointx = r.point.x;
    f.thirdpointy = r.point.y;
    eraseMarking(f, 1);
    eraseMarking(f, 2);
    buildParabola(f, {double(f.firstpointx), double(f.firstpointy)},
                  {double(f.secondpointx), double(f.secondpointy)}, {double(r.point.x), double(r.point.y)});
    f.oriset = 0;
    f.pt2set = 0;
  } else {
    tangentConstruction(f, kind, r.code);
  }
  drawingPen(f);
  return BlockOutcome::Done;
}

}  // namespace

BlockOutcome TForm_Quorvik::clickFirstSegmentSpline(ClickContext& c) {
  TRACE("TForm_Quorvik::clickFirstSegmentSpline");
  // Must come before c is read: with grid snapping on, it replaces the click pixel by the grid
  // node, from which the band then starts.
  const ViewPoint v = freePoint(*this, c, true);
  bandstartx = c.x;
  bandstarty = c.y;
  firstPoint(*this, viewToMachine(v), 62);
  return BlockOutcome::Done;
}

BlockOutcome TForm_Quorvik::clickSecondSegmentSpline(ClickContext& c) {
  TRACE("TForm_Quorvik::clickSecondSegmentSpline");
  const ViewPoint v = freePoint(*this, c, true);
  secondpointpixelx = c.x;
  secondpointpixely = c.y;
  // secondPoint reads only the second and the last number, 64 or, with tangent2pts, 26.
  secondPoint(*this, viewToMachine(v), {62, 64, 65, 26});
  return BlockOutcome::Done;
}

BlockOutcome TForm_Quorvik::clickThirdSegmentSpline(ClickContext& c) {
  TRACE("TForm_Quorvik::clickThirdSegmentSpline");
  // Leaves before the markings are erased, so a full store does not disturb the entry.
  if (!roomForObjects(*this)) return BlockOutcome::Done;
  eraseMarking(*this, 1);
  eraseMarking(*this, 2);
  StaticText4->SetCaption(MessageTable[65]);
  const MachinePoint p = viewToMachine(freePoint(*this, c, true));
  thirdpointx = p.x;
  thirdpointy = p.y;
  buildParabola(*this, {double(firstpointx), double(firstpointy)}, {double(secondpointx), double(secondpointy)},
                {double(p.x), double(p.y)});
  endThreePointEntry(*this, c);
  return BlockOutcome::Done;
}

BlockOutcome TForm_Quorvik::clickSnapLineSplinePoint(ClickContext& c) {
  TRACE("TForm_Quorvik::clickSnapLineSplinePoint");
  return snappedSplinePoint(*this, c, Picked::Line, {28, 27, 25, 26});
}
BlockOutcome TForm_Quorvik::clickSnapCircleSplinePoint(ClickContext& c) {
  TRACE("TForm_Quorvik::clickSnapCircleSplinePoint");
  return snappedSplinePoint(*this, c, Picked::Arc, {33, 32, 30, 31});
}
BlockOutcome TForm_Quorvik::clickSnapSplineSplinePoint(ClickContext& c) {
  TRACE("TForm_Quorvik::clickSnapSplineSplinePoint");
  return snappedSplinePoint(*this, c, Picked::Parabola, {38, 37, 35, 36});
}
BlockOutcome TForm_Quorvik::clickSnapPointSplinePoint(ClickContext& c) {
  TRACE("TForm_Quorvik::clickSnapPointSplinePoint");
  return snappedSplinePoint(*this, c, Picked::PointObject, {90, 89, 88, 26});
}
