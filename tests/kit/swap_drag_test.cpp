/*
 * Exercises dragging by swap: picking a tool hides its resting sprite and shadow and brings a
 * moving sprite to the finger. From there the tool either is released, which parks the moving
 * sprite and shows the resting one again, or is retired, which leaves it hidden for good. The
 * fixture adds its tools in the same order to its own list and to the object under test, so one
 * index serves both. Guards, finger ids and tools with missing sprites are tried on top of that.
 */
#include "app/kit/swap_drag.h"

#include <gtest/gtest.h>

#include "kit_fixture.h"

namespace {

using engine::Vec2;

// Three tools in a row, each a resting sprite with its shadow and a moving sprite off the screen;
// the first two overlap so that the order of the test shows.
class SwapDragTest : public kittest::KitTest {
 protected:
  void SetUp() override {
    // The base must run first, since it creates the scene that the layer is added to.
    KitTest::SetUp();
    layer = scene->addChild(engine::Layer::create());
    // The sprites are 60 wide and centred on x, so the first covers 70 to 130 and the second 100
    // to 160. A point at x = 115 is in both, while the third tool stands clear.
    for (float x : {100.f, 130.f, 400.f}) {
      Tool t;
      t.shadow = sprite({x, 70});
      t.resting = sprite({x, 100});
      t.moving = sprite({10000, 10000});
      tools.push_back(t);
      EXPECT_EQ(swap.add({.resting = t.resting, .shadow = t.shadow, .moving = t.moving}),
                int(tools.size()) - 1);
    }
    // Differs from the 10000 at which the moving sprites start, so a parked sprite can be told
    // from one that never moved.
    swap.setParking({5000, 6000});
  }

  engine::Sprite* sprite(Vec2 at) {
    engine::Sprite* s = layer->addChild(engine::Sprite::create("tool.png"), 2);
    // Set by hand so that the area to hit does not depend on an image.
    s->setContentSize({60, 60});
    s->setPosition(at);
    return s;
  }

  struct Tool {
    engine::Sprite* resting;
    engine::Sprite* shadow;
    engine::Sprite* moving;
  };

  engine::Touch* touch(int id, Vec2 at) {
    engine::Ptr<engine::Touch> t = engine::Touch::create(id);
    t->setStart(at);
    // Keeps a reference for the whole test, because callers get only a raw pointer.
    held.push_back(t);
    return t.get();
  }

  engine::Layer* layer = nullptr;
  std::vector<Tool> tools;
  std::vector<engine::Ptr<engine::Touch>> held;
  kit::SwapDrag swap;
};

TEST_F(SwapDragTest, PicksTheFirstVisibleToolInOrderThatTheGuardLetsThrough) {
  const Vec2 overlap{115, 100};
  EXPECT_EQ(swap.hitTest(overlap), 0);
  tools[0].resting->setVisible(false);
  EXPECT_EQ(swap.hitTest(overlap), 1) << "a hidden tool is passed over";
  tools[0].resting->setVisible(true);
  // Dimmed but still visible, so only the guard can turn the tool down.
  tools[0].resting->setOpacity(157);
  swap.setGuard([](int, const engine::Node* r) { return r->getOpacity() == 255; });
  EXPECT_EQ(swap.hitTest(overlap), 1) << "the guard refuses a dimmed tool";
  tools[1].resting->setOpacity(125);
  EXPECT_EQ(swap.hitTest(overlap), -1);
  EXPECT_EQ(swap.hitTest({700, 700}), -1);
}

TEST_F(SwapDragTest, APickSwapsTheToolForItsMovingSpriteAndAReleasePutsItBack) {
  // The finger is 20 right of and 10 above the tool's centre, yet the moving sprite goes exactly
  // to the finger: the offset is not kept. The last argument is the id of the finger that holds
  // the tool.
  swap.pick(2, {420, 110}, 7);
  EXPECT_TRUE(swap.holding());
  EXPECT_EQ(swap.held(), 2);
  EXPECT_EQ(tools[2].moving->getPosition(), Vec2(420, 110));
  EXPECT_FALSE(tools[2].resting->isVisible());
  EXPECT_FALSE(tools[2].shadow->isVisible());
  EXPECT_EQ(swap.hitTest({400, 100}), -1) << "a carried tool is not there to be picked";

  swap.follow({500, 300});
  EXPECT_EQ(tools[2].moving->getPosition(), Vec2(500, 300));
  EXPECT_EQ(tools[0].moving->getPosition(), Vec2(10000, 10000));

  EXPECT_EQ(swap.release(), 2);
  EXPECT_FALSE(swap.holding());
  EXPECT_EQ(tools[2].moving->getPosition(), Vec2(5000, 6000));
  EXPECT_TRUE(tools[2].resting->isVisible());
  EXPECT_TRUE(tools[2].shadow->isVisible());
  EXPECT_EQ(tools[2].resting->getPosition(), Vec2(400, 100)) << "the resting tool never moved";
  EXPECT_EQ(swap.release(), -1) << "nothing more to let go";
}

TEST_F(SwapDragTest, ARetiredToolGoesAwayAndStaysHidden) {
  swap.pick(0, {100, 100}, 1);
  swap.retire({10000, 1000});
  EXPECT_FALSE(swap.holding());
  EXPECT_EQ(tools[0].moving->getPosition(), Vec2(10000, 1000));
  EXPECT_EQ(swap.release(), -1) << "a later release restores nothing";
  EXPECT_FALSE(tools[0].resting->isVisible());
  EXPECT_FALSE(tools[0].shadow->isVisible());
  // Nothing is held after retire(), so following a finger must not bring the retired sprite back.
  swap.follow({300, 300});
  EXPECT_EQ(tools[0].moving->getPosition(), Vec2(10000, 1000));
}

TEST_F(SwapDragTest, OnlyTheFingerThatPickedTheToolHoldsIt) {
  engine::Touch* first = touch(3, {100, 100});
  engine::Touch* second = touch(4, {400, 100});
  EXPECT_EQ(swap.fingerIn({first, second}), nullptr) << "nothing is held yet";
  swap.pick(0, {100, 100}, first->getID());
  EXPECT_EQ(swap.fingerIn({second}), nullptr);
  // The finger is found by its id, wherever it stands in the list.
  EXPECT_EQ(swap.fingerIn({second, first}), first);
  swap.release();
  EXPECT_EQ(swap.fingerIn({first}), nullptr);
}

TEST_F(SwapDragTest, AToolWithoutItsSpritesIsRefusedWithALogLine) {
  EXPECT_EQ(swap.add({.resting = tools[0].resting, .shadow = nullptr, .moving = nullptr}), -1);
  EXPECT_EQ(swap.add({.resting = nullptr, .shadow = nullptr, .moving = tools[0].moving}), -1);
  EXPECT_EQ(logs.count("swap drag"), 2u);
  // Refused tools take no index, so the next one accepted gets 3.
  EXPECT_EQ(swap.size(), 3u);
  // A tool without a shadow is fine.
  EXPECT_EQ(swap.add({.resting = sprite({700, 100}), .shadow = nullptr, .moving = sprite({0, 0})}),
            3);
  swap.pick(3, {700, 100}, 1);
  EXPECT_EQ(swap.release(), 3);
}

}  // namespace
