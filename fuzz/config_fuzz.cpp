// config.txt read by the first show of the main window, and a drawing of
// every kind repainted with the settings it gave.
#include "app/form.h"
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::startProgram();
  fuzzing::freshMainForm();
  fuzzing::freshUi();
  fuzzing::writeInput(data, size, "install/config.txt");
  fuzzing::sampleDrawing();
  Form_Quorvik->Show();
  fuzzing::repaint();
  return 0;
}
