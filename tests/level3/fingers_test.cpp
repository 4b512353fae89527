// One finger carries each tool and each carrot: at every stage a second finger takes nothing and
// moves nothing, its lift does not let go, and a cancelled touch lets go like a lift (the shovel
// goes back to its place, the bag, the can and a carrot stay where they are); afterwards the
// play-through still grows every carrot and reaches the level map.
#include "farming_fixture.h"
#include "tests/fixtures/one_finger.h"

namespace farmtest {
namespace {

using pmtest::Carried;
using pmtest::LetGo;

constexpr Vec2 kBare{500, 650};  // sky: no tool, hole or carrot

struct Stage {
  const char* name;
  void (FarmingTest::*reach)();
  std::function<Carried(const FarmingTest&)> carried;
};

// The shovel and the bag hang from their top-left corner and the can from its back: each is taken
// there and moved up and away from the holes and heaps, so that no step starts on the way.
const Stage kStages[] = {
    {"Digging", &FarmingTest::reachDigging,
     [](const FarmingTest& t) {
       return Carried{.thing = t.shovel(), .grip = {52, 598}, .step = {40, 30}};
     }},
    {"Sowing", &FarmingTest::reachSowing,
     [](const FarmingTest& t) {
       return Carried{.thing = t.bag(),
                      .letGo = LetGo::Stays,
                      .grip = {52, 598},
                      .step = {40, 30},
                      .bare = kBare};
     }},
    {"Covering", &FarmingTest::reachCovering,
     [](const FarmingTest& t) {
       return Carried{.thing = t.shovel(), .grip = {52, 598}, .step = {-20, 40}};
     }},
    {"Watering", &FarmingTest::reachWatering,
     [](const FarmingTest& t) {
       return Carried{.thing = t.can(),
                      .letGo = LetGo::Stays,
                      .grip = {102, 500},
                      .step = {40, 40},
                      .bare = kBare};
     }},
    {"Carrots", &FarmingTest::reachBasket,
     [](const FarmingTest& t) {
       return Carried{
           .thing = t.carrot(1), .other = t.carrot(2), .letGo = LetGo::Stays, .bare = kBare};
     }},
};

class OneFinger : public FarmingTest, public ::testing::WithParamInterface<Stage> {};

TEST_P(OneFinger, CarriesEachToolAndCarrotAndACancelIsALift) {
  open();
  (this->*GetParam().reach)();
  pmtest::expectOneFingerCarries(*this, GetParam().carried(*this));
}

INSTANTIATE_TEST_SUITE_P(Stages, OneFinger, ::testing::ValuesIn(kStages),
                         [](const ::testing::TestParamInfo<Stage>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace farmtest
