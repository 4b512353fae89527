// Level 2 on the headless runtime: the runner's recording services and the generated asset pack,
// an application that starts on an empty scene, and Phase2_Egg opened with `goto`. Tests drive the
// level with script lines or by placing eggs, then read the event log and the level's state.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "levels/Phase2_Egg.h"
#include "levels/autoplay/Phase2_Egg_autoplay.h"
#include "tests/fixtures/game_session.h"

namespace eggtest {

inline constexpr const char* kPrompt = "Ph2_ohh you need to collect the eggs.mp3";
inline constexpr const char* kInBasket = "Ph2_egg fall in basket.mp3";
inline constexpr const char* kSplat = "Lv12_egg splatt.mp3";
inline constexpr const char* kHen = "Ph2_hen sound.mp3";
inline constexpr const char* kPick = "Ph7_apple drag.mp3";
inline constexpr const char* kStep = "particle_small.mp3";
inline constexpr const char* kDone = "particle_Big1.mp3";
inline const std::vector<std::string> kPraiseLines = {"Ph2_aha that's perfect.mp3",
                                                      "Ph2_you're clever.mp3", "Ph2_very good.mp3",
                                                      "Ph2_good job.mp3", "Ph2_keep going.mp3"};
inline const std::vector<std::string> kCarefulLines = {"Ph2_be careful or it will break.mp3",
                                                       "Ph2_be careful.mp3"};

// One run of the runner with its own seed.
class EggRun : public pmtest::GameSession {
 public:
  explicit EggRun(uint64_t seed) : GameSession(seed) {}

  Phase2_Egg* level() const { return screen<Phase2_Egg>(); }

  size_t count(const std::string& file, size_t from = 0) const {
    return plays({file}, from).size();
  }
};

class EggTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run = std::make_unique<EggRun>(1);
    ASSERT_TRUE(run->started) << run->runner->lastError();
    ASSERT_TRUE(run->run("goto Phase2_Egg"));
    egg = run->level();
    ASSERT_NE(egg, nullptr);
  }
  void TearDown() override { run.reset(); }

  // No hens of their own: the next hen and the drops of the hen already walking are called off,
  // so that only the eggs a test drops fall.
  void quiet() {
    egg->unschedule(&Phase2_Egg::Create_Hen);
    egg->unschedule(&Phase2_Egg::Drop_Egg);
    egg->unschedule(&Phase2_Egg::Drop_Egg2);
  }
  // A new hen's egg (Create_Hen), put at the point and dropped there (Drop_Egg): it falls straight
  // down from the point as a dropped egg does. Its own scheduled drop is called off.
  engine::Node* dropEggAt(engine::Vec2 at) {
    egg->Create_Hen();
    egg->unschedule(&Phase2_Egg::Drop_Egg);
    egg->unschedule(&Phase2_Egg::Drop_Egg2);
    engine::Node* dropped = egg->latestEgg();
    dropped->setPosition(at);
    egg->Drop_Egg();
    return dropped;
  }
  // Runs frames until the egg is in a basket slot (at most `seconds`); the slot, or -1.
  int waitForCatch(int tag, double seconds = 2.0) {
    for (int i = 0; i < int(seconds * 60); ++i) {
      run->frames(1);
      const auto& tags = egg->caughtTags();
      for (size_t slot = 0; slot < tags.size(); ++slot)
        if (tags[slot] == tag) return int(slot);
    }
    return -1;
  }
  // Five eggs dropped one after another straight into the basket; false when one is not caught.
  bool catchFive() {
    for (int i = 0; i < 5; ++i)
      if (waitForCatch(dropEggAt({stripX(), 420})->getTag()) != i) return false;
    return true;
  }
  // The basket's catch strip centre x and the y above which an egg counts.
  float stripX() const { return egg->catchStrip()->getPositionX(); }
  float catchLine() const { return egg->catchStrip()->getPositionY() + 10; }

  std::unique_ptr<EggRun> run;
  Phase2_Egg* egg = nullptr;
};

}  // namespace eggtest
