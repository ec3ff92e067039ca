// Offsetting every chain of the objects marked in an offset window.
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "display/drawobject.h"
#include "geometry/compute.h"
#include "geometry/convcl.h"
#include "geometry/geometry_internal.h"
#include "toolpath/offset_internal.h"
#include "toolpath/offset_window.h"

using namespace offsetting;

void removeObjects(const std::vector<uint8_t>& remove) {
  TForm_Quorvik& f = *Form_Quorvik;
  const int32_t n = std::clamp(f.objnum, 0, MAXOBJECTS);
  const int32_t t = std::clamp(f.tracecnt, 0, MAXOBJECTS);
  // Rout elements of removed objects go, and the links above close up.
  std::vector<uint8_t> routgone(t, 0);
  for (int32_t i = 0; i < n && i < static_cast<int32_t>(remove.size()); ++i)
    if (remove[i] && routedobj[i] && routindex[i] >= 0 && routindex[i] < t) routgone[routindex[i]] = 1;
  std::vector<int32_t> below(t + 1, 0);
  int32_t keptrouts = 0;
  for (int32_t k = 0; k < t; ++k) {
    below[k + 1] = below[k] + routgone[k];
    if (!routgone[k]) routs[keptrouts++] = routs[k];
  }
  for (int32_t k = keptrouts; k < t; ++k) routs[k] = emptyobject;
  int32_t kept = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (i < static_cast<int32_t>(remove.size()) && remove[i]) continue;
    objects[kept] = objects[i];
    selectedobj[kept] = selectedobj[i], copyselobj[kept] = copyselobj[i], lastopobj[kept] = lastopobj[i];
    redonewobj[kept] = redonewobj[i], offsetdoneobj[kept] = offsetdoneobj[i];
    routedobj[kept] = routedobj[i];
    routindex[kept] = routindex[i] >= 0 && routindex[i] < t ? routindex[i] - below[routindex[i]] : routindex[i];
    ++kept;
  }
  for (int32_t i = kept; i < n; ++i) {
    objects[i] = emptyobject;
    selectedobj[i] = copyselobj[i] = lastopobj[i] = redonewobj[i] = offsetdoneobj[i] = routedobj[i] = 0;
    routindex[i] = -1;
  }
  f.objnum = kept;
  f.tracecnt = keptrouts;
}

namespace offsetting {

namespace {
// One temporary line at objects[objnum], marked; it keeps room for the two
// slots every later offset needs.
bool tempLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  TForm_Quorvik& f = *Form_Quorvik;
  if (!roomFor(f.objnum, 3, "objects")) return false;
  CadObject l = objects[f.objnum];
  l.x1 = x1, l.y1 = y1, l.x2 = x2, l.y2 = y2;
  l.kind = KindLine;
  l.diameter = f.drilldiameter;
  l.depth = f.keepout ? KEEPOUTDEPTH : f.depthofcut;
  l.attrnum = 0;
  selectedobj[f.objnum] = 1;
  appendObject(l, true);
  return true;
}
}  // namespace

ParabolaRun parabolaRun(int32_t p, bool anybefore) {
  TForm_Quorvik& f = *Form_Quorvik;
  const CadObject o = objects[p];
  const int32_t s = std::max(1, f.parabolaexportdeltax);
  const geom::Frame frame = geom::Frame::of(o);
  const auto world = [&](double x, double y, int32_t& wx, int32_t& wy) {
    if (o.kind == KindRotatedSpline) {
      double X, Y;
      frame.toWorld(x, y, X, Y);
      wx = roundhalf(X), wy = roundhalf(Y);
    } else {
      wx = roundhalf(x), wy = roundhalf(y);
    }
  };
  ParabolaRun run;
  const auto add = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (!tempLine(x1, y1, x2, y2)) {
      run.full = true;
      return false;
    }
    if (run.first < 0) run.first = f.objnum - 1;
    run.last = f.objnum - 1;
    return true;
  };
  int32_t px, py;
  world(o.x1, o.y1, px, py);
  for (int64_t x = int64_t{o.x1} + s; x < o.x2; x += s) {
    int32_t qx, qy;
    world(static_cast<double>(x), roundhalf(o.coefa * x * x + o.coefb * x + o.coefc), qx, qy);
    if (!add(px, py, qx, qy)) return run;
    px = qx, py = qy;
  }
  if (anybefore || run.first >= 0) {
    int32_t ex, ey;
    world(o.x2, o.y2, ex, ey);
    add(px, py, ex, ey);
  }
  return run;
}

