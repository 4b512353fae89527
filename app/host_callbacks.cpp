#include "app/host_callbacks.h"

#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/services/services.h"

namespace {

constexpr const char* kAdAvailableKey = "isAdColonyAdAvailable";

void showBox(const char* text) {
  if (engine::Device* device = engine::services().device) {
    device->showMessageBox(text, text);
  } else {
    engine::log("host callback: no device for the message box \"%s\"", text);
  }
}

void storeAdAvailable(bool available) {
  engine::UserDefaults* store = engine::services().store;
  if (!store) {
    engine::log("host callback: no settings store for \"%s\"", kAdAvailableKey);
    return;
  }
  store->setBool(kAdAvailableKey, available);
  store->flush();
}

}  // namespace

void isAdColonyAdAvailable() {
  showBox("AdColony ad Available");
  storeAdAvailable(true);
}

void AdColonyVideoShown() {
  showBox("AdColony Video Compelte");
  storeAdAvailable(false);
}

void HostMessage(std::string json) {
  if (engine::MessageBridge* bridge = engine::services().bridge) {
    bridge->post(std::move(json));
  } else {
    engine::log("host message dropped, no message bridge: %.200s", json.c_str());
  }
}

void postHostCallback(std::function<void()> callback) {
  if (callback) engine::Director::instance().tasks().post(std::move(callback));
}

bool dispatchHostCallback(std::string_view name, std::string_view argument) {
  if (name == "ScaleMyView") {
    ScaleMyView(argument);
  } else if (name == "isAdColonyAdAvailable") {
    isAdColonyAdAvailable();
  } else if (name == "AdColonyVideoShown") {
    AdColonyVideoShown();
  } else if (name == "message") {
    HostMessage(std::string(argument));
  } else {
    engine::log("unknown host callback \"%.*s\"", static_cast<int>(name.size()), name.data());
    return false;
  }
  return true;
}

void GameHostCallbacks::ScaleMyView(const std::string& text) {
  ::ScaleMyView(text);
}
void GameHostCallbacks::isAdColonyAdAvailable() {
  ::isAdColonyAdAvailable();
}
void GameHostCallbacks::AdColonyVideoShown() {
  ::AdColonyVideoShown();
}

void installHostCallbacks() {
  static GameHostCallbacks callbacks;  // lives for the whole process
  engine::setHostCallbacks(&callbacks);
}
