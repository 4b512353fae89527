// Where an image is solid: one bit per texel, set where the texel's alpha is at least half. It is
// what a finger can see of a picture (a transparent corner of a sprite shows what lies beneath),
// and costs an eighth of a byte per texel, a sixteenth of the decoded pixels.
//
// A texture's mask is made the first time it is asked for, from the decoded pixels; a texture
// whose pixels are not decoded then is decoded for it and let go again, so asking for masks does
// not keep pixels alive. Nothing in the drawing path asks for one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Texture;

class AlphaMask {
 public:
  // Alpha at or above this counts as solid.
  static constexpr uint8_t kSolidAlpha = 128;

  AlphaMask() = default;
  // From RGBA8 pixels (premultiplied or not: only alpha is read), top row first.
  AlphaMask(int width, int height, const uint8_t* rgba);

  int width() const { return width_; }
  int height() const { return height_; }
  // Texel (x, y), from the top-left; false outside the image.
  bool solidAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    const size_t i = size_t(y) * size_t(width_) + size_t(x);
    return (bits_[i >> 6] >> (i & 63)) & 1;
  }
  // At texture coordinates (u, v) in 0..1, v = 0 the top row; the nearest texel.
  bool solidAtUv(float u, float v) const;
  size_t bytes() const { return bits_.size() * sizeof(uint64_t); }

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint64_t> bits_;
};

// The mask of a texture, made on first use and kept with the texture.
const AlphaMask& alphaMaskOf(Texture& texture);

}  // namespace engine
