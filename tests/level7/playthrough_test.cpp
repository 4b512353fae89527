// The play-through plays level 7 to the end for many random seeds, with the level's sounds along
// the way, and hands over to the level map.
#include "mango_fixture.h"

namespace mangotest {
namespace {

class PlayThrough : public MangoTest, public ::testing::WithParamInterface<uint64_t> {
 protected:
  void SetUp() override { startRunner(GetParam()); }
};

TEST_P(PlayThrough, PicksTheMangoesSavesThePuppyAndReturnsToTheLevelMap) {
  open();
  const size_t from = mark();
  run("autoplay");
  const std::vector<std::string> scenes = session->scenes(from);
  ASSERT_EQ(scenes, std::vector<std::string>{"LevelScreen"});

  EXPECT_EQ(countPlayed("PH7_aww climb up and collect the fruite.mp3", from), 1u);
  EXPECT_EQ(countPlayed("Ph7_apple drag.mp3", from), 10u) << "each mango taken once";
  EXPECT_EQ(countPlayed("Ph7_apple in bag sparkle.mp3", from), 11u) << "ten mangoes and the puppy";
  EXPECT_EQ(countPlayed("particle_small.mp3", from), 10u);
  for (const char* once :
       {"Ph7_dog yell.mp3", "PH7_aww there is a puppy.mp3", "PH7_save the puppy.mp3",
        "PH7_amazing you save the puppy yippie.mp3", "particle_Big1.mp3"})
    EXPECT_EQ(countPlayed(once, from), 1u) << once;
  EXPECT_GE(countPraise(from), 1u);
  const double big = timeOf("particle_Big1.mp3", from);
  EXPECT_NEAR(session->since(from, "scene").front().value("t", 0.0) - big, 2.0, 1.5 / 60);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlayThrough, ::testing::Range<uint64_t>(1, 21));

}  // namespace
}  // namespace mangotest
