// The game frame on the real director with recording backends: the audio engine and the device
// write events into an in-memory event log, the store is a MemoryUserDefaults, the host bridge
// records its calls, and the engine log is captured.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/game_config.h"
#include "app/globals.h"
#include "app/host_bridge.h"
#include "engine/core/director.h"
#include "engine/core/registry.h"
#include "engine/scene/scene.h"
#include "engine/services/services.h"
#include "engine/services/user_defaults.h"
#include "platform/common/event_log.h"
#include "platform/common/recording_audio.h"
#include "platform/common/recording_device.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/recording_host_bridge.h"

namespace apptest {

using pmtest::HostCall;
using pmtest::RecordingHostBridge;

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director& d = engine::Director::instance();
    d.reset();
    d.setFrameSize(1024, 768);
    d.setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::ExactFit);
    resetGlobals();
    gameConfig() = GameConfig{};
    events.setKeepInMemory(true);
    setDeviceLanguage("en");
    engine::Services& s = engine::services();
    saved = s;
    s.store = &store;
    s.audio = &audio;
    s.device = device.get();
    s.http = nullptr;
    s.bridge = nullptr;
    setHostBridge(&host);
  }

  void TearDown() override {
    engine::Director::instance().reset();
    setHostBridge(nullptr);
    engine::HostCalls::setHandler({});
    engine::services() = saved;
    resetGlobals();
    gameConfig() = GameConfig{};
  }

  void setDeviceLanguage(std::string code) {
    device = std::make_unique<platform::RecordingDevice>(events, std::move(code));
    engine::services().device = device.get();
  }

  // A running scene holding one plain layer, the stand-in for a screen.
  engine::Layer* runScreen() {
    engine::Ptr<engine::Scene> scene = engine::Scene::create();
    engine::Layer* screen = scene->addChild(engine::Layer::create());
    engine::Director::instance().runWithScene(scene);
    return screen;
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine::Director::instance().mainLoop(1.0f / 60.0f);
  }

  // The events of one kind, in order.
  std::vector<nlohmann::json> eventsOf(const std::string& ev) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : events.events())
      if (e.value("ev", "") == ev) out.push_back(e);
    return out;
  }
  // "op" of every event of the kind, in order.
  std::vector<std::string> opsOf(const std::string& ev) const {
    std::vector<std::string> out;
    for (const auto& e : eventsOf(ev)) out.push_back(e.value("op", ""));
    return out;
  }

  pmtest::LogCapture logs;
  platform::EventLog events;
  platform::RecordingAudioEngine audio{events};
  std::unique_ptr<platform::RecordingDevice> device;
  engine::MemoryUserDefaults store;
  RecordingHostBridge host;
  engine::Services saved;
};

}  // namespace apptest
