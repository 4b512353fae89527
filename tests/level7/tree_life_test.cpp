// Life in the tree and the voice: the sleeper wakes for two seconds and ignores touches meanwhile;
// the first prompt is protected from praise for 1.5 s; two mangoes within the throttle give one
// praise line.
#include "mango_fixture.h"

namespace mangotest {
namespace {

using TreeLife = MangoTest;

TEST_F(TreeLife, TheSleeperWakesForTwoSecondsFromTheFirstTouch) {
  Phase7_Mango* l = open();
  reachMiddle();
  tap(centre(sleeperShirt()));
  const double woke = now();
  ASSERT_TRUE(l->sleeperAwake());
  EXPECT_EQ(l->sleeperEye(0)->getImageName(), "Char2_eye_open_L.png");
  EXPECT_EQ(l->sleeperEye(1)->getImageName(), "Char2_eye_open_R.png");
  EXPECT_FALSE(sleepParticle()->isActive());
  wait(1.0);
  tap(centre(sleeperFace()));  // ignored while awake
  wait(woke + 2.0 + 0.05 - now());
  EXPECT_FALSE(l->sleeperAwake());
  EXPECT_EQ(l->sleeperEye(0)->getImageName(), "Char2_eye_close_L.png");
  EXPECT_EQ(l->sleeperEye(1)->getImageName(), "Char2_eye_close_R.png");
  EXPECT_TRUE(sleepParticle()->isActive());
}

TEST_F(TreeLife, TheFirstPromptIsNotCutAndPraiseIsThrottled) {
  Phase7_Mango* l = open();
  wait(0.6);
  ASSERT_EQ(countPlayed("PH7_aww climb up and collect the fruite.mp3"), 1u);
  const size_t from = mark();
  bagMango(0);  // within 1.5 s of the prompt
  EXPECT_EQ(countPraise(from), 0u);
  for (const auto& e : session->since(from, "sound"))
    EXPECT_NE(e.value("op", ""), "stop") << "the prompt plays on";
  wait(1.5);
  bagMango(1);
  bagMango(2);  // within the throttle of the line before
  EXPECT_EQ(countPraise(from), 1u);
  EXPECT_EQ(l->mangoCount(), 3);
}

}  // namespace
}  // namespace mangotest
