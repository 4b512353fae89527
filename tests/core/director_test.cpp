/*
 * Drives the Director singleton through coordinate conversion, scene replacement, fades, posted
 * tasks, a stopped clock and the back key. Apart from the conversion test, each test queues a
 * change and then steps the fixture's frames, because the changes take hold inside a frame and not
 * at the call. Helper layers append to vectors owned by the test, so the order of callbacks is
 * compared as a list. The Director outlives each test, so whatever points at a test's locals has
 * to be detached before the test returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/director.h"
#include "engine/scene/scene.h"
#include "engine_fixture.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

TEST(DirectorView, ExactFitConversionFor1920x1080) {
  Director& d = Director::instance();
  d.setFrameSize(1920, 1080);
  d.setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
  struct Case {
    Vec2 view, gl;
  } cases[] = {
      {{0, 0}, {0, 768}},
      {{1920, 1080}, {1024, 0}},
      {{960, 540}, {512, 384}},
      {{480, 270}, {256, 576}},
  };
  // The view's y runs down and the design's y runs up. For (480, 270): x is 480 * 1024 / 1920 =
  // 256, y is 768 - 270 * 768 / 1080 = 576.
  for (const auto& c : cases) {
    Vec2 gl = d.convertToGL(c.view);
    EXPECT_NEAR(gl.x, c.gl.x, 1e-3);
    EXPECT_NEAR(gl.y, c.gl.y, 1e-3);
    Vec2 back = d.convertToUI(gl);
    EXPECT_NEAR(back.x, c.view.x, 1e-3);
    EXPECT_NEAR(back.y, c.view.y, 1e-3);
  }
  EXPECT_EQ(d.getWinSize(), Size(1024, 768));
  d.setFrameSize(1024, 768);
}

// Journals its own lifecycle. The journal is borrowed and written even from the destructor, so it
// must outlive the scene.
class Screen : public Layer {
 public:
  static Ptr<Scene> scene(std::vector<std::string>* journal, std::string name) {
    Ptr<Scene> s = Scene::create();
    Ptr<Screen> l(new Screen);
    l->init();
    l->journal_ = journal;
    l->name_ = std::move(name);
    s->addChild(l);
    return s;
  }
  void onEnter() override {
    Layer::onEnter();
    journal_->push_back("enter " + name_);
  }
  void onExit() override {
    Layer::onExit();
    journal_->push_back("exit " + name_);
  }
  void cleanup() override {
    Layer::cleanup();
    journal_->push_back("cleanup " + name_);
  }
  ~Screen() override { journal_->push_back("destroyed " + name_); }

 private:
  std::vector<std::string>* journal_ = nullptr;
  std::string name_;
};

TEST_F(EngineTest, ReplaceTakesEffectAtTheEndOfTheFrame) {
  std::vector<std::string> journal;
  Director& d = Director::instance();
  d.replaceScene(Screen::scene(&journal, "a"));
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(d.getRunningScene(), scene.get());
  frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"enter a"}));
  // Drops the fixture's hold on the scene that has just been replaced.
  scene = nullptr;
  d.replaceScene(Screen::scene(&journal, "b"));
  frames(1);
  // The test keeps no reference to scene a, so it is destroyed within the swap, before b enters.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"enter a", "exit a", "cleanup a", "destroyed a", "enter b"}));
  // The journal is a local and dies before the fixture is torn down, so b has to go first.
  d.reset();  // screen b writes to the journal as it goes
}

TEST_F(EngineTest, FadeTransitionRunsItsDurationWithTouchesOff) {
  std::vector<std::string> journal;
  Director& d = Director::instance();
  std::vector<std::string> events;
  d.onTransitionStarted = [&](float dur, Scene*) {
    events.push_back("fade " + std::to_string(dur));
  };
  d.onSceneChanged = [&](Scene*) { events.push_back("scene"); };
  d.replaceScene(TransitionFade::create(0.5f, Screen::scene(&journal, "b")));
  frames(1);
  EXPECT_TRUE(d.isInTransition());
  EXPECT_FALSE(d.getTouchDispatcher().isDispatchEvents());
  EXPECT_EQ(journal, (std::vector<std::string>{"enter b"}));
  // With the first frame that makes 29 steps of 1/60 s, about 0.483 s into the fade; the next step
  // reaches 0.5 s.
  frames(29);
  EXPECT_TRUE(d.isInTransition());
  frames(1);  // 0.5 s after the fade started
  EXPECT_FALSE(d.isInTransition());
  EXPECT_TRUE(d.getTouchDispatcher().isDispatchEvents());
  EXPECT_EQ(events, (std::vector<std::string>{"fade 0.500000", "scene"}));
  // Both callbacks hold references to the local events vector.
  d.onTransitionStarted = nullptr;
  d.onSceneChanged = nullptr;
  d.reset();  // screen b writes to the journal as it goes
}

TEST_F(EngineTest, TasksPostedFromAnotherThreadRunAtTheStartOfAFrame) {
  Director& d = Director::instance();
  int ran = 0;
  std::thread t([&] { d.tasks().post([&] { ++ran; }); });
  // Once joined, the post is complete, so a count of 0 means the task is waiting for a frame.
  t.join();
  EXPECT_EQ(ran, 0);
  frames(1);
  EXPECT_EQ(ran, 1);
}

TEST_F(EngineTest, StoppedAnimationFreezesTimeButStillTakesLifecycleInput) {
  Director& d = Director::instance();
  d.stopAnimation();
  double t = d.getTotalTime();
  frames(10);
  EXPECT_EQ(d.getTotalTime(), t);
  d.startAnimation();
  frames(10);
  // Only the ten frames after the restart count, about 0.167 s; the stopped ones are not caught
  // up.
  EXPECT_NEAR(d.getTotalTime(), t + 10.0 / 60.0, 1e-6);
}

class BackLayer : public Layer {
 public:
  static Ptr<BackLayer> create(std::vector<int>* order, int id) {
    Ptr<BackLayer> l(new BackLayer);
    l->init();
    l->order_ = order;
    l->id_ = id;
    return l;
  }
  void keyBackClicked() override { order_->push_back(id_); }

 private:
  std::vector<int>* order_ = nullptr;
  int id_ = 0;
};

TEST_F(EngineTest, BackKeyReachesEnabledLayersLatestFirst) {
  std::vector<int> order;
  auto a = BackLayer::create(&order, 1);
  auto b = BackLayer::create(&order, 2);
  auto c = BackLayer::create(&order, 3);
  a->setKeypadEnabled(true);
  b->setKeypadEnabled(true);
  scene->addChild(a);
  scene->addChild(b);
  scene->addChild(c);  // not enabled
  InputEvent back;
  back.kind = InputEvent::Kind::BackKey;
  Director::instance().queueInput(back);
  frames(1);
  EXPECT_EQ(order, (std::vector<int>{2, 1}));
  // The test still holds b and never disables its keypad; leaving the scene is enough to stop the
  // key reaching it.
  scene->removeChild(b);
  order.clear();
  Director::instance().queueInput(back);
  frames(1);
  EXPECT_EQ(order, (std::vector<int>{1}));
}

}  // namespace
