// The game on the headless runner, in-process: the runner's recording services, an in-memory event
// log, the generated asset pack of the build tree and an application that starts on an empty
// scene, so that a test opens the screen it drives with `goto`. The game's globals and the texture
// cache are reset first, and the globals again at the end. Helpers read the event log (sounds,
// scenes, log lines) and find sprites by image.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/globals.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/texture/texture_cache.h"
#include "game/game_install.h"
#include "platform/headless/event_log.h"
#include "platform/headless/runner.h"
#include "platform/headless/scene_dump.h"
#include "platform/headless/script.h"

namespace pmtest {

// Starts on an empty scene; the tests open the screen they drive.
class BlankApp : public engine::Application {
 public:
  bool applicationDidFinishLaunching() override {
    engine::Director::instance().runWithScene(engine::Scene::create());
    return true;
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
};

// One run of the runner with its own seed. `afterInstall` runs once the game is installed, before
// the runner starts. `render` gives the run an offscreen GL context (runner->offscreen()).
class GameSession {
 public:
  explicit GameSession(uint64_t seed, const std::function<void()>& afterInstall = {},
                       bool render = false) {
    resetGlobals();
    engine::TextureCache::instance().removeAll();
    events.setKeepInMemory(true);
    installGame();
    if (afterInstall) afterInstall();
    headless::RunnerOptions options;
    options.seed = seed;
    options.assetsDir = PM_BUILD_DIR "/assets";
    options.render = render;
    runner = std::make_unique<headless::Runner>(options, events,
                                                [] { return std::make_unique<BlankApp>(); });
    started = runner->start();
  }
  ~GameSession() {
    runner->finish();
    resetGlobals();
  }
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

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

  // The running scene's screen when it is of that class, else null.
  template <class Screen>
  Screen* screen() const {
    return dynamic_cast<Screen*>(
        headless::screenNodeOf(engine::Director::instance().getRunningScene()));
  }
  std::string runningScreen() const {
    return headless::screenClassOf(engine::Director::instance().getRunningScene());
  }

  // --- events ---
  size_t mark() const { return events.events().size(); }
  // The events of the kind since `from`, in order.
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
  // The first play event of the file since `from` (null when there is none).
  nlohmann::json playOf(const std::string& file, size_t from = 0) const {
    for (const auto& e : since(from, "sound"))
      if (e.value("op", "") == "play" && e.value("file", "") == file) return e;
    return nullptr;
  }
  // Names of the scenes that took over since `from`.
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

// The sprites under `root` showing the image, in scene order (shown or not).
inline void collectSprites(const engine::Node* root, std::string_view image,
                           std::vector<engine::Sprite*>& out) {
  for (const auto& child : root->getChildren()) {
    if (auto* s = dynamic_cast<engine::Sprite*>(child.get()); s && s->getImageName() == image)
      out.push_back(s);
    collectSprites(child.get(), image, out);
  }
}
inline std::vector<engine::Sprite*> spritesShowing(const engine::Node* root,
                                                   std::string_view image) {
  std::vector<engine::Sprite*> out;
  if (root) collectSprites(root, image, out);
  return out;
}

}  // namespace pmtest