void removeKeepingContour(const std::vector<uint8_t>& remove) {
  TForm_Quorvik& f = *Form_Quorvik;
  for (int32_t* idx : {&f.offsetlastobj, &f.offsetfirstobj}) {
    int32_t lower = 0;
    for (int32_t i = 0; i < *idx && i < static_cast<int32_t>(remove.size()); ++i) lower += remove[i];
    *idx -= lower;
  }
  removeObjects(remove);
  for (int32_t* idx : {&f.offsetlastobj, &f.offsetfirstobj}) *idx = std::clamp(*idx, 0, std::max(f.objnum - 1, 0));
}

}  // namespace offsetting

namespace {

inline bool isParabola(const CadObject& o) { return o.kind == KindSpline || o.kind == KindRotatedSpline; }
inline uint64_t keyOf(int64_t cx, int64_t cy) {
  return (static_cast<uint64_t>(cx) << 32) ^ (static_cast<uint64_t>(cy) & 0xffffffffu);
}

class WindowOffset {
 public:
  explicit WindowOffset(TForm_Quorvik& f) : f_(f) {}

  void run(double fx, double fy, int32_t startcount);

 private:
  // A temporary line run in place of a parabola: [first, last], or none.
  struct Run {
    int32_t first = -1, last = -1;
  };
  Run makeRun(int32_t p);
  bool candidate(int32_t k) const {
    return selectedobj[k] && !offsetdoneobj[k] && k != f_.offsetobj &&
           (objects[k].kind == KindLine || objects[k].kind == KindArc);
  }
  int64_t cellOf(int32_t v) const { return v >= 0 ? v / cell_ : -((-int64_t{v} - 1) / cell_) - 1; }
  void addEnd(int32_t x, int32_t y, int32_t i) { ends_[keyOf(cellOf(x), cellOf(y))].push_back(i); }
  int32_t nextTouching(int32_t from) const;
  void offsetOne(int32_t k);
  void follow();

