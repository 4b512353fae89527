// Feeds arbitrary bytes to the PNG header reader and decoder. Each input is decoded as it is and
// once more with every chunk's CRC recomputed, so that mutations get past the checksums into the
// decoder proper.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/texture/png.h"

namespace {

void check(const uint8_t* data, size_t size) {
  std::optional<std::pair<int, int>> header = engine::pngSize(data, size);
  if (header && (header->first <= 0 || header->second <= 0 ||
                 header->first > engine::kMaxImageSide || header->second > engine::kMaxImageSide))
    __builtin_trap();
  std::string error;
  std::optional<engine::Image> image = engine::decodePng(data, size, &error);
  if (image) {
    // A decoded image agrees with its header and holds exactly its pixels.
    if (!header || header->first != image->width || header->second != image->height)
      __builtin_trap();
    if (image->rgba.size() != size_t(image->width) * size_t(image->height) * 4) __builtin_trap();
    // Premultiplied: no colour channel above its alpha.
    for (size_t i = 0; i < image->rgba.size(); i += 4)
      if (image->rgba[i] > image->rgba[i + 3] || image->rgba[i + 1] > image->rgba[i + 3] ||
          image->rgba[i + 2] > image->rgba[i + 3])
        __builtin_trap();
  } else if (error.empty()) {
    __builtin_trap();
  }
}

uint32_t be32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  check(data, size);
  if (size < 8) return 0;
  std::vector<uint8_t> fixed(data, data + size);
  for (size_t pos = 8; pos + 12 <= fixed.size();) {
    const uint32_t length = be32(&fixed[pos]);
    if (length > fixed.size() - pos - 12) break;
    const uint32_t crc = uint32_t(crc32(0, &fixed[pos + 4], uInt(length + 4)));
    for (int i = 0; i < 4; ++i) fixed[pos + 8 + length + i] = uint8_t(crc >> (24 - 8 * i));
    pos += 12 + size_t(length);
  }
  check(fixed.data(), fixed.size());
  return 0;
}
