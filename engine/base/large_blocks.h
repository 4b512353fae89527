// Decoded images are megabytes each and live for one screen. glibc raises its mmap threshold to
// the size of the first such block freed, after which they come from the heap and the holes they
// leave are never given back: a fixed threshold keeps every large block mapped on its own, so
// that the memory of a screen that is gone goes back to the system. A process that shows screens
// calls this once at start-up; elsewhere it does nothing.
#pragma once

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

inline void keepLargeBlocksMapped() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

}  // namespace engine
