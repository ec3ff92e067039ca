#pragma once
// The main form: the program's main window and the holder of the whole
// interactive state. Each subsystem declares the members it owns in its own
// state struct, which the form inherits, and the form's member functions
// that belong to it in its own form_methods.inc fragment, included below.
#include <initializer_list>
#include <string>

#include "app/form_state.h"
#include "commands/commands_state.h"
#include "config/config_state.h"
#include "costing/costing_state.h"
#include "dialogs/dialogs_state.h"
#include "display/display_state.h"
#include "engine/engine_state.h"
#include "gcode/gcode_state.h"
#include "geometry/geometry_state.h"
#include "interchange/interchange_state.h"
#include "locale/locale_state.h"
#include "platform/controls.h"
#include "preview3d/preview3d_state.h"
#include "project/project_state.h"
#include "toolpath/toolpath_state.h"

class TForm_Quorvik : public TForm,
                     public CoreState,
                     public GeometryState,
                     public DisplayState,
                     public CommandState,
                     public DialogState,
                     public EngineState,
                     public ProjectState,
                     public ToolpathState,
                     public ConfigState,
                     public GcodeState,
                     public InterchangeState,
                     public CostingState,
                     public Preview3dState,
                     public LocaleState {
 public:
  TForm_Quorvik();
  ~TForm_Quorvik() override;

  // Components of the main window.
  TMainMenu* MainMenu1 = nullptr;
  TPaintBox* PaintBox1 = nullptr;   // the drawing canvas
  TScrollBar* ScrollBar1 = nullptr;  // horizontal
  TScrollBar* ScrollBar2 = nullptr;  // vertical
  TStaticText* StaticText4 = nullptr;  // the tip line
  TPanel* Panel1 = nullptr;          // the option panel
  TPanel* Panel2 = nullptr;          // the object-properties panel
  TEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr, *Edit6 = nullptr,
        *Edit7 = nullptr, *Edit8 = nullptr, *Edit9 = nullptr, *Edit10 = nullptr, *Edit12 = nullptr,
        *Edit13 = nullptr, *Edit14 = nullptr, *Edit15 = nullptr, *Edit16 = nullptr, *Edit17 = nullptr,
        *Edit18 = nullptr, *Edit19 = nullptr, *Edit20 = nullptr;
  // The status line: cursor readout, tip line, snap state, key help and their frames.
  TStaticText* StaticText2 = nullptr;
  TStaticText* StaticText3 = nullptr;
  TStaticText* StaticText5 = nullptr;
  TPanel* Shape1 = nullptr;
  TPanel* Shape2 = nullptr;
  TButton* BitBtn1 = nullptr;  // the companion-program button "CNC MILL"
  // On the option panel: the axis picture and the nine snap check boxes.
  TImage* ImageAxis = nullptr;
  TCheckBox *Nearest = nullptr, *Center = nullptr, *Grid = nullptr, *MidPoint = nullptr, *EndPoint = nullptr,
            *Vertex = nullptr, *Tangent = nullptr, *Point = nullptr, *Intersection = nullptr;
  TTimer* Timer1 = nullptr;
  TSaveDialog* SaveDialog1 = nullptr;
  TOpenDialog* OpenDialog1 = nullptr;
  TOpenDialog* OpenDialog2 = nullptr;  // File > Merge

  // Where the drawing code draws: the canvas's back buffer, or a recording
  // canvas put in its place by a test. After drawing, canvasChanged() shows it.
  TCanvas* canvas = nullptr;
  void canvasChanged();

  // A menu item by its name. The main menu is complete, so a missing name
  // is a programming error: it is reported on stderr and a detached item
  // stands in, so that nothing crashes.
  TMenuItem* menuitem(const std::string& name);

  // The nine snap check boxes of the option panel, in their fixed order.
  TCheckBox* snapCheckBox(int i) const;
  // The object-properties panel and its boxes.
  void showPropertiesPanel(bool v);

#include "app/form_methods.inc"
#include "commands/form_methods.inc"
#include "config/form_methods.inc"
#include "costing/form_methods.inc"
#include "dialogs/form_methods.inc"
#include "display/form_methods.inc"
#include "engine/form_methods.inc"
#include "gcode/form_methods.inc"
#include "geometry/form_methods.inc"
#include "interchange/form_methods.inc"
#include "locale/form_methods.inc"
#include "preview3d/form_methods.inc"
#include "project/form_methods.inc"
#include "toolpath/form_methods.inc"
};

extern TForm_Quorvik* Form_Quorvik;
