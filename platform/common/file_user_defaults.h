// The user-defaults store kept in one file, "UserDefaults.jsonl", in a given directory (the format
// is in engine/services/store_file.h).
//
// The file is read once, at construction; a damaged file is reported once in the log and every
// valid entry in it is kept. flush() replaces the file atomically: the new text goes to a temporary
// file in the same directory, which is synced, renamed over the old file, and the directory is
// synced, so after a crash at any moment the file holds either the previous or the new contents.
#pragma once

#include <string>

#include "engine/services/user_defaults.h"

namespace platform {

class FileUserDefaults : public engine::UserDefaults {
 public:
  static constexpr const char* kFileName = "UserDefaults.jsonl";

  // The directory is made (with its parents) on the first flush if it does not exist.
  explicit FileUserDefaults(std::string directory);
  // Flushes what is not saved yet.
  ~FileUserDefaults() override;

  // Writes the file when something changed since the last successful flush.
  void flush() override;

  const std::string& path() const { return path_; }
  const engine::StoreMap& values() const { return values_; }

 protected:
  const engine::StoreValue* find(std::string_view key) const override;
  void store(std::string_view key, engine::StoreValue value) override;

 private:
  void load();
  bool save(std::string& failure);

  std::string directory_, path_;
  engine::StoreMap values_;
  bool dirty_ = false;
  bool failureLogged_ = false;
};

}  // namespace platform
