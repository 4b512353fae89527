// Feeding the farmer: each of the four foods at his mouth, what happens to a food let go anywhere
// else, the pause after a bite, the milk that can be drunk once, and his eyes on the finger.
#include "engine/texture/texture_cache.h"
#include "goodnight_fixture.h"

namespace goodnighttest {
namespace {

using Level = Phase14_GoodNight;

TEST_F(GoodNightTest, EachFruitIsEatenAtTheMouthWithItsCrumbs) {
  struct Case {
    int food;
    std::vector<std::string> sounds;
    const char* crumbs;
  };
  const Case cases[] = {
      {Level::GreenApple, {"eating.mp3", "ohhh delicious.mp3"}, "Phasee14_green-apple.png"},
      {Level::RedApple, {"eating.mp3"}, "Phasee14_red-apple copy.png"},
      {Level::Watermelon, {"eating.mp3"}, "Phasee14_water-melon.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.food);
    // Each food gets a fresh runner, so the pause after the previous bite cannot refuse it and the
    // eaten count starts over and reads 1.
    startRunner(1);
    Level* level = open();
    engine::Sprite* food = level->food(c.food);
    // Marked after the level has opened, so its opening prompt stays out of the exact sound list
    // compared below.
    const size_t from = mark();
    down(centre(food));
    EXPECT_EQ(level->dragState(), c.food);
    EXPECT_EQ(food->getZOrder(), 4);
    EXPECT_EQ(food->getAnchorPoint(), Vec2(1, 0));
    EXPECT_FALSE(level->slideHand()->isVisible());
    // The held food hangs from its bottom-right corner, so the finger goes half a box right of and
    // below the mouth. A 60 by 80 box puts it at (221, 300), centring the food on (191, 340). The
    // bite happens on this move, before the finger lifts.
    move(fingerOverMouth(c.food));

    std::vector<std::string> expected = {"lv14_tap button.mp3"};
    expected.insert(expected.end(), c.sounds.begin(), c.sounds.end());
    EXPECT_EQ(session->played(from), expected);
    EXPECT_EQ(level->dragState(), Level::Eating);
    EXPECT_EQ(food->getScaleX(), 0.0f);
    EXPECT_EQ(level->eatenCount(), 1);
    const std::vector<engine::ParticleSystem*> crumbs = systems("bandageCut.plist");
    ASSERT_EQ(crumbs.size(), 1u);
    EXPECT_EQ(crumbs[0]->getZOrder(), 20);
    expectNear(crumbs[0]->getPosition(), kMouth);
    const engine::ImageFrame expectedFrame =
        engine::TextureCache::instance().frameForFile(c.crumbs);
    // A missing picture must stop the test here, or two placeholder frames could compare equal
    // below.
    ASSERT_FALSE(expectedFrame.missing);
    EXPECT_EQ(crumbs[0]->getTextureFrame().texture.get(), expectedFrame.texture.get());
    EXPECT_EQ(crumbs[0]->getTextureFrame().rect, expectedFrame.rect);
    // He chews: the lips and the head bob.
    EXPECT_GT(level->lips()->getNumberOfRunningActions(), 0u);
    EXPECT_GT(level->chairHeadLayer()->getNumberOfRunningActions(), 0u);
    // Letting go of an eaten food leaves it eaten.
    up(fingerOverMouth(c.food));
    EXPECT_EQ(food->getScaleX(), 0.0f);
  }
}

TEST_F(GoodNightTest, TheMilkIsDrunkOnceAndTheBottleGoesBackToTheTable) {
  Level* level = open();
  engine::Sprite* bottle = level->food(Level::MilkBottle);
  const size_t from = mark();
  feed(Level::MilkBottle);
  EXPECT_EQ(countPlayed("milk drink.mp3", from), 1u);
  EXPECT_TRUE(level->milkDrunk());
  EXPECT_EQ(level->eatenCount(), 1);
  EXPECT_EQ(bottle->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_NEAR(bottle->getPositionY(), 327, 0.5f) << "tipped at the mouth";
  EXPECT_NEAR(level->lips()->getRotation(), 20, 20) << "the lips purse";

  // Tipped at the mouth while the milk drains; back on the table as soon as it is empty.
  const double drunk = session->playOf("milk drink.mp3", from).value("t", 0.0);
  const Vec2 atTheMouth = bottle->getPosition();
  // Times count from the drink sound's own event, not from the end of the drag, so the frames
  // spent on the gesture do not shift them. The bottle must hold still through 0.95 s and be back
  // by 1.25 s.
  for (double after : {0.35, 0.95}) {
    at(drunk + after);
    EXPECT_NEAR(bottle->getRotation(), -50, 0.5f) << after << " s after the drink";
    expectNear(bottle->getPosition(), atTheMouth);
  }
  at(drunk + 1.25);
  EXPECT_EQ(level->milkLevel()->getPercentage(), 0) << "drained";
  expectNear(bottle->getPosition(), kFoodPlaces[3]);
  EXPECT_EQ(bottle->getRotation(), 0);
  // A fruit is squeezed to zero width when eaten; the bottle keeps its full width.
  EXPECT_EQ(bottle->getScaleX(), 1.0f) << "the bottle stays on the table";

  // Once he may eat again, the empty bottle cannot be taken.
  wait(3.0);
  // The pause must be over first; otherwise the refusal below could come from the pause and not
  // from the empty bottle.
  ASSERT_EQ(level->dragState(), Level::Free);
  const size_t again = mark();
  down(centre(bottle));
  EXPECT_EQ(level->dragState(), Level::Free);
  EXPECT_EQ(countPlayed("lv14_tap button.mp3", again), 0u);
  move(fingerOverMouth(Level::MilkBottle));
  up(fingerOverMouth(Level::MilkBottle));
  expectNear(bottle->getPosition(), kFoodPlaces[3]);
  EXPECT_EQ(level->eatenCount(), 1);
  EXPECT_EQ(countPlayed("milk drink.mp3", again), 0u);
}

TEST_F(GoodNightTest, AFoodLetGoAnywhereButTheMouthGoesBackToTheTable) {
  // None of them on the way to the mouth either.
  const Vec2 releases[] = {{600, 300}, {200, 250}, {420, 480}, {80, 60}};
  Level* level = open();
  for (int food = Level::GreenApple; food <= Level::MilkBottle; ++food) {
    for (const Vec2& release : releases) {
      SCOPED_TRACE(food);
      // The centre is read anew for each of the sixteen drags, so a food that failed to return
      // would also spoil the next grab. Without a bite there is no pause to wait out between them.
      drag(centre(level->food(food)), release);
      engine::Sprite* f = level->food(food);
      EXPECT_EQ(f->getAnchorPoint(), Vec2(0.5f, 0.5f));
      // The foods count from 1 and the places from 0, hence the minus one: the milk bottle, 4,
      // belongs at index 3.
      expectNear(f->getPosition(), kFoodPlaces[food - 1]);
      EXPECT_EQ(level->dragState(), Level::Free);
      EXPECT_EQ(level->eatenCount(), 0);
    }
  }
  EXPECT_FALSE(level->milkDrunk());
}

TEST_F(GoodNightTest, NoFoodIsTakenForThreeSecondsAfterABite) {
  Level* level = open();
  feed(Level::GreenApple);
  ASSERT_EQ(level->eatenCount(), 1);
  const double bite = now();
  const size_t from = mark();
  engine::Sprite* melon = level->food(Level::Watermelon);
  drag(centre(melon), fingerOverMouth(Level::Watermelon));
  EXPECT_EQ(countPlayed("lv14_tap button.mp3", from), 0u);
  EXPECT_EQ(level->eatenCount(), 1);
  expectNear(melon->getPosition(), kFoodPlaces[2]);

  // Subtracts the time the refused drag took, so the check lands 2.9 s after the bite: if the drag
  // took 0.2 s, this waits 2.7 s. The next 0.15 s steps over the limit to 3.05 s.
  wait(3.0 - (now() - bite) - 0.1);
  EXPECT_EQ(level->dragState(), Level::Eating) << "still eating 2.9 s after the bite";
  wait(0.15);
  EXPECT_EQ(level->dragState(), Level::Free);
  feed(Level::Watermelon);
  EXPECT_EQ(level->eatenCount(), 2);
}

TEST_F(GoodNightTest, HisEyesFollowTheFingerUntilEverythingIsEaten) {
  Level* level = open();
  const Vec2 finger{600, 600};
  down(centre(level->food(Level::RedApple)));
  move(finger);
  // For the finger at (600, 600) the right eye moves by (398, 234) * 0.008, about (3.18, 1.87), to
  // (205.18, 367.87).
  expectNear(level->chairRightEye()->getPosition(),
             Vec2(202, 366) + (finger - Vec2(202, 366)) * 0.008f, 0.05f);
  expectNear(level->chairLeftEye()->getPosition(),
             Vec2(175, 366) + (finger - Vec2(175, 366)) * 0.008f, 0.05f);
  // The face shifts only about (0.62, 0.42), so the default tolerance of 0.5 would accept a
  // vertical shift that never happened; 0.05 does not.
  expectNear(level->chairFace()->getPosition(),
             Vec2(185, 318) + (finger - Vec2(185, 318)) * 0.0015f, 0.05f);
  // Released away from the mouth, the apple goes uneaten, which leaves all four foods for feedAll
  // below.
  up(finger);
  expectNear(level->chairRightEye()->getPosition(), {202, 366}, 0);
  expectNear(level->chairLeftEye()->getPosition(), {175, 366}, 0);
  expectNear(level->chairFace()->getPosition(), {185, 318}, 0);

  // After the last food they stay where they are.
  feedAll();
  // After the fourth food the count reads -1, not 4, so code that reads it cannot expect a plain
  // total.
  EXPECT_EQ(level->eatenCount(), -1);
  down({700, 700});
  move({700, 650});
  // Still following, the eye would be about 4 to the right and 2.3 up; the zero tolerance demands
  // its exact resting place.
  expectNear(level->chairRightEye()->getPosition(), {202, 366}, 0);
  up({700, 650});
}

TEST_F(GoodNightTest, TappingTheSeatedFarmerBeforeTheFourAreEatenDoesNothing) {
  Level* level = open();
  const size_t from = mark();
  tap(centre(level->chairBody()));
  EXPECT_EQ(level->bedtimeStage(), Level::Day);
  // The seated farmer and the one by the door are separate sets of sprites; an early tap must not
  // swap which one shows.
  EXPECT_TRUE(level->chairBodyLayer()->isVisible());
  EXPECT_FALSE(level->farm().bodyGroup()->isVisible());
  EXPECT_TRUE(session->played(from).empty());
  EXPECT_EQ(level->dragState(), Level::Free);
}

}  // namespace
}  // namespace goodnighttest
