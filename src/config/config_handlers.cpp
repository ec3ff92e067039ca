// The dialog's handlers: option controls that govern an edit, the unit and
// language radios, closing, and the change tracking of every value control.
// Every handler does nothing while the dialog is hidden: it is filled while
// hidden, and the fill's own writes must not count as changes.
#include <functional>

#include "app/calltrace.h"
#include "app/config_format.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "config/config_panel.h"
#include "geometry/convcl.h"
#include "platform/guarded.h"
#include "platform/ui.h"

namespace {
// Inches in one centimetre, 1 / 2.54. The main form holds the drill diameter in cm, so 0.3175 cm
// times this gives 0.125 in for an imperial dialog.
constexpr double INCHPERCM = 0.3937007874015748;

}  // namespace

// Enabled state and colour are set together, so a locked edit can be told from an open one at a
// glance. The text is left alone: callers write it themselves, before or after this call.
void setEditActive(TEdit* e, bool active) {
  e->SetEnabled(active);
  e->SetColor(active ? clWhite : clInactiveCaption);
}

// ---- change tracking ----

// The common tail of every handler: a change made on any sheet but Quick
// Setting clears the preset marks; the settings are no longer current.
void TForm_ConfigPanel::changed(bool units, void (TForm_ConfigPanel::*latheStep)(TControl*), TControl* sender) {
  // While hidden, the dialog is being filled from the main form, and those writes must leave the
  // applied state as it is.
  if (!Visible()) return;
  // Callers pass units as true for edits whose text depends on cm or inch. During a unit switch
  // such a text changes without the user having typed anything, so it must not count here;
  // unitSwitch marks the settings as not current itself when it is done.
  if (units && convertingunits) return;
  if (latheStep && cnclathe) (this->*latheStep)(sender);
  clearquicksetting();
  applysettingtext(0);
}

