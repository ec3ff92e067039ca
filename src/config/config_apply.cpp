// APPLY: every input of the dialog is checked, converted and written into
// the main form's settings. A rejected input turns red and is never applied;
// the others of the same click are. A text that is no number at all ends
// APPLY at that edit with the conversion error.
#include <cmath>
#include <utility>

#include "app/calltrace.h"
#include "app/config_format.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "config/config_panel.h"
#include "dialogs/input_parameter.h"
#include "geometry/compute.h"
#include "geometry/convcl.h"
#include "platform/ui.h"

namespace {
// Reads the dialog edit by edit and leaves the results in the main form in centimetres, except the
// work area, which stays in the program's unit. Language and unit are switched first, because the
// later conversions depend on the unit. Each edit then goes through readNumber, a range test and
// mark, which colours it and raises one shared error flag. The tool diameter and hold distance
// must also survive a trip through the settings text in both units. At the end the flag decides
// between a warning and applysettingtext, while savesettingtext runs in both cases.
constexpr double INCHPERCM = 0.3937007874015748;
// The largest size a typed length, rate or step may have: every value the
// settings file holds then fits its line.
constexpr double APPLYLIMIT = 1000000.0;

// The text of an edit into `buffer`; false when it is empty. Letters raise
// the conversion error, which ends APPLY.
bool readNumber(TEdit* e, std::string& buffer, double& value) {
  // The buffer takes the text even when it is refused, and an empty edit leaves `value` as the
  // previous edit set it. Callers must therefore test the result before they use the number.
  // Infinity and NaN convert without an error, so they are turned away by the last line.
  buffer = e->Text();
  if (buffer.empty()) return false;
  value = StrToFloat(buffer);
  return std::isfinite(value);
}

// The flag is only ever raised here, so one refused edit is remembered to the end of APPLY
// whatever follows it. Accepting an edit paints it white again, which clears the red of an earlier
// click.
void mark(TEdit* e, bool accepted, bool& error) {
  e->SetColor(accepted ? clWhite : clRed);
  if (!accepted) error = true;
}

// A length as the settings file gives it back after it was written in the
// given unit: six decimals, single precision, inches back to centimetres.
float readBack(double cm, bool metric) {
  // Rounding to six decimals moves a value slightly: 1 cm written in inches is 0.393701, which
  // comes back as about 1.0000005 cm. A value right at a limit can cross it this way.
  const std::string text = configDecimal(metric ? cm : cm * INCHPERCM);
  const float v = static_cast<float>(leadingDouble(text.c_str()));
  return metric ? v : static_cast<float>(static_cast<double>(v) * 2.54);
}
// The file may be written in either unit: a value is taken only when both
// give it back.
bool toolReadsBack(double cm) {
  // The plain value is tested first, then its two rounded forms. Both limits are themselves
  // allowed.
  if (cm < kConfigToolMinCm || cm > kConfigToolMaxCm) return false;
  for (bool metric : {true, false}) {
    const float d = readBack(cm, metric);
    if (d < kConfigToolMinCm || d > kConfigToolMaxCm) return false;
  }
  return true;
}
// Only the upper limit is tested, and the limit itself is refused. The caller has already turned
// negative distances into 0.
bool holdReadsBack(double cm) {
  return cm < kConfigHoldMaxCm && readBack(cm, true) < kConfigHoldMaxCm && readBack(cm, false) < kConfigHoldMaxCm;
}
}  // namespace

