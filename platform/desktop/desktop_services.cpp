/*
 * Builds the player's services, wraps three of them in recorders when there is an event log, and
 * publishes raw pointers to the outermost objects through engine::services(). The real object and
 * its recorder live in separate members, so the destructor can free each recorder before the
 * object it refers to. The HTTP client and the message bridge share the director's task queue,
 * which the destructor runs once more while the services are still installed.
 */
#include "platform/desktop/desktop_services.h"

#include "engine/base/log.h"

#include "engine/core/director.h"

#include <unordered_map>

#include "platform/common/curl_http_client.h"
#include "platform/common/desktop_platform.h"
#include "platform/common/file_user_defaults.h"
#include "platform/common/recording_audio.h"
#include "platform/common/recording_device.h"
#include "platform/common/recording_http.h"
#include "platform/common/recording_store.h"
#include "platform/common/sdl_mixer_audio.h"
#include "platform/common/worker_threads.h"

namespace desktop {

// The real device, with message boxes also written as `messagebox` events.
class DesktopServices::RecordedDevice : public engine::Device {
 public:
  RecordedDevice(platform::EventLog& events, engine::Device& real)
      : recorded_(events, real.deviceLanguage()), real_(real) {}
  void showMessageBox(const std::string& title, const std::string& text) override {
    recorded_.showMessageBox(title, text);
    real_.showMessageBox(title, text);
  }
  std::string deviceLanguage() const override { return real_.deviceLanguage(); }

 private:
  platform::RecordingDevice recorded_;
  engine::Device& real_;
};

// The desktop device, with the language replaced when one was asked for.
class DesktopServices::LanguageDevice : public engine::Device {
 public:
  explicit LanguageDevice(std::string language) : language_(std::move(language)) {}
  void showMessageBox(const std::string& title, const std::string& text) override {
    device_.showMessageBox(title, text);
  }
  std::string deviceLanguage() const override {
    // An empty string means that neither the command line nor the settings file named a language,
    // so the desktop device decides.
    return language_.empty() ? device_.deviceLanguage() : language_;
  }

 private:
  platform::DesktopDevice device_;
  std::string language_;
};

DesktopServices::DesktopServices(const PlayerOptions& options, platform::EventLog* events) {
  engine::Director& director = engine::Director::instance();
  engine::Services& s = engine::services();

  auto store = std::make_unique<platform::FileUserDefaults>(options.storeDir);
  // Copied before the store is published, so what the game writes later does not show up in
  // storeAtStart_.
  for (const auto& [key, value] : store->values()) storeAtStart_.emplace_back(key, value);
  store_ = std::move(store);
  curl_ = std::make_unique<platform::CurlHttpClient>(director.tasks());
  realAudio_ = std::make_unique<platform::SdlMixerAudioEngine>();
  realDevice_ = std::make_unique<LanguageDevice>(options.language);
  bridge_ = std::make_unique<engine::MessageBridge>(director.tasks());
  if (events) {
    platform::recordStoreWrites(*store_, *events);
    http_ = std::make_unique<platform::RecordingHttpClient>(*events, director.tasks(), curl_.get());
    audio_ = std::make_unique<platform::RecordedAudioEngine>(*events, *realAudio_);
    device_ = std::make_unique<RecordedDevice>(*events, *realDevice_);
  }

  s.store = store_.get();
  // The recorder exists only when `events` was given; otherwise the game talks to the real object
  // directly.
  s.audio = audio_ ? audio_.get() : realAudio_.get();
  s.http = http_ ? http_.get() : curl_.get();
  s.bridge = bridge_.get();
  s.device = device_ ? device_.get() : realDevice_.get();
  work_ = std::make_unique<platform::WorkerThreads>();
  s.work = work_.get();
}

DesktopServices::~DesktopServices() {
  // Shut down before the queue is run, so that completions left by the shutdown are run in that
  // same pass.
  if (curl_) curl_->shutdown();
  // Completions of requests that were still in flight, and messages still queued.
  engine::Director::instance().tasks().runPending();
  if (store_) {
    store_->setWriteObserver(nullptr);
    store_->flush();
  }
  // The published pointers go before the objects behind them. After that http_ must go before
  // curl_, audio_ before realAudio_ and device_ before realDevice_, because each was built with a
  // pointer or reference to the second.
  engine::services() = engine::Services{};
  work_.reset();
  http_.reset();
  curl_.reset();
  bridge_.reset();
  audio_.reset();
  realAudio_.reset();
  device_.reset();
  realDevice_.reset();
  store_.reset();
}

std::string DesktopServices::deviceLanguage() const {
  return realDevice_ ? realDevice_->deviceLanguage() : std::string("(no device)");
}

}  // namespace desktop
