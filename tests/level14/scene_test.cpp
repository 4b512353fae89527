// The daytime farm: the first level's farm with its differences, the chair and the table with the
// four foods, the seated farmer and the two hint hands.
#include "goodnight_fixture.h"

namespace goodnighttest {
namespace {

TEST_F(GoodNightTest, TheFarmIsTheWakeUpFarmInDaylight) {
  const size_t from = mark();
  Phase14_GoodNight* level = open();
  session->frames(2);
  const farm::FarmScene& farm = level->farm();

  // The day sky shows; the night waits invisible and faded out.
  EXPECT_TRUE(farm.sprite(Obj::DaySky)->isVisible());
  EXPECT_EQ(farm.sprite(Obj::DaySky)->getOpacity(), 255);
  EXPECT_FALSE(farm.sprite(Obj::NightSky)->isVisible());
  EXPECT_EQ(farm.sprite(Obj::NightSky)->getOpacity(), 0);
  // The sun is up; the moon waits off the screen, pulsing and drifting.
  expectNear(farm.sprite(Obj::Sun)->getPosition(), {233, 622}, 0);
  expectNear(farm.sprite(Obj::SunRays)->getPosition(), {233, 622}, 0);
  expectNear(farm.sprite(Obj::Moon)->getPosition(), {-233, 366});
  EXPECT_EQ(farm.sprite(Obj::Moon)->getZOrder(), 1);
  EXPECT_EQ(farm.sprite(Obj::Moon)->getNumberOfRunningActions(), 2u);
  // Nobody snores, the shines wait for the night, the stars twinkle all day.
  for (Obj snore : {Obj::Snore1, Obj::Snore2, Obj::Snore3})
    EXPECT_FALSE(farm.particles(snore)->isActive());
  EXPECT_EQ(farm.particles(Obj::Snore2)->getStartSize(), 3);
  for (Obj shine : {Obj::ShineA, Obj::ShineB}) EXPECT_FALSE(farm.particles(shine)->isActive());
  EXPECT_FALSE(level->isScheduled(&Phase14_GoodNight::shineParticle));
  EXPECT_TRUE(farm.particles(Obj::Stars)->isActive());
  // The hens are awake; the sleeping farmer waits, hidden, at his door.
  EXPECT_EQ(farm.henEye(0)->getImageName(), "Phase1_eye_open.png");
  EXPECT_EQ(farm.henEye(1)->getImageName(), "phase1_hen2_open.png");
  EXPECT_FALSE(farm.bodyGroup()->isVisible());
  EXPECT_FALSE(farm.headGroup()->isVisible());
  EXPECT_EQ(farm.leftEye()->getImageName(), "phase1_char1_eyecl_L.png");
  expectNear(farm.farmerBody()->getPosition(), {501, 330}, 0);

  EXPECT_EQ(countPlayed("let's feed him something.mp3", from), 1u);
  EXPECT_TRUE(level->isScheduled(&Phase14_GoodNight::EyeBlinking));
}

TEST_F(GoodNightTest, TheFarmerSitsAtHisTableWithFourFoods) {
  Phase14_GoodNight* level = open();
  struct Row {
    const engine::Sprite* sprite;
    const char* image;
    Vec2 at;
  };
  const Row rows[] = {
      {sprite("phase14_chair-day.png"), "phase14_chair-day.png", {183, 251}},
      {sprite("phase14_table-day.png"), "phase14_table-day.png", {183, 130}},
      {level->food(Phase14_GoodNight::GreenApple), "Phasee14_green-apple.png", kFoodPlaces[0]},
      {level->food(Phase14_GoodNight::RedApple), "Phasee14_red-apple.png", kFoodPlaces[1]},
      {level->food(Phase14_GoodNight::Watermelon), "Phasee14_water-melon.png", kFoodPlaces[2]},
      {level->food(Phase14_GoodNight::MilkBottle), "Phasee14_milk-bottle.png", kFoodPlaces[3]},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.image);
    ASSERT_NE(row.sprite, nullptr);
    EXPECT_EQ(row.sprite->getImageName(), row.image);
    EXPECT_EQ(row.sprite->getParent(), level);
    EXPECT_EQ(row.sprite->getZOrder(), 3);
    expectNear(row.sprite->getPosition(), row.at, 0);
  }
  // The table stands in front of the seated farmer, the food in front of the table.
  const engine::Sprite* table = sprite("phase14_table-day.png");
  ASSERT_NE(table, nullptr);
  EXPECT_LT(level->chairBodyLayer()->orderOfArrival(), table->orderOfArrival());
  EXPECT_LT(table->orderOfArrival(), level->food(Phase14_GoodNight::GreenApple)->orderOfArrival());

  // The milk is a full vertical bar inside the bottle, draining downwards.
  engine::ProgressTimer* milk = level->milkLevel();
  ASSERT_NE(milk, nullptr);
  EXPECT_EQ(milk->getParent(), level->food(Phase14_GoodNight::MilkBottle));
  EXPECT_EQ(milk->getType(), engine::ProgressTimerType::Bar);
  EXPECT_EQ(milk->getPercentage(), 100);
  EXPECT_EQ(milk->getMidpoint(), Vec2(1, 0));
  EXPECT_EQ(milk->getBarChangeRate(), Vec2(0, 1));

  // The seated farmer: two layers at z-order 3, his eyes open, the lips at the mouth point.
  EXPECT_EQ(level->chairBodyLayer()->getZOrder(), 3);
  EXPECT_EQ(level->chairBodyLayer()->getAnchorPoint(), Vec2(0.5f, 0.2f));
  EXPECT_EQ(level->chairHeadLayer()->getZOrder(), 3);
  EXPECT_EQ(level->chairBody()->getParent(), level->chairBodyLayer());
  EXPECT_EQ(level->chairLeftHand()->getParent(), level->chairBodyLayer());
  EXPECT_EQ(level->lips()->getParent(), level->chairHeadLayer());
  EXPECT_EQ(level->chairLeftEye()->getImageName(), "phase1_char1_eyeop_L.png");
  EXPECT_EQ(level->chairRightEye()->getImageName(), "phase1_char1_eyeop_R.png");
  expectNear(level->lips()->getPosition(), kMouth, 0);
  EXPECT_EQ(level->lips()->getAnchorPoint(), Vec2(1, 1));
  expectNear(level->chairFace()->getPosition(), {185, 318}, 0);

  // The slide hand shows the way from the table to the mouth; the bob hand waits, hidden.
  EXPECT_TRUE(level->slideHand()->isVisible());
  EXPECT_EQ(level->slideHand()->getAnchorPoint(), Vec2(0, 1));
  EXPECT_FALSE(level->bobHand()->isVisible());
  expectNear(level->bobHand()->getPosition(), {239, 254}, 12);
}

TEST_F(GoodNightTest, TreesStillWobbleAndTakeTheTouch) {
  Phase14_GoodNight* level = open();
  engine::Sprite* tree = level->farm().sprite(Obj::Tree1);
  tap(centre(tree));
  EXPECT_GT(tree->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(level->dragState(), Phase14_GoodNight::Free);
}

}  // namespace
}  // namespace goodnighttest
