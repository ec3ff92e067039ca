// The contour of revolution: one click on any object of a lathe profile
// gathers the whole profile, makes a copy of it out of lines only, lifts
// the profile by the finishing allowance, cuts the roughing levels on the
// copy and then the finishing passes that bring the profile back down.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "display/attribute.h"
#include "display/drawobject.h"
#include "engine/click.h"
#include "engine/click_helpers.h"
#include "engine/edit_helpers.h"
#include "geometry/convcl.h"
#include "platform/ui.h"
#include "toolpath/joints.h"
#include "toolpath/lathe_envelope.h"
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

// The drawing's y that a profile record reaches, added to lo and hi: an
// arc over the whole of its sweep, a parabola along its points.
void spanOfY(const CadObject& o, int32_t step, int32_t& lo, int32_t& hi) {
  auto take = [&](int64_t y) {
    const auto v = static_cast<int32_t>(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX));
    lo = std::min(lo, v), hi = std::max(hi, v);
  };
  if (o.kind == KindArc) {
    take(o.y1), take(o.y2);
    // The arc's lowest and highest points, at 270 and 90 degrees, where its sweep passes them.
    for (const int64_t a : {int64_t{90} * 3600, int64_t{270} * 3600}) {
      int64_t t = a;
      while (t > o.beginangle) t -= 1296000;
      while (t < o.beginangle) t += 1296000;
      const int64_t r = std::llabs(int64_t{o.radius});
      if (t <= o.endangle) take(a == 90 * 3600 ? int64_t{o.y3} + r : int64_t{o.y3} - r);
    }
    return;
  }
  for (const LathePt& p : latheRecordPoints(o, step)) take(p.y);
}

// A length of the drawing (MachineUnit) in the user's unit, as the
// messages give it.
std::string lengthText(double length) {
  const double cm = length * conv.machtocm;
  char text[64];
  std::snprintf(text, sizeof text, "%.3f %s", conv.metric ? cm : cm / 2.54, conv.metric ? "cm" : "in");
  return text;
}

void beeps(int n) {
  for (int i = 0; i < n; ++i) ui().Beep();
}

// Three beeps and the reason the operation is not made.
BlockOutcome refused(const char* text) {
  beeps(3);
  ui().ShowMessage(text);
  refocus = 1;
  return BlockOutcome::Done;
}

// The profile a clicked object belongs to: the chain of objects joined end
// to end, followed from both ends of the clicked one. Ends meet when they
// are equal or, where no end is equal, within the tolerance, across a gap
// line. A profile of revolution is one open chain: where a third object
// meets it, or where it comes back onto itself, it cannot be turned.
class ProfileChain {
 public:
  enum class Shape { Open, Branch, Loop };

  ProfileChain(int32_t count, int32_t tolerance) : count_(count), tol_(tolerance), in_(count, 0) {
    for (int32_t i = 0; i < count; ++i) {
      if (!profileKind(objects[i].kind) || pointLike(i)) continue;
      ends_.push_back({startOf(objects[i]), i});
      ends_.push_back({endOf(objects[i]), i});
    }
    std::sort(ends_.begin(), ends_.end(), [](const End& a, const End& b) {
      return a.at.x != b.at.x ? a.at.x < b.at.x : a.at.y != b.at.y ? a.at.y < b.at.y : a.obj < b.obj;
    });
  }

  // Gathers the chain of `pick` into `members` (the picked object first),
  // with the gaps to close in `gaps`.
  Shape gather(int32_t pick) {
    members.assign(1, pick);
    in_[pick] = 1;
    Front front[2] = {{startOf(objects[pick]), pick}, {endOf(objects[pick]), pick}};
    if (front[0].at == front[1].at) return stop(Shape::Loop, front[0].at);  // a full circle
    for (int side = 0; side < 2; ++side) {
      Front& f = front[side];
      const Front& other = front[1 - side];
      for (int32_t step = 0; step < count_; ++step) {
        const Next n = next(f);
        if (n.returns) return stop(f.at == other.at ? Shape::Loop : Shape::Branch, f.at);
        if (n.exact.size() > 1) return stop(Shape::Branch, f.at);
        // An end met exactly goes on with the chain, else the nearest end
        // across a gap; objects with an end near that are not taken must be
        // joined further on, or they branch off here.
        const int32_t to = !n.exact.empty() ? n.exact[0] : !n.near.empty() ? n.near[0] : -1;
        for (const int32_t i : n.near)
          if (i != to) passedby_.push_back({i, f.at});
        if (to < 0) break;
        const Pt s = startOf(objects[to]), e = endOf(objects[to]);
        const bool fromstart = distance(s, f.at) <= distance(e, f.at);
        const Pt joined = fromstart ? s : e;
        if (!(joined == f.at)) gaps.push_back({f.at, joined});
        in_[to] = 1;
        members.push_back(to);
        f = {fromstart ? e : s, to};
      }
    }
    if ((members.size() > 1 || objects[pick].kind == KindArc) && near(front[0].at, front[1].at))
      return stop(Shape::Loop, front[0].at);
    for (const auto& [obj, at] : passedby_)
      if (!in_[obj]) return stop(Shape::Branch, at);
    return Shape::Open;
  }

