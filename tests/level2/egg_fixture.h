// Level 2 on the headless runtime: the runner's recording services and the generated asset pack,
// an application that starts on an empty scene, and Phase2_Egg opened with `goto`. Tests drive the
// level with script lines or by placing eggs, then read the event log and the level's state.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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
#include "levels/Phase2_Egg.h"
#include "levels/autoplay/Phase2_Egg_autoplay.h"
#include "platform/headless/event_log.h"
#include "platform/headless/runner.h"
#include "platform/headless/scene_dump.h"
#include "platform/headless/script.h"

namespace eggtest {

inline constexpr const char* kPrompt = "Ph2_ohh you need to collect the eggs.mp3";
inline constexpr const char* kInBasket = "Ph2_egg fall in basket.mp3";
inline constexpr const char* kSplat = "Lv12_egg splatt.mp3";
inline constexpr const char* kHen = "Ph2_hen sound.mp3";
inline constexpr const char* kPick = "Ph7_apple drag.mp3";
inline constexpr const char* kStep = "particle_small.mp3";
inline constexpr const char* kDone = "particle_Big1.mp3";
inline const std::vector<std::string> kPraiseLines = {"Ph2_aha that's perfect.mp3",
                                                      "Ph2_you're clever.mp3", "Ph2_very good.mp3",
                                                      "Ph2_good job.mp3", "Ph2_keep going.mp3"};
inline const std::vector<std::string> kCarefulLines = {"Ph2_be careful or it will break.mp3",
                                                       "Ph2_be careful.mp3"};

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
class EggRun {
 public:
  explicit EggRun(uint64_t seed) {
    resetGlobals();
    engine::TextureCache::instance().removeAll();
    events.setKeepInMemory(true);
    installGame();
    autoplay::registerPhase2_EggAutoplay();
    headless::RunnerOptions options;
    options.seed = seed;
    options.assetsDir = PM_BUILD_DIR "/assets";
    runner = std::make_unique<headless::Runner>(options, events,
                                                [] { return std::make_unique<BlankApp>(); });
    started = runner->start();
  }
  ~EggRun() {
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
  void frames(int n) { runner->runFrames(n); }
  double now() const { return runner->now(); }

  Phase2_Egg* level() const {
    return dynamic_cast<Phase2_Egg*>(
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
  // The play events of the given files since `from`.
  std::vector<nlohmann::json> plays(const std::vector<std::string>& files, size_t from = 0) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : since(from, "sound"))
      if (e.value("op", "") == "play" &&
          std::find(files.begin(), files.end(), e.value("file", "")) != files.end())
        out.push_back(e);
    return out;
  }
  size_t count(const std::string& file, size_t from = 0) const {
    return plays({file}, from).size();
  }
  // Names of the scenes that took over since `from`.
  std::vector<std::string> scenes(size_t from = 0) const {
    std::vector<std::string> out;
    for (const auto& e : since(from, "scene")) out.push_back(e.value("name", ""));
    return out;
  }

  headless::EventLog events;
  std::unique_ptr<headless::Runner> runner;
  bool started = false;
};

class EggTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run = std::make_unique<EggRun>(1);
    ASSERT_TRUE(run->started) << run->runner->lastError();
    ASSERT_TRUE(run->run("goto Phase2_Egg"));
    egg = run->level();
    ASSERT_NE(egg, nullptr);
  }
  void TearDown() override { run.reset(); }

  // No hens of their own: the next hen and the drops of the hen already walking are called off,
  // so that only the eggs a test drops fall.
  void quiet() {
    egg->unschedule(&Phase2_Egg::Create_Hen);
    egg->unschedule(&Phase2_Egg::Drop_Egg);
    egg->unschedule(&Phase2_Egg::Drop_Egg2);
  }
  // A new hen's egg (Create_Hen), put at the point and dropped there (Drop_Egg): it falls straight
  // down from the point as a dropped egg does. Its own scheduled drop is called off.
  engine::Node* dropEggAt(engine::Vec2 at) {
    egg->Create_Hen();
    egg->unschedule(&Phase2_Egg::Drop_Egg);
    egg->unschedule(&Phase2_Egg::Drop_Egg2);
    engine::Node* dropped = egg->latestEgg();
    dropped->setPosition(at);
    egg->Drop_Egg();
    return dropped;
  }
  // Runs frames until the egg is in a basket slot (at most `seconds`); the slot, or -1.
  int waitForCatch(int tag, double seconds = 2.0) {
    for (int i = 0; i < int(seconds * 60); ++i) {
      run->frames(1);
      const auto& tags = egg->caughtTags();
      for (size_t slot = 0; slot < tags.size(); ++slot)
        if (tags[slot] == tag) return int(slot);
    }
    return -1;
  }
  // Five eggs dropped one after another straight into the basket; false when one is not caught.
  bool catchFive() {
    for (int i = 0; i < Phase2_Egg::kSlotCount; ++i)
      if (waitForCatch(dropEggAt({stripX(), 420})->getTag()) != i) return false;
    return true;
  }
  // The basket's catch strip centre x and the y above which an egg counts.
  float stripX() const { return egg->catchStrip()->getPositionX(); }
  float catchLine() const { return egg->catchStrip()->getPositionY() + 10; }

  std::unique_ptr<EggRun> run;
  Phase2_Egg* egg = nullptr;
};

}  // namespace eggtest
