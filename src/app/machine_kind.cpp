// The machine kind: every function is present (milling and lathe); the
// wording follows the cutting machine: a milling tool, a laser beam or a
// plasma torch.
#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "config/config_panel.h"
#include "platform/controls.h"

namespace {
// The configuration dialog's controls by name; a control its layout does
// not have is left alone. A dialog not built yet takes the settings when it
// is built.
void showConfig(const char* name, bool v) {
  TRACE("TForm_Quorvik::showConfig");
  // The closure keeps its own copy of the name because it may run only when the dialog is built,
  // long after the caller's pointer was passed in.
  Form_ConfigPanel.write(std::string("visible ") + name, [name = std::string(name), v](TForm& form) {
    TControl* c = form.Find<TControl>(name);
    if (!c) return;
    // A tab sheet is shown or hidden through the page control that owns it, not by its own visible
    // flag, so this case returns early. A sheet whose parent is no page control stays as it is.
    if (auto* sheet = dynamic_cast<TTabSheet*>(c)) {
      if (auto* pages = dynamic_cast<TPageControl*>(sheet->Parent())) pages->SetTabVisible(sheet, v);
      return;
    }
    c->SetVisible(v);
  });
}
// Works like showConfig, but the closure copies both texts, and the "caption " prefix keeps its
// key apart from the "visible " one for the same control.
void captionConfig(const char* name, const char* caption) {
  Form_ConfigPanel.write(std::string("caption ") + name, [name = std::string(name), text = std::string(caption)](
                                                              TForm& form) {
    if (TControl* c = form.Find<TControl>(name)) c->SetCaption(text);
  });
}
// The dwell-time box takes the place of the label it sits beside.
void dwellBoxInPlaceOf(const char* box, const char* label) {
  TRACE("TForm_Quorvik::dwellBoxInPlaceOf");
  Form_ConfigPanel.write(std::string("dwell box ") + box, [box = std::string(box), label = std::string(label)](
                                                               TForm& form) {
    TControl* b = form.Find<TControl>(box);
    TControl* l = form.Find<TControl>(label);
    // The label goes even when the box is missing. With the label missing, the box is still shown,
    // at the position it already has. Only the left edge is taken over; the box keeps its own top.
    if (l) l->Hide();
    if (!b) return;
    if (l) b->SetLeft(l->Left());
    b->Show();
  });
}
// Paired by index with powerCaptions, so both tables must keep the same order and length: "none1"
// gets "100 %", "Tap91" gets "50.0 %" and "Tap181" gets "0 %".
const char* const powerItems[19] = {"none1", "Tap11",  "Tap21",  "Tap31",  "Tap41",  "Tap51",  "Tap61",
                                    "Tap71", "Tap81",  "Tap91",  "Tap101", "Tap111", "Tap121", "Tap131",
                                    "Tap141", "Tap151", "Tap161", "Tap171", "Tap181"};
// The steps are eighteenths of full power, falling from 100 to 0. The last digit is not rounded
// uniformly (2/3 gives 66.7 but 8/9 gives 88.8), so a formula would not reproduce these texts.
const char* const powerCaptions[19] = {"100 %",  "94.4 %", "88.8 %", "83.3 %", "77.7 %", "72.2 %", "66.7 %",
                                       "61.1 %", "55.5 %", "50.0 %", "44.4 %", "38.9 %", "33.3 %", "27.7 %",
                                       "22.2 %", "16.7 %", "11.1 %", "5.5 %",  "0 %"};
}  // namespace

