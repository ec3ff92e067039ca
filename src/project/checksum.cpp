// The checksum trailer: the sum of every number of the file up to and
// including the end marker, kept in extended precision.
#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <cstring>
#include <string>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/numbers.h"
#include "app/textfile.h"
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

// The number strtod_l reads at `p` in the C locale, with its end. from_chars
// reads decimal numbers the same way (both round correctly) and far faster;
// whatever it leaves to doubt (a plus sign, hexadecimal, "nan(...)", a value
// out of range) goes to strtod_l itself.
double numberAt(const char* p, const char* lineend, const char** end) {
  double v = 0.0;
  const auto r = std::from_chars(p, lineend, v);
  if (r.ec == std::errc() && *r.ptr != 'x' && *r.ptr != 'X' && *r.ptr != '(') {
    *end = r.ptr;
    return v;
  }
  char* e = nullptr;
  v = strtod_l(p, &e, numericC());
  *end = e;
  return v;
}
}  // namespace

int32_t wrapChecksum(long double truncatedsum) {
  TRACE("projectfile::wrapChecksum");
  constexpr long double span = 4294967296.0L;
  long double r = std::fmod(truncatedsum, span);
  if (r < 0) r += span;
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(r)));
}

void ProjectChecksumWalk::line(const char* text) {
  // The numbers up to and including the first end marker are summed; the
  // trailer is the line after the first line that starts with the marker.
  if (markerseen_) {
    if (!storedseen_) stored_ = leadingInt(text), storedseen_ = true;
  } else if (leadingInt(text) == ENDMARKER) {
    markerseen_ = true;
  }
  const char* p = text;
  const char* const lineend = summing_ ? text + std::strlen(text) : text;
  while (summing_ && !bad_) {
    while (isBlank(*p)) ++p;
    if (*p == '\0') break;
    const char* end = nullptr;
    // Each number is read as a double first, then added in extended precision.
    const double v = numberAt(p, lineend, &end);
    if (end == p) {
      bad_ = true;
      break;
    }
    acc_ += static_cast<long double>(v);
    if (v == 9999999.0) summing_ = false;
    p = end;
  }
}

bool ProjectChecksumWalk::sum(int32_t& value) const {
  if (summing_ || bad_ || !std::isfinite(acc_)) return false;
  value = wrapChecksum(std::trunc(acc_));
  return true;
}

bool projectChecksumOfText(const char* text, int32_t& sum) {
  TRACE("projectfile::projectChecksumOfText");
  // Lines end at LF, CR or CRLF, as the readers split them.
  ProjectChecksumWalk walk;
  std::string line;
  for (const char* p = text;;) {
    const char* e = p + std::strcspn(p, "\r\n");
    line.assign(p, e);
    walk.line(line.c_str());
    if (*e == '\0') break;
    p = e + ((e[0] == '\r' && e[1] == '\n') ? 2 : 1);
  }
  return walk.sum(sum);
}

bool projectChecksum(const std::string& path, int32_t& sum) {
  TRACE("projectfile::projectChecksum");
  ProjectChecksumWalk walk;
  if (readProjectLines(path, [&](const std::string& l) { return walk.line(l.c_str()), !walk.complete(); }) !=
      ProjectLines::Read)
    return false;
  return walk.sum(sum);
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
  // The file with its trailer replaces the file without it in one step, so
  // a failed write leaves the file as it was.
  std::FILE* in = openTextFileForReading(path);
  if (!in) return false;
  SafeFileWriter out(path);
  bool ok = out.open();
  char block[1 << 16];
  size_t n;
  while (ok && (n = std::fread(block, 1, sizeof block, in)) > 0) out.write(block, n);
  if (std::ferror(in)) ok = false;
  std::fclose(in);
  if (!ok) return false;
  out.write(std::to_string(sum));
  return out.commit();
}

bool TForm_Quorvik::verifyCheckSum(const std::string& path) {
  TRACE("TForm_Quorvik::verifyCheckSum");
  // One read serves both the sum and the search for the stored value.
  ProjectChecksumWalk walk;
  if (readProjectLines(path, [&](const std::string& l) { return walk.line(l.c_str()), !walk.complete(); }) !=
      ProjectLines::Read)
    return false;
  int32_t sum = 0;
  return walk.sum(sum) && walk.stored() == sum;
}
