#include "interchange/dxf_import.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <numeric>
#include <tuple>
#include <utility>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "geometry/arc_extent.h"
#include "geometry/convcl.h"
#include "interchange/linereader.h"
#include "toolpath/joints.h"

namespace {
constexpr double PIDXF = 3.14159265359;
constexpr int64_t MARGIN = 25000;
constexpr int NOCODE = INT_MIN;
// The most kinds of left-out entities told apart; the rest are counted
// together, and a name is cut to this length.
constexpr size_t MAXKINDS = 24;
constexpr size_t MAXKINDNAME = 32;

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string_view trimLeft(std::string_view s) {
  size_t p = 0;
  while (p < s.size() && (s[p] == ' ' || s[p] == '\t')) ++p;
  return s.substr(p);
}

// A decimal number from the first character of the value that can start
// one (0 when nothing converts or the value is not finite).
double realValue(std::string_view v) {
  size_t p = 0;
  while (p < v.size()) {
    const char c = v[p];
    if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.') break;
    ++p;
  }
  if (p == v.size()) return 0.0;
  // The value is followed by its line end, or by the end of the text, which
  // the reader keeps terminated: the number cannot run on.
  const double d = leadingDouble(v.data() + p);
  return std::isfinite(d) ? d : 0.0;
}

int32_t intValue(std::string_view v) {
  size_t p = 0;
  while (p < v.size() && !((v[p] >= '0' && v[p] <= '9') || v[p] == '-' || v[p] == '+' || v[p] == '.')) ++p;
  if (p == v.size()) return 0;
  return leadingInt(std::string(v.substr(p, 16)).c_str());
}

// The text as group-code/value pairs: a code line, then its value line.
// A line that is no code where a code belongs is stepped over, so that a
// damaged file falls back into step at the next code.
class PairReader {
 public:
  explicit PairReader(const std::string& text) : p_(text.data()), end_(text.data() + text.size()) {}
  bool next(int& code, std::string_view& value) {
    if (held_) {
      held_ = false;
      code = heldcode_, value = heldvalue_;
      return true;
    }
    std::string_view line;
    while (readLine(line)) {
      code = dxfCodeOf(line);
      if (code == NOCODE) continue;
      return readLine(value);
    }
    return false;
  }
  // The pair read last is read again by the next call.
  void putBack(int code, std::string_view value) {
    held_ = true;
    heldcode_ = code, heldvalue_ = value;
  }

 private:
  const char* p_;
  const char* end_;
  bool held_ = false;
  int heldcode_ = 0;
  std::string_view heldvalue_;

  bool readLine(std::string_view& s) {
    if (p_ >= end_) return false;
    const char* nl = static_cast<const char*>(std::memchr(p_, '\n', static_cast<size_t>(end_ - p_)));
    const char* e = nl ? nl : end_;
    size_t n = static_cast<size_t>(e - p_);
    if (n > 0 && p_[n - 1] == '\r') --n;
    s = std::string_view(p_, n);
    p_ = nl ? nl + 1 : end_;
    return true;
  }
};

// The pairs of one entity, from its name to the next code 0.
struct Entity {
  std::string_view name;
  std::vector<std::pair<int, std::string_view>> pairs;
  // The value of the first pair with this code.
  bool find(int code, double& v) const {
    for (const auto& p : pairs)
      if (p.first == code) {
        v = realValue(p.second);
        return true;
      }
    return false;
  }
  bool findInt(int code, int32_t& v) const {
    for (const auto& p : pairs)
      if (p.first == code) {
        v = intValue(p.second);
        return true;
      }
    return false;
  }
};

struct Vertex {
  double x = 0, y = 0, bulge = 0;
};

// Two angles are one where they differ by no more than a billionth of the
// larger, or by 1e-13 degree near 0: the test the common DXF libraries
// make, so that an arc reads here as other programs read it.
bool sameAngle(double a, double b) {
  if (a == b) return true;
  const double d = std::fabs(b - a);
  return d <= std::fabs(1e-9 * b) || d <= std::fabs(1e-9 * a) || d <= 1e-13;
}

// The place of an angle on the circle, in [0, 360] degrees (a tiny
// negative angle rounds up to 360).
double onTurn(double a) {
  double m = std::fmod(a, 360.0);
  if (m < 0) m += 360.0;
  return m == 0 ? 0.0 : m;
}

// How far an ARC turns counter-clockwise from its start angle to its end
// angle, in degrees: 0 when the two are one angle (the arc has no length),
// 360 when they are one place on the circle written otherwise (180 and
// -180, 0 and 720: a whole circle), else the turn from the one place to the
// other, below 360. An end of 360 is kept as written, so 0 to 360 is whole.
double arcSweep(double start, double end) {
  if (sameAngle(start, end)) return 0;
  start = onTurn(start);
  if (sameAngle(start, onTurn(end))) return 360;
  if (!sameAngle(end, 360)) end = onTurn(end);
  if (end < start) end += 360;
  return end - start;
}

// The ends of one object as the file gives them, before rounding. An end
// written in the file (a line's, a vertex) is "given"; an arc's or an
// ellipse's is worked out from its centre and angles. A whole circle or a
// point has no end that joins anything.
struct ExactEnds {
  long double x[2] = {0, 0}, y[2] = {0, 0};
  bool given[2] = {true, true};
  bool joins = true;
};

// An end that gives a point in the end merging: its object (counted from
// the first one the import made) and side, its unit cell, and the point made
// before it in its square of the merging's table.
struct JoinPoint {
  int32_t obj, side;
  int32_t cx, cy;
  int32_t next;
};

// The working memory of the end merging, kept from one import to the next:
// a large drawing needs megabytes of it, and taking fresh pages for them at
// every import costs more than the merging itself. At most a few records
// for each object of the store.
struct JoinMemory {
  std::vector<ExactEnds> ends;  // by object
  std::vector<std::pair<int32_t, int32_t>> order, later;  // ends to merge: object, side
  std::vector<JoinPoint> points;
  std::vector<int32_t> slots;
  std::vector<int32_t> taken;  // by object: the point its end merged first took, or -1
};

JoinMemory& joinMemory() {
  static JoinMemory m;
  return m;
}

// The kinds of entity the store has a counterpart for.
enum class Kind { Line, Point, Circle, Arc, Ellipse, LwPolyline, Polyline, Vertex, Seqend, Spline, Other, Ignored };

Kind kindOf(std::string_view name) {
  name = trimLeft(name);
  static const struct {
    const char* name;
    Kind kind;
  } known[] = {
      {"LINE", Kind::Line},         {"POINT", Kind::Point},   {"CIRCLE", Kind::Circle},
      {"ARC", Kind::Arc},           {"ELLIPSE", Kind::Ellipse}, {"LWPOLYLINE", Kind::LwPolyline},
      {"POLYLINE", Kind::Polyline}, {"VERTEX", Kind::Vertex},  {"SEQEND", Kind::Seqend}, {"SPLINE", Kind::Spline},
      // Parts of a block reference, counted with it.
      {"ATTRIB", Kind::Ignored},
  };
  for (const auto& k : known)
    if (dxfKeyword(name, k.name)) return k.kind;
  return Kind::Other;
}

void countKind(std::vector<DxfKindCount>& list, std::string_view name) {
  name = trimLeft(name);
  const size_t blank = name.find_first_of(" \t");
  if (blank != std::string_view::npos) name = name.substr(0, blank);
  std::string k(name.substr(0, MAXKINDNAME));
  for (char& c : k) c = upper(c);
  if (k.empty()) k = "?";
  for (auto& e : list)
    if (e.kind == k) {
      ++e.count;
      return;
    }
  if (list.size() >= MAXKINDS) {
    for (auto& e : list)
      if (e.kind == "...") {
        ++e.count;
        return;
      }
    list.push_back({"...", 1});
    return;
  }
  list.push_back({k, 1});
}

// The ends of the pieces an import made, by the point of the store each
// lies at: the ends at one point move together, so that a joint the pieces
// make there stays one. The table of points is made at the first move.
class EndMover {
 public:
  using Point = std::pair<int32_t, int32_t>;
  using End = std::pair<int32_t, int32_t>;  // object counted from the first made, side

  EndMover(int32_t firstobj, int32_t n, const std::vector<ExactEnds>& exact)
      : firstobj_(firstobj), n_(n), exact_(exact) {}
  Point pointOf(End e) const {
    const CadObject& o = objects[firstobj_ + e.first];
    return e.second ? Point{o.x2, o.y2} : Point{o.x1, o.y1};
  }
  // Two ends meet at one point: every end at the second's point goes to the
  // first's, or failing that every end at the first's to the second's;
  // failing both, where `alone` allows (the two ends are known to be the
  // joint's, and the rounding merged a short piece's ends at the point
  // with others), the second end alone, or the first. Whether the two ends
  // now lie at one point.
  bool meet(End first, End second, bool alone) {
    const Point a = pointOf(first), b = pointOf(second);
    if (a == b) return true;
    makeTable();
    if (movable(ends_[b], a)) move(std::vector<End>(ends_[b]), b, a);
    else if (movable(ends_[a], b)) move(std::vector<End>(ends_[a]), a, b);
    else if (!alone) return false;
    else if (movable({second}, a)) move({second}, b, a);
    else if (movable({first}, b)) move({first}, a, b);
    else return false;
    return true;
  }
  // Every end at the second's point goes to the first's, or none does: the
  // first's point, a joint as it lies, stays.
  bool bring(End first, End second) {
    const Point a = pointOf(first), b = pointOf(second);
    if (a == b) return true;
    makeTable();
    if (!movable(ends_[b], a)) return false;
    move(std::vector<End>(ends_[b]), b, a);
    return true;
  }
  // How many ends lie at a point.
  size_t endsAt(Point p) {
    makeTable();
    const auto at = ends_.find(p);
    return at == ends_.end() ? 0 : at->second.size();
  }