// Ties each control, looked up by name, to its handler. The lambdas hold plain pointers to the
// controls, so a control must live as long as its handler can run. Where one handler serves two
// controls that must be told apart, the control is passed along as the sender.
void TForm_ConfigPanel::bindHandlers() {
  TRACE("TForm_ConfigPanel::bindHandlers");
  Find<TButton>("Button2")->OnClick = guarded([this] { ApplyClickEvent(); });
  Find<TButton>("Button1")->OnClick = guarded([this] { SaveClickEvent(); });
  OnClose = guarded([this] { CloseWindowClicked(); });

  // Twin edits: whichever of the two the user changes is carried to the
  // other, so both sheets always show the same value.
  struct TwinEdit {
    const char *milling, *lathe;
    // True where the text is in cm or inches and is rewritten by a unit switch. Edit11 has false
    // because it shows a spindle speed or a dwell, which read the same in both units.
    bool units;
  };
  static const TwinEdit twins[] = {{"EditWidth", "Edit1", true}, {"EditHeight", "Edit18", true},
                                   {"Edit7", "Edit19", true},    {"Edit11", "Edit20", false},
                                   {"Edit8", "Edit24", true},    {"Edit9", "Edit25", true},
                                   {"Edit10", "Edit26", true}};
  for (const TwinEdit& t : twins) {
    TEdit* m = E(t.milling);
    TEdit* l = E(t.lathe);
    // Typing 12 in EditWidth puts 12 in Edit1. The handler of Edit1 then finds both texts equal
    // and stops, so the copy does not travel back, and changed() is called from here.
    m->OnChange = guarded([this, t, m, l] {
      if (!Visible() || (t.units && convertingunits)) return;
      if (cnclathe) l->SetText(m->Text());
      changed(t.units, nullptr, m);
    });
    l->OnChange = guarded([this, t, m, l] {
      if (!Visible() || (t.units && convertingunits)) return;
      // The copy its twin just made: the twin's own handler did the rest.
      if (cnclathe && l->Text() == m->Text()) return;
      // Milling's handler runs inside this SetText and offers the same text back to the lathe's
      // edit. The equality test above ends that exchange after one round.
      if (cnclathe) m->SetText(l->Text());
      changed(t.units, nullptr, l);
    });
  }
  // The depths are each machine's own: milling's on the milling sheet, the
  // lathe's on the lathe sheet.
  for (const char* n : {"Edit2", "Edit4", "Edit5", "Edit6", "Edit21", "Edit22", "Edit27", "Edit28"})
    E(n)->OnChange = guarded([this] { changed(true, nullptr, nullptr); });
  // The custom tool edits follow each other while their pages show a custom tool.
  E("Edit3")->OnChange = guarded([this] {
    if (!Visible() || convertingunits) return;
    // The lathe sheet may show another tool than milling's. Unless RadioButton59 is ticked there,
    // Edit23 belongs to that other choice and must not be overwritten by milling's diameter.
    if (cnclathe && R("RadioButton59")->Checked()) E("Edit23")->SetText(E("Edit3")->Text());
    changed(true, nullptr, nullptr);
  });
  E("Edit23")->OnChange = guarded([this] {
    if (!Visible() || convertingunits) return;
    // With RadioButton64 ticked, the lathe's text stays its own and milling's diameter in Edit3 is
    // left untouched.
    if (cnclathe && !R("RadioButton64")->Checked()) E("Edit3")->SetText(E("Edit23")->Text());
    changed(true, nullptr, nullptr);
  });
  // Twin radio buttons.
  static const char* const twinRadios[4][2] = {{"RadioButton6", "RadioButton60"},
                                               {"RadioButton10", "RadioButton61"},
                                               {"RadioButton21", "RadioButton62"},
                                               {"RadioButton22", "RadioButton63"}};
  for (const auto& t : twinRadios) {
    TRadioButton* m = R(t[0]);
    TRadioButton* l = R(t[1]);
    // A click leaves a radio ticked, so the twin is simply set to true; there is no cleared state
    // to carry over as there is with a check box.
    m->OnClick = guarded([this, l] {
      if (!Visible()) return;
      if (cnclathe) l->SetChecked(true);
      changed(false, nullptr, nullptr);
    });
    l->OnClick = guarded([this, m] {
      if (!Visible()) return;
      if (cnclathe) m->SetChecked(true);
      changed(false, nullptr, nullptr);
    });
  }
  // Controls without a twin only mark the change.
  for (const char* n : {"CheckBox4", "CheckBox5", "CheckBox12", "CheckBox9", "CheckBox10", "CheckBox11"})
    C(n)->OnClick = guarded([this] { changed(false, nullptr, nullptr); });
  // Edit17 and Edit29 are rewritten by a unit switch as well, although false is passed for them.
  // The two calls their handlers then lead to are the same ones unitSwitch makes at its own end.
  for (const char* n : {"Edit12", "Edit17", "Edit14", "Edit15", "Edit16", "Edit13", "Edit29"})
    E(n)->OnChange = guarded([this] { changed(false, nullptr, nullptr); });
  for (const char* n :
       {"RadioButton19", "RadioButton20", "RadioButton33", "RadioButton34", "RadioButton36", "RadioButton35",
        "RadioButton37", "RadioButton38", "RadioButton39", "RadioButton40", "RadioButton42", "RadioButton41",
        "RadioButton26", "RadioButton27", "RadioButton29", "RadioButton28", "RadioButton30", "RadioButton31",
        "RadioButton32", "RadioButtonLeftHanded", "RadioButtonRightHanded", "RadioButtonTopLeft",
        "RadioButtonBottomLeft", "RadioButtonMiddle", "RadioButtonTopRight", "RadioButtonBottomRight",
        "RadioButtonGCodeFileExtensionNC", "RadioButtonGCodeFileExtensionNGC", "RadioButtonGCodeFileExtensionTAP",
        "RadioButtonGCodeFileExtensionCNC", "RadioButtonGCodeFileExtensionTXT", "RadioButtonGCodeFileExtensionGCD",
        "RadioButtonDisplayPointYes", "RadioButtonDisplayPointNo", "RadioButtonPrintPointYes",
        "RadioButtonPrintPointNo"})
    R(n)->OnClick = guarded([this] { changed(false, nullptr, nullptr); });

  // Option controls, bound to both twins.
  for (const char* n : {"CheckBox6", "CheckBox16"}) {
    TCheckBox* b = C(n);
    // The clicked box goes along as the sender, because boxFamily has to know which of the two
    // twins decides.
    b->OnClick = guarded([this, b] { WidthClickEvent(b); });
  }
  for (const char* n : {"CheckBox7", "CheckBox17"}) {
    TCheckBox* b = C(n);
    b->OnClick = guarded([this, b] { HeightClickEvent(b); });
  }
  // These two boxes share a handler but not a state. The sender tells perPassLink whose depth is
  // meant, milling's or the lathe's, and the other box stays as it is.
  for (const char* n : {"CheckBox3", "CheckBox20"}) {
    TCheckBox* b = C(n);
    b->OnClick = guarded([this, b] { RoughCutPerPassClickEvent(b); });
  }
  for (const char* n : {"CheckBox8", "CheckBox21"}) {
    TCheckBox* b = C(n);
    b->OnClick = guarded([this, b] { FinishCutPerPassClickEvent(b); });
  }
  C("CheckBox2")->OnClick = guarded([this] { RoughCutClickEvent(); });
  C("CheckBox1")->OnClick = guarded([this] { FinishCutClickEvent(); });
  // Either sheet's radio leads to the same handler, which ticks the radios of both sheets, so no
  // sender is needed.
  for (const char* n : {"RadioButton7", "RadioButton57"}) R(n)->OnClick = guarded([this] { Drill125ClickEvent(); });
  for (const char* n : {"RadioButton9", "RadioButton58"}) R(n)->OnClick = guarded([this] { Drill1875ClickEvent(); });
  for (const char* n : {"RadioButton8", "RadioButton59"}) R(n)->OnClick = guarded([this] { DrillCustomClickEvent(); });
  C("CheckBox13")->OnClick = guarded([this] { RapidRateClickEvent(); });
  C("CheckBox14")->OnClick = guarded([this] { CutRateClickEvent(); });
  C("CheckBox15")->OnClick = guarded([this] { DownRateClickEvent(); });
  // A lathe rate box takes its milling twin along, whose handler does the rest.
  static const char* const rateTwins[3][2] = {
      {"CheckBox18", "CheckBox13"}, {"CheckBox19", "CheckBox14"}, {"CheckBox22", "CheckBox15"}};
  for (const auto& t : rateTwins) {
    TCheckBox* l = C(t[0]);
    TCheckBox* m = C(t[1]);
    l->OnClick = guarded([this, l, m] {
      if (!Visible()) return;
      // The change reaches rateBox through the milling box, and rateBox then copies text, colour
      // and enabled state back to the lathe's edit.
      m->SetChecked(l->Checked());
    });
  }

  R("RadioButton4")->OnClick = guarded([this] { ImperialRBClickEvent(); });
  R("RadioButton5")->OnClick = guarded([this] { MetricRBClickEvent(); });
  R("RadioButton1")->OnClick = guarded([this] { EnglishOnClickEvent(); });
  R("RadioButton2")->OnClick = guarded([this] { FrenchOnClickEvent(); });
  R("RadioButton3")->OnClick = guarded([this] { SpanishOnClickEvent(); });

  // Presets.
  struct Material {
    const char *button, *picture;
    double cut, plunge;
    int rpm;
  };
  static const Material materials[] = {{"RadioButton15", "config_mat_sftplast", 75, 30, 24000},
                                       {"RadioButton16", "config_mat_hrdplast", 45, 24, 16500},
                                       {"RadioButton18", "config_mat_partwood", 60, 30, 24000},
                                       {"RadioButton55", "config_mat_hardwood", 45, 21, 18000},
                                       {"RadioButton17", "config_mat_alumi", 6, 12, 7500},
                                       {"RadioButton23", "config_mat_steel", 6, 3, 3500}};
  // The table row is captured by value, so the handler does not depend on the loop variable. A new
  // material needs just a new row here, with a button of that name on the dialog.
  for (const Material& m : materials)
    R(m.button)->OnClick = guarded([this, m] { materialPreset(m.picture, m.cut, m.plunge, m.rpm); });
  struct Motor {
    const char *button, *picture;
    double rapid;
  };
  static const Motor motors[] = {{"RadioButton24", "config_mot_3stp0svr", 90},
                                 {"RadioButton43", "config_mot_xystp_zsvr", 90},
                                 {"RadioButton25", "config_mot_zstp_xysvr", 90},
                                 {"RadioButton44", "config_mot_0stp3svr", 240}};
  for (const Motor& m : motors) R(m.button)->OnClick = guarded([this, m] { motorPreset(m.picture, m.rapid); });
  // The place in this list is the number controllerPreset receives: RadioButton12 gives 0 and
  // RadioButton11 gives 3. Changing the order therefore changes which preset a button picks, and
  // the length must stay in step with the loop below.
  static const char* const controllers[15] = {
      "RadioButton12", "RadioButton49", "RadioButton47", "RadioButton11", "RadioButton48",
      "RadioButton14", "RadioButton45", "RadioButton52", "RadioButton13", "RadioButton50",
      "RadioButton53", "RadioButton54", "RadioButton51", "RadioButton46", "RadioButton56"};
  for (int i = 0; i < 15; ++i) R(controllers[i])->OnClick = guarded([this, i] { controllerPreset(i); });
  R("RadioButton64")->OnClick = guarded([this] { StraightToolOnClickEvent(); });
}

