/*
 * Creates the shared conv object with its fixed unit factors.
 */
#include "geometry/conv_least.h"

convcl conv;

convcl::convcl() {
  cmtomach = 5669.29133858;
  machtocm = 1.0 / 5669.29133858;
  inchtomach = 14400.0;
  machtoinch = 1.0 / 14400.0;
}
