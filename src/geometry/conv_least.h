#pragma once
// The unit flags and factors of the coordinate conversion, as far as the
// start-up and the unit switch need them. The conversions themselves come
// with the geometry kernel, which replaces this file.
#include <cstdint>

class convcl {
 public:
  convcl();
  double machtocm;
  double cmtomach;
  double pixtomach = 0.0;
  double machtopix = 0.0;
  double machtoinch;
  double inchtomach;
  uint8_t metric = 1;
  uint8_t imperial = 0;
};
extern convcl conv;
