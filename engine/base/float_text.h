// A float as the shortest decimal text that reads back as exactly that float: 0.3f becomes "0.3",
// not "0.30000001192092896". The settings file and the event logs use it so their text stays
// readable and the same on every machine.
//
// And decimal text to a number as std::from_chars reads it (no leading space or '+', no hex,
// "inf" and "nan" taken). A C++ library without floating-point to_chars and from_chars (the
// browser toolchain's) gets the same results from the C library's printf and strtod.
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace engine {

// --- the C library's way, for a C++ library without floating-point charconv ---
// (Compiled everywhere, so that the native tests hold it to the standard library's results.)

inline std::string shortestFloatTextPortable(float value) {
  if (!std::isfinite(value)) return {};
  char buffer[32];
  // The fewest significant digits that read back as the same float, in the plain or the
  // exponent form, whichever is shorter (the plain one on a tie), as to_chars chooses.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, double(value));
    if (std::strtof(buffer, nullptr) != value) continue;
    const std::string exponentForm = buffer;
    const int exp10 = std::atoi(exponentForm.c_str() + exponentForm.find('e') + 1);
    const int decimals = exp10 >= digits - 1 ? 0 : digits - 1 - exp10;
    char plain[64];
    std::snprintf(plain, sizeof plain, "%.*f", decimals, double(value));
    const std::string plainForm = plain;
    return plainForm.size() <= exponentForm.size() ? plainForm : exponentForm;
  }
  std::snprintf(buffer, sizeof buffer, "%.9g", double(value));
  return buffer;
}

template <class Number>
inline std::from_chars_result fromCharsPortable(const char* first, const char* last,
                                                Number& value) {
  const char* p = first;
  const bool negative = p != last && *p == '-';
  if (negative) ++p;
  const bool digitOrPoint = p != last && ((*p >= '0' && *p <= '9') || *p == '.');
  const bool word = p != last && (*p == 'i' || *p == 'I' || *p == 'n' || *p == 'N');
  if (!digitOrPoint && !word) return {first, std::errc::invalid_argument};
  if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    // No hex in from_chars' general format: the text is the number 0 followed by "x...".
    value = negative ? -Number(0) : Number(0);
    return {p + 1, std::errc()};
  }
  const std::string text(first, last);
  char* end = nullptr;
  errno = 0;
  const Number parsed = sizeof(Number) < sizeof(double) ? Number(std::strtof(text.c_str(), &end))
                                                        : Number(std::strtod(text.c_str(), &end));
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
  value = parsed;
  return {stop, std::errc()};
}

// --- what the engine uses ---

// Empty for NaN and infinities.
inline std::string shortestFloatText(float value) {
#if defined(__cpp_lib_to_chars)
  if (!std::isfinite(value)) return {};
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return {};
  return std::string(buffer, end);
#else
  return shortestFloatTextPortable(value);
#endif
}

template <class Number>
inline std::from_chars_result fromChars(const char* first, const char* last, Number& value) {
#if defined(__cpp_lib_to_chars)
  return std::from_chars(first, last, value);
#else
  return fromCharsPortable(first, last, value);
#endif
}

}  // namespace engine
