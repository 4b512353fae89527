#include "platform/common/event_log.h"

#include <cmath>

namespace platform {

EventLog::EventLog(std::FILE* out) : out_(out) {}

namespace {

nlohmann::ordered_json head(const EventLog::Clock& clock, const char* ev) {
  // Virtual time is a whole number of 1/60 s frames; round to microseconds so that the text is
  // stable across compilers and libraries.
  double t = clock ? clock() : 0.0;
  t = std::round(t * 1e6) / 1e6;
  nlohmann::ordered_json line;
  line["t"] = t;
  line["ev"] = ev;
  return line;
}

}  // namespace

void EventLog::emit(const char* ev, nlohmann::json fields) {
  nlohmann::ordered_json line = head(clock_, ev);
  for (auto& [key, value] : fields.items()) line[key] = value;
  write(line);
}

void EventLog::emitOrdered(const char* ev, const nlohmann::ordered_json& fields) {
  nlohmann::ordered_json line = head(clock_, ev);
  for (auto& [key, value] : fields.items()) line[key] = value;
  write(line);
}

void EventLog::write(const nlohmann::ordered_json& line) {
  if (out_) {
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::fwrite(text.data(), 1, text.size(), out_);
    std::fputc('\n', out_);
    std::fflush(out_);
  }
  if (keep_) events_.push_back(nlohmann::json(line));
}

}  // namespace platform
