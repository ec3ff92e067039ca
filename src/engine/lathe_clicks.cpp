// The contour of revolution: one click on the first object of a lathe
// profile gathers the profile, makes a copy of it out of lines only, lifts
// the profile by the finishing allowance, cuts the roughing levels on the
// copy and then the finishing passes that bring the profile back down.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "display/attribute.h"
#include "display/drawobject.h"
#include "engine/click.h"
#include "engine/edit_helpers.h"
#include "geometry/convcl.h"
#include "platform/ui.h"
#include "toolpath/pocket_form.h"
#include "toolpath/routing.h"

namespace {

struct Pt {
  int32_t x, y;
  bool operator==(const Pt&) const = default;
};

Pt startOf(const CadObject& o) {
  int32_t ax, ay, bx, by;
  latheWorldEnds(o, ax, ay, bx, by);
  return {ax, ay};
}
Pt endOf(const CadObject& o) {
  int32_t ax, ay, bx, by;
  latheWorldEnds(o, ax, ay, bx, by);
  return {bx, by};
}

bool profileKind(int32_t k) {
  return k == KindLine || k == KindArc || k == KindSpline || k == KindRotatedSpline;
}

void beeps(int n) {
  for (int i = 0; i < n; ++i) ui().Beep();
}

// The records this operation appends, made and undone as one.
class RevolutionSetup {
 public:
  explicit RevolutionSetup(TForm_Quorvik& f) : f_(f), N_(f.objnum) {}

  // Appends a record (not routed); false when the store is full.
  bool add(const CadObject& o) {
    if (!roomFor(f_.objnum, 1, "objects")) return false;
    selectedobj[f_.objnum] = 0;
    revolutionobj[f_.objnum] = 0;
    return appendObject(o, true);
  }
  CadObject line(Pt a, Pt b) const {
    CadObject o = emptyobject;
    o.kind = KindLine;
    o.x1 = a.x, o.y1 = a.y, o.x2 = b.x, o.y2 = b.y;
    o.diameter = f_.drilldiameter, o.depth = f_.depthofcut, o.attrnum = 0;
    return o;
  }
  // Takes back everything appended and every mark: the drawing is as it was.
  void undo() {
    for (int32_t i = 0; i < f_.objnum && i < MAXOBJECTS; ++i) selectedobj[i] = revolutionobj[i] = 0;
    for (int32_t i = N_; i < f_.objnum && i < MAXOBJECTS; ++i) objects[i] = emptyobject;
    f_.objnum = N_;
  }

 private:
  TForm_Quorvik& f_;
  int32_t N_;
};

// The chords of a curve, from its first end point to its second.
std::vector<Pt> chords(const CadObject& o, int32_t step) {
  std::vector<Pt> pts;
  if (o.kind == KindArc) {
    pts.push_back({o.x1, o.y1});
    const double end = o.endangle / 3600.0;
    for (double a = o.beginangle / 3600.0 + 15; a < end; a += 15) {
      const double r = a * 3.14159265359 / 180.0;
      pts.push_back({roundhalf(o.x3 + o.radius * std::cos(r)), roundhalf(o.y3 + o.radius * std::sin(r))});
    }
    pts.push_back({o.x2, o.y2});
    return pts;
  }
  // A parabola, in its own frame for a rotated one. Without a usable step
  // it becomes one chord.
  const bool rotated = o.kind == KindRotatedSpline;
  const double t = o.radius * 3.14159265359 / 180.0 / 3600.0;
  const double c = std::cos(t), s = std::sin(t);
  auto world = [&](double x, double y) {
    if (!rotated) return Pt{roundhalf(x), roundhalf(y)};
    return Pt{roundhalf(o.beginangle + c * x - s * y), roundhalf(o.endangle + s * x + c * y)};
  };
  pts.push_back(world(o.x1, o.y1));
  if (step >= 1)
    for (int64_t x = int64_t{o.x1} + step; x < o.x2; x += step)
      pts.push_back(world(double(x), o.coefa * double(x) * double(x) + o.coefb * double(x) + o.coefc));
  pts.push_back(world(o.x2, o.y2));
  return pts;
}

}  // namespace

