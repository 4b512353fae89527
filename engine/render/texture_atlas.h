// Atlas pages: images that are shown together share one GL texture, so that a screen of sprites
// draws in a few calls. The atlas is the renderer's business: sprites and frames always name the
// image's own texture, and the renderer, when it first draws an image that may go onto a page,
// places it there and from then on draws it from the page (its texture coordinates mapped into
// the image's rectangle). Images are placed on pages 2048 pixels wide and up to 2048 high with a
// skyline packer; a page holds no pixels of its own: when the renderer binds it, it decodes the
// images placed on it since and uploads each into its rectangle, with the image's edge pixels
// repeated into a border so that filtering never reads a neighbour.
//
// A page's GL texture is only as high as what the page holds (textureHeight: the lowest block's
// bottom, in steps of kRowStep rows): a screen whose images take a tenth of a page takes a tenth of
// its memory. It grows as images are placed lower and shrinks when the lowest ones leave; the
// renderer then makes a texture of the new height and copies the rows it keeps.
//
// Placing on first draw puts a screen's images on a page in the order they are drawn, after the
// images of the screen before it have been released (TextureCache::releaseUnusedImages), so that
// the room they leave serves the next screen: an image goes onto the first page with room for it.
// Only images up to half a page in each direction go onto pages: a full-screen background
// (1024 x 768 and its border) would leave most of a page's 16 MiB empty, and takes 3 MiB as a
// texture of its own.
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
  // The texture the renderer draws the page's images with. Its pixels are never decoded: they
  // live in the entries.
  Texture* texture() const { return texture_.get(); }
  const std::vector<Entry>& entries() const { return entries_; }
  int size() const { return size_; }

  // Finds room for a w x h block (border included); the block's top-left, or nullopt.
  std::optional<std::pair<int, int>> place(int w, int h);
  // Records an image in a block that place() gave (its top-left is the block's plus the border).
  void addEntry(Entry e);
  // Forgets the entries whose image nothing but the page holds, and gives their room back where
  // no image still on the page lies below it. Returns how many.
  size_t dropUnusedEntries();
  // Fraction of the page covered by the blocks of its entries (or placed since).
  float occupancy() const { return float(used_) / (float(size_) * float(size_)); }
  // Rows the page's GL texture needs: the bottom of its lowest block, rounded up to whole steps
  // of kRowStep (at least one step, at most the page's size).
  int textureHeight() const { return height_; }

  // Renderer bookkeeping: how many entries are in the page's GL texture (of the context the
  // texture's glGeneration names), and how many rows that texture has.
  size_t uploadedEntries = 0;
  int glHeight = 0;

 private:
  // The skyline: top edges of the filled area, left to right, covering the page's width.
  struct Segment {
    int x, y, width;
  };
  // The skyline over the blocks of the entries alone.
  void rebuildSkyline();
  // Invariants, for PM_ASSERT: the skyline runs left to right over the whole width, each segment
  // within the page; a block lies on the page, under the skyline (room already taken) and on no
  // entry's block.
  bool skylineSpansPage() const;
  bool blockIsTaken(int x, int y, int w, int h) const;
  bool blockIsFree(int x, int y, int w, int h) const;
  // The texture height for blocks reaching down to row `bottom`.
  int heightFor(int bottom) const;

  int size_;
  Ptr<Texture> texture_;
  std::vector<Entry> entries_;
  std::vector<Segment> skyline_;
  long long used_ = 0;
  int height_ = 0;
};

class TextureAtlas {
 public:
  static constexpr int kPageSize = 2048;
  // Border around each image, filled with copies of its edge pixels.
  static constexpr int kBorder = 2;
  // A page's texture height grows and shrinks in steps of this many rows.
  static constexpr int kRowStep = 64;

  static TextureAtlas& instance();

  // Whether an image of this size goes onto pages: not empty, and, border included, no wider or
  // taller than half a page.
  static bool fits(int width, int height);
  // Places the image on the first page with room for it (a new page when none has) and records
  // the page and rectangle in it (Texture::atlasPage, atlasRect). False when it does not fit.
  bool place(Texture& image);

  // The page whose texture is `texture`, or null for an ordinary texture.
  AtlasPage* pageOf(const Texture* texture) const;
  size_t pageCount() const { return pages_.size(); }
  const AtlasPage* page(size_t i) const { return pages_[i].get(); }

  // Drops the entries of images nothing else holds, and the pages left with no entry.
  void releaseUnused();
  // Takes every image off its page and drops every page; images still drawn are placed again
  // when they are next drawn.
  void clear();

 private:
  TextureAtlas() = default;
  void drop(size_t pageIndex);

  std::vector<std::unique_ptr<AtlasPage>> pages_;
  std::unordered_map<const Texture*, AtlasPage*> byTexture_;
  int pagesMade_ = 0;
};

}  // namespace engine
