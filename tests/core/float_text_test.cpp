// The C library's float text and number reading (the browser build's) against the standard
// library's to_chars and from_chars, which the native build uses.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "engine/base/float_text.h"

namespace {

// Holds the portable float writer and reader to the results of std::to_chars and std::from_chars.
// Writing is checked on chosen values and on random bit patterns, with this function giving the
// expected text, or an empty string if to_chars fails. Reading runs both parsers over the same
// text and compares error, stopping place and value.
std::string standardText(float value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

TEST(FloatTextPortable, WritesWhatToCharsWrites) {
  const float values[] = {
      0.0f,          -0.0f,           0.3f,        1.0f,         -2.5f,   0.1f + 0.2f, 100000.0f,
      1e6f,          1234567.0f,      16777216.0f, 123456.7f,    0.0001f, 1e-5f,       0.00123f,
      3.4028235e38f, 1.17549435e-38f, 1e-45f,      9.999999e-5f, 1e10f,   65536.0f,    10000.0f,
      0.5f,          1.5e7f,          2e-7f,       7.0e22f};
  for (float v : values)
    EXPECT_EQ(engine::shortestFloatTextPortable(v), standardText(v)) << "value " << v;
  // The shorter form wins: 1e+06 has five characters against seven for 1000000, while 123456 stays
  // plain.
  EXPECT_EQ(engine::shortestFloatTextPortable(0.3f), "0.3");
  EXPECT_EQ(engine::shortestFloatTextPortable(1e6f), "1e+06");
  EXPECT_EQ(engine::shortestFloatTextPortable(123456.0f), "123456");
}

TEST(FloatTextPortable, WritesWhatToCharsWritesForManyFloats) {
  // The fixed seed repeats the same floats on each run. Infinities and NaNs are skipped without
  // being counted.
  std::mt19937 random(7);
  int compared = 0;
  while (compared < 20000) {
    const float v = std::bit_cast<float>(uint32_t(random()));
    if (!std::isfinite(v)) continue;
    ++compared;
    ASSERT_EQ(engine::shortestFloatTextPortable(v), standardText(v))
        << "bits " << std::bit_cast<uint32_t>(v);
  }
  // Differs from to_chars on purpose of the check: infinity gives no text here, not "inf".
  EXPECT_EQ(engine::shortestFloatTextPortable(std::numeric_limits<float>::infinity()), "");
}

// Comparing bits tells -0 from 0, which == would not.
template <class Number>
auto bitsOf(Number n) {
  if constexpr (sizeof(Number) == 4)
    return std::bit_cast<uint32_t>(n);
  else
    return std::bit_cast<uint64_t>(n);
}

template <class Number>
void expectSameReading(const std::string& text) {
  // Both start at 42, so a failed reading must also leave the number untouched, as from_chars
  // does.
  Number portable = Number(42), standard = Number(42);
  const auto p = engine::fromCharsPortable(text.data(), text.data() + text.size(), portable);
  const auto s = std::from_chars(text.data(), text.data() + text.size(), standard);
  EXPECT_EQ(p.ec, s.ec) << "'" << text << "'";
  EXPECT_EQ(p.ptr - text.data(), s.ptr - text.data()) << "'" << text << "'";
  // NaNs may differ in their bits, so only being NaN is compared.
  if (std::isnan(standard))
    EXPECT_TRUE(std::isnan(portable)) << "'" << text << "'";
  else
    EXPECT_EQ(bitsOf(portable), bitsOf(standard)) << "'" << text << "'";
}

TEST(FloatTextPortable, ReadsWhatFromCharsReads) {
  const char* texts[] = {"1.5",    "-0",      "0.3",
                         "1e6",    "1e",      ".5",
                         ".",      "-",       "",
                         "+1",     " 1",      "1 ",
                         "0x10",   "-0x1p3",  "inf",
                         "-inf",   "nan",     "infinity",
                         "INF",    "1e400",   "-1e400",
                         "3.5e38", "1e-50",   "12abc",
                         "abc",    "1.25e-3", "0.30000001192092896"};
  // Both widths matter: 3.5e38 fits a double but is too large for a float.
  for (const char* t : texts) {
    expectSameReading<double>(t);
    expectSameReading<float>(t);
  }
}

}  // namespace
