// The crossing nearest to a point of the two objects nearest to it.
#include <cmath>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "geometry/compute.h"

// Finds where the object already held in nearestobj meets the next nearest one, and leaves the
// crossing closer to (x, y) in intersectionx1 and intersectiony1. A nearest-object search must
// have run first, since its result is the starting point here. The second object comes from
// repeating that search with the first one hidden, then a routine chosen by the two kinds computes
// the crossings.
double ComputeClass::FindIntersectionConsideringAllObjects(double x, double y) {
  TRACE("ComputeClass::FindIntersectionConsideringAllObjects");
  TForm_Quorvik& f = *Form_Quorvik;
  if (f.objnum < 2) return INTERSECTION_NONE;
  const int32_t obj1 = f.nearestobj;
  if (obj1 < 0 || obj1 >= f.objnum || obj1 >= MAXOBJECTS) return INTERSECTION_NONE;
  f.intersectionobj1 = obj1;
  // Hide the first object from the search for the second.
  const int32_t kind1 = objects[obj1].kind;
  // The search passes over this kind, so the first object cannot win again. The real kind must be
  // back before the records are copied below, or no pair would match.
  objects[obj1].kind = KindEmpty;
  MinimumDistanceConsideringAllObjects(truncint(x), truncint(y), 1);
  const int32_t obj2 = f.nearestobj;
  f.intersectionobj2 = obj2;
  // Only nearestobj is put back; nearestobjcopy and bestdistance stay as the second search left
  // them.
  f.nearestobj = obj1;
  objects[obj1].kind = kind1;

  // Placed far away so that a pair routine writing just one crossing has it win the comparison
  // below.
  f.intersectionx2 = f.intersectiony2 = 1000000;
  const CadObject o1 = objects[obj1];
  const CadObject o2 = objects[obj2];
  const int32_t k1 = o1.kind, k2 = o2.kind;
  double result = INTERSECTION_NONE;
  // Mixed pairs swap their arguments to suit one routine per pair. A pair not listed, such as one
  // with a point, keeps INTERSECTION_NONE.
  if (k1 == KindLine && k2 == KindLine) result = FindIntersectionLineLine(o1, o2);
  else if (k1 == KindLine && k2 == KindArc) result = FindIntersectionLineArc(o1, o2, x, y);
  else if (k1 == KindArc && k2 == KindLine) result = FindIntersectionLineArc(o2, o1, x, y);
  else if (k1 == KindLine && k2 == KindSpline) result = FindIntersectionLineSpline(o1, o2, x, y);
  else if (k1 == KindSpline && k2 == KindLine) result = FindIntersectionLineSpline(o2, o1, x, y);
  else if (k1 == KindLine && k2 == KindRotatedSpline) result = FindIntersectionLineRotatedSpline(o1, o2, x, y);
  else if (k1 == KindRotatedSpline && k2 == KindLine) result = FindIntersectionLineRotatedSpline(o2, o1, x, y);
  else if (k1 == KindArc && k2 == KindArc) result = FindIntersectionArcArc(o1, o2, x, y);
  else if (k1 == KindArc && k2 == KindSpline) result = FindIntersectionArcSpline(o1, o2, x, y);
  else if (k1 == KindSpline && k2 == KindArc) result = FindIntersectionArcSpline(o2, o1, x, y);
  else if (k1 == KindArc && k2 == KindRotatedSpline) result = FindIntersectionArcRotatedSpline(o1, o2, x, y);
  else if (k1 == KindRotatedSpline && k2 == KindArc) result = FindIntersectionArcRotatedSpline(o2, o1, x, y);
  else if (k1 == KindSpline && k2 == KindSpline) result = FindIntersectionSplineSpline(o1, o2, x, y);
  else if (k1 == KindRotatedSpline && k2 == KindSpline) result = FindIntersectionRotatedSplineSpline(o1, o2, x, y);
  else if (k1 == KindSpline && k2 == KindRotatedSpline) result = FindIntersectionRotatedSplineSpline(o2, o1, x, y);
  else if (k1 == KindRotatedSpline && k2 == KindRotatedSpline)
    result = FindIntersectionRotatedSplineRotatedSpline(o1, o2, x, y);

  const double d1 = std::sqrt((x - f.intersectionx1) * (x - f.intersectionx1) +
                              (y - f.intersectiony1) * (y - f.intersectiony1));
  const double d2 = std::sqrt((x - f.intersectionx2) * (x - f.intersectionx2) +
                              (y - f.intersectiony2) * (y - f.intersectiony2));
  double d = d1;
  // A tie goes to the second crossing. From (0, 0), crossings at (30, 40) and (6, 8) give 50 and
  // 10, so the second is moved into the first's place.
  if (!(d1 < d2)) {
    f.intersectionx1 = f.intersectionx2;
    f.intersectiony1 = f.intersectiony2;
    d = d2;
  }
  // A routine result of 1 or more replaces the distance as the return value, after the closer
  // crossing is already stored.
  if (result >= 1) return result;
  return d;
}
