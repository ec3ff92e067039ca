/*
 * Connects tutorial menu items to the files they open. One table row links an item name, a handler
 * name for the call trace and a file stem. bindTutorials walks the rows and gives each item a
 * click handler, which records the handler name and passes the stem to openTutorial. The trace
 * names made during binding stay in a static set, because later clicks still point to them.
 */
#include "locale/tutorials.h"

#include <set>
#include <string>

#include "app/calltrace.h"
#include "app/form.h"
#include "platform/guarded.h"
#include "platform/installed_file.h"

namespace qvlocale {

// Binding works by item name, so row order has no effect on which file opens. The handler strings
// serve only as trace text: no function is looked up or called through them here.
const TutorialDef tutorials[] = {
    // Basic Operation
    {"HowtoUsetheMouse1", "UsingMouseClkEvent", "using_mouse"},
    {"UsingShortcuts1", "UsingShortcutClkEvent", "using_shortcut"},
    {"UsingtheZoom1", "UsingZoomClkEvent", "using_zoom"},
    {"UsingtheSnap1", "UsingSnapClkEvent", "using_snap"},
    {"DrawingObjects1", "DrawObjectsClkEvent", "draw_object"},
    {"UsingObjectInfo1", "ObjectInfoClkEvent", "object_info"},
    {"ImportaDXFfile1", "ImportDXFClkEvent", "import_dxf"},
    {"ExportaDXFFile1", "ExportDXFClkEvent", "export_dxf"},
    // Advanced Topics
    {"ChangingAttributes1", "ChangeAttributesClkEvent", "change_attribute"},
    {"CreateaPocket1", "CreatePocketClkEvent", "pocket"},
    {"UsingdxfLetters1", "UsingLettersClkEvent", "letters"},
    // Routing
    {"RoutingaLetter1", "RoutLetterClkEvent", "rout_letter"},
    {"UsingAutomaticOffset1", "AutoOffsetClkEvent", "auto_offset"},
    {"ExportGCode1", "ExportGCodeClkEvent", "export_gcode"},
    {"MergingaPart1", "MergePartClkEvent", "merge_part"},
    // G-Code
    {"G00andG011", "G00andG011Click", "g00_g01"},
    {"G90andG911", "G90andG911Click", "g90_g91"},
    {"G02andG031", "G02andG031Click", "g02_g03"},
    {"G20andG211", "G20andG211Click", "g20_g21"},
    {"G64andG611", "G64andG611Click", "g64_g61"},
    {"Miscellaneous1", "Miscellaneous1Click", "g_misc"},
    // Lathe
    {"CreateKeepoutofRoutObject1", "CreateKeepoutofRoutObject1Click", "create_keep_out_lathe"},
    {"CreateConstructionObjects1", "CreateConstructionObjects1Click", "create_construction_lathe"},
    {"RoutingaContinuousProfile1", "RoutingaContinuousProfile1Click", "rout_profile_lathe"},
    {"UsingKeepoutoffRouting1", "UsingKeepoutoffRouting1Click", "keep_out_rout_lathe"},
    {"ChangingAttributelathe1", "ChangingAttributelathe1Click", "change_attribute_lathe"},
    {"UsingMergetoCreateMultipleCuttingPass1", "UsingMergetoCreateMultipleCuttingPass1Click", "merge_profile_lathe"},
    {"UsingtheWizardtoCreatewithRoghingPass1", "UsingtheWizardtoCreatewithRoghingPass1Click",
     "wizard_profile_rough_lathe"},
    {"UsingtheWizardwithFinishPass1", "UsingtheWizardwithFinishPass1Click", "wizard_profile_finish_lathe"},
    {"ExecutingGCodewithRoughPass1", "ExecutingGCodewithRoughPass1Click", "gcode_rough_pass_controller_lathe"},
    {"ExecutingGCodewithFinishPass1", "ExecutingGCodewithFinishPass1Click", "gcode_finish_pass_controller_lathe"},
    {"configuringGCode1", "configuringGCode1Click", "config_export_lathe"},
    {"SavingProjectwithRoutingInformation1", "SavingProjectwithRoutingInformation1Click", "save_rout_lathe"},
    {"ChangingToolLocation1", "ChangingToolLocation1Click", "tool_location_lathe"},
    {"DefiningSharpandRoundCuttingTool1", "DefiningSharpandRoundCuttingTool1Click", "round_tool_lathe"},
    {"UsingtheWizardtoCreateaSurfaceofRevolution1", "UsingtheWizardtoCreateaSurfaceofRevolution1Click",
     "surf_revo_wizard"},
    {"UsingtheWizardtoCreateanInnerSurfaceofRevolution1", "UsingtheWizardtoCreateanInnerSurfaceofRevolution1Click",
     "surf_rev_inner_wizard"},
    {"UsingtheWizardtoMakeaTappingOperation1", "UsingtheWizardtoMakeaTappingOperation1Click", "tapping_wizard"},
    {"UsingtheWizardtoMakeaThreadingOperation1", "UsingtheWizardtoMakeaThreadingOperation1Click",
     "threading_wizard"},
    {"UsingtheWizardtoMakeaDrillingOperation1", "UsingtheWizardtoMakeaDrillingOperation1Click", "drilling_wizard"},
    {"CuttingOffaCylindricalPart1", "CuttingOffaCylindricalPart1Click", "cutting_off"},
};
const int tutorialCount = sizeof tutorials / sizeof tutorials[0];
// Adding or removing a row stops compilation until the 41 is changed as well.
static_assert(sizeof tutorials / sizeof tutorials[0] == 41);

}  // namespace qvlocale

namespace {
// The trace keeps names by pointer: one copy each for the program's life.
const char* tutorialTraceName(const char* handler) {
  // A set's nodes stay put when others are inserted, so pointers handed out earlier remain valid;
  // short strings in a growing vector would move. For the same reason nothing may be erased from
  // it.
  static std::set<std::string> names;
  // Inserting a name already present yields the stored one, so binding again gives the same
  // pointer.
  return names.insert(std::string("TForm_Quorvik::") + handler).first->c_str();
}
}  // namespace

// Takes the stem without an extension, since both names are built from it: g_misc gives
// g_misc.wmv, then g_misc.html only if the first call returns false.
void TForm_Quorvik::openTutorial(const std::string& stem) {
  TRACE("TForm_Quorvik::openTutorial");
  // The video when the install folder holds one, else the page. Only files
  // inside the install folder are handed to the desktop, so a file planted
  // in whatever folder the program was started from is never opened; what
  // the desktop makes of the file is its own affair.
  if (!openInstalledFile(installfolder, stem + ".wmv")) openInstalledFile(installfolder, stem + ".html");
}

void TForm_Quorvik::bindTutorials() {
  TRACE("TForm_Quorvik::bindTutorials");
  for (int i = 0; i < qvlocale::tutorialCount; ++i) {
    const qvlocale::TutorialDef& t = qvlocale::tutorials[i];
    const char* trace = tutorialTraceName(t.handler);
    const std::string stem = t.stem;
    // The stem and the trace pointer are captured by value because the loop's locals are gone by
    // the time of a click. The form is captured as a bare pointer, so it must outlive the handler.
    // The menuitem result is dereferenced at once, so the item names in the table must match
    // existing menu items.
    menuitem(t.item)->OnClick = guarded([this, trace, stem] {
      TRACE(trace);
      openTutorial(stem);
    });
  }
}
