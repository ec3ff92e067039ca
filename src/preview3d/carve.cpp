// The carving of the cube grid by one object: the emptying of the columns
// wholly inside the cut, and the walk along the cut's boundary that gives
// every column it crosses its cut code and crossings. One walk serves the
// seeded region, the drilled holes and the circles; what differs is the
// corner test, the crossing mode and what happens in a column that an
// earlier boundary already crosses.
#include <algorithm>
#include <cmath>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/numbers.h"
#include "geometry/compute.h"
#include "geometry/convcl.h"
#include "preview3d/carve_tables.h"
#include "preview3d/cube_grid.h"

void Preview3dModel::markvisited(Obj3dCube& c, int32_t ix, int32_t iy) {
  if (!c.visited) visitedcolumns.push_back(ix * cubegrid.cubecounty + iy);
  c.visited = 1;
}

void Preview3dModel::clearvisited() {
  if (cubegrid.plain()) {
    // The reference grid clears every column, as the design has it.
    for (int32_t ix = 0; ix < cubegrid.cubecountx; ++ix)
      for (int32_t iy = 0; iy < cubegrid.cubecounty; ++iy)
        if (Obj3dCube* c = cubegrid.column(ix, iy)) c[0].visited = 0;
    visitedcolumns.clear();
    return;
  }
  for (int32_t col : visitedcolumns) {
    Obj3dCube* c = cubegrid.column(col / cubegrid.cubecounty, col % cubegrid.cubecounty);
    if (c) c[0].visited = 0;
  }
  visitedcolumns.clear();
}

namespace {

enum class Boundary { Region, Circle, Swept };
// Swept: the boundary of the cut corners replaces whatever an earlier
// element left in the column, and the levels follow the column's depth.
enum class SecondStage { None, DrillHole, Circle, Swept };

// v kept within lo .. hi (hi wins should a box be inverted).
int32_t within(int32_t v, int32_t lo, int32_t hi) { return std::min(std::max(v, lo), hi); }

CadObject segment(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  CadObject s = emptyobject;
  s.x1 = x1, s.y1 = y1, s.x2 = x2, s.y2 = y2;
  return s;
}

// The corners of column (ix, iy): c0 low x low y, then counter-clockwise.
void cornersOf(int32_t ix, int32_t iy, int32_t cx[4], int32_t cy[4]) {
  const int32_t x = ix * 2000 + 1000, y = iy * 2000 + 1000;
  cx[0] = x - 1000, cy[0] = y - 1000;
  cx[1] = x + 1000, cy[1] = y - 1000;
  cx[2] = x + 1000, cy[2] = y + 1000;
  cx[3] = x - 1000, cy[3] = y + 1000;
}

class Walk {
 public:
  Walk(Preview3dModel& m, const CadObject& obj) : m_(m), obj_(obj) {}

  Boundary boundary = Boundary::Circle;
  SecondStage second = SecondStage::None;
  double xc = 0, yc = 0, r2 = 0;  // circle
  int32_t rayx = 0, rayy = 0, raylength = 0;
  bool fillLevels = false;         // drilled hole: copy level 0 down to the floor

  bool cornerInside(int32_t x, int32_t y) const {
    if (boundary == Boundary::Swept) return m_.cornercut(x / 2000, y / 2000) > 0;
    if (boundary == Boundary::Region)
      return m_.pointwithinpolygone(m_.regionend[0] - m_.regionstart[0], m_.regionstart[0], m_.regionx, m_.regiony, static_cast<double>(x),
                                    static_cast<double>(y)) != 0;
    const double dx = static_cast<double>(x) - xc, dy = static_cast<double>(y) - yc;
    return r2 - (dx * dx + dy * dy) > 0.0;
  }
  unsigned insideMask(int32_t ix, int32_t iy) const {
    int32_t cx[4], cy[4];
    cornersOf(ix, iy, cx, cy);
    unsigned mask = 0;
    for (int k = 0; k < 4; ++k)
      if (cornerInside(cx[k], cy[k])) mask |= 1u << k;
    return mask;
  }

  // Columns of the box wholly inside the cut; `empty` empties one.
  template <class F>
  void emptyInner(F empty) {
    const int32_t xa = std::max(m_.cellxmin, 0), xb = std::min(m_.cellxend, m_.cubecountx);
    const int32_t ya = std::max(m_.cellymin, 0), yb = std::min(m_.cellyend, m_.cubecounty);
    for (int32_t ix = xa; ix < xb; ++ix)
      for (int32_t iy = ya; iy < yb; ++iy)
        if (insideMask(ix, iy) == 15u) empty(ix, iy);
  }

