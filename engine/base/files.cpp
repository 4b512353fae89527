/*
 * Maps resource names to paths below one process-wide root and reads whole files. The existence
 * check and the asset read both go through assetPath, and both take its empty result as a refusal.
 */
#include "engine/base/files.h"

#include <sys/stat.h>
#include <fstream>
#include <iterator>

namespace engine {
namespace {
std::string& root() {
  static std::string r = "assets";
  return r;
}
}  // namespace

void setAssetRoot(std::string r) {
  root() = std::move(r);
}
const std::string& assetRoot() {
  return root();
}

std::string assetPath(std::string_view name) {
  if (name.empty() || name.front() == '/') return {};
  // Refuse any ".." path component.
  size_t start = 0;
  // The <= also examines an empty last component, as in "a/". "a/../b" yields "a", then "..", and
  // is refused; "a..b" passes, since whole components are compared.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return {};
    start = end + 1;
  }
  std::string path = root();
  // Root "assets" and "a.png" give "assets/a.png"; an empty root leaves the name relative to the
  // working directory.
  if (!path.empty() && path.back() != '/') path += '/';
  path.append(name);
  return path;
}

bool assetExists(std::string_view name) {
  std::string path = assetPath(name);
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::vector<uint8_t>> readFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return data;
}

std::optional<std::vector<uint8_t>> readAsset(std::string_view name) {
  std::string path = assetPath(name);
  if (path.empty()) return std::nullopt;
  return readFileBytes(path);
}

}  // namespace engine
