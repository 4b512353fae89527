// The level map: its opening move, paging, the way to the levels and back to the start screen.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/core/registry.h"
#include "map_fixture.h"
#include "menus/LanguageSelection.h"
#include "menus/level_table.h"
#include "widgets/ScrollLayer.h"

namespace maptest {
namespace {

// The paging buttons, Home and the language button play only this click; a level button plays the
// click and then the sparkle.
constexpr const char* kClick = "2. play other button.mp3";
constexpr const char* kSparkle = "particle_small.mp3";

// x of the row when page n is shown.
float pageX(int page) {
  // Pages are 1024 wide and lie side by side, so page 1 rests at x 0, page 2 at -1024 and page 14
  // at -13312.
  return float((1 - page) * 1024);
}

using LevelScreenTest = MapTest;

// One way of opening the map. The row starts at startPage and moves to the page of `level`; an
// opacity of 50 marks a paging button that has nowhere to go, as Previous on page 1 or Next on
// page 14.
struct OpeningCase {
  const char* name;
  int level;
  bool firstScrollShown;
  int startPage;
  double moveSeconds;
  double touchDelay;  // when the level buttons, Previous, Next and the language button answer
  uint8_t prevOpacity, nextOpacity;
};

// Each case is sampled at three moments: right after opening, half way through the move, and on
// both sides of the moment when touches come on.
TEST_F(LevelScreenTest, OpensOnThePageOfTheCurrentLevel) {
  const OpeningCase cases[] = {
      {"first visit, level 1: pans from page 14", 1, false, 14, 5.0, 5.1, 50, 255},
      {"first visit, level 14: stays", 14, false, 14, 5.0, 5.1, 255, 50},
      {"back from level 9: moves from page 1", 9, true, 1, 1.0, 1.0, 255, 255},
  };
  for (const OpeningCase& c : cases) {
    SCOPED_TRACE(c.name);
    LevelScreen* map = openMap(c.level, c.firstScrollShown);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(First_Scroll);
    EXPECT_EQ(Current_View, 21);
    // The page numbers already name the destination while the row still stands at startPage; only
    // the position lags behind.
    EXPECT_EQ(map->mapPage(), c.level);
    EXPECT_EQ(map->scroll()->getCurrentPage(), c.level);
    EXPECT_EQ(map->prevButton()->getOpacity(), c.prevOpacity);
    EXPECT_EQ(map->nextButton()->getOpacity(), c.nextOpacity);
    EXPECT_FLOAT_EQ(map->scroll()->getPositionX(), pageX(c.startPage));

    // Half way through the move the row is half way (give or take the frame in which the move
    // starts); nothing but Home answers yet.
    wait(c.moveSeconds / 2);
    const float distance = pageX(c.level) - pageX(c.startPage);
    const float midway = pageX(c.startPage) + distance / 2;
    // How far the row travels in two frames. From page 14 to page 1 it covers 13312 in 300 frames,
    // which allows about 89; the case that stays on page 14 has distance 0 and so may not move at
    // all.
    const double twoFrames = std::fabs(distance) / (c.moveSeconds * 60) * 2;
    EXPECT_NEAR(map->scroll()->getPositionX(), midway, twoFrames);
    EXPECT_FALSE(map->levelMenu(c.level)->isTouchEnabled());
    EXPECT_FALSE(map->nextMenu()->isTouchEnabled());
    EXPECT_FALSE(map->prevMenu()->isTouchEnabled());
    EXPECT_FALSE(map->isTouchEnabled());

    // Brings the clock to 0.05 s before touchDelay, and the next wait to 0.05 s after it. With a
    // delay of 5.1 s the two checks fall at 5.05 s and 5.15 s.
    wait(c.touchDelay - c.moveSeconds / 2 - 0.05);
    EXPECT_FALSE(map->levelMenu(c.level)->isTouchEnabled());
    wait(0.1);
    EXPECT_FLOAT_EQ(map->scroll()->getPositionX(), pageX(c.level));
    for (int level = 1; level <= kLevelCount; ++level)
      EXPECT_TRUE(map->levelMenu(level)->isTouchEnabled()) << level;
    EXPECT_TRUE(map->nextMenu()->isTouchEnabled());
    EXPECT_TRUE(map->prevMenu()->isTouchEnabled());
    // The layer's own touch is separate from the menus; the language button depends on it.
    EXPECT_TRUE(map->isTouchEnabled());
    // The pages never follow the finger.
    EXPECT_FALSE(TouchOffCheck);
  }
}

TEST_F(LevelScreenTest, BuildStepTellsTheHostAndSendsTheHit) {
  // Marked before opening, because everything checked here happens while the screen is being
  // built.
  const size_t from = mark();
  openMap(1, true);
  // The whole list is compared, so an extra host call or another order fails as well.
  EXPECT_EQ(hostCallsSince(from),
            (std::vector<std::string>{"mainScreenFalse", "showInterstitialAd", "showMore"}));
  const auto sounds = eventsSince(from, "sound");
  ASSERT_FALSE(sounds.empty());
  // Must be the first sound event: a stopAll sent later would also silence what the map itself had
  // started.
  EXPECT_EQ(sounds[0].value("op", ""), "stopAll");
  const auto hits = eventsSince(from, "http");
  ASSERT_EQ(hits.size(), 1u);
  // The ampersands on both sides make the match cover the whole parameter value, not just the
  // start of a longer name.
  EXPECT_NE(hits[0].value("url", "").find("&cd=LevelScreen&"), std::string::npos);
}

TEST_F(LevelScreenTest, NextAndPreviousStopAtTheEnds) {
  // One page before the last, so a single Next reaches the end.
  LevelScreen* map = openMap(13, true);
  wait(1.05);

  size_t from = mark();
  tapOn(map->nextButton());
  EXPECT_EQ(effectsSince(from), std::vector<std::string>{kClick});
  EXPECT_EQ(map->mapPage(), 14);
  EXPECT_EQ(map->scroll()->getCurrentPage(), 14);
  EXPECT_EQ(map->nextButton()->getOpacity(), 50);
  EXPECT_EQ(map->prevButton()->getOpacity(), 255);
  // A page change switches the paging buttons off for a second.
  EXPECT_FALSE(map->prevMenu()->isTouchEnabled());
  EXPECT_FALSE(map->levelMenu(14)->isTouchEnabled());
  from = mark();
  // Previous has a page to go to here, so only the switched-off menu can be what refuses this tap.
  tapOn(map->prevButton());
  EXPECT_TRUE(effectsSince(from).empty());
  EXPECT_EQ(map->mapPage(), 14);

  // Just past the second, so the menus answer again and the row has come to rest on its page.
  wait(1.05);
  EXPECT_FLOAT_EQ(map->scroll()->getPositionX(), pageX(14));
  from = mark();
  // Now the menu is on and the page limit alone must refuse the tap, without a click, a page
  // change or an action on the button.
  tapOn(map->nextButton());
  EXPECT_TRUE(effectsSince(from).empty());
  EXPECT_EQ(map->mapPage(), 14);
  EXPECT_EQ(map->nextButton()->getNumberOfRunningActions(), 0u);

  from = mark();
  tapOn(map->prevButton());
  EXPECT_EQ(effectsSince(from), std::vector<std::string>{kClick});
  EXPECT_EQ(map->mapPage(), 13);
  EXPECT_EQ(map->nextButton()->getOpacity(), 255);
  wait(1.05);
  EXPECT_FLOAT_EQ(map->scroll()->getPositionX(), pageX(13));
}

// The mirror of the last-page case, starting one page from the beginning.
TEST_F(LevelScreenTest, PreviousDimsOnPageOneAndDoesNothingThere) {
  LevelScreen* map = openMap(2, true);
  wait(1.05);
  tapOn(map->prevButton());
  EXPECT_EQ(map->mapPage(), 1);
  EXPECT_EQ(map->prevButton()->getOpacity(), 50);
  wait(1.05);
  const size_t from = mark();
  tapOn(map->prevButton());
  EXPECT_TRUE(effectsSince(from).empty());
  EXPECT_EQ(map->mapPage(), 1);
  // Tapped with no wait after the refused Previous: a refused tap must not start the one-second
  // pause, or this Next would be lost.
  tapOn(map->nextButton());
  EXPECT_EQ(map->mapPage(), 2);
  EXPECT_EQ(map->prevButton()->getOpacity(), 255);
}

// The two ways off the map differ in timing: Home waits half a second before a 1 s fade, while the
// back key starts a 0.5 s fade at once.
struct LeaveCase {
  const char* name;
  bool home;         // the Home button, otherwise the back key
  double fadeAfter;  // seconds from the tap to the fade
  double fadeSeconds;
};

TEST_F(LevelScreenTest, HomeAndBackKeyFadeToTheStartScreenEvenDuringTheOpeningPan) {
  const LeaveCase cases[] = {
      {"home", true, 0.5, 1.0},
      {"back key", false, 0.0, 0.5},
  };
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Opening on level 1 as a first visit gives the long pan, during which the level and paging
    // menus are off; Home and the back key have to work regardless.
    LevelScreen* map = openMap(1, false);
    wait(1.0);  // the 5 s pan is under way
    const size_t from = mark();
    const double start = runner->now();
    if (c.home) {
      tapOn(map->homeButton());
      EXPECT_EQ(effectsSince(from), std::vector<std::string>{kClick});
    } else {
      run("back");
    }
    // Long enough for the fade to have begun, but too short for it to finish, so the transition is
    // seen before the new scene is checked.
    wait(c.fadeAfter + 0.05);
    const auto fades = eventsSince(from, "transition");
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_EQ(fades[0].value("to", ""), "StartScreen");
    EXPECT_DOUBLE_EQ(fades[0].value("duration", 0.0), c.fadeSeconds);
    EXPECT_NEAR(fades[0].value("t", 0.0) - start, c.fadeAfter, 0.05);
    wait(c.fadeSeconds + 0.1);
    EXPECT_EQ(scenesSince(from).back(), "StartScreen");
  }
}

TEST_F(LevelScreenTest, BackKeyClosesTheLanguagePopupFirst) {
  LevelScreen* map = openMap(5, true);
  wait(1.05);
  // The button is hit-tested against its box in the screen layer's own space.
  const engine::Rect box = map->languageButton()->boundingBox();
  size_t from = mark();
  tap({box.midX(), box.midY()});
  EXPECT_EQ(effectsSince(from), std::vector<std::string>{kClick});
  // The open pop-up is held in two globals, the flag multi_lang_open and the pointer multi1, and
  // closing it must reset both.
  ASSERT_TRUE(multi_lang_open);
  ASSERT_NE(multi1, nullptr);
  EXPECT_EQ(multi1->getParent(), map);
  EXPECT_EQ(multi1->getZOrder(), 100000);

  // This mark also serves the second press below: finding one transition in total there proves
  // that the first press started none.
  from = mark();
  run("back");
  EXPECT_FALSE(multi_lang_open);
  EXPECT_EQ(multi1, nullptr);
  EXPECT_EQ(hostCallsSince(from), std::vector<std::string>{"showMore"});
  EXPECT_TRUE(eventsSince(from, "transition").empty());
  EXPECT_EQ(runningMap(), map);

  // With the pop-up gone, the same key now leaves the map.
  run("back");
  const auto fades = eventsSince(from, "transition");
  ASSERT_EQ(fades.size(), 1u);
  EXPECT_EQ(fades[0].value("to", ""), "StartScreen");
  EXPECT_DOUBLE_EQ(fades[0].value("duration", 0.0), 0.5);
}

// A point of `under` that no button of the pop-up covers, searched on a grid over its box.
std::optional<engine::Vec2> freePointOf(const engine::Node* under, const LanguageSelection* popup) {
  // World boxes are used because the button and the pop-up's items have different parents. The
  // grid runs from 0.1 to 0.9 of the box in both directions, so it stays off the edges; if each
  // grid point is covered the result is empty, and the caller must check for that.
  const engine::Rect box = under->worldBoundingBox();
  for (float fy = 0.1f; fy < 1.0f; fy += 0.1f) {
    for (float fx = 0.1f; fx < 1.0f; fx += 0.1f) {
      const engine::Vec2 p{box.origin.x + fx * box.size.width, box.origin.y + fy * box.size.height};
      bool covered = popup->closeItem()->worldBoundingBox().containsPoint(p);
      // The close item is tested first, and the loop ends at the first item found to cover the
      // point.
      for (int id = 0; id < LanguageSelection::kLanguageCount && !covered; ++id)
        covered = popup->languageItem(id)->worldBoundingBox().containsPoint(p);
      if (!covered) return p;
    }
  }
  return std::nullopt;
}

TEST_F(LevelScreenTest, PopupKeepsItsTapsWhenTheButtonsBelowComeBackOn) {
  // Next switches the level and paging menus off for a second; the pop-up opens within that
  // second, so the menus are switched on again under an open pop-up.
  LevelScreen* map = openMap(5, true);
  wait(1.05);
  tapOn(map->nextButton());
  ASSERT_EQ(map->mapPage(), 6);
  // The pop-up opens 0.3 s into the pause, and the 1.0 s wait further down passes its end, so the
  // menus come back on while the pop-up is open.
  wait(0.3);
  const engine::Rect language = map->languageButton()->boundingBox();
  tap({language.midX(), language.midY()});
  ASSERT_TRUE(multi_lang_open);
  LanguageSelection* popup = multi1;
  ASSERT_NE(popup, nullptr);
  wait(1.0);
  // Without these two checks the taps below could be ignored merely because the menus were still
  // off, and the test would prove nothing.
  ASSERT_TRUE(map->nextMenu()->isTouchEnabled());
  ASSERT_TRUE(map->levelMenu(6)->isTouchEnabled());

  // The points must miss the pop-up's own buttons, otherwise a tap could close it or choose a
  // language instead of testing what lies beneath.
  const std::optional<engine::Vec2> onNext = freePointOf(map->nextButton(), popup);
  const std::optional<engine::Vec2> onLevel = freePointOf(map->levelButton(6), popup);
  ASSERT_TRUE(onNext && onLevel);
  const size_t from = mark();
  tap(*onNext);
  tap(*onLevel);
  // A level opens half a second after its button is tapped, so a tap that leaked through would
  // show up within this wait.
  wait(0.6);
  EXPECT_TRUE(effectsSince(from).empty());
  EXPECT_EQ(map->mapPage(), 6);
  // Still the level the map was opened with; a tap reaching the button of level 6 would have
  // changed it to 6.
  EXPECT_EQ(Current_Level, 5);
  EXPECT_TRUE(scenesSince(from).empty());
  EXPECT_EQ(runningMap(), map);
  EXPECT_TRUE(multi_lang_open);

  // Closed, the pop-up lets the buttons below answer again.
  tapOn(popup->closeItem());
  EXPECT_FALSE(multi_lang_open);
  // The very point that was held back before now turns the page, which shows that it does lie on
  // Next.
  tap(*onNext);
  EXPECT_EQ(map->mapPage(), 7);
}

TEST_F(LevelScreenTest, LanguageButtonWaitsForTheOpeningMove) {
  LevelScreen* map = openMap(1, false);
  // Two seconds into the 5 s pan, well before touches come on at 5.1 s.
  wait(2.0);
  const engine::Rect box = map->languageButton()->boundingBox();
  const size_t from = mark();
  tap({box.midX(), box.midY()});
  EXPECT_TRUE(effectsSince(from).empty());
  EXPECT_FALSE(multi_lang_open);
}

TEST_F(LevelScreenTest, TappingALevelButtonOpensThatLevel) {
  for (int level = 1; level <= kLevelCount; ++level) {
    SCOPED_TRACE(level);
    // The map is opened afresh for each level, since the tap before may have replaced it with a
    // level's screen.
    LevelScreen* map = openMap(level, true);
    wait(1.05);
    engine::MenuItemImage* button = map->levelButton(level);
    // Tags run from 1000 for level 1 to 1013 for level 14.
    EXPECT_EQ(button->getTag(), 999 + level);
    engine::ParticleSystem* burst = map->levelBurst(level);
    EXPECT_EQ(burst->getParent(), map->page(level));
    // The burst and the button's parent are both placed on the page, so equal positions put the
    // sparks at the button.
    EXPECT_EQ(burst->getPosition(), button->getParent()->getPosition());
    EXPECT_FALSE(burst->isActive());

    // Cleared so that the check after the tap can only pass if the tap itself wrote the level.
    Current_Level = 0;
    const size_t from = mark();
    tapOn(button);
    EXPECT_EQ(Current_Level, level);
    EXPECT_EQ(effectsSince(from), (std::vector<std::string>{kClick, kSparkle}));
    EXPECT_TRUE(burst->isActive());
    // The tag is written once for every level tried before it matched.
    EXPECT_EQ(logLinesSince(from, std::to_string(999 + level)), size_t(level));

    // The two waits look at 0.45 s and 0.55 s after the tap, which pins the half-second delay
    // between the sparkle and leaving the map.
    wait(0.45);
    EXPECT_TRUE(hostCallsSince(from).empty());
    wait(0.1);
    const auto calls = hostCallsSince(from);
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "hideMore");
    EXPECT_EQ(calls[1], "mainScreenFalse");
    const char* className = levelClassName(level);
    // Only a level whose class is registered can be opened; for the others the host calls are
    // still made, but the map stays on screen.
    if (engine::ScreenRegistry::find(className)) {
      EXPECT_EQ(scenesSince(from), std::vector<std::string>{className});
    } else {
      EXPECT_TRUE(scenesSince(from).empty());
      EXPECT_EQ(runningMap(), map);
    }
  }
}

