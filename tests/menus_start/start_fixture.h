// The first screens on the real director with the headless recording backends: sound and music,
// HTTP requests and message boxes go into an in-memory event log, the store is a
// MemoryUserDefaults, the host bridge records its calls, the engine log is captured and the assets
// are the generated pack of the build tree. Time moves in frames of exactly 1/60 s; touches are
// given in design units.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/game_config.h"
#include "app/globals.h"
#include "app/host_bridge.h"
#include "engine/base/files.h"
#include "engine/base/random.h"
#include "engine/core/director.h"
#include "engine/scene/scene.h"
#include "engine/services/services.h"
#include "engine/services/user_defaults.h"
#include "platform/common/event_log.h"
#include "platform/common/recording_audio.h"
#include "platform/common/recording_device.h"
#include "platform/common/recording_http.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/recording_host_bridge.h"

namespace starttest {

using pmtest::HostCall;
using pmtest::RecordingHostBridge;

constexpr double kFrame = 1.0 / 60.0;

class StartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director& d = engine::Director::instance();
    d.reset();
    d.setFrameSize(1024, 768);
    d.setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::ExactFit);
    d.onSceneChanged = [this](engine::Scene* scene) { sceneChanges.push_back({now(), scene}); };
    engine::setAssetRoot(PM_BUILD_DIR "/assets");
    engine::seedRandom(1);
    resetGlobals();
    gameConfig() = GameConfig{};
    events.setKeepInMemory(true);
    events.setClock([] { return engine::Director::instance().getTotalTime(); });
    saved = engine::services();
    engine::Services& s = engine::services();
    s.store = &store;
    s.audio = &audio;
    s.http = &http;
    s.bridge = nullptr;
    setDeviceLanguage("en");
    setHostBridge(&host);
  }

  void TearDown() override {
    engine::Director& d = engine::Director::instance();
    d.reset();
    d.onSceneChanged = nullptr;
    d.tasks().runPending();
    setHostBridge(nullptr);
    engine::services() = saved;
    resetGlobals();
    gameConfig() = GameConfig{};
  }

  void setDeviceLanguage(std::string code) {
    device = std::make_unique<platform::RecordingDevice>(events, std::move(code));
    engine::services().device = device.get();
  }

  // The player picked a language on an earlier run.
  void storeLanguage(int id) {
    store.setBool("IsLocalAppLanguage", true);
    store.setInt("MyMultiLanguageID", id);
  }

  // --- time ---
  static double now() { return engine::Director::instance().getTotalTime(); }
  static int64_t framesRun() {
    return static_cast<int64_t>(engine::Director::instance().getTotalFrames());
  }
  static void frames(int64_t n) {
    for (int64_t i = 0; i < n; ++i)
      engine::Director::instance().mainLoop(static_cast<float>(kFrame));
  }
  static void wait(double seconds) { frames(std::llround(seconds * 60.0)); }
  // Runs frames until `t` seconds have passed since the start.
  static void at(double t) { frames(std::llround(t * 60.0) - framesRun()); }

  // --- input ---
  static void touch(engine::TouchPhase phase, engine::Vec2 design, int id = 1) {
    engine::InputEvent e;
    e.kind = engine::InputEvent::Kind::Touch;
    e.phase = phase;
    e.points = {{id, engine::Director::instance().convertToUI(design)}};
    engine::Director::instance().queueInput(std::move(e));
  }
  // Down in one frame, up in the next.
  static void tap(engine::Vec2 design) {
    touch(engine::TouchPhase::Began, design);
    frames(1);
    touch(engine::TouchPhase::Ended, design);
    frames(1);
  }
  static void back() {
    engine::InputEvent e;
    e.kind = engine::InputEvent::Kind::BackKey;
    engine::Director::instance().queueInput(std::move(e));
    frames(1);
  }

  // --- screens ---
  template <class Screen>
  static Screen* run(engine::Ptr<engine::Scene> scene) {
    engine::Director::instance().runWithScene(scene);
    return current<Screen>();
  }
  // The running scene's screen when it is of that class, else null.
  template <class Screen>
  static Screen* current() {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<Screen*>(scene->getChildren().front().get());
  }
  // The centre of a node's bounding box in design space.
  static engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Rect box = node->worldBoundingBox();
    return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
  }

  // --- records ---
  std::vector<nlohmann::json> eventsOf(const std::string& ev) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : events.events())
      if (e.value("ev", "") == ev) out.push_back(e);
    return out;
  }
  // Sound effects started, by file, in order.
  std::vector<std::string> effectsPlayed() const {
    std::vector<std::string> out;
    for (const auto& e : eventsOf("sound"))
      if (e.value("op", "") == "play") out.push_back(e.value("file", ""));
    return out;
  }
  size_t timesPlayed(const std::string& file) const {
    size_t n = 0;
    for (const auto& f : effectsPlayed()) n += f == file;
    return n;
  }
  // The values the music volume was set to, in order.
  std::vector<float> volumes() const {
    std::vector<float> out;
    for (const auto& e : eventsOf("music"))
      if (e.value("op", "") == "volume") out.push_back(e.value("value", -1.0f));
    return out;
  }
  std::vector<std::string> hostArgsOf(const std::string& method) const {
    std::vector<std::string> out;
    for (const auto& c : host.calls)
      if (c.method == method) out.push_back(c.arg);
    return out;
  }
  std::vector<std::string> hostMethods() const {
    std::vector<std::string> out;
    for (const auto& c : host.calls) out.push_back(c.method);
    return out;
  }

  struct SceneChange {
    double t;
    engine::Scene* scene;
  };

  pmtest::LogCapture logs;
  platform::EventLog events;
  platform::RecordingAudioEngine audio{events};
  platform::RecordingHttpClient http{events, engine::Director::instance().tasks()};
  std::unique_ptr<platform::RecordingDevice> device;
  engine::MemoryUserDefaults store;
  RecordingHostBridge host;
  engine::Services saved;
  std::vector<SceneChange> sceneChanges;
};

}  // namespace starttest
