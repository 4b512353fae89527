// The cats: a tap makes a cat meow and react once in 2 s, a drinking cat ignores taps, after five
// seconds of lapping cats 1 and 3 hop away for good while cat 2 stays and idles again, and a
// breath still due after a tap does not take the head away from the bowl.
#include "cat_fixture.h"

namespace cattest {
namespace {

class Taps : public CatTest, public ::testing::WithParamInterface<int> {};

TEST_P(Taps, ACatReactsOnceInTwoSecondsAndNotWhileItDrinks) {
  const int i = GetParam();
  open();
  wait(1.0);
  const size_t from = mark();
  tap(onCat(i));
  wait(1.0);
  tap(onCat(i));
  EXPECT_EQ(countPlayed(kMeows[i], from), 1u);
  wait(1.1);
  tap(onCat(i));
  EXPECT_EQ(countPlayed(kMeows[i], from), 2u) << "the tap flag clears after 2 s";
  for (int other = 0; other < 3; ++other)
    if (other != i) {
      EXPECT_EQ(countPlayed(kMeows[other], from), 0u);
    }

  wait(2.1);
  feed(0, i);
  const size_t drinking = mark();
  tap(onCat(i));
  EXPECT_EQ(countPlayed(kMeows[i], drinking), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cats, Taps, ::testing::Values(0, 1, 2));

struct After {
  int cat;
  float leaveX;  // where the body group ends; 0: the cat stays
};

class AfterDrinking : public CatTest, public ::testing::WithParamInterface<After> {};

TEST_P(AfterDrinking, CatsOneAndThreeHopAwayAndCatTwoStays) {
  const After& a = GetParam();
  Phase11_Cat* l = open();
  wait(1.0);
  const size_t from = mark();
  feed(0, a.cat);
  const double dropped = timeOf("Ph11_Cat_eat.mp3", from);
  const uint32_t eatId = session->playOf("Ph11_Cat_eat.mp3", from).value("id", 0u);
  wait(dropped + 5.02 - now());

  // The lapping ends with a burst at the cat and the level's step sound.
  bool stopped = false;
  for (const auto& e : session->since(from, "sound"))
    stopped = stopped || (e.value("op", "") == "stop" && e.value("id", 0u) == eatId);
  EXPECT_TRUE(stopped) << "the eating sound stops";
  EXPECT_EQ(countPlayed("particle_Big1.mp3", from), 1u);
  EXPECT_EQ(l->fedCount(), 1);
  EXPECT_TRUE(smallBurst()->isActive());

  wait(3.0);
  const Phase11_Cat::Cat& c = l->cat(a.cat);
  EXPECT_FLOAT_EQ(c.bodyGroup->getPositionX(), a.leaveX);
  EXPECT_FLOAT_EQ(c.headGroup->getPositionX(), a.leaveX);
  const size_t later = mark();
  tap(onCat(a.cat) - Vec2(a.leaveX, 0));  // where the cat sat
  if (a.leaveX != 0) {
    EXPECT_TRUE(c.fed);
    EXPECT_EQ(countPlayed(kMeows[a.cat], later), 0u) << "its old place does not answer";
  } else {
    EXPECT_FALSE(c.fed);
    EXPECT_EQ(countPlayed(kMeows[a.cat], later), 1u) << "cat 2 answers taps again";
    EXPECT_TRUE(l->isScheduled(&Phase11_Cat::Cat2_Expression));
  }
}

INSTANTIATE_TEST_SUITE_P(Cats, AfterDrinking,
                         ::testing::Values(After{0, -1200}, After{1, 0}, After{2, 1200}));

TEST_F(CatTest, ABreathDueAfterATapDoesNotTakeTheHeadFromTheBowl) {
  Phase11_Cat* l = open();
  wait(3.0);
  tap(onCat(0));  // Cat1_Breath is due 4 s later
  wait(1.0);
  feed(0, 0);
  wait(3.5);  // past the breath that the tap asked for
  const Phase11_Cat::Cat& c = l->cat(0);
  EXPECT_FALSE(l->isScheduled(&Phase11_Cat::Cat1_Breath));
  EXPECT_FALSE(l->isScheduled(&Phase11_Cat::Cat1_Jump));
  EXPECT_LT(c.headGroup->getPositionY(), -35) << "still lapping at the bowl";
  wait(5.0);  // the cat has left: the head stays gone
  EXPECT_LT(c.headGroup->getPositionX(), -1000);
}

TEST_F(CatTest, TheOpeningLinesFollowEachOtherAndTheHintShowsTheWay) {
  ASSERT_NE(open(), nullptr);
  wait(0.6);
  EXPECT_GT(hintHand()->getNumberOfRunningActions(), 0u);
  wait(4.5);
  const double first = timeOf("Ph11_aww the cats are hungry.mp3");
  const double second = timeOf("Ph11_let's help them.mp3");
  const double third = timeOf("Ph11_they need some milk.mp3");
  EXPECT_NEAR(second - first, 1.9, 1.5 / 60);
  EXPECT_NEAR(third - second, 2.0, 1.5 / 60);
}

TEST_F(CatTest, ThreeFedCatsEndTheLevelOnceWithTouchesOn) {
  Phase11_Cat* l = open();
  wait(5.0);
  feed(0, 0);
  feed(1, 2);
  const size_t last = mark();
  feed(2, 1);
  const double dropped = timeOf("Ph11_Cat_eat.mp3", last);
  wait(dropped + 5.0 + 2.6 - now());
  EXPECT_EQ(l->fedCount(), 3);
  EXPECT_TRUE(l->isTouchEnabled());
  double help = -1;
  for (const auto& e : session->since(last, "sound"))
    if (help < 0 && std::find(std::begin(kHelpLines), std::end(kHelpLines), e.value("file", "")) !=
                        std::end(kHelpLines))
      help = e.value("t", 0.0);
  EXPECT_NEAR(help - dropped, 6.0, 2.0 / 60);
  const nlohmann::json big = session->plays({"particle_Big1.mp3"}, last).back();
  EXPECT_NEAR(big.value("t", 0.0) - dropped, 7.5, 2.0 / 60);
  wait(2.1);
  EXPECT_EQ(session->scenes(last), std::vector<std::string>{"LevelScreen"});
  EXPECT_EQ(session->plays({"particle_Big1.mp3"}, last).size(), 4u)
      << "one step sound for each cat, one completion";
}

}  // namespace
}  // namespace cattest
