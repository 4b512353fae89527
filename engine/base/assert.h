// PM_ASSERT(condition): bookkeeping that must never be wrong (the action manager's slots, the
// scheduler's entries, the touch dispatcher's lists, reference counts, the renderer's batches and
// GL state cache, the atlas pages' blocks, the particle pools' slots).
//
// On in Debug, sanitizer and fuzz builds (PM_ASSERTS=1, set by the build), off in release builds,
// where the condition is not evaluated. A failed assertion logs the condition and its place and
// aborts, so that a fuzzer or a sanitizer run stops at the corrupted state rather than at a crash
// somewhere later. It is not for input from outside or for the null tolerance of the game's API:
// those are reported and handled.
#pragma once

namespace engine {

[[noreturn]] void assertionFailed(const char* condition, const char* file, int line);

}  // namespace engine

#if PM_ASSERTS
#define PM_ASSERT(condition) \
  ((condition) ? static_cast<void>(0) : ::engine::assertionFailed(#condition, __FILE__, __LINE__))
#else
#define PM_ASSERT(condition) static_cast<void>(sizeof(!(condition)))
#endif
