/*
 * Keeps settings in memory and mirrors them to one file. The constructor loads the file; find()
 * and store() then work on values_ alone, and store() marks it dirty so that flush() or the
 * destructor writes the whole map through save(). A failed save leaves it dirty for a later flush.
 * Nothing is locked, so calls must not overlap between threads.
 */
#include "platform/common/file_user_defaults.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "engine/base/log.h"
#include "engine/services/store_file.h"

namespace platform {
namespace {

// Larger files are not ours; only their first part is read.
constexpr size_t kMaxFileSize = 16u << 20;

// Call it straight after the failing step, before another call can change errno.
std::string errnoText(const char* step) {
  return std::string(step) + ": " + std::strerror(errno);
}

// mkdir -p.
bool makeDirectories(const std::string& dir) {
  if (dir.empty()) return true;
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  size_t slash = dir.find_last_of('/');
  // Parents come first: "a/b/c" makes "a", then "a/b". A slash at position 0 is the root, which
  // needs no making.
  if (slash != std::string::npos && slash > 0 && !makeDirectories(dir.substr(0, slash))) {
    return false;
  }
  // EEXIST covers another process making the directory since the stat() above.
  return ::mkdir(dir.c_str(), 0755) == 0 || errno == EEXIST;
}

// write() may take only part of the text, so it is repeated from where it stopped; an interrupted
// call is simply tried again.
bool writeAll(int fd, const std::string& text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

FileUserDefaults::FileUserDefaults(std::string directory) : directory_(std::move(directory)) {
  while (directory_.size() > 1 && directory_.back() == '/') directory_.pop_back();
  // "saves/" gives "saves/UserDefaults.jsonl" and an empty name gives "./UserDefaults.jsonl".
  path_ = (directory_.empty() ? std::string(".") : directory_) + "/" + kFileName;
  load();
}

FileUserDefaults::~FileUserDefaults() {
  flush();
}

const engine::StoreValue* FileUserDefaults::find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void FileUserDefaults::store(std::string_view key, engine::StoreValue value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
  dirty_ = true;
}

void FileUserDefaults::load() {
  int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // A file that does not exist yet is normal and not logged.
    if (errno != ENOENT)
      engine::log("UserDefaults: cannot read %s: %s", path_.c_str(), std::strerror(errno));
    return;
  }
  std::string text;
  bool truncated = false, failed = false;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      failed = true;
      break;
    }
    if (n == 0) break;
    // With 100 bytes left below the limit, a read of 65536 keeps 100 and counts as truncated. A
    // file of exactly 16 MiB does not, as the next read returns 0.
    size_t take = std::min(static_cast<size_t>(n), kMaxFileSize - text.size());
    text.append(buffer, take);
    if (take < static_cast<size_t>(n)) {
      truncated = true;
      break;
    }
  }
  ::close(fd);
  if (failed) {
    engine::log("UserDefaults: cannot read %s: %s; starting empty", path_.c_str(),
                std::strerror(errno));
    return;
  }
  engine::StoreFileContents contents = engine::parseStoreFile(text);
  values_ = std::move(contents.values);
  if (truncated || contents.badEntries > 0) {
    engine::log(
        "UserDefaults: %s is damaged: %s%zu invalid entr%s skipped (first at %s); kept %zu "
        "valid entr%s",
        path_.c_str(), truncated ? "larger than 16 MiB, only the start read; " : "",
        contents.badEntries, contents.badEntries == 1 ? "y" : "ies",
        contents.firstProblem.empty() ? "none" : contents.firstProblem.c_str(), values_.size(),
        values_.size() == 1 ? "y" : "ies");
  }
}

void FileUserDefaults::flush() {
  if (!dirty_) return;
  std::string failure;
  if (save(failure)) {
    dirty_ = false;
    failureLogged_ = false;
  } else if (!failureLogged_) {
    // Logged once until a flush succeeds again; the values stay in memory for the next try.
    failureLogged_ = true;
    engine::log("UserDefaults: cannot save %s: %s", path_.c_str(), failure.c_str());
  }
}

// Each step runs only if those before it succeeded, so the old file stays untouched until the
// rename; `failure` names the first step that failed.
bool FileUserDefaults::save(std::string& failure) {
  if (!makeDirectories(directory_)) {
    failure = errnoText("cannot make the directory");
    return false;
  }
  const std::string text = engine::formatStoreFile(values_);
  const std::string temp = path_ + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    failure = errnoText("open temporary file");
    return false;
  }
  bool ok = writeAll(fd, text);
  if (!ok) failure = errnoText("write");
  // Without this the rename could reach the disk before the data, and a crash would leave an
  // incomplete file.
  if (ok && ::fsync(fd) != 0) ok = false, failure = errnoText("fsync");
  // The descriptor is closed in any case, but its error counts only when nothing failed earlier.
  if (::close(fd) != 0 && ok) ok = false, failure = errnoText("close");
  if (ok && ::rename(temp.c_str(), path_.c_str()) != 0) ok = false, failure = errnoText("rename");
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself must reach the disk too.
  int dirFd =
      ::open(directory_.empty() ? "." : directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Failing to open the directory does not fail the save: the new file is already in place.
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

}  // namespace platform
