// Arcs by three points (start, a point on the way, end), each point free,
// on the grid or snapped; the snapped blocks also serve circle mode.
#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "display/attribute.h"
#include "display/drawobject.h"
#include "engine/click.h"
#include "engine/click_helpers.h"
#include "engine/entry_blocks.h"
#include "engine/point_resolution.h"

using namespace engine;

namespace {

// Builds the arc through the three points in the pending slot; a refusal
// (collinear or coinciding points) has already been told by the builder.
void buildArc(TForm_Quorvik& f, MachinePoint a, MachinePoint b, MachinePoint p) {
  // The tool goes into the slot first; the builder then writes only geometry and kind, so it
  // survives. Callers check for room beforehand, because this line touches the slot before the
  // builder makes its own check.
  setNewObjectTool(f, objects[f.objnum]);
  drawobject.ArcUsing3Points(a.x, a.y, b.x, b.y, p.x, p.y, 1);
  // The failure flag is used up here, so it cannot affect a later arc, and only a built arc gets
  // an undo step.
  if (arcfailed) arcfailed = 0;
  else pushUndo();
}

// Indexes into MessageTable for the caption shown after each of the three clicks. The initialisers
// below therefore read first, second, third, although their numbers descend.
struct ArcTips {
  int afterFirst, afterSecond, afterThird;
};

// The arc branch of a snapped click.
BlockOutcome snappedArcPoint(TForm_Quorvik& f, ClickContext& c, const ArcTips& tips, int tipCentre,
                             int tipCircle) {
  // Without a snap point the click goes on to the later rows, and the entry state stays as it was.
  const SnapResult r = objectSnap(f, c);
  if (r.code == 0) return BlockOutcome::NotHandled;
  if (f.drawcircle) {
    snappedCirclePoint(f, r.point, tipCentre, tipCircle);
    return BlockOutcome::Done;
  }
  // oriset and pt2set tell which click this is: neither set is the first, oriset alone the second,
  // both the third.
  if (f.oriset && f.pt2set) {
    // A full drawing ends the step before anything is cleared, so both earlier points remain.
    if (!roomForObjects(f)) return BlockOutcome::Done;
    f.StaticText4->SetCaption(MessageTable[tips.afterThird]);
    buildArc(f, {f.firstpointx, f.firstpointy}, {f.secondpointx, f.secondpointy}, r.point);
    // The entry starts afresh whether or not the arc was built, so refused points must be clicked
    // again.
    f.oriset = 0;
    f.pt2set = 0;
    eraseMarking(f, 1);
    eraseMarking(f, 2);
  } else if (!f.oriset) {
    f.StaticText4->SetCaption(MessageTable[tips.afterFirst]);
    f.firstpointx = r.point.x;
    f.firstpointy = r.point.y;
    f.oriset = 1;
    setMarking(f, 1, machineToView(r.point));
  } else {
    f.StaticText4->SetCaption(MessageTable[tips.afterSecond]);
    f.secondpointx = r.point.x;
    f.secondpointy = r.point.y;
    f.pt2set = 1;
    setMarking(f, 2, machineToView(r.point));
  }
  drawingPen(f);
  return BlockOutcome::Done;
}

}  // namespace

BlockOutcome TForm_Quorvik::clickFirstSegmentPointArc(ClickContext& c) {
  TRACE("TForm_Quorvik::clickFirstSegmentPointArc");
  StaticText4->SetCaption(MessageTable[3]);
  // freePoint comes before c.x and c.y are used, because a grid snap replaces the clicked pixel by
  // the grid node.
  const ViewPoint v = freePoint(*this, c, true);
  drawingPen(*this);
  canvas->MoveTo(c.x, c.y);
  startFreeFirstPoint(*this, c, v);
  return BlockOutcome::Done;
}

BlockOutcome TForm_Quorvik::clickSecondSegmentPointArc(ClickContext& c) {
  TRACE("TForm_Quorvik::clickSecondSegmentPointArc");
  StaticText4->SetCaption(MessageTable[4]);
  const ViewPoint v = freePoint(*this, c, true);
  attribute.UpdateDisplayOfCursorPosition(c.x, c.y);
  // With oriset already set, this makes the next free click count as the third point.
  pt2set = 1;
  secondpointpixelx = c.x;
  secondpointpixely = c.y;
  setMarking(*this, 2, v);
  const MachinePoint p = viewToMachine(v);
  secondpointx = p.x;
  secondpointy = p.y;
  return BlockOutcome::Done;
}

BlockOutcome TForm_Quorvik::clickThirdSegmentPointArc(ClickContext& c) {
  TRACE("TForm_Quorvik::clickThirdSegmentPointArc");
  // Checked before the markings are erased, so a refused click leaves the two earlier points and
  // their marks in place.
  if (!roomForObjects(*this)) return BlockOutcome::Done;
  eraseMarking(*this, 1);
  eraseMarking(*this, 2);
  StaticText4->SetCaption(MessageTable[5]);
  const ViewPoint v = freePoint(*this, c, true);
  drawingPen(*this);
  canvas->Pen.Style = psSolid;
  attribute.UpdateDisplayOfCursorPosition(c.x, c.y);
  const MachinePoint p = viewToMachine(v);
  thirdpointx = p.x;
  thirdpointy = p.y;
  buildArc(*this, {firstpointx, firstpointy}, {secondpointx, secondpointy}, p);
  endThreePointEntry(*this, c);
  return BlockOutcome::Done;
}

// The four snap handlers differ only in their captions; the kind of object hit was already tested
// by the dispatch condition. Here the arc clicks show 13, 12 and 11, and circle mode shows 9 for
// the centre and 10 for the finished circle.
BlockOutcome TForm_Quorvik::clickSnapLineCirclePoint(ClickContext& c) {
  TRACE("TForm_Quorvik::clickSnapLineCirclePoint");
  return snappedArcPoint(*this, c, {13, 12, 11}, 9, 10);
}
BlockOutcome TForm_Quorvik::clickSnapCircleCirclePoint(ClickContext& c) {
  TRACE("TForm_Quorvik::clickSnapCircleCirclePoint");
  return snappedArcPoint(*this, c, {18, 17, 16}, 14, 15);
}
BlockOutcome TForm_Quorvik::clickSnapSplineCirclePoint(ClickContext& c) {
  TRACE("TForm_Quorvik::clickSnapSplineCirclePoint");
  return snappedArcPoint(*this, c, {23, 22, 21}, 19, 20);
}
// Its condition also needs snappoint or snapnearest to be on, which the other three do not.
BlockOutcome TForm_Quorvik::clickSnapPointCirclePoint(ClickContext& c) {
  TRACE("TForm_Quorvik::clickSnapPointCirclePoint");
  return snappedArcPoint(*this, c, {87, 86, 85}, 83, 84);
}
