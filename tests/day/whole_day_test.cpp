// The whole day from the level map, as the attract mode plays it: the map's play-through taps
// each level's button in turn (paging as a child would), the level's play-through plays it, and
// the level gives way to the map again; after level 14 the map is back on its last page. Nothing of
// a level outlives it (support/way_out_watch.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/level_table.h"
#include "tests/fixtures/game_session.h"
#include "tests/fixtures/way_out_watch.h"

namespace {

TEST(WholeDay, EveryLevelOpensFromTheMapAndReturnsToIt) {
  for (uint64_t seed : {1u, 2u, 7u, 42u, 20261224u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    pmtest::GameSession day(seed);
    ASSERT_TRUE(day.started) << day.runner->lastError();
    pmtest::HostCallEvents hostCalls(day);
    pmtest::WayOutWatch watch(day);
    ASSERT_TRUE(day.run("goto SplashScreen\nwait 2.1\ngoto LevelScreen"));
    for (int level = 1; level <= kLevelCount; ++level) {
      SCOPED_TRACE(std::string("level ") + levelClassName(level));
      const size_t opened = day.mark();
      ASSERT_TRUE(day.run("autoplay"));
      ASSERT_EQ(day.scenes(opened), std::vector<std::string>{levelClassName(level)});
      const size_t played = day.mark();
      ASSERT_TRUE(day.run("autoplay"));
      ASSERT_EQ(day.scenes(played), std::vector<std::string>{"LevelScreen"});
    }
    watch.finish();
    EXPECT_EQ(watch.mapsJudged(), kLevelCount);
    EXPECT_TRUE(watch.problems().empty()) << watch.report();
  }
}

}  // namespace
