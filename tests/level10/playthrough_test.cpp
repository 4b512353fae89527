// The play-through plays level 10 to the end for many random seeds, with the level's sounds along
// the way, and hands over to the level map.
#include "horse_fixture.h"

namespace horsetest {
namespace {

class PlayThrough : public HorseTest, public ::testing::WithParamInterface<uint64_t> {
 protected:
  void SetUp() override { start(GetParam()); }
};

TEST_P(PlayThrough, FeedsWatersAndReturnsToTheLevelMap) {
  const size_t from = mark();
  run("autoplay");
  const std::vector<std::string> scenes = session->scenes(from);
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0], "LevelScreen");

  EXPECT_EQ(count(kEat, from), 5u);
  EXPECT_GE(count(kPick, from), 5u);
  EXPECT_EQ(count(kGood, from), 1u);
  EXPECT_EQ(count(kSparkle, from), 2u) << "one for the walk, one for the drink";
  EXPECT_EQ(count(kToWater, from), 1u);
  EXPECT_EQ(count(kDrink, from), 1u);
  EXPECT_EQ(count("weldone.mp3", from), 2u) << "after the last meal and at the end";
  EXPECT_EQ(count("sparticle.mp3", from), 2u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlayThrough, ::testing::Range<uint64_t>(1, 21));

}  // namespace
}  // namespace horsetest
