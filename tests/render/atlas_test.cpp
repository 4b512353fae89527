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

// One mix of blocks: sides are drawn from minSide to maxSide, both included, and count is how many
// are offered to the page, not how many must fit.
struct Sizes {
  const char* name;
  int minSide, maxSide, count;
};

class SkylineTest : public testing::TestWithParam<Sizes> {};

TEST_P(SkylineTest, BlocksStayOnThePageAndNeverOverlap) {
  const Sizes& p = GetParam();
  AtlasPage page(512, 0);
  // The fixed seed repeats the same sequence of sizes from run to run, so a failure can be
  // reproduced.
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
    // Two blocks overlap only if their spans cross on both axes. The comparisons are strict, so
    // blocks that touch pass: x 0 with width 40 beside x 40 gives 40 < 40, which is false.
    for (const Block& o : placed)
      ASSERT_FALSE(b.x < o.x + o.w && o.x < b.x + b.w && b.y < o.y + o.h && o.y < b.y + b.h)
          << "block " << placed.size() << " overlaps";
    placed.push_back(b);
  }
  EXPECT_FALSE(placed.empty());
  // The Exact mix gets here: its first 512 x 512 block fills the page, the second is refused, and
  // occupancy is 1. A mix that fits whole says nothing about how tightly the page packs.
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
  // 64 x 40 leaves a strip 24 high at y 40. A block 30 high would end at row 70, so it is refused,
  // while 64 x 24 fills the strip exactly: 2560 + 1536 = 4096 = 64 x 64.
  ASSERT_TRUE(page.place(64, 40));
  EXPECT_FALSE(page.place(10, 30));
  auto at = page.place(64, 24);
  ASSERT_TRUE(at);
  EXPECT_EQ(at->second, 40);
  EXPECT_FALSE(page.place(1, 1));
  EXPECT_FLOAT_EQ(page.occupancy(), 1.0f);
}

// A page of four 256 x 256 blocks (252 x 252 images and their border) fills a 512 page. Dropping
// one entry gives its room back only where no image still on the page lies below it (rows grow
// downwards from the top edge).
TEST(SkylineTest, DroppedEntriesGiveBackTheRoomNothingLiesBelow) {
  struct Case {
    int dropped;  // 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right
    bool roomAgain;
  };
  for (Case c : {Case{2, true}, Case{3, true}, Case{0, false}, Case{1, false}}) {
    SCOPED_TRACE(c.dropped);
    AtlasPage page(512, 0);
    std::vector<engine::Ptr<engine::Texture>> held;
    for (int i = 0; i < 4; ++i) {
      // The case numbers rely on the page filling the top row from the left and then the bottom
      // row, so that i is also the position.
      auto at = page.place(256, 256);
      ASSERT_TRUE(at);
      auto image = engine::Texture::fromPixels(252, 252, {}, "block");
      page.addEntry({image, at->first + TextureAtlas::kBorder, at->second + TextureAtlas::kBorder});
      // The image left out of held loses its last owner outside the page when the iteration ends.
      // That makes it the one unused entry.
      if (i != c.dropped) held.push_back(image);
    }
    // Nothing is drawn here, so the count of entries in GL is set by hand. All four were counted,
    // so dropping one has to lower it to 3.
    page.uploadedEntries = 4;
    ASSERT_FALSE(page.place(256, 256));
    EXPECT_EQ(page.dropUnusedEntries(), 1u);
    EXPECT_EQ(page.entries().size(), 3u);
    EXPECT_EQ(page.uploadedEntries, 3u) << "the entries still in GL";
    EXPECT_FLOAT_EQ(page.occupancy(), 0.75f);
    auto again = page.place(256, 256);
    EXPECT_EQ(bool(again), c.roomAgain);
    if (again) {
      // The bottom row starts at y 256, and the remainder picks the column: 2 gives x 0, 3 gives x
      // 256.
      EXPECT_EQ(again->first, c.dropped % 2 * 256);
      EXPECT_EQ(again->second, 256);
    }
  }
}

class AtlasTest : public RenderTest {};

