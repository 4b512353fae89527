#include "engine/texture/texture_cache.h"

#include <cstdio>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/texture/png.h"

namespace engine {

TextureCache& TextureCache::instance() {
  static TextureCache* cache = new TextureCache;
  return *cache;
}

ImageFrame TextureCache::frameForFile(std::string_view file) {
  std::string key(file);
  if (auto it = frames_.find(key); it != frames_.end()) return it->second;

  ImageFrame frame;
  std::string path = assetPath(file);
  std::optional<std::pair<int, int>> size;
  if (!path.empty()) {
    // The header is in the first 24 bytes.
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
      uint8_t head[24];
      size_t n = std::fread(head, 1, sizeof head, f);
      std::fclose(f);
      size = pngSize(head, n);
    }
  }
  if (size) {
    frame.texture = Texture::fromFile(size->first, size->second, path, key);
    frame.rect = Rect(0, 0, float(size->first), float(size->second));
    frame.size = Size(float(size->first), float(size->second));
  } else {
    // Logged once: the failed lookup is cached like a found one.
    log("image not found: %s", key.c_str());
    if (!placeholder_) {
      const int n = kPlaceholderSize;
      std::vector<uint8_t> px(size_t(n) * n * 4);
      for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
          bool on = ((x / 8) + (y / 8)) % 2 == 0;
          uint8_t* p = &px[(size_t(y) * n + x) * 4];
          p[0] = on ? 255 : 60, p[1] = on ? 0 : 60, p[2] = on ? 255 : 60, p[3] = 255;
        }
      placeholder_ = Texture::fromPixels(n, n, std::move(px), "<missing>");
    }
    frame.texture = placeholder_;
    frame.rect = Rect(0, 0, float(kPlaceholderSize), float(kPlaceholderSize));
    frame.size = Size(float(kPlaceholderSize), float(kPlaceholderSize));
    frame.missing = true;
  }
  frames_.emplace(std::move(key), frame);
  return frame;
}

void TextureCache::removeAll() {
  frames_.clear();
  placeholder_ = nullptr;
}

void TextureCache::forEachTexture(const std::function<void(Texture&)>& fn) {
  for (auto& [name, frame] : frames_)
    if (frame.texture) fn(*frame.texture);
  if (placeholder_) fn(*placeholder_);
}

}  // namespace engine
