// ETC1 companions of the large pictures. A picture with no transparent or translucent pixel,
// large enough to be a screen's background, is also written as "NAME.pkm" beside "NAME.png": the
// same pixels as ETC1 blocks (half a byte a pixel, an eighth of RGBA8) in a PKM file, which the
// engine uploads as it is where the GL takes ETC1 (GL_OES_compressed_ETC1_RGB8_texture) and
// otherwise ignores. ETC1 holds no alpha, so this companion is written only for pictures that need
// none: the engine takes every "NAME.pkm" for a fully opaque picture.
//
// A large translucent picture (the hills, grounds and mountains in front of a sky) gets
// "NAME.colour.pkm" instead: the premultiplied colour of its visible part as ETC1, that is of the
// bounds of its pixels that are not fully transparent, widened to whole 4 x 4 blocks (the engine
// finds the same bounds in the PNG). The engine draws its colour from that and its alpha from the
// PNG's, one byte a pixel of the visible part: 1.5 bytes a pixel where RGBA8 takes 4.
//
// PKM ("PKM 10"): a 16-byte header, big-endian: the magic "PKM 10", the data type 0 (ETC1 RGB, no
// mipmaps), the width and height rounded up to whole 4 x 4 blocks, the picture's own width and
// height; then the blocks, row by row, 8 bytes each.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/generator/canvas.h"

namespace assetgen {

// Pictures smaller than this on both sides get no companion: they go onto the engine's atlas
// pages, which hold RGBA8.
inline constexpr int kEtc1MinSide = 1024;

// Whether this generator was built with libETC1; without it (a cross build) it writes no
// companions.
bool etc1EncoderBuiltIn();

// The companion's file name: "NAME.png" gives "NAME.pkm"; empty for a name that is not a PNG.
std::string etc1CompanionName(std::string_view pngName);

// Whether the canvas gets a companion: every pixel opaque, and at least kEtc1MinSide on a side.
bool wantsEtc1Companion(const Canvas& canvas);

// The colour companion's file name: "NAME.png" gives "NAME.colour.pkm"; empty for a name that is
// not a PNG.
std::string etc1ColourCompanionName(std::string_view pngName);
// Whether the canvas gets a colour companion: not opaque, not all clear, and at least
// kEtc1MinSide on a side.
bool wantsEtc1ColourCompanion(const Canvas& canvas);

// The PKM file of straight RGBA8 pixels (alpha ignored), top row first.
std::vector<uint8_t> encodePkm(int width, int height, const std::vector<uint8_t>& rgba);

// The companion of the canvas, when it gets one.
std::optional<std::vector<uint8_t>> etc1Companion(const Canvas& canvas);
// The colour companion of the canvas: the pixels of its visible blocks, premultiplied as the
// engine premultiplies the PNG's; when it gets one.
std::optional<std::vector<uint8_t>> etc1ColourCompanion(const Canvas& canvas);

}  // namespace assetgen
