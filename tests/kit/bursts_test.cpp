#include "app/kit/bursts.h"

#include <gtest/gtest.h>

#include "kit_fixture.h"
#include "platform/common/scene_dump.h"

namespace {

using kittest::kB;
using kittest::KitLevel;
using kittest::kSx;
using kittest::kSy;

class BurstTest : public kittest::KitTest {};

void expectPlaced(const engine::ParticleSystem* burst, const kit::BurstPlace& place,
                  const char* file) {
  ASSERT_NE(burst, nullptr);
  nlohmann::json fields;
  fields = platform::ownFields(*burst);
  EXPECT_EQ(fields.value("image", ""), file);
  EXPECT_FLOAT_EQ(burst->getPositionX(), place.at.x * kSx);
  EXPECT_FLOAT_EQ(burst->getPositionY(), place.at.y * kSy);
  EXPECT_EQ(burst->getZOrder(), place.z);
  const bool uniform = place.scale == kit::BurstScale::Uniform;
  EXPECT_FLOAT_EQ(burst->getScaleX(), uniform ? kB : kSx);
  EXPECT_FLOAT_EQ(burst->getScaleY(), uniform ? kB : kSy);
}

TEST_F(BurstTest, TheBuildStepMakesEachLevelsBurstsStoppedAndPlaced) {
  for (const kit::StoredBursts& row : kit::kStoredBursts) {
    SCOPED_TRACE(row.level);
    KitLevel* level = runLevel([&](KitLevel& l) { l.burstRow = &row; });
    expectPlaced(level->smallBurst, row.small, kit::kSmallBurstFile);
    EXPECT_FALSE(level->smallBurst->isActive());
    if (row.hasCompletion) {
      expectPlaced(level->bigBurst, row.completion, kit::kCompletionBurstFile);
      EXPECT_FALSE(level->bigBurst->isActive());
    } else {
      EXPECT_EQ(kit::addCompletionBurst(level, row), nullptr);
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

  level->particle_Small();
  EXPECT_TRUE(level->smallBurst->isActive());
  EXPECT_EQ(level->smallBurst->getElapsed(), 0.0f) << "from the beginning";
  EXPECT_EQ(level->smallBurst->getParticleCount(), 0u);
  seconds(0.8);
  EXPECT_TRUE(level->smallBurst->isActive()) << "a full second of emission again";
  EXPECT_EQ(playedFiles().size(), 2u);

  kit::stepFeedback(level->smallBurst, "particle_Big1.mp3");
  EXPECT_EQ(playedFiles().back(), "particle_Big1.mp3") << "level 11's sound";
}

TEST_F(BurstTest, StoredCompletionNavigatesTwoSecondsLaterAndRunsOnce) {
  for (int levelNumber : {2, 8}) {
    SCOPED_TRACE(levelNumber);
    events.clear();
    const kit::StoredBursts& row = levelNumber == 2 ? kit::burstsOf(2) : kit::burstsOf(8);
    KitLevel* level = runLevel([&](KitLevel& l) { l.burstRow = &row; });
    level->setTouchEnabled(true);
    level->scheduleOnce(&KitLevel::particle_Big, 0.5f);
    seconds(1.0);
    ASSERT_EQ(level->completionTimes.size(), 1u);
    EXPECT_EQ(playedFiles(), std::vector<std::string>{"particle_Big1.mp3"});
    EXPECT_TRUE(level->bigBurst->isActive());
    EXPECT_EQ(level->isTouchEnabled(), !row.touchesOffFirst);

    level->particle_Big();  // a second call does nothing
    seconds(3.0);
    EXPECT_EQ(playedFiles().size(), 1u);
    ASSERT_EQ(level->navigateTimes.size(), 1u);
    EXPECT_NEAR(level->navigateTimes[0] - level->completionTimes[0], 2.0, 1.5 * kittest::kFrame);
    level->removeFromParent();
  }
}

TEST_F(BurstTest, NewBurstCompletionsPlayTheirSoundsAndPlaceANewBurst) {
  for (const kit::NewBurst& row : kit::kNewBursts) {
    SCOPED_TRACE(row.level);
    events.clear();
    KitLevel* level = runLevel([&](KitLevel& l) { l.newBurstRow = &row; });
    level->scheduleOnce(&KitLevel::ViewDone, 0.25f);
    seconds(0.5);
    std::vector<std::string> expected;
    for (const char* s : row.sounds)
      if (s) expected.push_back(s);
    EXPECT_EQ(playedFiles(), expected);
    expectPlaced(level->newBurst, row.place, kit::kCompletionBurstFile);
    EXPECT_TRUE(level->newBurst->isActive());
    EXPECT_EQ(level->newBurst->getParent(), level);

    level->ViewDone();
    EXPECT_EQ(level->newBurst, nullptr) << "the second call makes nothing";
    seconds(2.5);
    EXPECT_EQ(playedFiles(), expected);
    ASSERT_EQ(level->navigateTimes.size(), 1u);
    EXPECT_NEAR(level->navigateTimes[0] - level->completionTimes[0], 2.0, 1.5 * kittest::kFrame);
    level->removeFromParent();
  }
}

}  // namespace
