#include "app/entry.h"

#include "app/form.h"
#include "app/globals.h"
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

void createForms() {
  formCreationOrder.clear();
  create(Form_Quorvik, "TForm_Quorvik");
  create(Form_CircleParameters, "TForm_CircleParameters");
  create(Form_LineParameters, "TForm_LineParameters");
  create(Form_ParabolicParameters, "TForm_ParabolicParameters");
  create(Form_PointParameters, "TForm_PointParameters");
  create(Form_InputParameter, "TForm_InputParameter");
  create(Form_DesignSelect, "TForm_DesignSelect");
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
