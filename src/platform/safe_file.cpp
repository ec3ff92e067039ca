#include "platform/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

SafeFileWriter::SafeFileWriter(std::string target) : target_(std::move(target)) {}

SafeFileWriter::~SafeFileWriter() { discard(); }

void SafeFileWriter::fail(int err) {
  // The first failure is the one the user hears of: the later steps only
  // fail because of it.
  if (!failed_) error_ = err;
  failed_ = true;
}

namespace {
// The name a link leads to at last, followed link by link as the system
// would, also when the last one names nothing yet; 0, or the error that
// stops the walk (a loop of links gives ELOOP).
int followLinks(std::string& path) {
  for (int hops = 0;; ++hops) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
    if (hops == 40) return ELOOP;
    std::vector<char> text(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    ssize_t n;
    while ((n = ::readlink(path.c_str(), text.data(), text.size())) == static_cast<ssize_t>(text.size()))
      text.resize(text.size() * 2);
    if (n < 0) return errno;
    std::string to(text.data(), static_cast<size_t>(n));
    // A relative link is read from the folder that holds it.
    const size_t slash = path.rfind('/');
    if (to.empty() || to[0] != '/') to = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + to;
    path = std::move(to);
  }
}

// The pattern of the temporary file's name beside `target`: the target's
// name and six random characters, the name shortened (never inside a
// character of several bytes) as far as the folder's longest name needs.
std::string temporaryPattern(const std::string& target) {
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  std::string name = target.substr(folder.size());
  const std::string tail = ".XXXXXX";
  long longest = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  if (longest <= static_cast<long>(tail.size())) longest = 255;
  if (name.size() + tail.size() > static_cast<size_t>(longest)) {
    size_t keep = static_cast<size_t>(longest) - tail.size();
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    name.resize(keep);
  }
  return folder + name + tail;
}
}  // namespace

PathKind pathKind(const std::string& path) {
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return PathKind::None;
  if (S_ISREG(st.st_mode)) return PathKind::File;
  return S_ISDIR(st.st_mode) ? PathKind::Folder : PathKind::Special;
}

namespace {
// Why a link leads nowhere: the system's error for what it names (ENOENT,
// ELOOP); 0 for a name that is no link or a link that reaches something.
int brokenLinkError(const std::string& path) {
  struct stat st;
  if (path.empty() || ::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
  return ::stat(path.c_str(), &st) != 0 ? errno : 0;
}
}  // namespace

bool danglingLink(const std::string& path) { return brokenLinkError(path) == ENOENT; }

bool linkLoop(const std::string& path) { return brokenLinkError(path) == ELOOP; }

bool linkToNoFile(const std::string& path) {
  const int error = brokenLinkError(path);
  return error == ENOENT || error == ELOOP;
}

bool SafeFileWriter::open() {
  discard();
  failed_ = false;
  error_ = 0;
  // A link to the user's file stays a link: the file it names is replaced,
  // or made when it is not there yet, in that file's folder.
  if (const int err = followLinks(target_)) {
    fail(err);
    return false;
  }
  struct stat st;
  const bool replacing = ::stat(target_.c_str(), &st) == 0;
  // Only a file is replaced: a folder, a device or a pipe of that name is no
  // file of the user's to swap for another.
  if (replacing && !S_ISREG(st.st_mode)) {
    fail(S_ISDIR(st.st_mode) ? EISDIR : EPERM);
    return false;
  }
  // Made private (0600) by mkstemp, and removed on every failure below.
  std::string pattern = temporaryPattern(target_);
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) {
    fail(errno);
    return false;
  }
  temp_ = name.data();
  // The finished file keeps the owner, group and permissions of the file it
  // replaces (as far as the system lets us), or gets those a plain create
  // would give it; they are given just before it takes the target's place.
  if (replacing) {
    owner_ = st.st_uid;
    group_ = st.st_gid;
    mode_ = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode_ = 0666 & ~mask;
  }
  keepowner_ = replacing;
  f_ = ::fdopen(fd, "wb");
  if (!f_) {
    fail(errno);
    ::close(fd);
    ::unlink(temp_.c_str());
    temp_.clear();
    return false;
  }
  return true;
}

void SafeFileWriter::write(const char* data, size_t n) {
  if (!f_) {
    fail(0);
    return;
  }
  if (failed_ || n == 0) return;
  errno = 0;
  if (std::fwrite(data, 1, n, f_) != n) fail(errno);
}

bool SafeFileWriter::commit() {
  if (!f_) return false;
  errno = 0;
  if (std::fflush(f_) != 0 || std::ferror(f_)) fail(errno);
  if (!failed_) {
    if (keepowner_ && ::fchown(::fileno(f_), owner_, group_) != 0) {
      // Only the owner's own groups can be given away: the file stays ours.
    }
    if (::fchmod(::fileno(f_), mode_) != 0) {
      // A folder whose files have no permissions of their own (a FAT stick).
    }
  }
  if (!failed_ && ::fsync(::fileno(f_)) != 0) fail(errno);
  if (std::fclose(f_) != 0) fail(errno);
  f_ = nullptr;
  if (!failed_ && std::rename(temp_.c_str(), target_.c_str()) != 0) fail(errno);
  if (failed_) ::unlink(temp_.c_str());
  temp_.clear();
  return !failed_;
}

void SafeFileWriter::discard() {
  if (f_) {
    std::fclose(f_);
    f_ = nullptr;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
}

bool saveTextFile(const std::string& path, const std::string& text, int* error) {
  SafeFileWriter w(path);
  bool saved = false;
  if (w.open()) {
    w.write(text);
    saved = w.commit();
  }
  if (!saved && error) *error = w.error();
  return saved;
}

std::string systemErrorText(int error) {
  char buffer[256];
  return ::strerror_r(error, buffer, sizeof buffer);
}
