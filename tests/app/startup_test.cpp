/*
 * Launches the whole application through createGameApp() and run(), then checks what start-up
 * leaves behind: the language told to the host, the stored view settings, the window size, the
 * first scene, the host handler and the analytics settings. A test prepares the fixture's store,
 * the device language or the Director, calls launch() and reads the globals, the store and the
 * recorded calls. The last group queues background and foreground events in the Director and
 * compares the recorded music and sound operations. The Director is a shared singleton, so tests
 * that launch again or change the frame size reset it first.
 */
#include <gtest/gtest.h>

#include "app/globals.h"
#include "app/google_analytics.h"
#include "app_fixture.h"
#include "engine/core/director.h"
#include "game/GameApp.h"
#include "game/game_install.h"

namespace {

using apptest::HostCall;

class StartupTest : public apptest::AppTest {
 protected:
  // A failed ASSERT_TRUE returns from launch() only, so the test is marked failed but its body
  // still goes on. On a repeated launch the earlier application is destroyed after the new one has
  // been created.
  void launch(LaunchOptions options = {}) {
    app = createGameApp(std::move(options));
    ASSERT_TRUE(app->run());
  }
  // The host calls made so far with "call_multilang".
  std::vector<std::string> languageCalls() const {
    std::vector<std::string> out;
    for (const auto& c : host.calls)
      if (c.method == "call_multilang") out.push_back(c.arg);
    return out;
  }

