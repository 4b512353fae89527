// Arithmetic for the particle loops: four-lane float vectors (SSE, NEON through the compiler's
// vector extension) and a sine/cosine pair that is the same on every platform.
#pragma once

#include <cstddef>
#include <cstring>

namespace engine::particles_detail {

// Four floats in one register. Loads and stores do not assume alignment.
using Float4 = float __attribute__((vector_size(16)));

inline Float4 load4(const float* p) {
  Float4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void store4(float* p, Float4 v) {
  std::memcpy(p, &v, sizeof v);
}

// values[i] += rates[i] * dt for i < n, n a multiple of 4.
inline void addScaled(float* values, const float* rates, float dt, size_t n) {
  for (size_t i = 0; i < n; i += 4) store4(values + i, load4(values + i) + load4(rates + i) * dt);
}
// values[i] += amount for i < n, n a multiple of 4.
inline void addConstant(float* values, float amount, size_t n) {
  for (size_t i = 0; i < n; i += 4) store4(values + i, load4(values + i) + amount);
}

// Sine and cosine of `x` radians, for T = float or Float4: the angle is brought to [-pi, pi] by
// whole turns, then Taylor polynomials of degree 15 and 16 give an absolute error below 2e-6.
// Branch-free, so that it vectorises. Angles beyond 2^22 turns give meaningless (never trapping)
// results.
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

}  // namespace engine::particles_detail
