// A project file named on the command line, opened as the first show of the
// main window opens it, and the repaint that follows.
#include "app/form.h"
#include "app/globals.h"
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::formAfterFirstShow();
  fuzzing::freshUi();
  commandline = fuzzing::writeInput(data, size, "input.cad");
  Form_Quorvik->opencommandlineprojectfunc();
  fuzzing::repaint();
  commandline.clear();
  return 0;
}
