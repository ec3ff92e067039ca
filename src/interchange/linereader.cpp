/*
 * Reads outside text files in bounded pieces and turns text from them into numbers that fit 32-bit
 * coordinates. The file position is the only state kept between reads, so the pieces of a line
 * must be taken in order. The conversions keep no state and answer unusable text with 0.
 */
#include "interchange/linereader.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "app/numbers.h"

bool readPiece(std::FILE* f, std::string& line) {
  // The extra byte holds the terminating NUL, so fgets stores at most 254 characters.
  char buf[PIECELENGTH + 1];
  line.clear();
  if (!std::fgets(buf, sizeof buf, f)) return false;
  // fgets stops at a NUL-free length; an embedded NUL ends the text here.
  line.assign(buf, std::strlen(buf));
  if (line.size() >= 2 && line[line.size() - 2] == '\r' && line.back() == '\n') {
    line.erase(line.size() - 2, 1);
  } else if (line.size() == 1 && line[0] == '\r') {
    // A CR that fell at a piece boundary before its LF: the LF follows.
    int c = std::fgetc(f);
    if (c == '\n') line = "\n";
    else if (c != EOF) std::ungetc(c, f);
  }
  return true;
}

double valueFrom(const std::string& s) {
  // For "X-12.5" the search stops at index 1, so the sign is converted with the digits.
  const size_t p = s.find_first_of("-+.0123456789");
  if (p == std::string::npos) return 0.0;
  const double v = leadingDouble(s.c_str() + p);
  return std::isfinite(v) ? v : 0.0;
}

int32_t intValueFrom(const std::string& s) {
  const size_t p = s.find_first_of("-+.0123456789");
  if (p == std::string::npos) return 0;
  return leadingInt(s.c_str() + p);
}

int32_t clampToInt32(long double v) {
  if (std::isnan(v)) return 0;
  return roundhalf(static_cast<double>(v));
}

int32_t addSaturated(int64_t a, int64_t b) {
  // Added in 64 bits: 2147483647 + 1 gives 2147483648 without wrapping, and the next test returns
  // 2147483647.
  const int64_t s = a + b;
  if (s > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (s < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(s);
}
