// Liveness: whatever a child has done to a level, its play-through can take over and finish it.
//
// For every level and several seeds, aimed random input (most touches start on a picture of the
// screen; taps, drags, two fingers, drags off the edge, cancels, trips to the background; no back
// key) plays for a while, then the level's play-through takes over and must reach the level map
// within the level's usual time plus a margin. A few states that children made by hand, and that
// once left a level stuck, are fixed cases.
//
// PM_LIVENESS_SEEDS seeds per level (default 3) and PM_LIVENESS_SECONDS virtual seconds of chaos
// per seed (default 5); CI runs the long form.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fixtures/aimed_input.h"
#include "tests/fixtures/game_session.h"

namespace {

int envInt(const char* name, int fallback) {
  if (const char* v = std::getenv(name)) {
    const int n = std::atoi(v);
    if (n > 0) return n;
  }
  return fallback;
}
double envSeconds(const char* name, double fallback) {
  if (const char* v = std::getenv(name)) {
    const double s = std::atof(v);
    if (s > 0) return s;
  }
  return fallback;
}

// The longest play-through of the level from its opening, over seeds 1 to 20, rounded up, in
// virtual seconds.
struct Level {
  const char* screen;
  double usual;
};
// What a play-through may need beyond its usual time after chaos (things to bring back, a stage
// to wait out): half the usual time and 20 s more.
constexpr double kMarginShare = 0.5;
constexpr double kMarginSeconds = 20;

const Level kLevels[] = {
    {"Phase1_Wakeup", 8},       {"Phase2_Egg", 53},        {"Phase3_Farming", 117},
    {"Phase4_SheepHairCut", 6}, {"Phase5", 114},           {"Phase6_fruitCollection", 57},
    {"Phase7_Mango", 38},       {"Phase8_CowMilk", 21},    {"Phase9_Wood", 35},
    {"Phase10_HourseFeed", 21}, {"Phase11_Cat", 12},       {"Phase12_Car", 89},
    {"Phase13_Wash", 23},       {"Phase14_GoodNight", 19},
};

void PrintTo(const Level& l, std::ostream* os) {
  *os << l.screen;
}

double budgetOf(const std::string& screen) {
  for (const Level& l : kLevels)
    if (screen == l.screen) return l.usual * (1 + kMarginShare) + kMarginSeconds;
  ADD_FAILURE() << "no usual time for " << screen;
  return 0;
}

// What the running screen shows, but its scenery: image and box, one a line.
std::string picturesShown() {
  const autoplay::ScreenView view(engine::Director::instance().getRunningScene());
  std::string out;
  for (const autoplay::Shown& s : view.all()) {
    if (!autoplay::ScreenView::isThere(s) || s.box.size.width * s.box.size.height > 300000)
      continue;
    char line[160];
    std::snprintf(line, sizeof line, "  %s at (%.0f, %.0f) size %.0f x %.0f\n",
                  std::string(s.image).c_str(), double(s.box.minX()), double(s.box.minY()),
                  double(s.box.size.width), double(s.box.size.height));
    out += line;
  }
  return out;
}

// Plays the level's play-through from where the session stands, for at most the level's budget;
// success when the level map took over from the level, with the time it took.
::testing::AssertionResult finishesToTheMap(pmtest::GameSession& session, const std::string& level,
                                            size_t sinceGoto, double* took = nullptr) {
  const double started = session.now();
  if (session.runningScreen() == level) {
    const int64_t frames = int64_t(budgetOf(level) * 60);
    if (!session.runner->autoplayFrames(frames))
      return ::testing::AssertionFailure() << session.runner->lastError();
  }
  if (took) *took = session.now() - started;
  std::vector<std::string> scenes = session.scenes(sinceGoto);
  // The level's own entry comes first; what follows it must be the map.
  while (!scenes.empty() && scenes.front() == level) scenes.erase(scenes.begin());
  if (scenes.empty())
    return ::testing::AssertionFailure()
           << level << " was still running " << int(session.now() - started)
           << " s after its play-through took over; the screen shows:\n"
           << picturesShown();
  if (scenes.front() != "LevelScreen")
    return ::testing::AssertionFailure() << level << " gave way to " << scenes.front();
  return ::testing::AssertionSuccess();
}

// One seed: the level opens, its play-through plays for a while when `leadIn` is set, aimed chaos
// follows, and then the play-through must finish the level. A lead-in hands the level back to the
// same play-through, which must see that the level has changed under it.
void chaosThenPlayThrough(const Level& level, int seed, double seconds, bool leadIn) {
  SCOPED_TRACE("seed " + std::to_string(seed));
  pmtest::GameSession session{uint64_t(seed)};
  ASSERT_TRUE(session.started) << session.runner->lastError();
  const size_t sinceGoto = session.mark();
  ASSERT_TRUE(session.run(std::string("goto ") + level.screen));
  pmtest::AimedInputMix mix;
  std::string played;
  if (leadIn) {
    // Some seeds stop the play-through early, others late: 15 % to 75 % of its usual time.
    const double share = 0.15 + 0.2 * double(seed % 4);
    const int64_t frames = int64_t(share * level.usual * 60);
    ASSERT_TRUE(session.runner->autoplayFrames(frames)) << session.runner->lastError();
    char text[96];
    std::snprintf(text, sizeof text, "# the play-through for %lld frames\n",
                  static_cast<long long>(frames));
    played += text;
    // The play-through's own fingers may still be down: the chaos uses others.
    mix.firstFinger = 5;
  }
  pmtest::AimedInput input(
      uint32_t(seed) * 2654435761u + uint32_t(std::string_view(level.screen).size()), mix);
  ASSERT_TRUE(pmtest::playAimed(session, input, seconds, played));
  double took = 0;
  const ::testing::AssertionResult finished =
      finishesToTheMap(session, level.screen, sinceGoto, &took);
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  char chaos[32];
  std::snprintf(chaos, sizeof chaos, "%g", seconds);
  std::string replay = "replay with: PM_LIVENESS_FROM_SEED=" + std::to_string(seed) +
                       " PM_LIVENESS_SEEDS=1 PM_LIVENESS_SECONDS=" + chaos +
                       " build/test_liveness --gtest_filter='" + test->test_suite_name() + "." +
                       test->name() + "'\n";
  // The script is what the chaos played; the runner starts the whole game, not an empty scene,
  // so the test itself is the exact replay.
  EXPECT_TRUE(finished) << replay << "goto " << level.screen << "\n" << played << "autoplay\n";
  std::printf("%s seed %d: %.1f s of chaos, the play-through took %.1f s\n", level.screen, seed,
              seconds, took);
}

class AimedChaos : public ::testing::TestWithParam<Level> {
 protected:
  void everySeed(bool leadIn) {
    const int seeds = envInt("PM_LIVENESS_SEEDS", 3);
    const double seconds = envSeconds("PM_LIVENESS_SECONDS", 5);
    // PM_LIVENESS_FROM_SEED replays one seed of a long run without the ones before it.
    const int first = envInt("PM_LIVENESS_FROM_SEED", 1);
    for (int seed = first; seed < first + seeds; ++seed) {
      chaosThenPlayThrough(GetParam(), seed, seconds, leadIn);
      if (HasFatalFailure()) return;
    }
  }
};

TEST_P(AimedChaos, ThePlayThroughTakesOverAndReachesTheMap) {
  everySeed(false);
}

TEST_P(AimedChaos, ThePlayThroughTakesTheLevelBackAfterChaosMidWay) {
  everySeed(true);
}

INSTANTIATE_TEST_SUITE_P(Levels, AimedChaos, ::testing::ValuesIn(kLevels),
                         [](const ::testing::TestParamInfo<Level>& p) {
                           return std::string(p.param.screen);
                         });

// Seeds of the long runs that once found a play-through stuck: level 5 with a drop at the bottom
// edge of the pig as far as it shows, which the towel never went over.
struct FoundSeed {
  const char* screen;
  int seed;
  double seconds;
  bool leadIn;
};
const FoundSeed kFoundSeeds[] = {{"Phase5", 44, 20, false}};

TEST(AimedChaosFound, TheSeedsThatOnceStuckFinish) {
  for (const FoundSeed& found : kFoundSeeds) {
    SCOPED_TRACE(found.screen);
    for (const Level& level : kLevels)
      if (std::string_view(level.screen) == found.screen)
        chaosThenPlayThrough(level, found.seed, found.seconds, found.leadIn);
  }
}

// States children left by hand: a second finger while the first one carries something, a tuft
// that has already landed, a piece of wood already in the basket (sawn with 240 strokes), the milk
// given before the play-through started.
struct FixedCase {
  const char* name;
  uint64_t seed;
  const char* level;
  const char* script;  // after `goto level`
};

const FixedCase kFixedCases[] = {
    {"PigLeftInTheAirBySecondFinger", 1, "Phase5",
     "wait 1\ndown 1 150 250\nmove 1 150 450\ndown 2 400 250\nup 2 400 250\nup 1 150 450\n"
     "wait 1\n"},
    {"EggStrandedBySecondFinger", 6, "Phase12_Car",
     "wait 7.5\ndown 1 755 154\nmove 1 867 292\ndown 2 953 173\nup 2 953 173\nup 1 867 292\n"
     "wait 0.5\n"},
    {"TuftLandedBeforeThePlayThrough", 1, "Phase4_SheepHairCut",
     "wait 1\ndown 1 150 143\nmove 1 300 362\nup 1 300 362\nwait 4\n"},
    {"PieceInTheBasketBeforeThePlayThrough", 1, "Phase9_Wood",
     "wait 2\ndrag 540 282 610 282 1\ndrag 610 282 470 282 1\ndrag 470 282 610 282 1\n"
     "drag 610 282 470 282 1\nwait 3\ndrag 382 180 136 444 0.5\nwait 1\n"},
    {"MilkGivenBeforeThePlayThrough", 1, "Phase14_GoodNight",
     "wait 1\ndrag 253 191 210 300 0.6\nwait 3.5\n"},
};

void PrintTo(const FixedCase& c, std::ostream* os) {
  *os << c.name;
}

class ChildLeftIt : public ::testing::TestWithParam<FixedCase> {};

TEST_P(ChildLeftIt, ThePlayThroughStillReachesTheMap) {
  const FixedCase& c = GetParam();
  pmtest::GameSession session(c.seed);
  ASSERT_TRUE(session.started) << session.runner->lastError();
  const size_t sinceGoto = session.mark();
  ASSERT_TRUE(session.run(std::string("goto ") + c.level + "\n" + c.script));
  ASSERT_EQ(session.runningScreen(), c.level) << "the script alone left the level";
  EXPECT_TRUE(finishesToTheMap(session, c.level, sinceGoto));
}

INSTANTIATE_TEST_SUITE_P(Cases, ChildLeftIt, ::testing::ValuesIn(kFixedCases),
                         [](const ::testing::TestParamInfo<FixedCase>& p) {
                           return std::string(p.param.name);
                         });

}  // namespace
