// PNG decoding and encoding: round trip, premultiplication, the header reader and broken data.
#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "engine/texture/png.h"
#include "shared/temp_dir.h"

using namespace engine;

namespace {

// Straight RGBA, w x h, every pixel different, alpha running through 0..255.
std::vector<uint8_t> pattern(int w, int h) {
  std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
      p[0] = uint8_t(x * 37 + y * 11);
      p[1] = uint8_t(255 - x * 13);
      p[2] = uint8_t(y * 29 + 7);
      // Alpha is the pixel's index scaled to 0..255: a 3 x 2 image gets 0, 51, 102, 153, 204, 255.
      // A 1 x 1 image would divide by zero without the max; with it, its one pixel has alpha 0.
      p[3] = uint8_t((x + y * w) * 255 / std::max(1, w * h - 1));
    }
  return px;
}

// The expected form of a decoded image. Works on its own copy, so the caller's straight pixels
// stay as they were. Adding 127 before dividing by 255 rounds to nearest: 10 at alpha 127 is (1270
// + 127) / 255 = 5. Alpha itself is not changed.
std::vector<uint8_t> premultiplied(std::vector<uint8_t> px) {
  for (size_t i = 0; i < px.size(); i += 4)
    for (int c = 0; c < 3; ++c) px[i + c] = uint8_t((px[i + c] * px[i + 3] + 127) / 255);
  return px;
}

uint32_t be32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Offsets of the first byte of the first IDAT chunk's data and just past the last one's.
std::pair<size_t, size_t> imageData(const std::vector<uint8_t>& png) {
  // The chunks start after the 8-byte signature. A begin of 0 means no IDAT has been found yet,
  // which no real offset can be mistaken for.
  size_t pos = 8, begin = 0, end = 0;
  // Length and type take 8 bytes, so both can be read whenever the loop goes on.
  while (pos + 8 <= png.size()) {
    uint32_t length = be32(&png[pos]);
    if (std::memcmp(&png[pos + 4], "IDAT", 4) == 0) {
      if (!begin) begin = pos + 8;
      // Overwritten at each IDAT, so that image data split over several chunks ends with the last
      // of them.
      end = pos + 8 + length;
    }
    // Besides its data a chunk has 12 bytes: length, type and CRC, 4 each.
    pos += 12 + length;
  }
  return {begin, end};
}

// A PNG file put together by hand: the header's size, bit depth and colour type, and `rows` of
// filtered image data (each row starts with its filter byte).
std::vector<uint8_t> handMadePng(uint32_t w, uint32_t h, uint8_t depth, uint8_t colourType,
                                 const std::vector<uint8_t>& rows, uint8_t interlace = 0,
                                 uint32_t gamma = 0) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // Appends one chunk: big-endian length, type, data, CRC. The files are well formed at this
  // level, so a decoder has to judge them by their content.
  auto chunk = [&out](const char* type, const std::vector<uint8_t>& body) {
    const uint32_t n = uint32_t(body.size());
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(n >> (24 - 8 * i)));
    // Taken after the length has been written, because a chunk's CRC covers its type and data but
    // not its length.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    const uint32_t crc = uint32_t(crc32(0, &out[start], uInt(out.size() - start)));
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(crc >> (24 - 8 * i)));
  };
  std::vector<uint8_t> ihdr;
  for (uint32_t v : {w, h})
    for (int i = 0; i < 4; ++i) ihdr.push_back(uint8_t(v >> (24 - 8 * i)));
  // The two zeros are the compression and filter methods, for which PNG defines no other value.
  ihdr.insert(ihdr.end(), {depth, colourType, 0, 0, interlace});
  chunk("IHDR", ihdr);
  // A gamma of 0 leaves the chunk out. Other values are stored as given, in units of 1/100000, and
  // the chunk has to come before the image data.
  if (gamma) {
    std::vector<uint8_t> g;
    for (int i = 0; i < 4; ++i) g.push_back(uint8_t(gamma >> (24 - 8 * i)));
    chunk("gAMA", g);
  }
  // Room for the worst case; compress2 replaces packedSize with the length really used, and the
  // buffer is cut to that before it becomes the chunk.
  std::vector<uint8_t> packed(compressBound(uLong(rows.size())));
  uLongf packedSize = uLongf(packed.size());
  // EXPECT and not ASSERT, since ASSERT returns without a value and this function has to return
  // one.
  EXPECT_EQ(compress2(packed.data(), &packedSize, rows.data(), uLong(rows.size()), 9), Z_OK);
  packed.resize(packedSize);
  chunk("IDAT", packed);
  chunk("IEND", {});
  return out;
}

