// A project file opened by the open routine of File > Open in the running
// program, with the repaint that follows.
#include "app/form.h"
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::shownMainForm();
  // Every input meets the same, empty drawing (a refused file leaves the
  // drawing as it was).
  Form_Quorvik->objnum = Form_Quorvik->tracecnt = 0;
  const std::string path = fuzzing::writeInput(data, size, "input.cad");
  fuzzing::freshUi();
  Form_Quorvik->openProjectPath(path);
  fuzzing::repaint();
  return 0;
}
