// The process-wide random stream: uniform unsigned 32-bit values, seedable so that a run with a
// given seed is repeatable.
#pragma once

#include <cstdint>

namespace engine {

void seedRandom(uint64_t seed);
uint32_t randomU32();
// value / 4294967295, in [0, 1].
inline float randomUnit() {
  return static_cast<float>(randomU32() / 4294967295.0);
}
// value / 2^32 (value · 2^−32), in [0, 1) before rounding to float.
inline float randomUnitOpen() {
  return static_cast<float>(randomU32() / 4294967296.0);
}
// In [-1, 1]; used for particle variances.
inline float randomMinus1To1() {
  return randomUnit() * 2.0f - 1.0f;
}

}  // namespace engine
