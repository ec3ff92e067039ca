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
  nestedcuts.clear();
  for (int32_t i = 0; i < count; ++i) {
    objrectlimit(list[i], 0);
    carveRoutElement(list[i]);
  }
  finishsweep();
}

Preview3dModel::RegionOutcome Preview3dModel::carveDrawing(const CadObject* list, int32_t count) {
  TRACE("TForm_3DRendering::carveDrawing");
  // Every cut takes its depth into the grid's corners and the boundary of
  // all of it is walked as in the rout pass, so that cuts which touch, or
  // lie in the region, join it instead of breaking one another's outline.
  preparesweep();
  int32_t lines = 0;
  for (int32_t i = 0; i < count; ++i) lines += list[i].kind == KindLine;
  RegionOutcome outcome = RegionOutcome::Carved;
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (lines > REGIONVERTICES) {
    outcome = RegionOutcome::TooManyLines;
  } else {
    closedoutlines(list, count);
    if (ringcount() == 0) outcome = lines > 0 ? RegionOutcome::NoClosedOutline : RegionOutcome::NoLines;
    if (regioncorners(x0, y0, x1, y1)) walkswept(emptyobject, x0, y0, x1, y1);
  }
  std::vector<std::pair<int32_t, size_t>> holes;  // drilled points and grooves, and their shapes
  for (int32_t i = 0; i < count; ++i) {
    objrectlimit(list[i], 0);
    const size_t shape = sweeps.size();
    if (drawingcorners(list[i], x0, y0, x1, y1)) walkswept(list[i], x0, y0, x1, y1);
    if (list[i].kind != KindArc && sweeps.size() > shape) holes.emplace_back(i, shape);
  }
  finishsweep();
  findnestedcuts(list, holes);
  if (outcome != RegionOutcome::TooManyLines) loadRegionTables(list, count);
  return outcome;
}

void Preview3dModel::findnestedcuts(const CadObject* list, const std::vector<std::pair<int32_t, size_t>>& holes) {
  nestedcuts.clear();
  // In a cut through the blank nothing deeper shows.
  const double through = matthick * conv.cmtomach;
  for (const auto& [object, shape] : holes) {
    const SweepShape& h = sweeps[shape];
    // A hole or groove whose every corner lies in the region or in another
    // cut shallower than it, and for a groove every point of its edge too:
    // one along an outline keeps half its width outside the region.
    const auto covered = [&](double x, double y) {
      if (h.depth > TOPLEVELDEPTH && TOPLEVELDEPTH < through && inregion(x, y)) return true;
      // The shapes that reach the column hold every shape over the point.
      const int32_t ci = std::clamp(static_cast<int32_t>(std::floor(x / 2000)), 0, cubecountx - 1);
      const int32_t cj = std::clamp(static_cast<int32_t>(std::floor(y / 2000)), 0, cubecounty - 1);
      const size_t col = static_cast<size_t>(ci) * static_cast<size_t>(cubecounty) + static_cast<size_t>(cj);
      for (int32_t l = sweephead[col]; l >= 0; l = sweeplinks[static_cast<size_t>(l)].next) {
        const SweepShape& s = sweeps[static_cast<size_t>(sweeplinks[static_cast<size_t>(l)].shape)];
        if (&s != &h && s.depth < h.depth && s.depth < through && s.contains(x, y)) return true;
      }
      return false;
    };
    double bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
    h.bounds(bx0, by0, bx1, by1);
    const auto corner = [](double v, int32_t lo, int32_t hi) {
      return static_cast<int32_t>(std::clamp(std::floor(v / 2000), double(lo), double(hi)));
    };
    const int32_t i0 = corner(bx0, 1, cubecountx - 1), i1 = corner(bx1 + 2000, 1, cubecountx - 1);
    const int32_t j0 = corner(by0, 1, cubecounty - 1), j1 = corner(by1 + 2000, 1, cubecounty - 1);
    // The first corner of the cut in the open ends the search.
    bool inside = false, nested = true;
    for (int32_t ci = i0; ci <= i1 && nested; ++ci)
      for (int32_t cj = j0; cj <= j1 && nested; ++cj) {
        if (!h.contains(ci * 2000.0, cj * 2000.0)) continue;
        inside = true;
        nested = covered(ci * 2000.0, cj * 2000.0);
      }
    if (nested && list[object].kind == KindLine) {
      const double len = std::hypot(h.bx - h.ax, h.by - h.ay), e = h.r * 0.98;
      const double ux = len > 0 ? (h.bx - h.ax) / len : 1.0, uy = len > 0 ? (h.by - h.ay) / len : 0.0;
      const int32_t steps = static_cast<int32_t>(std::min(std::ceil(len / 500), 4000000.0));
      for (int32_t k = 0; k <= steps && nested; ++k) {
        const double t = steps > 0 ? len * k / steps : 0.0;
        for (const double side : {-e, e}) nested = nested && covered(h.ax + t * ux - side * uy, h.ay + t * uy + side * ux);
      }
      // The round ends.
      for (int32_t k = 0; k < 16 && nested; ++k) {
        const double a = k * 3.14159265358979323846 / 8;
        nested = covered(h.ax + e * std::cos(a), h.ay + e * std::sin(a)) && covered(h.bx + e * std::cos(a), h.by + e * std::sin(a));
      }
    }
    if (inside && nested) nestedcuts.push_back(list[object]);
  }
}

void Preview3dModel::carveNested(const std::vector<CadObject>& cuts) {
  TRACE("TForm_3DRendering::carveNested");
  preparesweep();
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (const CadObject& c : cuts)
    if (drawingcorners(c, x0, y0, x1, y1)) walkswept(c, x0, y0, x1, y1);
  finishsweep();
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
  for (int32_t k = 0; k < ringcount() && loaded < REGIONPOLYGONS; ++k) {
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
