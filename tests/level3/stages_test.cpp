// The later stages and the kit behaviours of level 3: one sweep of the can waters every filled
// hole under it and touches rest while it pours; each carrot has its own place in the basket; the
// completion runs once although the per-frame check goes on; the praise throttle; the hint of
// each stage.
#include "farming_fixture.h"

namespace farmtest {
namespace {

Vec2 placeOf(const engine::Sprite* inBasket) {
  return inBasket->getParent()->convertToWorldSpace(inBasket->getPosition());
}

// --- watering ---

using Watering = FarmingTest;

TEST_F(Watering, OneMoveWatersEveryFilledHoleUnderTheCan) {
  open();
  reachWatering();
  const Rect f1 = nearest("Khadda_Down.png", kHoles[0])->worldBoundingBox();
  const Rect f2 = nearest("Khadda_Down.png", kHoles[1])->worldBoundingBox();
  // The can's middle between the two filled holes, its box over both of them.
  const Vec2 between = canOver({(f1.maxX() + f2.minX()) / 2, (f1.minY() + f2.maxY()) / 2});
  float grownFrom[4];
  for (int n = 1; n <= 4; ++n) grownFrom[n - 1] = carrot(n)->getPositionY();

  down(centre(can()));
  const size_t from = mark();
  move(between);
  const std::vector<Played> sounds = played(from);
  ASSERT_EQ(countPlayed("P3_WATER CAN.mp3", from), 2u);
  EXPECT_EQ(countPlayed("P3_you see the little plants growing up.mp3", from), 1u);
  for (const Played& p : sounds) EXPECT_EQ(p.t, sounds.front().t) << p.file;
  EXPECT_FALSE(farming()->isTouchEnabled());

  // Touches rest for 1.2 s: a move in that time does not reach the can.
  const Vec2 pouringAt = can()->getPosition();
  wait(0.6);
  move({600, 600});
  EXPECT_EQ(can()->getPosition(), pouringAt);
  wait(0.7);
  EXPECT_TRUE(farming()->isTouchEnabled());
  // The level could not hear the finger while touches rested, so the finger let go of the can
  // when it poured: the next move leaves the can where it poured, and a new touch takes it up.
  move({600, 600});
  EXPECT_EQ(can()->getPosition(), pouringAt);
  up({600, 600});
  drag(centre(can()), {200, 650});
  EXPECT_EQ(can()->getPosition(), Vec2(200, 650));

  // The two carrots have come up; the others wait for their water.
  for (int n = 1; n <= 4; ++n)
    EXPECT_NEAR(carrot(n)->getPositionY(), grownFrom[n - 1] + (n <= 2 ? 40.0f : 0.0f), 1e-3f)
        << "carrot " << n;

  // Only the first watering of the level speaks.
  const size_t later = mark();
  waterAt(2);
  wait(1.5);
  EXPECT_EQ(countPlayed("P3_WATER CAN.mp3", later), 1u);
  EXPECT_EQ(countPlayed("P3_you see the little plants growing up.mp3", later), 0u);
}

TEST_F(Watering, TheCanPoursAboveTheRaisedShovelAndTheSprayJustBelowTheCan) {
  open();
  reachWatering();
  // The can's entry raised the mounds over the shovel and the shovel over the mounds.
  for (int hole = 0; hole < 4; ++hole)
    EXPECT_EQ(nearest("Khadda_Up.png", kHoles[hole])->getZOrder(), 6) << hole;
  EXPECT_EQ(sprite("Phase_3_Bg_1.png")->getZOrder(), 4);
  EXPECT_EQ(shovel()->getZOrder(), 7);

  waterAt(0);
  EXPECT_EQ(can()->getZOrder(), shovel()->getZOrder() + 3);
  engine::ParticleSystem* spray = nullptr;
  for (const auto& child : farming()->getChildren())
    if (auto* p = dynamic_cast<engine::ParticleSystem*>(child.get()))
      if (p->getFileName() == "SeedPartical.plist") spray = p;
  ASSERT_NE(spray, nullptr);
  EXPECT_EQ(spray->getZOrder(), can()->getZOrder() - 1);
  // Over the raised first background, the mounds and the shovel.
  EXPECT_GT(spray->getZOrder(), shovel()->getZOrder());
}

// --- carrots ---

using Carrots = FarmingTest;

TEST_F(Carrots, EachCarrotDropsOnlyIntoItsOwnPlace) {
  open();
  reachBasket();
  const Vec2 own = placeOf(basketCarrot(1)), other = placeOf(basketCarrot(3));

  // Carrot 1 brought onto carrot 3's place from above and to the right, never over its own, in
  // two drags: each takes it up where the last one left it.
  size_t from = mark();
  const Vec2 aside = other + Vec2(100, 160);
  drag(centre(carrot(1)), aside, 0.4);
  drag(aside, other, 0.4);
  EXPECT_TRUE(carrot(1)->isVisible());
  EXPECT_EQ(carrot(1)->getPosition(), other);
  EXPECT_EQ(carrot(1)->getZOrder(), 15);
  EXPECT_FALSE(basketCarrot(1)->isVisible());
  EXPECT_FALSE(basketCarrot(3)->isVisible());
  EXPECT_EQ(countPlayed("particle_small.mp3", from), 0u);
  EXPECT_EQ(countPlayed("P3_FRUIT PICKUP.mp3", from), 2u);

  // Let go, it stays there; a touch elsewhere does not take it along.
  drag({500, 650}, {480, 640}, 0.2);
  EXPECT_EQ(carrot(1)->getPosition(), other);

  // Taken up again where it lies, it drops in at its own place.
  from = mark();
  drag(other, own, 0.4);
  EXPECT_FALSE(carrot(1)->isVisible());
  EXPECT_TRUE(basketCarrot(1)->isVisible());
  EXPECT_FALSE(basketCarrot(3)->isVisible());
  EXPECT_EQ(countPlayed("particle_small.mp3", from), 1u);
  EXPECT_EQ(countPlayed("P3_FRUIT PICKUP.mp3", from), 1u);
  engine::ParticleSystem* burst = nullptr;
  for (const auto& child : farming()->getChildren())
    if (auto* p = dynamic_cast<engine::ParticleSystem*>(child.get());
        p && p->getFileName() == "Particle_Task_Complete.plist")
      burst = p;
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->getPosition(), own);
  EXPECT_EQ(burst->getZOrder(), 25);
  EXPECT_GT(burst->getParticleCount(), 0u) << "the burst has just been restarted";
}

// --- completion ---

using Completion = FarmingTest;

TEST_F(Completion, RunsOnceAndTheLevelMapFollowsTwoSecondsLater) {
  open();
  reachBasket();
  for (int n = 1; n <= 3; ++n) {
    carry(n);
    wait(0.3);
  }
  EXPECT_EQ(particleSystems("View_Done_Particle.plist"), 0u);

  const size_t from = mark();
  carry(4);
  ASSERT_EQ(countPlayed("particle_Big2.mp3", from), 1u);
  double completion = 0;
  for (const Played& p : played(from))
    if (p.file == "particle_Big2.mp3") completion = p.t;
  ASSERT_EQ(particleSystems("View_Done_Particle.plist"), 1u);

  // The per-frame check goes on, but the completion does not come again.
  wait(completion + 1.9 - now());
  EXPECT_EQ(countPlayed("particle_Big2.mp3", from), 1u);
  EXPECT_EQ(particleSystems("View_Done_Particle.plist"), 1u);
  EXPECT_EQ(runningScreen(), "Phase3_Farming");
  wait(0.5);
  const std::vector<nlohmann::json> scenes = eventsOf("scene", from);
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0].value("name", ""), "LevelScreen");
  EXPECT_NEAR(scenes[0].value("t", 0.0) - completion, 2.0, 1.5 / 60);
}

