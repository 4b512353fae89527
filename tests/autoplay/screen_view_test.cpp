// What the play-throughs see: the sprites that show, their boxes in design space, and whether they
// are there for a finger.
#include "levels/autoplay/screen_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/sprite.h"
#include "tests/core/engine_fixture.h"

namespace {

using autoplay::ScreenView;
using autoplay::Shown;
using engine::Rect;
using engine::Vec2;

class ScreenViewTest : public enginetest::EngineTest {
 protected:
  // A 100 x 60 sprite of the image centred at the point, under `parent` (the scene by default).
  engine::Sprite* add(const char* image, Vec2 at, engine::Node* parent = nullptr) {
    engine::Sprite* s = (parent ? parent : scene.get())->addChild(engine::Sprite::create(image));
    s->setContentSize({100, 60});
    s->setPosition(at);
    return s;
  }
  static std::vector<Vec2> centres(const std::vector<const Shown*>& list) {
    std::vector<Vec2> out;
    for (const Shown* s : list) out.push_back(autoplay::centreOf(s->box));
    return out;
  }
};

TEST_F(ScreenViewTest, SeesWhatShowsAndTellsWhatIsThere) {
  engine::Sprite* first = add("hen.png", {100, 100});
  engine::Node* group = scene->addChild(engine::Node::create());
  group->setPosition(200, 100);
  add("hen.png", {100, 50}, group);               // at (300, 150) on the screen
  add("hen.png", {400, 400})->setOpacity(0);      // shows, but transparent
  add("hen.png", {500, 500})->setScale(0.02f);    // scaled to nearly nothing
  add("hen.png", {1100, 300});                    // beside the screen
  add("hen.png", {600, 600})->setVisible(false);  // hidden
  engine::Node* hidden = scene->addChild(engine::Node::create());
  hidden->setVisible(false);
  add("hen.png", {700, 700}, hidden);  // under a hidden parent
  add("egg.png", {800, 200});

  const ScreenView view(scene.get());
  ASSERT_EQ(view.all().size(), 6u);
  EXPECT_EQ(view.find("hen.png")->box, Rect(50, 70, 100, 60));
  EXPECT_EQ(autoplay::centreOf(view.findPresent("egg.png")->box), Vec2(800, 200));
  EXPECT_EQ(view.find("duck.png"), nullptr);
  EXPECT_EQ(centres(view.findAll("hen.png")),
            (std::vector<Vec2>{{100, 100}, {300, 150}, {1100, 300}}));
  EXPECT_EQ(view.count("hen.png"), 3);
  EXPECT_EQ(centres(view.findAllShown("hen.png")),
            (std::vector<Vec2>{{100, 100}, {300, 150}, {400, 400}, {500, 500}, {1100, 300}}));
  EXPECT_EQ(view.where([](std::string_view image) { return image != "hen.png"; }).size(), 1u);

  // Of what is there, the one beside the screen is not present for a finger.
  first->setVisible(false);
  group->setVisible(false);
  const ScreenView later(scene.get());
  EXPECT_EQ(later.findPresent("hen.png"), nullptr);
  EXPECT_EQ(later.count("hen.png"), 1);
  EXPECT_TRUE(ScreenView(nullptr).all().empty());
}

TEST_F(ScreenViewTest, ScreenEdgesDecideWhatAFingerCanTake) {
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
  EXPECT_TRUE(still.restedFor(0.5, 1.5));
  still.see(&tool, 2.0);  // where it was: still resting since 1.0
  EXPECT_TRUE(still.restedFor(1.0, 2.0));
  tool.box.origin.x += 1;
  still.see(&tool, 2.5);
  EXPECT_FALSE(still.restedFor(0.1, 2.5));
  EXPECT_TRUE(still.restedFor(0.5, 3.0));
  still.see(nullptr, 3.0);
  EXPECT_FALSE(still.restedFor(0, 3.0));
}

}  // namespace
