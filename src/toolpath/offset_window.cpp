// Offsetting every contour of the objects marked in an offset window, each
// to its own side.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <ranges>
#include <span>
#include <set>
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
#include "toolpath/as_drawn_check.h"
#include "toolpath/box_index.h"
#include "toolpath/drawn_sides.h"
#include "toolpath/graph.h"
#include "toolpath/contour_nesting.h"
#include "toolpath/exact_drawing.h"
#include "toolpath/narrow_gaps.h"
#include "toolpath/offset_internal.h"
#include "toolpath/offset_window.h"
#include "toolpath/pocket_loop.h"
#include "toolpath/ring_trim.h"
#include "toolpath/routing.h"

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
  CadObject l = emptyobject;  // never what a dropped piece left in the slot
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
double lengthOf(const CadObject& o) {
  if (o.kind != KindArc) return std::hypot(static_cast<double>(o.x2) - o.x1, static_cast<double>(o.y2) - o.y1);
  return std::fabs(static_cast<double>(o.radius)) * (static_cast<double>(o.endangle) - o.beginangle) / 3600.0 * PI /
         180.0;
}
// A piece shorter than the drawing tolerance is part of the joint it lies
// in, never a piece of its own.
bool tiny(const CadObject& o) { return lengthOf(o) < JOINTGAP; }
// Whether piece p lies exactly on the line or circle of the stretch s.
bool onLineOrCircleOf(const CadObject& p, const CadObject& s) {
  if (p.kind == KindArc && s.kind == KindArc) return p.x3 == s.x3 && p.y3 == s.y3 && p.radius == s.radius;
  if (p.kind != KindLine || s.kind != KindLine) return false;
  const auto off = [&](int32_t x, int32_t y) {
    return static_cast<__int128>(static_cast<int64_t>(s.x2) - s.x1) * (static_cast<int64_t>(y) - s.y1) -
           static_cast<__int128>(static_cast<int64_t>(s.y2) - s.y1) * (static_cast<int64_t>(x) - s.x1);
  };
  return off(p.x1, p.y1) == 0 && off(p.x2, p.y2) == 0;
}
inline uint64_t keyOf(int64_t cx, int64_t cy) {
  return (static_cast<uint64_t>(cx) << 32) ^ (static_cast<uint64_t>(cy) & 0xffffffffu);
}

// The pieces listed in one cell, in the order they were put in. Most cells
// hold the ends of a joint or two: so few are kept in place, with no
// allocation of their own; more are moved to the heap, in the same order.
class CellPieces {
 public:
  void push_back(int32_t i) {
    if (count_ < INPLACE) {
      inplace_[count_++] = i;
      return;
    }
    if (count_ == INPLACE) more_.assign(inplace_.begin(), inplace_.end());
    more_.push_back(i);
    ++count_;
  }
  const int32_t* begin() const { return count_ <= INPLACE ? inplace_.data() : more_.data(); }
  const int32_t* end() const { return begin() + count_; }

 private:
  static constexpr uint32_t INPLACE = 4;
  uint32_t count_ = 0;
  std::array<int32_t, INPLACE> inplace_{};
  std::vector<int32_t> more_;
};

// The cells of ends by their keys: each cell's entry made once, in a list
// of its own, and found by its key through a table of places tried in
// turn, with no allocation for each cell. An entry found is the cell's
// until the next cell is put in.
class EndCells {
 public:
  using Entry = std::pair<uint64_t, CellPieces>;
  void reserve(size_t cells) {
    entries_.reserve(cells);
    if (2 * cells > places_.size()) spread(2 * cells);
  }
  const Entry* find(uint64_t key) const {
    if (places_.empty()) return end();
    for (size_t at = placeOf(key);; at = (at + 1) & (places_.size() - 1)) {
      const uint32_t e = places_[at];
      if (e == 0) return end();
      if (entries_[e - 1].first == key) return &entries_[e - 1];
    }
  }
  const Entry* end() const { return nullptr; }
  CellPieces& operator[](uint64_t key) {
    if (2 * (entries_.size() + 1) > places_.size()) spread(std::max<size_t>(64, 2 * places_.size()));
    size_t at = placeOf(key);
    for (;; at = (at + 1) & (places_.size() - 1)) {
      const uint32_t e = places_[at];
      if (e == 0) break;
      if (entries_[e - 1].first == key) return entries_[e - 1].second;
    }
    entries_.push_back({key, CellPieces{}});
    places_[at] = static_cast<uint32_t>(entries_.size());
    return entries_.back().second;
  }

 private:
  // Keys of neighbouring cells differ in their low and high bits alone:
  // mixed, they spread over the table.
  size_t placeOf(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_); }
  // The table made at least `least` places (a power of two), every entry
  // put in again.
  void spread(size_t least) {
    size_t size = 64;
    int bits = 6;
    while (size < least) size *= 2, ++bits;
    places_.assign(size, 0);
    shift_ = 64 - bits;
    for (size_t e = 0; e < entries_.size(); ++e) {
      size_t at = placeOf(entries_[e].first);
      while (places_[at] != 0) at = (at + 1) & (size - 1);
      places_[at] = static_cast<uint32_t>(e + 1);
    }
  }
  std::vector<Entry> entries_;
  std::vector<uint32_t> places_;  // 1 + the entry's index; 0: empty
  int shift_ = 58;
};

class WindowOffset {
 public:
  explicit WindowOffset(TForm_Quorvik& f) : f_(f) {}

  // Returns the closed contours left without a ring because the tool is
  // wider than they are on the side they are offset to.
  int32_t run(double fx, double fy, int32_t startcount);
  // The outline through the marked piece `clicked` (the offset object),
  // built as run() builds its contours; nothing is offset. Gaps up to
  // `apart` wide are taken too, as open ones (see outlineThrough).
  offsetwindow::Outline outline(int32_t clicked, double fx, double fy, double apart);

 private:
  // What build() found of the clicked piece.
  struct Built {
    int32_t first = -1;  // the piece standing for it
    bool firstvalid = false, firstpiece = false;
  };
  Built build(double fx, double fy, int32_t startcount);
  void removeTemporaries();
  // A temporary line run in place of a parabola: [first, last], or none.
  struct Run {
    int32_t first = -1, last = -1;
  };
  struct Point {
    int32_t x = 0, y = 0;
    bool operator==(const Point&) const = default;
  };
  // One piece of a contour, entered at its second end when `reversed`.
  struct Step {
    int32_t obj = -1;
    bool reversed = false;
  };
  // The pieces of one contour in travel order, and the side all of them
  // are offset to: +1 where the cross product of the travel and a point is
  // positive, -1 the other side, 0 not yet decided.
  struct Contour {
    std::vector<Step> steps;
    bool closed = false;
    bool focus = false;  // holds the piece the user clicked beside
    std::vector<pocketloop::Element> loop;
    double area = 0;
    pocketloop::Extent extent;
    int depth = 0;  // how many closed contours of the window it lies in
    int side = 0;
    // The loop as a polygon (pocketloop::polygonOf), made when first asked
    // for (outlineOf) and let go where the loop changes: the click's side
    // and whether the tool fits in are told from the same one.
    std::vector<planecurves::Pt> polygon;
    // Not an outline the drawing shows: a region that a piece bounding
    // none runs through, or such pieces (see crossedByUnbounded).
    bool crossed = false;
  };
  // A contour being followed: nodes[i] is where steps[i] is entered and
  // nodes[i + 1] where it is left.
  struct Path {
    std::vector<Step> steps;
    std::vector<Point> nodes;
  };
  // The piece that goes on from an end, and the end it is entered at.
  struct Next {
    int32_t obj = -1;
    bool second = false;
    double distance = 0;
  };

  Run makeRun(int32_t p);
  void makeExact();
  bool appendExact(const pocketloop::Element& e, int32_t like);
  void mergeStretches();
  struct StretchMerge;
  static const std::vector<planecurves::Pt>& outlineOf(Contour& c) {
    if (c.polygon.empty()) c.polygon = pocketloop::polygonOf(c.loop);
    return c.polygon;
  }
  int32_t stretchOf(int32_t i) const { return i >= 0 && i < static_cast<int32_t>(stretch_.size()) && stretch_[i] >= 0 ? stretch_[i] : i; }
  int32_t exactOf(int32_t i) const { return i >= 0 && i < static_cast<int32_t>(exact_.size()) && exact_[i] >= 0 ? exact_[i] : i; }
  // Calls `visit` with every drawn object the piece stands for: itself,
  // its drawn piece where it is an exact copy, or the pieces of a
  // stretch, each by its source; and the corner pieces dropped at its
  // joints.
  template <class Visit>
  void sourcesOf(int32_t i, Visit&& visit) const {
    // The maps are often empty: then no key is hashed.
    if (auto it = members_.empty() ? members_.end() : members_.find(i); it != members_.end()) {
      for (const int32_t k : it->second) sourcesOf(k, visit);
    } else if (i < static_cast<int32_t>(drawn_.size()) && drawn_[i] >= 0) {
      sourcesOf(drawn_[i], visit);
    } else {
      visit(i < static_cast<int32_t>(parent_.size()) && parent_[i] >= 0 ? parent_[i] : i);
    }
    if (dropped_.empty()) return;
    if (auto it = dropped_.find(i); it != dropped_.end())
      for (const int32_t k : it->second) visit(k);
  }
  // A marked line or arc not yet in a contour, and the first of the pieces
  // lying on it (a piece drawn again stands for nothing of its own).
  bool candidate(int32_t k) const {
    return selectedobj[k] && !taken_[k] && twin_[k] == k && (objects[k].kind == KindLine || objects[k].kind == KindArc);
  }
  int64_t cellOf(int64_t v) const { return v >= 0 ? v / cell_ : -((-v - 1) / cell_) - 1; }
  // Calls `visit` with every piece listed in a cell that holds points
  // within the drawing tolerance of p (a piece may come more than once).
  template <class Visit>
  void nearby(Point p, Visit&& visit) const {
    const int64_t reach = static_cast<int64_t>(std::ceil(JOINTGAP));
    for (int64_t i = cellOf(p.x - reach); i <= cellOf(p.x + reach); ++i)
      for (int64_t j = cellOf(p.y - reach); j <= cellOf(p.y + reach); ++j)
        if (auto it = ends_.find(keyOf(i, j)); it != ends_.end())
          for (const int32_t q : it->second) visit(q);
  }
  void addEnd(int32_t x, int32_t y, int32_t i) { ends_[keyOf(cellOf(x), cellOf(y))].push_back(i); }
  // Both ends of object i, the second only where it lies in another cell.
  void addEnds(int32_t i) {
    const CadObject& o = objects[i];
    addEnd(o.x1, o.y1, i);
    if (cellOf(o.x2) != cellOf(o.x1) || cellOf(o.y2) != cellOf(o.y1)) addEnd(o.x2, o.y2, i);
  }
  Next exactAt(Point p, int32_t from) const;
  Next nearAt(Point p) const;
  static Point endOf(const Step& s, bool leaving) {
    const CadObject& o = objects[s.obj];
    return s.reversed == leaving ? Point{o.x1, o.y1} : Point{o.x2, o.y2};
  }
  void push(Path& path, Step s);
  void extend(Path& path, int32_t& from);
  void reverse(Path& path);
  void place(const Path& path, size_t from, int32_t value) {
    for (size_t k = from; k < path.steps.size(); ++k)
      placed_[path.steps[k].obj] = value < 0 ? value : static_cast<int32_t>(k);
  }
  void findContours(int32_t start, Point fromend[2], bool focus);
  void shape(Contour& c) const;
  void findTwins(const std::vector<int32_t>& pieces);
  void closeNarrowGaps(std::vector<int32_t>& pieces);
  struct GapClosing;
  std::vector<pocketloop::Element> drawnAtEnds(const std::vector<int32_t>& pieces,
                                               const std::vector<pocketloop::Element>& els) const;
  void splitAtJunctions();
  struct Junctions;
  static std::vector<uint8_t> unboundedPieces(const std::vector<Contour>& regions, const std::vector<int32_t>& at,
                                              const std::vector<uint8_t>& alive);
  static std::vector<uint8_t> crossedByUnbounded(std::vector<Contour>& regions, const std::vector<int32_t>& pieces,
                                                 const std::vector<uint8_t>& unbounded);
  void refuseCrossed(const Contour& c);
  void foldSpursIntoJoints();
  static bool holdsSpurs(const Contour& c, double length, double longest);
  int32_t gapBeside(Point first, Point last, double reach) const;
  void nest();
  void sideByNesting(Contour& c, const Contour& clicked, bool clickedinside);
  Contour* clickedContour(double fx, double fy);
  // The tool's radius, in store units.
  double toolRadius() const { return f_.drilldiameter * conv.cmtomach / 2.0; }
  void shareMade();
  int sideOf(const Step& s, double px, double py) const;
  static Touch jointOf(const Step& a, const Step& b);
  std::vector<int> offsetContour(const Contour& c, int side);
  // What liftStretches moved, each line as it was, and the stretches whose
  // ring keeps the radius from every chord they stand for; the contour's
  // steps and loop as they were where stretches were put back as their
  // chords (stuckAsChords).
  struct Lifted {
    std::vector<std::pair<int32_t, CadObject>> moved;
    std::vector<int32_t> held;
    std::vector<Step> steps;
    std::vector<pocketloop::Element> loop;
    bool runsOn = false;  // a stuck stretch's joint may be run on along its chord
  };
  Lifted liftStretches(Contour& c, int side, bool runon = false) const;
  void stuckAsChords(Contour& c, const std::vector<uint8_t>& stuck,
                     const std::vector<std::optional<planecurves::Pt>>& to, Lifted& lifted) const;
  bool runStuckChordsOn(const Contour& c, const std::vector<uint8_t>& stuck, const std::vector<double>& lift,
                        const std::vector<planecurves::Pt>& normal, int side,
                        std::vector<std::optional<planecurves::Pt>>& to, bool runon) const;
  bool ringMade(Contour& c, int side, int32_t from, Lifted& lifted);
  void putBack(Contour& c, const Lifted& lifted) const;
  bool trimRing(const Contour& c, int32_t from, const std::vector<int>& made);
  asdrawn::Outline asDrawn(const Contour& c) const;
  bool refuseUnresolved(const Contour& c);
  bool holeDrawnThereAndBack(const Contour& c, const Contour* clicked, bool clickedinside,
                             const std::vector<uint8_t>& doubled);
  std::vector<uint8_t> doubledPieces() const;
  bool drawnThereAndBack(const Contour& c, const std::vector<uint8_t>& doubled, bool& anytwin) const;
  Contour* roomClickedIn(Contour* clicked, double fx, double fy, const std::vector<uint8_t>& doubled);
  bool sidesCollapsedIntoTwins(const Contour& c) const;
  bool holeAt(double x, double y, const Contour* clicked, bool clickedinside);
  static bool closesOnItself(const Contour& c);
  static bool aJoint(const Contour& c);
  static bool backWhereItStarts(const Contour& c);
  int32_t holesLeftAsJoints(const Contour* clicked, bool clickedinside);
  void heldAsDrawn(asdrawn::Outline& outline, const std::vector<int32_t>& held) const;
  void spursAsDrawn(asdrawn::Outline& outline) const;
  bool keepAsDrawn(const Contour& c, int32_t from, const std::vector<int32_t>& held);
  OffsetOutcome offsetOne(int32_t k);

  TForm_Quorvik& f_;
  int32_t n_ = 0;
  bool full_ = false, anytemp_ = false;
  int32_t tempfirst_ = -1, templast_ = -1;
  std::vector<int32_t> parent_;  // for every object below n: the source it stands for
  std::vector<uint8_t> made_;    // by source: an offset of it exists
  std::vector<uint8_t> taken_;   // by object: placed in a contour
  std::vector<int32_t> placed_;  // by object: its step in the path being followed, or -1
  std::vector<int32_t> twin_;    // by object: the first piece lying on it within the drawing tolerance, -1 for no piece
  std::vector<uint8_t> unringed_;  // by source: a contour through it was left without a ring
  std::vector<int32_t> stretch_;   // by object: the temporary stretch it is a piece of, or -1
  std::unordered_map<int32_t, std::vector<int32_t>> members_;  // by temporary stretch: its pieces
  std::vector<int32_t> drawn_;  // by object: the drawn piece an exact copy stands for, or -1
  std::vector<uint8_t> joining_;  // by object: a joining piece of the exact drawing
  std::unordered_map<int32_t, std::vector<int32_t>> dropped_;  // by piece: the corner pieces dropped at its joints
  std::vector<uint8_t> spur_;  // by drawn piece: of a chain folded into a closed contour's joint (foldSpursIntoJoints)
  std::vector<int32_t> exact_;      // by drawn piece: its exact copy (or the piece a dropped one is part of), or -1
  int32_t drawncount_ = 0;          // objects before the exact copies: the drawing as drawn, and parabola runs
  std::optional<boxindex::BoxIndex> drawnboxes_;  // the drawn lines and arcs, made when first asked
  std::vector<int32_t> piecesWithin(const std::vector<pocketloop::Element>& loop, double reach,
                                    const std::vector<int32_t>& besides);
  // The side of the outlines as drawn, and the parity of the click's
  // (-1: not told): what the last check holds each ring to.
  std::optional<asdrawn::Sides> sides_;
  int clickparity_ = -1;
  bool chainsheld_ = false;
  void tellSidesAsDrawn(double fx, double fy, bool clickedclosed);
  bool takenWhole() const;
  std::vector<uint8_t> inClosedContours() const;
  asdrawn::Finding otherSideAsDrawn(const std::vector<pocketloop::Element>& made) const;
  void clickedBesideAnOutline();
  asdrawn::Finding nearOwnChainAsDrawn(const Contour& c, const std::vector<pocketloop::Element>& made) const;
  std::vector<int32_t> piecesAsDrawn() const;
  std::vector<int32_t> piecesOfChains() const;
  static asdrawn::Finding placed(const asdrawn::Check& check, const std::vector<pocketloop::Element>& made);
  asdrawn::Finding chainNearDrawing(const Contour& c, const std::vector<pocketloop::Element>& made) const;
  struct Leaving {
    planecurves::Pt at, way;
  };
  std::vector<std::vector<Leaving>> leavingLooseEnds(const Contour& c, const std::vector<int32_t>& drawn) const;
  asdrawn::Finding heldShortOfLooseEnds(const Contour& c, asdrawn::Outline outline,
                                        const std::vector<pocketloop::Element>& made) const;
  // The pieces as drawn of the window's chains, every chain's offset held
  // to them; made at the first chain asked about.
  mutable std::optional<asdrawn::Check> windowcheck_;
  mutable std::vector<int32_t> windowpieces_;
  std::vector<int32_t> setaside_;   // drawn pieces unmarked for the run, their exact copies standing for them
  // By end (2 × piece, + 1 for its second end) meeting no other exactly:
  // the end it is paired with within the drawing tolerance.
  std::unordered_map<int32_t, int32_t> pair_;
  // By piece closing a gap: its gap in offsetwindowgaps, UNNAMED for one
  // the exact drawing made.
  static constexpr size_t UNNAMED = static_cast<size_t>(-1);
  std::unordered_map<int32_t, size_t> gapof_;
  // The gaps left open: their ends and their place in offsetwindowgaps.
  struct OpenGap {
    narrowgaps::End a, b;
    size_t named;
  };
  std::vector<OpenGap> opengaps_;
  // The loose ends the gaps closed leave less than the tool's radius from
  // another, with no rule to tell how the outline closes there.
  std::vector<narrowgaps::End> unresolved_;
  void openAround(const Contour& c, offsetwindow::Outline& out) const;
  // By piece cut back to where it crosses another: the ends cut off, each
  // from the crossing to the end as drawn.
  std::unordered_map<int32_t, std::vector<pocketloop::Element>> stubs_;
  int32_t focus_ = -1;           // the piece the user clicked beside
  bool closedAsDrawn_ = false;   // every end of the lines and arcs meets another exactly
  double apart_ = 0;              // gaps up to this wide are taken, open (MachineUnit)
  // The marked lines and arcs by the cells their ends lie in, each list in
  // the order of the drawing; ends within the drawing tolerance of each
  // other lie in the same or neighbouring cells.
  EndCells ends_;
  int64_t cell_ = 1;
  std::vector<Contour> contours_;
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

// The piece with an end exactly at p, wherever it lies: the lowest-indexed
// from `from` on, failing that the lowest-indexed before it.
WindowOffset::Next WindowOffset::exactAt(Point p, int32_t from) const {
  Next found[2];  // by whether the piece lies from `from` on
  auto it = ends_.find(keyOf(cellOf(p.x), cellOf(p.y)));
  if (it == ends_.end()) return {};
  for (const int32_t q : it->second) {
    if (!candidate(q)) continue;
    const CadObject& c = objects[q];
    const bool first = c.x1 == p.x && c.y1 == p.y, second = c.x2 == p.x && c.y2 == p.y;
    if (!first && !second) continue;
    Next& slot = found[q >= from];
    if (slot.obj < 0) slot = Next{q, !first, 0};
  }
  return found[1].obj >= 0 ? found[1] : found[0];
}

// The piece with the end nearest to p within the drawing tolerance.
WindowOffset::Next WindowOffset::nearAt(Point p) const {
  Next best;
  nearby(p, [&](int32_t q) {
    if (!candidate(q)) return;
    const CadObject& c = objects[q];
    for (const bool second : {false, true}) {
      const double dx = static_cast<double>(second ? c.x2 : c.x1) - p.x;
      const double dy = static_cast<double>(second ? c.y2 : c.y1) - p.y;
      if (!withinJointGap(dx, dy)) continue;
      const double d = std::hypot(dx, dy);
      if (best.obj < 0 || d < best.distance || (d == best.distance && q < best.obj)) best = Next{q, second, d};
    }
  });
  return best;
}

// Takes the piece onto the path. Where the path comes back exactly to a
// point it has passed, what lies between is a closed contour of its own:
// at a point where more than two pieces meet, each contour keeps to its own.
void WindowOffset::push(Path& path, Step s) {
  taken_[s.obj] = 1;
  const int32_t i = static_cast<int32_t>(path.steps.size());
  placed_[s.obj] = i;
  path.steps.push_back(s);
  const Point p = endOf(s, true);
  // A node of the path at p is an end of a piece of the path there.
  int32_t j = -1;
  if (auto it = ends_.find(keyOf(cellOf(p.x), cellOf(p.y))); it != ends_.end())
    for (const int32_t q : it->second) {
      const int32_t k = placed_[q];
      if (k < 0) continue;
      if (path.nodes[k] == p) j = k;
      else if (k + 1 <= i && path.nodes[k + 1] == p) j = k + 1;
      if (j >= 0) break;
    }
  if (j >= 0) {
    Contour c;
    c.steps.assign(path.steps.begin() + j, path.steps.end());
    c.closed = true;
    contours_.push_back(std::move(c));
    place(path, j, -1);
    path.steps.resize(j);
    path.nodes.resize(j + 1);
    return;
  }
  path.nodes.push_back(p);
}

// Goes on from the last node while a piece meets it: one that meets it
// exactly first, wherever it lies; only where none does, the nearest end
// within the drawing tolerance, or the path's own start when that is as
// near, which closes it.
void WindowOffset::extend(Path& path, int32_t& from) {
  while (!full_) {
    const Point p = path.nodes.back();
    Next next = exactAt(p, from);
    if (next.obj < 0 && !path.steps.empty()) {
      // The end this one was paired with, where ends lie near several.
      const Step& last = path.steps.back();
      if (auto it = pair_.find(2 * last.obj + (last.reversed ? 0 : 1)); it != pair_.end()) {
        const int32_t q = it->second / 2;
        const Step& head = path.steps.front();
        if (path.steps.size() >= 2 && q == head.obj && (it->second % 2 == 1) == head.reversed) return;
        if (candidate(q)) {
          push(path, Step{q, it->second % 2 == 1});
          from = q + 1;
          continue;
        }
      }
    }
    if (next.obj < 0) {
      next = nearAt(p);
      const Point s = path.nodes.front();
      const double dx = static_cast<double>(s.x) - p.x, dy = static_cast<double>(s.y) - p.y;
      if (path.steps.size() >= 2 && withinJointGap(dx, dy) && (next.obj < 0 || std::hypot(dx, dy) <= next.distance))
        return;
    }
    if (next.obj < 0) return;
    push(path, Step{next.obj, next.second});
    from = next.obj + 1;
  }
}

void WindowOffset::reverse(Path& path) {
  std::reverse(path.steps.begin(), path.steps.end());
  for (Step& s : path.steps) s.reversed = !s.reversed;
  std::reverse(path.nodes.begin(), path.nodes.end());
  place(path, 0, 0);
}

// The contours through `start`, or, when it is none, through the piece
// that meets one of the ends given. The first piece is left by the end at
// which the lowest-indexed piece meets it; a path that does not close is
// followed back from its start too. The contour of the first piece is the
// clicked one when `focus`.
void WindowOffset::findContours(int32_t start, Point fromend[2], bool focus) {
  Path path;
  int32_t from = 0;
  if (start >= 0) {
    taken_[start] = 1;
    const CadObject& o = objects[start];
    fromend[0] = {o.x1, o.y1}, fromend[1] = {o.x2, o.y2};
  }
  Next out;
  int outend = 1;
  for (int end = 0; end < 2; ++end) {
    const Next e = exactAt(fromend[end], 0);
    if (e.obj >= 0 && (out.obj < 0 || e.obj < out.obj)) out = e, outend = end;
  }
  if (out.obj < 0)
    for (int end = 0; end < 2; ++end) {
      const Next e = nearAt(fromend[end]);
      if (e.obj >= 0 && (out.obj < 0 || e.distance < out.distance)) out = e, outend = end;
    }
  const size_t before = contours_.size();
  if (start >= 0) {
    path.nodes.push_back(fromend[1 - outend]);
    push(path, Step{start, outend == 0});
  } else if (out.obj >= 0) {
    const CadObject& o = objects[out.obj];
    const Point p = out.second ? Point{o.x2, o.y2} : Point{o.x1, o.y1};
    path.nodes.push_back(p);
    push(path, Step{out.obj, out.second});
    from = out.obj + 1;
    start = out.obj;
  } else {
    return;
  }
  extend(path, from);
  if (!path.steps.empty()) {
    const Point s = path.nodes.front(), e = path.nodes.back();
    const bool closes = path.steps.size() >= 2 &&
                        withinJointGap(static_cast<double>(s.x) - e.x, static_cast<double>(s.y) - e.y);
    if (!closes) {
      reverse(path);
      extend(path, from);
      reverse(path);
    }
    place(path, 0, -1);
    Contour c;
    c.steps = std::move(path.steps);
    c.closed = closes;
    contours_.push_back(std::move(c));
  }
  if (focus) focus_ = start;
  if (focus)
    for (size_t k = before; k < contours_.size(); ++k)
      for (const Step& s : contours_[k].steps) contours_[k].focus = contours_[k].focus || s.obj == start;
}

// The loop, area and box of a closed contour; one that encloses nothing is
// taken as open.
void WindowOffset::shape(Contour& c) const {
  if (!c.closed) return;
  for (const Step& s : c.steps) c.loop.push_back(pocketloop::elementOf(s.obj, !s.reversed));
  c.area = pocketloop::signedArea(c.loop);
  if (!(std::fabs(c.area) > 1.0)) {
    c.closed = false;
    c.loop.clear();
    return;
  }
  c.extent = pocketloop::extentOf(c.loop);
}

// A twin has an end within the drawing tolerance of the piece's first end:
// it is among the pieces listed in the cells near that end.
// A piece shorter than the tolerance has every near piece's ends within
// the tolerance of its own: it is no twin.
void WindowOffset::findTwins(const std::vector<int32_t>& pieces) {
  twin_.assign(n_, -1);
  for (const int32_t i : pieces) {
    twin_[i] = i;
    const CadObject& o = objects[i];
    if (tiny(o)) continue;
    nearby({o.x1, o.y1}, [&](int32_t q) {
      if (q < twin_[i] && twin_[q] == q && sameShape(objects[q], o, JOINTGAP) && !tiny(objects[q])) twin_[i] = q;
    });
  }
}

namespace {

// The direction in which a line or arc leaves its first end (or its second,
// `second`), taken `ahead` units along it: curves leaving a point along
// one tangent are told apart by which way they bend.
double leaving(const CadObject& o, bool second, double ahead) {
  const double px = second ? o.x2 : o.x1, py = second ? o.y2 : o.y1;
  if (o.kind != KindArc) return std::atan2((second ? o.y1 : o.y2) - py, (second ? o.x1 : o.x2) - px);
  const double r = std::fabs(static_cast<double>(o.radius));
  const double a0 = (second ? o.endangle : o.beginangle) / 3600.0 * PI / 180.0;
  const double a = a0 + (second ? -1 : 1) * ahead / std::max(r, 1.0);
  return std::atan2(o.y3 + r * std::sin(a) - py, o.x3 + r * std::cos(a) - px);
}

using graph::Groups;

}  // namespace

// A piece that bounds a region on neither side: an outline that crosses
// itself between its joints (its loops run round either way and bound
// none of positive area), or a piece that crosses others between their
// joints (a rectangle's two diagonals: the regions are found round one,
// and the other runs through them). By piece of `alive`.
std::vector<uint8_t> WindowOffset::unboundedPieces(const std::vector<Contour>& regions, const std::vector<int32_t>& at,
                                                   const std::vector<uint8_t>& alive) {
  std::vector<uint8_t> bounds(alive.size(), 0), unbounded(alive.size(), 0);
  for (const Contour& c : regions)
    for (const Step& s : c.steps) bounds[at[s.obj]] = 1;
  for (size_t k = 0; k < alive.size(); ++k) unbounded[k] = alive[k] && !bounds[k];
  return unbounded;
}

// A region that a piece bounding none runs through is no region the
// drawing shows: the piece parts it, uncounted, and a ring round it would
// run across what the drawing has on its other side (clicked outside a
// rectangle with both diagonals, a triangle's ring cuts across the
// rectangle), as would the piece's own offset. Such a region, and the
// piece, get no offset; the box names them, as no rule can tell the
// outline meant. A piece is taken by a few points along it, its ends (on
// the region's outline) left out. Returns, of `unbounded`, the pieces
// that run through a region; the others (a bow tie's sides, which bound
// nothing, or a piece drawn over part of an outline) are offset as chains.
std::vector<uint8_t> WindowOffset::crossedByUnbounded(std::vector<Contour>& regions, const std::vector<int32_t>& pieces,
                                                      const std::vector<uint8_t>& unbounded) {
  constexpr int SAMPLES = 8;
  std::vector<uint8_t> runsthrough(unbounded.size(), 0);
  if (std::find(unbounded.begin(), unbounded.end(), 1) == unbounded.end()) return runsthrough;
  std::vector<std::vector<pocketloop::Element>> loops;
  for (const Contour& c : regions) {
    loops.emplace_back();
    for (const Step& s : c.steps) loops.back().push_back(pocketloop::elementOf(s.obj, !s.reversed));
  }
  // Inside by more than the drawing tolerance: a point on the outline
  // tells nothing.
  const auto within = [](const std::vector<pocketloop::Element>& loop, double x, double y) {
    if (!pocketloop::inside(loop, x, y)) return false;
    for (const pocketloop::Element& e : loop)
      if (!(pocketloop::distanceTo(e, x, y) > JOINTGAP)) return false;
    return true;
  };
  for (size_t k = 0; k < unbounded.size(); ++k) {
    if (!unbounded[k]) continue;
    const pocketloop::Element e = pocketloop::elementOf(pieces[k], true);
    for (int t = 1; t < SAMPLES; ++t) {
      const auto [x, y] = pocketloop::pointAlong(e, static_cast<double>(t) / SAMPLES);
      for (size_t r = 0; r < regions.size(); ++r)
        if ((!regions[r].crossed || !runsthrough[k]) && within(loops[r], x, y)) regions[r].crossed = true, runsthrough[k] = 1;
    }
  }
  return runsthrough;
}

// A contour that is no outline the drawing shows (see Contour::crossed)
// gets no offset: offset on any side, it runs into the part. The box names
// it by the middle of its first piece.
void WindowOffset::refuseCrossed(const Contour& c) {
  const pocketloop::Element e = pocketloop::elementOf(c.steps.front().obj, true);
  double x = (e.x1 + e.x2) / 2, y = (e.y1 + e.y2) / 2;
  if (e.arc) {
    const double a = std::atan2(e.y1 - e.cy, e.x1 - e.cx) + e.turn * e.sweep / 2;
    x = e.cx + e.r * std::cos(a), y = e.cy + e.r * std::sin(a);
  }
  f_.offsetwindowrefused.push_back({x, y});
  for (const Step& s : c.steps) unringed_[s.obj] = 1;
}

// The contours' pieces, and the graph of their ends, that splitAtJunctions
// takes again as regions and open chains.
struct WindowOffset::Junctions {
  WindowOffset& w;
  // The contours' pieces, each once; by object: its place among them, or -1.
  std::vector<int32_t> pieces, at;
  int32_t m = 0;
  // By end (2k first, 2k + 1 second end of pieces[k]): its node; by node:
  // how many ends of pieces not in a joint meet there.
  std::vector<int32_t> node, degree;
  // By piece: part of a joint; still to bound a region; to go in an open chain.
  std::vector<uint8_t> injoint, alive, loose;
  std::vector<std::vector<int32_t>> around;  // by node: the ends there
  // By node: how many ends of pieces still alive lie there; the nodes left
  // with one, to be pruned.
  std::vector<int32_t> count, queue;
  std::vector<std::vector<int32_t>> out;  // by node: the ends leaving it, anticlockwise
  std::vector<int32_t> place;             // by end: its place in out
  std::vector<Contour> regions;

