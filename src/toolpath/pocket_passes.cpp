// Circular and contour pockets: each pass is the previous one offset by the
// tool radius, so consecutive passes overlap by half the tool.
#include "toolpath/pocket_passes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "display/drawobject.h"
#include "geometry/compute.h"
#include "geometry/convcl.h"
#include "toolpath/as_drawn_check.h"
#include "toolpath/offset_internal.h"
#include "toolpath/offset_window.h"
#include "toolpath/plane_curves.h"
#include "toolpath/pocket_loop.h"
#include "toolpath/routing.h"

using namespace offsetting;

namespace {

// Ring or pass count and the tool of the last one for a size W (cm) cut
// with tool d: the last pass ends the cut exactly at W.
struct SizePlan {
  int32_t N = 0;
  double dL = 0.0;
};
SizePlan planFor(double W, double d) {
  SizePlan p;
  if (W - d > 0) {
    p.N = truncint((W - d) / (d * 0.5) + 1);
    p.dL = (W - d - (p.N - 1) * d * 0.5) * 2;
  } else {
    p.dL = W;
  }
  return p;
}

// The most passes a contour pocket makes: a size asked for that takes
// more is cut no farther, and the box says so.
constexpr int32_t MOSTPASSES = 1000;

// How much deeper than the last pass reached an inside must go for the
// pocket to be found unfinished there: the passes are offsets of curves
// fitted within a few thousandths of a millimetre of the outline, the first
// of them pushed up to 16 units farther in where it came too near, and
// the outline drawn closed may get a pass that shallower which cuts
// nothing that matters (cm).
constexpr double UNCUTDEPTH = 0.005;

// The most a curve written as arcs turns where two of its pieces meet:
// written to three decimals of an inch, a chord a fraction of a millimetre
// long meets its arcs a few degrees off their way; a corner (a chamfer, a
// side meeting another) turns by tens of degrees.
constexpr double SMOOTHTURN = 10.0 * PI / 180.0;

// A new chain for every ring and pass: nothing of an earlier contour is
// joined to it.
void closeChain(TForm_Quorvik& f) {
  f.offsetchainopen = 0;
  f.offsetseg1 = f.offsetseg2 = emptyobject;
}

}  // namespace

PocketResult circularPocket(int32_t arc, double refx, double refy, bool reverse, double W) {
  TRACE("TForm_Quorvik::circularpocketfunc");
  TForm_Quorvik& f = *Form_Quorvik;
  PocketResult res;
  if (arc < 0 || arc >= f.objnum || objects[arc].kind != KindArc) return res;
  const double d = f.drilldiameter;
  const double r = d * 0.5 * conv.cmtomach;
  const int32_t rt = truncint(r);
  const double scale = conv.imperial ? 2.54 : 1.0;
  const int32_t Wx = truncint(f.workareawidth * scale * conv.cmtomach);
  const int32_t Wy = truncint(f.workareaheight * scale * conv.cmtomach);
  const SizePlan plan = planFor(W, d);
  const int32_t clickedradius = objects[arc].radius;

  // A click inside the circle: the rings go inwards, where the tool fits.
  // So does a click on the circle itself (nearer to it than the drawing
  // tolerance), wherever on it the click falls: the offset then takes its
  // side from the centre.
  const CadObject& clicked = objects[arc];
  const bool onside = pocketloop::distanceTo(pocketloop::elementOf(arc, true), refx, refy) < JOINTGAP;
  const bool inner = onside || std::hypot(refx - clicked.x3, refy - clicked.y3) < clicked.radius;
  if (onside) refx = clicked.x3, refy = clicked.y3;
  const bool whole = int64_t{clicked.endangle} - clicked.beginangle >= 1296000;
  if (inner && whole && !pocketloop::toolFits({pocketloop::elementOf(arc, true)}, r)) {
    res.toolwider = true;
    return res;
  }
  int32_t source = arc;
  double w = 0.0, h = 0.0;
  for (int32_t k = 0; k < 1000; ++k) {
    if (W > 0) {
      if (!(W - 0.000001 > w) || k > plan.N) break;
      if (k == plan.N) f.drilldiameter = plan.dL;
    }
    // Room for the ring's rout element first: a ring is never left unrouted.
    if (!roomFor(f.tracecnt, 1, "rout elements")) {
      res.complete = false;
      break;
    }
    const int32_t before = f.objnum;
    closeChain(f);
    // The source stays: every ring is made from the previous one, and the
    // clicked arc is kept whatever Duplicate says.
    const OffsetOutcome o = f.offsetautosegmentfunc(refx, refy, source, 1, 0);
    f.drilldiameter = d;
    if (o == OffsetOutcome::Full) res.complete = false;
    // Not even the first ring inside a circle: the tool does not fit in it.
    const bool none = o != OffsetOutcome::Made || f.objnum <= before;
    if (none && k == 0 && inner && res.complete) res.toolwider = true;
    if (none) break;
    const int32_t ring = f.objnum - 1;
    // A ring that collapses (nothing of the circle is left inside the last
    // ring, so the offset gives a chord) ends the pocket: the chord of a
    // full circle lies on the wall, and the last full ring has already
    // cleared the middle. It is taken away again, unrouted.
    if (objects[ring].kind != KindArc) {
      eraseObject(objects[ring]);
      std::vector<uint8_t> remove(f.objnum, 0);
      remove[ring] = 1;
      removeKeepingContour(remove);
      if (k == 0) res.toolwider = true;
      break;
    }
    objects[ring].depth = f.depthofcut;
    appendRoutElement(ring, reverse);
    ++res.passes;
    w += k == 0 ? d : d * 0.5;
    const CadObject& g = objects[ring];
    if (k == 0) h = (g.radius - clickedradius) * 0.5;
    source = ring;
    refx = g.x3 + (g.radius + h);
    refy = g.y3;
    if (g.radius < rt) break;
    if (g.x1 < 0 || g.x1 > Wx || g.x3 < 0 || g.x3 > Wx || g.y1 < 0 || g.y1 > Wy || g.y3 < 0 || g.y3 > Wy) break;
  }
  closeChain(f);
  return res;
}

namespace {

bool isParabolaKind(int32_t kind) { return kind == KindSpline || kind == KindRotatedSpline; }

// Distance from (px, py) to the segment of line l.
double segmentDistance(double px, double py, const CadObject& l) {
  const double ax = l.x1, ay = l.y1, bx = l.x2 - ax, by = l.y2 - ay;
  const double len2 = bx * bx + by * by;
  double u = len2 > 0 ? ((px - ax) * bx + (py - ay) * by) / len2 : 0.0;
  u = std::clamp(u, 0.0, 1.0);
  return std::hypot(px - (ax + u * bx), py - (ay + u * by));
}

bool contourKind(int32_t kind) {
  return kind == KindLine || kind == KindArc || kind == KindSpline || kind == KindRotatedSpline;
}

}  // namespace

PocketContour selectPocketContour(int32_t clicked) {
  TRACE("TForm_Quorvik::selectpocketcontourfunc");
  TForm_Quorvik& f = *Form_Quorvik;
  PocketContour c;
  const int32_t n = std::clamp(f.objnum, 0, MAXOBJECTS);
  if (clicked < 0 || clicked >= n) return c;
  c.clicked = clicked;
  std::fill_n(selectedobj, n, 0);
  std::fill_n(offsetdoneobj, n, 0);
  const int32_t t = closingTolerance();
  std::vector<RoutPoint> e1(n), e2(n);
  for (int32_t i = 0; i < n; ++i) e1[i] = drawingPoint(objects[i], false), e2[i] = drawingPoint(objects[i], true);
  selectedobj[clicked] = 1;
  // The contour is followed from each end of the clicked object in turn:
  // from the free end of the chain, the object with the end nearest to it
  // goes on, and its other end becomes the free end. Taking the nearest end
  // (not the first one within the tolerance) keeps the order of elements
  // much shorter than the tolerance, as imported curves have them.
  const auto dist2 = [](RoutPoint p, RoutPoint q) {
    const double dx = static_cast<double>(p.x) - q.x, dy = static_cast<double>(p.y) - q.y;
    return dx * dx + dy * dy;
  };
  const auto within = [t](RoutPoint p, RoutPoint q) {
    return std::fabs(static_cast<double>(p.x) - q.x) < t && std::fabs(static_cast<double>(p.y) - q.y) < t;
  };
  for (const bool fromsecond : {true, false}) {
    RoutPoint free = fromsecond ? e2[clicked] : e1[clicked];
    for (int32_t step = 0; step < n; ++step) {
      int32_t best = -1;
      bool bestfirst = true;
      double bestd = 0;
      for (int32_t i = 0; i < n; ++i) {
        if (selectedobj[i] || !contourKind(objects[i].kind)) continue;
        for (const bool first : {true, false}) {
          const RoutPoint p = first ? e1[i] : e2[i];
          if (!within(p, free)) continue;
          if (objects[i].depth <= -1) {
            c.excluded = true;
            continue;
          }
          const double d = dist2(p, free);
          if (best < 0 || d < bestd) best = i, bestfirst = first, bestd = d;
        }
      }
      if (best < 0) break;
      selectedobj[best] = 1;
      free = bestfirst ? e2[best] : e1[best];
    }
  }
  return c;
}

namespace {

class ContourPocket {
 public:
  ContourPocket(TForm_Quorvik& f, const PocketContour& c, double refx, double refy, double W)
      : f_(f), clicked_(c.clicked), refx_(refx), refy_(refy), W_(W) {}
  PocketResult run();

 private:
  struct Extent {
    double dist = 0, dx = 0, dy = 0, size = 1000000000.0;
    // Where the contour measured starts, and where its smallest element
    // lies: the places a pocket ended by the size rule is named at.
    double sx = 0, sy = 0, smallx = 0, smally = 0;
  };
  bool replaceCurves();
  int32_t startObject();
  Extent extent(bool ring) const;
  const pocketloop::Element* drawnPieceOf(const CadObject& el) const;
  bool chordOfCurve(const pocketloop::Element& drawn) const;
  bool onOutline(double x, double y) const;
  // Whether the click lies on the side of the closed contour: nearer to it
  // than the drawing tolerance. A click there, as the tip asks for, does
  // not say which side is meant, and whether it falls a hair inside or
  // outside the line must not change the pocket: the pocket of a closed
  // contour clicked on its side is its inside. A click farther off is
  // taken on the side it lies on, however near.
  bool onSide(const std::vector<pocketloop::Element>& loop) const {
    for (const pocketloop::Element& e : loop)
      if (pocketloop::distanceTo(e, refx_, refy_) < JOINTGAP) return true;
    return false;
  }
  int32_t ringRound(int32_t start, const std::vector<pocketloop::Element>& around, double fx, double fy,
                    double farther = 0.0);
  int32_t firstRing(int32_t start, const std::vector<pocketloop::Element>& around, double fx, double fy);
  int32_t laterRing(int32_t start, const std::vector<pocketloop::Element>& around, double fx, double fy);
  void takeAway(int32_t count);
  void nameNearRefusals();
  const std::vector<pocketloop::Element>& branches(int32_t count, const std::vector<pocketloop::Element>& around);
  bool clearOfBranches(int32_t count, const std::vector<pocketloop::Element>& around);
  bool takeOutline(int32_t start, offsetwindow::Outline& outline, double apart = 0) const;
  void widenOpening(int32_t start, offsetwindow::Outline& outline) const;
  void openPasses(const offsetwindow::Outline& outline, PocketResult& res);
  bool keepsClear(int32_t from, const std::vector<pocketloop::Element>& chain, planecurves::Pt& at) const;
  bool besideOutside(int32_t F, std::vector<pocketloop::Element>& ring, double& fx, double& fy) const;
  bool tooSmall(const Extent& e) const {
    const double m = 1.25 * r_;
    return m > e.dist || m > e.dx || m > e.dy || m > e.size;
  }
  // Rings ended by the size rule before as many as were asked for leave
  // the job unfinished, however the rule came to hold: the box names the
  // ring's smallest element, or its start where it is narrower than the
  // rule allows across.
  void tooSmallAt(PocketResult& res, const Extent& e, double cleared) const {
    const double m = 1.25 * r_;
    const bool narrow = m > e.dist || m > e.dx || m > e.dy;
    stopAt(res, cleared, narrow ? e.sx : e.smallx, narrow ? e.sy : e.smally, PocketResult::Stop::TooSmall);
  }
  void offset(int32_t obj, double rx, double ry);
  // How many rings round the contour the pocket is asked for: to the size
  // asked, counted as the passes' own size rule counts them (the first
  // widens the cut by the tool, each after it by half), or, without one,
  // two (the third is found larger than the second, and ends it). Rings
  // fewer than these leave the job unfinished.
  int32_t ringsAsked() const {
    if (W_ <= 0) return 2;
    const SizePlan plan = planFor(W_, d_);
    int32_t k = 0;
    for (double w = 0; W_ - 0.000001 > w && k <= plan.N && k <= MOSTPASSES; ++k) w += k == 0 ? d_ : d_ * 0.5;
    return k;
  }
  // The pocket left unfinished after the passes made, `cleared` (cm) cut,
  // its next pass not made at (x, y) for the reason `why`: the box says
  // so, and where.
  static void stopAt(PocketResult& res, double cleared, double x, double y,
                     PocketResult::Stop why = PocketResult::Stop::Refused) {
    res.uncut = true, res.cleared = cleared, res.why = why;
    res.placed = true, res.stopx = x, res.stopy = y;
  }
  bool insideLeftUncut(const std::vector<pocketloop::Element>& loop, double reach, planecurves::Pt& at) const;
  void loopPasses(const std::vector<pocketloop::Element>& loop, const std::vector<int32_t>& drawn, PocketResult& res);
  void offsetFarther(double fx, double fy, double farther);
  asdrawn::Check asDrawn(const std::vector<int32_t>& drawn, const std::vector<pocketloop::Element>& loop,
                         bool inside, bool ownmiss = false) const;
  pocketloop::Pass firstInnerPass(const std::vector<pocketloop::Element>& from, const std::vector<int32_t>& drawn,
                                  const asdrawn::Check& check, double step, double& farther);
  bool appendLoopPass(const std::vector<pocketloop::Element>& pass);
  void follow(int32_t start, int32_t count);
  bool routePass(int32_t F, bool nearest);
  void sideVector(double angle, double& nx, double& ny) const {
    const double a = angle * PI / 180.0;
    nx = std::sin(a) * r_, ny = -std::cos(a) * r_;
    if (f_.offsetside == 0) nx = -nx, ny = -ny;
  }

