// Configuration > Configuration Panel: the dialog is filled from the main
// form's settings while it is hidden (so its handlers stay quiet), put in
// the applied state and shown.
#include <algorithm>
#include <cmath>

#include "app/calltrace.h"
#include "app/config_format.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "config/config_panel.h"
#include "geometry/convcl.h"
#include "platform/guarded.h"

namespace {
// 1 / 2.54, used here to show a custom tool's diameter, held in cm, in inches.
constexpr double INCHPERCM = 0.3937007874015748;

void tick(TForm_ConfigPanel* d, const char* name, bool on) { d->R(name)->SetChecked(on); }

// The parabola step, a whole number of machine units that a typed step was
// rounded to, as the dialog shows it (at least four decimals): the step
// itself where a few decimals hold it exactly (0.0125 in, 0.03175 cm), else
// the shortest number that gives the same step back (0.05 cm typed, 283
// units, shows 0.0500).
std::string parabolaStepText(int32_t mu, bool metric) {
  // Machine units in one unit of the dialog: per cm, or per inch, which is 2.54 times as many.
  const double perunit = metric ? conv.cmtomach : conv.cmtomach * 2.54;
  const double v = mu / perunit;
  for (int digits = 4; digits <= 6; ++digits) {
    const std::string t = configNumberText(v, 4, digits);
    // The tolerance is relative, so it suits small and large steps alike. A step of 0 passes at
    // once because the comparison includes equality.
    if (std::fabs(StrToFloat(t) - v) <= 1e-9 * std::fabs(v)) return t;
  }
  for (int digits = 1; digits <= 6; ++digits) {
    const double shorter = StrToFloat(FloatToStrF(v, 7, digits));
    // A shorter number is accepted only if typing it would give the same whole number of machine
    // units: 0.05 cm rounds to 283 again, so the user sees the 0.05 that was typed. Trying few
    // digits first makes the shortest one win.
    if (roundhalf(shorter * perunit) == mu) return configNumberText(shorter, 4, std::max(4, digits));
  }
  // Reached when no number of up to six digits gives the step back; the plain value is shown
  // instead.
  return configNumberText(v, 4, 6);
}

// One radio of a group ticked by value, the others cleared.
void chooseRadio(TForm_ConfigPanel* d, std::initializer_list<const char*> group, int index) {
  // The others are cleared in a first pass and the chosen one is ticked in a second, so two radios
  // of the group are not left ticked. An index outside the group clears them all and ticks none,
  // which is why callers bring the value into range first.
  int i = 0;
  for (const char* n : group) {
    if (i != index) d->R(n)->SetChecked(false);
    ++i;
  }
  i = 0;
  for (const char* n : group)
    if (i++ == index) d->R(n)->SetChecked(true);
}
}  // namespace

void TForm_Quorvik::bindConfigMenu() {
  menuitem("OpenConfigurationPanel1")->OnClick = guarded([this] { Configuration1Click(); });
}

