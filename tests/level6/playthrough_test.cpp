// The play-through plays level 6 to the end for many random seeds, with the level's sounds along
// the way, and hands over to the level map.
#include "fruit_fixture.h"

namespace fruittest {
namespace {

class PlayThrough : public FruitTest, public ::testing::WithParamInterface<uint64_t> {
 protected:
  void SetUp() override { start(GetParam()); }
};

TEST_P(PlayThrough, CollectsTheFruitDrivesToTheEndAndReturnsToTheLevelMap) {
  const size_t from = mark();
  run("autoplay");
  const std::vector<std::string> scenes = session->scenes(from);
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0], "LevelScreen");

  EXPECT_EQ(count("Ph6_you need to collect the fresh fruits.mp3"), 1u);
  EXPECT_EQ(count(kCollect, from), 3u) << "one stop at each tree";
  EXPECT_EQ(count(kBoxFull, from), 3u);
  EXPECT_EQ(countAny(kDeliveryLines, from), 3u);
  // 22 fruits and 3 boxes picked up, each with its bounce and burst, and the completion.
  EXPECT_GE(count(kTap, from), 25u);
  EXPECT_EQ(count(kBurst, from), 22u + 3u + 1u);
  EXPECT_GE(count(kRun, from), 4u) << "the tractor drove off after each stop";
  EXPECT_GE(count(kBrake, from), 3u);
  const std::vector<nlohmann::json> stops = session->since(from, "sound");
  bool stoppedAll = false;
  for (const auto& e : stops) stoppedAll = stoppedAll || e.value("op", "") == "stopAll";
  EXPECT_TRUE(stoppedAll);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlayThrough, ::testing::Range<uint64_t>(1, 21));

}  // namespace
}  // namespace fruittest
