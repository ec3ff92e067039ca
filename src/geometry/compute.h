#pragma once
// The geometry kernel: distances from a point to an object, the
// nearest-object searches, the grid snap, the arc range test, deletion from
// the store, the work-area and routing checks and the intersections.
//
// Results come back through shared members of the main form (nearest
// points, feet, intersection slots, `nearestobj`) and the arc records of
// the circle dialog form (`arcprobe`, `arcbest`, `arcsecond`); a caller reads
// them right after its call. Objects are passed whole, by value, so callers
// may pass records that are not in the store.
#include <cstdint>

#include "app/cadobject.h"
#include "geometry/arc_result.h"

// Result code of the intersection routines.
constexpr double INTERSECTION_FOUND = 0.0;
constexpr double INTERSECTION_NONE = 1000000000.0;
// An empty intersection slot.
constexpr int32_t EMPTYSLOT = 10000000;

class ComputeClass {
 public:
  double probedistance = 1000001.0;  // distance of the object being examined
  double bestdistance = 1000000.0;   // smallest distance so far

  // Distances. `machineunit` set: (x, y) are MachineUnit; clear: zoom-1
  // pixels, converted with convcl::PixToMach first.
  double MinimumDistanceToPoint(CadObject obj, int32_t x, int32_t y, uint8_t machineunit);
  double MinimumDistanceToLine(CadObject obj, int32_t x, int32_t y, uint8_t machineunit);
  double DistanceToPerpendicularLine(CadObject obj, int32_t px, int32_t py);
  void MinimumDistanceToCircle(CadObject obj, int32_t x, int32_t y, uint8_t machineunit);
  int32_t MinimumDistanceToSpline(CadObject obj, int32_t x, int32_t y, uint8_t machineunit);

  // Nearest-object searches; return `bestdistance` (1000000.0 when nothing).
  double MinimumDistanceConsideringAllObjects(int32_t x, int32_t y, uint8_t machineunit);
  double MinimumDistanceConsideringAllObjectsInWindow(int32_t x, int32_t y, uint8_t machineunit);
  double MinimumDistanceConsideringAllObjectsInclRout(int32_t x, int32_t y, uint8_t machineunit);

  // Grid snap (canvas pixels in, canvas pixels out) and the arc range test.
  void ClosestGridPoint(int32_t x, int32_t y, int32_t step);
  bool PointWithinArcAngularRange(CadObject arc, double px, double py);

  // Deletion from the store, closing the gap.
  void DeleteObjectFromArray(int32_t index);
  void DeleteRoutObjectFromArray(int32_t routpos, int32_t objindex, uint8_t withlinks);

  // Work area and routing checks.
  void worksize();
  bool integritycheck();  // true when the routing was damaged (and has been reset)
  void objectoutcheck();
  bool equalobject(CadObject a, CadObject b);

  // Intersections: 0.0 when found, 1000000000.0 when not.
  double FindIntersectionLineLine(CadObject a, CadObject b);
  double FindIntersectionLineArc(CadObject line, CadObject arc, double rx, double ry);
  double FindIntersectionArcArc(CadObject a, CadObject b, double rx, double ry);
  double FindIntersectionLineSpline(CadObject line, CadObject par, double rx, double ry);
  double FindIntersectionLineRotatedSpline(CadObject line, CadObject par, double rx, double ry);
  double FindIntersectionArcSpline(CadObject arc, CadObject par, double rx, double ry);
  double FindIntersectionArcRotatedSpline(CadObject arc, CadObject par, double rx, double ry);
  double FindIntersectionSplineSpline(CadObject a, CadObject b, double rx, double ry);
  double FindIntersectionRotatedSplineSpline(CadObject a, CadObject b, double rx, double ry);
  double FindIntersectionRotatedSplineRotatedSpline(CadObject a, CadObject b, double rx, double ry);
  double FindIntersectionConsideringAllObjects(double x, double y);

  // Markers that close one mouse-move or timer run in the call trace.
  void endofmousemove();
  void endoftimer();
};

extern ComputeClass compute;