// The image data of a w x h image, row by row (interlace 0) or in the seven passes of Adam7
// (interlace 1), every row unfiltered. `pixel(x, y)` gives the stored bytes of one pixel.
template <class PixelBytes>
std::vector<uint8_t> storedRows(int w, int h, bool adam7, PixelBytes pixel) {
  struct Pass {
    int x0, y0, dx, dy;
  };
  // Each pass is a first column and row and the steps between them. An image without interlacing
  // is then a single pass with steps of 1, and one loop serves both layouts.
  static const Pass kWhole[] = {{0, 0, 1, 1}};
  static const Pass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  std::vector<uint8_t> out;
  // The two tables have different lengths, so they are wrapped in spans to give the conditional
  // one type.
  for (const Pass& p : adam7 ? std::span<const Pass>(kAdam7) : std::span<const Pass>(kWhole)) {
    // Without this, an image at most 4 wide would get filter bytes for the second pass, which
    // starts at column 4, and the decoder would take them for data of later passes. A pass that
    // starts below the image needs no such check, as its row loop never runs.
    if (p.x0 >= w) continue;  // a pass without columns has no rows either
    for (int y = p.y0; y < h; y += p.dy) {
      // Filter type 0: the bytes of the row are stored as they are.
      out.push_back(0);
      for (int x = p.x0; x < w; x += p.dx) {
        const std::vector<uint8_t> bytes = pixel(x, y);
        out.insert(out.end(), bytes.begin(), bytes.end());
      }
    }
  }
  return out;
}

// Runs four colour types, each with and without interlacing. The size, 37 x 29, is no multiple of
// 8, so the interlaced passes end in partly filled blocks.
TEST(Png, SixteenBitImagesDecodeInterlacedOrNot) {
  // Rows of clearly different colours with sharp edges between them, alpha across the columns.
  // Each 16-bit sample is an 8-bit value times 257, so its 8-bit form is exact.
  const int w = 37, h = 29;
  // Straight RGBA by position. The red sum wraps around at 256, which is what makes neighbouring
  // rows differ sharply. Alpha is 255 in column 0 and climbs from 60 to 235 in the others.
  auto straight = [](int x, int y) -> std::array<uint8_t, 4> {
    return {uint8_t(y * 53 + (x > 20 ? 100 : 0)), uint8_t(255 - y * 7), uint8_t(x * 6),
            uint8_t(x == 0 ? 255 : 55 + x * 5)};
  };
  const struct {
    const char* name;
    uint8_t colourType;
    std::vector<int> channels;  // which of R, G, B, A are stored, in order
  } kinds[] = {
      {"RGBA", 6, {0, 1, 2, 3}},
      {"RGB", 2, {0, 1, 2}},
      {"grey and alpha", 4, {1, 3}},
      {"grey", 0, {1}},
  };
  for (const auto& kind : kinds) {
    for (const bool adam7 : {false, true}) {
      SCOPED_TRACE(std::string(kind.name) + (adam7 ? ", interlaced" : ""));
      const std::vector<uint8_t> rows = storedRows(w, h, adam7, [&](int x, int y) {
        std::vector<uint8_t> bytes;
        // The same byte twice is the 16-bit sample: 0x12 becomes 0x1212, which is 0x12 times 257.
        for (int c : kind.channels) bytes.insert(bytes.end(), 2, straight(x, y)[size_t(c)]);
        return bytes;
      });
      const std::vector<uint8_t> png = handMadePng(w, h, 16, kind.colourType, rows, adam7 ? 1 : 0);
      std::string error;
      std::optional<Image> img = decodePng(png.data(), png.size(), &error);
      ASSERT_TRUE(img) << error;
      ASSERT_EQ(img->width, w);
      ASSERT_EQ(img->height, h);
      int wrong = 0;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          std::array<uint8_t, 4> want = straight(x, y);
          // Grey kinds store one or two channels and take their value from green, so the decoder
          // should repeat green in red and blue.
          const bool grey = kind.channels.size() <= 2;
          if (grey) want[0] = want[2] = want[1];
          // One or three channels means that no alpha is stored, and the pixel must come out
          // opaque. This has to be settled before the colours are multiplied by alpha below.
          if (kind.channels.size() % 2 == 1) want[3] = 255;
          for (int c = 0; c < 3; ++c)
            want[size_t(c)] = uint8_t((want[size_t(c)] * want[3] + 127) / 255);
          const uint8_t* got = &img->rgba[(size_t(y) * w + size_t(x)) * 4];
          bool same = true;
          // A difference of one per channel is accepted, as rounding from 16 bits may land on the
          // neighbouring value.
          for (size_t c = 0; c < 4; ++c) same = same && std::abs(int(got[c]) - int(want[c])) <= 1;
          // Wrong pixels are all counted, but just the first three are described, so a broken
          // decoder doesn't flood the log.
          if (!same && ++wrong <= 3)
            ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << int(got[0]) << " "
                          << int(got[1]) << " " << int(got[2]) << " " << int(got[3]) << ", not "
                          << int(want[0]) << " " << int(want[1]) << " " << int(want[2]) << " "
                          << int(want[3]);
        }
      }
      EXPECT_EQ(wrong, 0);
    }
  }
}

