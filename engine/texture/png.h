// PNG decoding and encoding. Decoding goes through the platform's image library
// (engine/texture/png_decoder.h); encoding (screenshots) is native only, with libpng.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // premultiplied RGBA8, top row first
};

// Reads width and height from the header only. nullopt when the data is not a PNG.
std::optional<std::pair<int, int>> pngSize(const uint8_t* data, size_t size);
// Decodes and premultiplies. nullopt (with `error` set) when the data is not a valid PNG or larger
// than kMaxImageSide on a side.
std::optional<Image> decodePng(const uint8_t* data, size_t size, std::string* error = nullptr);
// Encodes straight (non-premultiplied) RGBA8, top row first. Deterministic: no time chunk.
std::vector<uint8_t> encodePng(int width, int height, const uint8_t* rgba);
bool writePngFile(const std::string& path, int width, int height, const uint8_t* rgba);

constexpr int kMaxImageSide = 8192;

}  // namespace engine
