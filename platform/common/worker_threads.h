// Background work on a few worker threads, for the desktop player, the phone and the headless
// runner when it draws. Work runs in the order it was handed over; a job that the engine thread
// waits for before any worker has taken it runs on the engine thread at once, so waiting never
// queues behind other work. The destructor lets the running work finish and drops the rest.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/services/background_work.h"

namespace platform {

class WorkerThreads final : public engine::BackgroundWork {
 public:
  // `threads` workers; 0 takes one less than the cores (at least one, at most four).
  explicit WorkerThreads(int threads = 0);
  ~WorkerThreads() override;
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;

  std::shared_ptr<Job> run(std::function<void()> work) override;
  int threadCount() const { return int(threads_.size()); }

 private:
  class QueuedJob;
  void workerLoop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<QueuedJob>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace platform
