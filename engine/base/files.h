// Reading the app's resource files (images, particle descriptions, sounds, fonts) by the names the
// game uses. Names are looked up under the asset root; a name that tries to leave it (an absolute
// path or "..") is refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

void setAssetRoot(std::string root);
const std::string& assetRoot();

// Full path of a resource, or empty when the name is refused. Does not check that the file exists.
std::string assetPath(std::string_view name);
bool assetExists(std::string_view name);
std::optional<std::vector<uint8_t>> readAsset(std::string_view name);

// Whole file by path; nullopt when it cannot be read.
std::optional<std::vector<uint8_t>> readFileBytes(const std::string& path);

}  // namespace engine
