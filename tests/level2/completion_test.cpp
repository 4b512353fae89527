// Level 2's end: the fifth egg switches touches off at once, the completion runs once 0.5 s later,
// and the level map follows 2.0 s after it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "egg_fixture.h"

namespace eggtest {
namespace {

TEST_F(EggTest, TheCompletionRunsOnceAndTheMapFollowsTwoSecondsLater) {
  quiet();
  run("wait 2");
  const size_t from = mark();
  ASSERT_TRUE(catchFive());
  const double fifthAt = now();
  const uint32_t lastVoice = egg->voice().lastVoiceId;
  // The fifth egg: touches off and the last voice line cut in the same step.
  EXPECT_FALSE(egg->isTouchEnabled());
  size_t cuts = 0;
  for (const auto& e : session->since(from, "sound"))
    cuts += e.value("op", "") == "stop" && e.value("id", 0u) == lastVoice &&
            std::abs(e["t"].get<double>() - fifthAt) < 1e-3;
  EXPECT_EQ(cuts, 1u);

  // 0.5 s later the completion: its sound and the burst at the top of the screen.
  run("wait 0.5");
  const auto done = session->plays({kDone}, from);
  ASSERT_EQ(done.size(), 1u);
  const double doneAt = done.front()["t"].get<double>();
  EXPECT_NEAR(doneAt - fifthAt, 0.5, 0.02);
  EXPECT_TRUE(completionBurst()->isActive());
  EXPECT_FLOAT_EQ(completionBurst()->getPositionY(), 768);

  // A second call changes nothing: no second sound, the map is not put off.
  egg->View_Done_Particle();
  EXPECT_EQ(countPlayed(kDone, from), 1u);

  // Until the map comes, a finger on the basket does nothing.
  const size_t late = mark();
  run("down 1 512 150\nmove 1 800 150\nwait 1\nup 1 800 150");
  EXPECT_EQ(countPlayed(kPick, late), 0u);
  EXPECT_FLOAT_EQ(basketFront()->getPositionX(), 512);
  EXPECT_TRUE(session->scenes(from).empty());

  run("wait 1.5");
  const auto scenes = session->since(from, "scene");
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes.front().value("name", ""), "LevelScreen");
  EXPECT_NEAR(scenes.front()["t"].get<double>() - doneAt, 2.0, 0.02);
}

}  // namespace
}  // namespace eggtest