  TForm_Quorvik& f_;
  int32_t clicked_;
  double refx_, refy_, W_;
  double d_ = 0, r_ = 0;
  int32_t t_ = 0;
  int32_t drawn_ = 0;  // the objects drawn before the pocket
  int32_t tempfirst_ = -1, templast_ = -1;
  std::vector<pocketloop::Element> asdrawn_;  // the outline clicked outside, as drawn
  std::vector<pocketloop::Element> cutback_;  // each of them as far as it goes: to where it crosses another
  std::vector<pocketloop::Extent> drawnboxes_;  // a box round each of its pieces
  // How far a ring's spur may lie from the ring and be passed by (see
  // liesAlong): what the outline's ends miss each other by, at least the
  // store's rounding; measured when first asked for (below 0 till then).
  double along_ = -1.0;
  double alongTolerance();
  bool nearfirst_ = true, full_ = false;
  std::vector<ToolpathState::OffsetGap> gaps_;  // closed in the outline taken
  // Where the ring that ended the pocket came too near a stroke branching
  // from the outline (see clearOfBranches): named in the box.
  std::vector<ToolpathState::OffsetRefusal> refused_;
  // The drawn strokes that branch from the outline clicked outside (see
  // branches), found when the first ring is made.
  std::vector<pocketloop::Element> branches_;
  bool branchesfound_ = false;
};

// The loop with each stub that lies inside it (the end of a line drawn
// past the one it crosses, cut off at the crossing) as a spike out of
// that joint and back: the passes keep clear of it as of the outline,
// going round it as round a thin wall. Where two stubs leave one joint,
// that of the piece after the joint goes first, so that the spikes follow
// each other round the joint and the loop never crosses itself.
std::vector<pocketloop::Element> withStubs(const std::vector<pocketloop::Element>& loop,
                                           const std::vector<pocketloop::Element>& stubs) {
  std::vector<std::vector<const pocketloop::Element*>> at(loop.size());
  for (const pocketloop::Element& s : stubs) {
    if (!pocketloop::inside(loop, (s.x1 + s.x2) / 2, (s.y1 + s.y2) / 2)) continue;
    for (size_t k = 0; k < loop.size(); ++k)
      if (withinJointGap(loop[k].x2 - s.x1, loop[k].y2 - s.y1)) {
        std::vector<const pocketloop::Element*>& here = at[k];
        const bool after = s.source == loop[(k + 1) % loop.size()].source;
        here.insert(after ? here.begin() : here.end(), &s);
        break;
      }
  }
  // Each spike stands with the pieces either side of its joint, out with
  // one and back with the other: a short piece is never taken for a
  // joining piece of the one before it that closes a joint turned back on
  // itself, which the offset would take out.
  std::vector<pocketloop::Element> out;
  for (size_t k = 0; k < loop.size(); ++k) {
    out.push_back(loop[k]);
    int32_t other = loop[k].source;
    for (size_t j = 1; j < loop.size() && other == loop[k].source; ++j) other = loop[(k + j) % loop.size()].source;
    for (const pocketloop::Element* s : at[k]) {
      pocketloop::Element there = *s, back = *s;
      there.x1 = loop[k].x2, there.y1 = loop[k].y2, there.source = other;
      back.x1 = s->x2, back.y1 = s->y2, back.x2 = loop[k].x2, back.y2 = loop[k].y2, back.source = loop[k].source;
      out.push_back(there), out.push_back(back);
    }
  }
  return out;
}

// Whether every joint of the loop lies within the drawing tolerance: the
// contour is closed as drawn, and its pocket is made from it as it is.
bool tight(const std::vector<pocketloop::Element>& loop) {
  for (size_t i = 0; i < loop.size(); ++i) {
    const pocketloop::Element& a = loop[i];
    const pocketloop::Element& b = loop[(i + 1) % loop.size()];
    if (!withinJointGap(a.x2 - b.x1, a.y2 - b.y1)) return false;
  }
  return !loop.empty();
}

// The pieces the contour walk took besides the loop that lie inside it (a
// line of hatching whose end the walk met near a corner) are unmarked: they
// lie in the part, where the passes round it never come. Left marked, each
// would be ringed on its own, and the first pass would be no single ring.
void unmarkWithin(const std::vector<pocketloop::Element>& loop) {
  const int32_t n = std::clamp(Form_Quorvik->objnum, 0, MAXOBJECTS);
  std::vector<uint8_t> member(static_cast<size_t>(n), 0);
  for (const pocketloop::Element& e : loop)
    if (e.source >= 0 && e.source < n) member[e.source] = 1;
  std::vector<planecurves::Pt> polygon;
  for (int32_t i = 0; i < n; ++i) {
    if (!selectedobj[i] || member[i] || (objects[i].kind != KindLine && objects[i].kind != KindArc)) continue;
    const pocketloop::Element e = pocketloop::elementOf(i, true);
    double mx = (e.x1 + e.x2) / 2, my = (e.y1 + e.y2) / 2;
    if (e.arc) {
      const double a = std::atan2(e.y1 - e.cy, e.x1 - e.cx) + e.turn * e.sweep / 2;
      mx = e.cx + e.r * std::cos(a), my = e.cy + e.r * std::sin(a);
    }
    bool apart = true;
    for (const pocketloop::Element& l : loop) apart = apart && pocketloop::distanceTo(l, mx, my) > JOINTGAP;
    if (!apart) continue;
    if (polygon.empty()) polygon = pocketloop::polygonOf(loop);
    if (pocketloop::insidePolygon(polygon, mx, my)) selectedobj[i] = 0;
  }
}

bool ContourPocket::replaceCurves() {
  const int32_t n = f_.objnum;
  std::vector<int32_t> order;
  if (isParabolaKind(objects[clicked_].kind)) order.push_back(clicked_);
  for (int32_t i = 0; i < n; ++i)
    if (i != clicked_ && selectedobj[i] && isParabolaKind(objects[i].kind)) order.push_back(i);
  for (int32_t p : order) {
    const ParabolaRun run = parabolaRun(p, false);
    if (run.first >= 0) {
      if (tempfirst_ < 0) tempfirst_ = run.first;
      templast_ = run.last;
    }
    selectedobj[p] = 0;
    if (run.full) return false;
  }
  return true;
}

// The object the first pass starts from and which of its ends is nearer to
// the click. A clicked parabola starts at its temporary line nearest to
// the click.
int32_t ContourPocket::startObject() {
  int32_t start = clicked_;
  if (isParabolaKind(objects[clicked_].kind)) {
    if (tempfirst_ < 0) return -1;
    double best = 0;
    start = -1;
    for (int32_t i = tempfirst_; i <= templast_; ++i) {
      if (!selectedobj[i]) continue;
      const double dd = segmentDistance(refx_, refy_, objects[i]);
      if (start < 0 || dd < best) best = dd, start = i;
    }
    if (start < 0) return -1;
  }
  const CadObject& s = objects[start];
  nearfirst_ = std::hypot(refx_ - s.x1, refy_ - s.y1) <= std::hypot(refx_ - s.x2, refy_ - s.y2);
  return start;
}

// Points along element e, its ends included, at eight steps.
std::vector<planecurves::Pt> stepsAlong(const pocketloop::Element& e) {
  constexpr int STEPS = 8;
  std::vector<planecurves::Pt> out;
  for (int k = 0; k <= STEPS; ++k) {
    out.push_back(pocketloop::pointAlong(e, static_cast<double>(k) / STEPS));
  }
  return out;
}

// Whether piece i, which the closed loop of a ring passes by, lies along
// that loop within `rounding` (the store's units, or what the drawing's
// ends miss each other by), and so is no move of its own. A piece a unit
// or two long, the pieces on either side of it meeting nearer than its
// ends, is part of that joint: the offset of a drawn arc so nearly
// straight that its ends, rounded to the store, are all that is left of
// it. A longer one whose every point lies within the rounding of the loop
// is one side of a spur out and back along the ring, between two of its
// points, of a sliver of a loop beside it, or a piece beside a joint,
// which the trim of the offsets round a curve written as many short arcs
// in inches may leave: the ring's pieces stand off each other as far as
// the drawn pieces' ends miss each other, and so may such a piece stand
// off the ring. Passed by, it leaves no more than that beside the ring.
bool liesAlong(const std::vector<pocketloop::Element>& loop, int32_t i, double rounding) {
  constexpr double ROUNDING = 2.0;
  const CadObject& o = objects[i];
  if (std::hypot(static_cast<double>(o.x2) - o.x1, static_cast<double>(o.y2) - o.y1) <= ROUNDING) return true;
  if (o.kind != KindLine && o.kind != KindArc) return false;
  const std::vector<planecurves::Pt> points = stepsAlong(pocketloop::elementOf(i, true));
  for (const planecurves::Pt& q : points) {
    bool near = false;
    for (size_t j = 0; j < loop.size() && !near; ++j) near = pocketloop::distanceTo(loop[j], q.x, q.y) <= rounding;
    if (!near) return false;
  }
  return true;
}

// The loop with each lobe that lies along the rest of it taken out. The
// loop walks on from a joint along the first piece that starts there; where
// the trim of the offsets round a curve written as many short arcs in
// inches left a thin lobe out of one point of the ring and back to it (a
// spur of some width), the walk goes round the lobe before it goes on.
// Kept, the lobe is no move of its own, but the next ring round it would be
// made round its inside too, on the outline's side of this ring. A lobe is
// the stretch between two joints at one point, the shorter way round,
// every piece of which lies along the rest (see liesAlong).
// `rounding()` gives the tolerance; it is asked for only where the loop
// passes one point twice.
template <class Rounding>
std::vector<pocketloop::Element> withoutLobes(std::vector<pocketloop::Element> loop, Rounding&& rounding) {
  constexpr double POINT = 2.0;  // the store's rounding: one point
  for (bool cut = true; cut && loop.size() > 3;) {
    cut = false;
    std::vector<size_t> order(loop.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return loop[a].x1 < loop[b].x1; });
    // Once a lobe is cut the loop is shorter than `order`: nothing more is
    // read of it by the old order.
    for (size_t p = 0; !cut && p < order.size(); ++p) {
      for (size_t q = p + 1; !cut && q < order.size() && loop[order[q]].x1 - loop[order[p]].x1 <= POINT; ++q) {
        const size_t a = std::min(order[p], order[q]), b = std::max(order[p], order[q]);
        if (std::fabs(loop[a].y1 - loop[b].y1) > POINT) continue;
        // The pieces a .. b-1, or b .. a-1 round the end, whichever are fewer.
        const bool inner = 2 * (b - a) <= loop.size();
        std::vector<pocketloop::Element> rest;
        std::vector<int32_t> lobe;
        for (size_t k = 0; k < loop.size(); ++k)
          ((k >= a && k < b) == inner ? lobe.push_back(loop[k].source) : rest.push_back(loop[k]));
        // A piece shorter than the rounding meets itself: no lobe.
        if (rest.size() < 2 || lobe.size() < 2) continue;
        bool along = true;
        for (size_t k = 0; k < lobe.size() && along; ++k) along = liesAlong(rest, lobe[k], rounding());
        if (along) loop = std::move(rest), cut = true;
      }
    }
  }
  return loop;
}