  std::unique_ptr<engine::Application> app;
};

// storedId counts only when stored is true; otherwise nothing is written to the store and the
// expected id follows from the device code.
struct LanguageCase {
  const char* device;
  bool stored;
  int storedId;
  int expected;
};

class StartupLanguageTest : public StartupTest,
                            public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(StartupLanguageTest, TellsTheHostTheLanguageFirst) {
  const LanguageCase& c = GetParam();
  setDeviceLanguage(c.device);
  // The flag says that a choice exists, so id 0 is a valid choice: "xx" with stored id 0 expects
  // 0, while "xx" alone expects 13.
  if (c.stored) {
    store.setBool("IsLocalAppLanguage", true);
    store.setInt("MyMultiLanguageID", c.storedId);
  }
  launch();
  EXPECT_EQ(LanguageID, c.expected);
  // front() on an empty vector is undefined, so the test has to end here when no call was made.
  ASSERT_FALSE(host.calls.empty());
  EXPECT_EQ(host.calls.front(), (HostCall{"call_multilang", std::to_string(c.expected)}));
  EXPECT_EQ(languageCalls().size(), 1u) << "start-up tells the host once";
}

// The match is on the whole device code: "de_DE" gives 13 just as the unknown "xx" does. The 0
// expected for "ad" is a found index, since a failed search gives 13.
INSTANTIATE_TEST_SUITE_P(
    Languages, StartupLanguageTest,
    ::testing::Values(LanguageCase{"fr", false, 0, 19},  // the device index, not the game id
                      LanguageCase{"zh", false, 0, 54}, LanguageCase{"ad", false, 0, 0},
                      LanguageCase{"xx", false, 0, 13},  // not in the table
                      LanguageCase{"de_DE", false, 0, 13},
                      LanguageCase{"fr", true, 2, 2},  // the stored choice wins
                      LanguageCase{"xx", true, 0, 0}, LanguageCase{"en", true, 10, 10}));

TEST_F(StartupTest, StoredChoiceIsUsedOnEveryLaterLaunch) {
  store.setBool("IsLocalAppLanguage", true);
  store.setInt("MyMultiLanguageID", 7);
  for (const char* device : {"fr", "ko", "en"}) {
    setDeviceLanguage(device);
    engine::Director::instance().reset();
    launch();
    EXPECT_EQ(LanguageID, 7) << device;
  }
  // The call list is not cleared between launches, so it holds one entry for each of the three
  // devices.
  EXPECT_EQ(languageCalls(), (std::vector<std::string>{"7", "7", "7"}));
}

TEST_F(StartupTest, ResetsTheViewScaleSettingsOnEveryLaunch) {
  store.setFloat("Scale_Ratio", 0.9f);
  store.setBool("Ad_Gravity_Bottom", false);
  // Taken after the two writes above, so that the difference counts only flushes made by the
  // launch. The stored values are the opposite of the expected ones, so an untouched setting would
  // fail.
  const int flushesBefore = store.flushCount();
  launch();
  EXPECT_EQ(store.getFloat("Scale_Ratio"), 1.0f);
  EXPECT_TRUE(store.getBool("Ad_Gravity_Bottom"));
  EXPECT_GE(store.flushCount() - flushesBefore, 2) << "each write is flushed";

  // A second launch after the host moved the banner to the top.
  store.setBool("Ad_Gravity_Bottom", false);
  store.setFloat("Scale_Ratio", 0.5f);
  engine::Director::instance().reset();
  launch();
  EXPECT_EQ(store.getFloat("Scale_Ratio"), 1.0f);
  EXPECT_TRUE(store.getBool("Ad_Gravity_Bottom"));
}

TEST_F(StartupTest, LogsTheDeviceScreenAndRunsAFirstScene) {
  engine::Director::instance().reset();
  engine::Director::instance().setFrameSize(1280, 800);
  launch();
  // The log line and windowSize() carry the device frame of 1280x800, while getWinSize() below
  // gives 1024x768, so the two sizes must not be mixed up.
  EXPECT_EQ(logs.count("Screen Device XOLO: 1280.000000,800.000000"), 1u);
  EXPECT_EQ(static_cast<GameApp*>(app.get())->windowSize().width, 1280.0f);
  const engine::Size win = engine::Director::instance().getWinSize();
  EXPECT_EQ(win.width, 1024.0f);
  EXPECT_EQ(win.height, 768.0f);
  EXPECT_NE(engine::Director::instance().getRunningScene(), nullptr);
}

TEST_F(StartupTest, LaunchInstallsTheHostCallbacksAndTheLaunchOptions) {
  // Removes a handler left by an earlier test; otherwise hasHandler() could be true without this
  // launch having installed one.
  engine::HostCalls::setHandler({});
  launch({.analyticsHost = "127.0.0.1:9", .analytics = false});
  ASSERT_TRUE(engine::HostCalls::hasHandler());
  EXPECT_EQ(gameConfig().analyticsHost, "127.0.0.1:9");
  EXPECT_FALSE(gameConfig().analyticsEnabled);
  EXPECT_TRUE(engine::HostCalls::deliver("isAdColonyAdAvailable", ""));
  EXPECT_TRUE(store.getBool("isAdColonyAdAvailable"));
}

TEST_F(StartupTest, DefaultLaunchOptionsGiveTheStandardHostWithHitsOn) {
  // gameConfig() outlives a launch, so both fields start with wrong values to show that default
  // options overwrite them.
  gameConfig().analyticsHost = "left.over.from.an.earlier.run";
  gameConfig().analyticsEnabled = false;
  launch();
  EXPECT_EQ(gameConfig().analyticsHost, "www.google-analytics.com");
  EXPECT_TRUE(gameConfig().analyticsEnabled);
}

// --- background and foreground ---

class LifecycleTest : public StartupTest {
 protected:
  // The event is only queued, and the frame that follows handles it, so its effect is visible when
  // send() returns. This also works while the frame loop is stopped, which is how EnterForeground
  // gets through.
  void send(engine::InputEvent::Kind kind) {
    engine::InputEvent e;
    e.kind = kind;
    engine::Director::instance().queueInput(e);
    frames(1);
  }
};

TEST_F(LifecycleTest, BackgroundStopsTheFrameLoopAndPausesAllSound) {
  launch();
  frames(2);
  events.clear();
  send(engine::InputEvent::Kind::EnterBackground);
  EXPECT_FALSE(engine::Director::instance().isAnimating());
  EXPECT_EQ(opsOf("music"), (std::vector<std::string>{"pause"}));
  EXPECT_EQ(opsOf("sound"), (std::vector<std::string>{"pauseAll"}));

  // No time passes in the background: a timer due in 0.1 s does not fire.
  engine::Scene* scene = engine::Director::instance().getRunningScene();
  ASSERT_NE(scene, nullptr);
  int fired = 0;
  scene->scheduleOnce([&](float) { ++fired; }, "probe", 0.1f);
  const double before = engine::Director::instance().getTotalTime();
  // 30 frames would be about half a second if time ran, well past the 0.1 s of the timer. After
  // the return, 10 frames are about 0.17 s, enough for it to fire once.
  frames(30);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(engine::Director::instance().getTotalTime(), before);

  send(engine::InputEvent::Kind::EnterForeground);
  EXPECT_TRUE(engine::Director::instance().isAnimating());
  frames(10);
  EXPECT_EQ(fired, 1);
}

struct SoundCase {
  int status;
  std::vector<std::string> soundOps;
};

class ForegroundSoundTest : public LifecycleTest,
                            public ::testing::WithParamInterface<SoundCase> {};

TEST_P(ForegroundSoundTest, MusicAlwaysResumesEffectsOnlyWithSoundOn) {
  launch();
  send(engine::InputEvent::Kind::EnterBackground);
  // Changed between the two events, so the value at the return decides, not the one at the pause.
  status_sound = GetParam().status;
  events.clear();
  send(engine::InputEvent::Kind::EnterForeground);
  EXPECT_EQ(opsOf("music"), (std::vector<std::string>{"resume"}));
  EXPECT_EQ(opsOf("sound"), GetParam().soundOps);
}

// Only status 1 resumes the effects; 2 leaves them paused just as 0 does.
INSTANTIATE_TEST_SUITE_P(Sound, ForegroundSoundTest,
                         ::testing::Values(SoundCase{1, {"resumeAll"}}, SoundCase{0, {}},
                                           SoundCase{2, {}}));

}  // namespace
