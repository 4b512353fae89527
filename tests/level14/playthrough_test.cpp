// The play-through feeds the farmer and puts him to bed for many random seeds, with the level's
// sounds along the way, and hands over to the level map.
#include <cstdio>

#include "goodnight_fixture.h"

namespace goodnighttest {
namespace {

class PlayThrough : public GoodNightTest, public ::testing::WithParamInterface<uint64_t> {
 protected:
  void SetUp() override { startRunner(GetParam()); }
};

TEST_P(PlayThrough, FeedsTheFarmerPutsHimToBedAndReturnsToTheLevelMap) {
  open();
  const double started = now();
  const size_t from = mark();
  run("autoplay");

  const std::vector<nlohmann::json> scenes = session->since(from, "scene");
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0].value("name", ""), "LevelScreen");

  EXPECT_EQ(countPlayed("let's feed him something.mp3"), 1u);
  EXPECT_EQ(countPlayed("eating.mp3", from), 3u) << "two apples and the watermelon";
  EXPECT_EQ(countPlayed("ohhh delicious.mp3", from), 1u) << "the green apple";
  EXPECT_EQ(countPlayed("milk drink.mp3", from), 1u);
  EXPECT_GE(countPlayed("lv14_tap button.mp3", from), 4u);
  for (const char* once : {"snoring.mp3", "good night.mp3", "weldone.mp3", "sparticle.mp3"})
    EXPECT_EQ(countPlayed(once, from), 1u) << once;

  const auto done = session->playOf("weldone.mp3", from);
  EXPECT_NEAR(scenes[0].value("t", 0.0) - done.value("t", 0.0), 2.0, 1.5 / 60);

  std::printf("seed %llu: the play-through took %.1f s\n",
              static_cast<unsigned long long>(GetParam()), now() - started);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlayThrough, ::testing::Range<uint64_t>(1, 21));

}  // namespace
}  // namespace goodnighttest