// Piece e of a ring made to start (or, `atend`, to end) at p, in the store:
// the stored end it is travelled from (or to) moved there, an arc's angle at
// that end with it, kept within half a turn of where it was.
void moveEnd(const pocketloop::Element& e, bool atend, planecurves::Pt p) {
  CadObject& o = objects[e.source];
  const bool second = atend != e.backward;
  const int32_t x = roundhalf(p.x), y = roundhalf(p.y);
  (second ? o.x2 : o.x1) = x, (second ? o.y2 : o.y1) = y;
  if (o.kind != KindArc) return;
  constexpr double TURN = 1296000.0, UNITS = 3600.0 * 180.0 / PI;  // angle units a turn, and a radian
  int32_t& angle = second ? o.endangle : o.beginangle;
  double a = std::atan2(static_cast<double>(y) - o.y3, static_cast<double>(x) - o.x3) * UNITS;
  while (a - angle > TURN / 2) a -= TURN;
  while (angle - a > TURN / 2) a += TURN;
  angle = roundhalf(a);
}

// Whether element b turns back on element a, which it follows: their chords
// run against each other, at more than 120 degrees.
bool turnsBack(const pocketloop::Element& a, const pocketloop::Element& b) {
  const double ax = a.x2 - a.x1, ay = a.y2 - a.y1, bx = b.x2 - b.x1, by = b.y2 - b.y1;
  return ax * bx + ay * by < -0.5 * std::hypot(ax, ay) * std::hypot(bx, by);
}

// Whether some piece of the ring turns back on the one before it and is
// turned back on by the one after it (see withoutStepsBack).
bool anyStepBack(const std::vector<pocketloop::Element>& ring) {
  const size_t n = ring.size();
  for (size_t k = 0; k < n && n >= 4; ++k)
    if (turnsBack(ring[(k + n - 1) % n], ring[k]) && turnsBack(ring[k], ring[(k + 1) % n])) return true;
  return false;
}

// Where the offsets of two neighbouring pieces of a curve written as many
// short arcs overlap (the circles nearly tangent, one offset running on past
// where the other starts), the window offset may join them by a step back:
// the ring runs to P, steps back, and runs on alongside itself, within
// `along` (what the drawing's ends miss each other by), past P. The tool
// would go over that stretch twice, and the next ring, made round this
// one, finds the sliver between the two runs a contour of its own and the
// rest no closed ring. The ring is taken on from P across the sliver to the
// point beside P on the run after it: the step back becomes that short
// line, and the run after it starts there. Every point left is one the
// ring had, or lies across the sliver between two of them. Returns whether
// the ring changed.
bool withoutStepsBack(const std::vector<pocketloop::Element>& ring, double along) {
  constexpr double AT = 2.0;  // the store's rounding
  const size_t n = ring.size();
  if (n < 4) return false;
  bool changed = false;
  for (size_t k = 0; k < n; ++k) {
    const pocketloop::Element &a = ring[(k + n - 1) % n], &step = ring[k], &b = ring[(k + 1) % n];
    if (!turnsBack(a, step) || !turnsBack(step, b)) continue;
    const planecurves::Pt P{a.x2, a.y2};
    const planecurves::Pt F = pocketloop::nearestOn(b, P);
    const double apart = planecurves::dist(P, F);
    if (apart > along || planecurves::dist(F, {b.x2, b.y2}) <= AT || planecurves::dist(F, {b.x1, b.y1}) <= AT ||
        (roundhalf(P.x) == roundhalf(F.x) && roundhalf(P.y) == roundhalf(F.y)))
      continue;
    eraseObject(objects[step.source]);
    moveEnd(b, false, F);
    CadObject& o = objects[step.source];
    o.kind = KindLine, o.x3 = o.y3 = o.radius = o.beginangle = o.endangle = 0;
    o.x1 = roundhalf(P.x), o.y1 = roundhalf(P.y), o.x2 = objects[b.source].x1, o.y2 = objects[b.source].y1;
    if (b.backward) o.x2 = objects[b.source].x2, o.y2 = objects[b.source].y2;
    if (step.backward) std::swap(o.x1, o.x2), std::swap(o.y1, o.y2);
    changed = true;
    ++k;  // the run after the step is told by its old start no more
  }
  return changed;
}

// A pass round a closed contour clicked outside it, `around` the contour
// or the pass before: the ring the window offset makes round it clicked at
// (fx, fy), outside it, beside `start`. The first pass is thus the ring of
// the offset window clicked on the same side: the same exact drawing, the
// same distance from every piece as drawn; each further pass is the ring
// round the one before. A ring is taken only whole: one closed ring of
// every piece made, round what it goes round, nothing of it inside, and
// clear of the strokes that branch from the outline (clearOfBranches).
// Returns the ring's piece nearest (fx, fy), moved to the front of the
// pass, or -1 when there is no such ring (whatever was made is taken away
// again).
int32_t ContourPocket::ringRound(int32_t start, const std::vector<pocketloop::Element>& around, double fx, double fy,
                                 double farther) {
  const int32_t count = f_.objnum;
  const uint8_t duplicate = f_.duplicate;
  const int32_t offsetobj = f_.offsetobj;
  f_.duplicate = 1;  // what it goes round stays
  f_.offsetobj = start;
  offsetFarther(fx, fy, farther);
  f_.duplicate = duplicate;
  f_.offsetobj = offsetobj;
  int32_t made = f_.objnum - count;
  const bool nearlyfull = f_.objnum + 3 > MAXOBJECTS;
  std::fill_n(selectedobj, std::clamp(f_.objnum, 0, MAXOBJECTS), 0);
  bool whole = made > 0;
  for (int32_t i = count; i < f_.objnum && whole; ++i) {
    whole = objects[i].kind == KindLine || objects[i].kind == KindArc;
    selectedobj[i] = 1;
  }
  std::vector<pocketloop::Element> ring;
  // Its joints meet within the drawing tolerance, as the window offset
  // joins them.
  if (whole)
    ring = withoutLobes(pocketloop::closedLoop(count, true, static_cast<int32_t>(std::ceil(JOINTGAP))),
                        [this] { return alongTolerance(); });
  // A piece that the loop passes by, lying along it, is no move of its own
  // (see liesAlong).
  if (whole && !ring.empty() && static_cast<int32_t>(ring.size()) < made) {
    std::vector<uint8_t> inloop(f_.objnum, 0), remove(f_.objnum, 0);
    for (const pocketloop::Element& e : ring) inloop[e.source] = 1;
    int32_t dropped = 0;
    for (int32_t i = count; i < f_.objnum && whole; ++i) {
      if (inloop[i]) continue;
      whole = liesAlong(ring, i, alongTolerance());
      remove[i] = 1, ++dropped;
    }
    if (whole) {
      for (int32_t i = count; i < f_.objnum; ++i)
        if (remove[i]) eraseObject(objects[i]);
      removeKeepingContour(remove);
      made -= dropped;
    }
  }
  if (whole && static_cast<int32_t>(ring.size()) == made && anyStepBack(ring)) {
    // A step back taken across (withoutStepsBack) stands only where the
    // ring still closes whole; otherwise the ring is as it was made. The
    // ring is followed again first: the pieces passed by have gone.
    const std::vector<CadObject> asmade(objects + count, objects + f_.objnum);
    const int32_t tolerance = static_cast<int32_t>(std::ceil(JOINTGAP));
    if (withoutStepsBack(pocketloop::closedLoop(count, true, tolerance), alongTolerance())) {
      std::vector<pocketloop::Element> across = pocketloop::closedLoop(count, true, tolerance);
      if (static_cast<int32_t>(across.size()) == made) ring = std::move(across);
      else std::copy(asmade.begin(), asmade.end(), objects + count);
    }
  }
  whole = whole && static_cast<int32_t>(ring.size()) == made &&
          std::fabs(pocketloop::signedArea(ring)) > std::fabs(pocketloop::signedArea(around)) &&
          pocketloop::inside(ring, around.front().x1, around.front().y1);
  if (whole) {
    const std::vector<planecurves::Pt> inner = pocketloop::polygonOf(around);
    for (const planecurves::Pt& q : pocketloop::polygonOf(ring))
      whole = whole && !pocketloop::insidePolygon(inner, q.x, q.y);
  }
  // Last: a ring refused as above is not named for a stroke beside it.
  whole = whole && clearOfBranches(count, around);
  std::fill_n(selectedobj, std::clamp(f_.objnum, 0, MAXOBJECTS), 0);
  if (!whole) {
    // A store too full for the ring has said so already.
    if (nearlyfull) full_ = true;
    if (made > 0) takeAway(count);
    return -1;
  }
  // The pass starts at the piece nearest the click, at its end nearer it.
  int32_t best = count;
  double bestd = 0;
  for (int32_t i = count; i < f_.objnum; ++i) {
    const double dd = pocketloop::distanceTo(pocketloop::elementOf(i, true), fx, fy);
    if (i == count || dd < bestd) best = i, bestd = dd;
  }
  std::rotate(objects + count, objects + best, objects + f_.objnum);
  const CadObject& s = objects[count];
  nearfirst_ = std::hypot(fx - s.x1, fy - s.y1) <= std::hypot(fx - s.x2, fy - s.y2);
  return count;
}

// The lines and arcs drawn beside the outline clicked outside that branch
// from it: no part of it (nor of `around`), with an end on it within the
// drawing tolerance, and those that go on from their ends in turn, joint
// to joint. A stroke started from the middle of a side, as lettering draws
// a letter's tail from its stem, is part of the drawing the tool must keep
// clear of, though the contour followed round leaves it out. Keep-out
// objects and what the pocket made (from `count` on) are none.
const std::vector<pocketloop::Element>& ContourPocket::branches(int32_t count,
                                                                const std::vector<pocketloop::Element>& around) {
  if (branchesfound_) return branches_;
  branchesfound_ = true;
  const int32_t n = std::clamp(count, 0, MAXOBJECTS);
  std::vector<uint8_t> taken(n, 0);
  for (const std::vector<pocketloop::Element>* outline : {&std::as_const(asdrawn_), &around})
    for (const pocketloop::Element& e : *outline)
      if (e.source >= 0 && e.source < n) taken[e.source] = 1;
  std::vector<pocketloop::Element> candidates;
  for (int32_t i = 0; i < n; ++i) {
    const CadObject& o = objects[i];
    if (!taken[i] && (o.kind == KindLine || o.kind == KindArc) && o.depth > -1)
      candidates.push_back(pocketloop::elementOf(i, true));
  }
  // Those with an end on the outline, then, joint by joint, what goes on
  // from them.
  pocketloop::Extent box = pocketloop::extentOf(asdrawn_.empty() ? around : asdrawn_);
  box.x0 -= JOINTGAP, box.y0 -= JOINTGAP, box.x1 += JOINTGAP, box.y1 += JOINTGAP;
  const auto touches = [&](double x, double y) { return box.holds(x, y) && onOutline(x, y); };
  std::vector<uint8_t> found(candidates.size(), 0);
  std::vector<size_t> order;
  for (size_t k = 0; k < candidates.size(); ++k) {
    const pocketloop::Element& e = candidates[k];
    if (touches(e.x1, e.y1) || touches(e.x2, e.y2)) found[k] = 1, order.push_back(k);
  }
  for (size_t m = 0; m < order.size(); ++m) {
    const pocketloop::Element b = candidates[order[m]];
    for (size_t k = 0; k < candidates.size(); ++k) {
      if (found[k]) continue;
      const pocketloop::Element& e = candidates[k];
      bool meets = false;
      for (const auto& [x, y] : {std::pair{e.x1, e.y1}, std::pair{e.x2, e.y2}})
        meets = meets || withinJointGap(x - b.x1, y - b.y1) || withinJointGap(x - b.x2, y - b.y2);
      if (meets) found[k] = 1, order.push_back(k);
    }
  }
  for (const size_t k : order) branches_.push_back(candidates[k]);
  return branches_;
}

