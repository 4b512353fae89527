/*
 * Posted tasks gather in one vector and run from another, swapped under the lock; tasks run
 * unlocked, so one may itself post without deadlock.
 */
#include "engine/base/task_queue.h"

namespace engine {

void TaskQueue::post(Task task) {
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(task));
}

size_t TaskQueue::runPending() {
  {
    std::lock_guard lock(mutex_);
    if (pending_.empty()) return 0;
    running_.swap(pending_);
  }
  size_t n = running_.size();
  for (auto& task : running_) task();
  running_.clear();
  return n;
}

size_t TaskQueue::pendingCount() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

}  // namespace engine
