#include "platform/desktop/desktop_services.h"

#include "engine/base/log.h"
#include "engine/core/director.h"

// Each backend is compiled in when its library is part of the build (platform/desktop/CMakeLists).
#if PM_DESKTOP_HAVE_PLATFORM_COMMON
#include "platform/common/curl_http_client.h"
#include "platform/common/file_user_defaults.h"
#endif
#if PM_DESKTOP_HAVE_PLATFORM_SDL_AUDIO
#include "platform/common/sdl_mixer_audio.h"
#endif
#if PM_DESKTOP_HAVE_PLATFORM_DESKTOP_SERVICES
#include "platform/common/desktop_platform.h"
#endif

namespace desktop {

#if PM_DESKTOP_HAVE_PLATFORM_DESKTOP_SERVICES
// The desktop device, with the language replaced when one was asked for.
class DesktopServices::LanguageDevice : public engine::Device {
 public:
  explicit LanguageDevice(std::string language) : language_(std::move(language)) {}
  void showMessageBox(const std::string& title, const std::string& text) override {
    device_.showMessageBox(title, text);
  }
  std::string deviceLanguage() const override {
    return language_.empty() ? device_.deviceLanguage() : language_;
  }

 private:
  platform::DesktopDevice device_;
  std::string language_;
};
#endif

DesktopServices::DesktopServices(const PlayerOptions& options) {
  engine::Director& director = engine::Director::instance();
  engine::Services& s = engine::services();

#if PM_DESKTOP_HAVE_PLATFORM_COMMON
  store_ = std::make_unique<platform::FileUserDefaults>(options.storeDir);
  http_ = std::make_unique<platform::CurlHttpClient>(director.tasks());
#else
  // INTEGRATION POINT: platform_common (settings file, HTTP client) is not in this build; the
  // game runs without a settings store and without HTTP.
  engine::log("desktop: no settings store and no HTTP client in this build");
#endif
#if PM_DESKTOP_HAVE_PLATFORM_SDL_AUDIO
  audio_ = std::make_unique<platform::SdlMixerAudioEngine>();
#else
  // INTEGRATION POINT: platform_sdl_audio is not in this build; the game is silent.
  engine::log("desktop: no audio engine in this build");
#endif
#if PM_DESKTOP_HAVE_PLATFORM_DESKTOP_SERVICES
  device_ = std::make_unique<LanguageDevice>(options.language);
#else
  // INTEGRATION POINT: platform_desktop_services (message box, device language) is missing.
  engine::log("desktop: no device services in this build");
#endif
  bridge_ = std::make_unique<engine::MessageBridge>(director.tasks());

  s.store = store_.get();
  s.audio = audio_.get();
  s.http = http_.get();
  s.bridge = bridge_.get();
  s.device = device_.get();
}

DesktopServices::~DesktopServices() {
#if PM_DESKTOP_HAVE_PLATFORM_COMMON
  if (http_) static_cast<platform::CurlHttpClient*>(http_.get())->shutdown();
#endif
  // Completions of requests that were still in flight, and messages still queued.
  engine::Director::instance().tasks().runPending();
  if (store_) store_->flush();
  engine::services() = engine::Services{};
  http_.reset();
  bridge_.reset();
  audio_.reset();
  device_.reset();
  store_.reset();
}

std::string DesktopServices::deviceLanguage() const {
  return device_ ? device_->deviceLanguage() : std::string("(no device)");
}

}  // namespace desktop
