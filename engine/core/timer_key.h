// Identity of a scheduled callback: the member function pointer it calls, or a name.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace engine {

struct TimerKey {
  uint64_t a = 0, b = 0, kind = 0;

  template <class M>
  static TimerKey of(M member) {
    static_assert(sizeof(M) <= 16, "member function pointer larger than expected");
    TimerKey k;
    std::memcpy(&k.a, &member, sizeof(M) < 8 ? sizeof(M) : 8);
    if (sizeof(M) > 8) std::memcpy(&k.b, reinterpret_cast<const char*>(&member) + 8, sizeof(M) - 8);
    k.kind = 1;
    return k;
  }
  static TimerKey named(std::string_view name) {
    // FNV-1a, two independent 64-bit hashes.
    TimerKey k;
    uint64_t h1 = 14695981039346656037ULL, h2 = 1099511628211ULL * 31;
    for (unsigned char c : name) {
      h1 = (h1 ^ c) * 1099511628211ULL;
      h2 = (h2 ^ c) * 0x100000001b3ULL + 7;
    }
    k.a = h1, k.b = h2, k.kind = 2;
    return k;
  }
  bool operator==(const TimerKey&) const = default;
};

}  // namespace engine