  void run() {
    const int32_t xa = std::max(m_.cellxmin, 0), xb = std::min(m_.cellxend, m_.cubecountx);
    const int32_t ya = std::max(m_.cellymin, 0), yb = std::min(m_.cellyend, m_.cubecounty);
    for (int32_t sx = xa; sx < xb; ++sx)
      for (int32_t sy = ya; sy < yb; ++sy) {
        int32_t ix = sx, iy = sy;
        bool walking = true;
        while (walking && walkable(ix, iy)) walking = step(ix, iy);
      }
  }

 private:
  Preview3dModel& m_;
  CadObject obj_;
  // The earlier cut of the column being stepped on.
  int32_t oldcase_ = 0;
  Cube3dPoint oldentry_{0, 0, 0}, oldexit_{0, 0, 0};

  // A column the walk may step on: in the grid, full or crossed and not yet
  // visited in this carving.
  bool walkable(int32_t ix, int32_t iy) const {
    if (!m_.cubegrid.inside(ix, iy)) return false;
    const Obj3dCube* c = m_.cubegrid.column(ix, iy);
    if (!c) return true;  // untouched: full
    return c->state == CELL_FULL || (crossed(c->state) && !c->visited);
  }
  // A column an earlier boundary crosses; in the rout pass a shallow cut's
  // boundary column is its own floor.
  bool crossed(int32_t state) const {
    return state == CELL_CUT || (boundary == Boundary::Swept && state == CELL_FLOOR);
  }

  // One step on column (ix, iy); moves (ix, iy) to the next column and
  // tells whether the walk goes on.
  bool step(int32_t& ix, int32_t& iy) {
    const Obj3dCube* peek = m_.cubegrid.column(ix, iy);
    const bool alreadycut = peek && crossed(peek->state);
    oldcase_ = 0;
    if (alreadycut) {
      Obj3dCube& c = *m_.cubegrid.at(ix, iy, 0);
      m_.markvisited(c, ix, iy);
      oldcase_ = c.cutcode;
      if (oldcase_ >= 1 && oldcase_ <= 12) {
        oldentry_ = c.nearpt[kCutCases[oldcase_].entry];
        oldexit_ = c.nearpt[kCutCases[oldcase_].exit];
      }
    }
    const int code = cutCaseOf(insideMask(ix, iy));
    if (code == 0) {
      // No corner inside: nothing is written and the walk ends here.
      return false;
    }
    Obj3dCube& c = *m_.cubegrid.at(ix, iy, 0);
    const CutCase& row = kCutCases[code];
    c.state = CELL_CUT;
    c.cutcode = (boundary == Boundary::Region && alreadycut && code >= 9) ? code + 12 : code;
    const uint8_t mode = boundary == Boundary::Region ? 1 : boundary == Boundary::Swept ? 2 : 0;
    switch (row.routine) {
      case CrossRoutine::Corner: m_.cubeinterdef(obj_, ix, iy, row.sides, mode); break;
      case CrossRoutine::Across: m_.cubehorinterdef(obj_, ix, iy, row.sides, mode); break;
      case CrossRoutine::Along: m_.cubeverinterdef(obj_, ix, iy, row.sides, mode); break;
    }
    const Cube3dPoint entry = c.nearpt[row.entry], exit = c.nearpt[row.exit];
    m_.markvisited(c, ix, iy);
    if (second == SecondStage::Swept) sweptColumn(c, ix, iy);
    else if (!alreadycut) rayTest(c, entry, exit);
    else if (second == SecondStage::DrillHole) drillMerge(c, ix, iy, code, entry, exit);
    else if (second == SecondStage::Circle) circleMerge(c, ix, iy, code, entry, exit);
    if (fillLevels) levelFill(ix, iy);
    // The next column, kept within the box (both ends included).
    ix = within(ix + kExitStep[row.exit][0], m_.cellxmin, m_.cellxend);
    iy = within(iy + kExitStep[row.exit][1], m_.cellymin, m_.cellyend);
    return true;
  }

