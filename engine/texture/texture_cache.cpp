/*
 * Maps file names to shared textures and hands out frames that cover them whole. A lookup that
 * misses goes through load(), which reads the PNG header, builds a file texture and starts its
 * decode; if that fails, frameForFile() stores a copy of the placeholder entry under the name,
 * while decodeAhead() stores nothing. Decodes under way are also listed in ahead_ by weak
 * reference, so that list keeps no image alive. Release goes by reference counts, so each extra
 * Ptr to a texture delays it.
 */
#include "engine/texture/texture_cache.h"

#include <cstdio>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/render/texture_atlas.h"
#include "engine/services/services.h"
#include "engine/texture/pkm.h"
#include "engine/texture/png.h"

namespace engine {

// Allocated once and never deleted, so no destructor of the cache runs at program exit.
TextureCache& TextureCache::instance() {
  static TextureCache* cache = new TextureCache;
  return *cache;
}

ImageFrame TextureCache::place(const Ptr<Texture>& image, bool missing) {
  ImageFrame frame;
  const float w = float(image->pixelsWide()), h = float(image->pixelsHigh());
  frame.texture = image;
  frame.rect = Rect(0, 0, w, h);
  frame.size = Size(w, h);
  frame.missing = missing;
  // An image with an ETC1 companion is a texture of its own: pages hold RGBA8.
  image->atlasEligible = atlasEnabled_ && !image->hasEtc1Companion() &&
                         TextureAtlas::fits(image->pixelsWide(), image->pixelsHigh());
  return frame;
}

const TextureCache::Entry& TextureCache::placeholder() {
  if (!placeholder_.frame.texture) {
    const int n = kPlaceholderSize;
    std::vector<uint8_t> px(size_t(n) * n * 4);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Squares of 8 pixels: (0,0) sums to 0 and is magenta, (8,0) sums to 1 and is grey, (8,8)
        // sums to 2 and is magenta again.
        bool on = ((x / 8) + (y / 8)) % 2 == 0;
        uint8_t* p = &px[(size_t(y) * n + x) * 4];
        p[0] = on ? 255 : 60, p[1] = on ? 0 : 60, p[2] = on ? 255 : 60, p[3] = 255;
      }
    placeholder_.frame = place(Texture::fromPixels(n, n, std::move(px), "<missing>"), true);
  }
  return placeholder_;
}

// A readable header is enough for an entry: a file whose body turns out corrupt keeps it, and its
// texture becomes transparent when decoded. Null leaves the cache untouched and logs nothing, so
// the caller decides what a miss means.
const TextureCache::Entry* TextureCache::load(const std::string& key) {
  std::string path = assetPath(key);
  std::optional<std::pair<int, int>> size;
  if (!path.empty()) {
    // The header is in the first 24 bytes.
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
      uint8_t head[24];
      size_t n = std::fread(head, 1, sizeof head, f);
      std::fclose(f);
      // A file shorter than 24 bytes passes its real length, n, not the buffer's.
      size = pngSize(head, n);
    }
  }
  if (!size) return nullptr;
  Entry entry;
  std::string etc1 = etc1CompanionPath(path);
  // The colour-only companion is looked for only when there is no opaque one; with neither, etc1
  // stays empty and colourOnly is false.
  const bool colourOnly = etc1.empty() && !(etc1 = etc1ColourCompanionPath(path)).empty();
  entry.frame = place(
      Texture::fromFile(size->first, size->second, path, key, std::move(etc1), colourOnly), false);
  // Decoded ahead of the first draw where the platform offers background work.
  entry.frame.texture->prefetch();
  if (entry.frame.texture->prefetching()) ahead_.emplace_back(entry.frame.texture.get());
  // The pointer survives later insertions, since an unordered_map does not move its elements when
  // it rehashes; erasing the entry ends it.
  return &entries_.emplace(key, std::move(entry)).first->second;
}

ImageFrame TextureCache::frameForFile(std::string_view file) {
  std::string key(file);
  if (auto it = entries_.find(key); it != entries_.end()) return it->second.frame;
  if (const Entry* entry = load(key)) return entry->frame;
  // Logged once: the failed lookup is cached like a found one.
  log("image not found: %s", key.c_str());
  return entries_.emplace(std::move(key), placeholder()).first->second.frame;
}

ImagesAhead TextureCache::decodeAhead(const std::vector<std::string>& files) {
  ImagesAhead set;
  if (!services().work) return set;
  set.images_.reserve(files.size());
  for (const std::string& file : files) {
    const Entry* entry = nullptr;
    if (auto it = entries_.find(file); it != entries_.end())
      entry = &it->second;
    else
      entry = load(file);
    if (entry && !entry->frame.missing) set.images_.push_back(entry->frame.texture);
  }
  return set;
}

Ptr<Texture> TextureCache::textureForFile(std::string_view file) {
  frameForFile(file);
  // The call above has left an entry for this name, if only the placeholder's, so find() cannot
  // fail here.
  return entries_.find(std::string(file))->second.frame.texture;
}

std::vector<WeakPtr<Texture>> TextureCache::takeDecodedAhead() {
  std::vector<WeakPtr<Texture>> ready;
  std::erase_if(ahead_, [&](const WeakPtr<Texture>& t) {
    const Texture* texture = t.get();
    if (!texture || !texture->prefetching()) return true;  // gone, or drawn already
    if (!texture->pixelsReady()) return false;
    ready.push_back(t);
    return true;
  });
  return ready;
}

void TextureCache::removeAll() {
  entries_.clear();
  ahead_.clear();
  placeholder_ = {};
  TextureAtlas::instance().clear();
}

size_t TextureCache::releaseUnusedImages() {
  TextureAtlas& atlas = TextureAtlas::instance();
  const size_t before = entries_.size();
  // On a page with no other holder the count is 2, within 1 + 1, and the image goes; one sprite's
  // frame makes it 3 and it stays.
  std::erase_if(entries_, [](const auto& item) {
    const ImageFrame& frame = item.second.frame;
    // Held only by the cache's frame and, while it is on a page, the page.
    return !frame.missing &&
           frame.texture->referenceCount() <= 1 + (frame.texture->atlasPage ? 1 : 0);
  });
  // Runs after the entries are erased, so that the cache's own references no longer count.
  atlas.releaseUnused();
  return before - entries_.size();
}

void TextureCache::forEachTexture(const std::function<void(Texture&)>& fn) {
  // Missing images share the placeholder's texture, so they are skipped here and it is visited
  // once below. The callback must not add or remove entries during this loop.
  for (auto& [name, entry] : entries_)
    if (entry.frame.texture != placeholder_.frame.texture) fn(*entry.frame.texture);
  if (placeholder_.frame.texture) fn(*placeholder_.frame.texture);
  const TextureAtlas& atlas = TextureAtlas::instance();
  for (size_t i = 0; i < atlas.pageCount(); ++i) fn(*atlas.page(i)->texture());
}

}  // namespace engine
