// The services of the web page, installed into engine::services() for as long as the object
// lives: the settings in the page's localStorage, Web Audio sound, HTTP through fetch, the host
// message bridge and the device (the browser's language, a message box on the page).
//
// Every call to the audio engine, every HTTP request, every store write and every message box is
// also written to the page's event log, as the headless runner's recording services write them.
#pragma once

#include <memory>
#include <string>

#include "engine/services/services.h"

namespace platform {
class EventLog;
}

namespace web {

struct PageOptions {
  uint64_t seed = 0;
  std::string language;  // empty: the browser's
  std::string analyticsHost;
  bool analytics = true;
  // The localStorage item of the settings store.
  std::string storageKey = "pellowmarn.UserDefaults";
};

// The settings store in one localStorage item holding the store file's text
// (engine/services/store_file.h). The item is read once, at construction; a damaged entry is
// reported once in the log and the valid ones are kept. flush() replaces the item with one
// setItem call, so a tab closed at any moment leaves either the old or the new settings.
class LocalStorageUserDefaults : public engine::UserDefaults {
 public:
  explicit LocalStorageUserDefaults(std::string storageKey);
  ~LocalStorageUserDefaults() override;

  void flush() override;
  const engine::StoreMap& values() const { return values_; }

 protected:
  const engine::StoreValue* find(std::string_view key) const override;
  void store(std::string_view key, engine::StoreValue value) override;

 private:
  std::string key_;
  engine::StoreMap values_;
  bool dirty_ = false;
};

class WebServices {
 public:
  // `events` must outlive this object.
  WebServices(const PageOptions& options, platform::EventLog& events);
  // Flushes the store and clears engine::services().
  ~WebServices();
  WebServices(const WebServices&) = delete;
  WebServices& operator=(const WebServices&) = delete;

  std::string deviceLanguage() const;

  // The browser's answer to request `token` (status 0 and a failure text when none came).
  static void completeFetch(int token, int status, const char* body, const char* failure);

 private:
  class WebAudio;
  class FetchHttpClient;
  class PageDevice;

  std::unique_ptr<engine::UserDefaults> store_;
  std::unique_ptr<engine::AudioEngine> realAudio_;
  std::unique_ptr<engine::AudioEngine> audio_;
  std::unique_ptr<engine::HttpClient> fetch_;
  std::unique_ptr<engine::HttpClient> http_;
  std::unique_ptr<engine::MessageBridge> bridge_;
  std::unique_ptr<engine::Device> device_;
};

// The browser's language as a two-letter code ("fr" for "fr-CA"), or "en" when it gives none.
std::string browserLanguage();

}  // namespace web
