// Level 10 on the headless runtime: the game opened on Phase10_HourseFeed with `goto`, fed by
// dragging bundles of grass to the horse's mouth and tapped as a child taps it.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "levels/Phase10_HourseFeed.h"
#include "tests/fixtures/level_test.h"

namespace horsetest {

using engine::Rect;
using engine::Vec2;
using Level = Phase10_HourseFeed;
using Part = Level::Part;

inline constexpr Vec2 kMouth{354, 384};
inline constexpr Vec2 kBody{220, 328};          // the horse's body before the walk
inline constexpr Vec2 kBodyAtTrough{889, 328};  // and at the trough, mirrored
inline constexpr const char* kPick = "corn drag.mp3";
inline constexpr const char* kEat = "pig eat.mp3";
inline constexpr const char* kGood = "aww good 1.mp3";
inline constexpr const char* kSparkle = "corn sparkle.mp3";
inline constexpr const char* kToWater = "he needs to drink the water.mp3";
inline constexpr const char* kDrink = "Lv10_horse drink.mp3";

class HorseTest : public pmtest::LevelTest {
 protected:
  void SetUp() override { start(1); }

  void start(uint64_t seed) {
    startRunner(seed);
    ASSERT_TRUE(session->run("goto Phase10_HourseFeed"));
    level = session->screen<Level>();
    ASSERT_NE(level, nullptr);
  }

  // A point of bundle n that no bundle before it covers (they are tested first); its middle when
  // there is none.
  Vec2 grabPoint(int n) const {
    const Rect box = level->bundle(n)->boundingBox();
    for (int i = 1; i < 8; ++i)
      for (int j = 1; j < 8; ++j) {
        const Vec2 p(box.minX() + box.size.width * float(i) / 8,
                     box.minY() + box.size.height * float(j) / 8);
        bool covered = false;
        for (int k = 1; k < n; ++k) {
          engine::Sprite* before = level->bundle(k);
          covered = covered || (before->getScale() > 0 && before->boundingBox().containsPoint(p));
        }
        if (!covered) return p;
      }
    return centre(level->bundle(n));
  }
  // Takes bundle n; false when another bundle (or none) came up.
  bool take(int n) {
    down(grabPoint(n));
    return level->dragIndex() == n;
  }
  // Where the finger puts the held bundle's box around the mouth point.
  Vec2 fingerOverMouth(int n) const {
    engine::Sprite* b = level->bundle(n);
    const Rect box = b->boundingBox();
    return kMouth - (Vec2(box.midX(), box.midY()) - b->getPosition());
  }
  // A whole meal of bundle n: taken, carried to the mouth, let go.
  void feed(int n) {
    ASSERT_TRUE(take(n)) << "bundle " << n;
    const Vec2 finger = fingerOverMouth(n);
    move(finger);
    up(finger);
  }
  // The five meals, each after the lock of the one before.
  void feedAll() {
    for (int n : {1, 2, 3, 4, 10}) {
      feed(n);
      wait(1.6);
    }
  }

  size_t count(const std::string& file, size_t from = 0) const {
    return session->plays({file}, from).size();
  }

  Level* level = nullptr;
};

}  // namespace horsetest
