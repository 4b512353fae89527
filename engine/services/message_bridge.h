// The JSON message bridge between the host and the game.
//
// The host sends one JSON text per message, such as
//   {"calling_method_name":"ChangeLabelSelector","calling_method_params":{...}}
// post() may be called on any thread; the text is queued onto the engine thread, parsed there, and
// "calling_method_name" picks the selectors to run with "calling_method_params", handed to them as
// compact JSON text ("null" when absent): the selector that needs its parameters reads them.
// Selectors are registered in named groups so that a screen can drop its own at once. A selector's
// target is held weakly: once the target is destroyed the selector is skipped and forgotten. A bad
// message (not JSON, no method name, no such selector, target gone) costs one log line.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/ref.h"
#include "engine/base/task_queue.h"

namespace engine {

class MessageBridge {
 public:
  using Selector = std::function<void(std::string_view paramsJson)>;

  // `engineQueue` must outlive the bridge.
  explicit MessageBridge(TaskQueue& engineQueue);
  ~MessageBridge();
  MessageBridge(const MessageBridge&) = delete;
  MessageBridge& operator=(const MessageBridge&) = delete;

  // Engine thread. Replaces a selector of the same name in the same group. A null target means the
  // selector has no owner and stays until its group is removed.
  void addSelector(const std::string& group, const std::string& name, Ref* target,
                   Selector selector);
  void removeGroup(std::string_view group);
  size_t selectorCount() const { return entries_.size(); }

  // Any thread: queues the message for the engine thread. Messages are handled in posting order.
  void post(std::string message);

  // Engine thread: handles one message now (what a queued message runs).
  void dispatch(std::string_view message);

 private:
  struct Entry {
    uint64_t serial;
    std::string group, name;
    bool hasTarget;
    WeakPtr<Ref> target;
    Selector selector;
  };

  TaskQueue& queue_;
  // Queued messages hold this; the destructor clears it so they find no bridge.
  std::shared_ptr<MessageBridge*> self_;
  std::vector<Entry> entries_;
  uint64_t nextSerial_ = 1;
};

}  // namespace engine
