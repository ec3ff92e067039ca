#include <algorithm>
#include <cmath>

#include "app/calltrace.h"
#include "app/numbers.h"
#include "geometry/convcl.h"
#include "preview3d/cube_grid.h"

namespace {
int32_t sat(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }
}  // namespace

Preview3dModel::Preview3dModel(int32_t countx, int32_t county, int32_t countz, bool plainrefill)
    : cubegrid(countx, county, countz, plainrefill) {}

void Preview3dModel::initializeobj3dcube() {
  TRACE("TForm_3DRendering::initializeobj3dcube");
  cubegrid.refill();
  visitedcolumns.clear();
}

void Preview3dModel::initializeclsobj() {
  TRACE("TForm_3DRendering::initializeclsobj");
  for (std::vector<CadObject>* list : {&outlinetop, &outlinefloor, &outlinecorner}) list->assign(OUTLINECAPACITY, emptyobject);
  outlinetopcount = outlinefloorcount = outlinecornercount = 0;
}

void Preview3dModel::objrectlimit(CadObject obj, uint8_t widen) {
  TRACE("TForm_3DRendering::objrectlimit");
  if (widen == 0) {
    if (obj.kind == KindPoint) {
      const int64_t r = static_cast<int64_t>(truncint(obj.diameter * conv.cmtomach * 0.5)) + 1;
      rectxmin = sat(obj.x1 - r), rectxmax = sat(obj.x1 + r);
      rectymin = sat(obj.y1 - r), rectymax = sat(obj.y1 + r);
      rectzmin = 0, levelmin = 0;
      rectzmax = sat(static_cast<int64_t>(truncint(obj.depth * conv.cmtomach)) + 1);
      levelmax = rectzmax / 2000;
      // The hole's floor is kept within the grid's levels: a deeper hole
      // ends at the grid's bottom, one above the surface at the surface.
      if (levelmax > cubegrid.cubecountz - 1) levelmax = cubegrid.cubecountz - 1, rectzmax = cubegrid.cubecountz * 2000;
      if (levelmax < 0) levelmax = 0, rectzmax = 1;
    } else if (obj.kind == KindArc) {
      rectxmin = sat(static_cast<int64_t>(obj.x3) - obj.radius), rectxmax = sat(static_cast<int64_t>(obj.x3) + obj.radius);
      rectymin = sat(static_cast<int64_t>(obj.y3) - obj.radius), rectymax = sat(static_cast<int64_t>(obj.y3) + obj.radius);
    } else {
      return;
    }
    cellxmin = rectxmin / 2000 - 1, cellymin = rectymin / 2000 - 1;
    cellxend = rectxmax / 2000 + 1, cellyend = rectymax / 2000 + 1;
    return;
  }
  if (obj.x1 < rectxmin) rectxmin = obj.x1, cellxmin = rectxmin / 2000 - 1;
  if (obj.x2 < rectxmin) rectxmin = obj.x2, cellxmin = rectxmin / 2000 - 1;
  if (obj.y1 < rectymin) rectymin = obj.y1, cellymin = rectymin / 2000 - 1;
  if (obj.y2 < rectymin) rectymin = obj.y2, cellymin = rectymin / 2000 - 1;
  if (obj.x1 > rectxmax) rectxmax = obj.x1, cellxend = rectxmax / 2000 + 1;
  if (obj.x2 > rectxmax) rectxmax = obj.x2, cellxend = rectxmax / 2000 + 1;
  if (obj.y1 > rectymax) rectymax = obj.y1, cellyend = rectymax / 2000 + 1;
  if (obj.y2 > rectymax) rectymax = obj.y2, cellyend = rectymax / 2000 + 1;
}

void Preview3dModel::carveRouts(const CadObject* list, int32_t count) {
  TRACE("TForm_3DRendering::carveRouts");
  // Each element takes what its tool sweeps, to its depth: holes, slots
  // along lines, arcs and parabolas; the boundary of all of it is walked.
  preparesweep();
  for (int32_t i = 0; i < count; ++i) {
    objrectlimit(list[i], 0);
    carveRoutElement(list[i]);
  }
  finishsweep();
}

bool Preview3dModel::carveDrawing(const CadObject* list, int32_t count) {
  TRACE("TForm_3DRendering::carveDrawing");
  // The region of the drawing's lines is carved first, so that the cuts of
  // the objects merge with its outline where they cross it, as they merge
  // with one another: a hole on the region's edge joins the region's
  // outline instead of breaking it. Its vertices are the lines' second end
  // points in store order, its edges the lines themselves. Other kinds of
  // object take no part in it.
  regionlines.clear();
  for (int32_t i = 0; i < count; ++i)
    if (list[i].kind == KindLine) regionlines.push_back(list[i]);
  const int32_t n = static_cast<int32_t>(regionlines.size());
  const bool fits = n <= REGIONVERTICES;
  if (fits) carveRegion();
  // The objects' merges work in the first region vertices: the region that
  // continuous drawing keeps to is given back afterwards.
  const RegionPolygons region = regionpolygons;
  for (int32_t i = 0; i < count; ++i) {
    objrectlimit(list[i], 0);
    obj3dempty(list[i], 1, 0, 0, 0);
  }
  if (fits) regionpolygons = region;
  return fits;
}

void Preview3dModel::carveRegion() {
  const int32_t n = static_cast<int32_t>(regionlines.size());
  regionstart[0] = 0;
  rectxmin = rectymin = 1000000;
  rectxmax = rectymax = 0;
  for (int32_t i = 0; i < n; ++i) {
    objrectlimit(regionlines[i], 1);
    regionx[i] = regionlines[i].x2;
    regiony[i] = regionlines[i].y2;
  }
  regionend[0] = n;
  // Every rendering reuses polygon 0, so one polygon is in use however
  // many renderings there were: the count never runs past the tables.
  regioncount = 1;
  regiontest = 1;
  // Lines that enclose no area have no centroid to seed from.
  if (n < 3) return;
  const double area = areaofpolygone(n, regionx, regiony);
  if (!std::isfinite(area) || area == 0.0) return;
  const double sx = cxofpolygone(n, regionx, regiony), sy = cyofpolygone(n, regionx, regiony);
  if (!std::isfinite(sx) || !std::isfinite(sy)) return;
  regionobjects = regionlines.data();
  regionobjectcount = n;
  obj3dempty(emptyobject, 1, 1, roundhalf(sx), roundhalf(sy));
  regionobjects = nullptr;
  regionobjectcount = 0;
}