TEST_F(Completion, TheBurstFallsFromTheTopEdgeOverEverything) {
  open();
  reachBasket();
  for (int n = 1; n <= 4; ++n) {
    carry(n);
    wait(0.3);
  }
  engine::ParticleSystem* burst = nullptr;
  for (const auto& child : farming()->getChildren())
    if (auto* p = dynamic_cast<engine::ParticleSystem*>(child.get());
        p && p->getFileName() == "View_Done_Particle.plist")
      burst = p;
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->getPosition(), Vec2(512, 768));
  EXPECT_EQ(burst->getZOrder(), 25);
  EXPECT_EQ(burst->getScaleX(), 1.0f);
  EXPECT_EQ(burst->getScaleY(), 1.0f);
}

// --- praise ---

using Praise = FarmingTest;

TEST_F(Praise, ARequestWithinTheThrottleIsDroppedAndTheNextLineCutsTheLast) {
  Phase3_Farming* level = open();
  wait(1.0);
  const size_t from = mark();
  level->Sound_Appriciation();
  const std::vector<nlohmann::json> first = eventsOf("sound", from);
  ASSERT_FALSE(first.empty());
  const nlohmann::json& line = first.back();
  EXPECT_TRUE(isPraise(line.value("file", ""))) << line.dump();

  wait(1.0);
  level->Sound_Appriciation();
  EXPECT_EQ(countPraise(from), 1u);

  wait(0.6);  // 1.6 s after the first line the throttle has reset
  const size_t again = mark();
  level->Sound_Appriciation();
  EXPECT_EQ(countPraise(again), 1u);
  bool cut = false;
  for (const nlohmann::json& e : eventsOf("sound", again))
    cut |= e.value("op", "") == "stop" && e.value("id", -1) == line.value("id", -2);
  EXPECT_TRUE(cut) << "the first line is stopped before the next plays";
}

