/*
 * Keeps the fixed table of examples that the lookup, the listing and the message text all read.
 */
#include "examples/examples.h"

#include <string>

namespace examples {
namespace {

constexpr Example kExamples[] = {
    {"hello_scenes", "two screens, touches, a menu, a fade, the store, music, host calls",
     makeHelloScenes, registerHelloScenes},
    {"sunny_day", "a sun, a cloud, markers under the fingers, a pinch", makeSunnyDay, nullptr},
    {"busy_scene", "2,000 sprites, 4,000 running actions, 10 particle systems", makeBusyScene,
     nullptr},
};

}  // namespace

std::span<const Example> all() {
  return kExamples;
}

// The match is exact and case-sensitive; the result points into the static table, so it stays
// valid and must not be freed.
const Example* find(std::string_view name) {
  for (const Example& e : kExamples)
    if (e.name == name) return &e;
  return nullptr;
}

std::string namesList() {
  std::string out;
  for (const Example& e : kExamples) {
    // Only the first name finds the string empty and goes without a separator.
    if (!out.empty()) out += ", ";
    out += e.name;
  }
  return out;
}

}  // namespace examples
