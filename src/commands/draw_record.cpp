/*
 * Picks the drawobject primitive by kind: arcs go to Circle, both spline kinds to Spline, unknown
 * kinds draw nothing.
 */
#include "commands/draw_record.h"

#include "display/drawobject.h"

void drawObjectRecord(const CadObject& o) {
  switch (o.kind) {
    case KindPoint: drawobject.Point(o); break;
    case KindLine: drawobject.Line(o); break;
    case KindArc: drawobject.Circle(o); break;
    case KindSpline:
    case KindRotatedSpline: drawobject.Spline(o); break;
    default: break;
  }
}