  // The start mark: where the chord crosses one of the axis rays, the chord
  // end nearer to the crossing is the foot of a vertical wall edge.
  void rayTest(Obj3dCube& c, const Cube3dPoint& entry, const Cube3dPoint& exit) {
    const CadObject chord = segment(entry.x, entry.y, exit.x, exit.y);
    const int64_t L = raylength;
    const auto end = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    const CadObject rays[4] = {segment(rayx, rayy, end(rayx + L), rayy), segment(rayx, rayy, end(rayx - L), rayy),
                               segment(rayx, rayy, rayx, end(rayy + L)), segment(rayx, rayy, rayx, end(rayy - L))};
    for (const CadObject& ray : rays) {
      if (compute.FindIntersectionLineLine(chord, ray) < 1.0) {
        const double px = Form_Quorvik->intersectionx1, py = Form_Quorvik->intersectiony1;
        const double dE = (px - entry.x) * (px - entry.x) + (py - entry.y) * (py - entry.y);
        const double dX = (px - exit.x) * (px - exit.x) + (py - exit.y) * (py - exit.y);
        const Cube3dPoint& foot = dE < dX ? entry : exit;
        c.nearpt[6].x = foot.x, c.nearpt[6].y = foot.y;
        c.startmark = 1;
        return;
      }
    }
  }

