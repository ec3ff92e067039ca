#include "app/numbers.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <limits>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

#include "platform/errors.h"

namespace {
template <class I>
I saturate(double t) {
  constexpr double lo = static_cast<double>(std::numeric_limits<I>::min());
  constexpr double hi = static_cast<double>(std::numeric_limits<I>::max());
  if (std::isnan(t)) return 0;
  if (t <= lo) return std::numeric_limits<I>::min();
  if (t >= hi) return std::numeric_limits<I>::max();
  return static_cast<I>(t);
}
template <class I>
I roundAway(double v) {
  if (std::isnan(v)) return 0;
  double t = std::trunc(v);
  double r = v - t;
  if (r >= 0.5) t += 1.0;
  else if (r <= -0.5) t -= 1.0;
  return saturate<I>(t);
}

locale_t cLocale() {
  static locale_t loc = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

// Decimal digits of |v|: digits d[0..n) and the power of ten of d[0].
struct Decimal {
  std::string digits;  // no leading zero unless the value is 0
  int exp10 = 0;       // value = 0.d0d1d2... x 10^(exp10 + 1)
};
// The value as 18 significant digits, the decimal form the classic
// formatter starts from (its extended-precision conversion); every later
// rounding works on these digits.
Decimal exactDigits(double v) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%.17e", std::fabs(v));
  Decimal d;
  const char* p = buf;
  while (*p && *p != 'e') {
    if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
    ++p;
  }
  d.exp10 = std::atoi(p + 1);
  return d;
}
// Rounds to `keep` significant digits, half away from zero.
void roundTo(Decimal& d, int keep) {
  if (keep < 0) {
    d.digits.assign(1, '0');
    d.exp10 = 0;
    return;
  }
  if (keep >= static_cast<int>(d.digits.size())) return;
  bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) ++d.digits[i];
    else {
      d.digits = std::string(1, '1').append(d.digits);
      d.exp10 += 1;
    }
  }
  if (d.digits.empty()) d.digits.assign(1, '0');
}
bool allZero(const std::string& s) { return s.find_first_not_of('0') == std::string::npos; }

std::string exponentForm(bool neg, Decimal d, int sig) {
  roundTo(d, sig);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  std::string out = neg ? "-" : "";
  out += d.digits[0];
  if (d.digits.size() > 1) out.append(1, '.').append(d.digits, 1, std::string::npos);
  out.append(1, 'E').append(std::to_string(d.exp10));
  return out;
}

std::string specialText(double v) {
  if (std::isnan(v)) return "NAN";
  return v > 0 ? "INF" : "-INF";
}
}  // namespace

int32_t roundhalf(double v) { return roundAway<int32_t>(v); }
int32_t truncint(double v) { return saturate<int32_t>(std::trunc(v)); }
int64_t roundhalf64(double v) { return roundAway<int64_t>(v); }
int64_t truncint64(double v) { return saturate<int64_t>(std::trunc(v)); }

std::string FloatToStrF(double v, int precision, int digits) {
  if (!std::isfinite(v)) return specialText(v);
  if (precision < 1) precision = 1;
  if (precision > 18) precision = 18;
  if (digits < 0) digits = 0;
  if (digits > 18) digits = 18;
  bool neg = std::signbit(v);
  Decimal d = exactDigits(v);
  if (v == 0.0) d = Decimal{"0", 0};
  // One rounding, half away from zero, at whichever comes first:
  // `precision` significant digits or `digits` decimals.
  int intDigits = d.exp10 + 1;
  roundTo(d, std::min(precision, intDigits + digits));
  if (allZero(d.digits)) d = Decimal{"0", 0};
  intDigits = d.exp10 + 1;
  if (intDigits > precision) return exponentForm(neg, exactDigits(v), precision);
  // Lay the digits out around the decimal point.
  std::string intPart, frac;
  for (int pos = std::max(intDigits - 1, 0); pos >= -digits; --pos) {
    int idx = intDigits - 1 - pos;  // index into d.digits
    char c = (idx >= 0 && idx < static_cast<int>(d.digits.size())) ? d.digits[idx] : '0';
    if (pos >= 0) intPart += c;
    else frac += c;
  }
  if (intPart.empty()) intPart.assign(1, '0');
  bool zero = allZero(intPart) && allZero(frac);
  std::string out = (neg && !zero) ? "-" : "";
  out += intPart;
  if (digits > 0) out.append(1, '.').append(frac);
  return out;
}

