// Background work on worker threads: every work runs once, wait() hands its result over, a job no
// worker has taken yet runs on the waiting thread, and work left queued at shutdown still runs
// when it is waited for.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "platform/common/worker_threads.h"

namespace {

TEST(WorkerThreads, EveryWorkRunsOnceAndItsResultIsThereAfterWait) {
  platform::WorkerThreads workers(3);
  EXPECT_EQ(workers.threadCount(), 3);
  std::vector<int> results(200, 0);
  std::atomic<int> runs{0};
  std::vector<std::shared_ptr<engine::BackgroundWork::Job>> jobs;
  for (int i = 0; i < 200; ++i)
    jobs.push_back(workers.run([&, i] {
      results[size_t(i)] = i * i;
      ++runs;
    }));
  for (int i = 0; i < 200; ++i) {
    jobs[size_t(i)]->wait();
    EXPECT_TRUE(jobs[size_t(i)]->finished());
    EXPECT_EQ(results[size_t(i)], i * i);
  }
  EXPECT_EQ(runs.load(), 200);
}

TEST(WorkerThreads, AJobNoWorkerHasTakenRunsOnTheThreadThatWaits) {
  platform::WorkerThreads workers(1);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<void> started;
  auto busy = workers.run([&] {
    started.set_value();
    released.wait();
  });
  started.get_future().wait();  // the only worker is held
  std::thread::id ranOn;
  auto queued = workers.run([&] { ranOn = std::this_thread::get_id(); });
  EXPECT_FALSE(queued->finished());
  queued->wait();
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_FALSE(busy->finished());
  release.set_value();
  busy->wait();
  EXPECT_TRUE(busy->finished());
}

TEST(WorkerThreads, WorkQueuedAtShutdownRunsWhenItIsWaitedFor) {
  std::shared_ptr<engine::BackgroundWork::Job> left;
  int value = 0;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<void> started;
  {
    platform::WorkerThreads workers(1);
    workers.run([&] {
      started.set_value();
      released.wait();
    });
    started.get_future().wait();
    left = workers.run([&] { value = 7; });
    release.set_value();
  }  // the held work finishes; the queued one is dropped by the workers, not run
  left->wait();
  EXPECT_EQ(value, 7);
  EXPECT_TRUE(left->finished());
}

TEST(InlineWork, RunsTheWorkAtOnce) {
  engine::InlineWork work;
  int value = 0;
  auto job = work.run([&] { value = 3; });
  EXPECT_EQ(value, 3);
  EXPECT_TRUE(job->finished());
  job->wait();
}

}  // namespace
