// A project file opened by the open routine of File > Open in the running
// program, with the repaint that follows.
#include "app/form.h"
#include "harness.h"

// The program starts before the first input, outside its time limit.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::shownMainForm();
  return 0;
}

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
