/*
 * Checks the screen-hit sender in stages: the URL and status strings it builds, its lifetime
 * against a client that only stores requests, and full round trips through curl to a loopback
 * server. sendScreenHit adds a sender to the screen and gives services().http a GET request whose
 * completion target is that sender, which then reports the outcome through the engine log and
 * stdout. A test that expects a request must therefore install a client before it sends. The
 * loopback tests also have to run director frames until the completion appears in the captured
 * log.
 */
#include "app/google_analytics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/game_config.h"
#include "app/screen.h"
#include "app_fixture.h"
#include "engine/core/director.h"
#include "platform/common/curl_http_client.h"
#include "shared/loopback_http_server.h"

namespace {

// "/collect?..." of the hit for a screen on the 1024 x 768 window.
std::string collectPath(const std::string& screen) {
  // Only the screen name varies; the size is the 1024 x 768 that the fixture sets. The cid value
  // is the an value followed directly by the tid value. The host is left out so that the same
  // string serves for the full URL and for the request line the server records.
  return "/collect?v=1&ul=en-us&t=appview&sr=1024x768&an=Verizo%20Zivu&a=448166238"
         "&tid=UA-90327716-5&aid=com.quorvin.pellowmarn&cid=Verizo%20ZivuUA-90327716-5"
         "&_u=.sB&av=1.0.3&_v=ma1b3&cd=" +
         screen + "&qt=2500&z=185";
}

TEST(HitUrl, IsTheMeasurementProtocolAppview) {
  EXPECT_EQ(GoogleAnalytics::hitUrl("www.google-analytics.com", "StartScreen", 1024, 768),
            "http://www.google-analytics.com" + collectPath("StartScreen"));
}

TEST(HitUrl, ResolutionIsTheWindowSizeInWholePixels) {
  // Fractions are cut off, not rounded: 1279.9 becomes 1279, where rounding would give 1280.
  const std::string url = GoogleAnalytics::hitUrl("h", "X", 1279.9f, 800.5f);
  EXPECT_NE(url.find("&sr=1279x800&"), std::string::npos) << url;
}

TEST(StatusText, FitsSixtyFourBytes) {
  EXPECT_EQ(GoogleAnalytics::statusText(200, "POST test1"),
            "HTTP Status Code: 200, tag = POST test1");
  // The prefix "HTTP Status Code: 404, tag = " takes 29 characters, so 34 of the 200 T's fit into
  // the 63 that remain once a terminating zero is counted in the 64 bytes.
  const std::string longTag(200, 'T');
  const std::string text = GoogleAnalytics::statusText(404, longTag);
  EXPECT_EQ(text.size(), 63u);
  EXPECT_EQ(text, ("HTTP Status Code: 404, tag = " + longTag).substr(0, 63));
}

// Keeps every request until the test completes it.
class HeldHttpClient : public engine::HttpClient {
 public:
  // Nothing is completed here, so a test decides when, or whether, the sender hears back. The
  // stored Ptr keeps the request alive until the vector is cleared.
  void send(engine::Ptr<engine::HttpRequest> request) override {
    requests.push_back(std::move(request));
  }
  std::vector<engine::Ptr<engine::HttpRequest>> requests;
};

class AnalyticsTest : public apptest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Must follow the base SetUp, which resets the director and would drop a scene started
    // earlier.
    screen = runScreen();
  }
  // Runs frames until a completion has been logged, or gives up after about ten seconds.
  bool frameUntilCompleted() {
    // Each round runs one frame and sleeps 1 ms, so 10000 rounds take at least ten seconds. The
    // sleep gives the transfer real time to proceed, since simulated frames alone pass almost
    // instantly.
    for (int i = 0; i < 10000; ++i) {
      frames(1);
      if (logs.count("POST test1 completed") > 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // Not owning: the running scene holds the layer, so the pointer dangles once that scene is
  // replaced.
  engine::Layer* screen = nullptr;
};

TEST_F(AnalyticsTest, SenderIsATouchEnabledChildOfTheScreen) {
  HeldHttpClient held;
  engine::services().http = &held;
  GoogleAnalytics* sender = scaffold::sendScreenHit(screen, "LevelScreen");
  ASSERT_NE(sender, nullptr);
  EXPECT_EQ(sender->getParent(), screen);
  EXPECT_TRUE(sender->isTouchEnabled());
  ASSERT_EQ(held.requests.size(), 1u);
  const engine::HttpRequest& r = *held.requests[0];
  EXPECT_EQ(r.method(), engine::HttpRequest::Method::Get);
  EXPECT_EQ(r.url(), "http://www.google-analytics.com" + collectPath("LevelScreen"));
  EXPECT_EQ(r.tag(), "POST test1");
  EXPECT_TRUE(r.body().empty());
  EXPECT_TRUE(r.headers().empty());
  EXPECT_EQ(r.completionTarget(), sender);
}

TEST_F(AnalyticsTest, SenderOutlivesItsScreenUntilTheCompletion) {
  HeldHttpClient held;
  engine::services().http = &held;
  // Weak pointers watch both objects without prolonging their lives; a Ptr here would make the
  // checks below meaningless.
  engine::WeakPtr<GoogleAnalytics> sender(scaffold::sendScreenHit(screen, "Phase2_Egg"));
  engine::WeakPtr<engine::Layer> oldScreen(screen);
  engine::Director::instance().replaceScene(engine::Scene::create());
  frames(2);
  EXPECT_EQ(oldScreen.get(), nullptr) << "the screen is gone";
  ASSERT_NE(sender.get(), nullptr) << "the request keeps the sender";

  // The response is made from the held request, so both this variable and the client's list have
  // to be let go before the sender can die.
  auto response = engine::HttpResponse::create(held.requests[0]);
  response->setStatusCode(200);
  held.requests[0]->complete(&held, response.get());
  EXPECT_EQ(logs.count("POST test1 completed"), 1u);
  held.requests.clear();
  response = nullptr;
  EXPECT_EQ(sender.get(), nullptr) << "and lets it go after the completion";
}

TEST_F(AnalyticsTest, AnalyticsOffSendsNothing) {
  HeldHttpClient held;
  engine::services().http = &held;
  gameConfig().analyticsEnabled = false;
  scaffold::sendScreenHit(screen, "StartScreen");
  EXPECT_TRUE(held.requests.empty());
  EXPECT_EQ(logs.count("StartScreen"), 1u);
}

TEST_F(AnalyticsTest, NoHttpClientCostsOneLogLine) {
  // Clears what the set-up logged. The fixture leaves services().http null, so the single line
  // left comes from the send itself.
  logs.clear();
  scaffold::sendScreenHit(screen, "StartScreen");
  EXPECT_EQ(logs.lines().size(), 1u);
}

TEST_F(AnalyticsTest, CompletionWithoutResponseDoesNothing) {
  engine::Ptr<GoogleAnalytics> sender = GoogleAnalytics::create();
  logs.clear();
  sender->onHttpRequestCompleted(nullptr, nullptr);
  EXPECT_TRUE(logs.lines().empty());
}

TEST_F(AnalyticsTest, CompletionLogsTheStatusInSixtyFourBytes) {
  engine::Ptr<GoogleAnalytics> sender = GoogleAnalytics::create();
  auto request = engine::HttpRequest::create();
  // The completed line carries the whole 100-character tag, while the status line keeps only 34 of
  // its characters after the 29-character prefix. The limit covers the status text alone, not the
  // "response code: " put in front of it.
  const std::string longTag(100, 'x');
  request->setTag(longTag);
  auto response = engine::HttpResponse::create(request);
  response->setStatusCode(503);
  response->setError(engine::HttpResponse::Error::HttpStatus, "HTTP 503");
  logs.clear();
  sender->onHttpRequestCompleted(nullptr, response.get());
  const std::string status = ("HTTP Status Code: 503, tag = " + longTag).substr(0, 63);
  EXPECT_EQ(logs.lines(), (std::vector<std::string>{longTag + " completed", "response code: 503",
                                                    "response code: " + status, "response failed",
                                                    "error buffer: HTTP 503"}));
}

TEST_F(AnalyticsTest, EmptyTagLogsNoCompletedLine) {
  engine::Ptr<GoogleAnalytics> sender = GoogleAnalytics::create();
  auto response = engine::HttpResponse::create(engine::HttpRequest::create());
  response->setStatusCode(200);
  logs.clear();
  ::testing::internal::CaptureStdout();
  sender->onHttpRequestCompleted(nullptr, response.get());
  // The success path prints the dump heading and the line end even when the body is empty.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Http Test, dump data: \n");
  EXPECT_EQ(logs.lines(), (std::vector<std::string>{"response code: 200",
                                                    "response code: HTTP Status Code: 200, tag = ",
                                                    "Success. Thank You"}));
}

// --- against a real server on the loopback interface ---

class LoopbackAnalyticsTest : public AnalyticsTest {
 protected:
  void SetUp() override {
    AnalyticsTest::SetUp();
    // Has to come after the base SetUp, which sets the HTTP service to null.
    engine::services().http = &client;
  }
  void TearDown() override {
    // Shut the client down first, then run one frame so that work it has already queued on the
    // director is handled before the base class resets the director.
    client.shutdown();
    frames(1);
    AnalyticsTest::TearDown();
  }
  platform::CurlHttpClient client{engine::Director::instance().tasks()};
};

class LoopbackHitTest : public LoopbackAnalyticsTest,
                        public ::testing::WithParamInterface<const char*> {};

TEST_P(LoopbackHitTest, SendsTheHitByteForByte) {
  pmtest::LoopbackHttpServer server([](const pmtest::RecordedHttpRequest&) {
    return pmtest::HttpReply{200, "thanks", true};
  });
  const std::string host = "127.0.0.1:" + std::to_string(server.port());
  gameConfig().analyticsHost = host;
  scaffold::sendScreenHit(screen, GetParam());

  // Waits until the server has the request before stdout is captured; the completion is then
  // looked for while frames run inside the capture.
  ASSERT_TRUE(server.waitForRequests(1));
  ::testing::internal::CaptureStdout();
  const bool completed = frameUntilCompleted();
  const std::string out = ::testing::internal::GetCapturedStdout();
  // Asserted only after the capture has ended, because a failing ASSERT leaves the test at once
  // and would keep stdout redirected.
  ASSERT_TRUE(completed);

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].requestLine, "GET " + collectPath(GetParam()) + " HTTP/1.1");
  EXPECT_EQ(requests[0].header("Host"), host);
  EXPECT_TRUE(requests[0].body.empty());

  EXPECT_EQ(logs.count("response code: 200"), 1u);
  EXPECT_EQ(logs.count("response code: HTTP Status Code: 200, tag = POST test1"), 1u);
  EXPECT_EQ(logs.count("Success. Thank You"), 1u);
  EXPECT_EQ(logs.count("response failed"), 0u);
  EXPECT_EQ(out, "Http Test, dump data: thanks\n");
}

