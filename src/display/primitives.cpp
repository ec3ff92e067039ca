// The screen primitives: a line with its clipping, an arc as one-degree
// chords, a point as a dot, a marker or a pixel, and a parabola walked one
// canvas pixel at a time along its own axis. Each draws in the erase pass
// (the view last drawn, background colour) and the draw pass (the current
// view, the pen as the caller set it).
#include <algorithm>
#include <cmath>
#include <array>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/numbers.h"
#include "display/attribute.h"
#include "display/drawobject.h"
#include "display/screen_view.h"
#include "geometry/convcl.h"
#include "platform/vector_clones.h"

uint8_t erasepass = 1;
uint8_t drawpass = 1;
uint8_t arcfailed = 0;
uint8_t splinefailed = 0;
uint8_t routsplinefailed = 0;

DrawObjectClass drawobject;

namespace display {

namespace {
bool plain = false;
}
bool plainRepaint() { return plain; }
void setPlainRepaint(bool on) { plain = on; }

namespace {
bool keepwalks = true;
}
bool keepingWalks() { return keepwalks; }
void keepWalks(bool on) { keepwalks = on; }

Area drawingArea() {
  TForm_Quorvik* f = Form_Quorvik;
  int32_t w = f->ScrollBar2->Left();
  int32_t h = f->tipvisible == 1 ? readoutText()->Top() : f->ScrollBar1->Top();
  return Area{w, h};
}

namespace {

// The end points of a line in one pass, after the screen transform.
struct Segment {
  double X1, Y1, X2, Y2;  // unscrolled, unrounded
  int32_t x1, y1, x2, y2;  // canvas points
};

// Moves one end point onto the vertical clip line x = e.
void clipToColumn(const Segment& s, const View& v, int32_t e, int32_t& px, int32_t& py) {
  double dx = s.X2 - s.X1, dy = s.Y2 - s.Y1;
  if (std::fabs(dx) < 1e-6) return;
  if (std::fabs(dy) < 1e-6) {
    px = e;
    return;
  }
  py = toCanvas(s.Y2 - (s.X2 - (static_cast<double>(e) + v.sx)) * dy / dx, v.sy);
  px = e;
}

// Moves one end point onto the horizontal clip line y = e.
void clipToRow(const Segment& s, const View& v, int32_t e, int32_t& px, int32_t& py) {
  double dx = s.X2 - s.X1, dy = s.Y2 - s.Y1;
  if (std::fabs(dx) < 1e-6) {
    py = e;
    return;
  }
  if (std::fabs(dy) < 1e-6) return;
  px = toCanvas(s.X2 - (s.Y2 - (static_cast<double>(e) + v.sy)) * dx / dy, v.sx);
  py = e;
}

void lineInView(TCanvas& c, const View& v, const Area& a, double px1, double py1, double px2, double py2) {
  Segment s;
  s.X1 = (px1 - v.ox) * v.z;
  s.Y1 = (py1 - v.oy) * v.z;
  s.X2 = (px2 - v.ox) * v.z;
  s.Y2 = (py2 - v.oy) * v.z;
  s.x1 = toCanvas(s.X1, v.sx);
  s.y1 = toCanvas(s.Y1, v.sy);
  s.x2 = toCanvas(s.X2, v.sx);
  s.y2 = toCanvas(s.Y2, v.sy);
  const int32_t W = a.W, H = a.H;
  // The fixed clip order; each step tests the points as the earlier steps
  // left them, and a moved point comes from the unclipped end points.
  if (s.x1 < 0 && s.x2 >= 0) clipToColumn(s, v, -1, s.x1, s.y1);
  if (s.y2 >= H - 1 && s.y1 < H - 1) clipToRow(s, v, H - 2, s.x2, s.y2);
  if (s.x2 >= W - 1 && s.x1 < W - 1) clipToColumn(s, v, W - 2, s.x2, s.y2);
  if (s.x2 < 0 && s.x1 >= 0) clipToColumn(s, v, -1, s.x2, s.y2);
  if (s.y1 >= H - 1 && s.y2 < H - 1) clipToRow(s, v, H - 2, s.x1, s.y1);
  if (s.x1 >= W - 1 && s.x2 < W - 1) clipToColumn(s, v, W - 2, s.x1, s.y1);
  if (s.x1 < -1 && s.x2 < -1) return;
  if (s.y1 >= H - 1 && s.y2 >= H - 1) return;
  if (s.x1 >= W - 1 && s.x2 >= W - 1) return;
  c.MoveTo(s.x1, s.y1);
  c.LineTo(s.x2, s.y2);
  c.SetPixel(s.x2, s.y2, c.Pen.Color);
}

struct Vertex {
  int32_t x, y;
};

// Cosine and sine of whole degrees, computed once by the very expression the
// vertices use, so that a look-up gives the same bits as the call.
struct DegreeTable {
  static constexpr int LOW = -1440, HIGH = 1440;
  double c[HIGH - LOW + 1], s[HIGH - LOW + 1];
  DegreeTable() {
    for (int d = LOW; d <= HIGH; ++d) {
      const double rad = static_cast<double>(d) * PI / 180.0;
      c[d - LOW] = std::cos(rad);
      s[d - LOW] = std::sin(rad);
    }
  }
};
const DegreeTable degrees;

// toCanvas(c + r * t[j], scroll) for n table entries, for values well inside
// the 32-bit range: truncation toward zero, then a step by one when the
// dropped fraction is a half or more, as roundhalffast does.
QUORVIK_VECTOR_CLONES void roundVertices(double c, double r, const double* t, int n, int32_t scroll, int32_t* out) {
  for (int j = 0; j < n; ++j) {
    const double f = c + r * t[j];
    const int32_t i = static_cast<int32_t>(f);
    const double d = f - static_cast<double>(i);
    out[j] = i + static_cast<int32_t>(d >= 0.5) - static_cast<int32_t>(d <= -0.5) - scroll;
  }
}

// Whether every vertex of a walk is in the visible window.
QUORVIK_VECTOR_CLONES bool allVisible(const int32_t* xs, const int32_t* ys, int n, const Area& a) {
  int32_t xlo = INT32_MAX, xhi = INT32_MIN, yhi = INT32_MIN;
  for (int j = 0; j < n; ++j) {
    xlo = std::min(xlo, xs[j]), xhi = std::max(xhi, xs[j]);
    yhi = std::max(yhi, ys[j]);
  }
  return n == 0 || (a.visible(xlo, yhi) && a.visible(xhi, yhi));
}

// A walk that is not kept, every vertex in view or no clipping asked for:
// the canvas takes the rounded vertices as they are, dropping the repeated
// ones itself.
bool walkAtOnce(TCanvas& c, const Area& a, bool clip, Vertex s, const int32_t* xs, const int32_t* ys, int n) {
  if (plainRepaint() || keepingWalks() || (clip && !allVisible(xs, ys, n, a))) return false;
  c.MoveTo(s.x, s.y);
  c.PolyLineThrough(xs, ys, n);
  return true;
}

Vertex arcVertex(double cx, double cy, double r, double a, const View& v) {
  double ca, sa;
  if (a >= DegreeTable::LOW && a <= DegreeTable::HIGH && a == static_cast<double>(static_cast<int>(a))) {
    const int k = static_cast<int>(a) - DegreeTable::LOW;
    ca = degrees.c[k], sa = degrees.s[k];
  } else {
    const double rad = a * PI / 180.0;
    ca = std::cos(rad), sa = std::sin(rad);
  }
  return Vertex{toCanvas(cx + r * ca, v.sx), toCanvas(cy + r * sa, v.sy)};
}

// The vertices of one walk, each with its draw flag, handed to the canvas in
// one call. A vertex equal to the one before it (not counting the starting
// point) is dropped: its LineTo and MoveTo would leave the canvas as it was.
class Walk {
 public:
  explicit Walk(TCanvas& c) : c_(c) {
    pts_.clear();
    draw_.clear();
  }
  void start(int32_t x, int32_t y) { c_.MoveTo(x, y); }
  void add(int32_t x, int32_t y, bool draw) {
    if (!plainRepaint() && !pts_.empty() && pts_.back().x == x && pts_.back().y == y) return;
    pts_.push_back(TPoint{x, y});
    draw_.push_back(draw ? 1 : 0);
  }
  void finish() {
    if (plainRepaint()) c_.TCanvas::PolyLineTo(pts_.data(), draw_.data(), static_cast<int>(pts_.size()));
    else c_.PolyLineTo(pts_.data(), draw_.data(), static_cast<int>(pts_.size()));
  }
  // add() for n vertices at once.
  void addAll(const int32_t* xs, const int32_t* ys, int n, bool clip, const Area& a) {
    if (plainRepaint()) {
      for (int j = 0; j < n; ++j) add(xs[j], ys[j], !clip || a.visible(xs[j], ys[j]));
      return;
    }
    size_t m = pts_.size();
    pts_.resize(m + static_cast<size_t>(n));
    draw_.resize(m + static_cast<size_t>(n));
    TPoint* p = pts_.data();
    uint8_t* d = draw_.data();
    for (int j = 0; j < n; ++j) {
      const int32_t x = xs[j], y = ys[j];
      if (m > 0 && p[m - 1].x == x && p[m - 1].y == y) continue;
      p[m] = TPoint{x, y};
      d[m] = !clip || a.visible(x, y) ? 1 : 0;
      ++m;
    }
    pts_.resize(m);
    draw_.resize(m);
  }
  const std::vector<TPoint>& points() const { return pts_; }
  const std::vector<uint8_t>& flags() const { return draw_; }

