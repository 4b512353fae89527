// The climbs after the third and the sixth mango: the tree slides down for 10 s while the farmer
// walks on the spot, touches are ignored meanwhile, and the second climb ends with the puppy lines.
#include "mango_fixture.h"

namespace mangotest {
namespace {

struct Climb {
  const char* name;
  int firstMango, lastMango;  // the mangoes of the stage that ends with this climb
  float worldY;               // where the world stops
};

class Climbs : public MangoTest, public ::testing::WithParamInterface<Climb> {};

TEST_P(Climbs, TheTreeSlidesDownForTenSecondsWithTouchesOff) {
  const Climb& c = GetParam();
  Phase7_Mango* l = open();
  if (c.firstMango > 0) reachMiddle();
  const float startY = world()->getPositionY();
  for (int i = c.firstMango; i < c.lastMango; ++i) bagMango(i);
  const size_t last = mark();
  bagMango(c.lastMango);
  const double bagged = timeOf("Ph7_apple in bag sparkle.mp3", last);
  ASSERT_GT(bagged, 0);
  wait(bagged + 0.9 - now());
  EXPECT_EQ(world()->getPositionY(), startY) << "the climb waits 1 s";
  EXPECT_TRUE(l->isTouchEnabled());
  wait(bagged + 1.05 - now());
  EXPECT_FALSE(l->isTouchEnabled());
  EXPECT_GT(farmer()->getChildren().front()->getNumberOfRunningActions(), 0u)
      << "the farmer walks on the spot";

  // Half way: the world is between, and touches on the sleeper, the bird or a mango do nothing.
  wait(4.0);
  const float midY = world()->getPositionY();
  EXPECT_LT(midY, startY);
  EXPECT_GT(midY, c.worldY);
  const size_t from = mark();
  for (int i = 0; i < 10; ++i)
    if (!l->isBagged(i)) drag(centre(l->mango(i)), kIntoBag);
  tap(centre(sleeperFace()));
  EXPECT_EQ(played(from), std::vector<std::string>{});
  EXPECT_FALSE(l->sleeperAwake());
  EXPECT_EQ(l->dragMode(), 0);

  // At the end of the 10 s the world stands at its place and touches are back.
  wait(bagged + 1 + 10 + 0.05 - now());
  EXPECT_FLOAT_EQ(world()->getPositionY(), c.worldY);
  EXPECT_TRUE(l->isTouchEnabled());
  EXPECT_EQ(farmer()->getChildren().front()->getNumberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(AfterMangoes, Climbs,
                         ::testing::Values(Climb{"third", 0, 2, -850}, Climb{"sixth", 3, 5, -1536}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MangoTest, TheSecondClimbEndsWithThePuppyLinesAndThrottlesPraiseMeanwhile) {
  Phase7_Mango* l = open();
  reachMiddle();
  const size_t from = mark();
  bagAndClimb(3, 5);
  wait(2.0);
  const double there = timeOf("PH7_aww there is a puppy.mp3", from);
  const double save = timeOf("PH7_save the puppy.mp3", from);
  ASSERT_GT(there, 0);
  EXPECT_NEAR(save - there, 1.5, 1.5 / 60);
  ASSERT_GT(save, 0);
  EXPECT_EQ(l->voice().vocal, 1) << "the lines keep praise off";
  // A mango bagged now gives no praise line.
  const size_t during = mark();
  bagMango(6);
  EXPECT_EQ(countPraise(during), 0u);
  wait(save + 1.5 + 0.05 - now());
  EXPECT_EQ(l->voice().vocal, 0);
  bagMango(7);
  EXPECT_EQ(countPraise(during), 1u);
}

TEST_F(MangoTest, TheFirstClimbSaysNothing) {
  open();
  const size_t from = mark();
  reachMiddle();
  EXPECT_EQ(countPlayed("PH7_aww there is a puppy.mp3", from), 0u);
  EXPECT_EQ(countPlayed("PH7_save the puppy.mp3", from), 0u);
}

}  // namespace
}  // namespace mangotest
