/*
 * Works out what text a menu item gets when the language changes, in two phases. The menu phase
 * takes the text from the item's table row, laser text first and then the language column, and
 * fills in the tool-size word. The unit phase then composes the measurement captions again from
 * the language, the units and the recorded custom values, so it has to run second or the table
 * text would cover its result. Both phases return an empty string for "leave this item alone",
 * which a caller must test before writing a caption. Nothing here keeps state between calls.
 */
#include "locale/mainmenu.h"

#include <cstring>

namespace qvlocale {

namespace {

// A std::string rather than a literal, so that "15.750" + inch + "x9.500" compiles: two plain
// literals cannot be added. It is built during static initialisation, so the caption functions
// should not be called from another file's static initialisers.
const std::string inch = "\"";

// The text must not be null, since a string is built from it at once; menuPhaseCaption tests for
// that first. Only the first token is replaced, and a text without one comes back unchanged. With
// "Drill Diameter" as the label, "{drill} : 0.3175cm" becomes "Drill Diameter : 0.3175cm".
std::string withDrillLabel(const char* text, const std::string& drilllabel) {
  std::string s = text;
  const std::string token = "{drill}";
  const auto at = s.find(token);
  if (at != std::string::npos) s.replace(at, token.size(), drilllabel);
  return s;
}

// One caption per language.
std::string pick(Language lang, const std::string& en, const std::string& fr, const std::string& es) {
  switch (lang) {
    case French: return fr;
    case Spanish: return es;
    // Any value other than French or Spanish falls back to English, the same rule menuPhaseCaption
    // applies to the table columns.
    default: return en;
  }
}

}  // namespace

// These strings have to match both the object names in the item table and the comparisons in
// unitPhaseCaption. A name renamed in one place only would get an empty caption and keep its
// menu-phase text.
const char* const unitPhaseItems[8] = {"Work12x16",     "Work24x32",        "WorkCustom2", "BiteDremel181",
                                       "DrillDiameter04763cm1", "DrillCustom1", "DepthofCut500cm1", "DepthofCut1"};

// Exact, case-sensitive search from the top, so the first row wins if a name occurs twice. An
// unknown name gives nullptr, which the caller must test. The result points into the constant
// table: it stays valid for the whole program and must not be deleted.
const MainMenuItemDef* findMainMenuItem(const std::string& name) {
  for (int i = 0; i < mainMenuItemCount; ++i)
    if (name == mainMenuItems[i].name) return &mainMenuItems[i];
  return nullptr;
}

// Laser text is returned before the language is looked at and without token replacement: in laser
// mode Tap11 reads "94.4 %" in all three languages. A row without laser text, such as Line1, goes
// on to its language column.
std::string menuPhaseCaption(const MainMenuItemDef& item, Language lang, bool lasermode,
                             const std::string& drilllabel) {
  // The thread submenu names the laser power steps in laser mode. The depth
  // preset's laser text belongs to the unit phase.
  if (lasermode && item.laser && std::strcmp(item.name, "DepthofCut500cm1") != 0) return item.laser;
  const char* text = lang == French ? item.french : lang == Spanish ? item.spanish : item.english;
  // A null column means this language does not caption the item: PropertiesF71 has English text
  // only, so French and Spanish return empty here. The test must come before withDrillLabel,
  // because building a std::string from a null pointer is undefined.
  if (!text) return std::string();
  return withDrillLabel(text, drilllabel);
}

// No number is converted here. The texts W, H, D and P must already be formatted for the units
// that s.metric names, or a caption would pair a value with the wrong unit.
std::string unitPhaseCaption(const std::string& item, Language lang, const UnitPhaseState& s) {
  const std::string& dl = s.drilllabel;
  const bool m = s.metric;
  // The preset sizes are written out in both units, not computed from each other: 40.0 cm is about
  // 15.748 inches, while the caption says 15.750. A changed preset therefore needs all its texts
  // edited by hand.
  if (item == "Work12x16")
    return m ? pick(lang, "Work : 40.0cmx24.1cm", "Aire de Machinage : 40.0cm x 24.1cm", "Plano : 40.0cmx24.1cm")
             : pick(lang, "Work : 15.750" + inch + "x9.500" + inch, "Aire de Machinage : 15 3/4" + inch + "x9 1/2" + inch,
                    "Plano : 15 3/4" + inch + "x9 1/2" + inch);
  if (item == "Work24x32")
    return m ? pick(lang, "Work : 60.6cmx40.3cm", "Aire de Machinage : 60.6cm x 40.3cm", "Plano : 60.6cmx40.3cm")
             : pick(lang, "Work : 23.875" + inch + "x15.875" + inch, "Aire de Machinage : 23 7/8" + inch + "x15 7/8" + inch,
                    "Plano : 23 7/8" + inch + "x15 7/8" + inch);
  if (item == "WorkCustom2") {
    // With no custom size recorded, the empty result leaves the item with its menu-phase text,
    // "Work : Custom" in English. Otherwise W "30.0" and H "20.0" in metric give "Custom :
    // 30.0cmx20.0cm".
    if (!s.customWorkRecorded) return std::string();
    const std::string prefix = pick(lang, "Custom : ", "Utilisateur : ", "A medida : ");
    return m ? prefix + s.W + "cmx" + s.H + "cm" : prefix + s.W + inch + "x" + s.H + inch;
  }
  // Only the English text takes the tool-size word from the state; the French and Spanish texts
  // here are fixed. 1/8 inch is exactly 0.3175 cm.
  if (item == "BiteDremel181")
    return m ? pick(lang, dl + " : 0.3175cm", "Diamètre Mèche : 0.3175cm", "Diámetro de Taladro : 0.3175cm")
             : pick(lang, dl + " : 1/8" + inch, "Diamètre Mèche : 1/8" + inch, "Diámetro de Taladro   : 1/8" + inch);
  // 3/16 inch is 0.1875 inch or 0.47625 cm, shown rounded to 0.4763.
  if (item == "DrillDiameter04763cm1")
    return m ? pick(lang, dl + " : 0.4763cm", "Diamètre Mèche : 0.4763cm", "Diámetro de Taladro : 0.4763cm")
             : pick(lang, dl + " : 3/16" + inch, "Diamètre Mèche : 3/16" + inch, "Diámetro de Taladro : 0.1875" + inch);
  if (item == "DrillCustom1") {
    // Same rule as for the custom work size: without a recorded diameter the menu-phase text
    // stays.
    if (!s.customDrillRecorded) return std::string();
    return m ? pick(lang, dl + " : Custom " + s.D + "cm", "Diamètre Mèche : Utilisateur " + s.D + "cm",
                    "Diámetro de Taladro    : " + s.D + "cm")
             : pick(lang, dl + " : Custom " + s.D + inch, dl + " : Custom " + s.D + inch,
                    "Diámetro de Taladro    : A medida " + s.D + inch);
  }
  if (item == "DepthofCut500cm1") {
    // Tested before units and language, as the laser text depends on neither. This is the one
    // laser caption menuPhaseCaption passes over, so the table's laser column for this item and
    // this literal have to be kept in step.
    if (s.lasermode) return "Laser Pass : 1";
    return m ? pick(lang, "&Depth of Cut : 0.40cm", "&Profondeur de coupe : 0.40cm", "&Profundidad de Corte : 0.40cm")
             : pick(lang, "&Depth of Cut : 0.157" + inch, "&Profondeur de coupe : 0.157" + inch,
                    "&Profundidad de Corte : 0.157" + inch);
  }
  if (item == "DepthofCut1") {
    // Laser mode is not tested for this item: a recorded custom depth is captioned with its length
    // in either mode.
    if (!s.customDepthRecorded) return std::string();
    const std::string english = "Depth of Cut : Custom " + s.P + (m ? "cm" : inch);
    return m ? pick(lang, english, english, "&Profundidad de Corte : " + s.P + "cm") : english;
  }
  // Reached only for a name that is none of the eight; to the caller it looks the same as an item
  // the phase leaves alone.
  return std::string();
}

}  // namespace qvlocale
