// Turning a float into a JSON number that reads the way it was written: 0.3f becomes 0.3, not
// 0.30000001192092896. Event logs and the settings file use it so that their text stays readable.
#pragma once

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

// Shortest decimal text that reads back as exactly `value` (empty for NaN and infinities).
inline std::string shortestFloatText(float value) {
  if (!std::isfinite(value)) return {};
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return {};
  return std::string(buffer, end);
}

// The double nearest to the shortest decimal form of `value`; null for NaN and infinities.
inline nlohmann::json floatToJson(float value) {
  std::string text = shortestFloatText(value);
  if (text.empty()) return nullptr;
  double d = 0;
  std::from_chars(text.data(), text.data() + text.size(), d);
  return d;
}

}  // namespace engine
