#include "engine/base/random.h"

namespace engine {
namespace {

// PCG32 (O'Neill): small state, good statistical quality, and the same sequence on every platform.
struct Pcg32 {
  uint64_t state = 0x853c49e6748fea9bULL;
  uint64_t inc = 0xda3e39cb94b95bdbULL;

  uint32_t next() {
    uint64_t old = state;
    state = old * 6364136223846793005ULL + inc;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
  }
  void seed(uint64_t s) {
    state = 0;
    inc = (0xda3e39cb94b95bdbULL << 1u) | 1u;
    next();
    state += s;
    next();
  }
};

Pcg32& stream() {
  static Pcg32 rng = [] {
    Pcg32 r;
    r.seed(1);
    return r;
  }();
  return rng;
}

}  // namespace

void seedRandom(uint64_t seed) {
  stream().seed(seed);
}
uint32_t randomU32() {
  return stream().next();
}

}  // namespace engine
