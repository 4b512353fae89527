// Driving: the tractor rolls in before the landscape scrolls, the three layers scroll at their
// own speeds, the engine sounds follow the touches, and the drive stops at each tree.
#include "fruit_fixture.h"

namespace fruittest {
namespace {

using Drive = FruitTest;

TEST_F(Drive, OpensStandingWithoutTheBrakeAndPromptsHalfASecondLater) {
  const std::vector<std::string> played = session->played();
  ASSERT_FALSE(played.empty());
  EXPECT_EQ(count(kStand), 1u);
  EXPECT_EQ(count(kBrake), 0u) << "the farmer is not there yet when the level opens";
  EXPECT_EQ(leftLeg()->getRotation(), 0.0f);
  EXPECT_EQ(count("Ph6_you need to collect the fresh fruits.mp3"), 0u);
  wait(0.55);
  EXPECT_EQ(count("Ph6_you need to collect the fresh fruits.mp3"), 1u);
}

TEST_F(Drive, TheTractorRollsInBeforeTheLandscapeMoves) {
  int taps = 0;
  while (tractorLayer()->getPositionX() < 100 && taps < 200) {
    tap();
    wait(1.0);
    ++taps;
    EXPECT_EQ(worldLayer()->getPositionX(), 0.0f) << "tap " << taps;
    EXPECT_EQ(skyLayer()->getPositionX(), 0.0f);
  }
  // Slow taps: every one rolls the tractor 15 units, 40 of them from -500 to 100.
  EXPECT_EQ(taps, 40);
  EXPECT_EQ(tractorLayer()->getPositionX(), 100.0f);

  // The next one scrolls the three layers by 5, 10 and 15 and leaves the tractor where it is.
  tap();
  wait(1.1);
  EXPECT_EQ(tractorLayer()->getPositionX(), 100.0f);
  EXPECT_NEAR(skyLayer()->getPositionX(), -5.0f, 1e-3f);
  EXPECT_NEAR(upperLayer()->getPositionX(), -10.0f, 1e-3f);
  EXPECT_NEAR(worldLayer()->getPositionX(), -15.0f, 1e-3f);
  // Each step turns the three wheels 30°.
  const std::vector<engine::Sprite*> wheels = pmtest::spritesShowing(level, "Phase6_tire.png");
  ASSERT_EQ(wheels.size(), 3u);
  for (const engine::Sprite* wheel : wheels) EXPECT_NEAR(wheel->getRotation(), 41 * 30.0f, 1e-2f);
}

TEST_F(Drive, QuickTapsAddUpAndTheEngineStandsOneSecondAfterTheLast) {
  wait(0.6);
  const size_t from = mark();
  for (int i = 0; i < 3; ++i) tap();  // a tap takes two frames
  EXPECT_TRUE(level->isRunning());
  EXPECT_EQ(count(kRun, from), 1u) << "one driving sound for the whole run of taps";
  EXPECT_EQ(leftLeg()->getRotation(), 0.0f);
  wait(1.5);
  EXPECT_NEAR(tractorLayer()->getPositionX(), -500 + 45.0f, 1e-3f);

  // The standing sound, the brake and the brake leg come back 1.0 s after the last tap.
  const std::vector<nlohmann::json> stands = session->plays({kStand}, from);
  const std::vector<nlohmann::json> runs = session->plays({kRun}, from);
  ASSERT_EQ(stands.size(), 1u);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(count(kBrake, from), 1u);
  EXPECT_FALSE(level->isRunning());
  EXPECT_EQ(leftLeg()->getRotation(), 5.0f);
  // The last tap began 4 frames after the first.
  EXPECT_NEAR(stands[0].value("t", 0.0) - runs[0].value("t", 0.0), 1.0 + 4.0 / 60, 1.5 / 60);
  // The driving sound was stopped by its id.
  bool stopped = false;
  for (const auto& e : session->since(from, "sound"))
    stopped =
        stopped || (e.value("op", "") == "stop" && e.value("id", 0u) == runs[0].value("id", 0u));
  EXPECT_TRUE(stopped);
}

TEST_F(Drive, StopsAtEachTreeAndTouchesThereDoNotDrive) {
  struct Stop {
    int stage;
    float beyond;  // the world's x the stop needs
    Vec2 handTo;   // the hint hand's way from the tree to the box
  };
  const Stop stops[] = {{20, -150, {895, 145}}, {30, -1356, {895, 145}}, {40, -2472, {495, 145}}};
  for (int group = 0; group < 3; ++group) {
    const Stop& stop = stops[group];
    SCOPED_TRACE(group);
    const size_t from = mark();
    ASSERT_TRUE(driveToNextStage());
    EXPECT_EQ(stageTag(), stop.stage);
    EXPECT_TRUE(level->isCollecting());
    EXPECT_LT(worldLayer()->getPositionX(), stop.beyond);
    EXPECT_GT(worldLayer()->getPositionX(), stop.beyond - 60) << "a few steps beyond";
    EXPECT_EQ(count(kCollect, from), 1u);
    // The hint hand shows the way from the tree to the box, fading in.
    engine::Sprite* hand = hintHand();
    EXPECT_TRUE(hand->isVisible());
    EXPECT_EQ(hand->getPosition(), Vec2(658, 417));
    wait(1.5);
    EXPECT_EQ(hand->getPosition(), stop.handTo);

    // Touches at the tree neither drive nor scroll, and the engine keeps standing.
    wait(1.0);
    const float worldX = worldLayer()->getPositionX();
    const float tractorX = tractorLayer()->getPositionX();
    const size_t still = mark();
    for (int i = 0; i < 5; ++i) tap();
    wait(1.2);
    EXPECT_EQ(worldLayer()->getPositionX(), worldX);
    EXPECT_EQ(tractorLayer()->getPositionX(), tractorX);
    EXPECT_EQ(count(kRun, still), 0u);
    EXPECT_EQ(count(kCollect, still), 0u) << "the stop is taken once";

    fillBox(group);
    deliver(group);
    ASSERT_FALSE(level->isCollecting());
  }
}

TEST_F(Drive, TheIndicatorGoesAtTheFirstTouchAndComesBackAfterADelivery) {
  engine::Sprite* pointer = indicator();
  EXPECT_EQ(pointer->getPosition(), Vec2(612, 350));
  EXPECT_EQ(pointer->getAnchorPoint(), Vec2(1, 0));
  EXPECT_GT(pointer->getNumberOfRunningActions(), 0u);
  tap();
  EXPECT_EQ(level->indicatorStage(), 1);
  EXPECT_EQ(pointer->getPosition(), Vec2(100000, 100000));
  EXPECT_EQ(pointer->getNumberOfRunningActions(), 0u);
  tap();
  EXPECT_EQ(level->indicatorStage(), 1) << "only the first touch after it showed parks it";

  ASSERT_TRUE(driveToNextStage());
  fillBox(0);
  deliver(0);
  EXPECT_EQ(level->indicatorStage(), 2);
  EXPECT_EQ(pointer->getPosition(), Vec2(612, 350));
  EXPECT_GT(pointer->getNumberOfRunningActions(), 0u);
  tap();
  EXPECT_EQ(level->indicatorStage(), 3);
}

}  // namespace
}  // namespace fruittest
