// What the tool of a rout element removes, taken into the grid's corners:
// the depth of cut over every corner of the grid that the tool passes over,
// the shapes that reach each column (for the crossings of the cut's
// boundary with the columns' sides), and the corners a narrow cut must
// take so that every column it crosses is marked.
#include <algorithm>
#include <cmath>

#include "app/numbers.h"
#include "geometry/convcl.h"
#include "preview3d/carve_tables.h"
#include "preview3d/cube_grid.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double TURN = 2 * PI;
constexpr int32_t CELL = 2000;
// Spacing of the points along a tool's path that find the columns it crosses.
constexpr double PATHSTEP = 500.0;
// The crossing on a side whose cut corner was taken for a cut narrower than
// a column: this fraction of the side from that corner; on a terrace, where
// that corner lies on the floor around the cut, the crossing keeps closer
// to it, so that the terrace reaches no farther past the cut's edge.
constexpr double NARROWREACH = 0.4;
constexpr double TERRACEREACH = 0.1;
constexpr int PARABOLASTEPS = 16;

double dist2(double ax, double ay, double bx, double by) { return (ax - bx) * (ax - bx) + (ay - by) * (ay - by); }

// Squared distance from p to the segment a-b.
double segdist2(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return dist2(px, py, ax + t * dx, ay + t * dy);
}

int32_t floordiv(double v) {
  const double q = std::floor(v / CELL);
  return static_cast<int32_t>(std::clamp(q, -1e9, 1e9));
}

}  // namespace

double Preview3dModel::SweepShape::pathlength() const {
  if (curved) return R * std::min(span, TURN);
  return std::sqrt(dist2(ax, ay, bx, by));
}

void Preview3dModel::SweepShape::along(double t, double& px, double& py) const {
  if (curved) {
    const double a = lo + t * std::min(span, TURN);
    px = cx + R * std::cos(a), py = cy + R * std::sin(a);
    return;
  }
  px = ax + t * (bx - ax), py = ay + t * (by - ay);
}

bool Preview3dModel::SweepShape::contains(double px, double py) const {
  const double r2 = r * r;
  if (!curved) return r2 - segdist2(px, py, ax, ay, bx, by) > 0.0;
  const double dx = px - cx, dy = py - cy;
  bool inrange = span >= TURN;
  if (!inrange && (dx != 0.0 || dy != 0.0)) {
    double off = std::fmod(std::atan2(dy, dx) - lo, TURN);
    if (off < 0) off += TURN;
    inrange = off <= span;
  }
  if (inrange) {
    const double d = std::sqrt(dx * dx + dy * dy) - R;
    return r2 - d * d > 0.0;
  }
  // Beyond the arc's ends the nearest point of the path is one of them.
  return r2 - std::min(dist2(px, py, ax, ay), dist2(px, py, bx, by)) > 0.0;
}

void Preview3dModel::SweepShape::bounds(double& x0, double& y0, double& x1, double& y1) const {
  if (curved) {
    x0 = cx - R - r, x1 = cx + R + r, y0 = cy - R - r, y1 = cy + R + r;
    return;
  }
  x0 = std::min(ax, bx) - r, x1 = std::max(ax, bx) + r;
  y0 = std::min(ay, by) - r, y1 = std::max(ay, by) + r;
}

