#pragma once
// The selection window shared by the editing and routing commands: the
// first corner, the closing of the window at the second click (band
// removed, corners in MachineUnit, ordered), and the rule by which an
// object is inside: one of its end points in the window, border included.
// An object that merely crosses the window is not inside.
#include <cstdint>

#include "app/cadobject.h"

class TForm_Quorvik;

namespace engine {

struct SelectionWindow {
  int32_t xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};

// The window of two corners, each a client pixel with the scroll that was in
// force for it, in the current zoom and origin; ordered.
SelectionWindow windowFromCorners(const TForm_Quorvik& f, int32_t x1, int32_t scroll1x, int32_t y1,
                                  int32_t scroll1y, int32_t x2, int32_t scroll2x, int32_t y2, int32_t scroll2y);
// The second click of a window command: winoriset = 0, the band removed,
// the window built from the first corner and the band's end.
SelectionWindow closeSelectionWindow(TForm_Quorvik& f);
// Removes the window's rubber band (background pen).
void eraseWindowBand(TForm_Quorvik& f);

bool pointInWindow(const SelectionWindow& w, int64_t x, int64_t y);
bool objectInWindow(const CadObject& o, const SelectionWindow& w);

}  // namespace engine
