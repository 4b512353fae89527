/*
 * Checks what the game does when the host app calls into it, both by running the two ad callbacks
 * directly and by delivering calls by name through engine::HostCalls. Delivery needs a handler, so
 * those tests first run installHostCallbacks or installGame. Results are read back from the
 * fixture's event log, memory store and captured log lines. The closing tests build each screen
 * that installGame registers and check the application factory.
 */
#include "app/host_callbacks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "app_fixture.h"
#include "engine/core/director.h"
#include "engine/core/registry.h"
#include "engine/services/message_bridge.h"
#include "game/game_install.h"

namespace {

class HostCallbacksTest : public apptest::AppTest {};

// `text` is expected as both title and body of the box, and `available` is the flag value the
// store must hold after the callback.
struct AdCase {
  const char* name;
  void (*callback)();
  const char* text;
  bool available;
};

class VideoAdTest : public HostCallbacksTest, public ::testing::WithParamInterface<AdCase> {};

TEST_P(VideoAdTest, ShowsAMessageBoxAndStoresTheFlag) {
  const AdCase& c = GetParam();
  // Seeding the opposite value means the later check passes only if the callback wrote the flag:
  // the "shown" case starts at true and must end at false.
  store.setBool("isAdColonyAdAvailable", !c.available);
  // Read after the seeding, so that only flushes made by the callback count towards the +1 below.
  const int flushes = store.flushCount();
  c.callback();
  const auto boxes = eventsOf("messagebox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0]["title"], c.text);
  EXPECT_EQ(boxes[0]["text"], c.text);
  EXPECT_EQ(store.getBool("isAdColonyAdAvailable"), c.available);
  EXPECT_EQ(store.flushCount(), flushes + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ads, VideoAdTest,
    ::testing::Values(AdCase{"available", &isAdColonyAdAvailable, "AdColony ad Available", true},
                      AdCase{"shown", &AdColonyVideoShown, "AdColony Video Compelte", false}),
    [](const auto& test) { return std::string(test.param.name); });

// Each callback reports both missing services, so two calls give two lines of each kind; a missing
// device does not keep a callback from reaching the store step.
TEST_F(HostCallbacksTest, WithoutDeviceOrStoreOnlyLogs) {
  engine::services().device = nullptr;
  engine::services().store = nullptr;
  isAdColonyAdAvailable();
  AdColonyVideoShown();
  EXPECT_EQ(logs.count("no device"), 2u);
  EXPECT_EQ(logs.count("no settings store"), 2u);
}

class BridgeTest : public HostCallbacksTest {
 protected:
  // The base set-up must run first because it sets the bridge service to null. The base TearDown
  // puts the saved services back before the `bridge` member is destroyed.
  void SetUp() override {
    HostCallbacksTest::SetUp();
    engine::services().bridge = &bridge;
  }
  engine::MessageBridge bridge{engine::Director::instance().tasks()};
};

// The host's calls as a platform delivers them: by name, on the engine thread.
bool deliver(std::string_view name, std::string_view text = {}) {
  // The result says whether the name was handled, not whether the text made sense: a malformed
  // "message" still returns true.
  return engine::HostCalls::deliver(name, text);
}

TEST_F(BridgeTest, MessageRunsItsSelectorsAtOnce) {
  engine::Layer* screen = runScreen();
  installHostCallbacks();
  int runs = 0;
  bridge.addSelector("HelloWorldSelectors", "ChangeLabelSelector", screen,
                     [&](std::string_view) { ++runs; });
  EXPECT_TRUE(deliver(
      "message", R"({"calling_method_name":"ChangeLabelSelector","calling_method_params":{}})"));
  // No frame runs between delivery and this check, so the selector has to run inside the deliver
  // call itself.
  EXPECT_EQ(runs, 1);
}

TEST_F(BridgeTest, BadMessagesAreLoggedAndForgotten) {
  runScreen();
  installHostCallbacks();
  // Drops the lines logged during set-up, so the count of two belongs to the two bad messages.
  logs.clear();
  EXPECT_TRUE(deliver("message", "{not json"));
  EXPECT_TRUE(deliver("message", R"({"calling_method_name":"NoSuchSelector"})"));
  EXPECT_EQ(logs.count("MessageBridge"), 2u);
  EXPECT_NE(engine::Director::instance().getRunningScene(), nullptr);
}

TEST_F(HostCallbacksTest, MessageWithoutBridgeIsDroppedWithALogLine) {
  installHostCallbacks();
  logs.clear();
  EXPECT_TRUE(deliver("message", R"({"calling_method_name":"ChangeLabelSelector"})"));
  EXPECT_EQ(logs.count("no message bridge"), 1u);
}

TEST_F(HostCallbacksTest, InstallGameHandlesTheHostCallsByName) {
  // Emptied first, so that the assertion below proves installGame itself put the handler in.
  engine::HostCalls::setHandler({});
  installGame();
  ASSERT_TRUE(engine::HostCalls::hasHandler());
  runScreen();
  store.setBool("Ad_Gravity_Bottom", true);
  // The text is the call's argument; 89 ends up in the store as the ratio 0.9.
  EXPECT_TRUE(deliver("ScaleMyView", "89"));
  EXPECT_EQ(store.getFloat("Scale_Ratio"), 0.9f);
  EXPECT_TRUE(deliver("isAdColonyAdAvailable"));
  EXPECT_TRUE(store.getBool("isAdColonyAdAvailable"));
  EXPECT_TRUE(deliver("AdColonyVideoShown"));
  EXPECT_FALSE(store.getBool("isAdColonyAdAvailable"));
}

TEST_F(HostCallbacksTest, UnknownNamesAndAMissingHandlerAreLoggedAndRefused) {
  installHostCallbacks();
  logs.clear();
  // Names are compared whole, so one extra letter is enough for a refusal.
  EXPECT_FALSE(deliver("ScaleMyViewX", "89"));
  EXPECT_FALSE(deliver(""));
  EXPECT_EQ(logs.count("unknown to the game"), 2u);
  engine::HostCalls::setHandler({});
  EXPECT_FALSE(deliver("isAdColonyAdAvailable"));
  EXPECT_EQ(logs.count("no handler is installed"), 1u);
  EXPECT_FALSE(store.getBool("isAdColonyAdAvailable"));
}

TEST_F(HostCallbacksTest, InstallGameRegistersOnlyGameScreensThatBuild) {
  installGame();
  // This list is an upper bound: a registered name outside it fails, but a listed phase that is
  // not registered passes. Only the three names checked at the end must be present.
  const std::vector<std::string> known = {
      "SplashScreen",        "StartScreen",      "LevelScreen",
      "Phase1_Wakeup",       "Phase2_Egg",       "Phase3_Farming",
      "Phase4_SheepHairCut", "Phase5",           "Phase6_fruitCollection",
      "Phase7_Mango",        "Phase8_CowMilk",   "Phase9_Wood",
      "Phase10_HourseFeed",  "Phase11_Cat",      "Phase12_Car",
      "Phase13_Wash",        "Phase14_GoodNight"};
  for (const std::string& name : engine::ScreenRegistry::names()) {
    EXPECT_NE(std::find(known.begin(), known.end(), name), known.end()) << name;
    const engine::ScreenRegistry::Factory* factory = engine::ScreenRegistry::find(name);
    ASSERT_NE(factory, nullptr) << name;
    engine::Ptr<engine::Scene> scene = (*factory)();
    ASSERT_TRUE(scene) << name;
    // A screen whose build step fails still yields a scene, only without children, so the child
    // count is what reveals the failure.
    EXPECT_EQ(scene->getChildrenCount(), 1u) << name << ": the screen's build step failed";
  }
  EXPECT_NE(engine::ScreenRegistry::find("SplashScreen"), nullptr);
  EXPECT_NE(engine::ScreenRegistry::find("StartScreen"), nullptr);
  EXPECT_NE(engine::ScreenRegistry::find("LevelScreen"), nullptr);
}

TEST_F(HostCallbacksTest, ApplicationFactoryMakesAGameApp) {
  std::unique_ptr<engine::Application> app = createGameApp();
  ASSERT_TRUE(app);
  EXPECT_EQ(engine::Application::instance(), app.get());
}

}  // namespace
