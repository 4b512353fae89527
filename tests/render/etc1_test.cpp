// Texture formats and sizes in GL: images with an ETC1 companion uploaded from it where the GL
// takes ETC1 and from their PNG where it does not (or where the companion is broken), and atlas
// pages whose texture is only as high as what they hold. The memory each frame draws with is
// what the renderer reports.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "engine/render/gl_extensions.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_atlas.h"
#include "engine/scene/sprite.h"
#include "engine/texture/texture_cache.h"
#include "render_fixture.h"
#include "tests/fixtures/log_capture.h"

namespace rendertest {
namespace {

using engine::Renderer;
using engine::Sprite;

// A PKM file of a w x h picture of one colour: 4-bit (r, g, b) blocks, drawn as 17 * c + 2.
std::vector<uint8_t> uniformPkm(unsigned w, unsigned h, unsigned r, unsigned g, unsigned b) {
  std::vector<uint8_t> out = {'P', 'K', 'M', ' ', '1', '0', 0, 0};
  for (unsigned v : {(w + 3) & ~3u, (h + 3) & ~3u, w, h}) {
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
  }
  for (unsigned i = 0; i < ((w + 3) / 4) * ((h + 3) / 4); ++i)
    out.insert(out.end(),
               {uint8_t(r << 4 | r), uint8_t(g << 4 | g), uint8_t(b << 4 | b), 0, 0, 0, 0, 0});
  return out;
}

void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(engine::assetPath(name).c_str(), "wb");
  ASSERT_TRUE(f);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

constexpr const char* kEtc1 = "GL_OES_compressed_ETC1_RGB8_texture";

class Etc1Test : public RenderTest {
 protected:
  void TearDown() override {
    RenderTest::TearDown();
    engine::hideGlExtensions({});
    std::string error;
    if (out_ && !Renderer::instance().isInitialized()) out_->loseContext(&error);
  }
  // A new context that reports ETC1 or not.
  void remakeContext(bool withEtc1) {
    engine::hideGlExtensions(withEtc1 ? std::vector<std::string>{}
                                      : std::vector<std::string>{kEtc1});
    std::string error;
    ASSERT_TRUE(out_->loseContext(&error)) << error;
  }
  // A 256 x 128 background: its PNG blue, its companion (if any) 4-bit (2, 10, 6) = (36, 172, 104).
  Sprite* background(const std::vector<uint8_t>* companion) {
    // Blue, but for one darker texel: not a picture of a single colour.
    writeImage("bg.png", 256, 128, [](int x, int y) {
      return x == 0 && y == 0 ? engine::Color4B{0, 0, 128, 255} : kBlue;
    });
    std::remove(engine::assetPath("bg.pkm").c_str());
    if (companion) writeBytes("bg.pkm", *companion);
    auto* s = scene()->addChild(Sprite::create("bg.png"));
    s->setPosition(512, 384);
    s->setScale(2);
    return s;
  }
  pmtest::LogCapture logs;
};

TEST_F(Etc1Test, TheGlReportsWhetherItTakesEtc1) {
  remakeContext(true);
  EXPECT_TRUE(Renderer::instance().takesEtc1()) << "Mesa's GL ES offers ETC1";
  remakeContext(false);
  EXPECT_FALSE(Renderer::instance().takesEtc1());
}

TEST_F(Etc1Test, ACompanionIsUploadedWhereTheGlTakesEtc1AndThePngElsewhere) {
  const std::vector<uint8_t> pkm = uniformPkm(256, 128, 2, 10, 6);
  struct Case {
    bool glTakesEtc1;
    engine::Color4B drawn;
    size_t bytes;
  };
  const Case cases[] = {
      {true, {36, 172, 104, 255}, 256 * 128 / 2},
      {false, kBlue, 256 * 128 * 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.glTakesEtc1 ? "with ETC1" : "without ETC1");
    remakeContext(c.glTakesEtc1);
    engine::TextureCache::instance().removeAll();
    scene()->removeAllChildren();
    background(&pkm);
    Frame f = render();
    EXPECT_TRUE(near(f.at(512, 384), c.drawn, 2));
    EXPECT_TRUE(near(f.at(300, 290), c.drawn, 2));
    EXPECT_EQ(Renderer::instance().textureBytesLastFrame(), c.bytes);
    EXPECT_EQ(Renderer::instance().residentTextureBytes(), c.bytes);
    // The same after the context is lost: the companion is read again.
    std::string error;
    ASSERT_TRUE(out_->loseContext(&error)) << error;
    f = render();
    EXPECT_TRUE(near(f.at(512, 384), c.drawn, 2));
    EXPECT_EQ(Renderer::instance().textureBytesLastFrame(), c.bytes);
  }
  EXPECT_EQ(logs.count("ETC1"), 0u);
}

TEST_F(Etc1Test, AColourCompanionGivesTheColourAndThePngTheAlpha) {
  // 256 x 128: opaque blue from x 64 to 127, clear elsewhere; the companion holds the colour of the
  // visible blocks (64 x 128 from x 64), all (36, 172, 104), where the drawing must add nothing
  // to what lies beneath the clear pixels.
  writeImage("hill.png", 256, 128, [](int x, int y) {
    if (x == 64 && y == 0) return engine::Color4B{0, 0, 128, 255};
    return x >= 64 && x < 128 ? kBlue : engine::Color4B{0, 0, 0, 0};
  });
  writeBytes("hill.colour.pkm", uniformPkm(64, 128, 2, 10, 6));
  struct Case {
    bool glTakesEtc1;
    engine::Color4B visible;
    size_t bytes;
  };
  const Case cases[] = {
      // The blocks, and the alpha of the visible part with a clear column each side: 66 x 128.
      {true, {36, 172, 104, 255}, 64 * 128 / 2 + 66 * 128},
      // The PNG's visible part and the clear columns, four bytes a texel.
      {false, kBlue, 66 * 128 * 4},
  };
  // Untrimmed, so that the clear parts are drawn too.
  Renderer::instance().setQuadTrim(false);
  const engine::Color4B beneath{40, 40, 40, 255};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.glTakesEtc1 ? "with ETC1" : "without ETC1");
    remakeContext(c.glTakesEtc1);
    engine::TextureCache::instance().removeAll();
    scene()->removeAllChildren();
    scene()->addChild(engine::LayerColor::create(beneath));
    auto* s = scene()->addChild(Sprite::create("hill.png"));
    s->setPosition(512, 384);
    s->setScale(2);
    // Image x 64..127 lands on design x 384..511.
    Frame f = render();
    EXPECT_TRUE(near(f.at(512 - 64, 384), c.visible, 2));
    EXPECT_TRUE(near(f.at(512 - 124, 384 + 100), c.visible, 2));
    EXPECT_TRUE(near(f.at(512 - 4, 384 - 100), c.visible, 2));
    EXPECT_TRUE(near(f.at(512 + 8, 384), beneath, 1)) << "the clear part adds nothing";
    EXPECT_TRUE(near(f.at(512 + 200, 384 - 100), beneath, 1));
    EXPECT_TRUE(near(f.at(512 - 200, 384 + 100), beneath, 1));
    EXPECT_EQ(Renderer::instance().textureBytesLastFrame(), c.bytes);
    EXPECT_EQ(Renderer::instance().residentTextures(), 1);
  }
  Renderer::instance().setQuadTrim(true);
  std::remove(engine::assetPath("hill.colour.pkm").c_str());
}

