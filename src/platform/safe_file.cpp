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

bool SafeFileWriter::open() {
  discard();
  failed_ = false;
  error_ = 0;
  // A link to the user's file stays a link: the file it names is replaced,
  // in that file's folder.
  struct stat st;
  if (::lstat(target_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = ::realpath(target_.c_str(), nullptr)) {
      target_ = real;
      std::free(real);
    }
  }
  const bool replacing = ::stat(target_.c_str(), &st) == 0;
  // Only a file is replaced: a folder, a device or a pipe of that name is no
  // file of the user's to swap for another.
  if (replacing && !S_ISREG(st.st_mode)) {
    fail(S_ISDIR(st.st_mode) ? EISDIR : EPERM);
    return false;
  }
  std::string pattern = target_ + ".XXXXXX";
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
  // would give it; the temporary file is private while it is written.
  if (replacing) {
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
      // Only the owner's own groups can be given away: the file stays ours.
    }
    ::fchmod(fd, st.st_mode & 07777);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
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
