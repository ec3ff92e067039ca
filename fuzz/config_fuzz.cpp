// config.txt read as the first show of the main window reads it, the
// settings put in force as that show does, and a drawing of every kind
// repainted with them.
#include "app/form.h"
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::formBeforeFirstShow();
  fuzzing::freshUi();
  fuzzing::writeInput(data, size, "install/config.txt");
  fuzzing::sampleDrawing();
  fuzzing::settingsInForce();
  fuzzing::repaint();
  return 0;
}
