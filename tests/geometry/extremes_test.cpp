// Records at the ends of the 32-bit range, as a damaged file may hold: every
// routine answers without undefined behaviour (the sanitizers watch).
#include <climits>

#include "geometry/display_hooks.h"
#include "geometry_fixture.h"
#include "platform/ui.h"

namespace {

using ExtremesTest = GeometryTest;

// No result is compared: the test passes when every call returns and no sanitizer reports.
TEST_F(ExtremesTest, RoutinesStayDefinedAtTheEndsOfTheRange) {
  const int32_t M = INT32_MAX, m = INT32_MIN;
  CadObject wild = makeParabola(1e300, -1e300, 1e300, 0, 1);
  // The x values are neighbours at the bottom of the range, so even the sum of two of them
  // overflows 32 bits.
  wild.x1 = m, wild.x2 = m + 3, wild.x3 = m + 1;
  CadObject wildrot = wild;
  wildrot.kind = KindRotatedSpline, wildrot.radius = M, wildrot.beginangle = m, wildrot.endangle = M;
  const CadObject objs[] = {
      makeLine(m, m, M, M),   makeLine(M, 0, M, 0),        makePoint(m, M),
      makeArc(0, 0, 10, 0, 3600), wild, wildrot,
  };
  CadObject bigarc = emptyobject;
  // INT32_MIN has no positive counterpart in 32 bits, so taking the absolute radius needs a wider
  // type.
  bigarc.kind = KindArc, bigarc.x3 = M, bigarc.y3 = m, bigarc.radius = m, bigarc.beginangle = M - 10,
  bigarc.endangle = M;
  for (const CadObject& o : objs) store({o});
  store({bigarc});
  for (int32_t q : {m, 0, M}) {
    // Dividing by -2 keeps the query in range for all three values; plain negation of INT32_MIN
    // would overflow.
    compute.MinimumDistanceConsideringAllObjects(q, q / -2, 1);
    compute.MinimumDistanceConsideringAllObjectsInclRout(q, q, 0);
    F().nearestobj = 0;
    compute.FindIntersectionConsideringAllObjects(q, q);
    F().scrollx = q, F().originx = -1e12;
    compute.ClosestGridPoint(q, q, 7);
  }
  // Each record is passed as the line whatever its kind, so the line routines also meet points,
  // arcs and parabolas.
  for (const CadObject& a : objs) {
    compute.PointWithinArcAngularRange(bigarc, 1e15, -1e15);
    compute.FindIntersectionLineArc(objs[0], bigarc, 0, 0);
    compute.FindIntersectionLineSpline(a, wild, 0, 0);
    compute.FindIntersectionLineRotatedSpline(a, wildrot, 0, 0);
    compute.FindIntersectionLineLine(a, objs[0]);
  }
  compute.FindIntersectionArcArc(objs[3], bigarc, 0, 0);
  compute.FindIntersectionArcSpline(bigarc, wild, 0, 0);
  compute.FindIntersectionArcRotatedSpline(bigarc, wildrot, 0, 0);
  compute.FindIntersectionSplineSpline(wild, wild, 0, 0);
  compute.FindIntersectionRotatedSplineSpline(wildrot, wild, 0, 0);
  compute.FindIntersectionRotatedSplineRotatedSpline(wildrot, wildrot, 0, 0);
  // Without the screen: drawing such records is the display's own matter.
  const GeometryDisplayHooks hooks = geometryhooks;
  geometryhooks = GeometryDisplayHooks{};
  F().workareawidth = 1e300;
  compute.worksize();
  ScriptedUi script;
  Ui* const previousUi1 = uiOverride();
  setUi(&script);
  compute.objectoutcheck();
  compute.integritycheck();
  // script is a local object, so the previous Ui must return before the test ends.
  setUi(previousUi1);
  geometryhooks = hooks;
  F().workspaceorigin = 4, F().coordinatesystem = 0;
  F().usertoaxisxfunc(M);
  F().axistouseryfunc(m);
  // Right-handed angles change sign, and INT32_MIN cannot be negated in 32 bits.
  F().axistousertfunc(m);
  SUCCEED();
}

}  // namespace
