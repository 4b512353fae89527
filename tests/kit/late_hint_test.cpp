// A hint hand due after the child has already taken what it points at stays away: it does not
// start its loop over a saw, a bowl or a piece already in the hand.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "levels/Phase12_Car.h"
#include "levels/Phase9_Wood.h"
#include "tests/fixtures/level_test.h"

namespace {

using engine::Node;
using engine::Vec2;

struct LateHint {
  const char* level;
  double takeAt;  // seconds from the level's start to the finger going down
  // The thing the hint points at, whose middle the finger takes.
  std::function<Node*(Node* screen)> thing;
  double hintDueBy;  // seconds from the level's start
};

const LateHint kLateHints[] = {
    {"Phase9_Wood", 0.5,
     [](Node* s) -> Node* {
       const auto saws = pmtest::spritesShowing(s, "Ph9_saw.png");
       return saws.empty() ? nullptr : saws.front();
     },
     1.0},
    {"Phase11_Cat", 0.2,
     [](Node* s) -> Node* { return pmtest::LevelTest::theShownSprite(s, "ph11_Bowl_1.png"); }, 0.5},
    {"Phase12_Car", 7.1,
     [](Node* s) -> Node* { return dynamic_cast<Phase12_Car*>(s)->piece(Phase12_Car::Mango, 0); },
     7.5},
};

class LateHints : public pmtest::LevelTest, public ::testing::WithParamInterface<LateHint> {};

TEST_P(LateHints, AHintDueWhileTheThingIsHeldDoesNotStart) {
  const LateHint& row = GetParam();
  run(std::string("goto ") + row.level);
  const double start = now();
  at(start + row.takeAt);
  Node* screen = session->screen<Node>();
  Node* thing = row.thing(screen);
  ASSERT_NE(thing, nullptr);
  const Vec2 grip = centre(thing);
  down(grip);
  move(grip + Vec2(4, 0));
  at(start + row.hintDueBy + 0.5);
  const auto hands = pmtest::spritesShowing(screen, "Little-Kids_Indication_Hand.png");
  ASSERT_EQ(hands.size(), 1u);
  EXPECT_EQ(hands[0]->getNumberOfRunningActions(), 0u);
  EXPECT_FLOAT_EQ(hands[0]->getPositionX(), 100000);
  up(grip + Vec2(4, 0));
}

INSTANTIATE_TEST_SUITE_P(Levels, LateHints, ::testing::ValuesIn(kLateHints),
                         [](const ::testing::TestParamInfo<LateHint>& param) {
                           return std::string(param.param.level);
                         });

}  // namespace