 private:
  TCanvas& c_;
  // Reused from walk to walk: a repaint makes tens of thousands of them.
  static std::vector<TPoint> pts_;
  static std::vector<uint8_t> draw_;
};
std::vector<TPoint> Walk::pts_;
std::vector<uint8_t> Walk::draw_;

// Wholly above the image, with room for the pen: nothing of it can reach a
// pixel, and skipping it leaves every pixel as drawing it would.
bool aboveImage(const TCanvas& c, double bottom) { return bottom < -2.0 - c.Pen.Width; }

// Walks already made, by everything a walk depends on: a repaint of an
// unchanged view hands the canvas the same vertices again without
// computing a single one. One cache for arcs, one for parabolas.
class WalkCache {
 public:
  using Key = std::array<double, 20>;
  struct Entry {
    Vertex s, e;
    size_t first, count;
  };
  // A repaint asks for the walks in the order the last one did: the walk
  // after the last one found is tried first, and only then the table.
  const Entry* find(const Key& k) {
    if (next_ < walks_.size() && Same()(walks_[next_].key, k)) return &walks_[next_++].entry;
    auto it = map_.find(k);
    if (it == map_.end()) return nullptr;
    next_ = it->second + 1;
    return &walks_[it->second].entry;
  }
  const Entry& add(const Key& k, Vertex s, Vertex e, const Walk& w) {
    // Bounded: past the limit the old walks go and new ones are kept.
    if (pts_.size() + w.points().size() > MAXPOINTS || walks_.size() >= MAXWALKS) clear();
    Entry en{s, e, pts_.size(), w.points().size()};
    pts_.insert(pts_.end(), w.points().begin(), w.points().end());
    draw_.insert(draw_.end(), w.flags().begin(), w.flags().end());
    map_.emplace(k, walks_.size());
    walks_.push_back(Stored{k, en});
    next_ = walks_.size();
    return walks_.back().entry;
  }
  // Draws a known walk from its starting point, without its end.
  void replay(TCanvas& c, const Entry& e) const {
    c.MoveTo(e.s.x, e.s.y);
    c.PolyLineTo(pts_.data() + e.first, draw_.data() + e.first, static_cast<int>(e.count));
  }
  void clear() {
    map_.clear();
    walks_.clear();
    next_ = 0;
    pts_.clear();
    draw_.clear();
  }

