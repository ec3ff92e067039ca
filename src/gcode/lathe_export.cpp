// Machine > Export '.rs' and G-Code '.nc' for CNC Lathe: the lathe rout
// script, read back from disk, then the lathe G-code translated from it.
#include <cstdio>
#include <string>
#include <vector>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "app/textfile.h"
#include "display/drawobject.h"
#include "gcode/continuity.h"
#include "gcode/dialect_fields.h"
#include "gcode/export_files.h"
#include "gcode/lathe_script.h"
#include "gcode/lathe_translator.h"
#include "gcode/routscript.h"
#include "geometry/compute.h"
#include "geometry/convcl.h"
#include "platform/ui.h"

LatheDialect TForm_Quorvik::latheDialectfunc() {
  TRACE("TForm_Quorvik::latheDialectfunc");
  LatheDialect d;
  fillSharedDialectFields(*this, d);
  d.usert = [this](int32_t t) { return axistousertfunc(t); };
  return d;
}

void TForm_Quorvik::Export2Click(TComponent*) {
  TRACE("TForm_Quorvik::Export2Click");
  EscKeyPressfunc(27);
  if (compute.integritycheck()) {
    ui().MessageBox(MessageTable[535], MessageTable[536], MB_OK);
    return;
  }
  ui().MessageBox(MessageTable[556], MessageTable[557], MB_OK);
  refocus = 1;
  computeContinuityCodes(routs, tracecnt, continuousroutingtolerance, ContinuityCode);
  const double hold = latheHoldDistance(holdzmaxdistance);
  drawobject.NotInDrawingMode();

  // The rout script.
  SaveDialog2->Title = "Save to rs Format";
  SaveDialog2->Filter = "\"rs Files\"|*.rs";
  std::string scriptpath;
  if (!exportScriptFile(
          SaveDialog2,
          [&](std::string& script, std::string&) {
            script = writeLatheScript(routs, tracecnt, ContinuityCode, hold);
            return true;
          },
          scriptpath))
    return;

  // Read back: the G-code is made from the file the user keeps.
  std::vector<std::string> lines;
  if (!exportReadScriptBack(scriptpath, lines)) return;

  // The G-code.
  exportGcodeFile(SaveDialog3, gcodefileextension, [&](std::string& gcode) {
    translateLatheScript(lines, latheDialectfunc(), gcode);
    lines = std::vector<std::string>();
  });
}
