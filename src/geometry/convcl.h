#pragma once
// Conversions between user units (cm or inch, degrees), MachineUnit (1/14400
// inch, angles in 1/3600 degree) and zoom-1 pixels. The object conversions
// write into the shared output records below, which the caller reads right
// after the call; the single-value conversions return their result. No view
// transform (zoom, origin, scroll) is applied here: the callers do that.
#include <cstdint>

#include "app/cadobject.h"

// An object in user units or in zoom-1 pixels, as doubles (angles in degrees
// on input; in 1/3600 degree in `pixobj`), followed by its kind.
struct DoubleObject {
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0, x3 = 0.0, y3 = 0.0;
  double radius = 0.0, beginangle = 0.0, endangle = 0.0;
  int32_t kind = 0;
};

class convcl {
 public:
  double machtocm;   // centimetres per MachineUnit
  double cmtomach;   // MachineUnits per centimetre
  double pixtomach;  // MachineUnits per zoom-1 pixel (0 until the unit switch runs)
  double machtopix;  // zoom-1 pixels per MachineUnit (0 until the unit switch runs)
  double machtoinch;
  double inchtomach;
  uint8_t metric;
  uint8_t imperial;

  convcl();

  // User units to MachineUnit, into `machobj`.
  void UserToMachine(const DoubleObject& obj);
  // Zoom-1 pixels (doubles, angles in degrees) to MachineUnit, into `machobj`.
  void PixelToMachineDouble(const DoubleObject& obj);
  // MachineUnit to rounded zoom-1 pixels, into `pixintobj` (angles copied).
  void MachineToPixel(const CadObject& obj);
  // MachineUnit to unrounded zoom-1 pixels, into `pixobj` (angles copied).
  void MachineToPixelDouble(const CadObject& obj);

  int32_t MachToPix(int32_t v) const;
  int32_t PixToMach(int32_t v) const;
  int32_t PixToMachDbl(double v) const;
};

extern convcl conv;
extern CadObject machobj;
extern CadObject pixintobj;
extern DoubleObject pixobj;