TEST_F(LevelScreenTest, LevelFourSitsWhereItsBurstIs) {
  LevelScreen* map = openMap(4, true);
  EXPECT_EQ(map->levelButton(4)->getTag(), 1003);
  // The button sits in a menu, and that menu is the page's child, hence two steps up.
  EXPECT_EQ(map->levelButton(4)->getParent()->getParent(), map->page(4));
  EXPECT_EQ(map->levelBurst(4)->getPosition(), engine::Vec2(298, 318));
  EXPECT_EQ(map->levelBurst(4)->getZOrder(), 10);
  // The menu's order is lower than the burst's 10, so the sparks are drawn over the button.
  EXPECT_EQ(map->levelButton(4)->getParent()->getZOrder(), 1);
  EXPECT_EQ(map->levelBurst(4)->getFileName(), "Particle_Task_Complete.plist");
}

TEST_F(LevelScreenTest, BoatsSailOnTheScreenLayerAroundThePages) {
  // Boats 1 to 3 pass in front of the pages and boat 4 behind them, so the scroll layer's order
  // has to stay between 2 and 30.
  const int kZ[] = {50, 30, 30, 2};
  LevelScreen* map = openMap(6, true);
  ASSERT_EQ(map->scroll()->getZOrder(), LevelScreen::kScrollLayerZ);
  wait(1.05);
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(map->boat(n)->getParent(), map);
    EXPECT_EQ(map->boat(n)->getZOrder(), kZ[n - 1]);
    EXPECT_EQ(map->boat(n)->getZOrder() > LevelScreen::kScrollLayerZ, n != 4);
  }
  // Paging moves the row, not the boats: over a page change each boat goes on the screen only as
  // far as its own travel takes it (at most 160 units a second), while the row moves a page.
  auto screenX = [&](int n) { return map->boat(n)->convertToWorldSpace({0, 0}).x; };
  std::vector<float> before;
  for (int n = 1; n <= 4; ++n) before.push_back(screenX(n));
  tapOn(map->nextButton());
  wait(1.05);
  EXPECT_FLOAT_EQ(map->scroll()->getPositionX(), pageX(7));
  // At 160 units a second the 1.05 s wait allows about 168, so 200 leaves some room, while a boat
  // carried along by the row would be shifted by 1024.
  for (int n = 1; n <= 4; ++n)
    EXPECT_LT(std::fabs(screenX(n) - before[size_t(n - 1)]), 200.0f) << n;
}

