#include "app/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <vector>

bool readTextLine(std::FILE* f, std::string& line) {
  line.clear();
  int c;
  bool any = false;
  while ((c = std::fgetc(f)) != EOF) {
    any = true;
    if (c == '\n') break;
    line.push_back(static_cast<char>(c));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

TextWriter::~TextWriter() {
  if (f_) std::fclose(f_);
  discardTemporary();
}

void TextWriter::discardTemporary() {
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  target_.clear();
}

bool TextWriter::open(const std::string& path) {
  if (f_) std::fclose(f_);
  f_ = nullptr;
  discardTemporary();
  f_ = std::fopen(path.c_str(), "wb");
  failed_ = f_ == nullptr;
  return f_ != nullptr;
}

bool TextWriter::openReplacing(const std::string& path) {
  if (f_) std::fclose(f_);
  f_ = nullptr;
  discardTemporary();
  std::string name = path + ".XXXXXX";
  std::vector<char> buf(name.begin(), name.end());
  buf.push_back('\0');
  const int fd = ::mkstemp(buf.data());
  if (fd < 0) {
    failed_ = true;
    return false;
  }
  temporary_ = buf.data();
  target_ = path;
  // The new file gets the permissions an ordinary creation would give it.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  f_ = ::fdopen(fd, "wb");
  if (!f_) {
    ::close(fd);
    discardTemporary();
    failed_ = true;
    return false;
  }
  failed_ = false;
  return true;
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
  if (!temporary_.empty() && !failed_ && ::fsync(::fileno(f_)) != 0) failed_ = true;
  if (std::fclose(f_) != 0) failed_ = true;
  f_ = nullptr;
  if (!temporary_.empty()) {
    if (!failed_ && std::rename(temporary_.c_str(), target_.c_str()) == 0) temporary_.clear();
    else failed_ = true;
    discardTemporary();
  }
  return !failed_;
}

bool writeFileReplacing(const std::string& path, const std::string& text) {
  TextWriter out;
  if (!out.openReplacing(path)) return false;
  out.write(text);
  return out.close();
}
