#pragma once
// The one replaceable service for everything that talks to the user
// outside the forms: message boxes, beeps, file dialogs, the exception box.
// The real one uses the toolkit's modal dialogs (their nested event loop
// keeps the timer and paints running); the scripted one answers from a
// queue and records what was shown, for tests.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Buttons of a message box and the answers it gives, with the classic values.
enum : int { MB_OK = 0, MB_OKCANCEL = 1, MB_ABORTRETRYIGNORE = 2, MB_YESNOCANCEL = 3, MB_YESNO = 4,
             MB_RETRYCANCEL = 5 };
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// What a file dialog is asked with and what it gives back.
struct FileDialogRequest {
  bool save = false;
  std::string title;
  std::string filter;      // "cad Files|*.cad|All|*.*" style pairs
  std::string defaultExt;  // without the dot
  std::string initialDir;
  std::string fileName;    // preset name
  bool overwritePrompt = false;
  // Runs with the full path each time the user selects another file while
  // the dialog is open (nothing set: no preview).
  std::function<void(const std::string&)> onSelectionChange;
};

// The extension a save dialog adds to a name typed without one, for the
// file type chosen in it (`filterIndex` counts the filter's pairs from 0):
// that type's own extension ("rs Files|*.rs" gives "rs"), as the desktop
// dialogs the program's saves were made for do, so that a rout script, its
// G-code and a drawing saved under one typed name are three files and not
// one written over another; the request's default extension where the type
// names no single extension (*.*); nothing where the request has none.
std::string typedNameExtension(const FileDialogRequest& req, int filterIndex);

class TPrinter;

class Ui {
 public:
  virtual ~Ui() = default;
  // Returns one of the ID* answers.
  virtual int MessageBox(const std::string& text, const std::string& caption, int buttons) = 0;
  // The plain message window (OK only, application title as caption).
  virtual void ShowMessage(const std::string& text) = 0;
  virtual void Beep() = 0;
  // The chosen path, or nothing when the user cancelled.
  virtual std::optional<std::string> FileDialog(const FileDialogRequest& req) = 0;
  // The standard exception message box.
  virtual void ShowException(const std::string& message) = 0;
  // The printer set-up and print dialogs of the given printer: true when
  // confirmed, with the printer (or the PDF file to print into) and its page
  // settings left in `printer`.
  virtual bool PrinterSetupDialog(TPrinter& printer) = 0;
  virtual bool PrintDialog(TPrinter& printer) = 0;
  // Whether a message box or dialog of this service is open (its nested
  // event loop runs the timer and the paints meanwhile).
  virtual bool ModalOpen() const = 0;
};

// The service in use. Defaults to the real one.
Ui& ui();
void setUi(Ui* u);  // nullptr restores the real one
Ui* uiOverride();    // the service set with setUi, or nullptr

// A test double: answers from queues and records every interaction, one
// line each: "beep", "box|caption|text|buttons", "message|text",
// "file|save or open|title|filter|preset -> answer", "exception|text",
// "select|path" for each file browsed in an open dialog, "printsetup|ok or
// cancel", "print|ok or cancel".
class ScriptedUi : public Ui {
 public:
  std::deque<int> answers;                          // for MessageBox; IDOK/first button when empty
  std::deque<std::optional<std::string>> files;     // for FileDialog; cancel when empty
  std::deque<bool> printAnswers;                    // for PrintDialog; false when empty
  std::deque<bool> printSetupAnswers;               // for PrinterSetupDialog; false when empty
  // For each FileDialog call in turn, the files the user selects one after
  // the other before the dialog answers; each reaches onSelectionChange.
  std::deque<std::vector<std::string>> selections;
  std::vector<std::string> events;
  std::vector<FileDialogRequest> fileRequests;
  // Runs while each message box is open, as the event loop of a real box
  // runs the timer.
  std::function<void()> whileBoxOpen;

  int MessageBox(const std::string& text, const std::string& caption, int buttons) override;
  void ShowMessage(const std::string& text) override;
  void Beep() override;
  std::optional<std::string> FileDialog(const FileDialogRequest& req) override;
  void ShowException(const std::string& message) override;
  bool PrinterSetupDialog(TPrinter& printer) override;
  bool PrintDialog(TPrinter& printer) override;
  bool ModalOpen() const override { return boxesopen_ > 0; }

  int beeps() const;
  // Events that are message boxes, in order.
  std::vector<std::string> boxes() const;

 private:
  void boxOpen();
  int boxesopen_ = 0;
};

// Installs a ScriptedUi for the lifetime of the object, then puts back the
// service that was there before.
class ScopedScriptedUi {
 public:
  ScopedScriptedUi() : previous_(uiOverride()) { setUi(&ui_); }
  ~ScopedScriptedUi() { setUi(previous_); }
  ScriptedUi* operator->() { return &ui_; }
  ScriptedUi& get() { return ui_; }

 private:
  Ui* previous_;
  ScriptedUi ui_;
};