// Whether the ring made from `count` on keeps the tool's radius from every
// stroke that branches from the outline (see branches), less the rounding
// and the drawing tolerance it may start off the outline by: the window
// offset holds the ring to the outline it closes, not to such a stroke,
// which lies on the ring's side. Where it does not, the place on the
// stroke is named.
bool ContourPocket::clearOfBranches(int32_t count, const std::vector<pocketloop::Element>& around) {
  const std::vector<pocketloop::Element>& strokes = branches(count, around);
  if (strokes.empty()) return true;
  const double least = r_ - 0.0003 * conv.cmtomach - JOINTGAP, step = std::max(r_ / 8, 1.0);
  std::vector<pocketloop::Extent> boxes;  // each stroke's, grown by `least`
  for (const pocketloop::Element& c : strokes) {
    pocketloop::Extent b = pocketloop::extentOf({c});
    b.x0 -= least, b.y0 -= least, b.x1 += least, b.y1 += least;
    boxes.push_back(b);
  }
  for (int32_t i = count; i < f_.objnum; ++i) {
    const pocketloop::Element e = pocketloop::elementOf(i, true);
    const int32_t steps = static_cast<int32_t>(std::ceil(pocketloop::lengthOf(e) / step));
    for (int32_t k = 0; k <= steps; ++k) {
      const planecurves::Pt q = pocketloop::pointAlong(e, steps > 0 ? static_cast<double>(k) / steps : 0.0);
      for (size_t m = 0; m < strokes.size(); ++m) {
        if (!boxes[m].holds(q.x, q.y) || pocketloop::distanceTo(strokes[m], q.x, q.y) >= least) continue;
        const planecurves::Pt at = pocketloop::nearestOn(strokes[m], q);
        refused_.push_back({at.x, at.y});
        return false;
      }
    }
  }
  return true;
}

// How much farther than the tool's radius a first ring refused as too near
// is made again (MachineUnit), in turn: fine steps first, as such a ring
// mostly lacks less than a unit of the store, then coarser ones, up to the
// slack the rules that join a ring's pieces allow themselves (half the
// drawing tolerance).
constexpr double FARTHER_STEPS[] = {0.01,   0.0625, 0.125, 0.1875, 0.25,  0.3125, 0.375, 0.4375, 0.5,
                                    0.5625, 0.625,  0.75,  0.875,  1.0,   2.0,    4.0,   8.0,    16.0};

// Whether the last window offset's ring was refused as nearer the
// drawing than the tool allows (and not for lying across it or open).
bool refusedAsNear(const ToolpathState& f) {
  return std::any_of(f.offsetwindowrefused.begin(), f.offsetwindowrefused.end(),
                     [](const ToolpathState::OffsetRefusal& r) { return r.near; });
}

// The window offset round what is marked, clicked at (fx, fy), its rings
// `farther` than the tool's radius and held to that radius.
void ContourPocket::offsetFarther(double fx, double fy, double farther) {
  const double diameter = f_.drilldiameter;
  f_.offsetwindowfarther = farther;
  f_.drilldiameter = diameter + 2 * farther / conv.cmtomach;
  f_.offsetautowindowfunc(roundhalf(fx), roundhalf(fy), f_.objnum, 1);
  f_.offsetwindowfarther = 0.0;
  f_.drilldiameter = diameter;
}

// What was made from `count` on is taken away again.
void ContourPocket::takeAway(int32_t count) {
  std::vector<uint8_t> remove(f_.objnum, 0);
  for (int32_t i = count; i < f_.objnum; ++i) eraseObject(objects[i]), remove[i] = 1;
  removeKeepingContour(remove);
}

// The first pass round the outline clicked outside (see ringRound), held
// to the outline as drawn less only the drawing's own miss. The rules that
// join the offsets of a curve written as many short arcs may bring it a
// little nearer than that, within their slack, and the last look refuses
// it. Where the ring those rules make would be taken, it is made again a
// little farther out (FARTHER_STEPS), still held to the tool's radius: a
// film that thin left on the part beats a ring not cut. Where it would not
// be taken, nothing is, as before: a ring made farther is no way round a
// ring refused for anything else. Where none holds, the box names the
// place on the outline.
int32_t ContourPocket::firstRing(int32_t start, const std::vector<pocketloop::Element>& around, double fx, double fy) {
  const int32_t count = f_.objnum;
  // What the offset goes round is told by the marks, which it clears.
  const std::vector<uint8_t> marked(selectedobj, selectedobj + std::clamp(count, 0, MAXOBJECTS));
  // Only the last try's refusals are named.
  const size_t named = refused_.size();
  const auto ring = [&](bool ownmiss, double farther) {
    refused_.resize(named);
    std::copy(marked.begin(), marked.end(), selectedobj);
    f_.offsetwindowownmiss = ownmiss;
    const int32_t made = ringRound(start, around, fx, fy, farther);
    f_.offsetwindowownmiss = 0;
    return made;
  };
  const int32_t held = ring(true, 0.0);
  if (!refusedAsNear(f_) || full_) return held;
  // A ring of another contour refused as too near changes what the ring is
  // taken with: the rules' rings are what is taken or not, as before.
  if (held >= 0) takeAway(count);
  const int32_t made = ring(false, 0.0);
  if (made < 0 && refusedAsNear(f_)) nameNearRefusals();
  if (made < 0 || held >= 0) return made;
  takeAway(count);
  for (const double farther : FARTHER_STEPS) {
    const int32_t remade = ring(true, farther);
    if (remade >= 0 || !refusedAsNear(f_) || full_) return remade;
  }
  nameNearRefusals();
  return -1;
}

// A pass round the ring before (see ringRound). The ring before is a path
// of the tool, not the part: where the rules that join the offsets of its
// pieces bring the ring a few thousandths nearer one of them than the
// tool's radius (two nearly tangent arcs' offsets run a hair past their
// crossing), the ring is made again a little farther out (FARTHER_STEPS),
// as the first ring is: the two still overlap by nearly the radius, and no
// stock is left between them.
int32_t ContourPocket::laterRing(int32_t start, const std::vector<pocketloop::Element>& around, double fx, double fy) {
  const int32_t count = f_.objnum;
  const std::vector<uint8_t> marked(selectedobj, selectedobj + std::clamp(count, 0, MAXOBJECTS));
  const size_t named = refused_.size();
  int32_t made = ringRound(start, around, fx, fy);
  for (const double farther : FARTHER_STEPS) {
    if (made >= 0 || full_ || !refusedAsNear(f_)) break;
    refused_.resize(named);
    std::copy(marked.begin(), marked.end(), selectedobj);
    made = ringRound(start, around, fx, fy, farther);
  }
  return made;
}

// The places where the last window offset found its ring too near the
// outline clicked outside: named in the box. What it refused of the other
// contours it was given is no fault of this ring.
void ContourPocket::nameNearRefusals() {
  for (const ToolpathState::OffsetRefusal& r : f_.offsetwindowrefused) {
    if (!r.near) continue;
    for (const pocketloop::Element& e : asdrawn_)
      if (pocketloop::distanceTo(e, r.x, r.y) <= JOINTGAP) {
        refused_.push_back({r.x, r.y});
        break;
      }
  }
}

double ContourPocket::alongTolerance() {
  if (along_ < 0) {
    std::vector<int32_t> sources;
    for (const pocketloop::Element& e : asdrawn_) sources.push_back(e.source);
    along_ = std::clamp(asdrawn::jointMiss(sources), 2.0, JOINTGAP);
  }
  return along_;
}

// The outline through `start` as the window offset takes it. The marked
// chain is handed to it with the lines and arcs that have an end within
// the tool's width of one of its loose ends or that cross a line with such
// an end, and theirs in turn: the pieces a gap it may close could join
// (lines that run past each other have their ends that far apart, or
// farther where they run past their corners); with `apart`, those with an
// end that near too. The marks are left as they were.
bool ContourPocket::takeOutline(int32_t start, offsetwindow::Outline& outline, double apart) const {
  const int32_t n = std::clamp(f_.objnum, 0, MAXOBJECTS);
  const std::vector<uint8_t> saved(selectedobj, selectedobj + n);
  const auto piece = [&](int32_t i) {
    return (objects[i].kind == KindLine || objects[i].kind == KindArc) && objects[i].depth > -1;
  };
  const auto endOf = [](int32_t i, bool second) {
    const CadObject& o = objects[i];
    return std::pair<double, double>{second ? o.x2 : o.x1, second ? o.y2 : o.y1};
  };
  for (bool grown = true; grown;) {
    grown = false;
    // The ends of the chain so far that meet no other of its ends: only
    // its own pieces are compared, so a large drawing costs no more.
    std::vector<int32_t> chain;
    for (int32_t i = 0; i < n; ++i)
      if (selectedobj[i]) chain.push_back(i);
    std::vector<std::pair<double, double>> loose;
    std::vector<planecurves::Curve> crossed;  // the chain's lines with a loose end
    for (const int32_t i : chain) {
      bool open = false;
      for (const bool second : {false, true}) {
        const auto [x, y] = endOf(i, second);
        bool met = false;
        for (size_t k = 0; k < chain.size() && !met; ++k)
          for (const bool other : {false, true})
            if (const int32_t j = chain[k]; j != i || other != second) {
              const auto [u, v] = endOf(j, other);
              met = met || withinJointGap(u - x, v - y);
            }
        if (!met) loose.push_back({x, y});
        open = open || !met;
      }
      if (open && objects[i].kind == KindLine) crossed.push_back(pocketloop::curveOf(pocketloop::elementOf(i, true)));
    }
    std::vector<planecurves::Crossing> met;
    for (int32_t i = 0; i < n && !loose.empty(); ++i) {
      if (selectedobj[i] || !piece(i)) continue;
      for (const bool second : {false, true}) {
        const auto [x, y] = endOf(i, second);
        for (const auto& [u, v] : loose)
          if (!selectedobj[i] && std::hypot(u - x, v - y) < std::max(2 * r_, apart)) selectedobj[i] = 1, grown = true;
      }
      if (selectedobj[i] || objects[i].kind != KindLine) continue;
      const planecurves::Curve line = pocketloop::curveOf(pocketloop::elementOf(i, true));
      for (const planecurves::Curve& c : crossed) {
        planecurves::crossings(line, c, met, JOINTGAP);
        if (!met.empty()) {
          selectedobj[i] = 1, grown = true;
          break;
        }
      }
    }
  }
  outline = offsetwindow::outlineThrough(start, refx_, refy_, apart);
  std::copy(saved.begin(), saved.end(), selectedobj);
  return !outline.loop.empty() && !outline.pieces.empty();
}

// An outline open wider than the window offset looks may still go round,
// through gaps wider than the tool: a rectangle of four lines, each corner
// left open by a few millimetres, is the rectangle the user drew, and has
// no inside. Where the outline does not go round through gaps of up to
// the tool's width, it is taken again with gaps of up to twice that (each
// left open) for where it is open and how far round it goes, and again
// with gaps twice as wide each time until it goes round: however wide its
// corners are open, four lines are the rectangle drawn. Ends farther apart
// than twice the chain clicked reaches across are no gap of its outline:
// the chain is a stroke of its own. Where it goes round nowhere, the first
// wider look names the gaps at its ends.
void ContourPocket::widenOpening(int32_t start, offsetwindow::Outline& outline) const {
  constexpr double WIDTHS_APART = 2.0;  // the first wider look, in tool widths
  constexpr double CHAINS_APART = 2.0;  // the widest gap looked for, in the chain's own reach
  if (!outline.around.empty()) return;
  const pocketloop::Extent e = pocketloop::extentOf(outline.loop);
  const double most = CHAINS_APART * std::hypot(e.x1 - e.x0, e.y1 - e.y0);
  offsetwindow::Outline first;
  for (double apart = WIDTHS_APART * 2 * r_;; apart *= 2) {
    offsetwindow::Outline wider;
    if (takeOutline(start, wider, apart) && !wider.closed && !wider.opengaps.empty()) {
      if (!wider.around.empty()) {
        outline = std::move(wider);
        return;
      }
      if (first.loop.empty()) first = std::move(wider);
    }
    if (!(apart < most)) break;
  }
  if (!first.loop.empty()) outline = std::move(first);
}

