// The renderer's and the atlas's bookkeeping under PM_ASSERT: a broken invariant planted through
// the fields and entry points that the engine itself uses stops the run at the broken state, with
// its condition named. Only in builds with assertions (Debug, sanitizer, fuzz).
#include <GLES2/gl2.h>

#include <functional>
#include <vector>

#include "engine/base/assert.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_atlas.h"
#include "engine/texture/texture.h"
#include "render_fixture.h"

namespace rendertest {
namespace {

#if PM_ASSERTS

using engine::AtlasPage;
using engine::Ptr;
using engine::Quad;
using engine::QuadSink;
using engine::Renderer;
using engine::Texture;
using engine::TextureAtlas;

Ptr<Texture> image(int w, int h) {
  return Texture::fromPixels(w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 255), "solid");
}

// A white square of `side` design units with its bottom-left corner at (x, y), the whole image.
Quad square(float x, float y, float side) {
  const engine::Color4B white{255, 255, 255, 255};
  Quad q;
  q.v[0] = {x, y, 0, 1, white};
  q.v[1] = {x + side, y, 1, 1, white};
  q.v[2] = {x, y + side, 0, 0, white};
  q.v[3] = {x + side, y + side, 1, 0, white};
  return q;
}

// --- atlas pages (no GL) ---

// A fresh 256 x 256 page takes `placed` 60 x 60 images where place() puts them (the first block at
// (0, 0), the second at (64, 0), each image 2 pixels inside its block), then one at `planted`.
struct PlantedEntry {
  const char* name;
  int placed;
  std::pair<int, int> planted;
  const char* fails;
};

class AtlasInvariantDeathTest : public testing::TestWithParam<PlantedEntry> {};

TEST_P(AtlasInvariantDeathTest, AnEntryWhereNoBlockWasGivenStopsTheRun) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const PlantedEntry& c = GetParam();
  EXPECT_DEATH(
      {
        AtlasPage page(256, 0);
        constexpr int b = TextureAtlas::kBorder;
        for (int i = 0; i < c.placed; ++i) {
          const auto at = page.place(60 + 2 * b, 60 + 2 * b);
          page.addEntry({image(60, 60), at->first + b, at->second + b});
        }
        page.addEntry({image(60, 60), c.planted.first, c.planted.second});
      },
      c.fails);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, AtlasInvariantDeathTest,
    testing::Values(
        // Partly past the right edge.
        PlantedEntry{"OffThePage", 0, {220, 2}, "assertion failed: x >= 0 && y >= 0 && x \\+ w"},
        // Below the first image, in room the skyline still counts free: the next place() would
        // hand it out again.
        PlantedEntry{"InRoomNotTaken", 1, {2, 100}, "assertion failed: blockIsTaken"},
        // Across the first two images, in room that is taken.
        PlantedEntry{"OnOtherImages", 2, {40, 2}, "assertion failed: blockIsFree"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(AtlasInvariantDeathTest, AnImagePlacedTwiceStopsTheRun) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        Ptr<Texture> one = image(40, 40);
        TextureAtlas::instance().place(*one);
        TextureAtlas::instance().place(*one);
      },
      "assertion failed: !image.atlasPage");
}

// --- batches (GL) ---

class BatchInvariantDeathTest : public RenderTest {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    RenderTest::SetUp();
  }
  // One frame of the given quads; the visit runs `during` after emitting them.
  static void frame(Texture* texture, const std::function<void()>& during = {}) {
    Renderer::instance().render([&](QuadSink& sink) {
      sink.addQuad(texture, engine::BlendFunc::premultiplied(), square(100, 100, 64));
      if (during) during();
    });
  }
};

TEST_F(BatchInvariantDeathTest, AFrameStartedInsideAnotherStopsTheRun) {
  EXPECT_DEATH(frame(nullptr, [] { frame(nullptr); }), "assertion failed: !inFrame_");
}

// GL state changed behind the renderer's back (here during the visit) would make the next batch
// that trusts the renderer's cache sample the wrong image or blend the wrong way.
TEST_F(BatchInvariantDeathTest, GlStateChangedBehindTheRenderersBackStopsTheRun) {
  struct Case {
    const char* name;
    void (*change)();
    const char* fails;
  };
  const Case cases[] = {
      {"texture",
       [] {
         GLuint other = 0;
         glGenTextures(1, &other);
         glBindTexture(GL_TEXTURE_2D, other);
       },
       "assertion failed: textureBoundInGl\\(\\) == boundTexture_"},
      {"blend", [] { glBlendFunc(GL_ONE, GL_ONE); }, "assertion failed: blendInGl\\(\\) == blend_"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DEATH(frame(nullptr, c.change), c.fails);
  }
}

TEST_F(BatchInvariantDeathTest, ATextureWithANameTheRendererDidNotMakeStopsTheRun) {
  Ptr<Texture> own = image(16, 16);
  frame(own.get());  // uploaded: a name of this context
  ASSERT_NE(own->glName, 0u);
  own->glName += 1000;
  EXPECT_DEATH(frame(own.get()), "assertion failed: !b.texture \\|\\| isResident");
  own->glName -= 1000;
}

// An image that still names a page the atlas no longer has (a dropped page that did not let go
// of its images) would be drawn from freed memory.
TEST_F(BatchInvariantDeathTest, AnImageOnAPageTheAtlasDoesNotHaveStopsTheRun) {
  Ptr<Texture> onPage = image(16, 16);
  onPage->atlasEligible = true;
  frame(onPage.get());
  AtlasPage* page = onPage->atlasPage;
  ASSERT_NE(page, nullptr);
  AtlasPage stray(256, 99);
  onPage->atlasPage = &stray;
  EXPECT_DEATH(frame(onPage.get()), "assertion failed: !page \\|\\| placedOn");
  onPage->atlasPage = page;
}

// The same frames with nothing planted run through.
TEST_F(BatchInvariantDeathTest, HonestFramesPassEveryCheck) {
  Ptr<Texture> own = image(16, 16);
  Ptr<Texture> onPage = image(16, 16);
  onPage->atlasEligible = true;
  for (int i = 0; i < 3; ++i) {
    Renderer::instance().render([&](QuadSink& sink) {
      sink.addQuad(own.get(), engine::BlendFunc::premultiplied(), square(100, 100, 64));
      sink.addQuad(onPage.get(), engine::BlendFunc::premultiplied(), square(200, 100, 64));
      sink.addQuad(nullptr, engine::BlendFunc::additive(), square(300, 100, 64));
    });
  }
  EXPECT_EQ(Renderer::instance().drawCallsLastFrame(), 3);
}

#endif

}  // namespace
}  // namespace rendertest
