// Wood cutting: the number wanted and its label, the saw sinking stroke by stroke inside the strip
// over the log, the cut and the rest of touches after it, the sawing effects stopping when the saw
// is held still, pieces falling back when dropped outside the basket, the count-down, and the
// completion that runs once.
#include <set>

#include "wood_fixture.h"

namespace woodtest {
namespace {

// --- the number wanted ---

using Count = WoodTest;

TEST_F(Count, TheLabelShowsTheRandomNumberWantedInTheGamesFont) {
  std::set<int32_t> seen;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    startRunner(seed);
    open();
    const int32_t wanted = wantedShown();
    EXPECT_GE(wanted, 3) << "seed " << seed;
    EXPECT_LE(wanted, 5) << "seed " << seed;
    seen.insert(wanted);
    engine::Label* label = countLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), std::to_string(wanted));
    EXPECT_EQ(label->getFontName(), "Zeve");
    EXPECT_FLOAT_EQ(label->getFontSize(), 60);
    EXPECT_EQ(label->getPosition(), Vec2(136, 450));
    EXPECT_EQ(label->getZOrder(), 5);
  }
  EXPECT_GE(seen.size(), 2u) << "the number is drawn at random";
}

// --- sawing ---

using Sawing = WoodTest;

struct DepthCase {
  int strokes;
  float sawY;
  float cutPartScale;
};

class SawDepths : public WoodTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(SawDepths, TheSawSinksStepByStep) {
  open();
  sawStrokes(GetParam().strokes, false);
  EXPECT_EQ(wood()->strokeCount(), GetParam().strokes);
  EXPECT_FLOAT_EQ(saw()->getPositionY(), GetParam().sawY);
  EXPECT_FLOAT_EQ(cutPart()->getScaleY(), GetParam().cutPartScale);
  EXPECT_EQ(piecesCut(), size_t(0));
}

INSTANTIATE_TEST_SUITE_P(Strokes, SawDepths,
                         ::testing::Values(DepthCase{1, 282, 1.0f}, DepthCase{49, 282, 1.0f},
                                           DepthCase{50, 272, 0.95f}, DepthCase{99, 272, 0.95f},
                                           DepthCase{100, 262, 0.9f}, DepthCase{150, 250, 0.85f},
                                           DepthCase{199, 250, 0.85f}, DepthCase{200, 250, 0.85f}));

TEST_F(Sawing, MovesOutsideTheStripNeitherMoveTheSawNorCount) {
  open();
  down(kSawRest);
  for (float x : {450.0f, 630.0f, 300.0f, 700.0f, 449.0f, 631.0f}) move({x, 282});
  EXPECT_EQ(wood()->strokeCount(), 0);
  EXPECT_EQ(saw()->getPosition(), kSawRest);
  EXPECT_FALSE(jigsawOn());
  move({451, 282});
  EXPECT_EQ(wood()->strokeCount(), 1);
  EXPECT_EQ(saw()->getPosition(), Vec2(451, 282));
}

TEST_F(Sawing, The201stStrokeCutsAPieceAndTouchesRestASecond) {
  open();
  const size_t from = mark();
  sawStrokes(201, false);
  const double cutAt = now();
  EXPECT_EQ(piecesCut(), size_t(1));
  EXPECT_EQ(wood()->strokeCount(), 0);
  EXPECT_EQ(wood()->dragMode(), Phase9_Wood::DragMode::None);
  EXPECT_FALSE(jigsawOn());
  EXPECT_FLOAT_EQ(saw()->getPositionY(), 282);
  EXPECT_FLOAT_EQ(cutPart()->getScaleY(), 1.0f);
  EXPECT_FLOAT_EQ(log()->getScaleY(), 0.98f);
  ASSERT_NE(piece(kFirstPiece), nullptr);
  EXPECT_EQ(piece(kFirstPiece)->getZOrder(), 20);
  EXPECT_EQ(countPlayed("particle_small.mp3", from), 1u);

  // The strokes go on, but touches rest: nothing counts for a second.
  const Vec2 sawAt = saw()->getPosition();
  for (int i = 0; i < 50; ++i) move({i % 2 ? 500.0f : 560.0f, 282});
  EXPECT_LT(now() - cutAt, 1.0);
  EXPECT_EQ(wood()->strokeCount(), 0);
  EXPECT_EQ(saw()->getPosition(), sawAt);
  up({560, 282});
  run("at " + std::to_string(cutAt + 1.02));
  EXPECT_TRUE(wood()->isTouchEnabled());

  // The piece has landed on the ground line and a hand points from it to the basket.
  const engine::Node* p = piece(kFirstPiece);
  EXPECT_FLOAT_EQ(p->getPositionY(), 180);
  EXPECT_GE(p->getPositionX(), 100);
  EXPECT_LT(p->getPositionX(), 900);
  const engine::Sprite* hand = sprite("Little-Kids_Indication_Hand.png");
  EXPECT_GT(hand->getNumberOfRunningActions(), 0u);
  EXPECT_LT(hand->getPositionX(), 1024);
}

