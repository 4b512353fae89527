// Known scenes drawn offscreen, checked at sampled pixels with a tolerance.
#include <cmath>

#include "engine/base/files.h"
#include "engine/core/director.h"
#include "engine/render/renderer.h"
#include "engine/scene/sprite.h"
#include "engine/texture/png.h"
#include "render_fixture.h"

namespace rendertest {
namespace {

using engine::Color4B;
using engine::LayerColor;
using engine::Sprite;
using engine::Vec2;

// 64 x 32: top-left red, top-right green, bottom-left blue, bottom-right white.
void writeQuadrants(const std::string& name) {
  writeImage(name, 64, 32, [](int x, int y) {
    if (y < 16) return x < 32 ? kRed : kGreen;
    return x < 32 ? kBlue : kWhite;
  });
}
// Centres of the quadrants in the sprite's content space (y up) and their colours.
struct Probe {
  // Content space counts y from the bottom, unlike image rows: the red quadrant, at image rows 0
  // to 15, has its centre at y 24.
  Vec2 local;
  Color4B colour;
};
const Probe kQuadrantProbes[] = {
    {{16, 24}, kRed}, {{48, 24}, kGreen}, {{16, 8}, kBlue}, {{48, 8}, kWhite}};

struct SurfaceSize {
  int w, h;
};

class ExactFitTest : public RenderTest, public testing::WithParamInterface<SurfaceSize> {
 protected:
  int surfaceWidth() const override { return GetParam().w; }
  int surfaceHeight() const override { return GetParam().h; }
};

TEST_P(ExactFitTest, ColourLayersStretchDesignSpaceOverTheWholeSurface) {
  scene()->addChild(LayerColor::create({0, 0, 255, 255}));
  auto* box = scene()->addChild(LayerColor::create({255, 0, 0, 255}, 200, 100));
  // Covers x 100 to 300 and y 100 to 200: the position is the lower left corner of a colour layer.
  box->setPosition(100, 100);
  Frame f = render();

  EXPECT_TRUE(near(f.at(200, 150), kRed));
  EXPECT_TRUE(near(f.at(50, 150), kBlue));
  EXPECT_TRUE(near(f.at(200, 250), kBlue));
  // The corners of the surface are the corners of design space.
  EXPECT_TRUE(near(f.pixel(0, 0), kBlue));
  EXPECT_TRUE(near(f.pixel(f.width - 1, f.height - 1), kBlue));

  // The box's edges land at x * W / 1024 and (768 - y) * H / 768, stretched independently.
  const float sx = float(f.width) / 1024, sy = float(f.height) / 768;
  // At 640 x 480 both factors are 0.625: left is 62.5, rounded to 63, and right 187.5, rounded to
  // 188. At 1920 x 1080 they are 1.875 and 1.40625, so a renderer that kept the aspect ratio would
  // miss.
  const int left = int(std::lround(100 * sx)), right = int(std::lround(300 * sx));
  const int top = int(std::lround((768 - 200) * sy)), bottom = int(std::lround((768 - 100) * sy));
  const int midY = (top + bottom) / 2, midX = (left + right) / 2;
  // Each edge is probed three pixels to either side: left + 2 is the third column inside, left - 3
  // the third outside. The gap absorbs the rounding above.
  EXPECT_TRUE(near(f.pixel(left + 2, midY), kRed));
  EXPECT_TRUE(near(f.pixel(left - 3, midY), kBlue));
  EXPECT_TRUE(near(f.pixel(right - 3, midY), kRed));
  EXPECT_TRUE(near(f.pixel(right + 2, midY), kBlue));
  EXPECT_TRUE(near(f.pixel(midX, top + 2), kRed));
  EXPECT_TRUE(near(f.pixel(midX, top - 3), kBlue));
  EXPECT_TRUE(near(f.pixel(midX, bottom - 3), kRed));
  EXPECT_TRUE(near(f.pixel(midX, bottom + 2), kBlue));
}

TEST_P(ExactFitTest, SpriteShowsItsImageTopRowUp) {
  writeQuadrants("quadrants.png");
  auto* s = scene()->addChild(Sprite::create("quadrants.png"));
  s->setPosition(512, 384);
  s->setScale(4);
  Frame f = render();
  // Unrotated, centred: the red quadrant is up and to the left of the centre.
  EXPECT_TRUE(near(f.at(512 - 64, 384 + 32), kRed));
  EXPECT_TRUE(near(f.at(512 + 64, 384 + 32), kGreen));
  EXPECT_TRUE(near(f.at(512 - 64, 384 - 32), kBlue));
  EXPECT_TRUE(near(f.at(512 + 64, 384 - 32), kWhite));
  // At scale 4 the sprite covers 256 x 128, from x 384 to 640 and y 320 to 448. These two points
  // lie 6 above the top edge and 4 right of the right edge.
  EXPECT_TRUE(near(f.at(512, 384 + 70), kBlack));
  EXPECT_TRUE(near(f.at(512 + 132, 384), kBlack));
}

INSTANTIATE_TEST_SUITE_P(Surfaces, ExactFitTest,
                         testing::Values(SurfaceSize{640, 480}, SurfaceSize{1920, 1080},
                                         SurfaceSize{1024, 768}),
                         [](const auto& param_info) {
                           return std::to_string(param_info.param.w) + "x" +
                                  std::to_string(param_info.param.h);
                         });

// With inScaledParent, position, scale and rotation are relative to a holder that is itself moved,
// scaled and turned, so the two transforms have to be combined.
struct Placement {
  const char* name;
  Vec2 position, anchor;
  float scaleX, scaleY, rotation;
  bool inScaledParent;
};

class SpriteTransformTest : public RenderTest, public testing::WithParamInterface<Placement> {};

// Wherever the node says a point of its content is, the renderer draws that point's colour.
TEST_P(SpriteTransformTest, QuadrantsLandWhereTheNodePutsThem) {
  const Placement& p = GetParam();
  writeQuadrants("quadrants.png");
  engine::Node* parent = scene();
  if (p.inScaledParent) {
    auto holder = engine::Node::create();
    holder->setPosition(200, 150);
    holder->setScale(1.5f);
    holder->setRotation(-20);
    parent = scene()->addChild(holder);
  }
  auto* s = parent->addChild(Sprite::create("quadrants.png"));
  s->setPosition(p.position);
  s->setAnchorPoint(p.anchor);
  s->setScale(p.scaleX, p.scaleY);
  s->setRotation(p.rotation);
  Frame f = render();
  for (const Probe& probe : kQuadrantProbes) {
    // The expected point comes from the node's own transform, so the test shows that renderer and
    // node agree, not that the transform itself is right. RotationIsClockwise checks fixed
    // positions for that. In the Mirrored case the red centre (16, 24) is 16 left of and 8 above
    // the anchor; scaled by -2 and 3 it lands at (632, 424).
    Vec2 world = s->convertToWorldSpace(probe.local);
    EXPECT_TRUE(near(f.at(world.x, world.y), probe.colour))
        << "content point (" << probe.local.x << ", " << probe.local.y << ") at design (" << world.x
        << ", " << world.y << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Placements, SpriteTransformTest,
    testing::Values(Placement{"Centred", {512, 384}, {0.5f, 0.5f}, 2, 2, 0, false},
                    Placement{"Rotated90", {300, 300}, {0.5f, 0.5f}, 2, 2, 90, false},
                    Placement{"Rotated30AnchoredCorner", {100, 100}, {0, 0}, 3, 3, 30, false},
                    Placement{"AnchoredTopRight", {900, 700}, {1, 1}, 2.5f, 2, 0, false},
                    Placement{"Mirrored", {600, 400}, {0.5f, 0.5f}, -2, 3, 0, false},
                    Placement{"UpsideDown", {600, 400}, {0.25f, 0.75f}, 2, -2, 45, false},
                    Placement{"InRotatedScaledParent", {120, 100}, {0.5f, 0.5f}, 2, 2, 15, true}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(RenderTest, RotationIsClockwise) {
  writeQuadrants("quadrants.png");
  auto* s = scene()->addChild(Sprite::create("quadrants.png"));
  s->setPosition(512, 384);
  s->setScale(2);
  // The centre of the red quadrant lies at (-32, 16) from the middle at scale 2. A clockwise
  // quarter turn maps (x, y) to (y, -x), which gives (16, 32).
  s->setRotation(90);
  Frame f = render();
  // The red top-left quadrant turns a quarter clockwise: to the top right.
  EXPECT_TRUE(near(f.at(512 + 16, 384 + 32), kRed));
  EXPECT_TRUE(near(f.at(512 + 16, 384 - 32), kGreen));
  EXPECT_TRUE(near(f.at(512 - 16, 384 + 32), kBlue));
  EXPECT_TRUE(near(f.at(512 - 16, 384 - 32), kWhite));
}

struct Tint {
  const char* name;
  engine::Color3B colour;
  uint8_t opacity;
  Color4B background;
  Color4B expected;
};

class TintTest : public RenderTest, public testing::WithParamInterface<Tint> {};

TEST_P(TintTest, OpacityAndTintBlendPremultiplied) {
  const Tint& t = GetParam();
  writeImage("white.png", 16, 16, [](int, int) { return kWhite; });
  writeImage("halfwhite.png", 16, 16, [](int, int) { return Color4B{255, 255, 255, 128}; });
  scene()->addChild(LayerColor::create(t.background));
  auto* opaque = scene()->addChild(Sprite::create("white.png"));
  opaque->setPosition(300, 384);
  opaque->setScale(8);
  opaque->setColor(t.colour);
  opaque->setOpacity(t.opacity);
  auto* translucent = scene()->addChild(Sprite::create("halfwhite.png"));
  translucent->setPosition(700, 384);
  translucent->setScale(8);
  translucent->setColor(t.colour);
  Frame f = render();
  EXPECT_TRUE(near(f.at(300, 384), t.expected)) << "opacity and tint";
  // The image's own alpha of one half does what an opacity of one half does.
  const Color4B c{t.colour.r, t.colour.g, t.colour.b, 255};
  // Integer form of src x a + dst x (1 - a) with a = 128 / 255. White over blue gives (255 x 128 +
  // 0 x 127) / 255 = 128 for red and 255 for blue. The products are computed as int, so they do
  // not overflow uint8_t.
  auto mix = [](uint8_t src, uint8_t dst) { return uint8_t((src * 128 + dst * 127) / 255); };
  Color4B half{mix(c.r, t.background.r), mix(c.g, t.background.g), mix(c.b, t.background.b), 255};
  EXPECT_TRUE(near(f.at(700, 384), half)) << "image alpha";
}

// Expected values follow the same mix with the opacity as weight. Quarter yellow over green: red
// is 255 x 64 / 255 = 64, green is 64 + 191 = 255.
INSTANTIATE_TEST_SUITE_P(
    Tints, TintTest,
    testing::Values(Tint{"RedOverBlack", {255, 0, 0}, 255, kBlack, kRed},
                    Tint{"HalfRedOverBlack", {255, 0, 0}, 128, kBlack, {128, 0, 0, 255}},
                    Tint{"HalfWhiteOverBlue", {255, 255, 255}, 128, kBlue, {128, 128, 255, 255}},
                    Tint{"QuarterYellowOverGreen", {255, 255, 0}, 64, kGreen, {64, 255, 0, 255}},
                    Tint{"TransparentOverBlue", {255, 255, 255}, 0, kBlue, kBlue}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(RenderTest, HiddenParentHidesItsSubtreeAndOpacityDoesNotPassDown) {
  writeImage("white.png", 16, 16, [](int, int) { return kWhite; });
  auto hidden = engine::Node::create();
  hidden->setVisible(false);
  auto* h = scene()->addChild(hidden);
  h->addChild(LayerColor::create({255, 0, 0, 255}, 100, 100));
  auto* see = scene()->addChild(Sprite::create("white.png"));
  see->setPosition(600, 300);
  see->setOpacity(0);
  auto* child = see->addChild(Sprite::create("white.png"));
  // (8, 8) is the centre of the parent's 16 x 16 content, so the child is centred on (600, 300)
  // too and the probe there sees the child.
  child->setPosition(8, 8);
  child->setScale(6);
  child->setColor({0, 255, 0});
  Frame f = render();
  EXPECT_TRUE(near(f.at(50, 50), kBlack)) << "hidden parent's child";
  EXPECT_TRUE(near(f.at(600, 300), kGreen)) << "child of a transparent parent";

  h->setVisible(true);
  Frame g = render();
  EXPECT_TRUE(near(g.at(50, 50), kRed));
}

TEST_F(RenderTest, ZOrderDecidesWhatIsOnTop) {
  writeImage("white.png", 16, 16, [](int, int) { return kWhite; });
  // Builds a white square tinted with colour, 160 wide when the parent is unscaled. Position and
  // scale count in the parent's space.
  auto make = [&](engine::Node* parent, engine::Color3B colour, int z, float x) {
    auto s = Sprite::create("white.png");
    s->setScale(10);
    s->setPosition(x, 384);
    s->setColor(colour);
    return parent->addChild(s, z);
  };
  // Added in the order red (z 2), green (z 0), blue (z 1): blue lies over green, red over both.
  make(scene(), {255, 0, 0}, 2, 500);
  make(scene(), {0, 255, 0}, 0, 420);
  make(scene(), {0, 0, 255}, 1, 460);
  // A child with negative z is drawn before its parent.
  auto* parent = make(scene(), {255, 255, 255}, 0, 200);
  auto* under = make(parent, {255, 0, 0}, -1, 8);
  under->setScale(0.5f);
  auto* over = make(parent, {0, 255, 0}, 1, 12);
  over->setScale(0.2f);
  // In the parent's space this is 6 right of and 6 above its centre; at scale 10 that is the
  // design point (260, 444). The child is 32 wide there, so it stays clear of the white probe at
  // (200, 384).
  over->setPosition(14, 14);
  Frame f = render();
  // Each is 160 wide: green covers 340..500, blue 380..540, red 420..580.
  EXPECT_TRUE(near(f.at(360, 384), kGreen));
  EXPECT_TRUE(near(f.at(400, 384), kBlue)) << "blue over green";
  EXPECT_TRUE(near(f.at(450, 384), kRed)) << "red over both";
  EXPECT_TRUE(near(f.at(560, 384), kRed));
  EXPECT_TRUE(near(f.at(200, 384), kWhite)) << "parent over its negative-z child";
  const Vec2 overCentre = over->convertToWorldSpace({8, 8});
  EXPECT_TRUE(near(f.at(overCentre.x, overCentre.y), kGreen)) << "positive-z child over its parent";
}

TEST_F(RenderTest, FadeTransitionIsBlackHalfwayAndDimOnTheWay) {
  using engine::Director;
  scene()->addChild(LayerColor::create({255, 0, 0, 255}));
  auto next = engine::Scene::create();
  next->addChild(LayerColor::create({0, 0, 255, 255}));
  Director& d = Director::instance();
  d.replaceScene(engine::TransitionFade::create(1.0f, next));
  // A step of zero starts the transition without using up any of its one second, so the steps
  // below add up from 0.
  d.mainLoop(0);  // the fade begins at the end of this frame
  ASSERT_TRUE(d.isInTransition());

  // The old scene darkens during the first half of the fade and the new one comes up during the
  // second. A quarter of the way through, the old red is at half strength: 255 x 0.5 gives 127.
  d.mainLoop(0.25f);
  EXPECT_TRUE(near(render().at(512, 384), {127, 0, 0, 255})) << "old scene, half dark";
  d.mainLoop(0.25f);
  Frame half = render();
  EXPECT_TRUE(near(half.at(512, 384), kBlack, 2));
  // Corners are probed as well as the centre, as the black has to cover the whole surface.
  EXPECT_TRUE(near(half.at(5, 5), kBlack, 2));
  EXPECT_TRUE(near(half.at(1019, 763), kBlack, 2));
  d.mainLoop(0.25f);
  EXPECT_TRUE(near(render().at(512, 384), {0, 0, 127, 255})) << "new scene, half dark";
  // The steps add up to 1.05, past the length of 1, so the end does not depend on an exact float
  // sum.
  d.mainLoop(0.3f);
  EXPECT_FALSE(d.isInTransition());
  EXPECT_TRUE(near(render().at(512, 384), kBlue));
}

TEST_F(RenderTest, WritesTheFrameAsPng) {
  scene()->addChild(LayerColor::create({0, 255, 0, 255}, 512, 768));
  const std::string path = testing::TempDir() + "/pm-render-shot.png";
  std::string error;
  // No render() call comes before this, so writePng() has to draw the scene itself.
  ASSERT_TRUE(out_->writePng(path, &error)) << error;
  auto bytes = engine::readFileBytes(path);
  ASSERT_TRUE(bytes);
  auto img = engine::decodePng(bytes->data(), bytes->size());
  ASSERT_TRUE(img);
  ASSERT_EQ(img->width, 640);
  ASSERT_EQ(img->height, 480);
  auto px = [&](int x, int y) {
    // Four bytes a pixel, 640 pixels a row: (100, 10) starts at byte (10 x 640 + 100) x 4 = 26000.
    const uint8_t* p = &img->rgba[(size_t(y) * 640 + size_t(x)) * 4];
    return Color4B{p[0], p[1], p[2], p[3]};
  };
  EXPECT_TRUE(near(px(100, 10), kGreen, 0)) << "top row first";
  EXPECT_TRUE(near(px(100, 470), kGreen, 0));
  // The layer is 512 of 1024 design units wide, so it ends at pixel column 320 of 640. Column 100
  // is inside and 500 outside. The tolerance is 0, since PNG is lossless.
  EXPECT_TRUE(near(px(500, 240), kBlack, 0));
  EXPECT_FALSE(out_->writePng("/nonexistent-dir/x.png", &error));
  EXPECT_NE(error.find("x.png"), std::string::npos);
}

}  // namespace
}  // namespace rendertest
