// A tab: the clicked line is split in three around the clicked point, and
// the middle piece, as long as the tab, is cut to the tab's own depth so
// that a bridge of material holds the part in place. On a line shorter than
// the tab the tab runs on along the lines joined to it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "display/drawobject.h"
#include "engine/click.h"
#include "engine/click_helpers.h"
#include "engine/point_resolution.h"
#include "engine/trim_helpers.h"
#include "geometry/compute.h"
#include "geometry/convcl.h"
#include "platform/controls.h"
#include "platform/ui.h"
#include "toolpath/routing.h"
#include "toolpath/pocket_form.h"

namespace {
const char* const NEXTTABTIP = "TIP : 'click the point on the next OBJECT to CREATE the TAB'";
const char* const TOOBIG =
    "The Tab could not be created,\nbecause the tab dimension is to big\nor too close to one of the line end point.";
const char* const TOOCLOSE = "The Tab could not be created,\nbecause it is to close\nto one of the line end point.";

bool near10(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
  return std::abs(int64_t{ax} - bx) < 10 && std::abs(int64_t{ay} - by) < 10;
}
bool near10(RoutPoint a, RoutPoint b) { return near10(a.x, a.y, b.x, b.y); }

// A tab longer than the line it is clicked on runs on along the lines joined
// end to end with it, the way a curve imported from a DXF file is drawn:
// the lines where the reference circle leaves the chain are split there,
// and the lines between, the clicked one among them, become the tab.
class TabAcross {
 public:
  enum class Plan { Ready, ChainEnds, Branch, AllRound, TooClose };

  TabAcross(TForm_Quorvik& f, int32_t picked, const CadObject& circle, RoutPoint click)
      : f_(f), picked_(picked), circle_(circle), click_(click) {}

  // Where the tab ends on either side of the clicked line.
  Plan plan() {
    const CadObject& line = objects[picked_];
    const RoutPoint ends[2] = {{line.x1, line.y1}, {line.x2, line.y2}};
    for (int s = 0; s < 2; ++s) {
      Side& side = sides_[s];
      if (!within(ends[s])) {
        // The circle leaves the clicked line itself on this side.
        side.cutline = picked_, side.cutfirst = s == 0;
        if (!crossing(line, side.cut)) return Plan::ChainEnds;
        if (near10(side.cut, ends[1 - s])) return Plan::TooClose;
        if (near10(side.cut, ends[s])) side.cutline = -1;  // at the line's end: it is all tab
        continue;
      }
      RoutPoint joint = ends[s];
      int32_t from = picked_;
      for (int32_t step = 0;; ++step) {
        if (step > f_.objnum) return Plan::AllRound;
        int32_t next = -1, count = 0;
        for (int32_t i = 0; i < f_.objnum && i < MAXOBJECTS; ++i) {
          const CadObject& o = objects[i];
          const bool curve = o.kind == KindLine || o.kind == KindArc || o.kind == KindSpline ||
                             o.kind == KindRotatedSpline;
          if (i == from || !curve) continue;
          if (drawingPoint(o, false) == joint || drawingPoint(o, true) == joint) next = i, ++count;
        }
        if (count > 1) return Plan::Branch;
        if (next < 0 || objects[next].kind != KindLine || objects[next].depth <= -1) return Plan::ChainEnds;
        if (next == picked_ || taken(next)) return Plan::AllRound;
        const CadObject& o = objects[next];
        const bool atfirst = RoutPoint{o.x1, o.y1} == joint;
        const RoutPoint far = atfirst ? RoutPoint{o.x2, o.y2} : RoutPoint{o.x1, o.y1};
        if (within(far) || !crossing(o, side.cut)) {
          side.inside.push_back(next);
          joint = far, from = next;
          continue;
        }
        // Within ten units of an end the tab ends at that end instead.
        if (near10(side.cut, far)) side.inside.push_back(next);
        else if (!near10(side.cut, joint)) side.cutline = next, side.cutfirst = !atfirst;
        break;
      }
    }
    // Both ends outside and the circle met once: it only touches the line.
    if (sides_[0].cutline == picked_ && sides_[1].cutline == picked_) return Plan::ChainEnds;
    return Plan::Ready;
  }

