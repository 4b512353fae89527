// The settings panel inside a level: folding and unfolding, the music switch, and the two ways
// back to the level map.
#include <gtest/gtest.h>

#include "map_fixture.h"

namespace maptest {
namespace {

// Fixed tap points in design units. A folded button has zero width, so the tests aim at the place
// where it stands once unfolded instead of asking the node for its box.
constexpr engine::Vec2 kGear{975, 700};
constexpr engine::Vec2 kLevelMenu{875, 700};
constexpr engine::Vec2 kSound{775, 700};
constexpr const char* kClick = "2. play other button.mp3";

using PanelTest = MapTest;

// True as soon as one of the two menus takes touches, so false proves that both are off. True does
// not prove that both are on, which is why the unfolding test checks each menu separately.
bool extraButtonsAnswer(const SettingPanal* panel) {
  return panel->levelMenuMenu()->isTouchEnabled() || panel->soundMenu()->isTouchEnabled();
}

TEST_F(PanelTest, StartsFoldedWithOnlyTheGearAnswering) {
  SettingPanal* panel = openPanelLevel()->panel;
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getZOrder(), scaffold::kSettingPanelZ);
  // 1 is the folded state and 2 the unfolded one; each gear tap switches between them.
  EXPECT_EQ(Menu_Open_Close, 1);
  EXPECT_TRUE(panel->settingMenu()->isTouchEnabled());
  EXPECT_FALSE(extraButtonsAnswer(panel));
  EXPECT_EQ(panel->levelMenuButton()->getScaleX(), 0.0f);
  EXPECT_EQ(panel->soundButton()->getScaleX(), 0.0f);

  // Folded, a tap where the level-menu button sits does nothing.
  const size_t from = mark();
  tap(kLevelMenu);
  wait(0.2);
  EXPECT_TRUE(scenesSince(from).empty());
  EXPECT_TRUE(effectsSince(from).empty());
}

TEST_F(PanelTest, ExtraButtonsAnswerOneSecondAfterUnfolding) {
  SettingPanal* panel = openPanelLevel()->panel;
  size_t from = mark();
  tap(kGear);
  EXPECT_EQ(Menu_Open_Close, 2);
  EXPECT_EQ(effectsSince(from), std::vector<std::string>{kClick});

  // Not yet at 0.9 s: a tap on the level-menu button is lost.
  wait(0.85);
  EXPECT_FALSE(extraButtonsAnswer(panel));
  from = mark();
  tap(kLevelMenu);
  EXPECT_TRUE(scenesSince(from).empty());

  // 0.85 + 0.2 = 1.05 s of waiting since the gear tap, just past the second after which the menus
  // are switched on.
  wait(0.2);
  EXPECT_TRUE(panel->levelMenuMenu()->isTouchEnabled());
  EXPECT_TRUE(panel->soundMenu()->isTouchEnabled());
  // The appear animation is over: both buttons stand at (0.9 sx, 1.1 sy), upright.
  for (const engine::Node* button : {panel->levelMenuButton(), panel->soundButton()}) {
    EXPECT_FLOAT_EQ(button->getScaleX(), 0.9f);
    EXPECT_FLOAT_EQ(button->getScaleY(), 1.1f);
    EXPECT_EQ(button->getRotation(), 0.0f);
  }
}

TEST_F(PanelTest, TwoQuickGearTapsFoldAgainAndTheExtraButtonsNeverAnswer) {
  SettingPanal* panel = openPanelLevel()->panel;
  const size_t from = mark();
  tap(kGear);
  tap(kGear);
  EXPECT_EQ(Menu_Open_Close, 1);
  EXPECT_EQ(effectsSince(from), (std::vector<std::string>{kClick, kClick}));
  // Looks after each frame rather than once at the end, so a delayed switch-on left over from the
  // first tap fails at the very frame where it happens.
  for (int frame = 0; frame < 90; ++frame) {
    frames(1);
    ASSERT_FALSE(extraButtonsAnswer(panel)) << "frame " << frame;
  }
  // Folded away: zero width again, and taps on them do nothing.
  EXPECT_EQ(panel->levelMenuButton()->getScaleX(), 0.0f);
  EXPECT_EQ(panel->soundButton()->getScaleX(), 0.0f);
  const size_t later = mark();
  tap(kLevelMenu);
  tap(kSound);
  wait(0.1);
  EXPECT_TRUE(scenesSince(later).empty());
  EXPECT_TRUE(eventsSince(later, "music").empty());
}

// One starting state of the music switch, 0 for off and 1 for on. Switching on sets volume 0.3 and
// plays the click; switching off sets volume 0 and makes no click.
struct SoundCase {
  int statusAtStart;
  const char* imageAtStart;
  const char* imageAfter;
  float volumeAfter;
  bool clicks;
};

TEST_F(PanelTest, SoundButtonSwitchesTheMusic) {
  const SoundCase cases[] = {
      {0, "Setting_soundoff.png", "Setting_soundon.png", 0.3f, true},
      {1, "Setting_soundon.png", "Setting_soundoff.png", 0.0f, false},
  };
  for (const SoundCase& c : cases) {
    SCOPED_TRACE(c.statusAtStart);
    // Set before the level opens, because the button's picture is checked before any tap. The
    // first round leaves its panel unfolded, so the second relies on a new panel starting folded
    // again.
    status_sound = c.statusAtStart;
    SettingPanal* panel = openPanelLevel()->panel;
    EXPECT_EQ(panel->soundButton()->getNormalImage(), c.imageAtStart);
    tap(kGear);
    wait(1.1);

    const size_t from = mark();
    tap(kSound);
    EXPECT_EQ(status_sound, 1 - c.statusAtStart);
    EXPECT_EQ(panel->soundButton()->getNormalImage(), c.imageAfter);
    const auto music = eventsSince(from, "music");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].value("op", ""), "volume");
    // The default of -1 matches neither expected volume, so an event without a value fails instead
    // of passing as 0.
    EXPECT_NEAR(music[0].value("value", -1.0), c.volumeAfter, 1e-6);
    EXPECT_EQ(effectsSince(from),
              c.clicks ? std::vector<std::string>{kClick} : std::vector<std::string>{});
  }
}

