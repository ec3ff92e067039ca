/*
 * Offsets one parabola by way of temporary lines: parabolaRun appends them to the shared object
 * store, offsetautosegmentfunc offsets them one at a time, and removeKeepingContour takes them out
 * again. The click picks both the end to start from and the side, which later lines read from the
 * form's offsetside. Offsets are appended behind the temporary lines, so removal has to come last.
 */
#include "toolpath/offset_click.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/calltrace.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "geometry/compute.h"
#include "geometry/convcl.h"
#include "toolpath/offset_internal.h"
#include "toolpath/routing.h"

using namespace offsetting;

OffsetOutcome offsetParabolaByClick(int32_t p, double refx, double refy) {
  TRACE("TForm_Quorvik::offsetParabolaByClick");
  TForm_Quorvik& f = *Form_Quorvik;
  if (p < 0 || p >= f.objnum) return OffsetOutcome::Nothing;
  if (objects[p].kind != KindSpline && objects[p].kind != KindRotatedSpline) return OffsetOutcome::Nothing;
  std::fill_n(selectedobj, MAXOBJECTS, 0);
  const ParabolaRun run = parabolaRun(p, false);
  // A curve no wider than one step gives no lines, as the closing chord is added only after a step
  // line.
  if (run.first < 0) return run.full ? OffsetOutcome::Full : OffsetOutcome::Nothing;

  const double r = f.drilldiameter * 0.5 * conv.cmtomach;
  // The side-signed vector of a line.
  const auto sideVector = [&](const CadObject& l, double& nx, double& ny) {
    const double a = directionAngle(static_cast<double>(l.x2) - l.x1, static_cast<double>(l.y2) - l.y1) * PI / 180.0;
    const double s = f.offsetside ? 1.0 : -1.0;
    nx = s * std::sin(a) * r, ny = -s * std::cos(a) * r;
  };
  const RoutPoint e1 = drawingPoint(objects[p], false), e2 = drawingPoint(objects[p], true);
  const bool nearfirst = std::hypot(refx - e1.x, refy - e1.y) <= std::hypot(refx - e2.x, refy - e2.y);
  compute.MinimumDistanceConsideringAllObjectsInWindow(roundhalf(refx), roundhalf(refy), 1);
  const int32_t nn = f.nearestobj;
  // If the nearest object is not one of the run's lines, offsetside keeps its old value and the
  // raw click serves the first line.
  if (nn >= run.first && nn <= run.last) {
    const CadObject& l = objects[nn];
    const double a = directionAngle(static_cast<double>(l.x2) - l.x1, static_cast<double>(l.y2) - l.y1) * PI / 180.0;
    const double nx = std::sin(a) * r, ny = -std::cos(a) * r;
    // A tie gives 1. For a line from (0,0) to (100,0), r 10 and a click at (0,-30), the distances
    // are 20 and 40, so offsetside is 1.
    f.offsetside = std::hypot(l.x1 + nx - refx, l.y1 + ny - refy) <= std::hypot(l.x1 - nx - refx, l.y1 - ny - refy) ? 1 : 0;
    const CadObject& m = objects[nearfirst ? run.first : run.last];
    double sx, sy;
    sideVector(m, sx, sy);
    refx = (nearfirst ? m.x1 : m.x2) + sx;
    refy = (nearfirst ? m.y1 : m.y2) + sy;
  }

  bool made = false, full = false;
  const int32_t count = run.last - run.first + 1;
  for (int32_t k = 0; k < count && !full; ++k) {
    // With a run of 10 to 14 and the click near the far end, the order is 14, 13, down to 10.
    const int32_t i = nearfirst ? run.first + k : run.last - k;
    if (k > 0) {
      const CadObject& l = objects[i];
      double sx, sy;
      sideVector(l, sx, sy);
      refx = (nearfirst ? l.x1 : l.x2) + sx;
      refy = (nearfirst ? l.y1 : l.y2) + sy;
    }
    f.offsetsidepointx = refx, f.offsetsidepointy = refy;
    const OffsetOutcome o = f.offsetautosegmentfunc(refx, refy, i, 1, 0);
    made = made || o == OffsetOutcome::Made;
    full = o == OffsetOutcome::Full;
  }

  // The temporary lines go; with Duplicate off, the parabola too.
  std::vector<uint8_t> remove(f.objnum, 0);
  for (int32_t i = run.first; i <= run.last; ++i) remove[i] = 1;
  if (made && f.duplicate == 0) {
    // Erased before the removal, which closes up the store and would leave another object at p.
    eraseObject(objects[p]);
    remove[p] = 1;
  }
  removeKeepingContour(remove);
  std::fill_n(selectedobj, std::max(f.objnum, 0), 0);
  if (full) return OffsetOutcome::Full;
  return made ? OffsetOutcome::Made : OffsetOutcome::Nothing;
}
