/*
 * Turns the form's mode flags, the snap settings and the object nearest to the cursor into one
 * table of yes/no conditions for a click. The environment is gathered first from two other forms
 * and passed in, and the resulting table is then used to decide whether a command is active.
 * Nothing here changes the drawing or the form. The table describes the state at the moment of
 * evaluation, so a block that later sets a flag such as oriset does not alter it.
 */
#include "engine/click_conditions.h"

#include "app/form.h"
#include "app/objectstore.h"
#include "preview3d/rendering3d_form.h"
#include "toolpath/pocket_form.h"

// Either form may be absent. The operation is then -1, which lies outside the range 5 to 13 tested
// for automatic offsets, and the picture counts as not loaded.
ClickEnvironment currentClickEnvironment() {
  ClickEnvironment env;
  env.pocketop = Form_Pocket ? Form_Pocket->PocketOp : -1;
  env.bgbitmaploaded = Form_3DRendering && Form_3DRendering->bgbitmaploaded;
  return env;
}

namespace {
// Kind of a stored object; an index outside the drawing names nothing.
int32_t kindOf(const TForm_Quorvik& f, int32_t i) {
  return i >= 0 && i < f.objnum && i < MAXOBJECTS ? objects[i].kind : KindEmpty;
}
// An index outside the drawing counts as not routed, so a semi-automatic rout click must also test
// that an object was picked.
bool routed(const TForm_Quorvik& f, int32_t i) {
  return i >= 0 && i < f.objnum && i < MAXOBJECTS && routedobj[i] == 1;
}
}  // namespace

