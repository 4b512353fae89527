// The play-through cuts and carries the wood for many random seeds, with the level's sounds along
// the way, and hands over to the level map.
#include <cstdio>

#include "wood_fixture.h"

namespace woodtest {
namespace {

constexpr const char* kPraiseLines[] = {"lv9_collect the pieces of wood.mp3",
                                        "lv9_that's a perfect work.mp3",
                                        "PH7_acceptional.mp3",
                                        "PH7_hmm good job.mp3",
                                        "PH7_very good.mp3",
                                        "PH7_you're perfect in your work.mp3",
                                        "Lv12_amazing.mp3"};

class PlayThrough : public WoodTest, public ::testing::WithParamInterface<uint64_t> {
 protected:
  void SetUp() override { startRunner(GetParam()); }
};

TEST_P(PlayThrough, CutsAndCarriesTheWoodAndReturnsToTheLevelMap) {
  open();
  const int32_t wanted = wantedShown();
  const double started = now();
  const size_t from = mark();
  run("autoplay");

  const auto scenes = session->since(from, "scene");
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0].value("name", ""), "LevelScreen");

  EXPECT_EQ(countPlayed("lv9_you need to cut the wood and cut it in to basket.mp3"), 1u);
  EXPECT_EQ(countPlayed("particle_Big1.mp3", from), 1u);
  // One burst for each cut and one for each piece in the basket.
  const size_t bursts = countPlayed("particle_small.mp3", from);
  EXPECT_GE(bursts, 2u * size_t(wanted));
  EXPECT_LE(bursts, size_t(5 + wanted));
  EXPECT_GE(countPlayed("Lv9_tap button.mp3", from), size_t(wanted));
  EXPECT_GE(countPlayed("Ph9_jigsaw drag.mp3", from), size_t(wanted));
  size_t praise = 0;
  for (const char* line : kPraiseLines) praise += countPlayed(line, from);
  EXPECT_GE(praise, size_t(wanted)) << "each cut is praised; cuts are further apart than 1.5 s";

  EXPECT_NEAR(scenes[0].value("t", 0.0) - timeOf("particle_Big1.mp3", from), 2.0, 1.5 / 60);
  std::printf("seed %llu: %d pieces, the play-through took %.1f s\n",
              static_cast<unsigned long long>(GetParam()), int(wanted), now() - started);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlayThrough, ::testing::Range<uint64_t>(1, 21));

}  // namespace
}  // namespace woodtest
