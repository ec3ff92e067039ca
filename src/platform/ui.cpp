#include "platform/ui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/printer_p.h"
#include "platform/safe_file.h"

namespace {
QString qs(const std::string& s) { return QString::fromUtf8(s.c_str()); }

// "cad Files|*.cad|All|*.*" -> "cad Files (*.cad);;All (*.*)"
QString qtFilter(const std::string& filter) {
  QStringList parts = qs(filter).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) out << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
  return out.join(";;");
}

// The first pattern of a filter's pair, "*.rs" of "rs Files|*.rs;*.txt".
std::string firstPattern(const std::string& filter, int index) {
  size_t at = 0;
  for (int bar = 0; bar < 2 * index + 1; ++bar) {
    at = filter.find('|', at);
    if (at == std::string::npos) return {};
    ++at;
  }
  const size_t end = filter.find_first_of("|; ", at);
  return filter.substr(at, end == std::string::npos ? std::string::npos : end - at);
}
}  // namespace

std::string typedNameExtension(const FileDialogRequest& req, int filterIndex) {
  if (req.defaultExt.empty()) return {};
  const std::string pattern = firstPattern(req.filter, filterIndex);
  const bool single = pattern.size() > 2 && pattern.compare(0, 2, "*.") == 0 &&
                      pattern.find_first_of("*?.", 2) == std::string::npos;
  return single ? pattern.substr(2) : req.defaultExt;
}

namespace {
// The toolkit's print dialog checks a PDF file's name by opening it for
// writing, which waits for a reader when the name is a pipe's; and when
// nothing was there it removes what it opened by the name, so a link to a
// file not made yet is replaced by nothing (and then by a plain file) while
// an empty file is left where it pointed. Its Print button is given a check
// of our own first: a name that is a folder, a pipe, a device or a link that
// leads to no file is taken as typed, unopened, and the print command and
// the program's file writer deal with it as the saves do (a link stays a
// link and the file it names is written); any other name goes to the
// toolkit's checks.
void checkPdfNameUnopened(QPrintDialog& dialog) {
  auto* buttons = dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
  auto* name = dialog.findChild<QLineEdit*>("filename");
  if (!buttons || !name) return;
  QObject::disconnect(buttons, &QDialogButtonBox::accepted, &dialog, nullptr);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, name] {
    if (name->isEnabled()) {
      // A relative name is taken from the home folder, as the dialog does.
      QString path = name->text();
      if (QDir::isRelativePath(path)) path = QDir::homePath() + '/' + path;
      const std::string file = path.toStdString();
      const PathKind kind = pathKind(file);
      if (kind == PathKind::Folder || kind == PathKind::Special || linkToNoFile(file)) {
        dialog.accept();
        return;
      }
    }
    if (!QMetaObject::invokeMethod(&dialog, "_q_checkFields")) dialog.accept();
  });
}

class RealUi : public Ui {
 public:
  int MessageBox(const std::string& text, const std::string& caption, int buttons) override {
    QMessageBox box(QMessageBox::NoIcon, qs(caption), qs(text), QMessageBox::NoButton, QApplication::activeWindow());
    struct B { QMessageBox::StandardButton b; int id; };
    std::vector<B> list;
    switch (buttons & 0xF) {
      case MB_OKCANCEL: list = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
      case MB_ABORTRETRYIGNORE:
        list = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
        break;
      case MB_YESNOCANCEL:
        list = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
      case MB_YESNO: list = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
      case MB_RETRYCANCEL: list = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
      default: list = {{QMessageBox::Ok, IDOK}}; break;
    }
    QMessageBox::StandardButtons sb;
    for (auto& b : list) sb |= b.b;
    box.setStandardButtons(sb);
    int r = box.exec();
    for (auto& b : list)
      if (r == b.b) return b.id;
    // Closed with the window's close box: the cancel answer where there is one.
    for (auto& b : list)
      if (b.id == IDCANCEL) return IDCANCEL;
    return list.size() == 1 ? IDOK : IDNO;
  }
  void ShowMessage(const std::string& text) override {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), qs(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
  }
  void Beep() override { QApplication::beep(); }
  std::optional<std::string> FileDialog(const FileDialogRequest& req) override {
    QFileDialog dlg(QApplication::activeWindow(), qs(req.title), qs(req.initialDir), qtFilter(req.filter));
    dlg.setAcceptMode(req.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(req.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!req.defaultExt.empty()) {
      dlg.setDefaultSuffix(qs(typedNameExtension(req, 0)));
      QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg, &req](const QString& chosen) {
        dlg.setDefaultSuffix(qs(typedNameExtension(req, static_cast<int>(dlg.nameFilters().indexOf(chosen)))));
      });
    }
    if (!req.overwritePrompt) dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!req.fileName.empty()) dlg.selectFile(qs(req.fileName));
    if (req.onSelectionChange) {
      // The preview needs every selection; a desktop's own dialog would not
      // report them.
      dlg.setOption(QFileDialog::DontUseNativeDialog, true);
      QObject::connect(&dlg, &QFileDialog::currentChanged, &dlg, [&req](const QString& path) {
        if (!path.isEmpty()) req.onSelectionChange(path.toStdString());
      });
    }
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return dlg.selectedFiles().first().toStdString();
  }
  void ShowException(const std::string& message) override {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), qs(message), QMessageBox::Ok);
    box.exec();
  }
  bool PrinterSetupDialog(TPrinter& printer) override {
    QPageSetupDialog dlg(&printerDevice(printer), QApplication::activeWindow());
    if (dlg.exec() != QDialog::Accepted) return false;
    takeDeviceChoice(printer);
    return true;
  }
  bool PrintDialog(TPrinter& printer) override {
    // Qt's own dialog offers "Print to File (PDF)" beside the system's
    // printers, so a machine without a printer can still print.
    QPrintDialog dlg(&printerDevice(printer), QApplication::activeWindow());
    checkPdfNameUnopened(dlg);
    if (dlg.exec() != QDialog::Accepted) return false;
    takeDeviceChoice(printer);
    return true;
  }
  bool ModalOpen() const override { return QApplication::activeModalWidget() != nullptr; }
};

