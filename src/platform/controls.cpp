/*
 * Wraps Qt widgets, menus, timers and windows in control classes whose events are plain callbacks
 * such as OnClick and OnChange. A control creates its widget inside its parent's container,
 * watches its focus and registers with the form above it, which then owns it. Calls go down to the
 * widget through w_, while Qt signals, event filters and overridden event handlers come back up
 * and run the callbacks. Drawing goes to an in-memory canvas first and is copied to the screen
 * afterwards. Initialize must run before any control is created, since Qt widgets need an
 * application object, and Run then delivers the events.
 */
#include "platform/controls.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWheelEvent>
#include <fontconfig/fontconfig.h>
#include <algorithm>
#include <exception>
#include <thread>

#include "platform/graphics.h"
#include "platform/ui.h"
#include "platform/graphics_p.h"
#include "platform/widgets_p.h"

namespace {
QString qs(const std::string& s) { return QString::fromUtf8(s.c_str()); }
std::string ss(const QString& s) { return s.toUtf8().toStdString(); }
// The lowest byte is red, then green, then blue, the reverse of the usual RRGGBB reading: 0x0000FF
// gives QColor(255, 0, 0). ColorToRGB comes first so that the shifts work on its result and not on
// the raw TColor.
QColor qc(TColor c) {
  TColor rgb = ColorToRGB(c);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}
// The widget that children of a control go into.
QWidget* containerOf(TControl* parent) {
  if (!parent) return nullptr;
  // A form's children live in the central widget, not in the window itself, so their coordinates
  // start below the menu bar and match ClientWidth and ClientHeight.
  if (auto* f = dynamic_cast<TForm*>(parent)) return static_cast<QMainWindow*>(f->widget())->centralWidget();
  return parent->widget();
}
}  // namespace

// ---------------- key and shift mapping ----------------
int virtualKeyFromQt(int k) {
  // Qt's codes for capital letters and digits are their ASCII values, which the virtual key codes
  // share, so they pass unchanged.
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return k;
  // Both ranges of function keys are consecutive, so the distance from F1 carries over: F5 gives
  // VK_F1 + 4.
  if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return VK_F1 + (k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Delete: return VK_DELETE;
    // Zero means the key has no mapping; FormWindow::keyPressEvent then leaves the key to Qt.
    default: return 0;
  }
}

// Packs modifiers and held buttons into one set of bits: a left drag with Ctrl down gives ssCtrl |
// ssLeft.
TShiftState shiftFromQt(Qt::KeyboardModifiers m, Qt::MouseButtons b) {
  TShiftState s = 0;
  if (m & Qt::ShiftModifier) s |= ssShift;
  if (m & Qt::AltModifier) s |= ssAlt;
  if (m & Qt::ControlModifier) s |= ssCtrl;
  if (b & Qt::LeftButton) s |= ssLeft;
  if (b & Qt::RightButton) s |= ssRight;
  if (b & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

// ---------------- TControl ----------------
namespace {
// Focus arriving at a control (or inside a container) runs its OnEnter.
class EnterWatcher : public QObject {
 public:
  // The watched widget is the parent, so Qt deletes the watcher together with it and no one else
  // has to keep the pointer.
  EnterWatcher(TControl* c, QObject* parent) : QObject(parent), control(c) {}
  TControl* control;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::FocusIn && control->OnEnter) control->OnEnter();
    // Leaving the control means going to another control of the window:
    // another window (a message box) taking the focus is no exit.
    if (e->type() == QEvent::FocusOut && control->OnExit) {
      const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
      if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) control->OnExit();
    }
    // False lets the event go on to the widget, which still does its own focus work after the
    // callback.
    return false;
  }
};
}  // namespace

// Measures in pixels with the widget's present font, so the result changes after SetFontSize or
// SetFontBold.
int TControl::TextWidth(const std::string& text) const {
  return QFontMetrics(w_->font()).horizontalAdvance(qs(text));
}

int TControl::CaptionWidth() const {
  const QFontMetrics fm(w_->font());
  const int text = fm.horizontalAdvance(qs(Caption()));
  if (qobject_cast<QCheckBox*>(w_)) {
    // The box, its spacing and the frame the style draws around them.
    static const int decoration = [] {
      QCheckBox probe;
      return probe.sizeHint().width() + 6;
    }();
    return text + decoration;
  }
  return text + 2;
}

// Registering gives the form ownership, so a control below a form must be created with new and not
// deleted elsewhere. While a TForm is being built, this constructor runs before its TForm part
// exists, so the dynamic_cast in OwnerForm finds no form and nothing is registered; TForm's own
// constructor enters its name instead.
TControl::TControl(TControl* parent, const std::string& name, QWidget* widget)
    : TComponent(name), w_(widget), parent_(parent) {
  w_->setObjectName(qs(name));
  w_->installEventFilter(new EnterWatcher(this, w_));
  if (TForm* f = OwnerForm(); f && f != this) f->Register(this);
}
TControl::~TControl() = default;

// Climbs the parents starting with the control itself, so a form answers with itself. The result
// is null when the chain ends without a form.
TForm* TControl::OwnerForm() const {
  const TControl* c = this;
  while (c) {
    if (auto* f = dynamic_cast<const TForm*>(c)) return const_cast<TForm*>(f);
    c = c->parent_;
  }
  return nullptr;
}

