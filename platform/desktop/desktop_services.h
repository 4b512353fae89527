// The services of the desktop player, installed into engine::services() for as long as the
// object lives: the settings file in the store directory, SDL2_mixer sound, the libcurl HTTP
// client, the host message bridge and the device (SDL message box, the locale's language or the
// --lang override).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/services/services.h"
#include "platform/desktop/options.h"

namespace platform {
class EventLog;
}
namespace platform {
class CurlHttpClient;
}

namespace desktop {

class DesktopServices {
 public:
  // Needs SDL initialised (the audio device is opened here). With `events`, every call to the
  // audio engine, the HTTP client, the store's writes and the message box is also written there
  // as the headless runner's recording services write it (not owned; must outlive this object).
  explicit DesktopServices(const PlayerOptions& options, platform::EventLog* events = nullptr);
  // Stops the HTTP worker, lets the cancelled completions run, flushes the store and clears
  // engine::services().
  ~DesktopServices();
  DesktopServices(const DesktopServices&) = delete;
  DesktopServices& operator=(const DesktopServices&) = delete;

  // The language the game is told, for the start-up log.
  std::string deviceLanguage() const;
  // The store's values as it was opened.
  const std::vector<std::pair<std::string, engine::StoreValue>>& storeAtStart() const {
    return storeAtStart_;
  }

 private:
  class LanguageDevice;
  class RecordedDevice;

  std::vector<std::pair<std::string, engine::StoreValue>> storeAtStart_;
  std::unique_ptr<engine::UserDefaults> store_;
  std::unique_ptr<engine::AudioEngine> realAudio_;
  std::unique_ptr<engine::AudioEngine> audio_;
  std::unique_ptr<platform::CurlHttpClient> curl_;
  std::unique_ptr<engine::HttpClient> http_;
  std::unique_ptr<engine::Device> realDevice_;
  std::unique_ptr<engine::MessageBridge> bridge_;
  std::unique_ptr<engine::Device> device_;
  std::unique_ptr<engine::BackgroundWork> work_;
};

}  // namespace desktop
