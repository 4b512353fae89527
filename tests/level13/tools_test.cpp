// Picking the tools: which ones can be taken, what a pick plays, and how a tool that is let go
// away from its target goes back to its place.
#include "wash_fixture.h"

namespace washtest {
namespace {

using Tools = WashTest;

TEST_F(Tools, OnlyTheToolsAtFullBrightnessCanBeTakenAtTheStart) {
  open();
  // Indexed by tool number. The two entries at 157 are the towel and the shower, which the loop
  // below tries to take.
  const std::array<uint8_t, 5> opacity{255, 255, 157, 255, 157};
  for (int t = 0; t < 5; ++t) EXPECT_EQ(resting(t)->getOpacity(), opacity[size_t(t)]) << t;

  for (int dimmed : {kTowel, kShower}) {
    SCOPED_TRACE(dimmed);
    const size_t from = mark();
    down(kHomes[size_t(dimmed)]);
    // The drag matters as much as the touch: a tool that had been taken would follow the finger
    // here and leave its spot far off the screen.
    move(kHomes[size_t(dimmed)] + Vec2(-200, 250));
    EXPECT_TRUE(resting(dimmed)->isVisible());
    EXPECT_EQ(moving(dimmed)->getPosition(), Vec2(10000, 10000)) << "never taken up";
    up(kHomes[size_t(dimmed)] + Vec2(-200, 250));
    EXPECT_TRUE(played(from).empty()) << "a touch on a dimmed tool plays nothing";
  }
}

struct FirstPick {
  int tool;
  const char* prompt;  // null: the tap sound alone
};

// GoogleTest finds this overload by argument-dependent lookup and prints the tool number for a
// failing case instead of the struct's raw bytes.
void PrintTo(const FirstPick& c, std::ostream* os) {
  *os << "tool " << c.tool;
}

class FirstPicks : public WashTest, public ::testing::WithParamInterface<FirstPick> {};

// Picks the same tool twice and compares the whole list of sounds each time, so an extra, missing
// or reordered sound fails as well.
TEST_P(FirstPicks, TheFirstPickPlaysTheToolsPromptAndLaterPicksOnlyTheTap) {
  const FirstPick& c = GetParam();
  open();
  wait(0.6);  // the intro line is playing
  const nlohmann::json intro = session->playOf("Lv13_aww this vehicle is dirty.mp3");
  // Stops here on a null event, because reading its id further down would throw.
  ASSERT_FALSE(intro.is_null());

  size_t from = mark();
  down(kHomes[size_t(c.tool)]);
  std::vector<std::string> expected{"lv13_tap button.mp3"};
  if (c.prompt) expected.push_back(c.prompt);
  std::vector<std::string> files;
  for (const Played& p : played(from)) files.push_back(p.file);
  EXPECT_EQ(files, expected);
  bool introStopped = false;
  // Stops are matched by the id of the one playing sound, not by file name.
  for (const auto& s : sounds("stop", from))
    introStopped |= s.value("id", 0u) == intro.value("id", 0u);
  EXPECT_TRUE(introStopped) << "a pick cuts the intro line";
  up(kAway);

  // A fresh mark leaves the first pick's prompt out of the second list.
  from = mark();
  down(kHomes[size_t(c.tool)]);
  up(kAway);
  files.clear();
  for (const Played& p : played(from)) files.push_back(p.file);
  EXPECT_EQ(files, std::vector<std::string>{"lv13_tap button.mp3"});
}

INSTANTIATE_TEST_SUITE_P(AvailableTools, FirstPicks,
                         ::testing::Values(FirstPick{kSoap, "wash it with soap.mp3"},
                                           FirstPick{kPanel, nullptr},
                                           FirstPick{kWheel, "place the wheel.mp3"}));

TEST_F(Tools, APromptCutsThePromptBeforeIt) {
  open();
  down(kHomes[kSoap]);
  up(kAway);
  const nlohmann::json soapPrompt = session->playOf("wash it with soap.mp3");
  // Marked after the soap is released, so only a stop caused by picking the wheel counts.
  const size_t from = mark();
  down(kHomes[kWheel]);
  ASSERT_EQ(countPlayed("place the wheel.mp3", from), 1u);
  bool stopped = false;
  for (const auto& s : sounds("stop", from))
    stopped |= s.value("id", 0u) == soapPrompt.value("id", 0u);
  EXPECT_TRUE(stopped);
  up(kAway);
}

class LetGo : public WashTest, public ::testing::WithParamInterface<int> {};

// Each tool has a resting sprite with a shadow and a separate moving sprite. A pick hides the
// first two and brings in the third; a release away from the target must undo all of that.
TEST_P(LetGo, AToolLetGoAwayFromItsTargetGoesBackToItsPlace) {
  const int tool = GetParam();
  open();
  down(kHomes[size_t(tool)]);
  EXPECT_FALSE(resting(tool)->isVisible());
  EXPECT_FALSE(shadow(tool)->isVisible());
  EXPECT_NEAR(moving(tool)->getPositionX(), kHomes[size_t(tool)].x, 0.01f);
  EXPECT_NEAR(moving(tool)->getPositionY(), kHomes[size_t(tool)].y, 0.01f);
  move(kAway);
  EXPECT_EQ(moving(tool)->getPosition(), kAway) << "the finger holds the bottom-right corner";
  // With this anchor the sprite's position is its bottom-right corner, so the tool lies up and to
  // the left of the finger.
  EXPECT_EQ(moving(tool)->getAnchorPoint(), Vec2(1, 0));
  up(kAway);

  EXPECT_EQ(moving(tool)->getPosition(), kParked);
  EXPECT_TRUE(resting(tool)->isVisible());
  EXPECT_TRUE(shadow(tool)->isVisible());
  EXPECT_EQ(resting(tool)->getPosition(), kHomes[size_t(tool)]);
  // A tool whose chore is done rests at 125, so 255 shows that the release did not count as
  // finishing it.
  EXPECT_EQ(resting(tool)->getOpacity(), 255) << "the stage is as it was";
  // The fitted wheel and trolley front stay at scale 0 until their tool reaches its place, then
  // grow to 1.
  EXPECT_EQ(tyre1()->getScale(), 0.0f);
  EXPECT_EQ(panel()->getScaleX(), 0.0f);
  EXPECT_TRUE(dirt()->isVisible());

  // It can be taken again.
  const size_t from = mark();
  down(kHomes[size_t(tool)]);
  EXPECT_EQ(countPlayed("lv13_tap button.mp3", from), 1u);
  up(kAway);
}

// Only these three can be picked on a freshly opened level.
INSTANTIATE_TEST_SUITE_P(AvailableTools, LetGo, ::testing::Values(kSoap, kPanel, kWheel));

TEST_F(Tools, TheShowerSoundsAndSpraysFromThePickToTheRelease) {
  open();
  // The shower is dimmed until the soap's chore is done, so it could not be picked without this.
  soapTheTruck();
  ASSERT_EQ(resting(kShower)->getOpacity(), 255);
  const size_t from = mark();
  down(kHomes[kShower]);
  const nlohmann::json loop = session->playOf("shower.mp3", from);
  ASSERT_FALSE(loop.is_null());
  EXPECT_TRUE(loop.value("loop", false));
  EXPECT_TRUE(spray()->isActive());
  move({700, 600});
  const Rect box = moving(kShower)->boundingBox();
  EXPECT_EQ(spray()->getPosition(), Vec2(box.minX() + 30, box.midY()));
  up({700, 600});
  bool stopped = false;
  for (const auto& s : sounds("stop", from)) stopped |= s.value("id", 0u) == loop.value("id", 0u);
  EXPECT_TRUE(stopped);
  EXPECT_FALSE(spray()->isActive());
}

TEST_F(Tools, RubSoundsStartAtMostOnceEvery0_7SecondsAndStopWithTheFinger) {
  open();
  const size_t from = mark();
  // About two seconds of rubbing over the truck.
  carry(kSoap, zigzag({470, 380}), 6, false);
  const double rubbing = now();
  std::vector<double> starts;
  for (const Played& p : played(from))
    if (p.file == "soap scrub.mp3") starts.push_back(p.t);
  // With fewer than two starts the spacing loop below would check nothing.
  ASSERT_GE(starts.size(), 2u);
  for (size_t i = 1; i < starts.size(); ++i) EXPECT_GE(starts[i] - starts[i - 1], 0.7 - 1e-6);
  // Starts at least 0.7 s apart fit at most elapsed / 0.7 + 1 times: in 1.5 s that is 3.14, so
  // three, at 0, 0.7 and 1.4 s.
  EXPECT_LE(double(starts.size()), (rubbing - starts.front()) / 0.7 + 1);

  // Overwritten by each scrub in turn, so it ends as the id of the latest one, the sound the lift
  // has to stop.
  uint32_t lastRub = 0;
  for (const auto& e : sounds("play", from))
    if (e.value("file", "") == "soap scrub.mp3") lastRub = e.value("id", 0u);
  const size_t lifted = mark();
  up(lastFinger);
  bool stopped = false;
  for (const auto& s : sounds("stop", lifted)) stopped |= s.value("id", 0u) == lastRub;
  EXPECT_TRUE(stopped) << "lifting the finger stops the rub sound";
}

}  // namespace
}  // namespace washtest