 private:
  // Room for every object of a full store in two views (a scroll erases in
  // the old one and draws in the new), at a few tens of megabytes.
  static constexpr size_t MAXPOINTS = 8 * 1024 * 1024, MAXWALKS = 250000;
  struct Hash {
    size_t operator()(const Key& k) const {
      uint64_t h = 0x9E3779B97F4A7C15ull;
      for (double d : k) {
        uint64_t v;
        std::memcpy(&v, &d, sizeof v);
        h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xBF58476D1CE4E5B9ull;
      }
      return static_cast<size_t>(h ^ (h >> 31));
    }
  };
  // Keys compare by their bits (the walk is a function of exactly these).
  struct Same {
    bool operator()(const Key& a, const Key& b) const { return std::memcmp(a.data(), b.data(), sizeof(Key)) == 0; }
  };
  struct Stored {
    Key key;
    Entry entry;
  };
  std::vector<Stored> walks_;
  size_t next_ = 0;
  std::unordered_map<Key, size_t, Hash, Same> map_;
  std::vector<TPoint> pts_;
  std::vector<uint8_t> draw_;
};
WalkCache arcwalks, parabolawalks;

void circleInView(TCanvas& c, const View& v, const Area& a, bool clip) {
  const double a0 = pixobj.beginangle * (1.0 / 3600.0);
  const double a1 = pixobj.endangle * (1.0 / 3600.0);
  const double cx = (pixobj.x3 - v.ox) * v.z, cy = (pixobj.y3 - v.oy) * v.z;
  const double r = pixobj.radius * v.z;
  // A circle wholly left of, right of or below the window has no vertex in
  // it, so nothing of it would reach the canvas: skip the whole walk.
  if (clip) {
    const double ar = std::fabs(r) + 1;
    if (cx + ar - v.sx < -1 || cx - ar - v.sx > a.W - 2 || cy - ar - v.sy > a.H - 2) return;
    if (!plainRepaint() && aboveImage(c, cy + ar - v.sy)) return;
  }
  const bool fast = !plainRepaint();
  const WalkCache::Key key{cx, cy, r, a0, a1, double(v.sx), double(v.sy), double(a.W), double(a.H), double(clip), v.z};
  const WalkCache::Entry* known = fast ? arcwalks.find(key) : nullptr;
  if (!known) {
    Vertex s = arcVertex(cx, cy, r, a0, v);
    Vertex e = arcVertex(cx, cy, r, a1, v);
    Walk walk(c);
    // From a whole-degree start every step is a whole degree: the table
    // serves the walk without a test per vertex.
    const bool whole = a0 >= DegreeTable::LOW && a1 <= DegreeTable::HIGH &&
                       a0 == static_cast<double>(static_cast<int>(a0));
    int k = whole ? static_cast<int>(a0) - DegreeTable::LOW + 1 : 0;
    // Far from the ends of the coordinate range (the usual case) the vertices
    // need no saturation: they are rounded a whole walk at a time, in a loop
    // the compiler turns into vector code, with the rounding of toCanvas.
    const double reach = std::fabs(r) + 2.0;
    const bool near = std::fabs(cx) + reach + std::abs(static_cast<double>(v.sx)) < 1.0e9 &&
                      std::fabs(cy) + reach + std::abs(static_cast<double>(v.sy)) < 1.0e9;
    if (whole && near) {
      // The steps a0 + j (j >= 1) below a1, each exact as a0 is whole: the
      // difference gives the count, the steps themselves settle its last one.
      const double span = a1 - a0;
      int n = span > 1.0 ? static_cast<int>(std::ceil(span)) - 1 : 0;
      while (a0 + (n + 1) < a1) ++n;
      while (n > 0 && !(a0 + n < a1)) --n;
      static std::vector<int32_t> xs, ys;
      xs.resize(static_cast<size_t>(n));
      ys.resize(static_cast<size_t>(n));
      roundVertices(cx, r, degrees.c + k, n, v.sx, xs.data());
      roundVertices(cy, r, degrees.s + k, n, v.sy, ys.data());
      if (walkAtOnce(c, a, clip, s, xs.data(), ys.data(), n)) {
        if (!clip || a.visible(e.x, e.y)) {
          c.LineTo(e.x, e.y);
          c.SetPixel(e.x, e.y, c.Pen.Color);
        }
        return;
      }
      walk.addAll(xs.data(), ys.data(), n, clip, a);
    } else {
      for (double ang = a0 + 1.0; ang < a1; ang += 1.0, ++k) {
        Vertex p = whole ? Vertex{toCanvas(cx + r * degrees.c[k], v.sx), toCanvas(cy + r * degrees.s[k], v.sy)}
                         : arcVertex(cx, cy, r, ang, v);
        walk.add(p.x, p.y, !clip || a.visible(p.x, p.y));
      }
    }
    if (!fast || !keepingWalks()) {
      walk.start(s.x, s.y);
      walk.finish();
      if (!clip || a.visible(e.x, e.y)) {
        c.LineTo(e.x, e.y);
        c.SetPixel(e.x, e.y, c.Pen.Color);
      }
      return;
    }
    known = &arcwalks.add(key, s, e, walk);
  }
  arcwalks.replay(c, *known);
  if (!clip || a.visible(known->e.x, known->e.y)) {
    c.LineTo(known->e.x, known->e.y);
    c.SetPixel(known->e.x, known->e.y, c.Pen.Color);
  }
}

}  // namespace

namespace {
// The vertices of an upright parabola at the n whole columns from `first`,
// the rows rounded as toCanvas rounds them, both less the scroll; false,
// with no row converted, when a row lies beyond `bound`.
QUORVIK_VECTOR_CLONES bool roundParabola(double A, double B, double C, int64_t first, int n, double bound, const View& v,
                                          double* rows, int32_t* xs, int32_t* ys) {
  // Every column is a whole number well inside 32 bits, and so exact as a
  // double whichever way it is formed.
  const int32_t x0 = static_cast<int32_t>(first);
  const double xd0 = static_cast<double>(x0);
  int near = 1;
  for (int j = 0; j < n; ++j) {
    const double xd = xd0 + static_cast<double>(j);
    rows[j] = A * xd * xd + B * xd + C;
    near &= static_cast<int>(rows[j] > -bound) & static_cast<int>(rows[j] < bound);
  }
  // A row out of reach fails the whole walk before any is converted.
  if (!near) return false;
  for (int j = 0; j < n; ++j) {
    const double f = rows[j];
    const int32_t i = static_cast<int32_t>(f);
    const double d = f - static_cast<double>(i);
    ys[j] = i + static_cast<int32_t>(d >= 0.5) - static_cast<int32_t>(d <= -0.5) - v.sy;
    xs[j] = x0 + j - v.sx;
  }
  return true;
}

// The vertices of an upright parabola over the whole columns strictly
// between x1i and x2i that lie within [lo, hi], a column at a time, when
// every vertex stays far from the ends of the coordinate range (-1
// otherwise): the columns and rows are rounded in loops the compiler turns
// into vector code, exactly as the vertex-by-vertex walk. Returns the count.
int uprightVertices(double A, double B, double C, int32_t x1i, int32_t x2i, double lo, double hi, const View& v,
                    const int32_t*& xsout, const int32_t*& ysout) {
  constexpr double FAR = 1.0e9;
  if (!(lo > -FAR && hi < FAR)) return -1;
  const int64_t first = std::max<int64_t>(int64_t{x1i} + 1, static_cast<int64_t>(std::ceil(lo)));
  const int64_t last = std::min<int64_t>(int64_t{x2i} - 1, static_cast<int64_t>(std::floor(hi)));
  if (last < first) return 0;
  if (last - first > 4000000) return -1;
  const double bound = FAR - std::abs(static_cast<double>(v.sx)) - std::abs(static_cast<double>(v.sy)) - 2.0;
  if (std::abs(static_cast<double>(first)) >= bound || std::abs(static_cast<double>(last)) >= bound) return -1;
  const int n = static_cast<int>(last - first + 1);
  static std::vector<int32_t> xs, ys;
  static std::vector<double> rows;
  xs.resize(static_cast<size_t>(n));
  ys.resize(static_cast<size_t>(n));
  rows.resize(static_cast<size_t>(n));
  if (!roundParabola(A, B, C, first, n, bound, v, rows.data(), xs.data(), ys.data())) return -1;
  xsout = xs.data(), ysout = ys.data();
  return n;
}
}  // namespace

// Geometry of a parabola for one pass: the refit through the three points
// and the walk between the abscissa bounds. `clip` selects the screen rules
// (visible-window test); `wc`, `hc` are the extent the bounds come from.
void splineInView(TCanvas& c, const CadObject& obj, const View& v, const Area& a, bool clip, double wc, double hc) {
  const bool rotated = obj.kind != KindSpline;
  double X1, Y1, X2, Y2, X3, Y3;
  double TX = 0, TY = 0, cs = 1, sn = 0;
  if (!rotated) {
    X1 = (pixobj.x1 - v.ox) * v.z, Y1 = (pixobj.y1 - v.oy) * v.z;
    X2 = (pixobj.x2 - v.ox) * v.z, Y2 = (pixobj.y2 - v.oy) * v.z;
    X3 = (pixobj.x3 - v.ox) * v.z, Y3 = (pixobj.y3 - v.oy) * v.z;
  } else {
    X1 = pixobj.x1 * v.z, Y1 = pixobj.y1 * v.z;
    X2 = pixobj.x2 * v.z, Y2 = pixobj.y2 * v.z;
    X3 = pixobj.x3 * v.z, Y3 = pixobj.y3 * v.z;
    TX = roundhalf((obj.beginangle * conv.machtopix - v.ox) * v.z);
    TY = roundhalf((obj.endangle * conv.machtopix - v.oy) * v.z);
    double theta = obj.radius * (1.0 / 3600.0) * PI / 180.0;
    cs = std::cos(theta);
    sn = std::sin(theta);
  }
  // Cramer's rule through (p, P), (q, Q), (r, R).
  const double p = X1, P = Y1, q = X3, Q = Y3, r = X2, R = Y2;
  const double D = p * p * (q - r) - p * (q * q - r * r) + q * q * r - r * r * q;
  const double A = ((q - r) * P - (p - r) * Q + (p - q) * R) / D;
  const double B = ((p * p - r * r) * Q - (q * q - r * r) * P - (p * p - q * q) * R) / D;
  const double C = ((q * q * r - r * r * q) * P - (p * p * r - r * r * p) * Q + (p * p * q - q * q * p) * R) / D;
  auto y = [&](double x) { return A * x * x + B * x + C; };
  double lo, hi;
  if (!rotated) {
    lo = v.sx;
    hi = v.sx + wc;
  } else {
    const double corners[4][2] = {{0, 0}, {wc, 0}, {0, hc}, {wc, hc}};
    lo = hi = 0;
    for (int k = 0; k < 4; ++k) {
      double u = corners[k][0] + v.sx - TX, w = corners[k][1] + v.sy - TY;
      double l = roundhalf(u * cs + w * sn);
      if (k == 0 || l < lo) lo = l;
      if (k == 0 || l > hi) hi = l;
    }
  }
  if (lo > X1 && lo < X2) {
    X1 = lo;
    Y1 = y(lo);
  } else if (lo > X1 && lo > X2) {
    X1 = X2;
    Y1 = y(X2);
  }
  if (hi < X2 && hi > X1) {
    X2 = hi;
    Y2 = y(hi);
  } else if (hi < X2 && hi < X1) {
    X2 = X1;
    Y2 = y(X1);
  }
  const int32_t x1i = roundhalf(X1), x2i = roundhalf(X2);
  auto vertexAt = [&](double x, double yy) {
    if (!rotated) return Vertex{clampCoord(roundhalffast(x)), clampCoord(roundhalffast(yy))};
    return Vertex{clampCoord(static_cast<int64_t>(roundhalffast(cs * x - sn * yy)) + static_cast<int64_t>(TX)),
                  clampCoord(static_cast<int64_t>(roundhalffast(sn * x + cs * yy)) + static_cast<int64_t>(TY))};
  };
  Vertex s = !rotated ? Vertex{x1i, roundhalf(y(x1i))} : vertexAt(X1, Y1);
  Vertex e = vertexAt(x2i, y(x2i));
  int32_t ex = clampCoord(static_cast<int64_t>(e.x) - v.sx), ey = clampCoord(static_cast<int64_t>(e.y) - v.sy);
  // An upright parabola whose arc between the bounds lies wholly above the
  // image draws nothing there: its highest point is an end or the vertex.
  if (clip && !rotated && !plainRepaint() && x1i < x2i) {
    double bottom = std::max(y(x1i), y(x2i));
    const double xv = -B / (2 * A);
    if (A < 0 && xv > x1i && xv < x2i) bottom = std::max(bottom, y(xv));
    if (std::isfinite(bottom) && aboveImage(c, bottom + 1 - v.sy)) return;
  }
  const bool fast = !plainRepaint();
  const WalkCache::Key key{A,    B,    C,  lo, hi, double(x1i), double(x2i), cs, sn, TX, TY, double(v.sx), double(v.sy),
                           double(a.W), double(a.H), double(clip), double(rotated), X1, Y1, 0};
  const WalkCache::Entry* known = fast ? parabolawalks.find(key) : nullptr;
  if (!known) {
    const Vertex start{clampCoord(static_cast<int64_t>(s.x) - v.sx), clampCoord(static_cast<int64_t>(s.y) - v.sy)};
    const int32_t *xs = nullptr, *ys = nullptr;
    const int n = rotated ? -1 : uprightVertices(A, B, C, x1i, x2i, lo, hi, v, xs, ys);
    if (n >= 0 && walkAtOnce(c, a, clip, start, xs, ys, n)) {
      if (!clip || a.visible(ex, ey)) {
        c.LineTo(ex, ey);
        c.SetPixel(ex, ey, c.Pen.Color);
      }
      return;
    }
    Walk walk(c);
    if (n >= 0) {
      walk.addAll(xs, ys, n, clip, a);
    } else {
      for (int64_t x = static_cast<int64_t>(x1i) + 1; x < x2i; ++x) {
        if (x < lo || x > hi) continue;
        const double xd = static_cast<double>(x);
        Vertex p = vertexAt(xd, y(xd));
        int32_t px = clampCoord(static_cast<int64_t>(p.x) - v.sx), py = clampCoord(static_cast<int64_t>(p.y) - v.sy);
        walk.add(px, py, !clip || a.visible(px, py));
      }
    }
    if (fast && keepingWalks()) {
      known = &parabolawalks.add(key, start, Vertex{ex, ey}, walk);
    } else {
      walk.start(start.x, start.y);
      walk.finish();
    }
  }
  if (known) parabolawalks.replay(c, *known);
  if (!clip || a.visible(ex, ey)) {
    c.LineTo(ex, ey);
    c.SetPixel(ex, ey, c.Pen.Color);
  }
}

void circleGeometry(TCanvas& c, const View& v, const Area& a, bool clip) { circleInView(c, v, a, clip); }
void lineGeometry(TCanvas& c, const View& v, const Area& a, double x1, double y1, double x2, double y2) {
  lineInView(c, v, a, x1, y1, x2, y2);
}

}  // namespace display