 private:
  void makeTable() {
    if (made_) return;
    made_ = true;
    for (int32_t k = 0; k < n_; ++k)
      if (exact_[k].joins)
        for (int32_t side = 0; side < 2; ++side) ends_[pointOf({k, side})].push_back({k, side});
  }
  // Whether every one of the ends may move to `to`: line ends only, none
  // leaving its line with no length.
  bool movable(const std::vector<End>& from, Point to) const {
    for (const End& e : from) {
      const CadObject& o = objects[firstobj_ + e.first];
      if (o.kind != KindLine) return false;
      if (pointOf({e.first, 1 - e.second}) == to) return false;
    }
    return true;
  }
  void move(const std::vector<End>& moving, Point from, Point to) {
    std::vector<End>& left = ends_[from];
    for (const End& e : moving) {
      CadObject& o = objects[firstobj_ + e.first];
      (e.second ? o.x2 : o.x1) = to.first;
      (e.second ? o.y2 : o.y1) = to.second;
      left.erase(std::find(left.begin(), left.end(), e));
    }
    if (left.empty()) ends_.erase(from);
    std::vector<End>& there = ends_[to];
    there.insert(there.end(), moving.begin(), moving.end());
  }

  int32_t firstobj_, n_;
  const std::vector<ExactEnds>& exact_;
  bool made_ = false;
  std::map<Point, std::vector<End>> ends_;
};

// The state of one import.
class DxfReader {
 public:
  explicit DxfReader(const std::string& text) : pairs_(text), textsize_(text.size()) {}
  DxfImportOutcome run();

 private:
  PairReader pairs_;
  size_t textsize_;
  DxfImportOutcome out_;
  bool full_ = false;  // the store has no room left for this drawing
  DxfUnit unit_ = DxfUnit::Millimetre;
  bool extminfound_ = false, extmaxfound_ = false;
  double extminx_ = 0, extminy_ = 0, extmaxx_ = 0, extmaxy_ = 0;
  bool measurementseen_ = false;
  int32_t measurement_ = -1, insunits_ = -1;
  // An open POLYLINE: its vertices, until SEQEND or the next entity.
  bool polylineopen_ = false, polylineclosed_ = false, polylinemesh_ = false;
  std::string_view polylinename_;
  std::vector<Vertex> chain_;
  int64_t minx_ = 100000000, maxx_ = -100000000;
  Entity e_;
  // By object from the first one this import made: where its ends lie in
  // the file.
  int32_t firstobj_ = 0;
  std::vector<ExactEnds>& exact_ = joinMemory().ends;
  // Pieces left out for having no length in the store, as the file runs
  // on: the piece made last (counted like exact_, -1 for none) and, while
  // a run of left-out pieces follows it, its end there and where the run
  // has got to.
  int32_t lastpiece_ = -1;
  bool leftoutrun_ = false;
  int32_t runfromside_ = 0;
  long double runx_ = 0, runy_ = 0;
  // Two pieces the file joins through left-out ones: the earlier piece and
  // its end there, the later piece and its end there.
  struct Bridge {
    int32_t before, beforeside, after, afterside;
  };
  std::vector<Bridge> bridges_;
  // Every left-out piece, wherever the file lists it: its ends in the file,
  // its length, and whether the file runs through it from the piece made
  // before it to the one made after (a bridge); the current run's pieces.
  struct LeftOutPiece {
    ExactEnds ends;
    long double length;
    bool bridged;
  };
  std::vector<LeftOutPiece> leftouts_;
  std::vector<size_t> run_;

  long double scaled(double v) const {
    switch (unit_) {
      case DxfUnit::Inch: return static_cast<long double>(v) * conv.inchtomach;
      case DxfUnit::Centimetre: return static_cast<long double>(v) * static_cast<long double>(conv.cmtomach);
      case DxfUnit::Metre: return (100.0L * v) * static_cast<long double>(conv.cmtomach);
      default: return (0.1L * v) * static_cast<long double>(conv.cmtomach);
    }
  }
  int32_t convert(double v) const { return clampToInt32(scaled(v)); }

  bool append(CadObject o, const ExactEnds* exact = nullptr);
  void countMade(std::string_view name, int32_t objnumbefore, int64_t leftbefore);
  bool appendLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const ExactEnds* exact = nullptr) {
    if (x1 == x2 && y1 == y2) {
      if (exact) leftOut(*exact, lengthOf(*exact));
      return false;
    }
    CadObject o = emptyobject;
    o.x1 = x1, o.y1 = y1, o.x2 = x2, o.y2 = y2, o.kind = KindLine;
    return append(o, exact);
  }
  ExactEnds given(long double x1, long double y1, long double x2, long double y2) const {
    ExactEnds e;
    e.x[0] = x1, e.y[0] = y1, e.x[1] = x2, e.y[1] = y2;
    return e;
  }
  static long double lengthOf(const ExactEnds& e) { return std::hypot(e.x[1] - e.x[0], e.y[1] - e.y[0]); }
  void leftOut(const ExactEnds& e, long double length);
  void leftOutArc(long double cx, long double cy, long double r, double a0, double a1, double sweep);
  bool runsFrom(const ExactEnds& before, const ExactEnds& after, int32_t afterside) const;
  void followLeftOut(int32_t made);
  void bridgeLeftOut();
  void meetAcrossUnbridged(EndMover& mover, int32_t n);
  void countUnjoined(const ExactEnds& piece);
  void joinEnds();
  void appendSegment(const Vertex& a, const Vertex& b);

  void header();
  void chooseUnit();
  void entities();
  void readEntity();
  bool convertEntity(Kind k);
  bool line();
  bool point();
  void appendWholeCircle(CadObject o);
  bool circle();
  bool arc();
  bool ellipse();
  bool lwpolyline();
  bool vertex();
  void closePolyline();
  bool spline();
  void place();
};

bool DxfReader::append(CadObject o, const ExactEnds* exact) {
  TForm_Quorvik* f = Form_Quorvik;
  if (full_ || f->objnum >= MAXOBJECTS) {
    // The rest of the file is still converted, only to count what it would
    // have made.
    full_ = true;
    ++out_.objectsleftout;
    return false;
  }
  o.diameter = f->drilldiameter;
  o.depth = f->depthofcut;
  o.attrnum = f->tapnumber;
  objects[f->objnum++] = o;
  if (exact) {
    exact_.push_back(*exact);
  } else {
    ExactEnds e = given(o.x1, o.y1, o.x2, o.y2);
    e.joins = o.kind == KindLine;
    exact_.push_back(e);
  }
  followLeftOut(static_cast<int32_t>(exact_.size()) - 1);
  // The drawing's left edge and width come from the end points.
  minx_ = std::min({minx_, int64_t{o.x1} - MARGIN, int64_t{o.x2} - MARGIN});
  maxx_ = std::max({maxx_, int64_t{o.x1}, int64_t{o.x2}});
  return true;
}

// One polyline segment: straight, or, with a bulge, the arc whose included
// angle is four times the arc tangent of the bulge, counter-clockwise from
// the vertex when the bulge is positive.
void DxfReader::appendSegment(const Vertex& a, const Vertex& b) {
  const long double px = scaled(a.x), py = scaled(a.y), qx = scaled(b.x), qy = scaled(b.y);
  const int32_t ax = clampToInt32(px), ay = clampToInt32(py), bx = clampToInt32(qx), by = clampToInt32(qy);
  const ExactEnds straight = given(px, py, qx, qy);
  if (ax == bx && ay == by) {
    leftOut(straight, lengthOf(straight));
    return;
  }
  if (!(std::fabs(a.bulge) > 1e-9)) {
    appendLine(ax, ay, bx, by, &straight);
    return;
  }
  const long double dx = qx - px, dy = qy - py;
  const long double chord = std::sqrt(dx * dx + dy * dy);
  const long double bulge = a.bulge;
  // The centre lies off the chord's middle along its left normal.
  const long double off = (1 - bulge * bulge) / (4 * bulge);
  const long double cx = (px + qx) / 2 - dy * off, cy = (py + qy) / 2 + dx * off;
  const long double r = chord * (1 + bulge * bulge) / (4 * std::fabs(bulge));
  const double sweep = 4 * std::atan(static_cast<double>(std::fabs(bulge))) * 180 / PIDXF;
  CadObject o = emptyobject;
  o.kind = KindArc;
  o.x3 = clampToInt32(cx), o.y3 = clampToInt32(cy), o.radius = clampToInt32(r);
  if (o.radius <= 0) {
    appendLine(ax, ay, bx, by, &straight);
    return;
  }
  // Counter-clockwise from the first to the second vertex, or the other way about.
  const bool ccw = bulge > 0;
  const long double sx = ccw ? px : qx, sy = ccw ? py : qy;
  const double begin = std::atan2(static_cast<double>(sy - cy), static_cast<double>(sx - cx)) * 180 / PIDXF;
  o.beginangle = clampToInt32(begin * 3600);
  o.endangle = clampToInt32((begin + sweep) * 3600);
  if (o.endangle <= o.beginangle) {
    appendLine(ax, ay, bx, by, &straight);
    return;
  }
  if (ccw) o.x1 = ax, o.y1 = ay, o.x2 = bx, o.y2 = by;
  else o.x1 = bx, o.y1 = by, o.x2 = ax, o.y2 = ay;
  const ExactEnds ends = ccw ? straight : given(qx, qy, px, py);
  append(o, &ends);
}