void TControl::SetBounds(int l, int t, int w, int h) { w_->setGeometry(l, t, w, h); }
int TControl::Left() const { return w_->x(); }
int TControl::Top() const { return w_->y(); }
int TControl::Width() const { return w_->width(); }
int TControl::Height() const { return w_->height(); }
void TControl::SetLeft(int v) { w_->move(v, w_->y()); }
void TControl::SetTop(int v) { w_->move(w_->x(), v); }
void TControl::SetWidth(int v) { w_->resize(v, w_->height()); }
void TControl::SetHeight(int v) { w_->resize(w_->width(), v); }
// Asks for the control's own hidden flag, not whether it is on screen: a control on a form that is
// not shown yet can still count as visible.
bool TControl::Visible() const { return !w_->isHidden(); }
void TControl::SetVisible(bool v) { w_->setVisible(v); }
bool TControl::Enabled() const { return w_->isEnabled(); }
void TControl::SetEnabled(bool v) { w_->setEnabled(v); }
void TControl::SetFocus() { w_->setFocus(); }
bool TControl::Focused() const { return w_->hasFocus(); }
void TControl::SetHint(const std::string& h) { w_->setToolTip(qs(h)); }
void TControl::SetColor(TColor c) {
  // The property keeps the TColor exactly as given, so Color() returns the same value; the palette
  // holds only the converted colour.
  w_->setProperty("qvColor", static_cast<qulonglong>(c));
  QPalette p = w_->palette();
  p.setColor(QPalette::Window, qc(c));
  // Window is the background of labels and plain widgets, Base that of text fields and lists. Both
  // are set so that one call works for either kind.
  p.setColor(QPalette::Base, qc(c));
  w_->setAutoFillBackground(true);
  w_->setPalette(p);
}
void TControl::SetFontColor(TColor c) {
  w_->setProperty("qvFontColor", static_cast<qulonglong>(c));
  QPalette p = w_->palette();
  p.setColor(QPalette::WindowText, qc(c));
  p.setColor(QPalette::Text, qc(c));
  w_->setPalette(p);
}
TColor TControl::Color() const {
  const QVariant v = w_->property("qvColor");
  // A control whose colour was never set has no property and reports the default.
  return v.isValid() ? static_cast<TColor>(v.toULongLong()) : clWindow;
}
TColor TControl::FontColor() const {
  const QVariant v = w_->property("qvFontColor");
  return v.isValid() ? static_cast<TColor>(v.toULongLong()) : clWindowText;
}
void TControl::SetFontSize(int points) {
  QFont f = w_->font();
  f.setPointSize(points);
  w_->setFont(f);
}
// Qt returns -1 here when the font's size was given in pixels rather than points.
int TControl::FontSize() const { return w_->font().pointSize(); }
void TControl::SetFontBold(bool v) {
  QFont f = w_->font();
  f.setBold(v);
  w_->setFont(f);
}
bool TControl::FontBold() const { return w_->font().bold(); }
std::string TControl::Caption() const { return ss(w_->windowTitle()); }
void TControl::SetCaption(const std::string& s) { w_->setWindowTitle(qs(s)); }

// ---------------- simple controls ----------------
TLabel::TLabel(TControl* parent, const std::string& name, const std::string& caption)
    : TControl(parent, name, new QLabel(qs(caption), containerOf(parent))) {
  // Opaque, as the classic static text: what lies under it on a canvas
  // (the area outside the work area is filled in the drawing colour) must
  // not show through.
  w_->setAutoFillBackground(true);
}
void TLabel::SetWordWrap(bool v) {
  auto* l = static_cast<QLabel*>(w_);
  l->setWordWrap(v);
  // The label only grows: one of 100 by 15 whose text needs 45 pixels at that width becomes 100 by
  // 45, while one already 60 high stays so. Turning wrapping off leaves the height alone.
  if (v) l->resize(l->width(), std::max(l->height(), l->heightForWidth(l->width())));
}
std::string TLabel::Caption() const { return ss(static_cast<QLabel*>(w_)->text()); }
void TLabel::SetCaption(const std::string& s) { static_cast<QLabel*>(w_)->setText(qs(s)); }

namespace {
// Hands a control's mouse press to its OnClick (the focus goes to OnEnter
// through the watcher every control has).
class ControlEvents : public QObject {
 public:
  explicit ControlEvents(TControl* control) : QObject(control->widget()), control_(control) {}
  // The filter runs before the widget handles the press, so OnClick comes first, for whichever
  // mouse button. Returning false keeps the normal reaction, such as an edit placing its cursor.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonPress && control_->OnClick) control_->OnClick();
    return false;
  }

 private:
  TControl* control_;
};

// Whether an edit entered for this reason selects its text. A click places
// the cursor instead; focus coming back from a popup or the menu bar, or
// with its window when the edit kept it there, leaves the edit as it was.
bool selectsOnEntry(Qt::FocusReason why, bool resumes) {
  // The reason alone decides, except when a window gains the focus, where the caller's record of
  // how the edit lost it is needed too.
  switch (why) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason: return true;
    // The window's focus goes to the edit as the window is opened, or as it
    // comes back after another window had the focus.
    case Qt::ActiveWindowFocusReason: return !resumes;
    default: return false;
  }
}
}  // namespace

void EditWidget::takeFocus() {
  // Cleared because a call from the program is a new entry. If the window is not active yet, the
  // focus arrives later with the active-window reason, and the text is still selected then.
  resumes_ = false;
  setFocus(Qt::OtherFocusReason);
}
void EditWidget::focusInEvent(QFocusEvent* e) {
  // The flag has to be read before it is reset. Switching to another window and back sets it on
  // the way out, so the active-window reason gives false here and the user's selection and cursor
  // survive.
  const bool select = selectsOnEntry(e->reason(), resumes_);
  resumes_ = false;
  QLineEdit::focusInEvent(e);
  // Comes after the base class has done its focus work, so that this selection is the one that
  // stays.
  if (select) selectAll();
}
void EditWidget::focusOutEvent(QFocusEvent* e) {
  const Qt::FocusReason why = e->reason();
  // The edit resumes only if it lost the focus to another window or a popup while still on screen.
  // Moving to another control with Tab clears the flag, so coming back selects the text again.
  resumes_ = (why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason) && isVisible();
  QLineEdit::focusOutEvent(e);
}
void EditWidget::hideEvent(QHideEvent* e) {
  // A window closed and opened again is a new entry, not a resumption.
  resumes_ = false;
  QLineEdit::hideEvent(e);
}

