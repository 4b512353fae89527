// The play-through shears the sheep to the end for many random seeds, with the level's sounds along
// the way, and hands over to the level map.
#include <cstdio>

#include "sheep_fixture.h"

namespace sheeptest {
namespace {

class PlayThrough : public SheepTest, public ::testing::WithParamInterface<uint64_t> {
 protected:
  void SetUp() override { startRunner(GetParam()); }
};

TEST_P(PlayThrough, ShearsTheSheepAndReturnsToTheLevelMap) {
  Phase4_SheepHairCut* level = open();
  ASSERT_NE(level, nullptr);
  const double started = now();
  const size_t from = mark();
  run("autoplay");

  const std::vector<std::string> scenes = session->scenes(from);
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0], "LevelScreen");

  EXPECT_EQ(countPlayed("Lv4_you need to trim wool of the ship.mp3"), 1u);
  EXPECT_EQ(countPlayed(kCareful, from), 1u);
  EXPECT_GE(countPlayed(kTrimmerSound, from), 1u);
  EXPECT_EQ(stops(from).size(), countPlayed(kTrimmerSound, from)) << "every buzz stops again";
  EXPECT_EQ(countPlayed(kGoodJob, from), 1u);
  EXPECT_EQ(countPlayed("weldone.mp3", from), 1u);
  EXPECT_EQ(countPlayed("sparticle.mp3", from), 1u);

  const nlohmann::json weldone = session->playOf("weldone.mp3", from);
  const nlohmann::json scene = session->since(from, "scene").front();
  EXPECT_NEAR(scene.value("t", 0.0) - weldone.value("t", 0.0), 2.0, 1.5 / 60);

  std::printf("seed %llu: the play-through took %.1f s\n",
              static_cast<unsigned long long>(GetParam()), now() - started);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlayThrough, ::testing::Range<uint64_t>(1, 21));

}  // namespace
}  // namespace sheeptest
