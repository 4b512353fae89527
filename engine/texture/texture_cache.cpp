#include "engine/texture/texture_cache.h"

#include <cstdio>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/render/texture_atlas.h"
#include "engine/texture/png.h"

namespace engine {

TextureCache& TextureCache::instance() {
  static TextureCache* cache = new TextureCache;
  return *cache;
}

ImageFrame TextureCache::place(const Ptr<Texture>& image, bool missing) {
  ImageFrame frame;
  const float w = float(image->pixelsWide()), h = float(image->pixelsHigh());
  frame.size = Size(w, h);
  frame.missing = missing;
  std::optional<TextureAtlas::Placement> placed;
  if (atlasEnabled_) placed = TextureAtlas::instance().add(image);
  if (placed) {
    frame.texture = placed->page;
    frame.rect = placed->rect;
  } else {
    frame.texture = image;
    frame.rect = Rect(0, 0, w, h);
  }
  return frame;
}

const TextureCache::Entry& TextureCache::placeholder() {
  if (!placeholder_.image) {
    const int n = kPlaceholderSize;
    std::vector<uint8_t> px(size_t(n) * n * 4);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        bool on = ((x / 8) + (y / 8)) % 2 == 0;
        uint8_t* p = &px[(size_t(y) * n + x) * 4];
        p[0] = on ? 255 : 60, p[1] = on ? 0 : 60, p[2] = on ? 255 : 60, p[3] = 255;
      }
    placeholder_.image = Texture::fromPixels(n, n, std::move(px), "<missing>");
    placeholder_.frame = place(placeholder_.image, true);
  }
  return placeholder_;
}

ImageFrame TextureCache::frameForFile(std::string_view file) {
  std::string key(file);
  if (auto it = entries_.find(key); it != entries_.end()) return it->second.frame;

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
  Entry entry;
  if (size) {
    entry.image = Texture::fromFile(size->first, size->second, path, key);
    entry.frame = place(entry.image, false);
  } else {
    // Logged once: the failed lookup is cached like a found one.
    log("image not found: %s", key.c_str());
    entry = placeholder();
  }
  return entries_.emplace(std::move(key), std::move(entry)).first->second.frame;
}

Ptr<Texture> TextureCache::textureForFile(std::string_view file) {
  frameForFile(file);
  return entries_.find(std::string(file))->second.image;
}

void TextureCache::removeAll() {
  entries_.clear();
  placeholder_ = {};
  TextureAtlas::instance().clear();
}

void TextureCache::forEachTexture(const std::function<void(Texture&)>& fn) {
  for (auto& [name, entry] : entries_)
    if (entry.image != placeholder_.image) fn(*entry.image);
  if (placeholder_.image) fn(*placeholder_.image);
  const TextureAtlas& atlas = TextureAtlas::instance();
  for (size_t i = 0; i < atlas.pageCount(); ++i) fn(*atlas.page(i)->texture());
}

}  // namespace engine
