// Level 1 on the headless runtime: the runner's recording services and the generated asset pack,
// an application that starts on an empty scene, and Phase1_Wakeup opened with `goto`. Tests drive
// the level with script lines (taps in design units) and read the event log and the level's nodes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "levels/Phase1_Wakeup.h"
#include "tests/fixtures/game_session.h"

namespace wakeuptest {

inline constexpr const char* kSnoring = "snoring.mp3";
inline constexpr const char* kSleepy = "he is sleepy.mp3";
inline constexpr const char* kLazy = "aww too lazy to get up.mp3";
inline constexpr const char* kEmotion1 = "man sleeping emotion 1.mp3";
inline constexpr const char* kEmotion2 = "man sleeping emotion 2.mp3";
inline constexpr const char* kEmotion3 = "man sleeping emotion 3.mp3";
inline constexpr const char* kComeOn = "come on it's morning wake up.mp3";
inline constexpr const char* kVeryGood = "very good get to work now.mp3";
inline constexpr const char* kRooster = "rooster.mp3";
inline constexpr const char* kSparkle = "sparticle.mp3";

using Obj = Phase1_Wakeup::Obj;

// One run of the runner with its own seed, with taps and waits in design units and seconds.
class WakeupRun : public pmtest::GameSession {
 public:
  using GameSession::GameSession;

  ::testing::AssertionResult tap(engine::Vec2 at) {
    return run("tap " + std::to_string(at.x) + " " + std::to_string(at.y));
  }
  ::testing::AssertionResult wait(double seconds) { return run("wait " + std::to_string(seconds)); }

  Phase1_Wakeup* level() const { return screen<Phase1_Wakeup>(); }
};

class WakeupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(PM_BUILD_DIR "/assets/phase1_char1_obj-01.png"))
        << "build the asset pack first (the `assets` target)";
    run = std::make_unique<WakeupRun>(1);
    ASSERT_TRUE(run->started) << run->runner->lastError();
    ASSERT_TRUE(run->run("goto Phase1_Wakeup"));
    level = run->level();
    ASSERT_NE(level, nullptr);
  }
  void TearDown() override { run.reset(); }

  static engine::Vec2 middleOf(const engine::Node* node) {
    const engine::Rect box = node->boundingBox();
    return {box.midX(), box.midY()};
  }
  engine::Vec2 farmer() const { return middleOf(level->farmerBody()); }
  // Taps the farmer and waits out the 1.5 s in which a second tap is ignored.
  ::testing::AssertionResult wakeOnce() {
    if (auto r = run->tap(farmer()); !r) return r;
    return run->wait(1.6);
  }

  std::unique_ptr<WakeupRun> run;
  Phase1_Wakeup* level = nullptr;
};

}  // namespace wakeuptest