using namespace display;

void DrawObjectClass::Line(CadObject obj) {
  TRACE("DrawObjectClass::Line");
  TForm_Quorvik* f = Form_Quorvik;
  TCanvas& c = *f->canvas;
  conv.MachineToPixelDouble(obj);
  const double x1 = pixobj.x1, y1 = pixobj.y1, x2 = pixobj.x2, y2 = pixobj.y2;
  const Area a = drawingArea();
  f->savedpencolor = c.Pen.Color;
  if (erasePassDue()) {
    c.Pen.Color = eraseColour();
    lineInView(c, drawnView(), a, x1, y1, x2, y2);
    c.Pen.Color = f->savedpencolor;
  }
  if (drawpass == 1) lineInView(c, currentView(), a, x1, y1, x2, y2);
  showCanvas();
}

void DrawObjectClass::Circle(CadObject obj) {
  TRACE("DrawObjectClass::Circle");
  TForm_Quorvik* f = Form_Quorvik;
  TCanvas& c = *f->canvas;
  conv.MachineToPixelDouble(obj);
  const Area a = drawingArea();
  f->savedpencolor = c.Pen.Color;
  if (erasePassDue()) {
    c.Pen.Color = eraseColour();
    circleInView(c, drawnView(), a, true);
    c.Pen.Color = f->savedpencolor;
  }
  if (drawpass == 1) circleInView(c, currentView(), a, true);
  showCanvas();
}