// ---- option handlers ----

void TForm_ConfigPanel::defaultSize(const char* box, const char* edit, double member, double cmDefault,
                                    double inDefault) {
  // Ticked, the edit shows the default in the dialog's unit and is locked. The number is display
  // text; the main form's stored size is not changed here.
  TEdit* e = E(edit);
  if (C(box)->Checked()) {
    e->SetText(FloatToStr(dialogMetric() ? cmDefault : inDefault));
    setEditActive(e, false);
    return;
  }
  setEditActive(e, true);
  // Cleared, the edit gets the main form's size back, not what was typed before the box was
  // ticked. That size is held in the program's unit rather than in cm, and the dialog may already
  // show the other unit, so both units are passed.
  showValue(e, configWorkSizeText(member, conv.metric == 1, dialogMetric()));
}

// Ticked, the edit shows the given linked text and is locked. Cleared, it shows the main form's
// depth again, so a number typed but never applied is lost. Depths are held in cm whatever the
// program's unit, so the dialog's unit is enough for the conversion.
void TForm_ConfigPanel::linkDepth(const char* box, const char* edit, double member, const std::string& linked) {
  TEdit* e = E(edit);
  if (C(box)->Checked()) {
    e->SetText(linked);
    setEditActive(e, false);
    return;
  }
  setEditActive(e, true);
  showValue(e, configLengthText(member, dialogMetric()));
}

