/*
 * Packs the alpha of decoded pixels into two-bit cover values, answers look-ups by texture
 * coordinate, and builds a texture's mask on first request.
 */
#include "engine/texture/alpha_mask.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/texture/texture.h"

namespace engine {

AlphaMask::AlphaMask(int width, int height, const uint8_t* rgba)
    : width_(width), height_(height), bits_((size_t(width) * size_t(height) + 31) / 32, 0) {
  const size_t n = size_t(width) * size_t(height);
  for (size_t i = 0; i < n; ++i)
    bits_[i >> 5] |= uint64_t(coverOf(rgba[i * 4 + 3])) << ((i & 31) * 2);
}

Cover AlphaMask::atUv(float u, float v) const {
  if (!(u >= 0 && u <= 1 && v >= 0 && v <= 1)) return Cover::Clear;  // also rejects NaN
  // u = 1 would land one past the last column, so it is pulled back: with width 4, 0.6 gives 2 and
  // 1.0 gives 3.
  const int x = std::min(int(std::floor(u * float(width_))), width_ - 1);
  const int y = std::min(int(std::floor(v * float(height_))), height_ - 1);
  return at(x, y);
}

const AlphaMask& alphaMaskOf(Texture& texture) {
  if (!texture.alphaMask) {
    const bool wasLoaded = texture.pixelsLoaded();
    const std::vector<uint8_t>& rgba = texture.pixels();
    texture.alphaMask =
        std::make_shared<const AlphaMask>(texture.pixelsWide(), texture.pixelsHigh(), rgba.data());
    // Pixels that were already loaded before the call are left for their other users.
    if (!wasLoaded) texture.releasePixels();
  }
  return *texture.alphaMask;
}

}  // namespace engine
