// The libcurl HTTP client against a server on 127.0.0.1 that the test runs itself.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

#include "engine/base/task_queue.h"
#include "platform/common/curl_http_client.h"
#include "shared/loopback_http_server.h"

namespace {

using engine::HttpRequest;
using engine::HttpResponse;
using engine::Ptr;
using namespace std::chrono_literals;

// Answers by path: /hang never answers, /404 is not found, everything else is 200 "hello".
pmtest::HttpReply route(const pmtest::RecordedHttpRequest& r) {
  // The last member is false here, which leaves the client waiting until it times out or is shut
  // down.
  if (r.target == "/hang") return {0, "", false};
  if (r.target == "/404") return {404, "missing", true};
  return {200, "hello", true};
}

// What a completion saw.
struct Outcome {
  int calls = 0;
  bool succeeded = false;
  HttpResponse::Error error = HttpResponse::Error::Other;
  // No case expects -1, so a status that the completion never set shows up as a failure.
  long status = -1;
  std::string body, errorText, tag;
  bool hadSender = false;
  std::thread::id thread;
};

// A completion target that says when it is gone.
class Target : public engine::Ref {
 public:
  // The flag lives outside the object so that it can be read after the destructor has run. It must
  // outlive the target.
  explicit Target(bool* destroyed) : destroyed_(destroyed) {}
  ~Target() override { *destroyed_ = true; }
  void onHttpRequestCompleted(engine::HttpClient* sender, HttpResponse* response) {
    ++calls;
    lastStatus = response->statusCode();
    hadSender = sender != nullptr;
  }
  int calls = 0;
  long lastStatus = 0;
  bool hadSender = false;

 private:
  bool* destroyed_;
};

class Http : public testing::Test {
 protected:
  // Builds a GET request whose completion copies all it sees into out. The lambda holds a plain
  // pointer, so out has to stay in place until the completion has run or can no longer run.
  Ptr<HttpRequest> request(const std::string& url, Outcome* out) {
    auto r = HttpRequest::create();
    r->setUrl(url);
    r->setTag("POST test1");
    r->setCompletion(nullptr, [out](engine::HttpClient* sender, HttpResponse* response) {
      ++out->calls;
      out->succeeded = response->succeeded();
      out->error = response->error();
      out->status = response->statusCode();
      out->body = response->body();
      out->errorText = response->errorText();
      out->tag = response->request()->tag();
      out->hadSender = sender != nullptr;
      out->thread = std::this_thread::get_id();
    });
    return r;
  }
  // Runs the engine queue until `done` holds (or gives up after a long while).
  template <class Done>
  bool runUntil(Done done) {
    // At least 20000 sleeps of one millisecond, so about 20 seconds before it gives up.
    // Completions run inside runPending on this thread, which is why the tests read an Outcome
    // without a lock.
    for (int i = 0; i < 20000; ++i) {
      queue.runPending();
      if (done()) return true;
      std::this_thread::sleep_for(1ms);
    }
    return false;
  }

