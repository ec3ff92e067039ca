#include "preview3d/edge_list.h"

#include "app/calltrace.h"

namespace {

struct ColumnStep {
  bool segment = false;         // the column gives a piece of boundary
  bool twosegments = false;     // through the turning point 4
  Cube3dPoint s{0, 0, 0}, e{0, 0, 0};
  int32_t nextdx = 0, nextdy = 0;  // (0, 0): the contour ends here
};

// Start and end point of cut cases 1-12 and 21-24, as nearpt numbers.
bool caseEnds(int32_t code, int& s, int& e) {
  static const int ends[13][2] = {{-1, -1}, {2, 3}, {3, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 0},
                                  {3, 1},   {0, 2}, {0, 3}, {1, 0}, {2, 1}, {3, 2}};
  if (code >= 21 && code <= 24) code -= 12;
  if (code < 1 || code > 12) return false;
  s = ends[code][0], e = ends[code][1];
  return true;
}

// The column across the side of the end point.
void stepBySide(int side, int32_t& dx, int32_t& dy) {
  static const int32_t d[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  dx = d[side][0], dy = d[side][1];
}

// The column a case leads to: 1, 5, 9 left; 2, 6, 10 up; 3, 7, 11 right; 4, 8, 12 down.
bool stepByCase(int32_t code, int32_t& dx, int32_t& dy) {
  if (code < 1 || code > 12) return false;
  static const int side[4] = {3, 0, 1, 2};
  stepBySide(side[(code - 1) % 4], dx, dy);
  return true;
}

ColumnStep columnStep(const Obj3dCube& c, bool first) {
  ColumnStep st;
  int s = 0, e = 0;
  // A second cut recorded with its entry and exit points: the two segments
  // through the crossing of the two boundaries. A column merged without
  // them (both ends of the new cut in the earlier material) keeps the
  // boundary of its cut case.
  const bool aux = c.cutcode2 != 0 && !(c.auxpt[0].x == 0 && c.auxpt[0].y == 0 && c.auxpt[1].x == 0 && c.auxpt[1].y == 0);
  if (aux) {
    st.segment = true;
    st.twosegments = true;
    st.s = c.auxpt[0], st.e = c.auxpt[1];
    if (!stepByCase(first ? c.cutcode2 : c.cutcode, st.nextdx, st.nextdy)) st.nextdx = st.nextdy = 0;
    return st;
  }
  if (!caseEnds(c.cutcode, s, e)) return st;
  st.segment = true;
  st.twosegments = c.cutcode >= 21;
  st.s = c.nearpt[s], st.e = c.nearpt[e];
  stepBySide(e, st.nextdx, st.nextdy);
  return st;
}

class Tracer {
 public:
  Tracer(Preview3dModel& m, Preview3dScene& s, const View3d& v) : m_(m), s_(s), v_(v) {}
  // False when a list is full: nothing more is traced.
  bool follow(int32_t i, int32_t j);

 private:
  Preview3dModel& m_;
  Preview3dScene& s_;
  const View3d& v_;

  bool room() const {
    const int32_t cap = OUTLINECAPACITY;
    return m_.outlinetopcount + 2 <= cap && m_.outlinefloorcount + 2 <= cap && m_.outlinecornercount + 1 <= cap &&
           static_cast<int32_t>(m_.outlinetop.size()) >= cap && static_cast<int32_t>(m_.outlinefloor.size()) >= cap &&
           static_cast<int32_t>(m_.outlinecorner.size()) >= cap;
  }
  static CadObject seg(const Cube3dPoint& a, const Cube3dPoint& b) {
    CadObject o = emptyobject;
    o.x1 = a.x, o.y1 = a.y, o.x2 = b.x, o.y2 = b.y;
    return o;
  }
  void corner(const Obj3dCube& c) {
    CadObject o = emptyobject;
    o.x1 = c.nearpt[6].x, o.y1 = c.nearpt[6].y, o.x2 = c.farpt[6].x, o.y2 = c.farpt[6].y;
    m_.outlinecorner[m_.outlinecornercount++] = o;
  }
  void records(const Obj3dCube& c, const ColumnStep& st, bool first, const Obj3dCube* column) {
    const int32_t floorat = m_.outlinefloorcount;
    if (st.twosegments) {
      m_.outlinetop[m_.outlinetopcount++] = seg(st.s, c.nearpt[4]);
      m_.outlinetop[m_.outlinetopcount++] = seg(c.nearpt[4], st.e);
      m_.outlinefloor[m_.outlinefloorcount++] = seg(st.s, c.farpt[4]);
      m_.outlinefloor[m_.outlinefloorcount++] = seg(c.farpt[4], st.e);
    } else {
      m_.outlinetop[m_.outlinetopcount++] = seg(st.s, st.e);
      m_.outlinefloor[m_.outlinefloorcount++] = seg(st.s, st.e);
    }
    if (!first) return;
    // The contour's floor: the first level of the column that holds the
    // bottom of the cut.
    CadObject& f = m_.outlinefloor[floorat];
    f.kind = KindArc;
    f.x3 = f.y3 = 0;
    for (int32_t k = 0; k < m_.cubecountz; ++k) {
      const int32_t st2 = column[k].state;
      if (st2 == CELL_EMPTY || st2 == CELL_FLOOR || st2 == CELL_FLOOREMPTY) {
        f.x3 = f.y3 = column[k].farpt[0].z;
        break;
      }
    }
  }
};

bool boundary(const Obj3dCube* col) {
  return col && !col[0].traced && (col[0].state == CELL_CUT || col[0].state == CELL_FLOOR);
}

bool Tracer::follow(int32_t i, int32_t j) {
  if (!room()) return false;
  Obj3dCube* col = m_.cubegrid.column(i, j);
  Obj3dCube& c = col[0];
  c.traced = 1;
  const ColumnStep first = columnStep(c, true);
  ContourIndex& t = s_.contourtable[s_.contournum];
  // Every field is defined for this contour, whatever its columns hold.
  const int32_t cornerfrom = m_.outlinecornercount;
  t = ContourIndex{m_.outlinetopcount, m_.outlinetopcount, m_.outlinefloorcount, m_.outlinefloorcount, cornerfrom,
                   cornerfrom};
  if (!first.segment) return true;
  if (c.startmark) t.cornerfirst = m_.outlinecornercount, corner(c);
  records(c, first, true, col);
  const Cube3dPoint start = first.s;
  int32_t ci = i, cj = j;
  ColumnStep st = first;
  for (;;) {
    if (st.nextdx == 0 && st.nextdy == 0) return true;
    const int32_t ni = ci + st.nextdx, nj = cj + st.nextdy;
    Obj3dCube* ncol = m_.cubegrid.column(ni, nj);
    if (!boundary(ncol)) return true;  // open: stays in the lists, not drawn
    if (!room()) return false;
    ci = ni, cj = nj;
    Obj3dCube& n = ncol[0];
    n.traced = 1;
    st = columnStep(n, false);
    if (!st.segment) return true;
    if (n.startmark) t.cornerlast = m_.outlinecornercount, corner(n);
    t.toplast = m_.outlinetopcount, t.floorlast = m_.outlinefloorcount;
    records(n, st, false, ncol);
    if (st.e.x == start.x && st.e.y == start.y) return s_.Circle3D_case6(clRed, v_, m_, cornerfrom);
  }
}

}  // namespace

void makedrawobject3d(Preview3dModel& model, Preview3dScene& scene, const View3d& view) {
  TRACE("TForm_3DRendering::makedrawobject3d");
  scene.workpiecebox(view);
  if (!model.cubegrid.allocated()) return;
  Tracer tracer(model, scene, view);
  for (int32_t i = 0; i < model.cubecountx; ++i)
    for (int32_t j = 0; j < model.cubecounty; ++j)
      if (boundary(model.cubegrid.column(i, j)) && !tracer.follow(i, j)) return;
}