void DxfReader::header() {
  // The pairs of one variable follow its code-9 name, up to the next name.
  int code;
  std::string_view v;
  std::string_view name;
  bool hasx = false, hasy = false;
  double x = 0, y = 0;
  auto finish = [&]() {
    if (dxfKeyword(name, "$EXTMIN") && hasx && hasy) extminfound_ = true, extminx_ = x, extminy_ = y;
    if (dxfKeyword(name, "$EXTMAX") && hasx && hasy) extmaxfound_ = true, extmaxx_ = x, extmaxy_ = y;
    hasx = hasy = false;
  };
  while (pairs_.next(code, v)) {
    if (code == 0) {
      finish();
      pairs_.putBack(code, v);
      return;
    }
    if (code == 9) {
      finish();
      name = v;
      continue;
    }
    if (code == 10) x = realValue(v), hasx = true;
    else if (code == 20) y = realValue(v), hasy = true;
    else if (code == 70 && dxfKeyword(name, "$MEASUREMENT") && !measurementseen_) {
      measurementseen_ = true;
      // The integer that starts at the first 0 or 1 of the value (none: 0).
      const size_t digit = v.find_first_of("01");
      measurement_ = digit == std::string_view::npos ? 0 : intValue(v.substr(digit));
    } else if (code == 70 && dxfKeyword(name, "$INSUNITS") && insunits_ < 0) {
      insunits_ = intValue(v);
    }
  }
  finish();
}

void DxfReader::chooseUnit() {
  unit_ = DxfUnit::Millimetre;
  if (measurementseen_) {
    if (measurement_ == 0) unit_ = DxfUnit::Inch;
    out_.unitdeclared = true;
    return;
  }
  switch (insunits_) {
    case 1: unit_ = DxfUnit::Inch; break;
    case 4: unit_ = DxfUnit::Millimetre; break;
    case 5: unit_ = DxfUnit::Centimetre; break;
    case 6: unit_ = DxfUnit::Metre; break;
    default: {
      // Extents that enclose nothing say nothing of the drawing's size.
      const bool empty = extminx_ == extmaxx_ && extminy_ == extmaxy_;
      if (extminfound_ && extmaxfound_ && !empty) {
        // A drawing whose extents all lie within 17 units of the origin is
        // taken as drawn in inches.
        const double t[] = {extmaxx_ - extminx_, extmaxy_ - extminy_, extminx_, extmaxx_, extminy_, extmaxy_};
        if (std::all_of(std::begin(t), std::end(t), [](double d) { return std::fabs(d) <= 17.0; }))
          unit_ = DxfUnit::Inch;
      }
      return;
    }
  }
  out_.unitdeclared = true;
}

void DxfReader::readEntity() {
  e_.pairs.clear();
  int code;
  std::string_view v;
  while (pairs_.next(code, v)) {
    if (code == 0) {
      pairs_.putBack(code, v);
      return;
    }
    e_.pairs.emplace_back(code, v);
  }
}

bool DxfReader::line() {
  double x1, y1, x2, y2;
  if (!e_.find(10, x1) || !e_.find(20, y1) || !e_.find(11, x2) || !e_.find(21, y2)) return false;
  const ExactEnds ends = given(scaled(x1), scaled(y1), scaled(x2), scaled(y2));
  appendLine(clampToInt32(ends.x[0]), clampToInt32(ends.y[0]), clampToInt32(ends.x[1]), clampToInt32(ends.y[1]), &ends);
  return true;
}

bool DxfReader::point() {
  double x, y;
  if (!e_.find(10, x) || !e_.find(20, y)) return false;
  CadObject o = emptyobject;
  o.x1 = o.x2 = convert(x);
  o.y1 = o.y2 = convert(y);
  o.kind = KindPoint;
  append(o);
  return true;
}

// A whole circle: an arc of one turn from angle 0, both ends on the circle
// there, as every later step reads a circle.
void DxfReader::appendWholeCircle(CadObject o) {
  o.beginangle = 0, o.endangle = 1296000;
  o.x1 = o.x2 = addSaturated(o.x3, o.radius);
  o.y1 = o.y2 = o.y3;
  o.kind = KindArc;
  append(o);
}

bool DxfReader::circle() {
  double x, y, r;
  if (!e_.find(10, x) || !e_.find(20, y) || !e_.find(40, r)) return false;
  CadObject o = emptyobject;
  o.x3 = convert(x), o.y3 = convert(y), o.radius = convert(r);
  if (o.radius <= 0) return true;
  appendWholeCircle(o);
  return true;
}

bool DxfReader::arc() {
  double x, y, r, a0, a1;
  if (!e_.find(10, x) || !e_.find(20, y) || !e_.find(40, r) || !e_.find(50, a0) || !e_.find(51, a1)) return false;
  CadObject o = emptyobject;
  o.x3 = convert(x), o.y3 = convert(y), o.radius = convert(r);
  // The arc runs counter-clockwise from its start to its end over at most
  // one turn, whatever turns the angles are written in.
  const double sweep = arcSweep(a0, a1);
  if (o.radius <= 0 || !(sweep > 0)) {
    // No length in the store, or none at all: left out like a line too
    // short to store, its ends still a joint of the file.
    if (r >= 0 && sweep < 360) leftOutArc(scaled(x), scaled(y), scaled(r), a0, a1, sweep);
    return true;
  }
  // An angle of many turns says no more than its place on the circle; taken
  // back within a turn it keeps the angle arithmetic in range. The start
  // then goes back by turns to below the end, less than a turn below it.
  if (!(std::fabs(a0) <= 720.0)) a0 = std::fmod(a0, 360.0);
  if (!(std::fabs(a1) <= 720.0)) a1 = std::fmod(a1, 360.0);
  while (a0 >= a1) a0 -= 360;
  while (a1 - a0 > 360) a0 += 360;
  o.beginangle = clampToInt32(a0 * 3600), o.endangle = clampToInt32(a1 * 3600);
  if (sweep >= 360 || int64_t{o.endangle} - o.beginangle >= 1296000) {
    appendWholeCircle(o);  // kept as a CIRCLE is
    return true;
  }
  const double b0 = a0 * (1.0 / 180) * PIDXF, b1 = a1 * (1.0 / 180) * PIDXF;
  o.x1 = clampToInt32(o.x3 + static_cast<double>(o.radius) * std::cos(b0));
  o.y1 = clampToInt32(o.y3 + static_cast<double>(o.radius) * std::sin(b0));
  o.x2 = clampToInt32(o.x3 + static_cast<double>(o.radius) * std::cos(b1));
  o.y2 = clampToInt32(o.y3 + static_cast<double>(o.radius) * std::sin(b1));
  o.kind = KindArc;
  // The ends as the file puts them, from the centre and radius before
  // rounding.
  const long double cx = scaled(x), cy = scaled(y), rr = scaled(r);
  ExactEnds ends = given(cx + rr * std::cos(b0), cy + rr * std::sin(b0), cx + rr * std::cos(b1), cy + rr * std::sin(b1));
  ends.given[0] = ends.given[1] = false;
  if (o.endangle <= o.beginangle) {
    // Shorter than the store's angle unit: the arc is its chord (none
    // where its ends round to one point). Kept as an arc it would read as
    // one of a whole turn.
    appendLine(o.x1, o.y1, o.x2, o.y2, &ends);
    return true;
  }
  append(o, &ends);
  return true;
}

