// How much of an image covers each texel: two bits per texel, telling a clear texel (alpha under
// kFaintAlpha) from a faint one (a soft shadow, tinted glass: seen, but what lies beneath shows
// through) and a solid one (alpha at least kSolidAlpha: it hides what lies beneath). It is what a
// finger can see of a picture, and costs a quarter of a byte per texel, a sixteenth of the
// decoded pixels.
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

enum class Cover : uint8_t { Clear = 0, Faint = 1, Solid = 2 };

class AlphaMask {
 public:
  static constexpr uint8_t kFaintAlpha = 32;
  static constexpr uint8_t kSolidAlpha = 128;
  static Cover coverOf(uint8_t alpha) {
    return alpha >= kSolidAlpha ? Cover::Solid : alpha >= kFaintAlpha ? Cover::Faint : Cover::Clear;
  }

  AlphaMask() = default;
  // From RGBA8 pixels (premultiplied or not: only alpha is read), top row first.
  AlphaMask(int width, int height, const uint8_t* rgba);

  int width() const { return width_; }
  int height() const { return height_; }
  // Texel (x, y), from the top-left; clear outside the image.
  Cover at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Cover::Clear;
    const size_t i = size_t(y) * size_t(width_) + size_t(x);
    return Cover((bits_[i >> 5] >> ((i & 31) * 2)) & 3);
  }
  // At texture coordinates (u, v) in 0..1, v = 0 the top row; the nearest texel.
  Cover atUv(float u, float v) const;
  size_t bytes() const { return bits_.size() * sizeof(uint64_t); }

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint64_t> bits_;  // 32 texels a word
};

// The mask of a texture, made on first use and kept with the texture.
const AlphaMask& alphaMaskOf(Texture& texture);

}  // namespace engine