TEST_F(AtlasTest, FramesNameTheImageAndTheRendererPlacesItOnAPageWhenFirstDrawn) {
  writeImage("a.png", 30, 20, [](int, int) { return kRed; });
  writeImage("b.png", 50, 10, [](int, int) { return kGreen; });
  auto& cache = engine::TextureCache::instance();
  engine::ImageFrame a = cache.frameForFile("a.png"), b = cache.frameForFile("b.png");
  ASSERT_TRUE(a.texture && b.texture);
  EXPECT_EQ(a.texture, cache.textureForFile("a.png"));
  EXPECT_EQ(a.texture->pixelsWide(), 30);
  EXPECT_EQ(a.size, engine::Size(30, 20));
  EXPECT_EQ(a.rect, engine::Rect(0, 0, 30, 20));
  EXPECT_FALSE(a.texture->pixelsLoaded()) << "nothing decoded before the first draw";
  EXPECT_EQ(a.texture->atlasPage, nullptr) << "placed when drawn, not when loaded";

  auto* sa = scene()->addChild(engine::Sprite::create("a.png"));
  sa->setPosition(200, 300);
  sa->setScale(4);
  auto* sb = scene()->addChild(engine::Sprite::create("b.png"));
  sb->setPosition(700, 300);
  sb->setScale(4);
  Frame f = render();
  ASSERT_NE(a.texture->atlasPage, nullptr);
  EXPECT_EQ(a.texture->atlasPage, b.texture->atlasPage) << "one page";
  // The two sprites follow each other in draw order and share a page, so nothing forces a second
  // call.
  EXPECT_EQ(engine::Renderer::instance().drawCallsLastFrame(), 1);
  EXPECT_EQ(a.texture->atlasRect.size, engine::Size(30, 20));
  EXPECT_FALSE(a.texture->atlasRect.intersectsRect(b.texture->atlasRect));
  EXPECT_GE(a.texture->atlasRect.minX(), TextureAtlas::kBorder);
  EXPECT_TRUE(near(f.at(200, 300), kRed));
  EXPECT_TRUE(near(f.at(700, 300), kGreen));
  // Once in GL the decoded pixels go; the file gives them again when they are asked for.
  EXPECT_FALSE(a.texture->pixelsLoaded());
  EXPECT_EQ(a.texture->pixels()[0], 255);
}

TEST_F(AtlasTest, ImagesBiggerThanAPageGetTheirOwnTexture) {
  writeImage("wide.png", 2100, 40, [](int x, int) { return x < 1050 ? kRed : kBlue; });
  engine::ImageFrame f = engine::TextureCache::instance().frameForFile("wide.png");
  ASSERT_TRUE(f.texture);
  EXPECT_EQ(f.texture->pixelsWide(), 2100);
  EXPECT_EQ(f.rect, engine::Rect(0, 0, 2100, 40));
  auto* s = scene()->addChild(engine::Sprite::create("wide.png"));
  s->setPosition(512, 384);
  // 2100 x 0.4 is 840 design units, from x 92 to 932. The probe at 312 falls on image column 550,
  // left of the colour change at 1050, and the one at 712 on column 1550.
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
    // Converts the box from design space (1024 x 768, y up) to surface pixels (y down) and steps
    // in past pixels the edge only partly covers. On a surface 640 wide the first box spans 42.5
    // to 132.5, so columns 44 to 130 are scanned.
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
  // The old sprite goes and the cache is emptied before the image is loaded again; otherwise
  // grad.png could come back as the texture that already sits on a page.
  engine::TextureCache::instance().removeAll();
  engine::TextureCache::instance().setAtlasEnabled(false);
  build();
  Frame own = render();
  // The corners of this grid lie outside the turned sprite, so its surroundings are compared as
  // well as its inside.
  for (float x = 300; x <= 500; x += 20)
    for (float y = 220; y <= 380; y += 20)
      ASSERT_TRUE(near(atlas.at(x, y), own.at(x, y), 2)) << "at " << x << ", " << y;
}

}  // namespace
}  // namespace rendertest
