#include "app/host_callbacks.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app_fixture.h"
#include "engine/core/director.h"
#include "engine/core/registry.h"
#include "engine/services/message_bridge.h"
#include "game/game_install.h"

namespace {

class HostCallbacksTest : public apptest::AppTest {};

struct AdCase {
  const char* name;
  void (*callback)();
  const char* text;
  bool available;
};

class VideoAdTest : public HostCallbacksTest, public ::testing::WithParamInterface<AdCase> {};

TEST_P(VideoAdTest, ShowsAMessageBoxAndStoresTheFlag) {
  const AdCase& c = GetParam();
  store.setBool("isAdColonyAdAvailable", !c.available);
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
  void SetUp() override {
    HostCallbacksTest::SetUp();
    engine::services().bridge = &bridge;
  }
  engine::MessageBridge bridge{engine::Director::instance().tasks()};
};

TEST_F(BridgeTest, MessageRunsItsSelectorOnTheNextFrame) {
  engine::Layer* screen = runScreen();
  int runs = 0;
  bridge.addSelector("HelloWorldSelectors", "ChangeLabelSelector", screen,
                     [&](std::string_view) { ++runs; });
  HostMessage(R"({"calling_method_name":"ChangeLabelSelector","calling_method_params":{}})");
  EXPECT_EQ(runs, 0) << "queued for the engine thread";
  frames(1);
  EXPECT_EQ(runs, 1);

  EXPECT_TRUE(dispatchHostCallback("message", R"({"calling_method_name":"ChangeLabelSelector"})"));
  frames(1);
  EXPECT_EQ(runs, 2);
}

TEST_F(BridgeTest, BadMessagesAreLoggedAndForgotten) {
  runScreen();
  logs.clear();
  HostMessage("{not json");
  HostMessage(R"({"calling_method_name":"NoSuchSelector"})");
  frames(1);
  EXPECT_GE(logs.lines().size(), 2u);
  EXPECT_NE(engine::Director::instance().getRunningScene(), nullptr);
}

TEST_F(HostCallbacksTest, MessageWithoutBridgeIsDroppedWithALogLine) {
  logs.clear();
  HostMessage(R"({"calling_method_name":"ChangeLabelSelector"})");
  EXPECT_EQ(logs.lines().size(), 1u);
}

TEST_F(HostCallbacksTest, DispatchByName) {
  EXPECT_TRUE(dispatchHostCallback("isAdColonyAdAvailable", ""));
  EXPECT_TRUE(store.getBool("isAdColonyAdAvailable"));
  EXPECT_TRUE(dispatchHostCallback("AdColonyVideoShown", ""));
  EXPECT_FALSE(store.getBool("isAdColonyAdAvailable"));
  logs.clear();
  EXPECT_FALSE(dispatchHostCallback("ScaleMyViewX", "89"));
  EXPECT_FALSE(dispatchHostCallback("", ""));
  EXPECT_EQ(logs.count("unknown host callback"), 2u);
}

TEST_F(HostCallbacksTest, PostedCallbackRunsOnTheNextFrame) {
  runScreen();
  int runs = 0;
  std::thread([&] { postHostCallback([&] { ++runs; }); }).join();
  EXPECT_EQ(runs, 0);
  frames(1);
  EXPECT_EQ(runs, 1);
}

TEST_F(HostCallbacksTest, InstallGameRoutesTheEngineHostCallbacksToTheGame) {
  engine::setHostCallbacks(nullptr);
  installGame();
  engine::HostCallbacks* callbacks = engine::hostCallbacks();
  ASSERT_NE(callbacks, nullptr);
  runScreen();
  store.setBool("Ad_Gravity_Bottom", true);
  callbacks->ScaleMyView("89");
  EXPECT_EQ(store.getFloat("Scale_Ratio"), 0.9f);
  callbacks->isAdColonyAdAvailable();
  EXPECT_TRUE(store.getBool("isAdColonyAdAvailable"));
  callbacks->AdColonyVideoShown();
  EXPECT_FALSE(store.getBool("isAdColonyAdAvailable"));
}

TEST_F(HostCallbacksTest, InstallGameRegistersOnlyGameScreensThatBuild) {
  installGame();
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
    EXPECT_EQ(scene->getChildrenCount(), 1u) << name << ": the screen's build step failed";
  }
#if __has_include("menus/SplashScreen.h")
  EXPECT_NE(engine::ScreenRegistry::find("SplashScreen"), nullptr);
#endif
#if __has_include("menus/StartScreen.h")
  EXPECT_NE(engine::ScreenRegistry::find("StartScreen"), nullptr);
#endif
#if __has_include("menus/LevelScreen.h")
  EXPECT_NE(engine::ScreenRegistry::find("LevelScreen"), nullptr);
#endif
}

TEST_F(HostCallbacksTest, ApplicationFactoryMakesAGameApp) {
  std::unique_ptr<engine::Application> app = createGameApp();
  ASSERT_TRUE(app);
  EXPECT_EQ(engine::Application::instance(), app.get());
}

}  // namespace