  engine::TaskQueue queue;
  pmtest::LoopbackHttpServer server{route};
  pmtest::RefusingPort refusing;
};

TEST_F(Http, OutcomesOfOneRequest) {
  struct Case {
    const char* name;
    std::string url;
    std::chrono::milliseconds total;
    bool succeeded;
    HttpResponse::Error error;
    long status;
    std::string body;
  };
  // A 404 counts as failed but still delivers its status and body. Where no HTTP answer came, the
  // status is 0 and the body is empty. The hanging case has a limit of 200 ms, so it ends long
  // before runUntil gives up.
  const Case cases[] = {
      {"200", server.url("/ok"), 5s, true, HttpResponse::Error::None, 200, "hello"},
      {"404", server.url("/404"), 5s, false, HttpResponse::Error::HttpStatus, 404, "missing"},
      {"refused", refusing.url("/ok"), 5s, false, HttpResponse::Error::Connect, 0, ""},
      {"timeout", server.url("/hang"), 200ms, false, HttpResponse::Error::Timeout, 0, ""},
      {"not http", "file:///etc/hostname", 5s, false, HttpResponse::Error::Other, 0, ""},
      {"not a url", "::", 5s, false, HttpResponse::Error::Other, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own client because the time limit is a constructor argument.
    platform::CurlHttpClient client(queue, 5s, c.total);
    Outcome out;
    client.send(request(c.url, &out));
    ASSERT_TRUE(runUntil([&] { return out.calls > 0; }));
    EXPECT_EQ(out.calls, 1);
    EXPECT_EQ(out.succeeded, c.succeeded);
    EXPECT_EQ(out.error, c.error) << out.errorText;
    EXPECT_EQ(out.status, c.status);
    EXPECT_EQ(out.body, c.body);
    // The error text is empty exactly when the request succeeded.
    EXPECT_EQ(out.errorText.empty(), c.succeeded) << out.errorText;
    EXPECT_EQ(out.tag, "POST test1");
    EXPECT_TRUE(out.hadSender);
  }
}

TEST_F(Http, SendsTheRequestAsBuilt) {
  platform::CurlHttpClient client(queue);
  Outcome get, post;
  auto g = request(server.url("/collect?v=1&ul=en-us&cd=Phase4_SheepHairCut&qt=2500&z=185"), &get);
  g->setHeaders({"X-Check: yes"});
  client.send(g);
  auto p = request(server.url("/submit"), &post);
  p->setMethod(HttpRequest::Method::Post);
  // The length is given because the body contains a null byte. Without it the string would end
  // after the six characters "a=1&b=" and the test would not show that binary bodies survive.
  p->setBody(std::string("a=1&b=\0two", 10));
  client.send(p);
  ASSERT_TRUE(runUntil([&] { return get.calls && post.calls; }));

  auto seen = server.requests();
  ASSERT_EQ(seen.size(), 2u);
  // The two requests may reach the server in either order, so they are looked up by method instead
  // of by position.
  std::map<std::string, pmtest::RecordedHttpRequest> byMethod;
  for (auto& r : seen) byMethod[r.method] = r;
  EXPECT_EQ(byMethod["GET"].requestLine,
            "GET /collect?v=1&ul=en-us&cd=Phase4_SheepHairCut&qt=2500&z=185 HTTP/1.1");
  EXPECT_EQ(byMethod["GET"].header("X-Check"), "yes");
  EXPECT_EQ(byMethod["GET"].body, "");
  EXPECT_EQ(byMethod["POST"].requestLine, "POST /submit HTTP/1.1");
  EXPECT_EQ(byMethod["POST"].body, std::string("a=1&b=\0two", 10));
}

TEST_F(Http, CompletionRunsOnlyWhenTheEngineThreadRunsItsQueue) {
  platform::CurlHttpClient client(queue);
  Outcome out;
  client.send(request(server.url("/ok"), &out));
  // Polls the count without running the queue, so the completion is known to be waiting when the
  // next checks are made.
  for (int i = 0; i < 20000 && queue.pendingCount() == 0; ++i) std::this_thread::sleep_for(1ms);
  ASSERT_EQ(queue.pendingCount(), 1u);
  EXPECT_EQ(out.calls, 0);
  queue.runPending();
  EXPECT_EQ(out.calls, 1);
  EXPECT_EQ(out.thread, std::this_thread::get_id());
}

TEST_F(Http, RequestKeepsItsTargetAliveUntilTheCompletion) {
  platform::CurlHttpClient client(queue);
  bool destroyed = false;
  engine::WeakPtr<Target> weak;
  {
    auto target = engine::make<Target>(&destroyed);
    weak = target.get();
    auto r = HttpRequest::create();
    r->setUrl(server.url("/ok"));
    r->setCompletion(target.get(), &Target::onHttpRequestCompleted);
    client.send(r);
  }  // the screen and the request are gone from here
  // This cannot race with the server. Even if the answer has already arrived, the completion waits
  // for runPending, so the request's reference must still hold the target.
  EXPECT_FALSE(destroyed);
  ASSERT_TRUE(runUntil([&] { return destroyed; }));
  // It lived exactly until its completion had run.
  EXPECT_TRUE(weak.expired());
}

TEST_F(Http, HungRequestDoesNotHoldUpOthers) {
  // The limit of 30 seconds keeps the hanging request from timing out while the quick one is
  // served.
  platform::CurlHttpClient client(queue, 5s, 30s);
  Outcome hung, quick;
  client.send(request(server.url("/hang"), &hung));
  // Makes sure the hanging request is already in progress before the second one is sent.
  ASSERT_TRUE(server.waitForRequests(1));
  client.send(request(server.url("/ok"), &quick));
  ASSERT_TRUE(runUntil([&] { return quick.calls > 0; }));
  EXPECT_TRUE(quick.succeeded);
  EXPECT_EQ(hung.calls, 0);
}

TEST_F(Http, ShutdownCompletesEveryRequestOnceAsCancelled) {
  constexpr int kRequests = 12;  // more than run at once, so some are still waiting
  // Declared outside the client's scope because the completions run after the client is gone. The
  // extra slot is for the request sent after the shutdown.
  std::vector<Outcome> outs(kRequests + 1);
  {
    platform::CurlHttpClient client(queue, 5s, 30s);
    for (int i = 0; i < kRequests; ++i) client.send(request(server.url("/hang"), &outs[i]));
    // With 8 of the 12 requests at the server, the shutdown meets requests that are in progress.
    ASSERT_TRUE(server.waitForRequests(8));
    client.shutdown();
    client.send(request(server.url("/ok"), &outs[kRequests]));  // after the shutdown
  }
  // Shutdown only queued the completions. This single run must deliver all 13, and none of them
  // may queue further work.
  queue.runPending();
  EXPECT_EQ(queue.pendingCount(), 0u);
  for (const Outcome& out : outs) {
    EXPECT_EQ(out.calls, 1);
    EXPECT_EQ(out.error, HttpResponse::Error::Cancelled) << out.errorText;
    EXPECT_FALSE(out.hadSender) << "the client is gone when the completion runs";
  }
}

TEST_F(Http, ShutdownRacingFinishedRequestsLosesNoneAndRunsNoneTwice) {
  constexpr int kRequests = 40;
  std::vector<Outcome> outs(kRequests);
  {
    platform::CurlHttpClient client(queue);
    for (int i = 0; i < kRequests; ++i) client.send(request(server.url("/ok"), &outs[i]));
    // Waits for 10 of the 40 requests, so that the client's destructor is likely to find some
    // finished, some running and some not yet started.
    server.waitForRequests(kRequests / 4);
  }
  queue.runPending();
  for (const Outcome& out : outs) {
    EXPECT_EQ(out.calls, 1);
    // Timing decides which requests finish, so both results are accepted. What must hold is that
    // each completion ran exactly once.
    EXPECT_TRUE(out.succeeded || out.error == HttpResponse::Error::Cancelled) << out.errorText;
  }
}

TEST_F(Http, SendFromManyThreads) {
  platform::CurlHttpClient client(queue);
  constexpr int kThreads = 4, kEach = 5;
  std::vector<Outcome> outs(kThreads * kEach);
  {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      // t is captured by value because the loop changes it while the threads run. Each request has
      // its own slot: the last thread's last request uses 3 * 5 + 4 = 19, the end of the 20
      // outcomes.
      threads.emplace_back([&, t] {
        for (int i = 0; i < kEach; ++i)
          client.send(request(server.url("/ok"), &outs[t * kEach + i]));
      });
    }
    for (auto& t : threads) t.join();
  }
  ASSERT_TRUE(runUntil([&] {
    return std::all_of(outs.begin(), outs.end(), [](const Outcome& o) { return o.calls > 0; });
  }));
  for (const Outcome& out : outs) {
    EXPECT_EQ(out.calls, 1);
    EXPECT_TRUE(out.succeeded) << out.errorText;
  }
}

}  // namespace
