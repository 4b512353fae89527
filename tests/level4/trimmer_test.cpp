// Taking the trimmer up, holding it and letting it go: only a touch that begins on the trimmer or
// its shadow takes it; the warning plays on the first pick-up only, the buzz loops while it is held
// and stops when it is let go, and the trimmer snaps back to its stand with a whole, dark shadow.
// The shadow stays on the ground and fades and narrows with the trimmer's height.
#include <cmath>

#include "sheep_fixture.h"

namespace sheeptest {
namespace {

TEST_F(SheepTest, ATouchThatBeginsAwayFromTheTrimmerDoesNothingOverTheSheep) {
  Phase4_SheepHairCut* level = open();
  wait(0.5);
  const size_t from = mark();
  down({400, 600});
  for (int i = 0; i < 20; ++i) move(fingerOver(tuftAt(i)));
  up({600, 300});
  wait(0.5);

  EXPECT_EQ(level->trimState(), 0);
  EXPECT_EQ(removedCount(), 0);
  EXPECT_EQ(puffs(), 0u);
  EXPECT_EQ(trimmer()->getPosition(), kTrimmerRest);
  EXPECT_TRUE(hintHand()->isVisible());
  EXPECT_EQ(countPlayed(kTrimmerSound, from), 0u);
  EXPECT_EQ(countPlayed(kCareful, from), 0u);
}

struct Grip {
  const char* name;
  Vec2 at;  // a point of the trimmer or its shadow at rest
};

class PickUp : public SheepTest, public ::testing::WithParamInterface<Grip> {};

TEST_P(PickUp, WarnsOnceBuzzesWhileHeldAndSnapsBackOnRelease) {
  Phase4_SheepHairCut* level = open();
  wait(0.5);
  const size_t from = mark();

  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    const size_t roundFrom = mark();
    down(GetParam().at);
    EXPECT_EQ(level->trimState(), 1);
    EXPECT_FALSE(hintHand()->isVisible());
    EXPECT_TRUE(buzzing());
    const nlohmann::json buzz = session->playOf(kTrimmerSound, roundFrom);
    ASSERT_FALSE(buzz.is_null());
    EXPECT_TRUE(buzz.value("loop", false));

    move({300, 600});
    move({320, 650});
    EXPECT_EQ(trimmer()->getPosition(), Vec2(320, 650));
    EXPECT_NE(trimmerShadow()->getOpacity(), 255);

    up({320, 650});
    EXPECT_EQ(level->trimState(), 0);
    EXPECT_FALSE(buzzing());
    const std::vector<nlohmann::json> stopped = stops(roundFrom);
    ASSERT_EQ(stopped.size(), 1u);
    EXPECT_EQ(stopped[0].value("id", 0u), buzz.value("id", 1u));
    EXPECT_EQ(trimmer()->getPosition(), kTrimmerRest);
    EXPECT_EQ(trimmerShadow()->getPosition(), kShadowRest);
    EXPECT_EQ(trimmerShadow()->getScaleX(), 1.0f);
    EXPECT_EQ(trimmerShadow()->getScaleY(), 1.0f);
    EXPECT_EQ(trimmerShadow()->getOpacity(), 255);
    wait(0.3);
  }
  EXPECT_EQ(countPlayed(kCareful, from), 1u) << "the warning comes with the first pick-up only";
  EXPECT_EQ(countPlayed(kTrimmerSound, from), 3u);
  // The hint stays hidden once the trimmer has been taken.
  wait(3);
  EXPECT_FALSE(hintHand()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(TrimmerOrShadow, PickUp,
                         ::testing::Values(Grip{"Trimmer", kTrimmerRest + Vec2(90, 20)},
                                           Grip{"Shadow", kShadowRest + Vec2(90, -8)}),
                         [](const auto& p) { return std::string(p.param.name); });

struct Height {
  float above;  // design units above the ground line (y 143)
  uint8_t opacity;
  float scaleX;
};

class ShadowHeight : public SheepTest, public ::testing::WithParamInterface<Height> {};

TEST_P(ShadowHeight, FadesFrom80AndNarrowsFrom100) {
  ASSERT_NE(open(), nullptr);
  pickUp();
  const float x = 300;
  move({x, 143 + GetParam().above});
  engine::Sprite* shadow = trimmerShadow();
  EXPECT_EQ(shadow->getPosition(), Vec2(x, 143)) << "the shadow lies on the ground under it";
  EXPECT_EQ(shadow->getOpacity(), GetParam().opacity);
  EXPECT_NEAR(shadow->getScaleX(), GetParam().scaleX, 1e-5f);
  EXPECT_EQ(shadow->getScaleY(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Heights, ShadowHeight,
                         ::testing::Values(Height{30, 255, 1}, Height{80, 255, 1},
                                           Height{100, 204, 1}, Height{160, 127, 0.625f},
                                           Height{200, 102, 0.5f}, Height{500, 40, 0.2f}),
                         [](const auto& p) {
                           return "Above" + std::to_string(int(p.param.above));
                         });

TEST_F(SheepTest, TheShadowKeepsUnderATrimmerNearTheGround) {
  ASSERT_NE(open(), nullptr);
  pickUp();
  // From high up (a faded, narrow shadow) down below the ground line: the shadow keeps 25 below
  // the trimmer and keeps the look it had.
  move({300, 343});
  const uint8_t opacity = trimmerShadow()->getOpacity();
  const float scaleX = trimmerShadow()->getScaleX();
  for (float y : {160.0f, 143.0f, 100.0f}) {
    SCOPED_TRACE(y);
    move({300, y});
    EXPECT_EQ(trimmerShadow()->getPosition(), Vec2(300, y - 25));
    EXPECT_EQ(trimmerShadow()->getOpacity(), opacity);
    EXPECT_EQ(trimmerShadow()->getScaleX(), scaleX);
  }
}

}  // namespace
}  // namespace sheeptest
