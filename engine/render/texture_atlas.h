// Atlas pages: images that are shown together share one GL texture, so that a screen of sprites
// draws in a few calls. Images are placed at load time (only their size is known then) on
// 2048 x 2048 pages with a skyline packer; a page holds no pixels of its own: when the renderer
// first binds it, it decodes the images placed on it and uploads each into its rectangle, with the
// image's edge pixels repeated into a border so that filtering never reads a neighbour.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/texture/texture.h"

namespace engine {

class AtlasPage {
 public:
  struct Entry {
    Ptr<Texture> image;  // the image's own texture: its size and (lazily decoded) pixels
    int x = 0, y = 0;    // top-left of the image in the page, in pixels
  };

  AtlasPage(int size, int index);
  // The texture sprites draw with. Its pixels are never decoded: they live in the entries.
  Texture* texture() const { return texture_.get(); }
  const Ptr<Texture>& texturePtr() const { return texture_; }
  const std::vector<Entry>& entries() const { return entries_; }
  int size() const { return size_; }

  // Finds room for a w x h block (border included); the block's top-left, or nullopt.
  std::optional<std::pair<int, int>> place(int w, int h);
  void addEntry(Entry e) { entries_.push_back(std::move(e)); }
  // Fraction of the page covered by placed blocks.
  float occupancy() const { return float(used_) / (float(size_) * float(size_)); }

  // Renderer bookkeeping: how many entries are in the page's GL texture (of the context the
  // texture's glGeneration names).
  size_t uploadedEntries = 0;

 private:
  // The skyline: top edges of the filled area, left to right, covering the page's width.
  struct Segment {
    int x, y, width;
  };
  int size_;
  Ptr<Texture> texture_;
  std::vector<Entry> entries_;
  std::vector<Segment> skyline_;
  long long used_ = 0;
};

class TextureAtlas {
 public:
  static constexpr int kPageSize = 2048;
  // Border around each image, filled with copies of its edge pixels.
  static constexpr int kBorder = 2;

  struct Placement {
    Ptr<Texture> page;
    Rect rect;  // the image in page pixels, origin top-left
  };

  static TextureAtlas& instance();

  // Places `image` on the newest page (a new page when it is full). nullopt when the image is too
  // big for a page or empty: the caller draws it with its own texture.
  std::optional<Placement> add(const Ptr<Texture>& image);

  // The page whose texture is `texture`, or null for an ordinary texture.
  AtlasPage* pageOf(const Texture* texture) const;
  size_t pageCount() const { return pages_.size(); }
  const AtlasPage* page(size_t i) const { return pages_[i].get(); }

  // Forgets every page for new placements. Pages still drawn by a live frame stay known to
  // pageOf() until their texture is released.
  void clear();

 private:
  TextureAtlas() = default;
  void dropUnusedRetired();

  std::vector<std::unique_ptr<AtlasPage>> pages_;
  std::vector<std::unique_ptr<AtlasPage>> retired_;
  std::unordered_map<const Texture*, AtlasPage*> byTexture_;
};

}  // namespace engine
