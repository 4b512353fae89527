// Level 3 on the headless runtime: the runner's recording services, the generated asset pack and
// the game's screens and play-throughs. Tests drive the level with script lines and drags computed
// from the sprites on the screen, then read the events and the scene graph.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/particles/particle_system.h"
#include "engine/scene/sprite.h"
#include "levels/Phase3_Farming.h"
#include "tests/fixtures/level_test.h"

namespace farmtest {

using engine::Rect;
using engine::Vec2;

inline constexpr Vec2 kHoles[] = {{127, 315}, {358, 192}, {588, 357}, {792, 188}};
inline constexpr Vec2 kShovelRest{50, 600};  // the shovel's top-left corner at rest

inline constexpr const char* kPraiseLines[] = {
    "good work.mp3",      "very good.mp3",      "Lv12_good job.mp3",    "PH7_hmm good job.mp3",
    "Ph8_smart work.mp3", "Ph2_keep going.mp3", "Ph2_you're clever.mp3"};

inline bool isPraise(const std::string& file) {
  return std::find(std::begin(kPraiseLines), std::end(kPraiseLines), file) !=
         std::end(kPraiseLines);
}

struct Played {
  double t;
  std::string file;
};

// The helpers are public so that case tables can name them.
class FarmingTest : public pmtest::LevelTest {
 public:
  // --- the level ---

  Phase3_Farming* open() {
    run("goto Phase3_Farming");
    Phase3_Farming* level = farming();
    EXPECT_NE(level, nullptr);
    return level;
  }
  Phase3_Farming* farming() const { return session->screen<Phase3_Farming>(); }

  // The level's sprites showing the image, in scene order (shown or not).
  std::vector<engine::Sprite*> sprites(std::string_view image) const {
    return pmtest::spritesShowing(farming(), image);
  }
  engine::Sprite* sprite(std::string_view image) const {
    std::vector<engine::Sprite*> all = sprites(image);
    return all.empty() ? nullptr : all.front();
  }
  // The sprite of the image nearest to a design point (the hole's own marker, heap, ...).
  engine::Sprite* nearest(std::string_view image, Vec2 to) const {
    engine::Sprite* best = nullptr;
    float bestDistance = 0;
    for (engine::Sprite* s : sprites(image)) {
      const Rect box = s->worldBoundingBox();
      const float d = std::hypot(box.midX() - to.x, box.midY() - to.y);
      if (!best || d < bestDistance) best = s, bestDistance = d;
    }
    return best;
  }
  engine::Sprite* shovel() const {
    engine::Sprite* s = sprite("Phase_3_Showel01.png");
    return s ? s : sprite("Phase_3_Showel03.png");
  }
  engine::Sprite* bag() const { return sprite("Phase3_Polythin.png"); }
  engine::Sprite* can() const { return sprite("Phase_3_Kettle.png"); }
  engine::Sprite* carrot(int n) const {
    return sprite("Phase_3_BCarrot0" + std::to_string(n) + ".png");
  }
  engine::Sprite* basketCarrot(int n) const {
    return sprite("Phase_3_Carrot0" + std::to_string(n) + ".png");
  }
  size_t particleSystems(std::string_view file) const {
    size_t n = 0;
    if (Phase3_Farming* level = farming())
      for (const auto& child : level->getChildren())
        if (auto* p = dynamic_cast<engine::ParticleSystem*>(child.get()))
          n += p->getFileName() == file;
    return n;
  }

  static Vec2 centre(const engine::Node* node) {
    const Rect box = node->worldBoundingBox();
    return {box.midX(), box.midY()};
  }
  static float b() { return 1.0f; }

  // --- tool moves as a player makes them ---

  // Where the finger ends when a tool held by its top-left corner covers a point with its middle.
  static Vec2 holdingCornerOver(const engine::Node* tool, Vec2 target) {
    const Rect box = tool->worldBoundingBox();
    return target + Vec2(-box.size.width / 2, box.size.height / 2);
  }
  void digAt(int hole) { drag(centre(shovel()), holdingCornerOver(shovel(), kHoles[hole])); }
  void sowAt(int hole) { drag(centre(bag()), holdingCornerOver(bag(), kHoles[hole])); }
  void coverAt(int hole) {
    drag(centre(shovel()),
         holdingCornerOver(shovel(),
                           centre(nearest("Khadda_Out.png", kHoles[hole] + Vec2(96, 76)))));
  }
  // The can is held by its back (anchor (0, 0.5)): its middle comes over the point.
  Vec2 canOver(Vec2 target) const {
    return target - Vec2(can()->worldBoundingBox().size.width / 2, 0);
  }
  void waterAt(int hole) {
    drag(centre(can()), canOver(centre(nearest("Khadda_Down.png", kHoles[hole]))));
  }

  // Whole stages, played with the waits the animations need.
  void reachDigging() { wait(3.2); }  // the shovel slides in
  void reachSowing() {
    digAll();
    wait(5.4);  // the bag comes 0.6 + 2.0 + 3.0 + 1.0 s after the last dig
  }
  void reachCovering() {
    reachSowing();
    sowRest();
    wait(4.6);  // the shovel comes 1.8 + 1.0 + 3.0 + 1.0 s after the last sowing
  }
  void reachWatering() {
    reachCovering();
    coverRest();
    wait(5.5);  // the can comes 1.6 + 1.0 + 3.0 + 1.0 s after the last covering
  }
  void reachBasket() {
    reachWatering();
    waterRest();
    wait(3.0);  // the basket comes 1.0 + 1.5 + 1.0 s after the last watering
  }
  void digAll() {
    reachDigging();
    for (int hole = 0; hole < 4; ++hole)
      for (int k = 0; k < 3; ++k) {
        digAt(hole);
        wait(2.0);
      }
  }
  // The rest of a stage: each hole until it is done.
  void sowRest() {
    for (int hole = 0; hole < 4; ++hole) {
      if (nearest("Phase3_Seeds.png", kHoles[hole])->isVisible()) continue;
      sowAt(hole);
      wait(3.1);
    }
  }
  void coverRest() {
    for (int hole = 0; hole < 4; ++hole)
      for (int k = 0; k < 3 && nearest("Khadda_Down.png", kHoles[hole])->getScale() < 1.0f; ++k) {
        coverAt(hole);
        wait(1.8);
      }
  }
  void waterRest() {
    for (int hole = 0; hole < 4; ++hole) {
      engine::Sprite* c = carrot(hole + 1);
      if (c->getNumberOfRunningActions() > 0 || c->getPositionY() > kHoles[hole].y - 40) continue;
      waterAt(hole);
      wait(1.5);
    }
  }

  // Carries carrot n over its place in the basket.
  void carry(int n) {
    const Vec2 place =
        basketCarrot(n)->getParent()->convertToWorldSpace(basketCarrot(n)->getPosition());
    drag(centre(carrot(n)), place, 0.4);
  }

  // --- events ---

  // The sounds played since `from`, with their times.
  std::vector<Played> played(size_t from = 0) const {
    std::vector<Played> out;
    for (const auto& e : session->since(from, "sound"))
      if (e.value("op", "") == "play") out.push_back({e.value("t", 0.0), e.value("file", "")});
    return out;
  }
  size_t countPraise(size_t from = 0) const {
    size_t n = 0;
    for (const Played& p : played(from)) n += isPraise(p.file);
    return n;
  }
  std::vector<nlohmann::json> eventsOf(std::string_view ev, size_t from = 0) const {
    return session->since(from, ev);
  }
};

}  // namespace farmtest
