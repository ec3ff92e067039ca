#include "app/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <utility>
#include <vector>

std::FILE* openTextFileForReading(const std::string& path) {
  // Opened without blocking, so that a pipe of that name cannot hold the
  // program until something writes to it.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(fd, F_SETFL, 0) != 0) {
    close(fd);
    return nullptr;
  }
  std::FILE* f = fdopen(fd, "rb");
  if (!f) close(fd);
  return f;
}

long long openFileSize(std::FILE* f) {
  struct stat st;
  if (!f || fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<long long>(st.st_size);
}

bool readTextLine(std::FILE* f, std::string& line, bool* toolong) {
  if (toolong) *toolong = false;
  // Gathered here and handed to the string once: a string grown a character
  // at a time took most of the time of reading a large drawing.
  char text[MAXTEXTLINE];
  size_t n = 0;
  int c;
  bool any = false;
  while ((c = getc_unlocked(f)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (c == '\r') {
      const int next = getc_unlocked(f);
      if (next != '\n' && next != EOF) ungetc(next, f);
      break;
    }
    if (n >= MAXTEXTLINE) {
      // Nothing more of this file is read: the rest is left where it is.
      if (toolong) *toolong = true;
      line.clear();
      return false;
    }
    text[n++] = static_cast<char>(c);
  }
  line.assign(text, n);
  return any;
}

TextWriter::~TextWriter() {
  if (f_) std::fclose(f_);
}

bool TextWriter::open(const std::string& path) {
  if (f_) std::fclose(f_);
  f_ = std::fopen(path.c_str(), "wb");
  failed_ = f_ == nullptr;
  return f_ != nullptr;
}

void TextWriter::write(const std::string& s) {
  if (!f_) {
    failed_ = true;
    return;
  }
  if (!s.empty() && std::fwrite(s.data(), 1, s.size(), f_) != s.size()) failed_ = true;
}

void TextWriter::printf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  va_list ap2;
  va_copy(ap2, ap);
  int n = std::vsnprintf(nullptr, 0, fmt, ap);
  va_end(ap);
  if (n < 0) {
    va_end(ap2);
    failed_ = true;
    return;
  }
  std::vector<char> buf(static_cast<size_t>(n) + 1);
  std::vsnprintf(buf.data(), buf.size(), fmt, ap2);
  va_end(ap2);
  write(std::string(buf.data(), static_cast<size_t>(n)));
}

bool TextWriter::close() {
  if (!f_) return false;
  if (std::fflush(f_) != 0 || std::ferror(f_)) failed_ = true;
  if (std::fclose(f_) != 0) failed_ = true;
  f_ = nullptr;
  return !failed_;
}

SafeFileWriter::SafeFileWriter(std::string target) : target_(std::move(target)) {}

SafeFileWriter::~SafeFileWriter() { discard(); }

bool SafeFileWriter::open() {
  discard();
  failed_ = false;
  std::string pattern = target_ + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) {
    failed_ = true;
    return false;
  }
  temp_ = name.data();
  // The finished file gets the permissions a plain create would give it
  // (the temporary file is private while it is written).
  mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat st;
  if (::stat(target_.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
  else ::fchmod(fd, 0666 & ~mask);
  f_ = ::fdopen(fd, "wb");
  if (!f_) {
    ::close(fd);
    ::unlink(temp_.c_str());
    temp_.clear();
    failed_ = true;
    return false;
  }
  return true;
}

void SafeFileWriter::write(const char* data, size_t n) {
  if (!f_) {
    failed_ = true;
    return;
  }
  if (failed_ || n == 0) return;
  if (std::fwrite(data, 1, n, f_) != n) failed_ = true;
}

bool SafeFileWriter::commit() {
  if (!f_) return false;
  if (std::fflush(f_) != 0 || std::ferror(f_)) failed_ = true;
  if (!failed_ && ::fsync(::fileno(f_)) != 0) failed_ = true;
  if (std::fclose(f_) != 0) failed_ = true;
  f_ = nullptr;
  if (!failed_ && std::rename(temp_.c_str(), target_.c_str()) != 0) failed_ = true;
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

bool saveTextFile(const std::string& path, const std::string& text) {
  SafeFileWriter w(path);
  if (!w.open()) return false;
  w.write(text);
  return w.commit();
}
