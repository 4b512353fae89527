/*
 * Receives calls from the host shell by name and turns them into game actions.
 * installHostCallbacks registers handleHostCall with the engine, which looks the name up in a
 * table and runs that row's function with the text. Each service is checked before use, so a
 * missing one costs a log line and not a crash.
 */
#include "app/host_callbacks.h"

#include "app/view_scale.h"
#include "engine/base/log.h"
#include "engine/core/registry.h"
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
  // Flushed at once, so the value does not wait for some later save.
  store->flush();
}

}  // namespace

// Despite its name this is a notification, not a query: it returns nothing and stores true.
void isAdColonyAdAvailable() {
  showBox("AdColony ad Available");
  storeAdAvailable(true);
}

void AdColonyVideoShown() {
  showBox("AdColony Video Compelte");
  storeAdAvailable(false);
}

namespace {

void hostMessage(std::string_view json) {
  if (engine::MessageBridge* bridge = engine::services().bridge) {
    bridge->dispatch(json);
  } else {
    engine::log("host message dropped, no message bridge: %.200s",
                std::string(json.substr(0, 200)).c_str());
  }
}

using HostCall = void (*)(std::string_view text);

// The handlers are plain function pointers, so a lambda in the table must capture nothing.
struct HostCallRow {
  std::string_view name;
  HostCall run;
};

constexpr HostCallRow kHostCalls[] = {
    {"ScaleMyView", [](std::string_view text) { ScaleMyView(text); }},
    {"isAdColonyAdAvailable", [](std::string_view) { isAdColonyAdAvailable(); }},
    {"AdColonyVideoShown", [](std::string_view) { AdColonyVideoShown(); }},
    {"message", hostMessage},
};

}  // namespace

bool handleHostCall(std::string_view name, std::string_view text) {
  for (const HostCallRow& row : kHostCalls) {
    // Compares the characters, case included, so the host must send the exact spelling.
    if (row.name == name) {
      row.run(text);
      return true;
    }
  }
  return false;
}

void installHostCallbacks() {
  engine::HostCalls::setHandler(handleHostCall);
}
