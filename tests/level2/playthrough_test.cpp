// The play-through of level 2: from its first frame, by touches alone, for many seeds, it brings
// the level back to the level map, with the level's sounds along the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "egg_fixture.h"

namespace eggtest {
namespace {

TEST(Phase2EggPlayThrough, EverySeedCatchesFiveEggsAndReturnsToTheMap) {
  double shortest = 1e9, longest = 0;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    EggRun run(seed);
    ASSERT_TRUE(run.started) << run.runner->lastError();
    ASSERT_TRUE(run.run("goto Phase2_Egg"));
    const size_t start = run.mark();
    const double startedAt = run.now();
    ASSERT_TRUE(run.run("autoplay"));

    EXPECT_EQ(run.scenes(start), std::vector<std::string>{"LevelScreen"});
    EXPECT_EQ(run.count(kPrompt, start), 1u);
    EXPECT_GE(run.count(kPick, start), 1u) << "the basket was never taken";
    EXPECT_GE(run.count(kHen, start), 5u);
    EXPECT_EQ(run.count(kInBasket, start), 5u);
    EXPECT_GE(run.count(kStep, start), 5u);
    EXPECT_EQ(run.count(kDone, start), 1u);
    EXPECT_GE(run.plays(kPraiseLines, start).size(), 1u);
    EXPECT_GE(run.plays(kCarefulLines, start).size(), 1u);

    // The map comes 2.5 s after the fifth egg: 0.5 s to the completion, then 2.0 s.
    const auto inBasket = run.plays({kInBasket}, start);
    const auto done = run.plays({kDone}, start);
    const auto scene = run.since(start, "scene");
    ASSERT_FALSE(inBasket.empty());
    ASSERT_FALSE(done.empty());
    ASSERT_FALSE(scene.empty());
    EXPECT_NEAR(done.front()["t"].get<double>() - inBasket.back()["t"].get<double>(), 0.5, 0.02);
    EXPECT_NEAR(scene.front()["t"].get<double>() - done.front()["t"].get<double>(), 2.0, 0.02);

    const double seconds = run.now() - startedAt;
    shortest = std::min(shortest, seconds);
    longest = std::max(longest, seconds);
  }
  RecordProperty("shortest_seconds", std::to_string(shortest));
  RecordProperty("longest_seconds", std::to_string(longest));
}

}  // namespace
}  // namespace eggtest