TEST(Png, GammaOfSixteenBitImagesIsConvertedLikeThatOfEightBitOnes) {
  // A grey ramp stored as linear light (gAMA 1.0), once in 8 and once in 16 bits per sample.
  const int w = 64, h = 3;
  // Column 16 holds 64, about 0.251 of full light. In sRGB that is about 0.538, or 137 of 255, the
  // value checked below.
  auto value = [](int x, int) { return uint8_t(x * 4); };
  const std::vector<uint8_t> rows8 =
      storedRows(w, h, false, [&](int x, int y) { return std::vector<uint8_t>{value(x, y)}; });
  // The 16-bit copy is interlaced as well, so gamma conversion is compared across both the sample
  // size and the row layout.
  const std::vector<uint8_t> rows16 = storedRows(w, h, true, [&](int x, int y) {
    return std::vector<uint8_t>{value(x, y), value(x, y)};
  });
  const std::vector<uint8_t> png8 = handMadePng(w, h, 8, 0, rows8, 0, 100000);
  const std::vector<uint8_t> png16 = handMadePng(w, h, 16, 0, rows16, 1, 100000);
  std::optional<Image> a = decodePng(png8.data(), png8.size());
  std::optional<Image> b = decodePng(png16.data(), png16.size());
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a->rgba.size(), b->rgba.size());
  // Linear light comes out brighter in sRGB: a quarter is about half way up.
  EXPECT_NEAR(a->rgba[size_t(16) * 4], 137, 2);
  for (size_t i = 0; i < a->rgba.size(); ++i)
    ASSERT_LE(std::abs(int(a->rgba[i]) - int(b->rgba[i])), 1)
        << "byte " << i << ": " << int(a->rgba[i]) << " " << int(b->rgba[i]);
}

TEST(Png, BrokenSixteenBitImagesFail) {
  const int w = 20, h = 20;
  const std::vector<uint8_t> rows =
      storedRows(w, h, true, [](int x, int y) { return std::vector<uint8_t>(8, uint8_t(x + y)); });
  const std::vector<uint8_t> png = handMadePng(w, h, 16, 6, rows, 1);
  // The intact file has to decode first; otherwise the failures below would say nothing about the
  // damage.
  ASSERT_TRUE(decodePng(png.data(), png.size()));
  const auto [begin, end] = imageData(png);
  // The cuts fall in the IDAT chunk's type, just after the two-byte zlib header, halfway through
  // the data, and one byte before its end.
  for (size_t cut : {size_t(40), begin + 2, (begin + end) / 2, end - 1}) {
    SCOPED_TRACE(cut);
    std::string error;
    EXPECT_FALSE(decodePng(png.data(), cut, &error));
    EXPECT_FALSE(error.empty());
  }
  std::vector<uint8_t> corrupt = png;
  // The XOR is sure to change the byte, and the chunk's CRC is left as it was.
  corrupt[(begin + end) / 2] ^= 0x55;
  std::string error;
  EXPECT_FALSE(decodePng(corrupt.data(), corrupt.size(), &error));
  EXPECT_FALSE(error.empty());
}

TEST(Png, HeaderClaimingMoreThanTheDataCanHoldIsRefused) {
  // Four rows of data under a header of 8192 x 8192: refused before any pixel is allocated.
  std::vector<uint8_t> rows(4 * (8192 * 4 + 1), 0);
  std::vector<uint8_t> png = handMadePng(8192, 8192, 8, 6, rows);
  ASSERT_LT(png.size(), 1000u);
  // The size alone is acceptable, so the refusal below must come from comparing it with the amount
  // of data.
  EXPECT_TRUE(pngSize(png.data(), png.size()));
  std::string error;
  EXPECT_FALSE(decodePng(png.data(), png.size(), &error));
  EXPECT_NE(error.find("too short"), std::string::npos) << error;
}