// Writes the main form's settings into the dialog in the dialog's unit, and changes no setting.
// RadioButton5 must already show the wanted unit. It runs both on the hidden dialog when opening
// and on the visible one during a unit switch.
void TForm_Quorvik::configdispvalunitchangefunc() {
  TRACE("TForm_Quorvik::configdispvalunitchangefunc");
  TForm_ConfigPanel* d = Form_ConfigPanel;
  const bool metric = d->R("RadioButton5")->Checked();
  const bool appMetric = conv.metric == 1;
  // The work area is held in the program's unit while lengths are held in cm, so this conversion
  // needs to know both units.
  auto size = [&](double v) { return configWorkSizeText(v, appMetric, metric); };
  // Box and edit always go together: a ticked box means a locked edit. The box is set first
  // because in a visible dialog its handler may write the edit too, and the text written
  // afterwards has to stand. A null box is for edits without one.
  auto show = [&](const char* box, const char* edit, bool greyed, const std::string& text) {
    if (box) d->C(box)->SetChecked(greyed);
    d->showValue(d->E(edit), text);
    setEditActive(d->E(edit), !greyed);
  };
  // The same pair linkedDepthText returns: 0.4 cm or 0.157 in.
  const char* linked = metric ? "0.4" : "0.157";
  show("CheckBox6", "EditWidth", defaultworkwidth, defaultworkwidth ? (metric ? "58.7" : "23.1") : size(workareawidth));
  show("CheckBox7", "EditHeight", defaultworkheight,
       defaultworkheight ? (metric ? "38.4" : "15.1") : size(workareaheight));
  show("CheckBox3", "Edit5", depthofsinglecutlinked,
       depthofsinglecutlinked ? linked : configLengthText(depthofsinglecut, metric));
  show("CheckBox2", "Edit4", depthofcutlinked, depthofcutlinked ? linked : configLengthText(depthofcut, metric));
  show("CheckBox8", "Edit6", depthofsinglecutfinishlinked,
       depthofsinglecutfinishlinked ? linked : configLengthText(depthofsinglecutfinish, metric));
  show("CheckBox1", "Edit2", depthofcutfinishlinked,
       depthofcutfinishlinked ? linked : configLengthText(depthofcutfinish, metric));
  // The lathe sheet shows the lathe's own values, whatever milling's are.
  if (cnclathe) {
    const LatheDepths lathe = latheDepths();
    show("CheckBox20", "Edit21", lathe.roughlinked, d->latheDepthText(true, lathe.roughlinked, lathe.rough));
    show("CheckBox21", "Edit22", lathe.finishlinked, d->latheDepthText(false, lathe.finishlinked, lathe.finish));
    show(nullptr, "Edit27", false, configLengthText(lathe.clearance, metric));
    show(nullptr, "Edit28", false, passCountText(lathe.passes));
  }
  // 0.3175 cm is 0.125 in and 0.47625 cm is 0.1875 in. The tolerance is needed because a diameter
  // read back in single precision is not exactly either number; 0.31750001 still ticks the fixed
  // tool, while 0.318 counts as custom.
  if (std::fabs(drilldiameter - 0.3175) < 0.0001 || std::fabs(drilldiameter - 0.47625) < 0.0001) {
    const bool first = std::fabs(drilldiameter - 0.3175) < 0.0001;
    d->R("RadioButton8")->SetChecked(false);
    d->R(first ? "RadioButton9" : "RadioButton7")->SetChecked(false);
    d->R(first ? "RadioButton7" : "RadioButton9")->SetChecked(true);
    show(nullptr, "Edit3", true, "");
  } else {
    d->R("RadioButton7")->SetChecked(false);
    d->R("RadioButton9")->SetChecked(false);
    d->R("RadioButton8")->SetChecked(true);
    show(nullptr, "Edit3", false,
         metric ? FloatToStrF(drilldiameter, 6, 8) : FloatToStrF(drilldiameter * INCHPERCM, 7, 8));
  }
  show(nullptr, "Edit29", false, configLengthText(holdzmaxdistance, metric));
  // With a laser or torch this edit holds a dwell, a whole number that no unit switch converts;
  // otherwise it holds the clearance.
  show(nullptr, "Edit7", false,
       lasermode || torchmode ? IntToStr(torchondwell) : configLengthText(clearancetomaterial, metric));
  const struct {
    const char *box, *edit;
    double rate;
  } rates[3] = {{"CheckBox13", "Edit8", rapidmoverate},
                {"CheckBox14", "Edit9", cuttingmoverate},
                {"CheckBox15", "Edit10", downcutrate}};
  for (const auto& r : rates) {
    // A negative rate is the marker for one left to the machine controller, so -1 ticks the box
    // and empties the edit. A rate of 0 is shown as a number.
    const bool controller = r.rate < 0.0;
    show(r.box, r.edit, controller, controller ? "" : configRateText(r.rate, metric));
  }
  show(nullptr, "Edit17", false, parabolaStepText(parabolaexportdeltax, metric));
}