  explicit Junctions(WindowOffset& offset) : w(offset) {}
  Point pointOf(int32_t e) const {
    const CadObject& o = objects[pieces[e / 2]];
    return e % 2 ? Point{o.x2, o.y2} : Point{o.x1, o.y1};
  }
  void gatherPieces();
  void findNodes();
  bool anyJunction();
  std::vector<Contour> keptApart();
  void drop(int32_t k);
  void prune();
  void pruneSpurs();
  void dropBridges();
  void orderLeaving();
  void keepRegion(std::vector<Step> steps);
  void traceRegions();
  void looseChains(const std::vector<uint8_t>& runsthrough);
};

void WindowOffset::Junctions::gatherPieces() {
  at.assign(w.n_, -1);
  for (const Contour& c : w.contours_)
    for (const Step& s : c.steps)
      if (at[s.obj] < 0) at[s.obj] = static_cast<int32_t>(pieces.size()), pieces.push_back(s.obj);
  m = static_cast<int32_t>(pieces.size());
}

// The ends in nodes: ends that meet exactly are one, and an end that meets
// no other exactly, or more than one, is one with every end within the
// drawing tolerance of it, as the contours were followed through them
// (where an end meets exactly one other, a contour runs through and
// nothing else joins it).
void WindowOffset::Junctions::findNodes() {
  Groups nodes(2 * m);
  for (int32_t e = 0; e < 2 * m; ++e) {
    const Point p = pointOf(e);
    int32_t exact = 0;
    const auto it = w.ends_.find(keyOf(w.cellOf(p.x), w.cellOf(p.y)));
    if (it != w.ends_.end())
      for (const int32_t q : it->second)
        for (const int32_t f : {2 * at[q], 2 * at[q] + 1})
          if (at[q] >= 0 && pointOf(f) == p) ++exact, nodes.join(e, f);
    if (exact == 2) continue;
    w.nearby(p, [&](int32_t q) {
      if (at[q] < 0) return;
      for (const int32_t f : {2 * at[q], 2 * at[q] + 1}) {
        const Point r = pointOf(f);
        if (withinJointGap(static_cast<double>(r.x) - p.x, static_cast<double>(r.y) - p.y)) nodes.join(e, f);
      }
    });
  }
  node.resize(2 * m);
  for (int32_t e = 0; e < 2 * m; ++e) node[e] = nodes.root(e);
}

// Whether three or more ends meet at a node. A piece shorter than the
// tolerance with both ends in one node is part of that joint: it bounds
// nothing and makes no junction.
bool WindowOffset::Junctions::anyJunction() {
  degree.assign(2 * m, 0);
  injoint.assign(m, 0);
  for (int32_t k = 0; k < m; ++k) injoint[k] = node[2 * k] == node[2 * k + 1] && tiny(objects[pieces[k]]);
  bool junction = false;
  for (int32_t e = 0; e < 2 * m; ++e)
    if (!injoint[e / 2]) junction |= ++degree[node[e]] >= 3;
  return junction;
}

// The pieces joined to a junction, through their nodes, are marked alive,
// to be taken again; the contours of the rest are returned as they are.
std::vector<WindowOffset::Contour> WindowOffset::Junctions::keptApart() {
  Groups parts(2 * m);
  for (int32_t k = 0; k < m; ++k) parts.join(node[2 * k], node[2 * k + 1]);
  std::vector<uint8_t> partjunction(2 * m, 0);
  for (int32_t e = 0; e < 2 * m; ++e)
    if (degree[node[e]] >= 3) partjunction[parts.root(node[e])] = 1;
  alive.assign(m, 0);
  for (int32_t k = 0; k < m; ++k) alive[k] = partjunction[parts.root(node[2 * k])] && !injoint[k];
  std::vector<Contour> kept;
  for (Contour& c : w.contours_)
    if (!partjunction[parts.root(node[2 * at[c.steps[0].obj]])]) kept.push_back(std::move(c));
  return kept;
}

void WindowOffset::Junctions::drop(int32_t k) {
  alive[k] = 0, loose[k] = 1;
  for (const int32_t v : {node[2 * k], node[2 * k + 1]})
    if (--count[v] == 1) queue.push_back(v);
}

// Drops the piece still alive at each node left with one end, until none is.
void WindowOffset::Junctions::prune() {
  while (!queue.empty()) {
    const int32_t v = queue.back();
    queue.pop_back();
    if (count[v] != 1) continue;
    for (const int32_t e : around[v])
      if (alive[e / 2]) {
        drop(e / 2);
        break;
      }
  }
}

// Spurs: a piece with an end that nothing else meets bounds no region.
void WindowOffset::Junctions::pruneSpurs() {
  around.assign(2 * m, {});
  for (int32_t e = 0; e < 2 * m; ++e)
    if (alive[e / 2]) around[node[e]].push_back(e);
  count.assign(2 * m, 0);
  for (int32_t v = 0; v < 2 * m; ++v) count[v] = static_cast<int32_t>(around[v].size());
  for (int32_t v = 0; v < 2 * m; ++v)
    if (count[v] == 1) queue.push_back(v);
  prune();
}

// Bridges: a piece whose removal parts what it joins has one region on
// both its sides (found by the earliest node each branch of a depth-first
// walk reaches back to).
void WindowOffset::Junctions::dropBridges() {
  const std::vector<uint8_t> bridge = graph::bridges(
      2 * m, m, [&](int32_t v) { return count[v] == 0 ? 0 : around[v].size(); },
      [&](int32_t v, size_t i) {
        const int32_t e = around[v][i];
        return std::pair<int32_t, int32_t>{node[e ^ 1], alive[e / 2] ? e / 2 : -1};
      });
  for (int32_t k = 0; k < m; ++k)
    if (bridge[k] && alive[k]) drop(k);
  prune();
}

// The ends leaving each node in the order of the way they leave, so that
// a region is followed from each end of a piece, along it, and on at every
// node by the piece next clockwise from the one come along: the region
// lies on the left.
void WindowOffset::Junctions::orderLeaving() {
  out.assign(2 * m, {});
  place.assign(2 * m, -1);
  for (int32_t v = 0; v < 2 * m; ++v) {
    if (count[v] == 0) continue;
    double ahead = 2000;
    for (const int32_t e : around[v])
      if (alive[e / 2]) ahead = std::min(ahead, lengthOf(objects[pieces[e / 2]]) / 4);
    std::vector<std::pair<double, int32_t>> by;
    for (const int32_t e : around[v])
      if (alive[e / 2]) by.push_back({leaving(objects[pieces[e / 2]], e % 2 == 1, ahead), e});
    std::sort(by.begin(), by.end());
    for (const auto& [angle, e] : by) place[e] = static_cast<int32_t>(out[v].size()), out[v].push_back(e);
  }
}

// A bound kept as a region where it runs round it anticlockwise: the
// regions of positive area are the bounded ones.
void WindowOffset::Junctions::keepRegion(std::vector<Step> steps) {
  std::vector<pocketloop::Element> loop;
  for (const Step& s : steps) loop.push_back(pocketloop::elementOf(s.obj, !s.reversed));
  if (!(pocketloop::signedArea(loop) > 0)) return;
  Contour c;
  c.steps = std::move(steps);
  c.closed = true;
  regions.push_back(std::move(c));
}

// The regions, each bound followed once. A region whose bound passes a
// node twice holds, there, a contour that touches it from inside at one
// point (or from outside, round its outer side): its bound is parted into
// the loops between the passes, and of those the ones run round the other
// way (the bounds of what touches it, each a region of its own) are left
// to their own regions, so that what touches a contour from inside is in
// it, as the nesting has it.
void WindowOffset::Junctions::traceRegions() {
  std::vector<uint8_t> used(2 * m, 0);
  std::vector<int32_t> entered(2 * m, -1);  // by node: the step of the path being parted entered there
  for (int32_t h = 0; h < 2 * m; ++h) {
    if (!alive[h / 2] || used[h]) continue;
    std::vector<int32_t> bound;
    for (int32_t e = h; !used[e];) {
      used[e] = 1;
      bound.push_back(e);
      const int32_t back = e ^ 1;
      const std::vector<int32_t>& there = out[node[back]];
      e = there[(place[back] + there.size() - 1) % there.size()];
    }
    std::vector<Step> path;
    std::vector<int32_t> nodesof;
    for (const int32_t e : bound) {
      const int32_t v = node[e];
      if (entered[v] >= 0) {
        const size_t from = static_cast<size_t>(entered[v]);
        keepRegion(std::vector<Step>(path.begin() + static_cast<std::ptrdiff_t>(from), path.end()));
        for (size_t k = from; k < nodesof.size(); ++k) entered[nodesof[k]] = -1;
        path.resize(from), nodesof.resize(from);
      }
      entered[v] = static_cast<int32_t>(path.size());
      path.push_back(Step{pieces[e / 2], e % 2 == 1});
      nodesof.push_back(v);
    }
    for (const int32_t v : nodesof) entered[v] = -1;
    keepRegion(std::move(path));
  }
}

// The loose pieces as open chains, each going on through nodes that no
// other piece meets; `runsthrough` (by piece) marks those crossing a region.
void WindowOffset::Junctions::looseChains(const std::vector<uint8_t>& runsthrough) {
  for (int32_t k = 0; k < m; ++k) {
    if (!loose[k]) continue;
    std::vector<Step> chain{Step{pieces[k], false}};
    loose[k] = 0;
    for (const bool forward : {true, false}) {
      int32_t e = forward ? 2 * k + 1 : 2 * k;
      for (;;) {
        int32_t next = -1, others = 0;
        for (const int32_t f : around[node[e]])
          if (f != e) ++others, next = f;
        if (others != 1 || !loose[next / 2]) break;
        loose[next / 2] = 0;
        const Step s{pieces[next / 2], forward ? next % 2 == 1 : next % 2 == 0};
        if (forward) chain.push_back(s);
        else chain.insert(chain.begin(), s);
        e = next ^ 1;
      }
    }
    Contour c;
    c.crossed = std::any_of(chain.begin(), chain.end(), [&](const Step& s) { return runsthrough[at[s.obj]] != 0; });
    c.steps = std::move(chain);
    regions.push_back(std::move(c));
  }
}

// Where three or more ends of the contours' pieces meet, the pieces there
// bound more than one region (a rectangle split by a line, a grid, shapes
// touching at a corner), and a path round them cannot tell which: the
// contours through such points are taken again as the regions the pieces
// bound, each piece bounding the regions on both its sides, and the pieces
// that bound none (spurs and bridges) as open chains.
void WindowOffset::splitAtJunctions() {
  Junctions j(*this);
  j.gatherPieces();
  j.findNodes();
  if (!j.anyJunction()) return;
  std::vector<Contour> kept = j.keptApart();
  j.loose.assign(j.m, 0);
  j.pruneSpurs();
  j.dropBridges();
  j.orderLeaving();
  j.traceRegions();
  const std::vector<uint8_t> unbounded = unboundedPieces(j.regions, j.at, j.alive);
  const std::vector<uint8_t> runsthrough = crossedByUnbounded(j.regions, j.pieces, unbounded);
  for (int32_t k = 0; k < j.m; ++k) j.loose[k] |= unbounded[k];
  j.looseChains(runsthrough);
  for (Contour& c : j.regions) {
    c.focus = std::any_of(c.steps.begin(), c.steps.end(), [&](const Step& s) { return s.obj == focus_; });
    kept.push_back(std::move(c));
  }
  contours_ = std::move(kept);
}


// A temporary piece of the exact drawing at objects[objnum], marked: the
// element's ends rounded to the store, an arc on its drawn circle with its
// angles taken from its ends; `like` gives its other fields (or, -1, a
// joining line made as the other temporary lines are).
bool WindowOffset::appendExact(const pocketloop::Element& e, int32_t like) {
  if (like < 0) {
    if (!tempLine(roundhalf(e.x1), roundhalf(e.y1), roundhalf(e.x2), roundhalf(e.y2))) return false;
  } else {
    if (!roomFor(f_.objnum, 3, "objects")) return false;
    CadObject o = objects[like];
    o.x1 = roundhalf(e.x1), o.y1 = roundhalf(e.y1), o.x2 = roundhalf(e.x2), o.y2 = roundhalf(e.y2);
    if (e.arc) {
      // The first end is the start of the counter-clockwise sweep; its
      // angle is taken within half a turn of the one drawn.
      const double toangle = 180.0 / PI * 3600.0, turn = 360.0 * 3600.0;
      double begin = std::atan2(e.y1 - e.cy, e.x1 - e.cx) * toangle;
      begin += turn * std::round((static_cast<double>(o.beginangle) - begin) / turn);
      o.beginangle = roundhalf(begin);
      o.endangle = roundhalf(begin + e.sweep * toangle);
    }
    selectedobj[f_.objnum] = 1;
    appendObject(o, true);
  }
  if (tempfirst_ < 0) tempfirst_ = f_.objnum - 1;
  templast_ = f_.objnum - 1;
  anytemp_ = true;
  return true;
}

// The marked lines and arcs made exact: where a joint's ends miss, the
// pieces moved along themselves are offset as temporary copies standing
// for them, corner pieces are left out (each standing with a piece at its
// joint), and joining pieces close what does not cross. A parabola's run
// is the program's own chords of it: taken as made.
void WindowOffset::makeExact() {
  const int32_t n = std::clamp(f_.objnum, 0, MAXOBJECTS);
  exact_.assign(n, -1);
  std::vector<int32_t> pieces;
  // Most drawings are exact as drawn: every end meets another exactly and
  // no piece is shorter than the tolerance. That is found from the ends'
  // places sorted, before anything is worked out.
  std::vector<uint64_t> places;
  bool small = false;
  const auto placeOf = [](int32_t x, int32_t y) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
  };
  for (int32_t i = 0; i < n; ++i) {
    const CadObject& o = objects[i];
    const bool run = i < static_cast<int32_t>(parent_.size()) && parent_[i] >= 0;
    if (!selectedobj[i] || run || (o.kind != KindLine && o.kind != KindArc)) continue;
    pieces.push_back(i);
    places.push_back(placeOf(o.x1, o.y1)), places.push_back(placeOf(o.x2, o.y2));
    small = small || tiny(o);
  }
  if (pieces.size() < 2) return;
  if (!small) {
    std::sort(places.begin(), places.end());
    bool alone = false;
    for (size_t i = 0, j = 0; i < places.size() && !alone; i = j) {
      for (j = i + 1; j < places.size() && places[j] == places[i]; ++j) {
      }
      alone = j == i + 1;
    }
    if (!alone) {
      // Nor is any outline open, unless a parabola's run ends at a gap.
      closedAsDrawn_ = !anytemp_;
      return;
    }
  }
  std::vector<pocketloop::Element> els;
  els.reserve(pieces.size());
  for (const int32_t i : pieces) els.push_back(pocketloop::elementOf(i, true));
  const exactdrawing::Drawing d = exactdrawing::exactPieces(els);
  const int32_t m = static_cast<int32_t>(pieces.size());
  for (int32_t k = 0; k < m && !full_; ++k) {
    if (d.state[k] != 1) continue;
    const pocketloop::Element& e = d.pieces[k];
    const CadObject& o = objects[pieces[k]];
    // Moved by less than the rounding: the drawn piece as it is.
    if (roundhalf(e.x1) == o.x1 && roundhalf(e.y1) == o.y1 && roundhalf(e.x2) == o.x2 && roundhalf(e.y2) == o.y2)
      continue;
    if (!appendExact(e, pieces[k])) {
      full_ = true;
      break;
    }
    exact_[pieces[k]] = f_.objnum - 1;
    drawn_.resize(f_.objnum, -1);
    drawn_[f_.objnum - 1] = pieces[k];
    selectedobj[pieces[k]] = 0;
    setaside_.push_back(pieces[k]);
  }
  for (size_t j = 0; j < d.joins.size() && !full_; ++j) {
    const pocketloop::Element& e = d.joins[j];
    if (roundhalf(e.x1) == roundhalf(e.x2) && roundhalf(e.y1) == roundhalf(e.y2)) continue;
    if (!appendExact(e, -1)) {
      full_ = true;
      break;
    }
    joining_.resize(f_.objnum, 0);
    joining_[f_.objnum - 1] = 1;
  }
  for (int32_t k = 0; k < m; ++k) {
    if (d.state[k] != 2) continue;
    selectedobj[pieces[k]] = 0;
    setaside_.push_back(pieces[k]);
    if (d.joint[k] < 0) continue;
    const int32_t at = exactOf(pieces[d.joint[k]]);
    exact_[pieces[k]] = at;
    dropped_[at].push_back(pieces[k]);
  }
}

