// The ETC1 companions of opaque backgrounds: which pictures get one, the PKM the generator writes
// for a known picture (header, size, and pixels close to the source through the engine's
// decoder), and the pack's companions following their rows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "assets/generator/etc1.h"
#include "assets/generator/manifest.h"
#include "assets/generator/pack.h"
#include "engine/texture/pkm.h"

namespace fs = std::filesystem;

namespace {

// Only the last extension counts, and a name must have something before it; an empty result means
// there is no companion.
TEST(Etc1Companion, NameReplacesThePngExtension) {
  EXPECT_EQ(assetgen::etc1CompanionName("Default~ipad.png"), "Default~ipad.pkm");
  EXPECT_EQ(assetgen::etc1CompanionName("phase1_ipad_bg-01.png"), "phase1_ipad_bg-01.pkm");
  EXPECT_EQ(assetgen::etc1CompanionName("a.png.mp3"), "");
  EXPECT_EQ(assetgen::etc1CompanionName(".png"), "");
  EXPECT_EQ(assetgen::etc1CompanionName("Zeve.ttf"), "");
}

// A canvas of one colour, with one pixel of another alpha.
assetgen::Canvas canvas(int w, int h, float alphaAtCorner = 1.0f) {
  assetgen::Canvas c(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      c.blend(x, y, {0.5f, 0.7f, 0.9f, x == 0 && y == 0 ? alphaAtCorner : 1.0f}, 1.0f);
  return c;
}

TEST(Etc1Companion, OnlyOpaquePicturesOfAScreensWidthOrHeightGetOne) {
  // Without the encoder no picture can get a companion, so the expectations below would fail for a
  // reason that is not a fault.
  if (!assetgen::etc1EncoderBuiltIn()) GTEST_SKIP() << "built without libETC1";
  struct Case {
    const char* what;
    int w, h;
    float cornerAlpha;
    bool wanted;
  };
  // One side of 1024 is enough, while 1020 x 1020 fails although it has far more pixels. Alpha
  // 0.99 is still below 255 once stored in 8 bits, so a single such pixel makes the picture
  // translucent.
  const Case cases[] = {
      {"opaque, a screen wide", 1024, 8, 1.0f, true},
      {"opaque, a screen high", 8, 1024, 1.0f, true},
      {"opaque, smaller", 1020, 1020, 1.0f, false},
      {"one pixel translucent", 1024, 8, 0.99f, false},
      {"one pixel clear", 1024, 8, 0.0f, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(assetgen::wantsEtc1Companion(canvas(c.w, c.h, c.cornerAlpha)), c.wanted) << c.what;
}

// 1024 x 16: the top `clearRows` rows clear, the rest opaque.
assetgen::Canvas hill(int clearRows, int w = 1024) {
  // A new canvas is clear, so the rows that are not painted stay transparent.
  assetgen::Canvas c(w, 16);
  for (int y = clearRows; y < 16; ++y)
    for (int x = 0; x < w; ++x) c.blend(x, y, {0.4f, 0.8f, 0.4f, 1.0f}, 1.0f);
  return c;
}

TEST(Etc1Companion, LargeTranslucentPicturesGetAColourCompanionOfTheirVisibleBlocks) {
  if (!assetgen::etc1EncoderBuiltIn()) GTEST_SKIP() << "built without libETC1";
  EXPECT_EQ(assetgen::etc1ColourCompanionName("main_ipad_bg03.png"), "main_ipad_bg03.colour.pkm");
  struct Case {
    const char* what;
    assetgen::Canvas picture;
    bool wanted;
  };
  // A single visible row is enough, but there must be both something clear and something visible:
  // a fully opaque or fully clear picture gets no colour companion.
  const Case cases[] = {
      {"half clear", hill(8), true},
      {"all but a row clear", hill(15), true},
      {"opaque: a plain companion instead", hill(0), false},
      {"all clear", hill(16), false},
      {"smaller than a screen", hill(8, 1000), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(assetgen::wantsEtc1ColourCompanion(c.picture), c.wanted) << c.what;

  // It holds the visible blocks (rows 4 to 15 of a hill clear down to row 5), premultiplied: the
  // clear row is black, the others the hill's green.
  const std::vector<uint8_t> file = *assetgen::etc1ColourCompanion(hill(5));
  std::optional<engine::Etc1Image> image = engine::parsePkm(file.data(), file.size());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 1024);
  // Blocks are four rows high. Rows 0 to 3 are clear and left out, while row 4 is clear but shares
  // its block with visible rows and stays: 16 - 4 = 12.
  EXPECT_EQ(image->height, 12);
  const std::vector<uint8_t> rgba = engine::decodeEtc1(*image);
  const uint8_t* clear = &rgba[(0 * 1024 + 500) * 4];
  // Row 8 of the companion is row 12 of the picture, well inside the green. The expected values
  // are 0.8 * 255 = 204 and 0.4 * 255 = 102, with room for the lossy encoding.
  const uint8_t* green = &rgba[(8 * 1024 + 500) * 4];
  EXPECT_LE(std::max({clear[0], clear[1], clear[2]}), 8);
  EXPECT_NEAR(green[1], 204, 8);
  EXPECT_NEAR(green[0], 102, 8);
}

TEST(Etc1Companion, EncodesAKnownPictureIntoAPkmThatDecodesCloseToIt) {
  if (!assetgen::etc1EncoderBuiltIn()) GTEST_SKIP() << "built without libETC1";
  // 30 x 18 (not whole blocks): a sky gradient, a dark ink stroke, a green field.
  const int w = 30, h = 18;
  std::vector<uint8_t> rgba(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
      // The dark row falls inside the blocks of rows 8 to 11, which then mix sky, ink and green.
      // Such blocks are hard for ETC1, which has two base colours per block, and they are why the
      // limit for the worst pixel is wide.
      if (y == 9)
        p[0] = 40, p[1] = 40, p[2] = 60;
      else if (y > 9)
        p[0] = 150, p[1] = 210, p[2] = uint8_t(120 + x);
      else
        p[0] = uint8_t(180 + y * 4), p[1] = uint8_t(210 + y * 2), p[2] = 240;
      p[3] = 255;
    }
  const std::vector<uint8_t> file = assetgen::encodePkm(w, h, rgba);
  // The sizes are 16-bit numbers with the high byte first: 32 x 20 is the size rounded up to whole
  // blocks, 30 x 18 the picture's own.
  const uint8_t header[16] = {'P', 'K', 'M', ' ', '1', '0', 0, 0, 0, 32, 0, 20, 0, 30, 0, 18};
  // 32 x 20 pixels are 8 x 5 blocks of 8 bytes, which with the header makes 336 bytes.
  ASSERT_EQ(file.size(), 16u + 8 * 5 * 8);
  EXPECT_TRUE(std::equal(header, header + 16, file.begin()));

  std::string error;
  std::optional<engine::Etc1Image> image = engine::parsePkm(file.data(), file.size(), &error);
  ASSERT_TRUE(image) << error;
  const std::vector<uint8_t> decoded = engine::decodeEtc1(*image);
  // The decoder must give back the 30 x 18 picture without the padding, or the comparison byte by
  // byte would drift.
  ASSERT_EQ(decoded.size(), rgba.size());
  double squared = 0;
  int worst = 0;
  for (size_t i = 0; i < rgba.size(); ++i) {
    // ETC1 carries no alpha, so the decoder has to fill in 255; these bytes are kept out of the
    // error sum.
    if (i % 4 == 3) {
      EXPECT_EQ(decoded[i], 255);
      continue;
    }
    const int d = std::abs(int(decoded[i]) - int(rgba[i]));
    worst = std::max(worst, d);
    squared += double(d) * d;
  }
  // The mean is taken over the three colour channels. 32 dB allows a mean squared error of about
  // 41, or some 6 steps per channel; the separate limit on the worst value catches a single broken
  // block that the mean would hide.
  const double psnr = 10 * std::log10(255.0 * 255.0 / (squared / (double(w) * h * 3)));
  EXPECT_GT(psnr, 32.0);
  EXPECT_LT(worst, 64);
}

TEST(Etc1Companion, ThePackWritesCompanionsForOpaqueRowsAndRemovesStaleOnes) {
  if (!assetgen::etc1EncoderBuiltIn()) GTEST_SKIP() << "built without libETC1";
  // The process id keeps parallel runs apart, and the directory is emptied in case an earlier run
  // left one of the same name.
  const fs::path dir = fs::temp_directory_path() / ("assetgen-etc1-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  // Each call writes into the same directory with the same generator id, so a later call meets the
  // files of the one before and differs from it only in its rows.
  auto generate = [&](const std::string& text) {
    assetgen::Manifest m = assetgen::parseManifest(text);
    EXPECT_TRUE(m.errors.empty());
    assetgen::GenerateOptions options;
    options.outDir = dir.string();
    options.generatorId = "etc1-test";
    return assetgen::generatePack(m, options);
  };
  // A sky is opaque; a disc on a clear ground is not.
  assetgen::GenerateReport report = generate(
      "sky.png\timage\t1024x16\tsky\tsky\n"
      "disc.png\timage\t1024x16\tellipse\tred\n");
  EXPECT_EQ(report.failed, 0);
  EXPECT_TRUE(fs::is_regular_file(dir / "sky.pkm"));
  EXPECT_FALSE(fs::exists(dir / "disc.pkm"));
  // 1024 x 16 pixels are 256 x 4 blocks of 8 bytes, plus the 16-byte header: 8208.
  EXPECT_EQ(fs::file_size(dir / "sky.pkm"), 16u + 256 * 4 * 8);
  EXPECT_FALSE(fs::exists(dir / "sky.colour.pkm"));
  EXPECT_TRUE(fs::is_regular_file(dir / "disc.colour.pkm"));
  // The reported size has to include the companions, not just the pictures listed in the rows.
  EXPECT_EQ(report.packBytes, fs::file_size(dir / "sky.png") + fs::file_size(dir / "disc.png") +
                                  fs::file_size(dir / "sky.pkm") +
                                  fs::file_size(dir / "disc.colour.pkm"));

  // The sky becomes a disc: its companion goes; a row that goes takes its companions along.
  generate("sky.png\timage\t1024x16\tellipse\tred\n");
  // The file name is unchanged but the picture is no longer opaque, so the plain companion has to
  // give way to the colour one.
  EXPECT_FALSE(fs::exists(dir / "sky.pkm"));
  EXPECT_TRUE(fs::exists(dir / "sky.colour.pkm"));
  EXPECT_FALSE(fs::exists(dir / "disc.colour.pkm"));
  // The same change the other way round, so neither kind may outlive the picture it was made from.
  generate("sky.png\timage\t1024x16\tsky\tsky\n");
  EXPECT_TRUE(fs::exists(dir / "sky.pkm"));
  EXPECT_FALSE(fs::exists(dir / "sky.colour.pkm"));
  // With no row for the sky left, both the picture and its companion must go.
  generate("other.png\timage\t16x16\tellipse\tred\n");
  EXPECT_FALSE(fs::exists(dir / "sky.png"));
  EXPECT_FALSE(fs::exists(dir / "sky.pkm"));
  fs::remove_all(dir);
}

}  // namespace
