#include "engine/base/fast_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The polynomial pair against the library over two turns either way, including the points where
// the reduction to [-pi, pi] switches to the next whole turn.
TEST(FastMath, SinCosStaysWithinItsErrorBoundOverManyTurns) {
  constexpr double kPi = 3.14159265358979323846;
  double worst = 0;
  for (double x = -4 * kPi; x <= 4 * kPi; x += 0.0001) {
    float s = 0, c = 0;
    engine::sinCos(float(x), s, c);
    const double exact = double(float(x));
    worst = std::max({worst, std::abs(s - std::sin(exact)), std::abs(c - std::cos(exact))});
  }
  for (int k = -2; k <= 1; ++k) {
    const float edge = float((2 * k + 1) * kPi);
    for (float x : {std::nextafter(edge, -1e9f), edge, std::nextafter(edge, 1e9f)}) {
      float s = 0, c = 0;
      engine::sinCos(x, s, c);
      worst =
          std::max({worst, std::abs(s - std::sin(double(x))), std::abs(c - std::cos(double(x)))});
    }
  }
  EXPECT_LT(worst, 1.5e-6);
}

TEST(FastMath, SinOfTurnsStaysWithin2e7OverManyTurns) {
  constexpr double kTwoPi = 6.28318530717958647692;
  double worst = 0;
  // Steps of 1/1024 turn hit the quarter and half turns exactly; the odd offset covers the rest.
  for (int i = -8 * 1024; i <= 8 * 1024; ++i) {
    for (double offset : {0.0, 0.000377}) {
      const float u = float(i / 1024.0 + offset);
      worst = std::max(worst, std::abs(engine::sinOfTurns(u) - std::sin(kTwoPi * double(u))));
    }
  }
  EXPECT_LT(worst, 2e-7);
}

}  // namespace
