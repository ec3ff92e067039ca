// The dialogs are built when first used: the start builds none of them, and
// a dialog first opened after the units, the language or the machine kind
// changed shows exactly what it would show had it been built at the start.
#include <gtest/gtest.h>

#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/entry.h"
#include "app/form.h"
#include "config/config_panel.h"
#include "costing/colour_select.h"
#include "costing/design_select.h"
#include "costing/material_globals.h"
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
#include "platform/form_on_demand.h"
#include "preview3d/rendering3d_form.h"
#include "toolpath/pocket_form.h"

namespace {

using Described = std::map<std::string, std::string>;

// Every control of a form by name: text, shown, enabled, place, and the
// items of a list.
void describe(TForm& form, const std::string& prefix, Described& out) {
  out[prefix] = form.Caption();
  for (QWidget* w : form.widget()->findChildren<QWidget*>()) {
    const std::string name = w->objectName().toStdString();
    auto* c = name.empty() ? nullptr : form.Find<TControl>(name);
    if (!c) continue;
    std::string d = c->Caption() + "|" + std::to_string(c->Visible()) + std::to_string(c->Enabled()) + "|" +
                    std::to_string(c->Left());
    if (auto* sheet = dynamic_cast<TTabSheet*>(c)) d += "|tab " + std::to_string(sheet->TabVisible());
    if (auto* list = dynamic_cast<TComboBox*>(c))
      for (int i = 0; i < list->Count(); ++i) d += "|" + list->Item(i);
    if (auto* list = dynamic_cast<TListBox*>(c))
      for (int i = 0; i < list->Count(); ++i) d += "|" + list->Item(i);
    out[prefix + "." + name] = d;
  }
}

std::string materialState() {
  return std::to_string(matkind) + " " + matname + " " + std::to_string(matthick) + " " + matthickcmtext + " " +
         matthickintext + " " + std::to_string(matcolour) + " " + matcolourname + " " + std::to_string(designmetric);
}

// Builds (if need be) and describes every dialog, with the values the start
// leaves in the input dialog and the pocket wizard, and the project's
// material before and after.
Described describeDialogs() {
  Described out;
  out["material before"] = materialState();
  const std::vector<std::pair<const char*, std::function<TForm*()>>> dialogs = {
      {"Circle", [] { return Form_CircleParameters.get(); }},
      {"Line", [] { return Form_LineParameters.get(); }},
      {"Parabola", [] { return Form_ParabolicParameters.get(); }},
      {"Point", [] { return Form_PointParameters.get(); }},
      {"Input", [] { return Form_InputParameter.get(); }},
      {"Material", [] { return Form_DesignSelect.get(); }},
      {"Colour", [] { return Form_ColourSelect.get(); }},
      {"PageSetup", [] { return Form_ManualPageSetup.get(); }},
      {"Config", [] { return Form_ConfigPanel.get(); }},
      {"Pocket", [] { return Form_Pocket.get(); }},
      {"Rendering", [] { return Form_3DRendering.get(); }},
      {"Text", [] { return Form_Text.get(); }},
      {"ElecSymb", [] { return Form_ElecSymb.get(); }},
      {"Leader", [] { return Form_Leader.get(); }},
      {"Hatch", [] { return Form_Hatch.get(); }},
  };
  for (const auto& [name, form] : dialogs) describe(*form(), name, out);
  const TForm_InputParameter& input = *Form_InputParameter;
  out["Input texts"] = input.customwidthtext + "|" + input.customheighttext + "|" + input.customdrilltext + "|" +
                       input.customdepthtext;
  const TForm_Pocket& pocket = *Form_Pocket;
  out["Pocket lathe values"] = std::to_string(pocket.depthroughcontrev) + " " + std::to_string(pocket.outmatclearcontrev) +
                               " " + std::to_string(pocket.depthfinishcontrev) + " " + std::to_string(pocket.numfinishpass);
  out["material after"] = materialState();
  return out;
}

std::vector<FormOnDemandBase*> allDialogs() {
  return {&Form_CircleParameters, &Form_LineParameters, &Form_ParabolicParameters, &Form_PointParameters,
          &Form_InputParameter,   &Form_DesignSelect,   &Form_ColourSelect,        &Form_ManualPageSetup,
          &Form_ConfigPanel,      &Form_Pocket,         &Form_3DRendering,         &Form_Text,
          &Form_ElecSymb,         &Form_Leader,         &Form_Hatch};
}

// A start of the program (the forms in their order, the first show), with
// every dialog built before the show when `buildFirst`.
TForm_Quorvik& startProgram(bool buildFirst) {
  delete Form_Quorvik;
  Form_Quorvik = nullptr;
  createForms();
  Form_Quorvik->Timer1->SetEnabled(false);  // ticks are driven by hand in tests
  if (buildFirst) describeDialogs();
  Form_Quorvik->Show();
  Form_Quorvik->Hide();
  return *Form_Quorvik;
}

void restoreUnits() {
  conv.metric = 1;
  conv.imperial = 0;
}

}  // namespace

