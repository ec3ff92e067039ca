// Move, copy, rotate and merge previews: the selected objects themselves
// follow the mouse. Each move wipes them where they stand and then moves or
// turns their records in place; the mouse-move routine draws them again.
#include <algorithm>
#include <cmath>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "display/drawobject.h"
#include "geometry/compute.h"
#include "geometry/convcl.h"

namespace {
// Draws every selected object once in the background colour; the width is
// chosen per object.
template <class WidthOf>
void wipeSelected(TForm_Quorvik& f, WidthOf widthOf) {
  f.canvas->Pen.Color = f.pencolorfunc(clBtnFace, 1);
  for (int32_t i = 0; i < f.objnum; ++i) {
    if (selectedobj[i] != 1) continue;
    f.canvas->Pen.Width = widthOf(i);
    const CadObject& o = objects[i];
    if (o.kind == KindPoint) drawobject.Point(o);
    else if (o.kind == KindLine) drawobject.Line(o);
    else if (o.kind == KindArc) drawobject.Circle(o);
    else if (o.kind == KindSpline || o.kind == KindRotatedSpline) drawobject.Spline(o);
  }
}

// The cursor in machine units, not snapped.
void cursorToMachine(TForm_Quorvik& f, int32_t x, int32_t y) {
  DoubleObject v;
  v.x2 = (x + f.scrollx) / f.zoomfactor + f.originx;
  v.y2 = (y + f.scrolly) / f.zoomfactor + f.originy;
  v.kind = KindLine;
  conv.PixelToMachineDouble(v);
  f.previewcursorx = machobj.x2;
  f.previewcursory = machobj.y2;
}

// Rebuilds object i through new points, using the first free record as
// scratch. Without a free record, or when no figure passes through the
// points, object i stays as it was; the next move tries again. `adjust`
// may change the new record before it replaces object i.
template <class Build, class Adjust>
void rebuildObject(TForm_Quorvik& f, int32_t i, Build build, Adjust adjust) {
  if (!roomFor(f.objnum, 1, "objects", true)) return;
  const int32_t before = f.objnum;
  objects[before].diameter = objects[i].diameter;
  objects[before].depth = objects[i].depth;
  objects[before].attrnum = 0;
  build();
  if (f.objnum > before) {
    CadObject rec = objects[f.objnum - 1];
    adjust(rec);
    objects[i] = rec;
    compute.DeleteObjectFromArray(f.objnum - 1);
  }
  splinefailed = 0;
  arcfailed = 0;
}

void translate(TForm_Quorvik& f, CadObject& o, int32_t dx, int32_t dy, int32_t i) {
  switch (o.kind) {
    case KindPoint:
      o.x2 = o.x1 + dx;
      o.y2 = o.y1 + dy;
      o.x1 += dx;
      o.y1 += dy;
      break;
    case KindLine:
      o.x1 += dx, o.y1 += dy, o.x2 += dx, o.y2 += dy;
      break;
    case KindArc:
      o.x1 += dx, o.y1 += dy, o.x2 += dx, o.y2 += dy, o.x3 += dx, o.y3 += dy;
      break;
    case KindRotatedSpline:
      o.beginangle += dx;
      o.endangle += dy;
      break;
    case KindSpline: {
      const CadObject s = o;
      rebuildObject(
          f, i,
          [&] {
            drawobject.SpineUsing3Points(s.x1 + dx, s.y1 + dy, s.x3 + dx, s.y3 + dy, s.x2 + dx, s.y2 + dy, 1, 0);
          },
          [](CadObject&) {});
      break;
    }
    default:
      break;
  }
}
}  // namespace

void TForm_Quorvik::MveCopyObjfunc(int32_t x, int32_t y) {
  TRACE("TForm_Quorvik::MveCopyObjfunc");
  wipeSelected(*this, [](int32_t) { return 1; });
  cursorToMachine(*this, x, y);
  const int32_t dx = previewcursorx - previewlastx, dy = previewcursory - previewlasty;
  for (int32_t i = 0; i < objnum; ++i)
    if (selectedobj[i] == 1) translate(*this, objects[i], dx, dy, i);
  previewlastx = previewcursorx;
  previewlasty = previewcursory;
}

