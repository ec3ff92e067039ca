// A DXF drawing imported through File > Import .DXF, which ends with the
// full repaint that shows it.
#include "app/form.h"
#include "app/objectstore.h"
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::shownMainForm();
  // Every input meets a saved drawing (the last import's, or what a
  // refused file left): no save prompt. The import empties it itself.
  takeSavedCopies();
  const std::string path = fuzzing::writeInput(data, size, "input.dxf");
  fuzzing::freshUi().files.push_back(path);
  Form_Quorvik->ImportDXFClickEvent(nullptr);
  return 0;
}