namespace display {
// A point in one pass: the tool-width dot, the 13-pixel marker or a pixel.
void pointAt(TCanvas& c, int32_t px, int32_t py, bool cross) {
  TForm_Quorvik* f = Form_Quorvik;
  if (c.Pen.Width >= f->routpenwidth && f->showrout == 1) {
    int32_t r = roundhalf(c.Pen.Width * 0.5);
    int w = c.Pen.Width;
    c.Pen.Width = 1;
    c.Brush.Color = c.Pen.Color;
    c.Ellipse(px - r, py - r, px + r, py + r);
    c.Pen.Width = w;
  } else if (cross) {
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (std::abs(dx) + std::abs(dy) <= 2) c.SetPixel(px + dx, py + dy, c.Pen.Color);
  } else {
    c.SetPixel(px, py, c.Pen.Color);
  }
}
}  // namespace display

void DrawObjectClass::Point(CadObject obj) {
  TRACE("DrawObjectClass::Point");
  TForm_Quorvik* f = Form_Quorvik;
  TCanvas& c = *f->canvas;
  conv.MachineToPixelDouble(obj);
  const double x = pixobj.x1, y = pixobj.y1;
  const Area a = drawingArea();
  const TColor recorded = c.Pen.Color;
  auto pass = [&](const View& v) {
    int32_t px = toCanvas((x - v.ox) * v.z, v.sx), py = toCanvas((y - v.oy) * v.z, v.sy);
    if (a.visible(px, py)) pointAt(c, px, py, f->displaypointascross == 1);
  };
  if (erasePassDue()) {
    c.Pen.Color = eraseColour();
    pass(drawnView());
    c.Pen.Color = recorded;
  }
  if (drawpass == 1) pass(currentView());
  showCanvas();
}

void DrawObjectClass::Spline(CadObject obj) {
  TRACE("DrawObjectClass::Spline");
  TForm_Quorvik* f = Form_Quorvik;
  TCanvas& c = *f->canvas;
  conv.MachineToPixelDouble(obj);
  const Area a = drawingArea();
  const double wc = f->ClientWidth() - f->ScrollBar2->Width();
  const double hc = f->ClientHeight() - f->ScrollBar1->Height();
  f->savedpencolor = c.Pen.Color;
  if (erasePassDue()) {
    c.Pen.Color = eraseColour();
    splineInView(c, obj, drawnView(), a, true, wc, hc);
    c.Pen.Color = f->savedpencolor;
  }
  if (drawpass == 1) splineInView(c, obj, currentView(), a, true, wc, hc);
  showCanvas();
}