// The lathe sheet's depths into the lathe's values: roughing and finishing per pass with their links
// to the material, the clearance, and a whole number of finishing passes.
void TForm_ConfigPanel::applyLatheDepths(bool& error) {
  // All changes go into a local copy that is stored in one step at the end. If a text raises the
  // conversion error halfway, the main form keeps its lathe depths whole instead of half changed.
  TForm_Quorvik* f = Form_Quorvik;
  const double toCm = conv.metric == 1 ? 1.0 : 2.54;
  LatheDepths lathe = f->latheDepths();
  double v = 0.0;
  // One row ties a link box and its edit to the two members they control, so roughing and
  // finishing share the same loop.
  struct Depth {
    const char *box, *edit;
    double LatheDepths::*value;
    uint8_t LatheDepths::*linked;
    double linkedcm;
  };
  static const Depth depths[2] = {
      {"CheckBox20", "Edit21", &LatheDepths::rough, &LatheDepths::roughlinked, kLatheLinkedRoughDepthCm},
      {"CheckBox21", "Edit22", &LatheDepths::finish, &LatheDepths::finishlinked, kLatheLinkedFinishDepthCm}};
  for (const Depth& d : depths) {
    // A ticked box wins over its edit: the text is neither read nor checked, and the depth becomes
    // the fixed linked one.
    if (C(d.box)->Checked()) {
      lathe.*d.linked = 1;
      lathe.*d.value = d.linkedcm;
      continue;
    }
    const bool ok = readNumber(E(d.edit), depthtext_, v) && v >= 0.0 && v <= APPLYLIMIT;
    if (ok) {
      lathe.*d.linked = 0;
      // An accepted but untouched edit still unlinks the depth, yet the stored value stays.
      // Converting the displayed text again could shift it by rounding. A changed text is
      // converted: 0.5 typed in inches gives 1.27 cm.
      if (!untouched(d.edit)) lathe.*d.value = v * toCm;
    }
    mark(E(d.edit), ok, error);
  }
  {
    const bool ok = readNumber(E("Edit27"), valuetext_, v) && v >= 0.0 && v <= APPLYLIMIT;
    if (ok && !untouched("Edit27")) lathe.clearance = v * toCm;
    mark(E("Edit27"), ok, error);
  }
  {
    // A count: a fraction is refused, not rounded.
    const bool ok = readNumber(E("Edit28"), finishtext_, v) && v >= 0.0 && v <= kLatheMostFinishPasses &&
                    v == std::floor(v);
    // Zero passes is accepted, and 2.5 is refused because it differs from its floor. The count has
    // no unit, so it is stored as typed.
    if (ok) lathe.passes = v;
    mark(E("Edit28"), ok, error);
  }
  // A refused edit left its member of the copy alone, so storing the whole copy keeps the old
  // value for it.
  f->lathedepths = lathe;
  f->lathedepthskept = 1;
}

void TForm_ConfigPanel::ApplyClickEvent() {
  TRACE("TForm_ConfigPanel::ApplyClickEvent");
  apply();
}