  TForm_Quorvik& f_;
  int32_t n_ = 0;
  bool full_ = false, anytemp_ = false;
  int32_t tempfirst_ = -1, templast_ = -1;
  std::vector<int32_t> parent_;  // for every object below n: the source it stands for
  std::vector<uint8_t> made_;    // by source: an offset of it exists
  // The marked lines and arcs by the cells their ends lie in, each list in
  // the order of the drawing; ends within a rounding of each other lie in
  // the same or neighbouring cells.
  std::unordered_map<uint64_t, std::vector<int32_t>> ends_;
  int64_t cell_ = 1;
};

WindowOffset::Run WindowOffset::makeRun(int32_t p) {
  const ParabolaRun r = parabolaRun(p, anytemp_);
  if (r.full) full_ = true;
  if (r.first < 0) return {};
  if (tempfirst_ < 0) tempfirst_ = r.first;
  templast_ = r.last;
  anytemp_ = true;
  if (static_cast<int32_t>(parent_.size()) <= r.last) parent_.resize(r.last + 1, -1);
  for (int32_t i = r.first; i <= r.last; ++i) parent_[i] = p;
  return {r.first, r.last};
}

// The chain goes on with an object that shares an end with the last one,
// wherever it lies: the lowest-indexed from `from` on, failing that the
// lowest-indexed before it. Only where no object shares an end does one go
// on whose end lies within a rounding of one (ends rounded each on its own
// can miss by a unit or two): the nearest. A contour drawn a little beside
// this one, or a line ending just short of its corner, is never taken for
// the next piece of it.
int32_t WindowOffset::nextTouching(int32_t from) const {
  const CadObject& K = objects[f_.offsetobj];
  const int32_t kx[2] = {K.x1, K.x2}, ky[2] = {K.y1, K.y2};
  const auto sharesEnd = [&](const CadObject& c, int32_t x, int32_t y) {
    return (c.x1 == x && c.y1 == y) || (c.x2 == x && c.y2 == y);
  };
  int32_t ahead = -1, behind = -1;
  for (int end = 0; end < 2; ++end) {
    auto it = ends_.find(keyOf(cellOf(kx[end]), cellOf(ky[end])));
    if (it == ends_.end()) continue;
    for (const int32_t q : it->second) {
      if (q >= from && ahead >= 0 && q >= ahead) break;
      if (q < from && behind >= 0) continue;
      if (!candidate(q) || !sharesEnd(objects[q], kx[end], ky[end])) continue;
      (q >= from ? ahead : behind) = q;
    }
  }
  if (ahead >= 0) return ahead;
  if (behind >= 0) return behind;

  int32_t near = -1;
  double neard = 0;
  for (int end = 0; end < 2; ++end) {
    const int32_t x = kx[end], y = ky[end];
    const int64_t cx = cellOf(x), cy = cellOf(y);
    for (int64_t i = cx - 1; i <= cx + 1; ++i)
      for (int64_t j = cy - 1; j <= cy + 1; ++j) {
        auto it = ends_.find(keyOf(i, j));
        if (it == ends_.end()) continue;
        for (const int32_t q : it->second) {
          if (!candidate(q)) continue;
          const CadObject& c = objects[q];
          for (const auto& [ox, oy] : {std::pair{c.x1, c.y1}, std::pair{c.x2, c.y2}}) {
            const int64_t dx = int64_t{ox} - x, dy = int64_t{oy} - y;
            if (!withinRounding(dx, dy)) continue;
            const double d = std::hypot(static_cast<double>(dx), static_cast<double>(dy));
            if (near < 0 || d < neard || (d == neard && q < near)) near = q, neard = d;
          }
        }
      }
  }
  return near;
}

void WindowOffset::offsetOne(int32_t k) {
  const OffsetOutcome r = f_.offsetautosegmentfunc(f_.offsetsidepointx, f_.offsetsidepointy, k, 1, 0);
  if (r == OffsetOutcome::Full) full_ = true;
  if (r == OffsetOutcome::Made && k < n_) made_[parent_[k] >= 0 ? parent_[k] : k] = 1;
}

void WindowOffset::follow() {
  const double h0 = f_.drilldiameter * conv.cmtomach / 2.0, D = f_.drilldiameter * conv.cmtomach;
  for (int32_t j = 0; !full_;) {
    const int32_t k = nextTouching(j);
    if (k < 0) break;
    const CadObject c = objects[k];
    const Touch touch = joint(objects[f_.offsetobj], c);
    const double t = travelAngle(c, touch);
    const double h = c.kind == KindArc && c.radius <= D ? c.radius / 2.0 : h0;
    double u = h * std::sin(t * PI / 180.0), v = -h * std::cos(t * PI / 180.0);
    if (f_.offsetside == 0) u = -u, v = -v;
    if (touch.ff || touch.sf) f_.offsetsidepointx = c.x1 + u, f_.offsetsidepointy = c.y1 + v;
    if (touch.fs || touch.ss) f_.offsetsidepointx = c.x2 + u, f_.offsetsidepointy = c.y2 + v;
    f_.offsetobj = k;
    offsetdoneobj[k] = 1;
    offsetOne(k);
    j = k + 1;
  }
}

void WindowOffset::run(double fx, double fy, int32_t startcount) {
  f_.offsetsidepointx = fx, f_.offsetsidepointy = fy;
  const double D = f_.drilldiameter * conv.cmtomach;
  parent_.assign(std::max(f_.objnum, 0), -1);
  const int32_t focus = f_.offsetobj;
  const bool focusvalid = focus >= 0 && focus < f_.objnum;

  // A parabola as the focus object: its run goes first, and the chain
  // starts at the run's end nearer to the focus click.
  if (focusvalid && selectedobj[focus] && isParabola(objects[focus])) {
    const Run run = makeRun(focus);
    if (run.first >= 0) {
      const CadObject& a = objects[run.first];
      const CadObject& b = objects[run.last];
      const bool nearfirst = std::hypot(fx - a.x1, fy - a.y1) <= std::hypot(fx - b.x2, fy - b.y2);
      selectedobj[focus] = 0;
      compute.MinimumDistanceConsideringAllObjectsInWindow(roundhalf(fx), roundhalf(fy), 1);
      selectedobj[focus] = 1;
      const int32_t nn = f_.nearestobj;
      if (nn >= run.first && nn <= run.last) {
        const CadObject& l = objects[nn];
        const double th = directionAngle(static_cast<double>(l.x2) - l.x1, static_cast<double>(l.y2) - l.y1) * PI / 180.0;
        const double nx = D / 2 * std::sin(th), ny = -D / 2 * std::cos(th);
        f_.offsetside = std::hypot(l.x1 - nx - fx, l.y1 - ny - fy) < std::hypot(l.x1 + nx - fx, l.y1 + ny - fy) ? 0 : 1;
        f_.offsetobj = nearfirst ? run.first : run.last;
        const CadObject& m = objects[f_.offsetobj];
        const double th2 = directionAngle(static_cast<double>(m.x2) - m.x1, static_cast<double>(m.y2) - m.y1) * PI / 180.0;
        const double s = f_.offsetside ? 1.0 : -1.0;
        const double mx = s * D / 2 * std::sin(th2), my = -s * D / 2 * std::cos(th2);
        f_.offsetsidepointx = (nearfirst ? m.x1 : m.x2) + mx;
        f_.offsetsidepointy = (nearfirst ? m.y1 : m.y2) + my;
      }
    }
  }
  // The other parabolas of the window.
  for (int32_t i = 0; i < startcount && i < f_.objnum; ++i)
    if (i != focus && selectedobj[i] && isParabola(objects[i])) makeRun(i);

  n_ = std::clamp(f_.objnum, 0, MAXOBJECTS);
  parent_.resize(n_, -1);
  made_.assign(n_, 0);
  cell_ = ROUNDINGGAP + 1;
  for (int32_t i = 0; i < n_; ++i) {
    const CadObject& o = objects[i];
    if (!selectedobj[i] || (o.kind != KindLine && o.kind != KindArc)) continue;
    addEnd(o.x1, o.y1, i);
    if (cellOf(o.x2) != cellOf(o.x1) || cellOf(o.y2) != cellOf(o.y1)) addEnd(o.x2, o.y2, i);
  }

  // The first chain, from the focus object whether or not it is marked,
  // then every further chain from its lowest-indexed object.
  if (f_.offsetobj >= 0 && f_.offsetobj < n_) {
    selectedobj[f_.offsetobj] = 1;
    offsetOne(f_.offsetobj);
    offsetdoneobj[f_.offsetobj] = 1;
    follow();
  }
  for (int32_t k = 0; k < n_ && !full_; ++k) {
    if (!candidate(k)) continue;
    f_.offsetchainopen = 0;
    offsetOne(k);
    f_.offsetobj = k;
    offsetdoneobj[k] = 1;
    follow();
  }

  if (anytemp_) {
    std::vector<uint8_t> remove(f_.objnum, 0);
    for (int32_t i = tempfirst_; i <= templast_; ++i) remove[i] = 1;
    removeKeepingContour(remove);
  }

  // Sources are replaced only by an offset that exists.
  if (f_.duplicate == 0) {
    std::vector<uint8_t> remove(f_.objnum, 0);
    bool any = false;
    for (int32_t i = 0; i < f_.objnum && i < n_; ++i) {
      const CadObject& o = objects[i];
      if (!selectedobj[i] || !made_[i]) continue;
      if (o.kind != KindLine && o.kind != KindArc && !isParabola(o)) continue;
      if (f_.canvas) f_.canvas->Pen.Color = f_.pencolorfunc(clBtnFace, 1);
      eraseObject(o);
      remove[i] = 1;
      any = true;
    }
    if (any) removeKeepingContour(remove);
  }
}

}  // namespace

