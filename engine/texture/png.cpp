#include "engine/texture/png.h"

#include <png.h>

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

}  // namespace

std::optional<Image> decodePng(const uint8_t* data, size_t size, std::string* error) {
  auto fail = [&](const char* why) -> std::optional<Image> {
    if (error) *error = why;
    return std::nullopt;
  };
  std::optional<std::pair<int, int>> header = pngSize(data, size);
  if (!header) return fail("not a PNG image or bad size");
  if (!canHoldImage(data, size, header->first, header->second))
    return fail("image data too short for the size in the header");
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, data, size)) return fail(img.message);
  if (img.width > kMaxImageSide || img.height > kMaxImageSide) {
    png_image_free(&img);
    return fail("image too large");
  }
  img.format = PNG_FORMAT_RGBA;
  Image out;
  out.width = int(img.width);
  out.height = int(img.height);
  out.rgba.resize(size_t(PNG_IMAGE_SIZE(img)));
  if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr)) {
    std::string why = img.message;
    png_image_free(&img);
    if (error) *error = why;
    return std::nullopt;
  }
  for (size_t i = 0; i + 3 < out.rgba.size(); i += 4) {
    unsigned a = out.rgba[i + 3];
    if (a == 255) continue;
    out.rgba[i] = uint8_t((out.rgba[i] * a + 127) / 255);
    out.rgba[i + 1] = uint8_t((out.rgba[i + 1] * a + 127) / 255);
    out.rgba[i + 2] = uint8_t((out.rgba[i + 2] * a + 127) / 255);
  }
  return out;
}

std::vector<uint8_t> encodePng(int width, int height, const uint8_t* rgba) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = png_uint_32(width);
  img.height = png_uint_32(height);
  img.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(img, size, 0, rgba, 0, nullptr)) return {};
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&img, out.data(), &size, 0, rgba, 0, nullptr)) return {};
  out.resize(size);
  return out;
}

bool writePngFile(const std::string& path, int width, int height, const uint8_t* rgba) {
  std::vector<uint8_t> bytes = encodePng(width, height, rgba);
  if (bytes.empty()) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace engine
