// Level 8 on the headless runtime: tests open the level, tap the teats through script lines and
// read the events and the level's sprites.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/sprite.h"
#include "levels/Phase8_CowMilk.h"
#include "tests/fixtures/level_test.h"

namespace cowtest {

using engine::Rect;
using engine::Vec2;

inline constexpr const char* kMilkSound = "Ph8_cow milk.mp3";
inline constexpr const char* kFirstLine = "Ph8_hey you need to milk the cow.mp3";
inline constexpr const char* kAllFull = "Ph8_wow all the bottles are full.mp3";
inline constexpr const char* kPraiseLines[] = {"Ph8_doing very nicely.mp3", "Ph8_keep going.mp3",
                                               "Ph8_smart work.mp3", "Ph8_you very smart.mp3"};
// Where the four bottles (and their milk) stand, in teat order.
inline constexpr Vec2 kBottles[] = {{883, 304}, {778, 299}, {712, 304}, {832, 296}};
// The milk's height after each tap.
inline constexpr float kFill[] = {0, 0.3f, 0.5f, 0.7f, 0.9f, 1.0f};

inline bool isPraise(const std::string& file) {
  return std::find(std::begin(kPraiseLines), std::end(kPraiseLines), file) !=
         std::end(kPraiseLines);
}

class CowTest : public pmtest::LevelTest {
 public:
  Phase8_CowMilk* open() {
    run("goto Phase8_CowMilk");
    Phase8_CowMilk* level = cow();
    EXPECT_NE(level, nullptr);
    return level;
  }
  // Open, past the first prompt's protection and the start of the hint.
  Phase8_CowMilk* openAndSettle() {
    Phase8_CowMilk* level = open();
    wait(2.1);
    return level;
  }
  Phase8_CowMilk* cow() const { return session->screen<Phase8_CowMilk>(); }
  engine::Sprite* hintHand() const { return theSprite(cow(), "Little-Kids_Indication_Hand.png"); }
  engine::Sprite* backCowBody() const { return theSprite(cow(), "backCow_body.png"); }
  engine::Sprite* backCowFace() const { return theSprite(cow(), "backCow_face.png"); }
  engine::ParticleSystem* smallBurst() const {
    return theParticles(cow(), "Particle_Task_Complete.plist");
  }
  // Teat i (0 to 3) shows "Cow_MIlk_Obj_<i + 1>.png"; the four streams and the four bottles' milk
  // show one picture each, in teat order.
  engine::Sprite* teat(int i) const {
    return theSprite(cow(), "Cow_MIlk_Obj_" + std::to_string(i + 1) + ".png");
  }
  engine::Sprite* stream(int i) const { return fourth("Cow_MIlk.png", i); }
  engine::Sprite* bottleMilk(int i) const { return fourth("ph8_Milk_Bottle_Milk.png", i); }
  engine::Sprite* fourth(std::string_view image, int i) const {
    const std::vector<engine::Sprite*> all = pmtest::spritesShowing(cow(), image);
    EXPECT_EQ(all.size(), 4u) << image;
    return size_t(i) < all.size() ? all[size_t(i)] : nullptr;
  }
  engine::Sprite* backCowTail() const { return theSprite(cow(), "backCow_tail.png"); }

  // Low on the teat (0-based), where it hangs free of the udder.
  Vec2 onTeat(int i) const {
    const Rect box = teat(i)->worldBoundingBox();
    return {box.midX(), box.minY() + 0.25f * box.size.height};
  }
  void tapTeat(int i) { tap(onTeat(i)); }
  // Taps the teat until its bottle is full, a little slower than the praise throttle allows.
  void fill(int i, double pause = 0.2) {
    while (cow()->tapCount(i) < 5) {
      tapTeat(i);
      wait(pause);
    }
  }

  size_t countPraise(size_t from = 0) const {
    size_t n = 0;
    for (const std::string& f : session->played(from)) n += isPraise(f);
    return n;
  }
  size_t countLogged(const std::string& text, size_t from = 0) const {
    size_t n = 0;
    for (const auto& e : session->since(from, "log")) n += e.value("text", "") == text;
    return n;
  }
  std::vector<nlohmann::json> stops(size_t from = 0) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : session->since(from, "sound"))
      if (e.value("op", "") == "stop") out.push_back(e);
    return out;
  }
  bool isParked(const engine::Node* node) const { return node->getPositionX() > 10000; }
};

}  // namespace cowtest