TEST_F(Etc1Test, ABrokenCompanionIsLoggedOnceAndThePngDrawn) {
  std::vector<uint8_t> truncated = uniformPkm(256, 128, 2, 10, 6);
  truncated.resize(truncated.size() - 8);
  std::vector<uint8_t> badMagic = uniformPkm(256, 128, 2, 10, 6);
  badMagic[0] = 'X';
  const std::vector<uint8_t> otherSize = uniformPkm(128, 128, 2, 10, 6);
  struct Case {
    const char* what;
    const std::vector<uint8_t>* bytes;
    const char* log;
  };
  const Case cases[] = {
      {"truncated", &truncated, "data too short for the picture size"},
      {"not a PKM", &badMagic, "not a PKM 1.0 file"},
      {"another size", &otherSize, "its size is not the picture's"},
  };
  remakeContext(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::TextureCache::instance().removeAll();
    scene()->removeAllChildren();
    logs.clear();
    background(c.bytes);
    Frame f = render();
    EXPECT_TRUE(near(f.at(512, 384), kBlue, 2));
    EXPECT_EQ(Renderer::instance().textureBytesLastFrame(), size_t(256 * 128 * 4));
    render();
    EXPECT_EQ(logs.count(std::string("ETC1 companion not used: bg.png (") + c.log + ")"), 1u);
  }
}

