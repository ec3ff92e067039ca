/*
 * Converts whole objects and single lengths between user units, MachineUnit and pixels. The object
 * conversions return nothing: they leave their result in the shared machobj, pixintobj or pixobj,
 * which the next conversion into the same record overwrites, so a caller must read or copy it
 * first. Fields that the object's kind does not use keep what an earlier call left there. The
 * pixel factors start at zero, so every pixel length comes out as 0 until they are set.
 */
#include "geometry/convcl.h"

#include "app/calltrace.h"
#include "app/numbers.h"

convcl conv;
CadObject machobj = emptyobject;
CadObject pixintobj = emptyobject;
DoubleObject pixobj;

namespace {
// One inch entered as 2.54 cm gives just under 14400 and rounds to it, the same as inchtomach.
constexpr double kCmToMach = 5669.29133858;  // this exact decimal, not 14400 / 2.54
constexpr double kDegToUnits = 3600.0;
}  // namespace

convcl::convcl()
    : machtocm(1.0 / kCmToMach),
      cmtomach(kCmToMach),
      pixtomach(0.0),
      machtopix(0.0),
      machtoinch(1.0 / 14400.0),
      inchtomach(14400.0),
      metric(1),
      imperial(0) {}

void convcl::UserToMachine(const DoubleObject& obj) {
  TRACE("convcl::UserToMachine");
  // Metric wins when both flags are set; with neither, the factor stays 0 and all lengths collapse
  // to 0.
  double f = 0.0;
  if (metric == 1) f = cmtomach;
  else if (imperial == 1) f = inchtomach;
  machobj.x1 = roundhalf(obj.x1 * f);
  machobj.y1 = roundhalf(obj.y1 * f);
  machobj.x2 = roundhalf(obj.x2 * f);
  machobj.y2 = roundhalf(obj.y2 * f);
  if (obj.kind == KindArc) {
    machobj.x3 = roundhalf(obj.x3 * f);
    machobj.y3 = roundhalf(obj.y3 * f);
    machobj.radius = roundhalf(obj.radius * f);
    // Angles take their own factor, whatever the length unit: 90 degrees become 324000.
    machobj.beginangle = roundhalf(obj.beginangle * kDegToUnits);
    machobj.endangle = roundhalf(obj.endangle * kDegToUnits);
  } else if (obj.kind == KindSpline || obj.kind == KindTransient) {
    machobj.x3 = roundhalf(obj.x3 * f);
    machobj.y3 = roundhalf(obj.y3 * f);
  }
  machobj.kind = obj.kind;
}

void convcl::PixelToMachineDouble(const DoubleObject& obj) {
  TRACE("convcl::PixelToMachineDouble");
  const double f = pixtomach;
  machobj.x1 = roundhalf(obj.x1 * f);
  machobj.y1 = roundhalf(obj.y1 * f);
  machobj.x2 = roundhalf(obj.x2 * f);
  machobj.y2 = roundhalf(obj.y2 * f);
  if (obj.kind == KindArc) {
    machobj.x3 = roundhalf(obj.x3 * f);
    machobj.y3 = roundhalf(obj.y3 * f);
    machobj.radius = roundhalf(obj.radius * f);
    machobj.beginangle = roundhalf(obj.beginangle * kDegToUnits);
    machobj.endangle = roundhalf(obj.endangle * kDegToUnits);
  } else if (obj.kind == KindSpline) {
    machobj.x3 = roundhalf(obj.x3 * f);
    machobj.y3 = roundhalf(obj.y3 * f);
  }
  machobj.kind = obj.kind;
}

void convcl::MachineToPixel(const CadObject& obj) {
  TRACE("convcl::MachineToPixel");
  const double f = machtopix;
  pixintobj.x1 = roundhalf(obj.x1 * f);
  pixintobj.y1 = roundhalf(obj.y1 * f);
  pixintobj.x2 = roundhalf(obj.x2 * f);
  pixintobj.y2 = roundhalf(obj.y2 * f);
  if (obj.kind == KindArc) {
    pixintobj.x3 = roundhalf(obj.x3 * f);
    pixintobj.y3 = roundhalf(obj.y3 * f);
    pixintobj.radius = roundhalf(obj.radius * f);
    // Scaling does not change an angle, so it is copied in angle units.
    pixintobj.beginangle = obj.beginangle;
    pixintobj.endangle = obj.endangle;
  } else if (obj.kind == KindSpline || obj.kind == KindRotatedSpline) {
    pixintobj.x3 = roundhalf(obj.x3 * f);
    pixintobj.y3 = roundhalf(obj.y3 * f);
  }
  pixintobj.kind = obj.kind;
}

// Same as MachineToPixel but unrounded, for callers that need fractions of a pixel.
void convcl::MachineToPixelDouble(const CadObject& obj) {
  TRACE("convcl::MachineToPixelDouble");
  const double f = machtopix;
  pixobj.x1 = obj.x1 * f;
  pixobj.y1 = obj.y1 * f;
  pixobj.x2 = obj.x2 * f;
  pixobj.y2 = obj.y2 * f;
  if (obj.kind == KindArc) {
    pixobj.x3 = obj.x3 * f;
    pixobj.y3 = obj.y3 * f;
    pixobj.radius = obj.radius * f;
    // Still in angle units, not the degrees that UserToMachine expects in a DoubleObject.
    pixobj.beginangle = obj.beginangle;
    pixobj.endangle = obj.endangle;
  } else if (obj.kind == KindSpline || obj.kind == KindRotatedSpline) {
    pixobj.x3 = obj.x3 * f;
    pixobj.y3 = obj.y3 * f;
  }
  pixobj.kind = obj.kind;
}

int32_t convcl::MachToPix(int32_t v) const {
  TRACE("convcl::MachToPix");
  // Rounding loses detail: at a factor of 0.01, 149 becomes pixel 1.
  return roundhalf(v * machtopix);
}

int32_t convcl::PixToMach(int32_t v) const {
  TRACE("convcl::PixToMach");
  return roundhalf(v * pixtomach);
}

// Accepts part of a pixel: 2.5 at a factor of 100 gives 250.
int32_t convcl::PixToMachDbl(double v) const {
  TRACE("convcl::PixToMachDbl");
  return roundhalf(v * pixtomach);
}
