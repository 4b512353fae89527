// Fingers on the pig bath: the finger that takes a pig or a tool carries it alone, a cancelled
// touch lets go like a lift, and a second finger's tap cannot leave a pig hanging in the air.
#include <map>

#include "bath_fixture.h"

namespace bathtest {
namespace {

using Fingers = BathTest;

using pmtest::loopsOn;

TEST_F(Fingers, ACancelledTouchLetsGoOfTheSoapAndStopsItsScrub) {
  open();
  pigIntoTub(1);
  wait(0.5);
  const size_t from = mark();
  down(kSoapHome);
  move({800, 520});
  move({820, 520});
  ASSERT_EQ(loopsOn(sounds(from)), std::vector<std::string>{"soap scrub.mp3"}) << "it scrubs";
  run("cancel 1 820 520");
  EXPECT_EQ(loopsOn(sounds(from)), std::vector<std::string>{});
  wait(0.6);
  expectNear(tool(1)->getPosition(), kSoapHome);
  // Nothing is carried any more: a later touch that moves over the pig moves no soap.
  down({500, 600});
  move({820, 520});
  up({820, 520});
  expectNear(tool(1)->getPosition(), kSoapHome);
  EXPECT_EQ(loopsOn(sounds(from)), std::vector<std::string>{});
}

TEST_F(Fingers, ACancelledPigDragSendsThePigHomeWithItsLegsAtRest) {
  open();
  const Vec2 home = centre(container(1));
  down(kPigBodies[0]);
  move(kPigBodies[0] + Vec2(100, 150));
  run("cancel 1 " + point(kPigBodies[0] + Vec2(100, 150)));
  wait(0.6);
  expectNear(centre(container(1)), home);
  engine::Sprite* leg = sprite("phs5_char1_Back_Leg_1.png");
  EXPECT_EQ(leg->getNumberOfRunningActions(), 0u);
  EXPECT_FLOAT_EQ(leg->getRotation(), 0);
}

// A second finger taps another pig while the first carries one: the first pig is not dropped and
// the rest that follows the tap does not swallow the first finger's lift, so no pig is left in the
// air and the play-through can still wash all three.
TEST_F(Fingers, ASecondPigTapWhileOneIsCarriedLeavesNoPigInTheAir) {
  run("goto Phase5");
  wait(1);
  const Vec2 home1 = centre(container(1)), home2 = centre(container(2));
  run("down 1 150 250");
  run("move 1 150 450");
  run("down 2 400 250");
  run("up 2 400 250");
  expectNear(centre(container(2)), home2);
  run("up 1 150 450");
  wait(1);
  expectNear(centre(container(1)), home1);
  const size_t from = mark();
  run("autoplay");
  EXPECT_EQ(session->scenes(from), std::vector<std::string>{"LevelScreen"});
}

TEST_F(Fingers, EachToolsShadowIsDrawnBelowItsTool) {
  open();
  for (int t = 1; t <= 3; ++t) {
    SCOPED_TRACE(t);
    const std::string base = "phs5_Tool" + std::to_string(t);
    engine::Sprite* shadow = sprite(base + "_Shodow.png");
    engine::Sprite* body = tool(t);
    ASSERT_EQ(shadow->getParent(), body->getParent());
    ASSERT_EQ(shadow->getZOrder(), body->getZOrder());
    // Children draw in their order: the shadow comes first.
    const auto& children = body->getParent()->getChildren();
    size_t shadowAt = 0, toolAt = 0;
    for (size_t i = 0; i < children.size(); ++i) {
      if (children[i].get() == shadow) shadowAt = i;
      if (children[i].get() == body) toolAt = i;
    }
    EXPECT_LT(shadowAt, toolAt);
    expectNear(shadow->getPosition(), kTools[t - 1] - Vec2(0, t == 1 ? 20 : t == 2 ? 25 : 45));
  }
}

}  // namespace
}  // namespace bathtest
