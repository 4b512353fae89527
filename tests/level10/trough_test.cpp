// The walk to the trough and the drink: the three steps only in their order, touches ignored
// while the horse turns and walks and while it drinks, and the completion once.
#include "horse_fixture.h"

namespace horsetest {
namespace {

using Trough = HorseTest;

TEST_F(Trough, TheHorseGoesToTheTroughOnlyWhenFedAndAfterTheLastMealsRest) {
  // Hungry, a tap on the horse does nothing.
  for (int n : {1, 2, 3, 4}) {
    tap(kBody);
    EXPECT_EQ(level->foodCount(), 5 - (n - 1)) << n;
    feed(n);
    wait(1.6);
  }
  tap(kBody);
  EXPECT_EQ(level->foodCount(), 1);
  const size_t fifth = mark();
  feed(10);
  ASSERT_EQ(level->foodCount(), 0);
  // For 4.0 s after the fifth meal even a fed horse does not go.
  wait(3.5);
  tap(kBody);
  EXPECT_EQ(level->foodCount(), 0);
  EXPECT_EQ(count(kToWater, fifth), 0u);
  EXPECT_FALSE(level->bobHand()->isVisible());
  wait(1.0);
  EXPECT_TRUE(level->bobHand()->isVisible()) << "4.5 s after the last meal";
  // It bobs about its place (the eased hop overshoots a little either way).
  EXPECT_EQ(level->bobHand()->getPositionX(), 232.0f);
  EXPECT_NEAR(level->bobHand()->getPositionY(), 276.0f, 15.0f);

  const size_t from = mark();
  tap(kBody);
  EXPECT_EQ(level->foodCount(), 100);
  EXPECT_EQ(count(kSparkle, from), 1u);
  EXPECT_EQ(count(kToWater, from), 1u);
  for (engine::Layer* layer : {level->bodyLayer(), level->headLayer()}) {
    EXPECT_EQ(layer->getScaleX(), -1.0f);
    EXPECT_EQ(layer->getPosition(), Vec2(700, 0));
    EXPECT_EQ(layer->getNumberOfRunningActions(), 0u) << "the breathing ends";
  }
  EXPECT_FALSE(level->bobHand()->isVisible());
  EXPECT_EQ(level->bobHand()->getPositionX(), 865.0f);
  EXPECT_NEAR(level->bobHand()->getPositionY(), 360.0f, 15.0f);
  wait(1.6);
  EXPECT_TRUE(level->bobHand()->isVisible());
}

TEST_F(Trough, TheHintAtTheTroughWaitsForTheEndOfTheWalk) {
  feedAll();  // the last meal was 1.6 s ago
  wait(2.45);
  tap(kBody);  // just after the last meal's rest, before its hint
  ASSERT_EQ(level->foodCount(), 100);
  wait(1.0);
  EXPECT_FALSE(level->bobHand()->isVisible()) << "taps are still ignored";
  wait(0.6);
  EXPECT_TRUE(level->bobHand()->isVisible());
}

TEST_F(Trough, TouchesWhileTheHorseTurnsAndWalksAreIgnored) {
  feedAll();
  wait(3.0);
  tap(kBody);
  ASSERT_EQ(level->foodCount(), 100);
  // In the next 1.5 s: no drink, no grass, no following face.
  const size_t from = mark();
  wait(0.5);
  tap(kBodyAtTrough);
  EXPECT_EQ(level->foodCount(), 100);
  EXPECT_EQ(count(kDrink, from), 0u);
  wait(1.1);
  ASSERT_EQ(level->dragIndex(), 0);
  // At the trough the grass stays on the heap and the face no longer follows.
  const Vec2 lips = level->part(Part::Lips)->getPosition();
  down(centre(level->bundle(5)));
  move({600, 500});
  up({600, 500});
  EXPECT_EQ(count(kPick, from), 0u);
  EXPECT_EQ(level->dragIndex(), 0);
  EXPECT_EQ(level->part(Part::Lips)->getPosition(), lips);
}

TEST_F(Trough, ItDrinksTheTroughEmptyAndTheLevelEndsOnce) {
  feedAll();
  wait(3.0);
  tap(kBody);
  wait(1.6);
  const size_t from = mark();
  tap(kBodyAtTrough);
  ASSERT_EQ(level->foodCount(), 101);
  EXPECT_EQ(count(kSparkle, from), 1u);
  EXPECT_EQ(count(kDrink, from), 1u);
  EXPECT_FALSE(level->bobHand()->isVisible());
  engine::Layer* head = level->headLayer();
  EXPECT_EQ(head->getAnchorPoint(), Vec2(0.26f, 0.59f));
  EXPECT_EQ(head->getPosition(), Vec2(575, 0));
  wait(0.4);
  EXPECT_EQ(head->getRotation(), -15.0f);
  // Another tap while it drinks does nothing.
  tap(kBodyAtTrough);
  EXPECT_EQ(count(kDrink, from), 1u);
  wait(2.0);
  EXPECT_EQ(head->getRotation(), 0.0f);
  wait(2.2);
  EXPECT_EQ(pmtest::spritesShowing(level, "phase11_water.png").at(0)->getScale(), 0.0f)
      << "the trough is empty";

  // The completion came 4.0 s after the tap: its sounds, its burst, then the map 2.0 s later.
  const std::vector<nlohmann::json> done = session->plays({"weldone.mp3"}, from);
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(count("sparticle.mp3", from), 1u);
  const std::vector<nlohmann::json> taps = session->plays({kDrink}, from);
  EXPECT_NEAR(done[0].value("t", 0.0) - taps[0].value("t", 0.0), 4.0, 1.5 / 60);
  size_t bursts = 0;
  for (const auto& child : level->getChildren())
    if (auto* p = dynamic_cast<engine::ParticleSystem*>(child.get());
        p && p->getFileName() == "View_Done_Particle.plist") {
      ++bursts;
      EXPECT_EQ(p->getPosition(), Vec2(512, 684));
      EXPECT_EQ(p->getZOrder(), 20);
    }
  EXPECT_EQ(bursts, 1u);
  wait(2.0);
  const std::vector<nlohmann::json> scenes = session->since(from, "scene");
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0].value("name", ""), "LevelScreen");
  EXPECT_NEAR(scenes[0].value("t", 0.0) - done[0].value("t", 0.0), 2.0, 1.5 / 60);
}

}  // namespace
}  // namespace horsetest
