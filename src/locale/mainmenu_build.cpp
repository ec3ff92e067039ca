// Builds the main menu of the main form from its description.
#include <map>
#include <set>
#include <string>

#include "app/calltrace.h"
#include "app/form.h"
#include "locale/mainmenu.h"

namespace {

// The trace records names by pointer, so they live as long as the program;
// a set keeps one copy of each however often a form is built.
const char* traceName(const char* handler) {
  static std::set<std::string> names;
  return names.insert(std::string("TForm_Quorvik::") + handler).first->c_str();
}

}  // namespace

void TForm_Quorvik::buildMainMenu() {
  TRACE("TForm_Quorvik::buildMainMenu");
  std::map<std::string, TMenuItem*> made;
  for (int i = 0; i < qvlocale::mainMenuItemCount; ++i) {
    const qvlocale::MainMenuItemDef& def = qvlocale::mainMenuItems[i];
    TMenuItem* parent = def.parent ? made.at(def.parent) : MainMenu1->Items();
    auto* item = new TMenuItem(parent, def.name, def.layout);
    made[def.name] = item;
    if (def.shortcut) item->SetShortCut(def.shortcut);
    item->GroupIndex = def.group;
    item->RadioItem = def.group != 0;
    // Every item of a check group shows its mark's place from the start, not
    // only once a sibling's choice has cleared it.
    if ((def.flags & qvlocale::MenuChecked) || item->RadioItem) item->SetChecked(def.flags & qvlocale::MenuChecked);
    if (def.flags & qvlocale::MenuHidden) item->SetVisible(false);
    if (def.flags & qvlocale::MenuDisabled) item->SetEnabled(false);
    if (!def.handler) continue;
    // Commands of other subsystems bind their handlers over this one; until
    // then a click records its handler's entry and says the command is not
    // available.
    const char* name = traceName(def.handler);
    item->OnClick = [this, name, item] {
      TRACE(name);
      commandNotAvailable(item->Caption());
    };
  }
  menuitem("English1")->OnClick = [this] { English1Click(); };
  menuitem("French1")->OnClick = [this] { French1Click(); };
  menuitem("Spanish1")->OnClick = [this] { Spanish1Click(); };
  bindTutorials();
}
