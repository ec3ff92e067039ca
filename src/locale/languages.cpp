// The three language routines of the main form. Each makes its language
// current and applies every text it owns again, in a fixed order of
// phases; running the routine of the current language is how captions that
// depend on the state (units, machine kind, custom sizes) are refreshed.
#include <string>
#include <string_view>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "costing/colour_select.h"
#include "costing/design_select.h"
#include "dialogs/circle_parameters.h"
#include "dialogs/input_parameter.h"
#include "dialogs/line_parameters.h"
#include "dialogs/parabolic_parameters.h"
#include "dialogs/point_parameters.h"
#include "display/manual_page_setup.h"
#include "geometry/convcl.h"
#include "locale/controltexts.h"
#include "locale/mainmenu.h"
#include "locale/messagetexts.h"

using qvlocale::Language;

namespace {

// A custom value counts as recorded only strictly above this.
constexpr double recordedThreshold = 0.000001;

}  // namespace

void TForm_Quorvik::englishfunc() {
  TRACE("TForm_Quorvik::englishfunc");
  applyLanguage(qvlocale::English);
}

void TForm_Quorvik::frenchfunc() {
  TRACE("TForm_Quorvik::frenchfunc");
  applyLanguage(qvlocale::French);
}

void TForm_Quorvik::spanishfunc() {
  // Recorded without the class prefix, as the trace readers expect.
  TRACE("Form_Quorvik::spanishfunc");
  applyLanguage(qvlocale::Spanish);
}

void TForm_Quorvik::English1Click() {
  TRACE("TForm_Quorvik::English1Click");
  englishfunc();
}

void TForm_Quorvik::French1Click() {
  TRACE("TForm_Quorvik::French1Click");
  frenchfunc();
}

void TForm_Quorvik::Spanish1Click() {
  TRACE("TForm_Quorvik::Spanish1Click");
  spanishfunc();
}

void TForm_Quorvik::fillMessageEntries(int lang, int first, int last) {
  TRACE("TForm_Quorvik::fillMessageEntries");
  qvlocale::ComposeContext ctx;
  ctx.drilllabel = drilllabel;
  ctx.depthlabel = depthlabel;
  ctx.lasermode = lasermode != 0;
  ctx.version = version;
  ctx.productname = productname;
  for (int i = first; i <= last; ++i) {
    if (!qvlocale::entryWrittenByRoutine(i)) continue;
    // A plain text is copied into the entry's own storage, without a
    // string made in between; a composed one is built.
    if (qvlocale::entryIsComposed(Language(lang), i)) {
      MessageTable[i] = qvlocale::messageText(Language(lang), i, ctx);
    } else {
      const char* text = qvlocale::messageLiteral(Language(lang), i);
      MessageTable[i].assign(text ? text : "");
    }
  }
}

// The steps of a language routine, in their fixed order.
void TForm_Quorvik::applyLanguage(int lang) {
  TRACE("TForm_Quorvik::applyLanguage");
  // Check marks of the Language menu.
  menuitem("English1")->SetChecked(lang == qvlocale::English);
  menuitem("French1")->SetChecked(lang == qvlocale::French);
  menuitem("Spanish1")->SetChecked(lang == qvlocale::Spanish);

  // Which entry the tip on show came from, searched in the language being left.
  const int found = qvlocale::findShownTip(MessageTable, MESSAGECOUNT, StaticText4->Caption());

  languageselection = lang;

  // Table phase.
  fillMessageEntries(lang, 0, 501);

  // Snap readout: padded to a fixed width in English only.
  if (TStaticText* snap = Find<TStaticText>("StaticText3")) {
    const std::string& entry = MessageTable[snapon ? 264 : 265];
    if (lang == qvlocale::English) {
      snap->SetCaption(entry + std::string(34, ' '));
      snap->SetWidth(216);
    } else {
      snap->SetCaption(entry);
    }
  }

  applyMenuCaptions(lang);
  applyControlTexts(lang, qvlocale::DialogPhase);
  applyUnitCaptions(lang);
  applyControlTexts(lang, qvlocale::KeyHelpPhase);
  applyControlTexts(lang, qvlocale::CopyPhase);
  applyControlTexts(lang, qvlocale::LabelPhase);

  // Parabola-mode label.
  fillMessageEntries(lang, 502, 503);
  if (TLabel* label = Find<TLabel>("Label5")) label->SetCaption(MessageTable[tangent2pts ? 502 : 503]);

  // Tail phase.
  fillMessageEntries(lang, 504, 562);

  // The tip that was on show, now in the new language.
  StaticText4->SetCaption(MessageTable[found]);
}

void TForm_Quorvik::applyMenuCaptions(int lang) {
  TRACE("TForm_Quorvik::applyMenuCaptions");
  for (int i = 0; i < qvlocale::mainMenuItemCount; ++i) {
    const qvlocale::MainMenuItemDef& def = qvlocale::mainMenuItems[i];
    const std::string caption = qvlocale::menuPhaseCaption(def, Language(lang), lasermode != 0, drilllabel);
    if (!caption.empty()) menuitem(def.name)->SetCaption(caption);
  }
}