// The order matters: language and unit radio first, because the fill reads the unit from the
// radio, then the values, the lathe sheet, the applied mark, and showing the dialog last.
void TForm_Quorvik::Configuration1Click() {
  TRACE("TForm_Quorvik::Configuration1Click");
  TForm_ConfigPanel* d = Form_ConfigPanel;
  if (!d) return;
  // A value other than 1 or 2 falls back to RadioButton1.
  tick(d, languageselection == 1 ? "RadioButton2" : languageselection == 2 ? "RadioButton3" : "RadioButton1", true);
  d->LanguageRBClickfunc();
  if (conv.imperial) {
    tick(d, "RadioButton4", true);
    d->ImperialRBClickfunc();
  } else {
    tick(d, "RadioButton5", true);
    d->MetricRBClickfunc();
  }
  configdispvalunitchangefunc();

  chooseRadio(d, {"RadioButton6", "RadioButton10"}, firstroutlocation == 1 ? 0 : 1);
  // Shares its edit as Edit7 does: the off dwell with a laser or torch, else the spindle speed.
  d->E("Edit11")->SetText(IntToStr(lasermode || torchmode ? torchoffdwell : spindlerpm));
  setEditActive(d->E("Edit11"), true);
  chooseRadio(d, {"RadioButton21", "RadioButton22"}, toolzorigin ? 1 : 0);
  d->C("CheckBox4")->SetChecked(invertxwithy != 0);
  d->C("CheckBox5")->SetChecked(issuefeedrate != 0);
  d->C("CheckBox12")->SetChecked(issueg61g64 != 0);
  // The index is a place in the list: a set group01style ticks the first radio, whereas a set
  // toolzorigin ticks the second of its pair.
  chooseRadio(d, {"RadioButton19", "RadioButton20"}, group01style ? 0 : 1);
  d->C("CheckBox9")->SetChecked(issuelinenumber != 0);
  d->C("CheckBox10")->SetChecked(feedrateonsameline != 0);
  d->C("CheckBox11")->SetChecked(peckdrilling != 0);
  d->E("Edit12")->SetText(configNumberText(ellipsedeltadegree, 0, 6));
  d->E("Edit14")->SetText(configNumberText(tracewidthcanvas, 0, 6));
  d->E("Edit15")->SetText(configNumberText(tracewidthprint, 0, 6));
  d->E("Edit16")->SetText(IntToStr(arrowlength));
  d->E("Edit13")->SetText(IntToStr(scrollincrement));
  for (const char* n : {"Edit12", "Edit14", "Edit15", "Edit16", "Edit13"}) setEditActive(d->E(n), true);
  // A value out of range becomes 0, the group's first radio, so a stray number such as 9 still
  // leaves one ticked. The upper bound must stay one less than the number of radios in the group.
  auto in = [](int v, int lo, int hi) { return v >= lo && v <= hi ? v : 0; };
  // The order of the names carries the meaning, not the numbers in them: colour 2 is RadioButton36
  // and colour 3 is RadioButton35.
  chooseRadio(d,
              {"RadioButton33", "RadioButton34", "RadioButton36", "RadioButton35", "RadioButton37", "RadioButton38"},
              in(canvasdrawingcolor, 1, 5));
  chooseRadio(d, {"RadioButton39", "RadioButton40", "RadioButton42", "RadioButton41"},
              in(canvasbackgroundcolor, 1, 3));
  chooseRadio(d, {"RadioButton26", "RadioButton27", "RadioButton29", "RadioButton28", "RadioButton30"},
              in(printcolor, 1, 4));
  chooseRadio(d, {"RadioButton31", "RadioButton32"}, printfilename ? 0 : 1);
  chooseRadio(d, {"RadioButtonLeftHanded", "RadioButtonRightHanded"}, coordinatesystem ? 0 : 1);
  chooseRadio(d,
              {"RadioButtonTopLeft", "RadioButtonBottomLeft", "RadioButtonMiddle", "RadioButtonTopRight",
               "RadioButtonBottomRight"},
              in(workspaceorigin, 1, 4));
  chooseRadio(d, {"RadioButtonDisplayPointYes", "RadioButtonDisplayPointNo"}, displaypointascross ? 0 : 1);
  chooseRadio(d, {"RadioButtonPrintPointYes", "RadioButtonPrintPointNo"}, printpointascross ? 0 : 1);
  chooseRadio(d,
              {"RadioButtonGCodeFileExtensionNC", "RadioButtonGCodeFileExtensionNGC",
               "RadioButtonGCodeFileExtensionTAP", "RadioButtonGCodeFileExtensionCNC",
               "RadioButtonGCodeFileExtensionTXT", "RadioButtonGCodeFileExtensionGCD"},
              in(gcodefileextension, 1, 5));
  // Must follow the fill, so that it works on the new milling values.
  d->setcncmilltolathemillfunc();
  d->applysettingtext(1);
  // Stays disabled until leavePanel enables it again.
  SetContentEnabled(false);
  // From here the handlers respond, so a value written after this line would count as a change by
  // the user.
  d->Show();
  d->BringToFront();
}
