// A picture loaded through File > Load Background .BMP from a file named
// *.jpg, placed, repainted and cleared again.
#include "harness.h"

// The program starts before the first input, outside its time limit.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::shownMainForm();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::loadBackgroundPicture(data, size, "input.jpg");
  return 0;
}