namespace {

// The dialogs that take texts from the language routines; a dialog not
// built yet takes them when it is built.
FormOnDemandBase* dialogNamed(const char* name) {
  const std::string_view n(name);
  if (n == "Form_InputParameter") return &Form_InputParameter;
  if (n == "Form_PointParameters") return &Form_PointParameters;
  if (n == "Form_LineParameters") return &Form_LineParameters;
  if (n == "Form_CircleParameters") return &Form_CircleParameters;
  if (n == "Form_ParabolicParameters") return &Form_ParabolicParameters;
  if (n == "Form_ManualPageSetup") return &Form_ManualPageSetup;
  if (n == "Form_DesignSelect") return &Form_DesignSelect;
  if (n == "Form_ColourSelect") return &Form_ColourSelect;
  return nullptr;
}

void setControlText(TForm& form, const std::string& control, const std::string& text) {
  if (control.empty()) {
    form.SetCaption(text);
    return;
  }
  if (auto* c = dynamic_cast<TControl*>(form.FindComponent(control))) c->SetCaption(text);
}

}  // namespace

// Writes the texts of one phase onto the controls that exist; a dialog
// whose controls are not made leaves its rows unused.
void TForm_Quorvik::applyControlTexts(int lang, int phase) {
  TRACE("TForm_Quorvik::applyControlTexts");
  const bool metric = unitsmetric();
  for (int i = 0; i < qvlocale::controlTextCount; ++i) {
    const qvlocale::ControlTextDef& def = qvlocale::controlTexts[i];
    if (def.phase != phase) continue;
    if ((def.units == qvlocale::MetricOnly && !metric) || (def.units == qvlocale::ImperialOnly && metric)) continue;
    const bool main = std::string_view(def.form) == "Form_Quorvik";
    FormOnDemandBase* dialog = main ? nullptr : dialogNamed(def.form);
    if (!main && !dialog) continue;
    const std::string text = def.entry >= 0 ? MessageTable[def.entry]
                             : lang == qvlocale::French ? def.french
                             : lang == qvlocale::Spanish ? def.spanish
                                                         : def.english;
    if (main) {
      setControlText(*this, def.control, text);
      continue;
    }
    dialog->write(std::string("caption ") + def.control,
                  [control = std::string(def.control), text](TForm& form) { setControlText(form, control, text); });
  }
  if (phase != qvlocale::CopyPhase) return;
  // The print-style list: its two items take the entries without their last
  // character (the colon); the list keeps its two items, nothing is added.
  std::string items[2];
  for (int k = 0; k < 2; ++k) {
    const std::string& entry = MessageTable[k == 0 ? 365 : 368];
    items[k] = entry.empty() ? std::string() : entry.substr(0, entry.size() - 1);
  }
  Form_ManualPageSetup.write("style items", [items](TForm_ManualPageSetup& form) {
    if (auto* style = form.Find<TComboBox>("Style"))
      for (int k = 0; k < 2 && k < style->Count(); ++k) style->SetItem(k, items[k]);
  });
}

void TForm_Quorvik::applyUnitCaptions(int lang) {
  TRACE("TForm_Quorvik::applyUnitCaptions");
  qvlocale::UnitPhaseState s;
  s.metric = unitsmetric();
  s.lasermode = lasermode != 0;
  s.drilllabel = drilllabel;
  s.customWorkRecorded = customworkwidth > recordedThreshold && customworkheight > recordedThreshold;
  s.customDrillRecorded = customdrilldiameter > recordedThreshold;
  s.customDepthRecorded = customdepthofcut > recordedThreshold;
  // The numbers are the current work area, tool and depth, kept as texts in
  // the input dialog, which reads them back when it builds these captions.
  if (s.customWorkRecorded) {
    s.W = qvlocale::workSizeText(workareawidth, s.metric);
    s.H = qvlocale::workSizeText(workareaheight, s.metric);
    Form_InputParameter.write("work size texts", [w = s.W, h = s.H](TForm_InputParameter& prompt) {
      prompt.customwidthtext = w;
      prompt.customheighttext = h;
    });
  }
  if (s.customDrillRecorded) {
    s.D = qvlocale::toolSizeText(drilldiameter, s.metric);
    Form_InputParameter.write("drill text", [d = s.D](TForm_InputParameter& prompt) { prompt.customdrilltext = d; });
  }
  if (s.customDepthRecorded) {
    s.P = qvlocale::toolSizeText(depthofcut, s.metric);
    Form_InputParameter.write("depth text", [p = s.P](TForm_InputParameter& prompt) { prompt.customdepthtext = p; });
  }
  for (const char* name : qvlocale::unitPhaseItems) {
    const std::string caption = qvlocale::unitPhaseCaption(name, Language(lang), s);
    if (!caption.empty()) menuitem(name)->SetCaption(caption);
  }
}

void TForm_Quorvik::fillinitialtexts() {
  TRACE("TForm_Quorvik::fillinitialtexts");
  languageselection = 0;
  fillMessageEntries(qvlocale::English, 0, 501);
  fillMessageEntries(qvlocale::English, 504, 562);
  StaticText4->SetCaption(MessageTable[qvlocale::DefaultTipEntry]);
}

std::string TForm_Quorvik::addedMessage(int entry, std::initializer_list<std::string> fills) const {
  const int lang = languageselection >= 0 && languageselection <= 2 ? languageselection : qvlocale::English;
  const std::string text = qvlocale::messageText(Language(lang), entry, {});
  if (fills.size() == 0) return text;
  // One pass, so that a fill holding "%" stays as it is.
  std::string s;
  for (size_t p = 0; p < text.size(); ++p) {
    const size_t k = p + 1 < text.size() && text[p] == '%' ? static_cast<size_t>(text[p + 1] - '1') : fills.size();
    if (k < fills.size()) {
      s += fills.begin()[k];
      ++p;
    } else {
      s += text[p];
    }
  }
  return s;
}

bool TForm_Quorvik::unitsmetric() {
  TRACE("TForm_Quorvik::unitsmetric");
  // The unit of the conversions decides, not the Units menu's check mark:
  // start-up and other code set the unit before the menu follows.
  return conv.metric != 0;
}