// Settings are written as the edits are read, not gathered first. A conversion error therefore
// leaves those above the bad edit applied, and the save at the end is not reached. The order of
// the blocks matters where one value is checked against another.
void TForm_ConfigPanel::apply() {
  TForm_Quorvik* f = Form_Quorvik;
  bool error = false;

  // Language and unit: from here on, typed lengths are in the program's unit.
  if (R("RadioButton1")->Checked()) f->englishfunc();
  else if (R("RadioButton2")->Checked()) f->frenchfunc();
  else if (R("RadioButton3")->Checked()) f->spanishfunc();
  else f->englishfunc();
  if (R("RadioButton4")->Checked()) f->imperialfunc();
  else if (R("RadioButton5")->Checked()) f->metricfunc();
  // The main window's unit switch relabels some of this dialog's labels in
  // its own words; the dialog keeps its own captions.
  if (R("RadioButton4")->Checked()) ImperialRBClickfunc();
  else MetricRBClickfunc();
  // Read only after the unit switch above, so that the limits and conversions below match the unit
  // just chosen.
  const bool metric = conv.metric == 1;
  const double toCm = metric ? 1.0 : 2.54;

  // Work area. The default boxes decide the default flags: both ticked give
  // the larger preset; otherwise the edits are read (a ticked box's edit
  // holds the default size) and the typed size is applied.
  const bool defaultWidth = C("CheckBox6")->Checked(), defaultHeight = C("CheckBox7")->Checked();
  // The two size edits are not read in this branch, so whatever text they hold cannot raise an
  // error.
  if (defaultWidth && defaultHeight) {
    f->defaultworkwidth = f->defaultworkheight = 1;
    f->Work24x32func();
    setEditActive(E("EditWidth"), false);
    setEditActive(E("EditHeight"), false);
  } else {
    // The limits are round figures for each unit, not conversions of each other: 4000 inches is
    // 10160 cm.
    const double most = metric ? 10000.0 : 4000.0;
    double w = 0.0, h = 0.0;
    const bool okw = readNumber(E("EditWidth"), widthtext_, w) && w > 0.0 && w <= most;
    const bool okh = readNumber(E("EditHeight"), heighttext_, h) && h > 0.0 && h <= most;
    if (!okw) mark(E("EditWidth"), false, error);
    if (!okh) mark(E("EditHeight"), false, error);
    // Width and height are applied as a pair. If one is refused, the other is not applied either
    // and the previous work area stays.
    if (okw && okh) {
      // The work area is kept in the program's unit, so neither the stored nor the typed size is
      // converted here.
      if (untouched("EditWidth")) w = f->workareawidth;
      if (untouched("EditHeight")) h = f->workareaheight;
      f->customworkwidth = w;
      f->customworkheight = h;
      f->defaultworkwidth = defaultWidth ? 1 : 0;
      f->defaultworkheight = defaultHeight ? 1 : 0;
      f->workareawidth = w;
      f->workareaheight = h;
      compute.worksize();
      const double wc = w * toCm, hc = h * toCm;
      // The presets are recognised in centimetres within a millionth, since a size typed in inches
      // rarely converts exactly. A width of 15 inches gives 38.1 cm and fits the small preset, but
      // the height must fit too.
      const bool small = wc >= 38.099999 && wc <= 38.100001 && hc >= 22.199999 && hc <= 22.200001;
      const bool large = wc >= 58.699999 && wc <= 58.700001 && hc >= 38.399999 && hc <= 38.400001;
      f->menuitem("Work12x16")->SetChecked(small);
      f->menuitem("Work24x32")->SetChecked(large);
      f->menuitem("WorkCustom2")->SetChecked(!small && !large);
      if (small || large) {
        f->menuitem("WorkCustom2")->SetCaption(MessageTable[462]);
      } else {
        // The prefixes are indexed by the language number, so the range test below guards the
        // array. The caption shows the texts as typed.
        static const char* const prefixes[3] = {"Custom : ", "Utilisateur : ", "Trabajo : "};
        const int lang = f->languageselection;
        if (lang >= 0 && lang <= 2)
          f->menuitem("WorkCustom2")
              ->SetCaption(metric ? prefixes[lang] + widthtext_ + "cmx" + heighttext_ + "cm"
                                  : prefixes[lang] + widthtext_ + "\"x" + heighttext_ + "\"");
      }
      // The edit of a ticked default box may be disabled, and then it gets the inactive colour
      // instead of white.
      for (const char* n : {"EditWidth", "EditHeight"})
        E(n)->SetColor(E(n)->Enabled() ? clWhite : clInactiveCaption);
    }
  }

  // Depths, tool diameter and first rout location. Milling's depths come
  // from the milling sheet, the lathe's from the lathe sheet: a value
  // changes only where the user changed it.
  double v = 0.0;
  // Linked roughing gives each material its own depth per pass. Unlinked, the one typed depth is
  // given to all of them.
  if (C("CheckBox3")->Checked()) {
    f->depthofsinglecutlinked = 1;
    f->depthofsinglecut = 0.4;
    f->plasticsinglecut = 0.4;
    f->aluminumsinglecut = 0.2;
    f->woodsinglecut = 2.54;
    f->othersinglecut = 6.0;
  } else {
    // The link flag follows the box even when the text is refused; the depths then keep their
    // values.
    f->depthofsinglecutlinked = 0;
    const bool ok = readNumber(E("Edit5"), depthtext_, v) && v >= 0.0 && v <= APPLYLIMIT;
    if (ok) {
      f->customfinishdepth = v;
      // The right side is worked out before any of the assignments, so an untouched edit spreads
      // the current depth to every material.
      f->depthofsinglecut = f->plasticsinglecut = f->aluminumsinglecut = f->woodsinglecut = f->othersinglecut =
          untouched("Edit5") ? f->depthofsinglecut : v * toCm;
    }
    mark(E("Edit5"), ok, error);
  }
  if (C("CheckBox2")->Checked()) {
    f->depthofcutlinked = 1;
    f->depthofcut = 0.4;
  } else {
    f->depthofcutlinked = 0;
    const bool ok = readNumber(E("Edit4"), depthtext_, v) && v >= 0.0 && v <= APPLYLIMIT;
    if (ok) {
      f->customdepthofcut = v;
      f->depthofcut = untouched("Edit4") ? f->depthofcut : v * toCm;
      f->menuitem("DepthofCut1")->SetChecked(true);
      f->menuitem("DepthofCut500cm1")->SetChecked(false);
      // The caption is built from the stored centimetres after the update, so an untouched edit
      // shows the kept depth: 0.4 cm appears as about 0.15748 inches.
      f->menuitem("DepthofCut1")
          ->SetCaption(MessageTable[433] + (metric ? FloatToStrF(f->depthofcut, 6, 4) + "cm"
                                                   : FloatToStrF(f->depthofcut * INCHPERCM, 7, 5) + "\""));
    }
    mark(E("Edit4"), ok, error);
  }
  if (C("CheckBox8")->Checked()) {
    f->depthofsinglecutfinishlinked = 1;
    f->depthofsinglecutfinish = 0.4;
  } else {
    f->depthofsinglecutfinishlinked = 0;
    const bool ok = readNumber(E("Edit6"), finishtext_, v) && v >= 0.0 && v <= APPLYLIMIT;
    if (ok) {
      f->customfinishdepth = v;
      f->depthofsinglecutfinish = untouched("Edit6") ? f->depthofsinglecutfinish : v * toCm;
    }
    mark(E("Edit6"), ok, error);
  }
  if (C("CheckBox1")->Checked()) {
    f->depthofcutfinishlinked = 1;
    f->depthofcutfinish = 0.4;
  } else {
    f->depthofcutfinishlinked = 0;
    bool ok = readNumber(E("Edit2"), finishtext_, v) && v >= 0.0 && v <= APPLYLIMIT;
    if (ok) {
      f->customdepthofcut = v;
      const double finish = untouched("Edit2") ? f->depthofcutfinish : v * toCm;
      // The roughing depth compared here was set earlier in this same call, so that block must
      // stay above this one. The 0.001 cm of slack absorbs rounding: against a roughing depth of
      // 0.4, 0.3995 passes and 0.398 is refused. The test applies to milling only.
      if (cncmilling && finish + 0.001 < f->depthofsinglecut) {
        ok = false;
        ui().MessageBox(
            "The {Finish Depth of Cut} must be greater \nthan the {Depth of Cut Per Pass : Roughing}.", "Warning !",
            MB_OK);
        refocus = 1;
      } else {
        f->depthofcutfinish = finish;
      }
    }
    mark(E("Edit2"), ok, error);
  }
  if (cnclathe) applyLatheDepths(error);
  if (R("RadioButton7")->Checked() || R("RadioButton9")->Checked()) {
    const bool first = R("RadioButton7")->Checked();
    // The two fixed tools are 1/8 and 3/16 inch, held in centimetres.
    f->drilldiameter = first ? 0.3175 : 0.47625;
    f->menuitem("BiteDremel181")->SetChecked(first);
    f->menuitem("DrillDiameter04763cm1")->SetChecked(!first);
    f->menuitem("DrillCustom1")->SetChecked(false);
    f->menuitem("DrillCustom1")->SetCaption(MessageTable[464]);
    f->drillpixels = drillPixelsFor(f->drilldiameter);
  } else if (R("RadioButton8")->Checked()) {
    bool ok = readNumber(E("Edit3"), drilltext_, v);
    if (ok) {
      f->customdrilldiameter = v;
      // The typed number must lie in the range of its unit, and the converted diameter must also
      // come back from the settings file in either unit.
      ok = (metric ? v >= 0.0025 && v <= 26.0 : v >= 0.001 && v <= 10.1) && toolReadsBack(v * toCm);
    }
    if (ok) {
      f->menuitem("BiteDremel181")->SetChecked(false);
      f->menuitem("DrillDiameter04763cm1")->SetChecked(false);
      f->menuitem("DrillCustom1")->SetChecked(true);
      f->drilldiameter = untouched("Edit3") ? f->drilldiameter : v * toCm;
      f->menuitem("DrillCustom1")
          ->SetCaption(MessageTable[432] + (metric ? FloatToStrF(f->drilldiameter, 6, 8) + "cm"
                                                   : FloatToStrF(f->drilldiameter * INCHPERCM, 7, 8) + "\""));
      // The pixel size is derived from the diameter, so it has to be renewed after each change of
      // it.
      f->drillpixels = drillPixelsFor(f->drilldiameter);
    }
    mark(E("Edit3"), ok, error);
  }
  if (R("RadioButton6")->Checked()) {
    f->firstroutlocation = 1;
    R("RadioButton10")->SetChecked(false);
  } else {
    // Anything but the first choice counts as location 3, and the radio is ticked to match, so the
    // dialog shows what was stored.
    f->firstroutlocation = 3;
    R("RadioButton10")->SetChecked(true);
  }

  // Hold distance, clearance or dwell times, spindle, tool origin, rates.
  if (readNumber(E("Edit29"), valuetext_, v)) {
    // A negative distance is stored as 0 rather than refused. An untouched edit uses the stored
    // distance, which still has to pass the check.
    const double cm = untouched("Edit29") ? f->holdzmaxdistance : v > 0.0 ? v * toCm : 0.0;
    const bool ok = holdReadsBack(cm);
    if (ok) f->holdzmaxdistance = cm;
    mark(E("Edit29"), ok, error);
  } else {
    mark(E("Edit29"), false, error);
  }
  // Edit7 and Edit11 have two meanings: whole-number dwell times in laser or torch mode, otherwise
  // the clearance and the spindle speed. Dwell times are stored without unit conversion.
  const bool dwell = f->lasermode || f->torchmode;
  if (dwell) {
    valuetext_ = E("Edit7")->Text();
    const bool ok = !valuetext_.empty();
    const int32_t n = ok ? StrToInt(valuetext_) : 0;
    const bool inRange = ok && n >= 0 && n <= 1000000;
    if (inRange) f->torchondwell = n;
    mark(E("Edit7"), inRange, error);
  } else {
    const bool ok = readNumber(E("Edit7"), valuetext_, v) && v <= APPLYLIMIT;
    // No lower limit is tested above because anything below zero becomes 0 here: -2 is accepted
    // and stored as 0.
    if (ok && !untouched("Edit7")) f->clearancetomaterial = v > 0.0 ? v * toCm : 0.0;
    mark(E("Edit7"), ok, error);
  }
  if (dwell) {
    valuetext_ = E("Edit11")->Text();
    const bool ok = !valuetext_.empty();
    const int32_t n = ok ? StrToInt(valuetext_) : 0;
    const bool inRange = ok && n >= 0 && n <= 1000000;
    if (inRange) f->torchoffdwell = n;
    mark(E("Edit11"), inRange, error);
  } else {
    const bool ok = readNumber(E("Edit11"), valuetext_, v) && v >= -1000000.0 && v <= 1000000.0;
    // A negative speed is allowed, down to the same size as the positive limit.
    if (ok) f->spindlerpm = truncint(v);
    mark(E("Edit11"), ok, error);
  }
  f->toolzorigin = R("RadioButton21")->Checked() ? 0 : 1;
  struct Rate {
    const char *box, *edit;
    double TForm_Quorvik::*member;
  };
  static const Rate rates[3] = {{"CheckBox13", "Edit8", &TForm_Quorvik::rapidmoverate},
                                {"CheckBox14", "Edit9", &TForm_Quorvik::cuttingmoverate},
                                {"CheckBox15", "Edit10", &TForm_Quorvik::downcutrate}};
  for (const Rate& r : rates) {
    if (C(r.box)->Checked()) {
      // Minus one marks a rate whose box is ticked. Typed rates must be at least 0, so the two
      // cannot be confused.
      f->*r.member = -1.0;
      continue;
    }
    const bool ok = readNumber(E(r.edit), valuetext_, v) && v >= 0.0 && v <= APPLYLIMIT;
    if (ok && !untouched(r.edit)) f->*r.member = v * toCm;
    mark(E(r.edit), ok, error);
  }

  // G-code options and display tolerances.
  f->invertxwithy = C("CheckBox4")->Checked() ? 1 : 0;
  f->issuefeedrate = C("CheckBox5")->Checked() ? 1 : 0;
  f->issueg61g64 = C("CheckBox12")->Checked() ? 1 : 0;
  f->group01style = R("RadioButton19")->Checked() ? 1 : 0;
  f->issuelinenumber = C("CheckBox9")->Checked() ? 1 : 0;
  f->feedrateonsameline = C("CheckBox10")->Checked() ? 1 : 0;
  f->peckdrilling = C("CheckBox11")->Checked() ? 1 : 0;
  {
    const bool ok = readNumber(E("Edit12"), valuetext_, v) && v >= 0.0 && v <= APPLYLIMIT;
    if (ok) {
      f->ellipsedeltadegree = v;
      // A step from 0 up to 0.1 is raised to 0.1 instead of refused, and the edit is rewritten to
      // show the value in use.
      if (v < 0.1) {
        f->ellipsedeltadegree = 0.1;
        E("Edit12")->SetText("0.1");
      }
    }
    mark(E("Edit12"), ok, error);
  }
  {
    bool ok = readNumber(E("Edit17"), valuetext_, v) && v >= 0.0;
    ok = ok && (metric ? v >= 0.01 && v <= 1.0 : v >= 0.004 && v <= 0.4);
    // The step goes from the typed unit to centimetres, then to machine units, and is rounded last
    // so that only one rounding occurs here.
    if (ok && !untouched("Edit17")) f->parabolaexportdeltax = roundhalf(v * toCm * conv.cmtomach);
    mark(E("Edit17"), ok, error);
  }
  for (const char* n : {"Edit14", "Edit15"}) {
    const bool ok = readNumber(E(n), valuetext_, v);
    if (ok) {
      // A width outside 0.5 to 1.5 is replaced by 1.0 and counts as accepted: typing 3 shows 1.0
      // on a white edit. Only an empty or non-finite entry is marked red here.
      if (v < 0.5 || v > 1.5) {
        v = 1.0;
        E(n)->SetText("1.0");
      }
      (std::string(n) == "Edit14" ? f->tracewidthcanvas : f->tracewidthprint) = v;
    }
    mark(E(n), ok, error);
  }
  {
    const bool ok = readNumber(E("Edit16"), valuetext_, v);
    if (ok) {
      f->arrowlength = truncint(v);
      // The range is tested on the whole number, not on the typed text. Outside 2 to 20 the length
      // falls back to 8.
      if (f->arrowlength < 2 || f->arrowlength > 20) {
        f->arrowlength = 8;
        E("Edit16")->SetText("8");
      }
    }
    mark(E("Edit16"), ok, error);
  }
  {
    // A count below one would not come back from the settings file.
    const bool ok = readNumber(E("Edit13"), valuetext_, v) && v > 0.0 && truncint(v) >= kConfigScrollMin;
    if (ok) {
      f->scrollincrement = truncint(v);
      // Too large a count is cut to the maximum, while one that is too small was refused above.
      if (f->scrollincrement > kConfigScrollMax) {
        f->scrollincrement = kConfigScrollMax;
        E("Edit13")->SetText("100");
      }
    }
    mark(E("Edit13"), ok, error);
  }

  // Colours and display choices: the first ticked radio of a group decides.
  auto first = [this](std::initializer_list<std::pair<const char*, int>> group, int none) {
    // The group is searched in the order written, and `none` is the value when no radio of it is
    // ticked.
    for (const auto& [name, value] : group)
      if (R(name)->Checked()) return value;
    return none;
  };
  f->canvasdrawingcolor = first({{"RadioButton33", 0}, {"RadioButton34", 1}, {"RadioButton36", 2},
                                 {"RadioButton35", 3}, {"RadioButton37", 4}, {"RadioButton38", 5}},
                                0);
  f->canvasbackgroundcolor =
      first({{"RadioButton39", 0}, {"RadioButton40", 1}, {"RadioButton42", 2}, {"RadioButton41", 3}}, 0);
  f->printcolor = first({{"RadioButton26", 0}, {"RadioButton27", 1}, {"RadioButton29", 2}, {"RadioButton28", 3},
                         {"RadioButton30", 4}},
                        0);
  f->printfilename = static_cast<byte>(first({{"RadioButton31", 1}, {"RadioButton32", 0}}, 1));
  f->coordinatesystem = static_cast<byte>(first({{"RadioButtonLeftHanded", 1}, {"RadioButtonRightHanded", 0}}, 1));
  f->workspaceorigin = first({{"RadioButtonTopLeft", 0}, {"RadioButtonBottomLeft", 1}, {"RadioButtonMiddle", 2},
                              {"RadioButtonTopRight", 3}, {"RadioButtonBottomRight", 4}},
                             0);
  f->displaypointascross =
      static_cast<byte>(first({{"RadioButtonDisplayPointYes", 1}, {"RadioButtonDisplayPointNo", 0}}, 1));
  f->printpointascross = R("RadioButtonPrintPointYes")->Checked() ? 1 : 0;
  f->gcodefileextension = first({{"RadioButtonGCodeFileExtensionNC", 0}, {"RadioButtonGCodeFileExtensionNGC", 1},
                                 {"RadioButtonGCodeFileExtensionTAP", 2}, {"RadioButtonGCodeFileExtensionCNC", 3},
                                 {"RadioButtonGCodeFileExtensionTXT", 4}, {"RadioButtonGCodeFileExtensionGCD", 5}},
                                0);
  f->loadaxispicturefunc();

  if (cnclathe) {
    // The lathe sheet has its own pair of size edits. They copy text, colour and enabled state, so
    // a refused size is red on both sheets; the copying must come after the sizes were marked.
    static const char* const pairs[2][2] = {{"EditWidth", "Edit1"}, {"EditHeight", "Edit18"}};
    for (const auto& p : pairs) {
      E(p[1])->SetText(E(p[0])->Text());
      E(p[1])->SetColor(E(p[0])->Color());
      E(p[1])->SetEnabled(E(p[0])->Enabled());
    }
  }
  setcncmilltolathemillfunc();
  if (error) {
    ui().MessageBox(
        "User input(s) invalid entry or out of range value. The invalid input(s) are shown in red. The invalid "
        "input(s) will not be applied. Please correct the invalid input(s) and click [APPLY] again.",
        "Warning !", MB_OK);
    refocus = 1;
  } else {
    // Reached only when every edit was accepted.
    applysettingtext(1);
  }
  // Saved even after a refusal: the accepted inputs of this click are already in the main form,
  // and the refused ones still have their earlier values there.
  savesettingtext(0);
}
