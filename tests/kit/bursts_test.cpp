/*
 * Checks the particle bursts that mark a finished step or a finished level, row by row against the
 * kit's two tables. Stored bursts are built stopped along with the level and set off later; new
 * bursts are made at the moment of completion. Each test gives a KitLevel its table row, lets time
 * pass with seconds(), and then reads the sounds played and the completion and navigation times
 * the level noted. Either kind of completion must take effect once and lead to navigation two
 * seconds later.
 */
#include "app/kit/bursts.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "kit_fixture.h"
#include "platform/common/scene_dump.h"

namespace {

using kittest::kB;
using kittest::KitLevel;
using kittest::kSx;
using kittest::kSy;

class BurstTest : public kittest::KitTest {};

// Where a burst must stand: design point, z-order and whether it is scaled uniformly by b.
struct Place {
  // Design units: expectPlaced() multiplies x by kSx and y by kSy before comparing.
  float x, y;
  int z;
  bool uniform = false;
  bool placedAtUse = false;  // the level moves it at each use: only z and scale are fixed
};

void expectPlaced(const engine::ParticleSystem* burst, const Place& place, const char* file) {
  ASSERT_NE(burst, nullptr);
  nlohmann::json fields;
  // The picture's file is read from the scene dump's fields. A missing entry reads as an empty
  // name and fails the comparison.
  fields = platform::ownFields(*burst);
  EXPECT_EQ(fields.value("image", ""), file);
  if (!place.placedAtUse) {
    EXPECT_FLOAT_EQ(burst->getPositionX(), place.x * kSx);
    EXPECT_FLOAT_EQ(burst->getPositionY(), place.y * kSy);
  }
  EXPECT_EQ(burst->getZOrder(), place.z);
  EXPECT_FLOAT_EQ(burst->getScaleX(), place.uniform ? kB : kSx);
  EXPECT_FLOAT_EQ(burst->getScaleY(), place.uniform ? kB : kSy);
}

struct StoredCase {
  int level;
  Place small;
  bool hasCompletion;
  Place completion;
};

// Levels 3 and 13 store no completion burst; theirs is made when needed and is checked with the
// new bursts below. Their step burst has no fixed point, so the zeros for x and y are not
// compared.
const StoredCase kStoredCases[] = {
    {2, {512, 384, 10}, true, {512, 768, 10}},    {3, {0, 0, 3, false, true}, false, {}},
    {7, {512, 384, 100}, true, {512, 768, 100}},  {8, {512, 384, 10}, true, {512, 768, 100}},
    {9, {512, 384, 100}, true, {512, 768, 100}},  {11, {512, 384, 100}, true, {512, 768, 100}},
    {12, {640, 426, 100}, true, {512, 768, 100}}, {13, {0, 0, 11, true, true}, false, {}},
};

TEST_F(BurstTest, TheBuildStepMakesEachLevelsBurstsStoppedAndPlaced) {
  // Looking up each expected level cannot reveal a row that exists only in the kit's table;
  // comparing the counts does.
  EXPECT_EQ(std::size(kit::kStoredBursts), std::size(kStoredCases)) << "a level too many or few";
  for (const StoredCase& c : kStoredCases) {
    SCOPED_TRACE(c.level);
    const kit::StoredBursts* row =
        kittest::findRow(kit::kStoredBursts, [&](const auto& r) { return r.level == c.level; });
    ASSERT_NE(row, nullptr);
    KitLevel* level = runLevel([&](KitLevel& l) { l.burstRow = row; });
    expectPlaced(level->smallBurst, c.small, "Particle_Task_Complete.plist");
    EXPECT_FALSE(level->smallBurst->isActive());
    if (c.hasCompletion) {
      expectPlaced(level->bigBurst, c.completion, "View_Done_Particle.plist");
      EXPECT_FALSE(level->bigBurst->isActive());
    } else {
      EXPECT_EQ(level->bigBurst, nullptr);
      // Asking directly for a burst the row does not have gives null too, so callers must allow
      // for it.
      EXPECT_EQ(kit::addCompletionBurst(level, *row), nullptr);
    }
    level->removeFromParent();
  }
}

TEST_F(BurstTest, StepFeedbackPlaysItsSoundAndARunningBurstStartsOver) {
  KitLevel* level = runLevel([](KitLevel& l) { l.burstRow = &kit::burstsOf(7); });
  level->particle_Small();
  EXPECT_EQ(playedFiles(), std::vector<std::string>{"particle_small.mp3"});
  seconds(0.5);
  ASSERT_TRUE(level->smallBurst->isActive());
  ASSERT_GT(level->smallBurst->getParticleCount(), 0u);
  EXPECT_NEAR(level->smallBurst->getElapsed(), 0.5, 0.05);

  // The restart must take effect at once, before another frame: elapsed time and particle count
  // are both back at zero.
  level->particle_Small();
  EXPECT_TRUE(level->smallBurst->isActive());
  EXPECT_EQ(level->smallBurst->getElapsed(), 0.0f) << "from the beginning";
  EXPECT_EQ(level->smallBurst->getParticleCount(), 0u);
  // Emission lasts one second. Without the restart 0.5 + 0.8 = 1.3 seconds would have passed and
  // the burst would have stopped.
  seconds(0.8);
  EXPECT_TRUE(level->smallBurst->isActive()) << "a full second of emission again";
  EXPECT_EQ(playedFiles().size(), 2u);

  kit::stepFeedback(level->smallBurst, "particle_Big1.mp3");
  EXPECT_EQ(playedFiles().back(), "particle_Big1.mp3") << "level 11's sound";
}

TEST_F(BurstTest, StoredCompletionNavigatesTwoSecondsLaterAndRunsOnce) {
  // Levels 2 and 9 switch touches off first; level 8 leaves them on.
  const struct {
    int level;
    bool touchesStayOn;
  } cases[] = {{2, false}, {8, true}, {9, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    // The sounds are compared as a full list, so those of the previous row must go first.
    events.clear();
    const kit::StoredBursts& row =
        *kittest::findRow(kit::kStoredBursts, [&](const auto& r) { return r.level == c.level; });
    KitLevel* level = runLevel([&](KitLevel& l) { l.burstRow = &row; });
    level->setTouchEnabled(true);
    level->scheduleOnce(&KitLevel::particle_Big, 0.5f);
    seconds(1.0);
    ASSERT_EQ(level->completionTimes.size(), 1u);
    EXPECT_EQ(playedFiles(), std::vector<std::string>{"particle_Big1.mp3"});
    EXPECT_TRUE(level->bigBurst->isActive());
    EXPECT_EQ(level->isTouchEnabled(), c.touchesStayOn);

    // Comes about half a second after the first call. Had it counted, a second navigation would
    // fall within the three seconds that follow, and the count below would be 2.
    level->particle_Big();  // a second call does nothing
    seconds(3.0);
    EXPECT_EQ(playedFiles().size(), 1u);
    ASSERT_EQ(level->navigateTimes.size(), 1u);
    // Timers fire on frame boundaries, hence the allowance of one and a half frames.
    EXPECT_NEAR(level->navigateTimes[0] - level->completionTimes[0], 2.0, 1.5 * kittest::kFrame);
    level->removeFromParent();
  }
}

struct NewCase {
  int level;
  // In the order in which they must be played; level 13 completes in silence.
  std::vector<std::string> sounds;
  Place place;
};

TEST_F(BurstTest, NewBurstCompletionsPlayTheirSoundsAndPlaceANewBurst) {
  const NewCase cases[] = {
      {1, {"sparticle.mp3"}, {512, 684, 20}},
      {4, {"weldone.mp3", "sparticle.mp3"}, {512, 684, 20}},
      {10, {"weldone.mp3", "sparticle.mp3"}, {512, 684, 20}},
      {14, {"weldone.mp3", "sparticle.mp3"}, {512, 684, 20}},
      {3, {"particle_Big2.mp3"}, {512, 768, 25}},
      {5, {"particle_Big1.mp3"}, {512, 768, 100}},
      {6, {"particle_Big1.mp3"}, {512, 768, 100, true}},
      {13, {}, {512, 768, 100}},
  };
  EXPECT_EQ(std::size(kit::kNewBursts), std::size(cases)) << "a level too many or few";
  for (const NewCase& c : cases) {
    SCOPED_TRACE(c.level);
    events.clear();
    const kit::NewBurst* row =
        kittest::findRow(kit::kNewBursts, [&](const auto& r) { return r.level == c.level; });
    ASSERT_NE(row, nullptr);
    KitLevel* level = runLevel([&](KitLevel& l) { l.newBurstRow = row; });
    level->scheduleOnce(&KitLevel::ViewDone, 0.25f);
    seconds(0.5);
    EXPECT_EQ(playedFiles(), c.sounds);
    expectPlaced(level->newBurst, c.place, "View_Done_Particle.plist");
    EXPECT_TRUE(level->newBurst->isActive());
    EXPECT_EQ(level->newBurst->getParent(), level);

    // Called a quarter of a second after the first. The level's field now holds null, the result
    // of this call, and the 2.5 seconds below are long enough for a second navigation to show up
    // if one had been started.
    level->ViewDone();
    EXPECT_EQ(level->newBurst, nullptr) << "the second call makes nothing";
    seconds(2.5);
    EXPECT_EQ(playedFiles(), c.sounds);
    ASSERT_EQ(level->navigateTimes.size(), 1u);
    EXPECT_NEAR(level->navigateTimes[0] - level->completionTimes[0], 2.0, 1.5 * kittest::kFrame);
    level->removeFromParent();
  }
}

}  // namespace
