// Feeding: bundles are eaten at the mouth while the finger is still down, the board counts down,
// dragging rests after each meal, a bundle let go elsewhere goes back, and the face follows the
// finger.
#include "horse_fixture.h"

namespace horsetest {
namespace {

using Feeding = HorseTest;

TEST_F(Feeding, OpensHungryWithFiveOnTheBoard) {
  // With no start mark the count covers the session's whole log, so sounds played while the level
  // was opening are included.
  EXPECT_EQ(count("Hprse sound.mp3"), 1u);
  EXPECT_EQ(count("aww the horse seems to be hungry.mp3"), 1u);
  engine::Label* label = level->counterLabel();
  EXPECT_EQ(label->getString(), "5");
  EXPECT_EQ(label->getFontName(), "Zeve");
  EXPECT_EQ(label->getFontSize(), 30.0f);
  EXPECT_EQ(label->getColor(), (engine::Color3B{0, 0, 0}));
  ASSERT_NE(label->getParent(), nullptr);
  EXPECT_EQ(static_cast<engine::Sprite*>(label->getParent())->getImageName(), "phase11_number.png");
  EXPECT_EQ(label->getZOrder(), 5);
  EXPECT_TRUE(level->slideHand()->isVisible());
  EXPECT_FALSE(level->bobHand()->isVisible());
}

TEST_F(Feeding, ABundleAtTheMouthIsEatenAtOnceAndTheBoardCountsDown) {
  ASSERT_TRUE(take(1));
  EXPECT_EQ(level->bundle(1)->getAnchorPoint(), Vec2(1, 0));
  EXPECT_FALSE(level->slideHand()->isVisible());
  const size_t from = mark();
  // The offset must be worked out while the bundle is held: it depends on the corner anchor (1, 0)
  // set by the pick-up, and it brings the box's middle, not the finger, onto the mouth.
  move(fingerOverMouth(1));  // the finger stays down
  EXPECT_EQ(level->foodCount(), 4);
  EXPECT_EQ(level->counterLabel()->getString(), "4");
  // 100 marks the rest after a meal; 0 means no bundle is held, and a held bundle shows its own
  // number.
  EXPECT_EQ(level->dragIndex(), 100);
  EXPECT_EQ(count(kEat, from), 1u);
  EXPECT_EQ(level->bundle(1)->getPosition(), Vec2(384, 384));
  EXPECT_EQ(level->bundle(1)->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_GT(level->part(Part::Lips)->getNumberOfRunningActions(), 0u) << "the lips chew";
  wait(0.25);
  // A bundle at scale 0 no longer counts as covering others when grabPoint looks for a free spot.
  EXPECT_EQ(level->bundle(1)->getScale(), 0.0f);
  up(fingerOverMouth(1));

  // Meals 2 to 5: the board shows each count, "aww good 1.mp3" comes with the second meal.
  const int next[] = {2, 3, 4, 10};
  const char* shown[] = {"3", "2", "1", "0"};
  for (int i = 0; i < 4; ++i) {
    // Longer than the 1.5 s rest, since a touch during it would take nothing and feed would fail.
    wait(1.6);
    // A fresh mark for each meal keeps the count below to that meal alone.
    const size_t meal = mark();
    feed(next[i]);
    EXPECT_EQ(level->counterLabel()->getString(), shown[i]);
    EXPECT_EQ(count(kGood, meal), i == 0 ? 1u : 0u) << "meal " << i + 2;
  }
  EXPECT_EQ(level->foodCount(), 0);
  EXPECT_EQ(count("weldone.mp3"), 1u);
  EXPECT_EQ(count("sparticle.mp3"), 1u);
}

TEST_F(Feeding, DraggingRestsForOneAndAHalfSecondsAfterAMeal) {
  feed(1);
  // In the rest: a touch on a bundle takes nothing, and letting go moves no face part.
  const size_t from = mark();
  wait(0.5);
  move({600, 600});
  // Read after the move above, so the later comparison covers only the touch, the carry and the
  // release.
  const Vec2 pupil = level->part(Part::Pupil)->getPosition();
  down(centre(level->bundle(2)));
  EXPECT_EQ(level->dragIndex(), 100);
  move(fingerOverMouth(2));
  up(fingerOverMouth(2));
  EXPECT_EQ(level->foodCount(), 4);
  EXPECT_EQ(count(kPick, from), 0u);
  EXPECT_EQ(level->part(Part::Pupil)->getPosition(), pupil);
  // Together with the earlier 0.5 s this completes the 1.5 s rest.
  wait(1.0);
  EXPECT_EQ(level->dragIndex(), 0);
  feed(2);
  EXPECT_EQ(level->foodCount(), 3);
}

TEST_F(Feeding, ABundleLetGoAwayFromTheMouthGoesBack) {
  engine::Sprite* b = level->bundle(5);
  const Vec2 home = b->getPosition();
  ASSERT_TRUE(take(5));
  move({700, 600});
  // The position equals the finger's exactly because the held bundle hangs by its anchor.
  EXPECT_EQ(b->getPosition(), Vec2(700, 600));
  up({700, 600});
  EXPECT_EQ(b->getPosition(), home);
  EXPECT_EQ(b->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(level->dragIndex(), 0);
  EXPECT_EQ(level->foodCount(), 5);
  // It can be taken again.
  EXPECT_TRUE(take(5));
}

TEST_F(Feeding, TheFaceFollowsTheFingerALittleAndComesBackOnRelease) {
  const Vec2 t{900, 700};
  down({900, 700});
  // The finger has not travelled since it went down, so the expected shift depends on where it is,
  // not on how far it was dragged.
  move(t);
  struct Follower {
    Part part;
    Vec2 rest;
    float factor;
  };
  const Follower followers[] = {{Part::Pupil, {330, 431}, 0.008f},
                                {Part::Ear, {307, 440}, 0.003f},
                                {Part::Mane, {292, 409}, 0.003f},
                                {Part::Lips, {354, 384}, 0.005f},
                                {Part::Face, {341, 409}, 0.0015f}};
  for (const Follower& f : followers) {
    const Vec2 at = level->part(f.part)->getPosition();
    // For the pupil, 330 + (900 - 330) * 0.008 = 334.56.
    EXPECT_NEAR(at.x, f.rest.x + (t.x - f.rest.x) * f.factor, 1e-3f) << int(f.part);
    EXPECT_NEAR(at.y, f.rest.y + (t.y - f.rest.y) * f.factor, 1e-3f) << int(f.part);
  }
  EXPECT_EQ(level->part(Part::Eye)->getPosition(), Vec2(331, 431)) << "the eye stays";
  EXPECT_EQ(level->part(Part::EyeBlink)->getPosition(), Vec2(330, 431)) << "the blink stays";
  up(t);
  // Compared exactly: release must restore the rest position itself, leaving no remainder to build
  // up over touches.
  for (const Follower& f : followers)
    EXPECT_EQ(level->part(f.part)->getPosition(), f.rest) << int(f.part);
}

}  // namespace
}  // namespace horsetest