void Preview3dModel::preparesweep() {
  const size_t corners = static_cast<size_t>(cubecountx + 1) * static_cast<size_t>(cubecounty + 1);
  const size_t columns = static_cast<size_t>(cubecountx) * static_cast<size_t>(cubecounty);
  cornerdepth.assign(corners, 0);
  sweephead.assign(columns, -1);
  sweeps.clear();
  sweeplinks.clear();
  sweptcolumns.clear();
  sweptlisted.assign(columns, 0);
  const size_t sides = static_cast<size_t>(cubecountx + 1) * static_cast<size_t>(cubecounty) +
                       static_cast<size_t>(cubecountx) * static_cast<size_t>(cubecounty + 1);
  if (crossingstamp.size() != sides) crossingvalue.assign(sides, 0), crossingstamp.assign(sides, 0);
  forgetcrossings();
  ringx.clear(), ringy.clear(), ringbox.clear(), ringstart.clear(), bandfirst.clear(), bandrings.clear();
  ringrole.clear(), pocketcircle.clear();
  outlinerings = 0;
  cornerlabel.clear(), cutfloor.clear(), cuttop.clear(), cutparent.clear();
  steppedcut = false;
  terraceabove = shapesource = nullptr;
  partbase = terrace = 0;
  throughdepth = INT32_MAX;
  terracebelow = 0;
  drawingcut = false;
}

void Preview3dModel::finishsweep() {
  for (int32_t col : sweptcolumns) {
    const int32_t ix = col / cubecounty, iy = col % cubecounty;
    Obj3dCube* c = cubegrid.column(ix, iy);
    if (!c || (c[0].state != CELL_CUT && c[0].state != CELL_FLOOR)) continue;
    const int code = c[0].cutcode;
    if (code < 1 || code > 12) continue;
    const CutCase& row = kCutCases[code];
    switch (row.routine) {
      case CrossRoutine::Corner: cubeinterdef(emptyobject, ix, iy, row.sides, 2); break;
      case CrossRoutine::Across: cubehorinterdef(emptyobject, ix, iy, row.sides, 2); break;
      case CrossRoutine::Along: cubeverinterdef(emptyobject, ix, iy, row.sides, 2); break;
    }
    // The deeper levels carry the same boundary.
    for (int32_t k = 1; k < cubecountz && c[k].state == CELL_CUT; ++k)
      for (int p = 0; p < 4; ++p) c[k].nearpt[p].x = c[0].nearpt[p].x, c[k].nearpt[p].y = c[0].nearpt[p].y;
    for (int32_t k = 1; k < cubecountz; ++k)
      if (c[k].state == CELL_FLOOR) {
        for (int p = 0; p < 4; ++p) c[k].nearpt[p].x = c[0].nearpt[p].x, c[k].nearpt[p].y = c[0].nearpt[p].y;
        break;
      }
  }
}

int32_t Preview3dModel::columnDepth(int32_t ix, int32_t iy) const {
  return std::max(std::max(cornercut(ix, iy), cornercut(ix + 1, iy)),
                  std::max(cornercut(ix + 1, iy + 1), cornercut(ix, iy + 1)));
}

