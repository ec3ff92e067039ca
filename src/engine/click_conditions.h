#pragma once
// The 63 click conditions: what one left click on the canvas can serve,
// decided once when the click begins from the main form's mode flags and
// the object nearest to the cursor. They are never changed during the click.
#include <array>
#include <cstdint>

class TForm_Quorvik;

// Named in their fixed numbering; kept in a namespace of their own because
// several names (Point, ZoomWindow) are also names of the form's controls.
namespace cond {
enum ClickCondition : int {
  FirstLinePoint, SecondLinePoint, FirstSegmentPointArc, SecondSegmentPointArc, ThirdSegmentPointArc,
  FirstSegmentPointCircle, SecondSegmentPointCircle, FirstSegmentSpline, SecondSegmentSpline,
  ThirdSegmentSpline, SnapLineFirstLinePoint, SnapLineSecondLinePoint, SnapCircleFirstLinePoint,
  SnapCircleSecondLinePoint, SnapSplineFirstLinePoint, SnapSplineSecondLinePoint, SnapPointFirstLinePoint,
  SnapPointSecondLinePoint, SnapPointCirclePoint, SnapPointSplinePoint, SnapLineCirclePoint,
  SnapCircleCirclePoint, SnapSplineCirclePoint, SnapLineSplinePoint, SnapCircleSplinePoint,
  SnapSplineSplinePoint, EraseSegment, CopySegment, SetBasePoint, PasteSegment, BreakSegment, BreakSupport,
  RotateSegment, MirrorSegment, MirrorSupport, WindowOrigin, EraseWindow, CopyWindow, MirrorWindow,
  PasteWindow, PasteMerge, RoutSemiAutoWindow, ScaleSegment, ScaleWindow, ZoomOrigin, ZoomWindow, RoutProfil,
  RoutProfilSemiAuto, Point, SnapLinePoint, SnapCirclePoint, SnapSplinePoint, BreakSegModifyWinchk,
  ModifyObject, EraseRoutObject, ModifyWindow, EraseRoutWindow, ProtrudeFocusPoint, ProtrudeSegment,
  ProtrudeWindow, OffsetAutoFocusPoint, OffsetAutoSegment, OffsetAutoWindow,
  COUNT
};
}  // namespace cond
using ClickCondition = cond::ClickCondition;
inline constexpr int CLICKCONDITIONCOUNT = cond::COUNT;
static_assert(CLICKCONDITIONCOUNT == 63, "63 click conditions");

using ClickConditions = std::array<bool, CLICKCONDITIONCOUNT>;

// What the conditions read besides the main form's own members: the wizard
// operation and whether a background picture waits for its origin.
struct ClickEnvironment {
  int32_t pocketop = -1;
  bool bgbitmaploaded = false;
};
// The environment as the dialogs hold it now.
ClickEnvironment currentClickEnvironment();

// The conditions for the form's present state. Reads, never writes.
ClickConditions evaluateClickConditions(const TForm_Quorvik& f, const ClickEnvironment& env);
// Any condition holds.
bool anyConditionHolds(const ClickConditions& c);
// A command is running: a condition holds or one of the command flags is set.
bool commandIsActive(const TForm_Quorvik& f, const ClickConditions& c);
