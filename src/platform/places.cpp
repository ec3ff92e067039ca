#include "platform/places.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/controls.h"
#include "platform/safe_file.h"
#include "platform/system.h"

namespace {
std::string homeFolder() {
  if (const char* h = std::getenv("HOME"); h && *h == '/') return h;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir == '/') return pw->pw_dir;
  return "/";
}

// An XDG base folder: the variable when it holds an absolute path (a
// relative one is to be ignored), else the default under the home folder.
std::string baseFolder(const char* variable, const char* underHome) {
  if (const char* v = std::getenv(variable); v && *v == '/') return v;
  const std::string home = homeFolder();
  return (home == "/" ? std::string() : home) + "/" + underHome;
}

// Makes the folder and the missing ones above it, private to the user as
// the base folders are meant to be.
bool makeFolders(const std::string& path) {
  if (path.empty()) return false;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !makeFolders(path.substr(0, slash))) return false;
  return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}
}  // namespace

std::string userConfigFolder() { return baseFolder("XDG_CONFIG_HOME", ".config") + "/quorvik"; }
std::string userStateFolder() { return baseFolder("XDG_STATE_HOME", ".local/state") + "/quorvik"; }

std::string settingsStoreFile() {
  const std::string base = baseFolder("XDG_CONFIG_HOME", ".config");
  const std::string own = base + "/quorvik/quorvik.ini";
  if (fileExists(own)) return own;
  // Earlier builds kept these settings in a folder of their own whose name
  // differs only in case: the first start after them takes its file over.
  const std::string old = base + "/Quorvik/quorvik.ini";
  if (pathKind(old) == PathKind::File && makeFolders(base + "/quorvik")) {
    std::ifstream in(old, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (in && saveTextFile(own, text.str())) return own;
  }
  return own;
}

std::string shippedFile(const std::string& installFolder, const std::string& name) {
  return joinPath(installFolder, name);
}

std::string settingsFileToRead(const std::string& installFolder, const std::string& name) {
  const std::string own = joinPath(userConfigFolder(), name);
  return fileExists(own) ? own : shippedFile(installFolder, name);
}

std::string settingsFileToWrite(const std::string& name) {
  const std::string folder = userConfigFolder();
  return makeFolders(folder) ? joinPath(folder, name) : std::string();
}

std::string stateFolderMade() {
  const std::string folder = userStateFolder();
  return makeFolders(folder) ? folder : std::string();
}

bool executeInStateFolder(TFileDialog& dialog) {
  const std::string before = dialog.InitialDir;
  const std::string state = stateFolderMade();
  if (!state.empty()) dialog.InitialDir = state;
  const bool ok = dialog.Execute();
  dialog.InitialDir = before;
  return ok;
}
