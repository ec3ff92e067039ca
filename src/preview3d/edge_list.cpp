#include "preview3d/edge_list.h"

#include <cmath>

#include "app/calltrace.h"
#include "preview3d/carve_tables.h"

namespace {

// The boundary a column gives: from `s` to `e`, through the turning point
// when it has one, leaving the column across the side of crossing slot
// `exit` (0-3); `code` is the cut code whose corners name the side of the
// cut along that exit side.
struct Piece {
  bool ok = false;
  Cube3dPoint s{0, 0, 0}, e{0, 0, 0};
  bool turn = false;
  Cube3dPoint tnear{0, 0, 0}, tfar{0, 0, 0};
  int exit = -1;
  int code = 0;
};

// Start and end crossing slots of cut codes 1-12.
constexpr int kEnds[13][2] = {{-1, -1}, {2, 3}, {3, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 0},
                              {3, 1},   {0, 2}, {0, 3}, {1, 0}, {2, 1}, {3, 2}};
constexpr int32_t kStep[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

bool inSquare(const Obj3dCube& c, const Cube3dPoint& p) {
  return p.x >= c.cx - 1000 && p.x <= c.cx + 1000 && p.y >= c.cy - 1000 && p.y <= c.cy + 1000;
}
bool onSide(const Obj3dCube& c, const Cube3dPoint& p, int slot) {
  if (!inSquare(c, p)) return false;
  switch (slot) {
    case 0: return p.y == c.cy - 1000;
    case 1: return p.x == c.cx + 1000;
    case 2: return p.y == c.cy + 1000;
    default: return p.x == c.cx - 1000;
  }
}
bool samePlanPoint(const Cube3dPoint& a, const Cube3dPoint& b) { return a.x == b.x && a.y == b.y; }
int plainCode(int32_t code) { return code >= 21 && code <= 24 ? code - 12 : code; }
bool chordCode(int32_t code) { return code >= 1 && code <= 12; }

// The turning point of a two-segment column: face point `slot` when the
// carving wrote one inside the column (points never written lie outside it).
bool turnAt(const Obj3dCube& c, int slot, Piece& p) {
  if (!inSquare(c, c.nearpt[slot])) return false;
  p.turn = true;
  p.tnear = c.nearpt[slot];
  p.tfar = c.farpt[slot];
  p.tfar.x = p.tnear.x, p.tfar.y = p.tnear.y;
  return true;
}

Piece pieceOf(const Obj3dCube& c, bool first) {
  Piece p;
  const bool aux = c.cutcode2 != 0 && !(c.auxpt[0].x == 0 && c.auxpt[0].y == 0 && c.auxpt[1].x == 0 && c.auxpt[1].y == 0);
  if (aux) {
    // A column cut twice: the boundary runs from the entry to the exit that
    // the two cuts left, bending where their chords cross. It leaves across
    // the side its exit lies on, which is the exit side of one of the codes.
    p.s = c.auxpt[0], p.e = c.auxpt[1];
    const int32_t order[2] = {first ? c.cutcode2 : c.cutcode, first ? c.cutcode : c.cutcode2};
    for (int32_t code : order) {
      const int32_t pc = plainCode(code);
      if (chordCode(pc) && onSide(c, p.e, kEnds[pc][1])) {
        p.exit = kEnds[pc][1], p.code = pc;
        break;
      }
    }
    if (p.exit < 0) {
      for (int slot = 0; slot < 4 && p.exit < 0; ++slot)
        if (onSide(c, p.e, slot)) p.exit = slot;
      for (int32_t code : order)
        if (chordCode(plainCode(code)) && p.code == 0) p.code = plainCode(code);
    }
    if (p.exit < 0) return p;
    turnAt(c, 4, p);
    p.ok = true;
    return p;
  }
  const int32_t pc = plainCode(c.cutcode);
  if (!chordCode(pc)) return p;
  p.s = c.nearpt[kEnds[pc][0]], p.e = c.nearpt[kEnds[pc][1]];
  p.exit = kEnds[pc][1], p.code = pc;
  // A region corner in the column: the outline turns at the region's vertex,
  // which the crossing recorded in point 4 or 5; without one it is a chord.
  if (c.cutcode >= 21 && !turnAt(c, 4, p)) turnAt(c, 5, p);
  p.ok = true;
  return p;
}

// Columns whose level 0 the cut went through.
bool cutThrough(const Obj3dCube* col) { return col && (col[0].state == CELL_EMPTY || col[0].state == CELL_FLOOREMPTY); }
bool boundaryState(const Obj3dCube* col) { return col && (col[0].state == CELL_CUT || col[0].state == CELL_FLOOR); }
bool boundary(const Obj3dCube* col) { return boundaryState(col) && !col[0].traced; }
// A boundary column whose side of crossing slot `slot` lies wholly in the
// cut: both of that side's corners are inside by its cut codes.
bool sideInCut(const Obj3dCube* col, int slot) {
  if (!boundaryState(col)) return false;
  const unsigned inside = cutCaseMask(plainCode(col[0].cutcode)) | cutCaseMask(plainCode(col[0].cutcode2));
  const unsigned side = (1u << slot) | (1u << ((slot + 1) % 4));
  return (inside & side) == side;
}

class Tracer {
 public:
  // The contours of grid `m`, into the outline lists of `o`.
  Tracer(Preview3dModel& m, Preview3dModel& o, Preview3dScene& s, const View3d& v) : m_(m), o_(o), s_(s), v_(v) {
    // The columns that stand for the blank: the grid's, within the work
    // area when the view gives one. A cut reaching past the blank's edge is
    // outlined along the edge of its last columns.
    bx_ = m.cubecountx, by_ = m.cubecounty;
    if (v.workwidth > 0 && v.workheight > 0 && v.machtopix > 0) {
      const double wx = std::ceil(v.workwidth / v.machtopix / 2000.0), wy = std::ceil(v.workheight / v.machtopix / 2000.0);
      if (wx >= 1 && wx < bx_) bx_ = static_cast<int32_t>(wx);
      if (wy >= 1 && wy < by_) by_ = static_cast<int32_t>(wy);
    }
  }
  int32_t columnsx() const { return bx_; }
  int32_t columnsy() const { return by_; }
  // False when a list is full: nothing more is traced.
  bool follow(int32_t i, int32_t j);

 private:
  Preview3dModel& m_;
  Preview3dModel& o_;
  Preview3dScene& s_;
  const View3d& v_;
  int32_t starti_ = 0, startj_ = 0;
  // The cut the contour bounds, in a grid whose cuts are numbered: its
  // floor and its place among the terraces.
  int32_t cut_ = -1;
  FaceTerrace terrace_;
  int32_t bx_ = 0, by_ = 0;

  bool inGrid(int32_t i, int32_t j) const { return i >= 0 && j >= 0 && i < bx_ && j < by_ && m_.cubegrid.inside(i, j); }
  bool room(int32_t records = 2) const {
    const int32_t cap = OUTLINECAPACITY;
    return o_.outlinetopcount + records <= cap && o_.outlinefloorcount + records <= cap &&
           o_.outlinecornercount + 1 <= cap && static_cast<int32_t>(o_.outlinetop.size()) >= cap &&
           static_cast<int32_t>(o_.outlinefloor.size()) >= cap && static_cast<int32_t>(o_.outlinecorner.size()) >= cap;
  }
  static CadObject seg(const Cube3dPoint& a, const Cube3dPoint& b) {
    CadObject o = emptyobject;
    o.x1 = a.x, o.y1 = a.y, o.x2 = b.x, o.y2 = b.y;
    return o;
  }
  void corner(const Obj3dCube& c) {
    CadObject o = emptyobject;
    o.x1 = c.nearpt[6].x, o.y1 = c.nearpt[6].y, o.x2 = c.farpt[6].x, o.y2 = c.farpt[6].y;
    o_.outlinecorner[o_.outlinecornercount++] = o;
  }
  void segment(const Cube3dPoint& a, const Cube3dPoint& b) {
    o_.outlinetop[o_.outlinetopcount++] = seg(a, b);
    o_.outlinefloor[o_.outlinefloorcount++] = seg(a, b);
  }
  void records(const Piece& p, bool first, const Obj3dCube* column) {
    const int32_t floorat = o_.outlinefloorcount;
    if (p.turn) {
      o_.outlinetop[o_.outlinetopcount++] = seg(p.s, p.tnear);
      o_.outlinetop[o_.outlinetopcount++] = seg(p.tnear, p.e);
      o_.outlinefloor[o_.outlinefloorcount++] = seg(p.s, p.tfar);
      o_.outlinefloor[o_.outlinefloorcount++] = seg(p.tfar, p.e);
    } else {
      segment(p.s, p.e);
    }
    if (first) floorOf(o_.outlinefloor[floorat], column);
  }
  // The contour's floor (x3): in a grid whose cuts are numbered, the floor
  // of the cut it bounds (its shallowest depth: what lies deeper in it is a
  // terrace of its own); else the first level of the column that holds the
  // bottom of a hole, or else the bottom of the deepest level the cut
  // reaches from the top (a cut of the top level has its floor at the
  // level's underside, not at the surface).
  void floorOf(CadObject& f, const Obj3dCube* column) const {
    f.kind = KindArc;
    f.x3 = f.y3 = 0;
    if (cut_ >= 0) {
      // And the floor it is cut into, 0 for a cut from the surface.
      f.x3 = m_.cutfloor[static_cast<size_t>(cut_)];
      f.y3 = m_.cuttop[static_cast<size_t>(cut_)];
      return;
    }
    for (int32_t k = 0; k < m_.cubecountz; ++k) {
      const int32_t st = column[k].state;
      if (st == CELL_EMPTY || st == CELL_FLOOR || st == CELL_FLOOREMPTY) {
        f.x3 = f.y3 = column[k].farpt[0].z;
        return;
      }
    }
    for (int32_t k = 0; k < m_.cubecountz && column[k].state != CELL_FULL; ++k) f.x3 = f.y3 = column[k].farpt[0].z;
  }
  bool close(ContourIndex& t, int32_t cornerfrom, bool all) {
    if (all) t.toplast = o_.outlinetopcount, t.floorlast = o_.outlinefloorcount;
    return s_.Circle3D_case6(clRed, v_, o_, cornerfrom, terrace_);
  }
  // Where a contour leaves the grid: along the grid's edge, through the
  // columns the cut went through, to the column where it comes back in.
  // Returns that column in (ni, nj) and writes the edge's segments; false
  // when the cut does not come back (the contour stays open).
  bool alongEdge(int32_t ci, int32_t cj, int exit, const Cube3dPoint& from, int32_t& ni, int32_t& nj);
};

bool Tracer::alongEdge(int32_t ci, int32_t cj, int exit, const Cube3dPoint& from, int32_t& ni, int32_t& nj) {
  // The grid's edges, each walked with the cut on the same hand as the
  // contour's columns: the left edge upward, the top rightward, the right
  // edge downward and the bottom leftward. Edge e of a column is its side
  // of crossing slot e.
  static constexpr int kNextEdge[4] = {1, 2, 3, 0};
  static constexpr int32_t kAlong[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  // The far end of column (i, j)'s side on edge e, in the walking direction.
  const auto farEnd = [](int32_t i, int32_t j, int e) {
    const int32_t x0 = i * 2000, y0 = j * 2000;
    switch (e) {
      case 0: return Cube3dPoint{x0 + 2000, y0, 0};
      case 1: return Cube3dPoint{x0 + 2000, y0 + 2000, 0};
      case 2: return Cube3dPoint{x0, y0 + 2000, 0};
      default: return Cube3dPoint{x0, y0, 0};
    }
  };
  const auto atCorner = [&](int32_t i, int32_t j, int e) { return !inGrid(i + kAlong[e][0], j + kAlong[e][1]); };
  int edge = exit;
  int32_t i = ci, j = cj;
  Cube3dPoint at = from;
  bool own = true;  // still in the column the contour left by
  const int32_t limit = 2 * (bx_ + by_) + 8;
  for (int32_t steps = 0; steps < limit; ++steps) {
    if (!room(3)) return false;
    // Along this column's side on the edge, then to the next column along
    // the edge, or round the grid's corner within the same column.
    const Cube3dPoint end = farEnd(i, j, edge);
    if (!samePlanPoint(at, end)) segment(at, end);
    at = end;
    if (atCorner(i, j, edge)) {
      edge = kNextEdge[edge];
    } else {
      i += kAlong[edge][0], j += kAlong[edge][1];
      own = false;
    }
    Obj3dCube* col = m_.cubegrid.column(i, j);
    if (cutThrough(col) || sideInCut(col, edge)) continue;
    // The cut comes back in where a boundary column starts on the edge.
    const bool open = boundaryState(col) && (!col[0].traced || own || (i == starti_ && j == startj_));
    if (!open) return false;
    const Piece p = pieceOf(col[0], false);
    if (!p.ok) return false;
    if (onSide(col[0], p.s, edge)) {
      segment(at, p.s);
    } else if (atCorner(i, j, edge) && onSide(col[0], p.s, kNextEdge[edge])) {
      // A corner column entered through its side round the corner.
      const Cube3dPoint c = farEnd(i, j, edge);
      segment(at, c);
      segment(c, p.s);
    } else {
      return false;
    }
    ni = i, nj = j;
    return true;
  }
  return false;
}

bool Tracer::follow(int32_t i, int32_t j) {
  if (!room(4)) return false;
  Obj3dCube* col = m_.cubegrid.column(i, j);
  Obj3dCube& c = col[0];
  c.traced = 1;
  starti_ = i, startj_ = j;
  cut_ = m_.columncut(i, j);
  terrace_ = FaceTerrace{};
  if (cut_ >= 0) {
    const size_t k = static_cast<size_t>(cut_);
    terrace_ = FaceTerrace{m_.terrace, m_.partbase + cut_, m_.cutparent[k], m_.cuttop[k]};
  }
  const Piece first = pieceOf(c, true);
  ContourIndex& t = s_.contourtable[s_.contournum];
  // Every field is defined for this contour, whatever its columns hold.
  const int32_t cornerfrom = o_.outlinecornercount;
  t = ContourIndex{o_.outlinetopcount, o_.outlinetopcount, o_.outlinefloorcount, o_.outlinefloorcount, cornerfrom,
                   cornerfrom};
  if (!first.ok) return true;
  if (c.startmark) t.cornerfirst = o_.outlinecornercount, corner(c);
  records(first, true, col);
  const Cube3dPoint start = first.s;
  int32_t ci = i, cj = j;
  Piece st = first;
  for (;;) {
    int32_t ni = ci + kStep[st.exit][0], nj = cj + kStep[st.exit][1];
    if (!inGrid(ni, nj)) {
      // The cut leaves the grid: its outline follows the grid's edge.
      t.toplast = o_.outlinetopcount, t.floorlast = o_.outlinefloorcount;
      if (!alongEdge(ci, cj, st.exit, st.e, ni, nj)) return room();
    }
    // Back in the column the contour started from: it is closed.
    if (ni == starti_ && nj == startj_) return close(t, cornerfrom, true);
    Obj3dCube* ncol = m_.cubegrid.column(ni, nj);
    if (!boundary(ncol)) return true;  // open: stays in the lists, not drawn
    if (!room(4)) return false;
    ci = ni, cj = nj;
    Obj3dCube& n = ncol[0];
    n.traced = 1;
    st = pieceOf(n, false);
    if (!st.ok) return true;
    if (n.startmark) t.cornerlast = o_.outlinecornercount, corner(n);
    t.toplast = o_.outlinetopcount, t.floorlast = o_.outlinefloorcount;
    records(st, false, ncol);
    if (samePlanPoint(st.e, start)) return close(t, cornerfrom, false);
  }
}

}  // namespace

void makedrawobject3d(Preview3dModel& model, Preview3dScene& scene, const View3d& view) {
  TRACE("TForm_3DRendering::makedrawobject3d");
  scene.workpiecebox(view);
  tracecontours(model, model, scene, view);
}

void tracecontours(Preview3dModel& model, Preview3dModel& lists, Preview3dScene& scene, const View3d& view) {
  if (!model.cubegrid.allocated()) return;
  Tracer tracer(model, lists, scene, view);
  for (int32_t i = 0; i < tracer.columnsx(); ++i)
    for (int32_t j = 0; j < tracer.columnsy(); ++j)
      if (boundary(model.cubegrid.column(i, j)) && !tracer.follow(i, j)) return;
}