// Whether every pass element from `from` on keeps the tool radius, less
// three thousandths of a millimetre, from every piece given (the chain and
// the drawing's lines and arcs) and lies on the work area, each checked at
// points a sixteenth of the tool apart. Where one does not, `at` is the
// point.
bool ContourPocket::keepsClear(int32_t from, const std::vector<pocketloop::Element>& chain,
                               planecurves::Pt& at) const {
  const double scale = conv.imperial ? 2.54 : 1.0;
  const double Wx = f_.workareawidth * scale * conv.cmtomach, Wy = f_.workareaheight * scale * conv.cmtomach;
  const double least = r_ - 0.0003 * conv.cmtomach, step = std::max(r_ / 8, 1.0);
  for (int32_t i = from; i < f_.objnum; ++i) {
    const CadObject& o = objects[i];
    at = {static_cast<double>(o.x1), static_cast<double>(o.y1)};
    if (o.kind != KindLine && o.kind != KindArc) return false;
    const pocketloop::Element e = pocketloop::elementOf(i, true);
    const int32_t steps = static_cast<int32_t>(std::ceil(pocketloop::lengthOf(e) / step));
    for (int32_t k = 0; k <= steps; ++k) {
      const auto [x, y] = pocketloop::pointAlong(e, steps > 0 ? static_cast<double>(k) / steps : 0.0);
      at = {x, y};
      if (x < 0 || x > Wx || y < 0 || y > Wy) return false;
      for (const pocketloop::Element& c : chain)
        if (pocketloop::distanceTo(c, x, y) < least) return false;
    }
  }
  return true;
}

// Whether an open chain closed across its ends encloses nothing: no wider
// on average than the drawing tolerance.
bool straightChain(const std::vector<pocketloop::Element>& chain) {
  double length = 0;
  for (const pocketloop::Element& e : chain) length += pocketloop::lengthOf(e);
  return std::fabs(pocketloop::signedArea(chain)) <= length * JOINTGAP;
}

// The passes beside an outline left open, wider than the window offset
// closes. Clicked inside it (across the opening from its ends) or on it,
// nothing is cut: it has no inside. Clicked outside, each pass is the
// window offset's offset of the chain, or of the pass before, on the
// click's side, taken only where it keeps the tool radius from the chain
// and stays on the work area; where it does not, the pocket ends there.
void ContourPocket::openPasses(const offsetwindow::Outline& outline, PocketResult& res) {
  const pocketloop::Element &a = outline.loop.front(), &b = outline.loop.back();
  // What no pass may come near: the chain, and everything drawn.
  std::vector<pocketloop::Element> chain = outline.loop;
  for (int32_t i = 0; i < drawn_; ++i)
    if (objects[i].kind == KindLine || objects[i].kind == KindArc)
      chain.push_back(pocketloop::elementOf(i, true));
  res.open = true;
  // The gaps the outline is open at, as the window offset found them; an
  // outline open wider than it looks for is open between its chain's ends,
  // where the chain turns round something. A straight chain (a lone line,
  // lines in line) has no opening: its ends are its own, no gap.
  if (outline.opengaps.empty()) {
    if (!straightChain(outline.loop)) {
      res.openx = (a.x1 + b.x2) / 2, res.openy = (a.y1 + b.y2) / 2;
      res.openwidth = std::hypot(a.x1 - b.x2, a.y1 - b.y2);
    }
  } else {
    for (const ToolpathState::OffsetGap& g : outline.opengaps) res.moregaps.push_back({g.x, g.y, g.width});
    res.openx = res.moregaps.front().x, res.openy = res.moregaps.front().y, res.openwidth = res.moregaps.front().width;
    res.moregaps.erase(res.moregaps.begin());
  }
  bool onside = false;
  for (const pocketloop::Element& e : outline.loop) onside = onside || pocketloop::distanceTo(e, refx_, refy_) < JOINTGAP;
  // Inside the round its chains and gaps make, where they go round.
  const std::vector<pocketloop::Element>& round = outline.around.empty() ? outline.loop : outline.around;
  res.openinside = onside || pocketloop::insidePolygon(pocketloop::polygonOf(round), refx_, refy_);
  if (res.openinside) return;
  const SizePlan plan = planFor(W_, d_);
  const int32_t n = std::clamp(f_.objnum, 0, MAXOBJECTS);
  std::fill_n(selectedobj, n, 0);
  for (const int32_t i : outline.pieces) selectedobj[i] = 1;
  // The piece the click lies beside.
  int32_t focus = outline.pieces.front();
  double best = 0;
  for (const pocketloop::Element& e : outline.loop) {
    const double dd = pocketloop::distanceTo(e, refx_, refy_);
    if (e.source >= 0 && (e.source == outline.loop.front().source || dd < best)) best = dd, focus = e.source;
  }
  double fx = refx_, fy = refy_, w = 0;
  for (int32_t k = 0; !full_; ++k) {
    if (W_ > 0) {
      if (!(W_ - 0.000001 > w) || k > plan.N) break;
      if (k == plan.N) f_.drilldiameter = plan.dL;
    } else if (k >= 2) {
      break;  // a band as wide as the tool, as round a closed outline
    }
    const int32_t count = f_.objnum;
    const uint8_t duplicate = f_.duplicate;
    const int32_t offsetobj = f_.offsetobj;
    f_.duplicate = 1;
    f_.offsetobj = focus;
    f_.offsetautowindowfunc(roundhalf(fx), roundhalf(fy), f_.objnum, 1);
    f_.duplicate = duplicate, f_.offsetobj = offsetobj;
    f_.drilldiameter = d_;
    std::fill_n(selectedobj, std::clamp(f_.objnum, 0, MAXOBJECTS), 0);
    if (f_.objnum + 3 > MAXOBJECTS) full_ = true;
    // Where nothing was made, the pass was asked for beside the point
    // the click or the pass before gave.
    planecurves::Pt at{fx, fy};
    if (f_.objnum <= count || full_ || !keepsClear(count, chain, at)) {
      std::vector<uint8_t> remove(f_.objnum, 0);
      for (int32_t i = count; i < f_.objnum; ++i) eraseObject(objects[i]), remove[i] = 1;
      if (f_.objnum > count) removeKeepingContour(remove);
      if (!full_) stopAt(res, w, at.x, at.y);
      break;
    }
    // The pass starts at its free end nearer the click and runs along.
    int32_t F = count;
    bool first = true;
    double fd = -1;
    for (int32_t i = count; i < f_.objnum; ++i)
      for (const bool second : {false, true}) {
        const CadObject& o = objects[i];
        const double x = second ? o.x2 : o.x1, y = second ? o.y2 : o.y1;
        bool met = false;
        for (int32_t j = count; j < f_.objnum && !met; ++j)
          for (const bool other : {false, true})
            if (j != i || other != second)
              met = met || std::hypot((other ? objects[j].x2 : objects[j].x1) - x, (other ? objects[j].y2 : objects[j].y1) - y) < 100;
        const double dd = std::hypot(x - refx_, y - refy_);
        if (!met && (fd < 0 || dd < fd)) fd = dd, F = i, first = !second;
      }
    std::rotate(objects + count, objects + F, objects + f_.objnum);
    nearfirst_ = first;
    if (!routePass(count, true)) {
      full_ = true;
      break;
    }
    ++res.passes;
    w += k == 0 ? d_ : d_ * 0.5;
    closeChain(f_);
    // The next pass is the offset of this one, beside its first piece on
    // the side away from the chain.
    const pocketloop::Element e = pocketloop::elementOf(count, true);
    double mx = (e.x1 + e.x2) / 2, my = (e.y1 + e.y2) / 2;
    if (e.arc) {
      const double m = std::atan2(e.y1 - e.cy, e.x1 - e.cx) + e.turn * e.sweep / 2;
      mx = e.cx + e.r * std::cos(m), my = e.cy + e.r * std::sin(m);
    }
    double nx = 0, ny = 0, nd = -1;
    for (const pocketloop::Element& c : outline.loop) {
      const planecurves::Pt q = pocketloop::nearestOn(c, {mx, my});
      const double dd = std::hypot(mx - q.x, my - q.y);
      if (nd < 0 || dd < nd) nd = dd, nx = mx - q.x, ny = my - q.y;
    }
    if (!(nd > 0)) {
      // No side to make the next pass on: a pass still asked for is not made.
      if (k + 1 < ringsAsked()) stopAt(res, w, mx, my, PocketResult::Stop::NotClosed);
      break;
    }
    fx = mx + nx / nd * 0.5 * r_, fy = my + ny / nd * 0.5 * r_;
    focus = count;
    std::fill_n(selectedobj, std::clamp(f_.objnum, 0, MAXOBJECTS), 0);
    for (int32_t i = count; i < f_.objnum; ++i) selectedobj[i] = 1;
  }
  f_.drilldiameter = d_;
  res.cleared = w;
}

// The pass that starts with F as a loop, and a point outside it beside
// the middle of F, from which the next pass is made round it.
bool ContourPocket::besideOutside(int32_t F, std::vector<pocketloop::Element>& ring, double& fx, double& fy) const {
  // The pass is what is marked.
  ring = pocketloop::closedLoop(F, true, static_cast<int32_t>(std::ceil(JOINTGAP)));
  if (ring.empty()) return false;
  const CadObject& g = objects[F];
  double px, py, nx, ny, step = 0.25 * r_;
  if (g.kind == KindLine) {
    const double dx = static_cast<double>(g.x2) - g.x1, dy = static_cast<double>(g.y2) - g.y1;
    const double l = std::hypot(dx, dy);
    px = (g.x1 + g.x2) * 0.5, py = (g.y1 + g.y2) * 0.5;
    nx = l > 0 ? dy / l : 0, ny = l > 0 ? -dx / l : 0;
  } else {
    const double a = (static_cast<double>(g.beginangle) + g.endangle) * 0.5 / 3600.0 * PI / 180.0;
    nx = std::cos(a), ny = std::sin(a);
    px = g.x3 + g.radius * nx, py = g.y3 + g.radius * ny;
    step = std::min(step, 0.5 * g.radius);
  }
  const std::vector<planecurves::Pt> polygon = pocketloop::polygonOf(ring);
  if (pocketloop::insidePolygon(polygon, px + step * nx, py + step * ny)) nx = -nx, ny = -ny;
  fx = px + step * nx, fy = py + step * ny;
  return true;
}

// Whether the point lies on the outline as drawn, within the drawing
// tolerance. A ring's arc about such a point is the tool's sweep round it:
// round a joint, or round the end of a piece shorter than the tolerance.
// Where the pieces' ends miss each other by their rounding, as arcs written
// by centre, radius and angles do, and the pieces are short, the middle of
// that sweep may lie beside the inside of another piece than the one whose
// end it goes round; it still stands for no piece.
bool ContourPocket::onOutline(double x, double y) const {
  for (size_t k = 0; k < asdrawn_.size(); ++k) {
    const pocketloop::Extent& b = drawnboxes_[k];
    if (x < b.x0 - JOINTGAP || x > b.x1 + JOINTGAP || y < b.y0 - JOINTGAP || y > b.y1 + JOINTGAP) continue;
    if (pocketloop::distanceTo(asdrawn_[k], x, y) <= JOINTGAP) return true;
  }
  return false;
}

// Whether the ring's arc is the offset of the drawn arc: it turns about the
// drawn arc's centre, within the drawing tolerance the rules may move a
// centre by. A ring's arc about another centre (fitted to a run of short
// arcs written to a few decimals, whose own centres scatter, or a kink
// where the ring's pieces were joined) is no offset of any one of them,
// and its radius says nothing of the size of the outline there.
bool offsetOf(const CadObject& el, const pocketloop::Element& drawn) {
  return !drawn.arc || std::hypot(el.x3 - drawn.cx, el.y3 - drawn.cy) <= JOINTGAP;
}

