/*
 * Logs a request, then either forwards it or queues a task that completes it with a connection
 * error, so callers without a network still get an answer.
 */
#include "platform/common/recording_http.h"

namespace platform {

RecordingHttpClient::RecordingHttpClient(EventLog& log, engine::TaskQueue& engineQueue,
                                         engine::HttpClient* forwardTo)
    : log_(log),
      queue_(engineQueue),
      forwardTo_(forwardTo),
      self_(std::make_shared<engine::HttpClient*>(this)) {}

RecordingHttpClient::~RecordingHttpClient() {
  *self_ = nullptr;
}

void RecordingHttpClient::send(engine::Ptr<engine::HttpRequest> request) {
  if (!request) return;
  log_.emit("http", {{"method", request->methodName()}, {"url", request->url()}});
  if (forwardTo_) {
    forwardTo_->send(std::move(request));
    return;
  }
  auto response = engine::HttpResponse::create(std::move(request));
  response->setError(engine::HttpResponse::Error::Connect, "no network in this run");
  // The task reads the shared cell when it runs, so a client destroyed meanwhile shows up as null
  // rather than a dangling pointer.
  queue_.post([response, cell = self_] { response->request()->complete(*cell, response.get()); });
}

}  // namespace platform
