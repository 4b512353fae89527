/*
 * Two name-to-factory maps and one handler slot, shared by the whole program, sit behind static
 * methods that hold no state of their own. Both registries forward to the same small templates, so
 * adding, removing and finding follow the same rules for screens and for play-throughs. A host
 * call runs the other way: deliver passes it to the installed handler and returns that handler's
 * answer.
 */
#include "engine/core/registry.h"

#include "engine/base/log.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

// The transparent comparator std::less<> lets find() take a string_view without building a
// std::string. The map's order is what makes names() sorted.
template <class Factory>
using Table = std::map<std::string, Factory, std::less<>>;

// A function-local static is built on first use, so an early add() never meets an unbuilt table.
Table<ScreenRegistry::Factory>& screens() {
  static Table<ScreenRegistry::Factory> table;
  return table;
}

Table<AutoplayRegistry::Factory>& playThroughs() {
  static Table<AutoplayRegistry::Factory> table;
  return table;
}

// An entry holding an empty factory counts as absent, so a caller may invoke what it gets without
// testing it. The pointer leads into the map: it survives changes to other entries, but not the
// removal of its own.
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

HostCalls::Handler& hostCallHandler() {
  static HostCalls::Handler handler;
  return handler;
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

void HostCalls::setHandler(Handler handler) {
  hostCallHandler() = std::move(handler);
}

bool HostCalls::hasHandler() {
  return static_cast<bool>(hostCallHandler());
}

bool HostCalls::deliver(std::string_view name, std::string_view text) {
  const Handler& handler = hostCallHandler();
  if (!handler) {
    // A string_view need not end in a zero byte, hence the explicit length.
    log("host call \"%.*s\": no handler is installed", static_cast<int>(name.size()), name.data());
    return false;
  }
  if (handler(name, text)) return true;
  log("host call \"%.*s\": unknown to the game", static_cast<int>(name.size()), name.data());
  return false;
}

}  // namespace engine