bool DxfReader::ellipse() {
  double cx, cy, mx, my, ratio;
  if (!e_.find(10, cx) || !e_.find(20, cy) || !e_.find(11, mx) || !e_.find(21, my) || !e_.find(40, ratio))
    return false;
  // Without parameters the ellipse is whole.
  double t0 = 0, t1 = 2 * PIDXF;
  e_.find(41, t0);
  e_.find(42, t1);
  const long double ccx = scaled(cx), ccy = scaled(cy);
  const long double amx = scaled(mx), amy = scaled(my);
  const long double a = std::sqrt(amx * amx + amy * amy), b = a * ratio;
  double theta;
  if (std::fabs(amx) < 0.000001) theta = amy > 0 ? 90 : -90;
  else if (std::fabs(amy) < 0.000001) theta = amx > 0 ? 0 : 180;
  else {
    theta = static_cast<double>(std::atan(amy / amx) * 180 * (1 / PIDXF));
    if (amx < 0 && amy > 0) theta += 180;
    else if (amx < 0 && amy < 0) theta -= 180;
    else if (amx > 0 && amy < 0) theta = -std::fabs(theta);
  }
  const double th = theta * (1.0 / 180) * PIDXF;
  const double c = std::cos(th), sn = std::sin(th);
  auto exactAt = [&](double t, long double& px, long double& py) {
    const long double u = a * std::cos(t), v = b * std::sin(t);
    px = ccx + u * c - v * sn;
    py = ccy + u * sn + v * c;
  };
  auto at = [&](double t, int32_t& px, int32_t& py) {
    long double ex, ey;
    exactAt(t, ex, ey);
    px = clampToInt32(ex);
    py = clampToInt32(ey);
  };
  // The parameters run counter-clockwise: an end below the start lies one
  // turn further on, across the parameter 0.
  if (std::isfinite(t0) && std::isfinite(t1) && t1 <= t0) t1 += 2 * PIDXF * std::ceil((t0 - t1) / (2 * PIDXF) + 1e-12);
  double degree = Form_Quorvik->ellipsedeltadegree;
  if (!(degree >= 0.1)) degree = 0.1;
  const double step = degree * (1.0 / 180) * PIDXF;
  int32_t x = 0, y = 0, nx, ny;
  at(t0, x, y);
  const size_t firstmade = exact_.size();
  // A parameter range of many turns only retraces the curve: at most four
  // turns of steps are walked, whatever the file says.
  const int64_t maxsteps = static_cast<int64_t>(4 * 2 * PIDXF / step) + 2;
  int64_t k = 1;
  for (double t = t0 + step; t < t1 && k <= maxsteps; t = t0 + static_cast<double>(++k) * step) {
    at(t, nx, ny);
    if (nx != x || ny != y) {
      appendLine(x, y, nx, ny);
      x = nx, y = ny;
    }
  }
  at(t1, nx, ny);
  appendLine(x, y, nx, ny);
  // The ellipse's own ends are worked out like an arc's.
  if (exact_.size() > firstmade && std::isfinite(t0) && std::isfinite(t1)) {
    ExactEnds& s = exact_[firstmade];
    exactAt(t0, s.x[0], s.y[0]);
    s.given[0] = false;
    ExactEnds& e = exact_.back();
    exactAt(t1, e.x[1], e.y[1]);
    e.given[1] = false;
  }
  return true;
}

bool DxfReader::lwpolyline() {
  int32_t flags = 0;
  e_.findInt(70, flags);
  chain_.clear();
  // A vertex starts at its x; its y and bulge follow it.
  for (const auto& p : e_.pairs) {
    if (p.first == 10) chain_.push_back({realValue(p.second), 0, 0});
    else if (!chain_.empty() && p.first == 20) chain_.back().y = realValue(p.second);
    else if (!chain_.empty() && p.first == 42) chain_.back().bulge = realValue(p.second);
  }
  if (chain_.empty()) return false;
  for (size_t i = 1; i < chain_.size(); ++i) appendSegment(chain_[i - 1], chain_[i]);
  if ((flags & 1) && chain_.size() > 1) appendSegment(chain_.back(), chain_.front());
  return true;
}

bool DxfReader::vertex() {
  double x, y;
  if (!e_.find(10, x) || !e_.find(20, y)) return false;
  int32_t flags = 0;
  e_.findInt(70, flags);
  // Spline frame points lie off the curve, and the face records of a mesh
  // join no chain.
  if (flags & (16 | 128)) return true;
  Vertex v{x, y, 0};
  e_.find(42, v.bulge);
  chain_.push_back(v);
  return true;
}

void DxfReader::closePolyline() {
  if (!polylineopen_) return;
  polylineopen_ = false;
  if (polylinemesh_) return;
  const int32_t before = Form_Quorvik->objnum;
  const int64_t leftbefore = out_.objectsleftout;
  for (size_t i = 1; i < chain_.size(); ++i) appendSegment(chain_[i - 1], chain_[i]);
  if (polylineclosed_ && chain_.size() > 1) appendSegment(chain_.back(), chain_.front());
  chain_.clear();
  countMade(polylinename_, before, leftbefore);
}

bool DxfReader::spline() {
  // The chain of straight lines through the control points, in file order.
  bool first = true, any = false;
  int32_t px = 0, py = 0;
  double x = 0;
  bool hasx = false;
  for (const auto& p : e_.pairs) {
    if (p.first == 10) {
      x = realValue(p.second), hasx = true;
    } else if (p.first == 20 && hasx) {
      hasx = false;
      const int32_t nx = convert(x), ny = convert(realValue(p.second));
      if (!first) appendLine(px, py, nx, ny);
      first = false, any = true;
      px = nx, py = ny;
    }
  }
  return any;
}

bool DxfReader::convertEntity(Kind k) {
  switch (k) {
    case Kind::Line: return line();
    case Kind::Point: return point();
    case Kind::Circle: return circle();
    case Kind::Arc: return arc();
    case Kind::Ellipse: return ellipse();
    case Kind::LwPolyline: return lwpolyline();
    case Kind::Spline: return spline();
    default: return false;
  }
}

// An entity that made at least one object counts as read; one whose every
// object found the drawing full counts as left out for that.
void DxfReader::countMade(std::string_view name, int32_t objnumbefore, int64_t leftbefore) {
  const bool refused = Form_Quorvik->objnum == objnumbefore && out_.objectsleftout > leftbefore;
  countKind(refused ? out_.fullleftout : out_.read, name);
}

void DxfReader::entities() {
  int code;
  std::string_view v;
  while (pairs_.next(code, v)) {
    if (code != 0) continue;  // pairs before the first entity
    if (dxfKeyword(trimLeft(v), "ENDSEC") || dxfKeyword(trimLeft(v), "EOF")) break;
    const std::string_view name = v;
    const Kind k = kindOf(name);
    readEntity();
    if (k == Kind::Vertex) {
      if (polylineopen_ && !vertex()) countKind(out_.leftout, name);
      continue;
    }
    if (k == Kind::Seqend || k == Kind::Ignored) {
      closePolyline();
      continue;
    }
    closePolyline();
    if (k == Kind::Polyline) {
      int32_t flags = 0;
      e_.findInt(70, flags);
      polylineopen_ = true;
      polylineclosed_ = (flags & 1) != 0;
      polylinemesh_ = (flags & (16 | 64)) != 0;
      chain_.clear();
      // A polyline is counted once its vertices have made their objects.
      polylinename_ = name;
      if (polylinemesh_) countKind(out_.leftout, name);
      continue;
    }
    if (k == Kind::Other) {
      countKind(out_.leftout, name);
      continue;
    }
    const int32_t before = Form_Quorvik->objnum;
    const int64_t leftbefore = out_.objectsleftout;
    if (convertEntity(k)) countMade(name, before, leftbefore);
    else countKind(out_.leftout, name);
  }
  closePolyline();
}

namespace {
// The end of a piece nearer a point of the file.
int32_t nearerSide(const ExactEnds& e, long double x, long double y) {
  const auto d = [&](int s) { return (e.x[s] - x) * (e.x[s] - x) + (e.y[s] - y) * (e.y[s] - y); };
  return d(1) < d(0) ? 1 : 0;
}
// Whether an end of a piece lies within the drawing tolerance of a point.
bool withinTolerance(const ExactEnds& e, int32_t side, long double x, long double y) {
  return offsetting::withinJointGap(static_cast<double>(e.x[side] - x), static_cast<double>(e.y[side] - y));
}
}  // namespace

// A piece too short to store is left out, but not the joint it makes:
// where it follows the piece made last, its end within the drawing
// tolerance of that piece's, a run of left-out pieces begins (or goes on,
// each within the tolerance of the one before), and the piece made next,
// where it starts within the tolerance of the run's end, is to meet the
// one before the run.
void DxfReader::leftOut(const ExactEnds& e, long double length) {
  // An end beyond any number joins nothing, in a run or out of one.
  if (std::isfinite(e.x[0]) && std::isfinite(e.y[0]) && std::isfinite(e.x[1]) && std::isfinite(e.y[1]))
    leftouts_.push_back({e, length, false});
  if (leftoutrun_) {
    const int32_t side = nearerSide(e, runx_, runy_);
    if (!withinTolerance(e, side, runx_, runy_)) {
      leftoutrun_ = false;
      run_.clear();
      return;
    }
    runx_ = e.x[1 - side], runy_ = e.y[1 - side];
    run_.push_back(leftouts_.size() - 1);
    return;
  }
  if (lastpiece_ < 0) return;
  const ExactEnds& last = exact_[lastpiece_];
  // The two ends, one of each piece, that lie nearest each other.
  int32_t side = 0, lastside = 0;
  long double nearest = -1;
  for (int32_t s = 0; s < 2; ++s)
    for (int32_t t = 0; t < 2; ++t) {
      const long double dx = e.x[s] - last.x[t], dy = e.y[s] - last.y[t], d = dx * dx + dy * dy;
      if (nearest < 0 || d < nearest) nearest = d, side = s, lastside = t;
    }
  if (!withinTolerance(last, lastside, e.x[side], e.y[side])) return;
  leftoutrun_ = true;
  run_.assign(1, leftouts_.size() - 1);
  runfromside_ = lastside;
  runx_ = e.x[1 - side], runy_ = e.y[1 - side];
}

