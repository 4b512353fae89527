// The play-through plays level 11 to the end for many random seeds, with the level's sounds along
// the way, and hands over to the level map.
#include "cat_fixture.h"

namespace cattest {
namespace {

class PlayThrough : public CatTest, public ::testing::WithParamInterface<uint64_t> {
 protected:
  void SetUp() override { startRunner(GetParam()); }
};

TEST_P(PlayThrough, FeedsTheThreeCatsAndReturnsToTheLevelMap) {
  open();
  const size_t from = mark();
  run("autoplay");
  ASSERT_EQ(session->scenes(from), std::vector<std::string>{"LevelScreen"});
  EXPECT_EQ(countPlayed("Ph11_aww the cats are hungry.mp3", from), 1u);
  EXPECT_EQ(countPlayed("Lv11_tap button.mp3", from), 3u) << "each bowl taken once";
  EXPECT_EQ(countPlayed("Ph11_cup & plates drag down sparkle.mp3", from), 3u);
  EXPECT_EQ(countPlayed("Ph11_Cat_eat.mp3", from), 3u);
  EXPECT_EQ(countPlayed("particle_Big1.mp3", from), 4u) << "three cats done, one completion";
  EXPECT_GE(countAnyOf(kEnjoyingLines, from), 1u);
  const nlohmann::json big = session->plays({"particle_Big1.mp3"}, from).back();
  EXPECT_NEAR(session->since(from, "scene").front().value("t", 0.0) - big.value("t", 0.0), 2.0,
              1.5 / 60);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlayThrough, ::testing::Range<uint64_t>(1, 21));

}  // namespace
}  // namespace cattest