// A later write under a key replaces the earlier one and runs last, however
// many replacements came between, and a built form takes writes at once.
TEST(DialogsOnDemand, KeptWritesRunInTheOrderOfTheirLastWrite) {
  struct Probe : TForm {
    Probe() : TForm("Probe", false) {}
  };
  FormOnDemand<Probe> probe;
  probe.makeOnFirstUse();
  std::string order;
  auto note = [&order](char c) { return [&order, c](Probe&) { order += c; }; };
  probe.write("a", note('a'));
  probe.write("b", note('b'));
  probe.write("a", note('A'));
  for (int i = 0; i < 300; ++i) probe.write(i % 2 ? "c" : "b", note(i % 2 ? 'c' : 'B'));
  probe.write("d", note('d'));
  probe.write("c", note('C'));
  EXPECT_EQ(probe.keptWrites(), 4u);
  EXPECT_EQ(order, "");
  Probe* built = probe.get();
  EXPECT_EQ(order, "ABdC");
  EXPECT_EQ(probe.keptWrites(), 0u);
  probe.write("e", note('e'));
  EXPECT_EQ(order, "ABdCe");
  delete built;
  probe = nullptr;
}

TEST(DialogsOnDemand, TheStartBuildsNoDialog) {
  startProgram(false);
  for (FormOnDemandBase* dialog : allDialogs()) EXPECT_FALSE(dialog->built());
  // What the start wrote for them waits, one write per setting.
  EXPECT_GT(Form_ConfigPanel.keptWrites(), 0u);
  EXPECT_GT(Form_LineParameters.keptWrites(), 0u);
  const size_t kept = Form_LineParameters.keptWrites();
  for (int i = 0; i < 3; ++i) {
    Form_Quorvik->imperialfunc();
    Form_Quorvik->frenchfunc();
    Form_Quorvik->metricfunc();
    Form_Quorvik->englishfunc();
  }
  EXPECT_EQ(Form_LineParameters.keptWrites(), kept);
  // Once built, a dialog is written directly.
  Form_LineParameters.get();
  EXPECT_EQ(Form_LineParameters.keptWrites(), 0u);
  restoreUnits();
}

TEST(DialogsOnDemand, ADialogFirstOpenedLaterShowsWhatABuiltOneWouldShow) {
  struct Case {
    const char* what;
    std::function<void(TForm_Quorvik&)> steps;
  };
  const Case cases[] = {
      {"as started", [](TForm_Quorvik&) {}},
      {"imperial", [](TForm_Quorvik& f) { f.imperialfunc(); }},
      // The two routines write the line dialog's length label differently:
      // the one that ran last decides.
      {"French, then imperial", [](TForm_Quorvik& f) { f.frenchfunc(); f.imperialfunc(); }},
      {"imperial, then French", [](TForm_Quorvik& f) { f.imperialfunc(); f.frenchfunc(); }},
      {"Spanish, imperial, metric", [](TForm_Quorvik& f) { f.spanishfunc(); f.imperialfunc(); f.metricfunc(); }},
      {"laser, then French",
       [](TForm_Quorvik& f) {
         f.lasermode = 1;
         f.programversionsetfunc();
         f.frenchfunc();
       }},
      {"torch, imperial",
       [](TForm_Quorvik& f) {
         f.torchmode = 1;
         f.programversionsetfunc();
         f.imperialfunc();
         f.englishfunc();
       }},
      // A project read before the material dialog was ever opened.
      {"material read, French",
       [](TForm_Quorvik& f) {
         matkind = 2;
         matthick = 1.27;
         matname = "Aluminium 6061";
         f.frenchfunc();
       }},
      {"custom sizes recorded, imperial",
       [](TForm_Quorvik& f) {
         f.customworkwidth = 30;
         f.customworkheight = 20;
         f.customdrilldiameter = 0.5;
         f.customdepthofcut = 0.25;
         f.imperialfunc();
         f.spanishfunc();
       }},
  };
  for (const Case& c : cases) {
    TForm_Quorvik& built = startProgram(true);
    c.steps(built);
    const Described expected = describeDialogs();
    restoreUnits();
    TForm_Quorvik& later = startProgram(false);
    c.steps(later);
    const Described got = describeDialogs();
    restoreUnits();
    ASSERT_EQ(got.size(), expected.size()) << c.what;
    for (const auto& [control, text] : expected) EXPECT_EQ(got.at(control), text) << c.what << ": " << control;
  }
}