// 0.4 cm divided by 2.54 is 0.1575 in, shown as 0.157. configdispvalunitchangefunc has the same
// two texts of its own; change both together, or a depth would read differently after a click than
// after opening the dialog.
std::string TForm_ConfigPanel::linkedDepthText() const { return dialogMetric() ? "0.4" : "0.157"; }

// When linked is true the cm argument is ignored: roughing shows the common linked depth,
// finishing the lathe's own constant converted to the dialog's unit.
std::string TForm_ConfigPanel::latheDepthText(bool rough, bool linked, double cm) const {
  // Linked, a lathe finishes with passes of its own depth.
  if (linked) return rough ? linkedDepthText() : configLengthText(kLatheLinkedFinishDepthCm, dialogMetric());
  return configLengthText(cm, dialogMetric());
}

// A "Link to Material" box of a depth per pass: milling's box shows
// milling's depth, the lathe's box the lathe's.
void TForm_ConfigPanel::perPassLink(TControl* sender, const char* box, const char* edit, const char* lathebox,
                                    const char* latheedit, bool rough) {
  // The sender alone decides the side. Any sender other than the lathe's box, or a program without
  // a lathe, is taken as milling's.
  if (cnclathe && sender == C(lathebox)) {
    const LatheDepths lathe = Form_Quorvik->latheDepths();
    const double cm = rough ? lathe.rough : lathe.finish;
    // Cleared, the box shows the lathe's depth as the lathe has it; a lathe
    // still linked has the linked depth.
    linkDepth(lathebox, latheedit, cm, latheDepthText(rough, true, cm));
  } else {
    // Milling's roughing and finishing depths share one linked text, unlike the lathe's.
    const TForm_Quorvik* f = Form_Quorvik;
    linkDepth(box, edit, rough ? f->depthofsinglecut : f->depthofsinglecutfinish, linkedDepthText());
  }
  clearquicksetting();
  applysettingtext(0);
}

