// One roughing pass of a contour of revolution: a cut at the pass level
// from the start x toward the far end of the contour, rising over the
// contour wherever the contour, with the finishing allowance all round it,
// stands above the level, and coming back down to the level where it falls
// below again. The click engine builds the working copy of the contour
// (lines only), calls one pass per level and adds the approach and retract
// points around each pass.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/objectstore.h"
#include "toolpath/lathe_envelope.h"
#include "toolpath/routing.h"

namespace {

double elementDiameter(const TForm_Quorvik& f, int32_t passstep, uint8_t finishpasses, int32_t finishallowance) {
  return passstep > 0 || (finishpasses && finishallowance > 0) ? 0.05 : f.drilldiameter;
}

// Appends a rout element at the pending start: a Point there, or a Line
// from it to (x, y); the pending start then moves to the element's end.
bool appendPassElement(TForm_Quorvik& f, int32_t kind, int32_t x, int32_t y, double diameter) {
  if (f.objnum >= MAXOBJECTS) {
    roomFor(f.objnum, 1, "objects");
    return false;
  }
  CadObject rec = objects[f.objnum];
  if (kind == KindPoint) x = rec.x1, y = rec.y1;
  rec.x2 = x, rec.y2 = y;
  rec.kind = kind;
  rec.diameter = diameter;
  rec.depth = f.depthofcut;
  rec.attrnum = 0;
  selectedobj[f.objnum] = revolutionobj[f.objnum] = 0;
  if (!appendRoutedObject(rec)) return false;
  if (f.objnum < MAXOBJECTS) objects[f.objnum].x1 = x, objects[f.objnum].y1 = y;
  return true;
}

// The pass over the marked lines [firstline, endline), which stand lifted by
// the allowance when finishing follows: the path keeps the allowance from
// the profile as drawn, also beside faces and on slopes, where the lifted
// copy itself would come nearer. The bar may reach to the end of the
// drawing, so the tool does not come down onto that end: it comes down the
// clearance beyond it, at the height where the pass begins, and feeds in
// from there.
LatheEnd roughingPass(TForm_Quorvik& f, int32_t passendx, int32_t passstartx, int32_t firstline, int32_t endline,
                      const CadObject& passline, int32_t passstep, uint8_t finishpasses, int32_t finishallowance,
                      int32_t* toolx, int32_t* tooly, int32_t outclearance) {
  const int32_t lift = finishpasses && finishallowance > 0 ? finishallowance : 0;
  std::vector<LatheSeg> profile;
  for (int32_t i = std::max(firstline, 0); i < endline && i < MAXOBJECTS; ++i) {
    const CadObject& o = objects[i];
    if (!selectedobj[i] || o.kind != KindLine) continue;
    profile.push_back({double(o.x1), double(o.y1) - lift, double(o.x2), double(o.y2) - lift});
  }
  if (profile.empty()) return LatheEnd::Done;
  const std::vector<LathePt> path = latheEnvelopePath(profile, lift, passline.y1, passstartx, passendx);
  if (path.empty()) return LatheEnd::Done;
  const double diameter = elementDiameter(f, passstep, finishpasses, finishallowance);
  if (outclearance > 0) {
    const int64_t side = passstartx >= passendx ? 1 : -1;
    const int32_t ax =
        static_cast<int32_t>(std::clamp<int64_t>(passstartx + side * int64_t{outclearance}, INT32_MIN, INT32_MAX));
    if (f.objnum < MAXOBJECTS) objects[f.objnum].x1 = ax, objects[f.objnum].y1 = path[0].y;
    if (!appendPassElement(f, KindPoint, ax, path[0].y, 0.05)) return LatheEnd::Full;
    *toolx = ax, *tooly = path[0].y;
    if (!appendPassElement(f, KindLine, path[0].x, path[0].y, diameter)) return LatheEnd::Full;
  }
  *toolx = path[0].x, *tooly = path[0].y;
  if (f.objnum < MAXOBJECTS) objects[f.objnum].x1 = path[0].x, objects[f.objnum].y1 = path[0].y;
  for (size_t k = 1; k < path.size(); ++k) {
    if (!appendPassElement(f, KindLine, path[k].x, path[k].y, diameter)) return LatheEnd::Full;
    *toolx = path[k].x, *tooly = path[k].y;
  }
  return LatheEnd::Done;
}

}  // namespace

LatheEnd TForm_Quorvik::surfrevnextintobjfunc(int32_t passendx, int32_t passstartx, int32_t, int32_t, int32_t,
                                               int32_t firstline, int32_t endline, CadObject passline, int32_t,
                                               int32_t passstep, uint8_t finishpasses, int32_t finishallowance,
                                               int32_t* toolx, int32_t* tooly, int32_t outclearance) {
  TRACE("TForm_Quorvik::surfrevnextintobjfunc");
  return roughingPass(*this, passendx, passstartx, firstline, endline, passline, passstep, finishpasses,
                      finishallowance, toolx, tooly, outclearance);
}

LatheEnd TForm_Quorvik::surfrevnextintobjdirinvfunc(int32_t passendx, int32_t passstartx, int32_t, int32_t, int32_t,
                                                     int32_t firstline, int32_t endline, CadObject passline, int32_t,
                                                     int32_t passstep, uint8_t finishpasses, int32_t finishallowance,
                                                     int32_t* toolx, int32_t* tooly, int32_t outclearance) {
  TRACE("TForm_Quorvik::surfrevnextintobjdirinvfunc");
  return roughingPass(*this, passendx, passstartx, firstline, endline, passline, passstep, finishpasses,
                      finishallowance, toolx, tooly, outclearance);
}
