// Lines: a polyline of Line objects, one per click after the first. The
// same blocks pick a point for the copy, paste, merge, rotate, mirror,
// protrusion and offset commands while those wait for one (copyseg set):
// then they only record it in clickpointx, clickpointy.
#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "display/attribute.h"
#include "engine/click.h"
#include "engine/click_helpers.h"
#include "engine/point_resolution.h"

using namespace engine;

namespace {

// The band's fixed end where it is now on the screen (the view may have
// scrolled since it was taken).
ScreenPoint bandStartNow(const TForm_Quorvik& f) {
  return {scrolledPixel(f.bandstartx, f.bandscrollx, f.scrollx), scrolledPixel(f.bandstarty, f.bandscrolly, f.scrolly)};
}

void eraseBandTo(TForm_Quorvik& f, int32_t x, int32_t y) {
  const ScreenPoint s = bandStartNow(f);
  backgroundPen(f);
  f.canvas->MoveTo(s.x, s.y);
  f.canvas->LineTo(x, y);
}

void drawSegmentTo(TForm_Quorvik& f, int32_t x, int32_t y) {
  const ScreenPoint s = bandStartNow(f);
  drawingPen(f);
  f.canvas->Pen.Style = psSolid;
  f.canvas->MoveTo(s.x, s.y);
  f.canvas->LineTo(x, y);
}

// The old band of a previous figure goes before a new first point.
void eraseOldBand(TForm_Quorvik& f) {
  backgroundPen(f);
  f.canvas->MoveTo(f.bandstartx, f.bandstarty);
  f.canvas->LineTo(f.bandendx, f.bandendy);
}

// The next point ends one segment: from the previous segment's end (after
// the first segment), or from the first point, to p; then the line is made.
void completeSegment(TForm_Quorvik& f, MachinePoint p) {
  CadObject& slot = objects[f.objnum];
  ++f.linepointcount;
  if (f.linepointcount != 2 && f.objnum > 0) {
    slot.x1 = objects[f.objnum - 1].x2;
    slot.y1 = objects[f.objnum - 1].y2;
  }
  slot.x2 = p.x;
  slot.y2 = p.y;
  if (f.copyseg) return;
  slot.kind = KindLine;
  setNewObjectTool(f, slot);
  ++f.objnum;
  pushUndo();
}

BlockOutcome snappedFirst(TForm_Quorvik& f, ClickContext& c, int tipentry) {
  if (tipentry >= 0) f.StaticText4->SetCaption(MessageTable[tipentry]);
  const SnapResult r = objectSnap(f, c);
  if (r.code == 0) return BlockOutcome::NotHandled;
  CadObject* slot = pendingSlot(f);
  if (!slot) return BlockOutcome::Done;
  eraseOldBand(f);
  slot->x1 = r.point.x;
  slot->y1 = r.point.y;
  const ScreenPoint s = machineToScreen(f, r.point);
  f.bandstartx = s.x;
  f.bandstarty = s.y;
  drawingPen(f);
  f.canvas->MoveTo(s.x, s.y);
  f.linepointcount = 1;
  f.oriset = 1;
  f.bandscrollx = f.scrollx;
  f.bandscrolly = f.scrolly;
  return BlockOutcome::Done;
}

BlockOutcome snappedNext(TForm_Quorvik& f, ClickContext& c, bool tangent) {
  const SnapResult r = objectSnap(f, c, tangent);
  if (r.code == 0) return BlockOutcome::NotHandled;
  if (!f.copyseg && !roomForObjects(f)) return BlockOutcome::Done;
  const ViewPoint v = machineToView(r.point);
  f.marking1x = v.x;
  f.marking1y = v.y;
  const ScreenPoint s = machineToScreen(f, r.point);
  f.secondpointpixelx = s.x;
  f.secondpointpixely = s.y;
  if (f.copyseg) {
    f.clickpointx = r.point.x;
    f.clickpointy = r.point.y;
    if (!f.pasteseg) setMarking(f, 1, v);
    return BlockOutcome::Done;
  }
  if (s.x == f.bandstartx && s.y == f.bandstarty) return BlockOutcome::Done;  // no zero-length segment
  eraseBandTo(f, c.x, c.y);
  drawSegmentTo(f, s.x, s.y);
  completeSegment(f, r.point);
  f.bandstartx = s.x;
  f.bandstarty = s.y;
  f.bandscrollx = f.scrollx;
  f.bandscrolly = f.scrolly;
  return BlockOutcome::Done;
}

}  // namespace