TEdit::TEdit(TControl* parent, const std::string& name, const std::string& text)
    : TControl(parent, name, new EditWidget(qs(text), containerOf(parent))) {
  // textChanged also fires when SetCaption changes the text, so OnChange reports the program's
  // changes as well as typing. Setting the text it already has fires nothing.
  QObject::connect(static_cast<QLineEdit*>(w_), &QLineEdit::textChanged, [this] {
    if (OnChange) OnChange();
  });
  w_->installEventFilter(new ControlEvents(this));
}
void TEdit::SetMaxLength(int n) { static_cast<QLineEdit*>(w_)->setMaxLength(n); }
std::string TEdit::Caption() const { return ss(static_cast<QLineEdit*>(w_)->text()); }
void TEdit::SetCaption(const std::string& s) { static_cast<QLineEdit*>(w_)->setText(qs(s)); }
void TEdit::SetReadOnly(bool v) { static_cast<QLineEdit*>(w_)->setReadOnly(v); }
// Goes through takeFocus rather than a plain setFocus, so that an earlier interrupted visit does
// not suppress the selection.
void TEdit::SetFocus() { static_cast<EditWidget*>(w_)->takeFocus(); }

TMemo::TMemo(TControl* parent, const std::string& name)
    : TControl(parent, name, new QPlainTextEdit(containerOf(parent))) {}
std::string TMemo::Caption() const { return ss(static_cast<QPlainTextEdit*>(w_)->toPlainText()); }
void TMemo::SetCaption(const std::string& s) { static_cast<QPlainTextEdit*>(w_)->setPlainText(qs(s)); }
std::vector<std::string> TMemo::Lines() const {
  std::vector<std::string> out;
  // The split keeps empty parts: an empty memo gives one empty line, and text ending in a line
  // break gives an empty last one.
  for (const QString& l : static_cast<QPlainTextEdit*>(w_)->toPlainText().split('\n')) out.push_back(ss(l));
  return out;
}
void TMemo::AddLine(const std::string& s) { static_cast<QPlainTextEdit*>(w_)->appendPlainText(qs(s)); }
void TMemo::Clear() { static_cast<QPlainTextEdit*>(w_)->clear(); }

TButton::TButton(TControl* parent, const std::string& name, const std::string& caption)
    : TControl(parent, name, new QPushButton(qs(caption), containerOf(parent))) {
  QObject::connect(static_cast<QPushButton*>(w_), &QPushButton::clicked, [this] {
    if (OnClick) OnClick();
  });
}
std::string TButton::Caption() const { return ss(static_cast<QPushButton*>(w_)->text()); }
void TButton::SetCaption(const std::string& s) { static_cast<QPushButton*>(w_)->setText(qs(s)); }
// Runs the handler directly, past the widget, so it does not depend on the button being enabled or
// visible.
void TButton::Click() {
  if (OnClick) OnClick();
}

TCheckBox::TCheckBox(TControl* parent, const std::string& name, const std::string& caption)
    : TControl(parent, name, new QCheckBox(qs(caption), containerOf(parent))) {
  // toggled fires on any change of state, so SetChecked runs OnClick too, but only when the value
  // differs from the present one.
  QObject::connect(static_cast<QCheckBox*>(w_), &QCheckBox::toggled, [this](bool) {
    if (OnClick) OnClick();
  });
}
std::string TCheckBox::Caption() const { return ss(static_cast<QCheckBox*>(w_)->text()); }
void TCheckBox::SetCaption(const std::string& s) { static_cast<QCheckBox*>(w_)->setText(qs(s)); }
bool TCheckBox::Checked() const { return static_cast<QCheckBox*>(w_)->isChecked(); }
void TCheckBox::SetChecked(bool v) { static_cast<QCheckBox*>(w_)->setChecked(v); }

TRadioButton::TRadioButton(TControl* parent, const std::string& name, const std::string& caption)
    : TControl(parent, name, new QRadioButton(qs(caption), containerOf(parent))) {
  QObject::connect(static_cast<QRadioButton*>(w_), &QRadioButton::toggled, [this](bool on) {
    // Moving the choice from one button to another toggles both; the test for on lets only the
    // newly chosen one report.
    if (on && OnClick) OnClick();
  });
}
std::string TRadioButton::Caption() const { return ss(static_cast<QRadioButton*>(w_)->text()); }
void TRadioButton::SetCaption(const std::string& s) { static_cast<QRadioButton*>(w_)->setText(qs(s)); }
bool TRadioButton::Checked() const { return static_cast<QRadioButton*>(w_)->isChecked(); }
void TRadioButton::SetChecked(bool v) {
  auto* rb = static_cast<QRadioButton*>(w_);
  if (v) {
    rb->setChecked(true);
    return;
  }
  // An exclusive group never lets its checked button go: lift exclusivity for the moment.
  rb->setAutoExclusive(false);
  // This emits toggled(false), which the constructor's handler filters out, so unchecking from the
  // program does not run OnClick.
  rb->setChecked(false);
  rb->setAutoExclusive(true);
}

TGroupBox::TGroupBox(TControl* parent, const std::string& name, const std::string& caption)
    : TControl(parent, name, new QGroupBox(qs(caption), containerOf(parent))) {}
std::string TGroupBox::Caption() const { return ss(static_cast<QGroupBox*>(w_)->title()); }
void TGroupBox::SetCaption(const std::string& s) { static_cast<QGroupBox*>(w_)->setTitle(qs(s)); }

TPanel::TPanel(TControl* parent, const std::string& name, const std::string& caption)
    : TControl(parent, name, new QLabel(qs(caption), containerOf(parent))) {
  auto* l = static_cast<QLabel*>(w_);
  l->setFrameStyle(QFrame::Panel | QFrame::Raised);
  l->setAlignment(Qt::AlignCenter);
  l->setAutoFillBackground(true);
}
std::string TPanel::Caption() const { return ss(static_cast<QLabel*>(w_)->text()); }
void TPanel::SetCaption(const std::string& s) { static_cast<QLabel*>(w_)->setText(qs(s)); }

