/*
 * Bridges the engine's service interfaces to the page's JavaScript object Module.pm. Calls go out
 * through small EM_JS functions that pass C strings and numbers; text comes back as a malloc'd
 * string that the C++ side frees. HTTP is the one asynchronous path: a request leaves with a
 * token, the page later calls pm_http_done with that token, and the completion is queued on the
 * director's tasks. Settings live in memory between a read at construction and a write at flush.
 * WebServices builds these pieces, wraps sound and HTTP in recorders, and publishes plain pointers
 * to them.
 */
#include "platform/web/web_services.h"

#include <emscripten.h>

#include <cstdlib>
#include <map>
#include <memory>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/services/store_file.h"
#include "platform/common/event_log.h"
#include "platform/common/recording_audio.h"
#include "platform/common/recording_http.h"
#include "platform/common/recording_store.h"

namespace web {
namespace {

// clang-format off
EM_JS(char*, pm_storage_read, (const char* key), {
  const text = Module.pm.storageRead(UTF8ToString(key));
  if (text === null) return 0;
  const bytes = lengthBytesUTF8(text) + 1;
  const out = _malloc(bytes);
  stringToUTF8(text, out, bytes);
  return out;
});

// Null means the write succeeded; otherwise the result is the reason as text, which the caller
// must free.
EM_JS(char*, pm_storage_write, (const char* key, const char* text), {
  const why = Module.pm.storageWrite(UTF8ToString(key), UTF8ToString(text));
  if (!why) return 0;
  const bytes = lengthBytesUTF8(why) + 1;
  const out = _malloc(bytes);
  stringToUTF8(why, out, bytes);
  return out;
});

EM_JS(char*, pm_browser_language, (), {
  const lang = (navigator.languages && navigator.languages[0]) || navigator.language || "";
  const bytes = lengthBytesUTF8(lang) + 1;
  const out = _malloc(bytes);
  stringToUTF8(lang, out, bytes);
  return out;
});

EM_JS(void, pm_audio_effect, (uint32_t id, const char* path, bool loop), {
  Module.pm.playEffect(id, UTF8ToString(path), loop);
});
EM_JS(void, pm_audio_stop_effect, (uint32_t id), { Module.pm.stopEffect(id); });
// The op numbers are shared with the three WebAudio methods for all effects: 0 stops, 1 pauses,
// and any other value resumes.
EM_JS(void, pm_audio_all_effects, (int op), {
  if (op === 0) Module.pm.stopAllEffects();
  else if (op === 1) Module.pm.pauseAllEffects();
  else Module.pm.resumeAllEffects();
});
EM_JS(void, pm_audio_music, (const char* path, bool loop), {
  Module.pm.playMusic(UTF8ToString(path), loop);
});
// `value` is read for the volume op alone; the stop, pause and resume callers pass 0 to fill the
// parameter.
EM_JS(void, pm_audio_music_op, (int op, float value), {
  if (op === 0) Module.pm.stopMusic();
  else if (op === 1) Module.pm.pauseMusic();
  else if (op === 2) Module.pm.resumeMusic();
  else Module.pm.setMusicVolume(value);
});

// Headers cross as one string with a line end after each. "A: 1\nB: 2\n" splits into three pieces,
// and the filter drops the empty last one.
EM_JS(void, pm_http_send, (int token, const char* method, const char* url, const char* body,
                           const char* headers), {
  const lines = UTF8ToString(headers).split('\n').filter((l) => l.length > 0);
  Module.pm.httpSend(token, UTF8ToString(method), UTF8ToString(url), UTF8ToString(body), lines);
});

EM_JS(void, pm_message_box, (const char* title, const char* text), {
  Module.pm.messageBox(UTF8ToString(title), UTF8ToString(text));
});
// clang-format on

std::string takeString(char* text) {
  // Takes ownership of a string allocated in JavaScript with _malloc, which shares the heap with
  // std::free. Null becomes an empty string, so for a storage write empty means success.
  if (!text) return {};
  std::string out(text);
  std::free(text);
  return out;
}

}  // namespace

// Keeps the part before the first '-' or '_' and lowers ASCII capitals: "pt-BR" gives "pt",
// "EN_us" gives "en", and a longer code such as "fil-PH" stays "fil".
std::string browserLanguage() {
  std::string tag = takeString(pm_browser_language());
  std::string code;
  for (char c : tag) {
    if (c == '-' || c == '_') break;
    code += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return code.empty() ? "en" : code;
}

// --- the settings ---

LocalStorageUserDefaults::LocalStorageUserDefaults(std::string storageKey)
    : key_(std::move(storageKey)) {
  char* text = pm_storage_read(key_.c_str());
  // No stored item: the map starts empty and dirty_ stays false, so nothing is written until a
  // value is set.
  if (!text) return;
  engine::StoreFileContents contents = engine::parseStoreFile(text);
  std::free(text);
  values_ = std::move(contents.values);
  // Skipped entries do not set dirty_. The stored text keeps them until a changed value makes
  // flush() replace the whole item.
  if (contents.badEntries > 0)
    engine::log("UserDefaults: localStorage %s: %zu damaged entr%s skipped (first: %s); %zu kept",
                key_.c_str(), contents.badEntries, contents.badEntries == 1 ? "y" : "ies",
                contents.firstProblem.c_str(), values_.size());
}

LocalStorageUserDefaults::~LocalStorageUserDefaults() {
  flush();
}

void LocalStorageUserDefaults::flush() {
  if (!dirty_) return;
  std::string why =
      takeString(pm_storage_write(key_.c_str(), engine::formatStoreFile(values_).c_str()));
  // dirty_ stays set after a failed save, so the next flush tries again, the destructor's
  // included.
  if (!why.empty()) {
    engine::log("UserDefaults: cannot save localStorage %s: %s", key_.c_str(), why.c_str());
    return;
  }
  dirty_ = false;
}

// The result points into values_ rather than at a copy; null means the key is not there.
const engine::StoreValue* LocalStorageUserDefaults::find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void LocalStorageUserDefaults::store(std::string_view key, engine::StoreValue value) {
  auto it = values_.find(key);
  // Storing an equal value leaves dirty_ alone, which spares the next flush a write of the whole
  // item.
  if (it != values_.end() && it->second == value) return;
  values_.insert_or_assign(std::string(key), std::move(value));
  dirty_ = true;
}

// --- sound ---

class WebServices::WebAudio : public engine::AudioEngine {
 public:
  void playBackgroundMusic(const std::string& file, bool loop) override {
    pm_audio_music(engine::assetPath(file).c_str(), loop);
  }
  void stopBackgroundMusic() override { pm_audio_music_op(0, 0); }
  void pauseBackgroundMusic() override { pm_audio_music_op(1, 0); }
  void resumeBackgroundMusic() override { pm_audio_music_op(2, 0); }
  void setBackgroundMusicVolume(float volume) override {
    pm_audio_music_op(3, volume < 0 ? 0 : volume > 1 ? 1 : volume);
  }

  // The id is chosen here and handed to the page, so the caller gets it at once and can stop the
  // effect with it later.
  uint32_t playEffect(const std::string& file, bool loop) override {
    const uint32_t id = ids_.next();
    pm_audio_effect(id, engine::assetPath(file).c_str(), loop);
    return id;
  }
  void stopEffect(uint32_t id) override { pm_audio_stop_effect(id); }
  void stopAllEffects() override { pm_audio_all_effects(0); }
  void pauseAllEffects() override { pm_audio_all_effects(1); }
  void resumeAllEffects() override { pm_audio_all_effects(2); }

 private:
  engine::EffectIdSequence ids_;
};

// --- HTTP ---

// Requests go to the browser's fetch; the answer is posted to the engine's task queue, so the
// completion runs at the start of a frame as on every platform. Requests still in flight when the
// client goes are completed as cancelled.
class WebServices::FetchHttpClient : public engine::HttpClient {
 public:
  explicit FetchHttpClient(engine::TaskQueue& queue) : queue_(queue) { current_ = this; }
  ~FetchHttpClient() override {
    // Cleared before the completions run, so an answer arriving from now on finds no client in
    // done() and is dropped. These completions run directly, not through the task queue, and get a
    // null client.
    current_ = nullptr;
    for (auto& [token, request] : inFlight_) {
      auto response = engine::HttpResponse::create(std::move(request));
      response->setError(engine::HttpResponse::Error::Cancelled, "the page's client shut down");
      response->request()->complete(nullptr, response.get());
    }
  }

  void send(engine::Ptr<engine::HttpRequest> request) override {
    if (!request) return;
    const int token = ++lastToken_;
    std::string headers;
    for (const std::string& h : request->headers()) headers += h + "\n";
    // Must come before the emplace below, which moves the request away. The page decodes the
    // strings during the call, so the temporary buffers need not outlive it.
    pm_http_send(token, request->methodName(), request->url().c_str(), request->body().c_str(),
                 headers.c_str());
    inFlight_.emplace(token, std::move(request));
  }

  // Static because the page knows just a token; current_ leads back to the client. The request
  // leaves inFlight_ here, so a second answer with the same token is ignored. A failure text takes
  // precedence over the status: without one, 204 is a success and 304 an HttpStatus error.
  static void done(int token, int status, const char* body, const char* failure) {
    FetchHttpClient* self = current_;
    if (!self) return;
    auto it = self->inFlight_.find(token);
    if (it == self->inFlight_.end()) return;
    auto response = engine::HttpResponse::create(std::move(it->second));
    self->inFlight_.erase(it);
    response->setStatusCode(status);
    response->setBody(body ? body : "");
    if (failure && *failure)
      response->setError(engine::HttpResponse::Error::Connect, failure);
    else if (status < 200 || status > 299)
      response->setError(engine::HttpResponse::Error::HttpStatus,
                         "the server answered " + std::to_string(status));
    // The lambda holds the response, and through it the request, until the task runs. current_ is
    // read at that time, so a client destroyed in between is passed as null rather than as a
    // dangling pointer.
    self->queue_.post([response] { response->request()->complete(current_, response.get()); });
  }

 private:
  static inline FetchHttpClient* current_ = nullptr;
  engine::TaskQueue& queue_;
  int lastToken_ = 0;
  std::map<int, engine::Ptr<engine::HttpRequest>> inFlight_;
};

// --- the device ---

class WebServices::PageDevice : public engine::Device {
 public:
  PageDevice(platform::EventLog& events, std::string language)
      : events_(events), language_(std::move(language)) {}

  void showMessageBox(const std::string& title, const std::string& text) override {
    events_.emit("messagebox", {{"title", title}, {"text", text}});
    pm_message_box(title.c_str(), text.c_str());
  }
  std::string deviceLanguage() const override { return language_; }

 private:
  platform::EventLog& events_;
  std::string language_;
};

// --- WebServices ---

WebServices::WebServices(const PageOptions& options, platform::EventLog& events) {
  engine::TaskQueue& tasks = engine::Director::instance().tasks();
  store_ = std::make_unique<LocalStorageUserDefaults>(options.storageKey);
  // Attached after the store has loaded its values, so loading them is not recorded as writes.
  platform::recordStoreWrites(*store_, events);
  realAudio_ = std::make_unique<WebAudio>();
  // The recorder refers to realAudio_, and http_ likewise to fetch_. Members are destroyed in
  // reverse order of declaration, so the header must declare each wrapped object before its
  // wrapper.
  audio_ = std::make_unique<platform::RecordedAudioEngine>(events, *realAudio_);
  fetch_ = std::make_unique<FetchHttpClient>(tasks);
  http_ = std::make_unique<platform::RecordingHttpClient>(events, tasks, fetch_.get());
  bridge_ = std::make_unique<engine::MessageBridge>(tasks);
  device_ = std::make_unique<PageDevice>(
      events, options.language.empty() ? browserLanguage() : options.language);
  // Published last, once all five objects exist; engine::services() holds plain pointers and owns
  // none of them.
  engine::services() = engine::Services{.store = store_.get(),
                                        .audio = audio_.get(),
                                        .http = http_.get(),
                                        .bridge = bridge_.get(),
                                        .device = device_.get()};
}

WebServices::~WebServices() {
  store_->flush();
  // Runs before the members are destroyed, so the cancelled completions from the fetch client's
  // destructor already see empty services.
  engine::services() = engine::Services{};
}

void WebServices::completeFetch(int token, int status, const char* body, const char* failure) {
  FetchHttpClient::done(token, status, body, failure);
}

std::string WebServices::deviceLanguage() const {
  return device_->deviceLanguage();
}

}  // namespace web

// The entry the page's script calls with an answer. C linkage keeps the name unmangled, and
// EMSCRIPTEN_KEEPALIVE stops the linker from dropping a function that no C++ code calls.
extern "C" EMSCRIPTEN_KEEPALIVE void pm_http_done(int token, int status, const char* body,
                                                  const char* failure) {
  web::WebServices::completeFetch(token, status, body, failure);
}
