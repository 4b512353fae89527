// Bottles filled in any order complete the level once: each full bottle gets the small burst and
// the completion check 0.7 s later (two bottles within 0.7 s share one, at the later bottle); after
// the last one the final line plays once, the completion burst 1.2 s later and the level map 2.0 s
// after that. Praise is throttled and never cuts the voice before it; the back cow moos every 10 s.
#include <array>

#include "cow_fixture.h"

namespace cowtest {
namespace {

class FillOrder : public CowTest, public ::testing::WithParamInterface<std::array<int, 4>> {};

TEST_P(FillOrder, CompletesOnceAfterTheLastBottle) {
  ASSERT_NE(openAndSettle(), nullptr);
  const size_t from = mark();
  const std::array<int, 4> order = GetParam();
  for (size_t k = 0; k < order.size(); ++k) {
    SCOPED_TRACE(k);
    const size_t bottle = mark();
    fill(order[k]);
    EXPECT_EQ(countPlayed("particle_small.mp3", bottle), 0u);
    wait(0.8);
    EXPECT_EQ(countPlayed("particle_small.mp3", bottle), 1u);
    EXPECT_EQ(countLogged("View Done Call", bottle), 1u);
    EXPECT_EQ(smallBurst()->getPosition(), kBottles[order[k]])
        << "the burst goes to the bottle that became full";
    EXPECT_EQ(countPlayed(kAllFull, bottle), k + 1 == order.size() ? 1u : 0u);
  }
  const nlohmann::json line = session->playOf(kAllFull, from);
  ASSERT_FALSE(line.is_null());

  // Taps on the full teats change nothing while the level ends.
  const size_t late = mark();
  for (int i = 0; i < 4; ++i) tapTeat(i);
  EXPECT_EQ(countPlayed(kMilkSound, late), 0u);

  wait(3.5);
  const nlohmann::json big = session->playOf("particle_Big1.mp3", from);
  ASSERT_FALSE(big.is_null());
  EXPECT_NEAR(big.value("t", 0.0) - line.value("t", 0.0), 1.2, 1.5 / 60);
  EXPECT_EQ(countPlayed("particle_Big1.mp3", from), 1u);
  EXPECT_EQ(countPlayed(kAllFull, from), 1u);
  EXPECT_EQ(countLogged("View Done Call", from), 4u);
  const std::vector<nlohmann::json> scenes = session->since(from, "scene");
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0].value("name", ""), "LevelScreen");
  EXPECT_NEAR(scenes[0].value("t", 0.0) - big.value("t", 0.0), 2.0, 1.5 / 60);
}

INSTANTIATE_TEST_SUITE_P(Orders, FillOrder,
                         ::testing::Values(std::array<int, 4>{0, 1, 2, 3},
                                           std::array<int, 4>{3, 2, 1, 0},
                                           std::array<int, 4>{2, 0, 3, 1}));

TEST_F(CowTest, TwoBottlesFullWithinTheBurstDelayShareOneBurstAtTheLaterBottle) {
  ASSERT_NE(openAndSettle(), nullptr);
  for (int n = 1; n < 5; ++n) {
    tapTeat(0);
    tapTeat(1);
  }
  wait(1.0);
  const size_t from = mark();
  tapTeat(0);
  wait(0.3);
  tapTeat(1);
  wait(1.0);
  EXPECT_EQ(countPlayed("particle_small.mp3", from), 1u);
  EXPECT_EQ(countLogged("View Done Call", from), 1u);
  EXPECT_EQ(smallBurst()->getPosition(), kBottles[1]);

  // The last two bottles, also close together, complete the level with one more check.
  for (int n = 1; n < 5; ++n) {
    tapTeat(2);
    tapTeat(3);
  }
  tapTeat(3);
  tapTeat(2);
  wait(1.0);
  EXPECT_EQ(countLogged("View Done Call", from), 2u);
  EXPECT_EQ(countPlayed(kAllFull, from), 1u);
  EXPECT_EQ(smallBurst()->getPosition(), kBottles[2]);
}

TEST_F(CowTest, PraiseComesAtMostOnceInAThrottleAndNeverCutsTheVoiceBefore) {
  Phase8_CowMilk* level = open();
  wait(0.6);
  // During the first prompt's protection: milk, no praise, and the prompt plays on.
  size_t from = mark();
  tapTeat(0);
  EXPECT_EQ(countPlayed(kMilkSound, from), 1u);
  EXPECT_EQ(countPraise(from), 0u);
  EXPECT_TRUE(stops(from).empty());

  wait(1.5);
  // Quick taps: one praise line for the first, none for the others within 1.5 s.
  from = mark();
  for (int k = 0; k < 3; ++k) {
    tapTeat(1);
    wait(0.3);
  }
  EXPECT_EQ(countPlayed(kMilkSound, from), 3u);
  EXPECT_EQ(countPraise(from), 1u);
  EXPECT_EQ(level->voice().vocal, 1);
  wait(0.7);
  EXPECT_EQ(level->voice().vocal, 0);
  // After the reset the next tap is praised again, over the line before it.
  const size_t again = mark();
  tapTeat(2);
  EXPECT_EQ(countPraise(again), 1u);
  EXPECT_TRUE(stops(from).empty()) << "a praise line never stops the voice before it";
}

TEST_F(CowTest, TheBackCowMoosEveryTenSecondsAndWandersBack) {
  ASSERT_NE(open(), nullptr);
  const size_t from = mark();
  wait(10.05);
  EXPECT_EQ(countPlayed("Ph8_cow sound.mp3", from), 1u);
  // The face nods from its place: down 5 and back, twice.
  EXPECT_EQ(backCowFace()->getPositionX(), 501);
  EXPECT_LT(backCowFace()->getPositionY(), 570);
  EXPECT_GE(backCowFace()->getPositionY(), 565);
  EXPECT_GT(backCowFace()->getNumberOfRunningActions(), 0u);
  EXPECT_GT(backCowTail()->getNumberOfRunningActions(), 0u);
  EXPECT_GT(backCowBody()->getNumberOfRunningActions(), 0u);
  wait(0.8);
  EXPECT_EQ(backCowFace()->getPosition(), Vec2(501, 570));
  EXPECT_EQ(backCowFace()->getRotation(), 0.0f);
  EXPECT_EQ(backCowTail()->getRotation(), 0.0f);
  EXPECT_EQ(backCowBody()->getScaleY(), 1.0f);
  EXPECT_EQ(backCowFace()->getNumberOfRunningActions(), 0u);
  wait(9.2);
  EXPECT_EQ(countPlayed("Ph8_cow sound.mp3", from), 2u);

  // Over two wander rounds (at most 12 + 0.8 + 10 + 0.8 s each) the group went left and came back.
  float leftmost = 0;
  for (int k = 0; k < 60 * 50; ++k) {
    frames(1);
    leftmost = std::min(leftmost, backCowBody()->getParent()->getPositionX());
  }
  EXPECT_FLOAT_EQ(leftmost, -100.0f);
}

}  // namespace
}  // namespace cowtest
