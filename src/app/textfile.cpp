#include "app/textfile.h"

#include <cstdarg>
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