// Must be the first statement of a void handler. The name has to be a string literal, since it is
// joined to the class name by the preprocessor, and the caller's semicolon completes the return.
#define OPTION_FRAME(name)        \
  TRACE("TForm_ConfigPanel::" name); \
  if (!Visible()) return

// A box with a lathe twin: the box the user clicked decides, its twin takes
// its state (which runs this handler once more, with nothing left to do),
// and both edits show what the state says.
void TForm_ConfigPanel::boxFamily(const char* box, const char* edit, const char* latheBox, const char* latheEdit,
                                  TControl* sender, const std::function<void(const char*, const char*)>& show) {
  if (cnclathe) {
    // Setting the twin runs this handler again with the twin as the sender. By then both boxes
    // agree, so the inner run sets the first box to the state it already has and the exchange
    // ends.
    if (sender == C(latheBox)) C(box)->SetChecked(C(latheBox)->Checked());
    else C(latheBox)->SetChecked(C(box)->Checked());
  }
  // Milling's edit is refreshed even when just a lathe is present, because unitSwitch copies the
  // lathe's width and height from the milling sheet.
  if (cncmilling || cnclathe) show(box, edit);
  if (cnclathe) show(latheBox, latheEdit);
  clearquicksetting();
  applysettingtext(0);
}

// 58.7 cm is 23.1 in, rounded to one decimal. configdispvalunitchangefunc writes the same pair as
// texts, so the two places must agree.
void TForm_ConfigPanel::WidthClickEvent(TControl* sender) {
  OPTION_FRAME("WidthClickEvent");
  boxFamily("CheckBox6", "EditWidth", "CheckBox16", "Edit1", sender, [this](const char* b, const char* e) {
    defaultSize(b, e, Form_Quorvik->workareawidth, 58.7, 23.1);
  });
}

// Works as the width does, with 38.4 cm or 15.1 in as the default; configdispvalunitchangefunc
// repeats this pair too.
void TForm_ConfigPanel::HeightClickEvent(TControl* sender) {
  OPTION_FRAME("HeightClickEvent");
  boxFamily("CheckBox7", "EditHeight", "CheckBox17", "Edit18", sender, [this](const char* b, const char* e) {
    defaultSize(b, e, Form_Quorvik->workareaheight, 38.4, 15.1);
  });
}

// The final true selects the roughing depths on either side; the finishing handler below passes
// false.
void TForm_ConfigPanel::RoughCutPerPassClickEvent(TControl* sender) {
  OPTION_FRAME("RoughCutPerPassClickEvent");
  perPassLink(sender, "CheckBox3", "Edit5", "CheckBox20", "Edit21", true);
}

void TForm_ConfigPanel::FinishCutPerPassClickEvent(TControl* sender) {
  OPTION_FRAME("FinishCutPerPassClickEvent");
  perPassLink(sender, "CheckBox8", "Edit6", "CheckBox21", "Edit22", false);
}

// No sender is taken: this depth has no lathe box, so the milling edit alone is refilled.
void TForm_ConfigPanel::RoughCutClickEvent() {
  OPTION_FRAME("RoughCutClickEvent");
  linkDepth("CheckBox2", "Edit4", Form_Quorvik->depthofcut, linkedDepthText());
  clearquicksetting();
  applysettingtext(0);
}

void TForm_ConfigPanel::FinishCutClickEvent() {
  OPTION_FRAME("FinishCutClickEvent");
  // Milling's finishing depth: a length, whatever other machine is present.
  linkDepth("CheckBox1", "Edit2", Form_Quorvik->depthofcutfinish, linkedDepthText());
  clearquicksetting();
  applysettingtext(0);
}

