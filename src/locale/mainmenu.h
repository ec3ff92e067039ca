#pragma once
// The main menu as data: its tree in menu order, the layout caption of each
// item, the caption each language gives it, its shortcut, check group and
// initial flags, and the handler its click runs.
#include <string>

#include "locale/messagetexts.h"

namespace qvlocale {

enum MenuFlag : unsigned {
  MenuChecked = 1u,   // carries its check mark in the layout
  MenuHidden = 2u,    // invisible in the layout
  MenuDisabled = 4u,  // disabled in the layout
};

struct MainMenuItemDef {
  const char* name;      // object name; separators have names of their own ("N1", "N2" ...)
  const char* parent;    // nullptr for the menus of the menu bar
  const char* layout;    // the caption of the form's layout; "-" for a separator
  // Captions a language switch writes; nullptr when a switch leaves the item
  // alone. "{drill}" stands for the tool-size word of the machine kind.
  const char* english;
  const char* french;
  const char* spanish;
  const char* laser;     // the caption in laser mode, the same in every language; nullptr: none
  const char* shortcut;  // "Ctrl+Alt+L" ...; nullptr: none
  int group;             // radio group among its siblings; 0: none
  unsigned flags;
  const char* handler;   // the click handler's name (recorded in the call trace); nullptr: none
};

extern const MainMenuItemDef mainMenuItems[];
extern const int mainMenuItemCount;

const MainMenuItemDef* findMainMenuItem(const std::string& name);

// The caption a language switch gives the item in its menu phase, with the
// tool-size word put in; empty when the switch does not caption the item.
std::string menuPhaseCaption(const MainMenuItemDef& item, Language lang, bool lasermode,
                             const std::string& drilllabel);

// What the unit phase of a switch reads.
struct UnitPhaseState {
  bool metric = true;
  bool lasermode = false;
  std::string drilllabel = "Drill Diameter";
  bool customWorkRecorded = false;   // customworkwidth and customworkheight > 0.000001
  bool customDrillRecorded = false;  // customdrilldiameter > 0.000001
  bool customDepthRecorded = false;  // customdepthofcut > 0.000001
  // The number texts W, H, D and P, already formatted for the current units.
  std::string W, H, D, P;
};

// The caption the unit phase writes onto one of the eight unit-bearing
// items (Work12x16, Work24x32, WorkCustom2, BiteDremel181,
// DrillDiameter04763cm1, DrillCustom1, DepthofCut500cm1, DepthofCut1);
// empty when the phase leaves the item with its menu-phase text.
std::string unitPhaseCaption(const std::string& item, Language lang, const UnitPhaseState& s);

// The number texts of the custom captions. A work size is held in the
// current user unit: 3 significant digits and 1 decimal in centimetres, 5
// and 3 in inches. A tool diameter or depth is held in cm: the general form
// in centimetres, converted to inches with 4 significant digits and 3
// decimals otherwise.
std::string workSizeText(double value, bool metric);
std::string toolSizeText(double cm, bool metric);

// The eight items the unit phase writes, in the order it writes them.
extern const char* const unitPhaseItems[8];

}  // namespace qvlocale
