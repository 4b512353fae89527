// Level 11 on the headless runtime: the runner's recording services, the generated asset pack and
// the game's screens. Tests drive the level with drags computed from the sprites on the screen,
// then read the events and the scene graph.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "levels/Phase11_Cat.h"
#include "tests/fixtures/level_test.h"

namespace cattest {

using engine::Rect;
using engine::Vec2;

inline constexpr Vec2 kSpots[] = {{764, 187}, {202, 205}, {541, 220}};
inline constexpr Vec2 kBowlHomes[] = {{876, 671}, {627, 679}, {480, 658}};
inline constexpr const char* kMeows[] = {"Ph11_Cat_3.mp3", "Ph11_Cat_1.mp3", "Ph11_Cat_2.mp3"};
inline constexpr const char* kEnjoyingLines[] = {"Ph11_ahha they are enjoying the milk.mp3",
                                                 "Ph11_they are so happy.mp3",
                                                 "Ph11_they enjoyed it.mp3"};
inline constexpr const char* kHelpLines[] = {
    "Ph11_you help the cats.mp3", "Ph11_you help the kittys.mp3", "Ph11_they are so happy.mp3"};
inline constexpr float kBelowFinger = 80;

class CatTest : public pmtest::LevelTest {
 public:
  Phase11_Cat* open() {
    run("goto Phase11_Cat");
    Phase11_Cat* l = level();
    EXPECT_NE(l, nullptr);
    return l;
  }
  Phase11_Cat* level() const { return session->screen<Phase11_Cat>(); }
  engine::Sprite* hintHand() const { return theSprite(level(), "Little-Kids_Indication_Hand.png"); }
  // Bowl b (0 to 2) shows "ph11_Bowl_<b + 1>.png" and its shadow "ph11_Bowl_<b + 1>_Shedow.png";
  // the three spots show bowl 1's picture too, but are never shown.
  engine::Sprite* bowl(int b) const {
    if (b > 0) return theSprite(level(), "ph11_Bowl_" + std::to_string(b + 1) + ".png");
    return theShownSprite(level(), "ph11_Bowl_1.png");
  }
  engine::Sprite* bowlShadow(int b) const {
    return theSprite(level(), "ph11_Bowl_" + std::to_string(b + 1) + "_Shedow.png");
  }
  engine::Sprite* spot(int k) const {
    std::vector<engine::Sprite*> spots;
    for (engine::Sprite* s : pmtest::spritesShowing(level(), "ph11_Bowl_1.png"))
      if (!s->isVisible()) spots.push_back(s);
    EXPECT_EQ(spots.size(), 3u) << "three spots";
    return size_t(k) < spots.size() ? spots[size_t(k)] : nullptr;
  }
  engine::ParticleSystem* smallBurst() const {
    return theParticles(level(), "Particle_Task_Complete.plist");
  }

  // Brings bowl b (0 to 2) down onto spot k: the finger ends 80 above the spot.
  void feed(int b, int k) { drag(centre(bowl(b)), kSpots[k] + Vec2(0, kBelowFinger)); }
  // A tap on the cat's body that misses its face and the bowls.
  Vec2 onCat(int i) const {
    const Rect box = level()->cat(i).body->worldBoundingBox();
    return {box.midX(), box.maxY() - 8};
  }

  std::vector<std::string> played(size_t from = 0) const { return session->played(from); }
  template <size_t N>
  size_t countAnyOf(const char* const (&files)[N], size_t from = 0) const {
    size_t n = 0;
    for (const std::string& p : played(from))
      n += std::find(std::begin(files), std::end(files), p) != std::end(files);
    return n;
  }
  double timeOf(const std::string& file, size_t from = 0) const {
    const nlohmann::json e = session->playOf(file, from);
    return e.is_null() ? -1 : e.value("t", 0.0);
  }
};

}  // namespace cattest
