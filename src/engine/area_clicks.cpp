// Area and centroid: the user clicks the segments of a closed contour one
// after the other (arcs and parabolas count through their chords); once the
// segments close, the contour's area and centroid are shown, the centroid
// is marked with a point, and running totals over every contour measured
// since the command started give a combined centroid, marked with a circle
// and cross.
#include <cmath>
#include <string>
#include <vector>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "display/attribute.h"
#include "display/drawobject.h"
#include "engine/click.h"
#include "engine/click_helpers.h"
#include "geometry/convcl.h"
#include "platform/controls.h"
#include "platform/ui.h"
#include "preview3d/rendering3d_form.h"
#include "toolpath/area.h"
#include "toolpath/routing.h"

namespace {

constexpr double AREAPI = 3.14159265359;
// The square of INCHPERCM, for converting areas that are kept in cm².
constexpr double SQINCHPERSQCM = 0.1550003100006200012;
constexpr double INCHPERCM = 0.3937007874015748;

// Equality is exact on the integer coordinates, which is enough to recognise a chord produced
// twice from the same curve.
struct P {
  int32_t x, y;
  bool operator==(const P&) const = default;
};

// The points of a curve's chords in drawing coordinates, from its start to
// its end.
std::vector<P> chordPoints(const CadObject& o, int32_t d) {
  std::vector<P> p;
  if (o.kind == KindArc) {
    const double b = o.beginangle / 3600.0, e = o.endangle / 3600.0;
    p.push_back({o.x1, o.y1});
    // Steps 15 degrees at a time from the start and leaves out the end, which is added from the
    // stored point so that it meets its neighbour exactly. An arc from 0 to 90 gives 15, 30, 45,
    // 60 and 75 between its ends: seven points, six chords.
    for (double a = b + 15; a < e; a += 15)
      p.push_back({roundhalf(o.x3 + o.radius * std::cos(a * AREAPI / 180)),
                   roundhalf(o.y3 + o.radius * std::sin(a * AREAPI / 180))});
    p.push_back({o.x2, o.y2});
    return p;
  }
  const auto y = [&](double x) { return o.coefa * x * x + o.coefb * x + o.coefc; };
  std::vector<std::pair<double, double>> local{{double(o.x1), double(o.y1)}};
  // The step must be positive or the loop below would not end. With d = 100, a curve from x = 0 to
  // 250 is sampled at 0, 100, 200 and 250.
  if (d < 1) d = 1;
  for (double x = o.x1 + double(d); x < o.x2; x += d) local.push_back({x, y(x)});
  local.push_back({double(o.x2), double(o.y2)});
  // In a rotated parabola, radius holds the turn in 1/3600 degree, and beginangle and endangle
  // hold the position of the local origin. A radius of -324000 means a turn of -90 degrees.
  const double t = o.kind == KindRotatedSpline ? o.radius / 3600.0 * AREAPI / 180 : 0;
  for (const auto& [x, yy] : local) {
    if (o.kind == KindRotatedSpline)
      p.push_back({roundhalf(x * std::cos(t) - yy * std::sin(t) + o.beginangle),
                   roundhalf(x * std::sin(t) + yy * std::cos(t) + o.endangle)});
    else
      p.push_back({roundhalf(x), roundhalf(yy)});
  }
  return p;
}

std::string number(double v) { return FloatToStrF(v, 7, 5); }

}  // namespace

