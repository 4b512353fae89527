/*
 * Steps the director in frames of 1/60 s and checks on which frame a node's scheduled callbacks
 * run. A Recorder in the running scene notes the frame number of each callback, and the fixture's
 * reset makes the first frame number 1, so a time in seconds times 60 gives the expected frame.
 * Tests then cancel, pause, remove or reschedule it and compare the record.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/director.h"
#include "engine/scene/node.h"
#include "engine_fixture.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// Records the frame of every call of its members.
class Recorder : public Node {
 public:
  static Ptr<Recorder> create() { return Ptr<Recorder>(new Recorder); }
  void tick(float dt) {
    calls.push_back(Director::instance().getTotalFrames());
    dts.push_back(dt);
  }
  void once() { calls.push_back(Director::instance().getTotalFrames()); }
  // Unscheduling from inside the running callback makes the scheduler drop a timer while it is
  // firing it.
  void selfCancel(float) {
    calls.push_back(Director::instance().getTotalFrames());
    unschedule(&Recorder::selfCancel);
  }
  void scheduleAnother() { scheduleOnce(&Recorder::once, 0.0f); }
  void update(float) override { ++updates; }

  std::vector<uint64_t> calls;
  std::vector<float> dts;
  int updates = 0;
};

class SchedulerTest : public EngineTest {
 protected:
  // The base SetUp has to come first, as it creates the scene that owns the recorder; rec itself
  // is a borrowed pointer.
  void SetUp() override {
    EngineTest::SetUp();
    rec = scene->addChild(Recorder::create());
  }
  Recorder* rec = nullptr;
};

TEST_F(SchedulerTest, OneShotFiresOnTheFrameItsTimeHasCome) {
  rec->scheduleOnce(&Recorder::once, 0.5f);
  frames(29);
  EXPECT_TRUE(rec->calls.empty());
  frames(1);
  ASSERT_EQ(rec->calls.size(), 1u);
  EXPECT_EQ(rec->calls[0], 30u);
  frames(60);
  EXPECT_EQ(rec->calls.size(), 1u);
}

// A timer added during a frame waits for the next one even at zero delay, so a callback that
// reschedules itself cannot loop within one frame.
TEST_F(SchedulerTest, ZeroDelayOneShotScheduledInAFrameFiresOnTheNext) {
  rec->scheduleOnce(&Recorder::scheduleAnother, 0.0f);
  frames(1);  // scheduleAnother runs in frame 1 and schedules once() for 0 s
  EXPECT_TRUE(rec->calls.empty());
  frames(1);
  ASSERT_EQ(rec->calls.size(), 1u);
  EXPECT_EQ(rec->calls[0], 2u);
}

// A quarter second is 15 frames, so 100 s or 6000 frames hold exactly 400 calls. The last is due
// on the final frame, and running even one frame late would lose it.
TEST_F(SchedulerTest, RepeatingTimerFirstFiresOneIntervalLaterAndKeepsPace) {
  rec->schedule(&Recorder::tick, 0.25f);
  seconds(100);
  ASSERT_EQ(rec->calls.size(), 400u);  // no drift over 400 rounds
  for (size_t i = 0; i < rec->calls.size(); ++i) EXPECT_EQ(rec->calls[i], 15u * (i + 1));
  EXPECT_NEAR(rec->dts[0], 0.25f, 1e-4);
}

TEST_F(SchedulerTest, RepeatCountAndDelay) {
  // Two extra calls after the first; the first one after the delay.
  rec->schedule(&Recorder::tick, 0.5f, 2, 1.0f);
  seconds(10);
  EXPECT_EQ(rec->calls, (std::vector<uint64_t>{60, 90, 120}));
}

// Both calls name the same member, so they share one timer. Restarting it at the second call would
// give frames 30, 60 and 90 instead.
TEST_F(SchedulerTest, SchedulingAgainUpdatesTheInterval) {
  rec->schedule(&Recorder::tick, 1.0f);
  rec->schedule(&Recorder::tick, 0.5f);
  seconds(1.5);
  // The pending call stays at 1.0 s; afterwards the new interval applies.
  EXPECT_EQ(rec->calls, (std::vector<uint64_t>{60, 90}));
}

TEST_F(SchedulerTest, UnscheduleCancelsThePendingCall) {
  rec->scheduleOnce(&Recorder::once, 0.5f);
  frames(10);
  rec->unschedule(&Recorder::once);
  EXPECT_FALSE(rec->isScheduled(&Recorder::once));
  seconds(2);
  EXPECT_TRUE(rec->calls.empty());
}

TEST_F(SchedulerTest, CallbackMayUnscheduleItself) {
  rec->schedule(&Recorder::selfCancel, 0.1f);
  seconds(2);
  EXPECT_EQ(rec->calls.size(), 1u);
}

// Half of the 1 s delay passes before the pause, and the 120 paused frames do not count, so the
// call comes on the 30th frame after resuming.
TEST_F(SchedulerTest, PauseStopsTimeForTheTarget) {
  rec->scheduleOnce(&Recorder::once, 1.0f);
  rec->scheduleUpdate();
  frames(30);
  rec->pauseSchedulerAndActions();
  frames(120);
  EXPECT_TRUE(rec->calls.empty());
  int updatesWhilePaused = rec->updates;
  rec->resumeSchedulerAndActions();
  frames(29);
  EXPECT_TRUE(rec->calls.empty());
  frames(1);
  EXPECT_EQ(rec->calls.size(), 1u);
  EXPECT_EQ(updatesWhilePaused, 30);
  EXPECT_EQ(rec->updates, 60);
}

TEST_F(SchedulerTest, NodeOutsideTheRunningSceneDoesNotRun) {
  Ptr<Recorder> loose = Recorder::create();
  loose->scheduleOnce(&Recorder::once, 0.1f);
  seconds(1);
  EXPECT_TRUE(loose->calls.empty());
  scene->addChild(loose);  // time starts when it enters
  frames(6);
  EXPECT_EQ(loose->calls.size(), 1u);
}

TEST_F(SchedulerTest, CleanupRemovesEverythingAndDestroyedTargetsAreForgotten) {
  Scheduler& s = Director::instance().getScheduler();
  size_t before = s.timerCount();
  rec->schedule(&Recorder::tick, 0.1f);
  rec->scheduleOnce(&Recorder::once, 0.5f);
  rec->scheduleUpdate();
  // The per-frame update is not part of timerCount, so three schedule calls add two.
  EXPECT_EQ(s.timerCount(), before + 2);
  scene->removeChild(rec, true);
  rec = nullptr;
  EXPECT_EQ(s.timerCount(), before);
  frames(60);  // nothing dangles

  // Removed without cleanup and then destroyed: the destructor unschedules.
  Ptr<Recorder> r = Recorder::create();
  scene->addChild(r);
  r->schedule(&Recorder::tick, 0.1f);
  scene->removeChild(r, false);
  r = nullptr;
  EXPECT_EQ(s.timerCount(), before);
  frames(60);
}

TEST_F(SchedulerTest, NamedCallbacks) {
  int calls = 0;
  // The lambda writes to a local by reference, so it must be unscheduled before the test returns.
  // The name is the key for that.
  rec->schedule([&](float) { ++calls; }, "counter", 0.5f);
  seconds(2);
  EXPECT_EQ(calls, 4);
  rec->unschedule("counter");
  seconds(2);
  EXPECT_EQ(calls, 4);
}

}  // namespace