TScrollBar::TScrollBar(TControl* parent, const std::string& name, bool vertical)
    : TControl(parent, name, new QScrollBar(vertical ? Qt::Vertical : Qt::Horizontal, containerOf(parent))) {
  // Fires for any change of value, also through SetPosition, or through SetRange when the new
  // limits push the value inside them.
  QObject::connect(static_cast<QScrollBar*>(w_), &QScrollBar::valueChanged, [this](int) {
    if (OnChange) OnChange();
  });
}
int TScrollBar::Position() const { return static_cast<QScrollBar*>(w_)->value(); }
void TScrollBar::SetPosition(int v) { static_cast<QScrollBar*>(w_)->setValue(v); }
int TScrollBar::Min() const { return static_cast<QScrollBar*>(w_)->minimum(); }
int TScrollBar::Max() const { return static_cast<QScrollBar*>(w_)->maximum(); }
void TScrollBar::SetRange(int mn, int mx) { static_cast<QScrollBar*>(w_)->setRange(mn, mx); }
// Qt has a single page step for both the size of the thumb and the jump of a page, so this and
// SetLargeChange write the same value and the last call wins.
void TScrollBar::SetPageSize(int v) { static_cast<QScrollBar*>(w_)->setPageStep(v); }
void TScrollBar::SetSmallChange(int v) { static_cast<QScrollBar*>(w_)->setSingleStep(v); }
void TScrollBar::SetLargeChange(int v) { static_cast<QScrollBar*>(w_)->setPageStep(v); }

TListBox::TListBox(TControl* parent, const std::string& name)
    : TControl(parent, name, new QListWidget(containerOf(parent))) {
  // Follows the current row however it changes, so SetItemIndex can run OnChange, and so can Clear
  // when a row was current.
  QObject::connect(static_cast<QListWidget*>(w_), &QListWidget::currentRowChanged, [this](int) {
    if (OnChange) OnChange();
  });
}
void TListBox::Clear() { static_cast<QListWidget*>(w_)->clear(); }
void TListBox::AddItem(const std::string& s) { static_cast<QListWidget*>(w_)->addItem(qs(s)); }
int TListBox::Count() const { return static_cast<QListWidget*>(w_)->count(); }
std::string TListBox::Item(int i) const {
  auto* it = static_cast<QListWidget*>(w_)->item(i);
  // An index outside the list yields a null item, which becomes an empty string.
  return it ? ss(it->text()) : "";
}
// -1 means that no row is current.
int TListBox::ItemIndex() const { return static_cast<QListWidget*>(w_)->currentRow(); }
void TListBox::SetItemIndex(int i) { static_cast<QListWidget*>(w_)->setCurrentRow(i); }

TComboBox::TComboBox(TControl* parent, const std::string& name)
    : TControl(parent, name, new QComboBox(containerOf(parent))) {
  // Changes made by the program count too. The first item added to an empty box becomes the
  // current one, so even AddItem can run OnChange.
  QObject::connect(static_cast<QComboBox*>(w_), &QComboBox::currentIndexChanged, [this](int) {
    if (OnChange) OnChange();
  });
}
void TComboBox::Clear() { static_cast<QComboBox*>(w_)->clear(); }
void TComboBox::AddItem(const std::string& s) { static_cast<QComboBox*>(w_)->addItem(qs(s)); }
int TComboBox::Count() const { return static_cast<QComboBox*>(w_)->count(); }
std::string TComboBox::Item(int i) const { return ss(static_cast<QComboBox*>(w_)->itemText(i)); }
void TComboBox::SetItem(int i, const std::string& s) { static_cast<QComboBox*>(w_)->setItemText(i, qs(s)); }
int TComboBox::ItemIndex() const { return static_cast<QComboBox*>(w_)->currentIndex(); }
void TComboBox::SetItemIndex(int i) { static_cast<QComboBox*>(w_)->setCurrentIndex(i); }
void TComboBox::SetEditable(bool v) { static_cast<QComboBox*>(w_)->setEditable(v); }
std::string TComboBox::Caption() const { return ss(static_cast<QComboBox*>(w_)->currentText()); }
void TComboBox::SetCaption(const std::string& s) {
  auto* cb = static_cast<QComboBox*>(w_);
  // A text found in the list selects its entry: with "mm" and "inch", "inch" selects index 1. A
  // text that is not there goes into the edit field of an editable box, and is ignored by a fixed
  // list.
  int i = cb->findText(qs(s));
  if (i >= 0) cb->setCurrentIndex(i);
  else if (cb->isEditable()) cb->setEditText(qs(s));
}

// ---------------- pictures and the drawing surface ----------------
TImage::TImage(TControl* parent, const std::string& name)
    : TControl(parent, name, new QLabel(containerOf(parent))), canvas_(std::make_unique<TImageCanvas>(1, 1)) {
  w_->installEventFilter(new ControlEvents(this));
}
TImage::~TImage() = default;
TImageCanvas& TImage::Canvas() { return *canvas_; }
void TImage::Assign(const TBitmap& bmp) {
  // The same pixels assigned again onto a picture nobody drew on since:
  // it shows them already (the settings assign the axis picture each time
  // they are read).
  TImageCanvas::Impl& from = *bmp.Canvas().impl();
  TImageCanvas::Impl& to = *canvas_->impl();
  // An image's cache key changes when its pixels are modified. Both keys must match: the first
  // shows that the source is unchanged, the second that nobody has drawn on this canvas. Blank
  // canvases are left out of the comparison and take the full path.
  const bool same = !empty_ && !bmp.Empty() && assignedFrom_ != 0 && !from.blank && !to.blank &&
                    from.image().cacheKey() == assignedFrom_ && to.image().cacheKey() == assignedTo_;
  if (same) return;
  canvas_->Resize(bmp.Width(), bmp.Height());
  canvas_->Draw(0, 0, bmp);
  empty_ = false;
  Refresh();
  // Both keys are taken last, because Resize and Draw change the canvas and an earlier key would
  // not match next time. Zero marks a state that cannot be compared, so the next Assign copies
  // again.
  assignedFrom_ = bmp.Empty() || from.blank ? 0 : from.image().cacheKey();
  assignedTo_ = to.blank ? 0 : to.image().cacheKey();
}
void TImage::Clear() {
  // The stored keys stay as they are; this flag makes the next Assign copy even the same bitmap,
  // which the label no longer shows.
  empty_ = true;
  canvas_->Resize(1, 1);
  static_cast<QLabel*>(w_)->clear();
}
void TImage::SetStretch(bool v) {
  stretch_ = v;
  // Scaling happens in the label only; the canvas keeps its own size and pixels.
  static_cast<QLabel*>(w_)->setScaledContents(v);
}
// The label shows a copy, so what is drawn on Canvas() appears only after this call.
void TImage::Refresh() {
  static_cast<QLabel*>(w_)->setPixmap(QPixmap::fromImage(canvas_->impl()->image()));
}