// An arc left out: its ends where its centre, radius and angles put them,
// its length along the circle.
void DxfReader::leftOutArc(long double cx, long double cy, long double r, double a0, double a1, double sweep) {
  const double b0 = a0 * (1.0 / 180) * PIDXF, b1 = a1 * (1.0 / 180) * PIDXF;
  ExactEnds ends = given(cx + r * std::cos(b0), cy + r * std::sin(b0), cx + r * std::cos(b1), cy + r * std::sin(b1));
  ends.given[0] = ends.given[1] = false;
  leftOut(ends, r * (sweep * (1.0 / 180) * PIDXF));
}

// Whether the run from the earlier piece's end through the left-out
// pieces comes to the later piece's end: that end lies nearer the run's
// start than the earlier piece's other end, where the two would otherwise
// meet already (a left-out piece beside a short one, listed after it).
bool DxfReader::runsFrom(const ExactEnds& before, const ExactEnds& after, int32_t afterside) const {
  const auto d = [&](int32_t s) {
    const long double dx = before.x[s] - after.x[afterside], dy = before.y[s] - after.y[afterside];
    return dx * dx + dy * dy;
  };
  return d(runfromside_) <= d(1 - runfromside_);
}

// The piece just made: it ends a run of left-out pieces that it starts
// near, and is the piece before the next run.
void DxfReader::followLeftOut(int32_t made) {
  const ExactEnds& e = exact_[made];
  if (!e.joins) return;  // a point or a whole circle joins nothing
  if (leftoutrun_) {
    const int32_t side = nearerSide(e, runx_, runy_);
    if (withinTolerance(e, side, runx_, runy_) && lastpiece_ != made && runsFrom(exact_[lastpiece_], e, side)) {
      bridges_.push_back({lastpiece_, runfromside_, made, side});
      for (const size_t k : run_) leftouts_[k].bridged = true;
    }
    leftoutrun_ = false;
    run_.clear();
  }
  lastpiece_ = made;
}

// The pieces either side of a run of left-out ones meet at one point, as
// they met in the file through the run: the later one starts where the
// earlier one ends (or, where the later one is an arc, whose ends stay on
// its circle, the earlier one ends where the arc starts). Every end at the
// point that moves goes with it, so that no other joint opens; only line
// ends move, and a move that would leave a line of no length is not made.
// The pieces the file lists elsewhere are met by where they lie.
void DxfReader::bridgeLeftOut() {
  if (leftouts_.empty()) return;
  const int32_t n = std::min<int32_t>(static_cast<int32_t>(exact_.size()), Form_Quorvik->objnum - firstobj_);
  EndMover mover(firstobj_, n, exact_);
  for (const Bridge& b : bridges_) {
    if (b.before >= n || b.after >= n) continue;
    mover.meet({b.before, b.beforeside}, {b.after, b.afterside}, true);
  }
  meetAcrossUnbridged(mover, n);
}

namespace {
// A small union of sets, by index.
struct Groups {
  std::vector<size_t> parent;
  explicit Groups(size_t count) : parent(count) { std::iota(parent.begin(), parent.end(), size_t{0}); }
  size_t root(size_t k) {
    while (parent[k] != k) k = parent[k] = parent[parent[k]];
    return k;
  }
  void unite(size_t a, size_t b) {
    a = root(a), b = root(b);
    if (a != b) parent[std::max(a, b)] = std::min(a, b);
  }
};

// The square of the drawing tolerance's side that a point of the file
// lies in; false beyond the store's range.
bool toleranceSquare(long double x, long double y, std::pair<int64_t, int64_t>& square) {
  if (!(std::fabs(x) < 2e9L) || !(std::fabs(y) < 2e9L)) return false;
  square = {static_cast<int64_t>(std::floor(x / offsetting::JOINTGAP)),
            static_cast<int64_t>(std::floor(y / offsetting::JOINTGAP))};
  return true;
}

// Left-out pieces by the squares of the tolerance their ends lie in, to
// find those near a point of the file. Every piece looked at counts
// against a budget, so that a file crowding many of them into one place
// costs a bounded time: once the budget is spent, nothing more is found
// and nothing is to be moved.
class LooseIndex {
 public:
  explicit LooseIndex(const std::vector<ExactEnds>& pieces) : pieces_(pieces) {
    for (size_t i = 0; i < pieces.size(); ++i)
      for (int32_t side = 0; side < 2; ++side) {
        Square q;
        if (!toleranceSquare(pieces[i].x[side], pieces[i].y[side], q)) continue;
        squares_[q].push_back(i);
        lo_.first = std::min(lo_.first, q.first), hi_.first = std::max(hi_.first, q.first);
        lo_.second = std::min(lo_.second, q.second), hi_.second = std::max(hi_.second, q.second);
      }
  }
  // The pieces with an end within the tolerance of (x, y), each once.
  void near(long double x, long double y, std::vector<size_t>& found) {
    found.clear();
    Square q;
    if (budget_ == 0 || !toleranceSquare(x, y, q)) return;
    if (q.first < lo_.first - 1 || q.first > hi_.first + 1 || q.second < lo_.second - 1 || q.second > hi_.second + 1)
      return;
    for (int64_t dx = -1; dx <= 1; ++dx)
      for (int64_t dy = -1; dy <= 1; ++dy) {
        const auto it = squares_.find({q.first + dx, q.second + dy});
        if (it == squares_.end()) continue;
        for (const size_t i : it->second) {
          if (budget_ == 0) return;
          --budget_;
          if (withinTolerance(pieces_[i], 0, x, y) || withinTolerance(pieces_[i], 1, x, y)) found.push_back(i);
        }
      }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
  }
  bool spent() const { return budget_ == 0; }

