#include "engine/core/registry.h"

#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "engine/services/services.h"

namespace engine {
namespace {

template <class Factory>
using Table = std::map<std::string, Factory, std::less<>>;

Table<ScreenRegistry::Factory>& screens() {
  static Table<ScreenRegistry::Factory> table;
  return table;
}

Table<AutoplayRegistry::Factory>& playThroughs() {
  static Table<AutoplayRegistry::Factory> table;
  return table;
}

template <class Factory>
const Factory* lookUp(const Table<Factory>& table, std::string_view name) {
  auto it = table.find(name);
  return it == table.end() || !it->second ? nullptr : &it->second;
}

template <class Factory>
void erase(Table<Factory>& table, std::string_view name) {
  auto it = table.find(name);
  if (it != table.end()) table.erase(it);
}

template <class Factory>
std::vector<std::string> keys(const Table<Factory>& table) {
  std::vector<std::string> out;
  out.reserve(table.size());
  for (const auto& entry : table) out.push_back(entry.first);
  return out;
}

HostCallbacks*& installedCallbacks() {
  static HostCallbacks* callbacks = nullptr;
  return callbacks;
}

}  // namespace

void ScreenRegistry::add(const std::string& name, Factory factory) {
  screens()[name] = std::move(factory);
}
void ScreenRegistry::remove(std::string_view name) {
  erase(screens(), name);
}
const ScreenRegistry::Factory* ScreenRegistry::find(std::string_view name) {
  return lookUp(screens(), name);
}
std::vector<std::string> ScreenRegistry::names() {
  return keys(screens());
}

void AutoplayRegistry::add(const std::string& screenName, Factory factory) {
  playThroughs()[screenName] = std::move(factory);
}
void AutoplayRegistry::remove(std::string_view screenName) {
  erase(playThroughs(), screenName);
}
const AutoplayRegistry::Factory* AutoplayRegistry::find(std::string_view screenName) {
  return lookUp(playThroughs(), screenName);
}
std::vector<std::string> AutoplayRegistry::names() {
  return keys(playThroughs());
}

void HostCallbacks::message(const std::string& json) {
  dispatchHostMessage(json);
}

void setHostCallbacks(HostCallbacks* callbacks) {
  installedCallbacks() = callbacks;
}
HostCallbacks* hostCallbacks() {
  return installedCallbacks();
}

void dispatchHostMessage(const std::string& json) {
  if (MessageBridge* bridge = services().bridge) {
    bridge->dispatch(json);
  } else {
    log("host message: no message bridge in this build; dropped: %.200s", json.c_str());
  }
}

LaunchOptions& launchOptions() {
  static LaunchOptions options;
  return options;
}

}  // namespace engine
