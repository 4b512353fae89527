// A float as the shortest decimal text that reads back as exactly that float: 0.3f becomes "0.3",
// not "0.30000001192092896". The settings file and the event logs use it so their text stays
// readable and the same on every machine.
#pragma once

#include <charconv>
#include <cmath>
#include <string>

namespace engine {

// Empty for NaN and infinities.
inline std::string shortestFloatText(float value) {
  if (!std::isfinite(value)) return {};
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return {};
  return std::string(buffer, end);
}

}  // namespace engine
