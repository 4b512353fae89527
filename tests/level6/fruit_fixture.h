// Level 6 on the headless runtime: the game opened on Phase6_fruitCollection with `goto`, driven
// by taps in the sky and drags between the sprites on the screen.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "levels/Phase6_fruitCollection.h"
#include "tests/fixtures/level_test.h"

namespace fruittest {

using engine::Rect;
using engine::Vec2;
using Level = Phase6_fruitCollection;

inline constexpr Vec2 kSky{120, 700};
inline constexpr const char* kRun = "tractor start run.mp3";
inline constexpr const char* kStand = "tractor standing.mp3";
inline constexpr const char* kBrake = "tractor break.mp3";
inline constexpr const char* kCollect = "collect the fruits.mp3";
inline constexpr const char* kTap = "Ph5_tap button.mp3";
inline constexpr const char* kBoxFull = "put the box on the tractor.mp3";
inline constexpr const char* kBurst = "particle_Big1.mp3";
inline const std::vector<std::string> kDeliveryLines = {"good job.mp3", "such fresh fruits.mp3",
                                                        "very good.mp3"};
inline constexpr int kFruits[] = {7, 8, 7};

class FruitTest : public pmtest::LevelTest {
 protected:
  void SetUp() override { start(1); }

  // A session with the seed, on the level.
  void start(uint64_t seed) {
    startRunner(seed);
    ASSERT_TRUE(session->run("goto Phase6_fruitCollection"));
    level = session->screen<Level>();
    ASSERT_NE(level, nullptr);
  }
  engine::Sprite* hintHand() const { return theSprite(level, "Little-Kids_Indication_Hand.png"); }
  engine::Sprite* indicator() const { return theSprite(level, "Ph6_Indicator.png"); }
  engine::Sprite* leftLeg() const { return theSprite(level, "phase6_char_leg_L.png"); }
  // The four scrolling layers, each found by a picture it holds; the world layer's tag is the stage
  // tag.
  engine::Node* skyLayer() const { return theSprite(level, "phase6_SkyBg1.png")->getParent(); }
  engine::Node* upperLayer() const { return theSprite(level, "phase6_UpBg1.png")->getParent(); }
  engine::Node* worldLayer() const { return theSprite(level, "phase6_DowenBg1.png")->getParent(); }
  engine::Node* tractorLayer() const {
    return pmtest::spritesShowing(level, "Phase6_tire.png").front()->getParent();
  }
  int stageTag() const { return worldLayer()->getTag(); }

  using LevelTest::drag;
  using LevelTest::tap;
  void tap() { tap(kSky); }
  void drag(Vec2 from, Vec2 to) { drag(from, to, 0.3); }

  // Taps the sky, a few a second, until the stage tag changes; false when it did not within the
  // number of taps.
  bool driveToNextStage(int taps = 400) {
    const int from = stageTag();
    for (int i = 0; i < taps && stageTag() == from; ++i) {
      tap();
      wait(0.1);
    }
    return stageTag() != from;
  }

  // Where a node stands on the screen.
  static Vec2 onScreen(const engine::Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
  }
  // A held fruit hangs by its lower-left corner 10 right of and 10 below the finger: this finger
  // point puts the corner on the middle of the box.
  static Vec2 fingerFor(const engine::Node* box) { return centre(box) + Vec2(-10, 10); }

  // Every fruit of the group into its box, one after the other.
  void fillBox(int group) {
    for (int i = 0; i < kFruits[group]; ++i) {
      drag(centre(level->fruit(group, i)), fingerFor(level->box(group)));
      wait(0.2);
    }
  }
  // The full box onto its place on the trailer.
  void deliver(int group) {
    drag(centre(level->box(group)), onScreen(level->loadedBox(group)));
    wait(0.3);
  }

  size_t count(const std::string& file, size_t from = 0) const {
    return session->plays({file}, from).size();
  }
  size_t countAny(const std::vector<std::string>& files, size_t from = 0) const {
    return session->plays(files, from).size();
  }

  Level* level = nullptr;
};

}  // namespace fruittest
