// Trimmed fill: image quads narrowed to their image's visible pixels, and frames that stay the
// same whatever the quad's scale, turn or flip.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/quad_trim.h"
#include "engine/render/renderer.h"
#include "engine/scene/sprite.h"
#include "engine/texture/texture.h"
#include "render_fixture.h"

namespace rendertest {
namespace {

using engine::BlendFunc;
using engine::Color4B;
using engine::Quad;

// A 10 x 10 image whose visible pixels are columns 2..5 and rows 3..6.
engine::Ptr<engine::Texture> bordered() {
  std::vector<uint8_t> px(10 * 10 * 4, 0);
  for (int y = 3; y <= 6; ++y)
    for (int x = 2; x <= 5; ++x) {
      uint8_t* p = &px[size_t(y * 10 + x) * 4];
      p[0] = uint8_t(40 * x), p[1] = uint8_t(30 * y), p[2] = 90, p[3] = 255;
    }
  return engine::Texture::fromPixels(10, 10, std::move(px), "bordered");
}

// A sprite's quad: x 0..100, y 0..100, u from u0 to u1 left to right, v 1 at the bottom.
Quad square(float u0, float u1, Color4B top = {255, 255, 255, 255}) {
  const Color4B c{255, 255, 255, 255};
  Quad q;
  q.v[0] = {0, 0, u0, 1, c};
  q.v[1] = {100, 0, u1, 1, c};
  q.v[2] = {0, 100, u0, 0, top};
  q.v[3] = {100, 100, u1, 0, top};
  return q;
}

struct Corners {
  float x0, y0, x1, y1;  // bottom-left and top-right corner
  float u0, v0, u1, v1;  // their texture coordinates
};

struct TrimCase {
  const char* name;
  Quad quad;
  BlendFunc blend;
  bool shown;
  Corners want;
};

class TrimToVisible : public testing::TestWithParam<TrimCase> {};

TEST_P(TrimToVisible, KeepsTheVisiblePixelsAndOneTexelAround) {
  const TrimCase& c = GetParam();
  auto texture = bordered();
  Quad q = c.quad;
  ASSERT_EQ(engine::trimToVisible(*texture, c.blend, q), c.shown);
  if (!c.shown) return;
  EXPECT_NEAR(q.v[0].x, c.want.x0, 1e-3);
  EXPECT_NEAR(q.v[0].y, c.want.y0, 1e-3);
  EXPECT_NEAR(q.v[3].x, c.want.x1, 1e-3);
  EXPECT_NEAR(q.v[3].y, c.want.y1, 1e-3);
  EXPECT_NEAR(q.v[0].u, c.want.u0, 1e-5);
  EXPECT_NEAR(q.v[0].v, c.want.v0, 1e-5);
  EXPECT_NEAR(q.v[3].u, c.want.u1, 1e-5);
  EXPECT_NEAR(q.v[3].v, c.want.v1, 1e-5);
  // Still a parallelogram with the same texture mapping on the other corners.
  EXPECT_NEAR(q.v[1].x, c.want.x1, 1e-3);
  EXPECT_NEAR(q.v[2].y, c.want.y1, 1e-3);
  EXPECT_NEAR(q.v[1].u, c.want.u1, 1e-5);
  EXPECT_NEAR(q.v[2].v, c.want.v1, 1e-5);
}

constexpr BlendFunc kNormal = BlendFunc::premultiplied(), kAdditive = BlendFunc::additive();
constexpr BlendFunc kReplace{1, 0};  // GL_ONE, GL_ZERO: a transparent texel clears the pixel

INSTANTIATE_TEST_SUITE_P(
    Quads, TrimToVisible,
    testing::Values(
        // Columns 1..6 and rows 2..7 stay: u 0.1..0.7, v 0.2..0.8.
        TrimCase{"Whole", square(0, 1), kNormal, true, {10, 20, 70, 80, 0.1f, 0.8f, 0.7f, 0.2f}},
        TrimCase{
            "Additive", square(0, 1), kAdditive, true, {10, 20, 70, 80, 0.1f, 0.8f, 0.7f, 0.2f}},
        TrimCase{"FlippedX", square(1, 0), kNormal, true, {30, 20, 90, 80, 0.7f, 0.8f, 0.1f, 0.2f}},
        // The left half of the image: columns 1..4 of 0..4 stay.
        TrimCase{
            "LeftHalf", square(0, 0.5f), kNormal, true, {20, 20, 100, 80, 0.1f, 0.8f, 0.5f, 0.2f}},
        // Columns 0 and 1 hold nothing visible, and the trim keeps one texel to each side.
        TrimCase{"OnlyBorder", square(0, 0.09f), kNormal, false, {}},
        TrimCase{"Replacing", square(0, 1), kReplace, true, {0, 0, 100, 100, 0, 1, 1, 0}},
        TrimCase{
            "Gradient", square(0, 1, {0, 0, 0, 0}), kNormal, true, {0, 0, 100, 100, 0, 1, 1, 0}}),
    [](const testing::TestParamInfo<TrimCase>& p) { return std::string(p.param.name); });

TEST(TrimToVisibleImages, AnImageWithNothingVisibleDrawsNothingAndAFullOneIsUntouched) {
  auto clear = engine::Texture::fromPixels(4, 4, std::vector<uint8_t>(64, 0), "clear");
  Quad q = square(0, 1);
  EXPECT_FALSE(engine::trimToVisible(*clear, kNormal, q));
  auto full = engine::Texture::fromPixels(4, 4, std::vector<uint8_t>(64, 255), "full");
  Quad f = square(0, 1);
  ASSERT_TRUE(engine::trimToVisible(*full, kNormal, f));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(f.v[i].x, square(0, 1).v[i].x);
    EXPECT_EQ(f.v[i].u, square(0, 1).v[i].u);
  }
}

TEST(TrimToVisibleImages, ATurnedQuadIsTrimmedAlongItsOwnEdges) {
  auto texture = bordered();
  // The square turned by 90 degrees: its bottom edge runs up the screen.
  const Color4B c{255, 255, 255, 255};
  Quad q;
  q.v[0] = {100, 0, 0, 1, c};
  q.v[1] = {100, 100, 1, 1, c};
  q.v[2] = {0, 0, 0, 0, c};
  q.v[3] = {0, 100, 1, 0, c};
  ASSERT_TRUE(engine::trimToVisible(*texture, kNormal, q));
  EXPECT_NEAR(q.v[0].x, 80, 1e-3);  // v 0.8
  EXPECT_NEAR(q.v[0].y, 10, 1e-3);  // u 0.1
  EXPECT_NEAR(q.v[3].x, 20, 1e-3);
  EXPECT_NEAR(q.v[3].y, 70, 1e-3);
}

// --- frames ---

class TrimmedFrames : public RenderTest {
 protected:
  void TearDown() override {
    engine::Renderer::instance().setQuadTrim(true);
    RenderTest::TearDown();
  }
  Frame renderWithTrim(bool on) {
    engine::Renderer::instance().setQuadTrim(on);
    return render();
  }
};

TEST_F(TrimmedFrames, TurnedScaledFlippedAndAdditiveSpritesDrawTheSameFrameTrimmedOrNot) {
  if (!out_) GTEST_SKIP() << surfaceError();
  // Soft edges: the visible part fades out towards a wide transparent border.
  writeImage("soft.png", 48, 40, [](int x, int y) {
    const float dx = float(x) - 20, dy = float(y) - 22;
    const float d = std::sqrt(dx * dx + dy * dy);
    const int a = d < 6 ? 255 : d < 12 ? int(255 * (12 - d) / 6) : 0;
    return Color4B{uint8_t(200 - 3 * x), uint8_t(60 + 4 * y), 120, uint8_t(a)};
  });
  struct Placement {
    float x, y, scale, rotation;
    bool flipX;
  } placements[] = {{150, 150, 1, 0, false},
                    {400, 200, 3.7f, 0, false},
                    {700, 300, 2.3f, 33, true},
                    {300, 550, 0.3f, 0, false},
                    {800, 600, 1.6f, -71, false}};
  for (const Placement& p : placements) {
    auto* s = scene()->addChild(engine::Sprite::create("soft.png"));
    s->setPosition(p.x, p.y);
    s->setScale(p.scale);
    s->setRotation(p.rotation);
    s->setFlipX(p.flipX);
  }
  auto* additive = scene()->addChild(engine::Sprite::create("soft.png"));
  additive->setPosition(420, 230);
  additive->setScale(2.9f);
  additive->setBlendFunc(BlendFunc::additive());

  const Frame plain = renderWithTrim(false);
  const Frame trimmed = renderWithTrim(true);
  ASSERT_EQ(plain.rgba.size(), trimmed.rgba.size());
  int worst = 0;
  for (size_t i = 0; i < plain.rgba.size(); ++i)
    worst = std::max(worst, std::abs(int(plain.rgba[i]) - int(trimmed.rgba[i])));
  EXPECT_LE(worst, 1);
  // Something was drawn where the sprites are, and nothing of the borders.
  EXPECT_FALSE(near(trimmed.at(400 - 3.7f * 4, 200 - 3.7f * 2), kBlack, 20));
  EXPECT_TRUE(near(trimmed.at(400 - 3.7f * 20, 200 - 3.7f * 18), kBlack, 0));
}

}  // namespace
}  // namespace rendertest
