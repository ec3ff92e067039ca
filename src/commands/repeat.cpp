// Repeat the last operation (F9): the last paste, rotation or protrusion is
// applied once more to the objects it produced, so that repeated presses
// build a row of copies, a circular pattern or equally spaced protrusions.
// With Duplicate off the objects move, turn or shrink further instead.
#include <algorithm>
#include <cmath>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "commands/draw_record.h"
#include "display/drawobject.h"
#include "geometry/compute.h"
#include "platform/ui.h"

namespace {

constexpr double PI_REPEAT = 3.14159265359;

enum class Op { Paste, Rotate, Protrude };

// The parameters of one repetition.
struct Transform {
  Op op;
  int32_t dx = 0, dy = 0;           // paste
  double cx = 0, cy = 0;            // rotation or protrusion centre
  double r = 0;                     // rotation, radians
  int32_t A = 0;                    // rotation, 1/3600 degree, within half a turn
  double k = 1;                     // protrusion factor
};

// Set when the store refused a copy; the repetition stops there, so the
// capacity message is shown once.
bool storefull = false;

void nothingToRedo() {
  ui().Beep();
  ui().MessageBox(MessageTable[416], "      Warning !", MB_OK);
  refocus = 1;
}

// Rotation of a point given by its exact offsets from the centre.
double rotX(const Transform& t, double u, double v) { return t.cx + u * std::cos(t.r) - v * std::sin(t.r); }
double rotY(const Transform& t, double u, double v) { return t.cy + v * std::cos(t.r) + u * std::sin(t.r); }

void apply(const Transform& t, int32_t x, int32_t y, int32_t& ox, int32_t& oy) {
  switch (t.op) {
    case Op::Paste:
      ox = x + t.dx;
      oy = y + t.dy;
      break;
    case Op::Rotate:
      ox = roundhalf(rotX(t, x - t.cx, y - t.cy));
      oy = roundhalf(rotY(t, x - t.cx, y - t.cy));
      break;
    case Op::Protrude:
      ox = roundhalf(t.k * x) + static_cast<int32_t>(t.cx) - roundhalf(t.k * t.cx);
      oy = roundhalf(t.k * y) + static_cast<int32_t>(t.cy) - roundhalf(t.k * t.cy);
      break;
  }
}

// The parabola or arc built at objnum by a three-point construction; false
// (and the failure flag cleared) when it could not be built.
bool rebuiltSpline(const CadObject& src, int32_t attr, double x1, double y1, double x2, double y2, double x3,
                   double y3) {
  TForm_Quorvik& f = *Form_Quorvik;
  objects[f.objnum].diameter = src.diameter;
  objects[f.objnum].depth = src.depth;
  objects[f.objnum].attrnum = attr;
  splinefailed = 0;
  drawobject.SpineUsing3Points(x1, y1, x2, y2, x3, y3, 1, 0);
  if (splinefailed) {
    splinefailed = 0;
    return false;
  }
  return true;
}

bool rebuiltArc(const CadObject& src, double x1, double y1, double x2, double y2, double x3, double y3) {
  TForm_Quorvik& f = *Form_Quorvik;
  objects[f.objnum].diameter = src.diameter;
  objects[f.objnum].depth = src.depth;
  objects[f.objnum].attrnum = 0;
  arcfailed = 0;
  drawobject.ArcUsing3Points(x1, y1, x2, y2, x3, y3, 1);
  if (arcfailed) {
    arcfailed = 0;
    return false;
  }
  return true;
}

// Appends the copy of objects[i] under the transform and draws it; false
// when no copy was made.
bool appendCopy(int32_t i, const Transform& t) {
  TForm_Quorvik& f = *Form_Quorvik;
  if (!roomFor(f.objnum, 1, "objects")) {
    storefull = true;
    return false;
  }
  const CadObject src = objects[i];
  const int32_t at = f.objnum;
  CadObject c = src;
  bool built = true;  // c is to be appended as it stands
  switch (src.kind) {
    case KindPoint:
      apply(t, src.x1, src.y1, c.x1, c.y1);
      c.x2 = c.x1;
      c.y2 = c.y1;
      break;
    case KindLine:
      apply(t, src.x1, src.y1, c.x1, c.y1);
      apply(t, src.x2, src.y2, c.x2, c.y2);
      c.attrnum = 0;
      break;
    case KindArc:
      c.attrnum = 0;
      if (t.op == Op::Rotate) {
        int32_t sx, sy, ex, ey;
        apply(t, src.x1, src.y1, sx, sy);
        apply(t, src.x2, src.y2, ex, ey);
        if (sx == ex && sy == ey) {  // a full circle: only its centre turns
          apply(t, src.x3, src.y3, c.x3, c.y3);
          c.x1 = c.x2 = c.x3 + src.radius;
          c.y1 = c.y2 = c.y3;
        } else {
          const double m = (static_cast<double>(src.beginangle) + src.endangle) / 2.0 / 3600.0 * PI_REPEAT / 180.0;
          const double mu = truncint(src.x3 + src.radius * std::cos(m) - t.cx);
          const double mv = truncint(src.y3 + src.radius * std::sin(m) - t.cy);
          const double su = src.x1 - t.cx, sv = src.y1 - t.cy, eu = src.x2 - t.cx, ev = src.y2 - t.cy;
          if (!rebuiltArc(src, rotX(t, su, sv), rotY(t, su, sv), rotX(t, mu, mv), rotY(t, mu, mv), rotX(t, eu, ev),
                          rotY(t, eu, ev)))
            return false;
          built = false;
        }
      } else {
        apply(t, src.x1, src.y1, c.x1, c.y1);
        apply(t, src.x2, src.y2, c.x2, c.y2);
        apply(t, src.x3, src.y3, c.x3, c.y3);
        if (t.op == Op::Protrude) c.radius = roundhalf(t.k * src.radius);
      }
      break;
    case KindSpline:
      if (t.op == Op::Paste) {
        int32_t ax, ay, bx, by, mx, my;
        apply(t, src.x1, src.y1, ax, ay);
        apply(t, src.x3, src.y3, mx, my);
        apply(t, src.x2, src.y2, bx, by);
        if (!rebuiltSpline(src, 0, ax, ay, mx, my, bx, by)) return false;
      } else if (t.op == Op::Protrude) {
        auto px = [&t](double x) { return t.cx + t.k * x - t.k * t.cx; };
        auto py = [&t](double y) { return t.cy + t.k * y - t.k * t.cy; };
        if (!rebuiltSpline(src, 0, px(src.x1), py(src.y1), px(src.x3), py(src.y3), px(src.x2), py(src.y2)))
          return false;
      } else {
        // Turned about its own vertex, then placed: a rotated parabola.
        compute.MinimumDistanceToSpline(src, src.x1, src.y1, 1);
        const double vx = f.splinevertexx, vy = f.splinevertexy;
        if (!rebuiltSpline(src, 0, src.x1 - vx, src.y1 - vy, src.x3 - vx, src.y3 - vy, src.x2 - vx, src.y2 - vy))
          return false;
        CadObject& n = objects[at];
        n.kind = KindRotatedSpline;
        n.radius = t.A;
        n.beginangle = truncint(rotX(t, vx - t.cx, vy - t.cy));
        n.endangle = truncint(rotY(t, vx - t.cx, vy - t.cy));
      }
      built = false;
      break;
    case KindRotatedSpline:
      if (t.op == Op::Paste) {
        c.beginangle = src.beginangle + t.dx;
        c.endangle = src.endangle + t.dy;
      } else if (t.op == Op::Rotate) {
        c.radius = src.radius + t.A;
        c.beginangle = truncint(rotX(t, src.beginangle - t.cx, src.endangle - t.cy));
        c.endangle = truncint(rotY(t, src.beginangle - t.cx, src.endangle - t.cy));
      } else {
        // Protruding about the centre scales the local frame by k.
        const double tx = t.cx + t.k * src.beginangle - t.k * t.cx;
        const double ty = t.cy + t.k * src.endangle - t.k * t.cy;
        if (!rebuiltSpline(src, 0, t.k * src.x1, t.k * src.y1, t.k * src.x3, t.k * src.y3, t.k * src.x2,
                           t.k * src.y2))
          return false;
        CadObject& n = objects[at];
        n.kind = KindRotatedSpline;
        n.radius = src.radius;
        n.beginangle = roundhalf(tx);
        n.endangle = roundhalf(ty);
        built = false;
      }
      break;
    default:
      return false;
  }
  if (built) {
    c.diameter = src.diameter;
    c.depth = src.depth;
    objects[at] = c;
    f.objnum = at + 1;
  }
  if (f.objnum != at + 1) return false;
  // A fresh copy is never a source of this repetition.
  lastopobj[at] = 0;
  routedobj[at] = 0;
  routindex[at] = -1;
  f.canvas->Pen.Style = psSolid;
  f.canvas->Pen.Color = f.pencolorfunc(static_cast<TColor>(255), 0);
  drawObjectRecord(objects[at]);
  return true;
}

// Move mode: the source goes, with its rout element.
void removeSource(int32_t i) {
  TForm_Quorvik& f = *Form_Quorvik;
  f.canvas->Pen.Color = f.pencolorfunc(clBtnFace, 1);
  drawObjectRecord(objects[i]);
  if (routedobj[i]) {
    compute.DeleteRoutObjectFromArray(routindex[i], i, 1);
  } else {
    const int32_t count = std::min(f.objnum, MAXOBJECTS);
    for (int32_t k = i; k + 1 < count; ++k) {
      routedobj[k] = routedobj[k + 1];
      routindex[k] = routindex[k + 1];
    }
  }
  compute.DeleteObjectFromArray(i);
}

void repeatSingle(const Transform& t) {
  TForm_Quorvik& f = *Form_Quorvik;
  const int32_t src = f.objnum - 1;
  if (src < 0 || src >= MAXOBJECTS) {  // an undo emptied the drawing
    nothingToRedo();
    return;
  }
  if (appendCopy(src, t) && !f.duplicate) removeSource(src);
  drawobject.Undo();
}

void repeatWindow(const Transform& t) {
  TForm_Quorvik& f = *Form_Quorvik;
  std::fill_n(redonewobj, MAXOBJECTS, 0);
  storefull = false;
  for (int32_t i = 0; i < f.objnum && i < MAXOBJECTS && !storefull; ++i)
    if (lastopobj[i] && appendCopy(i, t)) redonewobj[f.objnum - 1] = 1;
  if (!f.duplicate) {
    for (int32_t i = 0; i < f.objnum && i < MAXOBJECTS;) {
      if (lastopobj[i]) {
        removeSource(i);
        i = 0;
      } else {
        ++i;
      }
    }
  }
  for (int32_t i = 0; i < f.objnum && i < MAXOBJECTS; ++i) lastopobj[i] = redonewobj[i];
  drawobject.Undo();
}

// The factor that makes the next protrusion step as large as the last one.
bool nextProtrudeFactor(TForm_Quorvik& f) {
  const double V = f.lastprotrudefactor, s = f.protrudestep;
  bool ok = false;
  if (V > 0.01 && std::fabs(100.0 / V - 1.0) > 0.01) {
    const double fac = s / (100.0 / V - 1.0);
    if (std::fabs(fac) > 0.01) {
      f.lastprotrudefactor = (fac - s) * 100.0 / fac;
      ok = true;
    }
  }
  return ok && f.lastprotrudefactor >= 0.01;
}

}  // namespace