 private:
  using Square = std::pair<int64_t, int64_t>;
  const std::vector<ExactEnds>& pieces_;
  std::map<Square, std::vector<size_t>> squares_;
  Square lo_{INT64_MAX, INT64_MAX}, hi_{INT64_MIN, INT64_MIN};
  size_t budget_ = size_t{1} << 24;
};

// A stored end within the tolerance of a cut (its first piece), with its
// distance in the file to the nearest end of the cut.
struct Neighbour {
  size_t cut;
  long double distance;
  EndMover::End end;
};

// What became of the neighbours of one cut: met, left as they lie for
// want of a joint the cut opened, or left open where the file does not
// say which of them run on through it.
enum class CutOutcome { Met, AsTheyLie, LeftOpen };

// The neighbours of a cut as the points of the store they lie at, each
// with the end nearest the cut and its distance; false where there are too
// many to tell which meets which.
struct NearPoint {
  EndMover::Point point;
  long double distance;
  EndMover::End end;
};
bool nearPoints(const EndMover& mover, const Neighbour* first, const Neighbour* last, std::vector<NearPoint>& points) {
  constexpr size_t MANYPOINTS = 64;
  points.clear();
  for (const Neighbour* b = first; b != last; ++b) {
    if (b != first && b[-1].end == b->end) continue;
    const EndMover::Point p = mover.pointOf(b->end);
    auto at = std::find_if(points.begin(), points.end(), [&](const NearPoint& q) { return q.point == p; });
    if (at == points.end() && points.size() == MANYPOINTS) return false;
    if (at == points.end()) points.push_back({p, b->distance, b->end});
    else if (std::tie(b->distance, b->end) < std::tie(at->distance, at->end))
      at->distance = b->distance, at->end = b->end;
  }
  return true;
}

bool withinToleranceOf(EndMover::Point a, EndMover::Point b) {
  return offsetting::withinJointGap(static_cast<double>(a.first - b.first), static_cast<double>(a.second - b.second));
}

// Whether the points of the store lie no further apart than the way the
// file runs from the one through the cut to the other: each end may lie up
// to a unit from where the file puts it, and merging within a rounding
// moves it up to another.
bool withinTheWayThrough(const NearPoint& a, const NearPoint& b, long double length) {
  constexpr long double ROUNDING = 4;
  const long double apart = std::hypot(static_cast<long double>(a.point.first - b.point.first),
                                       static_cast<long double>(a.point.second - b.point.second));
  return apart <= a.distance + b.distance + length + ROUNDING;
}

// The two points that meet: the one nearer the cut stays (of two as near,
// the lower), and the ends at each point go together: one end alone could
// be another piece's joint there, a short piece's between the two points.
bool meetPoints(EndMover& mover, const NearPoint& a, const NearPoint& b) {
  const bool afirst = std::tie(a.distance, a.point) < std::tie(b.distance, b.point);
  return mover.meet(afirst ? a.end : b.end, afirst ? b.end : a.end, false);
}

// A point that holds one end alone: an end the cut may have left open.
// A point that holds more is a joint as it lies (another outline's, or
// one the file makes there).
bool openEnd(EndMover& mover, const NearPoint& p) { return mover.endsAt(p.point) == 1; }

// Two groups: the point of each nearest the cut meet, within the way
// through it; so do two points alone, within the tolerance of each other,
// as they would through the cut in order. A joint as it lies never moves:
// an open end goes to it, and two joints stay as they lie, the cut having
// opened neither.
CutOutcome meetTwoGroups(EndMover& mover, const std::vector<NearPoint>& points, std::vector<size_t> nearest,
                         long double length) {
  if (points.size() == 2) nearest = {0, 1};
  const NearPoint& a = points[nearest[0]];
  const NearPoint& b = points[nearest[1]];
  const bool aopen = openEnd(mover, a), bopen = openEnd(mover, b);
  if (!aopen && !bopen) return CutOutcome::AsTheyLie;
  if (!withinTheWayThrough(a, b, length)) return CutOutcome::AsTheyLie;
  if (aopen && bopen) meetPoints(mover, a, b);
  else mover.bring(aopen ? b.end : a.end, aopen ? a.end : b.end);
  return CutOutcome::Met;
}

// A point of the file.
struct FilePoint {
  long double x, y;
};

// The two ends a cut runs between: the ends of its pieces that no other
// piece of the cut starts or ends at. Pieces whose ends lie as one (an arc
// of no sweep, a line of no length) are points, with no ends of their own.
// A cut with no such ends, or with more than two (specks side by side,
// pieces that branch, too many to tell), does not say where it runs.
bool cutEnds(const std::vector<const ExactEnds*>& pieces, FilePoint (&ends)[2]) {
  // Ends of one joint of the file lie this near each other, a hundredth of
  // a stored unit: far below a piece's length, far above the rounding.
  constexpr long double SAMEPOINT = 0.01L;
  constexpr size_t MANYPIECES = 64;
  if (pieces.size() > MANYPIECES) return false;
  const auto same = [](const ExactEnds& e, int32_t s, const ExactEnds& f, int32_t t) {
    return std::hypot(e.x[s] - f.x[t], e.y[s] - f.y[t]) <= SAMEPOINT;
  };
  size_t found = 0;
  for (const ExactEnds* e : pieces) {
    if (same(*e, 0, *e, 1)) continue;
    for (int32_t s = 0; s < 2; ++s) {
      bool joined = false;
      for (const ExactEnds* f : pieces)
        for (int32_t t = 0; t < 2 && !joined && f != e; ++t) joined = same(*e, s, *f, t);
      if (joined) continue;
      if (found == 2) return false;
      ends[found++] = {e->x[s], e->y[s]};
    }
  }
  return found == 2;
}

// The one group of points whose ends lie within the tolerance of an end
// of the cut, and its end nearest there; none where no group or more than
// one does.
struct Touch {
  bool one = false;
  size_t group = 0;
  long double distance = 0;
  EndMover::End end{};
};
Touch touchedGroup(const EndMover& mover, const std::vector<ExactEnds>& exact, const Neighbour* first,
                   const Neighbour* last, const std::vector<NearPoint>& points, Groups& groups, FilePoint at) {
  Touch t;
  bool any = false;
  for (const Neighbour* b = first; b != last; ++b) {
    const ExactEnds& e = exact[b->end.first];
    const int32_t side = b->end.second;
    if (!withinTolerance(e, side, at.x, at.y)) continue;
    const EndMover::Point p = mover.pointOf(b->end);
    const size_t i = static_cast<size_t>(
        std::find_if(points.begin(), points.end(), [&](const NearPoint& q) { return q.point == p; }) - points.begin());
    const size_t g = groups.root(i);
    if (any && g != t.group) return {};
    const long double d = std::hypot(e.x[side] - at.x, e.y[side] - at.y);
    if (!any || std::tie(d, b->end) < std::tie(t.distance, t.end)) t.distance = d, t.end = b->end;
    any = true, t.group = g;
  }
  t.one = any;
  return t;
}

// Three groups or more. A group of one point that holds one end alone is
// an end the cut left open; any other group is a joint as it lies (another
// outline's, or one the file makes there), and stays. Two open ends meet
// across the cut, within the way through it. Of more, the cut's two ends
// say which: where each lies within the tolerance of one group alone, the
// two groups open ends and not one, those two meet as the file runs
// through the cut. Anything else (a cut too short for its ends to tell the
// groups apart, one open end among joints) leaves the open ends open.
CutOutcome meetThroughCutEnds(EndMover& mover, const std::vector<ExactEnds>& exact, const Neighbour* first,
                              const Neighbour* last, const std::vector<NearPoint>& points, Groups& groups,
                              const std::vector<const ExactEnds*>& pieces, long double length) {
  std::vector<size_t> members(points.size(), 0);
  for (size_t i = 0; i < points.size(); ++i) ++members[groups.root(i)];
  const auto openGroup = [&](size_t g) { return members[g] == 1 && openEnd(mover, points[g]); };
  std::vector<size_t> open;
  for (size_t g = 0; g < points.size(); ++g)
    if (groups.root(g) == g && openGroup(g)) open.push_back(g);
  if (open.empty()) return CutOutcome::AsTheyLie;
  if (open.size() == 2)
    return withinTheWayThrough(points[open[0]], points[open[1]], length) &&
                   meetPoints(mover, points[open[0]], points[open[1]])
               ? CutOutcome::Met
               : CutOutcome::LeftOpen;
  FilePoint ends[2];
  if (!cutEnds(pieces, ends)) return CutOutcome::LeftOpen;
  const Touch from = touchedGroup(mover, exact, first, last, points, groups, ends[0]);
  const Touch to = touchedGroup(mover, exact, first, last, points, groups, ends[1]);
  if (!from.one || !to.one || from.group == to.group || !openGroup(from.group) || !openGroup(to.group))
    return CutOutcome::LeftOpen;
  const NearPoint a{mover.pointOf(from.end), from.distance, from.end};
  const NearPoint b{mover.pointOf(to.end), to.distance, to.end};
  return withinTheWayThrough(a, b, length) && meetPoints(mover, a, b) ? CutOutcome::Met : CutOutcome::LeftOpen;
}

// The neighbours of one cut, each end once at its least distance (they
// come by end, nearest first), as the points of the store they lie at,
// grouped where within the tolerance of each other. One group is a joint
// as it lies; two meet at their points nearest the cut; of three or more,
// the open ends meet where the geometry tells which, or stay open.
CutOutcome meetAcrossCut(EndMover& mover, const std::vector<ExactEnds>& exact, const Neighbour* first,
                         const Neighbour* last, const std::vector<const ExactEnds*>& pieces, long double length) {
  std::vector<NearPoint> points;
  if (!nearPoints(mover, first, last, points)) return CutOutcome::LeftOpen;
  if (points.size() < 2) return CutOutcome::AsTheyLie;
  Groups groups(points.size());
  for (size_t i = 0; i < points.size(); ++i)
    for (size_t j = i + 1; j < points.size(); ++j)
      if (withinToleranceOf(points[i].point, points[j].point)) groups.unite(i, j);
  // The point of each group nearest the cut (of two as near, the lower).
  std::vector<size_t> nearest;
  for (size_t i = 0; i < points.size(); ++i) {
    const size_t g = groups.root(i);
    if (g == i) {
      nearest.push_back(i);
      continue;
    }
    size_t& n = *std::find_if(nearest.begin(), nearest.end(), [&](size_t k) { return groups.root(k) == g; });
    if (std::tie(points[i].distance, points[i].point) < std::tie(points[n].distance, points[n].point)) n = i;
  }
  if (nearest.size() == 2 || points.size() == 2) return meetTwoGroups(mover, points, nearest, length);
  if (nearest.size() < 2) return CutOutcome::AsTheyLie;
  return meetThroughCutEnds(mover, exact, first, last, points, groups, pieces, length);
}

// The stored ends within the tolerance of each cut, by cut (its first
// piece) and end, each with its distance to the nearest end of the piece
// it was found near.
std::vector<Neighbour> neighboursOf(const std::vector<ExactEnds>& exact, int32_t n, const std::vector<ExactEnds>& loose,
                                    LooseIndex& index, Groups& cuts) {
  std::vector<Neighbour> neighbours;
  std::vector<size_t> near;
  for (int32_t k = 0; k < n; ++k)
    if (exact[k].joins)
      for (int32_t side = 0; side < 2; ++side) {
        const long double x = exact[k].x[side], y = exact[k].y[side];
        index.near(x, y, near);
        for (const size_t i : near) {
          const ExactEnds& e = loose[i];
          const long double d = std::min(std::hypot(e.x[0] - x, e.y[0] - y), std::hypot(e.x[1] - x, e.y[1] - y));
          neighbours.push_back({cuts.root(i), d, {k, side}});
        }
      }
  std::sort(neighbours.begin(), neighbours.end(), [](const Neighbour& a, const Neighbour& b) {
    return std::tie(a.cut, a.end, a.distance) < std::tie(b.cut, b.end, b.distance);
  });
  return neighbours;
}

// The pieces of each cut, and the length of each, by its first piece.
class CutPieces {
 public:
  CutPieces(const std::vector<ExactEnds>& loose, const std::vector<long double>& lengths, Groups& cuts)
      : loose_(loose), cuts_(cuts), bycut_(loose.size()), length_(loose.size(), 0) {
    std::iota(bycut_.begin(), bycut_.end(), size_t{0});
    std::stable_sort(bycut_.begin(), bycut_.end(), [&](size_t a, size_t b) { return cuts.root(a) < cuts.root(b); });
    for (size_t i = 0; i < loose.size(); ++i) length_[cuts.root(i)] += lengths[i];
  }
  const std::vector<const ExactEnds*>& of(size_t cut) {
    pieces_.clear();
    auto p = std::lower_bound(bycut_.begin(), bycut_.end(), cut, [&](size_t k, size_t c) { return cuts_.root(k) < c; });
    for (; p != bycut_.end() && cuts_.root(*p) == cut; ++p) pieces_.push_back(&loose_[*p]);
    return pieces_;
  }
  long double length(size_t cut) const { return length_[cut]; }