// The table starts out all false and is filled from top to bottom. The order matters in one place:
// MirrorSegment reads the value already stored for RotateSegment.
ClickConditions evaluateClickConditions(const TForm_Quorvik& f, const ClickEnvironment& env) {
  using namespace cond;
  ClickConditions c{};
  const int32_t K = kindOf(f, f.nearestobj);
  const bool near = f.nearestdistance < 10;
  // free and osnap are exact opposites: grid snapping counts as free, and osnap means snapping to
  // objects. A free row and an object snap row of the same tool therefore cannot both hold.
  const bool free = !f.snapon || f.snapgrid;
  const bool osnap = f.snapon && !f.snapgrid;
  const bool parabola = K == KindSpline || K == KindRotatedSpline;
  // Relies on the kind numbers from KindSpline to KindPoint being contiguous; a new kind placed
  // between them would become drawable as well.
  const bool drawable = K >= KindSpline && K <= KindPoint;
  const bool picked = near && K >= 1;
  const bool pointsnap = f.snappoint || f.snapnearest;
  const bool arcOrCircle = f.drawarc || f.drawcircle;

  c[FirstLinePoint] = f.drawline && !f.oriset && free;
  c[SecondLinePoint] = f.drawline && f.oriset && free;
  // For the tools with three points, oriset and pt2set select the step: neither is the first
  // click, oriset alone the second, both the third.
  c[FirstSegmentPointArc] = f.drawarc && !f.oriset && free;
  c[SecondSegmentPointArc] = f.drawarc && f.oriset && !f.pt2set && free;
  c[ThirdSegmentPointArc] = f.drawarc && f.oriset && f.pt2set && free;
  c[FirstSegmentPointCircle] = f.drawcircle && !f.oriset && free;
  c[SecondSegmentPointCircle] = f.drawcircle && f.oriset && free;
  c[FirstSegmentSpline] = f.drawspline && !f.oriset && free;
  c[SecondSegmentSpline] = f.drawspline && f.oriset && !f.pt2set && free;
  c[ThirdSegmentSpline] = f.drawspline && f.oriset && f.pt2set && free && !f.tangent2pts;
  c[SnapLineFirstLinePoint] = f.drawline && !f.oriset && osnap && K == KindLine;
  // The second point on a line needs one of these four snap modes, while the first point accepts
  // any object snap.
  c[SnapLineSecondLinePoint] = f.drawline && f.oriset && osnap &&
                               (f.snapendpoint || f.snapmidpoint || f.snapnearest || f.snapintersection) &&
                               K == KindLine;
  c[SnapCircleFirstLinePoint] = f.drawline && !f.oriset && osnap && K == KindArc;
  c[SnapCircleSecondLinePoint] = f.drawline && f.oriset && osnap && K == KindArc;
  c[SnapSplineFirstLinePoint] = f.drawline && !f.oriset && osnap && parabola;
  c[SnapSplineSecondLinePoint] = f.drawline && f.oriset && osnap && parabola;
  c[SnapPointFirstLinePoint] = f.drawline && !f.oriset && osnap && pointsnap && K == KindPoint;
  c[SnapPointSecondLinePoint] = f.drawline && f.oriset && osnap && pointsnap && K == KindPoint;
  c[SnapPointCirclePoint] = arcOrCircle && osnap && pointsnap && K == KindPoint;
  c[SnapPointSplinePoint] = f.drawspline && osnap && pointsnap && K == KindPoint;
  c[SnapLineCirclePoint] = arcOrCircle && osnap && K == KindLine;
  c[SnapCircleCirclePoint] = arcOrCircle && osnap && K == KindArc;
  c[SnapSplineCirclePoint] = arcOrCircle && osnap && parabola;
  // The third spline click with tangent2pts set is excluded from the free row above and comes here
  // instead, even with snapping switched off, unless snapgrid is set.
  const bool splineSnap = f.drawspline && !f.snapgrid && (f.snapon || (f.oriset && f.pt2set && f.tangent2pts));
  c[SnapLineSplinePoint] = splineSnap && K == KindLine;
  c[SnapCircleSplinePoint] = splineSnap && K == KindArc;
  c[SnapSplineSplinePoint] = splineSnap && parabola;
  c[EraseSegment] = f.eraseseg && !f.winchk && picked;
  // copyseg is also set while protrusion and automatic offset wait for their focus point, so those
  // modes have to be excluded here.
  c[CopySegment] = f.copyseg && !f.protrusion && !f.offsetauto && !f.copysegsel && !f.pasteseg && !f.mergesel &&
                   !f.rotateseg && !f.winchk && picked;
  c[SetBasePoint] = !f.pasteseg && ((f.copyseg && f.copysegsel) || (f.rotateseg && f.mirrorsegsel) || f.mergesel);
  c[PasteSegment] = f.copyseg && f.copysegsel && f.pasteseg && !f.mergesel && !f.rotateseg && !f.winchk;
  c[BreakSegment] = f.breakseg && !f.breaksegsel && picked;
  c[BreakSupport] = f.breakseg && f.breaksegsel && picked;
  c[RotateSegment] = f.rotateseg && !f.winchk && near && drawable;
  // Rotation also uses this step to pick its object, but only until mirrorsegsel is set; after
  // that, MirrorSupport takes over.
  c[MirrorSegment] = !f.mirrorsegsel && !f.winchk && near && ((f.mirrorseg && drawable) || c[RotateSegment]);
  c[MirrorSupport] = (f.mirrorseg && f.mirrorsegsel && near && K == KindLine) ||
                     (f.rotateseg && f.mirrorsegsel && (f.pasteseg || f.inputrotenter));
  // With winchk on, winoriset separates the two corner clicks: this row takes the first corner,
  // and the window rows of the individual commands need winoriset to be set.
  c[WindowOrigin] = f.winchk && !f.winoriset && !f.drawline && !f.mirrorsegsel && !f.inputtransenter &&
                    (f.eraseseg || f.copyseg || f.mirrorseg || f.rotateseg || f.routprofsemiauto || f.scalesel ||
                     f.modify || f.eraserout || f.protrusion || f.offsetauto);
  c[EraseWindow] = f.eraseseg && f.winchk && f.winoriset;
  c[CopyWindow] = f.copyseg && f.winchk && f.winoriset && !f.protrusion && !f.offsetauto && !f.pasteseg &&
                  !f.rotateseg;
  c[MirrorWindow] = (f.mirrorseg || f.rotateseg) && f.winchk && f.winoriset && !f.mirrorsegsel;
  c[PasteWindow] = f.copyseg && f.pasteseg && f.winchk && !f.winoriset && !f.mergesel && !f.rotateseg;
  c[PasteMerge] = f.mergesel && f.pasteseg;
  c[RoutSemiAutoWindow] = f.routprofsemiauto && f.winchk && f.winoriset;
  c[ScaleSegment] = f.scalesel && !f.winchk && picked;
  c[ScaleWindow] = f.scalesel && f.winchk && f.winoriset;
  c[ZoomOrigin] = f.zoomwin && !f.winoriset;
  c[ZoomWindow] = f.zoomwin && f.winoriset;
  // Uses the nearest rout element's own distance and object index, not those of the nearest
  // object.
  c[RoutProfil] = f.routprof && !f.routprofsemiauto && f.nearestroutdistance < 10 &&
                  kindOf(f, f.nearestroutobj) >= 1;
  // Objects that are already routed are passed over here, whereas EraseRoutObject below accepts
  // only those.
  c[RoutProfilSemiAuto] = f.routprofsemiauto && !f.winchk && !routed(f, f.nearestobj) && picked;
  c[Point] = f.drawpoint && free;
  c[SnapLinePoint] = f.drawpoint && osnap && K == KindLine;
  c[SnapCirclePoint] = f.drawpoint && osnap && K == KindArc;
  c[SnapSplinePoint] = f.drawpoint && osnap && parabola;
  c[BreakSegModifyWinchk] = f.breakseg && f.winchk;
  c[ModifyObject] = f.modify && !f.winchk && near && drawable;
  c[EraseRoutObject] = f.eraserout && routed(f, f.nearestobj) && !f.winchk && near && drawable;
  c[ModifyWindow] = f.modify && f.winchk && f.winoriset;
  c[EraseRoutWindow] = f.eraserout && f.winchk && f.winoriset;
  c[ProtrudeFocusPoint] = f.protrusion && f.oriset && f.copyseg && !f.copysegsel;
  c[ProtrudeSegment] = f.protrusion && f.oriset && f.copysegsel && !f.copyseg && !f.winchk && picked;
  c[ProtrudeWindow] = f.protrusion && f.winchk && f.winoriset;
  c[OffsetAutoFocusPoint] = f.offsetauto && f.oriset && f.copyseg && !f.copysegsel && f.winchk;
  // Normally an object must be picked, but operations 5 to 13 or a loaded background picture let
  // the click through with nothing near.
  c[OffsetAutoSegment] = f.offsetauto && !f.winchk &&
                         (picked || (env.pocketop >= 5 && env.pocketop <= 13) || env.bgbitmaploaded);
  c[OffsetAutoWindow] = f.offsetauto && f.winchk && f.winoriset;
  return c;
}

bool anyConditionHolds(const ClickConditions& c) {
  for (bool b : c)
    if (b) return true;
  return false;
}

// Wider than the table: a mode flag alone is enough. With drawline on and object snapping over
// empty space, no line row holds, yet the command still counts as active.
bool commandIsActive(const TForm_Quorvik& f, const ClickConditions& c) {
  return anyConditionHolds(c) || f.breakseg || f.copyseg || f.pasteseg || f.mirrorseg || f.drawpoint ||
         f.drawline || f.drawcircle || f.drawarc || f.drawspline || f.rotateseg || f.routprof ||
         f.routprofsemiauto || f.mergesel || f.scalesel || f.eraseseg || f.zoomwin || f.modify || f.eraserout ||
         f.protrusion || f.offsetauto;
}
