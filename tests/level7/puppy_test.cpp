// The puppy at the top of the tree and the end of the level: released off the bag the puppy is
// whole in the tree again; saved, its head peeks out of the bag; the puppy hint comes only when
// the mangoes are done first; the completion runs once, in either order, and the farmer climbs
// down before the level map.
#include "mango_fixture.h"

namespace mangotest {
namespace {

using Puppy = MangoTest;

TEST_F(Puppy, ReleasedOffTheBagThePuppyIsWholeInTheTreeAgain) {
  Phase7_Mango* l = open();
  reachTop();
  const Vec2 body = puppyBody()->getPosition();
  const size_t from = mark();
  down(centre(puppyBody()));
  EXPECT_EQ(countPlayed("Ph7_dog yell.mp3", from), 1u);
  EXPECT_FALSE(puppyBody()->isVisible());
  EXPECT_FALSE(puppyFace()->isVisible());
  move({600, 300});
  EXPECT_EQ(carriedPuppy()->getPosition(), Vec2(600, 300));
  up({600, 300});

  EXPECT_EQ(l->dragMode(), 0);
  EXPECT_TRUE(puppyBody()->isVisible());
  EXPECT_TRUE(puppyFace()->isVisible());
  EXPECT_EQ(puppyBody()->getPosition(), body);
  EXPECT_GT(carriedPuppy()->getPositionX(), 10000) << "the carried puppy is parked";
  EXPECT_FALSE(l->puppySaved());
}

// The puppy sits above the part of the tree the screen shows until the second climb: a finger
// anywhere on the screen cannot take it before then, and takes it at once after.
TEST_F(Puppy, CannotBeTouchedBeforeTheSecondClimb) {
  Phase7_Mango* l = open();
  auto tapEverywhere = [&] {
    const size_t from = mark();
    for (float x = 16; x < 1024; x += 48)
      for (float y = 16; y < 768; y += 48) {
        if (x > 900 && y > 620) continue;  // the settings gear
        tap({x, y});
      }
    return countPlayed("Ph7_dog yell.mp3", from);
  };
  EXPECT_EQ(tapEverywhere(), 0u) << "at the foot of the tree";
  reachMiddle();
  ASSERT_EQ(l->mangoCount(), 3);
  EXPECT_EQ(tapEverywhere(), 0u) << "after the first climb";
  EXPECT_EQ(l->dragMode(), 0);

  bagAndClimb(3, 5);
  const size_t from = mark();
  tap(centre(puppyBody()));
  EXPECT_EQ(countPlayed("Ph7_dog yell.mp3", from), 1u) << "after the second climb";
}

TEST_F(Puppy, SavedItsHeadPeeksOutOfTheBagAndTheLineIsProtected) {
  Phase7_Mango* l = open();
  reachTop();
  wait(3.2);  // past the puppy lines
  const size_t from = mark();
  savePuppy();
  ASSERT_TRUE(l->puppySaved());
  EXPECT_EQ(countPlayed("PH7_amazing you save the puppy yippie.mp3", from), 1u);
  EXPECT_EQ(puppyFace()->getParent(), l);
  EXPECT_EQ(puppyFace()->getZOrder(), 20);
  EXPECT_EQ(puppyFace()->getPosition(), Vec2(185, 190));
  EXPECT_TRUE(puppyFace()->isVisible());
  EXPECT_GT(puppyBody()->getPositionX(), 10000);
  // A mango bagged within 1.5 s does not cut the line.
  bagMango(6);
  EXPECT_EQ(countPraise(from), 0u);
  // The puppy cannot be taken twice: where its body was, a touch takes nothing.
  const size_t again = mark();
  tap({832, 2000 - 1536});
  EXPECT_EQ(countPlayed("Ph7_dog yell.mp3", again), 0u);
}

struct Order {
  const char* name;
  bool puppyFirst;
};

class Completion : public MangoTest, public ::testing::WithParamInterface<Order> {};

TEST_P(Completion, TenMangoesAndThePuppyInEitherOrderEndTheLevelOnce) {
  Phase7_Mango* l = open();
  reachTop();
  wait(3.2);
  if (GetParam().puppyFirst) savePuppy();
  for (int i = 6; i <= 9; ++i) bagMango(i);
  if (GetParam().puppyFirst) {
    EXPECT_GT(hintHand()->getPositionX(), 10000) << "no puppy hint once the puppy is saved";
  } else {
    EXPECT_FALSE(session->logged("view Done"));
    EXPECT_GT(hintHand()->getNumberOfRunningActions(), 0u) << "the puppy hint";
    EXPECT_LT(hintHand()->getPositionX(), 1024);
    wait(0.5);
    savePuppy();
  }
  double done = -1;
  size_t views = 0;
  for (const auto& e : session->since(0, "log"))
    if (e.value("text", "") == "view Done") ++views, done = e.value("t", 0.0);
  EXPECT_EQ(views, 1u);
  EXPECT_FALSE(l->isTouchEnabled());

  const size_t from = mark();
  const Vec2 farmerAt = farmer()->getPosition();
  wait(done + 1.0 + 5.0 + 0.05 - now());
  EXPECT_FLOAT_EQ(farmer()->getPositionY(), farmerAt.y - 500) << "the farmer climbs down";
  l->Check_ViewDone();  // a late check does not start it again
  wait(3.0);
  EXPECT_EQ(session->runningScreen(), "LevelScreen");
  const double big = timeOf("particle_Big1.mp3", from);
  EXPECT_NEAR(big - done, 1.0 + 5.5, 2.0 / 60);
  EXPECT_EQ(countPlayed("particle_Big1.mp3", from), 1u);
  const std::vector<std::string> scenes = session->scenes(from);
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_NEAR(session->since(from, "scene").front().value("t", 0.0) - big, 2.0, 1.5 / 60);
}

INSTANTIATE_TEST_SUITE_P(Orders, Completion,
                         ::testing::Values(Order{"MangoesFirst", false}, Order{"PuppyFirst", true}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace mangotest
