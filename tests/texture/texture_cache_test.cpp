// The texture cache and file textures: one texture per file, the placeholder for missing images,
// lazy decoding and images that break after their header was read.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "engine/texture/png.h"
#include "engine/texture/texture.h"
#include "engine/texture/texture_cache.h"
#include "shared/temp_dir.h"
#include "tests/fixtures/log_capture.h"

using namespace engine;

namespace {

// Each TEST_P below runs twice, with the parameter as the atlas switch. The cache and the asset
// root are shared by the whole process, so SetUp remembers the root and the switch and TearDown
// puts both back for the tests that follow.
class TextureCacheTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    previousRoot_ = assetRoot();
    setAssetRoot(dir.path());
    // Emptied after the root has changed: entries are asked for by relative name, and "a.png" of
    // an earlier directory must not answer for the one written here.
    cache().removeAll();
    previousAtlas_ = cache().isAtlasEnabled();
    cache().setAtlasEnabled(GetParam());
  }
  void TearDown() override {
    cache().removeAll();
    cache().setAtlasEnabled(previousAtlas_);
    setAssetRoot(previousRoot_);
  }
  static TextureCache& cache() { return TextureCache::instance(); }

  // A w x h image of one straight colour.
  void writeImage(const std::string& name, int w, int h, std::array<uint8_t, 4> rgba) {
    std::vector<uint8_t> px;
    // Appends the four bytes once per pixel, so a 5 x 3 image gives 15 x 4 = 60 bytes.
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), rgba.begin(), rgba.end());
    ASSERT_TRUE(writePngFile(dir.file(name), w, h, px.data()));
  }
  void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(dir.file(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

  pmtest::TempDir dir;
  pmtest::LogCapture logs;

 private:
  std::string previousRoot_;
  bool previousAtlas_ = true;
};

TEST_P(TextureCacheTest, MissingImageIsLoggedOnceAndShowsThePlaceholder) {
  // Four ways to have no image: no such file, a path climbing out of the root, an absolute path,
  // and a file that exists but holds no PNG.
  const char* names[] = {"missing.png", "../outside.png", "/absolute.png", "not-a-png.png"};
  writeBytes("not-a-png.png", {'h', 'e', 'l', 'l', 'o'});
  for (const char* name : names) {
    SCOPED_TRACE(name);
    logs.clear();
    ImageFrame a = cache().frameForFile(name);
    ImageFrame b = cache().frameForFile(name);
    EXPECT_TRUE(a.missing);
    EXPECT_EQ(a.size, Size(TextureCache::kPlaceholderSize, TextureCache::kPlaceholderSize));
    EXPECT_EQ(a.rect.size, a.size);
    ASSERT_TRUE(a.texture);
    EXPECT_EQ(a.texture, b.texture);
    // A third request, through the other entry point, must still add no second log line.
    Ptr<Texture> own = cache().textureForFile(name);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->pixelsWide(), TextureCache::kPlaceholderSize);
    EXPECT_EQ(own->pixelsHigh(), TextureCache::kPlaceholderSize);
    // Spelled out as 32, so a changed kPlaceholderSize shows up here.
    EXPECT_EQ(own->pixels().size(), size_t(32 * 32 * 4));
    EXPECT_EQ(logs.lines().size(), 1u);
    EXPECT_EQ(logs.count(name), 1u);
  }
}

TEST_P(TextureCacheTest, SameFileSameTexture) {
  writeImage("a.png", 5, 3, {255, 0, 0, 255});
  writeImage("b.png", 7, 2, {0, 0, 255, 255});
  Ptr<Texture> a1 = cache().textureForFile("a.png");
  Ptr<Texture> a2 = cache().textureForFile("a.png");
  Ptr<Texture> b = cache().textureForFile("b.png");
  ASSERT_TRUE(a1 && b);
  EXPECT_EQ(a1, a2);
  EXPECT_NE(a1, b);
  EXPECT_EQ(a1->pixelsWide(), 5);
  EXPECT_EQ(a1->pixelsHigh(), 3);
  ImageFrame fa1 = cache().frameForFile("a.png"), fa2 = cache().frameForFile("a.png");
  ImageFrame fb = cache().frameForFile("b.png");
  EXPECT_EQ(fa1.texture, fa2.texture);
  EXPECT_EQ(fa1.rect, fa2.rect);
  EXPECT_FALSE(fa1.missing);
  EXPECT_EQ(fa1.size, Size(5, 3));
  EXPECT_EQ(fa1.rect.size, Size(5, 3));
  EXPECT_EQ(fb.rect.size, Size(7, 2));
  if (!GetParam()) {
    EXPECT_EQ(fa1.texture, a1);  // without atlas pages a frame shows the image's own texture
    EXPECT_EQ(fa1.rect.origin, Vec2(0, 0));
  } else {
    // Two images may share one atlas page, but then they must occupy different rectangles of it.
    EXPECT_FALSE(fa1.texture == fb.texture && fa1.rect == fb.rect);
  }
  // Six requests, by texture and by frame, for two files leave two entries.
  EXPECT_EQ(cache().size(), 2u);
  EXPECT_TRUE(logs.lines().empty());

  cache().removeAll();
  EXPECT_EQ(cache().size(), 0u);
  Ptr<Texture> again = cache().textureForFile("a.png");
  // a1 is still held, so its address cannot have been reused and the inequality proves a new
  // texture.
  EXPECT_NE(again, a1);            // read anew
  EXPECT_EQ(a1->pixelsWide(), 5);  // the old one still works for whoever holds it
}

