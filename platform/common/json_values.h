// Engine values as the JSON of the event log: floats in their shortest decimal form, stored
// settings as their plain JSON value.
#pragma once

#include <charconv>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "engine/base/float_text.h"
#include "engine/services/user_defaults.h"

namespace platform {

// The double nearest to the shortest decimal form of `value`; null for NaN and infinities.
inline nlohmann::json floatToJson(float value) {
  std::string text = engine::shortestFloatText(value);
  if (text.empty()) return nullptr;
  double d = 0;
  engine::fromChars(text.data(), text.data() + text.size(), d);
  return d;
}

inline nlohmann::json storeValueToJson(const engine::StoreValue& value) {
  if (const float* f = std::get_if<float>(&value)) return floatToJson(*f);
  return std::visit([](const auto& v) { return nlohmann::json(v); }, value);
}

}  // namespace platform
