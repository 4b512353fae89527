// Level 14 on the headless runtime: the runner's recording services, the generated asset pack and
// the game's screens and play-throughs. Tests open Phase14_GoodNight with `goto`, carry the foods
// to the farmer's mouth with script lines computed from the sprites, then read the events and the
// level's state.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/sprite.h"
#include "levels/Phase14_GoodNight.h"
#include "tests/fixtures/level_test.h"

namespace goodnighttest {

using engine::Rect;
using engine::Vec2;
using Obj = Phase14_GoodNight::Obj;

inline constexpr Vec2 kMouth{191, 340};
inline constexpr Vec2 kFoodPlaces[] = {{208, 164}, {118, 174}, {161, 166}, {253, 191}};

class GoodNightTest : public pmtest::LevelTest {
 public:
  static void expectNear(Vec2 actual, Vec2 expected, float within = 0.5f) {
    EXPECT_NEAR(actual.x, expected.x, within);
    EXPECT_NEAR(actual.y, expected.y, within);
  }

  // --- the level ---

  Phase14_GoodNight* open() {
    run("goto Phase14_GoodNight");
    Phase14_GoodNight* level = goodNight();
    EXPECT_NE(level, nullptr);
    return level;
  }
  Phase14_GoodNight* goodNight() const { return session->screen<Phase14_GoodNight>(); }
  std::string runningScreen() const { return session->runningScreen(); }
  // The first sprite of the level showing the image, or null.
  engine::Sprite* sprite(std::string_view image) const {
    std::vector<engine::Sprite*> all = pmtest::spritesShowing(goodNight(), image);
    return all.empty() ? nullptr : all.front();
  }
  // The effect id of the last looped play of the file, or 0.
  uint32_t loopId(const std::string& file) const {
    uint32_t id = 0;
    for (const auto& e : session->since(0, "sound"))
      if (e.value("op", "") == "play" && e.value("loop", false) && e.value("file", "") == file)
        id = e.value("id", 0u);
    return id;
  }

  // The finger's end that brings the food (held by its bottom-right corner) over the mouth.
  Vec2 fingerOverMouth(int food) const {
    const Rect box = goodNight()->food(food)->worldBoundingBox();
    return kMouth + Vec2(box.size.width / 2, -box.size.height / 2);
  }
  // Carries the food from its place on the table to the mouth and lets go.
  void feed(int food) { drag(centre(goodNight()->food(food)), fingerOverMouth(food)); }
  // Feeds all four, each once the last one is eaten; returns the time the last one went down.
  double feedAll() {
    double last = 0;
    for (int food = Phase14_GoodNight::GreenApple; food <= Phase14_GoodNight::MilkBottle; ++food) {
      feed(food);
      last = now();
      if (food < Phase14_GoodNight::MilkBottle) wait(3.0);  // setMove 3.0 s after a bite
    }
    return last;
  }
  // Feeds all four and waits until the farmer is sleepy.
  void reachSleepy() {
    feedAll();
    wait(4.0 + 0.05);  // milkComplete 4.0 s after the last food
  }

  // --- events ---

  std::vector<nlohmann::json> sounds(size_t from = 0) const {
    return session->since(from, "sound");
  }
  // The particle systems of the level made from the file.
  std::vector<engine::ParticleSystem*> systems(std::string_view file) const {
    std::vector<engine::ParticleSystem*> out;
    for (const auto& child : goodNight()->getChildren())
      if (auto* p = dynamic_cast<engine::ParticleSystem*>(child.get());
          p && p->getFileName() == file)
        out.push_back(p);
    return out;
  }
};

}  // namespace goodnighttest
