// Arithmetic for the particle loops: four-lane float vectors (SSE, NEON through the compiler's
// vector extension); the sine/cosine pair comes from engine/base/fast_math.h.
#pragma once

#include <cstddef>
#include <cstring>

#include "engine/base/fast_math.h"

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

using engine::sinCos;
using engine::SinCos;

}  // namespace engine::particles_detail
