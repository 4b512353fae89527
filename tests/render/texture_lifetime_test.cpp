// What a screen that is gone leaves behind: its images, their room on the atlas pages and their GL
// textures are released once the next screen has taken over, unless the next screen (or anything
// else) still holds them.
#include "engine/core/director.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_atlas.h"
#include "engine/scene/sprite.h"
#include "engine/texture/texture_cache.h"
#include "render_fixture.h"

namespace rendertest {
namespace {

using engine::Director;
using engine::Ptr;
using engine::Renderer;
using engine::TextureAtlas;
using engine::TextureCache;
using engine::WeakPtr;

class TextureLifetimeTest : public RenderTest, public testing::WithParamInterface<bool> {
 protected:
  // A screen of sprites showing the images in a row, each scaled to at most 100 design units.
  static Ptr<engine::Scene> screen(const std::vector<std::string>& images) {
    Ptr<engine::Scene> s = engine::Scene::create();
    float x = 60;
    for (const std::string& image : images) {
      auto* sprite = s->addChild(engine::Sprite::create(image));
      const engine::Size size = sprite->getContentSize();
      sprite->setScale(std::min(1.0f, 100.0f / std::max(size.width, size.height)));
      sprite->setPosition(x, 384);
      x += 120;
    }
    return s;
  }
  // Hands over to the screen, plainly or through a short fade (the test's parameter), and draws
  // the first frame after.
  Frame show(Ptr<engine::Scene> next) {
    Director& d = Director::instance();
    const bool fade = GetParam();
    d.replaceScene(fade ? Ptr<engine::Scene>(engine::TransitionFade::create(0.1f, next)) : next);
    for (int i = 0; i < (fade ? 8 : 1); ++i) {
      d.mainLoop(1.0f / 60.0f);
      if (fade) render();  // both screens are drawn during the fade
    }
    EXPECT_FALSE(d.isInTransition());
    return render();
  }
  static WeakPtr<engine::Texture> imageOf(const std::string& file) {
    return WeakPtr<engine::Texture>(TextureCache::instance().textureForFile(file).get());
  }
};

class FadeMidpointTest : public RenderTest {};

TEST_P(TextureLifetimeTest, ImagesOfAScreenThatIsGoneAreReleasedUnlessStillHeld) {
  for (const char* name : {"a0.png", "a1.png", "a2.png"})
    writeImage(name, 40, 40, [](int, int) { return kRed; });
  writeImage("shared.png", 40, 40, [](int, int) { return kGreen; });
  writeImage("b0.png", 40, 40, [](int, int) { return kBlue; });
  // Too wide for a page: a texture of its own.
  writeImage("wide.png", 1100, 60, [](int, int) { return kWhite; });

  show(screen({"a0.png", "a1.png", "a2.png", "shared.png", "wide.png"}));
  WeakPtr<engine::Texture> a0 = imageOf("a0.png"), shared = imageOf("shared.png"),
                           wide = imageOf("wide.png");
  ASSERT_NE(shared.get()->atlasPage, nullptr);
  EXPECT_EQ(Renderer::instance().residentTextures(), 2) << "one page and the wide image";
  // What a level keeps of an image beyond its sprites (an animation's frame, say).
  const engine::ImageFrame kept = TextureCache::instance().frameForFile("a1.png");

  Frame f = show(screen({"b0.png", "shared.png"}));
  EXPECT_TRUE(a0.expired()) << "shown only by the screen that is gone";
  EXPECT_TRUE(wide.expired());
  EXPECT_FALSE(shared.expired());
  EXPECT_EQ(TextureCache::instance().textureForFile("shared.png").get(), shared.get())
      << "the next screen's image is the same texture, not loaded again";
  EXPECT_NE(kept.texture->atlasPage, nullptr) << "still held, so still on its page";
  EXPECT_EQ(TextureCache::instance().size(), 3u);  // b0, shared and the kept a1
  EXPECT_EQ(Renderer::instance().residentTextures(), 1) << "the wide image's GL texture is gone";
  EXPECT_EQ(TextureAtlas::instance().pageCount(), 1u);
  EXPECT_TRUE(near(f.at(60, 384), kBlue));
  EXPECT_TRUE(near(f.at(180, 384), kGreen));
}

TEST_P(TextureLifetimeTest, TheRoomOfReleasedImagesServesTheNextScreens) {
  // Two sets of four images, each set filling a page (blocks of 1004 x 904, two by two).
  const engine::Color4B colours[2] = {kRed, kBlue};
  std::vector<std::string> sets[2];
  for (int set = 0; set < 2; ++set)
    for (int i = 0; i < 4; ++i) {
      sets[set].push_back("big" + std::to_string(set) + std::to_string(i) + ".png");
      writeImage(sets[set].back(), 1000, 900, [&](int, int) { return colours[set]; });
    }
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    const int set = round % 2;
    Frame f = show(screen(sets[set]));
    EXPECT_EQ(TextureAtlas::instance().pageCount(), 1u);
    EXPECT_EQ(Renderer::instance().drawCallsLastFrame(), 1);
    EXPECT_EQ(Renderer::instance().residentTextures(), 1);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(near(f.at(60.0f + float(i) * 120, 384), colours[set]));
  }
}

TEST_F(FadeMidpointTest, TheOldScreensOwnTexturesGoWhenTheNewScreenIsFirstDrawn) {
  writeImage("old_bg.png", 1100, 80, [](int, int) { return kRed; });  // too wide for a page
  writeImage("both_bg.png", 1100, 80, [](int, int) { return kGreen; });
  writeImage("new_bg.png", 1100, 80, [](int, int) { return kBlue; });
  const auto wide = [](const std::vector<std::string>& images) {
    Ptr<engine::Scene> s = engine::Scene::create();
    float y = 100;
    for (const std::string& image : images) {
      s->addChild(engine::Sprite::create(image))->setPosition(512, y);
      y += 200;
    }
    return s;
  };
  Director& d = Director::instance();
  d.replaceScene(wide({"old_bg.png", "both_bg.png"}));
  d.mainLoop(1.0f / 60.0f);
  render();
  engine::Texture* old = TextureCache::instance().textureForFile("old_bg.png").get();
  engine::Texture* both = TextureCache::instance().textureForFile("both_bg.png").get();
  ASSERT_NE(old->glName, 0u);
  EXPECT_EQ(Renderer::instance().residentTextures(), 2);

  // A fade of 0.5 s: the old screen is drawn for 15 frames, then the new one.
  d.replaceScene(engine::TransitionFade::create(0.5f, wide({"new_bg.png", "both_bg.png"})));
  int frame = 0;
  for (; frame < 40; ++frame) {
    d.mainLoop(1.0f / 60.0f);
    render();
    if (d.getDrawnRoot() != d.getRunningScene()) break;  // the new screen is on
    EXPECT_NE(old->glName, 0u) << "frame " << frame << ": the old screen is still drawn";
  }
  ASSERT_TRUE(d.isInTransition());
  EXPECT_GE(frame, 13);
  EXPECT_EQ(old->glName, 0u) << "the old screen's own texture is gone at the midpoint";
  EXPECT_NE(both->glName, 0u) << "drawn by the new screen too";
  EXPECT_EQ(Renderer::instance().residentTextures(), 2);  // new_bg and both_bg
  while (d.isInTransition()) d.mainLoop(1.0f / 60.0f);
  Frame f = render();
  EXPECT_TRUE(near(f.at(512, 100), kBlue));
  EXPECT_TRUE(near(f.at(512, 300), kGreen));
}

INSTANTIATE_TEST_SUITE_P(Handovers, TextureLifetimeTest, testing::Bool(),
                         [](const auto& handover) { return handover.param ? "Fade" : "Plain"; });

}  // namespace
}  // namespace rendertest
