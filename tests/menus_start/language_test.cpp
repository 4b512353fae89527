/*
 * Checks which language the start screen settles on, and how the language pop-up changes that
 * choice. The first group builds the start screen from a device code and an optional stored id,
 * then compares the title, the global id, the host call and the log. The pop-up is next tested
 * over a plain layer, for its layout and for closing, and finally over the real start screen,
 * where taps must either stop at it or pass through once it is closed. Device code and stored
 * choice have to be set before a start screen is created, because building it reads them.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "app/globals.h"
#include "menus/LanguageSelection.h"
#include "menus/StartScreen.h"
#include "start_fixture.h"

namespace {

using engine::Vec2;
using starttest::kFrame;

// --- the start screen's language ---

struct LanguageCase {
  // Also becomes the last part of the test's name, so it must be unique and hold only letters,
  // digits and underscores.
  const char* name;
  const char* deviceCode;
  std::optional<int> storedId;  // a choice of an earlier run
  const char* toldHost;         // what the start screen tells the host
  const char* title;
  // The true or false in the line tells whether a stored choice was used; the number is the
  // resulting id.
  const char* logLine;
};

class StartLanguageTest : public starttest::StartTest,
                          public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(StartLanguageTest, PicksTheTitleAndTellsTheHost) {
  const LanguageCase& c = GetParam();
  setDeviceLanguage(c.deviceCode);
  // Asks whether a value is present, not what it is, so a stored id of 0 still counts as a choice.
  if (c.storedId) storeLanguage(*c.storedId);

  StartScreen* screen = run<StartScreen>(StartScreen::scene());
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(hostArgsOf("call_multilang"), std::vector<std::string>{c.toldHost});
  EXPECT_EQ(screen->title()->getImageName(), c.title);
  EXPECT_EQ(std::to_string(LanguageID), c.toldHost);
  EXPECT_EQ(logs.count(c.logLine), 2u) << "determined twice in the build";
}

// A stored choice wins over the device code: 2 on an "fr" device gives the German title. Without
// one the whole code has to match, so "fr" gives 1 but "fr_CA" gives 10, just like the unknown
// "xx". A stored id is passed on unchanged even when it has no title of its own: 42 reaches the
// host as "42" under the English title.
INSTANTIATE_TEST_SUITE_P(
    Languages, StartLanguageTest,
    ::testing::Values(LanguageCase{"FirstLaunchInFrench", "fr", std::nullopt, "1",
                                   "main_French.png", "LanguageID IsLocalAppLanguage false 1"},
                      LanguageCase{"FirstLaunchInKorean", "ko", std::nullopt, "5",
                                   "main_Korian.png", "LanguageID IsLocalAppLanguage false 5"},
                      LanguageCase{"FirstLaunchInChinese", "zh", std::nullopt, "0",
                                   "main_Chinese.png", "LanguageID IsLocalAppLanguage false 0"},
                      LanguageCase{"InTheTableWithoutTitle", "it", std::nullopt, "10",
                                   "main_English.png", "LanguageID IsLocalAppLanguage false 10"},
                      LanguageCase{"UnknownCode", "xx", std::nullopt, "10", "main_English.png",
                                   "LanguageID IsLocalAppLanguage false 10"},
                      LanguageCase{"RegionSuffix", "fr_CA", std::nullopt, "10", "main_English.png",
                                   "LanguageID IsLocalAppLanguage false 10"},
                      LanguageCase{"StoredGermanOnAFrenchDevice", "fr", 2, "2", "main_German.png",
                                   "LanguageID IsLocalAppLanguage true 2"},
                      LanguageCase{"StoredChinese", "ko", 0, "0", "main_Chinese.png",
                                   "LanguageID IsLocalAppLanguage true 0"},
                      LanguageCase{"StoredIdTooLarge", "fr", 42, "42", "main_English.png",
                                   "LanguageID IsLocalAppLanguage true 42"},
                      LanguageCase{"StoredIdEleven", "fr", 11, "11", "main_English.png",
                                   "LanguageID IsLocalAppLanguage true 11"},
                      LanguageCase{"StoredIdNegative", "ko", -1, "-1", "main_English.png",
                                   "LanguageID IsLocalAppLanguage true -1"}),
    [](const auto& param) { return std::string(param.param.name); });

// --- the pop-up on its own ---

class PopupTest : public starttest::StartTest {
 protected:
  // A running screen (a plain layer) with a new pop-up on top.
  LanguageSelection* open() {
    engine::Ptr<engine::Scene> scene = engine::Scene::create();
    engine::Layer* below = scene->addChild(engine::Layer::create());
    engine::Director::instance().runWithScene(scene);
    engine::Ptr<LanguageSelection> popup = LanguageSelection::create();
    if (!popup) return nullptr;
    // The raw pointer outlives the local Ptr because the layer now holds the pop-up.
    return below->addChild(popup, 100000);
  }
};

TEST_F(PopupTest, BuildHidesThePromotionAndLaysOutTheGrid) {
  LanguageSelection* popup = open();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(multi_lang_open);
  const std::vector<std::string> expected = {"hideMore", "mainScreenFalse"};
  EXPECT_EQ(hostMethods(), expected);

  EXPECT_EQ(popup->backgroundItem()->getTag(), 1000);
  EXPECT_EQ(popup->backgroundItem()->getNormalImage(), "PopUp_Bg.png");
  EXPECT_EQ(popup->backgroundMenu()->getPosition(), Vec2(512, 384));
  ASSERT_EQ(popup->backgroundItem()->getChildrenCount(), 1u);
  EXPECT_EQ(popup->closeItem()->getTag(), 1001);
  EXPECT_EQ(popup->closeMenu()->getPosition(), Vec2(815, 715));
  EXPECT_FLOAT_EQ(popup->closeItem()->getScaleX(), 0.85f);
  EXPECT_FLOAT_EQ(popup->closeItem()->getScaleY(), 1.1f);

  // Indexed by language id, three to a row from the top: id 4 is row 1, column 1, so (510, 490).
  // The rows are 150, 170 and 150 apart, so the points are listed rather than computed. The last
  // row holds only ids 9 and 10.
  const Vec2 grid[] = {{310, 640}, {510, 640}, {710, 640}, {310, 490}, {510, 490}, {710, 490},
                       {310, 320}, {510, 320}, {710, 320}, {310, 170}, {510, 170}};
  for (int id = 0; id < 11; ++id) {
    EXPECT_EQ(popup->languageItem(id)->getTag(), id);
    EXPECT_EQ(popup->languageItem(id)->getNormalImage(), "Language_" + std::to_string(id) + ".png");
    EXPECT_EQ(popup->languageMenu(id)->getPosition(), grid[id]) << id;
    EXPECT_FLOAT_EQ(popup->languageItem(id)->getScaleX(), 0.45f);
    EXPECT_FLOAT_EQ(popup->languageItem(id)->getScaleY(), 0.6f);
  }
}

// The view the pop-up was opened from and the host calls expected on closing. Of the views tried,
// only 20 adds "mainScreenTrue" to "showMore".
struct CloseCase {
  int currentView;
  std::vector<std::string> hostCalls;
};

class PopupCloseTest : public PopupTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(PopupCloseTest, CloseParksThePopup) {
  Current_View = GetParam().currentView;
  LanguageSelection* popup = open();
  ASSERT_NE(popup, nullptr);
  // Drops the calls made while opening, so that only those of the close are compared.
  host.calls.clear();

  tap(centreOf(popup->closeItem()));
  EXPECT_EQ(hostMethods(), GetParam().hostCalls);
  EXPECT_FALSE(multi_lang_open);
  EXPECT_EQ(popup->getPosition(), LanguageSelection::kParked);
  EXPECT_NE(popup->getParent(), nullptr) << "closed, not removed";
  EXPECT_EQ(timesPlayed("2. play other button.mp3"), 1u);
  wait(0.5);
  // The one change is the start of the test's own scene. Half a second would be enough to see the
  // delayed rebuild that follows picking a language.
  EXPECT_EQ(sceneChanges.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Openers, PopupCloseTest,
                         ::testing::Values(CloseCase{20, {"showMore", "mainScreenTrue"}},
                                           CloseCase{21, {"showMore"}},
                                           CloseCase{-1, {"showMore"}}));

// --- the pop-up over the start screen ---

class StartPopupTest : public starttest::StartTest {
 protected:
  // The start screen after its intro, with the pop-up opened by its language button.
  LanguageSelection* openFromStartScreen() {
    screen = run<StartScreen>(StartScreen::scene());
    if (!screen) return nullptr;
    // Counted from the start of the test, not from this call: it runs whatever frames are left
    // until 6.6 s.
    at(6.6);
    tap(centreOf(screen->languageButton()));
    wait(0.4);
    return multi;
  }
  StartScreen* screen = nullptr;
};

TEST_F(StartPopupTest, PickingALanguageStoresItAndRebuildsTheStartScreen) {
  LanguageSelection* popup = openFromStartScreen();
  ASSERT_NE(popup, nullptr);
  // Flushes are counted from here, so earlier ones don't matter; the pick must add exactly two.
  const int flushes = store.flushCount();
  host.calls.clear();

  touch(engine::TouchPhase::Began, centreOf(popup->languageItem(2)));
  frames(1);
  touch(engine::TouchPhase::Ended, centreOf(popup->languageItem(2)));
  frames(1);
  const double picked = now();

  EXPECT_FALSE(multi_lang_open);
  EXPECT_EQ(LanguageID, 2);
  // Compares the full list of calls: a pick reports the language but sends none of the calls that
  // the close button makes.
  EXPECT_EQ(host.calls, (std::vector<starttest::HostCall>{{"call_multilang", "2"}}));
  EXPECT_TRUE(store.getBool("IsLocalAppLanguage"));
  EXPECT_EQ(store.getInt("MyMultiLanguageID"), 2);
  EXPECT_EQ(store.flushCount(), flushes + 2);
  EXPECT_EQ(timesPlayed("2. play other button.mp3"), 1u);

  const size_t changes = sceneChanges.size();
  wait(0.5);
  ASSERT_EQ(sceneChanges.size(), changes + 1);
  // The rebuild comes 0.3 s, or 18 frames, after the pick; the tolerance allows about one frame
  // either way.
  EXPECT_NEAR(sceneChanges.back().t - picked, 0.3, kFrame * 1.01);
  StartScreen* again = current<StartScreen>();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, screen);
  EXPECT_EQ(again->title()->getImageName(), "main_German.png");
  EXPECT_EQ(again->title()->getScaleX(), 0.0f) << "the intro plays again";
  // The first "2" was sent by the pick, the second by the rebuilt start screen.
  EXPECT_EQ(hostArgsOf("call_multilang"), (std::vector<std::string>{"2", "2"}));
  EXPECT_EQ(logs.count("LanguageID IsLocalAppLanguage true 2"), 2u);

  // Later launches keep the choice whatever the device says.
  setDeviceLanguage("ko");
  engine::Director::instance().replaceScene(StartScreen::scene());
  frames(1);
  ASSERT_NE(current<StartScreen>(), nullptr);
  EXPECT_EQ(current<StartScreen>()->title()->getImageName(), "main_German.png");
}

TEST_F(StartPopupTest, TheBackgroundTakesTapsMeantForTheScreenBelow) {
  LanguageSelection* popup = openFromStartScreen();
  ASSERT_NE(popup, nullptr);
  for (engine::Node* node :
       std::initializer_list<engine::Node*>{screen->playButton(), screen->title()}) {
    // Lets the animations end so the boxes measured below stay put and the later check for zero
    // running actions means something. The cap of 600 frames, 10 s, keeps an endless action from
    // hanging the test.
    for (int i = 0; i < 600 && node->getNumberOfRunningActions() > 0; ++i) frames(1);
  }
  // Points of the buttons below that no button of the pop-up covers: the bottom edge of the play
  // button, the title between two columns of the grid, the language button left of the grid.
  const engine::Rect play = screen->playButton()->worldBoundingBox();
  const engine::Rect title = screen->title()->worldBoundingBox();
  // x = 410 lies midway between the grid columns at 310 and 510.
  const Vec2 points[] = {{play.origin.x + play.size.width / 2, play.origin.y + 8},
                         {410, title.origin.y + title.size.height / 2},
                         centreOf(screen->languageButton())};
  const int status = status_sound;
  const size_t sounds = effectsPlayed().size();
  for (Vec2 p : points) {
    // Guards the chosen points: if the layout changed and a pop-up button covered one, the tap
    // would test that button and not the background.
    for (int id = 0; id < LanguageSelection::kLanguageCount; ++id) {
      ASSERT_FALSE(popup->languageItem(id)->worldBoundingBox().containsPoint(p)) << id;
    }
    ASSERT_FALSE(popup->closeItem()->worldBoundingBox().containsPoint(p));
    tap(p);
  }
  wait(0.5);

  EXPECT_EQ(effectsPlayed().size(), sounds);
  EXPECT_EQ(status_sound, status);
  EXPECT_TRUE(multi_lang_open);
  // An open pop-up sits at the origin and a closed one at kParked, so this shows that no tap
  // closed it.
  EXPECT_EQ(popup->getPosition(), Vec2(0, 0));
  EXPECT_EQ(current<StartScreen>(), screen);
  EXPECT_EQ(screen->title()->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(screen->getChildrenCount(), 4u) << "no second pop-up";
}

TEST_F(StartPopupTest, ThePictureSwitchedOnUnderTheOpenPopupStaysStill) {
  // The pop-up opens before the zoom controller is switched on at 4.0 s.
  screen = run<StartScreen>(StartScreen::scene());
  ASSERT_NE(screen, nullptr);
  at(1.0);
  tap(centreOf(screen->languageButton()));
  wait(0.4);
  LanguageSelection* popup = multi;
  ASSERT_NE(popup, nullptr);
  at(7.0);
  // Without this the test could pass merely because the controller was still off.
  ASSERT_TRUE(screen->zoomController()->isTouchEnabled());

  engine::Node* picture = screen->zoomController()->getNode();
  const Vec2 where = picture->getPosition();
  const float scale = picture->getScale();
  const size_t sounds = effectsPlayed().size();
  // A drag of 480 units straight up, to the right of the grid's last column at 710.
  const Vec2 from{900, 120}, to{900, 600};
  for (int id = 0; id < LanguageSelection::kLanguageCount; ++id) {
    ASSERT_FALSE(popup->languageItem(id)->worldBoundingBox().containsPoint(from)) << id;
    ASSERT_FALSE(popup->languageItem(id)->worldBoundingBox().containsPoint(to)) << id;
  }
  touch(engine::TouchPhase::Began, from);
  for (int i = 1; i <= 20; ++i) {
    frames(1);
    // Moves 24 units a frame; at i = 5 the finger is at y = 120 + 480 * 0.25 = 240. The cast to
    // float keeps the division from rounding down to 0.
    touch(engine::TouchPhase::Moved, from + (to - from) * (float(i) / 20));
  }
  touch(engine::TouchPhase::Ended, to);
  // Leaves time for any movement that might go on after the finger lifts.
  wait(1.0);

  EXPECT_EQ(picture->getPosition(), where);
  EXPECT_EQ(picture->getScale(), scale);
  EXPECT_EQ(effectsPlayed().size(), sounds);
  EXPECT_TRUE(multi_lang_open);
}

TEST_F(StartPopupTest, ClosedPopupLetsTapsThrough) {
  LanguageSelection* popup = openFromStartScreen();
  ASSERT_NE(popup, nullptr);
  host.calls.clear();
  tap(centreOf(popup->closeItem()));
  EXPECT_EQ(hostMethods(), (std::vector<std::string>{"showMore", "mainScreenTrue"}));

  // The pop-up is still a child of the screen after closing, so a changed status shows that it no
  // longer catches taps.
  const int status = status_sound;
  tap(centreOf(screen->soundButton()));
  EXPECT_NE(status_sound, status);
}

}  // namespace