TEST_F(Sawing, HoldingTheSawStillStopsTheEffectsAndMovingBringsThemBack) {
  open();
  const size_t from = mark();
  sawStrokes(60, false);
  ASSERT_TRUE(jigsawOn());
  EXPECT_EQ(countPlayed("Ph9_jigsaw drag.mp3", from), 1u);
  wait(1.1);  // two ticks without a stroke
  EXPECT_FALSE(jigsawOn());
  move({520, 282});
  EXPECT_TRUE(jigsawOn());
  EXPECT_EQ(wood()->strokeCount(), 61) << "the count goes on";
  EXPECT_EQ(countPlayed("Ph9_jigsaw drag.mp3", from), 2u);
  // Letting go stops them, and the saw stays where it is.
  const Vec2 at = saw()->getPosition();
  up({520, 282});
  EXPECT_FALSE(jigsawOn());
  EXPECT_EQ(saw()->getPosition(), at);
}

TEST_F(Sawing, AfterTheFifthCutTheSawIsGone) {
  open();
  for (int k = 1; k <= 5; ++k) {
    cutOnce();
    EXPECT_EQ(piecesCut(), size_t(k));
  }
  const float logScales[] = {0.98f, 0.93f, 0.89f, 0.87f, 0.85f};
  EXPECT_FLOAT_EQ(log()->getScaleY(), logScales[4]);
  EXPECT_FALSE(Rect(0, 0, 1024, 768).containsPoint(saw()->getPosition()));
  const size_t from = mark();
  down(kSawRest);
  move({520, 282});
  up({520, 282});
  EXPECT_EQ(wood()->strokeCount(), 0);
  EXPECT_EQ(countPlayed("Ph9_jigsaw drag.mp3", from), 0u);
  for (int tag = 10000; tag < 10005; ++tag) EXPECT_NE(piece(tag), nullptr) << tag;
}

// --- pieces ---

using Pieces = WoodTest;

TEST_F(Pieces, APieceDroppedOutsideTheBasketFallsBackAndCanBeTakenAgain) {
  open();
  cutOnce();
  const int tag = kFirstPiece;
  ASSERT_NE(piece(tag), nullptr) << "the first piece has the tag 10000";
  const size_t from = mark();
  carry(tag, {700, 600});
  EXPECT_EQ(countPlayed("Lv9_tap button.mp3", from), 1u);
  EXPECT_EQ(piece(tag)->getPosition(), Vec2(700, 600));
  wait(1.5);
  EXPECT_EQ(piece(tag)->getPosition(), Vec2(700, 180));
  EXPECT_EQ(piece(tag)->getNumberOfRunningActions(), 0u);
  // Taken again while it still bounces, it follows the finger alone.
  carry(tag, {400, 500});
  wait(0.2);
  down(centre(piece(tag)));
  move({450, 450});
  ASSERT_NE(piece(tag), nullptr);
  EXPECT_EQ(piece(tag)->getPosition(), Vec2(450, 450));
  wait(0.3);
  EXPECT_EQ(piece(tag)->getPosition(), Vec2(450, 450));
  up({450, 450});
}

