#include "app/entry.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/form.h"
#include "app/globals.h"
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
#include "platform/errors.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "preview3d/rendering3d_form.h"
#include "toolpath/pocket_form.h"

std::vector<std::string> formCreationOrder;

std::string joinCommandLine(int argc, char** argv) {
  std::string s;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) s += " ";
    s += argv[i];
  }
  return s;
}

namespace {
template <class F>
void create(F*& global, const char* name) {
  global = new F();
  formCreationOrder.push_back(name);
}
// The dialogs are built by their first use (see FormOnDemand).
template <class F>
void create(FormOnDemand<F>& global, const char* name) {
  global.makeOnFirstUse();
  formCreationOrder.push_back(name);
}
}  // namespace

namespace {
// What the dialogs' constructors read of the program's state (the message
// table and the unit), as it stood when the start made the main form: a
// dialog built by its first use is built in it, as it was at the start.
struct StartContext {
  std::vector<std::string> texts;
  uint8_t metric = 1, imperial = 0;
};
StartContext startContext;

void swapStartContext() {
  for (int i = 0; i < MESSAGECOUNT; ++i) std::swap(MessageTable[i], startContext.texts[static_cast<size_t>(i)]);
  std::swap(conv.metric, startContext.metric);
  std::swap(conv.imperial, startContext.imperial);
}

// A dialog whose constructor builds another is already in it.
int buildDepth = 0;

// The material its constructor sets was set at the start (setStartMaterial):
// a material dialog built late leaves the project's material as it is.
void buildInStartContext(const std::function<void()>& build) {
  struct Scope {
    DesignAttributes material;
    uint8_t materialmetric = designmetric;
    Scope() {
      saveMaterialState(material);
      if (buildDepth++ == 0) swapStartContext();
    }
    ~Scope() {
      if (--buildDepth == 0) swapStartContext();
      restoreMaterialState(material);
      designmetric = materialmetric;
    }
  } scope;
  build();
}
}  // namespace

void createForms() {
  formCreationOrder.clear();
  create(Form_Quorvik, "TForm_Quorvik");
  startContext.texts.assign(MessageTable, MessageTable + MESSAGECOUNT);
  startContext.metric = conv.metric;
  startContext.imperial = conv.imperial;
  FormOnDemandBase::buildContext = buildInStartContext;
  create(Form_CircleParameters, "TForm_CircleParameters");
  create(Form_LineParameters, "TForm_LineParameters");
  create(Form_ParabolicParameters, "TForm_ParabolicParameters");
  create(Form_PointParameters, "TForm_PointParameters");
  create(Form_InputParameter, "TForm_InputParameter");
  create(Form_DesignSelect, "TForm_DesignSelect");
  setStartMaterial();
  create(Form_ColourSelect, "TForm_ColourSelect");
  create(Form_ManualPageSetup, "TForm_ManualPageSetup");
  create(Form_ConfigPanel, "TForm_ConfigPanel");
  create(Form_Pocket, "TForm_Pocket");
  create(Form_3DRendering, "TForm_3DRendering");
  create(Form_Text, "TForm_Text");
  create(Form_ElecSymb, "TForm_ElecSymb");
  create(Form_Leader, "TForm_Leader");
  create(Form_Hatch, "TForm_Hatch");
}

int WinMain(int argc, char** argv) {
  varinitglobals();
  commandline = joinCommandLine(argc, argv);
  Application.Initialize(argc, argv);
  // Files are read and written with a decimal point, whatever the user's
  // regional settings.
  useCNumericLocale();
  Application.SetTitle("Quorvik");
  try {
    createForms();
    Form_Quorvik->Show();
    Application.Run();
  } catch (const Exception& e) {
    // The classic library's exceptions end the start with their message.
    ui().ShowException(e.Message());
  }
  return 0;
}
