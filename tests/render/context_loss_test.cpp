// A lost GL context: the renderer starts again on a new one and the frame comes back the same.
#include <GLES2/gl2.h>

#include "engine/render/renderer.h"
#include "engine/scene/sprite.h"
#include "render_fixture.h"

namespace rendertest {
namespace {

using engine::Renderer;
using engine::Sprite;

// An 8 x 8 image, left half red and right half blue. It comes from memory, so no file can supply
// its pixels again after a context loss.
engine::Ptr<engine::Texture> stripes() {
  std::vector<uint8_t> px;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      px.insert(px.end(), {uint8_t(x < 4 ? 255 : 0), 0, uint8_t(x < 4 ? 0 : 255), 255});
  return engine::Texture::fromPixels(8, 8, std::move(px), "stripes");
}

// A compact picture of the scene graph to compare before and after.
std::string describe(const engine::Node* n) {
  // Writes type, position and rotation, the image name for sprites, and then the children depth
  // first in their stored order, so a reordered or missing child changes the text as well. Scale
  // and colour are not part of it.
  std::string s = std::string(n->typeName()) + "(" + std::to_string(n->getPositionX()) + "," +
                  std::to_string(n->getPositionY()) + "," + std::to_string(n->getRotation()) + ")";
  if (auto* sp = dynamic_cast<const Sprite*>(n)) s += sp->getImageName();
  s += "[";
  for (const auto& c : n->getChildren()) s += describe(c.get());
  return s + "]";
}

class ContextLossTest : public RenderTest,
                        public testing::WithParamInterface<headless::Offscreen::Target> {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // A skip in the base SetUp only returns from that function, so it has to be checked here
    // before the surface is replaced.
    if (IsSkipped()) return;
    out_ = surface(640, 480, GetParam());
    if (!out_) GTEST_SKIP() << "this display cannot give that target: " << surfaceError();
    writeImage("q.png", 20, 20, [](int x, int y) { return y < 10 ? kGreen : kWhite; });
    scene()->addChild(engine::LayerColor::create({40, 40, 40, 255}));
    for (int i = 0; i < 5; ++i) {
      auto* s = scene()->addChild(Sprite::create("q.png"));
      s->setPosition(100.0f + float(i) * 150, 300);
      s->setScale(3);
      s->setRotation(float(i) * 20);
    }
    // This texture gets its own GL name, apart from the page of the file images, so recovery is
    // tested for both kinds.
    auto* own = scene()->addChild(
        Sprite::createWithFrame({stripes(), engine::Rect(0, 0, 8, 8), engine::Size(8, 8)}, "s"));
    own->setPosition(512, 600);
    own->setScale(12);
    auto* missing = scene()->addChild(Sprite::create("missing.png"));
    missing->setPosition(900, 600);
  }
  void TearDown() override {
    RenderTest::TearDown();
    dropSurface();  // the next tests get the default target again
  }
};

TEST_P(ContextLossTest, FrameAndSceneSurviveALostContext) {
  Frame before = render();
  const std::string graph = describe(scene());
  const uint32_t generation = Renderer::contextGeneration();
  EXPECT_GT(Renderer::instance().uploadsLastFrame(), 0);

  std::string error;
  ASSERT_TRUE(out_->loseContext(&error)) << error;
  // The generation moves on inside loseContext(), before any frame is drawn on the new context.
  EXPECT_EQ(Renderer::contextGeneration(), generation + 1);
  EXPECT_EQ(describe(scene()), graph) << "the scene graph is not touched";

  Frame after = render();
  EXPECT_EQ(Renderer::instance().uploadsLastFrame(), 2)
      << "the page (with the placeholder on it) and the sprite's own texture";
  EXPECT_EQ(describe(scene()), graph);
  int compared = 0;
  for (int y = 5; y < 480; y += 10)
    for (int x = 5; x < 640; x += 10, ++compared)
      ASSERT_TRUE(near(after.pixel(x, y), before.pixel(x, y), 1)) << "at " << x << ", " << y;
  // The striped sprite is 96 wide, so each half is 48 and a probe 24 from the centre hits its
  // middle.
  EXPECT_TRUE(near(after.at(512 - 24, 600), kRed));
  EXPECT_TRUE(near(after.at(512 + 24, 600), kBlue));

  // Twice in a row is no different.
  ASSERT_TRUE(out_->loseContext(&error)) << error;
  Frame again = render();
  // The first sprite is not rotated and is 60 high. Its upper half is green, so 15 above the
  // centre is the middle of that half.
  EXPECT_TRUE(near(again.at(100, 300 + 15), kGreen));
  EXPECT_TRUE(near(again.at(512 + 24, 600), kBlue));
}

INSTANTIATE_TEST_SUITE_P(Targets, ContextLossTest,
                         testing::Values(headless::Offscreen::Target::Pbuffer,
                                         headless::Offscreen::Target::Framebuffer),
                         [](const auto& param_info) {
                           return param_info.param == headless::Offscreen::Target::Pbuffer
                                      ? "Pbuffer"
                                      : "Framebuffer";
                         });

TEST_F(RenderTest, DestroyedTexturesGiveTheirNameBack) {
  auto tex = stripes();
  auto* s = scene()->addChild(
      Sprite::createWithFrame({tex, engine::Rect(0, 0, 8, 8), engine::Size(8, 8)}, "s"));
  s->setPosition(300, 300);
  render();
  const GLuint name = tex->glName;
  ASSERT_NE(name, 0u);
  EXPECT_EQ(tex->glGeneration, Renderer::contextGeneration());
  // GL reports a name as a texture only once it has been bound, so this shows more than that a
  // name was handed out.
  EXPECT_TRUE(glIsTexture(name));
  render();
  EXPECT_EQ(tex->glName, name) << "uploaded once";

  // The test and the sprite both hold the texture; it is destroyed only when both let go. The name
  // is checked after one more frame, so deletion may wait until then.
  tex = nullptr;
  s->removeFromParent();
  render();
  EXPECT_FALSE(glIsTexture(name));
}

TEST_F(RenderTest, RendererReportsTheContext) {
  EXPECT_TRUE(Renderer::instance().isInitialized());
  EXPECT_EQ(Renderer::instance().surfaceWidth(), 640);
  EXPECT_EQ(Renderer::instance().surfaceHeight(), 480);
  EXPECT_NE(out_->description().find("OpenGL ES"), std::string::npos) << out_->description();
  // Auto is a request; a surface that exists has to report the target it ended up with.
  EXPECT_NE(out_->target(), headless::Offscreen::Target::Auto);
}

}  // namespace
}  // namespace rendertest
