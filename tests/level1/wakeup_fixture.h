// Level 1 on the headless runtime: the runner's recording services and the generated asset pack,
// an application that starts on an empty scene, and Phase1_Wakeup opened with `goto`. Tests drive
// the level with script lines (taps in design units) and read the event log and the level's nodes.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_install.h"
#include "app/globals.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/scene/scene.h"
#include "engine/texture/texture_cache.h"
#include "levels/Phase1_Wakeup.h"
#include "platform/headless/event_log.h"
#include "platform/headless/runner.h"
#include "platform/headless/scene_dump.h"
#include "platform/headless/script.h"

namespace wakeuptest {

inline constexpr const char* kSnoring = "snoring.mp3";
inline constexpr const char* kSleepy = "he is sleepy.mp3";
inline constexpr const char* kLazy = "aww too lazy to get up.mp3";
inline constexpr const char* kEmotion1 = "man sleeping emotion 1.mp3";
inline constexpr const char* kEmotion2 = "man sleeping emotion 2.mp3";
inline constexpr const char* kEmotion3 = "man sleeping emotion 3.mp3";
inline constexpr const char* kComeOn = "come on it's morning wake up.mp3";
inline constexpr const char* kVeryGood = "very good get to work now.mp3";
inline constexpr const char* kRooster = "rooster.mp3";
inline constexpr const char* kSparkle = "sparticle.mp3";

using Obj = Phase1_Wakeup::Obj;

class BlankApp : public engine::Application {
 public:
  bool applicationDidFinishLaunching() override {
    engine::Director::instance().runWithScene(engine::Scene::create());
    return true;
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
};

// One run of the runner with its own seed.
class WakeupRun {
 public:
  explicit WakeupRun(uint64_t seed) {
    resetGlobals();
    engine::TextureCache::instance().removeAll();
    events.setKeepInMemory(true);
    installGame();
    headless::RunnerOptions options;
    options.seed = seed;
    options.assetsDir = PM_BUILD_DIR "/assets";
    runner = std::make_unique<headless::Runner>(options, events,
                                                [] { return std::make_unique<BlankApp>(); });
    started = runner->start();
  }
  ~WakeupRun() {
    runner->finish();
    resetGlobals();
  }

  // Runs script lines; false (with the runner's error) when a line fails.
  ::testing::AssertionResult run(std::string_view script) {
    headless::ParsedScript parsed = headless::parseScript(script);
    if (parsed.error) return ::testing::AssertionFailure() << parsed.error->text;
    for (const headless::Command& c : parsed.commands)
      if (!runner->execute(c)) return ::testing::AssertionFailure() << runner->lastError();
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult tap(engine::Vec2 at) {
    return run("tap " + std::to_string(at.x) + " " + std::to_string(at.y));
  }
  ::testing::AssertionResult wait(double seconds) { return run("wait " + std::to_string(seconds)); }
  void frames(int n) { runner->runFrames(n); }
  double now() const { return runner->now(); }

  Phase1_Wakeup* level() const {
    return dynamic_cast<Phase1_Wakeup*>(
        headless::screenNodeOf(engine::Director::instance().getRunningScene()));
  }

  // --- events ------------------------------------------------------------------------------------
  size_t mark() const { return events.events().size(); }
  std::vector<nlohmann::json> since(size_t from, std::string_view ev) const {
    std::vector<nlohmann::json> out;
    const auto& all = events.events();
    for (size_t i = from; i < all.size(); ++i)
      if (all[i].value("ev", "") == ev) out.push_back(all[i]);
    return out;
  }
  // The sound effects played since `from`, in order.
  std::vector<std::string> played(size_t from = 0) const {
    std::vector<std::string> out;
    for (const auto& e : since(from, "sound"))
      if (e.value("op", "") == "play") out.push_back(e.value("file", ""));
    return out;
  }
  // The first play event of the file since `from` (null when there is none).
  nlohmann::json playOf(const std::string& file, size_t from = 0) const {
    for (const auto& e : since(from, "sound"))
      if (e.value("op", "") == "play" && e.value("file", "") == file) return e;
    return nullptr;
  }
  std::vector<std::string> scenes(size_t from = 0) const {
    std::vector<std::string> out;
    for (const auto& e : since(from, "scene")) out.push_back(e.value("name", ""));
    return out;
  }
  bool logged(const std::string& text, size_t from = 0) const {
    for (const auto& e : since(from, "log"))
      if (e.value("text", "") == text) return true;
    return false;
  }

  headless::EventLog events;
  std::unique_ptr<headless::Runner> runner;
  bool started = false;
};

class WakeupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(PM_BUILD_DIR "/assets/phase1_char1_obj-01.png"))
        << "build the asset pack first (the `assets` target)";
    run = std::make_unique<WakeupRun>(1);
    ASSERT_TRUE(run->started) << run->runner->lastError();
    ASSERT_TRUE(run->run("goto Phase1_Wakeup"));
    level = run->level();
    ASSERT_NE(level, nullptr);
  }
  void TearDown() override { run.reset(); }

  static engine::Vec2 middleOf(const engine::Node* node) {
    const engine::Rect box = node->boundingBox();
    return {box.midX(), box.midY()};
  }
  engine::Vec2 farmer() const { return middleOf(level->farmerBody()); }
  // Taps the farmer and waits out the 1.5 s in which a second tap is ignored.
  ::testing::AssertionResult wakeOnce() {
    if (auto r = run->tap(farmer()); !r) return r;
    return run->wait(1.6);
  }

  std::unique_ptr<WakeupRun> run;
  Phase1_Wakeup* level = nullptr;
};

}  // namespace wakeuptest
