// A thread-safe queue of tasks that the engine thread runs at the start of each frame. It is the
// only path by which other threads (the HTTP worker, host callbacks) reach engine state.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class TaskQueue {
 public:
  using Task = std::function<void()>;

  // Any thread.
  void post(Task task);
  // Engine thread: runs every task posted before the call, in order. Tasks posted while running
  // wait for the next call. Returns the number run.
  size_t runPending();
  size_t pendingCount() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Task> pending_;
  std::vector<Task> running_;
};

}  // namespace engine