void TForm_Quorvik::RedoClkfunc() {
  TRACE("TForm_Quorvik::RedoClkfunc");
  if (!lastpasteseg && !lastpastewin && !lastrotate && !lastprotrudeseg && !lastprotrudewin) {
    nothingToRedo();
    return;
  }
  Transform paste{Op::Paste};
  paste.dx = previewcursorx - rotatecenterx;
  paste.dy = previewcursory - rotatecentery;
  if (lastpasteseg) repeatSingle(paste);
  if (lastpastewin) repeatWindow(paste);
  if (lastrotate) {
    Transform rot{Op::Rotate};
    rot.cx = clickpointx;
    rot.cy = clickpointy;
    rot.r = enteredscale * PI_REPEAT / 180.0;
    double A = enteredscale * 3600.0;
    if (A > 648000) A -= 1296000;
    else if (A < -648000) A += 1296000;
    rot.A = roundhalf(A);
    repeatWindow(rot);
  }
  for (int kind = 0; kind < 2; ++kind) {
    if (!(kind == 0 ? lastprotrudeseg : lastprotrudewin)) continue;
    if (!nextProtrudeFactor(*this)) {
      nothingToRedo();
      return;
    }
    Transform pro{Op::Protrude};
    pro.cx = rotatecenterx;
    pro.cy = rotatecentery;
    pro.k = lastprotrudefactor / 100.0;
    if (kind == 0) repeatSingle(pro);
    else repeatWindow(pro);
  }
}

void TForm_Quorvik::Redo1Click() {
  TRACE("TForm_Quorvik::Redo1Click");
  RedoClkfunc();
}

void TForm_Quorvik::RedoMenuOnClickEvent() {
  TRACE("TForm_Quorvik::RedoMenuOnClickEvent");
  RedoClkfunc();
}
