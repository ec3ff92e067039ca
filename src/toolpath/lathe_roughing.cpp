// One roughing pass of a contour of revolution: a horizontal cut at the pass
// level from the start x toward the far end of the contour, climbing along
// the contour where it stands above the level and coming back down to the
// level where it falls below again. The click engine builds the working
// copy of the contour (lines only), calls one pass per level and adds the
// approach and retract points around each pass.
#include <cmath>
#include <cstdint>
#include <vector>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/objectstore.h"
#include "display/drawobject.h"
#include "geometry/compute.h"
#include "toolpath/routing.h"

namespace {

struct Pt {
  int32_t x, y;
  bool operator==(const Pt&) const = default;
};

Pt p1(const CadObject& o) { return {o.x1, o.y1}; }
Pt p2(const CadObject& o) { return {o.x2, o.y2}; }
bool isEnd(const CadObject& o, Pt p) { return p == p1(o) || p == p2(o); }

class RoughingPass {
 public:
  // `sense` is -1 for travel toward smaller x, +1 toward greater x.
  RoughingPass(TForm_Quorvik& f, int sense, int32_t passendx, int32_t passstartx, int32_t startendy,
               int32_t startobj, int32_t firstline, int32_t endline, const CadObject& passline, double diameter,
               int32_t* toolx, int32_t* tooly)
      : f_(f), s_(sense), passendx_(passendx), passstartx_(passstartx), startendy_(startendy),
        startobj_(startobj), first_(firstline), end_(endline), passline_(passline), diameter_(diameter),
        tx_(*toolx), ty_(*tooly) {
    level_ = passline.y1;
    const int64_t lines = end_ > first_ ? int64_t{end_} - first_ : 0;
    // A sound pass appends at most a few elements per contour line; more
    // than this means the contour leads the walk round in a circle.
    budget_ = 8 * lines + 64;
  }

  LatheEnd run();

 private:
  // Directions of travel: "ahead" is where the pass goes.
  bool ahead(int32_t a, int32_t b) const { return s_ * (int64_t{a} - b) > 0; }
  bool behind(int32_t a, int32_t b) const { return s_ * (int64_t{a} - b) < 0; }
  bool notBehind(int32_t a, int32_t b) const { return !behind(a, b); }
  bool going() const { return behind(tx_, passendx_); }
  Pt tool() const { return {tx_, ty_}; }
  bool contour(int32_t i) const { return i >= 0 && i < MAXOBJECTS && selectedobj[i]; }
  bool lineOrArc(int32_t i) const { return objects[i].kind == KindLine || objects[i].kind == KindArc; }
  int32_t fartherBehindX(const CadObject& o) const { return behind(o.x1, o.x2) ? o.x1 : o.x2; }

  bool append(Pt p);
  void scan();
  void followFromHit();
  void followFromTool();
  int32_t nearestContourObject(Pt p);
  void preferBehindNeighbour(Pt at);
  bool step(bool endrequired);
  void chainSlide(int32_t& j, int32_t kstart);

  TForm_Quorvik& f_;
  int s_;
  int32_t passendx_, passstartx_, startendy_, startobj_, first_, end_;
  CadObject passline_;
  double diameter_;
  int32_t& tx_;
  int32_t& ty_;
  int32_t level_;
  int64_t budget_;
  LatheEnd stop_ = LatheEnd::Done;
  bool stopped_ = false;
  // The scan's best point survives from one scan to the next.
  bool found_ = false, haveB_ = false;
  Pt B_{0, 0};
  int32_t k_ = -1;
};

// Appends the element from the pending start to `p` as a routed drawing
// object; the tool and the pending start move to `p`.
bool RoughingPass::append(Pt p) {
  if (stopped_) return false;
  if (budget_-- <= 0) {
    stop_ = LatheEnd::Looped;
    stopped_ = true;
    return false;
  }
  if (f_.objnum >= MAXOBJECTS) {
    roomFor(f_.objnum, 1, "objects");
    stop_ = LatheEnd::Full;
    stopped_ = true;
    return false;
  }
  CadObject rec = objects[f_.objnum];
  rec.x2 = p.x, rec.y2 = p.y;
  rec.kind = KindLine;
  rec.diameter = diameter_;
  rec.depth = f_.depthofcut;
  rec.attrnum = 0;
  if (!appendRoutedObject(rec)) {
    stop_ = LatheEnd::Full;
    stopped_ = true;
    return false;
  }
  tx_ = p.x, ty_ = p.y;
  if (f_.objnum < MAXOBJECTS) objects[f_.objnum].x1 = p.x, objects[f_.objnum].y1 = p.y;
  return true;
}

void RoughingPass::scan() {
  double D = 1000000.0;
  found_ = false;
  for (int32_t i = first_; i < end_; ++i) {
    if (!contour(i)) continue;
    const CadObject& o = objects[i];
    bool cand = true;
    if (compute.FindIntersectionLineLine(o, passline_) < 1.0) {
      // the meeting point is in intersectionx1/intersectiony1
    } else if (o.y1 == o.y2 && o.y1 == ty_) {
      f_.intersectionx1 = fartherBehindX(o), f_.intersectiony1 = o.y1;
    } else if (level_ < startendy_ && i == startobj_ && o.y1 > level_ && o.y2 > level_) {
      const Pt low = o.y2 <= o.y1 ? p2(o) : p1(o);
      f_.intersectionx1 = low.x, f_.intersectiony1 = low.y;
    } else if (level_ < startendy_ && i == startobj_) {
      f_.intersectionx1 = fartherBehindX(o), f_.intersectiony1 = startendy_;
    } else {
      cand = false;
    }
    if (!cand) continue;
    found_ = true;
    const Pt C{f_.intersectionx1, f_.intersectiony1};
    const double dx = double(tx_) - C.x, dy = double(ty_) - C.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d < D && notBehind(C.x, tx_)) {
      B_ = C;
      haveB_ = true;
      // A candidate at the tool itself at the start of the pass does not
      // stop the search for a nearer one.
      if (!(d < 0.000001 && tx_ == passstartx_)) D = d;
    }
  }
}

