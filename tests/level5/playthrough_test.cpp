// The play-through washes the three pigs for many random seeds, with the level's sounds along the
// way, and hands over to the level map.
#include <cstdio>

#include "bath_fixture.h"

namespace bathtest {
namespace {

class PlayThrough : public BathTest, public ::testing::WithParamInterface<uint64_t> {
 protected:
  void SetUp() override { startRunner(GetParam()); }
};

TEST_P(PlayThrough, WashesThePigsAndReturnsToTheLevelMap) {
  run("goto Phase5");
  const double started = now();
  const size_t from = mark();
  run("autoplay");

  const auto scenes = session->since(from, "scene");
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0].value("name", ""), "LevelScreen");

  for (const char* once :
       {"aww the pigs are dirty.mp3", "need to clean them.mp3", "second 1 please.mp3",
        "you helped all of them.mp3", "particle_Big1.mp3"})
    EXPECT_EQ(countPlayed(once, from), 1u) << once;
  // Each pig: in the tub, soap, shower, towel, out.
  EXPECT_EQ(countPlayed("apply the nice soap.mp3", from), 2u);
  EXPECT_EQ(countPlayed("apply some soap.mp3", from), 1u);
  EXPECT_EQ(countPlayed("shower please.mp3", from), 3u);
  EXPECT_EQ(countPlayed("wipe of with the towel.mp3", from), 3u);
  EXPECT_EQ(countPlayed("very good.mp3", from), 6u) << "after the soap and the shower";
  EXPECT_EQ(countPlayed("here you go.mp3", from), 3u);
  EXPECT_EQ(countPlayed("particle_small.mp3", from), 9u) << "one burst for each stage";
  EXPECT_GE(countPlayed("Ph5_tap button.mp3", from), 9u);
  EXPECT_GE(countPlayed("soap scrub.mp3", from), 3u);
  EXPECT_GE(countPlayed("shower.mp3", from), 3u);
  EXPECT_GE(countPlayed("towel rubb.mp3", from), 3u);

  // The level map follows the completion 2.0 s later.
  EXPECT_NEAR(scenes[0].value("t", 0.0) - timeOf("particle_Big1.mp3", from), 2.0, 1.5 / 60);
  std::printf("seed %llu: the play-through took %.1f s\n",
              static_cast<unsigned long long>(GetParam()), now() - started);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlayThrough, ::testing::Range<uint64_t>(1, 21));

}  // namespace
}  // namespace bathtest