  std::vector<int32_t> members;
  std::vector<std::pair<Pt, Pt>> gaps;
  bool keptout = false;  // an object kept out of routing touches the chain
  Pt where{0, 0};        // where the chain branches or closes

 private:
  struct End {
    Pt at;
    int32_t obj;
  };
  struct Front {
    Pt at;        // a free end of the chain
    int32_t obj;  // the object that ends there
  };
  struct Next {
    std::vector<int32_t> exact, near;  // objects that may go on with the chain
    bool returns = false;              // the chain itself has an end there
  };

  // A line or parabola whose ends coincide is a point and joins nothing.
  bool pointLike(int32_t i) const {
    return objects[i].kind != KindArc && startOf(objects[i]) == endOf(objects[i]);
  }
  bool near(Pt a, Pt b) const {
    return std::llabs(int64_t{a.x} - b.x) < tol_ && std::llabs(int64_t{a.y} - b.y) < tol_;
  }
  static double distance(Pt a, Pt b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }
  Shape stop(Shape s, Pt at) {
    where = at;
    return s;
  }

  // The objects with an end at, or near, a free end of the chain: those
  // at it exactly, and the others nearest first.
  Next next(const Front& f) {
    Next n;
    std::vector<std::pair<double, int32_t>> near;
    const int64_t reach = std::max(tol_, 1);
    const int64_t from = int64_t{f.at.x} - reach;
    auto k = std::lower_bound(ends_.begin(), ends_.end(), from, [](const End& e, int64_t x) { return e.at.x <= x; });
    for (; k != ends_.end() && int64_t{k->at.x} < int64_t{f.at.x} + reach; ++k) {
      const int32_t i = k->obj;
      const bool exact = k->at == f.at;
      if (i == f.obj || !(exact || this->near(k->at, f.at))) continue;
      if (objects[i].depth <= -1) {
        keptout = true;
        continue;
      }
      if (in_[i]) {
        n.returns = n.returns || exact;
        continue;
      }
      if (!exact) near.push_back({distance(k->at, f.at), i});
      else if (std::find(n.exact.begin(), n.exact.end(), i) == n.exact.end()) n.exact.push_back(i);
    }
    std::sort(near.begin(), near.end());
    for (const auto& [d, i] : near)
      if (std::find(n.near.begin(), n.near.end(), i) == n.near.end()) n.near.push_back(i);
    return n;
  }

  int32_t count_, tol_;
  std::vector<uint8_t> in_;
  std::vector<End> ends_;
  std::vector<std::pair<int32_t, Pt>> passedby_;
};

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

// The contour of revolution works with the air above the profile (greater
// y away from the axis). When the part lies on the other side of the
// turning axis, toward smaller y, the drawing is turned upside down for the
// operation and back again before the undo step, new elements included.
class UpsideDown {
 public:
  explicit UpsideDown(TForm_Quorvik& f) : f_(f), T_(f.tracecnt) {}
  // Turns everything stored so far; whatever is appended later is made in
  // the turned drawing.
  void turn() {
    on_ = true;
    N_ = f_.objnum;
    bool any = false;
    int64_t lo = 0, hi = 0;
    for (int32_t i = 0; i < N_ && i < MAXOBJECTS; ++i) {
      if (!turned(objects[i].kind)) continue;
      for (int32_t y : {objects[i].y1, objects[i].y2}) {
        if (!any) lo = hi = y, any = true;
        lo = std::min<int64_t>(lo, y), hi = std::max<int64_t>(hi, y);
      }
    }
    M_ = lo + hi;
    for (int32_t i = 0; i < N_ && i < MAXOBJECTS; ++i) turn(objects[i]);
  }
  ~UpsideDown() { restore(); }
  double y(double v) const { return on_ ? double(M_) - v : v; }

