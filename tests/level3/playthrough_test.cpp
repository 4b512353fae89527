// The play-through plays level 3 to the end for many random seeds, with the level's sounds along
// the way, and hands over to the level map.
#include <cstdio>

#include "farming_fixture.h"

namespace farmtest {
namespace {

class PlayThrough : public FarmingTest, public ::testing::WithParamInterface<uint64_t> {
 protected:
  void SetUp() override { startRunner(GetParam()); }
};

TEST_P(PlayThrough, GrowsTheCarrotsAndReturnsToTheLevelMap) {
  open();
  const double started = now();
  const size_t from = mark();
  run("autoplay");

  const std::vector<nlohmann::json> scenes = eventsOf("scene", from);
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0].value("name", ""), "LevelScreen");

  // Every stage ran through, each step with its own sounds.
  EXPECT_EQ(countPlayed("lv_3lets grow some carrots.mp3"), 1u);
  EXPECT_EQ(countPlayed("P3_SHOVEL DIG.mp3", from), 12u) << "three digs in each of four holes";
  EXPECT_EQ(countPlayed("P3_SEEDS POUR.mp3", from), 4u);
  EXPECT_EQ(countPlayed("P3_SHOVEL PUSH.mp3", from), 12u + 2 * 12u)
      << "one for each dig, two for each of the twelve coverings";
  EXPECT_EQ(countPlayed("P3_WATER CAN.mp3", from), 4u);
  EXPECT_EQ(countPlayed("particle_small.mp3", from), 4u) << "one for each carrot in the basket";
  EXPECT_EQ(countPlayed("P3_drag.mp3", from), 4u) << "the first pick of each tool";
  EXPECT_GE(countPlayed("P3_FRUIT PICKUP.mp3", from), 4u);
  for (const char* once :
       {"P3_add some seeds.mp3", "P3_put the mud back.mp3", "P3_add some water.mp3",
        "P3_you see the little plants growing up.mp3", "P3_hey i can see carrots.mp3",
        "P3_need to collect the carrots.mp3", "particle_Big2.mp3"})
    EXPECT_EQ(countPlayed(once, from), 1u) << once;
  // A tool is busy longer than the praise throttle, so every dig and covering is praised.
  EXPECT_EQ(countPraise(from), 24u);

  // The level map follows the completion 2.0 s later.
  double completion = -1;
  for (const Played& p : played(from))
    if (p.file == "particle_Big2.mp3") completion = p.t;
  EXPECT_NEAR(scenes[0].value("t", 0.0) - completion, 2.0, 1.5 / 60);

  std::printf("seed %llu: the play-through took %.1f s\n",
              static_cast<unsigned long long>(GetParam()), now() - started);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlayThrough, ::testing::Range<uint64_t>(1, 21));

}  // namespace
}  // namespace farmtest
