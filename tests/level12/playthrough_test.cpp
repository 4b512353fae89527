// The play-through loads all five trips for many random seeds, with the level's sounds along the
// way, and hands over to the level map.
#include <cstdio>

#include "truck_fixture.h"

namespace trucktest {
namespace {

class PlayThrough : public TruckTest, public ::testing::WithParamInterface<uint64_t> {
 protected:
  void SetUp() override { startRunner(GetParam()); }
};

TEST_P(PlayThrough, LoadsEveryKindAndReturnsToTheLevelMap) {
  open();
  const double started = now();
  const size_t from = mark();
  run("autoplay");

  const std::vector<nlohmann::json> scenes = session->since(from, "scene");
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0].value("name", ""), "LevelScreen");

  EXPECT_EQ(countPlayed("lv12_place the things in the van.mp3"), 1u);
  EXPECT_EQ(countPlayed(kArrivalEngine), 5u) << "five arrivals";
  EXPECT_EQ(countPlayed(kDepartureEngine, from), 5u) << "five departures";
  // Four trips of 3 to 5 pieces and one of 2 or 3 eggs; each drop is a step with its burst.
  const size_t drops = countPlayed("particle_small.mp3", from);
  EXPECT_GE(drops, 14u);
  EXPECT_LE(drops, 23u);
  EXPECT_GE(countPlayed("Lv12_tap button.mp3", from), drops);
  EXPECT_EQ(countPlayed("particle_Big1.mp3", from), 1u);

  double completion = -1;
  for (const auto& e : session->plays({"particle_Big1.mp3"}, from)) completion = e.value("t", 0.0);
  EXPECT_NEAR(scenes[0].value("t", 0.0) - completion, 2.0, 1.5 / 60);

  std::printf("seed %llu: the play-through took %.1f s\n",
              static_cast<unsigned long long>(GetParam()), now() - started);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlayThrough, ::testing::Range<uint64_t>(1, 21));

}  // namespace
}  // namespace trucktest
