// Level 2's voice lines: the protected first prompt, praise behind its 1.5 s throttle, and the
// careful warning that shares the throttle.
#include <gtest/gtest.h>

#include <string>

#include "egg_fixture.h"

namespace eggtest {
namespace {

// The stops of one effect id since `from`.
size_t stopsOf(const pmtest::GameSession& session, uint32_t id, size_t from) {
  size_t n = 0;
  for (const auto& e : session.since(from, "sound"))
    n += e.value("op", "") == "stop" && e.value("id", 0u) == id;
  return n;
}

TEST_F(EggTest, NoPraiseCutsTheFirstPromptInItsFirstSecondAndAHalf) {
  quiet();
  run("wait 0.55");
  const auto prompt = session->plays({kPrompt});
  ASSERT_EQ(prompt.size(), 1u);
  EXPECT_NEAR(prompt.front()["t"].get<double>(), 0.5 + 1.0 / 60, 0.02);
  const uint32_t promptId = prompt.front()["id"].get<uint32_t>();
  EXPECT_EQ(egg->voice().lastVoiceId, promptId);

  // A catch at about 0.8 s: the basket's sounds and burst, but no praise and no cut.
  size_t from = mark();
  ASSERT_GE(waitForCatch(dropEggAt({stripX(), 400})->getTag()), 0);
  ASSERT_LT(now(), 2.0);
  EXPECT_EQ(countPlayed(kInBasket, from), 1u);
  EXPECT_EQ(countPlayed(kStep, from), 1u);
  EXPECT_TRUE(session->plays(kPraiseLines, from).empty());
  EXPECT_EQ(stopsOf(*session, promptId, from), 0u);

  // After the protection a catch is praised, and the praise cuts the prompt.
  run("at 2.1");
  from = mark();
  ASSERT_GE(waitForCatch(dropEggAt({stripX(), 400})->getTag()), 0);
  const auto praise = session->plays(kPraiseLines, from);
  ASSERT_EQ(praise.size(), 1u);
  EXPECT_EQ(stopsOf(*session, promptId, from), 1u);
  EXPECT_EQ(egg->voice().lastVoiceId, praise.front()["id"].get<uint32_t>());
}

TEST_F(EggTest, TwoCatchesWithinTheThrottleGiveOneLine) {
  quiet();
  run("at 2.5");
  size_t from = mark();
  // Two eggs side by side, the second a little higher: caught about a quarter second apart.
  const int first = dropEggAt({stripX() - 30, 420})->getTag();
  const int second = dropEggAt({stripX() + 30, 480})->getTag();
  ASSERT_EQ(waitForCatch(first), 0);
  ASSERT_EQ(waitForCatch(second), 1);
  EXPECT_EQ(countPlayed(kInBasket, from), 2u);
  EXPECT_EQ(countPlayed(kStep, from), 2u);
  const auto praise = session->plays(kPraiseLines, from);
  ASSERT_EQ(praise.size(), 1u);

  // A third catch once the throttle has reset is praised again.
  run("wait 1.6");
  from = mark();
  ASSERT_EQ(waitForCatch(dropEggAt({stripX(), 420})->getTag()), 2);
  const auto again = session->plays(kPraiseLines, from);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_GE(again.front()["t"].get<double>() - praise.front()["t"].get<double>(), 1.5);
}

TEST_F(EggTest, TheCarefulWarningWaitsForThePraiseThrottle) {
  quiet();
  // A praise line at about 9.2 s holds the warning due at 10 s; the next one, at 20 s, plays.
  run("at 9.0");
  const size_t from = mark();
  ASSERT_GE(waitForCatch(dropEggAt({stripX(), 420})->getTag()), 0);
  ASSERT_EQ(session->plays(kPraiseLines, from).size(), 1u);
  run("at 10.5");
  EXPECT_TRUE(session->plays(kCarefulLines, from).empty());
  run("at 20.5");
  const auto careful = session->plays(kCarefulLines, from);
  ASSERT_EQ(careful.size(), 1u);
  EXPECT_NEAR(careful.front()["t"].get<double>(), 20.0, 0.05);
  EXPECT_EQ(egg->voice().lastVoiceId, careful.front()["id"].get<uint32_t>());
}

}  // namespace
}  // namespace eggtest