 private:
  const std::vector<ExactEnds>& loose_;
  Groups& cuts_;
  std::vector<size_t> bycut_;
  std::vector<long double> length_;
  std::vector<const ExactEnds*> pieces_;
};
}  // namespace

// Left-out pieces the file does not run through in its order (listed
// last, first, or among other pieces) are met by where they lie: the
// left-out pieces within the tolerance of each other are one cut, and the
// stored ends within the tolerance of the cut, taken as groups of ends
// already within the tolerance of each other, are its neighbours. Where
// there are two groups, the cut opened the outline between them: the end
// of each lying nearest the cut meet at one point, the one nearer staying,
// as long as they lie no further apart than the way the file runs from
// the one through the cut to the other. Ends at two points of the store
// alone meet so too. A point that holds two ends or more is a joint as it
// lies and never moves: an open end goes to it, or, where both points are
// joints, nothing meets. Three points or more in one group are a joint as
// they lie. Of three groups or more, those that are joints as they lie
// stay; two open ends meet, and of more, the two the cut's ends each touch
// alone; where nothing tells, the open ends stay open, and the import
// counts the place.
void DxfReader::meetAcrossUnbridged(EndMover& mover, int32_t n) {
  std::vector<ExactEnds> loose;
  std::vector<long double> lengths;
  for (const LeftOutPiece& p : leftouts_)
    if (!p.bridged) loose.push_back(p.ends), lengths.push_back(p.length);
  if (loose.empty()) return;
  LooseIndex index(loose);
  // The cuts: loose pieces within the tolerance of each other.
  Groups cuts(loose.size());
  std::vector<size_t> near;
  for (size_t i = 0; i < loose.size(); ++i)
    for (int32_t side = 0; side < 2; ++side) {
      index.near(loose[i].x[side], loose[i].y[side], near);
      for (const size_t j : near) cuts.unite(i, j);
    }
  const std::vector<Neighbour> neighbours = neighboursOf(exact_, n, loose, index, cuts);
  if (index.spent()) return;
  CutPieces pieces(loose, lengths, cuts);
  for (size_t from = 0; from < neighbours.size();) {
    const size_t cut = neighbours[from].cut;
    size_t to = from;
    while (to < neighbours.size() && neighbours[to].cut == cut) ++to;
    if (meetAcrossCut(mover, exact_, neighbours.data() + from, neighbours.data() + to, pieces.of(cut),
                      pieces.length(cut)) == CutOutcome::LeftOpen)
      countUnjoined(loose[cut]);
    from = to;
  }
}

// A cut whose neighbours were left open: counted, and the first one's
// place kept in the file's own numbers.
void DxfReader::countUnjoined(const ExactEnds& piece) {
  if (out_.unjoinedcuts++ > 0) return;
  const long double per = scaled(1.0);
  const auto fileNumber = [per](long double v) { return static_cast<double>(std::round(v / per * 1e4L) / 1e4L); };
  out_.unjoinedx = fileNumber(piece.x[0]);
  out_.unjoinedy = fileNumber(piece.y[0]);
}

// The unit cell of a coordinate inside the store's range: the largest
// whole number not above it. Worked out through a double, then stepped by
// one where the double rounded across a whole number; quicker than floor on
// the long double, which switches the rounding mode twice.
int32_t unitCell(long double v) {
  int32_t c = static_cast<int32_t>(static_cast<double>(v));
  if (static_cast<long double>(c) > v) --c;
  else if (static_cast<long double>(c) + 1 <= v) ++c;
  return c;
}

// Ends that lie within one machine unit of each other in the file are one
// point: rounded each on its own they could come out a unit apart (an
// arc's end worked out from its centre and angles against a line's end
// written in the file), and every chain that follows them would break
// there. Each end takes the point of an end it lies that near; ends
// written in the file are taken first, so the point is theirs.
//
// The points are kept by the square of BLOCK units they lie in, in a table
// that holds only the squares with a point: an end looks at the one, two
// or four squares that its unit neighbourhood touches, so the cost per end
// stays the same whatever the size of the drawing. Where two points lie
// near one end, the end takes one at its very point, else the one lowest
// in x and then in y by whole units, and of those the first made, however
// the table is laid out.
void DxfReader::joinEnds() {
  constexpr int BLOCKSHIFT = 4;
  static_assert((1 << BLOCKSHIFT) >= 2, "an end's neighbourhood spans three units");
  const int32_t n = std::min<int32_t>(static_cast<int32_t>(exact_.size()), Form_Quorvik->objnum - firstobj_);
  if (n <= 0) return;
  JoinMemory& mem = joinMemory();

  // The ends written in the file first, then the worked-out ones, each in
  // the order of their objects.
  std::vector<std::pair<int32_t, int32_t>>& order = mem.order;
  std::vector<std::pair<int32_t, int32_t>>& later = mem.later;
  order.clear(), later.clear();
  for (int32_t k = 0; k < n; ++k)
    if (exact_[k].joins)
      for (int32_t side = 0; side < 2; ++side) (exact_[k].given[side] ? order : later).push_back({k, side});
  order.insert(order.end(), later.begin(), later.end());
  if (order.empty()) return;

  std::vector<JoinPoint>& points = mem.points;
  points.clear();
  points.reserve(order.size());
  std::vector<int32_t>& slots = mem.slots;
  const size_t size = order.size() + order.size() / 2 + 1;
  slots.assign(size, -1);
  const auto block = [](int32_t c) { return c >> BLOCKSHIFT; };  // rounds down
  const auto home = [size](int32_t bx, int32_t by) {
    const uint64_t k = (static_cast<uint64_t>(static_cast<uint32_t>(bx)) << 32) | static_cast<uint32_t>(by);
    return static_cast<size_t>((static_cast<unsigned __int128>(k * 0x9E3779B97F4A7C15ull) * size) >> 64);
  };
  const auto slotOf = [&](int32_t bx, int32_t by) {
    size_t h = home(bx, by);
    for (int32_t q; (q = slots[h]) >= 0 && (block(points[q].cx) != bx || block(points[q].cy) != by);)
      h = h + 1 == size ? 0 : h + 1;
    return h;
  };
  // An end's unit cell, or false for an end beyond the store's range (it
  // was clamped to its edge and joins nothing).
  const auto cellOf = [&](int32_t obj, int32_t side, int32_t& cx, int32_t& cy) {
    const ExactEnds& x = exact_[obj];
    if (!(std::fabs(x.x[side]) < 2e9L) || !(std::fabs(x.y[side]) < 2e9L)) return false;
    cx = unitCell(x.x[side]), cy = unitCell(x.y[side]);
    return true;
  };

  // An object's ends stay apart: neither takes the point the other took,
  // or a line shorter than a unit would be left with no length. Ends at
  // one point of the file stay one point: an end where the end merged just
  // before it lies (the next piece of a chain) takes that one's point, and
  // an end at a point made takes it, whatever else lies as near.
  std::vector<int32_t>& taken = mem.taken;
  taken.assign(static_cast<size_t>(n), -1);
  int32_t lastobj = -1, lastside = 0, lastpoint = -1;
  const auto takePoint = [&](int32_t obj, int32_t side, int32_t q) {
    const JoinPoint& at = points[q];
    const CadObject& from = objects[firstobj_ + at.obj];
    CadObject& to = objects[firstobj_ + obj];
    (side ? to.x2 : to.x1) = at.side ? from.x2 : from.x1;
    (side ? to.y2 : to.y1) = at.side ? from.y2 : from.y1;
  };
  const auto join = [&](int32_t obj, int32_t side) {
    int32_t cx, cy;
    if (!cellOf(obj, side, cx, cy)) return -1;
    const long double ex = exact_[obj].x[side], ey = exact_[obj].y[side];
    if (lastpoint >= 0 && lastobj != obj && exact_[lastobj].x[lastside] == ex && exact_[lastobj].y[lastside] == ey &&
        lastpoint != taken[obj]) {
      takePoint(obj, side, lastpoint);
      return lastpoint;
    }
    int32_t found = -1;
    bool there = false;  // found lies at the end's very point
    size_t own = 0;
    for (int32_t bx = block(cx - 1); bx <= block(cx + 1); ++bx)
      for (int32_t by = block(cy - 1); by <= block(cy + 1); ++by) {
        const size_t h = slotOf(bx, by);
        if (bx == block(cx) && by == block(cy)) own = h;
        for (int32_t q = slots[h]; q >= 0; q = points[q].next) {
          const JoinPoint& p = points[q];
          if (p.obj == obj || q == taken[obj]) continue;
          if (p.cx < cx - 1 || p.cx > cx + 1 || p.cy < cy - 1 || p.cy > cy + 1) continue;
          const ExactEnds& o = exact_[p.obj];
          const long double dx = o.x[p.side] - ex, dy = o.y[p.side] - ey;
          const bool at = dx == 0 && dy == 0;
          if (there && !at) continue;
          if (found >= 0 && at == there &&
              std::tie(p.cx, p.cy, q) > std::tie(points[found].cx, points[found].cy, found))
            continue;
          if (dx * dx + dy * dy < 1.0L) found = q, there = at;
        }
      }
    if (found < 0) {
      points.push_back({obj, side, cx, cy, slots[own]});
      slots[own] = static_cast<int32_t>(points.size()) - 1;
      return slots[own];
    }
    takePoint(obj, side, found);
    return found;
  };
  for (const auto& [obj, side] : order) {
    const int32_t q = join(obj, side);
    if (taken[obj] < 0) taken[obj] = q;
    lastobj = obj, lastside = side, lastpoint = q;
  }
}

