// The level map and the settings panel on the headless runtime: the runner's recording services,
// the generated asset pack, and the host's calls written into the same event log as `host` events.
// Tests drive the game with script lines ("goto LevelScreen", "tap 100 200", "wait 1") and read
// the events and the scene graph.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/globals.h"
#include "app/host_bridge.h"
#include "app/screen.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/scene/scene.h"
#include "engine/texture/texture_cache.h"
#include "game/game_install.h"
#include "menus/LevelScreen.h"
#include "menus/SettingPanal.h"
#include "platform/common/event_log.h"
#include "platform/common/scene_dump.h"
#include "platform/headless/runner.h"
#include "platform/headless/script.h"

namespace maptest {

// The host shell as the runner shows it: each call is a `host` event.
class EventHost : public HostBridge {
 public:
  explicit EventHost(platform::EventLog& log) : log_(log) {}
  void call(const std::string& method, const std::string& arg) override {
    nlohmann::json fields = {{"call", method}};
    if (!arg.empty()) fields["arg"] = arg;
    log_.emit("host", fields);
  }

 private:
  platform::EventLog& log_;
};

// Starts with an empty scene; tests open the screens they need.
class BlankApp : public engine::Application {
 public:
  bool applicationDidFinishLaunching() override {
    engine::Director::instance().runWithScene(engine::Scene::create());
    return true;
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
};

// A level in miniature: the opening of a level's build step (the settings panel at z 10000) and
// nothing else.
class PanelLevel : public engine::Layer {
 public:
  PM_SCREEN(PanelLevel)
  bool init() override {
    if (!engine::Layer::init()) return false;
    panel = dynamic_cast<SettingPanal*>(scaffold::openLevel(this, "PanelLevel"));
    setTouchEnabled(true);
    return true;
  }
  SettingPanal* panel = nullptr;

 protected:
  PanelLevel() = default;
};

class MapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetGlobals();
    engine::TextureCache::instance().removeAll();
    events.setKeepInMemory(true);
    installGame();
    setHostBridge(&host);
    headless::RunnerOptions options;
    options.assetsDir = PM_BUILD_DIR "/assets";
    runner = std::make_unique<headless::Runner>(options, events,
                                                [] { return std::make_unique<BlankApp>(); });
    ASSERT_TRUE(runner->start()) << runner->lastError();
  }

  void TearDown() override {
    runner->finish();
    runner.reset();
    setHostBridge(nullptr);
    resetGlobals();
  }

  // Runs script lines; a failing line fails the test.
  void run(std::string_view script) {
    headless::ParsedScript parsed = headless::parseScript(script);
    ASSERT_FALSE(parsed.error) << parsed.error->text;
    for (const headless::Command& c : parsed.commands)
      ASSERT_TRUE(runner->execute(c)) << runner->lastError();
  }
  void wait(double seconds) { run("wait " + std::to_string(seconds)); }
  void frames(int n) { runner->runFrames(n); }
  void tap(engine::Vec2 p) { run("tap " + std::to_string(p.x) + " " + std::to_string(p.y)); }
  // The centre of a node's box in design space.
  static engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Rect box = node->worldBoundingBox();
    return {box.midX(), box.midY()};
  }
  void tapOn(const engine::Node* node) { tap(centreOf(node)); }

  // A new level map with the globals as given; the map is running when this returns.
  LevelScreen* openMap(int level, bool firstScrollShown) {
    Current_Level = level;
    First_Scroll = firstScrollShown;
    run("goto LevelScreen");
    return runningMap();
  }
  PanelLevel* openPanelLevel() {
    engine::Director::instance().replaceScene(PanelLevel::scene());
    frames(1);
    return screen<PanelLevel>();
  }

  template <class T>
  T* screen() const {
    return dynamic_cast<T*>(platform::screenNodeOf(engine::Director::instance().getRunningScene()));
  }
  LevelScreen* runningMap() const { return screen<LevelScreen>(); }

  // --- events ---
  size_t mark() const { return events.events().size(); }
  std::vector<nlohmann::json> eventsSince(size_t from, std::string_view ev) const {
    std::vector<nlohmann::json> out;
    const auto& all = events.events();
    for (size_t i = from; i < all.size(); ++i)
      if (all[i].value("ev", "") == ev) out.push_back(all[i]);
    return out;
  }
  // Files of the sound effects played since `from`, in order.
  std::vector<std::string> effectsSince(size_t from) const {
    std::vector<std::string> out;
    for (const auto& e : eventsSince(from, "sound"))
      if (e.value("op", "") == "play") out.push_back(e.value("file", ""));
    return out;
  }
  // `host` calls since `from`, in order.
  std::vector<std::string> hostCallsSince(size_t from) const {
    std::vector<std::string> out;
    for (const auto& e : eventsSince(from, "host")) out.push_back(e.value("call", ""));
    return out;
  }
  std::vector<std::string> scenesSince(size_t from) const {
    std::vector<std::string> out;
    for (const auto& e : eventsSince(from, "scene")) out.push_back(e.value("name", ""));
    return out;
  }
  size_t logLinesSince(size_t from, std::string_view text) const {
    size_t n = 0;
    for (const auto& e : eventsSince(from, "log")) n += e.value("text", "") == text;
    return n;
  }

  platform::EventLog events;
  EventHost host{events};
  std::unique_ptr<headless::Runner> runner;
};

}  // namespace maptest