  // Everything back the right way up; the new rout elements again copies of
  // their objects, run the way they were cut.
  void restore() {
    if (!on_) return;
    on_ = false;
    const int32_t n = std::min(f_.objnum, MAXOBJECTS);
    for (int32_t i = 0; i < n; ++i) {
      const bool fresh = i >= N_ && routedobj[i] && routindex[i] >= T_ && routindex[i] < f_.tracecnt;
      bool reversed = false;
      if (fresh) {
        // Told from the element the object routed forward would have.
        const CadObject& e = routs[routindex[i]];
        const CadObject forward = routElementOf(objects[i], false);
        reversed = e.x1 != forward.x1 || e.y1 != forward.y1 ||
                   (objects[i].kind == KindArc && e.beginangle != forward.beginangle);
      }
      turn(objects[i]);
      if (!fresh) continue;
      // Turning an arc exchanges its ends, so a cut that ran along the turned
      // arc runs against the arc as it is now.
      routs[routindex[i]] = routElementOf(objects[i], reversed != (objects[i].kind == KindArc));
    }
  }

 private:
  static bool turned(int32_t k) {
    return k == KindLine || k == KindArc || k == KindSpline || k == KindRotatedSpline || k == KindPoint;
  }
  int32_t flip(int64_t v) const { return static_cast<int32_t>(std::clamp<int64_t>(M_ - v, INT32_MIN, INT32_MAX)); }
  void turn(CadObject& o) const {
    switch (o.kind) {
      case KindLine:
      case KindPoint: o.y1 = flip(o.y1), o.y2 = flip(o.y2); break;
      case KindArc: {
        const int32_t x1 = o.x1, y1 = o.y1;
        o.x1 = o.x2, o.y1 = flip(o.y2), o.x2 = x1, o.y2 = flip(y1);
        o.y3 = flip(o.y3);
        int64_t b = -int64_t{o.endangle}, e = -int64_t{o.beginangle};
        while (b < 0) b += 1296000, e += 1296000;
        o.beginangle = static_cast<int32_t>(b), o.endangle = static_cast<int32_t>(e);
        break;
      }
      case KindSpline:
        o.y1 = flip(o.y1), o.y2 = flip(o.y2), o.y3 = flip(o.y3);
        o.coefa = -o.coefa, o.coefb = -o.coefb, o.coefc = double(M_) - o.coefc;
        break;
      case KindRotatedSpline:
        // In its own frame: y the other way and the turn the other way.
        o.y1 = -o.y1, o.y2 = -o.y2, o.y3 = -o.y3;
        o.coefa = -o.coefa, o.coefb = -o.coefb, o.coefc = -o.coefc;
        o.radius = -o.radius;
        o.endangle = flip(o.endangle);
        break;
      default: break;
    }
  }

  TForm_Quorvik& f_;
  bool on_ = false;
  int32_t N_ = 0, T_;
  int64_t M_ = 0;
};

}  // namespace

