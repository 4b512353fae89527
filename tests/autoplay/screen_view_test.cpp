// What the play-throughs see: the sprites that show, their boxes in design space, and whether they
// are there for a finger.
#include "levels/autoplay/screen_view.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "engine/core/director.h"
#include "engine/scene/menu.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/texture/png.h"
#include "engine/texture/texture.h"
#include "engine/texture/texture_cache.h"
#include "shared/temp_dir.h"
#include "tests/core/engine_fixture.h"

namespace {

using autoplay::ScreenView;
using autoplay::Shown;
using engine::Rect;
using engine::Vec2;

// Builds small scenes of sprites, takes a ScreenView of them and checks what it reports as shown,
// seen and open to a finger. Sprites come either from bare file names with a size set by hand, or
// from pixels made in memory when the alpha of single texels matters. Each change to the scene is
// followed by a new ScreenView, and a Shown is asked about only through the view it came from. The
// last two cases need no scene content: they feed boxes and times straight to the screen-edge
// helpers and to Stillness.
class ScreenViewTest : public enginetest::EngineTest {
 public:
  using EngineTest::scene;  // the cases' set-ups add to it
  // The old root is saved before it is replaced, and the temporary directory is in place before
  // the base class creates and runs the scene.
  void SetUp() override {
    previousRoot = engine::assetRoot();
    engine::setAssetRoot(dir.path());
    EngineTest::SetUp();
  }
  // Runs in the reverse order of SetUp: the scene goes first, then the cached textures, so that an
  // image made for one case is not found under the same name by the next.
  void TearDown() override {
    EngineTest::TearDown();
    engine::TextureCache::instance().removeAll();
    engine::setAssetRoot(previousRoot);
  }

  // A 100 x 60 sprite of the image centred at the point, under `parent` (the scene by default).
  engine::Sprite* add(const char* image, Vec2 at, engine::Node* parent = nullptr) {
    engine::Sprite* s = (parent ? parent : scene.get())->addChild(engine::Sprite::create(image));
    // No such image file is written to the temporary directory, so the size is set here rather
    // than taken from a picture.
    s->setContentSize({100, 60});
    s->setPosition(at);
    return s;
  }
  // A picture of w x h texels, one texel per design unit, with the alpha `alpha(x, y)` (x from the
  // left, y from the bottom), centred at the point.
  engine::Sprite* picture(const char* image, int w, int h, Vec2 at,
                          const std::function<uint8_t(int, int)>& alpha, int z = 0,
                          engine::Node* parent = nullptr) {
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Rows are stored from the top down while y counts from the bottom, hence h - 1 - y: in a
        // picture 60 high, y 0 lands in row 59.
        uint8_t* p = &rgba[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4];
        p[0] = p[1] = p[2] = p[3] = alpha(x, y);
      }
    engine::ImageFrame frame;
    // The pixels are moved into the texture, so rgba must not be read after this line. The frame
    // below spans the whole texture at its own size, which gives one texel per unit.
    frame.texture = engine::Texture::fromPixels(w, h, std::move(rgba), image);
    frame.rect = Rect(0, 0, float(w), float(h));
    frame.size = {float(w), float(h)};
    engine::Sprite* s =
        (parent ? parent : scene.get())->addChild(engine::Sprite::createWithFrame(frame, image), z);
    s->setPosition(at);
    return s;
  }
  static uint8_t solid(int, int) { return 255; }
  // Keeps the order of the list, so comparing the result also checks the order in which the view
  // returns things.
  static std::vector<Vec2> centres(const std::vector<const Shown*>& list) {
    std::vector<Vec2> out;
    for (const Shown* s : list) out.push_back(autoplay::centreOf(s->box));
    return out;
  }

  pmtest::TempDir dir;
  std::string previousRoot;
};