// Sets the milling wording first, then lets laser or torch mode overwrite parts of it. Initialize
// calls it before the settings are read, and again afterwards when they select a laser or a torch,
// so it must stand being run twice.
void TForm_Quorvik::programversionsetfunc() {
  TRACE("TForm_Quorvik::programversionsetfunc");
  traceoff = 0;
  cncmilling = 1;
  cnclathe = 1;
  drilllabel = "Drill Diameter";
  depthlabel = "Depth of Cut and ";

  // This has to come before the mode branches: torch mode hides TabSheet2 again further down.
  for (const char* sheet : {"TabSheet2", "TabSheet3", "TabSheet8", "TabSheet9"}) showConfig(sheet, true);
  for (const char* n :
       {"PanelCoordinateSystem", "LabelCoordinateSystem", "RadioButtonLeftHanded", "RadioButtonRightHanded",
        "PanelOriginLocation", "LabelOriginLocation", "LabelWorkspace", "RadioButtonTopLeft",
        "RadioButtonBottomLeft", "RadioButtonMiddle", "RadioButtonTopRight", "RadioButtonBottomRight",
        "PanelGCodeFileExtension", "LabelGCodeFileExtension", "RadioButtonGCodeFileExtensionNC",
        "RadioButtonGCodeFileExtensionNGC", "RadioButtonGCodeFileExtensionTAP", "RadioButtonGCodeFileExtensionCNC",
        "RadioButtonGCodeFileExtensionTXT", "RadioButtonGCodeFileExtensionGCD"})
    showConfig(n, true);

  menuitem("N3DRendering1")->SetVisible(true);
  menuitem("N3DRendering1")->SetEnabled(true);
  menuitem("Lathe1")->SetVisible(true);
  BitBtn1->Show();
  menuitem("ImportGerber1")->SetVisible(false);

  // Laser is tested first, so it wins if both mode flags are set.
  if (lasermode) {
    drilllabel = "Laser Width";
    depthlabel = "Depth of Cut and ";
    showConfig("TabSheet2", true);
    captionConfig("Label8", "Laser Width");
    showConfig("TabSheet7", false);
    showConfig("ImageClearance", false);
    showConfig("Label16", true);
    captionConfig("Label16", "Laser ON Dwell Time (ms)");
    // Edit7 moves to where Label14 stood, while Label16 carries the new caption. Edit11 and
    // Label37 are handled the same way for the OFF time.
    dwellBoxInPlaceOf("Edit7", "Label14");
    showConfig("Label36", true);
    captionConfig("Label36", "Laser OFF Dwell Time (ms)");
    dwellBoxInPlaceOf("Edit11", "Label37");
    for (const char* n : {"Label33", "CheckBox11", "Panel18"}) showConfig(n, false);
    captionConfig("Label30", "Laser Tool Z-Axis Motion :");
    captionConfig("RadioButton22", "Z-Axis Stationary (xy-motion)");
    captionConfig("RadioButton21", "Z-Axis Move by Deep of Cut (xyz-motion)");
    // Menu items are looked up by their milling names, which stay unchanged; only the captions
    // turn into laser terms. The widths are fixed texts in cm, whatever unit is in force.
    menuitem("BiteDremel181")->SetCaption("Laser Width : 0.3175cm");
    menuitem("DrillDiameter04763cm1")->SetCaption("Laser Width : 0.4763cm");
    menuitem("DrillCustom1")->SetCaption("Laser Width : Custom");
    // Shown explicitly because torch mode hides these three depth items.
    menuitem("DepthofCut500cm1")->SetVisible(true);
    menuitem("DepthofCut500cm1")->SetCaption("Laser Pass : 1");
    menuitem("DepthofCut1")->SetVisible(true);
    menuitem("DepthofCut1")->SetCaption("Laser Pass : Custom");
    menuitem("DepthofSingleCutcm")->SetVisible(true);
    menuitem("ThreadHole1")->SetCaption("Laser Power");
    // The bound 19 is the length of both tables and must change with them.
    for (int i = 0; i < 19; ++i) menuitem(powerItems[i])->SetCaption(powerCaptions[i]);
  } else if (torchmode) {
    drilllabel = "Kerf Width";
    // A torch has no depth prefix, so the baseline text is emptied here rather than left standing.
    depthlabel = "";
    showConfig("TabSheet2", false);
    showConfig("TabSheet7", false);
    showConfig("ImageClearance", false);
    showConfig("Label16", true);
    captionConfig("Label16", "Torch ON Dwell Time (ms)");
    dwellBoxInPlaceOf("Edit7", "Label14");
    showConfig("Label36", true);
    captionConfig("Label36", "Torch OFF Dwell Time (ms)");
    dwellBoxInPlaceOf("Edit11", "Label37");
    for (const char* n : {"Label33", "CheckBox11", "Panel18"}) showConfig(n, false);
    // The counterpart of the laser branch, which turns the same three items on.
    for (const char* n : {"DepthofCut500cm1", "DepthofCut1", "DepthofSingleCutcm"}) menuitem(n)->SetVisible(false);
  }

  // The message entries composed from the machine words follow them at once
  // (the tool word, and the depth caption's prefix in laser mode).
  if (lasermode || torchmode)
    for (int entry : {152, 238, 464, 492, 504, 513}) fillMessageEntries(languageselection, entry, entry);
}
