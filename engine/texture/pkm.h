// ETC1 pictures in PKM files, the compressed companions the asset generator writes beside opaque
// backgrounds ("NAME.pkm" beside "NAME.png") and, as their premultiplied colour, beside large
// translucent pictures ("NAME.colour.pkm"). The renderer uploads their blocks as they are where
// the GL takes ETC1 (GL_OES_compressed_ETC1_RGB8_texture); elsewhere the PNG is drawn.
//
// A PKM file: a 16-byte header, big-endian: "PKM 10", the data type 0 (ETC1 RGB without
// mipmaps), the width and height rounded up to whole 4 x 4 blocks, the picture's own width and
// height; then the 8-byte blocks, row by row. ETC1 has no alpha: the picture is opaque.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Etc1Image {
  int width = 0, height = 0;    // the picture's own size
  std::vector<uint8_t> blocks;  // ceil(width / 4) * ceil(height / 4) blocks of 8 bytes
};

constexpr size_t kPkmHeaderSize = 16;

// Bytes of the ETC1 blocks of a width x height picture.
size_t etc1DataSize(int width, int height);

// Reads and checks a PKM file: the magic and version, the data type, sizes that are not zero, not
// larger than kMaxImageSide and whose rounded values match, and data for every block (bytes after
// the last block are ignored). nullopt, with `error` set, otherwise.
std::optional<Etc1Image> parsePkm(const uint8_t* data, size_t size, std::string* error = nullptr);

// The ETC1 companion beside an image file: "DIR/NAME.pkm" for "DIR/NAME.png" when that file
// exists, else empty.
std::string etc1CompanionPath(const std::string& pngPath);
// The ETC1 colour companion of a translucent picture: "DIR/NAME.colour.pkm", its premultiplied
// colour, when that file exists, else empty. Its alpha comes from the PNG.
std::string etc1ColourCompanionPath(const std::string& pngPath);

// Decodes ETC1 blocks into opaque RGBA8, top row first (tests, tools; the renderer uploads the
// blocks as they are).
std::vector<uint8_t> decodeEtc1(const Etc1Image& image);

}  // namespace engine