TEST_F(PanelTest, LevelMenuButtonLeavesForTheLevelMapAtOnce) {
  openPanelLevel();
  tap(kGear);
  wait(1.1);
  const size_t from = mark();
  tap(kLevelMenu);
  // Read before the next frame: the tap itself puts the state back to folded, without waiting for
  // the map to run.
  EXPECT_EQ(Menu_Open_Close, 1);
  frames(1);
  EXPECT_TRUE(eventsSince(from, "transition").empty());
  EXPECT_EQ(scenesSince(from), std::vector<std::string>{"LevelScreen"});
  ASSERT_NE(runningMap(), nullptr);
  // The host shows its button before the map's own calls; the click follows a stop of all effects.
  const auto calls = hostCallsSince(from);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "showMore");
  const auto sounds = eventsSince(from, "sound");
  // At least two, since the map may add sounds of its own; only the first two are fixed.
  ASSERT_GE(sounds.size(), 2u);
  EXPECT_EQ(sounds[0].value("op", ""), "stopAll");
  EXPECT_EQ(sounds[1].value("file", ""), kClick);
}

TEST_F(PanelTest, BackKeyFadesToTheLevelMap) {
  openPanelLevel();
  const size_t from = mark();
  run("back");
  const auto fades = eventsSince(from, "transition");
  ASSERT_EQ(fades.size(), 1u);
  EXPECT_EQ(fades[0].value("kind", ""), "fade");
  EXPECT_DOUBLE_EQ(fades[0].value("duration", 0.0), 0.5);
  EXPECT_EQ(fades[0].value("to", ""), "LevelScreen");
  // Longer than the 0.5 s fade, so the map is the running screen by then.
  wait(0.6);
  EXPECT_NE(runningMap(), nullptr);
}

TEST_F(PanelTest, ResumeMessageResumesTheLevelAndItsChildren) {
  PanelLevel* level = openPanelLevel();
  // The level and its panel are each paused explicitly, so neither check below can pass by
  // default.
  level->pauseSchedulerAndActions();
  level->panel->pauseSchedulerAndActions();
  const size_t from = mark();
  run(R"(host message {"calling_method_name":"ChangeLabelSelector","calling_method_params":{}})");
  frames(2);
  EXPECT_FALSE(level->isPaused());
  EXPECT_FALSE(level->panel->isPaused());
  const auto sounds = eventsSince(from, "sound");
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].value("op", ""), "resumeAll");
}

}  // namespace
}  // namespace maptest
