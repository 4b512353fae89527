// Taking mangoes off the tree: a drop off the bag sends a mango home, a bagged mango counts once
// and lies between the bag's walls, one finger carries one thing, and the mango that hangs under
// the settings gear can be taken by the part of it that the gear leaves free.
#include "mango_fixture.h"

namespace mangotest {
namespace {

using Picking = MangoTest;

TEST_F(Picking, AMangoDroppedOffTheBagGoesHomeWithALeafPuffAndCanBeTakenAgain) {
  Phase7_Mango* l = open();
  wait(0.5);
  engine::Sprite* m = l->mango(1);
  const Vec2 home = m->getPosition();
  down(onMango(1));
  EXPECT_EQ(m->getParent(), l) << "a carried mango rides on the scene layer";
  EXPECT_EQ(m->getZOrder(), 22);
  move({500, 400});
  EXPECT_EQ(m->getPosition(), Vec2(500, 350)) << "50 below the finger";
  const size_t from = mark();
  up({500, 400});

  EXPECT_EQ(m->getParent(), world());
  EXPECT_EQ(m->getZOrder(), 10);
  EXPECT_EQ(m->getPosition(), home);
  EXPECT_EQ(leafBurst()->getPosition(), home);
  EXPECT_TRUE(leafBurst()->isActive());
  EXPECT_EQ(countPlayed("particle_small.mp3", from), 1u);
  EXPECT_GT(m->getNumberOfRunningActions(), 0u) << "its idle squash again";
  EXPECT_EQ(l->mangoCount(), 0);

  bagMango(1);
  EXPECT_EQ(l->mangoCount(), 1);
  EXPECT_TRUE(l->isBagged(1));
}

TEST_F(Picking, ABaggedMangoCountsOnceAndLiesBetweenTheBagWalls) {
  Phase7_Mango* l = open();
  wait(2);
  const size_t from = mark();
  bagMango(0);
  ASSERT_EQ(l->mangoCount(), 1);
  EXPECT_EQ(countPlayed("Ph7_apple in bag sparkle.mp3", from), 1u);
  EXPECT_EQ(smallBurst()->getPosition(), Vec2(107, 163));
  wait(0.5);
  engine::Sprite* m = l->mango(0);
  EXPECT_EQ(m->getZOrder(), 20) << "above the bag back, under the bag front (21)";
  EXPECT_FLOAT_EQ(m->getPositionY(), 200);
  EXPECT_GE(m->getPositionX(), 75);
  EXPECT_LT(m->getPositionX(), 125);

  // Touching it in the bag takes nothing.
  const size_t again = mark();
  drag(centre(m), {600, 300});
  EXPECT_EQ(countPlayed("Ph7_apple drag.mp3", again), 0u);
  EXPECT_EQ(l->mangoCount(), 1);
  EXPECT_EQ(l->dragMode(), 0);
}

TEST_F(Picking, AMangoTakenRightAfterABaggedOneLeavesThatOneUnderTheBagFront) {
  Phase7_Mango* l = open();
  wait(0.5);
  down(onMango(0));
  move(kIntoBag);
  up(kIntoBag);
  ASSERT_TRUE(l->isBagged(0));
  down(onMango(1));  // within the 0.2 s before the bagged mango goes down into the bag
  ASSERT_EQ(l->currentMango(), 1);
  wait(0.3);
  EXPECT_EQ(l->mango(0)->getZOrder(), 20);
  EXPECT_EQ(l->mango(1)->getZOrder(), 22) << "the carried mango stays over the bag front";
  up({600, 300});
}

TEST_F(Picking, ASecondFingerTakesNothingWhileAMangoIsCarried) {
  Phase7_Mango* l = open();
  wait(0.5);
  down(onMango(0));
  run("down 2 " + point(onMango(1)));
  EXPECT_EQ(l->currentMango(), 0);
  EXPECT_EQ(l->mango(1)->getParent(), world()) << "mango 1 stays in the tree";
  move(kIntoBag);
  EXPECT_TRUE(l->isBagged(0));
  EXPECT_FALSE(l->isBagged(1));
}

// After the second climb mango 8 hangs at (940, 707), partly under the settings gear.
TEST_F(Picking, TheMangoNextToTheGearIsClearOfItAndTakenByItsMiddle) {
  Phase7_Mango* l = open();
  reachTop();
  engine::Sprite* m = l->mango(8);
  EXPECT_EQ(m->getPosition(), Vec2(860, 2236));
  const Rect box = m->worldBoundingBox();
  EXPECT_LT(box.maxX(), 934) << "left of the gear's box";

  const size_t from = mark();
  down({box.midX(), box.midY()});
  EXPECT_EQ(countPlayed("Ph7_apple drag.mp3", from), 1u);
  EXPECT_EQ(l->currentMango(), 8);
  up({600, 500});
  bagMango(8);
  EXPECT_TRUE(l->isBagged(8));
}

}  // namespace
}  // namespace mangotest
