#pragma once
// Draws one stored record with the primitive of its kind, in the current pen.
#include "app/cadobject.h"

void drawObjectRecord(const CadObject& o);
