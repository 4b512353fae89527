// The play-through of level 1: from its first frame, by touches alone, for many seeds, it wakes the
// farmer and the level returns to the level map, with the level's sounds in their order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "wakeup_fixture.h"

namespace wakeuptest {
namespace {

TEST(Phase1WakeupPlayThrough, EverySeedWakesTheFarmerAndReturnsToTheMap) {
  double shortest = 1e9, longest = 0;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    WakeupRun run(seed);
    ASSERT_TRUE(run.started) << run.runner->lastError();
    const size_t start = run.mark();
    ASSERT_TRUE(run.run("goto Phase1_Wakeup"));
    const double startedAt = run.now();
    ASSERT_TRUE(run.run("autoplay"));

    EXPECT_EQ(run.scenes(start), (std::vector<std::string>{"Phase1_Wakeup", "LevelScreen"}));
    // The night's lines, one set per accepted tap, then the morning and the completion; the level
    // map's own sounds may follow.
    const std::vector<std::string> expected = {kSnoring,  kSleepy, kLazy,     kEmotion1, kEmotion2,
                                               kEmotion3, kComeOn, kVeryGood, kRooster,  kSparkle};
    std::vector<std::string> played = run.played(start);
    ASSERT_GE(played.size(), expected.size());
    played.resize(expected.size());
    EXPECT_EQ(played, expected);

    // The snoring loops until the fourth tap stops it, between the praise and the rooster.
    const nlohmann::json snoring = run.playOf(kSnoring, start);
    ASSERT_TRUE(snoring.is_object());
    EXPECT_TRUE(snoring["loop"].get<bool>());
    std::vector<std::string> order;
    for (const auto& e : run.since(start, "sound")) {
      if (e["op"] == "stop" && e["id"] == snoring["id"]) order.push_back("stop snoring");
      if (e["op"] == "play" && (e["file"] == kVeryGood || e["file"] == kRooster))
        order.push_back(e["file"]);
    }
    EXPECT_EQ(order, (std::vector<std::string>{kVeryGood, "stop snoring", kRooster}));

    // Completion 0.5 s after the morning, the map 2.0 s after the completion.
    const double morning = run.playOf(kRooster, start)["t"].get<double>();
    const double done = run.playOf(kSparkle, start)["t"].get<double>();
    const auto scenes = run.since(start, "scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_NEAR(done - morning, 0.5, 0.02);
    EXPECT_NEAR(scenes[1]["t"].get<double>() - done, 2.0, 0.02);

    const double seconds = run.now() - startedAt;
    shortest = std::min(shortest, seconds);
    longest = std::max(longest, seconds);
  }
  RecordProperty("shortest_seconds", std::to_string(shortest));
  RecordProperty("longest_seconds", std::to_string(longest));
}

}  // namespace
}  // namespace wakeuptest
