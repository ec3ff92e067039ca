/*
 * Compares the pixels a caption needs, in its control's own font, with the room the current style
 * leaves for it, and returns one text line per caption that does not fit. The walk takes every
 * widget below the form, drops those the form does not know by name, and picks the measurement by
 * widget type. A second check uses the same filter to find sibling controls whose rectangles
 * cross. Nothing is kept between calls, and an empty result means nothing was found.
 */
#include "support/captions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <algorithm>

#include "platform/controls.h"

namespace {

// The text as shown: "&" marks the accelerator letter, "&&" shows one "&".
QString shown(QString text) {
  // The doubled sign is parked as character 1 first, or the removal of single ones would take it
  // too: "A && &B" becomes "A & B".
  text.replace("&&", QString(QChar(0x1)));
  text.remove('&');
  text.replace(QChar(0x1), "&");
  return text;
}

// The widest line; blanks at the end of a line show nothing.
int widest(const QFontMetrics& fm, const QString& text) {
  int w = 0;
  for (QString line : text.split('\n')) {
    while (line.endsWith(' ')) line.chop(1);
    w = std::max(w, fm.horizontalAdvance(line));
  }
  return w;
}

std::string describe(const QWidget* w, const QString& text, int need, int room) {
  return w->objectName().toStdString() + " \"" + text.toStdString() + "\": needs " + std::to_string(need) +
         ", has " + std::to_string(room);
}

// A check box or radio button: the room right of its box.
int buttonTextRoom(const QAbstractButton* b, QStyle::SubElement contents) {
  // The style is asked through an option filled in by hand, so no painting is needed; contents
  // selects the part for a check box or a radio button.
  QStyleOptionButton opt;
  opt.initFrom(b);
  opt.text = b->text();
  opt.rect = b->rect();
  return b->style()->subElementRect(contents, &opt, b).width();
}

// A push button: the room inside its frame and margins.
int pushButtonRoom(const QPushButton* b) {
  const QStyle* s = b->style();
  return b->width() - 2 * (s->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
                           s->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b));
}

// A group box: its title from the left end of the title's place to the
// right edge of the box.
int groupTitleRoom(const QGroupBox* g, int& need) {
  // Returns the room and hands the needed width back through need. A box 200 wide whose title
  // starts at 9 has 200 - 9 - 1 = 190 pixels.
  QStyleOptionGroupBox opt;
  opt.initFrom(g);
  opt.text = g->title();
  opt.rect = g->rect();
  opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  opt.textAlignment = g->alignment();
  const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
  need = QFontMetrics(g->font()).horizontalAdvance(shown(g->title()));
  return g->width() - std::max(0, label.left()) - 1;
}

// A control the program made (not a part the toolkit made inside one).
bool made(const TForm& form, const QWidget* w) {
  return !w->objectName().isEmpty() && form.FindComponent(w->objectName().toStdString()) != nullptr;
}

}  // namespace

std::vector<std::string> captionsCutShort(TForm& form) {
  std::vector<std::string> out;
  const auto check = [&](const QWidget* w, const QString& text, int need, int room) {
    // A text exactly as wide as its room fits and is not reported.
    if (need > room) out.push_back(describe(w, text, need, room));
  };
  for (QWidget* w : form.widget()->findChildren<QWidget*>()) {
    if (!made(form, w)) continue;
    const QFontMetrics fm(w->font());
    if (auto* l = qobject_cast<QLabel*>(w)) {
      const QString text = l->text();
      // Rich text is skipped because plain font metrics would count its tags as visible letters.
      if (text.isEmpty() || l->textFormat() == Qt::RichText) continue;
      const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
      if (l->wordWrap()) {
        // The height is as good as unlimited, so only the width forces line breaks and the result
        // holds every line. A single word wider than the label makes the rectangle wider than the
        // room, which is caught below.
        const QRect need = fm.boundingRect(QRect(0, 0, room.width(), 1000000), Qt::TextWordWrap, text);
        if (need.height() > room.height() || need.width() > room.width())
          out.push_back(describe(w, text, need.height(), room.height()) + " (lines)");
      } else {
        // Unlike the captions of buttons, a label's text is measured as it stands, "&" included.
        check(w, text, widest(fm, text), room.width());
      }
    } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
      if (!c->text().isEmpty())
        check(w, c->text(), widest(fm, shown(c->text())), buttonTextRoom(c, QStyle::SE_CheckBoxContents));
    } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
      if (!r->text().isEmpty())
        check(w, r->text(), widest(fm, shown(r->text())), buttonTextRoom(r, QStyle::SE_RadioButtonContents));
    } else if (auto* b = qobject_cast<QPushButton*>(w)) {
      if (!b->text().isEmpty()) check(w, b->text(), widest(fm, shown(b->text())), pushButtonRoom(b));
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      int need = 0;
      if (!g->title().isEmpty()) {
        // The room is worked out in its own statement because the call also sets need. Inside the
        // argument list of check, need could be read before it is set.
        const int room = groupTitleRoom(g, need);
        check(w, g->title(), need, room);
      }
    } else if (auto* t = qobject_cast<QTabWidget*>(w)) {
      // Every tab shown whole, side by side within the control: tabs that
      // do not fit are scrolled out of sight.
      QTabBar* bar = t->tabBar();
      // The joined names serve only the message; the width compared is the one the tab bar asks
      // for.
      QString tabs;
      for (int i = 0; i < bar->count(); ++i)
        if (bar->isTabVisible(i)) tabs += (tabs.isEmpty() ? "" : " | ") + shown(bar->tabText(i));
      check(w, tabs, bar->sizeHint().width(), t->width());
    }
  }
  return out;
}

std::vector<std::string> overlappingControls(TForm& form) {
  std::vector<std::string> out;
  const auto counts = [&form](const QWidget* w) {
    // isHidden looks at the control's own flag, not at its parents, so controls on a sheet that is
    // not in front are still compared.
    if (!made(form, w) || w->isHidden()) return false;
    if (auto* l = qobject_cast<const QLabel*>(w)) return !l->text().isEmpty();
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w);
  };
  for (QWidget* parent : form.widget()->findChildren<QWidget*>()) {
    std::vector<QWidget*> kids;
    for (QObject* o : parent->children())
      if (auto* w = qobject_cast<QWidget*>(o); w && counts(w)) kids.push_back(w);
    // Geometry is relative to the parent, so only siblings can be compared. Starting at i + 1
    // reports each pair once and never a control with itself.
    for (size_t i = 0; i < kids.size(); ++i)
      for (size_t j = i + 1; j < kids.size(); ++j)
        if (kids[i]->geometry().intersects(kids[j]->geometry()))
          out.push_back(kids[i]->objectName().toStdString() + " overlaps " + kids[j]->objectName().toStdString());
  }
  return out;
}

std::vector<TPageControl*> pageControls(TForm& form) {
  std::vector<TPageControl*> out;
  for (QTabWidget* t : form.widget()->findChildren<QTabWidget*>())
    if (auto* c = form.Find<TPageControl>(t->objectName().toStdString())) out.push_back(c);
  return out;
}
