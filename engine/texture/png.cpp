#include "engine/texture/png.h"

#include "engine/texture/png_decoder.h"

#include <cstdio>
#include <cstring>

namespace engine {

std::optional<std::pair<int, int>> pngSize(const uint8_t* data, size_t size) {
  static const uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (size < 24 || std::memcmp(data, kSig, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0)
    return std::nullopt;
  auto be32 = [](const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
  };
  uint32_t w = be32(data + 16), h = be32(data + 20);
  if (w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide) return std::nullopt;
  return std::make_pair(int(w), int(h));
}

namespace {

// Deflate packs at most 1032 bytes into one, so a file shorter than this cannot hold the image its
// header announces. Refusing it before decoding saves allocating the whole image for nothing (a
// 200-byte file could otherwise claim 256 MiB of pixels). The bound uses the data as stored (bit
// depth and channels of the colour type), so it never refuses a real image.
bool canHoldImage(const uint8_t* data, size_t size, int width, int height) {
  if (size < 33) return false;  // not even the whole header chunk
  // Channels per colour type: 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA.
  static const unsigned kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
  const unsigned depth = data[24], type = data[25];
  if (type > 6 || kChannels[type] == 0) return true;  // libpng refuses it
  const unsigned channels = kChannels[type];
  const uint64_t rowBytes = 1 + (uint64_t(width) * channels * depth + 7) / 8;
  return rowBytes * uint64_t(height) <= (uint64_t(size) + 64) * 1032;
}

void premultiply(std::vector<uint8_t>& rgba) {
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    unsigned a = rgba[i + 3];
    if (a == 255) continue;
    rgba[i] = uint8_t((rgba[i] * a + 127) / 255);
    rgba[i + 1] = uint8_t((rgba[i + 1] * a + 127) / 255);
    rgba[i + 2] = uint8_t((rgba[i + 2] * a + 127) / 255);
  }
}

}  // namespace

std::optional<Image> decodePng(const uint8_t* data, size_t size, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<Image> {
    if (error) *error = why;
    return std::nullopt;
  };
  std::optional<std::pair<int, int>> header = pngSize(data, size);
  if (!header) return fail("not a PNG image or bad size");
  if (!canHoldImage(data, size, header->first, header->second))
    return fail("image data too short for the size in the header");
  Image out;
  out.width = header->first;
  out.height = header->second;
  std::string why;
  if (!decodePngPixels(data, size, out.width, out.height, out.rgba, why)) return fail(why);
  premultiply(out.rgba);
  return out;
}

}  // namespace engine
