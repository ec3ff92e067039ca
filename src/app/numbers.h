#pragma once
// The program's number helpers. Every module uses these, never its own copy:
// the rounding rules and the text forms of numbers are part of the files the
// program writes and of what the user reads.
#include <cstdint>
#include <string>

// Half away from zero: truncate toward zero, then step by one when the
// dropped fraction is 0.5 or more in size. NaN gives 0; values beyond the
// 32-bit range saturate at its ends.
int32_t roundhalf(double v);
// The same, inline for the drawing loops: values well inside the 32-bit
// range are rounded here (a conversion truncates toward zero exactly), the
// rest go to roundhalf.
inline int32_t roundhalffast(double v) {
  if (v > -2147483000.0 && v < 2147483000.0) {
    double t = static_cast<double>(static_cast<int64_t>(v));
    const double r = v - t;
    if (r >= 0.5) t += 1.0;
    else if (r <= -0.5) t -= 1.0;
    return static_cast<int32_t>(t);
  }
  return roundhalf(v);
}
// Truncation toward zero, with the same saturation.
int32_t truncint(double v);
// The same two for 64-bit results.
int64_t roundhalf64(double v);
int64_t truncint64(double v);

// Fixed format with the classic precision/digits rules: from the value's
// 18-digit decimal form, one rounding (half away from zero) at `precision`
// significant digits or at `digits` decimals, whichever comes first; printed
// with exactly `digits` decimals; when the integer part needs more than
// `precision` digits, the exponent form is used.
std::string FloatToStrF(double v, int precision, int digits);
// General format: 15 significant digits, shortest form (no trailing zeros),
// exponent form below 1e-5 and from 1e15 on: "0.1", "1E15", "1.5E-7".
std::string FloatToStr(double v);

// Text to number, independent of the locale, with leading and trailing blanks
// allowed. On failure throws EConvertError with the program's message
// "'<text>' is not a valid floating point value".
double StrToFloat(const std::string& s);
bool TryStrToFloat(const std::string& s, double& out);
// "'<text>' is not a valid integer value".
int32_t StrToInt(const std::string& s);
bool TryStrToInt(const std::string& s, int32_t& out);
std::string IntToStr(int64_t v);

// The leading number of a text, C-library style: blanks skipped, then the
// longest number prefix; 0 when there is none. Locale independent.
double leadingDouble(const char* s);
int32_t leadingInt(const char* s);
