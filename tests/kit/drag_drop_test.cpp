/*
 * Exercises DragDrop through a whole carry: pick() takes the first candidate under a point and
 * returns its index or -1, follow() moves it, and drop() or sendHome() ends the carry. The fixture
 * registers three overlapping sprites, and RiderTest adds a second DragDrop whose single candidate
 * has other sprites moving with it. Time passes only where a test calls seconds(), which the timed
 * way home needs. The last test covers Finger, which remembers the touch that carries.
 */
#include "app/kit/drag_drop.h"

#include <gtest/gtest.h>

#include "app/kit/hint_hand.h"
#include "engine/actions/actions.h"
#include "kit_fixture.h"

namespace {

using kittest::kSx;
using kittest::kSy;

class DragDropTest : public kittest::KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    layer = scene->addChild(engine::Layer::create());
    // Three overlapping sprites, 60 points wide, and a target to the right.
    for (float x : {400.f, 410.f, 420.f}) {
      // The boxes span 370 to 430, 380 to 440 and 390 to 450 in x, so a point between 390 and 430
      // hits all three and the order of adding decides. Filling objects and drag in the same pass
      // keeps the index from pick() equal to the index in objects.
      engine::Sprite* s = layer->addChild(engine::Sprite::create("piece.png"), 5);
      s->setContentSize({60, 60});
      s->setPosition(x, 300);
      objects.push_back(s);
      drag.add(s);
    }
    target = layer->addChild(engine::Sprite::create("bag.png"), 5);
    target->setContentSize({60, 60});
    target->setPosition(900, 300);
    hand = kit::addLittleKidsHand(layer);
    kit::runGestureHint(hand, kit::gestureHintOf(7, "Mango_Indication"));
  }

  // A touch of the finger `id` at a point of the view (which is the design space here, y down).
  engine::Touch* touch(int id, engine::Vec2 inView) {
    // The raw pointer returned stays valid because touches keeps an owning pointer for as long as
    // the fixture lives.
    engine::Ptr<engine::Touch> t = engine::Touch::create(id);
    t->setStart(inView);
    touches.push_back(t);
    return t.get();
  }

  engine::Layer* layer = nullptr;
  std::vector<engine::Ptr<engine::Touch>> touches;
  std::vector<engine::Sprite*> objects;
  engine::Sprite* target = nullptr;
  engine::Sprite* hand = nullptr;
  kit::DragDrop drag;
};

TEST_F(DragDropTest, PicksTheFirstInOrderThatTheGuardLetsThroughAndTakesItUp) {
  std::vector<bool> placed = {true, false, false};
  // The guard captures placed by reference, so assigning to placed later changes its answers. The
  // point lies in all three boxes; with index 0 refused, 1 is the first one left.
  drag.setGuard([&](int i, engine::Node*) { return !placed[size_t(i)]; });
  // Gives the pick an action to stop; otherwise the zero count below would prove nothing.
  objects[1]->runAction(engine::rotateBy(5.0f, 90));
  const engine::Vec2 point{412, 305};

  EXPECT_EQ(drag.pick(point, {.hand = hand, .sound = "Ph7_apple drag.mp3", .raiseZ = 22}), 1);
  EXPECT_EQ(drag.dragged(), 1);
  EXPECT_EQ(objects[1]->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(objects[1]->getZOrder(), 22);
  EXPECT_EQ(objects[1]->getPosition(), point);
  EXPECT_EQ(objects[0]->getPosition(), engine::Vec2(400, 300)) << "a placed object stays";
  EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);
  EXPECT_FLOAT_EQ(hand->getPositionX(), 100000 * kSx);
  EXPECT_FLOAT_EQ(hand->getPositionY(), 100000 * kSy);
  EXPECT_EQ(playedFiles(), std::vector<std::string>{"Ph7_apple drag.mp3"});

  EXPECT_EQ(drag.hitTest({2000, 2000}), -1);
  placed = {true, true, true};
  EXPECT_EQ(drag.hitTest(point), -1) << "every candidate under the point is refused";
}

