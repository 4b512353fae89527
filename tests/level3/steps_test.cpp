// The steps of the shovel: three digs make a hole and three coverings fill it again; a fourth is
// refused, and a shovel let go over no hole goes back to its place. Tools that are still playing
// their animation cannot be taken up; the seed bag stays where it is let go.
#include "farming_fixture.h"

namespace farmtest {
namespace {

struct Growth {
  const char* image;
  float perStep;  // change of scale (in b) with each step
};

struct ShovelStep {
  const char* name;
  void (FarmingTest::*prepare)();
  void (FarmingTest::*act)(int hole);
  double animation;  // seconds until the shovel can be taken again
  std::vector<Growth> growth;
  const char* sound;  // played `soundsPerStep` times by each step
  size_t soundsPerStep;
  const char* goneWhenDone;  // hidden after the third step, or null
};

class ShovelSteps : public FarmingTest, public ::testing::WithParamInterface<ShovelStep> {
 protected:
  float scaleOf(const char* image, int hole) const {
    return nearest(image, kHoles[hole] + (std::string_view(image) == "Khadda_Out.png" ? Vec2(96, 76)
                                                                                      : Vec2(0, 0)))
        ->getScale();
  }
};

TEST_P(ShovelSteps, ThreeStepsMakeAHoleAndAFourthIsRefused) {
  const ShovelStep& c = GetParam();
  open();
  (this->*c.prepare)();
  constexpr int kHole = 0;
  std::vector<float> before;
  for (const Growth& g : c.growth) before.push_back(scaleOf(g.image, kHole));

  for (int step = 1; step <= 3; ++step) {
    SCOPED_TRACE(step);
    const size_t from = mark();
    (this->*c.act)(kHole);
    wait(c.animation);
    for (size_t i = 0; i < c.growth.size(); ++i)
      EXPECT_NEAR(scaleOf(c.growth[i].image, kHole), before[i] + float(step) * c.growth[i].perStep,
                  1e-4f)
          << c.growth[i].image;
    EXPECT_EQ(countPlayed(c.sound, from), c.soundsPerStep);
    EXPECT_EQ(countPraise(from), 1u);
    if (c.goneWhenDone) {
      EXPECT_EQ(nearest(c.goneWhenDone, kHoles[kHole])->isVisible(), step < 3);
    }
  }

  // A fourth step over the same hole does nothing, and the shovel, let go over no hole that takes
  // it, slides back to its place in 0.2 s.
  const size_t from = mark();
  std::vector<float> full;
  for (const Growth& g : c.growth) full.push_back(scaleOf(g.image, kHole));
  (this->*c.act)(kHole);
  EXPECT_NE(shovel()->getPosition(), kShovelRest);
  wait(0.2);
  EXPECT_EQ(shovel()->getPosition(), kShovelRest);
  wait(c.animation);
  for (size_t i = 0; i < c.growth.size(); ++i)
    EXPECT_EQ(scaleOf(c.growth[i].image, kHole), full[i]) << c.growth[i].image;
  EXPECT_EQ(countPlayed(c.sound, from), 0u);
  EXPECT_EQ(countPraise(from), 0u);

  // The next hole still takes the shovel.
  const size_t next = mark();
  (this->*c.act)(kHole + 1);
  wait(c.animation);
  EXPECT_EQ(countPlayed(c.sound, next), c.soundsPerStep);
}

INSTANTIATE_TEST_SUITE_P(
    Shovel, ShovelSteps,
    ::testing::Values(ShovelStep{"Dig",
                                 &FarmingTest::reachDigging,
                                 &FarmingTest::digAt,
                                 2.0,
                                 {{"Khadda_In.png", 0.35f}, {"Khadda_Out.png", 0.35f}},
                                 "P3_SHOVEL DIG.mp3",
                                 1,
                                 "Phase3_Elipse.png"},
                      ShovelStep{"Cover",
                                 &FarmingTest::reachCovering,
                                 &FarmingTest::coverAt,
                                 1.8,
                                 {{"Khadda_Down.png", 0.35f},
                                  {"Khadda_Up.png", 0.35f},
                                  {"Khadda_Out.png", -0.35f}},
                                 "P3_SHOVEL PUSH.mp3",
                                 2,
                                 nullptr}),
    [](const ::testing::TestParamInfo<ShovelStep>& row) { return std::string(row.param.name); });

// --- busy tools ---

using BusyTools = FarmingTest;

TEST_F(BusyTools, TheShovelCannotBeTakenWhileItSlidesInOrDigs) {
  open();
  // Still sliding in at 2.5 s: a drag from it over a hole does nothing.
  wait(2.5);
  size_t from = mark();
  digAt(0);
  wait(0.8);
  EXPECT_EQ(countPlayed("P3_drag.mp3", from), 0u);
  EXPECT_EQ(countPlayed("P3_SHOVEL PUSH.mp3", from), 0u);

  digAt(0);
  ASSERT_EQ(nearest("Khadda_In.png", kHoles[0])->getNumberOfRunningActions(), 1u);
  // Halfway through the dig the shovel is busy: dragging it over hole 2 digs nothing.
  wait(0.8);
  from = mark();
  digAt(1);
  wait(2.0);
  EXPECT_EQ(nearest("Khadda_In.png", kHoles[1])->getScale(), 0.0f);
  EXPECT_EQ(countPlayed("P3_SHOVEL DIG.mp3", from), 1u) << "only the first dig's soil heap";

  // Once it has come to rest it digs again.
  from = mark();
  digAt(1);
  wait(2.0);
  EXPECT_NEAR(nearest("Khadda_In.png", kHoles[1])->getScale(), 0.35f * b(), 1e-4f);
}

TEST_F(BusyTools, TheSeedBagCannotBeTakenWhileItPours) {
  open();
  reachSowing();
  sowAt(0);
  // While it rises, tips and holds still to pour, dragging it over hole 2 sows nothing.
  for (int attempt = 0; attempt < 2; ++attempt) {
    wait(1.0);
    sowAt(1);
  }
  wait(1.2);
  EXPECT_FALSE(nearest("Phase3_Seeds.png", kHoles[1])->isVisible());
  sowAt(1);
  wait(3.1);
  EXPECT_TRUE(nearest("Phase3_Seeds.png", kHoles[1])->isVisible());
}

TEST_F(BusyTools, TheSeedBagStaysWhereItIsLetGoAndIsTakenUpThereAgain) {
  open();
  reachSowing();
  const Vec2 empty{500, 650};  // no hole under the bag here
  drag(centre(bag()), empty);
  wait(0.5);
  EXPECT_EQ(bag()->getPosition(), empty);

  // Let go, it is carried no more: a new touch elsewhere leaves it where it is.
  down({900, 700});
  move({880, 690});
  EXPECT_EQ(bag()->getPosition(), empty);
  up({880, 690});

  // A touch on the bag takes it up again.
  drag(centre(bag()), {600, 640});
  EXPECT_EQ(bag()->getPosition(), Vec2(600, 640));
}

}  // namespace
}  // namespace farmtest
