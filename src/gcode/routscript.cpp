#include "gcode/routscript.h"

#include <cstdio>

#include "app/textfile.h"

bool readRoutScript(const std::string& path, std::vector<std::string>& lines) {
  lines.clear();
  // Line by line with the bound of every text file of the program (a script
  // line is a few dozen characters): a line beyond it is no script of ours,
  // and the file is refused like one that cannot be read.
  std::FILE* f = openTextFileForReading(path);
  if (!f) return false;
  std::string line;
  bool toolong = false;
  while (readTextLine(f, line, &toolong)) lines.push_back(line);
  const bool ok = !toolong && !std::ferror(f);
  std::fclose(f);
  if (!ok) lines.clear();
  return ok;
}

int32_t scriptInt(const char*& p, const char* end) {
  bool negative = false;
  if (p < end && *p == '-') {
    negative = true;
    ++p;
  }
  int64_t v = 0;
  while (p < end && *p >= '0' && *p <= '9') {
    if (v <= INT64_C(4294967296)) v = v * 10 + (*p - '0');
    ++p;
  }
  if (negative) v = -v;
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

void appendScriptInt(std::string& out, int64_t v) {
  char buf[24];
  char* e = buf + sizeof buf;
  char* p = e;
  const bool negative = v < 0;
  uint64_t u = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  do {
    *--p = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u);
  if (negative) *--p = '-';
  out.append(p, e);
}

namespace {
bool startsNumber(char c) { return (c >= '0' && c <= '9') || c == '-'; }

// Moves p just after the next blank; false when the line has none.
bool afterBlank(const char*& p, const char* end) {
  while (p < end && *p != ' ') ++p;
  if (p >= end) return false;
  ++p;
  return true;
}
}  // namespace

bool RoutScriptReader::parse(const std::string& line) {
  const char* p = line.data();
  end_ = p + line.size();
  p_ = end_;
  if (p >= end_ || !startsNumber(*p)) return false;
  const int32_t a = scriptInt(p, end_);
  if (!afterBlank(p, end_) || p >= end_) return false;
  int32_t b = b_;
  if (startsNumber(*p)) {
    b = scriptInt(p, end_);
    if (!afterBlank(p, end_) || p >= end_) return false;
  }
  a_ = a;
  b_ = b;
  letter_ = *p;
  p_ = p;
  return true;
}

bool RoutScriptReader::next(int32_t& v) {
  const char* p = p_;
  if (!afterBlank(p, end_) || p >= end_ || !startsNumber(*p)) return false;
  v = scriptInt(p, end_);
  p_ = p;
  return true;
}

bool RoutScriptReader::fields(int32_t* v, int n) {
  for (int i = 0; i < n; ++i)
    if (!next(v[i])) return false;
  return true;
}