PaintWidget::PaintWidget(TPaintBox* b, QWidget* parent) : QWidget(parent), box(b) {
  // Without tracking, Qt reports mouse moves only while a button is held.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // Tells Qt not to erase the background first: paintEvent covers the area with the canvas, which
  // resizeEvent keeps at the widget's size.
  setAttribute(Qt::WA_OpaquePaintEvent);
}
void PaintWidget::paintEvent(QPaintEvent*) {
  // While this is set, Invalidate does nothing. A handler that draws and invalidates would
  // otherwise ask for another paint from within each one and never come to rest.
  inPaint = true;
  if (box->OnPaint) box->OnPaint();
  inPaint = false;
  QPainter p(this);
  // Read after OnPaint, so the screen gets what the handler has just drawn.
  TImageCanvas::Impl& canvas = *box->Canvas().impl();
  if (canvas.blank) {
    // A blank canvas is described by one colour and a list of filled patches, so it can be painted
    // without using an image. The patches follow in list order, later ones over earlier ones.
    p.fillRect(0, 0, canvas.width(), canvas.height(), QColor::fromRgb(canvas.blankcolour));
    for (const TImageCanvas::Impl::Patch& r : canvas.patches) p.fillRect(r.area, QColor::fromRgb(r.colour));
  } else {
    p.drawImage(0, 0, canvas.image());
  }
}
void PaintWidget::resizeEvent(QResizeEvent*) {
  // The canvas takes the new size first, so that OnResize can already draw on the whole area.
  box->Canvas().Resize(width(), height(), clBtnFace);
  if (box->OnResize) box->OnResize();
}
namespace {
TMouseButton buttonOf(Qt::MouseButton b) {
  // Any button other than right or middle counts as left.
  return b == Qt::RightButton ? mbRight : b == Qt::MiddleButton ? mbMiddle : mbLeft;
}
}  // namespace
void PaintWidget::mousePressEvent(QMouseEvent* e) {
  if (box->OnMouseDown)
    box->OnMouseDown(buttonOf(e->button()), shiftFromQt(e->modifiers(), e->buttons()), e->position().x(),
                     e->position().y());
}
// On release Qt no longer lists the released button among those held, so it appears in the first
// argument but not in the shift state.
void PaintWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (box->OnMouseUp)
    box->OnMouseUp(buttonOf(e->button()), shiftFromQt(e->modifiers(), e->buttons()), e->position().x(),
                   e->position().y());
}
void PaintWidget::mouseMoveEvent(QMouseEvent* e) {
  if (box->OnMouseMove) box->OnMouseMove(shiftFromQt(e->modifiers(), e->buttons()), e->position().x(), e->position().y());
}
// Only the vertical turn is passed on, in Qt's eighths of a degree: a notch of a common wheel is
// 120, positive when turned away from the user.
void PaintWidget::wheelEvent(QWheelEvent* e) {
  if (box->OnMouseWheel)
    box->OnMouseWheel(shiftFromQt(e->modifiers(), e->buttons()), e->angleDelta().y(), e->position().x(),
                      e->position().y());
}

// The widget gets this pointer before canvas_ exists. That works because PaintWidget's constructor
// merely stores it; the canvas is first used when paint and resize events arrive.
TPaintBox::TPaintBox(TControl* parent, const std::string& name)
    : TControl(parent, name, new PaintWidget(this, containerOf(parent))),
      canvas_(std::make_unique<TImageCanvas>(1, 1, clBtnFace)) {}
TPaintBox::~TPaintBox() = default;
TImageCanvas& TPaintBox::Canvas() { return *canvas_; }
void TPaintBox::Invalidate() {
  auto* pw = static_cast<PaintWidget*>(w_);
  // update() only schedules a paint, and Qt merges several requests into one, so calling this
  // often is cheap.
  if (!pw->inPaint) pw->update();
}

// ---------------- pages ----------------
TPageControl::TPageControl(TControl* parent, const std::string& name)
    : TControl(parent, name, new QTabWidget(containerOf(parent))) {
  QObject::connect(static_cast<QTabWidget*>(w_), &QTabWidget::currentChanged, [this](int) {
    if (OnChange) OnChange();
  });
}
// Changes the font of the tabs alone; the pages keep theirs.
void TPageControl::SetTabFontSize(int points) {
  QTabBar* bar = static_cast<QTabWidget*>(w_)->tabBar();
  QFont f = bar->font();
  f.setPointSize(points);
  bar->setFont(f);
}
int TPageControl::TabsWidth() const {
  // The tab bar's own wish, and room for the frame the tabs stand on.
  return static_cast<QTabWidget*>(w_)->tabBar()->sizeHint().width() + 4;
}
TTabSheet* TPageControl::AddPage(const std::string& name, const std::string& caption) {
  // The sheet adds its own tab while it is built and goes to the end of pages_ right after, so an
  // index means the same page in both. The form, if there is one, owns the sheet; pages_ merely
  // refers to it.
  auto* page = new TTabSheet(this, name, caption);
  pages_.push_back(page);
  return page;
}
int TPageControl::ActivePageIndex() const { return static_cast<QTabWidget*>(w_)->currentIndex(); }
void TPageControl::SetActivePageIndex(int i) { static_cast<QTabWidget*>(w_)->setCurrentIndex(i); }
int TPageControl::PageCount() const { return static_cast<int>(pages_.size()); }
// An index out of range throws std::out_of_range.
TTabSheet* TPageControl::Page(int i) const { return pages_.at(i); }
void TPageControl::SetTabVisible(TTabSheet* page, bool visible) {
  auto* tw = static_cast<QTabWidget*>(w_);
  page->tabVisible_ = visible;
  // A hidden tab keeps its place, so the indices of the other pages do not shift.
  tw->setTabVisible(tw->indexOf(page->widget()), visible);
}

