// What keeps a child's play sound: one tool at a time, carried by the finger that took it; a
// cancelled touch lets the tool go; the completion runs once however long the last tool is held.
#include "wash_fixture.h"

namespace washtest {
namespace {

using Guards = WashTest;

TEST_F(Guards, ASecondFingerNeitherTakesAToolNorMovesOrDropsTheOneHeld) {
  open();
  down(kHomes[kSoap], 1);
  move({400, 500}, 1);
  const size_t from = mark();
  down(kHomes[kWheel], 2);
  move({600, 650}, 2);
  EXPECT_TRUE(played(from).empty()) << "the wheel is not taken";
  EXPECT_TRUE(resting(kWheel)->isVisible());
  EXPECT_EQ(moving(kSoap)->getPosition(), Vec2(400, 500)) << "the soap stays with its finger";
  up({600, 650}, 2);
  EXPECT_FALSE(resting(kSoap)->isVisible()) << "the other finger's lift lets nothing go";

  move({420, 480}, 1);
  EXPECT_EQ(moving(kSoap)->getPosition(), Vec2(420, 480));
  up({420, 480}, 1);
  EXPECT_TRUE(resting(kSoap)->isVisible());
  EXPECT_EQ(moving(kSoap)->getPosition(), kParked);

  // Once the soap is down, the wheel can be taken.
  const size_t next = mark();
  down(kHomes[kWheel], 2);
  EXPECT_EQ(countPlayed("lv13_tap button.mp3", next), 1u);
  up(kAway, 2);
}

TEST_F(Guards, ACancelledTouchLetsTheToolGoAndStopsItsSound) {
  open();
  soapTheTruck();
  const size_t from = mark();
  down(kHomes[kShower]);
  move({500, 600});
  const nlohmann::json loop = session->playOf("shower.mp3", from);
  ASSERT_FALSE(loop.is_null());
  run("cancel 1 500 600");
  EXPECT_TRUE(resting(kShower)->isVisible());
  EXPECT_EQ(moving(kShower)->getPosition(), kParked);
  EXPECT_FALSE(spray()->isActive());
  bool stopped = false;
  for (const auto& s : sounds("stop", from)) stopped |= s.value("id", 0u) == loop.value("id", 0u);
  EXPECT_TRUE(stopped);
  // Taken again, it works as before.
  down(kHomes[kShower]);
  EXPECT_FALSE(resting(kShower)->isVisible());
  up(kAway);
}

TEST_F(Guards, TheCompletionRunsOnceWhileTheLastToolIsStillHeld) {
  open();
  fitWheel();
  fitPanel();
  soapTheTruck();
  showerTheTruck();
  wipeDrops({0, 15, 12, 1, 2, 3, 7});
  const size_t from = mark();
  // The rest of the drops in one stroke, and then a second more of rubbing with the towel still
  // in the hand.
  std::vector<Vec2> over{{400, kBelowTheDrops}};
  for (int k : {4, 14, 16, 13, 5, 6, 18, 9, 17, 8, 11, 10, 19})
    over.push_back(drops()[size_t(k)]->getPosition());
  carry(kTowel, over, 10, false);
  ASSERT_EQ(completionBursts(), 1u);
  std::string script;
  for (int i = 0; i < 60; ++i)
    script += "move 1 " + point(lastFinger + Vec2(float(i % 2) * 30, 0)) + "\n";
  run(script);
  EXPECT_EQ(completionBursts(), 1u);
  up(lastFinger);
  EXPECT_EQ(countPlayed("particle_small.mp3", from), 1u);
  wait(2.5);
  EXPECT_EQ(eventsOf("scene", from).size(), 1u) << "one way back to the level map";
}

}  // namespace
}  // namespace washtest
