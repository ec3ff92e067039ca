#pragma once
// Grid steps and snap choices, shared by the grid commands, the units switch
// and the option panel.
#include <cstdint>

class TForm_Quorvik;

// The step after `step` along 1, 2, 5, 10, 20, 25, 50 (bigger or smaller);
// the ends stay, a step outside the sequence is returned unchanged.
int32_t nextGridStep(int32_t step, bool bigger);
// The message entry that captions the grid item for a step, -1 for none.
int gridCaptionEntry(int32_t step, bool metric);
// Captions the grid item by the step in the current unit (unchanged for an
// unknown step).
void captionGridItem(TForm_Quorvik* f);
// The snap choice i (the option panel's order: Nearest, Center, Grid,
// MidPoint, EndPoint, Vertex, Tangent, Point, Intersection) toggled as its
// menu item is: an exclusive snap saves and clears the object snaps when it
// comes on and gives them back when it goes off.
void toggleSnap(TForm_Quorvik* f, int i);
