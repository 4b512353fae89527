// One frame's update of a synthetic busy scene: 2,000 sprites, 4,000 running actions (sequences,
// spawns, forever loops, eases) and 10 particle systems of 200 particles. Reports the time per
// frame and the heap allocations per steady-state frame (counted by a replaced operator new).
#include <benchmark/benchmark.h>

#include "engine/actions/actions.h"
#include "engine/base/random.h"
#include "engine/core/director.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "examples/busy_scene.h"
#include "shared/allocation_counter.h"

static void BM_BusySceneFrame(benchmark::State& state) {
  using namespace engine;
  Director& d = Director::instance();
  d.reset();
  Ptr<Scene> scene = examples::buildBusyScene(2000, 10, 200);
  d.runWithScene(scene);
  for (int i = 0; i < 600; ++i) d.mainLoop(1.0f / 60.0f);  // warm up: emitters fill, loops cycle

  long allocStart = pmtest::allocationCount.load();
  int64_t frames = 0;
  for (auto _ : state) {
    d.mainLoop(1.0f / 60.0f);
    ++frames;
  }
  long allocs = pmtest::allocationCount.load() - allocStart;
  state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0.0;
  state.counters["running_actions"] = double(examples::runningActions(scene.get()));
  d.reset();
}
BENCHMARK(BM_BusySceneFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