TEST_F(Etc1Test, AtlasPagesAreAsHighAsWhatTheyHoldGrowingAndShrinkingWithIt) {
  writeImage("small.png", 20, 20, [](int, int) { return kRed; });
  writeImage("tall.png", 200, 300, [](int, int) { return kGreen; });
  auto* small = scene()->addChild(Sprite::create("small.png"));
  small->setPosition(100, 100);
  small->setScale(3);
  Frame f = render();
  // One block of 24 rows: one step of 64 rows, 2048 wide.
  EXPECT_EQ(Renderer::instance().textureBytesLastFrame(), size_t(2048 * 64 * 4));

  // Three tall images go below or beside it: the page grows to the step under the lowest.
  std::vector<Sprite*> tall;
  for (int i = 0; i < 12; ++i) {
    tall.push_back(scene()->addChild(Sprite::create("tall.png")));
    tall.back()->setPosition(300 + float(i) * 50, 400);
  }
  // Another image each, so that the page's blocks reach lower than one row of them.
  engine::TextureCache& cache = engine::TextureCache::instance();
  for (int i = 0; i < 12; ++i) {
    const std::string name = "tall" + std::to_string(i) + ".png";
    writeImage(name, 200, 300, [](int, int) { return kGreen; });
    tall.push_back(scene()->addChild(Sprite::create(name)));
    tall.back()->setPosition(300 + float(i) * 50, 600);
  }
  f = render();
  const engine::AtlasPage* page = engine::TextureAtlas::instance().page(0);
  ASSERT_EQ(engine::TextureAtlas::instance().pageCount(), 1u);
  const int rows = page->textureHeight();
  EXPECT_EQ(rows % 64, 0);
  EXPECT_GT(rows, 304 * 2);
  EXPECT_LT(rows, 2048);
  EXPECT_EQ(Renderer::instance().textureBytesLastFrame(), size_t(2048) * size_t(rows) * 4);
  // What was on the page before it grew is still there.
  EXPECT_TRUE(near(f.at(100, 100), kRed));
  EXPECT_TRUE(near(f.at(300, 600), kGreen));

  // The tall images leave: the page shrinks to its first step again, the small one intact.
  for (Sprite* s : tall) s->removeFromParent();
  tall.clear();
  cache.releaseUnusedImages();
  f = render();
  EXPECT_EQ(page->textureHeight(), 64);
  EXPECT_EQ(Renderer::instance().textureBytesLastFrame(), size_t(2048 * 64 * 4));
  EXPECT_TRUE(near(f.at(100, 100), kRed));
  EXPECT_TRUE(near(f.at(300, 600), kBlack));
}

TEST_F(RenderTest, AnImageOfItsOwnHoldsOnlyItsVisiblePartInGl) {
  engine::TextureCache::instance().setAtlasEnabled(false);
  struct Case {
    const char* name;
    engine::Color4B inside;  // at the image's centre
    engine::Color4B corner;  // at its top-left corner
    size_t bytes;
  };
  // 300 x 200: a 40 x 30 red block at (130, 90) with a green texel in it, clear around (42 x 32
  // texels with the clear ring); the same all red but for that texel; all one translucent colour.
  writeImage("block.png", 300, 200, [](int x, int y) {
    if (x == 140 && y == 100) return kGreen;
    return x >= 130 && x < 170 && y >= 90 && y < 120 ? kRed : engine::Color4B{0, 0, 0, 0};
  });
  writeImage("full.png", 300, 200,
             [](int x, int y) { return x == 140 && y == 100 ? kGreen : kRed; });
  writeImage("tint.png", 300, 200, [](int, int) { return engine::Color4B{0, 0, 255, 128}; });
  const Case cases[] = {
      {"block.png", kRed, kBlack, 42 * 32 * 4},
      {"full.png", kRed, kRed, 300 * 200 * 4},
      {"tint.png", {0, 0, 128, 255}, {0, 0, 128, 255}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene()->removeAllChildren();
    auto* s = scene()->addChild(Sprite::create(c.name));
    s->setPosition(512, 384);
    s->setScale(2);
    Frame f = render();
    EXPECT_EQ(Renderer::instance().textureBytesLastFrame(), c.bytes);
    EXPECT_TRUE(near(f.at(512 - 10, 384 + 10), c.inside, 2));
    EXPECT_TRUE(near(f.at(512 - 290, 384 + 190), c.corner, 2));
    // The block's edges (design x 512 - 40 and 512 + 40) fall where its texels do.
    EXPECT_TRUE(near(f.at(512 - 36, 384), c.inside, 2));
    EXPECT_TRUE(near(f.at(512 - 44, 384), c.corner, 2));
    EXPECT_TRUE(near(f.at(512 + 36, 384), c.inside, 2));
    EXPECT_TRUE(near(f.at(512 + 44, 384), c.corner, 2));
  }
}

TEST(GlExtensionList, MatchesWholeNamesOnly) {
  struct Case {
    const char* list;
    bool has;
  };
  const Case cases[] = {
      {"GL_OES_compressed_ETC1_RGB8_texture", true},
      {"GL_A GL_OES_compressed_ETC1_RGB8_texture GL_B", true},
      {"GL_A GL_OES_compressed_ETC1_RGB8_texture", true},
      {"GL_OES_compressed_ETC1_RGB8_texture_sub GL_B", false},
      {"GL_EXT_compressed_ETC1_RGB8_sub_texture GL_XOES_compressed_ETC1_RGB8_texture", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::extensionListHas(c.list, kEtc1), c.has) << c.list;
  EXPECT_FALSE(engine::extensionListHas("GL_A", ""));
}

}  // namespace
}  // namespace rendertest
