// Level 2 on the shared level fixture, opened with `goto`. Tests drive the level with script lines
// or by placing eggs, then read the event log and the level's state.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "levels/Phase2_Egg.h"
#include "levels/autoplay/Phase2_Egg_autoplay.h"
#include "tests/fixtures/level_test.h"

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

class EggTest : public pmtest::LevelTest {
 protected:
  void SetUp() override {
    startRunner(1);
    run("goto Phase2_Egg");
    egg = session->screen<Phase2_Egg>();
    ASSERT_NE(egg, nullptr);
  }

  // The basket, its catch strip and the two hint arrows, by their pictures.
  engine::Sprite* basketFront() const { return theSprite(egg, "Ph2_basket_front.png"); }
  engine::Sprite* basketBack() const { return theSprite(egg, "Ph2_basket_back.png"); }
  engine::Sprite* catchStrip() const { return theSprite(egg, "Ph2_basket_Touch.png"); }
  engine::Sprite* leftArrow() const { return theSprite(egg, "Ph2_Hint_L.png"); }
  engine::Sprite* rightArrow() const { return theSprite(egg, "Ph2_Hint_R.png"); }
  engine::ParticleSystem* smallBurst() const {
    return theParticles(egg, "Particle_Task_Complete.plist");
  }
  engine::ParticleSystem* completionBurst() const {
    return theParticles(egg, "View_Done_Particle.plist");
  }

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
      frames(1);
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
  float stripX() const { return catchStrip()->getPositionX(); }
  float catchLine() const { return catchStrip()->getPositionY() + 10; }

  Phase2_Egg* egg = nullptr;
};

}  // namespace eggtest
