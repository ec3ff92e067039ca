#include <cmath>

#include "app/calltrace.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "app/form.h"
#include "geometry/compute.h"
#include "geometry/convcl.h"
#include "preview3d/cube_grid.h"

namespace {

// A side of a cell: the fixed coordinate, the span of the free one, and the
// point it is stored in.
struct Side {
  bool xfixed;    // sides 2 and 4
  int32_t fixed;  // x (sides 2, 4) or y (sides 1, 3)
  int32_t lo, hi; // span of the free coordinate
  int point;      // 0-3
};

Side sideOf(const Obj3dCube& c, int side) {
  switch (side) {
    case 1: return {false, c.cy - 1000, c.cx - 1000, c.cx + 1000, 0};
    case 2: return {true, c.cx + 1000, c.cy - 1000, c.cy + 1000, 1};
    case 3: return {false, c.cy + 1000, c.cx - 1000, c.cx + 1000, 2};
    default: return {true, c.cx - 1000, c.cy - 1000, c.cy + 1000, 3};
  }
}

// Where the circle crosses the side: centre + root when within the span,
// else centre - root, else the span's low end.
int32_t circleCrossing(const Side& s, double x0, double y0, double r) {
  const double c = s.xfixed ? x0 : y0;  // centre's coordinate across the side
  const double f = s.xfixed ? y0 : x0;  // centre's free coordinate
  const double q = r * r - (s.fixed - c) * (s.fixed - c);
  double v = s.lo;
  if (q >= 0.0) {
    const double root = std::sqrt(q);
    if (f + root >= s.lo && f + root <= s.hi) v = f + root;
    else if (f - root >= s.lo && f - root <= s.hi) v = f - root;
  }
  return roundhalf(v);
}

}  // namespace

// One operation for the three names: `first` and `second` are the sides
// treated in order, `inner` whether region mode records inner end points.
static void crossSides(Preview3dModel& m, const CadObject& obj, int32_t ix, int32_t iy, int first, int second,
                       bool inner, uint8_t region) {
  Obj3dCube* cell = m.cubegrid.at(ix, iy, 0);
  if (!cell) return;
  for (int side : {first, second}) {
    const Side s = sideOf(*cell, side);
    int32_t v = s.lo;
    if (region == 2) {
      // The boundary of the region the rout elements' tools sweep.
      if (s.xfixed) v = m.sideCrossing(ix, iy, s.fixed, s.lo, s.fixed, s.hi);
      else v = m.sideCrossing(ix, iy, s.lo, s.fixed, s.hi, s.fixed);
    } else if (region == 0) {
      double x0, y0, r;
      if (obj.kind == KindArc) x0 = obj.x3, y0 = obj.y3, r = obj.radius;
      else x0 = obj.x1, y0 = obj.y1, r = obj.diameter * conv.cmtomach * 0.5;
      v = circleCrossing(s, x0, y0, r);
    } else {
      CadObject seg = emptyobject;
      seg.kind = KindLine;
      if (s.xfixed) seg.x1 = seg.x2 = s.fixed, seg.y1 = s.lo, seg.y2 = s.hi;
      else seg.y1 = seg.y2 = s.fixed, seg.x1 = s.lo, seg.x2 = s.hi;
      const CadObject* list = m.regionobjects ? m.regionobjects : objects;
      const int32_t avail = m.regionobjects ? m.regionobjectcount : MAXOBJECTS;
      const int32_t start = m.regionstart[0];
      // With no segment across the side its crossing is the low end.
      for (int32_t k = 0; k < m.regionend[0] - start; ++k) {
        const int32_t at = start + k;
        if (at < 0 || at >= avail) break;
        const CadObject& o = list[at];
        if (compute.FindIntersectionLineLine(o, seg) < 1.0) {
          const int32_t found = s.xfixed ? Form_Quorvik->intersectiony1 : Form_Quorvik->intersectionx1;
          v = (found >= s.lo && found <= s.hi) ? found : s.lo;
          if (inner) {
            const auto inSquare = [&](int32_t x, int32_t y) {
              return x >= cell->cx - 1000 && x <= cell->cx + 1000 && y >= cell->cy - 1000 && y <= cell->cy + 1000;
            };
            const int p = s.xfixed ? 4 : 5;
            int32_t px = 0, py = 0;
            bool rec = false;
            if (inSquare(o.x1, o.y1)) px = o.x1, py = o.y1, rec = true;
            else if (inSquare(o.x2, o.y2)) px = o.x2, py = o.y2, rec = true;
            if (rec) {
              cell->nearpt[p].x = cell->farpt[p].x = px;
              cell->nearpt[p].y = cell->farpt[p].y = py;
            }
          }
          break;
        }
      }
    }
    Cube3dPoint& pt = cell->nearpt[s.point];
    if (s.xfixed) pt.x = s.fixed, pt.y = v;
    else pt.y = s.fixed, pt.x = v;
  }
}

void Preview3dModel::cubeinterdef(CadObject obj, int32_t ix, int32_t iy, int32_t sides, uint8_t region) {
  TRACE("TForm_3DRendering::cubeinterdef");
  switch (sides) {
    case 12: crossSides(*this, obj, ix, iy, 2, 1, true, region); break;
    case 23: crossSides(*this, obj, ix, iy, 2, 3, true, region); break;
    case 34: crossSides(*this, obj, ix, iy, 4, 3, true, region); break;
    case 41: crossSides(*this, obj, ix, iy, 4, 1, true, region); break;
    default: break;
  }
}

void Preview3dModel::cubehorinterdef(CadObject obj, int32_t ix, int32_t iy, int32_t sides, uint8_t region) {
  TRACE("TForm_3DRendering::cubehorinterdef");
  if (sides == 42) crossSides(*this, obj, ix, iy, 4, 2, false, region);
}

void Preview3dModel::cubeverinterdef(CadObject obj, int32_t ix, int32_t iy, int32_t sides, uint8_t region) {
  TRACE("TForm_3DRendering::cubeverinterdef");
  if (sides == 13) crossSides(*this, obj, ix, iy, 1, 3, false, region);
}