// The counterpart of the refusal above: large images that pack into very little data must not be
// taken for false headers.
TEST(Png, HighlyCompressedImagesStillDecode) {
  // The tightest real files: one colour everywhere, in the smallest stored forms.
  const struct {
    const char* name;
    uint32_t w, h;
    uint8_t depth, colourType;
    uint8_t expected[4];  // premultiplied RGBA of every pixel
  } cases[] = {
      {"1-bit grey", 2048, 2048, 1, 0, {0, 0, 0, 255}},
      {"8-bit grey", 1024, 1024, 8, 0, {0, 0, 0, 255}},
      {"RGBA", 512, 512, 8, 6, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One filter byte, then the row's bits rounded up to whole bytes: 2048 one-bit pixels take 1 +
    // 256 = 257 bytes, 512 RGBA pixels 1 + 2048 = 2049.
    const size_t rowBytes = 1 + (size_t(c.w) * (c.colourType == 6 ? 4 : 1) * c.depth + 7) / 8;
    std::vector<uint8_t> png =
        handMadePng(c.w, c.h, c.depth, c.colourType, std::vector<uint8_t>(rowBytes * c.h, 0));
    std::string error;
    std::optional<Image> img = decodePng(png.data(), png.size(), &error);
    ASSERT_TRUE(img) << error;
    EXPECT_EQ(img->width, int(c.w));
    EXPECT_EQ(img->height, int(c.h));
    ASSERT_EQ(img->rgba.size(), size_t(c.w) * c.h * 4);
    EXPECT_TRUE(std::equal(c.expected, c.expected + 4, img->rgba.begin()));
    // The last pixel shows that decoding got to the end of the image.
    EXPECT_TRUE(std::equal(c.expected, c.expected + 4, img->rgba.end() - 4));
  }
}

TEST(Png, RoundTripPremultipliesOnDecode) {
  const struct { int w, h; } sizes[] = {{1, 1}, {3, 2}, {17, 5}, {64, 64}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    std::vector<uint8_t> straight = pattern(s.w, s.h);
    std::vector<uint8_t> png = encodePng(s.w, s.h, straight.data());
    ASSERT_FALSE(png.empty());
    std::string error;
    std::optional<Image> img = decodePng(png.data(), png.size(), &error);
    ASSERT_TRUE(img) << error;
    EXPECT_EQ(img->width, s.w);
    EXPECT_EQ(img->height, s.h);
    EXPECT_EQ(img->rgba, premultiplied(straight));
  }
}

TEST(Png, PremultiplicationValues) {
  // Worked values of the rounding: 255 at alpha 128 is (32640 + 127) / 255 = 128, and 1 at alpha
  // 64 is (64 + 127) / 255 = 0.
  const struct {
    uint8_t in[4];
    uint8_t out[4];
  } cases[] = {
      {{200, 100, 50, 255}, {200, 100, 50, 255}},  // opaque: unchanged
      {{200, 100, 50, 0}, {0, 0, 0, 0}},           // clear: black
      {{255, 255, 255, 128}, {128, 128, 128, 128}},
      {{255, 0, 1, 64}, {64, 0, 0, 64}},
      {{10, 20, 30, 127}, {5, 10, 15, 127}},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> png = encodePng(1, 1, c.in);
    std::optional<Image> img = decodePng(png.data(), png.size());
    ASSERT_TRUE(img);
    EXPECT_EQ(img->rgba, std::vector<uint8_t>(c.out, c.out + 4));
  }
}

TEST(Png, EncodingIsDeterministicAndWritesFiles) {
  std::vector<uint8_t> px = pattern(9, 4);
  EXPECT_EQ(encodePng(9, 4, px.data()), encodePng(9, 4, px.data()));
  pmtest::TempDir dir;
  ASSERT_TRUE(writePngFile(dir.file("a.png"), 9, 4, px.data()));
  std::optional<std::vector<uint8_t>> bytes = readFileBytes(dir.file("a.png"));
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, encodePng(9, 4, px.data()));
  // A missing parent directory is reported as a failure and not created.
  EXPECT_FALSE(writePngFile(dir.file("no/such/dir/a.png"), 9, 4, px.data()));
}

