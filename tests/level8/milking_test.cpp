// Milking one teat: each tap squirts the stream into the bottle under it and fills that bottle one
// step; five taps fill it and a sixth does nothing. Teats are taken in the order 1 to 4, passing
// over a teat whose bottle is full. A tap beside the teats does nothing.
#include "cow_fixture.h"

namespace cowtest {
namespace {

class OneTeat : public CowTest, public ::testing::WithParamInterface<int> {};

TEST_P(OneTeat, FiveTapsFillItsBottleStepByStepAndASixthDoesNothing) {
  const int i = GetParam();
  Phase8_CowMilk* level = openAndSettle();
  engine::Sprite* milk = bottleMilk(i);
  engine::Sprite* squirt = this->stream(i);
  // The bottle and its milk stand under their teat.
  EXPECT_EQ(milk->getPosition(), kBottles[i]);
  EXPECT_EQ(fourth("ph8_Milk_Bottle.png", i)->getPosition(), kBottles[i]);
  EXPECT_EQ(milk->getScaleY(), 0.0f);
  EXPECT_EQ(squirt->getScaleY(), 0.0f);

  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    const size_t from = mark();
    tapTeat(i);
    EXPECT_EQ(level->tapCount(i), n);
    EXPECT_EQ(countPlayed(kMilkSound, from), 1u);
    // The stream squirts out to 1.2 at once and is gone again 0.7 s later; the milk rises from
    // 0.2 s to 0.7 s after the tap; the teat squashes and comes back to its size.
    wait(0.25);
    EXPECT_TRUE(squirt->isVisible());
    EXPECT_NEAR(squirt->getScaleY(), 1.2f, 1e-5f);
    EXPECT_GT(milk->getScaleY(), kFill[n - 1] - 1e-5f);
    wait(0.5);
    EXPECT_FALSE(squirt->isVisible());
    EXPECT_EQ(squirt->getScaleY(), 0.0f);
    EXPECT_NEAR(milk->getScaleY(), kFill[n], 1e-5f);
    EXPECT_EQ(teat(i)->getScaleX(), 1.0f);
    EXPECT_EQ(teat(i)->getScaleY(), 1.0f);
    for (int other = 0; other < 4; ++other)
      if (other != i) {
        EXPECT_EQ(level->tapCount(other), 0) << other;
      }
    wait(1.0);
  }

  // A sixth tap on the full bottle's teat: no sound, no stream, no count.
  const size_t from = mark();
  tapTeat(i);
  wait(0.25);
  EXPECT_EQ(level->tapCount(i), 5);
  EXPECT_EQ(countPlayed(kMilkSound, from), 0u);
  EXPECT_EQ(countPraise(from), 0u);
  EXPECT_EQ(squirt->getScaleY(), 0.0f);
  EXPECT_EQ(milk->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(milk->getScaleY(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Teats, OneTeat, ::testing::Range(0, 4));

TEST_F(CowTest, TeatsAreTakenInOrderAndAFullOnePassesTheTapOn) {
  Phase8_CowMilk* level = openAndSettle();
  // Hang teat 2 over teat 1, so that one touch lands on both.
  teat(1)->setPosition(teat(0)->getPosition());
  const Vec2 both = onTeat(0);
  ASSERT_TRUE(teat(1)->boundingBox().containsPoint(both));

  for (int n = 1; n <= 5; ++n) {
    tap(both);
    wait(0.1);
  }
  EXPECT_EQ(level->tapCount(0), 5) << "teat 1 comes first";
  EXPECT_EQ(level->tapCount(1), 0);

  const size_t from = mark();
  tap(both);
  EXPECT_EQ(level->tapCount(0), 5);
  EXPECT_EQ(level->tapCount(1), 1) << "the full teat passes the tap to the next one under it";
  EXPECT_EQ(countPlayed(kMilkSound, from), 1u);
}

TEST_F(CowTest, ATapBesideTheTeatsDoesNothingAndTheHintKeepsRunning) {
  Phase8_CowMilk* level = openAndSettle();
  engine::Sprite* hand = hintHand();
  ASSERT_FALSE(isParked(hand));
  EXPECT_GT(hand->getNumberOfRunningActions(), 0u);

  const size_t from = mark();
  for (Vec2 p : {Vec2{600, 300}, Vec2{820, 600}, Vec2{100, 100}, Vec2{799, 250}}) tap(p);
  wait(1.0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(level->tapCount(i), 0);
  EXPECT_EQ(countPlayed(kMilkSound, from), 0u);
  EXPECT_FALSE(isParked(hand));
  EXPECT_GT(hand->getNumberOfRunningActions(), 0u);

  // The first milking sends the hand away for good.
  tapTeat(2);
  EXPECT_TRUE(isParked(hand));
  EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);
  wait(8);
  EXPECT_TRUE(isParked(hand));
  EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);
}

TEST_F(CowTest, ATapBeforeTheHintStartsKeepsTheHandAway) {
  Phase8_CowMilk* level = open();
  frames(2);
  tapTeat(0);
  ASSERT_EQ(level->tapCount(0), 1);
  wait(1.0);  // past the moment the hint would start
  EXPECT_TRUE(isParked(hintHand()));
  EXPECT_EQ(hintHand()->getNumberOfRunningActions(), 0u);
}

TEST_F(CowTest, TheHintPullsTheFirstTeatUntilTheFirstMilking) {
  ASSERT_NE(open(), nullptr);
  engine::Sprite* hand = hintHand();
  EXPECT_TRUE(isParked(hand));
  wait(0.55);
  // The hand waits at the start point, invisible until it squashes in, turned to 100°.
  EXPECT_EQ(hand->getPosition(), Vec2(818, 455));
  wait(0.35);
  EXPECT_GT(hand->getScaleY(), 0.5f);
  EXPECT_FLOAT_EQ(hand->getRotation(), 100.0f);
  // Pressed in to the press point 0.2 s after the squash and the 0.3 s hold.
  wait(0.42);
  EXPECT_NEAR(hand->getPositionX(), 848, 2.0f);
  EXPECT_NEAR(hand->getPositionY(), 475, 2.0f);
}

}  // namespace
}  // namespace cowtest
