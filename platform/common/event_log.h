// The headless runner's event stream: one JSON object per line, each with `t` (virtual seconds)
// and `ev`. Everything the game does that a test may check goes through here.
#pragma once

#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace platform {

class EventLog {
 public:
  using Clock = std::function<double()>;

  // Writes to `out` (not owned; may be null to only keep events in memory).
  explicit EventLog(std::FILE* out = nullptr);

  void setClock(Clock clock) { clock_ = std::move(clock); }
  void setKeepInMemory(bool keep) { keep_ = keep; }

  // Adds "t" and "ev" in front of the fields and writes the line. The fields follow in the order
  // of their names.
  void emit(const char* ev, nlohmann::json fields = nlohmann::json::object());
  // The same with the fields in the order given (scene dumps read better with "type" first).
  void emitOrdered(const char* ev, const nlohmann::ordered_json& fields);

  // Where lines go from now on; null writes nothing (events are still kept when asked to).
  void setOutput(std::FILE* out) { out_ = out; }

  const std::vector<nlohmann::json>& events() const { return events_; }
  void clear() { events_.clear(); }

 private:
  void write(const nlohmann::ordered_json& line);

  std::FILE* out_;
  Clock clock_;
  bool keep_ = false;
  std::vector<nlohmann::json> events_;
};

}  // namespace platform
