// How an edit field is entered: by the keyboard, by its form opening or by
// the program it selects its whole text, so that typing replaces the value;
// a click places the cursor where it falls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/controls.h"
#include "support/events.h"

namespace {

QLineEdit* lineEdit(TEdit* e) { return qobject_cast<QLineEdit*>(e->widget()); }

bool activate(QWidget* window) {
  window->show();
  window->activateWindow();
  return processEventsUntil([&] { return QApplication::activeWindow() == window; });
}

// Sends a key as the keyboard would, to the control that has the focus.
void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), mods);
}

class EditEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TForm>("EntryForm", false);
    form->SetBounds(0, 0, 300, 200);
    first = new TEdit(form.get(), "Edit1", "12.5");
    first->SetBounds(10, 10, 120, 21);
    second = new TEdit(form.get(), "Edit2", "3.75");
    second->SetBounds(10, 40, 120, 21);
    readOnly = new TEdit(form.get(), "Edit3", "0.3175");
    readOnly->SetBounds(10, 70, 120, 21);
    readOnly->SetReadOnly(true);
  }
  void TearDown() override { form->Hide(); }

  // Clicks into the edit inside its text, between its second and third
  // character, and returns where the cursor should then stand.
  static int clickInside(TEdit* e) {
    QLineEdit* le = lineEdit(e);
    const QPoint at(le->contentsRect().left() + 3 + QFontMetrics(le->font()).horizontalAdvance(le->text().left(2)),
                    le->height() / 2);
    const int expected = le->cursorPositionAt(at);
    QTest::mouseClick(le, Qt::LeftButton, Qt::NoModifier, at);
    return expected;
  }

  std::unique_ptr<TForm> form;
  TEdit *first = nullptr, *second = nullptr, *readOnly = nullptr;
};

TEST_F(EditEntry, KeyboardOpeningAndProgramSelectTheWholeTextAClickPlacesTheCursor) {
  QWidget* window = form->widget();
  // The window that has the focus while the form is away, as the main form
  // has it while its dialog is closed or a message box is up.
  QWidget elsewhere;
  elsewhere.resize(50, 50);
  auto reopen = [&](const std::function<void()>& whileClosed) {
    form->Hide();
    ASSERT_TRUE(activate(&elsewhere));
    whileClosed();
    ASSERT_TRUE(activate(window));
  };
  int clickedAt = -1;
  struct Step {
    const char* what;
    std::function<void()> act;
    TEdit* focused;
    bool selectsAll;  // else no selection and the cursor at clickedAt
  };
  const Step steps[] = {
      {"the form opens", [&] { ASSERT_TRUE(activate(window)); }, first, true},
      {"Tab", [&] { press(Qt::Key_Tab); }, second, true},
      {"Tab into a read-only edit", [&] { press(Qt::Key_Tab); }, readOnly, true},
      {"Shift+Tab", [&] { press(Qt::Key_Backtab, Qt::ShiftModifier); }, second, true},
      {"the program sets the focus", [&] { first->SetFocus(); }, first, true},
      {"a click", [&] { clickedAt = clickInside(second); }, second, false},
      // Another window had the focus for a while: the edit goes on where
      // the user left it.
      {"the window comes back",
       [&] {
         ASSERT_TRUE(activate(&elsewhere));
         ASSERT_TRUE(activate(window));
       },
       second, false},
      {"the form opens again on its last edit", [&] { reopen([] {}); }, second, true},
      {"the program focuses an edit of the closed form", [&] { reopen([&] { readOnly->SetFocus(); }); }, readOnly,
       true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    ASSERT_TRUE(processEventsUntil([&] { return s.focused->Focused(); }));
    for (TEdit* e : {first, second, readOnly}) {
      SCOPED_TRACE(e->Name);
      QLineEdit* le = lineEdit(e);
      if (e != s.focused) {
        EXPECT_FALSE(le->hasSelectedText());
      } else if (s.selectsAll) {
        EXPECT_EQ(le->selectionStart(), 0);
        EXPECT_EQ(le->selectedText(), le->text());
      } else {
        EXPECT_FALSE(le->hasSelectedText());
        EXPECT_EQ(le->cursorPosition(), clickedAt);
        EXPECT_GT(clickedAt, 0);
        EXPECT_LT(clickedAt, le->text().size());
      }
    }
  }
}

// What the selection is for: the first key typed replaces the value.
TEST_F(EditEntry, TypingIntoAnEnteredEditReplacesItsText) {
  ASSERT_TRUE(activate(form->widget()));
  ASSERT_TRUE(processEventsUntil([&] { return first->Focused(); }));
  QTest::keyClicks(lineEdit(first), "1.25");
  press(Qt::Key_Tab);
  QTest::keyClicks(lineEdit(second), "6");
  EXPECT_EQ(first->Text(), "1.25");
  EXPECT_EQ(second->Text(), "6");
}

}  // namespace
