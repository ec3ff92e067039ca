#pragma once
// Forms and controls in the shape of the classic form library, over the
// toolkit's widgets. Each control carries its design name as its object
// name, so code and tests find it by name. Change events fire when code
// changes a control, as the program expects.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/graphics.h"

class QWidget;
class QObject;
class TForm;

class TComponent {
 public:
  explicit TComponent(const std::string& name) : Name(name) {}
  virtual ~TComponent() = default;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;
  std::string Name;
  int Tag = 0;
};

enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftFlag { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32 };
using TShiftState = int;

// A visual control. Holds its widget; the owner form keeps it by name.
class TControl : public TComponent {
 public:
  TControl(TControl* parent, const std::string& name, QWidget* widget);
  ~TControl() override;
  QWidget* widget() const { return w_; }
  TControl* Parent() const { return parent_; }
  TForm* OwnerForm() const;

  void SetBounds(int left, int top, int width, int height);
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetLeft(int v);
  void SetTop(int v);
  void SetWidth(int v);
  void SetHeight(int v);
  bool Visible() const;
  void SetVisible(bool v);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const;
  void SetEnabled(bool v);
  virtual void SetFocus();
  bool Focused() const;
  void SetHint(const std::string& hint);
  void SetColor(TColor c);
  void SetFontColor(TColor c);
  // The colours last given to SetColor and SetFontColor (clWindow and
  // clWindowText when none was given), as given: a system colour stays one.
  TColor Color() const;
  TColor FontColor() const;
  void SetFontSize(int points);
  int FontSize() const;
  void SetFontBold(bool v);
  bool FontBold() const;

  // Caption or text, whichever the control has.
  virtual std::string Caption() const;
  virtual void SetCaption(const std::string& s);
  std::string Text() const { return Caption(); }
  void SetText(const std::string& s) { SetCaption(s); }

  std::function<void()> OnClick;
  // The control (or, for a container, a control inside it) takes the
  // keyboard focus.
  std::function<void()> OnEnter;
  // The keyboard focus leaves the control (or a control inside it).
  std::function<void()> OnExit;
  // The width the control's caption needs in its font, in pixels, with the
  // room the control's own decoration (a check box's box) takes.
  int CaptionWidth() const;
  // The width a text needs in the control's font, in pixels.
  int TextWidth(const std::string& text) const;

 protected:
  QWidget* w_;
  TControl* parent_;
  bool ownsWidget_ = true;
};

class TLabel : public TControl {
 public:
  TLabel(TControl* parent, const std::string& name, const std::string& caption = "");
  std::string Caption() const override;
  void SetCaption(const std::string& s) override;
  // Breaks the caption into lines at its width, and grows the label to the
  // lines' height.
  void SetWordWrap(bool v);
};
using TStaticText = TLabel;

class TEdit : public TControl {
 public:
  TEdit(TControl* parent, const std::string& name, const std::string& text = "");
  std::string Caption() const override;
  void SetCaption(const std::string& s) override;
  void SetReadOnly(bool v);
  // Entered in any way but a click, the edit selects its whole text (read
  // only too, for copying), so typing replaces the value.
  void SetFocus() override;
  // The most characters the edit takes; typing or setting more is refused.
  void SetMaxLength(int n);
  std::function<void()> OnChange;
};

class TMemo : public TControl {
 public:
  TMemo(TControl* parent, const std::string& name);
  std::string Caption() const override;
  void SetCaption(const std::string& s) override;
  std::vector<std::string> Lines() const;
  void AddLine(const std::string& s);
  void Clear();
};

class TButton : public TControl {
 public:
  TButton(TControl* parent, const std::string& name, const std::string& caption = "");
  std::string Caption() const override;
  void SetCaption(const std::string& s) override;
  void Click();
};

class TCheckBox : public TControl {
 public:
  TCheckBox(TControl* parent, const std::string& name, const std::string& caption = "");
  std::string Caption() const override;
  void SetCaption(const std::string& s) override;
  bool Checked() const;
  void SetChecked(bool v);  // fires OnClick when the state changes, as the classic library did
};

class TRadioButton : public TControl {
 public:
  TRadioButton(TControl* parent, const std::string& name, const std::string& caption = "");
  std::string Caption() const override;
  void SetCaption(const std::string& s) override;
  bool Checked() const;
  // Checking one clears the others of its group; OnClick fires when it
  // becomes checked. Unchecking lifts exclusivity for the moment.
  void SetChecked(bool v);
};

class TGroupBox : public TControl {
 public:
  TGroupBox(TControl* parent, const std::string& name, const std::string& caption = "");
  std::string Caption() const override;
  void SetCaption(const std::string& s) override;
};

class TPanel : public TControl {
 public:
  TPanel(TControl* parent, const std::string& name, const std::string& caption = "");
  std::string Caption() const override;
  void SetCaption(const std::string& s) override;
};

