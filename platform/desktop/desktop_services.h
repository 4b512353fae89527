// The services of the desktop player, installed into engine::services() for as long as the
// object lives: the settings file in the store directory, SDL2_mixer sound, the libcurl HTTP
// client, the host message bridge and the device (SDL message box, the locale's language or the
// --lang override).
#pragma once

#include <memory>
#include <string>

#include "engine/services/services.h"
#include "platform/desktop/options.h"

namespace desktop {

class DesktopServices {
 public:
  // Needs SDL initialised (the audio device is opened here).
  explicit DesktopServices(const PlayerOptions& options);
  // Stops the HTTP worker, lets the cancelled completions run, flushes the store and clears
  // engine::services().
  ~DesktopServices();
  DesktopServices(const DesktopServices&) = delete;
  DesktopServices& operator=(const DesktopServices&) = delete;

  // The language the game is told, for the start-up log.
  std::string deviceLanguage() const;

 private:
  class LanguageDevice;

  std::unique_ptr<engine::UserDefaults> store_;
  std::unique_ptr<engine::AudioEngine> audio_;
  std::unique_ptr<engine::HttpClient> http_;
  std::unique_ptr<engine::MessageBridge> bridge_;
  std::unique_ptr<engine::Device> device_;
};

}  // namespace desktop
