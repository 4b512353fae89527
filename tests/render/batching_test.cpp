// Draw-call batching: what shares a texture and a blend state is one call.
#include "engine/render/renderer.h"
#include "engine/render/texture_atlas.h"
#include "engine/scene/sprite.h"
#include "engine/texture/texture_cache.h"
#include "render_fixture.h"

namespace rendertest {
namespace {

using engine::Renderer;
using engine::Sprite;

// Makes a texture from bytes in memory. Such textures do not share a page in these tests, so two
// of them cannot be drawn in one call.
engine::Ptr<engine::Texture> solid(engine::Color4B c, int size = 8) {
  std::vector<uint8_t> px;
  for (int i = 0; i < size * size; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
  return engine::Texture::fromPixels(size, size, std::move(px), "solid");
}

class BatchingTest : public RenderTest {
 protected:
  // `count` sprites from different image files, in a row.
  void addFileSprites(int count, const char* prefix = "img") {
    for (int i = 0; i < count; ++i) {
      std::string name = std::string(prefix) + std::to_string(i) + ".png";
      writeImage(name, 10 + i % 7, 12 + i % 5, [](int, int) { return kWhite; });
      auto* s = scene()->addChild(Sprite::create(name));
      // Forty to a row, 24 apart: i 39 is at x 956 and i 40 starts the next row at y 44. A second
      // call starts again at the same place, so its sprites cover the first ones.
      s->setPosition(20.0f + float(i % 40) * 24, 20.0f + float(i / 40) * 24);
    }
  }
  // Both counters describe the last frame, so render() has to come first.
  int calls() const { return Renderer::instance().drawCallsLastFrame(); }
  int quads() const { return Renderer::instance().quadsLastFrame(); }
};

TEST_F(BatchingTest, SpritesOfOneAtlasPageAreOneCall) {
  addFileSprites(50);
  render();
  EXPECT_EQ(engine::TextureAtlas::instance().pageCount(), 1u);
  EXPECT_EQ(quads(), 50);
  EXPECT_EQ(calls(), 1);
  EXPECT_EQ(out_->lastDrawCalls(), 1);
}

TEST_F(BatchingTest, WithoutTheAtlasEveryImageIsItsOwnCall) {
  // Set before the sprites are made, so that none of their images is placed on a page.
  engine::TextureCache::instance().setAtlasEnabled(false);
  addFileSprites(20);
  render();
  EXPECT_EQ(quads(), 20);
  EXPECT_EQ(calls(), 20);
}

// The expected calls equal the number of runs of equal letters: aaaabbbb has two, abababab has
// eight.
struct Sequence {
  const char* name;
  const char* textures;  // one letter per sprite: a, b = two textures; a = b when the same
  int calls;
};

class TextureSequenceTest : public BatchingTest, public testing::WithParamInterface<Sequence> {};

TEST_P(TextureSequenceTest, ATextureChangeStartsANewCall) {
  auto a = solid(kRed), b = solid(kGreen);
  std::string seq = GetParam().textures;
  for (size_t i = 0; i < seq.size(); ++i) {
    auto* s = scene()->addChild(Sprite::createWithFrame(
        {seq[i] == 'a' ? a : b, engine::Rect(0, 0, 8, 8), engine::Size(8, 8)}, "solid"));
    // The sprites are 8 wide and 10 apart, so none overlap. Eight calls for the alternating
    // sequence therefore show that the renderer keeps scene order instead of grouping by texture.
    s->setPosition(20.0f + float(i) * 10, 100);
  }
  Frame f = render();
  EXPECT_EQ(quads(), int(seq.size()));
  EXPECT_EQ(calls(), GetParam().calls);
  EXPECT_TRUE(near(f.at(20, 100), seq[0] == 'a' ? kRed : kGreen));
}

INSTANTIATE_TEST_SUITE_P(Sequences, TextureSequenceTest,
                         testing::Values(Sequence{"AllSame", "aaaaaaaa", 1},
                                         Sequence{"Alternating", "abababab", 8},
                                         Sequence{"TwoRuns", "aaaabbbb", 2},
                                         Sequence{"Single", "b", 1}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(BatchingTest, MissingImagesShareThePageOfTheOthers) {
  addFileSprites(5);
  for (int i = 0; i < 4; ++i) {
    auto* s = scene()->addChild(Sprite::create("no-such-image-" + std::to_string(i) + ".png"));
    s->setPosition(100.0f + float(i) * 40, 400);
  }
  addFileSprites(5, "more");
  Frame f = render();
  EXPECT_EQ(quads(), 14);
  // The missing images stand between two groups of file sprites, so a placeholder texture of its
  // own would make this three calls.
  EXPECT_EQ(calls(), 1);
  // The placeholder's top-left 8 x 8 block is magenta.
  EXPECT_TRUE(near(f.at(100 - 12, 400 + 12), {255, 0, 255, 255}));
}

TEST_F(BatchingTest, ColourQuadsAndBlendChangesSplitCalls) {
  scene()->addChild(engine::LayerColor::create({0, 0, 60, 255}));
  addFileSprites(6);
  // This sprite uses the image of the first of the six, so the blend state is the only thing that
  // could split the call here.
  auto* glow = scene()->addChild(Sprite::create("img0.png"));
  glow->setBlendFunc(engine::BlendFunc::additive());
  glow->setPosition(500, 500);
  addFileSprites(3, "late");
  render();
  // Layer; six sprites; the additive one; three more.
  EXPECT_EQ(quads(), 11);
  EXPECT_EQ(calls(), 4);
}

TEST_F(BatchingTest, ParkedAndTransparentNodesDoNotBreakABatch) {
  addFileSprites(3);
  auto other = solid(kGreen);
  // Both extra nodes sit between the two groups in draw order. If either were drawn, it would cut
  // the run and the quad count would exceed 6.
  auto* parked = scene()->addChild(
      Sprite::createWithFrame({other, engine::Rect(0, 0, 8, 8), engine::Size(8, 8)}, "solid"));
  parked->setPosition(100000, 100000);
  auto* gone = scene()->addChild(engine::LayerColor::create({255, 0, 0, 255}, 50, 50));
  gone->setOpacity(0);
  addFileSprites(3, "after");
  render();
  EXPECT_EQ(quads(), 6);
  EXPECT_EQ(calls(), 1);
  // Half off the screen is still drawn.
  parked->setPosition(1020, 10);
  render();
  EXPECT_EQ(quads(), 7);
  // Page, own texture, page again. The layer with opacity 0 still adds nothing.
  EXPECT_EQ(calls(), 3);
}

TEST_F(BatchingTest, MoreQuadsThanOneUploadHoldsAreAllDrawn) {
  writeImage("dot.png", 4, 4, [](int, int) { return kWhite; });
  const int n = Renderer::kMaxQuadsPerUpload + 100;
  for (int i = 0; i < n; ++i) {
    auto* s = scene()->addChild(Sprite::create("dot.png"));
    s->setPosition(float(i % 1000) + 2, float(i / 1000) * 8 + 2);
  }
  // Added last, so its quad falls in the second upload: kMaxQuadsPerUpload in the first, 101 in
  // the second. All share one texture, so the second call comes from the limit alone, and the blue
  // probe shows the remainder is drawn.
  auto* last = scene()->addChild(Sprite::create("dot.png"));
  last->setPosition(900, 700);
  last->setColor({0, 0, 255});
  last->setScale(10);
  Frame f = render();
  EXPECT_EQ(quads(), n + 1);
  EXPECT_EQ(calls(), 2);
  EXPECT_TRUE(near(f.at(900, 700), kBlue));
}

TEST_F(BatchingTest, PagesUploadOnceAndTakeImagesAddedLater) {
  addFileSprites(4);
  render();
  EXPECT_EQ(Renderer::instance().uploadsLastFrame(), 1);
  render();
  EXPECT_EQ(Renderer::instance().uploadsLastFrame(), 0) << "steady state uploads nothing";

  // An image placed on the page after it went to GL is added to it on the next frame.
  writeImage("late.png", 20, 20, [](int, int) { return kBlue; });
  auto* s = scene()->addChild(Sprite::create("late.png"));
  s->setPosition(700, 500);
  s->setScale(4);
  Frame f = render();
  EXPECT_EQ(Renderer::instance().uploadsLastFrame(), 1);
  // One call for all five sprites means the new image went on the page already in use.
  EXPECT_EQ(calls(), 1);
  EXPECT_TRUE(near(f.at(700, 500), kBlue));
}

}  // namespace
}  // namespace rendertest
