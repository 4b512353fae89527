// The HTTP client on libcurl: one worker thread runs every transfer (several at a time through a
// curl multi handle) and posts each completion to the engine thread's task queue.
//
// No retries and no redirects; http and https only. shutdown() (also run by the destructor) stops
// the worker at once: transfers in flight and requests not yet started complete with
// Error::Cancelled, and a request sent afterwards completes with Error::Cancelled too. Every
// request completes exactly once, when the engine thread next runs its queue. The worker never logs
// (the log sink belongs to the engine thread); what went wrong is in the response's error text.
#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/task_queue.h"
#include "engine/services/http.h"

namespace platform {

class CurlHttpClient : public engine::HttpClient {
 public:
  // `engineQueue` must outlive the client and the completions posted to it.
  explicit CurlHttpClient(engine::TaskQueue& engineQueue,
                          std::chrono::milliseconds connectTimeout = std::chrono::seconds(10),
                          std::chrono::milliseconds totalTimeout = std::chrono::seconds(30));
  ~CurlHttpClient() override;

  // Any thread.
  void send(engine::Ptr<engine::HttpRequest> request) override;
  void shutdown();

  // Bodies beyond this size fail the transfer.
  static constexpr size_t kMaxBodySize = 16u << 20;

 private:
  struct Transfer;

  void run();
  void start(engine::Ptr<engine::HttpRequest> request);
  void finish(Transfer* transfer, int curlCode);
  void deliver(engine::Ptr<engine::HttpResponse> response);
  void cancel(engine::Ptr<engine::HttpRequest> request);

  engine::TaskQueue& queue_;
  const std::chrono::milliseconds connectTimeout_, totalTimeout_;
  // Read by queued completions on the engine thread; the destructor clears it.
  std::shared_ptr<engine::HttpClient*> self_;

  void* multi_ = nullptr;  // CURLM*
  std::mutex mutex_;
  std::deque<engine::Ptr<engine::HttpRequest>> waiting_;
  bool stopping_ = false;
  std::thread worker_;
  // Worker only.
  std::vector<std::unique_ptr<Transfer>> active_;
};

}  // namespace platform
