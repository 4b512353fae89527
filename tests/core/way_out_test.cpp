// The way out of a scene: from the moment a replacement is accepted, the outgoing scene runs no
// timer, per-frame update or call action, takes no touch or back key and cannot leave a second
// time, while its actions still move it through a fade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine_fixture.h"
#include "tests/fixtures/log_capture.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// A layer that writes what runs in it to a journal: a repeating timer, a per-frame update, a call
// action at the end of a 0.1 s sequence (repeated), a touch and the back key.
class Busy : public Layer {
 public:
  static Ptr<Busy> create(std::vector<std::string>* journal, std::string name) {
    Ptr<Busy> l(new Busy);
    l->init();
    l->journal_ = journal;
    l->name_ = std::move(name);
    return l;
  }
  void start() {
    schedule([this](float) { note("timer"); }, "tick", 0.1f);
    scheduleUpdate();
    runAction(forever(seq(delay(0.1f), call([this] { note("call"); }))));
    setTouchEnabled(true);
    setKeypadEnabled(true);
  }
  void update(float) override { note("update"); }
  void touchesBegan(const TouchSet&, Event*) override { note("touch"); }
  void keyBackClicked() override { note("back"); }
  size_t count(const std::string& what) const {
    size_t n = 0;
    for (const auto& line : *journal_) n += line == name_ + " " + what;
    return n;
  }

 private:
  void note(const std::string& what) { journal_->push_back(name_ + " " + what); }
  std::vector<std::string>* journal_ = nullptr;
  std::string name_;
};

Ptr<Scene> sceneWith(const Ptr<Node>& child) {
  Ptr<Scene> s = Scene::create();
  s->addChild(child);
  return s;
}

void queueBack() {
  InputEvent back;
  back.kind = InputEvent::Kind::BackKey;
  Director::instance().queueInput(back);
}

void queueTouch() {
  InputEvent touch;
  touch.points = {{1, {100, 100}}};
  Director::instance().queueInput(touch);
  InputEvent lift = touch;
  lift.phase = TouchPhase::Ended;
  Director::instance().queueInput(lift);
}

class WayOutTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    old = Busy::create(&journal, "old");
    scene->addChild(old);
    old->start();
    // A sprite moving right at 100 units a second, for the whole test.
    mover = scene->addChild(Sprite::create(), 0);
    mover->runAction(moveBy(10.0f, Vec2(1000, 0)));
    frames(30);
    ASSERT_GT(old->count("timer"), 0u);
    ASSERT_GT(old->count("update"), 0u);
    ASSERT_GT(old->count("call"), 0u);
  }
  void TearDown() override {
    Director::instance().reset();
    old = nullptr;
    EngineTest::TearDown();
  }
  // What the old layer did from now on.
  struct Counts {
    size_t timer, update, call, touch, back;
  };
  Counts counts() const {
    return {old->count("timer"), old->count("update"), old->count("call"), old->count("touch"),
            old->count("back")};
  }

  std::vector<std::string> journal;
  Ptr<Busy> old;
  Sprite* mover = nullptr;
};

