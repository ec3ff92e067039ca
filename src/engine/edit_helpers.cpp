/*
 * Carries out the changes that the click commands make to stored objects: copying, moving, erasing
 * and measuring them, and setting up the value prompts. The functions work on the shared arrays
 * objects and routs and on mark arrays that run parallel to objects, so a record and its marks
 * must stay at the same index. A window copy marks its copies in selectedobj and its sources in
 * copyselobj; the paste then moves the first set and may remove the second. Splines are moved by
 * building them anew at the end of their array, which needs a free record there.
 */
#include "engine/edit_helpers.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/objectstore.h"
#include "dialogs/input_parameter.h"
#include "display/attribute.h"
#include "display/drawobject.h"
#include "engine/click_helpers.h"
#include "engine/selection.h"
#include "geometry/arc_extent.h"
#include "geometry/compute.h"
#include "geometry/convcl.h"

namespace engine {

namespace {
constexpr double PI_EDIT = 3.14159265359;
// The count is held between 0 and the capacity, which keeps loops inside the arrays. Loops that
// call it in their condition also follow a count that falls while objects are removed.
int32_t storedCount(const TForm_Quorvik& f) { return std::clamp(f.objnum, 0, MAXOBJECTS); }
}  // namespace

void applyKeepOutRule(const TForm_Quorvik& f, CadObject& o) {
  // A depth of -1 or lower is what marks a keep-out object here. With keepout off, a copy of depth
  // -1 under a depth of cut of 500 gets 500; with it on, the copy stays a keep-out.
  if (o.depth <= -1 && !f.keepout) o.depth = f.depthofcut;
}

void freshObject(int32_t i) {
  if (i < 0 || i >= MAXOBJECTS) return;
  selectedobj[i] = 0;
  copyselobj[i] = 0;
  lastopobj[i] = 0;
  routedobj[i] = 0;
  routindex[i] = -1;
}

void appendCopyOf(TForm_Quorvik& f, int32_t k) {
  // The rule is applied to a local record, so the source keeps its own depth. After a successful
  // append the copy is at objnum - 1, and its marks are reset in case that slot was used before.
  CadObject c = objects[k];
  applyKeepOutRule(f, c);
  if (appendObject(c)) freshObject(f.objnum - 1);
}

bool moveObjectBy(TForm_Quorvik& f, int32_t i, int32_t dx, int32_t dy) {
  CadObject& o = objects[i];
  switch (o.kind) {
    case KindPoint:
      o.x1 += dx;
      o.y1 += dy;
      // A point is a single position, so its second pair is set from the first instead of being
      // shifted.
      o.x2 = o.x1;
      o.y2 = o.y1;
      return true;
    case KindLine:
      o.x1 += dx, o.y1 += dy, o.x2 += dx, o.y2 += dy;
      return true;
    case KindArc:
      o.x1 += dx, o.y1 += dy, o.x2 += dx, o.y2 += dy, o.x3 += dx, o.y3 += dy;
      return true;
    case KindRotatedSpline:
      // For this kind beginangle and endangle hold the offset of the local points, as toDrawing
      // shows. Shifting the offset moves the whole curve, and shifting the points as well would
      // move it twice.
      o.beginangle += dx;
      o.endangle += dy;
      return true;
    case KindSpline: {
      const CadObject s = o;
      const int32_t before = f.objnum;
      // The diameter and depth are put into the free slot before the build, since the finished
      // record later replaces objects[i] as a whole.
      if (before < MAXOBJECTS) {
        objects[before].diameter = s.diameter;
        objects[before].depth = s.depth;
        objects[before].attrnum = 0;
      }
      splinefailed = 0;
      // The points are passed in the order 1, 3, 2, each with the displacement added.
      drawobject.SpineUsing3Points(static_cast<double>(s.x1) + dx, static_cast<double>(s.y1) + dy,
                                   static_cast<double>(s.x3) + dx, static_cast<double>(s.y3) + dy,
                                   static_cast<double>(s.x2) + dx, static_cast<double>(s.y2) + dy, 1, 0);
      // Failure shows in the flag or in a count that did not grow. The flag is reset so that it
      // cannot affect a later build, and objects[i] has not been touched yet.
      if (splinefailed || f.objnum <= before) {
        splinefailed = 0;
        return false;
      }
      // With five objects and i = 2, the new spline is built at index 5, copied over index 2 and
      // then removed from the end, so the object keeps its index and marks.
      objects[i] = objects[f.objnum - 1];
      compute.DeleteObjectFromArray(f.objnum - 1);
      return true;
    }
    default:
      return false;
  }
}

bool moveRoutBy(TForm_Quorvik& f, int32_t i, int32_t dx, int32_t dy) {
  CadObject& r = routs[i];
  if (r.kind != KindSpline) {
    const CadObject keep = r;
    switch (r.kind) {
      case KindPoint:
        r.x1 += dx, r.y1 += dy, r.x2 += dx, r.y2 += dy;
        break;
      case KindLine:
        r.x1 += dx, r.y1 += dy, r.x2 += dx, r.y2 += dy;
        break;
      case KindArc:
        r.x1 += dx, r.y1 += dy, r.x2 += dx, r.y2 += dy, r.x3 += dx, r.y3 += dy;
        break;
      case KindRotatedSpline:
        r.beginangle += dx;
        r.endangle += dy;
        break;
      default:
        r = keep;
        return false;
    }
    return true;
  }
  // The rebuild needs one free rout element for a moment, so a full list refuses the move although
  // the count would end up unchanged.
  if (!roomFor(f.tracecnt, 1, "rout elements")) return false;
  const CadObject s = r;
  const int32_t before = f.tracecnt;
  routs[before].diameter = s.diameter;
  routs[before].depth = s.depth;
  routs[before].attrnum = s.attrnum;
  routsplinefailed = 0;
  drawobject.RoutSpineUsing3Points(static_cast<double>(s.x1) + dx, static_cast<double>(s.y1) + dy,
                                   static_cast<double>(s.x3) + dx, static_cast<double>(s.y3) + dy,
                                   static_cast<double>(s.x2) + dx, static_cast<double>(s.y2) + dy, 1, 0);
  if (routsplinefailed || f.tracecnt <= before) {
    routsplinefailed = 0;
    return false;
  }
  r = routs[f.tracecnt - 1];
  // The temporary element is emptied while tracecnt still counts it, then the count is lowered.
  routs[f.tracecnt - 1] = emptyobject;
  --f.tracecnt;
  return true;
}

bool mergedSetBox(const TForm_Quorvik& f, MachineBox& box) { return objectsBox(f, box, selectedobj); }

bool objectsBox(const TForm_Quorvik& f, MachineBox& box, const uint8_t* marks) {
  bool any = false;
  const auto take = [&](double x, double y) {
    // The first point sets all four sides, so the caller's box needs no start value. It is left
    // unwritten when nothing counts.
    if (!any) box = MachineBox{x, y, x, y};
    box.xmin = std::min(box.xmin, x), box.xmax = std::max(box.xmax, x);
    box.ymin = std::min(box.ymin, y), box.ymax = std::max(box.ymax, y);
    any = true;
  };
  for (int32_t i = 0; i < f.objnum && i < MAXOBJECTS; ++i) {
    if (marks && marks[i] != 1) continue;
    const CadObject& o = objects[i];
    switch (o.kind) {
      case KindPoint: take(o.x1, o.y1); break;
      case KindLine: take(o.x1, o.y1), take(o.x2, o.y2); break;
      case KindArc: {
        const geom::ArcBox b = geom::arcExtent(o);
        take(static_cast<double>(b.xmin), static_cast<double>(b.ymin));
        take(static_cast<double>(b.xmax), static_cast<double>(b.ymax));
        break;
      }
      case KindSpline: take(o.x1, o.y1), take(o.x2, o.y2), take(o.x3, o.y3); break;
      case KindRotatedSpline:
        // The stored points are local to the curve, so they are turned and shifted into drawing
        // space before they are measured.
        for (const auto& [x, y] : {std::pair{o.x1, o.y1}, std::pair{o.x2, o.y2}, std::pair{o.x3, o.y3}}) {
          double wx, wy;
          toDrawing(o, x, y, wx, wy);
          take(wx, wy);
        }
        break;
      default: break;
    }
  }
  return any;
}

void moveMergedSet(TForm_Quorvik& f, int32_t dx, int32_t dy) {
  for (int32_t i = 0; i < f.objnum && i < MAXOBJECTS; ++i)
    if (selectedobj[i] == 1) moveObjectBy(f, i, dx, dy);
  // With appendroutnext above 0 the merged elements are at the front, otherwise from
  // mergefirstrout to the end. For 8 elements, appendroutnext 3 moves 0 to 2, while 0 with
  // mergefirstrout 5 moves 5 to 7. The end is fixed before the loop, so temporary spline elements
  // are not moved.
  const int32_t from = f.appendroutnext > 0 ? 0 : std::max(f.mergefirstrout, 0);
  const int32_t to = std::min(f.appendroutnext > 0 ? f.appendroutnext : f.tracecnt, f.tracecnt);
  for (int32_t i = from; i < to; ++i) moveRoutBy(f, i, dx, dy);
}

void eraseAndRemove(TForm_Quorvik& f, int32_t i) {
  // Drawing comes first because it needs the record that the removal takes away. The background
  // pen stays selected afterwards, so a caller that goes on drawing must set its own pen.
  backgroundPen(f);
  drawObjectRecord(objects[i]);
  removeObjectWithRout(f, i);
}

void eraseAndRemoveMarked(TForm_Quorvik& f, uint8_t* marks) {
  // Objects below a removed one were not marked: the scan goes on at the
  // record that moved into the freed index.
  for (int32_t i = 0; i < storedCount(f);) {
    if (marks[i]) eraseAndRemove(f, i);
    else ++i;
  }
}

void eraseMarked(TForm_Quorvik& f, const uint8_t* marks) {
  backgroundPen(f);
  for (int32_t i = 0; i < storedCount(f); ++i)
    if (marks[i]) drawObjectRecord(objects[i]);
}

void clearAll(uint8_t* marks) { clearEntries(marks); }
void clearBelowObjnum(const TForm_Quorvik& f, uint8_t* marks) { std::fill_n(marks, storedCount(f), 0); }

void copySelectionSelectingCopies(TForm_Quorvik& f) {
  // The sources are saved before selectedobj is handed over to the copies. copyfirstobj then
  // bounds the copying loop, so the growing count cannot make it copy the copies.
  for (int32_t i = 0; i < f.objnum && i < MAXOBJECTS; ++i) copyselobj[i] = selectedobj[i];
  f.copyfirstobj = f.objnum;
  for (int32_t i = 0; i < f.copyfirstobj; ++i)
    if (selectedobj[i]) appendCopyOf(f, i);
  clearBelowObjnum(f, selectedobj);
  for (int32_t i = f.copyfirstobj; i < f.objnum && i < MAXOBJECTS; ++i) selectedobj[i] = 1;
}

int32_t countMarked(const TForm_Quorvik& f, const uint8_t* marks) {
  return static_cast<int32_t>(std::count_if(marks, marks + storedCount(f), [](uint8_t m) { return m != 0; }));
}

void clearLastOperation() {
  clearAll(lastopobj);
  // Undo slots without an array are skipped, and the index UNDOSLOTS itself is included.
  for (int s = 0; s <= UNDOSLOTS; ++s)
    if (undolastop[s]) clearEntries(undolastop[s]);
}

void selectWindow(TForm_Quorvik& f) {
  const SelectionWindow w = closeSelectionWindow(f);
  // Marks are added and none are cleared, so a caller that wants just the window's objects empties
  // selectedobj first.
  for (int32_t i = 0; i < storedCount(f); ++i)
    if (objectInWindow(objects[i], w)) selectedobj[i] = 1;
}

void repaintFull(TForm_Quorvik& f) {
  f.fullredraw = 1;
  attribute.UpdateFillExtArea();
  f.fullredraw = 0;
}

void openTranslationPrompt(TForm_Quorvik&) {
  TForm_InputParameter* p = Form_InputParameter;
  if (!p) return;
  // openAnglePrompt disables and greys this field of the same form, so it has to be enabled again
  // here.
  p->Edit_X2->SetEnabled(true);
  p->Edit_X2->SetColor(clWindow);
  p->Edit_X1->SetText("");
  p->Edit_X2->SetText("");
  const bool inch = conv.imperial != 0;
  p->Label1->SetCaption(inch ? "X(in):" : "X(cm):");
  p->Label2->SetCaption(inch ? "Y(in):" : "Y(cm):");
  p->showPrompt();
}

void openAnglePrompt(TForm_Quorvik&, const char* label) {
  TForm_InputParameter* p = Form_InputParameter;
  if (!p) return;
  p->Edit_X1->SetText("");
  p->Edit_X2->SetText("");
  p->Edit_X2->SetEnabled(false);
  p->Edit_X2->SetColor(clInactiveCaption);
  p->Label1->SetCaption(label);
  p->Label2->SetCaption("");
  p->showPrompt();
}

void toDrawing(const CadObject& o, double x, double y, double& wx, double& wy) {
  // The angle is stored in 1/3600 degree. A radius of 324000 is 90 degrees, so the local point
  // (10, 0) with offset (100, 50) lands at (100, 60).
  const double t = o.radius / 3600.0 * PI_EDIT / 180.0;
  wx = o.beginangle + std::cos(t) * x - std::sin(t) * y;
  wy = o.endangle + std::sin(t) * x + std::cos(t) * y;
}

}  // namespace engine

bool TForm_Quorvik::showdrawingfunc(const uint8_t* marks) {
  TRACE("TForm_Quorvik::showdrawingfunc");
  MachineBox box;
  // The box is filled only when some object counted, so showBox must not run after a false result.
  return engine::objectsBox(*this, box, marks) && showBox(this, box);
}
