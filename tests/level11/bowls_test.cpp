// Carrying the bowls: a bowl let go away from every feeding spot jumps back to the shelf, its
// shadow on the floor line fades and narrows with the height, a spot takes one bowl only, and one
// finger carries one bowl.
#include "cat_fixture.h"

namespace cattest {
namespace {

using Bowls = CatTest;

TEST_F(Bowls, ABowlLetGoAwayFromTheSpotsJumpsBackHomeAndCanBeTakenAgain) {
  Phase11_Cat* l = open();
  wait(1.0);
  engine::Sprite* bowl = this->bowl(1);
  const size_t from = mark();
  down(centre(bowl));
  EXPECT_EQ(countPlayed("Lv11_tap button.mp3", from), 1u);
  EXPECT_EQ(bowl->getZOrder(), 100);
  EXPECT_GT(hintHand()->getPositionX(), 10000) << "the hint is parked";
  move({500, 500});
  EXPECT_EQ(bowl->getPosition(), Vec2(500, 420));
  up({500, 500});
  EXPECT_EQ(bowl->getZOrder(), 5);
  EXPECT_GT(bowlShadow(1)->getPositionX(), 10000);
  wait(0.25);
  EXPECT_EQ(bowl->getPosition(), kBowlHomes[1]);
  EXPECT_FALSE(l->isPlaced(1));
  EXPECT_EQ(hintHand()->getNumberOfRunningActions(), 0u) << "the hint does not come back";

  feed(1, 2);
  EXPECT_TRUE(l->isPlaced(1));
}

struct Height {
  float bowlY;
  int opacity;    // expected, or -1: left as it was
  float scaleX;   // expected, or 0: left as it was
  float shadowY;  // where the shadow lies
};

class ShadowHeights : public CatTest, public ::testing::WithParamInterface<Height> {};

TEST_P(ShadowHeights, TheCarriedBowlsShadowFadesAndNarrowsWithHeight) {
  const Height& h = GetParam();
  ASSERT_NE(open(), nullptr);
  wait(1.0);
  down(centre(bowl(0)));
  move({950, 450});  // a first height: 270 above the floor line
  engine::Sprite* shadow = bowlShadow(0);
  const uint8_t opacityBefore = shadow->getOpacity();
  const float scaleBefore = shadow->getScaleX();
  move({950, h.bowlY + kBelowFinger});
  EXPECT_EQ(shadow->getPositionX(), 950);
  EXPECT_FLOAT_EQ(shadow->getPositionY(), h.shadowY);
  EXPECT_EQ(shadow->getOpacity(), h.opacity < 0 ? opacityBefore : uint8_t(h.opacity));
  EXPECT_FLOAT_EQ(shadow->getScaleX(), h.scaleX == 0 ? scaleBefore : h.scaleX);
  up({950, h.bowlY + kBelowFinger});
}

INSTANTIATE_TEST_SUITE_P(
    Heights, ShadowHeights,
    ::testing::Values(Height{420, 63, 100.0f / 320, 100},  // high: faint and narrow
                      Height{180, 255, 0, 100},            // 80 up: full, the width stays
                      Height{110, -1, 0, 85}));            // near the floor: 25 below the bowl

TEST_F(Bowls, ASpotTakesOneBowlOnly) {
  Phase11_Cat* l = open();
  wait(1.0);
  feed(0, 0);
  ASSERT_TRUE(l->isPlaced(0));
  const size_t from = mark();
  feed(1, 0);
  EXPECT_FALSE(l->isPlaced(1));
  EXPECT_EQ(countPlayed("Ph11_Cat_eat.mp3", from), 0u);
  wait(0.3);
  EXPECT_EQ(bowl(1)->getPosition(), kBowlHomes[1]) << "back on the shelf";
}

struct Drop {
  int bowl, spot, z;
};

class Drops : public CatTest, public ::testing::WithParamInterface<Drop> {};

TEST_P(Drops, ABowlOnASpotFeedsThatSpotsCat) {
  const Drop& d = GetParam();
  Phase11_Cat* l = open();
  wait(5.0);  // past the opening lines
  const size_t from = mark();
  feed(d.bowl, d.spot);
  engine::Sprite* bowl = this->bowl(d.bowl);
  ASSERT_TRUE(l->isPlaced(d.bowl));
  EXPECT_EQ(bowl->getPosition(), kSpots[d.spot]);
  EXPECT_EQ(bowl->getZOrder(), d.z);
  EXPECT_EQ(bowlShadow(d.bowl)->getPosition(), kSpots[d.spot] - Vec2(0, 25));
  EXPECT_GT(spot(d.spot)->getPositionX(), 10000) << "the spot is gone";
  EXPECT_EQ(countPlayed("Ph11_cup & plates drag down sparkle.mp3", from), 1u);
  const nlohmann::json eat = session->playOf("Ph11_Cat_eat.mp3", from);
  ASSERT_FALSE(eat.is_null());
  EXPECT_TRUE(eat.value("loop", false));
  EXPECT_TRUE(l->cat(d.spot).fed);
  wait(0.55);
  EXPECT_EQ(countAnyOf(kEnjoyingLines, from), 1u);
}

INSTANTIATE_TEST_SUITE_P(Spots, Drops,
                         ::testing::Values(Drop{0, 0, 100}, Drop{2, 1, 60}, Drop{1, 2, 80}));

// A bowl let go over cat 3's back jumps home from there; touched at once, it is taken again and
// the cat under it reacts too.
TEST_F(Bowls, TouchingABowlOverACatTakesTheBowlAndTheCatReacts) {
  Phase11_Cat* l = open();
  wait(1.0);
  const Vec2 overCat{430, 300};
  ASSERT_TRUE(l->cat(2).body->worldBoundingBox().containsPoint(overCat));
  drag(centre(bowl(0)), overCat + Vec2(0, kBelowFinger));
  ASSERT_FALSE(l->isPlaced(0));
  const size_t from = mark();
  down(overCat);
  EXPECT_EQ(l->dragMode(), 1) << "drag mode bowl";
  EXPECT_EQ(l->currentBowl(), 0);
  EXPECT_EQ(countPlayed("Lv11_tap button.mp3", from), 1u);
  EXPECT_EQ(countPlayed(kMeows[2], from), 1u);
  up(overCat);
}

TEST_F(Bowls, ASecondFingerTakesNoSecondBowl) {
  Phase11_Cat* l = open();
  wait(1.0);
  down(centre(bowl(0)));
  run("down 2 " + point(centre(bowl(2))));
  EXPECT_EQ(l->currentBowl(), 0);
  EXPECT_EQ(bowl(2)->getZOrder(), 5);
  move(kSpots[1] + Vec2(0, kBelowFinger));
  EXPECT_TRUE(l->isPlaced(0));
  EXPECT_FALSE(l->isPlaced(2));
}

}  // namespace
}  // namespace cattest
