// Level 1 on the shared level fixture, opened with `goto`. Tests drive the level with script
// lines (taps in design units) and read the event log and the level's nodes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/particles/particle_system.h"
#include "levels/Phase1_Wakeup.h"
#include "tests/fixtures/level_test.h"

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

class WakeupTest : public pmtest::LevelTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(PM_BUILD_DIR "/assets/phase1_char1_obj-01.png"))
        << "build the asset pack first (the `assets` target)";
    open(1);
  }
  // A fresh session with its own seed, on the level.
  void open(uint64_t seed) {
    startRunner(seed);
    run("goto Phase1_Wakeup");
    level = session->screen<Phase1_Wakeup>();
    ASSERT_NE(level, nullptr);
  }

  static engine::Vec2 middleOf(const engine::Node* node) {
    const engine::Rect box = node->boundingBox();
    return {box.midX(), box.midY()};
  }
  // The farmer's parts by their pictures; the body stands in its group, the head in its own.
  engine::Sprite* farmerBody() const { return shown("phase1_char1_obj-01.png"); }
  engine::Node* headGroup() const { return shown("phase1_char1_obj-02.png")->getParent(); }
  engine::Sprite* leftHand() const { return shown("phase1_char1_hand_L.png"); }
  engine::Sprite* rightHand() const { return shown("phase1_char1_hand_R.png"); }
  engine::Sprite* leftRaisedHand() const { return shown("phase1_char1_handup_L.png"); }
  engine::Sprite* rightRaisedHand() const { return shown("phase1_char1_handup_R.png"); }
  engine::Vec2 farmer() const { return middleOf(farmerBody()); }
  engine::Sprite* hintHand() const { return theSprite(level, "General_Indication Hand.png"); }
  // A picture of the farm shown once.
  engine::Sprite* shown(std::string_view image) const { return theSprite(level, image); }
  std::vector<engine::ParticleSystem*> particlesOf(std::string_view file) const {
    return LevelTest::particlesOf(level, file);
  }
  // The two twinkles in the sky, the three snores and the stars.
  std::vector<engine::ParticleSystem*> shines() const {
    return particlesOf("avilableLevelShines.plist");
  }
  std::vector<engine::ParticleSystem*> snores() const { return particlesOf("snooz1.plist"); }
  engine::ParticleSystem* stars() const {
    const auto all = particlesOf("acfuelOverload.plist");
    return all.empty() ? nullptr : all.front();
  }
  // Taps the farmer and waits out the 1.5 s in which a second tap is ignored.
  void wakeOnce() {
    tap(farmer());
    wait(1.6);
  }

  Phase1_Wakeup* level = nullptr;
};

}  // namespace wakeuptest
