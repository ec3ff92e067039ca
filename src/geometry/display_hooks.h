#pragma once
// What the kernel's checks need of the display, reached through hooks that
// the display subsystem sets when it starts (the kernel sits below it).
// An unset hook is skipped.
#include "app/cadobject.h"

struct GeometryDisplayHooks {
  // Full repaint: fullredraw set around the attribute class's fill of the
  // drawing area.
  void (*repaint)() = nullptr;
  // Sets the canvas pen to the background colour, so that drawing erases.
  void (*backgroundPen)() = nullptr;
  // Draws one object with the current pen by the routine of its kind.
  void (*drawObject)(const CadObject& obj) = nullptr;
};

extern GeometryDisplayHooks geometryhooks;
