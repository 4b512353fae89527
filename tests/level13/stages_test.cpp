// The chores: the soap raises foam until the mud goes, the shower washes the deciding foam away
// and leaves drops where it passes, the wheel and the trolley front fit onto their places.
#include "engine/actions/actions.h"
#include "wash_fixture.h"

namespace washtest {
namespace {

using Stages = WashTest;

TEST_F(Stages, EachSoapMoveOverABubblesCentreRaisesItAndSevenMakeItCount) {
  open();
  engine::Sprite* bubble = bubbles()[0];
  const Vec2 centre = bubble->getPosition();
  const Vec2 offset = Vec2(moving(kSoap)->boundingBox().size.width / 2,
                           -moving(kSoap)->boundingBox().size.height / 2);
  down(kHomes[kSoap]);
  for (int n = 1; n <= 11; ++n) {
    // Small moves that keep the bubble's centre under the soap.
    move(centre + offset + Vec2(float(n % 2) * 4, 0));
    EXPECT_EQ(bubble->getOpacity(), std::min(25 * n, 250)) << n;
  }
  up(lastFinger);
  EXPECT_GT(bubble->getOpacity(), 150);
  EXPECT_TRUE(dirt()->isVisible()) << "one bubble is not enough";
}

TEST_F(Stages, TheSoapIsDoneOnceMoreThanFortyBubblesStandAbove150) {
  open();
  const size_t from = mark();
  carry(kSoap, zigzag({560, 470, 380, 290}), 8, false);
  int counting = 0;
  for (engine::Sprite* b : bubbles()) counting += b->getOpacity() > 150;
  ASSERT_GT(counting, 40);
  EXPECT_FALSE(dirt()->isVisible());
  EXPECT_EQ(countPlayed("good work.mp3", from), 1u);
  EXPECT_EQ(countPlayed("particle_small.mp3", from), 1u);
  EXPECT_EQ(resting(kShower)->getOpacity(), 255) << "the shower's turn";
  EXPECT_EQ(resting(kTowel)->getOpacity(), 157);

  // The soap stays in the hand until the release, then rests used up; it cannot be taken again.
  EXPECT_FALSE(resting(kSoap)->isVisible());
  up(lastFinger);
  EXPECT_EQ(resting(kSoap)->getOpacity(), 125);
  const size_t again = mark();
  tap(kHomes[kSoap]);
  EXPECT_TRUE(played(again).empty());
  // More rubbing never ends the stage a second time.
  EXPECT_EQ(countPlayed("good work.mp3", from), 1u);
}

TEST_F(Stages, TheShowerEndsWhenTheFirstTwentyBubblesAreWashedAway) {
  open();
  soapTheTruck();
  std::vector<uint8_t> before;
  for (engine::Sprite* b : bubbles()) before.push_back(b->getOpacity());

  // Spraying the left part of the truck only: foam there goes, drops come where the shower
  // passed, the drops at the right end stay away.
  // The shower is brought over the top of the screen, where it touches no drop, to the left end.
  std::vector<Vec2> left{{900, 690}, {90, 690}};
  for (Vec2 p : zigzag({580, 520, 460, 400, 340, 280}, 90, 300)) left.push_back(p);
  carry(kShower, left, 5);
  wait(1.1);
  std::vector<engine::Sprite*> d = drops();
  EXPECT_EQ(d[0]->getOpacity(), 255) << "drop 0 (150, 399) lies in the sprayed part";
  EXPECT_EQ(d[11]->getOpacity(), 0) << "drop 11 (605, 447) lies far from it";
  EXPECT_EQ(resting(kTowel)->getOpacity(), 157) << "foam is left among bubbles 0 to 19";

  const size_t from = mark();
  showerTheTruck();
  for (int k = 0; k < 20; ++k) EXPECT_EQ(bubbles()[size_t(k)]->getOpacity(), 0) << k;
  EXPECT_EQ(resting(kShower)->getOpacity(), 125);
  EXPECT_EQ(resting(kTowel)->getOpacity(), 255);
  EXPECT_EQ(countPlayed("particle_small.mp3", from), 1u);
  // Bubbles 20 to 49 keep what the spray left of them: never more than the soap made.
  for (size_t k = 20; k < 50; ++k) EXPECT_LE(bubbles()[k]->getOpacity(), before[k]) << k;
}

TEST_F(Stages, ADropStillFadingInCannotBeWiped) {
  open();
  soapTheTruck();
  showerTheTruck();
  engine::Sprite* drop = drops()[0];
  ASSERT_EQ(drop->getOpacity(), 255);
  // The towel is brought up below the truck, next to drop 0.
  const Vec2 below = drop->getPosition() + Vec2(0, -150);
  carry(kTowel, {below}, 8, false);
  // The shower is used up by now, so drop 0 is made to appear again the way the shower makes it
  // appear (a fade from nothing in 1.0 s), and the towel goes over it while it fades in.
  drop->setOpacity(0);
  drop->runAction(engine::fadeIn(1.0f));
  wait(0.3);
  std::string script;
  for (int i = 1; i <= 10; ++i)
    script += "move 1 " + point(lastFinger + Vec2(0, 15.0f * float(i))) + "\n";
  run(script);
  ASSERT_TRUE(moving(kTowel)->boundingBox().intersectsRect(drop->boundingBox()));
  EXPECT_GT(drop->getOpacity(), 100) << "still fading in, not wiped";
  up(lastFinger + Vec2(0, 150));
  wait(1.0);
  EXPECT_EQ(drop->getOpacity(), 255);
}

struct Fitting {
  const char* name;
  int tool;
  Vec2 target;
  std::vector<std::string> sounds;  // after "particle_small.mp3"
  bool wheel;
};

void PrintTo(const Fitting& c, std::ostream* os) {
  *os << c.name;
}

class Fit : public WashTest, public ::testing::WithParamInterface<Fitting> {};

TEST_P(Fit, CarryingTheToolOntoItsPlaceFitsItForGood) {
  const Fitting& c = GetParam();
  open();
  wait(0.6);  // past the intro line
  const size_t from = mark();
  carry(c.tool, {c.target}, 12, false);
  // Fitted in the move that covered the place: the moving tool is taken away at once and the
  // rest of the stroke does nothing.
  EXPECT_EQ(moving(c.tool)->getPosition(), Vec2(10000, 1000));
  move(lastFinger + Vec2(-40, 20));
  EXPECT_EQ(moving(c.tool)->getPosition(), Vec2(10000, 1000));
  up(lastFinger);
  EXPECT_FALSE(resting(c.tool)->isVisible()) << "the release restores nothing";
  EXPECT_FALSE(shadow(c.tool)->isVisible());

  std::vector<std::string> files;
  for (const Played& p : played(from))
    if (p.file != "lv13_tap button.mp3" && p.file != "place the wheel.mp3") files.push_back(p.file);
  std::vector<std::string> expected{"particle_small.mp3"};
  expected.insert(expected.end(), c.sounds.begin(), c.sounds.end());
  EXPECT_EQ(files, expected);

  engine::Sprite* fitted = c.wheel ? tyre1() : panel();
  wait(0.55);
  EXPECT_FLOAT_EQ(fitted->getScaleX(), 1.0f);
  EXPECT_FLOAT_EQ(fitted->getScaleY(), 1.0f);
  if (c.wheel) {
    wait(1.0);
    EXPECT_NEAR(fitted->getRotation(), -720.0f, 1e-3f) << "two turns backwards";
  }

  // The place of the tool is empty now: a touch there picks nothing.
  const size_t again = mark();
  tap(kHomes[size_t(c.tool)]);
  EXPECT_TRUE(played(again).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Tools, Fit,
    ::testing::Values(Fitting{"Wheel", kWheel, kWheelPlace, {"tyre fix sound"}, true},
                      Fitting{"TrolleyFront",
                              kPanel,
                              kTrolley,
                              {"yea that's right.mp3", "lv13_trolley fix.mp3"},
                              false}),
    [](const ::testing::TestParamInfo<Fitting>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace washtest
