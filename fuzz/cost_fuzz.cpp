// cost.txt read by the first show of the main window.
#include "app/form.h"
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::startProgram();
  fuzzing::freshMainForm();
  fuzzing::freshUi();
  fuzzing::writeInput(data, size, "install/cost.txt");
  Form_Quorvik->Show();
  return 0;
}