namespace {
// A sheet's caption is shown as written: "&" is no accelerator mark there.
QString literalText(const std::string& s) { return qs(s).replace("&", "&&"); }
}  // namespace

// The page widget starts without a parent and addTab takes it into the tab widget. The caption is
// kept separately, since the tab's own text has its ampersands doubled.
TTabSheet::TTabSheet(TPageControl* parent, const std::string& name, const std::string& caption)
    : TControl(parent, name, new QWidget()), caption_(caption) {
  static_cast<QTabWidget*>(parent->widget())->addTab(w_, literalText(caption));
}
std::string TTabSheet::Caption() const { return caption_; }
void TTabSheet::SetCaption(const std::string& s) {
  caption_ = s;
  auto* tw = static_cast<QTabWidget*>(parent_->widget());
  tw->setTabText(tw->indexOf(w_), literalText(s));
}

// ---------------- menus ----------------
struct TMenuItem::Impl {
  // Null until makeAction runs. Until then the caption, state and shortcut live only in the item's
  // fields, and the setters write there first.
  QAction* action = nullptr;
  // Made only for an item that already has an action, since it is attached to that action as its
  // submenu.
  QMenu* menu = nullptr;
  QMenuBar* bar = nullptr;  // the root item's bar
  // The menu holds an action for each item, in the items' order.
  bool filled = false;
};

// The actions of a menu's items are made when the menu is first shown: the
// start builds some two hundred items and shows none. The menus of the bar
// are made at once, and so is every item with a shortcut (in its menu, out
// of order until the menu is filled), so that its key works from the start
// wherever the menu's would.
TMenuItem::TMenuItem(TMenuItem* parent, const std::string& name, const std::string& caption)
    : TComponent(name), parent_(parent), caption_(caption), d_(std::make_unique<Impl>()) {
  // The root item has no parent and never gets an action; it only stands for the menu bar.
  if (parent_) {
    parent_->items_.push_back(this);
    attach();
  }
}
TMenuItem::~TMenuItem() {
  // A parent owns its items, so nobody else may delete one: the pointer would stay in items_.
  // Neither the menu nor the action has a Qt parent, so both are deleted here.
  for (TMenuItem* c : items_) delete c;
  delete d_->menu;
  delete d_->action;
}

void TMenuItem::attach() {
  // An item directly on the bar gets its action at once. Below an item that has an action, the
  // submenu must exist so that it can open, but the new item joins it only if it was filled
  // before. Below an item without an action nothing happens yet.
  if (parent_->d_->bar) {
    makeAction();
  } else if (parent_->d_->action) {
    // A menu already filled takes each new item as it comes.
    parent_->makeMenu();
    if (parent_->d_->filled) makeAction();
  }
}

void TMenuItem::makeAction() {
  // Several paths lead here (attach, fillMenu, a shortcut, a child needing its parent), so a
  // second call must do nothing.
  if (d_->action) return;
  // A separator carries no text: some styles draw the text of a separator.
  d_->action = new QAction(caption_ == "-" ? QString() : qs(caption_));
  d_->action->setObjectName(qs(Name));
  if (caption_ == "-") d_->action->setSeparator(true);
  if (checkable_) d_->action->setCheckable(true);
  if (checked_) d_->action->setChecked(true);
  if (!enabled_) d_->action->setEnabled(false);
  if (!visible_) d_->action->setVisible(false);
  if (!shortcut_.empty()) d_->action->setShortcut(QKeySequence::fromString(qs(shortcut_)));
  // Qt flips a checkable action before it emits this signal. The handler first restores the stored
  // state, then Click decides: with AutoCheck and checked_ false, the mark goes on, off again, and
  // then on through SetChecked.
  QObject::connect(d_->action, &QAction::triggered, [this](bool) {
    // The check mark is the program's business, not the toolkit's.
    d_->action->setChecked(checked_);
    Click();
  });
  if (parent_->d_->bar) {
    parent_->d_->bar->addAction(d_->action);
  } else {
    // Works upwards: an item with a shortcut deep in unopened menus makes the action and menu of
    // each ancestor up to the bar, since its key works only when it hangs in that chain.
    parent_->makeAction();
    parent_->makeMenu();
    parent_->d_->menu->addAction(d_->action);
  }
  // An item with children needs its menu now, even empty, so that it appears as a submenu and
  // fills itself when opened.
  if (!items_.empty()) makeMenu();
}

void TMenuItem::makeMenu() {
  // The action must exist before this is called, because the new menu is attached to it.
  if (d_->menu) return;
  d_->menu = new QMenu();
  d_->menu->setObjectName(qs(Name));
  d_->action->setMenu(d_->menu);
  QObject::connect(d_->menu, &QMenu::aboutToShow, [this] { fillMenu(); });
}

void TMenuItem::fillMenu() {
  if (d_->filled) return;
  // From here on, attach adds new items to the menu straight away.
  d_->filled = true;
  for (TMenuItem* c : items_) c->makeAction();
  // Items made before the menu (those with shortcuts) go to their places.
  QList<QAction*> order;
  for (TMenuItem* c : items_) order.append(c->d_->action);
  if (d_->menu->actions() == order) return;
  // With items A, B and C, where only C has a shortcut, the menu holds C, A, B at this point.
  // Removing all and adding them in item order gives A, B, C. The actions survive the removal
  // because the menu does not own them.
  for (QAction* a : order) d_->menu->removeAction(a);
  d_->menu->addActions(order);
}

// The menu stands for an item that has one, otherwise the action does. The result is null for an
// item not yet made.
QObject* TMenuItem::qobject() const {
  return d_->menu ? static_cast<QObject*>(d_->menu) : static_cast<QObject*>(d_->action);
}

