#pragma once
// Mouse cursor shapes of a control, by their classic numbers.
class TControl;

enum : int { crDefault = 0, crArrow = -2, crCross = -3, crIBeam = -4, crHourGlass = -11, crDrag = -12,
             crHandPoint = -21 };

void SetCursor(TControl* control, int cursor);
int Cursor(const TControl* control);