BlockOutcome TForm_Quorvik::clickFirstLinePoint(ClickContext& c) {
  TRACE("TForm_Quorvik::clickFirstLinePoint");
  CadObject* slot = pendingSlot(*this);
  if (!slot) return BlockOutcome::Done;
  StaticText4->SetCaption(MessageTable[2] + tippadding);
  const ViewPoint v = freePoint(*this, c, true);
  eraseOldBand(*this);
  drawingPen(*this);
  canvas->MoveTo(c.x, c.y);
  bandstartx = c.x;
  bandstarty = c.y;
  const MachinePoint p = viewToMachine(v);
  slot->x1 = p.x;
  slot->y1 = p.y;
  bandscrollx = scrollx;
  bandscrolly = scrolly;
  linepointcount = 1;
  oriset = 1;
  return BlockOutcome::Done;
}

BlockOutcome TForm_Quorvik::clickSecondLinePoint(ClickContext& c) {
  TRACE("TForm_Quorvik::clickSecondLinePoint");
  if (!pendingSlot(*this)) return BlockOutcome::Done;
  if (gridSnapOn(*this) && !copyseg) eraseBandTo(*this, c.x, c.y);
  const ViewPoint v = freePoint(*this, c, true);
  if (c.x == bandstartx && c.y == bandstarty && !copyseg) return BlockOutcome::Done;  // no zero-length segment
  if (!copyseg) drawSegmentTo(*this, c.x, c.y);
  const MachinePoint p = viewToMachine(v);
  if (copyseg && !pasteseg) setMarking(*this, 1, v);
  completeSegment(*this, p);
  if (copyseg) {
    clickpointx = p.x;
    clickpointy = p.y;
  }
  bandstartx = c.x;
  bandstarty = c.y;
  bandscrollx = scrollx;
  bandscrolly = scrolly;
  attribute.UpdateDisplayOfCursorPosition(c.x, c.y);
  return BlockOutcome::Done;
}

BlockOutcome TForm_Quorvik::clickSnapPointFirstLinePoint(ClickContext& c) {
  TRACE("TForm_Quorvik::clickSnapPointFirstLinePoint");
  return snappedFirst(*this, c, 6);
}
BlockOutcome TForm_Quorvik::clickSnapPointSecondLinePoint(ClickContext& c) {
  TRACE("TForm_Quorvik::clickSnapPointSecondLinePoint");
  return snappedNext(*this, c, false);
}
BlockOutcome TForm_Quorvik::clickSnapLineFirstLinePoint(ClickContext& c) {
  TRACE("TForm_Quorvik::clickSnapLineFirstLinePoint");
  return snappedFirst(*this, c, 7);
}
BlockOutcome TForm_Quorvik::clickSnapLineSecondLinePoint(ClickContext& c) {
  TRACE("TForm_Quorvik::clickSnapLineSecondLinePoint");
  return snappedNext(*this, c, false);
}
BlockOutcome TForm_Quorvik::clickSnapCircleFirstLinePoint(ClickContext& c) {
  TRACE("TForm_Quorvik::clickSnapCircleFirstLinePoint");
  return snappedFirst(*this, c, 8);
}
BlockOutcome TForm_Quorvik::clickSnapCircleSecondLinePoint(ClickContext& c) {
  TRACE("TForm_Quorvik::clickSnapCircleSecondLinePoint");
  return snappedNext(*this, c, true);
}
// The first point on a parabola shows the same tip as the other first points.
BlockOutcome TForm_Quorvik::clickSnapSplineFirstLinePoint(ClickContext& c) {
  TRACE("TForm_Quorvik::clickSnapSplineFirstLinePoint");
  return snappedFirst(*this, c, 7);
}
BlockOutcome TForm_Quorvik::clickSnapSplineSecondLinePoint(ClickContext& c) {
  TRACE("TForm_Quorvik::clickSnapSplineSecondLinePoint");
  return snappedNext(*this, c, true);
}
