// Builds and replaces a thousand scenes that have running actions, timers and particles, and
// checks that nothing of them survives.
#include <gtest/gtest.h>

#include "engine/actions/actions.h"
#include "engine/base/random.h"
#include "engine/core/director.h"
#include "engine/texture/texture_cache.h"
#include "examples/busy_scene.h"

using namespace engine;

namespace {

// A screen that schedules timers, runs callbacks that touch other nodes, and replaces itself.
class BusyScreen : public Layer {
 public:
  static Ptr<Scene> scene(int* built) {
    Ptr<Scene> s = Scene::create();
    Ptr<BusyScreen> l(new BusyScreen);
    l->init();
    l->build();
    s->addChild(l);
    ++*built;
    return s;
  }

 private:
  void build() {
    Ptr<Scene> content = examples::buildBusyScene(20, 2, 50);
    // Move the content's layer into this screen, held while it moves.
    Ptr<Node> layer = content->getChildren().front();
    layer->removeFromParent(true);
    addChild(layer);
    victim_ = layer->getChildren().front().get();
    schedule(&BusyScreen::tick, 0.05f);
    scheduleOnce(&BusyScreen::removeOne, 0.1f);
    runAction(seq(delay(0.2f), call(this, &BusyScreen::pulse)));
  }
  void tick(float) { ++ticks_; }
  void removeOne() {
    if (victim_) victim_->removeFromParent();
    victim_ = nullptr;
  }
  void pulse() { runAction(forever(seq(scaleTo(0.1f, 1.1f), scaleTo(0.1f, 1.0f)))); }

  Node* victim_ = nullptr;
  int ticks_ = 0;
};

TEST(Soak, ThousandScenesLeaveNoLiveObjects) {
  Director& d = Director::instance();
  d.reset();
  seedRandom(42);
  examples::whiteTexture();  // the shared texture lives for the process
  long baseline = Ref::liveObjects();
  int built = 0;
  d.runWithScene(BusyScreen::scene(&built));
  for (int i = 0; i < 1000; ++i) {
    for (int f = 0; f < 20; ++f) d.mainLoop(1.0f / 60.0f);
    d.replaceScene(i % 10 == 0 ? Ptr<Scene>(TransitionFade::create(0.1f, BusyScreen::scene(&built)))
                               : BusyScreen::scene(&built));
  }
  for (int f = 0; f < 20; ++f) d.mainLoop(1.0f / 60.0f);
  d.reset();
  EXPECT_EQ(built, 1001);
  EXPECT_EQ(d.getScheduler().timerCount(), 0u);
  EXPECT_EQ(d.getActionManager().targetCount(), 0u);
  EXPECT_EQ(Ref::liveObjects(), baseline);
}

}  // namespace
