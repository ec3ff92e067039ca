#pragma once
// One line of G-code text formatted as printf formats it, for the few
// conversions the translators use: %s, %d, %lld and %f (fixed, six
// decimals). A parabola turns into thousands of such lines, so the line is
// put together in a buffer and added to the program text in one piece.
#include <charconv>
#include <cstdarg>
#include <cstddef>
#include <cstring>

namespace gcodetext {

// Writes the line into `buf` and returns its length. Like snprintf, it
// keeps at most `cap` - 1 characters and drops the rest.
inline std::size_t formatLine(char* buf, std::size_t cap, std::size_t at, const char* fmt, va_list ap) {
  auto put = [&](const char* p, std::size_t n) {
    const std::size_t room = cap - 1 > at ? cap - 1 - at : 0;
    if (n > room) n = room;
    std::memcpy(buf + at, p, n);
    at += n;
  };
  while (*fmt) {
    const char* pct = std::strchr(fmt, '%');
    if (!pct) {
      put(fmt, std::strlen(fmt));
      break;
    }
    put(fmt, static_cast<std::size_t>(pct - fmt));
    fmt = pct + 1;
    char num[400];
    std::to_chars_result r{num, {}};
    if (*fmt == 's') {
      const char* s = va_arg(ap, const char*);
      put(s, std::strlen(s));
      ++fmt;
      continue;
    } else if (*fmt == 'd') {
      r = std::to_chars(num, num + sizeof num, va_arg(ap, int));
      ++fmt;
    } else if (fmt[0] == 'l' && fmt[1] == 'l' && fmt[2] == 'd') {
      r = std::to_chars(num, num + sizeof num, va_arg(ap, long long));
      fmt += 3;
    } else if (*fmt == 'f') {
      r = std::to_chars(num, num + sizeof num, va_arg(ap, double), std::chars_format::fixed, 6);
      ++fmt;
    } else {
      if (*fmt) ++fmt;
      continue;
    }
    put(num, static_cast<std::size_t>(r.ptr - num));
  }
  return at;
}

}  // namespace gcodetext