TEST_F(DragDropTest, FollowsWithAnOffsetAndDropsOnTheTarget) {
  ASSERT_EQ(drag.pick({400, 300}, {}), 0);
  drag.follow({600, 300}, {0, -50});
  EXPECT_EQ(objects[0]->getPosition(), engine::Vec2(600, 300 - 50 * kSy));
  EXPECT_FALSE(drag.over(target));
  // At x 600 the object's box ended at 630, short of the target's left edge at 870. Centred at
  // (900, 320) it overlaps the target.
  drag.follow({900, 320});
  EXPECT_TRUE(drag.over(target));
  EXPECT_TRUE(drag.covers({900, 320}));
  drag.drop();
  EXPECT_FALSE(drag.dragging());
  drag.follow({0, 0});
  EXPECT_EQ(objects[0]->getPosition(), engine::Vec2(900, 320)) << "nothing follows after a drop";
}

TEST_F(DragDropTest, AMissSendsTheObjectHomeByAMoveOrAtOnce) {
  // The pick also moves the object to (420, 300), yet home is still (400, 300), so the position
  // has to be remembered before that move.
  ASSERT_EQ(drag.pick({420, 300}, {}), 0) << "the first in order wins where they overlap";
  drag.follow({700, 500});
  drag.sendHome(0.2f);
  EXPECT_FALSE(drag.dragging());
  // The carry ends with the call, but the way home is an action and needs frames. The 0.25 s below
  // outlast its 0.2 s.
  EXPECT_EQ(objects[0]->getPosition(), engine::Vec2(700, 500));
  seconds(0.25);
  EXPECT_EQ(objects[0]->getPosition(), engine::Vec2(400, 300));

  drag.setGuard(kit::DragDrop::isIdle);
  objects[0]->setVisible(false);
  ASSERT_EQ(drag.pick({420, 300}, {}), 1) << "a hidden object is passed over";
  drag.follow({700, 500});
  drag.sendHome();
  EXPECT_EQ(objects[1]->getPosition(), engine::Vec2(410, 300));
}

// A basket in two parts on the ground, the back picked by either part, a strip riding 10 to its
// right and 200 above it.
class RiderTest : public DragDropTest {
 protected:
  void SetUp() override {
    DragDropTest::SetUp();
    for (engine::Sprite** part : {&back, &front, &strip}) {
      *part = layer->addChild(engine::Sprite::create("piece.png"), 5);
      (*part)->setContentSize({60, 60});
    }
    // The back covers y from 70 to 130, the taller front from 40 to 160. A touch at y 150
    // therefore reaches only the front, which shows a pick made through a rider.
    back->setPosition(200, 100);
    front->setPosition(200, 100);
    front->setContentSize({60, 120});  // reaches higher than the back
    strip->setPosition(218, 300);
    basket.add(back);
    basket.addRider(0, front, {}, true);
    basket.addRider(0, strip, {10, 0});
  }
  engine::Sprite* back = nullptr;
  engine::Sprite* front = nullptr;
  engine::Sprite* strip = nullptr;
  kit::DragDrop basket;
};

