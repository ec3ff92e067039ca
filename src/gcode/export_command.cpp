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
#include "gcode/millscript.h"
#include "gcode/milltranslator.h"
#include "gcode/routscript.h"
#include "geometry/compute.h"
#include "geometry/convcl.h"
#include "platform/ui.h"

namespace {
const char* const GCODEFILTERS[6] = {"\"nc Files\"|*.nc",   "\"ngc Files\"|*.ngc", "\"tap Files\"|*.tap",
                                     "\"cnc Files\"|*.cnc", "\"txt Files\"|*.txt", "\"gcd Files\"|*.gcd"};

void notSaved() {
  ui().MessageBox(MessageTable[206], MessageTable[207], MB_OK);
  refocus = 1;
}

// An existing file is overwritten only when the user says so.
bool mayWrite(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return true;
  std::fclose(f);
  const int answer = ui().MessageBox(MessageTable[403], MessageTable[404], MB_YESNO);
  refocus = 1;
  return answer != IDNO;
}
}  // namespace

MillDialect TForm_Quorvik::millDialectfunc() {
  TRACE("TForm_Quorvik::millDialectfunc");
  MillDialect d;
  d.linenumbers = issuelinenumber != 0;
  d.group01style = group01style;
  d.issueg61g64 = issueg61g64;
  d.issuefeedrate = issuefeedrate;
  d.feedrateonsameline = feedrateonsameline != 0;
  d.invertxwithy = invertxwithy;
  d.coordinatesystem = coordinatesystem;
  d.firstroutlocation = firstroutlocation;
  d.toolzorigin = toolzorigin;
  d.clearancetomaterial = clearancetomaterial;
  d.spindlerpm = spindlerpm;
  d.rapidmoverate = rapidmoverate;
  d.cuttingmoverate = cuttingmoverate;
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
  d.metric = conv.metric != 0;
  d.machtocm = conv.machtocm;
  d.userx = [this](int32_t x) { return axistouserxfunc(x); };
  d.usery = [this](int32_t y) { return axistouseryfunc(y); };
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
  if (!SaveDialog2->Execute()) {
    notSaved();
    return;
  }
  refocus = 1;
  const std::string scriptpath = SaveDialog2->FileName;
  if (!mayWrite(scriptpath)) return;
  SafeFileWriter scriptfile(scriptpath);
  if (!scriptfile.open()) {
    notSaved();
    return;
  }
  depthofsinglecut = materialSingleCut(matkind, depthofsinglecut, plasticsinglecut, aluminumsinglecut,
                                       woodsinglecut, othersinglecut);
  MillScriptSettings ss;
  ss.depthofsinglecut = depthofsinglecut;
  ss.depthofsinglecutfinish = depthofsinglecutfinish;
  ss.depthofcutfinish = depthofcutfinish;
  ss.holdzmaxdistance = holdzmaxdistance;
  ss.lasermode = lasermode != 0;
  ss.peckdrilling = peckdrilling != 0;
  std::string script, error;
  if (!writeMillScript(routs, tracecnt, ContinuityCode, ss, script, error)) {
    scriptfile.discard();
    ui().MessageBox(error, MessageTable[207], MB_OK);
    refocus = 1;
    return;
  }
  script.shrink_to_fit();
  scriptfile.write(script);
  if (!scriptfile.commit()) {
    notSaved();
    return;
  }
  script = std::string();

  // Read back: the G-code is made from the file the user keeps.
  std::vector<std::string> lines;
  if (!readRoutScript(scriptpath, lines)) {
    ui().MessageBox("The rout script could not be read back: no G-code file was written.", MessageTable[207],
                    MB_OK);
    refocus = 1;
    exportdepthwarningfunc();
    return;
  }

  // The G-code.
  SaveDialog3->Filter =
      gcodefileextension >= 0 && gcodefileextension <= 5 ? GCODEFILTERS[gcodefileextension] : GCODEFILTERS[0];
  if (!SaveDialog3->Execute()) {
    notSaved();
    return;
  }
  refocus = 1;
  const std::string gcodepath = SaveDialog3->FileName;
  if (!mayWrite(gcodepath)) return;
  SafeFileWriter gcodefile(gcodepath);
  if (!gcodefile.open()) {
    notSaved();
    return;
  }
  std::string gcode;
  translateMillScript(lines, millDialectfunc(), gcode);
  lines = std::vector<std::string>();
  gcodefile.write(gcode);
  if (!gcodefile.commit()) {
    notSaved();
    return;
  }
  exportdepthwarningfunc();
}