TEST_F(WayOutTest, TheOutgoingSceneRunsNoStepFromTheRequestOnButKeepsMoving) {
  struct Case {
    const char* name;
    float fade;  // 0: a plain replacement
  } cases[] = {{"plain", 0.0f}, {"fade 0.5 s", 0.5f}, {"fade 1.0 s", 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    journal.clear();
    const Counts before = counts();
    const float x0 = mover->getPositionX();
    Ptr<Scene> next = Scene::create();
    Director& d = Director::instance();
    if (c.fade > 0)
      d.replaceScene(TransitionFade::create(c.fade, next));
    else
      d.replaceScene(next);
    EXPECT_TRUE(d.isLeaving(old.get()));
    EXPECT_TRUE(d.isLeaving(mover));
    EXPECT_FALSE(d.isLeaving(next.get()));
    // A touch and the back key queued for the next frame, then the whole fade and more.
    queueTouch();
    queueBack();
    frames(1);
    if (c.fade > 0) {
      EXPECT_TRUE(d.isInTransition());
      frames(int(c.fade * 60.0f / 2.0f));
      // Half way through the fade the old scene is still drawn, and its sprite still moves.
      EXPECT_NEAR(mover->getPositionX() - x0, 100.0f * (1.0f + c.fade * 30.0f) / 60.0f, 2.0f);
      queueBack();
      frames(int(c.fade * 60.0f));
    }
    EXPECT_EQ(d.getRunningScene(), next.get());
    const Counts after = counts();
    EXPECT_EQ(after.timer, before.timer);
    EXPECT_EQ(after.update, before.update);
    EXPECT_EQ(after.call, before.call);
    EXPECT_EQ(after.touch, before.touch);
    EXPECT_EQ(after.back, before.back);
    TearDown();
  }
}

TEST_F(WayOutTest, StepsLaterInTheFrameOfTheRequestDoNotRun) {
  // A timer of the old layer asks for the replacement; a second timer, due in the same frame and
  // served after it, must not run.
  Director& d = Director::instance();
  Ptr<Scene> next = Scene::create();
  int late = 0;
  old->scheduleOnce([&](float) { d.replaceScene(next); }, "leave", 0.05f);
  old->scheduleOnce([&](float) { ++late; }, "late", 0.05f);
  frames(4);
  EXPECT_EQ(d.getRunningScene(), next.get());
  EXPECT_EQ(late, 0);
}

TEST_F(WayOutTest, ASecondRequestWhileOneIsPendingIsDroppedWithALogLine) {
  pmtest::LogCapture log;
  Director& d = Director::instance();
  std::vector<Scene*> left;
  d.onWayOutStarted = [&](Scene* s) { left.push_back(s); };
  Ptr<Scene> first = Scene::create();
  Ptr<Scene> second = Scene::create();
  d.replaceScene(TransitionFade::create(0.5f, first));
  d.replaceScene(second);
  EXPECT_EQ(log.count("already on its way out"), 1u);
  frames(40);
  EXPECT_EQ(d.getRunningScene(), first.get());
  EXPECT_EQ(left, std::vector<Scene*>{scene.get()});
  d.onWayOutStarted = nullptr;
}

TEST_F(WayOutTest, TheIncomingSceneOfAFadeMayLeaveAndIsThenSilencedToo) {
  Director& d = Director::instance();
  std::vector<std::string> inJournal;
  Ptr<Busy> incoming = Busy::create(&inJournal, "in");
  Ptr<Scene> in = sceneWith(incoming);
  d.replaceScene(TransitionFade::create(1.0f, in));
  frames(1);
  incoming->start();
  frames(12);
  EXPECT_GT(incoming->count("timer"), 0u);  // the incoming scene runs during the fade
  const size_t timers = incoming->count("timer");
  Ptr<Scene> next = Scene::create();
  d.replaceScene(next);
  EXPECT_TRUE(d.isLeaving(incoming.get()));
  frames(1);
  EXPECT_FALSE(d.isInTransition());
  EXPECT_EQ(d.getRunningScene(), next.get());
  EXPECT_EQ(incoming->count("timer"), timers);
  EXPECT_FALSE(d.isLeaving(incoming.get()));  // cleaned up: no longer on the list
}

TEST_F(WayOutTest, TheBackKeyThatStartsAWayOutReachesNoOtherLayerOfTheScene) {
  // Two layers take the back key, the later one first; it leaves.
  std::vector<std::string> otherJournal;
  Ptr<Busy> other = Busy::create(&otherJournal, "other");
  scene->addChild(other);
  other->setKeypadEnabled(true);
  Ptr<Scene> next = Scene::create();
  struct Leaver : Layer {
    Ptr<Scene> to;
    void keyBackClicked() override { Director::instance().replaceScene(to); }
  };
  Ptr<Leaver> leaver(new Leaver);
  leaver->init();
  leaver->to = next;
  scene->addChild(leaver);
  leaver->setKeypadEnabled(true);
  const size_t oldBacks = old->count("back");
  queueBack();
  frames(1);
  EXPECT_EQ(Director::instance().getRunningScene(), next.get());
  EXPECT_EQ(other->count("back"), 0u);
  EXPECT_EQ(old->count("back"), oldBacks);
}

TEST_F(WayOutTest, TouchesAndTheBackKeyComeBackWithTheNewScene) {
  Director& d = Director::instance();
  std::vector<std::string> newJournal;
  Ptr<Busy> fresh = Busy::create(&newJournal, "new");
  Ptr<Scene> next = sceneWith(fresh);
  fresh->setTouchEnabled(true);
  fresh->setKeypadEnabled(true);
  d.replaceScene(next);
  frames(1);
  queueTouch();
  queueBack();
  frames(1);
  EXPECT_EQ(fresh->count("touch"), 1u);
  EXPECT_EQ(fresh->count("back"), 1u);
}

}  // namespace
