#include <algorithm>
#include <cmath>

#include "app/calltrace.h"
#include "app/numbers.h"
#include "geometry/convcl.h"
#include "preview3d/cube_grid.h"

Preview3dModel::Preview3dModel(int32_t countx, int32_t county, int32_t countz, bool plainrefill)
    : cubegrid(countx, county, countz, plainrefill) {}

void Preview3dModel::initializeobj3dcube() {
  TRACE("TForm_3DRendering::initializeobj3dcube");
  cubegrid.refill();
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
      const int32_t r = truncint(obj.diameter * conv.cmtomach * 0.5) + 1;
      rectxmin = obj.x1 - r, rectxmax = obj.x1 + r;
      rectymin = obj.y1 - r, rectymax = obj.y1 + r;
      rectzmin = 0, levelmin = 0;
      const int32_t d = truncint(obj.depth * conv.cmtomach);
      rectzmax = d < INT32_MAX ? d + 1 : d;
      // The hole's floor is kept within the grid's levels.
      levelmax = std::clamp(rectzmax / 2000, 0, cubegrid.cubecountz - 1);
    } else if (obj.kind == KindArc) {
      rectxmin = obj.x3 - obj.radius, rectxmax = obj.x3 + obj.radius;
      rectymin = obj.y3 - obj.radius, rectymax = obj.y3 + obj.radius;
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
  for (int32_t i = 0; i < count; ++i) {
    objrectlimit(list[i], 0);
    obj3dempty(list[i], 0, 0, 0, 0);
  }
}

bool Preview3dModel::carveDrawing(const CadObject* list, int32_t count) {
  TRACE("TForm_3DRendering::carveDrawing");
  for (int32_t i = 0; i < count; ++i) {
    objrectlimit(list[i], 0);
    obj3dempty(list[i], 1, 0, 0, 0);
  }
  // The region of the drawing's lines: vertex i is the second end point of
  // object i. The tables hold REGIONVERTICES vertices.
  if (count > REGIONVERTICES) return false;
  regionstart[0] = 0;
  rectxmin = rectymin = 1000000;
  rectxmax = rectymax = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (list[i].kind != KindLine) continue;
    objrectlimit(list[i], 1);
    regionx[i] = list[i].x2;
    regiony[i] = list[i].y2;
  }
  regionend[0] = count;
  // Polygon 0 is the one this pass uses; the count never runs past the tables.
  regioncount = std::min(regioncount + 1, REGIONPOLYGONS);
  regiontest = 1;
  const double area = areaofpolygone(count, regionx, regiony);
  if (count < 3 || !std::isfinite(area) || area == 0.0) return false;
  const double sx = cxofpolygone(count, regionx, regiony), sy = cyofpolygone(count, regionx, regiony);
  if (!std::isfinite(sx) || !std::isfinite(sy)) return false;
  regionobjects = list;
  regionobjectcount = count;
  obj3dempty(emptyobject, 1, 1, roundhalf(sx), roundhalf(sy));
  regionobjects = nullptr;
  regionobjectcount = 0;
  return true;
}
