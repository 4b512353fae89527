// One finger owns what it carries, in every level that carries things from its start: a second
// finger neither takes another thing nor moves the carried one, its lift does not let go, and a
// cancelled touch lets go like a lift, so the thing goes home (or stays where it was put down), no
// looped sound is left behind and the level can still be finished. Levels 3 and 6, whose things
// are carried only after some play, have their tables beside their other tests.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "levels/Phase10_HourseFeed.h"
#include "levels/Phase12_Car.h"
#include "levels/Phase14_GoodNight.h"
#include "levels/Phase5.h"
#include "levels/Phase7_Mango.h"
#include "tests/fixtures/level_test.h"
#include "tests/fixtures/one_finger.h"

namespace {

using engine::Node;
using pmtest::Carried;
using pmtest::LetGo;

struct Carrying {
  const char* level;
  double settle;  // seconds from the level's start to the first touch
  // What the first finger takes, what the second tries, and how the thing is let go.
  std::function<Carried(Node* screen)> carried;
};

Node* pigContainer(Node* screen, int pig) {
  const std::vector<engine::Sprite*> bellies =
      pmtest::spritesShowing(screen, "phs5_char" + std::to_string(pig) + "_belly.png");
  return bellies.empty() ? nullptr : bellies.front()->getParent();
}

const Carrying kCarrying[] = {
    // The basket slides along the bottom and stays where it is let go.
    {"Phase2_Egg", 1.0,
     [](Node* s) {
       return Carried{.thing = pmtest::spritesShowing(s, "Ph2_basket_back.png").front(),
                      .letGo = LetGo::Stays,
                      .follows = {1, 0},
                      .bare = {300, 500}};
     }},
    // The trimmer goes back to its stand, and its buzz stops.
    {"Phase4_SheepHairCut", 1.0,
     [](Node* s) {
       return Carried{.thing = pmtest::spritesShowing(s, "phase4_hair-remover.png").front()};
     }},
    {"Phase5", 1.0,
     [](Node* s) { return Carried{.thing = pigContainer(s, 1), .other = pigContainer(s, 2)}; }},
    {"Phase7_Mango", 1.0,
     [](Node* s) {
       auto* l = dynamic_cast<Phase7_Mango*>(s);
       return Carried{.thing = l->mango(0), .other = l->mango(1)};
     }},
    {"Phase10_HourseFeed", 1.0,
     [](Node* s) {
       auto* l = dynamic_cast<Phase10_HourseFeed*>(s);
       return Carried{.thing = l->bundle(1), .other = l->bundle(4)};
     }},
    {"Phase11_Cat", 1.0,
     [](Node* s) {
       return Carried{.thing = pmtest::LevelTest::theShownSprite(s, "ph11_Bowl_1.png"),
                      .other = pmtest::spritesShowing(s, "ph11_Bowl_2.png").front()};
     }},
    {"Phase12_Car", 7.5,
     [](Node* s) {
       auto* l = dynamic_cast<Phase12_Car*>(s);
       return Carried{.thing = l->piece(Phase12_Car::Wool, 0),
                      .other = l->piece(Phase12_Car::Carrot, 0)};
     }},
    {"Phase14_GoodNight", 1.0,
     [](Node* s) {
       auto* l = dynamic_cast<Phase14_GoodNight*>(s);
       return Carried{.thing = l->food(Phase14_GoodNight::GreenApple),
                      .other = l->food(Phase14_GoodNight::RedApple)};
     }},
};

class OneFinger : public pmtest::LevelTest, public ::testing::WithParamInterface<Carrying> {};

TEST_P(OneFinger, TheSecondFingerTakesAndMovesNothingAndACancelIsALift) {
  const Carrying& row = GetParam();
  run(std::string("goto ") + row.level);
  wait(row.settle);
  pmtest::expectOneFingerCarries(*this, row.carried(session->screen<Node>()));
}

INSTANTIATE_TEST_SUITE_P(Levels, OneFinger, ::testing::ValuesIn(kCarrying),
                         [](const ::testing::TestParamInfo<Carrying>& param) {
                           return std::string(param.param.level);
                         });

}  // namespace
