// A form's menu items get their toolkit actions only when their menu is
// first shown: what a menu shows, and the keys of its items, must not
// depend on when that happens.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "support/events.h"

// The toolkit's own entry for a key press that may be a shortcut (what its
// test library sends before the key itself).
bool qt_sendShortcutOverrideEvent(QObject* o, unsigned long timestamp, int key, Qt::KeyboardModifiers mods,
                                  const QString& text, bool autorep, unsigned short count);

namespace menustest {

// One action's visible state as plain values, so whole menus can be compared as vectors. The tests
// fill it by position, so the order of the fields is part of how the expected tables read: three
// strings, then separator, checkable, checked, enabled, visible, submenu.
struct Shown {
  std::string name, text, shortcut;
  bool separator, checkable, checked, enabled, visible, submenu;
  bool operator==(const Shown&) const = default;
};
// Lets a failed comparison print readable rows. Enabled and visible are the usual state, so they
// are printed only when false, as "off" and "hidden"; the other flags are printed when true.
std::ostream& operator<<(std::ostream& os, const Shown& s) {
  return os << s.name << " '" << s.text << "' " << s.shortcut << (s.separator ? " sep" : "")
            << (s.checkable ? " checkable" : "") << (s.checked ? " checked" : "") << (s.enabled ? "" : " off")
            << (s.visible ? "" : " hidden") << (s.submenu ? " submenu" : "");
}

// What a menu shows once it has been popped up.
std::vector<Shown> shownItems(TMenuItem* item) {
  // An item whose toolkit object is not a menu gives an empty list, which fails a comparison with
  // expected rows instead of dereferencing null.
  auto* menu = qobject_cast<QMenu*>(item->qobject());
  if (!menu) return {};
  // popup() returns at once, unlike exec(), so the wait below has to run the events until the menu
  // is really up.
  menu->popup(QPoint(0, 0));
  EXPECT_TRUE(processEventsUntil([&] { return menu->isVisible(); }));
  menu->hide();
  std::vector<Shown> out;
  // Rows follow the menu's own action order, so comparing vectors also checks the order of the
  // items.
  for (QAction* a : menu->actions())
    out.push_back({a->objectName().toStdString(), a->text().toStdString(), a->shortcut().toString().toStdString(),
                   a->isSeparator(), a->isCheckable(), a->isChecked(), a->isEnabled(), a->isVisible(),
                   a->menu() != nullptr});
  return out;
}

class LazyMenus : public ::testing::Test {
 protected:
  // Everything here is set while no menu has yet been popped up, so the items must hold these
  // values until their actions exist.
  void SetUp() override {
    form = std::make_unique<TForm>("MenuTestForm", true);
    menu = new TMainMenu(form.get(), "MenuTestMenu");
    file = new TMenuItem(menu->Items(), "File9", "&File");
    open = new TMenuItem(file, "Open9", "&Open");
    save = new TMenuItem(file, "Save9", "&Save");
    save->SetShortCut("Ctrl+S");
    // A caption of "-" makes a separator; the expected row has an empty text, not the dash.
    new TMenuItem(file, "N9", "-");
    more = new TMenuItem(file, "More9", "&More");
    deep = new TMenuItem(more, "Deep9", "Deep");
    new TMenuItem(more, "Deeper9", "Deeper");
    deep->SetShortCut("Ctrl+Alt+D");
    auto* hidden = new TMenuItem(file, "Hidden9", "Hidden");
    hidden->SetVisible(false);
    for (const char* n : {"RadioA9", "RadioB9"}) {
      auto* r = new TMenuItem(file, n, n);
      r->GroupIndex = 1;
      r->RadioItem = true;
      // Even unchecked, a radio item is expected to be checkable: RadioA9 ends checkable but not
      // checked.
      r->SetChecked(false);
    }
    menu->Find("RadioB9")->SetChecked(true);
    auto* off = new TMenuItem(file, "Off9", "Off");
    off->SetEnabled(false);
    open->SetCaption("Open &File");
    // Checked and unchecked again before the first show: Open9 is expected to end not checkable,
    // unlike the radio items.
    open->SetChecked(true);
    open->SetChecked(false);
    save->OnClick = [this] { ++saves; };
    deep->OnClick = [this] { ++deeps; };
  }
  std::unique_ptr<TForm> form;
  TMainMenu* menu = nullptr;
  TMenuItem *file = nullptr, *open = nullptr, *save = nullptr, *more = nullptr, *deep = nullptr;
  int saves = 0, deeps = 0;
};

TEST_F(LazyMenus, AMenuShowsItsItemsInOrderAsTheyWereSetBeforeItWasMade) {
  const std::vector<Shown> expected = {
      {"Open9", "Open &File", "", false, false, false, true, true, false},
      {"Save9", "&Save", "Ctrl+S", false, false, false, true, true, false},
      {"N9", "", "", true, false, false, true, true, false},
      {"More9", "&More", "", false, false, false, true, true, true},
      // (the toolkit counts a hidden action as disabled)
      {"Hidden9", "Hidden", "", false, false, false, false, false, false},
      {"RadioA9", "RadioA9", "", false, true, false, true, true, false},
      {"RadioB9", "RadioB9", "", false, true, true, true, true, false},
      {"Off9", "Off", "", false, false, false, false, true, false},
  };
  EXPECT_EQ(shownItems(file), expected);
  const std::vector<Shown> sub = {{"Deep9", "Deep", "Ctrl+Alt+D", false, false, false, true, true, false},
                                  {"Deeper9", "Deeper", "", false, false, false, true, true, false}};
  // More9 already counted as a submenu in the list above, before its own items were shown here.
  EXPECT_EQ(shownItems(more), sub);

  // A shown menu follows its items at once, and takes new ones at its end.
  open->SetChecked(true);
  new TMenuItem(file, "Late9", "Late");
  std::vector<Shown> now = expected;
  // Row 0 is Open9: checking it turns on both flags, from false/false to true/true.
  now[0].checkable = now[0].checked = true;
  now.push_back({"Late9", "Late", "", false, false, false, true, true, false});
  EXPECT_EQ(shownItems(file), now);
}

// No menu is popped up in this test, so the keys have to work without that step. Ctrl+S belongs to
// an item directly under File, Ctrl+Alt+D to one a submenu deeper.
TEST_F(LazyMenus, KeysWorkBeforeTheirMenuIsShownAndNotWhileTheMenuBarIsOff) {
  QWidget* window = form->widget();
  window->show();
  window->activateWindow();
  // Window shortcuts fire only in the active window, so without activation the counts below would
  // prove nothing.
  ASSERT_TRUE(processEventsUntil([&] { return QApplication::activeWindow() == window; }));
  auto press = [&](int key, Qt::KeyboardModifiers mods) {
    qt_sendShortcutOverrideEvent(window, 0, key, mods, QString(), false, 1);
  };
  press(Qt::Key_S, Qt::ControlModifier);
  press(Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
  // Exactly one each: a key bound twice or not at all would show here.
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(deeps, 1);
  form->SetContentEnabled(false);
  press(Qt::Key_S, Qt::ControlModifier);
  press(Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
  // The counts stay at 1 because both presses fell while the content was disabled.
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(deeps, 1);
  form->SetContentEnabled(true);
  press(Qt::Key_S, Qt::ControlModifier);
  // Enabling again brings the key back: saves goes from 1 to 2.
  EXPECT_EQ(saves, 2);
  window->hide();
}

}  // namespace menustest
