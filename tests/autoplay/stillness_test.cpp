// Stillness: how long a thing on the screen has stood where it is, by its whole box or by its
// middle alone (a sprite breathing or pulsing in place stands still by its middle).
#include <gtest/gtest.h>

#include <string>

#include "levels/autoplay/screen_view.h"

namespace {

using autoplay::Shown;
using autoplay::Stillness;
using engine::Rect;

constexpr double kFrame = 1.0 / 60.0;

Shown seen(Rect box) {
  return Shown{nullptr, "thing.png", box, 255};
}

struct Case {
  const char* name;
  Stillness::Watch watch;
  Rect second;  // what is seen from the second frame on, after a first sight of (100, 100, 40, 40)
  bool still;   // whether it has rested since the first sight
};

class StillnessTest : public ::testing::TestWithParam<Case> {};

TEST_P(StillnessTest, RestsSinceTheFirstSightUnlessItMoved) {
  const Case& c = GetParam();
  Stillness stillness(c.watch);
  const Shown first = seen({100, 100, 40, 40});
  const Shown later = seen(c.second);
  double now = 0;
  stillness.see(&first, now);
  for (int frame = 1; frame <= 30; ++frame) {
    now = frame * kFrame;
    stillness.see(&later, now);
  }
  // 0.5 s since the first sight, 0.4833 s since the second.
  EXPECT_EQ(stillness.restedFor(0.49, now), c.still);
  EXPECT_TRUE(stillness.restedFor(0.47, now)) << "still since the second sight at least";
}

INSTANTIATE_TEST_SUITE_P(
    Moves, StillnessTest,
    ::testing::Values(
        Case{"SameBox", Stillness::Watch::Box, {100, 100, 40, 40}, true},
        Case{"GrownInPlaceByBox", Stillness::Watch::Box, {98, 98, 44, 44}, false},
        Case{"GrownInPlaceByMiddle", Stillness::Watch::Middle, {98, 98, 44, 44}, true},
        Case{"NudgedLessThanHalfAUnit", Stillness::Watch::Middle, {100.4f, 100, 40, 40}, true},
        Case{"ShiftedByMiddle", Stillness::Watch::Middle, {102, 100, 40, 40}, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Stillness, WhatIsNotSeenHasNotRested) {
  for (Stillness::Watch watch : {Stillness::Watch::Box, Stillness::Watch::Middle}) {
    Stillness stillness(watch);
    const Shown thing = seen({10, 10, 20, 20});
    stillness.see(&thing, 0);
    EXPECT_TRUE(stillness.restedFor(1.0, 1.0));
    stillness.see(nullptr, 1.0);
    EXPECT_FALSE(stillness.restedFor(0.0, 1.0));
    stillness.see(&thing, 1.5);
    EXPECT_FALSE(stillness.restedFor(1.0, 2.0)) << "seen again, it rests from then on";
    EXPECT_TRUE(stillness.restedFor(0.5, 2.0));
  }
}

}  // namespace