TEST_F(RiderTest, APickingRiderPicksTheCandidateAndRidersKeepTheirDistance) {
  struct Case {
    const char* name;
    kit::DragDrop::Axis axis;
    engine::Vec2 backAt, stripAt;  // after following the finger to (500, 400)
  };
  // On a followed axis a rider takes the back's position plus its own offset; on a held axis it
  // keeps its value. Along y the strip thus stays at x 218 and, with a y offset of 0, lands on the
  // back's 400, closing the gap of 200.
  const Case cases[] = {
      {"along x", kit::DragDrop::Axis::X, {500, 100}, {500 + 10 * kSx, 300}},
      {"along y", kit::DragDrop::Axis::Y, {200, 400}, {218, 400}},
      {"free", kit::DragDrop::Axis::Both, {500, 400}, {500 + 10 * kSx, 400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    back->setPosition(200, 100);
    front->setPosition(200, 100);
    strip->setPosition(218, 300);
    basket.setFollowAxis(c.axis);
    // Above the back's box, inside the taller front's: the basket is taken; it does not move yet.
    ASSERT_EQ(basket.pick({200, 150}, {.moveToPoint = false}), 0);
    EXPECT_EQ(back->getPosition(), engine::Vec2(200, 100));
    basket.follow({500, 400});
    EXPECT_EQ(back->getPosition(), c.backAt);
    EXPECT_EQ(front->getPosition(), c.backAt);
    EXPECT_EQ(strip->getPosition(), c.stripAt);
    basket.drop();
  }
  EXPECT_EQ(basket.hitTest({218, 300}), -1) << "a rider that does not pick is not a handle";
}

TEST_F(RiderTest, RidersGoHomeWithTheCandidate) {
  basket.setFollowAxis(kit::DragDrop::Axis::X);
  ASSERT_EQ(basket.pick({210, 110}, {}), 0);
  EXPECT_EQ(back->getPosition(), engine::Vec2(210, 100)) << "the held axis holds at the pick too";
  EXPECT_EQ(strip->getPosition(), engine::Vec2(210 + 10 * kSx, 300));
  basket.follow({600, 500});
  // The riders end relative to the back's home: the front on it, the strip 10 design units to its
  // right at the y it held.
  basket.sendHome(0.2f);
  seconds(0.25);
  EXPECT_EQ(back->getPosition(), engine::Vec2(200, 100));
  EXPECT_EQ(front->getPosition(), engine::Vec2(200, 100));
  EXPECT_EQ(strip->getPosition(), engine::Vec2(200 + 10 * kSx, 300));
}

TEST_F(DragDropTest, APickCanLeaveTheObjectsActionsAndParkSeveralHands) {
  engine::Sprite* arrow = layer->addChild(engine::Sprite::create("piece.png"));
  arrow->runAction(engine::forever(engine::rotateBy(1.0f, 90)));
  objects[0]->runAction(engine::moveBy(1.0f, {0, 40}));
  // Clearing stopActions spares the picked object only; the hands in the list are still stopped
  // and moved far off screen.
  ASSERT_EQ(
      drag.pick({400, 300}, {.moveToPoint = false, .stopActions = false, .hands = {hand, arrow}}),
      0);
  EXPECT_EQ(objects[0]->getNumberOfRunningActions(), 1u) << "a growing object goes on growing";
  for (engine::Node* parked :
       {static_cast<engine::Node*>(hand), static_cast<engine::Node*>(arrow)}) {
    EXPECT_EQ(parked->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(parked->getPositionX(), 100000 * kSx);
    EXPECT_FLOAT_EQ(parked->getPositionY(), 100000 * kSy);
  }
}

// An object carried by a corner hangs from it until it is dropped; a miss gives it back the anchor
// it had, a drop leaves the anchor to the level.
TEST_F(DragDropTest, AHoldAnchorLastsUntilTheDropOrTheMiss) {
  objects[2]->setAnchorPoint({0.25f, 0.75f});
  const kit::DragDrop::Pickup byCorner{.moveToPoint = false, .holdAnchor = engine::Vec2(1, 0)};
  // With an anchor x of 0.25 this box reaches from 405 to 465. The others end at 430 and 440, so
  // 455 hits index 2 alone.
  ASSERT_EQ(drag.pick({455, 300}, byCorner), 2);
  EXPECT_EQ(objects[2]->getAnchorPoint(), engine::Vec2(1, 0));
  EXPECT_EQ(objects[2]->getPosition(), engine::Vec2(420, 300)) << "it stays where it was";
  drag.follow({700, 500});
  drag.sendHome();
  EXPECT_EQ(objects[2]->getAnchorPoint(), engine::Vec2(0.25f, 0.75f));
  EXPECT_EQ(objects[2]->getPosition(), engine::Vec2(420, 300));

  // The same point hits again because the miss restored the anchor. Under (1, 0) the box would end
  // at 420, left of 455.
  ASSERT_EQ(drag.pick({455, 300}, byCorner), 2);
  drag.drop();
  EXPECT_EQ(objects[2]->getAnchorPoint(), engine::Vec2(1, 0));
  // A later pick without a hold anchor leaves the anchor alone when it misses.
  ASSERT_EQ(drag.pick({400, 300}, {}), 0);
  drag.sendHome();
  EXPECT_EQ(objects[0]->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
  EXPECT_EQ(objects[2]->getAnchorPoint(), engine::Vec2(1, 0));
}

// The finger that picked an object owns it: another finger's touch takes nothing while it is
// carried and is not the carrier's in any later set; a drop or a miss frees it for any finger.
TEST_F(DragDropTest, TheFingerThatPickedAnObjectOwnsItUntilItLetsGo) {
  engine::Touch* first = touch(3, {400, 300});
  engine::Touch* second = touch(7, {420, 300});
  ASSERT_EQ(drag.pick({400, 300}, {}, {first}), 0);
  EXPECT_EQ(drag.pick({420, 300}, {}, {second}), -1) << "the second finger takes nothing";
  EXPECT_EQ(drag.dragged(), 0);
  EXPECT_EQ(objects[2]->getPosition(), engine::Vec2(420, 300)) << "and moves nothing";
  EXPECT_EQ(drag.fingerIn({second}), nullptr);
  EXPECT_EQ(drag.fingerIn({second, first}), first);

  struct Case {
    const char* how;
    void (*letGo)(kit::DragDrop&);
  };
  const Case cases[] = {
      {"a miss", [](kit::DragDrop& d) { d.sendHome(); }},
      {"a drop", [](kit::DragDrop& d) { d.drop(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // The first row uses the carry begun above; the second needs a new pick, since the loop's last
    // sendHome() ended it. Either way object 0 stands at (400, 300) when the second finger picks.
    if (!drag.dragging()) {
      ASSERT_EQ(drag.pick({400, 300}, {}, {first}), 0);
    }
    c.letGo(drag);
    EXPECT_EQ(drag.fingerIn({first}), nullptr) << "nothing is carried";
    ASSERT_EQ(drag.pick({420, 300}, {}, {second}), 0) << "the other finger may pick now";
    EXPECT_EQ(drag.fingerIn({first}), nullptr);
    EXPECT_EQ(drag.fingerIn({first, second}), second);
    drag.sendHome();
  }
  // An explicit empty set is not the same as leaving the argument out, which lets the pick go
  // ahead at this very point.
  EXPECT_EQ(drag.pick({400, 300}, {}, {}), -1) << "an empty set picks nothing";
  EXPECT_FALSE(drag.dragging());
}

TEST_F(DragDropTest, APickWithoutATouchSetIsCarriedByWhicheverFingerComesFirst) {
  engine::Touch* first = touch(3, {400, 300});
  engine::Touch* second = touch(7, {420, 300});
  EXPECT_EQ(drag.fingerIn({first}), nullptr) << "nothing is carried yet";
  ASSERT_EQ(drag.pick({400, 300}, {}), 0);
  EXPECT_EQ(drag.fingerIn({second, first}), second);
  EXPECT_EQ(drag.fingerIn({}), nullptr);
}

// Finger needs no scene, so a plain TEST is enough. Since 0 is a valid id, whether something is
// carried cannot be read from the id being nonzero.
TEST(FingerTest, TheFirstTouchOfTheSetTakesAndOnlyThatFingerLiftsIt) {
  engine::Ptr<engine::Touch> a = engine::Touch::create(0), b = engine::Touch::create(5);
  a->setStart({100, 700});
  kit::Finger finger;
  EXPECT_FALSE(finger.carrying());
  EXPECT_FALSE(finger.liftedIn({a.get()}));
  finger.take({});
  EXPECT_FALSE(finger.carrying()) << "an empty set takes nothing";
  finger.take({a.get(), b.get()});
  EXPECT_TRUE(finger.carrying()) << "finger 0 is a finger like any other";
  EXPECT_EQ(finger.id(), 0);
  EXPECT_EQ(finger.in({b.get(), a.get()}), a.get());
  EXPECT_FALSE(finger.liftedIn({b.get()}));
  EXPECT_TRUE(finger.liftedIn({b.get(), a.get()}));
  finger.letGo();
  EXPECT_EQ(finger.in({a.get()}), nullptr);
}

}  // namespace
