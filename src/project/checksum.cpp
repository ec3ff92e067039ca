// The checksum trailer: the sum of every number of the file up to and
// including the end marker, kept in extended precision.
#include <locale.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/numbers.h"
#include "project/projectfile.h"

// The sum of decimals such as 0.4 and 0.3175 lands on either side of a whole
// number depending on the accumulator; files carry the value of a 64-bit
// mantissa, so a platform without one can't read or write them correctly.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the project checksum needs a long double with a 64-bit mantissa");

namespace {
locale_t numericC() {
  static locale_t loc = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The whole file; false when it can't be opened or read.
bool readWholeFile(const std::string& path, std::string& text) {
  TRACE("projectfile::readWholeFile");
  text.clear();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// The value after the first line that starts with the end marker; 0 when
// there is no such line or no line after it.
int32_t storedChecksum(const std::string& text) {
  TRACE("projectfile::storedChecksum");
  std::string line;
  size_t pos = 0;
  bool markerseen = false;
  while (pos < text.size()) {
    size_t eol = text.find('\n', pos);
    size_t end = eol == std::string::npos ? text.size() : eol;
    line.assign(text, pos, end - pos);
    if (markerseen) return leadingInt(line.c_str());
    if (leadingInt(line.c_str()) == ENDMARKER) markerseen = true;
    if (eol == std::string::npos) break;
    pos = eol + 1;
  }
  return 0;
}
}  // namespace

int32_t wrapChecksum(long double truncatedsum) {
  TRACE("projectfile::wrapChecksum");
  constexpr long double span = 4294967296.0L;
  long double r = std::fmod(truncatedsum, span);
  if (r < 0) r += span;
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(r)));
}

bool projectChecksumOfText(const char* p, int32_t& sum) {
  TRACE("projectfile::projectChecksumOfText");
  long double acc = 0.0L;
  double current = 0.0;
  while (current != 9999999.0) {
    while (isBlank(*p)) ++p;
    if (*p == '\0') return false;
    char* end = nullptr;
    // Each number is read as a double first, then added in extended precision.
    double v = strtod_l(p, &end, numericC());
    if (end == p) return false;
    acc += static_cast<long double>(v);
    current = v;
    p = end;
  }
  if (!std::isfinite(acc)) return false;
  sum = wrapChecksum(std::trunc(acc));
  return true;
}

bool projectChecksum(const std::string& path, int32_t& sum) {
  TRACE("projectfile::projectChecksum");
  std::string text;
  if (!readWholeFile(path, text)) return false;
  return projectChecksumOfText(text.c_str(), sum);
}

int TForm_Quorvik::checkSumDouble(const std::string& path) {
  TRACE("TForm_Quorvik::checkSumDouble");
  int32_t sum = 0;
  return projectChecksum(path, sum) ? sum : -1;
}

bool TForm_Quorvik::writeCheckSumDouble(const std::string& path) {
  TRACE("TForm_Quorvik::writeCheckSumDouble");
  int32_t sum = 0;
  if (!projectChecksum(path, sum)) return false;
  std::FILE* f = std::fopen(path.c_str(), "ab");
  if (!f) return false;
  char text[16];
  int n = std::snprintf(text, sizeof text, "%d", sum);
  bool ok = n > 0 && std::fwrite(text, 1, static_cast<size_t>(n), f) == static_cast<size_t>(n);
  if (std::fclose(f) != 0) ok = false;
  return ok;
}

bool TForm_Quorvik::verifyCheckSum(const std::string& path) {
  TRACE("TForm_Quorvik::verifyCheckSum");
  // One read serves both the sum and the search for the stored value.
  std::string text;
  if (!readWholeFile(path, text)) return false;
  int32_t sum = 0;
  if (!projectChecksumOfText(text.c_str(), sum)) return false;
  return storedChecksum(text) == sum;
}
