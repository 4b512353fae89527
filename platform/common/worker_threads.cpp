/*
 * Hands functions to a fixed set of threads through one locked queue. Caller and queue share each
 * job, and its atomic state decides which thread runs it. A job its waiter ran early stays queued
 * until a worker pops it, finds it taken and moves on.
 */
#include "platform/common/worker_threads.h"

#include <algorithm>
#include <atomic>

namespace platform {

// A job's work runs once: on a worker, or on the thread that waits for it before a worker took it.
class WorkerThreads::QueuedJob final : public Job {
 public:
  explicit QueuedJob(std::function<void()> work) : work_(std::move(work)) {}

  bool finished() const override { return state_.load(std::memory_order_acquire) == kDone; }

  void wait() override {
    if (tryRun()) return;
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return state_.load(std::memory_order_acquire) == kDone; });
  }

  // Runs the work unless another thread has taken it. True when this call ran it.
  bool tryRun() {
    int expected = kQueued;
    if (!state_.compare_exchange_strong(expected, kRunning, std::memory_order_acq_rel))
      return false;
    work_();
    // Destroys what the work captured before the job counts as finished.
    work_ = nullptr;
    {
      // Without the lock, the notify could fall between a waiter's check and its sleep and be
      // lost.
      std::lock_guard lock(mutex_);
      state_.store(kDone, std::memory_order_release);
    }
    done_.notify_all();
    return true;
  }

 private:
  enum : int { kQueued, kRunning, kDone };
  std::function<void()> work_;
  std::atomic<int> state_{kQueued};
  std::mutex mutex_;
  std::condition_variable done_;
};

WorkerThreads::WorkerThreads(int threads) {
  if (threads <= 0) {
    const int cores = int(std::thread::hardware_concurrency());
    // 8 cores give 4 threads, 3 give 2; an unknown count is reported as 0 and gives 1.
    threads = std::clamp(cores - 1, 1, 4);
  }
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { workerLoop(); });
}

WorkerThreads::~WorkerThreads() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Dropped jobs stay kQueued, so a later wait() still runs them on the caller's thread.
    queue_.clear();
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

std::shared_ptr<engine::BackgroundWork::Job> WorkerThreads::run(std::function<void()> work) {
  auto job = std::make_shared<QueuedJob>(std::move(work));
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(job);
  }
  wake_.notify_one();
  return job;
}

void WorkerThreads::workerLoop() {
  for (;;) {
    std::shared_ptr<QueuedJob> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    // Runs unlocked, so other threads can queue and take jobs meanwhile.
    job->tryRun();
  }
}

}  // namespace platform