BlockOutcome TForm_Quorvik::clickContourOfRevolution(ClickContext& c) {
  TRACE("TForm_Quorvik::clickContourOfRevolution");
  const int32_t pick = nearestobj;
  if (pick < 0 || pick >= objnum || pick >= MAXOBJECTS || !profileKind(objects[pick].kind))
    return BlockOutcome::NotHandled;
  if (keepout)
    return refused(
        "Before executing the contour of revolution,\nyou must un-select 'Keep Out of Routing'.\nGo to the menu "
        "|Option|->|Keep out of Routing|\nthen click to un-select.");
  if (objects[pick].depth <= -1)
    return refused(
        "You have selected a 'Keep Out of Routing' object.\nTo create the contour of revolution select an "
        "other\nobject that is not a 'Keep Out of Routing' object\nor change the attribute of the current "
        "object.\nGo to |Edit|->|Attributes|.");
  const int32_t N = objnum;
  UpsideDown upsidedown(*this);
  RevolutionSetup setup(*this);
  std::fill_n(selectedobj, MAXOBJECTS, 0);
  std::fill_n(revolutionobj, MAXOBJECTS, 0);
  std::fill_n(offsetdoneobj, MAXOBJECTS, 0);

  const int32_t tol = offsetting::closingTolerance();

  // Gathering: the whole chain the picked object belongs to, both ways.
  revolutionpickobj = pick;
  ProfileChain chain(N, tol);
  const ProfileChain::Shape shape = chain.gather(pick);
  if (shape != ProfileChain::Shape::Open) {
    const std::string at = "X " + lengthText(axistouserxmdfunc(chain.where.x)) + ", Y " +
                           lengthText(axistouserymdfunc(chain.where.y));
    const std::string text =
        shape == ProfileChain::Shape::Loop
            ? "The contour of revolution closes on itself at " + at +
                  ".\nThe profile of a turned part is one open chain of objects from one end to the other:\nbreak "
                  "the loop (leave out any line along the turning axis), then click the profile again."
            : "The contour of revolution branches at " + at +
                  ": more than two objects meet there.\nThe profile of a turned part is one open chain of objects "
                  "from one end to the other:\nerase or break off the other objects, then click the profile again.";
    return refused(text.c_str());
  }
  for (const int32_t i : chain.members) revolutionobj[i] = 1;
  for (const auto& [a, b] : chain.gaps) {
    if (!setup.add(setup.line(a, b))) {
      setup.undo();
      return BlockOutcome::Done;
    }
    revolutionobj[objnum - 1] = 1;
  }
  if (chain.keptout) {
    beeps(1);
    ui().ShowMessage(
        "The contour of revolution selected includes\n'Keep Out of Routing' object(s)\n,these objects will be "
        "excluded\nwhen creating the contour of revolution.");
    refocus = 1;
  }

  // The part lies between the profile and the turning axis: the profile
  // keeps to one side of the axis, and the passes work on that side.
  int32_t lo = INT32_MAX, hi = INT32_MIN;
  for (int32_t i = 0; i < objnum && i < MAXOBJECTS; ++i)
    if (revolutionobj[i]) spanOfY(objects[i], parabolaexportdeltax, lo, hi);
  const int32_t toaxis = engine::towardTurningAxis(*this, lo, hi);
  if (toaxis == 0) {
    setup.undo();
    return refused(
        "The contour of revolution crosses the turning axis (Y = 0).\nThe part lies between its profile and the "
        "axis:\ndraw the profile on one side of the axis only.");
  }
  if (toaxis > 0) upsidedown.turn();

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
    const std::vector<LathePt> p = latheRecordPoints(o, parabolaexportdeltax);
    for (size_t k = 1; k < p.size(); ++k)
      if (!setup.add(setup.line({p[k - 1].x, p[k - 1].y}, {p[k].x, p[k].y}))) {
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
  const double cy = upsidedown.y(((c.y + scrolly) / zoomfactor + originy) * conv.pixtomach);
  const double dl = std::hypot(cx - left.x, cy - left.y), dr = std::hypot(cx - right.x, cy - right.y);
  const bool reversed = dl < dr;
  // The copy holds the one chain gathered, its lines joined end to end: all
  // of them are turned.
  nearestobj = reversed ? minline : maxline;
  std::fill(selectedobj + firstcopy, selectedobj + copyend, 1);

  // The finishing allowance: the profile and the marked copy are lifted.
  const uint8_t finishing = Form_Pocket && Form_Pocket->depthfinishcontrev > 0.01 && Form_Pocket->numfinishpass > 0.1;
  const int32_t allowance =
      finishing ? roundhalf(Form_Pocket->depthfinishcontrev * Form_Pocket->numfinishpass * conv.cmtomach) : 0;
  bool parabolakept = false, leftuncut = false;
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
  // The tool comes down beside the end of the stock, not onto it: the
  // clearance beyond the start x, on the side away from the part.
  const int32_t approachx = static_cast<int32_t>(std::clamp<int64_t>(
      int64_t{startx} + (reversed ? -int64_t{clearance} : int64_t{clearance}), INT32_MIN, INT32_MAX));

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
  prepare(approachx, above);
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
                                               offset, step, finishing, allowance, &toolx, &tooly, clearance)
                 : surfrevnextintobjfunc(farx, startx, starty, startcopy, top, firstcopy, copyend, passline, offset,
                                         step, finishing, allowance, &toolx, &tooly, clearance);
    if (e != LatheEnd::Done) ended = e;
    if (ended == LatheEnd::Full) break;
    prepare(toolx, above);
    if (!point({approachx, above})) {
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
      leftuncut = r.passes == 0;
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
  if (leftuncut) {
    // Fewer than one finishing pass: the allowance would stay on the part
    // with nothing to say so.
    const std::string text = "The finishing allowance of " + lengthText(allowance) +
                             " is left on the part: one finishing pass is deeper than the whole allowance, so no "
                             "finishing pass was made.\nSet the number of finishing passes to 1 or more.";
    ui().MessageBox(text, "Warning !", MB_OK);
    refocus = 1;
  }
  std::fill_n(selectedobj, std::min(copyend, MAXOBJECTS), 0);
  upsidedown.restore();
  drawobject.Undo();
  return BlockOutcome::Done;
}