BlockOutcome TForm_Quorvik::clickContourOfRevolution(ClickContext& c) {
  TRACE("TForm_Quorvik::clickContourOfRevolution");
  const int32_t pick = nearestobj;
  if (pick < 0 || pick >= objnum || pick >= MAXOBJECTS || !profileKind(objects[pick].kind))
    return BlockOutcome::NotHandled;
  if (keepout) {
    beeps(3);
    ui().ShowMessage(
        "Before executing the contour of revolution,\nyou must un-select 'Keep Out of Routing'.\nGo to the menu "
        "|Option|->|Keep out of Routing|\nthen click to un-select.");
    refocus = 1;
    return BlockOutcome::Done;
  }
  if (objects[pick].depth <= -1) {
    beeps(3);
    ui().ShowMessage(
        "You have selected a 'Keep Out of Routing' object.\nTo create the contour of revolution select an "
        "other\nobject that is not a 'Keep Out of Routing' object\nor change the attribute of the current "
        "object.\nGo to |Edit|->|Attributes|.");
    refocus = 1;
    return BlockOutcome::Done;
  }
  const int32_t N = objnum;
  RevolutionSetup setup(*this);
  std::fill_n(selectedobj, MAXOBJECTS, 0);
  std::fill_n(revolutionobj, MAXOBJECTS, 0);
  std::fill_n(offsetdoneobj, MAXOBJECTS, 0);

  // End-matching tolerance.
  double tt = 0.25 * drilldiameter * conv.cmtomach;
  if (0.1 * conv.cmtomach < tt) tt = 0.1 * conv.cmtomach;
  int32_t tol = roundhalf(tt);
  if (parabolaexportdeltax < tol) tol = parabolaexportdeltax;
  auto near = [&](Pt a, Pt b) {
    return std::llabs(int64_t{a.x} - b.x) < tol && std::llabs(int64_t{a.y} - b.y) < tol;
  };

  // Gathering: from the picked object along its chain.
  revolutionpickobj = pick;
  revolutionobj[pick] = 1;
  int32_t cur = pick;
  bool keptoutmet = false;
  for (int32_t round = 0; round < N; ++round) {
    bool moved = false;
    for (int32_t i = 0; i < N; ++i) {
      if (i == cur || revolutionobj[i] || !profileKind(objects[i].kind)) continue;
      const Pt cs = startOf(objects[cur]), ce = endOf(objects[cur]);
      const Pt ds = startOf(objects[i]), de = endOf(objects[i]);
      const std::pair<Pt, Pt> pairs[4] = {{cs, ds}, {cs, de}, {ce, ds}, {ce, de}};
      bool any = false, exact = false;
      for (const auto& [a, b] : pairs) {
        if (!near(a, b)) continue;
        any = true;
        exact = exact || a == b;
      }
      if (!any) continue;
      if (objects[i].depth <= -1) {
        keptoutmet = true;
        continue;
      }
      bool linked = false;
      for (const auto& [a, b] : pairs) {
        if (linked || !near(a, b)) continue;
        for (int32_t k = 0; k < objnum && k < MAXOBJECTS; ++k) {
          if (k == cur || k == i) continue;
          if (startOf(objects[k]) == a && endOf(objects[k]) == b) {
            revolutionobj[k] = 1;
            linked = true;
            break;
          }
        }
      }
      if (!exact && !linked) {
        for (const auto& [a, b] : pairs) {
          if (!near(a, b)) continue;
          if (!setup.add(setup.line(a, b))) {
            setup.undo();
            return BlockOutcome::Done;
          }
          revolutionobj[objnum - 1] = 1;
        }
      }
      revolutionobj[i] = 1;
      cur = i;
      moved = true;
    }
    if (!moved) break;  // a scan that joins nothing leaves the chain as it is
  }
  if (keptoutmet) {
    beeps(1);
    ui().ShowMessage(
        "The contour of revolution selected includes\n'Keep Out of Routing' object(s)\n,these objects will be "
        "excluded\nwhen creating the contour of revolution.");
    refocus = 1;
  }

  // The copy made of lines only: lines in their order, then the chords of
  // each curve in turn.
  const int32_t firstcopy = objnum;
  std::vector<CadObject> copy{objects[pick]};
  for (int32_t i = 0; i < firstcopy; ++i)
    if (revolutionobj[i] && i != pick) copy.push_back(objects[i]);
  for (const CadObject& o : copy)
    if (o.kind == KindLine && !setup.add(o)) {
      setup.undo();
      return BlockOutcome::Done;
    }
  for (const CadObject& o : copy) {
    if (o.kind == KindLine || !profileKind(o.kind)) continue;
    const std::vector<Pt> pts = chords(o, parabolaexportdeltax);
    for (size_t k = 1; k < pts.size(); ++k)
      if (!setup.add(setup.line(pts[k - 1], pts[k]))) {
        setup.undo();
        return BlockOutcome::Done;
      }
  }
  const int32_t copyend = objnum;
  if (copyend == firstcopy) {
    setup.undo();
    return BlockOutcome::Done;
  }

  // The start end: nearer the click, the smaller-x end; else the larger.
  int32_t minline = firstcopy, maxline = firstcopy;
  auto lowx = [](const CadObject& o) { return std::min(o.x1, o.x2); };
  auto highx = [](const CadObject& o) { return std::max(o.x1, o.x2); };
  for (int32_t i = firstcopy; i < copyend; ++i) {
    if (lowx(objects[i]) < lowx(objects[minline])) minline = i;
    if (highx(objects[i]) > highx(objects[maxline])) maxline = i;
  }
  const CadObject& ml = objects[minline];
  const CadObject& Ml = objects[maxline];
  const Pt left = ml.x1 < ml.x2 ? Pt{ml.x1, ml.y1} : Pt{ml.x2, ml.y2};
  const Pt right = Ml.x2 > Ml.x1 ? Pt{Ml.x2, Ml.y2} : Pt{Ml.x1, Ml.y1};
  const double cx = ((c.x + scrollx) / zoomfactor + originx) * conv.pixtomach;
  const double cy = ((c.y + scrolly) / zoomfactor + originy) * conv.pixtomach;
  const double dl = std::hypot(cx - left.x, cy - left.y), dr = std::hypot(cx - right.x, cy - right.y);
  const bool reversed = dl < dr;
  int32_t current = reversed ? minline : maxline;
  nearestobj = current;
  selectedobj[current] = 1;
  for (int32_t round = firstcopy; round < copyend; ++round) {
    bool any = false;
    for (int32_t i = firstcopy; i < copyend; ++i) {
      if (selectedobj[i]) continue;
      const CadObject& a = objects[i];
      const CadObject& b = objects[current];
      const Pt a1{a.x1, a.y1}, a2{a.x2, a.y2}, b1{b.x1, b.y1}, b2{b.x2, b.y2};
      if (a1 == b1 || a1 == b2 || a2 == b1 || a2 == b2) {
        selectedobj[i] = 1;
        current = i;
        any = true;
      }
    }
    if (!any) break;
  }

  // The finishing allowance: the profile and the marked copy are lifted.
  const uint8_t finishing = Form_Pocket && Form_Pocket->depthfinishcontrev > 0.01 && Form_Pocket->numfinishpass > 0.1;
  const int32_t allowance =
      finishing ? roundhalf(Form_Pocket->depthfinishcontrev * Form_Pocket->numfinishpass * conv.cmtomach) : 0;
  bool parabolakept = false;
  if (finishing && allowance > 0) {
    if (!moveRevolutionContour(firstcopy, allowance)) parabolakept = true;
    for (int32_t i = firstcopy; i < copyend; ++i)
      if (selectedobj[i]) objects[i].y1 += allowance, objects[i].y2 += allowance;
  }
  engine::repaintFull(*this);

  // Roughing: levels from the top of the copy down to its bottom.
  int32_t top = 0, bottom = 0, minx = 0, maxx = 0, minrec = -1, maxrec = -1;
  for (int32_t i = firstcopy; i < copyend; ++i) {
    if (!selectedobj[i]) continue;
    const CadObject& o = objects[i];
    for (const Pt p : {Pt{o.x1, o.y1}, Pt{o.x2, o.y2}}) {
      if (minrec < 0) {
        minx = maxx = p.x, top = bottom = p.y, minrec = maxrec = i;
        continue;
      }
      if (p.x < minx) minx = p.x, minrec = i;
      if (p.x > maxx) maxx = p.x, maxrec = i;
      bottom = std::min(bottom, p.y), top = std::max(top, p.y);
    }
  }
  const int32_t startx = reversed ? minx : maxx, farx = reversed ? maxx : minx;
  const int32_t startcopy = reversed ? minrec : maxrec;
  int32_t starty = bottom;
  if (startcopy >= 0 && objects[startcopy].kind == KindLine && selectedobj[startcopy]) {
    const CadObject& s = objects[startcopy];
    if (s.x1 == s.x2) starty = std::min(s.y1, s.y2);
    else if (reversed) starty = s.x2 < s.x1 ? s.y2 : s.y1;
    else starty = s.x2 > s.x1 ? s.y2 : s.y1;
  }
  const int32_t roughstep = roundhalf((Form_Pocket ? Form_Pocket->depthroughcontrev : 0.0) * conv.cmtomach);
  const int32_t clearance = roundhalf((Form_Pocket ? Form_Pocket->outmatclearcontrev : 0.0) * conv.cmtomach);
  const int32_t above = static_cast<int32_t>(std::min<int64_t>(int64_t{top} + clearance, INT32_MAX));

  auto prepare = [&](int32_t x, int32_t y) {
    if (objnum < MAXOBJECTS) objects[objnum].x1 = x, objects[objnum].y1 = y;
  };
  // A Point rout element at the prepared position; the next record starts at `next`.
  auto point = [&](Pt next) {
    if (objnum >= MAXOBJECTS) return roomFor(objnum, 1, "objects");
    CadObject p = objects[objnum];
    p.x2 = p.x1, p.y2 = p.y1;
    p.kind = KindPoint;
    p.diameter = 0.05, p.depth = depthofcut, p.attrnum = 0;
    selectedobj[objnum] = revolutionobj[objnum] = 0;
    if (!appendRoutedObject(p)) return false;
    prepare(next.x, next.y);
    return true;
  };

  LatheEnd ended = LatheEnd::Done;
  int32_t toolx = startx, tooly = top;
  prepare(startx, above);
  int32_t offset = 0, step = roughstep;
  while (int64_t{top} - bottom >= offset && ended != LatheEnd::Full) {
    const int32_t level = top - offset;
    CadObject passline = emptyobject;
    passline.x1 = startx, passline.y1 = level, passline.x2 = farx, passline.y2 = level;
    passline.kind = KindLine;
    passline.diameter = drilldiameter, passline.depth = depthofcut, passline.attrnum = 0;
    toolx = startx, tooly = level < starty ? starty : level;
    if (!point({toolx, tooly})) {
      ended = LatheEnd::Full;
      break;
    }
    const LatheEnd e =
        reversed ? surfrevnextintobjdirinvfunc(farx, startx, starty, startcopy, top, firstcopy, copyend, passline,
                                               offset, step, finishing, allowance, &toolx, &tooly)
                 : surfrevnextintobjfunc(farx, startx, starty, startcopy, top, firstcopy, copyend, passline, offset,
                                         step, finishing, allowance, &toolx, &tooly);
    if (e != LatheEnd::Done) ended = e;
    if (ended == LatheEnd::Full) break;
    prepare(toolx, above);
    if (!point({startx, above})) {
      ended = LatheEnd::Full;
      break;
    }
    toolx = startx, tooly = above;
    if (ended == LatheEnd::Looped) break;  // every level would lead round the same loop
    if (int64_t{offset} + step > int64_t{top} - bottom) step = top - bottom - offset;
    if (step < 1) break;
    offset += step;
  }

  // Finishing, which brings the profile back to where it was drawn.
  if (finishing && allowance > 0) {
    if (ended == LatheEnd::Full) {
      if (!moveRevolutionContour(firstcopy, -allowance)) parabolakept = true;
    } else {
      const int32_t finishstep = roundhalf(Form_Pocket->depthfinishcontrev * conv.cmtomach);
      const LatheFinishResult r =
          reversed ? surfrevmainfinishdirinvfunc(firstcopy, 0, finishstep, finishstep, clearance, allowance, &toolx,
                                                 &tooly)
                   : surfrevmainfinishfunc(firstcopy, 0, finishstep, finishstep, clearance, allowance, &toolx, &tooly);
      if (r.parabolakept) parabolakept = true;
      if (r.end == LatheEnd::Looped) ended = LatheEnd::Looped;
    }
  }
  if (ended == LatheEnd::Looped) {
    ui().MessageBox(latheLoopMessage(), "Warning !", MB_OK);
    refocus = 1;
  }
  if (parabolakept) {
    // Said once for the whole operation.
    ui().MessageBox(MessageTable[204], MessageTable[205], MB_OK);
    refocus = 1;
  }
  std::fill_n(selectedobj, std::min(copyend, MAXOBJECTS), 0);
  drawobject.Undo();
  return BlockOutcome::Done;
}
