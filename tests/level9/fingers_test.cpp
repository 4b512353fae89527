// Fingers on the wood: the finger that takes the saw or a piece holds it alone, a cancelled touch
// lets go like a lift (the saw stops sawing, a piece falls back to the ground).
#include "wood_fixture.h"

namespace woodtest {
namespace {

using Fingers = WoodTest;

constexpr const char* kJigsaw = "Ph9_jigsaw drag.mp3";

std::string touchLine(const char* what, int id, Vec2 p) {
  return std::string(what) + " " + std::to_string(id) + " " + pmtest::LevelTest::point(p);
}

TEST_F(Fingers, ACancelWhileSawingStopsTheJigsawAndLaterStrokesNeedTheSaw) {
  open();
  const size_t from = mark();
  sawStrokes(10, /*letGo=*/false);
  ASSERT_EQ(loopsOn(sounds(from)), std::vector<std::string>{kJigsaw});
  const int strokes = wood()->strokeCount();
  run(touchLine("cancel", 1, {kStrokeLeft, kSawRest.y}));
  EXPECT_EQ(loopsOn(sounds(from)), std::vector<std::string>{});
  EXPECT_FALSE(jigsawOn());
  wait(2.0);
  EXPECT_EQ(loopsOn(sounds(from)), std::vector<std::string>{});

  // A touch that starts off the saw and strokes through the strip saws nothing.
  down({540, 600});
  for (float x = kStrokeLeft; x <= kStrokeRight; x += 14) move({x, 600});
  up({kStrokeRight, 600});
  EXPECT_EQ(wood()->strokeCount(), strokes);
  EXPECT_EQ(loopsOn(sounds(from)), std::vector<std::string>{});
}

TEST_F(Fingers, ASecondFingerNeitherSawsNorLetsGoOfTheSaw) {
  open();
  sawStrokes(4, /*letGo=*/false);
  const int strokes = wood()->strokeCount();
  run(touchLine("down", 2, {540, 650}));
  for (float x = kStrokeLeft; x <= kStrokeRight; x += 14) run(touchLine("move", 2, {x, 650}));
  EXPECT_EQ(wood()->strokeCount(), strokes) << "the second finger does not saw";
  run(touchLine("up", 2, {kStrokeRight, 650}));
  EXPECT_TRUE(jigsawOn()) << "its lift does not take the saw from the first";
  EXPECT_EQ(wood()->dragMode(), Phase9_Wood::DragMode::Saw);
  move({kStrokeLeft + 30, kSawRest.y});
  EXPECT_EQ(wood()->strokeCount(), strokes + 1) << "the first finger still saws";
  up({kStrokeLeft + 30, kSawRest.y});
}

TEST_F(Fingers, ACancelledOrSecondFingerPieceDragLeavesNoPieceInTheAir) {
  open();
  cutOnce();
  wait(1.0);
  engine::Node* piece = this->piece(kFirstPiece);
  ASSERT_NE(piece, nullptr);
  const Vec2 ground = centre(piece);
  down(ground);
  move({500, 500});
  // A second finger's moves do not carry it off, its lift does not drop it.
  run(touchLine("down", 2, {900, 650}));
  run(touchLine("move", 2, {850, 600}));
  run(touchLine("up", 2, {850, 600}));
  EXPECT_EQ(piece->getPosition(), Vec2(500, 500));
  run(touchLine("cancel", 1, {500, 500}));
  wait(2.0);
  EXPECT_NEAR(piece->getPositionY(), 180, 0.5) << "it fell back to the ground";
  EXPECT_EQ(piece->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(wood()->dragMode(), Phase9_Wood::DragMode::None);
}

}  // namespace
}  // namespace woodtest
