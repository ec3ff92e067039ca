// The work-origin conversions of the main form: the user may put the work
// origin at any corner or in the middle of the work area, with y growing
// down (left-handed, coordinatesystem 1) or up (right-handed, 0).
#include <algorithm>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/numbers.h"
#include "geometry/convcl.h"

namespace {
// How far the work origin lies from the top left corner along one axis, as a share of the work
// area's size.
enum class Shift { None, Half, Full };

// Origins 3 and 4 lie on the right edge, 2 in the middle. An unknown value counts as left, just as
// yShift takes it as top.
Shift xShift(int32_t origin) {
  switch (origin) {
    case 2: return Shift::Half;
    case 3:
    case 4: return Shift::Full;
    default: return Shift::None;  // 0 top left, 1 bottom left
  }
}

Shift yShift(int32_t origin) {
  switch (origin) {
    case 1:
    case 4: return Shift::Full;
    case 2: return Shift::Half;
    default: return Shift::None;  // 0 top left, 3 top right
  }
}

// The work area's size in MachineUnit: the factor per centimetre is used for
// inches too, after the size is turned into centimetres.
double machineSize(double size) {
  // 10 inches become 25.4 cm and then about 144000 MachineUnit.
  if (conv.imperial == 1) return (size * 2.54) * conv.cmtomach;
  return size * conv.cmtomach;
}

// Saturates instead of wrapping, so a point far outside the area stays at the end of the range.
int32_t clampInt(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

double shiftAmount(Shift s, double size) {
  if (s == Shift::Full) return size;
  if (s == Shift::Half) return size / 2;
  return 0.0;
}

// The shift is rounded before it is applied, so the integer conversions there and back cancel
// exactly unless clampInt cuts in.
int64_t shiftAmountInt(Shift s, double size) {
  if (s == Shift::Full) return roundhalf(size);
  if (s == Shift::Half) return roundhalf(size / 2);
  return 0;
}

// x: the direction never changes, only the origin moves.
double xToAxis(double x, int32_t origin, double size) { return x + shiftAmount(xShift(origin), size); }
double xToUser(double x, int32_t origin, double size) { return x - shiftAmount(xShift(origin), size); }

// Right-handed y is mirrored about the shift: with the origin at the bottom left and a height of
// 100, y 30 becomes 70. The mirror is its own inverse, so yToUser uses the same expression. Any
// flag other than 1 counts as right-handed.
double yToAxis(double y, int32_t origin, uint8_t lefthanded, double size) {
  double s = shiftAmount(yShift(origin), size);
  if (lefthanded == 1) return y + s;
  return s - y;
}
double yToUser(double y, int32_t origin, uint8_t lefthanded, double size) {
  double s = shiftAmount(yShift(origin), size);
  if (lefthanded == 1) return y - s;
  return s - y;
}
}  // namespace

// The width goes in unconverted, so x must be in the same unit as workareawidth.
double TForm_Quorvik::usertoaxisxdfunc(double x) {
  TRACE("TForm_Quorvik::usertoaxisxdfunc");
  return xToAxis(x, workspaceorigin, workareawidth);
}

double TForm_Quorvik::usertoaxisydfunc(double y) {
  TRACE("TForm_Quorvik::usertoaxisydfunc");
  return yToAxis(y, workspaceorigin, coordinatesystem, workareaheight);
}

double TForm_Quorvik::axistouserxdfunc(double x) {
  TRACE("TForm_Quorvik::axistouserxdfunc");
  return xToUser(x, workspaceorigin, workareawidth);
}

double TForm_Quorvik::axistouserydfunc(double y) {
  TRACE("TForm_Quorvik::axistouserydfunc");
  return yToUser(y, workspaceorigin, coordinatesystem, workareaheight);
}

// Takes MachineUnit, hence the converted width, and keeps the fraction that axistouserxfunc rounds
// away.
double TForm_Quorvik::axistouserxmdfunc(double x) {
  TRACE("TForm_Quorvik::axistouserxmdfunc");
  return xToUser(x, workspaceorigin, machineSize(workareawidth));
}

double TForm_Quorvik::axistouserymdfunc(double y) {
  TRACE("TForm_Quorvik::axistouserymdfunc");
  return yToUser(y, workspaceorigin, coordinatesystem, machineSize(workareaheight));
}

int32_t TForm_Quorvik::usertoaxisxfunc(int32_t x) {
  TRACE("TForm_Quorvik::usertoaxisxfunc");
  // The sum is taken in 64 bits, so it cannot overflow before the clamp.
  return clampInt(int64_t{x} + shiftAmountInt(xShift(workspaceorigin), machineSize(workareawidth)));
}

int32_t TForm_Quorvik::usertoaxisyfunc(int32_t y) {
  TRACE("TForm_Quorvik::usertoaxisyfunc");
  int64_t s = shiftAmountInt(yShift(workspaceorigin), machineSize(workareaheight));
  if (coordinatesystem == 1) return clampInt(int64_t{y} + s);
  return clampInt(s - y);
}

int32_t TForm_Quorvik::axistouserxfunc(int32_t x) {
  TRACE("TForm_Quorvik::axistouserxfunc");
  return clampInt(int64_t{x} - shiftAmountInt(xShift(workspaceorigin), machineSize(workareawidth)));
}

int32_t TForm_Quorvik::axistouseryfunc(int32_t y) {
  TRACE("TForm_Quorvik::axistouseryfunc");
  int64_t s = shiftAmountInt(yShift(workspaceorigin), machineSize(workareaheight));
  if (coordinatesystem == 1) return clampInt(int64_t{y} - s);
  return clampInt(s - y);
}

// An angle has no origin, so only the direction of y matters: mirroring y reverses the sense of
// turning, and the sign flips.
double TForm_Quorvik::usertoaxistdfunc(double t) {
  TRACE("TForm_Quorvik::usertoaxistdfunc");
  return coordinatesystem == 1 ? t : -t;
}

double TForm_Quorvik::axistousertdfunc(double t) {
  TRACE("TForm_Quorvik::axistousertdfunc");
  return coordinatesystem == 1 ? t : -t;
}

int32_t TForm_Quorvik::axistousertfunc(int32_t t) {
  TRACE("TForm_Quorvik::axistousertfunc");
  if (coordinatesystem == 1) return t;
  // Negating INT32_MIN would overflow, so it becomes INT32_MAX, one short of the true value.
  return t == INT32_MIN ? INT32_MAX : -t;
}
