#pragma once
// Services shared by the editing commands of the click engine (copy, move,
// paste, merge placement, mirror, rotate, scale, protrusion): the copy of an
// object with the keep-out rule, the move of an object by a displacement,
// the removal of a source object, the selection arrays and the full repaint.
#include <cstdint>

#include "app/cadobject.h"
#include "commands/zoom.h"

class TForm_Quorvik;

namespace engine {

// Appends a copy of objects[k]; a keep-out copy takes the current depth of
// cut unless Keep Out of Routing is on. The copy has no rout element and is
// not selected. The caller has checked the room.
void appendCopyOf(TForm_Quorvik& f, int32_t k);
// The keep-out rule on a record about to be appended as a copy.
void applyKeepOutRule(const TForm_Quorvik& f, CadObject& o);
// Marks a freshly appended object at index i: no rout, no selection.
void freshObject(int32_t i);

// Moves objects[i] by (dx, dy). A parabola is made again through its moved
// points; false when that failed (it then stays where it was).
bool moveObjectBy(TForm_Quorvik& f, int32_t i, int32_t dx, int32_t dy);
// The same for rout element i (a parabola is made again at the end of the
// rout list and copied over the element).
bool moveRoutBy(TForm_Quorvik& f, int32_t i, int32_t dx, int32_t dy);

// The merged set of merge placement: the objects marked in selectedobj and
// the merged rout range (in front of the old rout elements, or after them).
// Its box in MachineUnit, false when no object is marked; and its move.
bool mergedSetBox(const TForm_Quorvik& f, MachineBox& box);
// The box of the objects marked in `marks`, or of every object when there
// are no marks (an arc counts as its whole circle); false when none counts.
bool objectsBox(const TForm_Quorvik& f, MachineBox& box, const uint8_t* marks = nullptr);
void moveMergedSet(TForm_Quorvik& f, int32_t dx, int32_t dy);

// Erases objects[i] on the canvas, then removes it with its rout element.
void eraseAndRemove(TForm_Quorvik& f, int32_t i);
// Removes every object marked in `marks` (selectedobj or copyselobj),
// erasing each first.
void eraseAndRemoveMarked(TForm_Quorvik& f, uint8_t* marks);
// Erases every object marked in `marks`.
void eraseMarked(TForm_Quorvik& f, const uint8_t* marks);

// Clears marks for every slot of the store / below objnum.
void clearAll(uint8_t* marks);
void clearBelowObjnum(const TForm_Quorvik& f, uint8_t* marks);
// Keeps the selection in copyselobj, appends a copy of every selected
// object (the first at copyfirstobj) and leaves only the copies selected.
void copySelectionSelectingCopies(TForm_Quorvik& f);
// Counts the marked objects below objnum.
int32_t countMarked(const TForm_Quorvik& f, const uint8_t* marks);
// lastopobj and its undo snapshots emptied.
void clearLastOperation();

// Selects the objects inside the window that the second corner closes.
void selectWindow(TForm_Quorvik& f);

// fullredraw around the extent update: the whole canvas drawn again.
void repaintFull(TForm_Quorvik& f);

// The value prompt set up for a typed translation (x and y).
void openTranslationPrompt(TForm_Quorvik& f);
// The value prompt set up for a typed rotation angle.
void openAnglePrompt(TForm_Quorvik& f, const char* label);

// Half away from zero, and the turn of a RotatedSpline's local point into
// drawing space (unrounded).
void toDrawing(const CadObject& o, double x, double y, double& wx, double& wy);

}  // namespace engine
