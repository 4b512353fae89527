// The user-defaults store: a small persisted key-value map of bools, ints, floats and strings.
//
// A key that was never written reads as false, 0, 0.0f or "". Numbers convert between the three
// numeric types on reading (a stored int 1 reads as true and 1.0f); a string never reads as a
// number, nor a number as a string. Every write is reported to the write observer, which the
// headless runner turns into `store` events. Used on the engine thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using StoreValue = std::variant<bool, int32_t, float, std::string>;
using StoreMap = std::map<std::string, StoreValue, std::less<>>;

// "bool", "int", "float" or "string".
const char* storeTypeName(const StoreValue& value);

class UserDefaults {
 public:
  // Told of every write: the key and the value as stored.
  using WriteObserver = std::function<void(const std::string& key, const StoreValue& value)>;

  UserDefaults() = default;
  UserDefaults(const UserDefaults&) = delete;
  UserDefaults& operator=(const UserDefaults&) = delete;
  virtual ~UserDefaults() = default;

  bool getBool(std::string_view key) const;
  int32_t getInt(std::string_view key) const;
  float getFloat(std::string_view key) const;
  std::string getString(std::string_view key) const;

  void setBool(std::string_view key, bool value);
  void setInt(std::string_view key, int32_t value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string value);

  // Makes every write so far durable. Failures are logged; the values stay in memory.
  virtual void flush() = 0;

  void setWriteObserver(WriteObserver observer) { observer_ = std::move(observer); }

 protected:
  virtual const StoreValue* find(std::string_view key) const = 0;
  virtual void store(std::string_view key, StoreValue value) = 0;

 private:
  void set(std::string_view key, StoreValue value);

  WriteObserver observer_;
};

// Keeps the values in memory only; flush() does nothing. For tests and tools.
class MemoryUserDefaults : public UserDefaults {
 public:
  void flush() override { ++flushCount_; }
  const StoreMap& values() const { return values_; }
  int flushCount() const { return flushCount_; }

 protected:
  const StoreValue* find(std::string_view key) const override;
  void store(std::string_view key, StoreValue value) override;

 private:
  StoreMap values_;
  int flushCount_ = 0;
};

}  // namespace engine
