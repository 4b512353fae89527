/*
 * Formats diagnostic lines and passes them to a replaceable sink, or to standard error while none
 * is set. One mutex covers both replacing and calling the sink, so threads take turns line by
 * line.
 */
#include "engine/base/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>

namespace engine {
namespace {

// Recursive: a sink may itself log.
std::recursive_mutex& sinkMutex() {
  static std::recursive_mutex m;
  return m;
}
LogSink& currentSink() {
  static LogSink sink;
  return sink;
}

}  // namespace

LogSink setLogSink(LogSink sink) {
  std::lock_guard lock(sinkMutex());
  return std::exchange(currentSink(), std::move(sink));
}

void logLine(std::string_view line) {
  std::lock_guard lock(sinkMutex());
  if (currentSink()) {
    currentSink()(line);
  } else {
    // The precision bounds the read, as a string_view need not end in a null.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  }
}

void log(const char* format, ...) {
  char buffer[4096];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n < 0) return;
  // vsnprintf returns the uncut length: 5000 becomes 4095 here, the terminating null left out.
  size_t len = static_cast<size_t>(n) < sizeof buffer ? static_cast<size_t>(n) : sizeof buffer - 1;
  logLine(std::string_view(buffer, len));
}

}  // namespace engine
