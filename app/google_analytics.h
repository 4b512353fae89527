// One analytics hit per screen shown. Each screen adds a sender to itself as a child and asks it
// once to send the hit with the screen's name; the request keeps the sender alive until the
// completion has run, even after the screen is gone.
//
// The hit is a Measurement Protocol "appview" sent as a plain HTTP GET to
// gameConfig().analyticsHost, fire-and-forget: the answer only produces log lines. With
// gameConfig().analyticsEnabled false no request is made at all.
#pragma once

#include <string>

#include "engine/scene/scene.h"
#include "engine/services/http.h"

class GoogleAnalytics : public engine::Layer {
 public:
  static engine::Ptr<GoogleAnalytics> create();
  bool init() override;

  // Screen names hold only letters, digits and underscores; they go into the URL as they are.
  void call_google_analytics(const std::string& screenName);
  void onHttpRequestCompleted(engine::HttpClient* sender, engine::HttpResponse* response);

  // The hit's URL for a screen name on the current window size.
  static std::string hitUrl(const std::string& host, const std::string& screenName);
  // The same for a given window size (truncated to whole pixels).
  static std::string hitUrl(const std::string& host, const std::string& screenName, float width,
                            float height);
  // "HTTP Status Code: <code>, tag = <tag>", cut to fit a 64-byte buffer (63 characters).
  static std::string statusText(long statusCode, const std::string& tag);

  // The request's tag.
  static constexpr const char* kRequestTag = "POST test1";

 protected:
  GoogleAnalytics() = default;
};