TEST(Png, HeaderGivesTheSize) {
  std::vector<uint8_t> px = pattern(300, 7);
  std::vector<uint8_t> png = encodePng(300, 7, px.data());
  EXPECT_EQ(pngSize(png.data(), png.size()), std::make_pair(300, 7));
  // Signature 8, chunk length and type 8, width 4 and height 4 make 24 bytes; with 23 the height
  // lacks its last byte.
  EXPECT_EQ(pngSize(png.data(), 24), std::make_pair(300, 7));  // the header is enough
  EXPECT_FALSE(pngSize(png.data(), 23));

  // Overwrites width (offset 16) and height (offset 20) in a real file. The header's CRC is not
  // renewed, so the accepted cases also show that pngSize does not depend on it.
  auto withSize = [&](uint32_t w, uint32_t h) {
    std::vector<uint8_t> copy = png;
    for (int i = 0; i < 4; ++i) {
      copy[16 + i] = uint8_t(w >> (24 - 8 * i));
      copy[20 + i] = uint8_t(h >> (24 - 8 * i));
    }
    return copy;
  };
  // The limits on both sides: 0 and one past the longest side fail, 1 and the longest side pass.
  // The last two cases have the top bit set and would be negative as signed 32-bit numbers.
  const struct {
    uint32_t w, h;
    bool ok;
  } cases[] = {
      {1, 1, true},
      {uint32_t(kMaxImageSide), uint32_t(kMaxImageSide), true},
      {0, 5, false},
      {5, 0, false},
      {uint32_t(kMaxImageSide) + 1, 5, false},
      {5, 0x80000000u, false},
      {0xFFFFFFFFu, 0xFFFFFFFFu, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    std::vector<uint8_t> bytes = withSize(c.w, c.h);
    EXPECT_EQ(pngSize(bytes.data(), bytes.size()).has_value(), c.ok);
    if (!c.ok) {
      EXPECT_FALSE(decodePng(bytes.data(), bytes.size()));
    }
  }
}

TEST(Png, NotAPng) {
  // The last case has the right signature, length and 24 bytes, but its chunk type is not IHDR.
  // Its length is given explicitly because the literal contains null bytes.
  const std::string cases[] = {
      "",
      "PNG",
      "GIF89a and some more bytes here",
      std::string(64, '\0'),
      std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDX\0\0\0\1\0\0\0\1", 24),
  };
  for (const std::string& c : cases) {
    const auto* data = reinterpret_cast<const uint8_t*>(c.data());
    EXPECT_FALSE(pngSize(data, c.size()));
    std::string error;
    EXPECT_FALSE(decodePng(data, c.size(), &error));
    EXPECT_FALSE(error.empty());
  }
  EXPECT_FALSE(decodePng(nullptr, 0));
  // The first bytes of a real file: the size can be read, the image cannot.
  std::vector<uint8_t> px = pattern(3, 3);
  std::vector<uint8_t> png = encodePng(3, 3, px.data());
  // The header chunk ends at byte 33. The cuts end after the height, the bit depth and the colour
  // type, one byte before the end of the chunk, and right at it.
  for (size_t cut : {24, 25, 26, 32, 33}) {
    SCOPED_TRACE(cut);
    // A copy of its own, so that reading beyond the cut leaves the buffer instead of finding the
    // rest of the real file.
    std::vector<uint8_t> head(png.begin(), png.begin() + long(cut));  // exactly `cut` bytes
    EXPECT_TRUE(pngSize(head.data(), head.size()));
    EXPECT_FALSE(decodePng(head.data(), head.size()));
  }
}

TEST(Png, EveryTruncationInsideTheImageFails) {
  std::vector<uint8_t> px = pattern(40, 30);
  std::vector<uint8_t> png = encodePng(40, 30, px.data());
  const size_t end = imageData(png).second;
  // Signature and header chunk take 33 bytes. If no image data were found, end would be 0 and the
  // loop would pass without testing anything.
  ASSERT_GT(end, 33u);
  // Stops short of end: a file cut there still has its whole compressed data, and nothing is
  // claimed about it.
  for (size_t cut = 0; cut < end; ++cut) {
    SCOPED_TRACE(cut);
    std::string error;
    EXPECT_FALSE(decodePng(png.data(), cut, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(Png, CorruptImageDataFails) {
  std::vector<uint8_t> px = pattern(40, 30);
  const std::vector<uint8_t> png = encodePng(40, 30, px.data());
  const auto [begin, end] = imageData(png);
  ASSERT_GT(begin, 33u);
  // Offset 29 is the first CRC byte of the header chunk: 8 + 8 + 13. The data of the last IDAT
  // stops before end, so end + 1 lies within its CRC.
  const struct {
    const char* name;
    size_t offset;
  } cases[] = {
      {"header CRC", 29},
      {"first image byte", begin},
      {"middle of the image", (begin + end) / 2},
      {"image CRC", end + 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bad = png;
    bad[c.offset] ^= 0xA5;
    std::string error;
    EXPECT_FALSE(decodePng(bad.data(), bad.size(), &error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
