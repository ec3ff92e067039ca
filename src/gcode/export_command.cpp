// Machine > Export '.rs' and G-Code '.nc' for CNC Milling: the rout script,
// read back from disk, then the G-code translated from it.
#include <cstdio>
#include <string>
#include <vector>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/objectstore.h"
#include "app/textfile.h"
#include "costing/material_globals.h"
#include "display/drawobject.h"
#include "gcode/continuity.h"
#include "gcode/dialect_fields.h"
#include "gcode/export_files.h"
#include "gcode/millscript.h"
#include "gcode/milltranslator.h"
#include "gcode/routscript.h"
#include "geometry/compute.h"
#include "geometry/convcl.h"
#include "platform/ui.h"

MillDialect TForm_Quorvik::millDialectfunc() {
  TRACE("TForm_Quorvik::millDialectfunc");
  MillDialect d;
  fillSharedDialectFields(*this, d);
  d.toolzorigin = toolzorigin;
  d.clearancetomaterial = clearancetomaterial;
  d.downcutrate = downcutrate;
  d.lasermode = lasermode != 0;
  d.torchmode = torchmode != 0;
  d.torchondwell = torchondwell;
  d.torchoffdwell = torchoffdwell;
  d.axis4enabled = axis4enabled != 0;
  d.axis4mode = axis4mode;
  d.axis4initialangle = axis4initialangle;
  d.axis4initialinput = axis4initialinput;
  d.axis4finalinput = axis4finalinput;
  d.axis4initialoutput = axis4initialoutput;
  d.axis4finaloutput = axis4finaloutput;
  return d;
}

void TForm_Quorvik::exportdepthwarningfunc() {
  TRACE("TForm_Quorvik::exportdepthwarningfunc");
  if (depthwarningshown) return;
  for (int32_t i = 0; i < tracecnt && i < MAXOBJECTS; ++i)
    if (routs[i].depth + 0.01 >= matthick) depthwarningshown = 1;
  if (depthwarningshown)
    ui().MessageBox(
        "There is an object(s) with a depth of cut that exceeds the material thickness.\nEnsure that the work is "
        "clamped such as to provide enough clearance underneath\nthe part for the cutting tool tip to travel without "
        "running into the table top.",
        "Warning !", MB_OK);
}

void TForm_Quorvik::Export1Click(TComponent*) {
  TRACE("TForm_Quorvik::Export1Click");
  EscKeyPressfunc(27);
  if (compute.integritycheck()) {
    ui().MessageBox(MessageTable[535], MessageTable[536], MB_OK);
    return;
  }
  ui().MessageBox(MessageTable[497], MessageTable[498], MB_OK);
  refocus = 1;
  computeContinuityCodes(routs, tracecnt, continuousroutingtolerance, ContinuityCode);
  drawobject.NotInDrawingMode();

  // The rout script.
  // The material's depth per pass goes into the script; the setting itself
  // changes only once the user has chosen the file, so a cancelled export
  // leaves everything as it was.
  const double singlecut = materialSingleCut(matkind, depthofsinglecut, plasticsinglecut, aluminumsinglecut,
                                             woodsinglecut, othersinglecut);
  MillScriptSettings ss;
  ss.depthofsinglecut = singlecut;
  ss.depthofsinglecutfinish = depthofsinglecutfinish;
  ss.depthofcutfinish = depthofcutfinish;
  ss.holdzmaxdistance = holdzmaxdistance;
  ss.lasermode = lasermode != 0;
  ss.peckdrilling = peckdrilling != 0;
  std::string scriptpath;
  if (!exportScriptFile(
          SaveDialog2,
          [&](std::string& script, std::string& error) {
            return writeMillScript(routs, tracecnt, ContinuityCode, ss, script, error);
          },
          scriptpath))
    return;
  // Milling's setting follows its material while linked to it; a value of
  // the user's own stays.
  if (depthofsinglecutlinked && depthofsinglecut != singlecut) depthofsinglecut = singlecut;

  // Read back: the G-code is made from the file the user keeps.
  std::vector<std::string> lines;
  if (!exportReadScriptBack(scriptpath, lines)) {
    exportdepthwarningfunc();
    return;
  }

  // The G-code.
  if (!exportGcodeFile(SaveDialog3, gcodefileextension, [&](std::string& gcode) {
        translateMillScript(lines, millDialectfunc(), gcode);
        lines = std::vector<std::string>();
      }))
    return;
  exportdepthwarningfunc();
}