TEST_F(Pieces, EachPieceInTheBasketCountsDownOnceAndStaysThere) {
  open();
  const int32_t wanted = wantedShown();
  cutOnce();
  const size_t from = mark();
  carry(kFirstPiece);
  EXPECT_FALSE(wood()->isTouchEnabled());
  wait(0.25);
  EXPECT_EQ(wantedShown(), wanted - 1);
  EXPECT_EQ(countLabel()->getString(), std::to_string(wanted - 1));
  EXPECT_EQ(piece(kFirstPiece), nullptr) << "it has the basket's tag now";
  engine::Node* inBasket = wood()->getChildByTag(kInBasket);
  ASSERT_NE(inBasket, nullptr);
  EXPECT_EQ(inBasket->getZOrder(), 3);
  EXPECT_EQ(countPlayed("particle_small.mp3", from), 1u);
  wait(0.3);
  EXPECT_TRUE(wood()->isTouchEnabled());

  // A touch on the piece in the basket takes nothing.
  const Vec2 place = centre(inBasket);
  const size_t later = mark();
  down(place);
  move({600, 600});
  up({600, 600});
  EXPECT_EQ(countPlayed("Lv9_tap button.mp3", later), 0u);
  EXPECT_EQ(centre(inBasket), place);
  EXPECT_EQ(wantedShown(), wanted - 1);
}

// --- the end ---

using Completion = WoodTest;

TEST_F(Completion, WithFiveWantedAllFiveMustReachTheBasketAndTheEndRunsOnce) {
  uint64_t seed = 1;
  for (; seed < 60; ++seed) {
    startRunner(seed);
    open();
    if (wantedShown() == 5) break;
  }
  ASSERT_EQ(wantedShown(), 5) << "no seed wants five pieces";
  const size_t from = mark();
  for (int k = 0; k < 5; ++k) cutOnce();
  // The newest first: a touch on pieces lying over each other takes the newest of them.
  for (int k = 4; k >= 1; --k) {
    carry(kFirstPiece + k);
    wait(0.6);
  }
  EXPECT_EQ(wantedShown(), 1);
  EXPECT_EQ(countPlayed("particle_Big1.mp3", from), 0u);
  carry(kFirstPiece);
  wait(0.25);
  EXPECT_EQ(wantedShown(), 0);
  EXPECT_EQ(countLabel()->getString(), "0");
  wait(0.5);
  EXPECT_FALSE(wood()->isTouchEnabled());
  EXPECT_EQ(countPlayed("particle_Big1.mp3", from), 1u);
  wait(2.0);
  EXPECT_EQ(runningScreen(), "LevelScreen");
  const auto scenes = session->since(from, "scene");
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_NEAR(scenes[0].value("t", 0.0) - timeOf("particle_Big1.mp3", from), 2.0, 1.5 / 60);
}

TEST_F(Completion, APieceBroughtAfterTheLastOneDoesNotCountPastZero) {
  uint64_t seed = 1;
  for (; seed < 60; ++seed) {
    startRunner(seed);
    open();
    if (wantedShown() == 3) break;
  }
  ASSERT_EQ(wantedShown(), 3);
  for (int k = 0; k < 4; ++k) cutOnce();
  const size_t from = mark();
  for (int k = 3; k >= 2; --k) {
    carry(kFirstPiece + k);
    wait(0.6);
  }
  const size_t last = mark();
  carry(kFirstPiece + 1);
  const double landed = timeOf("particle_small.mp3", last);
  ASSERT_GT(landed, 0);
  // Touches are back 0.5 s after the last piece landed, 0.2 s before the completion takes them:
  // a fourth piece brought over the basket then stays in the hand.
  run("at " + std::to_string(landed + 0.52));
  ASSERT_TRUE(wood()->isTouchEnabled());
  carry(kFirstPiece, kBasketMiddle, 5);
  wait(0.3);
  EXPECT_EQ(wantedShown(), 0);
  EXPECT_EQ(countLabel()->getString(), "0");
  EXPECT_EQ(countPlayed("particle_Big1.mp3", from), 1u);
  wait(2.0);
  EXPECT_EQ(runningScreen(), "LevelScreen");
}

}  // namespace
}  // namespace woodtest
