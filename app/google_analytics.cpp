/*
 * Builds an analytics hit as one URL, sends it through the HTTP client of the engine services and
 * logs the answer. call_google_analytics leaves early, with a log line, when hits are switched off
 * or there is no client; otherwise it fills a request and names onHttpRequestCompleted as its
 * completion. The static helpers keep no state, so a URL or status text can be made without a
 * sender.
 */
#include "app/google_analytics.h"

#include <cstdio>

#include "app/game_config.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/services/services.h"

namespace {

// Already percent-encoded, because hitUrl joins its parts without escaping them. A new value with
// a space or an ampersand must be encoded here too.
constexpr const char* kAppName = "Verizo%20Zivu";
constexpr const char* kTrackingId = "UA-90327716-5";
constexpr const char* kAppId = "com.quorvin.pellowmarn";
constexpr const char* kAppVersion = "1.0.3";

}  // namespace

// Null when the layer's own initialisation fails, so the caller checks the result before adding it
// as a child.
engine::Ptr<GoogleAnalytics> GoogleAnalytics::create() {
  engine::Ptr<GoogleAnalytics> sender(new GoogleAnalytics);
  if (!sender->init()) return nullptr;
  return sender;
}

bool GoogleAnalytics::init() {
  if (!engine::Layer::init()) return false;
  setTouchEnabled(true);
  return true;
}

std::string GoogleAnalytics::hitUrl(const std::string& host, const std::string& screenName) {
  engine::Size win = engine::Director::instance().getWinSize();
  return hitUrl(host, screenName, win.width, win.height);
}

std::string GoogleAnalytics::hitUrl(const std::string& host, const std::string& screenName,
                                    float width, float height) {
  // The casts drop the fraction rather than round it: 1023.9 by 768 gives "1023x768".
  const std::string resolution =
      std::to_string(static_cast<int>(width)) + "x" + std::to_string(static_cast<int>(height));
  const std::string clientId = std::string(kAppName) + kTrackingId;
  std::string url = "http://";
  url += host;
  url += "/collect?v=1&ul=en-us&t=appview&sr=";
  url += resolution;
  url += "&an=";
  url += kAppName;
  url += "&a=448166238&tid=";
  url += kTrackingId;
  url += "&aid=";
  url += kAppId;
  url += "&cid=";
  url += clientId;
  url += "&_u=.sB&av=";
  url += kAppVersion;
  url += "&_v=ma1b3&cd=";
  url += screenName;
  url += "&qt=2500&z=185";
  return url;
}

std::string GoogleAnalytics::statusText(long statusCode, const std::string& tag) {
  char text[64];
  // Code 200 with the tag "POST test1" takes 39 characters and fits; a longer tag loses its end,
  // as snprintf stays within the buffer and still terminates the text.
  std::snprintf(text, sizeof text, "HTTP Status Code: %ld, tag = %s", statusCode, tag.c_str());
  return text;
}

void GoogleAnalytics::call_google_analytics(const std::string& screenName) {
  const GameConfig& config = gameConfig();
  if (!config.analyticsEnabled) {
    engine::log("analytics off: no hit for %s", screenName.c_str());
    return;
  }
  engine::HttpClient* client = engine::services().http;
  if (!client) {
    engine::log("no HTTP client: no hit for %s", screenName.c_str());
    return;
  }
  engine::Ptr<engine::HttpRequest> request = engine::HttpRequest::create();
  request->setMethod(engine::HttpRequest::Method::Get);
  // The host is read from the configuration for each hit, so a change made by applyLaunchOptions
  // holds from the next hit on.
  request->setUrl(hitUrl(config.analyticsHost, screenName));
  request->setTag(kRequestTag);
  request->setCompletion(this, &GoogleAnalytics::onHttpRequestCompleted);
  client->send(std::move(request));
}

void GoogleAnalytics::onHttpRequestCompleted(engine::HttpClient*, engine::HttpResponse* response) {
  if (!response) return;
  const engine::HttpRequest* request = response->request();
  // A response without a request gives an empty tag, which skips the "completed" line but still
  // goes into the status text.
  const std::string tag = request ? request->tag() : std::string();
  if (!tag.empty()) engine::log("%s completed", tag.c_str());

  const long code = response->statusCode();
  engine::log("response code: %ld", code);
  engine::log("response code: %s", statusText(code, tag).c_str());
  // This looks at the status code alone; whether the body is dumped depends on succeeded() below.
  if (code == 200) engine::log("Success. Thank You");

  if (!response->succeeded()) {
    engine::log("response failed");
    engine::log("error buffer: %s", response->errorText().c_str());
    return;
  }
  // The body goes to standard output, not to the log. Platforms that use standard output for
  // something else point it elsewhere.
  static constexpr char kPrefix[] = "Http Test, dump data: ";
  const std::string& body = response->body();
  // The array's size counts the terminating zero, so one is taken off to keep it out of the
  // output.
  std::fwrite(kPrefix, 1, sizeof kPrefix - 1, stdout);
  // Written by length, so a body with zero bytes in it comes out whole, which "%s" would cut
  // short.
  std::fwrite(body.data(), 1, body.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}
