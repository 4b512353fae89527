// One texture per file name. Images are looked up under the asset root; a missing or unreadable
// image is logged once and gives a fixed-size placeholder.
//
// Images go onto shared atlas pages (engine/render/texture_atlas.h) as they are first asked for,
// so the images of one screen tend to share a page and draw in one call: a frame's texture is then
// the page and its rect the image's rectangle in it. Images too big for a page keep their own
// texture.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/texture/texture.h"

namespace engine {

class TextureCache {
 public:
  static TextureCache& instance();

  // The frame of an image file. Reads only the PNG header; pixels are decoded when first drawn.
  ImageFrame frameForFile(std::string_view file);
  // The image's own texture, the whole of it between texture coordinates 0 and 1 (never an
  // atlas page); for nodes that draw a texture without a frame rectangle, and for reading pixels.
  Ptr<Texture> textureForFile(std::string_view file);

  // Placeholder shown for a missing image: kPlaceholderSize x kPlaceholderSize.
  static constexpr int kPlaceholderSize = 32;

  // Whether images loaded from now on are put on atlas pages (on by default).
  void setAtlasEnabled(bool enabled) { atlasEnabled_ = enabled; }
  bool isAtlasEnabled() const { return atlasEnabled_; }

  // Forgets every image and atlas page (frames still held keep drawing).
  void removeAll();
  // Every texture the cache holds: the images' own textures and the atlas pages.
  void forEachTexture(const std::function<void(Texture&)>& fn);
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    ImageFrame frame;
    Ptr<Texture> image;
  };
  ImageFrame place(const Ptr<Texture>& image, bool missing);
  const Entry& placeholder();

  std::unordered_map<std::string, Entry> entries_;
  Entry placeholder_;
  bool atlasEnabled_ = true;
};

}  // namespace engine
