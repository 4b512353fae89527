// Level 5 on the headless runtime. Tests drive the pig bath with script lines: a pig dragged by
// its body, and a tool rubbed row by row over the pig in the tub, one move per frame, as a child
// does; then they read the events, the sprites and the level's stage.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/sprite.h"
#include "levels/Phase5.h"
#include "tests/fixtures/level_test.h"

namespace bathtest {

using engine::Rect;
using engine::Vec2;

inline constexpr Vec2 kSoapHome{940, 150};
inline constexpr Vec2 kShowerHome{890, 250};
inline constexpr Vec2 kTowelHome{790, 170};
inline constexpr Vec2 kTools[] = {kSoapHome, kShowerHome, kTowelHome};
// A point on each pig's body in its row, and where it lands in the tub from there.
inline constexpr Vec2 kPigBodies[] = {{150, 250}, {400, 250}, {640, 250}};
// Dragging a pig by this much from its row lifts it over the tub, above the tub's middle.
inline constexpr Vec2 kIntoTub[] = {{610, 270}, {400, 270}, {170, 270}};
// The pig in the tub (pigs 2 and 3 are narrower than pig 1).
inline constexpr Rect kPigInTub{690, 420, 310, 200};

class BathTest : public pmtest::LevelTest {
 public:
  using LevelTest::drag;
  void drag(Vec2 from, Vec2 to) { drag(from, to, 0.5); }

  // --- the level ---

  Phase5* open() {
    run("goto Phase5");
    Phase5* level = bath();
    EXPECT_NE(level, nullptr);
    wait(0.5);
    return level;
  }
  Phase5* bath() const { return session->screen<Phase5>(); }
  std::string runningScreen() const { return session->runningScreen(); }
  std::vector<engine::Sprite*> sprites(std::string_view image) const {
    return pmtest::spritesShowing(bath(), image);
  }
  engine::Sprite* sprite(std::string_view image) const {
    std::vector<engine::Sprite*> all = sprites(image);
    return all.empty() ? nullptr : all.front();
  }
  engine::Sprite* tool(int t) const { return sprite("phs5_Tool" + std::to_string(t) + ".png"); }
  engine::Node* container(int pig) const {
    engine::Sprite* belly = sprite("phs5_char" + std::to_string(pig) + "_belly.png");
    return belly ? belly->getParent() : nullptr;
  }
  std::vector<engine::Sprite*> bubbles() const { return sprites("phs5_soap_bubble.png"); }
  std::vector<engine::Sprite*> drops() const { return sprites("phs5_drop.png"); }
  int count(const std::vector<engine::Sprite*>& all, bool (*test)(engine::Sprite*)) const {
    int n = 0;
    for (engine::Sprite* s : all) n += test(s);
    return n;
  }

  // Drags pig n from its row over the tub and lets go; waits until it has landed.
  void pigIntoTub(int n) {
    drag(kPigBodies[n - 1], kPigBodies[n - 1] + kIntoTub[n - 1], 0.5);
    wait(0.6);
  }
  // Takes the tool and rubs it over the area row by row, one move per frame; lets go at the end,
  // or as soon as the tool's stage is over. `rows` limits the sweep to its first rows.
  void rub(int t, Rect area = kPigInTub, int rows = 1000) {
    const int32_t stage = bath()->toolStage();
    down(kTools[t - 1]);
    bool leftToRight = true;
    Vec2 at = kTools[t - 1];
    int row = 0;
    for (float y = area.maxY(); y >= area.minY() && row < rows; y -= 16, ++row) {
      for (int i = 0; i <= int(area.size.width / 12); ++i) {
        const float x =
            leftToRight ? area.minX() + 12.0f * float(i) : area.maxX() - 12.0f * float(i);
        at = {x, y};
        move(at);
        if (bath()->toolStage() != stage) break;
      }
      leftToRight = !leftToRight;
      if (bath()->toolStage() != stage) break;
    }
    up(at);
  }
  // One whole stage with the tool: rubs until the tool has gone home by itself.
  void finishStage(int t) {
    for (int attempt = 0; attempt < 4 && bath()->toolStage() == stageOf(t); ++attempt) {
      rub(t);
      wait(0.6);
    }
    wait(1.0);
  }
  static int32_t stageOf(int t) { return t == 1 ? 3 : t == 2 ? 1 : 2; }
  // Washes pig n from its row to its jump away.
  void washPig(int n) {
    pigIntoTub(n);
    for (int t = 1; t <= 3; ++t) finishStage(t);
    wait(1.2);
  }
};

}  // namespace bathtest
