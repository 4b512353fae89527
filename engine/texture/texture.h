// Textures: premultiplied RGBA8 pixels kept on the CPU side (so that a lost GL context can upload
// them again) plus the GL name the renderer gave them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace engine {

class Texture : public Ref {
 public:
  // From premultiplied RGBA8 pixels, top row first (the renderer samples v = 0 at the top row).
  static Ptr<Texture> fromPixels(int width, int height, std::vector<uint8_t> rgba,
                                 std::string name = {});
  // A file texture whose size is known and whose pixels are decoded on first use.
  static Ptr<Texture> fromFile(int width, int height, std::string path, std::string name);

  int pixelsWide() const { return width_; }
  int pixelsHigh() const { return height_; }
  Size size() const { return {float(width_), float(height_)}; }
  const std::string& name() const { return name_; }

  // Premultiplied RGBA8, top row first; decodes a file texture the first time. A file that fails
  // to decode gives a transparent image of the known size (and one log line).
  const std::vector<uint8_t>& pixels();
  bool pixelsLoaded() const { return loaded_; }

  // Renderer bookkeeping: the GL texture name and the context generation it was made in. A new GL
  // context (renderer re-init) bumps the generation, so every texture is uploaded again on use.
  uint32_t glName = 0;
  uint32_t glGeneration = 0;

  ~Texture() override;

 private:
  Texture() = default;
  int width_ = 0, height_ = 0;
  std::string name_, path_;
  std::vector<uint8_t> rgba_;
  bool loaded_ = false;
};

// Part of a texture that a sprite shows: an atlas page and a rectangle in it, or a whole texture.
struct ImageFrame {
  Ptr<Texture> texture;
  Rect rect;  // in texture pixels, origin top-left of the texture
  Size size;  // the image's own size in design units (the sprite's content size)
  bool missing = false;
};

}  // namespace engine