// The contour being collected lives in the 3D form between clicks: areasegcount says how many
// segments it has, and objects from areabaseobjnum on are its temporary chords. Each handled click
// adds segments and then tests whether they close.
BlockOutcome TForm_Quorvik::clickCalculateArea(ClickContext& c) {
  TRACE("TForm_Quorvik::clickCalculateArea");
  if (!Form_3DRendering || nearestobj < 0 || nearestobj >= objnum || nearestobj >= MAXOBJECTS)
    return BlockOutcome::NotHandled;
  const int32_t O = nearestobj;
  const int32_t kind = objects[O].kind;
  if (kind != KindLine && kind != KindArc && kind != KindSpline && kind != KindRotatedSpline)
    return BlockOutcome::NotHandled;
  TForm_3DRendering& r = *Form_3DRendering;
  ui().Beep();
  MseDwnClkEventObjPropfunc(c.x, c.y);

  const bool first = r.areasegcount == 0;
  // A count of zero means a new contour: the old selection goes, and the current objnum marks
  // where its chords will begin. The running totals are left alone.
  if (first) {
    for (int32_t i = 0; i < objnum && i < MAXOBJECTS; ++i) selectedobj[i] = 0;
    r.areafirstseg = O;
    r.areabaseobjnum = objnum;
  }

  // Add the clicked object as segments: a line once, a curve as its chords
  // (once: a second click on the same curve adds nothing).
  bool added = true;
  if (kind == KindLine) {
    if (selectedobj[O] != 1) selectedobj[O] = 1, ++r.areasegcount;
  } else {
    const std::vector<P> pts = chordPoints(objects[O], parabolaexportdeltax);
    const auto n = static_cast<int32_t>(pts.size()) - 1;
    // A repeated click is recognised by the curve's first chord, searched for among the chords
    // already appended.
    for (int32_t i = r.areabaseobjnum; i < objnum && n > 0 && added; ++i)
      if (P{objects[i].x1, objects[i].y1} == pts[0] && P{objects[i].x2, objects[i].y2} == pts[1]) added = false;
    // Room is required for all n chords at once, so a curve is never added in part.
    if (added && n > 0 && engine::roomForObjects(*this, n)) {
      for (int32_t k = 0; k < n; ++k) {
        CadObject ch = engine::newObject(*this, KindLine);
        ch.x1 = pts[k].x, ch.y1 = pts[k].y, ch.x2 = pts[k + 1].x, ch.y2 = pts[k + 1].y;
        // Taken before the append, when objnum is still the index the new chord will get. The
        // selection mark at that index is what the closing test reads.
        const int32_t i = objnum;
        appendObject(ch, true);
        selectedobj[i] = 1, routedobj[i] = 0, routindex[i] = -1;
        ++r.areasegcount;
      }
    }
  }

  // Closed when the segments chain end to end back to their start: the
  // lines selected and the chords of the contour.
  if (r.areasegcount > 2) {
    std::vector<area::Segment> segs;
    const auto take = [&](int32_t i) {
      const RoutPoint a = drawingPoint(objects[i], false), b = drawingPoint(objects[i], true);
      segs.push_back({a.x, a.y, b.x, b.y});
    };
    // The first clicked line is put at the head of the list, and the loop below skips it so that
    // it is not taken twice. If the contour began with a curve, its chords come in through the
    // loop.
    if (objects[r.areafirstseg].kind == KindLine && selectedobj[r.areafirstseg] == 1) take(r.areafirstseg);
    for (int32_t i = 0; i < objnum && i < MAXOBJECTS; ++i)
      if (selectedobj[i] == 1 && objects[i].kind == KindLine && i != r.areafirstseg) take(i);
    const auto chain = area::closedChain(segs);
    if (chain) {
      // The chords go, last first.
      for (int32_t i = objnum - 1; i >= r.areabaseobjnum; --i) {
        engine::backgroundPen(*this);
        drawobject.Line(objects[i]);
        engine::removeObjectWithRout(*this, i);
      }
      std::vector<area::Vertex> cm;
      for (const area::Vertex& v : *chain) cm.push_back({v.x * conv.machtocm, v.y * conv.machtocm});
      // The sign depends on the direction in which the contour runs, so only the magnitude is
      // used.
      const double A = std::fabs(area::signedArea(cm));
      const area::Vertex C = area::centroid(cm);
      const bool metric = conv.metric == 1;
      Edit12->SetText(metric ? "Loc Area cm² = " + number(A) : "Loc Area in² = " + number(A * SQINCHPERSQCM));
      // The centroid is shown where the status line would show it: in the
      // user's unit, axes and origin.
      const auto userX = [&](double cm) { return axistouserxdfunc(metric ? cm : cm * INCHPERCM); };
      const auto userY = [&](double cm) { return axistouserydfunc(metric ? cm : cm * INCHPERCM); };
      Edit13->SetText("Loc Cx = " + number(userX(C.x)));
      Edit14->SetText("Loc Cy = " + number(userY(C.y)));
      // Totals are kept in cm, whatever unit is shown, and grow even if there is no room for the
      // marks. Areas 2 at x = 1 and 4 at x = 4 give a sum of 6 and a moment of 2 + 16 = 18, so the
      // combined centroid is at x = 3.
      r.areasum += A;
      r.areamomentx += C.x * A;
      r.areamomenty += C.y * A;
      const auto toMu = [](double cmv) { return roundhalf(cmv * conv.cmtomach); };
      // One object for the centroid point, and three more while no combined marker exists yet.
      if (engine::roomForObjects(*this, 1 + (r.areamarkerobj < 0 ? 3 : 0))) {
        CadObject pt = emptyobject;
        pt.kind = KindPoint;
        pt.x1 = pt.x2 = toMu(C.x), pt.y1 = pt.y2 = toMu(C.y);
        pt.diameter = drilldiameter, pt.depth = depthofcut, pt.attrnum = tapnumber;
        const int32_t i = objnum;
        appendObject(pt, true);
        routedobj[i] = 0, routindex[i] = -1;
        engine::drawingPen(*this);
        drawobject.Point(objects[i]);
        // After the first contour the sum equals A and there is nothing to combine; the small
        // margin absorbs rounding.
        if (A + 0.000001 < r.areasum) {
          const double gx = r.areamomentx / r.areasum, gy = r.areamomenty / r.areasum;
          Edit15->SetText(metric ? "Glb Area cm² = " + number(r.areasum)
                                 : "Glb Area in² = " + number(r.areasum * SQINCHPERSQCM));
          Edit16->SetText("Glb Cx = " + number(userX(gx)));
          Edit17->SetText("Glb Cy = " + number(userY(gy)));
          const int32_t Gx = toMu(gx), Gy = toMu(gy);
          // The marker takes three consecutive objects and is reused for later contours. It is
          // appended again if its stored index no longer fits inside the drawing.
          if (r.areamarkerobj < 0 || r.areamarkerobj + 3 > objnum) {
            r.areamarkerobj = objnum;
            for (int k = 0; k < 3; ++k) {
              appendObject(emptyobject, true);
              routedobj[objnum - 1] = 0, routindex[objnum - 1] = -1;
            }
          }
          CadObject m[3] = {emptyobject, emptyobject, emptyobject};
          // A full circle of radius 1500, with 1296000 = 360 * 3600 as its end angle, followed by
          // a vertical and a horizontal line through the same centre.
          m[0].kind = KindArc;
          m[0].x1 = m[0].x2 = Gx + 1500, m[0].y1 = m[0].y2 = Gy, m[0].x3 = Gx, m[0].y3 = Gy, m[0].radius = 1500;
          m[0].beginangle = 0, m[0].endangle = 1296000;
          m[1].kind = m[2].kind = KindLine;
          m[1].x1 = m[1].x2 = Gx, m[1].y1 = Gy - 1500, m[1].y2 = Gy + 1500;
          m[2].y1 = m[2].y2 = Gy, m[2].x1 = Gx - 1500, m[2].x2 = Gx + 1500;
          for (int k = 0; k < 3; ++k) {
            m[k].diameter = drilldiameter, m[k].depth = depthofcut, m[k].attrnum = tapnumber;
            objects[r.areamarkerobj + k] = m[k];
            engine::drawObjectRecord(m[k]);
          }
        }
      }
      // The next click starts a new contour, while the sums stay for the combined centroid.
      r.areasegcount = 0;
    }
  }

  StaticText4->SetCaption(r.areasegcount != 0 ? "TIP : 'click on the next segment of a closed POLYGONE'"
                                              : "TIP : 'click on the first segment of a closed POLYGONE'");
  // The flag is raised only for this one update and cleared straight after it.
  fullredraw = 1;
  attribute.UpdateFillExtArea();
  fullredraw = 0;
  engine::pushUndo();
  return BlockOutcome::Done;
}