namespace {

// How far from straight, or from one circle, pieces may lie and still be
// taken as one stretch: a hundredth of a millimetre, about what a file
// written to two decimals leaves.
constexpr double ONESTRETCH = 0.01 / 25.4 * 14400.0;
// Arcs whose centres and radii differ by no more than the drawing
// tolerance, meeting end to end, are drawn on one circle: a circle written
// as many arcs, each worked out on its own to a few decimals. Offset as one,
// it is as quick as the circle drawn whole.
constexpr double ONECIRCLE = JOINTGAP;
// A joining piece turned off a line by more than this (the sine of the
// angle between them) lies across it rather than along it, and a line
// turned by more than this (the tangent of the angle, 5 degrees) is no
// longer the line drawn.
constexpr double ACROSS = 0.5;
constexpr double TURNS = 0.0875;

struct Along {
  int32_t obj = -1;
  bool reversed = false;
};
planecurves::Pt runStart(const Along& s) {
  const CadObject& o = objects[s.obj];
  return s.reversed ? planecurves::Pt{double(o.x2), double(o.y2)} : planecurves::Pt{double(o.x1), double(o.y1)};
}
planecurves::Pt runEnd(const Along& s) {
  const CadObject& o = objects[s.obj];
  return s.reversed ? planecurves::Pt{double(o.x1), double(o.y1)} : planecurves::Pt{double(o.x2), double(o.y2)};
}
// A line, or an arc so short that its chord is as good.
bool straightish(const Along& s) { return objects[s.obj].kind != KindArc || tiny(objects[s.obj]); }

// Pieces in travel order taken as one straight stretch: every end within
// the allowance of the line from the first start to the last end, each
// piece running along it.
// `then` goes on the run when given.
bool straight(std::span<const Along> run, const Along* then = nullptr) {
  const planecurves::Pt a = runStart(run.front()), b = runEnd(then ? *then : run.back());
  const double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
  if (!(l > 1.0)) return false;
  const auto along = [&](const Along& s) {
    const planecurves::Pt p = runStart(s), q = runEnd(s);
    for (const planecurves::Pt& v : {p, q})
      if (std::fabs(dx * (v.y - a.y) - dy * (v.x - a.x)) / l > ONESTRETCH) return false;
    return !(dx * (q.x - p.x) + dy * (q.y - p.y) <= 0 && lengthOf(objects[s.obj]) >= JOINTGAP);
  };
  for (const Along& s : run)
    if (!along(s)) return false;
  return !then || along(*then);
}
// The arc a run of arcs is drawn on: its first that is no joint.
const Along& arcOf(std::span<const Along> run) {
  for (const Along& s : run)
    if (!straightish(s)) return s;
  return run.front();
}
// Whether the point (dx, dy) from a centre lies within `within` of the
// circle of radius R about it. A point well inside that band is told so by
// its squared distance, as surely as by the root, which is taken only near
// the band's edges.
bool withinOfCircle(double dx, double dy, double R, double within) {
  const double d2 = dx * dx + dy * dy, sums = 1e-6 * (R + within);
  const double lo = std::max(0.0, R - within + sums), hi = R + within - sums;
  if (lo < hi && d2 >= lo * lo && d2 <= hi * hi) return true;
  return !(std::fabs(std::hypot(dx, dy) - R) > within);
}
bool sameCircle(const CadObject& a, const CadObject& b) {
  const bool onecentre =
      (a.x3 == b.x3 && a.y3 == b.y3) || std::hypot(double(a.x3) - b.x3, double(a.y3) - b.y3) <= ONECIRCLE;
  return onecentre &&
         std::fabs(std::fabs(double(a.radius)) - std::fabs(double(b.radius))) <= ONECIRCLE;
}
// How far the stored ends of arc o lie off its own circle: the rounding
// of the file it came from, or of the store.
double offOwnCircle(const CadObject& o) {
  const double r = std::fabs(static_cast<double>(o.radius));
  return std::max(std::fabs(std::hypot(double(o.x1) - o.x3, double(o.y1) - o.y3) - r),
                  std::fabs(std::hypot(double(o.x2) - o.x3, double(o.y2) - o.y3) - r));
}
// By object: whether it is a joining piece of the exact drawing.
using Joining = std::vector<uint8_t>;
bool joiningPiece(const Joining& joining, int32_t obj) {
  return obj < static_cast<int32_t>(joining.size()) && joining[obj];
}
// How far the drawing misses itself along a contour made exact (`drawn`,
// by object: the drawn piece an exact copy stands for): the longest
// joining piece, the farthest an end was moved to its joint, and the
// farthest a drawn arc's ends lie off its own circle. A file written to a
// few decimals shows this much of its rounding.
double missAsDrawn(std::span<const Along> run, const std::vector<int32_t>& drawn, const Joining& joining) {
  double miss = 0;
  for (const Along& s : run) {
    const CadObject& o = objects[s.obj];
    if (joiningPiece(joining, s.obj)) {
      miss = std::max(miss, lengthOf(o));
      continue;
    }
    const int32_t d = s.obj < static_cast<int32_t>(drawn.size()) ? drawn[s.obj] : -1;
    const CadObject& as = d >= 0 ? objects[d] : o;
    if (d >= 0)
      miss = std::max({miss, std::hypot(double(o.x1) - as.x1, double(o.y1) - as.y1),
                       std::hypot(double(o.x2) - as.x2, double(o.y2) - as.y2)});
    if (as.kind == KindArc) miss = std::max(miss, offOwnCircle(as));
  }
  return miss;
}
// Whether arc b lies on the circle of arc a within `rounding`, the most
// the drawing's ends miss each other or their own circles round the
// contour, and a unit more: its ends and its middle. Arcs of one circle
// written each to a few decimals lie as far off each other's circles as
// their ends miss; arcs of a curve that meet exactly and bend about
// centres apart (the tight end of an ellipse written as a few dozen arcs)
// are two arcs, and taken as one circle the ring would come nearer one of
// them than the tool's radius, by more than the drawing misses.
bool keepsToCircle(const CadObject& a, const Along& s, double rounding) {
  const CadObject& b = objects[s.obj];
  const double R = std::fabs(static_cast<double>(a.radius)), rb = std::fabs(static_cast<double>(b.radius));
  const auto keeps = [&](planecurves::Pt v) { return withinOfCircle(v.x - a.x3, v.y - a.y3, R, 1.0 + rounding); };
  if (!keeps(runStart(s)) || !keeps(runEnd(s))) return false;
  // The middle of an arc stored on a's very circle lies on it.
  if (b.x3 == a.x3 && b.y3 == a.y3 && rb == R) return true;
  const double mid = (static_cast<double>(b.beginangle) + b.endangle) / 2 / 3600.0 * PI / 180.0;
  return keeps({b.x3 + rb * std::cos(mid), b.y3 + rb * std::sin(mid)});
}
// The angles the pieces turn through as stored, added up: whole numbers,
// so the sum is the same in any order and may be kept as a run grows.
double storedTurn(const Along& s) { return double(objects[s.obj].endangle) - objects[s.obj].beginangle; }
double storedTurn(std::span<const Along> run) {
  double turn = 0;
  for (const Along& r : run) turn += storedTurn(r);
  return turn;
}
// Arcs of one circle, travelled the same way, together less than a turn
// and a bit over half of one, so a circle drawn as arcs is two at least.
// `turned`: storedTurn(run).
bool oneCircle(std::span<const Along> run, const Along& s, double rounding, double turned) {
  const CadObject& a = objects[arcOf(run).obj];
  const CadObject& b = objects[s.obj];
  if (b.kind != KindArc || tiny(b) || s.reversed != arcOf(run).reversed || !sameCircle(a, b)) return false;
  if (!keepsToCircle(a, s, rounding)) return false;
  return storedTurn(s) + turned < 200.0 * 3600.0;
}
double runLength(std::span<const Along> run) {
  double l = 0;
  for (const Along& s : run) l += lengthOf(objects[s.obj]);
  return l;
}
// The way s runs at its start (`end`: at its end), unscaled.
planecurves::Pt headingOf(const Along& s, bool end) {
  const CadObject& o = objects[s.obj];
  if (o.kind != KindArc || tiny(o)) {
    const planecurves::Pt p = runStart(s), q = runEnd(s);
    return {q.x - p.x, q.y - p.y};
  }
  const planecurves::Pt p = end ? runEnd(s) : runStart(s);
  const double sign = s.reversed ? -1 : 1;
  return {-sign * (p.y - o.y3), sign * (p.x - o.x3)};
}
// Whether b, entered where a is left, turns back on a where one of them is
// a drawn piece shorter than the tolerance (a cusp, as where two bowls of a
// B meet). Such a piece is no part of the stretch it turns back on: taken
// in, it would move the stretch's end back off the tip the drawing
// reaches. A joining piece only closes a miss, and goes with its stretch
// whichever way it runs.
bool turnsBack(const Along& a, const Along& b, const Joining& joining) {
  const auto drawnTiny = [&](const Along& s) { return tiny(objects[s.obj]) && !joiningPiece(joining, s.obj); };
  if (!drawnTiny(a) && !drawnTiny(b)) return false;
  const planecurves::Pt u = headingOf(a, true), v = headingOf(b, false);
  return u.x * v.x + u.y * v.y < 0;
}
// Whether a joining piece, the run `joint` alone, closes the miss of the
// piece `past` that ran on past the joint, turning back from it across the
// line s that starts there, s some times longer than the tolerance. Taken
// into s's stretch, it would move that line's start off s by about its own
// length and turn the line about s's far end, and the ring along it as
// much; it goes back with the piece that ran past instead, as it does
// where the contour is followed the other way.
bool liesAcross(std::span<const Along> joint, const Along& s, const Along& past, const Joining& joining) {
  if (joint.size() != 1 || !joiningPiece(joining, joint[0].obj)) return false;
  const CadObject& o = objects[s.obj];
  if (o.kind == KindArc || !(lengthOf(o) > 4 * JOINTGAP)) return false;
  const planecurves::Pt u = headingOf(joint[0], false), v = headingOf(s, false), w = headingOf(past, true);
  if (!(u.x * w.x + u.y * w.y < 0)) return false;
  const double lu = std::hypot(u.x, u.y), lv = std::hypot(v.x, v.y);
  if (!(lu > 0 && lv > 0)) return false;
  const double off = std::fabs(u.x * v.y - u.y * v.x) / lv;  // how far the piece reaches off s's line
  return off > ACROSS * lu && off > TURNS * lv;
}
// Whether s is an arc shorter than the tolerance on the circle of the
// run's arcs, each of them as short, the way they go: a curve drawn as many
// short arcs. Taken as straight, a long run of them would stand as a chord
// up to ONESTRETCH inside the curve, and its ring as near the curve.
bool onTinyArcs(std::span<const Along> run, const Along& s) {
  const CadObject& b = objects[s.obj];
  if (b.kind != KindArc || !tiny(b)) return false;
  double sweep = double(b.endangle) - b.beginangle;
  for (const Along& r : run) {
    const CadObject& a = objects[r.obj];
    if (a.kind != KindArc || !tiny(a) || r.reversed != s.reversed || !sameCircle(a, b)) return false;
    sweep += double(a.endangle) - a.beginangle;
  }
  return sweep < 200.0 * 3600.0;
}
// Whether s, shorter than the tolerance, after an arc, is part of the
// arc's joint: the pieces that short at the stretch's end, s with them,
// are shorter than the tolerance together, or s keeps to the arc's circle.
// The stretch is offset on that circle: a curve drawn on past the arc as
// many such pieces, bending away from its circle, as at the tight end of
// an ellipse written as a thousand arcs, is no joint, and taken in it
// would be cut across by a ring flatter than the curve.
bool inArcsJoint(std::span<const Along> run, const Along& s) {
  double joint = lengthOf(objects[s.obj]);
  for (size_t k = run.size(); k-- > 0 && tiny(objects[run[k].obj]);) joint += lengthOf(objects[run[k].obj]);
  if (joint < JOINTGAP) return true;
  const CadObject& a = objects[arcOf(run).obj];
  for (const planecurves::Pt& v : {runStart(s), runEnd(s)})
    if (std::fabs(std::hypot(v.x - a.x3, v.y - a.y3) - std::fabs(static_cast<double>(a.radius))) > ONESTRETCH)
      return false;
  return true;
}
// Whether s goes on the stretch `run` ends with.
// `rounding`: see keepsToCircle; `turned`: storedTurn(run).
bool goesOn(std::span<const Along> run, const Along& s, const Joining& joining, double rounding, double turned) {
  if (turnsBack(run.back(), s, joining)) return false;
  if (onTinyArcs(run, s)) return true;
  if (!straightish(arcOf(run)))
    return (tiny(objects[s.obj]) && inArcsJoint(run, s)) || oneCircle(run, s, rounding, turned);
  if (!straightish(s)) return false;
  if (runLength(run) < JOINTGAP) return true;
  if (objects[s.obj].kind == KindArc) {
    // An arc curves away for real, unlike the ends of a line written to
    // a few decimals: taken on a straight stretch only while it keeps to
    // the stretch's line within a unit, else the stretch is tilted towards
    // the curve and its ring comes as much nearer it. The line is the
    // stretch's own, to the end of its last line: measured to the end of
    // the arcs already taken, it would turn with each of them, and a run
    // of short arcs would step off the line a unit at a time.
    size_t last = run.size() - 1;
    for (size_t k = run.size(); k-- > 0;)
      if (objects[run[k].obj].kind != KindArc) {
        last = k;
        break;
      }
    const planecurves::Pt a = runStart(run.front()), b = runEnd(run[last]);
    const double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
    for (const planecurves::Pt& v : {runStart(s), runEnd(s)})
      if (!(l > 0) || std::fabs(dx * (v.y - a.y) - dy * (v.x - a.x)) / l > 1.0) return false;
  }
  return straight(run, &s);
}
bool goesOn(std::span<const Along> run, const Along& s, const Joining& joining, double rounding) {
  return goesOn(run, s, joining, rounding, storedTurn(run));
}

// The angles the stretch's arcs turn through as stored (its tiny arcs'
// too where it is a run of them): how many turns round it goes.
double turnedBy(std::span<const Along> st, bool tinyarcs) {
  double hint = 0;
  for (const Along& s : st)
    if (!straightish(s) || tinyarcs) hint += storedTurn(s);
  return hint;
}
// The stretch from `from` to `to` counter-clockwise about the centre of
// arc a, in stored angle units: where it begins and how far it turns, as
// many turns round as `hint` says its pieces go.
std::pair<double, double> sweepAbout(const CadObject& a, planecurves::Pt from, planecurves::Pt to, double hint) {
  const double turn = 360.0 * 3600.0, toangle = 180.0 / PI * 3600.0;
  const double b = std::atan2(from.y - a.y3, from.x - a.x3) * toangle;
  double w = std::fmod(std::atan2(to.y - a.y3, to.x - a.x3) * toangle - b + 2 * turn, turn);
  while (w + turn / 2 < hint) w += turn;
  return {b, w};
}
// Arcs drawn each about its own centre end off the reference arc a's
// circle, by as much as their centres lie apart: offset from it, the
// stretch from p to q would end as far off where its neighbours' offsets
// meet it. Whether it is so: its ends off a's circle by more than the
// rounding of stored ends where its arcs lie about centres apart (or it is
// an arc alone, `alone`, of a circle drawn as arcs), or by more than a
// file written to two decimals leaves (an arc written to three decimals of
// an inch, about its own rounded centre, whose joining piece steps off
// its circle). A circle drawn as such arcs keeps one circle, its ends put
// on it; a stretch between other pieces takes the circle through its ends
// (throughEnds).
bool offItsCircle(std::span<const Along> st, const CadObject& a, planecurves::Pt p, planecurves::Pt q, bool alone) {
  const auto off = [&](planecurves::Pt v) {
    return std::fabs(std::hypot(v.x - a.x3, v.y - a.y3) - std::fabs(static_cast<double>(a.radius)));
  };
  constexpr double ONCIRCLE = 1.5;  // the rounding of stored ends
  constexpr double STEPPED = 5.0;
  bool centres = false;  // arcs about centres apart
  for (const Along& s : st) {
    const CadObject& o = objects[s.obj];
    centres = centres || (o.kind == KindArc && !straightish(s) &&
                          (o.x3 != a.x3 || o.y3 != a.y3 || o.radius != a.radius));
  }
  return ((centres || alone) && (off(p) > ONCIRCLE || off(q) > ONCIRCLE)) || off(p) > STEPPED || off(q) > STEPPED;
}
// Arc a put on the circle through p and q and the middle of a's own
// circle between them; where a short arc would have that swing far off,
// on the one through p and q nearest a's centre. `cw`: the stretch runs
// from p to q clockwise; `hint`: see sweepAbout.
void throughEnds(CadObject& a, planecurves::Pt p, planecurves::Pt q, bool cw, double hint) {
  const double turn = 360.0 * 3600.0, toangle = 180.0 / PI * 3600.0;
  const double R = std::fabs(static_cast<double>(a.radius));
  const auto [b, w] = sweepAbout(a, cw ? q : p, cw ? p : q, hint);
  const double mid = (b + w / 2) / toangle;
  const planecurves::Pt m{a.x3 + R * std::cos(mid), a.y3 + R * std::sin(mid)};
  const double d = 2 * (p.x * (m.y - q.y) + m.x * (q.y - p.y) + q.x * (p.y - m.y));
  double cx = a.x3, cy = a.y3;
  bool found = false;
  if (std::fabs(d) > 1e-6 * R * R && w < turn) {
    const double p2 = p.x * p.x + p.y * p.y, m2 = m.x * m.x + m.y * m.y, q2 = q.x * q.x + q.y * q.y;
    cx = (p2 * (m.y - q.y) + m2 * (q.y - p.y) + q2 * (p.y - m.y)) / d;
    cy = (p2 * (q.x - m.x) + m2 * (p.x - q.x) + q2 * (m.x - p.x)) / d;
    found = std::hypot(cx - a.x3, cy - a.y3) <= JOINTGAP;
  }
  const double chord = std::hypot(q.x - p.x, q.y - p.y);
  if (!found && chord > 1.0) {
    const planecurves::Pt h{(p.x + q.x) / 2, (p.y + q.y) / 2}, u{-(q.y - p.y) / chord, (q.x - p.x) / chord};
    const double t = (a.x3 - h.x) * u.x + (a.y3 - h.y) * u.y;
    cx = h.x + t * u.x, cy = h.y + t * u.y;
    found = true;
  }
  if (!found) return;
  a.x3 = roundhalf(cx), a.y3 = roundhalf(cy);
  a.radius = (a.radius < 0 ? -1 : 1) * roundhalf(std::hypot(p.x - a.x3, p.y - a.y3));
}
// Whether the circle a stretch of arcs about centres apart is offset on
// (throughEnds) keeps to each of its arcs, their ends and middles, within
// `rounding` (see keepsToCircle) and a unit more. Each arc keeps so to the
// first arc's circle, but the circle through the stretch's ends is
// another, turned and moved by as much again: on it, the ring would come
// nearer an arc than the tool's radius by more than the drawing misses.
bool keepsToItsArcs(std::span<const Along> st, double rounding) {
  if (straightish(arcOf(st))) return true;
  const bool tinyarcs = onTinyArcs(st.first(st.size() - 1), st.back());
  CadObject a = objects[arcOf(st).obj];
  const planecurves::Pt p = runStart(st.front()), q = runEnd(st.back());
  if (!offItsCircle(st, a, p, q, false)) return true;
  throughEnds(a, p, q, arcOf(st).reversed, turnedBy(st, tinyarcs));
  for (const Along& s : st)
    if (objects[s.obj].kind == KindArc && !tiny(objects[s.obj]) && !keepsToCircle(a, s, rounding)) return false;
  return true;
}
// Stretches of arcs about centres apart whose circle would not keep to
// each of their arcs (keepsToItsArcs) parted, piece by piece from the
// first, where the next piece would take it off: a piece alone is offset
// as drawn.
// `fitted`: whether a stretch is fitted with an arc of its own, and kept.
template <class Fitted>
void partedWhereStray(std::vector<std::vector<Along>>& out, double rounding, Fitted fitted) {
  std::vector<std::vector<Along>> parted;
  for (std::vector<Along>& st : out) {
    if (st.size() < 2 || fitted(st) || keepsToItsArcs(st, rounding)) {
      parted.push_back(std::move(st));
      continue;
    }
    std::vector<Along> part;
    for (const Along& s : st) {
      part.push_back(s);
      if (part.size() > 1 && !keepsToItsArcs(part, rounding)) {
        part.pop_back();
        parted.push_back(std::move(part));
        part = {s};
      }
    }
    parted.push_back(std::move(part));
  }
  out = std::move(parted);
}

// Of a closed run's stretches, the first arc of the first where all are
// arcs of one circle, travelled one way, each keeping to that arc's circle
// within `rounding` (see keepsToCircle): a circle drawn as arcs. None
// otherwise: an arc whose centre lies farther off stands off that circle by
// as much, and the ring offset on it would come that much nearer the arc
// than the tool's radius, by more than the drawing misses.
const Along* commonCircle(const std::vector<std::vector<Along>>& out, bool closed, double rounding) {
  if (!closed || out.empty()) return nullptr;
  const Along* common = &arcOf(out[0]);
  for (const std::vector<Along>& st : out)
    if (straightish(arcOf(st)) || arcOf(st).reversed != common->reversed ||
        !sameCircle(objects[common->obj], objects[arcOf(st).obj]))
      return nullptr;
  for (const std::vector<Along>& st : out)
    for (const Along& s : st)
      if (const CadObject& o = objects[s.obj];
          o.kind == KindArc && !tiny(o) && !keepsToCircle(objects[common->obj], s, rounding))
        return nullptr;
  return common;
}

// A curve that another program wrote as a spline turned into arcs comes as
// long runs of short arcs, each about its own centre, meeting at tangents.
// Offset one by one they make a ring of as many pieces, each one's joins
// worked out on its own; a few arcs fitted to the run make the same ring
// from a fraction of them. The fit keeps to one side: the drawn arcs never
// lie beyond a fitted one on the side the ring goes, so the ring comes no
// nearer them than the tool's radius, and only so far the other way (see
// fitSlack) that it lies no farther off than the rounding of such files
// does.
constexpr double CURVEPIECE = 2.0 / 25.4 * 14400.0;    // a piece of such a run is shorter than two millimetres
constexpr double CURVEPIECETURN = 9.0 * 3600.0;        // and turns by less than this
constexpr double CURVETANGENT = 2.0 * PI / 180.0;      // the way two of them run where they meet, at most this apart
constexpr double CURVEFITTURN = 60.0 * PI / 180.0;     // a fitted arc turns by no more than this
constexpr double CURVEFITSLACK = 0.02 / 25.4 * 14400.0;
constexpr double CURVEFITTIGHT = 0.004 / 25.4 * 14400.0;
constexpr double CURVESMOOTH = 0.006 / 25.4 * 14400.0;
// A group of arcs too short to show their bend may fail to fit only for an
// end that the file's rounding put low, just past a step of its grid:
// taken on up to this much farther, it may fit again.
constexpr double CURVEFITLOOK = 1.0 / 25.4 * 14400.0;
constexpr size_t CURVERUN = 8;  // fewer pieces in a row are no such curve

struct FittedArc {
  double cx, cy, r;
};

// Whether the stretch is one arc of such a run.
bool curvePiece(const std::vector<Along>& st, const Joining& joining) {
  if (st.size() != 1) return false;
  const CadObject& o = objects[st[0].obj];
  return o.kind == KindArc && !tiny(o) && !joiningPiece(joining, st[0].obj) && lengthOf(o) <= CURVEPIECE &&
         double(o.endangle) - o.beginangle <= CURVEPIECETURN;
}

// How far apart the ways of two arcs of such a run may lie where they
// meet. A file that writes each arc by its ends on its grid and the bulge
// of the exact arc between them turns each arc with its chord, by as much
// as moving its ends CURVEFITSLACK apart square to it does, and the turn
// stays at the joint: arcs a tenth of a millimetre long, their ends to a
// thousandth of an inch, meet up to thirty degrees apart, arcs of two
// millimetres two degrees more than drawn. Whether such a group lies on
// one curve is the fit's to tell, within the same slack.
double curveTangentSlack(const Along& a, const Along& b) {
  const auto turned = [](const Along& s) {
    return std::atan(2 * CURVEFITSLACK / std::max(lengthOf(objects[s.obj]), 1.0));
  };
  return CURVETANGENT + turned(a) + turned(b);
}

// The angle between a's way at its end and b's at its start.
double turnAtJoint(const Along& a, const Along& b) {
  const planecurves::Pt u = headingOf(a, true), v = headingOf(b, false);
  return planecurves::turnBetween(u, v);
}

// Whether b runs on from a as the next arc of such a run: about another
// centre, turning the same way, leaving along a's way.
bool curveGoesOn(const Along& a, const Along& b) {
  if (a.reversed != b.reversed || sameCircle(objects[a.obj], objects[b.obj])) return false;
  return turnAtJoint(a, b) <= curveTangentSlack(a, b);
}

// Whether the closed run holds CURVERUN arcs or more of such a curve that
// a file turned at their joints by rounding their ends (see
// curveTangentSlack), some meeting farther apart than arcs drawn along a
// curve do. Offset arc by arc, the offsets of such arcs pass within a few
// units of one another several arcs on, and the ring held to them came
// nearer the arcs between than the radius: the curve is fitted
// (fitCurves), though no two of its arcs lie on one circle.
bool turnedCurveIn(const std::vector<Along>& run, const Joining& joining) {
  const size_t n = run.size();
  if (n < CURVERUN) return false;
  size_t length = 0;
  bool turned = false;
  std::vector<Along> one(1, run[0]);
  for (size_t i = 0; i < n + CURVERUN; ++i) {
    const Along& s = run[i % n];
    const Along& before = run[(i + n - 1) % n];
    one[0] = s;
    const bool piece = curvePiece(one, joining);
    if (!piece || (length > 0 && !curveGoesOn(before, s))) length = 0, turned = false;
    if (!piece) continue;
    turned = turned || (length > 0 && turnAtJoint(before, s) > CURVETANGENT);
    if (++length >= CURVERUN && turned) return true;
  }
  return false;
}

// How far the joints of a group of arcs step off the curve the arcs bend
// along: each joint Q's distance from the chord PS between the joints
// either side of it, less what its two arcs' own bend puts there (arcs of
// lengths a and b and curvatures k1 and k2, meeting at a tangent, lift Q
// ab (k1 a + k2 b) / 2(a + b) off the chord; ab k / 2 on one circle). On
// a curve whose ends a file rounded to its grid, this is about twice the
// rounding; on one written exactly, a unit of the store or two. Where the
// points step so, the lowest lie that far below a fitted arc resting on
// the highest; nowhere else may the fitted arc stand off them.
double jaggedness(std::span<const Along> group) {
  double most = 0;
  for (size_t k = 1; k < group.size(); ++k) {
    const planecurves::Pt p = runStart(group[k - 1]), q = runStart(group[k]), s = runEnd(group[k]);
    const double dx = s.x - p.x, dy = s.y - p.y, l = std::hypot(dx, dy);
    const double a = std::hypot(q.x - p.x, q.y - p.y), b = std::hypot(s.x - q.x, s.y - q.y);
    if (!(l > 0) || !(a + b > 0)) continue;
    const double k1 = 1 / std::fabs(double(objects[group[k - 1].obj].radius));
    const double k2 = 1 / std::fabs(double(objects[group[k].obj].radius));
    // Travelled counter-clockwise, the arcs bend about centres on their
    // left: the joint lies to the right of the chord.
    const double bend = (group[k].reversed ? 1 : -1) * a * b * (k1 * a + k2 * b) / (2 * (a + b));
    most = std::max(most, std::fabs((dx * (q.y - p.y) - dy * (q.x - p.x)) / l - bend));
  }
  return most;
}

// The arc from the start of `group` to its end that every drawn arc of it
// lies on or behind as seen from the side `side` of the way it runs (+1:
// its left), with none more than `slack` behind (see fitSlack); turning
// the way they turn. None when there is no such arc; `flat` then tells whether the
// group was merely too short or too straight for one, so that more of the
// run may still make one. `fine`: the arcs are too short to bend by a unit
// of the store two at a time (see fitRun).
std::optional<FittedArc> fitCurve(std::span<const Along> group, int side, bool fine, double slack, bool& flat) {
  flat = false;
  const planecurves::Pt p = runStart(group.front()), q = runEnd(group.back());
  const double chord = std::hypot(q.x - p.x, q.y - p.y), c = chord / 2;
  if (!(chord > 2 * JOINTGAP)) {
    flat = true;
    return std::nullopt;
  }
  const planecurves::Pt t{(q.x - p.x) / chord, (q.y - p.y) / chord}, h{(p.x + q.x) / 2, (p.y + q.y) / 2};
  const planecurves::Pt n{-t.y * side, t.x * side};
  // Along the chord and off it towards the side, points of the drawn arcs:
  // their ends and points between. The stored ends lie off their arc's
  // circle by their rounding; on arcs that short, a point taken from the
  // circle alone a short step from an end would stand that much above or
  // below it, and the arc through the ends would have to bend to pass it.
  // There each point is moved as its arc's ends are, by less the farther
  // it lies from them.
  constexpr int STEPS = 8;
  std::vector<planecurves::Pt> at;
  for (const Along& s : group) {
    const pocketloop::Element e = pocketloop::elementOf(s.obj, !s.reversed);
    const double a0 = std::atan2(e.y1 - e.cy, e.x1 - e.cx), a1 = a0 + e.turn * e.sweep;
    planecurves::Pt d0{0, 0}, d1{0, 0};
    if (fine) {
      d0 = {e.x1 - e.cx - e.r * std::cos(a0), e.y1 - e.cy - e.r * std::sin(a0)};
      d1 = {e.x2 - e.cx - e.r * std::cos(a1), e.y2 - e.cy - e.r * std::sin(a1)};
    }
    for (int k = s.obj == group.front().obj ? 1 : 0; k < STEPS; ++k) {
      const double f = double(k) / STEPS, a = a0 + e.turn * e.sweep * k / STEPS;
      const double x = e.cx + e.r * std::cos(a) + (1 - f) * d0.x + f * d1.x - h.x;
      const double y = e.cy + e.r * std::sin(a) + (1 - f) * d0.y + f * d1.y - h.y;
      at.push_back({x * t.x + y * t.y, x * n.x + y * n.y});
    }
  }
  // The arcs through both ends rise monotonically with their height at the
  // middle: the lowest one that no point lies above.
  double rise = -1e300;
  for (const planecurves::Pt& v : at) {
    if (!(std::fabs(v.x) < c)) return std::nullopt;
    if (v.y == 0) {
      rise = std::max(rise, 0.0);
      continue;
    }
    const double k = (v.x * v.x + v.y * v.y - c * c) / (2 * v.y), root = std::sqrt(k * k + c * c);
    rise = std::max(rise, v.y > 0 ? k + root : k - root);
  }
  // It bulges to the side (to the right of the way it runs when it turns
  // counter-clockwise) as the drawn arcs do, and is no straight line.
  const bool ccw = !group.front().reversed;
  if (!(std::fabs(rise) >= 1.0)) {
    flat = true;
    return std::nullopt;
  }
  if ((rise * side < 0) != ccw) return std::nullopt;
  const double k = (rise * rise - c * c) / (2 * rise), r = std::fabs(rise - k);
  // Less than half a circle: its centre lies across the chord from its middle.
  if (k * rise > 0 || 2 * std::asin(std::min(1.0, c / r)) > CURVEFITTURN) return std::nullopt;
  for (const planecurves::Pt& v : at) {
    const double y = rise > 0 ? k + std::sqrt(r * r - v.x * v.x) : k - std::sqrt(r * r - v.x * v.x);
    if (std::fabs(y - v.y) > slack) return std::nullopt;
  }
  return FittedArc{h.x + k * n.x, h.y + k * n.y, r};
}

// How far a fitted arc may stand off the drawn arcs it stands for (see
// fitCurve). Arcs too short to show their bend (`fine`) show mostly the
// rounding of their ends: where a file's grid steps the joints by as much
// as CURVEFITSLACK, the fitted arc resting on the highest of them lies up
// to twice that above the lowest. A curve written smoothly, its joints
// stepping by no more than CURVESMOOTH (`steps`, see jaggedness), has no
// such steps to allow for: its arcs are fitted within CURVEFITTIGHT beyond
// its steps, so that a pass or ring offset from them lies the tool radius
// from the curve, leaving no more stock on the part than its twin drawn
// with few arcs does, on either side of it.
double fitSlack(bool fine, double steps) {
  if (steps <= CURVESMOOTH) return CURVEFITTIGHT + steps;
  return fine ? 2 * CURVEFITSLACK : CURVEFITSLACK;
}

// A run of such a curve fitted along it: each group of its arcs as long as
// one fitted arc takes them, with that arc (none where not even the next
// arc goes with it). Where two arcs are too short to bend by a unit of the
// store together, a group of them is taken on until it bends enough to be
// fitted: a curve of very short arcs is the same curve as one of short
// arcs, only its pieces show less of it.
struct FittedGroup {
  std::vector<Along> arcs;
  std::optional<FittedArc> fit;
};
std::vector<FittedGroup> fitRun(std::span<const Along> run, int side) {
  std::vector<FittedGroup> out;
  const double steps = jaggedness(run);
  for (size_t a = 0; a < run.size();) {
    FittedGroup g{{run[a]}, std::nullopt};
    // How far the first two bend off their chord: their length times
    // their turn over eight.
    bool fine = false;
    if (a + 1 < run.size()) {
      double length = 0, turn = 0;
      for (const Along& s : {run[a], run[a + 1]}) {
        const CadObject& o = objects[s.obj];
        length += lengthOf(o), turn += (double(o.endangle) - o.beginangle) / 3600.0 * PI / 180.0;
      }
      fine = length * turn / 8 < 1.0;
    }
    size_t b = a + 1, fitting = 1;
    double past = 0;  // how far the group runs past the last arc it fitted
    for (; b < run.size(); ++b) {
      g.arcs.push_back(run[b]);
      bool flat = false;
      const std::optional<FittedArc> more = fitCurve(g.arcs, side, fine, fitSlack(fine, steps), flat);
      if (!more) {
        if (fine && flat && !g.fit) continue;
        past += lengthOf(objects[run[b].obj]);
        if (fine && past <= CURVEFITLOOK) continue;
        break;
      }
      g.fit = more;
      fitting = g.arcs.size();
      past = 0;
    }
    g.arcs.resize(g.fit ? fitting : 1);
    a += g.arcs.size();
    out.push_back(std::move(g));
  }
  return out;
}

}  // namespace