void TForm_Quorvik::offsetautowindowfunc(int32_t x, int32_t y, int32_t startcount, uint8_t sidegiven) {
  TRACE("TForm_Quorvik::offsetautowindowfunc");
  double fx = x, fy = y;
  if (!sidegiven) {
    DoubleObject d;
    d.kind = KindLine;
    d.x1 = (offsetfocusclickx + scrollx) / zoomfactor + originx;
    d.y1 = (offsetfocusclicky + scrolly) / zoomfactor + originy;
    conv.PixelToMachineDouble(d);
    fx = machobj.x1, fy = machobj.y1;
  }
  WindowOffset(*this).run(fx, fy, startcount);

  if (canvas) canvas->Pen.Color = pencolorfunc(255, 0);
  if (!sidegiven) StaticText4->SetCaption(MessageTable[508]);
  offsetchainopen = offsetpointwarned = offsetsplinewarned = offsetrotsplinewarned = 0;
  if (winchk) {
    copyseg = 1, drawline = 1, oriset = 1, copyobj = -1;
  } else {
    drawobject.NotInDrawingMode();
    drawline = 0;
  }
  copysegsel = 0;
  winoriset = 0;
  offsetseg1 = offsetseg2 = emptyobject;
  std::fill_n(selectedobj, std::clamp(objnum, 0, MAXOBJECTS), 0);
  if (!sidegiven) {
    StaticText4->SetCaption(MessageTable[508]);
    drawobject.Undo();
  }
}
