// One texture per file name. Images are looked up under the asset root; a missing or unreadable
// image is logged once and gives a fixed-size placeholder.
//
// A frame's texture is the image's own texture. Images small enough are marked for the atlas
// (engine/render/texture_atlas.h): the renderer draws them from shared pages, placed when they are
// first drawn, so the images of one screen share a page and draw in few calls.
//
// An image with an ETC1 companion beside its file ("NAME.pkm", engine/texture/pkm.h) carries it in
// its texture, for the renderer to upload where the GL takes ETC1.
//
// Where the platform offers background work, an image's pixels are decoded on it from the moment
// the image is first asked for (a screen asks for its images while it is built), so that they are
// ready by the first draw; the first draw waits for a decode that is not.
//
// Lifetime. An image stays in the cache until releaseUnusedImages() finds that nothing holds a
// frame of it (a sprite, a menu item, an animation, a particle system); the director calls it each
// time a scene has gone, after the next scene has been built, so the images of a screen that is
// gone are released unless the next screen uses them too. A released image leaves its atlas page
// and its GL texture is deleted; a page left with no image is freed. Missing images stay known
// (they are logged once).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/texture/texture.h"

namespace engine {

// Images decoded ahead of a screen that is about to be shown (TextureCache::decodeAhead): the set
// keeps them in the cache, with their decodes under way or done, for as long as it is held.
class ImagesAhead {
 public:
  size_t size() const { return images_.size(); }
  bool empty() const { return images_.empty(); }

 private:
  friend class TextureCache;
  std::vector<Ptr<Texture>> images_;
};

class TextureCache {
 public:
  static TextureCache& instance();

  // The frame of an image file. Reads only the PNG header; pixels are decoded when first drawn.
  ImageFrame frameForFile(std::string_view file);
  // The image's own texture, the whole of it between texture coordinates 0 and 1 (never an
  // atlas page); for nodes that draw a texture without a frame rectangle, and for reading pixels.
  Ptr<Texture> textureForFile(std::string_view file);

  // --- decoding ahead of a screen ---
  // Looks the images up as frameForFile does, so that their decodes start now on the platform's
  // background work, and holds them in the returned set: a screen that knows what the next one
  // shows asks for it while it is itself showing, and the next screen's first frame finds its
  // pictures decoded (and those of their own uploaded; see engine/render/renderer.h). An image
  // the asset root does not have is skipped without a word (the screen that shows it logs it
  // when it asks), and nothing at all is done where there is no background work.
  ImagesAhead decodeAhead(const std::vector<std::string>& files);

  // Placeholder shown for a missing image: kPlaceholderSize x kPlaceholderSize.
  static constexpr int kPlaceholderSize = 32;

  // Whether images loaded from now on may be drawn from atlas pages (on by default).
  void setAtlasEnabled(bool enabled) { atlasEnabled_ = enabled; }
  bool isAtlasEnabled() const { return atlasEnabled_; }

  // Forgets every image and atlas page (frames still held keep drawing).
  void removeAll();
  // Forgets the images nothing holds a frame of, and frees the atlas pages left without an image
  // in use. Returns the number of images released.
  size_t releaseUnusedImages();
  // Images whose decode ahead of their first draw has finished and that nothing has used yet,
  // oldest first; each is handed out once. The renderer uploads them a few a frame before they
  // are drawn.
  std::vector<WeakPtr<Texture>> takeDecodedAhead();
  // Every texture the cache holds: the images' own textures and the atlas pages.
  void forEachTexture(const std::function<void(Texture&)>& fn);
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    ImageFrame frame;
  };
  ImageFrame place(const Ptr<Texture>& image, bool missing);
  // The entry of an image file found under the asset root, made (and its decode started), or
  // null when the file is missing or unreadable.
  const Entry* load(const std::string& key);
  const Entry& placeholder();

  std::unordered_map<std::string, Entry> entries_;
  std::vector<WeakPtr<Texture>> ahead_;  // decodes started ahead, not yet handed out
  Entry placeholder_;
  bool atlasEnabled_ = true;
};

}  // namespace engine
