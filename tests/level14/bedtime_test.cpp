// Bedtime: the farmer gets sleepy 4 s after the last food, a tap on him sends him to bed and the
// night falls, and the completion runs once, back to the level map.
#include "app/globals.h"
#include "goodnight_fixture.h"
#include "menus/LevelScreen.h"

namespace goodnighttest {
namespace {

using Level = Phase14_GoodNight;

TEST_F(GoodNightTest, FourSecondsAfterTheLastFoodHeGetsSleepy) {
  Level* level = open();
  const double last = feedAll();
  EXPECT_EQ(level->dragState(), Level::AllEaten);
  // Eating is over after 3 s and the state is free again, but with everything gone no food can
  // be taken any more.
  wait(3.0 + 0.05 - (now() - last));
  EXPECT_EQ(level->dragState(), Level::Free);
  EXPECT_EQ(level->bedtimeStage(), Level::Day);
  const size_t touched = mark();
  for (int food = Level::GreenApple; food <= Level::MilkBottle; ++food) tap(kFoodPlaces[food - 1]);
  EXPECT_EQ(countPlayed("lv14_tap button.mp3", touched), 0u);
  EXPECT_EQ(level->dragState(), Level::Free);

  const size_t from = mark();
  wait(4.0 - 3.0);  // milkComplete 4.0 s after the last food
  EXPECT_EQ(level->bedtimeStage(), Level::Sleepy);
  EXPECT_EQ(level->dragState(), Level::Bedtime);
  EXPECT_EQ(session->played(from), (std::vector<std::string>{"snoring.mp3", "good night.mp3"}));
  const auto snoring = session->playOf("snoring.mp3", from);
  EXPECT_TRUE(snoring.value("loop", false));
  ASSERT_NE(level->sleepySnore(), nullptr);
  expectNear(level->sleepySnore()->getPosition(), {217, 386});
  EXPECT_EQ(level->sleepySnore()->getZOrder(), 10);
  EXPECT_FALSE(level->isScheduled(&Level::EyeBlinking));
  EXPECT_EQ(level->chairLeftEye()->getImageName(), "phase1_char1_eyecl_L.png");
  EXPECT_EQ(level->chairRightEye()->getImageName(), "phase1_char1_eyecl_R.png");
  EXPECT_GT(level->chairHeadLayer()->getNumberOfRunningActions(), 0u) << "he breathes";
  EXPECT_GT(level->chairLeftHand()->getNumberOfRunningActions(), 0u) << "his hands sway";
  EXPECT_FALSE(level->bobHand()->isVisible());
  wait(0.5);
  EXPECT_TRUE(level->bobHand()->isVisible()) << "the hint points at him";
}

TEST_F(GoodNightTest, ATapOnTheSleepyFarmerSendsHimToBedAndTheNightFalls) {
  Level* level = open();
  reachSleepy();
  ASSERT_EQ(level->bedtimeStage(), Level::Sleepy);
  wait(0.5);
  const farm::FarmScene& farm = level->farm();
  const uint32_t snoringId = loopId("snoring.mp3");
  ASSERT_NE(snoringId, 0u) << "the snoring loop plays";
  const size_t from = mark();
  tap(centre(level->chairBody()));

  EXPECT_EQ(level->bedtimeStage(), Level::InBed);
  EXPECT_FALSE(level->bobHand()->isVisible());
  EXPECT_FALSE(level->sleepySnore()->isActive());
  EXPECT_TRUE(farm.bodyGroup()->isVisible());
  EXPECT_TRUE(farm.headGroup()->isVisible());
  EXPECT_FALSE(level->chairBodyLayer()->isVisible());
  EXPECT_FALSE(level->chairHeadLayer()->isVisible());
  EXPECT_EQ(farm.henEye(0)->getImageName(), "Phase1_eye_close.png");
  EXPECT_EQ(farm.henEye(1)->getImageName(), "phase1_hen2_close.png");
  for (Obj snore : {Obj::Snore1, Obj::Snore2, Obj::Snore3})
    EXPECT_TRUE(farm.particles(snore)->isActive());
  for (Obj shine : {Obj::ShineA, Obj::ShineB}) EXPECT_TRUE(farm.particles(shine)->isActive());
  EXPECT_TRUE(level->isScheduled(&Level::shineParticle));
  EXPECT_TRUE(farm.sprite(Obj::NightSky)->isVisible());

  // The sun goes down by way of the top of the sky, the night fades in over the day, the moon
  // rises where the sun was; the sun's rays stay.
  wait(0.49);
  expectNear(farm.sprite(Obj::Sun)->getPosition(), {702, 693}, 12);
  wait(0.56);
  expectNear(farm.sprite(Obj::Sun)->getPosition(), {1200, 485}, 0.5f);
  expectNear(farm.sprite(Obj::SunRays)->getPosition(), {233, 622}, 0);
  EXPECT_EQ(farm.sprite(Obj::NightSky)->getOpacity(), 255);
  EXPECT_EQ(farm.sprite(Obj::DaySky)->getOpacity(), 0);
  expectNear(farm.sprite(Obj::Moon)->getPosition(), {233, 622}, 6);

  // The completion: 1.0 s after the tap, once, then the level map 2.0 s later.
  EXPECT_EQ(countPlayed("weldone.mp3", from), 1u);
  EXPECT_EQ(countPlayed("sparticle.mp3", from), 1u);
  const std::vector<engine::ParticleSystem*> bursts = systems("View_Done_Particle.plist");
  ASSERT_EQ(bursts.size(), 1u);
  expectNear(bursts[0]->getPosition(), {512, 684});
  EXPECT_EQ(bursts[0]->getZOrder(), 20);
  tap(centre(farm.farmerBody()));
  tap(centre(level->food(Level::MilkBottle)));
  tap(centre(level->chairBody()));
  wait(2.0);
  EXPECT_EQ(countPlayed("weldone.mp3", from), 1u) << "the completion runs once";
  EXPECT_EQ(runningScreen(), "LevelScreen");
  const auto done = session->playOf("weldone.mp3", from);
  const auto scenes = session->since(from, "scene");
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_NEAR(scenes[0].value("t", 0.0) - done.value("t", 0.0), 2.0, 1.5 / 60);

  // The snoring loop went on until the level was left: every effect stops on the way out.
  bool snoringStopped = false, stoppedAll = false;
  for (const auto& e : sounds(from)) {
    snoringStopped =
        snoringStopped || (e.value("op", "") == "stop" && e.value("id", 0u) == snoringId);
    stoppedAll = stoppedAll || e.value("op", "") == "stopAll";
  }
  EXPECT_FALSE(snoringStopped);
  EXPECT_TRUE(stoppedAll);
}

TEST_F(GoodNightTest, TheMapComesBackOnTheLastPage) {
  Current_Level = 14;
  First_Scroll = true;
  open();
  const size_t from = mark();
  run("autoplay");
  ASSERT_EQ(session->scenes(from), std::vector<std::string>{"LevelScreen"});
  LevelScreen* map = session->screen<LevelScreen>();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->mapPage(), 14);
  EXPECT_EQ(map->nextButton()->getOpacity(), 50) << "there is no page after the last level";
}

}  // namespace
}  // namespace goodnighttest