class TScrollBar : public TControl {
 public:
  TScrollBar(TControl* parent, const std::string& name, bool vertical);
  int Position() const;
  void SetPosition(int v);
  int Min() const;
  int Max() const;
  void SetRange(int min, int max);
  void SetPageSize(int v);
  void SetSmallChange(int v);
  void SetLargeChange(int v);
  std::function<void()> OnChange;
};

class TListBox : public TControl {
 public:
  TListBox(TControl* parent, const std::string& name);
  void Clear();
  void AddItem(const std::string& s);
  int Count() const;
  std::string Item(int i) const;
  int ItemIndex() const;
  void SetItemIndex(int i);
  std::function<void()> OnChange;
};

class TComboBox : public TControl {
 public:
  TComboBox(TControl* parent, const std::string& name);
  void Clear();
  void AddItem(const std::string& s);
  int Count() const;
  std::string Item(int i) const;
  void SetItem(int i, const std::string& s);
  int ItemIndex() const;
  void SetItemIndex(int i);
  // An editable list takes a text that none of its items has.
  void SetEditable(bool v);
  std::string Caption() const override;
  void SetCaption(const std::string& s) override;
  std::function<void()> OnChange;
};

// A picture box with its own canvas.
class TImage : public TControl {
 public:
  TImage(TControl* parent, const std::string& name);
  ~TImage() override;
  TImageCanvas& Canvas();
  // Copies the bitmap into the picture (sizes the canvas to it).
  void Assign(const TBitmap& bmp);
  void Refresh();  // shows what was drawn on the canvas
  void SetStretch(bool v);
  // Shows nothing until the next Assign.
  void Clear();
  bool Empty() const { return empty_; }

 private:
  std::unique_ptr<TImageCanvas> canvas_;
  bool stretch_ = false;
  bool empty_ = true;
  // The key of the bitmap's pixels last assigned, and of the canvas's
  // pixels right after, while both stay as they were (0: none).
  int64_t assignedFrom_ = 0, assignedTo_ = 0;
};

// A drawing surface whose back buffer is an image canvas: drawing outside a
// paint event goes into the buffer, then Invalidate shows it.
class TPaintBox : public TControl {
 public:
  TPaintBox(TControl* parent, const std::string& name);
  ~TPaintBox() override;
  TImageCanvas& Canvas();
  void Invalidate();
  std::function<void()> OnPaint;
  std::function<void()> OnResize;
  std::function<void(TMouseButton, TShiftState, int, int)> OnMouseDown;
  std::function<void(TMouseButton, TShiftState, int, int)> OnMouseUp;
  std::function<void(TShiftState, int, int)> OnMouseMove;
  std::function<void(TShiftState, int, int, int)> OnMouseWheel;  // delta, x, y

 private:
  std::unique_ptr<TImageCanvas> canvas_;
};

class TTabSheet;
class TPageControl : public TControl {
 public:
  TPageControl(TControl* parent, const std::string& name);
  TTabSheet* AddPage(const std::string& name, const std::string& caption);
  int ActivePageIndex() const;
  void SetActivePageIndex(int i);
  int PageCount() const;
  TTabSheet* Page(int i) const;
  void SetTabVisible(TTabSheet* page, bool visible);
  // Tabs in a type of the given size, for a control with many sheets.
  void SetTabFontSize(int points);
  // The width the shown tabs need to stand side by side, each whole (in
  // pixels): a narrower control scrolls some of them out of sight.
  int TabsWidth() const;
  std::function<void()> OnChange;

 private:
  std::vector<TTabSheet*> pages_;
};

class TTabSheet : public TControl {
 public:
  TTabSheet(TPageControl* parent, const std::string& name, const std::string& caption);
  std::string Caption() const override;
  void SetCaption(const std::string& s) override;
  bool TabVisible() const { return tabVisible_; }

 private:
  friend class TPageControl;
  std::string caption_;
  bool tabVisible_ = true;
};

// A menu item: a submenu when it has children, otherwise an action.
// Caption "-" makes a separator. "&" marks the accelerator letter.
class TMenuItem : public TComponent {
 public:
  TMenuItem(TMenuItem* parent, const std::string& name, const std::string& caption);
  ~TMenuItem() override;
  TMenuItem* Parent() const { return parent_; }
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& s);
  bool Checked() const { return checked_; }
  void SetChecked(bool v);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  // "Ctrl+S", "F9" ...; empty for none.
  std::string ShortCut() const { return shortcut_; }
  void SetShortCut(const std::string& s);
  // Items of one parent with the same non-zero group and RadioItem set
  // behave as a radio group when checked.
  int GroupIndex = 0;
  bool RadioItem = false;
  bool AutoCheck = false;
  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem* Item(int i) const { return items_[i]; }
  void Click();  // runs OnClick as a menu choice would
  std::function<void()> OnClick;

  // The toolkit's menu or action; null until the item's menu is first shown
  // (or the item has a shortcut).
  QObject* qobject() const;

 private:
  friend class TMainMenu;
  void attach();
  void makeAction();
  void makeMenu();
  void fillMenu();
  TMenuItem* parent_;
  std::string caption_, shortcut_;
  bool checked_ = false, checkable_ = false, enabled_ = true, visible_ = true;
  std::vector<TMenuItem*> items_;
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// The menu bar of a form; its top-level items are the menus.
class TMainMenu : public TComponent {
 public:
  TMainMenu(TForm* form, const std::string& name);
  ~TMainMenu() override;
  TMenuItem* Items() { return root_.get(); }
  TMenuItem* Find(const std::string& name) const;
  void SetEnabled(bool v);
  bool Enabled() const;

