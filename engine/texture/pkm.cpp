/*
 * Reads ETC1 pictures from PKM files, finds them beside a PNG, and can decode them on the CPU.
 * parsePkm() checks the header and copies the blocks into an Etc1Image, which decodeEtc1() expands
 * block by block. etc1DataSize() is the shared measure of how many block bytes a picture needs, so
 * both steps agree on it.
 */
#include "engine/texture/pkm.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/texture/png.h"

namespace engine {

namespace {

unsigned be16(const uint8_t* p) {
  return (unsigned(p[0]) << 8) | p[1];
}

uint8_t clampByte(int v) {
  return uint8_t(std::clamp(v, 0, 255));
}

// One 4 x 4 block into `out` (RGBA8 rows of `stride` bytes), clipped to `w` x `h` pixels.
void decodeBlock(const uint8_t* block, uint8_t* out, size_t stride, int w, int h) {
  static const int kModifiers[8][4] = {
      {2, 8, -2, -8},     {5, 17, -5, -17},   {9, 29, -9, -29},     {13, 42, -13, -42},
      {18, 60, -18, -60}, {24, 80, -24, -80}, {33, 106, -33, -106}, {47, 183, -47, -183}};
  // Differential mode stores a 5-bit colour plus a signed 3-bit step for the second half;
  // otherwise each half has its own 4-bit colour. The flip bit splits the block into top and
  // bottom halves instead of left and right.
  const bool differential = block[3] & 2, flip = block[3] & 1;
  int base[2][3];
  for (int c = 0; c < 3; ++c) {
    if (differential) {
      const int five = block[c] >> 3;
      int delta = block[c] & 7;
      // Three-bit two's complement: 4..7 stand for -4..-1.
      if (delta >= 4) delta -= 8;
      const int second = five + delta;  // a valid encoder keeps it in 0..31
      // Repeating the top bits fills the low ones, so 31 reaches 255 and 20 becomes 160 | 5 = 165.
      base[0][c] = (five << 3) | (five >> 2);
      base[1][c] = ((second & 31) << 3) | ((second & 31) >> 2);
    } else {
      const int first = block[c] >> 4, second = block[c] & 15;
      // Multiplying by 17 repeats the four bits: 10 becomes 170 and 15 becomes 255.
      base[0][c] = first * 17;
      base[1][c] = second * 17;
    }
  }
  const int table[2] = {(block[3] >> 5) & 7, (block[3] >> 2) & 7};
  const unsigned msb = be16(block + 4), lsb = be16(block + 6);
  for (int x = 0; x < 4 && x < w; ++x)
    for (int y = 0; y < 4 && y < h; ++y) {
      const int i = x * 4 + y;  // pixel index bits run down the columns
      const int half = flip ? (y >= 2) : (x >= 2);
      const int index = int(((msb >> i) & 1) << 1 | ((lsb >> i) & 1));
      // Index bits: 0 small positive, 1 large positive, 2 small negative, 3 large negative.
      const int m = kModifiers[table[half]][index];
      uint8_t* p = out + size_t(y) * stride + size_t(x) * 4;
      // One offset shifts all three channels, changing brightness; sums outside 0..255 are
      // clamped.
      p[0] = clampByte(base[half][0] + m);
      p[1] = clampByte(base[half][1] + m);
      p[2] = clampByte(base[half][2] + m);
      p[3] = 255;
    }
}

}  // namespace

size_t etc1DataSize(int width, int height) {
  // Partial blocks count as whole ones: 5 x 5 pixels take 2 * 2 blocks, or 32 bytes.
  return size_t((width + 3) / 4) * size_t((height + 3) / 4) * 8;
}

std::optional<Etc1Image> parsePkm(const uint8_t* data, size_t size, std::string* error) {
  auto fail = [&](const char* why) -> std::optional<Etc1Image> {
    if (error) *error = why;
    return std::nullopt;
  };
  // The length test must come first: it covers the header reads below and keeps size -
  // kPkmHeaderSize from wrapping around.
  if (size < kPkmHeaderSize || std::memcmp(data, "PKM 10", 6) != 0)
    return fail("not a PKM 1.0 file");
  if (be16(data + 6) != 0) return fail("not ETC1 RGB data");
  const unsigned paddedW = be16(data + 8), paddedH = be16(data + 10);
  const unsigned w = be16(data + 12), h = be16(data + 14);
  if (w == 0 || h == 0 || w > unsigned(kMaxImageSide) || h > unsigned(kMaxImageSide))
    return fail("bad picture size");
  if (paddedW != ((w + 3) & ~3u) || paddedH != ((h + 3) & ~3u))
    return fail("block size does not match the picture size");
  const size_t bytes = etc1DataSize(int(w), int(h));
  if (size - kPkmHeaderSize < bytes) return fail("data too short for the picture size");
  Etc1Image image;
  image.width = int(w);
  image.height = int(h);
  image.blocks.assign(data + kPkmHeaderSize, data + kPkmHeaderSize + bytes);
  return image;
}

namespace {
std::string companionPath(const std::string& pngPath, const char* ext) {
  constexpr size_t kExt = 4;  // ".png"
  if (pngPath.size() <= kExt || pngPath.compare(pngPath.size() - kExt, kExt, ".png") != 0)
    return {};
  std::string path = pngPath.substr(0, pngPath.size() - kExt) + ext;
  // Opening the file is the existence test, so a companion that cannot be read counts as absent.
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return {};
  std::fclose(f);
  return path;
}
}  // namespace

std::string etc1CompanionPath(const std::string& pngPath) {
  return companionPath(pngPath, ".pkm");
}

std::string etc1ColourCompanionPath(const std::string& pngPath) {
  return companionPath(pngPath, ".colour.pkm");
}

std::vector<uint8_t> decodeEtc1(const Etc1Image& image) {
  const int w = image.width, h = image.height;
  std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
  // With too few blocks the picture stays all zero, which is transparent, and nothing is read past
  // the data.
  if (image.blocks.size() < etc1DataSize(w, h)) return rgba;
  const size_t stride = size_t(w) * 4;
  const uint8_t* block = image.blocks.data();
  // Blocks at the right and bottom edges are stored whole; the remaining width and height passed
  // on clip their padding.
  for (int by = 0; by < h; by += 4)
    for (int bx = 0; bx < w; bx += 4, block += 8)
      decodeBlock(block, rgba.data() + size_t(by) * stride + size_t(bx) * 4, stride, w - bx,
                  h - by);
  return rgba;
}

}  // namespace engine
