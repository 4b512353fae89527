// Touch dispatch of one touch set to 50 receivers: half targeted (none claiming, so every one is
// asked), half standard.
#include <benchmark/benchmark.h>

#include "engine/core/director.h"
#include "engine/scene/scene.h"
#include "engine/touch/touch.h"

namespace {

// Measures one Began dispatch through the director's touch dispatcher to layers that only count
// what they receive. Targeted receivers are reached through touchBegan and standard ones through
// touchesBegan. The scene is running before the receivers join it, and the same touch set is
// reused for every iteration.
class Receiver : public engine::Layer {
 public:
  static engine::Ptr<Receiver> create(engine::TouchMode mode, int priority) {
    engine::Ptr<Receiver> r(new Receiver);
    r->init();
    r->setTouchMode(mode);
    r->setTouchPriority(priority);
    r->setTouchEnabled(true);
    return r;
  }
  bool touchBegan(engine::Touch*, engine::Event*) override {
    ++seen;
    return false;
  }
  void touchesBegan(const engine::TouchSet& t, engine::Event*) override { seen += int(t.size()); }
  int seen = 0;
};

void BM_DispatchToFiftyReceivers(benchmark::State& state) {
  using namespace engine;
  Director& d = Director::instance();
  d.reset();
  Ptr<Scene> scene = Scene::create();
  d.runWithScene(scene);
  // Odd indices are targeted and even ones standard; with priorities 0 to 4, each pairing of mode
  // and priority gets five receivers.
  for (int i = 0; i < 50; ++i)
    scene->addChild(Receiver::create(i % 2 ? TouchMode::OneByOne : TouchMode::AllAtOnce, i % 5));
  Ptr<Touch> touch = Touch::create(1);
  touch->setStart({100, 100});
  TouchSet set{touch.get()};
  TouchDispatcher& dispatcher = d.getTouchDispatcher();
  for (auto _ : state) {
    // No Ended phase follows: touchBegan returns false, so no claim carries over into the next
    // iteration.
    dispatcher.dispatch(TouchPhase::Began, set);
    benchmark::ClobberMemory();
  }
  d.reset();
}
BENCHMARK(BM_DispatchToFiftyReceivers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
