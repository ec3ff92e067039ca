#pragma once
// Pieces shared by the segment offset, its joins and the window offset.
#include <cstdint>

#include "app/cadobject.h"

namespace offsetting {

constexpr double PI = 3.14159265359;

// Which ends of two segments touch: first-first, first-second,
// second-first, second-second (the first named end is the first segment's).
struct Touch {
  bool ff = false, fs = false, sf = false, ss = false;
  bool any() const { return ff || fs || sf || ss; }
};

// Direction of (dx, dy) in degrees, in (-180, 180].
double directionAngle(double dx, double dy);
// Ends nearer than this in x and in y count as touching when none touch
// exactly (MachineUnit).
int32_t closingTolerance();
// Exact touches; failing those, the nearest pair within the tolerance.
Touch touching(const CadObject& first, const CadObject& second);
void join(int32_t obj, bool currentarc, double radius);
void drawOffset(const CadObject& o);
void eraseObject(const CadObject& o);

}  // namespace offsetting
