// Counts every heap allocation of the program by replacing the global allocation functions.
// Include this header in exactly one source file of a test or benchmark program.
//
// shared/ holds what tests and benchmarks share (tests/fixtures/ keeps the fixtures only tests
// use).
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace pmtest {

inline std::atomic<long> allocationCount{0};

inline void* countedAllocation(std::size_t n) {
  allocationCount.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace pmtest

// The replacements pair operator new with malloc and operator delete with free.
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t n) {
  return pmtest::countedAllocation(n);
}
void* operator new[](std::size_t n) {
  return pmtest::countedAllocation(n);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop
