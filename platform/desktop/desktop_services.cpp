#include "platform/desktop/desktop_services.h"

#include "engine/base/log.h"
#include "engine/core/director.h"

#include "platform/common/curl_http_client.h"
#include "platform/common/desktop_platform.h"
#include "platform/common/file_user_defaults.h"
#include "platform/common/sdl_mixer_audio.h"

namespace desktop {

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

DesktopServices::DesktopServices(const PlayerOptions& options) {
  engine::Director& director = engine::Director::instance();
  engine::Services& s = engine::services();

  store_ = std::make_unique<platform::FileUserDefaults>(options.storeDir);
  http_ = std::make_unique<platform::CurlHttpClient>(director.tasks());
  audio_ = std::make_unique<platform::SdlMixerAudioEngine>();
  device_ = std::make_unique<LanguageDevice>(options.language);
  bridge_ = std::make_unique<engine::MessageBridge>(director.tasks());

  s.store = store_.get();
  s.audio = audio_.get();
  s.http = http_.get();
  s.bridge = bridge_.get();
  s.device = device_.get();
}

DesktopServices::~DesktopServices() {
  if (http_) static_cast<platform::CurlHttpClient*>(http_.get())->shutdown();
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
