// Textures: premultiplied RGBA8 pixels plus the GL name the renderer gave them. A texture made
// from pixels keeps them on the CPU side, so that a lost GL context can upload them again; a file
// texture decodes its file when its pixels are asked for and may let them go once they are
// uploaded (releasePixels), since the file gives them again.
//
// A file texture may be decoded ahead of need (prefetch): the decode then runs on the platform's
// background work, and the first pixels() waits for it. Either way the pixels are the same.
//
// Every texture knows, once its pixels have been decoded or given, the bounds of its pixels that
// are not fully transparent (visibleBounds), so that a quad can leave out a transparent border.
//
// A file texture may have an ETC1 companion (engine/texture/pkm.h): the same opaque picture in
// compressed blocks, which the renderer uploads instead of the decoded pixels where the GL takes
// ETC1. Such a texture is opaque, so its visible bounds are the whole picture from the start, and
// it is not decoded ahead while the renderer takes ETC1 (setEtc1Uploads): nothing needs its pixels
// then but a hit test's alpha mask. A translucent picture's companion holds its colour only
// (etc1ColourOnly): its alpha comes from the decoded PNG, which is decoded as any other.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/services/background_work.h"
#include "engine/texture/pkm.h"

namespace engine {

class AlphaMask;
class AtlasPage;

class Texture : public Ref {
 public:
  // From premultiplied RGBA8 pixels, top row first (the renderer samples v = 0 at the top row).
  static Ptr<Texture> fromPixels(int width, int height, std::vector<uint8_t> rgba,
                                 std::string name = {});
  // A file texture whose size is known and whose pixels are decoded on first use; `etc1Path`, when
  // not empty, names its ETC1 companion, which holds the colour alone when `etc1ColourOnly`.
  static Ptr<Texture> fromFile(int width, int height, std::string path, std::string name,
                               std::string etc1Path = {}, bool etc1ColourOnly = false);

  int pixelsWide() const { return width_; }
  int pixelsHigh() const { return height_; }
  Size size() const { return {float(width_), float(height_)}; }
  const std::string& name() const { return name_; }

  // Premultiplied RGBA8, top row first; decodes a file texture the first time (or waits for its
  // prefetch). A file that fails to decode gives a transparent image of the known size (and one
  // log line).
  const std::vector<uint8_t>& pixels();
  bool pixelsLoaded() const { return loaded_; }
  // Starts decoding a file texture on the platform's background work, when there is one and the
  // pixels are neither loaded nor already on their way. Nothing else changes.
  void prefetch();
  // Whether pixels() would return without decoding or waiting: loaded, or a prefetch finished.
  bool pixelsReady() const;
  // Whether a prefetch is on its way or finished and not yet taken by pixels().
  bool prefetching() const { return pending_ != nullptr; }

  // The smallest rectangle of pixels (x, y, width, height; origin top-left) outside which every
  // pixel is fully transparent; empty (zero size) when all are. Known from the first decode (or
  // the given pixels) on, and kept when the pixels are released.
  struct PixelBounds {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelBounds&) const = default;
  };
  bool visibleBoundsKnown() const { return boundsKnown_; }
  const PixelBounds& visibleBounds() const { return bounds_; }
  // The largest rectangle of pixels that are all fully opaque (alpha 255): what the texture drawn
  // with full vertex alpha hides of whatever lies beneath it. Known, and kept, with the visible
  // bounds; empty before.
  const PixelBounds& opaqueBounds() const { return opaque_; }
  bool isOpaque() const {
    return opaque_.width == width_ && opaque_.height == height_ && width_ > 0 && height_ > 0;
  }
  // Bytes of decoded pixels held now.
  size_t pixelBytes() const { return loaded_ ? rgba_.capacity() : 0; }
  // A file texture whose file decoded frees its pixels; the next pixels() decodes the file again.
  // Pixels that were given, or that stand in for a file that did not decode, stay.
  void releasePixels();

  // --- ETC1 companion ---
  bool hasEtc1Companion() const { return !etc1Path_.empty(); }
  bool etc1ColourOnly() const { return etc1ColourOnly_; }
  // Reads the companion's blocks from its file. nullopt when there is none, or (with one log line,
  // and never again for this texture) when the file cannot be read, is malformed or holds a
  // picture of another size than `width` x `height` (the picture's own, or for a colour-only
  // companion its visible blocks, etc1VisibleBlocks): the PNG is drawn then.
  std::optional<Etc1Image> readEtc1(int width, int height);
  // Whether the renderer uploads ETC1 companions (set by the renderer from its GL's extensions).
  static void setEtc1Uploads(bool on) { etc1Uploads_ = on; }
  static bool etc1Uploads() { return etc1Uploads_; }

  // Renderer bookkeeping: the GL texture name, the context generation it was made in and the
  // bytes it takes in GL. A new GL context (renderer re-init) bumps the generation, so every
  // texture is uploaded again on use.
  uint32_t glName = 0;
  uint32_t glGeneration = 0;
  size_t glBytes = 0;
  // The part of the image the GL texture holds, in image pixels (origin top-left; empty: all of
  // it): an image of its own is uploaded without the transparent border around its visible pixels.
  Rect glRect;
  // The alpha of a texture drawn from a colour-only companion: a second GL texture of one byte a
  // pixel (0 when there is none) and the part of the image it holds.
  uint32_t glAlphaName = 0;
  Rect glAlphaRect;
  // Atlas bookkeeping (engine/render/texture_atlas.h): whether the renderer may draw this texture
  // from an atlas page, and where it is while it is on one (its rectangle in page pixels).
  bool atlasEligible = false;
  AtlasPage* atlasPage = nullptr;
  Rect atlasRect;
  // Where the image is solid (engine/texture/alpha_mask.h), once something has asked.
  std::shared_ptr<const AlphaMask> alphaMask;

  ~Texture() override;

 private:
  struct Decode;
  Texture() = default;
  void takeDecode(Decode& decode);
  int width_ = 0, height_ = 0;
  std::string name_, path_, etc1Path_;
  bool etc1Failed_ = false;
  bool etc1ColourOnly_ = false;
  static inline bool etc1Uploads_ = false;
  std::vector<uint8_t> rgba_;
  bool loaded_ = false;
  bool decodeFailed_ = false;
  bool boundsKnown_ = false;
  PixelBounds bounds_, opaque_;
  // A decode on its way: what it leaves, and the job that runs it (which holds the decode, never
  // the other way round).
  std::shared_ptr<Decode> pending_;
  std::shared_ptr<BackgroundWork::Job> pendingJob_;
};

// The bounds of the pixels that are not fully transparent in premultiplied RGBA8 (top row first).
Texture::PixelBounds visiblePixelBounds(int width, int height, const uint8_t* rgba);
// The largest rectangle of RGBA8 pixels (top row first) whose alpha is all 255; empty when none is.
Texture::PixelBounds opaquePixelBounds(int width, int height, const uint8_t* rgba);
// What a colour-only ETC1 companion holds: the visible bounds widened to whole 4 x 4 blocks of the
// picture and held to it (as the asset generator crops them).
Texture::PixelBounds etc1VisibleBlocks(int width, int height, const Texture::PixelBounds& visible);

// Part of a texture that a sprite shows: a rectangle of an image's own texture (the renderer may
// draw it from an atlas page). Whoever holds the frame keeps the image in use.
struct ImageFrame {
  Ptr<Texture> texture;
  Rect rect;  // in texture pixels, origin top-left of the texture
  Size size;  // the image's own size in design units (the sprite's content size)
  bool missing = false;
};

}  // namespace engine
