/*
 * Drives the splash and start screens through simulated time and input, and checks what they show,
 * play, log and tell the host. A test builds a scene with run, moves the clock with at, wait or
 * frames, and then reads the recorded events, host calls and scene changes. Globals such as
 * status_sound feed into the build, so a test that presets them does so before the scene is made.
 * Timing checks look just before and just after an expected moment, or allow one frame of delay.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/globals.h"
#include "engine/actions/actions.h"
#include "menus/LanguageSelection.h"
#include "menus/LevelScreen.h"
#include "menus/SplashScreen.h"
#include "menus/StartScreen.h"
#include "start_fixture.h"

namespace {

using engine::Vec2;
using starttest::kFrame;

class SplashTest : public starttest::StartTest {};

TEST_F(SplashTest, ShowsThePictureForTwoSecondsThenStartsTheMusicAndTheStartScreen) {
  SplashScreen* splash = run<SplashScreen>(SplashScreen::scene());
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(splash->picture()->getImageName(), "Default~ipad.png");
  EXPECT_EQ(splash->picture()->getPosition(), Vec2(512, 384));
  EXPECT_TRUE(host.calls.empty()) << "the splash tells the host nothing";

  // The looks at 1.95 s and 2.05 s bracket the two-second mark: nothing may have happened at the
  // first, everything must have happened by the second.
  at(1.95);
  EXPECT_TRUE(eventsOf("music").empty());
  EXPECT_EQ(current<SplashScreen>(), splash);

  at(2.05);
  const auto music = eventsOf("music");
  // The order counts: the volume is set before the track starts, so the music begins at 0.3 and
  // not at whatever level was set before.
  ASSERT_EQ(music.size(), 2u);
  EXPECT_EQ(music[0].value("op", ""), "volume");
  // The fallback of -1 makes a missing field fail instead of passing for a real volume.
  EXPECT_FLOAT_EQ(music[0].value("value", -1.0f), 0.3f);
  EXPECT_EQ(music[1].value("op", ""), "play");
  EXPECT_EQ(music[1].value("file", ""), "PM_MAIN SCREEN.mp3");
  EXPECT_TRUE(music[1].value("loop", false));
  // The switch can only happen on a frame, so it may come up to one frame after 2.0 s; the extra
  // one percent absorbs rounding.
  EXPECT_NEAR(music[1].value("t", 0.0), 2.0, kFrame * 1.01);

  ASSERT_NE(current<StartScreen>(), nullptr);
  ASSERT_EQ(sceneChanges.size(), 2u);  // the splash itself, then the start screen
  EXPECT_NEAR(sceneChanges[1].t, 2.0, kFrame * 1.01);
}

TEST_F(SplashTest, TouchesOnlyLogThePoint) {
  run<SplashScreen>(SplashScreen::scene());
  tap({300, 200});
  const std::string rule(44, '=');
  EXPECT_EQ(logs.count("ccp(POSX*300,POSY*200)"), 2u);  // began and ended
  // Four rules for two logged points, so each touch phase writes two of them.
  EXPECT_EQ(std::count(logs.lines().begin(), logs.lines().end(), rule), 4);
  EXPECT_TRUE(effectsPlayed().empty());
  EXPECT_EQ(sceneChanges.size(), 1u);
}

class StartScreenTest : public starttest::StartTest {
 protected:
  StartScreen* start() {
    screen = run<StartScreen>(StartScreen::scene());
    return screen;
  }
  // Runs frames until the node has finished its actions.
  static void untilIdle(engine::Node* node) {
    // The cap of 600 frames turns an action that never ends into a failed check instead of a hang.
    // A fatal failure here leaves only this helper; the calling test goes on.
    for (int i = 0; i < 600 && node->getNumberOfRunningActions() > 0; ++i) frames(1);
    ASSERT_EQ(node->getNumberOfRunningActions(), 0u);
  }
  // Looks at direct children only and tells pop-ups apart by their dynamic type, since they sit
  // among the other children of the screen.
  size_t popupsOn(StartScreen* s) const {
    size_t n = 0;
    for (const auto& child : s->getChildren())
      n += dynamic_cast<LanguageSelection*>(child.get()) != nullptr;
    return n;
  }
  // Null until start() has run. The test that leaves for the level map stops using it once the
  // scene has changed.
  StartScreen* screen = nullptr;
};

TEST_F(StartScreenTest, BuildTellsTheHostAndSetsTheGlobals) {
  // Both globals start with values the build must overwrite; otherwise the checks below could pass
  // without the build touching them.
  First_Scroll = true;
  Current_Level = 9;
  ASSERT_NE(start(), nullptr);

  EXPECT_EQ(Current_View, 20);
  EXPECT_EQ(Current_Level, 1);
  EXPECT_FALSE(First_Scroll);
  EXPECT_TRUE(screen->isKeypadEnabled());
  EXPECT_TRUE(screen->isTouchEnabled());
  const std::vector<starttest::HostCall> expected = {
      {"mainScreenTrue", ""}, {"showMore", ""}, {"call_multilang", "10"}};
  // Comparing the whole list checks the order and the arguments, and also that no further call was
  // made.
  EXPECT_EQ(host.calls, expected);

  const auto hits = eventsOf("http");
  ASSERT_EQ(hits.size(), 1u);
  // The ampersands on both sides pin the whole value, so a longer name that merely starts with
  // StartScreen would not match.
  EXPECT_NE(hits[0].value("url", "").find("&cd=StartScreen&"), std::string::npos);
}

TEST_F(StartScreenTest, BuildsTheSceneInItsContainer) {
  ASSERT_NE(start(), nullptr);
  engine::Layer* box = screen->container();
  ASSERT_EQ(screen->backPicture()->getParent(), box);
  EXPECT_EQ(screen->playButton()->getParent(), box);

  // Back to front: the sky, two shines, two clouds, the hills, the ground, then the scenery.
  const auto& art = box->getChildren();
  // Guards the fixed indexes 0 to 6 used below.
  ASSERT_GE(art.size(), 7u);
  EXPECT_EQ(art[0].get(), screen->backPicture());
  EXPECT_EQ(art[1].get(), screen->shineA());
  EXPECT_EQ(art[2].get(), screen->shineB());
  EXPECT_EQ(art[5].get(), screen->middlePicture());
  EXPECT_EQ(art[6].get(), screen->frontPicture());
  // The clouds are reached by their index among the children, so inserting a picture before them
  // shifts these numbers.
  for (size_t i : {3u, 4u}) {
    auto* cloud = dynamic_cast<engine::ParticleSystem*>(art[i].get());
    ASSERT_NE(cloud, nullptr) << i;
    EXPECT_EQ(cloud->getFileName(), "Cloud_Particle.plist");
    EXPECT_EQ(cloud->getPositionType(), engine::PositionType::Grouped);
    EXPECT_TRUE(cloud->isActive());
  }
  EXPECT_EQ(art[3]->getPosition(), Vec2(1300, 900));
  EXPECT_EQ(art[4]->getPosition(), Vec2(1300, 1300));

  for (engine::Sprite* picture :
       {screen->backPicture(), screen->middlePicture(), screen->frontPicture()}) {
    EXPECT_EQ(picture->getPosition(), Vec2(512, 0));
    EXPECT_EQ(picture->getAnchorPoint(), Vec2(0.5f, 0.0f));
  }
  for (engine::ParticleSystem* shine : {screen->shineA(), screen->shineB()}) {
    EXPECT_EQ(shine->getFileName(), "avilableLevelShines.plist");
    EXPECT_EQ(shine->getPositionType(), engine::PositionType::Grouped);
    EXPECT_FALSE(shine->isActive());
    const Vec2 p = shine->getPosition();
    // The place of a shine is checked as a range, not as a point: x from 0 up to but not including
    // 1000, y from 300 up to but not including 1400.
    EXPECT_TRUE(p.x >= 0 && p.x < 1000 && p.y >= 300 && p.y < 1400) << p.x << "," << p.y;
  }
  EXPECT_NE(screen->shineA()->getPosition(), screen->shineB()->getPosition());

  struct Placed {
    engine::Sprite* sprite;
    const char* image;
    Vec2 at;
  };
  // These are the places before the intro moves anything. The title, for example, starts at (540,
  // 682) and rests at (513, 1150) after the intro, and the play button goes from y 1000 to 850.
  const Placed placed[] = {
      {screen->boat(), "main_boat01.png", {-100, 342}},
      {screen->fire(), "main_fire01.png", {524, 365}},
      {screen->character(), "main_character.png", {530, 189}},
      {screen->fence(), "main_fensing.png", {527, 60}},
      {screen->title(), "main_English.png", {540, 682}},
      {screen->languageButton(), "main_multi-lang.png", {100, 1300}},
      {screen->playButton(), "main_play.png", {512, 1000}},
      {screen->soundButton(), "Setting_soundon.png", {312, 850}},
  };
  for (const Placed& p : placed) {
    ASSERT_NE(p.sprite, nullptr) << p.image;
    EXPECT_EQ(p.sprite->getParent(), box) << p.image;
    EXPECT_EQ(p.sprite->getImageName(), p.image);
    EXPECT_EQ(p.sprite->getPosition(), p.at) << p.image;
  }
  // A zero scale keeps these three out of sight until the intro pops them in; the language button
  // has its full scale from the start.
  EXPECT_EQ(screen->title()->getScaleX(), 0.0f);
  EXPECT_EQ(screen->playButton()->getScaleY(), 0.0f);
  EXPECT_EQ(screen->soundButton()->getScaleY(), 0.0f);
  EXPECT_FLOAT_EQ(screen->languageButton()->getScaleY(), 1.2f);

  // The controller hangs on the screen itself, not in the container that the intro scrolls. Its
  // touches stay off until the intro turns them on at 4.0 s.
  EXPECT_EQ(screen->zoomController()->getParent(), screen);
  EXPECT_FALSE(screen->zoomController()->isTouchEnabled());
  EXPECT_FLOAT_EQ(screen->zoomController()->zoomOutLimit, 1.0f);
  EXPECT_EQ(screen->zoomController()->getBoundingRect(),
            engine::Rect(0, 0, screen->backPicture()->getContentSize().width,
                         screen->backPicture()->getContentSize().height));
}

TEST_F(StartScreenTest, IntroTimeline) {
  ASSERT_NE(start(), nullptr);
  engine::Layer* box = screen->container();

  // The container scrolls down by 680 somewhere between 2.4 s and 3.6 s. Only the two ends are
  // checked, so the curve in between may change freely.
  at(2.4);
  EXPECT_EQ(box->getPositionY(), 0.0f);
  at(3.6);
  EXPECT_FLOAT_EQ(box->getPositionY(), -680.0f);
  EXPECT_FLOAT_EQ(box->getPositionX(), 0.0f);

  at(3.95);
  EXPECT_FALSE(screen->zoomController()->isTouchEnabled());
  EXPECT_EQ(timesPlayed("pellow marn.mp3"), 0u);
  at(4.05);
  EXPECT_TRUE(screen->zoomController()->isTouchEnabled());
  EXPECT_EQ(timesPlayed("pellow marn.mp3"), 1u);

  // The resting scale is uneven, 1.0 across and 1.2 up, so both axes need their own check.
  at(4.7);
  EXPECT_FLOAT_EQ(screen->soundButton()->getScaleY(), 1.2f);
  EXPECT_FLOAT_EQ(screen->soundButton()->getScaleX(), 1.0f);

  at(6.05);
  // With no action left running the title is at rest, which is why its position can be compared
  // exactly in the next step.
  EXPECT_EQ(screen->title()->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(screen->title()->getPosition(), Vec2(513, 1150));
  EXPECT_FLOAT_EQ(screen->title()->getScaleY(), 1.0f);

  at(6.55);
  EXPECT_EQ(screen->playButton()->getPosition(), Vec2(512, 850));
  EXPECT_FLOAT_EQ(screen->playButton()->getScaleY(), 1.2f);

  // The nudges: from 7 s to 8 s both buttons leave their places and come back.
  const Vec2 sound = screen->soundButton()->getPosition();
  bool soundMoved = false, playMoved = false;
  // Each frame is sampled because the buttons are back in place by the end; a single look at 8 s
  // would see no movement. The flags remember that a shift of more than 10 was seen once.
  while (now() < 8.0) {
    frames(1);
    soundMoved |= screen->soundButton()->getPositionX() > sound.x + 10;
    playMoved |= screen->playButton()->getPositionY() < 850 - 10;
  }
  EXPECT_TRUE(soundMoved);
  EXPECT_TRUE(playMoved);
}

TEST_F(StartScreenTest, PictureFollowsTheFingerOnlyOnceZoomIsEnabled) {
  ASSERT_NE(start(), nullptr);
  engine::Layer* box = screen->container();
  // An upward stroke over empty sky pulls the picture up (towards its bottom edge).
  auto stroke = [] {
    touch(engine::TouchPhase::Began, {800, 300});
    frames(1);
    for (int i = 1; i <= 10; ++i) {
      touch(engine::TouchPhase::Moved, {800, 300.0f + 20.0f * i});
      frames(1);
    }
    touch(engine::TouchPhase::Ended, {800, 500});
    frames(1);
  };
  // The scroll has ended by now but the controller is still off, so the same stroke that works
  // later must leave the container at -680.
  at(3.6);
  stroke();
  EXPECT_FLOAT_EQ(box->getPositionY(), -680.0f);

  at(4.1);
  stroke();
  // The stroke may raise the container from -680 but not past 0, where the picture's bottom edge
  // is reached.
  EXPECT_GT(box->getPositionY(), -680.0f);
  EXPECT_LE(box->getPositionY(), 0.0f);
  EXPECT_FLOAT_EQ(box->getPositionX(), 0.0f);
  // The one sound is the intro's own at 4.0 s. The list covers both strokes, so a button hit by
  // either would add an entry.
  EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"pellow marn.mp3"})
      << "no button was touched";
}

TEST_F(StartScreenTest, PlayButtonIgnoresTapsDuringItsArrival) {
  ASSERT_NE(start(), nullptr);
  at(5.5);
  engine::Sprite* play = screen->playButton();
  // These two checks show that the button is still moving and already has a size, so the tap
  // really lands on it. Without them the test could pass just because the tap missed.
  ASSERT_GT(play->getNumberOfRunningActions(), 0u);
  ASSERT_GT(play->worldBoundingBox().size.width, 0.0f);

  tap(centreOf(play));
  wait(0.5);
  EXPECT_EQ(timesPlayed("1. play button.mp3"), 0u);
  EXPECT_EQ(hostArgsOf("mainScreenFalse").size(), 0u);
  EXPECT_EQ(current<StartScreen>(), screen);
}

TEST_F(StartScreenTest, PlayButtonAfterItsArrivalLeadsToTheLevelMap) {
  ASSERT_NE(start(), nullptr);
  at(6.5);
  // The button answers only when no action is running on it, and at 6.5 s its arrival may need a
  // few frames more.
  untilIdle(screen->playButton());
  // The point is taken before the press, because the press animates the button and the second tap
  // must hit the same spot.
  const Vec2 p = centreOf(screen->playButton());
  // The marks let the checks below skip the calls and scene changes made while building.
  const size_t callsBefore = host.calls.size();
  const size_t changesBefore = sceneChanges.size();

  // The tap is split into its phases so that the time of the release is known; the 0.3 s delay is
  // measured from there.
  touch(engine::TouchPhase::Began, p);
  frames(1);
  const double tapped = now();
  touch(engine::TouchPhase::Ended, p);
  frames(1);

  EXPECT_EQ(timesPlayed("1. play button.mp3"), 1u);
  const auto sounds = eventsOf("sound");
  ASSERT_GE(sounds.size(), 2u);
  // The stop comes right before the last sound event, so it silences what was playing without
  // cutting off the click.
  EXPECT_EQ(sounds[sounds.size() - 2].value("op", ""), "stopAll");
  EXPECT_GT(screen->playButton()->getNumberOfRunningActions(), 0u);

  // A second tap during the press does nothing.
  tap(p);
  EXPECT_EQ(timesPlayed("1. play button.mp3"), 1u);

  wait(0.5);
  // Exactly one new change shows that the second tap did not queue another.
  ASSERT_EQ(sceneChanges.size(), changesBefore + 1);
  EXPECT_NEAR(sceneChanges.back().t - tapped, 0.3, kFrame * 1.01);
  EXPECT_NE(current<LevelScreen>(), nullptr);
  ASSERT_GT(host.calls.size(), callsBefore);
  // Only the first call after the tap is fixed; the level screen may add its own after it.
  EXPECT_EQ(host.calls[callsBefore].method, "mainScreenFalse");
}

TEST_F(StartScreenTest, TitleAnswersOnlyWhenItIsStill) {
  ASSERT_NE(start(), nullptr);
  engine::Sprite* title = screen->title();
  at(5.0);  // popping in
  tap(centreOf(title));
  EXPECT_EQ(timesPlayed("pellow marn.mp3"), 1u);  // the one of 4.0 s only

  untilIdle(title);
  tap(centreOf(title));
  EXPECT_EQ(timesPlayed("pellow marn.mp3"), 2u);
  // One accepted tap starts one action, the jump, and that running action is what makes the title
  // ignore the next tap.
  EXPECT_EQ(title->getNumberOfRunningActions(), 1u);

  wait(0.3);  // jumping
  tap(centreOf(title));
  EXPECT_EQ(timesPlayed("pellow marn.mp3"), 2u);

  untilIdle(title);
  EXPECT_EQ(title->getPosition(), Vec2(513, 1150)) << "the jump lands where it started";
}

// Index 0 of each array holds what is expected after the first tap, index 1 after the second.
struct SoundCase {
  int statusAtBuild;
  const char* imageAtBuild;
  // After the first and the second tap.
  const char* image[2];
  float volume[2];
  int status[2];
};

class SoundButtonTest : public StartScreenTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(SoundButtonTest, TogglesTheMusicAndShowsTheMainImages) {
  const SoundCase& c = GetParam();
  // Must be set before start(), since the build picks the button's first image from it.
  status_sound = c.statusAtBuild;
  ASSERT_NE(start(), nullptr);
  EXPECT_EQ(screen->soundButton()->getImageName(), c.imageAtBuild);

  at(4.7);
  for (int i = 0; i < 2; ++i) {
    tap(centreOf(screen->soundButton()));
    EXPECT_EQ(screen->soundButton()->getImageName(), c.image[i]) << i;
    // One volume event per tap, and none from the build, or the count would already be off at the
    // first tap.
    ASSERT_EQ(volumes().size(), static_cast<size_t>(i + 1));
    EXPECT_FLOAT_EQ(volumes().back(), c.volume[i]) << i;
    EXPECT_EQ(status_sound, c.status[i]) << i;
    EXPECT_EQ(timesPlayed("2. play other button.mp3"), static_cast<size_t>(i + 1));
    wait(0.7);
  }
}

// With status 1 the button starts on Setting_soundon.png; the first tap gives main_soundoff.png,
// volume 0 and status 0, the second main_soundon.png, 0.3 and 1. Starting from 0 runs the same
// cycle half a turn later. Build and taps use different image files for the same state.
INSTANTIATE_TEST_SUITE_P(Statuses, SoundButtonTest,
                         ::testing::Values(SoundCase{1,
                                                     "Setting_soundon.png",
                                                     {"main_soundoff.png", "main_soundon.png"},
                                                     {0.0f, 0.3f},
                                                     {0, 1}},
                                           SoundCase{0,
                                                     "Setting_soundoff.png",
                                                     {"main_soundon.png", "main_soundoff.png"},
                                                     {0.3f, 0.0f},
                                                     {1, 0}}));

TEST_F(StartScreenTest, TwoQuickLanguageTapsOpenTwoPopupsAndBackClosesTheLastOne) {
  ASSERT_NE(start(), nullptr);
  at(4.0);
  const Vec2 p = centreOf(screen->languageButton());
  tap(p);
  wait(0.1);
  tap(p);
  EXPECT_EQ(popupsOn(screen), 0u) << "the pop-up comes 0.3 s after the tap";
  // The second pop-up is due about 0.3 s after its own tap, so 0.4 s is enough for both.
  wait(0.4);

  EXPECT_EQ(timesPlayed("3. Next popUP.mp3"), 2u);
  ASSERT_EQ(popupsOn(screen), 2u);
  EXPECT_TRUE(multi_lang_open);
  LanguageSelection* first = nullptr;
  LanguageSelection* second = nullptr;
  for (const auto& child : screen->getChildren()) {
    if (auto* popup = dynamic_cast<LanguageSelection*>(child.get())) {
      // Equal z-orders leave the two in the order they were added, which lets the loop tell the
      // first from the second.
      EXPECT_EQ(popup->getZOrder(), 100000);
      (first ? second : first) = popup;
    }
  }
  // The global points to the pop-up opened last, and that is the one the back key closes.
  EXPECT_EQ(multi, second);

  host.calls.clear();
  back();
  ASSERT_EQ(popupsOn(screen), 1u);
  EXPECT_EQ(screen->getChildren().back().get(), first);
  EXPECT_FALSE(multi_lang_open);
  const std::vector<std::string> closing = {"showMore", "mainScreenTrue"};
  EXPECT_EQ(hostMethods(), closing);

  // With no pop-up open the back key goes to the host and the screen stays.
  host.calls.clear();
  // The first pop-up is still a child of the screen here, and this key leaves it in place.
  back();
  EXPECT_EQ(hostMethods(), std::vector<std::string>{"getInstance"});
  EXPECT_EQ(popupsOn(screen), 1u);
  frames(2);
  EXPECT_EQ(current<StartScreen>(), screen);
}

}  // namespace
