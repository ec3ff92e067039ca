#include "platform/installed_file.h"

#include <climits>
#include <cstdlib>
#include <utility>

#include "platform/system.h"

namespace {
std::function<bool(const std::string&)>& hook() {
  static std::function<bool(const std::string&)> h;
  return h;
}

std::string realPath(const std::string& p) {
  char buf[PATH_MAX];
  if (!::realpath(p.c_str(), buf)) return {};
  return buf;
}
}  // namespace

void setShellOpenHook(std::function<bool(const std::string&)> h) { hook() = std::move(h); }

bool openInstalledFile(const std::string& folder, const std::string& name) {
  // Without a recorded folder, the one laid out beside the program; never
  // the current folder, where anybody may have put a file of that name.
  const std::string base = folder.empty() ? defaultInstallFolder() : folder;
  if (base.empty() || base[0] != '/') return false;
  const std::string dir = realPath(base);
  const std::string file = realPath(joinPath(base, name));
  if (dir.empty() || file.empty()) return false;
  const std::string prefix = dir == "/" ? dir : dir + "/";
  if (file.compare(0, prefix.size(), prefix) != 0) return false;
  if (hook()) return hook()(file);
  shellOpen(file);
  return true;
}