// A fixed tool needs no typed diameter, so the edit is emptied and locked. When the dialog is next
// filled, RadioButton7 stands for a stored diameter of 0.3175 cm, which is 0.125 in.
void TForm_ConfigPanel::Drill125ClickEvent() {
  OPTION_FRAME("Drill125ClickEvent");
  R("RadioButton7")->SetChecked(true);
  E("Edit3")->SetText("");
  setEditActive(E("Edit3"), false);
  // The lathe's sheet follows whatever tool it showed before, RadioButton64 included. The custom
  // tool below is more reserved and leaves that one alone.
  if (cnclathe) {
    R("RadioButton57")->SetChecked(true);
    E("Edit23")->SetText("");
    setEditActive(E("Edit23"), false);
  }
  clearquicksetting();
  applysettingtext(0);
}

// Same steps for the second fixed tool. RadioButton9 stands for 0.47625 cm, which is 0.1875 in.
void TForm_ConfigPanel::Drill1875ClickEvent() {
  OPTION_FRAME("Drill1875ClickEvent");
  R("RadioButton9")->SetChecked(true);
  E("Edit3")->SetText("");
  setEditActive(E("Edit3"), false);
  if (cnclathe) {
    R("RadioButton58")->SetChecked(true);
    E("Edit23")->SetText("");
    setEditActive(E("Edit23"), false);
  }
  clearquicksetting();
  applysettingtext(0);
}

void TForm_ConfigPanel::DrillCustomClickEvent() {
  OPTION_FRAME("DrillCustomClickEvent");
  // The text starts from the diameter the main form holds, in cm, not from what the edit last
  // contained. A stored 0.635 cm shows as 0.25 in an imperial dialog.
  const double d = Form_Quorvik->drilldiameter;
  const std::string text = dialogMetric() ? FloatToStrF(d, 6, 8) : FloatToStrF(d * INCHPERCM, 7, 8);
  R("RadioButton8")->SetChecked(true);
  showValue(E("Edit3"), text);
  setEditActive(E("Edit3"), true);
  if (cnclathe && !R("RadioButton64")->Checked()) {
    R("RadioButton59")->SetChecked(true);
    // Written directly, because the handler of Edit3 copies to the lathe only while RadioButton59
    // is ticked, and that may not yet have been so when Edit3 was filled above.
    E("Edit23")->SetText(text);
    setEditActive(E("Edit23"), true);
  }
  clearquicksetting();
  applysettingtext(0);
}

// A ticked box means the machine controller sets the rate, so the edit is emptied and locked. A
// cleared box brings back the main form's rate in the dialog's unit. The box names must match the
// table below exactly, or the lathe's twin is not updated.
void TForm_ConfigPanel::rateBox(const char* box, const char* edit, double member) {
  TEdit* e = E(edit);
  if (C(box)->Checked()) {
    e->SetText("");
    setEditActive(e, false);
  } else {
    setEditActive(e, true);
    showValue(e, configRateText(member, dialogMetric()));
  }
  // Only this rate is carried to the lathe sheet: a whole page copy here
  // would put the lathe sheet's older values back over a preset's.
  static const char* const twins[3][4] = {{"CheckBox13", "Edit8", "CheckBox18", "Edit24"},
                                          {"CheckBox14", "Edit9", "CheckBox19", "Edit25"},
                                          {"CheckBox15", "Edit10", "CheckBox22", "Edit26"}};
  if (cnclathe)
    for (const auto& t : twins)
      if (std::string(t[0]) == box) {
        // The box goes first: its handler hands the same state back to the milling box, and the
        // text, colour and enabled state written after it are the ones that stay.
        C(t[2])->SetChecked(C(box)->Checked());
        E(t[3])->SetText(e->Text());
        E(t[3])->SetColor(e->Color());
        E(t[3])->SetEnabled(e->Enabled());
      }
  clearquicksetting();
  applysettingtext(0);
}

void TForm_ConfigPanel::RapidRateClickEvent() {
  OPTION_FRAME("RapidRateClickEvent");
  rateBox("CheckBox13", "Edit8", Form_Quorvik->rapidmoverate);
}

