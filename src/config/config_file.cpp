// SAVE: the main form's settings (not the dialog's unapplied texts) written
// to config.txt in the layout its reader expects. The file is written beside
// the old one and renamed over it only when every write succeeded.
#include "app/calltrace.h"
#include "app/numbers.h"
#include "app/config_format.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/startmessages.h"
#include "app/textfile.h"
#include "config/config_panel.h"
#include "geometry/convcl.h"
#include "platform/places.h"
#include "platform/system.h"
#include "platform/ui.h"

// The user's own copy: the install folder is read-only.
std::string configFilePath() { return settingsFileToWrite("config.txt"); }

namespace {
constexpr double INCHPERCM = 0.3937007874015748;

double single(double v) { return static_cast<double>(static_cast<float>(v)); }

// The text of a value that the reader gives back as itself. The reader keeps
// a decimal in single precision, which can move a value across the sixth
// decimal; then the value it would read is written instead, and that one
// comes back unchanged. `cycle` is what the next SAVE would write after the
// reader took the text in.
template <class Cycle>
std::string stable(double v, Cycle cycle) {
  std::string t = configDecimal(v);
  for (int k = 0; k < 4; ++k) {
    const std::string next = configDecimal(cycle(leadingDouble(t.c_str())));
    if (next == t) break;
    t = next;
  }
  return t;
}
}  // namespace

std::string composeConfigText(const TForm_Quorvik& f) {
  const bool metric = conv.metric == 1;
  // Lengths are written in the program's unit; the reader brings an inch
  // value back to cm in double precision (lines 4 and 5: in single).
  auto len = [metric](double cm) {
    return stable(metric ? cm : cm * INCHPERCM,
                  [metric](double v) { return metric ? single(v) : single(v) * 2.54 * INCHPERCM; });
  };
  auto tool = [metric](double cm) {
    return stable(metric ? cm : cm * INCHPERCM,
                  [metric](double v) { return metric ? single(v) : single(single(v) * 2.54) * INCHPERCM; });
  };
  // A negative hold distance or rate is no length but the marker for "never
  // hold the z axis" or "the rate the machine controller defines": it is
  // written as the -1 the file's comment names, in either unit.
  auto marker = [](double v, auto written) { return v < 0.0 ? configDecimal(-1.0) : written(v); };
  // Rates are read back in double precision: what was typed is written.
  auto rate = [metric, &marker](double cm) {
    return marker(cm, [metric](double c) {
      return stable(metric ? c : c * INCHPERCM, [metric](double v) { return metric ? v : v * 2.54 * INCHPERCM; });
    });
  };
  // The work area's size, in the program's unit, is read back in double
  // precision too.
  auto size = [](double v) { return stable(v, [](double read) { return read; }); };
  auto depth = [&len](byte linked, double cm) { return linked ? std::string("-1") : len(cm); };
  auto i = [](long long v) { return configInteger(v); };
  auto d = [](double v) { return stable(v, single); };
  const LatheDepths lathe = f.latheDepths();
  const std::string values[kConfigLines] = {
      i(f.languageselection),
      metric ? "0" : "1",
      d(f.continuousroutingtolerance),
      marker(f.holdzmaxdistance, tool),
      tool(f.drilldiameter),
      depth(f.depthofsinglecutlinked, f.depthofsinglecut),
      depth(f.depthofcutlinked, f.depthofcut),
      len(f.clearancetomaterial),
      f.firstroutlocation == 1 ? "1" : "2",
      rate(f.rapidmoverate),
      rate(f.cuttingmoverate),
      rate(f.downcutrate),
      i(f.invertxwithy),
      i(f.issuefeedrate),
      i(f.issueg61g64),
      i(f.group01style),
      i(f.toolzorigin),
      i(f.issuelinenumber),
      i(f.spindlerpm),
      i(f.feedrateonsameline),
      "0",
      i(f.peckdrilling),
      d(f.ellipsedeltadegree),
      i(f.scrollincrement),
      i(f.printcolor),
      i(f.parabolaexportdeltax),
      d(f.tracewidthcanvas),
      d(f.tracewidthprint),
      i(f.arrowlength),
      // A default size is written as -1, so that it comes back as the default.
      f.defaultworkwidth ? d(-1.0) : size(f.workareawidth),
      f.defaultworkheight ? d(-1.0) : size(f.workareaheight),
      i(f.printfilename),
      i(f.canvasdrawingcolor),
      i(f.canvasbackgroundcolor),
      depth(f.depthofsinglecutfinishlinked, f.depthofsinglecutfinish),
      depth(f.depthofcutfinishlinked, f.depthofcutfinish),
      i(f.lasermode ? 2 : f.torchmode ? 1 : 0),
      i(f.torchoffdwell),
      i(f.torchondwell),
      i(f.coordinatesystem ? 1 : 0),
      i(f.workspaceorigin),
      i(f.displaypointascross),
      i(f.printpointascross),
      i(f.gcodefileextension),
      i(f.axis4mode),
      d(f.axis4initialangle),
      d(f.axis4initialinput),
      d(f.axis4finalinput),
      d(f.axis4initialoutput),
      d(f.axis4finaloutput),
      d(f.axis4referencediameter),
      i(f.axis4angular),
      depth(lathe.roughlinked, lathe.rough),
      len(lathe.clearance),
      depth(lathe.finishlinked, lathe.finish),
      i(roundhalf(latheWholePasses(lathe.passes))),
  };
  std::string text;
  for (int k = 1; k <= kConfigLines; ++k) text += configLine(k, values[k - 1]);
  return text;
}

void TForm_ConfigPanel::SaveClickEvent() {
  TRACE("TForm_ConfigPanel::SaveClickEvent");
  const std::string path = configFilePath();
  SafeFileWriter out(path);
  // An empty path: the user's configuration folder could not be made.
  if (path.empty() || !out.open()) {
    ui().Beep();
    const std::string why = path.empty() ? std::string() : Form_Quorvik->writeFailureText(out.error(), path);
    ui().MessageBox(MessageTable[MsgConfigNotFound] + why, MessageTable[MsgWarningCaption], MB_OK);
    refocus = 1;
  } else {
    out.write(composeConfigText(*Form_Quorvik));
    if (out.commit()) {
      savesettingtext(1);
    } else {
      ui().Beep();
      ui().MessageBox(MessageTable[206] + Form_Quorvik->writeFailureText(out.error(), path),
                      MessageTable[MsgWarningCaption], MB_OK);
      refocus = 1;
    }
  }
  leavePanel();
}