// The marked pieces and their joints, which mergeStretches follows in runs
// and merges into stretches.
struct WindowOffset::StretchMerge {
  WindowOffset& w;
  std::vector<int32_t> pieces;
  int32_t m = 0;
  // By end (2k first, 2k + 1 second end of pieces[k]): the end it is
  // paired with within the drawing tolerance, or -1; its node. By node:
  // how many ends meet there, the first and the second of them.
  std::vector<int32_t> paired, node, degree, firstAt, secondAt;
  std::vector<uint8_t> seen;                   // by piece: taken in a run
  std::unordered_map<int32_t, int32_t> outer;  // by end of a piece in a stretch: the stretch's end
  struct EndAt {
    int32_t x, y, e;
  };
  struct Pair {
    double d;
    int32_t e, g;
    bool operator<(const Pair& o) const { return d != o.d ? d < o.d : e != o.e ? e < o.e : g < o.g; }
  };
  using Cells = std::unordered_map<uint64_t, std::vector<int32_t>>;
  using Stretches = std::vector<std::vector<Along>>;
  using Fitted = std::unordered_map<int32_t, FittedArc>;  // by the first piece of a stretch

  explicit StretchMerge(WindowOffset& offset) : w(offset) {}
  Point pointOf(int32_t e) const {
    const CadObject& o = objects[pieces[e / 2]];
    return e % 2 ? Point{o.x2, o.y2} : Point{o.x1, o.y1};
  }
  void gatherPieces();
  void joinExactEnds(Groups& nodes, std::vector<uint8_t>& alone, Cells& cells) const;
  void pairNearEnds(Groups& nodes, const std::vector<uint8_t>& alone, const Cells& cells);
  void findJoints();
  int32_t onward(int32_t left) const;
  std::vector<Along> walk(int32_t entered);
  void mergeRun(std::vector<Along> run, bool closed);
  bool anyToMerge(const std::vector<Along>& run, bool closed, double rounding) const;
  void startAtCorner(std::vector<Along>& run, double rounding) const;
  Stretches stretchesOf(const std::vector<Along>& run, double rounding) const;
  static bool ofNextCircle(const Stretches& out, size_t i);
  void joinShortStretches(Stretches& out) const;
  static void halve(Stretches& out);
  void fitCurves(const std::vector<Along>& run, Stretches& out, Fitted& fitted) const;
  bool placeStretch(const std::vector<Along>& st, const Along* common, const Fitted& fitted);
  bool appendArc(const std::vector<Along>& st, const Along* common, const Fitted& fitted, bool tinyarcs);
  void record(const std::vector<Along>& st, int32_t k, bool tinyarcs);
  int32_t endOfPiece(int32_t e) const;
  void keepPairs();
};

void WindowOffset::StretchMerge::gatherPieces() {
  const int32_t n = std::clamp(w.f_.objnum, 0, MAXOBJECTS);
  w.stretch_.assign(n, -1);
  for (int32_t i = 0; i < n; ++i) {
    const CadObject& o = objects[i];
    // A parabola's run is the program's own chords of it: taken as made.
    const bool run = i < static_cast<int32_t>(w.parent_.size()) && w.parent_[i] >= 0;
    if (selectedobj[i] && !run && (o.kind == KindLine || o.kind == KindArc)) pieces.push_back(i);
  }
  m = static_cast<int32_t>(pieces.size());
}

// Ends that meet exactly are one node; those that meet none are marked
// `alone` and listed by cell. Sorted as copies of the points, not through
// the pieces: most of the time goes here on large drawings where nothing
// merges.
void WindowOffset::StretchMerge::joinExactEnds(Groups& nodes, std::vector<uint8_t>& alone, Cells& cells) const {
  std::vector<EndAt> byPoint(2 * m);
  for (int32_t e = 0; e < 2 * m; ++e) {
    const Point p = pointOf(e);
    byPoint[e] = {p.x, p.y, e};
  }
  std::sort(byPoint.begin(), byPoint.end(), [](const EndAt& a, const EndAt& b) {
    return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.e < b.e;
  });
  for (size_t i = 0, j = 0; i < byPoint.size(); i = j) {
    const EndAt& p = byPoint[i];
    for (j = i + 1; j < byPoint.size() && byPoint[j].x == p.x && byPoint[j].y == p.y; ++j) nodes.join(p.e, byPoint[j].e);
    if (j == i + 1) alone[p.e] = 1, cells[keyOf(w.cellOf(p.x), w.cellOf(p.y))].push_back(p.e);
  }
}

// Ends that meet none paired within the drawing tolerance, the nearest
// pairs first, each end with one other: where pieces shorter than the
// tolerance lie at a joint, every end lies near several, and only a
// pairing keeps each piece in the chain.
void WindowOffset::StretchMerge::pairNearEnds(Groups& nodes, const std::vector<uint8_t>& alone, const Cells& cells) {
  std::vector<Pair> pairs;
  for (int32_t e = 0; e < 2 * m; ++e) {
    if (!alone[e]) continue;
    const Point p = pointOf(e);
    for (int64_t i = w.cellOf(p.x) - 1; i <= w.cellOf(p.x) + 1; ++i)
      for (int64_t j = w.cellOf(p.y) - 1; j <= w.cellOf(p.y) + 1; ++j)
        if (auto it = cells.find(keyOf(i, j)); it != cells.end())
          for (const int32_t g : it->second) {
            if (g <= e || g / 2 == e / 2) continue;
            const Point q = pointOf(g);
            const double dx = static_cast<double>(q.x) - p.x, dy = static_cast<double>(q.y) - p.y;
            if (withinJointGap(dx, dy)) pairs.push_back({std::hypot(dx, dy), e, g});
          }
  }
  std::sort(pairs.begin(), pairs.end());
  paired.assign(2 * m, -1);
  for (const Pair& pr : pairs)
    if (paired[pr.e] < 0 && paired[pr.g] < 0) paired[pr.e] = pr.g, paired[pr.g] = pr.e, nodes.join(pr.e, pr.g);
}

// The joints: ends that meet exactly, and ends that meet none paired
// within the drawing tolerance.
void WindowOffset::StretchMerge::findJoints() {
  Groups nodes(2 * m);
  std::vector<uint8_t> alone(2 * m, 0);
  Cells cells;  // the ends meeting none, by cell
  joinExactEnds(nodes, alone, cells);
  pairNearEnds(nodes, alone, cells);
  node.assign(2 * m, 0), degree.assign(2 * m, 0), firstAt.assign(2 * m, -1), secondAt.assign(2 * m, -1);
  for (int32_t e = 0; e < 2 * m; ++e) {
    const int32_t v = node[e] = nodes.root(e);
    (degree[v]++ == 0 ? firstAt[v] : secondAt[v]) = e;
  }
}

// The end the next piece is entered at, where a joint of two leads on.
int32_t WindowOffset::StretchMerge::onward(int32_t left) const {
  const int32_t v = node[left];
  if (degree[v] != 2) return -1;
  const int32_t g = firstAt[v] == left ? secondAt[v] : firstAt[v];
  return g / 2 == left / 2 ? -1 : g;
}

// The run of pieces not yet seen from the end `entered` on, through joints
// of two.
std::vector<Along> WindowOffset::StretchMerge::walk(int32_t entered) {
  std::vector<Along> run;
  for (int32_t e = entered; e >= 0 && !seen[e / 2]; e = onward(e ^ 1)) {
    seen[e / 2] = 1;
    run.push_back(Along{pieces[e / 2], e % 2 == 1});
  }
  return run;
}

// Whether any two pieces of the run go on as one stretch.
bool WindowOffset::StretchMerge::anyToMerge(const std::vector<Along>& run, bool closed, double rounding) const {
  bool any = false;
  for (size_t i = 0; i + 1 < run.size() + (closed ? 1 : 0) && !any; ++i) {
    const Along& a = run[i];
    const Along& b = run[(i + 1) % run.size()];
    any = tiny(objects[a.obj]) || tiny(objects[b.obj]) || goesOn({&a, 1}, b, w.joining_, rounding);
  }
  if (!any && closed) any = turnedCurveIn(run, w.joining_);
  // A circle drawn as a few arcs about centres a few units apart.
  if (!any && closed) {
    const CadObject& c = objects[run[0].obj];
    bool one = true;
    for (const Along& s : run) {
      const CadObject& o = objects[s.obj];
      one = one && o.kind == KindArc && !tiny(o) && s.reversed == run[0].reversed && sameCircle(o, c);
      any = any || o.x3 != c.x3 || o.y3 != c.y3 || o.radius != c.radius;
    }
    any = any && one;
  }
  return any;
}

// A closed run begun at a corner, so no stretch runs through the start;
// best at a corner of two pieces that are no joint.
void WindowOffset::StretchMerge::startAtCorner(std::vector<Along>& run, double rounding) const {
  size_t start = run.size();
  // Whether run[i] goes on from the piece before it, told once for both
  // looks: 0 no, 1 yes, 2 not told yet.
  std::vector<uint8_t> goeson(run.size(), 2);
  const auto corner = [&](size_t i) {
    const Along& before = run[(i + run.size() - 1) % run.size()];
    if (goeson[i] == 2) goeson[i] = goesOn({&before, 1}, run[i], w.joining_, rounding);
    return goeson[i] == 0;
  };
  for (const bool either : {false, true})
    for (size_t i = 0; i < run.size() && start == run.size(); ++i) {
      const Along& before = run[(i + run.size() - 1) % run.size()];
      if (corner(i) && (either || (!tiny(objects[run[i].obj]) && !tiny(objects[before.obj])))) start = i;
    }
  // A circle drawn as arcs has no corner: it is begun anywhere.
  if (start == run.size()) start = 0;
  std::rotate(run.begin(), run.begin() + static_cast<std::ptrdiff_t>(start), run.end());
}

// The run parted into stretches, each piece going on with the one before
// it where it can.
WindowOffset::StretchMerge::Stretches WindowOffset::StretchMerge::stretchesOf(const std::vector<Along>& run,
                                                                              double rounding) const {
  Stretches out;
  double turned = 0;  // storedTurn(out.back())
  for (size_t k = 0; k < run.size(); ++k) {
    const Along& s = run[k];
    const bool across = k >= 2 && liesAcross(out.back(), s, run[k - 2], w.joining_);
    if (!out.empty() && !across && goesOn(out.back(), s, w.joining_, rounding, turned)) {
      out.back().push_back(s);
      turned += storedTurn(s);
    } else {
      out.push_back({s});
      turned = storedTurn(s);
    }
  }
  return out;
}

// Whether stretch i is arcs of the next one's circle (the end of a curve a
// line runs into at a tangent).
bool WindowOffset::StretchMerge::ofNextCircle(const Stretches& out, size_t i) {
  if (i + 1 >= out.size() || straightish(arcOf(out[i + 1]))) return false;
  const Along& c = arcOf(out[i + 1]);
  for (const Along& s : out[i])
    if (objects[s.obj].kind != KindArc || s.reversed != c.reversed || !sameCircle(objects[s.obj], objects[c.obj]))
      return false;
  return true;
}

