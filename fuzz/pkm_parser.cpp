// Feeds arbitrary bytes to the PKM reader of ETC1 companions, and decodes what it accepts: an
// accepted file has a sane size and every block the picture needs; a refused one says why.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/texture/pkm.h"
#include "engine/texture/png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  std::optional<engine::Etc1Image> image = engine::parsePkm(data, size, &error);
  if (!image) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  if (image->width <= 0 || image->height <= 0 || image->width > engine::kMaxImageSide ||
      image->height > engine::kMaxImageSide)
    __builtin_trap();
  if (image->blocks.size() != engine::etc1DataSize(image->width, image->height) ||
      size < engine::kPkmHeaderSize + image->blocks.size())
    __builtin_trap();
  if (size_t(image->width) * size_t(image->height) > (size_t(1) << 20))
    return 0;  // decode small ones
  const std::vector<uint8_t> rgba = engine::decodeEtc1(*image);
  if (rgba.size() != size_t(image->width) * size_t(image->height) * 4) __builtin_trap();
  for (size_t i = 3; i < rgba.size(); i += 4)
    if (rgba[i] != 255) __builtin_trap();
  return 0;
}