void TMenuItem::SetCaption(const std::string& s) {
  // The action already shows the caption it has: a language or unit switch
  // sets hundreds of captions, most of them to what they are.
  if (s == caption_) return;
  caption_ = s;
  if (d_->action) {
    d_->action->setText(s == "-" ? QString() : qs(s));
    d_->action->setSeparator(s == "-");
  }
}
void TMenuItem::SetChecked(bool v) {
  // Checking a radio item first unchecks the others with the same GroupIndex under the same
  // parent. Those calls pass false, so they go no further.
  if (v && RadioItem && parent_) {
    for (TMenuItem* sib : parent_->items_)
      if (sib != this && sib->RadioItem && sib->GroupIndex == GroupIndex) sib->SetChecked(false);
  }
  checked_ = v;
  // A plain item is checkable only while checked. The action is made checkable before its mark is
  // set, because Qt ignores setChecked(true) on an action that is not.
  checkable_ = v || RadioItem;
  if (d_->action) {
    d_->action->setCheckable(checkable_);
    d_->action->setChecked(v);
  }
}
void TMenuItem::SetEnabled(bool v) {
  enabled_ = v;
  if (d_->action) d_->action->setEnabled(v);
}
void TMenuItem::SetVisible(bool v) {
  visible_ = v;
  if (d_->action) d_->action->setVisible(v);
}
void TMenuItem::SetShortCut(const std::string& s) {
  shortcut_ = s;
  // A key works only through an existing action, so a shortcut brings the action into being before
  // the menu is ever opened. The root is left out, having no parent to hang from.
  if (!d_->action && !s.empty() && parent_) makeAction();
  if (d_->action) d_->action->setShortcut(QKeySequence::fromString(qs(s)));
}
void TMenuItem::Click() {
  // Both the user's choice and calls from the program come through here, so a disabled item does
  // nothing either way. AutoCheck flips the mark before OnClick, and the handler sees the new
  // state.
  if (!enabled_) return;
  if (AutoCheck) SetChecked(!checked_);
  if (OnClick) OnClick();
}

TMainMenu::TMainMenu(TForm* form, const std::string& name)
    : TComponent(name), form_(form), root_(std::make_unique<TMenuItem>(nullptr, name, "")) {
  auto* win = static_cast<QMainWindow*>(form->widget());
  // Only the root has a bar, and that is how its direct children know to hang from the bar instead
  // of a menu. The window owns the bar.
  root_->d_->bar = win->menuBar();
  root_->d_->bar->setObjectName(qs(name));
  form->SetMenu(this);
  form->Register(this);
}
TMainMenu::~TMainMenu() = default;

namespace {
TMenuItem* findItem(TMenuItem* item, const std::string& name) {
  // Goes depth first, so of several items with the same name the first in menu order wins, a
  // parent before its children.
  if (item->Name == name) return item;
  for (int i = 0; i < item->Count(); ++i)
    if (TMenuItem* f = findItem(item->Item(i), name)) return f;
  return nullptr;
}
}  // namespace
TMenuItem* TMainMenu::Find(const std::string& name) const {
  // Items are added to the menu but never taken out before it goes: an item
  // found once is the answer for good, as long as it keeps its name.
  if (const auto it = found_.find(name); it != found_.end() && it->second->Name == name) return it->second;
  // Reached when the name is new or its remembered item was renamed. The root itself is not
  // compared. A failed search is not remembered, so an item added later can still be found.
  for (int i = 0; i < root_->Count(); ++i)
    if (TMenuItem* f = findItem(root_->Item(i), name)) {
      found_[name] = f;
      return f;
    }
  return nullptr;
}
void TMainMenu::SetEnabled(bool v) { root_->d_->bar->setEnabled(v); }
bool TMainMenu::Enabled() const { return root_->d_->bar->isEnabled(); }

// ---------------- timer ----------------
struct TTimer::Impl {
  QTimer timer;
};
TTimer::TTimer(TForm* owner, const std::string& name) : TComponent(name), d_(std::make_unique<Impl>()) {
  d_->timer.setInterval(interval_);
  QObject::connect(&d_->timer, &QTimer::timeout, [this] {
    if (OnTimer) OnTimer();
  });
  // A form takes ownership of the timer; without one the creator keeps it. The timer is not
  // started here but by SetEnabled(true).
  if (owner) owner->Register(this);
}
TTimer::~TTimer() = default;
void TTimer::SetInterval(int ms) {
  interval_ = ms;
  // On a running timer Qt restarts the wait with the new length.
  d_->timer.setInterval(ms);
}
void TTimer::SetEnabled(bool v) {
  enabled_ = v;
  // Enabling a timer that already runs starts its wait from the beginning.
  if (v) d_->timer.start();
  else d_->timer.stop();
}

// ---------------- dialogs ----------------
bool TFileDialog::Execute() {
  FileDialogRequest r;
  r.save = save_;
  r.title = Title;
  r.filter = Filter;
  r.defaultExt = DefaultExt;
  r.initialDir = InitialDir;
  r.fileName = FileName;
  r.overwritePrompt = OverwritePrompt;
  // The selection callback overwrites FileName while the dialog is open, so the old name is kept
  // to be put back if the user cancels.
  const std::string before = FileName;
  if (OnSelectionChange)
    r.onSelectionChange = [this](const std::string& path) {
      // Set before the handler runs, so that it can read the highlighted path from the dialog
      // object.
      FileName = path;
      OnSelectionChange(this);
    };
  auto answer = ui().FileDialog(r);
  if (!answer) {
    FileName = before;
    return false;
  }
  FileName = *answer;
  return true;
}

