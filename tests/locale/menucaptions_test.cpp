// Captions of the main menu by language, units and machine kind.
#include <gtest/gtest.h>

#include <cctype>
#include <regex>
#include <set>
#include <string>

#include "locale/mainmenu.h"

using namespace qvlocale;

namespace menucaptions_tests {
// A std::string rather than a char literal pointer, so that the expected captions below can be
// joined with +, which two plain literals do not allow.
const std::string IN = "\"";

// A caption as the user reads it: no accelerator marks, no trailing blanks.
std::string readable(const std::string& caption) {
  // Each '&' goes, wherever it stands, but blanks go only from the end: "Depth of &Cut : Custom "
  // becomes "Depth of Cut : Custom".
  std::string out;
  for (char c : caption)
    if (c != '&') out += c;
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The item of a menu of the menu bar by their readable English captions.
const MainMenuItemDef* englishItem(const std::string& menu, const std::string& item) {
  // The first match in table order wins. Only the direct parent is compared, so the item must sit
  // immediately under the named menu. The result points into the table and is null when nothing
  // matches, which callers have to check.
  for (int i = 0; i < mainMenuItemCount; ++i) {
    const MainMenuItemDef& it = mainMenuItems[i];
    // Top-level entries have no parent and are passed over. The null test on the caption must come
    // before readable(), since a std::string cannot be built from a null pointer.
    if (!it.parent || !it.english || readable(it.english) != item) continue;
    const MainMenuItemDef* parent = findMainMenuItem(it.parent);
    if (parent && parent->english && readable(parent->english) == menu) return &it;
  }
  return nullptr;
}

std::string upper(std::string s) {
  // toupper is undefined for negative values, which the bytes of accented letters can be where
  // char is signed, hence the cast to unsigned char first.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A message that sends the user to a menu item names the item as that
// language's menu shows it, with the item's own key.
TEST(MenuCaptions, MessagesNameMenuItemsAndKeysAsTheMenuHas) {
  // Group 1 is the menu, group 2 the item and group 3 the key. The character classes leave out
  // '<', '>' and '|', so a match cannot run over a tag or into another menu path. The words "Menu"
  // and "or" are matched literally in all three languages, and the captured names are looked up as
  // English captions.
  const std::regex withkey(R"(Menu \| ([^<>|]+?) -> ([^<>|]+?) or \((CTRL\+[A-Z])\))");
  int named = 0;
  for (Language lang : {English, French, Spanish}) {
    for (int i = 0; i < MessageTableSize; ++i) {
      const char* text = messageLiteral(lang, i);
      // Entries without a literal text yield null and have nothing to search here.
      if (!text) continue;
      // The regex iterators and their groups refer to the characters of this string, so it has to
      // outlive the inner loop.
      const std::string t = text;
      for (auto m = std::sregex_iterator(t.begin(), t.end(), withkey); m != std::sregex_iterator(); ++m) {
        ++named;
        const MainMenuItemDef* item = englishItem((*m)[1], (*m)[2]);
        // A fatal check, because the next lines dereference the item and build a string from its
        // shortcut.
        ASSERT_NE(item, nullptr) << lang << " " << i << ": " << (*m)[0];
        ASSERT_NE(item->shortcut, nullptr) << lang << " " << i;
        // The pattern accepts capitals only, so the shortcut is raised to capitals before the two
        // are compared.
        EXPECT_EQ(upper(item->shortcut), (*m)[3].str()) << lang << " " << i << ": " << (*m)[0];
      }
    }
  }
  // Without this count the test would pass silently if the pattern stopped matching: two reminders
  // times three languages gives 6.
  EXPECT_EQ(named, 6);  // the two export reminders in each language
  // "Set up the printer first" names File > Print Setup as each language reads it.
  for (Language lang : {English, French, Spanish}) {
    // The arrow stands without blanks here, unlike in the pattern above. "x" fills the tool word
    // argument; were it to show up in either caption, the search below would fail.
    const std::string path = readable(menuPhaseCaption(*findMainMenuItem("File1"), lang, false, "x")) + "->" +
                             readable(menuPhaseCaption(*findMainMenuItem("PrintSetup1"), lang, false, "x"));
    EXPECT_NE(std::string(messageLiteral(lang, 179)).find(path), std::string::npos) << lang << ": " << path;
  }
}

TEST(MenuCaptions, UnitPhaseByLanguageUnitsAndLaser) {
  struct Row {
    const char* item;
    Language lang;
    bool metric;
    bool laser;
    std::string expected;
    // Rows that give only five values take this default, so just the torch and laser rows spell
    // out a sixth.
    const char* drill = "Drill Diameter";  // the tool word of the machine kind
  };
  // Both unit systems describe the same sizes: 15.750 inches times 2.54 is 40.005, shown as
  // 40.0cm, and 0.40cm is 0.157 inches. Blanks, and the choice of fraction or decimals, differ by
  // language and item, so every caption is written out whole.
  const Row rows[] = {
      {"Work12x16", English, true, false, "Work : 40.0cmx24.1cm"},
      {"Work12x16", French, true, false, "Aire de Machinage : 40.0cm x 24.1cm"},
      {"Work12x16", English, false, false, "Work : 15.750" + IN + "x9.500" + IN},
      {"Work12x16", Spanish, false, false, "Plano : 15 3/4" + IN + "x9 1/2" + IN},
      {"Work24x32", French, false, false, "Aire de Machinage : 23 7/8" + IN + "x15 7/8" + IN},
      {"Work24x32", Spanish, true, false, "Plano : 60.6cmx40.3cm"},
      {"BiteDremel181", English, true, true, "Drill Diameter : 0.3175cm"},
      {"BiteDremel181", Spanish, false, false, "Diámetro de Taladro   : 1/8" + IN},
      {"DrillDiameter04763cm1", English, false, false, "Drill Diameter : 3/16" + IN},
      {"DrillDiameter04763cm1", Spanish, false, false, "Diámetro de Taladro : 0.1875" + IN},
      {"DrillDiameter04763cm1", French, true, false, "Diamètre Mèche : 0.4763cm"},
      {"DepthofCut500cm1", English, true, false, "&Depth of Cut : 0.40cm"},
      {"DepthofCut500cm1", French, false, false, "&Profondeur de coupe : 0.157" + IN},
      {"DepthofCut500cm1", Spanish, true, true, "Laser Pass : 1"},
      {"DepthofCut500cm1", French, false, true, "Laser Pass : 1"},
      // Torch and laser words begin the English tool captions only.
      {"BiteDremel181", English, true, false, "Kerf Width : 0.3175cm", "Kerf Width"},
      {"DrillDiameter04763cm1", English, false, true, "Laser Width : 3/16" + IN, "Laser Width"},
      {"DrillDiameter04763cm1", French, false, false, "Diamètre Mèche : 3/16" + IN, "Kerf Width"},
      {"BiteDremel181", Spanish, true, true, "Diámetro de Taladro : 0.3175cm", "Laser Width"},
      {"DepthofCut500cm1", English, false, false, "&Depth of Cut : 0.157" + IN, "Kerf Width"},
  };
  for (const auto& r : rows) {
    // A fresh state for each row keeps one row's settings out of the next. Tool word and laser
    // flag are set separately, so a row may combine them freely.
    UnitPhaseState s;
    s.metric = r.metric;
    s.lasermode = r.laser;
    s.drilllabel = r.drill;
    EXPECT_EQ(unitPhaseCaption(r.item, r.lang, s), r.expected) << r.item << " " << r.lang << " " << r.metric;
  }
}

TEST(MenuCaptions, CustomItemsOnlyWhenRecorded) {
  UnitPhaseState s;
  for (const char* item : {"WorkCustom2", "DrillCustom1", "DepthofCut1"})
    EXPECT_EQ(unitPhaseCaption(item, English, s), "") << item;  // keeps its menu-phase text

  // The flags stay set to the end of the test. Metric is not set here, yet centimetres are
  // expected, so the test also relies on metric being the default.
  s.customWorkRecorded = s.customDrillRecorded = s.customDepthRecorded = true;
  // These sizes are finished text that the caption takes over unchanged: "0.47625" appears with
  // all its digits, and only words and the unit are added.
  s.W = "40.0";
  s.H = "24.1";
  s.D = "0.47625";
  s.P = "0.5";
  EXPECT_EQ(unitPhaseCaption("WorkCustom2", English, s), "Custom : 40.0cmx24.1cm");
  EXPECT_EQ(unitPhaseCaption("WorkCustom2", French, s), "Utilisateur : 40.0cmx24.1cm");
  EXPECT_EQ(unitPhaseCaption("DrillCustom1", English, s), "Drill Diameter : Custom 0.47625cm");
  EXPECT_EQ(unitPhaseCaption("DrillCustom1", Spanish, s), "Diámetro de Taladro    : 0.47625cm");
  EXPECT_EQ(unitPhaseCaption("DepthofCut1", French, s), "Depth of Cut : Custom 0.5cm");
  EXPECT_EQ(unitPhaseCaption("DepthofCut1", Spanish, s), "&Profundidad de Corte : 0.5cm");

  // Switching the unit converts nothing, so the inch texts are supplied anew: 0.47625 / 2.54 =
  // 0.1875, written 0.188, and 0.5 / 2.54 is written 0.197.
  s.metric = false;
  s.drilllabel = "Laser Width";
  s.W = "15.750";
  s.H = "9.500";
  s.D = "0.188";
  s.P = "0.197";
  EXPECT_EQ(unitPhaseCaption("WorkCustom2", Spanish, s), "A medida : 15.750" + IN + "x9.500" + IN);
  // Unlike the fixed drill sizes, the custom one takes the tool word in French as well; Spanish
  // keeps its own words.
  EXPECT_EQ(unitPhaseCaption("DrillCustom1", French, s), "Laser Width : Custom 0.188" + IN);
  EXPECT_EQ(unitPhaseCaption("DrillCustom1", Spanish, s), "Diámetro de Taladro    : A medida 0.188" + IN);
  EXPECT_EQ(unitPhaseCaption("DepthofCut1", Spanish, s), "Depth of Cut : Custom 0.197" + IN);
}

TEST(MenuCaptions, MenuPhaseVariants) {
  const auto* thread = findMainMenuItem("ThreadHole1");
  const auto* tap2 = findMainMenuItem("Tap21");
  const auto* drill = findMainMenuItem("DrillCustom1");
  const auto* depth = findMainMenuItem("DepthofCut1");
  // Stops the test before any of the four pointers is dereferenced.
  ASSERT_TRUE(thread && tap2 && drill && depth);
  EXPECT_EQ(menuPhaseCaption(*thread, Spanish, false, "Drill Diameter"), "Agujero Roscado");
  // With the laser flag set, the thread items turn into power settings, and French then shows the
  // English words.
  EXPECT_EQ(menuPhaseCaption(*thread, French, true, "Laser Width"), "Laser Power");
  EXPECT_EQ(menuPhaseCaption(*tap2, English, true, "Laser Width"), "88.8 %");
  EXPECT_EQ(menuPhaseCaption(*tap2, French, false, "Drill Diameter"), "Vis #2");
  EXPECT_EQ(menuPhaseCaption(*drill, English, true, "Laser Width"), "Laser Width : Custom");
  EXPECT_EQ(menuPhaseCaption(*drill, French, false, "Kerf Width"), "Mèche sur mesure");
  // The trailing blank belongs to the expected text, as readable() is not applied here.
  EXPECT_EQ(menuPhaseCaption(*depth, English, true, "Laser Width"), "Depth of &Cut : Custom ");
  // Items no switch captions.
  for (const char* name : {"Wizard1", "Pocket1", "SnapMenu", "RedoMenu", "Extent1", "QuickStartVideo1",
                           "UsingtheSnap1", "N4thAxisControl1", "DepthofSingleCutcm"}) {
    const auto* it = findMainMenuItem(name);
    ASSERT_TRUE(it) << name;
    for (Language lang : {English, French, Spanish}) EXPECT_EQ(menuPhaseCaption(*it, lang, false, "x"), "") << name;
  }
  // F7 item: only the English routine writes it.
  const auto* f7 = findMainMenuItem("PropertiesF71");
  EXPECT_EQ(menuPhaseCaption(*f7, English, false, "x"), "&Options  : F7");
  EXPECT_EQ(menuPhaseCaption(*f7, French, false, "x"), "");
}

TEST(MenuCaptions, TreeIsWellFormed) {
  // Holds the names of the rows read so far, so a parent listed further down the table is reported
  // as well as one that does not exist.
  std::set<std::string> seen;
  for (int i = 0; i < mainMenuItemCount; ++i) {
    const auto& it = mainMenuItems[i];
    // insert() reports false for a name already present. Names have to be unique because
    // findMainMenuItem looks items up by them.
    EXPECT_TRUE(seen.insert(it.name).second) << "duplicate name " << it.name;
    if (it.parent) {
      EXPECT_TRUE(seen.count(it.parent)) << it.name << " before its parent " << it.parent;
    }
  }
  // The std::string on the right makes this compare characters; two char pointers would compare
  // addresses.
  EXPECT_EQ(findMainMenuItem("Tap181")->laser, std::string("0 %"));
}

}  // namespace menucaptions_tests
