/*
 * Draws bar and radial progress timers into a recording sink and compares the recorded quads with
 * positions and texture coordinates worked out from the image. The fixture writes its images
 * first, then a test creates a timer, sets its properties and draws it, taking the result as a
 * list of quads. Expected texture coordinates are computed from the sprite's current frame, so the
 * checks hold wherever the image lies on its atlas page.
 */
#include "engine/scene/progress_timer.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/common/scene_dump.h"
#include "ui_fixture.h"

using engine::ProgressTimer;
using engine::ProgressTimerType;
using engine::Ptr;
using engine::Rect;
using engine::Vec2;

namespace {

// The bar image is 40 x 100; the timer sits at (200, 300) with the default anchor (0.5, 0.5), so
// its content origin is at (180, 250).
constexpr Vec2 kOrigin{180, 250};
constexpr float kW = 40, kH = 100;

class ProgressTimerTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    // Must come first: it creates the asset root that writeImage writes to and empties the texture
    // cache.
    UiTest::SetUp();
    writeImage("milk.png", int(kW), int(kH));
    writeImage("other.png", 30, 30);  // so that the bar's image is not alone on its atlas page
    engine::TextureCache::instance().frameForFile("other.png");
  }

  Ptr<ProgressTimer> makeTimer(ProgressTimerType type) {
    Ptr<ProgressTimer> t = ProgressTimer::create("milk.png");
    t->setType(type);
    t->setPosition(200, 300);
    return t;
  }

  // The identity transform leaves vertices in the space of the timer's position, so they compare
  // directly with kOrigin. Each call uses a new sink, so quads from an earlier draw never mix in.
  static std::vector<uitest::RecordedQuad> draw(ProgressTimer* t) {
    uitest::RecordingSink sink;
    t->visit(sink, engine::AffineTransform::identity());
    return sink.quads;
  }

  // Texture coordinates of a point of the image's unit square (y up).
  static Vec2 uvOf(ProgressTimer* t, Vec2 unit) {
    const engine::ImageFrame& f = t->getSprite()->getFrame();
    float tw = float(f.texture->pixelsWide()), th = float(f.texture->pixelsHigh());
    // Frame rectangles count y downwards from the top, hence 1 - unit.y: a point at unit y 0.25
    // lies three quarters of the height below minY.
    return {(f.rect.minX() + unit.x * f.rect.size.width) / tw,
            (f.rect.minY() + (1 - unit.y) * f.rect.size.height) / th};
  }
};

struct BarCase {
  const char* name;
  Vec2 midpoint, rate;
  bool reverse;
  float percent;
  bool drawn;
  Rect region;  // expected visible part, unit square, y up
};