TEST_F(LevelScreenTest, BoatsStartAtTheFirstPointOfTheirLoop) {
  const engine::Vec2 kStart[] = {{1200, -120}, {-1200, 0}, {-1300, 0}, {1300, 0}};
  // Created but not opened on the runner, and no time passes, so the boats are still where they
  // were first placed.
  engine::Ptr<LevelScreen> map = LevelScreen::create();
  ASSERT_TRUE(map);
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(map->boat(n)->getPosition(), kStart[n - 1]) << n;
}

// Times count from opening: breathing starts at 1.0 s, the wave at 7.0 s and the breath again at
// 8.0 s. The waits add up to checks at 6.9, 7.1, 7.5 and 8.1 s.
TEST_F(LevelScreenTest, FarmerWaveCancelsThePendingBreathAndRestartsItASecondLater) {
  LevelScreen* map = openMap(3, true);
  const LevelScreen::Farmer& farmer = map->farmer(0);
  ASSERT_NE(farmer.body, nullptr);
  ASSERT_NE(farmer.handL, nullptr);
  ASSERT_NE(farmer.handR, nullptr);
  // This farmer is built without a face, so code that handles farmers has to accept null there.
  EXPECT_EQ(farmer.face, nullptr);

  wait(6.9);  // breathing since 1.0 s
  EXPECT_EQ(farmer.handL->getNumberOfRunningActions(), 1u);
  wait(0.2);  // the wave began at 7.0 s
  // While the hands wave, the restart of the breath is already scheduled; once it has run, it must
  // no longer be.
  EXPECT_TRUE(map->isScheduled(&LevelScreen::Lv3_Char_Breath));
  EXPECT_LT(farmer.handL->getRotation(), 0.0f);
  EXPECT_GT(farmer.handR->getRotation(), 0.0f);
  wait(0.4);  // the two waves are over and the breath has not started again
  EXPECT_EQ(farmer.handL->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(farmer.handR->getNumberOfRunningActions(), 0u);
  // Only the hands stop for the wave; the body's action goes on.
  EXPECT_EQ(farmer.body->getNumberOfRunningActions(), 1u);
  wait(0.6);  // 8.0 s: breathing again
  // Exactly one action on each hand: had the old breath not been cancelled, a second would now be
  // running on top of it.
  EXPECT_EQ(farmer.handL->getNumberOfRunningActions(), 1u);
  EXPECT_EQ(farmer.handR->getNumberOfRunningActions(), 1u);
  EXPECT_FALSE(map->isScheduled(&LevelScreen::Lv3_Char_Breath));
}

TEST_F(LevelScreenTest, EveryFileOfTheMapIsInTheAssetPack) {
  // Marked before opening, since missing files are reported in the log while the screens load. The
  // panel level is opened too, so its files are covered by the same search.
  const size_t from = mark();
  openMap(1, false);
  openPanelLevel();
  for (const auto& e : eventsSince(from, "log")) {
    const std::string text = e.value("text", "");
    EXPECT_EQ(text.find("not found"), std::string::npos) << text;
    EXPECT_EQ(text.find("cannot be used"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace maptest
