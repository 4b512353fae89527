// A small HTTP/1.1 server on 127.0.0.1 for tests and benchmarks: it records every request byte for
// byte (the request line, headers and body) and answers with what a handler returns. Connections
// are kept alive; a reply with answer = false keeps the connection open without ever answering,
// which is how tests reach a client's timeout.
//
// shared/ holds what tests and benchmarks share (tests/fixtures/ keeps the fixtures only tests
// use).
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace pmtest {

struct RecordedHttpRequest {
  std::string requestLine;  // "GET /collect?v=1 HTTP/1.1", without the line end
  std::string method, target;
  std::vector<std::pair<std::string, std::string>> headers;  // names as sent
  std::string body;

  // The first header of that name (case-insensitive), or empty.
  std::string header(std::string_view name) const {
    for (const auto& [n, v] : headers) {
      if (n.size() == name.size() &&
          std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) ==
                   std::tolower(static_cast<unsigned char>(b));
          })) {
        return v;
      }
    }
    return {};
  }
};

struct HttpReply {
  int status = 200;
  std::string body = "ok";
  bool answer = true;  // false: never answer, keep the connection open until the client leaves
};

class LoopbackHttpServer {
 public:
  using Handler = std::function<HttpReply(const RecordedHttpRequest&)>;

  explicit LoopbackHttpServer(Handler handler = {}) : handler_(std::move(handler)) {
    if (::pipe(wake_) != 0) throw std::runtime_error("pipe failed");
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listen_ < 0) throw std::runtime_error("socket failed");
    int one = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listen_, 64) != 0 ||
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
      throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
  }

  ~LoopbackHttpServer() {
    char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(wake_[1], &byte, 1);  // stays readable: wakes everyone
    acceptor_.join();
    std::vector<std::thread> connections;
    {
      std::lock_guard lock(mutex_);
      connections.swap(connections_);
    }
    for (auto& t : connections) t.join();
    ::close(listen_);
    ::close(wake_[0]);
    ::close(wake_[1]);
  }

  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  uint16_t port() const { return port_; }
  // "http://127.0.0.1:PORT" followed by the path (with its query).
  std::string url(std::string_view pathAndQuery = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(pathAndQuery);
  }

  std::vector<RecordedHttpRequest> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  // Waits until `count` requests have arrived; false when `limit` ran out first.
  bool waitForRequests(size_t count,
                       std::chrono::milliseconds limit = std::chrono::seconds(10)) const {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, limit, [&] { return requests_.size() >= count; });
  }

 private:
  void acceptLoop() {
    for (;;) {
      pollfd fds[2] = {{listen_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (fds[1].revents) return;
      if (!(fds[0].revents & POLLIN)) continue;
      int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      std::lock_guard lock(mutex_);
      connections_.emplace_back([this, fd] {
        serve(fd);
        ::close(fd);
      });
    }
  }

  // Reads more bytes into `buffer`; false when the peer closed or the server stops.
  bool readMore(int fd, std::string& buffer) {
    for (;;) {
      pollfd fds[2] = {{fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      if (fds[1].revents) return false;
      char chunk[16384];
      ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      buffer.append(chunk, static_cast<size_t>(n));
      return true;
    }
  }

  void serve(int fd) {
    std::string buffer;
    for (;;) {
      size_t headerEnd;
      while ((headerEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
        if (!readMore(fd, buffer)) return;
      }
      RecordedHttpRequest request = parseHead(std::string_view(buffer).substr(0, headerEnd));
      buffer.erase(0, headerEnd + 4);
      size_t length = 0;
      if (std::string cl = request.header("Content-Length"); !cl.empty()) {
        length = std::stoul(cl);
      }
      while (buffer.size() < length) {
        if (!readMore(fd, buffer)) return;
      }
      request.body = buffer.substr(0, length);
      buffer.erase(0, length);

      HttpReply reply = handler_ ? handler_(request) : HttpReply{};
      {
        std::lock_guard lock(mutex_);
        requests_.push_back(std::move(request));
      }
      arrived_.notify_all();
      if (!reply.answer) {
        while (readMore(fd, buffer)) {
        }
        return;
      }
      std::string out =
          "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) +
          "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(reply.body.size()) +
          "\r\n\r\n" + reply.body;
      for (size_t sent = 0; sent < out.size();) {
        ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
      }
    }
  }

  static RecordedHttpRequest parseHead(std::string_view head) {
    RecordedHttpRequest r;
    size_t lineEnd = head.find("\r\n");
    r.requestLine = std::string(head.substr(0, lineEnd));
    size_t sp1 = r.requestLine.find(' ');
    size_t sp2 = r.requestLine.rfind(' ');
    if (sp1 != std::string::npos && sp2 > sp1) {
      r.method = r.requestLine.substr(0, sp1);
      r.target = r.requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    }
    while (lineEnd != std::string_view::npos) {
      size_t start = lineEnd + 2;
      lineEnd = head.find("\r\n", start);
      std::string_view line = head.substr(
          start, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - start);
      size_t colon = line.find(':');
      if (colon == std::string_view::npos) continue;
      std::string_view value = line.substr(colon + 1);
      while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
      r.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    }
    return r;
  }

  static const char* reason(int status) {
    switch (status) {
      case 200:
        return "OK";
      case 404:
        return "Not Found";
      case 500:
        return "Internal Server Error";
      default:
        return "Status";
    }
  }

  Handler handler_;
  int listen_ = -1;
  int wake_[2] = {-1, -1};
  uint16_t port_ = 0;
  std::thread acceptor_;
  mutable std::mutex mutex_;
  mutable std::condition_variable arrived_;
  std::vector<RecordedHttpRequest> requests_;
  std::vector<std::thread> connections_;
};

// A port on 127.0.0.1 where nothing listens: connecting is refused. The socket stays bound (without
// listening) for the object's life, so no other program can take the port meanwhile.
class RefusingPort {
 public:
  RefusingPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
      throw std::runtime_error("cannot bind on 127.0.0.1");
    }
    port_ = ntohs(addr.sin_port);
  }
  ~RefusingPort() { ::close(fd_); }
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;

  uint16_t port() const { return port_; }
  std::string url(std::string_view pathAndQuery = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(pathAndQuery);
  }

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
};

}  // namespace pmtest
