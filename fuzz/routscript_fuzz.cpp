// A rout script read back and translated into milling and lathe G-code with
// the dialects of the running program.
#include <string>
#include <vector>

#include "app/form.h"
#include "gcode/lathe_translator.h"
#include "gcode/milltranslator.h"
#include "gcode/routscript.h"
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::shownMainForm();
  std::vector<std::string> lines;
  if (!readRoutScript(fuzzing::writeInput(data, size, "input.rs"), lines)) return 0;
  // One text for every input: a long parabola writes megabytes, which a
  // fresh string would grow into again each time.
  static std::string gcode;
  gcode.clear();
  translateMillScript(lines, Form_Quorvik->millDialectfunc(), gcode);
  gcode.clear();
  translateLatheScript(lines, Form_Quorvik->latheDialectfunc(), gcode);
  return 0;
}
