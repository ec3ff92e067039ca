// A DXF drawing imported through File > Import .DXF, and the
// repaint that follows.
#include "app/form.h"
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::shownMainForm();
  // Every input meets the same, empty and saved drawing: no save prompt.
  Form_Quorvik->varinitnewcadobjects();
  const std::string path = fuzzing::writeInput(data, size, "input.dxf");
  fuzzing::freshUi().files.push_back(path);
  Form_Quorvik->ImportDXFClickEvent(nullptr);
  fuzzing::repaint();
  return 0;
}
