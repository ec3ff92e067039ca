#pragma once
// Rout elements: the one rule by which every generator appends an element,
// the chain walks of automatic routing and the end points they compare.
//
// Every append goes through the capacity-checked helpers of the store, so a
// full `RoutList` refuses with the capacity message and the rout links stay
// consistent (`ComputeClass::integritycheck` passes).
#include <cstdint>
#include <string>

#include "app/cadobject.h"

// A position in MachineUnit; `none` is the far point that stands for a
// missing end (the second end of a Point in the walks).
struct RoutPoint {
  int32_t x = 0, y = 0;
  bool operator==(const RoutPoint&) const = default;
};
constexpr RoutPoint NOPOINT{1000000, 1000000};

// An end point of a record in drawing coordinates: a RotatedSpline's stored
// point is taken to the drawing (rotation, translation, half-away rounding).
RoutPoint drawingPoint(const CadObject& o, bool second);

// Form A: object i gets rout element `tracecnt`, reversed when the tool
// enters it at its second end point. With `draw` the object is drawn with
// the current pen. False (with the capacity message unless quiet) when the
// rout list is full; nothing changes then.
bool appendRoutElement(int32_t i, bool reversed, bool draw = true, bool quiet = false);

// The rout element that cuts an object: a Point as a zero-length move at its
// place, an arc through its stored ends (arcThroughItsEnds), anything else
// as drawn; reversed, from its second end.
CadObject routElementOf(const CadObject& obj, bool reversed);
// An arc whose stored ends lie off where its centre, radius and angles put
// them (a curve drawn as many short arcs to a few decimals of an inch, an
// offset joined where the one before it ended) is cut from where the tool
// stands round its centre: to a controller its ends are off one circle,
// and it refuses the arc or cuts a spiral. Such an arc is made to go
// through its ends, keeping its radius and the way it turns: its centre
// moves along the perpendicular through the middle of its chord, its
// angles are taken from there. Its ends stay, so whatever joins them still
// does. Other records, whole circles and arcs within two units of their
// ends are returned as they are.
CadObject arcThroughItsEnds(const CadObject& obj);
// Form B: a generator's new object, written at objects[objnum] and routed at
// once. False when either list is full; nothing changes then.
bool appendRoutedObject(const CadObject& rec, bool draw = true, bool quiet = false);

// A line or an arc whose ends are one stored point, other than a circle it
// goes round (an arc turning more than half a turn): it moves the tool
// nowhere, and an arc so stored reads to a controller as the whole circle,
// since its end is its start. The piece after it starts at that same point,
// so a ring left without it stays closed.
bool movesNowhere(const CadObject& o);

// The rout pen: red, `drillpixels` wide (width 1 when `wide` is false).
void setRoutPen(bool wide);

// Result of an automatic routing.
struct RoutingResult {
  bool complete = true;  // false: stopped at capacity; `message` says so
  int32_t elements = 0;  // elements in the rebuilt rout list
  std::string message;
};

// Rebuilds the whole rout list from the picked object, entered at its second
// end point when `pickedreversed`: chains of touching objects, each next
// chain the nearest to where the previous one ended, entered at its nearer
// end. Objects kept out of routing are set aside for the run and never
// routed. `fast` selects the indexed walk (an end-point hash and a spatial
// grid); both give the same list, element by element.
RoutingResult routAutomatically(int32_t picked, bool pickedreversed, bool fast = true);
// The same from a tool point (MachineUnit, unrounded), as a click gives it:
// the first chain starts at the object nearest to it, at its nearer end.
RoutingResult routAutomaticallyFrom(double tx, double ty, bool fast = true);
