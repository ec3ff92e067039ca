// A project file opened through File > Open in the running program, with
// the repaint that follows.
#include "app/form.h"
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::startProgram();
  static bool shown = false;
  if (!shown) {
    fuzzing::freshMainForm();
    fuzzing::freshUi();
    Form_Quorvik->Show();
    shown = true;
  }
  // Every input starts from an empty, saved drawing: no save prompt.
  Form_Quorvik->varinitnewcadobjects();
  const std::string path = fuzzing::writeInput(data, size, "input.cad");
  fuzzing::freshUi().files.push_back(path);
  Form_Quorvik->Open1Click(nullptr);
  return 0;
}
