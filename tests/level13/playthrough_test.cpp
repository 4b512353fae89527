// The play-through plays level 13 to the end for many random seeds, each seed taking the tools in
// an order of its own, with the level's sounds along the way, and hands over to the level map.
#include <cstdio>

#include "wash_fixture.h"

namespace washtest {
namespace {

class PlayThrough : public WashTest, public ::testing::WithParamInterface<uint64_t> {
 protected:
  void SetUp() override { startRunner(GetParam()); }
};

TEST_P(PlayThrough, WashesAndMendsTheTruckAndReturnsToTheLevelMap) {
  open();
  const double started = now();
  const size_t from = mark();
  run("autoplay");

  const std::vector<nlohmann::json> scenes = eventsOf("scene", from);
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0].value("name", ""), "LevelScreen");

  EXPECT_EQ(countPlayed("Lv13_aww this vehicle is dirty.mp3"), 1u);
  for (const char* once :
       {"wash it with soap.mp3", "oh ho shower.mp3", "wipe it off.mp3", "place the wheel.mp3",
        "good work.mp3", "yea that's right.mp3", "lv13_trolley fix.mp3", "tyre fix sound"})
    EXPECT_EQ(countPlayed(once, from), 1u) << once;
  EXPECT_EQ(countPlayed("particle_small.mp3", from), 5u) << "one burst for each chore";
  EXPECT_GE(countPlayed("lv13_tap button.mp3", from), 5u);
  EXPECT_GE(countPlayed("shower.mp3", from), 1u);
  EXPECT_GE(countPlayed("soap scrub.mp3", from), 1u);
  EXPECT_GE(countPlayed("towel rubb.mp3", from), 1u);

  // The level map follows 2.0 s after the move of the last chore, whose burst plays in it.
  double lastChore = -1;
  for (const Played& p : played(from))
    if (p.file == "particle_small.mp3") lastChore = p.t;
  EXPECT_NEAR(scenes[0].value("t", 0.0) - lastChore, 2.0, 1.5 / 60);

  std::printf("seed %llu: the play-through took %.1f s\n",
              static_cast<unsigned long long>(GetParam()), now() - started);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlayThrough, ::testing::Range<uint64_t>(1, 21));

}  // namespace
}  // namespace washtest
