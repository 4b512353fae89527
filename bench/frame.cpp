// One frame's update of a synthetic busy scene: 2,000 sprites, 4,000 running actions (sequences,
// spawns, forever loops, eases) and 10 particle systems of 200 particles. Reports the time per
// frame and the heap allocations per steady-state frame (counted by a replaced operator new).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/synthetic_scene.h"
#include "engine/actions/actions.h"
#include "engine/base/random.h"
#include "engine/core/director.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

namespace {
std::atomic<long> allocations{0};
}

// The replacement pairs operator new with malloc and operator delete with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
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

static void BM_BusySceneFrame(benchmark::State& state) {
  using namespace engine;
  Director& d = Director::instance();
  d.reset();
  Ptr<Scene> scene = benchscene::buildBusyScene(2000, 10, 200);
  d.runWithScene(scene);
  for (int i = 0; i < 600; ++i) d.mainLoop(1.0f / 60.0f);  // warm up: emitters fill, loops cycle

  long allocStart = allocations.load();
  int64_t frames = 0;
  for (auto _ : state) {
    d.mainLoop(1.0f / 60.0f);
    ++frames;
  }
  long allocs = allocations.load() - allocStart;
  state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0.0;
  state.counters["running_actions"] = double(benchscene::runningActions(scene.get()));
  d.reset();
}
BENCHMARK(BM_BusySceneFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
