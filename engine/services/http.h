// HTTP requests and responses, and the client interface that performs them.
//
// A request names its completion target and callback. The target is kept alive by the request until
// the completion has run, so a screen that is replaced while its request is in flight still gets
// its answer. Every request handed to a client completes exactly once, on the engine thread: with
// the server's answer, or with a failure (no connection, timeout, client shut down).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

class HttpRequest : public Ref {
 public:
  enum class Method { Get, Post };
  // `sender` is the client that ran the request, or null once that client has been destroyed.
  using Completion = std::function<void(HttpClient* sender, HttpResponse* response)>;

  static Ptr<HttpRequest> create() { return Ptr<HttpRequest>(new HttpRequest); }

  void setMethod(Method method) { method_ = method; }
  Method method() const { return method_; }
  const char* methodName() const { return method_ == Method::Get ? "GET" : "POST"; }

  void setUrl(std::string url) { url_ = std::move(url); }
  const std::string& url() const { return url_; }

  void setTag(std::string tag) { tag_ = std::move(tag); }
  const std::string& tag() const { return tag_; }

  // Sent with POST only.
  void setBody(std::string body) { body_ = std::move(body); }
  const std::string& body() const { return body_; }

  // Extra header lines, each "Name: value".
  void setHeaders(std::vector<std::string> headers) { headers_ = std::move(headers); }
  const std::vector<std::string>& headers() const { return headers_; }

  // The request holds `target` until the completion has run.
  void setCompletion(Ref* target, Completion completion) {
    target_ = target;
    completion_ = std::move(completion);
  }
  template <class T>
  void setCompletion(T* target, void (T::*member)(HttpClient*, HttpResponse*)) {
    setCompletion(target, [target, member](HttpClient* sender, HttpResponse* response) {
      (target->*member)(sender, response);
    });
  }
  Ref* completionTarget() const { return target_.get(); }

  // Called by the client on the engine thread: runs the completion once, then lets go of the
  // target. Later calls do nothing.
  void complete(HttpClient* sender, HttpResponse* response);
  bool completed() const { return completed_; }

 private:
  HttpRequest() = default;

  Method method_ = Method::Get;
  std::string url_, tag_, body_;
  std::vector<std::string> headers_;
  Ptr<Ref> target_;
  Completion completion_;
  bool completed_ = false;
};

class HttpResponse : public Ref {
 public:
  enum class Error {
    None,        // the server answered with a 2xx status
    HttpStatus,  // the server answered with another status
    Connect,     // no connection (refused, unreachable, name not found)
    Timeout,     // the connect or total timeout ran out
    Cancelled,   // the client shut down before the answer came
    Other,       // anything else the transfer reported (bad URL, broken answer)
  };

  static Ptr<HttpResponse> create(Ptr<HttpRequest> request) {
    return Ptr<HttpResponse>(new HttpResponse(std::move(request)));
  }

  HttpRequest* request() const { return request_.get(); }

  // 0 when no answer came.
  long statusCode() const { return statusCode_; }
  const std::string& body() const { return body_; }
  bool succeeded() const { return error_ == Error::None; }
  Error error() const { return error_; }
  // Empty on success; otherwise a one-line explanation.
  const std::string& errorText() const { return errorText_; }

  void setStatusCode(long code) { statusCode_ = code; }
  void setBody(std::string body) { body_ = std::move(body); }
  void setError(Error error, std::string text) {
    error_ = error;
    errorText_ = std::move(text);
  }

 private:
  explicit HttpResponse(Ptr<HttpRequest> request) : request_(std::move(request)) {}

  Ptr<HttpRequest> request_;
  long statusCode_ = 0;
  std::string body_;
  Error error_ = Error::None;
  std::string errorText_;
};

class HttpClient {
 public:
  HttpClient() = default;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;
  virtual ~HttpClient() = default;

  // Takes the request and returns at once; the completion runs later on the engine thread.
  virtual void send(Ptr<HttpRequest> request) = 0;
};

}  // namespace engine
