#pragma once
// Drawing objects on the screen canvas and on the printer: the primitives
// with the view transform and the erase and draw passes, the per-kind pen
// choice, the full redraw in layers, the grid and markings, the routing
// arrows, the constructions through three points and the breaking of curves.
#include <cstdint>

#include "app/cadobject.h"
#include "platform/graphics.h"

// Pass switches of the screen primitives, both 1 at start. A sweep that
// wants only one of the passes sets them around itself and restores them.
extern uint8_t erasepass;
extern uint8_t drawpass;

// Failure flags of the three-point constructions: 1 after a failed call,
// 0 after a successful one. Callers read and clear them.
extern uint8_t arcfailed;
extern uint8_t splinefailed;
extern uint8_t routsplinefailed;

class DrawObjectClass {
 public:
  // Screen primitives (the caller sets the pen first).
  void Line(CadObject obj);
  void Circle(CadObject obj);
  void Point(CadObject obj);
  void Spline(CadObject obj);

  // Their printer twins: one pass under the current view, no clipping.
  void LineToPrinter(CadObject obj);
  void CircleToPrinter(CadObject obj);
  void PointToPrinter(CadObject obj);
  void SplineToPrinter(CadObject obj);

  // One stored object, by index, with the pen of its state.
  void Pointfunc(int32_t i);
  void Linefunc(int32_t i);
  void Circlefunc(int32_t i);
  void Splinefunc(int32_t i);
  void PointToPrinterfunc(int32_t i);
  void LineToPrinterfunc(int32_t i);
  void CircleToPrinterfunc(int32_t i);
  void SplineToPrinterfunc(int32_t i);

  // Every object in layer order (screen), or on the printer.
  void AllObjects();
  void AllObjectsToPrinter();
  // No rubber band or selection window is pending any more.
  void NotInDrawingMode();
  // Levels 1 to 5 of the routed depths, into the main form's depthlevel.
  void ComputeDepthLevels();

  // View aids.
  void Grid(int32_t step, uint8_t show);
  void Marking(double x, double y);

  // Routing arrows: screen (with or without the routing colours) and printer.
  void DrawRoutingArrow(uint8_t usecolours);
  void DrawRoutingArrow();
  void Arrow(CadObject rec, double angle, double tipx, double tipy);
  void Dash(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  // The printer twins of Arrow and Dash draw on the given printer canvas.
  void Arrow(CadObject rec, double angle, double tipx, double tipy, TCanvas& printer);
  void Dash(int32_t x1, int32_t y1, int32_t x2, int32_t y2, TCanvas& printer);

  // New objects through three points, appended at the end of the store.
  void ArcUsing3Points(double x1, double y1, double x2, double y2, double x3, double y3, uint8_t machineunits);
  void SpineUsing3Points(double x1, double y1, double x2, double y2, double x3, double y3, uint8_t machineunits,
                         uint8_t horizontal);
  void RoutSpineUsing3Points(double x1, double y1, double x2, double y2, double x3, double y3,
                             uint8_t machineunits, uint8_t horizontal);

  // Splitting the object at breakobj into two pieces at (a, b).
  bool ArcsFromIntersection(int32_t a, int32_t b, uint8_t removesource);
  bool SplinesFromIntersection(int32_t a, int32_t b, uint8_t removesource);
  bool RotatedSplinesFromIntersection(int32_t a, int32_t b);

  // Pushes the workspace onto the undo ring.
  void Undo();
};

extern DrawObjectClass drawobject;