 private:
  TForm* form_;
  std::unique_ptr<TMenuItem> root_;
  // The items found by name so far: the language and unit routines look up
  // hundreds of items at a time, each once a walk of the whole tree.
  mutable std::unordered_map<std::string, TMenuItem*> found_;
};

class TTimer : public TComponent {
 public:
  TTimer(TForm* owner, const std::string& name);
  ~TTimer() override;
  int Interval() const { return interval_; }
  void SetInterval(int ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  std::function<void()> OnTimer;

 private:
  int interval_ = 1000;
  bool enabled_ = true;
  struct Impl;
  std::unique_ptr<Impl> d_;
};

enum TWindowState { wsNormal, wsMinimized, wsMaximized };

// The open and save dialogs as components: their settings and the name
// chosen last. Execute goes through the Ui service.
class TFileDialog : public TComponent {
 public:
  TFileDialog(const std::string& name, bool save) : TComponent(name), save_(save) {}
  std::string Title, Filter, DefaultExt, InitialDir, FileName;
  bool OverwritePrompt = false;
  // Runs each time the user selects another file while the dialog is open,
  // with FileName holding that file. After the dialog FileName is the file
  // chosen, or what it was before when the dialog was cancelled.
  std::function<void(TComponent*)> OnSelectionChange;
  bool Execute();  // true when confirmed; FileName holds the choice
 private:
  bool save_;
};
class TOpenDialog : public TFileDialog {
 public:
  explicit TOpenDialog(const std::string& name) : TFileDialog(name, false) {}
};
class TSaveDialog : public TFileDialog {
 public:
  explicit TSaveDialog(const std::string& name) : TFileDialog(name, true) {}
};

// A form: the main window or a dialog window. Controls are created with the
// form (or one of its panels) as parent; the form keeps them by name.
class TForm : public TControl {
 public:
  TForm(const std::string& name, bool mainWindow);
  ~TForm() override;
  std::string Caption() const override;
  void SetCaption(const std::string& s) override;

  TComponent* FindComponent(const std::string& name) const;
  template <class T>
  T* Find(const std::string& name) const { return dynamic_cast<T*>(FindComponent(name)); }
  void Register(TComponent* c);  // called by the control constructors

  TMainMenu* Menu() const { return menu_; }
  void SetMenu(TMainMenu* m);
  // The client area below the menu bar; controls of the form live in it.
  TWindowState WindowState() const;
  void SetWindowState(TWindowState s);
  void SetIcon(const TBitmap& icon);
  int ClientWidth() const;
  int ClientHeight() const;
  void BringToFront();
  // For a dialog while it is up: disables the main form's client area and
  // menu bar (not the window, which would disable its dialogs too).
  void SetContentEnabled(bool v);
  bool ContentEnabled() const;

  std::function<void()> OnShow;       // first show only
  std::function<void()> OnClose;      // the user closes the window; the handler decides
  std::function<void()> OnResize;     // the window's size changed
  std::function<void(int, TShiftState)> OnKeyDown;  // classic virtual key codes

 private:
  std::map<std::string, TComponent*> components_;
  std::vector<std::unique_ptr<TComponent>> owned_;
  TMainMenu* menu_ = nullptr;
  bool shown_ = false;
  friend class FormWindow;
  friend class TMainMenu;
  friend class TTimer;
  void firstShow();
};

// The application object: title, message loop, pending events.
class TApplication {
 public:
  // Makes the toolkit's application object if there is none yet.
  void Initialize(int argc, char** argv);
  void SetTitle(const std::string& t);
  std::string Title() const { return title_; }
  void Run();
  void ProcessMessages();
  void Terminate();

 private:
  std::string title_;
};
extern TApplication Application;

// Virtual key codes the program's key handlers use.
enum : int { VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_ESCAPE = 27,
             VK_SPACE = 32, VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40, VK_DELETE = 46,
             VK_F1 = 112, VK_F2, VK_F3, VK_F4, VK_F5, VK_F6, VK_F7, VK_F8, VK_F9, VK_F10, VK_F11, VK_F12 };