  // Why a tab that cannot be made is not made; `held`: the clicked line
  // lies all within the tab.
  static const char* refusal(Plan plan, bool held) {
    switch (plan) {
      case Plan::Branch: return "The Tab could not be created,\nbecause more than two lines meet\nwithin the tab.";
      case Plan::AllRound: return "The Tab could not be created,\nbecause it would reach round\nthe whole contour.";
      case Plan::TooClose: return TOOCLOSE;
      default:
        return held ? "The Tab could not be created,\nbecause the line is shorter than the tab\nand the lines joined "
                      "to it end\nwithin the tab."
                    : TOOBIG;
    }
  }

  // New records the tab needs: one for each line it ends on.
  int32_t added() const { return (sides_[0].cutline >= 0) + (sides_[1].cutline >= 0); }

  // Makes the tab: every line it touches loses its rout element; a line it
  // ends on keeps its outer part and gives its inner part to a new tab
  // line; the lines between take the tab depth.
  void make(double tabdepth) {
    std::vector<int32_t> changed{picked_};
    for (const Side& side : sides_) {
      changed.insert(changed.end(), side.inside.begin(), side.inside.end());
      if (side.cutline >= 0 && side.cutline != picked_) changed.push_back(side.cutline);
    }
    engine::backgroundPen(f_);
    for (const int32_t i : changed) drawobject.Line(objects[i]);
    for (const int32_t i : changed) engine::unrouteKeepingObject(f_, i);
    const bool pickedcut = sides_[0].cutline == picked_ || sides_[1].cutline == picked_;
    if (!pickedcut) objects[picked_].depth = tabdepth;
    for (const Side& side : sides_)
      for (const int32_t i : side.inside) objects[i].depth = tabdepth;
    engine::drawingPen(f_);
    for (const Side& side : sides_) {
      if (side.cutline < 0) continue;
      CadObject& o = objects[side.cutline];
      CadObject tab = emptyobject;
      tab.kind = KindLine;
      tab.diameter = o.diameter, tab.depth = tabdepth, tab.attrnum = 0;
      // The line keeps its outer part, running the way it ran.
      if (side.cutfirst) {
        tab.x1 = side.cut.x, tab.y1 = side.cut.y, tab.x2 = o.x2, tab.y2 = o.y2;
        o.x2 = side.cut.x, o.y2 = side.cut.y;
      } else {
        tab.x1 = o.x1, tab.y1 = o.y1, tab.x2 = side.cut.x, tab.y2 = side.cut.y;
        o.x1 = side.cut.x, o.y1 = side.cut.y;
      }
      const int32_t k = f_.objnum;
      appendObject(tab, true);
      routedobj[k] = 0, routindex[k] = -1;
      drawobject.Line(objects[k]);
    }
    for (const int32_t i : changed) drawobject.Line(objects[i]);
  }

 private:
  struct Side {
    std::vector<int32_t> inside;  // lines wholly within the tab, outward from the clicked one
    int32_t cutline = -1;         // the line the tab ends on, or -1 when it ends at a joint
    bool cutfirst = false;        // that line keeps its first end (the tab takes the rest)
    RoutPoint cut{0, 0};          // where the tab ends on it
  };

  bool within(RoutPoint p) const {
    return std::hypot(double(p.x) - circle_.x3, double(p.y) - circle_.y3) <= circle_.radius;
  }
  // Where the circle crosses a line that leaves it: the one crossing there is.
  bool crossing(const CadObject& o, RoutPoint& at) const {
    if (compute.FindIntersectionLineArc(o, circle_, click_.x, click_.y) >= 1) return false;
    TForm_Quorvik& f = f_;
    if (f.intersectionx1 <= 1000000) at = {f.intersectionx1, f.intersectiony1};
    else if (f.intersectionx2 <= 1000000) at = {f.intersectionx2, f.intersectiony2};
    else return false;
    return true;
  }
  bool taken(int32_t i) const {
    for (const Side& side : sides_)
      if (side.cutline == i || std::find(side.inside.begin(), side.inside.end(), i) != side.inside.end()) return true;
    return false;
  }

  TForm_Quorvik& f_;
  int32_t picked_;
  CadObject circle_;
  RoutPoint click_;
  Side sides_[2];
};
}  // namespace

