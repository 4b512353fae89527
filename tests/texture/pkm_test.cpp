// ETC1 companions: the PKM reader's checks, and the block decoder on blocks worked out by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/texture/pkm.h"

using namespace engine;

namespace {

// A PKM header for a w x h picture (rounded sizes as a writer gives them), then `blocks`.
std::vector<uint8_t> pkm(unsigned w, unsigned h, const std::vector<uint8_t>& blocks,
                         unsigned type = 0) {
  const unsigned pw = (w + 3) & ~3u, ph = (h + 3) & ~3u;
  std::vector<uint8_t> out = {'P',
                              'K',
                              'M',
                              ' ',
                              '1',
                              '0',
                              uint8_t(type >> 8),
                              uint8_t(type),
                              uint8_t(pw >> 8),
                              uint8_t(pw),
                              uint8_t(ph >> 8),
                              uint8_t(ph),
                              uint8_t(w >> 8),
                              uint8_t(w),
                              uint8_t(h >> 8),
                              uint8_t(h)};
  out.insert(out.end(), blocks.begin(), blocks.end());
  return out;
}

std::vector<uint8_t> repeat(const std::vector<uint8_t>& block, size_t n) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < n; ++i) out.insert(out.end(), block.begin(), block.end());
  return out;
}

// Individual mode, both halves 4-bit colour (r, g, b) (x17), table 0, every index 0 (+2).
std::vector<uint8_t> uniformBlock(unsigned r, unsigned g, unsigned b) {
  return {uint8_t(r << 4 | r), uint8_t(g << 4 | g), uint8_t(b << 4 | b), 0, 0, 0, 0, 0};
}

struct Malformed {
  const char* what;
  std::vector<uint8_t> bytes;
  const char* error;
};

TEST(PkmReader, RefusesMalformedFilesSayingWhy) {
  const std::vector<uint8_t> one = uniformBlock(1, 2, 3);
  std::vector<uint8_t> badMagic = pkm(4, 4, one);
  badMagic[3] = 'X';
  std::vector<uint8_t> badRounding = pkm(6, 4, repeat(one, 2));
  badRounding[9] = 6;  // rounded width 6 for a width of 6
  std::vector<uint8_t> truncated = pkm(8, 8, repeat(one, 4));
  truncated.pop_back();
  const std::vector<uint8_t> whole = pkm(4, 4, one);
  const std::vector<uint8_t> shortHeader(whole.begin(), whole.begin() + 15);
  const Malformed cases[] = {
      {"empty", {}, "not a PKM 1.0 file"},
      {"header cut short", shortHeader, "not a PKM 1.0 file"},
      {"another magic", badMagic, "not a PKM 1.0 file"},
      {"ETC2 data type", pkm(4, 4, one, 1), "not ETC1 RGB data"},
      {"zero width", pkm(0, 4, one), "bad picture size"},
      {"wider than the limit", pkm(8200, 4, repeat(one, 2050)), "bad picture size"},
      {"rounded size that does not match", badRounding,
       "block size does not match the picture size"},
      {"last block cut short", truncated, "data too short for the picture size"},
      {"header alone", pkm(4, 4, {}), "data too short for the picture size"},
  };
  for (const Malformed& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(parsePkm(c.bytes.data(), c.bytes.size(), &error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(PkmReader, ReadsTheBlocksOfAPictureOfAnySize) {
  // 6 x 5: two blocks across, two down; a byte after the blocks is ignored.
  std::vector<uint8_t> file = pkm(6, 5, repeat(uniformBlock(1, 2, 3), 4));
  file.push_back(0xee);
  std::optional<Etc1Image> image = parsePkm(file.data(), file.size());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 6);
  EXPECT_EQ(image->height, 5);
  EXPECT_EQ(image->blocks.size(), 32u);
  EXPECT_EQ(etc1DataSize(1024, 768), 393216u);
  EXPECT_EQ(etc1DataSize(1, 1), 8u);
}

TEST(Etc1Decoder, DecodesHandMadeBlocks) {
  struct Case {
    const char* what;
    std::vector<uint8_t> block;
    // Pixels (0, 0), (3, 0), (0, 3) and (3, 3) as RGB.
    uint8_t corners[4][3];
  };
  const Case cases[] = {
      // 4-bit (1, 2, 3) is (17, 34, 51); index 0 of table 0 adds 2.
      {"individual, uniform",
       uniformBlock(1, 2, 3),
       {{19, 36, 53}, {19, 36, 53}, {19, 36, 53}, {19, 36, 53}}},
      // Left half (15, 0, 0) -> 255 red, right half (0, 15, 0) -> 255 green; table 7 for the right
      // half: index 0 adds 47.
      {"individual, side by side",
       {0xf0, 0x0f, 0x00, 0x1c, 0, 0, 0, 0},
       {{255, 2, 2}, {47, 255, 47}, {255, 2, 2}, {47, 255, 47}}},
      // Flipped: top half, bottom half. Differential: 5-bit 16 -> 132, delta -4 -> 12 -> 99.
      // Indices: pixel (3, 3) is bit 15: MSB and LSB set, the large negative modifier (-8).
      {"differential, flipped",
       {0x84, 0x84, 0x84, 0x03, 0x80, 0x00, 0x80, 0x00},
       {{134, 134, 134}, {134, 134, 134}, {101, 101, 101}, {91, 91, 91}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Etc1Image image{4, 4, c.block};
    std::vector<uint8_t> rgba = decodeEtc1(image);
    ASSERT_EQ(rgba.size(), 64u);
    const int at[4] = {0, 3, 12, 15};
    for (int k = 0; k < 4; ++k) {
      const uint8_t* p = &rgba[size_t(at[k]) * 4];
      EXPECT_EQ(p[0], c.corners[k][0]) << "corner " << k;
      EXPECT_EQ(p[1], c.corners[k][1]) << "corner " << k;
      EXPECT_EQ(p[2], c.corners[k][2]) << "corner " << k;
      EXPECT_EQ(p[3], 255) << "corner " << k;
    }
  }
}

}  // namespace
