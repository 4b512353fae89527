// Collects the engine log while it lives, and puts the previous sink back afterwards.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/log.h"

namespace pmtest {

class LogCapture {
 public:
  LogCapture() {
    previous_ = engine::setLogSink([this](std::string_view line) { lines_.emplace_back(line); });
  }
  ~LogCapture() { engine::setLogSink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  void clear() { lines_.clear(); }
  // Lines that contain `part`.
  size_t count(std::string_view part) const {
    size_t n = 0;
    for (const auto& l : lines_) n += l.find(part) != std::string::npos;
    return n;
  }

 private:
  engine::LogSink previous_;
  std::vector<std::string> lines_;
};

}  // namespace pmtest
