// Small programs on the engine alone, each one engine::Application showing one idea, run by name:
//
//   build/pellowmarn-headless --example NAME [--render --script ...]
//   build/pellowmarn --example NAME
//
//   hello_scenes  two screens, a touch logged, a menu item, fades on the back key, the settings
//                 store, music, and messages from the host
//   sunny_day     a sky, a sun and a drifting cloud, a marker under every finger, a two-finger
//                 pinch that scales the sun, the back key makes it jump
//   busy_scene    the frame benchmark's busy scene (2,000 sprites with 4,000 running actions and
//                 10 particle systems), to be watched
//
// They need no asset pack: their images are made in memory. A newcomer's first reading.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "engine/core/application.h"

namespace examples {

struct Example {
  std::string_view name;
  std::string_view about;
  std::unique_ptr<engine::Application> (*make)();
  // Registers the example's screens (and play-throughs) by name; may be null.
  void (*registerScreens)();
};

std::span<const Example> all();
// Null for an unknown name.
const Example* find(std::string_view name);
// "hello_scenes, sunny_day, busy_scene", for messages.
std::string namesList();

// --- the examples (each in its own file) ---
std::unique_ptr<engine::Application> makeHelloScenes();
void registerHelloScenes();
std::unique_ptr<engine::Application> makeSunnyDay();
std::unique_ptr<engine::Application> makeBusyScene();

}  // namespace examples