BlockOutcome TForm_Quorvik::clickTab(ClickContext& c) {
  TRACE("TForm_Quorvik::clickTab");
  const TForm_Pocket& w = *Form_Pocket;
  const engine::MachinePoint P = engine::wizardPoint(*this, c);
  const bool automatic = w.CheckBox1 && w.CheckBox1->Checked();
  const double L = (automatic ? 2 * drilldiameter : w.tabwidth + drilldiameter) * conv.cmtomach;
  const int32_t h = roundhalf(L * 0.5);
  // The automatic tab takes the depth the wizard shows for it.
  const double tabdepth = automatic ? depthofcut / 2 : w.tabdepth;

  CadObject circle = emptyobject;
  circle.kind = KindArc;
  circle.x1 = circle.x2 = P.x + h, circle.y1 = circle.y2 = P.y;
  circle.x3 = P.x, circle.y3 = P.y, circle.radius = h;
  circle.beginangle = 0, circle.endangle = 1296000;
  circle.depth = keepout ? KEEPOUTDEPTH : depthofcut;
  circle.attrnum = 0;

  const bool picked = nearestobj >= 0 && nearestobj < objnum && nearestobj < MAXOBJECTS;
  if (picked) circle.diameter = objects[nearestobj].diameter;
  engine::drawingPen(*this);
  drawobject.Circle(circle);
  breakobj = nearestobj;

  const int32_t kind = picked ? objects[breakobj].kind : KindEmpty;
  if (kind == KindArc || kind == KindSpline || kind == KindRotatedSpline)
    ui().ShowMessage("Please select a pointon a line to create a tab.");
  if (kind == KindLine) {
    const engine::MachinePoint q = engine::viewToMachine(engine::clickView(*this, c.x, c.y));
    CadObject& line = objects[breakobj];
    const bool met = compute.FindIntersectionLineArc(line, circle, q.x, q.y) < 1;
    const bool across = met && intersectionx1 <= 1000000 && intersectionx2 <= 1000000;
    const auto inCircle = [&](int32_t x, int32_t y) { return std::hypot(double(x) - P.x, double(y) - P.y) <= h; };
    const bool held = !met && inCircle(line.x1, line.y1) && inCircle(line.x2, line.y2);
    if (!across && (met || held)) {
      // The circle reaches past an end of the line, or holds all of it.
      TabAcross tab(*this, breakobj, circle, {roundhalf(q.x), roundhalf(q.y)});
      const TabAcross::Plan plan = tab.plan();
      if (plan != TabAcross::Plan::Ready) {
        ui().ShowMessage(TabAcross::refusal(plan, held));
        return BlockOutcome::EndClick;
      }
      if (!engine::roomForObjects(*this, tab.added())) return BlockOutcome::EndClick;
      tab.make(tabdepth);
      ui().Beep();
      ui().Beep();
    }
    if (across) {
      // Q toward the line's start, R toward its end.
      const auto far2 = [&](int32_t x, int32_t y) {
        return std::hypot(double(x) - line.x2, double(y) - line.y2);
      };
      int32_t qx = intersectionx1, qy = intersectiony1, rx = intersectionx2, ry = intersectiony2;
      if (far2(rx, ry) > far2(qx, qy)) std::swap(qx, rx), std::swap(qy, ry);
      if (near10(line.x1, line.y1, qx, qy) || near10(line.x2, line.y2, rx, ry)) {
        ui().ShowMessage(TOOCLOSE);
        return BlockOutcome::EndClick;
      }
      if (!engine::roomForObjects(*this, 2)) return BlockOutcome::EndClick;
      engine::backgroundPen(*this);
      drawobject.Line(line);
      engine::unrouteKeepingObject(*this, breakobj);
      engine::drawingPen(*this);
      CadObject first = line;
      first.x2 = qx, first.y2 = qy;
      line.x1 = rx, line.y1 = ry;
      drawobject.Line(line);
      const int32_t i = objnum;
      appendObject(first, true);
      drawobject.Line(objects[i]);
      CadObject tab = emptyobject;
      tab.kind = KindLine;
      tab.x1 = qx, tab.y1 = qy, tab.x2 = rx, tab.y2 = ry;
      tab.diameter = objects[breakobj].diameter;
      tab.depth = tabdepth;
      tab.attrnum = 0;
      appendObject(tab, true);
      drawobject.Line(objects[i + 1]);
      for (int32_t k : {i, i + 1}) routedobj[k] = 0, routindex[k] = -1;
      ui().Beep();
      ui().Beep();
    }
  }
  StaticText4->SetCaption(NEXTTABTIP);
  return BlockOutcome::Done;
}
