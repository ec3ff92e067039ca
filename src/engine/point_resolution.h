#pragma once
// Where a click lands: the click pixel in zoom-1 view coordinates and in
// MachineUnit, the grid node, and the characteristic point of the object
// nearest to the cursor (end point, midpoint, centre, vertex, nearest point,
// intersection, tangent point, point object) chosen by the snap options.
// All view arithmetic is done in doubles and rounded with the saturating
// helpers, so a large zoom or scroll never overflows an int.
#include <cstdint>

#include "app/cadobject.h"

class TForm_Quorvik;
struct ClickContext;

namespace engine {

struct ViewPoint {
  double x = 0.0, y = 0.0;
};
struct MachinePoint {
  int32_t x = 0, y = 0;
  bool operator==(const MachinePoint&) const = default;
};
struct ScreenPoint {
  int32_t x = 0, y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

// (p + scroll) / zoom + origin: the zoom-1 coordinate of a client pixel.
double pixelToView(double p, double scroll, double zoom, double origin);
// (v - origin) * zoom rounded, minus scroll: the client pixel of a zoom-1
// coordinate, saturated to the int range.
int32_t viewToPixel(double v, double origin, double zoom, double scroll);

// A canvas coordinate computed in 64 bits, kept in the range the drawing
// primitives use.
int32_t canvasCoord(int64_t v);
// A pixel placed under an earlier scroll position, where it is now.
inline int32_t scrolledPixel(int32_t p, int32_t scrollThen, int32_t scrollNow) {
  return canvasCoord(static_cast<int64_t>(p) + scrollThen - scrollNow);
}

// The click pixel in view coordinates.
ViewPoint clickView(const TForm_Quorvik& f, int32_t x, int32_t y);
// The unrounded grid node nearest to the cursor, in view coordinates.
ViewPoint gridView(const TForm_Quorvik& f);
// Grid snapping is on (snapon and snapgrid).
bool gridSnapOn(const TForm_Quorvik& f);
// The free point of a click: the grid node when grid snapping is on (and
// then, with replacePixel, the click pixel becomes the node's pixel for the
// rest of the click), else the click pixel itself.
ViewPoint freePoint(const TForm_Quorvik& f, ClickContext& c, bool replacePixel);

// View coordinates to MachineUnit (rounded half away from zero) and back.
MachinePoint viewToMachine(ViewPoint v);
ViewPoint machineToView(MachinePoint m);
// The client pixel of a MachineUnit point in the current view.
ScreenPoint machineToScreen(const TForm_Quorvik& f, MachinePoint m);

// A RotatedSpline's stored point taken into drawing space (unrounded).
void rotatedToDrawing(const CadObject& o, double x, double y, double& wx, double& wy);

// One snap candidate: taken when its flag is on and, unless it is the first
// of its table, strictly nearer than the best so far.
struct SnapCandidate {
  bool flag = false;
  bool offered = true;  // a tangent that cannot exist is not offered at all
  double distance = 0.0;
  MachinePoint point;
};
// The choice among candidates in table order: the code (1-based, 0 = none)
// and the chosen point.
struct SnapResult {
  int code = 0;
  MachinePoint point;
};
SnapResult chooseSnap(const SnapCandidate* candidates, int count);

// Tangent points from a line's start point S to an arc and to a parabola.
// `offered` is false when no tangent can exist; the point is the one
// nearer to the click (cx, cy), or (1e9, 1e9) for a rejected one.
struct TangentPoint {
  bool offered = false;
  double x = 1000000000.0, y = 1000000000.0;
};
TangentPoint arcTangentPoint(const CadObject& arc, double sx, double sy, double cx, double cy);
TangentPoint parabolaTangentPoint(const CadObject& par, double sx, double sy, double cx, double cy);

// The object snap on the object nearest to the cursor, whatever its
// distance. With `tangent` the tangent candidate from the start point of
// the pending line (objects[objnum]) competes too (arcs and parabolas).
// Writes arctangentx/y or splinetangentx/y when a tangent was computed.
SnapResult objectSnap(TForm_Quorvik& f, const ClickContext& c, bool tangent = false);

// The point of a wizard step: the grid node when grid snapping is on, else
// the object snap when snapping is on and an object is nearest, else (or
// when the snap chose nothing) the free click point. The pixel is unchanged.
MachinePoint wizardPoint(TForm_Quorvik& f, const ClickContext& c);

}  // namespace engine