namespace {

// The tool paths of one rout element: a hole, a slot, a curved slot, or
// the slots of a parabola's chords. False for an element that cuts nothing.
bool shapesOf(const CadObject& e, std::vector<Preview3dModel::SweepShape>& out) {
  Preview3dModel::SweepShape s;
  if (!Preview3dModel::toolcut(e, s.r, s.depth)) return false;
  switch (e.kind) {
    case KindPoint:
      s.ax = s.bx = e.x1, s.ay = s.by = e.y1;
      out.push_back(s);
      return true;
    case KindLine:
      s.ax = e.x1, s.ay = e.y1, s.bx = e.x2, s.by = e.y2;
      out.push_back(s);
      return true;
    case KindArc: {
      if (e.radius <= 0) {
        s.ax = s.bx = e.x3, s.ay = s.by = e.y3;
        out.push_back(s);
        return true;
      }
      s.curved = true;
      s.cx = e.x3, s.cy = e.y3, s.R = e.radius;
      const double b = e.beginangle, f = e.endangle;
      const double units = std::fabs(f - b);
      s.lo = std::min(b, f) / 3600.0 * PI / 180.0;
      s.span = units >= 1296000.0 ? TURN : units / 3600.0 * PI / 180.0;
      s.ax = s.cx + s.R * std::cos(s.lo), s.ay = s.cy + s.R * std::sin(s.lo);
      s.bx = s.cx + s.R * std::cos(s.lo + s.span), s.by = s.cy + s.R * std::sin(s.lo + s.span);
      out.push_back(s);
      return true;
    }
    case KindSpline:
    case KindRotatedSpline: {
      // Through (x1, y1), (x3, y3), (x2, y2), in the parabola's own frame
      // for a rotated one.
      const double x1 = e.x1, y1 = e.y1, x3 = e.x3, y3 = e.y3, x2 = e.x2, y2 = e.y2;
      double px[PARABOLASTEPS + 1], py[PARABOLASTEPS + 1];
      int n = 0;
      if (x1 != x3 && x3 != x2 && x1 != x2) {
        for (int k = 0; k <= PARABOLASTEPS; ++k) {
          const double x = x1 + (x2 - x1) * k / PARABOLASTEPS;
          const double l1 = (x - x3) * (x - x2) / ((x1 - x3) * (x1 - x2));
          const double l3 = (x - x1) * (x - x2) / ((x3 - x1) * (x3 - x2));
          const double l2 = (x - x1) * (x - x3) / ((x2 - x1) * (x2 - x3));
          px[n] = x, py[n] = y1 * l1 + y3 * l3 + y2 * l2;
          ++n;
        }
      } else {
        px[0] = x1, py[0] = y1, px[1] = x3, py[1] = y3, px[2] = x2, py[2] = y2;
        n = 3;
      }
      if (e.kind == KindRotatedSpline) {
        const double t = e.radius / 3600.0 * PI / 180.0, c = std::cos(t), si = std::sin(t);
        for (int k = 0; k < n; ++k) {
          const double x = px[k], y = py[k];
          px[k] = e.beginangle + x * c - y * si;
          py[k] = e.endangle + x * si + y * c;
        }
      }
      for (int k = 0; k + 1 < n; ++k) {
        if (!std::isfinite(px[k]) || !std::isfinite(py[k]) || !std::isfinite(px[k + 1]) || !std::isfinite(py[k + 1]))
          continue;
        s.ax = px[k], s.ay = py[k], s.bx = px[k + 1], s.by = py[k + 1];
        out.push_back(s);
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

bool Preview3dModel::toolcut(const CadObject& e, double& reach, int32_t& depth) {
  if (isKeptOut(e) || !std::isfinite(e.diameter) || !std::isfinite(e.depth) || !isCut(e)) return false;
  reach = std::clamp(e.diameter * conv.cmtomach * 0.5, 0.0, 1e7);
  depth = static_cast<int32_t>(std::clamp(std::trunc(e.depth * conv.cmtomach) + 1.0, 1.0, 1e9));
  return true;
}

namespace {

// The corners a carving cuts deeper, and the box of those it changed.
class CornerTaker {
 public:
  explicit CornerTaker(Preview3dModel& m) : m_(m), W(m.cubecountx), H(m.cubecounty), dx0(W), dy0(H) {
    m.forgetcrossings();
  }
  void take(int32_t i, int32_t j, int32_t depth) {
    int32_t& d = m_.cornerdepth[m_.cornerindex(i, j)];
    if (depth <= d) return;
    d = depth;
    changed = true;
    dx0 = std::min(dx0, i), dy0 = std::min(dy0, j), dx1 = std::max(dx1, i), dy1 = std::max(dy1, j);
  }
  // False when no corner changed; else the saddles are joined and
  // [x0, x1) x [y0, y1) are the columns whose corners changed.
  bool finish(int32_t& bx0, int32_t& by0, int32_t& bx1, int32_t& by1);

 private:
  Preview3dModel& m_;

 public:
  const int32_t W, H;
  bool changed = false;
  int32_t dx0, dy0, dx1 = 0, dy1 = 0;  // corners changed, inclusive
};

}  // namespace

void Preview3dModel::sweepshapes(const CadObject& e, std::vector<SweepShape>& out) { shapesOf(e, out); }

bool Preview3dModel::sweepcorners(const CadObject& e, int32_t& bx0, int32_t& by0, int32_t& bx1, int32_t& by1) {
  const size_t first = sweeps.size();
  if (!shapesOf(e, sweeps)) return false;
  return takeshapes(first, bx0, by0, bx1, by1);
}

bool Preview3dModel::takeshapes(size_t first, int32_t& bx0, int32_t& by0, int32_t& bx1, int32_t& by1) {
  CornerTaker corners(*this);
  const int32_t W = corners.W, H = corners.H;
  const auto take = [&corners](int32_t i, int32_t j, int32_t depth) { corners.take(i, j, depth); };
  for (size_t k = first; k < sweeps.size(); ++k) {
    const int32_t id = static_cast<int32_t>(k);
    const SweepShape& s = sweeps[k];
    double x0, y0, x1, y1;
    s.bounds(x0, y0, x1, y1);
    // The columns the shape can reach, for the crossings.
    const int32_t cx0 = std::max(floordiv(x0) - 1, 0), cx1 = std::min(floordiv(x1) + 1, W - 1);
    const int32_t cy0 = std::max(floordiv(y0) - 1, 0), cy1 = std::min(floordiv(y1) + 1, H - 1);
    for (int32_t ix = cx0; ix <= cx1; ++ix)
      for (int32_t iy = cy0; iy <= cy1; ++iy) {
        // Within reach of the column square: the centre no farther from
        // the tool's path than the tool's half width and half the diagonal.
        const double mx = ix * CELL + CELL / 2, my = iy * CELL + CELL / 2;
        SweepShape grown = s;
        grown.r = s.r + 1416.0;
        if (!grown.contains(mx, my)) continue;
        int32_t& head = sweephead[static_cast<size_t>(ix) * static_cast<size_t>(H) + static_cast<size_t>(iy)];
        sweeplinks.push_back(SweepLink{id, head});
        head = static_cast<int32_t>(sweeplinks.size() - 1);
      }
    // The corners under the tool; the grid's border corners stay uncut so
    // that every boundary closes within the grid.
    const int32_t i0 = std::max(floordiv(x0), 1), i1 = std::min(floordiv(x1) + 1, W - 1);
    const int32_t j0 = std::max(floordiv(y0), 1), j1 = std::min(floordiv(y1) + 1, H - 1);
    for (int32_t i = i0; i <= i1; ++i)
      for (int32_t j = j0; j <= j1; ++j)
        if (s.contains(static_cast<double>(i) * CELL, static_cast<double>(j) * CELL)) take(i, j, s.depth);
  }
  // A cut narrower than a column: the corner nearest to each point of the
  // tool's path is cut too, so that the cut corners run on along the path
  // without a gap and every column the path crosses is marked. The corners
  // under every shape are taken first.
  for (size_t k = first; k < sweeps.size(); ++k) {
    const SweepShape& s = sweeps[k];
    const int64_t steps = std::min<int64_t>(static_cast<int64_t>(std::ceil(s.pathlength() / PATHSTEP)), 4000000);
    int32_t lasti = -1, lastj = -1;
    for (int64_t t = 0; t <= steps; ++t) {
      double px, py;
      s.along(steps > 0 ? static_cast<double>(t) / static_cast<double>(steps) : 0.0, px, py);
      // A path beyond the grid marks nothing.
      if (!(px >= 0 && py >= 0 && px <= static_cast<double>(W) * CELL && py <= static_cast<double>(H) * CELL)) continue;
      int32_t i = std::clamp(static_cast<int32_t>(std::floor(px / CELL + 0.5)), 1, W - 1);
      int32_t j = std::clamp(static_cast<int32_t>(std::floor(py / CELL + 0.5)), 1, H - 1);
      // In the drawing rendering, beside another cut (a line along the
      // region of the drawing's outlines or the passes of its pocket, an
      // arc round its circle's disc), a corner of the path's column that is
      // cut already marks the column, and the cut does not reach past its
      // own edge on the other side.
      if (drawingcut && !s.contains(static_cast<double>(i) * CELL, static_cast<double>(j) * CELL)) cutcorner(px, py, i, j);
      if (i == lasti && j == lastj) continue;
      lasti = i, lastj = j;
      take(i, j, s.depth);
    }
  }
  return corners.finish(bx0, by0, bx1, by1);
}

void Preview3dModel::cutcorner(double px, double py, int32_t& i, int32_t& j) const {
  const int32_t i0 = floordiv(px), j0 = floordiv(py);
  double best = -1;
  for (int32_t ci = i0; ci <= i0 + 1; ++ci)
    for (int32_t cj = j0; cj <= j0 + 1; ++cj) {
      if (ci < 1 || cj < 1 || ci >= cubecountx || cj >= cubecounty) continue;
      const double d = dist2(px, py, static_cast<double>(ci) * CELL, static_cast<double>(cj) * CELL);
      if ((best < 0 || d < best) && cornercut(ci, cj) > 0) best = d, i = ci, j = cj;
    }
}

bool Preview3dModel::drawingshapes(const CadObject& e, bool disc) {
  const size_t first = sweeps.size();
  // A drilled point is the hole its tool makes, a line or an arc the
  // groove its tool sweeps, as rout elements; a whole circle also clears
  // its disc one level down, as a closed outline does its region (a part
  // of a circle bounds a region only with the lines and arcs it closes an
  // outline with); the other kinds cut nothing of their own.
  if (disc && e.kind == KindArc && e.radius > 0 && std::fabs(static_cast<double>(e.endangle) - e.beginangle) >= 1296000.0) {
    SweepShape s;
    s.ax = s.bx = e.x3, s.ay = s.by = e.y3;
    s.r = e.radius;
    s.depth = TOPLEVELDEPTH;
    sweeps.push_back(s);
  }
  if (e.kind == KindPoint || e.kind == KindLine || e.kind == KindArc) sweepshapes(e, sweeps);
  return sweeps.size() > first;
}

bool Preview3dModel::regioncorners(int32_t& bx0, int32_t& by0, int32_t& bx1, int32_t& by1) {
  CornerTaker corners(*this);
  const int32_t W = corners.W, H = corners.H;
  // Row by row of corners, the crossings of every ring with the row, by
  // the test of pointInPolygon: a corner is in a ring when an odd number
  // of its crossings lie beyond it. The outlines' crossings make the
  // even-odd region; the innermost ring of a pocket around the corner
  // tells whether it lies on the pocket's floor (ringsdepth, as areadepth).
  struct Crossing {
    double x;
    int32_t ring;
  };
  std::vector<Crossing> xs;
  std::vector<int32_t> inpocket;
  for (int32_t j = 1; j < H; ++j) {
    const double Y = static_cast<double>(j) * CELL;
    xs.clear();
    if (bandfirst.empty()) break;
    const int32_t band = bandof(Y);
    for (int32_t at = bandfirst[static_cast<size_t>(band)]; at < bandfirst[static_cast<size_t>(band) + 1]; ++at) {
      const int32_t k = bandrings[static_cast<size_t>(at)];
      const double* b = &ringbox[static_cast<size_t>(k) * 4];
      if (Y < b[1] || Y > b[3] || (!regionring(k) && !pocketring(k))) continue;
      const int32_t s = ringstart[static_cast<size_t>(k)], n = ringstart[static_cast<size_t>(k) + 1] - s;
      for (int32_t i = 0, p = n - 1; i < n; p = i++) {
        const double xi = ringx[size_t(s + i)], yi = ringy[size_t(s + i)], xj = ringx[size_t(s + p)], yj = ringy[size_t(s + p)];
        if ((yi > Y) != (yj > Y)) xs.push_back(Crossing{(Y - yi) * (xj - xi) / (yj - yi) + xi, k});
      }
    }
    if (xs.empty()) continue;
    std::sort(xs.begin(), xs.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    // The crossings at or before corner i are passed: it is in the rings
    // passed an odd number of times.
    size_t past = 0;
    bool region = false;
    inpocket.clear();
    const int32_t i0 = std::max(floordiv(xs.front().x), 1), i1 = std::min(floordiv(xs.back().x) + 1, W - 1);
    for (int32_t i = i0; i <= i1; ++i) {
      const double X = static_cast<double>(i) * CELL;
      for (; past < xs.size() && xs[past].x <= X; ++past) {
        const int32_t k = xs[past].ring;
        if (regionring(k)) region = !region;
        if (!pocketring(k)) continue;
        const auto it = std::find(inpocket.begin(), inpocket.end(), k);
        if (it == inpocket.end()) inpocket.push_back(k);
        else inpocket.erase(it);
      }
      int32_t inner = -1;
      for (int32_t k : inpocket)
        if (inner < 0 || ringrole[static_cast<size_t>(k)].level > ringrole[static_cast<size_t>(inner)].level) inner = k;
      if (const int32_t depth = ringsdepth(region, inner); depth > 0) corners.take(i, j, depth);
    }
  }
  return corners.finish(bx0, by0, bx1, by1);
}

bool CornerTaker::finish(int32_t& bx0, int32_t& by0, int32_t& bx1, int32_t& by1) {
  // Whatever came since the taker was made (shapes, corners, the region's
  // rings, a terrace's links) is in the cut the next walk crosses.
  m_.forgetcrossings();
  if (!changed) return false;
  const auto cornercut = [this](int32_t i, int32_t j) { return m_.cornercut(i, j); };
  // Two opposite corners cut and the two others not: the cut is taken to
  // join them, through the first uncut corner that may be cut, so that
  // every boundary runs one way through each column.
  int32_t sx0 = std::max(dx0 - 1, 0), sy0 = std::max(dy0 - 1, 0), sx1 = std::min(dx1, W - 1), sy1 = std::min(dy1, H - 1);
  for (bool again = true; again;) {
    again = false;
    for (int32_t ix = sx0; ix <= sx1; ++ix)
      for (int32_t iy = sy0; iy <= sy1; ++iy) {
        const int32_t d0 = cornercut(ix, iy), d1 = cornercut(ix + 1, iy), d2 = cornercut(ix + 1, iy + 1),
                      d3 = cornercut(ix, iy + 1);
        const bool saddle = (d0 > 0 && d2 > 0 && d1 == 0 && d3 == 0) || (d1 > 0 && d3 > 0 && d0 == 0 && d2 == 0);
        if (!saddle) continue;
        const int32_t depth = std::max(std::max(d0, d1), std::max(d2, d3));
        const int32_t ci[2] = {d0 > 0 ? ix + 1 : ix, d0 > 0 ? ix : ix + 1};
        const int32_t cj[2] = {iy, iy + 1};
        for (int c = 0; c < 2; ++c) {
          const int32_t i = ci[c], j = cj[c];
          if (i <= 0 || j <= 0 || i >= W || j >= H) continue;
          take(i, j, depth);
          again = true;
          break;
        }
      }
    sx0 = std::max(dx0 - 1, 0), sy0 = std::max(dy0 - 1, 0), sx1 = std::min(dx1, W - 1), sy1 = std::min(dy1, H - 1);
  }
  bx0 = std::max(dx0 - 1, 0), by0 = std::max(dy0 - 1, 0);
  bx1 = std::min(dx1 + 1, W), by1 = std::min(dy1 + 1, H);
  return true;
}

void Preview3dModel::labelcuts() {
  const int32_t W = cubecountx, H = cubecounty;
  cornerlabel.assign(cornerdepth.size(), -1);
  cutfloor.clear(), cuttop.clear(), cutparent.clear();
  steppedcut = false;
  std::vector<size_t> stack;
  for (size_t seed = 0; seed < cornerdepth.size(); ++seed) {
    if (cornerdepth[seed] <= 0 || cornerlabel[seed] >= 0) continue;
    const int32_t k = static_cast<int32_t>(cutfloor.size());
    int32_t floor = cornerdepth[seed], deepest = floor, top = 0, parent = -1;
    cornerlabel[seed] = k;
    stack.assign(1, seed);
    while (!stack.empty()) {
      const size_t at = stack.back();
      stack.pop_back();
      floor = std::min(floor, cornerdepth[at]);
      deepest = std::max(deepest, cornerdepth[at]);
      if (parent < 0 && terraceabove) {
        // The cut around it in the terrace above.
        const int32_t a = terraceabove->cornerlabel[at];
        if (a >= 0) top = terraceabove->cutfloor[static_cast<size_t>(a)], parent = terraceabove->partbase + a;
      }
      const int32_t i = static_cast<int32_t>(at / static_cast<size_t>(H + 1)), j = static_cast<int32_t>(at % static_cast<size_t>(H + 1));
      const int32_t next[4][2] = {{i - 1, j}, {i + 1, j}, {i, j - 1}, {i, j + 1}};
      for (const auto& n : next) {
        if (n[0] < 0 || n[1] < 0 || n[0] > W || n[1] > H) continue;
        const size_t c = cornerindex(n[0], n[1]);
        if (cornerdepth[c] > 0 && cornerlabel[c] < 0) cornerlabel[c] = k, stack.push_back(c);
      }
    }
    cutfloor.push_back(floor), cuttop.push_back(top), cutparent.push_back(parent);
    steppedcut = steppedcut || deepest > floor;
  }
}

int32_t Preview3dModel::columncut(int32_t ix, int32_t iy) const {
  if (cornerlabel.empty() || !cubegrid.inside(ix, iy)) return -1;
  for (const auto& c : {std::pair{ix, iy}, std::pair{ix + 1, iy}, std::pair{ix + 1, iy + 1}, std::pair{ix, iy + 1}})
    if (cornerlabel[cornerindex(c.first, c.second)] >= 0) return cornerlabel[cornerindex(c.first, c.second)];
  return -1;
}

bool Preview3dModel::carveterrace(const Preview3dModel& above, const Preview3dModel& source, int32_t through,
                                   bool throughonly) {
  preparesweep();
  terraceabove = &above, shapesource = &source, throughdepth = through;
  terracebelow = throughonly ? through - 1 : 0;
  terrace = above.terrace + 1;
  partbase = above.partbase + static_cast<int32_t>(above.cutfloor.size());
  if (above.cornerlabel.size() != cornerdepth.size()) return false;
  CornerTaker corners(*this);
  for (int32_t i = 1; i < cubecountx; ++i)
    for (int32_t j = 1; j < cubecounty; ++j) {
      const size_t at = cornerindex(i, j);
      const int32_t d = above.cornerdepth[at], k = above.cornerlabel[at];
      if (d > 0 && k >= 0 && std::min(d, through) > std::max(std::min(above.cutfloor[static_cast<size_t>(k)], through), terracebelow))
        corners.take(i, j, d);
    }
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (!corners.finish(x0, y0, x1, y1)) return false;
  // Every corner is taken before the one walk, so the crossings it gives
  // are those of the whole terrace already (no finishsweep).
  walkswept(emptyobject, x0, y0, x1, y1);
  labelcuts();
  return true;
}

void Preview3dModel::forgetcrossings() {
  if (++crossinggen == 0) {
    std::fill(crossingstamp.begin(), crossingstamp.end(), 0u);
    crossinggen = 1;
  }
}

int32_t Preview3dModel::sideCrossing(int32_t ix, int32_t iy, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  // The crossing depends on the side alone (sweptCrossing takes the
  // shapes of the column the side's corners give): one entry per side,
  // the vertical ones first.
  const bool vertical = x0 == x1;
  const int32_t W = cubecountx, H = cubecounty;
  const int32_t i = x0 / CELL, j = y0 / CELL;
  const bool aligned = x0 >= 0 && y0 >= 0 && x0 % CELL == 0 && y0 % CELL == 0 &&
                       (vertical ? y1 == y0 + CELL && i <= W && j < H : y1 == y0 && x1 == x0 + CELL && i < W && j <= H);
  if (!aligned || crossingstamp.empty()) return sweptCrossing(ix, iy, x0, y0, x1, y1);
  const size_t at = vertical ? static_cast<size_t>(i) * static_cast<size_t>(H) + static_cast<size_t>(j)
                             : static_cast<size_t>(W + 1) * static_cast<size_t>(H) +
                                   static_cast<size_t>(i) * static_cast<size_t>(H + 1) + static_cast<size_t>(j);
  if (crossingstamp[at] != crossinggen) {
    crossingvalue[at] = sweptCrossing(ix, iy, x0, y0, x1, y1);
    crossingstamp[at] = crossinggen;
  }
  return crossingvalue[at];
}

int32_t Preview3dModel::sweptCrossing(int32_t ix, int32_t iy, int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
  const bool vertical = x0 == x1;
  const bool in0 = cornercut(floordiv(x0), floordiv(y0)) > 0, in1 = cornercut(floordiv(x1), floordiv(y1)) > 0;
  const double mid = vertical ? (static_cast<double>(y0) + y1) * 0.5 : (static_cast<double>(x0) + x1) * 0.5;
  // A terrace ends where the cuts deeper than the floor it lies on end.
  const Preview3dModel& src = shapesource ? *shapesource : *this;
  if (in0 == in1 || src.sweephead.empty()) return roundhalf(mid);
  // The shapes of one column that holds the side, the same for both columns
  // that share it, so that both find the same crossing.
  int32_t cx = ix, cy = iy;
  if (vertical) cx = std::min(floordiv(x0), cubecountx - 1);
  else cy = std::min(floordiv(y0), cubecounty - 1);
  if (!cubegrid.inside(cx, cy)) return roundhalf(mid);
  const int32_t head = src.sweephead[static_cast<size_t>(cx) * static_cast<size_t>(cubecounty) + static_cast<size_t>(cy)];
  const double ax = in0 ? x0 : x1, ay = in0 ? y0 : y1, bx = in0 ? x1 : x0, by = in0 ? y1 : y0;
  int32_t floor = 0;
  if (terraceabove) {
    const int32_t k = terraceabove->cornerlabel.empty() ? -1 : terraceabove->cornerlabel[cornerindex(floordiv(ax), floordiv(ay))];
    if (k >= 0) floor = std::min(terraceabove->cutfloor[static_cast<size_t>(k)], throughdepth);
    floor = std::max(floor, terracebelow);
  }
  auto cut = [&](double t) {
    const double px = ax + t * (bx - ax), py = ay + t * (by - ay);
    for (int32_t l = head; l >= 0; l = src.sweeplinks[static_cast<size_t>(l)].next) {
      const SweepShape& s = src.sweeps[static_cast<size_t>(src.sweeplinks[static_cast<size_t>(l)].shape)];
      if (std::min(s.depth, throughdepth) > floor && s.contains(px, py)) return true;
    }
    return std::min(src.areadepth(px, py), throughdepth) > floor;
  };
  double t = terraceabove ? TERRACEREACH : NARROWREACH;
  if (cut(0.0)) {
    double lo = 0.0, hi = 1.0;
    for (int k = 0; k < 12; ++k) {
      const double m = (lo + hi) * 0.5;
      if (cut(m)) lo = m;
      else hi = m;
    }
    t = (lo + hi) * 0.5;
  }
  return roundhalf(vertical ? ay + t * (by - ay) : ax + t * (bx - ax));
}