int32_t RoughingPass::nearestContourObject(Pt p) {
  const double best = compute.MinimumDistanceConsideringAllObjectsInWindow(p.x, p.y, 1);
  const int32_t k = f_.nearestobj;
  if (best >= 1000000.0 || k < 0 || k >= MAXOBJECTS || !selectedobj[k]) return -1;
  return k;
}

// At a vertex where the pass meets the contour, the line that comes from
// behind becomes the current line, so the walk continues on the line ahead.
void RoughingPass::preferBehindNeighbour(Pt at) {
  if (k_ < 0) return;
  const CadObject& k = objects[k_];
  if (!((at == p1(k) && ahead(k.x2, at.x)) || (at == p2(k) && ahead(k.x1, at.x)))) return;
  for (int32_t j = first_; j < end_; ++j) {
    if (j == k_ || !contour(j) || !lineOrArc(j)) continue;
    const CadObject& o = objects[j];
    if (isEnd(k, p2(o)) && behind(o.x1, at.x)) {
      k_ = j;
      return;
    }
    if (isEnd(k, p1(o)) && behind(o.x2, at.x)) {
      k_ = j;
      return;
    }
  }
}

void RoughingPass::followFromHit() {
  const Pt B = B_;
  k_ = nearestContourObject(B);
  preferBehindNeighbour(B);
  if (tool() != B && !append(B)) return;
  if (k_ < 0) return;
  const CadObject& k = objects[k_];
  const int32_t n = f_.objnum;
  const CadObject& prev = objects[n > 0 ? n - 1 : 0];
  const bool vertical = k.x1 == k.x2 && k.x1 == B.x;
  auto between = [&](int32_t end) {
    return (end >= ty_ && ty_ >= prev.y1) || (end <= ty_ && ty_ <= prev.y1);
  };
  Pt next = B;
  if (vertical && k.y1 >= passline_.y1 && between(k.y1)) next = p1(k);
  else if (vertical && k.y2 >= passline_.y2 && between(k.y2)) next = p2(k);
  // Along a vertical line that the tool may not climb, step a little ahead:
  // in the direction of travel, so that the next scan has left the line.
  else if (vertical) next = {static_cast<int32_t>(int64_t{tx_} + 100 * s_), ty_};
  else if (k.y1 >= B.y && ahead(k.x1, B.x)) next = p1(k);
  else if (k.y1 > B.y && notBehind(k.x1, B.x)) next = p1(k);
  else if (k.y2 >= B.y && ahead(k.x2, B.x)) next = p2(k);
  else if (k.y2 > B.y && notBehind(k.x2, B.x)) next = p2(k);
  else if (k.y1 <= B.y && ahead(k.x1, B.x)) next = {k.x1, ty_};
  else if (k.y1 < B.y && notBehind(k.x1, B.x)) next = {k.x1, ty_};
  else if (k.y2 <= B.y && ahead(k.x2, B.x)) next = {k.x2, ty_};
  else if (k.y2 < B.y && notBehind(k.x2, B.x)) next = {k.x2, ty_};
  if (next != B) append(next);
}

void RoughingPass::followFromTool() {
  k_ = nearestContourObject(tool());
  preferBehindNeighbour(tool());
  while (!stopped_ && going()) {
    if (!step(false)) break;
  }
}