// A short stretch left before an arc goes with the stretch before it, or,
// first, where it turns back on that one or where it is arcs of the next
// one's circle, with the next; one turning back on both stays on its own,
// but a joining piece lying across the long line after it goes back with
// the stretch before it.
void WindowOffset::StretchMerge::joinShortStretches(Stretches& out) const {
  for (size_t i = 0; i < out.size() && out.size() > 1;) {
    if (!straightish(arcOf(out[i])) || runLength(out[i]) >= JOINTGAP) {
      ++i;
    } else if (ofNextCircle(out, i) && !turnsBack(out[i].back(), out[i + 1].front(), w.joining_)) {
      out[i + 1].insert(out[i + 1].begin(), out[i].begin(), out[i].end());
      out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (i > 0 && (!turnsBack(out[i - 1].back(), out[i].front(), w.joining_) ||
                         (i + 1 < out.size() && liesAcross(out[i], out[i + 1].front(), out[i - 1].back(), w.joining_)))) {
      out[i - 1].insert(out[i - 1].end(), out[i].begin(), out[i].end());
      out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (i + 1 < out.size() && !turnsBack(out[i].back(), out[i + 1].front(), w.joining_)) {
      out[i + 1].insert(out[i + 1].begin(), out[i].begin(), out[i].end());
      out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

// A closed run stays two stretches at least (a circle is never one piece
// closing on itself): its one stretch is parted about halfway along.
void WindowOffset::StretchMerge::halve(Stretches& out) {
  const double half = runLength(out[0]) / 2;
  double along = 0;
  size_t cut = 1;
  for (; cut + 1 < out[0].size(); ++cut)
    if ((along += lengthOf(objects[out[0][cut - 1].obj])) >= half) break;
  out.push_back(std::vector<Along>(out[0].begin() + static_cast<std::ptrdiff_t>(cut), out[0].end()));
  out[0].resize(cut);
}

// Runs of a curve written as many short arcs, fitted as fewer arcs, each
// on the side of them that the click lies on.
void WindowOffset::StretchMerge::fitCurves(const std::vector<Along>& run, Stretches& out, Fitted& fitted) const {
  size_t longest = 0;
  for (size_t i = 0, j = 0; i < out.size(); i = std::max(j, i + 1)) {
    for (j = i; j < out.size() && curvePiece(out[j], w.joining_) && (j == i || curveGoesOn(out[j - 1][0], out[j][0]));)
      ++j;
    longest = std::max(longest, j - i);
  }
  if (longest < CURVERUN) return;
  std::vector<pocketloop::Element> loop;
  for (const Along& s : run) loop.push_back(pocketloop::elementOf(s.obj, !s.reversed));
  const bool in = pocketloop::insidePolygon(pocketloop::polygonOf(loop), w.f_.offsetsidepointx, w.f_.offsetsidepointy);
  const int side = (pocketloop::signedArea(loop) > 0) == in ? 1 : -1;
  Stretches grouped;
  for (size_t i = 0, j = 0; i < out.size(); i = j) {
    for (j = i + 1; j < out.size() && curvePiece(out[j], w.joining_) && curvePiece(out[j - 1], w.joining_) &&
                    curveGoesOn(out[j - 1][0], out[j][0]);)
      ++j;
    if (j - i < CURVERUN) {
      grouped.insert(grouped.end(), out.begin() + static_cast<std::ptrdiff_t>(i),
                     out.begin() + static_cast<std::ptrdiff_t>(j));
      continue;
    }
    // Along the run, each fitted arc as long as it fits.
    std::vector<Along> arcs;
    for (size_t a = i; a < j; ++a) arcs.push_back(out[a][0]);
    for (FittedGroup& g : fitRun(arcs, side)) {
      if (g.fit) fitted[g.arcs.front().obj] = *g.fit;
      grouped.push_back(std::move(g.arcs));
    }
  }
  out = std::move(grouped);
}

// The temporary arc a stretch is offset as: on the arc's circle from the
// run's start to its end, stored counter-clockwise (from the run's end when
// it goes clockwise); false once the store is full.
bool WindowOffset::StretchMerge::appendArc(const std::vector<Along>& st, const Along* common, const Fitted& fitted,
                                           bool tinyarcs) {
  if (!roomFor(w.f_.objnum, 3, "objects")) {
    w.full_ = true;
    return false;
  }
  const Along& ref = common ? *common : arcOf(st);
  const bool cw = ref.reversed;
  CadObject a = objects[ref.obj];
  const double hint = turnedBy(st, tinyarcs);
  planecurves::Pt p = runStart(st.front()), q = runEnd(st.back());
  if (const auto fit = fitted.find(st.front().obj); fit != fitted.end()) {
    a.x3 = roundhalf(fit->second.cx), a.y3 = roundhalf(fit->second.cy);
    a.radius = (a.radius < 0 ? -1 : 1) * roundhalf(fit->second.r);
  } else if (offItsCircle(st, a, p, q, common && st.size() == 1)) {
    if (common) {
      const double R = std::fabs(static_cast<double>(a.radius));
      for (planecurves::Pt* v : {&p, &q}) {
        const double l = std::hypot(v->x - a.x3, v->y - a.y3);
        if (l > 0) *v = {a.x3 + R / l * (v->x - a.x3), a.y3 + R / l * (v->y - a.y3)};
      }
    } else {
      throughEnds(a, p, q, cw, hint);
    }
  }
  const planecurves::Pt from = cw ? q : p, to = cw ? p : q;
  const auto [begin, sweep] = sweepAbout(a, from, to, hint);
  a.beginangle = roundhalf(begin);
  a.endangle = roundhalf(begin + sweep);
  a.x1 = roundhalf(from.x), a.y1 = roundhalf(from.y);
  a.x2 = roundhalf(to.x), a.y2 = roundhalf(to.y);
  selectedobj[w.f_.objnum] = 1;
  appendObject(a, true);
  return true;
}

// The temporary piece k standing for the stretch's pieces, and its ends
// for their outer ends.
void WindowOffset::StretchMerge::record(const std::vector<Along>& st, int32_t k, bool tinyarcs) {
  if (w.tempfirst_ < 0) w.tempfirst_ = k;
  w.templast_ = k;
  w.anytemp_ = true;
  std::vector<int32_t>& of = w.members_[k];
  for (const Along& s : st) w.stretch_[s.obj] = k, of.push_back(s.obj);
  // The stretch's ends are its outer pieces' ends, as stored.
  const int32_t in = 2 * st.front().obj + (st.front().reversed ? 1 : 0);
  const int32_t out = 2 * st.back().obj + (st.back().reversed ? 0 : 1);
  const bool swapped = (!straightish(arcOf(st)) || tinyarcs) && arcOf(st).reversed;
  outer[in] = 2 * k + (swapped ? 1 : 0);
  outer[out] = 2 * k + (swapped ? 0 : 1);
}

// A stretch of more than one piece put in as one temporary line or arc;
// false once the store is full. A circle drawn as arcs, each about its own
// centre, is offset on one circle, an arc alone in its stretch too: the
// offsets of circles a few units apart would meet anywhere round them,
// where they cross.
bool WindowOffset::StretchMerge::placeStretch(const std::vector<Along>& st, const Along* common, const Fitted& fitted) {
  const auto offCommon = [&]() {
    const CadObject& c = objects[common->obj];
    const CadObject& o = objects[st[0].obj];
    return o.kind == KindArc && (o.x3 != c.x3 || o.y3 != c.y3 || o.radius != c.radius);
  };
  if (w.full_ || (st.size() < 2 && !(common && offCommon()))) return true;
  const int32_t k = w.f_.objnum;
  const bool tinyarcs = onTinyArcs({st.data(), st.size() - 1}, st.back());
  if (straightish(arcOf(st)) && !tinyarcs) {
    const planecurves::Pt a = runStart(st.front()), b = runEnd(st.back());
    if (!tempLine(roundhalf(a.x), roundhalf(a.y), roundhalf(b.x), roundhalf(b.y))) {
      w.full_ = true;
      return false;
    }
  } else if (!appendArc(st, common, fitted, tinyarcs)) {
    return false;
  }
  record(st, k, tinyarcs);
  return true;
}

// One run of pieces through joints of two (`closed`: closing on itself)
// merged into stretches, each put in as one piece.
void WindowOffset::StretchMerge::mergeRun(std::vector<Along> run, bool closed) {
  if (run.size() < 2) return;
  const double rounding = missAsDrawn(run, w.drawn_, w.joining_);
  if (!anyToMerge(run, closed, rounding)) return;
  if (closed) startAtCorner(run, rounding);
  Stretches out = stretchesOf(run, rounding);
  joinShortStretches(out);
  if (closed && out.size() == 1) halve(out);
  Fitted fitted;
  if (closed) fitCurves(run, out, fitted);
  // Other stretches are offset on the circle through their ends only
  // where that keeps to their arcs; those of a circle drawn as arcs, on
  // its one circle.
  if (!commonCircle(out, closed, rounding))
    partedWhereStray(out, rounding, [&](const std::vector<Along>& st) { return fitted.count(st.front().obj) > 0; });
  // A circle drawn as arcs is offset as its halves on one circle, as a
  // circle drawn whole is.
  const Along* common = commonCircle(out, closed, rounding);
  for (const std::vector<Along>& st : out)
    if (!placeStretch(st, common, fitted)) return;
}

// An end of a piece as the contours are followed: its own, or its
// stretch's where it is an outer end of one; -1 where it is inside one.
int32_t WindowOffset::StretchMerge::endOfPiece(int32_t e) const {
  const int32_t obj = pieces[e / 2];
  if (w.stretch_[obj] < 0) return 2 * obj + e % 2;
  const auto it = outer.find(2 * obj + e % 2);
  return it == outer.end() ? -1 : it->second;
}

// The pairs, as the contours are followed: by ends of the pieces left.
void WindowOffset::StretchMerge::keepPairs() {
  for (int32_t e = 0; e < 2 * m; ++e)
    if (paired[e] >= 0) {
      const int32_t a = endOfPiece(e), b = endOfPiece(paired[e]);
      if (a >= 0 && b >= 0) w.pair_[a] = b;
    }
}

// Runs of pieces that are one stretch of a contour, however they were
// drawn: lines along one line, arcs of one circle, and pieces shorter than
// the drawing tolerance, which belong to the joint or the stretch they lie
// in. Each run of more than one piece is offset as one temporary line or
// arc standing for its pieces, so the shape gets the ring it gets drawn
// whole. Runs go only through joints of two pieces, never through a point
// where more meet.
void WindowOffset::mergeStretches() {
  StretchMerge merge(*this);
  merge.gatherPieces();
  if (merge.m < 2) return;
  merge.findJoints();
  merge.seen.assign(merge.m, 0);
  // Runs from a point where no contour simply runs on, then the closed ones.
  for (int32_t e = 0; e < 2 * merge.m; ++e)
    if (!merge.seen[e / 2] && merge.degree[merge.node[e]] != 2) merge.mergeRun(merge.walk(e), false);
  for (int32_t k = 0; k < merge.m; ++k)
    if (!merge.seen[k]) merge.mergeRun(merge.walk(2 * k), true);
  if (static_cast<int32_t>(parent_.size()) < f_.objnum) parent_.resize(f_.objnum, -1);
  merge.keepPairs();
}

// By end of each piece (2k, 2k + 1): the piece drawn there, travelled so
// that the end is its start or its end, which a gap there is judged by. A
// stretch offset as one lies on a circle fitted through its own ends;
// where it is short, ends moved within the tolerance tilt that circle off
// the drawn one by several times as much, and two arcs of one circle either
// side of a gap, each fitted on its own, no longer run on into each other.
// Its ends run on along the members whose ends they are.
std::vector<pocketloop::Element> WindowOffset::drawnAtEnds(const std::vector<int32_t>& pieces,
                                                           const std::vector<pocketloop::Element>& els) const {
  std::vector<pocketloop::Element> out;
  out.reserve(2 * els.size());
  for (size_t k = 0; k < els.size(); ++k)
    for (const bool second : {false, true}) {
      const pocketloop::Element& e = els[k];
      out.push_back(e);
      const auto it = members_.find(pieces[k]);
      if (it == members_.end()) continue;
      const double x = second ? e.x2 : e.x1, y = second ? e.y2 : e.y1;
      double best = JOINTGAP;
      for (const int32_t m : it->second) {
        const CadObject& o = objects[m];
        if (o.kind != KindLine && o.kind != KindArc) continue;
        const pocketloop::Element p = pocketloop::elementOf(m, true);
        if (!((p.arc ? p.sweep * p.r : std::hypot(p.x2 - p.x1, p.y2 - p.y1)) > JOINTGAP)) continue;
        for (const bool last : {false, true}) {
          const double d = last ? std::hypot(p.x2 - x, p.y2 - y) : std::hypot(p.x1 - x, p.y1 - y);
          if (d < best) best = d, out.back() = pocketloop::elementOf(m, last == second);
        }
      }
    }
  return out;
}

// The gaps closeNarrowGaps closes or names, and the pieces they close.
struct WindowOffset::GapClosing {
  WindowOffset& w;
  std::vector<int32_t>& pieces;
  std::vector<pocketloop::Element> els;  // by piece, as it is now
  double D = 0;                          // the tool's width
  std::vector<narrowgaps::Gap> gaps;
  // By piece: as cut back to its crossings, and the ends cut off; by gap:
  // closed at a crossing.
  std::vector<pocketloop::Element> cut;
  std::vector<std::vector<pocketloop::Element>> stubs;
  std::vector<uint8_t> crossed;
  struct Tee {
    size_t gap;
    narrowgaps::End from, to;  // the short line's end, the crossing
  };
  std::vector<Tee> tees;

  GapClosing(WindowOffset& offset, std::vector<int32_t>& p) : w(offset), pieces(p) {}
  std::vector<pocketloop::Element> asDrawn() const;
  bool findGaps();
  void findCrossing(size_t k);
  void findCrossings();
  void cutBackAtCrossings();
  int32_t closeWith(const narrowgaps::End& from, const narrowgaps::End& to);
  narrowgaps::End endOf(int32_t e) const {
    const pocketloop::Element& p = els[e / 2];
    return e % 2 ? narrowgaps::End{p.x2, p.y2} : narrowgaps::End{p.x1, p.y1};
  }
  ToolpathState::OffsetGap namedGap(const narrowgaps::Gap& g) const;
  void closeTees();
  void closeGaps();
};

// The drawing as drawn, to tell its gaps from those the exact drawing left
// where it dropped a piece.
std::vector<pocketloop::Element> WindowOffset::GapClosing::asDrawn() const {
  std::vector<pocketloop::Element> drawn;
  for (int32_t i = 0; i < w.drawncount_; ++i)
    if (selectedobj[i] && (objects[i].kind == KindLine || objects[i].kind == KindArc))
      drawn.push_back(pocketloop::elementOf(i, true));
  for (const int32_t i : w.setaside_) drawn.push_back(pocketloop::elementOf(i, true));
  return drawn;
}

// The gaps to close or name, and the loose ends left unresolved; whether
// there are any gaps.
bool WindowOffset::GapClosing::findGaps() {
  els.reserve(pieces.size());
  for (const int32_t i : pieces) els.push_back(pocketloop::elementOf(i, true));
  const std::vector<pocketloop::Element> drawn = asDrawn();
  D = w.f_.drilldiameter * conv.cmtomach;
  std::vector<int32_t> unresolved;
  gaps = narrowgaps::closingGaps(els, D / 2.0, std::max(D, w.apart_), drawn, w.drawnAtEnds(pieces, els), &unresolved);
  for (const int32_t e : unresolved) {
    const pocketloop::Element& p = els[e / 2];
    w.unresolved_.push_back(e % 2 ? narrowgaps::End{p.x2, p.y2} : narrowgaps::End{p.x1, p.y1});
  }
  return !gaps.empty();
}

// Two lines that run past each other and cross meet at their crossing:
// that is the corner, however far apart their ends lie, and nothing is
// open there. A line joining their ends would make a small loop beyond it
// that crosses the outline; instead each is cut back to the crossing (a
// temporary copy standing for it), and the ends cut off are kept as stubs
// that the ring on their side must keep clear of.
//
// One line run past another that stops short of it (a T) is cut back to
// the crossing in the same way, its end beyond kept as a stub, and the
// short one is run on to the crossing by a joining piece: the drawing is
// open there by as far as it stops short, and that gap is named.
void WindowOffset::GapClosing::findCrossing(size_t k) {
  // Past the crossing by more than the store's rounding of an end.
  constexpr double CROSSED = 2.0;
  const narrowgaps::Gap& g = gaps[k];
  const pocketloop::Element& pa = els[g.a / 2];
  const pocketloop::Element& pb = els[g.b / 2];
  // A line drawn in pieces (a side and the joining piece at its far end,
  // or chords in line) is one line here: it crosses as any line.
  if (pa.arc || pb.arc || g.a / 2 == g.b / 2) return;
  const double ax = pa.x2 - pa.x1, ay = pa.y2 - pa.y1, bx = pb.x2 - pb.x1, by = pb.y2 - pb.y1;
  const double la = std::hypot(ax, ay), lb = std::hypot(bx, by), c = ax * by - ay * bx;
  if (!(std::fabs(c) > 1e-9 * la * lb)) return;
  // The crossing's share along each, from its first end.
  const double u = ((pb.x1 - pa.x1) * by - (pb.y1 - pa.y1) * bx) / c;
  const double v = ((pb.x1 - pa.x1) * ay - (pb.y1 - pa.y1) * ax) / c;
  // Within both, the end of each in the gap beyond it; or within one, and
  // beyond the other's end in the gap by less than the radius. A line's
  // end in the gap may lie past the crossing by less than the tolerance
  // (two sides of a sharp point, one stopping short of it and the other,
  // its end moved, running a little across it): they cross all the same,
  // and a line joining their ends would run back along them and cross the
  // outline.
  const auto within = [](double t, double l, bool second) {
    return (second ? 1 - t : t) * l > CROSSED && (second ? t : 1 - t) * l > JOINTGAP;
  };
  const bool ina = within(u, la, g.a % 2), inb = within(v, lb, g.b % 2);
  const auto shortBy = [](double t, double l, bool second) { return (second ? t - 1 : -t) * l; };
  const double runa = shortBy(u, la, g.a % 2), runb = shortBy(v, lb, g.b % 2);
  const bool teea = !ina && inb && runa > 0 && runa < D / 2.0, teeb = ina && !inb && runb > 0 && runb < D / 2.0;
  if (!(ina && inb) && !teea && !teeb) return;
  const double x = roundhalf(pa.x1 + u * ax), y = roundhalf(pa.y1 + u * ay);
  if (teea || teeb) {
    const int32_t e = teea ? g.a : g.b;
    const pocketloop::Element& p = els[e / 2];
    tees.push_back({k, e % 2 ? narrowgaps::End{p.x2, p.y2} : narrowgaps::End{p.x1, p.y1}, {x, y}});
  }
  for (const int32_t e : {g.a, g.b}) {
    if ((teea && e == g.a) || (teeb && e == g.b)) continue;
    pocketloop::Element& cutback = cut[e / 2];
    const pocketloop::Element& was = els[e / 2];
    pocketloop::Element stub;
    stub.x1 = x, stub.y1 = y;
    stub.x2 = e % 2 ? was.x2 : was.x1, stub.y2 = e % 2 ? was.y2 : was.y1;
    stubs[e / 2].push_back(stub);
    (e % 2 ? cutback.x2 : cutback.x1) = x, (e % 2 ? cutback.y2 : cutback.y1) = y;
  }
  crossed[k] = 1;
}

void WindowOffset::GapClosing::findCrossings() {
  cut = els;
  stubs.resize(els.size());
  crossed.assign(gaps.size(), 0);
  for (size_t k = 0; k < gaps.size(); ++k) findCrossing(k);
}

// Each piece cut back at a crossing is replaced by a temporary copy cut
// so, which stands for it wherever it was referred to.
void WindowOffset::GapClosing::cutBackAtCrossings() {
  for (size_t k = 0; k < els.size() && !w.full_; ++k) {
    if (stubs[k].empty()) continue;
    const int32_t old = pieces[k];
    if (!w.appendExact(cut[k], old)) {
      w.full_ = true;
      break;
    }
    const int32_t now = w.f_.objnum - 1;
    w.drawn_.resize(w.f_.objnum, -1);
    w.drawn_[now] = old < static_cast<int32_t>(w.drawn_.size()) && w.drawn_[old] >= 0 ? w.drawn_[old] : old;
    for (int32_t& e : w.exact_)
      if (e == old) e = now;
    if (old < static_cast<int32_t>(w.exact_.size()) && w.exact_[old] < 0) w.exact_[old] = now;
    // The pieces of a stretch cut back lead to the copy, as pieces made
    // exact do (the clicked piece is found through them); the copy stands
    // for them through the stretch.
    for (int32_t& e : w.stretch_)
      if (e == old) e = now;
    if (auto it = w.dropped_.find(old); it != w.dropped_.end()) w.dropped_[now] = it->second;
    w.stubs_[now] = std::move(stubs[k]);
    selectedobj[old] = 0;
    if (old < w.drawncount_) w.setaside_.push_back(old);
    pieces[k] = now;
    w.addEnds(now);
  }
}

// A line closing a gap joins the outline's pieces; -1 once the store is full.
int32_t WindowOffset::GapClosing::closeWith(const narrowgaps::End& from, const narrowgaps::End& to) {
  pocketloop::Element e;
  e.x1 = from.x, e.y1 = from.y, e.x2 = to.x, e.y2 = to.y;
  if (!w.appendExact(e, -1)) {
    w.full_ = true;
    return -1;
  }
  const int32_t made = w.f_.objnum - 1;
  pieces.push_back(made);
  w.addEnds(made);
  return made;
}

// A gap as the drawing has it: midway between its ends, as wide as they
// lie apart.
ToolpathState::OffsetGap WindowOffset::GapClosing::namedGap(const narrowgaps::Gap& g) const {
  const narrowgaps::End a = endOf(g.a), b = endOf(g.b);
  return ToolpathState::OffsetGap{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0, g.width, g.open};
}

// The short line of each T run on to the crossing, and its gap named.
void WindowOffset::GapClosing::closeTees() {
  for (const Tee& t : tees) {
    if (w.full_) break;
    const int32_t made = closeWith(t.from, t.to);
    if (made < 0) break;
    const narrowgaps::Gap& g = gaps[t.gap];
    w.gapof_[made] = g.asDrawn ? UNNAMED : w.f_.offsetwindowgaps.size();
    if (g.asDrawn) continue;
    // A line that stops short of the other by more than the tolerance
    // leaves the outline open by that much. One that reaches it within the
    // tolerance leaves open only the miss of the two ends.
    const double width = std::hypot(t.to.x - t.from.x, t.to.y - t.from.y);
    if (width > JOINTGAP)
      w.f_.offsetwindowgaps.push_back({(t.from.x + t.to.x) / 2.0, (t.from.y + t.to.y) / 2.0, width, false});
    else
      w.f_.offsetwindowgaps.push_back(namedGap(g));
  }
}

// The other gaps: each closed but one left open, and each named but one
// the exact drawing made.
void WindowOffset::GapClosing::closeGaps() {
  for (size_t k = 0; k < gaps.size(); ++k) {
    const narrowgaps::Gap& g = gaps[k];
    if (crossed[k]) continue;
    const narrowgaps::End a = endOf(g.a), b = endOf(g.b);
    if (!g.open) {
      // Two lines left short of their corner are run on to it, so the
      // outline is the one drawn closed; other gaps are closed straight
      // across, as is one where a line reaches the corner but for the
      // unit or two its end was rounded by.
      std::vector<narrowgaps::End> through{a, b};
      narrowgaps::End x;
      constexpr double ROUNDED = 2.0;
      if (narrowgaps::cornerOf(els, g.a, g.b, D, x) && std::hypot(x.x - a.x, x.y - a.y) > ROUNDED &&
          std::hypot(x.x - b.x, x.y - b.y) > ROUNDED)
        through = {a, x, b};
      for (size_t j = 1; j < through.size() && !w.full_; ++j) {
        const int32_t made = closeWith(through[j - 1], through[j]);
        if (made < 0) break;
        // A gap the exact drawing made itself is closed but never named.
        w.gapof_[made] = g.asDrawn ? UNNAMED : w.f_.offsetwindowgaps.size();
      }
      if (w.full_) break;
    }
    if (g.open && !g.asDrawn) w.opengaps_.push_back({a, b, w.f_.offsetwindowgaps.size()});
    if (!g.asDrawn) w.f_.offsetwindowgaps.push_back(namedGap(g));
  }
}

// An outline open by more than the drawing tolerance but less than the
// tool's radius looks closed, and is cut as closed: a joining line across
// each gap that closes a loop (a temporary piece, as the exact drawing's
// joining pieces are) makes its contour closed, so that its ring keeps to
// the clicked side all round, and what lies in it nests as in a closed
// outline. One open wider, but by less than the tool's width, stays open.
// Each such gap is kept for the user to be told of.
void WindowOffset::closeNarrowGaps(std::vector<int32_t>& pieces) {
  if (closedAsDrawn_) return;
  GapClosing closing(*this, pieces);
  if (!closing.findGaps()) return;
  closing.findCrossings();
  closing.cutBackAtCrossings();
  closing.closeTees();
  closing.closeGaps();
  n_ = std::clamp(f_.objnum, 0, MAXOBJECTS);
  parent_.resize(n_, -1);
  stretch_.resize(n_, -1);
  made_.resize(n_, 0);
  unringed_.resize(n_, 0);
  taken_.resize(n_, 0);
  placed_.resize(n_, -1);
}

// An open chain no longer than twice the drawing tolerance, one of whose
// ends lies within the tolerance of an end of a closed contour's piece, is
// a chord of that contour's joint: where a joint's ends miss by up to the
// tolerance either side of a short chord, the exact drawing may close the
// joint past the chord and leave it hanging from one end. It is no chain
// of its own, and its offset would be a stray piece beside the ring, in
// the part the ring goes round. It stands with the piece it meets, as a
// corner piece dropped at a joint does: that contour's ring is held clear
// of it as drawn, and it goes with the sources the ring replaces. The
// chain the user clicked beside is left as it is; a chain shorter than the
// tolerance is a joint already and is never offset.
//
// So too a longer chain, shorter than the tool's radius, that meets nothing
// at either end beside a gap closed past it (gapBeside), or hangs from a
// closed contour's joint by one end and meets nothing at the other (or
// meets that contour near a joint at each end): a chord whose end was
// moved off the joint, the joint closed past it. It
// sticks out of that outline as drawn, and the ring must keep clear of it
// as of the outline; offset as a chain of its own, its ring would be
// another contour's, and the outline's ring would pass it nearer than the
// tool allows.
void WindowOffset::foldSpursIntoJoints() {
  const double spur = toolRadius();
  const double longest = std::max(2 * JOINTGAP, spur);
  const auto lengthOfContour = [](const Contour& c) {
    double length = 0;
    for (const Step& s : c.steps) length += lengthOf(objects[s.obj]);
    return length;
  };
  const auto spurry = [&](const Contour& c) {
    if (c.closed || c.focus || c.steps.empty()) return false;
    const double length = lengthOfContour(c);
    return length >= JOINTGAP && length <= longest;
  };
  if (std::none_of(contours_.begin(), contours_.end(), spurry)) return;
  // The ends of the contours that hold spurs, each with the piece it
  // belongs to, as made and as drawn: where fine chords were fitted into
  // one piece, the joint a chain hangs from lies inside that piece, and
  // only the chords as drawn end there.
  std::unordered_map<uint64_t, std::vector<std::pair<Point, int32_t>>> hostends;
  std::unordered_map<int32_t, size_t> hostof;  // by piece of a closed contour: the contour
  const auto addHostEnds = [&](int32_t q, int32_t piece) {
    const CadObject& o = objects[q];
    for (const Point e : {Point{o.x1, o.y1}, Point{o.x2, o.y2}})
      hostends[keyOf(cellOf(e.x), cellOf(e.y))].push_back({e, piece});
  };
  for (const Contour& c : contours_)
    if (holdsSpurs(c, lengthOfContour(c), longest))
      for (const Step& s : c.steps) {
        if (c.closed) hostof[s.obj] = static_cast<size_t>(&c - contours_.data());
        addHostEnds(s.obj, s.obj);
        sourcesOf(s.obj, [&](int32_t q) { addHostEnds(q, s.obj); });
      }
  // The piece of a contour that holds spurs with an end within the
  // tolerance of p, as made or as drawn, or -1.
  const auto metAt = [&](Point p) {
    const int64_t reach = static_cast<int64_t>(std::ceil(JOINTGAP));
    for (int64_t i = cellOf(p.x - reach); i <= cellOf(p.x + reach); ++i)
      for (int64_t j = cellOf(p.y - reach); j <= cellOf(p.y + reach); ++j)
        if (auto it = hostends.find(keyOf(i, j)); it != hostends.end())
          for (const auto& [e, piece] : it->second)
            if (withinJointGap(static_cast<double>(e.x) - p.x, static_cast<double>(e.y) - p.y)) return piece;
    return int32_t{-1};
  };
  // Whether a piece other than the step's own has an end within the
  // tolerance of p. A piece lying on the step's own (its twin: a gap's
  // line closed along a chord moved across it) is the step's own piece
  // drawn again, and meets nothing of its own.
  const auto metsAny = [&](Point p, const Step& own) {
    bool met = false;
    nearby(p, [&](int32_t q) {
      if (met || q == own.obj || q >= n_ || twin_[q] == own.obj || !selectedobj[q]) return;
      const CadObject& o = objects[q];
      if (o.kind != KindLine && o.kind != KindArc) return;
      for (const Point e : {Point{o.x1, o.y1}, Point{o.x2, o.y2}})
        met = met || withinJointGap(static_cast<double>(e.x) - p.x, static_cast<double>(e.y) - p.y);
    });
    return met;
  };
  // Whether pieces a and b are of one closed contour: a chain shorter than
  // the tool's radius that meets it at both ends, near two joints of it,
  // is a stretch of that outline between two of its gaps (chords whose
  // ends were moved off their joints, each landing by another joint), the
  // gaps closed past it. The outline's ring must keep clear of it as
  // drawn; offset as a chain of its own, it leaves the ring passing it
  // nearer than the tool allows. Where the drawing's ends meet exactly,
  // such a chain parts the region and is no chain.
  const auto onOneOutline = [&](int32_t a, int32_t b) {
    if (a < 0 || b < 0) return false;
    const auto ia = hostof.find(a), ib = hostof.find(b);
    return ia != hostof.end() && ib != hostof.end() && ia->second == ib->second;
  };
  std::erase_if(contours_, [&](const Contour& c) {
    if (!spurry(c)) return false;
    const double length = lengthOfContour(c);
    const Point first = endOf(c.steps.front(), false), last = endOf(c.steps.back(), true);
    const int32_t atfirst = metAt(first);
    int32_t met = atfirst >= 0 ? atfirst : metAt(last);
    if (met < 0 && !metsAny(first, c.steps.front()) && !metsAny(last, c.steps.back()))
      met = gapBeside(first, last, spur);
    if (met < 0) return false;
    // Longer than a joint's chord, it hangs by one end only, or by both
    // from one closed outline (onOneOutline).
    const Point other = atfirst >= 0 ? last : first;
    if (length > 2 * JOINTGAP && metsAny(other, atfirst >= 0 ? c.steps.back() : c.steps.front()) &&
        !onOneOutline(met, metAt(other)))
      return false;
    std::vector<int32_t> sources;
    for (const Step& s : c.steps) sourcesOf(s.obj, [&](int32_t q) { sources.push_back(q); });
    std::vector<int32_t>& dropped = dropped_[met];
    dropped.insert(dropped.end(), sources.begin(), sources.end());
    for (const int32_t q : sources)
      if (q >= 0) {
        if (static_cast<size_t>(q) >= spur_.size()) spur_.resize(static_cast<size_t>(q) + 1, 0);
        spur_[q] = 1;
      }
    return true;
  });
}

// The piece closing a gap of a closed contour beside which a free chain
// lies, from `first` to `last`: each end within `reach` of an end of the
// piece, one at each; the nearest such, or -1. A chord whose ends were
// both moved off their joints meets nothing, and the gap it was drawn
// across is closed straight past it: it sticks out of that outline as
// drawn, as a chord hanging from a joint does, and the ring must keep
// clear of it as of the outline. Offset as a chain of its own, or refused,
// it would leave the outline's ring passing it nearer than the tool
// allows.
int32_t WindowOffset::gapBeside(Point first, Point last, double reach) const {
  int32_t best = -1;
  double nearest = 0;
  const auto apart = [](Point a, Point b) {
    return std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
  };
  for (const Contour& d : contours_) {
    if (!d.closed) continue;
    for (const Step& s : d.steps) {
      if (!gapof_.count(s.obj)) continue;
      const CadObject& o = objects[s.obj];
      const Point a{o.x1, o.y1}, b{o.x2, o.y2};
      const double miss =
          std::min(std::max(apart(first, a), apart(last, b)), std::max(apart(first, b), apart(last, a)));
      if (miss <= reach && (best < 0 || miss < nearest)) best = s.obj, nearest = miss;
    }
  }
  return best;
}

// Whether a chain hanging from this contour's joint is folded into it: a
// closed contour, or an open one longer than any chain so folded. An
// outline left open past a gap is an outline still: the chord hanging from
// it belongs to it as drawn, and where the outline is refused the chord
// goes with it; offset as a chain of its own, its ring would run into the
// outline. A chain that may itself be folded holds none, so no sources
// are dropped twice.
bool WindowOffset::holdsSpurs(const Contour& c, double length, double longest) {
  return c.closed || length > longest;
}

// How many closed contours of the window hold each closed one, by the
// regions they bound.
void WindowOffset::nest() {
  std::vector<Region> regions;
  std::vector<Contour*> of;
  for (Contour& c : contours_)
    if (c.closed) {
      regions.push_back({&c.loop, c.area, c.extent});
      of.push_back(&c);
    }
  const std::vector<int> depth = nestingDepths(regions, JOINTGAP);
  for (size_t i = 0; i < of.size(); ++i) of[i]->depth = depth[i];
}

// An open chain that goes round, through gaps left open, back to itself
// (openAround) is an outline the user drew open wider than the tool's
// radius. Its offset belongs on the side its nesting against the clicked
// outline gives, as a closed outline's ring does: the side point the
// contour before it left (inside a hole clicked inside, say) says nothing
// of it. Its depth is told by the closed contours round a point of it,
// and it goes round the clicked one or not; a chain that does not go round
// keeps the side point's side.
void WindowOffset::sideByNesting(Contour& c, const Contour& clicked, bool clickedinside) {
  offsetwindow::Outline out;
  openAround(c, out);
  if (out.around.empty() || clicked.loop.empty()) return;
  const double area = pocketloop::signedArea(out.around);
  if (!(std::fabs(area) > 1.0)) return;
  const pocketloop::Element on = pocketloop::elementOf(c.steps.front().obj, !c.steps.front().reversed);
  int depth = 0;
  for (Contour& d : contours_)
    if (d.closed && pocketloop::insidePolygon(outlineOf(d), on.x1, on.y1)) ++depth;
  const bool round = pocketloop::insidePolygon(pocketloop::polygonOf(out.around), clicked.loop.front().x1,
                                               clicked.loop.front().y1);
  const int apart = depth - (clicked.depth + (round ? 1 : 0));
  const bool in = (apart % 2 == 0) == clickedinside;
  c.side = (area > 0) == in ? 1 : -1;
}

// The contour the user clicked beside: the one through the clicked piece.
// Where the piece bounds two contours (an edge they share), the click names
// the one it lies in.
WindowOffset::Contour* WindowOffset::clickedContour(double fx, double fy) {
  Contour* clicked = nullptr;
  for (Contour& c : contours_) {
    if (!c.focus) continue;
    if (!clicked) clicked = &c;
    if (c.closed && pocketloop::insidePolygon(outlineOf(c), fx, fy)) return &c;
  }
  return clicked;
}

// A piece drawn again has one offset for all its copies: each is replaced
// by it when the first is. A piece that bounds two contours is replaced
// only when both have their ring.
void WindowOffset::shareMade() {
  for (int32_t i = 0; i < n_; ++i)
    if (unringed_[i]) sourcesOf(i, [&](int32_t s) { made_[s] = 0; });
  std::vector<uint8_t> groupmade(n_, 0);
  for (int32_t i = 0; i < n_; ++i)
    if (twin_[i] >= 0) sourcesOf(i, [&](int32_t s) { groupmade[twin_[i]] |= made_[s]; });
  for (int32_t i = 0; i < n_; ++i)
    if (twin_[i] >= 0 && groupmade[twin_[i]]) sourcesOf(i, [&](int32_t s) { made_[s] = 1; });
}

// The side of the piece's travel on which the offset engine puts its
// offset for the side point (px, py).
int WindowOffset::sideOf(const Step& s, double px, double py) const {
  const CadObject& o = objects[s.obj];
  const int way = s.reversed ? -1 : 1;
  if (o.kind == KindArc) {
    const double D = f_.drilldiameter * conv.cmtomach;
    const double R = o.radius, dc = std::hypot(static_cast<double>(o.x3) - px, static_cast<double>(o.y3) - py);
    const bool inward = R <= D ? std::fabs(dc - R * 0.5) < std::fabs(R * 1.5 - dc) : dc < R;
    return inward ? way : -way;  // the centre lies on the positive side of an arc run forward
  }
  const double cr = (static_cast<double>(o.x2) - o.x1) * (py - o.y1) - (static_cast<double>(o.y2) - o.y1) * (px - o.x1);
  return cr > 0 ? way : -way;
}

// The ends by which piece a of a contour goes on to piece b, a named first.
Touch WindowOffset::jointOf(const Step& a, const Step& b) {
  const bool afirst = a.reversed, bfirst = !b.reversed;
  Touch t;
  t.ff = afirst && bfirst, t.fs = afirst && !bfirst, t.sf = !afirst && bfirst, t.ss = !afirst && !bfirst;
  return t;
}

// Every piece of the contour offset to its side, each joined to the one
// before at the joint the contour was followed through. The side point
// handed to the offset engine lies beside the middle of the piece, where
// no other end can mislead it. Returns the steps that have an offset, in
// the order their offsets were stored.
std::vector<int> WindowOffset::offsetContour(const Contour& c, int side) {
  const double D = f_.drilldiameter * conv.cmtomach, r = D / 2.0;
  const Step* firstmade = nullptr;
  const Step* lastmade = nullptr;
  std::vector<int> made;
  for (const Step& s : c.steps) {
    if (full_) return made;
    const CadObject& o = objects[s.obj];
    const int way = s.reversed ? -1 : 1;
    if (o.kind == KindArc) {
      const double R = o.radius, h = R <= D ? R / 2.0 : r;
      const bool inward = side == way;
      const double am = (static_cast<double>(o.beginangle) + o.endangle) / 2.0 / 3600.0 * PI / 180.0;
      const double at = inward ? R - h : R + h;
      f_.offsetsidepointx = o.x3 + at * std::cos(am), f_.offsetsidepointy = o.y3 + at * std::sin(am);
    } else {
      const double dx = static_cast<double>(o.x2) - o.x1, dy = static_cast<double>(o.y2) - o.y1;
      const double l = std::hypot(dx, dy), k = l > 0 ? side * way * r / l : 0.0;
      f_.offsetsidepointx = (o.x1 + o.x2) / 2.0 - k * dy, f_.offsetsidepointy = (o.y1 + o.y2) / 2.0 + k * dx;
    }
    f_.offsetobj = s.obj;
    offsetdoneobj[s.obj] = 1;
    TakenJoints joints;
    joints.given = true;
    if (lastmade) joints.previous = jointOf(*lastmade, s);
    if (c.closed && &s == &c.steps.back() && firstmade) joints.closing = jointOf(s, *firstmade);
    const TakingJoints taking(joints);
    if (offsetOne(s.obj) == OffsetOutcome::Made) {
      if (!firstmade) firstmade = &s;
      lastmade = &s;
      made.push_back(static_cast<int>(&s - c.steps.data()));
    }
  }
  return made;
}

namespace {

// Whether the pieces of a stretch, in its order, are lines each meeting
// the next at a point they share exactly (as drawn, or as the exact
// drawing made them meet): a curve written as chords, or a line drawn in
// pieces. Where pieces meet only across a miss (joining pieces, ends
// paired), or are arcs too short to bend off their chord, the drawing's
// own miss is the slack its ring is held to.
bool chordsMeetingExactly(const std::vector<int32_t>& pieces, const Joining& joining) {
  for (size_t i = 0; i < pieces.size(); ++i) {
    const CadObject& o = objects[pieces[i]];
    if (o.kind != KindLine || joiningPiece(joining, pieces[i])) return false;
    if (i == 0) continue;
    const CadObject& p = objects[pieces[i - 1]];
    const auto at = [&](int32_t x, int32_t y) { return (x == p.x1 && y == p.y1) || (x == p.x2 && y == p.y2); };
    if (!at(o.x1, o.y1) && !at(o.x2, o.y2)) return false;
  }
  return true;
}

// How far the ends of `pieces` lie off the line `e` towards `normal` (a
// unit normal of it), at most; 0 where none does.
double bulgeTowards(const std::vector<int32_t>& pieces, const pocketloop::Element& e, planecurves::Pt normal) {
  double most = 0;
  for (const int32_t m : pieces)
    for (const planecurves::Pt v : {planecurves::Pt{double(objects[m].x1), double(objects[m].y1)},
                                    planecurves::Pt{double(objects[m].x2), double(objects[m].y2)}})
      most = std::max(most, (v.x - e.x1) * normal.x + (v.y - e.y1) * normal.y);
  return most;
}

// Whether the joint of two lines, their unit normals towards the ring u
// and w, moved along its bisector until both lie `by` farther towards the
// ring, moves no farther than the drawing tolerance: by / cos(half the
// turn). A stretch's pieces longer than the tolerance keep within its
// allowance of its line; one shorter may lie farther off it (a round end's
// chord turned into the long line it meets, the end it shares with that
// line standing out towards the ring), and the line is moved clear of
// that end too wherever its joints move so little.
bool liftsBy(planecurves::Pt u, planecurves::Pt w, double by) {
  const double h2 = (u.x + w.x) * (u.x + w.x) + (u.y + w.y) * (u.y + w.y);  // 4 cos^2 of half the turn
  return 4 * by * by <= JOINTGAP * JOINTGAP * h2;
}

// Whether the joint of two lines, their unit normals towards the ring u and
// w, moved along its bisector until both lie a stretch's allowance farther
// towards the ring, moves no farther than the drawing tolerance: it moves
// ONESTRETCH / cos(half the turn), which grows without bound as the lines
// turn back on each other. A farther move would take the corner off the
// drawing by more than any rule may.
bool liftsWithin(planecurves::Pt u, planecurves::Pt w) { return liftsBy(u, w, ONESTRETCH); }

// The joint v of two lines, their unit normals u and w towards the ring
// (see liftsWithin), moved along the bisector until both lines lie `by`
// farther towards the ring there; stored to units, the point of the store
// nearest that moves both at least as far.
planecurves::Pt movedJoint(planecurves::Pt v, planecurves::Pt u, planecurves::Pt w, double by) {
  const planecurves::Pt h{u.x + w.x, u.y + w.y};
  const double lh2 = h.x * h.x + h.y * h.y;  // 4 cos^2 of half the turn
  const double k = 2 * by / lh2;
  const planecurves::Pt at{v.x + k * h.x, v.y + k * h.y};
  const auto enough = [&](double x, double y) {
    return (x - v.x) * u.x + (y - v.y) * u.y >= by && (x - v.x) * w.x + (y - v.y) * w.y >= by;
  };
  planecurves::Pt best{std::round(at.x), std::round(at.y)};
  double nearest = HUGE_VAL;
  for (int dx = -1; dx <= 2; ++dx)
    for (int dy = -1; dy <= 2; ++dy) {
      const double x = std::floor(at.x) + dx, y = std::floor(at.y) + dy, d = std::hypot(x - at.x, y - at.y);
      if (enough(x, y) && d < nearest) nearest = d, best = {x, y};
    }
  return best;
}

// The end of the stretch `pieces` at the joint v: its chord there, the end
// of it away from v; v itself where no chord of it ends there.
planecurves::Pt chordEndAwayFrom(const std::vector<int32_t>& pieces, planecurves::Pt v) {
  for (const int32_t m : pieces) {
    const CadObject& o = objects[m];
    if (o.x1 == v.x && o.y1 == v.y) return {double(o.x2), double(o.y2)};
    if (o.x2 == v.x && o.y2 == v.y) return {double(o.x1), double(o.y1)};
  }
  return v;
}

// A stretch offset as its chords keeps them where they are drawn; where it
// meets a line moved clear of its own chords, the joint they share moves
// all the same. Moved along the bisector of the two lines, it would drag
// the end chord off its line, turned about its far end: a notch towards
// the ring between that chord and the next, which the ring held to the
// region does not round at the radius. So the joint v moves along the end
// chord's own line instead, run on past v until it lies `by` towards the
// ring (unit normal u) off the moved line, whose other end is `far`: the
// chord stays on its line, longer, and the outline turns no more than it
// was drawn to. The run's end stands off the moved line's chords no
// farther than the line itself is moved, so the ring keeps as near the
// drawing as the lift lets it; the run only shortens the moved line, and
// is taken where it eats no more than half of it and every end of that
// line's chords `chords` alongside the run lies behind the chord's line
// (`nc` its unit normal towards the ring, `from` its far end). Else none,
// and the joint moves along the bisector.
std::optional<planecurves::Pt> runOnAlongChord(planecurves::Pt v, planecurves::Pt from, planecurves::Pt nc,
                                                planecurves::Pt u, planecurves::Pt far, double by,
                                                const std::vector<int32_t>& chords) {
  using planecurves::dot;
  const double l = planecurves::dist(v, from);
  if (!(l > 0)) return std::nullopt;
  const planecurves::Pt d = (1 / l) * (v - from);
  const double towards = dot(u, d);
  if (!(towards > 0)) return std::nullopt;
  const double run = by / towards;
  if (2 * run > planecurves::dist(v, far)) return std::nullopt;
  const planecurves::Pt at = v + run * d;
  // Stored to units: the nearest point as far off the moved line, not
  // behind the chord's line.
  const auto enough = [&](planecurves::Pt q) { return dot(q - v, u) >= by && dot(q - from, nc) >= 0; };
  std::optional<planecurves::Pt> best;
  for (int dx = -1; dx <= 2; ++dx)
    for (int dy = -1; dy <= 2; ++dy) {
      const planecurves::Pt q{std::floor(at.x) + dx, std::floor(at.y) + dy};
      if (enough(q) && (!best || planecurves::dist(q, at) < planecurves::dist(*best, at))) best = q;
    }
  if (!best) return std::nullopt;
  // The moved line's chord ends alongside the run, behind the chord's line.
  const double len = planecurves::dist(v, far);
  const planecurves::Pt e = (1 / len) * (far - v);
  const double passed = dot(*best - v, e);
  for (const int32_t m : chords)
    for (const planecurves::Pt q : {planecurves::Pt{double(objects[m].x1), double(objects[m].y1)},
                                    planecurves::Pt{double(objects[m].x2), double(objects[m].y2)}})
      if (dot(q - v, e) < passed + 1.0 && dot(q - from, nc) > 0.5) return std::nullopt;
  return best;
}

}  // namespace

// A straight stretch is offset as one line from its first piece's start to
// its last piece's end, and the joints between may lie off that line by up
// to ONESTRETCH: a curve written as fine chords bulges off it all along.
// Where they lie off it towards the ring, the ring, a radius from the line,
// would come as much nearer the chords than the tool's radius, though they
// meet exactly. So, for the offset and the ring's trim, each such line of
// the closed contour `c` is moved towards its ring (`side`, as
// offsetContour takes it) until every joint of its chords lies on it or
// behind it; past ONESTRETCH (a piece shorter than the tolerance at its
// end) only where its joints allow it (see liftsBy), and a line that
// cannot be moved so far is offset as its chords. Each of its ends moves
// with the end of the line it meets, along the bisector of their joint,
// as far as the one of the two that needs more: the contour stays closed,
// and each line moves at least as far as it needs all along. Only a line
// between lines that meet it exactly is moved: one moved off an arc it
// runs into at a tangent would leave the arc's offset circle. The stretches stay as they are, and no
// joint moves farther than the drawing tolerance (see liftsWithin): at an
// acute corner, where lettering's strokes meet in a notch, the joint moves
// some times as far as the chords bulge, and the lines beside it are moved
// all the same where both are as drawn. The stretches whose chords then
// all lie on or behind their lines are named `held`: their ring keeps the
// radius from the chords as drawn. With `runon`, a stuck stretch's joint
// with a line moved is moved along its end chord where it may be (see
// runOnAlongChord); `runsOn` tells whether any may.
WindowOffset::Lifted WindowOffset::liftStretches(Contour& c, int side, bool runon) const {
  Lifted lifted;
  const size_t n = c.steps.size();
  const auto stretch = [&](const Step& s) { return members_.count(s.obj) > 0; };
  if (!c.closed || c.loop.size() != n || n < 3 || members_.empty() ||
      std::none_of(c.steps.begin(), c.steps.end(), stretch))
    return lifted;
  // Each line's unit normal towards the ring, as travelled; none for an arc.
  std::vector<planecurves::Pt> normal(n, {0, 0});
  for (size_t k = 0; k < n; ++k) {
    const pocketloop::Element& e = c.loop[k];
    const double dx = e.x2 - e.x1, dy = e.y2 - e.y1, l = std::hypot(dx, dy);
    if (!e.arc && l > 1.0) normal[k] = {-dy * side / l, dx * side / l};
  }
  const auto isLine = [&](size_t k) { return normal[k].x != 0 || normal[k].y != 0; };
  // Whether step k is a line as drawn, or a stretch of chords as drawn
  // meeting exactly: at an acute corner, only such lines are moved, so a
  // joint the rules made meet, its pieces moved or joined, keeps its place.
  const auto drawnExactly = [&](size_t k) {
    const int32_t obj = c.steps[k].obj;
    if (obj < drawncount_) return true;
    const auto it = members_.find(obj);
    return it != members_.end() && chordsMeetingExactly(it->second, joining_) &&
           std::all_of(it->second.begin(), it->second.end(), [&](int32_t m) { return m < drawncount_; });
  };
  // Whether the joint after step k is one a line's end may be moved along.
  const auto movable = [&](size_t k) {
    const size_t j = (k + 1) % n;
    const pocketloop::Element &a = c.loop[k], &b = c.loop[j];
    if (!isLine(k) || !isLine(j) || a.x2 != b.x1 || a.y2 != b.y1) return false;
    const double h2 = (normal[k].x + normal[j].x) * (normal[k].x + normal[j].x) +
                      (normal[k].y + normal[j].y) * (normal[k].y + normal[j].y);
    return h2 >= 1.0 || (liftsWithin(normal[k], normal[j]) && drawnExactly(k) && drawnExactly(j));
  };
  // How far each line moves, the stretches held, and those stuck.
  std::vector<double> lift(n, 0.0);
  std::vector<uint8_t> stuck(n, 0);
  for (size_t k = 0; k < n; ++k) {
    const auto it = members_.find(c.steps[k].obj);
    if (!isLine(k) || it == members_.end() || !chordsMeetingExactly(it->second, joining_)) continue;
    const double most = bulgeTowards(it->second, c.loop[k], normal[k]);
    const size_t before = (k + n - 1) % n, after = (k + 1) % n;
    const bool moves = most > 0 && movable(k) && movable(before);
    // Past a stretch's allowance, only as far as both its joints move
    // within the tolerance (see liftsBy); else it is offset as its chords.
    const bool clears = moves && (most <= ONESTRETCH || (liftsBy(normal[before], normal[k], most) &&
                                                         liftsBy(normal[k], normal[after], most)));
    if (clears) lift[k] = most;
    if (!(most > 0) || clears) lifted.held.push_back(c.steps[k].obj);
    stuck[k] = !clears && most > 1.0;
  }
  // The joints moved: after step k, to `to[k]`.
  std::vector<std::optional<planecurves::Pt>> to(n);
  for (size_t k = 0; k < n; ++k)
    if (const double by = std::max(lift[k], lift[(k + 1) % n]); by > 0)
      to[k] = movedJoint({c.loop[k].x2, c.loop[k].y2}, normal[k], normal[(k + 1) % n], by);
  lifted.runsOn = runStuckChordsOn(c, stuck, lift, normal, side, to, runon);
  for (size_t k = 0; k < n; ++k) {
    const size_t before = (k + n - 1) % n;
    if (!to[k] && !to[before]) continue;
    const Step& s = c.steps[k];
    CadObject& o = objects[s.obj];
    lifted.moved.push_back({s.obj, o});
    const auto put = [&](const std::optional<planecurves::Pt>& v, bool first) {
      if (!v) return;
      const bool objfirst = first != s.reversed;  // the object's own first end
      (objfirst ? o.x1 : o.x2) = roundhalf(v->x), (objfirst ? o.y1 : o.y2) = roundhalf(v->y);
    };
    put(to[before], true), put(to[k], false);
    c.loop[k] = pocketloop::elementOf(s.obj, !s.reversed);
    c.polygon.clear();
  }
  stuckAsChords(c, stuck, to, lifted);
  return lifted;
}

// A stretch whose chords bulge towards its ring by more than a unit of the
// store, that cannot be moved clear of them (beside a corner too acute to
// move their joint within the tolerance, or a joint the rules made meet),
// is offset as its chords: a ring a radius from its line would come as
// much nearer them than the tool allows, on a drawing whose joints meet
// exactly. So is one bulging past a stretch's allowance farther than its
// joints can move within the tolerance (see liftsBy). Its chords meet
// exactly, so the contour stays closed; a joint it shares with a line
// moved (`to`) moves the chord's end with it.
void WindowOffset::stuckAsChords(Contour& c, const std::vector<uint8_t>& stuck,
                                 const std::vector<std::optional<planecurves::Pt>>& to, Lifted& lifted) const {
  const size_t n = c.steps.size();
  if (std::find(stuck.begin(), stuck.end(), 1) == stuck.end()) return;
  // The chords of step k in its travel: their chain from the end of the
  // first that the second does not share, turned where the step runs the
  // other way (its ends may have moved with a neighbour's).
  const auto chordsOf = [&](size_t k) {
    std::vector<Step> out;
    const std::vector<int32_t>& pieces = members_.at(c.steps[k].obj);
    const CadObject &a = objects[pieces[0]], &b = objects[pieces[1]];
    const bool shared = (a.x1 == b.x1 && a.y1 == b.y1) || (a.x1 == b.x2 && a.y1 == b.y2);
    Point at = shared ? Point{a.x2, a.y2} : Point{a.x1, a.y1};
    const Point start = at;
    for (const int32_t m : pieces) {
      const CadObject& o = objects[m];
      const bool reversed = !(o.x1 == at.x && o.y1 == at.y);
      out.push_back({m, reversed});
      at = reversed ? Point{o.x1, o.y1} : Point{o.x2, o.y2};
    }
    const pocketloop::Element& e = c.loop[k];
    if (std::hypot(e.x1 - start.x, e.y1 - start.y) > std::hypot(e.x1 - at.x, e.y1 - at.y)) {
      std::reverse(out.begin(), out.end());
      for (Step& s : out) s.reversed = !s.reversed;
    }
    return out;
  };
  const auto moveEnd = [&](const Step& s, bool leaving, const std::optional<planecurves::Pt>& v) {
    if (!v) return;
    CadObject& o = objects[s.obj];
    lifted.moved.push_back({s.obj, o});
    const bool objfirst = leaving == s.reversed;
    (objfirst ? o.x1 : o.x2) = roundhalf(v->x), (objfirst ? o.y1 : o.y2) = roundhalf(v->y);
  };
  std::vector<Step> steps;
  bool any = false;
  for (size_t k = 0; k < n; ++k) {
    const std::vector<Step> chords = stuck[k] ? chordsOf(k) : std::vector<Step>{};
    if (chords.empty()) {
      steps.push_back(c.steps[k]);
      continue;
    }
    moveEnd(chords.front(), false, to[(k + n - 1) % n]);
    moveEnd(chords.back(), true, to[k]);
    steps.insert(steps.end(), chords.begin(), chords.end());
    any = true;
  }
  if (!any) return;
  lifted.steps = c.steps, lifted.loop = c.loop;
  c.steps = std::move(steps);
  c.loop.clear();
  for (const Step& s : c.steps) c.loop.push_back(pocketloop::elementOf(s.obj, !s.reversed));
  c.polygon.clear();
}

// Whether a joint of a stuck stretch with a line moved clear of its chords
// may be moved along the stretch's end chord (see runOnAlongChord) rather
// than along their bisector; `runon`, each such joint is so moved.
bool WindowOffset::runStuckChordsOn(const Contour& c, const std::vector<uint8_t>& stuck,
                                    const std::vector<double>& lift, const std::vector<planecurves::Pt>& normal,
                                    int side, std::vector<std::optional<planecurves::Pt>>& to, bool runon) const {
  const size_t n = c.steps.size();
  bool any = false;
  for (size_t k = 0; k < n; ++k) {
    // The joint after step k, between steps k and j.
    const size_t j = (k + 1) % n;
    if (!to[k] || stuck[k] == stuck[j]) continue;
    const size_t held = stuck[k] ? k : j, moved = stuck[k] ? j : k;
    if (!(lift[moved] > 0)) continue;
    const planecurves::Pt v{c.loop[k].x2, c.loop[k].y2};
    const planecurves::Pt from = chordEndAwayFrom(members_.at(c.steps[held].obj), v);
    // The chord's normal towards the ring, as travelled.
    const planecurves::Pt a = stuck[k] ? from : v, b = stuck[k] ? v : from;
    const double l = planecurves::dist(a, b);
    if (!(l > 0)) continue;
    const planecurves::Pt nc{-(b.y - a.y) * side / l, (b.x - a.x) * side / l};
    const pocketloop::Element& e = c.loop[moved];
    const planecurves::Pt far = stuck[k] ? planecurves::Pt{e.x2, e.y2} : planecurves::Pt{e.x1, e.y1};
    if (const auto at = runOnAlongChord(v, from, nc, normal[moved], far, lift[moved],
                                        members_.at(c.steps[moved].obj))) {
      any = true;
      if (runon) to[k] = at;
    }
  }
  return any;
}

// The ring of `c`, its lines lifted (`lifted`), made from objects[from]
// on and trimmed; false where it was trimmed away. A stuck stretch's
// joint moved along the bisector with a lifted line drags its end chord
// off the drawing (see runOnAlongChord); most rings hold the radius all
// the same, and those are kept as they are. Where the ring does not keep
// the radius from its contour, it is made again with each such joint run
// on along the chord instead, and that ring taken where it keeps it.
bool WindowOffset::ringMade(Contour& c, int side, int32_t from, Lifted& lifted) {
  const std::vector<int> made = offsetContour(c, side);
  const bool trimmed = !c.closed || trimRing(c, from, made);
  if (!c.closed || !trimmed || !lifted.runsOn || full_) return trimmed;
  std::vector<CadObject> ring(objects + from, objects + f_.objnum);
  if (ringtrim::keepsRadiusOf(ring, c.loop, toolRadius())) return trimmed;
  // Made again with the joints run on; the first ring back where that
  // keeps no better.
  const std::vector<uint8_t> wasmade = made_;
  const auto clearFrom = [&] {
    for (int32_t k = from; k < f_.objnum; ++k) eraseObject(objects[k]), objects[k] = emptyobject;
    f_.objnum = from;
  };
  putBack(c, lifted);
  clearFrom();
  Lifted again = liftStretches(c, side, true);
  const std::vector<int> remade = offsetContour(c, side);
  if (!full_ && trimRing(c, from, remade) &&
      ringtrim::keepsRadiusOf(std::vector<CadObject>(objects + from, objects + f_.objnum), c.loop, toolRadius())) {
    lifted = std::move(again);
    return true;
  }
  putBack(c, again);
  clearFrom();
  made_ = wasmade;
  lifted = liftStretches(c, side);
  if (!roomFor(from, static_cast<int32_t>(ring.size()), "objects")) {
    full_ = true;
    return true;
  }
  for (size_t k = 0; k < ring.size(); ++k) objects[from + static_cast<int32_t>(k)] = ring[k], drawOffset(ring[k]);
  f_.objnum = from + static_cast<int32_t>(ring.size());
  return trimmed;
}

// The lines liftStretches moved, and the contour's loop, as they were.
void WindowOffset::putBack(Contour& c, const Lifted& lifted) const {
  for (const auto& [obj, o] : lifted.moved | std::views::reverse) objects[obj] = o;
  if (!lifted.steps.empty()) c.steps = lifted.steps, c.loop = lifted.loop, c.polygon.clear();
  for (size_t k = 0; k < c.steps.size() && !lifted.moved.empty(); ++k)
    c.loop[k] = pocketloop::elementOf(c.steps[k].obj, !c.steps[k].reversed);
  if (!lifted.moved.empty()) c.polygon.clear();
}

namespace {

// For each of the drawn pieces `pieces`, the miss of its own joints, told
// among the contour's pieces as drawn `all` (sorted, with their misses
// `misses`): a joint's other piece may be one the contour takes as it is
// drawn. The tolerance for a piece not among them. A piece among them is
// allowed no more than `drawing`, the widest any end of the outline lies
// from its nearest neighbour: a chord shorter than the tolerance, or one
// the rules dropped from a run of them, is told the miss across it,
// between the longer pieces' ends either side, farther apart than any two
// ends as drawn, and a ring let come that much nearer it cuts into the
// stroke where the chord stands out.
std::vector<double> missesOf(const std::vector<int32_t>& all, const std::vector<double>& misses,
                             const std::vector<int32_t>& pieces, double drawing) {
  std::vector<double> out;
  out.reserve(pieces.size());
  for (const int32_t q : pieces) {
    const auto at = std::lower_bound(all.begin(), all.end(), q);
    out.push_back(at != all.end() && *at == q ? std::min(misses[static_cast<size_t>(at - all.begin())], drawing)
                                              : JOINTGAP);
  }
  return out;
}

// The box round a line, or round an arc's ends and whole circle.
boxindex::BoxIndex::Box wholeCircleBox(const pocketloop::Element& e, size_t id = 0) {
  const double r = e.arc ? e.r : 0, cx = e.arc ? e.cx : e.x1, cy = e.arc ? e.cy : e.y1;
  return {std::min({e.x1, e.x2, cx - r}), std::min({e.y1, e.y2, cy - r}), std::max({e.x1, e.x2, cx + r}),
          std::max({e.y1, e.y2, cy + r}), id};
}

}  // namespace

// The pieces as drawn, lines and arcs, not among `besides` (sorted), whose
// boxes come within `reach` of the box round `loop`: those a ring of the
// loop may come near, other than the loop's own (a corner piece dropped, a
// speck, another outline). By object, in order.
std::vector<int32_t> WindowOffset::piecesWithin(const std::vector<pocketloop::Element>& loop, double reach,
                                                const std::vector<int32_t>& besides) {
  std::vector<int32_t> out;
  if (loop.empty()) return out;
  if (!drawnboxes_) {
    std::vector<boxindex::BoxIndex::Box> boxes;
    for (int32_t i = 0; i < drawncount_; ++i)
      if (objects[i].kind == KindLine || objects[i].kind == KindArc)
        boxes.push_back(wholeCircleBox(pocketloop::elementOf(i, true), static_cast<size_t>(i)));
    drawnboxes_.emplace(std::move(boxes));
  }
  double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
  for (const pocketloop::Element& e : loop) {
    const boxindex::BoxIndex::Box b = wholeCircleBox(e);
    x0 = std::min(x0, b.x0), y0 = std::min(y0, b.y0), x1 = std::max(x1, b.x1), y1 = std::max(y1, b.y1);
  }
  drawnboxes_->meeting(x0 - reach, y0 - reach, x1 + reach, y1 + reach, [&](size_t i) {
    if (!std::binary_search(besides.begin(), besides.end(), static_cast<int32_t>(i))) out.push_back(static_cast<int32_t>(i));
  });
  std::sort(out.begin(), out.end());
  return out;
}

// The closed contour's ring, made from `from` on (`made`: the steps each
// of its pieces offsets), held to the region the tool reaches on its side:
// kept as made where it keeps the tool radius from the contour all round,
// made again from the region's boundary where it does not. False when no
// closed ring keeps the radius: nothing is left of it.
bool WindowOffset::trimRing(const Contour& c, int32_t from, const std::vector<int>& made) {
  const int32_t to = f_.objnum;
  if (full_ || from >= to) return true;
  std::vector<CadObject> ring(objects + from, objects + to);
  const bool left = c.side > 0;  // the offsets lie on the left of the travel
  // The stubs on the ring's side stick out of the contour where its lines
  // were cut back to their crossing: the tool keeps clear of them too. Each
  // is a spike of the contour, out from the crossing and back.
  std::vector<pocketloop::Element> contour;
  std::vector<int> element = made;
  if (!stubs_.empty()) {
    const bool inward = (c.area > 0) == left;
    std::vector<int> at(c.loop.size(), 0);
    const auto spike = [&](const pocketloop::Element& stub) {
      pocketloop::Element out = stub, back = stub;
      std::swap(back.x1, back.x2), std::swap(back.y1, back.y2);
      contour.push_back(out), contour.push_back(back);
    };
    // The stubs of step k cut off at its start (`first`) or at its end,
    // on the ring's side.
    const auto stubsOf = [&](size_t k, bool first, auto&& visit) {
      const auto it = stubs_.find(c.steps[k].obj);
      if (it == stubs_.end()) return;
      const pocketloop::Element& e = c.loop[k];
      for (const pocketloop::Element& stub : it->second) {
        if ((stub.x1 == e.x1 && stub.y1 == e.y1) != first) continue;
        if (pocketloop::inside(c.loop, (stub.x1 + stub.x2) / 2, (stub.y1 + stub.y2) / 2) == inward) visit(stub);
      }
    };
    // At a crossing, the next step's stub first: each spike then leaves
    // the crossing at an angle to the piece before it, not straight on.
    const size_t n = c.loop.size();
    for (size_t k = 0; k < n; ++k) {
      at[k] = static_cast<int>(contour.size());
      contour.push_back(c.loop[k]);
      stubsOf((k + 1) % n, true, spike);
      stubsOf(k, false, spike);
    }
    if (contour.size() == c.loop.size()) contour.clear();
    for (int& i : element)
      if (!contour.empty() && i >= 0 && i < static_cast<int>(at.size())) i = at[i];
  }
  // The pieces as drawn that the contour's own pieces stand for where they
  // are not those pieces themselves: moved to meet, dropped at a corner, or
  // merged into one stretch. In a drawing whose ends all meet exactly,
  // nothing is moved or dropped, and a piece of a stretch drawn on its very
  // line or circle is part of the contour: the ring keeps the radius from
  // it as from the contour, and it is not looked at again. Where joints
  // were mended, each drawn piece is allowed the miss of its own joints;
  // where none was, no joint's miss tells what the rest may stand off.
  std::vector<pocketloop::Element> drawn;
  std::vector<int32_t> drawnids;
  for (const Step& s : c.steps)
    sourcesOf(s.obj, [&](int32_t q) {
      if (q != s.obj && q >= 0 && q < f_.objnum && (objects[q].kind == KindLine || objects[q].kind == KindArc) &&
          !(closedAsDrawn_ && onLineOrCircleOf(objects[q], objects[s.obj])))
        drawn.push_back(pocketloop::elementOf(q, true)), drawnids.push_back(q);
    });
  std::vector<double> misses;
  std::vector<int32_t> all;
  double apart = 0;
  if (!drawn.empty() && !closedAsDrawn_) {
    all = asDrawn(c).drawn;
    apart = asdrawn::endsApart(all);
    misses = missesOf(all, asdrawn::jointMisses(all), drawnids, apart);
  }
  const auto around = [&] {
    ringtrim::Around out;
    out.miss = apart;
    std::vector<int32_t> besides = drawnids;
    std::sort(besides.begin(), besides.end());
    for (const int32_t q : piecesWithin(c.loop, toolRadius() + JOINTGAP, besides))
      out.pieces.push_back(pocketloop::elementOf(q, true));
    return out;
  };
  const ringtrim::Outcome outcome =
      ringtrim::trim(ring, element, contour.empty() ? c.loop : contour, toolRadius(), left,
                     drawn, misses, around);
  if (outcome == ringtrim::Outcome::Nothing) ring.clear();
  // Pieces trimmed down to a unit or so may keep their ends at one stored
  // point: they are left out, as every generator leaves them out.
  const size_t kept = ring.size();
  std::erase_if(ring, movesNowhere);
  if (outcome == ringtrim::Outcome::Kept && ring.size() == kept) return true;
  const int32_t count = static_cast<int32_t>(ring.size());
  if (count > to - from && !roomFor(from, count, "objects")) {
    full_ = true;
    return true;
  }
  for (int32_t k = from; k < to; ++k) eraseObject(objects[k]);
  for (int32_t k = 0; k < count; ++k) {
    objects[from + k] = ring[k];
    drawOffset(ring[k]);
  }
  for (int32_t k = from + count; k < to; ++k) objects[k] = emptyobject;
  f_.objnum = from + count;
  f_.offsetlastobj = std::clamp(f_.offsetlastobj, 0, std::max(f_.objnum - 1, 0));
  f_.offsetfirstobj = std::clamp(f_.offsetfirstobj, 0, std::max(f_.objnum - 1, 0));
  if (count > 0) return true;
  // No offset of these sources is left to replace them.
  for (const Step& s : c.steps)
    if (s.obj < n_) sourcesOf(s.obj, [&](int32_t q) { made_[q] = 0; });
  return false;
}

// Every ring of a closed outline lies on the click's side of the outlines
// as drawn: in as many of them as the click, odd or even (the clicked
// outline's ring on the click's side of it, an outline one deeper or
// shallower with its ring on its other side). The drawn pieces of the
// window tell it, whatever the contours were found to be; gaps as wide as
// the tool's radius are passed over. So also where the clicked outline was
// left open by the rules: the click still tells its side. Where every
// drawn piece stands in a closed contour found, the rules lost no outline
// and left none open: each ring is held to its own contour, and rings are
// not kept from other contours, so nothing is asked.
void WindowOffset::tellSidesAsDrawn(double fx, double fy, bool clickedclosed) {
  sides_.reset(), clickparity_ = -1, chainsheld_ = clickedclosed;
  if (takenWhole()) return;
  sides_.emplace(piecesAsDrawn(), JOINTGAP, toolRadius());
  clickparity_ = sides_->parity(fx, fy);
}

// The lines and arcs of the window as the user drew them: a parabola by
// the lines of its run.
std::vector<int32_t> WindowOffset::piecesAsDrawn() const {
  std::vector<int32_t> pieces;
  for (int32_t i = 0; i < drawncount_; ++i)
    if (selectedobj[i] && (objects[i].kind == KindLine || objects[i].kind == KindArc)) pieces.push_back(i);
  for (const int32_t i : setaside_)
    if (i < drawncount_ && !selectedobj[i]) pieces.push_back(i);
  for (int32_t i = tempfirst_; anytemp_ && i <= templast_; ++i)
    if (i < static_cast<int32_t>(parent_.size()) && parent_[i] >= 0 && isParabola(objects[parent_[i]])) pieces.push_back(i);
  return pieces;
}

// By object: whether it stands in a closed contour found.
std::vector<uint8_t> WindowOffset::inClosedContours() const {
  std::vector<uint8_t> found(static_cast<size_t>(std::max(f_.objnum, 0)), 0);
  for (const Contour& c : contours_)
    if (c.closed)
      for (const Step& s : c.steps)
        sourcesOf(s.obj, [&](int32_t q) {
          if (q >= 0 && q < static_cast<int32_t>(found.size())) found[static_cast<size_t>(q)] = 1;
        });
  return found;
}

// Whether every drawn line and arc of the window stands in a closed
// contour found.
bool WindowOffset::takenWhole() const {
  const std::vector<uint8_t> found = inClosedContours();
  for (int32_t i = 0; i < drawncount_; ++i)
    if (selectedobj[i] && (objects[i].kind == KindLine || objects[i].kind == KindArc) && !found[static_cast<size_t>(i)])
      return false;
  for (const int32_t i : setaside_)
    if (i < drawncount_ && !selectedobj[i] && !found[static_cast<size_t>(i)]) return false;
  return true;
}

// The clicked chain refused as part of an outline that looks closed (see
// refuseUnresolved): the click was beside that outline, not beside a
// chain, and the side it gives the chains after it is no side of theirs.
// Each of them, a piece of that outline or of another the rules left open,
// is held to the side of the outlines as drawn, as where the clicked
// outline was found closed.
void WindowOffset::clickedBesideAnOutline() { chainsheld_ = true; }

// The first piece of an open chain's offset that the outlines as drawn
// put on the other side from the click: a chain the rules could not close
// (an outline broken past its gaps) is offset on the side of the one
// before it, which is as often as not inside the part. Only where the
// click is beside a closed outline, or beside one refused (see
// clickedBesideAnOutline): beside a chain, the click gives the chains
// their side.
asdrawn::Finding WindowOffset::otherSideAsDrawn(const std::vector<pocketloop::Element>& made) const {
  if (!sides_ || clickparity_ < 0 || !chainsheld_) return {};
  for (size_t k = 0; k < made.size(); ++k) {
    // Each piece: a chain's offset is no ring, and may run across an
    // outline it was not held to.
    const pocketloop::Element& e = made[k];
    double x = (e.x1 + e.x2) / 2, y = (e.y1 + e.y2) / 2;
    if (e.arc) {
      const double a = std::atan2(e.y1 - e.cy, e.x1 - e.cx) + e.turn * e.sweep / 2;
      x = e.cx + e.r * std::cos(a), y = e.cy + e.r * std::sin(a);
    }
    if (const int parity = sides_->parity(x, y); parity >= 0 && parity != clickparity_)
      return {asdrawn::Fault::OtherSide, x, y};
  }
  return {};
}

namespace {

// The parts of `e` that do not lie past the point `p` a piece leaves along
// `t` (a unit vector), added to `out`: those where (X - p).t <= 0.
void notPast(const pocketloop::Element& e, planecurves::Pt p, planecurves::Pt t, std::vector<pocketloop::Element>& out) {
  using planecurves::Pt;
  const auto past = [&](Pt x) { return planecurves::dot(x - p, t) > 0; };
  if (!e.arc) {
    const double s1 = planecurves::dot(Pt{e.x1, e.y1} - p, t), s2 = planecurves::dot(Pt{e.x2, e.y2} - p, t);
    if (s1 > 0 && s2 > 0) return;
    if (s1 <= 0 && s2 <= 0) {
      out.push_back(e);
      return;
    }
    const double u = s1 / (s1 - s2);
    pocketloop::Element part = e;
    const double x = e.x1 + u * (e.x2 - e.x1), y = e.y1 + u * (e.y2 - e.y1);
    (s1 <= 0 ? part.x2 : part.x1) = x, (s1 <= 0 ? part.y2 : part.y1) = y;
    out.push_back(part);
    return;
  }
  // Along the arc by the angle turned from its start: where it crosses the
  // line square to t through p, it is split, and each part kept or not by
  // its middle.
  const double a0 = std::atan2(e.y1 - e.cy, e.x1 - e.cx), phi = std::atan2(t.y, t.x);
  const double k = planecurves::dot(Pt{e.cx, e.cy} - p, t);
  const auto at = [&](double turned) {
    const double a = a0 + e.turn * turned;
    return Pt{e.cx + e.r * std::cos(a), e.cy + e.r * std::sin(a)};
  };
  std::vector<double> cuts{0};
  if (e.r > 0 && std::fabs(k) < e.r) {
    const double alpha = std::acos(-k / e.r);
    for (const double psi : {phi + alpha, phi - alpha}) {
      double turned = std::remainder(e.turn * (psi - a0), 2 * std::numbers::pi);
      if (turned < 0) turned += 2 * std::numbers::pi;
      if (turned > 0 && turned < e.sweep) cuts.push_back(turned);
    }
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.push_back(e.sweep);
  for (size_t j = 0; j + 1 < cuts.size(); ++j) {
    if (past(at((cuts[j] + cuts[j + 1]) / 2))) continue;
    pocketloop::Element part = e;
    if (j > 0) part.x1 = at(cuts[j]).x, part.y1 = at(cuts[j]).y;
    if (j + 2 < cuts.size()) part.x2 = at(cuts[j + 1]).x, part.y2 = at(cuts[j + 1]).y;
    part.sweep = cuts[j + 1] - cuts[j];
    out.push_back(part);
  }
}

}  // namespace

// The first point of an open chain's offset nearer the chain as drawn
// than the tool allows. The offset keeps the radius from each piece it was
// made from, but not from the rest of the chain: where the chain comes
// back beside itself (an outline the rules left open at a gap, its two
// ends side by side), the offset of one end runs on past the other end's
// offset and into the part there. A chain has no sides to hold it to,
// only its pieces as drawn, each on the side it was offset to: past a
// loose end of the chain, the piece ending there has no side, and the
// offset of the pieces before it (the other side of a corner the drawing
// leaves open) passes that end as near as the opening lets it. A piece
// ending there is held only to the offset that does not lie past its end.
asdrawn::Finding WindowOffset::nearOwnChainAsDrawn(const Contour& c, const std::vector<pocketloop::Element>& made) const {
  asdrawn::Outline outline = asDrawn(c);
  outline.loop.clear();
  return heldShortOfLooseEnds(c, std::move(outline), made);
}

// Of the pieces as drawn `drawn`, those ending at a loose end of the chain
// `c`, each with the way it leaves each such end (empty for the others).
std::vector<std::vector<WindowOffset::Leaving>> WindowOffset::leavingLooseEnds(const Contour& c,
                                                                             const std::vector<int32_t>& drawn) const {
  const Point loose[2] = {endOf(c.steps.front(), false), endOf(c.steps.back(), true)};
  std::vector<std::vector<Leaving>> leaving(drawn.size());
  for (size_t k = 0; k < drawn.size(); ++k) {
    const pocketloop::Element d = asdrawn::pieceOf(drawn[k]);
    for (const bool second : {false, true}) {
      const planecurves::Pt e = second ? planecurves::Pt{d.x2, d.y2} : planecurves::Pt{d.x1, d.y1};
      if (!std::any_of(std::begin(loose), std::end(loose), [&](Point l) { return withinJointGap(e.x - l.x, e.y - l.y); }))
        continue;
      planecurves::Pt way = second ? planecurves::Pt{d.x2 - d.x1, d.y2 - d.y1} : planecurves::Pt{d.x1 - d.x2, d.y1 - d.y2};
      if (d.arc) {
        const planecurves::Pt u{e.x - d.cx, e.y - d.cy};
        way = (second ? d.turn : -d.turn) * planecurves::Pt{-u.y, u.x};
      }
      const double n = std::hypot(way.x, way.y);
      if (!(n > 0)) continue;
      leaving[k].push_back({e, (1 / n) * way});
    }
  }
  return leaving;
}

// The first point of the chain `c`'s offset `made` nearer the pieces
// `outline` holds than the tool allows: each piece ending at a loose end
// of the chain held only to what does not lie past that end, the others
// to the whole offset.
asdrawn::Finding WindowOffset::heldShortOfLooseEnds(const Contour& c, asdrawn::Outline outline,
                                                    const std::vector<pocketloop::Element>& made) const {
  const double radius = toolRadius();
  const std::vector<std::vector<Leaving>> leaving = leavingLooseEnds(c, outline.drawn);
  if (std::all_of(leaving.begin(), leaving.end(), [](const auto& l) { return l.empty(); }))
    return placed(asdrawn::Check(std::move(outline), radius), made);
  asdrawn::Outline rest = outline;
  rest.drawn.clear(), rest.taken.clear();
  for (size_t k = 0; k < outline.drawn.size(); ++k) {
    if (!leaving[k].empty()) continue;
    rest.drawn.push_back(outline.drawn[k]);
    if (k < outline.taken.size()) rest.taken.push_back(outline.taken[k]);
  }
  if (!rest.drawn.empty())
    if (asdrawn::Finding fault = placed(asdrawn::Check(std::move(rest), radius), made)) return fault;
  for (size_t k = 0; k < outline.drawn.size(); ++k) {
    if (leaving[k].empty()) continue;
    std::vector<pocketloop::Element> held = made;
    for (const Leaving& l : leaving[k]) {
      std::vector<pocketloop::Element> kept;
      for (const pocketloop::Element& e : held) notPast(e, l.at, l.way, kept);
      held = std::move(kept);
    }
    if (held.empty()) continue;
    asdrawn::Outline one = outline;
    one.drawn = {outline.drawn[k]};
    one.taken = k < outline.taken.size() ? std::vector<int32_t>{outline.taken[k]} : std::vector<int32_t>{};
    if (asdrawn::Finding fault = placed(asdrawn::Check(std::move(one), radius), held)) return fault;
  }
  return {};
}

// The first point of `made` nearer the pieces `check` holds than the tool
// allows, placed on the drawing for the box; none when it keeps clear.
asdrawn::Finding WindowOffset::placed(const asdrawn::Check& check, const std::vector<pocketloop::Element>& made) {
  asdrawn::Finding fault = check.of(made);
  if (fault) {
    const planecurves::Pt at = check.placeOf(fault);
    fault.x = at.x, fault.y = at.y;
  }
  return fault;
}

// The drawn pieces of the window that stand in no closed contour found:
// those of the chains.
std::vector<int32_t> WindowOffset::piecesOfChains() const {
  const std::vector<uint8_t> found = inClosedContours();
  std::vector<int32_t> pieces;
  for (const int32_t i : piecesAsDrawn()) {
    const int32_t q = i < static_cast<int32_t>(parent_.size()) && parent_[i] >= 0 ? parent_[i] : i;
    if (q < 0 || q >= static_cast<int32_t>(found.size()) || !found[static_cast<size_t>(q)]) pieces.push_back(i);
  }
  return pieces;
}

// The first point of an open chain's offset nearer a chain as drawn than
// the tool allows, where the click is beside a closed outline: the chains
// are then parts of outlines the rules lost, and a chain's offset, no
// ring, is trimmed against no other. Near a joint the rules left open, a
// ray from it passes loose ends and tells no side, so the side alone lets
// the offset run into what the lost outline bounds, across its other
// chains. Each chain's offset keeps clear of every chain as drawn, as a
// ring keeps clear of its own outline. An outline found closed has a ring
// of its own held to it; a chain beside it is offset as a chain. As with
// its own pieces (nearOwnChainAsDrawn), a piece ending at one of the
// chain's loose ends is held only to the offset that does not lie past
// that end: past a gap left open, the offset beside the gap passes the
// other loose end as near as the opening lets it.
asdrawn::Finding WindowOffset::chainNearDrawing(const Contour& c, const std::vector<pocketloop::Element>& made) const {
  if (!sides_ || !chainsheld_ || made.empty()) return {};
  if (!windowcheck_) {
    asdrawn::Outline window;
    window.drawn = windowpieces_ = piecesOfChains();
    windowcheck_.emplace(std::move(window), toolRadius());
  }
  const std::vector<std::vector<Leaving>> leaving = leavingLooseEnds(c, windowpieces_);
  if (std::all_of(leaving.begin(), leaving.end(), [](const auto& l) { return l.empty(); }))
    return placed(*windowcheck_, made);
  asdrawn::Outline window;
  window.drawn = windowpieces_;
  return heldShortOfLooseEnds(c, std::move(window), made);
}

// The contour as the user drew it: the drawn lines and arcs its steps
// stand for (those below the exact copies, a parabola by the lines of its
// run), each with the step taken for it, and the side its ring belongs on.
asdrawn::Outline WindowOffset::asDrawn(const Contour& c) const {
  std::vector<std::pair<int32_t, int32_t>> pieces;  // drawn object, step
  pieces.reserve(c.steps.size());
  for (size_t k = 0; k < c.steps.size(); ++k) {
    const int32_t step = static_cast<int32_t>(k);
    sourcesOf(c.steps[k].obj, [&](int32_t q) {
      if (q < 0 || q >= drawncount_) return;
      if (objects[q].kind == KindLine || objects[q].kind == KindArc) pieces.push_back({q, step});
      if (isParabola(objects[q]))
        for (int32_t i = tempfirst_; anytemp_ && i <= templast_; ++i)
          if (parent_[i] == q) pieces.push_back({i, step});
    });
  }
  std::sort(pieces.begin(), pieces.end());
  asdrawn::Outline outline;
  outline.drawn.reserve(pieces.size()), outline.taken.reserve(pieces.size());
  for (size_t k = 0; k < pieces.size(); ++k)
    if (k == 0 || pieces[k].first != pieces[k - 1].first)
      outline.drawn.push_back(pieces[k].first), outline.taken.push_back(pieces[k].second);
  outline.loop = c.loop;
  outline.inside = (c.side > 0) == (c.area > 0);
  outline.sides = sides_ ? &*sides_ : nullptr;
  outline.parity = clickparity_;
  return outline;
}

// The pieces as drawn of the stretches `held`, whose ring was made to keep
// the radius from every chord as drawn (see liftStretches), marked in the
// outline: what the rules took for them leaves no miss. A chord the exact
// drawing moved is not its drawn piece: the drawing's own miss stays.
void WindowOffset::heldAsDrawn(asdrawn::Outline& outline, const std::vector<int32_t>& held) const {
  if (held.empty()) return;
  outline.held.assign(outline.drawn.size(), 0);
  for (const int32_t k : held) {
    const auto it = members_.find(k);
    if (it == members_.end()) continue;
    for (const int32_t m : it->second)
      sourcesOf(m, [&](int32_t q) {
        const CadObject &a = objects[m], &b = objects[q];
        const bool same = (a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2) ||
                          (a.x1 == b.x2 && a.y1 == b.y2 && a.x2 == b.x1 && a.y2 == b.y1);
        const auto at = std::lower_bound(outline.drawn.begin(), outline.drawn.end(), q);
        if (same && b.kind == KindLine && at != outline.drawn.end() && *at == q)
          outline.held[static_cast<size_t>(at - outline.drawn.begin())] = 1;
      });
  }
}

namespace {

// The last look at a closed contour's ring: the fault found holding it to
// the outline as drawn, placed on the outline.
asdrawn::Finding heldToOutline(asdrawn::Outline outline, const std::vector<pocketloop::Element>& ring, double radius) {
  const asdrawn::Check check(std::move(outline), radius);
  asdrawn::Finding fault = check.of(ring);
  if (fault) {
    const planecurves::Pt at = check.placeOf(fault);
    fault.x = at.x, fault.y = at.y;
  }
  return fault;
}

}  // namespace

// The pieces as drawn of the chains folded into the contour's joints
// (foldSpursIntoJoints), marked in the outline as standing off it: a spur
// stands off the contour by as much as it is long, and the ring was to be
// made clear of it as drawn. How far it, or the rest of the outline, lies
// off what the rules took is no miss of the spur's own: allowed for, it
// would let the ring pass the spur nearer than the tool allows.
void WindowOffset::spursAsDrawn(asdrawn::Outline& outline) const {
  for (size_t k = 0; k < outline.drawn.size(); ++k) {
    const int32_t q = outline.drawn[k];
    if (q < 0 || static_cast<size_t>(q) >= spur_.size() || !spur_[q]) continue;
    if (outline.standsoff.size() != outline.drawn.size()) outline.standsoff.assign(outline.drawn.size(), 0);
    outline.standsoff[k] = 1;
  }
}

// The last look at a contour's ring before it is kept: a piece of no
// closed ring is taken away; a ring that comes nearer the contour as drawn
// than the tool allows, or lies across it or on the side the click does
// not give it, is taken away whole, and the place is kept for the box. The
// chords of the stretches `held` allow no miss (heldAsDrawn). An open
// chain's offset is held to the side of the outlines as drawn, and clear
// of its own pieces as drawn and, beside a closed outline, of every
// chain as drawn (chainNearDrawing).
// False when the ring is not kept.
bool WindowOffset::keepAsDrawn(const Contour& c, int32_t from, const std::vector<int32_t>& held) {
  const int32_t to = f_.objnum;
  if (full_ || from >= to) return true;
  std::vector<pocketloop::Element> made;
  made.reserve(static_cast<size_t>(to - from));
  for (int32_t k = from; k < to; ++k) made.push_back(asdrawn::pieceOf(k));
  const std::vector<uint8_t> stray = c.closed ? asdrawn::strayPieces(made) : std::vector<uint8_t>(made.size(), 0);
  asdrawn::Finding fault;
  if (!c.closed) {
    fault = otherSideAsDrawn(made);
    if (!fault) fault = nearOwnChainAsDrawn(c, made);
    if (!fault) fault = chainNearDrawing(c, made);
  } else if (std::find(stray.begin(), stray.end(), 0) == stray.end()) {
    fault = {asdrawn::Fault::Open, made.front().x1, made.front().y1};
  } else {
    asdrawn::Outline outline = asDrawn(c);
    heldAsDrawn(outline, held);
    spursAsDrawn(outline);
    // Held to its own miss, the ring is held as it will be cut: its arcs by
    // their angles.
    outline.ownMiss = f_.offsetwindowownmiss != 0;
    std::vector<pocketloop::Element> ring;
    for (size_t k = 0; k < made.size(); ++k)
      if (!stray[k]) ring.push_back(outline.ownMiss ? asdrawn::asCut(from + static_cast<int32_t>(k)) : made[k]);
    fault = heldToOutline(std::move(outline), ring,
                          toolRadius() - f_.offsetwindowfarther);
  }
  std::vector<uint8_t> remove(to - from, 0);
  for (int32_t k = from; k < to; ++k) remove[k - from] = fault || stray[k - from];
  if (std::find(remove.begin(), remove.end(), 1) == remove.end()) return true;
  int32_t kept = from;
  for (int32_t k = from; k < to; ++k) {
    if (remove[k - from]) {
      eraseObject(objects[k]);
      continue;
    }
    objects[kept++] = objects[k];
  }
  for (int32_t k = kept; k < to; ++k) objects[k] = emptyobject;
  f_.objnum = kept;
  f_.offsetlastobj = std::clamp(f_.offsetlastobj, 0, std::max(f_.objnum - 1, 0));
  f_.offsetfirstobj = std::clamp(f_.offsetfirstobj, 0, std::max(f_.objnum - 1, 0));
  if (!fault) return true;
  f_.offsetwindowrefused.push_back({fault.x, fault.y, fault.fault == asdrawn::Fault::Near});
  for (const Step& s : c.steps) unringed_[s.obj] = 1;
  return false;
}

// An open chain that ends where the outline is open by less than the
// tool's radius, with no rule to tell how it closes, is part of an outline
// that looks closed: offset on one side as a chain, it would run into the
// part as often as not. It gets no offset, and the box names the place.
// True when the chain is refused.
bool WindowOffset::refuseUnresolved(const Contour& c) {
  if (unresolved_.empty() || c.steps.empty()) return false;
  constexpr double MEET = 2.0;  // units: the end as stored
  for (const Point p : {endOf(c.steps.front(), false), endOf(c.steps.back(), true)})
    for (const narrowgaps::End& e : unresolved_) {
      if (std::hypot(e.x - p.x, e.y - p.y) > MEET) continue;
      bool named = false;
      for (const auto& r : f_.offsetwindowrefused) named = named || std::hypot(r.x - e.x, r.y - e.y) <= MEET;
      if (!named) f_.offsetwindowrefused.push_back({e.x, e.y});
      for (const Step& s : c.steps) unringed_[s.obj] = 1;
      return true;
    }
  return false;
}

// A chain every piece of which is drawn twice, there and back (or is
// shorter than the tolerance: a joint, not a side), is a closed outline as
// drawn whose sides lie on one another: the counter of a stroke that turns
// back on itself, its sides made one where the exact drawing joined a
// short chord to its neighbour. So is a chain of pieces shorter than the
// tolerance alone that ends where it starts (backWhereItStarts). It bounds
// no room. Where its nesting makes it a hole, no tool fits in it, and
// offset as a chain on one side it would cut into the part round it: it
// has no ring. `doubled` marks the pieces standing for a twin.
bool WindowOffset::holeDrawnThereAndBack(const Contour& c, const Contour* clicked, bool clickedinside,
                                         const std::vector<uint8_t>& doubled) {
  if (&c == clicked) return false;
  bool any = false;
  if (!drawnThereAndBack(c, doubled, any)) return false;
  if (!any && !backWhereItStarts(c)) return false;
  if (sidesCollapsedIntoTwins(c)) return true;
  const CadObject& o = objects[c.steps.front().obj];
  return holeAt(o.x1, o.y1, clicked, clickedinside);
}

// By piece: it stands for a twin, a piece lying on it within the tolerance.
std::vector<uint8_t> WindowOffset::doubledPieces() const {
  std::vector<uint8_t> doubled(n_, 0);
  for (int32_t i = 0; i < n_; ++i)
    if (twin_[i] >= 0 && twin_[i] != i) doubled[twin_[i]] = 1;
  return doubled;
}

// Whether the open chain is all pieces drawn twice or shorter than the
// tolerance; `anytwin`: some piece is drawn twice.
bool WindowOffset::drawnThereAndBack(const Contour& c, const std::vector<uint8_t>& doubled, bool& anytwin) const {
  if (c.closed || c.steps.empty()) return false;
  for (const Step& s : c.steps) {
    if (s.obj < 0 || static_cast<size_t>(s.obj) >= doubled.size()) return false;
    if (!doubled[s.obj] && !tiny(objects[s.obj])) return false;
    anytwin = anytwin || doubled[s.obj];
  }
  return true;
}

// The contour a click names, where the piece it was given by is a side of
// a sliver whose two sides the tolerance made one piece drawn there and
// back (sidesCollapsedIntoTwins). Such a sliver bounds no room, so a click
// beside it is never in it, whichever side of the piece it lies: it lies
// in the closed contour round it (the letter whose counter the sliver is),
// and names that one, as a click anywhere else in it would. Offset as the
// clicked chain, on the click's side, the sliver's offset ran into the
// part round it. Where no closed contour holds the click, the chain stays
// the clicked one.
WindowOffset::Contour* WindowOffset::roomClickedIn(Contour* clicked, double fx, double fy,
                                                   const std::vector<uint8_t>& doubled) {
  bool anytwin = false;
  if (!clicked || !drawnThereAndBack(*clicked, doubled, anytwin) || !anytwin || !sidesCollapsedIntoTwins(*clicked))
    return clicked;
  Contour* room = nullptr;
  for (Contour& c : contours_)
    if (c.closed && (!room || std::fabs(c.area) < std::fabs(room->area)) &&
        pocketloop::insidePolygon(outlineOf(c), fx, fy))
      room = &c;
  return room ? room : clicked;
}

// Whether the open chain ends exactly where it starts: it bounds no
// region, its pieces folded onto one another. A sliver counter of a few
// lines about as long as the tolerance, its joints missing, may be drawn
// together by the exact drawing into two short pieces, one there and one
// back, together longer than the tolerance, so no joint. Pieces shorter
// than the tolerance are never twins: where they are all the chain has,
// this alone shows the fold.
bool WindowOffset::backWhereItStarts(const Contour& c) {
  const Point a = endOf(c.steps.front(), false), b = endOf(c.steps.back(), true);
  return c.steps.size() > 1 && a.x == b.x && a.y == b.y;
}

// Pieces shorter than the tolerance together are a joint, not a chain:
// never offset.
bool WindowOffset::aJoint(const Contour& c) {
  double length = 0;
  for (const Step& s : c.steps) length += lengthOf(objects[s.obj]);
  return !(length >= JOINTGAP);
}

// Whether each piece of the closed contour meets the next within the
// drawing tolerance. Where ends within the tolerance of one another meet
// others in turn, parting the contours at junctions takes them all as one
// node, and a region may close there across ends lying farther apart: the
// tip of an outline that narrows to a point (a script letter's counter),
// its sides' ends missing the rest of the outline by up to the tolerance,
// is cut off from it as a region of its own. It is no outline: the one it
// is the tip of is, and is ringed or counted too narrow as a whole.
bool WindowOffset::closesOnItself(const Contour& c) {
  constexpr double ROUNDING = 2.0;  // units: an end as stored
  const double reach = JOINTGAP + ROUNDING;
  for (size_t k = 0; k < c.loop.size(); ++k) {
    const pocketloop::Element& a = c.loop[k];
    const pocketloop::Element& b = c.loop[(k + 1) % c.loop.size()];
    if (std::hypot(b.x1 - a.x2, b.y1 - a.y2) > reach) return false;
  }
  return true;
}

// Whether an outline through (x, y) that no closed contour found stands
// for is a hole, its ring inside it: by the closed contours round the
// point, its nesting against the clicked one, as a closed contour's side
// is told (see run).
bool WindowOffset::holeAt(double x, double y, const Contour* clicked, bool clickedinside) {
  int depth = 0;
  for (Contour& d : contours_) depth += d.closed && pocketloop::insidePolygon(outlineOf(d), x, y);
  const bool clickedclosed = clicked && clicked->closed;
  return clickedclosed ? ((depth - clicked->depth) % 2 == 0) == clickedinside : depth % 2 == 1;
}

namespace {

// The drawn pieces by the cells their ends lie in, to find the pieces
// with an end within the drawing tolerance of a point.
class DrawnEnds {
 public:
  DrawnEnds(const std::vector<int32_t>& pieces, int64_t cell) : cell_(cell) {
    for (const int32_t q : pieces)
      for (const bool second : {false, true})
        cells_[keyOf(cellOf(endX(q, second)), cellOf(endY(q, second)))].push_back(q);
  }
  static int32_t endX(int32_t q, bool second) { return second ? objects[q].x2 : objects[q].x1; }
  static int32_t endY(int32_t q, bool second) { return second ? objects[q].y2 : objects[q].y1; }
  // Calls `visit` with each piece other than `own` with an end within the
  // tolerance of the end of `own` given (a piece may come twice).
  template <class Visit>
  void near(int32_t own, bool second, Visit&& visit) const {
    const int64_t x = endX(own, second), y = endY(own, second);
    const int64_t reach = static_cast<int64_t>(std::ceil(JOINTGAP));
    for (int64_t i = cellOf(x - reach); i <= cellOf(x + reach); ++i)
      for (int64_t j = cellOf(y - reach); j <= cellOf(y + reach); ++j)
        if (const auto it = cells_.find(keyOf(i, j)); it != cells_.end())
          for (const int32_t q : it->second)
            if (q != own)
              for (const bool end : {false, true})
                if (withinJointGap(static_cast<double>(endX(q, end)) - x, static_cast<double>(endY(q, end)) - y)) {
                  visit(q);
                  break;
                }
  }

 private:
  int64_t cellOf(int64_t v) const { return v >= 0 ? v / cell_ : -((-v - 1) / cell_) - 1; }
  int64_t cell_;
  std::unordered_map<uint64_t, std::vector<int32_t>> cells_;
};

// Whether drawn pieces, all of whose ends meet another's within the
// tolerance, are a speck the offset reads as a point: within the
// tolerance across, or every piece shorter than it.
bool speckAsDrawn(const std::vector<int32_t>& pieces) {
  int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
  bool alltiny = true;
  for (const int32_t q : pieces) {
    const CadObject& o = objects[q];
    x0 = std::min({x0, o.x1, o.x2}), y0 = std::min({y0, o.y1, o.y2});
    x1 = std::max({x1, o.x1, o.x2}), y1 = std::max({y1, o.y1, o.y2});
    alltiny = alltiny && tiny(o);
  }
  return alltiny || withinJointGap(static_cast<double>(x1) - x0, static_cast<double>(y1) - y0);
}

}  // namespace

// A closed outline as drawn whose joints miss by up to the tolerance may
// be left by the exact drawing as chains shorter than the tolerance, which
// are a joint and are never offset: a counter a tenth of a millimetre
// across, where a stroke's round end meets its own side, its ends made to
// meet one another. It is an outline still, as its twin drawn exactly is;
// where its nesting makes it a hole, no tool fits in it, and it is counted
// too narrow for the tool, once for all the chains left of it. Its pieces
// as drawn are those of such chains that meet one another within the
// tolerance, each end another's, and no other drawn piece; none stands in
// a contour that is offset or counted, and a speck is a point, as drawn.
// Returns how many are counted.
int32_t WindowOffset::holesLeftAsJoints(const Contour* clicked, bool clickedinside) {
  if (std::none_of(contours_.begin(), contours_.end(), aJoint)) return 0;
  // By drawn piece: the chain shorter than the tolerance it stands in (+1),
  // or -1 where a longer contour holds it.
  std::unordered_map<int32_t, int32_t> leftin;
  for (size_t k = 0; k < contours_.size(); ++k) {
    // A closed one is counted by itself where it is offset inward.
    const bool joint = aJoint(contours_[k]) && !contours_[k].closed;
    for (const Step& s : contours_[k].steps)
      sourcesOf(s.obj, [&](int32_t q) {
        if (q < 0 || q >= drawncount_) return;
        const auto it = leftin.try_emplace(q, joint ? static_cast<int32_t>(k) + 1 : -1).first;
        if (!joint) it->second = -1;
      });
  }
  if (std::none_of(leftin.begin(), leftin.end(), [](const auto& e) { return e.second > 0; })) return 0;
  std::vector<int32_t> starts;
  for (const auto& [q, chain] : leftin)
    if (chain > 0) starts.push_back(q);
  std::sort(starts.begin(), starts.end());
  const DrawnEnds cells(piecesAsDrawn(), cell_);
  std::set<int32_t> seen;
  int32_t counted = 0;
  for (const int32_t start : starts) {
    if (seen.count(start)) continue;
    // The drawn pieces that meet it, and those that meet them, and so on,
    // as long as each is left in such a chain and every end meets another.
    std::vector<int32_t> outline{start};
    std::set<int32_t> in{start};
    bool whole = true;
    for (size_t i = 0; i < outline.size() && whole; ++i)
      for (const bool second : {false, true}) {
        bool met = false;
        cells.near(outline[i], second, [&](int32_t q) {
          met = true;
          const auto it = leftin.find(q);
          if (it == leftin.end() || it->second <= 0) whole = false;
          else if (in.insert(q).second) outline.push_back(q);
        });
        whole = whole && met;
      }
    seen.insert(outline.begin(), outline.end());
    if (!whole || speckAsDrawn(outline)) continue;
    const CadObject& o = objects[outline.front()];
    if (!holeAt(o.x1, o.y1, clicked, clickedinside)) continue;
    ++counted;
    for (const int32_t q : outline)
      for (const Step& s : contours_[static_cast<size_t>(leftin[q] - 1)].steps) unringed_[s.obj] = 1;
  }
  return counted;
}

// Whether the chain drawn there and back is a closed outline as drawn
// whose long sides the tolerance made twins: both its ends are ends of its
// twins exactly, and the pieces as drawn of one side lie off the other by
// more than the store's rounding (a sliver between serifs, one side a
// stretch of chords). Such a sliver is narrower than the tool whichever
// side it is cut from: in it no tool fits, and round it, offset on one
// side as a chain, the tool would cut into the part beside it. A line
// drawn twice over itself bounds no room: it keeps its offset as a chain
// where its nesting makes it no hole.
bool WindowOffset::sidesCollapsedIntoTwins(const Contour& c) const {
  constexpr double ROUNDING = 2.0;  // units: an end as stored
  const Point ends[2] = {endOf(c.steps.front(), false), endOf(c.steps.back(), true)};
  bool met[2] = {false, false};
  double apart = 0;
  const auto farthest = [&](int32_t from, int32_t on) {
    const pocketloop::Element e = pocketloop::elementOf(on, true);
    sourcesOf(from, [&](int32_t q) {
      const CadObject& d = objects[q];
      if (tiny(d)) return;
      apart = std::max({apart, pocketloop::distanceTo(e, d.x1, d.y1), pocketloop::distanceTo(e, d.x2, d.y2)});
    });
  };
  for (int32_t i = 0; i < n_; ++i) {
    if (twin_[i] < 0 || twin_[i] == i) continue;
    const auto own =
        std::find_if(c.steps.begin(), c.steps.end(),
                     [&](const Step &s) { return s.obj == twin_[i]; });
    if (own == c.steps.end()) continue;
    const CadObject& t = objects[i];
    for (int k = 0; k < 2; ++k)
      met[k] = met[k] || (t.x1 == ends[k].x && t.y1 == ends[k].y) || (t.x2 == ends[k].x && t.y2 == ends[k].y);
    farthest(i, own->obj);
    farthest(own->obj, i);
  }
  return met[0] && met[1] && apart > ROUNDING;
}

OffsetOutcome WindowOffset::offsetOne(int32_t k) {
  const OffsetOutcome r = f_.offsetautosegmentfunc(f_.offsetsidepointx, f_.offsetsidepointy, k, 1, 0);
  if (r == OffsetOutcome::Full) full_ = true;
  if (r == OffsetOutcome::Made && k < n_) sourcesOf(k, [&](int32_t s) { made_[s] = 1; });
  return r;
}

// The contours of the marked pieces, made as every command that reads an
// outline takes them: the exact drawing, its stretches, the gaps closed,
// the contours followed, parted at junctions and shaped.
WindowOffset::Built WindowOffset::build(double fx, double fy, int32_t startcount) {
  f_.offsetsidepointx = fx, f_.offsetsidepointy = fy;
  f_.offsetwindowgaps.clear();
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

  const int32_t clickedobj = f_.offsetobj;
  const bool firstvalid = clickedobj >= 0 && clickedobj < std::clamp(f_.objnum, 0, MAXOBJECTS);
  if (firstvalid) selectedobj[clickedobj] = 1;
  // Cells twice the tolerance wide: the ends within the tolerance of a
  // point lie in the four cells round it, not nine, which halves the
  // look-ups on large drawings.
  cell_ = 2 * static_cast<int64_t>(std::ceil(JOINTGAP));
  drawncount_ = std::clamp(f_.objnum, 0, MAXOBJECTS);
  drawnboxes_.reset();
  makeExact();
  mergeStretches();
  n_ = std::clamp(f_.objnum, 0, MAXOBJECTS);
  parent_.resize(n_, -1);
  stretch_.resize(n_, -1);
  made_.assign(n_, 0);
  unringed_.assign(n_, 0);
  taken_.assign(n_, 0);
  placed_.assign(n_, -1);
  std::vector<int32_t> pieces;
  ends_.reserve(static_cast<size_t>(n_));
  for (int32_t i = 0; i < n_; ++i) {
    const CadObject& o = objects[i];
    if (!selectedobj[i] || stretch_[i] >= 0 || (o.kind != KindLine && o.kind != KindArc)) continue;
    pieces.push_back(i);
    addEnds(i);
  }
  closeNarrowGaps(pieces);
  findTwins(pieces);

  // The contours: first the one the user clicked beside (through the focus
  // object, or through the pieces that meet the ends of a focus object that
  // has no offset of its own), then every further one from its
  // lowest-indexed piece. A clicked piece drawn again stands for the first
  // of its copies.
  const int32_t clickedpiece = firstvalid ? stretchOf(exactOf(clickedobj)) : clickedobj;
  const int32_t first = firstvalid && twin_[clickedpiece] >= 0 ? twin_[clickedpiece] : clickedpiece;
  const bool firstpiece = firstvalid && (objects[first].kind == KindLine || objects[first].kind == KindArc);
  if (firstvalid) {
    const CadObject& o = objects[first];
    Point fe[2] = {{o.x1, o.y1}, {o.x2, o.y2}};
    if (o.kind == KindPoint) fe[1] = fe[0];
    findContours(firstpiece ? first : -1, fe, true);
  }
  for (int32_t k = 0; k < n_; ++k) {
    if (!candidate(k)) continue;
    Point none[2];
    findContours(k, none, false);
  }
  splitAtJunctions();
  for (Contour& c : contours_) shape(c);
  foldSpursIntoJoints();
  return {first, firstvalid, firstpiece};
}

// The temporary pieces taken away again, and the drawn pieces they stood
// for marked again.
void WindowOffset::removeTemporaries() {
  if (anytemp_) {
    std::vector<uint8_t> remove(f_.objnum, 0);
    for (int32_t i = tempfirst_; i <= templast_; ++i) remove[i] = 1;
    removeKeepingContour(remove);
  }
  for (const int32_t i : setaside_) selectedobj[i] = 1;
}

// From the end of the open chain `c`, through the gap left open there, along
// the chain beyond it and through the gap at its other end, and so on, until
// the round comes back to the start of `c`: the outline the user drew, open
// at those gaps. Each gap met is named; where the chains do not go round,
// only the gaps at the ends of `c` are.
void WindowOffset::openAround(const Contour& c, offsetwindow::Outline& out) const {
  constexpr double MEET = 2.0;  // units: the ends of a gap are ends of the chains
  const auto at = [](narrowgaps::End e, double x, double y) { return std::hypot(e.x - x, e.y - y) <= MEET; };
  const auto gapAt = [&](double x, double y, const std::vector<uint8_t>& used, bool& fromA) {
    for (size_t k = 0; k < opengaps_.size(); ++k)
      if (!used[k] && (at(opengaps_[k].a, x, y) || at(opengaps_[k].b, x, y))) {
        fromA = at(opengaps_[k].a, x, y);
        return k;
      }
    return opengaps_.size();
  };
  const auto chainOf = [](const Contour& d) {
    std::vector<pocketloop::Element> chain;
    for (const Step& s : d.steps) chain.push_back(pocketloop::elementOf(s.obj, !s.reversed));
    return chain;
  };
  std::vector<pocketloop::Element> around = chainOf(c);
  if (around.empty()) return;
  const pocketloop::Element first = around.front(), last = around.back();
  std::vector<uint8_t> usedgap(opengaps_.size(), 0), usedchain(contours_.size(), 0);
  usedchain[static_cast<size_t>(&c - contours_.data())] = 1;
  std::vector<size_t> met;
  double x = last.x2, y = last.y2;
  bool round = false, on = true;
  while (on && !round) {
    bool fromA = true;
    const size_t g = gapAt(x, y, usedgap, fromA);
    if (g == opengaps_.size()) break;
    usedgap[g] = 1, met.push_back(g);
    const narrowgaps::End o = fromA ? opengaps_[g].b : opengaps_[g].a;
    pocketloop::Element across;
    across.x1 = x, across.y1 = y, across.x2 = o.x, across.y2 = o.y;
    around.push_back(across);
    round = at(o, first.x1, first.y1);
    on = false;
    for (size_t k = 0; k < contours_.size() && !round && !on; ++k) {
      if (usedchain[k] || contours_[k].closed) continue;
      std::vector<pocketloop::Element> d = chainOf(contours_[k]);
      if (d.empty()) continue;
      const bool forward = at(o, d.front().x1, d.front().y1);
      if (!forward && !at(o, d.back().x2, d.back().y2)) continue;
      usedchain[k] = 1, on = true;
      if (!forward) {
        std::reverse(d.begin(), d.end());
        for (pocketloop::Element& e : d)
          std::swap(e.x1, e.x2), std::swap(e.y1, e.y2), e.turn = -e.turn, e.backward = !e.backward;
      }
      around.insert(around.end(), d.begin(), d.end());
      x = around.back().x2, y = around.back().y2;
    }
  }
  if (round) {
    out.around = std::move(around);
  } else {
    met.clear();
    std::vector<uint8_t> used(opengaps_.size(), 0);
    bool fromA = true;
    for (const auto& [ex, ey] : {std::pair{last.x2, last.y2}, std::pair{first.x1, first.y1}})
      if (const size_t g = gapAt(ex, ey, used, fromA); g < opengaps_.size()) used[g] = 1, met.push_back(g);
  }
  for (const size_t g : met) out.opengaps.push_back(f_.offsetwindowgaps[opengaps_[g].named]);
}

offsetwindow::Outline WindowOffset::outline(int32_t clicked, double fx, double fy, double apart) {
  offsetwindow::Outline out;
  apart_ = apart;
  const std::vector<ToolpathState::OffsetGap> gaps = f_.offsetwindowgaps;
  const double sidex = f_.offsetsidepointx, sidey = f_.offsetsidepointy;
  const int32_t offsetobj = f_.offsetobj;
  f_.offsetobj = clicked;
  build(fx, fy, f_.objnum);
  if (const Contour* c = clickedContour(fx, fy)) {
    out.closed = c->closed;
    int32_t last = -1;
    std::set<size_t> named;
    for (const Step& s : c->steps) {
      pocketloop::Element e = pocketloop::elementOf(s.obj, !s.reversed);
      int32_t source = -1;
      if (s.obj < n_ && !joiningPiece(joining_, s.obj) && !gapof_.count(s.obj))
        sourcesOf(s.obj, [&](int32_t q) {
          if (q < f_.objnum && !(q >= tempfirst_ && q <= templast_ && anytemp_)) {
            if (source < 0) source = q;
            out.pieces.push_back(q);
          }
        });
      // A gap closed through its corner has two pieces: it is named once.
      if (auto it = gapof_.find(s.obj); it != gapof_.end() && it->second != UNNAMED && named.insert(it->second).second)
        out.gaps.push_back(f_.offsetwindowgaps[it->second]);
      if (stubs_.count(s.obj) && source >= 0) out.cutback.push_back({source, pocketloop::elementOf(s.obj, true)});
      e.source = source >= 0 ? source : last;
      if (source >= 0) last = source;
      out.loop.push_back(e);
    }
    // A closing piece first in the loop stands with the last piece.
    for (pocketloop::Element& e : out.loop)
      if (e.source < 0) e.source = last;
    if (!c->closed) openAround(*c, out);
    std::sort(out.pieces.begin(), out.pieces.end());
    out.pieces.erase(std::unique(out.pieces.begin(), out.pieces.end()), out.pieces.end());
  }
  removeTemporaries();
  f_.offsetwindowgaps = gaps;
  f_.offsetsidepointx = sidex, f_.offsetsidepointy = sidey;
  f_.offsetobj = offsetobj;
  return out;
}

int32_t WindowOffset::run(double fx, double fy, int32_t startcount) {
  const double D = f_.drilldiameter * conv.cmtomach;
  f_.offsetwindowrefused.clear();
  const auto [first, firstvalid, firstpiece] = build(fx, fy, startcount);

  // The side of each contour. The clicked one: the side of the click,
  // inside or outside it. Every other closed one by its nesting against the
  // clicked one: as deep, the same side; one level deeper or shallower,
  // the other side. When the clicked chain is open, the closed ones are
  // taken as parts with holes: a contour inside an even number of others
  // outside, one inside an odd number inside. Other open ones by the side
  // point the contour before left.
  nest();
  const std::vector<uint8_t> doubled = doubledPieces();
  Contour* clicked = roomClickedIn(clickedContour(fx, fy), fx, fy, doubled);
  const bool clickedclosed = clicked && clicked->closed;
  const bool clickedinside = clickedclosed && pocketloop::insidePolygon(outlineOf(*clicked), fx, fy);
  for (Contour& c : contours_) {
    if (!c.closed) continue;
    const bool in = clickedclosed ? ((c.depth - clicked->depth) % 2 == 0) == clickedinside : c.depth % 2 == 1;
    c.side = (c.area > 0) == in ? 1 : -1;
  }
  if (clicked && !clickedclosed) {
    // An open clicked chain: the side the click gives its clicked piece.
    for (const Step& s : clicked->steps)
      if (s.obj == first) clicked->side = sideOf(s, f_.offsetsidepointx, f_.offsetsidepointy);
  }
  if (clickedclosed)
    for (Contour& c : contours_)
      if (!c.closed) sideByNesting(c, *clicked, clickedinside);

  tellSidesAsDrawn(fx, fy, clickedclosed);

  // The clicked contour first, then the others in the order they were found.
  if (!firstpiece && firstvalid) {
    offsetOne(first);
    offsetdoneobj[first] = 1;
  }
  std::vector<Contour*> order;
  if (clicked) order.push_back(clicked);
  for (Contour& c : contours_)
    if (&c != clicked) order.push_back(&c);
  bool firstcontour = true;
  int32_t toowide = holesLeftAsJoints(clicked, clickedinside);
  const double r = D / 2.0;
  const auto noring = [&](const Contour& c) {
    ++toowide;
    for (const Step& s : c.steps) unringed_[s.obj] = 1;
  };
  // A closed contour offset to its inside: a hole.
  const auto inward = [](const Contour& c) { return c.closed && (c.side == 1) == (c.area > 0); };
  for (Contour* c : order) {
    if (full_) break;
    if (!firstcontour || !firstpiece) f_.offsetchainopen = 0;
    firstcontour = false;
    // Pieces shorter than the tolerance are a joint, not a chain; closed
    // and offset inward, they are still a hole (a counter of a few chords
    // whose ends the exact drawing moved together), which no tool fits in.
    // Open, they are counted with the hole they are left of, if any (see
    // holesLeftAsJoints).
    if (aJoint(*c)) {
      if (inward(*c)) noring(*c);
      continue;
    }
    if (c->crossed) {
      refuseCrossed(*c);
      continue;
    }
    // A closed contour offset inward that the tool does not fit in (a hole
    // narrower than the tool, or exactly its width) has no ring: the
    // pieces' own offsets would cross over into the material around it.
    if (inward(*c) && !pocketloop::toolFits(c->loop, outlineOf(*c), r)) {
      if (closesOnItself(*c)) noring(*c);
      continue;
    }
    if (holeDrawnThereAndBack(*c, clicked, clickedinside, doubled)) {
      noring(*c);
      continue;
    }
    // The speck of a hole read as one line: no tool fits in it.
    if (!c->closed && refuseUnresolved(*c)) {
      if (c == clicked) clickedBesideAnOutline();
      continue;
    }
    const int32_t ringfrom = f_.objnum;
    const int side = c->side ? c->side : sideOf(c->steps[0], f_.offsetsidepointx, f_.offsetsidepointy);
    // Made and trimmed from the stretches' lines moved towards the ring;
    // held as drawn to the contour as taken, and to the chords of the
    // stretches moved clear of them without the drawing's miss.
    Lifted lifted = liftStretches(*c, side);
    const bool trimmed = ringMade(*c, side, ringfrom, lifted);
    putBack(*c, lifted);
    if (c->closed && !trimmed) noring(*c);
    else keepAsDrawn(*c, ringfrom, lifted.held);
  }

  removeTemporaries();

  // Sources are replaced only by an offset that exists.
  shareMade();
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
  return toowide;
}

}  // namespace

std::vector<pocketloop::Element> offsetwindow::fittedCurves(const std::vector<pocketloop::Element>& loop, int side) {
  // Only pieces that are their drawn arcs as drawn: a piece the exact
  // drawing moved, or one closing a gap, is none of such a run.
  const auto asDrawn = [](const pocketloop::Element& e) {
    if (!e.arc || e.source < 0 || e.source >= MAXOBJECTS || objects[e.source].kind != KindArc) return false;
    const pocketloop::Element d = pocketloop::elementOf(e.source, !e.backward);
    return d.x1 == e.x1 && d.y1 == e.y1 && d.x2 == e.x2 && d.y2 == e.y2 && d.cx == e.cx && d.cy == e.cy &&
           d.r == e.r && d.turn == e.turn && d.sweep == e.sweep;
  };
  const Joining none;
  const auto along = [&](size_t i) { return Along{loop[i].source, loop[i].backward}; };
  const auto piece = [&](size_t i) { return asDrawn(loop[i]) && curvePiece({along(i)}, none); };
  std::vector<pocketloop::Element> out;
  bool any = false;
  for (size_t i = 0, j = 0; i < loop.size(); i = j) {
    for (j = i + 1; j < loop.size() && piece(j) && piece(j - 1) && curveGoesOn(along(j - 1), along(j));) ++j;
    if (j - i < CURVERUN) {
      out.insert(out.end(), loop.begin() + static_cast<std::ptrdiff_t>(i), loop.begin() + static_cast<std::ptrdiff_t>(j));
      continue;
    }
    // Along the run, each fitted arc as long as it fits.
    std::vector<Along> arcs;
    for (size_t a = i; a < j; ++a) arcs.push_back(along(a));
    size_t a = i;
    for (const FittedGroup& g : fitRun(arcs, side)) {
      if (!g.fit) {
        out.push_back(loop[a]);
      } else {
        pocketloop::Element e = loop[a];
        e.x2 = loop[a + g.arcs.size() - 1].x2, e.y2 = loop[a + g.arcs.size() - 1].y2;
        e.cx = g.fit->cx, e.cy = g.fit->cy, e.r = g.fit->r;
        double sweep = e.turn * (std::atan2(e.y2 - e.cy, e.x2 - e.cx) - std::atan2(e.y1 - e.cy, e.x1 - e.cx));
        while (sweep < 0) sweep += 2 * std::numbers::pi;
        e.sweep = sweep;
        out.push_back(e);
        any = true;
      }
      a += g.arcs.size();
    }
  }
  return any ? out : loop;
}

offsetwindow::Outline offsetwindow::outlineThrough(int32_t clicked, double fx, double fy, double apart) {
  return WindowOffset(*Form_Quorvik).outline(clicked, fx, fy, apart);
}

int32_t TForm_Quorvik::offsetautowindowfunc(int32_t x, int32_t y, int32_t startcount, uint8_t sidegiven) {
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
  const int32_t toowide = WindowOffset(*this).run(fx, fy, startcount);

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
  return toowide;
}

