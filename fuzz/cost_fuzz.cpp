// cost.txt read as the first show of the main window reads it.
#include "app/form.h"
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::formAfterFirstShow();
  fuzzing::freshUi();
  fuzzing::writeInput(data, size, "install/cost.txt");
  Form_Quorvik->readcostfunc();
  return 0;
}