Ui*& current() {
  static Ui* u = nullptr;
  return u;
}
}  // namespace

Ui& ui() {
  static RealUi real;
  return current() ? *current() : real;
}
void setUi(Ui* u) { current() = u; }
Ui* uiOverride() { return current(); }

namespace {
const char* buttonsName(int b) {
  switch (b & 0xF) {
    case MB_OKCANCEL: return "OKCancel";
    case MB_ABORTRETRYIGNORE: return "AbortRetryIgnore";
    case MB_YESNOCANCEL: return "YesNoCancel";
    case MB_YESNO: return "YesNo";
    case MB_RETRYCANCEL: return "RetryCancel";
    default: return "OK";
  }
}
}  // namespace

void ScriptedUi::boxOpen() {
  if (!whileBoxOpen) return;
  struct Depth {
    int& n;
    explicit Depth(int& count) : n(++count) {}
    ~Depth() { --n; }
  } depth(boxesopen_);
  whileBoxOpen();
}
int ScriptedUi::MessageBox(const std::string& text, const std::string& caption, int buttons) {
  events.push_back("box|" + caption + "|" + text + "|" + buttonsName(buttons));
  boxOpen();
  if (answers.empty()) {
    switch (buttons & 0xF) {
      case MB_YESNOCANCEL:
      case MB_YESNO: return IDYES;
      case MB_RETRYCANCEL: return IDRETRY;
      case MB_ABORTRETRYIGNORE: return IDABORT;
      default: return IDOK;
    }
  }
  int a = answers.front();
  answers.pop_front();
  return a;
}
void ScriptedUi::ShowMessage(const std::string& text) {
  events.push_back("message|" + text);
  boxOpen();
}
void ScriptedUi::Beep() { events.push_back("beep"); }
std::optional<std::string> ScriptedUi::FileDialog(const FileDialogRequest& req) {
  fileRequests.push_back(req);
  if (!selections.empty()) {
    const std::vector<std::string> browsed = selections.front();
    selections.pop_front();
    for (const std::string& path : browsed) {
      events.push_back("select|" + path);
      if (req.onSelectionChange) req.onSelectionChange(path);
    }
  }
  std::optional<std::string> a;
  if (!files.empty()) {
    a = files.front();
    files.pop_front();
  }
  events.push_back(std::string("file|") + (req.save ? "save" : "open") + "|" + req.title + "|" + req.filter + "|" +
                   req.fileName + " -> " + (a ? *a : "(cancel)"));
  return a;
}
void ScriptedUi::ShowException(const std::string& message) { events.push_back("exception|" + message); }
bool ScriptedUi::PrinterSetupDialog(TPrinter&) {
  bool a = false;
  if (!printSetupAnswers.empty()) {
    a = printSetupAnswers.front();
    printSetupAnswers.pop_front();
  }
  events.push_back(std::string("printsetup|") + (a ? "ok" : "cancel"));
  return a;
}
bool ScriptedUi::PrintDialog(TPrinter&) {
  bool a = false;
  if (!printAnswers.empty()) {
    a = printAnswers.front();
    printAnswers.pop_front();
  }
  events.push_back(std::string("print|") + (a ? "ok" : "cancel"));
  return a;
}
int ScriptedUi::beeps() const {
  int n = 0;
  for (const auto& e : events) n += e == "beep";
  return n;
}
std::vector<std::string> ScriptedUi::boxes() const {
  std::vector<std::string> out;
  for (const auto& e : events)
    if (e.rfind("box|", 0) == 0) out.push_back(e);
  return out;
}
