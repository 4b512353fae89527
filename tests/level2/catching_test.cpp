// Level 2's catching: the catch line, the five basket slots, eggs that miss and splat, and the
// basket that moves only under a finger that took it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "egg_fixture.h"

namespace eggtest {
namespace {

using engine::Vec2;

// Frames until the egg is gone from the level (removed below the screen); false when it is not
// gone within `seconds`.
bool waitUntilGone(pmtest::GameSession& session, Phase2_Egg* level, int tag, double seconds = 4.0) {
  for (int i = 0; i < int(seconds * 60); ++i) {
    if (!level->getChildByTag(tag)) return true;
    session.frames(1);
  }
  return !level->getChildByTag(tag);
}

struct CatchCase {
  const char* name;
  float dx;  // from the strip's centre
  float y;   // where the egg starts falling
  bool caught;
  float slotDx;  // the slot's x offset from the basket, when caught
};

TEST_F(EggTest, AnEggCountsOnlyWhereItMeetsTheStripAboveTheCatchLine) {
  quiet();
  // The strip is 277.2 wide, an egg 40 (48 while it sways): they meet while the egg's centre is
  // within 158.6 of the strip's centre. The strip stands 18 to the right of the basket until the
  // basket is dragged.
  const CatchCase cases[] = {
      {"straight into the middle", 0, 420, true, 18},
      {"near the right end: the offset is held to 50", 120, 420, true, 50},
      {"near the left end: the offset is held to -50", -140, 420, true, -50},
      {"beside the strip", 168, 420, false, 0},
      {"meets the strip only below the line", 0, 339, false, 0},
  };
  const float basketX = basketFront()->getPositionX();
  for (const CatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t from = mark();
    const int filledBefore = int(std::count_if(egg->caughtTags().begin(), egg->caughtTags().end(),
                                               [](int t) { return t != 0; }));
    engine::Node* dropped = dropEggAt({stripX() + c.dx, c.y});
    const int tag = dropped->getTag();
    const int slot = waitForCatch(tag, 2.5);
    if (!c.caught) {
      EXPECT_EQ(slot, -1);
      ASSERT_TRUE(waitUntilGone(*session, egg, tag));
      EXPECT_EQ(countPlayed(kInBasket, from), 0u);
      run("wait 0.3");
      EXPECT_EQ(countPlayed(kSplat, from), 1u);
      continue;
    }
    ASSERT_EQ(slot, filledBefore) << "the first empty slot takes the egg";
    EXPECT_EQ(countPlayed(kInBasket, from), 1u);
    EXPECT_EQ(dropped->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(dropped->getZOrder(), 3);
    EXPECT_FLOAT_EQ(dropped->getScaleX(), 0.99f);
    const Vec2 offset = egg->caughtOffsets()[size_t(slot)];
    EXPECT_FLOAT_EQ(offset.x, c.slotDx);
    EXPECT_FLOAT_EQ(dropped->getPositionX(), basketX + c.slotDx);
    EXPECT_FLOAT_EQ(dropped->getPositionY(), offset.y - 15);
    // The egg was above the catch line when it met the strip: h = its y then − (−30) − 40.
    EXPECT_GT(offset.y + 10, catchLine());
    // The small burst plays where the egg went in.
    EXPECT_FLOAT_EQ(smallBurst()->getPositionX(), basketX + c.slotDx);
    EXPECT_FLOAT_EQ(smallBurst()->getPositionY(), offset.y);
    EXPECT_TRUE(smallBurst()->isActive());
    EXPECT_EQ(countPlayed(kStep, from), 1u);
    // A caught egg stays in the basket: it is never removed and never splats.
    run("wait 1");
    EXPECT_EQ(egg->getChildByTag(tag), dropped);
    EXPECT_EQ(countPlayed(kSplat, from), 0u);
  }
}

// The basket's picture: its opening is 277 wide about the basket's middle (x 373..651 while the
// basket stands at 512), its rim 156 from the middle on either side.
constexpr float kOpeningHalf = 138;
constexpr float kBasketHalf = 156;

TEST_F(EggTest, AnEggFallingIntoAnyPartOfTheOpeningIsCaughtAndNoneBesideTheBasket) {
  quiet();
  struct Case {
    const char* name;
    float dx;  // from the basket's middle
    bool caught;
  };
  const Case cases[] = {
      {"its middle just inside the left end of the opening", -kOpeningHalf + 2, true},
      {"over the left part of the opening", -kOpeningHalf * 0.7f, true},
      {"its middle just inside the right end of the opening", kOpeningHalf - 2, true},
      {"beside the basket on the left", -kBasketHalf - 25, false},
      {"beside the basket on the right", kBasketHalf + 40, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float basketX = basketFront()->getPositionX();
    const int tag = dropEggAt({basketX + c.dx, 420})->getTag();
    const int slot = waitForCatch(tag, 2.5);
    EXPECT_EQ(slot >= 0, c.caught);
    if (!c.caught) {
      EXPECT_TRUE(waitUntilGone(*session, egg, tag));
    }
  }
}

TEST_F(EggTest, FiveSlotsFillInOrderAndLaterEggsSplat) {
  quiet();
  run("wait 2");  // past the protected prompt
  std::vector<int> tags;
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE("egg " + std::to_string(i + 1));
    const int tag = dropEggAt({stripX() + float(i * 20 - 40), 420})->getTag();
    ASSERT_EQ(waitForCatch(tag), i);
    tags.push_back(tag);
    if (i < 4) {
      EXPECT_TRUE(egg->isTouchEnabled());
      EXPECT_TRUE(egg->isScheduled(&Phase2_Egg::Sound_Careful));
    }
  }
  EXPECT_EQ(std::vector<int>(egg->caughtTags().begin(), egg->caughtTags().end()), tags);
  // The fifth egg ends the play: no touches, no more hens or warnings, the completion 0.5 s on.
  EXPECT_FALSE(egg->isTouchEnabled());
  EXPECT_FALSE(egg->isScheduled(&Phase2_Egg::Create_Hen));
  EXPECT_FALSE(egg->isScheduled(&Phase2_Egg::Sound_Careful));
  EXPECT_TRUE(egg->isScheduled(&Phase2_Egg::View_Done_Particle));

  // A sixth egg straight into the full basket falls through and splats 0.2 s after it is gone.
  const size_t from = mark();
  const int sixth = dropEggAt({stripX(), 420})->getTag();
  EXPECT_EQ(waitForCatch(sixth, 1.0), -1);
  ASSERT_TRUE(waitUntilGone(*session, egg, sixth));
  const double goneAt = now();
  EXPECT_EQ(countPlayed(kInBasket, from), 0u);
  run("wait 0.3");
  const auto splats = session->plays({kSplat}, from);
  ASSERT_EQ(splats.size(), 1u);
  EXPECT_NEAR(splats.front()["t"].get<double>() - goneAt, 0.2, 0.02);
}

TEST_F(EggTest, AnEggInTheBasketCountsOnceWhileTheBasketCarriesIt) {
  quiet();
  const int tag = dropEggAt({stripX(), 420})->getTag();
  ASSERT_EQ(waitForCatch(tag), 0);
  const Vec2 offset = egg->caughtOffsets()[0];
  const size_t from = mark();

  // Carry the basket to the right and back: the egg rides with it, over the strip all the time.
  run("down 1 512 150\nmove 1 700 150\nwait 0.5\nmove 1 400 150\nwait 0.5");
  EXPECT_FLOAT_EQ(basketFront()->getPositionX(), 400);
  EXPECT_FLOAT_EQ(basketBack()->getPositionX(), 400);
  EXPECT_FLOAT_EQ(catchStrip()->getPositionX(), 410);
  EXPECT_FLOAT_EQ(catchStrip()->getPositionY(), 330);
  engine::Node* carried = egg->getChildByTag(tag);
  ASSERT_NE(carried, nullptr);
  EXPECT_FLOAT_EQ(carried->getPositionX(), 400 + offset.x);
  EXPECT_FLOAT_EQ(carried->getPositionY(), offset.y);
  EXPECT_EQ(countPlayed(kInBasket, from), 0u);
  EXPECT_EQ(std::count(egg->caughtTags().begin(), egg->caughtTags().end(), tag), 1);
  EXPECT_EQ(std::count(egg->caughtTags().begin(), egg->caughtTags().end(), 0), 4);
}

TEST_F(EggTest, OnlyATouchThatStartsOnTheBasketMovesIt) {
  quiet();
  const Vec2 left = leftArrow()->getPosition();
  EXPECT_GT(leftArrow()->getNumberOfRunningActions(), 0u);

  // A touch beside the basket: nothing moves, the arrows keep pulsing.
  size_t from = mark();
  run("down 1 150 150\nmove 1 300 150\nmove 1 800 150\nup 1 800 150");
  EXPECT_FLOAT_EQ(basketFront()->getPositionX(), 512);
  EXPECT_EQ(countPlayed(kPick, from), 0u);
  EXPECT_EQ(leftArrow()->getPosition(), left);
  EXPECT_GT(leftArrow()->getNumberOfRunningActions(), 0u);
  // Every move writes the touch point to the log.
  size_t moveLines = 0;
  for (const auto& e : session->since(from, "log"))
    moveLines +=
        e.value("text", "") == "POSX*300,POSY*150" || e.value("text", "") == "POSX*800,POSY*150";
  EXPECT_EQ(moveLines, 2u);

  // A touch on the basket: the pick sound, the arrows go for good, the basket does not move yet.
  from = mark();
  run("down 1 520 100");
  EXPECT_EQ(countPlayed(kPick, from), 1u);
  EXPECT_TRUE(egg->isDragging());
  EXPECT_FLOAT_EQ(basketFront()->getPositionX(), 512);
  for (engine::Sprite* arrow : {leftArrow(), rightArrow()}) {
    EXPECT_EQ(arrow->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(arrow->getPositionX(), 100000);
    EXPECT_FLOAT_EQ(arrow->getPositionY(), 100000);
  }
  // It follows the finger's x while the finger stays down, and stays where it was let go.
  run("move 1 250 400\nup 1 250 400\ndown 1 900 150\nmove 1 950 150");
  EXPECT_FLOAT_EQ(basketFront()->getPositionX(), 250);
  EXPECT_FLOAT_EQ(basketFront()->getPositionY(), -30);
  EXPECT_FALSE(egg->isDragging());
  // A new touch on the basket in its new place: the arrows stay away.
  run("down 1 250 150\nmove 1 260 150\nup 1 260 150\nwait 1");
  EXPECT_FLOAT_EQ(basketFront()->getPositionX(), 260);
  EXPECT_FLOAT_EQ(leftArrow()->getPositionX(), 100000);
}

}  // namespace
}  // namespace eggtest
