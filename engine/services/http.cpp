#include "engine/services/http.h"

namespace engine {

void HttpRequest::complete(HttpClient* sender, HttpResponse* response) {
  if (completed_) return;
  completed_ = true;
  // Moved out first: the completion may drop the last outside reference to this request.
  Completion completion = std::move(completion_);
  Ptr<Ref> target = std::move(target_);
  Ptr<HttpRequest> self(this);
  if (completion) completion(sender, response);
}

}  // namespace engine