TEST_P(TextureCacheTest, PixelsAreDecodedOnFirstUseAndPremultiplied) {
  writeImage("half.png", 4, 4, {255, 128, 0, 128});
  Ptr<Texture> t = cache().textureForFile("half.png");
  ASSERT_TRUE(t);
  EXPECT_FALSE(t->pixelsLoaded());
  const std::vector<uint8_t>& px = t->pixels();
  EXPECT_TRUE(t->pixelsLoaded());
  ASSERT_EQ(px.size(), size_t(4 * 4 * 4));
  for (size_t i = 0; i < px.size(); i += 4) {
    // Alpha 128 scales each colour: 255 * 128 / 255 = 128, 128 * 128 / 255 = 64.25 stored as 64,
    // and 0 stays 0.
    EXPECT_EQ(px[i], 128);
    EXPECT_EQ(px[i + 1], 64);
    EXPECT_EQ(px[i + 2], 0);
    EXPECT_EQ(px[i + 3], 128);
  }
}

TEST_P(TextureCacheTest, ImageBrokenAfterItsHeaderGivesAClearImage) {
  writeImage("ok.png", 6, 6, {1, 2, 3, 255});
  std::optional<std::vector<uint8_t>> good = readAsset("ok.png");
  // A PNG starts with an 8-byte signature and a 25-byte header chunk, so the 40 bytes kept below
  // hold the size whole and only 7 bytes of what follows.
  ASSERT_TRUE(good);
  // Only the header survives: the cache finds the size, the pixels cannot be decoded.
  writeBytes("cut.png", std::vector<uint8_t>(good->begin(), good->begin() + 40));
  // The file changes size between the header read and the decode.
  writeImage("changing.png", 6, 6, {1, 2, 3, 255});
  const char* names[] = {"cut.png", "changing.png"};
  std::vector<Ptr<Texture>> textures;
  // The textures must be asked for before changing.png is rewritten, so that they carry the 6 x 6
  // of the first header.
  for (const char* name : names) textures.push_back(cache().textureForFile(name));
  writeImage("changing.png", 9, 9, {1, 2, 3, 255});
  for (size_t i = 0; i < textures.size(); ++i) {
    SCOPED_TRACE(names[i]);
    // Cleared before the frame is asked for, so the count below covers a decode set off by either
    // the frame or pixels().
    logs.clear();
    EXPECT_FALSE(cache().frameForFile(names[i]).missing);
    EXPECT_EQ(textures[i]->pixelsWide(), 6);
    const std::vector<uint8_t>& px = textures[i]->pixels();
    // The size from the first header holds even though changing.png is 9 x 9 by now: 6 * 6 * 4 =
    // 144 zero bytes.
    EXPECT_EQ(px, std::vector<uint8_t>(6 * 6 * 4, 0));
    textures[i]->pixels();
    EXPECT_EQ(logs.count(names[i]), 1u);  // once, not on every use
  }
}

TEST(Texture, FromPixelsKeepsExactlyTheImage) {
  // 2 x 2 needs 16 bytes and gets 4, so the remaining 12 are filled with zeros.
  Ptr<Texture> shorter = Texture::fromPixels(2, 2, {1, 2, 3, 4}, "short");
  EXPECT_EQ(shorter->pixels().size(), 16u);
  EXPECT_EQ(shorter->pixels()[0], 1);
  EXPECT_EQ(shorter->pixels()[15], 0);
  // 1 x 1 needs 4 bytes, so the last 6 of the 10 given are dropped.
  Ptr<Texture> longer = Texture::fromPixels(1, 1, std::vector<uint8_t>(10, 9), "long");
  EXPECT_EQ(longer->pixels(), std::vector<uint8_t>(4, 9));
  EXPECT_TRUE(longer->pixelsLoaded());
  EXPECT_EQ(longer->size(), Size(1, 1));
  EXPECT_EQ(longer->name(), "long");
}

INSTANTIATE_TEST_SUITE_P(AtlasOnOff, TextureCacheTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "atlas" : "ownTextures";
                         });

}  // namespace
