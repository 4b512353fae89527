// The callbacks the host application shell calls into the game. Each runs on the engine thread; a
// platform whose host calls from another thread posts them there (postHostCallback).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/view_scale.h"  // ScaleMyView(text)
#include "engine/core/registry.h"

// A video ad has become available: a message box, and "isAdColonyAdAvailable" = true.
void isAdColonyAdAvailable();
// A video ad has been shown: a message box, and "isAdColonyAdAvailable" = false.
void AdColonyVideoShown();
// One JSON text through the host message bridge, queued: the bridge runs the selectors it names
// on the engine thread at the start of the next frame. Any thread, once a bridge is installed.
void HostMessage(std::string json);

// Runs the callback on the engine thread at the start of the next frame. Any thread.
void postHostCallback(std::function<void()> callback);

// The host callbacks by name, as a platform's command line or script gives them: "ScaleMyView"
// (with the text), "isAdColonyAdAvailable", "AdColonyVideoShown", "message" (with the JSON text).
// Engine thread. False, with a log line, for a name that is none of these.
bool dispatchHostCallback(std::string_view name, std::string_view argument);

// The game's handler of the engine's host-callback interface, through which a platform delivers
// the host's calls (on the engine thread). A message keeps the engine's own handling: the bridge
// dispatches it at once. installHostCallbacks() makes it the installed one.
class GameHostCallbacks : public engine::HostCallbacks {
 public:
  void ScaleMyView(const std::string& text) override;
  void isAdColonyAdAvailable() override;
  void AdColonyVideoShown() override;
};
void installHostCallbacks();