  // The polygon of the material the earlier cut left in the column, in the
  // first entries of the region vertex arrays; its vertex count.
  int materialPolygon(int32_t ix, int32_t iy, bool drillhole) {
    int32_t cx[4], cy[4];
    cornersOf(ix, iy, cx, cy);
    const MaterialPolygon& poly = kMaterialPolygons[oldcase_];
    constexpr double e = 0.001;
    static constexpr double out[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // Drilled holes push every corner outward; circles push only the
    // polygon of a one-corner cut at corner 4, and all its vertices.
    const bool margin = drillhole || oldcase_ == 12;
    for (int v = 0; v < poly.count; ++v) {
      const int id = poly.vertex[v];
      double x, y;
      if (id == VERTEX_OLDENTRY || id == VERTEX_OLDEXIT) {
        const Cube3dPoint& p = id == VERTEX_OLDENTRY ? oldentry_ : oldexit_;
        x = p.x, y = p.y;
        if (!drillhole && oldcase_ == 12) x -= e, y += e;
      } else {
        x = cx[id], y = cy[id];
        if (margin) x += out[id][0] * e, y += out[id][1] * e;
      }
      m_.regionx[v] = x;
      m_.regiony[v] = y;
    }
    return poly.count;
  }

  bool inMaterial(int n, const Cube3dPoint& p) const {
    return m_.pointwithinpolygone(n, 0, m_.regionx, m_.regiony, static_cast<double>(p.x), static_cast<double>(p.y)) != 0;
  }

  // Where the new chord crosses the earlier one; false when they do not meet.
  bool chordsCross(const Cube3dPoint& entry, const Cube3dPoint& exit, int32_t& x, int32_t& y) const {
    const CadObject now = segment(entry.x, entry.y, exit.x, exit.y);
    const CadObject before = segment(oldentry_.x, oldentry_.y, oldexit_.x, oldexit_.y);
    if (compute.FindIntersectionLineLine(now, before) >= 1.0f) return false;
    x = Form_Quorvik->intersectionx1, y = Form_Quorvik->intersectiony1;
    return true;
  }

  void restoreEarlier(Obj3dCube& c) {
    const CutCase& old = kCutCases[oldcase_];
    c.nearpt[old.entry].x = oldentry_.x, c.nearpt[old.entry].y = oldentry_.y;
    c.nearpt[old.exit].x = oldexit_.x, c.nearpt[old.exit].y = oldexit_.y;
  }

  // The bent boundary of a column where one end of the new chord lies in
  // the earlier material: from `from` through the crossing to `to`.
  void bentBoundary(Obj3dCube& c, const Cube3dPoint& from, const Cube3dPoint& to, const Cube3dPoint& entry,
                    const Cube3dPoint& exit, bool mark) {
    c.auxpt[0].x = from.x, c.auxpt[0].y = from.y;
    c.auxpt[1].x = to.x, c.auxpt[1].y = to.y;
    c.auxpt[2].x = c.auxpt[0].x, c.auxpt[2].y = c.auxpt[0].y;
    c.auxpt[3].x = c.auxpt[1].x, c.auxpt[3].y = c.auxpt[1].y;
    int32_t x, y;
    if (chordsCross(entry, exit, x, y)) {
      c.nearpt[4].x = c.farpt[4].x = x;
      c.nearpt[4].y = c.farpt[4].y = y;
      if (mark) {
        c.nearpt[6].x = x, c.nearpt[6].y = y;
        c.startmark = 1;
      } else {
        c.nearpt[5].x = c.farpt[5].x = x;
        c.nearpt[5].y = c.farpt[5].y = y;
      }
    }
  }

  // A drilled hole crossing a column that an earlier boundary crosses.
  void drillMerge(Obj3dCube& c, int32_t ix, int32_t iy, int code, const Cube3dPoint& entry, const Cube3dPoint& exit) {
    // A column crossed without a chord of its own (a region vertex column)
    // has nothing to merge: the new cut stands alone.
    if (oldcase_ < 1 || oldcase_ > 12) {
      c.cutcode2 = 0;
      return;
    }
    const int n = materialPolygon(ix, iy, true);
    const bool entryin = inMaterial(n, entry), exitin = inMaterial(n, exit);
    c.cutcode2 = oldcase_;
    if (entryin && exitin) {
      if (keepsColumn(oldcase_, code)) c.cutcode2 = 0;
      else c.state = CELL_EMPTY;
    } else if (entryin) {
      bentBoundary(c, entry, oldexit_, entry, exit, true);
    } else if (exitin) {
      bentBoundary(c, oldentry_, exit, entry, exit, true);
    } else {
      c.cutcode2 = 0;
      c.cutcode = oldcase_;
      restoreEarlier(c);
    }
  }

  // A circle crossing a column that an earlier boundary crosses.
  void circleMerge(Obj3dCube& c, int32_t ix, int32_t iy, int code, const Cube3dPoint& entry, const Cube3dPoint& exit) {
    if (oldcase_ < 1 || oldcase_ > 12) {
      c.cutcode2 = 0;
      return;
    }
    // The column's corners pushed outward, as for drilled holes: a new
    // crossing on a side the earlier material borders lies in it, whichever
    // side that is.
    const int n = materialPolygon(ix, iy, true);
    const bool entryin = inMaterial(n, entry), exitin = inMaterial(n, exit);
    if (entryin || exitin) {
      c.cutcode2 = oldcase_;
      restoreEarlier(c);
      // One end in the earlier material: the boundary bends where the chords
      // cross; it is recorded as the drilled holes record theirs, so that
      // the edge list reads both kinds of column alike.
      if (entryin && !exitin) bentBoundary(c, entry, oldexit_, entry, exit, false);
      else if (exitin && !entryin) bentBoundary(c, oldentry_, exit, entry, exit, false);
      return;
    }
    // The new chord lies where the earlier cut removed the material. The
    // column is gone only when the new cut also takes every corner the
    // earlier one left; otherwise the earlier boundary stands.
    if ((cutCaseMask(code) | cutCaseMask(oldcase_)) != 15u) {
      c.cutcode2 = 0;
      c.cutcode = oldcase_;
      restoreEarlier(c);
      return;
    }
    c.nearpt[5] = Cube3dPoint{-1, -1, 0};
    c.farpt[5] = Cube3dPoint{-1, -1, 0};
    c.nearpt[6] = Cube3dPoint{0, 0, 0};
    c.farpt[6] = Cube3dPoint{0, 0, 0};
    c.state = CELL_EMPTY;
    c.cutcode = 0;
    c.cutcode2 = 0;
    c.traced = 0;
    c.startmark = 0;
    c.visited = 0;
  }

  // The rout pass: the column carries the one boundary of everything cut
  // so far, down to the deepest cut over its corners.
  void sweptColumn(Obj3dCube& c, int32_t ix, int32_t iy) {
    const size_t at = static_cast<size_t>(ix) * static_cast<size_t>(m_.cubecounty) + static_cast<size_t>(iy);
    if (at < m_.sweptlisted.size() && !m_.sweptlisted[at]) {
      m_.sweptlisted[at] = 1;
      m_.sweptcolumns.push_back(static_cast<int32_t>(at));
    }
    c.cutcode2 = 0;
    c.startmark = 0;
    for (Cube3dPoint& p : c.auxpt) p = Cube3dPoint{0, 0, 0};
    c.nearpt[5] = c.farpt[5] = Cube3dPoint{-1, -1, 0};
    const int32_t D = m_.columnDepth(ix, iy);
    Obj3dCube* col = m_.cubegrid.at(ix, iy, 0);
    const int32_t L = std::min(D / 2000, m_.cubecountz - 1);
    for (int32_t k = 1; k < L; ++k) col[k] = col[0];
    if (L > 0) col[L] = col[0];
    col[L].state = CELL_FLOOR;
    for (Cube3dPoint& p : col[L].farpt) p.z = D;
  }

  // A drilled hole: the level-0 record of a column the step cut is copied
  // down to the floor, which takes the floor state and depth.
  void levelFill(int32_t ix, int32_t iy) {
    Obj3dCube* col = m_.cubegrid.at(ix, iy, 0);
    const int32_t L = m_.levelmax;
    for (int32_t k = std::max(m_.levelmin, 1); k < L; ++k) col[k] = col[0];
    col[L] = col[0];
    col[L].state = CELL_FLOOR;
    for (Cube3dPoint& p : col[L].farpt) p.z = m_.rectzmax;
  }
};

}  // namespace

void Preview3dModel::carveRoutElement(const CadObject& e) {
  TRACE("TForm_3DRendering::carveRoutElement");
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (sweepcorners(e, x0, y0, x1, y1)) walkswept(e, x0, y0, x1, y1);
}

void Preview3dModel::walkswept(const CadObject& e, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  // The walk covers the columns whose corners changed.
  cellxmin = x0, cellymin = y0, cellxend = x1, cellyend = y1;
  Walk w(*this, e);
  w.boundary = Boundary::Swept;
  w.second = SecondStage::Swept;
  w.emptyInner([&](int32_t ix, int32_t iy) {
    Obj3dCube* col = cubegrid.at(ix, iy, 0);
    const int32_t D = columnDepth(ix, iy);
    const int32_t L = std::min(D / 2000, cubecountz - 1);
    for (int32_t k = 0; k < L; ++k) col[k].state = CELL_EMPTY;
    col[L].state = CELL_FLOOREMPTY;
    for (Cube3dPoint& p : col[L].farpt) p.z = D;
  });
  clearvisited();
  w.run();
}

void Preview3dModel::obj3dempty(CadObject obj, uint8_t drawingobject, uint8_t seedmode, int32_t seedx,
                                int32_t seedy) {
  TRACE("TForm_3DRendering::obj3dempty");
  if (seedmode) {
    // The region polygon must lie within the vertex tables.
    // Polygon 0 spans the vertices from its start up to, not including, its end.
    const int32_t s = regionstart[0], e = regionend[0];
    if (s >= 0 && e - s >= 3 && e <= REGIONVERTICES) {
      Walk w(*this, obj);
      w.boundary = Boundary::Region;
      w.rayx = seedx, w.rayy = seedy, w.raylength = 10000;
      w.emptyInner([&](int32_t ix, int32_t iy) { cubegrid.at(ix, iy, 0)->state = CELL_EMPTY; });
      // The columns that hold a vertex of the polygon are boundary columns.
      for (int32_t k = s; k < e; ++k) {
        const int32_t ix = within(truncint(regionx[k] / 2000.0), cellxmin, cellxend);
        const int32_t iy = within(truncint(regiony[k] / 2000.0), cellymin, cellyend);
        if (Obj3dCube* c = cubegrid.at(ix, iy, 0)) c->state = CELL_CUT;
      }
      clearvisited();
      w.run();
    }
  }

  if (obj.kind == KindPoint) {
    // An element kept out of routing is not machined.
    if (isKeptOut(obj)) return;
    // A tool or depth that is no number carves nothing.
    if (!std::isfinite(obj.diameter) || !std::isfinite(obj.depth)) return;
    const double r = obj.diameter * conv.cmtomach * 0.5;
    Walk w(*this, obj);
    w.boundary = Boundary::Circle;
    w.second = SecondStage::DrillHole;
    w.fillLevels = true;
    w.xc = obj.x1, w.yc = obj.y1, w.r2 = r * r;
    w.rayx = obj.x1, w.rayy = obj.y1;
    w.raylength = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(truncint(r)) + 100, INT32_MAX));
    const int32_t L = levelmax, D = rectzmax;
    w.emptyInner([&](int32_t ix, int32_t iy) {
      Obj3dCube* col = cubegrid.at(ix, iy, 0);
      for (int32_t k = levelmin; k < L; ++k) col[k].state = CELL_EMPTY;
      col[L].state = CELL_FLOOREMPTY;
      for (Cube3dPoint& p : col[L].farpt) p.z = D;
    });
    clearvisited();
    w.run();
  } else if (obj.kind == KindArc && drawingobject) {
    // The whole disc, whatever the arc's angles; the top level only.
    Walk w(*this, obj);
    w.boundary = Boundary::Circle;
    w.second = SecondStage::Circle;
    w.xc = obj.x3, w.yc = obj.y3;
    w.r2 = static_cast<double>(obj.radius) * static_cast<double>(obj.radius);
    const int64_t len = static_cast<int64_t>(obj.radius) + 100;
    w.rayx = obj.x3, w.rayy = obj.y3;
    w.raylength = static_cast<int32_t>(std::clamp<int64_t>(len, INT32_MIN, INT32_MAX));
    w.emptyInner([&](int32_t ix, int32_t iy) { cubegrid.at(ix, iy, 0)->state = CELL_EMPTY; });
    clearvisited();
    w.run();
  }
}
