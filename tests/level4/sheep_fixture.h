// Level 4 on the headless runtime: tests open the level, hold the trimmer with one finger through
// script lines and read the events and the level's sprites.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/particles/particle_system.h"
#include "engine/scene/sprite.h"
#include "levels/Phase4_SheepHairCut.h"
#include "tests/fixtures/level_test.h"

namespace sheeptest {

using engine::Rect;
using engine::Vec2;

inline constexpr Vec2 kTrimmerRest{80, 143};
inline constexpr Vec2 kShadowRest{80, 123};
inline constexpr const char* kTrimmerSound = "trimmer.mp3";
inline constexpr const char* kCareful = "be careful.mp3";
inline constexpr const char* kGoodJob = "good job.mp3";
inline constexpr const char* kPuff = "food_particle_left1.plist";
// Where each of the twenty tufts stands on the sheep, by index.
inline constexpr Vec2 kTuftHomes[20] = {{583, 393}, {567, 426}, {661, 398}, {725, 374}, {497, 326},
                                        {737, 317}, {453, 362}, {504, 297}, {664, 270}, {475, 308},
                                        {550, 255}, {492, 280}, {598, 379}, {480, 404}, {676, 339},
                                        {597, 389}, {603, 294}, {725, 275}, {595, 382}, {730, 349}};

class SheepTest : public pmtest::LevelTest {
 public:
  Phase4_SheepHairCut* open() {
    run("goto Phase4_SheepHairCut");
    Phase4_SheepHairCut* level = sheep();
    EXPECT_NE(level, nullptr);
    return level;
  }
  Phase4_SheepHairCut* sheep() const { return session->screen<Phase4_SheepHairCut>(); }
  // The level's sprite showing the image (the first, in scene order), or null.
  engine::Sprite* shown(std::string_view image) const {
    const std::vector<engine::Sprite*> all = pmtest::spritesShowing(sheep(), image);
    return all.empty() ? nullptr : all.front();
  }
  engine::Sprite* trimmer() const { return shown("phase4_hair-remover.png"); }
  engine::Sprite* trimmerShadow() const { return shown("phase4_hair-remover-sadow.png"); }
  engine::Sprite* hintHand() const { return shown("General_Indication Hand.png"); }
  // Whether the trimmer's buzz plays now: started looped and not stopped since.
  bool buzzing() const {
    const std::vector<std::string> loops = pmtest::loopsOn(sounds());
    return std::find(loops.begin(), loops.end(), "trimmer.mp3") != loops.end();
  }

  // A point on the trimmer at rest, clear of its shadow.
  Vec2 onTrimmer() const { return kTrimmerRest + Vec2(90, 20); }
  void pickUp() { down(onTrimmer()); }

  // Where the finger goes so that the held trimmer's box is centred on a point.
  Vec2 fingerOver(Vec2 p) const {
    const Rect box = trimmer()->boundingBox();
    return p - Vec2(box.size.width / 2, 0);
  }
  Vec2 tuftAt(int i) const { return kTuftHomes[i]; }
  // Tuft i: the wool pictures stand in index order.
  engine::Sprite* tuft(int i) const {
    std::vector<engine::Sprite*> wool;
    for (const char* image : {"phase4_mainsheep_wool01.png", "phase4_mainsheep_wool02.png",
                              "phase4_mainsheep_wool03.png"})
      for (engine::Sprite* s : pmtest::spritesShowing(sheep(), image)) wool.push_back(s);
    std::sort(wool.begin(), wool.end(), [](const engine::Sprite* a, const engine::Sprite* b) {
      return a->orderOfArrival() < b->orderOfArrival();
    });
    EXPECT_EQ(wool.size(), 20u);
    return size_t(i) < wool.size() ? wool[size_t(i)] : nullptr;
  }
  // A removed tuft flies off: it spins and jumps, or has landed away from its place.
  bool isRemoved(int i) const {
    const engine::Sprite* t = tuft(i);
    return t->getNumberOfRunningActions() > 0 || t->getPosition() != kTuftHomes[i];
  }
  // The tufts the trimmer's box would take with the finger at the point.
  std::vector<int> reachedFrom(Vec2 finger) const {
    const Rect box = trimmer()->boundingBox();
    const Rect there(finger.x, finger.y - box.size.height / 2, box.size.width, box.size.height);
    std::vector<int> out;
    for (int i = 0; i < 20; ++i)
      if (there.containsPoint(tuftAt(i))) out.push_back(i);
    return out;
  }
  int removedCount() const {
    int n = 0;
    for (int i = 0; i < 20; ++i) n += isRemoved(i);
    return n;
  }
  size_t puffs() const {
    size_t n = 0;
    for (const auto& child : sheep()->getChildren())
      if (auto* p = dynamic_cast<engine::ParticleSystem*>(child.get()))
        n += p->getFileName() == kPuff;
    return n;
  }
  // Holds the trimmer over every tuft in index order.
  void shearAll() {
    for (int i = 0; i < 20; ++i) move(fingerOver(tuftAt(i)));
  }

  std::vector<nlohmann::json> stops(size_t from = 0) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : session->since(from, "sound"))
      if (e.value("op", "") == "stop") out.push_back(e);
    return out;
  }
};

}  // namespace sheeptest
