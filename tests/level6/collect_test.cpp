// Collecting: each fruit into its own box once, a full box onto the trailer once, what a release
// sends back, and the completion at the end of the drive.
#include <functional>

#include "fruit_fixture.h"

namespace fruittest {
namespace {

using Collect = FruitTest;

TEST_F(Collect, NoFruitCanBeTakenWhileTheTractorDrives) {
  wait(0.6);
  const Vec2 home = level->fruit(0, 0)->getPosition();
  const size_t from = mark();
  drag(centre(level->fruit(0, 0)), {500, 500});
  EXPECT_EQ(level->fruit(0, 0)->getPosition(), home);
  EXPECT_EQ(count(kTap, from), 0u);
}

TEST_F(Collect, AFruitGoesIntoItsBoxOnceAndJumpsToItsOwnPlace) {
  ASSERT_TRUE(driveToNextStage());
  wait(1.1);  // the last steps of the drive come to an end
  engine::Sprite* fruit = level->fruit(0, 3);
  engine::Sprite* box = level->box(0);
  const size_t from = mark();
  down(centre(fruit));
  EXPECT_EQ(fruit->getTag(), 10);
  EXPECT_EQ(fruit->getAnchorPoint(), Vec2(0, 0));
  EXPECT_EQ(count(kTap, from), 1u);

  // Held by its lower-left corner, 10 right of and 10 below the finger.
  move({500, 600});
  EXPECT_EQ(onScreen(fruit), Vec2(510, 590));
  EXPECT_FALSE(hintHand()->isVisible()) << "the hint goes once something is dragged";
  EXPECT_EQ(level->boxCount(0), 0);

  const Vec2 finger = fingerFor(box);
  move(finger);
  up(finger);
  EXPECT_EQ(level->boxCount(0), 1);
  EXPECT_EQ(fruit->getTag(), 20);
  EXPECT_EQ(fruit->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(count(kBurst, from), 1u);
  ASSERT_NE(level->lastBurst(), nullptr);
  EXPECT_EQ(level->lastBurst()->getPosition(), finger);
  EXPECT_EQ(level->lastBurst()->getZOrder(), 50);
  wait(1.05);
  EXPECT_EQ(fruit->getPosition(), Vec2(1063, 202)) << "fruit 4's place in box 1";

  // In the box it cannot be taken again.
  const size_t again = mark();
  drag(centre(fruit), {500, 600});
  EXPECT_EQ(level->boxCount(0), 1);
  EXPECT_EQ(fruit->getPosition(), Vec2(1063, 202));
  EXPECT_EQ(count(kTap, again), 0u);
}

TEST_F(Collect, AFruitLetGoOutsideItsBoxFliesHome) {
  ASSERT_TRUE(driveToNextStage());
  engine::Sprite* fruit = level->fruit(0, 0);
  const Vec2 home = fruit->getPosition();
  // Box 2 brought beside tree 1: a fruit of tree 1 is not placed in it.
  engine::Sprite* other = level->box(1);
  other->setPosition(worldLayer()->convertToNodeSpace({400, 150}));
  drag(centre(fruit), fingerFor(other));
  EXPECT_EQ(level->boxCount(0), 0);
  EXPECT_EQ(level->boxCount(1), 0);
  EXPECT_EQ(fruit->getTag(), 0);
  EXPECT_EQ(fruit->getAnchorPoint(), Vec2(0.5f, 0.5f));
  wait(0.25);
  EXPECT_NE(fruit->getPosition(), home);
  wait(0.3);
  EXPECT_EQ(fruit->getPosition(), home);

  // Back home it can be taken again and goes into its own box.
  drag(centre(fruit), fingerFor(level->box(0)));
  EXPECT_EQ(level->boxCount(0), 1);
}

// A fruit or a full box let go flies back for 0.5 s; a finger that takes it again on the way has
// it for good: the flight does not pull it home from under the finger.
TEST_F(Collect, WhatIsTakenAgainOnItsWayBackStaysWithTheFinger) {
  ASSERT_TRUE(driveToNextStage());
  wait(1.0);
  for (int i = 1; i < 7; ++i) {
    drag(centre(level->fruit(0, i)), fingerFor(level->box(0)));
    wait(0.2);
  }
  ASSERT_EQ(level->boxCount(0), 6);

  struct Case {
    const char* what;
    std::function<engine::Sprite*()> sprite;
    Vec2 held;  // where it hangs from the finger (world units from the finger's world point)
  };
  const Case cases[] = {{"fruit", [&] { return level->fruit(0, 0); }, {10, -10}},
                        {"full box", [&] { return level->box(0); }, {0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.sprite() == level->box(0)) {
      drag(centre(level->fruit(0, 0)), fingerFor(level->box(0)));
      wait(1.2);
      ASSERT_EQ(level->boxCount(0), 7);
    }
    engine::Sprite* s = c.sprite();
    drag(centre(s), {600, 650});
    ASSERT_EQ(s->getTag(), 0);
    wait(0.15);
    ASSERT_GT(s->getNumberOfRunningActions(), 0u) << "on its way back";
    const Vec2 finger{500, 600};
    down(centre(s));
    ASSERT_EQ(s->getTag(), 10);
    move(finger);
    wait(0.6);  // past the end of the flight
    const Vec2 expected = worldLayer()->convertToNodeSpace(finger) + c.held;
    EXPECT_NEAR(s->getPositionX(), expected.x, 0.01f);
    EXPECT_NEAR(s->getPositionY(), expected.y, 0.01f);
    up(finger);
    wait(0.6);
  }
}

// A pick plays a jelly (0.5 s for a fruit, 0.1 s for a box) that a quick release or a quick drop
// cuts short: the fruit or the box still comes to rest at its own size, not squashed.
TEST_F(Collect, WhatIsLetGoOrDroppedInTheMiddleOfItsJellyKeepsItsShape) {
  ASSERT_TRUE(driveToNextStage());
  wait(1.1);
  struct Case {
    const char* what;
    std::function<engine::Sprite*()> sprite;
    std::function<void(engine::Sprite*)> play;
  };
  const Case cases[] = {
      {"a fruit let go at once", [&] { return level->fruit(0, 0); },
       [&](engine::Sprite* s) {
         down(centre(s));
         wait(0.15);
         up(centre(s));
       }},
      {"a fruit dropped in its box at once", [&] { return level->fruit(0, 1); },
       [&](engine::Sprite* s) { LevelTest::drag(centre(s), fingerFor(level->box(0)), 0.05); }},
      {"a full box tapped", [&] { return level->box(0); },
       [&](engine::Sprite* s) {
         for (int i = 0; i < 7; ++i)
           if (level->fruit(0, i)->getTag() != 20) {
             drag(centre(level->fruit(0, i)), fingerFor(level->box(0)));
             wait(0.2);
           }
         wait(1.2);
         ASSERT_EQ(level->boxCount(0), 7);
         tap(centre(s));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Sprite* s = c.sprite();
    c.play(s);
    wait(1.2);
    EXPECT_FLOAT_EQ(s->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(s->getScaleY(), 1.0f);
  }
}

TEST_F(Collect, AFullBoxAsksForTheTrailerAndIsDeliveredOnce) {
  ASSERT_TRUE(driveToNextStage());
  engine::Sprite* box = level->box(0);
  // Not full yet: the box cannot be taken.
  drag(centre(box), {600, 400});
  EXPECT_EQ(box->getPosition(), Vec2(1063, 156));

  const size_t from = mark();
  fillBox(0);
  EXPECT_EQ(level->boxCount(0), 7);
  EXPECT_EQ(count(kBoxFull, from), 1u);
  EXPECT_EQ(count(kBurst, from), 7u);
  EXPECT_TRUE(hintHand()->isVisible());
  EXPECT_EQ(hintHand()->getPosition(), Vec2(821, 171)) << "box 1 to the trailer";

  const size_t delivery = mark();
  deliver(0);
  EXPECT_EQ(box->getTag(), 20);
  EXPECT_FALSE(box->isVisible());
  EXPECT_TRUE(level->loadedBox(0)->isVisible());
  for (int i = 0; i < 7; ++i) EXPECT_FALSE(level->fruit(0, i)->isVisible()) << i;
  EXPECT_FALSE(level->isCollecting());
  EXPECT_EQ(countAny(kDeliveryLines, delivery), 1u);
  EXPECT_EQ(count(kTap, delivery), 1u);
  EXPECT_EQ(count(kBurst, delivery), 1u);

  // Delivered, the box is gone for good: a touch where it stood drives on.
  const size_t after = mark();
  drag(onScreen(level->loadedBox(0)), {600, 300});
  EXPECT_EQ(count(kTap, after), 0u);
  EXPECT_EQ(countAny(kDeliveryLines, after), 0u);
  EXPECT_EQ(count(kRun, after), 1u);
}

TEST_F(Collect, ABoxLetGoOffTheTrailerGoesToItsReturnPointStillFull) {
  ASSERT_TRUE(driveToNextStage());
  fillBox(0);
  deliver(0);
  ASSERT_TRUE(driveToNextStage());
  ASSERT_EQ(stageTag(), 30);
  wait(1.0);
  fillBox(1);
  engine::Sprite* box = level->box(1);
  drag(centre(box), {600, 650});
  EXPECT_EQ(box->getImageName(), "phase6_fruit2_demo.png");
  EXPECT_EQ(box->getTag(), 0);
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(level->fruit(1, i)->isVisible()) << i;
  wait(0.55);
  EXPECT_EQ(box->getPosition(), Vec2(2267, 167)) << "10 above where it started";
  EXPECT_TRUE(level->isCollecting());

  deliver(1);
  EXPECT_TRUE(level->loadedBox(1)->isVisible());
  EXPECT_FALSE(level->isCollecting());
}

TEST_F(Collect, TheEndOfTheDriveCompletesOnceAndTheMapFollowsTwoSecondsLater) {
  for (int group = 0; group < 3; ++group) {
    ASSERT_TRUE(driveToNextStage()) << group;
    wait(1.0);
    fillBox(group);
    deliver(group);
  }
  ASSERT_EQ(stageTag(), 40);
  const size_t from = mark();
  ASSERT_TRUE(driveToNextStage());
  EXPECT_EQ(stageTag(), 50);
  EXPECT_LT(worldLayer()->getPositionX(), -3072.0f);
  const std::vector<nlohmann::json> done = session->plays({kBurst}, from);
  ASSERT_EQ(done.size(), 1u);
  size_t bursts = 0;
  for (const auto& child : level->getChildren())
    if (auto* p = dynamic_cast<engine::ParticleSystem*>(child.get());
        p && p->getFileName() == "View_Done_Particle.plist") {
      ++bursts;
      EXPECT_EQ(p->getPosition(), Vec2(512, 768));
      EXPECT_EQ(p->getZOrder(), 100);
    }
  EXPECT_EQ(bursts, 1u);

  // Further touches do nothing: no drive, no second completion.
  wait(1.1);
  const float worldX = worldLayer()->getPositionX();
  const size_t later = mark();
  tap();
  tap();
  EXPECT_EQ(worldLayer()->getPositionX(), worldX);
  EXPECT_EQ(count(kBurst, later), 0u);
  EXPECT_EQ(count(kRun, later), 0u);

  const uint32_t stand = level->standSoundId();
  wait(1.0);
  const std::vector<std::string> scenes = session->scenes(from);
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0], "LevelScreen");
  const std::vector<nlohmann::json> sceneEvents = session->since(from, "scene");
  EXPECT_NEAR(sceneEvents[0].value("t", 0.0) - done[0].value("t", 0.0), 2.0, 1.5 / 60);
  // The way out stops the standing sound by its id, then every effect.
  bool stoppedStand = false, stoppedAll = false;
  for (const auto& e : session->since(later, "sound")) {
    if (e.value("op", "") == "stop" && e.value("id", 0u) == stand) stoppedStand = true;
    if (e.value("op", "") == "stopAll" && stoppedStand) stoppedAll = true;
  }
  EXPECT_TRUE(stoppedStand);
  EXPECT_TRUE(stoppedAll);
}

}  // namespace
}  // namespace fruittest
