// The farmer's table under a scaled view and under short touches: the food is tested at his mouth
// in the level's own space whatever scale the host gives the view, and a blink cut short by a
// lifted finger leaves his eyes open.
#include "goodnight_fixture.h"

namespace goodnighttest {
namespace {

using Level = Phase14_GoodNight;

TEST_F(GoodNightTest, UnderTheHostsViewScaleTheFoodIsEatenAtHisMouth) {
  Level* level = open();
  run("host ScaleMyView 89");
  wait(0.6);
  ASSERT_LT(level->getParent()->getScaleY(), 0.95f) << "the view is scaled";
  engine::Sprite* food = level->food(Level::GreenApple);
  // The food hangs from its bottom-right corner just below the finger: its box holds the mouth.
  const Rect box = food->boundingBox();
  const Vec2 overMouth = kMouth + Vec2(box.size.width / 2, -2);
  down(level->convertToWorldSpace(food->getPosition()));
  move(level->convertToWorldSpace(overMouth));
  EXPECT_EQ(level->eatenCount(), 1);
  EXPECT_EQ(food->getScaleX(), 0.0f);
  const std::vector<engine::ParticleSystem*> crumbs = systems("bandageCut.plist");
  ASSERT_EQ(crumbs.size(), 1u);
  expectNear(crumbs[0]->getPosition(), kMouth);  // the crumbs come from his mouth
  up(level->convertToWorldSpace(overMouth));
}

TEST_F(GoodNightTest, ABlinkCutShortByALiftLeavesHisEyesOpen) {
  Level* level = open();
  const double start = now();
  at(start + 3.9);
  down({700, 40});
  move({690, 50});
  at(start + 4.05);  // the blink has begun: the eyes are shut
  ASSERT_EQ(level->chairLeftEye()->getImageName(), "phase1_char1_eyecl_L.png");
  up({690, 50});
  wait(1.0);
  EXPECT_EQ(level->chairLeftEye()->getImageName(), "phase1_char1_eyeop_L.png");
  EXPECT_EQ(level->chairRightEye()->getImageName(), "phase1_char1_eyeop_R.png");
  expectNear(level->chairLeftEye()->getPosition(), {175, 366});
}

}  // namespace
}  // namespace goodnighttest
