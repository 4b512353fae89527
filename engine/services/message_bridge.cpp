/*
 * Queues incoming text, parses it on the engine thread and runs the selectors whose name matches.
 * post() captures the shared cell self_ rather than the bridge, so a task that outlives the bridge
 * finds null and does nothing. dispatch() checks the message's shape, then works from a list of
 * entry serials, looking each one up again just before its call. Neither the cell nor entries_ has
 * a lock, so all but post() belongs on the thread that runs the queue, destruction included.
 */
#include "engine/services/message_bridge.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/base/log.h"

namespace engine {
namespace {

// The start of a message for the log: at most 80 bytes, control bytes as '?'.
std::string excerpt(std::string_view text) {
  constexpr size_t kMax = 80;
  std::string out(text.substr(0, kMax));
  for (char& c : out) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative there, and UTF-8
    // text would turn into '?'.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  if (text.size() > kMax) out += "...";
  return out;
}

}  // namespace

MessageBridge::MessageBridge(TaskQueue& engineQueue)
    : queue_(engineQueue), self_(std::make_shared<MessageBridge*>(this)) {}

MessageBridge::~MessageBridge() {
  *self_ = nullptr;
}

void MessageBridge::addSelector(const std::string& group, const std::string& name, Ref* target,
                                Selector selector) {
  std::erase_if(entries_, [&](const Entry& e) { return e.group == group && e.name == name; });
  // A replacement gets a new serial, so a dispatch already under way does not run it in place of
  // the entry it collected.
  entries_.push_back(Entry{nextSerial_++, group, name, target != nullptr, WeakPtr<Ref>(target),
                           std::move(selector)});
}

void MessageBridge::removeGroup(std::string_view group) {
  std::erase_if(entries_, [&](const Entry& e) { return e.group == group; });
}

void MessageBridge::post(std::string message) {
  queue_.post([cell = self_, text = std::move(message)] {
    if (MessageBridge* bridge = *cell) bridge->dispatch(text);
  });
}

void MessageBridge::dispatch(std::string_view message) {
  nlohmann::json json = nlohmann::json::parse(message, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) {
    log("MessageBridge: ignored a message that is not valid JSON: %s", excerpt(message).c_str());
    return;
  }
  if (!json.is_object()) {
    log("MessageBridge: ignored a message that is not a JSON object: %s", excerpt(message).c_str());
    return;
  }
  auto nameIt = json.find("calling_method_name");
  if (nameIt == json.end() || !nameIt->is_string()) {
    log("MessageBridge: ignored a message without a \"calling_method_name\" string: %s",
        excerpt(message).c_str());
    return;
  }
  const std::string name = nameIt->get<std::string>();
  auto paramsIt = json.find("calling_method_params");
  const std::string params =
      paramsIt == json.end()
          ? std::string("null")
          : paramsIt->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

  // Serials first: a selector may add or remove selectors while it runs.
  std::vector<uint64_t> serials;
  for (const Entry& e : entries_) {
    if (e.name == name) serials.push_back(e.serial);
  }
  if (serials.empty()) {
    log("MessageBridge: no selector \"%s\"; message ignored", excerpt(name).c_str());
    return;
  }
  for (uint64_t serial : serials) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [serial](const Entry& e) { return e.serial == serial; });
    // An earlier selector in this round removed or replaced the entry.
    if (it == entries_.end()) continue;
    Ptr<Ref> target = it->target.lock();
    // lock() also gives null for an entry registered without a target; hasTarget tells that case
    // from a destroyed target.
    if (it->hasTarget && !target) {
      log("MessageBridge: the target of selector \"%s\" (group \"%s\") is gone; message ignored",
          excerpt(name).c_str(), excerpt(it->group).c_str());
      entries_.erase(it);
      continue;
    }
    Selector selector = it->selector;  // the entry may go away while it runs
    if (!selector) continue;
    // A selector that throws a std::exception costs a log line, and the remaining ones still run.
    try {
      selector(params);
    } catch (const std::exception& e) {
      log("MessageBridge: selector \"%s\" failed: %s", excerpt(name).c_str(), e.what());
    }
  }
}

}  // namespace engine
