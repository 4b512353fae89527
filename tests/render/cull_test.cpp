// Hidden fill: quads wholly under a later opaque quad left out, quads partly under one cut into
// the pieces around it, and frames that stay the same byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/quad_cull.h"
#include "engine/render/renderer.h"
#include "engine/scene/sprite.h"
#include "engine/texture/texture.h"
#include "render_fixture.h"

namespace rendertest {
namespace {

using engine::BlendFunc;
using engine::Color4B;
using engine::Occluder;
using engine::Quad;

constexpr float kW = 1024, kH = 768;
constexpr Color4B kOpaque{255, 255, 255, 255};

// An upright image quad from (x0, y0) to (x1, y1), u 0..1 left to right, v 1 at the bottom.
Quad rect(float x0, float y0, float x1, float y1, Color4B c = kOpaque) {
  Quad q;
  q.v[0] = {x0, y0, 0, 1, c};
  q.v[1] = {x1, y0, 1, 1, c};
  q.v[2] = {x0, y1, 0, 0, c};
  q.v[3] = {x1, y1, 1, 0, c};
  return q;
}

double areaOf(const Quad& q) {
  return std::abs(double(q.v[1].x - q.v[0].x) * (q.v[2].y - q.v[0].y));
}

// An image whose pixels are opaque where `solid` says so, transparent elsewhere.
engine::Ptr<engine::Texture> image(int w, int h, const std::function<bool(int, int)>& solid) {
  std::vector<uint8_t> px(size_t(w) * size_t(h) * 4, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (solid(x, y)) {
        uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
        p[0] = 90, p[1] = 140, p[2] = 30, p[3] = 255;
      }
  return engine::Texture::fromPixels(w, h, std::move(px), "image");
}

TEST(OpaquePixelBounds, AreTheLargestRectangleOfOpaquePixels) {
  struct Case {
    const char* name;
    std::function<bool(int, int)> solid;  // in a 10 x 8 image
    engine::Texture::PixelBounds want;
  } cases[] = {
      {"all", [](int, int) { return true; }, {0, 0, 10, 8}},
      {"none", [](int, int) { return false; }, {0, 0, 0, 0}},
      {"bottom band under a ragged edge",
       [](int x, int y) { return y >= 5 || (x == 3 && y >= 1); },
       {0, 5, 10, 3}},
      {"frame around a hole",
       [](int x, int y) { return !(x >= 2 && x <= 7 && y >= 2 && y <= 4); },
       {0, 5, 10, 3}},
      {"tall column beats a short wide row",
       [](int x, int y) { return x >= 6 || y == 0; },
       {6, 0, 4, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(image(10, 8, c.solid)->opaqueBounds(), c.want);
  }
}

struct Drawn {
  Drawn(Quad q, engine::Ptr<engine::Texture> t = nullptr, BlendFunc b = BlendFunc::premultiplied())
      : quad(q), texture(std::move(t)), blend(b) {}
  Quad quad;
  engine::Ptr<engine::Texture> texture;  // null: vertex colours
  BlendFunc blend;
};

// The frame's quads through the culler, as the renderer hands them over.
std::vector<Quad> seen(const std::vector<Drawn>& frame, std::vector<int>* sources = nullptr) {
  std::vector<Quad> quads;
  std::vector<Occluder> occluders;
  for (const Drawn& d : frame) {
    if (Occluder o; engine::occluderOf(d.texture.get(), d.blend, d.quad, kW, kH, o)) {
      o.index = int(quads.size());
      occluders.push_back(o);
    }
    quads.push_back(d.quad);
  }
  // On a surface of the design size, where a full-screen picture of 1024 x 768 texels may be cut.
  std::vector<uint8_t> cuttable;
  for (const Quad& q : quads) cuttable.push_back(engine::drawsTexelPerPixel(q, 1024, 768, 1, 1));
  std::vector<Quad> out;
  std::vector<int> from;
  engine::cullHidden(quads, cuttable, occluders, kW, kH, out, from);
  if (sources) *sources = from;
  return out;
}

TEST(CullHidden, LeavesOutOnlyWhatAnOpaqueQuadDrawnLaterCovers) {
  const Quad small = rect(100, 100, 300, 200);
  const Quad screen = rect(0, 0, kW, kH);
  struct Case {
    const char* name;
    std::vector<Drawn> frame;
    std::vector<int> sources;  // what is drawn, by the quad it comes from
  } cases[] = {
      {"under a full-screen colour", {{small}, {screen}}, {1}},
      {"drawn after it", {{screen}, {small}}, {0, 1}},
      {"under an occluder larger than the screen", {{small}, {rect(-50, -50, 1100, 800)}}, {1}},
      {"an occluder one step short of opaque",
       {{small}, {rect(0, 0, kW, kH, {254, 254, 254, 254})}},
       {0, 1}},
      {"an additive occluder", {{small}, {screen, nullptr, BlendFunc::additive()}}, {0, 1}},
      {"a replacing occluder", {{small}, {screen, nullptr, {1, 0}}}, {1}},
      {"an occluder too small to count", {{rect(10, 10, 20, 20)}, {rect(0, 0, 100, 100)}}, {0, 1}},
      {"a translucent texture",
       {{small}, {screen, image(4, 4, [](int x, int) { return x > 0; })}},
       {0, 1}},
      {"an opaque texture", {{small}, {screen, image(4, 4, [](int, int) { return true; })}}, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> sources;
    seen(c.frame, &sources);
    EXPECT_EQ(sources, c.sources);
  }
}

TEST(CullHidden, CutsAQuadPartlyCoveredIntoThePiecesAroundTheCover) {
  // A full-screen picture under a band over its lower quarter: the top three quarters stay, with
  // the texture coordinate of the picture where the band ends (v 0.75 at y 192).
  std::vector<Quad> out = seen({{rect(0, 0, kW, kH)}, {rect(0, 0, kW, 192)}});
  ASSERT_EQ(out.size(), 2u);
  const Quad& top = out[0];
  EXPECT_EQ(top.v[0].y, 192);
  EXPECT_EQ(top.v[2].y, 768);
  EXPECT_FLOAT_EQ(top.v[0].v, 0.75f);
  EXPECT_EQ(top.v[2].v, 0);
  EXPECT_EQ(top.v[1].u, 1);

  // A box in the middle: four pieces around it, together the picture less the box.
  out = seen({{rect(0, 0, kW, kH)}, {rect(200, 100, 800, 700)}});
  ASSERT_EQ(out.size(), 5u);
  double area = 0;
  for (size_t i = 0; i < 4; ++i) area += areaOf(out[i]);
  EXPECT_DOUBLE_EQ(area, 1024.0 * 768 - 600.0 * 600);

  // A turned quad cannot be cut: partly covered it is drawn whole, wholly covered not at all.
  Quad turned = rect(300, 300, 400, 400);
  turned.v[1].y += 20, turned.v[3].y += 20, turned.v[0].x += 5;
  EXPECT_EQ(seen({{turned}, {rect(0, 0, kW, 350)}}).size(), 2u);
  EXPECT_EQ(seen({{turned}, {rect(0, 0, kW, kH)}}).size(), 1u);
}

TEST(CullHidden, CutsOnlyQuadsDrawnATexelToAPixelOnThePixelGrid) {
  struct Case {
    const char* name;
    Quad quad;
    int texelsWide, texelsHigh;
    float pixelsPerUnit;
    bool want;
  } cases[] = {
      {"the whole screen", rect(0, 0, 1024, 768), 1024, 768, 1, true},
      {"a picture at a whole pixel", rect(17, 40, 117, 90), 100, 50, 1, true},
      {"flipped", rect(117, 40, 17, 90), 100, 50, 1, true},
      {"two pixels a unit", rect(0, 0, 512, 384), 1024, 768, 2, true},
      {"scaled up", rect(0, 0, 1024, 768), 512, 384, 1, false},
      {"half a pixel off", rect(17.5f, 40, 117.5f, 90), 100, 50, 1, false},
      {"one texel short", rect(0, 0, 1024, 768), 1023, 768, 1, false},
      {"two colours", rect(0, 0, 1024, 768, {255, 255, 255, 128}), 1024, 768, 1, true},
  };
  cases[7].quad.v[0].color = {10, 10, 10, 255};
  cases[7].want = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(engine::drawsTexelPerPixel(c.quad, c.texelsWide, c.texelsHigh, c.pixelsPerUnit,
                                         c.pixelsPerUnit),
              c.want);
  }
}

TEST(CullHidden, AnImageHidesOnlyItsOpaqueRectangleLessATexel) {
  // 64 x 48 pixels drawn on the whole screen (16 design units a texel): opaque in rows 24..47,
  // the lower half. Less a texel, it covers y 0..368: the quad at y 360..380 is only partly
  // under it.
  auto hills = image(64, 48, [](int, int y) { return y >= 24; });
  const Drawn cover{rect(0, 0, kW, kH), hills};
  EXPECT_EQ(seen({{rect(100, 100, 200, 360)}, cover}).size(), 1u);
  EXPECT_EQ(seen({{rect(100, 360, 200, 380)}, cover}).size(), 2u);
}

// --- frames ---

// On a surface of the design size, so that a picture drawn at its own size is a texel to a pixel.
class CulledFrames : public RenderTest {
 protected:
  int surfaceWidth() const override { return 1024; }
  int surfaceHeight() const override { return 768; }
  void TearDown() override {
    engine::Renderer::instance().setQuadCull(true);
    RenderTest::TearDown();
  }
  void add(const char* file, float x, float y, float sx, float sy) {
    auto* s = scene()->addChild(engine::Sprite::create(file));
    s->setPosition(x, y);
    s->setScale(sx, sy);
  }
  // The frame with the hidden fill and without: the same bytes, and something was left out.
  void expectTheSameFrameCulledOrNot() {
    engine::Renderer& renderer = engine::Renderer::instance();
    renderer.setQuadCull(false);
    const Frame plain = render();
    renderer.setQuadCull(true);
    const Frame culled = render();
    EXPECT_GT(renderer.culledLastFrame(), 0);
    ASSERT_EQ(plain.rgba.size(), culled.rgba.size());
    size_t differ = 0;
    for (size_t i = 0; i < plain.rgba.size(); ++i) differ += plain.rgba[i] != culled.rgba[i];
    EXPECT_EQ(differ, 0u);
  }
  // A sky, a translucent veil over everything, a box with rounded corners and an opaque middle,
  // and hills whose lower part is solid, each `texels` texels a side for `units` design units.
  void writePictures(int wide, int high) {
    writeImage("sky.png", wide, high, [&](int x, int y) {
      return Color4B{uint8_t(x * 255 / wide), uint8_t(y * 255 / high), uint8_t(x ^ y), 255};
    });
    writeImage("veil.png", wide, high, [&](int x, int y) {
      return Color4B{uint8_t((7 * x) & 255), 30, uint8_t((9 * y) & 255), 140};
    });
    writeImage("hills.png", wide, high, [&](int x, int y) {
      const bool solid = y > high * 5 / 8 + int(high / 12 * std::sin(x * 0.05));
      return Color4B{40, uint8_t((120 + x) & 255), 60, uint8_t(solid ? 255 : 0)};
    });
    writeImage("box.png", 300, 240, [](int x, int y) {
      const bool corner = (x < 6 || x > 293) && (y < 6 || y > 233);
      return Color4B{200, uint8_t(x & 255), uint8_t(y & 255), uint8_t(corner ? 0 : 255)};
    });
  }
};

TEST_F(CulledFrames, PicturesATexelToAPixelAreCutAroundWhatCoversThemAndDrawTheSameFrame) {
  if (!out_) GTEST_SKIP() << surfaceError();
  writePictures(1024, 768);
  add("sky.png", 512, 384, 1, 1);
  add("hills.png", 512, 384, 1, 1);
  add("veil.png", 512, 384, 1, 1);
  add("box.png", 530, 400, 1, 1);
  expectTheSameFrameCulledOrNot();
  // The sky and the veil cut around the box and under the hills, the hills around the box.
  EXPECT_GT(engine::Renderer::instance().quadsLastFrame(), 4);
}

TEST_F(CulledFrames, ScaledPicturesAreOnlyLeftOutWhereWhollyCoveredAndDrawTheSameFrame) {
  if (!out_) GTEST_SKIP() << surfaceError();
  writePictures(64, 48);
  add("sky.png", 512, 384, 16, 16);
  add("hills.png", 512, 384, 16, 16);
  add("veil.png", 512, 384, 16, 16);
  writeImage("spot.png", 20, 20, [](int x, int y) {
    return Color4B{uint8_t(9 * x), 0, uint8_t(9 * y), 255};
  });
  add("spot.png", 400, 300, 3.3f, 2.1f);  // under the box
  add("box.png", 530, 400, 1.3f, 1.7f);
  expectTheSameFrameCulledOrNot();
  EXPECT_EQ(engine::Renderer::instance().quadsLastFrame(), 4);
}

}  // namespace
}  // namespace rendertest
