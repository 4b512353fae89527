// The pig bath: the opening lines, the drop into the tub, the three tools in their order and
// their guards, tools going back to their stands, touches resting after each step, the pig sound
// throttle, and the finale that runs once.
#include <algorithm>
#include <cmath>

#include "bath_fixture.h"

namespace bathtest {
namespace {

bool shown(engine::Sprite* s) {
  return s->isVisible();
}

// --- the opening ---

using Opening = BathTest;

TEST_F(Opening, TheTwoLinesAreCutToTheirSoundActions) {
  run("goto Phase5");
  const size_t from = mark();
  const double start = now();
  wait(4.0);
  EXPECT_NEAR(timeOf("aww the pigs are dirty.mp3", from) - start, 0.5, 1.5 / 60);
  EXPECT_NEAR(timeOf("need to clean them.mp3", from) - start, 0.5 + 2.14 + 0.5, 2.5 / 60);
  // The first line is stopped when its 2.14 s are over.
  double stoppedAt = -1;
  for (const auto& e : session->since(from, "sound"))
    if (e.value("op", "") == "stop" && e.value("id", 0) == 1) stoppedAt = e.value("t", 0.0);
  EXPECT_NEAR(stoppedAt - start, 0.5 + 2.14, 2.5 / 60);
}

// --- the hint ---

using Hint = BathTest;

TEST_F(Hint, TheHandShowsTheWayToTheTubThenPointsAtTheNextTool) {
  run("goto Phase5");
  engine::Sprite* hand = sprite("phs5_Hand_Indication.png");
  EXPECT_EQ(hand->getPosition(), Vec2(100, 365));
  EXPECT_EQ(hand->getZOrder(), 1000);
  // After the curve it starts again from (140, 365), not from where it was made.
  wait(1.4);
  float nearRoundStart = 1e9f, nearMade = 1e9f;
  for (int frame = 0; frame < 15; ++frame) {
    session->frames(1);
    const Vec2 at = hand->getPosition();
    nearRoundStart = std::min(nearRoundStart, std::hypot(at.x - 140, at.y - 365));
    nearMade = std::min(nearMade, std::hypot(at.x - 100, at.y - 365));
  }
  EXPECT_LT(nearRoundStart, 12);
  EXPECT_GT(nearMade, 30);

  // The first touch on a pig sends the hand away, turned, wiggling wherever it is put later.
  down(kPigBodies[0]);
  EXPECT_FLOAT_EQ(hand->getRotation(), -45);
  EXPECT_EQ(hand->getPosition(), Vec2(20000, 20000));
  move(kPigBodies[0] + kIntoTub[0]);
  up(kPigBodies[0] + kIntoTub[0]);
  // A pig in the tub: the hand points at the soap, and then at each next tool.
  EXPECT_NEAR(hand->getPositionX() - (940 - 80), 0, 10.01f);
  EXPECT_FLOAT_EQ(hand->getPositionY(), 150);
  wait(0.6);
  finishStage(1);
  EXPECT_NEAR(hand->getPositionX() - (890 - 100), 0, 10.01f);
  EXPECT_FLOAT_EQ(hand->getPositionY(), 250);
  finishStage(2);
  EXPECT_NEAR(hand->getPositionX() - (790 - 80), 0, 10.01f);
  EXPECT_FLOAT_EQ(hand->getPositionY(), 170);
}

// --- pigs ---

using Pigs = BathTest;

struct MissCase {
  const char* name;
  Vec2 by;  // the drag from pig 1's body
};

class PigMisses : public BathTest, public ::testing::WithParamInterface<MissCase> {};

TEST_P(PigMisses, APigDroppedOutsideTheTubWalksHome) {
  open();
  engine::Node* pig = container(1);
  const Vec2 home = pig->getPosition();
  drag(kPigBodies[0], kPigBodies[0] + GetParam().by, 0.5);
  EXPECT_FALSE(bath()->isTouchEnabled()) << "touches rest after a drop";
  wait(0.55);
  EXPECT_TRUE(bath()->isTouchEnabled());
  EXPECT_EQ(pig->getPosition(), home);
  EXPECT_EQ(bath()->tubPig(), 0);
  EXPECT_FLOAT_EQ(pig->getRotation(), 0);
  for (const char* leg : {"Back_Leg_1", "Back_Leg_2", "Front_Leg_1", "Front_Leg_2"}) {
    engine::Sprite* s = sprite(std::string("phs5_char1_") + leg + ".png");
    EXPECT_FLOAT_EQ(s->getRotation(), 0) << leg;
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u) << leg;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Drops, PigMisses,
    ::testing::Values(MissCase{"BelowTheTubsMiddle", {610, 150}},  // container y 300 < 400
                      MissCase{"BesideTheTub", {200, 300}},        // no overlap with the tub
                      MissCase{"NotMoved", {0, 0}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(Pigs, APigDroppedAboveTheTubJumpsIn) {
  open();
  const size_t from = mark();
  pigIntoTub(1);
  engine::Node* pig = container(1);
  EXPECT_EQ(bath()->tubPig(), 1);
  EXPECT_EQ(pig->getPosition(), Vec2(840 - 140, 400 + 20));
  EXPECT_FLOAT_EQ(pig->getRotation(), -10);
  EXPECT_EQ(pig->getZOrder(), 2);
  EXPECT_EQ(countPlayed("pig jump & go.mp3", from), 1u);
  wait(0.5);
  EXPECT_EQ(countPlayed("apply the nice soap.mp3", from), 1u);
  // The bubbles and drops now belong to the pig in the tub, hidden.
  for (engine::Sprite* b : bubbles()) EXPECT_EQ(b->getParent(), pig);
  EXPECT_EQ(int(bubbles().size()), 20);
  EXPECT_EQ(int(drops().size()), 20);
  EXPECT_EQ(count(bubbles(), shown), 0);
  EXPECT_EQ(count(drops(), shown), 0);
}

TEST_F(Pigs, OnlyOnePigGoesIntoTheTubAndOthersOnlyGrunt) {
  open();
  pigIntoTub(1);
  wait(1.6);  // past the grunt throttle
  engine::Node* pig2 = container(2);
  const Vec2 home = pig2->getPosition();
  const size_t from = mark();
  drag(kPigBodies[1], kPigBodies[1] + kIntoTub[1], 0.5);
  wait(0.6);
  EXPECT_EQ(pig2->getPosition(), home);
  EXPECT_EQ(bath()->tubPig(), 1);
  EXPECT_EQ(countPlayed("Pig sound.mp3", from), 1u);
  EXPECT_EQ(countPlayed("pig jump & go.mp3", from), 0u);
}

TEST_F(Pigs, TheGruntPlaysAtMostOncePerThrottle) {
  open();
  const size_t from = mark();
  const double start = now();
  // A tap on a pig every 0.6 s (each drop lets touches rest for 0.5 s) for over 6 s.
  for (int i = 0; i < 11; ++i) {
    run("tap " + point(kPigBodies[i % 3]));
    wait(0.6 - 2.0 / 60);
  }
  std::vector<double> grunts;
  for (const auto& e : session->since(from, "sound"))
    if (e.value("op", "") == "play" && e.value("file", "") == "Pig sound.mp3")
      grunts.push_back(e.value("t", 0.0) - start);
  ASSERT_GE(grunts.size(), 2u);
  for (size_t i = 1; i < grunts.size(); ++i) EXPECT_GE(grunts[i] - grunts[i - 1], 1.5 - 1e-6);
  EXPECT_LT(grunts.size(), 11u);
}

// --- tools ---

using Tools = BathTest;

// At each stage a touch on each tool: only the tool of the stage is taken up.
TEST_F(Tools, OnlyTheToolOfTheStageIsTakenUp) {
  open();
  pigIntoTub(1);
  struct Stage {
    int32_t stage;
    int tool;  // the one that may be taken
  };
  for (const Stage& s : {Stage{3, 1}, Stage{1, 2}, Stage{2, 3}}) {
    ASSERT_EQ(bath()->toolStage(), s.stage);
    for (int t = 1; t <= 3; ++t) {
      const size_t from = mark();
      const Vec2 home = tool(t)->getPosition();
      down(kTools[t - 1]);
      move(kTools[t - 1] + Vec2(-40, 40));
      const bool taken = tool(t)->getPosition() != home;
      EXPECT_EQ(taken, t == s.tool) << "stage " << s.stage << ", tool " << t;
      EXPECT_EQ(countPlayed("Ph5_tap button.mp3", from), t == s.tool ? 1u : 0u);
      up(kTools[t - 1] + Vec2(-40, 40));
      wait(0.6);
    }
    finishStage(s.tool);
  }
}

TEST_F(Tools, AToolLetGoGoesBackToItsStandAndKeepsItsProgress) {
  open();
  pigIntoTub(1);
  const size_t from = mark();
  rub(1, kPigInTub, 6);  // only the top rows
  // The scrub sound looped while the soap was on the pig, and stopped when it was let go.
  const nlohmann::json scrub = session->playOf("soap scrub.mp3", from);
  ASSERT_FALSE(scrub.is_null());
  EXPECT_TRUE(scrub.value("loop", false));
  bool stopped = false;
  for (const auto& e : session->since(from, "sound"))
    stopped = stopped || (e.value("op", "") == "stop" && e.value("id", 0) == scrub.value("id", -1));
  EXPECT_TRUE(stopped);
  const int shownBefore = count(bubbles(), shown);
  ASSERT_GT(shownBefore, 0);
  ASSERT_LT(shownBefore, 20);
  EXPECT_EQ(bath()->stepCount(), shownBefore);
  EXPECT_FALSE(bath()->isTouchEnabled());
  wait(0.55);
  EXPECT_EQ(tool(1)->getPosition(), kSoapHome);
  EXPECT_EQ(tool(1)->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_TRUE(sprite("phs5_Tool1_Shodow.png")->isVisible());
  EXPECT_TRUE(bath()->isTouchEnabled());
  // The next rub goes on from there.
  finishStage(1);
  EXPECT_EQ(bath()->toolStage(), 1);
  EXPECT_EQ(count(bubbles(), shown), 20);
}

TEST_F(Tools, TheSoapDoesNothingWithoutAPigInTheTub) {
  open();
  const size_t from = mark();
  rub(1, {100, 160, 500, 150});  // over the pigs in their row
  EXPECT_EQ(bath()->stepCount(), 0);
  EXPECT_EQ(count(bubbles(), shown), 0);
  EXPECT_EQ(countPlayed("soap scrub.mp3", from), 0u);
  wait(0.55);
  EXPECT_EQ(tool(1)->getPosition(), kSoapHome);
}

TEST_F(Tools, EachStageNeedsAllTwentyAndEndsOnce) {
  open();
  pigIntoTub(1);
  size_t from = mark();
  finishStage(1);
  EXPECT_EQ(countPlayed("very good.mp3", from), 1u);
  EXPECT_EQ(countPlayed("particle_small.mp3", from), 1u);
  EXPECT_EQ(tool(1)->getOpacity(), 150);
  EXPECT_EQ(tool(2)->getOpacity(), 255);
  EXPECT_EQ(tool(1)->getPosition(), kSoapHome);

  // The shower washes only what the soap showed: every bubble goes, each drop starts dripping,
  // and the dust spots fade.
  from = mark();
  finishStage(2);
  EXPECT_EQ(countPlayed("very good.mp3", from), 1u);
  EXPECT_EQ(bath()->toolStage(), 2);
  for (engine::Sprite* b : bubbles()) EXPECT_EQ(b->getOpacity(), 0);
  for (engine::Sprite* d : drops()) EXPECT_GT(d->getNumberOfRunningActions(), 0u);
  for (engine::Sprite* dust : sprites("phs5_dust1.png")) {
    if (dust->getParent() == container(1)) {
      EXPECT_EQ(dust->getOpacity(), 0);
    }
  }
  EXPECT_EQ(tool(2)->getPosition(), kShowerHome);

  // The towel: all twenty drops, then the pig jumps out once.
  from = mark();
  finishStage(3);
  EXPECT_EQ(countPlayed("here you go.mp3", from), 1u);
  EXPECT_EQ(count(drops(), shown), 0);
  EXPECT_EQ(bath()->toolStage(), 3);
  wait(1.5);
  EXPECT_EQ(bath()->pigsDone(), 1);
  EXPECT_EQ(bath()->tubPig(), 0);
  EXPECT_EQ(countPlayed("second 1 please.mp3", from), 1u);
  EXPECT_GT(container(1)->getPositionX(), 1024) << "the clean pig has gone off to the right";
  // Another rub with the towel or the shower changes nothing now.
  const size_t after = mark();
  rub(3);
  rub(2);
  wait(0.6);
  EXPECT_EQ(bath()->pigsDone(), 1);
  EXPECT_EQ(countPlayed("Ph5_tap button.mp3", after), 0u);
}

// --- the end ---

using Finale = BathTest;

TEST_F(Finale, AfterTheThirdPigTheCompletionRunsOnceWithoutTouches) {
  open();
  washPig(1);
  washPig(2);
  const size_t from = mark();
  pigIntoTub(3);
  for (int t = 1; t <= 3; ++t) finishStage(t);
  // The third pig: 2.0 s after the last drop the pigs run, touches are off for good, and 2.0 s
  // later the completion burst; the level map 2.0 s after that.
  const double dried = timeOf("here you go.mp3", from);
  ASSERT_GT(dried, 0);
  run("at " + std::to_string(dried + 2.1));
  EXPECT_FALSE(bath()->isTouchEnabled());
  EXPECT_EQ(bath()->pigsDone(), 3);
  for (int n = 1; n <= 3; ++n) {
    EXPECT_FLOAT_EQ(container(n)->getScaleX(), -1);
    EXPECT_EQ(container(n)->getZOrder(), 1);
  }
  wait(2.5);
  EXPECT_FALSE(bath()->isTouchEnabled());
  wait(2.0);
  EXPECT_EQ(runningScreen(), "LevelScreen");
  EXPECT_EQ(countPlayed("particle_Big1.mp3", from), 1u);
  EXPECT_EQ(countPlayed("you helped all of them.mp3", from), 1u);
  EXPECT_NEAR(timeOf("particle_Big1.mp3", from) - dried, 4.0, 1.5 / 60);
  const auto scenes = session->since(from, "scene");
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_NEAR(scenes[0].value("t", 0.0) - timeOf("particle_Big1.mp3", from), 2.0, 1.5 / 60);

  // The run across the screen starts 2.0 s after the last drop, one hop a second; each hop has its
  // sound as it starts, so the hops before the level map are heard.
  std::vector<double> hops;
  for (const auto& e : session->plays({"pig jump & go.mp3"}, from)) {
    const double t = e.value("t", 0.0);
    if (t > dried + 1.5 && t < scenes[0].value("t", 0.0)) hops.push_back(t - (dried + 2.0));
  }
  ASSERT_GE(hops.size(), 4u);
  for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(hops[k], double(k), 2.5 / 60) << "hop " << k;
}

}  // namespace
}  // namespace bathtest