TEST_F(ProgressTimerTest, BarDrawsTheClippedPartOfTheImage) {
  // The rows agree with a visible share per axis of 1 - rate + rate * percent / 100, starting at
  // midpoint * (1 - share). Right to left at 25 % shows 0.25 from x = 0.75; a rate of 0.5 already
  // shows half at 0 %, and a rate of 0 shows the full axis. Reversing keeps the share but anchors
  // it at the opposite end, so 30 % starts at 0.7.
  const BarCase cases[] = {
      {"vertical from the bottom, 0 %", {1, 0}, {0, 1}, false, 0, false, {}},
      {"vertical from the bottom, 50 %", {1, 0}, {0, 1}, false, 50, true, {0, 0, 1, 0.5f}},
      {"vertical from the bottom, 100 %", {1, 0}, {0, 1}, false, 100, true, {0, 0, 1, 1}},
      {"vertical from the bottom, 25 %", {1, 0}, {0, 1}, false, 25, true, {0, 0, 1, 0.25f}},
      {"vertical from the top, 25 %", {0, 1}, {0, 1}, false, 25, true, {0, 0.75f, 1, 0.25f}},
      {"left to right, 50 %", {0, 0}, {1, 0}, false, 50, true, {0, 0, 0.5f, 1}},
      {"right to left, 25 %", {1, 0}, {1, 0}, false, 25, true, {0.75f, 0, 0.25f, 1}},
      {"left to right reversed, 30 %", {0, 0}, {1, 0}, true, 30, true, {0.7f, 0, 0.3f, 1}},
      {"from the centre both ways, 50 %",
       {0.5f, 0.5f},
       {1, 1},
       false,
       50,
       true,
       {0.25f, 0.25f, 0.5f, 0.5f}},
      {"half rate, 0 %", {0, 0}, {0.5f, 0}, false, 0, true, {0, 0, 0.5f, 1}},
      {"no growing axis, 0 %", {0, 0}, {0, 0}, false, 0, true, {0, 0, 1, 1}},
  };
  for (const BarCase& c : cases) {
    SCOPED_TRACE(c.name);
    Ptr<ProgressTimer> t = makeTimer(ProgressTimerType::Bar);
    t->setMidpoint(c.midpoint);
    t->setBarChangeRate(c.rate);
    t->setReverseDirection(c.reverse);
    t->setPercentage(c.percent);
    auto quads = draw(t.get());
    if (!c.drawn) {
      EXPECT_TRUE(quads.empty());
      continue;
    }
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, t->getSprite()->getFrame().texture.get());
    const Rect& r = c.region;
    // Same order as the quad's vertices: bottom left, bottom right, top left, top right.
    const Vec2 corners[4] = {
        {r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.minX(), r.maxY()}, {r.maxX(), r.maxY()}};
    for (int i = 0; i < 4; ++i) {
      const engine::QuadVertex& v = quads[0].quad.v[i];
      // For the region starting at 0.75 with width 0.25, the left edge is 180 + 0.75 * 40 = 210
      // and the right edge 220.
      EXPECT_NEAR(v.x, kOrigin.x + corners[i].x * kW, 1e-3) << i;
      EXPECT_NEAR(v.y, kOrigin.y + corners[i].y * kH, 1e-3) << i;
      Vec2 uv = uvOf(t.get(), corners[i]);
      // Matching coordinates show that the image is clipped; a whole image squeezed into the
      // region would pass the position checks but fail here.
      EXPECT_NEAR(v.u, uv.x, 1e-5) << i;
      EXPECT_NEAR(v.v, uv.y, 1e-5) << i;
    }
  }
}

TEST_F(ProgressTimerTest, FlippedImageShowsTheMirroredPart) {
  Ptr<ProgressTimer> t = makeTimer(ProgressTimerType::Bar);
  t->getSprite()->setFlipX(true);
  t->setMidpoint({0, 0});
  t->setBarChangeRate({1, 0});
  t->setPercentage(25);
  auto quads = draw(t.get());
  ASSERT_EQ(quads.size(), 1u);
  const engine::Quad& q = quads[0].quad;
  EXPECT_NEAR(q.v[1].x - q.v[0].x, 0.25f * kW, 1e-3);
  // The left quarter on screen shows the image's right quarter, mirrored.
  EXPECT_NEAR(q.v[0].u, uvOf(t.get(), {1, 0}).x, 1e-5);
  EXPECT_NEAR(q.v[1].u, uvOf(t.get(), {0.75f, 0}).x, 1e-5);
}

TEST_F(ProgressTimerTest, PercentageIsClampedAndTintApplies) {
  Ptr<ProgressTimer> t = makeTimer(ProgressTimerType::Bar);
  const std::pair<float, float> cases[] = {{-5, 0}, {0, 0}, {42.5f, 42.5f}, {150, 100}, {NAN, 0}};
  for (auto [in, out] : cases) {
    t->setPercentage(in);
    // NaN must come back as 0; a stored NaN would fail, since it compares equal to nothing.
    EXPECT_EQ(t->getPercentage(), out) << in;
  }
  t->setPercentage(100);
  t->setColor({255, 0, 0});
  t->setOpacity(100);
  auto quads = draw(t.get());
  ASSERT_EQ(quads.size(), 1u);
  // The colour is premultiplied by opacity: red becomes 255 * 100 / 255 = 100, and alpha is 100.
  EXPECT_EQ(quads[0].quad.v[0].color, (engine::Color4B{100, 0, 0, 100}));
  // Zero opacity must emit no quad at all, not a transparent one.
  t->setOpacity(0);
  EXPECT_TRUE(draw(t.get()).empty());

  nlohmann::json j;
  j = platform::ownFields(*t);
  EXPECT_STREQ(t->typeName(), "ProgressTimer");
  EXPECT_EQ(j["image"], "milk.png");
  EXPECT_EQ(j["percentage"], 100.0);
  EXPECT_EQ(t->getContentSize(), engine::Size(kW, kH));
}

// Area of the triangle fan a radial timer emits, and checks on its vertices.
struct Fan {
  float area = 0;
  // The bounds start inverted so that the first vertex replaces both.
  float minX = INFINITY, maxX = -INFINITY;
};

