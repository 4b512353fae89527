// Level 13 on the headless runtime. Tests carry the tools as a finger does: the finger takes a
// tool at its place, then moves a few design units each frame so that the tool's working part
// (the middle of the carried picture; for the shower, the spot where its water lands) passes
// through the given points, and lifts. The helpers read the sprites of the scene graph by image.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/particles/particle_system.h"
#include "engine/scene/sprite.h"
#include "levels/Phase13_Wash.h"
#include "tests/fixtures/level_test.h"

namespace washtest {

using engine::Rect;
using engine::Vec2;

enum Tool { kSoap, kPanel, kTowel, kWheel, kShower };
inline constexpr std::array<Vec2, 5> kHomes{
    {{137.647f, 170}, {339.334f, 170}, {559.990f, 170}, {707.688f, 170}, {892.514f, 170}}};
inline constexpr Vec2 kWheelPlace{165.533f, 287.047f};
inline constexpr Vec2 kTrolley{816.476f, 333.984f};
inline constexpr Vec2 kParked{100000, 100000};
inline constexpr Vec2 kWaterFromFinger{-25, -75};
inline constexpr Vec2 kAway{900, 650};  // over no target
// A towel held this low wipes no drop.
inline constexpr float kBelowTheDrops = 250;

// Rows across the truck, swept alternately left to right and back.
inline std::vector<Vec2> zigzag(std::initializer_list<float> rows, float left = 100,
                                float right = 625) {
  std::vector<Vec2> path;
  bool rightwards = true;
  for (float y : rows) {
    path.push_back({rightwards ? left : right, y});
    path.push_back({rightwards ? right : left, y});
    rightwards = !rightwards;
  }
  return path;
}

struct Played {
  double t;
  std::string file;
};

class WashTest : public pmtest::LevelTest {
 public:
  // --- the level ---

  Phase13_Wash* open() {
    run("goto Phase13_Wash");
    Phase13_Wash* level = wash();
    EXPECT_NE(level, nullptr);
    return level;
  }
  Phase13_Wash* wash() const { return session->screen<Phase13_Wash>(); }
  std::string runningScreen() const { return session->runningScreen(); }

  std::vector<engine::Sprite*> sprites(std::string_view image) const {
    return pmtest::spritesShowing(wash(), image);
  }
  engine::Sprite* sprite(std::string_view image) const {
    std::vector<engine::Sprite*> all = sprites(image);
    return all.empty() ? nullptr : all.front();
  }
  static std::string toolImage(int tool, const char* suffix = "") {
    return "Phase_13_Tool_" + std::to_string(tool + 1) + suffix + ".png";
  }
  engine::Sprite* resting(int tool) const { return sprite(toolImage(tool)); }
  engine::Sprite* shadow(int tool) const { return sprite(toolImage(tool, "_Shadow")); }
  engine::Sprite* moving(int tool) const { return sprite(toolImage(tool, "_Move")); }
  // Drops and bubbles in index order (the scene order of the build step).
  std::vector<engine::Sprite*> drops() const { return sprites("Phase13_Drop.png"); }
  std::vector<engine::Sprite*> bubbles() const { return sprites("Phase13_Bubbles.png"); }
  engine::Sprite* tyre1() const { return sprites("Phase13_Tyre.png").front(); }
  engine::Sprite* panel() const { return sprite("Phase13_Troli_Front.png"); }
  engine::Sprite* dirt() const { return sprite("Phase_13_Car_Dust.png"); }
  size_t completionBursts() const {
    size_t n = 0;
    if (Phase13_Wash* level = wash())
      for (const auto& child : level->getChildren())
        if (auto* p = dynamic_cast<engine::ParticleSystem*>(child.get()))
          n += p->getFileName() == "View_Done_Particle.plist";
    return n;
  }
  engine::ParticleSystem* spray() const {
    for (const auto& child : wash()->getChildren())
      if (auto* p = dynamic_cast<engine::ParticleSystem*>(child.get());
          p && p->getFileName() == "Showerprtcl3.plist")
        return p;
    return nullptr;
  }

  // The drops that show at full strength.
  std::vector<int> shownDrops() const {
    std::vector<int> out;
    std::vector<engine::Sprite*> all = drops();
    for (size_t k = 0; k < all.size(); ++k)
      if (all[k]->getOpacity() == 255) out.push_back(int(k));
    return out;
  }

  // --- carrying tools ---

  // From the finger to the tool's working part: the middle of the carried picture (held at its
  // bottom-right corner), or where the shower's water lands.
  Vec2 workingFromFinger(int tool) const {
    if (tool == kShower) return kWaterFromFinger;
    const Rect box = moving(tool)->boundingBox();
    return {-box.size.width / 2, box.size.height / 2};
  }

  // Takes the tool at its place and carries its working part through the points, `step` design
  // units a frame; lifts at the end unless told to hold on.
  void carry(int tool, const std::vector<Vec2>& points, float step = 8, bool lift = true) {
    const Vec2 offset = workingFromFinger(tool);
    Vec2 finger = kHomes[size_t(tool)];
    std::string script = "down 1 " + point(finger) + "\n";
    for (Vec2 target : points) {
      const Vec2 to = target - offset;
      const float d = std::hypot(to.x - finger.x, to.y - finger.y);
      const int n = std::max(1, int(std::ceil(d / step)));
      const Vec2 from = finger;
      for (int i = 1; i <= n; ++i) {
        finger = from + (to - from) * (float(i) / float(n));
        script += "move 1 " + point(finger) + "\n";
      }
    }
    if (lift) script += "up 1 " + point(finger) + "\n";
    lastFinger = finger;
    run(script);
  }

  // Whole chores, as a child does them.
  void soapTheTruck() { carry(kSoap, zigzag({560, 470, 380, 290})); }
  void showerTheTruck() {
    for (int pass = 0; pass < 3 && resting(kTowel)->getOpacity() != 255; ++pass)
      carry(kShower, zigzag({580, 520, 460, 400, 340, 280}), 5);
    wait(1.1);  // the last drops finish fading in
  }
  void fitWheel() { carry(kWheel, {kWheelPlace}, 12); }
  void fitPanel() { carry(kPanel, {kTrolley}, 12); }
  void wipeDrops(const std::vector<int>& which) {
    std::vector<Vec2> points;
    std::vector<engine::Sprite*> all = drops();
    // Up from below the truck, so that the way there wipes nothing.
    if (!which.empty()) points.push_back({all[size_t(which[0])]->getPosition().x, kBelowTheDrops});
    for (int k : which) points.push_back(all[size_t(k)]->getPosition());
    carry(kTowel, points, 8);
  }

  // --- events ---

  std::vector<Played> played(size_t from = 0) const {
    std::vector<Played> out;
    for (const auto& e : session->since(from, "sound"))
      if (e.value("op", "") == "play") out.push_back({e.value("t", 0.0), e.value("file", "")});
    return out;
  }
  std::vector<nlohmann::json> sounds(std::string_view op, size_t from = 0) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : session->since(from, "sound"))
      if (e.value("op", "") == op) out.push_back(e);
    return out;
  }
  std::vector<nlohmann::json> eventsOf(std::string_view ev, size_t from = 0) const {
    return session->since(from, ev);
  }

  Vec2 lastFinger;
};

}  // namespace washtest
