/*
 * Keeps registry-style keys in an INI file and wraps the process, path and desktop calls. OpenKey
 * checks what stands under the store's name before a QSettings is made, and holds that store until
 * CloseKey writes it out. Reads and writes in between go through the open key's group; with no key
 * open they give empty answers or do nothing. A refusal by the system is noted in one place shared
 * by all registry objects, until takeRefusal collects it.
 */
#include "platform/system.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStringList>
#include <QUrl>
#include <clocale>
#include <cstdlib>
#include <unistd.h>

#include <utility>

#include "platform/places.h"
#include "platform/safe_file.h"

namespace {
// QSettings parts its groups with "/", so "SOFTWARE\App\" becomes "SOFTWARE/App"; without the
// trailing slash, callers can append "/" and a name.
std::string groupOf(const std::string& key) {
  std::string g = key;
  for (char& c : g)
    if (c == '\\') c = '/';
  while (!g.empty() && g.back() == '/') g.pop_back();
  return g;
}
std::function<void(int)>& exitHook() {
  static std::function<void(int)> hook;
  return hook;
}
}  // namespace

std::string TRegistry::settingsPath() {
  if (const char* env = std::getenv("QUORVIK_SETTINGS"); env && *env) return env;
  return settingsStoreFile();
}

namespace {
TRegistry::Refusal& refusal() {
  static TRegistry::Refusal first = TRegistry::Refusal::None;
  return first;
}
// Keeps the first refusal: the later ones follow from it.
bool refused(QSettings& s, TRegistry::Refusal what) {
  if (s.status() != QSettings::AccessError) return false;
  if (refusal() == TRegistry::Refusal::None) refusal() = what;
  return true;
}
}  // namespace

bool TRegistry::storeUsable() {
  const std::string path = settingsPath();
  const PathKind kind = pathKind(path);
  // A missing file passes, since the first write makes it. A loop of links also comes back as
  // None, so it is asked for separately.
  return kind == PathKind::File || (kind == PathKind::None && !linkLoop(path));
}

bool TRegistry::storeIsLinkLoop() { return linkLoop(settingsPath()); }

TRegistry::Refusal TRegistry::takeRefusal() { return std::exchange(refusal(), Refusal::None); }

TRegistry::TRegistry() = default;
TRegistry::~TRegistry() { CloseKey(); }

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
  // Saves the values of the key open before; if this open then fails, the object is left closed.
  CloseKey();
  // The toolkit's store opens its file to read it as soon as it is made.
  if (!storeUsable()) return false;
  auto s = std::make_unique<QSettings>(QString::fromStdString(settingsPath()), QSettings::IniFormat);
  // A file that could not be read is never written over: the toolkit keeps
  // it as it is, and no key of it can be had.
  if (refused(*s, Refusal::Read)) return false;
  std::string g = groupOf(key);
  // A key exists when it was created (its marker value) or holds a value.
  bool exists = s->contains(QString::fromStdString(g + "/.key"));
  // childKeys lists only direct values: a group that holds nothing but subgroups, and has no
  // marker, counts as missing.
  if (!exists) {
    s->beginGroup(QString::fromStdString(g));
    exists = !s->childKeys().isEmpty();
    s->endGroup();
  }
  if (!exists && !canCreate) return false;
  if (!exists) {
    s->setValue(QString::fromStdString(g + "/.key"), 1);
    // Written at once, so that a refused write fails the open instead of showing up only at the
    // close.
    s->sync();
    if (refused(*s, Refusal::Write)) return false;
  }
  current_ = g;
  open_ = true;
  settings_ = std::move(s);
  return true;
}

void TRegistry::CloseKey() {
  open_ = false;
  if (settings_) {
    // Synced by hand before the store goes, because its status can be asked only while it lives.
    settings_->sync();
    refused(*settings_, Refusal::Write);
  }
  settings_.reset();
}

bool TRegistry::ValueExists(const std::string& name) const {
  if (!open_) return false;
  return settings_->contains(QString::fromStdString(current_ + "/" + name));
}

std::string TRegistry::ReadString(const std::string& name) const {
  if (!open_) return "";
  return settings_->value(QString::fromStdString(current_ + "/" + name)).toString().toStdString();
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
  if (!open_) return;
  settings_->setValue(QString::fromStdString(current_ + "/" + name), QString::fromStdString(value));
}

void TRegistry::DeleteKey(const std::string& key) {
  if (!storeUsable()) return;
  QSettings s(QString::fromStdString(settingsPath()), QSettings::IniFormat);
  if (refused(s, Refusal::Read)) return;
  // Takes the marker, the values and all subkeys with it.
  s.remove(QString::fromStdString(groupOf(key)));
  s.sync();
  refused(s, Refusal::Write);
}

std::string programPath() {
  char buf[4096];
  // readlink adds no closing zero: at most 4095 bytes are read, so buf[n] stays inside the array.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  buf[n] = 0;
  return buf;
}

std::string defaultInstallFolder() {
  if (const char* env = std::getenv("QUORVIK_INSTALL_DIR"); env && *env) return env;
  QFileInfo exe(QString::fromStdString(programPath()));
  return QDir::cleanPath(exe.absolutePath() + "/../share/quorvik").toStdString();
}

std::string joinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder + "/" + name;
}

// True for a folder or a pipe too; false for a link whose target is missing.
bool fileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

bool shellOpen(const std::string& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

bool startProgram(const std::string& absolutePath, const std::vector<std::string>& args) {
  if (absolutePath.empty() || absolutePath[0] != '/') return false;
  QStringList list;
  for (const auto& a : args) list << QString::fromStdString(a);
  return QProcess::startDetached(QString::fromStdString(absolutePath), list);
}

void setExitHook(std::function<void(int)> hook) { exitHook() = std::move(hook); }

void exitProcess(int code) {
  // A hook that throws leaves here; one that returns falls through to the real exit.
  if (exitHook()) exitHook()(code);
  // _Exit runs no destructors and flushes no streams, so C streams are flushed here; a key still
  // open is not closed.
  std::fflush(nullptr);
  std::_Exit(code);
}

void useCNumericLocale() { std::setlocale(LC_NUMERIC, "C"); }
