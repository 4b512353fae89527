// The play-through milks the cow to the end for many random seeds, with the level's sounds along
// the way, and hands over to the level map.
#include <cstdio>

#include "cow_fixture.h"

namespace cowtest {
namespace {

// SetUp starts the runner with the test parameter as its random seed, before the body opens the
// level, so a failing instance can be repeated by its seed.
class PlayThrough : public CowTest, public ::testing::WithParamInterface<uint64_t> {
 protected:
  void SetUp() override { startRunner(GetParam()); }
};

TEST_P(PlayThrough, MilksTheCowAndReturnsToTheLevelMap) {
  ASSERT_NE(open(), nullptr);
  const double started = now();
  // Marked after open(), so the counts taken from here cover only what the play-through causes.
  const size_t from = mark();
  run("autoplay");

  const std::vector<std::string> scenes = session->scenes(from);
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0], "LevelScreen");

  // Counted without the mark, so that a line spoken while the level opens is included.
  EXPECT_EQ(countPlayed(kFirstLine), 1u);
  EXPECT_EQ(countPlayed(kMilkSound, from), 20u) << "five squirts for each of four bottles";
  EXPECT_GE(countPraise(from), 1u);
  const size_t bursts = countPlayed("particle_small.mp3", from);
  EXPECT_GE(bursts, 1u);
  EXPECT_LE(bursts, 4u);
  // Each small burst must come with one log line, so the two counts have to agree.
  EXPECT_EQ(countLogged("View Done Call", from), bursts);
  EXPECT_EQ(countPlayed(kAllFull, from), 1u);
  EXPECT_EQ(countPlayed("particle_Big1.mp3", from), 1u);
  EXPECT_GE(countPlayed("Ph8_cow sound.mp3", from), 1u) << "the back cow moos on the way";

  const nlohmann::json big = session->playOf("particle_Big1.mp3", from);
  const nlohmann::json scene = session->since(from, "scene").front();
  // The tolerance is one and a half frames at 60 a second, 0.025 s.
  EXPECT_NEAR(scene.value("t", 0.0) - big.value("t", 0.0), 2.0, 1.5 / 60);

  std::printf("seed %llu: the play-through took %.1f s\n",
              static_cast<unsigned long long>(GetParam()), now() - started);
}

// Range leaves out its end, so the seeds are 1 to 20.
INSTANTIATE_TEST_SUITE_P(Seeds, PlayThrough, ::testing::Range<uint64_t>(1, 21));

}  // namespace
}  // namespace cowtest