TEST_F(ScreenViewTest, SeesWhatShowsAndTellsWhatIsThere) {
  engine::Sprite* first = add("hen.png", {100, 100});
  engine::Node* group = scene->addChild(engine::Node::create());
  group->setPosition(200, 100);
  add("hen.png", {100, 50}, group);               // at (300, 150) on the screen
  add("hen.png", {400, 400})->setOpacity(0);      // shows, but transparent
  // 100 x 60 at this scale is 2 x 1.2 units.
  add("hen.png", {500, 500})->setScale(0.02f);    // scaled to nearly nothing
  // Its box starts at x 1050, past the right edge of the 1024 wide screen.
  add("hen.png", {1100, 300});                    // beside the screen
  add("hen.png", {600, 600})->setVisible(false);  // hidden
  engine::Node* hidden = scene->addChild(engine::Node::create());
  hidden->setVisible(false);
  add("hen.png", {700, 700}, hidden);  // under a hidden parent
  add("egg.png", {800, 200});

  const ScreenView view(scene.get());
  // Eight sprites were added; the hidden one and the one under a hidden parent are left out.
  // Transparent, tiny and off-screen ones still count as shown.
  ASSERT_EQ(view.all().size(), 6u);
  EXPECT_EQ(view.find("hen.png")->box, Rect(50, 70, 100, 60));
  EXPECT_EQ(autoplay::centreOf(view.findPresent("egg.png")->box), Vec2(800, 200));
  EXPECT_EQ(view.find("duck.png"), nullptr);
  // The one beside the screen shows, but nobody sees it.
  EXPECT_EQ(centres(view.findAll("hen.png")), (std::vector<Vec2>{{100, 100}, {300, 150}}));
  EXPECT_EQ(view.count("hen.png"), 2);
  EXPECT_EQ(centres(view.findAllShown("hen.png")),
            (std::vector<Vec2>{{100, 100}, {300, 150}, {400, 400}, {500, 500}, {1100, 300}}));
  EXPECT_EQ(view.where([](std::string_view image) { return image != "hen.png"; }).size(), 1u);

  // Of what is there, the one beside the screen is not present for a finger.
  first->setVisible(false);
  group->setVisible(false);
  // The hens still shown are the transparent one, the tiny one and the one off the screen, so none
  // is present.
  const ScreenView later(scene.get());
  EXPECT_EQ(later.findPresent("hen.png"), nullptr);
  EXPECT_EQ(later.count("hen.png"), 0);
  // A view of no scene is empty and can still be asked.
  EXPECT_TRUE(ScreenView(nullptr).all().empty());
}

