#include <algorithm>
#include <cmath>

#include "app/calltrace.h"
#include "app/numbers.h"
#include "costing/material_globals.h"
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
  // Each cut is drawn at its floor; what a deeper element cuts into it (a
  // bore in a pocket, lettering on its floor), on terraces, as the
  // drawing rendering draws them.
  labelcuts();
}

Preview3dModel::RegionOutcome Preview3dModel::carveDrawing(const CadObject* list, int32_t count, const uint8_t* routed) {
  TRACE("TForm_3DRendering::carveDrawing");
  // Every cut takes its depth into the grid's corners and the boundary of
  // all of it is walked as in the rout pass, so that cuts which touch, or
  // lie in the region, join it instead of breaking one another's outline.
  preparesweep();
  drawingcut = true;
  int32_t lines = 0;
  for (int32_t i = 0; i < count; ++i) lines += list[i].kind == KindLine;
  RegionOutcome outcome = RegionOutcome::Carved;
  int32_t x0 = cubecountx, y0 = cubecounty, x1 = 0, y1 = 0;
  if (lines > REGIONVERTICES) {
    outcome = RegionOutcome::TooManyLines;
  } else {
    closedoutlines(list, count, routed);
    if (outlinerings == 0) outcome = lines > 0 ? RegionOutcome::NoClosedOutline : RegionOutcome::NoLines;
    if (!regioncorners(x0, y0, x1, y1)) x0 = cubecountx, y0 = cubecounty, x1 = y1 = 0;
  }
  // The objects' cuts all at once: a cut narrower than a column keeps to
  // the corners the others cut beside it, whatever their order.
  for (int32_t i = 0; i < count; ++i) {
    objrectlimit(list[i], 0);
    drawingshapes(list[i], static_cast<size_t>(i) >= pocketcircle.size() || !pocketcircle[static_cast<size_t>(i)]);
  }
  int32_t sx0 = 0, sy0 = 0, sx1 = 0, sy1 = 0;
  if (takeshapes(0, sx0, sy0, sx1, sy1))
    x0 = std::min(x0, sx0), y0 = std::min(y0, sy0), x1 = std::max(x1, sx1), y1 = std::max(y1, sy1);
  if (x0 < x1 && y0 < y1) walkswept(emptyobject, x0, y0, x1, y1);
  finishsweep();
  // Each cut is drawn at its floor; what lies deeper in it, on terraces.
  labelcuts();
  if (outcome != RegionOutcome::TooManyLines) loadRegionTables(list, count);
  return outcome;
}

void Preview3dModel::loadRegionTables(const CadObject* list, int32_t count) {
  // The box over the drawing's lines.
  rectxmin = rectymin = 1000000;
  rectxmax = rectymax = 0;
  for (int32_t i = 0; i < count; ++i)
    if (list[i].kind == KindLine) objrectlimit(list[i], 1);
  // The outlines in drawing order, as many whole ones as the tables hold.
  int32_t loaded = 0, used = 0;
  regionstart[0] = regionend[0] = 0;
  for (int32_t k = 0; k < outlinerings && loaded < REGIONPOLYGONS; ++k) {
    const int32_t s = ringstart[static_cast<size_t>(k)], n = ringstart[static_cast<size_t>(k) + 1] - s;
    if (used + n > REGIONVERTICES) break;
    std::copy(ringx.begin() + s, ringx.begin() + s + n, regionx + used);
    std::copy(ringy.begin() + s, ringy.begin() + s + n, regiony + used);
    regionstart[loaded] = used;
    regionend[loaded] = used + n;
    used += n;
    ++loaded;
  }
  regioncount = loaded;
  regiontest = 1;
}
