// The headless runner's HTTP client: writes each request handed to it as an `http` event
// {method, url} and passes it on to a real client, or, when there is none (no network in this run),
// completes it with Error::Connect on the engine thread.
#pragma once

#include "engine/base/task_queue.h"
#include "engine/services/http.h"
#include "platform/common/event_log.h"

namespace platform {

class RecordingHttpClient : public engine::HttpClient {
 public:
  // `forwardTo` may be null. Neither it nor the queue is owned; both must outlive this client.
  RecordingHttpClient(EventLog& log, engine::TaskQueue& engineQueue,
                      engine::HttpClient* forwardTo = nullptr);
  ~RecordingHttpClient() override;

  void send(engine::Ptr<engine::HttpRequest> request) override;

 private:
  EventLog& log_;
  engine::TaskQueue& queue_;
  engine::HttpClient* forwardTo_;
  std::shared_ptr<engine::HttpClient*> self_;
};

}  // namespace platform
