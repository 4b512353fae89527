// One frame of the action manager with thousands of running actions, the way a busy screen runs
// them: idle loops (sequences in repeat-forever), eased jumps, fades, frame animations.
#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

namespace {

using namespace engine;

enum class Mix { Moves, Loops, Eased, Animations, Everything };

FiniteActionPtr loopFor(Mix mix, int i) {
  const float f = float(i % 7);
  switch (mix) {
    case Mix::Moves:
      return moveBy(1.0f + 0.01f * f, {1, 1});
    case Mix::Loops:
      return seq(delay(0.2f), moveTo(0.01f, {f, 2 * f}), scaleTo(0.1f, 0.6f),
                 moveTo(1.0f, {300, f}), scaleTo(0.01f, 0.0f));
    case Mix::Eased:
      return spawn(backInOut(jumpBy(1.0f, {0, 0}, 10, 1)), elasticOut(rotateTo(0.8f, 30 * f)));
    case Mix::Animations:
      return seq(delay(0.1f * f), animate({"a1.png", "a2.png", "a3.png", "a4.png"}, 0.05f, true));
    case Mix::Everything:
      break;
  }
  // Only Everything gets here, as the other mixes have returned. The calls below name one of
  // those, so the recursion is one level deep.
  switch (i % 4) {
    case 0:
      return loopFor(Mix::Moves, i);
    case 1:
      return loopFor(Mix::Loops, i);
    case 2:
      return loopFor(Mix::Eased, i);
    default:
      return seq(fadeTo(0.5f, 100), tintTo(0.5f, 255, 0, 0), fadeIn(0.5f), rotateBy(0.5f, 90));
  }
}

void frameOfActions(benchmark::State& state, Mix mix) {
  LogSink previous = setLogSink([](std::string_view) {});
  Director& director = Director::instance();
  // The director is shared by the whole process; the reset keeps nodes of an earlier benchmark out
  // of this count.
  director.reset();
  Ptr<Scene> scene = Scene::create();
  director.runWithScene(scene);
  const int count = int(state.range(0));
  for (int i = 0; i < count; ++i) {
    Ptr<Sprite> s = Sprite::create("bench.png");
    s->setPosition(float(i % 1024), float(i % 768));
    scene->addChild(s);
    s->runAction(forever(loopFor(mix, i)));
  }
  Scheduler& scheduler = director.getScheduler();
  // Ten untimed steps, about 0.17 s of action time, keep the very first updates out of the
  // figures.
  for (int i = 0; i < 10; ++i) scheduler.update(1.0f / 60.0f);
  for (auto _ : state) scheduler.update(1.0f / 60.0f);
  // An item is one node's whole looped action for one frame, however many actions are nested in
  // it.
  state.SetItemsProcessed(state.iterations() * count);
  // The reset comes before the old sink returns, so messages logged while the scene is torn down
  // stay silent too.
  director.reset();
  setLogSink(previous);
}

BENCHMARK_CAPTURE(frameOfActions, moves, Mix::Moves)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(frameOfActions, hint_loops, Mix::Loops)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(frameOfActions, eased, Mix::Eased)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(frameOfActions, animations, Mix::Animations)
    ->Arg(4000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(frameOfActions, everything, Mix::Everything)
    ->Arg(4000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