// ---------------- forms ----------------
FormWindow::FormWindow(TForm* f, bool mainWindow) : QMainWindow(nullptr), form(f) {
  auto* central = new QWidget(this);
  central->setObjectName("client");
  setCentralWidget(central);
  // Windows other than the main one get the dialog type, which window managers treat differently
  // from a program's main window.
  if (!mainWindow) setWindowFlags(Qt::Dialog);
}
void FormWindow::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  // Runs on each show; firstShow itself lets only the first one through to OnShow.
  form->firstShow();
}
void FormWindow::closeEvent(QCloseEvent* e) {
  // With an OnClose handler the window does not close by itself: the event is refused and the
  // handler decides. Setting allowClose lets a later close pass without asking the handler again.
  if (allowClose || !form->OnClose) {
    e->accept();
    return;
  }
  e->ignore();
  form->OnClose();
}
void FormWindow::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  if (form->OnResize) form->OnResize();
}
void FormWindow::keyPressEvent(QKeyEvent* e) {
  int vk = virtualKeyFromQt(e->key());
  // Keys the focused child uses up do not get this far. A mapped key with a handler present stops
  // here; the rest get Qt's default treatment.
  if (vk && form->OnKeyDown) form->OnKeyDown(vk, shiftFromQt(e->modifiers()));
  else QMainWindow::keyPressEvent(e);
}

TForm::TForm(const std::string& name, bool mainWindow) : TControl(nullptr, name, new FormWindow(this, mainWindow)) {
  // Lets FindComponent find the form under its own name. It is entered directly and not through
  // Register, so the form is not in its own list of owned objects.
  components_[name] = this;
}
TForm::~TForm() {
  // Widgets can emit signals while they are torn down, for instance when a current row vanishes,
  // and those would run the program's handlers in a form half gone. This must come before the
  // delete, which takes the child widgets with it.
  for (auto& [n, c] : components_)
    if (auto* ctl = dynamic_cast<TControl*>(c); ctl && ctl != this) ctl->widget()->blockSignals(true);
  delete w_;
  w_ = nullptr;
  // The control objects go after their widgets, because the event filters and signal handlers on
  // the widgets hold pointers to them.
  owned_.clear();
}
std::string TForm::Caption() const { return ss(w_->windowTitle()); }
void TForm::SetCaption(const std::string& s) { w_->setWindowTitle(qs(s)); }
TComponent* TForm::FindComponent(const std::string& name) const {
  // Controls, timers and the menu itself are looked up first, so they win over a menu item of the
  // same name. Menu items do not register with the form and are searched for through the menu.
  auto it = components_.find(name);
  if (it != components_.end()) return it->second;
  if (menu_) return menu_->Find(name);
  return nullptr;
}
void TForm::Register(TComponent* c) {
  // If a name is used twice, lookups find the later component, while the form still owns both.
  components_[c->Name] = c;
  if (c != this) owned_.emplace_back(c);  // the form owns what it holds, as the classic library did
}
void TForm::SetMenu(TMainMenu* m) { menu_ = m; }
TWindowState TForm::WindowState() const {
  // Minimized is tested first because a Qt window can be minimized and maximized at once.
  if (w_->isMinimized()) return wsMinimized;
  if (w_->isMaximized()) return wsMaximized;
  return wsNormal;
}
void TForm::SetWindowState(TWindowState s) {
  switch (s) {
    case wsMinimized: w_->setWindowState(Qt::WindowMinimized); break;
    case wsMaximized: w_->setWindowState(Qt::WindowMaximized); break;
    default: w_->setWindowState(Qt::WindowNoState); break;
  }
}
void TForm::SetIcon(const TBitmap& icon) {
  w_->setWindowIcon(QIcon(QPixmap::fromImage(icon.Canvas().impl()->image())));
}
// The menu bar is not included, so this is the area the controls are placed in.
int TForm::ClientWidth() const { return static_cast<QMainWindow*>(w_)->centralWidget()->width(); }
int TForm::ClientHeight() const { return static_cast<QMainWindow*>(w_)->centralWidget()->height(); }
void TForm::BringToFront() {
  w_->raise();
  w_->activateWindow();
}
void TForm::SetContentEnabled(bool v) {
  // Disables the contents and the menu but not the window itself, which can still be moved and
  // resized.
  static_cast<QMainWindow*>(w_)->centralWidget()->setEnabled(v);
  if (menu_) menu_->SetEnabled(v);
}
bool TForm::ContentEnabled() const { return static_cast<QMainWindow*>(w_)->centralWidget()->isEnabled(); }
void TForm::firstShow() {
  if (shown_) return;
  // Set before the handler runs, so a handler that causes another show does not start itself
  // again.
  shown_ = true;
  if (OnShow) OnShow();
}

// ---------------- application ----------------
TApplication Application;

namespace {
// Exceptions never cross the event loop: whatever a handler raises (a menu
// command, a key, a paint, a timer tick) is shown in the exception box and
// the program goes on, as the classic library's application object did.
class QuorvikApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
      ui().ShowException(e.what());
    }
    // An event whose handler threw is reported to Qt as not handled.
    return false;
  }
};
}  // namespace

void TApplication::Initialize(int argc, char** argv) {
  if (QApplication::instance()) return;
  // QApplication keeps a reference to the argument count, so it must live as long as the
  // application; a plain parameter would be gone after this function.
  static int s_argc = argc;
  static char** s_argv = argv;
  // The font configuration (a few dozen XML files) is read once per process
  // by the first text laid out, and the main form lays out text at once. It
  // is read beside the connection to the display, which waits on the display
  // most of its time; the first text then finds it read.
  std::thread fonts([] { FcInit(); });
  new QuorvikApplication(s_argc, s_argv);
  // A std::thread must be joined before it is destroyed, or the program is terminated. It also
  // makes sure that no text is laid out by the program before the fonts are read.
  fonts.join();
}
void TApplication::SetTitle(const std::string& t) {
  title_ = t;
  // The application name only: a display name would be appended to every
  // window caption, and the main window's caption is the program's own.
  QApplication::setApplicationName(qs(t));
}
// Does not return until the event loop ends, for instance through Terminate.
void TApplication::Run() { QApplication::exec(); }
// Handlers run inside this call, so state the caller is working on can change before it returns.
void TApplication::ProcessMessages() { QApplication::processEvents(); }
void TApplication::Terminate() { QApplication::quit(); }
