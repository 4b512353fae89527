// Atlas pages: packing (no GL needed) and what sprites on a page look like.
#include <random>

#include "engine/render/renderer.h"
#include "engine/render/texture_atlas.h"
#include "engine/scene/sprite.h"
#include "engine/texture/texture_cache.h"
#include "render_fixture.h"

namespace rendertest {
namespace {

using engine::AtlasPage;
using engine::TextureAtlas;

struct Sizes {
  const char* name;
  int minSide, maxSide, count;
};

class SkylineTest : public testing::TestWithParam<Sizes> {};

TEST_P(SkylineTest, BlocksStayOnThePageAndNeverOverlap) {
  const Sizes& p = GetParam();
  AtlasPage page(512, 0);
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> side(p.minSide, p.maxSide);
  struct Block {
    int x, y, w, h;
  };
  std::vector<Block> placed;
  int refused = 0;
  for (int i = 0; i < p.count; ++i) {
    int w = side(rng), h = side(rng);
    auto at = page.place(w, h);
    if (!at) {
      ++refused;
      continue;
    }
    Block b{at->first, at->second, w, h};
    ASSERT_GE(b.x, 0);
    ASSERT_GE(b.y, 0);
    ASSERT_LE(b.x + w, 512);
    ASSERT_LE(b.y + h, 512);
    for (const Block& o : placed)
      ASSERT_FALSE(b.x < o.x + o.w && o.x < b.x + b.w && b.y < o.y + o.h && o.y < b.y + b.h)
          << "block " << placed.size() << " overlaps";
    placed.push_back(b);
  }
  EXPECT_FALSE(placed.empty());
  if (refused > 0) {
    EXPECT_GT(page.occupancy(), 0.6f) << "refused blocks on a page this empty";
  }
}

INSTANTIATE_TEST_SUITE_P(Mixes, SkylineTest,
                         testing::Values(Sizes{"Small", 4, 40, 300}, Sizes{"Mixed", 8, 200, 60},
                                         Sizes{"Large", 100, 300, 20}, Sizes{"Exact", 512, 512, 2}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(SkylineTest, RefusesWhatCannotFit) {
  AtlasPage page(64, 0);
  EXPECT_FALSE(page.place(65, 10));
  EXPECT_FALSE(page.place(10, 0));
  ASSERT_TRUE(page.place(64, 40));
  EXPECT_FALSE(page.place(10, 30));
  auto at = page.place(64, 24);
  ASSERT_TRUE(at);
  EXPECT_EQ(at->second, 40);
  EXPECT_FALSE(page.place(1, 1));
  EXPECT_FLOAT_EQ(page.occupancy(), 1.0f);
}

class AtlasTest : public RenderTest {};

TEST_F(AtlasTest, FramesPointIntoAPageAndImagesKeepTheirOwnTexture) {
  writeImage("a.png", 30, 20, [](int, int) { return kRed; });
  writeImage("b.png", 50, 10, [](int, int) { return kGreen; });
  auto& cache = engine::TextureCache::instance();
  engine::ImageFrame a = cache.frameForFile("a.png"), b = cache.frameForFile("b.png");
  ASSERT_TRUE(a.texture);
  EXPECT_EQ(a.texture, b.texture) << "one page";
  EXPECT_EQ(a.texture->pixelsWide(), TextureAtlas::kPageSize);
  EXPECT_EQ(a.size, engine::Size(30, 20));
  EXPECT_EQ(a.rect.size, engine::Size(30, 20));
  EXPECT_FALSE(a.rect.intersectsRect(b.rect));
  EXPECT_GE(a.rect.minX(), TextureAtlas::kBorder);
  EXPECT_FALSE(a.texture->pixelsLoaded()) << "nothing decoded before the first draw";

  auto own = cache.textureForFile("a.png");
  ASSERT_TRUE(own);
  EXPECT_EQ(own->pixelsWide(), 30);
  EXPECT_EQ(own->pixels()[0], 255);
  EXPECT_EQ(own, cache.textureForFile("a.png"));
}

TEST_F(AtlasTest, ImagesBiggerThanAPageGetTheirOwnTexture) {
  writeImage("wide.png", 2100, 40, [](int x, int) { return x < 1050 ? kRed : kBlue; });
  engine::ImageFrame f = engine::TextureCache::instance().frameForFile("wide.png");
  ASSERT_TRUE(f.texture);
  EXPECT_EQ(f.texture->pixelsWide(), 2100);
  EXPECT_EQ(f.rect, engine::Rect(0, 0, 2100, 40));
  auto* s = scene()->addChild(engine::Sprite::create("wide.png"));
  s->setPosition(512, 384);
  s->setScale(0.4f, 2);
  Frame fr = render();
  EXPECT_TRUE(near(fr.at(512 - 200, 384), kRed));
  EXPECT_TRUE(near(fr.at(512 + 200, 384), kBlue));
}

// Neighbours on a page never bleed into each other, even magnified with linear filtering.
TEST_F(AtlasTest, EdgesDoNotSampleTheNeighbours) {
  const engine::Color4B colours[] = {kRed, kGreen, kBlue, kWhite};
  std::vector<engine::Sprite*> sprites;
  for (int i = 0; i < 4; ++i) {
    std::string name = "tile" + std::to_string(i) + ".png";
    writeImage(name, 6, 6, [&](int, int) { return colours[i]; });
    auto* s = scene()->addChild(engine::Sprite::create(name));
    s->setScale(24);
    s->setPosition(140.0f + float(i) * 240, 384);
    sprites.push_back(s);
  }
  Frame f = render();
  for (int i = 0; i < 4; ++i) {
    // Scan the sprite's outermost surface pixels.
    engine::Rect box = sprites[size_t(i)]->boundingBox();
    const int x0 = int(std::ceil(box.minX() * float(f.width) / 1024)) + 1;
    const int x1 = int(std::floor(box.maxX() * float(f.width) / 1024)) - 2;
    const int y0 = int(std::ceil((768 - box.maxY()) * float(f.height) / 768)) + 1;
    const int y1 = int(std::floor((768 - box.minY()) * float(f.height) / 768)) - 2;
    for (int x = x0; x <= x1; ++x) {
      ASSERT_TRUE(near(f.pixel(x, y0), colours[i], 3)) << "tile " << i << " top, x " << x;
      ASSERT_TRUE(near(f.pixel(x, y1), colours[i], 3)) << "tile " << i << " bottom, x " << x;
    }
    for (int y = y0; y <= y1; ++y) {
      ASSERT_TRUE(near(f.pixel(x0, y), colours[i], 3)) << "tile " << i << " left, y " << y;
      ASSERT_TRUE(near(f.pixel(x1, y), colours[i], 3)) << "tile " << i << " right, y " << y;
    }
  }
}

TEST_F(AtlasTest, AtlasAndOwnTexturesDrawTheSame) {
  writeImage("grad.png", 40, 30, [](int x, int y) {
    return engine::Color4B{uint8_t(x * 6), uint8_t(y * 8), uint8_t(255 - x * 6), 255};
  });
  auto build = [&] {
    auto* s = scene()->addChild(engine::Sprite::create("grad.png"));
    s->setPosition(400, 300);
    s->setScale(5, 6);
    s->setRotation(10);
    return s;
  };
  engine::Sprite* onPage = build();
  Frame atlas = render();
  onPage->removeFromParent();
  engine::TextureCache::instance().removeAll();
  engine::TextureCache::instance().setAtlasEnabled(false);
  build();
  Frame own = render();
  for (float x = 300; x <= 500; x += 20)
    for (float y = 220; y <= 380; y += 20)
      ASSERT_TRUE(near(atlas.at(x, y), own.at(x, y), 2)) << "at " << x << ", " << y;
}

}  // namespace
}  // namespace rendertest