void TForm_Quorvik::MveMergeObjfunc(int32_t x, int32_t y) {
  TRACE("TForm_Quorvik::MveMergeObjfunc");
  if (showroutarrow) drawobject.DrawRoutingArrow(0);
  // A routed object's wide rout stroke is wiped with it.
  wipeSelected(*this, [this](int32_t i) {
    if (!(routedobj[i] == 1 && showrout)) return 1;
    const double w = objects[i].diameter * 3.1496062992 * 6.3611730386 * tracewidthcanvas;
    int32_t width = roundhalf(w);
    if (width % 2 == 0) width -= 1;
    routpenwidth = width;
    if (zoomfactor > 1) {
      width = roundhalf(w * zoomfactor);
      if (width % 2 == 0) width -= 1;
    }
    return static_cast<int>(width);
  });
  canvas->Pen.Width = 1;
  cursorToMachine(*this, x, y);
  const int32_t dx = previewcursorx - previewlastx, dy = previewcursory - previewlasty;
  for (int32_t i = 0; i < objnum; ++i)
    if (selectedobj[i] == 1) translate(*this, objects[i], dx, dy, i);

  // The rout elements of the merged or appended file move with it.
  const int32_t from = appendroutnext > 0 ? 0 : mergefirstrout;
  const int32_t to = appendroutnext > 0 ? appendroutnext : tracecnt;
  for (int32_t i = std::max(from, 0); i < to && i < tracecnt; ++i) {
    CadObject& r = routs[i];
    if (r.kind != KindSpline) {
      translate(*this, r, dx, dy, i);
      continue;
    }
    if (!roomFor(tracecnt, 1, "rout elements", true)) continue;
    const CadObject s = r;
    routs[tracecnt].diameter = s.diameter;
    routs[tracecnt].depth = s.depth;
    routs[tracecnt].attrnum = 0;
    const int32_t before = tracecnt;
    drawobject.RoutSpineUsing3Points(s.x1 + dx, s.y1 + dy, s.x3 + dx, s.y3 + dy, s.x2 + dx, s.y2 + dy, 1, 0);
    if (tracecnt > before) {
      r = routs[tracecnt - 1];
      routs[tracecnt - 1] = emptyobject;
      --tracecnt;
    }
    routsplinefailed = 0;
  }
  previewlastx = previewcursorx;
  previewlasty = previewcursory;
}

namespace {
// The cursor's angle about the centre, in degrees, in (-180, 180].
double cursorAngle(double cx, double cy, double px, double py) {
  const double dx = px - cx, dy = py - cy;
  const bool zx = std::fabs(dx) < 0.000001, zy = std::fabs(dy) < 0.000001;
  if (zx && zy) return 0.0;
  if (zx) return py > cy ? 90.0 : -90.0;
  if (zy) return px > cx ? 0.0 : 180.0;
  double a = std::atan(dy / dx) * 180.0 / M_PI;
  if (dx > 0 && dy < 0) a = -std::fabs(a);
  else if (dx < 0 && dy > 0) a += 180.0;
  else if (dx < 0 && dy < 0) a -= 180.0;
  return a;
}

struct Turn {
  double cx, cy, c, s;
  // Offsets from the centre are taken as whole machine units.
  void apply(double qx, double qy, double& ox, double& oy) const {
    const double u = truncint(qx - cx), v = truncint(qy - cy);
    ox = cx + c * u - s * v;
    oy = cy + s * u + c * v;
  }
};

// A turn in 1/3600 degree, brought into half a turn either way.
double turnSteps(double delta) {
  double t = delta * 3600.0;
  if (t > 648000.0) t -= 1296000.0;
  if (t < -648000.0) t += 1296000.0;
  return t;
}
}  // namespace

