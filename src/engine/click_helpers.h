#pragma once
// Small services every block of the click engine shares: the two pens, the
// green step markings, the defaults of a new object, the capacity checks,
// the undo push and the removal of an object together with its rout element.
#include <cstdint>

#include "app/cadobject.h"
#include "commands/draw_record.h"
#include "engine/point_resolution.h"

class TForm_Quorvik;

namespace engine {

// The drawing colour, and the background colour that erases by redrawing.
void drawingPen(TForm_Quorvik& f);
void backgroundPen(TForm_Quorvik& f);

// Step markings: the small green plus at a view point (1 = first, 2 = second).
void setMarking(TForm_Quorvik& f, int which, ViewPoint v);
// Drawn again in the background colour and forgotten (x = -1).
void eraseMarking(TForm_Quorvik& f, int which);

// The record a drawing block makes: the current tool, the depth (kept out
// of routing while Keep Out is on) and the attribute number.
CadObject newObject(const TForm_Quorvik& f, int32_t kind, int32_t attrnum = 0);
// Sets only the tool, depth and attribute of a record (the three-point
// constructions keep them and write the geometry).
void setNewObjectTool(const TForm_Quorvik& f, CadObject& o, int32_t attrnum = 0);

// Room for n more objects / rout elements; otherwise the capacity message
// is shown and false returned. Every block checks before it appends or
// prepares anything, so a refused click changes nothing.
bool roomForObjects(const TForm_Quorvik& f, int32_t n = 1);
bool roomForRouts(const TForm_Quorvik& f, int32_t n = 1);
// The pending record at index objnum (the first free slot), or nullptr when
// the store is full (after the capacity message).
CadObject* pendingSlot(TForm_Quorvik& f);
// Appends a finished object through the capacity-checked helper.
bool appendNewObject(const CadObject& o);

// A free first point of an arc or circle at view point v: the rubber band
// starts at the click pixel, the first marking is set and the point kept.
void startFreeFirstPoint(TForm_Quorvik& f, const ClickContext& c, ViewPoint v);

// After the third point of an arc or parabola: the entry starts over, and
// the rubber band starts at the click pixel.
void endThreePointEntry(TForm_Quorvik& f, const ClickContext& c);

// The first corner of a window at the click pixel: the rubber rectangle
// starts there, with the scroll position it was drawn at.
void startWindow(TForm_Quorvik& f, const ClickContext& c);

// Shown in the tip line while a long generator (routing, offset, pocket)
// runs on the GUI thread.
extern const char* const WAITTEXT;

// The lathe's side of things: the turning axis is where the user's Y (the
// lathe's X) is 0, which lies anywhere in the drawing's y depending on the
// axes and the origin of the settings. Which way the axis lies from a part
// spanning the drawing's y from lo to hi: -1 toward smaller y, +1 toward
// greater y, 0 when the span reaches across the axis. A part touching the
// axis lies on the side it reaches into; one lying on the axis itself takes
// the side in which the user's Y grows.
int32_t towardTurningAxis(TForm_Quorvik& f, int32_t lo, int32_t hi);

// Whether k indexes a stored object.
bool validObject(const TForm_Quorvik& f, int32_t k);

// Pushes the workspace onto the undo ring (after each finished operation).
void pushUndo();

// Removes object k and its rout element, keeping every rout link right:
// the element first (later links lowered), then the object.
void removeObjectWithRout(TForm_Quorvik& f, int32_t k);
// Draws a stored object with the primitive of its kind, in the current pen.
using ::drawObjectRecord;

}  // namespace engine