TEST_F(Praise, TheFirstPromptIsNotProtected) {
  Phase3_Farming* level = open();
  wait(0.55);
  const std::vector<Played> prompt = played();
  ASSERT_EQ(prompt.size(), 1u);
  EXPECT_EQ(prompt[0].file, "lv_3lets grow some carrots.mp3");
  uint32_t promptId = 0;
  for (const nlohmann::json& e : eventsOf("sound"))
    if (e.value("file", "") == prompt[0].file) promptId = e.value("id", 0u);

  const size_t from = mark();
  level->Sound_Appriciation();
  EXPECT_EQ(countPraise(from), 1u);
  for (const nlohmann::json& e : eventsOf("sound", from))
    EXPECT_FALSE(e.value("op", "") == "stop" && e.value("id", 0u) == promptId)
        << "the prompt keeps playing";
}

// --- hint ---

using Hint = FarmingTest;

TEST_F(Hint, ShowsTheStageGestureAndGoesAwayAtTheFirstPick) {
  open();
  engine::Sprite* hand = sprite("Little-Kids_Indication_Hand.png");
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(hand->getPosition(), Vec2(-500, 0));
  EXPECT_EQ(hand->getZOrder(), 10);

  // The shovel is in at 3.0 s and the hand slides from it towards the first hole.
  wait(3.0);
  wait(0.5);
  const Vec2 start{135, 500}, end{200, 280};
  const Vec2 at = hand->getPosition();
  EXPECT_NEAR(at.x, start.x + (end.x - start.x) * 0.5f, 4.0f);
  EXPECT_NEAR(at.y, start.y + (end.y - start.y) * 0.5f, 8.0f);
  EXPECT_EQ(hand->getRotation(), 0.0f);

  digAt(0);
  EXPECT_EQ(hand->getPosition(), Vec2(-200, -500));
  EXPECT_EQ(hand->getOpacity(), 255);
  EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);
}

TEST_F(Hint, TheCarrotGestureTurnsAsItMoves) {
  open();
  reachBasket();
  engine::Sprite* hand = sprite("Little-Kids_Indication_Hand.png");
  // Shown 4.0 s after the basket was called for; wait until it stands at the carrot's start.
  const Vec2 start{820, 236};
  for (int i = 0; i < 5 * 60 && hand->getPosition() != start; ++i) frames(1);
  ASSERT_EQ(hand->getPosition(), start);
  EXPECT_EQ(hand->getRotation(), -95.0f);
  wait(0.5);
  EXPECT_NEAR(hand->getRotation(), -95.0f + 145.0f * 0.5f, 3.0f);
  EXPECT_NEAR(hand->getPositionY(), 236 + (522 - 236) * 0.5f, 6.0f);
  // Faded out at the end, it is back at the start, turned back, fading in.
  wait(0.65);
  EXPECT_EQ(hand->getPosition(), start);
  EXPECT_EQ(hand->getRotation(), -95.0f);
  EXPECT_LT(hand->getOpacity(), 255);
}

}  // namespace
}  // namespace farmtest
