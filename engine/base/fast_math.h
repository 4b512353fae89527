// A sine/cosine pair for animation and particle arithmetic: branch-free and the same on every
// platform, for float or for a vector of floats.
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

// Sine and cosine of `x` radians, for T = float or a vector of floats: the angle is brought to
// [-pi, pi] by whole turns, then Taylor polynomials of degree 15 and 16 take over. The absolute
// error is below 1.5e-6 within two turns either way; further out the reduction in single precision
// adds about one float step of x. Branch-free, so that it vectorises. Angles beyond 2^22 turns
// give meaningless (never trapping) results.
template <class T>
inline void sinCos(T x, T& s, T& c) {
  constexpr float kTwoPi = 6.28318530717958647692f;
  constexpr float kInvTwoPi = 0.15915494309189533577f;
  // Adding and removing 1.5 * 2^23 rounds to the nearest whole number.
  constexpr float kRound = 12582912.0f;
  const T turns = x * kInvTwoPi;
  const T k = (turns + kRound) - kRound;
  const T r = x - k * kTwoPi;
  const T r2 = r * r;
  s = r * (1.0f +
           r2 * (-1.0f / 6 +
                 r2 * (1.0f / 120 + r2 * (-1.0f / 5040 +
                                          r2 * (1.0f / 362880 +
                                                r2 * (-1.0f / 39916800 +
                                                      r2 * (1.0f / 6227020800.0f +
                                                            r2 * (-1.0f / 1307674368000.0f))))))));
  c = 1.0f +
      r2 * (-0.5f +
            r2 * (1.0f / 24 + r2 * (-1.0f / 720 +
                                    r2 * (1.0f / 40320 +
                                          r2 * (-1.0f / 3628800 +
                                                r2 * (1.0f / 479001600 +
                                                      r2 * (-1.0f / 87178291200.0f +
                                                            r2 * (1.0f / 20922789888000.0f))))))));
}

struct SinCos {
  float s, c;
};
inline SinCos sinCos(float x) {
  SinCos out;
  sinCos(x, out.s, out.c);
  return out;
}

// sin(2 pi u) for a float number of turns u: whole turns are dropped, the rest is folded into a
// quarter turn either way, where a Taylor polynomial of degree 11 is good to about 1e-7. For
// |u| below 2^22.
inline float sinOfTurns(float u) {
  constexpr float kTwoPi = 6.28318530717958647692f;
  constexpr float kRound = 12582912.0f;   // adding and removing 1.5 * 2^23 rounds to a whole number
  float r = u - ((u + kRound) - kRound);  // in [-0.5, 0.5]
  // sin(pi - x) = sin(x): fold the outer quarters inwards (without branches, which would
  // mispredict on every other call).
  const float a = std::fabs(r);
  const float x = std::copysign(std::min(a, 0.5f - a), r) * kTwoPi;
  const float x2 = x * x;
  return x * (1.0f +
              x2 * (-1.0f / 6 +
                    x2 * (1.0f / 120 +
                          x2 * (-1.0f / 5040 + x2 * (1.0f / 362880 + x2 * (-1.0f / 39916800))))));
}

}  // namespace engine