// The piece of the outline as drawn that a piece of a ring stands for: the
// one whose point nearest the ring piece's middle lies within it, not at
// its end. A ring has pieces of its own besides, which stand for none:
// across a gap the outline was closed over, and round a joint where two
// pieces meet at an angle (each joint of a curve written as many arcs has
// one). Such a piece is as short as the gap or the angle is small,
// whatever the size of the shape, and says nothing of it.
const pocketloop::Element* ContourPocket::drawnPieceOf(const CadObject& el) const {
  planecurves::Pt mid{(el.x1 + el.x2) * 0.5, (el.y1 + el.y2) * 0.5};
  if (el.kind == KindArc) {
    const double a = (static_cast<double>(el.beginangle) + el.endangle) * 0.5 / 3600.0 * PI / 180.0;
    mid = {el.x3 + el.radius * std::cos(a), el.y3 + el.radius * std::sin(a)};
  }
  const pocketloop::Element* best = nullptr;
  const pocketloop::Element* reach = nullptr;
  planecurves::Pt at{};
  double bestd = 0;
  // The squared distance from the middle to a piece's box.
  const auto boxApart = [&](size_t k) {
    const pocketloop::Extent& b = drawnboxes_[k];
    const double bx = std::max({b.x0 - mid.x, 0.0, mid.x - b.x1}), by = std::max({b.y0 - mid.y, 0.0, mid.y - b.y1});
    return bx * bx + by * by;
  };
  // The piece whose box lies nearest is measured first: no piece whose box
  // lies farther than it is can be nearer, so of the rest only the few
  // about the middle are measured. A piece whose box lies as far, to the
  // rounding, is measured too: of pieces equally near, the first counts.
  double bound = 0;
  if (!asdrawn_.empty()) {
    size_t seed = 0;
    double least = boxApart(0);
    for (size_t k = 1; k < asdrawn_.size(); ++k)
      if (const double a = boxApart(k); a < least) seed = k, least = a;
    const planecurves::Pt q = pocketloop::nearestOn(asdrawn_[seed], mid);
    bound = std::hypot(q.x - mid.x, q.y - mid.y);
  }
  for (size_t k = 0; k < asdrawn_.size(); ++k) {
    if (best) bound = std::min(bound, bestd);
    if (boxApart(k) > bound * bound * (1 + 1e-9)) continue;
    const planecurves::Pt q = pocketloop::nearestOn(asdrawn_[k], mid);
    const double d = std::hypot(q.x - mid.x, q.y - mid.y);
    if (!best || d < bestd) best = &asdrawn_[k], reach = &cutback_[k], bestd = d, at = q;
  }
  // The ring's ends are rounded to the store's units: a unit or two within
  // a drawn piece's end is still its end, and so is all of it beyond the
  // piece it crosses.
  constexpr double WITHIN = 2.0;
  if (!best || pocketloop::distanceTo(*reach, at.x, at.y) > WITHIN ||
      std::hypot(at.x - reach->x1, at.y - reach->y1) <= WITHIN || std::hypot(at.x - reach->x2, at.y - reach->y2) <= WITHIN)
    return nullptr;
  if (el.kind == KindArc && onOutline(el.x3, el.y3)) return nullptr;
  if (el.kind == KindArc && !offsetOf(el, *best)) return nullptr;
  return best;
}

// With `ring`, the pass is a ring of the window offset round a drawing as
// it was written, whose lines along one line (a side drawn as many short
// lines, its ends a little off) may each have a ring piece of their own:
// such pieces, one after another nearly in line, count as one element,
// as the side drawn whole would.
ContourPocket::Extent ContourPocket::extent(bool ring) const {
  Extent e;
  std::vector<int32_t> lines;  // with `ring`: its lines' rout elements
  std::vector<int32_t> standing;  // with `ring`: its arcs' that stand for drawn pieces
  bool first = true;
  double sx = 0, sy = 0;
  // An element of size `size` whose first end is (x, y) is the smallest
  // so far when it is smaller.
  const auto smaller = [&e](double size, double x, double y) {
    if (size < e.size) e.size = size, e.smallx = x, e.smally = y;
  };
  for (int32_t i = 0; i < f_.objnum; ++i) {
    if (!selectedobj[i] || !routedobj[i] || routindex[i] < 0 || routindex[i] >= f_.tracecnt) continue;
    const CadObject& el = routs[routindex[i]];
    if (first) sx = el.x1, sy = el.y1, e.sx = sx, e.sy = sy;
    const double ex = std::fabs(el.x2 - sx), ey = std::fabs(el.y2 - sy), ed = std::hypot(el.x2 - sx, el.y2 - sy);
    if (first) {
      e.dist = ed, e.dx = ex, e.dy = ey;
      first = false;
    } else {
      e.dist = std::max(e.dist, ed), e.dx = std::max(e.dx, ex), e.dy = std::max(e.dy, ey);
    }
    // A ring's piece that stands for no drawn piece is no element of it; a
    // line that stands for a short drawn arc, taken as its chord, is as
    // big as the arc's offset.
    const pocketloop::Element* drawn = ring ? drawnPieceOf(el) : nullptr;
    if (ring && el.kind == KindArc && drawn) standing.push_back(routindex[i]);
    const bool element = !ring || drawn;
    if (el.kind == KindArc) {
      const double qx[4] = {el.x3 + static_cast<double>(el.radius), static_cast<double>(el.x3),
                            el.x3 - static_cast<double>(el.radius), static_cast<double>(el.x3)};
      const double qy[4] = {static_cast<double>(el.y3), el.y3 + static_cast<double>(el.radius),
                            static_cast<double>(el.y3), el.y3 - static_cast<double>(el.radius)};
      for (int q = 0; q < 4; ++q) {
        if (!compute.PointWithinArcAngularRange(objects[i], qx[q], qy[q])) continue;
        e.dx = std::max(e.dx, std::fabs(qx[q] - sx));
        e.dy = std::max(e.dy, std::fabs(qy[q] - sy));
      }
      if (element) smaller(static_cast<double>(el.radius), el.x1, el.y1);
    } else {
      if (drawn && drawn->arc) {
        const double mx = (el.x1 + el.x2) * 0.5, my = (el.y1 + el.y2) * 0.5;
        smaller(std::hypot(mx - drawn->cx, my - drawn->cy), el.x1, el.y1);
      } else if (element && !(drawn && chordOfCurve(*drawn))) {
        smaller(std::hypot(static_cast<double>(el.x2) - el.x1, static_cast<double>(el.y2) - el.y1), el.x1, el.y1);
        if (ring) lines.push_back(routindex[i]);
      }
    }
  }
  // The lines of the ring in runs nearly in line, end to end, round the
  // ring: each run is one element.
  if (lines.size() >= 2) {
    const auto length = [](const CadObject& o) {
      return std::hypot(static_cast<double>(o.x2) - o.x1, static_cast<double>(o.y2) - o.y1);
    };
    const auto inLine = [&](const CadObject& a, const CadObject& b) {
      const double ax = static_cast<double>(a.x2) - a.x1, ay = static_cast<double>(a.y2) - a.y1;
      const double bx = static_cast<double>(b.x2) - b.x1, by = static_cast<double>(b.y2) - b.y1;
      const bool meet = std::hypot(static_cast<double>(a.x2) - b.x1, static_cast<double>(a.y2) - b.y1) <= 2.0;
      return meet && ax * bx + ay * by > 0.99985 * length(a) * length(b);
    };
    std::sort(lines.begin(), lines.end());  // in travel order
    const size_t n = lines.size();
    size_t from = 0;  // a line that begins a run
    while (from < n && inLine(routs[lines[(from + n - 1) % n]], routs[lines[from]])) ++from;
    if (from < n) {
      e.size = 1000000000.0;
      for (const int32_t k : standing) smaller(static_cast<double>(routs[k].radius), routs[k].x1, routs[k].y1);
      double run = 0;
      const CadObject* runstart = &routs[lines[from]];
      for (size_t k = 0; k < n; ++k) {
        const size_t at = (from + k) % n;
        if (k > 0 && !inLine(routs[lines[(at + n - 1) % n]], routs[lines[at]])) {
          smaller(run, runstart->x1, runstart->y1), run = 0;
          runstart = &routs[lines[at]];
        }
        run += length(routs[lines[at]]);
      }
      smaller(run, runstart->x1, runstart->y1);
    }
  }
  return e;
}

// A line drawn between two arcs that it meets nearly in line is a chord of
// a smooth curve: a program writing a curve as arcs writes an arc too flat
// for its angles as its chord. Clicked outside, the tool goes round it as
// round the arcs either side, however short it is: its ring piece is as
// short as the chord, and no feature the size rule ends the rings at. A
// line meeting its neighbours at a corner (a chamfer, a side run past its
// corner) is one, and keeps the rule.
bool ContourPocket::chordOfCurve(const pocketloop::Element& drawn) const {
  const size_t n = asdrawn_.size();
  if (drawn.arc || n < 3 || &drawn < asdrawn_.data() || &drawn >= asdrawn_.data() + n) return false;
  const size_t k = static_cast<size_t>(&drawn - asdrawn_.data());
  const pocketloop::Element& before = asdrawn_[(k + n - 1) % n];
  const pocketloop::Element& after = asdrawn_[(k + 1) % n];
  if (!before.arc || !after.arc) return false;
  if (!withinJointGap(before.x2 - drawn.x1, before.y2 - drawn.y1) ||
      !withinJointGap(drawn.x2 - after.x1, drawn.y2 - after.y1))
    return false;
  const double lx = drawn.x2 - drawn.x1, ly = drawn.y2 - drawn.y1;
  // The angle the outline turns at (x, y) between the arc's way there and
  // the line's.
  const auto turnAt = [lx, ly](const pocketloop::Element& a, double x, double y) {
    const double tx = -(y - a.cy) * a.turn, ty = (x - a.cx) * a.turn;
    return planecurves::turnBetween({tx, ty}, {lx, ly});
  };
  const double t1 = turnAt(before, before.x2, before.y2), t2 = turnAt(after, after.x1, after.y1);
  return std::max(t1, t2) < SMOOTHTURN;
}

void ContourPocket::offset(int32_t obj, double rx, double ry) {
  f_.offsetsidepointx = rx, f_.offsetsidepointy = ry;
  if (f_.offsetautosegmentfunc(rx, ry, obj, 1, 0) == OffsetOutcome::Full) full_ = true;
}

// The members after the start object, each from the end where it touches
// the one offset before it, so the offsets join into one contour. Only the
// members of the contour are scanned, in index order; a scan that takes
// nothing ends the search. The chain from the start object is followed
// first, wherever the contour lies in the drawing; only a member it did not
// reach starts a chain of its own (offset toward the last reference point,
// which lies beside the start object, not beside that member).
void ContourPocket::follow(int32_t start, int32_t count) {
  std::vector<int32_t> members;
  for (int32_t i = 0; i < count; ++i)
    if (selectedobj[i]) members.push_back(i);
  int32_t cur = start;
  bool followed = false;
  for (int32_t j : members) {
    if (full_) return;
    const bool restart = followed && j > 0 && !offsetdoneobj[j] && j != cur;
    followed = true;
    if (restart) {
      closeChain(f_);
      offset(j, f_.offsetsidepointx, f_.offsetsidepointy);
      cur = j;
      offsetdoneobj[j] = 1;
    }
    for (size_t rep = 0; rep < members.size() && !full_; ++rep) {
      bool took = false;
      for (int32_t b : members) {
        if (full_) return;
        if (offsetdoneobj[b] || b == cur) continue;
        const CadObject& C = objects[cur];
        const CadObject B = objects[b];
        const auto near = [&](int32_t ax, int32_t ay, int32_t bx, int32_t by) {
          return std::fabs(static_cast<double>(ax) - bx) < t_ && std::fabs(static_cast<double>(ay) - by) < t_;
        };
        Touch touch;
        touch.ff = near(C.x1, C.y1, B.x1, B.y1), touch.fs = near(C.x1, C.y1, B.x2, B.y2);
        touch.sf = near(C.x2, C.y2, B.x1, B.y1), touch.ss = near(C.x2, C.y2, B.x2, B.y2);
        if (!touch.any()) continue;
        double nx, ny;
        sideVector(travelAngle(B, touch), nx, ny);
        double rx = B.x1 + nx, ry = B.y1 + ny;
        if (touch.fs || touch.ss) rx = B.x2 + nx, ry = B.y2 + ny;
        cur = b;
        offsetdoneobj[b] = 1;
        offset(b, rx, ry);
        took = true;
      }
      if (!took) break;
    }
  }
}

