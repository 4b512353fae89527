// One texture per file name. Images are looked up under the asset root; a missing or unreadable
// image is logged once and gives a fixed-size placeholder.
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
  Ptr<Texture> textureForFile(std::string_view file) { return frameForFile(file).texture; }

  // Placeholder shown for a missing image: kPlaceholderSize x kPlaceholderSize.
  static constexpr int kPlaceholderSize = 32;

  void removeAll();
  // Called when the GL context is gone: every texture must be uploaded again.
  void forEachTexture(const std::function<void(Texture&)>& fn);
  size_t size() const { return frames_.size(); }

 private:
  std::unordered_map<std::string, ImageFrame> frames_;
  Ptr<Texture> placeholder_;
};

}  // namespace engine
