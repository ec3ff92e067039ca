// A project file merged into a drawing through File > Merge, placed at the
// end of the workspace, and the repaint that follows.
#include "app/form.h"
#include "app/objectstore.h"
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::shownMainForm();
  // Every input meets the same small drawing, taken as saved.
  Form_Quorvik->EscKeyPressfunc(27);
  Form_Quorvik->objnum = Form_Quorvik->tracecnt = 0;
  fuzzing::sampleDrawing();
  const std::string path = fuzzing::writeInput(data, size, "input.cad");
  ScriptedUi& ui = fuzzing::freshUi();
  ui.files.push_back(path);
  ui.answers.push_back(IDNO);  // at the end of the drawing
  Form_Quorvik->Merge1Click(nullptr);
  fuzzing::repaint();
  return 0;
}
