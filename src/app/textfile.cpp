#include "app/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <vector>

std::FILE* openTextFileForReading(const std::string& path) {
  // Asked first without opening it: a pipe or a device is never opened, so
  // neither a writer waiting on a pipe nor a device notices the look.
  if (pathKind(path) != PathKind::File) return nullptr;
  // Opened without blocking all the same, so that a pipe put in the file's
  // place since cannot hold the program until something writes to it.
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

bool TextWriter::open(const std::string& path) {
  file_ = std::make_unique<SafeFileWriter>(path);
  failed_ = !file_->open();
  if (failed_) file_.reset();
  return !failed_;
}

void TextWriter::write(const std::string& s) {
  if (!file_) {
    failed_ = true;
    return;
  }
  file_->write(s);
  failed_ = file_->failed();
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
  if (!file_) return false;
  if (failed_) file_->discard();
  else failed_ = !file_->commit();
  file_.reset();
  return !failed_;
}
