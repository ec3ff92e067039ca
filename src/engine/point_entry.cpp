// Point objects: every click adds one (a drilling or marking position, or
// a laser dot), free, on the grid or snapped to a line, arc or parabola.
#include "app/calltrace.h"
#include "app/form.h"
#include "app/objectstore.h"
#include "display/drawobject.h"
#include "engine/click.h"
#include "engine/click_helpers.h"
#include "engine/point_resolution.h"

using namespace engine;

namespace {
BlockOutcome addPoint(TForm_Quorvik& f, MachinePoint p) {
  CadObject o = newObject(f, KindPoint, f.tapnumber);
  o.x1 = o.x2 = p.x;
  o.y1 = o.y2 = p.y;
  if (!appendNewObject(o)) return BlockOutcome::Done;
  drawingPen(f);
  drawobject.Point(o);
  pushUndo();
  return BlockOutcome::Done;
}

BlockOutcome snappedPoint(TForm_Quorvik& f, ClickContext& c) {
  const SnapResult r = objectSnap(f, c);
  if (r.code == 0) return BlockOutcome::NotHandled;
  return addPoint(f, r.point);
}
}  // namespace

BlockOutcome TForm_Quorvik::clickPoint(ClickContext& c) {
  TRACE("TForm_Quorvik::clickPoint");
  // The grid node when grid snapping is on; the click pixel itself stays.
  return addPoint(*this, viewToMachine(freePoint(*this, c, false)));
}
BlockOutcome TForm_Quorvik::clickSnapLinePoint(ClickContext& c) {
  TRACE("TForm_Quorvik::clickSnapLinePoint");
  return snappedPoint(*this, c);
}
BlockOutcome TForm_Quorvik::clickSnapCirclePoint(ClickContext& c) {
  TRACE("TForm_Quorvik::clickSnapCirclePoint");
  return snappedPoint(*this, c);
}
BlockOutcome TForm_Quorvik::clickSnapSplinePoint(ClickContext& c) {
  TRACE("TForm_Quorvik::clickSnapSplinePoint");
  return snappedPoint(*this, c);
}
