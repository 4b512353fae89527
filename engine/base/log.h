// The engine log: one sink for every diagnostic line. The desktop player writes to standard error,
// the headless runner turns each line into a `log` event.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

using LogSink = std::function<void(std::string_view line)>;

// Replaces the sink (null restores the default, standard error). Returns the previous sink.
LogSink setLogSink(LogSink sink);

// printf-style; the line is cut at 4 KiB. A trailing newline is not needed.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logLine(std::string_view line);

}  // namespace engine