// One step along the contour from the current line; true when the tool moved.
bool RoughingPass::step(bool endrequired) {
  if (k_ < 0) return false;
  const CadObject k = objects[k_];
  if (endrequired && !isEnd(k, tool())) return false;
  int32_t j = -1;
  Pt F{0, 0};
  for (int32_t i = first_; i < end_ && j < 0; ++i) {
    if (i == k_ || !contour(i) || !lineOrArc(i)) continue;
    const CadObject& o = objects[i];
    for (const Pt E : {p1(k), p2(k)}) {
      if (p2(o) == E && notBehind(o.x1, E.x) && notBehind(o.x1, tx_)) {
        j = i, F = p1(o);
        break;
      }
    }
    if (j >= 0) break;
    for (const Pt E : {p1(k), p2(k)}) {
      if (p1(o) == E && notBehind(o.x2, E.x) && notBehind(o.x2, tx_)) {
        j = i, F = p2(o);
        break;
      }
    }
  }
  if (j < 0) return false;
  bool moved = false;
  if (F.y >= passline_.y1) {
    moved = append(F);
  } else if (compute.FindIntersectionLineLine(objects[j], passline_) >= 1.0) {
    // The line does not come back to the level: run out at the level.
    append({passendx_, ty_});
  } else {
    const Pt I{f_.intersectionx1, f_.intersectiony1};
    if (I != tool()) {
      moved = append(I);
    } else {
      const CadObject& o = objects[j];
      if (ahead(o.x1, tx_)) {
        moved = append({o.x1, ty_});
        if (moved) chainSlide(j, k_);
      } else if (ahead(o.x2, tx_)) {
        moved = append({o.x2, ty_});
        if (moved) chainSlide(j, k_);
      }
    }
  }
  k_ = j;
  return moved && !stopped_;
}

// Keeps the tool at its height over the lines below it that continue the
// chain ahead. A line is slid over once per slide.
void RoughingPass::chainSlide(int32_t& j, int32_t kstart) {
  std::vector<int32_t> slid;
  auto alreadySlid = [&](int32_t n) {
    for (int32_t v : slid)
      if (v == n) return true;
    return false;
  };
  for (int32_t round = first_; round < end_ && !stopped_; ++round) {
    bool any = false;
    for (int32_t n = first_; n < end_ && !stopped_; ++n) {
      if (n == j || n == kstart || !contour(n) || objects[n].kind != KindLine || alreadySlid(n)) continue;
      const CadObject& o = objects[n];
      const CadObject& cur = objects[j];
      if (isEnd(cur, p1(o))) {
        if (notBehind(o.x2, tx_) && o.y2 <= ty_ && append({o.x2, ty_})) j = n, any = true, slid.push_back(n);
      } else if (isEnd(cur, p2(o))) {
        if (notBehind(o.x1, tx_) && o.y1 <= ty_ && append({o.x1, ty_})) j = n, any = true, slid.push_back(n);
      }
    }
    if (!any) break;
  }
}

LatheEnd RoughingPass::run() {
  while (!stopped_ && going()) {
    const Pt before = tool();
    const int32_t countbefore = f_.objnum;
    scan();
    if (found_ && haveB_ && notBehind(B_.x, tx_)) {
      followFromHit();
      if (stopped_ || !going()) break;
      while (!stopped_ && going() && step(true)) {
      }
      // A round that neither moved the tool nor appended anything would
      // repeat itself for ever: the contour gives no way on from here.
      if (tool() == before && f_.objnum == countbefore) break;
      continue;
    }
    followFromTool();
    break;
  }
  return stop_;
}

double elementDiameter(const TForm_Quorvik& f, int32_t passstep, uint8_t finishpasses, int32_t finishallowance) {
  return passstep > 0 || (finishpasses && finishallowance > 0) ? 0.05 : f.drilldiameter;
}

}  // namespace

LatheEnd TForm_Quorvik::surfrevnextintobjfunc(int32_t passendx, int32_t passstartx, int32_t startendy,
                                               int32_t startobj, int32_t, int32_t firstline, int32_t endline,
                                               CadObject passline, int32_t, int32_t passstep,
                                               uint8_t finishpasses, int32_t finishallowance, int32_t* toolx,
                                               int32_t* tooly) {
  TRACE("TForm_Quorvik::surfrevnextintobjfunc");
  RoughingPass pass(*this, -1, passendx, passstartx, startendy, startobj, firstline, endline, passline,
                    elementDiameter(*this, passstep, finishpasses, finishallowance), toolx, tooly);
  return pass.run();
}

LatheEnd TForm_Quorvik::surfrevnextintobjdirinvfunc(int32_t passendx, int32_t passstartx, int32_t startendy,
                                                     int32_t startobj, int32_t, int32_t firstline, int32_t endline,
                                                     CadObject passline, int32_t, int32_t passstep,
                                                     uint8_t finishpasses, int32_t finishallowance,
                                                     int32_t* toolx, int32_t* tooly) {
  TRACE("TForm_Quorvik::surfrevnextintobjdirinvfunc");
  RoughingPass pass(*this, +1, passendx, passstartx, startendy, startobj, firstline, endline, passline,
                    elementDiameter(*this, passstep, finishpasses, finishallowance), toolx, tooly);
  return pass.run();
}