// Routes the pass F .. objnum-1: F first, then the others in travel order,
// each starting where the last one ended (`nearest`: the one starting
// nearest there). The pass becomes the contour of
// the next one. False when the rout list cannot hold the pass: the pass is
// taken away again.
bool ContourPocket::routePass(int32_t F, bool nearest) {
  const int32_t count = f_.objnum - F;
  if (!roomFor(f_.tracecnt, count, "rout elements")) {
    std::vector<uint8_t> remove(f_.objnum, 0);
    for (int32_t i = F; i < f_.objnum; ++i) remove[i] = 1;
    removeKeepingContour(remove);
    return false;
  }
  if (f_.canvas) f_.canvas->Pen.Width = f_.drillpixels;
  appendRoutElement(F, !nearfirst_);
  if (f_.canvas) f_.canvas->Pen.Width = 1;
  std::fill_n(selectedobj, f_.objnum, 0);
  std::fill_n(offsetdoneobj, f_.objnum, 0);
  for (int32_t i = F; i < f_.objnum; ++i) selectedobj[i] = 1;
  if (f_.canvas) {
    f_.canvas->Pen.Color = f_.pencolorfunc(255, 0);
    f_.canvas->Pen.Width = f_.drillpixels;
  }
  for (int32_t rep = 0; rep < count; ++rep) {
    bool took = false;
    if (nearest) {
      // Round a ring: the piece whose end lies nearest where the last one
      // ended goes on. Pieces shorter than the nearness the scan allows
      // lie at the ring's joints, and the first within it may lie past
      // the one that goes on.
      const bool anyrout = f_.tracecnt > 0;
      const double ex = anyrout ? routs[f_.tracecnt - 1].x2 : 0, ey = anyrout ? routs[f_.tracecnt - 1].y2 : 0;
      int32_t best = -1;
      bool bestreversed = false;
      double bestd = 0;
      for (int32_t i = F; i < f_.objnum; ++i) {
        const CadObject& o = objects[i];
        if (routedobj[i] || (o.kind != KindLine && o.kind != KindArc)) continue;
        for (const bool reversed : {false, true}) {
          const double px = reversed ? o.x2 : o.x1, py = reversed ? o.y2 : o.y1;
          if (!(std::fabs(ex - px) < 100 && std::fabs(ey - py) < 100)) continue;
          const double d = std::hypot(ex - px, ey - py);
          if (best < 0 || d < bestd) best = i, bestreversed = reversed, bestd = d;
        }
      }
      if (best < 0) break;
      appendRoutElement(best, bestreversed);
      continue;
    }
    for (int32_t i = F; i < f_.objnum; ++i) {
      const CadObject& o = objects[i];
      if (routedobj[i] || (o.kind != KindLine && o.kind != KindArc)) continue;
      const bool anyrout = f_.tracecnt > 0;
      const double ex = anyrout ? routs[f_.tracecnt - 1].x2 : 0, ey = anyrout ? routs[f_.tracecnt - 1].y2 : 0;
      if (std::fabs(ex - o.x1) < 100 && std::fabs(ey - o.y1) < 100) {
        appendRoutElement(i, false);
        took = true;
      } else if (std::fabs(ex - o.x2) < 100 && std::fabs(ey - o.y2) < 100) {
        appendRoutElement(i, true);
        took = true;
      }
    }
    if (!took) break;
  }
  return true;
}

// One inner pass, element after element in travel order, each routed the
// way it is travelled. False when the store cannot hold the whole pass.
bool ContourPocket::appendLoopPass(const std::vector<pocketloop::Element>& pass) {
  const int32_t count = static_cast<int32_t>(pass.size());
  if (!roomFor(f_.objnum, count, "objects") || !roomFor(f_.tracecnt, count, "rout elements")) return false;
  if (f_.canvas) {
    f_.canvas->Pen.Color = f_.pencolorfunc(255, 0);
    f_.canvas->Pen.Width = f_.drillpixels;
  }
  for (const pocketloop::Element& e : pass) {
    CadObject o = emptyobject;
    const CadObject& src = objects[e.source];
    o.diameter = src.diameter, o.depth = src.depth, o.attrnum = 0;
    if (o.depth <= -1.0 && f_.keepout == 0) o.depth = f_.depthofcut;
    bool reversed = false;
    if (!e.arc) {
      // Drawn the way its source is; routed the way it is travelled.
      reversed = e.backward;
      o.kind = KindLine;
      const double sx = reversed ? e.x2 : e.x1, sy = reversed ? e.y2 : e.y1;
      const double ex = reversed ? e.x1 : e.x2, ey = reversed ? e.y1 : e.y2;
      o.x1 = roundhalf(sx), o.y1 = roundhalf(sy), o.x2 = roundhalf(ex), o.y2 = roundhalf(ey);
    } else {
      // Stored counter-clockwise; a clockwise pass runs its element backward.
      reversed = e.turn < 0;
      const double sx = reversed ? e.x2 : e.x1, sy = reversed ? e.y2 : e.y1;
      double b = std::atan2(sy - e.cy, sx - e.cx) * 180.0 / PI;
      if (b < 0) b += 360.0;
      const bool whole = e.sweep <= 0 && e.x1 == e.x2 && e.y1 == e.y2;
      const double sweep = whole ? 360.0 : e.sweep * 180.0 / PI;
      o.kind = KindArc;
      o.x3 = roundhalf(e.cx), o.y3 = roundhalf(e.cy), o.radius = roundhalf(e.r);
      o.beginangle = roundhalf(b * 3600.0);
      o.endangle = roundhalf((b + sweep) * 3600.0);
      if (whole) o.beginangle = 0, o.endangle = 1296000;
      // The ends where the rounded centre, radius and angles put them, as
      // the G-code's arc moves go: the next element then starts where the
      // tool stands, without the difference carried along the moves after.
      const double t0 = o.beginangle / 3600.0 * PI / 180.0, t1 = o.endangle / 3600.0 * PI / 180.0;
      o.x1 = roundhalf(o.x3 + o.radius * std::cos(t0)), o.y1 = roundhalf(o.y3 + o.radius * std::sin(t0));
      o.x2 = roundhalf(o.x3 + o.radius * std::cos(t1)), o.y2 = roundhalf(o.y3 + o.radius * std::sin(t1));
    }
    // A piece whose ends round to one point is no move: the element after
    // it starts at that point too.
    if (movesNowhere(o)) continue;
    const int32_t i = f_.objnum;
    if (!appendObject(o, true)) return false;
    drawOffset(objects[i]);
    if (!appendRoutElement(i, reversed)) return false;
  }
  if (f_.canvas) f_.canvas->Pen.Width = 1;
  return true;
}

// All the pieces of the pass's loops.
std::vector<pocketloop::Element> piecesOf(const pocketloop::Pass& pass) {
  std::vector<pocketloop::Element> all;
  for (const std::vector<pocketloop::Element>& l : pass.loops) all.insert(all.end(), l.begin(), l.end());
  return all;
}

// The first pass inside the outline, a tool's radius in from the curves
// `from` fitted to it, held to the outline as drawn less only the
// drawing's own miss too (see firstRing): where the fitted curves bring it
// nearer, it is made a little farther in (FARTHER_STEPS; `farther` says
// how much), still holding to `check`. Where none holds, the pass the
// fitted curves give is returned for `check` to refuse, or, where that one
// holds, a pass of no loop, and the place is named.
pocketloop::Pass ContourPocket::firstInnerPass(const std::vector<pocketloop::Element>& from,
                                               const std::vector<int32_t>& drawn, const asdrawn::Check& check,
                                               double step, double& farther) {
  farther = 0.0;
  pocketloop::Pass pass = pocketloop::offsetInward(from, step);
  if (pass.failed || pass.loops.empty() || check.of(piecesOf(pass))) return pass;
  const asdrawn::Check held = asDrawn(drawn, from, true, true);
  asdrawn::Finding fault = held.of(piecesOf(pass));
  if (!fault) return pass;
  for (const double more : FARTHER_STEPS) {
    pocketloop::Pass again = pocketloop::offsetInward(from, step + more);
    if (again.failed || again.loops.empty()) break;
    const std::vector<pocketloop::Element> all = piecesOf(again);
    if (check.of(all)) break;
    if (const asdrawn::Finding f = held.of(all); f) {
      fault = f;
      continue;
    }
    farther = more;
    return again;
  }
  const planecurves::Pt at = held.placeOf(fault);
  refused_.push_back({at.x, at.y});
  pass.loops.clear();
  return pass;
}

// The passes of an inner pocket over a closed contour, each bounding what
// is left of the inside at the width cut so far, until nothing is left (the
// inside is cleared) or the pocket size is reached. Where the inside has
// come apart, a pass has a loop for each part; each loop starts at its
// point nearest the tool, so a pass follows on from the one before it.
void ContourPocket::loopPasses(const std::vector<pocketloop::Element>& loop, const std::vector<int32_t>& drawn,
                               PocketResult& res) {
  const SizePlan plan = planFor(W_, d_);
  double w = 0, delta = 0;
  double toolx = loop.front().x1, tooly = loop.front().y1;
  // A curve written as many short arcs is offset from a few arcs fitted to
  // it on its inside: passes of the same shape from a fraction of the
  // pieces, none nearer the drawn arcs than before.
  const std::vector<pocketloop::Element> offsetfrom =
      offsetwindow::fittedCurves(loop, pocketloop::signedArea(loop) > 0 ? 1 : -1);
  // The passes are held to the drawn pieces `drawn` as the curves fitted
  // to them took them.
  const asdrawn::Check check = asDrawn(drawn, offsetfrom, true);
  for (int32_t k = 0; k < MOSTPASSES; ++k) {
    double tool = d_;
    if (W_ > 0) {
      if (!(W_ - 0.000001 > w) || k > plan.N) return;
      if (k == plan.N) tool = plan.dL;
    }
    double step = tool * 0.5 * conv.cmtomach;
    double farther = 0.0;
    pocketloop::Pass pass =
        k == 0 ? firstInnerPass(offsetfrom, drawn, check, step, farther) : pocketloop::offsetInward(offsetfrom, delta + step);
    step += farther;
    const double cleared = res.passes > 0 ? (delta + r_) / conv.cmtomach : 0.0;
    if (pass.failed) {
      // Nothing made at all is said too: the first pass would not close.
      // It was to start where the tool stands.
      stopAt(res, cleared, toolx, tooly, PocketResult::Stop::NotClosed);
      return;
    }
    if (pass.loops.empty()) {
      // Nothing of the inside is left a tool radius from what is cut: the
      // pocket is done, where the inside is not deeper than the passes
      // reach. The tool fits, so a first pass that is not there could not
      // be made either way.
      planecurves::Pt deeper{toolx, tooly};
      if (insideLeftUncut(loop, delta + step, deeper) || k == 0)
        stopAt(res, cleared, deeper.x, deeper.y, PocketResult::Stop::NotCleared);
      return;
    }
    // The last look at the pass before it is kept: one that comes nearer
    // the outline as drawn than the tool allows, or crosses it, is not
    // made, nor any after it.
    if (const asdrawn::Finding fault = check.of(piecesOf(pass)); fault) {
      stopAt(res, res.passes > 0 ? (delta + r_) / conv.cmtomach : 0.0, fault.x, fault.y);
      return;
    }
    delta += step;
    while (!pass.loops.empty()) {
      size_t best = 0;
      double bestd = 0;
      for (size_t i = 0; i < pass.loops.size(); ++i) {
        const std::vector<pocketloop::Element> s = pocketloop::startNearest(pass.loops[i], toolx, tooly);
        const double dd = std::hypot(s.front().x1 - toolx, s.front().y1 - tooly);
        if (i == 0 || dd < bestd) best = i, bestd = dd;
      }
      const std::vector<pocketloop::Element> part = pocketloop::startNearest(pass.loops[best], toolx, tooly);
      pass.loops.erase(pass.loops.begin() + static_cast<long>(best));
      if (!appendLoopPass(part)) {
        full_ = true;
        return;
      }
      toolx = part.back().x2, tooly = part.back().y2;
    }
    ++res.passes;
    w += k == 0 ? d_ : d_ * 0.5;
  }
  stopAt(res, (delta + r_) / conv.cmtomach, toolx, tooly, PocketResult::Stop::PassLimit);
}

// Whether the passes made leave part of the inside uncut: the offsets of
// the contour came back empty at `reach` from it, the pocket's normal end,
// yet the tool's centre could stand farther in than that (by more than
// the passes' own slack), so the outline drawn closed gets another pass
// there. The pocket knows so by another way than its passes' offsets take
// (the points where the tool stands, see toolFits), so a pass they lose is
// not taken for the pocket's end. `at` is such a point.
bool ContourPocket::insideLeftUncut(const std::vector<pocketloop::Element>& loop, double reach,
                                    planecurves::Pt& at) const {
  return pocketloop::standsWithin(loop, pocketloop::polygonOf(loop), reach + UNCUTDEPTH * conv.cmtomach, at);
}