// A 100 x 60 target at (300, 300), and what is drawn with it.
TEST_F(ScreenViewTest, AThingIsSeenOnlyWhereItIsOnTopAndSolid) {
  // One arrangement around the target. build runs after the target is in the scene and may add to
  // it or move the target; seenAt and hiddenAt are points in design space, and seen is the answer
  // that every whole-target query must agree on.
  struct Case {
    const char* what;
    std::function<void(ScreenViewTest&, engine::Sprite* target)> build;
    std::vector<Vec2> seenAt, hiddenAt;
    bool seen;
  };
  // Returns a builder that runs later, in the loop below, so it captures the numbers by value;
  // references to these parameters would dangle by then.
  auto wall = [](int w, int h, Vec2 at, int z = 0, uint8_t a = 255) {
    return [=](ScreenViewTest& t, engine::Sprite*) {
      t.picture(
          "wall.png", w, h, at, [a](int, int) { return a; }, z);
    };
  };
  // The target spans x 250 to 350 and y 270 to 330. In the half-covered case the wall spans y 255
  // to 295, so (300, 290) is hidden and (300, 310) is not.
  const Case cases[] = {
      {"alone", [](ScreenViewTest&, engine::Sprite*) {}, {{300, 300}, {252, 272}}, {}, true},
      {"behind an opaque wall", wall(120, 80, {300, 300}), {}, {{300, 300}}, false},
      {"half behind a wall",
       wall(120, 40, {300, 275}),
       {{300, 310}},
       {{300, 290}, {260, 280}},
       true},
      {"behind a faint wall (opacity counts for nothing)",
       [](ScreenViewTest& t, engine::Sprite*) {
         // The texels stay at alpha 255 and only the sprite's opacity drops, yet the wall still
         // hides the target. The next case shows the exception: at opacity 0 it hides nothing.
         t.picture("wall.png", 120, 80, {300, 300}, solid)->setOpacity(40);
       },
       {},
       {{300, 300}},
       false},
      {"behind a wall at opacity 0 (not drawn)",
       [](ScreenViewTest& t, engine::Sprite*) {
         t.picture("wall.png", 120, 80, {300, 300}, solid)->setOpacity(0);
       },
       {{300, 300}},
       {},
       true},
      {"behind a wall of alpha 31 (clear)",
       wall(120, 80, {300, 300}, 0, 31),
       {{300, 300}},
       {},
       true},
      {"behind a wall of alpha 128", wall(120, 80, {300, 300}, 0, 128), {}, {{300, 300}}, false},
      {"in front of a wall of a lower z", wall(120, 80, {300, 300}, -1), {{300, 300}}, {}, true},
      {"behind a wall with a window",
       [](ScreenViewTest& t, engine::Sprite*) {
         // Transparent from x 40 to 80 of the wall: design x 280 to 320.
         t.picture("wall.png", 120, 80, {300, 300},
                   [](int x, int) { return uint8_t(x >= 40 && x < 80 ? 0 : 255); });
       },
       {{300, 300}},
       {{270, 300}, {330, 300}},
       true},
      {"under a button",
       [](ScreenViewTest& t, engine::Sprite*) {
         // A 32 x 32 button image, clear but for its middle 8 x 8: it covers its box all the same.
         std::vector<uint8_t> rgba(32 * 32 * 4, 0);
         for (int y = 12; y < 20; ++y)
           for (int x = 12; x < 20; ++x) rgba[size_t(y * 32 + x) * 4 + 3] = 255;
         // The file has to exist before the menu item asks for it by name. A failed ASSERT here
         // leaves only this lambda, not the test.
         ASSERT_TRUE(engine::writePngFile(t.dir.path() + "/dot.png", 32, 32, rgba.data()));
         auto item = engine::MenuItemImage::create("dot.png", "", {});
         // The item's box runs from 284 to 316 both ways, so (287, 287) and (313, 313) lie in its
         // clear part and are still covered.
         item->setPosition({300, 300});
         auto menu = engine::Menu::create(item);
         // With the menu at the origin, the item's position is also its place on the screen.
         menu->setPosition({0, 0});
         t.scene->addChild(menu, 5);
       },
       {{260, 300}, {330, 300}},
       {{300, 300}, {287, 287}, {313, 313}},
       true},
      {"under a dim",
       [](ScreenViewTest& t, engine::Sprite*) {
         t.scene->addChild(engine::LayerColor::create({0, 0, 0, 160}), 5);
       },
       {},
       {{300, 300}},
       false},
      {"under an empty colour layer",
       [](ScreenViewTest& t, engine::Sprite*) {
         t.scene->addChild(engine::LayerColor::create({0, 0, 0, 0}), 5);
       },
       {{300, 300}},
       {},
       true},
      {"parked",
       [](ScreenViewTest&, engine::Sprite* target) { target->setPosition(100000, 100000); },
       {},
       {{300, 300}},
       false},
      {"with a hidden parent",
       [](ScreenViewTest& t, engine::Sprite* target) {
         engine::Node* parent = t.scene->addChild(engine::Node::create());
         // Removing the target drops its parent's reference, which could free it. The extra retain
         // keeps it alive until the new parent holds it, and the release then gives that reference
         // back.
         target->retain();
         target->removeFromParent();
         parent->addChild(target);
         target->release();
         parent->setVisible(false);
       },
       {},
       {{300, 300}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Leftovers of the previous case would cover this one's target.
    scene->removeAllChildren();
    engine::Sprite* target = picture("target.png", 100, 60, {300, 300}, solid);
    c.build(*this, target);
    const ScreenView view(scene.get());
    const Shown* shown = view.find("target.png");
    EXPECT_EQ(view.findPresent("target.png") != nullptr, c.seen);
    EXPECT_EQ(view.count("target.png"), c.seen ? 1 : 0);
    // Only a case that expects nothing to be seen may lack the entry, as under a hidden parent.
    // The checks below dereference it, so they are skipped.
    if (!shown) {
      EXPECT_FALSE(c.seen);
      continue;
    }
    EXPECT_EQ(view.seen(*shown), c.seen);
    for (Vec2 p : c.seenAt) {
      EXPECT_TRUE(view.isVisibleAt(*shown, p)) << p.x << ", " << p.y;
      // Compares pointers: the topmost thing must be the very entry that find returned.
      EXPECT_EQ(view.topmostAt(p), shown) << p.x << ", " << p.y;
    }
    for (Vec2 p : c.hiddenAt) EXPECT_FALSE(view.isVisibleAt(*shown, p)) << p.x << ", " << p.y;
    const std::optional<Vec2> aim = view.aimAt(*shown);
    ASSERT_EQ(aim.has_value(), c.seen);
    if (aim) {
      EXPECT_TRUE(view.isVisibleAt(*shown, *aim)) << aim->x << ", " << aim->y;
    }
  }
}

TEST_F(ScreenViewTest, AFingerGoesToTheMiddleOfWhatIsSeen) {
  // A target whose left quarter is transparent, its bottom covered up to y 290 by a wall and the
  // screen's left edge cutting nothing: the seen part runs from x 275 to 350, y 290 to 330.
  engine::Sprite* target = picture("target.png", 100, 60, {300, 300},
                                   [](int x, int) { return uint8_t(x < 25 ? 0 : 255); });
  // Spans y 250 to 290 and is added after the target at the same z, so it is drawn over it.
  engine::Sprite* wall = picture("wall.png", 200, 40, {300, 270}, solid);
  const ScreenView view(scene.get());
  const Shown* shown = view.find("target.png");
  ASSERT_NE(shown, nullptr);
  const std::optional<Vec2> aim = view.aimAt(*shown);
  ASSERT_TRUE(aim);
  // The middle of the seen part is x (275 + 350) / 2 = 312.5 and y (290 + 330) / 2 = 310; the
  // tolerances leave room for an aim that is only near it.
  EXPECT_NEAR(aim->x, 312.5f, 5);
  EXPECT_NEAR(aim->y, 310, 3);
  for (Vec2 p : view.visiblePoints(*shown)) {
    EXPECT_GE(p.x, 275);
    EXPECT_GE(p.y, 290);
  }
  EXPECT_FALSE(view.isVisibleAt(*shown, {260, 320})) << "its own transparent part";
  // Seen at its middle, it is taken there; an egg whose middle a pebble covers is taken where
  // aimAt says.
  EXPECT_EQ(view.fingerOn(*shown), Vec2(300, 300));
  picture("egg.png", 40, 40, {600, 500}, solid);
  // Covers 594 to 606 of an egg that spans 580 to 620, which leaves a ring of egg to take hold of.
  picture("pebble.png", 12, 12, {600, 500}, solid);
  const ScreenView withEgg(scene.get());
  const Shown* egg = withEgg.find("egg.png");
  EXPECT_EQ(withEgg.fingerOn(*egg), withEgg.aimAt(*egg).value());
  EXPECT_FALSE(withEgg.isVisibleAt(*egg, {600, 500}));
  EXPECT_TRUE(withEgg.isVisibleAt(*egg, withEgg.fingerOn(*egg)));

  // Turned by 90 degrees, the transparent part lies at the top of the box.
  target->setRotation(90);
  // The wall would cover (300, 260), which is checked below. The pointer must not be used after
  // this.
  scene->removeChild(wall);
  const ScreenView turned(scene.get());
  const Shown* t = turned.find("target.png");
  // The turned box spans y 250 to 350, and its transparent quarter is y 325 to 350.
  EXPECT_FALSE(turned.isVisibleAt(*t, {300, 340}));
  EXPECT_TRUE(turned.isVisibleAt(*t, {300, 300}));
  EXPECT_TRUE(turned.isVisibleAt(*t, {300, 260}));
}

// Alpha 80 and 127 lie between the wall of 31, which counts as clear, and the wall of 128, which
// hides what is behind it.
TEST_F(ScreenViewTest, AFaintPictureIsSeenButHidesNothing) {
  picture("target.png", 100, 60, {300, 300}, solid);
  picture("shadow.png", 60, 20, {300, 300}, [](int, int) { return uint8_t(80); });
  picture("glass.png", 40, 40, {700, 300}, [](int, int) { return uint8_t(127); });
  const ScreenView view(scene.get());
  const Shown* target = view.find("target.png");
  const Shown* shadow = view.findPresent("shadow.png");
  ASSERT_NE(shadow, nullptr);
  EXPECT_TRUE(view.isVisibleAt(*target, {300, 300})) << "through the shadow";
  EXPECT_TRUE(view.isVisibleAt(*shadow, {300, 300}));
  // Both are visible at this point, but the topmost is the one drawn last. The shadow ends at y
  // 310, so at y 320 the target is on top.
  EXPECT_EQ(view.topmostAt({300, 300}), shadow);
  EXPECT_EQ(view.topmostAt({300, 320}), target);
  EXPECT_NE(view.findPresent("glass.png"), nullptr);
}

TEST_F(ScreenViewTest, ScreenEdgesDecideWhatAFingerCanTake) {
  // onScreen is the part of the box inside the 1024 x 768 screen, and grabbable depends on that
  // part, not on the full box: 80 x 80 cut to 40 x 40 passes, 60 x 60 cut to 24 x 28 does not.
  struct Case {
    Rect box;
    Rect onScreen;
    bool grabbable;
  };
  const Case cases[] = {
      {{100, 100, 50, 50}, {100, 100, 50, 50}, true},
      {{-30, 100, 50, 50}, {0, 100, 20, 50}, false},  // 20 wide on the screen
      {{1000, 740, 60, 60}, {1000, 740, 24, 28}, false},
      {{-40, -40, 80, 80}, {0, 0, 40, 40}, true},
      {{2000, 100, 50, 50}, {}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(autoplay::onScreenPart(c.box), c.onScreen);
    EXPECT_EQ(autoplay::grabbable(c.box), c.grabbable);
  }
  // Without a margin given, points stay 5 units inside the edges: -10 becomes 5, and 900 becomes
  // 768 - 5 = 763.
  EXPECT_EQ(autoplay::clampToScreen({-10, 900}), Vec2(5, 763));
  EXPECT_EQ(autoplay::clampToScreen({500, 300}, 20), Vec2(500, 300));
  EXPECT_EQ(autoplay::clampToScreen({1024, 0}, 20), Vec2(1004, 20));
}

TEST_F(ScreenViewTest, StillnessCountsFromTheLastMoveAndForgetsWhatIsNotSeen) {
  autoplay::Stillness still;
  Shown tool{nullptr, "tool.png", {10, 10, 40, 40}, 255};
  EXPECT_FALSE(still.restedFor(0, 0.0)) << "nothing seen yet";
  still.see(&tool, 1.0);
  EXPECT_FALSE(still.restedFor(0.5, 1.4));
  // The limit is inclusive: exactly 0.5 s after the first sight is enough.
  EXPECT_TRUE(still.restedFor(0.5, 1.5));
  still.see(&tool, 2.0);  // where it was: still resting since 1.0
  EXPECT_TRUE(still.restedFor(1.0, 2.0));
  // A shift of one unit is a move, so the rest starts again at 2.5.
  tool.box.origin.x += 1;
  still.see(&tool, 2.5);
  EXPECT_FALSE(still.restedFor(0.1, 2.5));
  EXPECT_TRUE(still.restedFor(0.5, 3.0));
  still.see(nullptr, 3.0);
  // Not being seen clears the rest altogether, so even a wait of 0 s fails.
  EXPECT_FALSE(still.restedFor(0, 3.0));
}

}  // namespace