void DxfReader::place() {
  TForm_Quorvik* f = Form_Quorvik;
  // The file is in the user's frame, the one of the status line and the
  // G-code (the export writes it so): each point goes back into the store's
  // frame. Where the user's y runs against the store's, the mirror turns
  // every arc about.
  const bool mirrored = f->usertoaxistdfunc(1.0) < 0;
  auto bx = [f](int32_t x) { return f->usertoaxisxfunc(x); };
  auto by = [f](int32_t y) { return f->usertoaxisyfunc(y); };
  for (int32_t i = 0; i < f->objnum; ++i) {
    CadObject& o = objects[i];
    if (o.kind == KindArc) {
      o.x3 = bx(o.x3), o.y3 = by(o.y3);
      if (int64_t{o.endangle} - o.beginangle >= 1296000) {
        // A full turn keeps its angles; its end points sit at angle 0.
        o.x1 = o.x2 = addSaturated(o.x3, o.radius);
        o.y1 = o.y2 = o.y3;
        continue;
      }
      if (mirrored) {
        // It now runs counter-clockwise from the mirrored end to the
        // mirrored start.
        std::swap(o.x1, o.x2);
        std::swap(o.y1, o.y2);
        const int32_t b = o.beginangle;
        o.beginangle = -o.endangle;
        o.endangle = -b;
      }
    }
    o.x1 = bx(o.x1), o.y1 = by(o.y1);
    o.x2 = bx(o.x2), o.y2 = by(o.y2);
  }
  // A drawing that lies on the work area stays where the file puts it.
  const int64_t areaw = roundhalf((conv.imperial == 1 ? f->workareawidth * 2.54 : f->workareawidth) * conv.cmtomach);
  const int64_t areah = roundhalf((conv.imperial == 1 ? f->workareaheight * 2.54 : f->workareaheight) * conv.cmtomach);
  int64_t minx = INT64_MAX, maxx = INT64_MIN, miny = INT64_MAX, maxy = INT64_MIN;
  bool inside = true;
  for (int32_t i = 0; i < f->objnum; ++i) {
    const CadObject& o = objects[i];
    minx = std::min({minx, int64_t{o.x1}, int64_t{o.x2}}), maxx = std::max({maxx, int64_t{o.x1}, int64_t{o.x2}});
    miny = std::min({miny, int64_t{o.y1}, int64_t{o.y2}}), maxy = std::max({maxy, int64_t{o.y1}, int64_t{o.y2}});
    int64_t lox = std::min(o.x1, o.x2), hix = std::max(o.x1, o.x2);
    int64_t loy = std::min(o.y1, o.y2), hiy = std::max(o.y1, o.y2);
    if (o.kind == KindArc) {
      // The arc itself, not its circle: a curve's nearly straight stretch
      // written as arcs of a radius of metres lies on the work area.
      const geom::ArcBox b = geom::arcExtent(o);
      lox = b.xmin, hix = b.xmax, loy = b.ymin, hiy = b.ymax;
    }
    inside = inside && lox >= 0 && loy >= 0 && hix <= areaw && hiy <= areah;
  }
  if (f->objnum == 0 || inside) {
    out_.width = out_.height = 0;
    return;
  }
  // Otherwise the drawing moves so that its leftmost and its topmost end
  // points land on the margin, and the work area grows to take it.
  const int64_t sx = MARGIN - minx, sy = MARGIN - miny;
  for (int32_t i = 0; i < f->objnum; ++i) {
    CadObject& o = objects[i];
    o.x1 = addSaturated(o.x1, sx), o.x2 = addSaturated(o.x2, sx);
    o.y1 = addSaturated(o.y1, sy), o.y2 = addSaturated(o.y2, sy);
    if (o.kind == KindArc) o.x3 = addSaturated(o.x3, sx), o.y3 = addSaturated(o.y3, sy);
  }
  out_.width = maxx - minx + 2 * MARGIN;
  out_.height = maxy - miny + 2 * MARGIN;
}

DxfImportOutcome DxfReader::run() {
  TRACE("dxfimport::DxfReader::run");
  int code;
  std::string_view v;
  bool unitchosen = false;
  firstobj_ = Form_Quorvik->objnum;
  exact_.clear();
  // Room for the ends of the objects the file can make, so that they are
  // not copied as they grow: a polyline vertex, ten bytes, is the least
  // that makes one (only an ellipse makes more), and the store holds no
  // more than its room.
  exact_.reserve(std::min<size_t>(static_cast<size_t>(std::max(MAXOBJECTS - firstobj_, 0)), textsize_ / 10));
  while (pairs_.next(code, v)) {
    if (code == 9) {
      pairs_.putBack(code, v);
      header();
      continue;
    }
    if (code != 0 || !dxfKeyword(trimLeft(v), "SECTION")) continue;
    if (!pairs_.next(code, v)) break;
    if (code != 2) {
      pairs_.putBack(code, v);
      continue;
    }
    if (dxfKeyword(trimLeft(v), "ENTITIES")) {
      if (!unitchosen) chooseUnit();
      unitchosen = true;
      entities();
    }
  }
  if (!unitchosen) chooseUnit();
  joinEnds();
  bridgeLeftOut();
  place();
  out_.measurementseen = measurementseen_;
  out_.unit = unit_;
  out_.inches = unit_ == DxfUnit::Inch;
  out_.storefull = full_;
  return out_;
}
}  // namespace

bool dxfKeyword(std::string_view s, const char* name) {
  const size_t n = std::strlen(name);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (upper(s[i]) != upper(name[i])) return false;
  return s.size() == n || s[n] == ' ';
}

int dxfCodeOf(std::string_view s) {
  size_t p = 0;
  while (p < s.size() && (s[p] == ' ' || s[p] == '\t')) ++p;
  bool negative = false;
  if (p < s.size() && s[p] == '-') negative = true, ++p;
  const size_t digits = p;
  int code = 0;
  while (p < s.size() && s[p] >= '0' && s[p] <= '9') {
    if (p - digits >= 6) return NOCODE;
    code = code * 10 + (s[p] - '0');
    ++p;
  }
  if (p == digits) return NOCODE;
  while (p < s.size() && (s[p] == ' ' || s[p] == '\t' || s[p] == '\r' || s[p] == '\n')) ++p;
  if (p != s.size()) return NOCODE;
  return negative ? -code : code;
}

DxfImportOutcome readDxfText(const std::string& text) { return DxfReader(text).run(); }

DxfImportOutcome readDxfFile(std::FILE* f) {
  TRACE("dxfimport::readDxfFile");
  // The whole file at once: the pairs are read in place, without a copy of
  // each line.
  std::string text;
  // Read straight into a buffer of the file's size; a file that grows or
  // cannot tell its size is read on in chunks.
  size_t size = 0;
  if (std::fseek(f, 0, SEEK_END) == 0) {
    const long end = std::ftell(f);
    if (end > 0) size = static_cast<size_t>(end);
    std::fseek(f, 0, SEEK_SET);
  }
  text.resize(size);
  size_t got = size > 0 ? std::fread(text.data(), 1, size, f) : 0;
  text.resize(got);
  char buf[1 << 16];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  return readDxfText(text);
}