// The check of the inner passes against the outline as drawn (its lines
// and arcs `drawn`, taken as `loop`), each on the side `inside` says. The
// first pass keeps the radius of the tool it is cut with. The rings round
// an outline are checked by the window offset that makes them.
asdrawn::Check ContourPocket::asDrawn(const std::vector<int32_t>& drawn, const std::vector<pocketloop::Element>& loop,
                                      bool inside, bool ownmiss) const {
  const SizePlan plan = planFor(W_, d_);
  const double tool = W_ > 0 && plan.N == 0 ? plan.dL : d_;
  // Where the loop is the drawn pieces in order, each stands for itself.
  std::vector<int32_t> taken;
  if (drawn.size() == loop.size())
    for (size_t k = 0; k < drawn.size() && loop[k].source == drawn[k]; ++k) taken.push_back(static_cast<int32_t>(k));
  if (taken.size() != drawn.size()) taken.clear();
  asdrawn::Outline outline{drawn, loop, inside, std::move(taken), {}};
  outline.ownMiss = ownmiss;
  return asdrawn::Check(std::move(outline), tool * 0.5 * conv.cmtomach);
}

PocketResult ContourPocket::run() {
  PocketResult res;
  if (clicked_ < 0 || clicked_ >= f_.objnum) return res;
  d_ = f_.drilldiameter;
  r_ = d_ * 0.5 * conv.cmtomach;
  t_ = closingTolerance();
  drawn_ = std::clamp(f_.objnum, 0, MAXOBJECTS);
  const SizePlan plan = planFor(W_, d_);
  closeChain(f_);

  full_ = !replaceCurves();
  int32_t start = full_ ? -1 : startObject();
  // An inner pocket of a closed contour: offsets of the whole contour,
  // which go on past fillets and chamfers as long as a pass exists. An
  // outer one starts with the ring round it.
  std::vector<pocketloop::Element> contour;
  f_.offsetwindowgaps.clear();
  if (start >= 0) {
    std::vector<pocketloop::Element> loop = pocketloop::closedLoop(start, nearfirst_, t_);
    // An outline open anywhere by more than the drawing tolerance is taken
    // as the window offset takes it: closed across the gaps it closes,
    // each named, or an open chain.
    offsetwindow::Outline outline;
    std::vector<pocketloop::Element> asdrawn, pieces, stubs;
    std::vector<int32_t> drawn;  // the outline's lines and arcs as drawn
    for (const pocketloop::Element& e : loop) drawn.push_back(e.source);
    if (!tight(loop) && takeOutline(start, outline)) {
      asdrawn = std::move(loop);
      loop.clear();
      if (!outline.closed) {
        widenOpening(start, outline);
        openPasses(outline, res);
        start = -1;
      } else {
        loop = outline.loop;
        gaps_ = outline.gaps;
        drawn = outline.pieces;
        // The pieces as drawn, without those that close its gaps: a ring's
        // piece across a gap stands for none of them. Lines drawn past one
        // another end where they cross: a ring's piece beside the ends
        // beyond (`cutback_`, each piece as far as it goes) stands for none
        // of them either.
        for (const int32_t i : outline.pieces) {
          pieces.push_back(pocketloop::elementOf(i, true));
          cutback_.push_back(pieces.back());
          for (const auto& [drawn, cut] : outline.cutback)
            if (drawn == i) cutback_.back() = cut;
        }
        // The ends cut off, each from the crossing to the end as drawn.
        for (const auto& [drawn, cut] : outline.cutback) {
          const pocketloop::Element e = pocketloop::elementOf(drawn, true);
          pocketloop::Element stub = e;
          if (cut.x1 != e.x1 || cut.y1 != e.y1)
            stub.x1 = cut.x1, stub.y1 = cut.y1, stub.x2 = e.x1, stub.y2 = e.y1, stubs.push_back(stub);
          if (cut.x2 != e.x2 || cut.y2 != e.y2)
            stub.x1 = cut.x2, stub.y1 = cut.y2, stub.x2 = e.x2, stub.y2 = e.y2, stubs.push_back(stub);
        }
        std::fill_n(selectedobj, std::clamp(f_.objnum, 0, MAXOBJECTS), 0);
        for (const int32_t i : outline.pieces) selectedobj[i] = 1;
        if (!selectedobj[start]) start = loop.front().source;
      }
    }
    if (!loop.empty() && (pocketloop::inside(loop, refx_, refy_) || onSide(loop))) {
      // Nothing at all where the tool does not fit, however the passes
      // would come out.
      if (pocketloop::toolFits(loop, r_)) {
        loopPasses(stubs.empty() ? loop : withStubs(loop, stubs), drawn, res);
        // Lines run past each other across a gap cross there: where the
        // loop closed across them has no first pass, the pieces as drawn,
        // chained within the closing tolerance, are pocketed.
        if (res.passes == 0 && res.uncut && !asdrawn.empty() && pocketloop::toolFits(asdrawn, r_)) {
          // What the first try refused is no fault of the second.
          res = PocketResult{};
          refused_.clear();
          std::vector<int32_t> sources;
          for (const pocketloop::Element& e : asdrawn) sources.push_back(e.source);
          loopPasses(asdrawn, sources, res);
        }
      } else {
        res.toolwider = true;
      }
      start = -1;
    } else if (!loop.empty()) {
      unmarkWithin(loop);
      contour = loop;
      res.around = true;
      asdrawn_ = pieces.empty() ? loop : pieces;
      if (cutback_.size() != asdrawn_.size()) cutback_ = asdrawn_;
      for (const pocketloop::Element& e : asdrawn_) {
        // An arc lies within its chord's box grown by its sagitta, or
        // within its circle's box when it turns more than half a turn.
        pocketloop::Extent b{std::min(e.x1, e.x2), std::min(e.y1, e.y2), std::max(e.x1, e.x2), std::max(e.y1, e.y2)};
        if (e.arc) {
          if (e.sweep > PI) b = {e.cx - e.r, e.cy - e.r, e.cx + e.r, e.cy + e.r};
          const double grow = e.sweep > PI ? 0.0 : e.r * (1 - std::cos(e.sweep / 2)) + 1.0;
          b.x0 -= grow, b.y0 -= grow, b.x1 += grow, b.y1 += grow;
        }
        drawnboxes_.push_back(b);
      }
    }
  }
  double w = 0;
  uint8_t pocketside = 1;
  Extent prev;
  int32_t k = 0;
  for (; k < MOSTPASSES && start >= 0 && !full_; ++k) {
    if (W_ > 0) {
      if (!(W_ - 0.000001 > w) || k > plan.N) break;
      if (k == plan.N) f_.drilldiameter = plan.dL;
    }
    if (k >= 1) {
      const Extent e = extent(!contour.empty());
      bool stop = tooSmall(e);
      // Without a size, a contour that stops shrinking ends the pocket.
      if (W_ <= 0 && k >= 2)
        stop = stop || e.dist > prev.dist || e.dx > prev.dx || e.dy > prev.dy || e.size > prev.size;
      prev = e;
      if (stop) {
        if (!contour.empty() && k < ringsAsked()) tooSmallAt(res, e, w);
        break;
      }
    }
    const int32_t count = f_.objnum;
    int32_t F = -1;
    if (!contour.empty()) {
      // The first ring is held to the drawing's own miss; each after it,
      // to the ring before as the rules took it.
      F = k == 0 ? firstRing(start, contour, refx_, refy_) : laterRing(start, contour, refx_, refy_);
      if (F < 0) {
        // A ring asked for and not made, refused or not whole, leaves the
        // job unfinished: the box says how far the pocket got (no ring
        // round the contour, no pocket round it), and beside which point
        // the ring was asked for. A store too full for the ring has said
        // so already.
        f_.drilldiameter = d_;
        const bool refused = !f_.offsetwindowrefused.empty() || !refused_.empty();
        if (!full_ || !f_.offsetwindowrefused.empty())
          stopAt(res, w, refx_, refy_, refused ? PocketResult::Stop::Refused : PocketResult::Stop::NotClosed);
        break;
      }
    } else {
      offset(start, refx_, refy_);
      if (k == 0) pocketside = f_.offsetside;
      if (full_ || f_.objnum <= count) {
        // Not even a first pass: nothing was cut, which the box says.
        if (k == 0 && !full_) stopAt(res, 0.0, refx_, refy_, PocketResult::Stop::NotClosed);
        break;
      }
      F = f_.objnum - 1;
      offsetdoneobj[start] = 1;
      follow(start, count);
    }
    f_.drilldiameter = d_;
    // A pass cut short by a full store is still routed: nothing is left
    // half made.
    if (!routePass(F, !contour.empty())) {
      full_ = true;
      break;
    }
    ++res.passes;
    if (full_) break;
    w += k == 0 ? d_ : d_ * 0.5;
    if (f_.canvas) f_.canvas->Pen.Width = 1;
    closeChain(f_);
    f_.offsetpointwarned = f_.offsetsplinewarned = f_.offsetrotsplinewarned = 0;

    // The next pass starts from F, at the end the click chose.
    start = F;
    if (!contour.empty()) {
      if (!besideOutside(F, contour, refx_, refy_)) {
        if (k + 1 < ringsAsked()) stopAt(res, w, objects[F].x1, objects[F].y1, PocketResult::Stop::NotClosed);
        break;
      }
      continue;
    }
    const CadObject& g = objects[F];
    double a;
    if (g.kind == KindLine) {
      a = directionAngle(static_cast<double>(g.x2) - g.x1, static_cast<double>(g.y2) - g.y1);
    } else {
      a = (nearfirst_ ? g.beginangle : g.endangle) / 3600.0 + 90;
      if (a > 360) a -= 360;
    }
    const double rad = a * PI / 180.0;
    double nx = std::sin(rad) * r_, ny = -std::cos(rad) * r_;
    if (pocketside == 0) nx = -nx, ny = -ny;
    refx_ = (nearfirst_ ? g.x1 : g.x2) + nx;
    refy_ = (nearfirst_ ? g.y1 : g.y2) + ny;
  }
  // Passes still asked for when the most passes a pocket makes are made.
  if (k == MOSTPASSES && (W_ <= 0 || k < ringsAsked()))
    stopAt(res, w, objects[start].x1, objects[start].y1, PocketResult::Stop::PassLimit);
  f_.drilldiameter = d_;
  if (f_.canvas) f_.canvas->Pen.Width = 1;
  closeChain(f_);
  std::fill_n(selectedobj, std::clamp(f_.objnum, 0, MAXOBJECTS), 0);
  f_.routprof = 0;
  if (tempfirst_ >= 0) {
    std::vector<uint8_t> remove(f_.objnum, 0);
    for (int32_t i = tempfirst_; i <= templast_; ++i) remove[i] = 1;
    removeKeepingContour(remove);
  }
  res.complete = !full_;
  // The outline's gaps are named, and the stroke a ring came too near where
  // it ended the pocket. Nothing the rings' own window offsets named is:
  // each offsets every contour of what it is given (the lines inside the
  // outline, the regions they part), and what it refused of those others
  // is no fault of the ring taken.
  f_.offsetwindowgaps = gaps_;
  f_.offsetwindowrefused = refused_;
  return res;
}

}  // namespace

PocketResult contourPocket(const PocketContour& contour, double refx, double refy, double W) {
  TRACE("TForm_Quorvik::contourpocketfunc");
  return ContourPocket(*Form_Quorvik, contour, refx, refy, W).run();
}

namespace {

// The message entry that says why the pocket's next pass was not made.
int32_t stopEntry(PocketResult::Stop why) {
  switch (why) {
    case PocketResult::Stop::NotClosed: return 574;
    case PocketResult::Stop::TooSmall: return 575;
    case PocketResult::Stop::NotCleared: return 576;
    case PocketResult::Stop::PassLimit: return 566;
    case PocketResult::Stop::Refused: break;
  }
  return 587;
}

}  // namespace

std::string uncutPocketMessage(const PocketResult& r, bool metric, const std::string& place) {
  const TForm_Quorvik& f = *Form_Quorvik;
  const std::string why = f.addedMessage(stopEntry(r.why));
  std::string out;
  if (r.passes == 0) {
    out = f.addedMessage(585, {why});
  } else {
    char width[64];
    std::snprintf(width, sizeof width, "%.3f %s", metric ? r.cleared : r.cleared / 2.54, metric ? "cm" : "in");
    out = f.addedMessage(r.around ? 584 : 583, {std::to_string(r.passes), why, width});
  }
  if (!place.empty()) out += "\n" + f.addedMessage(586, {std::to_string(r.passes + 1), place});
  return out;
}
