// Every caption of every form shows whole, in each language and unit
// system: measured with its control's font against the room its control
// gives it; and no control is placed over another.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/entry.h"
#include "app/form.h"
#include "config/config_panel.h"
#include "costing/colour_select.h"
#include "costing/design_select.h"
#include "dialogs/circle_parameters.h"
#include "dialogs/elecsymb_form.h"
#include "dialogs/hatch_form.h"
#include "dialogs/input_parameter.h"
#include "dialogs/leader_form.h"
#include "dialogs/line_parameters.h"
#include "dialogs/parabolic_parameters.h"
#include "dialogs/point_parameters.h"
#include "dialogs/text_form.h"
#include "display/manual_page_setup.h"
#include "geometry/convcl.h"
#include "platform/controls.h"
#include "platform/ui.h"
#include "preview3d/rendering3d_form.h"
#include "support/captions.h"
#include "toolpath/pocket_form.h"

namespace {

// Every form of the program, built.
std::vector<std::pair<const char*, TForm*>> everyForm() {
  return {{"Main", Form_Quorvik},
          {"Circle", Form_CircleParameters.get()},
          {"Line", Form_LineParameters.get()},
          {"Parabola", Form_ParabolicParameters.get()},
          {"Point", Form_PointParameters.get()},
          {"Input", Form_InputParameter.get()},
          {"Material", Form_DesignSelect.get()},
          {"Colour", Form_ColourSelect.get()},
          {"PageSetup", Form_ManualPageSetup.get()},
          {"Config", Form_ConfigPanel.get()},
          {"Pocket", Form_Pocket.get()},
          {"Rendering", Form_3DRendering.get()},
          {"Text", Form_Text.get()},
          {"ElecSymb", Form_ElecSymb.get()},
          {"Leader", Form_Leader.get()},
          {"Hatch", Form_Hatch.get()}};
}

// The menu commands that open a dialog or wizard and write texts on it;
// "" for the forms as the start and the language and unit routines leave them.
const char* const COMMANDS[] = {"",       "Line1",      "Arc1",        "Spine1",       "Point1",
                                "Rotate1", "Scale1",    "WorkCustom2", "DrillCustom1", "DepthofCut1",
                                "Pocket1", "Text2",     "Text1",       "Hatch1",       "Fillet1",
                                "Elipse1", "Rectangle1", "MaterialSelection1", "OpenConfigurationPanel1"};

void expectWhole(TForm& form, const std::string& where) {
  for (const std::string& m : captionsCutShort(form)) {
    // The tip line takes a row of the window's width when it needs one: the
    // status line's own test sizes it with the window.
    if (&form == Form_Quorvik && m.rfind("StaticText4 ", 0) == 0) continue;
    ADD_FAILURE() << where << ": " << m;
  }
  for (const std::string& m : overlappingControls(form)) ADD_FAILURE() << where << ": " << m;
}

}  // namespace

TEST(Captions, EveryCaptionFitsItsControlInEveryLanguageAndUnit) {
  delete Form_Quorvik;
  Form_Quorvik = nullptr;
  createForms();
  TForm_Quorvik& f = *Form_Quorvik;
  f.Timer1->SetEnabled(false);
  ScopedScriptedUi user;
  const std::vector<std::pair<const char*, std::function<void()>>> languages = {
      {"English", [&] { f.englishfunc(); }}, {"French", [&] { f.frenchfunc(); }}, {"Spanish", [&] { f.spanishfunc(); }}};
  for (bool metric : {true, false}) {
    for (const auto& [language, apply] : languages) {
      if (metric) f.metricfunc();
      else f.imperialfunc();
      apply();
      f.layoutOptionPanel();
      const std::string state = std::string(language) + (metric ? ", metric, " : ", imperial, ");
      // As the forms stand, then as the commands that open them and give
      // them their texts leave them.
      for (const char* command : COMMANDS) {
        if (*command) f.menuitem(command)->Click();
        for (const auto& [name, form] : everyForm()) {
          ASSERT_NE(form, nullptr) << name;
          expectWhole(*form, state + command + (*command ? ", " : "") + name);
        }
        f.CANCELMenuOnClickEvent();
      }
      // Each sheet shown (a sheet's texts may change as it shows), and the
      // leader's other kind of reference.
      for (const auto& [name, form] : everyForm())
        for (TPageControl* pages : pageControls(*form))
          for (int i = 0; i < pages->PageCount(); ++i) {
            pages->SetActivePageIndex(i);
            expectWhole(*form, state + name + " sheet " + pages->Page(i)->Caption());
          }
      Form_Leader->RadioButton2->SetChecked(true);
      expectWhole(*Form_Leader, state + "Leader, reference diameter");
      Form_Leader->RadioButton1->SetChecked(true);
    }
  }
  f.metricfunc();
  f.englishfunc();
}
