// The menus' ways out and the language pop-up, played by the real build/pellowmarn-headless from
// launch: each script starts on the start screen (play tapped at 8.7 s), and the level map's
// buttons answer from about 14.1 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runner/headless_binary.h"

namespace {

constexpr const char* kToTheMap = "at 8.7\ntap 512 170\n";

std::vector<std::string> scenesAfter(const runnertest::RunResult& run, double t) {
  std::vector<std::string> names;
  for (const auto& e : run.of("scene"))
    if (e.value("t", 0.0) > t) names.push_back(e.value("name", ""));
  return names;
}

TEST(LevelTapCutShort, TheFirstWayOutWinsAndTheLevelTappedIsNeverSwapped) {
  struct Case {
    const char* name;
    const char* script;  // from 16.8 s, on page 3 of the map
    std::vector<std::string> scenes;
  } cases[] = {
      // Home, then level 3 within Home's 0.5 s: the start screen, after its whole 1.0 s fade.
      {"Home, then a level", "tap 815 700\nwait 0.1\ntap 684 411\nwait 2", {"StartScreen"}},
      // Level 3, then the back key within the level's 0.5 s: the start screen.
      {"a level, then back", "tap 684 411\nwait 0.1\nback\nwait 2", {"StartScreen"}},
      // Level 3, then Home: level 3, and Home never builds the start screen.
      {"a level, then Home", "tap 684 411\nwait 0.1\ntap 815 700\nwait 2", {"Phase3_Farming"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string script = std::string(kToTheMap) +
                               "at 14.5\ntap 920 400\nat 15.7\ntap 920 400\nat 16.8\n" + c.script +
                               "\n";
    const runnertest::RunResult run = runnertest::runHeadless(script, "--seed 1", true);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(scenesAfter(run, 16.8), c.scenes);
    const auto fades = run.of("transition");
    if (c.scenes.front() == "StartScreen") {
      ASSERT_EQ(fades.size(), 1u);
      const auto scenes = run.of("scene");
      EXPECT_NEAR(scenes.back().value("t", 0.0) - fades.back().value("t", 0.0),
                  fades.back().value("duration", 0.0), 1e-6)
          << "the fade runs to its end";
    } else {
      EXPECT_TRUE(fades.empty());
    }
  }
}

TEST(LanguagePopup, ItsFlagGoesWithItWhenALevelOpensBeneathIt) {
  // Level 1 tapped, the pop-up opened before the level's 0.5 s are over: the level opens and the
  // pop-up goes with the map. Back in the level leads to a new map, and back on that map leads
  // to the start screen at once.
  const std::string script = std::string(kToTheMap) +
                             "at 14.5\ntap 650 410\nwait 0.1\ntap 120 710\nwait 1\nback\nwait 1\n"
                             "back\nwait 1\n";
  const runnertest::RunResult run = runnertest::runHeadless(script, "--seed 1", true);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(scenesAfter(run, 14.5),
            (std::vector<std::string>{"Phase1_Wakeup", "LevelScreen", "StartScreen"}));
  ASSERT_EQ(run.of("transition").size(), 2u);
  EXPECT_EQ(run.of("transition").back().value("to", ""), "StartScreen");
}

TEST(LanguagePopup, TakesEveryTouchThatLandsOnItHoweverManyFingers) {
  struct Case {
    const char* name;
    const char* open;     // opens the pop-up on its screen
    const char* fingers;  // the first finger on the pop-up's background, the second on a button
    const char* screenBelow;
    const char* forbidden;  // the scene the button below would open
  } cases[] = {
      {"start screen, two touch events", "at 9.0\ntap 100 620\nwait 0.5",
       "down 1 150 40\nwait 0.05\ndown 2 600 100\nwait 0.05\nup 2 600 100\nup 1 150 40",
       "StartScreen", "LevelScreen"},
      {"start screen, one event of two touches", "at 9.0\ntap 100 620\nwait 0.5",
       "down 1 150 40 2 600 100\nwait 0.05\nup 1 150 40 2 600 100", "StartScreen", "LevelScreen"},
      {"level map", "at 8.7\ntap 512 170\nat 14.5\ntap 120 710\nwait 0.5",
       "down 1 150 40\nwait 0.05\ndown 2 650 410\nwait 0.05\nup 2 650 410\nup 1 150 40",
       "LevelScreen", "Phase1_Wakeup"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string script = std::string(c.open) + "\n" + c.fingers + "\nwait 1.5\n";
    const runnertest::RunResult run = runnertest::runHeadless(script, "--seed 1", true);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> scenes = scenesAfter(run, 0);
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back(), c.screenBelow);
    EXPECT_EQ(std::count(scenes.begin(), scenes.end(), c.forbidden), 0) << "a finger passed";
  }
}

}  // namespace
