/*
 * Exercises AndroidHost from renderer init through frames, touches, keys, pause and host calls,
 * with probe backends standing where the game, device and audio would be. The fixture sets the
 * host up before the renderer init; the first good init launches ProbeApp, which puts a
 * ProbeScreen in a scene, and both write what they see through the global record pointer into the
 * fixture. Calls made from a second thread are queued and take effect in the next render(), so the
 * tests join that thread, check that nothing has happened, run a frame and check again. Log lines
 * are captured by a sink and counted as evidence too.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/core/registry.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/services/services.h"
#include "platform/android/android_host.h"
#include "platform/headless/offscreen.h"

namespace {

using android_platform::AndroidHost;
using android_platform::TouchPoint;
using engine::Director;
using engine::Ptr;
using engine::TouchPhase;

struct Seen {
  TouchPhase phase;
  int id;
  engine::Vec2 view;
};

// What the probe screen and the probe application saw.
struct Record {
  int launches = 0;
  std::vector<std::string> lifecycle;
  std::vector<std::thread::id> lifecycleThreads;
  std::vector<Seen> touches;
  int backKeys = 0;
};
// Points at the running fixture's Record from SetUp to TearDown and is null otherwise. The
// application and the screen are created without a reference to the fixture, so this is how their
// callbacks reach it; no probe callback may run outside that span.
Record* record = nullptr;

class ProbeScreen : public engine::Layer {
 public:
  // Gives null when init() fails; the Ptr takes the new object first, so a failed one is released
  // on return.
  static Ptr<ProbeScreen> create() {
    Ptr<ProbeScreen> s(new ProbeScreen);
    return s->init() ? s : nullptr;
  }
  bool init() override {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
  }
  void touchesBegan(const engine::TouchSet& t, engine::Event*) override {
    note(TouchPhase::Began, t);
  }
  void touchesMoved(const engine::TouchSet& t, engine::Event*) override {
    note(TouchPhase::Moved, t);
  }
  void touchesEnded(const engine::TouchSet& t, engine::Event*) override {
    note(TouchPhase::Ended, t);
  }
  void touchesCancelled(const engine::TouchSet& t, engine::Event*) override {
    note(TouchPhase::Cancelled, t);
  }
  void keyBackClicked() override { ++record->backKeys; }

 private:
  ProbeScreen() = default;
  // Copies phase, id and view position out of each touch, so the checks made after the frame do
  // not depend on the engine's Touch objects. A set of two touches adds two entries in the set's
  // order.
  static void note(TouchPhase phase, const engine::TouchSet& touches) {
    for (engine::Touch* t : touches)
      record->touches.push_back({phase, t->getID(), t->getLocationInView()});
  }
};

class ProbeApp : public engine::Application {
 public:
  bool applicationDidFinishLaunching() override {
    ++record->launches;
    Director& director = Director::instance();
    director.setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::ExactFit);
    Ptr<engine::Scene> scene = engine::Scene::create();
    scene->addChild(ProbeScreen::create());
    director.runWithScene(scene);
    return true;
  }
  void applicationDidEnterBackground() override { note("background"); }
  void applicationWillEnterForeground() override { note("foreground"); }

 private:
  // Pushes to both vectors together, so lifecycleThreads[i] is the thread that delivered
  // lifecycle[i].
  static void note(const char* what) {
    record->lifecycle.push_back(what);
    record->lifecycleThreads.push_back(std::this_thread::get_id());
  }
};

// The device the backends make: it keeps the language it was given.
class ProbeDevice : public engine::Device {
 public:
  explicit ProbeDevice(std::string language) : language_(std::move(language)) {}
  void showMessageBox(const std::string&, const std::string&) override {}
  std::string deviceLanguage() const override { return language_; }

 private:
  std::string language_;
};

// The host's calls as the game would take them, with the thread each ran on.
class ProbeCallbacks {
 public:
  // Installs a handler that captures this, so the object must stay where it is while the handler
  // is set. A call is stored as its name, then a space and its text if there is any: "ScaleMyView"
  // with "89" becomes "ScaleMyView 89", while an empty text leaves the bare name.
  ProbeCallbacks() {
    engine::HostCalls::setHandler([this](std::string_view name, std::string_view text) {
      calls.push_back(text.empty() ? std::string(name)
                                   : std::string(name) + " " + std::string(text));
      threads.push_back(std::this_thread::get_id());
      return true;
    });
  }
  // Takes the handler out before the vectors it writes to are destroyed.
  ~ProbeCallbacks() { engine::HostCalls::setHandler({}); }

  std::vector<std::string> calls;
  std::vector<std::thread::id> threads;
};

// Builds a fresh host per test, with its own storage directory, a log sink and backends that
// remember the arguments they were called with.
class AndroidHostTest : public ::testing::Test {
 protected:
  // The host is only configured here, not launched: each test calls rendererInit itself, because
  // settings count up to the first init and some tests need to change them or to make a GL context
  // before it.
  void SetUp() override {
    record = &seen;
    // The sink captures this, so the one it replaces is kept and put back in TearDown before the
    // fixture goes away.
    previousSink =
        engine::setLogSink([this](std::string_view line) { logLines.emplace_back(line); });
    // The test's name keeps the tests' directories apart, and remove_all clears what an earlier
    // run with the same name may have left, so a store never starts with old values.
    storeDir = std::filesystem::temp_directory_path() /
               ("pellowmarn-android-host-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(storeDir);
    host = std::make_unique<AndroidHost>(android_platform::Backends{
        .makeApplication =
            [this](const android_platform::AnalyticsSetting& analytics) {
              analyticsGiven = analytics;
              return std::make_unique<ProbeApp>();
            },
        .makeDevice =
            [this](const std::string& language) {
              deviceLanguageGiven = language;
              return std::make_unique<ProbeDevice>(language.empty() ? "en" : language);
            },
        .makeAudio = nullptr,
    });
    host->setStorageDir(storeDir.string());
    // With a fixed step the engine's time depends on the number of frames alone: 6 frames give
    // 6/60 = 0.1 s however long the test really takes.
    host->setFixedStep(1.0f / 60.0f);
    host->setAnalytics(false, "");
  }
  // The order matters. The host goes while the sink and the record still exist, so anything it
  // logs or reports on the way out has somewhere to land; its storage directory is deleted after
  // it, and the pointer to the record is cleared last.
  void TearDown() override {
    engine::HostCalls::setHandler({});
    host.reset();
    std::filesystem::remove_all(storeDir);
    engine::setLogSink(std::move(previousSink));
    record = nullptr;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) host->render();
  }
  // Counts lines that contain the text, not occurrences: a line holding it twice adds one.
  size_t logged(std::string_view text) const {
    size_t n = 0;
    for (const std::string& line : logLines) n += line.find(text) != std::string::npos;
    return n;
  }

  Record seen;
  std::vector<std::string> logLines;
  engine::LogSink previousSink;
  std::filesystem::path storeDir;
  // The marker tells a backend that was never called from one that was called with an empty
  // language.
  std::string deviceLanguageGiven = "(not asked)";
  android_platform::AnalyticsSetting analyticsGiven{"(not asked)", false};
  std::unique_ptr<AndroidHost> host;
};

TEST_F(AndroidHostTest, FirstRendererInitLaunchesAndLaterOnesKeepTheScene) {
  // The renderer is one object for the whole process. This test needs the path without GL, so it
  // must not start with an initialized renderer and a current context left by another test.
  ASSERT_FALSE(engine::Renderer::instance().isInitialized() &&
               android_platform::glContextCurrent());
  host->rendererInit(800, 600);
  ASSERT_TRUE(host->launched());
  EXPECT_EQ(seen.launches, 1);
  EXPECT_EQ(Director::instance().getFrameSize().width, 800);
  EXPECT_EQ(Director::instance().getFrameSize().height, 600);
  EXPECT_EQ(logged("no GL context is current"), 1u);
  engine::Scene* scene = Director::instance().getRunningScene();
  ASSERT_NE(scene, nullptr);

  frames(3);
  host->rendererInit(800, 600);
  frames(3);
  EXPECT_EQ(seen.launches, 1) << "a lost context does not start the game again";
  EXPECT_EQ(Director::instance().getRunningScene(), scene);
  EXPECT_EQ(logged("again without a current GL context"), 1u);
  // Three frames before the second init and three after it add up to 0.1 s, which shows that the
  // clock goes on across the init and that frames advance the game without a renderer to draw
  // them.
  EXPECT_NEAR(Director::instance().getTotalTime(), 6.0 / 60.0, 1e-6) << "frames ran undrawn";
}

// Needs a real offscreen context and is skipped where none can be made. The context is created
// before the renderer init, since the host looks for a current one at that moment.
TEST_F(AndroidHostTest, WithAGlContextTheRendererIsBuiltAndEachLaterInitRebuildsIt) {
  std::string error;
  std::unique_ptr<headless::Offscreen> gl = headless::Offscreen::create(320, 240, &error);
  if (!gl) GTEST_SKIP() << "no offscreen GL context: " << error;
  ASSERT_TRUE(android_platform::glContextCurrent());
  engine::Renderer& renderer = engine::Renderer::instance();

  // The generation belongs to the process and may already have been raised by earlier tests, so it
  // is compared with its value here and not with a fixed number.
  const uint32_t before = engine::Renderer::contextGeneration();
  host->rendererInit(320, 240);
  EXPECT_TRUE(renderer.isInitialized());
  EXPECT_GT(engine::Renderer::contextGeneration(), before);
  EXPECT_EQ(logged("no GL context is current"), 0u);
  engine::Scene* scene = Director::instance().getRunningScene();
  frames(2);

  // Taken again after the launch because the first init is only required to raise the generation,
  // while a rebuild must raise it by exactly one.
  const uint32_t first = engine::Renderer::contextGeneration();
  host->rendererInit(320, 240);
  EXPECT_EQ(engine::Renderer::contextGeneration(), first + 1) << "GL state made again";
  EXPECT_EQ(logged("GL state rebuilt, the scene kept"), 1u);
  EXPECT_EQ(Director::instance().getRunningScene(), scene);
  EXPECT_EQ(seen.launches, 1);
  frames(2);
  EXPECT_EQ(renderer.surfaceWidth(), 320);

  host->resize(640, 480);
  EXPECT_EQ(renderer.surfaceWidth(), 640);
  EXPECT_EQ(Director::instance().getFrameSize().width, 640);
  host.reset();  // the scene goes before the context
  gl.reset();
}

// Two early frames give one log line, not two, and do not count in the director. A surface of
// width 0 is refused without using up the first init, so the good size that follows still launches
// the game.
TEST_F(AndroidHostTest, NothingRunsBeforeTheRendererInitAndABadSurfaceIsIgnored) {
  frames(2);
  EXPECT_EQ(logged("a frame before the renderer init"), 1u);
  EXPECT_EQ(Director::instance().getTotalFrames(), 0u);
  host->rendererInit(0, 768);
  EXPECT_FALSE(host->launched());
  EXPECT_EQ(seen.launches, 0);
  host->rendererInit(1024, 768);
  EXPECT_TRUE(host->launched());
}

// Language and analytics set before the first init are passed to the backends when the services
// are made. A later init keeps those services, so "de" set afterwards leaves the device at "fr".
TEST_F(AndroidHostTest, SettingsReachTheServicesOfTheFirstInit) {
  host->setDeviceLanguage("fr");
  host->setAnalytics(true, "127.0.0.1:9");
  host->rendererInit(1024, 768);
  EXPECT_EQ(deviceLanguageGiven, "fr");
  ASSERT_NE(engine::services().device, nullptr);
  EXPECT_EQ(engine::services().device->deviceLanguage(), "fr");
  EXPECT_EQ(analyticsGiven.host, "127.0.0.1:9");
  EXPECT_TRUE(analyticsGiven.enabled);
  ASSERT_NE(engine::services().store, nullptr);
  ASSERT_NE(engine::services().http, nullptr);
  ASSERT_NE(engine::services().bridge, nullptr);
  EXPECT_EQ(engine::services().audio, nullptr) << "these backends make no audio";

  // The flush forces the write, so the file can be looked for at once; finding it under storeDir
  // shows that the storage directory reached the store.
  engine::services().store->setInt("probe", 7);
  engine::services().store->flush();
  EXPECT_TRUE(std::filesystem::exists(storeDir / "UserDefaults.jsonl"));

  host->setDeviceLanguage("de");  // too late: the services are made
  host->rendererInit(1024, 768);
  EXPECT_EQ(engine::services().device->deviceLanguage(), "fr");
}

TEST_F(AndroidHostTest, TouchesAndTheBackKeyFromAnotherThreadArriveInTheNextFrame) {
  host->rendererInit(1024, 768);
  // The three calls carry 2 + 1 + 2 touches, which arrive as entries 0 to 4 in the order they were
  // posted, all in one frame. keyDown answers true on the calling thread although the key itself
  // is delivered with that frame.
  std::thread ui([this] {
    host->touches(TouchPhase::Began, {{1, 100, 200}, {2, 300, 400}});
    host->touches(TouchPhase::Moved, {{1, 110, 210}});
    host->touches(TouchPhase::Ended, {{1, 110, 210}, {2, 300, 400}});
    EXPECT_TRUE(host->keyDown(AndroidHost::kKeyBack));
  });
  // Joining first means that the host's calls are all posted before the checks, and that the
  // vectors are not read while the other thread runs.
  ui.join();
  EXPECT_TRUE(seen.touches.empty()) << "nothing happens on the caller's thread";
  EXPECT_EQ(seen.backKeys, 0);

  frames(1);
  ASSERT_EQ(seen.touches.size(), 5u);
  EXPECT_EQ(seen.touches[0].phase, TouchPhase::Began);
  EXPECT_EQ(seen.touches[0].id, 1);
  EXPECT_EQ(seen.touches[0].view.x, 100);
  EXPECT_EQ(seen.touches[0].view.y, 200) << "view coordinates as the host gave them";
  EXPECT_EQ(seen.touches[1].id, 2);
  EXPECT_EQ(seen.touches[2].phase, TouchPhase::Moved);
  EXPECT_EQ(seen.touches[2].view.x, 110);
  EXPECT_EQ(seen.touches[3].phase, TouchPhase::Ended);
  EXPECT_EQ(seen.touches[4].phase, TouchPhase::Ended);
  EXPECT_EQ(seen.backKeys, 1);
}

TEST_F(AndroidHostTest, OnlyTheBackKeyIsHandled) {
  host->rendererInit(1024, 768);
  struct KeyCase {
    int code;
    bool handled;
  };
  // The return value tells the caller at once whether the host takes the key. One of the four
  // codes is taken, and the count after the frame confirms that the refused ones were not queued
  // either.
  for (KeyCase c : {KeyCase{4, true}, KeyCase{82, false}, KeyCase{3, false}, KeyCase{-1, false}})
    EXPECT_EQ(host->keyDown(c.code), c.handled) << c.code;
  frames(1);
  EXPECT_EQ(seen.backKeys, 1);
}

// An empty list and a list with an infinite coordinate are each logged once. The second is dropped
// whole: touch 1 at (10, 10) is valid but does not arrive, because it shares the call with the bad
// one.
TEST_F(AndroidHostTest, BadTouchesAreLoggedAndDropped) {
  host->rendererInit(1024, 768);
  host->touches(TouchPhase::Began, {});
  host->touches(TouchPhase::Began, {{1, 10, 10}, {2, std::numeric_limits<float>::infinity(), 5}});
  frames(1);
  EXPECT_TRUE(seen.touches.empty());
  EXPECT_EQ(logged("without touches"), 1u);
  EXPECT_EQ(logged("not a number"), 1u);
}

TEST_F(AndroidHostTest, PauseRunsAtOnceOnTheEngineThreadAndNextFrameFromAnotherThread) {
  host->rendererInit(1024, 768);
  frames(1);
  // On the engine thread the application is told inside the call, with no frame in between, so a
  // caller can rely on the work being done when pause() returns.
  host->pause();
  EXPECT_EQ(seen.lifecycle, std::vector<std::string>{"background"}) << "at once";
  host->pause();
  host->resume();
  host->resume();
  EXPECT_EQ(seen.lifecycle, (std::vector<std::string>{"background", "foreground"}))
      << "a repeated pause or resume does nothing";

  // The host was resumed last, so each of the three calls changes the state and none is swallowed
  // as a repeat. They are kept in order rather than reduced to the final state: the 2 entries so
  // far become 5.
  std::thread ui([this] {
    host->pause();
    host->resume();
    host->pause();
  });
  ui.join();
  EXPECT_EQ(seen.lifecycle.size(), 2u) << "posted, not run on the caller's thread";
  frames(1);
  EXPECT_EQ(seen.lifecycle, (std::vector<std::string>{"background", "foreground", "background",
                                                      "foreground", "background"}));
  for (std::thread::id id : seen.lifecycleThreads) EXPECT_EQ(id, std::this_thread::get_id());
}

// Unlike pause(), these calls wait for the next frame even when made on the engine thread. The
// join puts the four calls from the other thread before the "50", so the expected order is fixed.
TEST_F(AndroidHostTest, HostCallbacksRunOnTheEngineThreadInOrder) {
  host->rendererInit(1024, 768);
  ProbeCallbacks callbacks;
  std::thread ui([this] {
    host->scaleMyView("89");
    host->adColonyAdAvailable();
    host->message(R"({"calling_method_name":"ChangeLabelSelector"})");
    host->adColonyVideoShown();
  });
  ui.join();
  host->scaleMyView("50");  // on the engine thread, still at the next frame
  EXPECT_TRUE(callbacks.calls.empty());
  frames(1);
  EXPECT_EQ(callbacks.calls,
            (std::vector<std::string>{"ScaleMyView 89", "isAdColonyAdAvailable",
                                      R"(message {"calling_method_name":"ChangeLabelSelector"})",
                                      "AdColonyVideoShown", "ScaleMyView 50"}));
  for (std::thread::id id : callbacks.threads) EXPECT_EQ(id, std::this_thread::get_id());
}

// A call with no handler must not be lost silently: it is logged under its name when the frame
// runs it.
TEST_F(AndroidHostTest, CallsWithoutAHandlerAreLogged) {
  host->rendererInit(1024, 768);
  engine::HostCalls::setHandler({});
  host->adColonyAdAvailable();
  host->message(R"({"calling_method_name":"Nobody"})");
  frames(1);
  EXPECT_EQ(logged("host call \"isAdColonyAdAvailable\": no handler is installed"), 1u);
  EXPECT_EQ(logged("host call \"message\": no handler is installed"), 1u);
}

}  // namespace