TEST_F(ProgressTimerTest, RadialSweepsClockwiseFromTwelve) {
  // The sweep is measured in the unit square and then stretched to the image. At 12.5 % it reaches
  // the corner, giving the triangle (200, 300), (200, 350), (220, 350) with area 500, an eighth of
  // 4000; a true 45 degree angle on the 40 x 100 image would cover more.
  const struct {
    float percent;
    bool reverse;
    float areaFraction;
    int side;  // +1: every vertex right of the centre line, -1: left, 0: both
  } cases[] = {
      {0, false, 0, 0},      {12.5f, false, 0.125f, 1}, {25, false, 0.25f, 1},
      {50, false, 0.5f, 1},  {75, false, 0.75f, 0},     {100, false, 1, 0},
      {25, true, 0.25f, -1}, {50, true, 0.5f, -1},      {87.5f, true, 0.875f, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.percent << (c.reverse ? " reversed" : ""));
    Ptr<ProgressTimer> t = makeTimer(ProgressTimerType::Radial);
    t->setReverseDirection(c.reverse);
    t->setPercentage(c.percent);
    auto quads = draw(t.get());
    if (c.areaFraction == 0) {
      EXPECT_TRUE(quads.empty());
      continue;
    }
    ASSERT_FALSE(quads.empty());
    const float cx = kOrigin.x + kW / 2, cy = kOrigin.y + kH / 2;
    Fan fan;
    for (const auto& rq : quads) {
      const engine::Quad& q = rq.quad;
      // A full timer is expected as plain rectangles, so the shared centre vertex is required only
      // below 100 %.
      if (c.percent < 100) {
        // A triangle from the centre: the last two corners coincide.
        EXPECT_NEAR(q.v[0].x, cx, 1e-3);
        EXPECT_NEAR(q.v[0].y, cy, 1e-3);
        EXPECT_EQ(q.v[2].x, q.v[3].x);
        EXPECT_EQ(q.v[2].y, q.v[3].y);
        // Half the cross product of two edges; the absolute value makes the winding irrelevant.
        // Overlapping triangles would count twice and show up in the total.
        fan.area += 0.5f * std::fabs((q.v[1].x - q.v[0].x) * (q.v[2].y - q.v[0].y) -
                                     (q.v[2].x - q.v[0].x) * (q.v[1].y - q.v[0].y));
      } else {
        // Vertices 0 and 3 are opposite corners, so their differences give width and height.
        fan.area += (q.v[3].x - q.v[0].x) * (q.v[3].y - q.v[0].y);
      }
      for (const auto& v : q.v) {
        fan.minX = std::min(fan.minX, v.x);
        fan.maxX = std::max(fan.maxX, v.x);
        // Texture coordinates follow the position.
        Vec2 uv = uvOf(t.get(), {(v.x - kOrigin.x) / kW, (v.y - kOrigin.y) / kH});
        EXPECT_NEAR(v.u, uv.x, 1e-4);
        EXPECT_NEAR(v.v, uv.y, 1e-4);
      }
    }
    EXPECT_NEAR(fan.area, c.areaFraction * kW * kH, 1.0f);
    if (c.side > 0) {
      EXPECT_GE(fan.minX, cx - 1e-3);
    } else if (c.side < 0) {
      EXPECT_LE(fan.maxX, cx + 1e-3);
    } else {
      // Both halves must be reached by more than one unit, so vertices on the centre line alone do
      // not count.
      EXPECT_TRUE(fan.minX < cx - 1 && fan.maxX > cx + 1);
    }
  }
}

TEST_F(ProgressTimerTest, MissingImageDrawsItsPlaceholderAndNoSpriteDrawsNothing) {
  Ptr<ProgressTimer> t = ProgressTimer::create("nope.png");
  t->setType(ProgressTimerType::Bar);
  t->setPercentage(50);
  EXPECT_EQ(draw(t.get()).size(), 1u);
  // Creating and drawing the timer together must log the missing name exactly once.
  EXPECT_EQ(logsContaining("nope.png"), 1);

  Ptr<ProgressTimer> empty = ProgressTimer::create(Ptr<engine::Sprite>());
  ASSERT_TRUE(empty);
  // At 100 % an empty result comes from the null sprite, not from zero progress.
  empty->setPercentage(100);
  EXPECT_TRUE(draw(empty.get()).empty());
}

}  // namespace
