// Deletion from the store, the work size, the routing integrity check and
// the out-of-area check.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "commands/undo_push.h"
#include "geometry/compute.h"
#include "geometry/convcl.h"
#include "geometry/display_hooks.h"
#include "geometry/geometry_internal.h"
#include "platform/ui.h"

GeometryDisplayHooks geometryhooks;

namespace {
const std::string& message(int index, const std::string& fallback) {
  return MessageTable[index].empty() ? fallback : MessageTable[index];
}

void repaint() {
  TForm_Quorvik& f = *Form_Quorvik;
  f.fullredraw = 1;
  if (geometryhooks.repaint) geometryhooks.repaint();
  f.fullredraw = 0;
}

// Closes the gap at `index` in the object's rout links (an object that is
// removed without a rout element).
void shiftLinksDown(int32_t index, int32_t count) {
  for (int32_t k = index; k < count; ++k) {
    const bool next = k + 1 < MAXOBJECTS;
    routedobj[k] = next ? routedobj[k + 1] : 0;
    routindex[k] = next ? routindex[k + 1] : -1;
  }
}
}  // namespace

void ComputeClass::DeleteObjectFromArray(int32_t index) {
  TRACE("ComputeClass::DeleteObjectFromArray");
  TForm_Quorvik& f = *Form_Quorvik;
  const int32_t count = std::min(f.objnum, MAXOBJECTS);
  if (index < 0 || index >= count) return;
  for (int32_t k = index; k < count; ++k) {
    // At full capacity there is no slot past the last one: the vacated
    // slot becomes empty.
    const bool next = k + 1 < MAXOBJECTS;
    objects[k] = next ? objects[k + 1] : emptyobject;
    selectedobj[k] = next ? selectedobj[k + 1] : 0;
    copyselobj[k] = next ? copyselobj[k + 1] : 0;
    lastopobj[k] = next ? lastopobj[k + 1] : 0;
    redonewobj[k] = next ? redonewobj[k + 1] : 0;
  }
  f.objnum = count - 1;
}

void ComputeClass::DeleteRoutObjectFromArray(int32_t routpos, int32_t objindex, uint8_t withlinks) {
  TRACE("ComputeClass::DeleteRoutObjectFromArray");
  TForm_Quorvik& f = *Form_Quorvik;
  const int32_t count = std::min(f.tracecnt, MAXOBJECTS);
  const bool routvalid = routpos >= 0 && routpos < count;
  if (routvalid) {
    for (int32_t k = routpos; k < count; ++k) routs[k] = k + 1 < MAXOBJECTS ? routs[k + 1] : emptyobject;
  }
  const int32_t objcount = std::min(f.objnum, MAXOBJECTS);
  if (withlinks && objindex >= 0 && objindex < objcount) {
    shiftLinksDown(objindex, objcount);
    if (routvalid) {
      for (int32_t k = 0; k < objcount; ++k)
        if (routindex[k] > routpos) --routindex[k];
    }
  }
  if (routvalid) f.tracecnt = count - 1;
}

void ComputeClass::worksize() {
  TRACE("ComputeClass::worksize");
  TForm_Quorvik& f = *Form_Quorvik;
  if (conv.metric == 1) {
    f.workwidthpixels = truncint(f.zoomfactor * (f.workareawidth * f.pixelspercm));
    f.workheightpixels = truncint(f.workareaheight * f.pixelspercm * f.zoomfactor);
  } else {
    f.workwidthpixels = truncint(f.workareawidth * 2.54 * f.pixelspercm * f.zoomfactor);
    f.workheightpixels = truncint(f.workareaheight * 2.54 * f.pixelspercm * f.zoomfactor);
  }
  repaint();
}