std::string FloatToStr(double v) {
  if (!std::isfinite(v)) return specialText(v);
  if (v == 0.0) return "0";
  bool neg = v < 0;
  Decimal d = exactDigits(v);
  roundTo(d, 15);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  if (d.exp10 >= 15 || d.exp10 < -5) return exponentForm(neg, d, 15);
  std::string out = neg ? "-" : "";
  int intDigits = d.exp10 + 1;
  if (intDigits <= 0) {
    out += "0." + std::string(-intDigits, '0') + d.digits;
  } else {
    std::string ds = d.digits;
    if (static_cast<int>(ds.size()) <= intDigits) out += ds + std::string(intDigits - ds.size(), '0');
    else out += ds.substr(0, intDigits) + "." + ds.substr(intDigits);
  }
  return out;
}

bool TryStrToFloat(const std::string& s, double& out) {
  size_t b = s.find_first_not_of(" \t");
  size_t e = s.find_last_not_of(" \t");
  if (b == std::string::npos) return false;
  std::string t = s.substr(b, e - b + 1);
  // Only plain decimal numbers: no hexadecimal forms, no "inf" or "nan".
  for (char c : t)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
  char* end = nullptr;
  errno = 0;
  double v = strtod_l(t.c_str(), &end, cLocale());
  if (end == t.c_str() || *end != 0 || errno == ERANGE) return false;
  out = v;
  return true;
}

double StrToFloat(const std::string& s) {
  double v;
  if (!TryStrToFloat(s, v)) throw EConvertError("'" + s + "' is not a valid floating point value");
  return v;
}

bool TryStrToInt(const std::string& s, int32_t& out) {
  size_t b = s.find_first_not_of(" \t");
  size_t e = s.find_last_not_of(" \t");
  if (b == std::string::npos) return false;
  std::string t = s.substr(b, e - b + 1);
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(t.c_str(), &end, 10);
  if (end == t.c_str() || *end != 0 || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int32_t>(v);
  return true;
}

int32_t StrToInt(const std::string& s) {
  int32_t v;
  if (!TryStrToInt(s, v)) throw EConvertError("'" + s + "' is not a valid integer value");
  return v;
}

std::string IntToStr(int64_t v) { return std::to_string(v); }

double leadingDouble(const char* s) {
  if (!s) return 0.0;
  // Only a decimal number counts: the C library would also take hexadecimal
  // forms, "inf" and "nan", which no file of the program holds as a value.
  const char* p = s;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  const char* start = p;
  if (*p == '+' || *p == '-') ++p;
  const char* digits = p;
  while (*p >= '0' && *p <= '9') ++p;
  bool any = p > digits;
  if (*p == '.') {
    const char* frac = ++p;
    while (*p >= '0' && *p <= '9') ++p;
    any = any || p > frac;
  }
  if (!any) return 0.0;
  if (*p == 'e' || *p == 'E') {
    const char* e = p + 1;
    if (*e == '+' || *e == '-') ++e;
    if (*e >= '0' && *e <= '9') {
      p = e;
      while (*p >= '0' && *p <= '9') ++p;
    }
  }
  // from_chars rounds correctly and ignores the locale, as strtod_l in the C
  // locale does; the rare values beyond the double range (where it gives no
  // value) keep the C library's result.
  double v = 0.0;
  const char* first = *start == '+' ? start + 1 : start;
  const auto r = std::from_chars(first, p, v);
  if (r.ec == std::errc() && r.ptr == p) return v;
  const std::string number(start, p);
  return strtod_l(number.c_str(), nullptr, cLocale());
}

int32_t leadingInt(const char* s) {
  if (!s) return 0;
  // Read as strtoll reads a decimal number (white space, a sign, digits;
  // no byte above 127 is white space in any locale), and held to the int32
  // range. Read here, it costs a fraction of the library call, which a large
  // drawing makes a million times.
  const char* p = s;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  if (*p < '0' || *p > '9') return 0;
  // Past the range the value only has to stay there.
  constexpr int64_t beyond = int64_t{INT32_MAX} + 2;
  int64_t v = 0;
  for (; *p >= '0' && *p <= '9'; ++p)
    if (v < beyond) v = v * 10 + (*p - '0');
  if (negative) v = -v;
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}
