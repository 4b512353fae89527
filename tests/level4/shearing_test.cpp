// Shearing: each tuft under the trimmer's box flies off once, with a puff, a spin and a jump down
// to the grass; a tuft already gone is passed over; tuft 15 is praised whatever the count; the
// twentieth ends the level at once, even with the finger still down, and the completion runs once.
#include <algorithm>

#include "sheep_fixture.h"

namespace sheeptest {
namespace {

TEST_F(SheepTest, ATuftUnderTheTrimmerFliesOffOnceAndLandsInTheGrass) {
  Phase4_SheepHairCut* level = open();
  pickUp();
  constexpr int kTuft = 10;  // low on the belly, with no other tuft near
  const Vec2 finger = fingerOver(tuftAt(kTuft));
  const std::vector<int> reached = reachedFrom(finger);
  ASSERT_NE(std::find(reached.begin(), reached.end(), kTuft), reached.end());
  const Vec2 start = tuftAt(kTuft);

  move(finger);
  EXPECT_EQ(level->removedCount(), int32_t(reached.size()));
  for (int i : reached) EXPECT_TRUE(isRemoved(i)) << i;
  EXPECT_EQ(removedCount(), int(reached.size()));
  EXPECT_EQ(puffs(), reached.size());
  EXPECT_EQ(tuft(kTuft)->getNumberOfRunningActions(), 2u);

  // Over the same place again, and away and back: nothing more goes.
  move(finger + Vec2(1, 1));
  move({300, 650});
  move(finger);
  EXPECT_EQ(level->removedCount(), int32_t(reached.size()));
  EXPECT_EQ(puffs(), reached.size());

  wait(3.1);
  engine::Sprite* landed = tuft(kTuft);
  EXPECT_EQ(landed->getNumberOfRunningActions(), 0u);
  EXPECT_GE(landed->getPositionY(), 100.0f);
  EXPECT_LE(landed->getPositionY(), 150.0f);
  EXPECT_GE(landed->getPositionX(), start.x - 250);
  EXPECT_LE(landed->getPositionX(), start.x + 250);
  EXPECT_GE(landed->getRotation(), 60.0f);
  EXPECT_LE(landed->getRotation(), 360.0f);
  EXPECT_FALSE(hintHand()->isVisible());
}

TEST_F(SheepTest, TuftFifteenIsPraisedWhateverTheCount) {
  Phase4_SheepHairCut* level = open();
  pickUp();
  const size_t from = mark();
  // Tuft 15 first, with whatever lies under the trimmer beside it.
  const Vec2 finger = fingerOver(tuftAt(15));
  move(finger);
  ASSERT_TRUE(isRemoved(15));
  EXPECT_LT(level->removedCount(), 10);
  EXPECT_EQ(countPlayed(kGoodJob, from), 1u);
  // The rest of the sheep: no second praise.
  shearAll();
  EXPECT_EQ(countPlayed(kGoodJob, from), 1u);
}

TEST_F(SheepTest, TheTwentiethTuftEndsTheLevelWithTheFingerStillDown) {
  Phase4_SheepHairCut* level = open();
  pickUp();
  const nlohmann::json buzz = session->playOf(kTrimmerSound);
  const size_t from = mark();
  shearAll();

  EXPECT_EQ(level->removedCount(), 20);
  EXPECT_EQ(level->trimState(), -200);
  EXPECT_FALSE(buzzing());
  const std::vector<nlohmann::json> stopped = stops(from);
  ASSERT_EQ(stopped.size(), 1u);
  EXPECT_EQ(stopped[0].value("id", 0u), buzz.value("id", 1u));
  EXPECT_EQ(trimmer()->getPosition(), kTrimmerRest);
  EXPECT_EQ(trimmerShadow()->getPosition(), kShadowRest);
  EXPECT_EQ(trimmerShadow()->getOpacity(), 255);
  EXPECT_EQ(trimmerShadow()->getScaleX(), 1.0f);
  // The trimmer stopped buzzing the moment the twentieth tuft went.
  const double finished = stopped[0].value("t", 0.0);

  // The finger moves on and lets go, and a new touch lands on the trimmer: nothing happens.
  const size_t after = mark();
  move({300, 600});
  up({300, 600});
  down(onTrimmer());
  move({500, 500});
  up({500, 500});
  EXPECT_EQ(level->trimState(), -200);
  EXPECT_EQ(trimmer()->getPosition(), kTrimmerRest);
  EXPECT_TRUE(stops(after).empty());
  EXPECT_EQ(countPlayed(kTrimmerSound, after), 0u);

  // The completion 0.5 s after the twentieth tuft, once; the level map 2.0 s after that.
  run("wait 3");
  const nlohmann::json weldone = session->playOf("weldone.mp3", from);
  ASSERT_FALSE(weldone.is_null());
  EXPECT_NEAR(weldone.value("t", 0.0) - finished, 0.5, 1.5 / 60);
  EXPECT_EQ(countPlayed("weldone.mp3", from), 1u);
  EXPECT_EQ(countPlayed("sparticle.mp3", from), 1u);
  const std::vector<std::string> scenes = session->scenes(from);
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0], "LevelScreen");
  const nlohmann::json scene = session->since(from, "scene").front();
  EXPECT_NEAR(scene.value("t", 0.0) - weldone.value("t", 0.0), 2.0, 1.5 / 60);
}

TEST_F(SheepTest, ShearingInSeveralStrokesKeepsTheCount) {
  Phase4_SheepHairCut* level = open();
  const size_t from = mark();
  int expected = 0;
  size_t strokes = 0;
  for (int stroke = 0; stroke < 4; ++stroke) {
    SCOPED_TRACE(stroke);
    pickUp();
    ++strokes;
    for (int i = stroke * 5; i < stroke * 5 + 5; ++i) move(fingerOver(tuftAt(i)));
    expected = removedCount();
    EXPECT_EQ(level->removedCount(), expected);
    if (level->trimState() == -200) break;
    up({200, 400});
    EXPECT_EQ(trimmer()->getPosition(), kTrimmerRest);
  }
  EXPECT_EQ(expected, 20);
  EXPECT_EQ(level->trimState(), -200);
  EXPECT_EQ(puffs(), 20u);
  EXPECT_EQ(countPlayed(kCareful, from), 1u);
  EXPECT_GE(strokes, 2u);
  EXPECT_EQ(countPlayed(kTrimmerSound, from), strokes) << "one buzz for each pick-up";
  EXPECT_EQ(stops(from).size(), strokes);
}

}  // namespace
}  // namespace sheeptest
