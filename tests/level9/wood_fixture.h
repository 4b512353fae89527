// Level 9 on the headless runtime. Tests saw with one move per frame between two points over the
// log, carry pieces found by their tags, then read the events, the sprites and the level's counts.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/sprite.h"
#include "engine/text/label.h"
#include "levels/Phase9_Wood.h"
#include "tests/fixtures/level_test.h"

namespace woodtest {

using engine::Rect;
using engine::Vec2;

inline constexpr Vec2 kSawRest{540, 282};
inline constexpr Vec2 kBasketMiddle{136, 444};
inline constexpr float kStrokeLeft = 470;
inline constexpr float kStrokeRight = 610;
// The tag of the first cut piece (each later piece one more) and of a piece in the basket.
inline constexpr int kFirstPiece = 10000;
inline constexpr int kInBasket = 1000000;

using pmtest::loopsOn;

class WoodTest : public pmtest::LevelTest {
 public:
  // --- the level ---

  Phase9_Wood* open() {
    run("goto Phase9_Wood");
    Phase9_Wood* level = wood();
    EXPECT_NE(level, nullptr);
    wait(0.2);
    return level;
  }
  Phase9_Wood* wood() const { return session->screen<Phase9_Wood>(); }
  std::string runningScreen() const { return session->runningScreen(); }
  engine::Sprite* sprite(std::string_view image) const {
    std::vector<engine::Sprite*> all = pmtest::spritesShowing(wood(), image);
    return all.empty() ? nullptr : all.front();
  }
  engine::Sprite* saw() const { return sprite("Ph9_saw.png"); }
  engine::Sprite* log() const { return sprite("Ph9_Wood_part_6.png"); }
  engine::Sprite* cutPart() const { return sprite("Ph9_Wood_part_1.png"); }
  engine::Node* piece(int tag) const { return wood()->getChildByTag(tag); }
  engine::Label* countLabel() const {
    for (const auto& child : wood()->getChildren())
      if (auto* label = dynamic_cast<engine::Label*>(child.get())) return label;
    return nullptr;
  }
  // The number of pieces wanted, as the label shows it (-1 without a label).
  int wantedShown() const {
    const engine::Label* label = countLabel();
    return label ? std::stoi(label->getString()) : -1;
  }
  // The pieces cut so far: each stays on the screen with a piece's tag, on the ground or in the
  // basket (the wood's end shows the same image untagged).
  size_t piecesCut() const {
    size_t n = 0;
    for (engine::Sprite* s : pmtest::spritesShowing(wood(), "Ph9_Wood_part_main.png"))
      n +=
          s->getTag() == kInBasket || (s->getTag() >= kFirstPiece && s->getTag() < kFirstPiece + 5);
    return n;
  }
  // Whether the jigsaw is heard: its loop started and not stopped since.
  bool jigsawOn() const {
    const std::vector<std::string> on = loopsOn(sounds());
    return std::find(on.begin(), on.end(), "Ph9_jigsaw drag.mp3") != on.end();
  }

  // Takes the saw and makes `moves` counted strokes back and forth; lets go unless told not to.
  void sawStrokes(int moves, bool letGo = true) {
    const Vec2 grip = centre(saw());
    down(grip);
    float x = grip.x;
    bool right = true;
    for (int i = 0; i < moves; ++i) {
      x += right ? 14.0f : -14.0f;
      if (x >= kStrokeRight) x = kStrokeRight, right = false;
      if (x <= kStrokeLeft) x = kStrokeLeft, right = true;
      move({x, grip.y});
    }
    if (letGo) up({x, grip.y});
  }
  // One whole cut: 201 strokes, then the rest of touches and the piece's fall.
  void cutOnce() {
    sawStrokes(201);
    wait(1.05);
  }
  // Carries the piece with the tag towards the basket in `steps` moves, one a frame, and lets go.
  void carry(int tag, Vec2 to = kBasketMiddle, int steps = 20) {
    ASSERT_NE(piece(tag), nullptr) << "no piece " << tag;
    const Vec2 from = centre(piece(tag));
    down(from);
    for (int i = 1; i <= steps; ++i) move(from + (to - from) * (float(i) / float(steps)));
    up(to);
  }

  // --- events ---

  double timeOf(const std::string& file, size_t from = 0) const {
    const nlohmann::json e = session->playOf(file, from);
    return e.is_null() ? -1 : e.value("t", -1.0);
  }
};

}  // namespace woodtest
