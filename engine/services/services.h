// The one place where game and engine code reach the services of the platform.
//
// The platform fills in the pointers at start-up, before the first scene is built, and clears them
// when it shuts down; the objects belong to the platform. Engine code never owns them. Used on the
// engine thread (MessageBridge::post and HttpClient::send excepted, as their headers say).
#pragma once

#include "engine/services/audio_engine.h"
#include "engine/services/background_work.h"
#include "engine/services/device.h"
#include "engine/services/http.h"
#include "engine/services/message_bridge.h"
#include "engine/services/user_defaults.h"

namespace engine {

struct Services {
  UserDefaults* store = nullptr;
  AudioEngine* audio = nullptr;
  HttpClient* http = nullptr;
  MessageBridge* bridge = nullptr;
  Device* device = nullptr;
  // Null: work that could leave the engine thread is done on it, when its result is needed.
  BackgroundWork* work = nullptr;
};

// The process-wide instance.
Services& services();

}  // namespace engine
