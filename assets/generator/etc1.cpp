/*
 * Turns a finished canvas into the bytes of a PKM file, along one of two paths that exclude each
 * other. Each path first tests the canvas's size and alpha, then hands 8-bit pixels to one shared
 * encoder: an opaque canvas goes in whole, a partly transparent one is first cropped to its
 * visible blocks and premultiplied. The alpha tests use the thresholds of 8-bit rounding, so they
 * judge the values a PNG stores and not the floats. Without libETC1 the tests answer no and the
 * encoder throws.
 */
#include "assets/generator/etc1.h"

#if PM_WITH_ETC1
#include <android/ETC1/etc1.h>
#endif

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace assetgen {

bool etc1EncoderBuiltIn() {
  return PM_WITH_ETC1 != 0;
}

std::string etc1CompanionName(std::string_view pngName) {
  constexpr std::string_view kPng = ".png";
  // The `<=` also refuses a bare ".png", which would leave an empty NAME. The match is
  // case-sensitive, so "A.PNG" gives an empty result.
  if (pngName.size() <= kPng.size() || pngName.substr(pngName.size() - kPng.size()) != kPng)
    return {};
  return std::string(pngName.substr(0, pngName.size() - kPng.size())) + ".pkm";
}

std::string etc1ColourCompanionName(std::string_view pngName) {
  std::string name = etc1CompanionName(pngName);
  if (name.empty()) return name;
  return name.substr(0, name.size() - 4) + ".colour.pkm";
}

namespace {
// The bounds of the pixels that are not fully transparent (as stored in 8 bits), widened to whole
// 4 x 4 blocks and held to the picture; empty when every pixel is. The engine takes the same.
struct Crop {
  int x = 0, y = 0, width = 0, height = 0;
};
Crop visibleBlocks(int w, int h, const std::vector<uint8_t>& rgba) {
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (rgba[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3] != 0)
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = y;
  if (x1 < 0) return {};
  // Clearing the low two bits rounds down to a multiple of 4; adding 3 first rounds up. With w =
  // 1030, visible columns 5 to 1028 give left 4 and right min(1030, 1032) = 1030, so the last
  // block can be cut short by the picture's edge.
  const int left = x0 & ~3, top = y0 & ~3;
  const int right = std::min(w, (x1 + 1 + 3) & ~3), bottom = std::min(h, (y1 + 1 + 3) & ~3);
  return {left, top, right - left, bottom - top};
}
}  // namespace

bool wantsEtc1ColourCompanion(const Canvas& canvas) {
  if (!etc1EncoderBuiltIn()) return false;
  if (canvas.width() < kEtc1MinSide && canvas.height() < kEtc1MinSide) return false;
  bool opaque = true, visible = false;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) {
      const float a = canvas.pixel(x, y).a * 255.0f;
      if (a < 254.5f) opaque = false;
      if (a >= 0.5f) visible = true;
    }
  // Asking for a visible pixel keeps the crop from being empty; encodePkm would throw on a width
  // of 0.
  return !opaque && visible;
}

bool wantsEtc1Companion(const Canvas& canvas) {
  if (!etc1EncoderBuiltIn()) return false;
  if (canvas.width() < kEtc1MinSide && canvas.height() < kEtc1MinSide) return false;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x)
      // The value the PNG stores: alpha rounded to 8 bits.
      if (canvas.pixel(x, y).a * 255.0f < 254.5f) return false;
  return true;
}

std::vector<uint8_t> encodePkm(int width, int height, const std::vector<uint8_t>& rgba) {
#if !PM_WITH_ETC1
  (void)width, (void)height, (void)rgba;
  throw std::runtime_error("ETC1: this generator was built without libETC1");
#else
  // 0xfffc is the largest multiple of 4 that fits a 16-bit header field, and the header also holds
  // the size rounded up to whole blocks.
  if (width <= 0 || height <= 0 || width > 0xfffc || height > 0xfffc ||
      rgba.size() != size_t(width) * size_t(height) * 4)
    throw std::runtime_error("ETC1: bad picture size");
  std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
  for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i) {
    rgb[i * 3 + 0] = rgba[i * 4 + 0];
    rgb[i * 3 + 1] = rgba[i * 4 + 1];
    rgb[i * 3 + 2] = rgba[i * 4 + 2];
  }
  const etc1_uint32 dataSize = etc1_get_encoded_data_size(etc1_uint32(width), etc1_uint32(height));
  std::vector<uint8_t> out(ETC_PKM_HEADER_SIZE + dataSize);
  etc1_pkm_format_header(out.data(), etc1_uint32(width), etc1_uint32(height));
  if (etc1_encode_image(rgb.data(), etc1_uint32(width), etc1_uint32(height), 3,
                        etc1_uint32(width) * 3, out.data() + ETC_PKM_HEADER_SIZE) != 0)
    throw std::runtime_error("ETC1 encoding failed");
  return out;
#endif
}

std::optional<std::vector<uint8_t>> etc1ColourCompanion(const Canvas& canvas) {
  if (!wantsEtc1ColourCompanion(canvas)) return std::nullopt;
  const int w = canvas.width();
  const std::vector<uint8_t> rgba = canvas.toRgba8();
  const Crop crop = visibleBlocks(w, canvas.height(), rgba);
  std::vector<uint8_t> part(size_t(crop.width) * size_t(crop.height) * 4);
  for (int y = 0; y < crop.height; ++y)
    for (int x = 0; x < crop.width; ++x) {
      const uint8_t* p = &rgba[(size_t(crop.y + y) * size_t(w) + size_t(crop.x + x)) * 4];
      uint8_t* q = &part[(size_t(y) * size_t(crop.width) + size_t(x)) * 4];
      const unsigned a = p[3];
      // Premultiplies with rounding in integers: a channel of 200 at alpha 128 gives (25600 + 127)
      // / 255 = 100.
      for (size_t c = 0; c < 3; ++c) q[c] = uint8_t((p[c] * a + 127) / 255);
      q[3] = p[3];
    }
  return encodePkm(crop.width, crop.height, part);
}

std::optional<std::vector<uint8_t>> etc1Companion(const Canvas& canvas) {
  if (!wantsEtc1Companion(canvas)) return std::nullopt;
  return encodePkm(canvas.width(), canvas.height(), canvas.toRgba8());
}

}  // namespace assetgen