void TForm_Quorvik::MveRotateObjfunc(int32_t x, int32_t y) {
  TRACE("TForm_Quorvik::MveRotateObjfunc");
  wipeSelected(*this, [](int32_t) { return 1; });
  cursorToMachine(*this, x, y);
  const double cx = rotatecenterx, cy = rotatecentery;
  // The angle is taken per selected object; with none selected it stays 0.
  bool any = false;
  for (int32_t i = 0; i < objnum && !any; ++i) {
    const int32_t k = objects[i].kind;
    any = selectedobj[i] == 1 && k >= KindSpline && k <= KindPoint;
  }
  const double a = any ? cursorAngle(cx, cy, previewcursorx, previewcursory) : 0.0;
  const double delta = a - rotateangle;
  const double rad = delta * 3.14159265359 / 180.0;
  const Turn turn{cx, cy, std::cos(rad), std::sin(rad)};
  for (int32_t i = 0; i < objnum; ++i) {
    if (selectedobj[i] != 1) continue;
    CadObject& o = objects[i];
    double ax, ay, bx, by;
    switch (o.kind) {
      case KindPoint:
        turn.apply(o.x1, o.y1, ax, ay);
        o.x1 = o.x2 = roundhalf(ax);
        o.y1 = o.y2 = roundhalf(ay);
        break;
      case KindLine:
        turn.apply(o.x1, o.y1, ax, ay);
        turn.apply(o.x2, o.y2, bx, by);
        o.x1 = roundhalf(ax), o.y1 = roundhalf(ay), o.x2 = roundhalf(bx), o.y2 = roundhalf(by);
        break;
      case KindArc: {
        turn.apply(o.x1, o.y1, ax, ay);
        turn.apply(o.x2, o.y2, bx, by);
        const double mid = (o.beginangle + o.endangle) / 3600.0 / 2.0 * M_PI / 180.0;
        double mx, my;
        turn.apply(o.x3 + o.radius * std::cos(mid), o.y3 + o.radius * std::sin(mid), mx, my);
        if (roundhalf(ax) == roundhalf(bx) && roundhalf(ay) == roundhalf(by)) {
          double X, Y;
          turn.apply(o.x3, o.y3, X, Y);
          o.x3 = roundhalf(X), o.y3 = roundhalf(Y);
          o.x1 = o.x2 = roundhalf(o.x3 + o.radius);
          o.y1 = o.y2 = o.y3;
        } else {
          rebuildObject(
              *this, i, [&] { drawobject.ArcUsing3Points(ax, ay, mx, my, bx, by, 1); }, [](CadObject&) {});
        }
        break;
      }
      case KindRotatedSpline: {
        const double t = turnSteps(delta);
        clickpointx = rotatecenterx;
        clickpointy = rotatecentery;
        o.radius = roundhalf(o.radius + t);
        turn.apply(o.beginangle, o.endangle, ax, ay);
        o.beginangle = truncint(ax);
        o.endangle = truncint(ay);
        break;
      }
      case KindSpline: {
        const double t = turnSteps(delta);
        compute.MinimumDistanceToSpline(o, 0, 0, 1);
        const int32_t vx = splinevertexx, vy = splinevertexy;
        const CadObject s = o;
        rebuildObject(
            *this, i,
            [&] {
              drawobject.SpineUsing3Points(s.x1 - vx, s.y1 - vy, s.x3 - vx, s.y3 - vy, s.x2 - vx, s.y2 - vy, 1, 0);
            },
            [&](CadObject& rec) {
              rec.kind = KindRotatedSpline;
              rec.radius = roundhalf(t);
              double tx, ty;
              turn.apply(vx, vy, tx, ty);
              rec.beginangle = truncint(tx);
              rec.endangle = truncint(ty);
            });
        break;
      }
      default:
        break;
    }
  }
  rotateangle = a;
}
