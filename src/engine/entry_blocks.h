#pragma once
// Steps shared between the drawing-entry files of the click engine.
#include "engine/point_resolution.h"

class TForm_Quorvik;

namespace engine {

// A full circle around `centre` through radius r (MachineUnit), appended
// as an Arc from 0 to 360 degrees; pushes the undo ring. False at capacity.
bool appendCircle(TForm_Quorvik& f, MachinePoint centre, double r);
// The circle branch of a snapped arc/circle click: the centre, then the
// radius point. Tips: `tipCentre` after the centre, `tipCircle` after the circle.
void snappedCirclePoint(TForm_Quorvik& f, MachinePoint p, int tipCentre, int tipCircle);

}  // namespace engine
