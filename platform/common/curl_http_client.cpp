/*
 * Runs HTTP requests from any thread on one worker that owns all the easy handles. send() queues a
 * request under the mutex and wakes the worker, whose loop moves it into active_, drives it
 * through the multi handle and hands it to finish() when curl reports it done. Every response,
 * cancelled ones included, leaves through deliver(), which posts it to the engine's queue. The
 * mutex guards waiting_ and stopping_; active_ needs no lock because only the worker touches it.
 */
#include "platform/common/curl_http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// Transfers that run at the same time; more requests wait their turn.
constexpr size_t kMaxActive = 8;

// curl_global_init() has to finish before other curl calls; call_once also makes a second client
// built at the same moment wait for it.
void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// Holds everything curl keeps raw pointers to while a request runs. It lives on the heap so that
// growing or erasing in active_ never moves the buffers.
struct CurlHttpClient::Transfer {
  engine::Ptr<engine::HttpRequest> request;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string postBody;
  std::string body;
  bool bodyTooLarge = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  // The handle goes first, because curl does not copy the header list and may use it until then.
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }

  static size_t write(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<Transfer*>(user);
    size_t n = size * count;
    // Checked before appending, so the body never passes the limit: 10 bytes short of 16 MiB, a
    // chunk of 10 is kept and one of 11 fails the transfer.
    if (self->body.size() + n > kMaxBodySize) {
      self->bodyTooLarge = true;
      return 0;  // fails the transfer with CURLE_WRITE_ERROR
    }
    self->body.append(data, n);
    return n;
  }
};

CurlHttpClient::CurlHttpClient(engine::TaskQueue& engineQueue,
                               std::chrono::milliseconds connectTimeout,
                               std::chrono::milliseconds totalTimeout)
    : queue_(engineQueue),
      connectTimeout_(connectTimeout),
      totalTimeout_(totalTimeout),
      self_(std::make_shared<engine::HttpClient*>(this)) {
  initCurlOnce();
  multi_ = curl_multi_init();
  // Started last, since run() uses multi_ and the other members at once.
  worker_ = std::thread([this] { run(); });
}

CurlHttpClient::~CurlHttpClient() {
  // Joins the worker, so no thread uses the multi handle when it is freed.
  shutdown();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
  *self_ = nullptr;
}

// A null request is ignored. The lock settles who answers for the rest: a request queued before
// stopping_ is set belongs to the worker, a later one is cancelled here.
void CurlHttpClient::send(engine::Ptr<engine::HttpRequest> request) {
  if (!request) return;
  bool accepted = false;
  {
    std::lock_guard lock(mutex_);
    if (!stopping_) {
      waiting_.push_back(std::move(request));
      accepted = true;
    }
  }
  if (!accepted) {
    cancel(std::move(request));  // the client has shut down
    return;
  }
  // The worker may be asleep in curl_multi_poll(); this is the multi call that curl allows from
  // another thread.
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

// Returns once the worker has posted a cancellation for everything unfinished. A repeated call,
// such as the destructor's, finds no thread left to join.
void CurlHttpClient::shutdown() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
  if (worker_.joinable()) worker_.join();
}

void CurlHttpClient::run() {
  auto* multi = static_cast<CURLM*>(multi_);
  for (;;) {
    std::vector<engine::Ptr<engine::HttpRequest>> starting;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
      // Counts the requests picked in this turn too: with 6 active and 5 waiting, 2 start and 3
      // stay queued.
      while (!waiting_.empty() && active_.size() + starting.size() < kMaxActive) {
        starting.push_back(std::move(waiting_.front()));
        waiting_.pop_front();
      }
    }
    for (auto& request : starting) start(std::move(request));

    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      // Copied out first, because removing the handle invalidates the message.
      CURL* easy = message->easy_handle;
      CURLcode code = message->data.result;
      auto it = std::find_if(active_.begin(), active_.end(),
                             [easy](const auto& t) { return t->easy == easy; });
      if (it == active_.end()) continue;
      // The order matters: the handle leaves the multi handle, finish() reads its status and error
      // text, and only then does erase() destroy both.
      curl_multi_remove_handle(multi, easy);
      finish(it->get(), code);
      active_.erase(it);
    }
    // Woken early by send() and shutdown().
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }

  // Shutting down: nothing is dropped silently.
  for (auto& transfer : active_) {
    curl_multi_remove_handle(multi, transfer->easy);
    cancel(std::move(transfer->request));
  }
  active_.clear();
  std::deque<engine::Ptr<engine::HttpRequest>> waiting;
  {
    // stopping_ is already set, so nothing can join the queue after this swap, and the
    // cancellations are posted without holding the lock.
    std::lock_guard lock(mutex_);
    waiting.swap(waiting_);
  }
  for (auto& request : waiting) cancel(std::move(request));
}