void TForm_ConfigPanel::CutRateClickEvent() {
  OPTION_FRAME("CutRateClickEvent");
  rateBox("CheckBox14", "Edit9", Form_Quorvik->cuttingmoverate);
}

void TForm_ConfigPanel::DownRateClickEvent() {
  OPTION_FRAME("DownRateClickEvent");
  rateBox("CheckBox15", "Edit10", Form_Quorvik->downcutrate);
}

// ---- units, language, closing ----

void TForm_ConfigPanel::unitSwitch(bool toMetric) {
  // Raised before any text is rewritten. The dialog is visible here, so without the flag each
  // converted number would be treated as typed by the user and carried between the sheets halfway
  // through the switch.
  convertingunits = 1;
  if (toMetric) MetricRBClickfunc();
  else ImperialRBClickfunc();
  try {
    // Refills the edits from the main form's settings instead of converting the texts on screen,
    // so repeated switching adds no rounding. Numbers typed but not applied are replaced by the
    // stored ones.
    Form_Quorvik->configdispvalunitchangefunc();
    if (cnclathe) {
      // The handlers that normally keep these twins equal are muted by convertingunits, so their
      // text, colour and enabled state are copied here.
      static const char* const pairs[3][2] = {{"EditWidth", "Edit1"}, {"EditHeight", "Edit18"}, {"Edit3", "Edit23"}};
      for (const auto& p : pairs) {
        E(p[1])->SetText(E(p[0])->Text());
        E(p[1])->SetColor(E(p[0])->Color());
        E(p[1])->SetEnabled(E(p[0])->Enabled());
      }
    }
    setcncmilltolathemillfunc();
  } catch (...) {
    // Left raised, the flag would keep the unit edits from reporting changes from then on, so it
    // is lowered before the exception goes on.
    convertingunits = 0;
    throw;
  }
  if (Visible()) {
    clearquicksetting();
    applysettingtext(0);
    ui().ShowMessage(toMetric ? "The settings that were previously made current\nhave been converted to Metric SI Unit (cm)."
                              : "The settings that were previously made current\nhave been converted to Imperial Unit (in).");
    refocus = 1;
  }
  // Lowered last; from here typed lengths and rates count as changes again.
  convertingunits = 0;
}

void TForm_ConfigPanel::ImperialRBClickEvent() {
  OPTION_FRAME("ImperialRBClickEvent");
  unitSwitch(false);
}

void TForm_ConfigPanel::MetricRBClickEvent() {
  OPTION_FRAME("MetricRBClickEvent");
  unitSwitch(true);
}

// The unit function runs after the language one, the same order as when the dialog is opened. The
// numbers are not refilled, since neither the unit nor a setting has changed, and texts being
// edited survive a change of language.
void TForm_ConfigPanel::languageChoice() {
  LanguageRBClickfunc();
  if (R("RadioButton4")->Checked()) ImperialRBClickfunc();
  else MetricRBClickfunc();
  clearquicksetting();
  applysettingtext(0);
}

void TForm_ConfigPanel::EnglishOnClickEvent() {
  OPTION_FRAME("EnglishOnClickEvent");
  languageChoice();
}

void TForm_ConfigPanel::FrenchOnClickEvent() {
  OPTION_FRAME("FrenchOnClickEvent");
  languageChoice();
}

void TForm_ConfigPanel::SpanishOnClickEvent() {
  OPTION_FRAME("SpanishOnClickEvent");
  languageChoice();
}

void TForm_ConfigPanel::CloseWindowClicked() {
  TRACE("TForm_ConfigPanel::CloseWindowClicked");
  leavePanel();
}

// The common way out for closing and for SAVE, including a SAVE that failed. Unapplied texts are
// not undone here; the next opening fills the edits from the main form again.
void TForm_ConfigPanel::leavePanel() {
  if (!applied()) {
    PageControl1->SetActivePageIndex(0);
    clearquicksetting();
  }
  Hide();
  // Opening the dialog disabled the main form's content. Any new way of closing the dialog has to
  // pass through here, or the main form would stay unusable.
  Form_Quorvik->SetContentEnabled(true);
  Form_Quorvik->BringToFront();
  Form_Quorvik->SetFocus();
}