INSTANTIATE_TEST_SUITE_P(Screens, LoopbackHitTest,
                         ::testing::Values("StartScreen", "LevelScreen", "Phase4_SheepHairCut"));

TEST_F(LoopbackAnalyticsTest, AServerErrorIsLoggedAsAFailure) {
  pmtest::LoopbackHttpServer server([](const pmtest::RecordedHttpRequest&) {
    // The transfer itself works and brings a body, yet the 404 alone must lead to the failure
    // lines and keep "nope" out of stdout.
    return pmtest::HttpReply{404, "nope", true};
  });
  gameConfig().analyticsHost = "127.0.0.1:" + std::to_string(server.port());
  scaffold::sendScreenHit(screen, "LevelScreen");
  ::testing::internal::CaptureStdout();
  const bool completed = frameUntilCompleted();
  const std::string out = ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(completed);
  EXPECT_EQ(logs.count("response code: 404"), 1u);
  EXPECT_EQ(logs.count("Success. Thank You"), 0u);
  EXPECT_EQ(logs.count("response failed"), 1u);
  EXPECT_EQ(logs.count("error buffer: "), 1u);
  EXPECT_EQ(out, "") << "a failed answer is not dumped";
}

TEST_F(LoopbackAnalyticsTest, NoNetworkIsLoggedAndTheScreenCarriesOn) {
  pmtest::RefusingPort refusing;
  gameConfig().analyticsHost = "127.0.0.1:" + std::to_string(refusing.port());
  scaffold::sendScreenHit(screen, "LevelScreen");
  // Sending must neither block nor change the scene: the screen is still running before any
  // outcome is known.
  EXPECT_EQ(engine::Director::instance().getRunningScene(), screen->getParent());
  ASSERT_TRUE(frameUntilCompleted());
  // No HTTP answer arrived, so the status stays 0.
  EXPECT_EQ(logs.count("response code: 0"), 1u);
  EXPECT_EQ(logs.count("response failed"), 1u);
  const auto& lines = logs.lines();
  auto failed = std::find(lines.begin(), lines.end(), "response failed");
  ASSERT_NE(failed, lines.end());
  // Guards the dereference below: the error line has to exist directly after "response failed".
  ASSERT_NE(failed + 1, lines.end());
  // rfind with position 0 can match only at the start, so this is a prefix test. The text after
  // the prefix just has to be non-empty, which leaves its wording open.
  EXPECT_EQ((failed + 1)->rfind("error buffer: ", 0), 0u);
  EXPECT_GT((failed + 1)->size(), std::string("error buffer: ").size());
}

}  // namespace
