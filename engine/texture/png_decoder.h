// The image library behind decodePng(): libpng on the native platforms (png_libpng.cpp), the
// decoder that ships with the browser toolchain on the web (platform/web). decodePng() checks the
// header, the size limits and the data length first, and premultiplies the result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Decodes a PNG file whose header announced `width` x `height` into straight RGBA8, top row
// first, resized to fit. Grey, palette and 16-bit images are expanded; samples without gamma
// information are taken as sRGB. False, with `why` set, when the data is corrupt or its image is
// not the size the header announced.
bool decodePngPixels(const uint8_t* data, size_t size, int width, int height,
                     std::vector<uint8_t>& rgba, std::string& why);

}  // namespace engine
