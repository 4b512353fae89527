/*
 * Gives typed access to one map of variants. The getters fetch the stored value through the
 * virtual find() and convert it on the way out, without changing what is stored. The setters all
 * go through set(), which hands the value to the virtual store() and then tells the observer, if
 * there is one. MemoryUserDefaults supplies find() and store() over a plain map.
 */
#include "engine/services/user_defaults.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {

// Joins several lambdas into one callable, so that std::visit picks the one whose parameter is the
// type held.
template <class... F>
struct Overload : F... {
  using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

// A float as an int: truncated toward zero; 0 when it is not finite or does not fit.
int32_t floatToInt(float f) {
  // NaN would pass the range test below, as both comparisons are false for it, and casting it to
  // an int is undefined.
  if (!std::isfinite(f)) return 0;
  // double holds both int32_t limits exactly. In float 2147483647 rounds up to 2147483648, which
  // would then pass as in range. So -2.7 gives -2 and 2147483648 gives 0.
  double d = std::trunc(static_cast<double>(f));
  if (d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max()) return 0;
  return static_cast<int32_t>(d);
}

}  // namespace

const char* storeTypeName(const StoreValue& value) {
  // Indexed by the variant's alternative, so the order must follow StoreValue.
  static constexpr const char* kNames[] = {"bool", "int", "float", "string"};
  return kNames[value.index()];
}

bool UserDefaults::getBool(std::string_view key) const {
  const StoreValue* v = find(key);
  if (!v) return false;
  // Any float but zero is true: 0.5 reads as true here although getInt() gives 0 for it.
  return std::visit(
      Overload{[](bool b) { return b; }, [](int32_t i) { return i != 0; },
               [](float f) { return f != 0.0f; }, [](const std::string&) { return false; }},
      *v);
}

int32_t UserDefaults::getInt(std::string_view key) const {
  const StoreValue* v = find(key);
  if (!v) return 0;
  return std::visit(Overload{[](bool b) { return int32_t{b}; }, [](int32_t i) { return i; },
                             [](float f) { return floatToInt(f); },
                             [](const std::string&) { return int32_t{0}; }},
                    *v);
}

float UserDefaults::getFloat(std::string_view key) const {
  const StoreValue* v = find(key);
  if (!v) return 0.0f;
  return std::visit(Overload{[](bool b) { return b ? 1.0f : 0.0f; },
                             [](int32_t i) { return static_cast<float>(i); },
                             [](float f) { return f; }, [](const std::string&) { return 0.0f; }},
                    *v);
}

std::string UserDefaults::getString(std::string_view key) const {
  const StoreValue* v = find(key);
  if (const auto* s = v ? std::get_if<std::string>(v) : nullptr) return *s;
  return {};
}

void UserDefaults::setBool(std::string_view key, bool value) {
  set(key, value);
}
void UserDefaults::setInt(std::string_view key, int32_t value) {
  set(key, value);
}
void UserDefaults::setFloat(std::string_view key, float value) {
  set(key, value);
}
void UserDefaults::setString(std::string_view key, std::string value) {
  set(key, std::move(value));
}

void UserDefaults::set(std::string_view key, StoreValue value) {
  if (!observer_) {
    store(key, std::move(value));
    return;
  }
  // Passes a copy, as the observer still needs the value. Storing comes first, so an observer that
  // reads the key back gets the new value.
  store(key, value);
  observer_(std::string(key), value);
}

const StoreValue* MemoryUserDefaults::find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void MemoryUserDefaults::store(std::string_view key, StoreValue value) {
  // Looks up by view, so a key string is built only on the first write of a key.
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
}

}  // namespace engine
