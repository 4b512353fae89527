/*
 * Checks how the kit picks, plays and throttles voice lines, on simulated time and against a
 * recording audio engine. The rule that turns a random draw into a line index and the shape of the
 * praise tables are tested on their own. The other tests run a KitLevel, move the clock with
 * seconds(), and read back play and stop events plus the level's voice state. That state links the
 * cases: vocal blocks a new line until its reset runs, and lastVoiceId is what the next line may
 * cut. Expected rows are literals here, so a changed number in a kit table fails.
 */
#include "app/kit/voice.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "kit_fixture.h"

namespace {

using kit::Pick;
using kittest::KitLevel;

class VoiceTest : public kittest::KitTest {};

// Modulo gives r % count, and Mask gives r & (count - 1): 7 among 5 is 2, while 0x12345676 among 4
// keeps the low two bits, also 2. The draws of 4294967295 guard the unsigned arithmetic: as a
// signed int that value would be -1, and -1 % 7 is -1 instead of 3.
TEST(PickLine, ModuloAndMaskAsWritten) {
  struct Case {
    uint32_t r;
    size_t count;
    Pick pick;
    size_t index;
  } cases[] = {
      {7, 5, Pick::Modulo, 2}, {4294967295u, 7, Pick::Modulo, 3}, {4294967295u, 3, Pick::Modulo, 0},
      {7, 4, Pick::Mask, 3},   {0x12345676u, 4, Pick::Mask, 2},   {13, 2, Pick::Mask, 1},
      {12, 2, Pick::Mask, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kit::pickLine(c.r, c.count, c.pick), c.index) << c.r << " among " << c.count;
}

TEST(VoiceTables, EveryRowHasItsLinesAndAMaskOnlyOverAPowerOfTwo) {
  for (const kit::VoiceLines& row : kit::kPraise) {
    const size_t n = row.count();
    EXPECT_GE(n, 2u) << row.level << " " << row.member;
    // n & (n - 1) is zero for a power of two: 4 & 3 = 0, but 6 & 5 = 4. Masking over another count
    // would leave lines unreachable; with three lines r & 2 gives 0 or 2 and never 1.
    if (row.pick == Pick::Mask) {
      EXPECT_EQ(n & (n - 1), 0u) << row.level << " " << row.member;
    }
  }
  EXPECT_EQ(kit::praiseOf(8, "Sound_Appriciation").count(), 4u);
  EXPECT_FALSE(kit::praiseOf(8, "Sound_Appriciation").stopsLastVoice);
  EXPECT_EQ(kit::praiseOf(11, "vocal_Cat_Help").throttle, 1.2f);
  EXPECT_EQ(kit::praiseOf(12, "Sound_Appriciation").count(), 7u);
}

// Every praise row on the seeded stream: one draw, the line it picks, the voice before it cut or
// not, and the throttle it sets. Seed 99 draws r = 4155914909 first: r mod 5 = 4, r & 1 = 1, r mod
// 7 = 6, r & 3 = 1, r mod 3 = 2 first.
struct PraiseCase {
  int level;
  const char* member;
  const char* line;  // the line r picks from the row's lines by index
  bool stopsLastVoice;
  double throttle;
};

// Member names must match the kit's rows letter for letter, capitals included, as in
// SOund_Appriciation.
const PraiseCase kPraiseCases[] = {
    {2, "Sound_Appriciation", "Ph2_keep going.mp3", true, 1.5},
    {2, "Sound_Careful", "Ph2_be careful.mp3", true, 1.5},
    {3, "Sound_Appriciation", "Ph2_you're clever.mp3", true, 1.5},
    {7, "SOund_Appriciation", "PH7_hmm good job.mp3", true, 1.5},
    {8, "Sound_Appriciation", "Ph8_keep going.mp3", false, 1.5},
    {9, "Sound_Appriciation", "Lv12_amazing.mp3", true, 1.5},
    {11, "vocal_Cat_Help", "Ph11_they are so happy.mp3", true, 1.2},
    {11, "Vocal_Cat_Enjoying", "Ph11_they enjoyed it.mp3", true, 1.2},
    {12, "Sound_Appriciation", "Lv12_you're intelligent.mp3", true, 1.5},
};

TEST_F(VoiceTest, EachPraiseRowPicksFromTheSeededStreamAndThrottles) {
  // The loop below finds an expected row that the kit lacks; comparing the sizes catches a kit row
  // that has no expectation here.
  EXPECT_EQ(std::size(kit::kPraise), std::size(kPraiseCases)) << "a member too many or few";
  for (const PraiseCase& c : kPraiseCases) {
    SCOPED_TRACE(std::to_string(c.level) + " " + c.member);
    const kit::VoiceLines* row = kittest::findRow(kit::kPraise, [&](const kit::VoiceLines& r) {
      return r.level == c.level && std::string(r.member) == c.member;
    });
    ASSERT_NE(row, nullptr);
    events.clear();
    KitLevel* level = runLevel([&](KitLevel& l) { l.praiseRow = row; });
    // Gives the praise an earlier voice to cut. This is also the first play event, so the praise
    // itself is at index 1 below.
    level->voice.lastVoiceId = kit::playEffect("earlier line.mp3");
    const uint32_t earlier = level->voice.lastVoiceId;

    // Seeded after the level is built, right before the request, so that the praise takes the
    // first draw of the stream.
    engine::seedRandom(99);
    level->Sound_Appriciation();

    ASSERT_EQ(playedFiles().size(), 2u);
    EXPECT_EQ(playedFiles()[1], c.line);
    EXPECT_EQ(level->voice.lastVoiceId, sounds("play")[1].value("id", 0u));
    EXPECT_EQ(stoppedIds(),
              c.stopsLastVoice ? std::vector<uint32_t>{earlier} : std::vector<uint32_t>{});

    // Dropped until the reset, then allowed again.
    seconds(c.throttle - 2 * kittest::kFrame);
    level->Sound_Appriciation();
    EXPECT_EQ(playedFiles().size(), 2u) << "a request during the throttle is dropped";
    // The wait before was two frames short of the throttle, so four more end about two frames past
    // it: for 1.5 s, frame 88 and then frame 92. The margin on both sides absorbs frame rounding.
    seconds(4 * kittest::kFrame);
    level->Sound_Appriciation();
    EXPECT_EQ(playedFiles().size(), 3u) << "after the reset a request plays";
    level->removeFromParent();
  }
}

// Requests come at 0, 1.0, 1.45 and 1.55 s against a throttle of 1.5 s. The two in the middle are
// dropped and must not extend it: had the one at 1.0 s restarted the wait, vocal would still be 1
// at 1.55 s.
TEST_F(VoiceTest, TwoSuccessesWithinTheThrottleGiveOneLineAndAThirdAfterTheResetGivesOne) {
  KitLevel* level =
      runLevel([](KitLevel& l) { l.praiseRow = &kit::praiseOf(2, "Sound_Appriciation"); });
  level->Sound_Appriciation();
  seconds(1.0);
  level->Sound_Appriciation();
  seconds(0.45);
  level->Sound_Appriciation();
  EXPECT_EQ(playedFiles().size(), 1u);
  EXPECT_EQ(level->voice.vocal, 1);
  seconds(0.1);
  EXPECT_EQ(level->voice.vocal, 0) << "reset_Vocal ran 1.5 s after the line";
  level->Sound_Appriciation();
  EXPECT_EQ(playedFiles().size(), 2u);
}

// Each first prompt 0.5 s after the build step; a praise request 1.0 s into it is dropped only
// when the prompt is protected, and the praise that follows cuts the prompt only when its id was
// kept.
TEST_F(VoiceTest, FirstPromptsProtectAndKeepTheirIdsAsTheirRowsSay) {
  const struct {
    int level;
    const char* member;
    // protects means the prompt holds the throttle like a praise line does; keepsId means its id
    // is stored as the last voice, where the next praise finds it.
    bool protects, keepsId;
    const char* line;
  } cases[] = {
      {2, "First_Sound", true, true, "Ph2_ohh you need to collect the eggs.mp3"},
      {3, "First_Sound", false, false, "lv_3lets grow some carrots.mp3"},
      {6, "Sound_First", false, false, "Ph6_you need to collect the fresh fruits.mp3"},
      {7, "Sound_First", true, true, "PH7_aww climb up and collect the fruite.mp3"},
      {8, "First_Sound", true, false, "Ph8_hey you need to milk the cow.mp3"},
      {9, "First_Sound", true, true, "lv9_you need to cut the wood and cut it in to basket.mp3"},
      {12, "First_Sound", true, false, "lv12_place the things in the van.mp3"},
      {13, "First_Sound", false, false, "Lv13_aww this vehicle is dirty.mp3"},
  };
  EXPECT_EQ(std::size(kit::kFirstPrompts), std::size(cases)) << "a level too many or few";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    const kit::FirstPrompt* row = kittest::findRow(kit::kFirstPrompts, [&](const auto& r) {
      return r.level == c.level && std::string(r.member) == c.member;
    });
    ASSERT_NE(row, nullptr);
    events.clear();
    const double built = kittest::now();
    KitLevel* level = runLevel([&](KitLevel& l) {
      l.firstPromptRow = row;
      // The same praise row serves all prompts. It is one that stops the last voice, so the id it
      // stops shows whether the prompt's was kept.
      l.praiseRow = &kit::praiseOf(2, "Sound_Appriciation");
    });
    seconds(0.5 + kittest::kFrame);
    ASSERT_EQ(playedFiles(), std::vector<std::string>{c.line});
    EXPECT_NEAR(sounds("play")[0].value("t", 0.0) - built, 0.5, 1.5 * kittest::kFrame);
    const uint32_t promptId = sounds("play")[0].value("id", 0u);
    EXPECT_EQ(level->promptId, promptId) << "the id comes back to the level";

    seconds(1.0);
    level->Sound_Appriciation();
    EXPECT_EQ(playedFiles().size(), c.protects ? 1u : 2u);
    if (c.protects) {
      EXPECT_TRUE(stoppedIds().empty()) << "the prompt is not cut in its first 1.5 s";
      // 1.0 + 0.6 s puts this request past the 1.5 s protection, so the praise now plays.
      seconds(0.6);
      level->Sound_Appriciation();
      ASSERT_EQ(playedFiles().size(), 2u);
    }
    const std::vector<uint32_t> stopped = stoppedIds();
    // By now exactly one praise has played in either branch, hence one stop. When the prompt's id
    // was not kept, the stop is still issued, with id 0, and the prompt plays on.
    ASSERT_EQ(stopped.size(), 1u);
    EXPECT_EQ(stopped[0], c.keepsId ? promptId : 0u);
    level->removeFromParent();
  }
}

TEST_F(VoiceTest, TheCatsOpeningChainsThreeLinesEachCuttingTheOneBefore) {
  KitLevel* level = runLevel([](KitLevel& l) { l.chain = true; });
  // The lines are due at 0.3, 2.2 and 4.2 s, so six seconds cover the chain and would also show an
  // unwanted fourth line.
  seconds(6.0);
  const auto plays = sounds("play");
  ASSERT_EQ(plays.size(), 3u);
  std::vector<double> at;
  const char* lines[] = {"Ph11_aww the cats are hungry.mp3", "Ph11_let's help them.mp3",
                         "Ph11_they need some milk.mp3"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(plays[i].value("file", ""), lines[i]);
    at.push_back(plays[i].value("t", 0.0));
  }
  // Compared with the clock itself, not with a build time, so the level has to be built at the
  // very start of the test's time.
  EXPECT_NEAR(at[0], 0.3, 1.5 * kittest::kFrame);
  EXPECT_NEAR(at[1] - at[0], 1.9, 1.5 * kittest::kFrame);
  EXPECT_NEAR(at[2] - at[1], 2.0, 1.5 * kittest::kFrame);
  // Each stops the voice before it: nothing yet, then the first, then the second.
  EXPECT_EQ(stoppedIds(),
            (std::vector<uint32_t>{0u, plays[0].value("id", 0u), plays[1].value("id", 0u)}));
  EXPECT_EQ(level->voice.lastVoiceId, plays[2].value("id", 0u));
}

// With a window of 0.7 s, the call at 0.5 s is dropped and the one at 0.75 s plays. The flag is
// toolSoundThrottle, not voice.vocal, so tool sounds and voice lines do not block each other.
TEST_F(VoiceTest, ToolSoundThrottleOfItsOwnLetsOneSoundThroughPerWindow) {
  KitLevel* level = runLevel();
  level->PlaySFX();
  seconds(0.5);
  level->PlaySFX();
  EXPECT_EQ(playedFiles().size(), 1u);
  seconds(0.25);
  level->PlaySFX();
  EXPECT_EQ(playedFiles().size(), 2u);
  EXPECT_EQ(level->toolSoundId, sounds("play")[1].value("id", 0u));
}

TEST_F(VoiceTest, TheThrottleResetDiesWithTheLevel) {
  KitLevel* level =
      runLevel([](KitLevel& l) { l.praiseRow = &kit::praiseOf(9, "Sound_Appriciation"); });
  level->Sound_Appriciation();
  // This reference must be taken before the removal: it keeps the level alive so that its voice
  // state can still be read afterwards.
  engine::Ptr<KitLevel> kept(level);
  level->removeFromParent();
  // Longer than the 1.5 s throttle, so a reset that had survived the removal would have cleared
  // vocal by now.
  seconds(2.0);
  EXPECT_EQ(kept->voice.vocal, 1) << "a cleaned-up level runs no callbacks";
}

}  // namespace

namespace {

TEST_F(VoiceTest, StoppingAllEffectsStopsEveryOneThatPlays) {
  runLevel();
  kit::playEffect("Lv12_car start.ogg", true);
  kit::playEffect("snoring.mp3", true);
  kit::stopAllEffects();
  EXPECT_EQ(sounds("stopAll").size(), 1u);
  EXPECT_TRUE(sounds("stop").empty()) << "one call for all, not one per id";

  // Without an audio engine nothing happens.
  engine::services().audio = nullptr;
  // The count of stopAll events stays at 1, since this call has no engine to reach. TearDown puts
  // the saved services back, so the null pointer does not outlast the test.
  kit::stopAllEffects();
  EXPECT_EQ(sounds("stopAll").size(), 1u);
}

}  // namespace