// Sets up one easy handle and gives it to the multi handle. If either step fails, the request
// completes with Error::Other and the local Transfer frees what was made so far.
void CurlHttpClient::start(engine::Ptr<engine::HttpRequest> request) {
  auto transfer = std::make_unique<Transfer>();
  transfer->request = std::move(request);
  const engine::HttpRequest& r = *transfer->request;
  CURL* easy = transfer->easy = curl_easy_init();
  if (!easy) {
    auto response = engine::HttpResponse::create(std::move(transfer->request));
    response->setError(engine::HttpResponse::Error::Other, "cannot make a curl handle");
    deliver(std::move(response));
    return;
  }
  curl_easy_setopt(easy, CURLOPT_URL, r.url().c_str());
  // Without this curl may use signals for name lookup timeouts, which do not mix with threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout_.count()));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(totalTimeout_.count()));
#if LIBCURL_VERSION_NUM >= 0x075500
  // The string option exists from libcurl 7.85.0 (0x075500) on; older ones take a bit mask.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
#else
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "PellowMarn/1.0");
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::write);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  for (const std::string& header : r.headers()) {
    // A failed append returns null and leaves the old list valid, so the old pointer must not be
    // overwritten.
    if (curl_slist* list = curl_slist_append(transfer->headers, header.c_str())) {
      transfer->headers = list;
    }
  }
  if (transfer->headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
  if (r.method() == engine::HttpRequest::Method::Post) {
    // curl does not copy POSTFIELDS, so the body is kept in the Transfer. The explicit size lets
    // it contain NUL bytes.
    transfer->postBody = r.body();
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(transfer->postBody.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->postBody.data());
  } else {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  }
  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
    auto response = engine::HttpResponse::create(std::move(transfer->request));
    response->setError(engine::HttpResponse::Error::Other, "cannot start the transfer");
    deliver(std::move(response));
    return;
  }
  active_.push_back(std::move(transfer));
}

// Builds the response for an ended transfer. Status and received body are set even on failure, so
// a timed-out response may carry part of a body. With CURLE_OK, 204 is a success while 304 and 404
// become HttpStatus errors.
void CurlHttpClient::finish(Transfer* transfer, int curlCode) {
  using Error = engine::HttpResponse::Error;
  auto code = static_cast<CURLcode>(curlCode);
  auto response = engine::HttpResponse::create(std::move(transfer->request));
  long status = 0;
  curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
  response->setStatusCode(status);
  response->setBody(std::move(transfer->body));
  if (code == CURLE_OK) {
    if (status < 200 || status > 299) {
      response->setError(Error::HttpStatus, "HTTP status " + std::to_string(status));
    }
  } else {
    Error error = Error::Other;
    switch (code) {
      case CURLE_COULDNT_CONNECT:
      case CURLE_COULDNT_RESOLVE_HOST:
      case CURLE_COULDNT_RESOLVE_PROXY:
        error = Error::Connect;
        break;
      case CURLE_OPERATION_TIMEDOUT:
        error = Error::Timeout;
        break;
      default:
        break;
    }
    std::string text;
    // curl only knows that write() refused the data, so the real cause is given here; 16u << 20
    // shifted back prints as 16 MiB.
    if (transfer->bodyTooLarge) {
      text = "response body larger than " + std::to_string(kMaxBodySize >> 20) + " MiB";
    } else {
      text = curl_easy_strerror(code);
      if (transfer->errorBuffer[0]) text += std::string(": ") + transfer->errorBuffer;
    }
    response->setError(error, std::move(text));
  }
  deliver(std::move(response));
}

// The worker keeps no reference to the request or its response once it is delivered: the last
// reference, and with it the completion target, is always released on the engine thread.
void CurlHttpClient::deliver(engine::Ptr<engine::HttpResponse> response) {
  // Captures the shared cell instead of `this`: a completion that runs after the client is
  // destroyed reads null from it, not a dangling pointer.
  queue_.post([response = std::move(response), cell = self_] {
    response->request()->complete(*cell, response.get());
  });
}

void CurlHttpClient::cancel(engine::Ptr<engine::HttpRequest> request) {
  auto response = engine::HttpResponse::create(std::move(request));
  response->setError(engine::HttpResponse::Error::Cancelled,
                     "the HTTP client shut down before the request finished");
  deliver(std::move(response));
}

}  // namespace platform