bool ComputeClass::integritycheck() {
  TRACE("ComputeClass::integritycheck");
  TForm_Quorvik& f = *Form_Quorvik;
  const int32_t n = f.tracecnt;
  bool damaged = false;
  bool negative = false;
  int32_t largest = -1;
  for (int32_t k = 0; k < MAXOBJECTS; ++k) {
    if (!routedobj[k]) continue;
    if (routindex[k] < 0) negative = true;
    if (routindex[k] > largest) largest = routindex[k];
  }
  if (n != largest + 1 || n > f.objnum || negative) damaged = true;
  const int32_t count = std::clamp(f.objnum, 0, MAXOBJECTS);
  // A link outside the store is damage too, and is never followed.
  auto linkOf = [](int32_t i) { return routindex[i]; };
  for (int32_t i = 0; i < count; ++i) {
    if (!routedobj[i]) continue;
    const int32_t link = linkOf(i);
    if (link < 0 || link >= MAXOBJECTS) {
      damaged = true;
      break;
    }
    if (objects[i].kind != routs[link].kind) damaged = true;
  }
  for (int32_t i = 0; i < count; ++i) {
    if (routedobj[i] && objects[i].depth < -100000.0) {
      damaged = true;
      break;
    }
  }
  for (int32_t i = 0; i < count; ++i) {
    if (!routedobj[i]) continue;
    const int32_t link = linkOf(i);
    if (link >= 0 && link < MAXOBJECTS && routs[link].depth < -100000.0) damaged = true;
  }
  if (!damaged) return false;

  for (int b = 0; b < 3; ++b) ui().Beep();
  f.tracecnt = 0;
  clearEntries(routedobj);
  resetRecords(routs);
  copyRecords(routssaved, routs);
  for (int s = 1; s <= UNDOSLOTS; ++s) {
    clearEntries(undorouted[s]);
    resetRecords(undorouts[s]);
    clearEntries(undoroutindex[s]);
    clearEntries(undolastop[s]);
  }
  // The undo slots' rout counts describe the routing just emptied: an Undo
  // must not bring back a count over empty rout records.
  std::fill(std::begin(f.undotracecnt), std::end(f.undotracecnt), 0);
  clearEntries(routindex);
  repaint();
  return true;
}

namespace {
// Outside when neither end has both coordinates >= 0, or neither end lies
// at or before the far edges on both axes.
bool endsOutside(int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t W, int32_t H) {
  const bool nearA = ax >= 0 && ay >= 0, nearB = bx >= 0 && by >= 0;
  const bool farA = ax <= W && ay <= H, farB = bx <= W && by <= H;
  return (!nearA && !nearB) || (!farA && !farB);
}

bool outsideArea(const CadObject& o, int32_t W, int32_t H) {
  switch (o.kind) {
    case KindPoint: return o.x1 < 0 || o.y1 < 0 || o.x1 > W || o.y1 > H;
    case KindLine:
    case KindArc:
    case KindSpline: return endsOutside(o.x1, o.y1, o.x2, o.y2, W, H);
    case KindRotatedSpline: {
      const geom::Frame fr = geom::Frame::of(o);
      double ax, ay, bx, by;
      fr.toWorld(o.x1, o.y1, ax, ay);
      fr.toWorld(o.x2, o.y2, bx, by);
      return endsOutside(roundhalf(ax), roundhalf(ay), roundhalf(bx), roundhalf(by), W, H);
    }
    default: return false;
  }
}
}  // namespace

void ComputeClass::objectoutcheck() {
  TRACE("ComputeClass::objectoutcheck");
  TForm_Quorvik& f = *Form_Quorvik;
  if (geometryhooks.backgroundPen) geometryhooks.backgroundPen();
  double w = f.workareawidth, h = f.workareaheight;
  if (conv.metric != 1) w *= 2.54, h *= 2.54;
  const int32_t W = truncint(w * f.pixelspercm * conv.pixtomach);
  const int32_t H = truncint(h * f.pixelspercm * conv.pixtomach);
  bool removed = false;
  int32_t i = 0;
  while (i < std::min(f.objnum, MAXOBJECTS)) {
    if (!outsideArea(objects[i], W, H)) {
      ++i;
      continue;
    }
    if (geometryhooks.drawObject) geometryhooks.drawObject(objects[i]);
    if (routedobj[i]) DeleteRoutObjectFromArray(routindex[i], i, 1);
    else shiftLinksDown(i, std::min(f.objnum, MAXOBJECTS));
    DeleteObjectFromArray(i);
    removed = true;
    // The objects before i are unchanged by the deletion and were inside:
    // the scan goes on at the record that moved into slot i.
  }
  if (removed) {
    for (int b = 0; b < 3; ++b) ui().Beep();
    ui().MessageBox(message(533, "An object(s) outside of the Canvas area has been automatically deleted."),
                    "Warning !", MB_OK);
    refocus = 1;
  }
  pushUndoSnapshot();
}

bool ComputeClass::equalobject(CadObject a, CadObject b) {
  TRACE("ComputeClass::equalobject");
  return sameRecord(a, b);
}
